/*
 * Implements file access in which a save replaces its target as a whole or not at all. Open for
 * writing creates a temporary file in the target's folder through OpenSaveFile, Write fills it,
 * and Close syncs it and has PlaceSaveFile rename it over the target. Until that rename the old
 * file is untouched, and Abort, a failed write or destruction without Close drops the new data.
 * Failures travel as errno values, are mapped to CFileException causes, and become message texts
 * through a table indexed by cause.
 */
#include "fw/File.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <string>
#include <vector>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "fw/Diagnostics.h"
#include "fw/FileSystem.h"
#include "fw/Paths.h"

IMPLEMENT_DYNAMIC(CFileException, CException)
IMPLEMENT_DYNAMIC(CFile, CObject)

// ---- CFileException ------------------------------------------------------------------------------

CFileException::CFileException(int cause, LONG lOsError, LPCTSTR lpszFileName)
    : m_cause(cause), m_lOsError(lOsError), m_strFileName(lpszFileName) {}

// Several errno values share a cause, so the original number is kept beside it in m_lOsError by
// ThrowErrno and Fail.
int CFileException::ErrnoToException(int nErrno) {
    switch (nErrno) {
    case 0:
        return none;
    case ENOENT:
        return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return badPath;
    case EMFILE:
    case ENFILE:
        return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return accessDenied;
    case EBADF:
        return invalidFile;
    case ESPIPE:
        return badSeek;
    case EIO:
        return hardIO;
    case ETXTBSY:
        return sharingViolation;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return diskFull;
    default:
        return generic;
    }
}

void CFileException::ThrowErrno(int nErrno, LPCTSTR lpszFileName) {
    throw CFileException(ErrnoToException(nErrno), nErrno, lpszFileName);
}

std::string CFileException::GetMessageText() const {
    std::string text;
    if (!m_strFileName.IsEmpty()) text = "'" + m_strFileName.str() + "': ";
    return text + fw::FileExceptionCauseText(m_cause);
}

void AfxThrowFileException(int cause, LONG lOsError, LPCTSTR lpszFileName) {
    throw CFileException(cause, lOsError, lpszFileName);
}

// ---- messages --------------------------------------------------------------------------------------

namespace {

// Indexed directly by cause, so the order of the entries must follow the numbering of the causes.
const char* const kCauseTexts[] = {
    "No error occured.  False exception??",
    "An unspecified error occurred!",
    "The file could not be located!",
    "All or part of the path is invalid!",
    "The permitted number of open files was exceeded!",
    "The file could not be accessed!",
    "There was an attempt to use an invalid file handle!",
    "The current working directory cannot be removed!",
    "There are no more directory entries!",
    "There was an error trying to set the file pointer!",
    "There was a hardware error!",
    "SHARE.EXE was not loaded, or a shared region was locked!",
    "There was an attempt to lock a region that was already locked!",
    "The disk is full!",
    "The end of file was reached!",
};

fw::FileErrorReporter& Reporter() {
    static fw::FileErrorReporter reporter;
    return reporter;
}

// The one composition of both message forms: lead text, line break, separator, cause text.
CString Compose(const CFileException& e, const char* lead, const char* separator) {
    CString text(lead);
    text += "\n";
    text += separator;
    text += fw::FileExceptionCauseText(e.m_cause);
    return text;
}

CString Report(CString text) {
    // The reporter is optional; callers get the text back whether or not one is bound.
    if (const auto& reporter = Reporter()) reporter(text);
    return text;
}

} // namespace

const char* fw::FileExceptionCauseText(int cause) {
    constexpr int count = static_cast<int>(sizeof kCauseTexts / sizeof kCauseTexts[0]);
    // A cause outside the table falls back to the generic text instead of reading past the array.
    if (cause < 0 || cause >= count) cause = CFileException::generic;
    return kCauseTexts[cause];
}

CString fw::FileExceptionMessage(const CFileException& e, const char* context) {
    // The separator is the only difference between the two forms: lead "Save" gives "Save\n The
    // disk is full!" here, and the model form has no space after the line break.
    return Compose(e, context, " ");
}

CString fw::ModelFileExceptionMessage(const CFileException& e, const char* prefix) {
    return Compose(e, prefix, "");
}

fw::FileErrorReporter fw::BindFileErrorReporter(FileErrorReporter reporter) {
    // The previous reporter is handed back so that a caller can bind it again later.
    FileErrorReporter previous = std::move(Reporter());
    Reporter() = std::move(reporter);
    return previous;
}

