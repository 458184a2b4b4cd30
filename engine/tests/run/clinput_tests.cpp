// The CL/APT reader: statement texts to records, physical lines to statements, damaged input, and
// the CL-data input definition applied to what is read.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "base/numtext.h"
#include "core/context.h"
#include "lang/interp.h"
#include "post/clinput.h"
#include "project/cldef.h"
#include "zelapi.h"

namespace {

using zel::post::ClDefinition;
using zel::post::ClReader;

// "MAJOR|text|k:value,k:value" : kinds 1 number, 3 text, 4 word.
std::string Describe(const ZelStatement* s) {
    std::string out = std::string(s->major) + "|" + s->text + "|";
    for (int k = 0; k < s->nparams; ++k) {
        const ZelParam& p = s->params[k];
        if (k) out += ",";
        out += std::to_string(p.kind) + ":";
        if (p.kind == 1) {
            char buf[32];
            // Six significant digits are shown, so -2e1 appears as -20 and 123456.123456789 as
            // 123456. Tests that need the exact reading compare the parameter texts or the bytes
            // of the double besides.
            std::snprintf(buf, sizeof buf, "%g", p.d);
            out += buf;
        } else {
            out += p.text;
        }
    }
    return out;
}

struct ParseCase {
    const char* text;
    const char* expected;  // Describe(), or "!" + problem
};

class ParseTable : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseTable, StatementRecord) {
    const ParseCase& c = GetParam();
    std::string problem;
    ClDefinition def;
    ZelStatement* s = zel::post::ParseClStatement(c.text, def, 7, problem);
    // A bad statement gives null and a reason in problem. The first character of the expected text
    // chooses the branch, and the "!" is put before the reason again so that both sides compare
    // whole.
    if (c.expected[0] == '!') {
        EXPECT_EQ(s, nullptr) << c.text;
        EXPECT_EQ("!" + problem, c.expected) << c.text;
        // Matters when a record was made against expectation; otherwise s is null here.
        zel::lang::FreeStatement(s);
        return;
    }
    ASSERT_NE(s, nullptr) << c.text << ": " << problem;
    EXPECT_EQ(Describe(s), c.expected);
    EXPECT_EQ(s->lineNo, 7);
    zel::lang::FreeStatement(s);
}

// Empty parameters are dropped, unquoted words become upper case, and quoted texts keep their case
// and commas. PPRINT and PARTNO take the rest of the line as one text, so PPRINT alone has one
// empty parameter while RAPID has none. In a TOOL PATH statement a name with blanks after TOOL is
// a text. A byte beyond ASCII stays as it is while the letters around it are raised.
INSTANTIATE_TEST_SUITE_P(
    Cl, ParseTable,
    ::testing::Values(
        ParseCase{"GOTO/1,2,3", "GOTO|GOTO/1,2,3|1:1,1:2,1:3"},
        ParseCase{"  goto / 1.5 , ,-2e1 ,.5 ", "GOTO|GOTO/1.5,-2e1,.5|1:1.5,1:-20,1:0.5"},
        ParseCase{"RAPID", "RAPID|RAPID|"},
        ParseCase{"end  ", "END|END|"},
        ParseCase{"SPINDL/1200,clw", "SPINDL|SPINDL/1200,CLW|1:1200,4:CLW"},
        ParseCase{"COOLNT/ON", "COOLNT|COOLNT/ON|4:ON"},
        ParseCase{"LOADTL/3,'tool, flat'", "LOADTL|LOADTL/3,'tool, flat'|1:3,3:tool, flat"},
        ParseCase{"PPRINT Rough pass, 2 mm", "PPRINT|PPRINT/Rough pass, 2 mm|3:Rough pass, 2 mm"},
        ParseCase{"PPRINT/'quoted $ text'", "PPRINT|PPRINT/'quoted $ text'|3:quoted $ text"},
        ParseCase{"PARTNO  BRACKET 12  ", "PARTNO|PARTNO/BRACKET 12|3:BRACKET 12"},
        ParseCase{"PPRINT", "PPRINT|PPRINT|3:"},
        ParseCase{"LOADTL/2,Fr\xe4ser", "LOADTL|LOADTL/2,FR\xe4SER|1:2,4:FR\xe4SER"},
        ParseCase{"/1,2", "!statement without a major word"},
        ParseCase{"GOTO 1,2", "!'/' expected after GOTO"},
        ParseCase{"TOOL PATH/CONTOUR,TOOL,MILL", "TOOL PATH|TOOL PATH/CONTOUR,TOOL,MILL|4:CONTOUR,4:TOOL,4:MILL"},
        ParseCase{"tool  path /ZLEVEL.1", "TOOL PATH|TOOL PATH/ZLEVEL.1|4:ZLEVEL.1"},
        ParseCase{"END-OF-PATH", "END-OF-PATH|END-OF-PATH|"},
        ParseCase{"TOOL PATH/ZLEVEL.1,TOOL,T1 End Mill D 10",
                  "TOOL PATH|TOOL PATH/ZLEVEL.1,TOOL,T1 End Mill D 10|4:ZLEVEL.1,4:TOOL,3:T1 End Mill D 10"},
        ParseCase{"GOTO/1,(2", "!bad parameter (2"},
        ParseCase{"GOTO/1.2.3", "!bad parameter 1.2.3"},
        ParseCase{"FEDRAT/'IPM", "!unterminated text"},
        ParseCase{"1,2,3", "!bad major word 1"},
        // Upper-case words and numbers alone are read the short way: its edges.
        ParseCase{"GOTO/-.5E-3,+2,7", "GOTO|GOTO/-.5E-3,+2,7|1:-0.0005,1:2,1:7"},
        ParseCase{"GOTO/1,2,", "GOTO|GOTO/1,2|1:1,1:2"},
        ParseCase{"GOTO/", "GOTO|GOTO/|"},
        ParseCase{"GOTO/1e", "!bad parameter 1e"},
        ParseCase{"GOTO/1,2 ", "GOTO|GOTO/1,2|1:1,1:2"}));

