/*
 * Steps through the picks that define a point or a face and words the prompt for each of them. The
 * counting functions work on a 0-based index and wrap to 0 when the mode has all its picks, while
 * the prompt builders take that index plus one. Nothing is stored here, so the caller keeps mode
 * and index between calls.
 */
#include "core/PickHelpers.h"

namespace dravik {

namespace {

// With last = 2 the index runs 0, 1, 2 and back to 0, which makes three picks.
int Advance(int index, int last) {
    return index < last ? index + 1 : 0;
}

const char* PickText(int step) {
    switch (step) {
    case 1:
        return "Pick First Point of";
    case 2:
        return "Pick Second Point of";
    case 3:
        return "Pick Third Point of";
    case 4:
        return "Pick Fourth Point of";
    default:
        return nullptr;
    }
}

// The space goes in front of the piece, so pieces chain without a separator, and an empty prefix
// gives a text that starts with a space.
void AppendOne(CString& text, const char* piece) {
    CString add;
    add.Format(" %s", piece);
    text += add;
}

void AppendPickText(CString& text, int step, int lastStep) {
    // The range test also keeps PickText's null for other steps away from Format; it holds as long
    // as lastStep is at most 4.
    if (step >= 1 && step <= lastStep) AppendOne(text, PickText(step));
}

void AppendGroup(CString& text, const char* group, const char* detail) {
    CString add;
    add.Format(" %s (%s)", group, detail);
    text += add;
}

} // namespace

int NextPointSubPick(int mode, int index) {
    switch (mode) {
    case 0:
        return 0;
    case 1:
        return Advance(index, 1);
    case 2:
        return Advance(index, 2);
    case 3:
        return Advance(index, 3);
    case 4:
        // Two lines with two points each, hence four picks as in mode 3.
        return Advance(index, 3);
    case 5:
        return 0;
    default:
        // An unknown mode has no last pick, so the index keeps growing and never reports
        // completion by wrapping.
        return index + 1;
    }
}

int NextFaceSubPick(int mode, int index) {
    switch (mode) {
    case 0:
        return 0;
    case 1:
        return Advance(index, 2);
    case 2:
        return 0;
    case 3:
        return Advance(index, 1);
    default:
        return index + 1;
    }
}

// The mode does not matter here: stepping back stops at 0.
int PreviousPointSubPick(int, int index) {
    return index == 0 ? 0 : index - 1;
}

int PreviousFaceSubPick(int mode, int index) {
    switch (mode) {
    case 0:
    case 2:
        return 0;
    case 1:
    case 3:
        return index == 0 ? 0 : index - 1;
    default:
        // No stop at 0 for an unknown mode: index 0 gives -1, unlike the point version.
        return index - 1;
    }
}

void GetFaceModePickKinds(int mode, int* faceFlag, int* vertexFlag) {
    // Both flags are cleared first, so mode 2 and unknown modes report neither kind. Either
    // pointer may be null.
    if (faceFlag) *faceFlag = 0;
    if (vertexFlag) *vertexFlag = 0;
    if (mode == 0 && faceFlag) *faceFlag = 1;
    if ((mode == 1 || mode == 3) && vertexFlag) *vertexFlag = 1;
}

void BuildFacePickPrompt(int mode, int step, CString prefix, int* typedInput, CString& text) {
    // Built in a copy, so the early return for an unknown mode leaves the caller's text as it was.
    // Prefix "Face" with mode 1, step 2 gives "Face Pick Second Point of 3 Points".
    CString out = prefix;
    switch (mode) {
    case 0:
        AppendOne(out, "Pick a face");
        break;
    case 1:
        AppendPickText(out, step, 3);
        AppendOne(out, "3 Points");
        break;
    case 2:
        AppendOne(out, "Enter Vector Direction");
        if (typedInput) *typedInput = 1;
        break;
    case 3:
        AppendPickText(out, step, 2);
        AppendGroup(out, "2 Points", "Normal Vector Direction");
        break;
    default:
        return;
    }
    text = out;
}

void BuildPointPickPrompt(int mode, int step, CString prefix, int* typedInput, CString& text) {
    CString out = prefix;
    switch (mode) {
    case 0:
        AppendOne(out, "Pick A Point");
        break;
    case 1:
        AppendPickText(out, step, 2);
        AppendGroup(out, "2 Points", "Center Line");
        break;
    case 2:
        AppendPickText(out, step, 3);
        AppendGroup(out, "3 Points", "Center Circle");
        break;
    case 3:
        AppendPickText(out, step, 4);
        AppendGroup(out, "4 Points", "Center Sphere");
        break;
    case 4: {
        static const char* const pick[] = {"Pick First Point of", "Pick Second Point of",
                                           "Pick First Point of", "Pick Second Point of"};
        static const char* const line[] = {"First Line", "First Line", "Second Line", "Second Line"};
        // Step 3 reads index 2 of both tables: "Pick First Point of Second Line", then "(Lines
        // Intersection)". Outside 1 to 4 only the closing part is added, and the tables are not
        // read.
        if (step >= 1 && step <= 4) {
            CString add;
            add.Format(" %s %s", pick[step - 1], line[step - 1]);
            out += add;
        }
        CString closing;
        closing.Format(" (%s)", "Lines Intersection");
        out += closing;
        break;
    }
    case 5:
        AppendOne(out, "Enter Point Position");
        if (typedInput) *typedInput = 1;
        break;
    default:
        return;
    }
    text = out;
}

} // namespace dravik
