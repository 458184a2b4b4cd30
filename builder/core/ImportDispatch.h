// The Import command: the file types it offers, its file request with the "File Units:" choice, the
// unique names of imported meshes, and the loop that hands every chosen file to its importer.
#pragma once

#include <memory>
#include <vector>

#include "fw/FileRequest.h"
#include "fw/String.h"

class C3dWorld;
namespace machimport {
class CVericutObj;
}

namespace dravik {

class CModelDocument;

// Import file types in the order of the request's filter list (filter index - 1).
enum class ImportType {
    Stl,
    VendorMachine,
    Orvello,
    Dxf,
    Okuma,
    MdlWrk,
    ExtrudeProfile,
    LatheProfile,
    MachineWorks,
    Step,
};
inline constexpr int kImportTypeCount = 10;

// Description and pattern pairs, each ended by a zero character, the list ended by a second one.
const char* ImportFilterBlock();

// The request of the command: open, several files, the ten types, "File Import", and the units
// choice (shown for STL only) preset from the world's unit flag (1 = MM, else INCH).
fw::FileRequest ImportFileRequest(int worldUnit);
// The file unit flag the request reports: 1 = MM, 2 = INCH.
int ImportFileUnits(const fw::FileRequest& answered);

// A name no object of the world carries: the name itself when free, else NAME_0, NAME_1, ...
CString UniqueImportName(C3dWorld* world, const CString& name);

// The importers of one command; every one reports its own failures. One vendor-file importer serves
// all vendor files of the command.
class ImportCalls {
public:
    ImportCalls();
    virtual ~ImportCalls();
    ImportCalls(const ImportCalls&) = delete;
    ImportCalls& operator=(const ImportCalls&) = delete;
    virtual void VendorMachine(const char* path, C3dWorld* world);
    virtual void Okuma(const char* path, C3dWorld* world);
    virtual void MdlWrk(const char* path, C3dWorld* world);
    virtual void MachineWorks(const char* path, C3dWorld* world);
    virtual void Step(const char* path, C3dWorld* world);

private:
    std::unique_ptr<machimport::CVericutObj> m_vendor;
};

// The importers of the extrude and lathe profile files (filters 6 and 7), given by the program; 1 when an
// object was added. Without them the two types say they are not available.
struct ProfileImporters {
    int (*extrude)(const char* path, CModelDocument& doc) = nullptr;
    int (*lathe)(const char* path, CModelDocument& doc) = nullptr;
};
ProfileImporters& ProfileFileImporters();

// Imports the files one after another with the importer of the type, bringing engines, modified
// flag, tree and views up to date after each; fits the view when the world held at most one
// top-level object before. A type without an importer says so and imports nothing.
void ImportFiles(CModelDocument& doc, ImportType type, const std::vector<CString>& paths, int fileUnits,
                 ImportCalls& calls);

// The whole command: the request, then ImportFiles for what was chosen. Cancel changes nothing.
void RunImportCommand(CModelDocument& doc, ImportCalls& calls);
void RunImportCommand(CModelDocument& doc);

} // namespace dravik