// Gives a test a context, a directory of its own for input files and a callback that collects
// reported errors. Records that Next delivers belong to the test, which either frees them, as
// ReadAll does, or hands them back to the reader with Recycle, as ReadGivingBack does when it is
// given a change function.
class ReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ctx = zel::CreateContext();
        char tmpl[] = "/tmp/zelclXXXXXX";
        // mkdtemp writes the name it chose into the array, which must therefore be writable; dir
        // takes a copy before the array goes out of scope.
        dir = mkdtemp(tmpl);
        ZelAPI_LoadErrorCallback(&ReaderTest::OnError);
        // The texts live in a static because the callback has no fixture to reach, so those of an
        // earlier test have to be dropped here.
        Errors().clear();
    }
    void TearDown() override {
        ZelAPI_LoadErrorCallback(nullptr);
        zel::DeleteContext(ctx);
        std::system(("rm -rf " + dir).c_str());
    }
    static std::vector<std::string>& Errors() {
        static std::vector<std::string> e;
        return e;
    }
    static void OnError(const char*, const char* text) { Errors().push_back(text); }

    std::string Write(const std::string& text) {
        // The file name is fixed, so a second call in a test overwrites the first input. The
        // stream is a temporary that closes at the end of its statement, which makes the file
        // complete when the path is returned.
        std::string path = dir + "/in.apt";
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // The statements of path as describe tells them; with change, each record is handed to it
    // (with its index) and given back to the reader, else freed.
    template <class Describe>
    std::vector<std::string> ReadGivingBack(const std::string& path, Describe describe,
                                            const std::function<void(ZelStatement*, int)>& change) {
        std::vector<std::string> out;
        ClReader r(ctx);
        EXPECT_TRUE(r.OpenFile(path.c_str()));
        ZelStatement* s = nullptr;
        // The loop ends at a damaged line just as at the end of the file, without telling which;
        // the callers therefore check the number of statements.
        for (int k = 0; r.Next(s) == ClReader::Result::Statement; ++k) {
            out.push_back(describe(s));
            if (!change) {
                zel::lang::FreeStatement(s);
                continue;
            }
            // The description was taken before change touches the record, so it shows what the
            // reader delivered. After Recycle the record is the reader's again and must not be
            // used here.
            change(s, k);
            r.Recycle(s);
        }
        return out;
    }
    // Statements as "line:text", then "END" or "DAMAGED line: problem".
    std::vector<std::string> ReadAll(ClReader& r) {
        std::vector<std::string> out;
        for (;;) {
            ZelStatement* s = nullptr;
            ClReader::Result res = r.Next(s);
            if (res == ClReader::Result::End) {
                // LinesRead counts physical lines, blank and comment ones included, whereas
                // StatementLine is the line on which a statement began.
                out.push_back("END " + std::to_string(r.LinesRead()));
                return out;
            }
            if (res == ClReader::Result::Damaged) {
                out.push_back("DAMAGED " + std::to_string(r.ProblemLine()) + ": " + r.Problem());
                return out;
            }
            out.push_back(std::to_string(r.StatementLine()) + ":" + s->text);
            zel::lang::FreeStatement(s);
        }
    }

    GlVar ctx = nullptr;
    std::string dir;
};

struct ReadCase {
    const char* name;
    std::string input;
    std::vector<std::string> expected;
};

