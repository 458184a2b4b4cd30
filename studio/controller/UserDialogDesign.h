// The user dialogs of the current mode and the entities of one of them as grid rows.
#pragma once

#include <string>
#include <vector>

namespace quintar::controller {

struct EntityRow {
    std::string type = "Static", row = "1", column = "1", size = "10", macro = "INIT/*", variable,
                varType = "Not Used", value, label;
    int id = 0;
};

// "Static" 0, "CheckBox" 1, "EditBox" 2, "ListBox" 3 (others 0); the variable type counts only for
// edit and list boxes ("Double" 0, "Integer" 1, "String" 2, else 3), the others are stored with 3.
int EntityTypeCode(const std::string& text);
int EntityVarTypeCode(int type, const std::string& text);
std::string EntityTypeText(int code);
std::string EntityVarTypeText(int code);

class UserDialogDesignModel {
public:
    // The dialogs of the current mode; the first one is shown.
    bool Load(int emulatorMode);
    std::vector<std::string> Names() const;
    // Stores the shown dialog's rows, then shows the named dialog of the current mode.
    void Select(const std::string& name);
    void AddEntity();
    // A new dialog from the name entry's answer; the message when it is refused ("" when created or
    // when a dialog of that name exists).
    std::string NewDialog(const std::string& name);
    std::string DeleteQuestion() const;
    // Deletes the shown dialog of the current mode (after the question) and shows the first one.
    void DeleteDialog();
    // Writes the rows into the shown dialog's record: its title, command id and place stay.
    void SaveCurrent();
    // Close: save and mark the project modified.
    void Close();

    std::string current;  // name of the shown dialog, empty for none
    std::vector<EntityRow> rows;

private:
    int m_mode = 0;
};

} // namespace quintar::controller
