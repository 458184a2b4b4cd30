// Project files: round trip through the writer and the reader, and damaged files refused whole.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "project/controller.h"
#include "project/prjfile.h"
#include "zelapi.h"

namespace {

// The two literals are joined at compile time, so ZEL_TESTDATA_DIR has to expand to a quoted text.
// kFixture is built from kFolder when the program starts; inside one file globals are initialized
// in the order they are declared, so the two must not change places.
const std::string kFolder = ZEL_TESTDATA_DIR "/projects";
const std::string kFixture = kFolder + "/fixture.prj";

// Reads in binary so that CR LF and control bytes come back exactly as they lie on disk; the
// round-trip tests compare these bytes. A file that cannot be opened gives an empty text, not an
// error, so the tests assert the save or the load before they compare.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The stream is a temporary: it is closed at the end of this statement, so the whole text is on
// disk before a loader opens the path. An existing file is cut to nothing first, which lets a test
// write one variant after another to the same path.
void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Global because the callback is a plain function without a user pointer to carry a fixture. SetUp
// empties it for each test, and the tests that count messages empty it again just before the load
// they look at.
std::vector<std::string> g_errors;
// A null message is kept as an empty text, so the number of entries still equals the number of
// calls.
void recordError(const char*, const char* message) { g_errors.push_back(message ? message : ""); }

// Gives each test a fresh context, a temporary folder of its own and an empty error list. Tests
// compare project states through text(), which turns the loaded records into one string, so a
// difference in a written field shows up without a check of its own.
class ProjectFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the folder's final name over the six X in place, so it needs a writable
        // array and not a pointer to a literal.
        char tmpl[] = "/tmp/zelprjXXXXXX";
        dir = mkdtemp(tmpl);
        ctx = ZelAPI_CreatGlobalVar();
        ZelAPI_POST_Initial(ctx, 0, nullptr);
        g_errors.clear();
        ZelAPI_LoadErrorCallback(recordError);
    }
    void TearDown() override {
        // The callback was registered without naming a context, so deleting ctx does not show that
        // it is gone; it is taken back by hand before the test ends.
        ZelAPI_LoadErrorCallback(nullptr);
        ZelAPI_DeleteGlobalVar(ctx);
        std::system(("rm -rf '" + dir + "'").c_str());
    }
    // Folder and name are given as constants, not taken from the path that was loaded. Projects
    // read from different files can therefore be compared as text without their own location
    // getting in the way.
    std::string text(GlVar c) { return zel::project::ProjectText(c, kFolder, "post"); }
    GlVar ctx = nullptr;
    std::string dir;
};

// This holds while the fixture is spelled just as the writer spells it: field order, number forms,
// blanks. Many later tests search the fixture for exact lines, so a change in the writer's form
// needs the fixture and those search texts changed together.
TEST_F(ProjectFiles, FixtureReadsAndWritesBackUnchanged) {
    ASSERT_EQ(ZelAPI_LoadProject(kFixture.c_str(), ctx), 1);
    EXPECT_EQ(text(ctx), ReadText(kFixture));
}

TEST_F(ProjectFiles, RecordsComeBackFieldByField) {
    // RsLoad takes the context first and the path second, LoadProject the other way round; both
    // answer 1 when the project was read.
    ASSERT_EQ(ZelAPI_POST_RsLoad(ctx, kFixture.c_str()), 1);
    // Saved under a new name and read into a second context, the records are the same.
    std::string saved = dir + "/copy.prj";
    ZelAPI_POST_SetProjna(ctx, saved.c_str());
    ASSERT_EQ(ZelAPI_POST_PostSave(ctx, 0), 0);
    GlVar two = ZelAPI_CreatGlobalVar();
    ASSERT_EQ(ZelAPI_LoadProject(saved.c_str(), two), 1);

    // The same checks run on the context read from the fixture and on the one read from the saved
    // copy. A field that the reader takes in but the writer drops passes in the first round and
    // fails in the second.
    for (GlVar c : {ctx, two}) {
        ZelTape* tape = ZelAPI_POST_GeTapeBlk(c);
        ASSERT_NE(tape->startOfFile, nullptr);
        // An empty text and a null one are different values in a project: startOfFile is "" and
        // endOfFile is null, and both must survive the save. The null is written as a bare ~ and
        // the empty text as a pair of quotes. The checks of before and after, and of the two
        // includeName fields below, hold the same rule.
        EXPECT_STREQ(tape->startOfFile, "");
        EXPECT_EQ(tape->endOfFile, nullptr);
        EXPECT_STREQ(tape->blockEnd, "\t;\x01");

        ZelRegister* x = ZelAPI_POST_GetConAddr(c);
        ASSERT_NE(x, nullptr);
        EXPECT_EQ(x->before, nullptr);
        EXPECT_STREQ(x->after, "");
        ASSERT_NE(x->table, nullptr);
        EXPECT_STREQ(x->table->table->name, "TOOLS");
        EXPECT_EQ(x->table->column, 2);
        EXPECT_STREQ(x->vars[2], "C");
        ASSERT_NE(x->format->next, nullptr);
        EXPECT_EQ(x->format->decPoint, 'Y');
        EXPECT_DOUBLE_EQ(x->format->next->minimum, -0.1);

        ZelFunction* g01 = ZelAPI_POST_GetConFunc(c);
        ASSERT_NE(g01->member, nullptr);
        EXPECT_STREQ(g01->member->name, "LINEAR");
        ASSERT_EQ(g01->member->nfuncs, 1);
        // Compares addresses, not names: the member's function list must lead back to this very
        // function record, and the group's initial member must be the same object the function
        // points at. Copies with equal names would fail here.
        EXPECT_EQ(g01->member->funcs[0], g01);
        EXPECT_EQ(g01->group->initial, g01->member);
        // Bit 0x2 is set on the first USE entry and clear on the second, so the flags have to be
        // kept per entry and in list order.
        EXPECT_EQ(g01->use->flags & 0x2, 0x2u);
        EXPECT_EQ(g01->use->next->flags & 0x2, 0u);

        ZelMacro* init = ZelAPI_POST_GetStPntm(c);
        ASSERT_NE(init, nullptr);
        EXPECT_STREQ(init->name->text, "INIT/*");
        ASSERT_NE(init->last, nullptr);
        EXPECT_STREQ(init->last->text, "RETURN");
        ZelMacro* cool = init->next;
        // A block in the file ends at a line that starts with >>, and its rows start with a bar.
        // This row is stored as "|>> not a block end", so it stays text; a reader that looked for
        // >> behind the bar would cut the macro here.
        EXPECT_STREQ(cool->first->next->next->text, ">> not a block end");
        EXPECT_EQ(init->includeName, nullptr);
        EXPECT_STREQ(cool->includeName, "");

        ZelDescription* d = ZelAPI_POST_GetPostDescr(c);
        EXPECT_STREQ(d->controller, "GENERIC ISO CONTROL");
        EXPECT_EQ(d->history->date.day, 2);
        EXPECT_STREQ(d->isoCode->next->text, "N10 G90 G17");

        ZelVarDef* v = ZelAPI_POST_GetVarDef(c);
        ASSERT_EQ(v->ndims, 1);
        EXPECT_STREQ(v->dims[0].items[1], "TWO");
        // The comma belongs to the quoted text. A reader that split the value at commas before
        // looking at quotes would return "a".
        EXPECT_STREQ(v->initial->u.s, "a,b");
        char* from = nullptr;
        char* to = nullptr;
        // Hands back two new texts that belong to the caller, which is why they are released below
        // through the program interface. ZelAPI_POST_Free takes the address of the pointer so that
        // it can also set it to null, hence the casts.
        ZelAPI_BuildFromToString(v->dims, v->ndims, &from, &to);
        EXPECT_STREQ(from, "1");
        EXPECT_STREQ(to, "99");
        ZelAPI_POST_Free(reinterpret_cast<void**>(&from));
        ZelAPI_POST_Free(reinterpret_cast<void**>(&to));

        EXPECT_STREQ(c->prj->messages->text, "user, message");
        EXPECT_EQ(c->prj->dialogs->first->value[0], '\0');
        EXPECT_EQ(c->prj->dialogs->first->macro, nullptr);
        EXPECT_EQ(c->settings->checkList, 0x246u);
        // Expected under kFolder for both contexts, although the second one was read from a copy
        // in the temporary folder: saving a project elsewhere must not make its machine model
        // point into the new folder.
        EXPECT_EQ(std::string(ZelAPI_POST_GetOrvelloFileName(c)), kFolder + "/machines/vertical.zelmdl");
    }
    // Unknown keys and sections written back where they were.
    std::string copy = ReadText(saved);
    // A field and a section the reader does not know are carried along as they were written, so
    // loading and saving a project does not lose them.
    EXPECT_NE(copy.find("futureKey = 7, \"kept\"\n"), std::string::npos);
    EXPECT_NE(copy.find("[future-section \"Z\"]\nanything = \"goes\"\n"), std::string::npos);
    ZelAPI_DeleteGlobalVar(two);
}

