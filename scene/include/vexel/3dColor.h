// Colours of the scene library: the named RGBA colour, the per-vertex colour array of a mesh and the
// world's list of named colours with its colour definition file.
#pragma once

#include <vector>

#include "fw/Archive.h"
#include "fw/Collections.h"
#include "fw/ItemList.h"
#include "fw/Object.h"
#include "fw/String.h"

class C3dColor : public CObject {
    DECLARE_DYNAMIC(C3dColor)
public:
    C3dColor() = default;
    C3dColor(const C3dColor&) = default;
    C3dColor& operator=(const C3dColor&) = default;
    ~C3dColor() override = default;

    static C3dColor* Create(CString name, float r, float g, float b, float a);

    // 1 when all four components are exactly equal; names are not compared.
    int Compare(C3dColor* other);
    // 1 when each component differs from the given one by at most tolerance.
    int Compare(float r, float g, float b, float a, float tolerance);
    // 1 when each component differs by strictly less than tolerance.
    int Compare(C3dColor* other, float tolerance);

    // Writes or reads a colour block; the opener has been read by the caller.
    void Serialize(CArchive& ar, int version);
    using CObject::Serialize;

    void GetColor(C3dColor* target);
    void SetColor(C3dColor* source);
    void GetColor3f(float* r, float* g, float* b);
    void SetColor3f(float r, float g, float b);
    void SetColor3fv(C3dColor* source);
    void SetColor3fv(float* const rgb);
    void GetColor4f(float* r, float* g, float* b, float* a);
    void GetColor4fv(C3dColor* target);
    void SetColor4f(float r, float g, float b, float a);
    void SetColor4fv(float* const rgba);
    void SetColor4fv(C3dColor* source);
    // factor at most 1 scales all four components; a larger factor changes nothing.
    void ScaleColor(float factor);
    void Compliment(float* const out);

    CString m_strName = "<none>";
    float m_fRed = 1, m_fGreen = 1, m_fBlue = 1, m_fAlpha = 1;
};

class C3dColorArray {
public:
    C3dColorArray() = default;
    virtual ~C3dColorArray() = default;
    C3dColorArray(const C3dColorArray&) = delete;
    C3dColorArray& operator=(const C3dColorArray&) = delete;

    int Create(int n);
    int SetArraySize(int n);
    int Add(float r, float g, float b, float a);
    int Remove(C3dColor* element);
    int Copy(C3dColorArray* target);
    // Writes or reads count colour lines (the mesh writes and reads the count line).
    void Serialize(CArchive& ar, int version, int flags);
    C3dColor* Find(float r, float g, float b, float a, float tolerance);
    int GetIndex(C3dColor* element);

    int GetCount() const { return m_nCount; }
    C3dColor* GetAt(int index) { return index >= 0 && index < m_nCount ? &m_block[index] : nullptr; }

private:
    std::vector<C3dColor> m_block;
    bool m_hasBlock = false;
    int m_nCount = 0;
};

class C3dColorList : public CObList {
    DECLARE_DYNAMIC(C3dColorList)
public:
    C3dColorList() = default;
    ~C3dColorList() override;

    void Append(C3dColor* color) { AddTail(color); }
    C3dColor* GetAt(POSITION& pos) { return static_cast<C3dColor*>(CObList::GetAt(pos)); }
    C3dColor* GetNext(POSITION& pos) { return static_cast<C3dColor*>(CObList::GetNext(pos)); }

    // "<None>" then every colour; selects current by name prefix. Returns the last colour of the list.
    C3dColor* LoadComboBox(fw::ItemList* box, C3dColor* current);
    C3dColor* LoadListBox(fw::ItemList* box);

    void LoadColors(CString path);
    void SaveColors(CString path);
    void Serialize(CArchive& ar, int version);
    using CObList::Serialize;

    void Remove(C3dColor* color);
    void Delete(C3dColor* color);
    void DeleteAll();
    C3dColor* Find(C3dColor* probe);
    C3dColor* Find(CString name);
    C3dColor* Find(float r, float g, float b);
    C3dColor* GetColor(int index);
    int GetIndex(C3dColor* color);
};