TEST_F(ReaderTest, LinesToStatements) {
    const std::vector<ReadCase> cases = {
        {"continuation, comments, blank lines, CRLF",
         "$$ header comment\r\nPARTNO TEST\r\n\r\nGOTO/1,$\r\n   2,$  \r\n 3 $$ end of move\r\n  \r\nCOOLNT/ON\r\n",
         {"2:PARTNO/TEST", "4:GOTO/1,2,3", "8:COOLNT/ON", "END 8"}},
        {"last line without line end", "RAPID\nGOTO/0,0,5", {"1:RAPID", "2:GOTO/0,0,5", "END 2"}},
        {"a quoted $ does not continue", "PPRINT/'cost $'\nEND", {"1:PPRINT/'cost $'", "2:END", "END 2"}},
        {"broken statement", "RAPID\nGOTO/1,(2\nEND\n", {"1:RAPID", "DAMAGED 2: bad parameter (2"}},
        {"unterminated continuation", "RAPID\nGOTO/1,$\n2,$\n", {"1:RAPID", "DAMAGED 2: continuation without a next line"}},
        {"binary garbage", std::string("RAPID\nGO\x01\x02\xff\x00TO\nEND\n", 19), {"1:RAPID", "DAMAGED 2: binary data"}},
        // What CAM systems write.
        {"a $$ comment continued by $ keeps its lines",
         "$$-> CSYS / 1.0000000000, 0.0000000000, 0.0000000000, 0.0000000000,  $\n"
         "           0.0000000000, 1.0000000000, 0.0000000000, 0.0000000000,  $\n"
         "           0.0000000000, 0.0000000000, 1.0000000000, 0.0000000000\n"
         "GOTO / 1.0000, 2.0000, 3.0000\n",
         {"4:GOTO/1.0000,2.0000,3.0000", "END 4"}},
        {"a comment after a statement continues too, over blank lines",
         "RAPID $$ approach $\n\n   1, 2, 3\nGOTO/1,2,3\n", {"1:RAPID", "4:GOTO/1,2,3", "END 4"}},
        {"banners of $ do not continue", "$$$$$$$$$$$$$$$$\nLOADTL/1\n$$ ---- $$\nEND\n",
         {"2:LOADTL/1", "4:END", "END 4"}},
        {"tool and operation notes", "$$->MFGNO / BRACKET\n$$->FEATNO / 51\n$$-> CUTTER / 10.000000\nLOADTL / 1\n",
         {"4:LOADTL/1", "END 4"}},
        {"blank lines and tabs", "\n\t\nSPINDL/\t1200,\tCLW\t\n \t \n\tRAPID\n", {"3:SPINDL/1200,CLW", "5:RAPID", "END 5"}},
        {"unquoted texts keep $ and $$",
         "PPRINT COST $5, $$ NOT A COMMENT\nPPRINT -----$\nPARTNO/ $$ 12 $$\nGOTO/1\n",
         {"1:PPRINT/COST $5, $$ NOT A COMMENT", "2:PPRINT/-----$", "3:PARTNO/$$ 12 $$", "4:GOTO/1", "END 4"}},
        {"an unquoted text goes on after a blank and $", "PPRINT LONG TEXT $\n   GOES ON\nEND\n",
         {"1:PPRINT/LONG TEXT GOES ON", "3:END", "END 3"}},
        {"a quoted text ends at its quote", "PPRINT/'A $$ B' $$ note\nINSERT 'G4 P1' $$ dwell $\n  1 s\nEND\n",
         {"1:PPRINT/'A $$ B'", "2:INSERT/'G4 P1'", "4:END", "END 4"}},
        {"numbers at line ends, comments and blanks",
         "GOTO/1,2,3.5\r\nGOTO/4,5,6$$ note\nGOTO/7e1,8,9  \nGOTO/1e\n",
         {"1:GOTO/1,2,3.5", "2:GOTO/4,5,6", "3:GOTO/7e1,8,9", "DAMAGED 4: bad parameter 1e"}},
        {"lower-case words", "goto/1,2,3\nspindl/rpm,1200,clw\nfedrat/ mmpm , 250\npprint Lower Case Kept\n",
         {"1:GOTO/1,2,3", "2:SPINDL/RPM,1200,CLW", "3:FEDRAT/MMPM,250", "4:PPRINT/Lower Case Kept", "END 4"}},
    };
    for (const ReadCase& c : cases) {
        ClReader r(ctx);
        ASSERT_TRUE(r.OpenFile(Write(c.input).c_str())) << c.name;
        EXPECT_EQ(ReadAll(r), c.expected) << c.name;
    }
}

