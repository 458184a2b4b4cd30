/*
 * Turns an XML tree of axes, transforms and geometries into nodes, markers and meshes of a
 * C3dWorld. ImportMdlWrkXml loads the tree and runs an MdlWrkReader, whose Read starts a recursion
 * among ReadAxis, ReadTransform and ReadGeometry. Two things travel down it: the parent object,
 * which an axis replaces with its own node, and the matrix, which a transform replaces with its
 * own. Objects are staged on the way and committed after the walk.
 */
#include "MdlWrkImport.h"

#include <cstring>

#include "MachineText.h"
#include "XmlImportShared.h"
#include "vexel/3dObject.h"
#include "vexel/3dWorld.h"

namespace machimport {

namespace {

const double kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

class MdlWrkReader {
public:
    MdlWrkReader(C3dWorld* world, const std::string& folder)
        : m_world(world), m_staging(world), m_folder(folder) {
        m_letters.Clear();
    }
    void Read(ZelXmlNode* root);
    void Commit() { m_staging.Commit(); }

private:
    void ReadAxis(ZelXmlNode* x, C3dObject* parent, const double* matrix);
    void ReadTransform(ZelXmlNode* r, C3dObject* parent);
    void ReadGeometry(ZelXmlNode* g, C3dObject* parent, const double* matrix);

