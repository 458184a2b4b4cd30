// Collision pairs: the default rule, the look-ups of the builder's tools and the stored bit block.
#include "vexel/3dCollision.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "fw/NumText.h"
#include "vexel/3dObject.h"
#include "vexel/3dWorld.h"
#include "vexel/DefinitionText.h"

IMPLEMENT_DYNAMIC(CPairComponent, CObject)

namespace {
bool IsPath(const C3dObject* o) { return o && o->IsKindOfName("C3dSplinePath"); }
bool HasAxis(const C3dObject* o) { return o && o->Engine; }
CString ParentName(const C3dObject* o) { return o && o->Parent ? o->Parent->Name : CString(); }
// Rounds up to whole words: 32 bits need 1 word, 33 need 2.
size_t Words(std::int64_t bits) { return static_cast<size_t>((bits + 31) / 32); }
constexpr const char* kTooManyPairs = "The model has too many objects for its collision-pair table.";

// Bits [pos, pos + 32) of a bit vector; zero past its end.
std::uint32_t Read32(const std::vector<std::uint32_t>& words, std::int64_t pos)
{
    // Joins two neighbouring words so that the range may straddle them: pos 40 takes the upper 24
    // bits of word 1 and the lowest 8 of word 2. pos must not be negative.
    const auto word = static_cast<size_t>(pos >> 5);
    const std::uint64_t lo = word < words.size() ? words[word] : 0;
    const std::uint64_t hi = word + 1 < words.size() ? words[word + 1] : 0;
    return static_cast<std::uint32_t>(((hi << 32) | lo) >> (pos & 31));
}

// Appends runs of bits to a bit vector.
class BitWriter {
public:
    // Keeps a reference, so the vector must outlive the writer. It is complete after Finish has
    // been called.
    explicit BitWriter(std::vector<std::uint32_t>& out) : m_out(out) {}
    void Copy(const std::vector<std::uint32_t>& src, std::int64_t pos, std::int64_t len)
    {
        for (; len >= 32; pos += 32, len -= 32)
            Put(Read32(src, pos), 32);
        // The last part has 1 to 31 bits, and the mask clears those above it, since Put ORs
        // whatever it is given into the accumulator.
        if (len > 0)
            Put(Read32(src, pos) & ((1u << len) - 1), static_cast<int>(len));
    }
    // Writes out the bits still waiting, at most 31 of them, with zeros above.
    void Finish()
    {
        if (m_count > 0)
            m_out.push_back(static_cast<std::uint32_t>(m_acc));
        m_acc = 0;
        m_count = 0;
    }

private:
    void Put(std::uint32_t bits, int len)
    {
        // Fewer than 32 bits wait between calls, so up to 32 more fit into the 64-bit accumulator.
        m_acc |= static_cast<std::uint64_t>(bits) << m_count;
        m_count += len;
        if (m_count >= 32) {
            m_out.push_back(static_cast<std::uint32_t>(m_acc));
            m_acc >>= 32;
            m_count -= 32;
        }
    }
    std::vector<std::uint32_t>& m_out;
    std::uint64_t m_acc = 0;
    int m_count = 0;
};

// A pair has no direction: the two objects may be stored either way round.
bool SameObjects(const CPairComponent* r, const C3dObject* a, const C3dObject* b)
{
    return (r->m_Obj1 == a && r->m_Obj2 == b) || (r->m_Obj1 == b && r->m_Obj2 == a);
}

bool SameNames(const CPairComponent* r, const CString& a, const CString& b)
{
    if (!r->m_Obj1 || !r->m_Obj2)
        return false;
    return (r->m_Obj1->Name == a && r->m_Obj2->Name == b) || (r->m_Obj1->Name == b && r->m_Obj2->Name == a);
}
} // namespace

// The last two arguments are ignored. The caller owns the result until it hands it to a table.
CPairComponent* CPairComponent::Create(C3dObject* obj1, C3dObject* obj2, int check, int, int)
{
    auto* pair = new CPairComponent;
    pair->m_Obj1 = obj1;
    pair->m_Obj2 = obj2;
    pair->m_Check = check;
    return pair;
}

// ---- pair table ------------------------------------------------------------------------------------

CPairTable::~CPairTable() { RemoveAll(); }

// Deletes the records made for block pairs and leaves the tail alone. Records that should survive
// must be taken out of m_made first, as Dissolve and RemovePairsOf do.
void CPairTable::ClearBlock()
{
    for (auto& made : m_made)
        delete made.second;
    m_made.clear();
    m_objects.clear();
    m_rowStart.clear();
    m_blockPairs = 0;
    m_bits.clear();
    m_onValue = 1;
    m_soft = 0;
    m_softOf.clear();
}

void CPairTable::RemoveAll()
{
    ClearBlock();
    for (CPairComponent* pair : m_tail)
        delete pair;
    m_tail.clear();
}

// Adds one pair for every two objects, in the order (0,1), (0,2) ... (1,2) ..., with one flag bit
// each, and returns the index of the first. Missing bits count as 0. The compact form stores just
// the object list and the bits; otherwise a record is allocated per pair.
int CPairTable::AddCanonical(std::vector<C3dObject*> objects, std::vector<std::uint32_t> bits, float soft)
{
    const int first = GetSize();
    const auto n = static_cast<std::int64_t>(objects.size());
    const std::int64_t pairs = n * (n - 1) / 2;
    // Pair indices are ints, so the total is checked in 64 bits before anything is changed.
    if (first + pairs > INT_MAX)
        throw CInvalidArgException(kTooManyPairs);
    bits.resize(Words(pairs), 0u);
    std::unordered_set<const C3dObject*> distinct(objects.begin(), objects.end());
    // The block needs an empty table because it occupies the indices from 0, and distinct non-null
    // objects because a pair's objects are found from its index alone.
    const bool compact = IsEmpty() && !distinct.count(nullptr) && static_cast<std::int64_t>(distinct.size()) == n &&
                         std::none_of(objects.begin(), objects.end(), IsPath);
    if (!compact) {
        // Ordinary records, left out where Add would refuse them.
        std::int64_t k = 0;
        for (std::int64_t p = 0; p < n; ++p)
            for (std::int64_t q = p + 1; q < n; ++q, ++k) {
                C3dObject* a = objects[static_cast<size_t>(p)];
                C3dObject* b = objects[static_cast<size_t>(q)];
                // The loop header still advances k for a skipped pair, so the later flags stay
                // with their own objects.
                if (a == b || IsPath(a) || IsPath(b))
                    continue;
                CPairComponent* pair = CPairComponent::Create(a, b, BitAt(bits, k) ? 1 : 0, 0, 0);
                pair->m_Soft = soft;
                m_tail.push_back(pair);
            }
        return first;
    }
    // Unused bits of the last word stay 0, which lets WriteBlock copy the words straight out. With
    // 6 pairs the mask is 0x3F.
    if (pairs % 32)
        bits.back() &= (1u << (pairs % 32)) - 1;
    m_objects = std::move(objects);
    m_rowStart.resize(static_cast<size_t>(n));
    // Index of each row's first pair. Four objects give 0, 3, 5 and 6; the last row is empty.
    for (std::int64_t p = 0; p < n; ++p)
        m_rowStart[static_cast<size_t>(p)] = Canonical(p, p + 1, n);
    m_blockPairs = pairs;
    m_bits = std::move(bits);
    m_onValue = 1;
    m_soft = soft;
    return first;
}

void CPairTable::Positions(int i, int& p, int& q) const
{
    // The row is the last one that starts at or before i. With row starts 0, 3, 5, 6, index 4
    // falls into row 1, and q = 1 + 1 + (4 - 3) = 3.
    const auto row = std::upper_bound(m_rowStart.begin(), m_rowStart.end(), static_cast<std::int64_t>(i)) - 1;
    p = static_cast<int>(row - m_rowStart.begin());
    q = static_cast<int>(p + 1 + (i - *row));
}

void CPairTable::SetBit(std::int64_t k, bool on)
{
    const std::uint32_t bit = 1u << (k & 31);
    std::uint32_t& word = m_bits[static_cast<size_t>(k >> 5)];
    word = on ? word | bit : word & ~bit;
}

CPairComponent* CPairTable::Made(int i) const
{
    const auto it = m_made.find(i);
    return it == m_made.end() ? nullptr : it->second;
}

