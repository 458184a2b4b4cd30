/*
 * Keeps the process-wide settings record and carries it to and from a text settings file of
 * "[group]" headings and "key=value" lines. One table ties each text setting to its record member,
 * its key and its default, so loading, saving and single-item access share it. ConfigureFromFile
 * fills the record and the recent-file list from a file. Saving reads the current file first, lays
 * the values in memory over it and writes the result back whole. The recent list is a second
 * shared state, read from disk on first need.
 */
#include "core/settings.h"

#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/heap.h"
#include "base/numtext.h"
#include "base/paths.h"
#include "base/streams.h"
#include "base/text.h"
#include "fw/Settings.h"

namespace zel {

namespace {

// The list is stored under the keys File1 to File4 of the group "Recent".
constexpr int kRecentCount = 4;
// Counted in bytes: ReadIni skips a line longer than 1048576 and refuses a file larger than
// 268435456.
constexpr size_t kMaxLine = 1 << 20;
constexpr off_t kMaxFile = 256 << 20;

struct ItemInfo {
    Item item;
    char* ZelMfg::*member;
    const char* key;   // value name in the settings file
    const char* deflt; // default below the home folder (null: the home folder itself)
};

// Info() uses the enum value as the index into this table, so the rows must stand in the order of
// the Item values. A row with a null key, such as AplDir, is neither loaded nor saved.
const ItemInfo kItems[] = {
    {Item::Home, &ZelMfg::HomeDirectory, "HomeDirectory", nullptr},
    {Item::PrjDir, &ZelMfg::ProjDirectory, "ProjDirectory", "prjfiles/"},
    {Item::PrjExt, &ZelMfg::ProjExtension, "ProjExtension", "lib"},
    {Item::AptDir, &ZelMfg::AptDirectory, "AptDirectory", "aptfiles/"},
    {Item::AptExt, &ZelMfg::AptExtension, "AptExtension", "aptsource"},
    {Item::CodDir, &ZelMfg::CodDirectory, "CodDirectory", "outfiles/"},
    {Item::CodExt, &ZelMfg::CodExtension, "CodExtension", "nc"},
    {Item::LstDir, &ZelMfg::LstDirectory, "LstDirectory", "outfiles/"},
    {Item::LstExt, &ZelMfg::LstExtension, "LstExtension", "lis"},
    {Item::DefDir, &ZelMfg::DefDirectory, "DefDirectory", "deffiles/"},
    {Item::ErrDir, &ZelMfg::ErrDirectory, "ErrDirectory", "errfiles/"},
    {Item::LngDir, &ZelMfg::LangDirectory, "LangDirectory", "lngfiles/"},
    {Item::TmpDir, &ZelMfg::TmpDirectory, "TmpDirectory", "tmpfiles/"},
    {Item::MchDir, &ZelMfg::MchDirectory, "MchDirectory", "machines/"},
    {Item::UsrDir, &ZelMfg::UsrDirectory, "UsrDirectory", "usrfiles/"},
    {Item::DocDir, &ZelMfg::DocDirectory, "DocDirectory", "docfiles/"},
    {Item::AplDir, &ZelMfg::AplDirectory, nullptr, nullptr},
};

const char* const kDefaultEditor = "xdg-open";

struct Recent {
    // Tells a list that was read and found empty from one that was not read yet, so an empty list
    // isn't read from disk again.
    bool loaded = false;
    std::vector<std::string> files;
};

Recent& RecentList() {
    static Recent r;
    return r;
}

// A settings file as groups of ordered key/value pairs; unknown entries survive a rewrite.
struct Ini {
    std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> groups;

