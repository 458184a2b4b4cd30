// The pair table's compact storage: the default flags against the plain rule, records made from the
// block, deletion inside the block, pairs after it, and files whose indices or rows are unusual.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

#include "TestFiles.h"
#include "vexel/3dCamera.h"
#include "vexel/3dCollision.h"
#include "vexel/3dLight.h"
#include "vexel/3dObjectNode.h"
#include "vexel/3dSplinePath.h"
#include "vexel/3dWorld.h"
#include "vexel/DefinitionText.h"
#include "vexel/Vexel.h"

namespace {

// Checks the collision-pair table of a world by filling it with BuildDefault, changing it through
// records, look-ups, insertions and deletions, and comparing it with a plain list of rows or with
// the table read back from a saved file. The table starts as one block that holds each pair of
// listed objects in list order, and the pairs of an object inserted later come after that block.
// Save writes a world into the temporary directory and returns its text, which some tests edit and
// write out again before Read loads it.
C3dObject* Node(C3dWorld& world, const std::string& name, C3dObject* parent, bool axis = false)
{
    auto* n = new C3dObjectNode;
    n->Name = name.c_str();
    world.AddObject(n, parent);
    if (axis) {
        auto* e = new C3dObjectEnginLinear;
        e->m_Name = e->m_RegName = ("A_" + name).c_str();
        // The engine is what makes the node an axis: the default flags depend on whether an object
        // has one. It is put in the world's engine list as well as on the node.
        world.m_EngineList.Append(e);
        n->SetEngine(e);
    }
    return n;
}

// A pair held by object names instead of pointers, so rows taken before a deletion can still be
// compared after the objects are gone. The tolerance is compared exactly, which works because the
// tests use values such as 0.5 and 0.125 that a float holds without rounding.
struct Row {
    std::string a, b;
    int check;
    float soft;
    bool operator==(const Row& o) const { return a == o.a && b == o.b && check == o.check && soft == o.soft; }
};

// Lets the test library print a readable row when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Row& r)
{
    return out << r.a << "-" << r.b << " " << r.check << " " << r.soft;
}

// The table in its order, read without making records.
std::vector<Row> Rows(const CPairCompArray& pairs)
{
    std::vector<Row> rows;
    for (int i = 0; i < pairs.m_Pairs.GetSize(); ++i) {
        C3dObject *a = nullptr, *b = nullptr;
        pairs.m_Pairs.ObjectsAt(i, a, b);
        rows.push_back({a->Name.GetString(), b->Name.GetString(), pairs.m_Pairs.CheckAt(i), pairs.m_Pairs.SoftAt(i)});
    }
    return rows;
}

// Base { X (axis) { Vise, Jaw }, Y (axis) { Head (axis) { Tool } }, Cover }, Door (axis).
void MakeMachine(C3dWorld& world)
{
    // Nine objects, so the default table has 9 * 8 / 2 = 36 pairs. They are listed depth first as
    // Base X Vise Jaw Y Head Tool Cover Door, which puts Base's pairs at 0 to 7, X's at 8 to 14
    // and Cover-Door at 35. Indices used in the tests rest on this order.
    C3dObject* base = Node(world, "Base", nullptr);
    C3dObject* x = Node(world, "X", base, true);
    Node(world, "Vise", x);
    Node(world, "Jaw", x);
    C3dObject* y = Node(world, "Y", base, true);
    Node(world, "Tool", Node(world, "Head", y, true));
    Node(world, "Cover", base);
    Node(world, "Door", nullptr, true);
}

class PairTable : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        // Kept for TearDown, because the flag is shared by the whole program.
        m_showErrors = Vexel.m_bShowErrors;
        Vexel.m_bShowErrors = 0;
    }
    void TearDown() override
    {
        Vexel.m_bShowErrors = m_showErrors;
        TempDirTest::TearDown();
    }
    // Saves the world and returns the file as plain lines.
    std::string Save(C3dWorld& world, const char* name = "t.zelmdl")
    {
        C3dCamera camera;
        CString error;
        // The function returns a value, so the fatal ASSERT macros cannot be used in it; a failed
        // save is recorded and the test goes on.
        EXPECT_TRUE(world.SaveWorldFile(Path(name).c_str(), &camera, &error)) << error.GetString();
        CFile f;
        EXPECT_TRUE(f.Open(Path(name).c_str(), CFile::modeRead));
        CArchive ar(&f, CArchive::load);
        CDefinitionFile def(ar);
        CString line;
        std::string plain;
        while (def.ReadLine(line))
            plain += std::string(line.GetString()) + "\r\n";
        return plain;
    }
    std::unique_ptr<C3dWorld> Read(const char* name = "t.zelmdl")
    {
        C3dCamera camera;
        CString error;
        std::unique_ptr<C3dWorld> back(C3dWorld::ReadWorldFile(Path(name).c_str(), &camera, &error, nullptr));
        // A failed read is only recorded here and null is returned, so callers test the pointer
        // before using it.
        EXPECT_NE(back, nullptr) << error.GetString();
        return back;
    }
    // Every two listed objects of the first table have the same flag and tolerance in the second.
    static void ExpectSamePairs(CPairCompArray& expected, CPairCompArray& read)
    {
        // Pairs are looked up by name, because the two tables belong to different worlds and may
        // hold the same pair at different places. Flags are compared as zero or non-zero.
        for (int p = 0; p < expected.m_Objects.GetSize(); ++p)
            for (int q = p + 1; q < expected.m_Objects.GetSize(); ++q) {
                const CString a = static_cast<C3dObject*>(expected.m_Objects[p])->Name;
                const CString b = static_cast<C3dObject*>(expected.m_Objects[q])->Name;
                EXPECT_EQ(read.GetCheck(a, b) != 0, expected.GetCheck(a, b) != 0) << a.GetString() << "-" << b.GetString();
                EXPECT_FLOAT_EQ(read.GetSoft(a, b), expected.GetSoft(a, b)) << a.GetString() << "-" << b.GetString();
            }
    }
    int m_showErrors = 1;
};

