// Report definitions and the table printer, driven as the studio's report sheets and the compare's
// report tables drive them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "zelapi.h"

namespace {

// Bytes are read unchanged, so line ends count in the golden comparison. A file that cannot be
// opened gives an empty string, so a missing golden file shows up as a difference.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string tempPath(const char* name) {
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp && *tmp ? tmp : "/tmp") + "/zel_reports_" + std::to_string(::getpid()) + "_" + name;
}

class Reports : public ::testing::Test {
protected:
    void SetUp() override {
        ctx = ZelAPI_CreatGlobalVar();
        ZelAPI_POST_Initial(ctx, 0, nullptr);
    }
    void TearDown() override { ZelAPI_DeleteGlobalVar(ctx); }
    // AddToList's answer need not be the first node, so the walk back along prev finds the head;
    // without lines the result is null. The tests free such a list themselves with DspModl.
    static ZelStrNode* list(const std::vector<const char*>& lines) {
        ZelStrNode* n = nullptr;
        for (const char* l : lines) n = ZelAPI_POST_AddToList(n, l);
        while (n && n->prev) n = n->prev;
        return n;
    }
    static std::vector<std::string> texts(const ZelStrNode* n) {
        std::vector<std::string> out;
        for (; n; n = n->next) out.push_back(n->text);
        return out;
    }
    GlVar ctx = nullptr;
};

// ---- the compare's table printer ----

// The compare's way: columns with widths and attribute 3, rows bound cell by cell.
ZelRptTable* compareTable(GlVar ctx, const char* title) {
    ZelRptTable* t = ZelAPI_POST_CrTable(ctx, title);
    struct Col { const char* title; double width; };
    for (Col c : {Col{"Name", 4}, Col{"lib1/lib2", 4}, Col{"Text", 10}, Col{"Comparison Factor", 10}}) {
        ZelRptColumn* col = ZelAPI_POST_AddTableColumn(ctx, t, title, c.title);
        col->width = c.width;
        col->attribute = 3;
    }
    const std::vector<std::vector<const char*>> rows = {
        {"X", "lib1", "a,b", "Changed"},
        {"X", "lib2", "<tag> & co", "New"},
        {"Y", "lib1", "<FONT COLOR=#000000>a<FONT/><FONT COLOR=#FF0000>&nbsp;<FONT/><FONT COLOR=#FF0000><<FONT/>", "Changed"},
        {"Z", nullptr, "", "Unchanged"},  // unbound cell and empty cell
        {"LONG", "lib1", "a text far wider than its column will ever be once the table is printed with a cap at two hundred characters: "
                         "0123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890123456789", "x"},
    };
    // A row is bound by pointing the columns' cells at its texts, from the first column on, and
    // AddTableLine then takes the bound cells as one line. A null entry leaves its cell unbound. A
    // row must not have more entries than the table has columns, or the walk along next runs off
    // the end.
    for (const auto& r : rows) {
        ZelRptColumn* c = t->first;
        for (const char* cell : r) {
            c->cell = cell;
            c = c->next;
        }
        EXPECT_EQ(1, ZelAPI_POST_AddTableLine(ctx, t, (std::string("TABLE(") + title + ")").c_str()));
        for (ZelRptColumn* k = t->first; k; k = k->next) EXPECT_EQ(nullptr, k->cell);  // bindings cleared
    }
    return t;
}

struct PrintCase {
    const char* name;
    int format;     // 0 HTML, 1 TEXT
    int pageLines;  // SetPrPage before printing
    const char* golden;
};

class Printer : public Reports, public ::testing::WithParamInterface<PrintCase> {};

TEST_P(Printer, MatchesGoldenFile) {
    const PrintCase& c = GetParam();
    ZelRptTable* t = compareTable(ctx, "Register \"Table\" <Differences> & more");
    ZelAPI_POST_SetTableLen(ctx, t);
    ZelAPI_POST_SetPrPage(ctx, c.pageLines);
    std::string path = tempPath(c.name);
    ZelStream* s = ZelAPI_POST_SiOpen(ctx, path.c_str(), "w", 20480, 1, 0);
    ASSERT_NE(nullptr, s);
    EXPECT_EQ(1, ZelAPI_POST_PrintTable(ctx, t, s, "Register \"Table\" <Differences> & more", c.format));
    ZelAPI_POST_SioClose(ctx, path.c_str());
    ZelAPI_POST_FrTable(ctx, t);
    EXPECT_EQ(nullptr, ctx->prj->reports.first);
    std::string got = readFile(path);
    std::remove(path.c_str());
    std::string goldenPath = std::string(ZEL_TESTDATA_DIR) + "/reports/" + c.golden;
    // With ZEL_UPDATE_GOLDEN set, to whatever value, the output becomes the golden file and the
    // comparison below passes by itself. The temporary stream closes at the end of the statement,
    // so the file is complete before it is read.
    if (std::getenv("ZEL_UPDATE_GOLDEN")) std::ofstream(goldenPath, std::ios::binary) << got;
    EXPECT_EQ(readFile(goldenPath), got) << goldenPath;
}

