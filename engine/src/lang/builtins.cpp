// Built-in functions of expressions (angles in degrees).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>

#include "geom/vec.h"
#include "lang/compiled.h"
#include "lang/eval.h"
#include "lang/lexer.h"

namespace zel::lang {

namespace {

using Args = std::vector<Value>;
using Fn = std::function<bool(const Args&, Value&, EvalError&)>;

// One entry of the function table. The bodies index their required arguments without checking the
// size, because callBuiltin and CallBuiltinRef compare the count with minArgs and maxArgs before
// they call fn.
struct Builtin {
    int minArgs, maxArgs; // maxArgs < 0: any number
    Fn fn;
};

// Reads argument k as a double, taking numbers directly and text when readNumber accepts it, so a
// numeric text works wherever a number does. On failure err carries the function's name and the
// caller just returns false. k must be below the argument count.
bool num(const Args& a, size_t k, double& x, EvalError& err, const char* name) {
    if (a[k].isNumber()) {
        x = a[k].number();
        return true;
    }
    if (a[k].kind == ZV_TEXT && readNumber(a[k].s, x)) return true;
    err = {kMsgNumberExpected, name};
    return false;
}

// Turns an overflow or a NaN into an error, so functions that end here never hand a non-finite
// real back to an expression: EXP(1000) overflows to infinity and fails.
bool finite(double x, Value& out, EvalError& err, const char* name) {
    if (!std::isfinite(x)) {
        err = {kMsgNumberExpected, name};
        return false;
    }
    out = Value::real(x);
    return true;
}

// An int when the whole number fits, else a real.
Value wholeNumber(double x) {
    // The cast drops a fraction, so callers pass whole numbers. The limit is symmetric, which
    // leaves -2147483648 a real although an int could hold it.
    if (std::fabs(x) <= 2147483647.0) return Value::integer(static_cast<int>(x));
    return Value::real(x);
}

// Wraps a one-argument math function whose input must lie in lo..hi, both ends included. The
// defaults admit the whole real line, and finite still checks the result for functions that can
// overflow.
Builtin real1(double (*f)(double), const char* name, double lo = -INFINITY, double hi = INFINITY) {
    return {1, 1, [f, name, lo, hi](const Args& a, Value& out, EvalError& err) {
                double x = 0;
                if (!num(a, 0, x, err, name)) return false;
                if (x < lo || x > hi) {
                    err = {kMsgNumberExpected, name};
                    return false;
                }
                return finite(f(x), out, err, name);
            }};
}

// Wraps a function that takes radians: the argument is converted from degrees first, so SIN(30)
// evaluates sin(0.5236) and gives about 0.5.
Builtin degIn(double (*f)(double), const char* name) {
    return {1, 1, [f, name](const Args& a, Value& out, EvalError& err) {
                double x = 0;
                return num(a, 0, x, err, name) && finite(f(x * geom::kDeg), out, err, name);
            }};
}

// Counterpart of degIn for inverse functions: the input is checked against lo..hi and the radians
// that f returns are divided by kDeg, so ATAN(1) gives 45.
Builtin degOut(double (*f)(double), const char* name, double lo, double hi) {
    return {1, 1, [f, name, lo, hi](const Args& a, Value& out, EvalError& err) {
                double x = 0;
                if (!num(a, 0, x, err, name)) return false;
                if (x < lo || x > hi) {
                    err = {kMsgNumberExpected, name};
                    return false;
                }
                return finite(f(x) / geom::kDeg, out, err, name);
            }};
}

Builtin rounding(double (*f)(double), const char* name) {
    return {1, 1, [f, name](const Args& a, Value& out, EvalError& err) {
                // An int is already whole and is returned as it is, without a detour through
                // double.
                if (a[0].kind == ZV_INT) {
                    out = a[0];
                    return true;
                }
                double x = 0;
                // A non-finite value has to stop here, because wholeNumber would pass it on as a
                // real.
                if (!num(a, 0, x, err, name) || !std::isfinite(x)) {
                    err = {kMsgNumberExpected, name};
                    return false;
                }
                out = wholeNumber(f(x));
                return true;
            }};
}

// Accepts points and vectors alike and copies their first three components; for other kinds it
// returns false and leaves out unchanged.
bool triple(const Value& v, geom::V3& out) {
    if (v.kind != ZV_POINT && v.kind != ZV_VECTOR) return false;
    out = {v.v[0], v.v[1], v.v[2]};
    return true;
}

Builtin makeTriple(int kind, const char* name) {
    return {3, 3, [kind, name](const Args& a, Value& out, EvalError& err) {
                double x = 0, y = 0, z = 0;
                // The arguments are read from left to right and the first one that is not numeric
                // ends the call, with err already set by num.
                if (!num(a, 0, x, err, name) || !num(a, 1, y, err, name) || !num(a, 2, z, err, name))
                    return false;
                out = Value::triple(kind, x, y, z);
                return true;
            }};
}

Builtin textFn(std::string (*f)(const std::string&), const char* name) {
    return {1, 1, [f, name](const Args& a, Value& out, EvalError& err) {
                // Numbers are not converted to text here: UCASE(5) is an error, whereas UCASE of
                // the text 5 returns it unchanged.
                if (a[0].kind != ZV_TEXT) {
                    err = {kMsgNumberExpected, name};
                    return false;
                }
                out = Value::text(f(a[0].s));
                return true;
            }};
}

std::string upper(const std::string& s) {
    std::string r = s;
    // Shifts the ASCII letters alone, independent of the locale; other bytes, such as those of
    // multi-byte characters, pass through unchanged.
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return r;
}
std::string lower(const std::string& s) {
    std::string r = s;
    for (char& c : r)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return r;
}
std::string trimLeft(const std::string& s) {
    size_t b = s.find_first_not_of(" \t");
    // Blanks and tabs are trimmed, line ends are not. A text of nothing but blanks gives npos,
    // which substr would answer with an exception, hence the separate case.
    return b == std::string::npos ? std::string() : s.substr(b);
}
std::string trimRight(const std::string& s) {
    size_t e = s.find_last_not_of(" \t");
    // e is the index of the last character kept, so e + 1 is the length: for a text of two letters
    // and two blanks, e is 1 and two characters remain.
    return e == std::string::npos ? std::string() : s.substr(0, e + 1);
}

double roundHalfAway(double x) {
    // Negative values are mirrored so that halves move away from zero on both sides: 2.5 gives
    // floor(3.0) = 3 and -2.5 gives -3, where a plain floor(x + 0.5) would give -2.
    return x < 0 ? -std::floor(-x + 0.5) : std::floor(x + 0.5);
}


// printf subset of SPRINT: %d %f %.Nf %s %g %%.
bool sprintSubset(const Args& a, Value& out, EvalError& err) {
    const std::string& f = a[0].s;
    std::string r;
    // a[0] is the format itself, so the values start at index 1. Each conversion takes one of
    // them, and values left over at the end are ignored.
    size_t next = 1;
    for (size_t k = 0; k < f.size(); ++k) {
        if (f[k] != '%') {
            r += f[k];
            continue;
        }
        if (k + 1 < f.size() && f[k + 1] == '%') {
            r += '%';
            ++k;
            continue;
        }
        size_t q = k + 1;
        // -1 means that no precision was written, which later selects six decimals. A point
        // without digits counts as precision 0. Digits are read until prec reaches 30 or more, so
        // %.100f is accepted, while the last 0 of %.300f is taken for the conversion letter and
        // fails.
        int prec = -1;
        if (q < f.size() && f[q] == '.') {
            ++q;
            prec = 0;
            while (q < f.size() && f[q] >= '0' && f[q] <= '9' && prec < 30) prec = prec * 10 + (f[q++] - '0');
        }
        // Rejects a format that ends inside a conversion, an unsupported letter, a precision on
        // anything but f, and a conversion with no value left. The last test must come before
        // a[next] is read.
        if (q >= f.size() || !std::strchr("dfsg", f[q]) || (prec >= 0 && f[q] != 'f') || next >= a.size()) {
            err = {kMsgArgCount, "SPRINT"};
            return false;
        }
        const Value& v = a[next++];
        char buf[512];
        double x = 0;
        if (f[q] == 's') {
            r += textForm(v);
        } else {
            // next has already moved on, so the value being formatted sits at next - 1.
            if (!num(a, next - 1, x, err, "SPRINT")) return false;
            if (f[q] == 'd')
                std::snprintf(buf, sizeof buf, "%.0f", std::trunc(x));
            else if (f[q] == 'g')
                std::snprintf(buf, sizeof buf, "%g", x);
            else
                std::snprintf(buf, sizeof buf, "%.*f", prec < 0 ? 6 : prec, x);
            r += buf;
        }
        // Leaves k on the conversion letter, and the loop's own increment steps past it. In %.2f,
        // k goes from 0 to 3 and reading resumes at 4.
        k = q;
    }
    out = Value::text(r);
    return true;
}

// The table is built once, on the first call, and is const afterwards. Map entries do not move, so
// the pointers that FindBuiltin hands out stay valid. Keys are upper case and lookups are exact,
// so names must arrive in upper case.
const std::map<std::string, Builtin>& table() {
    static const std::map<std::string, Builtin> t = [] {
        std::map<std::string, Builtin> m;
        m["ABS"] = {1, 1, [](const Args& a, Value& out, EvalError& err) {
                        // The smallest int has no positive counterpart and std::abs would overflow
                        // on it, so it takes the real path and gives 2147483648 as a real.
                        if (a[0].kind == ZV_INT && a[0].i != std::numeric_limits<int>::min()) {
                            out = Value::integer(std::abs(a[0].i));
                            return true;
                        }
                        double x = 0;
                        return num(a, 0, x, err, "ABS") && finite(std::fabs(x), out, err, "ABS");
                    }};
        m["INT"] = rounding(std::trunc, "INT");
        m["ROUND"] = rounding(roundHalfAway, "ROUND");
        m["FLOOR"] = rounding(std::floor, "FLOOR");
        m["CEIL"] = rounding(std::ceil, "CEIL");
        m["SQRT"] = real1(std::sqrt, "SQRT", 0.0);
        m["EXP"] = real1(std::exp, "EXP");
        // The lower limit is the smallest positive normal double, which rules out zero and
        // negative numbers before log sees them. LOG10 uses the same limit.
        m["LOG"] = real1(std::log, "LOG", std::numeric_limits<double>::min());
        m["LOG10"] = real1(std::log10, "LOG10", std::numeric_limits<double>::min());
        m["SINH"] = real1(std::sinh, "SINH");
        m["COSH"] = real1(std::cosh, "COSH");
        m["TANH"] = real1(std::tanh, "TANH");
        m["SIN"] = degIn(std::sin, "SIN");
        m["COS"] = degIn(std::cos, "COS");
        m["TAN"] = degIn(std::tan, "TAN");
        m["ASIN"] = degOut(std::asin, "ASIN", -1, 1);
        m["ACOS"] = degOut(std::acos, "ACOS", -1, 1);
        m["ATAN"] = degOut(std::atan, "ATAN", -INFINITY, INFINITY);
        // y comes first and the signs of both arguments choose the quadrant: ATAN2(1, -1) gives
        // 135, where ATAN(-1) gives -45.
        m["ATAN2"] = {2, 2, [](const Args& a, Value& out, EvalError& err) {
                          double y = 0, x = 0;
                          return num(a, 0, y, err, "ATAN2") && num(a, 1, x, err, "ATAN2") &&
                                 finite(std::atan2(y, x) / geom::kDeg, out, err, "ATAN2");
                      }};
        m["POW"] = {2, 2, [](const Args& a, Value& out, EvalError& err) {
                        double x = 0, y = 0;
                        // Cases without a real result, such as a negative base with a fractional
                        // exponent, make pow return NaN and become an error in finite.
                        return num(a, 0, x, err, "POW") && num(a, 1, y, err, "POW") &&
                               finite(std::pow(x, y), out, err, "POW");
                    }};
        m["MOD"] = {2, 2, [](const Args& a, Value& out, EvalError& err) {
                        if (a[0].kind == ZV_INT && a[1].kind == ZV_INT) {
                            // Both cases are undefined for the int operator %: division by zero,
                            // and the smallest int with -1, whose quotient does not fit an int.
                            if (a[1].i == 0 || (a[1].i == -1 && a[0].i == std::numeric_limits<int>::min())) {
                                err = {kMsgNumberExpected, "MOD"};
                                return false;
                            }
                            // The result takes the sign of the first argument: MOD(-7, 3) gives
                            // -1. fmod below follows the same rule, so int and real arguments
                            // agree.
                            out = Value::integer(a[0].i % a[1].i);
                            return true;
                        }
                        double x = 0, y = 0;
                        if (!num(a, 0, x, err, "MOD") || !num(a, 1, y, err, "MOD")) return false;
                        if (y == 0.0) {
                            err = {kMsgNumberExpected, "MOD"};
                            return false;
                        }
                        return finite(std::fmod(x, y), out, err, "MOD");
                    }};
        // Builds MIN and MAX from one body; isMax picks the comparison. At least one argument is
        // required, so best is always set from the first value.
        auto minmax = [](bool isMax, const char* name) {
            return Builtin{1, -1, [isMax, name](const Args& a, Value& out, EvalError& err) {
                               bool allInt = true;
                               double best = 0;
                               for (size_t k = 0; k < a.size(); ++k) {
                                   double x = 0;
                                   if (!num(a, k, x, err, name)) return false;
                                   // One real or numeric text among the arguments makes the result
                                   // a real, even when an int wins: MAX(4, 2.5) gives 4 as a real.
                                   // Ints pass through double without loss, so the cast back is
                                   // exact.
                                   allInt = allInt && a[k].kind == ZV_INT;
                                   if (k == 0 || (isMax ? x > best : x < best)) best = x;
                               }
                               out = allInt ? Value::integer(static_cast<int>(best)) : Value::real(best);
                               return true;
                           }};
        };
        m["MIN"] = minmax(false, "MIN");
        m["MAX"] = minmax(true, "MAX");
        m["UCASE"] = textFn(upper, "UCASE");
        m["LCASE"] = textFn(lower, "LCASE");
        m["TRIMLEFT"] = textFn(trimLeft, "TRIMLEFT");
        m["TRIMRIGHT"] = textFn(trimRight, "TRIMRIGHT");
        m["STRLEN"] = {1, 1, [](const Args& a, Value& out, EvalError& err) {
                           if (a[0].kind != ZV_TEXT) {
                               err = {kMsgNumberExpected, "STRLEN"};
                               return false;
                           }
                           // Counts bytes, not characters: a letter stored as two bytes in UTF-8
                           // adds 2. STRSTR and STREXT count positions in the same way.
                           out = Value::integer(static_cast<int>(a[0].s.size()));
                           return true;
                       }};
        // Returns the numeric kind code of the value and accepts every kind, so it cannot fail
        // once the argument count is right.
        m["GETTYPE"] = {1, 1, [](const Args& a, Value& out, EvalError&) {
                            out = Value::integer(a[0].kind);
                            return true;
                        }};
        m["POINT"] = makeTriple(ZV_POINT, "POINT");
        m["VECTOR"] = makeTriple(ZV_VECTOR, "VECTOR");
        m["VECLEN"] = {1, 1, [](const Args& a, Value& out, EvalError& err) {
                           geom::V3 v{};
                           if (!triple(a[0], v)) {
                               err = {kMsgNumberExpected, "VECLEN"};
                               return false;
                           }
                           out = Value::real(geom::norm(v));
                           return true;
                       }};
        m["VECPROD"] = {2, 2, [](const Args& a, Value& out, EvalError& err) {
                            geom::V3 u{}, v{};
                            if (!triple(a[0], u) || !triple(a[1], v)) {
                                err = {kMsgNumberExpected, "VECPROD"};
                                return false;
                            }
                            geom::V3 w = geom::cross(u, v);
                            // The result is a vector even when both arguments are points. (1,0,0)
                            // and (0,1,0) give (0,0,1), and swapping them flips the sign.
                            out = Value::triple(ZV_VECTOR, w[0], w[1], w[2]);
                            return true;
                        }};
        m["VECANG"] = {
            2, 2, [](const Args& a, Value& out, EvalError& err) {
                geom::V3 u{}, v{};
                // triple has to succeed before the lengths are read. A zero length is refused
                // because it has no direction to measure an angle from.
                if (!triple(a[0], u) || !triple(a[1], v) || geom::norm(u) == 0 || geom::norm(v) == 0) {
                    err = {kMsgNumberExpected, "VECANG"};
                    return false;
                }
                // The first argument of atan2 is a length and so never negative, which keeps the
                // angle within 0 to 180. Unlike acos of a normalised dot product, this form stays
                // accurate near both ends and needs no clamping.
                out = Value::real(std::atan2(geom::norm(geom::cross(u, v)), geom::dot(u, v)) / geom::kDeg);
                return true;
            }};
        m["MATIDNT"] = {0, 0, [](const Args&, Value& out, EvalError&) {
                            out = Value();
                            out.kind = ZV_MATRIX;
                            // Three rows of four numbers, with the ones of the diagonal at indices
                            // 0, 5 and 10; the fourth column is zero.
                            out.v = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
                            return true;
                        }};
        m["STRSTR"] = {2, 2, [](const Args& a, Value& out, EvalError& err) {
                           if (a[0].kind != ZV_TEXT || a[1].kind != ZV_TEXT) {
                               err = {kMsgNumberExpected, "STRSTR"};
                               return false;
                           }
                           size_t at = a[0].s.find(a[1].s);
                           // Positions count from 1 so that 0 can mean not found: looking for CD
                           // in ABCD gives find index 2 and the result 3, which STREXT accepts as
                           // a start.
                           out = Value::integer(at == std::string::npos ? 0 : static_cast<int>(at) + 1);
                           return true;
                       }};
        m["STREXT"] = {2, 3, [](const Args& a, Value& out, EvalError& err) {
                           double start = 0, len = 0;
                           if (a[0].kind != ZV_TEXT || !num(a, 1, start, err, "STREXT")) {
                               err = {kMsgNumberExpected, "STREXT"};
                               return false;
                           }
                           const std::string& s = a[0].s;
                           // Without a third argument the length is that of the whole text, and
                           // substr stops at the end by itself.
                           len = static_cast<double>(s.size());
                           if (a.size() > 2 && !num(a, 2, len, err, "STREXT")) return false;
                           long b = static_cast<long>(std::floor(start)) - 1;
                           long n = static_cast<long>(std::floor(len));
                           // A start before the first character uses up part of the length. For
                           // ABCDEF with start 0 and length 3, b is -1, n drops to 2 and the
                           // result is AB.
                           if (b < 0) {
                               n += b;
                               b = 0;
                           }
                           // Both tests protect substr: a negative n would turn into a huge
                           // unsigned count, and a start beyond the end would throw.
                           if (n <= 0 || b >= static_cast<long>(s.size()))
                               out = Value::text("");
                           else
                               out = Value::text(s.substr(static_cast<size_t>(b), static_cast<size_t>(n)));
                           return true;
                       }};
        m["SPRINT"] = {1, -1, [](const Args& a, Value& out, EvalError& err) {
                           if (a[0].kind != ZV_TEXT) {
                               err = {kMsgNumberExpected, "SPRINT"};
                               return false;
                           }
                           return sprintSubset(a, out, err);
                       }};
        m["ISIDENT"] = {1, 1, [](const Args& a, Value& out, EvalError&) {
                            // A value that is not text, or an empty one, answers 0 instead of
                            // raising an error. The empty test must precede s[0], and the loop
                            // stops at the first character that is not allowed.
                            bool ok = a[0].kind == ZV_TEXT && !a[0].s.empty() && isNameStart(a[0].s[0]);
                            for (size_t k = 1; ok && k < a[0].s.size(); ++k) ok = isNameChar(a[0].s[k]);
                            out = Value::integer(ok ? 1 : 0);
                            return true;
                        }};
        m["BCD"] = {1, 1, [](const Args& a, Value& out, EvalError& err) {
                        double x = 0;
                        if (!num(a, 0, x, err, "BCD")) return false;
                        // Eight decimal digits at four bits each fill 32 bits, which sets the
                        // upper limit.
                        if (x < 0 || x > 99999999) {
                            err = {kMsgNumberExpected, "BCD"};
                            return false;
                        }
                        long n = static_cast<long>(x), r = 0;
                        // Puts each decimal digit into its own group of four bits, lowest digit
                        // first: 12 gives 2, then 1 shifted by 4, so 16 + 2 = 18. For 0 the loop
                        // does not run and r stays 0.
                        for (int shift = 0; n > 0; shift += 4, n /= 10) r |= (n % 10) << shift;
                        out = wholeNumber(static_cast<double>(r));
                        return true;
                    }};
        m["BIN"] = {1, 1, [](const Args& a, Value& out, EvalError& err) {
                        double x = 0;
                        if (!num(a, 0, x, err, "BIN")) return false;
                        if (x < 0 || x > 4294967295.0) {
                            err = {kMsgNumberExpected, "BIN"};
                            return false;
                        }
                        unsigned long n = static_cast<unsigned long>(x);
                        std::string r;
                        // The loop runs at least once, so 0 gives the text 0. Each bit goes in
                        // front of the earlier ones: 6 yields 0, then 10, then 110, without
                        // leading zeros.
                        do {
                            r.insert(r.begin(), static_cast<char>('0' + (n & 1)));
                            n >>= 1;
                        } while (n);
                        out = Value::text(r);
                        return true;
                    }};
        m["GETENV"] = {1, 1, [](const Args& a, Value& out, EvalError& err) {
                           if (a[0].kind != ZV_TEXT) {
                               err = {kMsgNumberExpected, "GETENV"};
                               return false;
                           }
                           // Only the engine's own variables: a project cannot read the user's environment.
                           const char* v = a[0].s.rfind("ZEL", 0) == 0 ? std::getenv(a[0].s.c_str()) : nullptr;
                           // A name without the required prefix and a variable that is not set
                           // both give an empty text, so a script cannot tell them apart.
                           out = Value::text(v ? v : "");
                           return true;
                       }};
        return m;
    }();
    return t;
}

} // namespace

// Recognises names that belong to the language but have no entry in the table. It affects the
// error and the known flag, not whether a call succeeds.
bool IsLaterBuiltin(const std::string& name) {
    static const char* const names[] = {
        "LINE",     "CIRCLE",  "ARC",         "PLANE",      "MATRIX",         "QUATERNION",
        "PROFILE",  "MATROT",  "MATPNTVEC",   "BACKMAT",    "PNTONPLN",       "PERPTO",
        "CIR2LIN",  "LINTOL",  "COORDINATE",  "VECPERVEC",  "GETAT",          "GETATINT",
        "GETAPT",   "GETISO",  "GET_GRAMMAR", "GET_VERIFY", "GET_MANIPULATE", "GET_FRAME",
        "FEEDRATE", "XTXN",    "TOKEN",       "EXIST",      "SPLIT"};
    for (const char* n : names)
        if (name == n) return true;
    // rfind with position 0 can match at the start alone, which makes each of these a prefix test.
    return name.rfind("PROFILE_", 0) == 0 || name.rfind("LINE_", 0) == 0 || name.rfind("PNT_LINE_", 0) == 0 ||
           name.rfind("XML_", 0) == 0;
}

bool callBuiltin(const std::string& name, const std::vector<Value>& args, Value& out, EvalError& err,
                 bool* known) {
    const auto& t = table();
    auto it = t.find(name);
    if (it == t.end()) {
        // A name missing from the table fails either way, but a recognised one reports
        // kMsgNotAvailable and sets known to true, while any other reports kMsgUndefined and sets
        // it to false. known may be null.
        bool l = IsLaterBuiltin(name);
        if (known) *known = l;
        err = {l ? kMsgNotAvailable : kMsgUndefined, name};
        return false;
    }
    // Set before the count check, so a call with the wrong number of arguments still reports the
    // name as known.
    if (known) *known = true;
    const Builtin& b = it->second;
    int n = static_cast<int>(args.size());
    if (n < b.minArgs || (b.maxArgs >= 0 && n > b.maxArgs)) {
        err = {kMsgArgCount, name};
        return false;
    }
    return b.fn(args, out, err);
}

// Lets a caller look a name up once and call it many times through CallBuiltinRef. The pointer
// refers to an entry of the static table, so the caller must not free it. Names accepted by
// IsLaterBuiltin give null here.
const void* FindBuiltin(const std::string& name) {
    const auto& t = table();
    auto it = t.find(name);
    return it == t.end() ? nullptr : &it->second;
}

bool CallBuiltinRef(const void* fn, const std::string& name, const std::vector<Value>& args, Value& out,
                    EvalError& err) {
    // The cast is unchecked: fn must be a non-null pointer from FindBuiltin. name serves the error
    // text alone and does not select the function. The count is checked here again because this
    // path bypasses callBuiltin.
    const Builtin& b = *static_cast<const Builtin*>(fn);
    int n = static_cast<int>(args.size());
    if (n < b.minArgs || (b.maxArgs >= 0 && n > b.maxArgs)) {
        err = {kMsgArgCount, name};
        return false;
    }
    return b.fn(args, out, err);
}

} // namespace zel::lang
