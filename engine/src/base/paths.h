// Paths: both separators accepted, '/' written; a missing name is retried case-insensitively.
#pragma once

#include <optional>
#include <string>

namespace zel {

bool IsDirect(const char* name);
// Path relative to folder; nothing when either is empty or they share no more than the root.
std::optional<std::string> RelativePath(const char* folder, const char* path);
// The path when absolute, else joined to folder; normalised, '/' separators.
std::string AbsolutePath(const char* folder, const char* path);
// The path with native separators; when it does not exist, the entry of its folder whose name
// matches the last component without regard to ASCII case (the path itself when none does).
std::string ResolveExisting(const char* path);
bool FileExists(const char* path);

}  // namespace zel
