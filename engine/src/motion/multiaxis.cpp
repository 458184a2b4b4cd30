/*
 * Turns CL statements into moves with solved axis values for a machine with rotaries. Prepare
 * follows the modal words (RAPID, MULTAX, TLAXIS) and hands each GOTO or FROM that needs the
 * kinematics to motion. That picks an inverse solution and puts plane, positioning, retract or
 * linearisation moves before the statement's own. Placed and Apply then carry a returned move to
 * the machine's axes and to the registers. The last position, tool axis and plane are kept between
 * calls, so statements have to come in program order. The statement handlers leave their results
 * in context parts, variables or the machine, where later moves read them.
 */
#include "motion/multiaxis.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <cstdio>

#include "base/text.h"
#include "motion/words.h"
#include "core/callbacks.h"
#include "core/messages.h"
#include "lang/env.h"
#include "lang/interp.h"
#include "machine/machine.h"
#include "machine/wplane.h"
#include "motion/workplane.h"
#include "post/clinput.h"
#include "project/controller.h"

namespace zel::motion {

using geom::operator+;
using geom::operator-;
using geom::operator*;

void StatementDeleter::operator()(ZelStatement* s) const {
    lang::FreeStatement(s);
}

namespace {

// Names of the settings, made once.
const std::string kMultax = "SYSTEM.MULTAX", kCoordRtcp = "SYSTEM.COORD_RTCP", kForceWay = "SYSTEM.FORCE_WAY",
                  kRetract = "SYSTEM.AUTO_RETRACT", kRetractAngle = "SYSTEM.AUTO_RETRACT_ANGLE",
                  kRetractSafe = "SYSTEM.AUTO_RETRACT_SAFE", kRetractOut = "SYSTEM.AUTO_RETRACT_OUT",
                  kLintol = "SYSTEM.LINTOL", kLintolLinear = "SYSTEM.LINTOL_LINEAR",
                  kMaxMoveAngle = "SYSTEM.MAXMOVE_ANGLE", kI = "SYSTEM.I", kJ = "SYSTEM.J", kK = "SYSTEM.K",
                  kBestSolution = "GLOBAL.RAPID_BEST_SOLUTION", kPlaneOnOff = "GLOBAL.WPLANE_ONOFF",
                  kPlaneFunction = "GLOBAL.WPLANE_FUNCTION";

// The statement's numbers into out (kept by the caller, so its room is reused from move to move).
void numbersOf(const ZelStatement* s, std::vector<double>& out) {
    out.clear();
    // Parameters that are not numbers are passed over, so out[k] is the k-th number of the
    // statement, not its k-th parameter.
    for (int k = 0; k < s->nparams; ++k)
        if (s->params[k].kind == 1) out.push_back(s->params[k].d);
}

std::vector<double> numbersOf(const ZelStatement* s) {
    std::vector<double> out;
    numbersOf(s, out);
    return out;
}

// The text still belongs to the statement and is valid only as long as it lives; null when no
// parameter is a word.
const char* firstWord(const ZelStatement* s) {
    for (int k = 0; k < s->nparams; ++k)
        if (s->params[k].kind == 4) return s->params[k].text;
    return nullptr;
}

// Builds a statement by writing its text and parsing it like input. With an axis the text is
// major/x,y,z,i,j,k to 12 significant digits. Without one it is major alone and p is ignored, so
// callers pass zeros there and may put a word into major, as in "WPLANE/ON".
StatementPtr makeStatement(const char* major, const V3& p, const V3* axis, int line) {
    char buf[256];
    if (axis)
        std::snprintf(buf, sizeof buf, "%s/%.12g,%.12g,%.12g,%.12g,%.12g,%.12g", major, p[0], p[1], p[2], (*axis)[0],
                      (*axis)[1], (*axis)[2]);
    else
        std::snprintf(buf, sizeof buf, "%s", major);
    std::string problem;
    return StatementPtr(post::ParseClStatement(buf, post::ClDefinition(), line, problem));
}

} // namespace

// Takes the machining-zero mode from the part of a word behind its last dot: a word ending in
// ".TIP" asks ZeroModeOf for "TIP". Words without a dot or with an unknown ending are passed over,
// and of several known ones the last wins.
bool CutStatement(GlVar ctx, int, const ZelStatement*, const std::vector<lang::StmtArg>& args, lang::EvalError&) {
    for (const lang::StmtArg& a : args) {
        std::string w = a.word.empty() ? lang::textForm(a.value) : a.word;
        size_t dot = w.rfind('.');
        if (dot == std::string::npos) continue;
        int mode = machine::ZeroModeOf(w.c_str() + dot + 1);
        if (mode >= 0 && ctx->mach) ctx->mach->zeroMode = mode;
    }
    return true;
}

namespace {

// Axis names in the order the last priority statement gave them. positioning reads them at a
// rapid; an empty list means that all axes move together.
struct PriorityState : ContextPart {
    std::vector<std::string> axes;
    void OnInitial() override { axes.clear(); }
};

// A direction waiting to be taken over. ToolAlongStatement sets it, the next prepareMore copies it
// into axis_ and clears pending; axis has a meaning only while pending is set.
struct ToolAlongState : ContextPart {
    bool pending = false;
    V3 axis{0, 0, 1};
    void OnInitial() override { pending = false; }
};

} // namespace

const std::vector<std::string>& PriorityAxes(GlVar ctx) {
    return Part<PriorityState>(ctx).axes;
}

// Clears both parts so that a new run takes over no order or direction from an earlier one. The
// address of the tool-along part is kept, which lets Plain test it without a look-up, so that part
// has to outlive this object.
MultiAxisRun::MultiAxisRun(GlVar ctx) : ctx_(ctx) {
    Part<PriorityState>(ctx).axes.clear();
    ToolAlongState& ta = Part<ToolAlongState>(ctx);
    ta.pending = false;
    toolAlong_ = &ta;
    pending_ = &ta.pending;
}

// Numbers, vectors and points are flattened into one list, which must end up with exactly three
// entries: one vector or three numbers pass, a vector plus a number gives four and is refused.
bool ToolAlongStatement(GlVar ctx, int, const ZelStatement*, const std::vector<lang::StmtArg>& args,
                        lang::EvalError& err) {
    std::vector<double> n;
    for (const lang::StmtArg& a : args) {
        const lang::Value& v = a.value;
        if (!a.word.empty()) {
            err = {lang::kMsgNumberExpected, "TOOL_ALONG " + a.word};
            return false;
        }
        if (v.kind == ZV_VECTOR || v.kind == ZV_POINT)
            n.insert(n.end(), v.v.begin(), v.v.begin() + 3);
        else if (v.isNumber())
            n.push_back(v.number());
        else {
            err = {lang::kMsgNumberExpected, "TOOL_ALONG"};
            return false;
        }
    }
    // A wrong count becomes the zero vector, so that it and a direction without length end in the
    // same error.
    V3 a = n.size() == 3 ? V3{n[0], n[1], n[2]} : V3{0, 0, 0};
    if (geom::norm(a) < 1e-12) {
        err = {lang::kMsgNumberExpected, "TOOL_ALONG: a direction of three numbers"};
        return false;
    }
    // The direction goes two ways: the state reaches the run at its next statement, while
    // SYSTEM.I, J and K show it at once to whoever reads the variables.
    ToolAlongState& st = Part<ToolAlongState>(ctx);
    st.axis = geom::unit(a);
    st.pending = true;
    ZelEnv* env = lang::GlobalEnv(ctx);
    lang::SetVar(env, kI, lang::Value::real(st.axis[0]));
    lang::SetVar(env, kJ, lang::Value::real(st.axis[1]));
    lang::SetVar(env, kK, lang::Value::real(st.axis[2]));
    return true;
}

// Each statement replaces the whole order, and one without arguments empties it, which ends the
// axis-by-axis positioning. Names are not checked here; positioning passes over those that match
// no joint.
bool PriorityStatement(GlVar ctx, int, const ZelStatement*, const std::vector<lang::StmtArg>& args, lang::EvalError&) {
    PriorityState& st = Part<PriorityState>(ctx);
    st.axes.clear();
    for (const lang::StmtArg& a : args) {
        std::string n = a.word.empty() ? lang::textForm(a.value) : a.word;
        if (!n.empty()) st.axes.push_back(n);
    }
    return true;
}

// Puts the arguments back into text, since WplaneParse works on text: words stay bare, text values
// get quotes, so the word ON and the text A give WPLANE(ON,"A"). A text that does not parse raises
// message 41, and the statement still counts as handled.
bool WplaneStatement(GlVar ctx, int, const ZelStatement*, const std::vector<lang::StmtArg>& args,
                     lang::EvalError&) {
    std::string text = "WPLANE(";
    for (size_t k = 0; k < args.size(); ++k) {
        const lang::StmtArg& a = args[k];
        if (k) text += ",";
        if (!a.word.empty())
            text += a.word;
        else if (a.value.kind == ZV_TEXT)
            text += "\"" + lang::textForm(a.value) + "\"";
        else
            text += lang::textForm(a.value);
    }
    text += ")";
    std::string why;
    if (ctx->mach && !machine::WplaneParse(text.c_str(), ctx->mach->wplane, why)) Raise(ctx, 41, {text + ": " + why});
    return true;
}

// Finds the kept look-up by the address of the name, not by its characters. Only the constants
// listed here have a slot; an equal string built elsewhere gets null and takes the ordinary
// look-up in valueOf.
[[gnu::always_inline]] inline lang::VarRef* MultiAxisRun::refOf(const std::string& name) const {
    // The settings read on every move keep their look-up.
    static const std::string* const hot[] = {&kMultax,      &kCoordRtcp,   &kForceWay,    &kRetract,
                                             &kRetractAngle, &kRetractSafe, &kRetractOut, &kLintol,
                                             &kLintolLinear, &kMaxMoveAngle, &kI,          &kJ,
                                             &kK,            &kBestSolution, &kPlaneOnOff, &kPlaneFunction};
    // refs_ is indexed by position in hot, so a name added to the list needs kHotRefs raised with
    // it.
    static_assert(sizeof hot / sizeof hot[0] == kHotRefs);
    for (size_t k = 0; k < kHotRefs; ++k)
        if (hot[k] == &name) return &refs_[k];
    return nullptr;
}

[[gnu::always_inline]] inline const ZelValue* MultiAxisRun::valueOf(const std::string& name) const {
    ZelEnv* env = lang::GlobalEnv(ctx_);
    lang::VarRef* ref = refOf(name);
    ZelVariable* var = ref ? lang::FindVarKept(env, name, *ref) : lang::FindVar(env, name);
    return var ? var->value : nullptr;
}

// Reads a setting as a number whatever its kind. Text counts when it starts with a number, so "12
// mm" gives 12; a missing variable, or text without a leading number, gives dflt.
double MultiAxisRun::number(const std::string& name, double dflt) const {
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

std::string MultiAxisRun::text(const std::string& name) const {
    const ZelValue* v = valueOf(name);
    if (!v) return {};
    if (v->kind == ZV_TEXT) return v->u.s ? v->u.s : "";
    return lang::textForm(lang::fromRecord(v));
}

// Compares without building a string when the value is text, since this is asked at moves.
bool MultiAxisRun::textIs(const std::string& name, const char* want) const {
    const ZelValue* v = valueOf(name);
    if (!v) return !*want;  // no such variable: its text is empty
    if (v->kind == ZV_TEXT) {
        // The loop below stops at the first difference or at the end of t, and the texts are equal
        // only if both stand at their end: "ON" against "ONE" stops at 'E' and gives false.
        const char* t = v->u.s ? v->u.s : "";
        while (*t && *t == *want) ++t, ++want;
        return *t == *want;
    }
    return lang::textForm(lang::fromRecord(v)) == want;
}

// Asked for every move: a text value is answered in place.
[[gnu::always_inline]] inline bool MultiAxisRun::multaxOn() const {
    const ZelValue* v = valueOf(kMultax);
    if (v && v->kind == ZV_TEXT) {
        const char* t = v->u.s ? v->u.s : "";
        return t[0] == 'O' && t[1] == 'N' && t[2] == '\0';
    }
    return textIs(kMultax, "ON");
}

void MultiAxisRun::setAxis(const V3& a) {
    ZelEnv* env = lang::GlobalEnv(ctx_);
    // The constants themselves have to be passed, not copies: refOf goes by address, and its
    // result is dereferenced below without a test.
    const std::string* names[3] = {&kI, &kJ, &kK};
    for (int k = 0; k < 3; ++k) {
        ZelVariable* var = lang::FindVar(env, *names[k], *refOf(*names[k]));
        if (var && var->value && var->value->kind == ZV_REAL)
            var->value->u.d = a[k];  // a real stays a real: set in place
        else
            lang::SetVar(env, *names[k], lang::Value::real(a[k]));
    }
}

// Builds the kinematic model on first use and again when the zero mode or the machine's way
// changes. Everything indexed by joint (registers, conditions, last position) is renewed or marked
// stale with it, because the joint numbers may differ afterwards.
bool MultiAxisRun::ensureModel() {
    ZelMachine* m = ctx_->mach;
    if (!m) return false;
    int mode = m->zeroMode < 0 ? 3 : m->zeroMode;
    // A failed build is remembered too, so it is not repeated at every move. A machine whose way
    // is null has the model built anew at each call.
    if (modelTried_ && mode == modelMode_ && m->way == modelWay_ && m->way) return modelOk_;
    modelTried_ = true;
    modelMode_ = mode;
    std::string why;
    // With RTCP the CL point is the tip, which the control keeps.
    modelOk_ = kin_.Build(ctx_, mode == 0 ? 3 : mode, &why) && kin_.rotaryCount() > 0;
    haveWay_ = false;  // conditions name joints of the model
    modelWay_ = m->way;
    // regs_ runs parallel to the joints: an axis without a register gets a null entry, which keeps
    // the indices in step. The users of regs_ test for it.
    regs_.clear();
    for (const Joint& j : kin_.joints()) {
        const ZelAxis* a = j.axis;
        const char* name = a->regName && *a->regName ? a->regName : a->name;
        regs_.push_back(name ? project::FindRegister(ctx_, name) : nullptr);
    }
    // Reported once for this object, otherwise each move would repeat the message. A model that
    // was built but has no rotary gives no reason and stays silent.
    if (!modelOk_ && !why.empty() && !reportedModel_) {
        reportedModel_ = true;
        Raise(ctx_, kMsgSolveFailed, {"multi-axis motion: " + why});
    }
    // last_ holds one value per joint of the former model, so the next motion has to start afresh
    // from the axes' own values.
    have_ = false;
    return modelOk_;
}

// True when s is a GOTO that needs no kinematics. A pending TOOL_ALONG rules that out, because
// prepareMore has to take the direction over first, and so does have_, because after a multi-axis
// move three-number points are solved as well.
bool MultiAxisRun::Plain(const ZelStatement* s) {
    // Most statements are three-axis moves of a run that is not multi-axis: they need nothing but
    // the end of a rapid.
    if (!static_cast<ToolAlongState&>(*toolAlong_).pending && s->major && isWord(s->major, "GOTO") &&
        s->nparams < 6 && !have_ && !multaxOn()) {
        rapid_ = false;
        return true;
    }
    return false;
}

// An empty list means that nothing was solved for s. Otherwise a move without a stmt of its own
// stands for s itself, and the moves before it are to be run first.
std::vector<Move> MultiAxisRun::Prepare(const ZelStatement* s) {
    if (Plain(s)) return {};
    return prepareMore(s);
}

std::vector<Move> MultiAxisRun::prepareMore(const ZelStatement* s) {
    std::vector<Move> out;
    if (ToolAlongState& ta = static_cast<ToolAlongState&>(*toolAlong_); ta.pending) {
        // Taken by the next statement of any kind, before its own numbers are read, so a GOTO that
        // brings its own tool axis overrides it.
        ta.pending = false;
        axis_ = ta.axis;
    }
    const char* major = s->major;
    if (!major) return out;
    bool gotoStmt = isWord(major, "GOTO"), from = !gotoStmt && isWord(major, "FROM");
    if (gotoStmt || from) {
        // Moves are the most statements: the other words need not be asked.
    } else if (sameWord(major, "RAPID")) {
        // Holds for the next move only. first_ marks the start of a run of moves, where motion may
        // read ahead to choose the solution.
        rapid_ = true;
        first_ = true;
        return out;
    } else if (sameWord(major, "MULTAX")) {
        const char* w = firstWord(s);
        // Only the word OFF switches off; MULTAX alone and MULTAX with any other word switch on.
        bool on = !w || !sameWord(w, "OFF");
        lang::SetVar(lang::GlobalEnv(ctx_), kMultax, lang::Value::text(on ? "ON" : "OFF"));
        first_ = true;
        return out;
    } else if (sameWord(major, "TLAXIS")) {
        std::vector<double>& n = numbers_;
        numbersOf(s, n);
        if (n.size() >= 3) {
            V3 a = geom::unit(V3{n[0], n[1], n[2]});
            // A direction without length fails this test, and the former axis stays in force.
            if (geom::norm(a) > 0) {
                axis_ = a;
                setAxis(axis_);
            }
        }
        return out;
    }
    if (!gotoStmt && !from) return out;
    // Cleared before the early returns below, so that a move ends the rapid even when nothing is
    // solved for it. The old value is put back only around motion, which reads rapid_.
    bool wasRapid = rapid_;
    rapid_ = false;
    // A three-axis move (three to five numbers) of a run that is not multi-axis needs no more:
    // its numbers are not copied.
    // Fewer than six parameters hold fewer than six numbers: such a move needs no count.
    if (s->nparams < 6 && !have_ && !multaxOn()) return out;
    // Parameters may also be words, so six of them need not be six numbers. A point takes three
    // numbers; a move with three to five is solved only in a multi-axis run or after one.
    int count = 0;
    for (int k = 0; k < s->nparams; ++k) count += s->params[k].kind == 1;
    if (count < 3 || (count < 6 && !have_ && !multaxOn())) return out;
    std::vector<double>& n = numbers_;
    numbersOf(s, n);
    // The numbers behind the point are the tool axis. It is normalised and stays for later moves
    // without one: GOTO/0,0,10,0,0,2 leaves (0,0,1) in axis_.
    if (n.size() >= 6) {
        V3 a = geom::unit(V3{n[3], n[4], n[5]});
        if (geom::norm(a) > 0) {
            axis_ = a;
            setAxis(axis_);
        }
    }
    // After multi-axis moves the machine keeps its rotaries: three-axis moves still go through
    // the kinematics, with the last tool axis.
    if ((!have_ && !multaxOn()) || !ensureModel()) return out;
    rapid_ = wasRapid;
    out = motion(s, Pose{{n[0], n[1], n[2]}, -1.0 * axis_}, from);
    rapid_ = false;
    return out;
}

// Solves one move and returns it last, after the moves it needs before it. Order matters: the
// solution is fixed first, the plane is handled next because it rules out the rest, then
// positioning, and only if that adds nothing, retract or linearisation. When no solution exists,
// last_ and lastPose_ stay as they were and the next move starts from there.
std::vector<Move> MultiAxisRun::motion(const ZelStatement* s, const Pose& target, bool from) {
    std::vector<Move> out;
    const size_t nj = kin_.joints().size();
    // With no earlier move the start is wherever the machine's axes stand, and the pose follows
    // from them.
    if (!have_) {
        last_.assign(nj, 0.0);
        for (size_t i = 0; i < nj; ++i) last_[i] = kin_.joints()[i].axis->value;
        lastPose_ = kin_.Forward(last_);
    }
    int mode = ctx_->mach->zeroMode;
    // Read before plane can switch SYSTEM.COORD_RTCP. Such a switch therefore counts from the next
    // move on, where last_ is converted below.
    bool rtcp = number(kCoordRtcp, 0) != 0 || mode == 0;
    // The linear entries of last_ are axis values without RTCP and the point itself with it. The
    // retract and linearisation work from last_ to q, so both must be in the same sense.
    if (have_ && rtcp != lastRtcp_) {
        // RTCP switched: the last linear values in the new sense.
        if (rtcp)
            kin_.RtcpLinear(lastPose_.point, last_);
        else
            kin_.SolveLinear(lastPose_.point, last_);
    }
    lastRtcp_ = rtcp;
    std::vector<Values> sols = kin_.Inverse(target, last_, rtcp);
    std::string way = text(kForceWay);
    // Parsed again only when the text changes or the model was rebuilt.
    if (!haveWay_ || way != wayText_) {
        wayConditions_ = ParseConditions(kin_, way);
        wayText_ = way;
        haveWay_ = true;
    }
    const std::vector<Condition>& cs = wayConditions_;
    // Choose may append a solution a turn further round, so the index holds for sols as it stands
    // after the call.
    int pick = Choose(kin_, sols, last_, cs);
    if (pick < 0) {
        Raise(ctx_, kMsgSolveFailed, {std::string(s->text ? s->text : "GOTO") + ": the tool axis is out of reach"});
        return out;
    }
    Values q = sols[pick];
    // The first move of a run of moves may look ahead for the start that lasts longest (among the
    // solutions that meet the condition, when any does).
    if (first_ && sols.size() > 1 && number(kBestSolution, 0) != 0) {
        std::vector<Values> cand;
        for (const Values& v : sols)
            if (Meets(cs, v)) cand.push_back(v);
        // When no solution meets the condition, all of them compete.
        if (cand.empty()) cand = sols;
        // A single candidate leaves nothing to choose, which saves reading the input again.
        std::vector<Pose> next = cand.size() > 1 ? ahead(s->lineNo) : std::vector<Pose>();
        // ChooseAhead may put other values, a turn further round, in place of a candidate, so the
        // result is read from cand and not from sols. With nothing ahead, or no candidate within
        // limits, the choice made above stands.
        int best = next.empty() ? -1 : ChooseAhead(kin_, cand, last_, next, rtcp);
        if (best >= 0) q = cand[best];
    }
    first_ = false;
    // The message does not stop the move; it is still returned with these values.
    if (!kin_.WithinLimits(q))
        Raise(ctx_, kMsgSolveFailed, {std::string(s->text ? s->text : "GOTO") + ": an axis is beyond its limit"});
    // Under RTCP a move needs two sets of values: q for the registers, with the point as linear
    // values, and machine with the linear values that really bring the tool there. shown tells
    // Placed to use the second set.
    auto solved = [&](StatementPtr st, const Values& v, const Pose& p) {
        Move m;
        m.stmt = std::move(st);
        m.hasAxes = true;
        m.q = v;
        m.pose = p;
        if (rtcp) {
            m.shown = true;
            m.machine = v;
            kin_.SolveLinear(p.point, m.machine);
        }
        out.push_back(std::move(m));
    };
    int line = s->lineNo;
    Values shown = q;  // what the registers get; q stays the machine's position
    bool inPlane = plane(target, shown, out, line);
    // Counted after plane, which may have added a WPLANE/OFF. Anything that positioning adds
    // beyond this count makes the retract and linearisation be skipped.
    size_t before = out.size();
    if (!from && have_ && rapid_ && !inPlane) positioning(q, rtcp, out, line);
    if (!from && have_ && !inPlane && out.size() == before) {
        RetractSettings rs;
        rs.on = number(kRetract, 0) != 0;
        rs.angle = number(kRetractAngle, 0) * geom::kDeg;
        rs.safe = number(kRetractSafe, 0);
        // Without a setting of its own, the feed part is the whole clearance distance.
        rs.out = number(kRetractOut, rs.safe);
        std::vector<PlanStep> plan = PlanRetract(kin_, lastPose_, last_, target, q, rs, rtcp);
        if (!plan.empty()) {
            for (PlanStep& st : plan) {
                if (st.rapid) {
                    // A rapid covers a single GOTO, so each rapid step of the plan gets its own
                    // RAPID statement.
                    Move r;
                    r.stmt = makeStatement("RAPID", {0, 0, 0}, nullptr, line);
                    out.push_back(std::move(r));
                }
                // The plan's last step ends at the target and stands for the statement itself, so
                // it gets no GOTO.
                bool last = &st == &plan.back();
                V3 cl = -1.0 * st.pose.axis;
                solved(last ? StatementPtr() : makeStatement("GOTO", st.pose.point, &cl, line), st.q, st.pose);
            }
        } else if (!rapid_ && number(kLintol, 0) != 0) {
            double tol = number(kLintolLinear, 0);
            double maxAngle = number(kMaxMoveAngle, 0) * geom::kDeg;
            Split sp = Linearise(kin_, lastPose_, last_, target, q, tol, maxAngle, rtcp);
            // The last step is the target, which the statement's own move covers. With four steps,
            // three GOTOs are added at t = 0.25, 0.5 and 0.75: the points lie on the straight
            // line, while the axis comes from the interpolated rotaries.
            for (size_t i = 0; i + 1 < sp.steps.size(); ++i) {
                const Values& v = sp.steps[i];
                double t = static_cast<double>(i + 1) / static_cast<double>(sp.steps.size());
                Pose p{lastPose_.point + t * (target.point - lastPose_.point), kin_.Forward(v).axis};
                V3 cl = -1.0 * p.axis;
                solved(makeStatement("GOTO", p.point, &cl, line), v, p);
            }
        }
    }
    // A last entry with a stmt is an added one, so the statement's own move is still to come; a
    // retract plan has already supplied it.
    if (out.empty() || out.back().stmt) {
        solved(StatementPtr(), inPlane ? shown : q, target);
        // In a plane the registers get plane coordinates, while the machine has to stand at the
        // solved position q.
        if (inPlane) {
            out.back().shown = true;
            out.back().machine = q;
            if (rtcp) kin_.SolveLinear(target.point, out.back().machine);
        }
    }
    last_ = q;
    lastPose_ = target;
    have_ = true;
    return out;
}

// Keeps the tilted plane in step with the tool axis. It adds WPLANE/OFF and WPLANE/ON to out as
// the plane ends or changes, and returns true when the move is to be output in the plane; q then
// holds plane coordinates instead of axis values. On false q is untouched.
bool MultiAxisRun::plane(const Pose& target, Values& q, std::vector<Move>& out, int line) {
    bool asked = (ctx_->mach->wplane.flags & 1) || number(kPlaneOnOff, 0) != 0;
    if (!asked && !planeOn_) return false;
    const std::vector<Joint>& js = kin_.joints();
    V3 axis = -1.0 * geom::unit(target.axis);  // the CL tool axis
    // GLOBAL.WPLANE_ONLYHEAD: the plane holds the head's rotation only; the table's turn stays a
    // rotary move, and axis and point are seen from the turned table.
    bool onlyHead = asked && number("GLOBAL.WPLANE_ONLYHEAD", 0) != 0;
    M3 table = geom::identity();
    V3 point = target.point;
    // Undoes the table joints in order from the part outwards, each about its own point. A table
    // axis along Z through the origin standing at 90 degrees takes the part point (0,10,0) to
    // (10,0,0).
    auto untable = [&](V3 x) {  // from the part into the table-aligned frame (table joints undone)
        for (const Joint& j : js) {
            if (!j.rotary || j.head) continue;
            double a = q[&j - js.data()];
            x = geom::mul(geom::rotAxis(j.dir, -a), x - j.point) + j.point;
        }
        return x;
    };
    // The combined table rotation without offsets: enough for directions, whereas points need
    // untable.
    for (size_t i = 0; i < js.size(); ++i)
        if (js[i].rotary && !js[i].head) table = geom::mul(table, geom::rotAxis(js[i].dir, q[i]));
    bool hasHead = false;
    for (const Joint& j : js) hasHead = hasHead || (j.rotary && j.head);
    if (onlyHead) {
        axis = geom::mul(geom::transpose(table), axis);
        point = untable(point);
    }
    // An upright axis needs no tilt. With onlyHead and no rotary in the head, no tilt is left for
    // the plane to hold either.
    bool upright = geom::norm(axis - V3{0, 0, 1}) < 1e-9 || (onlyHead && !hasHead);
    bool changed = geom::norm(axis - planeAxis_) > 1e-9 || (!asked && planeOn_);
    // GLOBAL.WPLANE_NULL_OUT: an upright axis outputs the plane's block with null values;
    // GLOBAL.WPLANE_NULL_WITH_TABLE_ROT: with the table's turn as the plane's rotation.
    bool nullOut = asked && upright && number("GLOBAL.WPLANE_NULL_OUT", 0) != 0;
    bool tableNull = nullOut && !onlyHead && number("GLOBAL.WPLANE_NULL_WITH_TABLE_ROT", 0) != 0;
    if (tableNull) {
        point = untable(point);
        // With the axis upright, a turn of the table alone does not show in the axis, so the
        // direction of the table's X is compared as well.
        changed = changed || geom::norm(geom::mul(table, V3{1, 0, 0}) - planeX_) > 1e-9;
    }
    // A plane is closed before another is opened, except with null output, where the new block
    // follows without an OFF. Closing also gives SYSTEM.COORD_RTCP its former value back.
    if (changed && planeOn_ && !nullOut) {
        Move off;
        off.stmt = makeStatement("WPLANE/OFF", {0, 0, 0}, nullptr, line);
        out.push_back(std::move(off));
        planeOn_ = false;
        planeAxis_ = {0, 0, 1};
        planeX_ = {1, 0, 0};
        if (planeRtcp_) {
            lang::SetVar(lang::GlobalEnv(ctx_), kCoordRtcp, lang::Value::real(savedRtcp_));
            planeRtcp_ = false;
        }
    }
    // Tested after the closing above, so a plane that is no longer wanted is still switched off
    // before the move goes on as an ordinary one.
    if (!asked || (upright && !nullOut)) return false;
    M3 r = tableNull ? geom::identity() : PlaneOfAxis(axis);
    // While the plane stays the same no block is added, and the point is converted with the
    // planeR_ kept from before.
    if (changed || !planeOn_) {
        std::string fn = text(kPlaneFunction);
        static const char* const byIndex[] = {"G68", "G68.2", "Plane Spatial", "CYCLE19", "Plane Axial", "G80", "CYCLE800", "ROT"};
        char* end = nullptr;
        // The function may be given as an index: "1" becomes "G68.2". A name such as "G68" is not
        // a whole number up to its end and stays as it is.
        long idx = std::strtol(fn.c_str(), &end, 10);
        if (!fn.empty() && end && *end == 0 && idx >= 0 && idx < 8) fn = byIndex[idx];
        PlaneFunction f = FunctionStyle(fn);
        bool automatic = planeOptions(f);
        std::vector<double> v;
        if (f.style == PlaneStyle::Angles && automatic && !upright) {
            // The machine's own rotaries: their directions are the order, their values the angles.
            double deg[3] = {0, 0, 0};
            int n = 0;
            for (size_t i = 0; i < js.size() && n < 3; ++i) {
                if (!js[i].rotary || (onlyHead && !js[i].head)) continue;
                f.axes[n] = js[i].dir;
                deg[n++] = q[i] / geom::kDeg;
            }
            // Fills the places left over with a direction not parallel to the one before; their
            // angle is 0, so they add no rotation. With rotaries along Y and Z the third becomes
            // X. There is at least one before them: the model has a rotary, and onlyHead without a
            // head rotary counts as upright.
            for (int k = n; k < 3; ++k) f.axes[k] = std::fabs(f.axes[k - 1][2]) < 0.9 ? V3{0, 0, 1} : V3{1, 0, 0};
            f.fixedFrame = false;
            v.assign(deg, deg + 3);
            r = PlaneRotation(f, deg);
        } else {
            // null: zeros; with the table's turn: the turned table's axes
            v = PlaneValues(f, tableNull ? table : r, {0, 0, 0}, upright && !tableNull ? nullptr : planeLast_);
            if (f.style == PlaneStyle::Angles && v.size() == 3) {
                // The plane of the values as output (rounded to their steps); the positions of a
                // table-turned null plane are already in the table's frame.
                r = PlaneRotation(f, v.data());
                if (tableNull) r = geom::mul(geom::transpose(table), r);
            }
        }
        planeR_ = r;
        ZelEnv* env = lang::GlobalEnv(ctx_);
        for (size_t k = 0; k < v.size(); ++k)
            lang::SetVar(env, "SYSTEM.WPLANE_VALUE_" + std::to_string(k + 1), lang::Value::real(v[k]));
        if (f.style == PlaneStyle::Angles && v.size() == 3) {
            for (int k = 0; k < 3; ++k) {
                planeLast_[k] = v[k];
                if (ZelRegister* reg = f.names[k].empty() ? nullptr : project::FindRegister(ctx_, f.names[k].c_str())) {
                    ZelValue* rec = lang::toRecord(lang::Value::real(v[k]));
                    // The register owns its record, so the old one is freed before the new one
                    // takes its place.
                    lang::freeRecord(reg->value);
                    reg->value = rec;
                }
            }
        }
        // GLOBAL.WPLANE_RTCP: the plane's function runs under RTCP: SYSTEM.COORD_RTCP is 1 while
        // the plane is on.
        if (number("GLOBAL.WPLANE_RTCP", 0) != 0 && !planeRtcp_) {
            // Saved only on the first switch. A plane replaced without an OFF would otherwise save
            // the 1 set here and lose the user's value.
            savedRtcp_ = number(kCoordRtcp, 0);
            planeRtcp_ = true;
            lang::SetVar(env, kCoordRtcp, lang::Value::real(1));
        }
        Move on;
        on.stmt = makeStatement("WPLANE/ON", {0, 0, 0}, nullptr, line);
        out.push_back(std::move(on));
        planeOn_ = true;
        planeAxis_ = axis;
        planeX_ = geom::mul(table, V3{1, 0, 0});
    }
    // The point in the plane's coordinates along the linear axes.
    kin_.RtcpLinear(geom::mul(geom::transpose(planeR_), point), q);
    // GLOBAL.WPLANE_MOVE_AXIS: the plane's function turns the rotaries itself; the moves in the
    // plane leave the rotary registers as they are.
    if (number("GLOBAL.WPLANE_MOVE_AXIS", 0) != 0)
        for (size_t i = 0; i < js.size() && i < regs_.size(); ++i)
            if (js[i].rotary && regs_[i] && regs_[i]->value && regs_[i]->value->kind == ZV_REAL)
                q[i] = regs_[i]->value->u.d * geom::kDeg;
    return true;
}

// Fills f from the GLOBAL.WPLANE settings and tells whether the machine's own rotaries are to be
// used for the angles. Functions that do not work with angles are left untouched.
bool MultiAxisRun::planeOptions(PlaneFunction& f) const {
    if (f.style != PlaneStyle::Angles) return false;
    // GLOBAL.WPLANE_ROTDEF: "By Vector" takes the nine vectors before the order's letters, "By axis
    // name" the letters first, "Automatic" the machine's rotaries; otherwise vectors, then letters.
    std::string def = text("GLOBAL.WPLANE_ROTDEF");
    auto is = [&](const char* w) { return sameWord(def.c_str(), w); };
    V3 axes[3];
    bool all = true;
    for (int k = 0; k < 3 && all; ++k) {
        for (int j = 0; j < 3 && all; ++j) {
            // NAN as default tells a missing component from one that is 0; the first missing one
            // ends both loops and rules the vectors out.
            double v = number("GLOBAL.WPLANE_AXIS[" + std::to_string(k + 1) + "," + std::to_string(j + 1) + "]", NAN);
            all = !std::isnan(v);
            axes[k][j] = v;
        }
    }
    // The angles in probe are not used. AnglesOf is called with the identity only to learn whether
    // the three axes can serve as an order.
    double probe[3];
    bool byVectors = all && AnglesOf(geom::identity(), axes, probe);
    V3 byName[3];
    bool byLetters = AxesOfOrder(text("GLOBAL.WPLANE_AXISNAME"), byName) && AnglesOf(geom::identity(), byName, probe);
    // Letters win when asked for by name or when the vectors cannot be used; in other cases usable
    // vectors win. With neither, the axes that came with f stay.
    if (byLetters && (is("By axis name") || !byVectors)) {
        for (int k = 0; k < 3; ++k) f.axes[k] = byName[k];
    } else if (byVectors) {
        for (int k = 0; k < 3; ++k) f.axes[k] = geom::unit(axes[k]);
    }
    for (int k = 0; k < 3; ++k) {
        std::string n = std::to_string(k + 1);
        std::string name = text("GLOBAL.WPLANE_AXIS_NAME[" + n + "]");
        if (!name.empty()) f.names[k] = name;
        f.lo[k] = number("GLOBAL.WPLANE_AXIS_MIN[" + n + "]", 0);
        f.hi[k] = number("GLOBAL.WPLANE_AXIS_MAX[" + n + "]", 0);
        f.incr[k] = number("GLOBAL.WPLANE_AXIS_INCR[" + n + "]", 0);
    }
    // GLOBAL.WPLANE_FRAME_ROT_INDEPENDENT: static frame, each value about its fixed vector.
    f.fixedFrame = number("GLOBAL.WPLANE_FRAME_ROT_INDEPENDENT", 0) != 0;
    return is("Automatic");
}

// Moves the axes of the priority list one after another before a rapid, each with its own RAPID
// and GOTO, and leaves the remaining axes to the statement's move. Steps are taken in machine
// values, since under RTCP the linear values are the point and not the position of an axis.
void MultiAxisRun::positioning(const Values& q, bool rtcp, std::vector<Move>& out, int line) {
    const std::vector<std::string>& order = Part<PriorityState>(ctx_).axes;
    if (order.empty()) return;
    Values cur = last_;
    if (rtcp) kin_.SolveLinear(lastPose_.point, cur);  // machine values
    Values goal = q;
    if (rtcp) kin_.SolveLinear(kin_.Forward(goal).point, goal);
    std::vector<bool> done(cur.size(), false);
    for (const std::string& name : order) {
        int j = kin_.jointOf(name);
        // Names that match no joint and joints named twice are passed over.
        if (j < 0 || done[j]) continue;
        done[j] = true;
        if (std::fabs(cur[j] - goal[j]) < 1e-12) continue;
        bool rest = false;
        // Looks for another axis that still has to move. If only Z and C change and the order is
        // Z, C, then Z gets a move of its own; at C nothing else is left, so C goes with the
        // statement.
        for (size_t i = 0; i < done.size(); ++i) rest = rest || (!done[i] && std::fabs(cur[i] - goal[i]) > 1e-12);
        if (!rest) break;  // the last axes move with the move itself
        cur[j] = goal[j];
        Move m;
        m.hasAxes = true;
        m.pose = kin_.Forward(cur);
        m.q = cur;
        // cur is in machine values, which Placed needs; the registers get the same place as an
        // RTCP point.
        if (rtcp) {
            m.shown = true;
            m.machine = cur;
            kin_.RtcpLinear(m.pose.point, m.q);
        }
        Move r;
        r.stmt = makeStatement("RAPID", {0, 0, 0}, nullptr, line);
        out.push_back(std::move(r));
        V3 cl = -1.0 * m.pose.axis;
        m.stmt = makeStatement("GOTO", m.pose.point, &cl, line);
        out.push_back(std::move(m));
    }
    // The GOTOs above have used up the rapid, so the statement's own move needs another RAPID
    // before it.
    if (!out.empty()) {
        Move r;
        r.stmt = makeStatement("RAPID", {0, 0, 0}, nullptr, line);
        out.push_back(std::move(r));
    }
}

// Brings the machine's axes to the position of a move whose register values are not axis values
// (RTCP or a plane). Other moves are left alone here.
void MultiAxisRun::Placed(const Move& m) {
    if (!m.hasAxes || !m.shown) return;
    // The joints point to axes of the way the model was built from, so they are used only while
    // the machine still has that way.
    if (!ctx_->mach || !ctx_->mach->way || ctx_->mach->way != modelWay_) return;  // the machine changed meanwhile
    bool moved = false;
    for (size_t i = 0; i < kin_.joints().size() && i < m.machine.size(); ++i) {
        ZelAxis* a = kin_.joints()[i].axis;
        // An axis already in place gets neither a new value nor a callback.
        if (std::fabs(a->value - m.machine[i]) < 1e-12) continue;
        machine::SetAxisValue(a, m.machine[i]);
        InvokeVoid(Callbacks().moveAxis, a, static_cast<const char*>(nullptr), &a->displayValue);
        moved = true;
    }
    if (moved) machine::MoveAllAxes();
}

// Reads the input a second time with its own reader and collects the poses after the given line,
// up to the next RAPID, FINI or MULTAX/OFF. Without an input, or with a file that does not open,
// the list is empty and the caller keeps its first choice.
std::vector<Pose> MultiAxisRun::ahead(int line) {
    constexpr size_t kMaxAhead = 2000;
    std::vector<Pose> out;
    post::ClReader r(ctx_);
    if (inputList_)
        r.OpenList(inputList_);
    else if (inputPath_.empty() || !r.OpenFile(inputPath_.c_str()))
        return out;
    // A copy, since the tool axis met while reading ahead must not change the run's own.
    V3 axis = axis_;
    ZelStatement* st = nullptr;
    while (out.size() < kMaxAhead && r.Next(st) == post::ClReader::Result::Statement) {
        // Frees the statement at the end of each pass, also when the pass is left by continue or
        // break.
        StatementPtr hold(st);
        if (r.StatementLine() <= line || !st->major) continue;
        if (sameWord(st->major, "RAPID") || sameWord(st->major, "FINI")) break;
        if (sameWord(st->major, "MULTAX")) {
            const char* w = firstWord(st);
            if (w && sameWord(w, "OFF")) break;
            continue;
        }
        std::vector<double> n = numbersOf(st);
        if (sameWord(st->major, "TLAXIS") && n.size() >= 3) axis = geom::unit(V3{n[0], n[1], n[2]});
        if (!sameWord(st->major, "GOTO") || n.size() < 3) continue;
        if (n.size() >= 6) axis = geom::unit(V3{n[3], n[4], n[5]});
        out.push_back({{n[0], n[1], n[2]}, -1.0 * axis});
    }
    return out;
}

// For a fixed tool axis the rotaries stand still and the linear values depend on the point p as
// A·p + c. c is the solution at the origin, and column k of A is the change for one unit along
// coordinate k. Rows follow the order of linears(), which must hold exactly three. A and c count
// only when the result is true.
bool MultiAxisRun::LinearMap(const V3& clAxis, geom::M3& A, V3& c) {
    if (!ensureModel() || kin_.linears().size() != 3) return false;
    const size_t nj = kin_.joints().size();
    Values last = last_;
    if (!have_) {
        last.assign(nj, 0.0);
        for (size_t i = 0; i < nj; ++i) last[i] = kin_.joints()[i].axis->value;
    }
    // The point does not matter here, since only the rotaries are kept; the linears are solved
    // anew for each point below.
    std::vector<Values> sols = kin_.Inverse(Pose{{0, 0, 0}, -1.0 * geom::unit(clAxis)}, last, false);
    std::string way = text(kForceWay);
    if (!haveWay_ || way != wayText_) {
        wayConditions_ = ParseConditions(kin_, way);
        wayText_ = way;
        haveWay_ = true;
    }
    int pick = Choose(kin_, sols, last, wayConditions_);
    if (pick < 0) return false;
    Values q = sols[static_cast<size_t>(pick)];
    // Overwrites only the linear entries of q. All four calls thus share the same rotaries,
    // without which their differences would not form one map.
    auto linear = [&](const V3& p, V3& out) {
        if (!kin_.SolveLinear(p, q)) return false;
        for (size_t k = 0; k < 3; ++k)
            out[k] = q[static_cast<size_t>(kin_.linears()[k])];
        return true;
    };
    if (!linear({0, 0, 0}, c)) return false;
    for (size_t k = 0; k < 3; ++k) {
        V3 e{0, 0, 0}, l;
        // If the origin gives (0,0,50) and the point (1,0,0) gives (1,0,50), the first column is
        // (1,0,0).
        e[k] = 1;
        if (!linear(e, l)) return false;
        for (size_t r = 0; r < 3; ++r)
            A[r][k] = l[r] - c[r];
    }
    return true;
}

// Writes a solved move into SYSTEM.I, J and K and the axis registers. Moves without axis values,
// such as an added RAPID or WPLANE statement, change nothing.
void MultiAxisRun::Apply(const Move& m) {
    if (!m.hasAxes) return;
    setAxis(-1.0 * geom::unit(m.pose.axis));  // the CL tool axis
    for (size_t i = 0; i < kin_.joints().size() && i < regs_.size(); ++i) {
        ZelRegister* r = regs_[i];
        if (!r) continue;
        // Registers hold rotaries in degrees, joints in radians: a value of π/2 is stored as 90.
        double v = kin_.joints()[i].rotary ? m.q[i] / geom::kDeg : m.q[i];
        // A record that is not text is reused in place. A text record holds a string of its own,
        // so it is freed and replaced rather than overwritten.
        if (r->value && r->value->kind != ZV_TEXT) {
            r->value->kind = ZV_REAL;
            r->value->u.d = v;
        } else {
            ZelValue* rec = lang::toRecord(lang::Value::real(v));
            lang::freeRecord(r->value);
            r->value = rec;
        }
    }
}

} // namespace zel::motion