// Lines handed out where they lie in the read buffer, and those across its refills, read the same.
TEST_F(ReaderTest, LinesAcrossBufferRefills) {
    std::string input, line = "GOTO/12.125,-3.5,0.25\n";
    const int count = 9000;  // well over one buffer
    // One line in seven is short and ends in CRLF, so the line lengths vary where the buffer is
    // refilled. With 22 and 7 bytes a line, the input comes to about 178,000 bytes.
    for (int k = 0; k < count; ++k) input += k % 7 == 3 ? "RAPID\r\n" : line;
    input += "GOTO/1,2,3";
    ClReader r(ctx);
    ASSERT_TRUE(r.OpenFile(Write(input).c_str()));
    std::vector<std::string> all = ReadAll(r);
    // 9000 lines, the last GOTO without a line end, and the END entry make 9002.
    ASSERT_EQ(all.size(), static_cast<size_t>(count) + 2);
    for (int k = 0; k < count; ++k)
        EXPECT_EQ(all[static_cast<size_t>(k)], std::to_string(k + 1) + (k % 7 == 3 ? ":RAPID" : ":GOTO/12.125,-3.5,0.25"));
    EXPECT_EQ(all[count], std::to_string(count + 1) + ":GOTO/1,2,3");
    EXPECT_EQ(all.back(), "END " + std::to_string(count + 1));
}

// Each number of a file line is the double the general number reader makes of its text, to the
// bit, whatever its form (short decimals, long ones, exponents, signs, a point at either end).
TEST_F(ReaderTest, NumbersOfLinesReadAsTheNumberReaderReadsThem) {
    // Several values sit at the limits of a double: 9007199254740993 is 2^53 + 1, which has no
    // exact double and must be rounded, and -0 differs from 0 in its sign bit. "7e" is no number
    // and must stay last, because the loop below stops at it.
    const std::vector<std::string> numbers = {
        "0", "-0", "-0.000", "+1.5", "5.", ".5", "-.25", "12.375", "-4.500", "0.1", "0.3", "2.675",
        "123456789012345", "12345678.9012345", "-0.000000000000001", "1234567890123456", "9007199254740993",
        "0.1234567890123456789012", "00000000000000000001.5", "1e5", "-1.5E-3", "1.7976931348623157e308",
        "4.35", "1234.5678", "99999.999999", "0.000123", "0.0000000000000000000001", "1234567", "-1234567",
        "12345678", "123456.7", "-1234.567", "+1234.567", "1.234567", "1.2345678", "12345.678", "0.0000001", "+.5",
        "99.", "-99.", "1.5e3", "0.5E1", "-3e-2", "0.125", "1.500e2", "-2.625E-1", ".125", "-.375",
        "123456789012.345", "-1234567890123.456", "7e"};
    std::string input;
    // Written twice, a number is read once up to a comma and once up to the line end.
    for (const std::string& n : numbers) input += "GOTO/" + n + "," + n + "\n";
    ClReader r(ctx);
    ASSERT_TRUE(r.OpenFile(Write(input).c_str()));
    for (const std::string& n : numbers) {
        ZelStatement* s = nullptr;
        double want = 0;
        // ParseReal answers how many characters it used, so an answer other than the full length
        // means that the text as a whole is no number.
        if (zel::ParseReal(n.c_str(), want) != n.size()) {  // no number: a damaged line, last of the table
            EXPECT_EQ(r.Next(s), ClReader::Result::Damaged) << n;
            break;
        }
        ASSERT_EQ(r.Next(s), ClReader::Result::Statement) << n;
        ASSERT_EQ(s->nparams, 2) << n;
        for (int k = 0; k < 2; ++k) {
            // The bytes are compared because == would take -0 for 0 and so miss a lost sign.
            EXPECT_EQ(std::memcmp(&s->params[k].d, &want, sizeof want), 0) << n << ": " << s->params[k].d;
            EXPECT_STREQ(s->params[k].text, n.c_str());
        }
        r.Recycle(s);
    }
}

TEST_F(ReaderTest, BinaryGarbageWithNulBytes) {
    std::string path = dir + "/bin.apt";
    // The length is given because the text holds NULs; without it the string would end at the
    // first one and the file would be a plain RAPID line.
    std::ofstream(path, std::ios::binary) << std::string("RAPID\n\0\0\0GOTO\n", 15);
    ClReader r(ctx);
    ASSERT_TRUE(r.OpenFile(path.c_str()));
    EXPECT_EQ(ReadAll(r), (std::vector<std::string>{"1:RAPID", "DAMAGED 2: binary data"}));
}

