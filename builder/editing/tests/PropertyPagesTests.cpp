// The object sheet's page choice and the pages' apply rules.
#include "BuilderTestSupport.h"

#include "core/SolverBridge.h"
#include "editing/ObjectNames.h"
#include "editing/PropertyPages.h"

#include "vexel/3dLight.h"
#include "vexel/3dObjectClone.h"
#include "vexel/3dObjectMesh.h"
#include "vexel/3dObjectEngin.h"
#include "vexel/3dObjectPart.h"
#include "vexel/AttachBase.h"

#include <string>
#include <vector>

using namespace dravik;

namespace {

// Kept at file level because the solver hook takes a plain function, which has no object to count
// in.
int g_solves = 0;
// Counts the call and reports success without evaluating anything. A value that depends on the
// solver therefore keeps its old number, which lets the tests tell converted values from solved
// ones.
int CountingSolver(SolverNode*, GlVar) {
    ++g_solves;
    return 1;
}

// Stands in for the window around the pages: refusals are kept as texts in the order they came,
// and tree rebuilds are counted.
class RecordingHost : public CEditPageHost {
public:
    void ShowMessage(const CString& text) override { messages.push_back(text.GetString()); }
    void RebuildTree(C3dObject*) override { ++rebuilds; }
    std::vector<std::string> messages;
    int rebuilds = 0;
};

// Swaps the solver shared by the whole program for the counting one during a test. The previous
// one is kept in saved and must be put back, or later tests would run without a real solver.
class Editing : public ActiveDocumentTest {
protected:
    void SetUp() override {
        ActiveDocumentTest::SetUp();
        saved = ParametricSolver();
        ParametricSolver() = &CountingSolver;
        g_solves = 0;
    }
    void TearDown() override {
        // Put back before the base class takes the document down, so that teardown runs with the
        // solver it was set up with.
        ParametricSolver() = saved;
        ActiveDocumentTest::TearDown();
    }
    // Shows every page once, as the sheet does before Apply reaches them.
    static void ShowAll(C3dObjectPropSheet& sheet) {
        // A failed assertion here returns from this helper, not from the test that called it.
        for (int i = 0; i < sheet.Model().GetPageCount(); ++i)
            ASSERT_TRUE(sheet.Model().SetActivePage(i));
    }
    SolverFunction saved = nullptr;
    RecordingHost host;
};

} // namespace

// Four pages are the definition page plus origin, rotation and colour. A node has no colour page
// and a light no definition page, so both come to three.
TEST_F(Editing, SheetChoosesPagesByTheFirstMatchingClass) {
    auto* box = Add(new C3dObjectCube, "Box");
    struct Case {
        C3dObject* object;
        DefinitionPage page;
        int pages;
    } cases[] = {
        {Add(new C3dObjectWire, "Wire"), DefinitionPage::Wire, 4},
        {Add(new C3dObjectCone, "Cone"), DefinitionPage::Cone, 4},
        {Add(new C3dObjectMesh, "Stl"), DefinitionPage::Mesh, 4},
        {Add(new C3dObjectNode, "Node"), DefinitionPage::Node, 3},
        {Add(new C3dObjectLight, "Lamp"), DefinitionPage::None, 3},
        {Add(new C3dObjectTool, "T1"), DefinitionPage::Tool, 4},
    };
    for (const Case& c : cases) {
        C3dObjectPropSheet sheet(c.object, &World(), host);
        EXPECT_EQ(sheet.Definition(), c.page) << c.object->Name.GetString();
        EXPECT_EQ(sheet.Model().GetPageCount(), c.pages) << c.object->Name.GetString();
        EXPECT_EQ(sheet.Find<C3dPageColorMatl>() != nullptr, c.page != DefinitionPage::Node);
        EXPECT_EQ(sheet.Object, c.object);
    }

    auto* clone = static_cast<C3dObjectClone*>(Add(new C3dObjectClone, "Copy"));
    clone->m_ClonedObject = box;
    // The last argument asks for the sheet with a single Done button, read back through DoneOnly.
    C3dObjectPropSheet sheet(clone, &World(), host, true);
    EXPECT_EQ(sheet.Definition(), DefinitionPage::Clone);
    // The sheet was opened on the clone but works on the cloned object: origin and colour edits go
    // to box, and just the definition page belongs to the clone.
    EXPECT_EQ(sheet.Object, box);
    EXPECT_EQ(sheet.Find<C3dPageObjectData>()->Object, box);
    EXPECT_EQ(sheet.Find<C3dPageColorMatl>()->Object, box);
    EXPECT_TRUE(sheet.DoneOnly());
    EXPECT_EQ(std::string(ObjectSheetCaption(box).GetString()), "Edit Attributes of object \"Box\"");
}