// Hands out a record the table owns. A block pair gets its record on first request, and from then
// on that record, not the bit, holds the pair's values. Looping over every index this way would
// allocate them all; ObjectsAt, CheckAt and SoftAt read without doing so.
CPairComponent* CPairTable::GetAt(int i) const
{
    if (i < 0 || i >= GetSize())
        fw::ThrowBadIndex();
    if (i >= BlockSize())
        return m_tail[static_cast<size_t>(i - BlockSize())];
    if (CPairComponent* made = Made(i))
        return made;
    C3dObject *a = nullptr, *b = nullptr;
    ObjectsAt(i, a, b);
    CPairComponent* pair = CPairComponent::Create(a, b, CheckAt(i), 0, 0);
    pair->m_Soft = SoftAt(i);
    // The record now carries the tolerance, so the separate entry is dropped once it has been
    // read.
    m_softOf.erase(i);
    m_made.emplace(i, pair);
    return pair;
}

// Takes over the record and returns its index. Duplicates are not looked for; a search finds the
// earlier pair.
int CPairTable::Add(CPairComponent* pair)
{
    m_tail.push_back(pair);
    return GetSize() - 1;
}

// Turns the block into ordinary records at the front of the tail, so every pair keeps its index.
// Needed before a change that the row layout cannot express, such as removing single pairs.
void CPairTable::Dissolve()
{
    std::vector<CPairComponent*> pairs;
    pairs.reserve(static_cast<size_t>(m_blockPairs) + m_tail.size());
    auto made = m_made.begin();
    for (int i = 0; i < BlockSize(); ++i) {
        CPairComponent* pair = nullptr;
        // m_made is ordered by index, so one iterator moving along with i finds the existing
        // records.
        if (made != m_made.end() && made->first == i)
            pair = (made++)->second;
        else {
            C3dObject *a = nullptr, *b = nullptr;
            ObjectsAt(i, a, b);
            pair = CPairComponent::Create(a, b, CheckAt(i), 0, 0);
            pair->m_Soft = SoftAt(i);
        }
        pairs.push_back(pair);
    }
    // ClearBlock deletes what m_made holds, so it must be empty before that call.
    m_made.clear(); // now in pairs
    ClearBlock();
    pairs.insert(pairs.end(), m_tail.begin(), m_tail.end());
    m_tail = std::move(pairs);
}

void CPairTable::RemoveAt(int i, int count)
{
    // Written as a subtraction because i + count could overflow an int.
    if (i < 0 || count < 0 || i > GetSize() - count)
        fw::ThrowBadIndex();
    if (count == 0)
        return;
    // Emptying the whole table needs no records, so the block is not dissolved for it.
    if (i == 0 && count == GetSize()) {
        RemoveAll();
        return;
    }
    if (i < BlockSize())
        Dissolve();
    // After Dissolve the block size is 0, so the offset is right in both cases.
    const auto from = m_tail.begin() + (i - BlockSize());
    for (auto it = from; it != from + count; ++it)
        delete *it;
    m_tail.erase(from, from + count);
}

// Cuts pairs off the end; a size larger than the present one changes nothing.
void CPairTable::SetSize(int n)
{
    if (n < 0)
        fw::ThrowBadIndex();
    if (n < GetSize())
        RemoveAt(n, GetSize() - n);
}

void CPairTable::ObjectsAt(int i, C3dObject*& obj1, C3dObject*& obj2) const
{
    // i is not range-checked here. A made record is asked before the block because its objects may
    // have been changed since it was made.
    const CPairComponent* pair = i < BlockSize() ? Made(i) : m_tail[static_cast<size_t>(i - BlockSize())];
    if (pair) {
        obj1 = pair->m_Obj1;
        obj2 = pair->m_Obj2;
        return;
    }
    int p, q;
    Positions(i, p, q);
    obj1 = m_objects[static_cast<size_t>(p)];
    obj2 = m_objects[static_cast<size_t>(q)];
}

int CPairTable::CheckAt(int i) const
{
    const CPairComponent* pair = i < BlockSize() ? Made(i) : m_tail[static_cast<size_t>(i - BlockSize())];
    // A set bit stands for m_onValue, which is 1 unless SetCheckAll was given another nonzero
    // value.
    return pair ? pair->m_Check : BitAt(i) ? m_onValue : 0;
}

float CPairTable::SoftAt(int i) const
{
    const CPairComponent* pair = i < BlockSize() ? Made(i) : m_tail[static_cast<size_t>(i - BlockSize())];
    if (pair)
        return pair->m_Soft;
    const auto own = m_softOf.find(i);
    return own == m_softOf.end() ? m_soft : own->second;
}

void CPairTable::SetCheckAt(int i, int check)
{
    // A bit can hold 0 or m_onValue. With m_onValue 1, setting 5 makes a record, while setting 0
    // or 1 costs nothing.
    CPairComponent* pair = i < BlockSize() ? Made(i) : m_tail[static_cast<size_t>(i - BlockSize())];
    if (pair)
        pair->m_Check = check;
    else if (check == 0 || check == m_onValue)
        SetBit(i, check != 0);
    else
        GetAt(i)->m_Check = check; // a value the bits cannot hold
}

void CPairTable::SetSoftAt(int i, float soft)
{
    // m_softOf lists just the block pairs that differ from m_soft, so going back to that value
    // removes the entry.
    CPairComponent* pair = i < BlockSize() ? Made(i) : m_tail[static_cast<size_t>(i - BlockSize())];
    if (pair)
        pair->m_Soft = soft;
    else if (soft == m_soft)
        m_softOf.erase(i);
    else
        m_softOf[i] = soft;
}

void CPairTable::SetCheckAll(int check)
{
    // Block pairs are set through their bits, with the spare bits of the last word cleared again.
    std::fill(m_bits.begin(), m_bits.end(), check ? ~0u : 0u);
    if (m_blockPairs % 32)
        m_bits.back() &= (1u << (m_blockPairs % 32)) - 1;
    // Every bit is set now, so changing what a set bit means affects no pair that should keep
    // another value. For check 0 no bit is set and the meaning can stay.
    if (check)
        m_onValue = check;
    for (auto& made : m_made)
        made.second->m_Check = check;
    for (CPairComponent* pair : m_tail)
        pair->m_Check = check;
}

// Returns the lowest index whose pair joins the two objects, in either order, or -1. Block pairs
// come before the tail, as their indices do.
int CPairTable::IndexOfObjects(const C3dObject* obj1, const C3dObject* obj2) const
{
    std::int64_t best = -1;
    const auto p1 = std::find(m_objects.begin(), m_objects.end(), obj1) - m_objects.begin();
    const auto p2 = std::find(m_objects.begin(), m_objects.end(), obj2) - m_objects.begin();
    const auto n = static_cast<std::int64_t>(m_objects.size());
    if (p1 < n && p2 < n && p1 != p2) {
        const std::int64_t k = Canonical(std::min(p1, p2), std::max(p1, p2), n);
        // A position with a record is answered by that record, which may by now name other
        // objects.
        if (!m_made.count(static_cast<int>(k)))
            best = k;
    }
    for (const auto& made : m_made) {
        // Records come in index order, so none from here on can beat the block's own match.
        if (best >= 0 && made.first >= best)
            break;
        if (SameObjects(made.second, obj1, obj2)) {
            best = made.first;
            break;
        }
    }
    if (best >= 0)
        return static_cast<int>(best);
    for (size_t j = 0; j < m_tail.size(); ++j)
        if (SameObjects(m_tail[j], obj1, obj2))
            return BlockSize() + static_cast<int>(j);
    return -1;
}

// Finds the lowest index by name. Several objects may share a name, so each name yields a list of
// positions; the names are read from the objects at the time of the call.
int CPairTable::IndexOfNames(const CString& name1, const CString& name2) const
{
    std::int64_t best = -1;
    const auto n = static_cast<std::int64_t>(m_objects.size());
    if (n > 1) {
        std::vector<std::int64_t> named1, named2;
        for (std::int64_t p = 0; p < n; ++p) {
            const CString& name = m_objects[static_cast<size_t>(p)]->Name;
            if (name == name1)
                named1.push_back(p);
            if (name == name2)
                named2.push_back(p);
        }
        // Rows come in position order, so the first row with a pair that is still the block's own wins.
        std::vector<std::int64_t> partners;
        size_t i1 = 0, i2 = 0;
        while (best < 0 && (i1 < named1.size() || i2 < named2.size())) {
            // Walks both ascending lists together, taking the smallest position left as the row; n
            // stands for a list that is used up.
            const std::int64_t p = std::min(i1 < named1.size() ? named1[i1] : n, i2 < named2.size() ? named2[i2] : n);
            const bool in1 = i1 < named1.size() && named1[i1] == p;
            const bool in2 = i2 < named2.size() && named2[i2] == p;
            i1 += in1;
            i2 += in2;
            partners.clear();
            // Partners must lie behind p, as a row holds pairs with later positions. When both
            // names are equal the same partners are added twice, which does no harm.
            if (in1)
                partners.insert(partners.end(), std::upper_bound(named2.begin(), named2.end(), p), named2.end());
            if (in2)
                partners.insert(partners.end(), std::upper_bound(named1.begin(), named1.end(), p), named1.end());
            std::sort(partners.begin(), partners.end());
            for (const std::int64_t q : partners) {
                const std::int64_t k = Canonical(p, q, n);
                if (!m_made.count(static_cast<int>(k))) {
                    best = k;
                    break;
                }
            }
        }
    }
    // A record can carry different objects from its position, so these are compared by their own
    // names and win if their index is lower.
    for (const auto& made : m_made) {
        if (best >= 0 && made.first >= best)
            break;
        if (SameNames(made.second, name1, name2)) {
            best = made.first;
            break;
        }
    }
    if (best >= 0)
        return static_cast<int>(best);
    for (size_t j = 0; j < m_tail.size(); ++j)
        if (SameNames(m_tail[j], name1, name2))
            return BlockSize() + static_cast<int>(j);
    return -1;
}

