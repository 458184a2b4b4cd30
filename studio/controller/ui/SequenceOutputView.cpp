/*
 * Shows an output sequence as a grid of lines with image buttons, and a line's tokens in a second
 * dialog. An image cell holds an index as text, which a shared renderer turns into one of the
 * bitmaps drawn here. Clicks and edits go to the model first, and the cells are then refreshed
 * from the model's answer, so the grid holds no state of its own. Work that may refill the grid or
 * open a dialog is put off with CallAfter until the grid has finished its own event. The sequence
 * is confirmed on OK, while the token dialog passes each edit to its model at once.
 */
#include "controller/ui/SequenceOutputView.h"

#include "core/Services.h"
#include "macros/GetData.h"
#include "macros/ui/MacroDialogs.h"
#include "macros/ui/MacroManagerPane.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/grid.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>
#include <cstdlib>

namespace quintar::controller {
namespace {

const wxColour kGrey(0x90, 0x90, 0x90), kInk(0x20, 0x30, 0x60), kGreen(0x10, 0xA0, 0x20), kRed(0xD0, 0x20, 0x20);

// The inherited marks keep the shape of on and off but are drawn grey.
enum Mark { kNoMark, kOn, kOff, kOnInherited, kOffInherited };
enum Glyph { kGlyphN, kGlyphPin, kGlyphQuestion, kGlyphPage, kGlyphP, kGlyphM, kGlyphPM, kGlyphPlane, kGlyphTcp,
             kGlyphTool, kGlyphHook, kGlyphReport, kGlyphBlank, kGlyphDots };

struct ImageDef {
    Glyph glyph;
    Mark mark;
    bool grey;
    int toolMark = 0; // 1 to 4: the mark's height on the tool
};

// What each image shows; its meaning by index is fixed.
const ImageDef kImages[kSeqImageCount] = {
    {kGlyphN, kOn, false},         {kGlyphN, kOnInherited, true},  {kGlyphN, kOff, false},
    {kGlyphN, kOffInherited, true}, {kGlyphN, kNoMark, true},       {kGlyphPin, kOn, false},
    {kGlyphPin, kOnInherited, true}, {kGlyphPin, kNoMark, true},    {kGlyphQuestion, kOn, false},
    {kGlyphQuestion, kOnInherited, true}, {kGlyphQuestion, kOff, false}, {kGlyphQuestion, kNoMark, true},
    {kGlyphPage, kNoMark, true},   {kGlyphPage, kOn, false},       {kGlyphPM, kNoMark, true},
    {kGlyphP, kOn, false},         {kGlyphM, kOn, false},          {kGlyphPlane, kNoMark, true},
    {kGlyphPlane, kOn, false},     {kGlyphPlane, kOff, false},     {kGlyphTcp, kNoMark, true},
    {kGlyphTcp, kOn, false},       {kGlyphTcp, kOff, false},       {kGlyphTool, kNoMark, true},
    {kGlyphTool, kOn, false, 1},   {kGlyphTool, kOn, false, 2},    {kGlyphTool, kOn, false, 3},
    {kGlyphTool, kOn, false, 4},   {kGlyphHook, kNoMark, false},   {kGlyphHook, kOff, false},
    {kGlyphReport, kNoMark, true}, {kGlyphReport, kOn, false},     {kGlyphReport, kOff, false},
    {kGlyphBlank, kNoMark, true},  {kGlyphDots, kNoMark, false},
};

// Centres the text in the upper left 15 by 16 pixels of the 20 by 20 image, which leaves the lower
// right corner for the mark. Text wider than that starts left of the edge: a width of 19 begins at
// -2.
void Letter(wxDC& dc, const wxString& text, int size) {
    dc.SetFont(wxFont(wxFontInfo(size).Bold()));
    const wxSize extent = dc.GetTextExtent(text);
    dc.DrawText(text, (15 - extent.x) / 2, (16 - extent.y) / 2);
}

// Paints the glyph first and the mark over it, so the mark stays readable where the two overlap.
wxBitmap Draw(const ImageDef& def) {
    wxBitmap bitmap(20, 20, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    const wxColour ink = def.grey ? kGrey : kInk;
    dc.SetPen(wxPen(ink, 1));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetTextForeground(ink);
    switch (def.glyph) {
    case kGlyphN: Letter(dc, "N", 10); break;
    case kGlyphP: Letter(dc, "P", 10); break;
    case kGlyphM: Letter(dc, "M", 10); break;
    case kGlyphPM: Letter(dc, "P/M", 6); break;
    case kGlyphTcp: Letter(dc, "TCP", 6); break;
    case kGlyphQuestion: Letter(dc, "?", 11); break;
    case kGlyphPin:
        dc.SetBrush(wxBrush(ink));
        dc.DrawCircle(7, 5, 3);
        dc.DrawLine(7, 8, 7, 16);
        break;
    case kGlyphPage:
    case kGlyphReport:
        dc.DrawRectangle(3, 1, 10, 15);
        // Lines fall at y 4, 7, 10 and 13. Each of these leaves 1 when divided by 3, so the
        // report's lines end at x 9 and make room for the small box, while the page's run to 11.
        for (int y = 4; y < 14; y += 3)
            dc.DrawLine(5, y, def.glyph == kGlyphPage ? 11 : 8 + y % 3, y);
        if (def.glyph == kGlyphReport) dc.DrawRectangle(9, 10, 3, 4);
        break;
    case kGlyphPlane: {
        const wxPoint plane[] = {{1, 13}, {6, 5}, {16, 5}, {11, 13}};
        dc.DrawPolygon(4, plane);
        break;
    }
    case kGlyphTool:
        dc.DrawRectangle(5, 1, 6, 15);
        if (def.toolMark > 0) {
            dc.SetBrush(wxBrush(kGreen));
            dc.SetPen(wxPen(kGreen));
            // Mark 1 sits at y 12 near the bottom of the tool and mark 4 at y 3 near the top,
            // three pixels a step.
            dc.DrawRectangle(5, 15 - def.toolMark * 3, 6, 2);
        }
        break;
    case kGlyphHook:
        dc.SetPen(wxPen(ink, 2));
        dc.DrawLine(9, 1, 9, 11);
        // The arc runs anticlockwise from the left point to the right one, so it is the lower half
        // of a circle of radius 3 and closes the hook under the shaft.
        dc.DrawArc(3, 11, 9, 11, 6, 11);
        break;
    case kGlyphDots:
        dc.SetBrush(wxBrush(kInk));
        for (int x = 4; x <= 14; x += 5)
            dc.DrawRectangle(x, 9, 2, 2);
        break;
    case kGlyphBlank: break;
    }
    if (def.mark != kNoMark) {
        const bool on = def.mark == kOn || def.mark == kOnInherited;
        const bool inherited = def.mark == kOnInherited || def.mark == kOffInherited;
        // Inherited is tested first: an inherited state is grey whether it is on or off, and its
        // own state is green or red.
        const wxColour colour = inherited ? kGrey : on ? kGreen : kRed;
        dc.SetPen(wxPen(colour, 2));
        if (on) {
            // On is an upright plus and off a diagonal cross, both centred on (15, 15), so they
            // differ in shape as well as colour.
            dc.DrawLine(15, 11, 15, 19);
            dc.DrawLine(11, 15, 19, 15);
        } else {
            dc.DrawLine(12, 12, 18, 18);
            dc.DrawLine(18, 12, 12, 18);
        }
    }
    // The bitmap has to be released from the drawing context before it is used elsewhere.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

// A cell that shows the image whose index is its value.
class CImageCellRenderer : public wxGridCellRenderer {
public:
    void Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect, int row, int col,
              bool isSelected) override {
        // The base class paints the background and the selection; a cell whose text is no valid
        // index then simply stays blank.
        wxGridCellRenderer::Draw(grid, attr, dc, rect, row, col, isSelected);
        long index = -1;
        if (!grid.GetCellValue(row, col).ToLong(&index) || index < 0 || index >= kSeqImageCount) return;
        const wxBitmap& b = SequenceImages()[static_cast<size_t>(index)];
        dc.DrawBitmap(b, rect.x + (rect.width - b.GetWidth()) / 2, rect.y + (rect.height - b.GetHeight()) / 2);
    }
    wxSize GetBestSize(wxGrid&, wxGridCellAttr&, wxDC&, int, int) override { return {24, 22}; }
    wxGridCellRenderer* Clone() const override { return new CImageCellRenderer; }
};

// Two header lines: "Format" across the option columns above their captions.
class CFormatHeaderRenderer : public wxGridColumnHeaderRendererDefault {
public:
    explicit CFormatHeaderRenderer(wxGrid* grid) : m_grid(grid) {}
    // Under "Format" the columns' separators start at the caption line.
    void DrawBorder(const wxGrid& grid, wxDC& dc, wxRect& rect) const override {
        // The grid passes a rectangle but no column, so the column is found from the rectangle's
        // middle. A position outside the columns gives -1 and takes the plain branch.
        const int col = m_grid->XToCol(rect.x + rect.width / 2);
        if (col < kSeqSeqno || col > kSeqReport) {
            wxGridColumnHeaderRendererDefault::DrawBorder(grid, dc, rect);
            return;
        }
        // The lower half takes the odd pixel: a height of 33 splits into 16 and 17, so no row is
        // left unpainted.
        wxRect bottom(rect.x, rect.y + rect.height / 2, rect.width, rect.height - rect.height / 2);
        wxGridColumnHeaderRendererDefault::DrawBorder(grid, dc, bottom);
        dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_3DSHADOW)));
        dc.DrawLine(rect.x, rect.y + rect.height / 2, rect.GetRight() + 1, rect.y + rect.height / 2);
        // The rectangle also goes back to the caller as the space inside the border. The base
        // class shrank the local copy, so this one has to be reduced by hand.
        rect.height -= 1;
    }
    void DrawLabel(const wxGrid& grid, wxDC& dc, const wxString& value, const wxRect& rect, int, int,
                   int) const override {
        const wxRect bottom(rect.x, rect.y + rect.height / 2, rect.width, rect.height - rect.height / 2);
        wxGridColumnHeaderRendererDefault::DrawLabel(grid, dc, value, bottom, wxALIGN_CENTRE, wxALIGN_CENTRE,
                                                     wxHORIZONTAL);
        const int col = m_grid->XToCol(rect.x + rect.width / 2);
        if (col < kSeqSeqno || col > kSeqReport) return;
        // Each option column works out the whole span and draws the same centred word clipped to
        // its own part, so the pieces join into one heading. With the starting widths 24, 300 and
        // ten times 60, the span is 324 to 924 and the word is centred on 624. Hidden columns
        // count as 0, and with all of them hidden there is no span and no word.
        int left = 0, right = 0;
        for (int c = 0; c <= kSeqReport; ++c) {
            if (c == kSeqSeqno) left = right;
            right += m_grid->GetColSize(c);
        }
        if (right <= left) return;
        wxDCClipper clip(dc, wxRect(rect.x, rect.y, rect.width, rect.height / 2));
        dc.SetFont(grid.GetLabelFont());
        dc.SetTextForeground(grid.GetLabelTextColour());
        const wxSize extent = dc.GetTextExtent("Format");
        dc.DrawText("Format", (left + right - extent.x) / 2, rect.y + (rect.height / 2 - extent.y) / 2);
    }

private:
    wxGrid* m_grid;
};

