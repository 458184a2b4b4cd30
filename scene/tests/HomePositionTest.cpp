// Home positions: entries matched to the right axes through a world file (whatever indices they were
// made with), older layouts, short lists, and the solver against added and removed axes.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TestFiles.h"
#include "vexel/3dCamera.h"
#include "vexel/3dHomePosition.h"
#include "vexel/3dObjectNode.h"
#include "vexel/3dWorld.h"
#include "vexel/DefinitionText.h"
#include "vexel/Vexel.h"

namespace {

// Each test builds a world with AddAxis and Home, turns it into text with Save, often edits that
// text, and loads it with Read. The error display flag is global to the process, so the fixture
// switches it off for the test and puts back the value it found.
class HomePositions : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        m_showErrors = Vexel.m_bShowErrors;
        Vexel.m_bShowErrors = 0;
    }
    void TearDown() override
    {
        Vexel.m_bShowErrors = m_showErrors;
        TempDirTest::TearDown();
    }
    // The node name is part of the contract: name and channel are appended to "on ", so axis Z of
    // channel "2" sits on "on Z2". The solver test looks nodes up by that name.
    static C3dObjectEngin* AddAxis(C3dWorld& world, const char* name, const char* channel = "")
    {
        auto* axis = new C3dObjectEnginLinear;
        axis->m_Name = axis->m_RegName = name;
        axis->m_Channel = channel;
        world.m_EngineList.Append(axis);
        auto* node = new C3dObjectNode;
        node->Name = CString("on ") + name + channel;
        world.AddObject(node, nullptr);
        node->SetEngine(axis);
        return axis;
    }
    // One home position over the given axes: value i + 0.5, priority i, every other one used.
    static CGHomePostin* Home(const char* name, C3dWorld& world, int staleIndex)
    {
        // For three axes this gives values 0.5, 1.5, 2.5 and priorities 0, 1, 2, with only the
        // middle entry unused. Value and priority differ per entry, so an entry landing on the
        // wrong axis shows up.
        std::vector<ENGINE> entries;
        int i = 0;
        for (POSITION pos = world.m_EngineList.GetHeadPosition(); pos; ++i) {
            auto* axis = static_cast<C3dObjectEngin*>(world.m_EngineList.GetNext(pos));
            ENGINE e;
            e.name = axis->m_Name;
            e.channel = axis->m_Channel;
            e.index = staleIndex; // as an entry made after the axes were numbered by occurrence
            e.value = i + 0.5;
            e.priority = i;
            e.notUsed = i % 2 == 1;
            entries.push_back(e);
        }
        auto* home = new CGHomePostin;
        home->InsertLineDetails(name, entries.data(), static_cast<int>(entries.size()));
        return home;
    }
    // Returns the saved world as decoded lines, each ended with CRLF, which the tests rely on when
    // they cut whole lines out. Every call writes the same file, so only the returned string
    // outlives the next Save.
    std::string Save(C3dWorld& world)
    {
        C3dCamera camera;
        CString error;
        EXPECT_TRUE(world.SaveWorldFile(Path("h.zelmdl").c_str(), &camera, &error)) << error.GetString();
        CFile f;
        EXPECT_TRUE(f.Open(Path("h.zelmdl").c_str(), CFile::modeRead));
        CArchive ar(&f, CArchive::load);
        CDefinitionFile def(ar);
        std::string plain;
        CString line;
        while (def.ReadLine(line))
            plain += std::string(line.GetString()) + "\r\n";
        return plain;
    }
    // Loads text that a test may have edited after Save. A failed load is recorded here but still
    // returns null, so callers assert on the pointer before using it.
    std::unique_ptr<C3dWorld> Read(const std::string& plain, CString* warnings = nullptr)
    {
        WriteBytes(Path("in.zelmdl"), plain);
        C3dCamera camera;
        CString error;
        std::unique_ptr<C3dWorld> back(C3dWorld::ReadWorldFile(Path("in.zelmdl").c_str(), &camera, &error, warnings));
        EXPECT_NE(back, nullptr) << error.GetString();
        return back;
    }
    int m_showErrors = 1;
};

