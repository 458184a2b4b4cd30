// Line-by-line reading of a text file for the fixed-buffer readers: accepts "\r\n" and "\n", and
// tells when a line was longer than the reader's limit.
#pragma once

#include <cstddef>
#include <string>

#include "fw/File.h"
#include "fw/String.h"

namespace fw {

class LineReader {
public:
    // maxLength 0 takes lines of any length. Otherwise a longer line comes in pieces of maxLength
    // bytes, each further piece as a line of its own, and WasCut() is true for every piece but the last.
    explicit LineReader(std::size_t maxLength = 0);

    BOOL Open(const char* path, CFileException* pError = nullptr);
    void Close();

    // The next line (or piece) without its line end; false at the end of the file or on a read
    // error (Failed() tells which). A last line without a line end is still returned.
    bool ReadLine(CString& line);
    bool WasCut() const { return m_cut; }
    bool Failed() const { return m_failed; }
    // Number of the line in the file that the last piece came from, from 1.
    int LineNumber() const { return m_lineNumber; }
    const CString& GetFilePath() const { return m_path; }

private:
    bool ReadPhysicalLine(std::string& line);

    std::size_t m_maxLength;
    CFile m_file;
    CString m_path;
    std::string m_buf;
    std::size_t m_pos = 0;
    std::string m_pending; // rest of a long line still to hand out
    bool m_havePending = false;
    bool m_cut = false;
    bool m_eof = false;
    bool m_failed = false;
    int m_lineNumber = 0;
};

} // namespace fw
