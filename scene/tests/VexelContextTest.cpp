// The library context without a window: defaults, pixel-format wishes, the version test, the
// extension test, the data-file search and the settings copy.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "TestFiles.h"
#include "fw/FileSystem.h"
#include "fw/Reporter.h"
#include "fw/Settings.h"
#include "ui/GLViewCanvas.h"
#include "vexel/Vexel.h"

namespace {

TEST(VexelContextTest, OneContextWithTheDefaultSettings)
{
    // The accessor and the global name must refer to the same object, or settings changed through
    // one would not be seen through the other.
    EXPECT_EQ(&Vexel, &GetVexel());
    CVexel v;
    EXPECT_EQ(v.m_bShowErrors, 1);
    EXPECT_EQ(v.m_bVersionCheckPending, 1);
    EXPECT_FLOAT_EQ(v.m_fPointSize, 0.5f);
    EXPECT_FLOAT_EQ(v.m_BackgroundColor.m_fBlue, 0.775f);
    EXPECT_FLOAT_EQ(v.m_PolygonHighlightColor.m_fAlpha, 0.7f);
    EXPECT_EQ(v.m_ToolPathOtherColor.m_fBlue, 0.3f);
    EXPECT_TRUE(v.IsKindOf(RUNTIME_CLASS(CObject)));
    // The flare library and the presets are filled by the constructor.
    EXPECT_GT(v.m_FlareElements.GetCount(), 0);
    // The first flare preset and the last reflex preset are sampled, the latter to show that
    // filling reaches the end of its array.
    EXPECT_GT(v.m_LensFlares[0].GetCount(), 0);
    EXPECT_GT(v.m_LensReflexes[kReflexPresetCount - 1].GetCount(), 0);
}

TEST(VexelContextTest, PixelFormatWishes)
{
    CVexel v;
    // The 32-bit depth setting is on by default and wins over the 24 passed here. Stencil bits
    // stay at 0 until their setting is switched on.
    CGLPixelFormat f = v.ChoosePixelFormat(0, -1, 24, -1, 32);
    EXPECT_TRUE(f.doubleBuffer);
    EXPECT_EQ(f.depthBits, 32);
    EXPECT_EQ(f.stencilBits, 0);
    v.m_bEnableStencilBuffer = 1;
    // With this setting off the depth falls back to 16 bits.
    v.m_bEnable32BitZBuffer = 0;
    f = v.ChoosePixelFormat(0, -1, -1, -1, 32);
    EXPECT_EQ(f.depthBits, 16);
    EXPECT_EQ(f.stencilBits, 32);
    // Buffer flags 0 ask for nothing whatever the settings say; bits ask for themselves.
    f = v.ChoosePixelFormat(0x3C, 16, 32, 0);
    EXPECT_FALSE(f.doubleBuffer);
    EXPECT_EQ(f.depthBits, 32);
    EXPECT_EQ(f.stencilBits, 0);
    // Both settings keep their changed values from above, yet the sizes now follow from the
    // arguments.
    f = v.ChoosePixelFormat(0x25, 24, 16, 5);
    EXPECT_EQ(f.accumBits, 24);
    EXPECT_EQ(f.stencilBits, 24);
}

TEST(VexelContextTest, VersionIsComparedAsNumbers)
{
    // The minimum is 3.3. "3.10" passes because minor version 10 is greater than 3, although it
    // would be smaller as a decimal fraction. "10.0" would fail a comparison as text. Text without
    // a leading number counts as unsupported.
    struct Case {
        const char* text;
        int ok;
    } cases[] = {{"3.3.0 NVIDIA 390", 1}, {"4.5 (Compatibility Profile) Mesa 22.3.6", 1}, {"10.0", 1},
                 {"3.10", 1},           {"3.2.0", 0},  {"2.1 Mesa", 0}, {"", 0}, {"garbage", 0}};
    CVexel v;
    for (const Case& c : cases) {
        // Each case gets its own reporter, so a message box from one case cannot be counted in the
        // next.
        fw::RecordingReporter reporter;
        EXPECT_EQ(v.CheckVersionText(c.text), c.ok) << c.text;
        if (c.ok) {
            EXPECT_TRUE(reporter.Boxes().empty());
        } else {
            // The count is asserted first because the text comparison needs a recorded box.
            ASSERT_EQ(reporter.Boxes().size(), 1u) << c.text;
            EXPECT_EQ(reporter.LastText(), CString("Minimum required OpenGL version is 3.3.\n Current verion: ") +
                                               c.text + " \n This version is not supported.");
        }
    }
    fw::RecordingReporter quiet;
    // Switching error display off suppresses the box but not the result, which still reports the
    // version as too old.
    v.m_bShowErrors = 0;
    EXPECT_EQ(v.CheckVersionText("3.2"), 0);
    EXPECT_TRUE(quiet.Boxes().empty());
}

TEST(VexelContextTest, ExtensionNamesMatchAsWholeWords)
{
    // The longer name ending in _x stands before the exact one, so a search that gives up after
    // the first partial match would miss the extension.
    const char* list = "GL_ARB_multitexture GL_EXT_texture_object_x GL_EXT_texture_object";
    EXPECT_EQ(CVexel::IsExtensionInList(list, "GL_ARB_multitexture"), 1);
    EXPECT_EQ(CVexel::IsExtensionInList(list, "GL_ARB_multi"), 0);
    EXPECT_EQ(CVexel::IsExtensionInList(list, "GL_EXT_texture_object"), 1);
    EXPECT_EQ(CVexel::IsExtensionInList(list, "GL_ARB multitexture"), 0);
    EXPECT_EQ(CVexel::IsExtensionInList(list, ""), 0);
    // The left edge counts too: GL_A occurs here only as the tail of another word.
    EXPECT_EQ(CVexel::IsExtensionInList("xGL_A GL_B", "GL_A"), 0);
}

// The file search starts at the current folder, which belongs to the whole process. The fixture
// moves it into the temporary folder and moves it back before the base class tears down.
class DataFileSearchTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        m_old = std::filesystem::current_path();
        std::filesystem::current_path(m_dir);
    }
    void TearDown() override
    {
        std::filesystem::current_path(m_old);
        TempDirTest::TearDown();
    }
    std::filesystem::path m_old;
};

