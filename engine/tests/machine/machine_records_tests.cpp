// The machine records as the studio edits them: components and axes, MachBuild's tree, ways and
// placements, homes, set-up references, units, the working plane, chain records and the motion
// of axes by register output.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "machine/machine.h"
#include "zelapi.h"

namespace {

// The engine's callbacks are plain functions without a user pointer, so what they report is
// collected in globals that each test reads afterwards. The fixture creates a fresh context and
// empties these globals before every test, then unhooks the callbacks before the context goes.
// Tests build records through the C interface or write their fields directly, call one engine
// entry point and compare the records and the collected calls.
std::vector<std::string> g_errors;
void onError(const char*, const char* text) {
    g_errors.push_back(text ? text : "");
}

struct Moved {
    std::string axis;
    double value;
};
std::vector<Moved> g_moved;
int g_all = 0;
// A null axis is kept as an empty name and a null value as NAN. NAN equals no number, so a call
// without a value fails the comparison in the test instead of crashing here.
void onAxis(ZelAxis* a, const char*, double* v) {
    g_moved.push_back({a ? a->name : "", v ? *v : NAN});
}
void onAll() {
    ++g_all;
}

// Texts placed in engine records have to come from the engine's allocator, because they are
// released with ZelAPI_POST_Free or together with their record. A literal or a std::string buffer
// could not be handed over that way. The extra byte holds the terminator.
char* engineText(const char* s) {
    char* t = ZelAPI_POST_GetCharMalloc(static_cast<int>(std::strlen(s)) + 1);
    std::strcpy(t, s);
    return t;
}

class Machine : public ::testing::Test {
protected:
    void SetUp() override {
        ctx = ZelAPI_CreatGlobalVar();
        ZelAPI_POST_Initial(ctx, 0, nullptr);
        g_errors.clear();
        g_moved.clear();
        g_all = 0;
        // Hooked last, after the context is initialised and the list is emptied, so a test that
        // expects exactly one message counts only its own.
        ZelAPI_LoadErrorCallback(onError);
    }
    void TearDown() override {
        // All three callbacks are dropped before the context is deleted, so nothing that happens
        // during deletion reaches the globals. The mimic callback is not among them; a test that
        // loads it has to unload it itself.
        ZelAPI_LoadErrorCallback(nullptr);
        ZelAPI_LoadPostMoveMachineAxisCallBack(nullptr);
        ZelAPI_LoadPostMoveMachineAllCallBack(nullptr);
        ZelAPI_DeleteGlobalVar(ctx);
    }
    // The mount is looked up by name at this moment, so a parent has to be added before its
    // children. A null mount makes a component without a parent.
    ZelComponent* comp(const char* name, int kind, const char* mount) {
        ZelComponent* c = ZelAPI_POST_AddComp(ctx, name);
        c->kind = kind;
        c->mount = mount ? ZelAPI_POST_gPpicec(ctx, mount) : nullptr;
        return c;
    }
    // The axis drives the component named here, which must already exist. The tests rely on the
    // defaults NewEngin derives from the axis letter for type, direction and limits.
    ZelAxis* axis(const char* name, const char* on) {
        ZelAxis* a = ZelAPI_POST_NewEngin(ctx, name);
        a->component = ZelAPI_POST_gPpicec(ctx, on);
        return a;
    }
    // A 4-axis machine: X moves the table, Z the head, B turns a rotary table about Y through
    // (0, 0, 50); the part sits on the rotary table, the tool (length 100 along -Z) in the head.
    void build4Axis() {
        comp("BASE", 0, nullptr);
        comp("TABLE", 1, "BASE");
        comp("ROTARY", 1, "TABLE");
        comp("PART", 5, "ROTARY");
        comp("HEAD", 2, "BASE");
        ZelComponent* tool = comp("TOOL", 3, "HEAD");
        tool->shape = 2;
        tool->geo[0] = 100;  // length
        tool->geo[1] = 5;    // radius
        tool->geo[5] = -1;   // pointing down
        tool->place[2] = 200;
        axis("X", "TABLE");
        axis("Z", "HEAD");
        ZelAxis* b = axis("B", "ROTARY");
        // The centre is kept in the context's state, keyed by the axis record, and is set before
        // the build. Its z of 50 is what turns the tool tip at z 100 into (-50, 0, 50) when B
        // stands at 90 degrees.
        zel::machine::State(ctx).centres[b] = {0, 0, 50};
        // A fatal assertion returns only from the function it stands in and needs that function to
        // return void, which is why this helper hands nothing back.
        ASSERT_EQ(ZelAPI_POST_MachBuild(ctx), 1);
    }
    GlVar ctx = nullptr;
};

TEST_F(Machine, BuildLinksTreeWaysAndTheToolInThePartFrame) {
    build4Axis();
    ZelMachine* m = ctx->mach;
    ZelComponent* base = ZelAPI_POST_gPpicec(ctx, "base");  // names without case
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(m->top, base);
    EXPECT_STREQ(base->firstChild->name, "TABLE");
    EXPECT_STREQ(base->firstChild->nextSib->name, "HEAD");
    EXPECT_EQ(base->firstChild->nextSib->prevSib, base->firstChild);
    struct Marker {
        const char* comp;
        int marker;
    } markers[] = {{"BASE", 0}, {"TABLE", -1}, {"ROTARY", -1}, {"PART", -1}, {"HEAD", 1}, {"TOOL", 1}};
    // The marker tells the two branches apart: -1 on the way from the base to the part, 1 on the
    // way to the tool, 0 for the base they share.
    for (const Marker& k : markers) EXPECT_EQ(ZelAPI_POST_gPpicec(ctx, k.comp)->chainMarker, k.marker) << k.comp;
    auto* way = static_cast<zel::machine::WayData*>(m->way);
    ASSERT_NE(way, nullptr);
    // The names are joined so that one comparison checks both which axes are on the way and their
    // order.
    std::string order;
    for (ZelAxis* a : way->axes) order += a->name;
    EXPECT_EQ(order, "BXZ");  // part side upwards, then the head side downwards
    EXPECT_EQ(ZelAPI_POST_gPpicec(ctx, "TABLE")->firstAxis, ZelAPI_POST_gEngin(ctx, "X"));

    // The zero mode chooses which point of the tool is reported. With the tool placed at z 200,
    // length 100 and radius 5, mode 1 gives its origin at 200, mode 3 the tip at 200 - 100 = 100,
    // and mode 2 the centre one radius above the tip at 105.
    struct Case {
        const char* what;
        double x, z, bDeg;
        int zero;
        double px, py, pz;  // tool point in the part frame
        double dx, dz;      // tool direction in the part frame
    } cases[] = {
        {"home, ORIGIN", 0, 0, 0, 1, 0, 0, 200, 0, -1},
        {"home, TIP", 0, 0, 0, 3, 0, 0, 100, 0, -1},
        {"home, CENTER", 0, 0, 0, 2, 0, 0, 105, 0, -1},
        {"table X +10 carries the part under the tool", 10, 0, 0, 3, -10, 0, 100, 0, -1},
        {"head Z -30", 0, -30, 0, 3, 0, 0, 70, 0, -1},
        {"B 90 about Y through z 50", 0, 0, 90, 3, -50, 0, 50, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Axis values persist between cases, so every case sets all three axes, even those it
        // leaves at zero.
        zel::machine::SetAxisValue(ZelAPI_POST_gEngin(ctx, "X"), c.x);
        zel::machine::SetAxisValue(ZelAPI_POST_gEngin(ctx, "Z"), c.z);
        // Rotary values are stored in radians while the table is written in degrees.
        zel::machine::SetAxisValue(ZelAPI_POST_gEngin(ctx, "B"), c.bDeg * M_PI / 180);
        m->zeroMode = c.zero;
        // The plane is worked out from the current axis values and zero mode, so the update has to
        // come after both are set.
        ZelAPI_UpdateSystemPlane(ctx);
        // The plane is a 4 by 4 matrix stored row by row: elements 3, 7 and 11 are the point, and
        // 2, 6 and 10 the tool direction. For B 90 the tip lies 50 above the pivot; seen from the
        // turned table that offset becomes (-50, 0, 0), and the direction (0, 0, -1) becomes (1,
        // 0, 0).
        EXPECT_NEAR(m->sysPlane[3], c.px, 1e-9);
        EXPECT_NEAR(m->sysPlane[7], c.py, 1e-9);
        EXPECT_NEAR(m->sysPlane[11], c.pz, 1e-9);
        EXPECT_NEAR(m->sysPlane[2], c.dx, 1e-9);
        EXPECT_NEAR(m->sysPlane[10], c.dz, 1e-9);
    }
    // The last case left B at 90 degrees, so this checks that setting the value in radians also
    // refreshed the display value in degrees.
    EXPECT_NEAR(ZelAPI_POST_gEngin(ctx, "B")->displayValue, 90, 1e-9);
}

// A curve axis carries its component along the track through its discrete positions; the value
// is the path length. Changing the positions changes the track.
TEST_F(Machine, CurveAxisFollowsItsTrack) {
    comp("BASE", 0, nullptr);
    comp("CARRIAGE", 1, "BASE");
    ZelAxis* t = axis("T", "CARRIAGE");
    t->type = 3;
    // Two positions of six numbers each, beginning with the point: (0, 0, 0) and (100, 0, 0). The
    // count stored in the axis is that of the numbers, 12, not that of the positions.
    const double line[12] = {0, 0, 0, 0, 0, 1, 100, 0, 0, 0, 0, 1};
    t->ndiscrete = 12;
    t->discrete = reinterpret_cast<double*>(ZelAPI_POST_GetCharMalloc(12 * 8));
    std::memcpy(t->discrete, line, sizeof line);
    ASSERT_EQ(ZelAPI_POST_MachBuild(ctx), 1);
    ZelComponent* c = ZelAPI_POST_gPpicec(ctx, "CARRIAGE");
    struct Case {
        double s, x, y;
    } cases[] = {{0, 0, 0}, {40, 40, 0}, {250, 100, 0}};  // clamped at the end of an open path
    for (const Case& k : cases) {
        zel::machine::SetAxisValue(t, k.s);
        zel::machine::Frame f = zel::machine::WorldOf(ctx, c);
        EXPECT_NEAR(f.t[0], k.x, 1e-9) << k.s;
        EXPECT_NEAR(f.t[1], k.y, 1e-9) << k.s;
    }
    // The numbers are changed in place and no rebuild follows. Elements 6 and 7 are x and y of the
    // second position, so the path now ends at (0, 100, 0) and a value of 40 must land at y 40; a
    // track remembered from the earlier calls would still give x 40.
    t->discrete[6] = 0;  // now the path runs along Y
    t->discrete[7] = 100;
    zel::machine::SetAxisValue(t, 40);
    zel::machine::Frame f = zel::machine::WorldOf(ctx, c);
    EXPECT_NEAR(f.t[1], 40, 1e-9);
}

TEST_F(Machine, MountCycleIsBrokenAndReported) {
    comp("A", 1, nullptr);
    comp("B", 1, "A");
    comp("C", 1, "B");
    // The helper can only mount on a component that exists already, so the ring is closed
    // afterwards by hand: A on C, C on B, B on A.
    ZelAPI_POST_gPpicec(ctx, "A")->mount = ZelAPI_POST_gPpicec(ctx, "C");
    EXPECT_EQ(ZelAPI_POST_MachBuild(ctx), 0);
    // The ring is reported once, not once per component in it.
    ASSERT_EQ(g_errors.size(), 1u);
    EXPECT_NE(g_errors[0].find("machine mount cycle"), std::string::npos);
    // All three mounts are cleared, not just the link that closes the ring. The build returns 0
    // but still leaves a top component.
    for (const char* n : {"A", "B", "C"}) EXPECT_EQ(ZelAPI_POST_gPpicec(ctx, n)->mount, nullptr) << n;
    EXPECT_NE(ctx->mach->top, nullptr);
}

// The studio's rebuild of the components: axis component fields hold name texts while it deletes
// and re-points components; nothing of that may be read as a record.
TEST_F(Machine, StudioRebuildWithNameTextsInAxisFields) {
    build4Axis();
    for (ZelAxis* a = ctx->mach->axes; a; a = a->next) {
        // The name is read through the component pointer before the same field is overwritten with
        // a text. Until the second loop puts a record back, the field must not be followed as a
        // component; bit 0x8000 is set for exactly that time.
        const char* owner = a->component->name;
        a->component = reinterpret_cast<ZelComponent*>(engineText(owner));
        a->chainNext = nullptr;
        a->flagsA |= 0x8000;
    }
    // The components' own axis lists are emptied as well, so the final build has to link them
    // again from the axes.
    for (ZelComponent* c = ctx->mach->components; c; c = c->next) c->firstAxis = nullptr;
    ZelComponent* head = ZelAPI_POST_gPpicec(ctx, "HEAD");
    head->flags |= 4;  // dropped on OK
    ZelAPI_POST_ReplaceFuncComp(ctx, head, head);
    EXPECT_EQ(ZelAPI_POST_DeltComp(ctx, "HEAD"), 1);
    EXPECT_EQ(ZelAPI_POST_gPpicec(ctx, "HEAD"), nullptr);
    EXPECT_EQ(ZelAPI_POST_gPpicec(ctx, "TOOL")->mount, nullptr);  // its mount is gone
    ZelAPI_POST_ReplaceFuncComp(ctx, head, ZelAPI_POST_gPpicec(ctx, "TABLE"));  // a stale record: compared only
    // The successor is fetched first because the body may delete the axis it stands on.
    for (ZelAxis* a = ctx->mach->axes, *n; a; a = n) {
        n = a->next;
        // The text is taken out of the field before the lookup result replaces it, as it still has
        // to be searched for and then freed.
        char* owner = reinterpret_cast<char*>(a->component);
        // X and B find TABLE and ROTARY again. Z held the name HEAD, which is deleted, so its
        // lookup gives null and the axis is removed below.
        a->component = ZelAPI_POST_gPpicec(ctx, owner);
        // ZelAPI_POST_Free takes the address of a void pointer, hence the extra variable.
        void* p = owner;
        ZelAPI_POST_Free(&p);
        a->flagsA &= ~0x8000u;
        if (!a->component) ZelAPI_POST_DltEngin(ctx, nullptr, a);
    }
    EXPECT_EQ(ZelAPI_POST_gEngin(ctx, "Z"), nullptr);
    ASSERT_EQ(ZelAPI_POST_MachBuild(ctx), 1);
    EXPECT_EQ(ZelAPI_POST_gPpicec(ctx, "TABLE")->firstAxis, ZelAPI_POST_gEngin(ctx, "X"));
}

TEST_F(Machine, ComponentsAndAxesFindCreateDelete) {
    ZelComponent* c = ZelAPI_POST_AddComp(ctx, "TABLE");
    // Adding a name that exists, in whatever case, returns the existing component and makes no
    // second one.
    EXPECT_EQ(ZelAPI_POST_AddComp(ctx, "table"), c);
    c->ref = static_cast<ZelReference*>(std::calloc(1, sizeof(ZelReference)));
    c->ref->name = engineText("BASE.REF");
    ZelAPI_POST_DltPicRef(c);
    EXPECT_EQ(c->ref, nullptr);

    // The first letter decides the defaults and a digit after it changes nothing: A1 is treated as
    // A. A, B and C are rotary (type 2) about X, Y and Z with limits of 360 either way; X and Y
    // are linear (type 1) with 999. W has no direction of its own and gets that of X, with
    // 999.999.
    struct Letter {
        const char* name;
        int type;
        double dx, dy, dz, max;
    } letters[] = {{"A1", 2, 1, 0, 0, 360}, {"B", 2, 0, 1, 0, 360},  {"C", 2, 0, 0, 1, 360},
                   {"X2", 1, 1, 0, 0, 999}, {"Y", 1, 0, 1, 0, 999}, {"W", 1, 1, 0, 0, 999.999}};
    for (const Letter& l : letters) {
        SCOPED_TRACE(l.name);
        ZelAxis* a = ZelAPI_POST_NewEngin(ctx, l.name);
        ASSERT_NE(a, nullptr);
        // A second call with the same name hands back the same axis, so callers may use it to find
        // or create.
        EXPECT_EQ(ZelAPI_POST_NewEngin(ctx, l.name), a);
        EXPECT_EQ(a->type, l.type);
        EXPECT_EQ(a->dir[0], l.dx);
        EXPECT_EQ(a->dir[1], l.dy);
        EXPECT_EQ(a->dir[2], l.dz);
        EXPECT_EQ(a->maximum, l.max);
        EXPECT_EQ(a->minimum, -l.max);
        EXPECT_TRUE(a->flagsA & (1u << 30));
    }
    ZelAxis* b = ZelAPI_POST_gEngin(ctx, "b");
    ZelAPI_POST_SetCurEngn(ctx, b);
    EXPECT_EQ(ZelAPI_POST_GetCurEngn(ctx), b);
    EXPECT_EQ(ZelAPI_POST_DltEngin(ctx, nullptr, b), 1);
    // Deleting the current axis must also clear the current pointer, or it would refer to a freed
    // record.
    EXPECT_EQ(ZelAPI_POST_GetCurEngn(ctx), nullptr);
    // An axis can be deleted by name or by record. Deleting a name that is no longer there returns
    // 0.
    EXPECT_EQ(ZelAPI_POST_DltEngin(ctx, "W", nullptr), 1);
    EXPECT_EQ(ZelAPI_POST_DltEngin(ctx, "W", nullptr), 0);
    EXPECT_EQ(ZelAPI_POST_MachInit(ctx, 0), 1);
    EXPECT_EQ(ctx->mach->axes, nullptr);
    EXPECT_EQ(ctx->mach->components, nullptr);
}

TEST_F(Machine, HomesByExactNameWithReplacedEntries) {
    ASSERT_NE(ZelAPI_POST_NewHome(ctx, "H1"), nullptr);
    ZelAPI_POST_NewHome(ctx, "H2");
    // Home names are compared exactly, unlike the names of components and axes.
    EXPECT_EQ(ZelAPI_POST_GetHomeByName(ctx, "h1"), nullptr);
    EXPECT_EQ(ZelAPI_POST_NewHome(ctx, "H1"), ZelAPI_POST_GetHomeByName(ctx, "H1"));
    EXPECT_EQ(ZelAPI_POST_AddEngineToHome(ctx, "H1", "X", 10, 1), 1);
    EXPECT_EQ(ZelAPI_POST_AddEngineToHome(ctx, "H1", "Z", 50, 2), 1);
    EXPECT_EQ(ZelAPI_POST_AddEngineToHome(ctx, "H1", "X", -5, 3), 1);  // replaces X
    EXPECT_EQ(ZelAPI_POST_AddEngineToHome(ctx, "NONE", "X", 1, 1), 0);
    ZelHome* h = ZelAPI_POST_GetHomeByName(ctx, "H1");
    // Three entries were added but the second X overwrote the first in its slot, so the count
    // stays 2 and X is still at index 0, now with value -5 and priority 3.
    ASSERT_EQ(h->count, 2);
    EXPECT_STREQ(h->axes[0], "X");
    EXPECT_EQ(h->values[0], -5);
    EXPECT_EQ(h->priorities[0], 3);
    EXPECT_EQ(ZelAPI_POST_DeleteEngFromHome(ctx, "H1", "X"), 1);
    // Removing an entry closes the gap: Z moves from index 1 to 0 and its value has to move along
    // with its name.
    ASSERT_EQ(h->count, 1);
    EXPECT_STREQ(h->axes[0], "Z");
    EXPECT_EQ(h->values[0], 50);
    EXPECT_EQ(ZelAPI_POST_DeleteHome(ctx, "H1"), 1);
    ZelHomeItem* list = ZelAPI_POST_GetHomeList(ctx);
    ASSERT_NE(list, nullptr);
    EXPECT_STREQ(list->home->name, "H2");
    EXPECT_EQ(list->next, nullptr);
}

TEST_F(Machine, SetUpReferencesRoundTripAsTheStudioShowsThem) {
    build4Axis();
    double v[3];
    // Not set up: measured on the machine. B pivots at z 50 above the rotary table's origin.
    ASSERT_EQ(ZelAPI_POST_GetRotPartRef(ctx, "B", v), 1);
    EXPECT_NEAR(v[2], -50, 1e-9);
    const char* names[2] = {"B", nullptr};
    double ref1[3] = {1, 2, 3}, ref2[3] = {0, 0, 7}, frame[9] = {0, 0, 0, 1, 0, 0, 0, 0, 1};
    ASSERT_EQ(ZelAPI_POST_SetUp(ctx, names, ref1, "C", ref2, frame, "TIP", 0), 1);
    EXPECT_EQ(ctx->mach->zeroMode, 3);
    // The reference was stored from (1, 2, 3) and comes back as (-1, ..., -3). The pivot reference
    // below keeps its sign: 7 in, 7 out.
    ZelAPI_POST_GetRotPartRef(ctx, "B", v);  // shown negated, handed back as shown
    EXPECT_EQ(v[0], -1);
    EXPECT_EQ(v[2], -3);
    ZelAPI_POST_GetPivotRef(ctx, "C", v);
    EXPECT_EQ(v[2], 7);
    const char* pair[2] = {"A", "B"};
    ASSERT_EQ(ZelAPI_POST_SetUp(ctx, pair, ref1, nullptr, ref2, frame, "RTCP", 0), 1);
    // The reference between two rotary axes depends on the order of the names: B then A gives y 2,
    // A then B gives -2.
    ZelAPI_POST_GetRotRef(ctx, "B", "A", v);
    EXPECT_EQ(v[1], 2);
    ZelAPI_POST_GetRotRef(ctx, "A", "B", v);
    EXPECT_EQ(v[1], -2);
    EXPECT_EQ(ZelAPI_POST_SetUp(ctx, pair, ref1, nullptr, ref2, frame, "SIDEWAYS", 0), 0);
    // An unknown name for the zero point makes the call fail and also resets the mode to 0; the
    // earlier mode does not survive.
    EXPECT_EQ(ctx->mach->zeroMode, 0);
    ZelAPI_LoadMachiningZero(0, ctx);
    EXPECT_EQ(ctx->mach->zeroMode, -1);
}

TEST_F(Machine, UnitsGoToTheLinearAxisRegisters) {
    ZelAPI_POST_NewEngin(ctx, "X");
    ZelAPI_POST_NewEngin(ctx, "B");
    ZelRegister* x = ZelAPI_POST_AddAddr(ctx, "X");
    ZelRegister* b = ZelAPI_POST_AddAddr(ctx, "B");
    ASSERT_TRUE(x && x->format && b && b->format);
    // The unit may be null, so it is copied into a string before the conversion and null is
    // treated as empty on both sides.
    std::string bOut = b->format->unitOut ? b->format->unitOut : "";
    EXPECT_EQ(ZelAPI_POST_UnitsConv(ctx, "MM", nullptr), 1);
    EXPECT_EQ(ZelAPI_POST_MachUnit(ctx, "UNIT(\"INCH\")"), 1);
    EXPECT_STREQ(x->format->unitIn, "MM");
    EXPECT_STREQ(x->format->unitOut, "INCH");
    EXPECT_EQ(b->format->unitOut ? b->format->unitOut : "", bOut);  // rotary registers keep theirs
    // The settings hold units as codes, 1 for MM and 2 for INCH, next to the texts in the register
    // formats. The machine takes the output unit.
    EXPECT_EQ(ctx->settings->inputUnits, 1);
    EXPECT_EQ(ctx->settings->outputUnits, 2);
    EXPECT_EQ(ctx->mach->units, 2);
    // An unknown unit, a wrong keyword, missing brackets and an empty statement are each refused.
    for (const char* bad : {"UNIT(\"FEET\")", "UNITS(MM)", "UNIT MM", ""})
        EXPECT_EQ(ZelAPI_POST_MachUnit(ctx, bad), 0) << bad;
    EXPECT_EQ(ZelAPI_POST_UnitsConv(ctx, "CM", nullptr), 0);
    // The refused CM left the earlier input unit in place.
    EXPECT_STREQ(x->format->unitIn, "MM");
}

TEST_F(Machine, WorkPlaneStatements) {
    // Options followed by 0 add no bit. ON with TOOL,1 gives 0x9, and MACHINE,1 adds 0x10, hence
    // 0x19 for the first statement. Keywords may be in lower case with blanks around them, and an
    // empty field after an axis is accepted. Refused are an option without its 0 or 1, an axis
    // without its last number, four axes, missing brackets and an open quote.
    struct Case {
        const char* text;
        int ok;
        unsigned flags;
        int naxes;
    } cases[] = {
        {"WPLANE(ON,TOOL,1,MACHINE,1,INDEPENDENT,0,BACK,0,ONCE,0,CHANGE,0,MACRO,0,LINEAR,0,RAPID,0,CYCLE,0)", 1,
         0x1 | 0x8 | 0x10, 0},
        {"WPLANE(OFF,IJK,1,PLANE,1,VECTOR,1,INDEPENDENT,1,BACK,1,ONCE,1,CHANGE,1,MACRO,1,LINEAR,1,RAPID,1,CYCLE,1)",
         1, 0x2 | 0x4 | 0x40 | 0x100 | 0x200 | 0x400 | 0x800 | 0x1000 | 0x2000 | 0x4000 | 0x10000, 0},
        {"WPLANE(ON,TOOL,1,AXIS,\"A\",1,0,0,-90.0000,90.0000,0.5000,,AXIS,\"C\",0,0,1,-360,360,1)", 1, 0x9, 2},
        {"wplane( on , tool , 1 )", 1, 0x9, 0},
        {"WPLANE(ON,SIDEWAYS,1)", 0, 0, 0},
        {"WPLANE(ON,TOOL)", 0, 0, 0},
        {"WPLANE(ON,AXIS,\"A\",1,0,0,-90,90)", 0, 0, 0},
        {"WPLANE(ON,AXIS,\"A\",1,0,0,-90,90,1,AXIS,\"B\",0,1,0,-9,9,1,AXIS,\"C\",0,0,1,-9,9,1,AXIS,\"D\",0,0,1,-9,9,1)",
         0, 0, 0},
        {"WPLANE ON", 0, 0, 0},
        {"WPLANE(ON,AXIS,\"A,1,0,0)", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ZelAPI_POST_WplaneInit(ctx);
        // The odd start value serves both outcomes: a refused statement must leave it untouched,
        // and an accepted one must replace it whole, since any bit left over would spoil the
        // comparison.
        ctx->mach->wplane.flags = 0xdead;  // what a failure must leave
        EXPECT_EQ(ZelAPI_POST_WplaneST(ctx, c.text), c.ok);
        if (!c.ok) {
            EXPECT_EQ(ctx->mach->wplane.flags, 0xdeadu);
            continue;
        }
        EXPECT_EQ(ctx->mach->wplane.flags, c.flags);
        EXPECT_EQ(ctx->mach->wplane.naxes, c.naxes);
    }
    // The loop ended on refused statements, so the one with two axes is read again before its axis
    // fields are checked.
    ZelAPI_POST_WplaneST(ctx, cases[2].text);
    const ZelWPlaneAxis& c = ctx->mach->wplane.axes[1];
    EXPECT_STREQ(c.name, "C");
    EXPECT_EQ(c.vec[2], 1);
    EXPECT_EQ(c.min, -360);
    EXPECT_EQ(c.step, 1);
    EXPECT_EQ(ctx->mach->wplane.axes[0].step, 0.5);
    // Initialising clears the flags and sets the diagonal of the matrix to 1.
    ZelAPI_POST_WplaneInit(ctx);
    EXPECT_EQ(ctx->mach->wplane.flags, 0u);
    EXPECT_EQ(ctx->mach->wplane.m[1][1], 1);
}

// The studio fills chain records with its own engine texts and name arrays; the engine frees them.
TEST_F(Machine, ChainRecordsAndTheToolChangeMotion) {
    std::vector<int> pockets;
    std::vector<double> steps;
    // Only a lambda without captures converts to the plain function pointer the callback needs. A
    // static variable can be used without capturing it, so it carries the address of the local
    // list into the lambda.
    static std::vector<std::pair<int, double>>* seen = nullptr;
    std::vector<std::pair<int, double>> got;
    seen = &got;
    ZelAPI_LoadPostMimicCallBack([](MimicRecord* r) {
        if (r->type == 25) {
            auto* d = static_cast<MimicChainData*>(r->payload);
            EXPECT_STREQ(d->chain, "MAG");
            seen->push_back({d->pocket, d->stepDeg});
        }
    });
    // With no chain in the context there is nothing to move, and the call says so with false.
    EXPECT_FALSE(zel::machine::ChainToolChange(ctx, 3));
    ZelChain* c = ZelAPI_CreateChain(2, ctx);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->position, 1);
    c->name = engineText("MAG");
    c->wheels[0] = {{0, 0, 0}, 100, 1};
    c->wheels[1] = {{500, 0, 0}, 100, 1};
    c->normal[2] = 1;
    c->connection[1] = -100;
    // This is the number of pockets on the belt; the step length and the wrap of tool numbers both
    // follow from it.
    c->copiedAmount = 10;
    c->parent = engineText("BASE");
    c->nchildren = 2;
    c->children = reinterpret_cast<char**>(ZelAPI_POST_GetCharMalloc(2 * 8));
    c->children[0] = engineText("POCKET");
    EXPECT_EQ(ZelAPI_GetChain("mag", ctx), c);
    EXPECT_EQ(ZelAPI_GetChainStart(ctx), c);
    EXPECT_TRUE(zel::machine::ChainToolChange(ctx, 3));
    EXPECT_TRUE(zel::machine::ChainToolChange(ctx, 12));  // ten pockets: tool 12 sits in pocket 2
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].first, 3);
    EXPECT_EQ(got[1].first, 2);
    // belt: two half circles of radius 100 and two 500 segments; a tenth of it per pocket
    double step = (2 * M_PI * 100 + 1000) / 10;
    EXPECT_NEAR(c->stepLength, step, 1e-6);
    EXPECT_NEAR(got[0].second, step / 100 * 180 / M_PI, 1e-6);
    // The fixture does not unhook this callback, and the list it writes to ends with this test.
    ZelAPI_LoadPostMimicCallBack(nullptr);
    ZelAPI_DeleteAllChain(ctx);
    EXPECT_EQ(ZelAPI_GetChainStart(ctx), nullptr);
    ZelAPI_CreateChain(0, ctx);  // freed with the context
}