// Drops every pair that involves an object in gone. The block is shrunk in place of being
// dissolved where its records still match their positions.
void CPairTable::RemovePairsOf(const std::unordered_set<const C3dObject*>& gone)
{
    auto names = [&](const CPairComponent* pair) { return gone.count(pair->m_Obj1) || gone.count(pair->m_Obj2); };
    if (m_blockPairs > 0) {
        const size_t n = m_objects.size();
        std::vector<char> drop(n, 0);
        bool any = false;
        for (size_t p = 0; p < n; ++p)
            any |= (drop[p] = gone.count(m_objects[p]) ? 1 : 0);
        // A record moved to other objects keeps its own fate, which the block cannot express.
        bool moved = false;
        // Compares what the position says with what the record says: if one would go and the other
        // stay, the block cannot be shrunk.
        for (const auto& made : m_made) {
            int p, q;
            Positions(made.first, p, q);
            moved |= (drop[static_cast<size_t>(p)] || drop[static_cast<size_t>(q)]) != names(made.second);
        }
        if (moved)
            Dissolve();
        else if (any) {
            // New position of each kept object, or -1 for a dropped one.
            std::vector<int> place(n, -1);
            std::vector<C3dObject*> kept;
            for (size_t p = 0; p < n; ++p)
                if (!drop[p]) {
                    place[p] = static_cast<int>(kept.size());
                    kept.push_back(m_objects[p]);
                }
            const auto m = static_cast<std::int64_t>(kept.size());
            std::vector<std::uint32_t> bits;
            bits.reserve(Words(m * (m - 1) / 2));
            BitWriter writer(bits);
            for (size_t p = 0; p < n; ++p) {
                if (drop[p])
                    continue;
                const std::int64_t row = m_rowStart[p];
                for (size_t q = p + 1; q < n;) {
                    if (drop[q]) {
                        ++q;
                        continue;
                    }
                    // Neighbouring kept objects form one run of bits. With four objects and object
                    // 1 dropped, row 0 copies bits 1 and 2 and row 2 copies bit 5, giving the
                    // three bits of the new block.
                    size_t end = q;
                    while (end < n && !drop[end])
                        ++end;
                    writer.Copy(m_bits, row + static_cast<std::int64_t>(q - p - 1), static_cast<std::int64_t>(end - q));
                    q = end;
                }
            }
            writer.Finish();
            // Translates an old pair index into the new numbering, or -1 when one of its objects
            // goes. It reads the old row starts, so it has to run before the block is cleared.
            auto renumber = [&](int i) {
                int p, q;
                Positions(i, p, q);
                const int a = place[static_cast<size_t>(p)], b = place[static_cast<size_t>(q)];
                return a < 0 || b < 0 ? -1 : static_cast<int>(Canonical(a, b, m));
            };
            std::unordered_map<int, float> softOf;
            for (const auto& own : m_softOf)
                if (const int k = renumber(own.first); k >= 0)
                    softOf.emplace(k, own.second);
            std::map<int, CPairComponent*> made;
            for (const auto& record : m_made) {
                const int k = renumber(record.first);
                if (k >= 0)
                    made.emplace(k, record.second);
                else
                    delete record.second;
            }
            // The surviving records now belong to the local map; emptying m_made keeps ClearBlock
            // from deleting them.
            m_made.clear();
            const int onValue = m_onValue;
            const float soft = m_soft;
            // AddCanonical builds a block in an empty table alone, so the tail is set aside and
            // put back after it.
            std::vector<CPairComponent*> tail = std::move(m_tail);
            m_tail.clear();
            ClearBlock();
            AddCanonical(std::move(kept), std::move(bits), soft);
            // AddCanonical has reset the value of a set bit to 1, so the former one is restored
            // along with the tolerances and records.
            m_onValue = onValue;
            m_softOf = std::move(softOf);
            m_made = std::move(made);
            m_tail = std::move(tail);
        }
    }
    for (auto it = m_tail.begin(); it != m_tail.end();)
        if (names(*it)) {
            delete *it;
            it = m_tail.erase(it);
        } else
            ++it;
}

// ---- pair list -------------------------------------------------------------------------------------

CPairCompArray::~CPairCompArray()
{
    // Frees the pairs. The listed objects are not deleted here, just forgotten.
    RemoveAll();
    m_Objects.RemoveAll();
}

C3dObject* CPairCompArray::ObjectAt(int i) const { return static_cast<C3dObject*>(m_Objects[i]); }

// Returns 1 when the pair was added, 0 for an object with itself and -1 when a spline path is
// involved. An existing pair of the same objects is not noticed.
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

namespace {
// The object and its subtree as Delete visits them: a spline path is passed over with its subtree.
void CollectDeleted(C3dObject* obj, std::vector<C3dObject*>& order)
{
    if (!obj || IsPath(obj))
        return;
    order.push_back(obj);
    for (int i = 0; i < obj->Children.GetCount(); ++i)
        CollectDeleted(obj->Children.GetAt(i), order);
}
} // namespace

void CPairCompArray::Delete(C3dObject* obj)
{
    std::vector<C3dObject*> order;
    CollectDeleted(obj, order);
    if (order.empty())
        return;
    // The pairs of the whole subtree go in one pass, with the objects held in a set for quick
    // look-up.
    m_Pairs.RemovePairsOf(std::unordered_set<const C3dObject*>(order.begin(), order.end()));
    for (C3dObject* gone : order)
        for (int i = 0; i < m_Objects.GetSize(); ++i)
            if (ObjectAt(i) == gone) {
                m_Objects.RemoveAt(i);
                break;
            }
}

int CPairCompArray::RemoveAll()
{
    // Clears the pairs while m_Objects stays as it is.
    m_Pairs.RemoveAll();
    return 1;
}

CPairComponent* CPairCompArray::GetItemFromIndex(int i) const
{
    // An index outside the table gives null here, where the table itself would throw.
    return i >= 0 && i < m_Pairs.GetSize() ? m_Pairs.GetAt(i) : nullptr;
}

void CPairCompArray::SetCheckSoft(C3dObject* obj1, C3dObject* obj2, int check, float soft)
{
    if (m_Pairs.GetSize() == 0)
        return;
    // Rewrites the last pair, objects included, whichever pair that is; it does not search for
    // obj1 and obj2.
    CPairComponent* last = m_Pairs.GetAt(m_Pairs.GetSize() - 1);
    last->m_Obj1 = obj1;
    last->m_Obj2 = obj2;
    last->m_Check = check;
    last->m_Soft = soft;
}

namespace {
// Counts lights too, because BuildDefault leaves lights out at the top level and among direct
// children, not deeper.
int CountTree(const C3dObject* o)
{
    int n = 1;
    for (int i = 0; i < o->Children.GetCount(); ++i)
        n += CountTree(o->Children.GetAt(i));
    return n;
}
} // namespace

// Lists the world's objects in tree order and, unless listOnly is set, adds a default pair for
// every two of them. Existing pairs are not cleared, so the new ones follow them.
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
    // The count above and the filling below must skip the same objects: too high a count would
    // leave empty entries at the end.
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
    // Pairs with a spline path are refused.
    std::vector<C3dObject*> objects;
    objects.reserve(static_cast<size_t>(count));
    for (int i = 0; i < m_Objects.GetSize(); ++i)
        if (!IsPath(ObjectAt(i)))
            objects.push_back(ObjectAt(i));
    // Refused before the flags are worked out: the table counts its pairs in an int.
    const auto n = static_cast<std::int64_t>(objects.size());
    if (m_Pairs.GetSize() + n * (n - 1) / 2 > INT_MAX)
        throw CInvalidArgException(kTooManyPairs);
    std::vector<std::uint32_t> bits = DefaultChecks(world, objects);
    m_Pairs.AddCanonical(std::move(objects), std::move(bits), 0);
}

