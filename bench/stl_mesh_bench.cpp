// Loading and drawing a binary STL of one million triangles: the GPU mesh's reader and full build
// beside a plain read of the same file and assimp's importer; the mesh's draw beside a bare
// glDrawElements of the same data. The draw needs an X display (run under xvfb-run); without one it
// is skipped with a message.
#include "BenchGlContext.h"

#include <benchmark/benchmark.h>

#include <assimp/Importer.hpp>
#include <assimp/scene.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GraphicMesh.h"

namespace {

constexpr int kColumns = 1000, kRows = 500; // 2 x 1000 x 500 = one million triangles

// The file is written once, by the initialiser of the static on the first call; later calls only
// return the path. All the benchmarks here therefore read the same bytes.
const std::string& StlPath()
{
    static const std::string path = [] {
        const std::string p = (std::filesystem::temp_directory_path() / "vexel_bench_1m.stl").string();
        std::FILE* f = std::fopen(p.c_str(), "wb");
        // The rest of the 80 bytes is zero. The text must not begin with "solid", the word that
        // opens an ASCII STL and by which readers tell the two kinds apart.
        char header[80] = "binary bench surface";
        std::fwrite(header, 1, 80, f);
        const std::uint32_t count = 2u * kColumns * kRows;
        std::fwrite(&count, 4, 1, f);
        // The height depends on the grid indices alone, so triangles that meet at a grid point
        // store bit-identical corners, which lets equal vertices be welded. It stays within 0.3 of
        // zero.
        auto z = [](int i, int j) { return static_cast<float>(0.3 * std::sin(i * 0.02) * std::cos(j * 0.03)); };
        auto write = [f](const float* a, const float* b, const float* c) {
            // One record: the normal in floats 0 to 2, the corners from 3, 6 and 9. These 48 bytes
            // and the 2-byte attribute below make the 50 bytes per triangle that the format
            // requires. The normal is a constant +z, not the true one of the sloping facet.
            float rec[12] = {0, 0, 1};
            std::memcpy(rec + 3, a, 12), std::memcpy(rec + 6, b, 12), std::memcpy(rec + 9, c, 12);
            std::fwrite(rec, 4, 12, f);
            const std::uint16_t attr = 0;
            std::fwrite(&attr, 2, 1, f);
        };
        for (int i = 0; i < kColumns; ++i)
            for (int j = 0; j < kRows; ++j) {
                const float p00[3] = {float(i), float(j), z(i, j)}, p10[3] = {float(i + 1), float(j), z(i + 1, j)};
                const float p11[3] = {float(i + 1), float(j + 1), z(i + 1, j + 1)}, p01[3] = {float(i), float(j + 1), z(i, j + 1)};
                // Both halves of the cell share the diagonal p00 to p11 and run counter-clockwise
                // seen from +z, so their facets face the same way.
                write(p00, p10, p11);
                write(p00, p11, p01);
            }
        std::fclose(f);
        return p;
    }();
    return path;
}

// The baseline: the file's bytes into memory and its corners into an array of floats.
void BM_PlainRead(benchmark::State& state)
{
    // Taken before the loop, so that writing the file on the first call is not timed here.
    const std::string& path = StlPath();
    for (auto _ : state) {
        std::FILE* f = std::fopen(path.c_str(), "rb");
        std::fseek(f, 0, SEEK_END);
        const long size = std::ftell(f);
        std::fseek(f, 0, SEEK_SET);
        std::vector<char> bytes(static_cast<size_t>(size));
        if (std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size())
            state.SkipWithError("short read");
        std::fclose(f);
        std::uint32_t count = 0;
        std::memcpy(&count, bytes.data() + 80, 4);
        // Nine floats per triangle: three corners of three coordinates.
        std::vector<float> corners(static_cast<size_t>(count) * 9);
        // The records start after the header and the count, at 80 + 4 = 84, and 12 more bytes skip
        // the normal. Triangle 2 thus has its corners at 84 + 100 + 12 = 196, and 36 bytes are
        // copied.
        for (std::uint32_t t = 0; t < count; ++t)
            std::memcpy(&corners[t * 9], bytes.data() + 84 + 50 * t + 12, 36);
        benchmark::DoNotOptimize(corners.data());
    }
}
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);

void BM_StlReader(benchmark::State& state)
{
    // Declared outside the loop, so memory grown in one iteration can serve the next, and the
    // normals of the last read are still there for the counter.
    std::vector<Vector3f> corners, normals;
    for (auto _ : state) {
        ReadStlFile(StlPath().c_str(), 1.0, corners, normals);
        benchmark::DoNotOptimize(corners.data());
    }
    state.counters["triangles"] = static_cast<double>(normals.size());
}
BENCHMARK(BM_StlReader)->Unit(benchmark::kMillisecond);

