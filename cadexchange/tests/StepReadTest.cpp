/*
 * Runs real STEP files through ZelDtkReadStep and checks the reported nodes, the STL files behind
 * them, the private folders and the answers to damaged input. StepRead::Read starts a read with
 * RecordNode as callback, which appends each record to the list behind g_seen; the tests then
 * compare that list and measure the STL files with ReadStl. A record's parent is a position in
 * this list, so the list has to be cleared before each new read. The folders are gathered
 * separately and removed in TearDown, which means that the STL files last until the end of the
 * test.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "Recorders.h"
#include "StepFixtures.h"
#include "corvane/ZelDtk.h"

using corvane::test::Fixture;
using corvane::test::FixturePath;

namespace {

using Seen = corvane::test::SeenNode;
std::vector<Seen>& g_seen = corvane::test::SeenNodes();
std::vector<std::string>& g_messages = corvane::test::MessageRecorder::Messages();

// What a test needs to know of a binary STL file. The bounds start inside out, so the first corner
// replaces both ends; with no triangles they stay that way.
struct Stl {
    uint32_t count = 0;
    size_t size = 0;
    bool spaces = false;
    double min[3] = {1e300, 1e300, 1e300}, max[3] = {-1e300, -1e300, -1e300};
};

// Binary STL has an 80-byte header, a 4-byte count and 50 bytes per triangle: a 12-byte normal,
// three corners of 12 bytes and 2 more bytes. The y of the last corner of triangle 1 is thus at 84
// + 50 + 12 + 24 + 4 = 174.
Stl ReadStl(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
    Stl stl;
    stl.size = bytes.size();
    // A file that is missing or too short for header and count gives a count of 0, which the node
    // test rejects.
    if (bytes.size() < 84) return stl;
    stl.spaces = std::all_of(bytes.begin(), bytes.begin() + 80, [](unsigned char c) { return c == 0x20; });
    std::memcpy(&stl.count, &bytes[80], 4);
    // The count comes from the file, so the size is checked as well: a count that is too large
    // ends at the last whole triangle.
    for (size_t t = 0; t < stl.count && 84 + 50 * (t + 1) <= bytes.size(); ++t)
        for (int corner = 0; corner < 3; ++corner)
            for (int axis = 0; axis < 3; ++axis) {
                float v;
                std::memcpy(&v, &bytes[84 + 50 * t + 12 + 12 * corner + 4 * axis], 4);
                stl.min[axis] = std::min(stl.min[axis], double(v));
                stl.max[axis] = std::max(stl.max[axis], double(v));
            }
    return stl;
}

class StepRead : public ::testing::Test {
protected:
    void SetUp() override { g_seen.clear(); }
    void TearDown() override {
        for (const std::string& folder : m_folders)
            ZelDtkRemoveStepFolder(folder.c_str());
    }
    // Starts with a folder and a world pointer of its own: the folder must be replaced in the
    // records, the pointer must come back unchanged. It points to a local variable, so the stored
    // records must not be followed through it after the return.
    int Read(const std::string& path) {
        StepCallbackData_s first;
        first.folder = "./stl/";
        int world = 0;
        first.world = &world;
        const int status = ZelDtkReadStep(path.c_str(), corvane::test::RecordNode, first);
        for (const Seen& s : g_seen) {
            EXPECT_EQ(s.record.world, &world);
            // Kept apart from g_seen, so folders of earlier reads are still known after a test
            // clears the list.
            m_folders.insert(s.record.folder);
        }
        return status;
    }
    corvane::test::MessageRecorder m_recorder;
    std::set<std::string> m_folders;
};

struct ReadCase {
    Fixture fixture;
    // name, assembly node, name of the parent context
    std::vector<std::tuple<std::string, int, std::string>> nodes;
};

TEST_F(StepRead, ReportsEveryNodeBeforeItsChildrenWithItsContext) {
    // Nodes stand in callback order, parents first. The assembly "Single" has one component and is
    // left out, so its box is at the top; "Hidden" does not appear; the bodies of "Multi" are
    // numbered by suffix.
    const std::vector<ReadCase> cases = {
        {Fixture::BoxPart, {{"Box", 0, ""}}},
        {Fixture::TubePart, {{"Tube", 0, ""}}},
        {Fixture::SingleChild, {{"Box", 0, ""}}},
        {Fixture::TwoInstances, {{"Pair", 1, ""}, {"Box", 0, "Pair"}, {"Box", 0, "Pair"}}},
        {Fixture::Nested,
         {{"Top", 1, ""}, {"Sub", 1, "Top"}, {"Box", 0, "Sub"}, {"Tube", 0, "Sub"}, {"Tube", 0, "Top"}}},
        {Fixture::ColoredHidden, {{"Paint", 1, ""}, {"Red", 0, "Paint"}}},
        {Fixture::Solids, {{"Multi_0", 0, ""}, {"Multi_1", 0, ""}, {"Multi_2", 0, ""}}},
    };
    for (const ReadCase& c : cases) {
        g_seen.clear();
        SCOPED_TRACE(FixturePath(c.fixture));
        ASSERT_EQ(Read(FixturePath(c.fixture)), ZELDTK_STEP_OK);
        // Fatal on a mismatch, because the loop below indexes both lists together.
        ASSERT_EQ(g_seen.size(), c.nodes.size());
        for (size_t i = 0; i < c.nodes.size(); ++i) {
            const StepCallbackData_s& r = g_seen[i].record;
            EXPECT_EQ(r.name, std::get<0>(c.nodes[i]));
            EXPECT_EQ(r.assemblyNode, std::get<1>(c.nodes[i])) << r.name;
            EXPECT_EQ(g_seen[i].context, std::get<2>(c.nodes[i])) << r.name;
            EXPECT_EQ(r.units, 1);
            EXPECT_NE(r.folder, "./stl/");
            if (r.assemblyNode) {
                EXPECT_EQ(std::vector<int>(r.color, r.color + 4), std::vector<int>(4, 255));
            } else {
                const Stl stl = ReadStl(r.stlPath);
                EXPECT_GT(stl.count, 0u) << r.stlPath;
                // The size must match the count exactly: 12 triangles make 684 bytes, with nothing
                // missing or left over.
                EXPECT_EQ(stl.size, 84 + 50 * size_t(stl.count));
                EXPECT_TRUE(stl.spaces);
            }
        }
    }
}

TEST_F(StepRead, PlacesBodiesColoursAndUnits) {
    struct Case {
        Fixture fixture;
        size_t index;
        double min[3], max[3];
        int color[4];
    };
    // The index counts all reported nodes, so the red box is 1, after "Paint". For the tube in
    // "Sub", radius 10 around x = 20 gives 10 to 30, and its height of 20 from z = 50 ends at 70.
    // The inch file must give the same millimetres as the plain box.
    const std::vector<Case> cases = {
        {Fixture::BoxPart, 0, {0, 0, 0}, {10, 20, 30}, {255, 255, 255, 255}},
        {Fixture::TwoInstances, 1, {100, 0, 0}, {110, 20, 30}, {255, 255, 255, 255}},
        {Fixture::TwoInstances, 2, {0, 200, 0}, {10, 220, 30}, {255, 255, 255, 255}},
        {Fixture::SingleChild, 0, {5, 0, 0}, {15, 20, 30}, {255, 255, 255, 255}},
        {Fixture::Nested, 2, {0, 0, 50}, {10, 20, 80}, {255, 255, 255, 255}},
        {Fixture::Nested, 3, {10, -10, 50}, {30, 10, 70}, {255, 255, 255, 255}},
        {Fixture::ColoredHidden, 1, {0, 0, 0}, {10, 10, 10}, {255, 0, 0, 255}},
        {Fixture::InchBox, 0, {0, 0, 0}, {10, 20, 30}, {255, 255, 255, 255}},
    };
    for (const Case& c : cases) {
        g_seen.clear();
        SCOPED_TRACE(FixturePath(c.fixture) + " #" + std::to_string(c.index));
        ASSERT_EQ(Read(FixturePath(c.fixture)), ZELDTK_STEP_OK);
        ASSERT_LT(c.index, g_seen.size());
        const StepCallbackData_s& r = g_seen[c.index].record;
        EXPECT_EQ(r.units, 1);
        const Stl stl = ReadStl(r.stlPath);
        for (int axis = 0; axis < 3; ++axis) {
            // The tolerance leaves room for flat facets, which can fall short of the true radius
            // of a round wall.
            EXPECT_NEAR(stl.min[axis], c.min[axis], 0.06) << axis;
            EXPECT_NEAR(stl.max[axis], c.max[axis], 0.06) << axis;
        }
        EXPECT_EQ(std::vector<int>(r.color, r.color + 4), std::vector<int>(c.color, c.color + 4));
    }
}

TEST_F(StepRead, KeepsItsFilesInAFreshPrivateFolder) {
    // The working directory is listed before and after, to show that the "./stl/" passed in by
    // Read is not created there.
    const auto cwd = std::filesystem::current_path();
    std::set<std::string> before;
    for (const auto& entry : std::filesystem::directory_iterator(cwd))
        before.insert(entry.path().string());

    std::set<std::string> folders, paths;
    for (int i = 0; i < 2; ++i) {
        g_seen.clear();
        ASSERT_EQ(Read(FixturePath(Fixture::TwoInstances)), ZELDTK_STEP_OK);
        for (const Seen& s : g_seen) {
            if (!s.record.assemblyNode) {
                // A repeated path makes the insert fail, so two instances of one box need separate
                // files, within a read and across both reads.
                EXPECT_TRUE(paths.insert(s.record.stlPath).second) << s.record.stlPath;
            }
            folders.insert(s.record.folder);
        }
    }
    ASSERT_EQ(folders.size(), 2u);
    for (const std::string& folder : folders) {
        const auto status = std::filesystem::status(folder);
        // The mask drops the special mode bits; what is left must be read, write and search for
        // the owner alone.
        EXPECT_EQ(status.permissions() & std::filesystem::perms::all, std::filesystem::perms::owner_all);
        // The name is appended directly, so the reported folder must end with a separator.
        EXPECT_TRUE(std::filesystem::exists(folder + "DtkLogFile.txt"));
        EXPECT_TRUE(ZelDtkRemoveStepFolder(folder.c_str()));
        EXPECT_FALSE(std::filesystem::exists(folder));
    }
    std::set<std::string> after;
    for (const auto& entry : std::filesystem::directory_iterator(cwd))
        after.insert(entry.path().string());
    EXPECT_EQ(before, after);
    // Only folders that a read made are removed.
    EXPECT_FALSE(ZelDtkRemoveStepFolder(corvane::test::ScratchFolder().c_str()));
    EXPECT_TRUE(std::filesystem::exists(corvane::test::ScratchFolder()));
}

TEST_F(StepRead, DamagedFilesAnswerAStatusAndReportNothing) {
    const std::string good = FixturePath(Fixture::BoxPart);
    std::ifstream in(good, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    const std::string folder = corvane::test::ScratchFolder();
    // The bytes include a zero, so the length is passed explicitly below; sizeof also counts the
    // terminator, hence the - 1.
    static const char kRandom[] = "\x8f\x01\xfe garbage \x00\x13 more";
    const std::vector<std::pair<std::string, std::string>> files = {
        {"cut.step", text.substr(0, text.size() / 2)},
        {"random.step", std::string(kRandom, sizeof kRandom - 1)},
        {"empty.step", ""},
    };
    for (const auto& [name, bytes] : files) {
        g_seen.clear();
        g_messages.clear();
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before Read opens it.
        std::ofstream(folder + "/" + name, std::ios::binary) << bytes;
        EXPECT_EQ(Read(folder + "/" + name), ZELDTK_STEP_FILE) << name;
        EXPECT_TRUE(g_seen.empty()) << name;
        ASSERT_EQ(g_messages.size(), 1u) << name;
        // Searching backwards from position 0 can match at the start alone, so this is a prefix
        // test; the rest of the message is left open.
        EXPECT_EQ(g_messages[0].rfind("line:Error Loading Assembly Tree : ", 0), 0u) << g_messages[0];
    }
    g_seen.clear();
    EXPECT_EQ(Read(folder + "/missing.step"), ZELDTK_STEP_FILE);
    EXPECT_TRUE(g_seen.empty());
}

} // namespace