// The default rule for every two listed objects a (earlier) and b (later). Walking up from b as
// NeedCollisionCheck does is answered from facts known per object: its depth, the depth of the first
// axis on its way up (itself included) and its place in a pre-order numbering of the tree, which
// tells whether one object lies below another.
std::vector<std::uint32_t> CPairCompArray::DefaultChecks(C3dWorld* world, const std::vector<C3dObject*>& objects)
{
    const auto n = static_cast<std::int64_t>(objects.size());
    std::vector<std::uint32_t> bits(Words(n * (n - 1) / 2), 0u);
    struct Facts {
        int first = 0, last = 0; // pre-order number of the object and of the last one below it
        int depth = 0;
        int axisDepth = -1;
        const C3dObject* parent = nullptr;
    };
    // One walk over the tree fills this map. sound turns false when an object occurs twice, a
    // child is null or a parent link disagrees with the tree; the slower pairwise walk is then
    // used.
    std::unordered_map<const C3dObject*, Facts> facts;
    bool sound = world != nullptr;
    if (sound) {
        struct Step {
            C3dObject* obj;
            int child;
        };
        std::vector<Step> stack;
        int number = 0;
        for (int t = 0; t < world->m_ObjectArray.GetCount() && sound; ++t) {
            C3dObject* top = world->m_ObjectArray.GetAt(t);
            stack.push_back({top, 0});
            sound = facts.emplace(top, Facts{number, number, 0, HasAxis(top) ? 0 : -1, nullptr}).second;
            ++number;
            while (!stack.empty() && sound) {
                Step& step = stack.back();
                if (step.child == step.obj->Children.GetCount()) {
                    // All objects below this one have been numbered by now, so the last number
                    // given out ends its range. An object y lies below x when x.first <= y.first
                    // <= x.last.
                    facts[step.obj].last = number - 1;
                    stack.pop_back();
                    continue;
                }
                C3dObject* child = step.obj->Children.GetAt(step.child++);
                const Facts& up = facts[step.obj];
                const int depth = up.depth + 1;
                // An object without an axis inherits the depth of the nearest axis above it; -1
                // means there is none up to the root.
                sound = child && facts.emplace(child, Facts{number, number, depth, HasAxis(child) ? depth : up.axisDepth,
                                                            step.obj}).second;
                ++number;
                // step refers into the stack and may dangle after this push, so it is the last
                // thing done in the round.
                if (sound)
                    stack.push_back({child, 0});
            }
        }
        // The walk follows the objects' own parent links: they must be the tree's.
        for (auto it = facts.begin(); sound && it != facts.end(); ++it)
            sound = it->first->Parent == it->second.parent;
        for (std::int64_t p = 0; p < n && sound; ++p)
            sound = facts.count(objects[static_cast<size_t>(p)]) > 0;
    }
    // Applies the rule by walking parent links for each pair; the fast path below has to give the
    // same flags.
    if (!sound) {
        std::int64_t k = 0;
        for (std::int64_t p = 0; p < n; ++p)
            for (std::int64_t q = p + 1; q < n; ++q, ++k) {
                C3dObject* a = objects[static_cast<size_t>(p)];
                C3dObject* b = objects[static_cast<size_t>(q)];
                bool check;
                // Siblings are checked when either has an axis, a parent and its direct child not
                // at all, and other objects when a walk from either side asks for it.
                if (a->Parent != b->Parent)
                    check = b->Parent != a && a->Parent != b && (NeedCollisionCheck(a, b) || NeedCollisionCheck(b, a));
                else
                    check = HasAxis(a) || HasAxis(b);
                if (check)
                    bits[static_cast<size_t>(k >> 5)] |= 1u << (k & 31);
            }
        return bits;
    }
    // Per position: pre-order numbers of the object, of the last object below it and of its parent
    // (-1 and the whole range for a top-level object, whose parent level spans the world).
    const auto count = static_cast<size_t>(n);
    std::vector<int> first(count), last(count), depth(count), axisDepth(count), axis(count), parentFirst(count),
        parentLast(count);
    for (size_t p = 0; p < count; ++p) {
        const C3dObject* o = objects[p];
        const Facts& f = facts[o];
        first[p] = f.first;
        last[p] = f.last;
        depth[p] = f.depth;
        axisDepth[p] = f.axisDepth;
        axis[p] = HasAxis(o) ? 1 : 0;
        parentFirst[p] = o->Parent ? facts[o->Parent].first : -1;
        parentLast[p] = o->Parent ? facts[o->Parent].last : INT_MAX;
    }
    // NeedCollisionCheck(x, y): with x above y, an axis below x on y's way up; when the walk from y
    // meets x's level, an axis on the way there or on x; otherwise any axis on y's way up.
    auto need = [](int xFirst, int xLast, int xDepth, int xAxis, int xParentFirst, int xParentLast, int yFirst,
                   int yAxisDepth) {
        if (xFirst <= yFirst && yFirst <= xLast)
            return yAxisDepth > xDepth;
        if (xParentFirst < yFirst && yFirst <= xParentLast)
            return yAxisDepth >= xDepth || xAxis;
        return yAxisDepth >= 0;
    };
    // Flags appended to the bits through a 64-bit accumulator.
    size_t word = 0;
    std::uint64_t acc = 0;
    int bit = 0;
    // Pair order is bit order: the first flag takes the lowest free bit. Whole words are moved
    // out, so fewer than 32 bits wait between calls.
    auto put = [&](std::uint32_t flags, int n) {
        acc |= static_cast<std::uint64_t>(flags) << bit;
        bit += n;
        if (bit >= 32) {
            bits[word++] = static_cast<std::uint32_t>(acc);
            acc >>= 32;
            bit -= 32;
        }
    };
    // Four later objects at a time, every branch of the rule worked out as lane masks (-1 or 0).
    using Lanes = int __attribute__((vector_size(16)));
    auto load = [](Lanes& lanes, const std::vector<int>& v, size_t q) { std::memcpy(&lanes, v.data() + q, sizeof lanes); };
    // The lane bits place the earliest of four objects in the lowest flag bit, the order the
    // one-by-one loop produces.
    const Lanes zero = {}, laneBit = {1, 2, 4, 8};
    for (size_t p = 0; p < count; ++p) {
        const int aFirst = first[p], aLast = last[p], aDepth = depth[p], aAxisDepth = axisDepth[p], aAxis = axis[p],
                  aParentFirst = parentFirst[p], aParentLast = parentLast[p];
        // Pre-order numbers and depths are at least 0 and below INT_MAX; a parent's may be -1 or INT_MAX.
        const Lanes aF = zero + aFirst, aFBelow = zero + (aFirst - 1), aLAbove = zero + (aLast + 1),
                    aDBelow = zero + (aDepth - 1), aD = zero + aDepth, aAD = zero + aAxisDepth,
                    aX = zero - (aAxis ? 1 : 0), aPF = zero + aParentFirst, aPL = zero + aParentLast,
                    aAxisAbove = zero - (aAxisDepth >= 0 ? 1 : 0), minusOne = zero - 1;
        size_t q = p + 1;
        for (; q + 4 <= count; q += 4) {
            Lanes bF, bL, bD, bAD, bAxis, bPF, bPL;
            load(bF, first, q);
            load(bL, last, q);
            load(bD, depth, q);
            load(bAD, axisDepth, q);
            load(bAxis, axis, q);
            load(bPF, parentFirst, q);
            load(bPL, parentLast, q);
            const Lanes bX = bAxis != zero;
            // Equal parent numbers mean siblings. Top-level objects share -1, which no object has
            // as its own number, so they cannot pass for nested.
            const Lanes same = bPF == aPF;
            const Lanes nested = (bPF == aF) | (bF == aPF);
            // x ? y : z as lane masks
            auto pick = [](const Lanes& x, const Lanes& y, const Lanes& z) { return z ^ ((y ^ z) & x); };
            const Lanes bInA = (bF > aFBelow) & (aLAbove > bF);
            const Lanes bInAParent = (bF > aPF) & ~(bF > aPL);
            // The lane form of need(a, b): b inside a, b inside a's parent, or elsewhere. A change
            // to the lambda must be repeated here and in needBA.
            const Lanes needAB = pick(bInA, bAD > aD, pick(bInAParent, (bAD > aDBelow) | aX, bAD > minusOne));
            const Lanes aInB = ~((bF > aF) | (aF > bL));
            const Lanes aInBParent = (aF > bPF) & ~(aF > bPL);
            const Lanes needBA = pick(aInB, aAD > bD, pick(aInBParent, ~(bD > aAD) | bX, aAxisAbove));
            const Lanes check = pick(same, aX | bX, ~nested & (needAB | needBA));
            const Lanes flags = check & laneBit;
            put(static_cast<std::uint32_t>(flags[0] | flags[1] | flags[2] | flags[3]), 4);
        }
        // Handles the up to three objects left when fewer than four remain in the row.
        for (; q < count; ++q) {
            const int bFirst = first[q];
            bool check;
            if (parentFirst[q] == aParentFirst)
                check = aAxis || axis[q];
            else if (parentFirst[q] == aFirst || aParentFirst == bFirst)
                check = false;
            else
                check = need(aFirst, aLast, aDepth, aAxis, aParentFirst, aParentLast, bFirst, axisDepth[q]) ||
                        need(bFirst, last[q], depth[q], axis[q], parentFirst[q], parentLast[q], aFirst, aAxisDepth);
            put(check ? 1u : 0u, 1);
        }
    }
    // A full last word has been stored already; writing then would go past the end of bits.
    if (bit)
        bits[word] = static_cast<std::uint32_t>(acc);
    return bits;
}

