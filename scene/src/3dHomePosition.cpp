// Home positions: entries, the solver against the world's axes, and the stored block.
#include "vexel/3dHomePosition.h"

#include <algorithm>

#include "fw/NumText.h"
#include "vexel/3dObjectEngin.h"
#include "vexel/3dWorld.h"
#include "vexel/DefinitionText.h"

IMPLEMENT_DYNAMIC(CGHomePostin, CObject)

void CGHomePostin::InsertLineDetails(CString name, ENGINE* entries, int count)
{
    m_Name = name;
    // The entries are copied, so the caller keeps its array; a negative count gives an empty list.
    m_Engines.assign(entries, entries + std::max(count, 0));
    m_NumEngin = static_cast<int>(m_Engines.size());
    // The copied links still point into the caller's array until this call replaces them.
    Insert_Nxt_Prv();
}

// Hands out a copy with its links cleared, because they point into m_Engines and would dangle once
// that vector changes. An index out of range gives a default ENGINE, which the caller cannot tell
// apart by a return code.
ENGINE CGHomePostin::GetEngin(int n) const
{
    ENGINE e;
    if (n >= 0 && n < m_NumEngin) {
        e = m_Engines[static_cast<size_t>(n)];
        e.next = e.prev = nullptr;
    }
    return e;
}

bool CGHomePostin::EnginExisit(CString name) const
{
    return std::any_of(m_Engines.begin(), m_Engines.end(), [&](const ENGINE& e) { return e.name == name; });
}

void CGHomePostin::AddEngin(CString name, CString channel, int index)
{
    ENGINE e;
    e.name = name;
    e.channel = channel;
    e.index = index;
    e.value = 0;
    e.priority = 0;
    // A new axis takes no part in the position until someone sets it up.
    e.notUsed = true;
    m_Engines.push_back(e);
    m_NumEngin = static_cast<int>(m_Engines.size());
    Insert_Nxt_Prv();
}

void CGHomePostin::Delete_Engine(CString name)
{
    auto it = std::find_if(m_Engines.begin(), m_Engines.end(), [&](const ENGINE& e) { return e.name == name; });
    if (it == m_Engines.end())
        return;
    // Only the first entry of that name goes; a duplicate stays. Erasing shifts the later entries,
    // so the links are rebuilt below.
    m_Engines.erase(it);
    m_NumEngin = static_cast<int>(m_Engines.size());
    Insert_Nxt_Prv();
}

// The links are raw pointers to neighbouring vector elements. Growing may move the storage and
// erasing shifts it, so this must run after each change to m_Engines.
void CGHomePostin::Insert_Nxt_Prv()
{
    for (size_t i = 0; i < m_Engines.size(); ++i) {
        m_Engines[i].prev = i > 0 ? &m_Engines[i - 1] : nullptr;
        m_Engines[i].next = i + 1 < m_Engines.size() ? &m_Engines[i + 1] : nullptr;
    }
}

// ---- the array -------------------------------------------------------------------------------------

CGHomePostinArray::~CGHomePostinArray() { RemoveWholeArray(); }

// The array takes ownership: the position must come from new, and RemoveWholeArray deletes it.
void CGHomePostinArray::AddHomePostin(CGHomePostin* home)
{
    if (home)
        m_Array.Add(home);
}

void CGHomePostinArray::RemoveWholeArray()
{
    // Going from the back means no removal shifts an entry still to be visited.
    for (int i = m_Array.GetSize() - 1; i >= 0; --i) {
        delete m_Array[i];
        m_Array.RemoveAt(i);
    }
}

CGHomePostin* CGHomePostinArray::GetHomePostinLine(int n) const
{
    return n >= 0 && n < m_Array.GetSize() ? static_cast<CGHomePostin*>(m_Array[n]) : nullptr;
}

// Brings the positions in line with the world's axes: cut axes not yet listed are added, and
// entries whose name the world no longer finds are dropped. Only the first position is examined
// and the changes go to all, so the positions must list the same axes in the same order. With cut
// axes X and Y in the world and entries X and A, Y is added and A deleted.
void CGHomePostinArray::Solver(C3dWorld* world)
{
    if (m_Array.GetSize() == 0 || !world)
        return;
    CGHomePostin* first = GetHomePostinLine(0);
    for (POSITION pos = world->m_EngineList.GetHeadPosition(); pos;) {
        auto* axis = static_cast<C3dObjectEngin*>(world->m_EngineList.GetNext(pos));
        if (axis->m_Cut && !first->EnginExisit(axis->m_Name))
            for (int h = 0; h < m_Array.GetSize(); ++h)
                GetHomePostinLine(h)->AddEngin(axis->m_Name, axis->m_Channel, static_cast<int>(axis->m_Index));
    }
    for (int i = 0; i < first->GetNumEngin();) {
        // A copy is needed, because the first pass of the deletion loop erases the entry this name
        // comes from while later positions still need it.
        const CString name = first->m_Engines[static_cast<size_t>(i)].name;
        if (world->m_EngineList.Find(name))
            ++i;
        else
            for (int h = 0; h < m_Array.GetSize(); ++h)
                GetHomePostinLine(h)->Delete_Engine(name);
    }
}

