// The shared services against the real engine: message texts, G/M code formatting with a project's
// register formats, direction texts and the file check.
#include "core/QuintarDoc.h"
#include "core/Services.h"
#include "core/StudioState.h"
#include "core/StudioStrings.h"

#include "StudioTestFolder.h"

#include "fw/Reporter.h"
#include "fw/StringTable.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace quintar;

namespace {

// Checks helpers that work without being handed a document. Message texts come back as char
// buffers the caller must free, so Take copies one into a CString, releases it with
// ZelAPI_POST_Free and shows null as "<null>", which keeps a missing text apart from an empty one.
// WithProject loads the sample and registers it through SetActiveProjectSource, which gives
// helpers such as FormatFunctionCodeValue and WarnIfMacroOpen a project to work on.
CString Take(char* text) {
    CString s = text ? CString(text) : CString("<null>");
    ZelAPI_POST_Free(reinterpret_cast<void**>(&text));
    return s;
}

TEST(EngineMessages, TableEdges) {
    RegisterStudioStrings();
    // Numbers without a text give null, while 164 has a text that is empty. Callers must expect
    // both.
    EXPECT_EQ(Take(GetEngineMessageText(26)), "<null>");
    EXPECT_EQ(Take(GetEngineMessageText(355)), "<null>");
    EXPECT_EQ(Take(GetEngineMessageText(269)), "<null>");
    EXPECT_EQ(Take(GetEngineMessageText(164)), "");
    EXPECT_EQ(Take(GetEngineMessageText(279)), Take(GetEngineMessageText(161)));
    // The ids are not the number plus a constant: 1 gives 33410, which is 33409 more, but 354
    // gives 33798, which is 33444 more. An id of 0, as for 1005, stands for none.
    EXPECT_EQ(EngineMessageStringId(354), 33798u);
    EXPECT_EQ(EngineMessageStringId(1), 33410u);
    EXPECT_EQ(Take(GetEngineMessageText(1)), "Number of errors reported");
    EXPECT_EQ(Take(GetEngineMessageText(1003)), "Failed to open file");
    EXPECT_EQ(EngineMessageStringId(1005), 0u);
}

TEST(EngineMessages, LoadEngineStringTrims) {
    fw::StringTable::Instance().Register(0, {{39999, "  OK  "}});
    EXPECT_EQ(Take(LoadEngineString(39999)), "OK");
    // An unknown id gives an empty buffer here, not the null that GetEngineMessageText gives.
    EXPECT_EQ(Take(LoadEngineString(39998)), "");
}

class WithProject : public testing::Test {
protected:
    WithProject() {
        RegisterStudioStrings();
        doc.LoadProject(SAMPLES_DIR "/mill3x.prj", SAMPLES_DIR "/mill3x.prj");
        SetActiveProjectSource([this] { return &doc; });
    }
    // The source holds a pointer to this fixture, so it is taken out before doc is destroyed.
    ~WithProject() override { SetActiveProjectSource(nullptr); }
    StudioTestFolder folder;
    CQuintarDoc doc;
};

TEST_F(WithProject, FormatFunctionCodeValueFollowsTheRegisterFormat) {
    ZelRegister* g = ZelAPI_POST_LookAddr(doc.Context(), "G");
    ASSERT_TRUE(g && g->format);
    struct Case {
        // A digit pads to that many places, so '2' turns G1 into G01. 'Y' takes the width from
        // digits, so 3 gives G001, and 'N' strips leading zeros. X10 and G1.5 pass through
        // unchanged.
        char kind;
        int digits;
        const char* source;
        // Counts the terminating zero: a size of 4 leaves room for "G12". G000000001 needs 11
        // bytes and cannot go into 6.
        size_t size;
        const char* expected;
    } const cases[] = {
        {'2', 0, "G1", 16, "G01"},    {'Y', 3, "G1", 16, "G001"},
        {'N', 0, "G01", 16, "G1"},    {'2', 0, "X10", 16, "X10"},
        {'2', 0, "G1.5", 16, "G1.5"}, {'Q', 0, "G1", 16, "G1"}, // unknown kind: the copy stays
        {'9', 0, "G1", 6, "G1"},                                // G000000001 does not fit: the copy stays
        {'Y', 60, "G1", 16, "G1"},    // a width from the project larger than any buffer
        {'2', 0, "G12345", 4, "G12"}, // the copy itself is cut to the buffer
    };
    for (const Case& c : cases) {
        // Overwrites the format inside the loaded project, so each case sets both fields again.
        g->format->lead = c.kind;
        g->format->intDigits = c.digits;
        char target[64];
        // The filler shows up any write beyond the size passed in: target[c.size] is the first
        // byte the function may not touch.
        std::memset(target, '#', sizeof target);
        FormatFunctionCodeValue(c.source, target, c.size);
        EXPECT_STREQ(target, c.expected) << c.kind << " " << c.source;
        EXPECT_EQ(target[c.size], '#') << "written past the buffer";
    }
}

TEST_F(WithProject, CheckFileCanOpenRefusesEmptyAndFolders) {
    fw::RecordingReporter boxes;
    EXPECT_FALSE(CheckFileCanOpen(""));
    EXPECT_EQ(boxes.LastText(), "Field cannot be empty.");
    EXPECT_FALSE(CheckFileCanOpen(SAMPLES_DIR));
    EXPECT_EQ(boxes.LastText(), "Failed to open file");
    EXPECT_EQ(boxes.Boxes().back().request.caption, "Quintar");
    EXPECT_TRUE(CheckFileCanOpen(SAMPLES_DIR "/mill3x.prj"));
    // The file that can be opened adds no box, so the count stays at the two refusals.
    EXPECT_EQ(boxes.Boxes().size(), 2u);
}

TEST_F(WithProject, WarnIfMacroOpenOnlyForAMacroInAnEditor) {
    fw::RecordingReporter boxes;
    EXPECT_EQ(WarnIfMacroOpen("COOLNT/*"), 0);
    ZelMacro* macro = ZelAPI_POST_GetMacPntp(ZelAPI_POST_GetStPntm(doc.Context()), "COOLNT/*", 0, 0);
    ASSERT_TRUE(macro);
    // Bit 4 marks a macro as open in an editor. The test sets it by hand and clears it at the end.
    macro->flags |= 4u;
    EXPECT_EQ(WarnIfMacroOpen("COOLNT/*"), 1);
    EXPECT_NE(boxes.LastText().Find("Please close macro COOLNT/*"), -1);
    // A macro the project does not have counts as not open.
    EXPECT_EQ(WarnIfMacroOpen("NOSUCH/*"), 0);
    macro->flags &= ~4u;
}

TEST(Directions, VectorsAndNames) {
    RegisterStudioStrings();
    ResetStudioGlobals();
    // The vector is scaled to length 1: 3,4,0 has length 5 and gives 0.6, 0.8, 0. The sign in
    // brackets is returned separately and not worked into the components, so (-)0,0,2 gives 0,0,1
    // with sign -1. Brackets may hold only the sign, and 0,0,0 is refused because it has no
    // direction.
    struct Case {
        const char* text;
        int ok;
        double x, y, z;
        int sign;
    } const cases[] = {
        {"1,0,0", 1, 1, 0, 0, 1},   {"(-)0,0,2", 1, 0, 0, 1, -1}, {"(+)3,4,0", 1, 0.6, 0.8, 0, 1},
        {"0,0,0", 0, 0, 0, 0, 1},   {"(1,0,0)", 0, 0, 0, 0, 1},   {"(*)1,0,0", 0, 0, 0, 0, 1},
        {"(+1,0,0", 0, 0, 0, 0, 1}, {"1,a,0", 0, 0, 0, 0, 1},     {"1,0", 0, 0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        // Values that no case expects, so a component left unwritten is noticed.
        double x = 9, y = 9, z = 9;
        int sign = 0;
        EXPECT_EQ(ParseDirectionVector(c.text, x, y, z, sign), c.ok) << c.text;
        if (c.ok) {
            EXPECT_NEAR(x, c.x, 1e-12) << c.text;
            EXPECT_NEAR(y, c.y, 1e-12) << c.text;
            EXPECT_NEAR(z, c.z, 1e-12) << c.text;
            EXPECT_EQ(sign, c.sign) << c.text;
        }
    }
    // Names must match in case, while vectors count as direction texts too.
    EXPECT_EQ(IsDirectionText("(+)vertical"), 1);
    EXPECT_EQ(IsDirectionText("(+)VERTICAL"), 0);
    EXPECT_EQ(IsDirectionText("0,1,0"), 1);
    // The size is asserted first, since the next line reads the sixth entry.
    ASSERT_EQ(DirectionNames.size(), 6u);
    EXPECT_EQ(DirectionNames[5], "(-)vertical");
    ASSERT_EQ(AxisKindNames.size(), 3u);
    EXPECT_EQ(AxisKindNames[2], "CURVE");
}

} // namespace