TEST_F(Machine, RegisterOutputMovesItsAxes) {
    ZelAxis* x = ZelAPI_POST_NewEngin(ctx, "X");
    ZelAxis* b = ZelAPI_POST_NewEngin(ctx, "B");
    ZelAxis* y = ZelAPI_POST_NewEngin(ctx, "Y");
    // Y gets a register name that differs from its own, so the word Y1 below must be matched
    // through that name.
    y->regName = engineText("Y1");
    ZelAPI_LoadPostMoveMachineAxisCallBack(onAxis);
    ZelAPI_LoadPostMoveMachineAllCallBack(onAll);
    ZelWord w[4] = {};
    // Four words but only three moves: G belongs to no axis here.
    const char* text[4][2] = {{"G", "1"}, {"X", "12.5"}, {"B", "90."}, {"Y1", "-3"}};
    for (int i = 0; i < 4; ++i) {
        w[i].address = const_cast<char*>(text[i][0]);
        w[i].value = const_cast<char*>(text[i][1]);
        w[i].flags = 0x2;
        w[i].next = i < 3 ? &w[i + 1] : nullptr;
    }
    ZelBlock block{&w[0], &w[3], 1};
    // The return value counts the moved axes. The callback receives display values, so B reports
    // 90 while the axis itself holds pi / 2, and move-all comes once for the whole block.
    EXPECT_EQ(zel::machine::MoveAxesOfBlock(ctx, &block), 3);
    ASSERT_EQ(g_moved.size(), 3u);
    EXPECT_EQ(g_moved[0].axis, "X");
    EXPECT_EQ(g_moved[0].value, 12.5);
    EXPECT_EQ(g_moved[1].axis, "B");
    EXPECT_EQ(g_moved[1].value, 90);
    EXPECT_NEAR(b->value, M_PI / 2, 1e-12);
    EXPECT_EQ(g_moved[2].axis, "Y");
    EXPECT_EQ(x->value, 12.5);
    EXPECT_EQ(g_all, 1);
    // A slave of X follows in the same block, before move-all.
    ZelAxis* s = ZelAPI_POST_NewEngin(ctx, "W");
    s->flagsB |= 0x100;
    s->slaveExpr = engineText("MACHINE.X.VALUE + 1");
    g_moved.clear();
    // The slave is moved and reported but not counted, so the result stays 3 while four moves
    // arrive. Its value is computed from the X just set: 12.5 + 1 = 13.5.
    EXPECT_EQ(zel::machine::MoveAxesOfBlock(ctx, &block), 3);
    ASSERT_EQ(g_moved.size(), 4u);
    EXPECT_EQ(g_moved[3].axis, "W");
    EXPECT_EQ(g_moved[3].value, 13.5);
    EXPECT_EQ(s->flagsB & 0x200, 0u);
    EXPECT_EQ(g_all, 2);
    for (ZelWord& k : w) k.flags = 0;  // words that are not output move nothing
    EXPECT_EQ(zel::machine::MoveAxesOfBlock(ctx, &block), 0);
    // Move-all is left out when no axis moved.
    EXPECT_EQ(g_all, 2);
}

