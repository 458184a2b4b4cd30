// The kit on Open CASCADE: STEP files are read into an XCAF document whose label tree gives the
// components (a prototype per part or assembly label, an instance per component label), bodies are
// tessellated with BRepMesh and wire curves are the free edges of a body. OCCT reads every length in
// millimetres, so every component reports the unit scale 1. OCCT 7.6 reads no tessellated STEP
// shapes and has no catalog components, so neither mesh nodes nor catalogs occur.
#include <BRepAdaptor_Curve.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <Interface_Static.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_PrinterOStream.hxx>
#include <NCollection_DataMap.hxx>
#include <Poly_Triangulation.hxx>
#include <Quantity_Color.hxx>
#include <STEPCAFControl_Reader.hxx>
#include <Standard_Failure.hxx>
#include <TDF_Label.hxx>
#include <TDF_LabelSequence.hxx>
#include <TDF_Tool.hxx>
#include <TDataStd_Name.hxx>
#include <TDocStd_Document.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_ShapeMapHasher.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Iterator.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <gp_Trsf.hxx>

#include <deque>
#include <filesystem>
#include <map>

#include "Kit.h"
#include "OcctKit.h"

namespace corvane {

namespace {

// All values are nonzero because 0 means success throughout the kit interface. StatusName turns
// them into text.
enum OcctStatus {
    OcctNoFile = 3,
    OcctNotStep = 10,
    OcctNoTransfer = 11,
    OcctNoShape = 12,
    OcctException = 13,
    OcctMeshFailed = 20,
    OcctNoTessellator = 21,
};

// Empty when the label carries no name. The conversion from the wide string gives UTF-8.
std::string LabelName(const TDF_Label& label) {
    Handle(TDataStd_Name) name;
    if (!label.FindAttribute(TDataStd_Name::GetID(), name)) return {};
    TCollection_AsciiString text(name->Get());
    return text.ToCString();
}

KitRgb ToRgb(const Quantity_Color& color) {
    // Adding a half rounds to the nearest step: 0.5 becomes 128, and 1.0 gives 255.5, which is cut
    // to 255.
    auto channel = [](double v) { return static_cast<int>(v * 255.0 + 0.5); };
    KitRgb rgb;
    rgb.r = channel(color.Red());
    rgb.g = channel(color.Green());
    rgb.b = channel(color.Blue());
    return rgb;
}

// A node of a part's content, built by OcctDocument::MakeNode or, for an assembly, by ReadContent.
// It owns its children, so dropping the root frees the whole tree.
class OcctNode : public KitNode {
public:
    int kind = KitBodyNode;
    int blanked = 0;
    KitRgb color;
    // A group made from a compound keeps the whole compound here besides its children. The group
    // of an assembly has a null shape, which Tessellate and WireCurves answer with an empty
    // result.
    TopoDS_Shape shape;
    std::vector<std::unique_ptr<OcctNode>> children;

    int Kind() const override { return kind; }
    int ChildCount() const override { return static_cast<int>(children.size()); }
    KitNode* Child(int index) override {
        return index >= 0 && index < ChildCount() ? children[static_cast<size_t>(index)].get() : nullptr;
    }
    int BlankedStatus() const override { return blanked; }
    int InfiniteGeometryFlag() const override { return 0; }
    KitRgb Color() const override { return color; }
    const KitMesh* CarriedMesh() const override { return nullptr; }
};

class OcctDocument;

// A prototype stands for one part or assembly label and has content; an instance stands for one
// placed use and has the shared prototype as its only child. The document owns all of them, and
// the pointers here are plain references into it.
class OcctComponent : public KitComponent {
public:
    // Needed by ReadContent for colours and visibility, so a component must not be used after its
    // document is gone.
    OcctDocument* document = nullptr;
    int kind = KitPrototype;
    std::string name;
    Placement transfo;
    TDF_Label label; // the part or assembly label of a prototype
    std::vector<KitComponent*> children;
    KitRgb color;
    // The node tree of the latest ReadContent. Both EndRead and another ReadContent destroy it,
    // and node pointers taken from it end there.
    std::unique_ptr<OcctNode> content;

