// Shape repetition of a post run: runs of feed moves that repeat (at the same place, or moved)
// are written once as a subprogram and called at each place, as GET_REPEAT and
// SYSTEM.BUFFER_APT ask.
#pragma once

#include <string>
#include <vector>

#include "lang/interp.h"
#include "motion/multiaxis.h"
#include "zelrec.h"

namespace zel {
struct ContextPart;
}

namespace zel::motion {

// GET_REPEAT(POINTS,n, TOLER,d,a, FROM,"cmd",n, TO,"cmd",n, SAME, TRANS, ...) at run time.
bool GetRepeatStatement(GlVar ctx, int code, const ZelStatement* stmt, const std::vector<lang::StmtArg>& args,
                        lang::EvalError& err);

class RepeatRun {
public:
    explicit RepeatRun(GlVar ctx); // a run starts without GET_REPEAT
    // The statements to run now for the input statement s (null entries: s itself); inside the
    // checked part of the input everything is held until it ends.
    std::vector<StatementPtr> Take(const ZelStatement* s, bool& self);
    // Take(s) when nothing is held and no repeat is asked for (s runs as it is, nothing before it):
    // s is taken as Take takes it and the answer is true. Otherwise nothing changes: ask Take.
    // move: s is a GOTO of three numbers.
    bool Passes(const ZelStatement* s, bool move = false) {
        // No repeat asked for and nothing held: a move is only tracked.
        if (move && !holding_ && (done_ || !*set_ || !(*same_ || *trans_))) {
            for (int k = 0; k < 3; ++k) last_[k] = s->params[k].d;
            have_ = true;
            return true;
        }
        return PassesMore(s, move);
    }
    // The end of the input: the held part, then the subprograms.
    std::vector<StatementPtr> Finish();
    void SetMacroTest(bool (*has)(GlVar, const char*)) { hasMacro_ = has; }

private:
    bool PassesMore(const ZelStatement* s, bool move);
    bool active() const;
    // active() once a repeat is asked for and not done: the switch and the macro it needs.
    [[gnu::noinline]] bool activeAsked() const;
    void track(const ZelStatement* t); // the tool position after t
    std::vector<StatementPtr> release(); // the held part with its repeats as calls

    GlVar ctx_;
    const ContextPart* repeat_ = nullptr;  // the context's repeat settings, found once
    const bool *set_ = nullptr, *same_ = nullptr, *trans_ = nullptr;  // three of them, for Passes
    bool (*hasMacro_)(GlVar, const char*) = nullptr;
    bool holding_ = false, done_ = false;
    int fromSeen_ = 0, toSeen_ = 0;
    std::vector<StatementPtr> held_;
    std::vector<StatementPtr> bodies_; // the subprograms, written at the end
    int subprograms_ = 0;
    bool have_ = false;
    bool inCycle_ = false; // a drill cycle is on
    double last_[3] = {0, 0, 0};
};

} // namespace zel::motion
