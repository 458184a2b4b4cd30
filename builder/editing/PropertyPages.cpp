/*
 * Moves object attributes between edit boxes and the model, and picks the pages an object's sheet
 * shows. A page's OnInitDialog fills its boxes from the stored expression texts, and its OnApply
 * writes them back. Plain numbers are converted directly, while any other text makes the
 * parametric solver run. Definition pages settle the name before writing anything else, so a
 * refused name stops that page's Apply. The sheet builds a definition page by class, then the
 * placement, rotation and colour pages, which for a clone act on the cloned object.
 */
#include "editing/PropertyPages.h"

#include "core/EngineAxes.h"
#include "core/SolverBridge.h"
#include "editing/ObjectNames.h"

#include "vexel/3dObjectClone.h"
#include "vexel/3dObjectMesh.h"
#include "vexel/3dObjectNode.h"
#include "vexel/3dObjectPart.h"
#include "vexel/3dObjectSplineExtrude.h"
#include "vexel/3dObjectSplineLathe.h"
#include "vexel/3dPrimitiveSolids.h"
#include "vexel/3dWorld.h"

#include "zelapi.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace dravik {
namespace {

// Text that does not start with a number would give 0, so callers test IsPlainNumber before they
// use this.
double ToDouble(const CString& text) { return std::atof(text.GetString()); }

void Solve(C3dWorld* world) { SolveWorld(world, ParametricSolver()); }

// The texts in order: the first that is not a plain number runs the solver once and ends the loop;
// plain ones before it are converted at once. True when the solver ran.
template <class Convert> bool ConvertOrSolve(C3dWorld* world, const CString* texts, int count, Convert convert) {
    // With "10", "a+1", "5" the first is converted, the second starts the solver and the third is
    // not looked at. Callers store the texts in the object beforehand, so the solver run finds the
    // new ones there.
    for (int i = 0; i < count; ++i) {
        if (!IsPlainNumber(texts[i])) {
            Solve(world);
            return true;
        }
        convert(i, ToDouble(texts[i]));
    }
    return false;
}

// Definition pages: one text that is not a plain number solves the model once and nothing is converted.
bool SolveUnlessPlain(C3dWorld* world, const CString* texts, int count) {
    // The texts "10", "a+1", "5" convert nothing here, not even the 10: the caller skips its whole
    // conversion when this returns true.
    for (int i = 0; i < count; ++i)
        if (!IsPlainNumber(texts[i])) {
            Solve(world);
            return true;
        }
    return false;
}

} // namespace

bool IsPlainNumber(const CString& text) { return ZelAPI_POST_InReal(text.GetString()) == 0; }

DefinitionPage DefinitionPageFor(const C3dObject* object) {
    if (!object) return DefinitionPage::None;
    struct Match {
        const CRuntimeClass* cls;
        DefinitionPage page;
    };
    // IsKindOf also accepts derived classes and the first match wins, so a class must stand before
    // any base of its own in this list. Behind it, the class would get the base's page.
    const Match order[] = {
        {RUNTIME_CLASS(C3dObjectClone), DefinitionPage::Clone},
        {RUNTIME_CLASS(C3dObjectCone), DefinitionPage::Cone},
        {RUNTIME_CLASS(C3dObjectCube), DefinitionPage::Cube},
        {RUNTIME_CLASS(C3dObjectNode), DefinitionPage::Node},
        {RUNTIME_CLASS(C3dObjectPart), DefinitionPage::Part},
        {RUNTIME_CLASS(C3dObjectTool), DefinitionPage::Tool},
        {RUNTIME_CLASS(C3dObjectWire), DefinitionPage::Wire},
        {RUNTIME_CLASS(C3dObjectCylinder), DefinitionPage::Cylinder},
        {RUNTIME_CLASS(C3dObjectSphere), DefinitionPage::Sphere},
        {RUNTIME_CLASS(C3dObjectSplineExtrude), DefinitionPage::SplineExtrude},
        {RUNTIME_CLASS(C3dObjectSplineLathe), DefinitionPage::SplineLathe},
        {RUNTIME_CLASS(C3dObjectTorus), DefinitionPage::Torus},
        {RUNTIME_CLASS(C3dObjectMesh), DefinitionPage::Mesh},
    };
    for (const Match& m : order)
        if (object->IsKindOf(m.cls)) return m.page;
    return DefinitionPage::None;
}

