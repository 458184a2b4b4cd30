/*
 * Treats paths as text, in Windows or Unix spelling; only CurrentFolder asks the system anything.
 * NormalizePath is the central chain: ToNativePath drops the drive and turns the separators,
 * NormalComponents resolves "." and "..", and Join writes the parts back. The absolute, relative
 * and same-path functions build on it, while the folder and file name getters build on SplitPath.
 */
#include "fw/Paths.h"

#include <string>
#include <unistd.h>
#include <vector>

namespace {

bool HasDrive(const std::string& p) {
    const auto c = static_cast<unsigned char>(p.size() >= 2 ? p[0] : 0);
    return p.size() >= 2 && p[1] == ':' && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'));
}

// Empty parts vanish, so "/a//b/" gives "a" and "b". The leading separator is lost as well, which
// is why callers look at it themselves and pass it to Join.
std::vector<std::string> Components(const std::string& p) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : p) {
        if (fw::IsPathSeparator(c)) {
            if (!cur.empty()) parts.push_back(cur);
            cur.clear();
        } else {
            cur.push_back(c);
        }
    }
    if (!cur.empty()) parts.push_back(cur);
    return parts;
}

// Lexical normalisation of a native path into its components.
std::vector<std::string> NormalComponents(const std::string& p) {
    std::vector<std::string> out;
    const bool absolute = !p.empty() && p[0] == '/';
    for (auto& c : Components(p)) {
        if (c == ".") continue;
        if (c == "..") {
            // A ".." removes the part before it, but never another "..": "a/../../b" becomes "..",
            // "b", while "/a/../../b" becomes just "b".
            if (!out.empty() && out.back() != "..") {
                out.pop_back();
                continue;
            }
            if (absolute) continue; // "/.." is "/"
        }
        out.push_back(c);
    }
    return out;
}

std::string Join(bool absolute, const std::vector<std::string>& parts, std::size_t from = 0) {
    std::string s;
    if (absolute) s.push_back('/');
    for (std::size_t i = from; i < parts.size(); ++i) {
        if (i > from) s.push_back('/');
        s.append(parts[i]);
    }
    // Nothing left of a relative path means the folder itself, as for "a/..".
    if (s.empty()) s.push_back('.');
    return s;
}

std::string CurrentFolder() {
    std::string buf(4096, '\0');
    // The fallback is absolute too, so MakeAbsolutePath can rely on an absolute base.
    if (!getcwd(buf.data(), buf.size())) return "/";
    buf.resize(std::char_traits<char>::length(buf.c_str()));
    return buf;
}

} // namespace

// The four pieces put together give the input again: "C:\m\a.b.txt" splits into "C:", "\m\", "a.b"
// and ".txt". The last dot decides, so ".profile" has an empty fname and is all ext.
fw::PathParts fw::SplitPath(const char* path) {
    const std::string p = path ? path : "";
    PathParts parts;
    std::size_t pos = 0;
    if (HasDrive(p)) {
        parts.drive = CString(p.substr(0, 2));
        pos = 2;
    }
    const std::size_t lastSep = p.find_last_of("/\\");
    std::size_t nameStart = pos;
    if (lastSep != std::string::npos && lastSep >= pos) {
        parts.dir = CString(p.substr(pos, lastSep + 1 - pos));
        nameStart = lastSep + 1;
    }
    const std::string name = p.substr(nameStart);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) {
        parts.fname = CString(name);
    } else {
        parts.fname = CString(name.substr(0, dot));
        parts.ext = CString(name.substr(dot));
    }
    return parts;
}

CString fw::ToNativePath(const char* path) {
    std::string p = path ? path : "";
    if (HasDrive(p)) p.erase(0, 2);
    for (char& c : p)
        if (c == '\\') c = '/';
    return CString(std::move(p));
}

CString fw::GetFolderPart(const char* path) {
    const PathParts parts = SplitPath(path);
    return parts.drive + parts.dir;
}

CString fw::GetFileNamePart(const char* path) {
    const PathParts parts = SplitPath(path);
    return parts.fname + parts.ext;
}

CString fw::WithTrailingSeparator(const char* folder) {
    CString f(folder);
    // An empty folder stays empty; a separator added here would turn it into the root.
    if (!f.IsEmpty() && !IsPathSeparator(f.str().back())) f += '/';
    return f;
}

CString fw::JoinPath(const char* folder, const char* name) {
    const CString f(folder);
    if (f.IsEmpty()) return CString(name);
    return WithTrailingSeparator(f) + CString(name);
}

bool fw::IsAbsolutePath(const char* path) {
    const std::string p = path ? path : "";
    // "C:\a" is absolute, "C:a" is not: the drive alone does not fix the folder.
    if (HasDrive(p)) return p.size() > 2 && IsPathSeparator(p[2]);
    return !p.empty() && IsPathSeparator(p[0]);
}

CString fw::NormalizePath(const char* path) {
    const std::string p = ToNativePath(path).str();
    // Without this, Join would turn an empty path into ".".
    if (p.empty()) return CString();
    return CString(Join(p[0] == '/', NormalComponents(p)));
}

CString fw::MakeAbsolutePath(const char* folder, const char* path) {
    if (IsAbsolutePath(path)) return NormalizePath(path);
    CString base = (folder && *folder) ? CString(folder) : CString(CurrentFolder());
    // A relative folder is itself taken from the current folder before the path is put below it.
    if (!IsAbsolutePath(base)) base = JoinPath(CurrentFolder().c_str(), base);
    return NormalizePath(JoinPath(base, path));
}

CString fw::MakeRelativePath(const char* folder, const char* path) {
    const std::string base = MakeAbsolutePath(nullptr, folder).str();
    const std::string target = MakeAbsolutePath(nullptr, path).str();
    const auto b = NormalComponents(base);
    const auto t = NormalComponents(target);
    std::size_t common = 0;
    while (common < b.size() && common < t.size() && b[common] == t[common])
        ++common;
    // With no shared first component, or with the root as folder, the absolute target is returned.
    // Otherwise each remaining folder component costs one "..": from "/a/b" to "/a/c/d" one
    // component is shared, giving "../c/d".
    if (common == 0) return CString(target);
    std::vector<std::string> rel(b.size() - common, "..");
    rel.insert(rel.end(), t.begin() + static_cast<std::ptrdiff_t>(common), t.end());
    return CString(Join(false, rel));
}

// Compares the spelling only, ignoring case and drive: "C:\M\a" equals "/m/A". A relative path is
// not resolved first, so it does not equal its absolute form.
bool fw::IsSamePath(const char* a, const char* b) {
    return NormalizePath(a).CompareNoCase(NormalizePath(b)) == 0;
}

bool fw::IsPlainFileName(const char* name) {
    const std::string n = name ? name : "";
    if (n.empty() || n == "." || n == "..") return false;
    return !HasDrive(n) && n.find_first_of("/\\") == std::string::npos;
}

bool fw::StaysInsideFolder(const char* relativePath) {
    const std::string p = relativePath ? relativePath : "";
    if (p.empty() || HasDrive(p) || IsPathSeparator(p[0])) return false;
    int depth = 0;
    // The depth may return to zero but not pass below it, even for a moment: "a/../b" runs 1, 0, 1
    // and is accepted, "a/../../b" runs 1, 0, -1 and is refused.
    for (const auto& c : Components(p)) {
        if (c == "..") {
            if (--depth < 0) return false;
        } else if (c != ".") {
            ++depth;
        }
    }
    return true;
}
