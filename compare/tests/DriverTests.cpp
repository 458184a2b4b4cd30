#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <pugixml.hpp>
#include <random>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include "compare/CompareDriver.h"
#include "compare/MacroCompare.h"
#include "compare/TextCompare.h"
#include "fw/Reporter.h"
#include "zelapi.h"

namespace tamrel {
namespace {

namespace fs = std::filesystem;

// The sanitizer build writes several times slower: a smaller report keeps the kills inside its timeout.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kScale = 4;
#else
constexpr int kScale = 1;
#endif

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void Write(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
}

std::string Replaced(std::string s, const std::string& what, const std::string& with) {
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size()))
        s.replace(at, what.size(), with);
    return s;
}

// A run with real engine contexts in a scratch folder; only the compares a test names take part.
class DriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int k = 1; k <= kCategorySteps; ++k)
            saved[k - 1] = SetCategoryCompare(static_cast<CategoryStep>(k), nullptr);
        char tmpl[] = "/tmp/zel-compare-driver-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        root = tmpl;
        dir = root / "x<y&z";
        fs::create_directories(dir);
        const fs::path data = fs::path(ZEL_COMPARE_TESTDATA) / "macros";
        fs::copy_file(data / "lib1.prj", dir / "lib1.prj");
        fs::copy_file(data / "lib2.prj", dir / "lib2.prj");
        lib1 = (dir / "lib1.prj").string();
        lib2 = (dir / "lib2.prj").string();
        RunState().options = CompareOptions{};
        RunState().colorIndex = 3;
        RunState().diffColor.reset();
        RunState().noDifferences = true;
    }
    void TearDown() override {
        for (int k = 1; k <= kCategorySteps; ++k)
            SetCategoryCompare(static_cast<CategoryStep>(k), saved[k - 1]);
        RunState().colorIndex = 0;
        fs::remove_all(root);
    }
    void UseMacroCompares() {
        SetCategoryCompare(CategoryStep::Macros, saved[0]);
        SetCategoryCompare(CategoryStep::TextResults, saved[2]);
    }
    // One press of "Compare": fresh contexts, the no-differences flag set.
    bool Run(const std::string& a, const std::string& b, const std::string& report, OutputFormat format,
             const std::string& folder = "") {
        CompareContexts contexts;
        RunState().noDifferences = true;
        return CompareProjects(a, b, true, true, report, false, format, folder);
    }
    std::string Golden(const std::string& report, const char* name) {
        std::string got = Replaced(Read(report), root.string(), "@DIR@");
        fs::path golden = fs::path(ZEL_COMPARE_TESTDATA) / "macros" / name;
        if (std::getenv("ZEL_UPDATE_GOLDEN")) Write(golden, got);
        EXPECT_EQ(got, Read(golden)) << name;
        return got;
    }

    CategoryCompare saved[kCategorySteps] = {};
    fs::path root, dir;
    std::string lib1, lib2;
    fw::RecordingReporter boxes;
};

TEST_F(DriverTest, TextReportMatchesGolden) {
    UseMacroCompares();
    std::string report = (root / "report.txt").string();
    ASSERT_TRUE(Run(lib1, lib2, report, OutputFormat::Text));
    EXPECT_TRUE(boxes.Boxes().empty());
    std::string text = Golden(report, "report.txt");
    EXPECT_EQ(text.find("<FONT"), std::string::npos);
    EXPECT_EQ(text.find("&nbsp;"), std::string::npos);
    EXPECT_NE(text.find("IF (CLDATAN.1 < 0) THEN"), std::string::npos);
}

