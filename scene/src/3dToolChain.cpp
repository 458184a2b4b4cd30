// Tool-chain magazine: the engine chain, the text block, and the placement of the pockets.
#include "vexel/3dToolChain.h"

#include <algorithm>
#include <cstring>

#include "vexel/3dObject.h"
#include "vexel/3dWorld.h"
#include "vexel/AttachBase.h"
#include "vexel/DefinitionText.h"
#include "vexel/Math3d.h"
#include "vexel/PostEngineCalls.h"

// Reads and writes a chain of wheels as a text block, hands the wheels to the engine, and places a
// row of objects along the resulting chain. Serialize finds objects by name in the world and turns
// stored attach points and the normal into world coordinates, so those objects must already exist
// when a chain is read. AddWheel passes the wheels to the engine, and GetPositionsNew asks the
// engine for one position and one 3x3 rotation per pocket. CreateChain then moves each child and
// its numbered copies, starting from the pose that PoseOf remembers. That fixed starting pose lets
// the chain be placed again at another travel without adding up earlier moves.
IMPLEMENT_DYNAMIC(C3dObjectChain, CObject)

namespace {
constexpr double kRadToDeg = 57.2957795130823;

// ---- reading helpers: lines are decoded and trimmed at both ends ------------------------------------

bool ReadTrimmed(CArchive& ar, CString& line)
{
    if (!ReadDefinitionLine(ar, line))
        return false;
    line.Trim();
    return true;
}
// Leaves the first non-blank line in the caller's string, already consumed from the archive.
// Callers use it both to step over a keyword line and to fetch a line they go on to parse.
bool SkipBlanks(CArchive& ar, CString& line)
{
    while (ReadTrimmed(ar, line))
        if (!line.IsEmpty())
            return true;
    return false;
}
// Searches forward only and consumes everything up to and including the match. When the prefix is
// absent, the search runs until no more lines can be read, so keys must be sought in the order
// they were written.
bool Seek(CArchive& ar, const char* prefix, CString& line)
{
    const size_t n = std::strlen(prefix);
    while (ReadTrimmed(ar, line))
        if (std::strncmp(line.GetString(), prefix, n) == 0)
            return true;
    return false;
}
bool SeekExact(CArchive& ar, const char* text)
{
    CString line;
    while (ReadTrimmed(ar, line))
        if (line == text)
            return true;
    return false;
}
// Blank lines count here, unlike in SkipBlanks, so n must match the written layout exactly. It
// stops early when the archive has no more lines.
void SkipLines(CArchive& ar, int n)
{
    CString line;
    for (int i = 0; i < n && ReadTrimmed(ar, line); ++i) {
    }
}
CString NameOf(const C3dObject* object) { return object ? object->Name : CString(); }
// Gives null for a null world, an empty name or a name the world does not hold, so callers must
// check the result.
C3dObject* FindByLine(C3dWorld* world, const CString& line)
{
    CString name;
    C3dWorld::ExtractStr(line, name);
    return world && !name.IsEmpty() ? world->FindObject(name) : nullptr;
}

// A point block: the opener line picks the kind, the point reads the rest and is evaluated.
CAttachPoint* ReadPoint(CArchive& ar, const CString& opener, C3dWorld* world)
{
    // The result is null when the opener names no known point kind; the rest of the block is then
    // left unread. A point that is returned belongs to the caller.
    CAttachPoint* point = CAttachPoint::IsAssemPointClass(opener);
    if (point) {
        point->Serialize(ar, 125, world);
        point->CalcPoint(world);
    }
    return point;
}
CAttachFace* ReadFace(CArchive& ar, const CString& opener, C3dWorld* world)
{
    CAttachFace* face = CAttachFace::IsAssemFaceClass(opener);
    if (face) {
        face->Serialize(ar, 125, world);
        face->CalcFace(world);
    }
    return face;
}

// Writes the calculated coordinates next to the definition they came from. Serialize does not
// parse these values when reading: it passes over the block and calculates the point or face
// again.
void WriteRealWorld(CArchive& ar, const char* keyword, const double* v)
{
    WriteDefinitionLine(ar, "%s\t%s  {\r\n", DefinitionIndent.GetString(), keyword);
    CDefinitionIndent inner;
    // Fetched after the inner indent is in place, so the X, Y and Z lines and the closing brace
    // use the deeper indent while the keyword line above keeps the outer one.
    const char* in = DefinitionIndent;
    WriteDefinitionLine(ar, "%s\tX <%f> \r\n", in, v[0]);
    WriteDefinitionLine(ar, "%s\tY <%f> \r\n", in, v[1]);
    WriteDefinitionLine(ar, "%s\tZ <%f> \r\n", in, v[2]);
    WriteDefinitionLine(ar, "%s}\r\n", in);
}
const double kZero[3] = {0, 0, 0};

// Refreshes the world matrices of the object's topmost ancestor and its subtree; returns that ancestor.
C3dObject* RefreshTop(C3dObject* object)
{
    C3dObject* top = object;
    while (top && top->Parent)
        top = top->Parent;
    if (top) {
        top->UpDateRotMatWorld();
        top->UpdateRotEngMatWorld();
    }
    return top;
}
} // namespace

