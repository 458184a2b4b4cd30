// Replacing a project's machine from a machine file: the engine reads it into the project's
// context and rebuilds its machine, then the scene and the panes that follow the machine.
#pragma once

#include "fw/String.h"

#include <functional>

namespace quintar {

class CQuintarDoc;

// 1 machine model (".zelmdl"), 2 vendor machine (".mch"), 3 Catia machine (".catmch"): the file
// dialog's filter index, whatever the file's extension.
enum MachineFileType { kMachineModelFile = 1, kVendorMachineFile = 2, kCatiaMachineFile = 3 };

// "%s (*.zelmdl)\n*.zelmdl\n%s (*.MCH)\n*.mch\nCatia Machines (*.catmch)\n*.catmch\n\n" with the
// engine's name of machine files.
CString MachineFileFilter(const char* machineFilesText);

struct MachineLoadHost {
    std::function<void(int kind, int value)> setProgress; // kind 5: marquee on (1) and off (0)
    std::function<void()> syncAxisRegisters;
    std::function<void()> refreshMacroManager;
    std::function<void(bool hasMachine)> setMachineMode; // ribbon bit 8
};

// The file is checked before the old machine goes: a model file by the engine's check, a vendor
// or Catia file by reading it into a scratch context. A refused file changes nothing (the engine's
// message is the report) and answers false; an accepted one replaces the machine and marks the
// project modified.
bool LoadMachineModelFile(CQuintarDoc& doc, const char* path, int type, const MachineLoadHost& host = {});

// What ImportFromProjectFile takes from another project, library or emulator file.
enum ProjectImportKind { kImportController = 1, kImportMachine = 2 };

// The engine imports the chosen part of the file into the project (a refused file changes nothing
// and answers false); the project is marked modified. After a machine the scene is loaded again
// from what the engine now names and the ribbon's machine bit follows it.
bool ImportFromProjectFile(CQuintarDoc& doc, const char* path, int kind, const MachineLoadHost& host = {});

} // namespace quintar
