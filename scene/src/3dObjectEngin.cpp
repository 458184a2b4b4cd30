// Machine axes: blocks of every file version, motion, attachments, copies and the slave evaluation.
#include "vexel/3dObjectEngin.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <vector>

#include "AttachText.h"
#include "vexel/3dMacro.h"
#include "vexel/3dObject.h"
#include "vexel/3dWorld.h"
#include "vexel/AttachBase.h"
#include "vexel/DefinitionText.h"
#include "vexel/PostEngineCalls.h"

using namespace vexel::attach;

// Keeps the state of linear and rotary axes and turns it into a direction, a centre and a current
// value, which GetEnginTransform hands out. The base class handles the settings both kinds share,
// and each derived class adds its geometry and calls the base for the rest. Geometry can follow
// attachments: CalcMove asks an owned face or point to recalculate and copies the result into
// plain numbers. The current value is m_Home, which the slave code overwrites with a macro result
// or a solver answer. For an expression slave, SlaveSolver has to run before SolverPutObject, and
// SolverSetObject takes the answer back later.
IMPLEMENT_DYNAMIC(C3dObjectEngin, CObject)
IMPLEMENT_DYNAMIC(C3dObjectEnginLinear, C3dObjectEngin)
IMPLEMENT_DYNAMIC(C3dObjectEnginRotary, C3dObjectEngin)

namespace {
// SolverParameters is a flat list of strings in which three consecutive entries make one
// parameter: key, expression, type. Adding fewer or changing the order would shift the entries
// that follow.
void AddTriple(C3dObject* object, const CString& key, const CString& expr, const char* type) {
    object->SolverParameters.Add(key);
    object->SolverParameters.Add(expr);
    object->SolverParameters.Add(type);
}

// The key carries its own padding blanks, so the columns line up in the written text.
void WriteInt(CArchive& ar, const char* key, int value) {
    WriteDefinitionLine(ar, "%s\t%s< %d >\r\n", DefinitionIndent.GetString(), key, value);
}
// %lf writes six decimals, so a step of 0.0000004 is stored as 0.000000. The stored placement uses
// %.17g instead.
void WriteReal(CArchive& ar, const char* key, double value) {
    WriteDefinitionLine(ar, "%s\t%s< %lf >\r\n", DefinitionIndent.GetString(), key, value);
}
// The doubled %% survives Format as a single one: key "Cut " becomes the pattern "Cut < %d >". The
// one blank in the key stands for the whole run of padding that the writer puts before "<".
void ReadInt(CArchive& ar, const char* key, int& value) {
    CString t;
    t.Format("%s< %%d >", key);
    ReadDefinitionKey(ar, t.GetString(), &value);
}
void ReadReal(CArchive& ar, const char* key, double& value) {
    CString t;
    t.Format("%s< %%lf >", key);
    ReadDefinitionKey(ar, t.GetString(), &value);
}
// Unlike ReadInt and ReadReal, this adds the blank before "<" itself, so keys are passed without a
// trailing one. Only three numbers are filled; a fourth element, as in m_Center, is left to the
// caller.
void ReadVector(CArchive& ar, const char* key, double* v) {
    CString t;
    t.Format("%s < %%lf %%lf %%lf >", key);
    ReadDefinitionKey(ar, t.GetString(), &v[0], &v[1], &v[2]);
}
// Scans a line that was already read (the line after an optional attachment block).
void ScanVector(const CString& line, const char* key, double* v) {
    CString t;
    t.Format("%s < %%lf %%lf %%lf >", key);
    ScanDefinitionKey(line.GetString(), t.GetString(), &v[0], &v[1], &v[2]);
}
void ScanInt(const CString& line, const char* key, int& value) {
    CString t;
    t.Format("%s < %%d >", key);
    ScanDefinitionKey(line.GetString(), t.GetString(), &value);
}

// A null face leaves the direction as it was.
void CopyDirection(const CAttachFace* face, double* direction) {
    if (face)
        for (int i = 0; i < 3; ++i)
            direction[i] = face->m_Direction[i];
}
} // namespace

// ---- base -----------------------------------------------------------------------------------------

C3dObjectEngin::C3dObjectEngin() : m_Unit(vexel::CurrentObjectUnit()) {}

