#pragma once
// Packing a machine: the model written under a new path with copies of the files its objects were
// built from, while the open model keeps its own references.

#include "fw/Collections.h"
#include "fw/String.h"

#include <functional>
#include <vector>

class C3dWorld;

namespace dravik {

// Empty when the destination can take the package, else the reason it cannot.
CString CheckPackageDestination(const CString& destination);

// The objects' source files that lie outside the folder of the model file (all of them for a model
// never saved), in walk order, each once.
std::vector<CString> FilesOutsideModelFolder(C3dWorld* world, const CString& modelPath);

struct PackageResult {
    bool saved = false;
    // One line per file that was not copied (its object kept its reference).
    CStringArray failures;
};

// Copies the model file and the objects' files, writes the model to the destination through
// saveModel (which must leave the document's own path alone) and gives the objects their earlier
// paths back.
PackageResult PackageMachine(C3dWorld& world, const CString& directoryName, const CString& destination,
                             const CString& modelPath, const std::function<bool(const CString&)>& saveModel);

// The message that lists the failed copies.
CString PackageFailureMessage(const CStringArray& failures);
// The question that names the files from outside the model's folder.
CString OutsideFilesQuestion(const std::vector<CString>& files);

} // namespace dravik
