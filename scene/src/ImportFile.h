// File helpers shared by the mesh readers and writers of foreign formats.
#pragma once

#include <string>

#include "fw/String.h"

namespace vexel {
// The whole file, byte for byte; false when it cannot be opened or read.
bool ReadWholeFile(const CString& path, std::string& text);
// Title: the file name cut at its first '.' (when that is not its first character); directory: the
// folder before it. Only the file name is cut, so a dot in a folder name keeps the folder.
void SplitFilePath(const char* path, CString& title, CString& directory);
} // namespace vexel
