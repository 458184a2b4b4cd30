// Contour output of a post run: CL arcs (CIRCLE + GOTO) as circle blocks by the circle settings
// (forms, quadrant pieces, planes, helices, linearisation), arc fit and line fit over runs of
// moves (OPTIMIZE), and NURBS input linearised where the post has no NURBS macro. Each resulting
// move runs through the post's GOTO macro with the circle registers set.
#pragma once

#include <string>
#include <vector>

#include "geom/contour.h"
#include "lang/env.h"
#include "lang/interp.h"
#include "motion/multiaxis.h"
#include "zelrec.h"

namespace zel {
struct ContextPart;
}

namespace zel::motion {

// OPTIMIZE(CIRCLE|LINE|NURBS, on, ...) at run time: switches arc fit, line fit and NURBS fitting.
bool OptimizeStatement(GlVar ctx, int code, const ZelStatement* stmt, const std::vector<lang::StmtArg>& args,
                       lang::EvalError& err);

// The linear axis values of part points for a stretch of multi-axis moves: l = A·p + c (rows X,
// Y, Z), A a rotation (det 1) or a reflection (det −1).
struct LinearFrame {
    geom::M3 A = geom::identity();
    geom::V3 c{0, 0, 0};
    double det = 1;
};

// One statement to run in place of the input.
struct PathItem {
    StatementPtr stmt; // null: the input statement itself
    enum Kind { Plain, ArcPiece, Chord, Broken } kind = Plain;
    std::string member; // arc piece: CLW, CCLW, CLW_3D or CCLW_3D
    int plane = 0;      // arc piece: 0 XY, 1 ZX, 2 YZ, −1 any
    int type = 0;       // the circle form
    geom::CircleWords words;
    double feed = 0, speed = 0; // a piece of a broken line: its F and S
    bool spiral = false;        // arc piece: a spiral (its end off the start's radius)
};

class ContourRun {
public:
    explicit ContourRun(GlVar ctx); // a run starts with every optimisation off
    // The statements to run now for the input statement s, in order; moves of a run that may be
    // fitted, and a CIRCLE waiting for its GOTO, are held back (none then).
    std::vector<PathItem> Take(const ZelStatement* s);
    // When Take(s) would give one plain item for s itself and nothing else (a three-number GOTO
    // with nothing held, fitted or positioned before it): takes s as Take does and answers true.
    // Otherwise nothing changes and Take(s) is to be asked. move: s is a GOTO of three numbers.
    bool TakePlain(const ZelStatement* s, bool move = false) { return move ? takePlainMove(s) : takePlainShaped(s); }
    // Items of Take done with (their statements are freed now): the next Take reuses their room.
    void GiveBack(std::vector<PathItem>&& items);
    // The end of the input: what is still held.
    std::vector<PathItem> Finish();
    // Before an item's macro: the circle registers, MODE.MOTION and SYSTEM.CIRCLE*.
    void Apply(const PathItem& it) {
        // A plain move after plain moves sets nothing.
        if (it.kind == PathItem::Plain && !restore_ && !circleSet_ && !spiralSet_) {
            lang::GlobalEnv(ctx_);  // as applyMore: the global environment is made when there is none
            return;
        }
        applyMore(it);
    }
    // Apply of the plain item of a move TakePlain(s, true) has just taken (which found or made the
    // global environment).
    void ApplyTaken(const PathItem& plain) {
        if (!restore_ && !circleSet_ && !spiralSet_) [[likely]]
            return;
        applyMore(plain);
    }
    // Whether the project has a macro for a statement major (set by the run).
    void SetMacroTest(bool (*has)(GlVar, const char*)) { hasMacro_ = has; }
    // The run's multi-axis stage, whose machine model multi-axis arc fit checks.
    void SetMultiAxis(MultiAxisRun* m) { multi_ = m; }

private:
    bool takePlainMove(const ZelStatement* s);                    // TakePlain(s, true)
    [[gnu::noinline]] bool takePlainFull(const ZelStatement* s);  // TakePlain past its quick way
    [[gnu::noinline]] bool takePlainShaped(const ZelStatement* s); // TakePlain(s) of any statement
    const ZelValue* valueOf(const char* name) const;
    const ZelValue* hot(size_t k) const; // a setting read for every statement, by its index
    const ZelValue* hot(const ZelEnv* global, size_t k) const; // hot(k) in the global environment found
    double number(const char* name, double dflt) const;
    int circleType() const; // −1: the post outputs its arcs itself
    bool fitting() const;   // line moves may be held: arc or line fit, break lines, NURBS fit
    bool fitting(const ZelEnv* global) const;
    std::vector<PathItem> flush();
    // out = flush(), keeping out's room; nothing held (most moves) answers in place.
    void flushInto(std::vector<PathItem>& out) {
        if (!multiHeld_ && held_.empty()) out.clear();
        else flushHeld(out);
    }
    void flushHeld(std::vector<PathItem>& out);
    // The held moves fitted as one run; tool: the tool axis of multi-axis moves (null: three-axis).
    std::vector<PathItem> flushRun(const geom::V3* tool, const LinearFrame* frame = nullptr);
    bool rtcpOutput() const;
    // The linear frame of a stretch with the CL tool axis (not RTCP output); false: no arcs there.
    bool stretchFrame(const geom::V3& axis, LinearFrame& f) const;
    bool multiAxisFit() const; // multi-axis moves are held for arc fit
    bool multiAxisMachine() const; // three linear axes X, Y, Z, no work plane: arcs in their frame
    // The held CL circle ended by a multi-axis GOTO: arcs normal to the tool axis, else chords.
    void multiCircle(const ZelStatement* end, std::vector<PathItem>& out);
    void arcItems(const geom::Arc& a, const ZelStatement* end, int line, std::vector<PathItem>& out,
                  const LinearFrame* frame = nullptr);
    // A fitted spiral (the moves to points from+1 .. mv.to) as one circle piece.
    void spiralItems(const geom::FitMove& mv, size_t from, std::vector<PathItem>& out);
    void nurbsItems(std::vector<PathItem>& out);
    // The line moves to the points run (from the point from) as fitted NURBS statements.
    void nurbsOut(size_t from, const std::vector<size_t>& run, std::vector<PathItem>& out);
    StatementPtr copy(const ZelStatement* s) const;
    // Break lines: whether GLOBAL.LINEAR_TYPE asks for them and a row is set; the pieces of the
    // move p0 → p1 (p2 the next end, before the direction of the move before).
    bool breakRows() const;
    bool breakRows(const ZelEnv* global) const;
    [[gnu::noinline]] bool breakRowsBy(const ZelValue* type) const;  // breakRows of a line type set
    [[gnu::noinline]] bool breakRowSet() const; // one of the SYSTEM.BREAK_LINE_* rows is set
    bool equation(const std::string& text, const std::vector<std::pair<std::string, double>>& vars,
                  double& out) const;
    void breakItems(const geom::V3& p0, const geom::V3& p1, const geom::V3& p2, const geom::V3& before,
                    StatementPtr end, std::vector<PathItem>& out);
    void breakFailed(StatementPtr end, std::vector<PathItem>& out);
    void setRegister(const char* name, double v, bool force);
    // A rapid move of a machine without rotaries in the PRIORITY order: a positioning step per
    // named axis but the last before the move itself.
    void priorityItems(const geom::V3& to, int line, std::vector<PathItem>& out);

