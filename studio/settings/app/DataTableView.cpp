// The grid dialogs of the emulator's tool and origin tables over their text-grid models.
#include "settings/DataTables.h"
#include "settings/app/SettingsCommands.h"
#include "settings/app/ToolDefSheetView.h"

#include "core/Navigator.h"

#include "ui/DialogBase.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/grid.h>
#include <wx/sizer.h>

namespace quintar::settings {
namespace {

wxString W(const std::string& s) {
    return wxString::FromUTF8(s.c_str());
}

// Shows one text grid of a model and copies edits back into it. The cells are mirrored by index,
// so Refill and Take rely on the view and m_grid having the same rows. A non-null origins pointer
// adds the Reset and Default buttons.
class CDataTableView : public CDialogBase {
public:
    CDataTableView(wxWindow* parent, const char* caption, SettingsDialog& model, DataGrid& grid,
                   COriginData* origins)
        : m_model(model), m_grid(grid), m_origins(origins) {
        CreateFromTemplate(parent, caption, CSize(400, 200), wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    }

    // Nothing is shown when the model cannot open; the caller then gets wxID_CANCEL. Otherwise the
    // result is that of the modal loop.
    int Run() {
        if (!m_model.Open()) return wxID_CANCEL;
        auto* top = new wxBoxSizer(wxVERTICAL);
        m_view = new wxGrid(this, 2405);
        // Starts without rows; Refill appends as many as the model has.
        m_view->CreateGrid(0, static_cast<int>(m_grid.headers.size()));
        for (size_t c = 0; c < m_grid.headers.size(); ++c)
            m_view->SetColLabelValue(static_cast<int>(c), W(m_grid.headers[c]));
        top->Add(m_view, 1, wxEXPAND | wxALL, 7);
        auto* buttons = new wxBoxSizer(wxHORIZONTAL);
        if (m_origins) {
            buttons->Add(new wxButton(this, 1946, "Reset"));
            buttons->Add(new wxButton(this, 1328, "Default"), 0, wxLEFT, 6);
        }
        buttons->AddStretchSpacer();
        buttons->Add(new wxButton(this, 1856, "&OK"));
        buttons->Add(new wxButton(this, 1554, "Cancel"), 0, wxLEFT, 6);
        top->Add(buttons, 0, wxEXPAND | wxALL, 7);
        SetSizer(top);
        SetSize(wxSize(900, 420));
        // A fifth of the frame's client width in from its left edge, a third of its height down.
        if (wxWindow* frame = GetParent() ? wxGetTopLevelParent(GetParent()) : wxTheApp->GetTopWindow()) {
            // The offsets are whole pixels: a client area of 1500 by 900 puts the dialog 300 to
            // the right and 297 down from the frame's position.
            const wxSize client = frame->GetClientSize();
            Move(frame->GetPosition() + wxPoint(client.x * 20 / 100, client.y * 33 / 100));
        }
        Refill();
        // The new text must be in the model before OnItemChanged looks at it. The refill then
        // shows whatever else the model changed in response.
        m_view->Bind(wxEVT_GRID_CELL_CHANGED, [this](wxGridEvent& e) {
            Take();
            m_grid.OnItemChanged(e.GetRow(), e.GetCol());
            Refill();
        });
        // OK closes the dialog only when Confirm succeeds, so a refused write leaves the entries
        // on screen. Reset takes the typed cells first because it works on the model's present
        // values; Default goes straight to the model and the refill replaces what was typed.
        Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) {
            if (e.GetId() == 1856) {
                Take();
                if (m_model.Confirm()) EndModal(wxID_OK);
            } else if (e.GetId() == 1554) {
                EndModal(wxID_CANCEL);
            } else if (e.GetId() == 1946 && m_origins) {
                Take();
                m_origins->OnReset();
                Refill();
            } else if (e.GetId() == 1328 && m_origins) {
                m_origins->OnDefault();
                Refill();
            } else {
                e.Skip();
            }
        });
        return ShowModal();
    }

private:
    // Rebuilds the rows from nothing, since the model may have added or removed some. A row must
    // not hold more cells than there are headers, because the columns were created from those.
    void Refill() {
        if (m_view->GetNumberRows()) m_view->DeleteRows(0, m_view->GetNumberRows());
        m_view->AppendRows(static_cast<int>(m_grid.rows.size()));
        for (size_t r = 0; r < m_grid.rows.size(); ++r) {
            const int row = static_cast<int>(r);
            for (size_t c = 0; c < m_grid.rows[r].cells.size(); ++c) {
                m_view->SetCellValue(row, static_cast<int>(c), W(m_grid.rows[r].cells[c]));
                m_view->SetCellTextColour(row, static_cast<int>(c),
                                          m_grid.IsGrey(row) ? wxColour(192, 192, 192) : *wxBLACK);
            }
            // On such rows the first two columns hold the key and cannot be edited.
            if (m_grid.rows[r].readOnlyKey) {
                m_view->SetReadOnly(row, 0);
                m_view->SetReadOnly(row, 1);
            }
        }
    }
    // Reads by the model's row and cell counts, so it must run before the model changes its rows;
    // after a change, Refill has to come first.
    void Take() {
        for (size_t r = 0; r < m_grid.rows.size(); ++r)
            for (size_t c = 0; c < m_grid.rows[r].cells.size(); ++c)
                m_grid.rows[r].cells[c] = std::string(
                    m_view->GetCellValue(static_cast<int>(r), static_cast<int>(c)).utf8_str().data());
    }

