// Multi-axis moves of a post run: MULTAX, TLAXIS and tool-axis GOTO/FROM input turned into axis
// values over the machine's kinematics, with linearisation and retract/reorient as the start-up
// settings ask; each resulting step runs through the GOTO macro with the axis registers set.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "lang/env.h"
#include "lang/interp.h"
#include "motion/kinematics.h"
#include "motion/workplane.h"
#include "zelrec.h"

namespace zel {
struct ContextPart;
}

namespace zel::motion {

struct StatementDeleter {
    void operator()(ZelStatement* s) const;
};
using StatementPtr = std::unique_ptr<ZelStatement, StatementDeleter>;

// One statement to run in place of an input statement.
struct Move {
    StatementPtr stmt;    // null: the input statement itself
    bool hasAxes = false; // Apply sets the axis registers
    Values q;
    Pose pose;
    bool shown = false;  // q holds output values, machine the machine's
    Values machine;
};

// CUT(PART, TOOL.mode) at run time: the machining-zero mode (RTCP, ORIGIN, CENTER, TIP) of the
// machine, which names the tool point that CL points mean.
bool CutStatement(GlVar ctx, int code, const ZelStatement* stmt, const std::vector<lang::StmtArg>& args,
                  lang::EvalError& err);

// PRIORITY(axis, ...) at run time: the order in which the axes of a rapid multi-axis move position.
bool PriorityStatement(GlVar ctx, int code, const ZelStatement* stmt, const std::vector<lang::StmtArg>& args,
                       lang::EvalError& err);

// The axes of the last PRIORITY statement, in order (empty: none).
const std::vector<std::string>& PriorityAxes(GlVar ctx);

// WPLANE(...) at run time: the machine's work-plane record.
bool WplaneStatement(GlVar ctx, int code, const ZelStatement* stmt, const std::vector<lang::StmtArg>& args,
                     lang::EvalError& err);

// TOOL_ALONG(i, j, k) (or a vector) at run time: the tool axis of the moves that follow, as a TLAXIS
// input statement sets it.
bool ToolAlongStatement(GlVar ctx, int code, const ZelStatement* stmt, const std::vector<lang::StmtArg>& args,
                        lang::EvalError& err);

class MultiAxisRun {
public:
    explicit MultiAxisRun(GlVar ctx);  // a run starts without a PRIORITY order
    // Reads an input statement ahead of its macro. Empty: run it as it is (the SYSTEM variables it
    // sets are set); else run the moves in order, each after Apply.
    std::vector<Move> Prepare(const ZelStatement* s);
    // Prepare's quick way: true for a statement Prepare answers empty without more (it has set
    // what Prepare sets); false leaves everything as it was, for Prepare.
    bool Plain(const ZelStatement* s);
    // Plain for a statement the contour stage has just taken as a plain move (a GOTO of three
    // numbers while SYSTEM.MULTAX does not read ON), no macro having run since.
    bool PlainTaken() {
        if (!*pending_ && !have_) {
            rapid_ = false;
            return true;
        }
        return false;
    }
    // SYSTEM.I/J/K and, for a solved move, the registers of the machine axes (rotaries in degrees).
    void Apply(const Move& m);
    // After the move's macro: where the output is not the machine's position (RTCP, a work plane)
    // the machine's axes take their real values, with the move callbacks, so the machine view and
    // the motion records follow the machine.
    void Placed(const Move& m);

    // Where the run reads its input, for the read-ahead of GLOBAL.RAPID_BEST_SOLUTION: a CL file,
    // or the test-line list.
    void SetInput(const std::string& path, const ZelStrNode* list) {
        inputPath_ = path;
        inputList_ = list;
    }

    const Kinematics& kinematics() const { return kin_; }
    // The machine's model when it has rotaries on its way, else null.
    const Kinematics* Model() { return ensureModel() ? &kin_ : nullptr; }
    // For a (not RTCP) move with the CL tool axis clAxis from the last position: the linear
    // values of the part point p are A·p + c, in the order of the linear joints. False without a
    // model or a solution.
    bool LinearMap(const V3& clAxis, geom::M3& A, V3& c);

private:
    bool ensureModel();
    void setAxis(const V3& a);
    static constexpr size_t kHotRefs = 16;
    lang::VarRef* refOf(const std::string& name) const;  // null for names read seldom
    const ZelValue* valueOf(const std::string& name) const;
    double number(const std::string& name, double dflt) const;
    std::string text(const std::string& name) const;
    bool textIs(const std::string& name, const char* want) const; // text(name) == want
    bool multaxOn() const;                                        // textIs(SYSTEM.MULTAX, "ON")
    [[gnu::noinline]] std::vector<Move> prepareMore(const ZelStatement* s);  // Prepare past its quick way
    std::vector<Move> motion(const ZelStatement* s, const Pose& target, bool from);
    // The tool poses of the moves after the input line `line`, up to a RAPID, MULTAX/OFF or the end.
    std::vector<Pose> ahead(int line);
    // Under an active work plane: the WPLANE/ON or WPLANE/OFF statement a new tool axis needs, and
    // the linear values of the point in the plane. False when no plane is asked for.
    bool plane(const Pose& target, Values& q, std::vector<Move>& out, int line);
    // The GLOBAL.WPLANE_* settings of an angle style: the order's vectors, value names, limits,
    // steps and frame. True when the rotation definition is "Automatic" (the machine's rotaries).
    bool planeOptions(PlaneFunction& f) const;
    // A rapid move in the PRIORITY order: one positioning step per named axis before the rest.
    void positioning(const Values& q, bool rtcp, std::vector<Move>& out, int line);

    GlVar ctx_;
    ContextPart* toolAlong_ = nullptr;  // the context's pending tool axis, found once
    const bool* pending_ = nullptr;     // whether it is pending, for PlainTaken
    mutable lang::VarRef refs_[kHotRefs];
    std::string wayText_;  // SYSTEM.FORCE_WAY as last parsed
    std::vector<Condition> wayConditions_;
    bool haveWay_ = false;
    Kinematics kin_;
    std::vector<ZelRegister*> regs_;  // per joint: its register, null without one
    bool modelTried_ = false, modelOk_ = false;
    int modelMode_ = -2;
    const void* modelWay_ = nullptr;
    bool have_ = false;  // last_ and lastPose_ hold the machine's position
    Values last_;
    Pose lastPose_;
    V3 axis_{0, 0, 1};
    bool rapid_ = false;
    bool lastRtcp_ = false;
    bool reportedModel_ = false;
    bool planeOn_ = false;  // a tilted plane is active in the output
    V3 planeAxis_{0, 0, 1};
    V3 planeX_{1, 0, 0};          // the table-turned X of the plane (null plane with the table's turn)
    geom::M3 planeR_ = geom::identity();  // the plane as output
    bool planeRtcp_ = false;      // SYSTEM.COORD_RTCP set on for the plane (GLOBAL.WPLANE_RTCP)
    double savedRtcp_ = 0;
    double planeLast_[3] = {0, 0, 0};
    bool first_ = true;  // the next move is the first since MULTAX/ON or a rapid
    std::string inputPath_;
    const ZelStrNode* inputList_ = nullptr;
    std::vector<double> numbers_;  // the numbers of the statement being prepared
};

} // namespace zel::motion
