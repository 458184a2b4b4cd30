// Blocks of a loaded store that come from arena chunks: freed and replaced by the engine and by
// programs like any engine block, and the chunks given back once their blocks are gone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "base/heap.h"
#include "project/macros.h"
#include "zelapi.h"

namespace {

using zel::ArenaChunksInUse;
using zel::InArena;

const char* kStart = "* Menu-generated code start (do not remove this line)";
const char* kEnd = "* Menu-generated code end (do not remove this line)";

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> Lines(const ZelMacro* m) {
    std::vector<std::string> out;
    for (const ZelLine* l = m->first; l; l = l->next) out.emplace_back(l->text);
    return out;
}

ZelMacro* Find(GlVar ctx, const char* head) {
    for (ZelMacro* m = ZelAPI_POST_GetStPntm(ctx); m; m = m->next)
        if (std::strcmp(m->first->text, head) == 0) return m;
    return nullptr;
}

class ArenaBlocks : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/zelarenaXXXXXX";
        dir = mkdtemp(tmpl);
        file = dir + "/p.prj";
        chunksBefore = ArenaChunksInUse();
        // A project with a menu block in INIT/* and a table, saved and read back: the lines and
        // rows of ctx are then arena blocks.
        GlVar maker = ZelAPI_CreatGlobalVar();
        ZelAPI_POST_SetMacType(maker, 1);
        const std::vector<std::string> init = {"   GLOBAL.A = 1", kStart, "   GLOBAL.X = 4", "   GLOBAL.Y = 2", kEnd};
        ZelAPI_POST_MacAddStat(maker, "INIT/*", 1, 1, 1, 1, nullptr);
        for (const std::string& l : init) ZelAPI_POST_MacAddStat(maker, l.c_str(), 1, 1, 2, 0, nullptr);
        ZelAPI_POST_MacAddStat(maker, "RETURN", 1, 1, 2, 2, nullptr);
        ZelAPI_POST_AddTabl(maker, "T1");
        ZelCtlTable* t = ZelAPI_POST_GcOnTabl(maker, "T1");
        for (int row = 1; row <= 3; ++row) {
            double v[2] = {row * 1.5, -row * 0.25};
            ZelAPI_POST_ConAddTable(t, row, v, 2);
        }
        for (const char* r : {"X", "Y"}) ZelAPI_POST_AddAddr(maker, r);
        for (const char* m : {"MOTION.LINEAR.G1", "MOTION.CIRCLE.G2"}) ZelAPI_POST_AdMode(maker, m);
        ZelAPI_POST_SetProjna(maker, file.c_str());
        ASSERT_EQ(ZelAPI_POST_PostSave(maker, 0), 0);
        ZelAPI_DeleteGlobalVar(maker);

        ctx = ZelAPI_CreatGlobalVar();
        ASSERT_EQ(ZelAPI_LoadProject(file.c_str(), ctx), 1);
        init_ = Find(ctx, "INIT/*");
        ASSERT_NE(init_, nullptr);
        for (const void* block : {static_cast<const void*>(init_), static_cast<const void*>(init_->headPattern),
                                  static_cast<const void*>(init_->first), static_cast<const void*>(init_->first->text),
                                  static_cast<const void*>(init_->first->next->text), static_cast<const void*>(init_->name),
                                  static_cast<const void*>(init_->name->text), static_cast<const void*>(init_->name->major),
                                  static_cast<const void*>(init_->name->params),
                                  static_cast<const void*>(init_->name->params[0].text)})
            ASSERT_TRUE(InArena(block));
        ASSERT_GT(ArenaChunksInUse(), chunksBefore);
    }
    void TearDown() override {
        if (ctx) ZelAPI_DeleteGlobalVar(ctx);
        EXPECT_EQ(ArenaChunksInUse(), chunksBefore);
        std::system(("rm -rf '" + dir + "'").c_str());
    }
    GlVar ctx = nullptr;
    ZelMacro* init_ = nullptr;
    std::string dir, file;
    size_t chunksBefore = 0;
};

