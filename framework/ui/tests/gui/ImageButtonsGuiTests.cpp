/*
 * Registers plain coloured images in the image store and looks for those colours in the buttons,
 * image lists and menus made from them. A flat fill lets one colour tell which image was used. The
 * store is reached through a single shared instance, so each test registers the images it needs
 * under its own ids or replaces them, and does not count on what an earlier test left.
 */
#include "UiTestKit.h"

#include "ui/Commands.h"
#include "ui/ImageButtons.h"
#include "ui/ImageStore.h"
#include "ui/Menus.h"

#include <gtest/gtest.h>

#include <memory>

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/imaglist.h>
#include <wx/menu.h>
#include <wx/uiaction.h>

namespace {

wxImage Filled(int size, unsigned char r, unsigned char g, unsigned char b) {
    wxImage image(size, size);
    image.SetRGB(wxRect(0, 0, size, size), r, g, b);
    // Magenta is the colour that the store treats as transparent; the corner lets a test see
    // whether the mask was applied.
    image.SetRGB(wxRect(0, 0, 2, 2), 255, 0, 255); // a masked corner
    return image;
}

// Scans the whole button because the image's place beside the label is not fixed. One pixel within
// 4 of the colour is enough.
bool ShowsColour(wxWindow* button, long colour) {
    const wxImage shot = uitest::CaptureClient(button);
    for (int y = 0; y < shot.GetHeight(); ++y)
        for (int x = 0; x < shot.GetWidth(); ++x)
            if (uitest::SameColour(uitest::PixelAt(shot, x, y), colour, 4)) return true;
    return false;
}

TEST(ImageButtonsGui, OkAndCancelShowTheImagesOfTheDisplayFlag) {
    CImageStore& store = CImageStore::Instance();
    // Four different fills, so a mix-up shows: OK is green or blue, Cancel is red or yellow, the
    // second of each being the reduced version.
    store.Register(IDB_OK_IMAGE, Filled(16, 0, 200, 0));
    store.Register(IDB_OK_IMAGE_REDUCED, Filled(16, 0, 0, 200));
    store.Register(IDB_CANCEL_IMAGE, Filled(16, 200, 0, 0));
    store.Register(IDB_CANCEL_IMAGE_REDUCED, Filled(16, 200, 200, 0));
    EXPECT_EQ(ChooseImage(true, 541, 542), 541u);
    EXPECT_EQ(ChooseImage(false, 541, 542), 542u);

    auto* dialog = new wxDialog(nullptr, wxID_ANY, "Images", wxPoint(50, 50), wxSize(300, 120));
    auto* ok = new wxButton(dialog, wxID_OK, "OK", wxPoint(10, 10), wxSize(110, 40));
    auto* cancel = new wxButton(dialog, wxID_CANCEL, "Cancel", wxPoint(130, 10), wxSize(110, 40));
    int clicks = 0;
    // The handler does not call Skip, so the click stops here and the dialog's own OK handling
    // does not close the window.
    ok->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { ++clicks; });
    SetFullColourImages(true);
    SetOkCancelImages(dialog);
    uitest::ShowAndSettle(dialog);
    uitest::SavePng(uitest::CaptureClient(dialog), "ok_cancel_images");
    // Red sits in the low byte: 0x00C800 is green 200 and 0x0000C8 is red 200, the full-colour
    // pair.
    EXPECT_TRUE(ShowsColour(ok, 0x00C800));
    EXPECT_TRUE(ShowsColour(cancel, 0x0000C8));
    EXPECT_FALSE(ShowsColour(ok, 0xFF00FF)); // magenta is transparent
    EXPECT_EQ(ok->GetLabel(), "OK");         // the text stays beside the image

    SetFullColourImages(false);
    // The new flag is applied to buttons that already carry an image, so this call has to replace
    // the old picture and not just add a first one.
    SetOkCancelImages(dialog);
    uitest::Settle(80);
    EXPECT_TRUE(ShowsColour(ok, 0xC80000));
    EXPECT_TRUE(ShowsColour(cancel, 0x00C8C8));
    // Drops the forced value, after which the answer comes from the display again.
    ResetFullColourImages();
    EXPECT_TRUE(IsFullColourImages()); // the 24-bit test display

