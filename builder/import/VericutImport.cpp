/*
 * Builds the objects and axes of a vendor machine file in the world.
 * CVericutObj::ImportMachineFile reads the file into a tree and runs an Importer over it: a first
 * pass makes the objects and axes of the components, a second settles axis directions, homes and
 * limits once the objects stand, and the collision list comes last. What is made goes through
 * ImportStaging, which takes objects and axes out of the world again unless Commit was reached.
 * Model files are looked up through ResolveModelPath.
 */
#include "VericutImport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>

#include "VendorPolygon.h"
#include "XmlImportShared.h"
#include "fw/Reporter.h"
#include "vexel/3dBoundingBox.h"
#include "vexel/3dObjectMesh.h"
#include "vexel/3dObjectNode.h"
#include "vexel/3dObjectPart.h"
#include "vexel/3dObjectSpline.h"
#include "vexel/3dSplinePath.h"
#include "vexel/3dObjectSplineExtrude.h"
#include "vexel/3dObjectSplineLathe.h"
#include "vexel/3dPrimitiveSolids.h"
#include "vexel/3dWorld.h"
#include "vexel/AttachBase.h"
#include "vexel/Math3d.h"

namespace machimport {

// Returned by reference so that callers can both reset and advance the one count. CreateVendorAxis
// increments before use, so the first spindle after a reset gets 1.
int& VendorSpindleCounter() {
    static int counter = 0;
    return counter;
}

// Undoes an import that was not committed. Objects go in reverse order, children before their
// parents, and one that is no longer in the world is skipped. The axes follow last, since objects
// refer to them through SetEngine.
ImportStaging::~ImportStaging() {
    if (m_committed) return;
    for (auto it = m_objects.rbegin(); it != m_objects.rend(); ++it)
        if (m_world->FindObject(*it)) m_world->DeleteObject(*it);
    for (auto it = m_axes.rbegin(); it != m_axes.rend(); ++it)
        m_world->m_EngineList.Delete(*it);
}

void ImportStaging::AddObject(C3dObject* object, C3dObject* parent) {
    object->Unit = m_world->m_Unit;
    m_world->AddObject(object, parent);
    // Recorded right after it enters the world and before it is built, so the rollback covers it
    // from then on.
    m_objects.push_back(object);
    object->Initialize(m_world);
    object->Rebuild();
}

void ImportStaging::AddAxis(C3dObjectEngin* axis) {
    m_world->m_EngineList.Append(axis);
    m_axes.push_back(axis);
}

namespace {

bool Readable(const std::string& path) {
    if (path.empty()) return false;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::fclose(f);
    return true;
}

// Model paths of vendor files are often written with backslashes.
std::string LocalPath(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// Keeps the closing slash so that a file name can be appended directly: "machines\mill\a.mch"
// gives "machines/mill/". A bare file name gives an empty folder.
std::string ModelFolder(const std::string& path) {
    const std::string local = LocalPath(path);
    const size_t slash = local.rfind('/');
    return slash == std::string::npos ? std::string() : local.substr(0, slash + 1);
}

void Identity(double* m) {
    for (int i = 0; i < 16; ++i)
        m[i] = i % 5 == 0 ? 1.0 : 0.0;
}

void Multiply(const double* a, const double* b, double* out) {
    // The product is formed in a local array, so out may be the same matrix as a or b.
    double r[16];
    MultiplyMatrix4d(a, b, r);
    std::memcpy(out, r, sizeof r);
}

// Pass w = 1 for positions and 0 for directions. The result goes through a local, so out may be p
// itself, as SecondPass does with the axis direction.
void Transform(const double* p, const double* m, int w, double* out) {
    const double in[4] = {p[0], p[1], p[2], static_cast<double>(w)};
    double r[4] = {0, 0, 0, 0};
    TransformPoint4d(in, r, m, w);
    out[0] = r[0], out[1] = r[1], out[2] = r[2];
}

bool IsOneOf(const std::string& text, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (text == n) return true;
    return false;
}

void SetAxisDirFlag(C3dObjectEngin* axis) {
    const double* d = axis->m_Direction;
    auto unit = [](double v) { return std::fabs(std::fabs(v) - 1.0) < 1e-7; };
    auto zero = [](double v) { return std::fabs(v) < 1e-7; };
    // Starts from 9 for a direction along no main axis; X, Y and Z give 3, 4 and 5 whatever their
    // sign, within 1e-7.
    axis->m_DirFlag = 9;
    if (unit(d[0]) && zero(d[1]) && zero(d[2])) axis->m_DirFlag = 3;
    if (zero(d[0]) && unit(d[1]) && zero(d[2])) axis->m_DirFlag = 4;
    if (zero(d[0]) && zero(d[1]) && unit(d[2])) axis->m_DirFlag = 5;
    axis->m_Reverse = 0;
}

// Replaces the face object built from m_Direction and frees the old one. It copies nothing back,
// so call it again after each change of the direction. An axis that is neither linear nor rotary
// has no place for the face, which is then deleted.
void SetDirectionFace(C3dObjectEngin* axis) {
    auto* face = new CAttachFaceEdit(axis->m_Direction[0], axis->m_Direction[1], axis->m_Direction[2]);
    if (auto* linear = dynamic_cast<C3dObjectEnginLinear*>(axis)) {
        delete linear->m_DirectionFace;
        linear->m_DirectionFace = face;
    } else if (auto* rotary = dynamic_cast<C3dObjectEnginRotary*>(axis)) {
        delete rotary->m_DirectionFace;
        rotary->m_DirectionFace = face;
    } else {
        delete face;
    }
}

// Works for a single Run. It holds references to the tree and its machine, so the caller must keep
// the tree alive and must have checked that it has a machine, because the constructor dereferences
// it.
class Importer {
public:
    Importer(C3dWorld* world, VendorMachineTree& tree, double scale, const std::string& folder)
        : m_world(world), m_tree(tree), m_machine(*tree.machine), m_scale(scale), m_folder(folder),
          m_staging(world) {}
    // Empty on success, else why the import failed.
    std::string Run();

private:
    void FirstPass(VendorComponent& c);
    bool SecondPass(VendorComponent& c);
    C3dObjectEngin* CreateVendorAxis(VendorLink& link, std::string& type, const std::string& subsystem);
    C3dObject* MakeModel(const VendorModel& m, const std::string& name);
    const VendorTableRow* FindTableRow(const char* table, const std::string& subsystem) const;
    void ApplyVendorCollisions();

    C3dWorld* m_world;
    VendorMachineTree& m_tree;
    VendorMachine& m_machine;
    double m_scale;
    std::string m_folder;
    ImportStaging m_staging;
    // The axis made for each component (index of the component).
    std::vector<std::pair<VendorComponent*, C3dObjectEngin*>> m_axes;
    // The object this import made for each component name: an object of the world that only shares
    // the name is neither changed nor taken for the component.
    std::map<std::string, C3dObject*> m_made;
};

std::string Importer::Run() {
    // The first pass must finish for all components before the second starts, as the second
    // measures objects together with what hangs on them. Returning a reason skips Commit, and the
    // staging then removes everything when the importer is destroyed.
    for (auto& c : m_machine.components)
        FirstPass(*c);
    for (auto& c : m_machine.components)
        if (!SecondPass(*c)) return "the size of the axis of component \"" + c->name + "\" cannot be found";
    ApplyVendorCollisions();
    m_staging.Commit();
    return std::string();
}

C3dObjectEngin* Importer::CreateVendorAxis(VendorLink& l, std::string& type, const std::string& subsystem) {
    // type is the component's own string, so the upper-case form stays in the tree after the call.
    for (char& ch : type)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    // Any type not listed here becomes a linear axis.
    const bool rotary = IsOneOf(type, {"ROTATION", "TURRET", "SPINDLE", "TOOL", "ROTARY"});
    C3dObjectEngin* axis = rotary ? static_cast<C3dObjectEngin*>(new C3dObjectEnginRotary)
                                  : static_cast<C3dObjectEngin*>(new C3dObjectEnginLinear);
    // An axis without a register is named after its type.
    axis->m_Name = l.reg.empty() ? type.c_str() : l.reg.c_str();
    axis->m_RegName = axis->m_Name;
    axis->m_Channel = subsystem.c_str();
    axis->m_UseAcce = (l.given & kGivenAcceleration) ? 1 : 0;
    axis->m_UseDec = (l.given & kGivenDeceleration) ? 1 : 0;
    axis->m_LimitMaximum = axis->m_LimitMinimum = l.ignoreLimit ? 0 : 1;
    axis->m_Acceleration = l.acceleration;
    axis->m_Deceleration = l.deceleration;
    axis->m_RapidMove = l.rapidRate;
    axis->m_MoveForTool = 0;
    axis->m_Home = axis->m_ToolChange = axis->m_HP = axis->m_MinimumStep = 0;
    axis->m_LocalDirection = 0;
    axis->m_Index = 0;
    axis->m_Cut = 1;
    if (auto* r = dynamic_cast<C3dObjectEnginRotary*>(axis)) {
        r->m_LocalCenter = r->m_SignForDir = r->m_Spin = 0;
        if (IsOneOf(type, {"TURRET", "SPINDLE", "TOOL"})) r->m_Cut = 0;
        if (type == "SPINDLE") r->m_Spin = ++VendorSpindleCounter();
    }
    // Two zero limits mean that none were given. A rotary axis then gets -180 to 180; the 9999 of
    // a linear one is provisional, as SecondPass replaces it with a travel taken from the object's
    // size.
    if (l.maxLimit != 0 || l.minLimit != 0) {
        axis->m_Maximum = l.maxLimit;
        axis->m_Minimum = l.minLimit;
    } else {
        axis->m_Maximum = rotary ? 180 : 9999;
        axis->m_Minimum = rotary ? -180 : -9999;
    }
    static const std::pair<const char*, int> directions[] = {
        {"X", 0}, {"+X", 0}, {"Y", 1}, {"+Y", 1}, {"Z", 2}, {"+Z", 2}, {"-X", 3}, {"-Y", 4}, {"-Z", 5}};
    axis->m_Direction[0] = axis->m_Direction[1] = axis->m_Direction[2] = 0;
    // The code packs component and sign: "-Y" is 4, so 4 % 3 picks component 1 and a code of 3 or
    // more makes it -1. A text not in the table leaves the direction zero.
    for (const auto& [text, code] : directions)
        if (l.axis == text) axis->m_Direction[code % 3] = code < 3 ? 1.0 : -1.0;
    SetDirectionFace(axis);
    if (auto* r = dynamic_cast<C3dObjectEnginRotary*>(axis))
        r->m_CenterPoint = new CAttachPointEdit(r->m_Center[0], r->m_Center[1], r->m_Center[2]);
    m_staging.AddAxis(axis);
    axis->m_DirFlag = 9;
    axis->m_Reverse = 0;
    return axis;
}

// Returns a new object that is not yet in the world, or null when the model is to be skipped. The
// caller passes it to the staging.
C3dObject* Importer::MakeModel(const VendorModel& m, const std::string& name) {
    const int worldUnit = m_world->m_Unit;
    GlVar context = m_world->m_GlVar;
    switch (m.kind) {
    case kBlock: {
        auto* cube = new C3dObjectCube;
        cube->SetSize(m.height, m.width, m.length);
        return cube;
    }
    case kCylinder: {
        auto* cylinder = new C3dObjectCylinder;
        cylinder->SetSize(m.radius, m.radius, m.height, 20);
        return cylinder;
    }
    case kCone: {
        auto* cone = new C3dObjectCylinder;
        cone->SetSize(m.bottomRadius, m.topRadius, m.height, 20);
        return cone;
    }
    case kStlFile: {
        std::string found = ResolveModelPath(context, m.path, m_folder);
        C3dObject* mesh = nullptr;
        // Only an STL file that cannot be found is asked for; the other file kinds below return
        // null and are skipped.
        if (!found.empty()) {
            mesh = m_world->ImportSTLOBJ(found.c_str(), m.path.c_str(), worldUnit, m.unit, 0);
        } else {
            const std::string proposal = m_folder + LocalPath(m.path);
            char fileName[256] = "";
            // The flag is saved around the question and put back, so the answer for one model does
            // not stop the rest of the load.
            const int keep = m_world->m_ContinueLoading;
            const CString chosen = m_world->EnterFileManually(proposal.c_str(), 1, fileName);
            // Cancel only skips this model here.
            m_world->m_ContinueLoading = keep;
            if (!chosen.IsEmpty())
                mesh = m_world->ImportSTLOBJ(chosen.GetString(), fileName, worldUnit, m.unit, 0);
        }
        if (mesh) mesh->InitGroups();
        return mesh;
    }
    case kPolyFile: {
        const std::string found = ResolveModelPath(context, m.path, m_folder);
        if (found.empty()) return nullptr;
        C3dObjectMesh* mesh = ReadPolygonFile(m_world, found.c_str(), worldUnit, m.unit);
        if (!mesh) return nullptr;
        mesh->FileType = 0;
        mesh->PathName = found.c_str();
        mesh->FileName = found.c_str();
        mesh->InitGroups();
        return mesh;
    }
    case kSweepFile:
    case kSorFile: {
        const std::string found = ResolveModelPath(context, m.path, m_folder);
        if (found.empty()) return nullptr;
        C3dObject* object = nullptr;
        if (m.kind == kSorFile) {
            auto* lathe = new C3dObjectSplineLathe;
            lathe->ReadVericut(context, found.c_str(), worldUnit, m.unit);
            object = lathe;
        } else {
            auto* extrude = new C3dObjectSplineExtrude;
            extrude->ReadVericut(context, found.c_str(), worldUnit, m.unit);
            object = extrude;
        }
        object->PathName = found.c_str();
        object->FileName = found.c_str();
        object->Name = name.c_str();
        // The profile path is an object with a name of its own, so it is named along with the
        // swept object.
        if (auto* swept = dynamic_cast<C3dObjectSpline*>(object); swept && swept->m_ProfilePath)
            swept->m_ProfilePath->Name = name.c_str();
        return object;
    }
    default:
        return nullptr;
    }
}

// Needs parents listed before their children, because it reads the world placement and the made
// object that the parent's own pass left behind.
void Importer::FirstPass(VendorComponent& c) {
    double parentOrigin[3] = {0, 0, 0}, parentWorld[16];
    Identity(parentWorld);
    if (c.parentName)
        if (const VendorComponent* p = FindComponent(m_machine, *c.parentName)) {
            std::memcpy(parentOrigin, p->worldOrigin, sizeof parentOrigin);
            std::memcpy(parentWorld, p->worldOrientation, sizeof parentWorld);
        }
    // The local orientation is applied within the parent's, and the origin is turned by the parent
    // before the parent's position is added. With an unturned parent at (100,0,0), a child origin
    // of (0,50,0) lands at (100,50,0).
    Multiply(parentWorld, c.localOrientation, c.worldOrientation);
    Transform(c.origin, parentWorld, 1, c.worldOrigin);
    for (int i = 0; i < 3; ++i)
        c.worldOrigin[i] += parentOrigin[i];

    // A parent this import made comes first; else one of the world's of that name.
    C3dObject* parent = nullptr;
    if (c.parentName) {
        const auto made = m_made.find(*c.parentName);
        parent = made != m_made.end() ? made->second : m_world->FindObject(CString(c.parentName->c_str()));
    }
    C3dObjectEngin* axis = nullptr;
    // These spellings get no axis even when they carry a link; the comparison is case-sensitive.
    if (c.link && c.type && !IsOneOf(*c.type, {"Tool", "tool", "spindle", "attach"})) {
        axis = CreateVendorAxis(*c.link, *c.type, c.subsystemId);
        m_axes.emplace_back(&c, axis);
    }
    // A component without models still needs an object, so that children can hang on it and an
    // axis can drive it.
    if (c.type && !c.HasModels()) {
        const std::string& t = *c.type;
        C3dObject* object = nullptr;
        if (IsOneOf(t, {"Stock", "attach", "Fixture", "Design", "Tool", "tool", "Spindle", "spindle"})) {
            auto* marker = new C3dObjectPart;
            marker->SetSize(0.001, 10, 10);
            object = marker;
        } else {
            object = new C3dObjectNode;
        }
        object->Name = c.name.c_str();
        m_staging.AddObject(object, parent);
        // emplace keeps the first entry, so with duplicate names children attach to the object
        // made first.
        m_made.emplace(c.name, object);
        double m[16];
        if (c.assembly)
            Multiply(c.worldOrientation, c.assembly->orientation, m);
        else
            std::memcpy(m, c.worldOrientation, sizeof m);
        object->SetRotationMatrix(reinterpret_cast<double(*)[4]>(m), 1);
        object->UpdateRotationExpr();
        object->SetOrigin(c.worldOrigin[0], c.worldOrigin[1], c.worldOrigin[2], 1, 0);
        object->UpdateOriginExpr();
        if (axis) object->SetEngine(axis);
        return;
    }
    if (!c.HasModels()) return;
    const VendorAssembly& a = *c.assembly;
    // The first object built takes the axis and becomes the parent of the later ones, so the whole
    // component moves with it. Without an axis they all hang side by side on the component's
    // parent.
    C3dObject* current = parent;
    bool axisGiven = false;
    int made = 0;
    for (const VendorModel& m : a.models) {
        C3dObject* object = MakeModel(m, c.name);
        // Skipped models do not count: the first one really built gets the component's name and
        // the axis, the next ones get the endings _V1, _V2 and so on.
        if (!object) continue;
        if (made == 0) {
            object->Name = c.name.c_str();
            m_made.emplace(c.name, object);
        } else
            object->Name.Format("%s_V%d", c.name.c_str(), made);
        ++made;
        m_staging.AddObject(object, current);
        bool tookAxis = false;
        if (axis && !axisGiven) {
            object->SetEngine(axis);
            axisGiven = tookAxis = true;
            current = object;
        }
        double mm[16], wm[16];
        // The orientations nest from the outside in: component, then assembly, then model.
        Multiply(a.orientation, m.orientation, mm);
        Multiply(c.worldOrientation, mm, wm);
        double angles[3] = {0, 0, 0};
        ClampedMatrixToAnglesXYZ(wm, angles, 0);
        std::memcpy(c.rotation, angles, sizeof angles);
        object->SetRotation(angles[0], angles[1], angles[2], 1, 0);
        object->UpdateRotationExpr();
        double offset[3] = {0, 0, 0};
        object->VericutOffset(&offset[0], &offset[1], &offset[2]);
        double t[16], tm[16], q[3], r[3];
        Multiply(c.worldOrientation, a.orientation, t);
        Multiply(t, m.orientation, tm);
        // The model's origin is given in the assembly's frame and is turned without the model's
        // own orientation; the shape's offset belongs to the model and is turned with it. That is
        // why two matrices are kept.
        Transform(m.origin, t, 1, q);
        Transform(offset, tm, 1, r);
        if (tookAxis && axis->GetEngineType() == 2) {
            auto* rotary = static_cast<C3dObjectEnginRotary*>(axis);
            // The object is placed q + r away from the component's origin, so the centre moves
            // back by as much and the rotation stays about the component's origin. A shift of 30
            // along Z lowers the centre's Z by 30.
            for (int i = 0; i < 3; ++i)
                rotary->m_Center[i] -= q[i] + r[i];
        }
        object->SetOrigin(q[0] + r[0] + c.worldOrigin[0], q[1] + r[1] + c.worldOrigin[1],
                          q[2] + r[2] + c.worldOrigin[2], 1, 0);
        object->UpdateOriginExpr();
        if (m_tree.colorDefinition) {
            const auto& hues = m_tree.colorDefinition->shadedHues;
            const VendorHue* hue = FindShadedHue(a.colorIndex, hues);
            // A model's own colour index replaces the assembly's; if no hue is found for it, the
            // object keeps the colour it has.
            if (m.colorIndex != 0) hue = FindShadedHue(m.colorIndex, hues);
            if (hue)
                object->SetColor4f(static_cast<float>(hue->red / 255.0),
                                   static_cast<float>(hue->green / 255.0),
                                   static_cast<float>(hue->blue / 255.0), 1.0f, 0);
        }
    }
}

const VendorTableRow* Importer::FindTableRow(const char* table, const std::string& subsystem) const {
    // Rows for components without a subsystem are filed under "Default". Only the first table with
    // the wanted name is searched.
    const std::string id = subsystem.empty() ? "Default" : subsystem;
    for (const VendorTable& t : m_machine.tables) {
        if (t.name != table) continue;
        for (const VendorTableRow& r : t.rows)
            if (r.subsystem == id) return &r;
        return nullptr;
    }
    return nullptr;
}

// Completes the axis of one component. It returns false only when a linear axis without limits has
// no usable size; components without an object, link or axis are passed over as done.
bool Importer::SecondPass(VendorComponent& c) {
    const auto found = m_made.find(c.name);
    C3dObject* object = found != m_made.end() ? found->second : nullptr;
    if (!object) return true;
    object->CalcObjectWorld(m_world, false);
    if (!c.link || !object->Engine) return true;
    C3dObjectEngin* axis = object->Engine;
    const VendorTableRow* home = FindTableRow("Initial Machine Location", c.subsystemId);
    const VendorTableRow* tool = FindTableRow("Tool Change Location", c.subsystemId);
    if (auto* r = dynamic_cast<C3dObjectEnginRotary*>(axis); r && r->m_CenterPoint) {
        delete r->m_CenterPoint;
        // The point made with the axis dates from before FirstPass shifted the centre, so it is
        // made anew from the current values.
        r->m_CenterPoint = new CAttachPointEdit(r->m_Center[0], r->m_Center[1], r->m_Center[2]);
    }
    auto value = [&](const VendorTableRow& row) {
        static const char* const registers = "XYZABCUVW";
        const std::string& reg = c.link->reg;
        if (reg.size() != 1 || !std::strchr(registers, reg[0])) return 0.0;
        const int i = static_cast<int>(std::strchr(registers, reg[0]) - registers);
        // Positions 0 to 2 and 6 to 8 are lengths and get scaled; 3 to 5 are angles and stay as
        // they are. Register "V" is position 7 and scaled, "B" is position 4 and not. Registers
        // that are not one of these single letters give 0.
        const bool linear = i < 3 || i > 5;
        return row.values[i] * (linear ? m_scale : 1.0);
    };
    if (c.link->reg.empty())
        axis->m_Home = 0;
    else {
        // Without a matching row, home keeps the 0 set by CreateVendorAxis.
        if (home) axis->m_Home = value(*home);
        if (tool) {
            axis->m_MoveForTool = 1;
            axis->m_ToolChange = value(*tool);
        }
    }
    // Turns the direction from the component's frame into the world's. The face and the flag are
    // derived from it, so they must follow this line.
    Transform(axis->m_Direction, c.worldOrientation, 0, axis->m_Direction);
    SetDirectionFace(axis);
    SetAxisDirFlag(axis);
    // Type 1 is the linear case and stores the object's origin; the other branch stores its
    // rotation as the rest position.
    if (axis->GetEngineType() == 1) {
        object->GetOrigin(&axis->m_StoredOrigin[0], &axis->m_StoredOrigin[1], &axis->m_StoredOrigin[2], 0);
        if (c.link->maxLimit == 0 && c.link->minLimit == 0) {
            C3dBoundingBox box;
            if (!object->GetBounds(&box, 1, 1, 0)) return false;
            const double diagonal[3] = {box.m_dMax[0] - box.m_dMin[0], box.m_dMax[1] - box.m_dMin[1],
                                        box.m_dMax[2] - box.m_dMin[2]};
            const double length = LengthVec3d(diagonal);
            if (!std::isfinite(length) || length > 1e9) return false;
            double size = RoundDouble(length);
            // The limits are widened so that home lies inside them: a box of 300 x 400 x 0 has a
            // diagonal of 500 and gives -500 to 500, but with home at 600 the limits become -1100
            // to 1100.
            if (std::fabs(axis->m_Home) > size) size += std::fabs(axis->m_Home);
            axis->m_Maximum = size;
            axis->m_Minimum = -size;
        }
    } else {
        double m[4][4];
        object->GetRotationMatrix(m, 0);
        // Flattens the matrix row by row: element 6 is row 1, column 2.
        for (int i = 0; i < 16; ++i)
            axis->m_StoredRotation[i] = m[i / 4][i % 4];
    }
    return true;
}

void Importer::ApplyVendorCollisions() {
    // A file without a collision list leaves the world's pairs untouched.
    if (m_machine.collisions.empty()) return;
    CPairCompArray& pairs = m_world->m_PairCompArray;
    pairs.BuildDefault(m_world, 0);
    pairs.ResetIndex();
    // The default pairs are built first and all switched off, so that just the listed ones are
    // checked afterwards. A negative index means that no pair was set, and its tolerance is
    // dropped.
    pairs.SetCheckAll(0);
    for (const VendorCollision& e : m_machine.collisions) {
        const int index = pairs.SetCheck(m_world, e.first.c_str(), e.second.c_str(), 1);
        if (index >= 0) pairs.SetSoft(index, static_cast<float>(e.tolerance));
    }
}

} // namespace

// Tries the library's proposal first, then the path as written, both against the machine file's
// folder. Returns an empty string when neither can be opened, so a result that is not empty was
// readable a moment ago.
std::string ResolveModelPath(GlVar context, const std::string& modelPath, const std::string& folder) {
    const std::string local = LocalPath(modelPath);
    if (char* proposal = ZelAPI_GetRelativeFilename(folder.c_str(), local.c_str(), context)) {
        // The proposal is relative to the machine file's folder, not to the working folder.
        const std::string path = PathBeside(folder, proposal);
        // The proposal belongs to the caller and is freed on both outcomes; path was built from it
        // before.
        ZelAPI_POST_Free(reinterpret_cast<void**>(&proposal));
        if (Readable(path)) {
            fw::SetStatusText(("Reading model file '" + path + "'").c_str());
            return path;
        }
    }
    const std::string joined = PathBeside(folder, local);
    if (!Readable(joined)) return std::string();
    // A model path of an imported file may point anywhere: say which file is read.
    fw::SetStatusText(("Reading model file '" + joined + "'").c_str());
    return joined;
}

int CVericutObj::ImportMachineFile(const char* path, C3dWorld* world) {
    if (!world || !path) return 0;
    double scale = 1.0;
    GlVar context = world->m_GlVar;
    // A file that loads as XML is read in that form, anything else as keyword text; without a
    // context the XML attempt is left out.
    const int xml = context && ZelAPI_LoadXmlFile(path, "Start", context) != 0 ? 1 : 0;
    // The member is replaced even when the import then fails, so the tree of an earlier import is
    // gone. scale is passed by address for the reader to set and later converts the table lengths.
    m_tree = ReadVendorMachineFile(context, path, world->m_Unit, &scale, xml);
    std::string reason;
    if (!m_tree)
        reason = "it cannot be opened";
    else if (!m_tree->machine || m_tree->machine->components.empty()) {
        reason = "it holds no machine with components";
        // The line reached is reported only for keyword text.
        if (!xml) reason += " (read up to line " + std::to_string(m_tree->lastLine) + ")";
    } else {
        fw::SetStatusText((std::string("Reading machine file '") + path + "'").c_str());
        // The importer lives in this block alone, so a failed run is rolled back before the
        // failure is reported.
        Importer importer(world, *m_tree, scale, ModelFolder(path));
        reason = importer.Run();
    }
    if (reason.empty()) return 1;
    ReportImportFailure(path, reason);
    return 0;
}

} // namespace machimport
