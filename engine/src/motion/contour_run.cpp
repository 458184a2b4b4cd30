#include "motion/contour_run.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/messages.h"
#include "lang/env.h"
#include "post/clinput.h"
#include "project/controller.h"

namespace zel::motion {

using geom::V3;

namespace {

constexpr unsigned kSysFlags = lang::kVarSystem | lang::kVarPost | lang::kVarEmulator;

bool sameWord(const char* a, const char* b) {
    if (!a || !b) return false;
    for (; *a && *b; ++a, ++b)
        if (std::toupper(static_cast<unsigned char>(*a)) != std::toupper(static_cast<unsigned char>(*b))) return false;
    return *a == *b;
}

std::vector<double> numbersOf(const ZelStatement* s) {
    std::vector<double> out;
    for (int k = 0; k < s->nparams; ++k)
        if (s->params[k].kind == 1) out.push_back(s->params[k].d);
    return out;
}

bool onlyNumbers(const ZelStatement* s) {
    for (int k = 0; k < s->nparams; ++k)
        if (s->params[k].kind != 1) return false;
    return true;
}

StatementPtr parse(const std::string& text, int line) {
    std::string problem;
    return StatementPtr(post::ParseClStatement(text, post::ClDefinition(), line, problem));
}

StatementPtr gotoStatement(const V3& p, int line) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "GOTO/%.12g,%.12g,%.12g", p[0], p[1], p[2]);
    return parse(buf, line);
}

// The optimisations a run's OPTIMIZE statements switched on.
struct OptimizeState : ContextPart {
    bool arcs = false, lines = false, nurbs = false;
    bool xy = false, zx = false, yz = false, all = false;
    void Reset() { *this = OptimizeState(); }
    void OnInitial() override { Reset(); }
};

bool onValue(const lang::Value& v) { return v.isNumber() ? v.number() != 0 : !lang::textForm(v).empty(); }

} // namespace

bool OptimizeStatement(GlVar ctx, int, const ZelStatement*, const std::vector<lang::StmtArg>& args, lang::EvalError&) {
    OptimizeState& st = Part<OptimizeState>(ctx);
    // Words select a switch; the number after a word sets it. ACTIVE and unknown words select none.
    bool* target = nullptr;
    auto select = [&](const std::string& w) -> bool* {
        std::string u;
        for (char c : w) u += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (u == "CIRCLE") return &st.arcs;
        if (u == "LINE") return &st.lines;
        if (u == "NURBS") return &st.nurbs;
        if (u == "XYPLANE") return &st.xy;
        if (u == "ZXPLANE") return &st.zx;
        if (u == "YZPLANE") return &st.yz;
        if (u == "ALLPLANE") return &st.all;
        return nullptr;
    };
    for (const lang::StmtArg& a : args) {
        if (!a.key.empty()) {
            if (bool* b = select(a.key)) *b = onValue(a.value);
            target = nullptr;
        } else if (!a.word.empty()) {
            target = select(a.word);
        } else if (a.value.kind == ZV_TEXT && !a.value.isNumber() && !lang::textForm(a.value).empty() &&
                   !std::isdigit(static_cast<unsigned char>(lang::textForm(a.value)[0]))) {
            target = select(lang::textForm(a.value));
        } else {
            if (target) *target = onValue(a.value);
            target = nullptr;
        }
    }
    return true;
}

ContourRun::ContourRun(GlVar ctx) : ctx_(ctx) { Part<OptimizeState>(ctx).Reset(); }

StatementPtr ContourRun::copy(const ZelStatement* s) const { return parse(s->text ? s->text : "", s->lineNo); }

const ZelValue* ContourRun::valueOf(const char* name) const {
    ZelVariable* var = lang::FindVar(lang::GlobalEnv(ctx_), name);
    return var ? var->value : nullptr;
}

double ContourRun::number(const char* name, double dflt) const {
    const ZelValue* v = valueOf(name);
    if (!v) return dflt;
    if (v->kind == ZV_REAL) return v->u.d;
    if (v->kind == ZV_INT) return v->u.i;
    if (v->kind == ZV_TEXT && v->u.s) {
        char* end = nullptr;
        double d = std::strtod(v->u.s, &end);
        if (end && end != v->u.s) return d;
    }
    return dflt;
}

int ContourRun::circleType() const {
    double t = number("GLOBAL.CIRCLE_TYPE", -1);
    return t >= 0 && t <= 5 ? static_cast<int>(t) : -1;
}