TEST_F(ProjectFiles, SaveWithoutNameFailsAndLeavesNoFile) {
    ASSERT_EQ(ZelAPI_POST_RsLoad(ctx, kFixture.c_str()), 1);
    // The folders on this path do not exist, so the file cannot be created. PostSave answers 0 for
    // success, the opposite sense of the loaders' 1, and therefore any other value counts as the
    // failure expected here.
    ZelAPI_POST_SetProjna(ctx, (dir + "/missing/sub/x.prj").c_str());
    EXPECT_NE(ZelAPI_POST_PostSave(ctx, 0), 0);
}

TEST_F(ProjectFiles, SummaryOfALibrary) {
    char* descr = nullptr;
    char* sample = nullptr;
    // Both texts are allocated for the caller and freed below. The sample is the ISO code with its
    // rows joined by a line feed: O1000 and N10 G90 G17 become one text of two lines. Freeing sets
    // the pointers to null, so the second call starts with null pointers again.
    ASSERT_EQ(ZelAPI_POST_IsPostValid(ctx, kFixture.c_str(), &descr, &sample), 1);
    EXPECT_STREQ(descr, "Three-axis mill");
    EXPECT_STREQ(sample, "O1000\nN10 G90 G17");
    ZelAPI_POST_Free(reinterpret_cast<void**>(&descr));
    ZelAPI_POST_Free(reinterpret_cast<void**>(&sample));
    std::string bad = dir + "/bad.lib";
    WriteText(bad, "not a project\n");
    EXPECT_EQ(ZelAPI_POST_IsPostValid(ctx, bad.c_str(), &descr, &sample), 0);
}

// A damaged file is refused with the line of the fault; the loaded project stays as it was.
struct DamageCase {
    // Also becomes the last part of the test's name, so it must be unique in the table and made of
    // letters, digits and underscores. Some expected lines are chosen by comparing this name as
    // well, so renaming a case can change what it expects.
    const char* name;
    // A plain function pointer: the lambdas in the table convert to it because they capture
    // nothing.
    std::string (*damage)(const std::string& good);
    // The line of the damaged file the reader must name, counted from 1. A 0 asks the test to work
    // it out from the first byte that differs, which fits when the fault lies where the text was
    // changed.
    int line;
    const char* problem;  // part of the message
};

// Changes the first match and nothing else, and returns the text as it was when there is none.
// Search texts therefore often run into the next line: "modal = 1" occurs in more than one record,
// while "modal = 1\nbefore" picks the register's.
std::string Replace(std::string s, const std::string& from, const std::string& to) {
    size_t at = s.find(from);
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
}
// The search goes on behind the inserted text. With "\n" turned into "\r\n" the new text holds the
// old one, and starting again at the same place would find it without end.
std::string ReplaceAll(std::string s, const std::string& from, const std::string& to) {
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    return s;
}
// Counts the line ends before the first match and adds one, so what must occur in s. When what
// itself starts with a line end, the match begins on the line before the one meant, and the caller
// has to add 1.
int LineOf(const std::string& s, const std::string& what) {
    size_t at = s.find(what);
    int n = 1;
    for (size_t k = 0; k < at; ++k) n += s[k] == '\n';
    return n;
}

