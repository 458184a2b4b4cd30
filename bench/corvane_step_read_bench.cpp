// STEP assembly reading: ZelDtkReadStep (read, tessellate, one STL file per body, one callback per
// node) beside Open CASCADE's own read, transfer and tessellation of the same file at the same
// deflection. The file is generated: 40 instances of five parts.
#include <benchmark/benchmark.h>

#include <BRepMesh_IncrementalMesh.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <STEPCAFControl_Reader.hxx>
#include <TDocStd_Document.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>

#include <cstring>
#include <fstream>

#include "StepFixtures.h"
#include "corvane/ZelDtk.h"

namespace {

// Times two ways of turning one generated STEP file into a tessellated model. The ZelDtk route
// reports through Count, which tallies nodes and notes the output folder in g_counts; with the
// clock stopped, the loop then counts triangles from that folder's STL files and removes it. The
// Open CASCADE route builds a document, transfers into it, meshes the top-level shapes and closes
// it. g_counts is cleared for each iteration, so the reported counters describe the last one.
struct Counts {
    long nodes = 0;
    long triangles = 0;
    std::string folder;
} g_counts;

// The folder is overwritten at each call, so the last record's value is the one used after the
// read. The record goes back unchanged.
StepCallbackData_s Count(StepCallbackData_s record) {
    ++g_counts.nodes;
    g_counts.folder = record.folder;
    return record;
}

// Triangles of the STL files of one read, counted outside the timing.
long TrianglesIn(const std::string& folder) {
    long total = 0;
    // Files are numbered from 0 without gaps, and the first one that cannot be opened ends the
    // count. The name is appended directly, so the folder must already end in a separator.
    for (int i = 0;; ++i) {
        std::ifstream in(folder + "body_" + std::to_string(i) + ".stl", std::ios::binary);
        if (!in) break;
        // A binary STL has an 80-byte header and then a 32-bit little-endian triangle count, so 84
        // bytes are enough and the facets are not read. Two bodies of 12 and 500 triangles give
        // 512.
        char header[84];
        if (!in.read(header, 84)) break;
        uint32_t count;
        std::memcpy(&count, header + 80, 4);
        total += count;
    }
    return total;
}

void Quiet() {
    Message::DefaultMessenger()->ChangePrinters().Clear();
}

void BM_ZelDtkReadStep(benchmark::State& state) {
    Quiet();
    const std::string path = corvane::test::FixturePath(corvane::test::Fixture::Big);
    for (auto _ : state) {
        g_counts = {};
        const int status = ZelDtkReadStep(path.c_str(), Count, StepCallbackData_s{});
        // Counting and deleting are the benchmark's own work, so they stay off the clock.
        state.PauseTiming();
        if (status != 0) state.SkipWithError("read failed");
        g_counts.triangles = TrianglesIn(g_counts.folder);
        ZelDtkRemoveStepFolder(g_counts.folder.c_str());
        state.ResumeTiming();
    }
    state.counters["nodes"] = double(g_counts.nodes);
    state.counters["triangles"] = double(g_counts.triangles);
}

void BM_OcctReadTransferMesh(benchmark::State& state) {
    Quiet();
    const std::string path = corvane::test::FixturePath(corvane::test::Fixture::Big);
    for (auto _ : state) {
        Handle(TDocStd_Document) doc;
        XCAFApp_Application::GetApplication()->NewDocument("MDTV-XCAF", doc);
        STEPCAFControl_Reader reader;
        reader.SetColorMode(Standard_True);
        reader.SetNameMode(Standard_True);
        if (reader.ReadFile(path.c_str()) != IFSelect_RetDone || !reader.Transfer(doc))
            state.SkipWithError("read failed");
        // Free shapes are the ones no other shape refers to; meshing these roots reaches the parts
        // below them. The sequence is indexed from 1.
        TDF_LabelSequence roots;
        XCAFDoc_DocumentTool::ShapeTool(doc->Main())->GetFreeShapes(roots);
        for (Standard_Integer i = 1; i <= roots.Length(); ++i)
            BRepMesh_IncrementalMesh(XCAFDoc_ShapeTool::GetShape(roots.Value(i)), 0.05, Standard_False, 0.5,
                                     Standard_False);
        // The application keeps a list of open documents, so without this each iteration would
        // leave one more model in memory.
        XCAFApp_Application::GetApplication()->Close(doc);
    }
}

} // namespace

BENCHMARK(BM_ZelDtkReadStep)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_OcctReadTransferMesh)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_MAIN();
