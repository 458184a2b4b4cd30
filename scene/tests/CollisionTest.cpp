// Collision pairs: the default rule, the look-ups of the collision tool, and the stored bit block with
// flags and tolerances that stay on their own pairs through appended pairs, renames and a reload.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "TestFiles.h"
#include "vexel/3dCamera.h"
#include "vexel/3dCollision.h"
#include "vexel/3dObjectNode.h"
#include "vexel/3dWorld.h"
#include "vexel/DefinitionText.h"
#include "vexel/Vexel.h"

namespace {

C3dObject* Node(C3dWorld& world, const char* name, C3dObject* parent, bool axis = false)
{
    auto* n = new C3dObjectNode;
    n->Name = name;
    world.AddObject(n, parent);
    if (axis) {
        auto* e = new C3dObjectEnginLinear;
        e->m_Name = e->m_RegName = CString("A_") + name;
        world.m_EngineList.Append(e);
        n->SetEngine(e);
    }
    return n;
}

// count moving objects O0, O1, ... at the top of world, with their default pairs.
void MovingObjectsWithDefaultPairs(C3dWorld& world, int count)
{
    for (int i = 0; i < count; ++i) {
        CString name;
        name.Format("O%d", i);
        Node(world, name, nullptr, true);
    }
    world.m_PairCompArray.BuildDefault(&world, 0);
}

class Collisions : public TempDirTest {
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
    std::unique_ptr<C3dWorld> SaveAndRead(C3dWorld& world, std::string* plain = nullptr)
    {
        C3dCamera camera;
        CString error;
        const std::string path = Path("c.zelmdl");
        EXPECT_TRUE(world.SaveWorldFile(path.c_str(), &camera, &error)) << error.GetString();
        if (plain) {
            CFile f;
            EXPECT_TRUE(f.Open(path.c_str(), CFile::modeRead));
            CArchive ar(&f, CArchive::load);
            CDefinitionFile def(ar);
            CString line;
            plain->clear();
            while (def.ReadLine(line))
                *plain += std::string(line.GetString()) + "\r\n";
        }
        std::unique_ptr<C3dWorld> back(C3dWorld::ReadWorldFile(path.c_str(), &camera, &error, nullptr));
        EXPECT_NE(back, nullptr) << error.GetString();
        return back;
    }
    int m_showErrors = 1;
};

struct RuleCase {
    const char* a;
    const char* b;
    int check;
};

// Base { Table (axis) { Vice }, Column { Head (axis) { Spindle }, Cover } }, Door (axis) beside it.
TEST_F(Collisions, DefaultPairsAreCheckedWhereAnAxisLiesBetweenTheObjects)
{
    C3dWorld world;
    C3dObject* base = Node(world, "Base", nullptr);
    C3dObject* table = Node(world, "Table", base, true);
    Node(world, "Vice", table);
    C3dObject* column = Node(world, "Column", base);
    C3dObject* head = Node(world, "Head", column, true);
    Node(world, "Spindle", head);
    Node(world, "Cover", column);
    Node(world, "Door", nullptr, true);
    CPairCompArray& pairs = world.m_PairCompArray;
    pairs.BuildDefault(&world, 0);
    ASSERT_EQ(pairs.m_Objects.GetSize(), 8);
    EXPECT_EQ(pairs.m_Pairs.GetSize(), 28);
    const RuleCase cases[] = {
        {"Base", "Table", 0},    // parent and child
        {"Base", "Column", 0},   // parent and child
        {"Table", "Column", 1},  // siblings, the table moves
        {"Vice", "Column", 1},   // the table's axis lies between
        {"Vice", "Cover", 1},    //
        {"Column", "Cover", 0},  // parent and child
        {"Head", "Cover", 1},    // siblings, the head moves
        {"Spindle", "Cover", 1}, //
        {"Cover", "Base", 0},    // no axis on the way up
        {"Door", "Base", 1},     // top-level siblings, the door moves
        {"Door", "Spindle", 1},  //
    };
    for (const RuleCase& c : cases)
        EXPECT_EQ(pairs.GetCheck(c.a, c.b), c.check) << c.a << " - " << c.b;

    // Look-ups of the collision tool.
    EXPECT_EQ(pairs.GetPair(pairs.GetFromName(&world, "Base"), pairs.GetFromName(&world, "Vice")),
              pairs.GetItemFromIndex(1));
    EXPECT_EQ(pairs.GetObjPlace(head), 5);
    EXPECT_EQ(pairs.SetCheck(&world, "Base", "Nowhere", 1), -1);
    EXPECT_EQ(pairs.m_Pairs.GetSize(), 28);
    pairs.SetCheckAll(0);
    EXPECT_EQ(pairs.GetCheck("Door", "Base"), 0);
    EXPECT_GE(pairs.SetCheck(&world, "Door", "Base", 1), 0);
    EXPECT_EQ(pairs.GetCheck("Base", "Door"), 1);
    EXPECT_EQ(pairs.Add(base, base, 1, 0, 0), 0);

    // Deleting the column takes the pairs of its whole subtree.
    world.DeleteObject(column);
    for (int i = 0; i < pairs.m_Pairs.GetSize(); ++i) {
        const CPairComponent* p = pairs.GetItemFromIndex(i);
        for (const C3dObject* o : {p->m_Obj1, p->m_Obj2})
            EXPECT_TRUE(o == base || o == table || o == world.FindObject("Vice") || o == world.FindObject("Door"));
    }
    EXPECT_EQ(pairs.m_Pairs.GetSize(), 6);
}

// Flags are packed 32 to a mask and 10 masks to a row; a full mask is 4294967295.
TEST_F(Collisions, FlagsArePackedInMasksAndRows)
{
    struct Case {
        int objects;
        const char* rows;
    } const cases[] = {{9, "< 4294967295,15 >"},             // 36 flags
                       {2, "< 1 >"},                         // 1 flag
                       {26, ",4294967295 >\r\n    < 31 >"}};  // 325 flags: 10 masks, then one
    for (const Case& c : cases) {
        C3dWorld world;
        MovingObjectsWithDefaultPairs(world, c.objects);
        std::string plain;
        std::unique_ptr<C3dWorld> back = SaveAndRead(world, &plain);
        EXPECT_NE(plain.find(c.rows), std::string::npos) << c.objects << "\n" << plain.substr(plain.find("C3dPairComp"));
        ASSERT_NE(back, nullptr);
        const int P = c.objects * (c.objects - 1) / 2;
        ASSERT_EQ(back->m_PairCompArray.m_Pairs.GetSize(), P);
        for (int i = 0; i < P; ++i)
            EXPECT_EQ(back->m_PairCompArray.GetItemFromIndex(i)->m_Check, 1);
    }
}

// A pair appended after the defaults (an inserted object), per-pair tolerances and renamed objects:
// after a reload every flag and tolerance is on the pair of the same two objects.
TEST_F(Collisions, FlagsAndTolerancesStayOnTheirPairsThroughInsertRenameAndReload)
{
    C3dWorld world;
    C3dObject* base = Node(world, "Base", nullptr);
    Node(world, "X", base, true);
    Node(world, "Y", base, true);
    CPairCompArray& pairs = world.m_PairCompArray;
    pairs.BuildDefault(&world, 0);
    C3dObject* late = Node(world, "Late", base);
    pairs.InsertObject(late);
    ASSERT_EQ(pairs.m_Pairs.GetSize(), 6);
    pairs.SetCheckAll(0);
    pairs.SetCheck(&world, "X", "Late", 1); // a pair at the end of the table, not in canonical place
    pairs.SetCheck(&world, "Base", "Y", 1);
    pairs.SetSoft(pairs.GetIndexPair("X", "Late"), 0.25f);
    pairs.SetSoft(pairs.GetIndexPair("Base", "Y"), 1.5f);
    world.FindObject("X")->Name = "X axis carriage";

    std::unique_ptr<C3dWorld> back = SaveAndRead(world);
    ASSERT_NE(back, nullptr);
    CPairCompArray& read = back->m_PairCompArray;
    EXPECT_EQ(read.m_Pairs.GetSize(), 6);
    struct Expect {
        const char* a;
        const char* b;
        int check;
        float soft;
    } const expected[] = {{"X axis carriage", "Late", 1, 0.25f}, {"Base", "Y", 1, 1.5f},
                          {"Base", "X axis carriage", 0, 0.0f}, {"Y", "Late", 0, 0.0f},
                          {"X axis carriage", "Y", 0, 0.0f},    {"Base", "Late", 0, 0.0f}};
    for (const Expect& e : expected) {
        EXPECT_EQ(read.GetCheck(e.a, e.b), e.check) << e.a << " - " << e.b;
        EXPECT_FLOAT_EQ(read.GetSoft(e.a, e.b), e.soft) << e.a << " - " << e.b;
    }
}

TEST_F(Collisions, ADamagedBlockCostsOnlyThePairs)
{
    C3dWorld world;
    Node(world, "A", nullptr, true);
    Node(world, "B", nullptr);
    std::string plain;
    SaveAndRead(world, &plain);
    const size_t at = plain.find("Num Pairs < 1 >");
    ASSERT_NE(at, std::string::npos);
    plain.replace(at, 15, "Num Pairs < 7 >");
    WriteBytes(Path("bad.zelmdl"), plain);
    C3dCamera camera;
    CString error, warnings;
    std::unique_ptr<C3dWorld> back(C3dWorld::ReadWorldFile(Path("bad.zelmdl").c_str(), &camera, &error, &warnings));
    ASSERT_NE(back, nullptr) << error.GetString();
    EXPECT_NE(warnings.Find("C3dPairCompArray"), -1) << warnings.GetString();
    EXPECT_EQ(back->m_PairCompArray.m_Pairs.GetSize(), 1); // the default pair
    EXPECT_EQ(back->m_PairCompArray.GetCheck("A", "B"), 1);
}

// A mask is read as strtoul reads it, cut to 32 bits: signs, trailing text, overflow and blanks too.
TEST_F(Collisions, MaskTextsReadAsUnsignedNumbers)
{
    struct Case {
        const char* row;
        int check;
    } const cases[] = {{"< 0 >", 0},
                       {"<1>", 1},
                       {"<  1  >", 1},
                       {"< +1 >", 1},
                       {"< 1x >", 1},
                       {"< x1 >", 0},
                       {"< -2 >", 0},
                       {"< -1 >", 1},
                       {"< 4294967296 >", 0},
                       {"< 4294967297 >", 1},
                       {"< 0000000000000000001 >", 1},
                       {"< 00000000000000000001 >", 1},
                       {"< 99999999999999999998 >", 1},
                       {"< 18446744073709551616 >", 1},
                       {"< 2,1 >", 0},
                       {"< ,1 >", 0},
                       {"< >", 0},
                       {"7", 1}};
    C3dWorld world;
    Node(world, "A", nullptr, true);
    Node(world, "B", nullptr);
    std::string plain;
    SaveAndRead(world, &plain);
    // The one mask row follows the row count.
    const size_t count = plain.find("Num of Row < 1 >\r\n");
    ASSERT_NE(count, std::string::npos) << plain;
    const size_t at = plain.find("\r\n", count) + 2;
    const size_t length = plain.find("\r\n", at) - at;
    ASSERT_EQ(plain.substr(at, length).find("< 1 >"), 4u) << plain;
    for (const Case& c : cases) {
        std::string text = plain;
        text.replace(at, length, std::string("\t") + c.row);
        WriteBytes(Path("mask.zelmdl"), text);
        C3dCamera camera;
        CString error;
        std::unique_ptr<C3dWorld> back(C3dWorld::ReadWorldFile(Path("mask.zelmdl").c_str(), &camera, &error, nullptr));
        ASSERT_NE(back, nullptr) << error.GetString();
        ASSERT_EQ(back->m_PairCompArray.m_Pairs.GetSize(), 1) << c.row;
        EXPECT_EQ(back->m_PairCompArray.GetCheck("A", "B"), c.check) << c.row;
    }
}

// A mask of any length before a comma, with other masks after it, is the number it spells cut to 32 bits:
// every one of its flags lands on its pair.
TEST_F(Collisions, LongMaskItemsKeepEveryFlag)
{
    const char* const items[] = {"7",          "0",           "12345678",        "123456789",
                                 "1234567890", "4294967295",  "42949672951",     "987654321098765",
                                 "00000000000004", "1234567890123456", "12x", "+3"};
    C3dWorld world;
    MovingObjectsWithDefaultPairs(world, 9);
    std::string plain;
    SaveAndRead(world, &plain);
    const size_t at = plain.find("< 4294967295,15 >"); // 36 flags: a full mask and four
    ASSERT_NE(at, std::string::npos) << plain;
    for (const char* item : items) {
        std::string text = plain;
        text.replace(at, std::strlen("< 4294967295,15 >"), std::string("< ") + item + ",000000000000015 >");
        WriteBytes(Path("long.zelmdl"), text);
        C3dCamera camera;
        CString error;
        std::unique_ptr<C3dWorld> back(C3dWorld::ReadWorldFile(Path("long.zelmdl").c_str(), &camera, &error, nullptr));
        ASSERT_NE(back, nullptr) << error.GetString();
        ASSERT_EQ(back->m_PairCompArray.m_Pairs.GetSize(), 36) << item;
        const auto mask = static_cast<std::uint32_t>(std::strtoull(item, nullptr, 10));
        for (int i = 0; i < 36; ++i)
            EXPECT_EQ(back->m_PairCompArray.GetItemFromIndex(i)->m_Check, i < 32 ? (mask >> i) & 1 : 1)
                << item << " flag " << i;
    }
}

// Mask rows are the lines after the row count, up to the flags the pairs need, whatever their text;
// rows that run short leave the default pairs, lines before the count or after the last flag are
// not rows.
TEST_F(Collisions, MaskRowsAreTheLinesAfterTheRowCount)
{
    struct Case {
        const char* find;
        const char* replace;
        int checked;
        bool warned;
    } const cases[] = {
        {"    < 31 >", "    Note < 1 >\r\n    < 31 >", 321, false}, // a text line read as a row
        {"\r\n    < 31 >", "", 325, true},                          // one mask short: the defaults
        {"    Num of Row", "    < 0 >\r\n    Num of Row", 325, false}, // before the count: no row
        {"    < 31 >", "    < 31 >\r\n    < 0 >", 325, false},      // past the last flag
        {"    < 31 >", "    < 15 >", 324, false},
        {"4294967295,4294967295,4294967295,4294967295,4294967295,4294967295", "4294967295 >\r\n < 0,4294967295,"
         "4294967295,4294967295,4294967295,4294967295", 293, false}, // a row split in two
        {"    < 4294967295,", "    x\r\n    < 4294967295,", 293, false}, // x: a row of one zero mask
    };
    C3dWorld world;
    MovingObjectsWithDefaultPairs(world, 26);
    std::string plain;
    SaveAndRead(world, &plain);
    for (const Case& c : cases) {
        std::string text = plain;
        const size_t at = text.find(c.find);
        ASSERT_NE(at, std::string::npos) << c.find << "\n" << plain;
        text.replace(at, std::strlen(c.find), c.replace);
        WriteBytes(Path("rows.zelmdl"), text);
        C3dCamera camera;
        CString error, warnings;
        std::unique_ptr<C3dWorld> back(
            C3dWorld::ReadWorldFile(Path("rows.zelmdl").c_str(), &camera, &error, &warnings));
        ASSERT_NE(back, nullptr) << error.GetString();
        const CPairCompArray& pairs = back->m_PairCompArray;
        ASSERT_EQ(pairs.m_Pairs.GetSize(), 325) << c.replace;
        int checked = 0;
        for (int i = 0; i < 325; ++i)
            checked += pairs.GetItemFromIndex(i)->m_Check ? 1 : 0;
        EXPECT_EQ(checked, c.checked) << c.replace;
        EXPECT_EQ(warnings.Find("C3dPairCompArray") >= 0, c.warned) << c.replace << "\n" << warnings.GetString();
    }
}

} // namespace