C3dObject* CommonPagesObject(C3dObject* object) {
    if (object && object->IsKindOf(RUNTIME_CLASS(C3dObjectClone))) {
        auto* clone = static_cast<C3dObjectClone*>(object);
        // One step only: a clone of a clone gives the inner clone. A clone with nothing to point
        // at is edited itself.
        return clone->m_ClonedObject ? clone->m_ClonedObject : object;
    }
    return object;
}

CString ObjectSheetCaption(const C3dObject* object) {
    std::string name = object ? object->Name.GetString() : "";
    // Only the first line of a name fits a caption. With no line break the search gives npos, and
    // substr then keeps the whole name.
    name = name.substr(0, name.find_first_of("\r\n"));
    std::string caption = "Edit Attributes of object \"" + name + "\"";
    if (caption.size() > 255) caption.resize(255);
    return CString(caption.c_str());
}

bool CanRename(C3dWorld* world, C3dObject* object, const CString& nameText, CEditPageHost& host) {
    // An unchanged name passes without further checks. This also keeps the world search below from
    // finding the object itself and calling its own name taken.
    if (nameText == object->Name) return true;
    const CString problem = CheckObjectName(nameText);
    if (!problem.IsEmpty()) {
        host.ShowMessage(problem);
        return false;
    }
    if (world && world->FindObject(nameText)) {
        host.ShowMessage("Same name for 2 different objects is not allowed");
        return false;
    }
    return true;
}

bool ApplyRename(C3dWorld* world, C3dObject* object, CString& nameText, CEditPageHost& host) {
    if (nameText == object->Name) return true;
    if (!CanRename(world, object, nameText, host)) {
        // The box text is put back to the present name, so the page does not go on showing the
        // refused one.
        nameText = object->Name;
        return false;
    }
    // Kept before the overwrite, since attachments elsewhere in the world still refer to the
    // object by it.
    const CString oldName = object->Name;
    object->Name = nameText;
    if (world) world->RenameAttachObjectNames(oldName, nameText);
    return true;
}

// ---- placement ----------------------------------------------------------------------------------

bool C3dPageObjectData::IsReadOnly() const { return Object && Object->AttachmentPoint != 0; }

BOOL C3dPageObjectData::OnInitDialog() {
    for (int i = 0; i < 3; ++i)
        Text[i] = Object->OriginExpr[i];
    return TRUE;
}

BOOL C3dPageObjectData::OnApply() {
    // An attached object takes no typed position. Apply still counts as done, so the other pages
    // are not held up.
    if (IsReadOnly()) return TRUE;
    for (int i = 0; i < 3; ++i)
        Object->OriginExpr[i] = Text[i];
    ConvertOrSolve(World, Text, 3, [this](int i, double v) { Object->Origin[i] = v; });
    // Needed after both ways, conversion and solver, because the matrix is worked out from the
    // values they set.
    Object->UpDateRotMatWorld();
    return TRUE;
}

bool C3dPageObjectData2::IsReadOnly() const { return Object && Object->AttachmentPoint != 0; }

C3dPageObjectData2::~C3dPageObjectData2() { ClearEngineAxisRecords(SavedEngineAxes); }

BOOL C3dPageObjectData2::OnInitDialog() {
    for (int i = 0; i < 3; ++i) {
        Text[i] = Object->RotationExpr[i];
        // The rotation before the edit, which OnApply needs to work out how far the object has
        // turned.
        PreviousRotation[i] = Object->Rotation[i];
    }
    return TRUE;
}

BOOL C3dPageObjectData2::OnApply() {
    if (IsReadOnly()) return TRUE;
    // Records left from an earlier Apply are dropped, so the restore below works with the axes as
    // they are just before this change.
    ClearEngineAxisRecords(SavedEngineAxes);
    // Has to come before the new rotation is written, or the turned state would be saved in place
    // of the old one.
    SaveEngineAxes(World, Object, SavedEngineAxes);
    for (int i = 0; i < 3; ++i)
        Object->RotationExpr[i] = Text[i];
    ConvertOrSolve(World, Text, 3, [this](int i, double v) { Object->Rotation[i] = v; });
    Object->UpdateRotEngMatWorld();
    // A nonzero result means the solver must run again after the turn. The matrix is then brought
    // up to date a second time, as the solver may have changed the rotation, and the saved axes
    // are put back last. The new rotation becomes the starting point for the next Apply.
    if (Object->UpDateAssemOffSet(PreviousRotation, World)) {
        Solve(World);
        Object->UpdateRotEngMatWorld();
        RestoreEngineAxes(World, Object, SavedEngineAxes);
        ClearEngineAxisRecords(SavedEngineAxes);
        for (int i = 0; i < 3; ++i)
            PreviousRotation[i] = Object->Rotation[i];
    }
    return TRUE;
}

