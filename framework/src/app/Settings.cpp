/*
 * Keeps registry-like keys and values in memory and saves them as an INI-style text file. A store
 * loads its file once when built; changes then mark it modified until Flush writes everything back
 * through an atomic writer. Keys form a flat list of groups with full backslash-separated paths,
 * so the tree operations work by comparing path prefixes. Key and value names match without regard
 * to ASCII case. Settings() hands out one shared store named after the program, and SettingsKey is
 * a handle that joins a path to a store and flushes on Close.
 */
#include "fw/Settings.h"

#include <cerrno>
#include <errno.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "fw/Diagnostics.h"
#include "fw/File.h"
#include "fw/FileSystem.h"
#include "fw/Paths.h"

namespace fw {
namespace {

// Independent of the locale, so names match the same way everywhere; bytes outside A to Z, UTF-8
// ones included, must match exactly.
char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    return true;
}

// True when path is prefix itself or lies below it.
bool IsAtOrBelow(const std::string& path, const std::string& prefix) {
    if (path.size() < prefix.size()) return false;
    if (!EqualNoCase(path.substr(0, prefix.size()), prefix)) return false;
    // The separator check keeps siblings apart: "A\Bc" starts with "A\B", but its character at
    // index 3 is 'c', so it is not below it.
    return path.size() == prefix.size() || path[prefix.size()] == '\\';
}

// "\A\\B\" -> "A\B"; empty for a null or empty path, and for one holding control characters, which
// a group line of the file cannot carry.
std::string NormalizeKeyPath(const char* keyPath) {
    std::string out;
    if (!keyPath) return out;
    for (const char* p = keyPath; *p; ++p) {
        if (static_cast<unsigned char>(*p) < 0x20) return std::string();
        if (*p == '\\' && (out.empty() || out.back() == '\\')) continue;
        out.push_back(*p);
    }
    while (!out.empty() && out.back() == '\\')
        out.pop_back();
    return out;
}

// The counterpart of Unquote: what this writes, Unquote must read back byte for byte. Line breaks
// have to be escaped because Load splits the file at them before it looks at quotes.
std::string Quote(const std::string& text) {
    static const char* hex = "0123456789abcdef";
    std::string out = "\"";
    // Unsigned, so that c >> 4 stays within the 16 hex digits and bytes from 0x80 up do not look
    // like control characters.
    for (unsigned char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20 || c == 0x7F) {
                out += "\\x";
                // Two digits every time, as Unquote expects: byte 0x1B becomes \x1b.
                out.push_back(hex[c >> 4]);
                out.push_back(hex[c & 15]);
            } else {
                out.push_back(static_cast<char>(c));
            }
        }
    }
    out.push_back('"');
    return out;
}

// Returns -1 for anything else, which callers also use to find the end of a number.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads a quoted text starting at line[pos] == '"'; pos ends after the closing quote.
bool Unquote(const std::string& line, size_t& pos, std::string& out) {
    out.clear();
    ++pos;
    while (pos < line.size()) {
        char c = line[pos++];
        if (c == '"') return true;
        if (c != '\\') {
            out.push_back(c);
            continue;
        }
        // A backslash at the end of the line has nothing to escape, so the text is incomplete.
        if (pos >= line.size()) return false;
        char e = line[pos++];
        switch (e) {
        case '\\':
            out.push_back('\\');
            break;
        case '"':
            out.push_back('"');
            break;
        case 'n':
            out.push_back('\n');
            break;
        case 'r':
            out.push_back('\r');
            break;
        case 't':
            out.push_back('\t');
            break;
        case 'x': {
            // Both digits must lie within the line; pos + 2 may equal its size when they are the
            // last characters.
            if (pos + 2 > line.size()) return false;
            int hi = HexDigit(line[pos]), lo = HexDigit(line[pos + 1]);
            if (hi < 0 || lo < 0) return false;
            out.push_back(static_cast<char>(hi * 16 + lo));
            pos += 2;
            break;
        }
        // An unknown escape fails the whole text, and Load then counts the line as damaged instead
        // of storing a changed value.
        default:
            return false;
        }
    }
    // The line ended before a closing quote.
    return false;
}

void SkipBlanks(const std::string& line, size_t& pos) {
    while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t'))
        ++pos;
}

