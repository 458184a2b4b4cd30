#include "post/geofns.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/callbacks.h"
#include "core/context.h"
#include "core/messages.h"
#include "geom/vec.h"
#include "lang/env.h"
#include "lang/eval.h"
#include "lang/families.h"
#include "lang/interp.h"
#include "machine/machine.h"
#include "motion/kinematics.h"
#include "project/controller.h"

namespace zel::post {

namespace {

using geom::V3;
using lang::EvalError;
using lang::Value;
using geom::operator+;
using geom::operator-;
using geom::operator*;

constexpr double kEps = 1e-9;

bool Fail(EvalError& err, int message, const std::string& text) {
    err = {message, text};
    return false;
}

bool Num(const Value& v, double& out) {
    if (!v.isNumber()) return false;
    out = v.number();
    return true;
}

bool Pt(const Value& v, V3& out) {
    if (v.kind != ZV_POINT && v.kind != ZV_VECTOR) return false;
    out = {v.v[0], v.v[1], v.v[2]};
    return true;
}

bool AllNumbers(const std::vector<Value>& a, size_t n, double* out) {
    if (a.size() != n) return false;
    for (size_t k = 0; k < n; ++k)
        if (!Num(a[k], out[k])) return false;
    return true;
}

V3 At(const Value& v, size_t k) { return {v.v[k], v.v[k + 1], v.v[k + 2]}; }

Value Point(const V3& p) { return Value::triple(ZV_POINT, p[0], p[1], p[2]); }

Value LineOf(const V3& a, const V3& b) {
    Value v;
    v.kind = ZV_LINE;
    geom::put(a, &v.v[0]);
    geom::put(b, &v.v[3]);
    return v;
}

Value CircleOf(const V3& c, const V3& n, double r) {
    Value v;
    v.kind = ZV_CIRCLE;
    geom::put(c, &v.v[0]);
    geom::put(geom::unit(n), &v.v[3]);
    v.v[6] = r;
    return v;
}

Value ArcOf(const V3& s, const V3& c, const V3& n, const V3& e) {
    Value v;
    v.kind = ZV_ARC;
    geom::put(s, &v.v[0]);
    geom::put(c, &v.v[3]);
    geom::put(geom::unit(n), &v.v[6]);
    geom::put(e, &v.v[9]);
    return v;
}

// A plane A·x + B·y + C·z + D = 0 with (A, B, C) of unit length.
bool PlaneOf(const V3& n, double d, Value& out) {
    double l = geom::norm(n);
    if (l < kEps) return false;
    out = Value();
    out.kind = ZV_PLANE;
    for (size_t k = 0; k < 3; ++k)
        out.v[k] = n[k] / l;
    out.v[3] = d / l + 0.0; // no -0
    return true;
}

// The circle through three points; false when they lie on a line.
bool Through(const V3& p1, const V3& p2, const V3& p3, V3& c, V3& n) {
    V3 a = p1 - p3, b = p2 - p3, ab = geom::cross(a, b);
    double q = geom::dot(ab, ab);
    if (q < kEps * kEps * std::max(1.0, geom::dot(a, a) * geom::dot(b, b))) return false;
    c = p3 + (1 / (2 * q)) * geom::cross(geom::dot(a, a) * b - geom::dot(b, b) * a, ab);
    n = geom::unit(geom::cross(p2 - p1, p3 - p2));
    return true;
}

// The angle from a to b about the unit axis n, in (0, 2π]: equal directions give a full turn.
double Sweep(const V3& c, const V3& n, const V3& a, const V3& b) {
    V3 u = a - c, w = b - c;
    double t = std::atan2(geom::dot(n, geom::cross(u, w)), geom::dot(u, w));
    if (t <= 1e-12) t += 2 * geom::kPi;
    return t;
}

V3 Normal(const std::vector<Value>& a, size_t k) {
    V3 n{0, 0, 1};
    if (k < a.size() && Pt(a[k], n) && geom::norm(n) > kEps) return geom::unit(n);
    return {0, 0, 1};
}

// The points where the line meets the circle (centre c, unit axis n, radius r), the line laid into
// the circle's plane, in the order of the line's direction.
std::vector<V3> LineCircle(const V3& p1, const V3& p2, const V3& c, const V3& n, double r) {
    V3 a = p1 - geom::dot(p1 - c, n) * n, b = p2 - geom::dot(p2 - c, n) * n;
    V3 d = b - a;
    double l = geom::norm(d);
    if (l < kEps) return {};
    d = (1 / l) * d;
    V3 f = a - c;
    double h = geom::dot(f, d), q = h * h - (geom::dot(f, f) - r * r);
    double tol = kEps * std::max(1.0, r * r);
    if (q < -tol) return {};
    if (q <= tol) return {a + (-h) * d, a + (-h) * d}; // a tangent: the point twice
    double s = std::sqrt(q);
    return {a + (-h - s) * d, a + (-h + s) * d};
}

bool IsLine(const Value& v) { return v.kind == ZV_LINE; }

// LINE(p1, p2), LINE(point, vector), LINE(x1, y1, z1, x2, y2, z2).
bool LineFn(GlVar, const std::string& name, const std::vector<Value>& a, Value& out, EvalError& err) {
    double n[6];
    V3 p, q;
    if (AllNumbers(a, 6, n)) {
        out = LineOf({n[0], n[1], n[2]}, {n[3], n[4], n[5]});
    } else if (a.size() == 2 && a[0].kind == ZV_POINT && Pt(a[1], q)) {
        Pt(a[0], p);
        out = LineOf(p, a[1].kind == ZV_VECTOR ? p + q : q);
    } else {
        return Fail(err, lang::kMsgArgCount, name);
    }
    return true;
}

// CIRCLE(centre, axis, radius), CIRCLE(x, y, z, i, j, k, r), CIRCLE(p1, p2, p3): through them.
bool CircleFn(GlVar, const std::string& name, const std::vector<Value>& a, Value& out, EvalError& err) {
    double n[7];
    V3 c, ax, p3;
    double r = 0;
    if (AllNumbers(a, 7, n)) {
        c = {n[0], n[1], n[2]}, ax = {n[3], n[4], n[5]}, r = n[6];
    } else if (a.size() == 3 && Pt(a[0], c) && Pt(a[1], ax) && Num(a[2], r)) {
    } else if (a.size() == 3 && Pt(a[0], c) && Pt(a[1], ax) && Pt(a[2], p3)) {
        V3 p1 = c, p2 = ax;
        if (!Through(p1, p2, p3, c, ax)) return Fail(err, lang::kMsgNumberExpected, name + ": points on a line");
        r = geom::dist(c, p1);
    } else {
        return Fail(err, lang::kMsgArgCount, name);
    }
    if (geom::norm(ax) < kEps || r <= 0) return Fail(err, lang::kMsgNumberExpected, name + ": axis and radius");
    out = CircleOf(c, ax, r);
    return true;
}

// ARC(start, centre, axis, end): counter-clockwise about the axis; ARC(start, through, end).
bool ArcFn(GlVar, const std::string& name, const std::vector<Value>& a, Value& out, EvalError& err) {
    V3 s, c, n, e;
    if (a.size() == 4 && Pt(a[0], s) && Pt(a[1], c) && Pt(a[2], n) && Pt(a[3], e)) {
        if (geom::norm(n) < kEps) return Fail(err, lang::kMsgNumberExpected, name + ": axis");
        n = geom::unit(n);
        double r1 = geom::norm((s - c) - geom::dot(s - c, n) * n), r2 = geom::norm((e - c) - geom::dot(e - c, n) * n);
        if (r1 < kEps || std::fabs(r1 - r2) > 1e-6 * std::max(1.0, r1))
            return Fail(err, lang::kMsgNumberExpected, name + ": start and end off one radius");
    } else if (a.size() == 3 && Pt(a[0], s) && Pt(a[1], n) && Pt(a[2], e)) {
        V3 mid = n;
        if (!Through(s, mid, e, c, n)) return Fail(err, lang::kMsgNumberExpected, name + ": points on a line");
    } else {
        return Fail(err, lang::kMsgArgCount, name);
    }
    out = ArcOf(s, c, n, e);
    return true;
}

// PLANE(a, b, c, d), PLANE(point, normal), PLANE(p1, p2, p3) (normal by the right hand).
bool PlaneFn(GlVar, const std::string& name, const std::vector<Value>& a, Value& out, EvalError& err) {
    double n[4];
    V3 p, q, r;
    bool ok = false;
    if (AllNumbers(a, 4, n))
        ok = PlaneOf({n[0], n[1], n[2]}, n[3], out);
    else if (a.size() == 2 && Pt(a[0], p) && a[1].kind == ZV_VECTOR && Pt(a[1], q))
        ok = PlaneOf(q, -geom::dot(geom::unit(q), p) * geom::norm(q), out);
    else if (a.size() == 3 && Pt(a[0], p) && Pt(a[1], q) && Pt(a[2], r)) {
        V3 m = geom::cross(q - p, r - p);
        ok = PlaneOf(m, -geom::dot(m, p), out);
    } else
        return Fail(err, lang::kMsgArgCount, name);
    return ok || Fail(err, lang::kMsgNumberExpected, name + ": no normal");
}

// PNTONPLN(point, plane): the point dropped normal onto the plane.
bool PntonplnFn(GlVar, const std::string& name, const std::vector<Value>& a, Value& out, EvalError& err) {
    V3 p;
    if (a.size() != 2 || !Pt(a[0], p) || a[1].kind != ZV_PLANE) return Fail(err, lang::kMsgArgCount, name);
    V3 n = At(a[1], 0);
    out = Point(p - (geom::dot(n, p) + a[1].v[3]) * n);
    return true;
}

// PNT_LINE_INTRSC(line, line): where they meet (the middle of their nearest points, within 1e-6);
// PNT_LINE_INTRSC(line, plane): where the line meets the plane. NONE when they do not meet.
bool PntLineIntrscFn(GlVar, const std::string& name, const std::vector<Value>& a, Value& out, EvalError& err) {
    if (a.size() != 2 || !IsLine(a[0]) || (!IsLine(a[1]) && a[1].kind != ZV_PLANE))
        return Fail(err, lang::kMsgArgCount, name);
    V3 p = At(a[0], 0), d = At(a[0], 3) - p;
    out = Value::none();
    if (a[1].kind == ZV_PLANE) {
        V3 n = At(a[1], 0);
        double den = geom::dot(n, d);
        if (std::fabs(den) < kEps * std::max(1.0, geom::norm(d))) return true;
        out = Point(p + (-(geom::dot(n, p) + a[1].v[3]) / den) * d);
        return true;
    }
    V3 q = At(a[1], 0), e = At(a[1], 3) - q, w = p - q;
    double aa = geom::dot(d, d), bb = geom::dot(d, e), cc = geom::dot(e, e), dd = geom::dot(d, w),
           ee = geom::dot(e, w), den = aa * cc - bb * bb;
    if (aa < kEps || cc < kEps || den < kEps * aa * cc) return true;
    V3 x = p + ((bb * ee - cc * dd) / den) * d, y = q + ((aa * ee - bb * dd) / den) * e;
    if (geom::dist(x, y) > 1e-6 * std::max(1.0, geom::norm(x))) return true;
    out = Point(geom::mid(x, y));
    return true;
}

// PNT_LINE_CIR_INTRSC(line, circle[, k]), PNT_LINE_ARC_INTRSC(line, arc[, k]): the k-th (1 or 2) point
// where the line, laid into the plane of the circle, meets it (on the arc), in the line's direction.
bool PntLineCurveFn(GlVar, const std::string& name, const std::vector<Value>& a, Value& out, EvalError& err) {
    bool arc = name == "PNT_LINE_ARC_INTRSC";
    double k = 1;
    if (a.size() < 2 || a.size() > 3 || !IsLine(a[0]) || a[1].kind != (arc ? ZV_ARC : ZV_CIRCLE) ||
        (a.size() == 3 && !Num(a[2], k)))
        return Fail(err, lang::kMsgArgCount, name);
    V3 c, n;
    double r;
    if (arc) {
        c = At(a[1], 3), n = At(a[1], 6);
        V3 s = At(a[1], 0) - c;
        r = geom::norm(s - geom::dot(s, n) * n);
    } else {
        c = At(a[1], 0), n = At(a[1], 3), r = a[1].v[6];
    }
    std::vector<V3> pts = LineCircle(At(a[0], 0), At(a[0], 3), c, n, r);
    if (arc) {
        double span = Sweep(c, n, At(a[1], 0), At(a[1], 9));
        std::erase_if(pts, [&](const V3& p) {
            return geom::dist(p, At(a[1], 0)) > 1e-9 && Sweep(c, n, At(a[1], 0), p) > span + 1e-12;
        });
    }
    long i = std::lround(k);
    out = i >= 1 && static_cast<size_t>(i) <= pts.size() ? Point(pts[static_cast<size_t>(i - 1)]) : Value::none();
    return true;
}

// LINE_PARREL(line, point): the line of the same direction and length from the point.
// LINE_DIST_PARREL(line, d[, normal]): the line moved by d to its left seen from the normal (Z).
// LINE_ANGLE_LINE(line, angle[, normal]): the line turned by angle degrees about its start point.
bool LineFromLineFn(GlVar, const std::string& name, const std::vector<Value>& a, Value& out, EvalError& err) {
    V3 p;
    double d = 0;
    if (a.size() < 2 || !IsLine(a[0])) return Fail(err, lang::kMsgArgCount, name);
    V3 s = At(a[0], 0), e = At(a[0], 3), dir = e - s;
    if (name == "LINE_PARREL") {
        if (a.size() != 2 || !Pt(a[1], p)) return Fail(err, lang::kMsgArgCount, name);
        out = LineOf(p, p + dir);
        return true;
    }
    if (a.size() > 3 || !Num(a[1], d)) return Fail(err, lang::kMsgArgCount, name);
    V3 n = Normal(a, 2);
    if (name == "LINE_DIST_PARREL") {
        V3 side = geom::cross(n, dir);
        if (geom::norm(side) < kEps) return Fail(err, lang::kMsgNumberExpected, name + ": line along the normal");
        V3 off = d * geom::unit(side);
        out = LineOf(s + off, e + off);
        return true;
    }
    out = LineOf(s, s + geom::mul(geom::rotAxis(n, d * geom::kDeg), dir));
    return true;
}

// LINE_PNT_TAN_CIR(point, circle[, k]): the line from the point (laid into the circle's plane) to
// the k-th tangent point, 1 to the left, 2 to the right seen along the way to the centre.
bool LinePntTanCirFn(GlVar, const std::string& name, const std::vector<Value>& a, Value& out, EvalError& err) {
    V3 p;
    double k = 1;
    if (a.size() < 2 || a.size() > 3 || !Pt(a[0], p) || a[1].kind != ZV_CIRCLE || (a.size() == 3 && !Num(a[2], k)))
        return Fail(err, lang::kMsgArgCount, name);
    V3 c = At(a[1], 0), n = At(a[1], 3);
    double r = a[1].v[6];
    p = p - geom::dot(p - c, n) * n;
    V3 u = p - c;
    double d = geom::norm(u);
    if (d < r * (1 + 1e-12)) return Fail(err, lang::kMsgNumberExpected, name + ": point inside the circle");
    u = (1 / d) * u;
    double al = std::acos(r / d);
    V3 side = geom::cross(n, u);
    double sg = std::lround(k) == 2 ? 1 : -1;
    out = LineOf(p, c + r * (std::cos(al) * u + (sg * std::sin(al)) * side));
    return true;
}

// CIR2LIN(circle or arc[, tolerance]): how many equal chords follow it within the tolerance
// (SYSTEM.CIRCLE_TOLER, else 0.01).
bool Cir2linFn(GlVar ctx, const std::string& name, const std::vector<Value>& a, Value& out, EvalError& err) {
    double tol = 0.01;
    Value t;
    if (lang::GetVar(lang::GlobalEnv(ctx), "SYSTEM.CIRCLE_TOLER", t) && t.isNumber() && t.number() > 0)
        tol = t.number();
    if (a.empty() || a.size() > 2 || (a[0].kind != ZV_CIRCLE && a[0].kind != ZV_ARC) ||
        (a.size() == 2 && !Num(a[1], tol)))
        return Fail(err, lang::kMsgArgCount, name);
    if (tol <= 0) return Fail(err, lang::kMsgNumberExpected, name + ": a tolerance above 0");
    double r, span = 2 * geom::kPi;
    if (a[0].kind == ZV_CIRCLE) {
        r = a[0].v[6];
    } else {
        V3 c = At(a[0], 3), n = At(a[0], 6), s = At(a[0], 0) - c;
        r = geom::norm(s - geom::dot(s, n) * n);
        span = Sweep(c, n, At(a[0], 0), At(a[0], 9));
    }
    double step = tol >= r ? geom::kPi : 2 * std::acos(1 - tol / r);
    out = Value::integer(std::max(1, static_cast<int>(std::ceil(span / step - 1e-9))));
    return true;
}

// LINTOL(line, point) or LINTOL(p1, p2, point): the distance of the point from the segment.
bool LintolFn(GlVar, const std::string& name, const std::vector<Value>& a, Value& out, EvalError& err) {
    V3 s, e, p;
    if (a.size() == 2 && IsLine(a[0]) && Pt(a[1], p)) {
        s = At(a[0], 0), e = At(a[0], 3);
    } else if (!(a.size() == 3 && Pt(a[0], s) && Pt(a[1], e) && Pt(a[2], p))) {
        return Fail(err, lang::kMsgArgCount, name);
    }
    V3 d = e - s;
    double l = geom::dot(d, d), t = l > 0 ? std::clamp(geom::dot(p - s, d) / l, 0.0, 1.0) : 0;
    out = Value::real(geom::dist(p, s + t * d));
    return true;
}


// ---- profiles ----

// One piece of a profile: a line a → b, or an arc from a to b about centre c, unit axis n.
struct Piece {
    bool arc = false;
    V3 a{}, b{}, c{}, n{};
};

// The profiles of a context by number; a profile value carries its number (never a pointer), so a
// value kept past its run finds nothing instead of freed memory.
struct ProfileStore : ContextPart {
    std::map<std::uintptr_t, std::vector<Piece>> profiles;
    std::uintptr_t next = 1;
};

constexpr size_t kMaxProfiles = 100000;

const std::vector<Piece>* ProfileOf(GlVar ctx, const Value& v) {
    if (v.kind != ZV_PROFILE) return nullptr;
    auto& st = Part<ProfileStore>(ctx).profiles;
    auto it = st.find(reinterpret_cast<std::uintptr_t>(v.rec));
    return it == st.end() ? nullptr : &it->second;
}

bool MakeProfile(GlVar ctx, std::vector<Piece> pieces, Value& out, EvalError& err, const std::string& name) {
    ProfileStore& st = Part<ProfileStore>(ctx);
    if (st.profiles.size() >= kMaxProfiles) return Fail(err, lang::kMsgNumberExpected, name + ": too many profiles");
    V3 n{0, 0, 0};
    for (const Piece& p : pieces)
        if (p.arc) {
            n = p.n;
            break;
        }
    if (geom::norm(n) < 0.5 && !pieces.empty()) { // Newell's normal of the corners
        std::vector<V3> c;
        for (const Piece& p : pieces)
            c.push_back(p.a);
        c.push_back(pieces.back().b);
        for (size_t k = 0; k + 1 < c.size(); ++k)
            n = n + geom::cross(c[k], c[k + 1]);
        n = n + geom::cross(c.back(), c.front());
        n = geom::norm(n) > kEps ? geom::unit(n) : V3{0, 0, 1};
    }
    if (geom::norm(n) < 0.5) n = {0, 0, 1};
    out = Value();
    out.kind = ZV_PROFILE;
    geom::put(n, &out.v[0]);
    out.v[3] = pieces.empty() ? 0 : -geom::dot(n, pieces.front().a) + 0.0; // no -0
    out.recKind = static_cast<int>(pieces.size() + (pieces.empty() ? 0 : 1));
    std::uintptr_t id = st.next++;
    out.rec = reinterpret_cast<void*>(id);
    st.profiles[id] = std::move(pieces);
    return true;
}

// PROFILE(item, ...): points (joined by lines), lines, arcs and profiles in order; PROFILE_MERGE(p, q,
// ...): the profiles one after the other. Each item starts where the last ended, else a line joins.
bool ProfileFn(GlVar ctx, const std::string& name, const std::vector<Value>& a, Value& out, EvalError& err) {
    std::vector<Piece> ps;
    bool merge = name == "PROFILE_MERGE", haveEnd = false;
    V3 end{};
    auto joinTo = [&](const V3& p) {
        if (haveEnd && geom::dist(end, p) > kEps) {
            Piece l;
            l.a = end, l.b = p;
            ps.push_back(l);
        }
    };
    if (a.empty()) return Fail(err, lang::kMsgArgCount, name);
    for (const Value& v : a) {
        const std::vector<Piece>* other = ProfileOf(ctx, v);
        if (v.kind == ZV_PROFILE && !other) return Fail(err, lang::kMsgIndexRange, name + ": no such profile");
        if (merge && !other) return Fail(err, lang::kMsgArgCount, name);
        std::vector<Piece> add;
        if (v.kind == ZV_POINT) {
            joinTo(At(v, 0));
            end = At(v, 0), haveEnd = true;
            continue;
        }
        if (v.kind == ZV_LINE) {
            Piece p;
            p.a = At(v, 0), p.b = At(v, 3);
            add.push_back(p);
        } else if (v.kind == ZV_ARC) {
            Piece p;
            p.arc = true, p.a = At(v, 0), p.c = At(v, 3), p.n = At(v, 6), p.b = At(v, 9);
            add.push_back(p);
        } else if (other) {
            add = *other;
        } else {
            return Fail(err, lang::kMsgArgCount, name);
        }
        if (add.empty()) continue;
        joinTo(add.front().a);
        ps.insert(ps.end(), add.begin(), add.end());
        end = ps.back().b, haveEnd = true;
    }
    if (ps.empty()) return Fail(err, lang::kMsgNumberExpected, name + ": no line in the profile");
    return MakeProfile(ctx, std::move(ps), out, err, name);
}

// The direction of 'X', 'Y', 'Z' or a vector.
bool DirectionOf(const Value& v, V3& d) {
    if (v.kind == ZV_TEXT && v.s.size() == 1) {
        char c = static_cast<char>(v.s[0] & ~0x20);
        if (c < 'X' || c > 'Z') return false;
        d = {0, 0, 0};
        d[static_cast<size_t>(c - 'X')] = 1;
        return true;
    }
    return v.kind == ZV_VECTOR && Pt(v, d) && geom::norm(d) > kEps && (d = geom::unit(d), true);
}

// PROFILE_GET_MIN(profile, 'X'|'Y'|'Z'|vector), PROFILE_GET_MAX: the least or greatest reach of the
// profile along the direction, arcs included.
bool ProfileReachFn(GlVar ctx, const std::string& name, const std::vector<Value>& a, Value& out, EvalError& err) {
    V3 d;
    const std::vector<Piece>* ps = a.size() == 2 ? ProfileOf(ctx, a[0]) : nullptr;
    if (a.size() != 2 || a[0].kind != ZV_PROFILE || !DirectionOf(a[1], d)) return Fail(err, lang::kMsgArgCount, name);
    if (!ps) return Fail(err, lang::kMsgIndexRange, name + ": no such profile");
    double sg = name == "PROFILE_GET_MAX" ? 1 : -1, best = -1e300;
    for (const Piece& p : *ps) {
        best = std::max({best, sg * geom::dot(d, p.a), sg * geom::dot(d, p.b)});
        if (!p.arc) continue;
        V3 w = sg * d;
        w = w - geom::dot(w, p.n) * p.n;
        if (geom::norm(w) < kEps) continue;
        double r = geom::norm((p.a - p.c) - geom::dot(p.a - p.c, p.n) * p.n);
        V3 e = p.c + geom::dot(p.a - p.c, p.n) * p.n + r * geom::unit(w);
        if (Sweep(p.c, p.n, p.a, e) <= Sweep(p.c, p.n, p.a, p.b) + 1e-12) best = std::max(best, sg * geom::dot(d, e));
    }
    out = Value::real(sg * best);
    return true;
}

// PNT_LINE_PROFILE_INTRSC(line, profile[, k]): the k-th point (1 default) where the line meets the
// profile, in the line's direction; NONE when there is none.
bool PntLineProfileFn(GlVar ctx, const std::string& name, const std::vector<Value>& a, Value& out, EvalError& err) {
    double k = 1;
    const std::vector<Piece>* ps = a.size() >= 2 ? ProfileOf(ctx, a[1]) : nullptr;
    if (a.size() < 2 || a.size() > 3 || !IsLine(a[0]) || a[1].kind != ZV_PROFILE || (a.size() == 3 && !Num(a[2], k)))
        return Fail(err, lang::kMsgArgCount, name);
    if (!ps) return Fail(err, lang::kMsgIndexRange, name + ": no such profile");
    V3 s = At(a[0], 0), dir = At(a[0], 3) - s;
    if (geom::norm(dir) < kEps) return Fail(err, lang::kMsgNumberExpected, name + ": a line of no length");
    std::vector<std::pair<double, V3>> hits;
    auto add = [&](const V3& p) {
        double t = geom::dot(p - s, dir);
        for (const auto& h : hits)
            if (geom::dist(h.second, p) < 1e-9) return;
        hits.push_back({t, p});
    };
    for (const Piece& p : *ps) {
        if (p.arc) {
            double r = geom::norm((p.a - p.c) - geom::dot(p.a - p.c, p.n) * p.n);
            double span = Sweep(p.c, p.n, p.a, p.b);
            for (const V3& q : LineCircle(s, s + dir, p.c, p.n, r))
                if (geom::dist(q, p.a) < 1e-9 || Sweep(p.c, p.n, p.a, q) <= span + 1e-12) add(q);
            continue;
        }
        V3 e = p.b - p.a, w = s - p.a;
        double aa = geom::dot(dir, dir), bb = geom::dot(dir, e), cc = geom::dot(e, e), dd = geom::dot(dir, w),
               ee = geom::dot(e, w), den = aa * cc - bb * bb;
        if (cc < kEps * kEps || den < kEps * aa * cc) continue;
        double u = (aa * ee - bb * dd) / den;
        if (u < -1e-9 || u > 1 + 1e-9) continue;
        V3 x = s + ((bb * ee - cc * dd) / den) * dir, y = p.a + u * e;
        if (geom::dist(x, y) <= 1e-6 * std::max(1.0, geom::norm(x))) add(geom::mid(x, y));
    }
    std::sort(hits.begin(), hits.end(), [](const auto& l, const auto& r) { return l.first < r.first; });
    long i = std::lround(k);
    out = i >= 1 && static_cast<size_t>(i) <= hits.size() ? Point(hits[static_cast<size_t>(i - 1)].second) : Value::none();
    return true;
}

const char* const kAxisNames[] = {"X", "Y", "Z"};
const char* const kToolNames[] = {"SYSTEM.I", "SYSTEM.J", "SYSTEM.K"};

// The kinematics of the machine for SOLUTION, built again when the machine's way or zero mode
// changes.
struct SolutionModel : ContextPart {
    motion::Kinematics kin;
    const void* way = nullptr;
    int mode = -2;
    bool ok = false;
    void OnInitial() override {
        way = nullptr;
        mode = -2;
    }
};

double GlobalNumber(GlVar ctx, const char* name, double dflt) {
    ZelVariable* var = lang::FindVar(lang::GlobalEnv(ctx), name);
    if (!var || !var->value) return dflt;
    Value v = lang::fromRecord(var->value);
    if (v.isNumber()) return v.number();
    std::string t = lang::textForm(v);
    char* end = nullptr;
    double d = std::strtod(t.c_str(), &end);
    return end && end != t.c_str() ? d : dflt;
}

// The machine's kinematics with rotaries on its way, or null.
const motion::Kinematics* SolutionKinematics(GlVar ctx) {
    ZelMachine* m = ctx->mach;
    if (!m || !m->way) return nullptr;
    SolutionModel& sm = Part<SolutionModel>(ctx);
    int mode = m->zeroMode < 0 ? 3 : m->zeroMode;
    if (sm.way != m->way || sm.mode != mode) {
        sm.way = m->way;
        sm.mode = mode;
        sm.ok = sm.kin.Build(ctx, mode == 0 ? 3 : mode) && sm.kin.rotaryCount() > 0;
    }
    return sm.ok ? &sm.kin : nullptr;
}

// Sets a register's value (a real) when the control has the register.
void SetRegister(GlVar ctx, const char* name, double v) {
    ZelRegister* r = name && *name ? project::FindRegister(ctx, name) : nullptr;
    if (!r) return;
    ZelValue* rec = lang::toRecord(Value::real(v));
    lang::freeRecord(r->value);
    r->value = rec;
}

// SOLUTION(GOTO/x, y, z[, i, j, k][, "MOVE"][, "REGISTER"]): the axis values of the tool at the point
// with the tool axis. On a machine with rotaries the point and axis are solved as a GOTO is (the
// short way from the machine's axes, SYSTEM.FORCE_WAY, RTCP output by SYSTEM.COORD_RTCP or CUT);
// otherwise the point is the X Y Z values. "REGISTER" (or neither word) puts the values into the
// axes' registers (rotaries in degrees), "MOVE" moves the machine's axes there. SYSTEM.I/J/K take the
// unit tool axis when one is given.
bool SolutionStatement(GlVar ctx, int, const ZelStatement*, const std::vector<lang::StmtArg>& args,
                       EvalError& err) {
    std::vector<double> n;
    if (args.empty() || args[0].word != "GOTO/") return Fail(err, lang::kMsgArgCount, "SOLUTION");
    bool move = false, reg = false;
    for (const lang::StmtArg& s : args) {
        if (s.value.isNumber()) {
            n.push_back(s.value.number());
            continue;
        }
        std::string w = s.word == "GOTO/" ? std::string() : !s.word.empty() ? s.word : lang::textForm(s.value);
        for (char& c : w)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (w == "MOVE") move = true;
        else if (w == "REGISTER") reg = true;
        else if (!w.empty()) return Fail(err, lang::kMsgArgCount, "SOLUTION: " + w);
    }
    if (!move && !reg) reg = true;
    if (n.size() != 3 && n.size() != 6) return Fail(err, lang::kMsgArgCount, "SOLUTION");
    V3 t{0, 0, 1};
    if (n.size() == 6) {
        t = V3{n[3], n[4], n[5]};
        if (geom::norm(t) < kEps) return Fail(err, lang::kMsgNumberExpected, "SOLUTION: tool axis");
        t = geom::unit(t);
    } else {
        for (size_t k = 0; k < 3; ++k)
            t[k] = GlobalNumber(ctx, kToolNames[k], k == 2 ? 1 : 0);
        if (geom::norm(t) < kEps) t = V3{0, 0, 1};
        t = geom::unit(t);
    }
    if (const motion::Kinematics* kin = SolutionKinematics(ctx)) {
        const auto& js = kin->joints();
        motion::Values last(js.size());
        for (size_t i = 0; i < js.size(); ++i)
            last[i] = js[i].axis->value;
        bool rtcp = GlobalNumber(ctx, "SYSTEM.COORD_RTCP", 0) != 0 || ctx->mach->zeroMode == 0;
        motion::Pose target{{n[0], n[1], n[2]}, -1.0 * t};
        std::vector<motion::Values> sols = kin->Inverse(target, last, rtcp);
        ZelVariable* way = lang::FindVar(lang::GlobalEnv(ctx), "SYSTEM.FORCE_WAY");
        std::string wayText = way && way->value ? lang::textForm(lang::fromRecord(way->value)) : std::string();
        int pick = motion::Choose(*kin, sols, last, motion::ParseConditions(*kin, wayText));
        if (pick < 0) {
            Raise(ctx, kMsgSolveFailed, {"SOLUTION: the tool axis is out of reach"});
            return true;
        }
        const motion::Values& q = sols[static_cast<size_t>(pick)];
        if (n.size() == 6)
            for (size_t k = 0; k < 3; ++k)
                lang::SetVar(lang::GlobalEnv(ctx), kToolNames[k], Value::real(t[k]));
        if (reg)
            for (size_t i = 0; i < js.size(); ++i) {
                const ZelAxis* a = js[i].axis;
                SetRegister(ctx, a->regName && *a->regName ? a->regName : a->name,
                            js[i].rotary ? q[i] / geom::kDeg : q[i]);
            }
        if (move) {
            motion::Values m = q;
            if (rtcp) kin->SolveLinear(target.point, m);
            bool moved = false;
            for (size_t i = 0; i < js.size(); ++i) {
                ZelAxis* a = js[i].axis;
                if (std::fabs(a->value - m[i]) < 1e-12) continue;
                machine::SetAxisValue(a, m[i]);
                InvokeVoid(Callbacks().moveAxis, a, static_cast<const char*>(nullptr), &a->displayValue);
                moved = true;
            }
            if (moved) machine::MoveAllAxes();
        }
        return true;
    }
    if (n.size() == 6)
        for (size_t k = 0; k < 3; ++k)
            lang::SetVar(lang::GlobalEnv(ctx), kToolNames[k], Value::real(t[k]));
    lang::Family* regs = reg ? lang::FindFamily(ctx, "REGISTER") : nullptr;
    for (size_t k = 0; regs && k < 3; ++k) {
        EvalError e;
        Value have;
        std::string path = std::string("REGISTER.") + kAxisNames[k] + ".VALUE";
        if (regs->Get(ctx, path, have, e)) regs->Set(ctx, path, Value::real(n[k]), e);
    }
    return true;
}

} // namespace

void RegisterGeometryFunctions(GlVar ctx, bool on) {
    ProfileStore& ps = Part<ProfileStore>(ctx);
    if (on) ps.profiles.clear(); // a run's profiles stay for the examine tools until the next one
    const std::pair<const char*, lang::FunctionFn> fns[] = {
        {"LINE", LineFn},
        {"CIRCLE", CircleFn},
        {"ARC", ArcFn},
        {"PLANE", PlaneFn},
        {"PNTONPLN", PntonplnFn},
        {"PNT_LINE_INTRSC", PntLineIntrscFn},
        {"PNT_LINE_CIR_INTRSC", PntLineCurveFn},
        {"PNT_LINE_ARC_INTRSC", PntLineCurveFn},
        {"LINE_PARREL", LineFromLineFn},
        {"LINE_DIST_PARREL", LineFromLineFn},
        {"LINE_ANGLE_LINE", LineFromLineFn},
        {"LINE_PNT_TAN_CIR", LinePntTanCirFn},
        {"CIR2LIN", Cir2linFn},
        {"LINTOL", LintolFn},
        {"PROFILE", ProfileFn},
        {"PROFILE_MERGE", ProfileFn},
        {"PROFILE_GET_MIN", ProfileReachFn},
        {"PROFILE_GET_MAX", ProfileReachFn},
        {"PNT_LINE_PROFILE_INTRSC", PntLineProfileFn}};
    for (const auto& f : fns)
        lang::RegisterFunction(ctx, f.first, on ? f.second : nullptr);
    lang::RegisterStatement(ctx, 93, on ? SolutionStatement : nullptr);
}

} // namespace zel::post
