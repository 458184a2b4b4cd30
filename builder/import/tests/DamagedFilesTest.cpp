// Damaged machine files, made from good ones line by line: never a crash or a hang; a file that cannot
// be taken gives one message naming it and leaves the world as it was.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "ImportTestFiles.h"
#include "MachineWorksImport.h"
#include "MdlWrkImport.h"
#include "OkumaImport.h"
#include "VendorPolygon.h"
#include "VericutImport.h"
#include "fw/Reporter.h"
#include "vexel/3dObjectMesh.h"
#include "vexel/3dPrimitiveSolids.h"
#include "vexel/3dWorld.h"
#include "zelapi.h"

using namespace machimport;

namespace {

// The line breaks matter, since damage is applied per line. B connects to X_Axis while the
// component is named "X-Axis", and the undamaged file is still expected to import.
const char* const kTextMachine =
    "UNITS INCH\nCOLOR_DEFINITION {\nSHADED_HUE \"Red\" (255,0,0)\n}\n"
    "MACHINE \"m\" {\nTABLE \"Initial Machine Location\" {\nSUBSYSTEM_ID \"1\" ROW 1: 1, 2, 3\n1: 4\n}\n"
    "COMPONENT \"Base\" {\nCOMPTYPE Base\nORIGIN (0,0,1) ROTATION (0,0,90)\nASSEMBLY {\nCOLOR_INDEX 1\n"
    "BLOCK {\nLENGTHS (10,10,1)\n}\nCYLINDER {\nHEIGHT 2 RADIUS 1\n}\nCONE {\nHEIGHT 2\n}\n}\n}\n"
    "COMPONENT \"X-Axis\" {\nCOMPTYPE Translation\nCONNECT Base\nSUBSYSTEM_ID \"1\"\nXAXIS (0,1,0)\n"
    "LINK {\nAXIS X REGISTER \"X\"\n}\nASSEMBLY {\nBLOCK {\n}\n}\n}\n"
    "COMPONENT \"B\" {\nCOMPTYPE Rotation\nCONNECT X_Axis\nLINK {\nAXIS Z REGISTER \"B\" MIN_LIMIT -90 "
    "MAX_LIMIT 90\n}\n}\n"
    "COMPONENT \"Stock\" {\nCOMPTYPE Stock\nCONNECT B\n}\n"
    "COLLISION_LIST {\nCOLLISION_ENTRY Base B 0.1\n}\n}\n";

const char* const kXmlMachine =
    "<?xml version=\"1.0\"?>\n<Doc>\n<VcMachine Version=\"7\" Unit=\"Millimeter\">\n"
    "<Component Name=\"Base\" Type=\"Base\">\n<Position X=\"0\" Y=\"0\" Z=\"1\"/>\n<Assembly>\n"
    "<Block><Length>10</Length></Block>\n<Cylinder><Height>2</Height></Cylinder>\n</Assembly>\n</Component>\n"
    "<Component Name=\"Z\" "
    "Type=\"linear\">\n<Attach>Base</Attach>\n<Link><Axis>Z</Axis><Min_Limit>-5</Min_Limit>"
    "<Max_Limit>5</Max_Limit></Link>\n</Component>\n"
    "<Collision_List>\n<Entry Tol=\"1\"><Component>Base</Component><Component>Z</Component></Entry>\n"
    "</Collision_List>\n</VcMachine>\n</Doc>\n";

// A square of four points and a triangle of three, each after its count, so lost or joined lines
// put counts and points out of step.
const char* const kPolygon =
    "a\nb\n1\n0 0 1\n4\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n0 0 1\n3\n0 0 0\n1 0 0\n0 1 0\n0 1 0\n";

// Each piece keeps its '\n', so joining the pieces gives the text back. A last line without '\n'
// is kept, and empty text gives no pieces.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start + 1));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

// Every file cut after each line, with a byte flipped in each line, with a 4000-character line put in
// after each line, and with an unclosed brace and quote.
std::vector<std::string> Variants(const std::string& text) {
    // n lines give 3n + 2 variants; the 15 lines of kPolygon give 47.
    std::vector<std::string> out;
    const std::vector<std::string> lines = Lines(text);
    std::string prefix;
    for (size_t i = 0; i < lines.size(); ++i) {
        // Stored before line i is added, so the first variant is an empty file and the complete
        // text is not among the cuts.
        out.push_back(prefix);
        std::string flipped = lines[i];
        // A line holds at least its '\n', so the index is valid. In a one-character line the
        // middle byte is the '\n' itself: "4\n" becomes "4P" and runs into the next line.
        flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x5A);
        std::string rest;
        for (size_t k = i + 1; k < lines.size(); ++k)
            rest += lines[k];
        out.push_back(prefix + flipped + rest);
        out.push_back(prefix + lines[i] + std::string(4000, i % 2 ? 'x' : '(') + "\n" + rest);
        prefix += lines[i];
    }
    out.push_back(text + "COMPONENT \"open {\n");
    out.push_back(std::string(text).insert(text.size() / 2, "\""));
    return out;
}