// ---- colour -------------------------------------------------------------------------------------

float& C3dPageColorMatl::Component(int i) {
    // The order is red, green, blue, alpha for 0 to 3. The index is not checked, so callers must
    // stay in that range.
    float* c[] = {&Color.m_fRed, &Color.m_fGreen, &Color.m_fBlue, &Color.m_fAlpha};
    return *c[i];
}
float C3dPageColorMatl::Component(int i) const { return const_cast<C3dPageColorMatl*>(this)->Component(i); }

BOOL C3dPageColorMatl::OnInitDialog() {
    if (Background)
        Color = World->m_BackgroundColor;
    else
        Color = Object->Color;
    return TRUE;
}

int C3dPageColorMatl::SliderPosition(int component) const {
    // The fraction is cut off: 0.5 gives 127.5 and so position 127, while 1 gives 255. Clamping
    // affects the slider alone; the colour keeps its typed value until Apply.
    return static_cast<int>(std::clamp(Component(component), 0.0f, 1.0f) * 255.0f);
}

CString C3dPageColorMatl::ComponentText(int component) const {
    char text[32];
    std::snprintf(text, sizeof text, "%1.3f", static_cast<double>(Component(component)));
    return text;
}

void C3dPageColorMatl::MoveSlider(int component, int position) {
    // Position 127 gives 0.49804 at first. The box shows "0.498", and reading that back makes the
    // stored value 0.498, so box and colour agree.
    Component(component) = static_cast<float>(position) / 255.0f;
    // The box shows three decimals and is read back.
    TypeComponent(component, ComponentText(component));
}

void C3dPageColorMatl::TypeComponent(int component, const CString& text) {
    // Only the first ten characters count. "0.5abc" reads as 0.5, and text with no number at its
    // start leaves the component alone. Values such as 3 are accepted here and limited in OnApply.
    const std::string head = std::string(text.GetString()).substr(0, 10);
    float value = 0;
    if (std::sscanf(head.c_str(), "%f", &value) == 1) Component(component) = value;
}

void C3dPageColorMatl::SelectListColor(const C3dColor* listed) {
    if (!listed) return;
    Color = *listed;
}

BOOL C3dPageColorMatl::OnApply() {
    // Components outside 0..1 are brought to the nearest bound.
    for (int i = 0; i < 4; ++i)
        Component(i) = std::clamp(Component(i), 0.0f, 1.0f);
    if (Background) {
        // The values and the colour's name are copied in separate steps, here and in the branch
        // for objects, so a change to one step must keep the other.
        World->m_BackgroundColor.SetColor4fv(&Color);
        World->m_BackgroundColor.m_strName = Color.m_strName;
    } else {
        // Parts and tools are kept fully opaque, whatever the alpha slider says. The page's own
        // colour is changed, so the page holds the value that was applied.
        if (Object->IsKindOf(RUNTIME_CLASS(C3dObjectPart)) || Object->IsKindOf(RUNTIME_CLASS(C3dObjectTool)))
            Color.m_fAlpha = 1.0f;
        Object->SetColor4fv(&Color, 0);
        Object->Color.m_strName = Color.m_strName;
    }
    // The host is optional on this page, unlike the reference the definition pages hold. The sheet
    // sets it after making the page.
    if (Host) {
        Host->RefreshViews();
        Host->RebuildTree(Background ? nullptr : Object);
    }
    return TRUE;
}

// ---- definitions --------------------------------------------------------------------------------

BOOL C3dPageCone::OnInitDialog() {
    NameText = Object->Name;
    // The boxes show the expression texts and not the computed numbers. A formula would otherwise
    // be replaced by its present value on the next Apply.
    HeightText = Object->m_HeightExpr;
    BaseRadiusText = Object->m_BaseRadiusExpr;
    SegmentsText = Object->m_SegmentsExpr;
    Solid = Object->m_Solid;
    Smooth = Object->m_Smooth;
    return TRUE;
}

