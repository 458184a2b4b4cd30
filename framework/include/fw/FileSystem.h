// Files and folders on disk. Every path may use '\' or '/' and carry a drive letter (Paths.h); a
// name missing as written is looked up again without regard to letter case.
#pragma once

#include <vector>

#include "fw/File.h"
#include "fw/String.h"

namespace fw {

// The native form of the path, with each component that does not exist as written replaced by the
// entry of its folder that matches it without regard to case (the first in name order); components
// without a match stay as written, so a new file in an existing folder resolves to that folder.
CString ResolveExistingPath(const char* path);

// A file or a folder exists there.
bool PathExists(const char* path);
bool IsFolder(const char* path);
// A regular file that opens for reading.
bool CanOpenForReading(const char* path);

// Creates the folder and every missing folder above it; true when the folder exists afterwards.
bool CreateFolders(const char* path);
// Copies the file, replacing the target as a save does (the old target survives a failed copy).
bool CopyFileOverwrite(const char* source, const char* target, CFileException* error = nullptr);

// Wildcard match with '*' and '?', letters compared without regard to case; "*.*" matches every name.
bool MatchesFilePattern(const char* name, const char* pattern);

struct FolderEntry {
    CString name;
    bool isFolder = false;
};
// Entries of the folder whose names match the pattern, in name order, without "." and "..";
// empty when the folder cannot be read.
std::vector<FolderEntry> ListFolder(const char* folder, const char* pattern = "*.*");

// Full path of the named file in the folder, or empty.
CString SearchPath(const char* folder, const char* name);
// Searches the subfolders of the folder depth first, each one for the file before its own
// subfolders; a folder reached twice (links) is searched once, at most maxDepth levels deep, and the
// search gives up once the folders listed held maxEntries entries in all. Returns the full path found,
// or empty.
CString FindFileBelow(const char* folder, const char* name, int maxDepth = 32, long maxEntries = 1000000);

CString GetCurrentFolder();
// Absolute, normalised form of the path against the current folder (the file need not exist).
CString GetFullPath(const char* path);

// The program's own file, and its folder ending in a separator; empty when unknown.
CString GetProgramPath();
CString GetProgramFolder();

// The user's private folder for temporary files (created with owner-only access), ending in a
// separator; empty when no safe folder can be had.
CString GetTempFolder();
// Creates a new empty file with a unique name prefix + random + suffix in the private temporary
// folder and returns its path; empty on failure.
CString CreateUniqueTempFile(const char* prefix, const char* suffix = "");

// The two paths name the same file: equal without regard to case, or the same file on disk.
bool IsSameFile(const char* a, const char* b);

} // namespace fw
