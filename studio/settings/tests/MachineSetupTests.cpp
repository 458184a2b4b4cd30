// Units, transitions and the G/M code reformatting on the sample project.
#include "SettingsFixture.h"

#include "settings/GMCodes.h"
#include "settings/Transitions.h"
#include "settings/Units.h"

#include <cstring>
#include <tuple>

using namespace quintar;
using namespace quintar::settings;

namespace {

// The copy comes from ZelAPI_POST_GetCharMalloc so that it pairs with the ZelAPI_POST_Free call in
// Retext; the extra byte holds the terminator.
char* EngineText(const char* text) {
    char* s = ZelAPI_POST_GetCharMalloc(static_cast<int>(std::strlen(text) + 1));
    std::strcpy(s, text);
    return s;
}

// The old text is freed before the new one is copied, so text must not point into the slot's own
// string. Pointers saved from the slot earlier dangle afterwards. A null slot is simply filled.
void Retext(char*& slot, const char* text) {
    if (slot) ZelAPI_POST_Free(reinterpret_cast<void**>(&slot));
    slot = EngineText(text);
}

class MachineSetup : public SettingsFixture {
protected:
    // Google Test builds a new fixture object for each test, so this is read again every time.
    const std::string baseline = StudioTestFolder::Read(ENGINE_TESTDATA "/run/sample_mill3x.nc");

