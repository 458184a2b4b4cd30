// The run-time user dialog's model: lays out any user-dialog definition of the project on a grid of
// rows and columns, shows the variables' values and writes them back.
#pragma once

#include "zelapi.h"

#include <string>
#include <vector>

namespace quintar::controller {

inline constexpr int kUserDialogControlsPerKind = 30;
inline constexpr const char* kUserDialogOverflow =
    "Warning: Maximum of 30 of each User Dialog control type may be defined.";

enum UserDialogKind { kUdLabel = 0, kUdCheck = 1, kUdEdit = 2, kUdList = 3 };

// Sizes the layout is made of: one row is an edit's height, one column a tenth of "ABCDEFGHIJ".
struct UserDialogUnits {
    int row = 0;
    int column = 0;
    int buttonWidth = 0;  // 1.1 times OK's
    int buttonHeight = 0; // 1.1 times OK's
};

struct UserDialogControl {
    ZelDlgEntity* element = nullptr;
    int kind = kUdLabel;
    int slot = 0;      // 1 to 30 within its kind
    int controlId = 0; // the template's control of that slot
    int x = 0, y = 0, width = 0, height = 0;
    std::string text; // label text, check box caption, edit text, or the list's selected text
    std::vector<std::string> choices;
    int selected = -1; // list entry
    int check = 0;     // check box state
    std::string tip;
};

class CUserDialogModel {
public:
    int mode = 0; // 0 normal, 1 test, 2 run
    std::string caption;
    std::vector<UserDialogControl> controls; // element order
    std::vector<size_t> tabOrder;            // indexes into controls
    bool okShown = true;
    std::string cancelCaption = "Cancel";
    int okX = 0, okY = 0, cancelX = 0, cancelY = 0;
    int width = 0, height = 0;
    bool overflow = false;

    // Lays out the active project's current definition in the context's dialog mode; false without one.
    bool Open(const UserDialogUnits& units);
    // Writes the controls' values as the mode says (nothing in mode 1). Messages through the studio.
    void Confirm();

    // The control number of a kind's slot (1 to 30).
    static int ControlId(int kind, int slot);
    // The value line of the macro block for a control, "   NAME = value".
    std::string ValueText(const UserDialogControl& c) const;

private:
    GlVar ctx_ = nullptr;
    ZelUserDialog* dialog_ = nullptr;
    std::string CurrentValue(const ZelDlgEntity* e, bool& has) const;
};

// Whether a variable name may be evaluated for a run-time dialog: a plain variable reference.
bool IsPlainVariableName(const std::string& name);

// The message-box callback that shows user dialogs for USER("name"); other requests go to the
// studio's message box. The shower answers 1 for OK and 2 for Cancel.
using UserDialogShower = int (*)(GlVar ctx, ZelUserDialog* dialog);
void SetUserDialogShower(UserDialogShower shower);
int UserDialogMessageBox(const char* text, const char* caption, int buttons, int icon);

} // namespace quintar::controller
