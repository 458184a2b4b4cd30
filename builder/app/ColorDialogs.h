#pragma once
// "Edit Color Attributes" (one RGBA colour: gradient, sliders, value fields, named colours, swatch),
// "Edit Colors" (the world's colour list, modeless) and "New Object Name :".

#include "core/ColorLight.h"

#include "vexel/3dColor.h"

#include <wx/dialog.h>

class CWndColorPallet;
class wxChoice;
class wxListBox;
class wxPanel;
class wxSlider;
class wxTextCtrl;

class CEditColorDlg : public wxDialog {
public:
    CEditColorDlg(C3dColorList* list, const C3dColor* initial, wxWindow* parent);
    const C3dColor& GetColor() const { return m_color; }
    int DoModal() { return ShowModal() == wxID_OK ? 1 : 2; }

    // The handlers, reachable for tests.
    void OnGradientScroll(int position, bool endTrack);
    void OnComponentSlider(int component, int position);
    void OnFieldText(int component, const wxString& text);
    void OnComboSelected(int index);
    int GradientPosition() const;
    wxString FieldText(int component) const;

private:
    void ShowColor(bool alphaToo = true);
    void RebuildGradient();
    float& Component(int i);

    C3dColor m_color;
    C3dColorList* m_list;
    dravik::ColorGradient m_gradient;
    bool m_dragging = false;
    bool m_showing = false;
    wxSlider* m_gradientSlider = nullptr;
    wxSlider* m_sliders[4] = {};
    wxTextCtrl* m_fields[4] = {};
    wxChoice* m_combo = nullptr;
    wxPanel* m_swatch = nullptr;
    wxPanel* m_gradientWindow = nullptr;
    CWndColorPallet* m_cube = nullptr;

public:
    CWndColorPallet* Cube() const { return m_cube; }
};

class CEditNameDlg : public wxDialog {
public:
    explicit CEditNameDlg(wxWindow* parent);
    // OK keeps the name as LastEnteredObjectName.
    bool TransferDataFromWindow() override;
    wxTextCtrl* NameField() const { return m_name; }

private:
    wxTextCtrl* m_name = nullptr;
};

class CEditColorsDlg : public wxDialog {
public:
    CEditColorsDlg(C3dColorList* list, wxWindow* parent);
    void SetColorList(C3dColorList* list);
    C3dColor* CurrentColor() const { return m_current; }
    // The fields into the current colour; false (with the range message, the colour unchanged) for
    // a value outside 0..1 or one that is not a number.
    bool StoreFields();
    void OnSelectionChanged();
    // "New": a white colour of the entered name, unless the list has one of that name; the colour
    // editor then opens for it.
    void AddNewColor(const CString& name);
    // "color button": the colour editor for the current colour (a message without one).
    void OnColorButton();
    wxTextCtrl* Field(int i) const { return m_fields[i]; }
    wxListBox* List() const { return m_listBox; }

private:
    void ShowColor(C3dColor* colour);
    void Refill();
    C3dColorList* m_list = nullptr;
    C3dColor* m_current = nullptr;
    wxListBox* m_listBox = nullptr;
    wxTextCtrl* m_name = nullptr;
    wxTextCtrl* m_fields[4] = {};
    wxPanel* m_swatch = nullptr;
};