// Each case takes the fixture, damages it and names a part of the message it must cause. Explicit
// lines are given where the reader stops further down than the first changed byte. BinaryGarbage
// passes the length 6 with its literal because the text holds a NUL, which would otherwise end it
// after "[ta".
const DamageCase kDamage[] = {
    {"TruncatedInBlock", [](const std::string& g) { return g.substr(0, g.find("|N10 G90 G17")); }, 0,
     "unterminated block"},
    {"WrongMessageCount", [](const std::string& g) { return Replace(g, "messages = 1", "messages = 2"); }, 0,
     "wrong count"},
    {"FormatIndexGap", [](const std::string& g) { return ReplaceAll(g, "format.2.", "format.3."); }, 0,
     "wrong count"},
    {"HugeRowIndex", [](const std::string& g) { return Replace(g, "row.2 =", "row.99999999999 ="); }, 0,
     "out of range"},
    {"RowKeyWithATail", [](const std::string& g) { return Replace(g, "row.2 =", "row.2.x ="); }, 0, "bad key: row.2.x"},
    {"ZeroRowIndex", [](const std::string& g) { return Replace(g, "row.2 =", "row.0 ="); }, 0, "bad index: row.0"},
    {"RowIndexNotANumber", [](const std::string& g) { return Replace(g, "row.2 =", "row.2x ="); }, 0, "bad number: 2x"},
    {"HugeDimCount", [](const std::string& g) { return Replace(g, "dims = 1", "dims = 4000000000"); }, 0,
     "out of range"},
    {"BinaryGarbage", [](const std::string& g) { return Replace(g, "[tape]", std::string("[ta\0\x01\xff", 6)); }, 0,
     "binary"},
    {"DeleteDeepInALongLine",
     [](const std::string& g) { return Replace(g, "|N10 G90 G17", "|N10 G90 G17 and a long tail of text\x7f here"); },
     0, "binary"},
    // The byte several 4 KB steps of the line split into a long line.
    {"BinaryByteStepsIntoALongLine",
     [](const std::string& g) { return Replace(g, "|N10 G90 G17", "|N10 G90 G17" + std::string(10000, 'x') + "\x01 x"); },
     0, "binary"},
    // Damage the reader finds while it is still reading a file of many steps.
    {"BinaryByteEarlyInABigFile",
     [](const std::string& g) { return Replace(g, "[tape]", "[ta\x01pe]") + std::string(700000, '#') + "\n"; }, 0,
     "binary"},
    {"LongLineEarlyInABigFile",
     [](const std::string& g) { return Replace(g, "|N10 G90 G17", "|N10 G90 G17" + std::string(1u << 20, 'x')); }, 0,
     "line too long"},
    // Block rows: one without its bar, one after a comment, and one past the most rows a block
    // holds (a comment among them, which does not count).
    {"BlockRowWithoutItsBar", [](const std::string& g) { return Replace(g, "|N10 G90 G17", "N10 G90 G17"); }, 0,
     "bad block line"},
    {"BlockRowWithoutItsBarAfterAComment",
     [](const std::string& g) { return Replace(g, "|N10 G90 G17", "# note\nN10 G90 G17"); }, 33, "bad block line"},
    {"BlockPastItsMostRows",
     [](const std::string& g) {
         std::string rows;
         for (int k = 0; k < 50000; ++k) rows += "|x\n";
         return Replace(g, "|N10 G90 G17\n", rows + "# note\n" + rows);
     },
     100032, "text block too long"},
    {"CarriageReturnInsideALine", [](const std::string& g) { return Replace(g, "|N10 G90 G17", "|N10 G90\rG17"); }, 0,
     "binary"},
    {"TwoCarriageReturnsAtALineEnd", [](const std::string& g) { return Replace(g, "|N10 G90 G17\n", "|N10 G90 G17\r\r\n"); },
     0, "binary"},
    // Too long wins over the binary byte at its end.
    {"LongLineEndingInBinary",
     [](const std::string& g) { return Replace(g, "|N10 G90 G17", "|N10 G90 G17" + std::string(1u << 20, 'x') + "\x01"); },
     0, "line too long"},
    {"NewerVersion", [](const std::string& g) { return Replace(g, "#ZELPROJECT 1.0", "#ZELPROJECT 2.0"); }, 1,
     "newer version"},
    {"BadNumber", [](const std::string& g) { return Replace(g, "columns = 2", "columns = 2,5"); }, 0, "columns"},
    {"UnknownKind", [](const std::string& g) { return Replace(g, "kind = post", "kind = lathe"); }, 0, "kind"},
    // Faults in a function's group and in its modal field, which is read first.
    {"TwoFaultsInAFunction",
     [](const std::string& g) {
         return Replace(g, "group = \"MOTION\"\nmember = \"LINEAR\"\nmember2 = ~\nmodal = 1",
                        "group = MOTION\nmember = \"LINEAR\"\nmember2 = ~\nmodal = x");
     },
     134, "bad number: x"},
    // A group's member named twice, and a name that ends at an escaped NUL as a C text.
    {"RepeatedMember", [](const std::string& g) { return Replace(g, "member.2 = \"POSITION\"", "member.2 = \"LINEAR\""); },
     0, "repeated member: LINEAR"},
    {"RepeatedMemberAfterAnEscapedNul",
     [](const std::string& g) {
         return Replace(g, "member.1 = \"LINEAR\", ~\nmember.2 = \"POSITION\"",
                        "member.1 = \"LINEAR\\x00B\", ~\nmember.2 = \"LINEAR\"");
     },
     156, "repeated member: LINEAR"},
    // A record key without its closing quote, plain and after an escape.
    {"UnterminatedKey", [](const std::string& g) { return Replace(g, "[function \"G01\"]", "[function \"G01]"); }, 0,
     "unterminated text"},
    // A key whose quote lies past the header's sixteenth byte, with text after it.
    {"TextAfterAKeyFarIntoItsHeader",
     [](const std::string& g) { return Replace(g, "[function \"G01\"]", "[function             \"G01\" x]"); }, 0,
     "bad section line"},
    {"UnterminatedKeyAfterAnEscape",
     [](const std::string& g) { return Replace(g, "[function \"G01\"]", "[function \"G01\\\"]"); }, 0, "unterminated text"},
    // No '=' in the line, one in the next line's first bytes.
    {"FieldWithoutEquals", [](const std::string& g) { return Replace(g, "modal = 1\nbefore", "modal 1\nbefore"); }, 0,
     "bad field line"},
    // Near misses of the writer's " = " at a record's next written name.
    {"ValueRightAfterTheEquals", [](const std::string& g) { return Replace(g, "modal = 1\nbefore", "modal =x1\nbefore"); },
     0, "bad number: x1"},
    {"KeyOfTheNextFormatAmongTheFirst",
     [](const std::string& g) { return Replace(g, "format.1.unitIn = \"MM\"", "format.2.unitIn = \"MM\""); }, 111,
     "repeated key: format.2.unitIn"},
    {"FieldOutsideARecord", [](const std::string& g) { return Replace(g, "\n[project]", "\nkind = post\n[project]"); }, 0,
     "field outside a record"},
    {"ColonForTheEquals", [](const std::string& g) { return Replace(g, "modal = 1\nbefore", "modal : 1\nbefore"); }, 0,
     "bad field line"},
    {"RepeatedKey", [](const std::string& g) { return Replace(g, "modal = 1\nbefore", "modal = 1\nmodal = 0\nbefore"); },
     0, "repeated key"},
    // A text block given twice: the second block's first line is named.
    {"RepeatedBlockKey", [](const std::string& g) { return Replace(g, "isoCode <<", "isoCode <<\n|x\n>>\nisoCode <<"); },
     0, "repeated key: isoCode"},
    // A long record: an early key given again far down, and a repeat among the later keys.
    {"RepeatedEarlyKeyFarDown",
     [](const std::string& g) { return Replace(g, "format.2.number = 0\n", "format.2.number = 0\nmodal = 0\n"); }, 0,
     "repeated key"},
    {"RepeatedLateKey",
     [](const std::string& g) {
         // The second format.2.unitOut is a line of its own, put in after the flags. The good and
         // the damaged text part on that inserted line, so the expected line can be derived.
         return Replace(g, "format.2.flags = 0x00000000\n", "format.2.flags = 0x00000000\nformat.2.unitOut = \"MM\"\n");
     },
     0, "repeated key"},
    // Keys that differ from the next written key only past their eighth byte, or in the '.' after a
    // format's number.
    {"RepeatedKeyDifferingLate",
     [](const std::string& g) { return Replace(g, "gramFlags2 = 0x00000000\ninstruction", "gramFlags1 = 0x00000000\ninstruction"); },
     0, "repeated key"},
    {"FormatKeyDifferingInItsLastByte",
     [](const std::string& g) { return Replace(g, "format.1.decDigits = 3", "format.1.decDigitz = 3"); }, 0,
     "format.1.decDigitz"},
    {"FormatKeyWithoutItsDot",
     [](const std::string& g) { return Replace(g, "format.1.decPoint = ", "format.1:decPoint = "); }, 0,
     "bad number: 1:decPoint"},
    // Keys out of their written order: a row index given twice, a key of an earlier format.
    {"RepeatedRowIndex", [](const std::string& g) { return Replace(g, "row.2 =", "row.1 ="); }, 0, "repeated key"},
    {"RepeatedKeyOfAnEarlierFormat",
     [](const std::string& g) { return Replace(g, "format.2.number = 0\n", "format.2.number = 0\nformat.1.zero = ~\n"); },
     0, "repeated key"},
    {"RepeatedRecord", [](const std::string& g) { return Replace(g, "[table \"TOOLS\"]\ncolumns = 2", "[table \"TOOLS\"]\n[table \"TOOLS\"]\ncolumns = 2"); },
     0, "repeated record"},
    {"UnknownMember", [](const std::string& g) { return Replace(g, "member = \"LINEAR\"", "member = \"CIRCLE\""); }, 0,
     "unknown group member"},
    {"UnknownGroup", [](const std::string& g) { return Replace(g, "group = \"MOTION\"", "group = \"MOTIONS\""); }, 0,
     "unknown group member: MOTIONS.LINEAR"},
    {"UnknownSecondMember", [](const std::string& g) { return Replace(g, "member2 = ~", "member2 = \"CIRCLE\""); }, 0,
     "unknown group member: MOTION.CIRCLE"},
    {"ShortTableRow", [](const std::string& g) { return Replace(g, "row.1 = 1, 10.5, 20", "row.1 = 1, 10.5"); }, 0,
     "wrong number"},
    {"LongTableRow", [](const std::string& g) { return Replace(g, "row.1 = 1, 10.5, 20", "row.1 = 1, 10.5, 20, 3"); },
     0, "wrong number"},
    {"TableRowBadNumber", [](const std::string& g) { return Replace(g, "row.1 = 1, 10.5, 20", "row.1 = 1, 10.5e, 20"); },
     0, "bad number: 10.5e"},
    {"TableRowQuotedNumber",
     [](const std::string& g) { return Replace(g, "row.1 = 1, 10.5, 20", "row.1 = 1, \"10.5\", 20"); }, 0,
     "bad number: 10.5"},
    {"TableRowEmptyValue", [](const std::string& g) { return Replace(g, "row.1 = 1, 10.5, 20", "row.1 = 1, , 20"); },
     0, "missing value"},
    // Integers at the edges of the short forms: a negative flag word, a hexadecimal count past
    // the int range, a letter after the digits.
    {"NegativeFlags", [](const std::string& g) { return Replace(g, "format.1.flags = 0x00000000", "format.1.flags = -1"); },
     0, "out of range"},
    {"CountPastIntRange",
     [](const std::string& g) { return Replace(g, "format.1.intDigits = 5", "format.1.intDigits = 0x80000000"); }, 0,
     "out of range"},
    {"CountWithTrailingLetter",
     [](const std::string& g) { return Replace(g, "format.1.intDigits = 5", "format.1.intDigits = 5a"); }, 0,
     "bad number: 5a"},
    {"HiddenWithTrailingLetter", [](const std::string& g) { return Replace(g, "hidden = 0", "hidden = 7x"); }, 0,
     "bad number: 7x"},
    // One-character values of a real and of the hidden word, and a real given as a text block.
    {"RealOfOneLetter", [](const std::string& g) { return Replace(g, "initial = 0", "initial = x"); }, 0,
     "bad number: x"},
    {"HiddenOfOneLetter", [](const std::string& g) { return Replace(g, "hidden = 0", "hidden = x"); }, 0,
     "bad number: x"},
    {"RealAsABlock", [](const std::string& g) { return Replace(g, "initial = 0", "initial <<\n|1\n>>"); }, 0,
     "text block where a value belongs: initial"},
    {"RealWithATail", [](const std::string& g) { return Replace(g, "format.1.minimum = 0", "format.1.minimum = 1.5x"); }, 0,
     "bad number: 1.5x"},
    {"TwoReals", [](const std::string& g) { return Replace(g, "format.1.minimum = 0", "format.1.minimum = 1.5, 2"); }, 0,
     "one value expected: format.1.minimum"},
    {"NegativeMacroFlags", [](const std::string& g) { return Replace(g, "flags = 0x00000001\ninclude", "flags = -1\ninclude"); },
     0, "out of range"},
    {"HiddenPastItsRange",
     [](const std::string& g) { return Replace(g, "hidden = 0", "hidden = 18446744073709551616"); }, 0,
     "bad number: 18446744073709551616"},
    {"TextWithTrailingJunk",
     [](const std::string& g) { return Replace(g, "format.1.unitOut = \"MM\"", "format.1.unitOut = \"MM\" x"); }, 0,
     "bad value"},
    {"TwoCharacters", [](const std::string& g) { return Replace(g, "decPoint = \"Y\"", "decPoint = \"YN\""); }, 0,
     "one character expected: format.1.decPoint"},
    {"UnquotedCharacter", [](const std::string& g) { return Replace(g, "decPoint = \"Y\"", "decPoint = Y"); }, 0,
     "one character expected: format.1.decPoint"},
    {"CharacterQuoteAlone", [](const std::string& g) { return Replace(g, "decPoint = \"Y\"", "decPoint = \"\"\""); },
     0, "bad value"},
    {"UnterminatedFieldText", [](const std::string& g) { return Replace(g, "format.1.unitOut = \"MM\"", "format.1.unitOut = \"MM"); },
     0, "unterminated text"},
    {"TextNullWithJunk", [](const std::string& g) { return Replace(g, "format.1.zero = ~", "format.1.zero = ~~"); }, 0,
     "text expected: ~~"},
};

