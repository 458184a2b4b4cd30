#pragma once
// How any part of the program reaches the model the user works on.

class C3dWorld;
class CMainFrame;
class CMyglDoc;
class CMyglView;

// The main frame, the document of the model view the frame records as active and its world; each
// out-parameter that is given is set, null where there is none.
void GetActiveFrameDocWorld(CMainFrame** frame, CMyglDoc** document, C3dWorld** world);
// From the active MDI child: its model document, and its model view (also when another pane of the
// child has the focus). Null without one.
CMyglDoc* GetActiveModelDocument();
CMyglView* GetActiveModelView();
// The application's main frame, or null.
CMainFrame* TheMainFrame();
