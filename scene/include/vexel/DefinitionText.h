// Definition-file text: the one reader and writer of definition lines that every serializer of the
// library uses. Writing formats a template in the C locale, passes each line through the line codec and
// writes it with "\r\n"; reading takes a line ("\r\n" or "\n"), decodes it with the reading state of its
// file and hands it to the caller, who matches it with a scan template.
//
// A file reader opens a CDefinitionFile on its archive: the file then gets a fresh codec state (plain or
// scrambled is decided by its own first line), a line count, one line of push-back and a record of the
// first place where the file did not match. Serializers reach that state through the archive, so
// their signatures stay Serialize(CArchive&, int version).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "fw/Archive.h"
#include "fw/NumText.h"
#include "fw/String.h"
#include "zel/defcodec.h"

// Archive buffer of the definition-file readers: a large file is read in few system calls.
constexpr int kDefinitionReadBufferSize = 64 * 1024;

// Indentation of the block being written; empty at library start.
extern CString DefinitionIndent;

// Extends DefinitionIndent for a nested block and restores it when it goes out of scope.
class CDefinitionIndent {
public:
    explicit CDefinitionIndent(const char* extra = "\t") : m_saved(DefinitionIndent) { DefinitionIndent += extra; }
    ~CDefinitionIndent() { DefinitionIndent = m_saved; }
    CDefinitionIndent(const CDefinitionIndent&) = delete;
    CDefinitionIndent& operator=(const CDefinitionIndent&) = delete;

private:
    CString m_saved;
};