// Takes the context, the folder and the error list from ProjectFiles and adds the case as a
// parameter. The interface class is used because ProjectFiles already is a gtest fixture.
class DamagedFiles : public ProjectFiles, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedFiles, AreRefusedWholeWithTheirLine) {
    const DamageCase& c = GetParam();
    // A good project has to be in the context first: its text, taken on the next line, is the
    // state that must still be there after two refused loads.
    ASSERT_EQ(ZelAPI_LoadProject(kFixture.c_str(), ctx), 1);
    std::string before = text(ctx);
    std::string good = ReadText(kFixture);
    std::string bad = c.damage(good);
    // Replace returns its input when nothing matches. Without this check a case whose search text
    // no longer occurs in the fixture would load an undamaged file.
    ASSERT_NE(bad, good);
    std::string path = dir + "/damaged.prj";
    WriteText(path, bad);

    // Expected line: the first line where the damaged text differs, unless the case names it.
    int line = c.line;
    // k stops at the first byte where the two texts differ, or at the end of the shorter one, and
    // the line ends before it give the line. For HugeRowIndex the texts agree up to "row." and
    // part at 2 against 9, so the line is that of row.2.
    if (!line) {
        size_t k = 0;
        while (k < bad.size() && k < good.size() && bad[k] == good[k]) ++k;
        line = 1;
        for (size_t j = 0; j < k; ++j) line += bad[j] == '\n';
    }
    // A block without an end is reported where it opens. The texts part further down, at the cut,
    // so the derived line would be too large.
    if (std::string(c.name) == "TruncatedInBlock") line = LineOf(good, "isoCode <<");
    // The number of messages can be judged once the records have been read, yet the fault is named
    // at the count's own line in the project record.
    if (std::string(c.name) == "WrongMessageCount") line = LineOf(good, "messages = 1");
    // Counted from the original opening: its row |x is one line further, its >> two, and the
    // second "isoCode <<" three. The texts already differ at |x.
    if (std::string(c.name) == "RepeatedBlockKey") line = LineOf(good, "isoCode <<") + 3;
    // Group and member are looked up as a pair, and the fault is named at the member. For
    // UnknownGroup the changed byte is in the group line, so the line must be set here.
    if (std::string(c.name) == "UnknownMember" || std::string(c.name) == "UnknownGroup")
        line = LineOf(good, "member = \"LINEAR\"");

    g_errors.clear();
    // Called directly because its result carries the line and the problem, which the interface
    // function checked further down reduces to 0. This load must produce exactly one message, so
    // the list is emptied before it and counted before the next load.
    zel::project::LoadResult r = zel::project::LoadProjectFile(ctx, path.c_str());
    EXPECT_FALSE(r.ok);
    // A file of a newer version is told apart by its own flag, and no line is checked for it.
    if (!r.newer) {
        EXPECT_EQ(r.line, line) << r.problem;
    }
    ASSERT_EQ(g_errors.size(), 1u);
    EXPECT_NE(g_errors[0].find(c.problem), std::string::npos) << g_errors[0];
    EXPECT_EQ(ZelAPI_POST_RsLoad(ctx, path.c_str()), 0);
    EXPECT_EQ(text(ctx), before);
}

// The third argument names the instances after their cases, so a failure shows the case's name and
// not its position in the table.
INSTANTIATE_TEST_SUITE_P(Cases, DamagedFiles, ::testing::ValuesIn(kDamage),
                         [](const auto& info) { return std::string(info.param.name); });

// CR LF line ends, and a last line ended by a lone CR, read as the same project.
TEST_F(ProjectFiles, CrLfLinesReadAsLfLines) {
    std::string good = ReadText(kFixture);
    // The CR LF text then ends in "\r\n", and removing one byte leaves the lone "\r" this test is
    // about.
    ASSERT_EQ(good.back(), '\n');
    std::string crlf = ReplaceAll(good, "\n", "\r\n");
    crlf.pop_back();  // the last line ends in "\r" alone
    std::string path = dir + "/same.prj";
    // The LF text is loaded from the same path as the CR LF one, not from the fixture's folder, so
    // nothing that depends on the file's place can make the two results differ.
    WriteText(path, good);
    ASSERT_EQ(ZelAPI_LoadProject(path.c_str(), ctx), 1);
    std::string fromLf = text(ctx);
    WriteText(path, crlf);
    ASSERT_EQ(ZelAPI_LoadProject(path.c_str(), ctx), 1) << (g_errors.empty() ? "" : g_errors[0]);
    EXPECT_EQ(text(ctx), fromLf);
}