    // Finds the group without regard to case, or appends an empty one. Appending can move the
    // other groups in memory, so a reference from an earlier call must not be used after a new
    // group is added.
    std::vector<std::pair<std::string, std::string>>& Group(const std::string& name) {
        for (auto& g : groups)
            if (strcasecmp(g.first.c_str(), name.c_str()) == 0) return g.second;
        groups.push_back({name, {}});
        return groups.back().second;
    }
    const std::string* Find(const std::string& group, const std::string& key) const {
        for (auto& g : groups)
            if (strcasecmp(g.first.c_str(), group.c_str()) == 0)
                for (auto& kv : g.second)
                    if (strcasecmp(kv.first.c_str(), key.c_str()) == 0) return &kv.second;
        return nullptr;
    }
    // Replaces the value in place, so a key keeps its position and first spelling. When a file
    // repeats a key in a group, the last value wins.
    void Set(const std::string& group, const std::string& key, const std::string& value) {
        auto& g = Group(group);
        for (auto& kv : g)
            if (strcasecmp(kv.first.c_str(), key.c_str()) == 0) {
                kv.second = value;
                return;
            }
        g.push_back({key, value});
    }
};

std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
    return s.substr(b, e - b);
}

// Adds the file's entries to ini and returns false if the path is no regular file, is too large or
// can't be opened. Comment lines aren't kept, so a later rewrite drops them.
bool ReadIni(const std::string& path, Ini& ini) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxFile) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string line, group;
    while (std::getline(in, line)) {
        if (line.size() > kMaxLine) continue;
        line = Trim(line);
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line[0] == '[') {
            size_t e = line.find(']');
            // For "[Run]" the bracket is found at 4 and substr(1, 3) gives "Run". A heading
            // without ']' leaves the former group in force.
            if (e != std::string::npos) group = line.substr(1, e - 1);
            continue;
        }
        // Only the first '=' splits, so "a=b=c" gives the key "a" and the value "b=c". Entries
        // before the first heading are dropped.
        size_t eq = line.find('=');
        if (eq == std::string::npos || group.empty()) continue;
        ini.Set(group, Trim(line.substr(0, eq)), Trim(line.substr(eq + 1)));
    }
    return true;
}

// Creates the folders above the last component only: "/a/b/x.ini" makes "/a" and "/a/b". Starting
// at 1 passes over the leading slash, which would give an empty name.
bool MakeFolders(const std::string& path) {
    for (size_t i = 1; i < path.size(); ++i) {
        if (path[i] != '/') continue;
        std::string part = path.substr(0, i);
        if (::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) return false;
    }
    return true;
}

bool WriteIni(const std::string& path, const Ini& ini) {
    if (!MakeFolders(path)) return false;
    std::string text;
    for (auto& g : ini.groups) {
        text += "[" + g.first + "]\n";
        for (auto& kv : g.second) text += kv.first + "=" + kv.second + "\n";
        text += "\n";
    }
    // The text is complete before the file is opened, and a failed Open or Write stops the chain
    // before Commit.
    AtomicFile f;
    return f.Open(path) && f.Write(text) && f.Commit();
}

int ToInt(const std::string* v, int fallback) {
    if (!v || !IsReal(v->c_str())) return fallback;
    double d = GetRel(v->c_str());
    // The range is checked before the cast because converting a double outside the int range is
    // undefined. The cast cuts toward zero, so 2.7 becomes 2.
    if (d < INT_MIN || d > INT_MAX) return fallback;
    return static_cast<int>(d);
}

void LoadRecent(const Ini& ini) {
    Recent& r = RecentList();
    r.files.clear();
    // Missing and empty entries are passed over, so File1 and File3 alone load as two neighbours
    // and are written back as File1 and File2.
    for (int i = 1; i <= kRecentCount; ++i)
        if (const std::string* v = ini.Find("Recent", "File" + std::to_string(i)); v && !v->empty())
            r.files.push_back(*v);
    r.loaded = true;
}

void EnsureRecent() {
    Recent& r = RecentList();
    if (r.loaded) return;
    Ini ini;
    ReadIni(SettingsFilePath(), ini);
    LoadRecent(ini);
}

void PutRecent(Ini& ini) {
    auto& g = ini.Group("Recent");
    // Clearing first keeps old FileN entries from surviving when the list has become shorter.
    g.clear();
    const Recent& r = RecentList();
    for (size_t i = 0; i < r.files.size(); ++i) g.push_back({"File" + std::to_string(i + 1), r.files[i]});
}

const ItemInfo& Info(Item item) { return kItems[static_cast<int>(item)]; }

}  // namespace

ZelMfg& Mfg() {
    static ZelMfg mfg = [] {
        // Value initialization sets the text pointers to null and fills CnfEdit with zeros, so
        // copying at most size - 1 characters leaves it terminated.
        ZelMfg m{};
        std::strncpy(m.CnfEdit, kDefaultEditor, sizeof m.CnfEdit - 1);
        m.CnfEditOn = 1;
        m.CldataType = 15;
        return m;
    }();
    return mfg;
}

