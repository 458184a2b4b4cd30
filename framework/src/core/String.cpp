/*
 * Implements a string class over std::string, with int indexes and tolerance for null pointers,
 * together with printf-style formatting and an array of strings. Substring and editing calls clamp
 * their positions to the text, whereas access to a single character or array element throws when
 * out of range. Formatting passes through one helper that runs under the C locale, so a decimal
 * point does not depend on the user's settings. Loading a string by number is delegated to a
 * replaceable callback held in an atomic.
 */
#include "fw/String.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include "CLocale.h"
#include "fw/Exceptions.h"

IMPLEMENT_DYNAMIC(CStringArray, CObject)

namespace {

constexpr const char* kWhitespace = " \t\r\n\v\f";

// Null until a loader is set; LoadString then returns FALSE.
std::atomic<fw::StringLoader> g_loader{nullptr};

// The result may equal size, which is a valid place to insert at or cut from but not a character.
int ClampIndex(int n, int size) {
    return n < 0 ? 0 : (n > size ? size : n);
}

char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

char UpperAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Appends to out, and leaves it unchanged for a null format or a formatting error. args is only
// copied, because vsnprintf uses up the list it is given and a long text needs a second pass.
void AppendFormatted(std::string& out, const char* fmt, va_list args) {
    if (!fmt) return;
    fw::detail::CLocaleScope cLocale;
    char small[512];
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(small, sizeof small, fmt, copy);
    va_end(copy);
    if (n < 0) return;
    // n excludes the terminator, so 511 characters fit the local buffer and 512 already take the
    // second pass.
    if (static_cast<std::size_t>(n) < sizeof small) {
        out.append(small, static_cast<std::size_t>(n));
        return;
    }
    const std::size_t start = out.size();
    // The extra byte holds the terminator that vsnprintf writes; the last resize drops it again.
    out.resize(start + static_cast<std::size_t>(n) + 1);
    va_copy(copy, args);
    std::vsnprintf(out.data() + start, static_cast<std::size_t>(n) + 1, fmt, copy);
    va_end(copy);
    out.resize(start + static_cast<std::size_t>(n));
}

} // namespace

CString& CString::operator=(const char* psz) {
    // Null is stored as the empty text.
    m_s = psz ? psz : "";
    return *this;
}

CString& CString::operator=(char ch) {
    m_s.assign(1, ch);
    return *this;
}

char CString::GetAt(int nIndex) const {
    if (nIndex < 0 || nIndex >= GetLength()) fw::ThrowInvalidArg("CString index out of range");
    return m_s[static_cast<std::size_t>(nIndex)];
}

void CString::SetAt(int nIndex, char ch) {
    if (nIndex < 0 || nIndex >= GetLength()) fw::ThrowInvalidArg("CString index out of range");
    m_s[static_cast<std::size_t>(nIndex)] = ch;
}

CString& CString::operator+=(const CString& s) {
    m_s += s.m_s;
    return *this;
}

CString& CString::operator+=(const char* psz) {
    if (psz) m_s += psz;
    return *this;
}

CString& CString::operator+=(char ch) {
    m_s.push_back(ch);
    return *this;
}

CString operator+(const CString& a, const CString& b) {
    return CString(a.m_s + b.m_s);
}

CString operator+(const CString& a, const char* b) {
    CString r(a);
    r += b;
    return r;
}

CString operator+(const char* a, const CString& b) {
    CString r(a);
    r += b;
    return r;
}

CString operator+(const CString& a, char b) {
    CString r(a);
    r += b;
    return r;
}

CString operator+(char a, const CString& b) {
    CString r(a);
    r += b;
    return r;
}

