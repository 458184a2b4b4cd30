#include "UiTestKit.h"

#include "ui/ImageStore.h"
#include "ui/TabWnd.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/uiaction.h>

namespace {

// First pixel of the colour in the top rows of the image, or (-1, -1).
wxPoint FindColour(const wxImage& image, long colour, int rows) {
    for (int y = 0; y < std::min(rows, image.GetHeight()); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (uitest::SameColour(uitest::PixelAt(image, x, y), colour, 2)) return wxPoint(x, y);
    return wxPoint(-1, -1);
}

TEST(TabWndGui, ColouredTabsSwitchOnAClickAndKeepTheirIds) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Tabs", wxPoint(30, 30), wxSize(560, 300));
    auto* tabs = new CTabWnd(frame, 1054);
    // Two 16x16 images: red, then green on magenta.
    wxImage strip(32, 16);
    strip.SetRGB(wxRect(0, 0, 16, 16), 255, 0, 0);
    strip.SetRGB(wxRect(16, 0, 16, 16), 255, 0, 255);
    strip.SetRGB(wxRect(20, 4, 8, 8), 0, 160, 0);
    CImageStore::Instance().Register(599, strip);
    ASSERT_TRUE(tabs->SetImageStrip(599, 16));
    EXPECT_EQ(tabs->GetImageCount(), 2);

    const COLORREF colours[3] = {RGB(215, 215, 255), RGB(215, 255, 215), RGB(255, 215, 215)};
    int ids[3];
    const char* labels[3] = {"Postprocess", "Controller Emulation", "ISO Conversion"};
    for (int i = 0; i < 3; ++i)
        ids[i] = tabs->AddTab(new wxPanel(tabs), labels[i], i == 0 ? 0 : -1, i == 0);
    tabs->EnableAutoColor(true, {colours[0], colours[1], colours[2]});
    tabs->SetTabTextColor(1, RGB(96, 0, 0));
    tabs->SetTabIcon(1, 1);
    int changed = -1;
    tabs->Bind(wxEVT_AUINOTEBOOK_PAGE_CHANGED, [&](wxAuiNotebookEvent& e) {
        changed = e.GetSelection();
        e.Skip();
    });
    uitest::ShowAndSettle(frame);

    wxImage shot = uitest::CaptureClient(tabs);
    uitest::SavePng(shot, "tab_wnd");
    // Each tab shows its colour (the active one a little lighter), the icons show theirs.
    const wxPoint third = FindColour(shot, static_cast<long>(colours[2]), 60);
    ASSERT_NE(third.x, -1);
    EXPECT_NE(FindColour(shot, static_cast<long>(colours[1]), 60).x, -1);
    EXPECT_NE(FindColour(shot, 0x0000FF, 60).x, -1); // red icon of tab 0
    EXPECT_NE(FindColour(shot, 0x00A000, 60).x, -1); // green icon of tab 1
    EXPECT_EQ(FindColour(shot, 0xFF00FF, 60).x, -1); // magenta is transparent
    EXPECT_NE(FindColour(shot, 0x000060, 60).x, -1); // dark red text of tab 1

    wxUIActionSimulator sim;
    sim.MouseMove(tabs->ClientToScreen(third + wxPoint(2, 2)));
    uitest::Settle(30);
    sim.MouseClick();
    uitest::WaitUntil([&] { return changed == 2; }, 2000);
    EXPECT_EQ(changed, 2);
    EXPECT_EQ(tabs->GetSelection(), 2);

    // Ids stay with their tab when one before them goes.
    tabs->DeletePage(0);
    EXPECT_EQ(tabs->GetTabFromId(ids[0]), -1);
    EXPECT_EQ(tabs->GetTabFromId(ids[2]), 1);
    EXPECT_EQ(tabs->GetTabId(0), ids[1]);
    EXPECT_EQ(tabs->GetTabTextColor(0), RGB(96, 0, 0));
    EXPECT_EQ(tabs->GetTabIcon(0), 1);
    tabs->HideScrollButtons();
    EXPECT_FALSE(tabs->HasFlag(wxAUI_NB_SCROLL_BUTTONS));
    frame->Destroy();
    uitest::Settle(30);
}

} // namespace