// The plain rule of the default flags, one walk per pair.
bool PlainRule(CPairCompArray& pairs, C3dObject* a, C3dObject* b)
{
    // A parent and its direct child are left out, and other objects with different parents are
    // checked if either direction asks for it. Siblings are checked when at least one has an
    // engine. In the small machine Base-X is off, X-Y is on and Vise-Jaw is off. Two root objects
    // both have a null parent and so count as siblings, which turns Base-Door on.
    if (a->Parent != b->Parent)
        return b->Parent != a && a->Parent != b && (pairs.NeedCollisionCheck(a, b) || pairs.NeedCollisionCheck(b, a));
    return a->Engine || b->Engine;
}

TEST_F(PairTable, DefaultFlagsFollowThePlainRuleOnVariedTrees)
{
    // Fixed seeds give the same trees on every run, so a reported failure can be repeated.
    for (const unsigned seed : {1u, 7u, 42u, 2024u}) {
        C3dWorld world;
        std::mt19937 random(seed);
        std::vector<C3dObject*> made;
        for (int i = 0; i < 90; ++i) {
            // The first object is always a root, and later ones become roots about one time in
            // six. The others hang below any object made so far, lights and spline paths included.
            C3dObject* parent = made.empty() || random() % 6 == 0 ? nullptr : made[random() % made.size()];
            C3dObject* o = nullptr;
            // About one child in fifteen is a light or a spline path instead of a node.
            if (parent && random() % 15 == 0) {
                o = random() % 2 ? static_cast<C3dObject*>(new C3dObjectLight) : new C3dSplinePath;
                o->Name.Format("Odd %d", i);
                world.AddObject(o, parent);
            } else
                o = Node(world, "N" + std::to_string(i), parent, random() % 4 == 0);
            made.push_back(o);
        }
        CPairCompArray& pairs = world.m_PairCompArray;
        pairs.BuildDefault(&world, 0);
        std::vector<C3dObject*> listed;
        // Spline paths can stand in m_Objects but take part in no pair, so they are dropped before
        // the pairs are counted. Lights stay in.
        for (int i = 0; i < pairs.m_Objects.GetSize(); ++i)
            if (auto* o = static_cast<C3dObject*>(pairs.m_Objects[i]); !o->IsKindOfName("C3dSplinePath"))
                listed.push_back(o);
        ASSERT_EQ(pairs.m_Pairs.GetSize(), static_cast<int>(listed.size() * (listed.size() - 1) / 2));
        // Right after BuildDefault no pair may lie outside the block.
        EXPECT_EQ(pairs.m_Pairs.BlockSize(), pairs.m_Pairs.GetSize()) << "held as bits";
        // k follows the table's own order, where the first object's pairs come first, then the
        // second's. With n objects, pair (0, 1) is at 0 and pair (1, 2) at n - 1.
        int k = 0;
        for (size_t p = 0; p < listed.size(); ++p)
            for (size_t q = p + 1; q < listed.size(); ++q, ++k) {
                C3dObject *a = nullptr, *b = nullptr;
                pairs.m_Pairs.ObjectsAt(k, a, b);
                ASSERT_TRUE(a == listed[p] && b == listed[q]) << k;
                EXPECT_EQ(pairs.m_Pairs.CheckAt(k), PlainRule(pairs, a, b) ? 1 : 0)
                    << "seed " << seed << ": " << a->Name.GetString() << "-" << b->Name.GetString();
            }
    }
}

