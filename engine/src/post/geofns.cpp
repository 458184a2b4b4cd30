#include "post/geofns.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "geom/vec.h"
#include "lang/env.h"
#include "lang/eval.h"
#include "lang/families.h"
#include "lang/interp.h"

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
    out.v[3] = d / l;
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

const char* const kAxisNames[] = {"X", "Y", "Z"};
const char* const kToolNames[] = {"SYSTEM.I", "SYSTEM.J", "SYSTEM.K"};

// SOLUTION(GOTO/x, y, z[, i, j, k], "MOVE", "REGISTER"): the registers X, Y, Z take the point (those
// the control has), SYSTEM.I/J/K the unit tool axis when one is given; the words are the generated
// macro's and change nothing.
bool SolutionStatement(GlVar ctx, int, const ZelStatement*, const std::vector<lang::StmtArg>& args,
                       EvalError& err) {
    std::vector<double> n;
    if (args.empty() || args[0].word != "GOTO/") return Fail(err, lang::kMsgArgCount, "SOLUTION");
    for (const lang::StmtArg& s : args) {
        if (s.value.isNumber()) n.push_back(s.value.number());
    }
    if (n.size() != 3 && n.size() != 6) return Fail(err, lang::kMsgArgCount, "SOLUTION");
    if (n.size() == 6) {
        V3 t{n[3], n[4], n[5]};
        if (geom::norm(t) < kEps) return Fail(err, lang::kMsgNumberExpected, "SOLUTION: tool axis");
        t = geom::unit(t);
        for (size_t k = 0; k < 3; ++k)
            lang::SetVar(lang::GlobalEnv(ctx), kToolNames[k], Value::real(t[k]));
    }
    lang::Family* regs = lang::FindFamily(ctx, "REGISTER");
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
        {"LINTOL", LintolFn}};
    for (const auto& f : fns)
        lang::RegisterFunction(ctx, f.first, on ? f.second : nullptr);
    lang::RegisterStatement(ctx, 93, on ? SolutionStatement : nullptr);
}

} // namespace zel::post
