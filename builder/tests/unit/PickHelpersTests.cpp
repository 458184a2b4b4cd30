/*
 * Checks the rules that step a user through picks needing several clicks, and the prompt text
 * shown for each step. The functions under test work on plain mode and step numbers, so the tables
 * need no document or window. The sub-pick index runs from 0 while the prompt's step runs from 1.
 * Modes outside the known range are covered too, because each function has its own way of treating
 * them.
 */
#include "core/PickHelpers.h"

#include <gtest/gtest.h>

using namespace dravik;

TEST(SubPicks, NextAndPreviousIndexes) {
    const struct {
        bool face;
        int mode, index, next;
    } next[] = {{false, 1, 0, 1}, {false, 1, 1, 0}, {false, 4, 3, 0},  {false, 4, 2, 3}, {false, 0, 0, 0},
                {false, 5, 0, 0}, {false, 9, 4, 5}, {false, -1, 2, 3}, {true, 3, 0, 1},  {true, 3, 1, 0},
                {true, 1, 1, 2},  {true, 1, 2, 0},  {true, 2, 0, 0},   {true, 7, 1, 2}};
    // A known mode wraps after its last pick: point mode 4 has four picks, so 3 goes back to 0. An
    // unknown mode has no known length and just counts on, as 9 does from 4 to 5.
    for (const auto& c : next)
        EXPECT_EQ(c.face ? NextFaceSubPick(c.mode, c.index) : NextPointSubPick(c.mode, c.index), c.next)
            << c.face << " " << c.mode << " " << c.index;
    for (int mode = -1; mode <= 6; ++mode)
        EXPECT_EQ(PreviousPointSubPick(mode, 0), 0);
    EXPECT_EQ(PreviousPointSubPick(2, 2), 1);
    EXPECT_EQ(PreviousFaceSubPick(0, 2), 0);
    EXPECT_EQ(PreviousFaceSubPick(1, 2), 1);
    EXPECT_EQ(PreviousFaceSubPick(3, 0), 0);
    // Stepping back from 0 stays at 0 in a known face mode, but an unknown one gives -1, so the
    // result is not always a usable index.
    EXPECT_EQ(PreviousFaceSubPick(8, 0), -1);
    // Both start at 5, a value that is never expected, so an output left unwritten is noticed.
    int face = 5, vertex = 5;
    GetFaceModePickKinds(0, &face, &vertex);
    EXPECT_EQ((std::pair{face, vertex}), (std::pair{1, 0}));
    GetFaceModePickKinds(3, &face, &vertex);
    EXPECT_EQ((std::pair{face, vertex}), (std::pair{0, 1}));
    GetFaceModePickKinds(2, &face, &vertex);
    EXPECT_EQ((std::pair{face, vertex}), (std::pair{0, 0}));
}

TEST(PickPrompts, PointAndFaceTexts) {
    const struct {
        bool face;
        int mode, step;
        const char* prefix;
        const char* text;
        int typed;
    } rows[] = {
        {false, 2, 3, "Parent Point:", "Parent Point: Pick Third Point of 3 Points (Center Circle)", 0},
        {false, 4, 3, "P:", "P: Pick First Point of Second Line (Lines Intersection)", 0},
        {false, 4, 6, "P:", "P: (Lines Intersection)", 0},
        {false, 1, 2, "P:", "P: Pick Second Point of 2 Points (Center Line)", 0},
        {false, 3, 5, "P:", "P: 4 Points (Center Sphere)", 0},
        {false, 0, 1, "P:", "P: Pick A Point", 0},
        {false, 5, 1, "P:", "P: Enter Point Position", 1},
        {true, 2, 1, "Parent Face:", "Parent Face: Enter Vector Direction", 1},
        {true, 1, 4, "F:", "F: 3 Points", 0},
        {true, 1, 2, "F:", "F: Pick Second Point of 3 Points", 0},
        {true, 3, 1, "F:", "F: Pick First Point of 2 Points (Normal Vector Direction)", 0},
        {true, 0, 1, "F:", "F: Pick a face", 0},
    };
    for (const auto& r : rows) {
        // Reset for each row, because the builders set this to 1 for typed input and do not put it
        // back to 0. A step past the last pick keeps the mode's description and drops the "Pick
        // ..." part.
        int typed = 0;
        CString text;
        if (r.face)
            BuildFacePickPrompt(r.mode, r.step, r.prefix, &typed, text);
        else
            BuildPointPickPrompt(r.mode, r.step, r.prefix, &typed, text);
        EXPECT_EQ(text, r.text);
        EXPECT_EQ(typed, r.typed) << r.text;
    }
    CString untouched = "keep";
    int typed = 1;
    BuildPointPickPrompt(9, 1, "P:", &typed, untouched);
    BuildFacePickPrompt(0, 1, "F:", &typed, untouched);
    EXPECT_EQ(untouched, "F: Pick a face");
    EXPECT_EQ(typed, 1); // only ever set
}
