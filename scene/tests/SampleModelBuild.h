// Pieces for tests that build the shipped sample models and compare them with the saved files.
#pragma once

#include "vexel/3dObject.h"
#include "vexel/3dPrimitiveSolids.h"
#include "vexel/3dWorld.h"
#include "vexel/DefinitionText.h"

#include "fw/Archive.h"
#include "fw/File.h"

#include <string>

namespace samplebuild {

// Adds the object under parent (null: the world) at (x, y, z) in the colour (r, g, b).
inline C3dObject* Place(C3dWorld& world, C3dObject* object, const char* name, C3dObject* parent, double x,
                        double y, double z, float r, float g, float b) {
    object->Name = name;
    world.AddObject(object, parent);
    object->SetOrigin(x, y, z, 0, 1);
    object->UpdateOriginExpr();
    object->SetColor4f(r, g, b, 1, 0);
    return object;
}

inline C3dObject* Box(C3dWorld& world, const char* name, C3dObject* parent, double x, double y, double z,
                      double sx, double sy, double sz, float r, float g, float b) {
    auto* cube = new C3dObjectCube;
    cube->SetSize(sz, sy, sx);
    return Place(world, cube, name, parent, x, y, z, r, g, b);
}

// The definition lines of a model file, decoded (empty when it cannot be read).
inline std::string PlainText(const std::string& path) {
    CFile file;
    if (!file.Open(path.c_str(), CFile::modeRead)) return std::string();
    CArchive ar(&file, CArchive::load);
    CDefinitionFile definition(ar);
    std::string text;
    CString line;
    while (definition.ReadLine(line))
        text += std::string(line.GetString()) + "\n";
    return text;
}

} // namespace samplebuild
