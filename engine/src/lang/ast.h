// Expression trees of the macro language.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "lang/value.h"

namespace zel::lang {

struct Expr;
using ExprPtr = std::unique_ptr<Expr>;

// One segment of a path: a name or unsigned integer, or an indirection "[expr]"; optionally followed by
// an array subscript ("A[I]") or two ("A[I,J]").
struct Segment {
    std::string name;
    ExprPtr indirect;
    ExprPtr subscript;
    ExprPtr subscript2;
};

struct Expr {
    enum Kind { Literal, Path, Call, Unary, Binary } kind = Literal;
    int pos = 0;
    Value literal;             // Literal
    std::vector<Segment> path; // Path
    std::string name;          // Call: function name; Unary/Binary: operator ("+", "<=", "AND", "NOT")
    std::vector<ExprPtr> args; // Call arguments; Unary: one operand; Binary: two
};

// The upper-case dotted name of a path without indirections or subscripts; empty otherwise.
std::string staticName(const Expr& e);

// Every path of the tree (calls' arguments included), in source order.
void collectPaths(const Expr& e, std::vector<const Expr*>& out);

// Canonical text of the tree, fully parenthesised (used by tests and by trace output).
std::string dump(const Expr& e);

} // namespace zel::lang
