/*
 * Keeps named text values, each with a comment, and moves them in and out of a text definition
 * file. C3dVariableArray holds its variables by value, so pointers from GetItemFromIndex refer
 * into its own storage and stand only until the array changes. Serialize writes the count and, for
 * a non-empty array, a braced block with two lines per variable; reading rebuilds the entries
 * through Add. A block that does not match its count is reported, and the unexpected line goes
 * back to the reader so that whatever follows can still be read.
 */
#include "vexel/3dVariable.h"

#include "fw/File.h"
#include "vexel/DefinitionText.h"

IMPLEMENT_DYNAMIC(C3dVariable, CObject)

C3dVariable* C3dVariable::Create(CString name, CString value, CString comment)
{
    // The caller owns the new object; no array keeps it.
    C3dVariable* v = new C3dVariable;
    v->m_strName = name;
    v->m_strValue = value;
    v->m_strComment = comment;
    return v;
}

int C3dVariableArray::Create(int n)
{
    if (n < 0)
        return 0;
    return SetArraySize(n);
}

int C3dVariableArray::SetArraySize(int n)
{
    if (n < 0)
        return 0;
    m_variables.resize(static_cast<std::size_t>(n));
    return 1;
}

// Returns the index of the new entry: 3 when three were held before.
int C3dVariableArray::Add(CString name, CString value, CString comment)
{
    C3dVariable v;
    v.m_strName = name;
    v.m_strValue = value;
    v.m_strComment = comment;
    m_variables.push_back(v);
    return GetCount() - 1;
}

int C3dVariableArray::Remove(C3dVariable* variable)
{
    // The match is by address, not by name; later entries move down one place when one is erased.
    for (std::size_t i = 0; i < m_variables.size(); ++i)
        if (&m_variables[i] == variable) {
            m_variables.erase(m_variables.begin() + static_cast<std::ptrdiff_t>(i));
            return static_cast<int>(i);
        }
    return -1;
}

int C3dVariableArray::RemoveAll()
{
    m_variables.clear();
    return 1;
}

C3dVariable* C3dVariableArray::GetItemFromIndex(int i)
{
    return i >= 0 && i < GetCount() ? &m_variables[static_cast<std::size_t>(i)] : nullptr;
}

namespace {

// The text between the first "<" and the last ">", trimmed; empty without them.
CString ValueOf(const CString& line)
{
    CString value;
    if (!ExtractStrToLast(line, value))
        value.Empty();
    return value;
}

} // namespace

void C3dVariableArray::Serialize(CArchive& ar, int, C3dWorld*)
{
    const char* in = DefinitionIndent;
    if (ar.IsStoring()) {
        WriteDefinitionLine(ar, "\tNum Variables < %d >\r\n", GetCount());
        if (m_variables.empty())
            return;
        WriteDefinitionLine(ar, "%s\tC3dVariable {\r\n", in);
        for (const C3dVariable& v : m_variables) {
            WriteDefinitionLine(ar, "%s\t\t%s      < %s >\r\n", in, v.m_strName.GetString(), v.m_strValue.GetString());
            WriteDefinitionLine(ar, "%s\t\tComment < %s >\r\n", in, v.m_strComment.GetString());
        }
        WriteDefinitionLine(ar, "%s\t}\r\n", in);
        return;
    }
    int count = 0;
    if (!ReadDefinitionKey(ar, "Num Variables < %d >", &count) || count <= 0)
        return;
    CString line;
    // The opener must follow: a missing block does not take the rest of the file with it.
    if (!ReadDefinitionLine(ar, line)) {
        DefinitionReadFailure(ar, "the file ends before the C3dVariable block");
        return;
    }
    // ReadDefinitionLine has to deliver the line without indent and line end for this comparison
    // to hold.
    if (line != "C3dVariable {") {
        DefinitionReadFailure(ar, "the C3dVariable block is missing");
        UnreadDefinitionLine(ar, line);
        return;
    }
    for (int i = 0; i < count; ++i) {
        CString nameLine, commentLine;
        if (!ReadDefinitionLine(ar, nameLine)) {
            DefinitionReadFailure(ar, "the file ends inside the C3dVariable block");
            return;
        }
        // With a count of 3 and two variables, the third pass meets the brace, gives it back, and
        // the closing check below reads it again.
        if (nameLine == "}") {
            DefinitionReadFailure(ar, "the C3dVariable block holds fewer variables than its count");
            UnreadDefinitionLine(ar, nameLine);
            break;
        }
        // "Width      < 20 >" gives the name Width and the value 20; a name cannot contain "<".
        const int lt = nameLine.Find('<');
        CString name = lt < 0 ? nameLine : nameLine.Left(lt);
        name.TrimRight();
        const bool hasComment = ReadDefinitionLine(ar, commentLine) && commentLine != "}";
        // The variable is kept even when no comment line follows it.
        Add(name, ValueOf(nameLine), hasComment ? ValueOf(commentLine) : CString());
        if (!hasComment) {
            if (CDefinitionFile::Of(ar).AtEnd()) {
                DefinitionReadFailure(ar, "the file ends inside the C3dVariable block");
                return;
            }
            DefinitionReadFailure(ar, "the C3dVariable block holds fewer variables than its count");
            UnreadDefinitionLine(ar, commentLine);
            break;
        }
    }
    if (!ReadDefinitionLine(ar, line))
        DefinitionReadFailure(ar, "the file ends inside the C3dVariable block");
    else if (line != "}") {
        DefinitionReadFailure(ar, "the C3dVariable block is not closed by \"}\"");
        UnreadDefinitionLine(ar, line);
    }
}

bool FileExists(CString path)
{
    // A file that exists but cannot be opened for reading also gives false.
    CFile f;
    if (!f.Open(path, CFile::modeRead | CFile::typeBinary))
        return false;
    f.Close();
    return true;
}
