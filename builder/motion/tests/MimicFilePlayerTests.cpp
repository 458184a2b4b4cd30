// The mimic file player on a small model with a clock of its own.

#include "MimicFilePlayer.h"

#include "BuilderTestSupport.h"

#include "ui/MessagePump.h"

#include <fstream>

using namespace dravik;

namespace {

// Writes small mimic files to disk, plays them against a world with one linear axis X, and
// compares the axis positions, redraws and pump calls afterwards. The player gets a clock that
// moves 10 ms at each reading and a pump that counts its calls, so waits at a feed end without
// real time passing. Play runs a file to its end and hands the player back, so its counters can
// still be read. Positions carry over from one Play to the next in the same test.
class Player : public ActiveDocumentTest {
protected:
    void SetUp() override {
        ActiveDocumentTest::SetUp();
        x = Axis("X", "1");
        fixture = Add(new C3dObjectCube, "FIXTURE_1");
    }
    // Several cubes may carry the same engine name; the grouping test relies on that with three
    // axes called Z.
    C3dObjectEngin* Axis(const char* name, const char* channel) {
        auto* object = Add(new C3dObjectCube, name);
        auto* engine = new C3dObjectEnginLinear;
        engine->m_Name = name;
        engine->m_Channel = channel;
        object->Engine = engine;
        // Hanging the engine on its object does not list it, so the fixture appends it to the
        // world's list itself.
        World().m_EngineList.Append(engine);
        return engine;
    }
    std::unique_ptr<MimicFilePlayer> Play(const char* records) {
        const std::string path = Path("play.txt");
        // The stream is a temporary: it is destroyed at the end of this statement, so the text is
        // on disk before the player opens the file.
        std::ofstream(path) << "#ZELMIMIC 1\n" << records;
        auto player = std::make_unique<MimicFilePlayer>(
            path.c_str(), doc->GetEngineContext(), [this] { return now += std::chrono::milliseconds(10); },
            [this] { ++pumps; });
        // Step returns zero once the file is used up.
        while (player->Step()) {
        }
        return player;
    }

    C3dObjectEngin* x = nullptr;
    C3dObject* fixture = nullptr;
    std::chrono::steady_clock::time_point now{};
    int pumps = 0;
};

TEST_F(Player, StepLengthsCutTheMove) {
    struct Case {
        const char* stepLength;
        unsigned steps;
        double first;
    };
    // A move of 10 at step 3.0 needs 3.33 steps and is rounded up to 4. The tiny length does not
    // give a million steps but a single one.
    for (const Case& c : {Case{"1.0", 10, 1.0}, Case{"3.0", 4, 2.5}, Case{"0.00001", 1, 10.0}}) {
        SCOPED_TRACE(c.stepLength);
        // AXIS_POS gives an absolute target, so the axis goes back to 0 for each case to have the
        // full 10 to travel.
        x->m_Home = 0;
        pumps = 0;
        std::string records = std::string("STEP ") + c.stepLength + "\nAXIS_POS \"X\" 10 0\nREFRESH\n";
        auto player = Play(records.c_str());
        EXPECT_EQ(pumps, static_cast<int>(c.steps));
        // One redraw before the move and one after each step.
        EXPECT_EQ(player->Redraws, static_cast<int>(c.steps) + 1);
        EXPECT_DOUBLE_EQ(x->m_Home, 10);
        EXPECT_EQ(player->StepCount, 0u);
    }
}

TEST_F(Player, AMoveAtAFeedWaitsOnTheClockBetweenSteps) {
    const auto start = now;
    Play("FEED 5.0\nSTEP 1.0\nAXIS_POS \"X\" 10 0\nREFRESH\n");
    // Nine waits of 1.0 / 5.0 seconds, serviced by the pump.
    const double waited = std::chrono::duration<double>(now - start).count();
    // Ten steps have nine gaps of 0.2 s. The tolerance covers waits that overshoot by part of a 10
    // ms tick.
    EXPECT_NEAR(waited, 1.8, 0.1);
    // 1.8 s at 10 ms a reading is about 180 readings, so the pump has to run on nearly all of
    // them.
    EXPECT_GT(pumps, 150);
}

TEST_F(Player, IncrementsAddUpAndAxesGroupByNameAndChannel) {
    // Both increments come before one REFRESH and are summed: 2 + 3 = 5.
    Play("AXIS_INC \"X\" 2 0\nAXIS_INC \"X\" 3 0\nREFRESH\n");
    EXPECT_DOUBLE_EQ(x->m_Home, 5);

    C3dObjectEngin* z1 = Axis("Z", "1");
    C3dObjectEngin* z2 = Axis("Z", "2");
    C3dObjectEngin* z3 = Axis("Z", "1");
    // The record names no channel, so one target moves the Z axes of both channels.
    auto player = Play("AXIS_POS \"Z\" 4 0\nREFRESH\n");
    EXPECT_EQ(player->GroupCount, 3u); // X, Z on channel 1, Z on channel 2
    EXPECT_EQ(player->SlotCount, 2u);
    for (C3dObjectEngin* z : {z1, z2, z3})
        EXPECT_DOUBLE_EQ(z->m_Home, 4);
}

TEST_F(Player, ObjectValuesReachTheObjectAsNumbers) {
    fixture->OriginExpr[0] = "0.0";
    Play("VALUE \"FIXTURE_1.ORIGIN_X\" \"2.5\"\n");
    EXPECT_DOUBLE_EQ(fixture->Origin[0], 2.5);
    // An unknown object and a name without a field are passed over, and the valid record before
    // them still takes effect.
    Play("VALUE \"FIXTURE_1.ORIGIN_X\" \"10\"\nVALUE \"NOBODY.ORIGIN_X\" \"3\"\nVALUE \"FIXTURE_1\" \"3\"\n");
    EXPECT_DOUBLE_EQ(fixture->Origin[0], 10.0);
}

TEST_F(Player, AMoveWithoutDeltasDrawsNothingAndAnEmptyFileEnds) {
    auto player = Play("AXIS_POS \"Q\" 3 0\nREFRESH\n");
    // No axis is called Q, so even the redraw that precedes a move is left out.
    EXPECT_EQ(player->Redraws, 0);
    const std::string empty = Path("empty.txt");
    std::ofstream(empty) << "";
    MimicFilePlayer none(empty.c_str(), doc->GetEngineContext());
    EXPECT_EQ(none.Step(), 0);
}

TEST_F(Player, AFileIsNotPlayedDuringAnotherRun) {
    const std::string path = Path("run.txt");
    std::ofstream(path) << "#ZELMIMIC 1\nAXIS_POS \"X\" 10 0\nREFRESH\n";
    {
        // The guard marks a run for the length of this block. Its destructor ends the run, which
        // is why the same file plays afterwards.
        CRunGuard run;
        EXPECT_FALSE(PlayMimicFile(path.c_str()));
    }
    EXPECT_EQ(x->m_Home, 0);
    EXPECT_TRUE(PlayMimicFile(path.c_str()));
    EXPECT_EQ(x->m_Home, 10);
}

} // namespace
