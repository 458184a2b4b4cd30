#include "vexel/3dObjectFile.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "LibraryMessages.h"
#include "fw/File.h"
#include "fw/Paths.h"
#include "vexel/3dObject.h"
#include "vexel/3dObjectMesh.h"
#include "vexel/3dObjectSplineExtrude.h"
#include "vexel/3dObjectSplineLathe.h"
#include "vexel/3dWorld.h"
#include "vexel/DefinitionText.h"
#include "vexel/PostEngineCalls.h"
#include "vexel/STLOBJ.h"
#include "zelapi.h"

IMPLEMENT_DYNCREATE(C3dObjectFile, CObject)

namespace {
// Paths come from a model file: only an ordinary file that can be read counts as found (a device, a
// pipe or a folder named by a model would block the reader or feed it without end).
bool CanOpen(const CString& path) {
    if (path.IsEmpty()) return false;
    const CString native = fw::ToNativePath(path);
    struct stat st {};
    if (::stat(native.GetString(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    FILE* f = std::fopen(native.GetString(), "rb");
    if (!f) return false;
    std::fclose(f);
    return true;
}

CString WorldFolder(CArchive& ar) {
    CFile* file = ar.GetFile();
    return file ? fw::GetFolderPart(file->GetFilePath()) : CString();
}

void Note(C3dWorld* world, CArchive& ar, const CString& what) {
    if (!world) return;
    world->m_LoadIncomplete = 1;
    CString text;
    text.Format("line %d: %s", CDefinitionFile::Of(ar).LineNumber(), what.GetString());
    world->m_LoadWarnings.Add(text);
}
// The reference with its base block and children is passed over whole, so its lines do not end the
// enclosing object, and the file is kept from a save that would drop it.
void NotLoaded(C3dWorld* world, CArchive& ar, const CString& file) {
    Note(world, ar, "the file reference \"" + file + "\" was not loaded");
    SkipDefinitionBlock(ar);
}

// The extrusion or revolution of a profile reference. A file that cannot be read (or was not found)
// gives the object without a profile; it keeps the reference, so a later save writes it again, and
// an unreadable file marks the load incomplete.
C3dObject* MakeProfileObject(C3dWorld* world, CArchive& ar, int type, const CString& path, int worldUnit,
                             int fileUnit, int storedUnit, const CString& reference)
{
    const bool lathe = type == 11 || type == 22;
    void* context = world ? static_cast<void*>(world->m_GlVar) : nullptr;
    int read = 0;
    C3dObject* made = nullptr;
    if (lathe) {
        auto* revolution = new C3dObjectSplineLathe;
        if (!path.IsEmpty())
            read = type == 11 ? revolution->ReadDornik(path, worldUnit, fileUnit)
                              : revolution->ReadVericut(context, path, worldUnit, fileUnit);
        made = revolution;
    } else {
        auto* extrusion = new C3dObjectSplineExtrude;
        auto* loaded = type == 12 && world && !path.IsEmpty()
                           ? dynamic_cast<C3dObjectSplineExtrude*>(world->FindObjectByFileName(path, nullptr))
                           : nullptr;
        if (loaded) {
            loaded->Copy(extrusion, 0, 1);
            read = 1;
        } else if (!path.IsEmpty())
            read = type == 12 ? extrusion->ReadDornik(path, worldUnit, fileUnit)
                              : extrusion->ReadVericut(context, path, worldUnit, fileUnit);
        made = extrusion;
    }
    if (!read)
        Note(world, ar, "the profile file \"" + (path.IsEmpty() ? reference : path) + "\" was not loaded");
    made->FileType = type;
    // The unit the reference stored goes back into the next save (the Vericut readers set their own).
    if (type == 11 || type == 12 || !read)
        made->FileUnit = storedUnit;
    return made;
}
} // namespace

C3dObjectFile::C3dObjectFile() = default;
C3dObjectFile::~C3dObjectFile() = default;

void C3dObjectFile::Set(unsigned int fileType, const char* filePath, const char* fileName, unsigned int fileUnit) {
    m_FileType = fileType;
    m_FilePath = filePath ? filePath : "";
    m_FileName = fileName ? fileName : "";
    m_FileUnit = fileUnit;
}

bool C3dObjectFile::IsReferenced(const C3dObject* object, const C3dWorld* world) {
    if (!object || !world || world->m_SaveAsFileRef != 1 || object->PathName.IsEmpty()) return false;
    // Only kinds the reader makes again: any other object is written whole, so it is never lost.
    switch (object->FileType) {
    case 1:
        return dynamic_cast<const C3dObjectMesh*>(object) != nullptr;
    case 11:
    case 12:
    case 22:
    case 23:
        return true;
    default:
        return false;
    }
}

void C3dObjectFile::WriteReference(CArchive& ar, int version, C3dWorld* world, C3dObject* object) {
    C3dObjectFile reference;
    reference.Set(static_cast<unsigned int>(object->FileType), object->PathName, object->FileName,
                  static_cast<unsigned int>(object->FileUnit));
    reference.Serialize(ar, version, world, object);
}

void C3dObjectFile::Serialize(CArchive& ar, int version, C3dWorld* world, C3dObject* object) {
    const char* in = DefinitionIndent;
    if (ar.IsStoring()) {
        if (!object) return;
        WriteDefinitionLine(ar, "%sC3dObjectFile {\r\n", in);
        WriteDefinitionLine(ar, "%s\tFile Type    < %d >\r\n", in, m_FileType);
        CString written = m_FilePath;
        if (char* relative = PostEngine().GetRelativeFilename(WorldFolder(ar), m_FilePath,
                                                              world ? world->m_GlVar : nullptr)) {
            if (*relative) written = relative;
            void* text = relative;
            ZelAPI_POST_Free(&text);
        }
        WriteDefinitionLine(ar, "%s\tFile Path    < %s >\r\n", in, written.GetString());
        WriteDefinitionLine(ar, "%s\tFile Name    < %s >\r\n", in, m_FileName.GetString());
        WriteDefinitionLine(ar, "%s\tFile Unit    < %d >\r\n", in, m_FileUnit);
        object->SerializeBase(ar, version, world);
        WriteDefinitionLine(ar, "%s}\r\n", in);
        return;
    }

    C3dObject* parent = object;
    int type = 0;
    ReadDefinitionKey(ar, "File Type    < %d >", &type);
    m_FileType = static_cast<unsigned int>(type);
    CString line;
    if (ReadDefinitionLine(ar, line)) ExtractStrToLast(line, m_FilePath);
    if (ReadDefinitionLine(ar, line)) ExtractStrToLast(line, m_FileName);
    if (CDefinitionFile::Of(ar).HasFailed()) return;

    const bool profile = type == 11 || type == 12 || type == 22 || type == 23;
    if (type != 1 && !profile) {
        NotLoaded(world, ar, m_FilePath);
        return;
    }

    CString path;
    if (!m_FilePath.IsEmpty()) {
        char buffer[ZEL_PATH_BUFFER] = {};
        PostEngine().GetAbsoluteFilename(buffer, WorldFolder(ar), m_FilePath);
        path = buffer;
    }
    char name[256] = {};
    std::strncpy(name, m_FileName.GetString(), sizeof name - 1);
    if (!CanOpen(path) && world) {
        path = world->EnterFileManually(path, type, name);
        if (!world->m_ContinueLoading) {
            // Stopped by the user: the callers read no further, and the file is kept from a save that
            // would drop what was not read.
            Note(world, ar, "loading was stopped at the missing file \"" + m_FilePath + "\"");
            SkipDefinitionBlock(ar);
            return;
        }
        if (!path.IsEmpty() && !CanOpen(path)) path.Empty();
    }

    int unit = 0;
    if (version > 109) {
        ReadDefinitionKey(ar, "File Unit    < %d >", &unit);
        m_FileUnit = static_cast<unsigned int>(unit);
    }
    if (unit == 0) unit = parent ? parent->Unit : (world ? world->m_Unit : 0);
    const int worldUnit = world ? world->m_Unit : 0;

    C3dObject* made = nullptr;
    if (profile) {
        made = MakeProfileObject(world, ar, type, path, worldUnit, unit, static_cast<int>(m_FileUnit), m_FilePath);
    } else if (C3dObjectMesh* loaded = world && !path.IsEmpty()
                                           ? dynamic_cast<C3dObjectMesh*>(world->FindObjectByFileName(path, nullptr))
                                           : nullptr) {
        auto* mesh = new C3dObjectMesh;
        loaded->Copy(mesh, 0, 1);
        made = mesh;
    } else {
        CSTLOBJ reader;
        made = reader.ReadOBJFile(world, path, name, worldUnit, unit);
    }
    if (!made) {
        NotLoaded(world, ar, m_FilePath);
        return;
    }
    if (parent)
        parent->AddChildObject(made, world);
    else if (world) {
        world->AddObject(made, nullptr);
        made->InitializeCloneObjects(made);
    }
    made->SerializeBase(ar, version, world);
    if (!path.IsEmpty()) made->PathName = path;
    if (!parent && !world) delete made;
}
