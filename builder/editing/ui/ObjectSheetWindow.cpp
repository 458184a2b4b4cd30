/*
 * Builds the property sheets for an object and for a world's background colour. The page models
 * hold the texts and apply the changes, while the two page classes here only place controls and
 * move text between them and the models. Pages share ownership of the model side, so it lives as
 * long as a page still needs it. BuildObjectSheet picks the pages by asking the sheet model which
 * page models it has; the result is then run either modeless or modal.
 */
#include "editing/ui/ObjectSheetWindow.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/slider.h>

#include "vexel/3dColor.h"
#include "vexel/3dObject.h"
#include "vexel/3dWorld.h"

#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <vector>

namespace dravik {

// The slot for the colour dialog, null until other code assigns it. Returning a reference lets
// callers both set and read it.
ColorEditor& ObjectSheetColorEditor() {
    static ColorEditor editor = nullptr;
    return editor;
}

namespace {

// A page of text boxes bound to the members of a model page.
class CTextFieldPage : public CPropertyPage {
public:
    // One line of the page. Either text or flag points to a member of the model: a non-null flag
    // makes a check box and text is then unused, so it may be null. The pointers aren't owned and
    // must stay valid as long as the page.
    struct Field {
        const char* label;
        CString* text;
        bool enabled = true;
        int* flag = nullptr; // a check box instead of a text box
    };
    // The height grows with the number of lines: four fields give 30 + 16 * 4 = 94. The base class
    // is initialised before the members, so the size is taken before the vector is moved away.
    CTextFieldPage(const wxString& caption, std::shared_ptr<C3dObjectPropSheet> sheet, IPropertyPageProtocol* model,
                   std::vector<Field> fields)
        : CPropertyPage(caption, CSize(220, 30 + 16 * static_cast<int>(fields.size()))),
          m_sheet(std::move(sheet)), m_model(model), m_fields(std::move(fields)) {}

    // The model fills its texts first; only then are they copied into the controls.
    BOOL OnInitDialog() override {
        m_model->OnInitDialog();
        return UpdateData(FALSE);
    }
    // The boxes aren't read here, so their contents must already be in the model's members when
    // this runs. If the model refuses, its texts are written back to the boxes and FALSE reports
    // the failure.
    BOOL OnApply() override {
        if (!m_model->OnApply()) {
            UpdateData(FALSE);
            return FALSE;
        }
        return TRUE;
    }

protected:
    // Places one line per field, 16 units apart, so the third one starts at 8 + 2 * 16 = 40. A
    // control's id is FirstId plus its field index, and DoDataExchange relies on the same sum.
    void CreateControls() override {
        int y = 8;
        for (size_t i = 0; i < m_fields.size(); ++i, y += 16) {
            if (m_fields[i].flag) {
                auto* check = Place(new wxCheckBox(this, FirstId + static_cast<int>(i), m_fields[i].label),
                                    CRect(8, y, 212, y + 13));
                check->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { SetModified(TRUE); });
                continue;
            }
            Place(new wxStaticText(this, wxID_ANY, m_fields[i].label), CRect(8, y + 2, 70, y + 12));
            auto* box = Place(new wxTextCtrl(this, FirstId + static_cast<int>(i)), CRect(74, y, 212, y + 13),
                              CAnchor::StretchX());
            // A disabled box still shows its value and still takes part in the data exchange.
            box->Enable(m_fields[i].enabled);
            box->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { SetModified(TRUE); });
        }
    }
    // Serves both directions, as the exchange object decides whether controls are read or written.
    // Values go straight into the model's members, with no copy kept in the page.
    void DoDataExchange(CDataExchange* pDX) override {
        for (size_t i = 0; i < m_fields.size(); ++i)
            if (m_fields[i].flag)
                DDX_Check(pDX, FirstId + static_cast<int>(i), *m_fields[i].flag);
            else
                DDX_Text(pDX, FirstId + static_cast<int>(i), *m_fields[i].text);
    }

private:
    static constexpr int FirstId = 2100;
    // Never read; held so that the sheet model, and with it the page model the pointers refer to,
    // stays alive as long as this page.
    std::shared_ptr<C3dObjectPropSheet> m_sheet;
    IPropertyPageProtocol* m_model;
    std::vector<Field> m_fields;
};

