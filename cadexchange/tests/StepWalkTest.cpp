// The walk of a STEP read over a fake kit: what is reported, in which order, with which context.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "FakeKit.h"
#include "Recorders.h"
#include "StepReadPass.h"
#include "corvane/ZelDtk.h"

using namespace corvane;
using namespace corvane::test;

namespace {

using Seen = SeenNode;
std::vector<Seen>& g_seen = SeenNodes();
std::vector<std::string>& g_messages = MessageRecorder::Messages();
const auto Record = RecordNode;

// The first corner follows the 84 bytes of header and count and the 12-byte normal, so it starts
// at byte 96. One whole triangle needs 84 + 50 = 134 bytes; a shorter or missing file gives an
// empty vector, which equals no expected corner.
std::vector<float> FirstCorner(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    if (bytes.size() < 134) return {};
    std::vector<float> corner(3);
    std::memcpy(corner.data(), &bytes[96], 12);
    return corner;
}

// A new fixture object is made for each test, so each one begins with a fresh fake kit and an
// empty message list. The node list is static and has to be cleared in SetUp.
class StepWalk : public ::testing::Test {
protected:
    void SetUp() override { g_seen.clear(); }
    void TearDown() override {
        for (const Seen& s : g_seen)
            ZelDtkRemoveStepFolder(s.record.folder.c_str());
    }
    int Read(const char* path = "assembly.step") {
        StepCallbackData_s first;
        first.parent = reinterpret_cast<void*>(0x1234); // reset before the root is walked
        return ZelDtkReadStep(path, Record, first);
    }
    // Joins name and context into one string, "X in Asm" or plain "X" at the top, so one
    // comparison covers order, names and parents.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const Seen& s : g_seen)
            names.push_back(s.record.name + (s.context.empty() ? "" : " in " + s.context));
        return names;
    }
    MessageRecorder m_recorder;
    ScopedFakeKit kit;
};

TEST_F(StepWalk, NodesGetIndexSuffixesAndBlankingFollowsTheNodeKind) {
    FakeComponent& part = kit.Part("P");
    FakeNode& group = kit.Node(KitGroupNode);
    part.root = &group;
    FakeNode& a = kit.Node();
    // Negative channels count as not set and are reported as 255, each on its own: {10, -1, 30,
    // -1} becomes {10, 255, 30, 255}.
    a.color = {10, -1, 30, -1};
    FakeNode& b = kit.Node(KitGroupNode);
    FakeNode& b0 = kit.Node();
    FakeNode& b1 = kit.Node();
    b.children = {&b0, &b1};
    FakeNode& hiddenBody = kit.Node(); // not reported, its child is
    hiddenBody.blanked = 1;
    FakeNode& shown = kit.Node();
    hiddenBody.children = {&shown};
    FakeNode& hiddenGroup = kit.Node(KitGroupNode); // hides its subtree
    hiddenGroup.blanked = 1;
    FakeNode& lost = kit.Node();
    hiddenGroup.children = {&lost};
    FakeNode& otherStatus = kit.Node(KitGroupNode); // status 2: not reported, children are
    otherStatus.blanked = 2;
    FakeNode& found = kit.Node();
    otherStatus.children = {&found};
    // Suffixes come from the position in this list, hidden nodes included, so 3 is used up by
    // hiddenGroup and missing from the names. The two children of b add a second index, while the
    // single children of nodes 2 and 4 take "P_2" and "P_4" with no further suffix.
    group.children = {&a, &b, &hiddenBody, &hiddenGroup, &otherStatus};
    kit.root = &part;

    ASSERT_EQ(Read(), ZELDTK_STEP_OK);
    EXPECT_EQ(Names(), (std::vector<std::string>{"P_0", "P_1_0", "P_1_1", "P_2", "P_4"}));
    EXPECT_EQ(std::vector<int>(g_seen[0].record.color, g_seen[0].record.color + 4),
              (std::vector<int>{10, 255, 30, 255}));
    // Checked directly, because the names would not show it: 0x1234 is 4660, past the end of the
    // list, and RecordNode would give an empty context for that too.
    EXPECT_EQ(g_seen[0].record.parent, nullptr);
    // The part is read once and ended once for all its bodies, and the kit is stopped by the time
    // the read returns.
    EXPECT_EQ(part.reads, 1);
    EXPECT_EQ(part.ends, 1);
    EXPECT_FALSE(kit.running);
}