TEST_F(HomePositions, EntriesComeBackOnTheirOwnAxesWhateverTheirIndices)
{
    C3dWorld world;
    // X, Y and Z occur twice and differ only in channel, so a match by name alone would confuse
    // entries 0 to 2 with 9 to 11.
    const char* names[12] = {"X", "Y", "Z", "A", "B", "C", "U", "V", "W", "X", "Y", "Z"};
    for (int i = 0; i < 12; ++i)
        AddAxis(world, names[i], i < 9 ? "" : "2");
    world.m_EngineList.SetIndex(); // every distinct axis is number 1 now
    world.m_HomePostinArray.AddHomePostin(Home("Park", world, 1));
    world.m_HomePostinArray.AddHomePostin(Home("Tool change", world, 1));
    // Only Park is changed. Entry 11 is odd and therefore unused, so finding 12.5 after loading
    // also shows that unused entries keep their value.
    world.m_HomePostinArray.GetHomePostinLine(0)->EnginAt(11)->value = 12.5;
    const std::string plain = Save(world);
    // The entries were made with index 1 throughout, yet the saved list ends in 10, 11, 12: saving
    // numbers them by their place in the axis list.
    EXPECT_NE(plain.find(" 10, 11, 12>"), std::string::npos);
    std::unique_ptr<C3dWorld> back = Read(plain);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->m_HomePostinArray.GetArrayLen(), 2);
    const CGHomePostin* park = back->m_HomePostinArray.GetHomePostinLine(0);
    EXPECT_EQ(park->GetName(), "Park");
    ASSERT_EQ(park->GetNumEngin(), 12);
    for (int i = 0; i < 12; ++i) {
        const ENGINE e = park->GetEngin(i);
        EXPECT_EQ(e.name, names[i]) << i;
        EXPECT_EQ(e.channel, i < 9 ? "" : "2") << i;
        EXPECT_EQ(e.notUsed, i % 2 == 1) << i;
        // Priority is compared only for entries in use; name, channel and value must survive for
        // the others too.
        if (!e.notUsed) {
            EXPECT_EQ(e.priority, i) << i;
        }
        EXPECT_DOUBLE_EQ(e.value, i == 11 ? 12.5 : i + 0.5) << i;
    }
    // Entry 9 is X of channel "2"; its index counts from 1, hence 10 rather than the stale 1.
    EXPECT_EQ(park->GetEngin(9).index, 10);
    EXPECT_EQ(back->m_HomePostinArray.GetHomePostinLine(1)->GetName(), "Tool change");
}

TEST_F(HomePositions, OlderAndShortListsNeverDriveAnAxisToZero)
{
    C3dWorld world;
    AddAxis(world, "X");
    AddAxis(world, "Y");
    AddAxis(world, "Z");
    world.m_HomePostinArray.AddHomePostin(Home("Park", world, 0));
    const std::string plain = Save(world);

    // Version 1.17: no PRIORITY line, every priority 1 (the block read on its own at that version).
    std::string block = plain.substr(plain.find("C3dHomePostionArray {"));
    const size_t p = block.find("PRIORITY:");
    ASSERT_NE(p, std::string::npos);
    // Steps back to the line end before PRIORITY and past its two characters; the erase then runs
    // through that line's own CRLF, so no blank line stays behind.
    const size_t start = block.rfind("\r\n", p) + 2;
    block.erase(start, block.find("\r\n", p) + 2 - start);
    WriteBytes(Path("block.txt"), "// Version: 1.17\r\n" + block);
    {
        CFile f;
        ASSERT_TRUE(f.Open(Path("block.txt").c_str(), CFile::modeRead));
        CArchive ar(&f, CArchive::load);
        CDefinitionFile def(ar);
        CString line;
        // Serialize starts inside the block, so the version line and the opener must be consumed
        // from the archive first.
        def.ReadLine(line);
        def.ReadLine(line); // the opener
        CGHomePostinArray homes;
        homes.Serialize(ar, 117, &world);
        const CGHomePostin* home = homes.GetHomePostinLine(0);
        ASSERT_NE(home, nullptr);
        // The entries were made with priorities 0 and 2, so reading 1 for both shows the default
        // at work and not a leftover value.
        EXPECT_EQ(home->GetEngin(0).priority, 1);
        EXPECT_EQ(home->GetEngin(2).priority, 1);
        EXPECT_DOUBLE_EQ(home->GetEngin(2).value, 2.5);
        EXPECT_EQ(home->GetEngin(1).name, "Y");
    }

    // A VALUE list one short: that axis takes no part, and the load says so.
    std::string shortened = plain;
    const size_t v = shortened.find(", 2.500000>");
    ASSERT_NE(v, std::string::npos);
    // The 11 characters replaced are the last value with its separator and closing bracket,
    // leaving 0.5 and 1.5 for three axes.
    shortened.replace(v, 11, ">");
    CString warnings;
    std::unique_ptr<C3dWorld> back = Read(shortened, &warnings);
    ASSERT_NE(back, nullptr);
    const CGHomePostin* home = back->m_HomePostinArray.GetHomePostinLine(0);
    EXPECT_FALSE(home->GetEngin(0).notUsed);
    // Entry 2 was saved as used, so only the missing value can have switched it off. Were it read
    // as 0 and left in use, the axis would be driven there.
    EXPECT_TRUE(home->GetEngin(2).notUsed);
    EXPECT_NE(warnings.Find("Park"), -1) << warnings.GetString();
}

