/*
 * Turns a stream of CL statements into PathItems, the pieces of motion to run in place of each
 * statement or before it. Take holds moves, a CIRCLE or a NURBS curve while they may still become
 * arcs, lines, curves or chords, and any statement that cannot join them flushes what is held
 * first, so the output keeps the input's order. Finish empties what is still held and has to
 * follow the last Take. last_ and have_ carry the programmed position from one statement to the
 * next, and every piece starts from them. applyMore then sets the variables and registers that
 * belong to an item.
 */
#include "motion/contour_run.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/text.h"
#include "motion/words.h"
#include "base/lists.h"
#include "core/messages.h"
#include "lang/env.h"
#include "post/clinput.h"
#include "post/valtout.h"
#include "project/controller.h"

namespace zel::motion {

using geom::V3;
using geom::operator+;
using geom::operator-;
using geom::operator*;

namespace {

// The flags given to every SYSTEM variable that applyMore writes.
constexpr unsigned kSysFlags = lang::kVarSystem | lang::kVarPost | lang::kVarEmulator;

// The setting reads "ON" in any case. Numbers never read so; other kinds go by their text form.
[[gnu::noinline]] bool isOnByText(const ZelValue* rec) {
    return sameWord(lang::textForm(lang::fromRecord(rec)).c_str(), "ON");
}

// Numbers are answered as off without building a value, so SYSTEM.MULTAX set to 1 does not switch
// it on; only the text ON does. takePlainMove repeats this test by hand, and the two have to
// agree.
inline bool isOn(const ZelValue* rec) {
    if (!rec) return false;  // no such setting: its text is empty
    if (rec->kind == ZV_REAL || rec->kind == ZV_INT) return false;
    if (rec->kind == ZV_TEXT) return isWord(rec->u.s, "ON");
    return isOnByText(rec);
}

// Words are left out, so an index counts numbers and not parameters: the parameters 5, a word and
// 7 give {5, 7}. Callers check the size before they index.
std::vector<double> numbersOf(const ZelStatement* s) {
    std::vector<double> out;
    out.reserve(static_cast<size_t>(s->nparams > 0 ? s->nparams : 0));
    for (int k = 0; k < s->nparams; ++k)
        if (s->params[k].kind == 1) out.push_back(s->params[k].d);
    return out;
}

// True as well for a statement without parameters, which is why callers also test nparams.
bool onlyNumbers(const ZelStatement* s) {
    for (int k = 0; k < s->nparams; ++k)
        if (s->params[k].kind != 1) return false;
    return true;
}

// The reason in problem is dropped here. A caller that must know whether it got a statement tests
// the pointer, as Take does before it holds a copy.
StatementPtr parse(const std::string& text, int line) {
    std::string problem;
    return StatementPtr(post::ParseClStatement(text, post::ClDefinition(), line, problem));
}

// Twelve significant digits are written, so a computed point comes back rounded: 123.4567890123 is
// read as 123.456789012. The statement carries no tool axis.
StatementPtr gotoStatement(const V3& p, int line) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "GOTO/%.12g,%.12g,%.12g", p[0], p[1], p[2]);
    return parse(buf, line);
}

// The optimisations a run's OPTIMIZE statements switched on.
struct OptimizeState : ContextPart {
    // What to fit. flushRun hands arcs and lines to geom::fitPath, while nurbs works on the line
    // moves that fitPath leaves and needs a NURBS macro in the post.
    bool arcs = false, lines = false, nurbs = false;
    bool xy = false, zx = false, yz = false, all = false, screw = false, tangent = false;
    // Read only when direction is set; flushRun derives the tool plane and the principal planes
    // from the three together.
    bool toolDir = false, planeDir = false, allDir = false; // the direction words
    bool multax = false;                                     // arc fit of multi-axis moves
    bool spiral = false;                                     // spiral output
    // Set as soon as TOOL, PLANE or ALL is named, even with 0 after it, so that flushRun can tell
    // a word given as off from a word never given.
    bool direction = false;                                  // one of them was given
    void Reset() { *this = OptimizeState(); }
    void OnInitial() override { Reset(); }
};

// A number is on when it is not zero, anything else when its text is not empty. The text itself is
// not compared with any word.
bool onValue(const lang::Value& v) {
    return v.isNumber() ? v.number() != 0 : !lang::textForm(v).empty();
}

} // namespace

// Changes only the switches the statement names and leaves the others as earlier statements set
// them. For CIRCLE,1,LINE,0 the word CIRCLE makes arcs the target, 1 switches it on and clears the
// target, then LINE and 0 switch lines off. A word without a number after it changes no switch.
bool OptimizeStatement(GlVar ctx, int, const ZelStatement*, const std::vector<lang::StmtArg>& args,
                       lang::EvalError&) {
    OptimizeState& st = Part<OptimizeState>(ctx);
    // Words select a switch; the number after a word sets it. ACTIVE and unknown words select none.
    bool* target = nullptr;
    // Gives the switch of a word, or null for a word that has none. It is not a pure look-up: the
    // three direction words also set st.direction.
    auto select = [&](const std::string& w) -> bool* {
        std::string u;
        for (char c : w)
            u += AsciiUpper(c);
        if (u == "CIRCLE") return &st.arcs;
        if (u == "LINE") return &st.lines;
        if (u == "NURBS") return &st.nurbs;
        if (u == "XYPLANE") return &st.xy;
        if (u == "ZXPLANE") return &st.zx;
        if (u == "YZPLANE") return &st.yz;
        if (u == "ALLPLANE") return &st.all;
        if (u == "SCREW") return &st.screw;
        if (u == "TANGENT") return &st.tangent;
        if (u == "MULTAX") return &st.multax;
        if (u == "SPIRAL") return &st.spiral;
        if (u == "TOOL" || u == "PLANE" || u == "ALL") st.direction = true;
        if (u == "TOOL") return &st.toolDir;
        if (u == "PLANE") return &st.planeDir;
        if (u == "ALL") return &st.allDir;
        return nullptr;
    };
    for (const lang::StmtArg& a : args) {
        if (!a.key.empty()) {
            // A key with its value is complete in itself, so the target of an earlier word is
            // dropped afterwards.
            if (bool* b = select(a.key)) *b = onValue(a.value);
            target = nullptr;
        } else if (!a.word.empty()) {
            target = select(a.word);
        } else if (a.value.kind == ZV_TEXT && !a.value.isNumber() && !lang::textForm(a.value).empty() &&
                   !std::isdigit(static_cast<unsigned char>(lang::textForm(a.value)[0]))) {
            // A text value that does not begin with a digit counts as a word, so a name given as a
            // text selects its switch too. A text that begins with a digit goes to the branch
            // below and sets the target.
            target = select(lang::textForm(a.value));
        } else {
            // One number serves one word: the target is cleared after it, and a second number in a
            // row is ignored.
            if (target) *target = onValue(a.value);
            target = nullptr;
        }
    }
    return true;
}

// Each run starts with every switch off, so the OPTIMIZE statements of an earlier run have no
// effect on it. The address of the context's part is kept in optimize_, so that part must stay in
// place as long as the run is used.
ContourRun::ContourRun(GlVar ctx) : ctx_(ctx) {
    OptimizeState& opt = Part<OptimizeState>(ctx);
    opt.Reset();
    optimize_ = &opt;
}

// The statement handed to Take belongs to the caller, so whatever is held needs its own. It is
// built by parsing the text again, which means that only what stands in the text is carried over.
StatementPtr ContourRun::copy(const ZelStatement* s) const {
    return parse(s->text ? s->text : "", s->lineNo);
}

