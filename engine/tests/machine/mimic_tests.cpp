// Motion records: copies and disposal as the builder's undo list uses them, mimic files, and the
// axes the builder adds around a model-macro test.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "machine/mimic.h"
#include "zelapi.h"

namespace {

// Messages from the engine are gathered here because the callback is a plain function; the fixture
// empties the list before each test. The tests then follow motion records through their life: made
// by hand or read from a file, copied, changed as the builder changes them and released with or
// without a context. A record made by hand or copied belongs to its caller, while a list read from
// a file belongs to the context that read it.
std::vector<std::string> g_messages;
void recordMessage(const char*, const char* message) {
    g_messages.push_back(message ? message : "");
}

class Mimic : public ::testing::Test {
protected:
    void SetUp() override {
        ctx = ZelAPI_CreatGlobalVar();
        g_messages.clear();
        ZelAPI_LoadErrorCallback(recordMessage);
    }
    void TearDown() override {
        ZelAPI_LoadErrorCallback(nullptr);
        ZelAPI_DeleteGlobalVar(ctx);
        std::error_code ec;
        // The directory exists only if a test wrote a file. The error code keeps removal from
        // throwing when it does not.
        std::filesystem::remove_all(dir_, ec);
    }
    // Each call gets a new file name from the counter, so a test can write many files without
    // overwriting one. Binary mode keeps line ends and zero bytes exactly as the cases give them.
    std::string write(const std::string& content) {
        std::filesystem::create_directories(dir_);
        std::string path = (dir_ / ("m" + std::to_string(files_++) + ".txt")).string();
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    GlVar ctx = nullptr;

private:
    // The process id keeps test processes that run side by side out of each other's files.
    std::filesystem::path dir_ = std::filesystem::temp_directory_path() /
                                 ("zel_mimic_" + std::to_string(::getpid()));
    int files_ = 0;
};

// Payload texts must come from the engine's allocator, since ZelAPI_DeleteMim releases them along
// with the record.
char* text(const char* s) {
    char* p = static_cast<char*>(ZelAPI_POST_GetCharMalloc(static_cast<int>(std::strlen(s)) + 1));
    std::strcpy(p, s);
    return p;
}

// A record of every type with every payload field set, as the engine emits them.
MimicRecord* filled(int type) {
    // NewMimic already attaches the payload that belongs to the type, so each case only casts and
    // fills it. The cast must match the type, because types that share a case share one payload
    // struct. Types without a case, such as 7, stay as they were made.
    MimicRecord* r = zel::machine::NewMimic(type, nullptr);
    switch (type) {
        case 1: case 2: case 3: case 4: {
            auto* d = static_cast<MimicAxisData*>(r->payload);
            d->name = text("X");
            d->value = 12.5;
            d->index = 7;
            break;
        }
        case 5: case 15: case 16: static_cast<MimicScalarData*>(r->payload)->value = 0.25; break;
        case 6: {
            auto* d = static_cast<MimicValueData*>(r->payload);
            d->key = text("DOOR.ORIGIN_X");
            d->value = text("2.5");
            break;
        }
        case 13: {
            auto* d = static_cast<MimicAttachData*>(r->payload);
            d->object = text("TOOL_1");
            d->parent = text("SPINDLE");
            break;
        }
        case 18: case 21: {
            auto* d = static_cast<MimicVectorData*>(r->payload);
            d->object = text("DOOR");
            d->x = 1, d->y = 2, d->z = 3;
            break;
        }
        case 22: {
            auto* d = static_cast<MimicShowData*>(r->payload);
            d->object = text("DOOR");
            d->show = 1;
            break;
        }
        case 23: {
            auto* d = static_cast<MimicAlphaData*>(r->payload);
            d->object = text("DOOR");
            d->alpha = 0.5;
            break;
        }
        case 25: {
            auto* d = static_cast<MimicChainData*>(r->payload);
            d->chain = text("MAG");
            d->pocket = 4;
            d->start = 1.5;
            d->stepDeg = 15;
            break;
        }
        default: break;
    }
    return r;
}

// The texts of a payload (their addresses) and a summary of every field, for comparisons.
std::string summary(const MimicRecord* r, std::vector<const void*>* texts = nullptr) {
    // Every text goes through this helper, so its address is recorded if the caller asked for that
    // and a null is shown as such instead of being read.
    auto t = [&](const char* s) {
        if (texts) texts->push_back(s);
        return std::string(s ? s : "<null>");
    };
    std::string out = std::to_string(r->type) + ":";
    const void* p = r->payload;
    switch (r->type) {
        case 1: case 2: case 3: case 4: {
            auto* d = static_cast<const MimicAxisData*>(p);
            return out + t(d->name) + "," + std::to_string(d->value) + "," + std::to_string(d->index);
        }
        case 5: case 15: case 16: return out + std::to_string(static_cast<const MimicScalarData*>(p)->value);
        case 6: {
            auto* d = static_cast<const MimicValueData*>(p);
            return out + t(d->key) + "=" + t(d->value);
        }
        case 13: {
            auto* d = static_cast<const MimicAttachData*>(p);
            return out + t(d->object) + ">" + t(d->parent);
        }
        case 18: case 21: {
            auto* d = static_cast<const MimicVectorData*>(p);
            return out + t(d->object) + "," + std::to_string(d->x) + "," + std::to_string(d->y) + "," +
                   std::to_string(d->z);
        }
        case 22: {
            auto* d = static_cast<const MimicShowData*>(p);
            return out + t(d->object) + "," + std::to_string(d->show);
        }
        case 23: {
            auto* d = static_cast<const MimicAlphaData*>(p);
            return out + t(d->object) + "," + std::to_string(d->alpha);
        }
        case 25: {
            auto* d = static_cast<const MimicChainData*>(p);
            return out + t(d->chain) + "," + std::to_string(d->pocket) + "," + std::to_string(d->start) + "," +
                   std::to_string(d->stepDeg);
        }
        // For types without a known payload only its presence is shown, which is enough to notice
        // one that should not be there.
        default: return out + (p ? "payload" : "none");
    }
}

TEST_F(Mimic, CopiesAreDeepAndOutliveTheirOriginal) {
    for (int type : {1, 2, 3, 4, 5, 6, 7, 13, 15, 16, 18, 19, 20, 21, 22, 23, 25}) {
        SCOPED_TRACE(type);
        MimicRecord* r = filled(type);
        r->engine = ctx;
        // The record is linked on both sides to one that lives on the stack. A deletion that
        // followed the links would try to free it.
        MimicRecord neighbour{};
        r->previous = r->next = &neighbour;
        std::vector<const void*> orig, copied;
        std::string want = summary(r, &orig);
        MimicRecord* c = ZelAPI_CopyMimic(r);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->engine, nullptr);
        EXPECT_EQ(c->previous, nullptr);
        EXPECT_EQ(c->next, nullptr);
        // A record without a payload must give a copy without one.
        EXPECT_EQ(c->payload == nullptr, r->payload == nullptr);
        if (r->payload) {
            EXPECT_NE(c->payload, r->payload);
        }
        // The original is released before the copy is read, so a copy that still leaned on the
        // original's texts would be reading freed memory.
        ZelAPI_DeleteMim(r, ctx); // the links are not followed
        EXPECT_EQ(summary(c, &copied), want);
        // The copy was made while the original texts were still allocated, so an equal address
        // could only mean that both records share a text.
        for (const void* p : copied)
            for (const void* q : orig) EXPECT_NE(p, q);
        // The builder turns a to-minimum record into a position and gives an attach a new parent.
        if (type == 3) c->type = 2;
        // The parent text is freed with the engine's own function and replaced by another engine
        // text, so the deletion below releases the new one.
        if (type == 13) {
            auto* d = static_cast<MimicAttachData*>(c->payload);
            ZelAPI_POST_Free(reinterpret_cast<void**>(&d->parent));
            d->parent = text("HOLDER");
        }
        // A copy belongs to no context and can be released without one.
        ZelAPI_DeleteMim(c, nullptr);
    }
    // A null record is accepted silently; the single message counted below comes from the unknown
    // type.
    ZelAPI_DeleteMim(nullptr, nullptr);
    // Type 99 has no known payload, so the copy is refused with null and one message. As the list
    // was not emptied since the start, that count also shows that the copies above reported
    // nothing.
    MimicRecord odd{};
    odd.type = 99;
    EXPECT_EQ(ZelAPI_CopyMimic(&odd), nullptr);
    EXPECT_EQ(g_messages.size(), 1u);
}

TEST_F(Mimic, FileReadsEveryTypeInOrder) {
    MimicRecord* first = ZelAPI_ReadMimicFile(ZEL_TESTDATA_DIR "/mimic/all_types.txt", ctx);
    ASSERT_NE(first, nullptr);
    std::vector<std::string> got;
    const MimicRecord* prev = nullptr;
    // The walk checks the links in both directions: each record must point back to the one visited
    // before it, and the first to null.
    for (const MimicRecord* r = first; r; prev = r, r = r->next) {
        EXPECT_EQ(r->previous, prev);
        EXPECT_EQ(r->engine, ctx);
        got.push_back(summary(r));
    }
    // Comparing the summaries as one list checks the number of records, their order and their
    // fields together.
    EXPECT_EQ(got, (std::vector<std::string>{
                       "1:X,5.000000,1", "2:Z,-20.000000,3", "3:B,0.000000,2", "4:B,0.000000,0", "5:0.500000",
                       "6:FIXTURE_1.ORIGIN_X=2.5", "7:none", "13:TOOL 1>SPINDLE", "15:1000.000000",
                       "16:1.000000", "18:DOOR,0.000000,0.000000,100.000000",
                       "21:DOOR,1.000000,0.000000,0.000000", "22:DOOR,0", "23:DOOR,0.300000",
                       "25:MAGAZINE,4,0.000000,15.000000"}));
    EXPECT_TRUE(g_messages.empty());
    // A copy taken from the list is the caller's; the list stays the context's.
    ZelAPI_DeleteMim(ZelAPI_CopyMimic(first->next), ctx);
    // Backslashes of the builder's paths and a second read: each list lives until the context goes.
    std::string winPath = ZEL_TESTDATA_DIR "\\mimic\\ALL_TYPES.TXT";
    // The path differs from the real one in its separators and in the case of the file name, and
    // must still be found.
    MimicRecord* again = ZelAPI_ReadMimicFile(winPath.c_str(), ctx);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, first);
    // The second read must not have released or changed the first list.
    EXPECT_EQ(summary(first), "1:X,5.000000,1");
}

