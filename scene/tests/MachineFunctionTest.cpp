// Machine functions: rows through a world file, the layout before macros and sort, and rows that go
// with their objects.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TestFiles.h"
#include "vexel/3dCamera.h"
#include "vexel/3dMachineFunction.h"
#include "vexel/3dObjectNode.h"
#include "vexel/3dWorld.h"
#include "vexel/DefinitionText.h"
#include "vexel/Vexel.h"

namespace {

// The fixed texts come back under other names: "M" through GetMode, "8" through GetMem and
// COOLANT_ON through GetMacro. The row is allocated here and handed on to a table.
CMiscMachFunc* Row(const char* name, C3dObject* object, int tech = 1, int sort = 2)
{
    auto* row = new CMiscMachFunc;
    row->InsertLineDetails(name, object, "M", "8", tech, "COOLANT_ON", sort);
    return row;
}

// The error flag belongs to a global object, so its value is saved and put back after each test.
// Otherwise errors would stay switched off for whatever runs next in the same process.
class MachineFunctions : public TempDirTest {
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
    // With no parent given, the node is added with a null parent. The pointer returned is for
    // lookups and is not to be deleted by the test.
    C3dObject* Node(C3dWorld& world, const char* name, C3dObject* parent = nullptr)
    {
        auto* n = new C3dObjectNode;
        n->Name = name;
        world.AddObject(n, parent);
        return n;
    }
    int m_showErrors = 1;
};

TEST_F(MachineFunctions, RowsReadBackWithTheirObjects)
{
    C3dWorld world;
    C3dObject* door = Node(world, "Door");
    // A row without an object is valid and must come back with a null object and an empty object
    // name.
    world.m_MachFuncArray.AddFunc(Row("Coolant", nullptr, 0, 0));
    world.m_MachFuncArray.AddFunc(Row("Open door", door, 2, 1));
    C3dCamera camera;
    CString error;
    ASSERT_TRUE(world.SaveWorldFile(Path("f.zelmdl").c_str(), &camera, &error));
    std::unique_ptr<C3dWorld> back(C3dWorld::ReadWorldFile(Path("f.zelmdl").c_str(), &camera, &error, nullptr));
    ASSERT_NE(back, nullptr) << error.GetString();
    ASSERT_EQ(back->m_MachFuncArray.GetArrayLen(), 2);
    const CMiscMachFunc* coolant = back->m_MachFuncArray.GetFuncLine(0);
    EXPECT_EQ(coolant->GetFuncName(), "Coolant");
    EXPECT_EQ(coolant->GetObj(), nullptr);
    EXPECT_EQ(coolant->GetObjName(), "");
    EXPECT_EQ(coolant->GetTech(), 0);
    EXPECT_EQ(coolant->GetSort(), 0);
    const CMiscMachFunc* open = back->m_MachFuncArray.GetFuncLine(1);
    // The row must point to the door of the world just loaded, not to the one that was saved.
    EXPECT_EQ(open->GetObj(), back->FindObject("Door"));
    EXPECT_EQ(open->GetMode(), "M");
    EXPECT_EQ(open->GetMem(), "8");
    EXPECT_EQ(open->GetMacro(), "COOLANT_ON");
    EXPECT_EQ(open->GetTech(), 2);
    EXPECT_EQ(open->GetSort(), 1);

}

// A block of version 116 has no macro or sort lines, so its row gets an empty macro and sort 1.
TEST_F(MachineFunctions, OlderBlocksAndEmptyCounts)
{
    struct Case {
        const char* text;
        int version;
        int rows;
        const char* macro;
        int sort;
    } const cases[] = {
        {" Machine Functions < 1 >\r\n\tMachine Function {\r\n\tFunction Name  < Clamp >\r\n\tObject Name    <  >\r\n"
         "\tMode/Group     < M >\r\n\tMember         < 10 >\r\n\tTechnology     < 1 >\r\n\t}\r\n}\r\n",
         116, 1, "", 1},
        {" Machine Functions < 0 >\r\n}\r\n", 125, 1, "kept", 7}, // the rows there stay
    };
    for (const Case& c : cases) {
        WriteBytes(Path("b.txt"), std::string("// Version: 1.25\r\n") + c.text);
        CFile f;
        ASSERT_TRUE(f.Open(Path("b.txt").c_str(), CFile::modeRead));
        CArchive ar(&f, CArchive::load);
        CDefinitionFile def(ar);
        CString line;
        // The version line is taken here, so that Serialize starts at the line with the count.
        def.ReadLine(line);
        CMiscMachFuncArray table;
        // Both cases start with this row in the table. A count of 1 therefore means it was
        // replaced by Clamp in the first case and left alone in the second.
        auto* kept = new CMiscMachFunc;
        kept->InsertLineDetails("old", nullptr, "", "", 0, "kept", 7);
        table.AddFunc(kept);
        table.Serialize(ar, c.version, nullptr);
        ASSERT_EQ(table.GetArrayLen(), c.rows) << c.version;
        EXPECT_EQ(table.GetFuncLine(0)->GetMacro(), c.macro) << c.version;
        EXPECT_EQ(table.GetFuncLine(0)->GetSort(), c.sort) << c.version;
    }
}

TEST_F(MachineFunctions, RowsGoWithTheirObjects)
{
    C3dWorld world;
    C3dObject* head = Node(world, "Head");
    C3dObject* spindle = Node(world, "Spindle", head);
    C3dObject* door = Node(world, "Door");
    CMiscMachFuncArray& table = world.m_MachFuncArray;
    // With the coolant row the table holds six: door, door, head, spindle, door, coolant. Two
    // adjacent door rows would reveal a removal loop that skips the row moving up into a freed
    // place.
    for (C3dObject* o : {door, door, head, spindle, door})
        table.AddFunc(Row(o->Name, o));
    table.AddFunc(Row("Coolant", nullptr));
    table.ClearObj(door); // two neighbours and a later one
    ASSERT_EQ(table.GetArrayLen(), 3);
    // This removes the row of the head itself. Deleting the head below can then only take the
    // spindle's row, which is reached through the child object.
    table.DeleteFunc(0);
    ASSERT_EQ(table.GetArrayLen(), 2);
    EXPECT_EQ(table.GetFuncLine(0)->GetFuncName(), "Spindle");
    EXPECT_EQ(table.GetFuncLine(1)->GetFuncName(), "Coolant");
    table.DeleteFunc(5); // out of range: nothing
    // Deleting an object takes the rows of its subtree.
    world.DeleteObject(head);
    ASSERT_EQ(table.GetArrayLen(), 1);
    // The coolant row belongs to no object, so no deletion of objects takes it.
    EXPECT_EQ(table.GetFuncLine(0)->GetFuncName(), "Coolant");
}

} // namespace
