/*
 * Turns a numeric expression tree into a flat list of operations and runs that list over a frame's
 * compact slot numbers. MakeFastExpr drives FastCompiler, which appends the operations of the
 * operands before the operation that uses them, so a single forward pass in RunFastExpr finds each
 * register already written. Both give up by returning null or false, and the caller then evaluates
 * the tree. Overflow, equality tolerance and integer or real results therefore have to match
 * Exec::Binary in interp.cpp, or an expression's value would depend on the path taken.
 */
#include "lang/fastexpr.h"

#include <cmath>
#include <limits>

#include "lang/compiled.h"

namespace zel::lang {

namespace {

// Emit refuses an operation beyond this count. RunFastExpr sizes its register array by it and
// indexes without a check, so both must use the same limit.
constexpr size_t kMaxOps = 64;

class FastCompiler {
public:
    explicit FastCompiler(FastExpr& fx) : fx_(fx) {}

    // Recursive walk that says in out where the value of n will be found. On false, fx_ can
    // already hold constants and operations of the part walked so far, so the whole form has to be
    // dropped, as MakeFastExpr does.
    bool Operand(const Node& n, FastOperand& out) {
        switch (n.op) {
        case Node::Const:
            if (!n.k.isNumber()) return false;
            out.src = FastOperand::Const;
            out.index = static_cast<int>(fx_.consts.size());
            fx_.consts.push_back(Num{n.k.kind, n.k.kind == ZV_INT ? n.k.i : 0, n.k.kind == ZV_REAL ? n.k.d : 0.0});
            return true;
        case Node::Local:
            if (n.slot < 0) return false;
            out.src = FastOperand::Slot;
            out.index = n.slot;
            return true;
        case Node::Neg:
        case Node::Plus:
        case Node::Not: {
            FastOp op;
            op.code = n.op == Node::Neg ? FastOp::Neg : n.op == Node::Plus ? FastOp::Plus : FastOp::Not;
            if (!Operand(*n.kids[0], op.a)) return false;
            return Emit(op, out);
        }
        case Node::Binary: {
            FastOp op;
            op.code = Code(n.bop);
            // Left, then right, then the operation itself: (A+B)*(C-D) becomes op 0 Add, op 1 Sub
            // and op 2 Mul reading registers 0 and 1.
            if (!Operand(*n.kids[0], op.a) || !Operand(*n.kids[1], op.b)) return false;
            return Emit(op, out);
        }
        default:
            return false;
        }
    }

private:
    static FastOp::Code Code(BinOp b) {
        switch (b) {
        case BinOp::Add: return FastOp::Add;
        case BinOp::Sub: return FastOp::Sub;
        case BinOp::Mul: return FastOp::Mul;
        case BinOp::Div: return FastOp::Div;
        case BinOp::Pow: return FastOp::Pow;
        case BinOp::Eq: return FastOp::Eq;
        case BinOp::Ne: return FastOp::Ne;
        case BinOp::Lt: return FastOp::Lt;
        case BinOp::Le: return FastOp::Le;
        case BinOp::Gt: return FastOp::Gt;
        case BinOp::Ge: return FastOp::Ge;
        case BinOp::And: return FastOp::And;
        case BinOp::Or: return FastOp::Or;
        }
        return FastOp::Add;
    }

    bool Emit(const FastOp& op, FastOperand& out) {
        if (fx_.ops.size() >= kMaxOps) return false;
        out.src = FastOperand::Reg;
        out.index = static_cast<int>(fx_.ops.size());
        fx_.ops.push_back(op);
        return true;
    }