C3dObjectChain::C3dObjectChain() = default;

// The chain owns its attach points and faces. The centre objects, children, parent and tool parent
// are found in the world by name and are not deleted here.
C3dObjectChain::~C3dObjectChain()
{
    delete m_ToolPoint;
    delete m_ConnectionPoint;
    for (int i = 0; i < m_CenterPoints.GetSize(); ++i)
        delete m_CenterPoints[i];
    delete m_Normal;
    delete m_ToolFace;
}

void C3dObjectChain::InsertCenterObjects(C3dObject* object)
{
    if (object)
        m_CenterObjects.Add(object);
}

// Resizes the directions and radii together and keeps the existing entries: going from 2 to 3
// wheels leaves the first two as they were and adds one with radius 0 and direction false.
// Negative counts become 0.
void C3dObjectChain::SetWheelCount(int count)
{
    count = std::max(count, 0);
    // The extra element keeps the array non-empty even for a count of 0, and the trailing
    // parentheses set every entry to false.
    std::unique_ptr<bool[]> senses(new bool[static_cast<size_t>(count) + 1]());
    for (int i = 0; i < std::min(count, m_NumWheels); ++i)
        senses[i] = m_WheelDirection ? m_WheelDirection[i] : false;
    m_WheelDirection = std::move(senses);
    m_Radius.resize(static_cast<size_t>(count), 0.0);
    // Set last, because the copy loop above still needs the old count to know how many directions
    // are valid.
    m_NumWheels = count;
}

// The counter-clockwise flag is expressed by flipping the normal: a stored (0, 0, 1) comes out as
// (0, 0, -1). Without a normal the result is the zero vector.
void C3dObjectChain::EngineNormal(double out[3]) const
{
    for (int i = 0; i < 3; ++i)
        out[i] = m_Normal ? (m_CounterClockwise ? -m_Normal->m_Direction[i] : m_Normal->m_Direction[i]) : 0;
}

// Builds the wheels as a linked list: the engine fills in first through its address, and each new
// wheel is given the one before it. Both radii and directions must hold at least wheelCount
// entries.
void* C3dObjectChain::AddWheel(void*, int wheelCount, double* radii, CAttachPoint* reference, double* normal,
                               bool* directions)
{
    ZelWheel* first = nullptr;
    ZelWheel* previous = nullptr;
    for (int i = 0; i < wheelCount; ++i) {
        if (i >= m_CenterPoints.GetSize() || !m_CenterPoints[i])
            return nullptr; // a wheel without its centre cannot be built
        // Wheels are numbered from 1 for the engine, and the direction flag is inverted: true is
        // passed as 0 and false as 1.
        previous = PostEngine().add_new_wheel(&first, previous, i + 1, radii[i], m_CenterPoints[i]->m_Point,
                                              directions[i] ? 0 : 1);
    }
    return PostEngine().Create_Chain(first, nullptr, wheelCount, normal, reference ? reference->m_Point : kZero);
}

