/*
 * Computes the value of an expression tree. Evaluator::eval switches on the node kind and recurses
 * through pathName, unary, binary and call; variable names and functions that are not built in go
 * to the resolver, while operators end in applyBinary, which needs no evaluator. Failure travels
 * up as a false return with err describing it, and the first failure stops the evaluation. The
 * output value may have been written even then, so callers must go by the return value.
 */
#include "lang/eval.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace zel::lang {

// This version knows no functions: it reports each name as undefined and leaves the result value
// alone.
bool Resolver::call(const std::string& name, const std::vector<Value>&, Value&, EvalError& err) {
    err = {kMsgUndefined, name};
    return false;
}

namespace {

// A number from a value: numbers as they are, texts when they read as a number.
bool asNumber(const Value& v, double& out) {
    if (v.isNumber()) {
        out = v.number();
        return true;
    }
    if (v.kind == ZV_TEXT) return readNumber(v.s, out);
    return false;
}

// Ints stay ints while both operands are ints (texts that read as integers included) and no overflow.
bool asInt(const Value& v, int& out) {
    if (v.kind == ZV_INT) {
        out = v.i;
        return true;
    }
    if (v.kind == ZV_TEXT) {
        double d = 0;
        // The range test comes before the cast below, which is undefined for a double that does
        // not fit an int.
        if (!readNumber(v.s, d) || d != std::floor(d) || std::fabs(d) > 2147483647.0) return false;
        // A text must also be written as an integer: "5" passes, but "5.0" and "1e3" are refused
        // here although their values are whole, and arithmetic with them gives a real.
        for (char c : v.s)
            if (c == '.' || c == 'e' || c == 'E') return false;
        out = static_cast<int>(d);
        return true;
    }
    return false;
}

bool numEqual(double a, double b) {
    double diff = std::fabs(a - b);
    // The absolute limit serves values near zero, the relative one large values: 1000000 and
    // 1000000.0005 are equal, since 0.0005 is below 1e-9 * 1000000 = 0.001.
    return diff <= 1e-12 || diff <= 1e-9 * std::max(std::fabs(a), std::fabs(b));
}

Value realResult(double d, const std::string& op, EvalError& err, bool& ok) {
    // Infinity and NaN become an error. The value is returned regardless, so the caller must look
    // at ok.
    ok = std::isfinite(d);
    if (!ok) err = {kMsgNumberExpected, op};
    return Value::real(d);
}

bool compare(const std::string& op, const Value& a, const Value& b, Value& out, EvalError& err) {
    int r = 0; // -1, 0, 1; 2 = unordered (only <> is true)
    double x = 0, y = 0;
    // Two texts compare byte by byte even when both read as numbers, so "10" is less than "9";
    // "10" against the number 9 compares as numbers and is greater. When one text begins the
    // other, the shorter comes first.
    if (a.kind == ZV_TEXT && b.kind == ZV_TEXT) {
        int c = std::memcmp(a.s.data(), b.s.data(), std::min(a.s.size(), b.s.size()));
        if (c == 0) c = a.s.size() < b.s.size() ? -1 : (a.s.size() > b.s.size() ? 1 : 0);
        r = c < 0 ? -1 : (c > 0 ? 1 : 0);
    } else if ((a.isNumber() || a.kind == ZV_TEXT) && (b.isNumber() || b.kind == ZV_TEXT)) {
        if (asNumber(a, x) && asNumber(b, y))
            r = numEqual(x, y) ? 0 : (x < y ? -1 : 1);
        else
            r = 2;
    } else {
        err = {kMsgNumberExpected, op};
        return false;
    }
    bool v = false;
    // Tested before the unordered case, so that "abc" <> 1 is true while the other comparisons of
    // that pair are false.
    if (op == "<>")
        v = r != 0;
    else if (r == 2)
        v = false;
    else if (op == "=")
        v = r == 0;
    else if (op == "<")
        v = r < 0;
    else if (op == "<=")
        v = r <= 0;
    else if (op == ">")
        v = r > 0;
    else if (op == ">=")
        v = r >= 0;
    out = Value::integer(v ? 1 : 0);
    return true;
}

} // namespace