// Edits through records and through the look-ups reach the file; a record moved to other objects
// decides the pair it now names, as the first pair of two objects does.
TEST_F(PairTable, EditsOfTheBlockSurviveASave)
{
    // Each entry gets a fresh world and table. Changes made through a pointer from
    // GetItemFromIndex must stay in the table, since the entries fetch the record again or drop
    // the pointer at once.
    const std::vector<std::pair<const char*, std::function<void(C3dWorld&, CPairCompArray&)>>> edits = {
        {"records", [](C3dWorld&, CPairCompArray& t) {
             // Index 3 is Base-Y and index 10 is X-Y.
             t.GetItemFromIndex(3)->m_Check = !t.GetItemFromIndex(3)->m_Check;
             t.GetItemFromIndex(10)->m_Soft = 0.75f;
         }},
        {"look-ups", [](C3dWorld& w, CPairCompArray& t) {
             t.SetSoft(t.GetIndexPair("Vise", "Door"), 0.5f);
             t.SetCheck(&w, "Base", "Cover", 1);
             t.SetCheck(&w, "Tool", "Jaw", 0);
             // The objects are given as Head, Y although the block lists Y before Head. The record
             // has to take the order of the call, and a look-up with the names the other way round
             // must still find it.
             t.SetIndTextCheckSoft(0, w.FindObject("Head"), w.FindObject("Y"), 1, 2.0f);
             const CPairComponent* set = t.GetItemFromIndex(t.GetIndexPair("Y", "Head"));
             EXPECT_TRUE(set->m_Obj1 == w.FindObject("Head") && set->m_Obj2 == w.FindObject("Y")) << "in that order";
         }},
        {"moved record", [](C3dWorld& w, CPairCompArray& t) {
             // This is pair 0, while the block's own X-Door pair is at 14. The moved record comes
             // first and so decides the flag and tolerance of Door and X, and Base-X is then named
             // by no pair.
             CPairComponent* pair = t.GetItemFromIndex(t.GetIndexPair("Base", "X"));
             pair->m_Obj1 = w.FindObject("Door"); // now a second Door-X pair, before the block's own
             pair->m_Check = 0;
             pair->m_Soft = 0.125f;
         }},
        {"all set", [](C3dWorld& w, CPairCompArray& t) {
             t.SetCheckAll(1);
             // One flag cleared after all were set, so the file must carry a single exception.
             t.SetCheck(&w, "Jaw", "Cover", 0);
             t.SetSoft(0, 0.25f);
         }},
    };
    for (const auto& [what, edit] : edits) {
        SCOPED_TRACE(what);
        C3dWorld world;
        MakeMachine(world);
        CPairCompArray& pairs = world.m_PairCompArray;
        pairs.BuildDefault(&world, 0);
        edit(world, pairs);
        Save(world);
        std::unique_ptr<C3dWorld> back = Read();
        ASSERT_NE(back, nullptr);
        // ExpectSamePairs walks m_Objects, so the list is first rebuilt from the world.
        pairs.BuildObjectList(&world);
        ExpectSamePairs(pairs, back->m_PairCompArray);
    }
}