// Hands the grid one header renderer for every column, which is why that renderer has to find its
// column by position. It is returned by reference and so must live as long as this provider.
class CSequenceAttrProvider : public wxGridCellAttrProvider {
public:
    explicit CSequenceAttrProvider(wxGrid* grid) : m_header(grid) {}
    const wxGridColumnHeaderRenderer& GetColumnHeaderRenderer(int) override { return m_header; }

private:
    CFormatHeaderRenderer m_header;
};

// The Up, Down and Adv buttons' images: an arrow up, an arrow down, and a panel of sliders.
wxBitmap MoveImage(int which) {
    wxBitmap bitmap(20, 20, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.Clear();
    dc.SetPen(wxPen(kInk, 1));
    dc.SetBrush(wxBrush(kInk));
    if (which == 0 || which == 1) {
        // Up has its tip at y 3, base at 10 and tail at 17; down has 16, 9 and 2. The shaft starts
        // at the smaller of base and tail and is 7 high in both cases.
        const int tip = which == 0 ? 3 : 16, base = which == 0 ? 10 : 9, tail = which == 0 ? 17 : 2;
        const wxPoint head[] = {{10, tip}, {3, base}, {17, base}};
        dc.DrawPolygon(3, head);
        dc.DrawRectangle(7, std::min(base, tail), 6, std::abs(tail - base));
    } else {
        for (int i = 0; i < 3; ++i) {
            const int y = 4 + i * 6;
            dc.SetPen(wxPen(kGrey, 1));
            dc.DrawLine(2, y, 18, y);
            dc.SetPen(wxPen(kInk, 1));
            // The remainder only spreads the knobs: they stand at x 7, 12 and 6.
            dc.DrawRectangle(4 + ((i * 5 + 3) % 11), y - 2, 4, 5);
        }
    }
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

wxString Image(int index) {
    return wxString::Format("%d", index);
}

// Asks the user through state shared with the dialog: the kind and the preset must be set before
// the dialog is made, and the result is read from the buffer afterwards. Cancel returns false and
// leaves the answer untouched; a null buffer counts as an empty answer.
bool AskEntry(wxWindow* parent, int kind, const std::string& preset, std::string& answer) {
    CGetData::Instance().kind = kind;
    SetGetDataResult(preset.c_str());
    CGetDataDlg dialog(parent);
    if (dialog.ShowModal() != wxID_OK) return false;
    const char* text = ZelAPI_POST_GetBuffer3();
    answer = text ? text : "";
    return true;
}

const char* const kCaptions[kSeqColumns] = {"",      "Output Line", "Seqno", "Force", "Condition", "Macro",
                                            "M/P",   "Wplane",      "RTCP",  "Tool",  "Hook",      "Report"};

} // namespace

// Draws the images on the first call and keeps them. A bitmap needs a running toolkit, so the list
// cannot be built at program start. A position in it is the index that the cells and the model
// use.
const std::vector<wxBitmap>& SequenceImages() {
    static const std::vector<wxBitmap> images = [] {
        std::vector<wxBitmap> list;
        for (const ImageDef& def : kImages)
            list.push_back(Draw(def));
        return list;
    }();
    return images;
}

CSequenceOutput::CSequenceOutput(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Output Sequences", wxDefaultPosition, wxSize(820, 460),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {}

// Connects the model's callbacks, creates the controls and fills them. False means the model did
// not open, and no control has been created.
bool CSequenceOutput::Build() {
    if (!m_model.Open()) return false;
    // The callback holds this dialog's pointer, which is sound because the model is the dialog's
    // own member.
    m_model.prompt = [this](int kind, const std::string& preset, std::string& answer) {
        return AskEntry(this, kind, preset, answer);
    };
    m_model.refreshMacroManager = [] {
        // The pane may not exist, in which case there is nothing to refresh.
        if (CDynamicPaneMacroMgr* pane = MacroManagerPane()) {
            FillMacroManagerGrid(pane);
            UpdateMacroManagerMarks(pane);
            pane->Layout();
        }
    };
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* head = new wxBoxSizer(wxHORIZONTAL);
    head->Add(new wxStaticText(this, wxID_ANY, "Select Sequence"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_list = new wxChoice(this, kSequenceListId, wxDefaultPosition, wxSize(220, -1));
    head->Add(m_list, 0, wxALL, 5);
    // The order counts: FillSequenceGrid addresses these buttons by position as condition, force
    // and seqno.
    const std::pair<int, const char*> all[] = {{kConditionAllId, "Condition"}, {kForceAllId, "Force"},
                                               {kSeqnoAllId, "Seqno"}};
    for (int i = 0; i < 3; ++i) {
        // Image 4 is a placeholder until FillSequenceGrid sets the real state at the end of Build.
        m_all[i] = new wxBitmapButton(this, all[i].first, SequenceImages()[4]);
        m_all[i]->SetToolTip(all[i].second);
        head->Add(m_all[i], 0, wxALL, 5);
    }
    top->Add(head, 0);

    m_grid = new wxGrid(this, kSequenceGridId, wxDefaultPosition, wxDefaultSize, wxBORDER_SIMPLE | wxWANTS_CHARS);
    m_grid->CreateGrid(0, kSeqColumns);
    // Needs the table that CreateGrid makes, and must come before SetColAttr: the attributes are
    // stored in the provider, so replacing it later would throw them away. The table owns the
    // provider from here on.
    m_grid->GetTable()->SetAttrProvider(new CSequenceAttrProvider(m_grid));
    m_grid->HideRowLabels();
    m_grid->SetDefaultRowSize(22, true);
    m_grid->SetColLabelSize(2 * (m_grid->GetCharHeight() + 6));
    m_grid->DisableDragRowSize();
    for (int c = 0; c < kSeqColumns; ++c) {
        m_grid->SetColLabelValue(c, kCaptions[c]);
        m_grid->SetColSize(c, c == kSeqText ? 300 : 24);
        // The output line stays an ordinary editable cell. The other columns are read-only images
        // that act as buttons through the click handler.
        if (c == kSeqText) continue;
        auto* attr = new wxGridCellAttr;
        attr->SetRenderer(new CImageCellRenderer);
        attr->SetReadOnly();
        m_grid->SetColAttr(c, attr);
    }
    for (int c = kSeqSeqno; c <= kSeqReport; ++c)
        m_grid->SetColSize(c, 60);
    top->Add(m_grid, 1, wxEXPAND | wxALL, 5);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    const std::pair<int, const char*> moves[] = {{kMoveUpId, "Move Up"}, {kMoveDownId, "Move Down"},
                                                 {kAdvancedId, "Advanced Parameters"}};
    for (int i = 0; i < 3; ++i) {
        auto* b = new wxBitmapButton(this, moves[i].first, MoveImage(i));
        b->SetToolTip(moves[i].second);
        buttons->Add(b, 0, wxALL, 5);
    }
    auto* apply = new wxButton(this, kSequenceApplyId, "Apply"); // kept in its place, never shown
    apply->Hide();
    buttons->Add(apply, 0, wxALL, 5);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK, "OK"), 0, wxALL, 5);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxALL, 5);
    top->Add(buttons, 0, wxEXPAND);
    SetSizer(top);

    m_list->Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) { SelectSequence(e.GetSelection()); });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_model.SeqnoAll(); FillSequenceGrid(); }, kSeqnoAllId);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_model.ForceAll(); FillSequenceGrid(); }, kForceAllId);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_model.ConditionAll(); FillSequenceGrid(); }, kConditionAllId);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Move(true); }, kMoveUpId);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Move(false); }, kMoveDownId);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ToggleAdvanced(); }, kAdvancedId);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        m_model.Confirm();
        EndModal(wxID_OK);
    }, wxID_OK);
    m_grid->Bind(wxEVT_GRID_CELL_LEFT_CLICK, [this](wxGridEvent& e) {
        e.Skip();
        if (e.GetCol() == kSeqText) return;
        const int row = e.GetRow(), button = SeqButtonOf(e.GetCol());
        m_grid->SelectRow(row);
        // The action may open a dialog or rewrite cells, so it waits until the grid has finished
        // with the mouse click. Row and button are copied because the event is gone by then.
        CallAfter([this, row, button] { CellButton(row, button); });
    });
    m_grid->Bind(wxEVT_GRID_CELL_CHANGED, [this](wxGridEvent& e) {
        const int row = e.GetRow();
        // The text is read now, as the deferred call refills the grid. Deferring is needed because
        // that refill deletes the rows while the grid is still reporting the change to one of
        // them.
        const wxString text = m_grid->GetCellValue(row, kSeqText);
        CallAfter([this, row, text] { OutputLineChanged(row, text); });
    });
    m_grid->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) {
        if (e.GetKeyCode() == WXK_DELETE && !m_grid->IsCellEditControlEnabled())
            DeleteSelectedRows();
        else
            e.Skip();
    });
    m_grid->Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        e.Skip();
        // The output line gets what the other columns leave, but at least 120 pixels. In a grid
        // 800 wide that is 776 with the options hidden (24 taken) and 176 with them shown (624
        // taken).
        int others = 0;
        for (int c = 0; c < kSeqColumns; ++c)
            if (c != kSeqText) others += m_grid->GetColSize(c);
        m_grid->SetColSize(kSeqText, std::max(120, m_grid->GetClientSize().x - others));
    });

    FillSequenceList();
    FillSequenceGrid();
    // 1 means the option columns are hidden and the next press of the button shows them; this has
    // to agree with the loop below.
    m_advanced = 1;
    for (int c = kSeqSeqno; c <= kSeqReport; ++c)
        m_grid->HideCol(c);
    return true;
}

