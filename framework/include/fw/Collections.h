// Arrays, pointer lists and maps with the members the code base calls; std containers underneath.
// Indices outside an array and null list positions raise CInvalidArgException.
#pragma once

#include <algorithm>
#include <list>
#include <unordered_map>
#include <vector>

#include "fw/Exceptions.h"
#include "fw/String.h"

namespace fw {
[[noreturn]] void ThrowBadIndex();
[[noreturn]] void ThrowNullPosition();
} // namespace fw

// Growable array of values. The growth step only tunes allocation; new elements are value-initialised.
template <class TYPE, class ARG_TYPE = const TYPE&> class CArray : public CObject {
public:
    CArray() = default;
    CArray(const CArray&) = default;
    CArray& operator=(const CArray&) = default;
    CArray(CArray&&) noexcept = default;
    CArray& operator=(CArray&&) noexcept = default;

    int GetSize() const { return static_cast<int>(m_data.size()); }
    int GetCount() const { return GetSize(); }
    int GetUpperBound() const { return GetSize() - 1; }
    bool IsEmpty() const { return m_data.empty(); }

    void SetSize(int nNewSize, int nGrowBy = -1) {
        if (nNewSize < 0) fw::ThrowBadIndex();
        if (nGrowBy > 0 && m_data.capacity() < static_cast<std::size_t>(nNewSize))
            m_data.reserve(static_cast<std::size_t>(nNewSize) + static_cast<std::size_t>(nGrowBy));
        m_data.resize(static_cast<std::size_t>(nNewSize));
    }
    void RemoveAll() { m_data.clear(); }
    void FreeExtra() { m_data.shrink_to_fit(); }

    const TYPE& GetAt(int nIndex) const { return m_data[Checked(nIndex)]; }
    TYPE& GetAt(int nIndex) { return m_data[Checked(nIndex)]; }
    TYPE& ElementAt(int nIndex) { return m_data[Checked(nIndex)]; }
    void SetAt(int nIndex, ARG_TYPE newElement) { m_data[Checked(nIndex)] = newElement; }
    const TYPE& operator[](int nIndex) const { return GetAt(nIndex); }
    TYPE& operator[](int nIndex) { return GetAt(nIndex); }

    // Null when the array is empty.
    const TYPE* GetData() const { return m_data.empty() ? nullptr : m_data.data(); }
    TYPE* GetData() { return m_data.empty() ? nullptr : m_data.data(); }

    int Add(ARG_TYPE newElement) {
        m_data.push_back(newElement);
        return GetSize() - 1;
    }
    // Grows the array when nIndex is past the end.
    void SetAtGrow(int nIndex, ARG_TYPE newElement) {
        if (nIndex < 0) fw::ThrowBadIndex();
        if (nIndex >= GetSize()) m_data.resize(static_cast<std::size_t>(nIndex) + 1);
        m_data[static_cast<std::size_t>(nIndex)] = newElement;
    }
    // An index past the end grows the array first.
    void InsertAt(int nIndex, ARG_TYPE newElement, int nCount = 1) {
        if (nIndex < 0 || nCount < 0) fw::ThrowBadIndex();
        const TYPE value = newElement;
        if (nIndex > GetSize()) m_data.resize(static_cast<std::size_t>(nIndex));
        m_data.insert(m_data.begin() + nIndex, static_cast<std::size_t>(nCount), value);
    }
    void RemoveAt(int nIndex, int nCount = 1) {
        if (nIndex < 0 || nCount < 0 || nIndex > GetSize() - nCount) fw::ThrowBadIndex();
        m_data.erase(m_data.begin() + nIndex, m_data.begin() + nIndex + nCount);
    }
    int Append(const CArray& src) {
        const int first = GetSize();
        m_data.insert(m_data.end(), src.m_data.begin(), src.m_data.end());
        return first;
    }
    void Copy(const CArray& src) { m_data = src.m_data; }

    auto begin() { return m_data.begin(); }
    auto end() { return m_data.end(); }
    auto begin() const { return m_data.begin(); }
    auto end() const { return m_data.end(); }

private:
    std::size_t Checked(int nIndex) const {
        if (nIndex < 0 || nIndex >= GetSize()) fw::ThrowBadIndex();
        return static_cast<std::size_t>(nIndex);
    }

    std::vector<TYPE> m_data;
};

