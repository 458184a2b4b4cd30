/*
 * Turns values from XML machine files into nodes, markers, axes and meshes, and reads those values
 * out of the engine's element tree. The element readers take a null element and answer with an
 * empty string, 0 or null, so calls can be chained down a tree without a check at each step.
 * Attribute numbers pass through LeadingNumber, so a missing attribute and one without a number
 * both come out as 0. A new axis goes straight to the import's staging, while nodes and markers
 * are only returned and the caller has to add them.
 */
#include "XmlImportShared.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "VendorMachineXml.h"
#include "fw/Reporter.h"
#include "vexel/3dObjectPart.h"
#include "vexel/3dPrimitiveSolids.h"
#include "vexel/3dWorld.h"
#include "vexel/AttachBase.h"

namespace machimport {

C3dObject* NewImportNode(const std::string& name) {
    auto* node = new C3dObjectCube;
    node->Name = name.c_str();
    node->SetSize(0.001, 0.001, 0.001);
    node->SetColor4f(1, 1, 1, 0, 0);
    return node;
}

// The codings give the same number different meanings: 1 is a part under MdlWrk but unknown under
// ObjectKinds, and 0 is a tool only under MdlWrk. The world is checked for null but the marker is
// not added to it.
C3dObject* NewMachineMarker(int kind, const char* name, C3dWorld* world, MarkerCoding coding) {
    if (!name || !world) return nullptr;
    const int part = coding == MarkerCoding::MdlWrk ? kMdlWrkPartMarker : kPartMarker;
    const int tool = coding == MarkerCoding::MdlWrk ? kMdlWrkToolMarker : kToolMarker;
    C3dObjectMarkerSphere* marker = nullptr;
    if (kind == part)
        marker = new C3dObjectPart;
    else if (kind == tool)
        marker = new C3dObjectTool;
    else
        return nullptr;
    marker->Name = name;
    marker->SetSize(0.001, 10, 10);
    return marker;
}

int AxisLetterTable::Take(char letter) {
    int count = 0;
    for (int i = 0; i < m_used; ++i)
        count += m_slots[i] == letter;
    if (m_used < kSlots) m_slots[m_used++] = letter;
    return count + 1;
}

// Any kind other than 2 gives a linear axis. d must hold three values for both kinds; c is read
// only for a rotary axis.
C3dObjectEngin* CreateImportedAxis(const std::string& name, int kind, ImportStaging& staging,
                                   AxisLetterTable& letters, const double* d, const double* c, double maximum,
                                   double minimum) {
    C3dObjectEngin* axis = nullptr;
    if (kind == 2) {
        auto* rotary = new C3dObjectEnginRotary;
        rotary->m_DirectionFace = new CAttachFaceEdit(d[0], d[1], d[2]);
        for (int i = 0; i < 3; ++i)
            rotary->m_Center[i] = c[i];
        rotary->m_CenterPoint = new CAttachPointEdit(c[0], c[1], c[2]);
        rotary->m_LocalCenter = rotary->m_SignForDir = 0;
        axis = rotary;
    } else {
        auto* linear = new C3dObjectEnginLinear;
        linear->m_DirectionFace = new CAttachFaceEdit(d[0], d[1], d[2]);
        axis = linear;
    }
    for (int i = 0; i < 3; ++i)
        axis->m_Direction[i] = d[i];
    // Only two zeros count as "no limits given": 0 and 90 are kept as they stand, and so are -90
    // and 90.
    if (maximum == 0 && minimum == 0) {
        axis->m_Maximum = kind == 2 ? 360.0 : 9999.0;
        axis->m_Minimum = kind == 2 ? -360.0 : -9999.0;
    } else {
        axis->m_Maximum = maximum;
        axis->m_Minimum = minimum;
    }
    // "X1" and "X2" both become axis X, with channels 1 and 2. An empty name is counted under '\0'
    // like any other letter.
    const char letter = name.empty() ? '\0' : name[0];
    axis->m_Name = name.substr(0, 1).c_str();
    axis->m_RegName = axis->m_Name;
    axis->m_Channel.Format("%d", letters.Take(letter));
    axis->m_UseAcce = axis->m_UseDec = axis->m_LimitMaximum = axis->m_LimitMinimum = axis->m_MoveForTool = 0;
    axis->m_Acceleration = axis->m_Deceleration = axis->m_Home = axis->m_HP = axis->m_MinimumStep = 0;
    axis->m_ToolChange = 0;
    axis->m_RapidMove = 1000.0;
    axis->m_LocalDirection = 0;
    axis->m_Index = 0;
    axis->m_DirFlag = 9;
    axis->m_Reverse = 0;
    staging.AddAxis(axis);
    return axis;
}

C3dObject* LoadImportedMesh(const char* name, const char* file, const char* path, C3dWorld* world,
                            int targetUnit, int fileUnit) {
    if (!name || !file || !world) return nullptr;
    C3dObject* mesh = nullptr;
    // Opened only to learn whether the file can be read, and closed again before the engine opens
    // it by path.
    std::FILE* f = path ? std::fopen(path, "rb") : nullptr;
    if (f) {
        std::fclose(f);
        mesh = world->ImportSTLOBJ(path, file, targetUnit, fileUnit, 0);
    } else {
        std::string proposal = path ? path : file;
        if (char* p = ZelAPI_GetRelativeFilename(path ? path : "", file, world->m_GlVar))
            proposal = TakeEngineText(p);
        char fileName[256] = "";
        // Put back after the question, so that whatever the dialog does to this flag does not
        // outlast the one mesh.
        const int keep = world->m_ContinueLoading;
        const CString chosen = world->EnterFileManually(proposal.c_str(), 1, fileName);
        world->m_ContinueLoading = keep;
        // No choice leaves mesh null, so the caller sees a declined question just as it sees a
        // failed read.
        if (!chosen.IsEmpty())
            mesh = world->ImportSTLOBJ(chosen.GetString(), fileName, targetUnit, fileUnit, 0);
    }
    if (mesh) mesh->InitGroups();
    return mesh;
}

// Quoting is taken as closed at start, so start must not lie inside a quoted name. For example,
// axis "Ab" x becomes AXIS "Ab" X.
void UpperCaseOutsideQuotes(std::string& text, size_t start, size_t limit) {
    const size_t end = limit ? std::min(limit, text.size()) : text.size();
    bool quoted = false;
    for (size_t i = start; i < end; ++i) {
        char& c = text[i];
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 32);
    }
}

