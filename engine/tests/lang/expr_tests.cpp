/*
 * Takes expression text through parseExpression and Evaluator and compares the outcome, folded
 * into one short string, with tables of expected results. Other tests stop at the parsed tree and
 * compare its dump, or count resolver calls to see what display mode lets through. The last test
 * leaves the parser out and works on Value directly: text form, truth, the trip to a ZelValue
 * record and back, and the reading of numbers from text. Evaluations in the main table share one
 * set of variables, which they read but do not change.
 */
#include <gtest/gtest.h>

#include <map>

#include "lang/eval.h"
#include "lang/parser.h"

using namespace zel::lang;

namespace {

// Looks names up by exact spelling, so the keys must be in the form the evaluator asks for: upper
// case, with indirections and subscripts already worked out. A[1+2] arrives here as "A[3]".
class MapResolver : public Resolver {
public:
    std::map<std::string, Value> vars;
    bool get(const std::string& name, Value& out, EvalError& err) override {
        auto it = vars.find(name);
        if (it == vars.end()) {
            err = {kMsgUndefined, name};
            return false;
        }
        out = it->second;
        return true;
    }
};

MapResolver& fixture() {
    static MapResolver r;
    // Filled on the first call, while the map is still empty, and shared by the later ones.
    if (r.vars.empty()) {
        r.vars["X"] = Value::real(2.5);
        r.vars["N"] = Value::integer(3);
        r.vars["T"] = Value::text("AB");
        r.vars["NUMTEXT"] = Value::text(" 12 ");
        // Lower case on purpose: REGISTER.[SYSTEM.SPINDLE_NAME].VALUE finds the key with a capital
        // S when the text taken from the variable is folded to upper case as well.
        r.vars["SYSTEM.SPINDLE_NAME"] = Value::text("s");
        r.vars["REGISTER.S.VALUE"] = Value::integer(1200);
        r.vars["CLDATAN.3"] = Value::real(7.5);
        r.vars["A[3]"] = Value::integer(33);
        r.vars["A[3,1]"] = Value::integer(31);
        r.vars["BASE.ORIGIN_Z"] = Value::real(-4);
    }
    return r;
}

// "i:7", "r:0.5", "t:AB" or "e:41" (fails with that message).
std::string show(const std::string& text, bool leftToRight = false) {
    ParseError pe;
    ExprPtr e = parseExpression(text, leftToRight, pe);
    // A null tree means the parse failed, and pe then holds the reason. Evaluation errors come
    // back as a number instead, so a table row shows which of the two stages refused the text.
    if (!e) return "syntax:" + pe.text;
    Value v;
    EvalError err;
    Evaluator ev(&fixture());
    if (!ev.eval(*e, v, err)) return "e:" + std::to_string(err.message);
    char buf[64];
    switch (v.kind) {
    case ZV_INT:
        return "i:" + std::to_string(v.i);
    case ZV_REAL:
        // Ten digits hide the rounding of the last places: the sine of 30 degrees worked out
        // through radians is 0.49999999999999994 and reads as 0.5 here.
        std::snprintf(buf, sizeof buf, "r:%.10g", v.d);
        return buf;
    case ZV_TEXT:
        return "t:" + v.s;
    default:
        return "k" + std::to_string(v.kind) + ":" + textForm(v);
    }
}

} // namespace