bool applyBinary(const std::string& op, const Value& a, const Value& b, Value& out, EvalError& err) {
    if (op == "AND" || op == "OR") {
        bool v = op == "AND" ? (truthy(a) && truthy(b)) : (truthy(a) || truthy(b));
        out = Value::integer(v ? 1 : 0);
        return true;
    }
    if (op.size() <= 2 && (op == "=" || op == "<>" || op[0] == '<' || op[0] == '>'))
        return compare(op, a, b, out, err);
    // "+" with a text concatenates; a number takes its text form.
    if (op == "+" && (a.kind == ZV_TEXT || b.kind == ZV_TEXT) && (a.kind == ZV_TEXT || a.isNumber()) &&
        (b.kind == ZV_TEXT || b.isNumber())) {
        // Two numeric texts are joined too: "2" + "3" gives "23", whereas "2" * "3" gives the
        // integer 6.
        out = Value::text(textForm(a) + textForm(b));
        return true;
    }
    double x = 0, y = 0;
    if (!asNumber(a, x) || !asNumber(b, y)) {
        err = {kMsgNumberExpected, op};
        return false;
    }
    // int op int stays int for + - * unless it overflows; texts that read as integers count as ints.
    int ia = 0, ib = 0;
    // A "+" with a text has already returned, so integer texts matter here for "-" and "*" only.
    // On overflow the real branch below takes over: 2147483647 + 1 gives the real 2147483648.
    if ((op == "+" || op == "-" || op == "*") && asInt(a, ia) && asInt(b, ib)) {
        int r = 0;
        bool over = op == "+"   ? __builtin_add_overflow(ia, ib, &r)
                    : op == "-" ? __builtin_sub_overflow(ia, ib, &r)
                                : __builtin_mul_overflow(ia, ib, &r);
        if (!over) {
            out = Value::integer(r);
            return true;
        }
    }
    // "/" and "^" always come this way, so 6 / 3 is the real 2, not an integer.
    bool ok = true;
    if (op == "+")
        out = realResult(x + y, op, err, ok);
    else if (op == "-")
        out = realResult(x - y, op, err, ok);
    else if (op == "*")
        out = realResult(x * y, op, err, ok);
    else if (op == "/") {
        // Caught ahead of realResult to give the error its own text; negative zero matches as
        // well.
        if (y == 0.0) {
            err = {kMsgNumberExpected, "division by zero"};
            return false;
        }
        out = realResult(x / y, op, err, ok);
    } else if (op == "^")
        out = realResult(std::pow(x, y), op, err, ok);
    else {
        err = {kMsgNumberExpected, op};
        return false;
    }
    return ok;
}

// Builds the full name the resolver is asked for. A segment GLOBAL followed by an indirect one
// whose value is "abc", with subscripts 3 and 2, gives "GLOBAL.ABC[3,2]".
bool Evaluator::pathName(const Expr& e, std::string& out, EvalError& err) {
    out.clear();
    for (const Segment& s : e.path) {
        if (!out.empty()) out += '.';
        if (s.indirect) {
            Value v;
            if (!eval(*s.indirect, v, err)) return false;
            std::string t;
            if (v.kind == ZV_TEXT)
                t = v.s;
            else if (v.kind == ZV_INT)
                t = std::to_string(v.i);
            else if (v.kind == ZV_REAL && v.d == std::floor(v.d) && std::fabs(v.d) < 2147483648.0)
                t = std::to_string(static_cast<int>(v.d));
            else {
                err = {kMsgUndefined, textForm(v)};
                return false;
            }
            // Only computed names are raised to upper case here, ASCII letters alone; s.name is
            // appended as it stands.
            for (char& c : t)
                if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
            out += t;
        } else {
            out += s.name;
        }
        if (s.subscript) {
            Value v;
            if (!eval(*s.subscript, v, err)) return false;
            double d = 0;
            // Texts that read as numbers serve as subscripts too. The bound keeps the cast to int
            // defined.
            if (!asNumber(v, d) || d != std::floor(d) || std::fabs(d) >= 2147483648.0) {
                err = {kMsgIndexRange, out};
                return false;
            }
            out += "[" + std::to_string(static_cast<int>(d));
            if (s.subscript2) {
                if (!eval(*s.subscript2, v, err)) return false;
                if (!asNumber(v, d) || d != std::floor(d) || std::fabs(d) >= 2147483648.0) {
                    // The first subscript is already in out, so it is cut off to report the bare
                    // name: "A[3" becomes "A", as for a bad first subscript.
                    err = {kMsgIndexRange, out.substr(0, out.rfind('['))};
                    return false;
                }
                out += "," + std::to_string(static_cast<int>(d));
            }
            out += "]";
        }
    }
    return true;
}

