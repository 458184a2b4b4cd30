// The message definitions as rows and back, and the two error definition files.
#include "MacroFixture.h"

#include "macros/ErrorDefinitions.h"

#include "../StudioTestFolder.h"

#include <sstream>

using namespace quintar;

namespace {

class ErrorDefinitions : public MacroFixture {
protected:
    ErrorDefinitions() {
        ErrorMessageRow a{901, "First error", {}}, b{902, "A warning, with a comma", {}},
            c{903, "Neither", {}}, d{904, "Second error", {}};
        a.flags[0] = d.flags[0] = true;
        b.flags[1] = true;
        c.flags[4] = c.flags[12] = true;
        system = {d, b, c, a}; // the top row is the most recent record
        ErrorMessageRow u{-1, "typed without an id", {}};
        u.flags[2] = true;
        ErrorMessageRow v{5001, "User %s", {}};
        v.flags[8] = true;
        user = {u, v};
        ApplyErrorMessageRows(Context(), true, system);
        ApplyErrorMessageRows(Context(), false, user);
    }
    static std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string l; std::getline(in, l);)
            lines.push_back(l);
        return lines;
    }
    StudioTestFolder folder;
    std::vector<ErrorMessageRow> system, user;
};

TEST_F(ErrorDefinitions, RowsComeBackAsAppliedAndTheProjectIsModified) {
    EXPECT_EQ(ErrorMessageRows(Context(), true), system);
    EXPECT_EQ(ErrorMessageRows(Context(), false), user);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(ErrorColumnTitles().size(), static_cast<size_t>(kErrorColumnCount));
}

TEST_F(ErrorDefinitions, FilesInListOrderWithTheWarningLine) {
    const auto header = Lines(ErrorFileHeader());
    ASSERT_EQ(header.size(), 20u);
    EXPECT_EQ(header[18].find('2'), 13u);
    EXPECT_EQ(header[18].find('3'), 46u);
    EXPECT_EQ(header[19], "*Errors");
    const auto sys = Lines(SystemErrorFileText(Context()));
    EXPECT_EQ(std::vector<std::string>(sys.begin() + 20, sys.end()),
              (std::vector<std::string>{"901,First error,   1,0,0,0,0,0,0,0,0,0,0,0,0",
                                        "904,Second error,   1,0,0,0,0,0,0,0,0,0,0,0,0",
                                        "903,Neither,   0,0,0,0,1,0,0,0,0,0,0,0,1", "*Warning",
                                        "902,A warning, with a comma,   0,1,0,0,0,0,0,0,0,0,0,0,0"}));
    const auto usr = Lines(UserErrorFileText(Context()));
    EXPECT_EQ(std::vector<std::string>(usr.begin() + 20, usr.end()),
              (std::vector<std::string>{"5001,User %s,   0,0,0,0,0,0,0,0,1,0,0,0,0",
                                        "-1,typed without an id,   0,0,1,0,0,0,0,0,0,0,0,0,0"}));
}

TEST_F(ErrorDefinitions, WrittenTwiceTheSameAndReadBackByTheEngine) {
    const std::string dir = folder.Path("err/new/");
    std::string error;
    ASSERT_TRUE(WriteErrorDefinitionFiles(Context(), dir, &error)) << error; // the missing folder is made
    const std::string first =
        StudioTestFolder::Read(dir + "system.err") + StudioTestFolder::Read(dir + "user.err");
    ApplyErrorMessageRows(Context(), true, ErrorMessageRows(Context(), true));
    ApplyErrorMessageRows(Context(), false, ErrorMessageRows(Context(), false));
    ASSERT_TRUE(WriteErrorDefinitionFiles(Context(), dir, &error));
    EXPECT_EQ(StudioTestFolder::Read(dir + "system.err") + StudioTestFolder::Read(dir + "user.err"), first);

    ApplyErrorMessageRows(Context(), true, {});
    ApplyErrorMessageRows(Context(), false, {});
    ZelAPI_POST_SetErrDir(dir.c_str());
    auto back = ErrorMessageRows(Context(), true);
    auto userBack = ErrorMessageRows(Context(), false);
    // The files hold errors before warnings; every record and its comma come back.
    auto byId = [](std::vector<ErrorMessageRow> rows) {
        std::sort(rows.begin(), rows.end(), [](auto& a, auto& b) { return a.id < b.id; });
        return rows;
    };
    EXPECT_EQ(byId(back), byId(system));
    EXPECT_EQ(byId(userBack), byId(user));
}

TEST_F(ErrorDefinitions, AFolderThatCannotBeMadeIsReported) {
    const std::string file = folder.Write("plain", "not a folder");
    std::string error;
    EXPECT_FALSE(WriteErrorDefinitionFiles(Context(), file + "/err/", &error));
    EXPECT_NE(error.find("system.err"), std::string::npos);
    EXPECT_NE(error.find("user.err"), std::string::npos);
    EXPECT_EQ(ErrorMessageRows(Context(), true), system); // the edited list stays
}

} // namespace
