/*
 * Keeps each context's machine model: components mounted on one another, the axes that move them,
 * homes and tool chains, plus the private MachineState beside them. Callers fill the flat lists
 * and set mounts and axis components, then call Build, which cuts bad links and derives the tree,
 * the axis chains, the way from part to tool and the world matrices. WorldOf combines placements
 * and axis values into frames, and the pivot, tool and reference queries rest on it. During runs
 * MoveAxesOfBlock sets axis values from a block's words and reports them through callbacks.
 * Deleting a component or axis drops the way and party, which hold raw pointers, until RebuildWay
 * runs again.
 */
#include "machine/machine.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <unordered_set>
#include <string>
#include <utility>
#include <vector>

#include "base/heap.h"
#include "base/lists.h"
#include "base/numtext.h"
#include "core/callbacks.h"
#include "core/messages.h"
#include "machine/engines.h"
#include "machine/mimic.h"
#include "machine/slave.h"
#include "machine/toolchain.h"
#include "machine/tracks.h"
#include "project/controller.h"
#include "project/store.h"

namespace zel::machine {

using geom::V3;
using geom::operator+;
using geom::operator-;
using geom::operator*;

namespace {

constexpr int kMsgMountCycle = 72;

bool same(const char* a, const char* b) {
    // A null matches nothing, not even another null, so records without a name are never found by
    // name.
    if (!a || !b) return false;
    for (; *a && *b; ++a, ++b)
        if (*a != *b && std::toupper(static_cast<unsigned char>(*a)) != std::toupper(static_cast<unsigned char>(*b)))
            return false;
    // At least one text has ended here; they are equal only if both have. "AB" against "ABC"
    // compares the terminator with C and fails.
    return *a == *b;
}

bool empty(const char* s) {
    return !s || !*s;
}

void freeComponent(ZelComponent* c) {
    // Only the memory goes here: the caller has to take the component out of the list and clear
    // pointers to it first.
    TextFree(c->name);
    TextFree(c->file);
    DropReference(c);
    std::free(c);
}

void freeHome(ZelHome* h) {
    for (int i = 0; i < h->count; ++i) std::free(h->axes ? h->axes[i] : nullptr);
    std::free(h->axes);
    std::free(h->values);
    std::free(h->priorities);
    std::free(h->name);
    std::free(h);
}

void freeChain(ZelChain* c) {
    std::free(c->name);
    std::free(c->wheels);
    std::free(c->parent);
    if (c->children)
        for (int i = 0; i < c->nchildren; ++i) std::free(c->children[i]);
    std::free(c->children);
    // handle: belt geometry of the process-wide arena, never freed
    std::free(c);
}

void identity16(double m[16]) {
    // The diagonal of a 4x4 matrix lies at 0, 5, 10 and 15, the multiples of 5.
    for (int i = 0; i < 16; ++i) m[i] = (i % 5 == 0) ? 1.0 : 0.0;
}

V3 unitOr(const V3& v, const V3& fallback) {
    // A vector this short has no usable direction. The fallback is returned as given, so it should
    // already have length 1.
    return geom::norm(v) < 1e-12 ? fallback : geom::unit(v);
}

// The 3x3 rotation held in the first three entries of the matrix rows; zero or identity rows give I.
geom::M3 orientation(const double m[16]) {
    V3 h{m[0], m[1], m[2]}, i{m[4], m[5], m[6]}, v{m[8], m[9], m[10]};
    if (geom::norm(h) < 1e-12 || geom::norm(i) < 1e-12) return geom::identity();
    h = geom::unit(h);
    i = geom::unit(i);
    // A missing third direction is completed from the other two. The directions are scaled one by
    // one and not squared up against each other, so m has to hold perpendicular ones.
    v = geom::norm(v) < 1e-12 ? geom::unit(geom::cross(h, i)) : geom::unit(v);
    return geom::fromColumns(h, i, v);
}

Frame translate(const V3& t) {
    Frame f;
    f.t = t;
    return f;
}

// The component's own placement in its parent: origin and XYZ angles (degrees), the reference
// offsets along the machine directions, then the reference orientation.
Frame localOf(const ZelComponent* c) {
    Frame f;
    V3 t{c->place[0], c->place[1], c->place[2]};
    // Horizontal goes to X, into to Y and vertical to Z.
    if (const ZelReference* r = c->ref) t = t + V3{r->horizontal, r->into, r->vertical};
    f.t = t;
    // With this order a point is turned by the orientation in m2 first and by the three angles
    // after it.
    f.r = geom::mul(geom::fromXyz({c->place[3] * geom::kDeg, c->place[4] * geom::kDeg, c->place[5] * geom::kDeg}),
                    orientation(c->m2));
    return f;
}

const ZelWord* firstWord(const ZelBlock* b) {
    return b ? b->first : nullptr;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Frames

V3 Frame::apply(const V3& x) const {
    return geom::mul(r, x) + t;
}

// The product applies b first and then a, so a parent's frame stands on the left and its child's
// on the right.
Frame operator*(const Frame& a, const Frame& b) {
    Frame f;
    f.r = geom::mul(a.r, b.r);
    f.t = a.apply(b.t);
    return f;
}

Frame Inverse(const Frame& f) {
    Frame i;
    // The transpose is the inverse only of a pure rotation, so frames must not carry scale. A
    // plain move by 5 along X inverts to a move by -5.
    i.r = geom::transpose(f.r);
    i.t = -1.0 * geom::mul(i.r, f.t);
    return i;
}

void ToMatrix(const Frame& f, double m[16]) {
    // Rows are stored one after the other with the translation at 3, 7 and 11.
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) m[4 * i + j] = f.r[i][j];
        m[4 * i + 3] = f.t[i];
    }
    m[12] = m[13] = m[14] = 0;
    m[15] = 1;
}

// ---------------------------------------------------------------------------------------------
// State

void MachineState::OnInitial() {
    clear();
}

MachineState::~MachineState() {
    clear();
}

namespace {

// Frees every machine record; the private state is not touched.
void freeRecords(GlVar ctx) {
    ZelMachine* m = ctx->mach;
    // The way and party point into the axis list, so they go before the axes do.
    FreeWay(ctx);
    FreeParty(ctx);
    for (ZelComponent* c = ZelListHead(m->components); c;) {
        ZelComponent* n = c->next;
        freeComponent(c);
        c = n;
    }
    for (ZelAxis* a = ZelListHead(m->axes); a;) {
        ZelAxis* n = a->next;
        FreeAxis(a);
        a = n;
    }
    for (ZelHomeItem* h = m->homes; h;) {
        ZelHomeItem* n = h->next;
        freeHome(h->home);
        std::free(h);
        h = n;
    }
    DeleteAllChains(ctx);
    // Resetting the heads lets clear run again on the same context, as it does when a cleared
    // state is later destroyed.
    m->components = m->top = nullptr;
    m->axes = m->cur = nullptr;
    m->homes = nullptr;
    m->built = 0;
    identity16(m->sysPlane);
}

} // namespace

void MachineState::clear() {
    // ctx is null until State has been called for this context, and then no records are freed.
    if (ctx && ctx->mach) freeRecords(ctx);
    centres.clear();
    shapes.clear();
    tracks.clear();
    channels.clear();
    setup = {};
    walk = nullptr;
    walkAxis = nullptr;
}

// Notes the context in its state, which clear needs to find the records. Functions that add a
// component, axis, home or chain therefore call State first, even when they ignore the result.
MachineState& State(GlVar ctx) {
    MachineState& s = Part<MachineState>(ctx);
    s.ctx = ctx;
    return s;
}

void ClearMachine(GlVar ctx) {
    State(ctx).clear();
}

// Exchanges two models without copying a record. The centres, shapes and tracks are looked up by
// record address, so they have to travel with the mach pointer; ctx stays, as each state still
// belongs to its own context.
void SwapMachines(GlVar a, GlVar b) {
    MachineState& sa = State(a);
    MachineState& sb = State(b);
    std::swap(a->mach, b->mach);
    std::swap(a->settings->machineModel, b->settings->machineModel);
    std::swap(sa.centres, sb.centres);
    std::swap(sa.shapes, sb.shapes);
    std::swap(sa.tracks, sb.tracks);
    std::swap(sa.channels, sb.channels);
    std::swap(sa.setup, sb.setup);
    std::swap(sa.wizardZero, sb.wizardZero);
    for (MachineState* s : {&sa, &sb}) {
        // The walk pointers name records that now belong to the other context.
        s->walk = nullptr;
        s->walkAxis = nullptr;
    }
}

// ---------------------------------------------------------------------------------------------
// Components

ZelComponent* FindComponent(GlVar ctx, const char* name) {
    for (ZelComponent* c = ctx->mach->components; c; c = c->next)
        if (same(c->name, name)) return c;
    return nullptr;
}

bool IsComponent(GlVar ctx, const ZelComponent* c) {
    if (!c) return false;
    // Only addresses are compared and c is never read, so a pointer to a component already freed
    // can be asked about.
    for (const ZelComponent* k = ctx->mach->components; k; k = k->next)
        if (k == c) return true;
    return false;
}

ZelComponent* AddComponent(GlVar ctx, const char* name) {
    State(ctx);
    // An existing component of that name, case ignored, is returned as it is, without the defaults
    // below.
    if (ZelComponent* c = FindComponent(ctx, name)) return c;
    ZelComponent* c = NewRecord<ZelComponent>();
    try {
        c->name = TextDup(name);
    } catch (...) {
        std::free(c);
        throw;
    }
    c->kind = kTable;
    c->shape = kCube;
    c->geo[0] = c->geo[1] = c->geo[2] = 1.0;
    c->device = -1;
    // Taken from the machine at this moment; a later OutputUnits does not change components
    // already made.
    c->unit = ctx->mach->units;
    c->color[0] = c->color[1] = c->color[2] = 0.7;
    c->color[3] = 1.0;
    identity16(c->m1);
    identity16(c->m2);
    if (!ctx->mach->components)
        ctx->mach->components = c;
    else
        ZelListAppend(ctx->mach->components, c);
    if (!ctx->mach->top) ctx->mach->top = c;
    return c;
}

// Only pointers are compared here: callers may hold texts in axis component fields while they
// rebuild the machine.
bool DeleteComponent(GlVar ctx, ZelComponent* c) {
    if (!IsComponent(ctx, c)) return false;
    ZelMachine* m = ctx->mach;
    ZelListUnlink(m->components, c);
    // Children of c lose their mount and stay in the list. Sibling links are cut rather than
    // joined across the gap, so the tree is whole again only after Build.
    for (ZelComponent* k = m->components; k; k = k->next) {
        if (k->mount == c) k->mount = nullptr;
        if (k->firstChild == c) k->firstChild = nullptr;
        if (k->nextSib == c) k->nextSib = nullptr;
        if (k->prevSib == c) k->prevSib = nullptr;
    }
    for (ZelAxis* a = m->axes; a; a = a->next)
        if (a->component == c) {
            a->component = nullptr;
            // The axis survives without a component and no longer belongs to an axis chain.
            a->chainNext = nullptr;
        }
    if (m->top == c) {
        m->top = nullptr;
        // The first component without a mount takes over, which may be a child orphaned just
        // above.
        for (ZelComponent* k = m->components; k; k = k->next)
            if (!k->mount) {
                m->top = k;
                break;
            }
    }
    MachineState& s = State(ctx);
    // A later component could be allocated at the same address and would otherwise inherit this
    // entry.
    s.shapes.erase(c);
    if (s.walk == c) s.walk = nullptr;
    FreeWay(ctx);
    FreeParty(ctx);
    freeComponent(c);
    return true;
}

void DropReference(ZelComponent* c) {
    if (!c || !c->ref) return;
    std::free(c->ref->name);
    std::free(c->ref->target);
    std::free(c->ref);
    // Cleared so that a second call finds nothing to free.
    c->ref = nullptr;
}

// Hands the children and axes of old to found. old is only compared, never read, and it stays in
// the list if it is there. The derived links are not touched, so Build has to follow.
void ReplaceComponent(GlVar ctx, ZelComponent* old, ZelComponent* found) {
    if (!found || old == found) return;
    for (ZelComponent* k = ctx->mach->components; k; k = k->next)
        if (k->mount == old) k->mount = found;
    for (ZelAxis* a = ctx->mach->axes; a; a = a->next)
        if (a->component == old) a->component = found;
}

int GuessKind(const std::string& raw) {
    std::string n;
    // Blanks are dropped first, so "TA BLE" still counts as TABLE.
    for (char ch : raw)
        if (ch != ' ' && ch != '\t') n += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if (n.empty()) return kTable;
    struct Rule {
        const char* word;
        int kind;
    };
    // The order decides, not the position in the name: "Tool Table" contains both words and
    // becomes a table because TABLE is tried first.
    static const Rule rules[] = {{"TABLE", kTable}, {"HEAD", kHead},   {"TOOL", kTool},     {"PART", kPart},
                                 {"STATIC", kTable}, {"FIXTURE", kTable}, {"DESIGN", kTable}, {"CUTTER", kTool},
                                 {"SPINDLE", kHead}};
    for (const Rule& r : rules)
        if (n.find(r.word) != std::string::npos) return r.kind;
    return kTable;
}

// ---------------------------------------------------------------------------------------------
// Axes

bool IsAxis(GlVar ctx, const ZelAxis* a) {
    if (!a) return false;
    for (const ZelAxis* k = ctx->mach->axes; k; k = k->next)
        if (k == a) return true;
    return false;
}

void SetAxisValue(ZelAxis* a, double value) {
    // Rotary values are in radians and shown in degrees: pi/2 is displayed as 90. The axis limits
    // are not applied here.
    a->value = value;
    a->displayValue = a->type == 2 ? value / geom::kDeg : value;
}

// A new axis takes the set-up the studio gives axes by their first letter: A, B, C rotate about
// X, Y, Z; X, Y, Z move along them; anything else moves along X.
ZelAxis* NewAxis(GlVar ctx, const char* name) {
    // An axis that already has this name is returned with its settings untouched.
    if (ZelAxis* a = FirstAxis(ctx, name)) return a;
    State(ctx);
    ZelAxis* a = AddAxis(ctx, name);
    char l = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    // k is the entry of dir to set. "B2" gives 1, a rotation about Y within -360 to 360; "W" gives
    // -1, a move along X within -999.999 to 999.999.
    int k = (l == 'A' || l == 'X') ? 0 : (l == 'B' || l == 'Y') ? 1 : (l == 'C' || l == 'Z') ? 2 : -1;
    bool rotary = l == 'A' || l == 'B' || l == 'C';
    a->type = rotary ? 2 : 1;
    a->dir[k < 0 ? 0 : k] = 1.0;
    a->minimum = rotary ? -360 : k < 0 ? -999.999 : -999;
    a->maximum = -a->minimum;
    a->limitMin = a->limitMax = 1;
    a->flagsA |= kAxisOutput;
    return a;
}

bool DeleteAxis(GlVar ctx, ZelAxis* a) {
    // Looked up by address, so null or an axis of another context is refused without being read.
    if (!IsAxis(ctx, a)) return false;
    ZelMachine* m = ctx->mach;
    ZelListUnlink(m->axes, a);
    if (m->cur == a) m->cur = nullptr;
    // The axis chains are joined across the gap here, so the remaining axes of the component stay
    // reachable without a Build. Both loops read a->chainNext and must run before a is freed.
    for (ZelComponent* c = m->components; c; c = c->next)
        if (c->firstAxis == a) c->firstAxis = a->chainNext;
    for (ZelAxis* k = m->axes; k; k = k->next)
        if (k->chainNext == a) k->chainNext = a->chainNext;
    MachineState& s = State(ctx);
    // These maps use the address as key; a new axis at the same address must not find the old
    // centre or track.
    s.centres.erase(a);
    s.tracks.erase(a);
    for (auto& ch : s.channels) std::erase(ch, a);
    if (s.walkAxis == a) s.walkAxis = nullptr;
    FreeWay(ctx);
    FreeParty(ctx);
    FreeAxis(a);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Homes

ZelHome* FindHome(GlVar ctx, const char* name) {
    if (!name) return nullptr;
    for (ZelHomeItem* h = ctx->mach->homes; h; h = h->next)
        if (h->home && h->home->name && std::strcmp(h->home->name, name) == 0) return h->home;
    return nullptr;
}

ZelHome* NewHome(GlVar ctx, const char* name) {
    if (ZelHome* h = FindHome(ctx, name)) return h;
    State(ctx);
    ZelHome* h = NewRecord<ZelHome>();
    ZelHomeItem* item = nullptr;
    try {
        h->name = TextDup(name);
        item = NewRecord<ZelHomeItem>();
    } catch (...) {
        // The home is not linked yet; if the item cannot be allocated, the home and its name have
        // to be freed here.
        freeHome(h);
        throw;
    }
    item->home = h;
    // Walking the links instead of the items makes appending to an empty list the same as to a
    // full one.
    ZelHomeItem** p = &ctx->mach->homes;
    while (*p) p = &(*p)->next;
    *p = item;
    return h;
}

bool DeleteHome(GlVar ctx, const char* name) {
    // p is the link that leads to the item, so removing the first home needs no special case.
    for (ZelHomeItem** p = &ctx->mach->homes; *p; p = &(*p)->next) {
        ZelHomeItem* item = *p;
        if (item->home && item->home->name && name && std::strcmp(item->home->name, name) == 0) {
            *p = item->next;
            freeHome(item->home);
            std::free(item);
            return true;
        }
    }
    return false;
}

// Replaces the entry of that axis or appends one. The names, values and priorities are three
// parallel arrays, and one index must mean the same axis in all of them.
bool SetHomeEntry(GlVar ctx, const char* home, const char* axis, double value, int priority) {
    ZelHome* h = FindHome(ctx, home);
    if (!h) return false;
    for (int i = 0; i < h->count; ++i)
        if (h->axes[i] && std::strcmp(h->axes[i], axis) == 0) {
            h->values[i] = value;
            h->priorities[i] = priority;
            return true;
        }
    int n = h->count + 1;
    // Each new block is stored at once, because realloc may have freed the old one. If a later
    // array fails to grow, the earlier ones are merely longer than count says and the home still
    // reads as before.
    auto grow = [n](auto*& arr) {
        void* p = std::realloc(arr, sizeof(*arr) * static_cast<size_t>(n));
        if (!p) throw std::bad_alloc();
        arr = static_cast<std::remove_reference_t<decltype(arr)>>(p);
    };
    char* name = TextDup(axis);
    try {
        grow(h->axes);
        grow(h->values);
        grow(h->priorities);
    } catch (...) {
        std::free(name);
        throw;
    }
    h->axes[n - 1] = name;
    h->values[n - 1] = value;
    h->priorities[n - 1] = priority;
    // Raised last, so an entry counts only once all three of its parts are stored.
    h->count = n;
    return true;
}

bool DeleteHomeEntry(GlVar ctx, const char* home, const char* axis) {
    ZelHome* h = FindHome(ctx, home);
    if (!h) return false;
    for (int i = 0; i < h->count; ++i)
        if (h->axes[i] && std::strcmp(h->axes[i], axis) == 0) {
            std::free(h->axes[i]);
            // Later entries move down and keep their order: deleting Y from X, Y, Z moves Z from
            // index 2 to 1. The slot behind the new count keeps a stale pointer, which is harmless
            // as loops stop at count.
            for (int k = i + 1; k < h->count; ++k) {
                h->axes[k - 1] = h->axes[k];
                h->values[k - 1] = h->values[k];
                h->priorities[k - 1] = h->priorities[k];
            }
            --h->count;
            return true;
        }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Chain records

ZelChain* NewChain(GlVar ctx, int wheels) {
    State(ctx);
    ZelChain* c = NewRecord<ZelChain>();
    // The wheels come zeroed for the caller to fill. With a count of 0 or less the chain has none,
    // and belt makes no geometry for it.
    if (wheels > 0) {
        c->wheels = static_cast<ZelChainWheel*>(std::calloc(static_cast<size_t>(wheels), sizeof(ZelChainWheel)));
        if (!c->wheels) {
            std::free(c);
            throw std::bad_alloc();
        }
        c->nwheels = wheels;
    }
    c->position = 1;
    // Appended at the end, so the chain made first stays the one ChainToolChange drives.
    ZelChain** p = &ctx->mach->chains;
    while (*p) p = &(*p)->next;
    *p = c;
    return c;
}

ZelChain* FindChain(GlVar ctx, const char* name) {
    for (ZelChain* c = ctx->mach->chains; c; c = c->next)
        if (same(c->name, name)) return c;
    return nullptr;
}

void DeleteAllChains(GlVar ctx) {
    for (ZelChain* c = ctx->mach->chains; c;) {
        ZelChain* n = c->next;
        freeChain(c);
        c = n;
    }
    ctx->mach->chains = nullptr;
}

namespace {

// The belt of a chain record, made from its wheels, normal and connection point on first use.
ZelToolChain* belt(ZelChain* c) {
    // Once made, the belt is reused, so wheels, normal or connection changed afterwards have no
    // effect on it.
    if (c->handle || c->nwheels <= 0 || !c->wheels) return static_cast<ZelToolChain*>(c->handle);
    ZelWheel* first = nullptr;
    ZelWheel* prev = nullptr;
    for (int i = 0; i < c->nwheels; ++i) {
        const ZelChainWheel& w = c->wheels[i];
        // Wheels are numbered from 1, and each is linked behind the previous one.
        prev = addWheel(&first, prev, i + 1, w.radius, geom::v3(w.centre), w.direction);
    }
    V3 n = geom::v3(c->normal);
    if (c->flags & 1) n = -1.0 * n;
    ZelToolChain* tc = createChain(first, c->nwheels, n, geom::v3(c->connection));
    // The handle stays null on failure, so the next call tries again.
    if (!prepareChain(tc)) return nullptr;
    c->handle = tc;
    return tc;
}

} // namespace

// Works on the first chain of the list only. It sends the pocket and the step as a mimic record
// and does not turn the chain itself.
bool ChainToolChange(GlVar ctx, int tool) {
    ZelChain* c = ctx->mach->chains;
    if (!c) return false;
    int pocket = tool;
    // Wraps the tool number into 1 to copiedAmount, with the added amount taking care of negative
    // remainders. With 24 pockets tool 25 gives 1 and tool 0 gives 24.
    if (c->copiedAmount > 0) pocket = ((tool - 1) % c->copiedAmount + c->copiedAmount) % c->copiedAmount + 1;
    // The step is worked out once and kept in the chain, so later tool changes skip the belt.
    if (c->stepAngle <= 0) {
        if (ZelToolChain* tc = belt(c)) {
            ChainPocket pk;
            double len = c->stepLength, ang = 0;
            placePockets(tc, 0, geom::v3(c->connection), 1, &pk, len, ang);
            // Without a given step the pockets share the belt evenly: a length of 2400 with 24
            // pockets gives 100.
            if (c->stepLength <= 0 && c->copiedAmount > 0) len = chainLength(tc) / c->copiedAmount;
            c->stepLength = len;
            // Arc length over radius is an angle in radians: a step of 50 on a first wheel of
            // radius 100 gives 0.5. The record below carries it in degrees.
            c->stepAngle = c->wheels[0].radius > 0 ? len / c->wheels[0].radius : 0;
        }
    }
    MimicRecord* r = NewMimic(ZMIM_CHAIN, ctx);
    auto* d = static_cast<MimicChainData*>(r->payload);
    try {
        d->chain = TextDup(c->name ? c->name : "");
    } catch (...) {
        // The record has not been emitted yet, so it is still this function's to free.
        FreeMimic(r);
        throw;
    }
    d->pocket = pocket;
    d->start = 0.0;  // the studio adds the chain's own travel
    d->stepDeg = c->stepAngle / geom::kDeg;
    EmitMimic(r);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Building

void FreeWay(GlVar ctx) {
    // The machine record holds an untyped pointer, and delete needs the real type. This cast must
    // match what RebuildWay allocates.
    delete static_cast<WayData*>(ctx->mach->way);
    ctx->mach->way = nullptr;
}

void FreeParty(GlVar ctx) {
    delete static_cast<std::vector<ZelAxis*>*>(ctx->mach->party);
    ctx->mach->party = nullptr;
}

namespace {

ZelComponent* firstOfKind(GlVar ctx, int kind) {
    for (ZelComponent* c = ctx->mach->components; c; c = c->next)
        if (c->kind == kind) return c;
    return nullptr;
}

// Components from c up to the root; bounded so a cycle left by a caller cannot loop.
std::vector<ZelComponent*> upward(ZelComponent* c) {
    std::vector<ZelComponent*> out;
    std::unordered_set<const ZelComponent*> seen;
    for (; c && seen.insert(c).second; c = c->mount) out.push_back(c);
    return out;
}

std::vector<ZelAxis*> axesOf(const ZelComponent* c) {
    std::vector<ZelAxis*> out;
    std::unordered_set<const ZelAxis*> seen;
    // The set of seen axes ends the walk if chainNext links form a loop.
    for (ZelAxis* a = c->firstAxis; a && seen.insert(a).second; a = a->chainNext) out.push_back(a);
    return out;
}

} // namespace

// Lists the axes between part and tool in the order they act: from the part up to the common
// ancestor, then down to the tool. With the part on TABLE and the tool on HEAD, both mounted on
// BASE, that is the axes of part, TABLE, HEAD and tool. It reads the firstAxis chains, so they
// must be up to date.
void RebuildWay(GlVar ctx) {
    FreeWay(ctx);
    FreeParty(ctx);
    ZelMachine* m = ctx->mach;
    for (ZelComponent* c = m->components; c; c = c->next) c->chainMarker = 0;
    auto* way = new WayData;
    way->part = firstOfKind(ctx, kPart);
    way->tool = firstOfKind(ctx, kTool);
    std::vector<ZelComponent*> up = upward(way->part), down = upward(way->tool);
    std::unordered_set<const ZelComponent*> toolSide(down.begin(), down.end());
    const ZelComponent* common = nullptr;
    for (ZelComponent* c : up) {
        if (toolSide.count(c)) {
            // What the common ancestor and the components above it do moves part and tool alike,
            // so their axes stay out and their markers stay 0.
            common = c;
            break;
        }
        c->chainMarker = -1;
        for (ZelAxis* a : axesOf(c)) way->axes.push_back(a);
    }
    std::vector<ZelComponent*> head;
    for (ZelComponent* c : down) {
        if (c == common) break;
        // Without a part there is no common ancestor, and the whole path from the tool to the root
        // gets this mark.
        c->chainMarker = 1;
        head.push_back(c);
    }
    // down runs from the tool upwards, so it is read backwards to go from the ancestor towards the
    // tool.
    for (auto it = head.rbegin(); it != head.rend(); ++it)
        for (ZelAxis* a : axesOf(*it)) way->axes.push_back(a);
    auto* party = new std::vector<ZelAxis*>;
    // The party holds the linear axes only, in way order.
    for (ZelAxis* a : way->axes)
        if (a->type == 1) party->push_back(a);
    m->way = way;
    m->party = party;
}

// Derives all links from the mounts, the axis components and the list order, and can be repeated
// after each change. The steps depend on each other: dangling mounts go before the cycle search
// follows them, and the chains come before the way and the matrices that use them. A cycle is
// repaired and reported, and only the result false tells of it.
bool Build(GlVar ctx) {
    State(ctx);
    ZelMachine* m = ctx->mach;
    std::unordered_set<const ZelComponent*> comps;
    for (ZelComponent* c = m->components; c; c = c->next) comps.insert(c);
    // A mount that is not in the list may point to freed memory, so it is looked up by address and
    // cut without being read.
    for (ZelComponent* c = m->components; c; c = c->next)
        if (c->mount && !comps.count(c->mount)) c->mount = nullptr;

    // Mount cycles: every component of a cycle becomes top level.
    bool cycle = false;
    std::string names;
    for (ZelComponent* c = m->components; c; c = c->next) {
        std::vector<ZelComponent*> path;
        std::unordered_set<const ZelComponent*> onPath;
        for (ZelComponent* k = c; k; k = k->mount) {
            if (onPath.count(k)) {
                cycle = true;
                // Only the part of the path from the repeated component on is the cycle. With A on
                // B, B on C and C on B, the path A, B, C meets B again; B and C are cut loose and
                // A stays on B.
                auto from = std::find(path.begin(), path.end(), k);
                std::vector<ZelComponent*> ring(from, path.end());
                for (ZelComponent* r : ring) {
                    if (!names.empty()) names += ", ";
                    names += r->name ? r->name : "";
                    // With the ring opened, walks from later components end normally and its names
                    // are listed once.
                    r->mount = nullptr;
                }
                break;
            }
            onPath.insert(k);
            path.push_back(k);
        }
    }
    // All cycles go into one message, their names joined by commas.
    if (cycle) Raise(ctx, kMsgMountCycle, {names});

    // Tree links in list order.
    for (ZelComponent* c = m->components; c; c = c->next) c->firstChild = c->nextSib = c->prevSib = nullptr;
    m->top = nullptr;
    ZelComponent* lastTop = nullptr;
    for (ZelComponent* c = m->components; c; c = c->next) {
        if (c->mount) {
            ZelComponent* p = c->mount;
            if (!p->firstChild) {
                p->firstChild = c;
            } else {
                ZelComponent* s = p->firstChild;
                while (s->nextSib) s = s->nextSib;
                s->nextSib = c;
                c->prevSib = s;
            }
        } else {
            if (!m->top) m->top = c;
            // Top-level components have no parent to hold them together, so they are linked as
            // siblings and m->top reaches them all.
            if (lastTop) {
                lastTop->nextSib = c;
                c->prevSib = lastTop;
            }
            lastTop = c;
        }
    }

    // Axis chains in axis-list order.
    for (ZelComponent* c = m->components; c; c = c->next) c->firstAxis = nullptr;
    // Remembers the end of each component's chain, so appending an axis needs no walk.
    std::unordered_map<const ZelComponent*, ZelAxis*> lastAxis;
    for (ZelAxis* a = m->axes; a; a = a->next) {
        a->chainNext = nullptr;
        // An axis on an unknown component stays in the list but moves nothing.
        if (a->component && !comps.count(a->component)) a->component = nullptr;
        if (!a->component) continue;
        ZelAxis*& last = lastAxis[a->component];
        if (last)
            last->chainNext = a;
        else
            a->component->firstAxis = a;
        last = a;
    }

    RebuildWay(ctx);
    // m1 is the placement at the axis values of this moment; moving an axis later does not refresh
    // it.
    for (ZelComponent* c = m->components; c; c = c->next) ToMatrix(WorldOf(ctx, c), c->m1);
    UpdateSystemPlane(ctx);
    m->built = 1;
    return !cycle;
}

int BuildChannels(GlVar ctx) {
    MachineState& s = State(ctx);
    s.channels.clear();
    std::vector<std::string> keys;
    for (ZelAxis* a = ctx->mach->axes; a; a = a->next) {
        // Axes without a channel and axes with an empty one share a group. Groups are numbered by
        // first appearance: channels "1", "2", "1" give two, the first holding axes one and three.
        std::string key = a->channel ? a->channel : "";
        size_t k = 0;
        while (k < keys.size() && keys[k] != key) ++k;
        if (k == keys.size()) {
            keys.push_back(key);
            s.channels.emplace_back();
        }
        s.channels[k].push_back(a);
    }
    return static_cast<int>(s.channels.size());
}

// ---------------------------------------------------------------------------------------------
// Kinematics

namespace {

// A curve axis carries its component along the track through its discrete positions (x, y, z,
// i, j, k each); the value is the path length.
Frame curveMotion(MachineState& s, const ZelAxis* a) {
    // At least two points and whole sets of six numbers are needed; otherwise the axis leaves its
    // component in place.
    if (!a->discrete || a->ndiscrete < 12 || a->ndiscrete % 6) return {};
    MachineState::CurveTrack& ct = s.tracks[a];
    std::vector<double> pts(a->discrete, a->discrete + a->ndiscrete);
    // The points are compared by value because the array can be changed in place. The track is
    // built anew only when they differ.
    if (!ct.track || ct.points != pts) {
        ct.track = newCurveTrack(a->ndiscrete / 6, pts.data(), {}, {});
        ct.points = std::move(pts);
    }
    TrackPlace pl;
    if (!trackPosition(ct.track, a->value, pl)) return {};
    Frame f;
    f.r = pl.r;
    // Turns about pl.c and then moves by pl.t: x goes to r(x - c) + c + t.
    f.t = pl.c + pl.t - geom::mul(pl.r, pl.c);
    return f;
}

Frame axisMotion(GlVar ctx, const ZelAxis* a) {
    // Handled before the direction test, since a curve axis takes its path from its points and not
    // from dir.
    if (a->type == 3) return curveMotion(State(ctx), a);
    V3 d = geom::v3(a->dir);
    if (geom::norm(d) < 1e-12) return {};
    d = geom::unit(d);
    // A negative sign reverses the motion; 0 counts as positive.
    double q = a->value * (a->sign < 0 ? -1.0 : 1.0);
    if (a->type == 1) return translate(q * d);
    if (a->type != 2) return {};
    V3 p{0, 0, 0};
    MachineState& s = State(ctx);
    // The centre is in the component's own coordinates; an axis without an entry turns about the
    // component's origin.
    if (auto it = s.centres.find(a); it != s.centres.end()) p = it->second;
    Frame r;
    r.r = geom::rotAxis(d, q);
    // Moves the centre to the origin, turns, and moves back, so the centre stays fixed. With
    // centre 10,0,0 and 90 degrees about Z the point 0,0,0 lands on 10,-10,0.
    return translate(p) * r * translate(-1.0 * p);
}

} // namespace

// Multiplies from the root down: each component's placement, then its axes in chain order, so a
// later axis is carried by the earlier ones. It follows mount and firstAxis, which Build keeps
// valid. A null component gives the identity frame.
Frame WorldOf(GlVar ctx, const ZelComponent* c) {
    std::vector<const ZelComponent*> chain;
    std::unordered_set<const ZelComponent*> seen;
    for (const ZelComponent* k = c; k && seen.insert(k).second; k = k->mount) chain.push_back(k);
    Frame f;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        f = f * localOf(*it);
        std::unordered_set<const ZelAxis*> axisSeen;
        for (const ZelAxis* a = (*it)->firstAxis; a && axisSeen.insert(a).second; a = a->chainNext)
            f = f * axisMotion(ctx, a);
    }
    return f;
}

bool AxisPivot(GlVar ctx, const ZelAxis* a, V3& out) {
    // The component is checked by address before it is used. On false, out is left as it was.
    if (!a || !a->component || !IsComponent(ctx, a->component)) return false;
    V3 p{0, 0, 0};
    MachineState& s = State(ctx);
    if (auto it = s.centres.find(a); it != s.centres.end()) p = it->second;
    out = WorldOf(ctx, a->component).apply(p);
    return true;
}

bool ToolInPart(GlVar ctx, V3& point, V3& direction) {
    ZelComponent* tool = firstOfKind(ctx, kTool);
    if (!tool) return false;
    ZelComponent* part = firstOfKind(ctx, kPart);
    Frame ft = WorldOf(ctx, tool);
    // Without a part the results are in world coordinates.
    Frame toPart = part ? Inverse(WorldOf(ctx, part)) : Frame{};
    // Shapes other than cylinder and cone keep this axis and length 0, so CENTER and TIP then fall
    // on the tool's origin.
    V3 axis{0, 0, 1};
    double length = 0, radius = 0;
    if (tool->shape == kCylinder) {
        axis = unitOr(V3{tool->geo[3], tool->geo[4], tool->geo[5]}, axis);
        length = tool->geo[0];
        radius = tool->geo[1];
    } else if (tool->shape == kCone) {
        axis = unitOr(V3{tool->geo[4], tool->geo[5], tool->geo[6]}, axis);
        length = tool->geo[2];
        radius = tool->geo[0];
    }
    V3 dir = ft.turn(axis);
    V3 p = ft.t;
    switch (ctx->mach->zeroMode) {
        case 0: {  // RTCP: the pivot of the nearest rotary axis of the head
            // The way runs from part to tool, so reading it backwards meets the axis nearest the
            // tool first, and marker 1 limits the search to the tool side. Without a way or such
            // an axis the tool's origin stands.
            const auto* way = static_cast<const WayData*>(ctx->mach->way);
            if (way)
                for (auto it = way->axes.rbegin(); it != way->axes.rend(); ++it)
                    if ((*it)->type == 2 && IsComponent(ctx, (*it)->component) && (*it)->component->chainMarker == 1) {
                        AxisPivot(ctx, *it, p);
                        break;
                    }
            break;
        }
        // The radius is taken off the length: a tool of length 100 and radius 5 gives a point 95
        // along its axis.
        case 2: p = ft.t + (length - radius) * dir; break;  // CENTER
        case 3: p = ft.t + length * dir; break;             // TIP
        default: break;                                     // ORIGIN, none
    }
    point = toPart.apply(p);
    // A direction is only turned; applying the whole frame would add the translation.
    direction = toPart.turn(dir);
    return true;
}

void UpdateSystemPlane(GlVar ctx) {
    ZelMachine* m = ctx->mach;
    ZelComponent* tool = firstOfKind(ctx, kTool);
    V3 p, d;
    if (!tool || !ToolInPart(ctx, p, d)) {
        identity16(m->sysPlane);
        return;
    }
    ZelComponent* part = firstOfKind(ctx, kPart);
    Frame toPart = part ? Inverse(WorldOf(ctx, part)) : Frame{};
    // Columns: the plane's X and Y, then the tool direction.
    V3 x = toPart.turn(WorldOf(ctx, tool).turn({1, 0, 0}));
    // Takes out the share of x that lies along the tool direction, leaving it perpendicular to d.
    x = x - geom::dot(x, d) * d;
    // Nothing is left when the tool's X runs along its direction. Y, or X if the tool points along
    // Y, then serves to find a perpendicular.
    if (geom::norm(x) < 1e-9) x = geom::cross(geom::parallel(d, {0, 1, 0}) ? V3{1, 0, 0} : V3{0, 1, 0}, d);
    x = geom::unit(x);
    Frame plane;
    // The middle column is d cross x, which makes the plane right-handed with d as its third axis.
    plane.r = geom::fromColumns(x, geom::cross(d, x), d);
    plane.t = p;
    ToMatrix(plane, m->sysPlane);
}

// ---------------------------------------------------------------------------------------------
// Set-up and references

int ZeroModeOf(const char* mode) {
    // The index is the zeroMode that ToolInPart switches on, so the order must not change: "tip"
    // gives 3.
    static const char* const names[] = {"RTCP", "ORIGIN", "CENTER", "TIP"};
    for (int i = 0; i < 4; ++i)
        if (same(mode, names[i])) return i;
    return -1;
}

bool SetUp(GlVar ctx, const char* const names[2], const double ref1[3], const char* pivot, const double ref2[3],
           const double frame[9], const char* mode) {
    // -2 stands for no mode given, which keeps the present one; -1 is an unknown mode and is
    // refused before anything is stored.
    int zero = empty(mode) ? -2 : ZeroModeOf(mode);
    if (zero == -1) return false;
    SetUpData& s = State(ctx).setup;
    for (int i = 0; i < 2; ++i) s.names[i] = names && names[i] ? names[i] : "";
    s.ref1 = ref1 ? geom::v3(ref1) : V3{0, 0, 0};
    s.pivot = pivot ? pivot : "";
    s.ref2 = ref2 ? geom::v3(ref2) : V3{0, 0, 0};
    // A null frame keeps the earlier one, whereas a null ref1 or ref2 is stored as 0,0,0.
    if (frame) std::memcpy(s.frame, frame, sizeof s.frame);
    // Any name switches the state to 1; a call without names leaves it as it was.
    s.state = (!s.names[0].empty() || !s.names[1].empty() || !s.pivot.empty()) ? 1 : s.state;
    if (zero >= 0) ctx->mach->zeroMode = zero;
    return true;
}

namespace {

bool pivotOf(GlVar ctx, const char* name, V3& out) {
    return AxisPivot(ctx, FirstAxis(ctx, name), out);
}

void put(const V3& v, double out[3]) {
    geom::put(v, out);
}

} // namespace

// Distance from the axis to its partner.
bool RotRef(GlVar ctx, const char* partner, const char* axis, double out[3]) {
    // Distances entered through SetUp take precedence over the model. With names A and C and ref1
    // 0,0,50, axis A to partner C gives 0,0,50 and the opposite question gives 0,0,-50.
    const SetUpData& s = State(ctx).setup;
    if (same(s.names[0].c_str(), axis) && same(s.names[1].c_str(), partner)) {
        put(s.ref1, out);
        return true;
    }
    if (same(s.names[1].c_str(), axis) && same(s.names[0].c_str(), partner)) {
        put(-1.0 * s.ref1, out);
        return true;
    }
    V3 a, p;
    if (!pivotOf(ctx, axis, a) || !pivotOf(ctx, partner, p)) {
        put({0, 0, 0}, out);
        return false;
    }
    // Both pivots are in world coordinates at the current axis values.
    put(p - a, out);
    return true;
}

// From the table axis to the face of its table: the studio shows it negated and hands the shown
// distance back through SetUp as reference 1.
bool RotPartRef(GlVar ctx, const char* axis, double out[3]) {
    const SetUpData& s = State(ctx).setup;
    // An empty second name marks a set-up with a single table axis; with two names ref1 is the
    // distance between them and RotRef answers.
    if (same(s.names[0].c_str(), axis) && s.names[1].empty()) {
        put(-1.0 * s.ref1, out);
        return true;
    }
    ZelAxis* a = FirstAxis(ctx, axis);
    V3 p;
    if (!AxisPivot(ctx, a, p)) {
        put({0, 0, 0}, out);
        return false;
    }
    // AxisPivot has already refused a null axis and one without a listed component, so
    // a->component can be read here.
    put(WorldOf(ctx, a->component).t - p, out);
    return true;
}

// From the face of the spindle to the head axis.
bool PivotRef(GlVar ctx, const char* axis, double out[3]) {
    const SetUpData& s = State(ctx).setup;
    if (same(s.pivot.c_str(), axis)) {
        put(s.ref2, out);
        return true;
    }
    V3 p;
    ZelComponent* tool = firstOfKind(ctx, kTool);
    if (!pivotOf(ctx, axis, p) || !tool) {
        put({0, 0, 0}, out);
        return false;
    }
    // The tool component's origin stands for the spindle face.
    put(p - WorldOf(ctx, tool).t, out);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Units

namespace {

// Blanks and quotes are dropped and case is ignored, so "mm" in quotes gives 1. The callers treat
// 0 as a refusal.
int unitCode(std::string_view u) {
    std::string s;
    for (char ch : u)
        if (ch != ' ' && ch != '\t' && ch != '"') s += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return s == "MM" ? 1 : s == "INCH" ? 2 : 0;
}

// The formats that carry the machine's length units: those of the linear axes' registers and
// those marked as following the project's units.
template <class F>
void eachLengthFormat(GlVar ctx, F&& f) {
    // Registers can share a format; the set makes sure f sees each one once.
    std::unordered_set<ZelFormat*> done;
    for (ZelAxis* a = ctx->mach->axes; a; a = a->next) {
        if (a->type != 1 || !a->name) continue;
        ZelRegister* r = project::FindRegister(ctx, a->regName ? a->regName : a->name);
        if (r && r->format && done.insert(r->format).second) f(r->format);
    }
    if (!ctx->prj) return;
    for (ZelRegister* r = ctx->prj->registers; r; r = r->next)
        if (r->format && (r->format->flags & 0x200) && done.insert(r->format).second) f(r->format);
}

} // namespace

bool InputUnits(GlVar ctx, const char* units) {
    int u = unitCode(units ? units : "");
    // Refused before the settings or a format are touched.
    if (!u) return false;
    ctx->settings->inputUnits = u;
    eachLengthFormat(ctx, [&](ZelFormat* f) { TextAssign(f->unitIn, u == 1 ? "MM" : "INCH"); });
    return true;
}

bool OutputUnits(GlVar ctx, const char* statement) {
    std::string_view s = statement ? statement : "";
    size_t open = s.find('('), close = s.rfind(')');
    // Without an opening bracket the head is empty and fails the test against UNIT below.
    std::string head(s.substr(0, open == std::string_view::npos ? 0 : open));
    while (!head.empty() && (head.back() == ' ' || head.back() == '\t')) head.pop_back();
    size_t lead = head.find_first_not_of(" \t");
    head = lead == std::string::npos ? "" : head.substr(lead);
    if (open == std::string_view::npos || close == std::string_view::npos || close < open || !same(head.c_str(), "UNIT"))
        return false;
    // In "UNIT(INCH)" the brackets are at 4 and 9, so four characters from 5 on are taken.
    int u = unitCode(s.substr(open + 1, close - open - 1));
    if (!u) return false;
    ctx->settings->outputUnits = u;
    // AddComponent gives new components this unit; InputUnits leaves it alone.
    ctx->mach->units = u;
    eachLengthFormat(ctx, [&](ZelFormat* f) { TextAssign(f->unitOut, u == 1 ? "MM" : "INCH"); });
    return true;
}

// ---------------------------------------------------------------------------------------------
// Motion during runs

namespace {

// The registers of the addresses blocks move axes with, found once: kept while no register has
// been freed and the register still has that name.
struct AxisRegisters : ContextPart {
    unsigned long long freed = 0;
    std::vector<std::pair<std::string, ZelRegister*>> found;
    ZelRegister* Of(GlVar ctx, const char* address) {
        // A freed register may be among the pointers kept, so the whole list is dropped as soon as
        // the count has changed.
        if (freed != project::RegistersFreed()) {
            found.clear();
            freed = project::RegistersFreed();
        }
        for (const auto& [name, r] : found)
            if (name == address) {
                // A register can be renamed without being freed; it is then looked up anew.
                if (r->name && std::strcmp(r->name, address) == 0) return r;
                break;
            }
        ZelRegister* r = project::FindRegister(ctx, address);
        // A missing register is not remembered, so one created later is found. The limit keeps the
        // linear search above short.
        if (r && found.size() < 16) found.emplace_back(address, r);
        return r;
    }
    void OnInitial() override { found.clear(); }
};

bool registerValue(GlVar ctx, const ZelWord* w, double& v) {
    if (ZelRegister* r = Part<AxisRegisters>(ctx).Of(ctx, w->address)) {
        // The register's number comes first; the word's own text is parsed only when the register
        // is missing or holds no number.
        if (r->value && r->value->kind == ZV_REAL) {
            v = r->value->u.d;
            return true;
        }
        if (r->value && r->value->kind == ZV_INT) {
            v = r->value->u.i;
            return true;
        }
    }
    return w->value && ParseReal(w->value, v) > 0;
}

} // namespace

namespace {

// Words of a block already visited, so that a damaged list that loops ends: a short block is
// scanned, a long one (rare) hashed.
class VisitedWords {
public:
    bool Insert(const ZelWord* w) {
        // The array is scanned even after it has filled up, because a loop can lead back to one of
        // the first words.
        for (size_t k = 0; k < count_; ++k)
            if (few_[k] == w) return false;
        if (count_ < kFew) {
            few_[count_++] = w;
            return true;
        }
        return many_.insert(w).second;
    }

private:
    static constexpr size_t kFew = 32;
    // Left uninitialised; only the first count_ entries are ever read.
    const ZelWord* few_[kFew];
    size_t count_ = 0;
    std::unordered_set<const ZelWord*> many_;
};

} // namespace

namespace {

// The word list from w ends: a damaged one that loops is found by the steps of a mark that is
// moved up at every power of two (no memory, a few steps per word).
bool ListEnds(const ZelWord* w) {
    const ZelWord* mark = w;
    size_t power = 1, steps = 0;
    while (w) {
        w = w->next;
        if (w == mark) return false;
        // The mark moves on after 1, 2, 4, 8 steps and so on, so in a loop the stretch eventually
        // exceeds its length. For a, b, a the mark moves to b after one step, and two steps later
        // w meets it.
        if (++steps == power) {
            mark = w;
            power *= 2;
            steps = 0;
        }
    }
    return true;
}

} // namespace

namespace {

// MoveAxesOfBlock past its quick answer (out of line, so that answer needs no frame).
[[gnu::noinline]] int MoveAxesOfWords(GlVar ctx, const ZelBlock* block) {
    int moved = 0;
    auto word = [&](const ZelWord* w) {
        if (!w->address || !(w->flags & 0x6)) return;
        double v = 0;
        bool have = false;
        // The search goes on after a match, since several axes may share a register and all of
        // them move.
        for (ZelAxis* a = ctx->mach->axes; a; a = a->next) {
            const char* key = a->regName && *a->regName ? a->regName : a->name;
            if (!same(key, w->address)) continue;
            // The value is fetched at the first matching axis only, so words that address no axis
            // cost no register lookup. A word without a number moves nothing.
            if (!have && !(have = registerValue(ctx, w, v))) break;
            // Words give rotary axes in degrees: 90 is stored as pi/2 and reported as 90 through
            // displayValue.
            SetAxisValue(a, a->type == 2 ? v * geom::kDeg : v);
            InvokeVoid(Callbacks().moveAxis, a, static_cast<const char*>(nullptr), &a->displayValue);
            ++moved;
        }
    };
    const ZelWord* first = firstWord(block);
    // One cheap pass decides the usual case. A list that loops is walked until a word repeats, so
    // each of its words acts once.
    if (ListEnds(first)) {
        for (const ZelWord* w = first; w; w = w->next) word(w);
    } else {
        VisitedWords seen;
        for (const ZelWord* w = first; w && seen.Insert(w); w = w->next) word(w);
    }
    // No slave is solved and no callback runs when nothing moved.
    if (!moved) return 0;
    // Slaves follow the axes that moved; each change is reported like a move, the marks are the
    // jog panel's and are not left behind.
    if (ExistSlave(ctx) && SlaveSolveAll(ctx, 0) > 0) {
        for (ZelAxis* a = ctx->mach->axes; a; a = a->next)
            if (a->flagsB & kAxisSolved) {
                a->flagsB &= ~kAxisSolved;
                InvokeVoid(Callbacks().moveAxis, a, static_cast<const char*>(nullptr), &a->displayValue);
            }
    }
    // Comes after the single reports, when axes and slaves have their final values.
    MoveAllAxes();
    // Slaves are not counted, and an axis addressed by two words counts twice.
    return moved;
}

}  // namespace

int MoveAxesOfBlock(GlVar ctx, const ZelBlock* block) {
    // A machine without axes moves none: its blocks need no scan.
    if (ctx->mach && !ctx->mach->axes) return 0;
    return MoveAxesOfWords(ctx, block);
}

void MoveAllAxes() {
    InvokeVoid(Callbacks().moveAll);
}

} // namespace zel::machine
