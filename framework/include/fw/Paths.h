// Path text: stored paths may come from Windows ("C:\models\part.stl"); both separators are accepted
// everywhere and paths made here use '/'. These functions only look at text; FileSystem.h touches disks.
#pragma once

#include "fw/String.h"

namespace fw {

inline bool IsPathSeparator(char c) {
    return c == '/' || c == '\\';
}

// The parts of a path as the classic split gives them: drive "C:" (only from stored Windows paths),
// folder with its trailing separator, name without extension, extension with its dot.
struct PathParts {
    CString drive;
    CString dir;
    CString fname;
    CString ext;
};
PathParts SplitPath(const char* path);

// "C:\a\b.txt" -> "/a/b.txt", "a\b" -> "a/b": separators become '/', a drive letter is dropped.
CString ToNativePath(const char* path);

// Drive and folder of a path, ending in a separator; empty for a bare name.
CString GetFolderPart(const char* path);
// Text after the last separator (and after a drive).
CString GetFileNamePart(const char* path);

// Appends '/' unless the text is empty or already ends in a separator.
CString WithTrailingSeparator(const char* folder);
// folder + one separator + name; an empty folder gives the name.
CString JoinPath(const char* folder, const char* name);

bool IsAbsolutePath(const char* path);
// Removes "." and empty components and resolves ".." against the components before it;
// a ".." that would climb above the start of a relative path is kept.
CString NormalizePath(const char* path);
// The path when absolute, else joined to the folder; normalised, native separators.
CString MakeAbsolutePath(const char* folder, const char* path);
// The path relative to the folder ("stl/part.stl", "../x.stl"); both are made absolute against the
// current folder first. Returns the absolute path when the two share nothing but the root.
CString MakeRelativePath(const char* folder, const char* path);

// Paths equal after normalisation, letters compared without regard to case.
bool IsSamePath(const char* a, const char* b);

// A single name for a file in a folder: not empty, not "." or "..", no separator, no drive.
bool IsPlainFileName(const char* name);
// A relative path that stays inside the folder it is joined to: not absolute, no drive, and no ".."
// that climbs above its start.
bool StaysInsideFolder(const char* relativePath);

} // namespace fw
