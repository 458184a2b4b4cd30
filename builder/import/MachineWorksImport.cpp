/*
 * Builds the objects of a machine in a C3dWorld from an XML tree. ImportMachineWorksXml loads the
 * tree, lets a MachineWorksReader walk it and then commits what was staged. The walk is recursive:
 * ReadContents hands solids to ReadSolid and nested assemblies to ReadAssembly, which makes a node
 * and may return to ReadContents with that node as the parent. The staging, the axis letters and
 * the workpiece counter are shared by the whole walk, so a reader serves a single file.
 */
#include "MachineWorksImport.h"

#include <cstring>

#include "VendorMachineXml.h"
#include "XmlImportShared.h"
#include "modelio/MWZelProfile.h"
#include "vexel/3dObjectSplineExtrude.h"
#include "vexel/3dObjectSplineLathe.h"
#include "vexel/3dPrimitiveSolids.h"
#include "vexel/3dSplinePath.h"
#include "vexel/3dWorld.h"

namespace machimport {

namespace {

// An empty path counts as unreadable and is not opened. True says that the file could be opened,
// not that its content is usable.
bool Readable(const std::string& path) {
    std::FILE* f = path.empty() ? nullptr : std::fopen(path.c_str(), "rb");
    if (f) std::fclose(f);
    return f != nullptr;
}

// The trailing slash stays in the result, so a file name can follow directly. A path without a
// slash gives an empty folder.
std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

void PlaceAt(C3dObject* o, double x, double y, double z) {
    o->SetOrigin(x, y, z, 1, 0);
    o->UpdateOriginExpr();
}

// The x and z rows come from the solid's attributes; the middle row is fixed at 0 1 0 and is not
// read from the file.
void RotateByRows(C3dObject* o, ZelXmlNode* s) {
    double m[4][4] = {{AttributeNumber(s, "xx"), AttributeNumber(s, "xy"), AttributeNumber(s, "xz"), 0},
                      {0, 1, 0, 0},
                      {AttributeNumber(s, "zx"), AttributeNumber(s, "zy"), AttributeNumber(s, "zz"), 0},
                      {0, 0, 0, 1}};
    o->SetRotationMatrix(m, 1);
    o->UpdateRotationExpr();
}

std::string MeshName(std::string name) {
    UpperCaseOutsideQuotes(name);
    for (char& c : name)
        if (c == '.' || c == ' ' || c == '-' || c == '+') c = '_';
    return name;
}

// Holds the state of one import. Commit has to come after Read, which does the staging. The letter
// table is cleared at construction, so the first axis meets an empty table.
class MachineWorksReader {
public:
    MachineWorksReader(C3dWorld* world, const std::string& folder)
        : m_world(world), m_staging(world), m_folder(folder) {
        m_letters.Clear();
    }
    void Read(ZelXmlNode* root);
    void Commit() { m_staging.Commit(); }

private:
    void ReadContents(ZelXmlNode* assembly, C3dObject* parent);
    void ReadAssembly(ZelXmlNode* assembly, C3dObject* parent);
    C3dObject* ReadSolid(ZelXmlNode* solid, ZelXmlNode* shape);
    std::string FindProfile(const std::string& file) const;
    void CylinderRule(C3dObject* o, ZelXmlNode* s) const;