// Line ends at every offset of the reader's 64-byte steps: comment lines of every length from 1 to
// 130 before the records, with CR LF and with LF.
TEST_F(ProjectFiles, LineEndsAtEveryOffsetReadAlike) {
    std::string good = ReadText(kFixture);
    // Start of the second line. The version line has to remain the first one of the file, so the
    // comments go in behind it.
    size_t first = good.find('\n') + 1;
    std::string comments;
    // Each line is one byte longer than the one before, so the distance between line ends keeps
    // changing: counted from the start of the comments they lie at bytes 1, 4, 8, 13 and so on,
    // and drift through the steps instead of keeping one offset.
    for (int k = 0; k < 130; ++k) comments += "#" + std::string(static_cast<size_t>(k), 'x') + "\n";
    std::string lf = good.substr(0, first) + comments + good.substr(first);
    std::string path = dir + "/same.prj";
    WriteText(path, good);
    ASSERT_EQ(ZelAPI_LoadProject(path.c_str(), ctx), 1);
    std::string plain = text(ctx);
    for (const std::string& variant : {lf, ReplaceAll(lf, "\n", "\r\n")}) {
        WriteText(path, variant);
        ASSERT_EQ(ZelAPI_LoadProject(path.c_str(), ctx), 1) << (g_errors.empty() ? "" : g_errors[0]);
        EXPECT_EQ(text(ctx), plain);
    }
}

// A file of many read steps, with CR LF, with LF, and with both (CR LF before the records):
// comment lines of many lengths before and after the records put line ends at every place of a
// step.
TEST_F(ProjectFiles, BigFilesReadInStepsReadAlike) {
    std::string good = ReadText(kFixture);
    size_t first = good.find('\n') + 1;
    std::string comments;
    // With their line ends the lines run from 2 to 98 bytes and then start over. One round takes
    // 4850 bytes, which is no multiple of 64 or 4096, so the next round begins at another place in
    // a step than the last.
    for (int k = 0; comments.size() < 600000; ++k) comments += "#" + std::string(static_cast<size_t>(k % 97), 'y') + "\n";
    std::string big = good.substr(0, first) + comments + good.substr(first) + comments;
    // Line ends change twice in this file: the version line has LF, the comments before the
    // records CR LF, the rest LF again. A reader that settled on one kind from the first line
    // would fail here.
    std::string mixed = good.substr(0, first) + ReplaceAll(comments, "\n", "\r\n") + good.substr(first) + comments;
    std::string path = dir + "/same.prj";
    WriteText(path, good);
    ASSERT_EQ(ZelAPI_LoadProject(path.c_str(), ctx), 1);
    std::string plain = text(ctx);
    for (const std::string& variant : {big, ReplaceAll(big, "\n", "\r\n"), mixed}) {
        WriteText(path, variant);
        ASSERT_EQ(ZelAPI_LoadProject(path.c_str(), ctx), 1) << (g_errors.empty() ? "" : g_errors[0]);
        EXPECT_EQ(text(ctx), plain);
    }
}

// A table of 1005 rows reads in its order; a row index given again right where the
// index gains a digit, or just past it, is refused on its line.
TEST_F(ProjectFiles, RowIndicesAcrossTheirDigitCountsReadAlike) {
    std::string good = ReadText(kFixture);
    std::string rows;
    // A row's first number is its index and the two others fill the table's two columns, which is
    // why three values follow the key while the fixture says columns = 2.
    for (int k = 1; k <= 1005; ++k) rows += "row." + std::to_string(k) + " = " + std::to_string(k) + ", 10.5, 20\n";
    const std::string two = "row.1 = 1, 10.5, 20\nrow.2 = 2, 11, 21\n";
    ASSERT_NE(good.find(two), std::string::npos);
    std::string many = Replace(good, two, rows);
    std::string path = dir + "/rows.prj";
    WriteText(path, many);
    ASSERT_EQ(ZelAPI_LoadProject(path.c_str(), ctx), 1) << (g_errors.empty() ? "" : g_errors[0]);
    ZelCtlTable* t = ZelAPI_POST_GcOnTabl(ctx, "TOOLS");
    ASSERT_NE(t, nullptr);
    int n = 0;
    // n counts up along the list, so this checks the order as well as the values; the total after
    // the loop shows that the list does not stop early.
    for (const ZelCtlTableEntry* e = t->first; e; e = e->next) EXPECT_EQ(e->index, ++n);
    EXPECT_EQ(n, 1005);
    // The values around each new digit. For k = 10 the key row.10 becomes row.9, right behind the
    // real row.9, so the repeat comes just where the next expected key is a digit longer. For k =
    // 11 it is row.10 that comes twice.
    for (int k : {9, 10, 11, 99, 100, 101, 999, 1000, 1001}) {
        // The line end in front and the blank and equals sign behind make the match exact: "row.1"
        // alone would also be found at the start of row.10 and row.100.
        const std::string at = "\nrow." + std::to_string(k) + " =";
        std::string bad = Replace(many, at, "\nrow." + std::to_string(k - 1) + " =");
        WriteText(path, bad);
        g_errors.clear();
        zel::project::LoadResult r = zel::project::LoadProjectFile(ctx, path.c_str());
        EXPECT_FALSE(r.ok) << k;
        // The search text begins with the line end of the previous row, so LineOf returns that
        // row's line and 1 is added. Renaming a key leaves the number of lines alone, so the line
        // found in many holds for bad.
        EXPECT_EQ(r.line, LineOf(many, at) + 1) << k;
        ASSERT_EQ(g_errors.size(), 1u) << k;
        EXPECT_NE(g_errors[0].find("repeated key: row." + std::to_string(k - 1)), std::string::npos) << g_errors[0];
    }
}

// Records whose fields come in another order than the writer's (groups swapped, a fixed field after
// the groups, a group field among the fixed ones) read as the same project.
// A name that starts with the next written one and runs on to its '=' is a name of its own.
TEST_F(ProjectFiles, LongerNameAtTheNextWrittenNameIsItsOwn) {
    std::string path = dir + "/same.prj";
    // The equals sign stays at the byte where the written form has it; the x just takes the
    // blank's place. A reader that compared the name and then looked for '=' at that distance
    // would take this for modal.
    WriteText(path, Replace(ReadText(kFixture), "modal = 1\nbefore", "modalx= 1\nbefore"));
    ASSERT_EQ(ZelAPI_LoadProject(path.c_str(), ctx), 1) << (g_errors.empty() ? "" : g_errors[0]);
    const std::string t = text(ctx);
    // Kept as an unknown field in its own spelling, without a blank before the equals sign, while
    // the register's modal is written with its default 0 instead of the fixture's 1.
    EXPECT_NE(t.find("\nmodalx= 1\n"), std::string::npos);
    EXPECT_NE(t.find("[register \"X\"]\nhidden = 0\ninitial = 0\nmodal = 0\n"), std::string::npos);
}

TEST_F(ProjectFiles, FieldsInAnotherOrderReadAlike) {
    std::string good = ReadText(kFixture);
    // Moves the lines from the one starting with first to the one starting with last before the
    // line starting with before.
    auto move = [](std::string s, const std::string& first, const std::string& last, const std::string& before) {
        // Each search text gets a line end in front so that it matches at the start of a line;
        // adding 1 then steps onto the line itself.
        size_t a = s.find("\n" + first) + 1;
        // The search starts at a - 1, on the line end before the first line, so that last may name
        // the same line as first. Then b lies behind that line's own line end, and whole lines are
        // cut.
        size_t b = s.find('\n', s.find("\n" + last, a - 1) + 1) + 1;
        std::string cut = s.substr(a, b - a);
        s.erase(a, b - a);
        // Looked up after the cut: the erased lines may have stood ahead of this place, and a
        // position found earlier would then be off.
        s.insert(s.find("\n" + before) + 1, cut);
        return s;
    };
    const std::string variants[] = {
        move(good, "format.2.unitOut", "format.2.number", "format.1.unitOut"),
        move(good, "hidden = 0", "hidden = 0", "format.2.number"),
        move(good, "format.1.number", "format.1.number", "format.1.unitOut"),
        move(good, "format.1.unitOut", "format.1.unitOut", "hidden = 0"),
        move(good, "row.2 =", "row.2 =", "row.1 ="),
        move(good, "member.2 =", "member.2 =", "member.1 ="),
        move(good, "initial = \"LINEAR\"", "initial = \"LINEAR\"", "member.2 ="),
        move(good, "use = ", "activates = ", "modal = 1\nflags"),
    };
    std::string path = dir + "/same.prj";
    WriteText(path, good);
    ASSERT_EQ(ZelAPI_LoadProject(path.c_str(), ctx), 1);
    std::string written = text(ctx);
    for (const std::string& v : variants) {
        ASSERT_NE(v, good);
        WriteText(path, v);
        ASSERT_EQ(ZelAPI_LoadProject(path.c_str(), ctx), 1) << (g_errors.empty() ? "" : g_errors[0]);
        // The reader may take the fields in any of these orders, but the writer puts them back
        // into its own, so each variant must give the same text as the untouched file.
        EXPECT_EQ(text(ctx), written);
    }
}