namespace {
// The comma-separated items of a list line's value.
std::vector<CString> ListItems(const CString& line)
{
    CString value;
    C3dWorld::ExtractStr(line, value);
    std::vector<CString> items;
    // An empty value means no items, whereas the loop below would yield one empty item.
    if (value.IsEmpty())
        return items;
    for (int from = 0;;) {
        const int comma = value.Find(',', from);
        CString item = value.Mid(from, (comma < 0 ? value.GetLength() : comma) - from);
        item.Trim();
        // Empty items are kept, so "5,,7" gives three and each item still lines up with the entry
        // of the same number.
        items.push_back(item);
        if (comma < 0)
            break;
        from = comma + 1;
    }
    return items;
}

// The axis an entry stands for: the k-th axis of its name and channel for the k-th such entry.
C3dObjectEngin* AxisOfEntry(C3dWorld* world, const std::vector<ENGINE>& entries, size_t e)
{
    if (!world)
        return nullptr;
    int occurrence = 0;
    // Counts the earlier entries with the same name and channel. For the second of two equal
    // entries this is 1, so the first matching axis is passed over and the second returned.
    for (size_t i = 0; i < e; ++i)
        occurrence += entries[i].name == entries[e].name && entries[i].channel == entries[e].channel;
    for (POSITION pos = world->m_EngineList.GetHeadPosition(); pos;) {
        auto* axis = static_cast<C3dObjectEngin*>(world->m_EngineList.GetNext(pos));
        // The decrement comes last in the condition, so it runs only for axes whose name and
        // channel match.
        if (axis->m_Name == entries[e].name && axis->m_Channel == entries[e].channel && occurrence-- == 0)
            return axis;
    }
    return nullptr;
}

void WriteList(CArchive& ar, const char* key, const std::vector<CString>& items)
{
    CString text;
    text.Format("%s\t     %s: <", DefinitionIndent.GetString(), key);
    for (size_t i = 0; i < items.size(); ++i) {
        text += items[i];
        if (i + 1 < items.size())
            text += ",";
    }
    text += ">\r\n";
    WriteDefinitionLine(ar, "%s", text.GetString());
}
} // namespace