TEST_F(Editing, RefusingPageStopsTheLaterPagesAndAppliesNothingOfItself) {
    // The taken name sits below the node Deep, so the name check has to search deeper than the top
    // level of the model.
    Add(new C3dObjectCube, "Taken", Add(new C3dObjectNode, "Deep"));
    auto* box = static_cast<C3dObjectCube*>(Add(new C3dObjectCube, "Box"));
    C3dObjectPropSheet sheet(box, &World(), host);
    ShowAll(sheet);
    auto* cube = sheet.Find<C3dPageCube>();
    cube->NameText = "Taken";
    cube->WidthText = "7";
    // A change on a later page, valid in itself, shows whether Apply stops at the refusing page.
    sheet.Find<C3dPageObjectData>()->Text[0] = "3";

    EXPECT_FALSE(sheet.Model().Apply());
    EXPECT_EQ(std::vector<std::string>{"Same name for 2 different objects is not allowed"}, host.messages);
    EXPECT_EQ(std::string(cube->NameText.GetString()), "Box");
    // The name is checked before the dimensions are stored, so the valid width 7 is held back as
    // well and the cube keeps its 2.
    EXPECT_EQ(box->m_Width, 2.0);
    EXPECT_EQ(box->Origin[0], 0.0);
    // ShowAll left the last page active; the refusal brought the page with the bad name to the
    // front.
    EXPECT_EQ(sheet.Model().GetActiveIndex(), 0);

    // Just the name is corrected. The 7 and the 3 typed earlier are still in their pages and reach
    // the cube with this Apply.
    cube->NameText = "Crate";
    EXPECT_TRUE(sheet.Model().Apply());
    EXPECT_EQ(std::string(box->Name.GetString()), "Crate");
    EXPECT_EQ(box->m_Width, 7.0);
    EXPECT_EQ(box->Origin[0], 3.0);
}

TEST_F(Editing, NamesTheWorldFileCannotKeepAreRefused) {
    auto* tool = static_cast<C3dObjectTool*>(Add(new C3dObjectTool, "T1"));
    C3dPageTool page(tool, &World(), host);
    page.OnInitDialog();
    for (const char* bad : {"", "T\n2", "a<b", "a>b", "  "}) {
        // The name has to be typed anew in each round, and the object must keep T1 after each
        // refusal. Empty and blank names, a line break and the angle brackets are the cases.
        page.NameText = bad;
        page.MaxRotSpeedText = "9000";
        EXPECT_FALSE(page.OnApply()) << bad;
        EXPECT_EQ(std::string(tool->Name.GetString()), "T1");
        EXPECT_EQ(tool->m_MaxRotSpeed, 100.0) << "the speed waits for an accepted name";
    }
    EXPECT_EQ(host.messages.size(), 5u);
    // A name derived from a file is repaired instead of refused: <, > and the line break each
    // become an underscore, and an empty name becomes "object".
    EXPECT_EQ(std::string(NameFromFileName("br<ack>et\n").GetString()), "br_ack_et_");
    EXPECT_EQ(std::string(NameFromFileName("").GetString()), "object");

    page.NameText = "t1";  // another letter case is another name
    EXPECT_TRUE(page.OnApply());
    EXPECT_EQ(tool->m_MaxRotSpeed, 9000.0);
    EXPECT_EQ(std::string(tool->Name.GetString()), "t1");
}

