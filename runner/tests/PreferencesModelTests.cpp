// The Preferences dialog's values: the standard folders below a home folder, and OK handing every
// value to the engine (an emptied field leaves the engine without it; the type only on OK).
#include "core/CldataTypes.h"
#include "core/PreferencesModel.h"

#include "TestFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace runner;
using Model = PreferencesModel;

namespace {

TEST(PreferencesModel, DefaultsBuildTheFoldersBelowTheHomeField) {
    struct Case {
        const char* home;
        const char* projects;
        const char* output;
        const char* list;
    } const cases[] = {
        {"D:\\Posts", "D:\\Posts\\prjfiles\\", "D:\\Posts\\outfiles\\", "D:\\Posts\\outfiles\\"},
        {"/opt/posts/", "/opt/posts/prjfiles/", "/opt/posts/outfiles/", "/opt/posts/outfiles/"},
    };
    for (const Case& c : cases) {
        Model model(nullptr);
        model.values[Model::kHome] = c.home;
        model.language = 3;
        model.Defaults();
        EXPECT_EQ(model.values[Model::kHome], c.home);
        EXPECT_EQ(model.values[Model::kPrjDir], c.projects);
        EXPECT_EQ(model.values[Model::kCodDir], c.output);
        EXPECT_EQ(model.values[Model::kLstDir], c.list);
        EXPECT_EQ(model.values[Model::kAptExt], "aptsource");
        EXPECT_EQ(model.values[Model::kCodExt], "nc");
        EXPECT_EQ(model.editor, "notepad");
        EXPECT_EQ(model.language, 3);
    }
}

TEST(PreferencesModel, OkHandsEveryValueToTheEngineAndSavesItsFile) {
    TestFolder folder;
    const std::string ini = folder.Path("engine.ini");
    ::setenv("ZELDIR_POST_INI", ini.c_str(), 1);
    GlVar ctx = ZelAPI_CreatGlobalVar();
    ZelAPI_POST_SetCldataInp(ctx, 4);
    {
        Model model(ctx);
        model.values[Model::kHome] = "/opt/posts/";
        model.Defaults();
        model.Load(); // a fresh read replaces what Defaults put in
        model.values[Model::kHome] = "/opt/posts/";
        model.Defaults();
        model.values[Model::kAptExt].Empty();
        model.editor = "gedit -s";
        model.typeIndex = CldataEntryOfType(CldataList::Preferences, kCatia, 0);
        EXPECT_EQ(ZelAPI_POST_GetCldataInp(ctx), 4); // nothing reaches the engine before OK
        model.Apply();
        // Applying what was just read works again (each old text is released once).
        Model again(ctx);
        again.Load();
        again.Apply();
    }
    EXPECT_STREQ(ZelAPI_POST_GetPrjDir(), "/opt/posts/prjfiles/");
    EXPECT_STREQ(ZelAPI_POST_GetCoDir(), "/opt/posts/outfiles/");
    EXPECT_STREQ(ZelAPI_POST_GetDocDir(), "/opt/posts/docfiles/");
    EXPECT_EQ(ZelAPI_POST_GetAptExt(), nullptr);
    EXPECT_STREQ(ZelAPI_POST_GetCnfFed(), "gedit -s");
    EXPECT_EQ(ZelAPI_POST_GetCldataInp(ctx), kCatia);
    EXPECT_TRUE(std::filesystem::exists(ini));

    // An empty editor field keeps the engine's editor.
    Model model(ctx);
    model.Load();
    model.editor.Empty();
    model.Apply();
    EXPECT_STREQ(ZelAPI_POST_GetCnfFed(), "gedit -s");
    ZelAPI_DeleteGlobalVar(ctx);
}

} // namespace
