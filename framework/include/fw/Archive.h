// CArchive in text mode: lines over an open CFile. WriteString writes the bytes as given (writers put
// "\r\n" themselves); ReadString returns one line without "\r\n" or "\n". File errors propagate as
// CFileException. An archive destroyed by an exception marks its file's save as failed, so the old
// file stays as it was.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "fw/File.h"
#include "fw/String.h"
#include "fw/Types.h"

class CArchive {
public:
    enum Mode { store = 0, load = 1 };

    // The file must be open (CFileException invalidFile otherwise).
    CArchive(CFile* pFile, UINT nMode, int nBufSize = 4096);
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    BOOL IsLoading() const { return m_loading; }
    BOOL IsStoring() const { return !m_loading; }
    CFile* GetFile() const { return m_pFile; }

    void WriteString(LPCTSTR lpsz);
    // The next line; FALSE at the end of the file. A last line without a line end is still returned.
    BOOL ReadString(CString& rString);
    // The same line as a view: data points into the archive's own storage and stays valid until the
    // next read. FALSE (data empty) at the end of the file.
    BOOL ReadLine(const char*& data, std::size_t& length) {
        // Common case, inline: the whole line is in the buffer and is handed out where it lies.
        if (m_loading && !m_closed && LineInBuffer(data, length)) return TRUE;
        return ReadLineSlow(data, length);
    }

    // Every complete line buffered from the read position on, as one view ending with its last "\n";
    // the archive moves past them. FALSE, nothing taken, when no line ends in the buffer. The view
    // stays valid until the next read.
    BOOL TakeBufferedLines(const char*& data, std::size_t& length);
    // Gives back the last n bytes of what TakeBufferedLines handed out; only before any other read.
    void GiveBackBufferedLines(std::size_t n) {
        if (!m_closed && n <= m_pos) m_pos -= n;
    }

    // Writes what is buffered to the file.
    void Flush();
    // Flushes a storing archive; the file stays open (the caller closes it).
    void Close();
    // Drops what is buffered; a storing archive marks its file's save as failed.
    void Abort();

private:
    bool Fill();
    BOOL ReadLineSlow(const char*& data, std::size_t& length);
    // The next line when it lies whole in the buffer (data points into it); else false, nothing read.
    bool LineInBuffer(const char*& data, std::size_t& length) {
        if (m_pos >= m_len) return false;
        const char* start = m_buf.data() + m_pos;
        const void* nl = std::memchr(start, '\n', m_len - m_pos);
        if (!nl) return false;
        std::size_t n = static_cast<std::size_t>(static_cast<const char*>(nl) - start);
        m_pos += n + 1;
        if (n > 0 && start[n - 1] == '\r') --n;
        data = start;
        length = n;
        return true;
    }
    BOOL ReadLineAcrossFills(const char*& data, std::size_t& length);

    CFile* m_pFile;
    bool m_loading;
    bool m_closed = false;
    int m_exceptionsAtStart;
    std::vector<char> m_buf;
    std::size_t m_pos = 0; // next byte to read (load) / bytes buffered (store)
    std::size_t m_len = 0; // bytes in the buffer (load)
    bool m_eof = false;
    std::string m_line; // a line that runs over the end of the buffer
};
