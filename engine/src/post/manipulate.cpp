/*
 * Keeps a table of named coordinate manipulations on the context and applies the active ones to
 * GOTO/ and CIRCLE/ statement texts. ManipulateStatement creates or edits a slot, GetManipulateFn
 * reads a slot back for a macro, and Manipulated parses a statement's numbers, runs them through
 * the slots that are on and prints a new statement. The numeric data lives in the slots of
 * ctx->work->manip, while ManipState holds the matching axis letters at the same slot index, so
 * both must be changed and cleared together. The table is allocated by the first MANIPULATE
 * statement; until then, queries answer 0 and statements pass unchanged.
 */
#include "post/manipulate.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "core/context.h"
#include "geom/vec.h"
#include "machine/engines.h"

namespace zel::post {

namespace {

using geom::M3;
using geom::V3;
using lang::EvalError;
using lang::StmtArg;
using lang::Value;
using geom::operator+;
using geom::operator-;
using geom::operator*;

constexpr int kSlots = 400;
// kFree has to stay 0: the table comes from calloc and slots are wiped with memset, so zeroed
// memory must read as a free slot.
enum Type { kFree = 0, kOrigin = 1, kScale = 2, kMirror = 3, kRotate = 4, kSkew = 5 };
// Bits of a slot's flags. A cleared kBeforeComp means the slot belongs to the pass after cutter
// compensation.
constexpr unsigned kOn = 0x1, kBeforeComp = 0x2, kForce = 0x4, kIncr = 0x8;

std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// Per slot what the effect needs beside the public record: the letters of its axes.
struct ManipState : ContextPart {
    // letters[slot][i] names the axis whose values sit at index i of that slot's arrays, in the
    // order in which the axes were first given.
    std::vector<std::vector<std::string>> letters = std::vector<std::vector<std::string>>(kSlots);
    // Releases the slot names, which come from malloc, then the table itself. The null pointer
    // left behind makes a second call harmless and lets the next MANIPULATE statement allocate
    // afresh. Because the destructor also runs this, ctx and ctx->work must still be readable at
    // that point.
    void Free() {
        if (ctx && ctx->work && ctx->work->manip) {
            for (int k = 0; k < kSlots; ++k)
                std::free(ctx->work->manip[k].name);
            std::free(ctx->work->manip);
            ctx->work->manip = nullptr;
        }
        for (auto& l : letters)
            l.clear();
    }
    void OnInitial() override { Free(); }
    ~ManipState() override { Free(); }
};

// Returns false so that callers can report and leave in a single return statement.
bool Fail(EvalError& err, const std::string& text) {
    err = {lang::kMsgNumberExpected, "MANIPULATE " + text};
    return false;
}

// Maps X, Y, Z to 0, 1, 2 and every other name to -1. Lower case gives -1 too, so callers pass
// names through Upper first.
int LetterIndex(const std::string& a) {
    return a.size() == 1 && a[0] >= 'X' && a[0] <= 'Z' ? a[0] - 'X' : -1;
}

} // namespace

void ClearManipulate(GlVar ctx) {
    Part<ManipState>(ctx).Free();
}

namespace {

// The frames of a SKEW slot: its from and to directions as columns (an unset direction is the
// part's axis). False when the from directions span no space.
bool skewFrames(const ZelManipSlot& s, M3& from, M3& to) {
    V3 f[3], t[3];
    for (int i = 0; i < 3; ++i) {
        V3 axis{0, 0, 0};
        axis[static_cast<size_t>(i)] = 1;
        f[i] = V3{s.skewFrom[i][0], s.skewFrom[i][1], s.skewFrom[i][2]};
        t[i] = V3{s.skewTo[i][0], s.skewTo[i][1], s.skewTo[i][2]};
        // A zero vector stands for "not given", since slots start zeroed. Given directions keep
        // their length: from (1,0,0) to (2,0,0) doubles X rather than leaving it alone.
        if (geom::norm(f[i]) < 1e-12) f[i] = axis;
        if (geom::norm(t[i]) < 1e-12) t[i] = axis;
    }
    from = geom::fromColumns(f[0], f[1], f[2]);
    to = geom::fromColumns(t[0], t[1], t[2]);
    // The triple product is the volume spanned by the from directions; near 0 they lie in one
    // plane and the matrix cannot be inverted.
    return std::fabs(geom::dot(f[0], geom::cross(f[1], f[2]))) > 1e-9;
}

// The inverse of a 3×3 matrix with a determinant not 0.
M3 inverse(const M3& m, double& det) {
    V3 c0{m[0][0], m[1][0], m[2][0]}, c1{m[0][1], m[1][1], m[2][1]}, c2{m[0][2], m[1][2], m[2][2]};
    // The rows of the inverse are the cross products of the columns, divided by the determinant.
    // det is handed back so that a caller can reject a singular matrix before it uses the result.
    V3 r0 = geom::cross(c1, c2), r1 = geom::cross(c2, c0), r2 = geom::cross(c0, c1);
    det = geom::dot(c0, r0);
    return M3{(1 / det) * r0, (1 / det) * r1, (1 / det) * r2};
}

} // namespace

// MANIPULATE (type, NAME='name', SUBGROUP=n, ORDER=n, ON|OFF, BEFORE|AFTER, FORCE, INCR, data):
// type ORIGIN (data: axis, shift ...), SCALE (axis, centre, factor ...), MIRROR (axis, centre ...),
// ROTATE (CENTER, x, y, z, DIRECTION, i, j, k, ANGLE, a), SKEW (axis names). A slot of that name
// is changed with what is given; a new one starts on, after cutter compensation, order 1.
bool ManipulateStatement(GlVar ctx, int, const ZelStatement*, const std::vector<StmtArg>& args,
                         EvalError& err) {
    if (!ctx->work) return Fail(err, "");
    ManipState& st = Part<ManipState>(ctx);
    std::string name;
    // -1 marks what the statement did not give, so that an existing slot keeps its own value for
    // it.
    int type = -1, subgroup = -1, order = -1;
    unsigned set = 0, clear = 0;
    struct Item {
        std::string word;
        std::vector<double> numbers;
    };
    std::vector<Item> data;
    for (const StmtArg& a : args) {
        std::string key = Upper(a.key), word = Upper(a.word);
        double d = 0;
        // Text that reads as a number counts as one, so a quoted '10' works like 10.
        bool number = a.word.empty() &&
                      (a.value.isNumber() || (a.value.kind == ZV_TEXT && lang::readNumber(a.value.s, d)));
        if (number && a.value.isNumber()) d = a.value.number();
        if (key == "NAME")
            name = lang::textForm(a.value);
        else if (key == "SUBGROUP" || key == "ORDER") {
            if (!number) return Fail(err, key);
            (key == "ORDER" ? order : subgroup) = static_cast<int>(std::lround(d));
        } else if (!key.empty())
            return Fail(err, key);
        else if (word == "ORIGIN")
            type = kOrigin;
        else if (word == "SCALE")
            type = kScale;
        else if (word == "MIRROR")
            type = kMirror;
        else if (word == "ROTATE")
            type = kRotate;
        else if (word == "SKEW")
            type = kSkew;
        else if (word == "ON")
            set |= kOn, clear &= ~kOn;
        else if (word == "OFF")
            clear |= kOn, set &= ~kOn;
        else if (word == "BEFORE")
            set |= kBeforeComp;
        else if (word == "AFTER")
            clear |= kBeforeComp;
        else if (word == "FORCE")
            set |= kForce;
        else if (word == "INCR")
            set |= kIncr;
        else if (!word.empty() || (a.value.kind == ZV_TEXT && !number))
            data.push_back({word.empty() ? Upper(a.value.s) : word, {}});
        else if (number && !data.empty())
            data.back().numbers.push_back(d);
        else
            return Fail(err, "data");
    }
    // The name is the key of the slot, so nothing can be changed without it.
    if (name.empty()) return Fail(err, "NAME");
    if (order == 0 || order > 3) return Fail(err, "ORDER");
    if (!ctx->work->manip)
        ctx->work->manip = static_cast<ZelManipSlot*>(std::calloc(kSlots, sizeof(ZelManipSlot)));
    ZelManipSlot* slots = ctx->work->manip;
    int at = -1, free = -1;
    // Finds the slot of this name, ignoring letter case, and on the way remembers the first free
    // slot in case there is none.
    for (int k = 0; k < kSlots && at < 0; ++k) {
        if (slots[k].type != kFree && slots[k].name && Upper(slots[k].name) == Upper(name)) at = k;
        if (slots[k].type == kFree && free < 0) free = k;
    }
    bool fresh = at < 0;
    if (fresh) {
        if (type < 0) return Fail(err, "type of " + name);
        if (free < 0) return Fail(err, "table full");
        at = free;
        slots[at].name = static_cast<char*>(std::malloc(name.size() + 1));
        std::memcpy(slots[at].name, name.c_str(), name.size() + 1);
        slots[at].flags = kOn;
        slots[at].order = 1;
    }
    ZelManipSlot& s = slots[at];
    // A fresh slot passes here as well, since its type is still kFree; this is where it receives
    // its type.
    if (type >= 0 && type != s.type) {
        // Another kind of data: the old data goes.
        char* keep = s.name;
        unsigned flags = s.flags;
        int sub = s.subgroup, ord = s.order;
        std::memset(&s, 0, sizeof s);
        s.name = keep, s.flags = flags, s.subgroup = sub, s.order = ord;
        s.type = type;
        // The letters index the data just wiped; kept, they would pair old axis names with zeros.
        st.letters[static_cast<size_t>(at)].clear();
    }
    // Bits that are neither set nor cleared keep their state. Of ON and OFF the later word wins,
    // because each takes the bit out of the other mask.
    s.flags = (s.flags | set) & ~clear;
    if (subgroup >= 0) s.subgroup = subgroup;
    if (order > 0) s.order = order;
    std::vector<std::string>& letters = st.letters[static_cast<size_t>(at)];
    // Bad data leaves no half-made slot behind.
    auto bad = [&](const std::string& what) {
        if (fresh) {
            std::free(s.name);
            std::memset(&s, 0, sizeof s);
            letters.clear();
        }
        return Fail(err, what);
    };
    for (const Item& it : data) {
        const std::vector<double>& n = it.numbers;
        // ROTATE takes three fixed words instead of axis names, so it leaves letters empty. Words
        // left out keep the slot's earlier values.
        if (s.type == kRotate) {
            if (it.word == "CENTER" && n.size() == 3)
                for (int k = 0; k < 3; ++k)
                    s.centre[k] = n[static_cast<size_t>(k)];
            else if (it.word == "DIRECTION" && n.size() == 3)
                for (int k = 0; k < 3; ++k)
                    s.dir[k] = n[static_cast<size_t>(k)];
            else if (it.word == "ANGLE" && n.size() == 1)
                s.angle = n[0];
            else
                return bad(it.word);
            continue;
        }
        // SKEW directions: FROMX, FROMY, FROMZ, TOX, TOY, TOZ with three numbers each.
        bool from = it.word.size() == 5 && it.word.rfind("FROM", 0) == 0;
        bool to = it.word.size() == 3 && it.word.rfind("TO", 0) == 0;
        // FROMX and the like are directions for SKEW alone; under another type the word is taken
        // as an axis name.
        int dirOf = s.type == kSkew && (from || to) ? LetterIndex(it.word.substr(from ? 4 : 2)) : -1;
        if (dirOf >= 0) {
            if (n.size() != 3) return bad(it.word);
            for (size_t k = 0; k < 3; ++k)
                (from ? s.skewFrom : s.skewTo)[dirOf][k] = n[k];
            continue;
        }
        // Numbers per axis: SCALE takes centre and factor, SKEW none, ORIGIN and MIRROR one.
        size_t need = s.type == kScale ? 2 : s.type == kSkew ? 0 : 1;
        if (n.size() != need) return bad(it.word);
        size_t k = 0;
        // A known axis is overwritten in place and a new one appended. After X,10,Y,5 the letters
        // are X, Y and s.a is 10, 5; a later X,7 changes just s.a[0].
        while (k < letters.size() && letters[k] != it.word)
            ++k;
        if (k == letters.size()) {
            // The limit is tested before the push, so k stays below 3 for SKEW and below 15
            // otherwise when it indexes the slot's arrays.
            if (k >= (s.type == kSkew ? 3u : 15u)) return bad("too many axes");
            letters.push_back(it.word);
        }
        ZelAxis* axis = machine::FirstAxis(ctx, it.word.c_str());
        if (s.type == kSkew) {
            s.skewAxes[k] = axis;
            continue;
        }
        s.axis[k] = axis;
        s.a[k] = n[0];
        if (need == 2) s.b[k] = n[1];
    }
    if (s.type == kSkew) {
        M3 f{}, t{};
        // Tested after all items are stored, because the three directions arrive as separate words
        // and may stem from earlier statements.
        if (!skewFrames(s, f, t)) return bad("SKEW: the from directions span no space");
    }
    if (s.type == kRotate) {
        V3 d = geom::unit(V3{s.dir[0], s.dir[1], s.dir[2]});
        // A direction never given is zero, and the rotation then turns about Z.
        if (geom::norm(d) < 0.5) d = {0, 0, 1};
        M3 r = geom::rotAxis(d, s.angle * M_PI / 180);
        V3 c{s.centre[0], s.centre[1], s.centre[2]};
        // Stores p' = R*p + (c - R*c), which leaves the centre fixed. With 180 degrees about Z and
        // centre (10,0,0), R*c is (-10,0,0) and the shift (20,0,0), so x = 12 goes to -12 + 20 =
        // 8.
        V3 t = c - geom::mul(r, c);
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j)
                s.m[i][j] = r[static_cast<size_t>(i)][static_cast<size_t>(j)];
            s.m[i][3] = t[static_cast<size_t>(i)];
        }
    }
    return true;
}