TEST_F(StepWalk, TheReturnedRecordIsTheContextOfTheChildren) {
    FakeComponent& x = kit.Part("X");
    FakeComponent& y = kit.Part("Y");
    // "Asm" has two components: reported as an assembly node, the context of both.
    FakeComponent& assembly = kit.Component(KitPrototype, "Asm");
    assembly.root = &kit.Node(KitGroupNode);
    assembly.children = {&kit.Instance(x, Placement::Translation(10, 0, 0)), &kit.Instance(y, {})};
    // "Wrap" has one component: not reported, its child gets the record that came in.
    FakeComponent& wrap = kit.Component(KitPrototype, "Wrap");
    wrap.root = &kit.Node(KitGroupNode);
    wrap.children = {&kit.Instance(x, Placement::Translation(0, 5, 0))};
    // A catalog walks its default child only; an unavailable or unreadable prototype is skipped.
    FakeComponent& catalog = kit.Component(KitCatalog, "Cat");
    // The index counts from 0, so 1 selects the second child, "Default".
    catalog.defaultChild = 1;
    catalog.children = {&kit.Part("NotDefault"), &kit.Part("Default")};
    FakeComponent& empty = kit.Part("Empty");
    empty.availability = 0;
    FakeComponent& unreadable = kit.Part("Unreadable");
    unreadable.readStatus = 5;
    FakeComponent& top = kit.Component(KitVirtual);
    // The virtual root has five children but is not reported itself, so whatever sits directly
    // below it has an empty context.
    top.children = {&kit.Instance(assembly, Placement::Translation(0, 0, 7)),
                    &kit.Instance(wrap, Placement::Translation(100, 0, 0)), &catalog, &empty, &unreadable};
    kit.root = &top;

    ASSERT_EQ(Read(), ZELDTK_STEP_OK);
    // "X" appears twice because one prototype is placed by two instances: once below "Asm", and
    // once through "Wrap", which passes on the empty context of the root.
    EXPECT_EQ(Names(), (std::vector<std::string>{"Asm", "X in Asm", "Y in Asm", "X", "Default"}));
    EXPECT_EQ(g_seen[0].record.assemblyNode, 1);
    EXPECT_EQ(g_seen[1].record.assemblyNode, 0);
    // Placements compose from the top down.
    EXPECT_EQ(FirstCorner(g_seen[1].record.stlPath), (std::vector<float>{10, 0, 7}));
    EXPECT_EQ(FirstCorner(g_seen[3].record.stlPath), (std::vector<float>{100, 5, 0}));
}

TEST_F(StepWalk, UnitsFollowTheComponentsScale) {
    struct Case {
        double scale;
        int units;
        float x;
    };
    // A scale of 25.4 is answered with units 2 and leaves the coordinates alone. The other scales
    // report units 1 and are multiplied into the geometry: 2 becomes 2000 at 1000 and 20 at 10.
    for (const Case& c :
         {Case{1.0, 1, 2.0f}, Case{25.4, 2, 2.0f}, Case{1000.0, 1, 2000.0f}, Case{10.0, 1, 20.0f}}) {
        g_seen.clear();
        FakeComponent& part = kit.Part("P", {2, 0, 0});
        part.unitScale = c.scale;
        kit.root = &part;
        ASSERT_EQ(Read(), ZELDTK_STEP_OK);
        ASSERT_EQ(g_seen.size(), 1u);
        EXPECT_EQ(g_seen[0].record.units, c.units) << c.scale;
        EXPECT_EQ(FirstCorner(g_seen[0].record.stlPath)[0], c.x) << c.scale;
    }
}

