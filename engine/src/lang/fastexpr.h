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

// Comparisons as bits of the result for less (bit 0), equal (bit 1) and greater (bit 2); 0 for the
// other operations.
constexpr unsigned char FastCompareMask(FastOp::Code c) {
    switch (c) {
    case FastOp::Lt: return 0x1;
    case FastOp::Le: return 0x3;
    case FastOp::Eq: return 0x2;
    case FastOp::Ne: return 0x5;
    case FastOp::Gt: return 0x4;
    case FastOp::Ge: return 0x6;
    default: return 0;
    }
}

struct FastExpr {
    std::vector<FastOp> ops; // op k writes register k
    std::vector<Num> consts;
    FastOperand result;
    // One + - * or comparison of two integer locals or constants, decoded for the quickest path.
    struct Single {
        FastOp::Code code = FastOp::Add;
        unsigned char mask = 0;     // FastCompareMask(code)
        int aSlot = -1, bSlot = -1; // -1: the integer constant aInt / bInt
        int aInt = 0, bInt = 0;
    };
    bool single = false;
    Single one;
};

// The fast form of a compiled expression, or null when it uses anything but numeric constants, locals
// in slots and the operators.
std::unique_ptr<FastExpr> MakeFastExpr(const Node& n);

// Evaluates fx over the locals (a frame's compact slot tags: kind 0 unset, numbers with their value);
// false when the tree must be evaluated instead.
bool RunFastExpr(const FastExpr& fx, const Num* nums, size_t nslots, Num& out);

// The integer of a local or constant operand; false for anything else.
inline bool FastInt(const FastExpr& fx, const FastOperand& o, const Num* nums, size_t nslots, int& out) {
    if (o.src == FastOperand::Const) {
        const Num& c = fx.consts[static_cast<size_t>(o.index)];
        out = c.i;
        return c.kind == ZV_INT;
    }
    size_t s = static_cast<size_t>(o.index);
    if (o.src != FastOperand::Slot || s >= nslots || nums[s].kind != ZV_INT) return false;
    out = nums[s].i;
    return true;
}

// x op y on integers where the result is an exact integer; false otherwise (overflow, or a comparison
// of numbers so large that the tolerance of equality matters).
[[gnu::always_inline]] inline bool FastIntOp(FastOp::Code code, unsigned char mask, int x, int y, int& r) {
    if (mask) {
        // Below 1e9 the comparison tolerance cannot make two different integers equal.
        if (x <= -1000000000 || x >= 1000000000 || y <= -1000000000 || y >= 1000000000) return false;
        r = (mask >> ((x > y) - (x < y) + 1)) & 1;
        return true;
    }
    switch (code) {
    case FastOp::Add: return !__builtin_add_overflow(x, y, &r);
    case FastOp::Sub: return !__builtin_sub_overflow(x, y, &r);
    case FastOp::Mul: return !__builtin_mul_overflow(x, y, &r);
    default: return false;
    }
}

// RunFastExpr with the common cases inline: one operation or a short chain of integer operations on
// locals and constants (loop counters, limits, flags, index arithmetic).
[[gnu::always_inline]] inline bool EvalFast(const FastExpr& fx, const Num* nums, size_t nslots, Num& out) {
    if (fx.single) {
        const FastExpr::Single& o = fx.one;
        int x = o.aInt, y = o.bInt, r = 0;
        bool ints = true;
        if (o.aSlot >= 0) {
            size_t s = static_cast<size_t>(o.aSlot);
            ints = s < nslots && nums[s].kind == ZV_INT;
            x = ints ? nums[s].i : 0;
        }
        if (ints && o.bSlot >= 0) {
            size_t s = static_cast<size_t>(o.bSlot);
            ints = s < nslots && nums[s].kind == ZV_INT;
            y = ints ? nums[s].i : 0;
        }
        if (!ints || !FastIntOp(o.code, o.mask, x, y, r)) return RunFastExpr(fx, nums, nslots, out);
        out.kind = ZV_INT;
        out.i = r;
        return true;
    }
    constexpr size_t kIntRegs = 8;
    const size_t n = fx.ops.size();
    if (n <= kIntRegs) {
        int regs[kIntRegs];
        auto get = [&](const FastOperand& o, int& v) {
            if (o.src == FastOperand::Reg) {
                v = regs[o.index];
                return true;
            }
            return FastInt(fx, o, nums, nslots, v);
        };
        bool ok = true;
        for (size_t k = 0; ok && k < n; ++k) {
            const FastOp& op = fx.ops[k];
            int x = 0, y = 0;
            ok = op.code <= FastOp::Ge && get(op.a, x) && get(op.b, y) &&
                 FastIntOp(op.code, FastCompareMask(op.code), x, y, regs[k]);
        }
        int v = 0;
        if (ok && get(fx.result, v)) {
            out.kind = ZV_INT;
            out.i = v;
            return true;
        }
    }
    return RunFastExpr(fx, nums, nslots, out);
}

} // namespace zel::lang
