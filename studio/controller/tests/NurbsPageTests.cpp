// The NURBS page's values on the sample mill: variables, the optimisation statement rewritten in
// place, the code of MOTION.NURBS and the output blocks of NURBS/*.
#include "controller/NurbsPage.h"

#include "SettingsFixture.h"

namespace qc = quintar::controller;

namespace {

class NurbsPage : public SettingsFixture {
protected:
    std::vector<std::string> Lines(const char* head) const {
        ZelMacro* first = ZelAPI_POST_GetStPntm(Ctx());
        ZelMacro* m = first ? ZelAPI_POST_GetMacPntp(first, head, 0, 0) : nullptr;
        std::vector<std::string> out;
        // The walk ends at the macro's last line even if that line has a successor. A macro that
        // is not found gives an empty list.
        for (ZelLine* l = m ? m->first : nullptr; l; l = l->next) {
            out.push_back(l->text ? l->text : "");
            if (l == m->last) break;
        }
        return out;
    }
    int Count(const char* head, const std::string& piece) const {
        int n = 0;
        // A line adds 1 at most, however often the piece occurs in it.
        for (const std::string& l : Lines(head))
            n += l.find(piece) != std::string::npos;
        return n;
    }
};

TEST_F(NurbsPage, DefaultsWrittenThenReadBackFromTheSavedProject) {
    qc::NurbsPageModel m;
    ASSERT_TRUE(m.Load());
    EXPECT_EQ(m.page.maxOrder, 2); // order 4 when absent
    EXPECT_EQ(m.page.style, -1);
    EXPECT_FALSE(m.page.optimize);
    EXPECT_TRUE(m.page.code.empty());
    m.page.code = "g6.2";
    m.page.style = 0;
    m.page.knot = "J";
    m.page.tolerance = 0.01;
    m.page.optimize = true;
    // The field is cut into lines, trimmed, and blank lines are dropped. Plain text goes out in
    // single quotes as OUTPUT('G05 P10000', NEWLIN), while a line already in double quotes keeps
    // them and gets no others.
    m.page.before = "  G05 P10000  \r\n\r\n\"REGISTER.X.VALUE\"";
    std::string error;
    ASSERT_TRUE(m.Apply(&error)) << error;
    EXPECT_EQ(Count("INIT/*", "OPTIMIZE(NURBS,1,ACTIVE,1)"), 1);
    EXPECT_EQ(Count("NURBS/*", "CASE (CLDATAM)"), 1);
    EXPECT_EQ(Count("NURBS/*", "OUTPUT('G05 P10000', NEWLIN)"), 1);
    EXPECT_EQ(Count("NURBS/*", "OUTPUT(\"REGISTER.X.VALUE\", NEWLIN)"), 1);
    EXPECT_EQ(Count("NURBS/*", "Menu_2-generated code start"), 1); // an empty field: markers only
    EXPECT_TRUE(doc.IsModified());

    // The second OK turns the statement off in place and regenerates the blocks, not the macro.
    m.page.optimize = false;
    m.page.after = "M99";
    ASSERT_TRUE(m.Apply(&error)) << error;
    EXPECT_EQ(Count("INIT/*", "OPTIMIZE(NURBS"), 1);
    EXPECT_EQ(Count("INIT/*", "OPTIMIZE(NURBS,0)"), 1);
    EXPECT_EQ(Count("NURBS/*", "CASE (CLDATAM)"), 1);
    EXPECT_EQ(Count("NURBS/*", "OUTPUT('G05 P10000', NEWLIN)"), 1);

    const std::string saved = folder.Path("saved.prj");
    ASSERT_TRUE(doc.SaveProject(saved.c_str()));
    Load(saved.c_str());
    qc::NurbsPageModel again;
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(again.page.code, "G6.2");
    EXPECT_EQ(again.page.style, 0);
    EXPECT_EQ(again.page.knot, "J");
    EXPECT_DOUBLE_EQ(again.page.tolerance, 0.01);
    EXPECT_FALSE(again.page.optimize);
    // The text comes back in its stored form: no outer blanks, no empty line, and a line end after
    // the last line too.
    EXPECT_EQ(again.page.before, "G05 P10000\r\n\"REGISTER.X.VALUE\"\r\n");
    EXPECT_EQ(again.page.after, "M99\r\n");
}

TEST_F(NurbsPage, ABlockWithoutItsEndMarkerIsLeftAsItStands) {
    qc::NurbsPageModel m;
    ASSERT_TRUE(m.Load());
    m.page.before = "G05 P1";
    std::string error;
    ASSERT_TRUE(m.Apply(&error)) << error;
    ZelMacro* nurbs = ZelAPI_POST_GetMacPntp(ZelAPI_POST_GetStPntm(Ctx()), "NURBS/*", 0, 0);
    ASSERT_NE(nurbs, nullptr);
    // Only the end marker of block 1 is removed; its start marker and output line stay. The loop
    // has to stop there, since l is the line just deleted and must not be used to step on.
    for (ZelLine* l = nurbs->first; l; l = l->next)
        if (l->text && std::string(l->text).find("Menu_1-generated code end") != std::string::npos) {
            ZelAPI_POST_MacDeLine(Ctx(), l);
            break;
        }
    m.page.before = "G05 P2";
    // Apply still succeeds: a block that cannot be delimited is passed over and does not count as
    // an error.
    ASSERT_TRUE(m.Apply(&error)) << error;
    EXPECT_EQ(Count("NURBS/*", "Menu_1-generated code start"), 1);
    EXPECT_EQ(Count("NURBS/*", "OUTPUT('G05 P1', NEWLIN)"), 1); // the user's block stays
    EXPECT_EQ(Count("NURBS/*", "G05 P2"), 0);
}

TEST_F(NurbsPage, UnknownRegisterRefusedBeforeAnythingIsWritten) {
    qc::NurbsPageModel m;
    ASSERT_TRUE(m.Load());
    const auto before = Lines("INIT/*");
    m.page.weight = "W";
    m.page.optimize = true;
    std::string error;
    EXPECT_FALSE(m.Apply(&error));
    EXPECT_NE(error.find("W"), std::string::npos);
    EXPECT_EQ(Lines("INIT/*"), before);
}

} // namespace
