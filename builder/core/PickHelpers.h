#pragma once
// Sub-pick counting and the pick prompts of the tools that build a point or a face from several picks.
// Point modes: 0 Pick, 1 2pt Center, 2 3pt Center, 3 4pt Center, 4 Lines Intersection, 5 Edit.
// Face modes: 0 Pick, 1 Three Points, 2 Vector Edit, 3 Vector Two Points.

#include "fw/String.h"

namespace dravik {

// The next 0-based sub-pick index; 0 when the point or face is complete.
int NextPointSubPick(int mode, int index);
int NextFaceSubPick(int mode, int index);
// The index one step back.
int PreviousPointSubPick(int mode, int index);
int PreviousFaceSubPick(int mode, int index);
// Whether the face mode's step wants a picked face or a picked vertex.
void GetFaceModePickKinds(int mode, int* faceFlag, int* vertexFlag);

// Appends the mode's pieces to the prefix and stores the result in text; step is the sub-pick index
// + 1. typedInput is only ever set. A mode outside the table leaves text untouched.
void BuildFacePickPrompt(int mode, int step, CString prefix, int* typedInput, CString& text);
void BuildPointPickPrompt(int mode, int step, CString prefix, int* typedInput, CString& text);

} // namespace dravik