// The pointer travels as void* and the cast checks nothing, so it must really point to a
// ZelToolChain.
int C3dObjectChain::NewNormal(void* engineChain)
{
    return PostEngine().Prepar_New_Normal(static_cast<ZelToolChain*>(engineChain));
}

// Besides filling the two arrays, the engine writes the step length and step angle straight into
// the chain's fields, so a placement changes what Serialize later stores for them.
void C3dObjectChain::GetPositionsNew(void* engineChain, double* positions, double* rotations, double travel, double*,
                                     CAttachPoint* reference, int count)
{
    PostEngine().Chain(travel, static_cast<ZelToolChain*>(engineChain), reference ? reference->m_Point : kZero, count,
                       positions, rotations, &m_StepLength, &m_StepAngle);
}

// Moves a point from its object's coordinates to world coordinates and overwrites it in place. It
// must run once per CalcPoint, since a second call would apply the matrix again. Edited points,
// and kinds other than index and multi, keep their values.
void C3dObjectChain::CalculateRealPoint(CAttachPoint* point, C3dWorld* world)
{
    if (!point || !world || point->IsKindOf(RUNTIME_CLASS(CAttachPointEdit)))
        return;
    CString name;
    if (auto* index = dynamic_cast<CAttachPointIndex*>(point))
        name = index->m_ObjectName;
    else if (auto* multi = dynamic_cast<CAttachPointMulti*>(point))
        name = multi->m_ObjectNames[0];
    else
        return;
    C3dObject* object = world->FindObject(name);
    if (!object)
        return;
    const double p[4] = {point->m_Point[0], point->m_Point[1], point->m_Point[2], 1};
    double out[4];
    TransformPoint4d(p, out, object->WorldMatrix, 1);
    std::copy(out, out + 3, point->m_Point);
}

// Turns the direction by the object's general rotation, in place, and scales it back to unit
// length. Edited faces keep the direction they were given.
void C3dObjectChain::CalculateRealFace(C3dObject* object, CAttachFace* face)
{
    if (!object || !face || face->IsKindOf(RUNTIME_CLASS(CAttachFaceEdit)))
        return;
    double m[4][4];
    object->GetGeneralRotationMatrix(m, 1);
    // The fourth component is 0 because this is a direction: it may be turned but must not pick up
    // the object's translation. CalculateRealPoint uses 1 for the opposite reason.
    const double d[4] = {face->m_Direction[0], face->m_Direction[1], face->m_Direction[2], 0};
    double out[4];
    TransformPoint4d(d, out, &m[0][0], 0);
    NormalizeVec3d(out);
    std::copy(out, out + 3, face->m_Direction);
}

// The first call for a child records its matrices, origin and offset from the connection point;
// later calls return that record even though the child has moved since. Moving the connection
// point afterwards does not change a stored offset.
const C3dObjectChain::ReferencePose& C3dObjectChain::PoseOf(C3dObject* child)
{
    auto found = m_Poses.find(child);
    if (found != m_Poses.end())
        return found->second;
    ReferencePose pose{};
    const double* c = m_ConnectionPoint ? m_ConnectionPoint->m_Point : kZero;
    for (int i = 0; i < 3; ++i)
        pose.offset[i] = child->Origin[i] - c[i];
    CopyMatrix4d(child->WorldMatrix, pose.world);
    CopyMatrix4d(child->RotationMatrix, pose.rotation);
    std::copy(child->Origin, child->Origin + 4, pose.origin);
    return m_Poses.emplace(child, pose).first->second;
}

// ---- text block ------------------------------------------------------------------------------------

