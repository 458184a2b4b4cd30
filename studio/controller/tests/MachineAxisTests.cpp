// Machine axis details and the machine helpers on the sample mill with its machine model.
#include "controller/MachineAxis.h"

#include "SettingsFixture.h"

#include "core/MachineLoad.h"

#include <functional>
#include "settings/protocol/MenuBlocks.h"

namespace qc = quintar::controller;

namespace {

// Adds the machine model to the sample mill, so that the tests have axes and components to work on
// through Ctx()->mach.
class MachineAxis : public SettingsFixture {
protected:
    MachineAxis() {
        quintar::LoadMachineModelFile(doc, SAMPLES_DIR "/machine/mill3x.zelmdl", quintar::kMachineModelFile);
        // Cleared after the model is loaded, so that a later IsModified check speaks for the edit
        // under test.
        doc.SetModifiedFlag(false);
    }
    // Walks the linked list and gives null when there is no machine or the list is shorter than
    // index.
    ZelAxis* Axis(int index) const {
        ZelAxis* a = Ctx()->mach ? Ctx()->mach->axes : nullptr;
        for (int i = 0; a && i < index; ++i) a = a->next;
        return a;
    }
};

TEST(AxisText, DirectionCodesTextsAndPositions) {
    struct Case { double x, y, z; int sign, code; };
    // Opposite directions have neighbouring codes: (0,0,1) gives 4 and (0,0,-1) gives 5. A sign of
    // -1 also reverses, so (1,0,0) gives 1. Slanted directions give 6, or 7 when reversed, a stray
    // 1e-7 still counts as zero, and a zero vector gives 0.
    for (const Case& c : {Case{0, 0, -1, 1, 5}, Case{1, 0, 0, -1, 1}, Case{0.7071, 0.7071, 0, 1, 6},
                          Case{0.7071, 0, 0.7071, -1, 7}, Case{1e-7, 0, 1, 1, 4}, Case{0, 0, 0, 1, 0},
                          Case{0, -1, 0, 1, 3}})
        EXPECT_EQ(qc::AxisDirectionCode(c.x, c.y, c.z, c.sign), c.code) << c.x << "," << c.y << "," << c.z;

    struct Read { const char* text; bool rotary; double x, y, z; int sign; };
    // The minus goes to a different place for each kind of axis. For a rotary one "(-)vertical"
    // keeps the vector (0,0,1) and sets the sign to -1; for a linear one the vector becomes
    // (0,0,-1) and the sign stays 1. Unreadable text gives a zero vector, but its sign is still
    // read.
    for (const Read& r : {Read{"(-)vertical", true, 0, 0, 1, -1}, Read{"(-)vertical", false, 0, 0, -1, 1},
                          Read{"(+)into", false, 0, 1, 0, 1}, Read{"(-)1,0,0", false, -1, 0, 0, 1},
                          Read{"(-)1,0,0", true, 1, 0, 0, -1}, Read{"nonsense", false, 0, 0, 0, 1},
                          Read{"(-)nonsense", true, 0, 0, 0, -1}}) {
        double dir[3];
        // Starts at 0, which is no valid sign, so a call that left it unset would fail the check.
        int sign = 0;
        qc::ReadAxisDirection(r.text, r.rotary, dir, sign);
        EXPECT_EQ(std::vector<double>({dir[0], dir[1], dir[2]}), std::vector<double>({r.x, r.y, r.z})) << r.text;
        EXPECT_EQ(sign, r.sign) << r.text;
    }
    const double rotaryDown[3] = {0, 0, 1};
    EXPECT_EQ(qc::AxisDirectionText(rotaryDown, -1), "(-)vertical");

    const auto values = qc::ParseDiscretePositions("0, 90;180 270");
    EXPECT_EQ(values, (std::vector<double>{0, 90, 180, 270}));
    EXPECT_EQ(qc::FormatDiscretePositions(values), "0.00, 90.00, 180.00, 270.00");
    std::string many;
    for (int i = 0; i < 150; ++i) many += std::to_string(i) + " ";
    EXPECT_EQ(qc::ParseDiscretePositions(many).size(), 150u);  // no fixed limit
}

TEST_F(MachineAxis, DetailsWrittenToTheCurrentAxisAndSavedWithTheProject) {
    qc::AxisDetails d;
    // Without a current axis, loading and storing must both refuse instead of falling back to the
    // first axis.
    ZelAPI_POST_SetCurEngn(Ctx(), nullptr);
    EXPECT_FALSE(qc::LoadAxisDetails(d));
    EXPECT_FALSE(qc::StoreAxisDetails(d));
    ZelAxis* x = Axis(0);
    ASSERT_NE(x, nullptr);
    ZelAPI_POST_SetCurEngn(Ctx(), x);
    ASSERT_TRUE(qc::LoadAxisDetails(d));
    EXPECT_EQ(d.name, x->name);
    d.maximum = 812.5;
    d.reg = d.name;  // named like the axis: stored as none
    d.channel = "CH2";
    d.discrete = "0, 90;180 270";
    d.direction = "(-)horizontal";
    d.toolHome = true;
    ASSERT_TRUE(qc::StoreAxisDetails(d));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(x->regName, nullptr);
    EXPECT_EQ(x->ndiscrete, 4);

    const std::string saved = folder.Path("saved.prj");
    ASSERT_TRUE(doc.SaveProject(saved.c_str()));
    Load(saved.c_str());
    // The axis is looked up again and made current, because x belonged to the project before the
    // reload.
    ZelAxis* again = Axis(0);
    ASSERT_NE(again, nullptr);
    ZelAPI_POST_SetCurEngn(Ctx(), again);
    qc::AxisDetails back;
    ASSERT_TRUE(qc::LoadAxisDetails(back));
    EXPECT_EQ(back.maximum, 812.5);
    EXPECT_EQ(back.channel, "CH2");
    EXPECT_EQ(back.direction, "(-)horizontal");
    // The text is rebuilt from the stored numbers, so the mixed separators typed above come back
    // as commas with two decimals.
    EXPECT_EQ(back.discrete, "0.00, 90.00, 180.00, 270.00");
    EXPECT_TRUE(back.toolHome);
}

TEST_F(MachineAxis, SyncGivesEveryAxisARegisterAndLeavesCycleOffAlone) {
    struct Call { std::string code; std::vector<std::string> add; };
    std::vector<Call> calls;
    // The group comes first, then its members, then the codes, and last the bindings that join
    // them. OFF gets G80 and DRILL gets G81, which lets the end of the test tell the two apart.
    ZelAPI_POST_AdMode(Ctx(), "CYCLE");
    ZelAPI_POST_AdMode(Ctx(), "CYCLE.OFF");
    ZelAPI_POST_AdMode(Ctx(), "CYCLE.DRILL");
    ZelAPI_POST_CrFunc(Ctx(), "G80", 1, 0, 0, 0, 0, 1, 1);
    ZelAPI_POST_CrFunc(Ctx(), "G81", 1, 0, 0, 0, 0, 1, 1);
    ZelAPI_POST_AdMode(Ctx(), "CYCLE.OFF.G80");
    ZelAPI_POST_AdMode(Ctx(), "CYCLE.DRILL.G81");
    // Every axis counts but the slave; the last gets a register of a new name.
    std::vector<std::string> expected;
    int count = 0;
    for (ZelAxis* a = Ctx()->mach->axes; a; a = a->next, ++count) {
        a->flagsA |= 1u << 30;
        // An axis without a register name of its own uses the axis name.
        expected.push_back(a->regName ? a->regName : a->name);
    }
    ASSERT_GE(count, 3);
    ZelAxis* last = Axis(count - 1);
    // The name is a heap string owned by the axis, so the old one is freed and the new one comes
    // from strdup, which a later free can release.
    free(last->regName);
    last->regName = strdup("W9");
    expected.back() = "W9";
    Axis(0)->flagsB |= 0x100u;  // slave
    expected.erase(expected.begin());
    ZelRegister* existing = ZelAPI_POST_LookAddr(Ctx(), expected.front().c_str());
    // Remembers the format of a register that is already there, because the sync may create
    // registers but must not reformat this one. -1 stands for no register or no format.
    const int digits = existing && existing->format ? existing->format->intDigits : -1;

    // The handler notes each code with the registers proposed for it and answers 1.
    quintar::settings::SetMemberRegisterListHandler(
        [&](ZelFunction*, ZelFunction* f, const std::vector<std::string>& add, const std::vector<std::string>&) {
            calls.push_back({f->name, add});
            return 1;
        });
    qc::SyncAxisRegisters();
    // The handler refers to locals of this test, so it is removed before the first ASSERT below
    // could leave the function early.
    quintar::settings::SetMemberRegisterListHandler(nullptr);

    ZelRegister* w9 = ZelAPI_POST_LookAddr(Ctx(), "W9");
    ASSERT_NE(w9, nullptr);
    EXPECT_EQ(w9->format->intDigits, 5);
    EXPECT_EQ(w9->format->decPoint, 'Y');
    if (existing) {
        EXPECT_EQ(existing->format->intDigits, digits);
    }
    std::vector<std::string> codes;
    for (const Call& c : calls) {
        codes.push_back(c.code);
        // The same list is proposed for each code: all the axes except the slave, in list order,
        // with W9 last.
        EXPECT_EQ(c.add, expected) << c.code;
    }
    EXPECT_NE(std::find(codes.begin(), codes.end(), "G81"), codes.end());
    EXPECT_EQ(std::find(codes.begin(), codes.end(), "G80"), codes.end());
    EXPECT_NE(std::find(codes.begin(), codes.end(), "G01"), codes.end());
}

TEST_F(MachineAxis, RelinkRebuildsTheTreeInListOrder) {
    ZelMachine* mach = Ctx()->mach;
    ASSERT_NE(mach, nullptr);
    int count = 0;
    // Wipes the tree links but keeps next and mount, which are what the rebuild has to work from.
    for (ZelComponent* c = mach->components; c; c = c->next, ++count) c->firstChild = c->nextSib = c->prevSib = nullptr;
    // With a single component there would be no links to rebuild and the test would prove nothing.
    ASSERT_GT(count, 1);
    qc::RelinkMachineComponents();
    // Every component is reached once from the top chain through the children, in list order.
    std::vector<ZelComponent*> seen;
    // The lambda calls itself, so it needs a named std::function that it can capture by reference.
    std::function<void(ZelComponent*)> walk = [&](ZelComponent* first) {
        for (ZelComponent* c = first; c; c = c->nextSib) {
            if (c->nextSib) {
                EXPECT_EQ(c->nextSib->prevSib, c);
            }
            seen.push_back(c);
            walk(c->firstChild);
        }
    };
    walk(mach->top);
    EXPECT_EQ(static_cast<int>(seen.size()), count);
    for (ZelComponent* c = mach->components; c; c = c->next) {
        // A component without a mount has no parent whose children could be searched; the walk
        // from the top chain covers it.
        if (!c->mount) continue;
        bool child = false;
        for (ZelComponent* k = c->mount->firstChild; k; k = k->nextSib) child = child || k == c;
        EXPECT_TRUE(child) << c->name;
    }
}

} // namespace
