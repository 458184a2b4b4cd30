// Collision pairs: the default rule, the look-ups of the builder's tools and the stored bit block.
#include "vexel/3dCollision.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <unordered_map>
#include <cstring>
#include <vector>

#include "fw/NumText.h"
#include "vexel/3dObject.h"
#include "vexel/3dWorld.h"
#include "vexel/DefinitionText.h"

IMPLEMENT_DYNAMIC(CPairComponent, CObject)

namespace {
bool IsPath(const C3dObject* o) { return o && o->IsKindOfName("C3dSplinePath"); }
bool HasAxis(const C3dObject* o) { return o && o->Engine; }
CString ParentName(const C3dObject* o) { return o && o->Parent ? o->Parent->Name : CString(); }
// Canonical position of the pair of list positions p < q among n objects.
int Canonical(int p, int q, int n) { return p * (n - 1) - p * (p - 1) / 2 + (q - p - 1); }

bool ReadTrimmed(CArchive& ar, CString& line)
{
    if (!ReadDefinitionLine(ar, line))
        return false;
    line.Trim();
    return true;
}
} // namespace

CPairComponent* CPairComponent::Create(C3dObject* obj1, C3dObject* obj2, int check, int, int)
{
    auto* pair = new CPairComponent;
    pair->m_Obj1 = obj1;
    pair->m_Obj2 = obj2;
    pair->m_Check = check;
    return pair;
}

CPairCompArray::~CPairCompArray()
{
    RemoveAll();
    m_Objects.RemoveAll();
}

C3dObject* CPairCompArray::ObjectAt(int i) const { return static_cast<C3dObject*>(m_Objects[i]); }
CPairComponent* CPairCompArray::PairAt(int i) const { return static_cast<CPairComponent*>(m_Pairs[i]); }

int CPairCompArray::Add(C3dObject* obj1, C3dObject* obj2, int check, float soft, int)
{
    if (obj1 == obj2)
        return 0;
    if (IsPath(obj1) || IsPath(obj2))
        return -1;
    CPairComponent* pair = CPairComponent::Create(obj1, obj2, check, 0, 0);
    pair->m_Soft = soft;
    m_Pairs.Add(pair);
    return 1;
}

void CPairCompArray::Delete(C3dObject* obj)
{
    if (!obj || IsPath(obj))
        return;
    for (int i = m_Pairs.GetSize() - 1; i >= 0; --i)
        if (PairAt(i)->m_Obj1 == obj || PairAt(i)->m_Obj2 == obj) {
            delete PairAt(i);
            m_Pairs.RemoveAt(i);
        }
    for (int i = 0; i < m_Objects.GetSize(); ++i)
        if (ObjectAt(i) == obj) {
            m_Objects.RemoveAt(i);
            break;
        }
    for (int i = 0; i < obj->Children.GetCount(); ++i)
        Delete(obj->Children.GetAt(i));
}

int CPairCompArray::RemoveAll()
{
    for (int i = 0; i < m_Pairs.GetSize(); ++i)
        delete PairAt(i);
    m_Pairs.RemoveAll();
    return 1;
}

CPairComponent* CPairCompArray::GetItemFromIndex(int i) const
{
    return i >= 0 && i < m_Pairs.GetSize() ? PairAt(i) : nullptr;
}

void CPairCompArray::SetCheckSoft(C3dObject* obj1, C3dObject* obj2, int check, float soft)
{
    if (m_Pairs.GetSize() == 0)
        return;
    CPairComponent* last = PairAt(m_Pairs.GetSize() - 1);
    last->m_Obj1 = obj1;
    last->m_Obj2 = obj2;
    last->m_Check = check;
    last->m_Soft = soft;
}

namespace {
int CountTree(const C3dObject* o)
{
    int n = 1;
    for (int i = 0; i < o->Children.GetCount(); ++i)
        n += CountTree(o->Children.GetAt(i));
    return n;
}
} // namespace