TEST_F(ArenaBlocks, LinesReplacedByEngineAndProgramSaveAndReadBack) {
    // A program replaces the texts of two lines with blocks of its own.
    auto programSets = [](ZelLine* l, const char* text) {
        ZelAPI_POST_Free(reinterpret_cast<void**>(&l->text));
        EXPECT_EQ(l->text, nullptr);
        l->text = ZelAPI_POST_GetCharMalloc(static_cast<int>(std::strlen(text)) + 1);
        std::strcpy(l->text, text);
    };
    ZelLine* a = init_->first->next;  // "   GLOBAL.A = 1"
    programSets(init_->first, "INIT/*");
    programSets(a, "   GLOBAL.A = 2");
    programSets(a->next->next, "   GLOBAL.X = 7");
    // The engine replaces the program's text, inserts a line and deletes a loaded one.
    EXPECT_EQ(1, ZelAPI_POST_SetMacLine(ctx, "INIT/*", "GLOBAL.X", "   GLOBAL.X = 5", "=", "MENU", "-"));
    ZelLine* y = a->next->next->next;
    ASSERT_STREQ(y->text, "   GLOBAL.Y = 2");
    EXPECT_TRUE(InArena(y));
    ASSERT_NE(ZelAPI_POST_MacAlin(y, "   GLOBAL.Z = 3"), nullptr);
    EXPECT_EQ(1, ZelAPI_POST_MacDeLine(ctx, y));

    const std::vector<std::string> expected = {"INIT/*", "   GLOBAL.A = 2", kStart, "   GLOBAL.X = 5", "   GLOBAL.Z = 3",
                                               kEnd, "RETURN"};
    EXPECT_EQ(Lines(init_), expected);
    std::string copy = dir + "/copy.prj";
    ZelAPI_POST_SetProjna(ctx, copy.c_str());
    ASSERT_EQ(ZelAPI_POST_PostSave(ctx, 0), 0);
    // Read back over the edited store (which frees it), then saved again unchanged.
    ASSERT_EQ(ZelAPI_LoadProject(copy.c_str(), ctx), 1);
    ZelMacro* again = Find(ctx, "INIT/*");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Lines(again), expected);
    std::string second = dir + "/again/copy.prj";  // the file holds its own name
    ASSERT_EQ(mkdir((dir + "/again").c_str(), 0700), 0);
    ZelAPI_POST_SetProjna(ctx, second.c_str());
    ASSERT_EQ(ZelAPI_POST_PostSave(ctx, 0), 0);
    EXPECT_EQ(ReadText(second), ReadText(copy));
}

TEST_F(ArenaBlocks, HeadStatementWithAProgramTextFreedAloneAndReplaced) {
    ZelStatement* head = init_->name;
    ASSERT_STREQ(head->text, "INIT/*");
    ASSERT_EQ(head->nparams, 1);
    EXPECT_STREQ(head->params[0].text, "*");
    ZelAPI_POST_Free(reinterpret_cast<void**>(&head->major));
    head->major = ZelAPI_POST_GetCharMalloc(5);
    std::strcpy(head->major, "INIT");
    zel::lang::FreeStatement(head);
    init_->name = zel::project::NewHeadStatement("init/*");
    EXPECT_FALSE(InArena(init_->name));
    EXPECT_STREQ(init_->name->text, "INIT/*");
    ASSERT_EQ(mkdir((dir + "/again").c_str(), 0700), 0);
    std::string copy = dir + "/again/p.prj";  // the file holds its own name
    ZelAPI_POST_SetProjna(ctx, copy.c_str());
    ASSERT_EQ(ZelAPI_POST_PostSave(ctx, 0), 0);
    EXPECT_EQ(ReadText(copy), ReadText(file));
}

TEST_F(ArenaBlocks, RegistersFunctionsAndGroupsAreReplacedAndDeletedLikeHeapBlocks) {
    ZelRegister* x = ZelAPI_POST_LookAddr(ctx, "X");
    ZelRegister* y = ZelAPI_POST_LookAddr(ctx, "Y");
    ZelFunction* g1 = ZelAPI_POST_LookFunc(ctx, "G1");
    ZelModeGroup* motion = ZelAPI_POST_ModeGtitle(ctx, "MOTION");
    ASSERT_TRUE(x && y && y->format && g1 && g1->value && motion && motion->first);
    for (const void* block : {static_cast<const void*>(x), static_cast<const void*>(x->name),
                              static_cast<const void*>(y->format), static_cast<const void*>(y->format->unitIn),
                              static_cast<const void*>(g1), static_cast<const void*>(g1->name),
                              static_cast<const void*>(g1->value), static_cast<const void*>(g1->value->u.s),
                              static_cast<const void*>(motion), static_cast<const void*>(motion->first),
                              static_cast<const void*>(motion->first->name)})
        EXPECT_TRUE(InArena(block));
    // A program puts a text of its own into a loaded format; the engine deletes a loaded register
    // and a loaded member with its function.
    ZelAPI_POST_Free(reinterpret_cast<void**>(&y->format->unitIn));
    y->format->unitIn = ZelAPI_POST_GetCharMalloc(3);
    std::strcpy(y->format->unitIn, "MM");
    EXPECT_EQ(1, ZelAPI_POST_DeltAddr(ctx, "X"));
    EXPECT_EQ(1, ZelAPI_POST_DelMode(ctx, "MOTION.CIRCLE"));
    std::string copy = dir + "/copy.prj";
    ZelAPI_POST_SetProjna(ctx, copy.c_str());
    ASSERT_EQ(ZelAPI_POST_PostSave(ctx, 0), 0);
    ASSERT_EQ(ZelAPI_LoadProject(copy.c_str(), ctx), 1);
    EXPECT_EQ(ZelAPI_POST_LookAddr(ctx, "X"), nullptr);
    ZelModeGroup* group = ZelAPI_POST_ModeGtitle(ctx, "MOTION");
    ASSERT_TRUE(group && group->first);
    EXPECT_STREQ(group->first->name, "LINEAR");
    EXPECT_EQ(group->first->next, nullptr);
    ASSERT_NE(ZelAPI_POST_LookAddr(ctx, "Y"), nullptr);
    EXPECT_STREQ(ZelAPI_POST_LookAddr(ctx, "Y")->format->unitIn, "MM");
    ASSERT_NE(ZelAPI_POST_LookFunc(ctx, "G1"), nullptr);
}