TEST_F(Mimic, AFileListIsReleasedWholeThroughItsFirstRecord) {
    MimicRecord* first = ZelAPI_ReadMimicFile(ZEL_TESTDATA_DIR "/mimic/all_types.txt", ctx);
    MimicRecord* kept = ZelAPI_ReadMimicFile(ZEL_TESTDATA_DIR "/mimic/all_types.txt", ctx);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(kept, nullptr);
    // The context forgets the released list and frees only the other one when it goes.
    ZelAPI_DeleteMim(first, ctx);
    // The other list must still be readable after the first one was released whole.
    EXPECT_EQ(summary(kept), "1:X,5.000000,1");
    EXPECT_TRUE(g_messages.empty());
}

TEST_F(Mimic, DamagedFilesAreRefusedWholeWithTheirLine) {
    // Each case names the line the message has to give. Lines are counted from 1 with the header
    // included, and a line ending in CR LF counts once.
    struct Case {
        const char* why;
        std::string content;
        const char* where;
        const char* message;
    };
    // The binary case passes its length, 12 + 8 + 4 = 24 bytes, because a plain literal would end
    // at the zero byte. The long line is a comment of more than 1 MiB, so it is refused for its
    // length although its content would not matter.
    const std::vector<Case> cases = {
        {"no header", "AXIS_INC \"X\" 5\n", "line 1", "file damaged"},
        {"newer version", "#ZELMIMIC 2\nREFRESH\n", "line 1", "newer version"},
        {"missing value", "#ZELMIMIC 1\nREFRESH\nAXIS_INC \"X\"\n", "line 3", "file damaged"},
        {"unknown record", "#ZELMIMIC 1\r\nREFRESH\r\nJUMP 1\r\n", "line 3", "file damaged"},
        {"not a number", "#ZELMIMIC 1\nFEED fast\n", "line 2", "file damaged"},
        {"not whole", "#ZELMIMIC 1\nSHOW \"A\" 1.5\n", "line 2", "file damaged"},
        {"int overflow", "#ZELMIMIC 1\nCHAIN \"M\" 99999999999 0 1\n", "line 2", "file damaged"},
        {"unquoted name", "#ZELMIMIC 1\nAXIS_POS X 5\n", "line 2", "file damaged"},
        {"open text", "#ZELMIMIC 1\nVALUE \"A.B 2\n", "line 2", "file damaged"},
        {"extra field", "#ZELMIMIC 1\nREFRESH now\n", "line 2", "file damaged"},
        {"binary", std::string("#ZELMIMIC 1\nREFRESH\n\x01\x00\x02\n", 24), "line 3", "file damaged"},
        {"long line", "#ZELMIMIC 1\nREFRESH\n# " + std::string((1 << 20) + 1, 'x') + "\n", "line 3",
         "file damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Emptied for each case so that exactly one message per file can be demanded.
        g_messages.clear();
        std::string path = write(c.content);
        // Several files hold a valid REFRESH before the damaged line, yet the result is null: no
        // partial list is returned.
        EXPECT_EQ(ZelAPI_ReadMimicFile(path.c_str(), ctx), nullptr);
        ASSERT_EQ(g_messages.size(), 1u);
        EXPECT_NE(g_messages[0].find(c.where), std::string::npos) << g_messages[0];
        EXPECT_NE(g_messages[0].find(c.message), std::string::npos) << g_messages[0];
    }
}

TEST_F(Mimic, EmptyAndMissingFiles) {
    // A file without records gives null as well, but no message, so null alone does not mean
    // failure. A header of 1.0 is read like 1, and comments and blank lines are skipped.
    for (const char* content : {"", "#ZELMIMIC 1\n", "#ZELMIMIC 1.0\n# nothing\n\n"}) {
        EXPECT_EQ(ZelAPI_ReadMimicFile(write(content).c_str(), ctx), nullptr);
    }
    EXPECT_TRUE(g_messages.empty());
    EXPECT_EQ(ZelAPI_ReadMimicFile("/nonexistent/mimic.txt", ctx), nullptr);
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_NE(g_messages[0].find("cannot be opened"), std::string::npos);
}

TEST_F(Mimic, AxesAddedAroundATest) {
    // The builder adds one axis per world axis (names may repeat) and gives each its index.
    const std::pair<const char*, int> world[] = {{"X", 1}, {"Y", 2}, {"X", 3}};
    // AddEngn makes a new axis even when the name exists, unlike NewEngin. The index is set
    // straight after each addition because the name then refers to the latest axis of that name:
    // the second X gets 3 and the first keeps 1.
    for (auto [name, index] : world) {
        ASSERT_NE(ZelAPI_POST_AddEngn(ctx, name), nullptr);
        ZelAPI_SetEnginIndex(name, index, ctx);
    }
    // The axes are listed as name and index in list order, so one comparison shows which axis of a
    // repeated name was touched.
    auto indices = [&] {
        std::vector<std::string> out;
        for (ZelAxis* a = ctx->mach->axes; a; a = a->next) out.push_back(std::string(a->name) + std::to_string(a->index));
        return out;
    };
    EXPECT_EQ(indices(), (std::vector<std::string>{"X1", "Y2", "X3"}));
    // The machine-function test uses the two-argument form: the context of the latest AddEngn.
    GlVar other = ZelAPI_CreatGlobalVar();
    ZelAPI_POST_AddEngn(other, "C");
    // Without a context argument the call goes to the other context, as that one added an axis
    // last.
    ZelAPI_SetEnginIndex("C", 9);
    EXPECT_EQ(other->mach->axes->index, 9);
    ZelAPI_DeleteGlobalVar(other);
    g_messages.clear();
    // With the remembered context deleted, the call must report an error and must not fall back on
    // the context that is still there, whose indices stay the same.
    ZelAPI_SetEnginIndex("X", 4); // that context is gone
    EXPECT_EQ(g_messages.size(), 1u);
    EXPECT_EQ(indices(), (std::vector<std::string>{"X1", "Y2", "X3"}));
    // Removal takes the most recent axis of the name.
    EXPECT_EQ(ZelAPI_POST_DelEngn(ctx, "x"), 1);
    // The name was given in lower case and still matched. X3 is gone and X1 remains.
    EXPECT_EQ(indices(), (std::vector<std::string>{"X1", "Y2"}));
    // A name that no axis has returns 0 and leaves the list alone.
    EXPECT_EQ(ZelAPI_POST_DelEngn(ctx, "Z"), 0);
    EXPECT_EQ(ZelAPI_POST_DelEngn(ctx, "X"), 1);
    EXPECT_EQ(ZelAPI_POST_DelEngn(ctx, "Y"), 1);
    EXPECT_EQ(ctx->mach->axes, nullptr);
    ZelAPI_POST_AddEngn(ctx, "LEFT"); // freed with the context
}

} // namespace
