/*
 * Converts paths between relative and absolute form and finds files whose names differ from the
 * request only in case. The conversions go through the fw path helpers, and FileExists tests
 * whatever path ResolveExisting settles on. No state is kept, and a null or empty path is answered
 * with an empty or false result.
 */
#include "base/paths.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include "fw/Paths.h"

namespace zel {

bool IsDirect(const char* name) {
    if (!name) return false;
    for (const char* p = name; *p; ++p)
        if (fw::IsPathSeparator(*p)) return true;
    // Testing name[0] first keeps an empty string from being read past its NUL; "c:x" passes here.
    return name[0] != '\0' && name[1] == ':';
}

std::optional<std::string> RelativePath(const char* folder, const char* path) {
    if (!folder || !*folder || !path || !*path) return std::nullopt;
    CString rel = fw::MakeRelativePath(folder, path);
    if (rel.IsEmpty() || fw::IsAbsolutePath(rel)) return std::nullopt;
    return std::string(rel.GetString());
}

std::string AbsolutePath(const char* folder, const char* path) {
    if (!path || !*path) return std::string();
    return std::string(fw::MakeAbsolutePath(folder ? folder : "", path).GetString());
}

std::string ResolveExisting(const char* path) {
    if (!path || !*path) return std::string();
    std::string native = fw::ToNativePath(path).GetString();
    struct stat st;
    if (::stat(native.c_str(), &st) == 0) return native;
    std::string folder = fw::GetFolderPart(native.c_str()).GetString();
    std::string name = fw::GetFileNamePart(native.c_str()).GetString();
    if (name.empty()) return native;
    DIR* d = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!d) return native;
    std::string found;
    while (dirent* e = ::readdir(d)) {
        if (::strcasecmp(e->d_name, name.c_str()) == 0) {
            // The folder part is joined as it stands, so it must end in its separator. The first
            // match in directory order wins.
            found = folder + e->d_name;
            break;
        }
    }
    ::closedir(d);
    return found.empty() ? native : found;
}

bool FileExists(const char* path) {
    if (!path || !*path) return false;
    struct stat st;
    return ::stat(ResolveExisting(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace zel