// Deleting an object inside the block leaves every other pair, in order and with its values.
TEST_F(PairTable, DeleteInsideTheBlockKeepsTheOtherPairsInOrder)
{
    // Each setup changes the table before Y is deleted. Together they cover plain bits, values
    // kept beside the bits, and records whose objects no longer match their place.
    const std::vector<std::pair<const char*, std::function<void(C3dWorld&, CPairCompArray&)>>> setups = {
        {"bits only", [](C3dWorld&, CPairCompArray&) {}},
        {"records and tolerances", [](C3dWorld& w, CPairCompArray& t) {
             t.GetItemFromIndex(t.GetIndexPair("Vise", "Cover"))->m_Soft = 1.5f;
             t.GetItemFromIndex(t.GetIndexPair("Y", "Head"))->m_Check = 1; // goes with Y
             t.SetSoft(t.GetIndexPair("Base", "Door"), 0.5f);
             t.SetSoft(t.GetIndexPair("Tool", "Door"), 0.25f); // goes with Tool
             t.SetCheck(&w, "Jaw", "Door", 0);
         }},
        {"moved record", [](C3dWorld& w, CPairCompArray& t) {
             // Names Y's subtree by position but no longer by object, so it stays.
             t.GetItemFromIndex(t.GetIndexPair("Head", "Cover"))->m_Obj1 = w.FindObject("Jaw");
             // Names the deleted head, though not by position.
             t.GetItemFromIndex(t.GetIndexPair("Base", "Door"))->m_Obj2 = w.FindObject("Head");
         }},
    };
    for (const auto& [what, setup] : setups) {
        SCOPED_TRACE(what);
        C3dWorld world;
        MakeMachine(world);
        CPairCompArray& pairs = world.m_PairCompArray;
        pairs.BuildDefault(&world, 0);
        C3dObject* late = Node(world, "Late", world.FindObject("Base"));
        // Late adds nine pairs behind the 36 of the block, so the deletion has to work on both
        // parts.
        pairs.InsertObject(late);
        setup(world, pairs);
        // Deleting Y takes its subtree along.
        const std::unordered_set<std::string> gone = {"Y", "Head", "Tool"};
        std::vector<Row> expected;
        // The expected rows are chosen by name before the deletion, while the objects can still be
        // read. With bits only, 45 rows shrink to the 21 pairs of seven objects.
        for (const Row& r : Rows(pairs))
            if (!gone.count(r.a) && !gone.count(r.b))
                expected.push_back(r);
        world.DeleteObject(world.FindObject("Y"));
        EXPECT_EQ(Rows(pairs), expected);
        // Ten objects less Y, Head and Tool.
        EXPECT_EQ(pairs.m_Objects.GetSize(), 7);
        // A look-up returns the first pair of two objects, so the index may be lower than i when a
        // pair occurs twice. In the moved-record setup the former Head-Cover row is a second
        // Jaw-Cover, and the look-up gives the earlier one.
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_LE(pairs.GetIndexPair(expected[i].a.c_str(), expected[i].b.c_str()), static_cast<int>(i));
        // GetItemFromIndex builds its record from what is stored after the deletion, so a flag
        // that was not moved along with its pair would show here.
        for (int i = 0; i < pairs.m_Pairs.GetSize(); ++i) // records made now agree with the reads
            EXPECT_EQ(pairs.GetItemFromIndex(i)->m_Check, expected[static_cast<size_t>(i)].check);
    }
}