bool ReadWholeFile(const char* path, std::string& bytes, int& error) {
    error = 0;
    FILE* f = std::fopen(path, "rb");
    if (!f) {
        // Taken at once, before another call can change errno; Load depends on it to tell a
        // missing file from an unreadable one.
        error = errno;
        return false;
    }
    char buf[8192];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        bytes.append(buf, n);
    bool ok = !std::ferror(f);
    // A read error may come after some bytes have arrived, so callers must not use bytes when the
    // result is false.
    if (!ok) error = EIO;
    std::fclose(f);
    return ok;
}

// Saves through the shared atomic writer, making the settings folder on a first start.
bool WriteAtomically(const std::string& path, const std::string& bytes) {
    CString folder = GetFolderPart(path.c_str());
    // A bare file name has no folder part, and then there is nothing to create.
    if (!folder.IsEmpty() && !CreateFolders(folder)) return false;
    return WriteFileAtomically(CString(path), bytes);
}

} // namespace

SettingsStore::SettingsStore(const CString& filePath) : m_filePath(filePath) {
    Load();
}

// Saves what is still pending. A destructor cannot report failure, so code that must know calls
// Flush itself beforehand.
SettingsStore::~SettingsStore() {
    Flush();
}

CString SettingsStore::DefaultFilePath(const char* programName) {
    std::string folder;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored, as the base directory specification asks. The
    // fallback is .config under HOME, or under the current folder if HOME is unset or empty.
    if (xdg && *xdg == '/') {
        folder = xdg;
    } else {
        const char* home = std::getenv("HOME");
        folder = std::string(home && *home ? home : ".") + "/.config";
    }
    std::string name = programName && *programName ? programName : "zelcorp83";
    for (char& c : name) {
        c = LowerAscii(c);
        // Separators are replaced so that the name stays a single file name: "My/App" becomes
        // "my_app.ini".
        if (c == '/' || c == '\\') c = '_';
    }
    return CString(folder + "/zelcorp83/" + name + ".ini");
}

void SettingsStore::Load() {
    std::string bytes;
    int error = 0;
    if (!ReadWholeFile(m_filePath, bytes, error)) {
        // A missing file is a normal first start and leaves an empty store. Any other error sets
        // m_unreadable, which makes Flush refuse to overwrite contents that were never seen.
        if (error != ENOENT) {
            m_unreadable = true;
            TraceFormat("Settings file '%s' cannot be read (%s); it is left as it is.\n",
                        m_filePath.GetString(), SystemErrorText(error).GetString());
        }
        return;
    }
    // Refers to a group inside m_groups. Adding a group may move the others, so it is taken afresh
    // at each header, the one place in the loop that adds groups.
    Group* current = nullptr;
    bool inBrokenGroup = false;
    int lineNumber = 0;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        // The last line counts even without a line break after it.
        if (end == std::string::npos) end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        // Accepts files saved with CRLF line ends.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t pos = 0;
        SkipBlanks(line, pos);
        if (pos == line.size() || line[pos] == ';' || line[pos] == '#') continue;
        bool ok = false;
        if (line[pos] == '[') {
            // Searching from the right lets a path contain a bracket itself: "[a]b]" gives "a]b".
            // Only blanks may follow the last bracket.
            size_t close = line.rfind(']');
            std::string path;
            if (close != std::string::npos && close > pos)
                path = NormalizeKeyPath(line.substr(pos + 1, close - pos - 1).c_str());
            size_t after = close == std::string::npos ? line.size() : close + 1;
            SkipBlanks(line, after);
            ok = !path.empty() && after == line.size() && path.find('\0') == std::string::npos;
            // A repeated header continues the earlier group, so its values merge.
            current = ok ? &FindOrAddGroup(path) : nullptr;
            inBrokenGroup = !ok;
        } else if (current) {
            Value v;
            if (line[pos] == '"') {
                ok = Unquote(line, pos, v.name);
            } else {
                // Names without quotes are accepted as well. They end at the first '=', lose
                // trailing blanks and may not be empty, whereas a quoted name may be.
                size_t eq = line.find('=', pos);
                if (eq != std::string::npos) {
                    v.name = line.substr(pos, eq - pos);
                    while (!v.name.empty() && (v.name.back() == ' ' || v.name.back() == '\t'))
                        v.name.pop_back();
                    pos = eq;
                    ok = !v.name.empty();
                }
            }
            SkipBlanks(line, pos);
            ok = ok && pos < line.size() && line[pos] == '=';
            if (ok) {
                ++pos;
                SkipBlanks(line, pos);
                if (pos < line.size() && line[pos] == '"') {
                    ok = Unquote(line, pos, v.text);
                } else if (line.compare(pos, 6, "dword:") == 0) {
                    pos += 6;
                    size_t digits = 0;
                    DWORD value = 0;
                    // Goes on to a ninth digit so that a number too long for 32 bits is seen and
                    // rejected, not cut: "dword:123456789" stops with digits = 9 and fails the
                    // test below.
                    while (pos < line.size() && HexDigit(line[pos]) >= 0 && digits < 9) {
                        value = value * 16 + static_cast<DWORD>(HexDigit(line[pos++]));
                        ++digits;
                    }
                    ok = digits >= 1 && digits <= 8;
                    v.isDword = true;
                    v.dword = value;
                } else {
                    ok = false;
                }
                SkipBlanks(line, pos);
                // Anything left after the value makes the whole line damaged.
                ok = ok && pos == line.size();
            }
            if (ok) {
                Value* existing = nullptr;
                // When a name occurs twice in a group, the later line replaces the earlier value
                // but keeps its position.
                for (Value& old : current->values)
                    if (EqualNoCase(old.name, v.name)) existing = &old;
                if (existing)
                    *existing = v;
                else
                    current->values.push_back(v);
            }
        } else if (inBrokenGroup) {
            ok = false; // a value of a group whose header is damaged has no key to go to
        }
        if (!ok) {
            ++m_damagedLines;
            TraceFormat("Settings file '%s', line %d: damaged, ignored.\n", m_filePath.GetString(),
                        lineNumber);
        }
    }
    // Keeps the whole file as read, so that Flush can put it aside before the ignored lines are
    // lost in a rewrite.
    if (m_damagedLines > 0) m_damagedOriginal = bytes;
}