// Needs room for four values; the fourth is set to 0. Rounding residue below 1e-13 and the
// negative zero that reversing produces both become plain 0: a reversed (0, 0, 1) gives (0, 0,
// -1), not (-0, -0, -1).
void C3dObjectEngin::SignedDirection(double* out) const {
    const double s = m_Reverse ? -1 : 1;
    for (int i = 0; i < 3; ++i) {
        const double v = s * m_Direction[i];
        out[i] = std::fabs(v) < 1e-13 ? 0 : v;
    }
    out[3] = 0;
}

// Fallback for an axis without geometry: centre at the origin, direction along plus or minus X.
// The type argument is not touched, so the caller keeps what it put there.
void C3dObjectEngin::GetEnginTransform(double* centre, double* direction, double& value, int&) {
    for (int i = 0; i < 4; ++i)
        centre[i] = direction[i] = 0;
    direction[0] = m_Reverse ? -1 : 1;
    value = m_Home;
}

// Shared by Serialize and both OldSerialize layouts. The lines are read one after another, so the
// sequence has to stay the same as the one Serialize writes; a new setting cannot simply be
// inserted here without a version check.
void C3dObjectEngin::ReadMotionLines(CArchive& ar) {
    ReadInt(ar, "DirFlag ", m_DirFlag);
    ReadInt(ar, "Reverse ", m_Reverse);
    ReadReal(ar, "Minimum Step ", m_MinimumStep);
    ReadReal(ar, "Rapid Move ", m_RapidMove);
    ReadReal(ar, "Home ", m_Home);
    ReadReal(ar, "Tool Change ", m_ToolChange);
    ReadInt(ar, "Move For Tool ", m_MoveForTool);
    ReadReal(ar, "Maximum ", m_Maximum);
    ReadReal(ar, "Minimum ", m_Minimum);
    ReadInt(ar, "Limit Maximum ", m_LimitMaximum);
    ReadInt(ar, "Limit Minimum ", m_LimitMinimum);
    ReadReal(ar, "Acceleration ", m_Acceleration);
    ReadInt(ar, "Use Acce ", m_UseAcce);
    ReadReal(ar, "Deceleration ", m_Deceleration);
    ReadInt(ar, "Use Dec ", m_UseDec);
    ReadReal(ar, "HP ", m_HP);
}

// Versions up to 101 have neither line, 102 to 105 have the channel only, and from 106 on both are
// present.
void C3dObjectEngin::ReadChannelAndIndex(CArchive& ar, int version) {
    if (version > 101) ReadText(ar, m_Channel);
    if (version > 105) {
        // ReadInt needs a signed int, while m_Index is unsigned. Starting from the current value
        // keeps the index if the read stores nothing.
        int index = static_cast<int>(m_Index);
        ReadInt(ar, "Index ", index);
        m_Index = static_cast<unsigned int>(index);
    }
}

// Both lines are optional: a zero origin and an identity rotation are left out, and
// ReadStoredPlacement copes with their absence. Seventeen significant digits bring a double back
// exactly.
void C3dObjectEngin::WriteStoredPlacement(CArchive& ar) const {
    const char* in = DefinitionIndent.GetString();
    const double* o = m_StoredOrigin;
    if (o[0] != 0 || o[1] != 0 || o[2] != 0)
        WriteDefinitionLine(ar, "%s\tObject Origin < %.17g %.17g %.17g >\r\n", in, o[0], o[1], o[2]);
    bool identity = true;
    // In a 4x4 matrix stored as 16 values, the indices 0, 5, 10 and 15 form the diagonal, hence i
    // % 5. The comparison is exact, so even a tiny deviation from identity gets written.
    for (int i = 0; i < 16; ++i)
        if (m_StoredRotation[i] != (i % 5 == 0 ? 1.0 : 0.0)) identity = false;
    if (identity) return;
    CString values;
    for (int i = 0; i < 16; ++i) {
        CString v;
        // Every value but the first brings its own leading blank, which gives single separators
        // and none at the start.
        v.Format(i ? " %.17g" : "%.17g", m_StoredRotation[i]);
        values += v;
    }
    WriteDefinitionLine(ar, "%s\tObject Rotation < %s >\r\n", in, values.GetString());
}