// The array calls of the builder on the block and after it: the rows of a plain array.
TEST_F(PairTable, ArrayCallsActLikeAnArrayOfPairs)
{
    // The block covers indices 0 to 35 and Late's pairs 36 to 44. Removing three from 34 therefore
    // takes the last two of the block and the first one after it.
    const struct {
        const char* what;
        int from, count; // RemoveAt(from, count), or SetSize(from) when count < 0
    } cases[] = {{"inside the block", 5, 2}, {"across its end", 34, 3}, {"after it", 38, 1},
                 {"shortened into the block", 20, -1}, {"emptied", 0, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        C3dWorld world;
        MakeMachine(world);
        CPairCompArray& pairs = world.m_PairCompArray;
        pairs.BuildDefault(&world, 0);
        pairs.InsertObject(Node(world, "Late", world.FindObject("Base")));
        // A record at 6 and a tolerance at 8 have to follow their pairs. When two pairs are
        // removed from 5, the record goes with its pair and the tolerance moves to index 6.
        pairs.GetItemFromIndex(6)->m_Soft = 0.5f;
        pairs.SetSoft(8, 0.25f);
        std::vector<Row> expected = Rows(pairs);
        ASSERT_EQ(expected.size(), 45u);
        if (c.count < 0) {
            expected.resize(static_cast<size_t>(c.from));
            pairs.m_Pairs.SetSize(c.from);
        } else {
            expected.erase(expected.begin() + c.from, expected.begin() + c.from + c.count);
            pairs.m_Pairs.RemoveAt(c.from, c.count);
        }
        EXPECT_EQ(Rows(pairs), expected);
        // Add returns the place of the new pair, which is the size before the call: 43 after two
        // of 45 were removed, 0 after the table was emptied. Adding must still work in both
        // states.
        const int added = pairs.m_Pairs.Add(CPairComponent::Create(world.FindObject("Door"), world.FindObject("Late"), 1, 0, 0));
        EXPECT_EQ(added, static_cast<int>(expected.size()));
        EXPECT_EQ(pairs.m_Pairs[added]->m_Obj1, world.FindObject("Door"));
    }
    C3dWorld world;
    MakeMachine(world);
    world.m_PairCompArray.BuildDefault(&world, 0);
    // The last valid index is 35. One past it, the array throws while the table's own accessor
    // returns null.
    EXPECT_THROW(world.m_PairCompArray.m_Pairs.GetAt(36), CInvalidArgException);
    EXPECT_EQ(world.m_PairCompArray.GetItemFromIndex(36), nullptr);
}

// Pairs of an inserted object follow the block; the file carries every flag at its canonical place.
TEST_F(PairTable, BlockAndLaterPairsAreWrittenInCanonicalOrder)
{
    C3dWorld world;
    MakeMachine(world);
    CPairCompArray& pairs = world.m_PairCompArray;
    pairs.BuildDefault(&world, 0);
    const int block = pairs.m_Pairs.GetSize();
    C3dObject* late = Node(world, "Late", world.FindObject("X"), true);
    pairs.InsertObject(late);
    EXPECT_EQ(pairs.m_Pairs.BlockSize(), block);
    // Late is paired once with each of the nine objects already listed.
    EXPECT_EQ(pairs.m_Pairs.GetSize(), block + 9);
    EXPECT_GE(pairs.GetIndexPair("Late", "Base"), block);
    // Clearing everything first leaves exactly the four flags set below, so the expected row of
    // the file can be worked out.
    pairs.SetCheckAll(0);
    // The names are given in either order; Late-Vise is Vise-Late in the list.
    const char* on[][2] = {{"Late", "Vise"}, {"Late", "Door"}, {"Base", "Vise"}, {"Cover", "Door"}};
    for (const auto& p : on)
        ASSERT_GE(pairs.SetCheck(&world, p[0], p[1], 1), 0);
    const std::string plain = Save(world);

    // Late is listed after Jaw: Base X Vise Jaw Late Y Head Tool Cover Door.
    pairs.BuildObjectList(&world);
    // Ten objects give 45 flags, which need two 32-bit words.
    std::vector<unsigned> masks(2, 0u);
    // Flag k is bit k % 32 of word k / 32. Base-Vise is flag 1, Vise-Late 18, Late-Door 34 and
    // Cover-Door 44, so the words are 2 + 262144 = 262146 and 4 + 4096 = 4100.
    int k = 0;
    for (int p = 0; p < pairs.m_Objects.GetSize(); ++p)
        for (int q = p + 1; q < pairs.m_Objects.GetSize(); ++q, ++k)
            if (pairs.GetCheck(static_cast<C3dObject*>(pairs.m_Objects[p])->Name,
                               static_cast<C3dObject*>(pairs.m_Objects[q])->Name))
                masks[static_cast<size_t>(k / 32)] |= 1u << (k % 32);
    // The lowest four bits stand for Base with X, Vise, Jaw and Late, and only Base-Vise is on.
    EXPECT_EQ(masks[0] & 0xFu, 0x2u) << "Base-Vise is the second pair";
    const std::string row = "< " + std::to_string(masks[0]) + "," + std::to_string(masks[1]) + " >";
    EXPECT_NE(plain.find(row), std::string::npos) << row << "\n" << plain.substr(plain.find("C3dPairComp"));
    std::unique_ptr<C3dWorld> back = Read();
    ASSERT_NE(back, nullptr);
    ExpectSamePairs(pairs, back->m_PairCompArray);
}

// An object whose index the file does not give loses its own pairs only, also over a second save.
TEST_F(PairTable, AFileWithAMissingIndexKeepsTheOtherPairs)
{
    C3dWorld world;
    // Five root objects with an axis each get the indices 0 to 4 and ten pairs.
    for (const char* name : {"A", "B", "C", "D", "E"})
        Node(world, name, nullptr, true);
    CPairCompArray& pairs = world.m_PairCompArray;
    pairs.BuildDefault(&world, 0);
    pairs.SetCheckAll(0);
    for (const auto& p : {std::pair{"A", "D"}, {"B", "E"}, {"C", "E"}, {"A", "C"}, {"D", "E"}})
        pairs.SetCheck(&world, p.first, p.second, 1);
    std::string plain = Save(world);
    // C's index line (the blanks before the value are the codec's).
    size_t at = plain.find("Object's Pair Compare Index Num");
    // The same label occurs for each object, so the search goes on until the value after it is 2,
    // the index of C.
    for (; at != std::string::npos; at = plain.find("Object's Pair Compare Index Num", at + 1))
        if (plain.compare(plain.find('<', at), 5, "< 2 >") == 0)
            break;
    ASSERT_NE(at, std::string::npos);
    // With five objects, 9 lies outside the range, so no object claims index 2. The replacement
    // has the same length and leaves the rest of the text in place.
    plain.replace(plain.find('<', at), 5, "< 9 >");
    WriteBytes(Path("m.zelmdl"), plain);

    std::unique_ptr<C3dWorld> back = Read("m.zelmdl");
    ASSERT_NE(back, nullptr);
    CPairCompArray& read = back->m_PairCompArray;
    // The four objects that keep their index make 4 * 3 / 2 = 6 pairs.
    EXPECT_EQ(read.m_Pairs.GetSize(), 6);
    for (const char* other : {"A", "B", "D", "E"})
        EXPECT_EQ(read.GetIndexPair("C", other), -1) << other;
    // The remaining flags must be read at their places for five objects, where bit 2 is A-D.
    // Numbering only the four remaining objects would make bit 2 A-E, which has to be 0.
    const struct {
        const char *a, *b;
        int check;
    } expected[] = {{"A", "D", 1}, {"B", "E", 1}, {"D", "E", 1}, {"A", "B", 0}, {"A", "E", 0}, {"B", "D", 0}};
    for (const auto& e : expected)
        EXPECT_EQ(read.GetCheck(e.a, e.b), e.check) << e.a << "-" << e.b;

    Save(*back, "again.zelmdl");
    std::unique_ptr<C3dWorld> again = Read("again.zelmdl");
    ASSERT_NE(again, nullptr);
    for (const auto& e : expected)
        EXPECT_EQ(again->m_PairCompArray.GetCheck(e.a, e.b), e.check) << e.a << "-" << e.b;
    // A-C was on before the first save. Its flag was lost with C's index and must not come back
    // after the second save.
    EXPECT_EQ(again->m_PairCompArray.GetCheck("A", "C"), 0);
}

// Mask rows written by other hands: blanks, a trailing comma, no brackets.
TEST_F(PairTable, MaskRowsAreReadWithLooseSpacing)
{
    C3dWorld world;
    for (int i = 0; i < 9; ++i)
        Node(world, "O" + std::to_string(i), nullptr, true);
    // Nine roots that all have an engine, so each of the 36 default flags is on.
    world.m_PairCompArray.BuildDefault(&world, 0);
    world.m_PairCompArray.SetCheck(&world, "O7", "O8", 0); // the last of 36 flags
    const std::string plain = Save(world);
    // The first 32 flags are all on, which is 4294967295. Flags 32 to 34 give 1 + 2 + 4 = 7, and
    // the cleared flag 35 would have added 8.
    const std::string written = "< 4294967295,7 >";
    const size_t at = plain.find(written);
    ASSERT_NE(at, std::string::npos) << plain.substr(plain.find("C3dPairComp"));
    // All rows hold the same two numbers. The trailing comma must not count as a third word, and
    // the leading zero must not change how the number is read.
    for (const char* row : {"<4294967295 , 7>", "< 4294967295,7, >", "4294967295,7", "< 04294967295,+7 >"}) {
        std::string edited = plain;
        edited.replace(at, written.size(), row);
        WriteBytes(Path("r.zelmdl"), edited);
        std::unique_ptr<C3dWorld> back = Read("r.zelmdl");
        ASSERT_NE(back, nullptr);
        const CPairCompArray& read = back->m_PairCompArray;
        ASSERT_EQ(read.m_Pairs.GetSize(), 36) << row;
        for (int k = 0; k < 36; ++k)
            EXPECT_EQ(read.m_Pairs.CheckAt(k), k == 35 ? 0 : 1) << row << " " << k;
    }
}

} // namespace

