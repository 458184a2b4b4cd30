/*
 * Buffers text between callers and a CFile, in the one direction fixed at construction. When
 * storing, WriteString fills m_buf up to m_pos and Flush hands it to the file; when loading, Fill
 * refills m_buf, with m_pos as the read position and m_len as the end of the valid bytes. Line
 * readers hand out pointers into m_buf or m_line, which hold only until the next read. Closing the
 * archive does not close the CFile, so a save still needs CFile::Close afterwards.
 */
#include "fw/Archive.h"

#include <cstring>
#include <exception>

#include "fw/Diagnostics.h"

CArchive::CArchive(CFile* pFile, UINT nMode, int nBufSize)
    : m_pFile(pFile), m_loading((nMode & load) != 0), m_exceptionsAtStart(std::uncaught_exceptions()),
      m_buf(static_cast<std::size_t>(nBufSize > 0 ? nBufSize : 4096)) {
    if (!m_pFile || m_pFile->m_fd < 0) AfxThrowFileException(CFileException::invalidFile);
}

CArchive::~CArchive() {
    if (m_closed || m_loading) return;
    // Compared with the count at construction, not with zero: an archive built while an exception
    // is already unwinding (count 1 at start, 1 now) still flushes.
    if (std::uncaught_exceptions() > m_exceptionsAtStart) {
        Abort();
        return;
    }
    try {
        Flush();
    } catch (const CFileException& e) {
        // A destructor must not throw, so the failure is recorded on the file instead.
        m_pFile->MarkSaveFailed();
        fw::TraceFormat("CArchive: %s\n", e.GetMessageText().c_str());
    }
}

void CArchive::WriteString(LPCTSTR lpsz) {
    if (m_loading || m_closed) AfxThrowFileException(CFileException::invalidFile, -1, m_pFile->GetFilePath());
    if (!lpsz) return;
    std::size_t n = std::strlen(lpsz);
    while (n > 0) {
        // Flushed only when more text needs room: with 4096 bytes, m_pos 4000 and n 200, 96 bytes
        // are copied, the buffer is flushed, then 104 follow.
        if (m_pos == m_buf.size()) Flush();
        const std::size_t chunk = std::min(n, m_buf.size() - m_pos);
        std::memcpy(m_buf.data() + m_pos, lpsz, chunk);
        m_pos += chunk;
        lpsz += chunk;
        n -= chunk;
    }
}

bool CArchive::Fill() {
    if (m_eof) return false;
    m_len = m_pFile->Read(m_buf.data(), static_cast<UINT>(m_buf.size()));
    m_pos = 0;
    if (m_len == 0) m_eof = true;
    return m_len > 0;
}

BOOL CArchive::ReadString(CString& rString) {
    const char* data;
    std::size_t n;
    if (!ReadLine(data, n)) return FALSE;
    // Copied into the caller's string, reusing its storage: no allocation per line.
    std::memcpy(rString.GetBufferSetLength(static_cast<int>(n)), data, n);
    return TRUE;
}

BOOL CArchive::ReadLineSlow(const char*& data, std::size_t& length) {
    if (!m_loading || m_closed)
        AfxThrowFileException(CFileException::invalidFile, -1, m_pFile->GetFilePath());
    // After a refill the line may lie whole in the buffer.
    if ((m_pos < m_len || Fill()) && LineInBuffer(data, length)) return TRUE;
    return ReadLineAcrossFills(data, length);
}

BOOL CArchive::TakeBufferedLines(const char*& data, std::size_t& length) {
    if (!m_loading || m_closed || m_pos >= m_len) return FALSE;
    const char* start = m_buf.data() + m_pos;
    const void* nl = memrchr(start, '\n', m_len - m_pos);
    // Takes everything up to the last line end in the buffer: "a\nb\nc" yields 4 bytes and leaves
    // "c" for the line readers. Line ends stay in the data.
    if (!nl) return FALSE;
    data = start;
    length = static_cast<std::size_t>(static_cast<const char*>(nl) - start) + 1;
    m_pos += length;
    return TRUE;
}

// A line that runs past the end of the buffer (or the last line, without a line end) is gathered in
// m_line over as many refills as it takes.
BOOL CArchive::ReadLineAcrossFills(const char*& data, std::size_t& length) {
    m_line.clear();
    bool any = false;
    for (;;) {
        if (m_pos == m_len && !Fill()) break;
        // Tells an empty line from the end of the file, as both leave m_line empty.
        any = true;
        const char* start = m_buf.data() + m_pos;
        const void* nl = std::memchr(start, '\n', m_len - m_pos);
        if (nl) {
            const std::size_t n = static_cast<std::size_t>(static_cast<const char*>(nl) - start);
            m_line.append(start, n);
            m_pos += n + 1;
            // Checked on the gathered line, so a "\r" that ended the previous buffer is removed
            // too.
            if (!m_line.empty() && m_line.back() == '\r') m_line.pop_back();
            break;
        }
        m_line.append(start, m_len - m_pos);
        m_pos = m_len;
    }
    data = m_line.data();
    length = m_line.size();
    return any ? TRUE : FALSE;
}

void CArchive::Flush() {
    if (m_loading || m_pos == 0) return;
    const std::size_t n = m_pos;
    // Reset before the write, so that after a throw the destructor does not send the same bytes
    // again.
    m_pos = 0;
    m_pFile->Write(m_buf.data(), static_cast<UINT>(n));
}

void CArchive::Close() {
    if (m_closed) return;
    if (!m_loading) Flush();
    m_closed = true;
}

void CArchive::Abort() {
    if (m_closed) return;
    m_closed = true;
    m_pos = 0;
    if (!m_loading) m_pFile->MarkSaveFailed();
}