    C3dWorld* m_world;
    ImportStaging m_staging;
    AxisLetterTable m_letters;
    std::string m_folder;
    int m_tools = 0, m_parts = 0;
};

void MdlWrkReader::Read(ZelXmlNode* root) {
    // Child 0 is skipped. An element of an unknown kind ends the loop, but what was staged before
    // it is still committed by the caller.
    for (int i = 1; i < ChildCount(root); ++i) {
        ZelXmlNode* child = Child(root, i);
        const std::string kind = ElementName(child);
        if (kind == "axis")
            ReadAxis(child, nullptr, nullptr);
        else if (kind == "transform")
            ReadTransform(child, nullptr);
        else if (kind == "geometry" || kind == "base")
            ReadGeometry(child, nullptr, nullptr);
        else if (kind != "preprocessor")
            return;
    }
}

// Geometries below an axis are placed by the transform the axis stands in (none at the top level).
void MdlWrkReader::ReadAxis(ZelXmlNode* x, C3dObject* parent, const double* matrix) {
    const std::string id = Attribute(x, "id");
    // Any type other than "translation", a missing one included, makes a rotary axis, and that
    // kind alone reads a centre.
    const int kind = Attribute(x, "type") == "translation" ? 1 : 2;
    const double d[3] = {AttributeNumber(x, "x"), AttributeNumber(x, "y"), AttributeNumber(x, "z")};
    double c[3] = {0, 0, 0};
    if (kind == 2)
        c[0] = AttributeNumber(x, "rzx"), c[1] = AttributeNumber(x, "rzy"), c[2] = AttributeNumber(x, "rzz");
    const double minimum = AttributeNumber(x, "minvalue"), maximum = AttributeNumber(x, "maxvalue");
    const double initial = AttributeNumber(x, "initial_value");
    C3dObject* node = NewImportNode(id);
    C3dObjectEngin* axis = CreateImportedAxis(id, kind, m_staging, m_letters, d, c, maximum, minimum);
    // An initial value outside the limits is replaced by 0: with limits -100 and 500, 200 is kept
    // and 600 gives 0.
    axis->m_Home = minimum <= initial && initial <= maximum ? initial : 0;
    node->SetEngine(axis);
    m_staging.AddObject(node, parent);
    for (int i = 0; i < ChildCount(x); ++i) {
        ZelXmlNode* child = Child(x, i);
        const std::string tag = ElementName(child);
        if (tag == "axis")
            ReadAxis(child, node, matrix);
        else if (tag == "transform")
            ReadTransform(child, node);
        else if (tag == "geometry")
            ReadGeometry(child, node, matrix ? matrix : kIdentity);
    }
}

void MdlWrkReader::ReadTransform(ZelXmlNode* r, C3dObject* parent) {
    double m[16];
    std::memcpy(m, kIdentity, sizeof m);
    bool found = false;
    const std::string value = Attribute(r, "initialvalue", &found);
    // Without an initialvalue the transform is dropped together with everything below it.
    if (!found) return;
    // The result can be ignored because m already holds the identity and a failed parse leaves it
    // so.
    ParseMdlWrkMatrix(value, m);
    const std::string id = Attribute(r, "id");
    if (id == "holder_transform" || id == "workpiece_transform") {
        const bool tool = id == "holder_transform";
        const std::string name =
            tool ? "TOOL_" + std::to_string(m_tools++) : "PART_" + std::to_string(m_parts++);
        C3dObject* marker = NewMachineMarker(tool ? kMdlWrkToolMarker : kMdlWrkPartMarker, name.c_str(),
                                             m_world, MarkerCoding::MdlWrk);
        m_staging.AddObject(marker, parent);
    }
    // A transform makes no node of its own, so its children hang from the parent it was given.
    // Geometries and axes receive m; a nested transform reads its own matrix.
    for (int i = 0; i < ChildCount(r); ++i) {
        ZelXmlNode* child = Child(r, i);
        const std::string tag = ElementName(child);
        if (tag == "geometry")
            ReadGeometry(child, parent, m);
        else if (tag == "axis")
            ReadAxis(child, parent, m);
        else if (tag == "transform")
            ReadTransform(child, parent);
    }
}

void MdlWrkReader::ReadGeometry(ZelXmlNode* g, C3dObject* parent, const double* matrix) {
    static const char* const skipped[] = {"tool", "toolpath", "stock", "fixture", "workpiece", "werkstueck"};
    bool hasName = false, hasGeo = false, hasReflectivity = false;
    const std::string name = Attribute(g, "name", &hasName), geo = Attribute(g, "geo", &hasGeo);
    // The comparison is exact, so a name in other letter case is not skipped.
    for (const char* s : skipped)
        if (name == s) return;
    if (!hasName || !hasGeo || geo.empty()) return;
    const std::string path = PathBeside(m_folder, geo);
    const int unit = m_world->m_Unit;
    C3dObject* mesh = LoadImportedMesh(name.c_str(), geo.c_str(), path.c_str(), m_world, unit, unit);
    if (!mesh) return;
    // Reflectivity lowers the opacity: 0.3 gives an alpha of 0.7. Without the attribute the mesh
    // is opaque.
    const double reflectivity = LeadingNumber(Attribute(g, "reflectivity", &hasReflectivity));
    mesh->SetColor4f(static_cast<float>(AttributeNumber(g, "clrr")),
                     static_cast<float>(AttributeNumber(g, "clrg")),
                     static_cast<float>(AttributeNumber(g, "clrb")),
                     static_cast<float>(hasReflectivity ? 1 - reflectivity : 1.0), 0);
    // Null comes from the top level and leaves the mesh as it was loaded. The matrix is stored row
    // by row, so the origin is the last value of the first three rows, at 3, 7 and 11.
    if (matrix) {
        double rows[4][4];
        std::memcpy(rows, matrix, sizeof rows);
        mesh->SetRotationMatrix(rows, 1);
        mesh->UpdateRotationExpr();
        mesh->SetOrigin(matrix[3], matrix[7], matrix[11], 1, 0);
        mesh->UpdateOriginExpr();
    }
    CString objectName = mesh->Name;
    for (int i = 0; i < objectName.GetLength(); ++i) {
        const char c = objectName[i];
        if (c == '.' || c == ' ' || c == '-' || c == '+') objectName.SetAt(i, '_');
    }
    mesh->Name = objectName;
    m_staging.AddObject(mesh, parent);
}

} // namespace

bool ParseMdlWrkMatrix(const std::string& text, double* m) {
    // The 17th slot lets the loop see one value too many, so a longer text fails the count below
    // and is not cut to 16. Parsing into v keeps m unchanged on failure.
    double v[17];
    int n = 0;
    size_t cursor = 0;
    char met = 0;
    while (cursor < text.size() && n < 17) {
        auto piece = ExtractToken(text, ",", cursor, false, met);
        if (!piece) continue;
        if (!ParseDouble(piece->c_str(), v[n++])) return false;
    }
    if (n != 16 && n != 12) return false;
    // The identity goes in first to supply the fourth row when there are 12 values. For example,
    // 1,0,0,5,0,1,0,6,0,0,1,7 keeps the axes unturned and gives the origin 5, 6, 7.
    std::memcpy(m, kIdentity, 16 * sizeof(double));
    std::memcpy(m, v, static_cast<size_t>(n) * sizeof(double));
    return true;
}

int ImportMdlWrkXml(const char* path, C3dWorld* world) {
    if (!world) return 0;
    ZelXmlNode* root = LoadXmlRoot(path, world->m_GlVar);
    if (!root) {
        ReportImportFailure(path, "it cannot be read as XML");
        return 0;
    }
    const std::string p = path;
    const size_t slash = p.find_last_of("/\\");
    MdlWrkReader reader(world, slash == std::string::npos ? std::string() : p.substr(0, slash + 1));
    reader.Read(root);
    reader.Commit();
    // This has to stay behind Read, which walks the nodes of the loaded tree; the reader keeps no
    // node pointers afterwards.
    ZelAPI_XmlInitialise(world->m_GlVar);
    return 1;
}

} // namespace machimport
