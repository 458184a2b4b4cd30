// The free variable definitions walked, created, changed and deleted, with the save question.
#include "MacroFixture.h"

#include "macros/FreeVar.h"

#include <deque>

using namespace quintar;

namespace {

class FreeVar : public MacroFixture {
protected:
    int Definitions() const {
        int n = 0;
        for (ZelFreeVar* d = ZelAPI_POST_GetStFreeVarDef(Context()); d; d = d->next)
            ++n;
        return n;
    }
    void Open() {
        dialog = CFreeVar();
        dialog.ask = [this](const char* q) {
            questions.push_back(q);
            const int a = answers.empty() ? 7 : answers.front();
            if (!answers.empty()) answers.pop_front();
            return a;
        };
        dialog.OnInitDialog(Context());
    }
    void Answer(int a) { answers.push_back(a); }
    // The start characters of definition n.
    std::string At(int n) const {
        ZelFreeVar* d = ZelAPI_POST_GetStFreeVarDef(Context());
        for (int i = 1; d && i < n; ++i)
            d = d->next;
        return d && d->startChars ? d->startChars : "";
    }
    void Type(const char* start, int minLength = 1) {
        FreeVarValues v = dialog.values;
        v.texts[FreeVarValues::kStart] = start;
        v.minLength = minLength;
        dialog.Edit(v);
    }
    CFreeVar dialog;
    std::vector<std::string> questions;
    std::deque<int> answers;
};

TEST_F(FreeVar, NewDefinitionsFromAnEmptyProject) {
    ASSERT_EQ(Definitions(), 0);
    Open();
    EXPECT_FALSE(dialog.fieldsEnabled);
    EXPECT_FALSE(dialog.deleteEnabled);
    dialog.OnNew();
    EXPECT_TRUE(dialog.fieldsEnabled);
    EXPECT_EQ(dialog.values, FreeVarValues());
    EXPECT_EQ(dialog.values.minLength, 1);
    Type("#");
    dialog.OnOK();
    EXPECT_EQ(Definitions(), 1);
    EXPECT_TRUE(doc.IsModified());

    // Typed and taken back, then New and Yes: nothing made.
    Open();
    EXPECT_EQ(dialog.count, 1);
    EXPECT_EQ(dialog.values.texts[FreeVarValues::kStart], "#");
    dialog.OnNew();
    Type("X");
    Type("");
    Answer(6);
    dialog.OnNew();
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], "Definition has changed.\nDo you want to save the changes?");
    EXPECT_EQ(Definitions(), 1);
    EXPECT_EQ(ZelAPI_POST_GetStFreeVarDef(Context())->startChars, std::string("#"));
}

TEST_F(FreeVar, WalkingAsksOnlyAfterAChangeAndCancelStays) {
    for (const char* start : {"A", "B", "C"})
        ZelAPI_POST_BuildFreeVar(Context(), start, "", "", 1, 4, "", "", 0, 0, "", "", 0, 0, 0, 0, 0, 0, 0, 0,
                                 0, 0);
    Open();
    ASSERT_EQ(dialog.count, 3);
    dialog.OnNext();
    dialog.OnNext();
    EXPECT_TRUE(questions.empty());
    EXPECT_EQ(dialog.values.texts[0], "C");
    EXPECT_FALSE(dialog.nextEnabled);

    Type("C", 2); // only the minimum length
    Answer(2);
    dialog.OnBack();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(dialog.position, 3); // Cancel: still editing the third
    EXPECT_EQ(dialog.values.minLength, 2);
    EXPECT_TRUE(dialog.modified);

    doc.SetModifiedFlag(false);
    Answer(6);
    dialog.OnBack();
    EXPECT_EQ(dialog.position, 2);
    EXPECT_EQ(dialog.values.texts[0], "B");
    int third = 0;
    for (ZelFreeVar* d = ZelAPI_POST_GetStFreeVarDef(Context()); d; d = d->next)
        if (std::string(d->startChars) == "C") third = d->minLen;
    EXPECT_EQ(third, 2);
    EXPECT_TRUE(doc.IsModified()); // an update marks the project too

    Type("B2");
    Answer(7);
    dialog.OnNext(); // No: the change is dropped, the step goes on
    EXPECT_EQ(dialog.position, 3);
    EXPECT_EQ(At(2), "B");

    FreeVarValues v = dialog.values;
    v.allowIndex = true;
    dialog.Edit(v);
    EXPECT_TRUE(dialog.FromToEnabled());
    v.allowIndex = false;
    dialog.Edit(v);
    EXPECT_FALSE(dialog.FromToEnabled());
}

TEST_F(FreeVar, DeletingDownToNone) {
    ZelAPI_POST_BuildFreeVar(Context(), "A", "", "", 1, 4, "", "", 0, 0, "", "", 0, 0, 0, 0, 0, 0, 0, 0, 0,
                             0);
    ZelAPI_POST_BuildFreeVar(Context(), "B", "", "", 1, 4, "", "", 0, 0, "", "", 0, 0, 0, 0, 0, 0, 0, 0, 0,
                             0);
    Open();
    dialog.OnNext();
    Answer(7);
    dialog.OnDelete(); // No keeps it
    EXPECT_EQ(Definitions(), 2);
    Answer(6);
    dialog.OnDelete();
    EXPECT_EQ(questions.back(), "Do you wish to delete?");
    EXPECT_EQ(Definitions(), 1);
    EXPECT_EQ(dialog.position, 1);
    EXPECT_EQ(dialog.values.texts[0], "A");
    Answer(6);
    dialog.OnDelete();
    EXPECT_EQ(Definitions(), 0);
    EXPECT_TRUE(dialog.fieldsEnabled);
    EXPECT_FALSE(dialog.deleteEnabled);
    EXPECT_EQ(dialog.values, FreeVarValues());
}

} // namespace
