/*
 * Reads a file in blocks of 8192 bytes and hands out its lines without their line ends.
 * ReadPhysicalLine collects one whole line, however many blocks it spans; ReadLine holds that line
 * in m_pending and gives it out in pieces when it exceeds m_maxLength. Open first calls Close, so
 * nothing of an earlier file is left in the shared buffer and flags.
 */
#include "fw/LineReader.h"

#include <cstring>

fw::LineReader::LineReader(std::size_t maxLength) : m_maxLength(maxLength) {}

BOOL fw::LineReader::Open(const char* path, CFileException* pError) {
    Close();
    if (!m_file.Open(path, CFile::modeRead | CFile::typeBinary, pError)) return FALSE;
    m_path = m_file.GetFilePath();
    return TRUE;
}

void fw::LineReader::Close() {
    m_file.Abort();
    m_buf.clear();
    m_pos = 0;
    m_pending.clear();
    m_havePending = m_cut = m_eof = m_failed = false;
    m_lineNumber = 0;
}

bool fw::LineReader::ReadPhysicalLine(std::string& line) {
    line.clear();
    bool any = false;
    for (;;) {
        if (m_pos == m_buf.size()) {
            if (m_eof) break;
            m_buf.resize(8192);
            try {
                m_buf.resize(m_file.Read(m_buf.data(), static_cast<UINT>(m_buf.size())));
            } catch (const CFileException&) {
                m_buf.clear();
                m_failed = m_eof = true;
                return false;
            }
            m_pos = 0;
            if (m_buf.empty()) {
                m_eof = true;
                break;
            }
        }
        any = true;
        const std::size_t nl = m_buf.find('\n', m_pos);
        if (nl != std::string::npos) {
            line.append(m_buf, m_pos, nl - m_pos);
            m_pos = nl + 1;
            // Tested on the collected line, not on the block, so a "\r" that ended the previous
            // block is removed too.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            return true;
        }
        line.append(m_buf, m_pos, std::string::npos);
        m_pos = m_buf.size();
    }
    // A last line without "\n" still counts: "a\nb" gives two lines, "a\n" only one.
    return any;
}

bool fw::LineReader::ReadLine(CString& line) {
    if (!m_havePending) {
        if (!ReadPhysicalLine(m_pending)) return false;
        m_havePending = true;
        ++m_lineNumber;
    }
    // With a limit of 4, "abcdefghij" comes out as "abcd", "efgh" and "ij"; m_cut is true, true,
    // then false, and m_lineNumber rises only once. A limit of 0 means no limit.
    if (m_maxLength == 0 || m_pending.size() <= m_maxLength) {
        line = CString(std::move(m_pending));
        m_pending.clear();
        m_havePending = false;
        m_cut = false;
        return true;
    }
    line = CString(m_pending.substr(0, m_maxLength));
    m_pending.erase(0, m_maxLength);
    m_cut = true;
    return true;
}
