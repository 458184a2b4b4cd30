/*
 * Keeps an ordered array of scene object pointers and searches the trees below them. Its entry
 * count is separate from the slot count of CObArray, which starts at ten empty slots, so GetAt
 * checks both. An owning array deletes its entries when it goes. The searches recurse through the
 * Children of the entries, whereas Remove and Delete look only at direct entries.
 */
#include "vexel/3dObjectArray.h"

#include "vexel/3dObject.h"

IMPLEMENT_DYNAMIC(C3dObjectArray, CObArray)

C3dObjectArray::C3dObjectArray(int ownsObjects) : m_bOwnsObjects(ownsObjects) { SetSize(10, 10); }

C3dObjectArray::~C3dObjectArray()
{
    if (m_bOwnsObjects)
        DeleteAll();
}

C3dObject* C3dObjectArray::GetAt(int index) const
{
    if (index < 0 || index >= m_nCount || index >= GetSize())
        return nullptr;
    return static_cast<C3dObject*>(CObArray::GetAt(index));
}

void C3dObjectArray::Append(C3dObject* object)
{
    if (!object)
        return;
    // Writes at the entry count rather than behind the last slot, so the spare slots are filled
    // first.
    SetAtGrow(m_nCount, object);
    ++m_nCount;
}

int C3dObjectArray::Remove(C3dObject* object)
{
    if (!object)
        return 0;
    const int n = m_nCount < GetSize() ? m_nCount : GetSize();
    for (int i = 0; i < n; ++i)
        if (CObArray::GetAt(i) == object) {
            RemoveAt(i);
            --m_nCount;
            return 1;
        }
    return 0;
}

void C3dObjectArray::Delete(C3dObject* object)
{
    if (object && Remove(object))
        delete object;
}

void C3dObjectArray::DeleteAll()
{
    const int n = m_nCount < GetSize() ? m_nCount : GetSize();
    for (int i = 0; i < n; ++i) {
        CObject* object = CObArray::GetAt(i);
        // Objects may ask their parent list while they go: clear the slot first.
        SetAt(i, nullptr);
        delete object;
    }
    RemoveAll();
    m_nCount = 0;
}

// Changes the count alone and creates no slots, which is why Remove and DeleteAll stop at the
// smaller of count and size.
void C3dObjectArray::SetObjectAmount(int count) { m_nCount = count < 0 ? 0 : count; }

C3dObject* C3dObjectArray::Find(C3dObject* object) const
{
    if (!object)
        return nullptr;
    for (int i = 0; i < m_nCount; ++i) {
        C3dObject* entry = GetAt(i);
        if (!entry)
            continue;
        // Returns the object asked for, not the entry whose tree holds it, so this is a membership
        // test.
        if (entry == object || entry->Children.Find(object))
            return object;
    }
    return nullptr;
}

namespace {
// Pre-order walk with the start-passed state of this one search.
template <class Match>
C3dObject* WalkFind(const C3dObjectArray& array, C3dObject* start, bool& passed, Match match)
{
    for (int i = 0; i < array.GetCount(); ++i) {
        C3dObject* entry = array.GetAt(i);
        if (!entry)
            continue;
        // start has to match too, or passed never becomes true and the search ends in null. With
        // two objects named "A", a start at the first returns the second. passed goes down by
        // reference, so it holds across levels.
        if (match(entry)) {
            if (passed || !start)
                return entry;
            if (entry == start)
                passed = true;
        }
        if (C3dObject* found = WalkFind(entry->Children, start, passed, match))
            return found;
    }
    return nullptr;
}
} // namespace

C3dObject* C3dObjectArray::Find(const char* name, C3dObject* start, int) const
{
    if (!name)
        return nullptr;
    bool passed = false;
    return WalkFind(*this, start, passed, [name](C3dObject* o) { return o->Name == name; });
}

C3dObject* C3dObjectArray::FindByFile(const char* path, C3dObject* start, int) const
{
    if (!path)
        return nullptr;
    bool passed = false;
    return WalkFind(*this, start, passed,
                    [path](C3dObject* o) { return !o->PathName.IsEmpty() && o->PathName == path; });
}
