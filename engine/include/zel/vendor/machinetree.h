// The vendor machine tree: what a vendor machine file (".mch", keyword text or XML) describes, with its
// readers and the keyword text writer. Lengths in the tree are in the unit of the world it was read
// for (the reader scales them by the file's UNITS); angles are degrees; 4x4 matrices are row-major.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "zelapi.h"

namespace zel::vendor {

struct VendorHue {
    int index = 0;
    std::string name;
    int red = 0, green = 0, blue = 0;
};

struct VendorColorDefinition {
    VendorHue background;
    VendorHue foreground{0, "", 0, 255, 255};
    int shadedHuesUsed = 7;
    std::vector<VendorHue> shadedHues;
};

struct VendorTableRow {
    std::string subsystem;
    int index = 0;
    double values[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0}; // X, Y, Z, A, B, C, U, V, W
};

struct VendorTable {
    std::string name;
    std::vector<VendorTableRow> rows;
};

struct VendorCollision {
    std::string first, second;
    double tolerance = 0;
    int firstSub = 0, secondSub = 0;
};

// Given flags of a link's rates.
enum : int {
    kGivenAcceleration = 1,
    kGivenDeceleration = 2,
    kGivenLinearVelocity = 4,
    kGivenCornerVelocity = 8
};

struct VendorLink {
    std::string axis, reg, tlComp, tlCompCond;
    double rapidRate = 0;
    int tlGroup = 0, interpolatedPos = 0, interpolatedNeg = 0, tlMinCond = 0, tlMaxCond = 0;
    int priorityPos = 0, priorityNeg = 0;
    double minLimit = 0, maxLimit = 0;
    int ignoreLimit = 0;
    double acceleration = 0, deceleration = 0, maxLinearVelocity = 0, maxCornerVelocity = 0;
    int given = 0;
    // The axis text was reversed after reading (workpiece side); fileAxis is the text as read.
    bool axisReversed = false;
    std::string fileAxis;
};

// Model kinds: the keyword codes.
enum VendorModelKind : int {
    kSweepFile = 11,
    kBlock = 12,
    kCylinder = 13,
    kCone = 14,
    kPolyFile = 49,
    kStlFile = 50,
    kToolFile = 51,
    kIgesProfileFile = 52,
    kSorFile = 59
};

struct VendorModel {
    int kind = 0;
    double origin[3] = {0, 0, 0};
    double rotation[3] = {0, 0, 0};
    double orientation[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    int colorIndex = 0;
    // Block: length, width, height; cylinder: height, radius, tolerance; cone: height, the two radii,
    // tolerance. Defaults are unscaled.
    double length = 1000, width = 500, height = 100;
    double radius = 30, bottomRadius = 30, topRadius = 30, tolerance = 3;
    // File models.
    std::string path;
    int unit = 0;
    bool IsFileModel() const;
};

struct VendorAssembly {
    std::vector<VendorModel> models;
    int colorIndex = 0;
    double orientation[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

struct VendorComponent {
    std::string name;
    int line = 0; // the COMPONENT line of a keyword text file; 0 in the XML form
    std::optional<std::string> type;
    std::optional<std::string> parentName;
    int turretIndex = 0;
    double origin[3] = {0, 0, 0};
    double worldOrigin[3] = {0, 0, 0};
    double rotation[3] = {0, 0, 0};
    double localOrientation[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    double worldOrientation[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::string subsystemId;
    std::unique_ptr<VendorLink> link;
    std::unique_ptr<VendorAssembly> assembly;
    bool HasModels() const { return assembly && !assembly->models.empty(); }
};

struct VendorMachine {
    std::string name;
    std::string priorityType;
    std::vector<VendorCollision> collisions;
    std::vector<VendorTable> tables;
    std::vector<std::unique_ptr<VendorComponent>> components;
};

struct VendorMachineTree {
    int indentDepth = 0;
    std::string sourcePath;
    std::vector<std::string> headerLines;
    int unit = 0; // 0 not given, 1 millimetre, 2 inch
    // The unit the lengths of the tree are in (the world's when they were scaled); 0 not known.
    int lengthUnit = 0;
    std::unique_ptr<VendorColorDefinition> colorDefinition;
    std::unique_ptr<VendorMachine> machine;
    // Where the keyword text reading stopped (the last line read), for messages.
    int lastLine = 0;
    // The line of the innermost block the end of the file left open; 0 when every block was closed.
    int unclosedLine = 0;
};

// Keyword codes used by name in the readers.
enum MachineKeyword : int {
    kwColorDefinition = 1,
    kwPriorityType = 2,
    kwMachine = 3,
    kwTable = 4,
    kwComponent = 5,
    kwSubsystemId = 6,
    kwCompType = 7,
    kwOrigin = 8,
    kwRotation = 9,
    kwAssembly = 10,
    kwSweepFile = 11,
    kwBlock = 12,
    kwCylinder = 13,
    kwCone = 14,
    kwColorIndex = 15,
    kwConnect = 16,
    kwLink = 17,
    kwInterpolatedNeg = 18,
    kwInterpolatedPos = 19,
    kwAxis = 20,
    kwRegister = 21,
    kwMinLimit = 22,
    kwMaxLimit = 23,
    kwIgnoreLimit = 24,
    kwAcceleration = 25,
    kwDeceleration = 26,
    kwMaxLinearVelocity = 27,
    kwMaxCornerVelocity = 28,
    kwBackgroundHue = 29,
    kwForegroundHue = 30,
    kwNumShadedHuesUsed = 31,
    kwShadedHue = 32,
    kwRow = 33,
    kwTrue = 34,
    kwFalse = 35,
    kwPriorityNeg = 36,
    kwPriorityPos = 37,
    kwRapidRate = 38,
    kwLengths = 39,
    kwMillimeter = 40,
    kwInch = 41,
    kwHeight = 42,
    kwRadius = 43,
    kwTolerance = 44,
    kwUnits = 45,
    kwTurretIndex = 46,
    kwBottomRadius = 47,
    kwTopRadius = 48,
    kwPolyFile = 49,
    kwStlFile = 50,
    kwToolFile = 51,
    kwIgesProfileFile = 52,
    kwXAxis = 53,
    kwYAxis = 54,
    kwZAxis = 55,
    kwStock = 57,
    kwFixture = 58,
    kwSorFile = 59,
    kwCollisionList = 60,
    kwCollisionEntry = 61,
    kwTlGroup = 62,
    kwTlComp = 63,
    kwTlCompCond = 64,
    kwTlMinCond = 65,
    kwTlMaxCond = 66,
    kwWidth = 67,
    kwModelMatrix = 68
};

// The keyword code of a word (0 for unknown or missing); the word is upper-cased in place ('a'-'z').
int LookupMachineKeyword(std::string& word);
int LookupMachineKeyword(char* word);

// Component types whose link is a rotary axis (compared upper-cased): ROTATION, TURRET, SPINDLE, TOOL,
// ROTARY. Every other type gives a linear axis.
bool IsRotaryLinkType(const std::string& type);
// The factor of a link's lengths (limits, rapid rate, rates): the scale for a linear axis, 1 for a
// rotary one and for a component without a type. One rule for the text and the XML form.
double LinkLengthFactor(const std::optional<std::string>& type, double scale);

// '.', '-', '+' and ' ' made '_'.
std::string VendorName(std::string text);

// Reads a vendor machine file: keyword text, or (xml set) the document the engine context holds under
// "Start". targetUnit is the world's unit (1 mm, 2 inch); scale gets the factor applied to lengths.
// Null when the path is missing or the file cannot be opened. The tree also becomes the current one.
std::shared_ptr<VendorMachineTree> ReadVendorMachineFile(GlVar context, const char* path, int targetUnit,
                                                         double* scale, int xml);
std::shared_ptr<VendorMachineTree> CurrentVendorMachineTree();
void ResetMachineTree();

// The workpiece side's axes move the other way in the builder: reverses the axis texts of links on
// the ancestors of "Stock" and "attach" components that are not ancestors of a "Tool".
void ReverseWorkpieceAxes(VendorMachine& machine);
// "X" -> "-X", "-X" -> "+X", "+X" -> "-X".
std::string ReverseAxisText(const std::string& axis);

VendorComponent* FindComponent(const VendorMachine& machine, const std::string& name);
const VendorHue* FindShadedHue(int index, const std::vector<VendorHue>& hues);

// Orientation from ROTATION angles.
void AnglesToMatrix(double rx, double ry, double rz, double* out);
// Orientation from given axis vectors; false when they give none.
bool AxesToMatrix(double* x, double* y, double* z, bool gx, bool gy, bool gz, double* out);

} // namespace zel::vendor
