// The macro manager's rows, marks, type-ahead and the Delete and Properties walks.
#include "MacroFixture.h"

#include "macros/MacroManager.h"

using namespace quintar;

namespace {

// The model is filled once from the sample project; a test that changes flags or syntax lines by
// hand has to call Fill again to see them in the rows.
class Manager : public MacroFixture {
protected:
    Manager() { model.Fill(Context()); }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const MacroRow& r : model.rows)
            names.push_back(r.name.GetString());
        return names;
    }
    // Replaces the whole selection: rows that are not named are deselected, and a name without a
    // row is ignored.
    void Select(std::initializer_list<const char*> names) {
        for (MacroRow& r : model.rows) {
            r.selected = false;
            for (const char* n : names)
                if (r.name == n) r.selected = true;
        }
    }
    MacroManagerModel model;
};

TEST_F(Manager, RowsOfTheModeWithIconsAndMarks) {
    const auto names = Names();
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "INIT/*");
    ZelMacro* coolnt = Macro("COOLNT/*");
    ZelMacro* goTo = Macro("GOTO/*");
    ZelMacro* rapid = Macro("RAPID/*");
    rapid->flags |= ZM_HIDDEN; // a hidden library's macro
    coolnt->syntaxText = ZelAPI_POST_AddToList(nullptr, "COOLNT/ON");
    goTo->syntaxText = ZelAPI_POST_AddToList(nullptr, "GOTO/x,y,z");
    goTo->flags |= ZM_SYNTAX;
    model.Fill(Context());
    // Find gives -1 for a macro without a row, so the other lookups here cast its result to an
    // index only for macros that are listed.
    EXPECT_EQ(model.Find(rapid), -1);
    EXPECT_EQ(model.rows[static_cast<size_t>(model.Find(coolnt))].icon, kIconCheckOff);
    EXPECT_EQ(model.rows[static_cast<size_t>(model.Find(goTo))].icon, kIconCheckOn);
    EXPECT_EQ(model.rows[0].icon, kIconNone);

    ZelMacro* fini = Macro("FINI/*");
    coolnt->flags |= ZM_OPEN;
    goTo->flags |= ZM_OPEN;
    fini->flags |= ZM_OPEN;
    model.UpdateMarks([&](ZelMacro* m) {
        return m == coolnt ? EditorMark::Modified : m == goTo ? EditorMark::Unchanged : EditorMark::NoView;
    });
    const struct {
        ZelMacro* macro;
        COLORREF colour;
        bool bold;
    } cases[] = {{coolnt, kMacroModifiedColour, true},
                 {goTo, kMacroOpenColour, true},
                 {fini, kMacroClosedColour, false},
                 {Macro("INIT/*"), kMacroClosedColour, false}};
    for (const auto& c : cases) {
        const MacroRow& r = model.rows[static_cast<size_t>(model.Find(c.macro))];
        EXPECT_EQ(r.colour, c.colour) << r.name.GetString();
        EXPECT_EQ(r.bold, c.bold) << r.name.GetString();
    }

    Studio().emulatorMode = 1; // the sample has no emulator macros
    model.Fill(Context());
    EXPECT_TRUE(model.rows.empty());
}

TEST_F(Manager, TypeAheadWrapsAndKeepsTheSelectionWithoutAHit) {
    const auto names = Names();
    // Gives a name's position in the list; a missing name would give the list's size, which no row
    // has.
    auto row = [&](const char* name) {
        return static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin());
    };
    // The sample holds FEDRAT/*, FINI/* and FINAL/* (in list order), and one macro starting with C.
    std::vector<int> fRows;
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i][0] == 'F') fRows.push_back(static_cast<int>(i));
    ASSERT_GE(fRows.size(), 2u);
    // The search starts behind the given row and ignores case, so -1, meaning no selection, finds
    // the first F macro and that row in turn finds the second.
    EXPECT_EQ(model.TypeAhead(-1, 'f'), fRows[0]);
    EXPECT_EQ(model.TypeAhead(fRows[0], 'F'), fRows[1]);
    EXPECT_EQ(model.TypeAhead(fRows.back(), 'F'), fRows[0]);           // wraps
    EXPECT_EQ(model.TypeAhead(row("COOLNT/*"), 'C'), row("COOLNT/*")); // the one hit stays selected
    // Without a hit the result is -1 and not the current row, which lets the caller leave the
    // selection alone.
    EXPECT_EQ(model.TypeAhead(row("COOLNT/*"), 'Q'), -1);
    EXPECT_EQ(model.TypeAhead(-1, '1'), -1);
}