namespace {

// The settings read for every statement keep their look-up (ContourRun::hot).
const std::string kHotNames[] = {"GLOBAL.CIRCLE_TYPE", "GLOBAL.LINEAR_TYPE", "SYSTEM.MULTAX"};
// Positions in kHotNames and in refs_. The names and these numbers have to be changed together.
constexpr size_t kCircleType = 0, kLinearType = 1, kMultax = 2;

// A text counts by the number it begins with, so "12 mm" gives 12. A missing value, a text without
// a leading number and any other kind give dflt; a value of 0 is returned as 0 and does not fall
// back.
double numberOf(const ZelValue* v, double dflt) {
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

} // namespace

namespace {

// out takes the items of from, as an assignment would, keeping its room.
void assignItems(std::vector<PathItem>& out, std::vector<PathItem>&& from) {
    // clear keeps the vector's capacity, so the room that Take got back through GiveBack is used
    // again here.
    out.clear();
    for (PathItem& it : from)
        out.push_back(std::move(it));
}

} // namespace

// Replaces the contents of out. Items already in it would be lost, so out has to be empty at this
// point.
void ContourRun::flushHeld(std::vector<PathItem>& out) { assignItems(out, flush()); }

// The items and their statements are destroyed here; only the vector's memory is kept, and the
// next Take starts its result in it.
void ContourRun::GiveBack(std::vector<PathItem>&& items) {
    items.clear();
    spare_ = std::move(items);
}

[[gnu::always_inline]] inline const ZelValue* ContourRun::hot(const ZelEnv* global, size_t k) const {
    // The kept variable while the set stays the same, without a call.
    lang::VarRef& ref = refs_[k];
    // The kept pointer is used only while the environment's set number equals the one stored with
    // it; otherwise FindVarAgain looks the name up again. A null result means there is no such
    // setting, which isOn reads as off and numberOf as its default.
    ZelVariable* var = global && global->impl && static_cast<const lang::EnvHead*>(global->impl)->set == ref.set
                           ? ref.var
                           : lang::FindVarAgain(global, kHotNames[k], ref);
    return var ? var->value : nullptr;
}

[[gnu::always_inline]] inline const ZelValue* ContourRun::hot(size_t k) const {
    return hot(lang::GlobalEnv(ctx_), k);
}

// The names are compared by content, so one of the hot settings takes the kept look-up whoever
// asks for it. The result points at the variable's own record and is not a copy.
const ZelValue* ContourRun::valueOf(const char* name) const {
    for (size_t k = 0; k < kHot; ++k)
        if (kHotNames[k] == name) return hot(k);
    ZelVariable* var = lang::FindVar(lang::GlobalEnv(ctx_), name);
    return var ? var->value : nullptr;
}

double ContourRun::number(const char* name, double dflt) const {
    return numberOf(valueOf(name), dflt);
}

// Limits the setting to 0 to 5, with −1 for unset or out of range. Fractions are cut, so 2.9 gives
// 2, but 5.5 is above the limit and gives −1. In this code −1 leaves arcs to the post as CIRCLE
// and GOTO, 5 asks for chords, 4 uses the radius, and 0 to 3 use the centre words.
int ContourRun::circleType() const {
    double t = numberOf(hot(kCircleType), -1);
    return t >= 0 && t <= 5 ? static_cast<int>(t) : -1;
}

// Tells whether a move has to be held. Break lines count too, since their equations need the end
// of the following move. The nurbs switch counts only when the post has a NURBS macro, because the
// fitted curve is written for that macro.
[[gnu::always_inline]] inline bool ContourRun::fitting(const ZelEnv* global) const {
    const OptimizeState& opt = static_cast<const OptimizeState&>(*optimize_);
    return opt.arcs || opt.lines || breakRows(global) || (opt.nurbs && hasMacro_ && hasMacro_(ctx_, "NURBS"));
}

[[gnu::always_inline]] inline bool ContourRun::fitting() const { return fitting(lang::GlobalEnv(ctx_)); }

// A short cut around Take for the commonest statement. True means that the position is updated and
// the statement runs as it is, like a single empty item from Take. False means that nothing about
// the path has changed and Take has to handle the statement.
bool ContourRun::takePlainShaped(const ZelStatement* s) {
    if (s->nparams != 3 || s->params[0].kind != 1 || s->params[1].kind != 1 || s->params[2].kind != 1 ||
        !isWord(s->major, "GOTO"))
        return false;
    return takePlainMove(s);
}

bool ContourRun::takePlainMove(const ZelStatement* s) {
    // Take's way for a plain move, where it ends in the move alone.
    // Mostly both settings keep their variables, MULTAX is off, no fit is on and no line type is
    // set: answered without a call (and so without a frame). Anything else goes the full way.
    const ZelEnv* global = ctx_->work ? ctx_->work->global : nullptr;
    const void* impl = global ? global->impl : nullptr;
    // Anything held, a waiting CIRCLE or a rapid from a known position may need extra items, so
    // none of them can be answered here.
    if (!impl || multiHeld_ || circle_ || !held_.empty() || (rapidNext_ && have_)) return takePlainFull(s);
    const unsigned long set = static_cast<const lang::EnvHead*>(impl)->set;
    // The kept look-up is out of date. The full way renews it through hot, and later moves can be
    // answered here again.
    if (set != refs_[kMultax].set) return takePlainFull(s);
    if (const ZelVariable* var = refs_[kMultax].var; var && var->value) {
        const ZelValue* m = var->value;
        if (m->kind == ZV_TEXT) {
            // isOn: the text reads "ON" in any case.
            const char* t = m->u.s;
            // The same answer as isOn for a text, written out to avoid a call. A missing variable
            // or an empty value falls through as off.
            if (t && (t[0] == 'O' || t[0] == 'o') && (t[1] == 'N' || t[1] == 'n') && !t[2]) return false;
        } else if (m->kind != ZV_REAL && m->kind != ZV_INT) {
            return takePlainFull(s);
        }
    }
    // The fit settings matter only for a feed move from a known start. The first move of a run and
    // the move after a RAPID are not held, so the settings are not read for them.
    if (have_ && !rapidNext_) {
        const OptimizeState& opt = static_cast<const OptimizeState&>(*optimize_);
        if (opt.arcs || opt.lines) return false;
        if (opt.nurbs || set != refs_[kLinearType].set) return takePlainFull(s);
        // Any LINEAR_TYPE value goes the full way, because breakRows has to compare its text and
        // look at the table before the answer is known.
        if (const ZelVariable* var = refs_[kLinearType].var; var && var->value) return takePlainFull(s);
    }
    last_ = V3{s->params[0].d, s->params[1].d, s->params[2].d};
    have_ = true;
    rapidNext_ = false;
    return true;
}

// The conditions mirror the plain move branch of Take: true only where Take would hold nothing,
// flush nothing and return one empty item. A new reason to hold or split a move in Take needs its
// test here and in takePlainMove.
bool ContourRun::takePlainFull(const ZelStatement* s) {
    const ZelEnv* global = lang::GlobalEnv(ctx_);  // both settings are read from it
    if (isOn(hot(global, kMultax))) return false;
    if (multiHeld_ || circle_ || !held_.empty() || (rapidNext_ && have_)) return false;
    if (have_ && !rapidNext_ && fitting(global)) return false;
    last_ = V3{s->params[0].d, s->params[1].d, s->params[2].d};
    have_ = true;
    rapidNext_ = false;
    return true;
}

// Returns the items that are ready now, in running order. An item without a statement stands for s
// itself, and an empty result means that s was taken in for later. With CIRCLE optimisation on,
// three feed moves in a row return nothing, and a following COOLNT returns their fitted pieces and
// then an empty item for itself.
std::vector<PathItem> ContourRun::Take(const ZelStatement* s) {
    std::vector<PathItem> out = std::move(spare_); // the room of the items given back
    out.clear();
    const char* major = s->major ? s->major : "";
    const bool isGoto = isWord(major, "GOTO");
    // Read where they decide (nothing before changes them).

    // NURBS input: held from START to END when the post has no NURBS macro of its own.
    if (!isGoto && sameWord(major, "NURBS") && !(hasMacro_ && hasMacro_(ctx_, "NURBS"))) {
        // Moves held before the curve have to come out ahead of it.
        flushInto(out);
        const char* w = s->nparams > 0 && s->params[0].kind == 4 ? s->params[0].text : "";
        // START drops what an unfinished curve before it had gathered and begins a new one.
        if (sameWord(w, "START")) {
            nurbs_.clear();
            inNurbs_ = true;
        }
        if (!inNurbs_) { // outside START .. END: runs as it is
            out.emplace_back();
            return out;
        }
        if (StatementPtr c = copy(s)) nurbs_.push_back(std::move(c));
        // END is stored first and then the whole curve is turned into chords at once, so nothing
        // of it comes out before this statement.
        if (sameWord(w, "END")) {
            inNurbs_ = false;
            nurbsItems(out);
        }
        return out;
    }

    // The setting is read last, after the cheap tests of the statement's shape. With MULTAX on, a
    // GOTO of three numbers is no plain move, because its tool axis matters.
    bool plainMove = isGoto && onlyNumbers(s) && s->nparams == 3 &&
                     !isOn(hot(kMultax));
    if (!plainMove && !circle_ && isGoto && (s->nparams == 3 || s->nparams == 6) &&
        onlyNumbers(s) && multiAxisFit()) {
        // A multi-axis feed move under RTCP output: held for arc fit with its tool axis.
        std::vector<double> n = numbersOf(s);
        V3 p{n[0], n[1], n[2]}, before = axis_;
        // A tool axis of zero length cannot be normalised and leaves the axis as it was. A GOTO
        // with three numbers also keeps the axis of the move before.
        if (n.size() == 6 && geom::norm(V3{n[3], n[4], n[5]}) > 1e-12) axis_ = geom::unit(V3{n[3], n[4], n[5]});
        // A held run is one stretch of one tool axis: its moves are solved before the next one is
        // fitted (the linear frame of a stretch is taken from where the machine stands).
        double tol = std::fabs(number("SYSTEM.TOLER_VECHNG", 0.001)) * geom::kDeg + 1e-12;
        // The tolerance is in radians here, with 1e-12 added so that rounding does not separate
        // two equal axes when the setting is 0. The clamp keeps acos defined when the dot product
        // rounds just above 1.
        auto turned = [&](const V3& a, const V3& b) {
            return std::acos(std::clamp(geom::dot(a, b), -1.0, 1.0)) > tol;
        };
        // Compared with the start of the held run and not with the move before, so small turns
        // cannot add up unnoticed. At 0.001 degrees, two moves turning 0.0006 each end the run at
        // the second, where the sum is 0.0012.
        if (!held_.empty() && multiHeld_ && turned(axis_, axes_[0])) flushInto(out);
        // A move is held only when it starts from a known point, is no rapid and does not itself
        // turn the tool. A copy that cannot be made also sends the move down the direct way below.
        StatementPtr kept = have_ && !rapidNext_ && !turned(before, axis_) ? copy(s) : nullptr;
        if (kept) {
            // Three-axis moves held earlier are solved on their own, since flush treats the whole
            // of held_ in one way, chosen by multiHeld_.
            if (!held_.empty() && !multiHeld_) flushInto(out);
            // points_ and axes_ keep one entry more than held_: move k runs from points_[k] to
            // points_[k + 1]. The first entry is therefore the position before the first held
            // move.
            if (held_.empty()) {
                points_.assign(1, last_);
                axes_.assign(1, before);
            }
            multiHeld_ = true;
            held_.push_back(std::move(kept));
            points_.push_back(p);
            axes_.push_back(axis_);
            last_ = p;
            return out;
        }
        // Added to out instead of replacing it, because out may already contain the stretch
        // flushed above.
        for (PathItem& it : flush())
            out.push_back(std::move(it));
        last_ = p;
        have_ = true;
        rapidNext_ = false;
        out.emplace_back();
        return out;
    }
    if (plainMove) {
        // The two kinds of held moves are not mixed. flush clears multiHeld_, so the inner call of
        // Take cannot come back to this branch.
        if (multiHeld_) {
            std::vector<PathItem> before = flush();
            std::vector<PathItem> rest = Take(s);
            for (PathItem& it : rest)
                before.push_back(std::move(it));
            return before;
        }
        V3 p{s->params[0].d, s->params[1].d, s->params[2].d};  // three numbers
        // The CIRCLE before this move gave the centre and axis, and this GOTO gives the end. Only
        // with last_ as the start is the arc complete.
        if (circle_) {
            StatementPtr c = std::move(circle_);
            std::vector<double> cn = numbersOf(c.get());
            geom::Arc a;
            if (have_ && cn.size() >= 6 &&
                geom::arcFromCl(last_, {cn[0], cn[1], cn[2]}, {cn[3], cn[4], cn[5]}, p, a)) {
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
        // The start of a held move must be known, and a rapid is never fitted. Without a copy the
        // move runs directly after the held ones.
        StatementPtr kept = have_ && !rapidNext_ && fitting() ? copy(s) : nullptr;
        if (kept) {
            if (held_.empty()) points_.assign(1, last_);
            held_.push_back(std::move(kept));
            points_.push_back(p);
            last_ = p;
            return out;
        }
        // What is held ran before this move in the input, so it goes out first, then any priority
        // steps, and the move itself last.
        flushInto(out);
        if (rapidNext_ && have_) priorityItems(p, s->lineNo, out);
        last_ = p;
        have_ = true;
        rapidNext_ = false;
        out.emplace_back();
        return out;
    }

    // A held CIRCLE whose GOTO comes with MULTAX on needs the tool axis at both ends, which the
    // plain branch above does not look at.
    if (circle_ && isGoto && (s->nparams == 3 || s->nparams == 6) && onlyNumbers(s) &&
        isOn(hot(kMultax))) {
        flushInto(out);
        multiCircle(s, out);
        return out;
    }
    // From here on the statement is no move that can join the held ones. Solving them first keeps
    // their order against speed, coolant and all other statements.
    flushInto(out);
    // The CIRCLE waits for its GOTO only when a circle type is set and the start is known.
    // Otherwise it goes straight on to the post like other statements.
    if (sameWord(major, "CIRCLE") && circleType() >= 0 && have_ && numbersOf(s).size() >= 6) {
        if (circle_) { // a CIRCLE without its GOTO runs as it is
            PathItem ci;
            ci.stmt = std::move(circle_);
            out.push_back(std::move(ci));
        }
        circle_ = copy(s);
        if (circle_) return out;
    }
    // A waiting CIRCLE followed by something other than its GOTO is passed on unchanged, ahead of
    // that statement.
    if (circle_) {
        PathItem ci;
        ci.stmt = std::move(circle_);
        out.push_back(std::move(ci));
    }
    // Stays set until the next GOTO or FROM, so statements between RAPID and its move do not
    // cancel it.
    if (sameWord(major, "RAPID")) rapidNext_ = true;
    // The fifth to seventh numbers are the end point. Without this the next arc or held run would
    // start from the place before the call.
    if (sameWord(major, "SUBCALL")) { // a repeated shape: the tool ends where it ends
        std::vector<double> n = numbersOf(s);
        if (n.size() >= 7) {
            last_ = {n[4], n[5], n[6]};
            have_ = true;
        }
    }
    // GLOBAL.FROM: a FROM as a rapid move (0), a feed move (1), the start kept without output (2)
    // or ignored (3); GLOBAL.FROM_FIRST_ONLY for the first FROM of the run only.
    bool fromAs = false;
    if (sameWord(major, "FROM") && !(number("GLOBAL.FROM_FIRST_ONLY", 0) != 0 && fromSeen_)) {
        double how = number("GLOBAL.FROM", -1);
        std::vector<double> n = numbersOf(s);
        if (how >= 0 && how <= 3 && n.size() >= 3) {
            fromAs = true;
            int k = static_cast<int>(how);
            // Values 0 and 1 put statements in the place of FROM. Value 2 adds none and goes on to
            // the position update below, so the start is known although nothing runs.
            if (k <= 1) {
                // Everything after the slash is used again, so a tool axis in the FROM stays in
                // the GOTO.
                const char* slash = s->text ? std::strchr(s->text, '/') : nullptr;
                std::string text = std::string("GOTO/") + (slash ? slash + 1 : "");
                if (k == 0) {
                    PathItem r;
                    r.stmt = parse("RAPID", s->lineNo);
                    if (r.stmt) out.push_back(std::move(r));
                }
                PathItem g;
                g.stmt = parse(text, s->lineNo);
                if (g.stmt) out.push_back(std::move(g));
            }
            // An ignored FROM returns before last_ is touched: the path goes on from the earlier
            // position. It still counts as the first FROM.
            if (k == 3) {
                fromSeen_ = true;
                return out;
            }
        }
    }
    if (sameWord(major, "FROM")) fromSeen_ = true;
    if (isGoto || sameWord(major, "FROM")) {
        std::vector<double> n = numbersOf(s);
        if (n.size() >= 3) {
            last_ = {n[0], n[1], n[2]};
            have_ = true;
        }
        if (n.size() >= 6 && geom::norm(V3{n[3], n[4], n[5]}) > 1e-12) axis_ = geom::unit(V3{n[3], n[4], n[5]});
        rapidNext_ = false;
    }
    if (sameWord(major, "TLAXIS")) {
        std::vector<double> n = numbersOf(s);
        if (n.size() >= 3 && geom::norm(V3{n[0], n[1], n[2]}) > 1e-12) axis_ = geom::unit(V3{n[0], n[1], n[2]});
    }
    // A FROM that was converted or suppressed must not run as well, so the empty item that stands
    // for s is left out.
    if (!fromAs) out.emplace_back();
    return out;
}

// To be called once after the last statement. Without it, held moves, a CIRCLE waiting for its
// GOTO and an open NURBS curve would never come out.
std::vector<PathItem> ContourRun::Finish() {
    std::vector<PathItem> out = flush();
    if (circle_) {
        PathItem ci;
        ci.stmt = std::move(circle_);
        out.push_back(std::move(ci));
    }
    if (inNurbs_) { // a curve without its END: its statements are linearised as far as they go
        inNurbs_ = false;
        nurbsItems(out);
    }
    return out;
}

namespace {

// The letter of a linear joint's register (X 0, Y 1, Z 2), −1 for another name.
int letterOf(const Joint& j) {
    // The register name is preferred, with the axis name in its place when there is none. Only a
    // single letter counts, in either case: y gives 1, while X1 gives −1 because of its second
    // character.
    const char* name = j.axis->regName && *j.axis->regName ? j.axis->regName : j.axis->name;
    int k = name && name[0] && !name[1] ? std::toupper(static_cast<unsigned char>(name[0])) - 'X' : -1;
    return k >= 0 && k <= 2 ? k : -1;
}

} // namespace

// True when positions go out in part coordinates. When it is false, arcs have to be taken into the
// linear axes' frame through stretchFrame first.
bool ContourRun::rtcpOutput() const {
    return number("SYSTEM.COORD_RTCP", 0) != 0 || (ctx_->mach && ctx_->mach->zeroMode == 0);
}

// Needs both the CIRCLE and the MULTAX switch of OPTIMIZE as well as SYSTEM.MULTAX. The machine is
// looked at last because that test costs the most.
bool ContourRun::multiAxisFit() const {
    const OptimizeState& opt = static_cast<const OptimizeState&>(*optimize_);
    if (!opt.arcs || !opt.multax) return false;
    if (!isOn(hot(kMultax))) return false;
    return multiAxisMachine();
}

bool ContourRun::multiAxisMachine() const {
    // Not in a work plane (the positions are the plane's).
    if (!ctx_->mach || (ctx_->mach->wplane.flags & 1u) || number("GLOBAL.WPLANE_ONOFF", 0) != 0) return false;
    const Kinematics* kin = multi_ ? multi_->Model() : nullptr;
    if (!kin || kin->linears().size() != 3) return false;
    bool rtcp = rtcpOutput();
    // Without RTCP the arcs go out in the linear axes' frame: only the engine's circle forms.
    int type = circleType();
    // Type −1 leaves arcs to the post in part coordinates and type 5 means chords, so neither can
    // carry an arc in the axes' frame.
    if (!rtcp && (type < 0 || type > 4)) return false;
    int seen = 0;
    for (int j : kin->linears()) {
        const Joint& jt = kin->joints()[static_cast<size_t>(j)];
        int k = letterOf(jt);
        // seen has one bit for each letter. Registers X, Y, Y set bits 1 and 2 and then find bit 2
        // already set, which refuses the machine. With three linear axes, passing the loop means
        // that X, Y and Z each occur once.
        if (k < 0 || (seen & (1 << k))) return false;
        seen |= 1 << k;
        // Under RTCP the positions are the part's: X, Y and Z must run along the part's.
        V3 e{0, 0, 0};
        e[static_cast<size_t>(k)] = 1;
        // The sign counts as well: a Z axis with direction (0, 0, −1) differs from (0, 0, 1) by 2
        // and is refused.
        if (rtcp && geom::norm(jt.dir - e) > 1e-9) return false;
    }
    return true;
}

// Finds the map from part position x to axis values, A·x + c, for one fixed tool axis. False means
// that no arc can be carried over and the moves have to go out in another form.
bool ContourRun::stretchFrame(const V3& axis, LinearFrame& f) const {
    geom::M3 A;
    V3 c;
    const Kinematics* kin = multi_ ? multi_->Model() : nullptr;
    if (!kin || !multi_->LinearMap(axis, A, c)) return false;
    // Rows into X, Y, Z order by register letter.
    for (size_t r = 0; r < 3; ++r) {
        int k = letterOf(kin->joints()[static_cast<size_t>(kin->linears()[r])]);
        if (k < 0) return false;
        f.A[static_cast<size_t>(k)] = A[r];
        f.c[static_cast<size_t>(k)] = c[r];
    }
    // Arcs stay arcs only under a turn (or a reflection) of the part.
    geom::M3 t = geom::mul(geom::transpose(f.A), f.A);
    // A transposed times A must be the identity. arcItems relies on this too, since it uses the
    // transpose as the inverse to bring points back.
    for (size_t r = 0; r < 3; ++r)
        for (size_t k = 0; k < 3; ++k)
            if (std::fabs(t[r][k] - (r == k ? 1.0 : 0.0)) > 1e-9) return false;
    // The matrix is orthogonal at this point, so the determinant is 1 for a turn and −1 for a
    // reflection. arcItems uses the sign to keep the arc's sense of rotation right.
    f.det = geom::dot(V3{f.A[0][0], f.A[1][0], f.A[2][0]},
                      geom::cross(V3{f.A[0][1], f.A[1][1], f.A[2][1]}, V3{f.A[0][2], f.A[1][2], f.A[2][2]}));
    return true;
}

// Consumes the waiting CIRCLE together with its GOTO, end. The position and tool axis are moved on
// before any exit, so the next statement starts correctly whichever form the arc takes.
void ContourRun::multiCircle(const ZelStatement* end, std::vector<PathItem>& out) {
    StatementPtr c = std::move(circle_);
    std::vector<double> n = numbersOf(end), cn = numbersOf(c.get());
    V3 p{n[0], n[1], n[2]}, from = axis_, to = axis_;
    if (n.size() == 6 && geom::norm(V3{n[3], n[4], n[5]}) > 1e-12) to = geom::unit(V3{n[3], n[4], n[5]});
    geom::Arc a;
    bool ok = have_ && cn.size() >= 6 && geom::arcFromCl(last_, {cn[0], cn[1], cn[2]}, {cn[3], cn[4], cn[5]}, p, a);
    last_ = p;
    have_ = true;
    rapidNext_ = false;
    axis_ = to;
    if (!ok) { // no start, or no arc: the statements run as they are
        PathItem ci;
        ci.stmt = std::move(c);
        out.push_back(std::move(ci));
        out.emplace_back();
        return;
    }
    // An arc normal to a tool axis that stays: the circle forms carry it (in the axes' frame
    // without RTCP output).
    double tol = std::fabs(number("SYSTEM.TOLER_VECHNG", 0.001)) * geom::kDeg + 1e-12;
    // Both parts are needed: the tool axis does not turn, and the arc's axis is parallel to it.
    // The absolute value accepts either direction, so clockwise and counter-clockwise arcs both
    // pass.
    bool normal = std::acos(std::clamp(geom::dot(from, to), -1.0, 1.0)) <= tol &&
                  std::fabs(geom::dot(geom::unit(a.axis), from)) >= std::cos(tol);
    if (normal && circleType() <= 4 && multiAxisMachine()) {
        LinearFrame f;
        if (rtcpOutput()) return arcItems(a, end, end->lineNo, out);
        if (stretchFrame(from, f)) return arcItems(a, end, end->lineNo, out, &f);
    }
    // Otherwise chords within the circle tolerance, the tool axis turning in proportion.
    double chord = number("SYSTEM.CIRCLE_TOLER", 0);
    std::vector<V3> pts = geom::chords(a, chord > 0 ? chord : 0.01, number("SYSTEM.CIRCLE_MAX_CHORD", 0));
    for (size_t k = 0; k < pts.size(); ++k) {
        PathItem it;
        it.kind = PathItem::Chord;
        // The last chord is the input statement itself, so its end point and axis are not rounded
        // through the generated text.
        if (k + 1 == pts.size()) {
            it.stmt = copy(end);
        } else {
            // The share of the turn reached at this chord's end. With four chords the first three
            // get 1/4, 1/2 and 3/4, so the first axis is 0.75 of from plus 0.25 of to, normalised.
            double t = static_cast<double>(k + 1) / static_cast<double>(pts.size());
            V3 ax = (1 - t) * from + t * to;
            // Opposite axes cancel out halfway and leave no direction to normalise; the end axis
            // is used there.
            ax = geom::norm(ax) > 1e-12 ? geom::unit(ax) : to;
            char buf[256];
            std::snprintf(buf, sizeof buf, "GOTO/%.12g,%.12g,%.12g,%.12g,%.12g,%.12g", pts[k][0], pts[k][1],
                          pts[k][2], ax[0], ax[1], ax[2]);
            it.stmt = parse(buf, end->lineNo);
        }
        out.push_back(std::move(it));
    }
}

// Solves everything held and leaves held_ and points_ empty. Three-axis moves go to flushRun in
// one piece, multi-axis moves stretch by stretch.
std::vector<PathItem> ContourRun::flush() {
    if (!multiHeld_) return flushRun(nullptr);
    // Multi-axis moves: each stretch whose tool axis stays within SYSTEM.TOLER_VECHNG degrees of
    // its start's is fitted on its own, arcs in the plane normal to that axis.
    multiHeld_ = false;
    std::vector<PathItem> out;
    // flushRun works on held_ and points_ themselves, so the whole list is moved aside and the
    // members are refilled with one stretch at a time.
    std::vector<StatementPtr> held = std::move(held_);
    std::vector<V3> pts = std::move(points_), axes = std::move(axes_);
    held_.clear();
    points_.clear();
    axes_.clear();
    double tol = std::fabs(number("SYSTEM.TOLER_VECHNG", 0.001)) * geom::kDeg;
    auto near = [&](const V3& a, const V3& b) {
        return std::acos(std::clamp(geom::dot(a, b), -1.0, 1.0)) <= tol + 1e-12;
    };
    // i and e are point indexes, and the move from point e − 1 to e is held[e − 1]. With axes a,
    // a, a, b, b the first stretch takes moves 0 and 1, move 2 turns the tool and goes out alone,
    // and move 3 forms the next stretch.
    for (size_t i = 0; i + 1 < pts.size();) {
        size_t e = i + 1;
        if (!near(axes[e], axes[i])) { // the move turns the tool: it runs as it is
            PathItem it;
            it.stmt = std::move(held[i]);
            out.push_back(std::move(it));
            i = e;
            continue;
        }
        // Measured against the stretch's first axis, which is also the axis the fit and the frame
        // are made for.
        while (e + 1 < pts.size() && near(axes[e + 1], axes[i]))
            ++e;
        // The end of the range is exclusive, hence the + 1: a stretch of e − i moves needs e − i +
        // 1 points.
        points_.assign(pts.begin() + static_cast<long>(i), pts.begin() + static_cast<long>(e) + 1);
        for (size_t k = i; k < e; ++k)
            held_.push_back(std::move(held[k]));
        V3 tool = axes[i];
        LinearFrame frame;
        bool rtcp = rtcpOutput();
        // Once the moves are given out both lists are cleared, so the flushRun call below finds
        // nothing held and returns no items.
        if (!rtcp && !stretchFrame(tool, frame)) { // no arcs there: the moves as they are
            for (StatementPtr& st : held_) {
                PathItem it;
                it.stmt = std::move(st);
                out.push_back(std::move(it));
            }
            held_.clear();
            points_.clear();
        }
        for (PathItem& it : flushRun(&tool, rtcp ? nullptr : &frame))
            out.push_back(std::move(it));
        i = e;
    }
    return out;
}

// Fits points_ and gives out one result for each fitted move, in order. A fitted move ends at
// point mv.to and uses the statement held_[mv.to − 1]; the held statements it spans are dropped.
// tool is given for multi-axis stretches, frame only when the arcs have to be output in the axes'
// values.
std::vector<PathItem> ContourRun::flushRun(const V3* tool, const LinearFrame* frame) {
    std::vector<PathItem> out;
    if (held_.empty()) return out;
    const OptimizeState& opt = static_cast<const OptimizeState&>(*optimize_);
    geom::ArcFitOptions o;
    o.arcs = opt.arcs;
    o.lines = opt.lines;
    o.minPoints = static_cast<int>(number("SYSTEM.ARCFIT_POINTS", 4));
    o.minRadius = number("SYSTEM.ARCFIT_MINRAD", 0.001);
    o.maxRadius = number("SYSTEM.ARCFIT_MAXRAD", 99999);
    o.minAngle = number("SYSTEM.ARCFIT_MINANG", 0);
    o.tolPlane = number("SYSTEM.ARCFIT_TOLPLN", 0.005);
    o.tolRadius = number("SYSTEM.ARCFIT_TOLRAD", 0.005);
    // Follows the radius tolerance unless it is set itself, so o.tolRadius has to be read first.
    o.tolPoint = number("SYSTEM.ARCFIT_TOLPNT", o.tolRadius);
    o.lineTol = number("SYSTEM.LINEFIT_TOLER", 0.005);
    o.screw = opt.screw;
    o.tangent = opt.tangent;
    // Without any plane word the options keep the defaults of geom::ArcFitOptions.
    if (opt.xy || opt.zx || opt.yz || opt.all) {
        o.xy = opt.xy || opt.all;
        o.zx = opt.zx || opt.all;
        o.yz = opt.yz || opt.all;
        // Any plane the output can carry: a circle form without circles in any plane keeps ALLPLANE
        // to the three principal ones (a fitted arc there would only go out as chords again).
        int form = circleType();
        o.anyPlane = opt.all && (form < 0 || form > 4 || number("GLOBAL.CIRCLE_ALLPLANE", 0) != 0);
    }
    // The direction: arcs parallel to the tool (normal to its axis), in the principal planes, or
    // both (ALL, or neither given as on).
    if (opt.direction) {
        // TOOL,1 alone gives the tool plane without the principal planes. TOOL,0 alone leaves no
        // word on, so both negated terms are true and both kinds are allowed.
        o.toolPlane = opt.toolDir || opt.allDir || !opt.planeDir;
        o.majorPlanes = opt.planeDir || opt.allDir || !opt.toolDir;
        V3 t{number("SYSTEM.I", 0), number("SYSTEM.J", 0), number("SYSTEM.K", 1)};
        o.tool = geom::norm(t) > 1e-12 ? geom::unit(t) : V3{0, 0, 1};
    }
    // Comes after the direction words because the stretch's own axis has to replace the one read
    // from SYSTEM.I, J and K.
    if (tool) { // multi-axis moves: arcs normal to their tool axis unless the words say otherwise
        o.tool = *tool;
        if (!opt.direction) o.toolPlane = true;
    }
    int type = circleType();
    // Spirals go out as one circle block whose end is off the start's radius: only a circle form
    // that gives the centre (0..3) can carry them.
    o.spiral = opt.spiral && type >= 0 && type <= 3 && !tool;
    o.spiralAxis = V3{number("SYSTEM.SPIRAL_DIRECTION_X", 0), number("SYSTEM.SPIRAL_DIRECTION_Y", 0),
                      number("SYSTEM.SPIRAL_DIRECTION_Z", 0)};
    size_t prev = 0;
    bool rows = breakRows() && !tool;
    V3 previous{0, 0, 0}; // the direction of the move before
    std::vector<geom::FitMove> fit = geom::fitPath(points_, o);
    // NURBS fitting: runs of line moves become curves for the post's NURBS macro.
    bool curves = opt.nurbs && hasMacro_ && hasMacro_(ctx_, "NURBS") && !tool;
    // The point where the collected line moves start; it is set when the first of them is added.
    size_t curveFrom = 0;
    std::vector<size_t> curveRun; // the points of the line moves in a row, from curveFrom
    // Gives out the collected line moves. It has to run before any arc or spiral is added and once
    // after the loop, or the curve would come out late or not at all.
    auto endCurves = [&]() {
        if (!curveRun.empty()) nurbsOut(curveFrom, curveRun, out);
        curveRun.clear();
    };
    for (const geom::FitMove& mv : fit) {
        StatementPtr& end = held_[mv.to - 1];
        size_t from = prev;
        prev = mv.to;
        if (mv.spiral) {
            endCurves();
            spiralItems(mv, from, out);
            // The last chord of the spiral stands for its direction at the end; a following break
            // line reads it as the move before.
            previous = points_[mv.to] - points_[mv.to - 1];
            continue;
        }
        geom::Arc a;
        // The fit gives only centre and axis. The arc is built again from the actual end points,
        // and when that fails the move is treated as a line.
        bool arc = mv.arc && geom::arcFromCl(points_[from], mv.centre, mv.axis, points_[mv.to], a);
        // With curve fitting on, a line move is only noted here. It therefore takes precedence
        // over break lines, which are handled further down.
        if (curves && !arc) {
            if (curveRun.empty()) curveFrom = from;
            curveRun.push_back(mv.to);
            continue;
        }
        endCurves();
        if (!arc) {
            if (rows) {
                // The end of the following move, for the L2, X2, Y2, Z2 and A values. The last
                // move gets its own end, so L2 and A are both 0 there.
                size_t after = &mv + 1 < fit.data() + fit.size() ? (&mv + 1)->to : mv.to;
                breakItems(points_[from], points_[mv.to], points_[after], previous, std::move(end), out);
                previous = points_[mv.to] - points_[from];
                continue;
            }
            PathItem it;
            it.stmt = std::move(end);
            out.push_back(std::move(it));
            continue;
        }
        // The direction at the arc's end, taken from a point just short of it. Only the direction
        // is used, since angleDeg divides by the lengths.
        previous = a.end - geom::arcPoint(a, 1 - 1e-6);
        // With a circle type set the arc goes out as finished pieces. end is copied there and
        // stays in held_ until the list is cleared.
        if (type >= 0) {
            arcItems(a, end.get(), end->lineNo, out, frame);
            continue;
        }
        // The post outputs its arcs itself: a CL circle and its GOTO.
        char buf[256];
        std::snprintf(buf, sizeof buf, "CIRCLE/%.12g,%.12g,%.12g,%.12g,%.12g,%.12g,%.12g", a.centre[0],
                      a.centre[1], a.centre[2], a.axis[0], a.axis[1], a.axis[2], a.radius);
        PathItem ci;
        ci.stmt = parse(buf, end->lineNo);
        out.push_back(std::move(ci));
        PathItem gi;
        gi.stmt = std::move(end);
        out.push_back(std::move(gi));
    }
    endCurves();
    held_.clear();
    points_.clear();
    return out;
}

// Turns a row of line moves into curves of at most 100 moves each: 250 moves are tried as 100, 100
// and 50. from is the start point's index and run has the end point of each move.
void ContourRun::nurbsOut(size_t from, const std::vector<size_t>& run, std::vector<PathItem>& out) {
    int order = std::clamp(static_cast<int>(number("SYSTEM.NURBS_ORDER", 4)), 2, 10);
    double tol = number("SYSTEM.NURBS_TOLER", 0);
    if (tol <= 0) tol = 0.01;
    const size_t chunk = 100; // moves per curve at most
    size_t k = 0;
    while (k < run.size()) {
        size_t n = std::min(chunk, run.size() - k);
        // Each part begins with the last point of the part before, so neighbouring curves meet.
        std::vector<V3> pts{points_[k == 0 ? from : run[k - 1]]};
        for (size_t i = 0; i < n; ++i)
            pts.push_back(points_[run[k + i]]);
        geom::Nurbs c;
        // Fewer than four moves, or points that cannot be fitted within the tolerance, keep their
        // own statements. The decision is made for each part alone.
        if (n >= 4 && geom::fitNurbs(pts, order, tol, c)) {
            // Knots in length units: the chord length along the points.
            double length = 0;
            for (size_t i = 1; i < pts.size(); ++i)
                length += geom::dist(pts[i - 1], pts[i]);
            for (double& u : c.knots)
                u *= length;
            int line = held_[run[k] - 1]->lineNo;
            char buf[256];
            std::snprintf(buf, sizeof buf, "NURBS/START,ORDER,%d", c.order);
            PathItem st;
            st.stmt = parse(buf, line);
            out.push_back(std::move(st));
            // SYSTEM.NURBS_TYPE: 2 and 3 the spans as polynomials (coefficients from the lowest
            // power up, or from the highest down), 4 Bezier poles; 1, 5 and others the B-spline.
            int style = static_cast<int>(number("SYSTEM.NURBS_TYPE", 1));
            if (style >= 2 && style <= 4) {
                // Values below 1e-13 are written as 0, so that rounding residue does not reach the
                // text in exponent form.
                auto num = [](double v) {
                    char b[32];
                    std::snprintf(b, sizeof b, ",%.12g", std::fabs(v) < 1e-13 ? 0.0 : v);
                    return std::string(b);
                };
                bool firstSpan = true;
                for (const std::vector<V3>& a : geom::nurbsSpanPolynomials(c)) {
                    if (style == 4) { // the span's poles, its first shared with the span before
                        std::vector<V3> b = geom::bezierPoles(a);
                        for (size_t i = firstSpan ? 0 : 1; i < b.size(); ++i) {
                            PathItem it;
                            it.stmt = parse("NURBS/POINT" + num(b[i][0]) + num(b[i][1]) + num(b[i][2]) + ",WEIGHT,1",
                                            line);
                            out.push_back(std::move(it));
                        }
                    } else { // the span's end, then the coefficients of t¹ .. t^(k−1)
                        // The coefficients belong to powers of t, so at t = 1 the point is simply
                        // their sum.
                        V3 end{0, 0, 0};
                        for (const V3& q : a)
                            end = end + q;
                        std::string text = "NURBS/POINT" + num(end[0]) + num(end[1]) + num(end[2]) + ",COEF";
                        for (size_t m = 1; m < a.size(); ++m) {
                            // With four coefficients, style 2 writes a[1], a[2], a[3] and style 3
                            // writes a[3], a[2], a[1]. The constant a[0] is the span's start and
                            // is not written.
                            const V3& q = a[style == 2 ? m : a.size() - m];
                            text += num(q[0]) + num(q[1]) + num(q[2]);
                        }
                        PathItem it;
                        it.stmt = parse(text, line);
                        out.push_back(std::move(it));
                    }
                    firstSpan = false;
                }
                PathItem en;
                en.stmt = parse("NURBS/END", line);
                out.push_back(std::move(en));
                k += n;
                continue;
            }
            for (size_t i = 0; i < c.poles.size(); ++i) {
                std::snprintf(buf, sizeof buf, "NURBS/POINT,%.12g,%.12g,%.12g,WEIGHT,1,KNOT,%.12g",
                              c.poles[i][0], c.poles[i][1], c.poles[i][2], c.knots[i]);
                PathItem it;
                it.stmt = parse(buf, line);
                out.push_back(std::move(it));
            }
            // There are more knots than poles. A curve of order 4 with five poles has nine: five
            // go out beside the poles and the last four follow on their own lines.
            for (size_t i = c.poles.size(); i < c.knots.size(); ++i) {
                std::snprintf(buf, sizeof buf, "NURBS/KNOT,%.12g", c.knots[i]);
                PathItem it;
                it.stmt = parse(buf, line);
                out.push_back(std::move(it));
            }
            PathItem en;
            en.stmt = parse("NURBS/END", line);
            out.push_back(std::move(en));
        } else {
            // Every index in run belongs to one move only, so each held statement is moved out
            // once.
            for (size_t i = 0; i < n; ++i) {
                PathItem it;
                it.stmt = std::move(held_[run[k + i] - 1]);
                out.push_back(std::move(it));
            }
        }
        k += n;
    }
}

// Gives out one item for the whole spiral, or its original moves when the circle settings do not
// allow it.
void ContourRun::spiralItems(const geom::FitMove& mv, size_t from, std::vector<PathItem>& out) {
    int plane = geom::principalPlane(mv.axis);
    double minR = number("GLOBAL.CIRCLE_MINRAD", 0), maxR = number("GLOBAL.CIRCLE_MAXRAD", 0);
    double small = std::min(mv.radius, mv.endRadius), big = std::max(mv.radius, mv.endRadius);
    // The lower limit is held against the smaller of the two radii and the upper against the
    // larger, so the whole spiral has to lie within them. A limit of 0 means no limit.
    if ((minR > 0 && small < minR) || (maxR > 0 && big > maxR) ||
        (plane < 0 && number("GLOBAL.CIRCLE_ALLPLANE", 0) == 0)) {
        for (size_t k = from + 1; k <= mv.to; ++k) { // its moves as they are
            PathItem it;
            it.stmt = std::move(held_[k - 1]);
            out.push_back(std::move(it));
        }
        return;
    }
    // In the order of the plane numbers: 0 is XY with normal Z, 1 is ZX with normal Y, 2 is YZ
    // with normal X. The planes table in applyMore and the tables in arcItems follow the same
    // order.
    static const V3 normals[3] = {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}};
    PathItem it;
    it.kind = PathItem::ArcPiece;
    it.spiral = true;
    if (plane >= 0) {
        it.member = geom::dot(mv.axis, normals[plane]) > 0 ? "CCLW" : "CLW";
    } else {
        // Outside the principal planes the sense is judged by the largest component of the axis:
        // (0.1, 0.2, −0.9) gives CLW_3D.
        int k = 0;
        for (int j = 1; j < 3; ++j)
            if (std::fabs(mv.axis[j]) > std::fabs(mv.axis[k])) k = j;
        it.member = mv.axis[k] > 0 ? "CCLW_3D" : "CLW_3D";
    }
    it.plane = plane;
    it.type = circleType();
    geom::Arc a;
    a.start = points_[from];
    a.centre = mv.centre;
    a.axis = mv.axis;
    a.end = points_[mv.to];
    a.radius = mv.radius;
    it.words = geom::circleWords(a, it.type);
    // The moves the spiral replaces are dropped; the last is the input statement.
    it.stmt = std::move(held_[mv.to - 1]);
    out.push_back(std::move(it));
}

// Splits one arc into the items to run: chords when no circle form can carry it, otherwise one or
// more arc pieces. end is only copied, so the caller still owns it. The last item gets that copy
// and keeps the programmed end; the items before it get generated GOTO statements.
void ContourRun::arcItems(const geom::Arc& part, const ZelStatement* end, int line, std::vector<PathItem>& out,
                          const LinearFrame* frame) {
    // In a linear frame the arc is taken into the axes' values, and its pieces' ends back.
    geom::Arc a = part;
    // The generated GOTO statements have to be in part coordinates again. The transpose serves as
    // the inverse because stretchFrame accepts only orthogonal matrices.
    auto back = [&](const V3& x) { return frame ? geom::mul(geom::transpose(frame->A), x - frame->c) : x; };
    if (frame) {
        a.centre = geom::mul(frame->A, part.centre) + frame->c;
        a.start = geom::mul(frame->A, part.start) + frame->c;
        a.end = geom::mul(frame->A, part.end) + frame->c;
        // A reflection reverses the sense of rotation, so the axis is turned over when det is −1.
        // The rise is measured along that axis and changes sign with it, which keeps the end of a
        // helix where it was.
        a.axis = frame->det * geom::unit(geom::mul(frame->A, part.axis));
        a.rise = frame->det * part.rise;
    }
    int type = circleType();
    double minR = number("GLOBAL.CIRCLE_MINRAD", 0), maxR = number("GLOBAL.CIRCLE_MAXRAD", 0);
    // The limit grows with the size of the coordinates, so rounding in large positions does not
    // turn a flat arc into a helix.
    bool helix = std::fabs(a.rise) > 1e-9 * geom::scaleOf({a.start, a.end});
    int plane = geom::principalPlane(a.axis);
    // One reason is enough for chords: type 5, a radius outside the limits, an oblique plane
    // without CIRCLE_ALLPLANE, or a helix without SYSTEM.HELICAL.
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
            it.stmt = k + 1 == pts.size() ? copy(end) : gotoStatement(back(pts[k]), line);
            out.push_back(std::move(it));
        }
        return;
    }
    std::vector<geom::Arc> pieces{a};
    if (number("GLOBAL.CIRCLE_90", 0) != 0) {
        static const V3 u[3] = {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}};
        // Oblique arcs have no quadrant borders and are cut into equal parts of at most 90
        // degrees. A sweep of 200 degrees is 2.22 quarters and gives 3 parts; the 1e-9 keeps an
        // exact 180 at 2 when rounding lifts it slightly.
        pieces = plane >= 0
                     ? geom::quadrantPieces(a, u[plane])
                     : geom::equalPieces(a, static_cast<int>(std::ceil(a.sweep / (geom::kPi / 2) - 1e-9)));
    }
    // Runs after the quarter cut, whose pieces are already short enough. Any piece below a full
    // turn passes unchanged.
    if (type == 4) { // a radius cannot give a full circle: two halves
        std::vector<geom::Arc> halves;
        for (const geom::Arc& p : pieces) {
            if (p.sweep < 2 * geom::kPi - 1e-6) {
                halves.push_back(p);
                continue;
            }
            for (const geom::Arc& h : geom::equalPieces(p, 2))
                halves.push_back(h);
        }
        pieces.swap(halves);
    }
    static const V3 normals[3] = {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}};
    std::string member;
    if (plane >= 0) {
        // Counter-clockwise is seen from the positive side of the plane's normal. All pieces come
        // from the same arc, so one member serves them all.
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
        it.stmt = k + 1 == pieces.size() ? copy(end) : gotoStatement(back(pieces[k].end), line);
        out.push_back(std::move(it));
    }
}