std::vector<PathItem> ContourRun::Take(const ZelStatement* s) {
    std::vector<PathItem> out;
    const char* major = s->major ? s->major : "";
    const OptimizeState& opt = Part<OptimizeState>(ctx_);
    bool fitting = opt.arcs || opt.lines;
    int type = circleType();

    // NURBS input: held from START to END when the post has no NURBS macro of its own.
    if (sameWord(major, "NURBS") && !(hasMacro_ && hasMacro_(ctx_, "NURBS"))) {
        out = flush();
        const char* w = s->nparams > 0 && s->params[0].kind == 4 ? s->params[0].text : "";
        if (sameWord(w, "START")) {
            nurbs_.clear();
            inNurbs_ = true;
        }
        if (inNurbs_) nurbs_.push_back(copy(s));
        if (sameWord(w, "END") && inNurbs_) {
            inNurbs_ = false;
            nurbsItems(out);
        }
        return out;
    }

    bool plainMove = sameWord(major, "GOTO") && onlyNumbers(s) && s->nparams == 3 &&
                     !sameWord(lang::textForm(lang::fromRecord(valueOf("SYSTEM.MULTAX"))).c_str(), "ON");
    if (plainMove) {
        std::vector<double> n = numbersOf(s);
        V3 p{n[0], n[1], n[2]};
        if (circle_) {
            StatementPtr c = std::move(circle_);
            std::vector<double> cn = numbersOf(c.get());
            geom::Arc a;
            if (have_ && cn.size() >= 6 && geom::arcFromCl(last_, {cn[0], cn[1], cn[2]}, {cn[3], cn[4], cn[5]}, p, a)) {
                arcItems(a, s, s->lineNo, out);
            } else {
                // No start, or no arc: the statements run as they are.
                PathItem ci;
                ci.stmt = std::move(c);
                out.push_back(std::move(ci));
                out.emplace_back();
            }
            last_ = p;
            have_ = true;
            rapidNext_ = false;
            return out;
        }
        if (fitting && have_ && !rapidNext_) {
            if (held_.empty()) points_.assign(1, last_);
            held_.push_back(copy(s));
            points_.push_back(p);
            last_ = p;
            return out;
        }
        last_ = p;
        have_ = true;
        rapidNext_ = false;
        out.emplace_back();
        return out;
    }

    out = flush();
    if (sameWord(major, "CIRCLE") && type >= 0 && have_ && numbersOf(s).size() >= 6) {
        if (circle_) {  // a CIRCLE without its GOTO runs as it is
            PathItem ci;
            ci.stmt = std::move(circle_);
            out.push_back(std::move(ci));
        }
        circle_ = copy(s);
        return out;
    }
    if (circle_) {
        PathItem ci;
        ci.stmt = std::move(circle_);
        out.push_back(std::move(ci));
    }
    if (sameWord(major, "RAPID")) rapidNext_ = true;
    if (sameWord(major, "GOTO") || sameWord(major, "FROM")) {
        std::vector<double> n = numbersOf(s);
        if (n.size() >= 3) {
            last_ = {n[0], n[1], n[2]};
            have_ = true;
        }
        rapidNext_ = false;
    }
    out.emplace_back();
    return out;
}

std::vector<PathItem> ContourRun::Finish() {
    std::vector<PathItem> out = flush();
    if (circle_) {
        PathItem ci;
        ci.stmt = std::move(circle_);
        out.push_back(std::move(ci));
    }
    if (inNurbs_) {  // a curve without its END: its statements are linearised as far as they go
        inNurbs_ = false;
        nurbsItems(out);
    }
    return out;
}

