/*
 * Turns the engine's current axis into plain values and back, and brings registers, function codes
 * and component links in line with the machine. LoadAxisDetails and StoreAxisDetails mirror each
 * other field by field, with directions and discrete positions passing through text. A direction
 * is a vector and a sign: text read for a linear axis puts the minus into the vector, while a
 * rotary axis keeps it in the sign. SyncAxisRegisters and RelinkMachineComponents ignore the
 * current axis and walk the whole machine.
 */
#include "controller/MachineAxis.h"

#include "core/QuintarDoc.h"
#include "core/Services.h"
#include "core/StudioState.h"
#include "settings/protocol/MenuBlocks.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace quintar::controller {
namespace {

GlVar Context() {
    CQuintarDoc* doc = GetActiveProjectDoc();
    return doc ? doc->Context() : nullptr;
}

std::string Text(const char* s) { return s ? s : ""; }

// Frees the old text first, so an empty value ends with no text stored at all. The extra byte is
// for the closing zero.
void SetText(char*& field, const std::string& value) {
    ZelAPI_POST_Free(reinterpret_cast<void**>(&field));
    if (value.empty()) return;
    field = ZelAPI_POST_GetCharMalloc(static_cast<int>(value.size()) + 1);
    std::memcpy(field, value.c_str(), value.size() + 1);
}

// Bits count from 0: switching on bit 3 turns 0x2 into 0xA, and the other bits keep their state.
void SetBit(unsigned& word, int bit, bool on) {
    if (on) word |= 1u << bit;
    else word &= ~(1u << bit);
}

ZelRegister* AxisRegister(GlVar ctx, const ZelAxis* a) {
    return ctx && a && a->name ? ZelAPI_POST_LookAddr(ctx, a->name) : nullptr;
}

} // namespace

const char* const kDirectionTexts[6] = {"(+)horizontal", "(-)horizontal", "(+)into",
                                        "(-)into",       "(+)vertical",   "(-)vertical"};

// Components below 1e-6 count as zero, so rounding noise does not make a straight direction
// oblique. For a straight one the code is twice the component's index, plus 1 when sign times
// component is negative: (0,-1,0) gives 3 with sign 1 and 2 with sign -1.
int AxisDirectionCode(double x, double y, double z, int sign) {
    const double v[3] = {std::fabs(x) < 1e-6 ? 0 : x, std::fabs(y) < 1e-6 ? 0 : y, std::fabs(z) < 1e-6 ? 0 : z};
    const int nonZero = (v[0] != 0) + (v[1] != 0) + (v[2] != 0);
    if (nonZero >= 2) return sign >= 1 ? 6 : 7;
    for (int i = 0; i < 3; ++i) {
        if (sign * v[i] > 0) return 2 * i;
        if (sign * v[i] < 0) return 2 * i + 1;
    }
    // Reached by the zero vector or a sign of 0, which therefore read as "(+)horizontal".
    return 0;
}

std::string AxisDirectionText(const double dir[3], int sign) {
    const int code = AxisDirectionCode(dir[0], dir[1], dir[2], sign);
    if (code < 6) return kDirectionTexts[code];
    // Codes 6 and 7 have no fixed text, so the vector is written out: (0.5,0,0.5) with sign 1
    // gives "(+)0.500000,0.000000,0.500000".
    char buf[160];
    std::snprintf(buf, sizeof buf, "(%c)%f,%f,%f", sign == 1 ? '+' : '-', dir[0], dir[1], dir[2]);
    return buf;
}

bool ReadAxisDirection(const std::string& text, bool rotary, double dir[3], int& sign) {
    // The outputs are reset first, so a text that cannot be read leaves a zero vector.
    dir[0] = dir[1] = dir[2] = 0;
    sign = 1;
    for (int code = 0; code < 6; ++code) {
        if (text != kDirectionTexts[code]) continue;
        const bool negative = code % 2 == 1;
        // Half the code is the component and an odd code is negative. "(-)into" is code 3, so it
        // sets component 1: to -1 with sign 1 for a linear axis, to 1 with sign -1 for a rotary
        // one.
        dir[code / 2] = negative && !rotary ? -1 : 1;
        if (negative && rotary) sign = -1;
        return true;
    }
    double x = 0, y = 0, z = 0;
    int s = 1;
    if (!ParseDirectionVector(text.c_str(), x, y, z, s)) {
        // A rotary axis keeps the minus of its text even when the vector behind it cannot be read.
        if (rotary && text.rfind("(-)", 0) == 0) sign = -1;
        return false;
    }
    // A linear axis takes the minus into the vector: 1,0,1 with sign -1 becomes -1,0,-1 with sign
    // 1.
    if (s == -1 && !rotary) {
        x = -x, y = -y, z = -z;
        s = 1;
    }
    dir[0] = x, dir[1] = y, dir[2] = z;
    sign = s == -1 ? -1 : 1;
    return true;
}

