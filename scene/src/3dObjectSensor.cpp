// Sensor: a mesh placed by a two-point attachment between two named parents; never drawn.
#include "vexel/3dObjectSensor.h"

#include "vexel/3dWorld.h"
#include "vexel/AttachBase.h"
#include "vexel/DefinitionText.h"

// Ties the placement of a mesh to two other objects and carries that tie through definition files.
// The parents are held twice, as pointers for use in memory and as names for the file. Saving
// first brings the names up to date and then writes the sensor's own lines, the attachment block
// if there is one and the mesh part; loading takes them in the same order and turns the names back
// into pointers through the world. The display call draws nothing and just updates the position,
// from the attachment or from the object's own transform.
IMPLEMENT_DYNCREATE(C3dObjectSensor, C3dObjectMesh)

namespace vexel {
// Handed out by reference, so the constructor advances the same number that is passed to
// AddNamingCounter.
unsigned int& SensorNameNum()
{
    static unsigned int counter = 0;
    return counter;
}
} // namespace vexel

namespace {
// The comma expression turns the call into the initialiser of a constant, so it runs during static
// initialisation.
const bool registered = (vexel::AddNamingCounter(vexel::SensorNameNum()), true);

void ReadName(CArchive& ar, CString& name)
{
    CString line;
    // At the end of the file the name keeps its former value and the failure is recorded on the
    // archive.
    if (!ReadDefinitionLine(ar, line)) {
        DefinitionReadFailure(ar, "the file ends inside a C3dObjectSensor block");
        return;
    }
    C3dWorld::ExtractStr(line, name);
}
} // namespace

C3dObjectSensor::C3dObjectSensor()
{
    ObjectType = 7;
    // The counter is raised after use: starting from 0, the first sensor is SENSOR_0 and the next
    // SENSOR_1.
    Name.Format("SENSOR_%u", vexel::SensorNameNum()++);
    m_WriteBlock = 0;
}

// The attachment is owned here; the two parents are merely pointed at and stay alive.
C3dObjectSensor::~C3dObjectSensor() { delete m_Attach; }

void C3dObjectSensor::RefreshParentNames(C3dWorld* world)
{
    auto refresh = [&](C3dObject*& parent, CString& name) {
        if (!parent)
            return;
        // Only the pointer is compared: a deleted parent is never read.
        if (world && !world->FindObject(parent)) {
            // The stored name survives the dropped pointer, so a save still writes it.
            parent = nullptr;
            return;
        }
        if (parent->Name == name)
            return;
        // The attachment is searched by the old name, so this must come before the name is
        // overwritten.
        if (m_Attach)
            m_Attach->ReplaceObjectNames(name, parent->Name);
        name = parent->Name;
    };
    refresh(m_FirstParent, m_FirstParentName);
    refresh(m_SecondParent, m_SecondParentName);
}

void C3dObjectSensor::DisplayOpenGL3dot3style(C3dWorld* world, int, std::list<C3dObjectMesh*>*, bool)
{
    if (!ShowObjectFlag)
        return;
    // A hidden sensor has already returned above and keeps its last matrix.
    if (m_Attach)
        m_Attach->CalcMatrix(this, world);
    else
        TransformObject(world, false);
}

void C3dObjectSensor::Serialize(CArchive& ar, int version, C3dWorld* world)
{
    const char* in = DefinitionIndent;
    if (ar.IsStoring()) {
        RefreshParentNames(world);
        WriteDefinitionLine(ar, "\r\n");
        WriteDefinitionLine(ar, "%sC3dObjectSensor {\r\n", in);
        WriteDefinitionLine(ar, "%s\tFirst_Parent         < %s >\r\n", in, m_FirstParentName.GetString());
        WriteDefinitionLine(ar, "%s\tSecond_Parent         < %s >\r\n", in, m_SecondParentName.GetString());
        WriteDefinitionLine(ar, "%s\tfirst_Origin         < %f %f %f >\r\n", in, m_FirstOrigin[0], m_FirstOrigin[1],
                            m_FirstOrigin[2]);
        WriteDefinitionLine(ar, "%s\tSecond_Origin         < %f %f %f >\r\n", in, m_SecondOrigin[0],
                            m_SecondOrigin[1], m_SecondOrigin[2]);
        WriteDefinitionLine(ar, "%s\tDirection             < %f %f %f >\r\n", in, m_Direction[0], m_Direction[1],
                            m_Direction[2]);
        if (m_Attach)
            m_Attach->Serialize(ar, version, world);
        C3dObjectMesh::Serialize(ar, version, world);
        WriteDefinitionLine(ar, "%s}\r\n", in);
        return;
    }
    // The caller has consumed the opener line, so reading starts at the first parent.
    ReadName(ar, m_FirstParentName);
    ReadName(ar, m_SecondParentName);
    if (world) {
        m_FirstParent = m_FirstParentName.IsEmpty() ? nullptr : world->FindObject(m_FirstParentName);
        m_SecondParent = m_SecondParentName.IsEmpty() ? nullptr : world->FindObject(m_SecondParentName);
        if (m_FirstParent)
            m_FirstParent->Initialize(world);
        if (m_SecondParent)
            m_SecondParent->Initialize(world);
        Initialize(world);
    }
    ReadDefinitionKey(ar, "first_Origin        < %lf %lf %lf >", &m_FirstOrigin[0], &m_FirstOrigin[1],
                      &m_FirstOrigin[2]);
    ReadDefinitionKey(ar, "Second_Origin        < %lf %lf %lf >", &m_SecondOrigin[0], &m_SecondOrigin[1],
                      &m_SecondOrigin[2]);
    ReadDefinitionKey(ar, "Direction            < %lf %lf %lf >", &m_Direction[0], &m_Direction[1], &m_Direction[2]);
    bool allZero = true;
    for (int i = 0; i < 3; ++i)
        allZero = allZero && m_FirstOrigin[i] == 0 && m_SecondOrigin[i] == 0;
    // Six zeros would put both points in one place; the second then becomes (0, 0, 1). Equal
    // points other than zero are left as read.
    if (allZero)
        m_SecondOrigin[2] = m_Direction[2] = 1.0;
    // The line itself tells whether an attachment block follows: a sensor written without one, or
    // with a parent written after it or renamed since, reads aligned. A block read is kept even when
    // its parent is not found yet, so that saving again loses nothing.
    CString line;
    if (!ReadDefinitionLine(ar, line)) {
        DefinitionReadFailure(ar, "the file ends inside a C3dObjectSensor block");
        return;
    }
    CAttachBase* attach = IsDefinitionBlockOpener(line) ? CAttachBase::IsAssemClass(line) : nullptr;
    if (attach) {
        if (auto* two = dynamic_cast<CAttachTwoPoints*>(attach)) {
            delete m_Attach;
            m_Attach = two;
            m_Attach->Serialize(ar, version, world);
        } else {
            // The opener is already consumed, so the rest of the block must be skipped before the
            // mesh part is read.
            delete attach;
            DefinitionReadFailure(ar, "a C3dObjectSensor block holds an attachment block that is not a two-point one");
            SkipDefinitionBlock(ar);
        }
    } else
        UnreadDefinitionLine(ar, line);
    C3dObjectMesh::Serialize(ar, version, world);
}