BOOL C3dPageCone::OnApply() {
    // A refused name returns here, before any dimension is written, so the cone stays as it was.
    if (!ApplyRename(World, Object, NameText, Host)) return FALSE;
    Object->m_BaseRadiusExpr = BaseRadiusText;
    Object->m_HeightExpr = HeightText;
    Object->m_SegmentsExpr = SegmentsText;
    Object->m_Solid = Solid;
    Object->m_Smooth = Smooth;
    const CString texts[] = {BaseRadiusText, HeightText, SegmentsText};
    if (!SolveUnlessPlain(World, texts, 3)) {
        Object->m_BaseRadius = ToDouble(BaseRadiusText);
        Object->m_Height = ToDouble(HeightText);
        // Segments are a whole number, so the text is cut, not rounded: "12.7" gives 12.
        Object->m_Segments = static_cast<int>(ToDouble(SegmentsText));
    }
    // New vertices are asked for only after a dimension was edited; a change of name alone does
    // not need them.
    if (DimensionsEdited) Object->SetInitFlags(kInitVertices);
    Host.RefreshViews();
    if (NameEdited) Host.RebuildTree(Object);
    return TRUE;
}

BOOL C3dPageCube::OnInitDialog() {
    NameText = Object->Name;
    WidthText = Object->m_WidthExpr;
    DepthText = Object->m_DepthExpr;
    HeightText = Object->m_HeightExpr;
    return TRUE;
}

BOOL C3dPageCube::OnApply() {
    if (!ApplyRename(World, Object, NameText, Host)) return FALSE;
    Object->m_WidthExpr = WidthText;
    Object->m_DepthExpr = DepthText;
    Object->m_HeightExpr = HeightText;
    const CString texts[] = {DepthText, HeightText, WidthText};
    // Text i belongs to value i, so both arrays must keep the same order of depth, height, width.
    // Changing one alone would swap dimensions without any error.
    double* values[] = {&Object->m_Depth, &Object->m_Height, &Object->m_Width};
    if (!SolveUnlessPlain(World, texts, 3))
        for (int i = 0; i < 3; ++i)
            *values[i] = ToDouble(texts[i]);
    Object->SetInitFlags(kInitGpuBuffers);
    if (DimensionsEdited) Object->SetInitFlags(kInitVertices);
    Host.RefreshViews();
    if (NameEdited) Host.RebuildTree(Object);
    return TRUE;
}

BOOL C3dPageName::OnInitDialog() {
    NameText = Object->Name;
    return TRUE;
}

BOOL C3dPageName::OnApply() {
    if (!ApplyRename(World, Object, NameText, Host)) return FALSE;
    // The tree shows names, so it is rebuilt when the name box was edited and left alone
    // otherwise.
    if (NameEdited) Host.RebuildTree(Object);
    return TRUE;
}

BOOL C3dPageTool::OnInitDialog() {
    NameText = Object->Name;
    MaxRotSpeedText = Object->m_MaxRotSpeedExpr;
    return TRUE;
}

BOOL C3dPageTool::OnApply() {
    // The name is checked before anything is written, so a refusal leaves the tool as it was.
    if (!ApplyRename(World, Object, NameText, Host)) return FALSE;
    Object->m_MaxRotSpeedExpr = MaxRotSpeedText;
    // With a single text there is no list to go through: it is either converted here or left to
    // the solver, which finds it in the object already.
    if (IsPlainNumber(MaxRotSpeedText))
        Object->m_MaxRotSpeed = ToDouble(MaxRotSpeedText);
    else
        Solve(World);
    if (NameEdited) Host.RebuildTree(Object);
    return TRUE;
}

BOOL CDimensionPage::OnInitDialog() {
    NameText = Object->Name;
    // Emptied first, so opening the page again does not append a second set. The texts follow the
    // order of m_fields, and OnApply pairs the two by index.
    Texts.clear();
    for (const Field& f : m_fields)
        Texts.push_back(*f.expr);
    return TRUE;
}

