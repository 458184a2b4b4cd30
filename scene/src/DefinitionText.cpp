#include "vexel/DefinitionText.h"

#include <cstdarg>
#include <cstring>
#include <vector>

#include "vexel/Math3d.h"

CString DefinitionIndent;

namespace {

// Files being read, innermost last.
std::vector<CDefinitionFile*>& ActiveFiles()
{
    static std::vector<CDefinitionFile*> files;
    return files;
}

void WriteScrambled(CArchive& ar, std::string line, bool lineEnd)
{
    ScrambleDefinitionLine(line);
    if (lineEnd)
        line += "\r\n";
    ar.WriteString(line.c_str());
}

} // namespace

void WriteDefinitionLine(CArchive& ar, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::string text = fw::FormatCV(format, args);
    va_end(args);

    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            WriteScrambled(ar, text.substr(start), false);
            break;
        }
        WriteScrambled(ar, text.substr(start, end - start), true);
        start = end + 2;
    }
}

void WritePlainDefinitionLine(CArchive& ar, const char* text) { ar.WriteString(text); }

// ---- CDefinitionFile -----------------------------------------------------------------------------

CDefinitionFile::CDefinitionFile() : m_shared(true) {}

CDefinitionFile::CDefinitionFile(CArchive& ar) : m_ar(&ar) { ActiveFiles().push_back(this); }

CDefinitionFile::~CDefinitionFile()
{
    if (m_shared)
        return;
    auto& files = ActiveFiles();
    for (auto it = files.begin(); it != files.end(); ++it)
        if (*it == this) {
            files.erase(it);
            break;
        }
}

CDefinitionFile& CDefinitionFile::Of(CArchive& ar)
{
    auto& files = ActiveFiles();
    for (auto it = files.rbegin(); it != files.rend(); ++it)
        if ((*it)->m_ar == &ar)
            return **it;
    static CDefinitionFile shared;
    if (shared.m_ar != &ar)
        shared.Rebind(ar);
    return shared;
}

void CDefinitionFile::Rebind(CArchive& ar)
{
    m_ar = &ar;
    m_lineNumber = 0;
    m_atEnd = false;
    m_hasPushBack = false;
    m_pushBackStored = false;
    m_pushBack.Empty();
    m_failure.Empty();
}

bool CDefinitionFile::ReadLine(CString& line)
{
    if (m_hasPushBack && !m_pushBackStored) {
        m_hasPushBack = false;
        line = m_pushBack;
        return true;
    }
    if (m_hasPushBack) {
        m_hasPushBack = false;
        m_pushBackStored = false;
        line = m_pushBack;
    } else if (!ReadStoredLine(line)) {
        return false;
    }
    m_buffer = line.str();
    if (m_shared)
        UnscrambleDefinitionLine(m_buffer);
    else
        UnscrambleDefinitionLine(m_buffer, m_codec);
    line = CString(std::move(m_buffer));
    return true;
}

bool CDefinitionFile::ReadStoredLine(CString& line)
{
    if (m_atEnd || !m_ar->ReadString(line)) {
        m_atEnd = true;
        line.Empty();
        return false;
    }
    ++m_lineNumber;
    return true;
}

bool CDefinitionFile::ReadPlainHeaderLine(CString& line)
{
    if (m_hasPushBack || !ReadStoredLine(line))
        return false;
    if (line.Left(2) == "//")
        return true;
    m_pushBack = line;
    m_hasPushBack = true;
    m_pushBackStored = true;
    line.Empty();
    return false;
}

void CDefinitionFile::PushBack(const CString& line)
{
    m_pushBack = line;
    m_hasPushBack = true;
    m_pushBackStored = false;
}

void CDefinitionFile::Fail(const char* what)
{
    if (!m_failure.IsEmpty())
        return;
    m_failure.Format("line %d: %s", m_lineNumber, what ? what : "");
}

// ---- helpers -------------------------------------------------------------------------------------

bool ReadDefinitionLine(CArchive& ar, CString& line)
{
    if (!CDefinitionFile::Of(ar).ReadLine(line))
        return false;
    line.TrimLeft();
    return true;
}

bool ReadDefinitionLineAsIs(CArchive& ar, CString& line) { return CDefinitionFile::Of(ar).ReadLine(line); }

void UnreadDefinitionLine(CArchive& ar, const CString& line) { CDefinitionFile::Of(ar).PushBack(line); }

void DefinitionReadFailure(CArchive& ar, const char* what) { CDefinitionFile::Of(ar).Fail(what); }

bool ReadDefinitionText(CArchive& ar, const char* key, CString& value)
{
    CString line;
    if (!ReadDefinitionLine(ar, line)) {
        DefinitionReadFailure(ar, "the file ends inside a block");
        return false;
    }
    const int keyLength = static_cast<int>(std::strlen(key));
    const bool keyMatches = line.Left(keyLength) == key &&
                            (line.GetLength() == keyLength || line[keyLength] == ' ' || line[keyLength] == '\t' ||
                             line[keyLength] == '<');
    if (!keyMatches || !ExtractStrToLast(line, value)) {
        CString what;
        what.Format("\"%s\" is not a \"%s\" line", line.GetString(), key);
        DefinitionReadFailure(ar, what);
        return false;
    }
    return true;
}

bool IsDefinitionBlockOpener(const CString& line)
{
    const int n = line.GetLength();
    if (n < 3 || line.Right(2) != " {")
        return false;
    for (int i = 0; i < n - 2; ++i)
        if (line[i] == ' ' || line[i] == '\t')
            return false;
    return true;
}

bool SkipDefinitionBlock(CArchive& ar)
{
    int depth = 1;
    CString line;
    while (depth > 0) {
        if (!ReadDefinitionLine(ar, line)) {
            DefinitionReadFailure(ar, "the file ends inside a block");
            return false;
        }
        if (line == "}")
            --depth;
        else if (IsDefinitionBlockOpener(line))
            ++depth;
    }
    return true;
}

int DefinitionFileVersion(const CString& firstLine, int floor)
{
    float v = 0;
    int version = floor;
    if (fw::ScanC(firstLine, "// Version: %f", &v) == 1)
        version = RoundFloat(v * 100);
    return version < floor ? floor : version;
}

void ExtractStr(const CString& text, CString& out)
{
    const int open = text.Find('<');
    const int close = text.Find('>');
    if (open < 0 || close < 0 || close < open) {
        out.Empty();
        return;
    }
    out = text.Mid(open + 1, close - open - 1);
    out.Trim(" \t");
}

void ExtractStrFromRight(const CString& text, CString& out)
{
    const int open = text.Find('<');
    const int close = text.ReverseFind('>');
    if (open < 0 || close < 0 || close < open) {
        out.Empty();
        return;
    }
    out = text.Mid(open + 1, close - open - 1);
    out.TrimRight(" \t");
}

bool ExtractStrToLast(const CString& text, CString& out)
{
    const int open = text.Find('<');
    const int close = text.ReverseFind('>');
    if (open < 0 || close < 0 || close < open)
        return false;
    out = text.Mid(open + 1, close - open - 1);
    out.Trim(" \t");
    return true;
}