// A NUL where a number or a major word ends is no line end.
TEST_F(ReaderTest, NulBytesInsideLines) {
    // What stands before the NUL would be a complete statement in each of these lines, yet none is
    // delivered: the line is refused as a whole. The lengths are given to keep the NULs in the
    // strings.
    const struct {
        std::string input;
        std::vector<std::string> expected;
    } cases[] = {
        {std::string("GOTO/1,2\0\nRAPID\n", 16), {"DAMAGED 1: binary data"}},
        {std::string("RAPID\nRAPID\0\n", 14), {"1:RAPID", "DAMAGED 2: binary data"}},
        {std::string("GOTO/1\0,2\n", 11), {"DAMAGED 1: binary data"}},
    };
    for (const auto& c : cases) {
        std::string path = dir + "/nul.apt";
        std::ofstream(path, std::ios::binary) << c.input;
        ClReader r(ctx);
        ASSERT_TRUE(r.OpenFile(path.c_str()));
        EXPECT_EQ(ReadAll(r), c.expected);
    }
}

TEST_F(ReaderTest, LineTooLongIsReportedAndSkipped) {
    std::string big(1100000, 'X');
    ClReader r(ctx);
    ASSERT_TRUE(r.OpenFile(Write("RAPID\nPPRINT " + big + "\nEND\n").c_str()));
    EXPECT_EQ(ReadAll(r), (std::vector<std::string>{"1:RAPID", "3:END", "END 3"}));
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0], "line too long: 2");
}

TEST_F(ReaderTest, MissingFileDoesNotOpen) {
    ClReader r(ctx);
    EXPECT_FALSE(r.OpenFile((dir + "/none.apt").c_str()));
}

TEST_F(ReaderTest, TestLineListContinuesAcrossNodes) {
    ZelStrNode* list = ZelAPI_POST_AddToList(nullptr, "RAPID");
    // AddToList appends at the end even when it is given the first node and answers with the new
    // node, so last is the END node and OpenList has to go back to the head. Nodes count as lines:
    // GOTO takes nodes 2 and 3, which puts END on 4. The list remains the test's to free.
    ZelAPI_POST_AddToList(list, "GOTO/1,$");
    ZelAPI_POST_AddToList(list, "2,3");
    ZelStrNode* last = ZelAPI_POST_AddToList(list, "END");
    ClReader r(ctx);
    r.OpenList(last);  // any node of the list
    EXPECT_EQ(ReadAll(r), (std::vector<std::string>{"1:RAPID", "2:GOTO/1,2,3", "4:END", "END 4"}));
    ZelAPI_POST_DspModl(list);
}

TEST_F(ReaderTest, PhysicalLinesKeptForTheDebugger) {
    ClReader r(ctx);
    // Asked for before the reading starts. The statement then carries its physical lines as they
    // were written, with the $ and the leading blanks that its joined text no longer shows.
    r.KeepLines(true);
    ASSERT_TRUE(r.OpenFile(Write("GOTO/1,$\n  2,3\n").c_str()));
    ZelStatement* s = nullptr;
    ASSERT_EQ(r.Next(s), ClReader::Result::Statement);
    ASSERT_NE(s->lines, nullptr);
    EXPECT_STREQ(s->lines->text, "GOTO/1,$");
    ASSERT_NE(s->lines->next, nullptr);
    EXPECT_STREQ(s->lines->next->text, "  2,3");
    zel::lang::FreeStatement(s);
}

// Records given back are made over again: what is read is the same, whatever the records held
// before (more or fewer parameters, longer or shorter texts, records made elsewhere).
TEST_F(ReaderTest, RecycledRecordsReadTheSame) {
    std::string longText(300, 'L'), longWord = "W" + std::string(40, 'Q');
    std::string input = "GOTO/1,2,3,0,0,1\nRAPID\nPPRINT " + longText + "\nSPINDL/1200,CLW\nLOADTL/3,'" +
                        longText + "'\nCOOLNT/" + longWord + ",ON,MIST\nGOTO/1.5,-2e1,.5\nFEDRAT/ 250\n"
                        "TOOL PATH/ZLEVEL.1,TOOL,T1 End Mill D 10\nEND\n";
    std::string path = Write(input);
    auto readAll = [&](bool recycle) {
        std::vector<std::string> out;
        ClReader r(ctx);
        EXPECT_TRUE(r.OpenFile(path.c_str()));
        // In both runs the reader gets a record it did not make, with eleven parameters, before
        // its first Next. Whatever statement is made in it must show nothing of the old contents.
        r.Recycle(zel::lang::ParseStatement("OTHER/1,2,3,4,5,6,7,8,9,'a text of some length',WORD"));
        ZelStatement* s = nullptr;
        while (r.Next(s) == ClReader::Result::Statement) {
            out.push_back(std::to_string(s->lineNo) + ":" + Describe(s));
            if (recycle) {
                r.Recycle(s);
            } else {
                zel::lang::FreeStatement(s);
            }
        }
        return out;
    };
    std::vector<std::string> fresh = readAll(false);
    // Comparing the two runs alone would pass if both were wrong in the same way, so the count and
    // two of the records are also held against fixed texts.
    ASSERT_EQ(fresh.size(), 10u);
    EXPECT_EQ(fresh[0], "1:GOTO|GOTO/1,2,3,0,0,1|1:1,1:2,1:3,1:0,1:0,1:1");
    EXPECT_EQ(fresh[4], "5:LOADTL|LOADTL/3,'" + longText + "'|1:3,3:" + longText);
    EXPECT_EQ(readAll(true), fresh);
}