TEST_F(DriverTest, HtmlReportMatchesGoldenAndParses) {
    UseMacroCompares();
    std::string report = (root / "report.html").string();
    ASSERT_TRUE(Run(lib1, lib2, report, OutputFormat::Html));
    std::string html = Golden(report, "report.html");
    EXPECT_EQ(html.find("x<y"), std::string::npos); // the paths in the header are escaped
    // &nbsp; is the only entity a plain XML parser does not know.
    std::string xml = "<report>" + Replaced(html, "&nbsp;", "&#160;") + "</report>";
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_string(xml.c_str());
    ASSERT_TRUE(parsed) << parsed.description() << " at " << parsed.offset;
    bool lessThanShown = false;
    for (pugi::xpath_node td : doc.select_nodes("//td")) {
        std::string text;
        for (pugi::xml_node n = td.node().first_child(); n; n = n.next_sibling())
            text += n.text().get();
        if (Replaced(text, "\xc2\xa0", " ") == "IF (CLDATAN.1 < 0) THEN") lessThanShown = true;
    }
    EXPECT_TRUE(lessThanShown);
    EXPECT_TRUE(doc.select_nodes("//FONT").empty());
    EXPECT_FALSE(doc.select_nodes("//span[@style='color:#FF0000']").empty());
}

TEST_F(DriverTest, SameProjectGivesOnlyTheHeaderAndTheClosingLine) {
    UseMacroCompares();
    fs::copy_file(lib1, dir / "copy.prj");
    std::string report = (root / "same.txt").string();
    // A report path written with Windows separators lands in the same place.
    ASSERT_TRUE(Run(lib1, (dir / "copy.prj").string(), root.string() + "\\same.txt", OutputFormat::Text));
    EXPECT_EQ(Read(report), "This is the log file for the comparison of the following two pp/ce files:\n" +
                                lib1 + ", hence force referred to as: \"lib1\".\n" +
                                (dir / "copy.prj").string() + ", hence force referred to as: \"lib2\". \n\n" +
                                kNoDifferences + "\n");
}

TEST_F(DriverTest, RefusalsLeaveNoReport) {
    fs::create_symlink(lib1, dir / "link.prj");
    const std::string report = (root / "r.txt").string();
    const std::string missing = (dir / "missing.prj").string();
    struct {
        std::string a, b, report, message;
    } cases[] = {
        {lib1, lib1, report, kMsgSameFile},
        {lib1, (dir / "." / "lib1.prj").string(), report, kMsgSameFile},
        {lib1, (dir / "link.prj").string(), report, kMsgSameFile},
        {"", "", report, kMsgSameFile},
        {missing, lib2, report, "Can not open " + missing},
        {lib1, missing, report, "Can not open " + missing},
        {lib1, lib2, (root / "no" / "r.txt").string(), "cant find " + (root / "no" / "r.txt").string()},
        // A folder that is there but cannot take the report is named as such.
        {lib1, lib2, root.string(), "Can not write " + root.string()},
    };
    const std::string projectText = Read(lib2);
    for (auto& c : cases) {
        if (c.report != root.string() || geteuid() == 0) continue;
        // Without root's rights a folder that refuses writing shows the same; root writes anywhere.
        fs::create_directory(root / "locked");
        fs::permissions(root / "locked", fs::perms::owner_read | fs::perms::owner_exec);
        c.report = (root / "locked" / "r.txt").string();
        c.message = "Can not write " + c.report;
    }
    for (const auto& c : cases) {
        boxes.Clear();
        EXPECT_FALSE(Run(c.a, c.b, c.report, OutputFormat::Text)) << c.message;
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(std::string(boxes.LastText().GetString()), c.message);
        EXPECT_TRUE(c.report == root.string() || !fs::exists(c.report)) << c.message;
    }
    boxes.Clear();
    EXPECT_FALSE(Run(lib1, lib2, lib2, OutputFormat::Text));
    EXPECT_EQ(std::string(boxes.LastText().GetString()),
              "The result file " + lib2 + " is one of the files to compare");
    EXPECT_EQ(Read(lib2), projectText);
}

TEST_F(DriverTest, DistinctFilesDifferingOnlyInCaseAreCompared) {
    fs::copy_file(lib1, dir / "LIB1.PRJ");
    EXPECT_TRUE(Run(lib1, (dir / "LIB1.PRJ").string(), (root / "r.txt").string(), OutputFormat::Text));
    EXPECT_TRUE(boxes.Boxes().empty());
}

std::vector<int> g_calls;
template <int N> void Fake(const CategoryArgs&) {
    g_calls.push_back(N);
}

