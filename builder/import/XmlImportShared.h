// What the XML machine importers (MachineWorks, Okuma, MdlWrk) share: nodes, markers, imported axes
// with their channel letters, mesh solids, and reading values out of the engine's XML tree.
#pragma once

#include <string>

#include "VericutImport.h"
#include "zelapi.h"

class C3dObject;
class C3dObjectEngin;
class C3dWorld;

namespace machimport {

// The grouping node of an assembly: a 0.001 cube, white and fully transparent.
C3dObject* NewImportNode(const std::string& name);

// Marker kinds as the MachineWorks and Okuma importers code them (the world's object kinds) and as
// the MdlWrk importer codes them.
enum : int { kPartMarker = 4, kToolMarker = 5, kMdlWrkPartMarker = 1, kMdlWrkToolMarker = 0 };
enum class MarkerCoding { ObjectKinds, MdlWrk };
// A part or tool marker of that name; null for a missing name or world or an unknown kind.
C3dObject* NewMachineMarker(int kind, const char* name, C3dWorld* world,
                            MarkerCoding coding = MarkerCoding::ObjectKinds);

// Channels of imported axes: the n-th axis of a letter in one import gets channel n.
class AxisLetterTable {
public:
    static constexpr int kSlots = 25;
    void Clear() { m_used = 0; }
    // The channel number of a new axis of this letter.
    int Take(char letter);

private:
    char m_slots[kSlots] = {};
    int m_used = 0;
};

// A new axis in the world's engine list (kind 1 linear, 2 rotary), named by the first character of
// name, with the defaults of imported axes. Limits 0 and 0 give +-9999 (linear) or +-360 (rotary).
C3dObjectEngin* CreateImportedAxis(const std::string& name, int kind, ImportStaging& staging,
                                   AxisLetterTable& letters, const double* direction, const double* centre,
                                   double maximum, double minimum);

// A mesh solid read from an STL file (asking for it when it is missing), or null.
C3dObject* LoadImportedMesh(const char* name, const char* file, const char* path, C3dWorld* world,
                            int targetUnit, int fileUnit);

// Upper-cases 'a'..'z' outside double quotes from start (up to limit when not 0). Other bytes, and so
// UTF-8 names, are left as they are.
void UpperCaseOutsideQuotes(std::string& text, size_t start = 0, size_t limit = 0);

// The longest leading number of a text (0 without one), as the C library's atof and atoi read it.
double LeadingNumber(const std::string& text);
int LeadingInteger(const std::string& text);

// Attributes and texts of engine XML elements, copied out.
std::string AttributeName(ZelXmlNode* element, int index);
std::string AttributeValue(ZelXmlNode* element, int index);
// The value of the attribute of that exact name; empty when there is none.
std::string Attribute(ZelXmlNode* element, const char* name, bool* found = nullptr);
double AttributeNumber(ZelXmlNode* element, const char* name);
std::string ElementName(ZelXmlNode* element);
std::string ElementText(ZelXmlNode* element);
ZelXmlNode* Child(ZelXmlNode* element, int index);
int ChildCount(ZelXmlNode* element);

// A model path named inside a machine file, as read from that file's folder: an absolute path stays,
// a relative one is taken from the folder, never from the working folder. Backslashes become '/'.
std::string PathBeside(const std::string& folder, const std::string& path);

// Loads the file into the context under "Start" and gives its root element, or null.
ZelXmlNode* LoadXmlRoot(const char* path, GlVar context);
// Reports a machine file that was not imported: one message naming the file and the reason.
void ReportImportFailure(const char* path, const std::string& reason);

} // namespace machimport
