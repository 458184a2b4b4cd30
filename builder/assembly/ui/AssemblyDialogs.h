#pragma once
// The windows of the Component Assembly and Measure tools and of the typed-value dialog: thin panels
// over the pages' logic, one panel per page with its LEDs, labels, combos, boxes and buttons.

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include <wx/dialog.h>
#include <wx/panel.h>

#include "assembly/AssemblyTool.h"
#include "assembly/MeasurePages.h"
#include "core/ToolSlots.h"
#include "ui/ModelessTool.h"

class wxChoice;
class wxNotebook;
class wxStaticText;
class wxTextCtrl;
class wxCheckBox;
class wxButton;

// "Assembly Edit": x, y and z of a typed point or direction; Escape cancels.
class CAssemblyEdit : public wxDialog {
public:
    explicit CAssemblyEdit(wxWindow* owner);
    double x = 0, y = 0, z = 0;
    bool TransferDataFromWindow() override;

private:
    wxTextCtrl* m_boxes[3] = {};
};

// One page's window: rows of LED, label and combo, the page's own boxes and its buttons.
class CPickPagePanel : public wxPanel, public dravik::CPickPageView {
public:
    enum class RowKind { Object, PointMode, FaceMode, PlaneMode, Axis };
    struct Row {
        const char* label;
        RowKind kind;
        int side;            // object rows: the side; mode rows: the mode slot
        int control;         // id of the row's combo
        bool xyz = false;    // X, Y, Z boxes of the row's point
        bool noEdit = false; // point modes without "Edit"
        int led = -100;      // the step row its LED and label show (-1 none; default: its own index)
    };
    struct Box {
        const char* label;
        int control;
        CString* text = nullptr; // an edit box
        double* value = nullptr; // a number (read-only when result)
        bool result = false;
    };
    CPickPagePanel(wxWindow* parent, dravik::CPickStepMachine* page, std::vector<Row> rows,
                   std::vector<Box> boxes, std::vector<std::pair<int, const char*>> buttons);

    // The objects an object row offers (entry 0 "Pick" has none).
    std::function<std::vector<C3dObject*>(int side)> ObjectList;
    std::function<void(int control)> OnButton;
    std::function<void()> OnBoxLeft;
    int* ReverseFlag = nullptr;
    int* AxisValue = nullptr;
    std::function<void()> OnReverse;

    // ---- view of the page ----
    void SetLed(int row, dravik::LedColour colour, bool lit) override;
    void SetLabelBold(int row, bool bold) override;
    void EnableControl(int control, bool enable) override;
    void SetStatusText(const CString& text) override;
    void ShowMessage(const CString& text) override;
    bool AskYesNo(const CString& text) override;
    bool EditTypedValue(double xyz[3]) override;
    void ControlsFromMembers() override;
    void MembersFromControls() override;

    double (*RowPoints)[3] = nullptr; // measure pages: the X, Y, Z boxes of the point rows
    wxChoice* RowChoice(int row) const { return m_choices[static_cast<size_t>(row)]; }
    const std::vector<C3dObject*>& RowObjects(int row) const {
        return m_rowObjects[static_cast<size_t>(row)];
    }

private:
    dravik::CPickStepMachine* m_page;
    std::vector<Row> m_rows;
    std::vector<Box> m_boxes;
    std::vector<int> m_rowOfStepRow;
    std::vector<wxPanel*> m_leds;
    std::vector<wxStaticText*> m_labels;
    std::vector<wxChoice*> m_choices;
    std::vector<std::vector<C3dObject*>> m_rowObjects;
    std::vector<std::array<wxTextCtrl*, 3>> m_xyz;
    std::vector<wxTextCtrl*> m_boxCtrls;
    wxCheckBox* m_reverse = nullptr;
    bool m_filling = false;
};

class CAssemblyModeless : public CModelessDialog, public dravik::IBuilderTool {
public:
    CAssemblyModeless(wxWindow* owner, std::function<void(CAssemblyModeless*)> onGone);
    bool CloseTool() override;
    void CloseWithModel() override;
    void BringToFront() override;
    bool IsClosed() const override { return IsWindowDestroyed(); }
    void OnClose() override;
    CPickPagePanel* Panel(int index) const { return m_panels[static_cast<size_t>(index)]; }
    dravik::CAssemblyTool& Tool() { return m_tool; }

protected:
    void PostNcDestroy() override;

private:
    dravik::CAssemblyTool m_tool;
    wxNotebook* m_tabs = nullptr;
    std::vector<CPickPagePanel*> m_panels;
    std::unique_ptr<dravik::CTabHeader> m_header;
    std::function<void(CAssemblyModeless*)> m_onGone;
};

class CCalculatorModeless : public CModelessDialog, public dravik::IBuilderTool {
public:
    CCalculatorModeless(wxWindow* owner, std::function<void(CCalculatorModeless*)> onGone);
    bool CloseTool() override;
    void BringToFront() override;
    bool IsClosed() const override { return IsWindowDestroyed(); }
    void OnClose() override;
    CPickPagePanel* Panel(int index) const { return m_panels[static_cast<size_t>(index)]; }
    dravik::CMeasureTool& Tool() { return m_tool; }

protected:
    void PostNcDestroy() override;

private:
    dravik::CMeasureTool m_tool;
    wxNotebook* m_tabs = nullptr;
    std::vector<CPickPagePanel*> m_panels;
    std::function<void(CCalculatorModeless*)> m_onGone;
};
