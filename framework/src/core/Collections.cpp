/*
 * Implements an object list addressed by opaque positions, a string-keyed string map and a sorted
 * set of ints. A list position is the address of a node, and the node holds its own iterator, so a
 * position leads back into the container without a search. That needs a node container whose
 * elements and iterators stay put while others are inserted or erased. Reading or stepping from a
 * null position throws, while a failed search is reported through the return value.
 */
#include "fw/Collections.h"

IMPLEMENT_DYNAMIC(CUIntArray, CObject)
IMPLEMENT_DYNAMIC(CObArray, CObject)
IMPLEMENT_DYNAMIC(CObList, CObject)
IMPLEMENT_DYNAMIC(CMapStringToString, CObject)

void fw::ThrowBadIndex() {
    throw CInvalidArgException("Array index out of range.");
}

void fw::ThrowNullPosition() {
    throw CInvalidArgException("Null list position.");
}

// CObList

CObList::CObList(int /*nBlockSize*/) {}

CObList::~CObList() = default;

// Null throws. Any other value must be the position of a node still in the list, because the cast
// cannot check it.
CObList::Node* CObList::FromPosition(POSITION position) {
    if (!position) fw::ThrowNullPosition();
    return reinterpret_cast<Node*>(position);
}

POSITION CObList::ToPosition(const Node& node) {
    return reinterpret_cast<POSITION>(const_cast<Node*>(&node));
}

// The iterator exists only after the insert, so a node goes in with an empty self and is completed
// here before its position is handed out.
POSITION CObList::Link(NodeList::iterator it) {
    it->self = it;
    return ToPosition(*it);
}

POSITION CObList::AddTail(CObject* newElement) {
    return Link(m_nodes.insert(m_nodes.end(), Node{newElement, {}}));
}

POSITION CObList::AddHead(CObject* newElement) {
    return Link(m_nodes.insert(m_nodes.begin(), Node{newElement, {}}));
}

CObject*& CObList::GetHead() {
    if (m_nodes.empty()) fw::ThrowNullPosition();
    return m_nodes.front().data;
}

CObject*& CObList::GetTail() {
    if (m_nodes.empty()) fw::ThrowNullPosition();
    return m_nodes.back().data;
}

POSITION CObList::GetHeadPosition() const {
    return m_nodes.empty() ? nullptr : ToPosition(m_nodes.front());
}

POSITION CObList::GetTailPosition() const {
    return m_nodes.empty() ? nullptr : ToPosition(m_nodes.back());
}

CObject*& CObList::GetAt(POSITION position) {
    return FromPosition(position)->data;
}

CObject* CObList::GetAt(POSITION position) const {
    return FromPosition(position)->data;
}

void CObList::SetAt(POSITION position, CObject* newElement) {
    FromPosition(position)->data = newElement;
}

// Steps before returning: rPosition becomes null at the tail, while the reference is to the
// element just left. A loop can therefore remove the old position, once done with the reference,
// and carry on from the new one.
CObject*& CObList::GetNext(POSITION& rPosition) {
    Node* node = FromPosition(rPosition);
    auto next = std::next(node->self);
    rPosition = next == m_nodes.end() ? nullptr : ToPosition(*next);
    return node->data;
}

CObject* CObList::GetNext(POSITION& rPosition) const {
    return const_cast<CObList*>(this)->GetNext(rPosition);
}

CObject*& CObList::GetPrev(POSITION& rPosition) {
    Node* node = FromPosition(rPosition);
    rPosition = node->self == m_nodes.begin() ? nullptr : ToPosition(*std::prev(node->self));
    return node->data;
}

CObject* CObList::GetPrev(POSITION& rPosition) const {
    return const_cast<CObList*>(this)->GetPrev(rPosition);
}

// Compares pointers, not contents. The search begins after startAfter, so passing back the last
// hit finds the next duplicate; null begins at the head.
POSITION CObList::Find(CObject* searchValue, POSITION startAfter) const {
    auto it = startAfter ? std::next(FromPosition(startAfter)->self) : const_cast<NodeList&>(m_nodes).begin();
    for (; it != m_nodes.end(); ++it) {
        if (it->data == searchValue) return ToPosition(*it);
    }
    return nullptr;
}

// Walks from the head, so the cost grows with nIndex. An index outside the list gives null, not an
// exception.
POSITION CObList::FindIndex(int nIndex) const {
    if (nIndex < 0 || nIndex >= GetCount()) return nullptr;
    auto it = m_nodes.begin();
    std::advance(it, nIndex);
    return ToPosition(*it);
}

// Erases the node without deleting the object it points to. The position must not be used
// afterwards.
void CObList::RemoveAt(POSITION position) {
    m_nodes.erase(FromPosition(position)->self);
}

void CObList::RemoveAll() {
    m_nodes.clear();
}

// CMapStringToString

BOOL CMapStringToString::Lookup(const char* key, CString& rValue) const {
    auto it = m_map.find(CString(key));
    if (it == m_map.end()) return FALSE;
    // Reached only on a hit, so rValue keeps its old content when the key is missing.
    rValue = it->second;
    return TRUE;
}

void CMapStringToString::SetAt(const char* key, const char* newValue) {
    m_map[CString(key)] = newValue;
}

// A missing key is inserted with a default value; use Lookup to test for a key without growing the
// map.
CString& CMapStringToString::operator[](const char* key) {
    return m_map[CString(key)];
}

BOOL CMapStringToString::RemoveKey(const char* key) {
    return m_map.erase(CString(key)) ? TRUE : FALSE;
}

// fw::SortedIntList

int fw::SortedIntList::IndexOf(int value) const {
    // With values 2, 5, 9, a search for 5 returns 1; a search for 6 stops at 9, which differs, and
    // returns -1.
    auto it = std::lower_bound(m_values.begin(), m_values.end(), value);
    return (it != m_values.end() && *it == value) ? static_cast<int>(it - m_values.begin()) : -1;
}

// Inserting at the lower bound keeps the values ascending and unique, which the binary searches
// rely on. A duplicate changes nothing and returns false.
bool fw::SortedIntList::Insert(int value) {
    auto it = std::lower_bound(m_values.begin(), m_values.end(), value);
    if (it != m_values.end() && *it == value) return false;
    m_values.insert(it, value);
    return true;
}

bool fw::SortedIntList::Remove(int value) {
    auto it = std::lower_bound(m_values.begin(), m_values.end(), value);
    if (it == m_values.end() || *it != value) return false;
    m_values.erase(it);
    return true;
}

int fw::SortedIntList::GetAt(int nIndex) const {
    if (nIndex < 0 || nIndex >= GetCount()) fw::ThrowBadIndex();
    return m_values[static_cast<std::size_t>(nIndex)];
}
