// Taking controller data, machine data, macros or user dialogs from another project file into the
// active project.
#pragma once

#include "zelapi.h"

#include <functional>
#include <string>

namespace quintar::controller {

enum ImportKind { kImportController = 1, kImportMachine = 2, kImportMacros = 3, kImportUserDialogs = 4 };

// What the import needs of the windows around it.
struct ImportHost {
    // The open-file dialog: the chosen file, or empty when cancelled.
    std::function<std::string(const std::string& filter, const std::string& title, const std::string& folder,
                              const std::string& extension)>
        chooseFile;
    // The macro review after the file's macros were listed.
    std::function<void(GlVar ctx, const std::string& file)> reviewMacros;
    // The user-dialog review: the engine holds the file's dialogs; answers the project's list head.
    std::function<ZelUserDialog*(GlVar ctx, const std::string& file, ZelUserDialog* own)> reviewUserDialogs;
    // Gives every machine axis its register after a machine import.
    std::function<void(GlVar ctx)> syncAxisRegisters;
};

// The filter of the file dialog for the kind, before the engine's conversion; empty for other kinds.
std::string ImportFilter(int kind);

// Asks for a file and imports the kind's part of it into the active project. False when nothing was
// imported (other kind, no project, cancelled, or a file the engine could not read: reported).
bool ImportFromProjectFile(int kind, const ImportHost& host);

} // namespace quintar::controller
