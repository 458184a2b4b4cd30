// The report editors' models on the sample: header and footer sections (checks, stored form, line
// breaks), and the report tables (new, renamed, deleted, output types, each table's own sections),
// saved and read back.
#include "SettingsFixture.h"

#include "controller/ListReport.h"
#include "controller/ReportLines.h"
#include "controller/TableReport.h"

using namespace quintar::controller;

namespace {

// Takes the report editors from their models to the stored project and on to the files of a run.
// CReportLineModel edits one section as text with its variables attached, CReportTableModel edits
// the named tables together with their sections, and CReportListModel edits the columns of the
// list report. The helpers flatten the engine's linked lists into strings, so that one comparison
// covers order and content. Edits reach the project only through Save or Confirm, which is why
// several tests drop a model first and check that nothing changed. Opening a model again after a
// save and load proves the stored form.
class TableReportTest : public SettingsFixture {
protected:
    // Inside this class the name hides the Lines that other test classes call with a macro name. A
    // node without text shows up as an empty line instead of crashing the test.
    static std::string Lines(const ZelStrNode* n) {
        std::string s;
        for (; n; n = n->next)
            s += std::string(n->text ? n->text : "") + "\n";
        return s;
    }
    ZelStrNode* List(std::initializer_list<const char*> lines) {
        ZelStrNode* l = nullptr;
        for (const char* t : lines)
            l = ZelAPI_POST_AddToList(l, t);
        // The engine calls take the head of a list, so the walk goes back over prev from the node
        // that the last AddToList returned. An empty initializer list gives null.
        while (l && l->prev)
            l = l->prev;
        return l;
    }
    // The comparison is exact, and the models store names in upper case, so callers must ask for
    // "NEWTABLE" even when the editor shows "NewTable".
    ZelRptTable* Table(const char* name) {
        for (ZelRptTable* t = Ctx()->prj->reports.first; t; t = t->next)
            if (t->name && std::string(t->name) == name) return t;
        return nullptr;
    }
    // Title pieces are joined by a bar and each column ends with a semicolon, so the PARTS table
    // below gives "Pos|X=REGISTER.X.VALUE,4.3;". A null table gives an empty string, which makes
    // the comparison fail without a crash.
    std::string Columns(const ZelRptTable* t) {
        std::string s;
        for (const ZelRptColumn* c = t ? t->first : nullptr; c; c = c->next) {
            for (const ZelStrNode* p = c->title; p; p = p->next)
                s += std::string(p->text) + (p->next ? "|" : "");
            s += "=" + std::string(c->variable ? c->variable : "") + "," + CReportTableModel::FormatNumber(c->format) + ";";
        }
        return s;
    }
    // Two tables, PARTS (HTML, one column titled in two pieces) and TOOLS.
    void TwoTables() {
        ZelAPI_POST_CrTable(Ctx(), "PARTS");
        ZelAPI_POST_LsTable(Ctx(), "OPTION=TABLE,TITLE=PARTS,\"Pos|X\"=REGISTER.X.VALUE,FORMAT=4.3");
        ZelAPI_POST_LsTable(Ctx(), "OPTION=TABLE,TITLE=PARTS,OUTTYPE=1");
        ZelAPI_POST_CrTable(Ctx(), "TOOLS");
        ZelAPI_POST_LsTable(Ctx(), "OPTION=TABLE,TITLE=TOOLS,\"T\"=REGISTER.T.VALUE,FORMAT=2.0");
        // Building the tables must not count as an edit, because a later check expects the flag to
        // be still 0 after a dropped editor.
        quintar::Studio().projectModified = 0;
    }
};

TEST_F(TableReportTest, SectionsCheckedStoredAndReadBack) {
    ZelAPI_POST_SetPtHeadf(Ctx(), List({"\"Part\"", "\"X ##.## Y ##.##\",REGISTER.X.VALUE,REGISTER.Y.VALUE"}));
    CReportLineModel header(kReportHeader, false);
    ASSERT_TRUE(header.Open());
    // The editor text has neither the quotes nor the variables of the stored lines, and each line
    // ends in a CR LF pair.
    EXPECT_EQ(header.text, "Part\r\nX ##.## Y ##.##\r\n");
    EXPECT_EQ(header.Validate(), 0);

    // A second line with a field and no variable refuses the whole section.
    header.text = "Part\r\nFeed ###\r\nX ##.## Y ##.##\r\n";
    // Validate returns the number of the first bad line counted from 1, and 0 when all lines pass.
    EXPECT_EQ(header.Validate(), 2);
    EXPECT_FALSE(header.Save());
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_NE(std::string(boxes.Boxes()[0].request.text.GetString()).find("Invalid format for line :\nFeed ###"),
              std::string::npos);
    // Even the valid first line was not stored: a refused section leaves the old list whole.
    EXPECT_EQ(Lines(ZelAPI_POST_GetPtHeadf(Ctx())), "\"Part\"\n\"X ##.## Y ##.##\",REGISTER.X.VALUE,REGISTER.Y.VALUE\n");

    // Empty lines between breaks stay, the last break adds none; texts keep quotes and backslashes.
    CReportLineModel footer(kReportFooter, false);
    ASSERT_TRUE(footer.Open());
    footer.text = "End of \"O'Neil\" \\ part\r\n\r\nLast\n";
    EXPECT_TRUE(footer.Save());
    EXPECT_EQ(Lines(ZelAPI_POST_GetPtFootf(Ctx())), "\"End of \"O'Neil\" \\ part\"\n\"\"\n\"Last\"\n");
    // Save also rewrites the editor text from what was stored, so the lone LF after "Last" has
    // become CR LF.
    EXPECT_EQ(footer.text, "End of \"O'Neil\" \\ part\r\n\r\nLast\r\n");

    // The variables dialog: Cancel keeps the list, OK gives the new one.
    CReportLineModel page(kReportPageHeader, false);
    ASSERT_TRUE(page.Open());
    page.text = "Page ###\r\n";
    page.ShowVariables([](ZelStrNode* attached) { return attached; });
    EXPECT_EQ(page.Validate(), 1);
    // The callback that replaces the list also deals with the old one, which may be null when
    // nothing was attached yet. The returned list then belongs to the section and is written
    // behind its text by Save.
    page.ShowVariables([this](ZelStrNode* attached) {
        if (attached) ZelAPI_POST_DspModl(attached);
        return List({"SYSTEM.PAGE"});
    });
    EXPECT_TRUE(page.Save());
    EXPECT_EQ(Lines(ZelAPI_POST_GetPtpHeadf(Ctx())), "\"Page ###\",SYSTEM.PAGE\n");

    const std::string path = folder.Path("mill3x.prj");
    ASSERT_TRUE(doc.SaveProject(path.c_str()));
    Load(path.c_str());
    CReportLineModel again(kReportFooter, false);
    ASSERT_TRUE(again.Open());
    EXPECT_EQ(again.text, "End of \"O'Neil\" \\ part\r\n\r\nLast\r\n");
    CReportLineModel same(kReportPageHeader, false);
    ASSERT_TRUE(same.Open());
    EXPECT_TRUE(same.Save()); // unchanged, stored back the same
    EXPECT_EQ(Lines(ZelAPI_POST_GetPtpHeadf(Ctx())), "\"Page ###\",SYSTEM.PAGE\n");
}

TEST_F(TableReportTest, NoTablesThenNewTable) {
    {
        CReportTableModel cancelled; // edits dropped with the editor
        ASSERT_TRUE(cancelled.Open());
        cancelled.NewTable();
        cancelled.SetOutType(1);
        cancelled.Section(kReportFooter).text = "dropped\r\n";
    }
    const std::string copy = folder.Path("mill3x.prj");
    ASSERT_TRUE(doc.SaveProject(copy.c_str()));
    // The whole saved file is compared with the sample, so any trace of the dropped table, output
    // type or footer would show.
    EXPECT_TRUE(StudioTestFolder::Read(copy) == StudioTestFolder::Read(SAMPLES_DIR "/mill3x.prj"));

    CReportTableModel m;
    ASSERT_TRUE(m.Open());
    EXPECT_FALSE(m.nameEnabled);
    EXPECT_TRUE(m.columns.empty());
    // Confirming with no table at all succeeds and creates none.
    EXPECT_TRUE(m.Confirm());
    EXPECT_EQ(Ctx()->prj->reports.first, nullptr);

    CReportTableModel n;
    ASSERT_TRUE(n.Open());
    n.NewTable();
    EXPECT_EQ(n.name, "NewTable");
    ASSERT_EQ(n.columns.size(), 3u);
    // The output type and the sections are set before the table exists in the project; Confirm has
    // to create the table first and then apply them to it.
    n.SetOutType(2);
    n.Section(kReportHeader).text = "Tools of ####\r\n";
    n.Section(kReportHeader).ShowVariables([this](ZelStrNode* a) {
        if (a) ZelAPI_POST_DspModl(a);
        return List({"GLOBAL.PART"});
    });
    EXPECT_TRUE(n.Confirm());
    ZelRptTable* t = Table("NEWTABLE");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(Columns(t), "NewCol1=ADD VARIABLE NAME,4.0;NewCol2=ADD VARIABLE NAME,4.0;NewCol3=ADD VARIABLE NAME,4.0;");
    EXPECT_EQ(t->outType, 2);
    EXPECT_EQ(Lines(t->header), "\"Tools of ####\",GLOBAL.PART\n");
    EXPECT_EQ(n.names, (std::vector<std::string>{"NEWTABLE"}));
}

TEST_F(TableReportTest, LinesRenameDeleteAndOutputTypes) {
    // Table name and variable are put in upper case, while the column title keeps its spelling.
    EXPECT_EQ(CReportTableModel::ColumnLine("parts", {"X", "solution.x", "4.3"}),
              "OPTION=TABLE,TITLE=PARTS,\"X\"=SOLUTION.X,FORMAT=4.3");
    EXPECT_EQ(CReportTableModel::OutTypeLine("parts", 1), "OPTION=TABLE,TITLE=PARTS,OUTTYPE=1");
    TwoTables();
    {
        CReportTableModel m;
        ASSERT_TRUE(m.Open());
        EXPECT_EQ(m.names, (std::vector<std::string>{"PARTS", "TOOLS"}));
        EXPECT_EQ(m.Caption(), "Table Report PARTS");
        ASSERT_EQ(m.columns.size(), 1u);
        EXPECT_EQ(m.columns[0].title, "Pos|X");
        EXPECT_EQ(m.outType, 1);
        // Neither of these edits is confirmed, so the stored type must stay 1 and the project must
        // stay unmodified.
        m.SetOutType(2); // dropped with the editor
        m.columns[0].title = "changed";
    }
    EXPECT_EQ(Table("PARTS")->outType, 1);
    EXPECT_EQ(quintar::Studio().projectModified, 0);

    struct Case {
        const char* name;
        std::vector<ReportColumn> columns;
        bool stored;
        const char* tables;
        int boxes;
    };
    // The cases run in this order on one project, and each opens a new model on the first table.
    // The first four leave PARTS alone, the fifth renames it to P2 and the sixth deletes that P2,
    // so moving a row changes what the later ones start from. "tools" collides with TOOLS because
    // names are compared after the change to upper case.
    const Case cases[] = {
        {"  ", {{"A", "B", "1"}}, true, "PARTS,TOOLS", 0},        // blank name: nothing
        {"P2", {{"A", "", "1"}, {"", "B", "1"}}, true, "PARTS,TOOLS", 0}, // no complete column
        {"tools", {{"A", "B", "1"}}, false, "PARTS,TOOLS", 1},    // a name taken
        {"P2", {{"A\"=", "B", "1"}}, false, "PARTS,TOOLS", 1},    // a title the line cannot hold
        {"p2", {{"A\"'\\", "global.x", "6.2"}, {"", "", ""}}, true, "P2,TOOLS", 0},
        {"P2", {}, true, "TOOLS", 0},                             // an empty grid deletes the table
    };
    size_t shown = 0;
    for (const Case& c : cases) {
        CReportTableModel m;
        ASSERT_TRUE(m.Open());
        m.name = c.name;
        m.columns = c.columns;
        EXPECT_EQ(m.Confirm(), c.stored) << c.name;
        std::string tables;
        for (ZelRptTable* t = Ctx()->prj->reports.first; t; t = t->next)
            tables += (tables.empty() ? "" : ",") + std::string(t->name);
        EXPECT_EQ(tables, c.tables) << c.name;
        // Boxes pile up over the loop, so the count before the case is subtracted to get the boxes
        // of this case alone.
        EXPECT_EQ(boxes.Boxes().size() - shown, static_cast<size_t>(c.boxes)) << c.name;
        shown = boxes.Boxes().size();
        // P2 exists only after the fifth case; for the others this check is skipped.
        if (ZelRptTable* t = Table("P2")) {
            EXPECT_EQ(Columns(t), "A\"'\\=GLOBAL.X,6.2;") << c.name; // the empty column is refused by the engine
        }
    }

    // The output type of a table not shown at OK is applied too.
    CReportTableModel m;
    ASSERT_TRUE(m.Open());
    // Only TOOLS is left by now. Select(-1) leaves no table shown, yet the pending type must not
    // be lost.
    m.SetOutType(1);
    m.Select(-1);
    EXPECT_TRUE(m.Confirm());
    EXPECT_EQ(Table("TOOLS")->outType, 1);
}

TEST_F(TableReportTest, EachSectionGoesIntoItsOwnTable) {
    TwoTables();
    CReportTableModel m;
    ASSERT_TRUE(m.Open());
    m.Section(kReportFooter).text = "Parts end\r\n";
    // Switching tables must hold back the footer typed for PARTS and show the one of TOOLS, which
    // is still empty.
    m.Select(1);
    EXPECT_EQ(m.Section(kReportFooter).text, "");
    m.Section(kReportFooter).text = "Tools end\r\n";
    // A field without a variable spoils this section only: it raises one box and is not stored,
    // while both footers are and Confirm still returns true.
    m.Section(kReportPageHeader).text = "Bad ###\r\n";
    EXPECT_TRUE(m.Confirm());
    EXPECT_EQ(Lines(Table("PARTS")->footer), "\"Parts end\"\n");
    EXPECT_EQ(Lines(Table("TOOLS")->footer), "\"Tools end\"\n");
    EXPECT_EQ(Table("TOOLS")->pageHeader, nullptr);
    EXPECT_EQ(boxes.Boxes().size(), 1u);

    const std::string path = folder.Path("mill3x.prj");
    ASSERT_TRUE(doc.SaveProject(path.c_str()));
    Load(path.c_str());
    CReportTableModel again;
    ASSERT_TRUE(again.Open());
    EXPECT_EQ(again.names, (std::vector<std::string>{"PARTS", "TOOLS"}));
    EXPECT_EQ(again.Section(kReportFooter).text, "Parts end\r\n");
    EXPECT_EQ(again.columns[0].title, "Pos|X");
}

// A table made in the editor fills at run time from TABLE(...) and is written beside the list file.
TEST_F(TableReportTest, ARunWritesTheTableFile) {
    CReportTableModel m;
    ASSERT_TRUE(m.Open());
    m.NewTable();
    m.name = "parts";
    m.columns = {{"X", "register.x.value", "4.3"}, {"Y", "register.y.value", "4.3"}};
    m.SetOutType(1);
    ASSERT_TRUE(m.Confirm());
    ZelMacro* go = Macro("GOTO/*");
    ASSERT_NE(go, nullptr);
    // The walk stops at the line in front of go->last, so the TABLE call is not added behind the
    // macro's final line.
    ZelLine* at = go->first;
    while (at->next && at->next != go->last)
        at = at->next;
    ZelAPI_POST_MacAlin(at, "   TABLE(PARTS)");
    // The directory is set without a context, so it would outlast this test. It is copied into a
    // string before the change and put back after the run, with null standing for an unset one.
    const std::string before = ZelAPI_POST_GetlstDir() ? ZelAPI_POST_GetlstDir() : "";
    ZelAPI_POST_SetlstDir((folder.Path("") + "/").c_str());
    Post();
    ZelAPI_POST_SetlstDir(before.empty() ? nullptr : before.c_str());
    const std::string html = StudioTestFolder::Read(folder.Path("mill3x_PARTS.html"));
    // Format 4.3 gives three decimals, and each column becomes a cell of the same row.
    EXPECT_NE(html.find("<td>45.000</td><td>15.000</td>"), std::string::npos) << html.substr(0, 600);
}

// The list report made in the editor: two columns and a program header reach the list file of a run.
TEST_F(TableReportTest, ARunWritesTheListReport) {
    CReportListModel blocks;
    ASSERT_TRUE(blocks.OpenBlocks());
    blocks.blocks = {{"X", "register.x.value", "8.3"}, {"Y", "register.y.value", "8.3"}};
    blocks.Confirm();
    CReportLineModel header(kReportHeader, false);
    ASSERT_TRUE(header.Open());
    header.text = "Program list\r\n";
    ASSERT_TRUE(header.Save());

    const std::string list = folder.Path("out.lst");
    // The run takes its files and switches from these fields instead of a window, so they must be
    // filled before the start.
    quintar::RunController runs;
    runs.state.projectLoaded = 1;
    runs.state.workspaceMode = quintar::kExecute;
    runs.panes.inputFile = SAMPLES_DIR "/mill3x.apt";
    runs.panes.outputFile = folder.Path("out.nc").c_str();
    runs.panes.listFile = list.c_str();
    runs.panes.createList = 1;
    runs.StartWithoutDebugging(&doc);
    const std::string text = StudioTestFolder::Read(list);
    EXPECT_EQ(text.rfind("Program list\n", 0), 0u) << text.substr(0, 300);
    // Format 8.3 pads to eight places, a point and three decimals: 45.000 gets six spaces in
    // front, and 15.000 gets six more after the one that separates the columns.
    EXPECT_NE(text.find("      45.000       15.000\n"), std::string::npos) << text.substr(0, 300);
}

} // namespace