// Covers both parse modes. With precedence 2^3^2 is 2^9 = 512; left to right it is 8^2 = 64, and
// 2*3+4*5 becomes (6+4)*5 = 50. Integer results that leave 32 bits turn real, and a division gives
// a real even when it comes out even. Equality has a tolerance that grows with the operands:
// 1000000 equals 1000000.0001, a relative gap of 1e-10, while 1 and 1.000000001, a gap of 1e-9,
// differ.
TEST(Expressions, EvaluationTable) {
    struct Case {
        const char* text;
        const char* result;
        bool leftToRight = false;
    } cases[] = {
        // precedence and associativity
        {"2+3*4", "i:14"},
        {"2+3*4", "i:20", true},
        {"(2+3)*4", "i:20"},
        {"2^3^2", "r:512"},
        {"2^3^2", "r:64", true},
        {"-2^2", "r:4"},
        {"2^-1", "r:0.5"},
        {"10-4-3", "i:3"},
        {"12/4/3", "r:1"},
        {"2*3+4*5", "i:26"},
        {"2*3+4*5", "i:50", true},
        {"1+2=3", "i:1"},
        {"1+2=3", "i:1", true},
        {"NOT 1=2", "i:1"},
        {"1=1 AND 2=3 OR 4=4", "i:1"},
        {"1 OR 0 AND 0", "i:1"},
        {"NOT 0 AND 0", "i:0"},
        // conversions
        {"7/2", "r:3.5"},
        {"6/3", "r:2"},
        {"2147483647+1", "r:2147483648"},
        {"-2147483647-2", "r:-2147483649"},
        {"65536*65536", "r:4294967296"},
        {"3000000000", "r:3000000000"},
        {"N*X", "r:7.5"},
        {"N+1", "i:4"},
        {"'T'+5", "t:T5"},
        {"5+'T'", "t:5T"},
        {"'T'+1.5", "t:T1.500000"},
        {"\"A\"+'B'", "t:AB"},
        {"'5'+3", "t:53"},
        {"'5'*3", "i:15"},
        {"NUMTEXT*2", "i:24"},
        {"'1.5'*2", "r:3"},
        {"'ab'*2", "e:41"},
        {"T-1", "e:41"},
        {"1/0", "e:41"},
        {"-T", "e:41"},
        {"1E3", "r:1000"},
        {".5+1", "r:1.5"},
        {"1.5e-2*100", "r:1.5"},
        // comparisons
        {"0.1+0.2=0.3", "i:1"},
        {"1=1.000000001", "i:0"},
        {"1000000=1000000.0001", "i:1"},
        {"'ABC'<'ABD'", "i:1"},
        {"'ABC'='abc'", "i:0"},
        {"'AB'<'ABC'", "i:1"},
        {"'12'=12", "i:1"},
        {"'XY'=12", "i:0"},
        {"'XY'<>12", "i:1"},
        {"'XY'<12", "i:0"},
        {"1<2<3", "syntax:a second comparison needs parentheses"},
        {"(1<2)<3", "i:1"},
        // truthiness
        {"'' OR 0", "i:0"},
        {"'A' AND 0.5", "i:1"},
        {"NOT ''", "i:1"},
        // names, indirection, arrays
        {"x*2", "r:5"},
        {"REGISTER.[SYSTEM.SPINDLE_NAME].VALUE", "i:1200"},
        {"CLDATAN.[N]", "r:7.5"},
        {"CLDATAN.3", "r:7.5"},
        {"A[N]", "i:33"},
        {"A[1+2]*2", "i:66"},
        {"BASE.ORIGIN_Z+1", "r:-3"},
        {"UNKNOWN+1", "e:40"},
        {"A[X]", "e:43"},
        {"A[N,1]+A[N]", "i:64"},
        {"A[N,1.5]", "e:43"},
        {"A[N,]", "syntax:expression expected"},
        {"A[N,1,2]", "syntax:']' expected"},
        // built-in functions (degrees)
        {"SIN(30)", "r:0.5"},
        {"ATAN2(1,1)", "r:45"},
        {"ACOS(2)", "e:41"},
        {"SQRT(16)", "r:4"},
        {"SQRT(-1)", "e:41"},
        {"ROUND(2.5)", "i:3"},
        {"ROUND(-2.5)", "i:-3"},
        {"INT(-2.7)", "i:-2"},
        {"FLOOR(-2.5)", "i:-3"},
        {"CEIL(2.1)", "i:3"},
        {"MOD(7,3)", "i:1"},
        {"MOD(7.5,2)", "r:1.5"},
        {"MOD(1,0)", "e:41"},
        {"MAX(1,5,3)", "i:5"},
        {"MIN(2,0.5)", "r:0.5"},
        {"ABS(-3)", "i:3"},
        {"UCASE('aBc')", "t:ABC"},
        {"STRLEN('hello')", "i:5"},
        {"TRIMLEFT('  a ')", "t:a "},
        {"GETTYPE('A')", "i:3"},
        {"VECLEN(VECTOR(3,4,0))", "r:5"},
        {"VECPROD(VECTOR(1,0,0),VECTOR(0,1,0))", "k7:0.000000,0.000000,1.000000"},
        {"VECANG(VECTOR(1,0,0),VECTOR(0,1,0))", "r:90"},
        {"POINT(1,2,3)", "k6:1.000000,2.000000,3.000000"},
        {"SIN(1,2)", "e:37"},
        {"NOSUCH(1)", "e:40"},
        {"CIRCLE(1)", "e:61"},
        // syntax
        {"2+", "syntax:expression expected"},
        {"(1+2", "syntax:')' expected"},
        {"1 2", "syntax:unexpected text after the expression"},
        {"'abc", "syntax:text literal not closed"},
        {"1%2", "syntax:unexpected character"},
        {"A;B", "syntax:unexpected character"},
        {"", "syntax:expression expected"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(show(c.text, c.leftToRight), c.result)
            << c.text << (c.leftToRight ? " (left to right)" : "");
}

// The dump writes reals with a trailing r and texts in single quotes without doubling inner ones,
// so 'it''s' reads 'it's'. Inside double quotes a backslash escapes a quote or another backslash;
// before other characters, as in C:\temp, it stays.
TEST(Expressions, LiteralsAndNames) {
    struct Case {
        const char* text;
        const char* tree;
    } cases[] = {
        {"\"a \\\"b\\\" c\"", "'a \"b\" c'"},
        {"\"C:\\temp\\x\"", "'C:\\temp\\x'"},
        {"\"a\\\\b\"", "'a\\b'"},
        {"'TOOL CHANGE'", "'TOOL CHANGE'"},
        {"'it''s'", "'it's'"},
        {"12", "12"},
        {"12.5", "12.5r"},
        {"cldatan.1", "CLDATAN.1"},
        {"tape.x[2]", "TAPE.X[2]"},
        {"@A_1.b2", "@A_1.B2"},
        {"Sin(x)+1", "(SIN(X) + 1)"},
        {"-a*b", "((- A) * B)"},
        {"a=b", "(A = B)"},
    };
    for (const Case& c : cases) {
        ParseError pe;
        ExprPtr e = parseExpression(c.text, false, pe);
        // Has to stop the test on failure, because the tree is dereferenced next.
        ASSERT_TRUE(e) << c.text << ": " << pe.text;
        EXPECT_EQ(dump(*e), c.tree) << c.text;
    }
}

// MYFUNC is no built-in and so reaches the resolver's call, while SIN is answered without it; that
// is why the count ends at 1 and not 2.
TEST(Expressions, DisplayEvaluationRefusesFunctionMacros) {
    struct Counting : MapResolver {
        int calls = 0;
        bool call(const std::string&, const std::vector<Value>&, Value& out, EvalError&) override {
            ++calls;
            out = Value::integer(1);
            return true;
        }
    } r;
    ParseError pe;
    ExprPtr e = parseExpression("MYFUNC(1)+SIN(0)", false, pe);
    ASSERT_TRUE(e);
    Value v;
    EvalError err;
    // Display mode must refuse before the resolver is asked: a count above 0 would mean that a
    // function macro had already run.
    EXPECT_FALSE(Evaluator(&r, EvalOptions{true}).eval(*e, v, err));
    EXPECT_EQ(err.message, kMsgDisplayRefused);
    EXPECT_EQ(r.calls, 0);
    EXPECT_TRUE(Evaluator(&r).eval(*e, v, err));
    EXPECT_EQ(r.calls, 1);
}

TEST(Values, TextFormsTruthinessAndRecords) {
    Value m;
    m.kind = ZV_MATRIX;
    // A matrix uses twelve reals, and the text form lists them in this order.
    m.v = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 2};
    struct Case {
        Value v;
        const char* text;
        bool truth;
    } cases[] = {
        {Value::real(1.5), "1.500000", true},
        {Value::real(0), "0.000000", false},
        {Value::integer(-3), "-3", true},
        {Value::text(""), "", false},
        {Value::text("a"), "a", true},
        {Value::none(), "", false},
        {Value(), "", false},
        {Value::triple(ZV_POINT, 1, 2, 3), "1.000000,2.000000,3.000000", true},
        {m,
         "1.000000,0.000000,0.000000,0.000000,0.000000,1.000000,0.000000,0.000000,0.000000,0.000000,1.000000,"
         "2.000000",
         true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(textForm(c.v), c.text);
        EXPECT_EQ(truthy(c.v), c.truth) << c.text;
        // The record belongs to the test and is released after the last check on the value read
        // back from it.
        ZelValue* r = toRecord(c.v);
        Value back = fromRecord(r);
        EXPECT_EQ(back.kind, c.v.kind);
        EXPECT_EQ(textForm(back), c.text);
        freeRecord(r);
    }
    double d = 0;
    // Blanks around the number and a leading sign are accepted; "inf" and "nan" are refused
    // although strtod would take them. The value is compared just for rows that succeed, since d
    // is shared by the rows.
    struct Num {
        const char* text;
        bool ok;
        double v;
    } nums[] = {{"1e3", true, 1000}, {"-.5", true, -0.5}, {" 1 ", true, 1},  {"+2", true, 2},
                {"1,5", false, 0},   {"", false, 0},      {"abc", false, 0}, {"inf", false, 0},
                {"1e", false, 0},    {"--1", false, 0},   {"nan", false, 0}};
    for (const Num& n : nums) {
        EXPECT_EQ(readNumber(n.text, d), n.ok) << n.text;
        if (n.ok) {
            EXPECT_EQ(d, n.v) << n.text;
        }
    }
}
