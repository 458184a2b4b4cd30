// "Create Project Doc File": the project's CL input type, and the documentation text file of the
// project written from its description record and macros.
#pragma once

#include "fw/String.h"

#include "zelapi.h"

namespace quintar {

enum DocLevel { kDocMinimum = 0, kDocFull = 1, kDocCustom = 2 };

struct ProjectDocValues {
    CString syntaxFile;
    CString docFile;
    int inputEntry = 6; // entry of the CL data type list
    int level = kDocMinimum;
};

// The dialog's start: the entry of the project's CL input type, no files, Minimum.
ProjectDocValues ProjectDocDefaults(GlVar ctx);

// The documentation text: the project's name, details, dates, input type, description and history;
// Full and Custom add every macro with its description and the ISO code text.
CString ProjectDocumentation(GlVar ctx, const ProjectDocValues& values);

// Go: the project's CL input type by the chosen entry (the preferences keep theirs); with a
// documentation file named, the text is written over it whole or not at all. False with the reason
// when the file could not be written.
bool ApplyProjectDoc(GlVar ctx, const ProjectDocValues& values, CString& problem);

} // namespace quintar
