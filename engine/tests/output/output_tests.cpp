// The block writer driven by macros: modal output, numbering, SORT, USE and USE1 lists, code
// limits, tape format, output records, controller limits and the variable families.
#include <cstring>

#include "base/lists.h"
#include "core/messages.h"
#include "core/settings.h"
#include "lang/env.h"
#include "output_fixture.h"
#include "post/output.h"
#include "post/runfns.h"
#include "project/controller.h"
#include "project/reports.h"
#include "project/store.h"
#include "zelapi.h"

namespace {

using outtest::OutputFixture;
using outtest::ReadFile;

// A three-axis controller: N (4 digits), X Y Z (4.3), F (4.1), S not modal; MOTION POSITION G00 /
// LINEAR G01, COOLNT ON M08 / OFF M09, PLANE XY G17, DIST ABS G90.
class BlockTest : public OutputFixture {
protected:
    void SetUp() override {
        OutputFixture::SetUp();
        Reg("N", [](ZelRegister* r) {
            r->format->decDigits = 0;
            r->format->decPoint = 'N';
        });
        for (const char* a : {"X", "Y", "Z"}) Reg(a);
        Reg("F", [](ZelRegister* r) { r->format->decDigits = 1; });
        Reg("S", [](ZelRegister* r) {
            r->modal = 0;
            r->format->decDigits = 0;
            r->format->intDec = 'N';
        });
        Code("MOTION.POSITION.G00", "X,Y,Z");
        Code("MOTION.LINEAR.G01", "X,Y,Z,F");
        Code("COOLNT.ON.M08");
        Code("COOLNT.OFF.M09");
        Code("PLANE.XY.G17");
        Code("DIST.ABS.G90");
    }
    ZelTape* Tape() { return zel::project::Tape(ctx); }
    std::vector<std::string> Blocks() {
        std::vector<std::string> out;
        for (ZelOutRec* r = ctx->output->first; r; r = r->next) {
            if (r->type != 1) continue;
            std::string t;
            for (ZelWord* w = r->block->first; w; w = w->next)
                t += std::string(w->flags & 0x40 ? " " : "") + (w->address ? w->address : "") + (w->value ? w->value : "");
            out.push_back(t);
        }
        return out;
    }
};

TEST_F(BlockTest, ModalRulesOfRegistersAndModes) {
    Reg("W", [](ZelRegister* r) { r->format->incr = 'Y'; });  // incremental: out while it moves
    std::string nc = Post(R"(MODE.MOTION = 'LINEAR'
REGISTER.F.VALUE = 500
REGISTER.X.VALUE = 1
OUTPUT(MODE.MODAL.MOTION, NEWLIN)
REGISTER.X.VALUE = 2
OUTPUT(MODE.MODAL.MOTION, NEWLIN)
OUTPUT(MODE.MODAL.MOTION, NEWLIN)
OUTPUT(NEWLIN)
REGISTER.X.MODAL = 'N'
OUTPUT(REGISTER.X, NEWLIN)
OUTPUT(REGISTER.X, NEWLIN)
REGISTER.S.VALUE = 1000
OUTPUT(REGISTER.S, NEWLIN)
OUTPUT(REGISTER.S, NEWLIN)
OUTPUT(MODE.COOLNT.ON, 'TEXT', 5, NEWLIN)
MODE.COOLNT = 'ON'
OUTPUT(MODE.MODAL.COOLNT, NEWLIN)
MODE.COOLNT = 'OFF'
OUTPUT(MODE.MODAL.COOLNT, NEWLIN)
REGISTER.X.VALUE = 3
OUTPUT(REGISTER.X, REGISTER.X, MODE.COOLNT.OFF, MODE.COOLNT.OFF, NEWLIN)
REGISTER.W.VALUE = 10
OUTPUT(REGISTER.W, NEWLIN)
REGISTER.W.VALUE = 15
OUTPUT(REGISTER.W, NEWLIN)
REGISTER.W.VALUE = 20
OUTPUT(REGISTER.W, NEWLIN)
OUTPUT(REGISTER.W, NEWLIN))");
    EXPECT_EQ(nc,
              "G01 X1. Y0. Z0. F500.\n"
              "X2.\n"
              "\n"
              "X2.\n"
              "S1000\n"
              "S1000\n"
              "M08 TEXT 5\n"
              "M09\n"
              "X3. M09\n"
              "W10.\n"
              "W5.\n"
              "W5.\n");
    EXPECT_TRUE(errors().empty()) << errors()[0];
}

// A modal register named again with the value it wrote: left out without formatting only where its
// format would give the same text; formulas, units, changed formats and texts go the general way.
TEST_F(BlockTest, ModalRegisterNamedAgainWithItsValue) {
    const struct {
        const char* name;
        const char* setup;
        const char* between;
        const char* nc;
    } cases[] = {
        {"plain", "", "", "X1.25\nX2.\n"},
        {"units of another case", "REGISTER.X.UNIT = 'mm'", "", "X1.25\nX2.\n"},
        {"units converted", "REGISTER.X.UNIT = 'INCH'", "", "X31.75\nX50.8\n"},
        {"empty formula", "REGISTER.X.FORMULA = ''", "", "X1.25\nX2.\n"},
        {"formula", "REGISTER.X.FORMULA = '?*2'", "", "X2.5\nX4.\n"},
        {"its format changed", "", "REGISTER.X.DECIMAL = 1", "X1.25\nX1.3\nX2.\n"},
        {"another format changed", "", "REGISTER.Y.DECIMAL = 1", "X1.25\nX2.\n"},
        {"forced", "", "REGISTER.X.MODAL = 'N'", "X1.25\nX1.25\nX2.\n"},
        {"a text", "REGISTER.X.VALUE = 'A1'", "", "XA1\nX2.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        errors().clear();
        std::string nc = Post(std::string("REGISTER.X.VALUE = 1.25\n") + c.setup + "\nOUTPUT(REGISTER.X, NEWLIN)\n" + c.between +
                              "\nOUTPUT(REGISTER.X, NEWLIN)\nOUTPUT(REGISTER.X, NEWLIN)\nREGISTER.X.VALUE = 2\n"
                              "OUTPUT(REGISTER.X, NEWLIN)\nOUTPUT(REGISTER.X, NEWLIN)");
        EXPECT_EQ(nc, c.nc);
        EXPECT_TRUE(errors().empty());
    }
}

// A MODE.MODAL value kept in a variable goes by its own group's rule, whichever group's value was made
// last.
TEST_F(BlockTest, KeptModalValuesKeepTheirGroup) {
    std::string nc = Post(R"(MODE.COOLNT = 'ON'
MODE.MOTION = 'LINEAR'
C = MODE.MODAL.COOLNT
M = MODE.MODAL.MOTION
OUTPUT(C, NEWLIN)
OUTPUT(C, 'A', NEWLIN)
MODE.COOLNT = 'OFF'
C = MODE.MODAL.COOLNT
OUTPUT(M, C, NEWLIN)
OUTPUT(M, C, 'B', NEWLIN))");
    EXPECT_EQ(nc, "M08\nA\nG01 X0. Y0. Z0. F0. M09\nB\n");
    EXPECT_TRUE(errors().empty());
}

// A kept MODE.MODAL value still finds its group after many other groups' values were made since.
TEST_F(BlockTest, KeptModalValueOutlivesLaterModalValues) {
    std::string nc = Post(R"(MODE.COOLNT = 'ON'
MODE.MOTION = 'LINEAR'
M = MODE.MODAL.MOTION
I = 0
WHILE (I < 20)
   C = MODE.MODAL.COOLNT
   I = I + 1
ENDWHILE
OUTPUT(M, NEWLIN)
OUTPUT(M, 'A', NEWLIN)
OUTPUT(C, NEWLIN))");
    EXPECT_EQ(nc, "G01 X0. Y0. Z0. F0.\nA\nM08\n");
    EXPECT_TRUE(errors().empty());
}

// A register both in a code's USE list and named in the OUTPUT: one word, made from what the
// register holds when it is named; warnings are raised for each time it is formatted.
TEST_F(BlockTest, RegisterOfAUseListNamedAgain) {
    const struct {
        const char* name;
        const char* body;
        const char* block;
        size_t warnings;
    } cases[] = {
        {"same statement", "REGISTER.X.VALUE = 1.25\nOUTPUT(MODE.MODAL.MOTION, REGISTER.X, REGISTER.X, NEWLIN)",
         "G01 X1.25 Y0. Z0. F500.", 0},
        {"formula", "REGISTER.X.FORMULA = '?*2'\nREGISTER.X.VALUE = 1.25\nOUTPUT(MODE.MODAL.MOTION, REGISTER.X, NEWLIN)",
         "G01 X2.5 Y0. Z0. F500.", 0},
        {"warned each time", "REGISTER.X.MAXIMUM = 1\nREGISTER.X.VALUE = 1.25\nOUTPUT(MODE.MODAL.MOTION, REGISTER.X, NEWLIN)",
         "G01 X1.25 Y0. Z0. F500.", 2},
        {"forced, warned each time", "REGISTER.X.MAXIMUM = 1\nREGISTER.X.MODAL = 'N'\nREGISTER.X.VALUE = 1.25\nOUTPUT(MODE.MODAL.MOTION, REGISTER.X, NEWLIN)",
         "G01 X1.25 Y0. Z0. F500.", 2},
        {"not modal, warned", "REGISTER.S.MAXIMUM = 10\nREGISTER.S.VALUE = 1000\nOUTPUT(REGISTER.S, NEWLIN)\nOUTPUT(REGISTER.S, NEWLIN)",
         "S1000", 2},
        {"format changed in the block", "REGISTER.X.VALUE = 1.25\nOUTPUT(MODE.MODAL.MOTION)\nREGISTER.X.DECIMAL = 1\nOUTPUT(REGISTER.X, NEWLIN)",
         "G01 X1.3 Y0. Z0. F500.", 0},
        {"value changed in the block", "REGISTER.X.VALUE = 1.25\nOUTPUT(MODE.MODAL.MOTION)\nREGISTER.X.VALUE = 7\nOUTPUT(REGISTER.X, NEWLIN)",
         "G01 X7. Y0. Z0. F500.", 0},
        {"value changed in the statement", "REGISTER.X.VALUE = 1.25\nOUTPUT(MODE.MODAL.MOTION, REGISTER.X, NEWLIN)\nREGISTER.X.VALUE = 2\nOUTPUT(REGISTER.X, REGISTER.X, NEWLIN)",
         "X2.", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        errors().clear();
        Post(std::string("MODE.MOTION = 'LINEAR'\nREGISTER.F.VALUE = 500\n") + c.body);
        std::vector<std::string> b = Blocks();
        ASSERT_FALSE(b.empty());
        EXPECT_EQ(b.back(), c.block);
        EXPECT_EQ(errors().size(), c.warnings);
    }
}

TEST_F(BlockTest, OutputItemsThatAreNotValuesAreReported) {
    // 'A' stays pending when the statement fails and goes out at the end.
    std::string nc = Post("OUTPUT('A', UNSET_LOCAL, NEWLIN)\nOUTPUT(REGISTER.NOPE, NEWLIN)\nMODE.COOLNT = 'MIST'");
    EXPECT_EQ(nc, "A\n");
    ASSERT_EQ(errors().size(), 3u);
    EXPECT_EQ(errors()[0], "undefined variable UNSET_LOCAL");
    EXPECT_EQ(errors()[1], "undefined variable REGISTER.NOPE");
    EXPECT_EQ(errors()[2], "unknown member MODE.COOLNT.MIST");
}

// A member named with blanks or tabs around it, or in another case, is that member; SYSTEM.MOTION
// takes the name of the motion member set.
TEST_F(BlockTest, ModeMembersNamedWithBlanksOrInAnotherCase) {
    std::string nc = Post("MODE.COOLNT = ' ON\t'\nOUTPUT(MODE.MODAL.COOLNT, NEWLIN)\nMODE.COOLNT = 'off '\n"
                          "OUTPUT(MODE.MODAL.COOLNT, NEWLIN)\nMODE.MOTION = '\tposition'\nOUTPUT(SYSTEM.MOTION, NEWLIN)");
    EXPECT_EQ(nc, "M08\nM09\nPOSITION\n");
    EXPECT_TRUE(errors().empty());
}

// One statement setting a mode by texts that change, with no block written between: each text
// names its own member, members of equal length, short and long, told apart by their last letter.
TEST_F(BlockTest, ModeSetAgainByAnotherTextOfTheSameLength) {
    const struct {
        const char* first;
        const char* second;
    } cases[] = {
        {"A", "B"},
        {"FIFTEEN_LETTRA", "FIFTEEN_LETTRB"},
        {"FIFTEEN_LETTERA", "FIFTEEN_LETTERB"},
        {"SIXTEEN_LETTERSA", "SIXTEEN_LETTERSB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        Code((std::string("SPIN.") + c.first + ".M03").c_str());
        Code((std::string("SPIN.") + c.second + ".M04").c_str());
        std::string nc = Post(std::string("I = 0\nWHILE (I < 3)\n   T = '") + c.first + "'\n   IF (I = 1)\n      T = '" +
                              c.second + "'\n   ENDIF\n   MODE.SPIN = T\n   OUTPUT(MODE.MODAL.SPIN)\n   I = I + 1\nENDWHILE\nOUTPUT(NEWLIN)");
        EXPECT_EQ(nc, "M03 M04\n");  // the third M03 takes the first one's place
        EXPECT_TRUE(errors().empty());
    }
}

struct NumberCase {
    const char* name;
    const char* body;
    const char* expected;
    char lead = 'N';
};

TEST_F(BlockTest, BlockNumbering) {
    const NumberCase cases[] = {
        {"start and increment", "SEQNO(START=10,INCR=5,ON)\nOUTPUT('A',NEWLIN)\nOUTPUT('B',NEWLIN)", "N10 A\nN15 B\n"},
        {"every second block", "SEQNO(SPACE=2,ON)\nOUTPUT('A',NEWLIN)\nOUTPUT('B',NEWLIN)\nOUTPUT('C',NEWLIN)\nOUTPUT('D',NEWLIN)",
         "A\nN1 B\nC\nN2 D\n"},
        {"value only", "SEQNO(START=7,ON,\"@\")\nOUTPUT('A',NEWLIN)", "7 A\n"},
        {"register without format", "SEQNO(ON,\"K\")\nOUTPUT('A',NEWLIN)", "K1 A\n"},
        {"register format", "SEQNO(ON)\nOUTPUT('A',NEWLIN)", "N0001 A\n", 'Y'},
        {"blank after the number", "SYSTEM.CODE_SPACE = 0\nSEQNO(ON,ADDSPACE=1)\nOUTPUT('A','B',NEWLIN)", "N1 AB\n"},
        {"system switch and off", "SYSTEM.SEQNO_ON = 1\nOUTPUT('A',NEWLIN)\nSEQNO(OFF)\nOUTPUT('B',NEWLIN)", "N1 A\nB\n"},
        {"increment variable", "SEQNO(ON)\nSYSTEM.SEQNO_INCR = 10\nOUTPUT('A',NEWLIN)\nOUTPUT('B',NEWLIN)", "N1 A\nN11 B\n"},
        {"empty lines are not numbered", "SEQNO(ON)\nOUTPUT(NEWLIN)\nOUTPUT('A',NEWLIN)", "\nN1 A\n"},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.name);
        zel::project::FindRegister(ctx, "N")->format->lead = c.lead;
        EXPECT_EQ(Post(c.body), c.expected);
        EXPECT_TRUE(errors().empty());
    }
}

// A word is written under the register's name up to a "#" ("@" names without one), its value between
// the register's texts; the numbering word too.
TEST_F(BlockTest, RegisterWordsTakeTheirNameAndTexts) {
    Reg("A#2", [](ZelRegister* r) {
        r->initial = 1.5;
        r->space = 1;
        r->before = zel::TextDup("(");
        r->after = zel::TextDup(")");
    });
    Reg("@B", [](ZelRegister* r) { r->initial = 2; });
    Code("DRILL.ON.G81", "A#2,@B");
    ZelRegister* n = zel::project::FindRegister(ctx, "N");
    n->after = zel::TextDup(":");
    EXPECT_EQ(Post("SEQNO(ON)\nOUTPUT(MODE.DRILL.ON, NEWLIN)\nOUTPUT(MODE.DRILL.ON, NEWLIN)"), "N1: G81 A (1.5) 2.\nN2: G81\n");
    EXPECT_EQ(Blocks(), (std::vector<std::string>{"N1: G81 A (1.5) @B2.", "N2: G81"}));
    EXPECT_STREQ(zel::project::FindRegister(ctx, "A#2")->lastOut, "1.5");
    EXPECT_TRUE(errors().empty());
}

// Addresses and values kept in place and the longer ones, on the tape and in the block records: a
// value grown past its place by the register's texts, literals on either side of their place.
TEST_F(BlockTest, WordTextsOfEveryLength) {
    double value = 1;
    for (const char* name : {"FIFTEENLETTERSX", "SIXTEENLETTERSXY#1", "@A_NAME_OF_SEVENTEEN"})
        Reg(name, [&value](ZelRegister* r) { r->initial = value++; });
    Code("DRILL.ON.G81", "FIFTEENLETTERSX,SIXTEENLETTERSXY#1,@A_NAME_OF_SEVENTEEN");
    Reg("SEVENTEENLETTERSX");
    Reg("T", [](ZelRegister* r) {
        r->before = zel::TextDup("<twenty-nine letters of text ");
        r->after = zel::TextDup(">");
    });
    Reg("L", [](ZelRegister* r) {
        r->format->intDigits = 0;
        r->format->minimum = r->format->maximum = 0;
    });
    std::string nc = Post(R"(OUTPUT(MODE.DRILL.ON, NEWLIN)
REGISTER.SEVENTEENLETTERSX.VALUE = 4
OUTPUT(REGISTER.SEVENTEENLETTERSX, REGISTER.X, NEWLIN)
REGISTER.T.VALUE = 12
REGISTER.L.VALUE = 123456789012345
OUTPUT('a literal of thirty-one letters', 'and a literal of thirty-two ones', REGISTER.T, REGISTER.L, NEWLIN))");
    EXPECT_EQ(nc, "G81 FIFTEENLETTERSX1. SIXTEENLETTERSXY2. 3.\nSEVENTEENLETTERSX4. X0.\n"
                  "a literal of thirty-one letters and a literal of thirty-two ones T<twenty-nine letters of text 12.> "
                  "L123456789012345.\n");
    EXPECT_EQ(Blocks(), (std::vector<std::string>{
                            "G81 FIFTEENLETTERSX1. SIXTEENLETTERSXY2. @A_NAME_OF_SEVENTEEN3.", "SEVENTEENLETTERSX4. X0.",
                            "a literal of thirty-one letters and a literal of thirty-two ones T<twenty-nine letters of "
                            "text 12.> L123456789012345."}));
    EXPECT_STREQ(zel::project::FindRegister(ctx, "T")->lastOut, "12.");
    EXPECT_TRUE(errors().empty());
}

// Words of a long block are made again for later, shorter blocks of other kinds: nothing of the
// earlier words (texts, names, registers, the formatted value of a filled register) shows again.
TEST_F(BlockTest, LaterBlocksTakeNothingOfEarlierWords) {
    Reg("A", [](ZelRegister* r) {
        r->initial = 1.5;
        r->space = 1;
        r->before = zel::TextDup("(");
        r->after = zel::TextDup(")");
    });
    std::string nc = Post(R"(REGISTER.S.VALUE = 1200
REGISTER.F.VALUE = 250
REGISTER.X.VALUE = 1
OUTPUT(MODE.MOTION.LINEAR, REGISTER.A, 'LIT1', REGISTER.S, MODE.COOLNT.ON, 'A LITERAL LONGER THAN SIXTEEN', NEWLIN)
OUTPUT('ALSO LONGER THAN SIXTEEN BYTES', NEWLIN)
REGISTER.X.VALUE = 5
OUTPUT(REGISTER.S, REGISTER.X, NEWLIN)
REGISTER.X.VALUE = 6
OUTPUT('P', 'Q', REGISTER.X, MODE.COOLNT.OFF, NEWLIN)
REGISTER.A.VALUE = 2.5
OUTPUT(REGISTER.X, REGISTER.A, REGISTER.Y, NEWLIN)
OUTPUT(REGISTER.A, 'L', NEWLIN)
SEQNO(ON)
OUTPUT(REGISTER.S, NEWLIN))");
    EXPECT_EQ(nc,
              "G01 X1. Y0. Z0. F250. A (1.5) LIT1 S1200 M08 A LITERAL LONGER THAN SIXTEEN\n"
              "ALSO LONGER THAN SIXTEEN BYTES\n"
              "S1200 X5.\n"
              "P Q X6. M09\n"
              "A (2.5)\n"
              "L\n"
              "N1 S1200\n");
    EXPECT_EQ(Blocks(), (std::vector<std::string>{
                            "G01 X1. Y0. Z0. F250. A (1.5) LIT1 S1200 M08 A LITERAL LONGER THAN SIXTEEN",
                            "ALSO LONGER THAN SIXTEEN BYTES", "S1200 X5.", "P Q X6. M09", "A (2.5)", "L", "N1 S1200"}));
    std::vector<bool> addressed;
    for (ZelOutRec* r = ctx->output->first; r; r = r->next)
        if (r->type == 1)
            for (ZelWord* w = r->block->first; w; w = w->next) addressed.push_back(w->address != nullptr);
    EXPECT_EQ(addressed, (std::vector<bool>{false, true, true, true, true, true, false, true, false, false,
                                            false, true, true, false, false, true, false, true, false, true, true}));
    EXPECT_STREQ(zel::project::FindRegister(ctx, "A")->lastOut, "2.5");
    EXPECT_STREQ(zel::project::FindRegister(ctx, "X")->lastOut, "6.");
    EXPECT_TRUE(errors().empty()) << errors()[0];
}

TEST_F(BlockTest, SortOrdersWordsAndRecordedBlocks) {
    std::string nc = Post(R"(SORT(G, X, Y, 'LIT', M)
MODE.MOTION = 'LINEAR'
REGISTER.X.VALUE = 1
REGISTER.Y.VALUE = 2
REGISTER.F.VALUE = 100
OUTPUT(MODE.COOLNT.ON, 'LIT', REGISTER.Y, REGISTER.F, 'OTHER', REGISTER.X, MODE.MOTION.LINEAR, NEWLIN))");
    EXPECT_EQ(nc, "G01 X1. Y2. LIT M08 F100. OTHER Z0.\n");
    // The recorded block, reversed, comes back into output order.
    ZelBlock* b = ctx->output->first->block;
    std::vector<ZelWord*> words;
    for (ZelWord* w = b->first; w; w = w->next) words.push_back(w);
    std::reverse(words.begin(), words.end());
    for (size_t k = 0; k < words.size(); ++k) {
        words[k]->prev = k ? words[k - 1] : nullptr;
        words[k]->next = k + 1 < words.size() ? words[k + 1] : nullptr;
    }
    b->first = words.front();
    b->last = words.back();
    ZelAPI_POST_SortBlock(b);
    std::string order;
    for (ZelWord* w = b->first; w; w = w->next) order += std::string(w->address ? w->address : "") + w->value + ";";
    EXPECT_EQ(order, "G01;X1.;Y2.;LIT;M08;Z0.;OTHER;F100.;");
}

TEST_F(BlockTest, Use1AttachmentsGoWithTheNextBlockOfTheirFunctions) {
    std::string nc = Post(R"(CALL(USE1ADD/"MODE.MODAL.COOLNT", MODE.MOTION.LINEAR)
CALL(USE1SET/"S", LINEAR)
MODE.COOLNT = 'ON'
REGISTER.S.VALUE = 800
MODE.MOTION = 'POSITION'
REGISTER.X.VALUE = 1
OUTPUT(MODE.MODAL.MOTION, NEWLIN)
MODE.MOTION = 'LINEAR'
REGISTER.X.VALUE = 2
OUTPUT(MODE.MODAL.MOTION, NEWLIN)
REGISTER.X.VALUE = 3
OUTPUT(MODE.MODAL.MOTION, NEWLIN))");
    EXPECT_EQ(nc, "G00 X1. Y0. Z0.\nG01 X2. F0. M08 S800\nX3.\n");
    EXPECT_TRUE(errors().empty());
    ZelStatement* plain = zel::lang::ParseStatement("GOTO/1,2,3");
    EXPECT_FALSE(zel::post::SystemMacro(ctx, plain));
    zel::lang::FreeStatement(plain);
}

TEST_F(BlockTest, SurplusCodesGoIntoBlocksOfTheirOwn) {
    std::string nc = Post(R"(SYSTEM.MAX_GCODE = 1
SYSTEM.MAX_MCODE = 1
OUTPUT(MODE.PLANE.XY, MODE.DIST.ABS, MODE.MOTION.POSITION, MODE.COOLNT.ON, MODE.COOLNT.OFF, NEWLIN))");
    EXPECT_EQ(nc, "G90 M09\nG00\nG17 X0. Y0. Z0. M08\n");
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0], "too many codes in one block: G90 G00 M09");
}

struct TapeCase {
    const char* name;
    void (*tweak)(ZelTape*);
    const char* body;
    const char* expected;
};

TEST_F(BlockTest, TapeFormat) {
    const TapeCase cases[] = {
        {"file start and end", [](ZelTape* t) { t->startOfFile = zel::TextDup("%"); t->endOfFile = zel::TextDup("%"); },
         "OUTPUT('A',NEWLIN)", "%\nA\n%\n"},
        {"block texts and end of block",
         [](ZelTape* t) { t->blockStart = zel::TextDup("/"); t->blockEnd = zel::TextDup(";"); t->endOfBlock = zel::TextDup("\r\n"); },
         "OUTPUT('A','B',NEWLIN)", "/A B;\r\n"},
        {"system block texts win", [](ZelTape* t) { t->blockStart = zel::TextDup("/"); },
         "SYSTEM.BLOCK_BEGLINE = '>'\nSYSTEM.BLOCK_ADD = '<'\nOUTPUT('A',NEWLIN)", ">A<\n"},
        {"system block text made between blocks", [](ZelTape*) {},
         "OUTPUT('A',NEWLIN)\nSYSTEM.BLOCK_ADD = '<'\nOUTPUT('B',NEWLIN)\nSYSTEM.CODE_SPACE = 0\nOUTPUT('C','D',NEWLIN)",
         "A\nB<\nCD<\n"},
        {"alignment column", [](ZelTape* t) { t->alignColumn = 8; }, "SEQNO(ON)\nOUTPUT('A','B',NEWLIN)", "N1     A B\n"},
        {"line limit", [](ZelTape* t) { t->lineLimit = 12; t->continuation = zel::TextDup(" $"); },
         "OUTPUT('AAAA','BBBB','CCCC',NEWLIN)", "AAAA BBBB $\nCCCC\n"},
        {"line limit held with room for every blank and the continuation",
         [](ZelTape* t) { t->lineLimit = 16; t->continuation = zel::TextDup(" $"); }, "OUTPUT('AAAA','BBBB',NEWLIN)",
         "AAAA BBBB\n"},
        {"line limit passed by one", [](ZelTape* t) { t->lineLimit = 8; }, "OUTPUT('AAAA','BBBB',NEWLIN)",
         "AAAA\nBBBB\n"},
        {"line limit passed by the alignment", [](ZelTape* t) { t->alignColumn = 8; t->lineLimit = 10; },
         "SEQNO(ON)\nOUTPUT('AAAA',NEWLIN)", "N1\nAAAA\n"},
        {"no spaces", [](ZelTape*) {}, "SYSTEM.CODE_SPACE = 0\nOUTPUT('A','B',NEWLIN)", "AB\n"},
    };
    for (const TapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        zel::project::FreeTape(ctx->prj->tape);
        ctx->prj->tape = nullptr;
        c.tweak(Tape());
        EXPECT_EQ(Post(c.body), c.expected);
    }
}

int g_updates = 0;
void OnUpdate() { ++g_updates; }

TEST_F(BlockTest, RecordsJournalAndCallbacksOfEachBlock) {
    g_updates = 0;
    ZelAPI_LoadPostDbUpdatetapeCallback(&OnUpdate);
    ctx->debug->nextOutputRequest = 1;
    std::string nc = Post("SEQNO(ON)\nREGISTER.X.VALUE = 1\nOUTPUT(MODE.MOTION.POSITION, NEWLIN)\nOUTPUT(NEWLIN)");
    ZelAPI_LoadPostDbUpdatetapeCallback(nullptr);
    EXPECT_EQ(nc, "N1 G00 X1. Y0. Z0.\n\n");
    EXPECT_EQ(Blocks(), (std::vector<std::string>{"N1 G00 X1. Y0. Z0.", ""}));
    ZelWord* w = ctx->output->first->block->first;
    EXPECT_STREQ(w->address, "N");
    EXPECT_EQ(w->flags & 0x46u, 0x6u);
    EXPECT_EQ(w->next->flags & 0x46u, 0x46u);
    EXPECT_EQ(w->next->address, nullptr);  // a function word has no address
    EXPECT_EQ(g_updates, 2);
    EXPECT_EQ(ctx->debug->nextOutputRequest, 0);
    EXPECT_EQ(ctx->debug->breakRequest, 1);
    ctx->debug->breakRequest = 0;
    EXPECT_STREQ(ctx->tapeLine->text, "");
    EXPECT_EQ(ctx->tapeLine->newLinePending, 1);
    EXPECT_NE(std::find(journal().begin(), journal().end(), "< N1 G00 X1. Y0. Z0."), journal().end());
    // Registers keep what went out.
    EXPECT_STREQ(zel::project::FindRegister(ctx, "X")->lastOut, "1.");
}

GlVar g_tapeCtx = nullptr;
std::vector<std::string> g_tapeLines;
void OnTapeLine() {
    ZelTapeLine* t = g_tapeCtx->tapeLine;
    g_tapeLines.push_back(t->text ? t->text : "(none)");
    if (g_tapeLines.size() % 3 == 0) {  // the caller may put a text of its own in its place
        std::free(t->text);
        t->text = static_cast<char*>(std::malloc(1));
        t->text[0] = '\0';
    }
}

// The tape line after each block is the block's text, of any length around the short lines' copy,
// whatever storage the caller left in its place.
TEST_F(BlockTest, TapeLineIsEachBlocksText) {
    std::vector<std::string> lines;
    std::string body;
    for (size_t n : {1, 62, 63, 64, 65, 2, 130, 5, 63, 0, 64}) {
        std::string text;  // each line's letters start elsewhere
        for (size_t k = 0; k < n; ++k) text += static_cast<char>('A' + (k + lines.size()) % 26);
        lines.push_back(text);
        body += "OUTPUT('" + text + "', NEWLIN)\n";
    }
    g_tapeCtx = ctx;
    g_tapeLines.clear();
    ZelAPI_LoadPostDbUpdatetapeCallback(&OnTapeLine);
    Post(body);
    ZelAPI_LoadPostDbUpdatetapeCallback(nullptr);
    EXPECT_EQ(g_tapeLines, lines);
}

TEST_F(BlockTest, RecordsKeepTheLastBlocksOnly) {
    Post("I = 0\nWHILE (I < 10005)\nOUTPUT(I, NEWLIN)\nI = I + 1\nENDWHILE");
    std::vector<std::string> b = Blocks();
    ASSERT_EQ(b.size(), 10000u);
    EXPECT_EQ(b.front(), "5");
    EXPECT_EQ(b.back(), "10004");
    EXPECT_EQ(ctx->output->first->prev, nullptr);
}

// Records of small and middle sizes dropped while large ones are made: kept storage is taken,
// given up for larger and freed.
TEST_F(BlockTest, RecordsOfManySizesKeepTheLastBlocks) {
    const std::string small = "A", middle(300, 'B'), large(1000, 'C');
    Post("I = 0\nWHILE (I < 5000)\nOUTPUT('" + small + "', NEWLIN)\nOUTPUT('" + middle +
         "', NEWLIN)\nI = I + 1\nENDWHILE\nI = 0\nWHILE (I < 30)\nOUTPUT('" + large +
         "', I, NEWLIN)\nI = I + 1\nENDWHILE");
    std::vector<std::string> b = Blocks();
    ASSERT_EQ(b.size(), 10000u);
    for (size_t k = 0; k < b.size() - 30; ++k) ASSERT_EQ(b[k], k % 2 ? middle : small) << k;
    for (size_t k = 0; k < 30; ++k) EXPECT_EQ(b[b.size() - 30 + k], large + " " + std::to_string(k));
}

TEST_F(BlockTest, ControllerLimitsWarnOnce) {
    Post("SYSTEM.CON_NOBLOCKS = 2\nSYSTEM.CON_MEMORY = 6\nOUTPUT('AB',NEWLIN)\nOUTPUT('CD',NEWLIN)\nOUTPUT('EF',NEWLIN)\nOUTPUT('GH',NEWLIN)");
    EXPECT_EQ(errors(), (std::vector<std::string>{"controller limit reached: SYSTEM.CON_NOBLOCKS",
                                                  "controller limit reached: SYSTEM.CON_MEMORY"}));
}

TEST_F(BlockTest, FamiliesReadAndWriteTheController) {
    Post(R"(GLOBAL.M1 = REGISTER.X.MODAL
REGISTER.X.MODAL = 'N'
GLOBAL.M2 = REGISTER.X.MODAL
REGISTER.X.DECIMAL = 2
REGISTER.X.LEADING = '3'
REGISTER.X.VALUE = 1.234
OUTPUT(REGISTER.X, NEWLIN)
REGISTER.X.DECIMAL = 1
OUTPUT(REGISTER.X, NEWLIN)
OUTPUT(REGISTER.X, NEWLIN)
MODE.MOTION = 'LINEAR'
GLOBAL.MO = MODE.MOTION
GLOBAL.SM = SYSTEM.MOTION
GLOBAL.FM = FUNCTION.G01.MODE
GLOBAL.GR = GROUP.MOTION
GLOBAL.CODE = MODE.COOLNT.ON
REGISTER.X.VALUE = 4.234
REGISTER.Y.VALUE = 4
SYSTEM.FEED = 100
GLOBAL.DD = SOLUTION.DELTA_DIST
OUTPUT(MODE.MODAL.MOTION, NEWLIN)
GLOBAL.TM = SOLUTION.TOTAL_MOVE
GLOBAL.TI = SOLUTION.TIME
N = 0
ALL (R = REGISTER)
N = N + 1
ENDALL
GLOBAL.NR = N)");
    auto text = [&](const char* name) {
        zel::lang::Value v;
        EXPECT_TRUE(zel::lang::GetVar(zel::lang::GlobalEnv(ctx), name, v)) << name;
        return zel::lang::textForm(v);
    };
    // The same value in a changed format goes out again, once.
    EXPECT_EQ(ReadFile(tapePath), "X001.23\nX001.2\nG01 X004.2 Y4. Z0. F0.\n");
    EXPECT_EQ(text("GLOBAL.M1"), "Y");
    EXPECT_EQ(text("GLOBAL.M2"), "N");
    EXPECT_EQ(text("GLOBAL.MO"), "LINEAR");
    EXPECT_EQ(text("GLOBAL.SM"), "LINEAR");
    EXPECT_EQ(text("GLOBAL.FM"), "MOTION.LINEAR");
    EXPECT_EQ(text("GLOBAL.GR"), "POSITION,LINEAR");
    EXPECT_EQ(text("GLOBAL.CODE"), "M08");
    EXPECT_EQ(text("GLOBAL.TM"), "6.234000");
    EXPECT_EQ(text("GLOBAL.TI"), "0.050000");
    EXPECT_EQ(text("GLOBAL.DD"), "5.000000");  // the move the next block makes
    EXPECT_EQ(text("GLOBAL.NR"), "6");
    EXPECT_TRUE(errors().empty());
    // The run does not edit the project: the format is back as it was.
    const ZelFormat* f = zel::project::FindRegister(ctx, "X")->format;
    EXPECT_EQ(f->decDigits, 3);
    EXPECT_EQ(f->lead, 'N');
}

// Registers and groups found by name in one run are looked for again after the lists change through
// the interface: a record deleted and made anew (perhaps in the same storage), a register renamed.
TEST_F(BlockTest, NamesAreFoundAfterTheListsChange) {
    const std::string move = "REGISTER.X.VALUE = 1.25\nMODE.COOLNT = 'ON'\nOUTPUT(MODE.MODAL.COOLNT, REGISTER.X, NEWLIN)";
    EXPECT_EQ(Post(move), "M08 X1.25\n");
    ASSERT_EQ(ZelAPI_POST_DeltAddr(ctx, "X"), 1);
    Reg("X", [](ZelRegister* r) { r->format->decDigits = 1; });
    ASSERT_EQ(ZelAPI_POST_DelMode(ctx, "COOLNT"), 1);
    Code("COOLNT.ON.M07");
    EXPECT_EQ(Post(move), "M07 X1.3\n");
    EXPECT_TRUE(errors().empty());

    ZelRegister* x = zel::project::FindRegister(ctx, "X");
    std::free(x->name);
    x->name = zel::TextDup("Q");
    EXPECT_EQ(Post("REGISTER.Q.VALUE = 2\nOUTPUT(REGISTER.Q, NEWLIN)"), "Q2.\n");
    EXPECT_TRUE(errors().empty());
    Post("REGISTER.X.VALUE = 2");
    EXPECT_FALSE(errors().empty());  // no register X any more
}

// The same macro run again keeps the paths it bound on its first run; they follow the lists when a
// register or group is deleted and made anew, or a register renamed, between the runs.
TEST_F(BlockTest, BoundPathsFollowTheListsChange) {
    ZelMacro* m = Add("TEST/*\nREGISTER.X.VALUE = 1.25\nMODE.COOLNT = 'ON'\nGLOBAL.D = REGISTER.X.DECIMAL\n"
                      "GLOBAL.C = MODE.COOLNT\nGLOBAL.F = MODE.COOLNT.ON\nOUTPUT(MODE.MODAL.COOLNT, REGISTER.X, NEWLIN)\n"
                      "RETURN");
    auto text = [&](const char* name) {
        zel::lang::Value v;
        EXPECT_TRUE(zel::lang::GetVar(zel::lang::GlobalEnv(ctx), name, v)) << name;
        return zel::lang::textForm(v);
    };
    EXPECT_EQ(Post(m), "M08 X1.25\n");
    EXPECT_EQ(text("GLOBAL.D"), "3");
    EXPECT_EQ(text("GLOBAL.C"), "ON");
    EXPECT_EQ(text("GLOBAL.F"), "M08");

    ASSERT_EQ(ZelAPI_POST_DeltAddr(ctx, "X"), 1);
    Reg("X", [](ZelRegister* r) { r->format->decDigits = 1; });
    ASSERT_EQ(ZelAPI_POST_DelMode(ctx, "COOLNT"), 1);
    Code("COOLNT.ON.M07");
    EXPECT_EQ(Post(m), "M07 X1.3\n");
    EXPECT_EQ(text("GLOBAL.D"), "1");
    EXPECT_EQ(text("GLOBAL.F"), "M07");
    EXPECT_TRUE(errors().empty());

    // Renamed away: the paths name no register; renamed back: found again.
    ZelRegister* x = zel::project::FindRegister(ctx, "X");
    std::free(x->name);
    x->name = zel::TextDup("Q");
    Post(m);
    EXPECT_FALSE(errors().empty());
    errors().clear();
    std::free(x->name);
    x->name = zel::TextDup("X");
    EXPECT_EQ(Post(m), "M07 X1.3\n");
    EXPECT_TRUE(errors().empty());

    // A group deleted and not made again: its paths fail, and the registers still bind.
    ASSERT_EQ(ZelAPI_POST_DelMode(ctx, "COOLNT"), 1);
    Post(m);
    EXPECT_FALSE(errors().empty());
}

// Records renamed by a callback in the middle of a run, with nothing added or freed: the paths the
// macro bound before follow the names, not the records.
GlVar g_renameCtx = nullptr;
void SwapRegisterNamesOnce() {
    if (!g_renameCtx) return;
    ZelRegister* x = zel::project::FindRegister(g_renameCtx, "X");
    ZelRegister* y = zel::project::FindRegister(g_renameCtx, "Y");
    std::swap(x->name, y->name);
    ZelModeGroup* g = zel::project::FindGroup(g_renameCtx, "COOLNT");
    std::free(g->name);
    g->name = zel::TextDup("COOLANT");
    ZelMember* linear = zel::project::FindMember(zel::project::FindGroup(g_renameCtx, "MOTION"), "LINEAR");
    std::free(linear->name);
    linear->name = zel::TextDup("STRAIGHT");
    g_renameCtx = nullptr;
}

TEST_F(BlockTest, NamesChangedByACallbackMidRunAreFollowed) {
    g_renameCtx = ctx;
    ZelAPI_LoadPostDbUpdatetapeCallback(&SwapRegisterNamesOnce);
    std::string nc = Post("MODE.COOLNT = 'OFF'\nMODE.MOTION = 'LINEAR'\nREGISTER.X.VALUE = 1.5\nOUTPUT(REGISTER.X, NEWLIN)\n"
                          "REGISTER.X.VALUE = 2.5\nOUTPUT(REGISTER.X, NEWLIN)\nGLOBAL.Y = REGISTER.Y.VALUE\n"
                          "MODE.COOLANT = 'ON'\nOUTPUT(MODE.MODAL.COOLANT, NEWLIN)\nMODE.COOLNT = 'OFF'\n"
                          "MODE.MOTION = 'LINEAR'\nMODE.MOTION = 'STRAIGHT'\nGLOBAL.M = SYSTEM.MOTION");
    ZelAPI_LoadPostDbUpdatetapeCallback(nullptr);
    EXPECT_EQ(g_renameCtx, nullptr);
    EXPECT_EQ(nc, "X1.5\nX2.5\nM08\n");
    zel::lang::Value y;
    ASSERT_TRUE(zel::lang::GetVar(zel::lang::GlobalEnv(ctx), "GLOBAL.Y", y));
    EXPECT_EQ(y.number(), 1.5);  // the record first named X
    ASSERT_TRUE(zel::lang::GetVar(zel::lang::GlobalEnv(ctx), "GLOBAL.M", y));
    EXPECT_EQ(zel::lang::textForm(y), "STRAIGHT");
    EXPECT_EQ(errors().size(), 2u);  // MODE.COOLNT names no group any more, LINEAR no member
}

// A MODE.MODAL value made before a callback renamed its group names the group by the name it was
// made with: that name gone, the code goes out without the group's modal rule.
int g_blocksBeforeRename = 0;
void RenameCoolantGroupAtSecondBlock() {
    if (!g_renameCtx || ++g_blocksBeforeRename < 2) return;
    ZelModeGroup* g = zel::project::FindGroup(g_renameCtx, "COOLNT");
    std::free(g->name);
    g->name = zel::TextDup("COOLANT");
    g_renameCtx = nullptr;
}

TEST_F(BlockTest, ModalValueMadeBeforeItsGroupWasRenamedKeepsTheOldName) {
    g_renameCtx = ctx;
    g_blocksBeforeRename = 0;
    ZelAPI_LoadPostDbUpdatetapeCallback(&RenameCoolantGroupAtSecondBlock);
    // The second block renames the group while the third statement's MODE.MODAL value waits.
    std::string nc = Post("MODE.COOLNT = 'OFF'\nOUTPUT(MODE.MODAL.COOLNT, NEWLIN)\nREGISTER.X.VALUE = 1.5\n"
                          "OUTPUT(REGISTER.X, NEWLIN, MODE.MODAL.COOLNT, NEWLIN)\nOUTPUT(MODE.MODAL.COOLANT, NEWLIN)");
    ZelAPI_LoadPostDbUpdatetapeCallback(nullptr);
    EXPECT_EQ(g_renameCtx, nullptr);
    EXPECT_EQ(nc, "M09\nX1.5\nM09\n");  // the renamed group itself keeps its modal rule
}

TEST_F(BlockTest, FileSwitchesAndSettingRecords) {
    std::string dev = tapePath;
    zel::TextAssign(ctx->settings->devName, dev.c_str());
    std::string nc = Post(R"(OUTPUT('A',NEWLIN)
FILE("sub.nc")
OUTPUT('B',NEWLIN)
FILE()
OUTPUT('C',NEWLIN)
FILE("../escape.nc")
OUTPUT('D',NEWLIN)
FILE(TEXT1, "T1")
UNIT("INCH"))");
    EXPECT_EQ(nc, "A\nC\nD\n");
    EXPECT_EQ(ReadFile(dir + "/sub.nc"), "B\n");
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(dir).parent_path() / "escape.nc"));
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0].rfind("file cannot be written", 0), 0u);
    std::vector<int> types;
    for (ZelOutRec* r = ctx->output->first; r; r = r->next) types.push_back(r->type);
    EXPECT_EQ(types, (std::vector<int>{1, 11, 1, 11, 1, 1, 9, 5}));
    EXPECT_STREQ(Tape()->text1, "T1");
    const ZelOutRec* unit = ctx->output->cur;
    EXPECT_EQ(std::vector<double>(unit->v, unit->v + 3), (std::vector<double>{2, 1, 0}));  // INCH, scale, setting
}