// The two text cases print the same table with 60 and with 6 lines to a page, so paging is what
// tells their golden files apart. The names also go into the temporary paths and must differ.
INSTANTIATE_TEST_SUITE_P(Formats, Printer,
                         ::testing::Values(PrintCase{"text", 1, 60, "table.txt"},
                                           PrintCase{"text_pages", 1, 6, "table_pages.txt"},
                                           PrintCase{"html", 0, 60, "table.html"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Reports, ColumnWidthsFitTitlesAndPlainCellsUpToTheCap) {
    ZelRptTable* t = compareTable(ctx, "T");
    // The columns start at 4, 4, 10 and 10. The second grows to 9 and the fourth to 17 because of
    // their titles, while the first stays at 4, the length of both Name and LONG.
    ZelAPI_POST_SetTableLen(ctx, t);
    std::vector<double> widths;
    for (ZelRptColumn* c = t->first; c; c = c->next) widths.push_back(c->width);
    // "LONG" 4; "lib1/lib2" 9; the long cell is capped at 200; the title 17
    EXPECT_EQ((std::vector<double>{4, 9, 200, 17}), widths);
    ZelAPI_POST_FrTable(ctx, t);
}

// A table belongs to the context that made it: handed to another one, it is neither printed,
// extended nor freed. Formats 0 and 1 exist; 2 is refused even with the right context.
TEST_F(Reports, PrinterRefusesForeignTablesAndUnknownFormats) {
    GlVar other = ZelAPI_CreatGlobalVar();
    ZelRptTable* t = ZelAPI_POST_CrTable(ctx, "T");
    std::string path = tempPath("refused");
    ZelStream* s = ZelAPI_POST_SiOpen(ctx, path.c_str(), "w", 20480, 1, 0);
    EXPECT_EQ(0, ZelAPI_POST_PrintTable(other, t, s, "T", 1));
    EXPECT_EQ(0, ZelAPI_POST_PrintTable(ctx, t, s, "T", 2));
    EXPECT_EQ(0, ZelAPI_POST_AddTableLine(other, t, "TABLE(T)"));
    ZelAPI_POST_FrTable(other, t);  // not other's: left alone
    EXPECT_EQ(t, ctx->prj->reports.first);
    ZelAPI_POST_SioClose(ctx, path.c_str());
    std::remove(path.c_str());
    ZelAPI_DeleteGlobalVar(other);
    // Initial frees the tables the context still holds (checked under AddressSanitizer)
    ZelAPI_POST_AddTableColumn(ctx, t, "T", "A")->cell = "x";
    ZelAPI_POST_AddTableLine(ctx, t, "TABLE(T)");
    ZelAPI_POST_Initial(ctx, 0, nullptr);
    EXPECT_EQ(nullptr, ctx->prj->reports.first);
}

// ---- table report definitions (studio) ----

struct LineCase {
    const char* line;
    int accepted;
    const char* title;     // title parts joined by '|'
    const char* variable;
    double format;
};

class TableLines : public Reports, public ::testing::WithParamInterface<LineCase> {};

// The table is made first because LsTable finds it by the TITLE in the line, whatever its case:
// parts meets PARTS, OTHER meets nothing. A refused line must not leave a half-made column behind.
TEST_P(TableLines, AddColumnsOrRefuse) {
    const LineCase& c = GetParam();
    ZelRptTable* t = ZelAPI_POST_CrTable(ctx, "PARTS");
    EXPECT_EQ(c.accepted, ZelAPI_POST_LsTable(ctx, c.line));
    if (!c.accepted) {
        EXPECT_EQ(nullptr, t->first);
        return;
    }
    ASSERT_NE(nullptr, t->first);
    std::string title;
    // A title is a list of texts split at "|": "Tool|No, name" makes two nodes, which are joined
    // again for the comparison. The comma inside the quotes does not end the title.
    for (ZelStrNode* n = t->first->title; n; n = n->next) title += (title.empty() ? "" : "|") + std::string(n->text);
    EXPECT_EQ(c.title, title);
    EXPECT_STREQ(c.variable, t->first->variable);
    EXPECT_DOUBLE_EQ(c.format, t->first->format);
    // the studio's way of rewriting a table: free every column, then send the lines again
    for (ZelRptColumn* col = t->first; col;) {
        // The link is read before the column goes. Title list, column contents and the column
        // itself are freed by three calls in this order, since the first two still need the
        // column.
        ZelRptColumn* next = col->next;
        if (col->title) ZelAPI_POST_FrTblNam(col);
        ZelAPI_POST_FrTblItm(col);
        void* p = col;
        ZelAPI_POST_Free(&p);
        col = next;
    }
    // The table stays with the context, so its ends are cleared by hand; otherwise deleting the
    // context would meet freed columns.
    t->first = t->last = nullptr;
}

// FORMAT has to be a number and the column title has to be quoted. OUTTYPE=3 is refused, while the
// next test has OUTTYPE=2 accepted.
INSTANTIATE_TEST_SUITE_P(
    Lines, TableLines,
    ::testing::Values(LineCase{"OPTION=TABLE,TITLE=PARTS,\"X\"=SOLUTION.X,FORMAT=4.3", 1, "X", "SOLUTION.X", 4.3},
                      LineCase{"OPTION=TABLE,TITLE=PARTS,\"Tool|No, name\"=tool,FORMAT=4", 1, "Tool|No, name", "TOOL", 4},
                      LineCase{"OPTION=TABLE,TITLE=parts,\"\"=A,FORMAT=6.0", 1, "", "A", 6},
                      LineCase{"OPTION=TABLE,TITLE=OTHER,\"X\"=A,FORMAT=4.3", 0, "", "", 0},
                      LineCase{"OPTION=TABLE,TITLE=PARTS,\"X\"=A,FORMAT=", 0, "", "", 0},
                      LineCase{"OPTION=TABLE,TITLE=PARTS,\"X\"=A,FORMAT=abc", 0, "", "", 0},
                      LineCase{"OPTION=TABLE,TITLE=PARTS,X=A,FORMAT=4", 0, "", "", 0},
                      LineCase{"OPTION=TABLE,TITLE=PARTS,OUTTYPE=3", 0, "", "", 0}));

TEST_F(Reports, TableOutputTypeAndDeletion) {
    ZelRptTable* a = ZelAPI_POST_CrTable(ctx, "A");
    ZelRptTable* b = ZelAPI_POST_CrTable(ctx, "B");
    EXPECT_EQ(1, ZelAPI_POST_LsTable(ctx, "OPTION=TABLE,TITLE=B,OUTTYPE=2"));
    EXPECT_EQ(2, b->outType);
    EXPECT_EQ(0, a->outType);
    // Clearing the flag here makes the 1 below the work of FrTable. That call also has to relink
    // the list: b becomes the first table and loses its prev.
    ctx->prj->modified = 0;
    ZelAPI_POST_FrTable(ctx, a);
    EXPECT_EQ(b, ctx->prj->reports.first);
    EXPECT_EQ(nullptr, b->prev);
    EXPECT_EQ(1, ctx->prj->modified);
}

// ---- list report blocks ----

struct BlockCase {
    const char* line;
    int accepted;
    const char* title;
    const char* variable;
    // The width includes the decimal point: FORMAT=4.3 gives 4 + 3 + 1 = 8 with 3 decimals, and
    // 5.4 gives 10 with 4. 6.0 has no decimals, hence no point, and stays 6. Table columns keep
    // 4.3 as the number it is.
    int width, decimals;
};

class Blocks : public Reports, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(Blocks, ParseOrRefuse) {
    const BlockCase& c = GetParam();
    EXPECT_EQ(c.accepted, ZelAPI_POST_LstBlock(ctx, c.line));
    ZelListBlock* b = ZelAPI_POST_GetIwashPtr(ctx);
    if (!c.accepted) {
        EXPECT_EQ(nullptr, b);
        return;
    }
    ASSERT_NE(nullptr, b);
    EXPECT_STREQ(c.title, b->title);
    EXPECT_STREQ(c.variable, b->variable);
    EXPECT_EQ(c.width, b->width);
    EXPECT_EQ(c.decimals, b->decimals);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, Blocks,
    ::testing::Values(BlockCase{"OPTION=BLOCK,\"X\"=solution.x,FORMAT=4.3", 1, "X", "SOLUTION.X", 8, 3},
                      BlockCase{"OPTION=BLOCK,\"Feed, rate\"=FEED,FORMAT=6.0", 1, "Feed, rate", "FEED", 6, 0},
                      BlockCase{"OPTION=BLOCK,\"N\"=N,FORMAT=5.4", 1, "N", "N", 10, 4},
                      BlockCase{"OPTION=BLOCK,\"\"=,FORMAT=", 0, "", "", 0, 0},
                      BlockCase{"OPTION=BLOCK,\"X\"=A,FORMAT=0", 0, "", "", 0, 0},
                      BlockCase{"OPTION=TABLE,\"X\"=A,FORMAT=4", 0, "", "", 0, 0}));

TEST_F(Reports, BlocksKeepOrderAndAreDisposedTogether) {
    for (const char* l : {"OPTION=BLOCK,\"A\"=A,FORMAT=4.3", "OPTION=BLOCK,\"B\"=B,FORMAT=4.3", "OPTION=BLOCK,\"C\"=C,FORMAT=4.3"})
        ZelAPI_POST_LstBlock(ctx, l);
    std::string order;
    for (ZelListBlock* b = ZelAPI_POST_GetIwashPtr(ctx); b; b = b->next) order += b->title;
    EXPECT_EQ("ABC", order);
    ZelAPI_POST_dspiWash(ctx);
    EXPECT_EQ(nullptr, ZelAPI_POST_GetIwashPtr(ctx));
}

// ---- report sections: stored lines to template and variable lists ----

TEST_F(Reports, BuildTemplatesSplitsStoredLinesIntoParallelLists) {
    // A stored line is a quoted template, then a comma and its variables; either part may be
    // missing. The last quote closes the template, so the second line keeps its inner quotes and
    // its comma.
    ZelAPI_POST_SetPtpHeadf(ctx, list({"\"PART ###.## TOOL ##\",GLOBAL.PART,TOOL", "\"plain, with \"quotes\"\"", "", ",A"}));
    // With kind 2 and a null list BldTmpl takes the lines stored through SetPtpHeadf; a list
    // passed in, as further down, is used instead.
    ctx->reportKind = 2;
    EXPECT_EQ(1, ZelAPI_POST_BldTmpl(ctx, nullptr));
    ZelStrNode* tmpl = ZelAPI_POST_GetemPlat1(ctx);
    EXPECT_EQ((std::vector<std::string>{"PART ###.## TOOL ##", "plain, with \"quotes\"", "", ""}), texts(tmpl));
    // Both lists have one node for each stored line, with an empty text where a part is missing,
    // so nodes at the same position belong together. The template node differs: without variables
    // its vars is null. Its fields counts the number patterns, here ###.## and ##.
    EXPECT_EQ((std::vector<std::string>{"GLOBAL.PART,TOOL", "", "", "A"}), texts(ctx->reportVars));
    ASSERT_NE(nullptr, tmpl);
    EXPECT_EQ(2, tmpl->fields);
    EXPECT_STREQ("GLOBAL.PART,TOOL", tmpl->vars);
    EXPECT_EQ(nullptr, tmpl->next->vars);
    // the page takes the variables list over and clears it in the engine
    ZelStrNode* taken = ctx->reportVars;
    ZelAPI_POST_SetVars(ctx, nullptr);
    ZelAPI_POST_DspModl(taken);
    // a table's own section; the lists built before are released by the next build
    ZelStrNode* own = list({"\"#\",X"});
    EXPECT_EQ(1, ZelAPI_POST_BldTmpl(ctx, own));
    EXPECT_EQ((std::vector<std::string>{"#"}), texts(ZelAPI_POST_GetemPlat1(ctx)));
    // The build does not take own over, so it is freed here. The stored section is taken out of
    // the context before it is freed, so that nothing there points to freed nodes.
    ZelAPI_POST_DspModl(own);
    ZelStrNode* section = ZelAPI_POST_GetPtpHeadf(ctx);
    ZelAPI_POST_SetPtpHeadf(ctx, nullptr);
    ZelAPI_POST_DspModl(section);
}

}  // namespace