void CPairCompArray::CountFatherChild(C3dObject* obj, int* pos)
{
    if (!obj || !pos)
        return;
    // Fills the places BuildDefault has sized, the object before its children; an index beyond
    // them appends.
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
    // Searches in tree order and returns the first match, leaving out lights at the same two
    // levels as BuildDefault. An unknown name gives null.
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
    // The climb begins at the parent, so an object is not in its own tree.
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
        // The name is compared before the engine is looked at, so a named ancestor ends the climb
        // with 0 even if it has an engine itself. obj's own engine plays no part.
        if (ParentName(x) == name)
            return 0;
        if (x->Parent->Engine && !x->Parent->Engine->m_Name.IsEmpty())
            return 1;
    }
    return 0;
}

// Climbs from b and stops at the first of three findings: a itself (no check), an axis (check) or
// a's own level, where a's axis decides. The result depends on the order of the arguments, so
// DefaultChecks asks both ways round. That function also restates this rule with tree numbers, and
// both must change together.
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
    // Matches the number stored in the object, not its place in the list; they agree after
    // ResetIndex until the list changes.
    for (int i = 0; i < m_Objects.GetSize(); ++i)
        if (ObjectAt(i) && static_cast<unsigned>(ObjectAt(i)->PairCompareIndex) == index)
            return ObjectAt(i);
    return nullptr;
}

void CPairCompArray::InsertObject(C3dObject* obj)
{
    // GetObjPlace counts from 1, so a value above 0 means the object is listed already.
    if (!obj || IsPath(obj) || GetObjPlace(obj) > 0)
        return;
    int at = m_Objects.GetSize();
    // The new object goes in front of the first one that has a parent, at the end of the leading
    // top-level objects.
    for (int i = 0; i < m_Objects.GetSize(); ++i)
        if (ObjectAt(i) && ObjectAt(i)->Parent) {
            at = i;
            break;
        }
    // The new pairs are appended to the table while the object may land in the middle of the list,
    // so pair order and list order part here.
    m_Objects.InsertAt(at, obj);
    const int n = m_Objects.GetSize();
    if (n == 2) {
        C3dObject* first = ObjectAt(0) == obj ? ObjectAt(1) : ObjectAt(0);
        Add(first, obj, HasAxis(first) || HasAxis(obj) ? 1 : 0, 0, 0);
        return;
    }
    for (int i = 0; i < n; ++i) {
        C3dObject* c = ObjectAt(i);
        // Objects before the new one have no parent, so an axis on either side decides; for later
        // ones NeedCollisionCheck is asked from the new object's side.
        if (i < at)
            Add(c, obj, HasAxis(c) || HasAxis(obj) ? 1 : 0, 0, 0);
        else if (i > at)
            Add(obj, c, NeedCollisionCheck(obj, c) ? 1 : 0, 0, 0);
    }
}

int CPairCompArray::GetIndexPair(CString name1, CString name2) { return m_Pairs.IndexOfNames(name1, name2); }

void CPairCompArray::SetCheckAll(int check) { m_Pairs.SetCheckAll(check); }

int CPairCompArray::SetCheck(C3dWorld* world, CString name1, CString name2, int check)
{
    int index = GetIndexPair(name1, name2);
    if (index < 0) {
        C3dObject* a = world ? world->FindObject(name1) : nullptr;
        C3dObject* b = world ? world->FindObject(name2) : nullptr;
        // A pair is created when none is found. An unknown name, the same object twice or a spline
        // path gives -1.
        if (!a || !b || Add(a, b, check, 0, 0) != 1)
            return -1;
        index = m_Pairs.GetSize() - 1;
    }
    m_Pairs.SetCheckAt(index, check);
    return index;
}

void CPairCompArray::SetSoft(int index, float soft)
{
    if (index >= 0 && index < m_Pairs.GetSize())
        m_Pairs.SetSoftAt(index, soft);
}

void CPairCompArray::SetIndTextCheckSoft(int, C3dObject* obj1, C3dObject* obj2, int check, float soft)
{
    // Changes an existing pair found by the objects' names; when there is none, nothing is added.
    if (!obj1 || !obj2)
        return;
    const int index = GetIndexPair(obj1->Name, obj2->Name);
    if (index < 0)
        return;
    C3dObject *held1 = nullptr, *held2 = nullptr;
    m_Pairs.ObjectsAt(index, held1, held2);
    // The pair may name other objects of the same names, or the same two in reverse order. It is
    // pointed at the given ones, and asking first avoids making a record where nothing differs.
    if (held1 != obj1 || held2 != obj2) {
        CPairComponent* p = m_Pairs.GetAt(index);
        p->m_Obj1 = obj1;
        p->m_Obj2 = obj2;
    }
    m_Pairs.SetCheckAt(index, check);
    m_Pairs.SetSoftAt(index, soft);
}

float CPairCompArray::GetSoft(CString name1, CString name2)
{
    const int i = GetIndexPair(name1, name2);
    // An unknown pair reads as tolerance 0, just as GetCheck reports it as not checked.
    return i < 0 ? 0.0f : m_Pairs.SoftAt(i);
}

int CPairCompArray::GetCheck(CString name1, CString name2)
{
    const int i = GetIndexPair(name1, name2);
    return i < 0 ? 0 : m_Pairs.CheckAt(i);
}

int CPairCompArray::GetObjPlace(C3dObject* obj)
{
    if (!obj)
        return 0;
    // Places count from 1, with 0 for an object not listed. The search ends at the first empty
    // entry.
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
    // Computes the index from the two list places, which holds while the table is in the list's
    // canonical order. After InsertObject that is no longer so; FindPair compares the objects
    // themselves.
    const std::int64_t k = CPairTable::Canonical(p, q, m_Objects.GetSize());
    return k < m_Pairs.GetSize() ? GetItemFromIndex(static_cast<int>(k)) : nullptr;
}

CPairComponent* CPairCompArray::FindPair(const C3dObject* obj1, const C3dObject* obj2) const
{
    const int i = m_Pairs.IndexOfObjects(obj1, obj2);
    return i < 0 ? nullptr : m_Pairs.GetAt(i);
}

void CPairCompArray::AddObjectToList(C3dObject* obj)
{
    // A light is left out at every depth, together with what hangs below it, unlike in
    // BuildDefault.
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
    // These numbers are what a saved block is matched against, so they must be renewed after the
    // list changes.
    for (int i = 0; i < m_Objects.GetSize(); ++i)
        if (ObjectAt(i))
            ObjectAt(i)->PairCompareIndex = i;
}

// ---- text block ------------------------------------------------------------------------------------

