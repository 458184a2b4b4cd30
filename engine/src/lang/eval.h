// Expression evaluation: operators and conversions of the language, built-in functions, and the
// names an expression reads through a resolver (variables, families, solver keys).
#pragma once

#include <string>
#include <vector>

#include "lang/ast.h"
#include "lang/value.h"

namespace zel::lang {

// Message numbers an evaluation fails with.
enum : int {
    kMsgUndefined = 40, // undefined variable or function
    kMsgNumberExpected = 41,
    kMsgIndexRange = 43,
    kMsgArgCount = 37, // wrong number of arguments of a function
    kMsgCallSyntax = 44,
    kMsgNotAvailable = 61,
    kMsgDisplayRefused = 64,
};

struct EvalError {
    int message = 0;
    std::string text; // the argument of the message (a name, an operator)
};

// Where the names of an expression come from. name is the resolved upper-case path ("BASE.ORIGIN_Z",
// "REGISTER.X.VALUE", "A[3]").
class Resolver {
public:
    virtual ~Resolver() = default;
    virtual bool get(const std::string& name, Value& out, EvalError& err) = 0;
    // Functions that are not built in (function macros). Answers false with message 40 by default.
    virtual bool call(const std::string& name, const std::vector<Value>& args, Value& out, EvalError& err);
};

struct EvalOptions {
    // Display evaluation (watches, hover tips, conditions): functions with an effect are refused.
    bool displayOnly = false;
};

class Evaluator {
public:
    explicit Evaluator(Resolver* resolver, EvalOptions options = {})
        : resolver_(resolver), options_(options) {}
    bool eval(const Expr& e, Value& out, EvalError& err);
    // The resolved name of a path (indirections and subscripts evaluated).
    bool pathName(const Expr& e, std::string& out, EvalError& err);

private:
    bool unary(const Expr& e, Value& out, EvalError& err);
    bool binary(const Expr& e, Value& out, EvalError& err);
    bool call(const Expr& e, Value& out, EvalError& err);

    Resolver* resolver_;
    EvalOptions options_;
};

// Operators on evaluated operands.
bool applyBinary(const std::string& op, const Value& a, const Value& b, Value& out, EvalError& err);

// Built-in functions. False with message 40 when name is no built-in (*known = false).
// A built-in function of a later stage: known by name, not available yet.
bool IsLaterBuiltin(const std::string& name);
bool callBuiltin(const std::string& name, const std::vector<Value>& args, Value& out, EvalError& err,
                 bool* known);

} // namespace zel::lang
