// NC blocks to tokens (built-in ISO grammar and grammar symbols) and the APT writer's numbers and
// continued lines, read back by the CL reader.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "base/heap.h"
#include "lang/interp.h"
#include "post/clinput.h"
#include "post/emurun.h"
#include "post/emutoken.h"
#include "zelapi.h"

namespace {

using zel::post::NcKind;
using zel::post::NcProblem;
using zel::post::NcToken;

// Checks both directions of NC and APT text: blocks are split into tokens and problems, and
// statements are written as APT lines and read back. The tokenizer tests share one compact
// rendering, so an expected string fixes kind, address, text, number and order at once. The writer
// tests compare numbers with printf output, then send long statements through a temporary file and
// the CL reader to show that breaking lines keeps their content.
std::string Describe(const std::vector<NcToken>& tokens, const std::vector<NcProblem>& problems) {
    // Indexed by the numeric value of NcKind, so the letters must stay in the order of that enum
    // and cover each of its values.
    static const char kinds[] = {'W', 'C', 'S', 'P', 'O', 'N', 'T', 'F'};
    std::string out;
    for (const NcToken& t : tokens) {
        if (!out.empty()) out += " ";
        out += std::string(1, kinds[static_cast<int>(t.kind)]) + ":" + t.address + "=" + t.text;
        if (t.hasNumber) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "(%g)", t.value);
            out += buf;
        }
    }
    // Problems follow all tokens, whatever their place in the block: X1.2.3 Y2 gives the Y word
    // first and then !X1.2.3|broken number.
    for (const NcProblem& p : problems) out += (out.empty() ? "!" : " !") + p.word + "|" + p.what;
    return out;
}

struct TokCase {
    const char* block;
    const char* expected;
};

class IsoTokens : public ::testing::TestWithParam<TokCase> {};

TEST_P(IsoTokens, BuiltInGrammar) {
    std::vector<NcToken> t;
    std::vector<NcProblem> p;
    // The null symbol list leaves only the built-in ISO rules in force.
    zel::post::TokenizeBlock(GetParam().block, nullptr, t, p);
    EXPECT_EQ(Describe(t, p), GetParam().expected) << GetParam().block;
}

// The text keeps the spelling while the number is parsed, so G01 gives 01(1). A bad word is
// reported and dropped, and the words after it still become tokens. A slash counts as a skip mark
// at the block start but is an unknown word after X1.
INSTANTIATE_TEST_SUITE_P(
    Nc, IsoTokens,
    ::testing::Values(
        TokCase{"N10 G01 X-12.5 Y.5 F250.", "N:N=10(10) W:G=01(1) W:X=-12.5(-12.5) W:Y=.5(0.5) W:F=250.(250)"},
        TokCase{"g1x10y+20", "W:G=1(1) W:X=10(10) W:Y=+20(20)"},
        TokCase{"X 10  Z-0", "W:X=10(10) W:Z=-0(-0)"},
        TokCase{"(ROUGH, 2 MM) M08 ;coolant", "C:(=ROUGH, 2 MM W:M=08(8) C:;=coolant"},
        TokCase{"/ X1", "S:/= W:X=1(1)"},
        TokCase{"/2 X1", "S:/=2 W:X=1(1)"},
        TokCase{"%", "P:%="},
        TokCase{"O1000 (MAIN)", "O:O=1000(1000) C:(=MAIN"},
        TokCase{":2000", "O:O=2000(2000)"},
        TokCase{"X1.2.3 Y2", "W:Y=2(2) !X1.2.3|broken number"},
        TokCase{"X Y2", "W:Y=2(2) !X|number expected"},
        TokCase{"X- Y2", "W:Y=2(2) !X-|number expected"},
        TokCase{"#1=2 X3", "W:X=3(3) !#1=2|unknown word"},
        TokCase{"X1 / Y2", "W:X=1(1) W:Y=2(2) !/|unknown word"},
        TokCase{"(OPEN X1", "C:(=OPEN X1 !(OPEN X1|comment not closed"},
        TokCase{"", ""}));