    GlVar ctx_;
    const ContextPart* optimize_ = nullptr;  // the context's optimize settings, found once
    static constexpr size_t kHot = 3;
    mutable lang::VarRef refs_[kHot];
    bool (*hasMacro_)(GlVar, const char*) = nullptr;
    MultiAxisRun* multi_ = nullptr;
    bool have_ = false; // last_ holds the tool position
    geom::V3 last_{};
    bool rapidNext_ = false; // the next move is a rapid one
    bool fromSeen_ = false;  // a FROM has run
    void applyMore(const PathItem& it);  // Apply past its quick way
    bool circleSet_ = false; // SYSTEM.CIRCLE was set by this run
    bool spiralSet_ = false; // SYSTEM.SPIRAL was set by this run
    bool restore_ = false;   // a broken move changed F and S: the next move gets these back
    double restoreFeed_ = 0, restoreSpeed_ = 0;
    // The moves held for fitting (their statements) and their start.
    std::vector<StatementPtr> held_;
    std::vector<geom::V3> points_;
    std::vector<geom::V3> axes_; // multi-axis moves: the CL tool axis at each point
    bool multiHeld_ = false;     // the held moves are multi-axis moves
    geom::V3 axis_{0, 0, 1};     // the CL tool axis of the last move
    // A CIRCLE waiting for its GOTO.
    StatementPtr circle_;
    // NURBS input held from START to END.
    bool inNurbs_ = false;
    std::vector<StatementPtr> nurbs_;
    std::vector<PathItem> spare_; // room given back
};

} // namespace zel::motion
