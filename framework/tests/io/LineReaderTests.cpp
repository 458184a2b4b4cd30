/*
 * Runs fw::LineReader over small files and compares each returned piece: its text, whether it was
 * cut, and its line number. ReadAll writes the bytes and reads until ReadLine answers false, so a
 * case is one row of input and expected pieces. A maximum of 0 sets no limit.
 */
#include "fw/LineReader.h"

#include "TempFolder.h"

namespace {

struct Piece {
    std::string text;
    bool cut;
    int line;
    bool operator==(const Piece&) const = default;
};

// Lets a failed comparison print readable pieces, such as "abc" cut @1.
std::ostream& operator<<(std::ostream& os, const Piece& p) {
    return os << '"' << p.text << '"' << (p.cut ? " cut" : "") << " @" << p.line;
}

} // namespace

class LineReaderTest : public TempFolderTest {
protected:
    std::vector<Piece> ReadAll(const std::string& bytes, std::size_t maxLength) {
        WriteBytes("job.job", bytes);
        fw::LineReader reader(maxLength);
        EXPECT_TRUE(reader.Open(Path("job.job").c_str()));
        std::vector<Piece> out;
        CString line;
        while (reader.ReadLine(line))
            out.push_back({line.str(), reader.WasCut(), reader.LineNumber()});
        // ReadLine answers false at the end and on an error alike; Failed tells them apart.
        EXPECT_FALSE(reader.Failed());
        return out;
    }
};

TEST_F(LineReaderTest, LinesAndPieces) {
    struct Case {
        const char* name;
        std::string bytes;
        std::size_t max;
        std::vector<Piece> pieces;
    };
    const std::vector<Case> cases = {
        {"crlf and lf",
         "Project=a.prj\r\nInput=b\n",
         0,
         {{"Project=a.prj", false, 1}, {"Input=b", false, 2}}},
        {"last line without end", "a\r\nb", 0, {{"a", false, 1}, {"b", false, 2}}},
        {"empty file", "", 0, {}},
        {"long line in pieces",
         "abcdefgh\r\nxy\n",
         3,
         {{"abc", true, 1}, {"def", true, 1}, {"gh", false, 1}, {"xy", false, 2}}},
        {"exact fit gives no empty piece", "abc\r\nd\n", 3, {{"abc", false, 1}, {"d", false, 2}}},
        {"long line of any length", std::string(20000, 'q') + "\n", 0, {{std::string(20000, 'q'), false, 1}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadAll(c.bytes, c.max), c.pieces) << c.name;
}

TEST_F(LineReaderTest, MissingFileReportsCause) {
    fw::LineReader reader;
    CFileException e;
    EXPECT_FALSE(reader.Open(Path("no/such.job").c_str(), &e));
    EXPECT_EQ(e.m_cause, CFileException::badPath);
    CString line;
    // After a failed Open a read loop would end at once, as with an empty file; only Failed shows
    // the difference.
    EXPECT_FALSE(reader.ReadLine(line));
    EXPECT_TRUE(reader.Failed());
}
