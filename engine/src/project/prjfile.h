// Project files (.prj, .lib, .ce): the text writer and the bounded, all-or-nothing reader.
#pragma once

#include <string>

#include "zelrec.h"

namespace zel::project {

struct LoadResult {
    bool ok = false;
    int line = 0;          // line of the fault (0: the file as a whole)
    std::string problem;   // what is wrong
    bool newer = false;    // written by a newer major version
    bool missing = false;  // the file cannot be opened
};

// Reads path into a fresh store and, when the whole file is sound, puts it in place of the
// context's store (the context is unchanged otherwise). Reports failures as engine messages.
LoadResult LoadProjectFile(GlVar ctx, const char* path);
// The project as file text; folder is where the file goes (paths are written relative to it).
std::string ProjectText(GlVar ctx, const std::string& folder, const std::string& kind);
// Writes the project to path through the atomic writer; false (old file intact) on failure.
bool SaveProjectFile(GlVar ctx, const char* path);
// Reads only the [project] and [description] records of a file: the description's first user line
// and its ISO code text (engine texts). False for a file that is no sound project.
bool ReadProjectSummary(const char* path, char** description, char** sample);

}  // namespace zel::project
