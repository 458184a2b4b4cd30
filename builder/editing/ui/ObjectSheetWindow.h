#pragma once
// The object property sheet on screen: each page a panel of labelled text boxes over its model page.

#include "editing/PropertyPages.h"

#include "ui/PropertySheet.h"

#include <memory>

class wxWindow;

class C3dColor;
class C3dColorList;

namespace dravik {

// The program's colour dialog for "Edit Color Attributes": true on OK with the colour chosen. Without
// one the button is disabled.
using ColorEditor = bool (*)(wxWindow* parent, C3dColorList* list, C3dColor& color);
ColorEditor& ObjectSheetColorEditor();

// Opens the sheet of the object modeless over the parent; the window owns its models and destroys
// itself when closed.
// While a profile editor is open the sheet has the one button "Done".
CPropertySheet* OpenObjectSheet(wxWindow* parent, C3dObject* object, C3dWorld* world, CEditPageHost& host,
                                bool profileEditorOpen = false);
// The same sheet modal: 1 after OK, 2 after Cancel.
int RunObjectSheet(wxWindow* parent, C3dObject* object, C3dWorld* world, CEditPageHost& host,
                   bool profileEditorOpen = false);
// "Edit 'world' background Color": the one "Color" page on the world's background colour.
CPropertySheet* OpenBackgroundSheet(wxWindow* parent, C3dWorld* world, const CString& worldName, CEditPageHost& host);

} // namespace dravik
