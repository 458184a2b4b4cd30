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

} // namespace

CPropertySheet* OpenObjectSheet(wxWindow* parent, C3dObject* object, C3dWorld* world, CEditPageHost& host) {
    auto sheet = std::make_shared<C3dObjectPropSheet>(object, world, host);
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
    window->CreateModeless();
    return window;
}

} // namespace dravik
