/*
 * Runs the dialog data exchange without any window: CTableControls stands for the controls and
 * CColourFields for the dialog's members. UpdateData passes a CDataExchange to DoDataExchange,
 * whose DDX calls move one value each, from member to control on load and the other way on save,
 * while the DDV calls check limits. The fixture loads the controls first, so a test changes just
 * the texts it is about. Message boxes land in a recording reporter, where the tests read them
 * back.
 */
#include "ui/DataExchange.h"

#include "fw/Reporter.h"

#include <gtest/gtest.h>

#include <clocale>
#include <map>

namespace {

// Controls as a table: what a dialog's fields hold, and where the focus went.
class CTableControls : public IDataExchangeControls {
public:
    std::map<int, CString> texts;
    std::map<int, int> checks, radios, selections, maxLength;
    int focused = 0;

    // Looking up an id that was never set adds an entry, so an unknown field reads as empty text,
    // and in GetCheck as 0.
    CString GetText(int id) override { return texts[id]; }
    void SetText(int id, const CString& text) override { texts[id] = text; }
    int GetCheck(int id) override { return checks[id]; }
    void SetCheck(int id, int state) override { checks[id] = state; }
    // The count test keeps "no button chosen" (-1) apart from index 0, which operator[] would give
    // for a missing id. GetCurSel does the same.
    int GetRadio(int firstId) override { return radios.count(firstId) ? radios[firstId] : -1; }
    void SetRadio(int firstId, int index) override { radios[firstId] = index; }
    int GetCurSel(int id) override { return selections.count(id) ? selections[id] : -1; }
    void SetCurSel(int id, int index) override { selections[id] = index; }
    void SetMaxLength(int id, int count) override { maxLength[id] = count; }
    void FocusField(int id) override { focused = id; }
};

// A colour dialog's logic: four floats 0..1, a name of at most 16 characters, an int count.
struct CColourFields {
    float red = 0.5f, green = 0.25f, blue = 1.0f, alpha = 1.0f;
    CString name = "Steel";
    int count = 3;
    double scale = 0.1;
    int mode = 1;
    int smooth = 0;

    // One routine serves both directions, so the order of the calls is also the order in which a
    // save reads and checks the fields. A DDV call gets no control id and therefore has to follow
    // the DDX call of its own field: a range error in green must put the focus on 101.
    void DoDataExchange(CDataExchange* pDX) {
        DDX_Text(pDX, 100, red);
        DDV_MinMaxFloat(pDX, red, 0.0f, 1.0f);
        DDX_Text(pDX, 101, green);
        DDV_MinMaxFloat(pDX, green, 0.0f, 1.0f);
        DDX_Text(pDX, 102, blue);
        DDX_Text(pDX, 103, alpha);
        DDX_Text(pDX, 104, name);
        DDV_MaxChars(pDX, name, 16);
        DDX_Text(pDX, 105, count);
        DDV_MinMaxInt(pDX, count, 1, 999);
        DDX_Text(pDX, 106, scale);
        DDX_Radio(pDX, 107, mode);
        DDX_Check(pDX, 110, smooth);
    }
    // With save true the control texts go into the members; with false the members go into the
    // controls. Answers false when a field was refused.
    bool Exchange(IDataExchangeControls& c, bool save) {
        return UpdateData(
            c, [this](CDataExchange* dx) { DoDataExchange(dx); }, save);
    }
};

class DataExchangeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Fills every control with a valid value before the test body; without this a save would
        // stop at the empty text of field 100.
        ASSERT_TRUE(fields.Exchange(controls, false));
        reporter.Clear();
    }
    CTableControls controls;
    CColourFields fields;
    // It is not passed to UpdateData; it just has to be alive while an exchange runs for the boxes
    // to arrive in it.
    fw::RecordingReporter reporter;
};

TEST_F(DataExchangeTest, LoadWritesCLocaleTextAndLimits) {
    EXPECT_EQ(controls.texts[100], "0.5");
    EXPECT_EQ(controls.texts[101], "0.25");
    EXPECT_EQ(controls.texts[104], "Steel");
    EXPECT_EQ(controls.texts[105], "3");
    EXPECT_EQ(controls.texts[106], "0.1"); // 15 significant digits, no float noise
    EXPECT_EQ(controls.radios[107], 1);
    // On load DDV_MaxChars gives its limit to the control; on save it checks the length, as the
    // 17-letter name among the bad fields shows.
    EXPECT_EQ(controls.maxLength[104], 16);
    EXPECT_TRUE(reporter.Boxes().empty());
}