// Each case builds the same assembly, breaks one thing and then compares status, reported nodes
// and messages, so it also shows how far the walk came before it ended.
TEST_F(StepWalk, FailuresAnswerAStatusAndAMessage) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        int status;
        std::vector<std::string> names;
        std::vector<std::string> messages;
    };
    FakeComponent* asmPtr = nullptr;
    FakeNode* carried = nullptr;
    // Set by build and captured by reference, so an arrange function may use it once build has run
    // for its case, not before.
    FakeNode* failing = nullptr;
    // Makes new components for each case, so a failure flag set on a body does not reach the next
    // one.
    auto build = [&] {
        FakeComponent& assembly = kit.Component(KitPrototype, "Asm");
        assembly.root = &kit.Node(KitGroupNode);
        FakeComponent& meshPart = kit.Part("Carried");
        carried = static_cast<FakeNode*>(meshPart.root);
        carried->kind = KitMeshNode;
        // This body brings its own mesh, which is why it is still reported when the tessellator
        // does not start.
        carried->hasMesh = true;
        FakeComponent& bad = kit.Part("Bad");
        failing = static_cast<FakeNode*>(bad.root);
        assembly.children = {&kit.Instance(kit.Part("Good"), {}), &kit.Instance(meshPart, {}),
                             &kit.Instance(bad, {})};
        asmPtr = &assembly;
        kit.root = &assembly;
    };
    // A failed tessellator or body does not end the walk: "Carried" follows the untessellated
    // "Good", and a failing "Bad" costs its own record alone. An exception keeps the nodes
    // reported so far but turns the status into a file error. Failures of the reader or the kit
    // come before any node and are told in a box, the later ones in a line or not at all.
    const std::vector<Case> cases = {
        {"reader",
         [&] { kit.readerFails = true; },
         ZELDTK_STEP_READER,
         {},
         {"box:Step Reader could not be enabled!|datakit readers"}},
        {"kit", [&] { kit.startStatus = 9; }, ZELDTK_STEP_KIT, {}, {"box:Can't Start DATAKIT API"}},
        {"tessellator",
         [&] { kit.tessellatorStatus = 7; },
         ZELDTK_STEP_TESSELLATION,
         {"Asm", "Carried in Asm"},
         {"line:Tesselation failed to start : fake status 7 \n"}},
        {"one body",
         [&] { failing->tessellationFails = true; },
         ZELDTK_STEP_TESSELLATION,
         {"Asm", "Good in Asm", "Carried in Asm"},
         {}},
        {"kit throws",
         [&] { failing->tessellationThrows = true; },
         ZELDTK_STEP_FILE,
         {"Asm", "Good in Asm", "Carried in Asm"},
         {"line:Error Loading Assembly Tree : assembly.step\n"}},
        {"no file",
         [&] { kit.root = nullptr; },
         ZELDTK_STEP_FILE,
         {},
         {"line:Error Loading Assembly Tree : 3\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_seen.clear();
        g_messages.clear();
        // These switches belong to the kit, which lasts for the whole test, so build does not
        // reset them. The root needs no reset, as build assigns it.
        kit.readerFails = false;
        kit.startStatus = kit.tessellatorStatus = 0;
        kit.starts = kit.stops = 0;
        build();
        // Must come after build, which would otherwise replace the root and the bodies that the
        // case has just changed.
        c.arrange();
        EXPECT_EQ(Read(), c.status);
        EXPECT_EQ(Names(), c.names);
        EXPECT_EQ(g_messages, c.messages);
        EXPECT_FALSE(kit.running);
        // The reader is enabled before the kit is started, so its failure leaves the count at 0. A
        // start that fails still counts as one.
        EXPECT_EQ(kit.starts, c.status == ZELDTK_STEP_READER ? 0 : 1);
    }
}

TEST_F(StepWalk, AFailedStlWriteLeavesNoFileAndNoPath) {
    FakeComponent& part = kit.Part("P");
    kit.root = &part;
    // The pass is run directly here rather than through ZelDtkReadStep, so the test itself marks
    // the kit as running.
    kit.running = true;
    int calls = 0;
    // Stands in for the function that writes STL bytes. It really writes half of them and then
    // answers false whatever write returned, so a partial file exists that the pass has to remove.
    StepReadPass pass(kit, Record, [&](int fd, const void* data, size_t size) {
        ++calls;
        // Half the bytes reach the disk, then it is full.
        return ::write(fd, data, size / 2) >= 0 && false;
    });
    StepCallbackData_s first;
    EXPECT_EQ(pass.Run("part.step", first), ZELDTK_STEP_STL);
    // One call means that the failed write is neither continued nor tried again.
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(g_seen.size(), 1u);
    EXPECT_EQ(g_seen[0].record.name, "P");
    // The node is still reported, and its empty path tells the callback that there is no file to
    // open.
    EXPECT_TRUE(g_seen[0].record.stlPath.empty());
    const std::string folder = g_seen[0].record.folder;
    // The folder itself may stay and hold other files; what must be gone is the half-written STL.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        EXPECT_NE(entry.path().extension(), ".stl") << entry.path();
    ASSERT_EQ(g_messages.size(), 1u);
}

} // namespace
