#pragma once
// Profile files of the extrude (".xtr") and lathe (".sor") objects: saving through the Save As
// question, and the names imported objects take.

#include "fw/String.h"

#include <functional>

class C3dWorld;

namespace dravik {
class CModelDocument;
}
class CMWZelExtrude;
class CMWZelSegmentArray;

namespace dravik {

// The path with ".xtr" (lathe ".sor") appended when its file name has no extension.
CString ProfilePathWithExtension(const CString& path, bool lathe);
// The z range a Z height is stored as: (0, h) above zero, else (-h, 0).
void StoreZHeight(CMWZelExtrude& profile, double height);
// The Z height the stored range gives back.
double ZHeightOf(const CMWZelExtrude& profile);

// Asks for the path (false: cancelled, nothing is written), then writes the profile atomically.
// filePath becomes the chosen path only when the file was written. A failed write tells why.
struct ProfileSaveRequest {
    CMWZelSegmentArray* profile = nullptr;
    bool lathe = false;
    double zHeight = 0;
    std::function<bool(CString& path)> askPath;
    std::function<void(const CString&)> message;
};
bool SaveProfileToFile(const ProfileSaveRequest& request, CString& filePath);

// The name of an object imported from a file: the file's base name made usable, then base_0, base_1,
// ... while the name is taken in the world.
CString ImportedObjectName(C3dWorld* world, const CString& fileBase);

// Import filters 6 and 7: a new extrude (lathe) object read from the profile file, named after the
// file, added at the top level. 1 when added; 0 when the file could not be read (the reader says why).
int ImportExtrudeProfileFile(const char* path, CModelDocument& doc);
int ImportLatheProfileFile(const char* path, CModelDocument& doc);

} // namespace dravik