// Records given back are written over by the next statements of as many numbers, whatever their
// users left in them (option words, texts taken away or made longer, physical lines).
TEST_F(ReaderTest, RecordsGivenBackWholeReadTheSame) {
    std::string path = Write("GOTO/1,2,3\nGOTO/10.125,-20.5,30.0625\nGOTO/1,2,3\n"
                             "GOTO/123456.123456789,-98765.4321,0.000000000001\nGOTO/1,2,3\nRAPID\nRAPID\n"
                             "FROM/0,0,0,0,0,1\nFROM/1,1,1,0,0,1\nGOTO/4,5,6\nGOTO/7,8,9\nGOTO/1,1,1\nEND\n");
    // Describe shows neither code, flags nor keys, and not the texts of numbers, which is where
    // leftovers of an earlier user could hide.
    auto describe = [](ZelStatement* s) {
        std::string line = std::to_string(s->lineNo) + ":" + Describe(s) + ":" + std::to_string(s->code) + "," +
                           std::to_string(s->flags);
        for (int p = 0; p < s->nparams; ++p)
            line += std::string("|") + (s->params[p].text ? s->params[p].text : "(null)") +
                    (s->params[p].key ? s->params[p].key : "");
        return line;
    };
    auto change = [](ZelStatement* s, int k) {
        // Whatever is given back has nonzero flags and code. In addition the second record gets an
        // option word, the third loses a text, the fifth gets a longer text and the tenth a
        // physical line. Texts are released with free and made with strdup, since the record owns
        // them as malloc'ed memory.
        s->flags = 7;
        s->code = 9;
        if (k == 1) s->params[0].key = strdup("KEY");
        if (k == 2) {
            std::free(s->params[1].text);
            s->params[1].text = nullptr;
        }
        if (k == 4) {
            std::free(s->params[2].text);
            s->params[2].text = strdup("a longer text than any number of the input");
        }
        if (k == 9) s->lines = ZelAPI_POST_AddToList(nullptr, "GOTO/4,5,6");
    };
    auto readAll = [&](bool recycle) {
        // Without recycling the function is empty, which makes ReadGivingBack free the records;
        // that undisturbed reading is what the other is compared with.
        return ReadGivingBack(path, describe, recycle ? std::function<void(ZelStatement*, int)>(change) : nullptr);
    };
    std::vector<std::string> fresh = readAll(false);
    ASSERT_EQ(fresh.size(), 13u);
    // The 0,0 after the parameters are code and flags of a fresh record, so a 9 or 7 left over
    // would show.
    EXPECT_EQ(fresh[3], "4:GOTO|GOTO/123456.123456789,-98765.4321,0.000000000001|1:123456,1:-98765.4,1:1e-12:0,0"
                        "|123456.123456789|-98765.4321|0.000000000001");
    EXPECT_EQ(readAll(true), fresh);
}

// Lines whose count of numbers changes from one to the next (moves between feeds, rapids and longer
// moves) read the same with records given back as without, a record of another count waiting for
// a line of its count with whatever its user left in it (option words, a text taken away).
TEST_F(ReaderTest, RecordsGivenBackWaitForLinesOfTheirCount) {
    std::string path = Write("GOTO/1,2,3\nFEDRAT/100\nGOTO/4,5,6\nFEDRAT/200\nGOTO/7,8,9\nRAPID\nGOTO/1.5,2.5,3.5\n"
                             "RAPID\nFROM/0,0,0,0,0,1\nGOTO/9,9,9\nFROM/1,1,1,0,0,1\nGOTO/8,8,8\nFEDRAT/300\n"
                             "FEDRAT/400\nGOTO/0,0,0\nEND\n");
    auto describe = [](ZelStatement* s) {
        std::string line = std::to_string(s->lineNo) + ":" + Describe(s);
        for (int p = 0; p < s->nparams; ++p)
            line += std::string("|") + s->params[p].text + (s->params[p].key ? s->params[p].key : "");
        return line;
    };
    auto change = [](ZelStatement* s, int k) {
        // The option word goes on the third number of GOTO/1,2,3, and the text is taken from
        // FEDRAT/100. The next lines with three numbers and with one are GOTO/4,5,6 and
        // FEDRAT/200, both checked below: a key left behind would make the first end in 6KEY.
        if (k == 0) s->params[2].key = strdup("KEY");
        if (k == 1) {
            std::free(s->params[0].text);
            s->params[0].text = nullptr;
        }
    };
    auto readAll = [&](bool recycle) {
        return ReadGivingBack(path, describe, recycle ? std::function<void(ZelStatement*, int)>(change) : nullptr);
    };
    std::vector<std::string> fresh = readAll(false);
    ASSERT_EQ(fresh.size(), 16u);
    EXPECT_EQ(fresh[2], "3:GOTO|GOTO/4,5,6|1:4,1:5,1:6|4|5|6");
    EXPECT_EQ(fresh[3], "4:FEDRAT|FEDRAT/200|1:200|200");
    EXPECT_EQ(readAll(true), fresh);
}

