/*
 * Collects bodies piece by piece as linked records, then turns one body into an Open CASCADE shape
 * and writes it as a STEP file. The ZelDtkAddTopo exports check their handles against a
 * process-wide store and link a new record to its owner, so owners must be created before their
 * parts. Nothing is shaped until Build runs; it walks from lumps down to coedges, heals the result
 * and tracks what became of each coloured face. WriteStepFile puts that shape into a document with
 * names and colours, and replaces the target file only once writing has succeeded. Geometry that
 * is refused leaves a usable handle whose face or edge is later left out.
 */
#include "BrepWriter.h"

#include <APIHeaderSection_MakeHeader.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepLib.hxx>
#include <BRep_Builder.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <Interface_Static.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Quantity_Color.hxx>
#include <STEPCAFControl_Writer.hxx>
#include <STEPControl_Controller.hxx>
#include <STEPControl_Writer.hxx>
#include <ShapeBuild_ReShape.hxx>
#include <ShapeFix_Edge.hxx>
#include <ShapeFix_Shape.hxx>
#include <Standard_Failure.hxx>
#include <StepData_StepModel.hxx>
#include <TCollection_HAsciiString.hxx>
#include <TDataStd_Name.hxx>
#include <TDocStd_Document.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <gp_Ax2.hxx>
#include <gp_Ax3.hxx>
#include <gp_Trsf.hxx>

#include <BRepBuilderAPI_Transform.hxx>

#include <cmath>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <memory>
#include <unordered_set>

#include <fcntl.h>
#include <unistd.h>

#include "KitState.h"
#include "corvane/ZelDtk.h"

