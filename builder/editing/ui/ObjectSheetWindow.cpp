#include "editing/ui/ObjectSheetWindow.h"

#include "vexel/3dObject.h"

#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <vector>

namespace dravik {
namespace {

// A page of text boxes bound to the members of a model page.
class CTextFieldPage : public CPropertyPage {
public:
    struct Field {
        const char* label;
        CString* text;
        bool enabled = true;
    };
    CTextFieldPage(const wxString& caption, std::shared_ptr<C3dObjectPropSheet> sheet, IPropertyPageProtocol* model,
                   std::vector<Field> fields)
        : CPropertyPage(caption, CSize(220, 30 + 16 * static_cast<int>(fields.size()))),
          m_sheet(std::move(sheet)), m_model(model), m_fields(std::move(fields)) {}

    BOOL OnInitDialog() override {
        m_model->OnInitDialog();
        return UpdateData(FALSE);
    }
    BOOL OnApply() override {
        if (!m_model->OnApply()) {
            UpdateData(FALSE);
            return FALSE;
        }
        return TRUE;
    }

protected:
    void CreateControls() override {
        int y = 8;
        for (size_t i = 0; i < m_fields.size(); ++i, y += 16) {
            Place(new wxStaticText(this, wxID_ANY, m_fields[i].label), CRect(8, y + 2, 70, y + 12));
            auto* box = Place(new wxTextCtrl(this, FirstId + static_cast<int>(i)), CRect(74, y, 212, y + 13),
                              CAnchor::StretchX());
            box->Enable(m_fields[i].enabled);
            box->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { SetModified(TRUE); });
        }
    }
    void DoDataExchange(CDataExchange* pDX) override {
        for (size_t i = 0; i < m_fields.size(); ++i)
            DDX_Text(pDX, FirstId + static_cast<int>(i), *m_fields[i].text);
    }

private:
    static constexpr int FirstId = 2100;
    std::shared_ptr<C3dObjectPropSheet> m_sheet;
    IPropertyPageProtocol* m_model;
    std::vector<Field> m_fields;
};

// The four components as "%1.3f" boxes over the colour page model.
class CColorPage : public CPropertyPage {
public:
    CColorPage(const wxString& caption, std::shared_ptr<void> owner, C3dPageColorMatl* model)
        : CPropertyPage(caption, CSize(220, 80)), m_owner(std::move(owner)), m_model(model) {}

    BOOL OnInitDialog() override {
        m_model->OnInitDialog();
        for (int i = 0; i < 4; ++i)
            m_text[i] = m_model->ComponentText(i);
        return UpdateData(FALSE);
    }
    BOOL OnKillActive() override {
        if (!UpdateData(TRUE)) return FALSE;
        for (int i = 0; i < 4; ++i)
            m_model->TypeComponent(i, m_text[i]);
        return TRUE;
    }
    BOOL OnApply() override {
        const BOOL ok = m_model->OnApply();
        for (int i = 0; i < 4; ++i)
            m_text[i] = m_model->ComponentText(i);
        UpdateData(FALSE);
        return ok;
    }

protected:
    void CreateControls() override {
        const char* labels[] = {"R", "G", "B", "A"};
        for (int i = 0; i < 4; ++i) {
            const int y = 8 + 16 * i;
            Place(new wxStaticText(this, wxID_ANY, labels[i]), CRect(8, y + 2, 20, y + 12));
            auto* box = Place(new wxTextCtrl(this, 1182 + 2 * i), CRect(24, y, 90, y + 13));
            box->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { SetModified(TRUE); });
        }
    }
    void DoDataExchange(CDataExchange* pDX) override {
        for (int i = 0; i < 4; ++i)
            DDX_Text(pDX, 1182 + 2 * i, m_text[i]);
    }

private:
    std::shared_ptr<void> m_owner;
    C3dPageColorMatl* m_model;
    CString m_text[4];
};

} // namespace

CPropertySheet* OpenBackgroundSheet(wxWindow* parent, C3dWorld* world, const CString& worldName, CEditPageHost& host) {
    auto model = std::make_shared<C3dPageColorMatl>(nullptr, world, true);
    model->Host = &host;
    auto* window = new CPropertySheet(wxString("Edit '") + ToWxString(worldName) + "' background Color", parent);
    window->AddPage(new CColorPage("Color", model, model.get()));
    window->CreateModeless();
    return window;
}

CPropertySheet* OpenObjectSheet(wxWindow* parent, C3dObject* object, C3dWorld* world, CEditPageHost& host,
                                bool profileEditorOpen) {
    auto sheet = std::make_shared<C3dObjectPropSheet>(object, world, host, profileEditorOpen);
    auto* window = new CPropertySheet(ToWxString(ObjectSheetCaption(object)), parent);
    using F = CTextFieldPage::Field;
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
    else if (auto* p = sheet->Find<C3dPageTool>())
        window->AddPage(new CTextFieldPage("PROPERTIES", sheet, p,
                                           {F{"Name", &p->NameText}, F{"Max rot speed", &p->MaxRotSpeedText}}));
    else if (auto* p = sheet->Find<C3dPageName>())
        window->AddPage(new CTextFieldPage("Definition", sheet, p, {F{"Name", &p->NameText}}));
    if (auto* p = sheet->Find<C3dPageObjectData>())
        window->AddPage(new CTextFieldPage("Origin", sheet, p,
                                           {F{"X", &p->Text[0], !p->IsReadOnly()}, F{"Y", &p->Text[1], !p->IsReadOnly()},
                                            F{"Z", &p->Text[2], !p->IsReadOnly()}}));
    if (auto* p = sheet->Find<C3dPageObjectData2>())
        window->AddPage(new CTextFieldPage("Rotation", sheet, p,
                                           {F{"X", &p->Text[0], !p->IsReadOnly()}, F{"Y", &p->Text[1], !p->IsReadOnly()},
                                            F{"Z", &p->Text[2], !p->IsReadOnly()}}));
    if (auto* p = sheet->Find<C3dPageColorMatl>()) window->AddPage(new CColorPage("Color / Transparency", sheet, p));
    if (sheet->DoneOnly()) {
        window->HideButton(ID_APPLY_NOW);
        window->HideButton(wxID_CANCEL);
        window->HideButton(wxID_HELP);
        window->SetButtonText(wxID_OK, "Done");
    }
    window->CreateModeless();
    return window;
}

} // namespace dravik