double LeadingNumber(const std::string& text) {
    const double v = std::strtod(text.c_str(), nullptr);
    // strtod also accepts "inf" and "nan" and overflows on 1e999; these become 0, so no non-finite
    // number reaches the geometry. "12.5mm" gives 12.5.
    return std::isfinite(v) ? v : 0.0;
}

int LeadingInteger(const std::string& text) {
    const long v = std::strtol(text.c_str(), nullptr, 10);
    // Clamped before the cast, so 3000000000 gives 2147483647. The lower bound is one above the
    // smallest int, so the result can be negated without overflow.
    return v > 2147483647L ? 2147483647 : v < -2147483647L ? -2147483647 : static_cast<int>(v);
}

std::string AttributeName(ZelXmlNode* element, int index) {
    if (!element || index >= ZelAPI_Get_Xml_Attrib_Amount(element)) return std::string();
    return XmlName(ZelAPI_Get_Xml_Tag_Attrib(element, index));
}

std::string AttributeValue(ZelXmlNode* element, int index) {
    if (!element || index >= ZelAPI_Get_Xml_Attrib_Amount(element)) return std::string();
    return XmlValue(ZelAPI_Get_Xml_Tag_Attrib(element, index));
}

// An attribute with an empty value and a missing one both return an empty string; only found tells
// them apart. The first match wins, and case counts.
std::string Attribute(ZelXmlNode* element, const char* name, bool* found) {
    if (found) *found = false;
    if (!element) return std::string();
    const int n = ZelAPI_Get_Xml_Attrib_Amount(element);
    for (int i = 0; i < n; ++i) {
        ZelXmlNode* a = ZelAPI_Get_Xml_Tag_Attrib(element, i);
        if (XmlName(a) != name) continue;
        if (found) *found = true;
        return XmlValue(a);
    }
    return std::string();
}

double AttributeNumber(ZelXmlNode* element, const char* name) {
    return LeadingNumber(Attribute(element, name));
}
std::string ElementName(ZelXmlNode* element) {
    return element ? TakeEngineText(ZelAPI_Get_Xml_Tag_Name(element)) : "";
}
std::string ElementText(ZelXmlNode* element) {
    return element ? TakeEngineText(ZelAPI_Get_Xml_Tag_Val(element)) : "";
}
ZelXmlNode* Child(ZelXmlNode* element, int index) {
    return element ? ZelAPI_Get_Xml_Tag_Child(element, index) : nullptr;
}
int ChildCount(ZelXmlNode* element) {
    return element ? ZelAPI_Get_Xml_Child_Amount(element) : 0;
}

std::string PathBeside(const std::string& folder, const std::string& path) {
    std::string local = path;
    std::replace(local.begin(), local.end(), '\\', '/');
    // An empty path stays empty instead of turning into the folder itself. Otherwise folder "a\b"
    // with path "c\d.stl" gives "a/b/c/d.stl".
    if (local.empty() || local[0] == '/') return local;
    std::string base = folder;
    std::replace(base.begin(), base.end(), '\\', '/');
    if (!base.empty() && base.back() != '/') base += '/';
    return base + local;
}

ZelXmlNode* LoadXmlRoot(const char* path, GlVar context) {
    if (!path || !context || ZelAPI_LoadXmlFile(path, "Start", context) == 0) return nullptr;
    // The document is fetched by the name it was loaded under, so the two strings must stay the
    // same.
    ZelXmlNode* doc = ZelAPI_Get_Xml_Hold_By_Name("Start", context);
    return doc ? ZelAPI_Get_Xml_Hold_Tag(doc) : nullptr;
}

// The reason lands in the middle of a sentence and the full stop is added here, so pass it without
// one. A null path shows as empty quotes.
void ReportImportFailure(const char* path, const std::string& reason) {
    const std::string text =
        "The machine file \"" + std::string(path ? path : "") + "\" was not imported: " + reason + ".";
    AfxMessageBox(text.c_str(), MB_OK | MB_ICONWARNING);
}

} // namespace machimport