void CSequenceOutput::FillSequenceList() {
    m_list->Clear();
    for (const std::string& e : m_model.Entries())
        m_list->Append(wxString::FromUTF8(e));
    // SetSelection sends no choice event, so refilling the list does not select the sequence
    // again.
    m_list->SetSelection(m_model.CurrentEntry());
}

void CSequenceOutput::FillSequenceGrid() {
    const std::array<int, 3> images = m_model.SequenceImages(); // seqno, force, condition
    // The model gives seqno, force, condition and the buttons stand the other way round, hence the
    // crossed indices.
    m_all[2]->SetBitmap(SequenceImages()[static_cast<size_t>(images[0])]);
    m_all[1]->SetBitmap(SequenceImages()[static_cast<size_t>(images[1])]);
    m_all[0]->SetBitmap(SequenceImages()[static_cast<size_t>(images[2])]);
    m_grid->ClearSelection();
    // Rebuilds the rows from nothing, so the selection is lost; a caller that needs it must set it
    // again, as Move does.
    if (m_grid->GetNumberRows() > 0) m_grid->DeleteRows(0, m_grid->GetNumberRows());
    const std::vector<SequenceRow> rows = m_model.Rows();
    m_grid->AppendRows(static_cast<int>(rows.size()));
    for (size_t r = 0; r < rows.size(); ++r) {
        const int row = static_cast<int>(r);
        for (int c = 0; c < kSeqColumns; ++c)
            m_grid->SetCellValue(row, c, c == kSeqText ? wxString::FromUTF8(rows[r].text)
                                                       : Image(rows[r].image[static_cast<size_t>(c)]));
    }
    m_grid->ForceRefresh();
}