    int Kind() const override { return kind; }
    int ChildCount() const override { return static_cast<int>(children.size()); }
    KitComponent* Child(int index) override {
        return index >= 0 && index < ChildCount() ? children[static_cast<size_t>(index)] : nullptr;
    }
    int DefaultChildIndex() const override { return -1; }
    Placement Transfo() const override { return transfo; }
    double UnitScale() const override { return 1.0; }
    std::string Name() const override { return name; }
    // Only prototypes have content; instances and the virtual root serve as structure.
    unsigned Availability() const override { return kind == KitPrototype ? 1u : 0u; }
    KitRgb Color() const override { return color; }
    KitNode* ReadContent(int& status) override;
    void EndRead() override { content.reset(); }
};

// Owns the XCAF document and the component tree built from it. Open fills doc, shapes and colors
// before it calls Prototype, which relies on them.
class OcctDocument : public KitDocument {
public:
    Handle(TDocStd_Document) doc;
    Handle(XCAFDoc_ShapeTool) shapes;
    Handle(XCAFDoc_ColorTool) colors;
    // A deque, because prototypes, children and root point into it while it still grows: adding at
    // its end leaves existing elements where they are, which a vector would not do.
    std::deque<OcctComponent> components;
    // Keyed by the label's entry, its path in the label tree, so each part or assembly gets one
    // prototype however often it is used.
    std::map<std::string, OcctComponent*> prototypes;
    KitComponent* root = nullptr;

    ~OcctDocument() override {
        if (!doc.IsNull()) {
            Handle(XCAFApp_Application) app = XCAFApp_Application::GetApplication();
            // The application is shared by the whole process and keeps track of its open
            // documents, so each one is closed explicitly. The handle is null when reading failed
            // before the document was made.
            if (doc->IsOpened()) app->Close(doc);
        }
    }

    KitComponent* Root() override { return root; }

    // The surface colour wins over the general one. With neither set, the channels stay at -1,
    // which MakeNode tests to find a fallback.
    KitRgb ColorOf(const TDF_Label& label) const {
        Quantity_Color c;
        if (colors->GetColor(label, XCAFDoc_ColorSurf, c) || colors->GetColor(label, XCAFDoc_ColorGen, c))
            return ToRgb(c);
        return {};
    }

    KitRgb ColorOf(const TopoDS_Shape& shape) const {
        Quantity_Color c;
        if (colors->GetColor(shape, XCAFDoc_ColorSurf, c) || colors->GetColor(shape, XCAFDoc_ColorGen, c))
            return ToRgb(c);
        return {};
    }

    // Gives the prototype of a label, building it and everything below it on first use. An
    // assembly used twice is expanded once, and both instances point to the same component.
    OcctComponent* Prototype(const TDF_Label& label) {
        TCollection_AsciiString entry;
        TDF_Tool::Entry(label, entry);
        auto found = prototypes.find(entry.ToCString());
        if (found != prototypes.end()) return found->second;
        OcctComponent& proto = components.emplace_back();
        // Registered before the recursion below, so a lookup of this label from further down finds
        // it.
        prototypes[entry.ToCString()] = &proto;
        proto.document = this;
        proto.kind = KitPrototype;
        proto.label = label;
        proto.name = LabelName(label);
        proto.color = ColorOf(label);
        if (XCAFDoc_ShapeTool::IsAssembly(label)) {
            TDF_LabelSequence parts;
            XCAFDoc_ShapeTool::GetComponents(label, parts);
            // OCCT sequences count from 1.
            for (Standard_Integer i = 1; i <= parts.Length(); ++i) {
                const TDF_Label& part = parts.Value(i);
                TDF_Label referred;
                // A component label that refers to no shape has nothing to place and is left out.
                if (!XCAFDoc_ShapeTool::GetReferredShape(part, referred)) continue;
                OcctComponent& instance = components.emplace_back();
                instance.document = this;
                instance.kind = KitInstance;
                instance.name = LabelName(part);
                // The placement belongs to the instance, relative to the assembly that holds it;
                // the prototype itself stays unplaced.
                instance.transfo = ToPlacement(XCAFDoc_ShapeTool::GetLocation(part).Transformation());
                instance.children.push_back(Prototype(referred));
                proto.children.push_back(&instance);
            }
        }
        return &proto;
    }

