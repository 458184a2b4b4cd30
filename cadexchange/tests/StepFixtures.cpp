/*
 * Models small parts and assemblies with Open CASCADE, writes them as STEP files and hands out
 * their paths. FixturePath is the way in: on the first request for a fixture it has Build fill a
 * Doc and write it, and later requests get the remembered path. The folder and the path table are
 * function statics, so the tests of one program share the files, and the folder is removed when
 * the program exits. A failed write throws before the path is remembered.
 */
#include "StepFixtures.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <BRep_Builder.hxx>
#include <Interface_Static.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Quantity_Color.hxx>
#include <STEPCAFControl_Writer.hxx>
#include <TDataStd_Name.hxx>
#include <TDocStd_Document.hxx>
#include <TopoDS_Compound.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <stdexcept>

namespace corvane::test {

namespace {

// One XCAF document with the tools that edit its shapes and colours. The application keeps track
// of open documents, so the destructor closes this one explicitly.
struct Doc {
    Handle(TDocStd_Document) doc;
    Handle(XCAFDoc_ShapeTool) shapes;
    Handle(XCAFDoc_ColorTool) colors;

    Doc() {
        XCAFApp_Application::GetApplication()->NewDocument("MDTV-XCAF", doc);
        shapes = XCAFDoc_DocumentTool::ShapeTool(doc->Main());
        colors = XCAFDoc_DocumentTool::ColorTool(doc->Main());
    }
    ~Doc() { XCAFApp_Application::GetApplication()->Close(doc); }