// The block number dialog's sequence: release the current statement, make the line the current
// statement, apply it.
TEST_F(BlockTest, DoSeqnoAppliesTheCurrentStatement) {
    auto apply = [&](const char* line, int w[8]) {
        ZelAPI_POST_FreeCurStmt(ZelAPI_POST_GetCurStmt(ctx));
        ZelAPI_POST_SetCurStmt(ctx, ZelAPI_POST_SetMallocCurStmt(ctx, line));
        return ZelAPI_POST_DoSeqno(ctx, w);
    };
    int w[8] = {9, 9, 9, 9, 9, 9, 9, 9};
    ASSERT_EQ(apply("   SEQNO(START=5.000000,INCR=2.000000,SPACE=3,ON,ADDSPACE=1,\"@\")", w), 1);
    EXPECT_EQ(std::vector<int>(w, w + 8), (std::vector<int>{5, 2, 1, 3, 1, 0, 0, 0}));
    EXPECT_STREQ(ctx->run->seqno.regName, "@");
    ASSERT_EQ(apply("SEQNO(OFF, \"N\")", w), 1);
    EXPECT_EQ(std::vector<int>(w, w + 5), (std::vector<int>{5, 2, 0, 3, 1}));
    EXPECT_STREQ(ctx->run->seqno.regName, "N");
    EXPECT_EQ(apply("OUTPUT('A')", w), 0);
    ZelAPI_POST_FreeCurStmt(ZelAPI_POST_GetCurStmt(ctx));
    EXPECT_EQ(ZelAPI_POST_DoSeqno(ctx, w), 0);
}

