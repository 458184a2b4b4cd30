/*
 * Turns the active machine's components into grid rows of text and, on OK, rebuilds the machine
 * from those rows. Open fills one row per component, and the editing methods change only rows, so
 * the machine stays as it is until OnOK. OnOK refuses a mount loop, then RebuildMachine deletes,
 * adds and fills in components and axes by name, and SortMachineComponents puts the component list
 * in tree order. AddComponentRow turns codes into cell text and ReadComponentRow turns the text
 * back, so both must agree on the wording.
 */
#include "machine/setup/MachineComponents.h"

#include "machine/setup/MachineGrid.h"

#include "controller/MachineAxis.h"
#include "core/Services.h"
#include "core/StudioState.h"
#include "settings/DataTables.h"
#include "settings/protocol/MenuBlocks.h"
#include "settings/protocol/SettingsProtocol.h"

#include "zelrec.h"

#include "fw/Reporter.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>

namespace quintar::machine {

namespace {

// Set on all axes when a rebuild starts and cleared on those a motion cell names; axes that still
// carry it at the end are deleted.
constexpr unsigned kAxisScratch = 1u << 15;
// An axis with this mark and without kAxisSlaveMark contributes its register to the modal groups
// during a rebuild.
constexpr unsigned kAxisOutputMark = 1u << 30;
constexpr unsigned kAxisSlaveMark = 1u << 8;
// A component with this flag is deleted in a rebuild even if a row names it, and then added anew
// under the same name.
constexpr unsigned kRemakeFlag = 4;

std::string Text(const char* s) { return s ? s : ""; }

// The direction field of a shape: the first one for cylinder and torus, the second for cone, extrude
// and revolve; null for the others.
double* ShapeDirection(ZelComponent* c, int shape) {
    if (shape == 2 || shape == 5) return c->geo + 3;
    if (shape == 3 || shape == 6 || shape == 7) return c->geo + 4;
    return nullptr;
}

// The signs stay in the numbers, and the prefix is the same for every vector: 0, -0.6, 0.8 gives
// "(+)0.000000,-0.600000,0.800000". Digits beyond the sixth decimal are lost when the cell is read
// back.
std::string ObliqueText(const double v[3]) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "(+)%f,%f,%f", v[0], v[1], v[2]);
    return buf;
}

} // namespace

// The order is not that of the kind numbers, so a position in this list must not be used as a
// kind; convert through the text.
const std::vector<std::string>& ComponentKindChoices() {
    static const std::vector<std::string> kinds = {"Table", "Head", "Tool", "Part", "Static", "Fixture", "Design"};
    return kinds;
}

// Here the position does count: shape number minus one is the index, so reordering the list would
// change the meaning of stored shapes.
const std::vector<std::string>& ComponentShapeChoices() {
    static const std::vector<std::string> shapes = {"Cube",    "Cylinder", "Cone", "Sphere", "Torus",
                                                    "Extrude", "Revolve",  "Mesh", "Node"};
    return shapes;
}

// Kind 1 and every unknown number give "Table".
std::string ComponentKindText(int kind) {
    switch (kind) {
    case 0: return "Static";
    case 2: return "Head";
    case 3: return "Tool";
    case 4: return "Fixture";
    case 5: return "Part";
    case 6: return "Design";
    default: return "Table";
    }
}

// Compares exact text, case included, and falls back to 1, the table, when nothing matches.
int ComponentKindFromText(const std::string& text) {
    for (int kind = 0; kind <= 6; ++kind)
        if (text == ComponentKindText(kind)) return kind;
    return 1;
}

// Numbers outside 1 to 9 are shown as the first shape, "Cube".
std::string ComponentShapeText(int shape) {
    const auto& shapes = ComponentShapeChoices();
    return shape >= 1 && shape <= 9 ? shapes[static_cast<size_t>(shape - 1)] : shapes[0];
}

int ComponentShapeFromText(const std::string& text) {
    const auto& shapes = ComponentShapeChoices();
    for (size_t i = 0; i < shapes.size(); ++i)
        if (text == shapes[i]) return static_cast<int>(i) + 1;
    return 1;
}