// Reduces the result to -1, 0 or 1, so callers may compare it with those values. Null compares
// like the empty string.
int CString::Compare(const char* psz) const {
    const int c = m_s.compare(psz ? psz : "");
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int CString::CompareNoCase(const char* psz) const {
    const char* p = psz ? psz : "";
    const std::size_t n = std::strlen(p);
    const std::size_t common = std::min(n, m_s.size());
    for (std::size_t i = 0; i < common; ++i) {
        // Folds ASCII letters only, and compares as unsigned so that bytes above 127 sort after
        // ASCII even where char is signed.
        const auto a = static_cast<unsigned char>(LowerAscii(m_s[i]));
        const auto b = static_cast<unsigned char>(LowerAscii(p[i]));
        if (a != b) return a < b ? -1 : 1;
    }
    // With an equal common part the shorter text comes first: "abc" against "ABCD" gives -1.
    return m_s.size() < n ? -1 : (m_s.size() > n ? 1 : 0);
}

int CString::Find(char ch, int nStart) const {
    if (nStart < 0) nStart = 0;
    if (nStart >= GetLength()) return -1;
    const auto pos = m_s.find(ch, static_cast<std::size_t>(nStart));
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::Find(const char* pszSub, int nStart) const {
    if (!pszSub) return -1;
    if (nStart < 0) nStart = 0;
    // Unlike the search for a character, a start equal to the length is allowed, so an empty
    // substring is found there.
    if (nStart > GetLength()) return -1;
    const auto pos = m_s.find(pszSub, static_cast<std::size_t>(nStart));
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::ReverseFind(char ch) const {
    const auto pos = m_s.rfind(ch);
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::FindOneOf(const char* pszCharSet) const {
    if (!pszCharSet || !*pszCharSet) return -1;
    const auto pos = m_s.find_first_of(pszCharSet);
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

CString CString::Left(int nCount) const {
    return CString(m_s.substr(0, static_cast<std::size_t>(ClampIndex(nCount, GetLength()))));
}

CString CString::Mid(int nFirst) const {
    return Mid(nFirst, GetLength());
}

// Clamps the start first, then the count to what is left: on "hello", Mid(3, 10) gives "lo".
// Positions out of range shorten the result and do not throw.
CString CString::Mid(int nFirst, int nCount) const {
    const int first = ClampIndex(nFirst, GetLength());
    const int count = ClampIndex(nCount, GetLength() - first);
    return CString(m_s.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(count)));
}

CString CString::Right(int nCount) const {
    const int count = ClampIndex(nCount, GetLength());
    return CString(m_s.substr(static_cast<std::size_t>(GetLength() - count)));
}

CString& CString::Trim() {
    return Trim(kWhitespace);
}

CString& CString::Trim(char chTarget) {
    // The set is passed as a C string, so trimming '\0' means an empty set and changes nothing.
    const char set[2] = {chTarget, '\0'};
    return Trim(set);
}

CString& CString::Trim(const char* pszTargets) {
    TrimRight(pszTargets);
    return TrimLeft(pszTargets);
}

CString& CString::TrimLeft() {
    return TrimLeft(kWhitespace);
}

CString& CString::TrimLeft(char chTarget) {
    const char set[2] = {chTarget, '\0'};
    return TrimLeft(set);
}

CString& CString::TrimLeft(const char* pszTargets) {
    if (!pszTargets || !*pszTargets) return *this;
    const auto pos = m_s.find_first_not_of(pszTargets);
    // When the whole text consists of target characters, pos is npos and everything is erased.
    m_s.erase(0, pos == std::string::npos ? m_s.size() : pos);
    return *this;
}

CString& CString::TrimRight() {
    return TrimRight(kWhitespace);
}

CString& CString::TrimRight(char chTarget) {
    const char set[2] = {chTarget, '\0'};
    return TrimRight(set);
}

CString& CString::TrimRight(const char* pszTargets) {
    if (!pszTargets || !*pszTargets) return *this;
    const auto pos = m_s.find_last_not_of(pszTargets);
    m_s.erase(pos == std::string::npos ? 0 : pos + 1);
    return *this;
}

CString& CString::MakeUpper() {
    for (char& c : m_s)
        c = UpperAscii(c);
    return *this;
}

CString& CString::MakeLower() {
    for (char& c : m_s)
        c = LowerAscii(c);
    return *this;
}

int CString::Replace(char chOld, char chNew) {
    int count = 0;
    for (char& c : m_s) {
        if (c == chOld) {
            c = chNew;
            ++count;
        }
    }
    return count;
}

// Returns the number of replacements. Matches do not overlap and inserted text is not searched
// again: replacing "aa" by "b" in "aaa" gives "ba" and returns 1. A null pszNew deletes the
// matches.
int CString::Replace(const char* pszOld, const char* pszNew) {
    if (!pszOld || !*pszOld) return 0;
    const std::string_view oldText(pszOld);
    const std::string_view newText(pszNew ? pszNew : "");
    std::string out;
    int count = 0;
    std::size_t from = 0;
    for (auto pos = m_s.find(oldText); pos != std::string::npos; pos = m_s.find(oldText, from)) {
        // The result is built apart from m_s, which keeps the search positions valid and lets
        // pszNew point into this text.
        out.append(m_s, from, pos - from);
        out.append(newText);
        from = pos + oldText.size();
        ++count;
    }
    if (count) {
        out.append(m_s, from, std::string::npos);
        m_s.swap(out);
    }
    return count;
}

int CString::Remove(char ch) {
    const auto old = m_s.size();
    m_s.erase(std::remove(m_s.begin(), m_s.end(), ch), m_s.end());
    return static_cast<int>(old - m_s.size());
}

int CString::Insert(int nIndex, char ch) {
    m_s.insert(static_cast<std::size_t>(ClampIndex(nIndex, GetLength())), 1, ch);
    return GetLength();
}

int CString::Insert(int nIndex, const char* psz) {
    if (psz) m_s.insert(static_cast<std::size_t>(ClampIndex(nIndex, GetLength())), psz);
    return GetLength();
}

int CString::Delete(int nIndex, int nCount) {
    const int first = ClampIndex(nIndex, GetLength());
    const int count = ClampIndex(nCount, GetLength() - first);
    m_s.erase(static_cast<std::size_t>(first), static_cast<std::size_t>(count));
    return GetLength();
}

void CString::Format(const char* pszFormat, ...) {
    va_list args;
    va_start(args, pszFormat);
    FormatV(pszFormat, args);
    va_end(args);
}

// The finished text is swapped in last, so an argument may point into the current text. A null
// format leaves the string empty.
void CString::FormatV(const char* pszFormat, va_list args) {
    std::string out;
    AppendFormatted(out, pszFormat, args);
    m_s.swap(out);
}

void CString::AppendFormat(const char* pszFormat, ...) {
    // Formatted apart first: an argument may point into this text.
    std::string out;
    va_list args;
    va_start(args, pszFormat);
    AppendFormatted(out, pszFormat, args);
    va_end(args);
    m_s += out;
}

// Grows the text with NULs to nMinBufLength, and GetLength reports that size until ReleaseBuffer
// sets the real one. The pointer lasts until the string is next changed.
char* CString::GetBuffer(int nMinBufLength) {
    if (nMinBufLength > GetLength()) m_s.resize(static_cast<std::size_t>(nMinBufLength), '\0');
    return m_s.data();
}

void CString::ReleaseBuffer(int nNewLength) {
    // A negative length means up to the first NUL, so "abc" written into a buffer of 10 ends with
    // length 3. Other lengths are clamped and can only shorten the text.
    if (nNewLength < 0) nNewLength = static_cast<int>(std::strlen(m_s.c_str()));
    m_s.resize(static_cast<std::size_t>(ClampIndex(nNewLength, GetLength())));
}

BOOL CString::LoadString(UINT nID) {
    // Read once, so the null check and the call use the same loader even if another thread
    // replaces it in between.
    const fw::StringLoader loader = g_loader.load();
    if (!loader) return FALSE;
    CString text;
    if (!loader(nID, text)) return FALSE;
    // Only a successful load changes this string.
    m_s.swap(text.m_s);
    return TRUE;
}

// Returns the previous loader so that a caller can restore it later.
fw::StringLoader fw::SetStringLoader(StringLoader loader) {
    return g_loader.exchange(loader);
}

std::string fw::FormatC(const char* pszFormat, ...) {
    va_list args;
    va_start(args, pszFormat);
    std::string out = FormatCV(pszFormat, args);
    va_end(args);
    return out;
}

std::string fw::FormatCV(const char* pszFormat, va_list args) {
    std::string out;
    AppendFormatted(out, pszFormat, args);
    return out;
}

// CStringArray

void CStringArray::SetSize(int nNewSize, int nGrowBy) {
    (void)nGrowBy;
    // A negative size empties the array, and added elements are default strings. The growth hint
    // has no effect.
    m_data.resize(static_cast<std::size_t>(nNewSize > 0 ? nNewSize : 0));
}

const CString& CStringArray::GetAt(int nIndex) const {
    if (nIndex < 0 || nIndex >= GetSize()) fw::ThrowInvalidArg("CStringArray index out of range");
    return m_data[static_cast<std::size_t>(nIndex)];
}

CString& CStringArray::ElementAt(int nIndex) {
    if (nIndex < 0 || nIndex >= GetSize()) fw::ThrowInvalidArg("CStringArray index out of range");
    return m_data[static_cast<std::size_t>(nIndex)];
}

void CStringArray::SetAt(int nIndex, const char* newElement) {
    ElementAt(nIndex) = newElement;
}

int CStringArray::Add(const char* newElement) {
    m_data.emplace_back(newElement);
    return GetSize() - 1;
}

int CStringArray::Add(const CString& newElement) {
    m_data.push_back(newElement);
    return GetSize() - 1;
}

// Grows the array when needed: setting index 5 in an array of 2 gives size 6, with default strings
// at 2 to 4.
void CStringArray::SetAtGrow(int nIndex, const char* newElement) {
    if (nIndex < 0) fw::ThrowInvalidArg("CStringArray index out of range");
    if (nIndex >= GetSize()) m_data.resize(static_cast<std::size_t>(nIndex) + 1);
    m_data[static_cast<std::size_t>(nIndex)] = newElement;
}

void CStringArray::InsertAt(int nIndex, const char* newElement, int nCount) {
    if (nIndex < 0 || nCount < 0) fw::ThrowInvalidArg("CStringArray index out of range");
    // An index past the end first pads the array up to it: inserting 2 elements at 4 into an array
    // of 2 gives size 6.
    if (nIndex > GetSize()) m_data.resize(static_cast<std::size_t>(nIndex));
    m_data.insert(m_data.begin() + nIndex, static_cast<std::size_t>(nCount), CString(newElement));
}

void CStringArray::RemoveAt(int nIndex, int nCount) {
    // The whole range must exist; unlike CString::Delete, this throws instead of clamping.
    if (nIndex < 0 || nCount < 0 || nIndex + nCount > GetSize())
        fw::ThrowInvalidArg("CStringArray index out of range");
    m_data.erase(m_data.begin() + nIndex, m_data.begin() + nIndex + nCount);
}

// Returns the index of the first appended element, which is the old size even when src is empty.
int CStringArray::Append(const CStringArray& src) {
    const int first = GetSize();
    m_data.insert(m_data.end(), src.m_data.begin(), src.m_data.end());
    return first;
}