BOOL CDimensionPage::OnApply() {
    if (!ApplyRename(World, Object, NameText, Host)) return FALSE;
    // Needs OnInitDialog to have run, since it expects one text for each field.
    for (size_t i = 0; i < m_fields.size(); ++i)
        *m_fields[i].expr = Texts[i];
    Object->SetInitFlags(kInitGpuBuffers);
    if (DimensionsEdited) Object->SetInitFlags(kInitVertices);
    Host.RefreshViews();
    if (NameEdited) Host.RebuildTree(Object);
    // The expressions are already stored, so the solver works from the new texts, and the direct
    // conversion below is skipped.
    if (SolveUnlessPlain(World, Texts.data(), static_cast<int>(Texts.size()))) return TRUE;
    for (size_t i = 0; i < m_fields.size(); ++i) {
        const double v = ToDouble(Texts[i]);
        // A field has either a double or an int target, and the null one is passed over. For an
        // int target "16.9" becomes 16.
        if (m_fields[i].value) *m_fields[i].value = v;
        if (m_fields[i].count) *m_fields[i].count = static_cast<int>(v);
    }
    return TRUE;
}

C3dPageCylinder::C3dPageCylinder(C3dObjectCylinder* o, C3dWorld* world, CEditPageHost& host)
    : CDimensionPage(o, world, host) {
    // Each entry is an expression, a double target and an int target. They point into the object,
    // so it must outlive the page. Their order is also the order of the page's texts.
    m_fields = {{&o->m_HeightExpr, &o->m_Height, nullptr},
                {&o->m_TopRadiusExpr, &o->m_TopRadius, nullptr},
                {&o->m_BaseRadiusExpr, &o->m_BaseRadius, nullptr},
                {&o->m_SegmentsExpr, nullptr, &o->m_Segments}};
}

C3dPageSphere::C3dPageSphere(C3dObjectSphere* o, C3dWorld* world, CEditPageHost& host)
    : CDimensionPage(o, world, host) {
    // The radius is a length and goes to a double; both slice counts go to ints, so their
    // fractions are cut off.
    m_fields = {{&o->m_RadiusExpr, &o->m_Radius, nullptr},
                {&o->m_MajorSlicesExpr, nullptr, &o->m_MajorSlices},
                {&o->m_MinorSlicesExpr, nullptr, &o->m_MinorSlices}};
}

C3dPageTorus::C3dPageTorus(C3dObjectTorus* o, C3dWorld* world, CEditPageHost& host)
    : CDimensionPage(o, world, host) {
    // Two lengths come first, then two counts, and boxes filled from Texts must follow this order.
    m_fields = {{&o->m_MajorRadiusExpr, &o->m_MajorRadius, nullptr},
                {&o->m_MinorRadiusExpr, &o->m_MinorRadius, nullptr},
                {&o->m_MajorSlicesExpr, nullptr, &o->m_MajorSlices},
                {&o->m_MinorSlicesExpr, nullptr, &o->m_MinorSlices}};
}

BOOL C3dPageWire::OnInitDialog() {
    NameText = Object->Name;
    // One radius stands for both ends, and the top one is shown. The height is for display:
    // OnApply does not write it.
    RadiusText = Object->m_TopRadiusExpr;
    HeightText = Object->m_HeightExpr;
    return TRUE;
}

BOOL C3dPageWire::OnApply() {
    if (!ApplyRename(World, Object, NameText, Host)) return FALSE;
    // Compared before the write, because afterwards the two texts would be equal.
    const bool changed = !(RadiusText == Object->m_TopRadiusExpr);
    if (changed) {
        // Both ends get the same text, so the wire keeps one thickness along its length.
        Object->m_BaseRadiusExpr = RadiusText;
        Object->m_TopRadiusExpr = RadiusText;
    }
    Object->SetInitFlags(kInitGpuBuffers);
    if (DimensionsEdited) Object->SetInitFlags(kInitVertices);
    Host.RefreshViews();
    if (NameEdited) Host.RebuildTree(Object);
    // An untouched radius is neither converted nor solved for, so an Apply that just renames the
    // wire does not start the solver.
    if (changed) {
        if (IsPlainNumber(RadiusText))
            Object->m_TopRadius = Object->m_BaseRadius = ToDouble(RadiusText);
        else
            Solve(World);
    }
    return TRUE;
}

BOOL C3dPageClone::OnInitDialog() {
    NameText = Object->Name;
    UseColorMatl = Object->m_UseColorMatl;
    UseRotation = Object->m_UseRotation;
    UseScale = Object->m_UseScale;
    UseTranslation = Object->m_UseTranslation;
    return TRUE;
}