TEST_F(BlockTest, CommentBlocksAndListLinesFromMessages) {
    std::string nc = Post("SEQNO(ON)\nOUTPUT('A')", true, [&] {
        zel::post::WriteCommentBlock(ctx, "CHECK TOOL");
        zel::post::WriteListLine(ctx, "a list line");
    });
    EXPECT_EQ(nc, "N1 (CHECK TOOL)\nN2 A\n");  // the pending block goes out at the end
    EXPECT_EQ(ReadFile(listPath), "a list line\n");
}

TEST_F(BlockTest, ListReportPagesAndLines) {
    ZelProject* p = ctx->prj;
    p->ptHead = zel::StrListAppend(nullptr, "\"PROGRAM ####\",GLOBAL.P");
    p->ptpHead = zel::StrListAppend(nullptr, "PAGE");
    p->ptpFoot = zel::StrListAppend(nullptr, "----");
    p->ptFoot = zel::StrListAppend(nullptr, "\"END ##.# #\",GLOBAL.P,GLOBAL.NAME");
    p->prPage = 2;
    ASSERT_EQ(ZelAPI_POST_LstBlock(ctx, "OPTION=BLOCK,\"X\"=REGISTER.X.VALUE,FORMAT=4.3"), 1);
    ASSERT_EQ(ZelAPI_POST_LstBlock(ctx, "OPTION=BLOCK,\"T\"=GLOBAL.NAME,FORMAT=3.0"), 1);
    Post(R"(GLOBAL.P = 12
GLOBAL.NAME = 'AB'
REGISTER.X.VALUE = 1
OUTPUT(REGISTER.X, NEWLIN)
REGISTER.X.VALUE = 2
OUTPUT(REGISTER.X, NEWLIN)
REGISTER.X.VALUE = 3
OUTPUT(REGISTER.X, NEWLIN)
PRINT('HELLO', 5))",
         true);
    EXPECT_EQ(ReadFile(listPath), "PROGRAM   12\nPAGE\n   1.000 AB \n   2.000 AB \n----\nPAGE\n   3.000 AB \nHELLO5\n----\nEND 12.0 AB\n");
    EXPECT_TRUE(errors().empty());
    for (ZelStrNode* s : {p->ptHead, p->ptpHead, p->ptpFoot, p->ptFoot}) zel::StrListFree(s);
    p->ptHead = p->ptpHead = p->ptpFoot = p->ptFoot = nullptr;
}