TEST_F(DataExchangeTest, SaveReadsEveryField) {
    // Blanks around a number are accepted, and so is an exponent, as in 1e-3 for field 106.
    controls.texts[100] = " 0.75 ";
    controls.texts[104] = "Copper";
    controls.texts[105] = "12";
    controls.texts[106] = "1e-3";
    controls.radios[107] = 2;
    controls.checks[110] = 1;
    ASSERT_TRUE(fields.Exchange(controls, true));
    EXPECT_FLOAT_EQ(fields.red, 0.75f);
    EXPECT_EQ(fields.name, "Copper");
    EXPECT_EQ(fields.count, 12);
    EXPECT_DOUBLE_EQ(fields.scale, 0.001);
    EXPECT_EQ(fields.mode, 2);
    EXPECT_EQ(fields.smooth, 1);
    EXPECT_TRUE(reporter.Boxes().empty());
}

struct BadField {
    int id;
    const char* text;
    const char* message;
};

class DataExchangeBadField : public DataExchangeTest, public ::testing::WithParamInterface<BadField> {};

// Each bad field stops the pass with the framework's text, focuses that field, and leaves
// every member as it was (also those read before the bad field).
TEST_P(DataExchangeBadField, StopsAtFirstBadFieldWithMessageAndFocus) {
    const BadField& bad = GetParam();
    controls.texts[100] = "0.9"; // a good field before the bad one
    controls.texts[bad.id] = bad.text;
    controls.texts[106] = "junk"; // a later bad field must not be reached
    // A copy of the whole struct, taken before the save: red is 0.5 here, and must be 0.5 again
    // although the valid 0.9 was read first.
    const CColourFields before = fields;
    EXPECT_FALSE(fields.Exchange(controls, true));
    ASSERT_EQ(reporter.Boxes().size(), 1u);
    EXPECT_EQ(reporter.LastText(), bad.message);
    EXPECT_EQ(reporter.Boxes()[0].request.Icon(), MB_ICONEXCLAMATION);
    EXPECT_EQ(controls.focused, bad.id);
    EXPECT_FLOAT_EQ(fields.red, before.red);
    EXPECT_FLOAT_EQ(fields.green, before.green);
    EXPECT_EQ(fields.name, before.name);
    EXPECT_EQ(fields.count, before.count);
}

// The message tells which step refused the text. "1,5" fails as a number, because the comma is no
// decimal point, while "1.5" is read and then fails the range 0 to 1. 99999999999 does not fit an
// int and gives the integer message, not the range message; "0" is read and fails 1 to 999.
INSTANTIATE_TEST_SUITE_P(Fields, DataExchangeBadField,
                         ::testing::Values(BadField{101, "1,5", "Please enter a number."},
                                           BadField{101, "abc", "Please enter a number."},
                                           BadField{101, "", "Please enter a number."},
                                           BadField{101, "1.5", "Please enter a number between 0 and 1."},
                                           BadField{104, "ABCDEFGHIJKLMNOPQ",
                                                    "Please enter no more than 16 characters."},
                                           BadField{105, "2.5", "Please enter an integer."},
                                           BadField{105, "99999999999", "Please enter an integer."},
                                           BadField{105, "0", "Please enter an integer between 1 and 999."}));

TEST_F(DataExchangeTest, NumbersStayCLocaleUnderACommaLocale) {
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // Copied into a string because a later setlocale call may overwrite the text that the pointer
    // refers to.
    const std::string saved = old ? old : "C";
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "de_DE.utf8"))
        GTEST_SKIP() << "no German locale installed";
    controls.texts[101] = "1,5";
    // The checks from here on are EXPECT and not ASSERT, so a failure still reaches the last line,
    // which restores the locale for the rest of the process.
    EXPECT_FALSE(fields.Exchange(controls, true));
    // A conversion that followed the German locale would stop at the point and read 0.
    controls.texts[101] = "0.125";
    EXPECT_TRUE(fields.Exchange(controls, true));
    EXPECT_FLOAT_EQ(fields.green, 0.125f);
    fields.scale = 2.5;
    EXPECT_TRUE(fields.Exchange(controls, false));
    EXPECT_EQ(controls.texts[106], "2.5");
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(DataExchangeUnsigned, NegativeTextIsRefused) {
    CTableControls controls;
    fw::RecordingReporter reporter;
    unsigned value = 4;
    auto exchange = [&](CDataExchange* dx) { DDX_Text(dx, 1, value); };
    // An unsigned field has a message of its own for a minus sign, and the member keeps its 4.
    controls.texts[1] = "-1";
    EXPECT_FALSE(UpdateData(controls, exchange, true));
    EXPECT_EQ(reporter.LastText(), "Please enter a positive integer.");
    EXPECT_EQ(value, 4u);
    // Above the largest int, 2147483647, but within a 32-bit unsigned, so the text must not pass
    // through a signed conversion.
    controls.texts[1] = "4000000000";
    EXPECT_TRUE(UpdateData(controls, exchange, true));
    EXPECT_EQ(value, 4000000000u);
}

} // namespace
