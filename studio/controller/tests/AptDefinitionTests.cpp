// The CL-data input definition model on the sample project: rows from the engine, the file they
// write and the engine's reading of that file.
#include "controller/AptDefinition.h"

#include "SettingsFixture.h"

#include <cstring>
#include <fstream>

namespace qc = quintar::controller;

namespace {

class AptDefinition : public SettingsFixture {
protected:
    // Points the engine at a definition folder inside the test folder. The earlier pointer is
    // kept, not freed, because the destructor puts it back.
    AptDefinition() {
        ZelMfg* mfg = ZelAPI_Get_Mfg();
        savedDir = mfg->DefDirectory;
        defDir = folder.Path("def");
        std::filesystem::create_directories(defDir);
        // strdup matches the std::free in the destructor; a string from new or a pointer into
        // defDir would not.
        mfg->DefDirectory = strdup(defDir.c_str());
        // The type selects the file: 4 goes with the cldata04.def of DefFile and with the 4 passed
        // to ZelAPI_POST_AptDeFile below.
        Ctx()->settings->CldataType = 4;
    }
    ~AptDefinition() override {
        ZelMfg* mfg = ZelAPI_Get_Mfg();
        std::free(mfg->DefDirectory);
        mfg->DefDirectory = savedDir;
    }
    std::string DefFile() const { return defDir + "/cldata04.def"; }
    // Binary mode keeps the line ends as written, so files can be compared byte by byte. The
    // temporary stream closes at the end of the statement, and the text is on disk before Load
    // runs.
    void WriteDef(const std::string& text) { std::ofstream(DefFile(), std::ios::binary) << text; }

