/*
 * Loads an STL model into a new scene mesh. ReadOBJFile first checks that the path names a
 * readable regular file, then works out the scale, the file title, the directory and the mesh
 * name, and leaves the geometry to CGraphicMesh. Both failure paths show a message and return
 * null; on success the caller owns the mesh.
 */
#include "vexel/STLOBJ.h"

#include <sys/stat.h>

#include <cstdio>
#include <memory>

#include "GraphicMesh.h"
#include "LibraryMessages.h"
#include "fw/Paths.h"
#include "vexel/3dObjectMesh.h"

namespace {
// A model or a user names the file: only an ordinary file is read (a device or a pipe would block).
bool IsReadableFile(const char* path) {
    const CString native = fw::ToNativePath(path);
    struct stat st {};
    if (::stat(native.GetString(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    FILE* f = std::fopen(native.GetString(), "rb");
    if (!f) return false;
    std::fclose(f);
    return true;
}
} // namespace

CSTLOBJ::CSTLOBJ() = default;
CSTLOBJ::~CSTLOBJ() = default;

// Once the units differ, worldUnit alone decides: ScaleFactor(1, 2) gives 25.4, ScaleFactor(2, 1)
// about 0.03937, and a worldUnit other than 1 or 2 gives 1.0.
double CSTLOBJ::ScaleFactor(int worldUnit, int fileUnit) {
    if (worldUnit == fileUnit) return 1.0;
    if (worldUnit == 1) return 25.4;
    if (worldUnit == 2) return 1.0 / 25.4;
    return 1.0;
}

C3dObjectMesh* CSTLOBJ::ReadOBJFile(C3dWorld*, const char* path, const char* displayName, int worldUnit,
                                    int fileUnit) {
    if (!path || !IsReadableFile(path)) {
        CString text;
        text.Format("STL file \"%s\" will not be added to the session since the file was not found in the given path",
                    displayName ? displayName : "");
        ShowLibraryError(text);
        return nullptr;
    }
    const double scale = ScaleFactor(worldUnit, fileUnit);
    auto mesh = std::make_unique<C3dObjectMesh>();
    mesh->FileType = 1;
    mesh->FileUnit = fileUnit;

    CString cut = path;
    int ext = cut.Find(".stl");
    if (ext < 0) ext = cut.Find(".STL");
    if (ext > 0) cut = cut.Left(ext);
    // Windows files name folders with '\'; this platform's own paths use '/'.
    int slash = cut.ReverseFind('\\');
    const int forward = cut.ReverseFind('/');
    if (forward > slash) slash = forward;
    // For "models/gear-a b.stl" the title is "gear-a b", the directory "models" and the mesh name
    // below "GEAR_A_B".
    m_FileTitle = slash >= 0 ? cut.Mid(slash + 1) : cut;
    m_Directory = slash >= 0 ? cut.Left(slash) : CString();

    CString name = m_FileTitle;
    name.MakeUpper();
    name.Replace(' ', '_');
    name.Replace('-', '_');
    name.Replace('+', '_');
    mesh->Name = name;

    try {
        // The unique_ptr owns the mesh until release(), so a CString thrown here frees it on the
        // way out.
        mesh->m_GraphicMesh = new CGraphicMesh(mesh.get(), path, scale);
    } catch (const CString& why) {
        ShowLibraryError(why);
        return nullptr;
    }
    return mesh.release();
}
