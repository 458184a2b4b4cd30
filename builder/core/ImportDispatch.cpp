/*
 * Asks for files of one import type and brings them into the document's world. RunImportCommand
 * turns the chosen filter into an ImportType, and ImportFiles passes each path to the matching
 * reader, then refreshes the document after every file. The type comes from the filter and not
 * from the extension, since .mch and .xml each stand for two formats. STL and DXF objects are
 * named and inserted here, while the other readers receive the world or the document itself.
 */
#include "core/ImportDispatch.h"

#include "core/ModelDocument.h"

#include "MachineWorksImport.h"
#include "MdlWrkImport.h"
#include "OkumaImport.h"
#include "StepImport.h"
#include "VericutImport.h"

#include "fw/BusyCursor.h"
#include "fw/Reporter.h"
#include "vexel/3dObject.h"
#include "vexel/3dWorld.h"

namespace dravik {

namespace {

// Same order as ImportType.
constexpr char kFilterBlock[] = "STL Files (*.stl)\0*.stl\0"
                                "Vendor Machine Files (*.mch)\0*.mch\0"
                                "Orvello Files (*.mch)\0*.mch\0"
                                "Autocad DXF Files (*.dxf)\0*.dxf\0"
                                "Okuma Files (*.gnv)\0*.gnv\0"
                                "MdlWrk Files (*.xml)\0*.xml\0"
                                "Zel Extrude Files (*.xtr)\0*.xtr\0"
                                "Zel Sor Files (*.sor)\0*.sor\0"
                                "MachineWorks Files (*.xml)\0*.xml\0"
                                "Step Files (*.stp, *.step)\0*.stp;*.step\0";

// Names in the file paths list: the folder's '/' or the Windows '\'.
CString FileNameOf(const CString& path) {
    // Takes whichever separator comes last: C:\parts/a.stl gives a.stl. A path without one is
    // returned whole, and one ending in a separator gives an empty name.
    const std::string s = path.GetString();
    const size_t slash = s.find_last_of("/\\");
    return CString(slash == std::string::npos ? s.c_str() : s.c_str() + slash + 1);
}

// The STL and DXF readers hand back the object; it gets a free name and goes in without a sheet.
void AddImportedMesh(CModelDocument& doc, C3dObject* object) {
    if (!object) return;
    // Named before insertion, because afterwards the search for a free name could find the object
    // itself.
    object->Name = UniqueImportName(doc.GetWorld(), object->Name);
    doc.AddNewObject(object, 0);
}

} // namespace

const char* ImportFilterBlock() {
    // The block contains embedded nulls and ends with two, the second being the literal's own
    // terminator. String functions that stop at the first null see only the first description.
    return kFilterBlock;
}

fw::FileRequest ImportFileRequest(int worldUnit) {
    fw::FileRequest request;
    request.open = true;
    request.flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_ENABLESIZING | OFN_EXPLORER |
                    OFN_ENABLETEMPLATE | OFN_ALLOWMULTISELECT;
    request.title = "File Import";
    request.filters = fw::ParseFilterBlock(kFilterBlock);
    // Filter indexes count from 1, so this preselects STL.
    request.filterIndex = 1;
    request.choiceLabel = "File Units:";
    request.choiceItems = {"MM", "INCH"};
    // Only the STL branch of ImportFiles uses the file units.
    request.choiceOnlyForFilter = 1;
    // World unit 1 preselects MM and any other value INCH. ImportFileUnits maps back: index 0
    // gives 1, index 1 gives 2.
    request.choiceIndex = worldUnit == 1 ? 0 : 1;
    return request;
}

int ImportFileUnits(const fw::FileRequest& answered) {
    // Any index other than 1, such as -1 for no choice, counts as millimetres.
    return answered.choiceIndex == 1 ? 2 : 1;
}

CString UniqueImportName(C3dWorld* world, const CString& name) {
    if (!world) return name;
    // A free name is returned unchanged. If PART and PART_0 are both taken, the candidates run
    // PART, PART_0, PART_1 and the last is returned.
    CString candidate = name;
    // The counter goes after the original name each time, so NAME_9 is followed by NAME_10.
    for (int counter = 0; world->FindObject(candidate); ++counter)
        candidate.Format("%s_%d", name.GetString(), counter);
    return candidate;
}

// Defined here, where the class held by m_vendor is complete, as its unique_ptr needs in order to
// delete it.
ImportCalls::ImportCalls() = default;
ImportCalls::~ImportCalls() = default;

void ImportCalls::VendorMachine(const char* path, C3dWorld* world) {
    // Made on first use and kept, so all vendor files imported through the same ImportCalls share
    // one importer.
    if (!m_vendor) m_vendor = std::make_unique<machimport::CVericutObj>();
    m_vendor->ImportMachineFile(path, world);
}
void ImportCalls::Okuma(const char* path, C3dWorld* world) {
    machimport::ImportOkumaGnv(path, world);
}
void ImportCalls::MdlWrk(const char* path, C3dWorld* world) {
    machimport::ImportMdlWrkXml(path, world);
}
void ImportCalls::MachineWorks(const char* path, C3dWorld* world) {
    machimport::ImportMachineWorksXml(path, world);
}
void ImportCalls::Step(const char* path, C3dWorld* world) {
    ImportStepFile(path, world);
}

ProfileImporters& ProfileFileImporters() {
    // A slot left empty means that the profile type cannot be imported; ImportFiles tests for this
    // before calling it.
    static ProfileImporters importers;
    return importers;
}

void ImportFiles(CModelDocument& doc, ImportType type, const std::vector<CString>& paths, int fileUnits,
                 ImportCalls& calls) {
    C3dWorld* world = doc.GetWorld();
    if (!world || paths.empty()) return;
    const ProfileImporters& profiles = ProfileFileImporters();
    // Tested before the loop, so the message appears once however many files were chosen, and the
    // calls in the switch can rely on a filled slot.
    if ((type == ImportType::ExtrudeProfile && !profiles.extrude) ||
        (type == ImportType::LatheProfile && !profiles.lathe)) {
        AfxMessageBox(type == ImportType::ExtrudeProfile
                          ? "The import of extrude profile files is not available yet."
                          : "The import of lathe profile files is not available yet.",
                      MB_OK | MB_ICONINFORMATION);
        return;
    }
    // Counted before the first file, since the imports themselves change the number.
    const int topLevelBefore = world->m_ObjectArray.GetCount();
    CWaitCursor wait;
    for (const CString& path : paths) {
        const char* file = path.GetString();
        switch (type) {
        case ImportType::Stl: {
            // Set around both reading and inserting the mesh, and reset afterwards so that later
            // insertions are not affected.
            doc.KeepInsertPosition = 1;
            const CString name = FileNameOf(path);
            // Receives the unit of the world as well as that of the file; the other readers get no
            // file unit.
            AddImportedMesh(doc, world->ImportSTLOBJ(file, name.GetString(), world->m_Unit, fileUnits, 0));
            doc.KeepInsertPosition = 0;
            break;
        }
        case ImportType::Dxf:
            AddImportedMesh(doc, world->ImportAutoCADDXF(file, 0));
            break;
        case ImportType::VendorMachine:
            calls.VendorMachine(file, world);
            break;
        case ImportType::Orvello:
            world->ImportOrvello(file);
            break;
        case ImportType::Okuma:
            calls.Okuma(file, world);
            break;
        case ImportType::MdlWrk:
            calls.MdlWrk(file, world);
            break;
        case ImportType::MachineWorks:
            calls.MachineWorks(file, world);
            break;
        case ImportType::Step:
            calls.Step(file, world);
            break;
        case ImportType::ExtrudeProfile:
            profiles.extrude(file, doc);
            break;
        case ImportType::LatheProfile:
            profiles.lathe(file, doc);
            break;
        }
        if (type == ImportType::Okuma || type == ImportType::MdlWrk || type == ImportType::MachineWorks ||
            type == ImportType::Step)
            doc.ShowTreePane();
        // Done per file and not once at the end, so each import is visible before the next one
        // starts.
        world->m_EngineList.SetIndex();
        doc.MarkModified(true);
        doc.RebuildTree();
        doc.RedrawViews();
        // Brings the busy cursor back in case a reader's message box or the redraw replaced it.
        wait.Restore();
    }
    // The view is fitted only if the world held at most one top-level object before; with two or
    // more the user's current view is kept.
    if (topLevelBefore <= 1) doc.FitActiveView();
}

void RunImportCommand(CModelDocument& doc, ImportCalls& calls) {
    C3dWorld* world = doc.GetWorld();
    if (!world) return;
    fw::FileRequest request = ImportFileRequest(world->m_Unit);
    if (!fw::AskFile(request)) return;
    // Turns the filter number into the enum value, which works only while the filter block and
    // ImportType keep the same order: the third filter, Orvello, gives 2. The range check comes
    // before the cast.
    const int index = request.filterIndex - 1;
    if (index < 0 || index >= kImportTypeCount) return;
    ImportFiles(doc, static_cast<ImportType>(index), request.GetPathNames(), ImportFileUnits(request), calls);
}

void RunImportCommand(CModelDocument& doc) {
    // Lives for one command, so the vendor importer is made anew for the next.
    ImportCalls calls;
    RunImportCommand(doc, calls);
}

void CModelDocument::OnImport() {
    RunImportCommand(*this);
}

} // namespace dravik