// Formats the template (C locale) and writes every "\r\n"-ended line of it through the scrambler.
void WriteDefinitionLine(CArchive& ar, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Writes the text as it is (the plain header lines of colour and material files).
void WritePlainDefinitionLine(CArchive& ar, const char* text);

class CDefinitionFile {
public:
    // Binds a fresh reading state to the archive for the lifetime of this object.
    explicit CDefinitionFile(CArchive& ar);
    ~CDefinitionFile();
    CDefinitionFile(const CDefinitionFile&) = delete;
    CDefinitionFile& operator=(const CDefinitionFile&) = delete;

    // The state bound to the archive. An archive without a CDefinitionFile shares one library-wide
    // state that uses the library-wide codec state.
    static CDefinitionFile& Of(CArchive& ar)
    {
        return s_innermostArchive == &ar ? *s_innermost : OfOther(ar);
    }

    // The next line decoded; false at the end of the file.
    bool ReadLine(CString& line);
    // The same line as a view of the file's own buffer, null-terminated after its length; valid until
    // the next read. False at the end of the file.
    [[gnu::always_inline]] bool ReadLine(const char*& text, std::size_t& length)
    {
        // Inline for the common line, one of those taken from the archive in one piece and roomy (the
        // shared state never takes any, and none are left once the file has ended).
        if (!IsRoomy())
            return ReadLineOther(text, length);
        return DecodeTakenLine<true>(text, length);
    }
    // True when the next line is one of those taken from the archive and holds just the printable byte
    // text (a block's closing "}"): it is then read. False, nothing read, for any other line.
    bool PassOneByteLine(char text)
    {
        if (!IsRoomy() || !PassRoomyOneByteDefinitionLine(m_next, m_taken, text, m_next, m_codec))
            return false;
        ++m_lineNumber;
        return true;
    }
    // The next line as stored, without decoding (the plain first line of colour and material files).
    bool ReadStoredLine(CString& line);
    // The next line as stored when it begins with "//" (the plain version line of colour and material
    // files); any other line is left for ReadLine to decode. False at the end of the file.
    bool ReadPlainHeaderLine(CString& line);
    // The decoded line is read again by the next ReadLine.
    void PushBack(const CString& line);

    // Lines taken from the archive so far (a pushed-back line counts once).
    int LineNumber() const { return m_lineNumber; }
    bool AtEnd() const { return m_atEnd; }
    bool IsPlain() const { return m_codec.plainFile; }

    // A line buffer kept with the file, for readers that take one line at a time: its storage is
    // reused, so a key line costs no allocation.
    CString& KeyLine() { return m_keyLine; }

    // Keeps the first failure as "line N: what" (N the last line read).
    void Fail(const char* what);
    bool HasFailed() const { return !m_failure.IsEmpty(); }
    const CString& Failure() const { return m_failure; }

private:
    CDefinitionFile(); // the shared state
    void Rebind(CArchive& ar);
    bool ReadPushedBackOrShared(const char*& text, std::size_t& length);
    bool ReadLineOther(const char*& text, std::size_t& length);
    // True when the next line is one of those taken from the archive, none is pushed back, the file
    // is scrambled and past its first line, and the line begins kRoomyDefinitionLine bytes or more
    // before the end of what is taken.
    bool IsRoomy() const
    {
        return reinterpret_cast<std::uintptr_t>(m_next) < reinterpret_cast<std::uintptr_t>(m_roomLimit);
    }
    // Sets the limit IsRoomy tests from the state as it is now.
    void SetRoomLimit()
    {
        std::uint16_t flags;
        static_assert(sizeof flags == sizeof m_codec);
        std::memcpy(&flags, &m_codec, sizeof flags);
        m_roomLimit = !m_hasPushBack && flags == 0 && m_taken - m_next > kRoomyDefinitionLine
                          ? m_taken - kRoomyDefinitionLine
                          : nullptr;
    }
    // The next of the lines taken from the archive, decoded into the file's buffer (roomy: IsRoomy
    // holds, its checks left out).
    template <bool roomy = false>
    [[gnu::always_inline]] bool DecodeTakenLine(const char*& text, std::size_t& length)
    {
        ++m_lineNumber;
        char* const out = m_buffer.data();
        std::size_t n;
        bool common;
        if constexpr (roomy)
            common = UnscrambleRoomyDefinitionLine(m_next, m_taken, out, m_next, m_codec, n);
        else
            common = UnscrambleCommonDefinitionLine(m_next, m_taken, out, m_next, m_codec, n);
        if (!common)
            n = UnscrambleDefinitionLine(m_next, m_taken, out, m_next, m_codec);
        out[n] = '\0';
        text = out;
        length = n;
        return true;
    }
    static CDefinitionFile& OfOther(CArchive& ar);
    // Takes the whole lines the archive has buffered; false when it has none.
    bool TakeBufferedLines();
    // Hands the lines taken but not read back to the archive, for a read of the archive itself.
    void ReturnBufferedLines();

    CArchive* m_ar = nullptr;
    bool m_shared = false;
    DefinitionLineReadState m_codec;
    int m_lineNumber = 0;
    bool m_atEnd = false;
    bool m_hasPushBack = false;
    bool m_pushBackStored = false; // the pushed-back line still needs decoding
    CString m_pushBack;
    CString m_failure;
    CString m_keyLine;
    std::string m_buffer;
    const char* m_next = nullptr; // lines taken from the archive and not yet read
    const char* m_taken = nullptr; // their end
    // The inline reads take a line only while m_next lies below it (null: none).
    const char* m_roomLimit = nullptr;
    static inline CDefinitionFile* s_innermost = nullptr; // the file opened last, while it is open
    static inline CArchive* s_innermostArchive = nullptr; // its archive; null while none is open
};

// The next decoded line with its leading white space removed; false at the end of the file.
bool ReadDefinitionLine(CArchive& ar, CString& line);
// The next decoded line as it is.
bool ReadDefinitionLineAsIs(CArchive& ar, CString& line);
void UnreadDefinitionLine(CArchive& ar, const CString& line);
void DefinitionReadFailure(CArchive& ar, const char* what);

// fw::ScanC on a key line: the same count and the same fields, with a fast path (no copies, C-locale
// numbers by std::from_chars) for white space, literal text, %d, and %f %e %g with or without "l".
// Templates or texts outside that path are scanned by fw::ScanC itself.
int ScanDefinitionKeyFields(const char* text, const char* keyTemplate, const fw::scan_detail::Target* fields,
                            std::size_t count);
template <class... Args> int ScanDefinitionKey(const char* text, const char* keyTemplate, Args&&... fields)
{
    const fw::scan_detail::Target targets[sizeof...(Args) + 1] = {
        fw::scan_detail::MakeTarget(std::forward<Args>(fields))...};
    return ScanDefinitionKeyFields(text, keyTemplate, targets, sizeof...(Args));
}

// Reads the next line, left-trimmed, and scans it with the key line's template (fw::ScanC rules: white
// space in the template matches any run of white space). Fields that do not parse keep their values.
// Returns true when every field was read; otherwise the failure is recorded with the line number.
// At the end of the file nothing is consumed and false is returned.
bool ReadDefinitionKeyFields(CArchive& ar, const char* keyTemplate, const fw::scan_detail::Target* fields,
                             std::size_t count);
template <class... Args>
bool ReadDefinitionKey(CArchive& ar, const char* keyTemplate, Args&&... fields)
{
    const fw::scan_detail::Target targets[sizeof...(Args) + 1] = {
        fw::scan_detail::MakeTarget(std::forward<Args>(fields))...};
    return ReadDefinitionKeyFields(ar, keyTemplate, targets, sizeof...(Args));
}

// Reads the next line, left-trimmed; it must begin with the key. The value is the text between the first
// "<" and the last ">", trimmed (blanks and ">" inside it stay). False, with the failure recorded and
// the value unchanged, when the key or the brackets are missing or the file has ended.
// The key's length is passed on from here, where it is known for a literal.
bool ReadDefinitionTextKey(CArchive& ar, const char* key, std::size_t keyLength, CString& value);
inline bool ReadDefinitionText(CArchive& ar, const char* key, CString& value)
{
    return ReadDefinitionTextKey(ar, key, std::strlen(key), value);
}

// Reads the next line, left-trimmed, and takes its value as ExtractStrToLast does, without a copy of the
// line. False, the value unchanged, at the end of the file (`ended` is recorded) and for a line without
// a "<" ... ">" pair (`noValue` is recorded unless it is null).
bool ReadDefinitionValue(CArchive& ar, CString& value, const char* ended, const char* noValue);

// Reads the closing "}" of a block: the next line, left-trimmed. At the end of the file the failure
// `ended` is recorded; any other line records `notClosed` and is left for the next read, so a block
// that follows is not lost. True when the line was "}".
// The usual closing line is passed inline, without being decoded into the file's buffer; any other
// line is read out of line.
bool ReadDefinitionBlockCloseOther(CDefinitionFile& file, const char* ended, const char* notClosed);
inline bool ReadDefinitionBlockClose(CArchive& ar, const char* ended, const char* notClosed)
{
    CDefinitionFile& file = CDefinitionFile::Of(ar);
    return file.PassOneByteLine('}') || ReadDefinitionBlockCloseOther(file, ended, notClosed);
}

// Skips the rest of a block whose opener was just read, counting nested openers and closing lines.
// False when the file ends first (the failure is recorded).
bool SkipDefinitionBlock(CArchive& ar);

// True for a line (left-trimmed) that opens a block: a word followed by " {".
bool IsDefinitionBlockOpener(const CString& line);

// Version of a first line "// Version: v" as v x 100 rounded; the floor when it does not scan or is lower.
// kBadDefinitionVersion when v is no number a version can be (not finite, or 1e6 and beyond).
constexpr int kBadDefinitionVersion = -1;
int DefinitionFileVersion(const CString& firstLine, int floor);

// The text between the first "<" and the first ">", blanks removed at both ends; empty when the ">"
// does not follow the "<".
void ExtractStr(const CString& text, CString& out);
// The text between the first "<" and the last ">", blanks removed at the right end only.
void ExtractStrFromRight(const CString& text, CString& out);
// The text between the first "<" and the last ">", blanks removed at both ends: names and values that
// may themselves hold blanks or ">". False (out unchanged) when there is no "<" ... ">" pair.
bool ExtractStrToLast(const CString& text, CString& out);