// Returns a reference to the pointer itself, so callers can replace the text and not just read it.
char*& Member(Item item) { return Mfg().*(Info(item).member); }

void SetItem(Item item, const char* text) { TextAssign(Member(item), text); }

// Gives the item a zero-filled buffer of at least one byte, which reads as an empty text until the
// caller fills it. The new block is allocated before the old one is freed, so the item keeps its
// text if bad_alloc is thrown.
char* SetItemBuffer(Item item, int size) {
    char*& m = Member(item);
    if (size < 1) size = 1;
    void* p = std::calloc(static_cast<size_t>(size), 1);
    if (!p) throw std::bad_alloc();
    std::free(m);
    m = static_cast<char*>(p);
    return m;
}

// Only forgets the pointer and frees nothing, unlike FreeItem; use it where the text belongs to
// someone else or is already released.
void ResetItem(Item item) { Member(item) = nullptr; }

void FreeItem(Item item) { TextFree(Member(item)); }

// The first non-empty source wins: the environment variable, the record's IniPath, then the user's
// configuration folder. It is worked out anew on each call, so a change to IniPath affects the
// next load or save.
std::string SettingsFilePath() {
    if (const char* env = std::getenv("ZELDIR_POST_INI"); env && *env) return ResolveExisting(env);
    if (Mfg().IniPath && *Mfg().IniPath) return ResolveExisting(Mfg().IniPath);
    std::string base;
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x) base = x;
    else if (const char* h = std::getenv("HOME"); h && *h) base = std::string(h) + "/.config";
    else base = ".";
    return base + "/zelcorp83/engine.ini";
}

// Works only when the environment variable names a readable file; IniPath isn't consulted. On
// false, the record is left untouched.
bool ConfigureFromFile(GlVar ctx, const char* programFolder) {
    const char* env = std::getenv("ZELDIR_POST_INI");
    if (!env || !*env) return false;
    Ini ini;
    if (!ReadIni(ResolveExisting(env), ini)) return false;
    std::string home;
    if (const std::string* v = ini.Find("Folders", "HomeDirectory")) home = *v;
    else home = programFolder && *programFolder ? programFolder : ProgramFolder();
    // The defaults are appended directly to home, so it must end in a separator: "/opt/x" becomes
    // "/opt/x/" and PrjDir defaults to "/opt/x/prjfiles/". An empty home stays empty, which makes
    // those defaults relative.
    if (!home.empty() && home.back() != '/' && home.back() != '\\') home += '/';
    for (const ItemInfo& it : kItems) {
        if (!it.key) continue;
        const std::string* v = ini.Find("Folders", it.key);
        // Folder defaults lie below the home folder; extension defaults stand alone.
        std::string dflt = !it.deflt ? home : std::strchr(it.deflt, '/') ? home + it.deflt : it.deflt;
        // A key that is present but empty counts as a value and doesn't bring back the default.
        // Home takes the form completed with a separator above, not the raw text.
        std::string value = v ? *v : dflt;
        if (it.item == Item::Home) value = home;
        // An empty value means "no value".
        SetItem(it.item, value.empty() ? nullptr : value.c_str());
    }
    ZelMfg& m = Mfg();
    const std::string* ed = ini.Find("Run", "CnfEdit");
    std::string editor = ed && !ed->empty() ? *ed : kDefaultEditor;
    // Zeroing the whole buffer removes the rest of a longer former name and keeps the last byte as
    // terminator; a name that doesn't fit is cut.
    std::memset(m.CnfEdit, 0, sizeof m.CnfEdit);
    std::strncpy(m.CnfEdit, editor.c_str(), sizeof m.CnfEdit - 1);
    m.CnfEditOn = ToInt(ini.Find("Run", "CnfEditOn"), 1);
    m.CldataType = ToInt(ini.Find("Run", "CldataType"), 15);
    m.NciKind = ToInt(ini.Find("Run", "NciKind"), 0);
    int lang = ToInt(ini.Find("Run", "Language"), 0);
    // Values outside 0 to 6 fall back to 0, so 7 gives 0.
    m.Language = (lang >= 0 && lang <= 6) ? lang : 0;
    if (ctx) {
        ctx->settings->CldataType = m.CldataType;
        ctx->settings->NciKind = m.NciKind;
    }
    LoadRecent(ini);
    return true;
}