void C3dObjectChain::Serialize(CArchive& ar, int version, C3dWorld* world)
{
    if (ar.IsStoring()) {
        // A copy is kept because the nested CDefinitionIndent objects change the shared indent
        // while this pointer is still used for the outer lines.
        const CString I = DefinitionIndent;
        const char* in = I;
        WriteDefinitionLine(ar, "%sC3dObjectChain {\r\n", in);
        WriteDefinitionLine(ar, "%s\tName          < %s >\r\n", in, m_Name.GetString());
        WriteDefinitionLine(ar, "%s\tNumber Of Wheel's          < %d >\r\n", in, m_NumWheels);
        for (int i = 0; i < m_NumWheels; ++i) {
            // A wheel without a centre is still written, with an empty point block and zero
            // coordinates, so the number of wheel entries matches the count above.
            CAttachPoint* centre = i < m_CenterPoints.GetSize() ? m_CenterPoints[i] : nullptr;
            WriteDefinitionLine(ar, "%s\tWheel Number         < %d >\r\n", in, i + 1);
            WriteDefinitionLine(ar, "%s\tCenter's Object          < %s >\r\n", in,
                                NameOf(i < m_CenterObjects.GetSize() ? m_CenterObjects[i] : nullptr).GetString());
            WriteDefinitionLine(ar, "%s\tCenter's Point  {\r\n", in);
            {
                CDefinitionIndent j;
                if (centre)
                    centre->Serialize(ar, version, world);
                WriteRealWorld(ar, "Center's Real World Point", centre ? centre->m_Point : kZero);
            }
            WriteDefinitionLine(ar, "%s\t}\r\n", in);
            WriteDefinitionLine(ar, "%s\tRadius <%f>\r\n", in, m_Radius[static_cast<size_t>(i)]);
            WriteDefinitionLine(ar, "%s\tDirection <%d>\r\n", in, m_WheelDirection[i] ? 1 : 0);
        }
        WriteDefinitionLine(ar, "%s\tChain Normal {\r\n", in);
        {
            CDefinitionIndent j;
            if (m_Normal)
                m_Normal->Serialize(ar, version, world);
            WriteRealWorld(ar, "Chain Normal's Real World Face", m_Normal ? m_Normal->m_Direction : kZero);
        }
        WriteDefinitionLine(ar, "%s\t}\r\n", in);
        WriteDefinitionLine(ar, "%s\tChain Direction Counter-ClockWise <%d>\r\n", in, m_CounterClockwise ? 1 : 0);
        WriteDefinitionLine(ar, "%s\tChain Step Length <%f>\r\n", in, m_StepLength);
        WriteDefinitionLine(ar, "%s\tChain Step Angle <%f>\r\n", in, m_StepAngle);
        WriteDefinitionLine(ar, "%s\tChain Current Angle <%f>\r\n", in, m_CurrentAngle);
        WriteDefinitionLine(ar, "%s\tChain Copied Amount <%d>\r\n", in, m_CopiedAmount);
        WriteDefinitionLine(ar, "%s\tParent Object          < %s >\r\n", in, NameOf(m_Parent).GetString());
        WriteDefinitionLine(ar, "\r\n");
        WriteDefinitionLine(ar, "%s\tChain Connection's Point  {\r\n", in);
        {
            CDefinitionIndent j;
            if (m_ConnectionPoint)
                m_ConnectionPoint->Serialize(ar, version, world);
            WriteRealWorld(ar, "Chain Connection's Real World Point",
                           m_ConnectionPoint ? m_ConnectionPoint->m_Point : kZero);
        }
        WriteDefinitionLine(ar, "%s\t}\r\n", in);
        WriteDefinitionLine(ar, "\r\n");
        WriteDefinitionLine(ar, "%s\tOriginal Children  Amount       < %d >\r\n", in, m_Children.GetSize());
        WriteDefinitionLine(ar, "\r\n");
        {
            CDefinitionIndent j;
            for (int i = 0; i < m_Children.GetSize(); ++i)
                SerializeChild(ar, version, world, i);
        }
        WriteDefinitionLine(ar, "\r\n");
        // The tool is stored only when it has a parent object; the flag tells the reader whether a
        // Tool block follows.
        if (m_ToolParent) {
            WriteDefinitionLine(ar, "%s\tTool Attached    <1>\r\n", in);
            WriteDefinitionLine(ar, "\r\n");
            SerializeTool(ar, version, world);
        } else
            WriteDefinitionLine(ar, "%s\tTool Attached      <0>\r\n", in);
        WriteDefinitionLine(ar, "%s}\r\n", in);
        WriteDefinitionLine(ar, "\r\n");
        return;
    }

    CString line;
    SkipBlanks(ar, line); // the keyword line
    if (ReadTrimmed(ar, line))
        C3dWorld::ExtractStr(line, m_Name);
    // Points from an earlier read are owned here and must be freed before the lists are refilled,
    // otherwise the new wheels would be appended after the old ones.
    for (int i = 0; i < m_CenterPoints.GetSize(); ++i)
        delete m_CenterPoints[i];
    m_CenterPoints.RemoveAll();
    m_CenterObjects.RemoveAll();
    delete m_Normal;
    m_Normal = nullptr;
    auto readWheelCentre = [&](bool refresh) {
        CString text;
        if (!ReadTrimmed(ar, text))
            return;
        // The refresh comes before the point is read, because both its calculation and the move to
        // world coordinates may rely on the object's matrices.
        if (C3dObject* object = FindByLine(world, text)) {
            m_CenterObjects.Add(object);
            if (refresh)
                RefreshTop(object);
        }
        SkipLines(ar, 1); // Center's Point
        if (!ReadTrimmed(ar, text))
            return;
        CAttachPoint* point = ReadPoint(ar, text, world);
        // A null point is added too, so that the later centres keep their wheel index. AddWheel
        // stops when it meets such an entry.
        m_CenterPoints.Add(point);
        CalculateRealPoint(point, world);
    };
    if (version >= 116) {
        int wheels = 0;
        if (Seek(ar, "Number Of Wheel's          <", line))
            ScanDefinitionKey(line, "Number Of Wheel's <%d>", &wheels);
        // A count no file can hold is damage; the wheels that follow are read as far as they go.
        if (wheels < 0 || wheels > 1000) {
            DefinitionReadFailure(ar, "a tool chain gives an impossible number of wheels");
            wheels = 0;
        }
        SetWheelCount(wheels);
        bool directionLines = true;
        // Copes with wheels stored with or without a Direction line. Without one, the line read
        // after wheel 1's radius is already "Wheel Number < 2 >", so the next pass must not skip
        // another line.
        for (int i = 0; i < wheels; ++i) {
            if (directionLines)
                SkipLines(ar, 1); // Wheel Number
            readWheelCentre(true);
            if (Seek(ar, "Radius <", line))
                ScanDefinitionKey(line, "Radius <%lf>", &m_Radius[static_cast<size_t>(i)]);
            if (!ReadTrimmed(ar, line))
                break;
            if (std::strncmp(line.GetString(), "Direction <", 11) == 0) {
                int sense = 0;
                ScanDefinitionKey(line, "Direction <%d>", &sense);
                m_WheelDirection[i] = sense != 0;
            } else {
                m_WheelDirection[i] = false;
                directionLines = false; // that line stood for the next Wheel Number line
            }
        }
        // In the layout without Direction lines, the last wheel's look-ahead has already consumed
        // the Chain Normal line, so skipping here would lose the face's opener.
        if (directionLines)
            SkipLines(ar, 1); // Chain Normal
    } else {
        // Before version 116 there is no wheel count: the block holds exactly two wheels, with
        // their own radius keywords and no directions.
        SetWheelCount(2);
        m_WheelDirection[0] = m_WheelDirection[1] = false;
        readWheelCentre(true);
        if (Seek(ar, "First Radius <", line))
            ScanDefinitionKey(line, "First Radius <%lf>", &m_Radius[0]);
        readWheelCentre(false);
        if (Seek(ar, "Second Radius <", line))
            ScanDefinitionKey(line, "Second Radius <%lf>", &m_Radius[1]);
        SkipLines(ar, 1);
    }
    if (ReadTrimmed(ar, line))
        m_Normal = ReadFace(ar, line, world);

    if (Seek(ar, "Chain Direction Counter-ClockWise <", line)) {
        // Starts from the current value, so a line that cannot be scanned leaves the direction
        // unchanged.
        int ccw = m_CounterClockwise ? 1 : 0;
        ScanDefinitionKey(line, "Chain Direction Counter-ClockWise <%d>", &ccw);
        m_CounterClockwise = ccw != 0;
    }
    ReadDefinitionKey(ar, "Chain Step Length <%lf>", &m_StepLength);
    ReadDefinitionKey(ar, "Chain Step Angle <%lf>", &m_StepAngle);
    ReadDefinitionKey(ar, "Chain Current Angle <%lf>", &m_CurrentAngle);
    ReadDefinitionKey(ar, "Chain Copied Amount <%d>", &m_CopiedAmount);
    if (ReadTrimmed(ar, line)) {
        m_Parent = FindByLine(world, line);
        if (m_Parent) {
            C3dObject* top = RefreshTop(m_Parent);
            // The normal is read before the parent's name is known, so its turn into world space
            // has to wait until here. It uses the topmost ancestor, not the parent itself.
            if (m_Normal)
                CalculateRealFace(top, m_Normal);
        }
    }
    if (SeekExact(ar, "Chain Connection's Point  {") && ReadTrimmed(ar, line)) {
        delete m_ConnectionPoint;
        m_ConnectionPoint = ReadPoint(ar, line, world);
        CalculateRealPoint(m_ConnectionPoint, world);
        // This brace closes the real-world coordinates, and the one line skipped after it closes
        // the connection point block.
        SeekExact(ar, "}");
        SkipLines(ar, 1);
    }
    int children = 0;
    if (SkipBlanks(ar, line))
        ScanDefinitionKey(line, "Original Children  Amount       < %d >", &children);
    m_Children.RemoveAll();
    // SkipBlanks consumes each "Child {" line, so SerializeChild starts at the name. A child the
    // world does not know is left out, and m_Children can end up shorter than the stored amount.
    for (int i = 0; i < children && SkipBlanks(ar, line); ++i)
        SerializeChild(ar, version, world, i);
    int tool = 0;
    if (SkipBlanks(ar, line))
        ScanDefinitionKey(line, "Tool Attached    <%d>", &tool);
    if (tool)
        SerializeTool(ar, version, world);
    // Moves past the chain's own closing brace, so whatever is read next starts after this block.
    SeekExact(ar, "}");
}