// Reads at most two lines, because zero, one or both may be present, and accepts them in either
// order. Values missing from the file keep their present state.
void C3dObjectEngin::ReadStoredPlacement(CArchive& ar) {
    for (int n = 0; n < 2; ++n) {
        CString line;
        if (!ReadDefinitionLine(ar, line)) return;
        // Trimming is done on a copy, since the untouched line may have to be given back below.
        CString t = line;
        t.TrimLeft();
        if (t.Find("Object Origin") == 0) {
            // Scanning into a temporary means that a line with fewer than three numbers changes
            // nothing, instead of leaving a half-updated origin.
            double v[3] = {0, 0, 0};
            if (ScanDefinitionKey(t.GetString(), "Object Origin < %lf %lf %lf >", &v[0], &v[1], &v[2]) == 3)
                for (int i = 0; i < 3; ++i)
                    m_StoredOrigin[i] = v[i];
        } else if (t.Find("Object Rotation") == 0) {
            double m[16];
            if (ScanDefinitionKey(t.GetString(),
                                  "Object Rotation < %lf %lf %lf %lf %lf %lf %lf %lf %lf %lf %lf %lf %lf %lf %lf %lf >",
                                  &m[0], &m[1], &m[2], &m[3], &m[4], &m[5], &m[6], &m[7], &m[8], &m[9], &m[10],
                                  &m[11], &m[12], &m[13], &m[14], &m[15]) == 16)
                for (int i = 0; i < 16; ++i)
                    m_StoredRotation[i] = m[i];
        } else {
            // This line belongs to whatever follows the placement, such as an attachment block or
            // the closing brace. It is put back so that the caller's next read receives it.
            UnreadDefinitionLine(ar, line);
            return;
        }
    }
}

// Kept apart from the base Copy, which does not carry the placement; the linear and rotary Copy
// call both.
void C3dObjectEngin::CopyStoredPlacement(C3dObjectEngin* target) const {
    for (int i = 0; i < 3; ++i)
        target->m_StoredOrigin[i] = m_StoredOrigin[i];
    for (int i = 0; i < 16; ++i)
        target->m_StoredRotation[i] = m_StoredRotation[i];
}

// Handles only the lines inside the block: the derived classes write the class name and braces
// around it and add their geometry after it. Writing puts out the full set of lines whatever the
// version, while reading uses the version to decide which lines to expect.
void C3dObjectEngin::Serialize(CArchive& ar, int version, C3dWorld* world) {
    const char* in = DefinitionIndent.GetString();
    if (ar.IsStoring()) {
        WriteDefinitionLine(ar, "%s\tName          < %s >\r\n", in, m_Name.GetString());
        WriteDefinitionLine(ar, "%s\tRegName          < %s >\r\n", in, m_RegName.GetString());
        // "Unit" is written from the world.
        WriteInt(ar, "Unit          ", world ? world->m_Unit : m_Unit);
        WriteInt(ar, "Local Direction ", m_LocalDirection);
        WriteInt(ar, "DirFlag       ", m_DirFlag);
        WriteInt(ar, "Reverse       ", m_Reverse);
        WriteReal(ar, "Minimum Step  ", m_MinimumStep);
        WriteReal(ar, "Rapid Move    ", m_RapidMove);
        WriteReal(ar, "Home          ", m_Home);
        WriteReal(ar, "Tool Change   ", m_ToolChange);
        WriteInt(ar, "Move For Tool ", m_MoveForTool);
        WriteReal(ar, "Maximum       ", m_Maximum);
        WriteReal(ar, "Minimum       ", m_Minimum);
        WriteInt(ar, "Limit Maximum ", m_LimitMaximum);
        WriteInt(ar, "Limit Minimum ", m_LimitMinimum);
        WriteReal(ar, "Acceleration  ", m_Acceleration);
        WriteInt(ar, "Use Acce      ", m_UseAcce);
        WriteReal(ar, "Deceleration  ", m_Deceleration);
        WriteInt(ar, "Use Dec       ", m_UseDec);
        WriteReal(ar, "HP            ", m_HP);
        WriteDefinitionLine(ar, "%s\tChannel        < %s >\r\n", in, m_Channel.GetString());
        WriteDefinitionLine(ar, "%s\tIndex          < %d >\r\n", in, static_cast<int>(m_Index));
        WriteInt(ar, "Cut            ", m_Cut);
        // The flag is normalised to 0 or 1 and precedes its details, because the reader uses it to
        // decide whether the three slave lines follow.
        WriteInt(ar, "Slave            ", m_Slave ? 1 : 0);
        if (m_Slave) {
            WriteInt(ar, "SlaveMacro    ", m_SlaveMacro);
            WriteDefinitionLine(ar, "%s\tSlaveExpr     < %s >\r\n", in, m_SlaveExpr.GetString());
            WriteInt(ar, "SlaveOrder    ", m_SlaveOrder);
        }
        return;
    }
    ReadText(ar, m_Name);
    // Files before version 112 have no RegName line, so the name serves for both. Reading one
    // anyway would consume the Unit line.
    if (version < 112)
        m_RegName = m_Name;
    else
        ReadText(ar, m_RegName);
    ReadInt(ar, "Unit ", m_Unit);
    ReadInt(ar, "Local Direction ", m_LocalDirection);
    ReadMotionLines(ar);
    ReadChannelAndIndex(ar, version);
    // The line exists from version 112 on, the slave block from 124 on. Older files leave these
    // members at the values they already had.
    if (version > 111) ReadInt(ar, "Cut ", m_Cut);
    if (version > 123) {
        ReadInt(ar, "Slave ", m_Slave);
        if (m_Slave) {
            ReadInt(ar, "SlaveMacro ", m_SlaveMacro);
            // The expression may hold ">" itself: it runs to the last one.
            ReadText(ar, m_SlaveExpr);
            ReadInt(ar, "SlaveOrder ", m_SlaveOrder);
        }
    }
}

