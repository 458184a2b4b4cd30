// Writing and reading back a definition file of 100 000 colour blocks through the library's line
// writer and reader (codec, templates, C-locale numbers), beside a plain fread of the same file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchFiles.h"
#include "fw/Archive.h"
#include "fw/File.h"
#include "vexel/3dColor.h"
#include "vexel/DefinitionText.h"

namespace {

constexpr int kBlocks = 100000;

// In a folder of this process's own, so that two runs at once do not rewrite each other's file.
std::string FilePath()
{
    static const std::string path = benchfiles::ProcessFolder("/tmp/vexelblocksXXXXXX") + "/bench_blocks.clr";
    return path;
}

void WriteFile(const std::string& path)
{
    CFile file;
    file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&file, CArchive::store);
    WritePlainDefinitionLine(ar, "// Version: 3.30\r\n");
    C3dColor color;
    for (int i = 0; i < kBlocks; ++i) {
        color.m_strName.Format("Colour %d", i);
        color.SetColor4f((i % 97) / 97.0f, (i % 89) / 89.0f, (i % 83) / 83.0f, 1.0f);
        color.Serialize(ar, 330);
    }
    ar.Close();
    file.Close();
}

[[gnu::noinline]] int ReadFile(const std::string& path)
{
    CFile file;
    file.Open(path.c_str(), CFile::modeRead);
    CArchive ar(&file, CArchive::load, kDefinitionReadBufferSize);
    CDefinitionFile definition(ar);
    CString line;
    definition.ReadPlainHeaderLine(line);
    int blocks = 0;
    C3dColor color;
    while (ReadDefinitionLineAsIs(ar, line)) {
        if (line == "C3dColor {") {
            color.Serialize(ar, 330);
            ++blocks;
        }
    }
    return blocks;
}

void BM_WriteDefinitionFile(benchmark::State& state)
{
    for (auto _ : state)
        WriteFile(FilePath());
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(FilePath())));
}

void BM_ReadDefinitionFile(benchmark::State& state)
{
    WriteFile(FilePath());
    for (auto _ : state) {
        const int n = ReadFile(FilePath());
        if (n != kBlocks)
            state.SkipWithError("wrong block count");
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(FilePath())));
}

// Baseline: the same file read whole with fread.
void BM_FreadSameFile(benchmark::State& state)
{
    WriteFile(FilePath());
    const auto size = std::filesystem::file_size(FilePath());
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

// The floor of the read path: every line of the file through CArchive::ReadString, nothing decoded.
void BM_ArchiveLinesSameFile(benchmark::State& state)
{
    WriteFile(FilePath());
    for (auto _ : state) {
        CFile file;
        file.Open(FilePath().c_str(), CFile::modeRead);
        CArchive ar(&file, CArchive::load, kDefinitionReadBufferSize);
        CString line;
        int lines = 0;
        while (ar.ReadString(line))
            ++lines;
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(FilePath())));
}

BENCHMARK(BM_WriteDefinitionFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadDefinitionFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FreadSameFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArchiveLinesSameFile)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