void CPairCompArray::BuildDefault(C3dWorld* world, int listOnly)
{
    m_Objects.RemoveAll();
    if (!world)
        return;
    int count = 0;
    for (int i = 0; i < world->m_ObjectArray.GetCount(); ++i) {
        C3dObject* top = world->m_ObjectArray.GetAt(i);
        if (top->IsLight())
            continue;
        ++count;
        for (int c = 0; c < top->Children.GetCount(); ++c)
            if (!top->Children.GetAt(c)->IsLight())
                count += CountTree(top->Children.GetAt(c));
    }
    m_Objects.SetSize(count);
    int pos = 0;
    for (int i = 0; i < world->m_ObjectArray.GetCount(); ++i) {
        C3dObject* top = world->m_ObjectArray.GetAt(i);
        if (top->IsLight())
            continue;
        m_Objects.SetAt(pos++, top);
        for (int c = 0; c < top->Children.GetCount(); ++c)
            if (!top->Children.GetAt(c)->IsLight())
                CountFatherChild(top->Children.GetAt(c), &pos);
    }
    if (listOnly)
        return;
    const int n = m_Objects.GetSize();
    for (int p = 0; p < n; ++p)
        for (int q = p + 1; q < n; ++q) {
            C3dObject* a = ObjectAt(p);
            C3dObject* b = ObjectAt(q);
            int check;
            if (a->Parent != b->Parent) {
                if (b->Parent == a || a->Parent == b)
                    check = 0;
                else
                    check = NeedCollisionCheck(a, b) || NeedCollisionCheck(b, a) ? 1 : 0;
            } else
                check = HasAxis(a) || HasAxis(b) ? 1 : 0;
            Add(a, b, check, 0, 0);
        }
}

void CPairCompArray::CountFatherChild(C3dObject* obj, int* pos)
{
    if (!obj || !pos)
        return;
    if (*pos >= 0 && *pos < m_Objects.GetSize())
        m_Objects.SetAt(*pos, obj);
    else
        m_Objects.Add(obj);
    ++*pos;
    for (int i = 0; i < obj->Children.GetCount(); ++i)
        CountFatherChild(obj->Children.GetAt(i), pos);
}

C3dObject* CPairCompArray::GetFromName(C3dWorld* world, CString name)
{
    if (!world)
        return nullptr;
    for (int i = 0; i < world->m_ObjectArray.GetCount(); ++i) {
        C3dObject* top = world->m_ObjectArray.GetAt(i);
        if (top->IsLight())
            continue;
        if (top->Name == name)
            return top;
        for (int c = 0; c < top->Children.GetCount(); ++c) {
            C3dObject* child = top->Children.GetAt(c);
            if (child->IsLight())
                continue;
            if (C3dObject* found = GetObjByName(child, name))
                return found;
        }
    }
    return nullptr;
}

int CPairCompArray::inListTree(C3dObject* obj, C3dObject* other)
{
    for (C3dObject* p = obj ? obj->Parent : nullptr; p; p = p->Parent)
        if (p == other)
            return 1;
    return 0;
}

int CPairCompArray::inMotionChildTree(C3dObject* obj, CString name)
{
    if (!obj)
        return 0;
    for (C3dObject* x = obj; x->Parent; x = x->Parent) {
        if (ParentName(x) == name)
            return 0;
        if (x->Parent->Engine && !x->Parent->Engine->m_Name.IsEmpty())
            return 1;
    }
    return 0;
}

bool CPairCompArray::NeedCollisionCheck(C3dObject* a, C3dObject* b)
{
    for (C3dObject* x = b; x; x = x->Parent) {
        if (x == a)
            return false;
        if (HasAxis(x))
            return true;
        if (x->Parent == (a ? a->Parent : nullptr))
            return HasAxis(a);
    }
    return false;
}

C3dObject* CPairCompArray::GetObjByName(C3dObject* obj, CString name)
{
    if (!obj)
        return nullptr;
    if (obj->Name == name)
        return obj;
    for (int i = 0; i < obj->Children.GetCount(); ++i)
        if (C3dObject* found = GetObjByName(obj->Children.GetAt(i), name))
            return found;
    return nullptr;
}