// Builds the file from groups and values alone, so comment lines skipped by Load do not come back
// after a save.
std::string SettingsStore::Serialize() const {
    std::string out;
    // "dword:", eight digits and the terminator need 15 bytes.
    char number[16];
    for (const Group& g : m_groups) {
        if (!out.empty()) out += "\n";
        out += "[" + g.path + "]\n";
        for (const Value& v : g.values) {
            out += Quote(v.name) + "=";
            if (v.isDword) {
                std::snprintf(number, sizeof number, "dword:%08x", static_cast<unsigned>(v.dword));
                out += number;
            } else {
                out += Quote(v.text);
            }
            out += "\n";
        }
    }
    return out;
}

// Returns true when the file already holds the current state. A false result leaves the changes in
// memory and m_modified set, so a later call tries again.
bool SettingsStore::Flush() {
    if (!m_modified) return true;
    if (m_unreadable) return false;
    // The copy must succeed before the original is replaced; otherwise the file stays untouched.
    if (!m_damagedOriginal.empty()) {
        std::string keep = std::string(m_filePath.GetString()) + ".damaged";
        if (!WriteAtomically(keep, m_damagedOriginal)) {
            TraceFormat("Settings file '%s': the damaged original cannot be kept as '%s'; not rewritten.\n",
                        m_filePath.GetString(), keep.c_str());
            return false;
        }
        // Emptied so that the copy is made once. A later Flush would otherwise write it again,
        // even when just the write below had failed.
        m_damagedOriginal.clear();
    }
    if (!WriteAtomically(m_filePath.str(), Serialize())) {
        TraceFormat("Settings file '%s' cannot be written.\n", m_filePath.GetString());
        return false;
    }
    m_modified = false;
    return true;
}

SettingsStore::Group* SettingsStore::FindGroup(const std::string& path) {
    for (Group& g : m_groups)
        if (EqualNoCase(g.path, path)) return &g;
    return nullptr;
}

const SettingsStore::Group* SettingsStore::FindGroup(const std::string& path) const {
    // The cast is harmless because the lookup changes nothing, and the result is const again.
    return const_cast<SettingsStore*>(this)->FindGroup(path);
}

// Leaves m_modified alone because Load uses it too, and reading a file is no change. Callers that
// change the store set the flag themselves.
SettingsStore::Group& SettingsStore::FindOrAddGroup(const std::string& path) {
    if (Group* g = FindGroup(path)) return *g;
    m_groups.push_back(Group{path, {}});
    return m_groups.back();
}

// A key also exists when just something below it is stored: with the one group "A\B\C", "A" and
// "A\B" exist too.
bool SettingsStore::KeyExists(const char* keyPath) const {
    std::string path = NormalizeKeyPath(keyPath);
    if (path.empty()) return false;
    for (const Group& g : m_groups)
        if (IsAtOrBelow(g.path, path)) return true;
    return false;
}

