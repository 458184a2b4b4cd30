// CFile and CFileException. Files are byte streams (no text-mode translation: writers put "\r\n"
// themselves). A file opened for writing is a save: the bytes go to a temporary file in the target's
// folder, and only a successful Close() renames it over the target. A save that fails, is aborted, or
// whose CFile is destroyed without Close() leaves the old file as it was.
//
// Paths may use '\' or '/' and carry a drive letter; a name that does not exist as written is looked
// up again without regard to letter case (FileSystem.h, ResolveExistingPath).
#pragma once

#include <functional>
#include <string>

#include "fw/Exceptions.h"
#include "fw/String.h"
#include "fw/Types.h"

class CFileException : public CException {
    DECLARE_DYNAMIC(CFileException)
public:
    enum {
        none,
        generic,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile
    };

    explicit CFileException(int cause = none, LONG lOsError = -1, LPCTSTR lpszFileName = nullptr);

    // The cause for an errno value (0 gives none, unknown values generic).
    static int ErrnoToException(int nErrno);
    [[noreturn]] static void ThrowErrno(int nErrno, LPCTSTR lpszFileName = nullptr);

    // The file name and the text of the cause.
    std::string GetMessageText() const override;

    int m_cause;
    LONG m_lOsError;
    CString m_strFileName;
};

[[noreturn]] void AfxThrowFileException(int cause, LONG lOsError = -1, LPCTSTR lpszFileName = nullptr);

namespace fw {

// The text of one cause ("The file could not be located!"); a cause outside 0..14 counts as generic.
const char* FileExceptionCauseText(int cause);
// "<context>\n <cause text>": a missing context counts as empty.
CString FileExceptionMessage(const CFileException& e, const char* context = nullptr);
// "<prefix>\n<cause text>": the model-file form.
CString ModelFileExceptionMessage(const CFileException& e, const char* prefix = nullptr);

// The program binds this to its message reporter (error icon, OK button); unbound, the reporters
// only build the text. Returns the previous binding.
using FileErrorReporter = std::function<void(const CString& text)>;
FileErrorReporter BindFileErrorReporter(FileErrorReporter reporter);

} // namespace fw

// Builds the message of the exception's cause, sends it to the bound reporter and returns it.
CString ReportFileException(const CFileException& e, LPCTSTR lpszContext = nullptr);
CString ReportModelFileException(const CFileException& e, LPCTSTR lpszPrefix = nullptr);

class CFile : public CObject {
    DECLARE_DYNAMIC(CFile)
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeCreate = 0x1000,
        typeText = 0x4000, // same bytes as typeBinary: no translation on this platform
        typeBinary = 0x8000,
    };

    CFile() = default;
    ~CFile() override;
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // modeRead opens an existing file; modeWrite (with or without modeCreate) starts a save that
    // replaces the whole file on Close(). On failure returns FALSE and fills pError when given.
    virtual BOOL Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr);

    // Bytes read; fewer than asked only at the end of the file. Errors throw CFileException.
    virtual UINT Read(void* lpBuf, UINT nCount);
    // All bytes or a CFileException (the save is then marked failed).
    virtual void Write(const void* lpBuf, UINT nCount);
    virtual void Flush();
    // Ends reading, or completes the save. A save already marked failed is discarded without a
    // second exception; a failure to complete it throws CFileException and leaves the old file.
    virtual void Close();
    // Closes without exceptions; a save is discarded.
    virtual void Abort();

    // Full path of the file (as found on disk) and its name.
    CString GetFilePath() const { return CString(m_path); }
    CString GetFileName() const;

    // Marks a running save as failed, so Close() discards it.
    void MarkSaveFailed() { m_failed = true; }

private:
    friend class CArchive;
    void Discard();

    int m_fd = -1;
    bool m_saving = false;
    bool m_failed = false;
    CString m_strFileName; // as the caller gave it, for exceptions
    std::string m_path;    // the file this CFile reads or replaces
    std::string m_tempPath;
};

namespace fw {
// The file a save writes until it is complete. Where the file system has unnamed files (O_TMPFILE)
// it has no name until PlaceSaveFile, so a save killed midway leaves nothing behind; elsewhere it is a
// hidden file beside the target (tempPath holds its name).
// Opens it for the target with the permission bits; -1 with errno set when it cannot be made.
int OpenSaveFile(const std::string& target, unsigned mode, std::string& tempPath);
// Puts the written and synced file in place of the target (an unnamed one is first linked under a
// hidden name); 0, or the errno value with the target as it was. The caller then closes fd.
int PlaceSaveFile(int fd, std::string& tempPath, const std::string& target);
// Drops a named temporary file (the caller closes fd; an unnamed file goes with it).
void DropSaveFile(std::string& tempPath);

// Replaces the file with the bytes through a temporary file in its folder; false (error filled when
// given) when the save fails, the old file then stays as it was.
bool WriteFileAtomically(const CString& path, const std::string& bytes, CFileException* error = nullptr);
} // namespace fw