// REPORT: the list report's line on request, its block lines switched off and on, a page ended and
// a text line.
TEST_F(BlockTest, ReportStatementDrivesTheListReport) {
    ZelProject* p = ctx->prj;
    p->ptpHead = zel::StrListAppend(nullptr, "PAGE");
    p->ptpFoot = zel::StrListAppend(nullptr, "----");
    ASSERT_EQ(ZelAPI_POST_LstBlock(ctx, "OPTION=BLOCK,\"X\"=REGISTER.X.VALUE,FORMAT=4.3"), 1);
    zel::post::RegisterRunFunctions(ctx, nullptr, true);
    Post(R"(REGISTER.X.VALUE = 1
OUTPUT(REGISTER.X, NEWLIN)
REPORT(OFF)
REGISTER.X.VALUE = 2
OUTPUT(REGISTER.X, NEWLIN)
REPORT(LINE)
REPORT(PAGE)
REPORT(ON)
REPORT('TOOL ', 5)
REGISTER.X.VALUE = 3
OUTPUT(REGISTER.X, NEWLIN))",
         true);
    zel::post::RegisterRunFunctions(ctx, nullptr, false);
    EXPECT_EQ(ReadFile(listPath), "PAGE\n   1.000\n   2.000\n----\nPAGE\nTOOL 5\n   3.000\n----\n");
    EXPECT_TRUE(errors().empty());
    for (ZelStrNode* s : {p->ptpHead, p->ptpFoot}) zel::StrListFree(s);
    p->ptpHead = p->ptpFoot = nullptr;
}