// Reads the stored NURBS statements word by word, builds the curve and replaces it with chords
// from the current position. A curve that is not valid raises a message, gives no items and leaves
// the position unchanged.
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
            // A weight belongs to the latest pole, and the poles before it get 1: the first
            // weight, 2, given at the third pole makes {1, 1, 2}. A weight ahead of any pole is
            // kept for the first one.
            if (sameWord(p.text, "WEIGHT") && num(k + 1, v)) {
                weighted = true;
                c.weights.resize(c.poles.empty() ? 1 : c.poles.size(), 1.0);
                c.weights.back() = v;
            }
            // A pole counts only when three numbers follow the word directly; otherwise it is left
            // out.
            if (sameWord(p.text, "POINT")) {
                V3 q{};
                bool ok = true;
                for (int i = 0; i < 3; ++i)
                    ok = ok && num(k + 1 + i, q[i]);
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
    // A curve of n poles and order k needs n + k knots. Five poles of order 4 get 0, 0, 0, 0, 1,
    // 2, 2, 2, 2, so the curve begins at the first pole and ends at the last. With too few poles
    // for the order the knots stay as read and the check below decides.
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
    // The parameter range begins at knot k − 1, so this is the curve's real start even when its
    // knots are not clamped.
    V3 first = geom::nurbsPoint(c, c.knots[k - 1]);
    std::vector<V3> pts;
    // The start becomes a move of its own only when the tool is not already there, within 1e-9.
    if (!have_ || geom::dist(first, last_) > 1e-9) pts.push_back(first);
    for (const V3& p : geom::nurbsChords(c, tol))
        pts.push_back(p);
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

// A register the project does not have is passed over in silence. The new record is made before
// the old one is freed, and r->value then owns it. Only the circle words are marked as forced;
// feed and speed are not.
void ContourRun::setRegister(const char* name, double v, bool force) {
    ZelRegister* r = project::FindRegister(ctx_, name);
    if (!r) return;
    ZelValue* rec = lang::toRecord(lang::Value::real(v));
    lang::freeRecord(r->value);
    r->value = rec;
    if (force) r->forced = 1;
}

// Sets the state one item needs: feed and speed registers, the SYSTEM circle variables, the MOTION
// group and the circle words. It has to see the items in their running order, since it also takes
// back what an earlier item left behind.
void ContourRun::applyMore(const PathItem& it) {
    ZelEnv* env = lang::GlobalEnv(ctx_);
    if (it.kind == PathItem::Broken) {
        setRegister("F", it.feed, false);
        setRegister("S", it.speed, false);
    } else if (restore_) { // the feed and speed of the moves after a broken one
        // breakItems stored the values from before the split. They are put back once, at the first
        // item that is not a broken piece.
        restore_ = false;
        setRegister("F", restoreFeed_, false);
        setRegister("S", restoreSpeed_, false);
    }
    if (it.kind == PathItem::Plain || it.kind == PathItem::Broken) {
        // The circle and spiral variables are reset only if an earlier item wrote them, so a run
        // without circles never touches them.
        if (circleSet_) lang::SetVar(env, "SYSTEM.CIRCLE", lang::Value::integer(0), kSysFlags);
        if (spiralSet_) lang::SetVar(env, "SYSTEM.SPIRAL", lang::Value::integer(0), kSysFlags);
        return;
    }
    // Chords come through here too and write 0: they replace a circle but are output as lines.
    circleSet_ = true;
    lang::SetVar(env, "SYSTEM.CIRCLE", lang::Value::integer(it.kind == PathItem::ArcPiece ? 1 : 0),
                 kSysFlags);
    if (it.spiral || spiralSet_) {
        spiralSet_ = true;
        lang::SetVar(env, "SYSTEM.SPIRAL", lang::Value::integer(it.spiral ? 1 : 0), kSysFlags);
    }
    if (it.kind != PathItem::ArcPiece) return;
    static const char* const planes[3] = {"XY", "ZX", "YZ"};
    lang::SetVar(env, "SYSTEM.CIRCLE_PLANE", lang::Value::text(it.plane >= 0 ? planes[it.plane] : "ANY"),
                 kSysFlags);
    if (ZelModeGroup* g = project::FindGroup(ctx_, "MOTION"))
        if (ZelMember* m = project::FindMember(g, it.member.c_str())) g->current = m;
    lang::SetVar(env, "SYSTEM.MOTION", lang::Value::text(it.member), kSysFlags);
    auto set = [&](const char* name, double v) { setRegister(name, v, true); };
    // With the radius form, R is the only word; the centre registers are left alone.
    if (it.type == 4) {
        set("R", it.words.r);
        return;
    }
    static const int used[4][3] = {{0, 1, -1}, {0, 2, -1}, {1, 2, -1}, {0, 1, 2}};
    static const char* const names[3] = {"I", "J", "K"};
    const int* u = used[it.plane >= 0 ? it.plane : 3];
    for (int k = 0; k < 3 && u[k] >= 0; ++k)
        set(names[u[k]], it.words.w[u[k]]);
}

// ---- break lines ----

namespace {

// The text of a variable, empty when it has none.
std::string textOf(const ZelValue* v) {
    if (!v) return {};
    if (v->kind == ZV_TEXT) return v->u.s ? v->u.s : "";
    return lang::textForm(lang::fromRecord(v));
}

// expr with the names of vars replaced by their values (whole names only: not GLOBAL.X0's X0).
std::string substitute(const std::string& expr, const std::vector<std::pair<std::string, double>>& vars) {
    std::string out;
    for (size_t k = 0; k < expr.size();) {
        char c = expr[k];
        // A text without its closing quote runs to the end of the expression.
        if (c == '\'' || c == '"') { // texts stay as they are
            size_t e = expr.find(c, k + 1);
            e = e == std::string::npos ? expr.size() : e + 1;
            out += expr.substr(k, e - k);
            k = e;
            continue;
        }
        // Letters, digits, underscores and dots are read as one name, so GLOBAL.X0 is compared as
        // a whole and does not match X0. The comparison is in capitals, so the names in vars have
        // to be in capitals.
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            size_t e = k;
            while (e < expr.size() &&
                   (std::isalnum(static_cast<unsigned char>(expr[e])) || expr[e] == '_' || expr[e] == '.'))
                ++e;
            std::string name = expr.substr(k, e - k);
            std::string upper;
            for (char ch : name)
                upper += AsciiUpper(ch);
            bool done = false;
            for (const auto& [n, v] : vars)
                if (n == upper) {
                    char buf[64];
                    // The brackets keep signs apart: with X0 at −5, the text 10-X0 becomes
                    // 10-(-5).
                    std::snprintf(buf, sizeof buf, "(%.15g)", v);
                    out += buf;
                    done = true;
                    break;
                }
            if (!done) out += name;
            k = e;
            continue;
        }
        out += c;
        ++k;
    }
    return out;
}

double angleDeg(const V3& a, const V3& b) {
    double na = geom::norm(a), nb = geom::norm(b);
    // A move without length has no direction and counts as going straight on. Otherwise the result
    // runs from 0 for the same direction to 180 for a reversal.
    if (na < 1e-12 || nb < 1e-12) return 0;
    return std::acos(std::clamp(geom::dot(a, b) / (na * nb), -1.0, 1.0)) / geom::kDeg;
}

double registerNumber(GlVar ctx, const char* name, double dflt) {
    ZelRegister* r = project::FindRegister(ctx, name);
    if (!r || !r->value) return dflt;
    lang::Value v = lang::fromRecord(r->value);
    return v.isNumber() ? v.number() : dflt;
}

} // namespace