TEST_F(ArenaBlocks, TableRowsKeepTheirValuesWhenTheTableGrowsAndAreFreedWithIt) {
    ZelCtlTable* t = ZelAPI_POST_GcOnTabl(ctx, "T1");
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(InArena(t->first->values));
    // A wider row makes every row as wide; the loaded rows move to the heap with their values.
    double wide[3] = {7, 8, 9};
    ASSERT_NE(ZelAPI_POST_ConAddTable(t, 4, wide, 3), nullptr);
    ASSERT_EQ(t->columns, 3);
    std::vector<std::vector<double>> rows;
    for (const ZelCtlTableEntry* e = t->first; e; e = e->next) rows.push_back({e->index, e->values[0], e->values[1], e->values[2]});
    const std::vector<std::vector<double>> expected = {
        {1, 1.5, -0.25, 0}, {2, 3, -0.5, 0}, {3, 4.5, -0.75, 0}, {4, 7, 8, 9}};
    EXPECT_EQ(rows, expected);
    EXPECT_FALSE(InArena(t->first->values));
    ZelAPI_POST_ConDispTabl(t, 0);
    EXPECT_EQ(t->first, nullptr);
    EXPECT_EQ(1, ZelAPI_POST_DelTabl(ctx, "T1"));
}

TEST_F(ArenaBlocks, MacrosOutliveTheStoreTheyWereReadInto) {
    // Reading the same file twice into one context and deleting it frees every chunk (TearDown);
    // a block freed through the program interface after the store is gone is counted off too.
    ZelLine* a = init_->first->next;
    char* text = a->text;
    a->text = nullptr;  // the program takes the text over
    ASSERT_EQ(ZelAPI_LoadProject(file.c_str(), ctx), 1);
    ZelAPI_DeleteGlobalVar(ctx);
    ctx = nullptr;
    EXPECT_GT(ArenaChunksInUse(), chunksBefore);
    EXPECT_STREQ(text, "   GLOBAL.A = 1");
    ZelAPI_POST_Free(reinterpret_cast<void**>(&text));
}