TEST_F(Editing, PlainTextsAreConvertedAndTheFirstExpressionSolvesOnce) {
    // LEN is no plain number, so a coordinate given as LEN counts as an expression and needs the
    // solver.
    World().m_VariableArray.Add("LEN", "4", "");
    struct Case {
        const char* texts[3];
        int solves;
        // Expected X and Z after Apply. In the first case Z stays 0 instead of 6, because
        // conversion stops at the expression in Y and the counting solver sets no values.
        double x, z;
    } cases[] = {
        {{"5", "LEN", "6"}, 1, 5, 0},  // X converted, Y solved, Z left to the solver
        {{"5", "1.5", "6"}, 0, 5, 6},
    };
    for (const Case& c : cases) {
        auto* box = Add(new C3dObjectCube, c.texts[2]);
        C3dPageObjectData page(box, &World());
        page.OnInitDialog();
        for (int i = 0; i < 3; ++i)
            page.Text[i] = c.texts[i];
        // Reset after the page is filled, so the count covers OnApply alone.
        g_solves = 0;
        EXPECT_TRUE(page.OnApply());
        EXPECT_EQ(g_solves, c.solves);
        EXPECT_EQ(box->Origin[0], c.x);
        EXPECT_EQ(box->Origin[2], c.z);
        EXPECT_EQ(std::string(box->OriginExpr[1].GetString()), c.texts[1]);
    }

    auto* cone = static_cast<C3dObjectCone*>(Add(new C3dObjectCone, "Cone"));
    C3dPageCone conePage(cone, &World(), host);
    conePage.OnInitDialog();
    // The segment count is a whole number: 12.9 loses its fraction and gives 12, not 13.
    conePage.SegmentsText = "12.9";
    conePage.BaseRadiusText = "3";
    g_solves = 0;
    EXPECT_TRUE(conePage.OnApply());
    EXPECT_EQ(cone->m_Segments, 12);
    EXPECT_EQ(cone->m_BaseRadius, 3.0);
    EXPECT_EQ(g_solves, 0);
}

TEST_F(Editing, UnchangedRotationRunsNoSolverAndAttachedPlacementIsReadOnly) {
    auto* box = Add(new C3dObjectCube, "Box");
    box->SetRotation(0, 0, 30, 0, 1);
    // The text has to agree with the angle of 30 set above, or the page would not find the
    // rotation unchanged.
    box->RotationExpr[2] = "30";
    C3dPageObjectData2 page(box, &World());
    page.OnInitDialog();
    g_solves = 0;
    EXPECT_TRUE(page.OnApply());
    EXPECT_EQ(g_solves, 0);
    EXPECT_EQ(box->Rotation[2], 30.0);

    page.Text[2] = "45";
    EXPECT_TRUE(page.OnApply());
    EXPECT_EQ(box->Rotation[2], 45.0);
    // The remembered rotation moves along with an accepted change, so the next Apply compares with
    // 45 and not with the 30 the page opened on.
    EXPECT_EQ(page.PreviousRotation[2], 45.0);

    // From here the placement comes from the attachment. The rotation page opened earlier has to
    // respect that too, not just the origin page opened afterwards.
    box->AttachmentPoint = 1;
    C3dPageObjectData origin(box, &World());
    origin.OnInitDialog();
    EXPECT_TRUE(origin.IsReadOnly());
    origin.Text[0] = "9";
    page.Text[2] = "60";
    // Apply on an attached object succeeds but stores nothing, so it does not hold up the sheet:
    // the typed 9 and 60 are dropped.
    EXPECT_TRUE(origin.OnApply());
    EXPECT_TRUE(page.OnApply());
    EXPECT_EQ(std::string(box->OriginExpr[0].GetString()), "0.0");
    EXPECT_EQ(box->Rotation[2], 45.0);
}

