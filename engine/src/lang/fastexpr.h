// The numeric fast form of an expression: a flat list of operations on compact numbers (integers and
// reals) read from constants and local slots. It answers only when every operand is a number and no
// operation fails; otherwise the caller evaluates the expression tree, which gives the same value or
// the message. It has no effects, so giving up half-way changes nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "lang/value.h"

namespace zel::lang {

struct Node;

struct Num {
    int kind; // ZV_INT or ZV_REAL
    int i;
    double d;
};

struct FastOperand {
    enum Src : std::uint8_t { Reg, Slot, Const } src = Const;
    int index = 0;
};

struct FastOp {
    enum Code : std::uint8_t { Add, Sub, Mul, Div, Pow, Eq, Ne, Lt, Le, Gt, Ge, And, Or, Neg, Plus, Not } code = Add;
    FastOperand a, b; // b unused by Neg, Plus, Not
};

struct FastExpr {
    std::vector<FastOp> ops; // op k writes register k
    std::vector<Num> consts;
    FastOperand result;
};

// The fast form of a compiled expression, or null when it uses anything but numeric constants, locals
// in slots and the operators.
std::unique_ptr<FastExpr> MakeFastExpr(const Node& n);

// Evaluates fx over the locals (slots, set flags); false when the tree must be evaluated instead.
bool RunFastExpr(const FastExpr& fx, const Value* slots, const unsigned char* set, size_t nslots, Num& out);

// The integer of a local or constant operand; false for anything else.
inline bool FastInt(const FastExpr& fx, const FastOperand& o, const Value* slots, const unsigned char* set,
                    size_t nslots, int& out) {
    if (o.src == FastOperand::Const) {
        const Num& c = fx.consts[static_cast<size_t>(o.index)];
        out = c.i;
        return c.kind == ZV_INT;
    }
    size_t s = static_cast<size_t>(o.index);
    if (o.src != FastOperand::Slot || s >= nslots || !set[s] || slots[s].kind != ZV_INT) return false;
    out = slots[s].i;
    return true;
}

// RunFastExpr with the most common case inline: short chains of integer operations on locals and
// constants (loop counters, limits, flags, index arithmetic).
[[gnu::always_inline]] inline bool EvalFast(const FastExpr& fx, const Value* slots, const unsigned char* set,
                                            size_t nslots, Num& out) {
    constexpr size_t kIntRegs = 8;
    const size_t n = fx.ops.size();
    if (n <= kIntRegs) {
        int regs[kIntRegs];
        auto get = [&](const FastOperand& o, int& v) {
            if (o.src == FastOperand::Reg) {
                v = regs[o.index];
                return true;
            }
            return FastInt(fx, o, slots, set, nslots, v);
        };
        bool ok = true;
        for (size_t k = 0; ok && k < n; ++k) {
            const FastOp& op = fx.ops[k];
            int x = 0, y = 0, r = 0;
            if (op.code > FastOp::Ge || !get(op.a, x) || !get(op.b, y)) {
                ok = false;
                break;
            }
            // Below 1e9 the comparison tolerance cannot make two different integers equal.
            bool exact = x > -1000000000 && x < 1000000000 && y > -1000000000 && y < 1000000000;
            switch (op.code) {
            case FastOp::Add: ok = !__builtin_add_overflow(x, y, &r); break;
            case FastOp::Sub: ok = !__builtin_sub_overflow(x, y, &r); break;
            case FastOp::Mul: ok = !__builtin_mul_overflow(x, y, &r); break;
            case FastOp::Eq: ok = exact; r = x == y; break;
            case FastOp::Ne: ok = exact; r = x != y; break;
            case FastOp::Lt: ok = exact; r = x < y; break;
            case FastOp::Le: ok = exact; r = x <= y; break;
            case FastOp::Gt: ok = exact; r = x > y; break;
            case FastOp::Ge: ok = exact; r = x >= y; break;
            default: ok = false; break;
            }
            regs[k] = r;
        }
        int v = 0;
        if (ok && get(fx.result, v)) {
            out.kind = ZV_INT;
            out.i = v;
            return true;
        }
    }
    return RunFastExpr(fx, slots, set, nslots, out);
}

} // namespace zel::lang
