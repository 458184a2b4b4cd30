/*
 * Holds macros as lists of text lines, stores them in the definition archive and passes them to
 * the post engine. C3dMacroArray finds a macro by the head of a call, defines it in the engine
 * through C3dMacro::SendLines, calls it and then unloads that definition. In the solver variant,
 * references to machine axes in the body are replaced by their current values on the way to the
 * engine, while the stored lines stay unchanged. The first body line doubles as the macro's lookup
 * key, so a macro without body lines can be neither found nor defined.
 */
#include "vexel/3dMacro.h"

#include <algorithm>
#include <cctype>

#include "vexel/DefinitionText.h"
#include "vexel/PostEngineCalls.h"

IMPLEMENT_DYNAMIC(C3dMacro, CObject)

namespace {

inline GlVar Context(void* context) { return static_cast<GlVar>(context); }

bool IsNameChar(char c)
{
    // isalnum is undefined for negative values, which a plain char above 127 can have. Such bytes
    // count as name characters, so an accented letter does not end a name.
    const unsigned char u = static_cast<unsigned char>(c);
    return std::isalnum(u) || c == '_' || u >= 128;
}

// Text between the first "<" and the last ">" with the blank after "<" dropped (lines written since 1.17).
CString BodyLineText(const CString& line)
{
    CString text;
    ExtractStrFromRight(line, text);
    // The writer puts one blank after the opening bracket. Dropping exactly one character keeps
    // any indentation that belongs to the macro text.
    if (!text.IsEmpty())
        text = text.Mid(1);
    return text;
}

// Appends to lines and keeps what was read before a failure. A count of 0 or less reads nothing
// and succeeds.
bool ReadMacroLines(CArchive& ar, int count, bool newFormat, CStringArray& lines)
{
    for (int i = 0; i < count; ++i) {
        CString line;
        if (!ReadDefinitionLine(ar, line)) {
            DefinitionReadFailure(ar, "the file ends inside a C3dMacro block");
            return false;
        }
        // Stored lines carry a number and brackets, so a bare "}" can only be the end of a block.
        // It is pushed back for the next reader.
        if (line == "}") {
            DefinitionReadFailure(ar, "a C3dMacro block holds fewer lines than its count");
            UnreadDefinitionLine(ar, line);
            return false;
        }
        if (newFormat) {
            lines.Add(BodyLineText(line));
        } else {
            CString text;
            ExtractStr(line, text);
            lines.Add(text);
        }
    }
    return true;
}

} // namespace

// The caller owns the returned macro.
C3dMacro* C3dMacro::Create(CString aptFunction)
{
    C3dMacro* m = new C3dMacro;
    m->m_strAptFunction = aptFunction;
    return m;
}

void C3dMacro::Serialize(CArchive& ar, int version, C3dWorld*)
{
    // Storing does not look at version: the layout of 117 is written every time, with the apt
    // function and the initialization lines.
    if (ar.IsStoring()) {
        const CString in = DefinitionIndent;
        const CString in2 = in + "\t\t";
        const CString in4 = in + "\t\t\t\t";
        WriteDefinitionLine(ar, "%s\tC3dMacro {\r\n", in.GetString());
        WriteDefinitionLine(ar, "%s\tApt Function < %s >\r\n", in2.GetString(), m_strAptFunction.GetString());
        WriteDefinitionLine(ar, "%s\tNum Lines < %d >\r\n", in2.GetString(), m_BodyLines.GetSize());
        // The numbers start at 1 and are for people reading the file; loading goes by line order
        // alone.
        for (int i = 0; i < m_BodyLines.GetSize(); ++i)
            WriteDefinitionLine(ar, "%s\t%d     < %s >\r\n", in4.GetString(), i + 1, m_BodyLines[i].GetString());
        WriteDefinitionLine(ar, "%s\tNum Lines Initialtion < %d >\r\n", in.GetString(), m_InitLines.GetSize());
        for (int i = 0; i < m_InitLines.GetSize(); ++i)
            WriteDefinitionLine(ar, "%s\t%d     < %s >\r\n", in2.GetString(), i + 1, m_InitLines[i].GetString());
        WriteDefinitionLine(ar, "%s\t}\r\n", in.GetString());
        return;
    }
    CString line;
    // Only the next line may open the block.
    if (!ReadDefinitionLine(ar, line)) {
        DefinitionReadFailure(ar, "the file ends before a C3dMacro block");
        return;
    }
    // The line is put back and the macro left untouched. C3dMacroArray::Serialize relies on this
    // to recognise a block that is not there.
    if (line != "C3dMacro {") {
        DefinitionReadFailure(ar, "a C3dMacro block is missing");
        UnreadDefinitionLine(ar, line);
        return;
    }
    int count = 0;
    if (version >= 117) {
        CString apt;
        if (!ReadDefinitionLine(ar, apt)) {
            DefinitionReadFailure(ar, "the file ends inside a C3dMacro block");
            return;
        }
        ExtractStr(apt, m_strAptFunction);
        ReadDefinitionKey(ar, "Num Lines < %d >", &count);
        if (!ReadMacroLines(ar, count, true, m_BodyLines))
            return;
        // Cleared so that the body's count cannot be used again if the next key does not match.
        count = 0;
        ReadDefinitionKey(ar, "Num Lines Initialtion < %d >", &count);
        if (!ReadMacroLines(ar, count, true, m_InitLines))
            return;
    } else {
        ReadDefinitionKey(ar, "Num Lines < %d >", &count);
        if (!ReadMacroLines(ar, count, false, m_BodyLines))
            return;
    }
    if (!ReadDefinitionLine(ar, line))
        DefinitionReadFailure(ar, "the file ends inside a C3dMacro block");
    else if (line != "}") {
        DefinitionReadFailure(ar, "a C3dMacro block is not closed by \"}\"");
        UnreadDefinitionLine(ar, line);
    }
}