namespace {
char* PutUnsigned(char* out, std::uint32_t value)
{
    // Digits are produced two at a time from the right: 1234 gives "34" from the table, then the
    // remaining 12 gives "12".
    static const char pairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                "8081828384858687888990919293949596979899";
    char digits[10];
    char* d = digits + 10;
    while (value >= 100) {
        const std::uint32_t two = value % 100;
        value /= 100;
        *--d = pairs[2 * two + 1];
        *--d = pairs[2 * two];
    }
    if (value >= 10) {
        *--d = pairs[2 * value + 1];
        *--d = pairs[2 * value];
    } else
        *--d = static_cast<char>('0' + value);
    const auto n = static_cast<size_t>(digits + 10 - d);
    std::memcpy(out, d, n);
    // Returns the end of the text and writes no terminator; out needs room for up to ten
    // characters.
    return out + n;
}

// One mask as strtoul reads it, cut to 32 bits.
std::uint32_t ParseMask(const char* begin, const char* end)
{
    // strtoul needs a terminated string, and the item ends inside the row. Text without a leading
    // number gives 0.
    const std::string item(begin, end);
    return static_cast<std::uint32_t>(std::strtoul(item.c_str(), nullptr, 10));
}

constexpr std::uint64_t kZeroDigits = 0x3030303030303030ull, kHighNibbles = 0xF0F0F0F0F0F0F0F0ull;

// The bytes of a word that are no digits, as the high nibbles of their lanes: a byte is a digit when
// its high nibble is 3 and its low nibble below 10; a carry out of a byte that is no digit reaches
// only the bytes after it.
inline std::uint64_t NonDigitLanes(std::uint64_t chunk)
{
    // Adding 6 lifts the characters after '9' out of the 3x range: 0x39 becomes 0x3F, but 0x3A
    // becomes 0x40 and shows up in the second term.
    return ((chunk & kHighNibbles) ^ kZeroDigits) | (((chunk + 0x0606060606060606ull) & kHighNibbles) ^ kZeroDigits);
}

// The value of a word of eight digits, the first in the lowest byte.
inline std::uint32_t EightDigitValue(std::uint64_t chunk)
{
    chunk -= kZeroDigits;
    // Joins neighbouring digits: for "12345678" bytes 0, 2, 4 and 6 now hold 12, 34, 56 and 78.
    chunk = chunk * 10 + (chunk >> 8);
    // The upper half of the sum collects 12 * 1000000 + 56 * 100 from the first product and 34 *
    // 10000 + 78 from the second, which makes 12345678.
    chunk = (((chunk & 0x000000FF000000FFull) * (100 + (1000000ull << 32))) +
             (((chunk >> 16) & 0x000000FF000000FFull) * (1 + (10000ull << 32)))) >>
            32;
    return static_cast<std::uint32_t>(chunk);
}

// The value of the first n (1..7) digits of a word: they are moved last, with '0' before them.
inline std::uint32_t LeadingDigitValue(std::uint64_t chunk, int n)
{
    // With "123," at the front and n = 3, the shift by five bytes drops the comma and what
    // follows, and the word reads "00000123". n of 0 or 8 would shift by 64 bits, which is
    // undefined.
    return EightDigitValue((chunk << (8 * (8 - n))) | (kZeroDigits >> (8 * n)));
}

constexpr std::uint64_t kPowersOfTen[9] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

// The leading run of decimal digits of [c, to) taken eight at a time: its value (modulo 2^64) and its
// end.
const char* ScanDigits(const char* c, const char* to, std::uint64_t& value)
{
    value = 0;
    // Eight bytes are loaded at once, so this runs only while that many remain before to; the loop
    // at the end takes the rest singly.
    while (to - c >= 8) {
        std::uint64_t chunk;
        std::memcpy(&chunk, c, 8);
        const std::uint64_t other = NonDigitLanes(chunk);
        // The lowest set bit lies in the first byte that is no digit, and dividing its position by
        // 8 gives that byte's index.
        const int n = other ? __builtin_ctzll(other) / 8 : 8; // digits at the front (little-endian)
        if (n == 0)
            return c;
        value = value * kPowersOfTen[n] + (n < 8 ? LeadingDigitValue(chunk, n) : EightDigitValue(chunk));
        c += n;
        if (n < 8)
            return c;
    }
    for (unsigned digit; c < to && (digit = static_cast<unsigned char>(*c) - unsigned{'0'}) < 10; ++c)
        value = value * 10 + digit;
    return c;
}

// The masks of one row: its text between "<" and ">" (the whole line when that is empty), split at ",".
void ParseMaskRow(const char* text, size_t length, std::vector<std::uint32_t>& masks)
{
    const char* end = text + length;
    const char* open = static_cast<const char*>(std::memchr(text, '<', length));
    const char* close = static_cast<const char*>(std::memchr(text, '>', length));
    const char* from = text;
    const char* to = end;
    if (!open)
        open = text - 1;
    if (close && open < close) {
        from = open + 1;
        to = close;
        // The blanks that the writer puts inside the brackets go first, so "< 5,7 >" leaves "5,7".
        while (from < to && (*from == ' ' || *from == '\t'))
            ++from;
        while (to > from && (to[-1] == ' ' || to[-1] == '\t'))
            --to;
        if (from == to) {
            from = text;
            to = end;
        }
    }
    // Plain digits are taken here; anything else goes to strtoul.
    for (const char* item = from;;) {
#if defined(__SSE2__)
        // The usual item, 1 to 15 digits and a comma with 16 bytes before to: its digits found in
        // one compare (what the scan below gives for it).
        if (to - item >= 16) {
            // Subtracting '0' as a byte maps digits to 0..9 and wraps lower characters to large
            // values, so one unsigned comparison with 9 finds the digits.
            const __m128i bytes = _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(item)), _mm_set1_epi8('0'));
            const auto digits = static_cast<unsigned>(
                _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(bytes, _mm_set1_epi8(9)), bytes)));
            const int n = __builtin_ctz(~digits); // 16 when all are digits
            if (n > 0 && n < 16 && item[n] == ',') {
                std::uint64_t lo;
                std::memcpy(&lo, item, 8);
                std::uint64_t value;
                // Fewer than eight digits fit one word; longer items take the first eight and then
                // append the rest. The one- and two-digit cases cover the longest 32-bit number,
                // which has ten digits.
                if (n < 8) {
                    value = LeadingDigitValue(lo, n);
                } else {
                    const std::uint64_t first = EightDigitValue(lo);
                    const int m = n - 8;
                    const unsigned d8 = static_cast<unsigned char>(item[8]) - unsigned{'0'};
                    const unsigned d9 = static_cast<unsigned char>(item[9]) - unsigned{'0'};
                    if (m <= 2) {
                        value = m == 0 ? first : m == 1 ? first * 10 + d8 : first * 100 + (d8 * 10 + d9);
                    } else {
                        std::uint64_t hi;
                        std::memcpy(&hi, item + 8, 8);
                        value = first * kPowersOfTen[m] + LeadingDigitValue(hi, m);
                    }
                }
                masks.push_back(static_cast<std::uint32_t>(value));
                item += n + 1;
                continue;
            }
        }
#endif
        std::uint64_t value;
        const char* c = ScanDigits(item, to, value);
        // Up to 19 digits cannot overflow 64 bits. Longer items, empty ones and those with other
        // characters go to strtoul, so a trailing comma still yields a mask of 0.
        if ((c == to || *c == ',') && c > item && c - item <= 19)
            masks.push_back(static_cast<std::uint32_t>(value));
        else {
            const char* comma = static_cast<const char*>(std::memchr(c, ',', static_cast<size_t>(to - c)));
            c = comma ? comma : to;
            masks.push_back(ParseMask(item, c));
        }
        if (c == to)
            break;
        item = c + 1;
    }
}

// The lines of a block, trimmed. Text lines are kept in one buffer; mask rows (lines that begin with
// "<" or a digit after the row count) are parsed as they are read and keep only their masks: no key,
// no row count and no tolerance line begins so, and a row's masks depend on its own text alone.
class BlockLines {
public:
    void Add(const char* text, size_t length)
    {
        // Each line ends in a zero byte inside the shared buffer. A pointer from operator[] can go
        // stale when another line is added, so pointers may be kept once the whole block is read.
        m_lines.push_back({m_text.size(), length, false});
        m_text.append(text, length);
        m_text.push_back('\0');
    }
    void AddRow(const char* text, size_t length)
    {
        const size_t first = m_rowMasks.size();
        ParseMaskRow(text, length, m_rowMasks);
        m_lines.push_back({first, m_rowMasks.size() - first, true});
    }
    size_t size() const { return m_lines.size(); }
    void ReserveRows(int rows)
    {
        m_lines.reserve(m_lines.size() + static_cast<size_t>(rows) + 16);
        m_rowMasks.reserve(static_cast<size_t>(rows) * 10);
    }
    bool IsRow(size_t i) const { return m_lines[i].row; }
    // The text of a text line; empty for a mask row.
    const char* operator[](size_t i) const { return m_lines[i].row ? "" : m_text.data() + m_lines[i].start; }
    size_t RowStart(size_t i) const { return m_lines[i].start; }
    size_t RowMasks(size_t i) const { return m_lines[i].length; }
    // The masks of line i appended to masks, parsed now for a text line.
    void AppendMasks(size_t i, std::vector<std::uint32_t>& masks) const
    {
        // Text lines are parsed on demand, which covers masks that were not recognised as rows
        // during reading. After TakeRowMasks the rows can no longer be appended this way.
        const Line& line = m_lines[i];
        if (!line.row)
            ParseMaskRow(m_text.data() + line.start, line.length, masks);
        else
            masks.insert(masks.end(), m_rowMasks.begin() + static_cast<std::ptrdiff_t>(line.start),
                         m_rowMasks.begin() + static_cast<std::ptrdiff_t>(line.start + line.length));
    }
    // The masks of every row, taken out of the block.
    std::vector<std::uint32_t> TakeRowMasks() { return std::move(m_rowMasks); }

private:
    struct Line {
        size_t start;  // text offset, or first mask of a row
        size_t length; // text length, or mask count of a row
        bool row;
    };
    std::string m_text;
    std::vector<Line> m_lines;
    std::vector<std::uint32_t> m_rowMasks;
};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
} // namespace