// The four components as "%1.3f" boxes over the colour page model.
class CColorPage : public CPropertyPage {
public:
    // The owner is held as a void pointer because it differs by caller: the object's sheet model
    // in one case, the colour model itself in the other. The shared pointer still deletes it as
    // its real type.
    CColorPage(const wxString& caption, std::shared_ptr<void> owner, C3dPageColorMatl* model)
        : CPropertyPage(caption, CSize(220, 112)), m_owner(std::move(owner)), m_model(model) {}

    // The model is initialised first, since both the list selection and the component texts are
    // taken from its colour.
    BOOL OnInitDialog() override {
        m_model->OnInitDialog();
        FillColorList();
        ShowComponents();
        return UpdateData(FALSE);
    }
    // Reads the boxes and hands each text to the model when the page is left. If the exchange
    // fails, FALSE is returned and the model isn't touched.
    BOOL OnKillActive() override {
        if (!UpdateData(TRUE)) return FALSE;
        for (int i = 0; i < 4; ++i)
            m_model->TypeComponent(i, m_text[i]);
        return TRUE;
    }
    BOOL OnApply() override {
        const BOOL ok = m_model->OnApply();
        // The texts are fetched again whether or not the apply succeeded, so the boxes show the
        // values the model now holds.
        for (int i = 0; i < 4; ++i)
            m_text[i] = m_model->ComponentText(i);
        UpdateData(FALSE);
        return ok;
    }

protected:
    // Each component has a box with id 1182 + 2 * i and a slider with the next id, so blue (i = 2)
    // uses 1186 and 1187. The exchange and ShowComponents find the boxes by the same formula.
    void CreateControls() override {
        const char* labels[] = {"R", "G", "B", "A"};
        for (int i = 0; i < 4; ++i) {
            const int y = 8 + 16 * i;
            Place(new wxStaticText(this, wxID_ANY, labels[i]), CRect(8, y + 2, 20, y + 12));
            auto* box = Place(new wxTextCtrl(this, 1182 + 2 * i), CRect(24, y, 90, y + 13));
            box->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { SetModified(TRUE); });
            // 0..255; moving it writes the component and its box.
            auto* slider = Place(new wxSlider(this, 1183 + 2 * i, 0, 0, 255), CRect(96, y, 212, y + 13),
                                 CAnchor::StretchX());
            m_sliders[i] = slider;
            slider->Bind(wxEVT_SLIDER, [this, i, box](wxCommandEvent& e) {
                m_model->MoveSlider(i, e.GetInt());
                m_text[i] = m_model->ComponentText(i);
                // ChangeValue sends no text event, so moving the slider doesn't set off the box's
                // own handler.
                box->ChangeValue(wxString::FromUTF8(m_text[i].GetString()));
                SetModified(TRUE);
            });
            // A typed value reaches the model and the slider when the box loses focus, not at
            // every key, so a half-typed number isn't parsed. Skip lets the control finish its own
            // focus handling.
            box->Bind(wxEVT_KILL_FOCUS, [this, i, box](wxFocusEvent& e) {
                e.Skip();
                m_model->TypeComponent(i, CString(box->GetValue().utf8_str().data()));
                m_sliders[i]->SetValue(m_model->SliderPosition(i));
            });
        }
        Place(new wxStaticText(this, wxID_ANY, "Color List:"), CRect(8, 74, 60, 84));
        m_list = Place(new wxChoice(this, 1111), CRect(62, 72, 212, 85), CAnchor::StretchX());
        m_list->Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) { OnListChosen(e.GetInt()); });
        auto* edit = Place(new wxButton(this, 1112, "Edit Color Attributes"), CRect(8, 90, 120, 104));
        // Decided once, when the page is created, so the editor has to be set before the sheet
        // opens for the button to work.
        edit->Enable(ObjectSheetColorEditor() != nullptr);
        edit->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnEditColor(); });
    }
    void DoDataExchange(CDataExchange* pDX) override {
        for (int i = 0; i < 4; ++i)
            DDX_Text(pDX, 1182 + 2 * i, m_text[i]);
    }