// Symbols: a text symbol, a bracket comment, a program call, a case-sensitive letter.
TEST(GrammarTokens, SymbolsBeforeBuiltInRules) {
    auto sym = [](const char* symbol, const char* syntax, unsigned flags1, unsigned flags2) {
        ZelGramSym* s = zel::NewRecord<ZelGramSym>();
        s->ctlSymbol = symbol ? zel::TextDup(symbol) : nullptr;
        s->ctlSyntax = syntax ? zel::TextDup(syntax) : nullptr;
        s->flags1 = flags1;
        s->flags2 = flags2;
        return s;
    };
    std::vector<ZelGramSym*> list = {sym("MSG", "*", 0, 0), sym("[", "[...]", 0, 0), sym("M98", nullptr, 0x20000000, 0),
                                     sym("q", nullptr, 0, 0x1), sym("X", "#", 0, 0), sym("()", nullptr, 0x8, 0)};
    // The records are linked in both directions by hand because the tokenizer receives a record
    // from the middle of the list.
    for (size_t k = 1; k < list.size(); ++k) {
        list[k - 1]->next = list[k];
        list[k]->prev = list[k - 1];
    }
    struct Case {
        const char* block;
        const char* expected;
    } cases[] = {
        {"X10 MSG HELLO, WORLD ", "W:X=10(10) T:MSG=HELLO, WORLD"},
        {"[ note ] X1", "C:[= note  W:X=1(1)"},
        {"M98 P100", "F:M98= W:P=100(100)"},
        {"q2 Q3", "W:q=2(2) W:Q=3(3)"},
        {"(a) ;b", "C:(=a C:;=b"},
        {"X", "!X|number expected"},
    };
    for (const Case& c : cases) {
        std::vector<NcToken> t;
        std::vector<NcProblem> p;
        // Starting from the third record, MSG and the bracket symbol are reachable only through
        // prev, so their cases fail if the search runs forward only.
        zel::post::TokenizeBlock(c.block, list[2], t, p);
        EXPECT_EQ(Describe(t, p), c.expected) << c.block;
        for (const NcToken& tok : t)
            if (tok.address == "q" || tok.address == "MSG") {
                // A token made by a grammar symbol must point back to its record.
                EXPECT_NE(tok.sym, nullptr) << c.block;
            }
    }
    // The tokens that point at these records are gone by now. Both strings are freed before the
    // record that holds them, and free accepts the null ones.
    for (ZelGramSym* s : list) {
        std::free(s->ctlSymbol);
        std::free(s->ctlSyntax);
        std::free(s);
    }
}

TEST(AptWriter, NumbersWithoutTrailingZeros) {
    struct Case {
        double v;
        const char* text;
    } cases[] = {{10, "10"},           {-2.5, "-2.5"},         {0, "0"},          {-0.0000004, "0"},
                 {1.23456789, "1.234568"}, {1e6, "1000000"}, {0.1, "0.1"}, {-1234.0000006, "-1234.000001"}};
    for (const Case& c : cases) EXPECT_EQ(zel::post::AptNumber(c.v), c.text) << c.v;
    // Values on and off the 1e-6 grid, halfway cases and large ones read as "%.6f" writes them.
    auto printf6 = [](double v) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.6f", v);
        // With six decimals there is always a point, so stripping zeros stops there at the latest:
        // 10.000000 becomes 10. and then 10, keeping its own zero.
        std::string t = buf;
        while (t.back() == '0') t.pop_back();
        if (t.back() == '.') t.pop_back();
        // A tiny negative such as -0.0000004 rounds to -0.000000 and strips to -0, which is
        // written as plain 0.
        return t == "-0" ? std::string("0") : t;
    };
    for (double v : {0.0000005, -0.0000015, 2.0000005, 0.1 + 0.2, 123456.789, -0.001, 1e9 + 0.5, 9.5e9, 1e15, -3e17,
                     25.4 / 3, 1.0 / 7, -99999.9999995})
        EXPECT_EQ(zel::post::AptNumber(v), printf6(v)) << v;
    // Sweeps -10 to about 10 in steps of 0.0035, which covers both signs and many different
    // lengths of fraction.
    for (int k = -20000; k <= 20000; k += 7) EXPECT_EQ(zel::post::AptNumber(k * 0.0005), printf6(k * 0.0005)) << k;
}