namespace corvane {

namespace {

enum class TopoKind { Body, Lump, Volume, Shell, Face, Loop, Vertex, Edge, Coedge };

// One record serves every kind, and only the fields of its own kind are filled. The pointers own
// nothing: they lead to other records in g_entities.
struct Topo {
    TopoKind kind;
    // The body a record belongs to; a body record points to itself.
    Topo* body = nullptr;
    std::vector<Topo*> children; // body: lumps, lump: volumes, volume: shells, shell: faces, loop: coedges
    // face
    Handle(Geom_Surface) surface;
    KitRgb color;
    // A face has one outer loop: a later loop added as outer takes the place of the earlier one.
    // Without one the face is not built.
    Topo* outerLoop = nullptr;
    std::vector<Topo*> innerLoops;
    bool outer = false; // loop
    // vertex
    gp_Pnt point;
    // Made on first use and then kept, so that edges meeting here share one vertex and are joined
    // topologically, not merely at equal coordinates.
    TopoDS_Vertex vertex;
    // edge
    Topo* v1 = nullptr;
    Topo* v2 = nullptr;
    Handle(Geom_Curve) curve;
    TopoDS_Edge edge;
    // Set before the first attempt, so an edge that cannot be made is not tried again and stays
    // null for every coedge that uses it.
    bool edgeTried = false;
    // coedge
    Topo* ofEdge = nullptr;
    // True when the loop runs along the edge from v1 to v2, false when it runs against it.
    bool sense = true;
};

// Handles live until the process ends; a handle not made here is refused.
std::deque<Topo> g_entities;
// Looked up before a handle is dereferenced, so a foreign pointer is refused without its memory
// being read.
std::unordered_set<const void*> g_handles;

// The record's address is the handle. A deque keeps its elements in place when it grows at the
// end; a vector would move them and break every handle and link.
Topo* New(TopoKind kind, Topo* body) {
    Topo& t = g_entities.emplace_back();
    t.kind = kind;
    t.body = body ? body : &t;
    g_handles.insert(&t);
    return &t;
}

// Turns a handle back into its record, or null if it is unknown, of another kind or of another
// body. With a null body the ownership test is skipped, so callers must check the body handle
// themselves.
Topo* As(void* handle, TopoKind kind, Topo* body = nullptr) {
    if (!handle || !g_handles.count(handle)) return nullptr;
    Topo* t = static_cast<Topo*>(handle);
    if (t->kind != kind || (body && t->body != body)) return nullptr;
    return t;
}

// Stores the three numbers even when one is not finite, so out may be used only after a true
// result.
bool Vector(const double* v, gp_Vec& out) {
    if (!v) return false;
    out = gp_Vec(v[0], v[1], v[2]);
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

// Normalises the vector: (0, 0, 5) becomes (0, 0, 1). Near-zero lengths are refused first because
// gp_Dir throws on them.
bool Direction(const double* v, gp_Dir& out) {
    gp_Vec vec;
    if (!Vector(v, vec) || vec.Magnitude() <= 1e-12) return false;
    out = gp_Dir(vec);
    return true;
}

bool IsZero(const gp_Vec& v) {
    return v.Magnitude() <= 1e-8;
}

// A frame at origin with main direction n and x direction x; y picks the hand (zero: n x x).
bool Frame(const double* origin, const double* n, const double* x, const double* y, gp_Ax3& frame) {
    gp_Vec o, yv;
    gp_Dir nd, xd;
    if (!Vector(origin, o) || !Direction(n, nd) || !Direction(x, xd)) return false;
    // Unit vectors are compared, so the limit is on the cosine of the angle: x must be
    // perpendicular to n almost exactly. Circle is more lenient and lets gp_Ax2 straighten x.
    if (std::abs(nd.Dot(xd)) > 1e-6) return false;
    frame = gp_Ax3(gp_Pnt(o.XYZ()), nd, xd);
    // With n = (0, 0, 1) and x = (1, 0, 0), n x x is (0, 1, 0). A given y of (0, -1, 0) has the
    // dot product -1, so the frame becomes left-handed. A null y leaves it right-handed.
    if (Vector(y, yv) && !IsZero(yv) && yv.Dot(gp_Vec(nd.Crossed(xd))) < 0) frame.YReverse();
    return true;
}

Handle(Geom_Circle) Circle(const double* centre, const double* normal, const double* x, double radius) {
    gp_Vec c;
    gp_Dir nd, xd;
    // Written as a negated comparison so that a NaN radius is refused too.
    if (!Vector(centre, c) || !Direction(normal, nd) || !Direction(x, xd) || !(radius > 1e-10))
        return nullptr;
    // gp_Ax2 throws when x is parallel to the normal; the null circle then leaves the edge without
    // a curve.
    try {
        // x made perpendicular to the axis as the direction of parameter 0.
        return new Geom_Circle(gp_Ax2(gp_Pnt(c.XYZ()), nd, xd), radius);
    } catch (const Standard_Failure&) {
        return nullptr;
    }
}

const TopoDS_Vertex& VertexShape(Topo& v) {
    if (v.vertex.IsNull()) v.vertex = BRepBuilderAPI_MakeVertex(v.point).Vertex();
    return v.vertex;
}

// Makes the edge once and hands the same one to every coedge, which is how neighbouring faces come
// to share it. MakeEdge finds the curve range by projecting both vertices onto the curve and fails
// if they do not lie on it; the result is then a null edge.
const TopoDS_Edge& EdgeShape(Topo& e) {
    if (!e.edgeTried) {
        e.edgeTried = true;
        try {
            if (!e.curve.IsNull() && e.v1 && e.v2) {
                BRepBuilderAPI_MakeEdge make(e.curve, VertexShape(*e.v1), VertexShape(*e.v2));
                if (make.IsDone()) e.edge = make.Edge();
            }
        } catch (const Standard_Failure&) {
        }
    }
    return e.edge;
}

// Adds the edges in the order the coedges were created, without checking that they connect. Edges
// that could not be made are skipped, which leaves a gap in the wire.
TopoDS_Wire LoopWire(Topo& loop) {
    BRep_Builder builder;
    TopoDS_Wire wire;
    builder.MakeWire(wire);
    for (Topo* coedge : loop.children) {
        const TopoDS_Edge& edge = EdgeShape(*coedge->ofEdge);
        if (edge.IsNull()) continue;
        // Oriented returns a view of the same underlying edge, so two faces can run along it in
        // opposite directions and still share it.
        builder.Add(wire, edge.Oriented(coedge->sense ? TopAbs_FORWARD : TopAbs_REVERSED));
    }
    return wire;
}

// The faces in colors are kept in step with shape through healing and scaling; a null face means
// that its colour has nowhere to go.
struct BuiltBody {
    TopoDS_Shape shape;
    std::vector<std::pair<TopoDS_Face, KitRgb>> colors;
};

// Assembles raw topology with BRep_Builder, then adds parameter-space curves, matches them to the
// 3D curves and heals. That order matters, since each step works on what the one before it
// produced. The shape stays in the caller's units and is null when no face could be used.
BuiltBody Build(Topo& body) {
    BuiltBody built;
    BRep_Builder builder;
    std::vector<TopoDS_Shape> solids;
    for (Topo* lump : body.children)
        for (Topo* volume : lump->children) {
            TopoDS_Solid solid;
            builder.MakeSolid(solid);
            // Keeps a volume whose faces were all left out from adding an empty solid.
            bool any = false;
            for (Topo* shellEntity : volume->children) {
                TopoDS_Shell shell;
                builder.MakeShell(shell);
                for (Topo* face : shellEntity->children) {
                    // A face without surface cannot be a face of the solid: it is left out.
                    if (face->surface.IsNull() || !face->outerLoop) continue;
                    TopoDS_Face f;
                    builder.MakeFace(f, face->surface, 1e-7);
                    builder.Add(f, LoopWire(*face->outerLoop));
                    for (Topo* inner : face->innerLoops)
                        builder.Add(f, LoopWire(*inner));
                    ShapeFix_Edge fixEdge;
                    // The edges carry only a 3D curve so far. Each now gets its curve in the
                    // parameter space of this face, with False meaning that it is not treated as a
                    // seam.
                    for (TopExp_Explorer it(f, TopAbs_EDGE); it.More(); it.Next())
                        fixEdge.FixAddPCurve(TopoDS::Edge(it.Current()), f, Standard_False);
                    builder.Add(shell, f);
                    built.colors.emplace_back(f, face->color);
                    any = true;
                }
                builder.Add(solid, shell);
            }
            if (any) solids.push_back(solid);
        }
    if (solids.empty()) return built;
    // A single solid is returned as it is; the compound is made only when there are several.
    TopoDS_Shape shape = solids.front();
    if (solids.size() > 1) {
        TopoDS_Compound compound;
        builder.MakeCompound(compound);
        for (const TopoDS_Shape& s : solids)
            builder.Add(compound, s);
        shape = compound;
    }
    // Forces a recheck that the 3D and parameter-space curves of each edge agree at equal
    // parameters.
    BRepLib::SameParameter(shape, 1e-7, Standard_True);
    ShapeFix_Shape fix(shape);
    fix.SetPrecision(1e-7);
    // Limits are in the caller's units because scaling comes later: for an inch body 1e-3 stands
    // for 0.0254 mm.
    fix.SetMaxTolerance(1e-3);
    fix.Perform();
    built.shape = fix.Shape();
    // Healing may replace faces, and its context remembers by what. Each coloured face is
    // exchanged for its successor; one that was removed or became something other than a face is
    // set to null.
    Handle(ShapeBuild_ReShape) context = fix.Context();
    for (auto& [face, color] : built.colors) {
        TopoDS_Shape now = context.IsNull() ? TopoDS_Shape(face) : context->Apply(face);
        face = now.IsNull() || now.ShapeType() != TopAbs_FACE ? TopoDS_Face() : TopoDS::Face(now);
    }
    return built;
}

// Writes the file in the folder of path under a temporary name, then renames it over path.
class AtomicTarget {
public:
    explicit AtomicTarget(const std::string& path) : m_path(path) {
        // The temporary file lies beside the target so that rename stays within one file system,
        // where it replaces the target in one step.
        std::string templ = path + ".XXXXXX";
        std::vector<char> buffer(templ.begin(), templ.end());
        buffer.push_back('\0');
        const int fd = ::mkstemp(buffer.data());
        if (fd >= 0) {
            ::close(fd);
            m_temp = buffer.data();
        } else {
            m_error = std::strerror(errno);
        }
    }
    // Removes the temporary file on every way out that did not commit; Commit empties m_temp, so a
    // finished file is left alone.
    ~AtomicTarget() {
        if (!m_temp.empty()) ::unlink(m_temp.c_str());
    }
    const std::string& Temp() const { return m_temp; }
    const std::string& Error() const { return m_error; }
    bool Commit() {
        if (::rename(m_temp.c_str(), m_path.c_str()) != 0) {
            m_error = std::strerror(errno);
            return false;
        }
        m_temp.clear();
        return true;
    }

private:
    std::string m_path, m_temp, m_error;
};

void SetHeader(const Handle(StepData_StepModel) & model, const std::string& path) {
    APIHeaderSection_MakeHeader header(model);
    auto text = [](const char* s) { return new TCollection_HAsciiString(s); };
    // Takes the name from the final path, as the file being written still has its temporary name.
    header.SetName(text(std::filesystem::path(path).filename().c_str()));
    header.SetAuthorValue(1, text("DWAuthor"));
    header.SetOrganizationValue(1, text("DWOrganization"));
    header.SetPreprocessorVersion(text(" Pramek "));
    header.SetOriginatingSystem(text("DWSystem"));
    header.SetAuthorisation(text("DWAuthorization"));
    header.SetDescriptionValue(1, text("DWDescription"));
    header.Apply(model);
}

// Interface_Static values of the writer, put back when the write ends.
class WriterSettings {
public:
    WriterSettings(bool inch) {
        STEPControl_Controller::Init(); // the values exist once the STEP controller is known
        Save("write.step.unit", inch ? "INCH" : "MM");
        Save("write.precision.mode", nullptr, 2);
        // The tolerance is given in the shape's millimetres and written in the file's unit.
        Save("write.precision.val", nullptr, 0, inch ? 0.0005 * 25.4 : 0.0005);
    }
    // CVal reads numeric settings as text as well, so one text setter restores all of them.
    ~WriterSettings() {
        for (const auto& [name, value] : m_saved)
            Interface_Static::SetCVal(name.c_str(), value.c_str());
    }

private:
    // Saves the old value, then picks the setter from the arguments: text if given, else a real
    // that is not negative, else the integer. For inches the precision value arrives as 0.0005 *
    // 25.4 = 0.0127 and goes in as a real.
    void Save(const char* name, const char* text, int integer = 0, double real = -1) {
        if (const char* old = Interface_Static::CVal(name)) m_saved.emplace_back(name, old);
        if (text)
            Interface_Static::SetCVal(name, text);
        else if (real >= 0)
            Interface_Static::SetRVal(name, real);
        else
            Interface_Static::SetIVal(name, integer);
    }
    std::vector<std::pair<std::string, std::string>> m_saved;
};

// The writer's statistics are not the caller's business.
class QuietMessenger {
public:
    // Copies the printer list before clearing it. m_messenger must stay declared ahead of
    // m_printers, because members are initialised in that order and the second reads the first.
    QuietMessenger() : m_messenger(Message::DefaultMessenger()), m_printers(m_messenger->Printers()) {
        m_messenger->ChangePrinters().Clear();
    }
    ~QuietMessenger() { m_messenger->ChangePrinters() = m_printers; }

private:
    Handle(Message_Messenger) m_messenger;
    Message_SequenceOfPrinters m_printers;
};

bool WriteStepFile(const std::string& path, Topo& body, bool inch, std::string& error) {
    BuiltBody built = Build(body);
    TopoDS_Shape shape = built.shape;
    if (!shape.IsNull() && inch) {
        // The caller's numbers are inches: the writer converts from millimetres.
        gp_Trsf scale;
        // A length of 1 inch becomes 25.4 here, and the writer, set to INCH, divides it back to 1
        // in the file.
        scale.SetScale(gp_Pnt(0, 0, 0), 25.4);
        BRepBuilderAPI_Transform transform(shape, scale, Standard_True);
        // The transform copies the geometry, so the coloured faces must be exchanged for their
        // copies or the lookup among the shape's faces below would miss them.
        for (auto& [face, color] : built.colors)
            if (!face.IsNull()) face = TopoDS::Face(transform.ModifiedShape(face));
        shape = transform.Shape();
    }

    Handle(TDocStd_Document) doc;
    Handle(XCAFApp_Application) app = XCAFApp_Application::GetApplication();
    app->NewDocument("MDTV-XCAF", doc);
    // Closes the document on every return and on exceptions. Declared ahead of the writer, it is
    // destroyed after it.
    struct Closer {
        Handle(XCAFApp_Application) app;
        Handle(TDocStd_Document) doc;
        ~Closer() { app->Close(doc); }
    } closer{app, doc};
    Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(doc->Main());
    Handle(XCAFDoc_ColorTool) colors = XCAFDoc_DocumentTool::ColorTool(doc->Main());

    // A body without usable faces still gets an empty part, so the file keeps its product
    // structure. False stops a compound of several solids from being split into an assembly.
    TDF_Label part = shape.IsNull() ? shapes->NewShape() : shapes->AddShape(shape, Standard_False);
    TDataStd_Name::Set(part, "PramekPart");
    if (!shape.IsNull()) {
        TopTools_IndexedMapOfShape faces;
        TopExp::MapShapes(shape, TopAbs_FACE, faces);
        for (const auto& [face, color] : built.colors) {
            // A negative red value marks a face without a colour. The map ignores orientation, so
            // a face that healing reversed is still found.
            if (face.IsNull() || color.r < 0 || !faces.Contains(face)) continue;
            TDF_Label sub = shapes->AddSubShape(part, face);
            if (sub.IsNull()) continue;
            colors->SetColor(
                sub, Quantity_Color(color.r / 255.0, color.g / 255.0, color.b / 255.0, Quantity_TOC_RGB),
                XCAFDoc_ColorSurf);
        }
    }
    // Both assemblies hold the part directly; neither is a component of the other.
    for (const char* name : {"SubProduct", "RootProduct"}) {
        TDF_Label assembly = shapes->NewShape();
        TDataStd_Name::Set(assembly, name);
        TDF_Label component = shapes->AddComponent(assembly, part, TopLoc_Location());
        TDataStd_Name::Set(component, "PartInstance");
    }
    // Rebuilds the assembly shapes from the components just added, before the writer reads them.
    shapes->UpdateAssemblies();

    // Made before the transfer, so a folder that cannot be written to is reported before that work
    // is done.
    AtomicTarget target(path);
    if (target.Temp().empty()) {
        error = target.Error();
        return false;
    }
    // Must precede the writer, so that unit and precision apply to its whole life. Both guards
    // undo their changes on every way out.
    WriterSettings settings(inch);
    QuietMessenger quiet;
    STEPCAFControl_Writer writer;
    writer.SetColorMode(Standard_True);
    writer.SetNameMode(Standard_True);
    if (!writer.Transfer(doc, STEPControl_AsIs)) {
        error = "the body could not be transferred";
        return false;
    }
    // The model is filled by Transfer and saved by Write, so the header has to be set between the
    // two.
    SetHeader(writer.ChangeWriter().Model(), path);
    if (writer.Write(target.Temp().c_str()) != IFSelect_RetDone) {
        error = "the file could not be written";
        return false;
    }
    if (!target.Commit()) {
        error = target.Error();
        return false;
    }
    return true;
}

} // namespace

// Builds afresh on each call, though edges and vertices made earlier are reused. No inch scaling
// is applied.
TopoDS_Shape BuildBodyShape(void* body) {
    Topo* b = As(body, TopoKind::Body);
    return b ? Build(*b).shape : TopoDS_Shape();
}

Handle(Geom_Surface) FaceSurface(void* face) {
    Topo* f = As(face, TopoKind::Face);
    return f ? f->surface : Handle(Geom_Surface)();
}

} // namespace corvane

using namespace corvane;

void* ZelDtkAddTopoBody() {
    return New(TopoKind::Body, nullptr);
}

// A new entity of the body, added to its owner (of the kind given).
static Topo* AddOwned(void* body, void* owner, TopoKind ownerKind, TopoKind kind) {
    Topo* b = As(body, TopoKind::Body);
    // For a lump the owner is the body itself and the owner argument is not consulted. The null
    // test on b below also covers As having skipped its ownership test.
    Topo* o = ownerKind == TopoKind::Body ? b : As(owner, ownerKind, b);
    if (!b || !o) return nullptr;
    Topo* entity = New(kind, b);
    o->children.push_back(entity);
    return entity;
}

void* ZelDtkAddTopoLump(void* body, void*) {
    return AddOwned(body, body, TopoKind::Body, TopoKind::Lump);
}

void* ZelDtkAddTopoVolume(void* body, void* lump) {
    return AddOwned(body, lump, TopoKind::Lump, TopoKind::Volume);
}

void* ZelDtkAddTopoShell(void* body, void* volume) {
    return AddOwned(body, volume, TopoKind::Volume, TopoKind::Shell);
}

void* ZelDtkAddTopoFace(void* body, void* shell, const double* origin, const double* normal, const double* u,
                        const double* v, uint32_t color) {
    Topo* face = AddOwned(body, shell, TopoKind::Shell, TopoKind::Face);
    if (!face) return nullptr;
    face->color = ColorFromArgument(color);
    gp_Ax3 frame;
    // A refused frame still yields a face handle, so loops can be added to it; Build leaves the
    // face out.
    if (Frame(origin, normal, u, v, frame)) face->surface = new Geom_Plane(frame);
    return face;
}

void* ZelDtkAddTopoCylinder(void* body, void* shell, double radius, const double* origin, const double* axis,
                            const double* x, const double* y, uint32_t color) {
    Topo* face = AddOwned(body, shell, TopoKind::Shell, TopoKind::Face);
    if (!face) return nullptr;
    face->color = ColorFromArgument(color);
    gp_Ax3 frame;
    // The sign of the radius is dropped: -5 gives a cylinder of radius 5. NaN fails the comparison
    // and infinity the finite test.
    if (std::abs(radius) >= 1e-10 && std::isfinite(radius) && Frame(origin, axis, x, y, frame))
        face->surface = new Geom_CylindricalSurface(frame, std::abs(radius));
    return face;
}

void* ZelDtkAddTopoLoop(void* body, void* face, void*, uint8_t outer) {
    Topo* b = As(body, TopoKind::Body);
    Topo* f = As(face, TopoKind::Face, b);
    if (!b || !f) return nullptr;
    Topo* loop = New(TopoKind::Loop, b);
    loop->outer = outer != 0;
    // Loops hang on these two fields and not on the face's children, since Build must tell the
    // outer boundary from the holes.
    if (loop->outer)
        f->outerLoop = loop;
    else
        f->innerLoops.push_back(loop);
    return loop;
}

void* ZelDtkAddTopoVertex(void* body, const double* point) {
    Topo* b = As(body, TopoKind::Body);
    gp_Vec p;
    if (!b || !Vector(point, p)) return nullptr;
    Topo* vertex = New(TopoKind::Vertex, b);
    vertex->point = gp_Pnt(p.XYZ());
    return vertex;
}

void* ZelDtkAddTopoEdge(void* body, void* vertex1, void* vertex2) {
    Topo* b = As(body, TopoKind::Body);
    Topo* a = As(vertex1, TopoKind::Vertex, b);
    Topo* c = As(vertex2, TopoKind::Vertex, b);
    if (!b || !a || !c) return nullptr;
    Topo* edge = New(TopoKind::Edge, b);
    edge->v1 = a;
    edge->v2 = c;
    const gp_Vec along(a->point, c->point);
    // The line starts at the first vertex: from (0, 0, 0) to (3, 4, 0) its direction is (0.6, 0.8,
    // 0). Vertices that coincide give no direction, so the edge has no curve and loops skip it.
    if (along.Magnitude() > 1e-10) edge->curve = new Geom_Line(a->point, gp_Dir(along));
    return edge;
}

void* ZelDtkAddTopoEdgeArc(void* body, void* vertex1, void* vertex2, const double* centre,
                           const double* normal, const double* x, double radius) {
    Topo* b = As(body, TopoKind::Body);
    Topo* a = As(vertex1, TopoKind::Vertex, b);
    Topo* c = As(vertex2, TopoKind::Vertex, b);
    if (!b || !a || !c) return nullptr;
    Topo* edge = New(TopoKind::Edge, b);
    edge->v1 = a;
    edge->v2 = c;
    // The arc runs from vertex1 to vertex2 counterclockwise about the normal. Around +z, (1, 0, 0)
    // to (0, 1, 0) is a quarter circle; swapping the vertices gives the other three quarters.
    edge->curve = Circle(centre, normal, x, radius);
    return edge;
}

void* ZelDtkAddTopoCoEdge(void* body, void* loop, void* edge, void*, void*, uint8_t sense) {
    Topo* e = As(edge, TopoKind::Edge, As(body, TopoKind::Body));
    // The edge is checked first, so a bad one leaves no coedge in the loop; LoopWire relies on
    // every coedge having its edge.
    Topo* coedge = e ? AddOwned(body, loop, TopoKind::Loop, TopoKind::Coedge) : nullptr;
    if (!coedge) return nullptr;
    coedge->ofEdge = e;
    coedge->sense = sense != 0;
    return coedge;
}

void* ZelDtkAddTopoCoEdgeArc(void* body, void* loop, void* edge, void* vertex1, void* vertex2, const double*,
                             const double*, const double*, double, uint8_t sense) {
    // The curve in the face's parameter space is computed from the edge's circle when the body is built.
    return ZelDtkAddTopoCoEdge(body, loop, edge, vertex1, vertex2, sense);
}

bool ZelDtkWriteStep(const char* path, void* body, uint32_t unitFlag) {
    Topo* b = As(body, TopoKind::Body);
    std::string error;
    bool written = false;
    if (!path || !*path) {
        error = "no file name";
    } else if (!b) {
        error = "no body";
    } else {
        // No exception leaves the export: each becomes a message and the failure result, which is
        // true.
        try {
            written = WriteStepFile(path, *b, unitFlag == 2, error);
        } catch (const Standard_Failure& failure) {
            error = failure.GetMessageString();
        } catch (...) {
            error = "the body could not be written";
        }
    }
    if (!written) {
        ShowMessage("STEPWrite : " + error, nullptr);
        return true;
    }
    // Reached only after a successful write; a failed one leaves the global mesh as it was.
    ReleaseGlobalMesh();
    return false;
}