[[gnu::always_inline]] inline bool ContourRun::breakRows(const ZelEnv* global) const {
    // Mostly no line type is set: answered without a frame.
    const ZelValue* type = hot(global, kLinearType);
    return type && breakRowsBy(type);
}

[[gnu::always_inline]] inline bool ContourRun::breakRows() const { return breakRows(lang::GlobalEnv(ctx_)); }

// The type's text is tested first because the table behind it takes up to twenty look-ups with
// names built for each.
bool ContourRun::breakRowsBy(const ZelValue* type) const {
    if (type->kind == ZV_TEXT ? !sameWord(type->u.s ? type->u.s : "", "LINEAR_BREAK")
                              : !sameWord(textOf(type).c_str(), "LINEAR_BREAK"))
        return false;
    return breakRowSet();
}

// One filled cell is enough. MUL is not asked for, since a repeat count alone cuts nothing.
bool ContourRun::breakRowSet() const {
    for (int k = 1; k <= 5; ++k)
        for (const char* part : {"EXP", "FED", "SPD", "COND"}) {
            std::string name = std::string("SYSTEM.BREAK_LINE_") + part + "[" + std::to_string(k) + "]";
            if (!textOf(valueOf(name.c_str())).empty()) return true;
        }
    return false;
}

// Evaluates one cell with the current values put in for its names. On failure, or when the result
// is no number, it raises a message, returns false and leaves out as it was.
bool ContourRun::equation(const std::string& text, const std::vector<std::pair<std::string, double>>& vars,
                          double& out) const {
    lang::Value v;
    lang::EvalError err;
    std::string expr = substitute(text, vars);
    if (!post::EvaluateText(ctx_, expr, v, err)) {
        Raise(ctx_, err.message ? err.message : 41, {err.text.empty() ? text : err.text});
        return false;
    }
    if (!v.isNumber()) {
        Raise(ctx_, 41, {text});
        return false;
    }
    out = v.number();
    return true;
}