void CSequenceOutput::SelectSequence(int entry) {
    m_model.Select(entry);
    // Refilled so that the list shows the entry the model holds as current, which need not be the
    // one clicked.
    FillSequenceList();
    FillSequenceGrid();
}

// The first button opens the line's tokens; the others change the line in the model, after which
// the one cell clicked is redrawn from the line's new state.
void CSequenceOutput::CellButton(int row, int button) {
    if (button == kSeqButtonFirst) {
        ShowLineTokens(row);
        return;
    }
    m_model.CellButton(row, button);
    // A row without a line has no state to show.
    if (!m_model.Line(row)) return;
    const SequenceRow state = SequenceRowOf(m_model.Current(), m_model.Line(row));
    const int c = SeqColumnOf(button);
    m_grid->SetCellValue(row, c, Image(state.image[static_cast<size_t>(c)]));
    m_grid->ForceRefresh();
}

void CSequenceOutput::OutputLineChanged(int row, const wxString& text) {
    if (!m_model.Current()) return;
    m_model.SetLineText(row, text.utf8_string());
    FillSequenceGrid();
}

void CSequenceOutput::ShowLineTokens(int row) {
    ZelSeqLine* line = m_model.Line(row);
    // A line without a first entry has no tokens to show, so no dialog opens. The token dialog can
    // therefore count on a line that is not empty.
    if (!line || !line->first) return;
    CSequenceLeafOutput dialog(this, m_model.Current(), line);
    dialog.ShowModal();
}