    // Turns a shape into a body node, or into a group when it is a compound of several parts with
    // faces. The label may be null, as for a sub-shape without a label of its own; colour then
    // comes from the shape alone and the node counts as visible.
    std::unique_ptr<OcctNode> MakeNode(const TopoDS_Shape& shape, const TDF_Label& label) {
        auto node = std::make_unique<OcctNode>();
        node->shape = shape;
        node->color = ColorOf(shape);
        if (!label.IsNull()) {
            // A colour set on the shape itself goes before the colour of its label; red at -1
            // means that none was found.
            if (node->color.r < 0) node->color = ColorOf(label);
            if (!colors->IsVisible(label)) node->blanked = 1;
        }
        if (shape.ShapeType() == TopAbs_COMPOUND) {
            int count = 0;
            for (TopoDS_Iterator it(shape); it.More(); it.Next())
                ++count;
            // A compound without faces stays one body, so that one WireCurves call returns all of
            // its free edges together. Twelve loose edges give one body with twelve curves, three
            // solids give a group with three nodes, and a compound around a single solid stays a
            // body.
            TopExp_Explorer faces(shape, TopAbs_FACE);
            if (count > 1 && faces.More()) {
                // Several solids in one part: a group with one body per solid.
                node->kind = KitGroupNode;
                for (TopoDS_Iterator it(shape); it.More(); it.Next()) {
                    TDF_Label sub;
                    // When no sub-label is found, sub stays null and the child does without label
                    // colour and visibility.
                    if (!label.IsNull()) shapes->FindSubShape(label, it.Value(), sub);
                    node->children.push_back(MakeNode(it.Value(), sub));
                }
            }
        }
        return node;
    }
};

// Builds the node tree anew on each call; status is nonzero only when the label has no shape.
KitNode* OcctComponent::ReadContent(int& status) {
    status = 0;
    content.reset();
    // An assembly gives an empty group: its geometry is reached through the instances among its
    // component children, and returning its compound here as well would deliver the parts twice.
    if (XCAFDoc_ShapeTool::IsAssembly(label)) {
        content = std::make_unique<OcctNode>();
        content->kind = KitGroupNode;
        if (!document->colors->IsVisible(label)) content->blanked = 1;
        return content.get();
    }
    TopoDS_Shape shape = XCAFDoc_ShapeTool::GetShape(label);
    if (shape.IsNull()) {
        status = OcctNoShape;
        return nullptr;
    }
    content = document->MakeNode(shape, label);
    return content.get();
}

// Wraps one edge. The adaptor holds the edge and its placement itself, so the curve stays usable
// after the document and the node it came from are gone.
class OcctCurve : public KitCurve {
public:
    explicit OcctCurve(const TopoDS_Edge& edge) : m_curve(edge) {}
    double StartParameter() const override { return m_curve.FirstParameter(); }
    double EndParameter() const override { return m_curve.LastParameter(); }
    bool Evaluate(double t, Vec3& point, Vec3& derivative) const override {
        try {
            gp_Pnt p;
            gp_Vec d;
            // Written to locals first: when D1 throws, the caller's point and derivative stay as
            // they were.
            m_curve.D1(t, p, d);
            point = {p.X(), p.Y(), p.Z()};
            derivative = {d.X(), d.Y(), d.Z()};
            return true;
        } catch (const Standard_Failure&) {
            return false;
        }
    }
    // Arc length over the edge's parameter range. A failure gives 0, which the curve chain treats
    // like an empty segment and leaves out.
    double Length() const override {
        try {
            return GCPnts_AbscissaPoint::Length(m_curve);
        } catch (const Standard_Failure&) {
            return 0.0;
        }
    }

private:
    BRepAdaptor_Curve m_curve;
};

// The kit as a process-wide service with a running flag, a mesh cache and an optional log file. It
// redirects the default messenger of OCCT, which the host program shares, so the printers found
// there must be put back.
class OcctKit : public Kit {
public:
    bool EnableStepReader() override { return true; }

    int Start(const std::string& workFolder) override {
        m_workFolder = workFolder;
        m_running = true;
        return 0;
    }

    void Stop() override {
        // Must run on every stop, since it also returns the program's printers to the messenger.
        SetLogFile({});
        m_meshes.Clear();
        m_running = false;
    }

    bool Running() const override { return m_running; }

    // A first path sets the program's printers aside and puts the log in their place; a further
    // path only exchanges the log; an empty path restores the printers.
    void SetLogFile(const std::string& path) override {
        Handle(Message_Messenger) messenger = Message::DefaultMessenger();
        if (!m_log.IsNull()) {
            messenger->RemovePrinter(m_log);
            m_log.Nullify();
        }
        if (path.empty()) {
            // Give the program's printers back.
            for (Message_SequenceOfPrinters::Iterator it(m_savedPrinters); it.More(); it.Next())
                messenger->AddPrinter(it.Value());
            m_savedPrinters.Clear();
            return;
        }
        // An empty list means nothing is set aside yet. Without this test, a second log file would
        // overwrite the saved printers with the messenger's present, already emptied list.
        if (m_savedPrinters.IsEmpty()) {
            m_savedPrinters = messenger->Printers();
            messenger->ChangePrinters().Clear();
        }
        // Starts the file afresh rather than appending, and takes warnings and worse only.
        m_log = new Message_PrinterOStream(path.c_str(), Standard_False, Message_Warning);
        messenger->AddPrinter(m_log);
    }

