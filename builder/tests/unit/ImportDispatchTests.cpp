// The Import command: its request, unique names, and the loop over the chosen files.
#include "BuilderTestSupport.h"

#include "core/ImportDispatch.h"

#include "fw/FileRequest.h"
#include "vexel/3dCamera.h"
#include "vexel/3dObjectMesh.h"

#include <fstream>

namespace {

// One facet in the z = 0 plane with a corner at the zero point. The solid is called "part" in
// whatever file this text is written to.
const char* const kTriangle = "solid part\n  facet normal 0 0 1\n    outer loop\n"
                              "      vertex 0 0 0\n      vertex 1 0 0\n      vertex 0 1 0\n"
                              "    endloop\n  endfacet\nendsolid part\n";
// Pairs of group code and value, one per line. The fourth corner (codes 13, 23, 33) repeats the
// third at 0, 10, 0, so the face is a triangle with legs of 10.
const char* const kDxfFace =
    "0\nSECTION\n2\nENTITIES\n0\n3DFACE\n8\nL\n10\n0\n20\n0\n30\n0\n11\n10\n21\n0\n31\n0\n"
    "12\n0\n22\n10\n32\n0\n13\n0\n23\n10\n33\n0\n0\nENDSEC\n0\nEOF\n";

// A document with a view camera that counts what the command asks of its windows.
class ImportDocument : public dravik::CModelDocument {
public:
    // A fixed viewport of 800 by 600 and a positioned camera let a test work out the insertion
    // point from the same camera that the command uses.
    ImportDocument() {
        camera.ResetView(800, 600);
        camera.PositionCamera();
    }
    C3dCamera* InsertionCamera() override { return &camera; }
    // The comma operator counts the call first and then answers 1.
    int OpenPropertySheet(const CString&, C3dObject*) override { return ++sheets, 1; }
    void RebuildTree() override { ++treeRebuilds; }
    void RedrawViews() override { ++redraws; }
    void ShowTreePane() override { ++treeShown; }
    // Counts only and leaves the camera where it is, so a point computed after an import equals
    // the one used during it.
    void FitActiveView() override { ++fits; }
    C3dCamera camera;
    int sheets = 0, treeRebuilds = 0, redraws = 0, treeShown = 0, fits = 0;
};

// Importers that record which one got which file.
class RecordingCalls : public dravik::ImportCalls {
public:
    void VendorMachine(const char* p, C3dWorld*) override { calls.push_back("vendor " + Name(p)); }
    void Okuma(const char* p, C3dWorld*) override { calls.push_back("okuma " + Name(p)); }
    void MdlWrk(const char* p, C3dWorld*) override { calls.push_back("mdlwrk " + Name(p)); }
    void MachineWorks(const char* p, C3dWorld*) override { calls.push_back("machineworks " + Name(p)); }
    void Step(const char* p, C3dWorld*) override { calls.push_back("step " + Name(p)); }
    // Cuts the path down to the file name, because the directory differs from run to run and must
    // stay out of the expected strings.
    static std::string Name(const char* p) { return std::filesystem::path(p).filename().string(); }
    std::vector<std::string> calls;
};

class ImportCommand : public ActiveDocumentTest {
protected:
    // The base fixture is set up first, then its document is replaced. doc owns the new one and
    // view is a second, typed pointer to it. The active model record must name the same document,
    // or code that looks up the active model would work on another one.
    void SetUp() override {
        ActiveDocumentTest::SetUp();
        view = new ImportDocument;
        doc.reset(view);
        dravik::ActiveModelRecord().document = view;
    }
    // Binary mode keeps the line ends as written. The stream is a temporary that closes at the end
    // of the statement, so the file is complete before an import reads it.
    void Write(const char* name, const char* text) { std::ofstream(Path(name), std::ios::binary) << text; }
    // Runs the command once, answering with the files of the 1-based filter.
    void Import(std::vector<CString> names, int filter = 1, int choice = -1) {
        // A new script for each call, so the count of one below belongs to this run of the command
        // alone.
        fw::ScriptedFileRequests files;
        // A choice of -1 keeps the entry that the request presets; 0 or 1 picks that entry of the
        // units list.
        files.Choose(dir.string().c_str(), std::move(names), filter, choice);
        dravik::RunImportCommand(*doc, calls);
        // An ASSERT in a helper leaves only the helper. The test goes on, and asked then still
        // holds the request of the run before.
        ASSERT_EQ(files.FileRequests().size(), 1u);
        asked = files.FileRequests()[0];
    }
    C3dObject* Top(int i) { return static_cast<C3dObject*>(World().m_ObjectArray[i]); }
    // Names come in array order, so comparing the result checks the order of insertion as well as
    // the names.
    std::vector<std::string> TopLevelNames() {
        std::vector<std::string> names;
        for (int i = 0; i < World().m_ObjectArray.GetCount(); ++i)
            names.emplace_back(Top(i)->Name.GetString());
        return names;
    }
    ImportDocument* view = nullptr;
    RecordingCalls calls;
    fw::FileRequest asked;
};

TEST(ImportRequest, ListsTheTenTypesAndPresetsTheUnitsFromTheModel) {
    const fw::FileRequest mm = dravik::ImportFileRequest(1);
    // The order matters: position + 1 is the filter number by which a type is chosen, so DXF is 4
    // and STEP is 10. "*.mch" and "*.xml" each stand for two types, which is why the filter number
    // and not the extension must decide the importer.
    const std::vector<std::pair<const char*, const char*>> types = {
        {"STL Files (*.stl)", "*.stl"},          {"Vendor Machine Files (*.mch)", "*.mch"},
        {"Orvello Files (*.mch)", "*.mch"},      {"Autocad DXF Files (*.dxf)", "*.dxf"},
        {"Okuma Files (*.gnv)", "*.gnv"},        {"MdlWrk Files (*.xml)", "*.xml"},
        {"Zel Extrude Files (*.xtr)", "*.xtr"},  {"Zel Sor Files (*.sor)", "*.sor"},
        {"MachineWorks Files (*.xml)", "*.xml"}, {"Step Files (*.stp, *.step)", "*.stp;*.step"},
    };
    // Must stop the test on a wrong size, as the loop indexes both lists with the same i.
    ASSERT_EQ(mm.filters.size(), types.size());
    for (size_t i = 0; i < types.size(); ++i) {
        EXPECT_EQ(mm.filters[i].text, types[i].first) << i;
        EXPECT_EQ(mm.filters[i].pattern, types[i].second) << i;
        // Only entry 0, the STL type with filter number 1, shows the units choice.
        EXPECT_EQ(mm.ShowsChoiceFor(int(i) + 1), i == 0) << i;
    }
    EXPECT_TRUE(mm.open);
    EXPECT_TRUE(mm.AllowsMultiSelect());
    EXPECT_EQ(mm.title, "File Import");
    EXPECT_EQ(mm.choiceLabel, "File Units:");
    ASSERT_EQ(mm.choiceItems.size(), 2u);
    EXPECT_EQ(mm.choiceItems[0], "MM");
    EXPECT_EQ(mm.choiceItems[1], "INCH");

    // Unit flag of the model -> preset entry -> reported file units.
    for (auto [unit, index, units] : {std::tuple{1, 0, 1}, {2, 1, 2}, {0, 1, 2}}) {
        // A model unit of 1 presets entry 0 (MM) and reports 1. Both 2 and 0 preset entry 1 (INCH)
        // and report 2, so an unset unit counts as INCH here.
        fw::FileRequest r = dravik::ImportFileRequest(unit);
        EXPECT_EQ(r.choiceIndex, index) << unit;
        EXPECT_EQ(dravik::ImportFileUnits(r), units) << unit;
    }
}

TEST_F(ImportCommand, OneStlIntoAnEmptyModelKeepsItsPlaceIsSelectedAndFitted) {
    Write("part.stl", kTriangle);
    Import({"part.stl"});
    // Guards Top(0) below, which casts the array entry without checking the index.
    ASSERT_EQ(TopLevelNames(), std::vector<std::string>{"PART"});
    C3dObject* mesh = Top(0);
    for (int i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(mesh->Origin[i], 0) << i;
    EXPECT_EQ(World().m_SelectedObject, mesh);
    // No choice was made in the dialog, so this unit comes from the preset.
    EXPECT_EQ(mesh->FileUnit, 1);
    // The flag that holds an object at its file position is off again after the import; left on,
    // it would also hold back the next ordinary insertion from the view point.
    EXPECT_EQ(doc->KeepInsertPosition, 0);
    EXPECT_EQ(view->sheets, 0);
    EXPECT_EQ(view->fits, 1);
    EXPECT_TRUE(doc->IsModelModified());
    EXPECT_GE(view->treeRebuilds, 1);
    EXPECT_TRUE(reporter.Boxes().empty());
}

TEST_F(ImportCommand, RepeatedImportsCountOnPastNineAndEachFileHasItsOwnCounter) {
    Write("part.stl", kTriangle);
    // Holds the same solid "part" as the other file. That it arrives as OTHER shows that the name
    // comes from the file name, in capitals.
    Write("other.stl", kTriangle);
    for (int i = 0; i < 12; ++i)
        Import({"part.stl"});
    std::vector<std::string> expected = {"PART"};
    // Twelve imports give PART and then the eleven names PART_0 to PART_10, which takes the
    // counter into two digits.
    for (int i = 0; i <= 10; ++i)
        expected.push_back("PART_" + std::to_string(i));
    EXPECT_EQ(TopLevelNames(), expected);
    EXPECT_EQ(view->fits, 2); // while the model held at most one object

    // Three files at once: each name resolved with its own counter.
    Import({"other.stl", "part.stl", "other.stl"});
    // PART_0 to PART_10 are taken, so part.stl continues at 11, while other.stl starts with its
    // free name and then counts from 0.
    expected.insert(expected.end(), {"OTHER", "PART_11", "OTHER_0"});
    EXPECT_EQ(TopLevelNames(), expected);
    EXPECT_EQ(view->fits, 2);
}

TEST_F(ImportCommand, UnitsChoiceReachesTheStlReaderOnly) {
    Write("part.stl", kTriangle);
    Write("face.dxf", kDxfFace);
    // Set before the import, because the request takes its preset from the model's unit when it is
    // built.
    World().m_Unit = 2;
    Import({"part.stl"}); // INCH model: "INCH" preset and kept
    EXPECT_EQ(asked.choiceIndex, 1);
    EXPECT_EQ(Top(0)->FileUnit, 2);
    // The choice in the dialog wins over the preset: the model is still INCH, yet the mesh is
    // marked as MM.
    Import({"part.stl"}, 1, 0); // MM chosen
    EXPECT_EQ(Top(1)->FileUnit, 1);
    // The DXF type leaves the choice hidden; the mesh goes to the view point.
    Import({"face.dxf"}, 4);
    EXPECT_FALSE(asked.ShowsChoiceFor(4));
    ASSERT_EQ(World().m_ObjectArray.GetCount(), 3);
    double point[3] = {0, 0, 0};
    // The expected point is asked from the very camera that the document hands to the command, so
    // no coordinates are written down here.
    view->camera.GetCornerCoord(1, 250, 150, point);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(Top(2)->Origin[i], point[i], 1e-9) << i;
    EXPECT_EQ(view->fits, 2); // the third import found two objects: the camera stays
}

TEST_F(ImportCommand, DamagedFileIsReportedByItsReaderAndTheNextOneStillComes) {
    Vexel.m_bShowErrors = 1; // the reader's own message
    // Breaks off inside the first vertex, after two of its three coordinates.
    Write("broken.stl", "solid part\n  facet normal 0 0 1\n    outer loop\n      vertex 0 0\n");
    Write("part.stl", kTriangle);
    Import({"broken.stl", "part.stl"});
    ASSERT_EQ(reporter.Boxes().size(), 1u);
    // The single box carries the reader's text with the full path, so the command adds no message
    // of its own.
    EXPECT_EQ(reporter.LastText(), CString(("Error reading stl file " + Path("broken.stl")).c_str()));
    EXPECT_EQ(TopLevelNames(), std::vector<std::string>{"PART"});
    EXPECT_TRUE(doc->IsModelModified());
    EXPECT_GE(view->treeRebuilds, 2);

    // A text model file that is not there: its reader says so, the tree is rebuilt all the same.
    const int rebuilds = view->treeRebuilds;
    // Filter 3 shares its extension with filter 2 but has no method in the recorder, so the file
    // goes to a real reader.
    Import({"missing.mch"}, 3);
    EXPECT_EQ(reporter.Boxes().size(), 2u);
    EXPECT_EQ(view->treeRebuilds, rebuilds + 1);
    EXPECT_EQ(TopLevelNames(), std::vector<std::string>{"PART"});
}

TEST_F(ImportCommand, MachineTypesGoToTheirImportersAndShowTheTree) {
    struct Case {
        int filter;
        const char* file;
        const char* call;
        int treeShown;
    } cases[] = {
        {2, "m.mch", "vendor m.mch", 0},  {5, "m.gnv", "okuma m.gnv", 1},
        {6, "m.xml", "mdlwrk m.xml", 1},  {9, "w.xml", "machineworks w.xml", 1},
        {10, "m.step", "step m.step", 1},
    };
    for (const Case& c : cases) {
        // Log, counters and modified flag are cleared for each case, so a result left by the case
        // before cannot satisfy the checks.
        calls.calls.clear();
        view->treeShown = view->treeRebuilds = view->redraws = 0;
        doc->MarkModified(false);
        // The same file is chosen twice and must be imported twice, hence the doubled counts
        // below. No such file is written; the recorder only notes the name.
        Import({c.file, c.file}, c.filter);
        EXPECT_EQ(calls.calls, (std::vector<std::string>{c.call, c.call})) << c.file;
        EXPECT_EQ(view->treeShown, 2 * c.treeShown) << c.file;
        EXPECT_EQ(view->treeRebuilds, 2) << c.file;
        EXPECT_EQ(view->redraws, 2) << c.file;
        // The recorder adds nothing to the world, so the flag is set because the importer ran and
        // not because an object arrived.
        EXPECT_TRUE(doc->IsModelModified()) << c.file;
    }
    EXPECT_TRUE(reporter.Boxes().empty());
}

TEST_F(ImportCommand, UnavailableTypesAndCancelImportNothing) {
    Write("part.stl", kTriangle);
    {
        // The block ends this script before Import makes its own.
        fw::ScriptedFileRequests files;
        files.Cancel();
        dravik::RunImportCommand(*doc, calls);
    }
    for (auto [filter, message] : {std::pair{7, "The import of extrude profile files is not available yet."},
                                   std::pair{8, "The import of lathe profile files is not available yet."}}) {
        Import({"part.stl"}, filter);
        EXPECT_EQ(reporter.LastText(), message);
    }
    // A STEP file goes to the STEP import, which names a file it cannot read.
    {
        fw::ScriptedFileRequests files;
        files.Choose(dir.string().c_str(), {"part.step"}, 10);
        // Without the second argument the command uses its default importers, so the real STEP
        // import runs. part.step was not written and cannot be read.
        dravik::RunImportCommand(*doc);
    }
    EXPECT_NE(std::string(reporter.LastText().GetString()).find("part.step"), std::string::npos)
        << reporter.LastText().GetString();
    EXPECT_NE(std::string(reporter.LastText().GetString()).find("was not imported"), std::string::npos);
    // Two boxes for the types 7 and 8 and one for STEP; the cancelled dialog adds none.
    EXPECT_EQ(reporter.Boxes().size(), 3u);
    EXPECT_EQ(World().m_ObjectArray.GetCount(), 0);
    EXPECT_EQ(view->fits, 1); // only the STEP file went through the loop
}

TEST_F(ImportCommand, UniqueNameKeepsAFreeNameAndCountsAfterTheOriginal) {
    EXPECT_EQ(dravik::UniqueImportName(&World(), "A"), "A");
    Add(new C3dObjectNode, "A");
    EXPECT_EQ(dravik::UniqueImportName(&World(), "A"), "A_0");
    for (int i = 0; i < 10; ++i)
        Add(new C3dObjectNode, ("A_" + std::to_string(i)).c_str());
    // A and A_0 to A_9 are taken, so the first free number is 10.
    EXPECT_EQ(dravik::UniqueImportName(&World(), "A"), "A_10");
    // The whole name is the base, and a suffix it already has is not counted on: A_1 becomes
    // A_1_0, not A_11.
    EXPECT_EQ(dravik::UniqueImportName(&World(), "A_1"), "A_1_0");
}

} // namespace