TEST_F(DriverTest, CategoryStepsRunInOrderUnderTheirGates) {
    SetCategoryCompare(CategoryStep::Macros, &Fake<1>);
    SetCategoryCompare(CategoryStep::PostGeneral, &Fake<2>);
    SetCategoryCompare(CategoryStep::TextResults, &Fake<3>);
    SetCategoryCompare(CategoryStep::Registers, &Fake<4>);
    SetCategoryCompare(CategoryStep::FunctionsAndModes, &Fake<5>);
    SetCategoryCompare(CategoryStep::Grammar, &Fake<6>);
    SetCategoryCompare(CategoryStep::Machine, &Fake<7>);
    SetCategoryCompare(CategoryStep::Homes, &Fake<8>);
    SetCategoryCompare(CategoryStep::TapeFormat, &Fake<9>);
    SetCategoryCompare(CategoryStep::ControllerTables, &Fake<10>);
    SetCategoryCompare(CategoryStep::UserDialogs, &Fake<11>);
    SetCategoryCompare(CategoryStep::ToolData, &Fake<12>);
    SetCategoryCompare(CategoryStep::OriginData, &Fake<13>);
    SetCategoryCompare(CategoryStep::ListFormat, &Fake<14>);
    SetCategoryCompare(CategoryStep::Reports, &Fake<15>);
    struct {
        const char* name;
        std::function<void(CompareOptions&)> set;
        std::vector<int> steps;
    } cases[] = {
        {"all", [](CompareOptions&) {}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
        {"no project kind",
         [](CompareOptions& o) { o.postprocessor = o.controllerEmulator = false; },
         {2, 3, 7, 8, 15}},
        {"emulator only",
         [](CompareOptions& o) { o.postprocessor = false; },
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15}},
        {"post only",
         [](CompareOptions& o) { o.controllerEmulator = false; },
         {1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 14, 15}},
        {"functions by apt def",
         [](CompareOptions& o) { o.function = o.mode = false; },
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
        {"no function kind",
         [](CompareOptions& o) { o.function = o.mode = o.aptDef = o.registers = o.reports = false; },
         {1, 2, 3, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
    };
    for (const auto& c : cases) {
        CompareOptions o;
        c.set(o);
        o.ClearInapplicable();
        RunState().options = o;
        g_calls.clear();
        EXPECT_TRUE(Run(lib1, lib2, (root / "r.txt").string(), OutputFormat::Text)) << c.name;
        EXPECT_EQ(g_calls, c.steps) << c.name;
    }
}

TEST_F(DriverTest, MacroStepNeedsAMacroOption) {
    SetCategoryCompare(CategoryStep::Macros, &Fake<1>);
    RunState().options.syntax = false;
    g_calls.clear();
    CompareContexts contexts;
    EXPECT_TRUE(
        CompareProjects(lib1, lib2, false, false, (root / "r.txt").string(), false, OutputFormat::Text, ""));
    EXPECT_TRUE(g_calls.empty());
    EXPECT_TRUE(
        CompareProjects(lib1, lib2, false, false, (root / "r.txt").string(), true, OutputFormat::Text, ""));
    EXPECT_EQ(g_calls, std::vector<int>{1});
}

void Throws(const CategoryArgs&) {
    throw std::out_of_range("index 7 outside 0..3");
}

TEST_F(DriverTest, AFailingCompareStopsTheRunAndKeepsTheOldReport) {
    const fs::path report = root / "kept.txt";
    Write(report, "the previous report\n");
    SetCategoryCompare(CategoryStep::Registers, &Throws);
    EXPECT_FALSE(Run(lib1, lib2, report.string(), OutputFormat::Text));
    EXPECT_EQ(std::string(boxes.LastText().GetString()), "The comparison stopped: index 7 outside 0..3");
    EXPECT_EQ(Read(report), "the previous report\n");
    size_t files = 0;
    for (const auto& e : fs::directory_iterator(root))
        (void)e, ++files;
    EXPECT_EQ(files, 2u); // the folder of the projects and the report: no temporary file
}

TEST_F(DriverTest, MacroTextFilesOfBothPassesAreKept) {
    UseMacroCompares();
    fs::create_directories(root / "texts");
    ASSERT_TRUE(Run(lib1, lib2, (root / "r.txt").string(), OutputFormat::Text, (root / "texts").string()));
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(root / "texts"))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names,
              (std::vector<std::string>{"COOLNT_lib1.post.txt", "COOLNT_lib2.post.txt", "G01_lib1.ce.txt",
                                        "G01_lib2.ce.txt", "GOTO_lib1.post.txt", "GOTO_lib2.post.txt"}));
    EXPECT_EQ(Read(root / "texts" / "G01_lib2.ce.txt"), "G01/*\n* linear motion\nMOTION = 2\nRETURN\n");
}

// Register and macro names that look like the printer's highlight markup, in one project only.
TEST_F(DriverTest, ProjectTextThatLooksLikeMarkupIsShownAsTyped) {
    const std::vector<std::string> names = {
        "R<FONT COLOR=#ff0000>x<FONT/>", "S&nbsp;T",   "u<font color=#ff0000>v<font/>w",
        "<<FONT/>&&nbsp;<FONT COLOR=",   "a,b;c&nbsp", "plain"};
    std::string text1 = "#ZELPROJECT 1.0\n\n[project]\nkind = post\nname = \"m1\"\n\n";
    for (const std::string& n : names) {
        text1 += "[register \"" + n + "\"]\ninitial = 0\nmodal = 1\n\n";
        text1 += "[macro \"" + n + "/*\"]\nflags = 0x00000001\nlines <<\n|" + n + "/*\n|RETURN\n>>\n\n";
    }
    const std::string text2 = "#ZELPROJECT 1.0\n\n[project]\nkind = post\nname = \"m2\"\n\n"
                              "[register \"X\"]\ninitial = 0\nmodal = 1\n\n";
    Write(dir / "m1.prj", text1);
    Write(dir / "m2.prj", text2);
    UseMacroCompares();
    SetCategoryCompare(CategoryStep::Registers, saved[3]);
    const std::string m1 = (dir / "m1.prj").string(), m2 = (dir / "m2.prj").string();

    const std::string txt = (root / "m.txt").string();
    ASSERT_TRUE(Run(m1, m2, txt, OutputFormat::Text));
    std::vector<std::string> lines;
    std::istringstream in(Read(txt));
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    auto rowStarting = [&](const std::string& cell) {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.compare(0, cell.size(), cell) == 0 && l.size() > cell.size() && l[cell.size()] == ' ';
        });
    };
    for (const std::string& n : names) {
        EXPECT_TRUE(rowStarting(n)) << "register " << n;
        EXPECT_TRUE(rowStarting(n + "/*")) << "macro " << n;
    }

    const std::string html = (root / "m.html").string();
    ASSERT_TRUE(Run(m1, m2, html, OutputFormat::Html));
    std::string xml = "<report>" + Replaced(Read(html), "&nbsp;", "&#160;") + "</report>";
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_string(xml.c_str());
    ASSERT_TRUE(parsed) << parsed.description() << " at " << parsed.offset;
    std::set<std::string> cells;
    for (pugi::xpath_node td : doc.select_nodes("//td")) {
        std::string cell;
        for (pugi::xml_node n = td.node().first_child(); n; n = n.next_sibling())
            cell += n.type() == pugi::node_pcdata ? n.value() : n.text().get();
        cells.insert(cell);
    }
    for (const std::string& n : names) {
        EXPECT_EQ(cells.count(n), 1u) << "register " << n;
        EXPECT_EQ(cells.count(n + "/*"), 1u) << "macro " << n;
    }
    EXPECT_TRUE(doc.select_nodes("//FONT").empty());
    EXPECT_TRUE(doc.select_nodes("//span[@style='color:#ff0000']").empty());
}

} // namespace
// A report run killed at random points while it writes a large report over an old one leaves the old
// report or the new one, whole; what a run killed just before its last rename left is a whole report,
// and the next report run removes it.
TEST_F(DriverTest, KilledReportRunLeavesTheOldReportOrTheNewOne) {
    UseMacroCompares();
    // Two projects whose many macros all differ make a report of some megabytes.
    auto bigProject = [&](const std::string& from, const std::string& to, const char* value) {
        GlVar ctx = ZelAPI_CreatGlobalVar();
        ZelAPI_POST_Initial(ctx, 0, nullptr);
        ASSERT_EQ(ZelAPI_LoadProject(from.c_str(), ctx), 1);
        for (int m = 0; m < 1500 / kScale; ++m) {
            ZelMacro* macro = ZelAPI_POST_NewMac(ctx, ("EXTRA" + std::to_string(m) + "/*").c_str());
            ZelLine* at = macro ? macro->first : nullptr;
            for (int l = 0; at && l < 20; ++l)
                at = ZelAPI_POST_MacAlin(at, ("A" + std::to_string(l) + " = " + value).c_str());
        }
        ZelAPI_POST_SetProjna(ctx, to.c_str());
        ASSERT_EQ(ZelAPI_POST_PostSave(ctx, 0), 0);
        ZelAPI_DeleteGlobalVar(ctx);
    };
    const std::string big1 = (dir / "big1.prj").string(), big2 = (dir / "big2.prj").string();
    bigProject(lib1, big1, "1");
    bigProject(lib2, big2, "2");
    fs::create_directories(root / "out");
    const std::string report = (root / "out" / "report.txt").string();
    auto runInChild = [&](const std::string& a, const std::string& b) {
        const pid_t pid = fork();
        if (pid == 0) _exit(Run(a, b, report, OutputFormat::Text) ? 0 : 1);
        return pid;
    };
    auto wait = [](pid_t pid) {
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    };
    ASSERT_TRUE(wait(runInChild(big1, big2)));
    const std::string fresh = Read(report);
    ASSERT_TRUE(wait(runInChild(lib1, lib2)));
    const std::string old = Read(report);
    ASSERT_NE(old, fresh);
    ASSERT_GT(fresh.size(), (1u << 19) / kScale);
    // The shortest of three runs: one slowed by a busy machine would put most kills after the end.
    long long whole = std::numeric_limits<long long>::max();
    for (int run = 0; run < 3; ++run) {
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(wait(runInChild(big1, big2)));
        whole = std::min<long long>(whole, std::chrono::duration_cast<std::chrono::microseconds>(
                                               std::chrono::steady_clock::now() - start)
                                               .count());
    }
    std::mt19937 random(28);
    int oldSeen = 0;
    for (int kill = 0; kill < 20; ++kill) {
        if (Read(report) != old) std::ofstream(report, std::ios::binary) << old;
        const pid_t child = runInChild(big1, big2);
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<long long>(0, whole)(random)));
        ::kill(child, SIGKILL);
        wait(child);
        const std::string now = Read(report);
        EXPECT_TRUE(now == old || now == fresh) << "kill " << kill << " left " << now.size() << " bytes";
        if (now == old) ++oldSeen;
        for (const auto& entry : fs::directory_iterator(root / "out")) {
            if (entry.path().filename() == "report.txt") continue;
            EXPECT_EQ(Read(entry.path()), fresh) << "kill " << kill << " left " << entry.path().filename();
        }
    }
    EXPECT_GT(oldSeen, 0);
    ASSERT_TRUE(wait(runInChild(lib1, lib2)));
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(root / "out"))
        names.insert(entry.path().filename().string());
    EXPECT_EQ(names, std::set<std::string>{"report.txt"});
}

// A report run removes what runs killed while putting their report in place left, of processes that
// are gone: the temporary report and the stream's finished link to it; those of a live process stay.
TEST_F(DriverTest, AReportRunRemovesTheTemporariesOfRunsThatAreGone) {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    const std::string gone = std::to_string(child), live = std::to_string(getpid());
    const fs::path out = root / "left";
    fs::create_directories(out);
    const std::vector<std::string> left = {
        "report.txt.tmp-" + gone + "-1", ".report.txt.tmp-" + gone + "-2." + gone + "-3",
        ".report.txt.tmp-" + live + "-4." + live + "-5", "other.txt.tmp-" + gone + "-1"};
    for (const std::string& name : left)
        std::ofstream(out / name) << "left";
    ASSERT_TRUE(Run(lib1, lib2, (out / "report.txt").string(), OutputFormat::Text));
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(out))
        names.insert(entry.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"report.txt", left[2], left[3]}));
}

} // namespace tamrel
