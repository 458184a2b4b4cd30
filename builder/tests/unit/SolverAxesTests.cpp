/*
 * Checks the way from a model to the parametric solver and back, the turning of engine axes with
 * their objects, and the dimming of objects for a tool. The Solver fixture puts FakeSolver into
 * the global solver slot; SolveParametricModel passes it a linked list of nodes, the fake copies
 * them to g_seen and fills in results, and these are then written into the model. g_answer and
 * g_leaveEmpty steer the fake and are reset before each test. The axis tests save records, then
 * restore from the same array, and clear it last.
 */
#include "BuilderTestSupport.h"

#include "core/EngineAxes.h"
#include "core/SolverBridge.h"
#include "core/ToolDimming.h"

#include "vexel/3dLight.h"
#include "vexel/3dObjectEngin.h"
#include "vexel/AttachBase.h"

#include <cstdlib>
#include <cstring>

using namespace dravik;

namespace {

// Holds its own copies of the texts, so the checks do not depend on the solver nodes living on
// after the solve.
struct SeenNode {
    std::string name, expression;
    int type, flags;
    void* owner;
};
std::vector<SeenNode> g_seen;
int g_answer = 1;
bool g_leaveEmpty = false;

// Records the list and fills every real result with 7.5 (or leaves them empty).
int FakeSolver(SolverNode* first, GlVar) {
    g_seen.clear();
    for (SolverNode* n = first; n; n = n->next) {
        g_seen.push_back({n->name, n->expression, n->type, n->flags, n->owner});
        // Variable nodes have type 0 and get no result; only type 1 asks for a number.
        if (n->type == 1 && !g_leaveEmpty) {
            // Each result is a separate malloc block that the fake hands over and does not free.
            auto* value = static_cast<double*>(std::malloc(sizeof(double)));
            *value = 7.5;
            n->result = value;
        }
    }
    // Results are filled in even when the answer is 0, so a failed solve offers values that the
    // caller has to ignore.
    return g_answer;
}

class Solver : public ActiveDocumentTest {
protected:
    // The base class sets up first, then the solver is swapped; TearDown undoes this in reverse,
    // so the global slot has its former function again before the document goes.
    void SetUp() override {
        ActiveDocumentTest::SetUp();
        saved = ParametricSolver();
        ParametricSolver() = &FakeSolver;
        g_answer = 1;
        g_leaveEmpty = false;
    }
    void TearDown() override {
        ParametricSolver() = saved;
        ActiveDocumentTest::TearDown();
    }
    SolverFunction saved = nullptr;
};

} // namespace

TEST_F(Solver, NodesComeVariablesFirstThenEveryObjectAfterItsDescendants) {
    World().m_VariableArray.Add("X", "25.4", "");
    C3dObject* a = Add(new C3dObjectCube, "A");
    C3dObject* b = Add(new C3dObjectCube, "B", a);
    Add(new C3dObjectCube, "C", b);
    Add(new C3dObjectCube, "D");
    SolveParametricModel();
    ASSERT_FALSE(g_seen.empty());
    EXPECT_EQ(g_seen[0].name, "X");
    EXPECT_EQ(g_seen[0].expression, "25.4");
    EXPECT_EQ(g_seen[0].type, 0);
    EXPECT_EQ(g_seen[0].flags, 4);
    EXPECT_EQ(g_seen[0].owner, World().m_VariableArray.GetItemFromIndex(0));
    std::vector<std::string> order;
    for (size_t i = 1; i < g_seen.size(); ++i) {
        // The text before the first dot names the object. Repeats in a row collapse to one entry,
        // so an object whose nodes were split up would show twice and fail the comparison. For A >
        // B > C and a separate D this gives C, B, A, D.
        const std::string owner = g_seen[i].name.substr(0, g_seen[i].name.find('.'));
        if (order.empty() || order.back() != owner) order.push_back(owner);
        EXPECT_EQ(g_seen[i].flags, 0);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"C", "B", "A", "D"}));
    // The results were written back.
    EXPECT_DOUBLE_EQ(a->Origin[0], 7.5);
}

TEST_F(Solver, AFailedSolveOrAnEmptyResultChangesNothing) {
    C3dObject* a = Add(new C3dObjectCube, "A");
    a->Origin[0] = 3;
    a->OriginExpr[0] = "3.0";
    // The fake still delivers 7.5 for the origin here; the 3 survives only if the zero answer is
    // respected.
    g_answer = 0;
    SolveParametricModel();
    EXPECT_DOUBLE_EQ(a->Origin[0], 3);
    ASSERT_FALSE(reporter.StatusTexts().empty());
    EXPECT_NE(reporter.StatusTexts().back().Find("could not be solved"), -1);

    g_answer = 1;
    g_leaveEmpty = true;
    SolveParametricModel(); // null results are skipped, not written
    EXPECT_DOUBLE_EQ(a->Origin[0], 3);

    // Without an active model nothing is solved.
    ActiveModelRecord() = {};
    // The fake clears the list only when it is called, so the entries of the previous solve are
    // removed by hand; otherwise an uncalled solver could not be told apart.
    g_seen.clear();
    SolveParametricModel();
    EXPECT_TRUE(g_seen.empty());
}