    // A missing image leaves the button as it was; the button still works.
    EXPECT_FALSE(SetButtonImage(ok, 987654));
    wxUIActionSimulator sim;
    sim.MouseMove(ok->GetScreenRect().GetPosition() + wxPoint(20, 20));
    uitest::Settle(30);
    sim.MouseClick();
    uitest::WaitUntil([&] { return clicks == 1; }, 2000);
    EXPECT_EQ(clicks, 1);
    dialog->Destroy();
    uitest::Settle(30);
}

TEST(ImageButtonsGui, ResourcesGiveImageListsBitmapsAndMenus) {
    wxImage strip(48, 16);
    strip.SetRGB(wxRect(0, 0, 48, 16), 255, 0, 255);
    CImageStore::Instance().Register(599, strip);
    std::unique_ptr<wxImageList> list(CImageStore::Instance().CreateImageList(599, 16, 16));
    ASSERT_TRUE(list);
    // The width decides the count: 48 / 16 = 3 images.
    EXPECT_EQ(list->GetImageCount(), 3);
    // An id that was never registered gives null, not an empty list.
    EXPECT_EQ(CImageStore::Instance().CreateImageList(424242, 16, 16), nullptr);
    CImageStore::Instance().Register(IDB_OK_IMAGE, Filled(16, 0, 200, 0));
    const wxBitmapBundle icon = CImageStore::Instance().GetBitmap(IDB_OK_IMAGE, wxSize(32, 32));
    ASSERT_TRUE(icon.IsOk());
    // The registered image is 16 pixels wide, but the bundle has to report the size that was asked
    // for.
    EXPECT_EQ(icon.GetDefaultSize(), wxSize(32, 32));

    RegisterMenuResource(389,
                         {CMenuEntry::Sub("View", {CMenuEntry::CheckItem(32800, "Axes"), CMenuEntry::Sep(),
                                                   CMenuEntry::Item(32801, "Reset")})});
    std::unique_ptr<wxMenu> menu(LoadPopupMenu(389));
    ASSERT_TRUE(menu);
    // The popup is the content of "View" itself: check item, separator and item make 3. Index 1
    // below asks for a second submenu, and the answer is null.
    EXPECT_EQ(menu->GetMenuItemCount(), 3u);
    EXPECT_TRUE(menu->FindItem(WxCommandId(32800))->IsCheckable());
    EXPECT_EQ(LoadPopupMenu(389, 1), nullptr);
    std::unique_ptr<wxMenuBar> bar(LoadMenuBar(389));
    ASSERT_TRUE(bar);
    // Loaded as a bar, the same resource keeps "View" as its one top-level menu.
    EXPECT_EQ(bar->GetMenuCount(), 1u);
}

TEST(ImageButtonsGui, MenuItemsTakeTheRegistrysSmallImage) {
    wxImage strip(32, 16);
    // Two cells: the first is entirely the transparent colour and the second is blue, so taking
    // the wrong index is visible.
    strip.SetRGB(wxRect(0, 0, 16, 16), 255, 0, 255);
    strip.SetRGB(wxRect(16, 0, 16, 16), 0, 0, 200);
    CImageStore::Instance().Register(4242, strip);
    CCommandRegistry registry;
    // The fifth value is the index into the strip: 1 is the blue cell, while 5 lies beyond the two
    // cells and must leave the item without a bitmap.
    registry.Add({32810, "Open", "", "", 1, -1, 0});
    registry.Add({32811, "Close", "", "", 5, -1, 0});
    registry.SetSmallImageStrip(4242);
    std::unique_ptr<wxMenu> menu(
        BuildMenu({CMenuEntry::Item(32810), CMenuEntry::Item(32811), CMenuEntry::Item(32812, "Plain")}, &registry));
    const wxBitmap open = menu->FindItem(WxCommandId(32810))->GetBitmap();
    ASSERT_TRUE(open.IsOk());
    const wxImage cell = open.ConvertToImage();
    EXPECT_EQ(cell.GetBlue(8, 8), 200);
    EXPECT_FALSE(menu->FindItem(WxCommandId(32811))->GetBitmap().IsOk()); // index past the strip
    // This command is not in the registry, so there is no index to take an image from.
    EXPECT_FALSE(menu->FindItem(WxCommandId(32812))->GetBitmap().IsOk());
}

} // namespace