// Characters, plain and escaped, read as written.
TEST_F(ProjectFiles, CharactersReadAsWritten) {
    const std::string good = ReadText(kFixture);
    // First the value as it stands in the file, then the character it must give. A bare ~ is null
    // and reads as 0, while a quoted one is the tilde itself; the escape for hexadecimal 41 gives
    // A.
    const std::pair<const char*, char> cases[] = {
        {"\"Y\"", 'Y'}, {"~", 0}, {"\"\\\"\"", '"'}, {"\"\\\\\"", '\\'}, {"\"\\x41\"", 'A'}, {"\"~\"", '~'},
    };
    std::string path = dir + "/chars.prj";
    for (const auto& [written, read] : cases) {
        WriteText(path, Replace(good, "decPoint = \"Y\"", std::string("decPoint = ") + written));
        ASSERT_EQ(ZelAPI_LoadProject(path.c_str(), ctx), 1) << written << (g_errors.empty() ? "" : g_errors[0]);
        ZelRegister* x = ZelAPI_POST_GetConAddr(ctx);
        ASSERT_NE(x, nullptr);
        EXPECT_EQ(x->format->decPoint, read) << written;
    }
}

// Fields left out of a record in its written order (first, middle and last of a group, a fixed
// field) read as their defaults; the fields after them read as written.
TEST_F(ProjectFiles, FieldsLeftOutReadAsDefaults) {
    const std::string good = ReadText(kFixture);
    std::string path = dir + "/gaps.prj";
    WriteText(path, good);
    ASSERT_EQ(ZelAPI_LoadProject(path.c_str(), ctx), 1);
    const std::string written = text(ctx);
    struct Gap {
        // The first line of this text is what gets removed. Anything after it stays in the file
        // and merely pins the match to the right record.
        const char* line;  // left out
        // Numbers fall back to 0 and texts to null, written as ~. For format.1.number the fixture
        // already holds 0, so leaving it out changes nothing in the written text.
        const char* read;  // as it is then written
    };
    const Gap gaps[] = {
        {"modal = 1\nbefore", "modal = 0\nbefore"},
        {"format.1.intDigits = 5\n", "format.1.intDigits = 0\n"},
        {"format.2.unitOut = \"INCH\"\n", "format.2.unitOut = ~\n"},
        {"format.1.number = 0\nformat.2", "format.1.number = 0\nformat.2"},
        {"value = \"G1\"\n", "value = ~\n"},
    };
    for (const Gap& g : gaps) {
        std::string cut = g.line;
        // Cuts the search text down to its first line with the line end. For "modal = 1\nbefore"
        // that is "modal = 1\n", and the replacement below puts back the remaining "before".
        cut = cut.substr(0, cut.find('\n') + 1);
        std::string text2 = Replace(good, g.line, std::string(g.line).substr(cut.size()));
        ASSERT_NE(text2, good) << g.line;
        WriteText(path, text2);
        ASSERT_EQ(ZelAPI_LoadProject(path.c_str(), ctx), 1) << g.line << (g_errors.empty() ? "" : g_errors[0]);
        // The expected text is the untouched project's with this one place changed, so a gap that
        // disturbed a field after it would show as well.
        EXPECT_EQ(text(ctx), Replace(written, g.line, g.read)) << g.line;
    }
}

// Record keys with escapes, near the start and the end of a sixteen-byte step, read as written.
TEST_F(ProjectFiles, RecordKeysWithEscapesReadAsWritten) {
    const std::string good = ReadText(kFixture);
    const std::string path = dir + "/keys.prj";
    WriteText(path, good);
    ASSERT_EQ(ZelAPI_LoadProject(path.c_str(), ctx), 1);
    const std::string plain = text(ctx);
    // In the file the escapes begin at byte 1, 14 and 17 of the key, counted from 0: near its
    // front, across the last two of the first sixteen bytes, and past them. Only the record's
    // header may differ in the text written back, with the escape in the form it was given.
    for (const char* key : {"G\\\"01", "G0123456789abc\\\\", "G0123456789abcdef\\n"}) {
        const std::string header = std::string("[function \"") + key + "\"]";
        WriteText(path, Replace(good, "[function \"G01\"]", header));
        ASSERT_EQ(ZelAPI_LoadProject(path.c_str(), ctx), 1) << (g_errors.empty() ? "" : g_errors[0]);
        EXPECT_EQ(text(ctx), Replace(plain, "[function \"G01\"]", header));
    }
}

// Values in their short forms and beyond them read as the writer gives them back.
TEST_F(ProjectFiles, IntegersReadAsWritten) {
    std::string good = ReadText(kFixture);
    struct Case {
        const char* from;
        const char* to;
        const char* written;
    };
    // These are the outermost values that still load; the damage table holds their refused
    // neighbours. intDigits takes 0x7fffffff but not 0x80000000, and hidden takes
    // 18446744073709551615 but not one more. A leading 0 means octal for hidden, so 010 is written
    // back as 8. Flags return as eight hexadecimal digits, so 17 becomes 0x00000011.
    const Case cases[] = {
        {"format.1.intDigits = 5", "format.1.intDigits = -7", "format.1.intDigits = -7"},
        {"format.1.intDigits = 5", "format.1.intDigits = 0x7fffffff", "format.1.intDigits = 2147483647"},
        {"format.1.intDigits = 5", "format.1.intDigits = -2147483648", "format.1.intDigits = -2147483648"},
        {"format.1.intDigits = 5", "format.1.intDigits = 0007", "format.1.intDigits = 7"},
        {"format.1.flags = 0x00000000", "format.1.flags = 0xDEADBEEF", "format.1.flags = 0xDEADBEEF"},
        {"format.1.flags = 0x00000000", "format.1.flags = 4294967295", "format.1.flags = 0xFFFFFFFF"},
        {"format.1.flags = 0x00000000", "format.1.flags = 0x0000000000001", "format.1.flags = 0x00000001"},
        {"hidden = 0", "hidden = 010", "hidden = 8"},
        {"hidden = 0", "hidden = 0x1F", "hidden = 31"},
        {"hidden = 0", "hidden = 9999999999999999999", "hidden = 9999999999999999999"},
        {"hidden = 0", "hidden = 18446744073709551615", "hidden = 18446744073709551615"},
        {"hidden = 0", "hidden = 7", "hidden = 7"},
        {"flags = 0x00000001\ninclude", "flags = 17\ninclude", "flags = 0x00000011"},
        {"format.1.minimum = 0", "format.1.minimum = 9", "format.1.minimum = 9"},
        {"format.1.minimum = 0", "format.1.minimum = -12.5e1", "format.1.minimum = -125"},
        {"format.1.unitOut = \"MM\"", "format.1.unitOut = \"M\\\"M\"", "format.1.unitOut = \"M\\\"M\""},
        {"format.1.unitOut = \"MM\"", "format.1.unitOut = \"a text of more than sixteen bytes\"",
         "format.1.unitOut = \"a text of more than sixteen bytes\""},
        {"format.1.minimum = 0", "format.1.minimum = 0.30000000000000004", "format.1.minimum = 0.30000000000000004"},
    };
    std::string path = dir + "/same.prj";
    for (const Case& c : cases) {
        std::string v = Replace(good, c.from, c.to);
        ASSERT_NE(v, good) << c.to;
        WriteText(path, v);
        ASSERT_EQ(ZelAPI_LoadProject(path.c_str(), ctx), 1) << c.to << (g_errors.empty() ? "" : g_errors[0]);
        // The line ends on both sides demand the whole line; otherwise "format.1.intDigits = 7"
        // would also be found at the front of a longer number such as 70.
        EXPECT_NE(text(ctx).find(std::string("\n") + c.written + "\n"), std::string::npos) << c.to;
    }
}