// Copies settings only; direction, centre and attachments are left to the derived classes.
// m_SlaveSolverExpr is left out too: SlaveSolver builds it again from m_SlaveExpr.
void C3dObjectEngin::Copy(C3dObjectEngin* target) const {
    if (!target || target == this) return;
    target->m_Name = m_Name;
    target->m_RegName = m_RegName;
    target->m_Reverse = m_Reverse;
    target->m_Maximum = m_Maximum;
    target->m_Minimum = m_Minimum;
    target->m_LimitMinimum = m_LimitMinimum;
    target->m_LimitMaximum = m_LimitMaximum;
    target->m_RapidMove = m_RapidMove;
    target->m_MinimumStep = m_MinimumStep;
    target->m_HP = m_HP;
    target->m_Home = m_Home;
    target->m_ToolChange = m_ToolChange;
    target->m_MoveForTool = m_MoveForTool;
    target->m_Acceleration = m_Acceleration;
    target->m_Deceleration = m_Deceleration;
    target->m_UseAcce = m_UseAcce;
    target->m_UseDec = m_UseDec;
    target->m_Unit = m_Unit;
    target->m_Channel = m_Channel;
    target->m_DirFlag = m_DirFlag;
    target->m_LocalDirection = m_LocalDirection;
    target->m_Index = m_Index;
    target->m_Cut = m_Cut;
    target->m_SavedHome = m_SavedHome;
    target->m_Slave = m_Slave;
    target->m_SlaveMacro = m_SlaveMacro;
    target->m_SlaveExpr = m_SlaveExpr;
    target->m_SlaveOrder = m_SlaveOrder;
}

// Offers the slave expression to the solver under the key prefix + "_SLAVE". It uses the text
// prepared by SlaveSolver, so nothing is added until that has run and filled it.
void C3dObjectEngin::SolverPutObject(C3dObject* object, CString prefix) {
    if (object && m_Slave && !m_SlaveSolverExpr.IsEmpty())
        AddTriple(object, prefix + "_SLAVE", m_SlaveSolverExpr, "1");
}

// Counterpart of SolverPutObject: the key arrives without the axis prefix, so the answer to
// "_SLAVE" comes in as "SLAVE" and becomes the axis value. Other keys, and values that
// SolvedNumber rejects, change nothing.
void C3dObjectEngin::SolverSetObject(char* key, void* value, int type, C3dWorld*) {
    double v = 0;
    if (key && vexel::SolvedNumber(value, type, v) && std::strcmp(key, "SLAVE") == 0) m_Home = v;
}

namespace {
// A model macro name: letters, digits and "_" only, so the name cannot change the call text.
bool IsPlainMacroName(const CString& name) {
    if (name.IsEmpty()) return false;
    for (int i = 0; i < name.GetLength(); ++i) {
        // The cast matters because isalnum is undefined for negative values, which a plain char
        // can hold for non-ASCII letters.
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (!(std::isalnum(c) || c == '_')) return false;
    }
    return true;
}
} // namespace