std::vector<PathItem> ContourRun::flush() {
    std::vector<PathItem> out;
    if (held_.empty()) return out;
    const OptimizeState& opt = Part<OptimizeState>(ctx_);
    geom::ArcFitOptions o;
    o.arcs = opt.arcs;
    o.lines = opt.lines;
    o.minPoints = static_cast<int>(number("SYSTEM.ARCFIT_POINTS", 4));
    o.minRadius = number("SYSTEM.ARCFIT_MINRAD", 0.001);
    o.maxRadius = number("SYSTEM.ARCFIT_MAXRAD", 99999);
    o.minAngle = number("SYSTEM.ARCFIT_MINANG", 0);
    o.tolPlane = number("SYSTEM.ARCFIT_TOLPLN", 0.005);
    o.tolRadius = number("SYSTEM.ARCFIT_TOLRAD", 0.005);
    o.tolPoint = number("SYSTEM.ARCFIT_TOLPNT", o.tolRadius);
    o.lineTol = number("SYSTEM.LINEFIT_TOLER", 0.005);
    if (opt.xy || opt.zx || opt.yz || opt.all) {
        o.xy = opt.xy || opt.all;
        o.zx = opt.zx || opt.all;
        o.yz = opt.yz || opt.all;
        o.anyPlane = opt.all;
    }
    int type = circleType();
    size_t prev = 0;
    for (const geom::FitMove& mv : geom::fitPath(points_, o)) {
        StatementPtr& end = held_[mv.to - 1];
        size_t from = prev;
        prev = mv.to;
        geom::Arc a;
        if (!mv.arc || !geom::arcFromCl(points_[from], mv.centre, mv.axis, points_[mv.to], a)) {
            PathItem it;
            it.stmt = std::move(end);
            out.push_back(std::move(it));
            continue;
        }
        if (type >= 0) {
            arcItems(a, end.get(), end->lineNo, out);
            continue;
        }
        // The post outputs its arcs itself: a CL circle and its GOTO.
        char buf[256];
        std::snprintf(buf, sizeof buf, "CIRCLE/%.12g,%.12g,%.12g,%.12g,%.12g,%.12g,%.12g", a.centre[0], a.centre[1],
                      a.centre[2], a.axis[0], a.axis[1], a.axis[2], a.radius);
        PathItem ci;
        ci.stmt = parse(buf, end->lineNo);
        out.push_back(std::move(ci));
        PathItem gi;
        gi.stmt = std::move(end);
        out.push_back(std::move(gi));
    }
    held_.clear();
    points_.clear();
    return out;
}

void ContourRun::arcItems(const geom::Arc& a, const ZelStatement* end, int line, std::vector<PathItem>& out) {
    int type = circleType();
    double minR = number("GLOBAL.CIRCLE_MINRAD", 0), maxR = number("GLOBAL.CIRCLE_MAXRAD", 0);
    bool helix = std::fabs(a.rise) > 1e-9 * geom::scaleOf({a.start, a.end});
    int plane = geom::principalPlane(a.axis);
    bool linear = type == 5 || (minR > 0 && a.radius < minR) || (maxR > 0 && a.radius > maxR) ||
                  (plane < 0 && number("GLOBAL.CIRCLE_ALLPLANE", 0) == 0) ||
                  (helix && number("SYSTEM.HELICAL", 0) == 0);
    if (linear) {
        double tol = number("SYSTEM.CIRCLE_TOLER", 0);
        if (tol <= 0) tol = 0.01;
        std::vector<V3> pts = geom::chords(a, tol, number("SYSTEM.CIRCLE_MAX_CHORD", 0));
        for (size_t k = 0; k < pts.size(); ++k) {
            PathItem it;
            it.kind = PathItem::Chord;
            it.stmt = k + 1 == pts.size() ? copy(end) : gotoStatement(pts[k], line);
            out.push_back(std::move(it));
        }
        return;
    }
    std::vector<geom::Arc> pieces{a};
    if (number("GLOBAL.CIRCLE_90", 0) != 0) {
        static const V3 u[3] = {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}};
        pieces = plane >= 0 ? geom::quadrantPieces(a, u[plane])
                            : geom::equalPieces(a, static_cast<int>(std::ceil(a.sweep / (geom::kPi / 2) - 1e-9)));
    }
    if (type == 4) {  // a radius cannot give a full circle: two halves
        std::vector<geom::Arc> halves;
        for (const geom::Arc& p : pieces) {
            if (p.sweep < 2 * geom::kPi - 1e-6) {
                halves.push_back(p);
                continue;
            }
            for (const geom::Arc& h : geom::equalPieces(p, 2)) halves.push_back(h);
        }
        pieces.swap(halves);
    }
    static const V3 normals[3] = {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}};
    std::string member;
    if (plane >= 0) {
        member = geom::dot(a.axis, normals[plane]) > 0 ? "CCLW" : "CLW";
    } else {
        int big = 0;
        for (int k = 1; k < 3; ++k)
            if (std::fabs(a.axis[k]) > std::fabs(a.axis[big])) big = k;
        member = a.axis[big] > 0 ? "CCLW_3D" : "CLW_3D";
    }
    for (size_t k = 0; k < pieces.size(); ++k) {
        PathItem it;
        it.kind = PathItem::ArcPiece;
        it.member = member;
        it.plane = plane;
        it.type = type;
        it.words = geom::circleWords(pieces[k], type);
        it.stmt = k + 1 == pieces.size() ? copy(end) : gotoStatement(pieces[k].end, line);
        out.push_back(std::move(it));
    }
}