// The first word found anywhere in the name decides, so the order of the tables matters. If no
// language word matches, "TOOLHEAD" becomes a head (2), because HEAD is tried before TOOL. A name
// without a match is a table.
int GuessComponentKind(const std::string& name) {
    const std::string n = Upper(Trim(name));
    if (n.empty()) return 1;
    // The kind words of the language first, then the fixed English words.
    const std::pair<unsigned, int> resources[] = {{33921, 1}, {33922, 2}, {33923, 3}, {33924, 5}, {33925, 1},
                                                  {33926, 1}, {34085, 1}, {33930, 3}, {33931, 2}};
    for (const auto& [id, kind] : resources) {
        const std::string word = Upper(LoadStudioString(id).GetString());
        // An empty word must be skipped, since find would report it in every name and end the
        // search here.
        if (!word.empty() && n.find(word) != std::string::npos) return kind;
    }
    const std::pair<const char*, int> words[] = {{"TABLE", 1}, {"HEAD", 2}, {"SPINDLE", 2}, {"PART", 5},
                                                 {"TOOL", 3},  {"CUTTER", 3}};
    for (const auto& [word, kind] : words)
        if (n.find(word) != std::string::npos) return kind;
    return 1;
}

// The rows are cleared first, so a failed call leaves an empty grid rather than the previous
// machine's rows.
bool COGComponent::Open() {
    rows.clear();
    GlVar ctx = ActiveContext();
    if (!ctx || !ctx->mach) return false;
    for (ZelComponent* c = ctx->mach->components; c; c = c->next) {
        std::vector<std::string> axes;
        for (ZelAxis* a = c->firstAxis; a; a = a->chainNext)
            if (a->name) axes.push_back(a->name);
        // Stays -1 for shapes without a direction field, which leaves the direction cell empty.
        int code = -1;
        double* dir = ShapeDirection(c, c->shape);
        if (dir) code = controller::AxisDirectionCode(dir[0], dir[1], dir[2], 1);
        AddComponentRow(c, Text(c->name), c->kind, c->mount ? Text(c->mount->name) : "", JoinList(axes), c->shape,
                        code, c->device, dir);
    }
    return true;
}

void COGComponent::AddComponentRow(ZelComponent* record, const std::string& name, int kind, const std::string& mount,
                                   const std::string& motion, int shape, int directionCode, int device,
                                   const double* vector) {
    ComponentRow row;
    row.record = record;
    row.cells[kCompName] = name;
    row.cells[kCompType] = ComponentKindText(kind);
    row.cells[kCompMount] = mount;
    row.cells[kCompMotion] = motion;
    row.cells[kCompShape] = ComponentShapeText(shape);
    // Codes 0 to 5 have fixed texts. Codes 6 and 7 need the vector to be written out; without one,
    // or with another code, the cell stays empty.
    if (directionCode >= 0 && directionCode <= 5) row.cells[kCompDirection] = controller::kDirectionTexts[directionCode];
    else if ((directionCode == 6 || directionCode == 7) && vector) row.cells[kCompDirection] = ObliqueText(vector);
    row.cells[kCompDevice] = std::to_string(device);
    rows.push_back(std::move(row));
}

// The index is not checked and must name an existing row. A device cell that holds no number reads
// as 0.
ComponentValues COGComponent::ReadComponentRow(int index) const {
    const ComponentRow& row = rows[static_cast<size_t>(index)];
    ComponentValues v;
    v.name = row.cells[kCompName];
    v.kind = ComponentKindFromText(row.cells[kCompType]);
    v.shape = ComponentShapeFromText(row.cells[kCompShape]);
    v.mount = row.cells[kCompMount];
    v.motion = row.cells[kCompMotion];
    v.device = std::atoi(row.cells[kCompDevice].c_str());
    const std::string& dir = row.cells[kCompDirection];
    v.directionCode = DirectionTextCode(dir);
    // No fixed text matched, so the cell is tried as a vector. The sign is folded into the numbers
    // and the code is 6: sign -1 with 0, 0.6, 0.8 is kept as 0, -0.6, -0.8. If this fails too, the
    // code stays negative.
    if (v.directionCode < 0) {
        double x = 0, y = 0, z = 0;
        int sign = 1;
        if (ParseDirectionVector(dir.c_str(), x, y, z, sign)) {
            v.directionCode = 6;
            v.vector[0] = sign * x, v.vector[1] = sign * y, v.vector[2] = sign * z;
        }
    }
    return v;
}