CString ReportFileException(const CFileException& e, LPCTSTR lpszContext) {
    return Report(fw::FileExceptionMessage(e, lpszContext));
}

CString ReportModelFileException(const CFileException& e, LPCTSTR lpszPrefix) {
    return Report(fw::ModelFileExceptionMessage(e, lpszPrefix));
}

// ---- save files -------------------------------------------------------------------------------------

namespace {
// The mkstemp template of a hidden name beside the target: ".<name>.XXXXXX".
std::string HiddenTemplate(const std::string& target) {
    return fw::GetFolderPart(target.c_str()).str() + "." + fw::GetFileNamePart(target.c_str()).str() +
           ".XXXXXX";
}
} // namespace

namespace {
// A save killed between linking its finished file under ".name.<pid>-<n>" and renaming it over the target
// leaves that link behind: the next save of the target removes those of processes that are gone.
void RemoveLeftLinks(const std::string& folder, const std::string& name) {
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return;
    const std::string prefix = "." + name + ".";
    // Names are collected first and removed after the scan, so the folder does not change under
    // readdir.
    std::vector<std::string> gone;
    while (const dirent* e = ::readdir(dir)) {
        const std::string entry = e->d_name;
        if (entry.size() <= prefix.size() || entry.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string rest = entry.substr(prefix.size());
        const size_t dash = rest.find('-');
        // Accepts just digits, one dash, digits: "123-4" passes, while "-4", "123-" and "1-2-3"
        // belong to something else and are left alone.
        if (dash == 0 || dash == std::string::npos || dash + 1 == rest.size() ||
            rest.find_first_not_of("0123456789-") != std::string::npos || rest.find('-', dash + 1) != std::string::npos)
            continue;
        const long pid = std::strtol(rest.substr(0, dash).c_str(), nullptr, 10);
        // Signal 0 only asks whether the process exists. ESRCH means it is gone, while EPERM means
        // it runs under another user and may still be saving. Zero is excluded because kill would
        // then address a whole process group, and our own id because another save here may be
        // under way.
        if (pid > 0 && pid != static_cast<long>(getpid()) && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
            gone.push_back(entry);
    }
    ::closedir(dir);
    const std::string base = folder.empty() ? std::string() : (folder.back() == '/' ? folder : folder + "/");
    for (const std::string& entry : gone) ::unlink((base + entry).c_str());
}
} // namespace

// Returns a descriptor, or -1 with errno set. An empty tempPath on success means that the file has
// no name yet, which is how PlaceSaveFile knows that it must link it first.
int fw::OpenSaveFile(const std::string& target, unsigned mode, std::string& tempPath) {
    tempPath.clear();
    const std::string folder = GetFolderPart(target.c_str()).str();
    RemoveLeftLinks(folder, GetFileNamePart(target.c_str()).str());
    // An unnamed file disappears with its last descriptor, so a killed process leaves nothing
    // behind. It is made in the target's folder because link and rename do not work across file
    // systems.
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (fd >= 0) {
        fchmod(fd, mode); // the umask took its part at open
        return fd;
    }
    // File systems without unnamed files say so in several ways; a missing folder is the caller's.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return -1;
    std::string temp = HiddenTemplate(target);
    const int named = mkostemp(temp.data(), O_CLOEXEC);
    if (named < 0) return -1;
    // mkostemp creates the file as 0600, so the wanted mode has to be set afterwards.
    fchmod(named, mode);
    tempPath = temp;
    return named;
}

// Gives the finished file its final name and returns 0 or an errno value. An unnamed file takes
// two steps, since linkat cannot replace an existing entry and rename needs a name to start from.
// The descriptor must still be open, because the unnamed file is reachable only through it.
int fw::PlaceSaveFile(int fd, std::string& tempPath, const std::string& target) {
    if (tempPath.empty()) {
        // Linked under a fresh hidden name, then renamed over the target as a named one would be.
        const std::string procPath = "/proc/self/fd/" + std::to_string(fd);
        // The link never replaces an entry: a name someone else holds is passed over.
        static unsigned serial = 0;
        const std::string stem = fw::GetFolderPart(target.c_str()).str() + "." +
                                 fw::GetFileNamePart(target.c_str()).str() + "." + std::to_string(getpid()) +
                                 "-";
        for (int attempt = 0; attempt < 100 && tempPath.empty(); ++attempt) {
            // The serial keeps counting across calls, so names differ within the process and the
            // id separates processes. Process 4711 saving a.txt links ".a.txt.4711-1" first, the
            // form that RemoveLeftLinks recognizes.
            const std::string temp = stem + std::to_string(++serial);
            // The usual way goes through the descriptor's link in /proc. ENOENT can mean that
            // /proc is not mounted, so the descriptor itself is tried then.
            if (linkat(AT_FDCWD, procPath.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
                (errno == ENOENT && linkat(fd, "", AT_FDCWD, temp.c_str(), AT_EMPTY_PATH) == 0)) {
                tempPath = temp;
            } else if (errno != EEXIST) {
                // EEXIST moves on to the next serial; other errors would only repeat.
                return errno;
            }
        }
        if (tempPath.empty()) return EEXIST;
    }
    if (rename(tempPath.c_str(), target.c_str()) != 0) {
        // Saved first, as the unlink in DropSaveFile may overwrite errno.
        const int err = errno;
        DropSaveFile(tempPath);
        return err;
    }
    // The hidden name is gone after the rename, so there is nothing left for DropSaveFile to
    // remove.
    tempPath.clear();
    // The rename itself lasts only once the folder is on disk.
    const std::string folder = GetFolderPart(target.c_str()).str();
    const int dirFd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        // The result is not checked: the target is already replaced, and reporting a failure would
        // suggest that the old file is still there.
        fsync(dirFd);
        ::close(dirFd);
    }
    return 0;
}

void fw::DropSaveFile(std::string& tempPath) {
    if (!tempPath.empty()) unlink(tempPath.c_str());
    tempPath.clear();
}

// ---- CFile -----------------------------------------------------------------------------------------

namespace {

// Windows says "path not found" when the folder is missing; errno says ENOENT for both.
int RefineMissing(int err, const std::string& path) {
    if (err != ENOENT) return err;
    const std::string folder = fw::GetFolderPart(path.c_str()).str();
    struct stat st {};
    // ENOTDIR maps to badPath, so "/x/a.txt" reports a bad path if /x is missing and file not
    // found if only a.txt is.
    if (!folder.empty() && stat(folder.c_str(), &st) != 0) return ENOTDIR;
    return err;
}

void Fail(CFileException* pError, int err, LPCTSTR name) {
    if (pError) *pError = CFileException(CFileException::ErrnoToException(err), err, name);
}

mode_t NewFileMode() {
    // The mask can be read only by setting it, so it is set to 0 and put straight back. A mask of
    // 022 gives mode 0644.
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

} // namespace

CFile::~CFile() {
    if (m_fd < 0) return;
    if (m_saving && !m_failed)
        fw::TraceFormat("CFile: save of '%s' not closed; the old file is kept\n", m_path.c_str());
    // Destruction never completes a save; only an explicit Close does.
    Abort();
}

// Opens for reading, or prepares a save when modeWrite is set; no other flag is looked at. On
// failure it returns FALSE, fills pError if given, and m_fd stays negative. A file still open from
// before is aborted, which drops an unfinished save.
BOOL CFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
    if (m_fd >= 0) Abort();
    m_strFileName = lpszFileName;
    m_saving = (nOpenFlags & modeWrite) != 0;
    m_failed = false;
    m_tempPath.clear();
    if (m_strFileName.IsEmpty()) {
        Fail(pError, ENOENT, lpszFileName);
        return FALSE;
    }
    // An existing entry that differs only in case is used, so saving "data.txt" beside "Data.txt"
    // replaces the latter. The path is made absolute so that a later change of the working folder
    // does not move the save.
    m_path = fw::GetFullPath(fw::ResolveExistingPath(m_strFileName)).str();

    if (!m_saving) {
        const int fd = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            Fail(pError, RefineMissing(errno, m_path), lpszFileName);
            return FALSE;
        }
        struct stat st {};
        // Opening a folder read-only succeeds on Linux, so it has to be turned away here.
        if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
            ::close(fd);
            Fail(pError, EISDIR, lpszFileName);
            return FALSE;
        }
        m_fd = fd;
        return TRUE;
    }

