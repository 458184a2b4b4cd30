// CL-data input definitions, formal statements and the error definition files.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "project/errfiles.h"
#include "zelapi.h"

namespace {

std::vector<std::string> g_errors;
void recordError(const char*, const char* message) { g_errors.push_back(message ? message : ""); }

class ClDef : public ::testing::Test {
protected:
    void SetUp() override {
        ctx = ZelAPI_CreatGlobalVar();
        ZelAPI_POST_Initial(ctx, 0, nullptr);
        g_errors.clear();
        ZelAPI_LoadErrorCallback(recordError);
        // The process id keeps test processes that run at the same time out of each other's files.
        // Within one process the tests run in turn, and TearDown removes the folder after each.
        dir = std::filesystem::temp_directory_path() / ("zel_cldef_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        ZelAPI_LoadErrorCallback(nullptr);
        ZelAPI_DeleteGlobalVar(ctx);
        std::filesystem::remove_all(dir);
    }
    // Written in binary mode so that \r\n and control bytes reach the disk as given. The stream is
    // a temporary and closes at the end of its statement, so the file is complete before its path
    // is returned. A name may contain a subfolder, which must already exist.
    std::string write(const char* name, const std::string& text) {
        std::string p = (dir / name).string();
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }
    std::vector<std::string> words() {
        std::vector<std::string> out;
        for (ZelAptWord* w = ctx->prj->aptWords; w; w = w->next) out.push_back(std::string(1, w->kind) + ":" + w->name + "=" + w->repl);
        return out;
    }
    // The input side is built in mode 0, with bare markers, and the output side in mode 2, with
    // its expressions. The first text is copied before BuildApt is called again, so the result
    // does not depend on how long its buffer lives.
    std::vector<std::string> convs() {
        std::vector<std::string> out;
        for (ZelAptConv* c = ZelAPI_POST_GetaPtForm(ctx); c; c = c->next) {
            std::string in = ZelAPI_POST_BuildApt(ctx, c->in, 0);
            out.push_back(in + " -> " + ZelAPI_POST_BuildApt(ctx, c->out, 2));
        }
        return out;
    }
    GlVar ctx = nullptr;
    std::filesystem::path dir;
};

struct FormalCase {
    const char* text;
    // One entry per item: 3 for #, 4 for @ and 0 for fixed text such as DRILL or a quoted string.
    std::vector<int> kinds;
    const char* plain;   // BuildApt mode 0
    const char* full;    // BuildApt mode 2
    // The lowest bit of the flags: 1 when the text carries no expression, as in GOTO/#,#,#, and 0
    // as soon as one item has one.
    int plainFlag;
};

class Formals : public ClDef, public ::testing::WithParamInterface<FormalCase> {};

TEST_P(Formals, ParseAndBuild) {
    const FormalCase& c = GetParam();
    ZelFormal* f = ZelAPI_POST_GetFormal(ctx, c.text);
    ASSERT_NE(nullptr, f);
    EXPECT_EQ(c.kinds, std::vector<int>(f->kinds, f->kinds + f->nparams));
    EXPECT_STREQ(c.plain, ZelAPI_POST_BuildApt(ctx, f, 0));
    EXPECT_STREQ(c.full, ZelAPI_POST_BuildApt(ctx, f, 2));
    EXPECT_EQ(c.plainFlag, static_cast<int>(f->flags & 1u));
    ZelAPI_POST_EnvDispFormal(f);
}

// A comma inside \x01 marks or quotes does not separate items, so the third text has two items and
// not three. The literals are split after \x01 because A and C are hex digits and would otherwise
// be read as part of the escape.
INSTANTIATE_TEST_SUITE_P(
    Texts, Formals,
    ::testing::Values(FormalCase{"GOTO/#,#,#", {3, 3, 3}, "GOTO/#,#,#", "GOTO/#,#,#", 1},
                      FormalCase{"CYCLE/DRILL,@,#", {0, 4, 3}, "CYCLE/DRILL,@,#", "CYCLE/DRILL,@,#", 1},
                      FormalCase{"GOTO/\x01" "A,B\x01,#", {3, 3}, "GOTO/#,#", "GOTO/\x01" "A,B\x01,#", 0},
                      FormalCase{"X/@\x01" "CLDATAM.1\x01,\"a,b\"", {4, 0}, "X/@,\"a,b\"", "X/@\x01" "CLDATAM.1\x01,\"a,b\"", 0},
                      FormalCase{"STOP", {}, "STOP", "STOP", 1}));

TEST_F(ClDef, AptDefOutStPlacesExpressionsByMarkerPosition) {
    std::string t = "GOTO/#,#,#";
    for (int k = 1; k <= 3; ++k) {
        // The position counts places that are already filled: in the second pass only two # are
        // left, yet 2 still means the middle item.
        char* next = ZelAPI_POST_AptDefOutSt(t.c_str(), k, ("CLDATAN." + std::to_string(k)).c_str(), "#");
        t = next;
        ZelAPI_POST_Free(reinterpret_cast<void**>(&next));
    }
    EXPECT_EQ("GOTO/\x01" "CLDATAN.1\x01,\x01" "CLDATAN.2\x01,\x01" "CLDATAN.3\x01", t);
    char* same = ZelAPI_POST_AptDefOutSt("X/#,@", 2, "E", "#");  // beyond the markers
    // Only the marker asked for is counted. There is one #, so position 2 does not exist; the text
    // comes back unchanged, but still as an allocation to free.
    EXPECT_STREQ("X/#,@", same);
    ZelAPI_POST_Free(reinterpret_cast<void**>(&same));
    char* minor = ZelAPI_POST_AptDefOutSt("X/#,@", 1, "CLDATAM.1", "@");
    ZelFormal* f = ZelAPI_POST_GetFormal(ctx, minor);
    ASSERT_NE(nullptr, f->exprs);
    // There is one expression node per item, empty where the item has none, so the second node
    // belongs to the second item.
    EXPECT_STREQ("", f->exprs->text);
    EXPECT_STREQ("CLDATAM.1", f->exprs->next->text);
    ZelAPI_POST_EnvDispFormal(f);
    ZelAPI_POST_Free(reinterpret_cast<void**>(&minor));
}

TEST_F(ClDef, WordsReplaceByKindAndNameAndRebuildDropsOneKind) {
    // Kind and name together form the key: GOTO is held once as J and once as I, while the second
    // S entry for PARTNO replaces the first in place. An unknown kind letter such as Q gives null
    // and adds nothing.
    ZelAPI_POST_AptDefLaod(ctx, "GOTO", "GO", 'J');
    ZelAPI_POST_AptDefLaod(ctx, "GOTO", "G1", 'I');
    ZelAPI_POST_AptDefLaod(ctx, "PARTNO", "STRING", 'S');
    ZelAPI_POST_AptDefLaod(ctx, "PARTNO", "WOARD", 'S');
    EXPECT_EQ(nullptr, ZelAPI_POST_AptDefLaod(ctx, "X", "Y", 'Q'));
    EXPECT_EQ((std::vector<std::string>{"J:GOTO=GO", "I:GOTO=G1", "S:PARTNO=WOARD"}), words());
    // Drops only the J words; the entries of the other two kinds keep their order.
    ZelAPI_POST_reBuild_aPtRes(ctx, 1);
    EXPECT_EQ((std::vector<std::string>{"I:GOTO=G1", "S:PARTNO=WOARD"}), words());
    ZelAPI_POST_AptDeForm(ctx, ZelAPI_POST_GetFormal(ctx, "A/#"), ZelAPI_POST_GetFormal(ctx, "B/#"));
    ZelAPI_POST_AptDeForm(ctx, ZelAPI_POST_GetFormal(ctx, "C/#"), ZelAPI_POST_GetFormal(ctx, "D/#"));
    EXPECT_EQ((std::vector<std::string>{"A/# -> B/#", "C/# -> D/#"}), convs());  // appended at the end
}

TEST_F(ClDef, DefinitionFileRestoresListOrder) {
    ZelMfg* mfg = ZelAPI_Get_Mfg();
    char* old = mfg->DefDirectory;
    std::string folder = std::string(ZEL_TESTDATA_DIR) + "/reports/";
    // Borrows the local string's buffer and must be undone before that string is destroyed. The
    // checks in between are EXPECTs, which carry on after a failure; an ASSERT would leave the
    // function with the shared setting still pointing there.
    mfg->DefDirectory = const_cast<char*>(folder.c_str());
    // The number is padded to two digits, and the folder is joined as it stands, so it has to end
    // in a slash.
    EXPECT_EQ(folder + "cldata01.def", ZelAPI_POST_GetAptdefName(ctx, 1));
    EXPECT_EQ(1, ZelAPI_POST_AptDeFile(ctx, 1));
    mfg->DefDirectory = old;
    EXPECT_EQ((std::vector<std::string>{"J:GOTO=GO", "I:CLW=CW", "S:PARTNO=STRING"}), words());
    EXPECT_EQ((std::vector<std::string>{"GOTO/#,#,# -> GOTO/#,#,#",
                                        "CYCLE/DRILL,#,@ -> DRILL/\x01" "CLDATAN.1\x01,@\x01" "CLDATAM.1\x01,\x01" "CLDATAN.1*2\x01"}),
              convs());
}

struct DamagedCase {
    const char* name;
    const char* text;
    int line;
};

class DamagedDefinitions : public ClDef, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedDefinitions, RefusedWithLineAndListsKept) {
    const DamagedCase& c = GetParam();
    // A word present beforehand shows that a failed read leaves the lists alone. In UnknownCode
    // the valid second line must not get in either, although it is read before the error.
    ZelAPI_POST_AptDefLaod(ctx, "KEEP", "ME", 'J');
    std::string path = write("bad.def", c.text);
    ZelMfg* mfg = ZelAPI_Get_Mfg();
    char* old = mfg->DefDirectory;
    std::string folder = dir.string() + "/";
    // Number 7 makes the reader look for cldata07.def, so the file is moved to that name.
    std::filesystem::rename(path, folder + "cldata07.def");
    mfg->DefDirectory = const_cast<char*>(folder.c_str());
    EXPECT_EQ(0, ZelAPI_POST_AptDeFile(ctx, 7));
    mfg->DefDirectory = old;
    EXPECT_EQ((std::vector<std::string>{"J:KEEP=ME"}), words());
    ASSERT_EQ(1u, g_errors.size());
    EXPECT_NE(std::string::npos, g_errors[0].find("line " + std::to_string(c.line))) << g_errors[0];
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedDefinitions,
    ::testing::Values(DamagedCase{"UnknownCode", "* h\n1,A,B\n9,X\n", 3},
                      DamagedCase{"OutputFirst", "4,GOTO/#\n", 1},
                      DamagedCase{"ArgumentOutOfRange", "3,A/#\r\n4,B/#\r\n5,2,X\r\n6,END\r\n", 3},
                      DamagedCase{"Unended", "3,A/#\n4,B/#\n", 2},
                      DamagedCase{"BadStringWord", "8,PARTNO,TEXT\n", 1},
                      DamagedCase{"Binary", "\x01\x02\x03\n", 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClDef, MissingDefinitionFileGivesEmptyLists) {
    ZelAPI_POST_AptDefLaod(ctx, "GOTO", "GO", 'J');
    ZelMfg* mfg = ZelAPI_Get_Mfg();
    char* old = mfg->DefDirectory;
    std::string folder = dir.string() + "/";
    mfg->DefDirectory = const_cast<char*>(folder.c_str());
    // A missing file counts as success and empties the lists, whereas a damaged one fails and
    // leaves them as they were.
    EXPECT_EQ(1, ZelAPI_POST_AptDeFile(ctx, 3));
    mfg->DefDirectory = old;
    EXPECT_TRUE(words().empty());
    EXPECT_EQ(nullptr, ZelAPI_POST_GetaPtForm(ctx));
}

TEST_F(ClDef, ErrMsgAppendMakesTheNewRecordTheMostRecent) {
    ZelMessage* a = ZelAPI_POST_ErrMsgAppend(ctx, 1001, "first", ZMSG_ERROR);
    ZelMessage* b = ZelAPI_POST_ErrMsgAppend(ctx, 1002, "second, with a comma", ZMSG_WARNING);
    // The context points at the newest record, and older ones are reached through prev.
    EXPECT_EQ(b, ctx->prj->messages);
    EXPECT_EQ(a, b->prev);
    EXPECT_EQ(b, a->next);
    EXPECT_STREQ("second, with a comma", b->text);
}

TEST_F(ClDef, ErrorFilesOverrideKnownIdsAddUnknownOnesAndSkipBadRecords) {
    ZelAPI_POST_ErrMsgAppend(ctx, 1001, "old", ZMSG_ERROR);
    write("system.err", "* id,msg,...\n*Errors\n50,cannot open, really: %s,   1,0,0,0,0,0,0,0,1,1,0,0,0\n*Warning\n"
                        "bad record\n56,too large,   0,1,0,0,0,0,0,0,0,0,0,0,2\n");
    write("user.err", "*Errors\r\n1001,new text,   0,1,0,0,0,0,0,0,0,0,0,0,1\r\n");
    zel::project::ReadErrorFiles(ctx, dir.string());
    std::vector<std::string> got;
    // Walks from the newest record to the oldest. Message 1001 existed before and is replaced
    // where it stands, so the added 50 comes out first.
    for (ZelMessage* m = ctx->prj->messages; m; m = m->prev)
        got.push_back(std::to_string(m->id) + "|" + m->text + "|" + std::to_string(m->flags));
    // The system flag has no column of its own: it comes from reading system.err, and the record
    // from user.err lacks it.
    EXPECT_EQ((std::vector<std::string>{"50|cannot open, really: %s|" + std::to_string(ZMSG_ERROR | ZMSG_FORMAT | ZMSG_LOG | ZMSG_SYSTEM),
                                        "1001|new text|" + std::to_string(ZMSG_WARNING | ZMSG_DIALOG)}),
              got);
    ASSERT_EQ(2u, g_errors.size());  // two bad records, each with its line
    EXPECT_NE(std::string::npos, g_errors[0].find("line 5"));
    EXPECT_NE(std::string::npos, g_errors[1].find("line 6"));
}

// The definitions a context holds for one id, oldest first ("text|system" per record).
std::vector<std::string> Definitions(GlVar c, int id) {
    std::vector<std::string> out;
    // The context holds the newest record, so the walk first goes back to the oldest and then
    // forward. An empty list gives an empty result.
    ZelMessage* m = c->prj->messages;
    while (m && m->prev) m = m->prev;
    for (; m; m = m->next)
        if (m->id == id) out.push_back(std::string(m->text) + ((m->flags & ZMSG_SYSTEM) ? "|system" : "|user"));
    return out;
}

TEST_F(ClDef, ErrorFolderIsReadAtCreationAtInitialAndWhenItChanges) {
    const char* before = ZelAPI_POST_GetErrDir();
    // Copied at once, because the pointer need not outlive the next SetErrDir. No folder is
    // remembered as an empty string and put back as null at the end.
    std::string old = before ? before : "";
    std::filesystem::create_directories(dir / "a");
    std::filesystem::create_directories(dir / "b");
    write("a/system.err", "*Errors\n50,folder a: %s,   1,0,0,0,0,0,0,0,1,0,0,0,0\n");
    write("a/user.err", "*Errors\n1001,user a,   0,1,0,0,0,0,0,0,0,0,0,0,0\n");
    write("b/system.err", "*Errors\n50,folder b: %s,   1,0,0,0,0,0,0,0,1,0,0,0,0\n");
    ZelAPI_POST_SetErrDir(((dir / "a").string() + "/").c_str());
    GlVar c = ZelAPI_CreatGlobalVar();
    EXPECT_EQ(Definitions(c, 50), (std::vector<std::string>{"folder a: %s|system"}));
    EXPECT_EQ(Definitions(c, 1001), (std::vector<std::string>{"user a|user"}));
    ZelAPI_POST_Initial(c, 0, nullptr);  // the store is emptied, the definitions come back
    EXPECT_EQ(Definitions(c, 50), (std::vector<std::string>{"folder a: %s|system"}));
    // a new folder (without a "/" at its end) reaches every live context; known ids are replaced
    ZelAPI_POST_SetErrDir((dir / "b").string().c_str());
    // The fixture's context was created before this test chose a folder, and it still receives the
    // definition.
    for (GlVar k : {c, ctx}) EXPECT_EQ(Definitions(k, 50), (std::vector<std::string>{"folder b: %s|system"}));
    // Folder b has no user.err, so the definition read from folder a stays.
    EXPECT_EQ(Definitions(c, 1001), (std::vector<std::string>{"user a|user"}));
    // a folder without files changes nothing and reports nothing
    g_errors.clear();
    ZelAPI_POST_SetErrDir((dir / "none").string().c_str());
    EXPECT_EQ(Definitions(c, 50), (std::vector<std::string>{"folder b: %s|system"}));
    EXPECT_TRUE(g_errors.empty());
    ZelAPI_DeleteGlobalVar(c);
    // The folder is a process-wide setting. Left as it is, it would point later tests at a path
    // below a directory that TearDown removes.
    ZelAPI_POST_SetErrDir(old.empty() ? nullptr : old.c_str());
}

}  // namespace