void C3dObjectChain::SerializeChild(CArchive& ar, int, C3dWorld* world, int index)
{
    if (ar.IsStoring()) {
        const char* in = DefinitionIndent;
        WriteDefinitionLine(ar, "%sChild {\r\n", in);
        WriteDefinitionLine(ar, "%s\tName          < %s >\r\n", in, NameOf(m_Children[index]).GetString());
        WriteDefinitionLine(ar, "%s}\r\n", in);
        return;
    }
    CString line;
    if (!ReadTrimmed(ar, line))
        return;
    C3dObject* child = FindByLine(world, line);
    SkipLines(ar, 1);
    if (child)
        m_Children.Add(child);
}

void C3dObjectChain::SerializeTool(CArchive& ar, int version, C3dWorld* world)
{
    if (ar.IsStoring()) {
        const char* in = DefinitionIndent;
        static const char* const axes[3] = {"X", "Y", "Z"};
        WriteDefinitionLine(ar, "%s\tTool\t{\r\n", in);
        CDefinitionIndent j;
        const char* jn = DefinitionIndent;
        // An axis outside 0 to 2 is clamped for the lookup: -1 is written as X and 5 as Z.
        WriteDefinitionLine(ar, "%s\tAxis    <%s>\r\n", jn, axes[std::clamp(m_ToolAxis, 0, 2)]);
        WriteDefinitionLine(ar, "%s\tReverse <%d>\r\n", jn, m_ToolReverse ? 1 : 0);
        WriteDefinitionLine(ar, "%s\tParent Object <%s>\r\n", jn, NameOf(m_ToolParent).GetString());
        WriteDefinitionLine(ar, "%s\tTool's Connection Point  {\r\n", jn);
        {
            CDefinitionIndent k;
            if (m_ToolPoint)
                m_ToolPoint->Serialize(ar, version, world);
            WriteRealWorld(ar, "Tool's Real World Connection Point", m_ToolPoint ? m_ToolPoint->m_Point : kZero);
        }
        WriteDefinitionLine(ar, "%s\t}\r\n", jn);
        WriteDefinitionLine(ar, "%s\tTool's Connection Face  {\r\n", jn);
        {
            CDefinitionIndent k;
            if (m_ToolFace)
                m_ToolFace->Serialize(ar, version, world);
            WriteRealWorld(ar, "Tool's Real World Connection Face", m_ToolFace ? m_ToolFace->m_Direction : kZero);
        }
        WriteDefinitionLine(ar, "%s\t}\r\n", jn);
        WriteDefinitionLine(ar, "%s}\r\n", jn);
        return;
    }
    CString line, value;
    SkipBlanks(ar, line); // Tool
    if (ReadTrimmed(ar, line)) {
        C3dWorld::ExtractStr(line, value);
        value.MakeUpper();
        // Case does not matter, and anything other than X or Y is taken as Z.
        m_ToolAxis = value == "X" ? 0 : value == "Y" ? 1 : 2;
    }
    int reverse = m_ToolReverse ? 1 : 0;
    ReadDefinitionKey(ar, "Reverse <%d>", &reverse);
    m_ToolReverse = reverse != 0;
    if (ReadTrimmed(ar, line))
        m_ToolParent = FindByLine(world, line);
    SkipLines(ar, 1);
    if (ReadTrimmed(ar, line)) {
        delete m_ToolPoint;
        m_ToolPoint = ReadPoint(ar, line, world);
    }
    if (Seek(ar, "Tool's Connection Face  {", line) && ReadTrimmed(ar, line)) {
        delete m_ToolFace;
        m_ToolFace = ReadFace(ar, line, world);
    }
    // This brace ends the real-world face block; the two lines skipped next close the connection
    // face and the Tool block, leaving the chain's brace for Serialize.
    SeekExact(ar, "}");
    SkipLines(ar, 2);
}

