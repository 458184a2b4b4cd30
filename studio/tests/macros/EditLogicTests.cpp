// The macro editor's word colours, keyword help and value tips.
#include "MacroFixture.h"

#include "macros/MacroEditLogic.h"

#include "ui/EditSettings.h"

using namespace quintar;

namespace {

TEST(MacroEditLogic, WordColourByLineAndPrefix) {
    const struct {
        const char* line;
        const char* word;
        COLORREF colour; // 0: the settings decide
    } cases[] = {
        {"* Coolant On", "Coolant", kCommentColour}, // every word of a comment line
        {"*IF", "IF", kCommentColour},
        {"   * not a comment", "not", 0}, // "*" after blanks
        {"GLOBAL.X = 1", "GLOBAL.X", kVariableColour},
        {"A = TAPE.LINE", "TAPE.LINE", kVariableColour},
        {"A = HOME.X", "HOME.X", kVariableColour},
        {"A = MYGLOBAL.X", "MYGLOBAL.X", 0}, // the prefix must start the word
        {"A = GLOBAL", "GLOBAL", 0},         // a family name alone is a keyword of the settings
        {"IF (A)", "IF", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const auto colour = MacroWordColour(c.line, c.word);
        EXPECT_EQ(colour.value_or(0), c.colour);
    }
}

TEST(MacroEditLogic, SettingsDocumentColoursKeywordsAndFamilies) {
    CEditSettings settings;
    ASSERT_TRUE(settings.LoadXMLSettingsFromBuffer(MacroEditorSettingsXml()));
    ASSERT_EQ(settings.GetKeywordGroups().size(), 2u);
    EXPECT_EQ(settings.GetKeywordGroups()[0].colour, RGB(0, 0, 255));
    EXPECT_EQ(settings.GetKeywordGroups()[1].colour, RGB(0xe0, 0, 0));
    EXPECT_EQ(settings.FindKeywordGroup("XML_GET_TAG_VAL"), 0);
    EXPECT_EQ(settings.FindKeywordGroup("CLREADN"), 1);
    EXPECT_EQ(settings.FindKeywordGroup("if"), -1);
    EXPECT_FALSE(settings.IsDelimiter('.'));
    EXPECT_TRUE(settings.IsDelimiter('<'));
    EXPECT_FALSE(settings.IsDelimiter('L'));
    ASSERT_EQ(settings.GetBlocks().size(), 1u);
    EXPECT_EQ(settings.GetHyperlinkSchemes().size(), 10u);
}

TEST(MacroEditLogic, KeywordHelpWithOrWithoutARun) {
    EXPECT_EQ(KeywordHelpMap().size(), 165u);
    for (const auto& [word, help] : KeywordHelpMap()) {
        SCOPED_TRACE(word);
        EXPECT_TRUE(help.rfind("Syntax: ", 0) == 0 || help.rfind("Synatx: ", 0) == 0 ||
                    help.find(word + "(") != std::string::npos);
    }
    const struct {
        const char* word;
        bool run;
        const char* tip;
    } cases[] = {
        {"IF", false, "Syntax: IF (condition)"},
        {"ELSE", false, "Syntax: ELSE"},
        {"ENDIF", true, "Syntax: ENDIF"},
        {"ENDWHILE", false, "Syntax: ENDWHILE"},
        {"if", false, ""},
        {"GLOBAL.", true, ""},
        {"GLOBAL.X", false, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HoverTipText(nullptr, c.word, c.run, false), c.tip) << c.word;
}

TEST(MacroEditLogic, TipValueTextPerKind) {
    auto value = [](int kind) {
        ZelValue v{};
        v.kind = kind;
        for (int i = 0; i < 12; ++i)
            v.u.v[i] = i + 1;
        return v;
    };
    ZelValue real{};
    real.kind = ZV_REAL;
    real.u.d = 2.5;
    ZelValue integer{};
    integer.kind = ZV_INT;
    integer.u.i = -7;
    char text[] = "ON";
    ZelValue str{};
    str.kind = ZV_TEXT;
    str.u.s = text;
    ZelValue profile{};
    profile.kind = ZV_PROFILE;
    profile.u.prof = {3, 2, {0, 0, 1, 0}, nullptr};
    const struct {
        ZelValue v;
        const char* text;
    } cases[] = {
        {real, "2.500000"},
        {integer, "-7"},
        {str, "\"ON\""},
        {value(ZV_NONE), ""},
        {value(ZV_UNDEF), ""},
        {value(ZV_POINT), "Point: X=1.000000\tY=2.000000\tZ=3.000000"},
        {value(ZV_VECTOR), "Vector: X=1.000000\tY=2.000000\tZ=3.000000"},
        {value(ZV_PLANE), "Plane: A=1.000000\tB=2.000000\tC=3.000000\tD=4.000000"},
        {value(ZV_QUATERNION), "Quaternion: W=1.000000\tX=2.000000\tY=3.000000\tZ=4.000000"},
        {value(ZV_CIRCLE),
         "Circle: X=1.000000\tY=2.000000\tZ=3.000000\tI=4.000000\tJ=5.000000\tK=6.000000\tR=7.000000"},
        {value(ZV_LINE),
         "Line: X[1]=1.000000\tY[1]=2.000000\tZ[1]=3.000000\tX[2]=4.000000\tY[2]=5.000000\tZ[2]=6.000000"},
        {profile, "Profile: Counts=5    Points=3    Arcss=2    Plane=0.000000,0.000000,1.000000,0.000000"},
        {value(99), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatTipValue(nullptr, &c.v, false), c.text) << c.v.kind;
    ZelValue m = value(ZV_MATRIX);
    EXPECT_EQ(FormatTipValue(nullptr, &m, false).substr(0, 22), "Matrix:\n\tA[1]=1.000000");
    ZelValue arc = value(ZV_ARC);
    EXPECT_NE(FormatTipValue(nullptr, &arc, false).find("\tZe=12.000000"), std::string::npos);
}

TEST(MacroEditLogic, PointerTipsInBothModes) {
    ZelValue none{};
    none.kind = ZV_POINTER;
    EXPECT_EQ(FormatTipValue(nullptr, &none, false), "Pointer: ");
    EXPECT_EQ(FormatTipValue(nullptr, &none, true), "Pointer: ");

    struct Record {
        char* lead;
    };
    char lead[] = "G01";
    Record record{lead};
    ZelValue emu{};
    emu.kind = ZV_POINTER;
    emu.u.p.rec = &record;
    emu.u.p.recKind = ZP_CE_RECORD;
    EXPECT_EQ(FormatTipValue(nullptr, &emu, true), "Pointer: G01");

    char ax[] = "X", av[] = "10.", gx[] = "G", gv[] = "01";
    ZelWord second{ax, av, 0, nullptr, nullptr};
    ZelWord first{gx, gv, 0, &second, nullptr};
    second.prev = &first;
    ZelBlock block{&first, &second, 1};
    ZelValue post{};
    post.kind = ZV_POINTER;
    post.u.p.rec = &block;
    post.u.p.recKind = ZP_BLOCK;
    const std::string tip = FormatTipValue(nullptr, &post, false);
    EXPECT_EQ(tip.rfind("Pointer: ", 0), 0u);
    EXPECT_NE(tip.find("G01 "), std::string::npos);
    EXPECT_NE(tip.find("X10. "), std::string::npos);

    // A block longer than a tip holds is cut and says so.
    std::vector<std::string> texts(200, "ABCDE");
    std::vector<ZelWord> words(200);
    for (size_t i = 0; i < words.size(); ++i) {
        words[i] = {texts[i].data(), texts[i].data(), 0, i + 1 < words.size() ? &words[i + 1] : nullptr,
                    i ? &words[i - 1] : nullptr};
    }
    ZelBlock longBlock{&words.front(), &words.back(), 2};
    post.u.p.rec = &longBlock;
    const std::string cut = FormatTipValue(nullptr, &post, false);
    EXPECT_EQ(cut.size(), kTipValueLimit);
    EXPECT_EQ(cut.substr(cut.size() - 3), "...");
}

class HoverTips : public MacroFixture {};

TEST_F(HoverTips, DebugRunValuesAndTheSkipSettingRestored) {
    GlVar ctx = Context();
    ctx->settings->skipError = 0;
    EngineErrorCollector errors;
    EXPECT_EQ(HoverTipText(ctx, "2.5", true, false), "2.5 = 2.500000");
    EXPECT_EQ(HoverTipText(ctx, "1+", true, false), ""); // does not evaluate: no tip, no message
    EXPECT_EQ(HoverTipText(ctx, "'AB'", true, false), "'AB' = \"AB\"");
    EXPECT_EQ(ctx->settings->skipError, 0);
    EXPECT_TRUE(errors.Text().IsEmpty());
    EXPECT_TRUE(reporter.Boxes().empty());
    ctx->settings->skipError = 1;
    HoverTipText(ctx, "1+", true, false);
    EXPECT_EQ(ctx->settings->skipError, 1);
}

} // namespace