bool SaveSettingsFile() {
    const std::string path = SettingsFilePath();
    Ini ini;
    ReadIni(path, ini);
    const ZelMfg& m = Mfg();
    for (const ItemInfo& it : kItems) {
        if (!it.key) continue;
        const char* v = m.*(it.member);
        // A null text is saved as an empty value, which ConfigureFromFile turns back into null.
        ini.Set("Folders", it.key, v ? v : "");
    }
    // strnlen bounds the read in case the buffer was filled to its end without a terminator.
    ini.Set("Run", "CnfEdit", std::string(m.CnfEdit, strnlen(m.CnfEdit, sizeof m.CnfEdit)));
    ini.Set("Run", "CnfEditOn", std::to_string(m.CnfEditOn));
    ini.Set("Run", "CldataType", std::to_string(m.CldataType));
    ini.Set("Run", "NciKind", std::to_string(m.NciKind));
    ini.Set("Run", "Language", std::to_string(m.Language));
    // The list must be loaded before PutRecent, which clears the group; otherwise the entries on
    // disk would be replaced by an empty list.
    EnsureRecent();
    PutRecent(ini);
    return WriteIni(path, ini);
}

// The index starts at 1, and null means out of range. The pointer leads into the shared list, so
// it holds only until the list is next changed.
const char* RecentFile(int index) {
    EnsureRecent();
    const Recent& r = RecentList();
    if (index < 1 || index > static_cast<int>(r.files.size())) return nullptr;
    return r.files[static_cast<size_t>(index - 1)].c_str();
}

void AddRecentFile(const char* path) {
    if (!path || !*path) return;
    EnsureRecent();
    Recent& r = RecentList();
    // Copied before the list is touched, because path may be a pointer obtained from RecentFile,
    // whose text the erase below can destroy.
    std::string p = path;
    for (auto it = r.files.begin(); it != r.files.end();)
        it = (strcasecmp(it->c_str(), p.c_str()) == 0) ? r.files.erase(it) : it + 1;
    // With A, B, C, D stored, adding C gives C, A, B, D, while adding E gives E, A, B, C.
    r.files.insert(r.files.begin(), p);
    if (r.files.size() > kRecentCount) r.files.resize(kRecentCount);
    // Only the recent list is rewritten; the rest of the file stays as it is.
    const std::string file = SettingsFilePath();
    Ini ini;
    ReadIni(file, ini);
    PutRecent(ini);
    WriteIni(file, ini);
}

bool CopySettingsGroup(const char* oldKey, const char* newKey) {
    if (!oldKey || !*oldKey || !newKey || !*newKey) return false;
    // The program is the last component of the new key ("SOFTWARE\Zelcorp 83\Quintar").
    std::string key = newKey;
    while (!key.empty() && (key.back() == '\\' || key.back() == '/')) key.pop_back();
    // Trailing separators are already removed, so the part after the last one is a real name; a
    // key without separators is used whole.
    size_t cut = key.find_last_of("\\/");
    std::string program = cut == std::string::npos ? key : key.substr(cut + 1);
    if (program.empty()) return false;
    const CString file = fw::SettingsStore::DefaultFilePath(program.c_str());
    // The program's own store when it uses that file, so its pending values are not lost.
    std::unique_ptr<fw::SettingsStore> local;
    fw::SettingsStore* store = &fw::Settings();
    if (!(store->GetFilePath() == file)) {
        local = std::make_unique<fw::SettingsStore>(file);
        store = local.get();
    }
    // An existing new key is never overwritten, so a second call after a successful copy returns
    // false.
    if (!store->KeyExists(oldKey) || store->KeyExists(newKey)) return false;
    bool ok = store->CopyKeyTree(oldKey, newKey);
    // Flush stands first so that it runs even when the copy reported failure.
    return store->Flush() && ok;
}

std::string ProgramFolder() {
    char buf[PATH_MAX + 1];
    // readlink adds no terminator, so one byte of the buffer is held back for it. The result keeps
    // its last slash: "/opt/x/prog" gives "/opt/x/".
    ssize_t n = ::readlink("/proc/self/exe", buf, PATH_MAX);
    if (n <= 0) return "./";
    buf[n] = '\0';
    std::string s(buf);
    size_t slash = s.rfind('/');
    return slash == std::string::npos ? std::string("./") : s.substr(0, slash + 1);
}

}  // namespace zel