// A set gives the rows in ascending order and without duplicates, which deleting and moving rely
// on. Without a selected row the cursor's row counts.
std::set<int> CSequenceOutput::SelectedRows() const {
    std::set<int> rows;
    for (int r : m_grid->GetSelectedRows())
        rows.insert(r);
    if (rows.empty() && m_grid->GetGridCursorRow() >= 0) rows.insert(m_grid->GetGridCursorRow());
    return rows;
}

void CSequenceOutput::DeleteSelectedRows() {
    // Walked from the highest row down, since each deletion shifts the rows below it and would
    // make the remaining numbers wrong.
    const std::set<int> rows = SelectedRows();
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        m_model.DeleteRow(*it);
    FillSequenceGrid();
}

void CSequenceOutput::Move(bool up) {
    const std::set<int> rows = SelectedRows();
    const std::set<int> after = up ? m_model.MoveUp(rows) : m_model.MoveDown(rows);
    // The model returns where the rows now stand. The same set is taken to mean that nothing
    // moved, and grid and selection stay as they are.
    if (after == rows) return;
    FillSequenceGrid();
    // The refill cleared the selection. Selecting the lines at their new places lets repeated
    // presses carry the same lines further; the second argument adds each row to those already
    // selected.
    for (int r : after)
        m_grid->SelectRow(r, true);
}

