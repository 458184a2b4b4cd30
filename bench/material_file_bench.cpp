// Reading colour and material definition files of 5 000 to 40 000 blocks: the time per block stays
// flat (the duplicate-name check is a hash look-up, not a walk of the list read so far).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "vexel/3dColor.h"
#include "vexel/3dMaterial.h"

namespace {

std::string TempPath(const char* name, long n)
{
    return (std::filesystem::temp_directory_path() / (std::string(name) + std::to_string(n))).string();
}

void BM_ReadColourFile(benchmark::State& state)
{
    const long n = state.range(0);
    const std::string path = TempPath("vexel_bench_colours_", n) + ".clr";
    {
        C3dColorList list;
        for (long i = 0; i < n; ++i) {
            auto* c = new C3dColor;
            c->m_strName.Format("Colour %ld", i);
            c->SetColor4f((i % 97) / 97.0f, (i % 89) / 89.0f, (i % 83) / 83.0f, 1.0f);
            list.Append(c);
        }
        list.SaveColors(path.c_str());
    }
    for (auto _ : state) {
        C3dColorList list;
        list.LoadColors(path.c_str());
        if (list.GetCount() != n)
            state.SkipWithError("colour count");
        benchmark::DoNotOptimize(list.GetCount());
    }
    state.SetComplexityN(n);
    std::filesystem::remove(path);
}

void BM_ReadMaterialFile(benchmark::State& state)
{
    const long n = state.range(0);
    const std::string path = TempPath("vexel_bench_materials_", n) + ".mtl";
    {
        // SaveMaterials writes to the file the list was read from: read a header-only file first.
        std::FILE* f = std::fopen(path.c_str(), "wb");
        std::fputs("// Version: 3.30\r\n", f);
        std::fclose(f);
        C3dMaterialList list;
        list.LoadMaterials(path.c_str());
        for (long i = 0; i < n; ++i) {
            CString name;
            name.Format("Material %ld", i);
            const float v = (i % 101) / 101.0f;
            list.Append(C3dMaterial::Create(name, v, v, v, 1, v, v, v, 1, v, v, v, 1, 0, 0, 0, 0, 10, 1, 0, 0));
        }
        list.SaveMaterials();
    }
    for (auto _ : state) {
        C3dMaterialList list;
        list.LoadMaterials(path.c_str());
        if (list.GetCount() != n)
            state.SkipWithError("material count");
        benchmark::DoNotOptimize(list.GetCount());
    }
    state.SetComplexityN(n);
    std::filesystem::remove(path);
}

} // namespace

BENCHMARK(BM_ReadColourFile)->RangeMultiplier(2)->Range(5000, 40000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_ReadMaterialFile)->RangeMultiplier(2)->Range(5000, 40000)->Unit(benchmark::kMillisecond)->Complexity();

BENCHMARK_MAIN();
