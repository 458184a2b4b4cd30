// The record compares inside a whole run of the driver, printed by the engine's table printer.
#include <fstream>
#include <sstream>

#include "compare/CompareDriver.h"
#include "records_fixture.h"

namespace tamrel::testing {
namespace {

// Returns an empty string when the file cannot be opened. A report that was never written
// therefore fails in the text searches of the tests.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(DriverRun, FixtureReportHoldsTheRecordTables) {
    // The run state is global. It is copied here, set to known options for the run, and put back
    // at the end so that later tests see what they had before.
    const CompareRunState saved = RunState();
    RunState().options = CompareOptions{};
    RunState().noDifferences = true;
    char folder[] = "/tmp/tamrel-records-run-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string report = std::string(folder) + "/report.txt";
    {
        // The contexts have to exist and be valid before CompareProjects is called. The block ends
        // their life before the report is read.
        CompareContexts contexts;
        ASSERT_TRUE(contexts.Valid());
        ASSERT_TRUE(CompareProjects(RecordRun::Data("lib1.prj"), RecordRun::Data("lib2.prj"), false, false,
                                    report, false, OutputFormat::Text, ""));
    }
    const std::string text = ReadAll(report);
    for (const char* title :
         {"Register Table Existence Differences", "Tape Format Differences",
          "Controller Tables Existence Differences", "Free Variable Definition Differences",
          "Origin Data Existence Differences", "Post History Existence Differences",
          "Machine Components Existence Differences", "Home Existence and Syntax Differences"})
        EXPECT_NE(text.find(title), std::string::npos) << title;
    // The sentence for equal projects must not appear in a report that holds difference tables.
    EXPECT_EQ(text.find(kNoDifferences), std::string::npos);
    std::remove(report.c_str());
    // rmdir removes only an empty folder, so the report file has to be deleted first.
    rmdir(folder);
    RunState() = saved;
}

// The two sample projects of the suite go through every compare without a fault.
TEST(DriverRun, SampleProjects) {
    const CompareRunState saved = RunState();
    RunState().options = CompareOptions{};
    char folder[] = "/tmp/tamrel-records-run-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string report = std::string(folder) + "/report.html";
    // The samples folder is found relative to the test data, two levels up.
    const std::string samples = std::string(ZEL_COMPARE_TESTDATA) + "/../../samples/";
    {
        CompareContexts contexts;
        ASSERT_TRUE(contexts.Valid());
        EXPECT_TRUE(CompareProjects(samples + "mill3x.prj", samples + "mill3x_rev.prj", false, false, report,
                                    false, OutputFormat::Html, ""));
    }
    // A loose check on purpose of the whole run: the report was written and names the second
    // project's side. The tables themselves are not examined here.
    EXPECT_NE(ReadAll(report).find("lib2"), std::string::npos);
    std::remove(report.c_str());
    rmdir(folder);
    RunState() = saved;
}

} // namespace
} // namespace tamrel::testing
