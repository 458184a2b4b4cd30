// CString: 8-bit text with value semantics (bytes, no code-page conversion); CStringArray.
#pragma once

#include <compare>
#include <concepts>
#include <cstdarg>
#include <string>
#include <string_view>
#include <vector>

#include "fw/Object.h"

class CString {
public:
    CString() = default;
    CString(const char* psz) : m_s(psz ? psz : "") {}
    CString(const char* pch, int nLength) : m_s(pch ? pch : "", pch && nLength > 0 ? nLength : 0) {}
    explicit CString(char ch, int nRepeat = 1) : m_s(nRepeat > 0 ? nRepeat : 0, ch) {}
    CString(const std::string& s) : m_s(s) {}
    CString(std::string&& s) : m_s(std::move(s)) {}
    CString(std::string_view s) : m_s(s) {}

    CString& operator=(const char* psz);
    CString& operator=(char ch);

    operator const char*() const { return m_s.c_str(); }
    const char* GetString() const { return m_s.c_str(); }
    const std::string& str() const { return m_s; }

    int GetLength() const { return static_cast<int>(m_s.size()); }
    bool IsEmpty() const { return m_s.empty(); }
    void Empty() { m_s.clear(); }

    // Index outside the text gives CInvalidArgException.
    char GetAt(int nIndex) const;
    void SetAt(int nIndex, char ch);
    template <std::integral I> char operator[](I nIndex) const { return GetAt(static_cast<int>(nIndex)); }

    CString& operator+=(const CString& s);
    CString& operator+=(const char* psz);
    CString& operator+=(char ch);
    void Append(const char* psz) { *this += psz; }
    void AppendChar(char ch) { m_s.push_back(ch); }

    friend CString operator+(const CString& a, const CString& b);
    friend CString operator+(const CString& a, const char* b);
    friend CString operator+(const char* a, const CString& b);
    friend CString operator+(const CString& a, char b);
    friend CString operator+(char a, const CString& b);

    friend bool operator==(const CString& a, const CString& b) { return a.m_s == b.m_s; }
    // As Compare(b) == 0, inline: the length of a literal is known where it is compared.
    friend bool operator==(const CString& a, const char* b) { return a.m_s == std::string_view(b ? b : ""); }
    friend std::strong_ordering operator<=>(const CString& a, const CString& b) { return a.Compare(b) <=> 0; }
    friend std::strong_ordering operator<=>(const CString& a, const char* b) { return a.Compare(b) <=> 0; }

    // Byte-wise comparison (as unsigned char); negative, 0 or positive.
    int Compare(const char* psz) const;
    // As Compare, with ASCII letters folded to lower case.
    int CompareNoCase(const char* psz) const;

    // Index of the first match at or after nStart, or -1.
    int Find(char ch, int nStart = 0) const;
    int Find(const char* pszSub, int nStart = 0) const;
    // Index of the last occurrence of ch, or -1.
    int ReverseFind(char ch) const;
    // Index of the first byte that is one of pszCharSet, or -1.
    int FindOneOf(const char* pszCharSet) const;

    // Sub-texts; counts and positions outside the text are clipped to it.
    CString Left(int nCount) const;
    CString Mid(int nFirst) const;
    CString Mid(int nFirst, int nCount) const;
    CString Right(int nCount) const;

    // Without an argument: blank, tab, CR, LF, VT and FF.
    CString& Trim();
    CString& Trim(char chTarget);
    CString& Trim(const char* pszTargets);
    CString& TrimLeft();
    CString& TrimLeft(char chTarget);
    CString& TrimLeft(const char* pszTargets);
    CString& TrimRight();
    CString& TrimRight(char chTarget);
    CString& TrimRight(const char* pszTargets);

    // ASCII letters only; other bytes are left as they are.
    CString& MakeUpper();
    CString& MakeLower();

    // Number of replacements made; an empty pszOld replaces nothing.
    int Replace(char chOld, char chNew);
    int Replace(const char* pszOld, const char* pszNew);
    int Remove(char ch);
    // Return the new length; positions are clipped to the text.
    int Insert(int nIndex, char ch);
    int Insert(int nIndex, const char* psz);
    int Delete(int nIndex, int nCount = 1);

    // printf formatting, always in the C locale; any length.
    void Format(const char* pszFormat, ...) __attribute__((format(printf, 2, 3)));
    void FormatV(const char* pszFormat, va_list args);
    void AppendFormat(const char* pszFormat, ...) __attribute__((format(printf, 2, 3)));

    // Writable buffer of at least nMinBufLength bytes plus a terminating null, holding the current text.
    // ReleaseBuffer(-1) takes the length up to the first null; ReleaseBuffer(n) keeps n bytes.
    char* GetBuffer(int nMinBufLength);
    char* GetBuffer() { return GetBuffer(0); }
    char* GetBufferSetLength(int nNewLength) {
        m_s.resize(static_cast<std::size_t>(nNewLength > 0 ? nNewLength : 0), '\0');
        return m_s.data();
    }
    void ReleaseBuffer(int nNewLength = -1);

    // Text of string-table entry nID through the installed loader; FALSE (text unchanged) when unknown.
    BOOL LoadString(UINT nID);

private:
    std::string m_s;
};

namespace fw {
// The string-table code installs the loader that CString::LoadString uses. Returns the previous one.
using StringLoader = bool (*)(UINT nID, CString& text);
StringLoader SetStringLoader(StringLoader loader);

// printf formatting in the C locale into a std::string.
std::string FormatC(const char* pszFormat, ...) __attribute__((format(printf, 1, 2)));
std::string FormatCV(const char* pszFormat, va_list args);
} // namespace fw

template <> struct std::hash<CString> {
    std::size_t operator()(const CString& s) const noexcept { return std::hash<std::string>{}(s.str()); }
};

class CStringArray : public CObject {
    DECLARE_DYNAMIC(CStringArray)
public:
    CStringArray() = default;
    CStringArray(const CStringArray&) = default;
    CStringArray& operator=(const CStringArray&) = default;

    int GetSize() const { return static_cast<int>(m_data.size()); }
    int GetCount() const { return GetSize(); }
    int GetUpperBound() const { return GetSize() - 1; }
    bool IsEmpty() const { return m_data.empty(); }
    // The growth step only tunes allocation.
    void SetSize(int nNewSize, int nGrowBy = -1);
    void RemoveAll() { m_data.clear(); }

    // Index outside the array gives CInvalidArgException.
    const CString& GetAt(int nIndex) const;
    CString& ElementAt(int nIndex);
    void SetAt(int nIndex, const char* newElement);
    const CString& operator[](int nIndex) const { return GetAt(nIndex); }
    CString& operator[](int nIndex) { return ElementAt(nIndex); }

    int Add(const char* newElement);
    int Add(const CString& newElement);
    // Grows the array when nIndex is past the end.
    void SetAtGrow(int nIndex, const char* newElement);
    void InsertAt(int nIndex, const char* newElement, int nCount = 1);
    void RemoveAt(int nIndex, int nCount = 1);
    int Append(const CStringArray& src);
    void Copy(const CStringArray& src) { m_data = src.m_data; }

    auto begin() { return m_data.begin(); }
    auto end() { return m_data.end(); }
    auto begin() const { return m_data.begin(); }
    auto end() const { return m_data.end(); }

private:
    std::vector<CString> m_data;
};
