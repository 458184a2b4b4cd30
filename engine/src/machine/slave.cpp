/*
 * Computes the values of dependent axes from other axes. Each solve compiles the slave expressions
 * afresh, sorts them so that a slave follows the expression slaves it reads, and evaluates them in
 * that order, writing each result to its axis at once so that later slaves see it. InitialSlave
 * does the same compilation only to report and count. The driving axis is kept per context and has
 * to be set before a solve in mode 1 can change anything.
 */
#include "machine/slave.h"

#include <cmath>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/context.h"
#include "core/messages.h"
#include "lang/eval.h"
#include "lang/parser.h"
#include "machine/engines.h"
#include "machine/machine.h"
#include "machine/modelmacro.h"

namespace zel::machine {

namespace {

constexpr int kMsgSyntax = 44;  // "%s does not match the syntax of %s"

struct Driving : ContextPart {
    // May outlive the axis it points to; SlaveSolveAll checks it against the context before use.
    ZelAxis* axis = nullptr;
};

struct Slave {
    ZelAxis* axis;
    lang::ExprPtr expr;               // null for a model-macro slave
    std::string macro;
    std::vector<ZelAxis*> reads;      // axes named by the expression
};

std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// "MACHINE.A" or "MACHINE.A.VALUE": the axis name, else empty.
std::string axisOfPath(const std::string& path) {
    static const std::string kPrefix = "MACHINE.";
    if (path.compare(0, kPrefix.size(), kPrefix) != 0) return {};
    std::string rest = path.substr(kPrefix.size());
    // Drops the optional suffix, so A.VALUE gives A. Any dot still left, as in A.HOME, makes the
    // result empty: a slave can read axis values but no other members.
    if (rest.size() > 6 && rest.compare(rest.size() - 6, 6, ".VALUE") == 0) rest.resize(rest.size() - 6);
    return rest.find('.') == std::string::npos ? rest : std::string();
}

bool isSlave(const ZelAxis* a) {
    return (a->flagsB & kAxisSlave) && a->slaveExpr && *a->slaveExpr;
}

// The solvable slaves in evaluation order; the others are reported.
std::vector<Slave> compile(GlVar ctx, bool report) {
    std::vector<Slave> all;
    for (ZelAxis* a = ctx->mach->axes; a; a = a->next) {
        if (!isSlave(a)) continue;
        Slave s{a, nullptr, {}, {}};
        lang::ParseError pe;
        lang::ExprPtr e = lang::parseExpression(a->slaveExpr, false, pe);
        bool ok = e != nullptr;
        std::vector<const lang::Expr*> paths;
        if (ok) lang::collectPaths(*e, paths);
        // The name must be the whole expression. FOLLOW alone is taken as a macro, while FOLLOW +
        // 1 goes to the other branch and fails there, because FOLLOW is not an axis path.
        if (ok && paths.size() == 1 && axisOfPath(lang::staticName(*paths[0])).empty() &&
            lang::staticName(*paths[0]) == upper(a->slaveExpr)) {
            s.macro = a->slaveExpr;  // a bare name: the model macro of that name
        } else {
            for (const lang::Expr* p : paths) {
                ZelAxis* r = FirstAxis(ctx, axisOfPath(lang::staticName(*p)).c_str());
                if (!r || axisOfPath(lang::staticName(*p)).empty()) ok = false;
                else s.reads.push_back(r);
            }
            s.expr = std::move(e);
        }
        if (!ok) {
            // Only InitialSlave asks for reports; SlaveSolveAll skips the same slaves silently, so
            // repeated solves do not repeat the messages.
            if (report) Raise(ctx, kMsgSyntax, {a->slaveExpr, a->name ? a->name : ""});
            continue;
        }
        all.push_back(std::move(s));
    }
    // Order: a slave after every slave it reads; macro slaves read every axis, so they come last.
    std::unordered_map<const ZelAxis*, size_t> index;
    for (size_t k = 0; k < all.size(); ++k) index[all[k].axis] = k;
    std::vector<int> state(all.size(), 0);  // 0 new, 1 on the path, 2 done, 3 in a cycle
    std::vector<size_t> order;
    std::vector<bool> cyclic(all.size(), false);
    // Depth-first visit that appends a slave after those it reads. Meeting a slave still on the
    // path means a cycle, and the failure passes back to each reader: if A and B read each other
    // and C reads A, all three are left out.
    auto visit = [&](auto&& self, size_t k) -> bool {
        if (state[k] == 2) return !cyclic[k];
        if (state[k] == 1) return false;
        state[k] = 1;
        bool ok = true;
        // Plain axes and macro slaves put no constraint on the order. An expression that reads a
        // macro slave therefore sees the value from before that macro runs.
        for (ZelAxis* r : all[k].reads)
            if (auto it = index.find(r); it != index.end() && all[it->second].macro.empty() && !self(self, it->second))
                ok = false;
        state[k] = 2;
        if (!ok) cyclic[k] = true;
        else order.push_back(k);
        return ok;
    };
    for (size_t k = 0; k < all.size(); ++k)
        if (all[k].macro.empty()) visit(visit, k);
    for (size_t k = 0; k < all.size(); ++k)
        if (!all[k].macro.empty()) order.push_back(k);
    std::vector<Slave> out;
    for (size_t k = 0; k < all.size(); ++k)
        if (cyclic[k] && report)
            Raise(ctx, kMsgSyntax, {all[k].axis->slaveExpr, all[k].axis->name ? all[k].axis->name : ""});
    for (size_t k : order) out.push_back(std::move(all[k]));
    return out;
}

class AxisValues : public lang::Resolver {
public:
    explicit AxisValues(GlVar ctx) : ctx_(ctx) {}
    bool get(const std::string& name, lang::Value& out, lang::EvalError& err) override {
        ZelAxis* a = FirstAxis(ctx_, axisOfPath(name).c_str());
        if (!a) {
            err = {lang::kMsgUndefined, name};
            return false;
        }
        // Display units, so a rotary axis is read in degrees.
        out = lang::Value::real(a->displayValue);
        return true;
    }

private:
    GlVar ctx_;
};

} // namespace

int InitialSlave(GlVar ctx) {
    return static_cast<int>(compile(ctx, true).size());
}

int SlaveSolveAll(GlVar ctx, int mode) {
    std::vector<Slave> slaves = compile(ctx, false);
    ZelAxis* driving = Part<Driving>(ctx).axis;
    if (driving && !IsAxis(ctx, driving)) driving = Part<Driving>(ctx).axis = nullptr;
    // mode 1: the slaves that read the driving axis, directly or through slaves before them.
    std::unordered_set<const ZelAxis*> touched;
    if (driving) touched.insert(driving);
    int changed = 0;
    AxisValues values(ctx);
    lang::Evaluator ev(&values);
    for (Slave& s : slaves) {
        if (mode == 1) {
            // Without a driving axis nothing counts as dependent, and mode 1 changes nothing.
            bool depends = !s.macro.empty() && driving;  // a macro may read any axis
            // The set grows as slaves change. With A driving, B = A * 2 and C = B + 1, C is solved
            // because B was touched; if B keeps its value, C is skipped. A constant expression
            // reads no axis and is solved only in mode 0.
            for (ZelAxis* r : s.reads) depends = depends || touched.count(r);
            if (!depends) continue;
        }
        double v = 0;
        if (s.expr) {
            lang::Value out;
            lang::EvalError err;
            // A failed evaluation or a text result leaves the axis at its old value without a
            // message.
            if (!ev.eval(*s.expr, out, err) || !out.isNumber()) continue;
            v = out.number();
        } else {
            void* p = nullptr;
            // The run check comes first because callModelMacro would raise message 65 during a
            // run.
            if (ctx->run->running || !callModelMacro(ctx, s.macro.c_str())) continue;  // no macro calls in runs
            int kind = modelMacroReturn(ctx, &p);
            // The value is copied out at once, as its storage is valid only until the next macro
            // call.
            if (kind == 1) v = *static_cast<double*>(p);
            else if (kind == 2) v = *static_cast<int*>(p);
            else continue;
        }
        // Infinite and NaN results are dropped. A difference within 1e-9 counts as unchanged, so
        // it neither marks the axis nor triggers its readers in mode 1.
        if (!std::isfinite(v) || std::fabs(v - s.axis->displayValue) <= 1e-9) continue;
        s.axis->solved = v;
        s.axis->displayValue = v;
        // Rotary axes keep radians internally: a result of 90 is stored as about 1.5708 here and
        // as 90 in the display value.
        s.axis->value = s.axis->type == 2 ? v * geom::kDeg : v;
        s.axis->flagsB |= kAxisSolved;
        touched.insert(s.axis);
        ++changed;
    }
    return changed;
}

void SetDrivingAxis(GlVar ctx, ZelAxis* axis) {
    Part<Driving>(ctx).axis = axis;
}

void ClearSolvedMarks(GlVar ctx) {
    // Solving only adds marks, so they accumulate over several solves until this call.
    for (ZelAxis* a = ctx->mach->axes; a; a = a->next) a->flagsB &= ~kAxisSolved;
}

bool ExistSlave(GlVar ctx) {
    // Tests the flag alone; an axis flagged without an expression counts here but is not solved.
    for (const ZelAxis* a = ctx->mach->axes; a; a = a->next)
        if (a->flagsB & kAxisSlave) return true;
    return false;
}

} // namespace zel::machine