C3dObject* CPairCompArray::GetObjectByIndex(unsigned index)
{
    for (int i = 0; i < m_Objects.GetSize(); ++i)
        if (ObjectAt(i) && static_cast<unsigned>(ObjectAt(i)->PairCompareIndex) == index)
            return ObjectAt(i);
    return nullptr;
}

void CPairCompArray::InsertObject(C3dObject* obj)
{
    if (!obj || IsPath(obj) || GetObjPlace(obj) > 0)
        return;
    int at = m_Objects.GetSize();
    for (int i = 0; i < m_Objects.GetSize(); ++i)
        if (ObjectAt(i) && ObjectAt(i)->Parent) {
            at = i;
            break;
        }
    m_Objects.InsertAt(at, obj);
    const int n = m_Objects.GetSize();
    if (n == 2) {
        C3dObject* first = ObjectAt(0) == obj ? ObjectAt(1) : ObjectAt(0);
        Add(first, obj, HasAxis(first) || HasAxis(obj) ? 1 : 0, 0, 0);
        return;
    }
    for (int i = 0; i < n; ++i) {
        C3dObject* c = ObjectAt(i);
        if (i < at)
            Add(c, obj, HasAxis(c) || HasAxis(obj) ? 1 : 0, 0, 0);
        else if (i > at)
            Add(obj, c, NeedCollisionCheck(obj, c) ? 1 : 0, 0, 0);
    }
}

int CPairCompArray::GetIndexPair(CString name1, CString name2)
{
    for (int i = 0; i < m_Pairs.GetSize(); ++i) {
        const CPairComponent* p = PairAt(i);
        if (!p->m_Obj1 || !p->m_Obj2)
            continue;
        if ((p->m_Obj1->Name == name1 && p->m_Obj2->Name == name2) ||
            (p->m_Obj1->Name == name2 && p->m_Obj2->Name == name1))
            return i;
    }
    return -1;
}

void CPairCompArray::SetCheckAll(int check)
{
    for (int i = 0; i < m_Pairs.GetSize(); ++i)
        PairAt(i)->m_Check = check;
}

int CPairCompArray::SetCheck(C3dWorld* world, CString name1, CString name2, int check)
{
    int index = GetIndexPair(name1, name2);
    if (index < 0) {
        C3dObject* a = world ? world->FindObject(name1) : nullptr;
        C3dObject* b = world ? world->FindObject(name2) : nullptr;
        if (!a || !b || Add(a, b, check, 0, 0) != 1)
            return -1;
        index = m_Pairs.GetSize() - 1;
    }
    PairAt(index)->m_Check = check;
    return index;
}

void CPairCompArray::SetSoft(int index, float soft)
{
    if (index >= 0 && index < m_Pairs.GetSize())
        PairAt(index)->m_Soft = soft;
}

void CPairCompArray::SetIndTextCheckSoft(int, C3dObject* obj1, C3dObject* obj2, int check, float soft)
{
    if (!obj1 || !obj2)
        return;
    const int index = GetIndexPair(obj1->Name, obj2->Name);
    if (index < 0)
        return;
    CPairComponent* p = PairAt(index);
    p->m_Obj1 = obj1;
    p->m_Obj2 = obj2;
    p->m_Check = check;
    p->m_Soft = soft;
}

float CPairCompArray::GetSoft(CString name1, CString name2)
{
    const int i = GetIndexPair(name1, name2);
    return i < 0 ? 0.0f : PairAt(i)->m_Soft;
}

int CPairCompArray::GetCheck(CString name1, CString name2)
{
    const int i = GetIndexPair(name1, name2);
    return i < 0 ? 0 : PairAt(i)->m_Check;
}

int CPairCompArray::GetObjPlace(C3dObject* obj)
{
    if (!obj)
        return 0;
    for (int i = 0; i < m_Objects.GetSize() && ObjectAt(i); ++i)
        if (ObjectAt(i) == obj)
            return i + 1;
    return 0;
}