    // Matches the current name, so a code that has been reformatted is no longer found under its
    // old spelling and gives null.
    ZelFunction* Function(const char* name) {
        for (ZelFunction* f = ZelAPI_POST_GetConFunc(Ctx()); f; f = f->next)
            if (f->name && std::strcmp(f->name, name) == 0) return f;
        return nullptr;
    }
    // Names come in list order, each followed by a space, which is why the expected strings end
    // with one.
    std::string Codes() {
        std::string out;
        for (ZelFunction* f = ZelAPI_POST_GetConFunc(Ctx()); f; f = f->next)
            out += std::string(f->name ? f->name : "?") + " ";
        return out;
    }
    std::string Init(const char* name) {
        // Zero-filled, so the result is an empty string if the call writes nothing.
        char buf[256] = {0};
        ZelAPI_POST_GetInit(Ctx(), name, buf, 0);
        return buf;
    }
};

// ---- G and M codes ----

TEST_F(MachineSetup, FunctionCodesFollowTheirRegistersDigitFormat) {
    struct Case {
        const char* what;
        const char* gName; // the sample's "G" and "M" registers (two digits), renamed or kept
        char gLead;
        const char* mName;
        char mLead;
        const char* codes;
    };
    // M05 becomes a T code.
    const Case cases[] = {
        {"no G or M register", "Q", 'N', "R", 'N', "G00 G01 G02 G03 M08 M09 M03 M04 T05 "},
        {"only an M register", "Q", 'N', "M", 'N', "G00 G01 G02 G03 M8 M9 M3 M4 T05 "},
        {"plain G, zero-led M", "G", 'N', "M", 'Y', "G0 G1 G2 G3 M08 M09 M03 M04 T05 "},
        {"both zero-led", "G", 'Y', "M", '2', "G00 G01 G02 G03 M08 M09 M03 M04 T05 "},
    };
    for (const Case& c : cases) {
        // Each case renames registers and a code, so the next one needs a freshly loaded project.
        Load(SAMPLES_DIR "/mill3x.prj");
        ZelFunction* m05 = Function("M05");
        ASSERT_TRUE(m05);
        Retext(m05->name, "T05");
        // The lead is set even on a register about to be renamed: 'N' on the one now called Q must
        // leave G00 alone.
        for (auto [name, lead, renamed] : {std::tuple{"G", c.gLead, c.gName}, std::tuple{"M", c.mLead, c.mName}}) {
            ZelRegister* r = ZelAPI_POST_LookAddr(Ctx(), name);
            ASSERT_TRUE(r && r->format);
            r->format->lead = lead;
            if (std::strcmp(renamed, name) != 0) Retext(r->name, renamed);
        }
        // Saved as a pointer, not as text, so that the later comparison detects a reallocated name
        // even when the spelling is equal.
        const char* g00Before = Function("G00")->name;

        ReformatGMFunctionCodes(Ctx());
        EXPECT_EQ(Codes(), c.codes) << c.what;
        // In the plain G case the code has become G0, the lookup gives null and there is no
        // pointer to compare.
        if (ZelFunction* f = Function("G00")) {
            EXPECT_EQ(f->name, g00Before) << c.what; // untouched: the same text
        }
    }
}

TEST_F(MachineSetup, AReformattedCodeKeepsItsRecordsAndLookupInStep) {
    ZelRegister* g = ZelAPI_POST_LookAddr(Ctx(), "G");
    ASSERT_TRUE(g && g->format);
    // A distinctive number that can be recognised in the function's formatNumber once the G codes
    // are reformatted.
    g->format->number = 2.5;
    ZelAPI_POST_LookAddr(Ctx(), "M")->format->lead = 'Y';
    // Only G00 to G03 change; the M codes already have the leading zero that 'Y' asks for.
    EXPECT_EQ(ReformatGMFunctionCodes(Ctx()), 4);
    ZelFunction* g1 = ZelAPI_POST_GpFunc(Ctx(), "G1");
    ASSERT_TRUE(g1);
    EXPECT_EQ(ZelAPI_POST_GpFunc(Ctx(), "G01"), nullptr);
    EXPECT_DOUBLE_EQ(g1->formatNumber, 2.5);
    ASSERT_TRUE(g1->value);
    EXPECT_EQ(g1->value->kind, ZV_TEXT);
    EXPECT_STREQ(g1->value->u.s, "G1");
    // Compares addresses: the name and the value text must be separate allocations, so that
    // replacing one leaves the other valid.
    EXPECT_NE(g1->value->u.s, g1->name); // two copies
}

TEST_F(MachineSetup, LeadingZeroCodesPostTheSampleUnchanged) {
    ZelAPI_POST_LookAddr(Ctx(), "G")->format->lead = 'Y';
    ZelAPI_POST_LookAddr(Ctx(), "M")->format->lead = 'Y';
    // The sample's codes are already zero-led, so nothing counts as changed.
    EXPECT_EQ(ReformatGMFunctionCodes(Ctx()), 0);
    EXPECT_EQ(Post(), baseline);
}

// ---- units ----

TEST_F(MachineSetup, UnitsComeFromTheRegisterHoldingTheProjectUnits) {
    Unitsdlg dlg;
    ASSERT_TRUE(dlg.Open());
    EXPECT_EQ(dlg.inputUnits, 1); // no register tells: English both ways
    EXPECT_EQ(dlg.outputUnits, 1);

    ZelRegister* x = ZelAPI_POST_LookAddr(Ctx(), "X");
    ASSERT_TRUE(x && x->format);
    // With the flag and both unit texts set, X decides the units: MM gives 0 for input and INCH
    // gives 1 for output. Opening the same dialog again must replace the values from the first
    // Open.
    x->format->flags |= 0x200;
    Retext(x->format->unitIn, "MM");
    Retext(x->format->unitOut, "INCH");
    ASSERT_TRUE(dlg.Open());
    EXPECT_EQ(dlg.inputUnits, 0);
    EXPECT_EQ(dlg.outputUnits, 1);
}

TEST_F(MachineSetup, UnitsStoreTheCodesAndConvertTheOutput) {
    for (const char* axis : {"X", "Y", "Z"}) // registers that follow the project's units
        ZelAPI_POST_LookAddr(Ctx(), axis)->format->flags |= 0x200;
    Unitsdlg dlg;
    ASSERT_TRUE(dlg.Open());
    const std::string metric = dlg.Metric().code, english = dlg.English().code;
    dlg.inputUnits = 0;
    dlg.outputUnits = 1;
    // Makes sure there is a non-empty English code to store and read back.
    dlg.English().code = english.empty() ? "G70" : english;
    ASSERT_TRUE(dlg.Confirm());
    EXPECT_EQ(Studio().projectModified, 1);

    // A second dialog shows that the codes came from the project and not from the first dialog's
    // members.
    Unitsdlg again;
    ASSERT_TRUE(again.Open());
    EXPECT_EQ(again.Metric().code, metric);
    EXPECT_EQ(again.English().code, dlg.English().code);

    const std::string nc = Post();
    EXPECT_EQ(nc.find("X15."), std::string::npos) << nc;
    // Millimetres divided by 25.4 and rounded to three decimals: 15 becomes 0.591 and 5 becomes
    // 0.197.
    EXPECT_NE(nc.find("N80 X0.591 Y0.591 Z0.197\n"), std::string::npos) << nc;
}

// ---- transitions ----

TEST_F(MachineSetup, TransitionsDefaultsAndStoredValues) {
    CTransitions dlg;
    ASSERT_TRUE(dlg.Open());
    EXPECT_EQ((std::vector<int>{dlg.headRotation, dlg.tableRotation, dlg.eachOperation, dlg.toolChange,
                                dlg.workPlaneSafe, dlg.transition3Axis, dlg.transition5Axis}),
              (std::vector<int>{1, 1, 0, 1, 0, 0, 0}));
    // Table rotation and tool change are left at 1, so the second dialog also shows that untouched
    // values survive the round trip.
    dlg.headRotation = 0;
    dlg.eachOperation = 1;
    dlg.transition3Axis = 2;
    dlg.transition5Axis = 3;
    ASSERT_TRUE(dlg.Confirm());
    CTransitions again;
    ASSERT_TRUE(again.Open());
    EXPECT_EQ((std::vector<int>{again.headRotation, again.tableRotation, again.eachOperation, again.toolChange,
                                again.workPlaneSafe, again.transition3Axis, again.transition5Axis}),
              (std::vector<int>{0, 1, 1, 1, 0, 2, 3}));
    const std::string init = Lines("INIT/*");
    // Compares positions in the listing, so the order of the start-up variables is part of what is
    // tested.
    EXPECT_LT(init.find("GLOBAL.CFG_TRANSITION_WPLANE"), init.find("GLOBAL.CFG_TRANSITION_5AXIS"));
    EXPECT_LT(init.find("GLOBAL.CFG_TRANSITION_5AXIS"), init.find("GLOBAL.CFG_SAFETY_HEAD_ROT"));
    EXPECT_LT(init.find("GLOBAL.CFG_SAFETY_TLCHNG"), init.find("GLOBAL.CFG_SAFETY_WPL_SAFE"));
    EXPECT_EQ(Post(), baseline); // start-up variables only
}

TEST_F(MachineSetup, TransitionsCancelTheAutomaticConfiguration) {
    struct Case {
        const char* before; // null: unset
        size_t warnings;
    };
    for (const Case& c : {Case{nullptr, 0}, Case{"0", 0}, Case{"1", 1}}) {
        Load(SAMPLES_DIR "/mill3x.prj");
        // Drops earlier boxes so that the count below covers this case alone.
        boxes.Clear();
        // Must follow Load, which brings in a new project. Null skips the call, which keeps
        // "unset" distinct from a stored "0".
        if (c.before) ZelAPI_POST_SetInit(Ctx(), "GLOBAL.CFG_AUTOMATIC", c.before, 0);
        CTransitions dlg;
        ASSERT_TRUE(dlg.Open());
        ASSERT_TRUE(dlg.Confirm());
        // Confirm writes "0" even where the variable was unset, but warns only when it was "1".
        EXPECT_EQ(Init("GLOBAL.CFG_AUTOMATIC"), "0");
        ASSERT_EQ(boxes.Boxes().size(), c.warnings) << (c.before ? c.before : "unset");
        if (c.warnings) {
            EXPECT_NE(boxes.LastText().Find("automatic configuration cancelled"), -1);
        }
        // Confirming marks the project as modified even though no dialog value was changed.
        EXPECT_EQ(Studio().projectModified, 1);
    }
}

} // namespace
