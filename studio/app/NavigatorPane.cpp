/*
 * Fills a two-column grid with the navigator's group and topic rows and turns a double click into
 * the opening of a topic's editor. RebuildNavigator() keeps the rows in m_rows and adds one grid
 * row for each entry in the same order, so OpenRow() can use the clicked row number as an index.
 * The current emulator mode goes into both steps: choosing the rows and opening the topic. The
 * openers are held by reference, so their table must outlive the pane.
 */
#include "NavigatorPane.h"

#include "CustomGridCtrl.h"

#include "core/StudioState.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/imaglist.h>
#include <wx/sizer.h>

namespace {

constexpr int kGridId = 2405;
constexpr int kImageCount = 25;
constexpr COLORREF kGroupText = RGB(128, 128, 128);

// 16 x 16 images; the topic image is a page with a tick, the others stay empty.
std::unique_ptr<wxImageList> MakeImages() {
    auto images = std::make_unique<wxImageList>(16, 16, true, kImageCount);
    for (int i = 0; i < kImageCount; ++i) {
        wxBitmap bitmap(16, 16);
        {
            // The inner block ends the DC and so releases the bitmap before Add() reads it; a
            // bitmap still selected into a DC must not be used elsewhere.
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            if (i == quintar::kTopicImage) {
                dc.SetPen(wxPen(wxColour(90, 90, 90)));
                dc.SetBrush(wxBrush(wxColour(250, 250, 240)));
                dc.DrawRectangle(3, 1, 10, 14);
                dc.SetPen(wxPen(wxColour(0, 128, 0), 2));
                dc.DrawLine(5, 8, 7, 11);
                dc.DrawLine(7, 11, 11, 4);
            }
        }
        // White becomes the mask colour, so the empty images are fully transparent. The page fill
        // (250, 250, 240) is just off white and therefore stays visible.
        images->Add(bitmap, *wxWHITE);
    }
    return images;
}

} // namespace

CDynamicPane::CDynamicPane(wxWindow* parent, const quintar::DialogOpeners& openers, std::function<int()> machineType,
                           std::function<void(int form)> setStartupForm)
    : wxPanel(parent), m_openers(openers), m_machineType(std::move(machineType)),
      m_setStartupForm(std::move(setStartupForm)) {
    m_grid = new CCustomGridCtrl(this, kGridId);
    m_grid->SetName("Navigator");
    m_grid->ShowHeader(false);
    m_grid->ShowRowHeader(false);
    m_grid->SetWholeRowSelection(true);
    m_grid->EnableEditing(false);
    m_grid->EnableGridLines(false);
    m_grid->SetCellHighlightPenWidth(0);
    m_grid->SetCellHighlightROPenWidth(0);
    m_images = MakeImages();
    m_grid->SetImageList(m_images.get());
    m_grid->Model().InsertColumn(0, "", 22);
    m_grid->Model().InsertColumn(1, "Icon", 100);
    m_grid->UpdateFromModel();
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_grid, 1, wxEXPAND);
    SetSizer(sizer);
    // The pane takes the double click: the clicked row's topic, nothing for a group row.
    m_grid->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, [this](wxGridEvent& event) { OpenRow(event.GetRow()); });
    // The label column takes the width the image column leaves.
    m_grid->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        const int width = m_grid->GetClientSize().x - m_grid->GetColSize(0);
        // With a client width of 300 and an image column of 22, the labels get 278. At 100 or less
        // the column keeps its last width.
        if (width > 100) m_grid->SetColSize(1, width);
    });
}

// The grid is a child window, destroyed by the base class after m_images is gone, so it must let
// go of the list here.
CDynamicPane::~CDynamicPane() {
    if (m_grid) m_grid->SetImageList(nullptr);
}

void CDynamicPane::RebuildNavigator() {
    if (m_rebuilding) return;
    m_rebuilding = true;
    CGridModel& model = m_grid->Model();
    model.RemoveAll();
    // Without a machine type callback the type is -1, the same value as without a project.
    m_rows = quintar::NavigatorRows(quintar::Studio().emulatorMode, m_machineType ? m_machineType() : -1);
    for (const quintar::NavigatorRow& r : m_rows) {
        CGridRow row;
        row.data = static_cast<DWORD_PTR>(r.id);
        row.cells.push_back(r.group ? CGridCell::Text("", true) : CIconGridItem(quintar::kTopicImage, 0));
        CGridCell label = CMyFontItem(r.label.GetString(), 0, r.group);
        label.readOnly = true;
        if (r.group) label.textColour = kGroupText;
        row.cells.push_back(label);
        model.AddRow(std::move(row));
    }
    m_grid->UpdateFromModel();
    m_rebuilding = false;
}

// Before the first refill m_rows is empty, so every row number is out of range and the result is
// false.
bool CDynamicPane::OpenRow(int row) {
    if (row < 0 || row >= static_cast<int>(m_rows.size())) return false;
    return quintar::OpenNavigatorTopic(&m_rows[static_cast<size_t>(row)], quintar::Studio().emulatorMode, m_openers,
                                       m_setStartupForm);
}
