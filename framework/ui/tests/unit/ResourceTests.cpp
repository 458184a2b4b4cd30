/*
 * Registers menus, accelerator tables and raw data under numeric ids and looks them up again.
 * Menus and accelerators have separate registries, so both can use id 128. Data may be held in
 * memory or named as a file in the store's folder, and a later registration under the same id
 * takes over. The registries are global to the process, so entries remain after a test.
 */
#include "ui/Commands.h"
#include "ui/ImageStore.h"
#include "ui/Menus.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include <wx/accel.h>

namespace {

TEST(MenuResources, PopupsAreFoundByIdAndIndex) {
    RegisterMenuResource(541, {CMenuEntry::Sub("Grid", {CMenuEntry::Item(34200, "Delete row(s)\tDel")})});
    RegisterMenuResource(128, {CMenuEntry::Sub("&File", {CMenuEntry::Item(57600), CMenuEntry::Sep()}),
                               CMenuEntry::Sub("&View", {CMenuEntry::CheckItem(59393, "&Status Bar")})});
    const std::vector<CMenuEntry>* grid = FindMenuResourcePopup(541);
    ASSERT_NE(grid, nullptr);
    // The result is the content of the popup, not the popup entry itself, so "Grid" gives its
    // single item.
    ASSERT_EQ(grid->size(), 1u);
    EXPECT_EQ((*grid)[0].id, 34200u);
    const std::vector<CMenuEntry>* view = FindMenuResourcePopup(128, 1);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ((*view)[0].kind, CMenuEntry::Check);
    // Menu 128 has popups 0 and 1; an index outside that range gives null, as an unknown id does.
    EXPECT_EQ(FindMenuResourcePopup(128, 2), nullptr);
    EXPECT_EQ(FindMenuResourcePopup(128, -1), nullptr);
    EXPECT_EQ(FindMenuResourcePopup(999), nullptr);
    // Registering again replaces the menu.
    RegisterMenuResource(541, {});
    // The id may still be registered, but an empty menu has no first popup to return.
    EXPECT_EQ(FindMenuResourcePopup(541), nullptr);
}

TEST(AcceleratorResources, TablesAreFoundById) {
    RegisterAccelerators(128, {{wxACCEL_NORMAL, WXK_F5, 32861}, {wxACCEL_CTRL, 'S', 57603}});
    const std::vector<CAccelEntry>* table = FindAccelerators(128);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->size(), 2u);
    EXPECT_EQ((*table)[1].commandId, 57603u);
    EXPECT_EQ(FindAccelerators(129), nullptr);
}

TEST(ImageStoreData, BytesComeFromMemoryOrAFileBesideTheProgram) {
    CImageStore& store = CImageStore::Instance();
    // Filled beforehand so that the failed lookup is seen to clear the old content.
    std::string bytes = "x";
    EXPECT_FALSE(store.GetData(303, bytes));
    EXPECT_TRUE(bytes.empty());
    const std::string folder = ::testing::TempDir();
    const std::string file = "zel_ui_settings_303.xml";
    const std::string text = "<settings>\r\n<a b=\"1.5\"/>\r\n</settings>\r\n";
    {
        // Binary mode keeps the \r\n pairs as they are on every platform, which the byte
        // comparison below depends on.
        std::ofstream out(folder + "/" + file, std::ios::binary);
        out << text;
    }
    store.SetFolder(folder.c_str());
    // The argument type decides the meaning: a CString is a file name, while the std::string
    // further down is the data itself.
    store.RegisterData(303, CString(file.c_str()));
    ASSERT_TRUE(store.GetData(303, bytes));
    EXPECT_EQ(bytes, text); // bytes as stored, line ends included
    store.RegisterData(304, CString("missing.xml"));
    EXPECT_FALSE(store.GetData(304, bytes));
    // Replaces the file entry of the same id; the file still exists here, so the result shows that
    // memory is used.
    store.RegisterData(303, std::string("<s/>"));
    ASSERT_TRUE(store.GetData(303, bytes));
    EXPECT_EQ(bytes, "<s/>");
    std::remove((folder + "/" + file).c_str());
}

} // namespace