// Works in two ways. A macro slave is run here and m_Home is set at once; an expression slave only
// gets its axis references replaced by numbers, and the solver supplies m_Home later. Other axes
// are read at their present m_Home, so a slave that depends on another slave must be evaluated
// after it.
void C3dObjectEngin::SlaveSolver(C3dWorld* world) {
    if (!world || !m_Slave || m_SlaveExpr.IsEmpty()) return;
    if (m_SlaveMacro) {
        // Only a macro of this world's own macro list, called by a plain name.
        CString name = m_SlaveExpr;
        name.Trim();
        if (!IsPlainMacroName(name) || !world->m_MacroArray.GetMacro(name.GetString())) return;
        // The macro receives the name and current value of each axis in the world's list,
        // collected before it runs.
        std::vector<MacroAxisValue> axes;
        for (POSITION pos = world->m_EngineList.GetHeadPosition(); pos;) {
            auto* e = static_cast<C3dObjectEngin*>(world->m_EngineList.GetNext(pos));
            axes.push_back({e->m_Name, e->m_Home});
        }
        world->m_MacroArray.RunMacroSolver(name.GetString(), world->m_GlVar, axes);
        void* result = nullptr;
        // The result is fetched from the same m_GlVar context the macro ran in, so this has to
        // follow the run directly. Kind 2 is read as an int and kind 1 as a double; with another
        // kind, or no result, the axis keeps its value.
        const int kind = PostEngine().GetMacReturn(world->m_GlVar, &result);
        if (!result) return;
        if (kind == 2)
            m_Home = static_cast<double>(*static_cast<const int*>(result));
        else if (kind == 1)
            m_Home = *static_cast<const double*>(result);
        return;
    }
    // These characters end an axis name. A dot is not among them, so "MACHINE.A.B" is looked up as
    // axis "A.B".
    static const char* const delimiters = "+-*/()[]^ \t";
    // Substitution happens in a copy. m_SlaveExpr keeps its references, so the next call picks up
    // the new axis values.
    m_SlaveSolverExpr = m_SlaveExpr;
    int at = 0;
    // Example: with axis X at 12.5, "MACHINE.X*2" is found at 0 and ends at 9, before "*".
    // Skipping the eight characters of "MACHINE." leaves "X", and the text becomes
    // "(12.500000)*2". The parentheses keep a negative value intact: "5-MACHINE.X" at -3 gives
    // "5-(-3.000000)".
    for (;;) {
        const int found = m_SlaveSolverExpr.Find("MACHINE.", at);
        if (found < 0) break;
        int end = found;
        while (end < m_SlaveSolverExpr.GetLength() && !std::strchr(delimiters, m_SlaveSolverExpr[end]))
            ++end;
        const CString token = m_SlaveSolverExpr.Mid(found, end - found);
        if (!token.IsEmpty()) {
            const CString name = token.Mid(8);
            if (C3dObjectEngin* axis = world->m_EngineList.Find(name)) {
                CString value;
                value.Format("(%f)", axis->m_Home);
                m_SlaveSolverExpr = m_SlaveSolverExpr.Left(found) + value + m_SlaveSolverExpr.Mid(end);
            }
        }
        // Moving on by one also steps past a reference whose axis is not in the list. It stays in
        // the text, and the loop still ends.
        at = found + 1;
    }
}

// ---- linear ---------------------------------------------------------------------------------------

C3dObjectEnginLinear::~C3dObjectEnginLinear() {
    // The axis owns its face, which is why Copy clones it instead of sharing the pointer.
    delete m_DirectionFace;
}

// A linear axis has no centre, so the zeros are only there to fill the caller's four values.
void C3dObjectEnginLinear::GetEnginTransform(double* centre, double* direction, double& value, int& type) {
    for (int i = 0; i < 4; ++i)
        centre[i] = 0;
    SignedDirection(direction);
    value = m_Home;
    type = GetEngineType();
}

