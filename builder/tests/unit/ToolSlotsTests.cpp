/*
 * Checks the rules by which tool windows share the builder: which ones close each other, which are
 * brought to the front on a second use, and which merely toggle. CToolSlots gets its windows from
 * a factory callback; here that creates FakeTool objects, which write each open, close and front
 * call to a shared Log. The tests compare that log as an exact sequence and then ask the slots
 * what is still open. Closed fakes stay alive in the tools vector, so pointers to them remain
 * usable until the test ends.
 */
#include "core/ToolSlots.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace dravik;

namespace {

// Windows that record what the frame does to them.
struct Log {
    std::vector<std::string> events;
};

// Indexed by the enumerator's value, so the names must stand in the same order as ToolKind.
std::string Name(ToolKind k) {
    static const char* names[] = {"assembly", "measure",   "motion", "turret",    "chain", "extrude",
                                  "sor",      "functions", "home",   "collision", "jog",   "lighting"};
    return names[static_cast<int>(k)];
}

class FakeTool : public IBuilderTool {
public:
    FakeTool(ToolKind kind, Log& log) : m_kind(kind), m_log(log) {}
    // The attempt is logged before the refusal is decided, so a refused close appears in the log
    // too.
    bool CloseTool() override {
        m_log.events.push_back("close " + Name(m_kind));
        if (refuse) return false;
        closed = true;
        return true;
    }
    void BringToFront() override { m_log.events.push_back("front " + Name(m_kind)); }
    bool IsProfilePageActive() const override { return profilePage; }
    bool IsClosed() const override { return closed; }

    // profilePage starts as true, so an extrude or sor window closes like the others unless a test
    // changes it.
    bool closed = false, refuse = false, profilePage = true;

private:
    ToolKind m_kind;
    Log& m_log;
};

class ToolSlotsTest : public ::testing::Test {
protected:
    // The factory returns a raw pointer and tools keeps the ownership; the slots only refer to the
    // window.
    ToolSlotsTest()
        : slots([this](ToolKind k) {
              log.events.push_back("open " + Name(k));
              tools.push_back(std::make_unique<FakeTool>(k, log));
              return tools.back().get();
          }) {}
    // Opens nothing: it returns what the slot holds, which is null when the tool is not open, so
    // the tool has to be started first.
    FakeTool* Open(ToolKind k) { return static_cast<FakeTool*>(slots.Get(k)); }

    Log log;
    std::vector<std::unique_ptr<FakeTool>> tools;
    CToolSlots slots;
};

} // namespace

TEST_F(ToolSlotsTest, EachStartClosesExactlyTheOthersInItsOrder) {
    using K = ToolKind;
    // Each row names the tool being started and the closes expected, in order. The order differs
    // between rows: Motion closes assembly first, while Assembly closes motion first.
    const struct {
        K start;
        std::vector<std::string> closes;
    } rows[] = {
        {K::Motion,
         {"close assembly", "close measure", "close turret", "close chain", "close extrude", "close sor"}},
        {K::Assembly,
         {"close motion", "close measure", "close turret", "close chain", "close extrude", "close sor"}},
        {K::Measure,
         {"close assembly", "close motion", "close turret", "close chain", "close extrude", "close sor"}},
        {K::Extrude,
         {"close assembly", "close measure", "close motion", "close turret", "close chain", "close sor"}},
        {K::Sor,
         {"close assembly", "close measure", "close motion", "close turret", "close chain", "close extrude"}},
    };
    const K all[] = {K::Assembly, K::Measure, K::Motion, K::Turret, K::Chain, K::Extrude, K::Sor};
    for (const auto& r : rows) {
        // Every other exclusive tool open (by hand, as the document's own commands open some).
        CToolSlots fresh([this](K k) {
            // Unlike the fixture's factory, this one logs no opening, so the log holds closes
            // only.
            tools.push_back(std::make_unique<FakeTool>(k, log));
            return tools.back().get();
        });
        // OpenOrFront does not close other tools, which is how six exclusive ones can be open
        // together.
        for (K k : all)
            if (k != r.start) fresh.OpenOrFront(k);
        // The jog window is outside the exclusive group and must survive the start.
        fresh.OpenOrFront(K::MachineJog);
        // The log is shared by the rows, so the closes of the previous row are dropped here.
        log.events.clear();
        ASSERT_TRUE(fresh.StartExclusive(r.start));
        EXPECT_EQ(log.events, r.closes) << Name(r.start);
        for (K k : all)
            EXPECT_EQ(fresh.Get(k) != nullptr, k == r.start) << Name(k);
        EXPECT_NE(fresh.Get(K::MachineJog), nullptr);
    }
}