void CPairCompArray::WriteBlock(CArchive& ar, C3dWorld* world)
{
    const char* in = DefinitionIndent;
    // The list is rebuilt from the world, so flag positions follow the tree as it is when saving.
    BuildObjectList(world);
    const int n = m_Objects.GetSize();
    const std::int64_t P = static_cast<std::int64_t>(n) * (n - 1) / 2;
    const float firstSoft = m_Pairs.GetSize() > 0 ? m_Pairs.SoftAt(0) : 0.0f;
    WriteDefinitionLine(ar, "C3dPairCompArray {\r\n");
    WriteDefinitionLine(ar, "%s\tSoft    < %f >\r\n", in, static_cast<double>(firstSoft));
    WriteDefinitionLine(ar, "%s\tNum Pairs < %lld >\r\n", in, static_cast<long long>(P));
    WriteDefinitionLine(ar, "%s\tNum of Objects Compared < %d >\r\n", in, n);
    // A row holds ten masks of 32 flags, so the count is rounded up by 320: 321 pairs need 2 rows.
    WriteDefinitionLine(ar, "%s\tNum of Row < %lld >\r\n", in, static_cast<long long>((P + 319) / 320));

    // Flags and tolerances in canonical order, each taken from the first pair of its two objects in
    // the table: the table's own order (pairs appended later, a rebuilt list) does not decide which
    // pair gets which.
    const CPairTable& t = m_Pairs;
    const float base = t.m_soft;
    std::vector<std::uint32_t> masks;
    std::vector<std::uint32_t> seen;                   // positions with a pair; empty when all have one
    std::vector<std::pair<std::int64_t, float>> softs; // positions whose tolerance is not base
    std::unordered_map<const C3dObject*, int> position;
    position.reserve(static_cast<size_t>(n));
    bool unique = true;
    for (int p = 0; p < n && unique; ++p)
        unique = position.emplace(ObjectAt(p), p).second;
    // Copying the bits directly requires that the block lists the same objects in the same order
    // and that no record has moved to other objects. Tail pairs can then be passed over, as every
    // position has an earlier pair.
    bool asBlock = unique && static_cast<int>(t.m_objects.size()) == n;
    for (int p = 0; p < n && asBlock; ++p)
        asBlock = t.m_objects[static_cast<size_t>(p)] == ObjectAt(p);
    for (auto it = t.m_made.begin(); asBlock && it != t.m_made.end(); ++it) {
        int p, q;
        t.Positions(it->first, p, q);
        asBlock = SameObjects(it->second, t.m_objects[static_cast<size_t>(p)], t.m_objects[static_cast<size_t>(q)]);
    }
    if (asBlock) {
        // The block is the canonical pairs of this very list: its bits are the masks.
        masks = t.m_bits;
        for (const auto& made : t.m_made) {
            const std::uint32_t bit = 1u << (made.first & 31);
            std::uint32_t& word = masks[static_cast<size_t>(made.first >> 5)];
            // The file keeps one bit per pair, so a nonzero check of whatever value is stored as
            // set.
            word = made.second->m_Check ? word | bit : word & ~bit;
            if (made.second->m_Soft != base)
                softs.emplace_back(made.first, made.second->m_Soft);
        }
        for (const auto& own : t.m_softOf)
            if (own.second != base)
                softs.emplace_back(own.first, own.second);
    } else {
        masks.assign(Words(P), 0u);
        seen.assign(Words(P), 0u);
        auto mark = [&](std::int64_t k, int check, float soft) {
            const std::uint32_t bit = 1u << (k & 31);
            std::uint32_t& word = seen[static_cast<size_t>(k >> 5)];
            // Pairs are visited in index order, so the first one for a position stays, matching
            // what IndexOfObjects would return.
            if (word & bit)
                return;
            word |= bit;
            if (check)
                masks[static_cast<size_t>(k >> 5)] |= bit;
            if (soft != base)
                softs.emplace_back(k, soft);
        };
        if (unique) {
            auto placeOf = [&](const C3dObject* o) {
                const auto it = position.find(o);
                return it == position.end() ? -1 : it->second;
            };
            auto markPlaces = [&](std::int64_t a, std::int64_t b, int check, float soft) {
                // Pairs whose objects are no longer in the list have no position to be written to.
                if (a < 0 || b < 0 || a == b)
                    return;
                mark(CPairTable::Canonical(std::min(a, b), std::max(a, b), n), check, soft);
            };
            auto markRecord = [&](const CPairComponent* pair) {
                markPlaces(placeOf(pair->m_Obj1), placeOf(pair->m_Obj2), pair->m_Check, pair->m_Soft);
            };
            const auto blockObjects = static_cast<std::int64_t>(t.m_objects.size());
            std::vector<int> places(t.m_objects.size());
            for (size_t p = 0; p < places.size(); ++p)
                places[p] = placeOf(t.m_objects[p]);
            auto made = t.m_made.begin();
            std::int64_t k = 0;
            for (std::int64_t p = 0; p < blockObjects; ++p)
                for (std::int64_t q = p + 1; q < blockObjects; ++q, ++k) {
                    // A record is placed by the objects it names now. Skipping ahead still
                    // advances k through the loop header.
                    if (made != t.m_made.end() && made->first == k) {
                        markRecord(made->second);
                        ++made;
                        continue;
                    }
                    const auto own = t.m_softOf.empty() ? t.m_softOf.end() : t.m_softOf.find(static_cast<int>(k));
                    markPlaces(places[static_cast<size_t>(p)], places[static_cast<size_t>(q)], t.BitAt(k),
                               own == t.m_softOf.end() ? base : own->second);
                }
            for (const CPairComponent* pair : t.m_tail)
                markRecord(pair);
        } else {
            // A list naming an object twice: each position looked up by its two objects.
            std::int64_t k = 0;
            for (int p = 0; p < n; ++p)
                for (int q = p + 1; q < n; ++q, ++k)
                    if (const int i = t.IndexOfObjects(ObjectAt(p), ObjectAt(q)); i >= 0)
                        mark(k, t.CheckAt(i), t.SoftAt(i));
        }
    }
    // The entries were gathered in mixed order, and the writer below walks them in step with the
    // position.
    std::sort(softs.begin(), softs.end());
    std::int64_t withPair = P;
    if (!seen.empty()) {
        withPair = 0;
        for (const std::uint32_t word : seen)
            withPair += __builtin_popcount(word);
    }
    // Separate tolerance lines are needed once some position would differ from the single Soft
    // value: one without a pair, written as 0, one with the table's base value, or one listed in
    // softs.
    bool ownSofts = (withPair < P && 0.0f != firstSoft) ||
                    (withPair > static_cast<std::int64_t>(softs.size()) && base != firstSoft);
    for (const auto& own : softs)
        ownSofts = ownSofts || own.second != firstSoft;

    // Rows of up to ten masks, each row written as one line.
    char row[16 * 10];
    char* end = row;
    for (size_t m = 0; m < masks.size(); ++m) {
        if (m % 10 == 0) {
            std::memcpy(row, "\t< ", 3);
            end = row + 3;
        } else
            *end++ = ',';
        end = PutUnsigned(end, masks[m]);
        if (m % 10 == 9 || m + 1 == masks.size()) {
            *end = '\0';
            WriteDefinitionLine(ar, "%s%s >\r\n", row, in);
        }
    }
    // Tolerances of their own per pair, only when the pairs differ.
    if (ownSofts) {
        CString line, item;
        auto own = softs.begin();
        for (std::int64_t k = 0; k < P; ++k) {
            float soft = 0;
            // softs is sorted and holds each position once, so one step forward per match is
            // enough.
            if (own != softs.end() && own->first == k)
                soft = (own++)->second;
            else if (seen.empty() || CPairTable::BitAt(seen, k))
                soft = base;
            item.Format(k % 10 == 0 ? "< %f" : ",%f", static_cast<double>(soft));
            line += item;
            if (k % 10 == 9 || k + 1 == P) {
                WriteDefinitionLine(ar, "%s\tPair Soft %s >\r\n", in, line.GetString());
                line.Empty();
            }
        }
    }
    WriteDefinitionLine(ar, "%s}\r\n", in);
}