    char* savedDir = nullptr;
    std::string defDir;
};

std::string Join(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

// The expected counts match the non-empty pieces left when the text is cut at the marker, not the
// number of markers. "X/#,@,#" cut at '@' leaves "X/#," and ",#", which gives 2, and END without a
// marker is one piece.
TEST(AptDefinitionText, ArgumentCountsAndDefaults) {
    struct Case { const char* text; char marker; int count; };
    for (const Case& c : {Case{"GOTO/#,#,#", '#', 3}, Case{"X/#,@,#", '@', 2}, Case{"X/#,@,#", '#', 2},
                          Case{"END", '#', 1}, Case{"CYCLE/DRILL,@", '@', 1}})
        EXPECT_EQ(qc::CountFormArguments(c.text, c.marker), c.count) << c.text << " " << c.marker;
    EXPECT_EQ(qc::DefaultArgument('#', 3), "CLDATAN.3");
    EXPECT_EQ(qc::DefaultArgument('@', 1), "CLDATAM.1");
}

// No definition file is written beforehand: Load must still succeed with empty lists, and Apply
// must create the file with its header line.
TEST_F(AptDefinition, EmptyDefinitionWritesTheHeaderOnly) {
    qc::AptDefinitionModel m;
    ASSERT_TRUE(m.Load());
    EXPECT_TRUE(m.major.empty() && m.commands.empty());
    std::string error;
    ASSERT_TRUE(m.Apply(&error)) << error;
    EXPECT_EQ(StudioTestFolder::Read(DefFile()), "* Input cldata conversion parameter file\n");
}

TEST_F(AptDefinition, FileFollowsTheListsUpperCasedAndNumberedPerConversion) {
    // Record 5 fills the '#' places and 5.1 the '@' places, each numbered by itself and given here
    // out of order. In CYCLE/#,@,# the first '#' therefore takes CLDATAN.2, the '@' takes DRILL
    // and the second '#' takes CLDATAN.1. The second conversion has no arguments and must not
    // inherit any.
    WriteDef("* head\n8,pprint,STRING\n1,rapid,rapid2\n2,clw,ccw\n8,insert,WOARD\n"
             "3,CYCLE/DEEP,#,#\n4,CYCLE/#,@,#\n5.1,1,DRILL\n5,1,CLDATAN.2\n5,2,CLDATAN.1\n6,END\n"
             "3,STOP\n4,HALT\n6,END\n");
    qc::AptDefinitionModel m;
    ASSERT_TRUE(m.Load());
    ASSERT_EQ(m.strings.size(), 2u);
    EXPECT_TRUE(m.strings[0].asString);
    EXPECT_FALSE(m.strings[1].asString);  // the check follows the record
    ASSERT_EQ(m.commands.size(), 2u);
    m.major.push_back({"fedrat", "feed"});
    std::string error;
    ASSERT_TRUE(m.Apply(&error)) << error;
    // The groups come out as 2, 1, 8 and then the conversions, whatever their order in the input.
    // Arguments stand between \x01 bytes, and the literals are split after such a byte because a
    // hex escape would swallow a following C or D as another digit.
    EXPECT_EQ(StudioTestFolder::Read(DefFile()),
              "* Input cldata conversion parameter file\n"
              "2,CLW,CCW\n1,RAPID,RAPID2\n1,FEDRAT,FEED\n8,PPRINT,STRING\n8,INSERT,WOARD\n"
              "3,CYCLE/DEEP,#,#\n4,CYCLE/\x01" "CLDATAN.2\x01,@\x01" "DRILL\x01,\x01" "CLDATAN.1\x01\n"
              "5,1,CLDATAN.2\n5.1,1,DRILL\n5,2,CLDATAN.1\n6,END\n"
              "3,STOP\n4,HALT\n6,END\n");
    EXPECT_TRUE(doc.IsModified());

    // The written file reads back into a fresh context as the same definition.
    GlVar fresh = ZelAPI_CreatGlobalVar();
    ZelAPI_POST_Initial(fresh, 0, nullptr);
    ZelAPI_POST_AptDeFile(fresh, 4);
    EXPECT_EQ(Join(qc::DefinitionLines(fresh)), StudioTestFolder::Read(DefFile()));
    ZelAPI_DeleteGlobalVar(fresh);
}

TEST_F(AptDefinition, NewCommandRowGetsDefaultsAndVariableEditsApplyOnOk) {
    qc::AptDefinitionModel m;
    ASSERT_TRUE(m.Load());
    // The argument lists are left empty on purpose: Arguments must supply one numbered default for
    // each '#'.
    m.commands.push_back({"GOTO/#,#,#", "GOTO/#,#,#", {}, {}});
    m.commands.push_back({"MOVE/#,@", "GO/@,#", {}, {}});
    EXPECT_EQ(m.Arguments(0, '#'), (std::vector<std::string>{"CLDATAN.1", "CLDATAN.2", "CLDATAN.3"}));
    EXPECT_TRUE(m.Arguments(0, '@').empty());
    ASSERT_TRUE(m.SetArguments(1, '@', {"CLDATAM.1"}));
    ASSERT_TRUE(m.SetArguments(1, '#', {"CLDATAN.1*2"}));
    EXPECT_EQ(ZelAPI_POST_GetaPtForm(Ctx()), nullptr);  // nothing reaches the engine before OK
    std::string error;
    ASSERT_TRUE(m.Apply(&error)) << error;
    const std::string text = StudioTestFolder::Read(DefFile());
    EXPECT_NE(text.find("3,GOTO/#,#,#\n4,"), std::string::npos) << text;
    EXPECT_NE(text.find("5,1,CLDATAN.1\n5,2,CLDATAN.2\n5,3,CLDATAN.3\n6,END"), std::string::npos) << text;
    // In GO/@,# the '@' comes first, so its 5.1 record precedes the 5 record, and both start at 1
    // because each marker has its own numbering.
    EXPECT_NE(text.find("5.1,1,CLDATAM.1\n5,1,CLDATAN.1*2\n6,END"), std::string::npos) << text;
    // The last row is written first.
    EXPECT_LT(text.find("3,MOVE"), text.find("3,GOTO"));

    // A removed row leaves the list, an emptied word row writes nothing.
    qc::AptDefinitionModel again;
    ASSERT_TRUE(again.Load());
    ASSERT_EQ(again.commands.size(), 2u);
    // Although the file has MOVE first, the loaded list is back in row order, so the first element
    // is GOTO.
    again.commands.erase(again.commands.begin());
    again.major.push_back({"", ""});
    ASSERT_TRUE(again.Apply(&error)) << error;
    const std::string after = StudioTestFolder::Read(DefFile());
    EXPECT_EQ(after.find("GOTO"), std::string::npos) << after;
    EXPECT_EQ(after.find("1,,"), std::string::npos) << after;
}

TEST_F(AptDefinition, BadRowsAndUnwritableFileAreReportedAndChangeNothing) {
    WriteDef("* head\n1,RAPID,RAPID2\n");
    const std::string before = StudioTestFolder::Read(DefFile());
    // The edits are plain function pointers, so the lambdas below may not capture anything.
    struct Case { const char* what; void (*edit)(qc::AptDefinitionModel&); };
    const Case cases[] = {
        {"comma", [](qc::AptDefinitionModel& m) { m.major.push_back({"A,B", "C"}); }},
        {"no name", [](qc::AptDefinitionModel& m) { m.minor.push_back({"", "CCW"}); }},
        {"long", [](qc::AptDefinitionModel& m) { m.strings.push_back({"ABCDEFGHIJKLMNOPQRSTUVWXYZ", true}); }},
        {"half row", [](qc::AptDefinitionModel& m) { m.commands.push_back({"STOP", "", {}, {}}); }},
        {"duplicate", [](qc::AptDefinitionModel& m) {
             m.commands.push_back({"STOP", "HALT", {}, {}});
             m.commands.push_back({"STOP", "END", {}, {}});
         }},
    };
    for (const Case& c : cases) {
        // Each case gets a new model, so a bad row from one case cannot cause the refusal in the
        // next.
        qc::AptDefinitionModel m;
        ASSERT_TRUE(m.Load());
        c.edit(m);
        std::string error;
        EXPECT_FALSE(m.Apply(&error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_EQ(StudioTestFolder::Read(DefFile()), before) << c.what;
        // Apply must refuse before it touches the engine, so the conversion list stays null as
        // well as the file unchanged.
        EXPECT_EQ(ZelAPI_POST_GetaPtForm(Ctx()), nullptr) << c.what;
    }

    // A folder that cannot take the file: reported, the old file stays.
    qc::AptDefinitionModel m;
    ASSERT_TRUE(m.Load());
    m.major.push_back({"FEDRAT", "FEED"});
    // A folder that is not empty occupies the .new name next to the definition file, which makes
    // the write fail without changing any permissions.
    std::filesystem::create_directories(DefFile() + ".new/blocked");
    std::string error;
    EXPECT_FALSE(m.Apply(&error));
    EXPECT_NE(error.find("cannot be written"), std::string::npos) << error;
    EXPECT_EQ(StudioTestFolder::Read(DefFile()), before);
}

} // namespace

namespace {
TEST_F(AptDefinition, RunReadsTheWrittenDefinition) {
    // Posted before the definition changes, as the baseline: the same block N60 gives M08 here and
    // M09 once COOLNT/ON is converted to COOLNT/OFF.
    const std::string plain = Post();
    qc::AptDefinitionModel m;
    ASSERT_TRUE(m.Load());
    m.commands.push_back({"COOLNT/ON", "COOLNT/OFF", {}, {}});
    std::string error;
    ASSERT_TRUE(m.Apply(&error)) << error;
    // Apply also filled the engine's lists, so without this reload the run could pass without
    // reading the file. The type is set again because the project has been loaded anew.
    Load(SAMPLES_DIR "/mill3x.prj");  // empty lists: the run reads the file
    Ctx()->settings->CldataType = 4;
    const std::string converted = Post();
    EXPECT_NE(plain.find("N60 M08\n"), std::string::npos) << plain;
    EXPECT_NE(converted.find("N60 M09\n"), std::string::npos) << converted;
    EXPECT_EQ(converted.find("M08"), std::string::npos) << converted;
}
} // namespace