TEST_F(ToolSlotsTest, ProfileEditorOnAnotherPageSurvivesMotion) {
    slots.StartExclusive(ToolKind::Extrude);
    // An extrude editor showing another page is not in the way of Motion and keeps its slot beside
    // it.
    Open(ToolKind::Extrude)->profilePage = false;
    slots.StartExclusive(ToolKind::Motion);
    EXPECT_NE(slots.Get(ToolKind::Extrude), nullptr);
    EXPECT_NE(slots.Get(ToolKind::Motion), nullptr);
    // With its profile page active it is closed.
    Open(ToolKind::Extrude)->profilePage = true;
    slots.StartExclusive(ToolKind::Assembly);
    EXPECT_EQ(slots.Get(ToolKind::Extrude), nullptr);
    EXPECT_EQ(slots.Get(ToolKind::Motion), nullptr);
}

TEST_F(ToolSlotsTest, SecondUsesFrontToggleOrRefuse) {
    slots.StartExclusive(ToolKind::Extrude);
    // Starting the tool that is already open brings it to the front and does not call the factory
    // again.
    slots.StartExclusive(ToolKind::Extrude);
    EXPECT_EQ(log.events, (std::vector<std::string>{"open extrude", "front extrude"}));
    EXPECT_EQ(tools.size(), 1u); // one editor, one new object

    log.events.clear();
    slots.Toggle(ToolKind::MachineJog);
    slots.Toggle(ToolKind::MachineJog);
    EXPECT_EQ(log.events, (std::vector<std::string>{"open jog", "close jog"}));
    EXPECT_EQ(slots.Get(ToolKind::MachineJog), nullptr);

    log.events.clear();
    slots.OpenOrFront(ToolKind::HomePosition);
    slots.OpenOrFront(ToolKind::HomePosition);
    slots.OpenOrFront(ToolKind::Collision);
    slots.OpenOrFront(ToolKind::Collision);
    EXPECT_EQ(log.events,
              (std::vector<std::string>{"open home", "front home", "open collision", "front collision"}));

    // An assembly window that keeps itself open refuses the next start and keeps its slot.
    slots.StartExclusive(ToolKind::Assembly);
    Open(ToolKind::Assembly)->refuse = true;
    // The refusal stops the start: the call returns false and Motion is not opened.
    EXPECT_FALSE(slots.StartExclusive(ToolKind::Motion));
    EXPECT_NE(slots.Get(ToolKind::Assembly), nullptr);
    EXPECT_EQ(slots.Get(ToolKind::Motion), nullptr);

    // A window closing itself clears only its own slot.
    FakeTool* older = Open(ToolKind::Assembly);
    older->refuse = false;
    EXPECT_TRUE(slots.CloseAll());
    slots.StartExclusive(ToolKind::Assembly);
    // The older window reports its closing after a new one has taken the slot. The slot compares
    // the pointer, so the late report must not clear the newer window.
    slots.ToolClosed(ToolKind::Assembly, older);
    EXPECT_NE(slots.Get(ToolKind::Assembly), nullptr);
    // Goes through the enumerators up to Count, so a newly added tool without a caption fails
    // here.
    for (int k = 0; k < static_cast<int>(ToolKind::Count); ++k)
        EXPECT_FALSE(ToolCaption(static_cast<ToolKind>(k)).IsEmpty());
}
