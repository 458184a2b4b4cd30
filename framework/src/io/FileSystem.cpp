/*
 * Provides path lookup, folder listing and search, copying and temporary files on Linux, for paths
 * whose upper and lower case may not match the disk. Lookups first go through ResolveExistingPath,
 * which prefers the exact spelling and otherwise takes a match without regard to case. ListFolder
 * supplies the subfolders for the recursive search, and SearchPath tests the wanted name in each
 * of them. CreateUniqueTempFile builds on the private folder from GetTempFolder. Failures come
 * back as false or an empty string or list.
 */
#include "fw/FileSystem.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "fw/Environment.h"
#include "fw/Paths.h"

namespace {

char Lower(char c) {
    // Only ASCII letters are folded, independent of the locale; accented letters must match
    // exactly.
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

bool Exists(const std::string& p) {
    struct stat st {};
    // lstat counts a symbolic link as existing even if its target is missing, whereas IsDir
    // follows links.
    return lstat(p.c_str(), &st) == 0;
}

bool IsDir(const std::string& p) {
    struct stat st {};
    return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::vector<std::string> EntryNames(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return names;
    while (const dirent* e = readdir(dir)) {
        const std::string n = e->d_name;
        if (n != "." && n != "..") names.push_back(n);
    }
    closedir(dir);
    // readdir has no fixed order; sorting makes the choice among names that differ only in case
    // repeatable. For "a.txt", "A.TXT" wins over "A.txt".
    std::sort(names.begin(), names.end());
    return names;
}

std::string StripTrailingSeparators(std::string p) {
    // Stops at one character so that the root "/" survives.
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    return p;
}

// p with each component that is missing as written replaced by an entry of its folder that
// matches it without regard to case; components without a match stay as written.
std::string ResolveBest(const std::string& p) {
    if (p.empty() || Exists(p)) return p;
    const std::string trimmed = StripTrailingSeparators(p);
    if (trimmed != p) return ResolveBest(trimmed) + '/';
    const std::size_t slash = p.rfind('/');
    const std::string name = slash == std::string::npos ? p : p.substr(slash + 1);
    std::string parent = slash == std::string::npos ? std::string() : p.substr(0, slash + 1);
    // The folder part is settled first, by recursion. For "/data/Maps/a.txt" with
    // "/data/maps/A.TXT" on disk, the parent becomes "/data/maps/" and its listing then supplies
    // "A.TXT".
    if (!parent.empty() && !IsDir(parent))
        parent = fw::WithTrailingSeparator(ResolveBest(StripTrailingSeparators(parent)).c_str()).str();
    if (name == "." || name == ".." || (!parent.empty() && !IsDir(parent))) return parent + name;
    for (const auto& entry : EntryNames(parent)) {
        if (EqualNoCase(entry, name)) return parent + entry;
    }
    return parent + name;
}

// Matches without recursion by remembering only the latest star. For "aab" against "*ab" the first
// "a" matches, "b" fails on the second "a", and the star then takes one more character, after
// which "ab" fits.
bool GlobMatch(const char* n, const char* p) {
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*n) {
        if (*p == '*') {
            star = p++;
            resume = n;
        } else if (*p == '?' || (*p && Lower(*p) == Lower(*n))) {
            ++p;
            ++n;
        } else if (star) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (*p == '*')
        ++p;
    return *p == '\0';
}

// Searches depth first, testing each subfolder before going below it. The entry budget and the
// visited set are shared by the whole recursion, so they limit the search as a whole, not each
// branch.
CString FindBelow(const std::string& folder, const char* name, int depth, int maxDepth, long& entriesLeft,
                  std::set<std::pair<dev_t, ino_t>>& visited) {
    if (depth > maxDepth || entriesLeft <= 0) return CString();
    const std::vector<fw::FolderEntry> entries = fw::ListFolder(folder.c_str());
    entriesLeft -= static_cast<long>(entries.size());
    for (const auto& entry : entries) {
        // The full listing is charged at once: with 100 left, a folder of 150 entries leaves -50
        // and none of its subfolders is tried.
        if (entriesLeft < 0) break;
        if (!entry.isFolder) continue;
        const std::string sub = fw::JoinPath(folder.c_str(), entry.name).str();
        struct stat st {};
        // Device and inode identify a folder however it is reached, so links that lead back up
        // cannot cause a loop.
        if (stat(sub.c_str(), &st) != 0 || !visited.insert({st.st_dev, st.st_ino}).second) continue;
        CString found = fw::SearchPath(sub.c_str(), name);
        if (found.IsEmpty()) found = FindBelow(sub, name, depth + 1, maxDepth, entriesLeft, visited);
        if (!found.IsEmpty()) return found;
    }
    return CString();
}

// An existing folder that only this user can enter, or false.
bool MakePrivateFolder(const std::string& path) {
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat st {};
    // lstat refuses a symbolic link under this name even if it leads to a folder, and the folder
    // must belong to the current user.
    if (lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid()) return false;
    if ((st.st_mode & 077) != 0 && chmod(path.c_str(), 0700) != 0) return false;
    return true;
}

} // namespace

CString fw::ResolveExistingPath(const char* path) {
    return CString(ResolveBest(ToNativePath(path).str()));
}

bool fw::PathExists(const char* path) {
    struct stat st {};
    return stat(ResolveExistingPath(path).GetString(), &st) == 0;
}

bool fw::IsFolder(const char* path) {
    return IsDir(ResolveExistingPath(path).str());
}

bool fw::CanOpenForReading(const char* path) {
    if (!path || !*path) return false;
    // Opening the file asks the system directly instead of working out permissions; folders and
    // devices are sorted out afterwards.
    const int fd = ::open(ResolveExistingPath(path).GetString(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    const bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    return regular;
}

bool fw::CreateFolders(const char* path) {
    const std::string p = StripTrailingSeparators(ResolveExistingPath(path).str());
    if (p.empty()) return false;
    std::size_t pos = 0;
    // Searching from pos + 1 skips a leading slash: "/a/b/c" creates "/a" and "/a/b" here and the
    // full path after the loop.
    while ((pos = p.find('/', pos + 1)) != std::string::npos) {
        const std::string head = p.substr(0, pos);
        // EEXIST is accepted since another process may have just created the folder; the final
        // IsDir decides.
        if (!IsDir(head) && mkdir(head.c_str(), 0777) != 0 && errno != EEXIST) return false;
    }
    if (!IsDir(p) && mkdir(p.c_str(), 0777) != 0 && errno != EEXIST) return false;
    return IsDir(p);
}

bool fw::CopyFileOverwrite(const char* source, const char* target, CFileException* error) {
    CFile in;
    if (!in.Open(source, CFile::modeRead | CFile::typeBinary, error)) return false;
    CFile out;
    if (!out.Open(target, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary, error)) return false;
    try {
        std::string buffer(1 << 16, '\0');
        while (const UINT n = in.Read(buffer.data(), static_cast<UINT>(buffer.size())))
            out.Write(buffer.data(), n);
        // The target is replaced only at this point, so a read or write error before it leaves the
        // old target in place.
        out.Close();
    } catch (const CFileException& e) {
        out.Abort();
        if (error) *error = e;
        return false;
    }
    return true;
}

bool fw::MatchesFilePattern(const char* name, const char* pattern) {
    const std::string p = pattern ? pattern : "";
    // "*.*" means every name, as on Windows; GlobMatch alone would demand a dot.
    if (p == "*.*" || p == "*") return true;
    return GlobMatch(name ? name : "", p.c_str());
}

std::vector<fw::FolderEntry> fw::ListFolder(const char* folder, const char* pattern) {
    const std::string dir = ResolveExistingPath(folder).str();
    std::vector<FolderEntry> entries;
    for (const auto& name : EntryNames(dir)) {
        if (!MatchesFilePattern(name.c_str(), pattern)) continue;
        entries.push_back({CString(name), IsDir(JoinPath(dir.c_str(), name.c_str()).str())});
    }
    // A stable sort keeps names that differ only in case in the byte order from EntryNames.
    std::stable_sort(entries.begin(), entries.end(), [](const FolderEntry& a, const FolderEntry& b) {
        return a.name.CompareNoCase(b.name) < 0;
    });
    return entries;
}

CString fw::SearchPath(const char* folder, const char* name) {
    if (!name || !*name) return CString();
    // An absolute name ignores the folder.
    const CString candidate = IsAbsolutePath(name) ? CString(name) : JoinPath(folder, name);
    const std::string resolved = ResolveExistingPath(candidate).str();
    struct stat st {};
    if (stat(resolved.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return CString();
    return GetFullPath(resolved.c_str());
}

CString fw::FindFileBelow(const char* folder, const char* name, int maxDepth, long maxEntries) {
    const std::string dir = ResolveExistingPath(folder).str();
    long entriesLeft = maxEntries;
    std::set<std::pair<dev_t, ino_t>> visited;
    struct stat st {};
    if (stat(dir.empty() ? "." : dir.c_str(), &st) != 0) return CString();
    visited.insert({st.st_dev, st.st_ino});
    // The starting folder itself is not searched, only what lies below it. It is already in the
    // visited set, so a link back to it is skipped.
    return FindBelow(dir.empty() ? std::string(".") : dir, name, 1, maxDepth, entriesLeft, visited);
}

CString fw::GetCurrentFolder() {
    std::string buf(4096, '\0');
    if (!getcwd(buf.data(), buf.size())) return CString();
    buf.resize(std::char_traits<char>::length(buf.c_str()));
    return CString(std::move(buf));
}

CString fw::GetFullPath(const char* path) {
    return MakeAbsolutePath(GetCurrentFolder(), path);
}

CString fw::GetProgramPath() {
    std::string buf(4096, '\0');
    const ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (n <= 0) return CString();
    // readlink writes no terminator, so the length comes from its result.
    buf.resize(static_cast<std::size_t>(n));
    return CString(std::move(buf));
}

CString fw::GetProgramFolder() {
    const CString exe = GetProgramPath();
    return exe.IsEmpty() ? CString() : WithTrailingSeparator(GetFolderPart(exe));
}

CString fw::GetTempFolder() {
    // A fixed name inside a shared /tmp could be planted by another user; this folder is ours alone.
    const CString runtime = GetEnv("XDG_RUNTIME_DIR");
    if (!runtime.IsEmpty() && IsDir(runtime.str())) {
        const std::string folder = JoinPath(runtime, "zelcorp83").str();
        if (MakePrivateFolder(folder)) return WithTrailingSeparator(folder.c_str());
    }
    CString base = GetEnv("TMPDIR");
    if (base.IsEmpty() || !IsDir(base.str())) base = "/tmp";
    // The base may be shared between users, so the user id becomes part of the name.
    const std::string folder = JoinPath(base, "zelcorp83-").str() + std::to_string(geteuid());
    if (MakePrivateFolder(folder)) return WithTrailingSeparator(folder.c_str());
    return CString();
}

// Creates an empty file and returns its path, or an empty string on failure. The file stays on
// disk, and removing it is up to the caller.
CString fw::CreateUniqueTempFile(const char* prefix, const char* suffix) {
    const CString folder = GetTempFolder();
    if (folder.IsEmpty()) return CString();
    const std::string pre = IsPlainFileName(prefix) ? prefix : "tmp";
    const std::string suf = (suffix && IsPlainFileName(suffix)) ? suffix : "";
    std::string path = folder.str() + pre + "XXXXXX" + suf;
    // The six X need not be last, so mkostemps is told how many suffix characters follow them.
    const int fd = mkostemps(path.data(), static_cast<int>(suf.size()), O_CLOEXEC);
    if (fd < 0) return CString();
    ::close(fd);
    return CString(std::move(path));
}

bool fw::IsSameFile(const char* a, const char* b) {
    // Equal paths count as the same file even if nothing exists there; device and inode then catch
    // hard links and symbolic links.
    if (IsSamePath(GetFullPath(a), GetFullPath(b))) return true;
    struct stat sa {
    }, sb{};
    return stat(ResolveExistingPath(a).GetString(), &sa) == 0 &&
           stat(ResolveExistingPath(b).GetString(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}
