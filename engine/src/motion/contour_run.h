// Contour output of a post run: CL arcs (CIRCLE + GOTO) as circle blocks by the circle settings
// (forms, quadrant pieces, planes, helices, linearisation), arc fit and line fit over runs of
// moves (OPTIMIZE), and NURBS input linearised where the post has no NURBS macro. Each resulting
// move runs through the post's GOTO macro with the circle registers set.
#pragma once

#include <string>
#include <vector>

#include "geom/contour.h"
#include "lang/interp.h"
#include "motion/multiaxis.h"
#include "zelrec.h"

namespace zel::motion {

// OPTIMIZE(CIRCLE|LINE|NURBS, on, ...) at run time: switches arc fit, line fit and NURBS fitting.
bool OptimizeStatement(GlVar ctx, int code, const ZelStatement* stmt, const std::vector<lang::StmtArg>& args,
                       lang::EvalError& err);

// One statement to run in place of the input.
struct PathItem {
    StatementPtr stmt;  // null: the input statement itself
    enum Kind { Plain, ArcPiece, Chord } kind = Plain;
    std::string member;  // arc piece: CLW, CCLW, CLW_3D or CCLW_3D
    int plane = 0;       // arc piece: 0 XY, 1 ZX, 2 YZ, −1 any
    int type = 0;        // the circle form
    geom::CircleWords words;
};

class ContourRun {
public:
    explicit ContourRun(GlVar ctx);  // a run starts with every optimisation off
    // The statements to run now for the input statement s, in order; moves of a run that may be
    // fitted, and a CIRCLE waiting for its GOTO, are held back (none then).
    std::vector<PathItem> Take(const ZelStatement* s);
    // The end of the input: what is still held.
    std::vector<PathItem> Finish();
    // Before an item's macro: the circle registers, MODE.MOTION and SYSTEM.CIRCLE*.
    void Apply(const PathItem& it);
    // Whether the project has a macro for a statement major (set by the run).
    void SetMacroTest(bool (*has)(GlVar, const char*)) { hasMacro_ = has; }

private:
    const ZelValue* valueOf(const char* name) const;
    double number(const char* name, double dflt) const;
    int circleType() const;  // −1: the post outputs its arcs itself
    std::vector<PathItem> flush();
    void arcItems(const geom::Arc& a, const ZelStatement* end, int line, std::vector<PathItem>& out);
    void nurbsItems(std::vector<PathItem>& out);
    StatementPtr copy(const ZelStatement* s) const;

    GlVar ctx_;
    bool (*hasMacro_)(GlVar, const char*) = nullptr;
    bool have_ = false;       // last_ holds the tool position
    geom::V3 last_{};
    bool rapidNext_ = false;  // the next move is a rapid one
    bool circleSet_ = false;  // SYSTEM.CIRCLE was set by this run
    // The moves held for fitting (their statements) and their start.
    std::vector<StatementPtr> held_;
    std::vector<geom::V3> points_;
    // A CIRCLE waiting for its GOTO.
    StatementPtr circle_;
    // NURBS input held from START to END.
    bool inNurbs_ = false;
    std::vector<StatementPtr> nurbs_;
};

} // namespace zel::motion
