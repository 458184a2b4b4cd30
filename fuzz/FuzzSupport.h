// What the reader targets share: the input as a file the reader opens by name, a reporter that
// answers every box without showing it, and the paths of the repository's samples.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// This process's scratch folder (made on first use), ending in '/'.
const std::string& ScratchFolder();
// Writes the input to <scratch>/<name>, replacing what was there; answers the path.
std::string WriteInput(const std::string& name, const uint8_t* data, size_t size);
// Binds the silent reporter for the rest of the process (boxes get their default answer) and makes
// the scratch folder the current folder (inputs and corpora are given with absolute paths).
void Quiet();
// A file of the source tree by its path from the top.
std::string SourcePath(const char* relative);

} // namespace fuzz
