/*
 * Runs CArchive over real files in a temporary folder, reading lines, writing text and abandoning
 * saves part way. Reading is done twice, once into CString and once through views into the
 * archive's buffer, and both must give the same lines whatever the buffer size. For saving, the
 * new content replaces the old file only when the archive and then the file have both been closed.
 */
#include "fw/Archive.h"

#include <stdexcept>
#include <vector>

#include "TempFolder.h"

namespace {

// Checks Open with EXPECT because gtest's fatal assertions return without a value and so need a
// void function.
std::vector<std::string> ReadAll(const std::string& path, int bufSize = 4096) {
    CFile file;
    EXPECT_TRUE(file.Open(path.c_str(), CFile::modeRead | CFile::typeBinary));
    CArchive ar(&file, CArchive::load, bufSize);
    std::vector<std::string> lines;
    CString line;
    while (ar.ReadString(line))
        lines.push_back(line.str());
    ar.Close();
    file.Close();
    return lines;
}

// The same lines through ReadLine's views of the archive's buffer.
std::vector<std::string> ReadAllViews(const std::string& path, int bufSize) {
    CFile file;
    EXPECT_TRUE(file.Open(path.c_str(), CFile::modeRead | CFile::typeBinary));
    CArchive ar(&file, CArchive::load, bufSize);
    std::vector<std::string> lines;
    const char* data;
    std::size_t length;
    // Each view is copied before the next call, which may refill the buffer it points into.
    while (ar.ReadLine(data, length))
        lines.emplace_back(data, length);
    // At the end of the input ReadLine returns false and also sets the length to zero.
    EXPECT_EQ(length, 0u);
    return lines;
}

// The expected lines hold the text without its line ends. Only "\n" and "\r\n" end a line, so a
// lone "\r" stays part of it.
struct ReadCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
};

} // namespace

class ArchiveTest : public TempFolderTest {};

TEST_F(ArchiveTest, ReadStringStripsLineEnds) {
    const std::vector<ReadCase> cases = {
        {"crlf", "// Version: 1.25\r\nC3dColor {\r\n}\r\n", {"// Version: 1.25", "C3dColor {", "}"}},
        {"lf", "a\nb\n", {"a", "b"}},
        {"mixed", "a\r\nb\nc\r\n", {"a", "b", "c"}},
        {"last line without end", "a\r\nlast", {"a", "last"}},
        {"empty lines kept", "\r\n\nx\r\n", {"", "", "x"}},
        {"empty file", "", {}},
        {"lone CR stays", "a\rb\r\n", {"a\rb"}},
    };
    for (const auto& c : cases) {
        WriteBytes("in.txt", c.bytes);
        EXPECT_EQ(ReadAll(Path("in.txt")), c.lines) << c.name;
        // A tiny buffer makes lines and "\r\n" pairs straddle buffer refills.
        EXPECT_EQ(ReadAll(Path("in.txt"), 3), c.lines) << c.name << " (small buffer)";
        for (int bufSize : {3, 4096})
            EXPECT_EQ(ReadAllViews(Path("in.txt"), bufSize), c.lines) << c.name << " (views, buffer " << bufSize << ")";
    }
}

TEST_F(ArchiveTest, WriteStringWritesBytesAsGivenAndRoundTrips) {
    const std::string path = Path("out.zelmdl");
    // Longer than two of the 4096-byte buffers that ReadAll uses, so reading this line back has to
    // join pieces from several refills.
    const std::string longLine(10000, 'x');
    {
        CFile file;
        ASSERT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary));
        CArchive ar(&file, CArchive::store);
        EXPECT_TRUE(ar.IsStoring());
        EXPECT_FALSE(ar.IsLoading());
        EXPECT_EQ(ar.GetFile()->GetFilePath(), CString(path.c_str()));
        ar.WriteString("// Version: 1.25\r\n");
        ar.WriteString("no end ");
        ar.WriteString("here\r\n");
        ar.WriteString((longLine + "\r\n").c_str());
        ar.WriteString("tail");
        // The archive closes before the file, so that its buffered text is in the file when the
        // file's own Close puts the new content in place.
        ar.Close();
        file.Close();
    }
    EXPECT_EQ(ReadBytes("out.zelmdl"), "// Version: 1.25\r\nno end here\r\n" + longLine + "\r\ntail");
    EXPECT_EQ(ReadAll(path), (std::vector<std::string>{"// Version: 1.25", "no end here", longLine, "tail"}));
}