// ---- the world's chains -----------------------------------------------------------------------------

C3dObjectChain* C3dWorld::GetChainByName(const char* name)
{
    const int at = ReturnChainPlaceInArray(name);
    return at < 0 ? nullptr : static_cast<C3dObjectChain*>(m_ChainArray[at]);
}

// Names are compared exactly and the first match wins, so with duplicate names the later chain
// cannot be reached this way. A null name or no match gives -1, which GetChainByName turns into
// null.
int C3dWorld::ReturnChainPlaceInArray(const char* name)
{
    if (!name)
        return -1;
    for (int i = 0; i < m_ChainArray.GetSize(); ++i)
        if (auto* chain = static_cast<C3dObjectChain*>(m_ChainArray[i]); chain && chain->m_Name == name)
            return i;
    return -1;
}

// Places every child for the given travel and then records that travel as the current angle. A
// chain without children is left untouched.
void C3dWorld::CreateChain(C3dObjectChain* chain, double travel, bool flag, int n)
{
    if (!chain || chain->m_Children.GetSize() == 0)
        return;
    for (int i = 0; i < chain->m_Children.GetSize(); ++i)
        CreateSpecificChildChain(chain, chain->m_Children[i], travel, flag, n);
    chain->m_CurrentAngle = travel;
    chain->m_Created = true;
}