// Names are compared with the rows as they grow, so a name given twice in one text is added once.
void COGComponent::OnAddComponents(const std::string& text) {
    for (const std::string& piece : SplitList(Upper(text))) {
        bool listed = false;
        for (const ComponentRow& r : rows)
            listed = listed || SameText(r.cells[kCompName], piece);
        if (listed) continue;
        const int kind = GuessComponentKind(piece);
        const bool spindle = kind == 2 || kind == 3;
        // Heads and tools start as a cylinder with direction code 4, other kinds as a cube without
        // direction. The mount is chosen before the new row is added, so a row cannot be mounted
        // on itself, but it can be mounted on one added earlier from the same text. The record is
        // null because no component exists yet.
        AddComponentRow(nullptr, piece, kind, DefaultMount(kind), "", spindle ? 2 : 1, spindle ? 4 : -1, -1);
    }
}

std::string COGComponent::DefaultMount(int kind) const {
    // Tools and parts carry nothing. Otherwise a part goes on a table, a tool on a head, a head on
    // a static or another head, and a table or fixture on a static or another table.
    auto fits = [kind](int rowKind) {
        if (rowKind == 3 || rowKind == 5) return false;
        switch (kind) {
        case 0:
        case 6: return true;
        case 1:
        case 4: return rowKind == 0 || rowKind == 1;
        case 2: return rowKind == 0 || rowKind == 2;
        case 3: return rowKind == 2;
        case 5: return rowKind == 1;
        default: return false;
        }
    };
    // Searched from the end so that the latest fitting row wins: with tables TABLE1 and TABLE2 in
    // that order, a new part goes on TABLE2.
    for (size_t i = rows.size(); i-- > 0;)
        if (fits(ComponentKindFromText(rows[i].cells[kCompType]))) return rows[i].cells[kCompName];
    return {};
}

// The empty first choice means no mount. Only the row itself is left out, so longer loops can
// still be chosen here and are caught by MountCycle.
std::vector<std::string> COGComponent::MountChoices(int row) const {
    std::vector<std::string> out{""};
    for (size_t i = 0; i < rows.size(); ++i)
        if (static_cast<int>(i) != row) out.push_back(rows[i].cells[kCompName]);
    return out;
}

bool COGComponent::OnGridItemChanged(int row, int column, const std::string& text) {
    if (row < 0 || row >= static_cast<int>(rows.size()) || column < 0 || column >= kCompColumns) return false;
    ComponentRow& r = rows[static_cast<size_t>(row)];
    // A direction that cannot be read is cleared instead of stored, so the cell holds either
    // nothing or a readable text. Empty input is accepted.
    if (column == kCompDirection && !text.empty() && !IsDirectionOrVector(text)) {
        CheckDirectionCell(text); // the message
        r.cells[column].clear();
        return false;
    }
    r.cells[column] = column == kCompMotion ? Upper(text) : text;
    if (column == kCompMotion) TakeAxesFromOtherRows(row);
    return true;
}

// Keeps each axis on one component: if row 0 lists X and Y and row 2 is given Y, row 0 keeps only
// X. Names are compared in upper case.
void COGComponent::TakeAxesFromOtherRows(int row) {
    std::set<std::string> taken;
    for (const std::string& p : SplitList(Upper(rows[static_cast<size_t>(row)].cells[kCompMotion])))
        taken.insert(p);
    bool lost = false;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (static_cast<int>(i) == row) continue;
        const std::vector<std::string> pieces = SplitList(Upper(rows[i].cells[kCompMotion]));
        std::vector<std::string> kept;
        for (const std::string& p : pieces)
            if (!taken.count(p)) kept.push_back(p);
        if (kept.size() != pieces.size()) lost = true;
        if (lost) rows[i].cells[kCompMotion] = JoinList(kept);
    }
}