BOOL C3dPageClone::OnApply() {
    if (!ApplyRename(World, Object, NameText, Host)) return FALSE;
    // Plain switches with no expressions behind them, so the solver is not involved. They belong
    // to the clone itself, unlike the placement and colour pages beside this one, which act on the
    // cloned object.
    Object->m_UseColorMatl = UseColorMatl;
    Object->m_UseRotation = UseRotation;
    Object->m_UseScale = UseScale;
    Object->m_UseTranslation = UseTranslation;
    Host.RefreshViews();
    if (NameEdited) Host.RebuildTree(Object);
    return TRUE;
}

BOOL C3dPageStl::OnInitDialog() {
    NameText = Object->Name;
    PathText = Object->PathName;
    // Unit 1 reads as "MM" and 2 as "INCH"; other values leave the box empty.
    UnitText = Object->FileUnit == 1 ? "MM" : Object->FileUnit == 2 ? "INCH" : "";
    return TRUE;
}

BOOL C3dPageStl::OnApply() {
    // The name is the one thing written back. Path and unit are there to be read.
    if (!ApplyRename(World, Object, NameText, Host)) return FALSE;
    Host.RefreshViews();
    if (NameEdited) Host.RebuildTree(Object);
    return TRUE;
}

// ---- sheet --------------------------------------------------------------------------------------

C3dObjectPropSheet::C3dObjectPropSheet(C3dObject* object, C3dWorld* world, CEditPageHost& host,
                                       bool profileEditorOpen)
    : m_doneOnly(profileEditorOpen) {
    // Without an object the sheet has no pages at all, not even the common ones.
    if (!object) return;
    m_definition = DefinitionPageFor(object);
    // The casts below rely on DefinitionPageFor having tested the class, so a new case must match
    // its entry in that list.
    switch (m_definition) {
    case DefinitionPage::Cone:
        m_pages.push_back(std::make_unique<C3dPageCone>(static_cast<C3dObjectCone*>(object), world, host));
        break;
    case DefinitionPage::Cube:
        m_pages.push_back(std::make_unique<C3dPageCube>(static_cast<C3dObjectCube*>(object), world, host));
        break;
    case DefinitionPage::Cylinder:
        m_pages.push_back(std::make_unique<C3dPageCylinder>(static_cast<C3dObjectCylinder*>(object), world, host));
        break;
    case DefinitionPage::Sphere:
        m_pages.push_back(std::make_unique<C3dPageSphere>(static_cast<C3dObjectSphere*>(object), world, host));
        break;
    case DefinitionPage::Torus:
        m_pages.push_back(std::make_unique<C3dPageTorus>(static_cast<C3dObjectTorus*>(object), world, host));
        break;
    case DefinitionPage::Wire:
        m_pages.push_back(std::make_unique<C3dPageWire>(static_cast<C3dObjectWire*>(object), world, host));
        break;
    case DefinitionPage::Clone:
        m_pages.push_back(std::make_unique<C3dPageClone>(static_cast<C3dObjectClone*>(object), world, host));
        break;
    case DefinitionPage::Mesh:
        m_pages.push_back(std::make_unique<C3dPageStl>(object, world, host));
        break;
    case DefinitionPage::Tool:
        m_pages.push_back(std::make_unique<C3dPageTool>(static_cast<C3dObjectTool*>(object), world, host));
        break;
    // A class with no match gets no definition page but still receives the common pages below.
    case DefinitionPage::None:
        break;
    default:
        // Node, part, extrude and lathe end up here, with nothing but their name to edit on the
        // first page.
        m_pages.push_back(std::make_unique<C3dPageName>(object, world, host));
        break;
    }
    // Set after the definition page, which must act on the clone itself. From here on the cloned
    // object takes its place.
    Object = CommonPagesObject(object);
    m_pages.push_back(std::make_unique<C3dPageObjectData>(Object, world));
    m_pages.push_back(std::make_unique<C3dPageObjectData2>(Object, world));
    // A node gets no colour page.
    if (m_definition != DefinitionPage::Node) {
        auto colour = std::make_unique<C3dPageColorMatl>(Object, world, false);
        colour->Host = &host;
        m_pages.push_back(std::move(colour));
    }
    // The model receives plain pointers while m_pages owns the pages, so the pages must live as
    // long as the model uses them. Pages appear in the order they were added above.
    for (const auto& page : m_pages)
        m_model.AddPage(page.get());
}

} // namespace dravik