// With a name alone the result is 1 or 0 for on or off; a second argument asks for one axis value,
// or for ANGLE of a ROTATE slot. An unknown name or axis gives 0, not an error.
bool GetManipulateFn(GlVar ctx, const std::string& fn, const std::vector<Value>& a, Value& out,
                     EvalError& err) {
    if (a.empty() || a.size() > 2 || a[0].kind != ZV_TEXT || (a.size() == 2 && a[1].kind != ZV_TEXT)) {
        err = {lang::kMsgArgCount, fn};
        return false;
    }
    out = Value::integer(0);
    const ZelManipSlot* slots = ctx->work ? ctx->work->manip : nullptr;
    for (int k = 0; slots && k < kSlots; ++k) {
        const ZelManipSlot& s = slots[k];
        if (s.type == kFree || !s.name || Upper(s.name) != Upper(a[0].s)) continue;
        if (a.size() == 1) {
            out = Value::integer(s.flags & kOn ? 1 : 0);
            return true;
        }
        std::string axis = Upper(a[1].s);
        if (s.type == kRotate) {
            if (axis == "ANGLE") out = Value::real(s.angle);
            return true;
        }
        const std::vector<std::string>& letters = Part<ManipState>(ctx).letters[static_cast<size_t>(k)];
        // For SCALE the factor is returned, not the centre.
        for (size_t i = 0; i < letters.size(); ++i)
            if (letters[i] == axis) out = Value::real(s.type == kScale ? s.b[i] : s.a[i]);
        return true;
    }
    return true;
}