TEST_F(DataFileSearchTest, InstallFolderIsTheDataFolderThatHoldsTheLibraryFiles)
{
    const char* old = std::getenv("XDG_DATA_HOME");
    // The value is copied at once because the pointer from getenv may become invalid when setenv
    // runs.
    const std::string saved = old ? old : "";
    std::filesystem::create_directories(m_dir / "share" / "zelcorp83" / "Luminance");
    std::filesystem::create_directories(m_dir / "work");
    // This file marks its parent as the library's data folder. Removing it later makes the same
    // folder unacceptable.
    WriteBytes(Path("share/zelcorp83/Luminance/Glow0.bw"), "x");
    WriteBytes(Path("share/zelcorp83/part.stl"), "x");
    // The work folder lies beside the share folder, so a walk below the current folder cannot find
    // the part and the install folder has to supply it.
    std::filesystem::current_path(m_dir / "work");
    setenv("XDG_DATA_HOME", Path("share").c_str(), 1);
    // The constructor looks for the install folder, so the variable must be set before this object
    // exists.
    CVexel v;
    EXPECT_TRUE(fw::IsSameFile(v.m_strInstallDirectory, Path("share/zelcorp83").c_str()))
        << v.m_strInstallDirectory.GetString();
    // A moved file is found in the install folder once the current folder has not got it.
    CString path = "C:\\models\\part.stl";
    // The path is rewritten in place on success. Only the last component of the Windows path
    // matters for the search, although the backslash is no separator on this platform.
    EXPECT_EQ(v.ValidateFileName(path), 1);
    EXPECT_TRUE(fw::IsSameFile(path, Path("share/zelcorp83/part.stl").c_str())) << path.GetString();

    // No folder holds the files: the install folder stays as it was.
    std::filesystem::remove(Path("share/zelcorp83/Luminance/Glow0.bw"));
    v.m_strInstallDirectory = "kept";
    EXPECT_EQ(v.FindInstallDirectory(), 0);
    EXPECT_EQ(v.m_strInstallDirectory, "kept");
    if (old)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

TEST_F(DataFileSearchTest, FindsMovedFilesBelowTheCurrentFolderAndRemembersWhere)
{
    std::filesystem::create_directories(m_dir / "a" / "b");
    WriteBytes(Path("a/b/part.stl"), "x");
    WriteBytes(Path("here.stl"), "x");
    // A link back up must not make the walk endless.
    std::filesystem::create_directory_symlink(m_dir, m_dir / "a" / "loop");
    CVexel v;
    CString path = Path("here.stl").c_str();
    // An existing path is accepted unchanged, and no search folder is remembered because no search
    // was needed.
    ASSERT_EQ(v.ValidateFileName(path), 1);
    EXPECT_EQ(path, Path("here.stl").c_str());
    EXPECT_TRUE(v.m_strSearchDirectory.IsEmpty());

    path = "C:\\models\\old\\part.stl";
    ASSERT_EQ(v.ValidateFileName(path), 1);
    // The files are compared by identity, since the same file can be reached through differently
    // spelled paths.
    EXPECT_TRUE(fw::IsSameFile(path, Path("a/b/part.stl").c_str())) << path.GetString();
    EXPECT_TRUE(fw::IsSameFile(v.m_strSearchDirectory, (m_dir / "a" / "b").string().c_str()))
        << v.m_strSearchDirectory.GetString();

    path = "C:\\elsewhere\\missing.stl";
    // A failed search returns 0 and must leave the caller's path as it was. The name of a parent
    // folder is refused although it exists.
    EXPECT_EQ(v.ValidateFileName(path), 0);
    EXPECT_EQ(path, "C:\\elsewhere\\missing.stl");
    path = "..";
    EXPECT_EQ(v.ValidateFileName(path), 0);
}

// A file named by a model is looked for beside the model and below it, not only below the current
// folder; a search that finds nothing gives up within its bounds.
TEST_F(DataFileSearchTest, LooksBesideTheModelWithinBoundsThenReportsMissing)
{
    // The model folder is a sibling of the temporary one. A walk below the current folder cannot
    // reach it, and the test has to remove it itself at the end.
    const std::filesystem::path models = m_dir.parent_path() / (m_dir.filename().string() + "-models");
    std::filesystem::create_directories(models / "parts" / "a" / "b" / "c" / "d");
    WriteBytes((models / "parts" / "spindle.stl").string(), "x");
    WriteBytes((models / "parts" / "a" / "b" / "c" / "d" / "deep.stl").string(), "x");
    // This test works on the global context because the model-folder object affects that one. The
    // remembered search folder is saved and emptied, since a leftover could answer the first
    // lookup, and it is put back afterwards.
    const CString searched = Vexel.m_strSearchDirectory;
    Vexel.m_strSearchDirectory.Empty();
    CString path = "C:\\cam\\spindle.stl";
    EXPECT_EQ(Vexel.ValidateFileName(path), 0); // the current folder does not hold it
    {
        // The model's folder takes part in the search while this object lives. The model file
        // itself is not created, so its folder is enough. Leaving the block must clear the model
        // directory again.
        CVexelModelFolder model((models / "mill.zelmdl").string().c_str());
        ASSERT_EQ(Vexel.ValidateFileName(path), 1);
        EXPECT_TRUE(fw::IsSameFile(path, (models / "parts" / "spindle.stl").string().c_str())) << path.GetString();
        path = "deep.stl"; // five levels below the model's folder: beyond the bound
        EXPECT_EQ(Vexel.ValidateFileName(path), 0);
        EXPECT_EQ(path, "deep.stl");
    }
    Vexel.m_strSearchDirectory = searched;
    EXPECT_TRUE(Vexel.m_strModelDirectory.IsEmpty());
    std::filesystem::remove_all(models);
}

TEST_F(DataFileSearchTest, SettingsCopyRoundTripsThroughTheStore)
{
    // The config folder is redirected first, so that writing does not touch the user's own
    // settings.
    setenv("XDG_CONFIG_HOME", m_dir.c_str(), 1);
    fw::SetSettingsProgramName("vexel-context-test");
    CVexel v;
    v.m_bDisplayGrid = 1;
    v.m_fGridSpacing[2] = 2.5f;
    v.m_fPointSize = 0.75f;
    v.m_GridColor.SetColor4f(0.1f, 0.2f, 0.3f, 0.4f);
    v.m_GridColor.m_strName = "Slate";
    v.WriteEngineStateVariables();
    // A second context starts from the defaults, so matching values can only have come through the
    // store.
    CVexel w;
    w.ReadEngineStateVariables();
    EXPECT_EQ(w.m_bDisplayGrid, 1);
    EXPECT_FLOAT_EQ(w.m_fGridSpacing[2], 2.5f);
    EXPECT_FLOAT_EQ(w.m_fPointSize, 0.75f);
    EXPECT_FLOAT_EQ(w.m_GridColor.m_fAlpha, 0.4f);
    EXPECT_EQ(w.m_GridColor.m_strName, "Slate");
    // A colour value with four fields only leaves its colour as it was.
    fw::Settings().SetString("Software\\Merrowind\\Vexel", "Line Color", "0.1 0.2 0.3 0.4");
    CVexel x;
    x.ReadEngineStateVariables();
    EXPECT_FLOAT_EQ(x.m_LineColor.m_fRed, 0.8f);
    fw::SetSettingsProgramName(nullptr);
    unsetenv("XDG_CONFIG_HOME");
}

} // namespace