CPairComponent* CPairCompArray::GetPair(C3dObject* obj1, C3dObject* obj2)
{
    int p = GetObjPlace(obj1) - 1, q = GetObjPlace(obj2) - 1;
    if (p < 0 || q < 0 || p == q)
        return nullptr;
    if (p > q)
        std::swap(p, q);
    return GetItemFromIndex(Canonical(p, q, m_Objects.GetSize()));
}

CPairComponent* CPairCompArray::FindPair(const C3dObject* obj1, const C3dObject* obj2) const
{
    for (int i = 0; i < m_Pairs.GetSize(); ++i) {
        CPairComponent* p = PairAt(i);
        if ((p->m_Obj1 == obj1 && p->m_Obj2 == obj2) || (p->m_Obj1 == obj2 && p->m_Obj2 == obj1))
            return p;
    }
    return nullptr;
}

void CPairCompArray::AddObjectToList(C3dObject* obj)
{
    if (!obj || obj->IsLight())
        return;
    m_Objects.Add(obj);
    for (int i = 0; i < obj->Children.GetCount(); ++i)
        AddObjectToList(obj->Children.GetAt(i));
}

void CPairCompArray::BuildObjectList(C3dWorld* world)
{
    if (!world)
        return;
    m_Objects.RemoveAll();
    for (int i = 0; i < world->m_ObjectArray.GetCount(); ++i)
        AddObjectToList(world->m_ObjectArray.GetAt(i));
}

void CPairCompArray::ResetIndex()
{
    for (int i = 0; i < m_Objects.GetSize(); ++i)
        if (ObjectAt(i))
            ObjectAt(i)->PairCompareIndex = i;
}

// ---- text block ------------------------------------------------------------------------------------