// Writing includes the class line, but reading starts behind it: the caller has to have consumed
// "C3dObjectEnginLinear {" already.
void C3dObjectEnginLinear::Serialize(CArchive& ar, int version, C3dWorld* world) {
    const char* in = DefinitionIndent.GetString();
    if (ar.IsStoring()) {
        WriteDefinitionLine(ar, "%sC3dObjectEnginLinear {\r\n", in);
        C3dObjectEngin::Serialize(ar, version, world);
        WriteDefinitionLine(ar, "%s\tDirection     < %lf %lf %lf >\r\n", in, m_Direction[0], m_Direction[1],
                            m_Direction[2]);
        WriteStoredPlacement(ar);
        if (m_DirectionFace) m_DirectionFace->Serialize(ar, version, world);
        WriteDefinitionLine(ar, "%s}\r\n", in);
        WriteDefinitionLine(ar, "\r\n");
        return;
    }
    C3dObjectEngin::Serialize(ar, version, world);
    ReadVector(ar, "Direction", m_Direction);
    // Must come between the direction and the face, as in the writer. It gives back a line that is
    // not a placement, which ReadOpener then takes.
    ReadStoredPlacement(ar);
    CString line;
    if (!ReadOpener(ar, line)) return;
    // The line decides whether an attachment block follows. The object created for it is owned by
    // the axis from here on, replacing an earlier face, and then reads its own block.
    if (CAttachFace* face = CAttachFace::IsAssemFaceClass(line)) {
        delete m_DirectionFace;
        m_DirectionFace = face;
        face->Serialize(ar, version, world);
    }
    // The closing line, or, without a face, the empty line after the block.
    ReadClosing(ar);
}

// Reads the older layout, in which the unit and the geometry come before the motion lines. Names
// are not read here.
void C3dObjectEnginLinear::OldSerialize(CArchive& ar, int version, C3dWorld* world) {
    ReadInt(ar, "Unit ", m_Unit);
    ReadVector(ar, "Direction", m_Direction);
    delete m_DirectionFace;
    // Clearing the pointer after the delete keeps it from dangling when no opener can be read
    // below.
    m_DirectionFace = nullptr;
    if (version > 104) {
        CString line;
        if (ReadOpener(ar, line))
            if ((m_DirectionFace = CAttachFace::IsAssemFaceClass(line)))
                m_DirectionFace->Serialize(ar, version, world);
    } else
        m_DirectionFace = new CAttachFaceEdit(m_Direction[0], m_Direction[1], m_Direction[2]);
    ReadInt(ar, "Local Direction ", m_LocalDirection);
    ReadMotionLines(ar);
    ReadChannelAndIndex(ar, version);
    if (version >= 112) {
        ReadClosing(ar); // a line of its own that carries nothing here
        ReadInt(ar, "Cut ", m_Cut);
    }
    ReadClosing(ar);
}

// If the face cannot be calculated, the last direction stays in force.
void C3dObjectEnginLinear::CalcMove(C3dWorld* world) {
    if (m_DirectionFace && m_DirectionFace->CalcFace(world)) CopyDirection(m_DirectionFace, m_Direction);
}

// The face's parameters go under prefix + "_DIRECTION"; SolverSetObject strips "DIRECTION_" again
// to route the answers back to the face.
void C3dObjectEnginLinear::SolverPutObject(C3dObject* object, CString prefix) {
    if (m_DirectionFace) m_DirectionFace->SolverPutObject(object, prefix + "_DIRECTION");
    C3dObjectEngin::SolverPutObject(object, prefix);
}

void C3dObjectEnginLinear::SolverSetObject(char* key, void* value, int type, C3dWorld* world) {
    if (char* rest = AfterPrefix(key, "DIRECTION_")) {
        if (m_DirectionFace) m_DirectionFace->SolverSetObject(rest, value, type, world);
        // Returns even without a face, so a direction key is not passed on to the base class.
        return;
    }
    C3dObjectEngin::SolverSetObject(key, value, type, world);
}

void C3dObjectEnginLinear::ReplaceObjectNames(CString oldName, CString newName) {
    if (m_DirectionFace) m_DirectionFace->ReplaceObjectNames(oldName, newName);
}

void C3dObjectEnginLinear::DeleteAttachObjectNames(C3dWorld* world) {
    if (m_DirectionFace) m_DirectionFace->DeleteObjectNames(world);
}

void C3dObjectEnginLinear::Copy(C3dObjectEnginLinear* target) const {
    // The self check is essential: copying onto itself would delete the face and then try to clone
    // it.
    if (!target || target == this) return;
    C3dObjectEngin::Copy(target);
    CopyStoredPlacement(target);
    for (int i = 0; i < 3; ++i)
        target->m_Direction[i] = m_Direction[i];
    // The target's old face is released first, and the clone gives each axis its own, so both
    // destructors can delete independently.
    delete target->m_DirectionFace;
    target->m_DirectionFace = m_DirectionFace ? m_DirectionFace->CopyAssemFaceClass() : nullptr;
}

// ---- rotary ---------------------------------------------------------------------------------------

