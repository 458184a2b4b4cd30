// Packing: the model file and every external file its objects refer to, copied into one folder.
#include <cctype>

#include "fw/FileSystem.h"
#include "fw/Paths.h"
#include "vexel/3dObject.h"
#include "vexel/3dWorld.h"

namespace {
void Report(CStringArray* failures, const char* format, const char* a, const char* b = "")
{
    if (!failures)
        return;
    CString text;
    text.Format(format, a, b);
    failures->Add(text);
}

CString Lower(const CString& text)
{
    CString out = text;
    for (int i = 0; i < out.GetLength(); ++i)
        out.SetAt(i, static_cast<char>(std::tolower(static_cast<unsigned char>(out[i]))));
    return out;
}

// "name.ext" -> "name_<n>.ext"
CString NumberedName(const CString& name, int n)
{
    const int dot = name.ReverseFind('.');
    CString out;
    if (dot > 0)
        out.Format("%s_%d%s", name.Left(dot).GetString(), n, name.Mid(dot).GetString());
    else
        out.Format("%s_%d", name.GetString(), n);
    return out;
}
} // namespace

bool C3dWorld::checkFileExists(const char* path) { return path && *path && fw::PathExists(path); }

bool C3dWorld::SaveCase(CString subFolder, CString targetPath, CString scratch, CString sourcePath, C3dWorld* world,
                        CStringArray* failures)
{
    scratch = targetPath;
    const CString targetFolder = fw::GetFolderPart(scratch);
    const CString modelName = fw::GetFileNamePart(scratch);
    if (!fw::IsPlainFileName(modelName)) {
        Report(failures, "The package path '%s' does not name a file.", targetPath.GetString());
        return false;
    }
    if (!targetFolder.IsEmpty() && !fw::CreateFolders(targetFolder)) {
        Report(failures, "The folder '%s' could not be created.", targetFolder.GetString());
        return false;
    }
    bool ok = true;
    if (!sourcePath.IsEmpty() && !fw::IsSameFile(sourcePath, targetPath)) {
        CFileException error;
        if (!fw::CopyFileOverwrite(fw::ResolveExistingPath(sourcePath), targetPath, &error)) {
            Report(failures, "The model file '%s' could not be copied to '%s'.", sourcePath.GetString(),
                   targetPath.GetString());
            ok = false;
        }
    }
    CString folder = targetFolder;
    if (!subFolder.IsEmpty()) {
        // The sub-folder is a path below the package folder, never beside or above it.
        if (!fw::StaysInsideFolder(subFolder)) {
            Report(failures, "The sub-folder '%s' does not lie inside the package folder.", subFolder.GetString());
            return false;
        }
        folder = fw::JoinPath(targetFolder, subFolder);
        if (!fw::CreateFolders(folder)) {
            Report(failures, "The folder '%s' could not be created.", folder.GetString());
            return false;
        }
    }
    m_PackedNames.clear();
    // A packed file must not replace the packed model.
    if (subFolder.IsEmpty())
        m_PackedNames.emplace_back(Lower(modelName), targetPath);
    if (world)
        for (int i = 0; i < world->m_ObjectArray.GetCount(); ++i)
            ok = SaveObj(world->m_ObjectArray.GetAt(i), folder, world, failures) && ok;
    m_PackedNames.clear();
    return ok;
}

bool C3dWorld::SaveObj(C3dObject* object, CString folder, C3dWorld* world, CStringArray* failures)
{
    if (!object)
        return true;
    bool ok = true;
    if (!object->PathName.IsEmpty()) {
        const CString source = fw::ResolveExistingPath(object->PathName);
        const CString name = fw::GetFileNamePart(object->PathName);
        if (!fw::IsPlainFileName(name)) {
            Report(failures, "'%s' does not name a file and is not packed.", object->PathName.GetString());
            ok = false;
        } else if (!fw::CanOpenForReading(source)) {
            Report(failures, "'%s' cannot be read and is not packed.", object->PathName.GetString());
            ok = false;
        } else {
            // One copy per source file; a different file of the same name gets a numbered name.
            CString target;
            for (int n = 0; target.IsEmpty(); ++n) {
                const CString candidate = n == 0 ? name : NumberedName(name, n);
                const CString key = Lower(candidate);
                bool taken = false;
                for (const auto& [packed, from] : m_PackedNames)
                    if (packed == key) {
                        taken = true;
                        if (fw::IsSameFile(from, source))
                            target = fw::JoinPath(folder, candidate);
                        break;
                    }
                if (!taken) {
                    target = fw::JoinPath(folder, candidate);
                    m_PackedNames.emplace_back(key, source);
                    if (!fw::IsSameFile(source, target)) {
                        CFileException error;
                        if (!fw::CopyFileOverwrite(source, target, &error)) {
                            Report(failures, "'%s' could not be copied to '%s'.", object->PathName.GetString(),
                                   target.GetString());
                            m_PackedNames.back().second.Empty();
                            target.Empty();
                            ok = false;
                            break;
                        }
                    }
                }
            }
            if (!target.IsEmpty()) {
                object->OldPathName = object->PathName;
                object->PathName = target;
            }
        }
    }
    // Children are visited whether or not their parent has a file (meshes below plain nodes).
    for (int i = 0; i < object->Children.GetCount(); ++i)
        ok = SaveObj(object->Children.GetAt(i), folder, world, failures) && ok;
    return ok;
}