private:
    // Null without a world; the list then offers only "<None>", and the colour editor is passed a
    // null list.
    C3dColorList* ColorList() const { return m_model->World ? &m_model->World->m_ColorList : nullptr; }
    // "<None>" and the world's colour names; the first name the colour's name begins with is selected.
    void FillColorList() {
        if (!m_list) return;
        m_list->Clear();
        // Kept parallel to the list control: entry 0 is null for "<None>", so a list index can be
        // used directly as an index here.
        m_colors.assign(1, nullptr);
        m_list->Append("<None>");
        int selected = 0;
        if (C3dColorList* list = ColorList())
            for (POSITION pos = list->GetHeadPosition(); pos;) {
                auto* c = static_cast<C3dColor*>(list->GetNext(pos));
                m_list->Append(wxString::FromUTF8(c->m_strName.GetString()));
                m_colors.push_back(c);
                const wxString name = wxString::FromUTF8(m_model->Color.m_strName.GetString()).Lower();
                // The comparison ignores case and keeps the first hit. A colour named "red"
                // selects "Red" or "Red Brick", whichever comes first in the list. An unnamed
                // colour stays on "<None>", as every name would start with an empty text.
                if (!selected && !name.IsEmpty() && wxString::FromUTF8(c->m_strName.GetString()).Lower().StartsWith(name))
                    selected = static_cast<int>(m_colors.size()) - 1;
            }
        m_list->SetSelection(selected);
    }
    // Shows the model's colour in texts, sliders and boxes. Missing controls are skipped, and
    // since boxes are set with ChangeValue, callers mark the page modified themselves.
    void ShowComponents() {
        for (int i = 0; i < 4; ++i) {
            m_text[i] = m_model->ComponentText(i);
            if (m_sliders[i]) m_sliders[i]->SetValue(m_model->SliderPosition(i));
            if (auto* box = dynamic_cast<wxTextCtrl*>(FindWindow(1182 + 2 * i)))
                box->ChangeValue(wxString::FromUTF8(m_text[i].GetString()));
        }
    }
    void OnListChosen(int index) {
        // "<None>" at 0 and the -1 of an empty selection leave the colour as it is.
        if (index <= 0 || index >= static_cast<int>(m_colors.size())) return;
        m_model->SelectListColor(m_colors[static_cast<size_t>(index)]);
        ShowComponents();
        SetModified(TRUE);
    }
    void OnEditColor() {
        ColorEditor editor = ObjectSheetColorEditor();
        if (!editor) return;
        // The editor works on a copy, so a cancelled dialog leaves the model's colour unchanged.
        C3dColor chosen = m_model->Color;
        if (!editor(this, ColorList(), chosen)) return;
        // The dialog gives the components; the name stays.
        const CString name = m_model->Color.m_strName;
        m_model->Color.SetColor4fv(&chosen);
        m_model->Color.m_strName = name;
        ShowComponents();
        SetModified(TRUE);
    }

private:
    std::shared_ptr<void> m_owner;
    C3dPageColorMatl* m_model;
    CString m_text[4];
    wxSlider* m_sliders[4] = {};
    wxChoice* m_list = nullptr;
    // Borrowed pointers into the world's colour list; they are valid only as long as those colours
    // exist.
    std::vector<C3dColor*> m_colors;
};

} // namespace

