// Machine functions: rows and the stored block.
#include "vexel/3dMachineFunction.h"

#include "fw/NumText.h"
#include "vexel/3dObject.h"
#include "vexel/3dWorld.h"
#include "vexel/DefinitionText.h"

IMPLEMENT_DYNAMIC(CMiscMachFunc, CObject)

void CMiscMachFunc::InsertLineDetails(CString name, C3dObject* object, CString mode, CString member, int tech,
                                      CString macro, int sort)
{
    m_FuncName = name;
    // The row does not own the object. Rows must be dropped with ClearObj before their object is
    // deleted, or this pointer dangles.
    m_Object = object;
    m_Mode = mode;
    m_Member = member;
    m_Tech = tech;
    m_Macro = macro;
    m_Sort = sort;
}

// Reads through the pointer, so the object must still exist; a row without one gives an empty
// name.
CString CMiscMachFunc::GetObjName() const { return m_Object ? m_Object->Name : CString(); }

CMiscMachFuncArray::~CMiscMachFuncArray() { RemoveWholeArray(); }

// The array takes ownership, so the row must come from new. Null is refused, which lets the loops
// here use rows without testing them.
void CMiscMachFuncArray::AddFunc(CMiscMachFunc* row)
{
    if (row)
        m_Array.Add(row);
}

void CMiscMachFuncArray::DeleteFunc(int index)
{
    if (index < 0 || index >= m_Array.GetSize())
        return;
    delete m_Array[index];
    m_Array.RemoveAt(index);
}

void CMiscMachFuncArray::RemoveWholeArray()
{
    for (int i = m_Array.GetSize() - 1; i >= 0; --i) {
        delete m_Array[i];
        m_Array.RemoveAt(i);
    }
}

// Removes the rows of one object and leaves the object itself alone. Null is ignored, so rows that
// never had an object stay.
void CMiscMachFuncArray::ClearObj(C3dObject* object)
{
    if (!object)
        return;
    // Runs from the end because each deletion moves the later rows down one place.
    for (int i = m_Array.GetSize() - 1; i >= 0; --i)
        if (GetFuncLine(i)->m_Object == object)
            DeleteFunc(i);
}

CMiscMachFunc* CMiscMachFuncArray::GetFuncLine(int index) const
{
    return index >= 0 && index < m_Array.GetSize() ? static_cast<CMiscMachFunc*>(m_Array[index]) : nullptr;
}

namespace {
// Takes one line per call and does not look at its key, so calls must follow the writer's line
// order. At the end of the archive the value is empty.
CString ReadValue(CArchive& ar)
{
    CString line, value;
    if (ReadDefinitionLine(ar, line))
        C3dWorld::ExtractStr(line, value);
    return value;
}
} // namespace

void CMiscMachFuncArray::Serialize(CArchive& ar, int version, C3dWorld* world)
{
    const char* in = DefinitionIndent;
    if (ar.IsStoring()) {
        // An empty array writes nothing at all, not even an opener.
        if (m_Array.GetSize() == 0)
            return;
        WriteDefinitionLine(ar, "C3dMachFuncArray {\r\n");
        WriteDefinitionLine(ar, "%s Machine Functions < %d >\r\n", in, m_Array.GetSize());
        for (int i = 0; i < m_Array.GetSize(); ++i) {
            const CMiscMachFunc* f = GetFuncLine(i);
            // A row whose object has left the world (only the pointer is compared) names none.
            const CString object = f->m_Object && world && !world->FindObject(f->m_Object) ? CString() : f->GetObjName();
            WriteDefinitionLine(ar, "%s\tMachine Function {\r\n", in);
            WriteDefinitionLine(ar, "%s%s\tFunction Name  < %s >\r\n", in, in, f->m_FuncName.GetString());
            WriteDefinitionLine(ar, "%s%s\tObject Name    < %s >\r\n", in, in, object.GetString());
            WriteDefinitionLine(ar, "%s%s\tMode/Group     < %s >\r\n", in, in, f->m_Mode.GetString());
            WriteDefinitionLine(ar, "%s%s\tMember         < %s >\r\n", in, in, f->m_Member.GetString());
            WriteDefinitionLine(ar, "%s%s\tTechnology     < %d >\r\n", in, in, f->m_Tech);
            WriteDefinitionLine(ar, "%s%s\tMacro     < %s >\r\n", in, in, f->m_Macro.GetString());
            WriteDefinitionLine(ar, "%s%s\tSort     < %d >\r\n", in, in, f->m_Sort);
            WriteDefinitionLine(ar, "%s\t}\r\n", in);
        }
        WriteDefinitionLine(ar, "%s}\r\n", in);
        return;
    }
    CString line;
    // The opener must already have been consumed: the first line read here is the count.
    if (!ReadDefinitionLine(ar, line))
        return;
    int count = 0;
    if (ScanDefinitionKey(line, "Machine Functions < %d >", &count) != 1 || count <= 0)
        return;
    // Existing rows are dropped only once a usable count is known, so a bad count line leaves them
    // in place.
    RemoveWholeArray();
    for (int i = 0; i < count; ++i) {
        // This takes the row's opening line, whose text is not compared.
        if (!ReadDefinitionLine(ar, line)) {
            DefinitionReadFailure(ar, "the file ends inside the machine functions");
            return;
        }
        const CString name = ReadValue(ar);
        const CString objectName = ReadValue(ar);
        const CString mode = ReadValue(ar);
        const CString member = ReadValue(ar);
        const int tech = fw::AtoI(ReadValue(ar));
        CString macro;
        int sort = 1;
        // Files before 117 have no macro and sort lines, and reading them would swallow the lines
        // that follow. Such rows get an empty macro and sort 1.
        if (version >= 117) {
            macro = ReadValue(ar);
            sort = fw::AtoI(ReadValue(ar));
        }
        ReadDefinitionLine(ar, line); // the row's closing line
        C3dObject* object = nullptr;
        // Rows name their object, so the world's objects must be loaded before this block for the
        // lookup to find them.
        if (!objectName.IsEmpty() && world)
            object = world->m_ObjectArray.Find(objectName, nullptr, 1);
        auto* row = new CMiscMachFunc;
        row->InsertLineDetails(name, object, mode, member, tech, macro, sort);
        AddFunc(row);
    }
}