    FastExpr& fx_;
};

// The absolute bound serves values near zero, the relative one larger values. 1000000000 and
// 1000000001 count as equal (difference 1, tolerance just above 1), while 999999998 and 999999999
// do not.
bool NumEqual(double a, double b) {
    double diff = std::fabs(a - b);
    return diff <= 1e-12 || diff <= 1e-9 * std::max(std::fabs(a), std::fabs(b));
}

inline double AsReal(const Num& n) {
    return n.kind == ZV_INT ? n.i : n.d;
}

inline bool Truthy(const Num& n) {
    return n.kind == ZV_INT ? n.i != 0 : n.d != 0.0;
}

inline void SetInt(Num& r, int v) {
    r.kind = ZV_INT;
    r.i = v;
}

// False for an infinite or NaN result. r is overwritten even then, so the caller must abandon the
// run.
inline bool SetReal(Num& r, double v) {
    r.kind = ZV_REAL;
    r.d = v;
    return std::isfinite(v);
}

// Below 1e9 the comparison tolerance cannot make two different integers equal.
inline bool Exact(int x) {
    return x > -1000000000 && x < 1000000000;
}

} // namespace

std::unique_ptr<FastExpr> MakeFastExpr(const Node& n) {
    auto fx = std::make_unique<FastExpr>();
    FastCompiler c(*fx);
    if (!c.Operand(n, fx->result)) return nullptr;
    if (fx->ops.size() == 1 && fx->result.src == FastOperand::Reg) {
        const FastOp& op = fx->ops[0];
        FastExpr::Single& o = fx->one;
        o.code = op.code;
        o.mask = FastCompareMask(op.code);
        // Relies on the order of FastOp::Code: Add to Ge come first, And, Or and the unary
        // operations after them.
        bool ok = op.code <= FastOp::Ge && op.code != FastOp::Div && op.code != FastOp::Pow;
        // A constant leaves the slot at -1, which tells EvalFast to use the stored integer. The
        // only operation has no earlier register to read, so an operand that is not a slot is a
        // constant here.
        auto decode = [&](const FastOperand& x, int& slot, int& k) {
            if (x.src == FastOperand::Slot) {
                slot = x.index;
                return true;
            }
            const Num& c = fx->consts[static_cast<size_t>(x.index)];
            k = c.i;
            return x.src == FastOperand::Const && c.kind == ZV_INT;
        };
        // ok must be tested first: for -X, op.b keeps its default of constant 0 while consts is
        // empty, and decode would read past its end.
        fx->single = ok && decode(op.a, o.aSlot, o.aInt) && decode(op.b, o.bSlot, o.bInt);
    }
    return fx;
}

// out is written only after every operation has succeeded, so it is unchanged on false.
bool RunFastExpr(const FastExpr& fx, const Num* nums, size_t nslots, Num& out) {
    // Results are written and read field by field: a whole-struct copy right after two narrow stores
    // stalls on store forwarding.
    Num regs[kMaxOps];
    auto load = [&](const FastOperand& o) -> const Num* {
        switch (o.src) {
        case FastOperand::Reg:
            return &regs[o.index];
        case FastOperand::Const:
            return &fx.consts[static_cast<size_t>(o.index)];
        case FastOperand::Slot: {
            size_t s = static_cast<size_t>(o.index);
            // An unset slot (kind 0) or one holding something other than a number ends the fast
            // run.
            if (s >= nslots || (nums[s].kind != ZV_INT && nums[s].kind != ZV_REAL)) return nullptr;
            return &nums[s];
        }
        }
        return nullptr;
    };
    const size_t n = fx.ops.size();
    for (size_t k = 0; k < n; ++k) {
        const FastOp& op = fx.ops[k];
        Num& r = regs[k];
        const Num* a = load(op.a);
        if (!a) return false;
        switch (op.code) {
        case FastOp::Neg:
            // The smallest int has no positive counterpart, so its negation becomes the real
            // 2147483648.0.
            if (a->kind == ZV_INT && a->i != std::numeric_limits<int>::min())
                SetInt(r, -a->i);
            else
                SetReal(r, -AsReal(*a));
            continue;
        case FastOp::Plus:
            r.kind = a->kind;
            if (a->kind == ZV_INT)
                r.i = a->i;
            else
                r.d = a->d;
            continue;
        case FastOp::Not:
            SetInt(r, Truthy(*a) ? 0 : 1);
            continue;
        default:
            break;
        }
        // The unary operations have already continued, as their b is not a real operand.
        const Num* b = load(op.b);
        if (!b) return false;
        // Integers stay integers where the result is exact; otherwise the real code below takes
        // over. 2000000000 + 2000000000 overflows and gives the real 4000000000.0, and 6 / 2 gives
        // the real 3.0 because Div has no integer case.
        if (a->kind == ZV_INT && b->kind == ZV_INT) {
            int x = a->i, y = b->i, v = 0;
            bool done = true;
            switch (op.code) {
            case FastOp::Add: done = !__builtin_add_overflow(x, y, &v); break;
            case FastOp::Sub: done = !__builtin_sub_overflow(x, y, &v); break;
            case FastOp::Mul: done = !__builtin_mul_overflow(x, y, &v); break;
            case FastOp::Eq: done = Exact(x) && Exact(y); v = x == y; break;
            case FastOp::Ne: done = Exact(x) && Exact(y); v = x != y; break;
            case FastOp::Lt: done = Exact(x) && Exact(y); v = x < y; break;
            case FastOp::Le: done = Exact(x) && Exact(y); v = x <= y; break;
            case FastOp::Gt: done = Exact(x) && Exact(y); v = x > y; break;
            case FastOp::Ge: done = Exact(x) && Exact(y); v = x >= y; break;
            default: done = false; break;
            }
            if (done) {
                SetInt(r, v);
                continue;
            }
        }
        double x = AsReal(*a), y = AsReal(*b);
        switch (op.code) {
        case FastOp::Add:
            if (!SetReal(r, x + y)) return false;
            break;
        case FastOp::Sub:
            if (!SetReal(r, x - y)) return false;
            break;
        case FastOp::Mul:
            if (!SetReal(r, x * y)) return false;
            break;
        case FastOp::Div:
            // A zero divisor, integer or real, is left to the tree.
            if (y == 0.0 || !SetReal(r, x / y)) return false;
            break;
        case FastOp::Pow:
            if (!SetReal(r, std::pow(x, y))) return false;
            break;
        case FastOp::Eq: SetInt(r, NumEqual(x, y)); break;
        case FastOp::Ne: SetInt(r, !NumEqual(x, y)); break;
        // Values within the tolerance are neither less nor greater: 0.1 + 0.2 > 0.3 gives 0
        // although the sum is slightly larger in binary.
        case FastOp::Lt: SetInt(r, !NumEqual(x, y) && x < y); break;
        case FastOp::Le: SetInt(r, NumEqual(x, y) || x < y); break;
        case FastOp::Gt: SetInt(r, !NumEqual(x, y) && x > y); break;
        case FastOp::Ge: SetInt(r, NumEqual(x, y) || x > y); break;
        // Both sides were loaded before this point, so an unset local on the right ends the fast
        // run even when the left side already decides the result.
        case FastOp::And: SetInt(r, Truthy(*a) && Truthy(*b)); break;
        case FastOp::Or: SetInt(r, Truthy(*a) || Truthy(*b)); break;
        default: return false;
        }
    }
    // For a bare local or constant the list is empty, and the result is read straight from the
    // slot or constant.
    const Num* res = load(fx.result);
    if (!res) return false;
    out.kind = res->kind;
    if (res->kind == ZV_INT)
        out.i = res->i;
    else
        out.d = res->d;
    return true;
}

} // namespace zel::lang