C3dObjectEnginRotary::~C3dObjectEnginRotary() {
    delete m_DirectionFace;
    delete m_CenterPoint;
}

void C3dObjectEnginRotary::GetEnginTransform(double* centre, double* direction, double& value, int& type) {
    for (int i = 0; i < 3; ++i)
        centre[i] = m_Center[i];
    centre[3] = 0;
    SignedDirection(direction);
    value = m_Home;
    type = GetEngineType();
}

// Here the attachments sit between plain lines: direction, placement, optional face, centre,
// optional point, then the flags. Since either block may be absent, reading has to look at a line
// before knowing what it is.
void C3dObjectEnginRotary::Serialize(CArchive& ar, int version, C3dWorld* world) {
    const char* in = DefinitionIndent.GetString();
    if (ar.IsStoring()) {
        WriteDefinitionLine(ar, "%sC3dObjectEnginRotary {\r\n", in);
        C3dObjectEngin::Serialize(ar, version, world);
        WriteDefinitionLine(ar, "%s\tDirection     < %lf %lf %lf >\r\n", in, m_Direction[0], m_Direction[1],
                            m_Direction[2]);
        WriteStoredPlacement(ar);
        if (m_DirectionFace) m_DirectionFace->Serialize(ar, version, world);
        WriteDefinitionLine(ar, "%s\tCenter        < %lf %lf %lf >\r\n", in, m_Center[0], m_Center[1],
                            m_Center[2]);
        WriteDefinitionLine(ar, "%s\tLocal Center  < %d >\r\n", in, m_LocalCenter);
        if (m_CenterPoint) m_CenterPoint->Serialize(ar, version, world);
        WriteDefinitionLine(ar, "%s\tSign For Dir  < %d >\r\n", in, m_SignForDir);
        WriteDefinitionLine(ar, "%s\tShort Way     < %d >\r\n", in, m_ShortWay);
        WriteDefinitionLine(ar, "%s\tSpin          < %d >\r\n", in, m_Spin);
        WriteDefinitionLine(ar, "%s}\r\n", in);
        WriteDefinitionLine(ar, "\r\n");
        return;
    }
    C3dObjectEngin::Serialize(ar, version, world);
    ReadVector(ar, "Direction", m_Direction);
    ReadStoredPlacement(ar);
    CString line;
    if (!ReadOpener(ar, line)) return;
    if (CAttachFace* face = CAttachFace::IsAssemFaceClass(line)) {
        delete m_DirectionFace;
        m_DirectionFace = face;
        face->Serialize(ar, version, world);
        // After a face block the next line is fetched, so that with or without a face, "line" now
        // holds the Center line. It is therefore scanned, not read again.
        if (!ReadOpener(ar, line)) return;
    }
    ScanVector(line, "Center", m_Center);
    // The file holds three coordinates; the fourth element is kept at 0.
    m_Center[3] = 0;
    ReadInt(ar, "Local Center ", m_LocalCenter);
    if (!ReadOpener(ar, line)) return;
    if (CAttachPoint* point = CAttachPoint::IsAssemPointClass(line)) {
        delete m_CenterPoint;
        m_CenterPoint = point;
        point->Serialize(ar, version, world);
        // Same lookahead as for the face: without a point block, the line already read is "Sign
        // For Dir".
        if (!ReadOpener(ar, line)) return;
    }
    ScanInt(line, "Sign For Dir", m_SignForDir);
    ReadInt(ar, "Short Way ", m_ShortWay);
    ReadInt(ar, "Spin ", m_Spin);
    ReadClosing(ar);
}