// A record given back keeps its major word only when the next line's is the same word, not one that
// starts or ends it (short and long words, after blanks, in lower case, at the end of the file).
TEST_F(ReaderTest, RecordsGivenBackTakeTheNextMajorWord) {
    // GO, GOTO, GOT and GOTOX begin alike, and the later words have 7, 8, 10 and 9 letters, so a
    // comparison of too few characters would keep the wrong word. The last line has no line end.
    std::string path = Write("GO/1\nGOTO/1\nGOT/1\nGOTO/2\nGOTOX/3\nGOTO/4\nABCDEFG/5\nABCDEFGH/6\nABCDEFG/7\n"
                             "ABCDEFGHIJ/8\nABCDEFGHI/9\nA/8\nAB/9\nA/10\nGOTO/4\n  GOTO/6\ngoto/7\nGOTO/5");
    for (bool recycle : {false, true}) {
        std::vector<std::string> out;
        ClReader r(ctx);
        ASSERT_TRUE(r.OpenFile(path.c_str()));
        ZelStatement* s = nullptr;
        while (r.Next(s) == ClReader::Result::Statement) {
            out.push_back(std::string(s->major) + "|" + s->text);
            if (recycle)
                r.Recycle(s);
            else
                zel::lang::FreeStatement(s);
        }
        EXPECT_EQ(out, (std::vector<std::string>{"GO|GO/1", "GOTO|GOTO/1", "GOT|GOT/1", "GOTO|GOTO/2", "GOTOX|GOTOX/3",
                                                 "GOTO|GOTO/4", "ABCDEFG|ABCDEFG/5", "ABCDEFGH|ABCDEFGH/6",
                                                 "ABCDEFG|ABCDEFG/7", "ABCDEFGHIJ|ABCDEFGHIJ/8", "ABCDEFGHI|ABCDEFGHI/9",
                                                 "A|A/8", "AB|AB/9", "A|A/10", "GOTO|GOTO/4", "GOTO|GOTO/6", "GOTO|GOTO/7",
                                                 "GOTO|GOTO/5"}))
            << recycle;
    }
}

// ReadGoto tells only statements whose major word is GOTO and whose parameters are all numbers: not
// a longer word that starts with GOTO, nor a word after blanks, while GOTO is the word seen last.
TEST_F(ReaderTest, ReadGotoTellsOnlyGotoOfNumbers) {
    std::string path = Write("GOTO/1,2,3\nGOTO/4,5,6\nGOTOXYZW/1,2,3\nGOTO/7,8,9\n  FROM/1,2,3\nGOTO/1,2\nGOTO/1,2,3\n"
                             "GOTO/A,2,3\nGOTO/4,5,6\nGOTOX/1,2,3\nGOTO/1,2,3\nGOTO/1,2\nGOTO/3,4\nGOTO/5,6\n");
    ClReader r(ctx);
    ASSERT_TRUE(r.OpenFile(path.c_str()));
    ZelStatement* s = nullptr;
    int told = 0;
    while (r.Next(s) == ClReader::Result::Statement) {
        // ReadGoto speaks of the statement Next delivered last, so it is asked before the record
        // goes back. How many statements are told is not fixed by this test.
        if (r.ReadGoto()) {
            ++told;
            EXPECT_STREQ(s->major, "GOTO") << s->text;
            for (int p = 0; p < s->nparams; ++p) EXPECT_EQ(s->params[p].kind, 1) << s->text;
        }
        r.Recycle(s);
    }
    // Without this, an answer of false throughout would pass.
    EXPECT_GT(told, 0);
}

