// The work plane styles dialog: defaults per style and function, what it stores and reopens.
#include "SettingsFixture.h"

#include "settings/WorkPlaneStyles.h"

using namespace quintar;
using namespace quintar::settings;

namespace {

// Drives the model of the work plane styles dialog without a window. The tests set its public
// fields, call the matching On...Changed handler as a control would, and compare the fields the
// handler derives. Confirm writes the choices to the post context, and a second dialog opened on
// the same context shows what was really stored. Vectors puts the three axis rows behind one
// another so that one comparison covers all nine numbers.
class WorkPlaneStyles : public SettingsFixture {
protected:
    std::string Init(const char* name) {
        // The buffer starts zeroed, so a name for which GetInit writes nothing reads as an empty
        // string.
        char buf[256] = {0};
        ZelAPI_POST_GetInit(Ctx(), name, buf, 0);
        return buf;
    }
    static std::vector<double> Vectors(const CWorkPlaneNew& d) {
        std::vector<double> v;
        for (const auto& row : d.vectors)
            v.insert(v.end(), row, row + 3);
        return v;
    }
};

TEST_F(WorkPlaneStyles, NewProjectOpensWithFanucG682) {
    CWorkPlaneNew dlg;
    ASSERT_TRUE(dlg.Open());
    EXPECT_EQ(dlg.style, CWorkPlaneNew::Fanuc);
    EXPECT_EQ(dlg.FunctionText(), "G68.2");
    EXPECT_EQ(dlg.names[0], "I@G68");
    EXPECT_EQ(dlg.names[1], "J@G68");
    EXPECT_EQ(dlg.names[2], "K@G68");
    EXPECT_EQ((std::vector<double>{dlg.maximum[0], dlg.maximum[1], dlg.maximum[2]}),
              (std::vector<double>{360, 180, 360}));
    // Stops the test here, because indexing an empty list below would be undefined behaviour.
    ASSERT_FALSE(dlg.orders.empty());
    EXPECT_EQ(dlg.orders[dlg.rotationDirection], "ZXZ");
    // ZXZ as rows: Z is 0,0,1, X is 1,0,0, then Z again.
    EXPECT_EQ(Vectors(dlg), (std::vector<double>{0, 0, 1, 1, 0, 0, 0, 0, 1}));
    EXPECT_EQ(dlg.rotationDefinition, 1);
    EXPECT_EQ(dlg.frame, 1);
    EXPECT_EQ((std::vector<int>{dlg.onlyHead, dlg.moveAxes, dlg.rtcp}), (std::vector<int>{1, 1, 0}));
    // Codes come from the function only on a change; the sample has no WPLANE group.
    dlg.OnFunctionChanged();
    EXPECT_EQ(dlg.On().code, "G68.2");
    EXPECT_EQ(dlg.Off().code, "G69");
}

TEST_F(WorkPlaneStyles, AFunctionChangeResetsTheRotationDefinition) {
    CWorkPlaneNew dlg;
    ASSERT_TRUE(dlg.Open());
    // Moves away from the default 1 first, so that the 1 expected after the style change proves a
    // reset and not an untouched value.
    dlg.rotationDefinition = 0;
    dlg.OnRotationDefinitionChanged();
    EXPECT_FALSE(dlg.orderEnabled);
    dlg.style = CWorkPlaneNew::Siemens;
    dlg.OnStyleChanged();
    EXPECT_EQ(dlg.FunctionText(), "ROT");
    EXPECT_EQ(dlg.rotationDefinition, 1);
    EXPECT_TRUE(dlg.orderEnabled);
    EXPECT_EQ(dlg.On().code, "ROT");
    EXPECT_EQ(dlg.Off().code, "ROT@OFF");
    dlg.function = 0; // CYCLE800: six orders
    dlg.OnFunctionChanged();
    EXPECT_EQ(dlg.orders.size(), 6u);
    dlg.rotationDirection = 2; // YZX
    dlg.OnRotationDirectionChanged();
    EXPECT_EQ(Vectors(dlg), (std::vector<double>{0, 1, 0, 0, 0, 1, 1, 0, 0}));
}

TEST_F(WorkPlaneStyles, StoredStyleAndFunctionReopen) {
    CWorkPlaneNew dlg;
    ASSERT_TRUE(dlg.Open());
    dlg.style = CWorkPlaneNew::HeidenhainIso;
    dlg.OnStyleChanged();
    dlg.function = 1;
    dlg.OnFunctionChanged();
    // The quote inside the name must survive storing and reopening.
    dlg.names[1] = "B\"X";
    ASSERT_TRUE(dlg.Confirm());
    EXPECT_EQ(Init("GLOBAL.WPLANE_STYLE"), "Heidenhain ISO");
    EXPECT_EQ(Init("GLOBAL.WPLANE_FUNCTION"), "G80");
    EXPECT_EQ(Init("GLOBAL.CFG_AUTOMATIC"), "0");
    EXPECT_TRUE(boxes.Boxes().empty());

    // A new object, so its values can come only from the context and not from fields left by the
    // first dialog.
    CWorkPlaneNew again;
    ASSERT_TRUE(again.Open());
    EXPECT_EQ(again.style, CWorkPlaneNew::HeidenhainIso);
    EXPECT_EQ(again.FunctionText(), "G80");
    EXPECT_EQ(again.On().code, "G80");
    EXPECT_EQ(again.Off().code, "G80@OFF");
    EXPECT_EQ(again.names[1], "B\"X");
    EXPECT_EQ(again.maximum[0], 360);
}

TEST_F(WorkPlaneStyles, AStoredFunctionUnknownToItsStyleIsKept) {
    // The inner quotes belong to the stored value. GetInit hands the text back without them, as
    // the last check of this test shows.
    ZelAPI_POST_SetInit(Ctx(), "GLOBAL.WPLANE_STYLE", "\"Siemens\"", 0);
    ZelAPI_POST_SetInit(Ctx(), "GLOBAL.WPLANE_FUNCTION", "\"TRAORI\"", 0);
    CWorkPlaneNew dlg;
    ASSERT_TRUE(dlg.Open());
    // TRAORI matches no Siemens function, so the text is empty, yet Confirm must not replace the
    // stored name with that empty text.
    EXPECT_EQ(dlg.FunctionText(), "");
    ASSERT_TRUE(dlg.Confirm());
    EXPECT_EQ(Init("GLOBAL.WPLANE_FUNCTION"), "TRAORI");
}

TEST_F(WorkPlaneStyles, Cycle19StoresEmptyCodes) {
    CWorkPlaneNew dlg;
    ASSERT_TRUE(dlg.Open());
    dlg.style = CWorkPlaneNew::Heidenhain;
    dlg.OnStyleChanged();
    dlg.function = 1;
    dlg.OnFunctionChanged();
    EXPECT_EQ(dlg.On().code, "None");
    ASSERT_TRUE(dlg.Confirm());
    ZelModeGroup* g = ZelAPI_POST_ModeGtitle(Ctx(), "WPLANE");
    ASSERT_TRUE(g);
    std::string members;
    for (ZelMember* m = g->first; m; m = m->next) {
        members += std::string(m->name) + "=";
        // A member with no function and one whose function has no name both give an empty text
        // here.
        ZelFunction* f = m->nfuncs > 0 ? m->funcs[0] : nullptr;
        members += f && f->name ? f->name : "";
        members += " ";
    }
    EXPECT_EQ(members, "ON= OFF= ");
    CWorkPlaneNew again;
    ASSERT_TRUE(again.Open());
    EXPECT_EQ(again.FunctionText(), "CYCLE19");
    EXPECT_EQ(again.On().code, "None"); // shown from the function
}

TEST_F(WorkPlaneStyles, PlaneAxialTakesTheMachinesRotaryAxes) {
    CWorkPlaneNew dlg;
    ASSERT_TRUE(dlg.Open());
    RotaryAxisInfo a, c;
    a.name = "A";
    a.dir[0] = 1;
    a.minimum = -120;
    a.maximum = 30;
    a.increment = 0.001;
    c.name = "C";
    c.dir[2] = 1;
    c.minimum = -360;
    c.maximum = 360;
    // The axes are in place before the handlers run, because the rows are filled from them. There
    // are two axes for three rows, so the last row ends with a zero vector, zero limits and the
    // name @WPLANE3.
    dlg.rotaryAxes = {a, c};
    dlg.style = CWorkPlaneNew::Heidenhain;
    dlg.OnStyleChanged();
    dlg.function = 2;
    dlg.OnFunctionChanged();
    EXPECT_EQ(dlg.rotationDefinition, 2);
    EXPECT_EQ(Vectors(dlg), (std::vector<double>{1, 0, 0, 0, 0, 1, 0, 0, 0}));
    EXPECT_EQ((std::vector<double>{dlg.minimum[0], dlg.maximum[0], dlg.increment[0], dlg.minimum[1], dlg.maximum[1],
                                   dlg.minimum[2], dlg.maximum[2]}),
              (std::vector<double>{-120, 30, 0.001, -360, 360, 0, 0}));
    EXPECT_EQ(dlg.names[2], "@WPLANE3");
    EXPECT_FALSE(dlg.valuesEnabled);
    EXPECT_FALSE(dlg.rotationDefinitionEnabled);
}

} // namespace