// Differs from the linear old layout in more than the centre: Local Direction is present only
// after version 104, Sign For Dir comes before the channel, and Spin comes before Cut from version
// 112 on. There is no Short Way line, so m_ShortWay keeps its value.
void C3dObjectEnginRotary::OldSerialize(CArchive& ar, int version, C3dWorld* world) {
    ReadInt(ar, "Unit ", m_Unit);
    ReadVector(ar, "Direction", m_Direction);
    delete m_DirectionFace;
    m_DirectionFace = nullptr;
    if (version > 104) {
        CString line;
        if (ReadOpener(ar, line))
            if ((m_DirectionFace = CAttachFace::IsAssemFaceClass(line)))
                m_DirectionFace->Serialize(ar, version, world);
        ReadInt(ar, "Local Direction ", m_LocalDirection);
    } else
        m_DirectionFace = new CAttachFaceEdit(m_Direction[0], m_Direction[1], m_Direction[2]);
    ReadMotionLines(ar);
    ReadVector(ar, "Center", m_Center);
    m_Center[3] = 0;
    delete m_CenterPoint;
    m_CenterPoint = nullptr;
    // As with the direction, versions up to 104 have no point block and get a point built from the
    // stored coordinates.
    if (version > 104) {
        ReadInt(ar, "Local Center ", m_LocalCenter);
        CString line;
        if (ReadOpener(ar, line))
            if ((m_CenterPoint = CAttachPoint::IsAssemPointClass(line)))
                m_CenterPoint->Serialize(ar, version, world);
    } else
        m_CenterPoint = new CAttachPointEdit(m_Center[0], m_Center[1], m_Center[2]);
    ReadInt(ar, "Sign For Dir ", m_SignForDir);
    ReadChannelAndIndex(ar, version);
    if (version >= 112) {
        ReadInt(ar, "Spin ", m_Spin);
        ReadInt(ar, "Cut ", m_Cut);
    }
    ReadClosing(ar);
}

// Direction and centre are updated independently: when one attachment fails, its old numbers
// remain while the other still moves.
void C3dObjectEnginRotary::CalcMove(C3dWorld* world) {
    if (m_DirectionFace && m_DirectionFace->CalcFace(world)) CopyDirection(m_DirectionFace, m_Direction);
    if (m_CenterPoint && m_CenterPoint->CalcPoint(world))
        for (int i = 0; i < 3; ++i)
            m_Center[i] = m_CenterPoint->m_Point[i];
}

void C3dObjectEnginRotary::SolverPutObject(C3dObject* object, CString prefix) {
    if (m_DirectionFace) m_DirectionFace->SolverPutObject(object, prefix + "_DIRECTION");
    if (m_CenterPoint) m_CenterPoint->SolverPutObject(object, prefix + "_CENTER");
    C3dObjectEngin::SolverPutObject(object, prefix);
}

// Splits the answers by prefix: "DIRECTION_" to the face, "CENTER_" to the point, and the rest,
// such as "SLAVE", to the base class.
void C3dObjectEnginRotary::SolverSetObject(char* key, void* value, int type, C3dWorld* world) {
    if (char* rest = AfterPrefix(key, "DIRECTION_")) {
        if (m_DirectionFace) m_DirectionFace->SolverSetObject(rest, value, type, world);
        return;
    }
    if (char* rest = AfterPrefix(key, "CENTER_")) {
        if (m_CenterPoint) m_CenterPoint->SolverSetObject(rest, value, type, world);
        return;
    }
    C3dObjectEngin::SolverSetObject(key, value, type, world);
}

// Both attachments may refer to objects by name, so a rename has to reach each of them.
void C3dObjectEnginRotary::ReplaceObjectNames(CString oldName, CString newName) {
    if (m_DirectionFace) m_DirectionFace->ReplaceObjectNames(oldName, newName);
    if (m_CenterPoint) m_CenterPoint->ReplaceObjectNames(oldName, newName);
}

void C3dObjectEnginRotary::DeleteAttachObjectNames(C3dWorld* world) {
    if (m_DirectionFace) m_DirectionFace->DeleteObjectNames(world);
    if (m_CenterPoint) m_CenterPoint->DeleteObjectNames(world);
}

// Copies the calculated numbers as well as clones of the attachments, so the target is usable
// before its first CalcMove. As in the linear version, the self check protects the attachments
// from being deleted before they are cloned.
void C3dObjectEnginRotary::Copy(C3dObjectEnginRotary* target) const {
    if (!target || target == this) return;
    C3dObjectEngin::Copy(target);
    CopyStoredPlacement(target);
    for (int i = 0; i < 3; ++i)
        target->m_Direction[i] = m_Direction[i];
    for (int i = 0; i < 4; ++i)
        target->m_Center[i] = m_Center[i];
    target->m_LocalCenter = m_LocalCenter;
    target->m_SignForDir = m_SignForDir;
    target->m_ShortWay = m_ShortWay;
    target->m_Spin = m_Spin;
    delete target->m_DirectionFace;
    target->m_DirectionFace = m_DirectionFace ? m_DirectionFace->CopyAssemFaceClass() : nullptr;
    delete target->m_CenterPoint;
    target->m_CenterPoint = m_CenterPoint ? m_CenterPoint->CopyAssemPointClass() : nullptr;
}