TEST_F(Editing, ColourPageRoundsSlidersClampsAndKeepsPartsOpaque) {
    auto* box = Add(new C3dObjectCube, "Box");
    C3dPageColorMatl page(box, &World(), false);
    page.OnInitDialog();
    // Slider positions run to 255: 128 / 255 is 0.50196, shown as 0.502, and 0.502 * 255 rounds
    // back to 128.
    page.MoveSlider(0, 128);
    EXPECT_EQ(std::string(page.ComponentText(0).GetString()), "0.502");
    EXPECT_EQ(page.SliderPosition(0), 128);
    // Out of range values are brought to the nearest end: 1.7 becomes 1, and the -0.5 typed
    // further down becomes 0.
    page.TypeComponent(3, "1.7");
    page.TypeComponent(1, "abc");  // not a number: unchanged
    EXPECT_TRUE(page.OnApply());
    EXPECT_FLOAT_EQ(box->Color.m_fRed, 0.502f);
    EXPECT_FLOAT_EQ(box->Color.m_fGreen, 1.0f);
    EXPECT_FLOAT_EQ(box->Color.m_fAlpha, 1.0f);
    page.TypeComponent(2, "-0.5");
    page.TypeComponent(3, "0.4");
    EXPECT_TRUE(page.OnApply());
    EXPECT_FLOAT_EQ(box->Color.m_fBlue, 0.0f);
    EXPECT_FLOAT_EQ(box->Color.m_fAlpha, 0.4f);

    auto* part = Add(new C3dObjectPart, "Work");
    C3dPageColorMatl partPage(part, &World(), false);
    partPage.OnInitDialog();
    // A part stays opaque whatever is typed, whereas the cube above accepted an alpha of 0.4.
    partPage.TypeComponent(3, "0.2");
    partPage.OnApply();
    EXPECT_FLOAT_EQ(part->Color.m_fAlpha, 1.0f);

    const C3dColor before = box->Color;
    // Without an object and with the background flag set, the page edits the colour of the world;
    // the cube's colour is compared with a copy to show it stays out of this.
    C3dPageColorMatl background(nullptr, &World(), true);
    background.OnInitDialog();
    background.TypeComponent(0, "0.25");
    background.OnApply();
    EXPECT_FLOAT_EQ(World().m_BackgroundColor.m_fRed, 0.25f);
    // Compare gives 1 for equal colours, and it takes a pointer to non-const, hence the cast.
    EXPECT_EQ(box->Color.Compare(const_cast<C3dColor*>(&before)), 1);
}

// These pages treat their texts as one group, unlike the origin page, which converts the plain
// texts ahead of the first expression. One expression leaves the whole group to the solver.
TEST_F(Editing, DimensionPagesConvertOnlyWhenEveryTextIsPlain) {
    auto* sphere = static_cast<C3dObjectSphere*>(Add(new C3dObjectSphere, "Ball"));
    auto* torus = static_cast<C3dObjectTorus*>(Add(new C3dObjectTorus, "Ring"));
    struct Case {
        CDimensionPage* page;
        std::vector<std::string> texts;
        int solves;
    };
    C3dPageSphere spherePage(sphere, &World(), host);
    C3dPageTorus torusPage(torus, &World(), host);
    const Case cases[] = {
        {&spherePage, {"4", "12.9", "8"}, 0},
        {&torusPage, {"5", "RAD", "30", "40"}, 1},
    };
    for (const Case& c : cases) {
        // Filling the page from the object comes first; done later it would replace the texts
        // typed by the test.
        c.page->OnInitDialog();
        for (size_t i = 0; i < c.texts.size(); ++i)
            c.page->Texts[i] = c.texts[i].c_str();
        g_solves = 0;
        EXPECT_TRUE(c.page->OnApply());
        EXPECT_EQ(g_solves, c.solves);
    }
    EXPECT_EQ(sphere->m_Radius, 4.0);
    EXPECT_EQ(sphere->m_MajorSlices, 12);
    EXPECT_EQ(std::string(torus->m_MinorRadiusExpr.GetString()), "RAD");
    // The 5 typed for the major radius is plain, yet RAD beside it keeps it from being converted,
    // so the old 2 stands.
    EXPECT_EQ(torus->m_MajorRadius, 2.0) << "nothing converted when the solver runs";

    auto* wire = static_cast<C3dObjectWire*>(Add(new C3dObjectWire, "Cable"));
    // A base radius that differs from the top one survives an Apply with an untouched radius text.
    // Typing 0.25 then sets both radii and overwrites the 0.7.
    wire->m_BaseRadiusExpr = "0.7";  // only a new radius text reaches both radii
    C3dPageWire wirePage(wire, &World(), host);
    wirePage.OnInitDialog();
    EXPECT_TRUE(wirePage.OnApply());
    EXPECT_EQ(std::string(wire->m_BaseRadiusExpr.GetString()), "0.7");
    wirePage.RadiusText = "0.25";
    // The height of a wire is not taken from this page: its expression is still 2.0 after Apply.
    wirePage.HeightText = "99";
    EXPECT_TRUE(wirePage.OnApply());
    EXPECT_EQ(wire->m_TopRadius, 0.25);
    EXPECT_EQ(wire->m_BaseRadius, 0.25);
    EXPECT_EQ(std::string(wire->m_BaseRadiusExpr.GetString()), "0.25");
    EXPECT_EQ(std::string(wire->m_HeightExpr.GetString()), "2.0");
}