void CSequenceOutput::ToggleAdvanced() {
    for (int c = kSeqSeqno; c <= kSeqReport; ++c) {
        if (m_advanced == 1)
            m_grid->ShowCol(c);
        else
            m_grid->HideCol(c);
    }
    // Swaps 1 and 0, so it has to follow the loop, which still needs the old value for each
    // column.
    m_advanced = 1 - m_advanced;
    m_grid->ForceRefresh();
    Layout();
}

// Nothing here can fail, so the dialog is complete after construction and needs no Build. Sequence
// and line are used through the caller's pointers and must outlive the dialog.
CSequenceLeafOutput::CSequenceLeafOutput(wxWindow* parent, ZelSequence* seq, ZelSeqLine* line)
    : wxDialog(parent, wxID_ANY, "Sequence Tokens", wxDefaultPosition, wxSize(520, 320),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_model(seq, line) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    m_grid = new wxGrid(this, kSequenceGridId, wxDefaultPosition, wxDefaultSize, wxBORDER_SIMPLE);
    m_grid->CreateGrid(0, 4);
    m_grid->HideRowLabels();
    m_grid->SetDefaultRowSize(22, true);
    const char* captions[] = {"Name", "F", "Value", "Condition"};
    for (int c = 0; c < 4; ++c)
        m_grid->SetColLabelValue(c, captions[c]);
    auto* name = new wxGridCellAttr;
    name->SetReadOnly();
    name->SetBackgroundColour(wxColour(0xD8, 0xD8, 0xD8));
    m_grid->SetColAttr(0, name);
    auto* force = new wxGridCellAttr;
    force->SetRenderer(new CImageCellRenderer);
    force->SetReadOnly();
    m_grid->SetColAttr(1, force);
    m_grid->SetColSize(1, 22);
    m_grid->DisableColResize(1);
    top->Add(m_grid, 1, wxEXPAND | wxALL, 5);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK, "OK"), 0, wxALL, 5);
    auto* cancel = new wxButton(this, wxID_CANCEL, "Cancel");
    cancel->Hide();
    buttons->Add(cancel, 0, wxALL, 5);
    top->Add(buttons, 0, wxEXPAND);
    SetSizer(top);
    m_grid->Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        e.Skip();
        // Name, value and condition get three tenths each of what the 22-pixel force column
        // leaves, but at least 60. A grid 500 wide gives int(143.4) = 143; one 200 wide would give
        // 53 and gets 60.
        const int width = static_cast<int>(0.3 * (m_grid->GetClientSize().x - 22));
        for (int c : {0, 2, 3})
            m_grid->SetColSize(c, std::max(60, width));
    });
    m_grid->Bind(wxEVT_GRID_CELL_LEFT_CLICK, [this](wxGridEvent& e) {
        e.Skip();
        if (e.GetCol() != 1) return;
        const int row = e.GetRow();
        // Put off until the grid has finished the click, as in the sequence grid.
        CallAfter([this, row] { CellButton(row); });
    });
    m_grid->Bind(wxEVT_GRID_CELL_CHANGED, [this](wxGridEvent& e) {
        // Called directly, because the change goes to the model without a refill of the grid.
        // Cells set by the program send no such event, so FillTokenGrid does not come through
        // here.
        TokenChanged(e.GetRow(), e.GetCol(), m_grid->GetCellValue(e.GetRow(), e.GetCol()));
    });
    FillTokenGrid();
}