void CPairCompArray::Serialize(CArchive& ar, int version, C3dWorld* world)
{
    if (ar.IsStoring()) {
        WriteBlock(ar, world);
        return;
    }

    // Files before version 120 adjust the default pairs, so these are built first. Later files
    // bring the pairs themselves and need the object list alone.
    BuildDefault(world, version < 120 ? 0 : 1);
    CString line;
    // The oldest layout gives each pair a small block of its own: an opening line, two name lines,
    // a check, a tolerance and a closing line. Names that match no object are passed over.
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
    BlockLines lines;
    // Counts blocks opened inside this one, so that an inner "}" does not end the reading early.
    int depth = 0;
    bool rows = false; // the row count was read: mask rows follow
    while (ReadDefinitionLineAsIs(ar, line)) {
        const char* text = line.GetString();
        const char* end = text + line.GetLength();
        while (text < end && IsSpace(*text))
            ++text;
        while (end > text && IsSpace(end[-1]))
            --end;
        const auto length = static_cast<size_t>(end - text);
        if (length == 1 && *text == '}') {
            if (depth == 0)
                break;
            --depth;
        } else if (length > 2 && end[-1] == '{' && IsDefinitionBlockOpener(CString(text, static_cast<int>(length))))
            ++depth;
        if (rows && length > 0 && (*text == '<' || (*text >= '0' && *text <= '9'))) {
            lines.AddRow(text, length);
            continue;
        }
        lines.Add(text, length);
        // Rows are recognised just after the row count and from version 120 on; older blocks keep
        // their lines as text, because their rows hold object numbers and a colon.
        if (!rows && version >= 120 && length >= 10 && std::strncmp(text, "Num of Row", 10) == 0) {
            rows = true;
            // Room for the rows the count gives, ten masks each, within a bound a damaged count cannot pass.
            int count = 0;
            if (ScanDefinitionKey(lines[lines.size() - 1], "Num of Row < %d >", &count) == 1 && count > 0)
                lines.ReserveRows(std::min(count, 1 << 18));
        }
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
    // Searches every line for the key, so the order of the keys is free and the first match
    // counts.
    auto key = [&](const char* keyTemplate, auto* value) {
        for (size_t i = 0; i < lines.size(); ++i)
            if (ScanDefinitionKey(lines[i], keyTemplate, value) == 1)
                return true;
        return false;
    };
    key("Soft    < %f >", &soft);
    key("Num Pairs < %d >", &P);
    key("Num of Objects Compared < %d >", &N);
    // More than 65536 objects give more pairs than the table can number.
    if (P < 0 || N < 0 || N > 65536 || static_cast<std::int64_t>(P) != static_cast<std::int64_t>(N) * (N - 1) / 2) {
        RemoveAll();
        warn("give counts that do not fit together");
        return;
    }
    if (version < 120) {
        // Each line names one object and then pairs of object number and flag: "<3: 4,1,5,0>" sets
        // the pair 3-4 to checked and 3-5 to unchecked. Lines without a colon after "<" are other
        // keys.
        for (size_t i = 0; i < lines.size(); ++i) {
            const CString l(lines[i]);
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
        if (std::strncmp(lines[at], "Num of Row", 10) == 0)
            break;
    std::vector<std::uint32_t> masks;
    const size_t needed = Words(P);
    // Rows straight after the row count hold their masks in one run, taken whole when it suffices.
    size_t next = at + 1, count = 0;
    // RowStart 0 ensures that the first of these rows is also the first in the mask buffer;
    // otherwise the buffer's front would belong to some other line.
    if (next < lines.size() && lines.IsRow(next) && lines.RowStart(next) == 0)
        for (; next < lines.size() && lines.IsRow(next) && count < needed; ++next)
            count += lines.RowMasks(next);
    if (count >= needed) {
        masks = lines.TakeRowMasks();
        at = next;
    } else {
        // The masks do not stand in one run, so they are gathered line by line until there are
        // enough.
        masks.reserve(needed + 10);
        for (++at; at < lines.size() && masks.size() < needed; ++at)
            lines.AppendMasks(at, masks);
    }
    if (masks.size() < needed) {
        warn("hold fewer check flags than pairs");
        return;
    }
    // Drops surplus masks, so the vector has exactly the words for P pairs.
    masks.resize(needed);
    // The tolerance lines are looked for behind the mask rows. All lines have been added by now,
    // so the pointers stay valid.
    std::vector<const char*> softLines;
    for (; at < lines.size(); ++at)
        if (std::strncmp(lines[at], "Pair Soft", 9) == 0)
            softLines.push_back(lines[at]);
    ReadMasks(N, soft, std::move(masks), softLines);
}

// The pairs of a mask block: one flag per canonical position of the indices below N, since the writer
// wrote one for every position, so a missing object costs its own flags only.
void CPairCompArray::ReadMasks(int N, float soft, std::vector<std::uint32_t> masks,
                               const std::vector<const char*>& softLines)
{
    // The object of each index below N, found once: the first listed, as GetObjectByIndex finds it.
    std::vector<C3dObject*> byIndex(static_cast<size_t>(N), nullptr);
    // Runs backwards so that, when two objects share a number, the one listed first is written
    // last and stays.
    for (int i = m_Objects.GetSize() - 1; i >= 0; --i)
        if (C3dObject* o = ObjectAt(i); o && o->PairCompareIndex >= 0 && o->PairCompareIndex < N)
            byIndex[static_cast<size_t>(o->PairCompareIndex)] = o;
    // Indices whose object takes pairs, and their places among those.
    std::vector<int> place(static_cast<size_t>(N), -1);
    std::vector<C3dObject*> objects;
    std::vector<std::int64_t> present;
    for (int i = 0; i < N; ++i)
        if (C3dObject* o = byIndex[static_cast<size_t>(i)]; o && !IsPath(o)) {
            place[static_cast<size_t>(i)] = static_cast<int>(objects.size());
            objects.push_back(o);
            present.push_back(i);
        }
    const auto m = static_cast<std::int64_t>(objects.size());
    std::vector<std::uint32_t> bits;
    // With every number present the file's bits already are the new table's bits.
    if (m == N)
        bits = std::move(masks);
    else {
        bits.reserve(Words(m * (m - 1) / 2));
        BitWriter writer(bits);
        for (std::int64_t a = 0; a < m; ++a) {
            const std::int64_t i = present[static_cast<size_t>(a)];
            // Bit of the first pair in the file's row i. The file numbers its pairs by N, so N is
            // used here and not m.
            const std::int64_t row = CPairTable::Canonical(i, i + 1, N);
            for (std::int64_t b = a + 1; b < m;) {
                std::int64_t e = b + 1;
                // Extends the run while the file numbers are consecutive, since their bits then
                // lie side by side. With N = 4 and number 1 absent, row 0 copies bits 1 and 2, and
                // row 2 copies bit 5.
                while (e < m && present[static_cast<size_t>(e)] == present[static_cast<size_t>(e - 1)] + 1)
                    ++e;
                const std::int64_t j = present[static_cast<size_t>(b)];
                writer.Copy(masks, row + (j - i - 1), e - b);
                b = e;
            }
        }
        writer.Finish();
    }
    // Objects here are distinct, non-null and no spline paths, so no pair is left out and first
    // plus the canonical position is the index used for the tolerances below.
    const int first = m_Pairs.AddCanonical(std::move(objects), std::move(bits), soft);

    // Per-pair tolerances, when the pairs have their own.
    const auto P = static_cast<std::int64_t>(N) * (N - 1) / 2;
    std::int64_t s = 0;
    // i and j walk over all N numbers, absent ones included, and carry on from one line to the
    // next. The bound s < P stops the walk before j could reach N and index past place.
    int i = 0, j = 1;
    for (const char* softLine : softLines) {
        CString text;
        C3dWorld::ExtractStr(softLine, text);
        for (int from = 0; from < text.GetLength() && s < P; ++s) {
            int comma = text.Find(',', from);
            if (comma < 0)
                comma = text.GetLength();
            const int a = place[static_cast<size_t>(i)], b = place[static_cast<size_t>(j)];
            if (a >= 0 && b >= 0)
                m_Pairs.SetSoftAt(first + static_cast<int>(CPairTable::Canonical(a, b, m)),
                                  static_cast<float>(fw::AtoF(text.Mid(from, comma - from))));
            from = comma + 1;
            // The end of row i: the next pair is (i + 1, i + 2), so with N = 4 the walk goes from
            // (0,3) to (1,2).
            if (++j == N) {
                ++i;
                j = i + 1;
            }
        }
    }
}