void CGHomePostinArray::Serialize(CArchive& ar, int version, C3dWorld* world)
{
    const char* in = DefinitionIndent;
    if (ar.IsStoring()) {
        if (m_Array.GetSize() == 0)
            return;
        CGHomePostin* first = GetHomePostinLine(0);
        // The first position's axis count governs every list written. A position with fewer
        // entries is filled up with the default ENGINE from GetEngin.
        const int n = first->GetNumEngin();
        // Entries name their axes by the axes' numbers as written in this file: each entry's number
        // is taken from its axis (by name and channel) now, not from when the entry was made.
        std::vector<CString> items;
        for (size_t e = 0; e < static_cast<size_t>(n); ++e) {
            ENGINE& entry = first->m_Engines[e];
            // An entry without a matching axis, or a call without a world, keeps the number it
            // already had.
            if (C3dObjectEngin* axis = AxisOfEntry(world, first->m_Engines, e))
                entry.index = static_cast<int>(axis->m_Index);
            CString item;
            item.Format("%s %d", in, entry.index);
            items.push_back(item);
        }
        WriteDefinitionLine(ar, "C3dHomePostionArray {\r\n");
        WriteDefinitionLine(ar, "%s%s\tNum Of Engines  < %d >\r\n", in, in, n);
        WriteList(ar, "INDEX", items);
        WriteDefinitionLine(ar, "%s Home Postion < %d >\r\n", in, m_Array.GetSize());
        for (int h = 0; h < m_Array.GetSize(); ++h) {
            const CGHomePostin* home = GetHomePostinLine(h);
            WriteDefinitionLine(ar, "%s%s\tName  < %s >\r\n", in, in, home->m_Name.GetString());
            std::vector<CString> values, priorities, uses;
            for (int e = 0; e < n; ++e) {
                const ENGINE entry = home->GetEngin(e);
                CString v, p;
                v.Format("%s %f", in, entry.value);
                // The priority of an unused entry is not preserved: it is stored as 0.
                if (entry.notUsed)
                    p = " 0";
                else
                    p.Format("%s %d", in, entry.priority);
                values.push_back(v);
                priorities.push_back(p);
                uses.push_back(entry.notUsed ? "0" : "1");
            }
            WriteList(ar, "VALUE", values);
            WriteList(ar, "PRIORITY", priorities);
            WriteList(ar, "USE", uses);
        }
        WriteDefinitionLine(ar, "%s}\r\n", in);
        return;
    }
    int n = 0;
    if (!ReadDefinitionKey(ar, "Num Of Engines < %d >", &n))
        return;
    // One entry per axis: a count no model has is damage.
    if (n < 0 || n > 100000) {
        DefinitionReadFailure(ar, "the home positions give an impossible number of axes");
        return;
    }
    auto warn = [&](const CString& home, const char* list) {
        if (!world)
            return;
        CString text;
        text.Format("line %d: the %s list of home position \"%s\" is shorter than the axis list; the missing "
                    "axes are left out of that position",
                    CDefinitionFile::Of(ar).LineNumber(), list, home.GetString());
        world->m_LoadWarnings.Add(text);
    };
    // Serves as a template: axis names and channels are resolved once here and copied into each
    // position below.
    std::vector<ENGINE> entries(static_cast<size_t>(n));
    CString line;
    if (!ReadDefinitionLine(ar, line))
        return;
    const std::vector<CString> indices = ListItems(line);
    for (size_t e = 0; e < entries.size(); ++e) {
        entries[e].index = e < indices.size() ? fw::AtoI(indices[e]) : 0;
        if (!world)
            continue;
        for (POSITION pos = world->m_EngineList.GetHeadPosition(); pos;) {
            auto* axis = static_cast<C3dObjectEngin*>(world->m_EngineList.GetNext(pos));
            // The stored numbers are matched against the axes already in the world, so the axes
            // must be loaded before this block. An entry with no number in the list is not matched
            // to an axis numbered 0, and its name stays unset.
            if (e < indices.size() && static_cast<int>(axis->m_Index) == entries[e].index) {
                entries[e].name = axis->m_Name;
                entries[e].channel = axis->m_Channel;
                break;
            }
        }
    }
    int m = 0;
    ReadDefinitionKey(ar, "Home Postion < %d >", &m);
    if (m <= 0)
        return;
    // The old positions go only once a positive count has been read; earlier returns leave them in
    // place. Later returns keep the positions completed so far.
    RemoveWholeArray();
    for (int h = 0; h < m; ++h) {
        CString name;
        if (!ReadDefinitionLine(ar, line))
            return;
        C3dWorld::ExtractStr(line, name);
        std::vector<ENGINE> own = entries;
        if (!ReadDefinitionLine(ar, line))
            return;
        const std::vector<CString> values = ListItems(line);
        std::vector<CString> priorities;
        // Files up to version 117 have no PRIORITY line between VALUE and USE. Reading one there
        // would consume the USE list; those entries get priority 1 instead.
        if (version > 117) {
            if (!ReadDefinitionLine(ar, line))
                return;
            priorities = ListItems(line);
        }
        if (!ReadDefinitionLine(ar, line))
            return;
        const std::vector<CString> uses = ListItems(line);
        // A short list would drive the missing axes to 0: those entries take no part instead.
        bool shortList = false;
        for (size_t e = 0; e < own.size(); ++e) {
            // An entry counts as present only if each list reaches it. With three axes, three
            // values and two USE items, the third entry gets its value but is marked as not used.
            const bool have = e < values.size() && e < uses.size() && (version <= 117 || e < priorities.size());
            shortList = shortList || !have;
            own[e].value = e < values.size() ? fw::AtoF(values[e]) : 0;
            own[e].priority = version > 117 ? (e < priorities.size() ? fw::AtoI(priorities[e]) : 0) : 1;
            own[e].notUsed = !have || fw::AtoI(uses[e]) != 1;
        }
        // One warning per position, naming the first short list in the order VALUE, USE, PRIORITY.
        if (shortList)
            warn(name, values.size() < own.size() ? "VALUE" : uses.size() < own.size() ? "USE" : "PRIORITY");
        auto* home = new CGHomePostin;
        // The entries are copied out of own, so it may end with this pass while the new position
        // lives on in the array.
        home->InsertLineDetails(name, own.data(), static_cast<int>(own.size()));
        AddHomePostin(home);
    }
}
