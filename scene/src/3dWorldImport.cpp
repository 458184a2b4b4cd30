// The world's entry points of the model file readers and writers: each makes one reader or writer for
// one file; the entry point only decides where a new object goes and which object is written.
#include "vexel/3dObjectMesh.h"
#include "vexel/3dWorld.h"
#include "vexel/CAutoCADDXF.h"
#include "vexel/CWavefrontOBJ.h"
#include "vexel/GTSOBJ.h"
#include "vexel/OrvelloObj.h"
#include "vexel/STLOBJ.h"

namespace {
// A null object from a failed read passes straight through. With add at 0 the object is returned
// without being put into the world, so the caller has to keep hold of it. Otherwise the current
// selection goes to AddObject with it.
C3dObject* Place(C3dWorld& world, C3dObject* object, int add) {
    if (object && add) world.AddObject(object, world.m_SelectedObject);
    return object;
}

// Gives null both when nothing is selected and when the selected object is not a mesh; the
// exporters treat the two cases alike.
C3dObjectMesh* SelectedMesh(C3dWorld& world) { return dynamic_cast<C3dObjectMesh*>(world.m_SelectedObject); }
} // namespace

C3dObject* C3dWorld::ImportWavefrontOBJ(const char* path, int a, int b, int add) {
    CWavefrontOBJ reader;
    return Place(*this, reader.ReadOBJFile(this, path, a, b), add);
}

C3dObject* C3dWorld::ImportSTLOBJ(const char* path, const char* name, int worldUnit, int fileUnit, int add) {
    // The path is needed after the read as well, to be stored in PathName, so null is turned away
    // first.
    if (!path) return nullptr;
    CSTLOBJ reader;
    C3dObjectMesh* mesh = reader.ReadOBJFile(this, path, name, worldUnit, fileUnit);
    if (mesh) {
        // The mesh remembers its source before it is placed. Type 1 is also the value for which
        // EnterFileManually offers STL files.
        mesh->FileType = 1;
        mesh->PathName = path;
        mesh->FileName = name ? name : "";
        mesh->FileUnit = fileUnit;
    }
    return Place(*this, mesh, add);
}

C3dObject* C3dWorld::ImportGTSOBJ(const char* path, int a, int b, int add) {
    CGTSOBJ reader;
    return Place(*this, reader.ReadOBJFile(this, path, a, b), add);
}

C3dObject* C3dWorld::ImportAutoCADDXF(const char* path, int add) {
    CAutoCADDXF reader;
    return Place(*this, reader.ReadDXFFile(this, path), add);
}

int C3dWorld::ImportOrvello(const char* path) {
    COrvelloObj reader;
    reader.ReadModelFile(this, path);
    return 1;
}

int C3dWorld::ExportWavefrontOBJ(const char* path, unsigned flags) {
    C3dObjectMesh* mesh = SelectedMesh(*this);
    // -1 means that no mesh was selected and no writer was started; any other result comes from
    // the writer.
    if (!mesh) return -1;
    CWavefrontOBJ writer;
    return writer.WriteOBJFile(mesh, path, flags);
}

int C3dWorld::ExportAutoCADDXF(const char* path, unsigned flags) {
    C3dObjectMesh* mesh = SelectedMesh(*this);
    if (!mesh) return -1;
    CAutoCADDXF writer;
    return writer.WriteDXFFile(this, mesh, path, flags);
}
