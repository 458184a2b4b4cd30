// The machine sections of a project file: written and read back field by field; a damaged machine
// section refuses the file with its line and leaves the context's machine as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "machine/machine.h"
#include "zelapi.h"

namespace {

// Global because the callback is a plain function without a user pointer; SetUp empties it for
// each test.
std::vector<std::string> g_errors;
void onError(const char*, const char* text) {
    // A null text is stored as an empty string, since a std::string cannot be built from null, and
    // the error still counts.
    g_errors.push_back(text ? text : "");
}

// Copies a literal into memory from the engine's own allocation call, for fields of engine records
// that hold a char*. The extra byte is for the terminator.
char* engineText(const char* s) {
    char* t = ZelAPI_POST_GetCharMalloc(static_cast<int>(std::strlen(s)) + 1);
    std::strcpy(t, s);
    return t;
}

class MachineFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's files;
        // TearDown removes the whole directory.
        dir = std::filesystem::temp_directory_path() / ("zelmach_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        a = ZelAPI_CreatGlobalVar();
        b = ZelAPI_CreatGlobalVar();
        ZelAPI_POST_Initial(a, 0, nullptr);
        ZelAPI_POST_Initial(b, 0, nullptr);
        g_errors.clear();
        ZelAPI_LoadErrorCallback(onError);
    }
    void TearDown() override {
        ZelAPI_LoadErrorCallback(nullptr);
        ZelAPI_DeleteGlobalVar(a);
        ZelAPI_DeleteGlobalVar(b);
        std::filesystem::remove_all(dir);
    }
    // Gives ctx a machine whose values mostly differ from zero, so that a field lost in saving
    // shows up when read back. The tests compare against these literals, so a value changed here
    // must be changed there too.
    void fill(GlVar ctx) {
        ZelComponent* base = ZelAPI_POST_AddComp(ctx, "BASE");
        ZelComponent* table = ZelAPI_POST_AddComp(ctx, "TABLE \"one\"");
        table->mount = base;
        table->kind = 1;
        table->shape = 2;
        // 0.1 has no exact binary form, and the round trip compares with ==, so the file must
        // carry enough digits to restore the same double.
        table->geo[0] = 0.1;
        table->geo[5] = 1;
        table->place[2] = -12.5;
        table->m2[1] = 1;  // an orientation the reference dialog wrote
        table->color[3] = 0.25;
        table->file = engineText("meshes/table.stl");
        table->ref = static_cast<ZelReference*>(std::calloc(1, sizeof(ZelReference)));
        table->ref->name = engineText("BASE.REF");
        table->ref->target = engineText("BASE");
        table->ref->vertical = 7;
        table->ref->dirV[2] = 1;
        ZelAxis* x = ZelAPI_POST_NewEngin(ctx, "X");
        x->component = table;
        x->home = 25;
        x->channel = engineText("2");
        x->ndiscrete = 2;
        // Room for two doubles of 8 bytes, matching ndiscrete = 2.
        x->discrete = reinterpret_cast<double*>(ZelAPI_POST_GetCharMalloc(2 * 8));
        x->discrete[0] = 1.5;
        x->discrete[1] = -3;
        ZelAxis* c = ZelAPI_POST_NewEngin(ctx, "C");
        c->component = table;
        c->home = 90;
        c->flagsB = 0x100;
        c->slaveExpr = engineText("MACHINE.X.VALUE / 2");
        // The centre is kept in the machine state under the axis pointer, not in the axis record,
        // so a reader has to file it under its own context's axis.
        zel::machine::State(ctx).centres[c] = {1, 2, 3};
        ZelAPI_POST_NewHome(ctx, "H1");
        ZelAPI_POST_AddEngineToHome(ctx, "H1", "X", 10, 2);
        // A home without entries, to check that its section is still written and read.
        ZelAPI_POST_NewHome(ctx, "EMPTY");
        ZelAPI_POST_WplaneST(ctx, "WPLANE(ON,TOOL,1,AXIS,\"C\",0,0,1,-360,360,0.001)");
        ctx->mach->zeroMode = 2;
        // Runs last, once the components, axes and their links are in place.
        ZelAPI_POST_MachBuild(ctx);
    }
    // The project name is set from the path before saving, so "one.prj" also puts name = "one"
    // into the file's text. The check is an EXPECT because gtest's ASSERT macros cannot be used in
    // a function that returns a value.
    std::string save(GlVar ctx, const char* name) {
        std::string path = (dir / name).string();
        ZelAPI_POST_SetProjna(ctx, path.c_str());
        EXPECT_EQ(ZelAPI_POST_PostSave(ctx, 0), 0);
        return path;
    }
    static std::string read(const std::string& path) {
        // Binary mode keeps line endings untranslated, which the byte for byte comparison relies
        // on.
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::filesystem::path dir;
    GlVar a = nullptr, b = nullptr;
};

// Context a is filled and saved, then b, which starts without that machine, loads the file; what b
// holds afterwards therefore came from the file.
TEST_F(MachineFile, RoundTripFieldByField) {
    fill(a);
    std::string path = save(a, "one.prj");
    ASSERT_EQ(ZelAPI_POST_RsLoad(b, path.c_str()), 1);
    ZelComponent* t = ZelAPI_POST_gPpicec(b, "TABLE \"one\"");
    ASSERT_NE(t, nullptr);
    EXPECT_STREQ(t->mount->name, "BASE");
    EXPECT_EQ(t->shape, 2);
    EXPECT_EQ(t->geo[0], 0.1);
    EXPECT_EQ(t->place[2], -12.5);
    EXPECT_EQ(t->m2[1], 1);
    EXPECT_EQ(t->color[3], 0.25);
    EXPECT_STREQ(t->file, "meshes/table.stl");
    ASSERT_NE(t->ref, nullptr);
    EXPECT_STREQ(t->ref->target, "BASE");
    EXPECT_EQ(t->ref->vertical, 7);
    EXPECT_EQ(t->ref->dirV[2], 1);
    EXPECT_EQ(ZelAPI_POST_gPpicec(b, "BASE")->ref, nullptr);  // absent stays absent
    ZelAxis* x = ZelAPI_POST_gEngin(b, "X");
    ZelAxis* c = ZelAPI_POST_gEngin(b, "C");
    ASSERT_TRUE(x && c);
    // Compares pointers: the axis must refer to the component in b, not merely to one of the same
    // name.
    EXPECT_EQ(x->component, t);
    EXPECT_EQ(t->firstAxis, x);  // built after reading
    EXPECT_EQ(x->value, 25);     // an axis starts at its home position
    EXPECT_STREQ(x->channel, "2");
    // fill never sets regName, and an unset string must come back as null, not as an empty string.
    EXPECT_EQ(x->regName, nullptr);
    ASSERT_EQ(x->ndiscrete, 2);
    EXPECT_EQ(x->discrete[1], -3);
    // fill does not assign type or displayValue; the engine derives them, the latter from the home
    // position of 90.
    EXPECT_EQ(c->type, 2);
    EXPECT_EQ(c->displayValue, 90);
    EXPECT_STREQ(c->slaveExpr, "MACHINE.X.VALUE / 2");
    EXPECT_EQ(c->flagsB, 0x100u);
    EXPECT_EQ(zel::machine::State(b).centres.at(c)[2], 3);
    ZelHome* h = ZelAPI_POST_GetHomeByName(b, "H1");
    ASSERT_TRUE(h && h->count == 1);
    EXPECT_EQ(h->values[0], 10);
    EXPECT_EQ(h->priorities[0], 2);
    EXPECT_NE(ZelAPI_POST_GetHomeByName(b, "EMPTY"), nullptr);
    EXPECT_EQ(b->mach->zeroMode, 2);
    EXPECT_EQ(b->mach->wplane.naxes, 1);
    EXPECT_EQ(b->mach->wplane.axes[0].step, 0.001);
    // Written again unchanged, byte for byte but for the project's name.
    std::string again = save(b, "two.prj");
    std::string one = read(path), two = read(again);
    // The two saves differ in the project name, so it is put back before comparing. The text name
    // = "two" is 12 characters long; if it were missing, find would return npos and replace would
    // throw, failing the test.
    two.replace(two.find("name = \"two\""), 12, "name = \"one\"");
    EXPECT_EQ(one, two);
    // Equality alone would also hold if both files lacked the axis, so its section is looked for
    // as well.
    EXPECT_NE(one.find("[axis \"C\"]"), std::string::npos);
}

TEST_F(MachineFile, NewContextWritesNoMachineSections) {
    std::string path = save(a, "plain.prj");
    EXPECT_EQ(read(path).find("[machine]"), std::string::npos);
}

TEST_F(MachineFile, DamagedMachineSectionLeavesTheMachine) {
    fill(a);
    std::string good = read(save(a, "good.prj"));
    // b is filled once for all cases, so each refused load must leave the machine intact for the
    // next one too.
    fill(b);
    // Each row damages the first occurrence of find in a fresh copy of the good text. With
    // "entry.1 =" turned into "entry.2 =", the only entry of H1 carries number 2 and number 1 is
    // missing.
    struct Case {
        const char* what;
        const char* find;
        const char* replace;
    } cases[] = {
        {"a number that does not parse", "home = 90", "home = ninety"},
        {"a short list", "place = ", "place = 1, 2, "},
        {"a repeated component", "[component \"BASE\"]", "[component \"BASE\"]\n[component \"BASE\"]"},
        {"a bad home entry", "entry.1 = \"X\", 10, 2", "entry.1 = X, 10"},
        {"an entry index gap", "entry.1 =", "entry.2 ="},
        {"units out of range", "units = 1", "units = 7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = good;
        size_t at = text.find(c.find);
        // The pattern has to occur in the saved text; if the written format changes, the case
        // stops here instead of loading an undamaged file.
        ASSERT_NE(at, std::string::npos);
        text.replace(at, std::strlen(c.find), c.replace);
        std::string path = (dir / "bad.prj").string();
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before it is loaded.
        std::ofstream(path, std::ios::binary) << text;
        // Cleared for each case, so the count below means one message per refused load.
        g_errors.clear();
        EXPECT_EQ(ZelAPI_POST_RsLoad(b, path.c_str()), 0);
        ASSERT_EQ(g_errors.size(), 1u);
        EXPECT_NE(g_errors[0].find(", line "), std::string::npos) << g_errors[0];
        EXPECT_NE(ZelAPI_POST_gPpicec(b, "TABLE \"one\""), nullptr);
        EXPECT_NE(ZelAPI_POST_gEngin(b, "C"), nullptr);
    }
}

} // namespace

namespace {

// Each context gets a register the other lacks, S in a and MINE in b, and b also gets a component
// OLD that the file does not have. What remains after the import shows which parts were replaced
// and which were kept.
TEST_F(MachineFile, ImportTakesTheOtherProjectsMachineAndKeepsTheRest) {
    fill(a);
    ZelAPI_POST_AddAddr(a, "S");
    std::string path = save(a, "source.prj");
    ZelAPI_POST_AddComp(b, "OLD");
    ZelAPI_POST_AddAddr(b, "MINE");
    // machine only: registers stay, the machine is the file's, the old machine is gone
    ASSERT_EQ(ZelAPI_POST_Import(b, path.c_str(), 1, 0, 0, 1, 0, 0, 0, 0, 0, 0), 1);
    EXPECT_EQ(ZelAPI_POST_gPpicec(b, "OLD"), nullptr);
    ZelComponent* t = ZelAPI_POST_gPpicec(b, "TABLE \"one\"");
    ASSERT_NE(t, nullptr);
    EXPECT_STREQ(t->mount->name, "BASE");
    ZelAxis* c = ZelAPI_POST_gEngin(b, "C");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->component, t);
    // The centre comes across with the machine and is found under b's own axis pointer.
    EXPECT_EQ(zel::machine::State(b).centres.at(c)[2], 3);
    EXPECT_NE(ZelAPI_POST_GetHomeByName(b, "H1"), nullptr);
    EXPECT_NE(ZelAPI_POST_LookAddr(b, "MINE"), nullptr);
    EXPECT_EQ(ZelAPI_POST_LookAddr(b, "S"), nullptr);
    // a file that cannot be read changes nothing
    EXPECT_EQ(ZelAPI_POST_Import(b, (dir / "none.prj").string().c_str(), 1, 0, 0, 1, 0, 0, 0, 0, 0, 0), 0);
    EXPECT_NE(ZelAPI_POST_gPpicec(b, "TABLE \"one\""), nullptr);
    // the imported machine is saved with the project
    std::string again = save(b, "again.prj");
    // A fresh context has no machine of its own, so finding axis X in it proves that the saved
    // file carried it. TearDown knows only a and b, so this one is deleted here.
    GlVar c2 = ZelAPI_CreatGlobalVar();
    ZelAPI_POST_Initial(c2, 0, nullptr);
    ASSERT_EQ(ZelAPI_POST_RsLoad(c2, again.c_str()), 1);
    EXPECT_NE(ZelAPI_POST_gEngin(c2, "X"), nullptr);
    ZelAPI_DeleteGlobalVar(c2);
}

}  // namespace