TEST_F(HomePositions, SolverFollowsAddedAndRemovedAxes)
{
    // Runs with one and with two home positions, since the solver has to bring every one of them
    // in line with the axes.
    for (int homes : {1, 2}) {
        C3dWorld world;
        for (const char* n : {"X", "Y", "Z", "B"})
            AddAxis(world, n);
        for (int h = 0; h < homes; ++h)
            world.m_HomePostinArray.AddHomePostin(Home(h ? "Second" : "First", world, 0));
        // Two neighbours vanish, a new cut axis comes.
        for (const char* gone : {"Y", "Z"}) {
            C3dObjectEngin* axis = world.m_EngineList.Find(CString(gone));
            // The axis is taken off its node before it leaves the list, so the node does not go on
            // referring to it.
            world.FindObject(CString("on ") + gone)->SetEngine(nullptr);
            world.m_EngineList.Delete(axis);
        }
        C3dObjectEngin* c = AddAxis(world, "C");
        c->m_Cut = 1;
        world.m_HomePostinArray.Solver(&world);
        for (int h = 0; h < homes; ++h) {
            const CGHomePostin* home = world.m_HomePostinArray.GetHomePostinLine(h);
            // X, Y, Z, B becomes X, B, C: survivors keep their order and the new axis goes last.
            // Removing adjacent entries matters because a loop that steps on after a removal would
            // skip Z.
            ASSERT_EQ(home->GetNumEngin(), 3) << homes;
            EXPECT_EQ(home->GetEngin(0).name, "X");
            EXPECT_EQ(home->GetEngin(1).name, "B");
            const ENGINE added = home->GetEngin(2);
            EXPECT_EQ(added.name, "C");
            // Being a cut axis does not bring C into the home position; it joins unused, with
            // value and priority 0.
            EXPECT_TRUE(added.notUsed);
            EXPECT_EQ(added.value, 0);
            EXPECT_EQ(added.priority, 0);
        }
    }
}

TEST_F(HomePositions, ABlockWithoutPositionsKeepsTheWorldsOwn)
{
    C3dWorld world;
    AddAxis(world, "X");
    world.m_HomePostinArray.AddHomePostin(Home("Park", world, 0));
    std::string plain = Save(world);
    const size_t at = plain.find("Home Postion < 1 >");
    ASSERT_NE(at, std::string::npos);
    // Everything from the count onward is dropped and the block closed by hand, leaving a block
    // that is present but holds no positions.
    plain = plain.substr(0, at) + "Home Postion < 0 >\r\n}\r\n";
    std::unique_ptr<C3dWorld> back = Read(plain);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_HomePostinArray.GetArrayLen(), 0);
    C3dWorld empty;
    // A world without home positions writes no block at all, so the empty block above can only
    // come from edited text here.
    EXPECT_EQ(Save(empty).find("C3dHomePostionArray"), std::string::npos);
}

} // namespace