// The object count covers the top level only; names covers the whole tree. Two states are equal
// when the counts match and the names come in the same order.
struct WorldState {
    int objects, axes, pairs;
    std::vector<CString> names;
    bool operator==(const WorldState&) const = default;
};

// Lists a parent before its children, depth first, so an object that is left behind at any depth
// lengthens the list.
void Names(C3dObjectArray& array, std::vector<CString>& names) {
    for (int i = 0; i < array.GetCount(); ++i) {
        C3dObject* o = array.GetAt(i);
        names.push_back(o->Name);
        Names(o->Children, names);
    }
}

WorldState StateOf(C3dWorld& world) {
    WorldState s{world.m_ObjectArray.GetCount(),
                 static_cast<int>(world.m_EngineList.GetCount()),
                 world.m_PairCompArray.m_Pairs.GetSize(),
                 {}};
    Names(world.m_ObjectArray, s.names);
    return s;
}

class DamagedFiles : public ImportTempDir {
protected:
    using Importer = std::function<int(const char*, C3dWorld*)>;
    // Without an import function the file goes to CVericutObj. Each variant gets a new world, but
    // all share one context, so whatever a damaged file leaves in the context is met by the next
    // import.
    void ImportEach(const std::string& good, const char* name, Importer import = nullptr) {
        GlVar context = ZelAPI_CreatGlobalVar();
        int accepted = 0;
        std::vector<std::string> variants = Variants(good);
        // The good file goes first and is recognised below by its address, which is why the loop
        // has to take variants by reference.
        variants.insert(variants.begin(), good);
        for (const std::string& variant : variants) {
            fw::RecordingReporter reporter;
            C3dWorld world;
            world.m_Unit = 1;
            world.m_GlVar = context;
            // An object that was there before the import: a failed import that emptied the world,
            // instead of taking out only its own additions, would not pass the comparison.
            auto* keep = new C3dObjectCube;
            keep->Name = "Keep";
            world.AddObject(keep, nullptr);
            const WorldState before = StateOf(world);
            const std::string path = Write(name, variant);
            CVericutObj importer;
            const int result =
                import ? import(path.c_str(), &world) : importer.ImportMachineFile(path.c_str(), &world);
            if (&variant == &variants.front()) {
                EXPECT_EQ(result, 1);
            }
            if (result == 0) {
                // An assertion rather than an expectation, so LastText is not asked for when there
                // was no message.
                ASSERT_EQ(reporter.Boxes().size(), 1u) << variant;
                EXPECT_NE(std::string(reporter.LastText().GetString()).find(path), std::string::npos);
                EXPECT_TRUE(StateOf(world) == before) << variant;
            } else {
                EXPECT_TRUE(reporter.Boxes().empty()) << variant;
                if (&variant == &variants.front()) {
                    // Only Keep was there before, so the good file has to bring at least three
                    // objects; returning 1 with next to nothing built is not enough.
                    EXPECT_GT(StateOf(world).names.size(), before.names.size() + 2);
                }
                ++accepted;
            }
            // The context outlives this world and serves the next one, so it is detached before
            // the world is destroyed.
            world.m_GlVar = nullptr;
        }
        ZelAPI_DeleteGlobalVar(context);
        EXPECT_GT(accepted, 0);
    }
};

} // namespace

TEST_F(DamagedFiles, MachineFilesImportOrLeaveTheWorld) {
    ImportEach(kTextMachine, "machine.mch");
    ImportEach(kXmlMachine, "machine.xml");
}

TEST_F(DamagedFiles, XmlMachinesImportOrLeaveTheWorld) {
    // The fuzzing seeds serve as the good files.
    ImportEach(Read(ZEL_IMPORT_SEEDS "/machineworks/mill.xml"), "m.xml", ImportMachineWorksXml);
    ImportEach(Read(ZEL_IMPORT_SEEDS "/okuma/lathe.gnv"), "m.gnv", ImportOkumaGnv);
    ImportEach(Read(ZEL_IMPORT_SEEDS "/mdlwrk/machine.xml"), "m.xml", ImportMdlWrkXml);
}

TEST_F(DamagedFiles, PolygonFilesGiveAMeshOrNone) {
    for (const std::string& variant : Variants(kPolygon)) {
        fw::RecordingReporter reporter;
        // The reader is called without a world, and the mesh it returns is owned here.
        std::unique_ptr<C3dObjectMesh> mesh(ReadPolygonFile(nullptr, Write("p.ply", variant).c_str(), 1, 2));
        if (mesh) {
            EXPECT_GT(mesh->m_Triangles->GetCount(), 0);
            EXPECT_TRUE(reporter.Boxes().empty());
        } else {
            // Unlike the machine files, a polygon file that gives no mesh may do so without a
            // message, but not with more than one.
            EXPECT_LE(reporter.Boxes().size(), 1u);
        }
    }
}
