// Importing STL files shaped like the export of a machined part (finely tessellated curved faces,
// fanned flat caps): the whole import to a drawable mesh object beside assimp reading the same file
// with vertex joining and smooth normals, and beside a plain fread of the file, from 100 000 to
// 1 000 000 triangles, binary and ASCII. Prints one line per size and file kind; the time per
// million triangles shows whether the import grows linearly.
//
//   bench_stl_import [largest triangle count] [repeats] [binary|ascii]
#include "BenchGlContext.h"

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CadPartStl.h"
#include "GraphicMesh.h"
#include "fw/Reporter.h"
#include "vexel/3dObjectMesh.h"
#include "vexel/STLOBJ.h"

namespace {

// Best of `repeats` runs, in milliseconds.
double Best(int repeats, const std::function<bool()>& run) {
    // Starts above any real duration, so the first run replaces it. The smallest time is kept
    // because other load on the machine can only make a run longer.
    double best = 1e300;
    for (int i = 0; i < repeats; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        // One failed run ends the measurement: times already taken are dropped and -1 goes back in
        // place of a duration.
        if (!run()) return -1;
        const auto t1 = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    return best;
}

// The floor for the readers in the table: the file is sized by seeking to its end, then read in
// one call. The buffer is new each time, so its allocation and zero fill are part of the figure.
bool Fread(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::fseek(f, 0, SEEK_END);
    std::vector<char> bytes(static_cast<size_t>(std::ftell(f)));
    std::fseek(f, 0, SEEK_SET);
    const bool ok = std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size();
    std::fclose(f);
    return ok;
}

// Group count of the last mesh built by Import. It lives outside the function because Best hands
// back only a time; main prints it in the row for the same file.
size_t g_groups = 0;

// The mesh is destroyed before the function returns, so Best times the release of its memory
// together with the import.
bool Import(const std::string& path) {
    CSTLOBJ reader;
    std::unique_ptr<C3dObjectMesh> mesh(reader.ReadOBJFile(nullptr, path.c_str(), "bench", 1, 1));
    if (!mesh || !mesh->m_GraphicMesh) return false;
    g_groups = static_cast<size_t>(mesh->m_GraphicMesh->GetGroupCount());
    return true;
}

// The import and its first frame: the GPU buffers made and the mesh drawn once.
bool ImportAndDraw(const std::string& path, BenchGlContext& gl) {
    CSTLOBJ reader;
    std::unique_ptr<C3dObjectMesh> mesh(reader.ReadOBJFile(nullptr, path.c_str(), "bench", 1, 1));
    if (!mesh || !mesh->m_GraphicMesh) return false;
    Matrix4f proj, identity;
    // A fixed view volume, 400 by 400 and 1000 deep, centred on the origin; it is not fitted to
    // the mesh that was read.
    proj.InitOrthographic(200, -200, -200, 200, -500, 500);
    identity.InitIdentity();
    gl.lighting->SetWVP(proj);
    gl.lighting->SetWorldMatrix(identity);
    mesh->m_GraphicMesh->SetTransform(identity);
    GraphicFrame frame{gl.lighting.get(), nullptr, nullptr};
    const float colour[4] = {0.7f, 0.7f, 0.8f, 1};
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const bool ok = mesh->m_GraphicMesh->Render(frame, false, colour, -1, 1, -1);
    // Waits until the GL has finished all the work. Without it the time would cover little more
    // than queueing the draw commands.
    glFinish();
    return ok;
}

// The vectors are new on each call, so growing them from empty is counted in every run.
bool ReadOnly(const std::string& path) {
    std::vector<Vector3f> corners, normals;
    return ReadStlFile(path.c_str(), 1.0, corners, normals);
}

// The importer owns the scene it reads and frees it on return, so that release is timed as well.
// With steps 0 assimp only parses and does no post-processing.
bool AssimpImport(const std::string& path, unsigned steps) {
    Assimp::Importer importer;
    return importer.ReadFile(path, steps) != nullptr;
}

} // namespace

int main(int argc, char** argv) {
    // A cap on the fixed sizes below, not a size of its own: 300000 runs the 100000 and 250000
    // cases. Text that is not a number gives 0, which leaves only the heading and the legend.
    const int largest = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const int repeats = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    const std::string only = argc > 3 ? argv[3] : "";
    const auto dir = std::filesystem::temp_directory_path();
    // One context serves every size. If it cannot be made the benchmark still runs, and the drawn
    // column shows -1.
    BenchGlContext gl;
    if (!gl.error.empty()) std::printf("drawn: not measured (%s)\n", gl.error.c_str());
    std::printf("%-6s %9s %7s %7s %7s %7s %8s %8s %8s %10s %10s %6s\n", "kind", "triangles", "groups",
                "fread", "read", "a-read", "import", "drawn", "assimp", "import/1M", "assimp/1M", "ratio");
    for (const bool ascii : {false, true}) {
        if (!only.empty() && only != (ascii ? "ascii" : "binary")) continue;
        for (const int target : {100000, 250000, 500000, 1000000}) {
            // Stopping here instead of skipping is right only while the sizes are listed in
            // ascending order.
            if (target > largest) break;
            const std::vector<cadpart::Triangle> part = cadpart::Part(target);
            const std::string path =
                (dir / (std::string("vexel_bench_part_") + (ascii ? "ascii_" : "binary_") +
                        std::to_string(target) + ".stl"))
                    .string();
            if (!(ascii ? cadpart::WriteAscii(path, part) : cadpart::WriteBinary(path, part))) {
                std::fprintf(stderr, "cannot write %s\n", path.c_str());
                return 1;
            }
            const double plain = Best(repeats, [&] { return Fread(path); });
            const double read = Best(repeats, [&] { return ReadOnly(path); });
            // Must come before the row is printed, since this is the call that sets g_groups;
            // ImportAndDraw leaves it alone.
            const double ours = Best(repeats, [&] { return Import(path); });
            const double drawn =
                gl.error.empty() ? Best(repeats, [&] { return ImportAndDraw(path, gl); }) : -1;
            // Joined vertices and smooth normals bring assimp's work closer to what the import
            // delivers; the bare parse is timed separately below.
            const double theirs = Best(repeats, [&] {
                return AssimpImport(path, aiProcess_JoinIdenticalVertices | aiProcess_GenSmoothNormals);
            });
            const double theirRead = Best(repeats, [&] { return AssimpImport(path, 0); });
            // Scales by the triangles really generated, not by the target. With 250000 triangles
            // the factor is 4, so an import of 50 ms is shown as 200 ms per million.
            const double million = 1e6 / static_cast<double>(part.size());
            std::printf("%-6s %9zu %7zu %7.1f %7.1f %7.1f %8.1f %8.1f %8.1f %10.1f %10.1f %6.2f\n",
                        ascii ? "ascii" : "binary", part.size(), g_groups, plain, read, theirRead, ours,
                        drawn, theirs, ours * million, theirs * million, ours / theirs);
            // Shows each row as soon as it is measured, even when the output goes to a pipe or a
            // file and is buffered.
            std::fflush(stdout);
            std::filesystem::remove(path);
        }
    }
    std::printf(
        "times in ms, best of %d; fread: the file's bytes into memory; read: the STL reader alone;\n"
        "a-read: assimp's reader without post-processing; import: the whole import to a drawable mesh\n"
        "object; drawn: the import and its first frame (GPU buffers made, drawn once); assimp:\n"
        "JoinIdenticalVertices | GenSmoothNormals; ratio: import / assimp\n",
        repeats);
    return 0;
}