// Cuts the move p0 to p1 by the table's rows. p2 is the next move's end and before the direction
// of the previous move. a and b bound what is still uncut: on a length of 100, a first row cutting
// 10 and a second cutting −20 give 0 to 10, 10 to 80 and 80 to 100.
void ContourRun::breakItems(const V3& p0, const V3& p1, const V3& p2, const V3& before, StatementPtr end,
                            std::vector<PathItem>& out) {
    double len = geom::dist(p0, p1);
    double pf = registerNumber(ctx_, "F", 0), ps = registerNumber(ctx_, "S", 0);
    struct Piece {
        double from, to, feed, speed;
    };
    std::vector<Piece> front, back;
    // cf and cs follow the latest piece and go on from row to row, while pf and ps stay at the
    // values before the move.
    double a = 0, b = len, cf = pf, cs = ps;
    std::vector<std::pair<std::string, double>> vars = {{"L1", len},
                                                        {"L2", geom::dist(p1, p2)},
                                                        {"X0", p0[0]},
                                                        {"Y0", p0[1]},
                                                        {"Z0", p0[2]},
                                                        {"X1", p1[0]},
                                                        {"Y1", p1[1]},
                                                        {"Z1", p1[2]},
                                                        {"X2", p2[0]},
                                                        {"Y2", p2[1]},
                                                        {"Z2", p2[2]},
                                                        {"A", angleDeg(p1 - p0, p2 - p1)},
                                                        {"A0", angleDeg(before, p1 - p0)},
                                                        {"N", 0},
                                                        {"PF", pf},
                                                        {"CF", cf},
                                                        {"PS", ps},
                                                        {"CS", cs}};
    auto setVar = [&](const char* n, double v) {
        for (auto& e : vars)
            if (e.first == n) e.second = v;
    };
    for (int k = 1; k <= 5 && len > 1e-9; ++k) {
        auto cell = [&](const char* part) {
            std::string name = std::string("SYSTEM.BREAK_LINE_") + part + "[" + std::to_string(k) + "]";
            return textOf(valueOf(name.c_str()));
        };
        std::string mul = cell("MUL"), exp = cell("EXP"), fed = cell("FED"), spd = cell("SPD"),
                    cond = cell("COND");
        if (exp.empty() && fed.empty() && spd.empty()) continue;
        // An empty condition counts as true.
        double c = 1;
        setVar("N", 0);
        if (!cond.empty() && !equation(cond, vars, c)) return breakFailed(std::move(end), out);
        if (c == 0) continue;
        double count = 0;
        if (!mul.empty() && !equation(mul, vars, count)) return breakFailed(std::move(end), out);
        // An empty or smaller count means repeat until the move is used up, with 100000 as the
        // limit. Fractions are cut, so 2.7 gives two pieces.
        long n = count >= 1 ? static_cast<long>(count) : 100000;
        for (long i = 1; i <= n && b - a > 1e-9; ++i) {
            setVar("N", static_cast<double>(i));
            // Without an EXP the piece is all that is left, so a row with only FED changes the
            // feed of the whole remainder.
            double piece = b - a, feed = cf, speed = cs;
            if (!exp.empty() && !equation(exp, vars, piece)) return breakFailed(std::move(end), out);
            if (!fed.empty() && !equation(fed, vars, feed)) return breakFailed(std::move(end), out);
            if (!spd.empty() && !equation(spd, vars, speed)) return breakFailed(std::move(end), out);
            if (piece == 0) break;
            // A positive length is cut from the front of what is left, a negative one from its back.
            if (piece > 0) {
                double t = std::min(b, a + piece);
                front.push_back({a, t, feed, speed});
                a = t;
            } else {
                double t = std::max(a, b + piece);
                back.push_back({t, b, feed, speed});
                b = t;
            }
            cf = feed;
            cs = speed;
            setVar("CF", cf);
            setVar("CS", cs);
        }
    }
    // The back pieces were cut from the end inwards and are read in reverse to run in travel
    // order. The uncut middle keeps the feed and speed from before the move.
    std::vector<Piece> all = front;
    if (b - a > 1e-9) all.push_back({a, b, pf, ps});
    for (auto it = back.rbegin(); it != back.rend(); ++it)
        all.push_back(*it);
    // One piece with unchanged feed and speed is the original move, and so is an empty list, which
    // a move without length gives. It goes out as a plain item and nothing has to be restored.
    if (all.size() <= 1 && (all.empty() || (all[0].feed == pf && all[0].speed == ps))) {
        PathItem it;
        it.stmt = std::move(end);
        out.push_back(std::move(it));
        return;
    }
    // Read before the loop, which may move end into the last piece.
    int line = end->lineNo;
    for (size_t k = 0; k < all.size(); ++k) {
        PathItem it;
        it.kind = PathItem::Broken;
        it.feed = all[k].feed;
        it.speed = all[k].speed;
        // The piece that reaches the end takes the original statement and so its exact text; the
        // others end at a point in proportion to their length.
        it.stmt = k + 1 == all.size() && all[k].to >= len - 1e-12
                      ? std::move(end)
                      : gotoStatement(p0 + (all[k].to / len) * (p1 - p0), line);
        if (!it.stmt) continue;
        out.push_back(std::move(it));
    }
    restore_ = true;
    restoreFeed_ = pf;
    restoreSpeed_ = ps;
}