bool SettingsStore::CreateKey(const char* keyPath) {
    std::string path = NormalizeKeyPath(keyPath);
    if (path.empty()) return false;
    // Looks for the exact group, not KeyExists, so a key known just through its subkeys gets a
    // group of its own.
    if (!FindGroup(path)) {
        m_groups.push_back(Group{path, {}});
        m_modified = true;
    }
    return true;
}

// Returns false if nothing matched. True says that groups were removed, not that the file was
// written; if saving fails, m_modified stays set for a later Flush.
bool SettingsStore::DeleteKeyTree(const char* keyPath) {
    std::string path = NormalizeKeyPath(keyPath);
    if (path.empty()) return false;
    size_t before = m_groups.size();
    std::erase_if(m_groups, [&](const Group& g) { return IsAtOrBelow(g.path, path); });
    if (m_groups.size() == before) return false;
    m_modified = true;
    Flush();
    return true;
}

// Merges the source and everything below it into the target. Values the target already has are
// kept, not overwritten.
bool SettingsStore::CopyKeyTree(const char* fromPath, const char* toPath) {
    std::string from = NormalizeKeyPath(fromPath);
    std::string to = NormalizeKeyPath(toPath);
    if (from.empty() || to.empty() || !KeyExists(from.c_str())) return false;
    if (EqualNoCase(from, to)) return true;
    // Snapshot first: the target may lie inside the source tree.
    std::vector<Group> sources;
    for (const Group& g : m_groups)
        if (IsAtOrBelow(g.path, from)) sources.push_back(g);
    for (const Group& source : sources) {
        // Swaps the prefix: copying "A\B" to "C" turns "A\B\X" into "C\X", and "A\B" itself into
        // "C".
        std::string target = to + source.path.substr(from.size());
        if (!FindGroup(target)) {
            m_groups.push_back(Group{target, {}});
            m_modified = true;
        }
        Group& t = *FindGroup(target);
        for (const Value& v : source.values) {
            bool present = false;
            for (const Value& old : t.values)
                present = present || EqualNoCase(old.name, v.name);
            if (!present) {
                t.values.push_back(v);
                m_modified = true;
            }
        }
    }
    Flush();
    return true;
}

// The result points into the store and holds until the next change. An unusable path normalises to
// empty, which matches no group because empty paths are never stored.
const SettingsStore::Value* SettingsStore::FindValue(const char* keyPath, const char* name) const {
    if (!name) return nullptr;
    const Group* g = FindGroup(NormalizeKeyPath(keyPath));
    if (!g) return nullptr;
    std::string n = name;
    for (const Value& v : g->values)
        if (EqualNoCase(v.name, n)) return &v;
    return nullptr;
}

// Types are not converted: a string value counts as missing here, as a number does in QueryString.
// On failure value keeps what the caller put there, which allows defaults.
bool SettingsStore::QueryDWORD(const char* keyPath, const char* name, DWORD& value) const {
    const Value* v = FindValue(keyPath, name);
    if (!v || !v->isDword) return false;
    value = v->dword;
    return true;
}

bool SettingsStore::QueryString(const char* keyPath, const char* name, CString& value,
                                size_t maxBytes) const {
    const Value* v = FindValue(keyPath, name);
    if (!v || v->isDword) return false;
    // maxBytes includes the terminator, so a text of 3 bytes needs at least 4; zero means no
    // limit.
    if (maxBytes != 0 && v->text.size() + 1 > maxBytes) return false;
    value = CString(v->text);
    return true;
}

bool SettingsStore::SetValue(const char* keyPath, const char* name, const Value& value) {
    std::string path = NormalizeKeyPath(keyPath);
    if (path.empty() || !name) return false;
    Group& g = FindOrAddGroup(path);
    for (Value& old : g.values) {
        if (EqualNoCase(old.name, value.name)) {
            // Writing an equal value does not mark the store modified, which spares a rewrite of
            // the file. A change of type alone counts as a change.
            if (old.isDword != value.isDword || old.dword != value.dword || old.text != value.text) {
                std::string keepName = old.name;
                old = value;
                // The name keeps the spelling it was first stored with.
                old.name = keepName;
                m_modified = true;
            }
            return true;
        }
    }
    g.values.push_back(value);
    m_modified = true;
    return true;
}

