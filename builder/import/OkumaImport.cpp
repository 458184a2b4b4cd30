/*
 * Builds a machine with its turrets and tool markers in a C3dWorld from an XML tree.
 * ImportOkumaGnv loads the tree, and OkumaReader::Read takes the top assembly, its solids, its
 * list of assemblies and then the tools. ReadListAssembly picks the reader for a linear, spindle
 * or lathe assembly, and ReadLinear can call it again for what it carries. Most elements are found
 * by their place among their siblings, so the order in the file matters. ReadSpindle records
 * turrets in m_turrets and ReadTool looks them up, which is why tools come last.
 */
#include "OkumaImport.h"

#include <cstring>
#include <string>

#include "MachineText.h"
#include "XmlImportShared.h"
#include "vexel/3dObject.h"
#include "vexel/3dWorld.h"

namespace machimport {

namespace {

// Next and Is both accept null, so a chain of sibling steps can run past the last element and
// simply fail the next name test.
ZelXmlNode* Next(ZelXmlNode* el) {
    return el ? ZelAPI_Get_Xml_Next_Tag(el) : nullptr;
}
bool Is(ZelXmlNode* el, const char* name) {
    return el && ElementName(el) == name;
}

// "x, y, z": the first values end at commas, the last takes the rest of the text.
void CommaTriple(const std::string& text, double* v) {
    size_t start = 0;
    // A text with fewer than three values is filled up with 0: "10,20" ends the first value at the
    // comma, finds no further comma for the second and gives 10, 20, 0.
    for (int i = 0; i < 3; ++i) {
        const size_t comma = i < 2 ? text.find(',', start) : std::string::npos;
        v[i] = LeadingNumber(text.substr(std::min(start, text.size()),
                                         comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) {
            for (int k = i + 1; k < 3; ++k)
                v[k] = 0;
            return;
        }
        start = comma + 1;
    }
}

// The reader keeps state across the whole file: the staged objects, the axis letters, the turrets
// found so far and the count of lathes that numbers the part markers.
class OkumaReader {
public:
    OkumaReader(C3dWorld* world, const std::string& folder)
        : m_world(world), m_staging(world), m_folder(folder) {
        m_letters.Clear();
    }
    void Read(ZelXmlNode* root);
    void Commit() { m_staging.Commit(); }
    const std::vector<ToolAdjust>& Turrets() const { return m_turrets; }

private:
    void ReadListAssembly(ZelXmlNode* el, C3dObject* parent);
    void ReadSolidList(ZelXmlNode* list, C3dObject* parent);
    void ReadLinear(ZelXmlNode* el, C3dObject* parent);
    void ReadSpindle(ZelXmlNode* el, C3dObject* parent);
    void ReadLathe(ZelXmlNode* el, C3dObject* parent);
    void ReadTool(ZelXmlNode* tool);
    C3dObject* AddNode(ZelXmlNode* nameElement, C3dObject* parent);

    C3dWorld* m_world;
    ImportStaging m_staging;
    AxisLetterTable m_letters;
    std::string m_folder;
    std::vector<ToolAdjust> m_turrets;
    int m_lathes = 0;
};

// If the element is not a name, the node is still made, with an empty name, so callers can go on
// hanging objects from it.
C3dObject* OkumaReader::AddNode(ZelXmlNode* nameElement, C3dObject* parent) {
    C3dObject* node = NewImportNode(Is(nameElement, "name") ? ElementText(nameElement) : std::string());
    m_staging.AddObject(node, parent);
    return node;
}

void OkumaReader::Read(ZelXmlNode* root) {
    ZelXmlNode* assembly = ZelAPI_Get_Xml_Tag_By_Name(root, "assembly");
    if (!assembly) return;
    ZelXmlNode* name = Child(assembly, 0);
    C3dObject* top = nullptr;
    if (Is(name, "name")) {
        top = NewImportNode(ElementText(name));
        m_staging.AddObject(top, nullptr);
    }
    // The solid list is expected as the second child and the assembly list right after it. Without
    // the solid list the assemblies are not read either.
    ZelXmlNode* solids = Next(name);
    if (Is(solids, "solidlist")) {
        ReadSolidList(solids, top);
        ZelXmlNode* list = Next(solids);
        if (Is(list, "assemblylist")) {
            // Spindle assemblies are taken wherever they stand in the list.
            for (int i = 0; i < ChildCount(list); ++i) {
                ZelXmlNode* child = Child(list, i);
                if (Is(child, "assemblylist"))
                    ReadListAssembly(Child(child, 0), top);
                else
                    ReadListAssembly(child, top);
            }
        }
    }
    // The tool list is the sibling that follows the top assembly. It is read after the assemblies
    // because ReadTool needs the turrets they have recorded.
    ZelXmlNode* tools = Next(assembly);
    if (Is(tools, "toollist"))
        for (int i = 0; i < ChildCount(tools); ++i)
            if (Is(Child(tools, i), "Tool")) ReadTool(Child(tools, i));
}

void OkumaReader::ReadListAssembly(ZelXmlNode* el, C3dObject* parent) {
    const std::string kind = ElementName(el);
    if (kind == "linearassembly")
        ReadLinear(el, parent);
    else if (kind == "spindleassembly")
        ReadSpindle(el, parent);
    else if (kind == "latheassembly")
        ReadLathe(el, parent);
}

void OkumaReader::ReadSolidList(ZelXmlNode* list, C3dObject* parent) {
    const int unit = m_world->m_Unit;
    for (int i = 0; i < ChildCount(list); ++i) {
        ZelXmlNode* item = Child(list, i);
        ZelXmlNode* solid = Child(item, 0);
        // An item without a child ends the whole list, while an item holding something other than
        // a solid is just passed over.
        if (!solid) return;
        if (!Is(solid, "solid")) continue;
        ZelXmlNode* first = Child(solid, 0);
        // The path lies two levels below the first child of the solid, and the name is the sibling
        // after that child. A solid lacking either one is skipped.
        ZelXmlNode* pathElement = Child(Child(first, 0), 0);
        const std::string path = Is(pathElement, "path") ? ElementText(pathElement) : std::string();
        ZelXmlNode* nameElement = Next(first);
        if (path.empty() || !Is(nameElement, "name")) continue;
        const std::string name = ElementText(nameElement);
        const size_t slash = path.find_last_of('\\');
        const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
        // These defaults hold for whatever the solid does not state: black, unmoved and opaque. A
        // matrix text that fails to parse also leaves the identity in m.
        double rgb[3] = {0, 0, 0}, m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, transparency = 0;
        for (ZelXmlNode* s = Next(nameElement); s; s = Next(s)) {
            const std::string tag = ElementName(s);
            if (tag == "colour" || tag == "color")
                CommaTriple(ElementText(s), rgb);
            else if (tag == "matrix")
                ParseOkumaMatrix(ElementText(s).c_str(), m);
            else if (tag == "transparency")
                transparency = LeadingNumber(ElementText(s));
        }
        // The path is resolved as written, while the shorter name after the last backslash is
        // passed along as the file name.
        const std::string resolved = PathBeside(m_folder, path);
        C3dObject* mesh = LoadImportedMesh(name.c_str(), file.c_str(), resolved.c_str(), m_world, unit, unit);
        if (!mesh) continue;
        // Colours run from 0 to 255 in the file and are scaled to 0 to 1, so 51 becomes 0.2.
        // Transparency is turned into opacity: 0.25 gives an alpha of 0.75.
        mesh->SetColor4f(static_cast<float>(rgb[0] / 255), static_cast<float>(rgb[1] / 255),
                         static_cast<float>(rgb[2] / 255), static_cast<float>(1 - transparency), 0);
        double rows[4][4];
        std::memcpy(rows, m, sizeof rows);
        mesh->SetRotationMatrix(rows, 1);
        mesh->UpdateRotationExpr();
        mesh->SetOrigin(m[3], m[7], m[11], 1, 0);
        mesh->UpdateOriginExpr();
        m_staging.AddObject(mesh, parent);
    }
}

void OkumaReader::ReadLinear(ZelXmlNode* el, C3dObject* parent) {
    ZelXmlNode* c = Child(el, 0);
    ZelXmlNode* name = Child(c, 0);
    C3dObject* node = AddNode(name, parent);
    // Solids and further assemblies follow the name inside the first child. Of an assembly list,
    // the first entry is followed.
    for (ZelXmlNode* s = Next(name); s; s = Next(s)) {
        if (Is(s, "solidlist"))
            ReadSolidList(s, node);
        else if (Is(s, "assemblylist"))
            ReadListAssembly(Child(s, 0), node);
    }
    // The vector stands beside the first child, not in it. The axis is created after the nested
    // assemblies are read, so inner axes reach the shared letter table before the one that carries
    // them.
    double d[3] = {0, 0, 0}, centre[3] = {0, 0, 0};
    ZelXmlNode* vector = Next(c);
    if (Is(vector, "vector")) CommaTriple(ElementText(vector), d);
    node->SetEngine(CreateImportedAxis(node->Name.GetString(), 1, m_staging, m_letters, d, centre, 0, 0));
}

void OkumaReader::ReadSpindle(ZelXmlNode* el, C3dObject* parent) {
    ZelXmlNode* turret = Child(el, 0);
    if (!Is(turret, "turret")) return;
    ToolAdjust entry;
    // Without a "no" attribute first, the number stays at -1, which differs from the 0 that
    // ReadTool assumes for a tool without a turret number.
    if (AttributeName(turret, 0) == "no") entry.number = LeadingInteger(AttributeValue(turret, 0));
    ZelXmlNode* rotary = Child(turret, 0);
    if (!Is(rotary, "rotaryassembly")) return;
    ZelXmlNode* c = Child(rotary, 0);
    ZelXmlNode* name = Child(c, 0);
    C3dObject* node = AddNode(name, parent);
    if (ZelXmlNode* solids = Next(name); Is(solids, "solidlist")) ReadSolidList(solids, node);
    // The turret keeps a pointer to the staged node, so that ReadTool can later use its name and
    // hang tool markers from it.
    entry.object = node;
    m_turrets.push_back(entry);
    double d[3] = {0, 0, 0}, centre[3] = {0, 0, 0};
    for (ZelXmlNode* s = Next(c); s; s = Next(s)) {
        if (Is(s, "axis"))
            CommaTriple(ElementText(s), d);
        else if (Is(s, "reference"))
            CommaTriple(ElementText(s), centre);
    }
    node->SetEngine(CreateImportedAxis(node->Name.GetString(), 2, m_staging, m_letters, d, centre, 0, 0));
}

void OkumaReader::ReadLathe(ZelXmlNode* el, C3dObject* parent) {
    ZelXmlNode* c = Child(el, 0);
    ZelXmlNode* name = Child(c, 0);
    C3dObject* node = AddNode(name, parent);
    if (ZelXmlNode* solids = Next(name); Is(solids, "solidlist")) ReadSolidList(solids, node);
    ZelXmlNode* origin = Next(c);
    if (Is(origin, "origin")) {
        double o[3];
        CommaTriple(ElementText(origin), o);
        node->SetOrigin(o[0], o[1], o[2], 0, 0);
        node->UpdateOriginExpr();
    }
    // Part markers count up from PART_0 through the file. The marker is staged under the parent,
    // beside the lathe's node and not below it.
    const std::string marker = "PART_" + std::to_string(m_lathes++);
    m_staging.AddObject(NewMachineMarker(kPartMarker, marker.c_str(), m_world), parent);
}

void OkumaReader::ReadTool(ZelXmlNode* tool) {
    int turret = 0, number = 0;
    // CommaTriple fills the first three values, and those are the ones used for the marker.
    double position[5] = {0, 0, 0, 0, 0};
    for (int i = 0; i < ChildCount(tool); ++i) {
        ZelXmlNode* c = Child(tool, i);
        const std::string tag = ElementName(c);
        if (tag == "TurretNumber")
            turret = LeadingInteger(ElementText(c));
        else if (tag == "ToolNumber")
            number = LeadingInteger(ElementText(c));
        else if (tag == "ToolSetPosition")
            CommaTriple(ElementText(c), position);
    }
    // The first turret with the tool's number wins, and a tool whose turret is unknown adds
    // nothing. Tool 12 on a turret node named A gets the marker TOOL_A12.
    for (const ToolAdjust& t : m_turrets) {
        if (t.number != turret) continue;
        const std::string name = "TOOL_" + std::string(t.object->Name.GetString()) + std::to_string(number);
        C3dObject* marker = NewMachineMarker(kToolMarker, name.c_str(), m_world);
        marker->SetOrigin(position[0], position[1], position[2], 1, 0);
        marker->UpdateOriginExpr();
        m_staging.AddObject(marker, t.object);
        return;
    }
}

} // namespace

bool ParseOkumaMatrix(const char* text, double* m) {
    if (!text) return false;
    // There is room for one value more than a matrix has, so a text with 17 or more numbers is
    // noticed and refused. Collecting in v first means m changes only after the whole text has
    // passed.
    double v[17];
    const std::string s(text);
    size_t cursor = 0;
    int n = 0;
    char met = 0;
    while (cursor < s.size() && n < 17) {
        auto piece = ExtractToken(s, " ,;\t", cursor, false, met);
        if (!piece) continue;
        // A lone sign reads as 0, as the one-character form has it.
        if (*piece == "-" || *piece == "+")
            v[n++] = 0;
        else if (!ParseDouble(piece->c_str(), v[n++]))
            return false;
    }
    if (n != 16) return false;
    std::memcpy(m, v, 16 * sizeof(double));
    return true;
}

// Once the tree is loaded the result is 1, even if it held no assembly and nothing was staged.
int ImportOkumaGnv(const char* path, C3dWorld* world) {
    if (!world) return 0;
    ZelXmlNode* root = LoadXmlRoot(path, world->m_GlVar);
    if (!root) {
        ReportImportFailure(path, "it cannot be read as XML");
        return 0;
    }
    const std::string p = path;
    const size_t slash = p.find_last_of("/\\");
    OkumaReader reader(world, slash == std::string::npos ? std::string() : p.substr(0, slash + 1));
    reader.Read(root);
    reader.Commit();
    ZelAPI_XmlInitialise(world->m_GlVar);
    return 1;
}

} // namespace machimport