TEST_F(ArchiveTest, InterruptedSaveKeepsOldFile) {
    WriteBytes("model.zelmdl", "old\r\n");
    const std::string path = Path("model.zelmdl");

    // An exception out of the writer: the archive dies during unwinding and the caller closes the file.
    {
        CFile file;
        ASSERT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary));
        try {
            // The text is 44 bytes against a 16-byte buffer, so it cannot all be waiting in the
            // archive when the exception comes. Even with content already passed on, the old file
            // must survive.
            CArchive ar(&file, CArchive::store, 16);
            ar.WriteString("new content that is longer than the buffer\r\n");
            throw std::runtime_error("writer failed");
        } catch (const std::runtime_error&) {
        }
        // The file is closed properly here, but its archive never was, and that alone must keep
        // the new content from replacing the old.
        file.Close();
    }
    EXPECT_EQ(ReadBytes("model.zelmdl"), "old\r\n");

    // A file destroyed without Close() is an abandoned save.
    {
        CFile file;
        ASSERT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary));
        CArchive ar(&file, CArchive::store);
        ar.WriteString("new\r\n");
        // The opposite case: the archive finishes, but the file goes out of scope without its
        // Close.
        ar.Close();
    }
    EXPECT_EQ(ReadBytes("model.zelmdl"), "old\r\n");
    EXPECT_EQ(EntryCount(), 1u) << "temporary file left behind";
}

TEST_F(ArchiveTest, WrongDirectionAndClosedFileThrow) {
    WriteBytes("in.txt", "a\r\n");
    CFile file;
    ASSERT_TRUE(file.Open(Path("in.txt").c_str(), CFile::modeRead));
    {
        CArchive ar(&file, CArchive::load);
        // The direction is fixed by the constructor, so a loading archive refuses to write.
        EXPECT_THROW(ar.WriteString("x"), CFileException);
    }
    file.Close();
    try {
        // The constructor itself has to throw; FAIL is reached only if it accepts the closed file.
        CArchive ar(&file, CArchive::load);
        FAIL() << "archive on a closed file";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::invalidFile);
    }
}

TEST_F(ArchiveTest, BufferedLinesAreTakenWholeAndGivenBack) {
    WriteBytes("in.txt", "a\r\nbb\nccc\r\ntail");
    CFile file;
    ASSERT_TRUE(file.Open(Path("in.txt").c_str(), CFile::modeRead | CFile::typeBinary));
    CArchive ar(&file, CArchive::load);
    const char* data;
    std::size_t length;
    EXPECT_FALSE(ar.TakeBufferedLines(data, length)); // nothing buffered before the first read
    ASSERT_TRUE(ar.ReadLine(data, length));
    EXPECT_EQ(std::string(data, length), "a");
    ASSERT_TRUE(ar.TakeBufferedLines(data, length));
    EXPECT_EQ(std::string(data, length), "bb\nccc\r\n"); // through the last line end, not the tail
    // The block taken is 8 bytes, "bb\nccc\r\n". Giving back the last 5, "ccc\r\n", makes them the
    // next line to be read, so the count must fall on a line start.
    ar.GiveBackBufferedLines(5);
    ASSERT_TRUE(ar.ReadLine(data, length));
    EXPECT_EQ(std::string(data, length), "ccc");
    EXPECT_FALSE(ar.TakeBufferedLines(data, length)); // the tail has no line end
    ASSERT_TRUE(ar.ReadLine(data, length));
    EXPECT_EQ(std::string(data, length), "tail");
    // After the tail both calls report the end in the same way.
    EXPECT_FALSE(ar.ReadLine(data, length));
    EXPECT_FALSE(ar.TakeBufferedLines(data, length));
}
