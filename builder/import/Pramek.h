// Tool positions written as GOTO statements ("GOTO/x,y,z") read into a tool path object.
#pragma once

#include <cstdio>
#include <string>

class C3dToolPath;
class C3dWorld;

namespace machimport {

class CPramek {
public:
    virtual ~CPramek() = default;
    // Reads the file into a new tool path and adds it to world: 1, or 0 without a world or when the
    // file cannot be opened ("Could not open file.").
    int ReadToolPath(const char* path, C3dWorld* world);
    // The next line without its line end; 0 at the end of the file.
    static int ReadLine(std::FILE* file, std::string& buffer);
    // Adds the tool path at the top level of the model; 0 without a world.
    int AddToolPathToModel(C3dToolPath* toolPath, C3dWorld* world);
};

} // namespace machimport