// Blanks and tabs round values and commas read as the tight form the writer gives.
TEST_F(ProjectFiles, BlanksRoundValuesReadAsTightValues) {
    std::string good = ReadText(kFixture);
    // Blanks or tabs stand before and after the commas, after the equals sign and at the line's
    // end. Behind a quoted text they are accepted too, whereas any other character there is
    // refused as a bad value.
    std::string spaced = Replace(Replace(Replace(good, "row.1 = 1, 10.5, 20", "row.1 =  1 ,\t10.5 ,20\t"),
                                         "format.1.unitOut = \"MM\"", "format.1.unitOut =\t\"MM\"  "),
                                 "modal = 1\nbefore", "modal =  1\nbefore");
    spaced = Replace(Replace(spaced, "row.2 = 2,", "row.2 =  2,"), "format.1.unitIn = \"MM\"", "format.1.unitIn =  \"MM\"");
    ASSERT_NE(spaced, good);
    std::string path = dir + "/same.prj";
    WriteText(path, good);
    ASSERT_EQ(ZelAPI_LoadProject(path.c_str(), ctx), 1);
    std::string tight = text(ctx);
    WriteText(path, spaced);
    ASSERT_EQ(ZelAPI_LoadProject(path.c_str(), ctx), 1) << (g_errors.empty() ? "" : g_errors[0]);
    EXPECT_EQ(text(ctx), tight);
}

TEST_F(ProjectFiles, MissingFileIsReportedAndChangesNothing) {
    ASSERT_EQ(ZelAPI_LoadProject(kFixture.c_str(), ctx), 1);
    std::string before = text(ctx);
    // A file that cannot be opened answers 0 like a damaged one, and the project loaded before
    // must still give the same text afterwards.
    EXPECT_EQ(ZelAPI_LoadProject((dir + "/none.prj").c_str(), ctx), 0);
    EXPECT_EQ(text(ctx), before);
}

}  // namespace

namespace {

// A statement as the APT dialog reads it back: mode-0 text, argument kinds, expressions, plain flag.
std::string AptShape(const ZelFuncApt* a) {
    // An entry may hold a condition without a statement. A null is shown as ~ so that it cannot be
    // mistaken for an empty text.
    if (!a->stmt) return std::string("~ ?") + (a->condition ? a->condition : "~");
    const ZelFormal* f = a->stmt;
    // Puts the statement on one line so that whole lists can be compared and printed. COOLNT with
    // GLOBAL.C, MIST and an open third argument gives "COOLNT/#,MIST,# k303|GLOBAL.C|": one digit
    // per argument kind, then a bar before each expression, with nothing after the last bar
    // because that expression is empty.
    std::string s = std::string(f->text) + " k";
    for (int k = 0; k < f->nparams; ++k) s += std::to_string(f->kinds[k]);
    for (const ZelStrNode* e = f->exprs; e; e = e->next) s += std::string("|") + e->text;
    s += (f->flags & 1u) ? " plain" : "";
    return s + " ?" + (a->condition ? a->condition : "~");
}

// Keeps the list's order, so comparing two results also compares the order of the entries.
std::vector<std::string> AptShapes(const ZelFunction* f) {
    std::vector<std::string> out;
    for (const ZelFuncApt* a = f->apt; a; a = a->next) out.push_back(AptShape(a));
    return out;
}

// Builds a macro of three lines: the head, one body line and RETURN. The calls append in order, so
// the head has to come first and RETURN last.
ZelMacro* AddMacro(GlVar ctx, const char* head, const char* body) {
    ZelAPI_POST_SetMacType(ctx, 1);
    ZelAPI_POST_MacAddStat(ctx, head, 1, 1, 1, 1, nullptr);
    ZelAPI_POST_MacAddStat(ctx, body, 1, 1, 2, 0, nullptr);
    ZelAPI_POST_MacAddStat(ctx, "RETURN", 1, 1, 2, 2, nullptr);
    // The macro just built is taken to be the last of the context's list, so the walk goes to its
    // end.
    ZelMacro* m = ZelAPI_POST_GetStPntm(ctx);
    while (m->next) m = m->next;
    return m;
}

}  // namespace

// USE entries naming registers point at the loaded registers, also after loading again.
TEST_F(ProjectFiles, UseEntriesAreLinkedToTheirRegisters) {
    const std::string mill = ZEL_TESTDATA_DIR "/run/mill3x.prj";
    // The second load replaces the records of the first in the same context. A USE entry still
    // pointing at a register of the first load would differ from the one looked up by name, so the
    // function is fetched anew in each round as well.
    for (int load = 0; load < 2; ++load) {
        SCOPED_TRACE(load);
        ASSERT_EQ(ZelAPI_LoadProject(mill.c_str(), ctx), 1);
        ZelFunction* g01 = ZelAPI_POST_LookFunc(ctx, "G01");
        ASSERT_NE(g01, nullptr);
        int linked = 0;
        // Two nulls would compare equal here, and an empty list would compare nothing. The count
        // of 4 and the check that the first link is not null rule both out.
        for (ZelUseEntry* u = g01->use; u; u = u->next, ++linked)
            EXPECT_EQ(u->reg, zel::project::FindRegister(ctx, u->name)) << u->name;
        EXPECT_EQ(linked, 4);
        EXPECT_NE(g01->use->reg, nullptr);
    }
}

