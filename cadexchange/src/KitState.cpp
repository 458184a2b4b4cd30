/*
 * Holds the process-wide state behind the C interface: the bound kit, the message hook and the
 * global mesh, together with placement arithmetic and the private cache folders. StartKit starts
 * the bound kit and puts a fresh global mesh in place, which ZelDtkSetVertex and then
 * ZelDtkSetFace fill. StopKit stops the kit but leaves the mesh, which lives until
 * ReleaseGlobalMesh or the next start. Messages go to the hook when one is set and to stderr
 * otherwise. The state has no locking of its own.
 */
#include "KitState.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "corvane/ZelDtk.h"

namespace corvane {

Placement Placement::Translation(double x, double y, double z) {
    Placement p;
    p.t[0] = x, p.t[1] = y, p.t[2] = z;
    return p;
}

Vec3 Placement::Apply(const Vec3& p) const {
    return {r[0][0] * p.x + r[0][1] * p.y + r[0][2] * p.z + t[0],
            r[1][0] * p.x + r[1][1] * p.y + r[1][2] * p.z + t[1],
            r[2][0] * p.x + r[2][1] * p.y + r[2][2] * p.z + t[2]};
}

Placement Compose(const Placement& parent, const Placement& child) {
    Placement out;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // A new Placement is the identity, so the entry must be cleared before the sum.
            out.r[i][j] = 0;
            for (int k = 0; k < 3; ++k)
                out.r[i][j] += parent.r[i][k] * child.r[k][j];
        }
        // The child's origin is turned by the parent, then shifted: a parent with a quarter turn
        // about z and shift (10, 0, 0) takes a child shift of (1, 0, 0) to (10, 1, 0).
        out.t[i] = parent.t[i];
        for (int k = 0; k < 3; ++k)
            out.t[i] += parent.r[i][k] * child.t[k];
    }
    return out;
}

Kit& OcctKitInstance();

namespace {
// Not owned: whoever binds a kit keeps it alive while it is bound. Null selects the Open CASCADE
// kit.
Kit* g_kit = nullptr;
ZelDtkMessageHook g_hook = nullptr;
std::unique_ptr<GlobalMesh> g_mesh;

// On stderr a box message gets a caption and a line end, while a line message is written as it
// stands and brings its own line end.
void Send(int kind, const std::string& text, const char* caption) {
    if (g_hook) {
        g_hook(kind, text.c_str(), caption);
    } else if (kind == ZELDTK_MESSAGE_BOX) {
        std::fprintf(stderr, "%s: %s\n", caption ? caption : "Corvane", text.c_str());
    } else {
        std::fputs(text.c_str(), stderr);
    }
}

// Makes only the last part of the path, so the parent folder must exist already.
bool MakePrivateFolder(const std::string& path) {
    if (::mkdir(path.c_str(), 0700) == 0) return true;
    if (errno != EEXIST) return false;
    struct stat st {};
    // An existing entry must be our own folder, not a link planted in its place.
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid();
}
} // namespace

Kit& CurrentKit() {
    return g_kit ? *g_kit : OcctKitInstance();
}

Kit* SetKit(Kit* kit) {
    Kit* previous = g_kit;
    g_kit = kit;
    return previous;
}

void ShowMessage(const std::string& text, const char* caption) {
    Send(ZELDTK_MESSAGE_BOX, text, caption);
}
void PrintLine(const std::string& text) {
    Send(ZELDTK_MESSAGE_LINE, text, nullptr);
}

GlobalMesh* CurrentGlobalMesh() {
    return g_mesh.get();
}
void ReleaseGlobalMesh() {
    g_mesh.reset();
}

// For example 0xFF8040 gives red 64, green 128 and blue 255.
KitRgb ColorFromArgument(uint32_t color) {
    KitRgb rgb;
    rgb.r = static_cast<int>(color & 0xFF);
    rgb.g = static_cast<int>((color >> 8) & 0xFF);
    rgb.b = static_cast<int>((color >> 16) & 0xFF);
    return rgb;
}

std::string CacheRoot() {
    std::string base;
    // Relative or empty values are passed over, so the cache never depends on the current folder.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/') {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home == '/') {
        base = std::string(home) + "/.cache";
    } else {
        return {};
    }
    std::error_code ec;
    // An error here is not looked at; a missing base makes the mkdir below fail, and the result is
    // empty.
    std::filesystem::create_directories(base, ec);
    std::string root = base + "/zelcorp83";
    return MakePrivateFolder(root) ? root : std::string();
}

std::string MakeCallFolder(const char* prefix) {
    std::string root = CacheRoot();
    if (root.empty()) return {};
    std::string templ = root + "/" + prefix + "XXXXXX";
    // mkdtemp writes the chosen name over the six X characters, so it needs a writable, terminated
    // buffer.
    std::vector<char> buffer(templ.begin(), templ.end());
    buffer.push_back('\0');
    if (!::mkdtemp(buffer.data())) return {};
    return std::string(buffer.data());
}

bool StartKit() {
    std::error_code ec;
    std::string temp = std::filesystem::temp_directory_path(ec).string();
    if (ec || temp.empty()) {
        ShowMessage("The temporary folder is unknown; the kit works in the current folder.", "Temp path");
        temp = ".";
    }
    if (CurrentKit().Start(temp) != 0) {
        ShowMessage("Can't Start DATAKIT API", nullptr);
        return true;
    }
    // Made only after the kit has started: a failed start leaves the earlier mesh alone, a
    // successful one replaces it.
    g_mesh = std::make_unique<GlobalMesh>();
    return false;
}

void StopKit() {
    Kit& kit = CurrentKit();
    if (kit.Running()) kit.Stop();
}

} // namespace corvane

using namespace corvane;

// Answers the previous hook so that a caller can put it back.
ZelDtkMessageHook ZelDtkSetMessageHook(ZelDtkMessageHook hook) {
    ZelDtkMessageHook previous = g_hook;
    g_hook = hook;
    return previous;
}

bool ZelDtkInitialize() {
    return StartKit();
}

bool ZelDtkDone() {
    StopKit();
    return false;
}

bool ZelDtkSetVertex(const double* values) {
    if (!g_mesh || !values) return false;
    std::array<double, 6> v;
    for (int i = 0; i < 6; ++i)
        v[i] = values[i];
    g_mesh->vertices.push_back(v);
    return false;
}

bool ZelDtkSetFace(const uint32_t* indices, int32_t count, uint32_t color) {
    if (!g_mesh) return false;
    if (count < 0 || (count > 0 && !indices)) return true;
    // All indices are checked before the face is built, so a refused face leaves the mesh
    // unchanged. The vertices a face uses must therefore be set first.
    const size_t vertexCount = g_mesh->vertices.size();
    for (int32_t i = 0; i < count; ++i)
        if (indices[i] >= vertexCount) return true;
    GlobalMeshFace face;
    // Splits the polygon into a fan around its first vertex: five indices 0 to 4 give 0-1-2, 0-2-3
    // and 0-3-4. Fewer than three give a face without triangles.
    for (int32_t k = 1; k + 1 < count; ++k)
        face.triangles.push_back({indices[0], indices[k], indices[k + 1]});
    face.color = ColorFromArgument(color);
    face.type = 2;
    g_mesh->faces.push_back(std::move(face));
    return false;
}

bool ZelDtkWriteCGR(const char* path, uint32_t) {
    (void)path;
    // No writer of that format is available: the mesh stays and no file is taken as written.
    ShowMessage("CgrWrite : CGR writing is not available", nullptr);
    return true;
}

bool ZelDtkWritePDF(const char* path, uint32_t) {
    (void)path;
    return false;
}