TEST_F(Editing, ClonePageSetsItsFlagsAndMeshPageShowsTheFileUnit) {
    auto* box = Add(new C3dObjectCube, "Box");
    auto* clone = static_cast<C3dObjectClone*>(Add(new C3dObjectClone, "Copy"));
    clone->m_ClonedObject = box;
    C3dObjectPropSheet sheet(clone, &World(), host);
    ShowAll(sheet);
    // The flag belongs to the clone, while the rotation typed on the next line goes to the cloned
    // cube, so 15 arrives in box and the clone's own rotation stays 0.
    sheet.Find<C3dPageClone>()->UseRotation = 0;
    sheet.Find<C3dPageObjectData2>()->Text[2] = "15";
    EXPECT_TRUE(sheet.Model().Apply());
    EXPECT_EQ(clone->m_UseRotation, 0);
    EXPECT_EQ(clone->m_UseScale, 1);
    EXPECT_EQ(box->Rotation[2], 15.0);
    EXPECT_EQ(clone->Rotation[2], 0.0);

    auto* mesh = Add(new C3dObjectMesh, "Scan");
    // The file unit is a number on the mesh: 2 shows INCH, 1 shows MM, and 0, no known unit, shows
    // an empty text.
    for (auto [unit, text] : {std::pair{2, "INCH"}, {1, "MM"}, {0, ""}}) {
        mesh->FileUnit = unit;
        C3dPageStl page(mesh, &World(), host);
        page.OnInitDialog();
        EXPECT_EQ(std::string(page.UnitText.GetString()), text);
    }
}

TEST_F(Editing, ARotaryAxisStaysPutInTheWorldWhenItsObjectTurns) {
    auto* head = Add(new C3dObjectCube, "HEAD");
    auto* axis = new C3dObjectEnginRotary;
    axis->m_CenterPoint = new CAttachPointEdit(0, 0, 0);
    // The direction starts along X and is stored relative to the head. When the head turns, the
    // stored components must change so that the axis keeps pointing the same way in the world.
    axis->m_DirectionFace = new CAttachFaceEdit(1, 0, 0);
    World().m_EngineList.Append(axis);
    head->SetEngine(axis);

    C3dPageObjectData2 page(head, &World());
    page.OnInitDialog();
    page.Text[2] = "90";
    EXPECT_TRUE(page.OnApply());
    EXPECT_EQ(head->Rotation[2], 90.0);
    // The world X axis seen from the turned head.
    auto* face = dynamic_cast<CAttachFaceEdit*>(axis->m_DirectionFace);
    ASSERT_NE(face, nullptr);
    // The components are kept as expression texts with six decimals, so they are compared as texts
    // and not as numbers.
    EXPECT_EQ(face->m_EditExpr[0], "0.000000");
    EXPECT_EQ(face->m_EditExpr[1], "1.000000");
    // The axes saved for the turn are needed during Apply and must be gone afterwards, or a later
    // Apply could work with stale ones.
    EXPECT_EQ(page.SavedEngineAxes.GetSize(), 0);
}
