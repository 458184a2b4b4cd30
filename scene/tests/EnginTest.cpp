// Machine axes and the engine list: blocks of every version, motion, slaves, copies and numbering.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "vexel/3dObjectEngin.h"
#include "vexel/3dObjectNode.h"
#include "vexel/3dWorld.h"
#include "vexel/AttachBase.h"
#include "vexel/DefinitionText.h"
#include "vexel/3dMacro.h"
#include "vexel/PostEngineCalls.h"

namespace {

// Fixture for single axis blocks. Both helpers put a line "NEXT" after the block or expect one
// there, so a reader that takes one line too many or too few is caught even when the fields look
// right.
class AxisBlocks : public TempDirTest {
protected:
    // Writes the axis, reads it back into a new axis of the same kind at the given version.
    template <class T> std::unique_ptr<T> RoundTrip(T& axis) {
        // Starts from defaults, so a field that is not read back keeps its default. The checks in
        // the lambdas leave only the lambda when they fail; back is returned either way.
        auto back = std::make_unique<T>();
        StoreThenLoad(
            Path("axis.txt"),
            [&](CArchive& ar) {
                // The version line must come first because the loader reads a first line before
                // the block. Versions are passed on in hundredths, 1.25 as 125.
                WriteDefinitionLine(ar, "// Version: 1.25\r\n");
                axis.Serialize(ar, 125, &world);
                WriteDefinitionLine(ar, "NEXT\r\n");
            },
            [&](CArchive& ar) {
                CDefinitionFile f(ar);
                CString line;
                ASSERT_TRUE(f.ReadLine(line));
                // Takes the block's opening line, which Serialize expects to be consumed already
                // when it loads.
                ASSERT_TRUE(ReadDefinitionLine(ar, line));
                back->Serialize(ar, 125, &world);
                EXPECT_FALSE(f.HasFailed()) << f.Failure().GetString();
                // Empty lines may follow the block; they are passed over until the marker or the
                // end of the file.
                do
                    ASSERT_TRUE(ReadDefinitionLine(ar, line));
                while (line.IsEmpty());
                EXPECT_EQ(line, "NEXT"); // aligned
            });
        return back;
    }
    // Reads a plain block (after its first line) at the file's version.
    template <class T> void ReadPlain(const std::string& text, T& axis, bool old) {
        // The text must hold a version line, one opening line, the block and then NEXT. The flag
        // old selects OldSerialize, the reader for the older layout.
        WriteBytes(Path("plain.txt"), text);
        CFile f;
        ASSERT_TRUE(f.Open(Path("plain.txt").c_str(), CFile::modeRead));
        CArchive ar(&f, CArchive::load);
        CDefinitionFile def(ar);
        CString line;
        ASSERT_TRUE(def.ReadLine(line));
        const int version = DefinitionFileVersion(line, 100);
        // Drops the line before the fields: the class name with its brace for Serialize, the Type
        // line for OldSerialize.
        ASSERT_TRUE(ReadDefinitionLine(ar, line));
        if (old)
            axis.OldSerialize(ar, version, &world);
        else
            axis.Serialize(ar, version, &world);
        EXPECT_FALSE(def.HasFailed()) << def.Failure().GetString();
        // No empty lines are skipped here, so the reader has to stop exactly before NEXT. The
        // newer blocks end in a brace and an empty line, the old ones in the brace alone.
        ASSERT_TRUE(ReadDefinitionLine(ar, line));
        EXPECT_EQ(line, "NEXT");
    }
    // Passed to both storing and loading, so settings such as the unit are the same on both sides.
    C3dWorld world;
};

// The order of 1 matters for slaves: the list never solves an axis of order 0.
TEST(Axis, NewAxisDefaultsLetItMove) {
    C3dObjectEngin axis;
    EXPECT_EQ(axis.m_Maximum, 9999.999);
    EXPECT_EQ(axis.m_Minimum, -9999.999);
    EXPECT_EQ(axis.m_LimitMinimum, 1);
    EXPECT_EQ(axis.m_LimitMaximum, 1);
    EXPECT_EQ(axis.m_Name, "X");
    EXPECT_EQ(axis.m_DirFlag, 9);
    EXPECT_EQ(axis.m_Cut, 1);
    EXPECT_EQ(axis.m_SlaveOrder, 1);
}

// Kind 1 is linear and kind 2 rotary. A reversed axis reports its direction negated, and a tiny
// component such as 1e-14 must come out as exactly 0, since the comparison has no tolerance.
TEST(Axis, TransformReportsSignedDirectionAndValue) {
    struct {
        int kind, reverse;
        double dir[3], expect[3];
    } cases[] = {
        {1, 1, {0, 0, 1}, {0, 0, -1}},
        {1, 0, {1e-14, 2, 0}, {0, 2, 0}},
        {2, 1, {0, 1, 0}, {0, -1, 0}},
    };
    for (const auto& c : cases) {
        std::unique_ptr<C3dObjectEngin> axis;
        if (c.kind == 1)
            axis = std::make_unique<C3dObjectEnginLinear>();
        else {
            auto* r = new C3dObjectEnginRotary;
            // The centre is a rotary field, so it is set before the pointer is handed over as a
            // base pointer.
            r->m_Center[0] = 5;
            axis.reset(r);
        }
        axis->m_Reverse = c.reverse;
        for (int i = 0; i < 3; ++i)
            axis->m_Direction[i] = c.dir[i];
        axis->m_Home = 12.5;
        double centre[4], direction[4], value = 0;
        // No axis reports -1, so a type that was never filled in is noticed.
        int type = -1;
        axis->GetEnginTransform(centre, direction, value, type);
        EXPECT_EQ(type, c.kind);
        EXPECT_EQ(value, 12.5);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(direction[i], c.expect[i]);
        EXPECT_EQ(direction[3], 0);
        // A linear axis has no centre and must report 0, not leave the array unset.
        EXPECT_EQ(centre[0], c.kind == 2 ? 5 : 0);
    }
}

// Every stored field comes back; an expression with ">" comes back whole.
TEST_F(AxisBlocks, LinearAndRotaryReadBackFieldByField) {
    // The axis's own unit is not set in this test, yet 2 is expected back: it follows the world.
    world.m_Unit = 2;
    C3dObjectEnginRotary rotary;
    rotary.m_Name = "B axis";
    rotary.m_RegName = "B";
    rotary.m_Reverse = 1;
    rotary.m_Maximum = 360;
    rotary.m_Minimum = -360;
    // The two limit flags are given different values, so reading them in swapped order would fail.
    rotary.m_LimitMinimum = 0;
    rotary.m_RapidMove = 500;
    rotary.m_MinimumStep = 0.001;
    rotary.m_HP = 7;
    rotary.m_Home = 33.25;
    rotary.m_ToolChange = 90;
    rotary.m_MoveForTool = 1;
    rotary.m_Acceleration = 2;
    rotary.m_Deceleration = 3;
    rotary.m_UseAcce = 1;
    rotary.m_UseDec = 1;
    rotary.m_Channel = "2";
    rotary.m_DirFlag = 1;
    rotary.m_LocalDirection = 1;
    rotary.m_Cut = 0;
    rotary.m_Slave = 1;
    // The ">" is also the character that closes a value in the file, so the reader must not stop
    // at the first one.
    rotary.m_SlaveExpr = "MACHINE.X > 10 ? MACHINE.X : 0";
    rotary.m_SlaveOrder = 3;
    rotary.m_Direction[1] = 1;
    rotary.m_Center[2] = 4;
    rotary.m_LocalCenter = 1;
    rotary.m_SignForDir = 1;
    rotary.m_ShortWay = 1;
    rotary.m_Spin = 1;
    // The axis owns its attachments and frees them, so they must come from new and must not be
    // shared with another axis.
    rotary.m_DirectionFace = new CAttachFaceIndex(2, "Table");
    rotary.m_CenterPoint = new CAttachPointEdit(1, 2, 3);
    const double turned[16] = {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // Thirds have no exact binary form. The exact comparison below holds only if the file keeps
    // enough digits to restore the same double.
    for (int i = 0; i < 16; ++i)
        rotary.m_StoredRotation[i] = turned[i] / 3.0;
    auto back = RoundTrip(rotary);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(back->m_StoredRotation[i], turned[i] / 3.0) << i;
    EXPECT_EQ(back->m_Name, "B axis");
    EXPECT_EQ(back->m_RegName, "B");
    EXPECT_EQ(back->m_Unit, 2);
    EXPECT_EQ(back->m_Reverse, 1);
    EXPECT_EQ(back->m_Maximum, 360);
    EXPECT_EQ(back->m_Minimum, -360);
    EXPECT_EQ(back->m_LimitMinimum, 0);
    EXPECT_EQ(back->m_LimitMaximum, 1);
    EXPECT_EQ(back->m_RapidMove, 500);
    EXPECT_EQ(back->m_MinimumStep, 0.001);
    EXPECT_EQ(back->m_HP, 7);
    EXPECT_EQ(back->m_Home, 33.25);
    EXPECT_EQ(back->m_ToolChange, 90);
    EXPECT_EQ(back->m_MoveForTool, 1);
    EXPECT_EQ(back->m_Acceleration, 2);
    EXPECT_EQ(back->m_Deceleration, 3);
    EXPECT_EQ(back->m_UseAcce, 1);
    EXPECT_EQ(back->m_UseDec, 1);
    EXPECT_EQ(back->m_Channel, "2");
    EXPECT_EQ(back->m_DirFlag, 1);
    EXPECT_EQ(back->m_LocalDirection, 1);
    EXPECT_EQ(back->m_Cut, 0);
    EXPECT_EQ(back->m_Slave, 1);
    EXPECT_EQ(back->m_SlaveExpr, "MACHINE.X > 10 ? MACHINE.X : 0");
    EXPECT_EQ(back->m_SlaveOrder, 3);
    EXPECT_EQ(back->m_Direction[1], 1);
    EXPECT_EQ(back->m_Center[2], 4);
    EXPECT_EQ(back->m_LocalCenter, 1);
    EXPECT_EQ(back->m_SignForDir, 1);
    EXPECT_EQ(back->m_ShortWay, 1);
    EXPECT_EQ(back->m_Spin, 1);
    // The kind is asserted before the cast, because a static_cast to the wrong attachment class
    // would read foreign memory.
    ASSERT_TRUE(back->m_DirectionFace && back->m_DirectionFace->IsKindOf(CAttachFaceIndex::GetThisClass()));
    EXPECT_EQ(static_cast<CAttachFaceIndex*>(back->m_DirectionFace)->m_ObjectName, "Table");
    ASSERT_TRUE(back->m_CenterPoint && back->m_CenterPoint->IsKindOf(CAttachPointEdit::GetThisClass()));
    EXPECT_EQ(static_cast<CAttachPointEdit*>(back->m_CenterPoint)->m_Edit[2], 3);

    // Without attachments the closing lines still line up (the machine load makes such axes).
    C3dObjectEnginRotary plain;
    // These flags are stored close to the attachments, so they would take values from wrong lines
    // if a missing attachment shifted the reading.
    plain.m_SignForDir = 1;
    plain.m_ShortWay = 1;
    plain.m_Spin = 1;
    auto plainBack = RoundTrip(plain);
    EXPECT_EQ(plainBack->m_SignForDir, 1);
    EXPECT_EQ(plainBack->m_Spin, 1);
    EXPECT_EQ(plainBack->m_CenterPoint, nullptr);

    // The face is optional, and the stored origin must come back in both forms. The face repeats
    // the axis direction, so the expected direction is the same with and without it.
    for (bool withFace : {false, true}) {
        C3dObjectEnginLinear linear;
        linear.m_Name = "Z";
        linear.m_Direction[2] = 1;
        linear.m_Direction[0] = 0;
        if (withFace) linear.m_DirectionFace = new CAttachFaceEdit(0, 0, 1);
        linear.m_StoredOrigin[0] = 0.1;
        linear.m_StoredOrigin[2] = -250;
        auto linearBack = RoundTrip(linear);
        EXPECT_EQ(linearBack->m_Name, "Z");
        EXPECT_EQ(linearBack->m_StoredOrigin[0], 0.1);
        EXPECT_EQ(linearBack->m_StoredOrigin[2], -250);
        EXPECT_EQ(linearBack->m_StoredRotation[0], 1); // a default is not written and stays
        EXPECT_EQ(linearBack->m_StoredRotation[1], 0);
        EXPECT_EQ(linearBack->m_Direction[2], 1);
        EXPECT_EQ(linearBack->m_DirectionFace != nullptr, withFace);
        EXPECT_EQ(linearBack->m_Slave, 0);
    }
}

std::string BaseLines(bool regName, bool cut, const char* slave) {
    std::string s = "\tName          < Y >\r\n";
    if (regName) s += "\tRegName          < RY >\r\n";
    s +=
        "\tUnit          < 1 >\r\n\tLocal Direction < 0 >\r\n\tDirFlag       < 1 >\r\n\tReverse       < 0 "
        ">\r\n"
        "\tMinimum Step  < 0.01 >\r\n\tRapid Move    < 100 >\r\n\tHome          < 4.5 >\r\n"
        "\tTool Change   < 0 >\r\n\tMove For Tool < 0 >\r\n\tMaximum       < 50 >\r\n"
        "\tMinimum       < -50 >\r\n\tLimit Maximum < 1 >\r\n\tLimit Minimum < 1 >\r\n"
        "\tAcceleration  < 0 >\r\n\tUse Acce      < 0 >\r\n\tDeceleration  < 0 >\r\n\tUse Dec       < 0 >\r\n"
        "\tHP            < 100 >\r\n\tChannel        < 1 >\r\n\tIndex          < 2 >\r\n";
    if (cut) s += "\tCut            < 0 >\r\n";
    s += slave;
    return s;
}

// The version gates of the base lines: register name and cut from 1.12, slaves from 1.24.
TEST_F(AxisBlocks, OlderBlocksReadWhatTheyHold) {
    // The columns say which optional lines the block holds and what must result. Without a
    // register name the axis name "Y" is used, and without a cut line the default 1 stays; the
    // text writes 0, so the two can be told apart. In 1.24 a slave flag of 0 stands alone, while 1
    // is followed by three more lines.
    struct Case {
        const char* version;
        bool regName, cut;
        const char* slave;
        const char* expectRegName;
        int expectCut, expectSlave;
    } cases[] = {
        {"1.11", false, false, "", "Y", 1, 0},
        {"1.23", true, true, "", "RY", 0, 0},
        {"1.24", true, true, "\tSlave            < 0 >\r\n", "RY", 0, 0},
        {"1.24", true, true,
         "\tSlave            < 1 >\r\n\tSlaveMacro    < 0 >\r\n\tSlaveExpr     < MACHINE.X*2 >\r\n"
         "\tSlaveOrder    < 2 >\r\n",
         "RY", 0, 1},
    };
    for (const Case& c : cases) {
        // Direction comes after the base lines, so it is right only if each version consumed
        // exactly the lines it holds.
        const std::string text = std::string("// Version: ") + c.version + "\r\nC3dObjectEnginLinear {\r\n" +
                                 BaseLines(c.regName, c.cut, c.slave) +
                                 "\tDirection     < 0 1 0 >\r\n}\r\n\r\nNEXT\r\n";
        C3dObjectEnginLinear axis;
        ReadPlain(text, axis, false);
        EXPECT_EQ(axis.m_RegName, c.expectRegName) << c.version;
        EXPECT_EQ(axis.m_Cut, c.expectCut) << c.version;
        EXPECT_EQ(axis.m_Slave, c.expectSlave) << c.version;
        EXPECT_EQ(axis.m_Home, 4.5);
        EXPECT_EQ(axis.m_Index, 2u);
        EXPECT_EQ(axis.m_Direction[1], 1);
    }
}

// Blocks of 1.22 and older: before 1.05 a typed direction and a typed centre are made.
TEST_F(AxisBlocks, OldStyleBlocks) {
    // This layout has no attachment blocks, only plain vectors. Direction 0 0 1 must become a
    // CAttachFaceEdit and centre 1 2 3 a CAttachPointEdit. The channel comes last here, after the
    // rotary lines.
    const std::string rotary104 =
        "// Version: 1.04\r\n\tType          < 2 >\r\n"
        "\tUnit          < 1 >\r\n\tDirection     < 0 0 1 >\r\n"
        "\tDirFlag       < 2 >\r\n\tReverse       < 1 >\r\n\tMinimum Step  < 0.01 >\r\n"
        "\tRapid Move    < 100 >\r\n\tHome          < 30 >\r\n\tTool Change   < 0 >\r\n"
        "\tMove For Tool < 0 >\r\n\tMaximum       < 360 >\r\n\tMinimum       < -360 >\r\n"
        "\tLimit Maximum < 1 >\r\n\tLimit Minimum < 1 >\r\n\tAcceleration  < 0 >\r\n"
        "\tUse Acce      < 0 >\r\n\tDeceleration  < 0 >\r\n\tUse Dec       < 0 >\r\n"
        "\tHP            < 100 >\r\n\tCenter        < 1 2 3 >\r\n"
        "\tSign For Dir  < 1 >\r\n\tChannel        < 1 >\r\n}\r\nNEXT\r\n";
    C3dObjectEnginRotary rotary;
    ReadPlain(rotary104, rotary, true);
    EXPECT_EQ(rotary.m_Home, 30);
    EXPECT_EQ(rotary.m_Reverse, 1);
    EXPECT_EQ(rotary.m_SignForDir, 1);
    EXPECT_EQ(rotary.m_Channel, "1");
    // The pointer is tested before the kind, since the attachments exist only if the reader made
    // them.
    ASSERT_TRUE(rotary.m_DirectionFace && rotary.m_DirectionFace->IsKindOf(CAttachFaceEdit::GetThisClass()));
    EXPECT_EQ(static_cast<CAttachFaceEdit*>(rotary.m_DirectionFace)->m_Edit[2], 1);
    ASSERT_TRUE(rotary.m_CenterPoint && rotary.m_CenterPoint->IsKindOf(CAttachPointEdit::GetThisClass()));
    EXPECT_EQ(static_cast<CAttachPointEdit*>(rotary.m_CenterPoint)->m_Edit[1], 2);

    // Here the attachment is a nested block between the direction and the base lines, and one of
    // its expressions contains ">". The Spare line before Cut has to be passed over: the cut of 0
    // differs from the default 1, so a reader out of step would show.
    const std::string linear112 =
        "// Version: 1.12\r\n\tType          < 1 >\r\n"
        "\tUnit          < 1 >\r\n\tDirection     < 1 0 0 >\r\n"
        "\tCAttachFaceEdit {\r\n\t\tDirection < 1 0 0 > \r\n"
        "\t\tDirection_X_Expr < L > 2 >\r\n\t\tDirection_Y_Expr < 0 >\r\n"
        "\t\tDirection_Z_Expr < 0 >\r\n\t}\r\n"
        "\tLocal Direction < 0 >\r\n\tDirFlag       < 0 >\r\n\tReverse       < 0 >\r\n"
        "\tMinimum Step  < 0.01 >\r\n\tRapid Move    < 100 >\r\n\tHome          < 7 >\r\n"
        "\tTool Change   < 0 >\r\n\tMove For Tool < 0 >\r\n\tMaximum       < 50 >\r\n"
        "\tMinimum       < -50 >\r\n\tLimit Maximum < 1 >\r\n\tLimit Minimum < 1 >\r\n"
        "\tAcceleration  < 0 >\r\n\tUse Acce      < 0 >\r\n\tDeceleration  < 0 >\r\n"
        "\tUse Dec       < 0 >\r\n\tHP            < 100 >\r\n\tChannel        < 1 >\r\n"
        "\tIndex          < 1 >\r\n\tSpare < 0 >\r\n\tCut            < 0 >\r\n}\r\nNEXT\r\n";
    C3dObjectEnginLinear linear;
    ReadPlain(linear112, linear, true);
    EXPECT_EQ(linear.m_Home, 7);
    EXPECT_EQ(linear.m_Cut, 0);
    EXPECT_EQ(linear.m_Index, 1u);
    ASSERT_NE(linear.m_DirectionFace, nullptr);
    EXPECT_EQ(static_cast<CAttachFaceEdit*>(linear.m_DirectionFace)->m_EditExpr[0], "L > 2");
}

// ---- slaves, solver keys, copies ------------------------------------------------------------------

C3dObjectEngin* AddAxis(C3dWorld& world, const char* name, double home, const char* channel = "") {
    // The list owns the axis from Append on; callers get a borrowed pointer that is valid until
    // the list deletes the axis.
    auto* axis = new C3dObjectEnginLinear;
    axis->m_Name = name;
    axis->m_Home = home;
    axis->m_Channel = channel;
    world.m_EngineList.Append(axis);
    return axis;
}

TEST(AxisSlave, ExpressionReferencesBecomeValues) {
    C3dWorld world;
    AddAxis(world, "X", 10);
    AddAxis(world, "Y", 5);
    C3dObjectEngin* s = AddAxis(world, "S", 0);
    s->m_Slave = 1;
    // Each MACHINE.name is replaced by that axis's m_Home with six decimals, and an unknown name
    // stays as it is. The added brackets keep a negative value together as one operand: with X at
    // -3, a bare "-3^2" could be read as -(3^2).
    struct {
        const char* expr;
        const char* prepared;
    } cases[] = {
        {"MACHINE.X*2+MACHINE.Y", "(10.000000)*2+(5.000000)"},
        {"MACHINE.Q+1", "MACHINE.Q+1"},
        {"(MACHINE.Y)^2 - MACHINE.X", "((5.000000))^2 - (10.000000)"},
    };
    for (const auto& c : cases) {
        s->m_SlaveExpr = c.expr;
        // Only prepares the text in m_SlaveSolverExpr; m_Home changes later, when the solved value
        // is handed back.
        s->SlaveSolver(&world);
        EXPECT_EQ(s->m_SlaveSolverExpr, c.prepared);
    }
    C3dObjectNode owner;
    owner.Name = "Head";
    s->SolverPutObject(&owner, "Head.ENGINE");
    // The key given is the prefix of the parameter names, here "Head.ENGINE" followed by "_SLAVE".
    ASSERT_EQ(owner.SolverParameters.GetSize(), 3);
    EXPECT_EQ(owner.SolverParameters[0], "Head.ENGINE_SLAVE");
    double solved = 17.5;
    // The way back uses only the end of the name, without the prefix. The key is passed as a
    // writable buffer, hence the std::string.
    std::string key = "SLAVE";
    // The third argument is the kind of the value: kind 3 must be ignored although a double is
    // behind the pointer, and kind 1 is taken as the new position.
    s->SolverSetObject(key.data(), &solved, 3, &world);
    EXPECT_EQ(s->m_Home, 0);
    s->SolverSetObject(key.data(), &solved, 1, &world);
    EXPECT_EQ(s->m_Home, 17.5);
}

// A macro slave runs only a macro of the world's own list, named plainly.
TEST(AxisSlave, MacroSlavesRunOnlyTheWorldsOwnMacros) {
    C3dWorld world;
    C3dObjectEngin* s = AddAxis(world, "S", 3);
    s->m_Slave = 1;
    s->m_SlaveMacro = 1;
    // The world has no macros here, so none of the names can match, and the 3 in m_Home must
    // survive each attempt.
    for (const char* name : {"NOSUCH", "CALC;SYSTEM(rm)", "A B"}) {
        s->m_SlaveExpr = name;
        s->SlaveSolver(&world);
        EXPECT_EQ(s->m_Home, 3) << name;
    }
}

TEST(AxisKeys, AttachmentKeysReachTheirAttachments) {
    C3dWorld world;
    C3dObjectEnginRotary rotary;
    rotary.m_DirectionFace = new CAttachFaceEdit(1, 0, 0);
    rotary.m_CenterPoint = new CAttachPointEdit(0, 0, 0);
    double v = 4;
    // The start of the key chooses the receiver: DIRECTION_ goes to the face, CENTER_ to the
    // point, and SLAVE sets the axis position itself.
    for (const char* k : {"DIRECTION_EDIT_Z", "CENTER_EDIT_Y", "SLAVE"}) {
        std::string key = k;
        rotary.SolverSetObject(key.data(), &v, 1, &world);
    }
    EXPECT_EQ(static_cast<CAttachFaceEdit*>(rotary.m_DirectionFace)->m_Edit[2], 4);
    EXPECT_EQ(static_cast<CAttachPointEdit*>(rotary.m_CenterPoint)->m_Edit[1], 4);
    EXPECT_EQ(rotary.m_Home, 4);
    // Solved values first land in the attachments; CalcMove carries them over into the axis's
    // direction and centre. The direction is not scaled to unit length, as its third component
    // stays 4.
    rotary.CalcMove(&world);
    EXPECT_EQ(rotary.m_Direction[2], 4);
    EXPECT_EQ(rotary.m_Center[1], 4);
}

TEST(AxisCopy, CopiesCarryTheirOwnAttachments) {
    C3dObjectEnginRotary from, to;
    from.m_Name = "C";
    from.m_Home = 45;
    from.m_SavedHome = 9;
    from.m_Spin = 1;
    // Working text of the solver, which a copy must not take over; SlaveSolver makes it anew from
    // the expression.
    from.m_SlaveSolverExpr = "prepared";
    from.m_DirectionFace = new CAttachFaceIndex(3, "Base");
    from.m_StoredRotation[1] = 0.5;
    // The source has no centre, so the copy has to remove this one instead of leaving it in place.
    to.m_CenterPoint = new CAttachPointEdit(1, 1, 1);
    from.Copy(&to);
    EXPECT_EQ(to.m_StoredRotation[1], 0.5);
    EXPECT_EQ(to.m_Name, "C");
    EXPECT_EQ(to.m_Home, 45);
    EXPECT_EQ(to.m_SavedHome, 9);
    EXPECT_EQ(to.m_Spin, 1);
    EXPECT_EQ(to.m_SlaveSolverExpr, "");
    ASSERT_NE(to.m_DirectionFace, nullptr);
    // Both axes free their attachments, so a shared pointer would be freed twice.
    EXPECT_NE(to.m_DirectionFace, from.m_DirectionFace);
    EXPECT_EQ(static_cast<CAttachFaceIndex*>(to.m_DirectionFace)->m_ObjectName, "Base");
    EXPECT_EQ(to.m_CenterPoint, nullptr); // the target's own was freed
    C3dObjectEnginLinear linear;
    // The qualified call bypasses the rotary override, whose extra fields a linear target does not
    // have. The base copy carries the name but no attachment.
    from.C3dObjectEngin::Copy(&linear); // the base copy across kinds
    EXPECT_EQ(linear.m_Name, "C");
    EXPECT_EQ(linear.m_DirectionFace, nullptr);
}

// ---- the engine list ------------------------------------------------------------------------------

class EngineList : public TempDirTest {
protected:
    C3dWorld world;
};

TEST_F(EngineList, NumbersByOccurrenceAndByPosition) {
    // Three axes share channel 1 and the last is on channel 2. Indexes count equal names within
    // one channel: the second X on channel 1 gets 2, while the X on channel 2 starts again at 1.
    C3dObjectEngin* axes[4] = {AddAxis(world, "X", 0, "1"), AddAxis(world, "X", 0, "1"),
                               AddAxis(world, "Y", 0, "1"), AddAxis(world, "X", 0, "2")};
    world.m_EngineList.SetIndex();
    const unsigned occurrence[4] = {1, 2, 1, 1};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(axes[i]->m_Index, occurrence[i]);
    // The last argument is the occurrence, so 2 picks the second X of channel 1.
    EXPECT_EQ(world.m_EngineList.Find(CString("X"), CString("1"), 2), axes[1]);
    EXPECT_EQ(world.m_EngineList.Find(axes[3]), axes[3]);
    // The cast selects the overload that takes an axis; a bare nullptr would not say which Find is
    // meant.
    EXPECT_EQ(world.m_EngineList.Find(static_cast<C3dObjectEngin*>(nullptr)), nullptr);
    {
        CFile f;
        ASSERT_TRUE(f.Open(Path("list.txt").c_str(), CFile::modeCreate | CFile::modeWrite));
        CArchive ar(&f, CArchive::store);
        world.m_EngineList.Serialize(ar, 125, &world);
        // The archive buffers its output, so it is closed before the file under it.
        ar.Close();
        f.Close();
    }
    // Storing the list has changed the numbering to plain positions 1 to 4, whatever the names and
    // channels; the deletions below bring back the count by occurrence.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(axes[i]->m_Index, static_cast<unsigned>(i + 1));
    auto* stranger = new C3dObjectEnginLinear;
    world.m_EngineList.Delete(stranger); // deleted although not listed; the rest renumbered
    EXPECT_EQ(axes[1]->m_Index, 2u);
    EXPECT_EQ(world.m_EngineList.GetCount(), 4);
    // This frees axes[0], which must not be used afterwards. The second X is now the first on its
    // channel and gets 1.
    world.m_EngineList.Delete(axes[0]);
    EXPECT_EQ(world.m_EngineList.GetCount(), 3);
    EXPECT_EQ(axes[1]->m_Index, 1u);
}

TEST_F(EngineList, SlavesAreSolvedByOrder) {
    AddAxis(world, "X", 2);
    // Covers a tie (2 and 2), the excluded 0 and the negative order. Only the count and the
    // prepared texts are checked here; the sequence itself is observed in the macro test further
    // down.
    struct {
        const char* name;
        int order;
    } slaves[] = {{"A", 2}, {"B", 1}, {"C", 2}, {"D", 0}, {"E", -1}};
    std::vector<C3dObjectEngin*> axes;
    for (const auto& s : slaves) {
        C3dObjectEngin* a = AddAxis(world, s.name, 0);
        a->m_Slave = 1;
        a->m_SlaveOrder = s.order;
        a->m_SlaveExpr = "MACHINE.X";
        axes.push_back(a);
    }
    EXPECT_EQ(world.m_EngineList.SlaveSolver(&world), 4); // order 0 never; -1 after all others
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(axes[i]->m_SlaveSolverExpr, i == 3 ? "" : "(2.000000)") << slaves[i].name;
    // A world whose only axis is no slave solves nothing.
    C3dWorld none;
    AddAxis(none, "X", 1);
    EXPECT_EQ(none.m_EngineList.SlaveSolver(&none), 0);
}

} // namespace

namespace {

// Answers macro runs: records the calls and returns a value per macro.
class MacroEngine : public CPostEngineCalls {
public:
    // Installs itself as the engine for the whole program and keeps the one before, which the
    // destructor puts back. Instances must therefore end in the reverse order of their creation.
    MacroEngine() : m_previous(SetPostEngineCalls(this)) {}
    ~MacroEngine() override { SetPostEngineCalls(m_previous); }
    // These calls only give fixed answers and are not recorded; CallMacro alone keeps a log.
    void SetEiSo2aPt(GlVar, int) override {}
    int CreateModelMacro(int, const char*, GlVar) override { return 1; }
    ZelMacro* GetStPntm(GlVar) override { return nullptr; }
    int MacUnld(GlVar, ZelMacro*) override { return 1; }
    int CallMacro(const char* callText, GlVar) override {
        calls.push_back(callText);
        // GetMacReturn is not told which macro it answers for, so the latest call is remembered.
        last = calls.back();
        return 1;
    }
    // The returned number is the kind of the value: 1 for a double, 2 for an int, 3 for text. The
    // pointer leads into this object and is valid only while it lives.
    int GetMacReturn(GlVar, void** value) override {
        if (last == "ZEL_MACHINE@MB") {
            *value = &integer;
            return 2;
        }
        if (last == "ZEL_MACHINE@MT") {
            *value = &text;
            return 3;
        }
        *value = &real;
        return 1;
    }
    std::vector<std::string> calls;
    std::string last;
    int integer = 7;
    double real = 2.5;
    char text[4] = "abc";
    CPostEngineCalls* m_previous;
};

// Slaves of orders 2, 1, 2 run as the second, then the first and the third; a macro's numeric return
// becomes the axis value, any other return leaves it.
TEST(EngineListMacros, MacroSlavesRunInOrderAndTakeTheirValues) {
    C3dWorld world;
    // Must exist before SlaveSolver runs. Declared after the world, it is destroyed first, so the
    // earlier engine is back when the world goes.
    MacroEngine engine;
    // MA returns the double 2.5, MB the integer 7, which is converted, and MT a text, so its axis
    // must keep the starting value -1.
    struct {
        const char* axis;
        const char* macro;
        int order;
        double expect;
    } slaves[] = {{"A", "MA", 2, 2.5}, {"B", "MB", 1, 7}, {"C", "MT", 2, -1}};
    for (const auto& s : slaves) {
        world.m_MacroArray.Add("");
        CString head;
        head.Format("%s/*", s.macro);
        world.m_MacroArray.GetItemFromIndex(world.m_MacroArray.GetCount() - 1)->m_BodyLines.Add(head);
        C3dObjectEngin* a = AddAxis(world, s.axis, -1);
        a->m_Slave = 1;
        a->m_SlaveMacro = 1;
        a->m_SlaveExpr = s.macro;
        a->m_SlaveOrder = s.order;
    }
    EXPECT_EQ(world.m_EngineList.SlaveSolver(&world), 3);
    // Asserted before the entries are read, since a shorter log would be indexed past its end.
    ASSERT_EQ(engine.calls.size(), 3u);
    // The call text is a fixed prefix and the macro's name. B has the lowest order and runs first;
    // A and C share order 2 and keep their places in the list.
    EXPECT_EQ(engine.calls[0], "ZEL_MACHINE@MB");
    EXPECT_EQ(engine.calls[1], "ZEL_MACHINE@MA");
    EXPECT_EQ(engine.calls[2], "ZEL_MACHINE@MT");
    for (const auto& s : slaves)
        EXPECT_EQ(world.m_EngineList.Find(CString(s.axis))->m_Home, s.expect) << s.axis;
}

} // namespace