// Long statements: every line at most 72 columns, continued with " $", and the CL reader gives
// the statement back.
TEST(AptWriter, ContinuedLinesReadBack) {
    std::string numbers = "GOTO/";
    // Thirty values from -7 to 25.625, each with at most three decimals, so six-decimal output
    // loses nothing and the comparison after reading can be exact.
    for (int k = 0; k < 30; ++k) numbers += (k ? "," : "") + zel::post::AptNumber(k * 1.125 - 7);
    std::string text = "PPRINT/";
    // Single and double blanks are mixed so that a blank lost or added at a line break changes the
    // text.
    for (int k = 0; k < 12; ++k) text += "WORD" + std::to_string(k) + (k % 3 ? "  " : " ") + "X";
    // 107 characters with no blank or comma, so the writer has no natural place to break.
    std::string solid = "PPRINT/" + std::string(100, 'A');
    std::string shortOne = "GOTO/1,2,3";
    // The text ends in a blank and a dollar, the same as the continuation mark. AptText has to
    // turn it into something that does not end that way, or the check on the last line below
    // fails.
    std::string dollars = "PPRINT/" + zel::post::AptText("COST $$ 5 $", false);
    std::string quoted = "PPRINT/" + zel::post::AptText(std::string(40, 'B') + " $ " + std::string(40, 'C'), false);
    std::vector<std::string> statements = {numbers, text, solid, shortOne, dollars, quoted};

    char tmpl[] = "/tmp/zelaptXXXXXX";
    // mkdtemp replaces the X characters in place, so the template must be a writable array.
    std::string dir = mkdtemp(tmpl);
    std::string path = dir + "/lines.apt";
    {
        // The inner block closes the stream, so all lines are on disk before the reader opens the
        // file.
        std::ofstream out(path, std::ios::binary);
        for (const std::string& s : statements) {
            std::vector<std::string> lines = zel::post::AptLines(s);
            if (s.size() <= 72) {
                EXPECT_EQ(lines.size(), 1u) << s;
            }
            for (size_t k = 0; k < lines.size(); ++k) {
                if (s != quoted) {
                    EXPECT_LE(lines[k].size(), 72u) << lines[k];
                }
                // Holds both ways: each line but the last ends with the mark, and the last one
                // must not, or the reader would join the next statement to it.
                EXPECT_EQ(k + 1 < lines.size(), lines[k].size() >= 2 && lines[k].substr(lines[k].size() - 2) == " $");
                out << lines[k] << "\n";
            }
        }
    }
    GlVar ctx = ZelAPI_CreatGlobalVar();
    ZelAPI_POST_Initial(ctx, 0, nullptr);
    {
        // The reader uses the context, so its block ends before the context is deleted.
        zel::post::ClReader reader(ctx);
        ASSERT_TRUE(reader.OpenFile(path.c_str()));
        std::vector<std::string> back;
        ZelStatement* s = nullptr;
        // Any result other than a statement ends the loop, an error as well as the end of the
        // file; the count check below catches a reading that stopped early.
        while (reader.Next(s) == zel::post::ClReader::Result::Statement) {
            std::string got = s->major;
            if (got == "PPRINT") {
                got += "/" + std::string(s->params[0].text);
            } else {
                got += "/";
                for (int k = 0; k < s->nparams; ++k)
                    got += (k ? "," : "") + zel::post::AptNumber(s->params[k].d);
            }
            back.push_back(got);
            // The caller owns each statement; its text has been copied into got before it is
            // freed.
            zel::lang::FreeStatement(s);
        }
        // The unbroken word gains the blank its break stands for; everything else is exact.
        ASSERT_EQ(back.size(), statements.size());
        EXPECT_EQ(back[0], numbers);
        EXPECT_EQ(back[1], text);
        EXPECT_EQ(back[2].size(), solid.size() + 1);
        EXPECT_EQ(back[3], shortOne);
        EXPECT_EQ(back[4], "PPRINT/COST $$ 5 $");
        EXPECT_EQ(back[5], "PPRINT/" + std::string(40, 'B') + " $ " + std::string(40, 'C'));
    }
    ZelAPI_DeleteGlobalVar(ctx);
    // rmdir removes only an empty directory, so the file has to go first.
    std::remove(path.c_str());
    rmdir(dir.c_str());
}

}  // namespace