void COGComponent::DeleteRow(int row) {
    if (row >= 0 && row < static_cast<int>(rows.size())) rows.erase(rows.begin() + row);
}

// Follows the mount names from each row in turn until they come back to the start; the result
// names the rows of that loop, and is empty if there is none. A row mounted on itself is a loop of
// one.
std::vector<std::string> COGComponent::MountCycle() const {
    auto rowOf = [this](const std::string& name) -> int {
        for (size_t i = 0; i < rows.size(); ++i)
            if (SameText(rows[i].cells[kCompName], name)) return static_cast<int>(i);
        return -1;
    };
    for (size_t start = 0; start < rows.size(); ++start) {
        std::vector<int> path{static_cast<int>(start)};
        int at = rowOf(rows[start].cells[kCompMount]);
        // The length limit ends walks caught in a loop that does not contain the start. With A on
        // B, B on C and C on B, the walk from A gives up at four entries, and the walk from B then
        // returns B and C.
        while (at >= 0 && path.size() <= rows.size()) {
            if (at == static_cast<int>(start)) {
                std::vector<std::string> names;
                for (int i : path) names.push_back(rows[static_cast<size_t>(i)].cells[kCompName]);
                return names;
            }
            path.push_back(at);
            at = rowOf(rows[static_cast<size_t>(at)].cells[kCompMount]);
        }
    }
    return {};
}

bool COGComponent::OnOK() {
    GlVar ctx = ActiveContext();
    if (!ctx || !ctx->mach) return false;
    // Must come before RebuildMachine, which changes the machine at once and has no way back.
    if (const std::vector<std::string> cycle = MountCycle(); !cycle.empty()) {
        std::string text = LoadStudioString(IDS_MOUNT_CYCLE).GetString();
        text += " " + JoinList(cycle);
        AppMessageBox(text.c_str(), nullptr, MB_OK, MB_ICONERROR);
        return false;
    }
    RebuildMachine(ctx);
    settings::SetCheckBit(ctx, kCheckBit);
    return true;
}

