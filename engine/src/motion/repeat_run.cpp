#include "motion/repeat_run.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "base/text.h"
#include "motion/words.h"
#include "geom/vec.h"
#include "lang/env.h"
#include "post/clinput.h"

namespace zel::motion {

namespace {

constexpr double kDegree = 3.14159265358979323846 / 180;

struct RepeatState : ContextPart {
    bool set = false; // a GET_REPEAT ran
    int points = 7;   // least moves of a shape
    double toler = 0.001;
    double angToler = 0.001; // degrees: the error allowed in a turn
    std::string from, to; // commands where checking starts and ends
    int fromN = 1, toN = 1;
    bool same = false, trans = false;
    bool rot[3] = {false, false, false}; // turns about X, Y, Z allowed
    bool scale = false;                  // shapes scaled about their start
    bool rotComb = false;                // any turn about the start (turns about X, Y, Z together)
    bool comb = false;                   // a turn and a scale together
    bool cycle = false;                  // only the points of drill cycles
    bool ignoreAll = false;              // STRING: post commands inside shapes, not compared
    bool include = false, exclude = false; // IGNORE / ALL: the boxes of the two lists
    std::vector<std::string> includes, excludes; // command texts, blanks left out
    void Reset() { *this = RepeatState(); }
    void OnInitial() override { Reset(); }
};

std::string upper(const std::string& s) {
    std::string out;
    for (char c : s)
        out += AsciiUpper(c);
    return out;
}

// Blanks left out and upper case, for comparing statement texts with the commands.
std::string squeezed(const char* s) {
    std::string out;
    for (; s && *s; ++s)
        if (*s != ' ' && *s != '\t') out += AsciiUpper(*s);
    return out;
}

StatementPtr parse(const std::string& text, int line) {
    std::string problem;
    return StatementPtr(post::ParseClStatement(text, post::ClDefinition(), line, problem));
}

bool plainMove(const ZelStatement* s) {
    if (!isWord(s->major, "GOTO") || s->nparams != 3) return false;
    for (int k = 0; k < 3; ++k)
        if (s->params[k].kind != 1) return false;
    return true;
}

} // namespace

bool GetRepeatStatement(GlVar ctx, int, const ZelStatement*, const std::vector<lang::StmtArg>& args,
                        lang::EvalError&) {
    RepeatState& st = Part<RepeatState>(ctx);
    st.Reset();
    st.set = true;
    std::string word; // the option the following values belong to
    int values = 0;
    for (const lang::StmtArg& a : args) {
        std::string w = !a.word.empty() ? a.word : !a.key.empty() ? a.key : std::string();
        bool isValue = w.empty() || !a.key.empty();
        if (!w.empty()) {
            word = upper(w);
            values = 0;
            if (word == "SAME") st.same = true;
            if (word == "TRANS") st.trans = true;
            if (word == "ROTX") st.rot[0] = true;
            if (word == "ROTY") st.rot[1] = true;
            if (word == "ROTZ") st.rot[2] = true;
            if (word == "SCALE") st.scale = true;
            if (word == "ROTCOMB") st.rotComb = true;
            if (word == "COMB") st.comb = true;
            if (word == "CYCLE") st.cycle = true;
            if (word == "STRING") st.ignoreAll = true;
            if (word == "IGNORE") st.include = true;
            if (word == "ALL") st.exclude = true;
        }
        if (!isValue) continue;
        const lang::Value& v = a.value;
        if (word == "POINTS" && v.isNumber()) st.points = static_cast<int>(v.number());
        if (word == "TOLER" && v.isNumber() && values == 0) st.toler = v.number();
        if (word == "TOLER" && v.isNumber() && values == 1) st.angToler = std::fabs(v.number());
        if ((word == "INCLUDE" || word == "EXCLUDE") && values == 0 && !v.isNumber()) {
            std::string list = lang::textForm(v);
            for (size_t b = 0; b <= list.size();) {
                size_t e = std::min(list.find('|', b), list.size());
                std::string item = squeezed(list.substr(b, e - b).c_str());
                if (!item.empty()) (word == "INCLUDE" ? st.includes : st.excludes).push_back(item);
                b = e + 1;
            }
        }
        if ((word == "FROM" || word == "TO") && values == 0 && !v.isNumber())
            (word == "FROM" ? st.from : st.to) = squeezed(lang::textForm(v).c_str());
        if ((word == "FROM" || word == "TO") && values == 1 && v.isNumber())
            (word == "FROM" ? st.fromN : st.toN) = std::max(1, static_cast<int>(v.number()));
        ++values;
    }
    return true;
}

RepeatRun::RepeatRun(GlVar ctx) : ctx_(ctx) {
    RepeatState& st = Part<RepeatState>(ctx);
    st.Reset();
    repeat_ = &st;
    set_ = &st.set;
    same_ = &st.same;
    trans_ = &st.trans;
}

inline bool RepeatRun::active() const {
    const RepeatState& st = static_cast<const RepeatState&>(*repeat_);
    if (!st.set || !(st.same || st.trans) || done_) return false;
    return activeAsked();
}

bool RepeatRun::activeAsked() const {
    ZelVariable* var = lang::FindVar(lang::GlobalEnv(ctx_), "SYSTEM.BUFFER_APT");
    lang::Value v = var && var->value ? lang::fromRecord(var->value) : lang::Value::integer(0);
    double on = v.isNumber() ? v.number() : std::atof(lang::textForm(v).c_str());
    return on != 0 && hasMacro_ && hasMacro_(ctx_, "SUBCALL");
}

inline void RepeatRun::track(const ZelStatement* t) {
    if ((isWord(t->major, "GOTO") || isWord(t->major, "FROM")) && t->nparams >= 3 && t->params[0].kind == 1 &&
        t->params[1].kind == 1 && t->params[2].kind == 1) {
        for (int k = 0; k < 3; ++k)
            last_[k] = t->params[k].d;
        have_ = true;
    }
}

bool RepeatRun::PassesMore(const ZelStatement* s, bool move) {
    if (holding_ || active()) return false;
    if (move) {
        for (int k = 0; k < 3; ++k)
            last_[k] = s->params[k].d;
        have_ = true;
    } else {
        track(s);
    }
    return true;
}

std::vector<StatementPtr> RepeatRun::Take(const ZelStatement* s, bool& self) {
    std::vector<StatementPtr> out;
    self = true;
    if (!holding_) {
        if (!active()) {
            track(s);
            return out;
        }
        const RepeatState& st = static_cast<const RepeatState&>(*repeat_);
        if (!st.from.empty()) {
            if (squeezed(s->text).rfind(st.from, 0) != 0 || ++fromSeen_ != st.fromN) {
                track(s);
                return out;
            }
        }
        holding_ = true;
    }
    const RepeatState& st = static_cast<const RepeatState&>(*repeat_);
    // Tool changes, operations and the end of the input end the held part before them.
    const char* major = s->major ? s->major : "";
    if (sameWord(major, "FINI") || sameWord(major, "LOADTL") || sameWord(major, "OPERATION")) {
        out = release();
        if (!sameWord(major, "FINI") && st.from.empty()) holding_ = true; // checking goes on after them
        track(s);
        return out;
    }
    StatementPtr kept = parse(s->text ? s->text : "", s->lineNo);
    if (!kept) { // cannot be held: the held part runs, then this statement
        out = release();
        if (st.from.empty()) holding_ = true;
        track(s);
        return out;
    }
    self = false;
    held_.push_back(std::move(kept));
    if (!st.to.empty() && squeezed(s->text).rfind(st.to, 0) == 0 && ++toSeen_ == st.toN) {
        out = release();
        done_ = true;
    }
    return out;
}

std::vector<StatementPtr> RepeatRun::Finish() {
    std::vector<StatementPtr> out = release();
    for (StatementPtr& b : bodies_)
        out.push_back(std::move(b));
    bodies_.clear();
    return out;
}

namespace {

// Statements that always end a shape: they change how the moves after them are read.
bool breaksShape(const ZelStatement* s) {
    const char* m = s->major ? s->major : "";
    for (const char* w : {"RAPID", "CYCLE", "GOTO", "FROM", "CIRCLE", "LOADTL", "OPERATION", "FINI", "SUBCALL",
                          "SUBDEFINE", "NURBS", "MULTAX", "TLAXIS"})
        if (sameWord(m, w)) return true;
    return false;
}

bool listed(const std::vector<std::string>& list, const std::string& text) {
    for (const std::string& l : list)
        if (text.rfind(l, 0) == 0) return true;
    return false;
}

using geom::M3;
using geom::operator*;
using geom::operator-;
using geom::V3;

// R = Rz(c)·Ry(b)·Rx(a): the turn about X first, then Y, then Z (fixed axes), in degrees.
V3 anglesOf(const M3& r) {
    double sb = std::clamp(-r[2][0], -1.0, 1.0);
    double b = std::asin(sb), a, c;
    if (std::fabs(sb) > 1 - 1e-12) { // a and c turn about one line: all in c
        a = 0;
        c = std::atan2(-r[0][1], r[1][1]);
    } else {
        a = std::atan2(r[2][1], r[2][2]);
        c = std::atan2(r[1][0], r[0][0]);
    }
    V3 deg{a / kDegree, b / kDegree, c / kDegree};
    for (double& d : deg)
        if (std::fabs(d) < 1e-9) d = 0;
    return deg;
}

} // namespace

std::vector<StatementPtr> RepeatRun::release() {
    holding_ = false;
    std::vector<StatementPtr> out;
    if (held_.empty()) return out;
    const RepeatState& st = static_cast<const RepeatState&>(*repeat_);
    // How a post command stands to shapes: 0 it ends the shape, 1 it is part of it (compared),
    // 2 it is part of it and not compared.
    auto commandKind = [&](const ZelStatement* s) {
        if (breaksShape(s)) return 0;
        if (st.ignoreAll) return 2;
        std::string text = squeezed(s->text);
        if (st.exclude) return listed(st.excludes, text) ? 0 : 1;
        if (st.include) return listed(st.includes, text) ? 1 : 0;
        return 0;
    };
    // The shapes: runs of feed moves (not the move after a RAPID) from a known position, with
    // the post commands inside them that the options let in.
    struct Shape {
        size_t first, end; // statements [first, end)
        double start[3], last[3];
        std::vector<std::array<double, 3>> rel;             // the points less the start
        std::vector<std::pair<size_t, std::string>> cmds; // compared commands: moves before, text
        int group = -1;
    };
    std::vector<Shape> shapes;
    double pos[3] = {last_[0], last_[1], last_[2]};
    bool known = have_, rapid = false;
    for (size_t k = 0; k < held_.size();) {
        const ZelStatement* s = held_[k].get();
        if (s && sameWord(s->major, "CYCLE"))
            inCycle_ = !(s->nparams > 0 && s->params[0].kind == 4 && sameWord(s->params[0].text, "OFF"));
        if (!s || !plainMove(s) || rapid || !known || (st.cycle && !inCycle_)) {
            if (s && sameWord(s->major, "RAPID")) rapid = true;
            if (s && plainMove(s)) {
                for (int i = 0; i < 3; ++i)
                    pos[i] = s->params[i].d;
                known = true;
                rapid = false;
            }
            ++k;
            continue;
        }
        Shape sh;
        sh.first = k;
        std::copy(pos, pos + 3, sh.start);
        size_t lastMove = k;
        std::vector<std::pair<size_t, std::string>> pending; // commands after the last move
        for (; k < held_.size() && held_[k]; ++k) {
            const ZelStatement* m = held_[k].get();
            if (!plainMove(m)) {
                int kind = commandKind(m);
                if (kind == 0) break;
                if (kind == 1) pending.emplace_back(sh.rel.size(), squeezed(m->text));
                continue;
            }
            sh.cmds.insert(sh.cmds.end(), pending.begin(), pending.end());
            pending.clear();
            std::array<double, 3> p{m->params[0].d, m->params[1].d, m->params[2].d};
            sh.rel.push_back({p[0] - sh.start[0], p[1] - sh.start[1], p[2] - sh.start[2]});
            std::copy(p.begin(), p.end(), pos);
            lastMove = k;
        }
        k = lastMove + 1; // the commands after the last move run after the shape
        sh.end = k;
        std::copy(pos, pos + 3, sh.last);
        if (static_cast<int>(sh.rel.size()) >= std::max(1, st.points)) shapes.push_back(std::move(sh));
    }
    if (known) {
        std::copy(pos, pos + 3, last_);
        have_ = true;
    }
    // Groups: equal moves from the start (and the same start unless moved shapes count), also
    // turned about the start and scaled where allowed: the turn and scale that carry the group's
    // first shape onto this one.
    struct Turn {
        bool turned = false;
        M3 r = geom::identity();
        double scale = 1;
    };
    const double angTol = st.angToler * kDegree;
    auto matches = [&](const Shape& a, const Shape& b, const Turn& t) {
        if (a.rel.size() != b.rel.size() || a.cmds != b.cmds) return false;
        if (!st.trans)
            for (int i = 0; i < 3; ++i)
                if (std::fabs(a.start[i] - b.start[i]) > st.toler) return false;
        for (size_t j = 0; j < a.rel.size(); ++j) {
            V3 p{a.rel[j][0], a.rel[j][1], a.rel[j][2]};
            // A turn may be off by the angle tolerance: a point far from the start by that much more.
            double tol = st.toler + (t.turned ? t.scale * geom::norm(p) * angTol : 0);
            if (t.turned) p = geom::mul(t.r, p);
            for (int i = 0; i < 3; ++i)
                if (std::fabs(t.scale * p[i] - b.rel[j][i]) > tol) return false;
        }
        return true;
    };
    auto vecOf = [](const std::array<double, 3>& a) { return V3{a[0], a[1], a[2]}; };
    // The turns to try: about each allowed axis (the angle from the first point off it), and with
    // ROTCOMB the turn of the frames of the first two points that span a plane.
    auto turnsOf = [&](const Shape& a, const Shape& b, std::vector<Turn>& ts) {
        for (int axis = 0; axis < 3; ++axis) {
            if (!st.rot[axis]) continue;
            int u = (axis + 1) % 3, v = (axis + 2) % 3;
            for (size_t j = 0; j < a.rel.size(); ++j) {
                if (std::hypot(a.rel[j][u], a.rel[j][v]) < 10 * st.toler) continue;
                double ang = std::atan2(b.rel[j][v], b.rel[j][u]) - std::atan2(a.rel[j][v], a.rel[j][u]);
                V3 n{0, 0, 0};
                n[axis] = 1;
                Turn t;
                t.turned = true;
                t.r = geom::rotAxis(n, ang);
                ts.push_back(t);
                break;
            }
        }
        if (!st.rotComb) return;
        size_t i1 = a.rel.size(), i2 = a.rel.size();
        for (size_t j = 0; j < a.rel.size(); ++j) {
            V3 p = vecOf(a.rel[j]);
            if (i1 == a.rel.size()) {
                if (geom::norm(p) >= 10 * st.toler) i1 = j;
            } else if (geom::norm(geom::cross(geom::unit(vecOf(a.rel[i1])), p)) >= 10 * st.toler) {
                i2 = j;
                break;
            }
        }
        if (i1 == a.rel.size()) return;
        V3 a1 = vecOf(a.rel[i1]), b1 = vecOf(b.rel[i1]);
        if (geom::norm(b1) < 1e-12) return;
        Turn t;
        t.turned = true;
        if (i2 == a.rel.size()) { // all on one line: the least turn of that line
            t.r = geom::align(geom::unit(a1), geom::unit(b1));
        } else {
            auto frame = [](const V3& p, const V3& q) {
                V3 e1 = geom::unit(p), e2 = geom::unit(q - geom::dot(q, e1) * e1);
                return geom::fromColumns(e1, e2, geom::cross(e1, e2));
            };
            V3 b2 = vecOf(b.rel[i2]);
            if (geom::norm(geom::cross(geom::unit(b1), b2)) < 1e-12) return;
            t.r = geom::mul(frame(b1, b2), geom::transpose(frame(a1, vecOf(a.rel[i2]))));
        }
        ts.push_back(t);
    };
    auto scaleOf = [&](const Shape& a, const Shape& b) { // the first point away from the start gives it
        for (size_t j = 0; j < a.rel.size(); ++j) {
            double la = geom::norm(vecOf(a.rel[j]));
            if (la >= 10 * st.toler) return geom::norm(vecOf(b.rel[j])) / la;
        }
        return 0.0;
    };
    auto turnOf = [&](const Shape& a, const Shape& b, Turn& t) {
        t = Turn();
        if (matches(a, b, t)) return true;
        if (a.rel.size() != b.rel.size() || a.cmds != b.cmds) return false;
        std::vector<Turn> ts;
        turnsOf(a, b, ts);
        double s = st.scale ? scaleOf(a, b) : 0;
        for (Turn c : ts) {
            if (matches(a, b, c)) {
                t = c;
                return true;
            }
            c.scale = s;
            if (st.comb && s > 0 && matches(a, b, c)) {
                t = c;
                return true;
            }
        }
        t = Turn();
        t.scale = s;
        if (s > 0 && matches(a, b, t)) return true;
        t = Turn();
        return false;
    };
    std::vector<size_t> leaders; // the first shape of each group
    std::vector<int> members;
    std::vector<Turn> turns(shapes.size());
    for (size_t k = 0; k < shapes.size(); ++k) {
        for (size_t g = 0; g < leaders.size(); ++g)
            if (turnOf(shapes[leaders[g]], shapes[k], turns[k])) {
                shapes[k].group = static_cast<int>(g);
                ++members[g];
                break;
            }
        if (shapes[k].group < 0) {
            shapes[k].group = static_cast<int>(leaders.size());
            leaders.push_back(k);
            members.push_back(1);
        }
    }
    std::vector<int> number(leaders.size(), 0);
    char buf[256];
    for (size_t g = 0; g < leaders.size(); ++g) {
        if (members[g] < 2) continue;
        number[g] = ++subprograms_;
        const Shape& sh = shapes[leaders[g]];
        int line = held_[sh.first]->lineNo;
        std::snprintf(buf, sizeof buf, "SUBDEFINE/START,%d", number[g]);
        bodies_.push_back(parse(buf, line));
        size_t move = 0;
        for (size_t k = sh.first; k < sh.end; ++k) {
            const ZelStatement* m = held_[k].get();
            if (!plainMove(m)) { // a post command inside the shape
                bodies_.push_back(parse(m->text ? m->text : "", m->lineNo));
                continue;
            }
            const auto& r = sh.rel[move++];
            std::snprintf(buf, sizeof buf, "GOTO/%.12g,%.12g,%.12g", r[0], r[1], r[2]);
            bodies_.push_back(parse(buf, line));
        }
        std::snprintf(buf, sizeof buf, "SUBDEFINE/END,%d", number[g]);
        bodies_.push_back(parse(buf, line));
    }
    size_t next = 0;
    for (size_t k = 0; k < held_.size();) {
        if (next < shapes.size() && shapes[next].first == k) {
            const Turn& t = turns[next];
            const Shape& sh = shapes[next++];
            if (int n = number[sh.group]) {
                V3 deg = t.turned ? anglesOf(t.r) : V3{0, 0, 0};
                std::snprintf(buf, sizeof buf,
                              "SUBCALL/%d,%.12g,%.12g,%.12g,%.12g,%.12g,%.12g,%.12g,%.12g,%.12g,%.12g", n,
                              sh.start[0], sh.start[1], sh.start[2], sh.last[0], sh.last[1], sh.last[2],
                              deg[0], deg[1], deg[2], t.scale);
                out.push_back(parse(buf, held_[k]->lineNo));
                k = sh.end;
                continue;
            }
        }
        if (held_[k]) out.push_back(std::move(held_[k]));
        ++k;
    }
    held_.clear();
    return out;
}

} // namespace zel::motion