    C3dWorld* m_world;
    ImportStaging m_staging;
    AxisLetterTable m_letters;
    std::string m_folder;
    int m_workpieces = 0;
};

void MachineWorksReader::Read(ZelXmlNode* root) {
    // Stays null unless the first child of the machine element starts with a name attribute; the
    // contents of the assembly are then staged without a parent.
    C3dObject* machineNode = nullptr;
    if (ZelXmlNode* machine = ZelAPI_Get_Xml_Tag_By_Name(root, "machine")) {
        ZelXmlNode* first = Child(machine, 0);
        if (first && AttributeName(first, 0) == "name") {
            std::string name = AttributeValue(first, 0);
            UpperCaseOutsideQuotes(name);
            machineNode = NewImportNode(name);
            m_staging.AddObject(machineNode, nullptr);
        }
    }
    if (ZelXmlNode* assembly = ZelAPI_Get_Xml_Tag_By_Name(root, "assembly"))
        ReadContents(assembly, machineNode);
}

// For stl and mesh the first attribute has to be the file, since ReadSolid takes the file name by
// position and not by attribute name.
bool IsShape(ZelXmlNode* shape) {
    const std::string kind = ElementName(shape);
    for (const char* k : {"box", "cylinder", "cone", "sphere", "torus", "extrude", "rotate"})
        if (kind == k) return true;
    return (kind == "stl" || kind == "mesh") && AttributeName(shape, 0) == "file";
}

void MachineWorksReader::ReadContents(ZelXmlNode* assembly, C3dObject* parent) {
    const int n = ChildCount(assembly);
    // Child 0 is left out: in a nested assembly it is the element that tells the kind, which
    // ReadAssembly has already read.
    for (int i = 1; i < n; ++i) {
        ZelXmlNode* child = Child(assembly, i);
        const std::string kind = ElementName(child);
        if (kind == "solid") {
            ZelXmlNode* shape = Child(child, 0);
            if (!shape || !IsShape(shape)) continue;
            // A solid that cannot be made is passed over alone.
            if (C3dObject* o = ReadSolid(child, shape)) m_staging.AddObject(o, parent);
        } else if (kind == "assembly") {
            ReadAssembly(child, parent);
        }
    }
}

void MachineWorksReader::ReadAssembly(ZelXmlNode* a, C3dObject* parent) {
    // The value is compared whatever the attribute is called. Such an assembly becomes a bare
    // node, and nothing below it is read.
    if (AttributeValue(a, 0) == "T01") {
        m_staging.AddObject(NewImportNode("T01"), parent);
        return;
    }
    ZelXmlNode* kindElement = Child(a, 0);
    const std::string kind = ElementName(kindElement);
    const bool axis = kind == "rotary_axis" || kind == "linear_axis";
    std::string name = AttributeName(a, 0) == "name" ? AttributeValue(a, 0) : std::string();
    UpperCaseOutsideQuotes(name);
    C3dObject* node = NewImportNode(name);
    // An axis node is staged further down, once its engine is set. Other nodes are staged here,
    // ahead of their markers and contents.
    if (!axis) m_staging.AddObject(node, parent);
    auto xyz = [&](const char* x, const char* y, const char* z, double* out) {
        out[0] = AttributeNumber(kindElement, x), out[1] = AttributeNumber(kindElement, y),
        out[2] = AttributeNumber(kindElement, z);
    };
    if (kind == "workpiece" || kind == "tool_head") {
        const bool part = kind == "workpiece";
        const std::string markerName = part ? "PART_" + std::to_string(m_workpieces++) : "TOOL";
        C3dObject* marker = NewMachineMarker(part ? kPartMarker : kToolMarker, markerName.c_str(), m_world);
        double identity[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
        marker->SetRotationMatrix(identity, 1);
        marker->UpdateRotationExpr();
        double p[3];
        xyz("rx", "ry", "rz", p);
        PlaceAt(marker, p[0], p[1], p[2]);
        if (part) {
            // This follows PlaceAt, which ends with UpdateOriginExpr, so the expressions end up
            // holding the file's own text.
            marker->OriginExpr[0] = Attribute(kindElement, "rx").c_str();
            marker->OriginExpr[1] = Attribute(kindElement, "ry").c_str();
            marker->OriginExpr[2] = Attribute(kindElement, "rz").c_str();
        }
        m_staging.AddObject(marker, node);
    } else if (axis) {
        double d[3], c[3] = {0, 0, 0};
        C3dObjectEngin* engine = nullptr;
        if (kind == "linear_axis") {
            xyz("lx", "ly", "lz", d);
            // A linear axis passes 0 for both limits and gets its travel written into the engine
            // afterwards. The rotary branch hands its limits to the call, the maximum before the
            // minimum.
            engine = CreateImportedAxis(name, 1, m_staging, m_letters, d, c, 0, 0);
            engine->m_Minimum = AttributeNumber(kindElement, "min");
            engine->m_Maximum = AttributeNumber(kindElement, "max");
        } else {
            xyz("ax", "ay", "az", d);
            xyz("rx", "ry", "rz", c);
            engine =
                CreateImportedAxis(name, 2, m_staging, m_letters, d, c, AttributeNumber(kindElement, "max"),
                                   AttributeNumber(kindElement, "min"));
        }
        engine->m_Home = AttributeNumber(kindElement, "home");
        node->SetEngine(engine);
        m_staging.AddObject(node, parent);
    }
    // For a tool head or an unlisted kind the walk stops here: the node is kept, but the
    // assembly's further children are not read.
    if (axis || kind == "machine_part" || kind == "workpiece") ReadContents(a, node);
}

// The relative name from the engine is tried first, then the name as written. An empty result
// means that neither could be opened.
std::string MachineWorksReader::FindProfile(const std::string& file) const {
    if (char* p = ZelAPI_GetRelativeFilename(m_folder.c_str(), file.c_str(), m_world->m_GlVar)) {
        const std::string path = PathBeside(m_folder, TakeEngineText(p));
        if (Readable(path)) return path;
    }
    const std::string joined = PathBeside(m_folder, file);
    return Readable(joined) ? joined : std::string();
}

// Cylinders and cones are placed by their end.
void MachineWorksReader::CylinderRule(C3dObject* o, ZelXmlNode* s) const {
    ZelXmlNode* shape = Child(s, 0);
    const double l = AttributeNumber(shape, "l"), px = AttributeNumber(s, "px"),
                 py = AttributeNumber(s, "py");
    // A px other than 0 decides x and leaves y at py: with l = 100, a px of 30 or -30 gives x =
    // 40. With px = 0, x stays 0 and y follows py: l = 40 gives y = 30 for py = 10, and y = -20
    // for a py of 0 or less.
    double x = 0, y = py;
    if (px != 0)
        x = px < 0 ? l + 2 * px : l - 2 * px;
    else
        y = py > 0 ? py + l / 2 : -l / 2;
    PlaceAt(o, x, y, AttributeNumber(s, "pz"));
}

// Returns null for an extrusion without a file attribute or a mesh that was not loaded. Otherwise
// the object is named and coloured, and the caller still has to stage it.
C3dObject* MachineWorksReader::ReadSolid(ZelXmlNode* s, ZelXmlNode* e) {
    const std::string kind = ElementName(e);
    const std::string name = Attribute(s, "name");
    std::string upper = name;
    UpperCaseOutsideQuotes(upper);
    const int unit = m_world->m_Unit;
    GlVar context = m_world->m_GlVar;
    auto num = [&](const char* a) { return AttributeNumber(e, a); };
    auto at = [&](C3dObject* o) {
        PlaceAt(o, AttributeNumber(s, "px"), AttributeNumber(s, "py"), AttributeNumber(s, "pz"));
    };
    C3dObject* object = nullptr;
    if (kind == "box") {
        auto* box = new C3dObjectCube;
        box->SetSize(num("h"), num("l"), num("w"));
        at(box);
        object = box;
    } else if (kind == "cylinder") {
        auto* cylinder = new C3dObjectCylinder;
        bool hasR = false;
        // This call is made for hasR alone, because a missing r switches to r1. An r2 of 0 makes
        // both radii equal: r = 10 gives 10 and 10, while r1 = 10 with r2 = 5 gives 5 and 10.
        Attribute(e, "r", &hasR);
        const double r = hasR ? num("r") : num("r1");
        const double r2 = num("r2");
        cylinder->SetSize(r2 == 0 ? r : r2, r, num("l"), 20);
        RotateByRows(cylinder, s);
        CylinderRule(cylinder, s);
        object = cylinder;
    } else if (kind == "cone") {
        auto* cone = new C3dObjectCylinder;
        cone->SetSize(num("r1"), num("r2"), num("l"), 20);
        if (AttributeNumber(s, "zy") == 1) {
            cone->SetRotation(-90, 0, 0, 1, 0);
            cone->UpdateRotationExpr();
            cone->RotationExpr[0] = "-90";
        }
        CylinderRule(cone, s);
        object = cone;
    } else if (kind == "sphere") {
        auto* sphere = new C3dObjectSphere;
        sphere->SetSize(num("r"), sphere->m_MajorSlices, sphere->m_MinorSlices);
        at(sphere);
        object = sphere;
    } else if (kind == "torus") {
        auto* torus = new C3dObjectTorus;
        torus->SetSize(num("r1"), num("r2"), torus->m_MajorSlices, torus->m_MinorSlices);
        // A -1 at xz or zx is handled as a turn of 90 with that text as its expression; other
        // orientations go through the matrix.
        if (AttributeNumber(s, "xz") == -1 || AttributeNumber(s, "zx") == -1) {
            torus->SetRotation(0, 90, 0, 1, 0);
            torus->UpdateRotationExpr();
            torus->RotationExpr[1] = "90";
        } else {
            RotateByRows(torus, s);
        }
        at(torus);
        object = torus;
    } else if (kind == "extrude") {
        bool hasFile = false;
        const std::string file = Attribute(e, "file", &hasFile);
        if (!hasFile) return nullptr;
        auto* extrude = new C3dObjectSplineExtrude;
        const std::string found = FindProfile(file);
        extrude->ReadMachineWork(context, found.c_str(), 0, unit);
        extrude->m_Depth = num("depth");
        extrude->FileName = found.c_str();
        extrude->PathName = file.c_str();
        if (extrude->m_ProfilePath) extrude->m_ProfilePath->Name = file.c_str();
        at(extrude);
        object = extrude;
    } else if (kind == "rotate") {
        auto* lathe = new C3dObjectSplineLathe;
        // The profile comes from a file if that is the first attribute, or else from points in the
        // XML. With a file the lathe is put at 0, 0, -1 and the solid's px, py and pz are not
        // read.
        if (AttributeName(e, 0) == "file") {
            const std::string file = AttributeValue(e, 0);
            const std::string found = FindProfile(file);
            lathe->ReadMachineWorkRotate(context, found.c_str(), 0, unit);
            lathe->FileName = found.c_str();
            lathe->PathName = file.c_str();
            if (lathe->m_ProfilePath) lathe->m_ProfilePath->Name = file.c_str();
            PlaceAt(lathe, 0, 0, -1);
        } else {
            CMWZelSweep profile;
            if (ZelXmlNode* points = ZelAPI_Get_Xml_Tag_By_Name(e, "profile")) {
                auto add = [&](ZelXmlNode* p) {
                    profile.AddPoint(LeadingNumber(AttributeValue(p, 0)), LeadingNumber(AttributeValue(p, 1)),
                                     0);
                };
                // The profile element carries the first point itself and its children carry the
                // rest. Coordinates are taken by position, so the order of the attributes matters
                // and their names do not.
                add(points);
                for (int i = 0; i < ChildCount(points); ++i)
                    add(Child(points, i));
            }
            lathe->BuildFromFile(&profile);
            at(lathe);
            lathe->OriginExpr[0] = Attribute(s, "px").c_str();
            lathe->OriginExpr[1] = Attribute(s, "py").c_str();
            lathe->OriginExpr[2] = Attribute(s, "pz").c_str();
        }
        object = lathe;
    } else {
        const std::string file = AttributeValue(e, 0);
        // Relative mesh files are read from the XML file's folder.
        const std::string path = PathBeside(m_folder, file);
        C3dObject* mesh = LoadImportedMesh(name.c_str(), file.c_str(), path.c_str(), m_world, unit, unit);
        if (!mesh) return nullptr;
        mesh->Name = MeshName(name).c_str();
        at(mesh);
        mesh->SetOrigin(0, 0, 0, 1, 0);
        mesh->UpdateOriginExpr();
        object = mesh;
    }
    // Swept solids keep their names as written, meshes get names without separators.
    if (kind == "extrude" || kind == "rotate")
        object->Name = name.c_str();
    else if (kind != "stl" && kind != "mesh")
        object->Name = upper.c_str();
    object->SetColor4f(static_cast<float>(AttributeNumber(s, "cr")),
                       static_cast<float>(AttributeNumber(s, "cg")),
                       static_cast<float>(AttributeNumber(s, "cb")), 1.0f, 0);
    return object;
}

} // namespace

// A null world returns 0 without a message, while a file that does not load is reported. Past that
// point the result is 1, even if the tree held no assembly.
int ImportMachineWorksXml(const char* path, C3dWorld* world) {
    if (!world) return 0;
    ZelXmlNode* root = LoadXmlRoot(path, world->m_GlVar);
    if (!root) {
        ReportImportFailure(path, "it cannot be read as XML");
        return 0;
    }
    MachineWorksReader reader(world, FolderOf(path ? path : ""));
    reader.Read(root);
    reader.Commit();
    return 1;
}

} // namespace machimport