bool Evaluator::eval(const Expr& e, Value& out, EvalError& err) {
    switch (e.kind) {
    case Expr::Literal:
        out = e.literal;
        return true;
    case Expr::Path: {
        // Local to this call, so a path nested in an indirect segment or subscript builds its own
        // name without disturbing the outer one.
        std::string name;
        if (!pathName(e, name, err)) return false;
        if (!resolver_) {
            err = {kMsgUndefined, name};
            return false;
        }
        return resolver_->get(name, out, err);
    }
    case Expr::Call:
        return call(e, out, err);
    case Expr::Unary:
        return unary(e, out, err);
    case Expr::Binary:
        return binary(e, out, err);
    }
    return false;
}

bool Evaluator::unary(const Expr& e, Value& out, EvalError& err) {
    Value a;
    if (!eval(*e.args[0], a, err)) return false;
    // Handled before the number checks, because NOT goes by truthy and needs no number.
    if (e.name == "NOT") {
        out = Value::integer(truthy(a) ? 0 : 1);
        return true;
    }
    if (a.kind == ZV_INT) {
        // Negating -2147483648 does not fit an int, so that one case goes on to give the real
        // 2147483648.
        if (e.name == "+" || a.i != std::numeric_limits<int>::min()) {
            out = Value::integer(e.name == "-" ? -a.i : a.i);
            return true;
        }
        out = Value::real(-static_cast<double>(a.i));
        return true;
    }
    double x = 0;
    if (!asNumber(a, x)) {
        err = {kMsgNumberExpected, e.name};
        return false;
    }
    // Texts end up here, so minus "5" is the real -5, although 0 - "5" is an integer.
    out = Value::real(e.name == "-" ? -x : x);
    return true;
}

bool Evaluator::binary(const Expr& e, Value& out, EvalError& err) {
    Value a, b;
    // AND and OR evaluate both sides.
    if (!eval(*e.args[0], a, err) || !eval(*e.args[1], b, err)) return false;
    return applyBinary(e.name, a, b, out, err);
}

bool Evaluator::call(const Expr& e, Value& out, EvalError& err) {
    std::vector<Value> args(e.args.size());
    for (size_t k = 0; k < e.args.size(); ++k)
        if (!eval(*e.args[k], args[k], err)) return false;
    bool known = false;
    // known tells two failures apart: a built-in that failed has set it, and the call ends there;
    // otherwise the name is left for the resolver. A macro therefore cannot replace a built-in of
    // the same name.
    if (callBuiltin(e.name, args, out, err, &known)) return true;
    if (known) return false;
    // Not built in: a function macro, which may have effects.
    if (options_.displayOnly) {
        err = {kMsgDisplayRefused, e.name};
        return false;
    }
    if (!resolver_) {
        err = {kMsgUndefined, e.name};
        return false;
    }
    return resolver_->call(e.name, args, out, err);
}

} // namespace zel::lang