TEST_F(Solver, TheEngineSolvesAVariableExpression) {
    // Replaces the fake with the real solver for this test: X is 25.4, so X*2 gives 50.8.
    ParametricSolver() = &ZelAPI_Solver;
    World().m_VariableArray.Add("X", "25.4", "");
    C3dObject* a = Add(new C3dObjectCube, "A");
    a->OriginExpr[1] = "X*2";
    SolveParametricModel();
    EXPECT_DOUBLE_EQ(a->Origin[1], 50.8);
}

namespace {

C3dObjectEnginRotary* Rotary(C3dWorld& world, C3dObject* object, double dx, double dy, double dz) {
    auto* axis = new C3dObjectEnginRotary;
    axis->m_CenterPoint = new CAttachPointEdit(0, 0, 0);
    axis->m_DirectionFace = new CAttachFaceEdit(dx, dy, dz);
    world.m_EngineList.Append(axis);
    object->SetEngine(axis);
    return axis;
}

} // namespace

TEST_F(Solver, EngineAxesTurnWithTheObject) {
    C3dObject* head = Add(new C3dObjectCube, "HEAD");
    C3dObjectEnginRotary* axis = Rotary(World(), head, 1, 0, 0);
    CObArray& records = EngineAxisRecords();
    // The record array is shared, so it is emptied before saving to make the count of one
    // meaningful.
    ClearEngineAxisRecords(records);
    SaveEngineAxes(head, records);
    ASSERT_EQ(records.GetSize(), 1);
    // The turn happens between save and restore. 90 degrees about Z carries the axis direction (1,
    // 0, 0) to (0, 1, 0), which restore writes back as six-decimal texts.
    head->SetRotation(0, 0, 90, 0, 1);
    head->RotationExpr[2] = "90.0";
    RestoreEngineAxes(head, records);
    ClearEngineAxisRecords(records);
    auto* face = dynamic_cast<CAttachFaceEdit*>(axis->m_DirectionFace);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->m_EditExpr[0], "0.000000");
    EXPECT_EQ(face->m_EditExpr[1], "1.000000");
    EXPECT_EQ(face->m_EditExpr[2], "0.000000");
    EXPECT_NE(dynamic_cast<CAttachPointEdit*>(axis->m_CenterPoint), nullptr);
}

TEST_F(Solver, AMixedSubtreeGivesOneRecord) {
    C3dObject* top = Add(new C3dObjectCube, "TOP");
    // This rotary engine has a centre but no direction and gives no record. The single record
    // belongs to the linear engine below it, so restore must pass over the top object without
    // using that record up.
    auto* noDirection = new C3dObjectEnginRotary;
    noDirection->m_CenterPoint = new CAttachPointEdit(0, 0, 0);
    World().m_EngineList.Append(noDirection);
    top->SetEngine(noDirection);
    C3dObject* slide = Add(new C3dObjectCube, "SLIDE", top);
    auto* linear = new C3dObjectEnginLinear;
    linear->m_DirectionFace = new CAttachFaceEdit(0, 0, 1);
    World().m_EngineList.Append(linear);
    slide->SetEngine(linear);
    CAttachFace* before = linear->m_DirectionFace;
    CObArray records;
    SaveEngineAxes(top, records);
    ASSERT_EQ(records.GetSize(), 1);
    double origin[4];
    static_cast<OrigDir*>(records[0])->GetOrigin(origin);
    // A linear engine has no centre point, and its record reports a zero origin.
    EXPECT_EQ((std::vector<double>(origin, origin + 4)), (std::vector<double>{0, 0, 0, 0}));
    RestoreEngineAxes(top, records);
    // Restore installs a new face object; the old pointer is only compared, not followed.
    EXPECT_NE(linear->m_DirectionFace, before);
    EXPECT_EQ(dynamic_cast<CAttachFaceEdit*>(linear->m_DirectionFace)->m_EditExpr[2], "1.000000");
    ClearEngineAxisRecords(records);
}

TEST_F(Solver, DimmingKeepsTheSavedAlphasInTheTool) {
    C3dObject* base = Add(new C3dObjectCube, "BASE");
    base->Color.m_fAlpha = 0.8f;
    base->ColorExpr = "";
    Add(new C3dObjectLight, "LIGHT");
    CToolDimming tool;
    // The last argument 1 stores the current alphas in the tool before dimming; 0 dims without
    // storing.
    SetToolTransparency(&tool, 0.3, 1);
    EXPECT_FLOAT_EQ(base->Color.m_fAlpha, 0.3f);
    // An object added while the model is dimmed, dimmed without saving.
    C3dObject* added = Add(new C3dObjectCube, "ADDED");
    SetToolTransparency(&tool, 0.3, 0);
    // An opacity of 1.0 brings back the stored 0.8 for BASE, while ADDED has nothing stored and
    // becomes fully opaque. The tool still lists just BASE and LIGHT.
    SetToolTransparency(&tool, 1.0, 0);
    EXPECT_FLOAT_EQ(base->Color.m_fAlpha, 0.8f);
    EXPECT_FLOAT_EQ(added->Color.m_fAlpha, 1.0f);
    EXPECT_EQ(base->ColorExpr, "");
    EXPECT_EQ(tool.Objects().size(), 2u);
}