// Opens the sheet without waiting and returns its window. The model is passed twice, once as owner
// and once as the page's plain pointer, so it lives as long as the page. The host is kept by
// address and must outlive the sheet.
CPropertySheet* OpenBackgroundSheet(wxWindow* parent, C3dWorld* world, const CString& worldName, CEditPageHost& host) {
    auto model = std::make_shared<C3dPageColorMatl>(nullptr, world, true);
    model->Host = &host;
    auto* window = new CPropertySheet(wxString("Edit '") + ToWxString(worldName) + "' background Color", parent);
    window->AddPage(new CColorPage("Color", model, model.get()));
    window->CreateModeless();
    return window;
}

namespace {

// A name box and the page's dimension boxes; boxes from `editable` on are shown but not edited.
CPropertyPage* DimensionPage(const wxString& caption, std::shared_ptr<C3dObjectPropSheet> sheet, CDimensionPage* p,
                             std::vector<const char*> labels, size_t editable) {
    // The texts are filled once here so that the boxes can hold on to them.
    p->OnInitDialog();
    // The fields keep the addresses of these texts, so the elements of Texts must stay in place
    // while the page exists, also when the page's own OnInitDialog initialises the model again.
    std::vector<CTextFieldPage::Field> fields{{"Name", &p->NameText}};
    // The shorter of labels and texts sets the number of boxes. With four labels and editable at
    // 3, as for the cylinder, the first three can be edited and "Segments" is only shown.
    for (size_t i = 0; i < labels.size() && i < p->Texts.size(); ++i)
        fields.push_back({labels[i], &p->Texts[i], i < editable});
    return new CTextFieldPage(caption, std::move(sheet), p, std::move(fields));
}

// Builds the window but doesn't show it. The local shared pointer ends with this function; the
// copies held by the pages then keep the sheet model alive.
CPropertySheet* BuildObjectSheet(wxWindow* parent, C3dObject* object, C3dWorld* world, CEditPageHost& host,
                                 bool profileEditorOpen) {
    auto sheet = std::make_shared<C3dObjectPropSheet>(object, world, host, profileEditorOpen);
    auto* window = new CPropertySheet(ToWxString(ObjectSheetCaption(object)), parent);
    using F = CTextFieldPage::Field;
    // The chain stops at the first page model found, so a sheet gets at most one definition page.
    // The origin, rotation and colour pages further down are tested separately and can each join
    // it.
    if (auto* p = sheet->Find<C3dPageCube>())
        window->AddPage(new CTextFieldPage("Cube Definition", sheet, p,
                                           {F{"Name", &p->NameText}, F{"Width ( 'X'-Axis )", &p->WidthText},
                                            F{"Depth ( 'Y'-Axis )", &p->DepthText},
                                            F{"Height ( 'Z'-Axis )", &p->HeightText}}));
    else if (auto* p = sheet->Find<C3dPageCone>())
        window->AddPage(new CTextFieldPage("Cone Definition", sheet, p,
                                           {F{"Name", &p->NameText}, F{"Base Radius", &p->BaseRadiusText},
                                            F{"Height ( 'Z'-Axis )", &p->HeightText},
                                            F{"Segments", &p->SegmentsText, false}}));
    else if (auto* p = sheet->Find<C3dPageCylinder>())
        window->AddPage(DimensionPage("Cylinder Definition", sheet, p,
                                      {"Height ", "Top Radius", "Base Radius", "Segments"}, 3));
    else if (auto* p = sheet->Find<C3dPageSphere>())
        window->AddPage(DimensionPage("Sphere Definition", sheet, p, {"Radius", "Major Segments", "Minor Segments"}, 3));
    else if (auto* p = sheet->Find<C3dPageTorus>())
        window->AddPage(DimensionPage("Torus Definition", sheet, p,
                                      {"Major Radius", "Minor Radius", "Major Segments", "Minor Segments"}, 2));
    else if (auto* p = sheet->Find<C3dPageWire>())
        window->AddPage(new CTextFieldPage("Wire Definition", sheet, p,
                                           {F{"Name", &p->NameText}, F{"Radius", &p->RadiusText},
                                            F{"Height ", &p->HeightText, false}}));
    else if (auto* p = sheet->Find<C3dPageClone>())
        window->AddPage(new CTextFieldPage("Clone Object Definition", sheet, p,
                                           {F{"Name", &p->NameText}, F{"Use Color / Material", nullptr, true, &p->UseColorMatl},
                                            F{"Use Rotation", nullptr, true, &p->UseRotation},
                                            F{"Use Scale", nullptr, true, &p->UseScale},
                                            F{"Use Translation", nullptr, true, &p->UseTranslation}}));
    else if (auto* p = sheet->Find<C3dPageStl>())
        window->AddPage(new CTextFieldPage("Stl Details", sheet, p,
                                           {F{"Name:", &p->NameText}, F{"Stl PathFile:", &p->PathText, false},
                                            F{"Unit Type:", &p->UnitText, false}}));
    else if (auto* p = sheet->Find<C3dPageTool>())
        window->AddPage(new CTextFieldPage("PROPERTIES", sheet, p,
                                           {F{"Name", &p->NameText}, F{"Max rot speed", &p->MaxRotSpeedText}}));
    else if (auto* p = sheet->Find<C3dPageName>()) {
        // The name page serves several kinds of object; only its caption depends on the kind, with
        // a plain "Definition" for any that is neither node nor part.
        const DefinitionPage kind = DefinitionPageFor(object);
        const char* caption = kind == DefinitionPage::Node   ? "Node Definition"
                              : kind == DefinitionPage::Part ? "Part Definition"
                                                             : "Definition";
        window->AddPage(new CTextFieldPage(caption, sheet, p, {F{"Name", &p->NameText}}));
    }
    if (auto* p = sheet->Find<C3dPageObjectData>())
        window->AddPage(new CTextFieldPage("Origin", sheet, p,
                                           {F{"X", &p->Text[0], !p->IsReadOnly()}, F{"Y", &p->Text[1], !p->IsReadOnly()},
                                            F{"Z", &p->Text[2], !p->IsReadOnly()}}));
    if (auto* p = sheet->Find<C3dPageObjectData2>())
        window->AddPage(new CTextFieldPage("Rotation", sheet, p,
                                           {F{"X", &p->Text[0], !p->IsReadOnly()}, F{"Y", &p->Text[1], !p->IsReadOnly()},
                                            F{"Z", &p->Text[2], !p->IsReadOnly()}}));
    if (auto* p = sheet->Find<C3dPageColorMatl>()) window->AddPage(new CColorPage("Color / Transparency", sheet, p));
    // With the other buttons hidden, the OK button remains under the caption "Done".
    if (sheet->DoneOnly()) {
        window->HideButton(ID_APPLY_NOW);
        window->HideButton(wxID_CANCEL);
        window->HideButton(wxID_HELP);
        window->SetButtonText(wxID_OK, "Done");
    }
    return window;
}

} // namespace

// Shows the sheet modeless and returns at once, so the caller gets a window that is still open.
CPropertySheet* OpenObjectSheet(wxWindow* parent, C3dObject* object, C3dWorld* world, CEditPageHost& host,
                                bool profileEditorOpen) {
    CPropertySheet* window = BuildObjectSheet(parent, object, world, host, profileEditorOpen);
    window->CreateModeless();
    return window;
}

// Blocks until the sheet is closed and returns its result. The window is destroyed here, after the
// result has been taken, so the caller never sees it.
int RunObjectSheet(wxWindow* parent, C3dObject* object, C3dWorld* world, CEditPageHost& host,
                   bool profileEditorOpen) {
    CPropertySheet* window = BuildObjectSheet(parent, object, world, host, profileEditorOpen);
    const int result = window->DoModal();
    window->Destroy();
    return result;
}

} // namespace dravik