void COGComponent::RebuildMachine(GlVar ctx) {
    ZelMachine* m = ctx->mach;
    MarkProjectModified();
    // All axes are detached and marked as unused; the motion cells below decide which of them
    // stay.
    for (ZelAxis* a = m->axes; a; a = a->next) {
        a->component = nullptr;
        a->chainNext = nullptr;
        a->flagsA |= kAxisScratch;
    }
    // Which row's component each named axis moves, and the registers of the output axes.
    std::map<ZelAxis*, std::string> owner;
    std::vector<std::string> registers;
    for (size_t i = 0; i < rows.size(); ++i) {
        const ComponentValues v = ReadComponentRow(static_cast<int>(i));
        for (const std::string& raw : SplitList(v.motion)) {
            if (ZelAPI_POST_EmptyBuf(raw.c_str())) continue;
            const std::string piece = Upper(raw);
            ZelAxis* a = ZelAPI_POST_gEngin(ctx, piece.c_str());
            if (!a) {
                a = ZelAPI_POST_NewEngin(ctx, piece.c_str());
                // Only a newly made axis on a table is reversed, through its sign for type 2 and
                // its direction vector otherwise. Existing axes are left alone, or each OK would
                // flip them again.
                if (a && v.kind == 1) {
                    if (a->type == 2) a->sign = -1;
                    else
                        for (double& d : a->dir) d = -d;
                }
                if (a) a->component = nullptr;
            }
            if (a) {
                // The name is kept, not a pointer, because the component may be deleted and made
                // again before the axes are attached. If two rows name the same axis, the later
                // one gets it.
                owner[a] = v.name;
                a->flagsA &= ~kAxisScratch;
            }
            // Also entered when the axis could not be made; the typed name then serves as the
            // register. The register is added only if the lookup does not find it.
            if (!a || ((a->flagsA & kAxisOutputMark) && !(a->flagsB & kAxisSlaveMark))) {
                const std::string entry = a && a->regName ? a->regName : piece;
                if (!ZelAPI_POST_LookAddr(ctx, entry.c_str())) ZelAPI_POST_AddAddr(ctx, entry.c_str());
                registers.push_back(entry);
            }
        }
    }
    for (const char* group : {"MOTION", "CYCLE"}) {
        ZelModeGroup* g = ZelAPI_POST_ModeGtitle(ctx, group);
        for (ZelMember* mem = g ? g->first : nullptr; mem; mem = mem->next) {
            // The OFF member of CYCLE keeps its register list; other members of both groups are
            // given the registers gathered above.
            if (std::string(group) == "CYCLE" && Text(mem->name) == "OFF") continue;
            for (int k = 0; k < mem->nfuncs; ++k)
                settings::SetMemberRegisterList(mem->funcs[k], mem->funcs[k], registers, {});
        }
    }
    // Components no row names, and those marked to be made again, go.
    std::vector<std::string> doomed;
    // Names are gathered first and deleted afterwards, so the walk does not depend on a list that
    // is being changed.
    for (ZelComponent* c = m->components; c; c = c->next) {
        bool named = false;
        for (const ComponentRow& r : rows)
            named = named || SameText(r.cells[kCompName], Text(c->name));
        if (!named || (c->flags & kRemakeFlag) == kRemakeFlag) {
            c->firstAxis = nullptr;
            doomed.push_back(Text(c->name));
        }
    }
    for (const std::string& name : doomed)
        ZelAPI_POST_DeltComp(ctx, name.c_str());
    for (const ComponentRow& r : rows) {
        ZelComponent* found = ZelAPI_POST_gPpicec(ctx, r.cells[kCompName].c_str());
        ZelAPI_POST_ReplaceFuncComp(ctx, r.record, found);
        if (!found) ZelAPI_POST_AddComp(ctx, r.cells[kCompName].c_str());
    }
    // A second pass, because a mount may name a row further down and its component must exist
    // before it is looked up.
    for (size_t i = 0; i < rows.size(); ++i) {
        const ComponentValues v = ReadComponentRow(static_cast<int>(i));
        ZelComponent* c = ZelAPI_POST_gPpicec(ctx, v.name.c_str());
        if (!c) continue; // only this row is left as it was
        c->firstChild = c->nextSib = c->prevSib = nullptr;
        c->mount = nullptr;
        c->firstAxis = nullptr;
        c->device = v.device;
        if (c->ref) {
            // The part of the reference name before the dot must equal the mount: "HEAD1.A" stays
            // with mount HEAD1 and is dropped with mount TABLE1. A name without a dot is dropped
            // too.
            const std::string refName = Text(c->ref->name);
            const size_t dot = refName.find('.');
            if (dot == std::string::npos || refName.substr(0, dot) != v.mount) ZelAPI_POST_DltPicRef(c);
        }
        c->kind = v.kind;
        c->mount = v.mount.empty() ? nullptr : ZelAPI_POST_gPpicec(ctx, v.mount.c_str());
        c->shape = v.shape;
        // Uses the new shape, since the place of the direction in geo depends on it.
        if (double* dir = ShapeDirection(c, v.shape)) {
            if (v.directionCode >= 0 && v.directionCode <= 5) DirectionUnit(v.directionCode, dir);
            else if (v.directionCode == 6)
                for (int k = 0; k < 3; ++k) dir[k] = v.vector[k];
            else
                DirectionUnit(-1, dir);
        }
    }
    ZelAPI_POST_RhshFunc(ctx);
    // The tree links were cleared above and the sort walks them, so relinking has to come first.
    // The second round starts from the list order the first one left.
    controller::RelinkMachineComponents();
    SortMachineComponents(ctx);
    for (ZelComponent* c = m->components; c; c = c->next)
        c->firstChild = c->nextSib = c->prevSib = nullptr;
    controller::RelinkMachineComponents();
    SortMachineComponents(ctx);
    std::vector<ZelAxis*> unused;
    for (ZelAxis* a = m->axes; a; a = a->next) {
        if (a->flagsA & kAxisScratch) {
            a->component = nullptr;
            a->flagsA &= ~kAxisScratch;
            unused.push_back(a);
        } else {
            // Components are final by now, so the owner names can be turned into pointers.
            auto it = owner.find(a);
            a->component = it == owner.end() ? nullptr : ZelAPI_POST_gPpicec(ctx, it->second.c_str());
        }
    }
    // Deleted after the walk, because removing an axis inside it would break the step to the next
    // one.
    for (ZelAxis* a : unused)
        ZelAPI_POST_DltEngin(ctx, nullptr, a);
    // Rebuilds the axis chain of each component by appending at its end, so it follows the
    // machine's axis order. With axes X, Y, C and X and C on one table, that table's chain is X,
    // then C.
    for (ZelAxis* a = m->axes; a; a = a->next) {
        a->chainNext = nullptr;
        ZelComponent* c = a->component;
        if (!c) continue;
        if (!c->firstAxis) {
            c->firstAxis = a;
        } else {
            ZelAxis* last = c->firstAxis;
            while (last->chainNext) last = last->chainNext;
            last->chainNext = a;
        }
    }
    // These steps come last, when components, mounts and axis chains are in their new state.
    ZelAPI_POST_FreeWay(ctx, m->way);
    ZelAPI_POST_FreeParty(ctx, m->party);
    ZelAPI_POST_MachBuild(ctx);
    ZelAPI_POST_DoCutWith(ctx);
    ZelAPI_MchOrvelloCut(ctx);
    ZelAPI_UpdateSystemPlane(ctx);
    settings::SyncOriginDataAxes();
}