TEST_F(Manager, DeleteWalkYesNoAllCancel) {
    // Yes deletes one macro and goes on, No skips it, All deletes it and the rest without asking,
    // Cancel ends the walk. With Yes then All, the first macro goes after question one and the
    // other two after question two: 2 asked, 3 deleted.
    const struct {
        std::vector<int> answers;
        int asked, deleted;
    } cases[] = {
        {{kAnswerAll}, 1, 3},
        {{kAnswerCancel}, 1, 0},
        {{kAnswerNo, kAnswerYes, kAnswerNo}, 3, 1},
        {{kAnswerYes, kAnswerAll}, 2, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        // The case before may have deleted macros and marked the document as modified, so the
        // project is loaded again, and the rows are then filled from the newly loaded macros.
        doc.LoadProject(SAMPLES_DIR "/mill3x.prj", SAMPLES_DIR "/mill3x.prj");
        model.Fill(Context());
        const size_t before = model.rows.size();
        Macro("UNITS/*")->flags |= ZM_OPEN; // open macros are never asked about
        Select({"PPRINT/*", "UNITS/*", "LOADTL/*", "SPINDL/*"});
        std::vector<std::string> asked;
        size_t next = 0;
        const int deleted = model.DeleteSelected(Context(), [&](const CString& name) {
            asked.push_back(name.GetString());
            // A walk that asks more often than the case has answers is stopped with Cancel, and
            // the count of questions then shows the difference.
            return next < c.answers.size() ? c.answers[next++] : kAnswerCancel;
        });
        EXPECT_EQ(static_cast<int>(asked.size()), c.asked);
        EXPECT_EQ(asked.front(), "SPINDL/*"); // from the last row up
        EXPECT_EQ(deleted, c.deleted);
        // The deleted macros' rows are gone without another Fill.
        EXPECT_EQ(model.rows.size(), before - static_cast<size_t>(c.deleted));
        EXPECT_NE(Macro("UNITS/*"), nullptr);
        EXPECT_EQ(doc.IsModified(), c.deleted > 0);
    }
}

TEST_F(Manager, PropertiesWalkAppliesTheLastChoiceAfterAll) {
    Select({"PPRINT/*", "UNITS/*", "LOADTL/*"});
    int asked = 0;
    const int changed = model.PropertiesOfSelected(Context(), [&](MacroTypeChoice& c) {
        ++asked;
        EXPECT_TRUE(c.postprocessor);
        c.function = true;
        c.include = true;
        c.includeName = asked == 1 ? "FIRST" : "SECOND";
        return asked == 1 ? kAnswerNo : kAnswerAll;
    });
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(changed, 2);
    EXPECT_FALSE(Macro("PPRINT/*")->flags & ZM_FUNCTION);
    for (const char* name : {"UNITS/*", "LOADTL/*"}) {
        ZelMacro* m = Macro(name);
        EXPECT_TRUE(m->flags & ZM_FUNCTION) << name;
        EXPECT_TRUE(m->flags & ZM_INCLUDE) << name;
        EXPECT_STREQ(m->includeName, "SECOND") << name;
    }
    // Cancel changes nothing, whatever the boxes say.
    Select({"PPRINT/*"});
    EXPECT_EQ(model.PropertiesOfSelected(Context(),
                                         [](MacroTypeChoice& c) {
                                             c.function = true;
                                             return kAnswerCancel;
                                         }),
              0);
    EXPECT_FALSE(Macro("PPRINT/*")->flags & ZM_FUNCTION);
}

} // namespace