// An equation that failed leaves the move whole. The pieces cut so far are local to breakItems and
// vanish, and no feed or speed is changed.
void ContourRun::breakFailed(StatementPtr end, std::vector<PathItem>& out) {
    PathItem it;
    it.stmt = std::move(end);
    out.push_back(std::move(it));
}

// ---- PRIORITY on three-axis machines ----

void ContourRun::priorityItems(const V3& to, int line, std::vector<PathItem>& out) {
    // Machines with rotaries position through the multi-axis stage.
    const ZelMachine* m = ctx_->mach;
    // Without a machine the list is empty, the rotary test passes, and names are matched with X, Y
    // and Z only.
    const ZelAxis* first = m ? ZelListHead(m->axes) : nullptr;
    for (const ZelAxis* a = first; a; a = a->next)
        if (a->type != 1) return;
    const std::vector<std::string>& axes = PriorityAxes(ctx_);
    // Broken up rapid moves without a PRIORITY: away from the part (up in Z) Z first, towards it
    // Z last; X and Y together.
    if (axes.empty() && sameWord(textOf(valueOf("GLOBAL.RAPID_TYPE")).c_str(), "RAPID_BREAK")) {
        // From (0, 0, 50) to (30, 40, 5) the step in between is (30, 40, 50): X and Y first, then
        // Z down with the move that Take adds itself.
        V3 at = to[2] > last_[2] ? V3{last_[0], last_[1], to[2]} : V3{to[0], to[1], last_[2]};
        // When the step falls on the start or the end, the move needs no split.
        if (geom::dist(at, last_) < 1e-12 || geom::dist(at, to) < 1e-12) return;
        PathItem g;
        g.stmt = gotoStatement(at, line);
        out.push_back(std::move(g));
        PathItem r;
        // A RAPID covers one GOTO, so the original move needs a new one after the added step.
        r.stmt = parse("RAPID", line);
        out.push_back(std::move(r));
        return;
    }
    // With fewer than two names there is no order to keep.
    if (axes.size() < 2) return;
    // The coordinate each named axis moves: a linear machine axis by its direction, else X, Y, Z.
    auto coordinate = [&](const std::string& name) -> int {
        for (const ZelAxis* a = first; a; a = a->next) {
            const char* n = a->regName && *a->regName ? a->regName : a->name;
            if (!sameWord(n, name.c_str()) && !sameWord(a->name, name.c_str())) continue;
            // The largest component of the axis direction decides, so a slightly inclined axis
            // still maps to one coordinate.
            int big = 0;
            for (int k = 1; k < 3; ++k)
                if (std::fabs(a->dir[k]) > std::fabs(a->dir[big])) big = k;
            return big;
        }
        static const char* const names[3] = {"X", "Y", "Z"};
        for (int k = 0; k < 3; ++k)
            if (sameWord(name.c_str(), names[k])) return k;
        return -1;
    };
    V3 at = last_;
    bool stepped = false;
    // The last named axis gets no step of its own: it moves with the original GOTO, together with
    // every axis not named. With Z, X from (0, 0, 0) to (10, 20, 30), the only added step is to
    // (0, 0, 30).
    for (size_t k = 0; k + 1 < axes.size(); ++k) {
        int c = coordinate(axes[k]);
        // Unknown names and axes that are already at their target add no step.
        if (c < 0 || std::fabs(to[c] - at[c]) < 1e-12) continue;
        at[c] = to[c];
        // The first step uses the RAPID that has already run; each later one needs its own.
        if (stepped) {
            PathItem r;
            r.stmt = parse("RAPID", line);
            out.push_back(std::move(r));
        }
        PathItem g;
        g.stmt = gotoStatement(at, line);
        out.push_back(std::move(g));
        stepped = true;
    }
    // Makes the original move, which Take adds after these items, a rapid again.
    if (stepped) {
        PathItem r;
        r.stmt = parse("RAPID", line);
        out.push_back(std::move(r));
    }
}

} // namespace zel::motion