// A macro's block with comment rows, CR LF line ends, and more rows or longer ones than one block of
// texts or of line records holds: its lines read as written, each line and text an arena block freed
// on its own with the macro.
TEST(ArenaTexts, MacroBlocksReadAsWrittenAndFreedWithTheirMacro) {
    char tmpl[] = "/tmp/zelarenaXXXXXX";
    const std::string dir = mkdtemp(tmpl), file = dir + "/p.prj", copy = dir + "/again/p.prj";
    ASSERT_EQ(mkdir((dir + "/again").c_str(), 0700), 0);  // the file holds its own name
    auto replaceAll = [](std::string s, const std::string& from, const std::string& to) {
        for (size_t at = 0; (at = s.find(from, at)) != std::string::npos; at += to.size()) s.replace(at, from.size(), to);
        return s;
    };
    struct Case {
        int lines, width;
        bool comments, crlf;
    };
    // 700 lines of 60 bytes: too many for both; 700 of 20: for the records; 200 of 220: for the texts.
    for (const Case c : {Case{3, 40, false, false}, Case{3, 40, true, true}, Case{700, 40, false, false},
                         Case{700, 40, true, true}, Case{700, 2, false, false}, Case{200, 200, true, false}}) {
        SCOPED_TRACE(testing::Message() << c.lines << " of " << c.width << (c.comments ? " comments" : "")
                                        << (c.crlf ? " crlf" : ""));
        const size_t before = ArenaChunksInUse();
        std::vector<std::string> expected = {"BODY/*"};
        GlVar maker = ZelAPI_CreatGlobalVar();
        ZelAPI_POST_SetMacType(maker, 1);
        ZelAPI_POST_MacAddStat(maker, "BODY/*", 1, 1, 1, 1, nullptr);
        for (int k = 0; k < c.lines; ++k) {
            expected.push_back("   GLOBAL.V" + std::to_string(k) + " = " + std::string(static_cast<size_t>(c.width + k % 7), '1'));
            ZelAPI_POST_MacAddStat(maker, expected.back().c_str(), 1, 1, 2, 0, nullptr);
        }
        expected.emplace_back("RETURN");
        ZelAPI_POST_MacAddStat(maker, "RETURN", 1, 1, 2, 2, nullptr);
        ZelAPI_POST_SetProjna(maker, file.c_str());
        ASSERT_EQ(ZelAPI_POST_PostSave(maker, 0), 0);
        ZelAPI_DeleteGlobalVar(maker);
        const std::string written = ReadText(file);
        std::string variant = c.comments ? replaceAll(written, "\n|   ", "\n# note\n|   ") : written;
        if (c.crlf) variant = replaceAll(variant, "\n", "\r\n");
        std::ofstream(file, std::ios::binary) << variant;

        GlVar ctx = ZelAPI_CreatGlobalVar();
        ASSERT_EQ(ZelAPI_LoadProject(file.c_str(), ctx), 1);
        ZelMacro* m = Find(ctx, "BODY/*");
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(Lines(m), expected);
        for (const ZelLine* l = m->first; l; l = l->next) EXPECT_TRUE(InArena(l->text));
        ZelAPI_POST_SetProjna(ctx, copy.c_str());
        ASSERT_EQ(ZelAPI_POST_PostSave(ctx, 0), 0);
        EXPECT_EQ(ReadText(copy), written);
        ZelAPI_DeleteGlobalVar(ctx);
        EXPECT_EQ(ArenaChunksInUse(), before);
    }
    std::system(("rm -rf '" + dir + "'").c_str());
}

TEST(Arena, BlocksAreAlignedAndLargeOnesComeFromTheHeap) {
    size_t before = ArenaChunksInUse();
    std::vector<void*> blocks;
    {
        zel::Arena arena;
        for (size_t n : {1, 3, 8, 17, 100}) {
            for (size_t align : {1, 2, 8, 16}) {
                void* p = arena.Allocate(n, align);
                EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % align, 0u);
                std::memset(p, 0xAB, n);
                blocks.push_back(p);
            }
        }
        char* big = static_cast<char*>(arena.Allocate(1 << 20, 16));
        EXPECT_FALSE(InArena(big));
        blocks.push_back(big);
        // Enough small blocks to fill more than one chunk.
        for (int k = 0; k < 40000; ++k) blocks.push_back(arena.Text("twelve bytes"));
        EXPECT_GE(ArenaChunksInUse(), before + 2);
    }
    EXPECT_TRUE(InArena(blocks.front()));
    EXPECT_STREQ(static_cast<char*>(blocks.back()), "twelve bytes");
    for (void* p : blocks) zel::HeapFree(p);
    EXPECT_EQ(ArenaChunksInUse(), before);
    char* resized = static_cast<char*>(zel::HeapResize(nullptr, 0, 4));
    EXPECT_FALSE(InArena(resized));
    zel::HeapFree(resized);
}

// Blocks of three arenas (three chunks) freed in turn through one batch (of two chunks or of
// one), nulls first and last among them: every chunk is counted off exactly, and one whose last
// block is still held stays in use.
template <class Batch>
void FreeBlocksOfThreeArenasInTurn() {
    size_t before = ArenaChunksInUse();
    std::vector<void*> blocks;
    void* kept = nullptr;
    {
        zel::Arena a, b, c;
        kept = c.Text("kept");
        for (int k = 0; k < 1000; ++k) {
            blocks.push_back(a.Text("a"));
            blocks.push_back(b.Text("b"));
            if (k % 3 == 0) blocks.push_back(c.Text("c"));
            if (k % 7 == 0) blocks.push_back(std::malloc(8));
        }
        EXPECT_EQ(ArenaChunksInUse(), before + 3);
    }
    {
        Batch batch;
        batch.Free(nullptr);
        for (void* p : blocks) batch.Free(p);
        batch.Free(nullptr);
    }
    EXPECT_EQ(ArenaChunksInUse(), before + 1);
    EXPECT_STREQ(static_cast<char*>(kept), "kept");
    zel::HeapFree(kept);
    EXPECT_EQ(ArenaChunksInUse(), before);
}

TEST(Arena, BatchFreesBlocksOfThreeArenasInTurn) {
    FreeBlocksOfThreeArenasInTurn<zel::HeapFreeBatch>();
    FreeBlocksOfThreeArenasInTurn<zel::HeapFreeRun>();
}

}  // namespace