    // Reads the file, transfers it into a new XCAF document and builds the component tree. Each
    // failure sets a status and returns null, and the unfinished document is closed by its
    // destructor.
    std::unique_ptr<KitDocument> Open(const std::string& path, int& status) override {
        status = 0;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) {
            status = OcctNoFile;
            return nullptr;
        }
        auto document = std::make_unique<OcctDocument>();
        // Without a log file the reader's own reports go nowhere: the library prints nothing itself.
        Message_SequenceOfPrinters printers;
        Handle(Message_Messenger) messenger = Message::DefaultMessenger();
        if (m_log.IsNull()) {
            printers = messenger->Printers();
            messenger->ChangePrinters().Clear();
        }
        // Puts the printers back on every way out, early returns and exceptions included. With a
        // log file active nothing was taken away, so nothing is restored.
        struct Restore {
            Handle(Message_Messenger) messenger;
            Message_SequenceOfPrinters& printers;
            bool active;
            ~Restore() {
                if (active) messenger->ChangePrinters() = printers;
            }
        } restore{messenger, printers, m_log.IsNull()};
        try {
            // Constructed before the unit is set, because its constructor initialises the
            // controller that registers the STEP parameters. The unit in turn has to be set before
            // the file is transferred.
            STEPCAFControl_Reader reader;
            // Every length arrives in millimetres, whatever another reader of the process set.
            Interface_Static::SetCVal("xstep.cascade.unit", "MM");
            reader.SetColorMode(Standard_True);
            reader.SetNameMode(Standard_True);
            reader.SetLayerMode(Standard_False);
            reader.SetPropsMode(Standard_False);
            if (reader.ReadFile(path.c_str()) != IFSelect_RetDone) {
                status = OcctNotStep;
                return nullptr;
            }
            XCAFApp_Application::GetApplication()->NewDocument("MDTV-XCAF", document->doc);
            if (!reader.Transfer(document->doc)) {
                status = OcctNoTransfer;
                return nullptr;
            }
            document->shapes = XCAFDoc_DocumentTool::ShapeTool(document->doc->Main());
            document->colors = XCAFDoc_DocumentTool::ColorTool(document->doc->Main());
            TDF_LabelSequence roots;
            // Free shapes are the top-level ones that no assembly refers to.
            document->shapes->GetFreeShapes(roots);
            if (roots.IsEmpty()) {
                status = OcctNoShape;
                return nullptr;
            }
            if (roots.Length() == 1) {
                document->root = document->Prototype(roots.First());
            } else {
                // Several roots are gathered under one virtual component, so that callers always
                // start from a single root. The reference stays valid while Prototype adds more
                // components to the deque.
                OcctComponent& top = document->components.emplace_back();
                top.document = document.get();
                top.kind = KitVirtual;
                for (Standard_Integer i = 1; i <= roots.Length(); ++i)
                    top.children.push_back(document->Prototype(roots.Value(i)));
                document->root = &top;
            }
        } catch (const Standard_Failure&) {
            status = OcctException;
            return nullptr;
        }
        return document;
    }

    // Cached meshes were made with the earlier tolerance, so they go whenever a new one is set.
    int StartTessellator(double tolerance) override {
        m_tolerance = tolerance;
        m_meshes.Clear();
        return 0;
    }

    void EndTessellator() override { m_meshes.Clear(); }

