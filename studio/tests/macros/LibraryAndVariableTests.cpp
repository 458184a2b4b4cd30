// The macro library setting and its path kinds, and the list variable rows of report templates.
#include "MacroFixture.h"

#include "macros/ListVariable.h"
#include "macros/MacroLibrary.h"

#include "../StudioTestFolder.h"

using namespace quintar;

namespace {

class Library : public MacroFixture {};

TEST_F(Library, DefaultsPathKindsAndTheLibraryLoaded) {
    EXPECT_EQ(ReadMacroLibrary(Context()), MacroLibrarySetting());
    EXPECT_EQ(MacroLibrarySetting().replacement, "MSP@");

    StudioTestFolder folder;
    const std::string project = folder.Path("mill3x.prj");
    folder.Write("mill3x.prj", StudioTestFolder::Read(SAMPLES_DIR "/mill3x.prj"));
    ZelAPI_POST_SetProjna(Context(), project.c_str());
    const std::string library = folder.Path("lib.prj");
    std::string text = StudioTestFolder::Read(SAMPLES_DIR "/mill3x.prj");
    const size_t at = text.find("[macro \"COOLNT/*\"]");
    ASSERT_NE(at, std::string::npos);
    text.insert(
        at, "[macro \"LIBCMD/*\"]\nflags = 0x00000001\ninclude = ~\nlines <<\n|LIBCMD/*\n|RETURN\n>>\n\n");
    folder.Write("lib.prj", text);

    EXPECT_EQ(ConvertLibraryPath(Context(), library, kMspRelative), "lib.prj");
    EXPECT_EQ(ConvertLibraryPath(Context(), "lib.prj", kMspAbsolute), library);
    EXPECT_EQ(ConvertLibraryPath(Context(), "MY_LIB", kMspEnvironment), "MY_LIB");

    MacroLibrarySetting s;
    s.file = "lib.prj";
    s.pathKind = kMspRelative;
    s.hide = false;
    s.init = 2;
    s.finiCfg = 1;
    ApplyMacroLibrary(Context(), s);
    EXPECT_EQ(ReadMacroLibrary(Context()), s);
    EXPECT_NE(Macro("MSP@LIBCMD/*"), nullptr); // under the replacement string
    EXPECT_TRUE(doc.IsModified());

    s.file.clear(); // an empty name still goes to the engine, and the old library goes
    ApplyMacroLibrary(Context(), s);
    EXPECT_EQ(ReadMacroLibrary(Context()).file, "");
    EXPECT_EQ(Macro("MSP@LIBCMD/*"), nullptr);
}

class ListVariables : public MacroFixture {
protected:
    void Templates(std::initializer_list<const char*> lines) {
        ZelStrNode* list = nullptr;
        for (const char* l : lines)
            list = ZelAPI_POST_AddToList(list, l);
        // The context keeps the list it is given; the one it had goes.
        if (ZelStrNode* old = ZelAPI_POST_GetemPlat1(Context())) ZelAPI_POST_DspModl(old);
        ZelAPI_POST_SetemPlat1(Context(), list);
    }
    static ZelStrNode* List(std::initializer_list<const char*> lines) {
        ZelStrNode* list = nullptr;
        for (const char* l : lines)
            list = ZelAPI_POST_AddToList(list, l);
        while (list && list->prev)
            list = list->prev;
        return list;
    }
    static std::vector<std::string> Texts(ZelStrNode* n) {
        std::vector<std::string> texts;
        for (; n; n = n->next)
            texts.push_back(n->text);
        return texts;
    }
};

TEST_F(ListVariables, RowsColumnsAndTheListBack) {
    Templates({"Tool ### dia ##.##", "-- header --", "X ###.### Y ###.### Z ###.###"});
    CListVariable dialog;
    dialog.variables = List({"A,B", "", "C,D,E"});
    dialog.OnInitDialog(Context());
    EXPECT_EQ(dialog.ColumnTitles(),
              (std::vector<CString>{"Text", "Variable-1", "Variable-2", "Variable-3"}));
    ASSERT_EQ(dialog.rows.size(), 3u);
    EXPECT_EQ(dialog.rows[0].cells, (std::vector<std::string>{"A", "B", " "}));
    EXPECT_EQ(dialog.rows[1].cells, (std::vector<std::string>{" ", " ", " "}));
    EXPECT_EQ(dialog.rows[2].cells, (std::vector<std::string>{"C", "D", "E"}));
    EXPECT_FALSE(dialog.IsVariableCell(0, 3));
    EXPECT_FALSE(dialog.IsVariableCell(1, 1));

    dialog.rows[2].cells[1] = "  ";
    EXPECT_FALSE(dialog.OnOK()); // a blank name keeps the dialog open
    dialog.rows[2].cells[1] = " tool_d ";
    ASSERT_TRUE(dialog.OnOK());
    EXPECT_EQ(Texts(dialog.variables), (std::vector<std::string>{"A,B", "", "C,TOOL_D,E"}));
    ZelAPI_POST_DspModl(dialog.variables);
}

TEST_F(ListVariables, AsManyColumnsAsTheLongestLineNeeds) {
    std::string wide;
    for (int i = 0; i < 20; ++i)
        wide += "## ";
    Templates({wide.c_str()});
    CListVariable dialog;
    dialog.OnInitDialog(Context());
    EXPECT_EQ(dialog.columns, 20);
    EXPECT_EQ(dialog.ColumnTitles().back(), "Variable-20");
    for (int i = 0; i < 20; ++i)
        dialog.rows[0].cells[static_cast<size_t>(i)] = "V" + std::to_string(i);
    ASSERT_TRUE(dialog.OnOK());
    EXPECT_EQ(Texts(dialog.variables).front().substr(0, 9), "V0,V1,V2,");
    ZelAPI_POST_DspModl(dialog.variables);

    Templates({});
    CListVariable none;
    none.OnInitDialog(Context());
    EXPECT_EQ(none.ColumnTitles().size(), 1u);
    EXPECT_TRUE(none.OnOK());
    EXPECT_EQ(none.variables, nullptr);
}

} // namespace