// Works in one pass from left to right and never rescans inserted values. With X at 1.5,
// "MACHINE.X.VALUE" becomes "(1.500000).VALUE". The comparison is case-sensitive.
CString C3dMacro::ReplaceAxisReferences(const CString& line, const std::vector<MacroAxisValue>& axes)
{
    static const char kPrefix[] = "MACHINE.";
    const std::string& s = line.str();
    std::string out;
    std::size_t pos = 0;
    while (true) {
        const std::size_t hit = s.find(kPrefix, pos);
        if (hit == std::string::npos) {
            out.append(s, pos, std::string::npos);
            break;
        }
        out.append(s, pos, hit - pos);
        // sizeof counts the terminating zero, so 1 is taken off to skip the 8 characters of the
        // prefix.
        const std::size_t nameStart = hit + sizeof kPrefix - 1;
        // The identifier may go on past an axis name with a "." (MACHINE.X.VALUE): match the longest
        // axis name that ends at a name boundary.
        const MacroAxisValue* best = nullptr;
        for (const MacroAxisValue& axis : axes) {
            const std::size_t n = static_cast<std::size_t>(axis.name.GetLength());
            if (n == 0 || s.compare(nameStart, n, axis.name.str()) != 0)
                continue;
            const std::size_t end = nameStart + n;
            // Axis X must not match inside "MACHINE.X2", where the next character continues the
            // name. A "." or the end of the line is a boundary.
            if (end < s.size() && IsNameChar(s[end]))
                continue;
            // With axes "X" and "X.A", the text "MACHINE.X.A" fits both, and the longer name wins
            // whatever the order of the list.
            if (!best || n > static_cast<std::size_t>(best->name.GetLength()))
                best = &axis;
        }
        if (best) {
            // The brackets hold a negative value together: "5-MACHINE.X" with X at -2 becomes
            // "5-(-2.000000)".
            out += fw::FormatC("(%f)", best->value);
            pos = nameStart + static_cast<std::size_t>(best->name.GetLength());
        } else {
            // An unknown axis keeps its text. Moving past the prefix makes sure the search
            // advances.
            out.append(s, hit, nameStart - hit);
            pos = nameStart;
        }
    }
    return CString(std::move(out));
}

// Sends the definition line by line with a marker: 1 opens it, 0 continues it and 2 ends it. A
// body of 3 lines with 2 initialization lines goes out as 1, 0, 0, 0, 2, the initialization lines
// straight after the head. Axis values are put only into the body lines between first and last.
void C3dMacro::SendLines(void* context, const std::vector<MacroAxisValue>* axes)
{
    const int n = m_BodyLines.GetSize();
    if (n == 0)
        return;
    CPostEngineCalls& engine = PostEngine();
    GlVar ctx = Context(context);
    engine.CreateModelMacro(1, m_BodyLines[0], ctx);
    for (int i = 0; i < m_InitLines.GetSize(); ++i)
        engine.CreateModelMacro(0, m_InitLines[i], ctx);
    for (int i = 1; i < n - 1; ++i) {
        const CString& line = m_BodyLines[i];
        if (axes && line.Find("MACHINE.") >= 0)
            engine.CreateModelMacro(0, ReplaceAxisReferences(line, *axes), ctx);
        else
            engine.CreateModelMacro(0, line, ctx);
    }
    // A one-line macro has no last line of its own: an empty last line ends the definition.
    engine.CreateModelMacro(2, n > 1 ? m_BodyLines[n - 1].GetString() : "", ctx);
}

void C3dMacro::CreateMacro(void* context) { SendLines(context, nullptr); }

void C3dMacro::CreateMacroSolver(void* context, const std::vector<MacroAxisValue>& axes)
{
    SendLines(context, &axes);
}

// ---- C3dMacroArray -------------------------------------------------------------------------------