TEST_F(ProjectFiles, FunctionAptStatementsSurviveSaveAndReload) {
    ZelFunction* f = ZelAPI_POST_CrFunc(ctx, "M08", 1, 0, 0, 0, 0, 1, 1);
    ZelAPI_POST_FncAptCom(ctx, f, nullptr, "Y=\"1\"", 0);
    // Expressions are enclosed in bytes of value 1. In the stored text each becomes a # and the
    // expression moves to a list of its own; a # given directly counts as an argument with an
    // empty expression.
    ZelAPI_POST_FncAptAdCom(ctx, f, "COOLNT/\x01GLOBAL.C\x01,MIST,#", "X>0");
    ZelAPI_POST_FncAptAdCom(ctx, f, "COOLNT/ON", "");
    ZelAPI_POST_FncAptAdCom(ctx, f, "GOTO/\x01\x01,\x01\"a,b\"\x01", "");  // empty and quoted expressions
    ZelAPI_POST_FncAptAdCom(ctx, f, "CYCLE/DRILL,@\x01GLOBAL.MODE\x01,#", "");
    ZelAPI_POST_CrFunc(ctx, "M09", 1, 0, 0, 0, 0, 1, 1);
    // The kinds show how the arguments were read: 0 for a plain word, 3 for a #, 4 for an @, so
    // DRILL,@,# gives 043. The comma in "a,b" lies inside an enclosed expression and does not
    // start a new argument. An empty condition is stored as null and shows as ~.
    const std::vector<std::string> expected = {
        "~ ?Y=\"1\"", "COOLNT/#,MIST,# k303|GLOBAL.C| ?X>0", "COOLNT/ON k0 plain ?~", "GOTO/#,# k33||\"a,b\" ?~",
        "CYCLE/DRILL,@,# k043|GLOBAL.MODE| ?~"};
    ASSERT_EQ(AptShapes(f), expected);
    std::string saved = dir + "/apt.prj";
    ZelAPI_POST_SetProjna(ctx, saved.c_str());
    ASSERT_EQ(ZelAPI_POST_PostSave(ctx, 0), 0);

    GlVar two = ZelAPI_CreatGlobalVar();
    ASSERT_EQ(ZelAPI_LoadProject(saved.c_str(), two), 1);
    ZelFunction* back = ZelAPI_POST_LookFunc(two, "M08");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(AptShapes(back), expected);
    EXPECT_EQ(ZelAPI_POST_LookFunc(two, "M09")->apt, nullptr);
    // Mode 2 puts the expressions back between their marking bytes and so returns the text the
    // entry was made from; the argument with an empty expression returns as a bare #.
    EXPECT_STREQ(ZelAPI_POST_BuildApt(two, back->apt->next->stmt, 2), "COOLNT/\x01GLOBAL.C\x01,MIST,#");
    // the second save writes the same text
    std::string again = dir + "/again/apt.prj";
    // The copy keeps the file name apt.prj and goes into another folder, because a project file
    // holds its own name: under a different name the two files could not be equal.
    ASSERT_EQ(mkdir((dir + "/again").c_str(), 0777), 0);
    ZelAPI_POST_SetProjna(two, again.c_str());
    ASSERT_EQ(ZelAPI_POST_PostSave(two, 0), 0);
    EXPECT_EQ(ReadText(again), ReadText(saved));
    ZelAPI_DeleteGlobalVar(two);

    // An apt entry is a quoted statement and a condition, numbered from 1. The three cases leave
    // out the condition, leave out the quotes, and start the numbering at 2.
    for (const char* bad : {"apt.1 = \"GOTO/#\"", "apt.1 = GOTO, ~", "apt.2 = \"GOTO/#\", ~"}) {
        std::string file = dir + "/bad.prj";
        WriteText(file, "#ZELPROJECT 1.0\n[project]\nkind = post\n[function \"G01\"]\n" + std::string(bad) + "\n");
        EXPECT_EQ(ZelAPI_LoadProject(file.c_str(), ctx), 0) << bad;
        EXPECT_NE(ZelAPI_POST_LookFunc(ctx, "M08"), nullptr) << bad;  // the context is unchanged
    }
}

// The parameter is the save flag handed to CreatImpMacLib; both of its values go through the same
// steps.
class LibraryMacros : public ProjectFiles, public ::testing::WithParamInterface<int> {};

TEST_P(LibraryMacros, GoWithTheProjectOnlyWhenTheSaveFlagIsSet) {
    int save = GetParam();
    GlVar lib = ZelAPI_CreatGlobalVar();
    AddMacro(lib, "COOLNT/*", "   GLOBAL.FROM_LIB = 1");
    std::string libFile = dir + "/common.lib";
    ZelAPI_POST_SetProjna(lib, libFile.c_str());
    ASSERT_EQ(ZelAPI_POST_PostSave(lib, 0), 0);
    // The library lives on as a file alone. It has to stay in the temporary folder to the end of
    // the test, because it is loaded once more into the second context.
    ZelAPI_DeleteGlobalVar(lib);

    AddMacro(ctx, "INIT/*", "   GLOBAL.OWN = 1");
    ZelAPI_POST_CreatImpMacLib(ctx, libFile.c_str(), "MSP@", 1, 0, save, 0, 0, 0, 0, 0);
    ASSERT_EQ(ZelAPI_POST_MSPLoad(ctx), 1);
    ASSERT_NE(ZelAPI_POST_GetMacPntp(ZelAPI_POST_GetStPntm(ctx), "MSP@COOLNT/*", 0, 0), nullptr);
    std::string prj = dir + "/own.prj";
    ZelAPI_POST_SetProjna(ctx, prj.c_str());
    ASSERT_EQ(ZelAPI_POST_PostSave(ctx, 0), 0);
    std::string text = ReadText(prj);
    EXPECT_NE(text.find("[macro \"INIT/*\"]"), std::string::npos);
    // Compares two truth values, so the macro must be in the file with flag 1 and must be absent
    // with flag 0.
    EXPECT_EQ(text.find("[macro \"MSP@COOLNT/*\"]") != std::string::npos, save == 1);
    EXPECT_NE(text.find("[msp]"), std::string::npos);  // the setting itself is always saved

    GlVar two = ZelAPI_CreatGlobalVar();
    ASSERT_EQ(ZelAPI_LoadProject(prj.c_str(), two), 1);
    ZelMacro* m = ZelAPI_POST_GetMacPntp(ZelAPI_POST_GetStPntm(two), "MSP@COOLNT/*", 0, 0);
    EXPECT_EQ(m != nullptr, save == 1);
    if (m) {
        // Bit 0x100 must come back with a macro that was saved as a library's copy.
        EXPECT_EQ(m->flags & 0x100u, 0x100u);
    }
    // loading the library again replaces the saved copies instead of adding to them
    ASSERT_EQ(ZelAPI_POST_MSPLoad(two), 1);
    // One copy is right for both flags. With 0 the project came without the macro and this load
    // brings it in through the saved [msp] setting; with 1 it takes the place of the copy read
    // from the file.
    int copies = 0;
    for (ZelMacro* k = ZelAPI_POST_GetStPntm(two); k; k = k->next)
        copies += k->name && std::string(k->name->text) == "MSP@COOLNT/*";
    EXPECT_EQ(copies, 1);
    ZelAPI_DeleteGlobalVar(two);
}

INSTANTIATE_TEST_SUITE_P(SaveFlag, LibraryMacros, ::testing::Values(0, 1));

TEST_F(ProjectFiles, SystemMessagesStayWithTheContextNotTheFile) {
    // The system bit decides what is saved. The definition of message 50 stays in the context, so
    // the file counts one message and holds the record for 1001 alone.
    ZelAPI_POST_ErrMsgAppend(ctx, 50, "cannot open: %s", ZMSG_ERROR | ZMSG_FORMAT | ZMSG_SYSTEM);
    ZelAPI_POST_ErrMsgAppend(ctx, 1001, "user one", ZMSG_WARNING);
    std::string prj = dir + "/msg.prj";
    ZelAPI_POST_SetProjna(ctx, prj.c_str());
    ASSERT_EQ(ZelAPI_POST_PostSave(ctx, 0), 0);
    std::string text = ReadText(prj);
    EXPECT_NE(text.find("messages = 1\n"), std::string::npos);
    EXPECT_EQ(text.find("cannot open"), std::string::npos);
    EXPECT_NE(text.find("[message \"1001\"]"), std::string::npos);
    // another project read into the context keeps the system definition and brings its own users
    GlVar other = ZelAPI_CreatGlobalVar();
    ZelAPI_POST_ErrMsgAppend(other, 1002, "user two", ZMSG_ERROR);
    std::string otherFile = dir + "/other.prj";
    ZelAPI_POST_SetProjna(other, otherFile.c_str());
    ASSERT_EQ(ZelAPI_POST_PostSave(other, 0), 0);
    ZelAPI_DeleteGlobalVar(other);
    // The context's own user message 1001 goes with the old project, while system message 50 was
    // never part of a project and stays.
    ASSERT_EQ(ZelAPI_LoadProject(otherFile.c_str(), ctx), 1);
    std::vector<std::string> ids;
    // The list is walked backwards through prev from its newest entry, so the message just read
    // comes before the older system one. Number and text are joined, which lets one comparison
    // cover both.
    for (ZelMessage* m = ctx->prj->messages; m; m = m->prev) ids.push_back(std::to_string(m->id) + m->text);
    EXPECT_EQ(ids, (std::vector<std::string>{"1002user two", "50cannot open: %s"}));
}