    // Gives at most one mesh, with one triangle list per face that has a triangulation. The node
    // must come from this kit, as the cast below is unchecked.
    int Tessellate(KitNode& node, std::vector<KitMesh>& meshes) override {
        meshes.clear();
        const TopoDS_Shape& shape = static_cast<OcctNode&>(node).shape;
        if (shape.IsNull()) return 0;
        // Every instance of a part shares its shape: mesh it once.
        if (const std::vector<KitMesh>* cached = m_meshes.Seek(shape)) {
            meshes = *cached;
            return 0;
        }
        try {
            // The tolerance is an absolute distance, not relative to edge size; 0.5 is the angular
            // limit in radians, and the last argument keeps the meshing on the calling thread. The
            // triangles are stored in the shape's faces and read back from there.
            BRepMesh_IncrementalMesh mesher(shape, m_tolerance, Standard_False, 0.5, Standard_False);
            if (!mesher.IsDone()) return OcctMeshFailed;
            KitMesh mesh;
            for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next()) {
                const TopoDS_Face& face = TopoDS::Face(it.Current());
                TopLoc_Location location;
                Handle(Poly_Triangulation) triangulation = BRep_Tool::Triangulation(face, location);
                // A face without triangles adds no entry, so positions in mesh.faces need not
                // match the faces of the shape.
                if (triangulation.IsNull()) continue;
                const gp_Trsf trsf = location.Transformation();
                const bool reversed = face.Orientation() == TopAbs_REVERSED;
                std::vector<KitTriangle> triangles;
                triangles.reserve(static_cast<size_t>(triangulation->NbTriangles()));
                for (Standard_Integer i = 1; i <= triangulation->NbTriangles(); ++i) {
                    Standard_Integer n[3];
                    triangulation->Triangle(i).Get(n[0], n[1], n[2]);
                    // The triangulation follows the underlying surface. For a reversed face the
                    // corners 1, 2, 3 become 1, 3, 2, so that the winding agrees with the face's
                    // own side.
                    if (reversed) std::swap(n[1], n[2]);
                    KitTriangle tri;
                    for (int k = 0; k < 3; ++k) {
                        // Nodes are stored in the face's local frame; the location brings them
                        // into the frame of the shape.
                        gp_Pnt p = triangulation->Node(n[k]).Transformed(trsf);
                        tri[static_cast<size_t>(k)] = {p.X(), p.Y(), p.Z()};
                    }
                    triangles.push_back(tri);
                }
                mesh.faces.push_back(std::move(triangles));
            }
            meshes.push_back(std::move(mesh));
            // Reached only after complete success, so a failed body is tried again on the next
            // call.
            m_meshes.Bind(shape, meshes);
            return 0;
        } catch (const Standard_Failure&) {
            return OcctMeshFailed;
        }
    }

    std::vector<std::unique_ptr<KitCurve>> WireCurves(KitNode& node) override {
        std::vector<std::unique_ptr<KitCurve>> curves;
        const TopoDS_Shape& shape = static_cast<OcctNode&>(node).shape;
        if (shape.IsNull()) return curves;
        // The third argument skips edges that lie within a face, which leaves the free edges of
        // wires.
        for (TopExp_Explorer it(shape, TopAbs_EDGE, TopAbs_FACE); it.More(); it.Next()) {
            const TopoDS_Edge& edge = TopoDS::Edge(it.Current());
            // Such an edge has collapsed to a point and has no curve in space to sample.
            if (BRep_Tool::Degenerated(edge)) continue;
            Standard_Real first, last;
            // An edge may be given only by curves on a surface; without a 3D curve it is left out.
            if (BRep_Tool::Curve(edge, first, last).IsNull()) continue;
            curves.push_back(std::make_unique<OcctCurve>(edge));
        }
        return curves;
    }

    std::string StatusName(int status) const override {
        switch (status) {
        case 0:
            return "no error";
        case OcctNoFile:
            return "file not found";
        case OcctNotStep:
            return "not a readable STEP file";
        case OcctNoTransfer:
            return "the file's shapes could not be transferred";
        case OcctNoShape:
            return "no shape in the file";
        case OcctException:
            return "the reader failed";
        case OcctMeshFailed:
            return "the body could not be tessellated";
        case OcctNoTessellator:
            return "tessellator not started";
        default:
            return "error " + std::to_string(status);
        }
    }

private:
    bool m_running = false;
    std::string m_workFolder;
    double m_tolerance = 0.05;
    // The key compares the underlying shape and its location but not the orientation. The entries
    // hold shapes of the document, so clearing the map also lets go of that geometry.
    NCollection_DataMap<TopoDS_Shape, std::vector<KitMesh>, TopTools_ShapeMapHasher> m_meshes;
    Handle(Message_PrinterOStream) m_log;
    // The program's own printers while a log file is active, empty otherwise.
    Message_SequenceOfPrinters m_savedPrinters;
};

} // namespace

// Value counts rows and columns from 1 and has the translation in column 4. Columns 1 to 3 include
// the scale factor, so a scaled transformation keeps its scale in r.
Placement ToPlacement(const gp_Trsf& trsf) {
    Placement p;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            p.r[i][j] = trsf.Value(i + 1, j + 1);
        p.t[i] = trsf.Value(i + 1, 4);
    }
    return p;
}

Kit& OcctKitInstance() {
    // Built on the first call and shared by the whole process, so all callers see the same running
    // flag, log and mesh cache.
    static OcctKit kit;
    return kit;
}

} // namespace corvane