// Places the child in the first pocket and its copies, named after it with _1, _2 and so on, in
// the following ones. Nothing happens without an engine chain or with a copied amount of 0 or
// less.
void C3dWorld::CreateSpecificChildChain(C3dObjectChain* chain, C3dObject* child, double travel, bool, int)
{
    if (!chain || !child || chain->m_CopiedAmount <= 0 || !chain->m_EngineChain)
        return;
    const int count = chain->m_CopiedAmount;
    // Three doubles per position and nine per rotation, with room for one more than the count: 4
    // pockets give 15 and 45 values.
    std::vector<double> positions(static_cast<size_t>(count + 1) * 3, 0.0), rotations(static_cast<size_t>(count + 1) * 9, 0.0);
    double n[3];
    chain->EngineNormal(n);
    chain->GetPositionsNew(chain->m_EngineChain, positions.data(), rotations.data(), travel, n,
                           chain->m_ConnectionPoint, count);
    // Each child keeps the pose it had before this chain first placed it.
    const C3dObjectChain::ReferencePose pose = chain->PoseOf(child);
    double m0t[16];
    CopyMatrix4d(pose.world, m0t);
    TransposeMatrix4d(m0t);
    // Counts the pockets actually used, apart from k. With 4 pockets and copy _2 missing, the
    // child takes slot 0, _1 takes 1 and _3 takes 2, so the row closes up instead of leaving a
    // gap.
    int slot = 0;
    for (int k = 0; k < count; ++k) {
        C3dObject* object = child;
        if (k > 0) {
            CString name;
            name.Format("%s_%d", child->Name.GetString(), k);
            object = FindObject(name);
            if (!object)
                continue; // a missing copy takes no position
        }
        // a. back to the reference pose
        CopyMatrix4d(pose.rotation, object->RotationMatrix);
        // Copies also start from the child's reference pose, not from their own, so their earlier
        // position has no influence on the result.
        std::copy(pose.origin, pose.origin + 4, object->Origin);
        MatrixToAnglesXYZ(pose.rotation, object->Rotation[0], object->Rotation[1], object->Rotation[2], 0);
        object->UpdateOriginExpr();
        object->UpdateRotationExpr();
        object->UpDateRotMatWorld();
        object->UpdateRotEngMatWorld();
        // b. the pocket's turn about the normal
        const double* rk = &rotations[static_cast<size_t>(slot) * 9];
        double R[3][3];
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                R[r][c] = rk[r * 3 + c];
        // The engine's angle is converted to degrees for AxisAngleMatrix4d: 1.5708 becomes about
        // 90.
        const double theta = PostEngine().GetAngleFromMatrix(n, R) * kRadToDeg;
        // c. G' = M0^T x G x M0
        double axis[3] = {n[0], n[1], n[2]}, g[16], t[16], gp[16];
        AxisAngleMatrix4d(axis, theta, g);
        // The turn is given about a world axis, while the object's rotation is relative to its
        // parent. Wrapping it in the reference world matrix and its transpose restates the same
        // turn in the child's own frame, so it can be multiplied onto pose.rotation below.
        MultiplyMatrix4d(m0t, g, t);
        MultiplyMatrix4d(t, pose.world, gp);
        // Clears the last row and column, which can carry translation from the world matrix,
        // before angles are taken from the result.
        for (int i = 0; i < 3; ++i)
            gp[i * 4 + 3] = gp[12 + i] = 0;
        gp[15] = 1;
        // d. the new rotation, rebuilt from its angles
        double ax, ay, az, turned[16], result[16];
        MatrixToAnglesXYZ(gp, ax, ay, az, 0);
        RotationMatrixXYZ(ax, ay, az, gp);
        MultiplyMatrix4d(pose.rotation, gp, turned);
        for (int i = 0; i < 3; ++i)
            turned[i * 4 + 3] = 0;
        MatrixToAnglesXYZ(turned, object->Rotation[0], object->Rotation[1], object->Rotation[2], 0);
        // The matrix is rebuilt from the angles just stored, so RotationMatrix and Rotation
        // describe the same orientation.
        RotationMatrixXYZ(object->Rotation[0], object->Rotation[1], object->Rotation[2], result);
        CopyMatrix4d(result, object->RotationMatrix);
        object->UpdateRotationExpr();
        // e. the new origin: the pocket position plus the turned offset
        const double* pk = &positions[static_cast<size_t>(slot) * 3];
        // The offset turns with the pocket, which keeps the connection point on the chain. With a
        // pocket at (10, 5, 0), an offset of (2, 0, 0) and a quarter turn about Z that takes X to
        // Y, the origin becomes (10, 7, 0).
        for (int r = 0; r < 3; ++r)
            object->Origin[r] = pk[r] + R[r][0] * pose.offset[0] + R[r][1] * pose.offset[1] + R[r][2] * pose.offset[2];
        object->UpdateOriginExpr();
        // The world matrices still hold the reference pose from step a, so they are refreshed
        // again once both rotation and origin are final.
        object->UpDateRotMatWorld();
        object->UpdateRotEngMatWorld();
        ++slot;
    }
}
