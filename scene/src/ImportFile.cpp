/*
 * Reads whole files into strings and splits paths for the mesh importers; the two functions share
 * no state.
 */
#include "ImportFile.h"

#include <fstream>
#include <sstream>

#include "fw/File.h"
#include "fw/FileSystem.h"

bool vexel::ReadWholeFile(const CString& path, std::string& text)
{
    if (!fw::CanOpenForReading(path))
        return false;
    std::ifstream in(fw::ResolveExistingPath(path).GetString(), std::ios::binary);
    if (!in)
        return false;
    std::ostringstream s;
    // An empty file sets the fail state on s alone, so the result is still true with an empty
    // text.
    s << in.rdbuf();
    text = s.str();
    return !in.bad();
}

void vexel::SplitFilePath(const char* path, CString& title, CString& directory)
{
    const std::string p = path ? path : "";
    const size_t sep = p.find_last_of("/\\");
    std::string name = p.substr(sep == std::string::npos ? 0 : sep + 1);
    const size_t dot = name.find('.');
    // "a.b/.cfg" keeps the title ".cfg" and the folder "a.b".
    if (dot != std::string::npos && dot > 0)
        name.resize(dot);
    title = name.c_str();
    directory = sep == std::string::npos ? "" : p.substr(0, sep).c_str();
}