// A sequence line's REPORT option: its block writes the list line (ON) or not (OFF) whatever
// REPORT(...) set; a line without it follows REPORT.
TEST_F(BlockTest, SequenceLineReportOption) {
    ASSERT_EQ(ZelAPI_POST_LstBlock(ctx, "OPTION=BLOCK,\"X\"=REGISTER.X.VALUE,FORMAT=4.3"), 1);
    Add("SEQUENCE/*\nSEQUENCE(NAME=\"S\", ACTIVE=\"ON\")\n"
        "SEQUENCE(NAME=\"S\", LINE=1, REPORT=\"ON\", X, VALUE=\"1\")\n"
        "SEQUENCE(NAME=\"S\", LINE=2, REPORT=\"OFF\", X, VALUE=\"2\")\n"
        "SEQUENCE(NAME=\"S\", LINE=3, X, VALUE=\"3\")\nRETURN");
    zel::post::RegisterRunFunctions(ctx, nullptr, true);
    std::string nc = Post("REPORT(OFF)\nSEQUENCE(NAME=\"S\")\nREPORT(ON)\nSEQUENCE(NAME=\"S\")", true);
    zel::post::RegisterRunFunctions(ctx, nullptr, false);
    EXPECT_EQ(nc, "X1.\nX2.\nX3.\nX1.\nX2.\nX3.\n");
    EXPECT_EQ(ReadFile(listPath), "   1.000\n   1.000\n   3.000\n");
    EXPECT_TRUE(errors().empty());
}

