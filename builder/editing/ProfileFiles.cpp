/*
 * Writes extrude and lathe profiles to disk and turns such files into new world objects. Saving
 * asks for a path, completes its extension and, for an extrude, first stores the Z height as a
 * range whose two limits go to the writer. The caller's path changes only after a successful
 * write. Importing reads into a fresh object, which is named and handed to the document once the
 * read has succeeded.
 */
#include "editing/ProfileFiles.h"

#include "editing/ObjectNames.h"

#include "modelio/MWZelProfile.h"
#include "core/ModelDocument.h"
#include "vexel/3dObjectSplineExtrude.h"
#include "vexel/3dObjectSplineLathe.h"
#include "vexel/3dWorld.h"

#include <filesystem>
#include <string>

namespace dravik {

CString ProfilePathWithExtension(const CString& path, bool lathe) {
    const std::filesystem::path p(path.GetString());
    // Only the last path part is looked at: "a.b/part" still gets ".xtr", while "part.txt" is
    // kept.
    if (!p.filename().has_extension()) return CString((std::string(path.GetString()) + (lathe ? ".sor" : ".xtr")).c_str());
    return path;
}

// A height of 5 is stored as (0, 5) and -5 as (5, 0), so ZHeightOf, taking the second value less
// the first, gives the sign back too.
void StoreZHeight(CMWZelExtrude& profile, double height) {
    if (height > 0)
        profile.SetZValues(0, height);
    else
        profile.SetZValues(-height, 0);
}

double ZHeightOf(const CMWZelExtrude& profile) {
    double low = 0, high = 0;
    profile.GetZValues(low, high);
    return high - low;
}

bool SaveProfileToFile(const ProfileSaveRequest& request, CString& filePath) {
    CString chosen = filePath;
    if (!request.askPath || !request.askPath(chosen)) return false;
    chosen = ProfilePathWithExtension(chosen, request.lathe);
    bool written = false;
    if (!chosen.IsEmpty() && request.profile) {
        if (request.lathe) {
            written = static_cast<CMWZelSweep*>(request.profile)->WriteFile(chosen.GetString());
        } else {
            auto* extrude = static_cast<CMWZelExtrude*>(request.profile);
            StoreZHeight(*extrude, request.zHeight);
            double low = 0, high = 0;
            extrude->GetZValues(low, high);
            written = extrude->WriteFile(chosen.GetString(), low, high);
        }
    }
    if (!written) {
        if (request.message)
            request.message(request.lathe ? "Could not save sor file to given path"
                                          : "Could not save extrude file to given path");
        return false;
    }
    filePath = chosen;
    return true;
}

CString ImportedObjectName(C3dWorld* world, const CString& fileBase) {
    const CString base = NameFromFileName(fileBase);
    if (!world || !world->FindObject(base)) return base;
    // With "part" and "part_0" both taken, the result is "part_1".
    for (int n = 0;; ++n) {
        const CString name = (std::string(base.GetString()) + "_" + std::to_string(n)).c_str();
        if (!world->FindObject(name)) return name;
    }
}

namespace {

template <class Profile> int ImportProfileFile(const char* path, CModelDocument& doc, int fileType) {
    C3dWorld* world = doc.GetWorld();
    if (!world || !path) return 0;
    auto* object = new Profile;
    if (!object->ReadDornik(path, world->m_Unit, world->m_Unit)) {
        // The document does not have the object yet, so it is freed here.
        delete object;
        return 0;
    }
    const std::filesystem::path p(path);
    object->FileType = fileType;
    object->PathName = path;
    object->FileName = p.filename().string().c_str();
    // Named before it is added, so the search for a free name cannot meet the object itself.
    object->Name = ImportedObjectName(world, p.stem().string().c_str());
    doc.AddNewObject(object, 0);
    return 1;
}

} // namespace

int ImportExtrudeProfileFile(const char* path, CModelDocument& doc) {
    return ImportProfileFile<C3dObjectSplineExtrude>(path, doc, 12);
}

int ImportLatheProfileFile(const char* path, CModelDocument& doc) {
    return ImportProfileFile<C3dObjectSplineLathe>(path, doc, 11);
}

} // namespace dravik
