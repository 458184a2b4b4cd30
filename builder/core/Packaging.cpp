/*
 * Checks a package destination, lists the files a model uses from outside its folder, and packs
 * the model through the world's SaveCase and the caller's save function. The checks and texts
 * change nothing; PackageMachine lets object paths change for the save and then puts them back.
 */
#include "core/Packaging.h"

#include "vexel/3dObject.h"
#include "vexel/3dWorld.h"

#include <algorithm>
#include <filesystem>
#include <utility>

namespace dravik {

namespace fs = std::filesystem;

namespace {

// Parents come before children, and a null object is skipped.
template <class F> void Walk(C3dObject* object, const F& visit) {
    if (!object)
        return;
    visit(object);
    for (int i = 0; i < object->Children.GetCount(); ++i)
        Walk(object->Children.GetAt(i), visit);
}

template <class F> void WalkWorld(C3dWorld& world, const F& visit) {
    for (int i = 0; i < world.m_ObjectArray.GetCount(); ++i)
        Walk(world.m_ObjectArray.GetAt(i), visit);
}

// Resolves links and ".." as far as the path exists; on an error it falls back to tidying the text
// alone.
fs::path Normal(const CString& path) {
    std::error_code ec;
    fs::path p = fs::weakly_canonical(fs::path(path.GetString()), ec);
    return ec ? fs::path(path.GetString()).lexically_normal() : p;
}

// Compares whole path components, so "/m/part2/a.stl" is not inside "/m/part", as a plain text
// prefix would suggest. An empty folder would contain everything.
bool Inside(const fs::path& folder, const fs::path& file) {
    auto f = folder.begin();
    auto p = file.begin();
    for (; f != folder.end(); ++f, ++p)
        if (p == file.end() || *f != *p)
            return false;
    return true;
}

} // namespace

// An empty result means the destination passed. A path ending in a separator has no file name and
// is refused.
CString CheckPackageDestination(const CString& destination) {
    if (destination.IsEmpty())
        return "Please enter the destination of the packaged model file.";
    const fs::path path(destination.GetString());
    std::error_code ec;
    if (!path.is_absolute() || path.filename().empty())
        return "The destination '" + destination + "' is not the full path of a file.";
    if (!fs::is_directory(path.parent_path(), ec))
        return "The folder of the destination '" + destination + "' does not exist.";
    if (fs::is_directory(path, ec))
        return "The destination '" + destination + "' is a folder.";
    return CString();
}

std::vector<CString> FilesOutsideModelFolder(C3dWorld* world, const CString& modelPath) {
    std::vector<CString> out;
    if (!world)
        return out;
    // An unsaved model has no folder, so every referenced file counts as outside.
    const bool saved = !modelPath.IsEmpty();
    const fs::path folder = saved ? Normal(modelPath).parent_path() : fs::path();
    WalkWorld(*world, [&](C3dObject* object) {
        if (object->PathName.IsEmpty())
            return;
        if (saved && Inside(folder, Normal(object->PathName)))
            return;
        // The stored text is compared, so a file used by several objects under one spelling is
        // listed once.
        if (std::find(out.begin(), out.end(), object->PathName) == out.end())
            out.push_back(object->PathName);
    });
    return out;
}

PackageResult PackageMachine(C3dWorld& world, const CString& directoryName, const CString& destination,
                             const CString& modelPath, const std::function<bool(const CString&)>& saveModel) {
    // The references as they are now: whatever the copying repoints, they come back.
    std::vector<std::pair<C3dObject*, std::pair<CString, CString>>> earlier;
    WalkWorld(world, [&](C3dObject* object) {
        earlier.push_back({object, {object->PathName, object->OldPathName}});
    });

    PackageResult result;
    world.SaveCase(directoryName, destination, CString(), modelPath, &world, &result.failures);
    // Must run between SaveCase and the restoring loop, so that the written model holds the paths
    // SaveCase left.
    result.saved = saveModel(destination);
    // Runs even when the save failed. The raw pointers require that neither step above deletes an
    // object.
    for (auto& [object, paths] : earlier) {
        object->PathName = paths.first;
        object->OldPathName = paths.second;
    }
    return result;
}

CString PackageFailureMessage(const CStringArray& failures) {
    CString text = "These files were not packed; the packaged model keeps their earlier paths:\n";
    for (int i = 0; i < failures.GetCount(); ++i)
        text += "\n" + failures.GetAt(i);
    return text;
}

CString OutsideFilesQuestion(const std::vector<CString>& files) {
    CString text = "These files lie outside the folder of the model and will be copied into the package:\n";
    for (const CString& file : files)
        text += "\n" + file;
    text += "\n\nDo you want to package them?";
    return text;
}

} // namespace dravik
