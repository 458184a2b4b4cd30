#include "motion/repeat_run.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "lang/env.h"
#include "post/clinput.h"

namespace zel::motion {

namespace {

constexpr double kDegree = 3.14159265358979323846 / 180;

struct RepeatState : ContextPart {
    bool set = false; // a GET_REPEAT ran
    int points = 7;   // least moves of a shape
    double toler = 0.001;
    std::string from, to; // commands where checking starts and ends
    int fromN = 1, toN = 1;
    bool same = false, trans = false;
    bool rot[3] = {false, false, false}; // turns about X, Y, Z allowed
    bool scale = false;                  // shapes scaled about their start
    bool cycle = false;                  // only the points of drill cycles
    void Reset() { *this = RepeatState(); }
    void OnInitial() override { Reset(); }
};

std::string upper(const std::string& s) {
    std::string out;
    for (char c : s)
        out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Blanks left out and upper case, for comparing statement texts with the commands.
std::string squeezed(const char* s) {
    std::string out;
    for (; s && *s; ++s)
        if (*s != ' ' && *s != '\t') out += static_cast<char>(std::toupper(static_cast<unsigned char>(*s)));
    return out;
}

bool sameWord(const char* a, const char* b) {
    return a && b && upper(a) == upper(b);
}

StatementPtr parse(const std::string& text, int line) {
    std::string problem;
    return StatementPtr(post::ParseClStatement(text, post::ClDefinition(), line, problem));
}

bool plainMove(const ZelStatement* s) {
    if (!sameWord(s->major, "GOTO") || s->nparams != 3) return false;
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
            if (word == "CYCLE") st.cycle = true;
        }
        if (!isValue) continue;
        const lang::Value& v = a.value;
        if (word == "POINTS" && v.isNumber()) st.points = static_cast<int>(v.number());
        if (word == "TOLER" && v.isNumber() && values == 0) st.toler = v.number();
        if ((word == "FROM" || word == "TO") && values == 0 && !v.isNumber())
            (word == "FROM" ? st.from : st.to) = squeezed(lang::textForm(v).c_str());
        if ((word == "FROM" || word == "TO") && values == 1 && v.isNumber())
            (word == "FROM" ? st.fromN : st.toN) = std::max(1, static_cast<int>(v.number()));
        ++values;
    }
    return true;
}

RepeatRun::RepeatRun(GlVar ctx) : ctx_(ctx) {
    Part<RepeatState>(ctx).Reset();
}

bool RepeatRun::active() const {
    const RepeatState& st = Part<RepeatState>(ctx_);
    if (!st.set || !(st.same || st.trans) || done_) return false;
    ZelVariable* var = lang::FindVar(lang::GlobalEnv(ctx_), "SYSTEM.BUFFER_APT");
    lang::Value v = var && var->value ? lang::fromRecord(var->value) : lang::Value::integer(0);
    double on = v.isNumber() ? v.number() : std::atof(lang::textForm(v).c_str());
    return on != 0 && hasMacro_ && hasMacro_(ctx_, "SUBCALL");
}

std::vector<StatementPtr> RepeatRun::Take(const ZelStatement* s, bool& self) {
    std::vector<StatementPtr> out;
    self = true;
    auto track = [&](const ZelStatement* t) {
        if ((sameWord(t->major, "GOTO") || sameWord(t->major, "FROM")) && t->nparams >= 3 &&
            t->params[0].kind == 1 && t->params[1].kind == 1 && t->params[2].kind == 1) {
            for (int k = 0; k < 3; ++k)
                last_[k] = t->params[k].d;
            have_ = true;
        }
    };
    if (!holding_) {
        if (!active()) {
            track(s);
            return out;
        }
        const RepeatState& st = Part<RepeatState>(ctx_);
        if (!st.from.empty()) {
            if (squeezed(s->text).rfind(st.from, 0) != 0 || ++fromSeen_ != st.fromN) {
                track(s);
                return out;
            }
        }
        holding_ = true;
    }
    const RepeatState& st = Part<RepeatState>(ctx_);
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

std::vector<StatementPtr> RepeatRun::release() {
    holding_ = false;
    std::vector<StatementPtr> out;
    if (held_.empty()) return out;
    const RepeatState& st = Part<RepeatState>(ctx_);
    // The shapes: runs of feed moves (not the move after a RAPID) from a known position.
    struct Shape {
        size_t first, end; // statements [first, end)
        double start[3], last[3];
        std::vector<std::array<double, 3>> rel; // the points less the start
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
        for (; k < held_.size() && held_[k] && plainMove(held_[k].get()); ++k) {
            const ZelStatement* m = held_[k].get();
            std::array<double, 3> p{m->params[0].d, m->params[1].d, m->params[2].d};
            sh.rel.push_back({p[0] - sh.start[0], p[1] - sh.start[1], p[2] - sh.start[2]});
            std::copy(p.begin(), p.end(), pos);
        }
        sh.end = k;
        std::copy(pos, pos + 3, sh.last);
        if (static_cast<int>(sh.rel.size()) >= std::max(1, st.points)) shapes.push_back(std::move(sh));
    }
    if (known) {
        std::copy(pos, pos + 3, last_);
        have_ = true;
    }
    // Groups: equal moves from the start (and the same start unless moved shapes count), also
    // turned about X, Y or Z through the start where allowed: the turn (degrees) that carries the
    // group's first shape onto this one.
    struct Turn {
        int axis = -1;
        double deg = 0;
        double scale = 1;
    };
    auto matches = [&](const Shape& a, const Shape& b, const Turn& t) {
        if (a.rel.size() != b.rel.size()) return false;
        if (!st.trans)
            for (int i = 0; i < 3; ++i)
                if (std::fabs(a.start[i] - b.start[i]) > st.toler) return false;
        double c = std::cos(t.deg * kDegree), s = std::sin(t.deg * kDegree);
        for (size_t j = 0; j < a.rel.size(); ++j) {
            std::array<double, 3> p = a.rel[j];
            if (t.axis >= 0) {
                int u = (t.axis + 1) % 3, v = (t.axis + 2) % 3;
                double pu = p[u], pv = p[v];
                p[u] = c * pu - s * pv;
                p[v] = s * pu + c * pv;
            }
            for (int i = 0; i < 3; ++i)
                if (std::fabs(t.scale * p[i] - b.rel[j][i]) > st.toler) return false;
        }
        return true;
    };
    auto turnOf = [&](const Shape& a, const Shape& b, Turn& t) {
        t = Turn();
        if (matches(a, b, t)) return true;
        if (a.rel.size() != b.rel.size()) return false;
        for (int axis = 0; axis < 3; ++axis) {
            if (!st.rot[axis]) continue;
            int u = (axis + 1) % 3, v = (axis + 2) % 3;
            // The first point off the axis gives the angle.
            for (size_t j = 0; j < a.rel.size(); ++j) {
                double ra = std::hypot(a.rel[j][u], a.rel[j][v]);
                if (ra < 10 * st.toler) continue;
                t.axis = axis;
                t.deg =
                    (std::atan2(b.rel[j][v], b.rel[j][u]) - std::atan2(a.rel[j][v], a.rel[j][u])) / kDegree;
                if (matches(a, b, t)) return true;
                break;
            }
        }
        t = Turn();
        if (st.scale) { // the first point away from the start gives the scale
            for (size_t j = 0; j < a.rel.size(); ++j) {
                double la = std::hypot(a.rel[j][0], a.rel[j][1], a.rel[j][2]);
                if (la < 10 * st.toler) continue;
                t.scale = std::hypot(b.rel[j][0], b.rel[j][1], b.rel[j][2]) / la;
                if (t.scale > 0 && matches(a, b, t)) return true;
                break;
            }
        }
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
        for (const auto& r : sh.rel) {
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
                double deg[3] = {0, 0, 0};
                if (t.axis >= 0) deg[t.axis] = t.deg;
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
