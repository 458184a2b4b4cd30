#pragma once
// The toolbar's customization sheet: the commands of the program's menus by category, and which
// buttons of the toolbar show, with or without their text labels. The model runs without a window;
// the sheet is a modeless tool that applies each change at once through the model's onChange.

#include "fw/String.h"
#include "fw/Types.h"
#include "ui/ModelessTool.h"

#include <functional>
#include <vector>

class wxCheckBox;
class wxCheckListBox;
class wxListBox;

class CToolBarCustomizeModel {
public:
    struct Button {
        UINT id = 0;
        CString label;
        bool shown = true;
    };
    struct Command {
        UINT id = 0;
        CString label; // without its '&' marks and accelerator text
    };
    struct Category {
        CString name;
        std::vector<Command> commands;
    };

    // One category per popup of the menu resource (submenus' commands included), then "All Commands"
    // with every command once, in menu order. An unknown resource gives no categories.
    void ScanMenus(UINT menuResource);
    const std::vector<Category>& Categories() const { return m_categories; }

    void SetButtons(std::vector<Button> buttons);
    const std::vector<Button>& Buttons() const { return m_buttons; }
    // False for an id that is no button of the toolbar.
    bool SetShown(UINT id, bool shown);
    bool IsShown(UINT id) const;

    void SetTextLabels(bool on);
    bool TextLabels() const { return m_textLabels; }
    // Every button shown, no text labels.
    void Reset();

    // Called after every change.
    std::function<void()> onChange;

private:
    void Changed();

    std::vector<Category> m_categories;
    std::vector<Button> m_buttons;
    bool m_textLabels = false;
};

class CToolBarCustomizeSheet : public CModelessDialog {
public:
    // The sheet edits `model` (kept by the caller, which outlives the sheet).
    CToolBarCustomizeSheet(wxWindow* owner, CToolBarCustomizeModel& model);

    wxListBox* CategoryList() const { return m_categories; }
    wxListBox* CommandList() const { return m_commands; }
    wxCheckListBox* ButtonList() const { return m_buttons; }
    wxCheckBox* TextLabelsBox() const { return m_textLabels; }

private:
    void ShowCategory(int index);
    void LoadButtons();

    CToolBarCustomizeModel& m_model;
    wxListBox* m_categories = nullptr;
    wxListBox* m_commands = nullptr;
    wxCheckListBox* m_buttons = nullptr;
    wxCheckBox* m_textLabels = nullptr;
};
