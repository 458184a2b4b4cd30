/*
 * Reads a text model with one record per line and builds its boxes, cylinders and cones in a
 * C3dWorld. ReadModelFile drives the work: ReadLine puts the current line into m_Line, the small
 * parsers copy its fields into members, and these members describe the component being read until
 * its object is created. Records are found by their position in the file, so a line must be
 * consumed even when its content is of no use. Finished components go into parallel arrays that
 * FindOwner searches for parents and PlaceComponents walks at the end to set rotations and
 * origins.
 */
#include "vexel/OrvelloObj.h"

#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "LibraryMessages.h"
#include "fw/FileSystem.h"
#include "fw/LineReader.h"
#include "fw/NumText.h"
#include "vexel/3dObjectEngin.h"
#include "vexel/3dPrimitiveSolids.h"
#include "vexel/3dWorld.h"

namespace {
// The comma-separated fields after the keyword the line starts with; false for another record.
bool RecordFields(const CString& line, const char* keyword, std::vector<std::string>& fields) {
    // The match is case-sensitive and tests only the start of the line, so "Orient" does not
    // accept an "ORIENTATION" line. On a match there is at least one field, possibly empty: "SHAPE
    // 1, 7,,4" gives "1", "7", "" and "4".
    const size_t n = std::strlen(keyword);
    if (std::strncmp(line.GetString(), keyword, n) != 0) return false;
    fields.clear();
    std::string rest(line.GetString() + n);
    size_t start = 0;
    for (;;) {
        const size_t comma = rest.find(',', start);
        std::string field =
            rest.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const size_t b = field.find_first_not_of(" \t"), e = field.find_last_not_of(" \t");
        fields.push_back(b == std::string::npos ? std::string() : field.substr(b, e - b + 1));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return true;
}

// Infinity and NaN are refused along with unreadable text, and value is written only on success.
bool Real(const std::string& text, double& value) {
    double v = 0;
    if (!fw::ParseDouble(text.c_str(), v) || !std::isfinite(v)) return false;
    value = v;
    return true;
}

// count reals from fields[first]; all or nothing.
bool Reals(const std::vector<std::string>& fields, size_t first, size_t count, double* out) {
    // The numbers are collected in v first, so a bad field leaves out untouched. count must not
    // exceed the 16 places of v; the largest request here is 9, from ReadAxis.
    if (fields.size() < first + count) return false;
    double v[16];
    for (size_t i = 0; i < count; ++i)
        if (!Real(fields[first + i], v[i])) return false;
    for (size_t i = 0; i < count; ++i)
        out[i] = v[i];
    return true;
}

// Parsing goes through int, so ids read this way are limited to the range of int although they are
// stored as long.
bool Integer(const std::string& text, long& value) {
    int v = 0;
    if (!fw::ParseInt(text.c_str(), v)) return false;
    value = v;
    return true;
}

bool Integer(const std::string& text, int& value) {
    return fw::ParseInt(text.c_str(), value);
}

// The first word of a text field, cut to limit characters.
CString Word(const std::string& text, int limit) {
    // Without a blank, end is npos and the whole text is taken. A leading blank would give an
    // empty word, so callers pass text already trimmed on the left.
    const size_t end = text.find_first_of(" \t");
    std::string word = text.substr(0, end);
    if (word.size() > static_cast<size_t>(limit)) word.resize(static_cast<size_t>(limit));
    return CString(word.c_str());
}

// A one-number record such as "UNITS %d".
bool CountRecord(const CString& line, const char* keyword, int& value) {
    // value keeps its former content when the keyword or the number does not fit; callers that
    // ignore the result rely on that.
    std::vector<std::string> fields;
    int v = 0;
    if (!RecordFields(line, keyword, fields) || fields.empty() || !Integer(fields[0], v)) return false;
    value = v;
    return true;
}

float Single(double v) {
    return static_cast<float>(v);
}
} // namespace

COrvelloObj::COrvelloObj() = default;
COrvelloObj::~COrvelloObj() = default;

// The end is sticky: after one failed read each later call returns 0 until m_Ended is cleared.
// m_Line then still holds the last line that was read.
int COrvelloObj::ReadLine() {
    CString line;
    if (m_Ended || !m_Reader || !m_Reader->ReadLine(line)) {
        m_Ended = true;
        return 0;
    }
    if (line.GetLength() > kMaxLine) line = line.Left(kMaxLine);
    m_Line = line;
    return 1;
}

// The last line skipped stays in m_Line and can still be parsed. With n of zero nothing is read
// and the result is true.
bool COrvelloObj::SkipLines(int n) {
    for (int i = 0; i < n; ++i)
        if (!ReadLine()) return false;
    return true;
}

// All four numbers must parse before a member changes, so kind and id always come from the same
// line.
void COrvelloObj::ReadShape() {
    std::vector<std::string> f;
    int kind = 0, value3 = 0;
    long id = 0, value4 = 0;
    if (RecordFields(m_Line, "SHAPE", f) && f.size() >= 4 && Integer(f[0], kind) && Integer(f[1], id) &&
        Integer(f[2], value3) && Integer(f[3], value4)) {
        m_ShapeKind = kind;
        m_ComponentId = id;
        m_ShapeValue3 = value3;
        m_ShapeValue4 = value4;
    }
}

// The factor follows each component's own unit: 1 in the world's unit, else millimetres and inches
// converted into it.
bool COrvelloObj::ReadUnits(C3dWorld* world) {
    // Example: code 1 in a world whose m_Unit is 1 gives 25.4, while code 0 there gives 1.
    CountRecord(m_Line, "UNITS", m_Units);
    // Only the two codes are units; any other number is damage, not a scale.
    if (m_Units != 0 && m_Units != 1) return false;
    const int unit = m_Units + 1;
    if (unit == world->m_Unit)
        m_ScaleFactor = 1;
    else
        m_ScaleFactor = world->m_Unit == 1 ? 25.4 : 0.03937;
    return true;
}

// Members are set only after the complete record has been checked. The nine reals are fields 2 to
// 10; AttachAxis uses the first three as direction and numbers 5 and 6 as limits.
bool COrvelloObj::ReadAxis() {
    std::vector<std::string> f;
    double values[9];
    int reverse = 0, value13 = 0;
    if (!RecordFields(m_Line, "Axis", f) || f.size() < 14 || f[0].size() != 1 || f[1].size() != 1 ||
        !Reals(f, 2, 9, values) || !Integer(f[11], reverse) || !Integer(f[12], value13) || f[13].empty())
        return false;
    m_AxisLetter = f[0][0];
    m_AxisKind = f[1][0];
    std::memcpy(m_AxisValues, values, sizeof values);
    m_AxisReverse = reverse;
    m_AxisValue13 = value13;
    // A name may contain commas, which RecordFields has split, so the pieces are joined again
    // before the cut at the first blank: "X,Y slide" becomes "X,Y".
    std::string name = f[13];
    for (size_t i = 14; i < f.size(); ++i)
        name += "," + f[i];
    m_AxisName = Word(name, kMaxAxisName);
    return true;
}

// The four leading integers only have to be valid; the six reals are kept, and the first three
// become the component's origin. With several Align lines the last valid one counts.
void COrvelloObj::ReadAlign() {
    std::vector<std::string> f;
    int v[4];
    double values[6];
    if (RecordFields(m_Line, "Align", f) && f.size() >= 11 && Integer(f[0], v[0]) && Integer(f[1], v[1]) &&
        Integer(f[2], v[2]) && Integer(f[3], v[3]) && Reals(f, 4, 6, values))
        std::memcpy(m_Align, values, sizeof values);
}

// Depends on m_ShapeKind from ReadShape: kind 2 has two numbers, diameter and height, and other
// kinds have three.
void COrvelloObj::ReadDimension() {
    std::vector<std::string> f;
    if (!RecordFields(m_Line, "DIMENSION", f)) return;
    Reals(f, 0, m_ShapeKind == 2 ? 2 : 3, m_Dimension);
}

C3dObject* COrvelloObj::CreateBox(C3dWorld*) {
    auto* box = new C3dObjectCube;
    box->Name = m_ObjectName;
    // The record's order is reversed here: its third number is passed as the first size.
    box->SetSize(m_Dimension[2] * m_ScaleFactor, m_Dimension[1] * m_ScaleFactor,
                 m_Dimension[0] * m_ScaleFactor);
    box->SetColor4f(m_Color[0], m_Color[1], m_Color[2], 1, 0);
    return box;
}

C3dObject* COrvelloObj::CreateCylinder(C3dWorld*) {
    auto* cylinder = new C3dObjectCylinder;
    cylinder->Name = m_ObjectName;
    // The record holds a diameter: 2 inches in a millimetre world gives 2 / 2 * 25.4 = 25.4.
    const double radius = m_Dimension[0] / 2 * m_ScaleFactor;
    cylinder->SetSize(radius, radius, m_Dimension[1] * m_ScaleFactor, 20);
    cylinder->SetColor4f(m_Color[0], m_Color[1], m_Color[2], 1, 0);
    return cylinder;
}

C3dObject* COrvelloObj::CreateCone(C3dWorld*) {
    auto* cone = new C3dObjectCylinder;
    cone->Name = m_ObjectName;
    // The first two numbers are the diameters of the two ends, halved to radii; the third is the
    // height.
    cone->SetSize(m_Dimension[0] / 2 * m_ScaleFactor, m_Dimension[1] / 2 * m_ScaleFactor,
                  m_Dimension[2] * m_ScaleFactor, 20);
    cone->SetColor4f(m_Color[0], m_Color[1], m_Color[2], 1, 0);
    return cone;
}

void COrvelloObj::AddToWorld(C3dObject* object, C3dObject* owner, C3dWorld* world) {
    object->Unit = world->m_Unit;
    world->AddObject(object, owner);
    object->Rebuild();
}

// Finds only components already stored, so an owner must come before its children in the file. The
// result is null for an unknown id and also for a stored component whose shape kind built no
// object; with duplicate ids the first one wins.
C3dObject* COrvelloObj::FindOwner(long ownerId) {
    for (int i = 0; i < m_ComponentCount; ++i)
        if (m_Ids[i] == ownerId) return m_Objects[i];
    return nullptr;
}

// The world owns the axis, so it is saved with the model and freed with it.
void COrvelloObj::AttachAxis(C3dObject* object, C3dWorld* world) {
    C3dObjectEngin* axis = nullptr;
    // Any kind letter other than 'R' makes a linear axis.
    if (m_AxisKind == 'R') {
        axis = new C3dObjectEnginRotary;
    } else {
        auto* linear = new C3dObjectEnginLinear;
        linear->m_Direction[0] = m_AxisValues[0];
        linear->m_Direction[1] = m_AxisValues[1];
        linear->m_Direction[2] = m_AxisValues[2];
        axis = linear;
    }
    // A linear axis travels in lengths of the component's unit; a rotary one in degrees.
    const double limitFactor = m_AxisKind == 'R' ? 1 : m_ScaleFactor;
    axis->m_Name = m_AxisName;
    // Example: in an inch component of a millimetre world a linear limit of 10 becomes 254, while
    // a rotary limit of 90 stays 90.
    axis->m_Minimum = m_AxisValues[5] * limitFactor;
    axis->m_Maximum = m_AxisValues[6] * limitFactor;
    axis->m_RapidMove = 1000;
    axis->m_MinimumStep = 0.0001;
    axis->m_Reverse = m_AxisReverse;
    axis->m_DirFlag = 9;
    world->m_EngineList.Append(axis);
    object->SetEngine(axis);
}

void COrvelloObj::PlaceComponents() {
    for (int i = 0; i < m_ComponentCount; ++i) {
        C3dObject* object = m_Objects[i];
        // Components of an unsupported shape kind keep their slot but have no object to place.
        if (!object) continue;
        const double* r = m_Rotations[i];
        const double* o = m_Origins[i];
        object->SetRotation(Single(r[0]), Single(r[1]), Single(r[2]), 0, 0);
        object->UpdateRotationExpr();
        object->SetOrigin(Single(o[0]), Single(o[1]), Single(o[2]), 1, 0);
        object->UpdateOriginExpr();
    }
}

// Returns 0 only when the file cannot be opened. A damaged file still returns 1, with the
// components read up to the damage kept and placed.
int COrvelloObj::ReadModelFile(C3dWorld* world, const char* path) {
    struct stat st {};
    fw::LineReader reader;
    // The null checks come first because the later calls use path. S_ISREG turns away directories,
    // which stat accepts.
    if (!world || !path || ::stat(fw::ResolveExistingPath(path).GetString(), &st) != 0 ||
        !S_ISREG(st.st_mode) || !reader.Open(path)) {
        ShowLibraryError("Could not open Orvello file.");
        return 0;
    }
    m_Reader = &reader;
    m_Ended = false;
    m_ScaleFactor = 1;
    m_ComponentCount = 0;
    CString damage;

    // Six lines of text, then the model type and the number of components.
    bool header = SkipLines(7);
    // SkipLines has left the seventh line in m_Line, so TYPE is parsed without another read. Its
    // failure is tolerated, whereas NUMBER is required.
    if (header) CountRecord(m_Line, "TYPE", m_ModelType);
    header = header && ReadLine() && CountRecord(m_Line, "NUMBER", m_Number);
    if (!header) damage = "it has no NUMBER line";
    for (int n = 0; damage.IsEmpty() && n < m_Number; ++n) {
        if (!ReadLine()) {
            damage = "it ends before all components were read";
            break;
        }
        ReadShape();
        // An entry with id 0 counts towards NUMBER but takes up just one line and fills no slot.
        if (m_ComponentId == 0) continue;
        // One line is passed over and the next is tried as a second SHAPE record, which replaces
        // the kind and id of the first if it is valid.
        if (!ReadLine() || !ReadLine()) {
            damage = "a component ends early";
            break;
        }
        ReadShape();
        if (!ReadLine()) {
            damage = "a component ends early";
            break;
        }
        std::vector<std::string> f;
        if (std::strncmp(m_Line.GetString(), "NAME", 4) == 0) {
            CString rest = m_Line.Mid(4);
            rest.TrimLeft();
            if (!rest.IsEmpty()) m_ObjectName = Word(rest.GetString(), kMaxName);
        }
        // From here complete chains the reads: after a failed one the && stops all later reads and
        // parsing, and the component is rejected at the end. A line with an unexpected keyword is
        // consumed and leaves its member as it was.
        bool complete = ReadLine();
        if (complete && !ReadUnits(world)) {
            damage.Format("line %d: the unit code %d is neither 0 (MM) nor 1 (INCH)", reader.LineNumber(),
                          m_Units);
            break;
        }
        complete = complete && ReadLine();
        if (complete && RecordFields(m_Line, "COLOR", f)) {
            double c[3];
            if (Reals(f, 0, 3, c))
                for (int i = 0; i < 3; ++i)
                    m_Color[i] = static_cast<float>(c[i]);
        }
        complete = complete && ReadLine();
        if (complete && RecordFields(m_Line, "POSITION", f)) Reals(f, 0, 3, m_Position);
        complete = complete && ReadLine();
        if (complete) CountRecord(m_Line, "TYPE", m_Type);
        complete = complete && ReadLine();
        if (complete) CountRecord(m_Line, "LEVEL", m_Level);
        complete = complete && ReadLine();
        if (complete && RecordFields(m_Line, "OWNER", f) && !f.empty()) Integer(f[0], m_Owner);
        complete = complete && ReadLine();
        if (complete) CountRecord(m_Line, "CHILDREN", m_Children);
        // The child lines are not needed, since the tree is built from each component's OWNER.
        complete = complete && SkipLines(m_Children);
        complete = complete && ReadLine();
        if (complete) CountRecord(m_Line, "ORIENTATION", m_Orientations);
        m_Rotation[0] = m_Rotation[1] = m_Rotation[2] = 0;
        for (int i = 0; complete && i < m_Orientations; ++i) {
            complete = ReadLine();
            double axis[4];
            if (complete && RecordFields(m_Line, "Orient", f) && Reals(f, 2, 4, axis)) {
                // Each Orient line adds its axis times its angle, with x and z negated: axis 0, 0,
                // 1 and angle 90 add -90 to the third rotation.
                m_Rotation[0] += -axis[0] * axis[3];
                m_Rotation[1] += axis[1] * axis[3];
                m_Rotation[2] += -axis[2] * axis[3];
            }
        }
        // A component with an owner has two extra lines here; without this skip the records after
        // them would be read from the wrong lines.
        if (complete && m_Owner != 0) complete = SkipLines(2);
        complete = complete && ReadLine();
        if (complete) CountRecord(m_Line, "MOTIONAXES", m_MotionAxes);
        // Only an axis line of this component makes an axis: values left from another component
        // would give a second axis of the same name.
        bool hasAxis = false;
        for (int i = 0; complete && i < m_MotionAxes; ++i)
            if ((complete = ReadLine()) && ReadAxis()) hasAxis = true;
        complete = complete && ReadLine();
        if (complete) CountRecord(m_Line, "POINTS", m_Points);
        // A point takes two lines, and only the second is parsed.
        for (int i = 0; complete && i < m_Points; ++i)
            if ((complete = ReadLine() && ReadLine())) ReadAlign();
        // This last line holds the dimensions. It must stay in m_Line until ReadDimension runs
        // below, so nothing may read in between.
        complete = complete && ReadLine();
        if (!complete) {
            damage = "a component ends early";
            break;
        }
        // Only a component that can be kept is built: nothing unplaced is left in the world.
        if (m_ComponentCount == kMaxComponents) {
            ShowLibraryError("Orvello file: more than 255 components.");
            break;
        }
        ReadDimension();
        C3dObject* object = nullptr;
        switch (m_ShapeKind) {
        case 1:
            object = CreateBox(world);
            break;
        case 2:
            object = CreateCylinder(world);
            break;
        case 3:
            object = CreateCone(world);
            break;
        default:
            break;
        }
        if (object) {
            // The owner is looked up before this component gets its slot, so a component cannot be
            // found as its own owner.
            AddToWorld(object, FindOwner(m_Owner), world);
            if (hasAxis) AttachAxis(object, world);
        }
        // The slot is filled even when object is null, and k indexes all four arrays alike.
        const int k = m_ComponentCount++;
        m_Ids[k] = m_ComponentId;
        m_Objects[k] = object;
        // Lengths are scaled and y changes sign: 1, 2, 3 in inches become 25.4, -50.8, 76.2 in a
        // millimetre world. The rotations are angles and stay unscaled.
        m_Origins[k][0] = m_Align[0] * m_ScaleFactor;
        m_Origins[k][1] = -m_Align[1] * m_ScaleFactor;
        m_Origins[k][2] = m_Align[2] * m_ScaleFactor;
        for (int i = 0; i < 3; ++i)
            m_Rotations[k][i] = m_Rotation[i];
    }
    // reader is a local variable, so the member must not keep pointing to it after the return.
    m_Reader = nullptr;
    reader.Close();
    if (!damage.IsEmpty()) {
        CString text;
        text.Format("The Orvello file '%s' is damaged (%s).\nThe components read before are kept.", path,
                    damage.GetString());
        ShowLibraryError(text);
    }
    PlaceComponents();
    return 1;
}