std::string Manipulated(GlVar ctx, const std::string& statement) {
    const ZelManipSlot* slots = ctx->work ? ctx->work->manip : nullptr;
    bool gotoSt = statement.rfind("GOTO/", 0) == 0, circle = statement.rfind("CIRCLE/", 0) == 0;
    if (!slots || (!gotoSt && !circle)) return statement;
    std::vector<double> n;
    {
        std::string t = statement.substr(statement.find('/') + 1);
        for (char& c : t)
            if (c == ',') c = ' ';
        std::istringstream in(t);
        // Reading stops at the first item that is not a number, so what follows it is not seen.
        for (double v; in >> v;)
            n.push_back(v);
    }
    // Needs a full point, and for a circle also its axis and radius; otherwise the text goes back
    // untouched.
    if (n.size() < 3 || (circle && n.size() < 7)) return statement;
    ManipState& st = Part<ManipState>(ctx);
    V3 p{n[0], n[1], n[2]};
    bool hasVec = n.size() >= 6;
    V3 v = hasVec ? V3{n[3], n[4], n[5]} : V3{0, 0, 0};
    double r = circle ? n[6] : 0;
    double det = 1; // a reflection turns the sense of a circle: its axis is an axial vector
    bool any = false, scaled = false;
    // Before cutter compensation first, then after; in each the orders 1 to 3, slots in table order.
    for (unsigned pass : {kBeforeComp, 0u}) {
        for (int order = 1; order <= 3; ++order) {
            for (int k = 0; k < kSlots; ++k) {
                const ZelManipSlot& s = slots[k];
                if (s.type == kFree || !(s.flags & kOn) || (s.flags & kBeforeComp) != pass ||
                    s.order != order)
                    continue;
                const std::vector<std::string>& letters = st.letters[static_cast<size_t>(k)];
                any = true;
                if (s.type == kSkew) {
                    // The linear map carrying the from directions onto the to directions.
                    M3 f{}, t{};
                    if (!skewFrames(s, f, t)) continue;
                    double fd = 0, md = 0;
                    // Inverting the from matrix is allowed because skewFrames has accepted it.
                    M3 m = geom::mul(t, inverse(f, fd));
                    M3 mi = inverse(m, md);
                    // The to directions are not checked when they are stored, so a map that
                    // flattens space is caught here, before mi is used; the slot then leaves the
                    // point as it is.
                    if (std::fabs(md) < 1e-12) continue;
                    p = geom::mul(m, p);
                    if (!circle) {
                        v = geom::mul(m, v);
                        continue;
                    }
                    // A circle's axis is a normal (the cofactor map); its radius that of the circle
                    // of the same area in the skewed plane.
                    V3 n = geom::unit(v);
                    // md carries the sign of the map, so a reflecting skew flips the axis here and
                    // must not touch det. Stretching X by 2 turns axis (0,0,1) into (0,0,2): the
                    // area doubles and the radius grows by the square root of 2.
                    V3 c = md * geom::mul(geom::transpose(mi), n);
                    r *= std::sqrt(geom::norm(c));
                    v = c;
                    continue;
                }
                if (s.type == kRotate) {
                    M3 m{};
                    for (int i = 0; i < 3; ++i)
                        for (int j = 0; j < 3; ++j)
                            m[static_cast<size_t>(i)][static_cast<size_t>(j)] = s.m[i][j];
                    // The fourth column moves points; the vector below is a direction and gets the
                    // turn alone.
                    p = geom::mul(m, p) + V3{s.m[0][3], s.m[1][3], s.m[2][3]};
                    v = geom::mul(m, v);
                    continue;
                }
                for (size_t a = 0; a < letters.size(); ++a) {
                    int i = LetterIndex(letters[a]);
                    // Axes other than X, Y and Z can be stored and queried but do not move the
                    // point.
                    if (i < 0) continue;
                    size_t u = static_cast<size_t>(i);
                    if (s.type == kOrigin) {
                        p[u] += s.a[a];
                    } else if (s.type == kScale) {
                        // Scales the distance from the centre: centre 10, factor 2 and x = 13 give
                        // 16.
                        p[u] = s.a[a] + s.b[a] * (p[u] - s.a[a]);
                        v[u] *= s.b[a];
                        if (s.b[a] < 0) det = -det;
                        if (circle && !scaled)
                            r *= std::fabs(s.b[a]), scaled = true; // one factor: a uniform scale
                    } else if (s.type == kMirror) {
                        // Reflects about the plane at s.a[a]: with 5 there, x = 8 becomes 2.
                        p[u] = 2 * s.a[a] - p[u];
                        v[u] = -v[u];
                        det = -det;
                    }
                }
            }
        }
    }
    // With no active slot the original text is returned, so its number format is kept.
    if (!any) return statement;
    // Scales and skews change the vector's length, so it is made a unit vector again. For a
    // circle, a mirror in X leaves axis (0,0,1) as it is, and det = -1 then turns it to (0,0,-1),
    // which reverses the sense of travel.
    if (hasVec) v = (circle ? det : 1.0) * geom::unit(v);
    // Large enough for seven numbers: %.10g prints at most 17 characters for a finite value.
    char buf[256];
    // Rounding residue and negative zero are printed as plain 0.
    auto clean = [](double x) { return std::fabs(x) < 5e-13 ? 0.0 : x; };
    if (circle)
        std::snprintf(buf, sizeof buf, "CIRCLE/%.10g,%.10g,%.10g,%.10g,%.10g,%.10g,%.10g", clean(p[0]),
                      clean(p[1]), clean(p[2]), clean(v[0]), clean(v[1]), clean(v[2]), r);
    else if (hasVec)
        std::snprintf(buf, sizeof buf, "GOTO/%.10g,%.10g,%.10g,%.10g,%.10g,%.10g", clean(p[0]), clean(p[1]),
                      clean(p[2]), clean(v[0]), clean(v[1]), clean(v[2]));
    else
        std::snprintf(buf, sizeof buf, "GOTO/%.10g,%.10g,%.10g", clean(p[0]), clean(p[1]), clean(p[2]));
    return buf;
}

} // namespace zel::post