int C3dMacroArray::Create(int n) { return SetArraySize(n); }

int C3dMacroArray::SetArraySize(int n)
{
    if (n < 0)
        return 0;
    // Shrinking drops macros from the end and growing adds empty ones. Growing can move the
    // storage, so pointers from GetItemFromIndex or GetMacro must not be kept across it.
    m_macros.resize(static_cast<std::size_t>(n));
    return 1;
}

int C3dMacroArray::Add(CString aptFunction)
{
    C3dMacro m;
    m.m_strAptFunction = aptFunction;
    m_macros.push_back(m);
    // The index of the new macro, which is always the last.
    return GetCount() - 1;
}

int C3dMacroArray::Remove(C3dMacro* macro)
{
    // Matched by address, so only a pointer to an element of this array removes something; a copy
    // with equal text gives 0.
    for (std::size_t i = 0; i < m_macros.size(); ++i)
        if (&m_macros[i] == macro) {
            m_macros.erase(m_macros.begin() + static_cast<std::ptrdiff_t>(i));
            return 1;
        }
    return 0;
}

int C3dMacroArray::RemoveAll()
{
    m_macros.clear();
    return 1;
}

C3dMacro* C3dMacroArray::GetItemFromIndex(int i)
{
    return i >= 0 && i < GetCount() ? &m_macros[static_cast<std::size_t>(i)] : nullptr;
}

C3dMacro* C3dMacroArray::GetMacro(const char* name)
{
    if (!name || !*name)
        return nullptr;
    CString head(name);
    const int slash = head.Find('/', 1);
    if (slash > 0)
        head = head.Left(slash);
    head += "/*";
    for (C3dMacro& m : m_macros)
        if (m.m_BodyLines.GetSize() > 0 && m.m_BodyLines[0] == head)
            return &m;
    return nullptr;
}

void C3dMacroArray::Serialize(CArchive& ar, int version, C3dWorld* world)
{
    if (ar.IsStoring()) {
        WriteDefinitionLine(ar, "\tNum Macros < %d >\r\n", GetCount());
        for (C3dMacro& m : m_macros)
            m.Serialize(ar, version, world);
        return;
    }
    int count = 0;
    ReadDefinitionKey(ar, "Num Macros < %d >", &count);
    CDefinitionFile& file = CDefinitionFile::Of(ar);
    // Macros are added one by one and not sized from count, so a far too large count costs no
    // memory. They are appended to whatever the array already holds.
    for (int i = 0; i < count; ++i) {
        const CString failureBefore = file.Failure();
        const int lineBefore = file.LineNumber();
        Add("");
        m_macros.back().Serialize(ar, version, world);
        // A block that was missing altogether adds no empty macro, and nothing after it is taken; so does
        // one that took no line at all (a count far above what the file holds).
        const bool missing = file.Failure() != failureBefore || file.LineNumber() == lineBefore;
        // A block that failed halfway but brought an apt function or some lines is kept; only an
        // entirely empty one is removed.
        if (missing && m_macros.back().m_BodyLines.GetSize() == 0 && m_macros.back().m_strAptFunction.IsEmpty()) {
            m_macros.pop_back();
            break;
        }
        if (file.AtEnd())
            break;
    }
}

void C3dMacroArray::CreateMacro(void* context)
{
    for (C3dMacro& m : m_macros)
        m.CreateMacro(context);
}

void C3dMacroArray::Run(const char* name, void* context, const std::vector<MacroAxisValue>* axes)
{
    // Only the part before the slash selects the macro, while the full name with its arguments
    // goes into the call below. An unknown, empty or null name does nothing.
    C3dMacro* m = GetMacro(name);
    if (!m)
        return;
    CPostEngineCalls& engine = PostEngine();
    GlVar ctx = Context(context);
    engine.SetEiSo2aPt(ctx, 1);
    if (axes)
        m->CreateMacroSolver(context, *axes);
    else
        m->CreateMacro(context);
    // The definition puts the new macro at the head of the context's list: remember it, so the run
    // unloads that macro and no other.
    ZelMacro* defined = m->m_BodyLines.GetSize() > 0 ? engine.GetStPntm(ctx) : nullptr;
    engine.CallMacro(CString("ZEL_MACHINE@") + name, ctx);
    if (!defined)
        return;
    // The call may have changed the list, so the pointer is only compared until it is found again.
    // If the macro is no longer listed, there is nothing to unload.
    for (ZelMacro* e = engine.GetStPntm(ctx); e; e = e->next)
        if (e == defined) {
            engine.MacUnld(ctx, defined);
            break;
        }
}

void C3dMacroArray::RunMacro(const char* name, void* context) { Run(name, context, nullptr); }

void C3dMacroArray::RunMacroSolver(const char* name, void* context, const std::vector<MacroAxisValue>& axes)
{
    Run(name, context, &axes);
}
