/*
 * Turns ISO blocks (G, M and axis words) into APT statement texts while tracking the machine's
 * state across blocks. Block sorts a block's words, applies modal codes to a copy of the state,
 * then writes statements in order, handing arcs to Arc and canned cycles to Cycle, which change
 * the same copy. The copy, new origins and texts are committed at the end, so a refused block
 * leaves them as they were. Positions are held in machine coordinates; Offset links them to
 * program coordinates and Goto subtracts it on output. ReadIsoFlow separately picks out calls,
 * returns and program ends and needs no state.
 */
#include "post/emuiso.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string_view>
#include <cstdio>

#include "base/lists.h"
#include "lang/env.h"
#include "lang/value.h"
#include "post/emurun.h"
#include "post/emutables.h"
#include "project/heads.h"

namespace zel::post {

namespace {

// The tolerance absorbs rounding in the parsed number yet keeps decimal codes apart: 90.1 is not
// taken for 90.
bool Is(double v, double code) { return std::fabs(v - code) < 1e-6; }

bool Has(const std::vector<double>& codes, double code) {
    for (double c : codes)
        if (Is(c, code)) return true;
    return false;
}

std::string Num(double v) { return AptNumber(v); }

// A code listed here is accepted, which does not mean that it has an effect: 43, 44 and 49 pass
// through Block without a statement or a change of state.
constexpr double kG[] = {0,  1,  2,  3,  4,  10, 17, 18, 19, 20, 21, 28, 30, 40, 41, 42, 43,   44,   49, 52,
                         53, 54, 55, 56, 57, 58, 59, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 91, 90.1,
                         91.1, 92, 92.1, 94, 95, 96, 97, 98, 99, 54.1};
// 98 and 99 are accepted so that a call or return block is not refused; Block writes nothing for
// them, and ReadIsoFlow reports them.
constexpr double kM[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 30, 98, 99};

}  // namespace

// Reads the whole block before deciding, so P may stand before or after M98. If a letter is
// repeated, its last value counts, and L and K share one repeat count.
IsoFlow ReadIsoFlow(const IsoBlock& block) {
    IsoFlow f;
    bool repeatGiven = false;
    double p = -1;
    for (const IsoWord& w : block.words) {
        if (w.address == 'M' && Is(w.value, 98)) f.call = true;
        if (w.address == 'M' && Is(w.value, 99)) f.ret = true;
        if (w.address == 'M' && (Is(w.value, 30) || Is(w.value, 2))) f.end = true;
        if (w.address == 'P') p = w.value;
        if (w.address == 'L' || w.address == 'K') {
            f.repeat = static_cast<int>(std::lround(w.value));
            repeatGiven = true;
        }
    }
    // Without M98 a P belongs to something else and is ignored. A repeat count given by L or K
    // leaves P whole: "M98 P30010 L2" calls program 30010 twice.
    if (f.call && p >= 0) {
        f.program = std::lround(p);
        // "P30010": three times program 10, when no repeat count is given.
        if (!repeatGiven && f.program > 9999) {
            f.repeat = static_cast<int>(f.program / 10000);
            f.program %= 10000;
        }
    }
    return f;
}

IsoEmulation::IsoEmulation(GlVar ctx) : ctx_(ctx) {}

// G and M words are checked by value against their tables. For other letters the letter alone
// decides, whatever the number. Block refuses a block holding a word that fails here.
bool IsoEmulation::KnowsCode(char address, double code) {
    if (address == 'G') {
        for (double c : kG)
            if (Is(code, c)) return true;
        return false;
    }
    if (address == 'M') {
        for (double c : kM)
            if (Is(code, c)) return true;
        return false;
    }
    return KnowsLetter(address);
}

bool IsoEmulation::KnowsLetter(char a) {
    // Keeps the shift below within the mask, and lets Block use an accepted address minus 'A' as
    // its index into the word table.
    if (a < 'A' || a > 'Z') return false;
    // Bit 0 stands for A, so G is bit 6; the mask is built at compile time from the letter list,
    // which is the place to add a letter.
    constexpr unsigned known = [] {
        unsigned bits = 0;
        for (char c : std::string_view("GMXYZIJKRFSTDHPQL")) bits |= 1u << (c - 'A');
        return bits;
    }();
    return (known >> (a - 'A')) & 1u;
}

// An origin set by G10 hides the context's own record of that name. Axes the record doesn't name,
// and a name found nowhere, give 0.
IsoEmulation::Vec IsoEmulation::Origin(const std::string& name) const {
    auto it = origins_.find(name);
    if (it != origins_.end()) return it->second;
    Vec v{0, 0, 0};
    if (const ZelCeOrigin* o = FindCeOrigin(ctx_, name))
        for (int k = 0; k < o->count; ++k) {
            const char* a = o->axes[k];
            if (!a) continue;
            char c = a[0] >= 'a' && a[0] <= 'z' ? static_cast<char>(a[0] - 'a' + 'A') : a[0];
            // One-letter X, Y or Z names in either case are used, and c - 'X' gives the index 0 to
            // 2; an axis called "X1" is passed over.
            if (a[1] == 0 && c >= 'X' && c <= 'Z') v[static_cast<size_t>(c - 'X')] = o->values[k];
        }
    return v;
}

// What to add to a program coordinate to get the machine one. EXT plus the work origin is cached
// under the work offset's name; local and shift are added afresh because they can change from
// block to block. With EXT Z10 and G54 Z-200, program Z5 is machine Z-185.
IsoEmulation::Vec IsoEmulation::Offset(const State& s) const {
    if (!cached_ || cachedWcs_ != s.wcs) {
        Vec ext = Origin("EXT"), wcs = Origin(s.wcs);
        for (size_t k = 0; k < 3; ++k) cachedOffset_[k] = ext[k] + wcs[k];
        cachedWcs_ = s.wcs;
        cached_ = true;
    }
    Vec v;
    for (size_t k = 0; k < 3; ++k) v[k] = cachedOffset_[k] + s.local[k] + s.shift[k];
    return v;
}

// Speeds matter here as ratios between the axes, so one axis without a usable feed makes all three
// 1: a real feed beside a placeholder would bend the path wrongly.
IsoEmulation::Vec IsoEmulation::AxisSpeeds() const {
    Vec v{1, 1, 1};
    const ZelMachine* m = ctx_->mach;
    if (!m) return v;
    static const char* const names[3] = {"X", "Y", "Z"};
    for (size_t k = 0; k < 3; ++k) {
        const ZelAxis* found = nullptr;
        for (const ZelAxis* a = ZelListHead(m->axes); a && !found; a = a->next) {
            const char* n = a->regName && *a->regName ? a->regName : a->name;
            if (a->type == 1 && n && project::SameWord(n, names[k])) found = a;
        }
        if (!found || !(found->feed > 0)) return {1, 1, 1}; // all known, or the same for all
        v[k] = found->feed;
    }
    return v;
}

bool IsoEmulation::RapidByAxis() const {
    lang::Value v;
    if (!lang::GetVar(lang::GlobalEnv(ctx_), "SYSTEM.CONTROLLER_RAPID_TYPE", v)) return false;
    // The variable may hold a number or a text, so a text "1" counts too; an unset variable means
    // no.
    return (v.isNumber() ? v.number() : std::atof(lang::textForm(v).c_str())) == 1;
}

// m is in machine coordinates. The offset comes from the state passed in, not from state_, so a
// work offset chosen earlier in the same block already counts.
std::string IsoEmulation::Goto(const State& s, const Vec& m) const {
    Vec off = Offset(s);
    std::string text = "GOTO/";
    text.reserve(40);
    for (size_t k = 0; k < 3; ++k) {
        if (k) text += ',';
        text += Num(m[k] - off[k]);
    }
    return text;
}

// Takes program coordinates from outside; a null pointer leaves that axis where it was. It writes
// state_ directly, so it belongs between blocks, not within one.
void IsoEmulation::MovedTo(const double* x, const double* y, const double* z) {
    Vec off = Offset(state_);
    const double* v[3] = {x, y, z};
    for (size_t k = 0; k < 3; ++k)
        if (v[k]) state_.machine[k] = *v[k] + off[k];
}

// Finds the centre from the centre letters or from R, which wins when both are given. Texts are
// added and s.machine moved after the checks have passed.
bool IsoEmulation::Arc(State& s, const Words& w, const Vec& to, std::vector<std::string>& apt,
                       std::string& error) const {
    // Plane axes u, v (u x v is the plane's normal n) and their centre letters.
    size_t u = 0, v = 1, n = 2;
    // Z comes before X because Z x X is +Y. With the two swapped, the R form below would put the
    // centre on the other side of the chord.
    if (s.plane == 18) u = 2, v = 0, n = 1;
    if (s.plane == 19) u = 1, v = 2, n = 0;
    const char letter[3] = {'I', 'J', 'K'};
    Vec off = Offset(s);
    Vec c = s.machine;
    double radius = 0;
    auto word = [&](char a) -> const IsoWord* { return w[static_cast<size_t>(a - 'A')]; };
    const IsoWord* rw = word('R');
    if (!rw && (word(letter[u]) || word(letter[v]))) {
        for (size_t a : {u, v}) {
            const IsoWord* x = word(letter[a]);
            // Absolute centres are program coordinates and need the offset; incremental ones count
            // from the start point. A missing letter leaves that coordinate at the start point's.
            if (s.arcAbsolute)
                c[a] = x ? x->value + off[a] : s.machine[a];
            else
                c[a] = s.machine[a] + (x ? x->value : 0);
        }
        radius = std::hypot(s.machine[u] - c[u], s.machine[v] - c[v]);
        if (radius < 1e-9) {
            error = "arc of radius 0";
            return false;
        }
        // The end point on the circle within what the control takes (a hundredth of a millimetre).
        double end = std::hypot(to[u] - c[u], to[v] - c[v]);
        // An end point equal to the start passes, since both distances are the same: that is how a
        // full circle is given with centre letters.
        if (std::fabs(end - radius) > (s.inch ? 0.0005 : 0.01)) {
            error = "end point not on the arc: radius " + Num(radius) + " at the start, " + Num(end) + " at the end";
            return false;
        }
    } else if (const IsoWord* r = rw) {
        double du = to[u] - s.machine[u], dv = to[v] - s.machine[v];
        double d = std::hypot(du, dv);
        // With start and end in one place, infinitely many circles of radius R fit, so no centre
        // can be chosen.
        if (d < 1e-9) {
            error = "full circle given by R";
            return false;
        }
        double rr = r->value;
        if (std::fabs(rr) < d / 2 - 1e-6) {
            error = "arc radius R" + r->text + " cannot reach the end point";
            return false;
        }
        // Distance from the chord's middle to the centre: R5 over a chord of 8 gives 3. The clamp
        // covers an R that the tolerance above let through slightly short, which would otherwise
        // give the root of a negative number.
        double h = std::sqrt(std::fmax(0.0, rr * rr - d * d / 4));
        // Clockwise with R > 0: the centre right of the chord; R < 0 takes the long way.
        double side = (s.motion == 2 ? 1.0 : -1.0) * (rr < 0 ? -1.0 : 1.0);
        // G2 from (0,0) to (8,0) with R5 has h = 3 and side = 1, so the centre is (4,-3); G3 or
        // R-5 gives (4,3).
        c[u] = s.machine[u] + du / 2 + side * h * dv / d;
        c[v] = s.machine[v] + dv / 2 - side * h * du / d;
        radius = std::fabs(rr);
    } else {
        error = "arc without centre or radius";
        return false;
    }
    // The centre stays at the start point's level along the normal. The height change of a helical
    // arc appears in the GOTO that follows.
    c[n] = s.machine[n];
    Vec axis{0, 0, 0};
    // Right-hand rule about the axis: counterclockwise G3 points along the plane's normal, G2
    // against it.
    axis[n] = s.motion == 3 ? 1 : -1;
    apt.push_back("CIRCLE/" + Num(c[0] - off[0]) + "," + Num(c[1] - off[1]) + "," + Num(c[2] - off[2]) + "," +
                  Num(axis[0]) + "," + Num(axis[1]) + "," + Num(axis[2]) + "," + Num(radius));
    apt.push_back(Goto(s, to));
    s.machine = to;
    return true;
}

// R, Z, Q and P are stored in s, so a later block with just X or Y drills the next hole with the
// same data. A repeat of 0 stores the data and writes nothing.
bool IsoEmulation::Cycle(State& s, const Words& w, int repeat, std::vector<std::string>& apt,
                         std::string& error) const {
    auto word = [&](char a) -> const IsoWord* { return w[static_cast<size_t>(a - 'A')]; };
    Vec off = Offset(s);
    if (!s.rSet) s.rPlane = s.initial;
    if (const IsoWord* r = word('R')) {
        // Incremental R counts from the initial level and incremental Z from the R plane, so R
        // must be settled first. From Z50, G91 R-45 Z-20 gives an R plane at 5, a bottom at -15
        // and a depth of 20.
        s.rPlane = s.absolute ? r->value + off[2] : s.initial + r->value;
        s.rSet = true;
    }
    if (const IsoWord* z = word('Z')) {
        s.bottom = s.absolute ? z->value + off[2] : s.rPlane + z->value;
        s.bottomSet = true;
    }
    if (const IsoWord* q = word('Q')) s.q = std::fabs(q->value);
    if (const IsoWord* p = word('P')) s.p = p->value;
    double depth = s.rPlane - s.bottom;
    if (s.plane != 17) {
        error = "canned cycle outside the XY plane";
        return false;
    }
    if (!s.bottomSet) {
        error = "cycle without its depth Z";
        return false;
    }
    // 87 is exempt, so its depth may go out as zero or negative.
    if (s.cycle != 87 && depth <= 0) {
        error = "cycle bottom not below its R plane";
        return false;
    }
    if (s.cycle == 83 && s.q <= 0) {
        error = "peck cycle without its step Q";
        return false;
    }
    if (s.feed <= 0) {
        error = "cycle without a feed";
        return false;
    }
    bool inchUnit = s.inch || [&] {
        lang::Value un;
        return lang::GetVar(lang::GlobalEnv(ctx_), "SYSTEM.UNIT", un) && project::SameWord(lang::textForm(un), "INCH");
    }();
    // 87 has to be tested before the range from 85 up, or it would come out as BORE. 81 and 82
    // fall through to DRILL.
    const char* kind = s.cycle == 83 ? "DEEP" : s.cycle == 84 ? "TAP" : s.cycle == 87 ? "BACK"
                     : s.cycle >= 85 ? "BORE" : "DRILL";
    std::string text = std::string("CYCLE/") + kind + "," + Num(depth);
    if (s.cycle == 83) text += ",STEP," + Num(s.q);
    text += ",RAPTO,0";
    // The return height is given as a distance above the R plane: initial level 50 and R plane 5
    // give RTRCTO,45.
    if (s.retract == 98) text += ",RTRCTO," + Num(s.initial - s.rPlane);
    text += std::string(",") + (inchUnit ? (s.perRev ? "IPR" : "IPM") : (s.perRev ? "MMPR" : "MMPM"));
    text += "," + Num(s.feed);
    // P is in milliseconds and the statement takes seconds: P500 becomes DWELL,0.5.
    if (s.cycle == 82 || s.cycle == 89) text += ",DWELL," + Num(s.p / 1000);
    if (s.cycle == 86) text += ",RAPID";
    if (s.cycle == 88) text += ",MANUAL";
    // s.machine moves on with each hole, so incremental words step along: G91 X10 with three
    // repeats from X0 drills at 10, 20 and 30. Absolute words name the same hole each time.
    for (int k = 0; k < repeat; ++k) {
        Vec hole = s.machine;
        for (size_t a = 0; a < 2; ++a)
            if (const IsoWord* x = word(static_cast<char>('X' + a)))
                hole[a] = s.absolute ? x->value + off[a] : s.machine[a] + x->value;
        hole[2] = s.rPlane;
        // The CYCLE text is written again when it differs from the last one. Setting the lowest
        // bit keeps the id from being 0, which Block uses for "no CYCLE written yet".
        size_t id = std::hash<std::string>{}(text) | 1;
        if (id != s.lastCycle) {
            apt.push_back(text);
            s.lastCycle = id;
        }
        apt.push_back(Goto(s, hole));
        s.machine = {hole[0], hole[1], s.retract == 98 ? s.initial : s.rPlane};
    }
    return true;
}

// False means the block was refused, with the reason in unknown or error; apt, state_ and origins_
// are then unchanged.
bool IsoEmulation::Block(const IsoBlock& b, std::vector<std::string>& apt, std::string& unknown,
                         std::string& error) {
    // The lists are members so that their memory is reused from block to block; they hold nothing
    // of value between calls.
    std::vector<double>& g = g_;
    std::vector<double>& m = m_;
    g.clear();
    m.clear();
    // One pointer per letter into b.words, null when the letter is absent. The last of a repeated
    // letter wins, while G and M words are all kept in lists because a block may carry several.
    Words w{};
    for (const IsoWord& x : b.words) {
        if (!KnowsCode(x.address, x.value)) {
            unknown += (unknown.empty() ? "" : ", ") + std::string(1, x.address) + x.text;
            continue;
        }
        if (x.address == 'G')
            g.push_back(x.value);
        else if (x.address == 'M')
            m.push_back(x.value);
        else
            w[static_cast<size_t>(x.address - 'A')] = &x;
    }
    auto word = [&](char a) -> const IsoWord* { return w[static_cast<size_t>(a - 'A')]; };
    const IsoWord* L = word('L');
    // G10 is understood with L2 and L20; another L, or none, is reported like an unknown word. The
    // G10 branch further down relies on this when it reads L without a null check.
    if (Has(g, 10) && !(L && (Is(L->value, 2) || Is(L->value, 20))))
        unknown += (unknown.empty() ? "" : ", ") + std::string("G10 L") + (L ? L->text : "");
    if (!unknown.empty()) return false;

    State s = state_;
    std::vector<std::string>& out = out_;
    out.clear();
    std::vector<std::pair<std::string, Vec>> origins;
    for (const std::string& c : b.comments) out.push_back("PPRINT/" + AptText(c, false));

    int motion = -1, cycle = -1;
    // Modal codes are applied before any axis word is read, so a G91 at the end of a block governs
    // the X before it. Within a group the last code written wins.
    for (double c : g) {
        if (Is(c, 20) || Is(c, 21)) {
            bool inch = Is(c, 20);
            if (!s.unitsSaid || inch != s.inch) out.push_back(inch ? "UNITS/INCHES" : "UNITS/MM");
            s.inch = inch;
            s.unitsSaid = true;
        }
        if (Is(c, 90)) s.absolute = true;
        if (Is(c, 91)) s.absolute = false;
        if (Is(c, 90.1)) s.arcAbsolute = true;
        if (Is(c, 91.1)) s.arcAbsolute = false;
        if (Is(c, 17) || Is(c, 18) || Is(c, 19)) s.plane = static_cast<int>(std::lround(c));
        if (Is(c, 94)) s.perRev = false;
        if (Is(c, 95)) s.perRev = true;
        if (Is(c, 96)) s.surface = true;
        if (Is(c, 97)) s.surface = false;
        if (Is(c, 98) || Is(c, 99)) s.retract = static_cast<int>(std::lround(c));
        for (int k = 54; k <= 59; ++k)
            if (Is(c, k)) s.wcs = "G" + std::to_string(k);
        // The name must be spelled exactly as in the G10 branch below, since it is the key under
        // which Origin finds the values. A missing P counts as 1.
        if (Is(c, 54.1)) s.wcs = "G54.1P" + std::to_string(word('P') ? std::lround(word('P')->value) : 1L);
        if (Is(c, 0) || Is(c, 1) || Is(c, 2) || Is(c, 3)) motion = static_cast<int>(std::lround(c));
        if (Is(c, 80) || (c > 80.5 && c < 89.5)) cycle = static_cast<int>(std::lround(c));
    }
    bool inchUnit = s.inch || [&] {
        lang::Value un;
        return lang::GetVar(lang::GlobalEnv(ctx_), "SYSTEM.UNIT", un) && project::SameWord(lang::textForm(un), "INCH");
    }();

    // T merely selects the tool; LOADTL waits for M6, in this block or a later one.
    if (const IsoWord* t = word('T')) s.tool = static_cast<int>(std::lround(t->value));
    if (Has(m, 6)) out.push_back("LOADTL/" + std::to_string(s.tool));
    const IsoWord* S = word('S');
    double speed = S ? S->value : s.speed;
    int dir = Has(m, 3) ? 3 : Has(m, 4) ? 4 : 0;
    auto spindl = [&](int d) {
        return "SPINDL/" + Num(speed) + (s.surface ? (inchUnit ? ",SFM" : ",SMM") : "") + (d == 3 ? ",CLW" : ",CCLW");
    };
    // A direction code writes the statement even if nothing changed. S alone does so when the
    // spindle turns and the speed differs; after M5 it is just remembered for the next M3 or M4.
    if (dir) {
        out.push_back(spindl(dir));
        s.spindle = dir;
    } else if (S && (s.spindle == 3 || s.spindle == 4) && speed != s.speed) {
        out.push_back(spindl(s.spindle));
    }
    // Must come after the comparison above, which needs the previous speed.
    s.speed = speed;
    if (Has(m, 7)) out.push_back("COOLNT/MIST");
    if (Has(m, 8)) out.push_back("COOLNT/FLOOD");
    const IsoWord* F = word('F');
    if (F) s.feed = F->value;

    const IsoWord* axes[3] = {word('X'), word('Y'), word('Z')};
    bool anyAxis = axes[0] || axes[1] || axes[2];
    // Taken after the work offset codes. G10, G52 and G92 below may change the offsets, but they
    // also consume the axis words, so this value isn't used for a move after them.
    Vec off = Offset(s);
    // One branch of the chain runs, so of several such codes in a block the first tested wins, and
    // no modal motion follows it.
    bool consumed = true;  // a non-modal code takes the block's axis words
    if (Has(g, 10)) {
        const IsoWord* P = word('P');
        if (!P) {
            error = "G10 without its offset number P";
            return false;
        }
        int p = static_cast<int>(std::lround(P->value));
        // L2 P2 names G55, L20 P2 names G54.1P2.
        std::string name = Is(L->value, 20) ? "G54.1P" + std::to_string(p)
                           : p == 0         ? std::string("EXT")
                           : p <= 6         ? "G" + std::to_string(53 + p)
                                            : std::string();
        if (name.empty()) {
            error = "G10 L2 offset number P" + P->text + " out of range";
            return false;
        }
        // Starts from the present values so that axes not given keep theirs.
        Vec o = Origin(name);
        for (size_t k = 0; k < 3; ++k)
            if (axes[k]) o[k] = s.absolute ? axes[k]->value : o[k] + axes[k]->value;
        origins.emplace_back(name, o);
    } else if (Has(g, 92.1)) {
        s.shift = {0, 0, 0};
    } else if (Has(g, 92)) {
        Vec base = Origin("EXT"), wcs = Origin(s.wcs);
        // Chosen so that the present position reads as the given value: at machine X100 with
        // origins adding up to 30 and no local offset, G92 X0 gives a shift of 70, and 100 - 30 -
        // 70 is 0.
        for (size_t k = 0; k < 3; ++k)
            if (axes[k]) s.shift[k] = s.machine[k] - base[k] - wcs[k] - s.local[k] - axes[k]->value;
    } else if (Has(g, 52)) {
        for (size_t k = 0; k < 3; ++k)
            if (axes[k]) s.local[k] = axes[k]->value;
    } else if (Has(g, 4)) {
        const IsoWord* P = word('P');
        // P counts in milliseconds and X in seconds, P first: P500 gives 0.5 and X2 gives 2.
        double seconds = P ? P->value / 1000 : axes[0] ? axes[0]->value : 0;
        out.push_back("DELAY/" + Num(seconds));
    } else if (Has(g, 28) || Has(g, 30)) {
        Vec via = s.machine;
        for (size_t k = 0; k < 3; ++k)
            if (axes[k]) via[k] = s.absolute ? axes[k]->value + off[k] : s.machine[k] + axes[k]->value;
        if (anyAxis) {
            // The usual G91 G28 Z0 makes the intermediate point the present one, so that move is
            // skipped. Axes not named stay put: from (10,20,30) the tool goes to (10,20,0).
            if (via != s.machine) {
                out.push_back("RAPID");
                out.push_back(Goto(s, via));
            }
            Vec home = via, ref = Has(g, 30) ? Origin("G30") : Vec{0, 0, 0};
            for (size_t k = 0; k < 3; ++k)
                if (axes[k]) home[k] = ref[k];
            out.push_back("RAPID");
            out.push_back(Goto(s, home));
            s.machine = home;
        }
    } else if (Has(g, 53)) {
        Vec to = s.machine;
        // The words are machine coordinates already, so no offset is added; Goto still subtracts
        // it for the APT text.
        for (size_t k = 0; k < 3; ++k)
            if (axes[k]) to[k] = axes[k]->value;
        if (anyAxis) {
            out.push_back("RAPID");
            out.push_back(Goto(s, to));
            s.machine = to;
        }
    } else {
        consumed = false;
    }

    if (Has(g, 41) || Has(g, 42)) {
        int side = Has(g, 41) ? 41 : 42;
        const IsoWord* D = word('D');
        int d = D ? static_cast<int>(std::lround(D->value)) : s.cutcomD;
        // Written when the side or the D number changes, and before the move it applies to. A D
        // left out keeps the last one; a negative number means none is known.
        if (side != s.cutcom || d != s.cutcomD)
            out.push_back(std::string("CUTCOM/") + (side == 41 ? "LEFT" : "RIGHT") + (d >= 0 ? "," + std::to_string(d) : ""));
        s.cutcom = side;
        s.cutcomD = d;
    } else if (Has(g, 40) && s.cutcom != 40) {
        out.push_back("CUTCOM/OFF");
        s.cutcom = 40;
    }

    // A motion code or G80 ends the canned cycle.
    if ((motion >= 0 || cycle == 80) && s.cycle) {
        // Ends a cycle in the APT if a CYCLE was really written; one that was set up but drilled
        // nothing ends silently.
        if (s.lastCycle) out.push_back("CYCLE/OFF");
        s.cycle = 0;
        s.lastCycle = 0;
    }
    if (motion >= 0) s.motion = motion;
    if (cycle > 80) {
        // The initial level is the Z at which cycle mode began. Going straight from G81 to G83
        // keeps it, together with R, depth, Q and P.
        if (!s.cycle) {
            s.initial = s.machine[2];
            s.rSet = s.bottomSet = false;
            s.q = s.p = 0;
        }
        s.cycle = cycle;
    }
    // The feed when given, and before a feed move whose feed the APT has not said (a cycle's).
    bool feedMove = !s.cycle && s.motion != 0 && (anyAxis || word('I') || word('J') || word('K')) && !consumed;
    // Compares with the feed last written by FEDRAT, not the last F. After F200, a cycle with F80
    // puts 80 in its CYCLE text, so the next G1 without F still gets FEDRAT/80.
    if (!s.cycle && (F || (feedMove && s.feed > 0)) && (s.feed != s.lastFeed || s.perRev != s.lastPerRev)) {
        s.lastFeed = s.feed;
        s.lastPerRev = s.perRev;
        out.push_back("FEDRAT/" + Num(s.feed) + "," + (inchUnit ? (s.perRev ? "IPR" : "IPM") : (s.perRev ? "MMPR" : "MMPM")));
    }
    if (!consumed) {
        const IsoWord* R = word('R');
        // In cycle mode a block without X, Y, Z or R drills nothing; an F alone, for example, just
        // changes the feed.
        if (s.cycle && (anyAxis || R)) {
            const IsoWord* K = word('K') ? word('K') : word('L');
            int repeat = K ? static_cast<int>(std::lround(K->value)) : 1;
            if (!Cycle(s, w, repeat < 0 ? 0 : repeat, out, error)) return false;
        } else if (!s.cycle) {
            bool arc = s.motion == 2 || s.motion == 3;
            const char* centre = s.plane == 17 ? "IJ" : s.plane == 18 ? "IK" : "JK";
            bool hasCentre = word(centre[0]) || word(centre[1]);
            // Centre letters of the active plane are enough for an arc, because a full circle
            // needs no axis words.
            if (anyAxis || (arc && hasCentre)) {
                Vec to = s.machine;
                for (size_t k = 0; k < 3; ++k)
                    if (axes[k]) to[k] = s.absolute ? axes[k]->value + off[k] : s.machine[k] + axes[k]->value;
                if (arc) {
                    if (!Arc(s, w, to, out, error)) return false;
                } else if (s.motion == 0 && RapidByAxis()) {
                    // Each axis at its speed (the machine axis's feed, else the same for all): the
                    // path bends where an axis arrives.
                    Vec speed = AxisSpeeds();
                    // X100 Y50 from zero at equal speeds gives stops at 50 and 100, hence legs to
                    // (50,50) and then (100,50).
                    std::vector<double> stops; // the times at which an axis arrives
                    for (size_t k = 0; k < 3; ++k)
                        if (std::fabs(to[k] - s.machine[k]) > 1e-12)
                            stops.push_back(std::fabs(to[k] - s.machine[k]) / speed[k]);
                    std::sort(stops.begin(), stops.end());
                    // Axes arriving together up to rounding share one stop; otherwise a tiny extra
                    // leg would appear.
                    stops.erase(
                        std::unique(stops.begin(), stops.end(),
                                    [](double a, double b) { return std::fabs(a - b) <= 1e-12 * (1 + b); }),
                        stops.end());
                    for (size_t n = 0; n < stops.size(); ++n) {
                        // The last leg keeps the target itself instead of a computed point, so no
                        // rounding error is left in the position.
                        Vec at = to;
                        for (size_t k = 0; k < 3 && n + 1 < stops.size(); ++k) {
                            double d = std::min(std::fabs(to[k] - s.machine[k]), speed[k] * stops[n]);
                            at[k] = s.machine[k] + (to[k] > s.machine[k] ? d : -d);
                        }
                        out.push_back("RAPID");
                        out.push_back(Goto(s, at));
                    }
                    // No axis moves, yet the statements are written as they are for a rapid in a
                    // straight line.
                    if (stops.empty()) {
                        out.push_back("RAPID");
                        out.push_back(Goto(s, to));
                    }
                    s.machine = to;
                } else {
                    if (s.motion == 0) out.push_back("RAPID");
                    out.push_back(Goto(s, to));
                    s.machine = to;
                }
            }
        }
    }
    // These codes come after the motion, whereas M3, M4, M7 and M8 come before it: in "G1 X10 M5"
    // the spindle stops once the move is done.
    if (Has(m, 9)) out.push_back("COOLNT/OFF");
    if (Has(m, 5)) {
        out.push_back("SPINDL/OFF");
        s.spindle = 5;
    }
    if (Has(m, 0)) out.push_back("STOP");
    if (Has(m, 1)) out.push_back("OPSTOP");
    if (Has(m, 30) || Has(m, 2)) out.push_back("FINI");

    // From here nothing can refuse the block, so the working copies become the real state.
    state_ = s;
    for (auto& o : origins) origins_[o.first] = o.second;
    // The new values may belong to EXT or to the active work offset, whose name has not changed,
    // so the cache could not notice by itself.
    if (!origins.empty()) cached_ = false;
    apt.insert(apt.end(), out.begin(), out.end());
    return true;
}

}  // namespace zel::post