    // Standard_False keeps a compound as one part instead of splitting it into an assembly; the
    // "Wires" and "Multi" parts rely on this.
    TDF_Label Part(const TopoDS_Shape& shape, const char* name) {
        TDF_Label label = shapes->AddShape(shape, Standard_False);
        TDataStd_Name::Set(label, name);
        return label;
    }
    // The label starts as an empty shape and becomes an assembly once Add gives it components.
    TDF_Label Assembly(const char* name) {
        TDF_Label label = shapes->NewShape();
        TDataStd_Name::Set(label, name);
        return label;
    }
    // The right-hand factor applies first: the part turns about its own Z axis by an angle in
    // radians, then moves, so the offset is not rotated. With x = 250 and angle 0.3, the point (1,
    // 0, 0) lands near (250.96, 0.30, 0).
    void Add(const TDF_Label& assembly, const TDF_Label& part, double x, double y, double z,
             double angle = 0) {
        gp_Trsf trsf;
        trsf.SetRotation(gp::OZ(), angle);
        gp_Trsf move;
        move.SetTranslation(gp_Vec(x, y, z));
        shapes->AddComponent(assembly, part, TopLoc_Location(move * trsf));
    }
    void Write(const std::string& path, const char* unit = "MM") {
        // This setting belongs to the whole process, so it is set before the writer is created and
        // put back to "MM" afterwards; otherwise fixtures written later would inherit inches.
        Interface_Static::SetCVal("write.step.unit", unit);
        // Keep the writer's statistics out of the test log.
        Handle(Message_Messenger) messenger = Message::DefaultMessenger();
        // A copy, because the default messenger is shared and its own list is emptied on the next
        // line.
        Message_SequenceOfPrinters printers = messenger->Printers();
        messenger->ChangePrinters().Clear();
        STEPCAFControl_Writer writer;
        writer.SetColorMode(Standard_True);
        writer.SetNameMode(Standard_True);
        // Components were added after their assemblies were created, so the assembly shapes must
        // be rebuilt before the transfer.
        shapes->UpdateAssemblies();
        const bool ok =
            writer.Transfer(doc, STEPControl_AsIs) && writer.Write(path.c_str()) == IFSelect_RetDone;
        Interface_Static::SetCVal("write.step.unit", "MM");
        messenger->ChangePrinters() = printers;
        // Thrown last, so that the unit and the printers are already restored when a write fails.
        if (!ok) throw std::runtime_error("fixture not written: " + path);
    }
};

TopoDS_Shape Box(double dx, double dy, double dz) {
    return BRepPrimAPI_MakeBox(dx, dy, dz).Shape();
}

// Both cylinders stand on the origin with the same height, so the cut goes right through and
// leaves a ring from radius 4 to 10, z from 0 to 20.
TopoDS_Shape Tube() {
    TopoDS_Shape outer = BRepPrimAPI_MakeCylinder(10.0, 20.0).Shape();
    TopoDS_Shape hole = BRepPrimAPI_MakeCylinder(4.0, 20.0).Shape();
    return BRepAlgoAPI_Cut(outer, hole).Shape();
}

// Cases that break are written in millimetres at the end; the inch case writes its own file and
// returns, so it is not written twice.
void Build(Fixture fixture, const std::string& path) {
    Doc d;
    switch (fixture) {
    case Fixture::BoxPart:
        d.Part(Box(10, 20, 30), "Box");
        break;
    case Fixture::TubePart:
        d.Part(Tube(), "Tube");
        break;
    case Fixture::TwoInstances: {
        TDF_Label box = d.Part(Box(10, 20, 30), "Box");
        TDF_Label pair = d.Assembly("Pair");
        // Both components refer to the same label, so the file has one "Box" shape with two
        // placements.
        d.Add(pair, box, 100, 0, 0);
        d.Add(pair, box, 0, 200, 0);
        break;
    }
    case Fixture::SingleChild: {
        TDF_Label box = d.Part(Box(10, 20, 30), "Box");
        TDF_Label single = d.Assembly("Single");
        d.Add(single, box, 5, 0, 0);
        break;
    }
    case Fixture::Nested: {
        TDF_Label box = d.Part(Box(10, 20, 30), "Box");
        TDF_Label tube = d.Part(Tube(), "Tube");
        TDF_Label sub = d.Assembly("Sub");
        d.Add(sub, box, 0, 0, 0);
        d.Add(sub, tube, 20, 0, 0);
        TDF_Label top = d.Assembly("Top");
        // Offsets add up through the levels: the tube at x = 20 inside "Sub" ends up at (20, 0,
        // 50) in "Top".
        d.Add(top, sub, 0, 0, 50);
        d.Add(top, tube, 40, 0, 0);
        break;
    }
    case Fixture::ColoredHidden: {
        TDF_Label red = d.Part(Box(10, 10, 10), "Red");
        d.colors->SetColor(red, Quantity_Color(1.0, 0.0, 0.0, Quantity_TOC_RGB), XCAFDoc_ColorSurf);
        TDF_Label hidden = d.Part(Box(5, 5, 5), "Hidden");
        d.colors->SetVisibility(hidden, Standard_False);
        TDF_Label paint = d.Assembly("Paint");
        d.Add(paint, red, 0, 0, 0);
        d.Add(paint, hidden, 20, 0, 0);
        break;
    }
    case Fixture::InchBox: {
        d.Part(Box(10, 20, 30), "Box");
        d.Write(path, "INCH");
        return;
    }
    case Fixture::Wires: {
        BRep_Builder builder;
        TopoDS_Compound wires;
        builder.MakeCompound(wires);
        // The edge that starts at x = 10 goes in before the edge that ends there, so the order in
        // the compound is not the order along the line.
        builder.Add(wires, BRepBuilderAPI_MakeEdge(gp_Pnt(10, 0, 0), gp_Pnt(20, 0, 0)).Edge());
        builder.Add(wires, BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(10, 0, 0)).Edge());
        d.Part(wires, "Wires");
        break;
    }
    case Fixture::Solids: {
        BRep_Builder builder;
        TopoDS_Compound inner, outer;
        builder.MakeCompound(inner);
        // The boxes start at x = 0, 20 and 40 with sides of at most 2, so they stay separate
        // bodies.
        builder.Add(inner, BRepPrimAPI_MakeBox(gp_Pnt(20, 0, 0), 1, 1, 1).Shape());
        builder.Add(inner, BRepPrimAPI_MakeBox(gp_Pnt(40, 0, 0), 1, 1, 1).Shape());
        builder.MakeCompound(outer);
        builder.Add(outer, Box(2, 2, 2));
        builder.Add(outer, inner);
        d.Part(outer, "Multi");
        break;
    }
    case Fixture::Big: {
        TDF_Label parts[5] = {
            d.Part(BRepPrimAPI_MakeSphere(75.0).Shape(), "Ball"),
            d.Part(BRepPrimAPI_MakeTorus(90.0, 20.0).Shape(), "Ring"),
            d.Part(BRepPrimAPI_MakeCylinder(60.0, 140.0).Shape(), "Roll"),
            d.Part(BRepPrimAPI_MakeCone(70.0, 12.0, 115.0).Shape(), "Cone"),
            d.Part(Tube(), "Tube"),
        };
        TDF_Label grid = d.Assembly("Grid");
        // Eight columns and five rows, with the parts taken in turn: i = 13 is the cone at (1250,
        // 250), turned by 3.9. The widest part, the ring, measures 220 across, so a pitch of 250
        // keeps neighbours apart.
        for (int i = 0; i < 40; ++i)
            d.Add(grid, parts[i % 5], (i % 8) * 250.0, (i / 8) * 250.0, 0, i * 0.3);
        break;
    }
    }
    d.Write(path);
}

// The names must differ, since the fixtures share one folder and would overwrite each other.
const char* FileName(Fixture fixture) {
    switch (fixture) {
    case Fixture::BoxPart:
        return "box.step";
    case Fixture::TubePart:
        return "tube.step";
    case Fixture::TwoInstances:
        return "pair.step";
    case Fixture::SingleChild:
        return "single.step";
    case Fixture::Nested:
        return "nested.step";
    case Fixture::ColoredHidden:
        return "paint.step";
    case Fixture::InchBox:
        return "inch.step";
    case Fixture::Wires:
        return "wires.step";
    case Fixture::Solids:
        return "multi.step";
    case Fixture::Big:
        return "grid.step";
    }
    return "fixture.step";
}

// mkdtemp replaces the X characters in place, hence the writable string, and creates the folder.
// Removal takes an error code so that a failure cannot throw out of the destructor.
struct Scratch {
    std::string path;
    Scratch() {
        std::string templ = (std::filesystem::temp_directory_path() / "corvane-testXXXXXX").string();
        if (!::mkdtemp(templ.data())) throw std::runtime_error("no scratch folder");
        path = templ;
    }
    ~Scratch() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

} // namespace

std::string ScratchFolder() {
    static Scratch scratch;
    return scratch.path;
}

std::string FixturePath(Fixture fixture) {
    static std::map<Fixture, std::string> built;
    auto found = built.find(fixture);
    if (found != built.end()) return found->second;
    std::string path = ScratchFolder() + "/" + FileName(fixture);
    Build(fixture, path);
    built[fixture] = path;
    return path;
}

} // namespace corvane::test