bool SettingsStore::SetDWORD(const char* keyPath, const char* name, DWORD value) {
    Value v;
    // A null name becomes empty just to fill v; SetValue still gets the null and refuses it. An
    // empty name is a valid one.
    v.name = name ? name : "";
    v.isDword = true;
    v.dword = value;
    return SetValue(keyPath, name, v);
}

bool SettingsStore::SetString(const char* keyPath, const char* name, const char* value) {
    Value v;
    v.name = name ? name : "";
    v.text = value ? value : "";
    return SetValue(keyPath, name, v);
}

// The program's store: a function-local static, so that library code running during static
// initialisation finds it built.
namespace {
// The mutex guards the name and the pointer. Calls on the store itself are made outside it.
struct ProgramStore {
    std::mutex mutex;
    CString programName;
    std::unique_ptr<SettingsStore> store;
};

ProgramStore& TheProgramStore() {
    static ProgramStore s;
    return s;
}

CString ExecutableName() {
    const char* name = ::program_invocation_short_name;
    return CString(name && *name ? name : "zelcorp83");
}
} // namespace

SettingsStore& Settings() {
    ProgramStore& s = TheProgramStore();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.store) {
        // Fixes the fallback name, so that a later SetSettingsProgramName with the same name keeps
        // this store.
        if (s.programName.IsEmpty()) s.programName = ExecutableName();
        s.store = std::make_unique<SettingsStore>(SettingsStore::DefaultFilePath(s.programName));
    }
    return *s.store;
}

// A new name closes the present store, and the next Settings() call opens the new file. References
// obtained from Settings() earlier end with the old store, so set the name before keeping any.
void SetSettingsProgramName(const char* programName) {
    ProgramStore& s = TheProgramStore();
    std::lock_guard<std::mutex> lock(s.mutex);
    CString name = programName ? programName : "";
    if (s.store && name == s.programName) return;
    s.store.reset(); // flushes the old program's file
    s.programName = name;
}

// Answers without creating the store, so asking for the name opens no file.
CString GetSettingsProgramName() {
    ProgramStore& s = TheProgramStore();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.programName.IsEmpty() ? ExecutableName() : s.programName;
}

// SettingsKey

SettingsStore& SettingsKey::Store() const {
    return m_store ? *m_store : Settings();
}

// Closes first, so the previous key's changes are flushed and a failed open leaves this key
// closed.
bool SettingsKey::Open(const char* keyPath) {
    Close();
    if (!Store().KeyExists(keyPath)) return false;
    m_path = CString(NormalizeKeyPath(keyPath));
    m_open = true;
    return true;
}

bool SettingsKey::Open(const SettingsKey& parent, const char* subKey) {
    if (!parent.IsOpen() || !subKey) return false;
    // Built before Open closes this key, so parent may be this same object: a key at "A" can open
    // its own subkey "B" and ends at "A\B". A closed parent or null name returns earlier and
    // leaves this key as it was.
    CString path = parent.m_path + "\\" + subKey;
    return Open(path);
}

bool SettingsKey::Create(const char* keyPath) {
    Close();
    if (!Store().CreateKey(keyPath)) return false;
    m_path = CString(NormalizeKeyPath(keyPath));
    m_open = true;
    // Creating the key is itself a change, so Close flushes even if no value follows. If the key
    // existed and nothing changed, Flush returns at once.
    m_written = true;
    return true;
}

bool SettingsKey::Create(const SettingsKey& parent, const char* subKey) {
    if (!parent.IsOpen() || !subKey) return false;
    CString path = parent.m_path + "\\" + subKey;
    return Create(path);
}

void SettingsKey::Close() {
    // Must run before the flags are cleared. A closed key passes through here without effect, so
    // Close may be repeated.
    if (m_open && m_written) Store().Flush();
    m_open = false;
    m_written = false;
    m_path.Empty();
}

bool SettingsKey::QueryDWORDValue(const char* name, DWORD& value) const {
    return m_open && Store().QueryDWORD(m_path, name, value);
}

bool SettingsKey::QueryStringValue(const char* name, CString& value, size_t maxBytes) const {
    return m_open && Store().QueryString(m_path, name, value, maxBytes);
}

bool SettingsKey::SetDWORDValue(const char* name, DWORD value) {
    if (!m_open || !Store().SetDWORD(m_path, name, value)) return false;
    m_written = true;
    return true;
}

bool SettingsKey::SetStringValue(const char* name, const char* value) {
    if (!m_open || !Store().SetString(m_path, name, value)) return false;
    m_written = true;
    return true;
}

} // namespace fw