// Two decimals each: 0 and 22.5 give "0.00, 22.50".
std::string FormatDiscretePositions(const std::vector<double>& values) {
    std::string out;
    char buf[64];
    for (size_t i = 0; i < values.size(); ++i) {
        std::snprintf(buf, sizeof buf, i ? ", %.2f" : "%.2f", values[i]);
        out += buf;
    }
    return out;
}

// Neighbouring separators leave empty pieces, which are skipped, so the comma and blank written by
// FormatDiscretePositions count as one gap. "10, 20;30" gives 10, 20 and 30.
std::vector<double> ParseDiscretePositions(const std::string& text) {
    std::vector<double> out;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t end = text.find_first_of(" ,\t\n\r;", pos);
        const std::string piece = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        if (!piece.empty()) out.push_back(ZelAPI_POST_GetRel(piece.c_str()));
        if (end == std::string::npos) break;
        pos = end + 1;
    }
    return out;
}

bool LoadAxisDetails(AxisDetails& d) {
    GlVar ctx = Context();
    ZelAxis* a = ctx ? ZelAPI_POST_GetCurEngn(ctx) : nullptr;
    if (!a) return false;
    d.name = Text(a->name);
    d.component = a->component ? Text(a->component->name) : "";
    // An axis without a register name of its own shows the axis name; StoreAxisDetails turns equal
    // names back into no register name.
    d.reg = a->regName ? Text(a->regName) : d.name;
    d.channel = Text(a->channel);
    d.type = a->type;
    d.direction = AxisDirectionText(a->dir, a->sign);
    // Without an array the count is taken as 0, so the range is empty and the null pointer is
    // never read.
    d.discrete = FormatDiscretePositions(std::vector<double>(a->discrete, a->discrete + (a->discrete ? a->ndiscrete : 0)));
    d.minimum = a->minimum, d.maximum = a->maximum, d.home = a->home, d.feed = a->feed, d.step = a->step;
    d.minStep = a->minStep, d.delta = a->delta, d.acceleration = a->acceleration, d.deceleration = a->deceleration;
    d.device = a->device;
    d.limitMin = a->limitMin != 0, d.limitMax = a->limitMax != 0;
    const unsigned f = a->flagsA;
    d.toolHome = f & (1u << 1), d.lockLinear = f & (1u << 3), d.lockRotary = f & (1u << 4);
    d.shortWay = f & (1u << 22), d.retract = f & (1u << 24), d.retractLinear = f & (1u << 25);
    d.useAcc = f & (1u << 28), d.useDec = f & (1u << 29);
    // A rotary axis shows both limits as on, whatever is stored, and StoreAxisDetails writes them
    // the same way.
    if (d.type == 2) {
        d.limitMin = d.limitMax = true;
        ZelRegister* r = AxisRegister(ctx, a);
        d.plusMinus = r && r->format && Text(r->format->unitOut) == "DEG";
    }
    return true;
}

bool StoreAxisDetails(const AxisDetails& d) {
    GlVar ctx = Context();
    ZelAxis* a = ctx ? ZelAPI_POST_GetCurEngn(ctx) : nullptr;
    if (!a) return false;
    const bool rotary = d.type == 2;
    a->limitMin = d.limitMin || rotary, a->limitMax = d.limitMax || rotary;
    SetBit(a->flagsA, 1, d.toolHome);
    SetBit(a->flagsA, 3, d.lockLinear);
    SetBit(a->flagsA, 4, d.lockRotary);
    // Bit 2 is cleared only when both locks are on; in every other case it keeps its value.
    if (d.lockLinear && d.lockRotary) SetBit(a->flagsA, 2, false);
    a->delta = d.delta, a->feed = d.feed, a->home = d.home, a->maximum = d.maximum, a->minimum = d.minimum;
    a->step = d.step, a->minStep = d.minStep;
    SetBit(a->flagsA, 22, d.shortWay);
    SetBit(a->flagsA, 24, d.retract);
    SetBit(a->flagsA, 25, d.retractLinear);
    // The radios choose the type of a linear or rotary axis; a curve keeps its type.
    if (a->type != 3 && (d.type == 1 || d.type == 2)) a->type = d.type;
    if (rotary && d.plusMinus) {
        // "+/-" writes the direction in degrees; switched off the register keeps its units.
        if (ZelRegister* r = AxisRegister(ctx, a); r && r->format) SetText(r->format->unitOut, "DEG");
    }
    ReadAxisDirection(d.direction, rotary, a->dir, a->sign);
    const std::vector<double> positions = ParseDiscretePositions(d.discrete);
    ZelAPI_POST_Free(reinterpret_cast<void**>(&a->discrete));
    a->ndiscrete = static_cast<int>(positions.size());
    if (!positions.empty()) {
        // The size is given in bytes, and the memory comes from the engine's allocator because
        // ZelAPI_POST_Free releases it at the next store.
        a->discrete = reinterpret_cast<double*>(ZelAPI_POST_GetCharMalloc(static_cast<int>(positions.size() * sizeof(double))));
        std::memcpy(a->discrete, positions.data(), positions.size() * sizeof(double));
    }
    a->acceleration = d.acceleration, a->deceleration = d.deceleration;
    SetBit(a->flagsA, 28, d.useAcc);
    SetBit(a->flagsA, 29, d.useDec);
    a->device = d.device;
    SetText(a->channel, d.channel);
    SetText(a->regName, d.reg == d.name ? std::string() : d.reg);
    if (CQuintarDoc* doc = GetActiveProjectDoc()) doc->SetModifiedFlag(true);
    return true;
}