TEST_F(BlockTest, TableReportsAreWrittenAtTheEnd) {
    ZelRptTable* t = zel::project::NewReportTable(ctx, "PARTS");
    ASSERT_TRUE(zel::project::ApplyTableLine(ctx, "OPTION=TABLE,TITLE=PARTS,\"X\"=REGISTER.X.VALUE,FORMAT=4.3"));
    ASSERT_TRUE(zel::project::ApplyTableLine(ctx, "OPTION=TABLE,TITLE=PARTS,\"Name\"=GLOBAL.NAME,FORMAT=4.0"));
    zel::project::NewReportTable(ctx, "EMPTY");
    zel::SetItem(zel::Item::LstDir, (dir + "/").c_str());
    zel::TextAssign(ctx->settings->projName, "/somewhere/mill.prj");
    Post(R"(GLOBAL.NAME = 'FIRST'
REGISTER.X.VALUE = 1
TABLE(PARTS)
REGISTER.X.VALUE = 12.5
GLOBAL.NAME = 'NEXT'
TABLE("PARTS")
TABLE(NOPE))");
    EXPECT_EQ(ReadFile(dir + "/mill_PARTS.txt"), "X      Name\n1.000  FIRST\n12.500 NEXT\n");
    EXPECT_FALSE(std::filesystem::exists(dir + "/mill_EMPTY.txt"));
    EXPECT_EQ(errors(), (std::vector<std::string>{"undefined variable TABLE(NOPE)"}));
    t->outType = 1;
    errors().clear();
    Post("REGISTER.X.VALUE = 2\nGLOBAL.NAME = '<b>'\nTABLE(PARTS)");
    EXPECT_NE(ReadFile(dir + "/mill_PARTS.html").find("<tr><td>2.000</td><td>&lt;b&gt;</td></tr>"), std::string::npos);
    zel::SetItem(zel::Item::LstDir, nullptr);
}

}  // namespace

namespace {

void PprintToTape(GlVar ctx, int, unsigned flags, const std::string& text, bool shown) {
    if (shown && (flags & ZMSG_PPRINT)) zel::post::WriteCommentBlock(ctx, text);
}

// A message written as a comment block while a block number is formatted: the comment block's own
// number raises it again, which gives no further block.
TEST_F(BlockTest, MessageBlocksDoNotChain) {
    zel::project::FindRegister(ctx, "N")->format->maximum = 5;
    ZelAPI_POST_ErrMsgAppend(ctx, 58, "value out of range for %s", ZMSG_WARNING | ZMSG_FORMAT | ZMSG_PPRINT);
    zel::SetRunMessageHooks({nullptr, &PprintToTape});
    std::string nc = Post("SEQNO(START=10,ON)\nOUTPUT('A',NEWLIN)");
    zel::SetRunMessageHooks({});
    EXPECT_EQ(nc, "N11 (value out of range for N)\nN10 A\n");
}

}  // namespace