// Needs current tree links on entry. Each component is followed by all it carries, and siblings
// are taken in the order of kinds. For a static carrying a head and a table with a part, the list
// becomes static, table, part, head.
void SortMachineComponents(GlVar ctx) {
    if (!ctx || !ctx->mach) return;
    ZelMachine* m = ctx->mach;
    std::vector<ZelComponent*> all;
    for (ZelComponent* c = m->components; c; c = c->next) {
        c->placed = 0;
        all.push_back(c);
    }
    if (all.empty()) return;
    std::vector<ZelComponent*> order;
    const int kinds[] = {5, 1, 4, 6, 3, 2, 0};
    auto placeGroup = [&](auto& self, ZelComponent* first) -> void {
        for (int kind : kinds)
            for (ZelComponent* c = first; c; c = c->nextSib) {
                // The placed mark keeps a component from being listed twice and stops the
                // recursion if the links run in a circle.
                if (c->kind != kind || c->placed) continue;
                c->placed = 1;
                order.push_back(c);
                if (c->firstChild) self(self, c->firstChild);
            }
    };
    // Without a recorded top, the first unmounted component serves; stepping back along prevSib
    // then makes the walk start at the first sibling.
    ZelComponent* top = m->top;
    if (!top)
        for (ZelComponent* c : all)
            if (!c->mount) {
                top = c;
                break;
            }
    if (top) {
        while (top->prevSib) top = top->prevSib;
        placeGroup(placeGroup, top);
    }
    // Takes up unmounted components that are not linked as siblings of the top.
    for (ZelComponent* c : all)
        if (!c->mount && !c->placed) {
            ZelComponent* first = c;
            while (first->prevSib) first = first->prevSib;
            placeGroup(placeGroup, first);
        }
    // Components the walk cannot reach (a kind of their own, a mount loop) keep their place after it.
    for (ZelComponent* c : all)
        if (!c->placed) {
            c->placed = 1;
            order.push_back(c);
        }
    for (size_t i = 0; i < order.size(); ++i) {
        order[i]->prev = i ? order[i - 1] : nullptr;
        order[i]->next = i + 1 < order.size() ? order[i + 1] : nullptr;
    }
    // The list is not empty here, since a machine without components returned earlier and every
    // component was placed.
    m->components = order.front();
    // The old links still reflect the previous order, so they and the top are cleared before
    // relinking. The mount pointers stay.
    for (ZelComponent* c : order) {
        c->placed = 0;
        c->firstChild = c->nextSib = c->prevSib = nullptr;
    }
    m->top = nullptr;
    controller::RelinkMachineComponents();
}

} // namespace quintar::machine