// More objects than the table can pair: the save is refused with a message and the old file stays.
TEST_F(PairTable, AModelTooLargeForTheTableIsNotSaved)
{
    const std::string path = Path("big.zelmdl");
    // A file already at the target path shows whether a refused save touches it.
    WriteBytes(path, "the old model");
    C3dWorld world;
    // 257 groups of one parent and 255 children make 65792 objects. Their 2164260736 pairs are
    // more than a signed 32-bit index can count.
    for (int g = 0; g < 257; ++g) {
        C3dObject* group = Node(world, "G" + std::to_string(g), nullptr);
        for (int k = 0; k < 255; ++k)
            Node(world, "N" + std::to_string(g) + "." + std::to_string(k), group);
    }
    C3dCamera camera;
    CString error;
    // The test does not build the table itself, so the refusal has to come out of the save call.
    EXPECT_FALSE(world.SaveWorldFile(path.c_str(), &camera, &error));
    EXPECT_NE(std::string(error.GetString()).find("too many objects for its collision-pair table"), std::string::npos)
        << error.GetString();
    EXPECT_EQ(ReadBytes(path), "the old model");
    // The directory may hold only the old model; anything the save had left beside it would raise
    // the count to 2.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir), std::filesystem::directory_iterator()), 1)
        << "no temporary file is left";
}