void CPairCompArray::Serialize(CArchive& ar, int version, C3dWorld* world)
{
    const char* in = DefinitionIndent;
    if (ar.IsStoring()) {
        BuildObjectList(world);
        const int n = m_Objects.GetSize();
        const int P = n * (n - 1) / 2;
        const float firstSoft = m_Pairs.GetSize() > 0 ? PairAt(0)->m_Soft : 0.0f;
        WriteDefinitionLine(ar, "C3dPairCompArray {\r\n");
        WriteDefinitionLine(ar, "%s\tSoft    < %f >\r\n", in, static_cast<double>(firstSoft));
        WriteDefinitionLine(ar, "%s\tNum Pairs < %d >\r\n", in, P);
        WriteDefinitionLine(ar, "%s\tNum of Objects Compared < %d >\r\n", in, n);
        WriteDefinitionLine(ar, "%s\tNum of Row < %d >\r\n", in, (P + 319) / 320);
        // Flags and tolerances in canonical order, each looked up by its two objects: the table's
        // own order (pairs appended later, a rebuilt list) does not decide which pair gets which.
        std::vector<unsigned> masks((static_cast<size_t>(P) + 31) / 32, 0u);
        std::vector<float> softs(static_cast<size_t>(P), 0.0f);
        // Position of each listed object; a list naming an object twice is looked up pair by pair.
        std::unordered_map<const C3dObject*, int> position;
        position.reserve(static_cast<size_t>(n));
        bool unique = true;
        for (int p = 0; p < n && unique; ++p)
            unique = position.emplace(ObjectAt(p), p).second;
        if (unique) {
            // One pass over the table: the first pair of two objects decides, as FindPair does.
            std::vector<bool> seen(static_cast<size_t>(P), false);
            for (int i = 0; i < m_Pairs.GetSize(); ++i) {
                const CPairComponent* pair = PairAt(i);
                const auto a = position.find(pair->m_Obj1);
                const auto b = position.find(pair->m_Obj2);
                if (a == position.end() || b == position.end() || a->second == b->second)
                    continue;
                const std::int64_t p = std::min(a->second, b->second), q = std::max(a->second, b->second);
                const auto k = static_cast<size_t>(p * (2 * std::int64_t{n} - p - 1) / 2 + (q - p - 1));
                if (seen[k])
                    continue;
                seen[k] = true;
                if (pair->m_Check)
                    masks[k / 32] |= 1u << (k % 32);
                softs[k] = pair->m_Soft;
            }
        } else {
            size_t k = 0;
            for (int p = 0; p < n; ++p)
                for (int q = p + 1; q < n; ++q, ++k) {
                    const CPairComponent* pair = FindPair(ObjectAt(p), ObjectAt(q));
                    if (pair && pair->m_Check)
                        masks[k / 32] |= 1u << (k % 32);
                    softs[k] = pair ? pair->m_Soft : 0.0f;
                }
        }
        bool ownSofts = false;
        for (const float soft : softs)
            ownSofts = ownSofts || soft != firstSoft;
        // Rows of up to ten masks, each row written as one line.
        CString row, item;
        for (size_t m = 0; m < masks.size(); ++m) {
            item.Format(m % 10 == 0 ? "\t< %u" : ",%u", masks[m]);
            row += item;
            if (m % 10 == 9 || m + 1 == masks.size()) {
                WriteDefinitionLine(ar, "%s%s >\r\n", row.GetString(), in);
                row.Empty();
            }
        }
        // Tolerances of their own per pair, only when the pairs differ.
        if (ownSofts)
            for (size_t s = 0; s < softs.size(); ++s) {
                item.Format(s % 10 == 0 ? "< %f" : ",%f", static_cast<double>(softs[s]));
                row += item;
                if (s % 10 == 9 || s + 1 == softs.size()) {
                    WriteDefinitionLine(ar, "%s\tPair Soft %s >\r\n", in, row.GetString());
                    row.Empty();
                }
            }
        WriteDefinitionLine(ar, "%s}\r\n", in);
        return;
    }

    BuildDefault(world, version < 120 ? 0 : 1);
    CString line;
    if (version <= 112) {
        int P = 0;
        ReadDefinitionKey(ar, "Num Pairs < %d >", &P);
        for (int i = 0; i < P; ++i) {
            CString name1, name2;
            int check = 0;
            float soft = 0;
            if (!ReadDefinitionLine(ar, line))
                return;
            if (ReadDefinitionLine(ar, line))
                C3dWorld::ExtractStr(line, name1);
            if (ReadDefinitionLine(ar, line))
                C3dWorld::ExtractStr(line, name2);
            ReadDefinitionKey(ar, "Check      < %d >", &check);
            ReadDefinitionKey(ar, "Soft       < %f >", &soft);
            if (!ReadDefinitionLine(ar, line))
                return;
            C3dObject* a = GetFromName(world, name1);
            C3dObject* b = GetFromName(world, name2);
            if (a && b)
                SetIndTextCheckSoft(0, a, b, check, soft);
        }
        return;
    }
    // The block is taken whole up to its closing line and read by key, so a damaged block costs
    // only the pairs (the world then builds the default ones), never the rest of the model.
    std::vector<CString> lines;
    int depth = 0;
    while (ReadTrimmed(ar, line)) {
        if (line == "}") {
            if (depth == 0)
                break;
            --depth;
        } else if (IsDefinitionBlockOpener(line))
            ++depth;
        lines.push_back(line);
    }
    auto warn = [&](const char* what) {
        if (!world)
            return;
        CString text;
        text.Format("line %d: the collision pairs (C3dPairCompArray) %s; the default pairs are used",
                    CDefinitionFile::Of(ar).LineNumber(), what);
        world->m_LoadWarnings.Add(text);
    };
    float soft = 0;
    int P = -1, N = -1;
    size_t at = 0;
    auto key = [&](const char* keyTemplate, auto* value) {
        for (const CString& l : lines)
            if (ScanDefinitionKey(l, keyTemplate, value) == 1)
                return true;
        return false;
    };
    key("Soft    < %f >", &soft);
    key("Num Pairs < %d >", &P);
    key("Num of Objects Compared < %d >", &N);
    if (P < 0 || N < 0 || N > 100000 || P != N * (N - 1) / 2) {
        RemoveAll();
        warn("give counts that do not fit together");
        return;
    }
    if (version < 120) {
        for (const CString& l : lines) {
            const int open = l.Find('<');
            const int close = l.Find('>');
            const int colon = l.Find(':');
            if (open < 0 || colon < open)
                continue;
            C3dObject* first = GetObjectByIndex(static_cast<unsigned>(fw::AtoI(l.Mid(open + 1, colon - open - 1))));
            CString rest = l.Mid(colon + 1, (close > colon ? close : l.GetLength()) - colon - 1);
            int from = 0;
            for (;;) {
                const int c1 = rest.Find(',', from);
                if (c1 < 0)
                    break;
                const int c2 = rest.Find(',', c1 + 1);
                const unsigned second = static_cast<unsigned>(fw::AtoI(rest.Mid(from, c1 - from)));
                const int flag = fw::AtoI(rest.Mid(c1 + 1, (c2 < 0 ? rest.GetLength() : c2) - c1 - 1));
                C3dObject* b = GetObjectByIndex(second);
                if (first && b)
                    SetIndTextCheckSoft(0, first, b, flag != 0, soft);
                if (c2 < 0)
                    break;
                from = c2 + 1;
            }
        }
        return;
    }
    if (P == 0)
        return;
    // The mask rows follow the "Num of Row" line.
    for (at = 0; at < lines.size(); ++at)
        if (std::strncmp(lines[at].GetString(), "Num of Row", 10) == 0)
            break;
    std::vector<unsigned> masks;
    const size_t needed = (static_cast<size_t>(P) + 31) / 32;
    for (++at; at < lines.size() && masks.size() < needed; ++at) {
        CString text;
        C3dWorld::ExtractStr(lines[at], text);
        if (text.IsEmpty())
            text = lines[at];
        for (int from = 0; from <= text.GetLength();) {
            int comma = text.Find(',', from);
            if (comma < 0)
                comma = text.GetLength();
            masks.push_back(static_cast<unsigned>(std::strtoul(text.Mid(from, comma - from), nullptr, 10)));
            from = comma + 1;
        }
    }
    if (masks.size() < needed) {
        warn("hold fewer check flags than pairs");
        return;
    }
    // One flag per canonical position: the writer wrote one for every position below N, so a
    // missing object costs its own flags only.
    std::vector<CPairComponent*> byPosition;
    // The object of each index below N, found once: the first listed, as GetObjectByIndex finds it.
    std::vector<C3dObject*> byIndex(static_cast<size_t>(N), nullptr);
    for (int i = m_Objects.GetSize() - 1; i >= 0; --i)
        if (C3dObject* o = ObjectAt(i); o && o->PairCompareIndex >= 0 && o->PairCompareIndex < N)
            byIndex[static_cast<size_t>(o->PairCompareIndex)] = o;
    int k = 0;
    for (int i = 0; i < N; ++i)
        for (int j = i + 1; j < N; ++j, ++k) {
            const bool check = (masks[static_cast<size_t>(k) / 32] >> (k % 32)) & 1u;
            C3dObject* a = byIndex[static_cast<size_t>(i)];
            C3dObject* b = byIndex[static_cast<size_t>(j)];
            CPairComponent* pair = nullptr;
            if (a && b && Add(a, b, check ? 1 : 0, soft, 0) == 1)
                pair = PairAt(m_Pairs.GetSize() - 1);
            byPosition.push_back(pair);
        }
    // Per-pair tolerances, when the pairs have their own.
    size_t s = 0;
    for (; at < lines.size(); ++at) {
        if (std::strncmp(lines[at].GetString(), "Pair Soft", 9) != 0)
            continue;
        CString text;
        C3dWorld::ExtractStr(lines[at], text);
        for (int from = 0; from < text.GetLength() && s < byPosition.size(); ++s) {
            int comma = text.Find(',', from);
            if (comma < 0)
                comma = text.GetLength();
            if (byPosition[s])
                byPosition[s]->m_Soft = static_cast<float>(fw::AtoF(text.Mid(from, comma - from)));
            from = comma + 1;
        }
    }
}