// Works in three steps: collect the register names of the counted axes, add the registers that are
// missing, then rebuild the lists of the motion and cycle codes with those names. The registers
// are added before any list is built from their names.
void SyncAxisRegisters() {
    GlVar ctx = Context();
    if (!ctx || !ctx->mach || !ctx->prj) return;
    std::vector<std::string> names;
    for (ZelAxis* a = ctx->mach->axes; a; a = a->next) {
        // An axis counts when it has a name, bit 30 of flagsA is set and 0x100 of flagsB is clear.
        if (!a->name || !(a->flagsA & (1u << 30)) || (a->flagsB & 0x100u)) continue;
        names.push_back(a->regName ? a->regName : a->name);
    }
    for (const std::string& n : names) {
        // A register that exists keeps its format; only a new one gets 5 and 5 digits.
        if (ZelAPI_POST_LookAddr(ctx, n.c_str())) continue;
        ZelRegister* r = ZelAPI_POST_AddAddr(ctx, n.c_str());
        if (r && r->format) {
            r->format->intDigits = 5;
            r->format->decDigits = 5;
            r->format->decPoint = 'Y';
        }
    }
    for (ZelModeGroup* g = ctx->prj->groups; g; g = g->next) {
        const std::string group = Text(g->name);
        if (group != "MOTION" && group != "CYCLE") continue;
        for (ZelMember* m = g->first; m; m = m->next) {
            if (group == "CYCLE" && Text(m->name) == "OFF") continue;
            for (int k = 0; k < m->nfuncs; ++k) {
                ZelFunction* f = m->funcs[k];
                // Entries flagged as axis whose name the engine no longer knows as an axis are
                // blanked in place. BuildRegisterLists passes over blank names, so they drop out
                // in the rebuild.
                for (ZelUseEntry* e = f->use; e; e = e->next)
                    if ((e->flags & 0x2u) && e->name && e->name[0] && !ZelAPI_POST_gEngin(ctx, e->name))
                        e->name[0] = 0;
                // The function is passed as its own previous one, so no list changes hands and it
                // is rebuilt from its own entries.
                settings::SetMemberRegisterList(f, f, names, {});
            }
        }
    }
    ZelAPI_UpdateSystemPlane(ctx);
}

// The pass only adds links, so the child and sibling links must be empty when it starts. Siblings
// follow the order of the component list: for A, then B and C both mounted on A, A becomes the
// top, B its first child and C the sibling after B.
void RelinkMachineComponents() {
    GlVar ctx = Context();
    if (!ctx || !ctx->mach) return;
    ZelComponent* lastTop = nullptr;
    for (ZelComponent* c = ctx->mach->components; c; c = c->next) {
        if (ZelComponent* parent = c->mount) {
            if (!parent->firstChild) {
                parent->firstChild = c;
            } else {
                ZelComponent* last = parent->firstChild;
                while (last->nextSib) last = last->nextSib;
                last->nextSib = c;
                c->prevSib = last;
            }
        } else {
            // The first component without a mount becomes the machine's top; later ones are
            // chained to it as siblings.
            if (!lastTop) ctx->mach->top = c;
            else {
                lastTop->nextSib = c;
                c->prevSib = lastTop;
            }
            lastTop = c;
        }
    }
}

} // namespace quintar::controller