class CUIntArray : public CArray<UINT, UINT> {
    DECLARE_DYNAMIC(CUIntArray)
};

// Array of object pointers. It does not own them: an owning class deletes its elements itself.
class CObArray : public CArray<CObject*, CObject*> {
    DECLARE_DYNAMIC(CObArray)
};

// Doubly linked list of object pointers walked with POSITION values. It does not own the objects.
class CObList : public CObject {
    DECLARE_DYNAMIC(CObList)
public:
    explicit CObList(int nBlockSize = 10);
    CObList(const CObList&) = delete;
    CObList& operator=(const CObList&) = delete;
    ~CObList() override;

    int GetCount() const { return static_cast<int>(m_nodes.size()); }
    int GetSize() const { return GetCount(); }
    bool IsEmpty() const { return m_nodes.empty(); }

    POSITION AddTail(CObject* newElement);
    POSITION AddHead(CObject* newElement);
    // Head or tail element; CInvalidArgException when the list is empty.
    CObject*& GetHead();
    CObject*& GetTail();

    // Null when the list is empty.
    POSITION GetHeadPosition() const;
    POSITION GetTailPosition() const;

    // The element at position; the position is not moved.
    CObject*& GetAt(POSITION position);
    CObject* GetAt(POSITION position) const;
    void SetAt(POSITION position, CObject* newElement);
    // The element at rPosition; rPosition moves to the next (or previous) element, null past the end.
    CObject*& GetNext(POSITION& rPosition);
    CObject* GetNext(POSITION& rPosition) const;
    CObject*& GetPrev(POSITION& rPosition);
    CObject* GetPrev(POSITION& rPosition) const;

    // Position of the first element equal to searchValue after startAfter (from the head when null).
    POSITION Find(CObject* searchValue, POSITION startAfter = nullptr) const;
    // Position of the element with that 0-based index, or null.
    POSITION FindIndex(int nIndex) const;

    // Removes the element at position; the object is not deleted.
    void RemoveAt(POSITION position);
    void RemoveAll();

private:
    struct Node;
    using NodeList = std::list<Node>;
    struct Node {
        CObject* data;
        NodeList::iterator self;
    };

    static Node* FromPosition(POSITION position);
    static POSITION ToPosition(const Node& node);
    POSITION Link(NodeList::iterator it);

    NodeList m_nodes;
};

// Map from text to text; keys are compared case-sensitively.
class CMapStringToString : public CObject {
    DECLARE_DYNAMIC(CMapStringToString)
public:
    CMapStringToString() = default;

    int GetCount() const { return static_cast<int>(m_map.size()); }
    int GetSize() const { return GetCount(); }
    bool IsEmpty() const { return m_map.empty(); }

    // TRUE and the value when the key is present; rValue is unchanged otherwise.
    BOOL Lookup(const char* key, CString& rValue) const;
    void SetAt(const char* key, const char* newValue);
    CString& operator[](const char* key);
    BOOL RemoveKey(const char* key);
    void RemoveAll() { m_map.clear(); }

private:
    std::unordered_map<CString, CString> m_map;
};

namespace fw {

// Ascending list of distinct ints with binary search (line-number breakpoints and the like).
class SortedIntList {
public:
    int GetCount() const { return static_cast<int>(m_values.size()); }
    bool IsEmpty() const { return m_values.empty(); }
    bool Contains(int value) const { return std::binary_search(m_values.begin(), m_values.end(), value); }
    // Index of value, or -1.
    int IndexOf(int value) const;
    // Inserts value before the first entry not smaller than it; false when it is already there.
    bool Insert(int value);
    // False when value is not in the list.
    bool Remove(int value);
    void RemoveAll() { m_values.clear(); }
    // Index outside the list raises CInvalidArgException.
    int GetAt(int nIndex) const;
    const std::vector<int>& Values() const { return m_values; }

private:
    std::vector<int> m_values;
};

} // namespace fw