    // The model, its grid and the origins are borrowed. The two functions below declare the model
    // before the view, so it outlives the view.
    SettingsDialog& m_model;
    DataGrid& m_grid;
    COriginData* m_origins;
    wxGrid* m_view = nullptr;
};

} // namespace

int ShowToolDataTable(wxWindow* parent) {
    CToolData model;
    CDataTableView view(parent, "Tool Data Table", model, model.grid, nullptr);
    return view.Run();
}

// The same model is passed again as origins, which brings in the two extra buttons.
int ShowOriginDataTable(wxWindow* parent) {
    COriginData model;
    CDataTableView view(parent, "Origin Data Table", model, model.grid, &model);
    return view.Run();
}

// Topics are keyed by mode and number, so one number can open different dialogs: 1001 leads to
// command 32779 under mode 0 and to 32784 under mode 1. The openers keep the parent pointer, so
// the parent must live as long as they can be called.
void RegisterSettingsOpeners(DialogOpeners& openers, wxWindow* parent) {
    const struct {
        int topic;
        int command;
    } post[] = {{1001, 32779}, {1002, 32859}, {1003, 34107}, {1004, 32784}, {1005, 32785},
                {1007, 32811}, {1008, 32808}, {1010, 32782}, {1011, 34108},
                {1012, 32780}, {2001, 32787}, {2002, 32792}},
      emulator[] = {{1001, 32784}, {1002, 32785}, {1005, 32808}};
    // The command is captured by value because t is gone once the loop ends.
    for (const auto& t : post)
        openers.Set(TopicOpenerKey(0, t.topic), [parent, c = t.command] { OpenSettingsCommand(parent, c); });
    for (const auto& t : emulator)
        openers.Set(TopicOpenerKey(1, t.topic), [parent, c = t.command] { OpenSettingsCommand(parent, c); });
    // The tool change topic opens the sheet with the tool change and turret index pages.
    openers.Set(CToolDefSheetModel::kCommand, [parent] { ShowToolDefSheet(parent); });
    openers.Set(TopicOpenerKey(0, 1006), [parent] { ShowToolDefSheet(parent); });
    openers.Set(TopicOpenerKey(1, 1003), [parent] { ShowToolDefSheet(parent); });
    openers.Set(TopicOpenerKey(1, 4001), [parent] { ShowToolDataTable(parent); });
    openers.Set(TopicOpenerKey(1, 4002), [parent] { ShowOriginDataTable(parent); });
}

} // namespace quintar::settings
