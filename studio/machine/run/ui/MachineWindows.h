// The machine's modeless windows of the studio: "Machine Jog" (sliders and values per axis, its own
// scrolling panel) and "Home Definition" (the named home positions on a grid). Each is bound to the
// project it was opened for: records are looked up by name at each use, and the window closes
// with its project.
#pragma once

#include "machine/run/HomeModel.h"
#include "machine/run/JogModel.h"

#include "ui/ModelessTool.h"

#include <wx/scrolwin.h>
#include <wx/slider.h>

#include <vector>

class CGridCtrl;
class wxStaticText;
class wxTextCtrl;

namespace quintar {

class CQuintarDoc;

// Every jog slider has the same light blue background.
class CJogSliderCtrl : public wxSlider {
public:
    CJogSliderCtrl(wxWindow* parent, wxWindowID id, int ticks, const wxPoint& pos, const wxSize& size);
    static wxColour Background() { return wxColour(224, 224, 255); }
};

// The scrolling panel with one row per axis.
class CDlgScrollable : public wxScrolledWindow {
public:
    CDlgScrollable(wxWindow* parent, CMachineJogModel& model);
    void BuildRows();
    // The row's slider and edit as the model has them.
    void RefreshRow(int row);
    void RefreshAll();
    CJogSliderCtrl* Slider(int row) const { return m_sliders.at(static_cast<size_t>(row)); }
    wxTextCtrl* Edit(int row) const { return m_edits.at(static_cast<size_t>(row)); }
    // Takes the edit's text as the row's value.
    void CommitEdit(int row);
    int ScrollRange() const;
    void ScrollToPosition(int position);

private:
    CMachineJogModel& m_model;
    std::vector<wxStaticText*> m_labels;
    std::vector<CJogSliderCtrl*> m_sliders;
    std::vector<wxTextCtrl*> m_edits;
    bool m_dragging = false;
    int m_dragY = 0;
};

class CMachineJog : public CModelessDialog {
public:
    CMachineJog(wxWindow* parent, CQuintarDoc* project);
    ~CMachineJog() override;
    CMachineJogModel& Model() { return m_model; }
    CDlgScrollable* Panel() const { return m_panel; }
    // Edits 1983 and 1984 read again; every slider re-ranged.
    void ApplySteps();
    void Zero();
    void Reset();

protected:
    void PostNcDestroy() override;

private:
    bool Bound() const;
    CQuintarDoc* m_project;
    int m_listener = 0;
    CMachineJogModel m_model;
    CDlgScrollable* m_panel = nullptr;
    wxTextCtrl* m_linear = nullptr;
    wxTextCtrl* m_rotary = nullptr;
};

class CHome : public CModelessDialog {
public:
    CHome(wxWindow* parent, CQuintarDoc* project);
    ~CHome() override;
    CHomeDefinitionModel& Model() { return m_model; }
    CGridCtrl* Grid() const { return m_grid; }
    wxTextCtrl* NamesEdit() const { return m_names; }
    void OnAddHomes();
    void OnTestHome();
    void OnResetAxes();
    // Writes and closes; a bad cell keeps the window open with its message.
    void OnSaveHomes();
    // The message of the last refused action (shown in a box as well).
    const CString& LastMessage() const { return m_message; }

protected:
    void PostNcDestroy() override;

private:
    bool Bound() const;
    void FillGrid();
    void ReadGrid();
    int SelectedRow() const;
    void MoveAxis(const CString& axis, double value);
    void Tell(const CString& message);
    CQuintarDoc* m_project;
    int m_listener = 0;
    CHomeDefinitionModel m_model;
    CGridCtrl* m_grid = nullptr;
    wxTextCtrl* m_names = nullptr;
    CString m_message;
};

// The frame's makers: null without an active project.
wxWindow* CreateMachineJog(wxWindow* parent);
wxWindow* CreateHomeDefinition(wxWindow* parent);

} // namespace quintar
