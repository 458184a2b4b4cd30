/*
 * Runs the file side of the API and `zel::AtomicFile` against real files, along with the text
 * lists and path helpers that need no disk. Tests built on `TempDir` work in a folder of their
 * own, and `ReadAll` gives back what reached the disk. Writer tests build the expected bytes in
 * memory next to the writes and compare the two after `Commit`. Until then the target must keep
 * its old contents, whether the writer is later committed, discarded or fails.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "base/streams.h"
#include "zelapi.h"

namespace fs = std::filesystem;

namespace {

// Reads in binary so that line ends compare byte for byte. A file that cannot be opened reads as
// an empty string.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class TempDir : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time apart, and the test name
        // keeps the tests of one program apart.
        dir_ = fs::temp_directory_path() / ("zelbase_" + std::to_string(::getpid()) + "_" +
                                            testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run with the same process id may have left; the entry counts
        // below rely on an empty folder.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

// Lists the texts from the first node on, starting from any node. `n` begins at -1, so a count
// that was never set cannot pass as an empty list, and it must agree with the walk along `next`.
std::vector<std::string> Texts(ZelStrNode* any) {
    int n = -1;
    ZelStrNode* first = nullptr;
    ZelAPI_POST_cnttlist(&n, &first, any);
    std::vector<std::string> out;
    for (ZelStrNode* p = first; p; p = p->next) out.push_back(p->text);
    EXPECT_EQ(static_cast<int>(out.size()), n);
    return out;
}

TEST(TextLists, AnyNodeReachesTheWholeList) {
    ZelStrNode* head = ZelAPI_POST_AddToList(nullptr, "A");
    ZelStrNode* b = ZelAPI_POST_AddToList(head, "B");
    ZelStrNode* c = ZelAPI_POST_AddToList(head, nullptr);  // appended at the tail, never a null text
    ZelStrNode* d = ZelAPI_POST_AddToList(b, "D");         // any node: still the tail
    EXPECT_EQ(c->prev, b);
    EXPECT_EQ(d->prev, c);
    const std::vector<std::string> all = {"A", "B", "", "D"};
    for (ZelStrNode* any : {head, b, c, d}) EXPECT_EQ(Texts(any), all);
    ZelStrNode* m = ZelAPI_POST_BuildMes(head, "M");  // inserted right after the line given
    EXPECT_EQ(Texts(d), (std::vector<std::string>{"A", "M", "B", "", "D"}));
    EXPECT_EQ(m->next, b);
    ZelAPI_POST_DspModl(c);  // freed from a middle node (AddressSanitizer checks for leaks)
    // A null node counts as an empty list, and the pointer for the first node may be null too.
    int n = -1;
    ZelAPI_POST_cnttlist(&n, nullptr, nullptr);
    EXPECT_EQ(n, 0);
}

TEST(Paths, RelativeAndAbsoluteNames) {
    char buf[ZEL_PATH_BUFFER];
    // The folder may come with or without its trailing slash, and backslashes in the name come out
    // as slashes.
    EXPECT_EQ(ZelAPI_GetAbsoluteFilename(buf, "/w/models/", "stl\\part.stl"), 1);
    EXPECT_STREQ(buf, "/w/models/stl/part.stl");
    EXPECT_EQ(ZelAPI_GetAbsoluteFilename(buf, "/w/models", "/abs/x.stl"), 1);
    EXPECT_STREQ(buf, "/abs/x.stl");
    // On failure the result is 0 and the buffer holds an empty string, never a partial path.
    EXPECT_EQ(ZelAPI_GetAbsoluteFilename(buf, "/w", ""), 0);
    EXPECT_STREQ(buf, "");
    std::string longName(2000, 'a');
    EXPECT_EQ(ZelAPI_GetAbsoluteFilename(buf, "/w", longName.c_str()), 0) << "never overruns the buffer";
    EXPECT_STREQ(buf, "");

    char* rel = ZelAPI_GetRelativeFilename("/w/models/", "/w/models/stl/part.stl", nullptr);
    ASSERT_NE(rel, nullptr);
    EXPECT_STREQ(rel, "stl/part.stl");
    ZelAPI_POST_Free(reinterpret_cast<void**>(&rel));
    // Both names share `\w`, so one `..` leaves `a` and `b/x.stl` follows. The result is a heap
    // string that the caller frees.
    rel = ZelAPI_GetRelativeFilename("\\w\\a\\", "\\w\\b\\x.stl", nullptr);
    ASSERT_NE(rel, nullptr);
    EXPECT_STREQ(rel, "../b/x.stl");
    ZelAPI_POST_Free(reinterpret_cast<void**>(&rel));
    EXPECT_EQ(ZelAPI_GetRelativeFilename("/w/a", "/z/x.stl", nullptr), nullptr) << "only the root shared";
    EXPECT_EQ(ZelAPI_GetRelativeFilename("", "/z/x.stl", nullptr), nullptr);

    // Nonzero means the name carries a folder or a drive; a bare file name gives 0.
    EXPECT_NE(ZelAPI_POST_IsDirect("prj\\a.lib"), 0);
    EXPECT_NE(ZelAPI_POST_IsDirect("C:a.lib"), 0);
    EXPECT_EQ(ZelAPI_POST_IsDirect("a.lib"), 0);
}

TEST_F(TempDir, ExistsAndCountsWithCaseFallback) {
    std::ofstream(dir_ / "Input.APT") << "GOTO/1\nGOTO/2\r\nFINI";
    // Differs from the name on disk in case only, so on a case-sensitive file system an exact
    // lookup alone would miss it.
    std::string asTyped = (dir_ / "input.apt").string();
    EXPECT_NE(ZelAPI_POST_SioExist(nullptr, asTyped.c_str()), 0);
    EXPECT_EQ(ZelAPI_POST_FlCnt(nullptr, asTyped.c_str()), 3);
    // A missing file counts 0 lines, the same as an empty one, so only the exist call tells them
    // apart.
    EXPECT_EQ(ZelAPI_POST_SioExist(nullptr, (dir_ / "none.apt").c_str()), 0);
    EXPECT_EQ(ZelAPI_POST_FlCnt(nullptr, (dir_ / "none.apt").c_str()), 0);
}

// A last line without its newline counts; lines run across the reader's 64 KiB blocks.
TEST_F(TempDir, CountsLinesOfAnyLength) {
    const std::string longLine(70000, 'x');
    struct Case {
        std::string text;
        int lines;
    } cases[] = {
        {"", 0},
        {"\n", 1},
        {"\n\n", 2},
        {"GOTO/1", 1},
        {longLine + "\n" + longLine, 2},
        {std::string(65535, 'x') + "\n" + std::string(65536, '\n'), 65537},
    };
    // In the last case 65535 letters and a newline fill the first 65536-byte block exactly, and
    // the second block is all newlines: 1 + 65536 = 65537 lines.
    for (const Case& c : cases) {
        const std::string path = (dir_ / "count.apt").string();
        std::ofstream(path, std::ios::binary) << c.text;
        EXPECT_EQ(ZelAPI_POST_FlCnt(nullptr, path.c_str()), c.lines) << c.text.size() << " bytes";
    }
}

TEST_F(TempDir, StreamWritesOnCloseOnly) {
    GlVar ctx = ZelAPI_CreatGlobalVar();
    const fs::path file = dir_ / "report.txt";
    std::ofstream(file) << "old";
    ZelStream* s = ZelAPI_POST_SiOpen(ctx, file.c_str(), "w", 20480, 1, 0);
    ASSERT_NE(s, nullptr);
    // The path alone decides here: other arguments on the second open do not matter. Opens are not
    // counted either, as the single close below ends the stream.
    EXPECT_EQ(ZelAPI_POST_SiOpen(ctx, file.c_str(), "w", 20480, 2, 1), s) << "an open path gives its stream";
    int one = 1, status = -1;
    // The fourth argument is the line end put after the text; null adds nothing, which is why the
    // file ends in "no end" without a newline.
    EXPECT_EQ(ZelAPI_POST_SioWrite(s, "line 1", &one, "\n", nullptr, &status), 1);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ZelAPI_POST_SioWrite(s, "no end", &one, nullptr, nullptr, &status), 1);
    EXPECT_EQ(ReadAll(file), "old") << "the old file stays until the stream is closed";
    EXPECT_EQ(ZelAPI_POST_SioClose(ctx, file.c_str()), 1);
    EXPECT_EQ(ReadAll(file), "line 1\nno end");
    EXPECT_EQ(ZelAPI_POST_SioClose(ctx, file.c_str()), 0) << "not open any more";
    ZelAPI_DeleteGlobalVar(ctx);
}

// Lines of every short and some long lengths, with a one-byte end, run across the writer's
// 64 KiB buffer and come out byte for byte.
TEST_F(TempDir, AtomicWriterLinesAcrossItsBuffer) {
    const fs::path file = dir_ / "lines.nc";
    std::string text(100, 'x');
    // A repeating alphabet makes a shifted, lost or doubled byte visible, which a run of one
    // letter would hide.
    for (size_t k = 0; k < text.size(); ++k) text[k] = static_cast<char>('A' + k % 26);
    std::string want;
    {
        zel::AtomicFile f;
        ASSERT_TRUE(f.Open(file.string()));
        for (int round = 0; round < 100; ++round)
            for (size_t n = 0; n <= 40; ++n) {
                // Lengths 0 to 39, then 90. With an offset of at most 6 the line ends by byte 96,
                // inside the 100-byte text.
                size_t len = n == 40 ? 90 : n;
                ASSERT_TRUE(f.WriteLine(text.data() + round % 7, len, n % 2 ? '\n' : ';'));
                want.append(text, round % 7, len);
                want += n % 2 ? '\n' : ';';
            }
        // Each round adds 780 + 90 text bytes and 41 ends, 911 in all, so 100 rounds give 91100
        // bytes and the buffer must have been flushed.
        ASSERT_GT(want.size(), 65536u);
        ASSERT_TRUE(f.Commit());
    }
    EXPECT_EQ(ReadAll(file), want);
}

// Lines written in place at the buffer's end, mixed with plain writes, with rooms of many sizes
// that run across the 64 KiB buffer: the buffer goes to the file when a room does not fit, a room
// larger than the buffer is refused, and every byte comes out in order.
TEST_F(TempDir, AtomicWriterLinesInPlaceAcrossItsBuffer) {
    const fs::path file = dir_ / "inplace.nc";
    std::string want;
    {
        zel::AtomicFile f;
        ASSERT_TRUE(f.Open(file.string()));
        // One byte over the buffer size is refused, yet the file stays usable: the lines below
        // still go through.
        EXPECT_EQ(f.LineRoom((1u << 16) + 1), nullptr);
        for (int k = 0; k < 6000; ++k) {
            const size_t most = k % 1000 == 999 ? (1u << 16) : 64 + k % 300;
            // Every third line is empty. Otherwise `n` is at most `most` - 64, so part of the room
            // is left unused; for `most` = 65 it is 0 or 1.
            const size_t n = k % 3 == 0 ? 0 : (k * 7) % (most - 63);
            if (k % 5 == 4) {
                ASSERT_TRUE(f.Write("ab", 2));
                want += "ab";
            }
            char* room = f.LineRoom(most);
            ASSERT_NE(room, nullptr) << k;
            std::memset(room, '-', most);  // the whole room may be written
            for (size_t b = 0; b < n; ++b) room[b] = static_cast<char>('A' + (k + b) % 26);
            // Only the first `n` bytes and the end character are kept; a dash in the file would
            // mean unused room had leaked into it.
            f.EndLineHere(n, k % 2 ? '\n' : ';');
            for (size_t b = 0; b < n; ++b) want += static_cast<char>('A' + (k + b) % 26);
            want += k % 2 ? '\n' : ';';
        }
        ASSERT_GT(want.size(), 3u << 16);
        ASSERT_TRUE(f.Commit());
        EXPECT_EQ(f.LineRoom(64), nullptr) << "a committed file takes no more";
    }
    EXPECT_EQ(ReadAll(file), want);
}

TEST_F(TempDir, AtomicWriterKeepsOldFileWhenWritingFails) {
    const fs::path file = dir_ / "project.prj";
    std::ofstream(file) << "good old contents";
    // Writes beyond the file size limit fail with EFBIG (the signal is ignored), as on a full disk.
    struct rlimit old;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // The default action of SIGXFSZ ends the process, so it must be ignored before the limit is
    // lowered.
    auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Only the soft limit drops. The hard limit stays, which lets the old value be restored
    // afterwards.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool committed;
    {
        zel::AtomicFile f;
        ASSERT_TRUE(f.Open(file.string()));
        std::string big(100000, 'x');
        // 100000 bytes exceed both the 64 KiB buffer and the 4096-byte limit, so the failure comes
        // before `Commit`. It must stick: later calls on the file fail too.
        f.Write(big);
        EXPECT_EQ(f.LineRoom(64), nullptr) << "a failed file takes no line in place";
        committed = f.Commit();
    }
    // Limit and signal handler belong to the whole process, so they go back before anything else
    // writes files.
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(committed);
    EXPECT_EQ(ReadAll(file), "good old contents");
    // The one regular file expected is `project.prj` itself.
    int entries = 0;
    for (auto& e : fs::directory_iterator(dir_)) entries += e.is_regular_file();
    EXPECT_EQ(entries, 1) << "no temporary file is left behind";
}

TEST_F(TempDir, AtomicWriterKeepsEveryByteOfSmallAndLargePieces) {
    // Pieces of many sizes, from single bytes to more than any buffer, in an order that crosses
    // buffer ends in every way; a discarded file leaves the old one as it was.
    const fs::path file = dir_ / "out.nc";
    std::ofstream(file) << "old";
    std::string expected;
    {
        zel::AtomicFile f;
        ASSERT_TRUE(f.Open(file.string()));
        // A fixed seed with wrapping unsigned arithmetic gives the same sizes on every run, so a
        // failure can be repeated.
        unsigned seed = 7;
        for (int k = 0; k < 3000; ++k) {
            seed = seed * 1103515245u + 12345u;
            // Sizes run from 0 to 96, and every 500th piece is larger than 64 KiB, such as 70499
            // bytes at `k` = 499.
            size_t n = (k % 500 == 499) ? 70000 + k : (seed >> 16) % 97;
            std::string piece(n, static_cast<char>('a' + k % 26));
            if (n) piece[n - 1] = '\n';
            ASSERT_TRUE(f.Write(piece));
            expected += piece;
        }
        // A second writer on the same target while `f` is still open: dropping it must harm
        // neither the old file nor what `f` has gathered.
        zel::AtomicFile dropped;
        ASSERT_TRUE(dropped.Open(file.string()));
        dropped.Write(expected);
        dropped.Discard();
        EXPECT_EQ(ReadAll(file), "old");
        ASSERT_TRUE(f.Commit());
    }
    EXPECT_EQ(ReadAll(file), expected);
}

TEST_F(TempDir, AtomicWriterReplacesAndKeepsPermissions) {
    const fs::path file = dir_ / "a.txt";
    std::ofstream(file) << "1";
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    zel::AtomicFile f;
    ASSERT_TRUE(f.Open(file.string(), true));  // append: starts from the old contents
    f.Write("2");
    ASSERT_TRUE(f.Commit());
    EXPECT_EQ(ReadAll(file), "12");
    // The new contents replace the file, but the mode set above must carry over to it.
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    zel::AtomicFile g;
    EXPECT_FALSE(g.Open((dir_ / "missing" / "x.txt").string())) << "folder must exist";
}

}  // namespace