// Lines that leave the quick way part way through their numbers (a word, more or fewer numbers,
// a comment, a line end after a blank) read the same with records given back as without.
TEST_F(ReaderTest, RecordsGivenBackUnderLinesLeftPartWay) {
    // GOTO/1,2,X begins like the lines of three numbers before it, and the difference shows up at
    // the third parameter. By then the earlier numbers may have been written into a waiting
    // record, so this must not spoil the statement nor the ones after it. Four numbers, two
    // numbers and a trailing comment test the same.
    std::string path = Write("GOTO/1,2,3\nGOTO/4,5,6\nGOTO/1,2,X\nGOTO/7,8,9\nGOTO/1,2,3,4\nGOTO/5.5,6\n"
                             "GOTO/1,2,3 $$ note\nGOTO/9,8,7 \r\nGOTO/3,2,1\nRAPID\nGOTO/0.5,0.25,-1\nGOTO/1,2,3e\n");
    auto readAll = [&](bool recycle) {
        std::vector<std::string> out;
        ClReader r(ctx);
        EXPECT_TRUE(r.OpenFile(path.c_str()));
        ZelStatement* s = nullptr;
        ClReader::Result res;
        // res is kept outside the loop because the way the reading ends is part of the result:
        // both runs must stop at 3e with the same problem. Eleven statements and that entry make
        // the 12 below.
        while ((res = r.Next(s)) == ClReader::Result::Statement) {
            std::string line = std::to_string(s->lineNo) + ":" + Describe(s);
            for (int p = 0; p < s->nparams; ++p) line += std::string("|") + s->params[p].text;
            out.push_back(line);
            if (recycle)
                r.Recycle(s);
            else
                zel::lang::FreeStatement(s);
        }
        out.push_back(res == ClReader::Result::End ? "END" : "DAMAGED " + r.Problem());
        return out;
    };
    std::vector<std::string> fresh = readAll(false);
    ASSERT_EQ(fresh.size(), 12u);
    EXPECT_EQ(fresh[2], "3:GOTO|GOTO/1,2,X|1:1,1:2,4:X|1|2|X");
    EXPECT_EQ(fresh.back(), "DAMAGED bad parameter 3e");
    EXPECT_EQ(readAll(true), fresh);
}

// A statement text need not end in a NUL: a number at its end is read to its end only.
TEST(ClStatementView, NumberAtTheEndOfAView) {
    std::string problem;
    // The view ends after ten characters, at GOTO/1,2,3, but 5e follows in memory. Reading past
    // the end would give 35 or refuse 35e.
    std::string_view text = std::string_view("GOTO/1,2,35e").substr(0, 10);
    ZelStatement* s = zel::post::ParseClStatement(text, ClDefinition(), 1, problem);
    ASSERT_NE(s, nullptr) << problem;
    EXPECT_EQ(Describe(s), "GOTO|GOTO/1,2,3|1:1,1:2,1:3");
    zel::lang::FreeStatement(s);
}

// The definition file of the reports fixture: GOTO -> GO, CLW -> CW, PARTNO a string word, and
// CYCLE/DRILL,#,@ -> DRILL/#,@,# with CLDATAN.1, CLDATAM.1 (the fixed DRILL) and CLDATAN.1*2.
TEST_F(ReaderTest, DefinitionAppliedToEveryStatement) {
    ASSERT_TRUE(zel::project::LoadDefinitionFile(ctx, ZEL_TESTDATA_DIR "/reports/cldata01.def"));
    // The two definitions treat their words differently: LABEL keeps "a, b" as one text with its
    // comma, whereas TOOLNAME yields a word raised to FLAT_6, although the statement text still
    // says flat_6.
    ZelAPI_POST_AptDefLaod(ctx, "LABEL", "STRING", 'S');
    ZelAPI_POST_AptDefLaod(ctx, "TOOLNAME", "WOARD", 'S');
    ClReader r(ctx);
    ASSERT_TRUE(r.OpenFile(Write("GOTO/1,2,3\nCIRCLE/CLW,5\nCYCLE/DRILL,2.5,RAPTO\nCYCLE/DRILL,2.5,3\n"
                                 "LABEL a, b\nTOOLNAME flat_6\n")
                               .c_str()));
    std::vector<std::string> got;
    for (;;) {
        ZelStatement* s = nullptr;
        if (r.Next(s) != ClReader::Result::Statement) break;
        got.push_back(Describe(s));
        zel::lang::FreeStatement(s);
    }
    // CYCLE/DRILL,2.5,RAPTO fits DRILL,#,@ and gives 2.5, DRILL and 2.5 * 2 = 5. CYCLE/DRILL,2.5,3
    // has a number where @ wants a word, so it stays a CYCLE statement.
    EXPECT_EQ(got, (std::vector<std::string>{
                       "GO|GO/1,2,3|1:1,1:2,1:3",
                       "CIRCLE|CIRCLE/CW,5|4:CW,1:5",
                       "DRILL|DRILL/2.5,DRILL,5|1:2.5,4:DRILL,1:5",
                       "CYCLE|CYCLE/DRILL,2.5,3|4:DRILL,1:2.5,1:3",
                       "LABEL|LABEL/a, b|3:a, b",
                       "TOOLNAME|TOOLNAME/flat_6|4:FLAT_6",
                   }));
}

}  // namespace