void CSequenceLeafOutput::FillTokenGrid() {
    if (m_grid->GetNumberRows() > 0) m_grid->DeleteRows(0, m_grid->GetNumberRows());
    const std::vector<TokenRow> rows = m_model.Rows();
    m_grid->AppendRows(static_cast<int>(rows.size()));
    for (size_t r = 0; r < rows.size(); ++r) {
        const int row = static_cast<int>(r);
        m_grid->SetCellValue(row, 0, wxString::FromUTF8(rows[r].name));
        m_grid->SetCellValue(row, 1, Image(rows[r].forceImage));
        m_grid->SetCellValue(row, 2, wxString::FromUTF8(rows[r].value));
        m_grid->SetCellValue(row, 3, wxString::FromUTF8(rows[r].condition));
        // A token without a name has its row in light grey, set cell by cell.
        const wxColour text = rows[r].name.empty() ? wxColour(192, 192, 192) : *wxBLACK;
        for (int c = 0; c < 4; ++c)
            m_grid->SetCellTextColour(row, c, text);
    }
}

void CSequenceLeafOutput::CellButton(int row) {
    m_model.CellButton(row);
    // The rows are fetched after the change so that they carry the new force image; the check then
    // covers a row number the model has no token for.
    const std::vector<TokenRow> rows = m_model.Rows();
    if (row < 0 || static_cast<size_t>(row) >= rows.size()) return;
    m_grid->SetCellValue(row, 1, Image(rows[static_cast<size_t>(row)].forceImage));
    m_grid->ForceRefresh();
}

void CSequenceLeafOutput::TokenChanged(int row, int column, const wxString& text) {
    m_model.Edit(row, column, text.utf8_string());
}

void OpenOutputSequences(wxWindow* parent) {
    CSequenceOutput dialog(parent);
    if (dialog.Build()) dialog.ShowModal();
}

} // namespace quintar::controller
