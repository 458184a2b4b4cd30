// Writing and reading back a world file of 10 000 objects (a tree of nodes on five axes, with
// attachments), beside a plain read of the same bytes through the archive.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BenchFiles.h"
#include "fw/Archive.h"
#include "fw/File.h"
#include "vexel/3dCamera.h"
#include "vexel/3dObjectEngin.h"
#include "vexel/3dObjectNode.h"
#include "vexel/3dWorld.h"
#include "vexel/AttachBase.h"
#include "vexel/DefinitionText.h"

namespace {

constexpr int kObjects = 10000;

// In a folder of this process's own, so that two runs at once do not rewrite each other's file.
std::string FilePath() {
    // The static is set on the first call, so the folder is made once and all the benchmarks in
    // the process share one file path.
    static const std::string path = benchfiles::ProcessFolder("/tmp/vexelworldXXXXXX") + "/bench_world.zelmdl";
    return path;
}

// 100 groups of 100 nodes; every tenth node carried by an axis, every seventh attached by a frame.
std::unique_ptr<C3dWorld> MakeWorld() {
    auto world = std::make_unique<C3dWorld>();
    world->m_Name = "Bench Machine";
    const char* names[5] = {"X", "Y", "Z", "B", "C"};
    C3dObjectEngin* axes[5];
    for (int i = 0; i < 5; ++i) {
        // The two new expressions have different pointer types, and the conditional operator needs
        // a common one, hence the casts. X, Y and Z become linear axes, B and C rotary ones.
        C3dObjectEngin* axis = i < 3 ? static_cast<C3dObjectEngin*>(new C3dObjectEnginLinear)
                                     : static_cast<C3dObjectEngin*>(new C3dObjectEnginRotary);
        axis->m_Name = axis->m_RegName = names[i];
        world->m_EngineList.Append(axis);
        axes[i] = axis;
    }
    int made = 0;
    // The object count ends this loop, not g. Each pass adds one group and up to 99 parts, so 100
    // passes, g from 0 to 99, reach 10000 exactly.
    for (int g = 0; made < kObjects; ++g) {
        auto* group = new C3dObjectNode;
        group->Name.Format("Group %d", g);
        world->AddObject(group, nullptr);
        ++made;
        for (int k = 0; k < 99 && made < kObjects; ++k, ++made) {
            auto* node = new C3dObjectNode;
            node->Name.Format("Part %d.%d", g, k);
            node->SetOrigin(k, g, 0.5 * k, 0, 1);
            node->UpdateOriginExpr();
            if (k % 10 == 0) node->SetEngine(axes[k % 5]);
            // k takes the values 0, 7, 14 up to 98 here, which gives 15 attached nodes in a group
            // and 1500 in the world.
            if (k % 7 == 0) {
                auto* frame = new CAttachFacePoint;
                frame->m_ParentFace = new CAttachFaceEdit(0, 0, 1);
                frame->m_ChildFace = new CAttachFaceEdit(0, 0, -1);
                // The index stays within 0..7; k = 21 gives 5. The point refers to the parent
                // group by name, so the group's name has to be set before its parts are made.
                frame->m_ParentPoint = new CAttachPointIndex(k % 8, -1, group->Name);
                frame->m_ChildPoint = new CAttachPointEdit(0, 0, 0);
                node->AttachSolver = frame;
                node->AttachmentPoint = 1;
            }
            world->AddObject(node, group);
        }
    }
    return world;
}

void WriteWorld(C3dWorld& world) {
    C3dCamera camera;
    CString error;
    world.SaveWorldFile(FilePath().c_str(), &camera, &error);
}

void BM_WriteWorldFile(benchmark::State& state) {
    // The world is built once, outside the timed loop, so the time is that of saving alone. Each
    // iteration writes the same path again.
    auto world = MakeWorld();
    for (auto _ : state)
        WriteWorld(*world);
    // The size is read after the loop, once the file exists. 20 iterations over a file of 3000000
    // bytes count as 60000000 bytes, from which the library works out the rate.
    state.SetBytesProcessed(state.iterations() *
                            static_cast<int64_t>(std::filesystem::file_size(FilePath())));
}

void BM_ReadWorldFile(benchmark::State& state) {
    // The file is written here, untimed, so this benchmark also works when a filter leaves out
    // BM_WriteWorldFile. The temporary world is gone before the loop starts.
    WriteWorld(*MakeWorld());
    for (auto _ : state) {
        C3dCamera camera;
        CString error;
        // The unique_ptr deletes the world at the end of each iteration, so the time includes
        // tearing down the objects as well as reading them.
        std::unique_ptr<C3dWorld> world(
            C3dWorld::ReadWorldFile(FilePath().c_str(), &camera, &error, nullptr));
        if (!world) {
            // SkipWithError does not leave the loop by itself, so the break is needed.
            state.SkipWithError(error.GetString());
            break;
        }
        benchmark::DoNotOptimize(world.get());
    }
    state.SetBytesProcessed(state.iterations() *
                            static_cast<int64_t>(std::filesystem::file_size(FilePath())));
}

// Baseline: every line of the same file through the archive and the line codec, nothing parsed.
void BM_DecodeLinesSameFile(benchmark::State& state) {
    WriteWorld(*MakeWorld());
    for (auto _ : state) {
        // Opening the file and setting up the archive are part of the timed work. The locals are
        // destroyed in reverse order, so the archive goes before the file it reads from.
        CFile file;
        file.Open(FilePath().c_str(), CFile::modeRead);
        CArchive ar(&file, CArchive::load, kDefinitionReadBufferSize);
        CDefinitionFile definition(ar);
        CString line;
        int lines = 0;
        while (definition.ReadLine(line))
            ++lines;
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(state.iterations() *
                            static_cast<int64_t>(std::filesystem::file_size(FilePath())));
}

// Baseline: every line of the same file through CArchive::ReadString, nothing decoded.
void BM_ArchiveLinesSameFile(benchmark::State& state) {
    WriteWorld(*MakeWorld());
    for (auto _ : state) {
        CFile file;
        file.Open(FilePath().c_str(), CFile::modeRead);
        // The buffer size matches the one in BM_DecodeLinesSameFile, so the difference between the
        // two times is down to how the lines are read and not to buffering.
        CArchive ar(&file, CArchive::load, kDefinitionReadBufferSize);
        CString line;
        int lines = 0;
        while (ar.ReadString(line))
            ++lines;
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(state.iterations() *
                            static_cast<int64_t>(std::filesystem::file_size(FilePath())));
}

// Baseline: the same bytes read whole with fread.
void BM_FreadSameFile(benchmark::State& state) {
    WriteWorld(*MakeWorld());
    const auto size = std::filesystem::file_size(FilePath());
    // The buffer is allocated once before the loop; opening, reading and closing the file are
    // timed.
    std::vector<char> buffer(size);
    for (auto _ : state) {
        FILE* f = std::fopen(FilePath().c_str(), "rb");
        const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), f);
        std::fclose(f);
        benchmark::DoNotOptimize(n);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(size));
}

BENCHMARK(BM_WriteWorldFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadWorldFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeLinesSameFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArchiveLinesSameFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FreadSameFile)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