void ContourRun::nurbsItems(std::vector<PathItem>& out) {
    geom::Nurbs c;
    c.order = static_cast<int>(number("SYSTEM.NURBS_ORDER", 4));
    bool weighted = false;
    int line = nurbs_.empty() ? 0 : nurbs_.front()->lineNo;
    for (const StatementPtr& st : nurbs_) {
        const ZelStatement* s = st.get();
        for (int k = 0; k < s->nparams; ++k) {
            const ZelParam& p = s->params[k];
            if (p.kind != 4) continue;
            auto num = [&](int at, double& v) {
                if (at < s->nparams && s->params[at].kind == 1) {
                    v = s->params[at].d;
                    return true;
                }
                return false;
            };
            double v = 0;
            if (sameWord(p.text, "ORDER") && num(k + 1, v)) c.order = static_cast<int>(v);
            if (sameWord(p.text, "KNOT") && num(k + 1, v)) c.knots.push_back(v);
            if (sameWord(p.text, "WEIGHT") && num(k + 1, v)) {
                weighted = true;
                c.weights.resize(c.poles.empty() ? 1 : c.poles.size(), 1.0);
                c.weights.back() = v;
            }
            if (sameWord(p.text, "POINT")) {
                V3 q{};
                bool ok = true;
                for (int i = 0; i < 3; ++i) ok = ok && num(k + 1 + i, q[i]);
                if (ok) {
                    c.poles.push_back(q);
                    if (weighted) c.weights.resize(c.poles.size(), 1.0);
                }
            }
        }
    }
    if (weighted) c.weights.resize(c.poles.size(), 1.0);
    // Without a full knot vector the curve is clamped and uniform.
    size_t n = c.poles.size(), k = static_cast<size_t>(std::max(2, c.order));
    if (c.knots.size() != n + k && n >= k) {
        c.knots.clear();
        for (size_t j = 0; j < n + k; ++j)
            c.knots.push_back(j < k ? 0.0 : j >= n ? double(n - k + 1) : double(j - k + 1));
    }
    std::vector<StatementPtr> held = std::move(nurbs_);
    nurbs_.clear();
    if (!geom::nurbsValid(c)) {
        Raise(ctx_, 41, {"NURBS: the poles, weights and knots do not make a curve"});
        return;
    }
    double tol = number("SYSTEM.NURBS_TOLER", 0);
    if (tol <= 0) tol = number("SYSTEM.CIRCLE_TOLER", 0);
    if (tol <= 0) tol = 0.01;
    V3 first = geom::nurbsPoint(c, c.knots[k - 1]);
    std::vector<V3> pts;
    if (!have_ || geom::dist(first, last_) > 1e-9) pts.push_back(first);
    for (const V3& p : geom::nurbsChords(c, tol)) pts.push_back(p);
    for (const V3& p : pts) {
        PathItem it;
        it.kind = PathItem::Chord;
        it.stmt = gotoStatement(p, line);
        out.push_back(std::move(it));
    }
    if (!pts.empty()) {
        last_ = pts.back();
        have_ = true;
    }
}

void ContourRun::Apply(const PathItem& it) {
    ZelEnv* env = lang::GlobalEnv(ctx_);
    if (it.kind == PathItem::Plain) {
        if (circleSet_) lang::SetVar(env, "SYSTEM.CIRCLE", lang::Value::integer(0), kSysFlags);
        return;
    }
    circleSet_ = true;
    lang::SetVar(env, "SYSTEM.CIRCLE", lang::Value::integer(it.kind == PathItem::ArcPiece ? 1 : 0), kSysFlags);
    if (it.kind != PathItem::ArcPiece) return;
    static const char* const planes[3] = {"XY", "ZX", "YZ"};
    lang::SetVar(env, "SYSTEM.CIRCLE_PLANE", lang::Value::text(it.plane >= 0 ? planes[it.plane] : "ANY"), kSysFlags);
    if (ZelModeGroup* g = project::FindGroup(ctx_, "MOTION"))
        if (ZelMember* m = project::FindMember(g, it.member.c_str())) g->current = m;
    lang::SetVar(env, "SYSTEM.MOTION", lang::Value::text(it.member), kSysFlags);
    auto set = [&](const char* name, double v) {
        ZelRegister* r = project::FindRegister(ctx_, name);
        if (!r) return;
        ZelValue* rec = lang::toRecord(lang::Value::real(v));
        lang::freeRecord(r->value);
        r->value = rec;
        r->forced = 1;
    };
    if (it.type == 4) {
        set("R", it.words.r);
        return;
    }
    static const int used[4][3] = {{0, 1, -1}, {0, 2, -1}, {1, 2, -1}, {0, 1, 2}};
    static const char* const names[3] = {"I", "J", "K"};
    const int* u = used[it.plane >= 0 ? it.plane : 3];
    for (int k = 0; k < 3 && u[k] >= 0; ++k) set(names[u[k]], it.words.w[u[k]]);
}

} // namespace zel::motion
