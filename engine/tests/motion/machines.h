// Five-axis test machines built through the engine's machine records.
#pragma once

#include <cstring>
#include <string>

#include "machine/machine.h"
#include "zelapi.h"

namespace motiontest {

enum class Kind { HeadHeadAB, TableTableAC, HeadTableBC };

inline const char* NameOf(Kind k) {
    return k == Kind::HeadHeadAB ? "head-head AB" : k == Kind::TableTableAC ? "table-table AC" : "head-table BC";
}

struct MachineBuilder {
    GlVar ctx;
    ZelComponent* comp(const char* name, int kind, const char* mount) {
        ZelComponent* c = ZelAPI_POST_AddComp(ctx, name);
        c->kind = kind;
        c->mount = mount ? ZelAPI_POST_gPpicec(ctx, mount) : nullptr;
        return c;
    }
    ZelAxis* axis(const char* name, const char* on, double min = 0, double max = 0) {
        ZelAxis* a = ZelAPI_POST_NewEngin(ctx, name);
        a->component = ZelAPI_POST_gPpicec(ctx, on);
        if (min < max) {
            a->minimum = min;
            a->maximum = max;
        }
        return a;
    }
    void centre(const char* axisName, double x, double y, double z) {
        zel::machine::State(ctx).centres[ZelAPI_POST_gEngin(ctx, axisName)] = {x, y, z};
    }
    // The tool: a cylinder of length 100 pointing down from z 200 of its holder.
    void tool(const char* on) {
        ZelComponent* t = comp("TOOL", 3, on);
        t->shape = 2;
        t->geo[0] = 100;
        t->geo[1] = 5;
        t->geo[5] = -1;
        t->place[2] = 200;
    }
    // Head-head AB: X Y Z carry the head; A (about X) then B (about Y) turn it about the pivot at
    // z 300, 200 above the tool tip.
    // Table-table AC: X Y Z carry the head; A tilts the cradle about X through z 50, C turns the
    // part on it about Z.
    // Head-table BC: X Y Z carry the head, B turns it about Y through the pivot at z 300; C turns
    // the table about Z.
    void build(Kind k, double bMin = -150, double bMax = 150, double cMin = -360, double cMax = 360) {
        comp("BASE", 0, nullptr);
        comp("HEADX", 2, "BASE");
        comp("HEADY", 2, "HEADX");
        comp("HEADZ", 2, "HEADY");
        axis("X", "HEADX");
        axis("Y", "HEADY");
        axis("Z", "HEADZ");
        switch (k) {
        case Kind::HeadHeadAB:
            comp("TABLE", 1, "BASE");
            comp("PART", 5, "TABLE");
            comp("HEADA", 2, "HEADZ");
            comp("HEADB", 2, "HEADA");
            axis("A", "HEADA");
            axis("B", "HEADB", bMin, bMax);
            centre("A", 0, 0, 300);
            centre("B", 0, 0, 300);
            tool("HEADB");
            break;
        case Kind::TableTableAC:
            comp("CRADLE", 1, "BASE");
            comp("ROTARY", 1, "CRADLE");
            comp("PART", 5, "ROTARY");
            axis("A", "CRADLE", -110, 110);
            axis("C", "ROTARY", cMin, cMax);
            centre("A", 0, 0, 50);
            centre("C", 0, 0, 50);
            tool("HEADZ");
            break;
        case Kind::HeadTableBC:
            comp("ROTARY", 1, "BASE");
            comp("PART", 5, "ROTARY");
            comp("HEADB", 2, "HEADZ");
            axis("C", "ROTARY", cMin, cMax);
            axis("B", "HEADB", bMin, bMax);
            centre("B", 0, 0, 300);
            tool("HEADB");
            break;
        }
        ZelAPI_POST_MachBuild(ctx);
    }
};

} // namespace motiontest