    // A symbolic link is saved through: the file it names is replaced, the link stays.
    struct stat st {};
    // Renaming over the link would replace the link itself, so m_path is switched to the file
    // behind it.
    if (lstat(m_path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (char* real = realpath(m_path.c_str(), nullptr)) {
            m_path = real;
            free(real);
        }
    }
    mode_t mode = NewFileMode();
    const bool replacing = stat(m_path.c_str(), &st) == 0;
    if (replacing) {
        // Only regular files are replaced; a folder or a device is never renamed over.
        if (!S_ISREG(st.st_mode) || access(m_path.c_str(), W_OK) != 0) {
            Fail(pError, !S_ISREG(st.st_mode) ? EISDIR : errno, lpszFileName);
            return FALSE;
        }
        // The replaced file's permission bits carry over to the new one, which would otherwise get
        // the default mode.
        mode = st.st_mode & 07777;
    }
    std::string temp;
    const int fd = fw::OpenSaveFile(m_path, mode, temp);
    if (fd < 0) {
        Fail(pError, RefineMissing(errno, m_path), lpszFileName);
        return FALSE;
    }
    if (replacing && (st.st_uid != geteuid() || st.st_gid != getegid()))
        (void)!fchown(fd, st.st_uid, st.st_gid); // best effort: keep the owner of the file replaced
    m_fd = fd;
    m_tempPath = temp;
    return TRUE;
}

UINT CFile::Read(void* lpBuf, UINT nCount) {
    if (m_fd < 0) CFileException::ThrowErrno(EBADF, m_strFileName);
    UINT done = 0;
    while (done < nCount) {
        // One read may return less than asked, so the loop goes on until the buffer is full or the
        // file ends. A result below nCount therefore means end of file, and CArchive::Fill relies
        // on 0 for it.
        const ssize_t n = ::read(m_fd, static_cast<char*>(lpBuf) + done, nCount - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            CFileException::ThrowErrno(errno, m_strFileName);
        }
        if (n == 0) break;
        done += static_cast<UINT>(n);
    }
    return done;
}

void CFile::Write(const void* lpBuf, UINT nCount) {
    if (m_fd < 0 || !m_saving) CFileException::ThrowErrno(EBADF, m_strFileName);
    UINT done = 0;
    while (done < nCount) {
        const ssize_t n = ::write(m_fd, static_cast<const char*>(lpBuf) + done, nCount - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            // Makes Close discard the save even if the caller catches the exception and carries
            // on; a file with a gap must not replace the target.
            m_failed = true;
            CFileException::ThrowErrno(errno, m_strFileName);
        }
        done += static_cast<UINT>(n);
    }
}

void CFile::Flush() {
    // Write passes its bytes straight to the system, so there is nothing to push out; only the
    // open state is checked.
    if (m_fd < 0) CFileException::ThrowErrno(EBADF, m_strFileName);
}

void CFile::Close() {
    if (m_fd < 0) return;
    if (!m_saving) {
        ::close(m_fd);
        m_fd = -1;
        return;
    }
    // A save already marked as failed is dropped without a further exception.
    if (m_failed) {
        Discard();
        return;
    }
    int err = 0;
    // The data must be on disk before the rename, or a crash could leave the target's name on an
    // incomplete file. EINVAL means that this kind of file cannot be synced and does not count as
    // a failure.
    if (fsync(m_fd) != 0 && errno != EINVAL) err = errno;
    // Comes before the close, as closing would destroy a file that has no name yet.
    if (!err) err = fw::PlaceSaveFile(m_fd, m_tempPath, m_path);
    ::close(m_fd); // the data is on disk: a late close error changes nothing
    m_fd = -1;
    if (err) {
        fw::DropSaveFile(m_tempPath);
        CFileException::ThrowErrno(err, m_strFileName);
    }
}

void CFile::Abort() {
    if (m_fd < 0) return;
    if (m_saving) {
        Discard();
    } else {
        ::close(m_fd);
        m_fd = -1;
    }
}

void CFile::Discard() {
    ::close(m_fd);
    m_fd = -1;
    fw::DropSaveFile(m_tempPath);
}

CString CFile::GetFileName() const {
    return fw::GetFileNamePart(m_path.c_str());
}

bool fw::WriteFileAtomically(const CString& path, const std::string& bytes, CFileException* error) {
    CFile file;
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary, error)) return false;
    try {
        std::size_t done = 0;
        while (done < bytes.size()) {
            // Write takes a UINT count, so large data goes in pieces of at most 1 GiB; 2.5 GiB
            // takes three. Empty data skips the loop and still produces an empty file.
            const std::size_t chunk = std::min<std::size_t>(bytes.size() - done, 1u << 30);
            file.Write(bytes.data() + done, static_cast<UINT>(chunk));
            done += chunk;
        }
        file.Close();
    } catch (const CFileException& e) {
        // Drops the temporary file after a failed Write; after a failed Close the file is already
        // closed and this does nothing.
        file.Abort();
        if (error) *error = e;
        return false;
    }
    return true;
}