// A damaged word list that loops back ends after each word was seen once, short or long.
TEST_F(Machine, LoopingWordListEnds) {
    ZelAPI_POST_NewEngin(ctx, "X");
    ZelAPI_LoadPostMoveMachineAxisCallBack(onAxis);
    ZelAPI_LoadPostMoveMachineAllCallBack(onAll);
    // The sizes run from a word that points to itself up to a list of 1000.
    for (size_t n : {1u, 2u, 3u, 80u, 1000u}) {
        SCOPED_TRACE(n);
        std::vector<ZelWord> w(n);
        for (size_t i = 0; i < n; ++i) {
            // X stands at the even indices, so a list of n words holds (n + 1) / 2 of them: 3
            // words give 2 moves, 80 give 40.
            w[i].address = const_cast<char*>(i % 2 ? "G" : "X");
            w[i].value = const_cast<char*>("1.5");
            w[i].flags = 0x2;
            // The last word links back to the middle, not to the first: with n = 3 it points to
            // index 1. Comparing each word with the head of the list alone would therefore not end
            // the walk.
            w[i].next = i + 1 < n ? &w[i + 1] : &w[n / 2];
        }
        ZelBlock block{&w[0], &w[n - 1], 1};
        g_moved.clear();
        EXPECT_EQ(zel::machine::MoveAxesOfBlock(ctx, &block), static_cast<int>((n + 1) / 2));
        EXPECT_EQ(g_moved.size(), (n + 1) / 2);
    }
}

} // namespace