// Read, surfaces, face groups with welded vertices, outlines and attachment points.
void BM_GraphicMeshFromStl(benchmark::State& state)
{
    size_t groups = 0;
    for (auto _ : state) {
        // Built and destroyed within the iteration, so the time includes freeing the mesh.
        CGraphicMesh mesh(nullptr, StlPath().c_str(), 1.0);
        groups = static_cast<size_t>(mesh.GetGroupCount());
        benchmark::DoNotOptimize(mesh.Vertices().data());
    }
    state.counters["groups"] = static_cast<double>(groups);
}
BENCHMARK(BM_GraphicMeshFromStl)->Unit(benchmark::kMillisecond);

void BM_AssimpImport(benchmark::State& state)
{
    for (auto _ : state) {
        Assimp::Importer importer;
        // The scene belongs to the importer and dies with it at the end of the iteration; the
        // pointer must not be kept beyond that.
        const aiScene* scene = importer.ReadFile(StlPath(), 0);
        if (!scene)
            state.SkipWithError(importer.GetErrorString());
        benchmark::DoNotOptimize(scene);
    }
}
BENCHMARK(BM_AssimpImport)->Unit(benchmark::kMillisecond);

// ---- drawing -----------------------------------------------------------------------------------------

struct GLSetup : BenchGlContext {
    // Stays null when the context has an error, so the draw benchmarks test the error before they
    // use it.
    std::unique_ptr<CGraphicMesh> mesh;
    GLuint bareVao = 0, bareVertices = 0, bareIndices = 0;
    GLsizei bareCount = 0;

    // The base class has set up the context by the time this body runs, which the GL calls below
    // depend on. After an error nothing is created and the handles stay 0.
    GLSetup()
    {
        if (!error.empty())
            return;
        mesh = std::make_unique<CGraphicMesh>(nullptr, StlPath().c_str(), 1.0);
        // The bare draw: the same vertices and indices in buffers of its own.
        glGenBuffers(1, &bareVertices);
        glBindBuffer(GL_ARRAY_BUFFER, bareVertices);
        glBufferData(GL_ARRAY_BUFFER, mesh->Vertices().size() * sizeof(GraphicVertex), mesh->Vertices().data(),
                     GL_STATIC_DRAW);
        glGenBuffers(1, &bareIndices);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, bareIndices);
        // Four bytes per index, to agree with GL_UNSIGNED_INT in the bare draw.
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, mesh->TriangleIndices().size() * 4, mesh->TriangleIndices().data(),
                     GL_STATIC_DRAW);
        // Counts indices, not triangles, as glDrawElements expects: three for each triangle.
        bareCount = static_cast<GLsizei>(mesh->TriangleIndices().size());
        Matrix4f proj, identity;
        // The volume matches the generated surface: x from 0 to 1000, y from 0 to 500, and a depth
        // range that easily holds heights of at most 0.3.
        proj.InitOrthographic(1000, 0, 0, 500, -10, 10);
        identity.InitIdentity();
        lighting->SetWVP(proj);
        lighting->SetWorldMatrix(identity);
        lighting->SetDirectionalLight(DirectionalLight());
        mesh->SetTransform(identity);
    }
};

// Made on first use and then shared by both draw benchmarks, so they draw the same data in the
// same context. Runs that only read files never open a display.
GLSetup& GL()
{
    static GLSetup setup;
    return setup;
}

void BM_DrawGraphicMesh(benchmark::State& state)
{
    GLSetup& gl = GL();
    if (!gl.error.empty()) {
        state.SkipWithError(gl.error.c_str());
        return;
    }
    GraphicFrame frame{gl.lighting.get(), nullptr, nullptr};
    const float colour[4] = {0.7f, 0.7f, 0.8f, 1};
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        gl.mesh->Render(frame, false, colour, -1, 1, -1);
        // Makes each iteration last until the frame is really drawn; otherwise the loop would
        // measure how fast commands are queued.
        glFinish();
    }
    // kIsRate divides the count by the measured time, which UseRealTime makes wall time: 200
    // frames in 2 seconds give 100.
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DrawGraphicMesh)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DrawBareElements(benchmark::State& state)
{
    GLSetup& gl = GL();
    if (!gl.error.empty()) {
        state.SkipWithError(gl.error.c_str());
        return;
    }
    Matrix4f identity;
    identity.InitIdentity();
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // The same colour and object matrix that the mesh draw is given.
        gl.lighting->SetColor(0.7f, 0.7f, 0.8f, 1);
        gl.lighting->SetObjectMatrix(identity);
        // glVertexAttribPointer records the buffer bound at the moment of the call, so this must
        // come before the three pointers. The state is set anew each frame.
        glBindBuffer(GL_ARRAY_BUFFER, gl.bareVertices);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glEnableVertexAttribArray(2);
        // The stride and offsets must follow GraphicVertex: three floats at 0, three at 12 and one
        // at 24, together 28 bytes. A change to that struct has to be repeated here.
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 28, nullptr);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 28, reinterpret_cast<const void*>(12));
        glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, 28, reinterpret_cast<const void*>(24));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl.bareIndices);
        glDrawElements(GL_TRIANGLES, gl.bareCount, GL_UNSIGNED_INT, nullptr);
        glFinish();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DrawBareElements)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
