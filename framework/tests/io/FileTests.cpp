/*
 * Checks CFile, fw::WriteFileAtomically and CFileException, first against real files in a fresh
 * folder per test, then by comparing error codes and message texts alone. The fixture prepares and
 * reads files through std streams, so what CFile leaves on disk is judged without CFile. Saves are
 * followed to three different ends: Close, destruction without Close, and MarkSaveFailed before
 * Close.
 */
#include "fw/File.h"

#include <cerrno>
#include <sys/stat.h>

#include "TempFolder.h"
#include "fw/Diagnostics.h"

class FileTest : public TempFolderTest {};

TEST_F(FileTest, OpenFailuresGiveTheCauseAndName) {
    WriteBytes("plain.txt", "x");
    ASSERT_EQ(mkdir(Path("folder").c_str(), 0755), 0);
    struct Case {
        const char* name;
        std::string path;
        UINT flags;
        int cause;
    };
    const UINT rd = CFile::modeRead | CFile::typeBinary;
    const UINT wr = CFile::modeCreate | CFile::modeWrite | CFile::typeBinary;
    // The expected cause depends on which part of the path fails. The system answers ENOENT for a
    // missing name and for a missing parent alike, yet the first must give fileNotFound and the
    // second badPath. A folder must be refused for reading too, although on Linux a plain
    // read-only open of a folder succeeds.
    const std::vector<Case> cases = {
        {"missing file", Path("nothing.txt"), rd, CFileException::fileNotFound},
        {"missing folder, read", Path("no/such/dir/a.txt"), rd, CFileException::badPath},
        {"missing folder, write", Path("no/such/dir/a.txt"), wr, CFileException::badPath},
        {"parent is a file, read", Path("plain.txt/a.txt"), rd, CFileException::badPath},
        {"parent is a file, write", Path("plain.txt/a.txt"), wr, CFileException::badPath},
        {"folder read as file", Path("folder"), rd, CFileException::accessDenied},
        {"folder written as file", Path("folder"), wr, CFileException::accessDenied},
        {"empty name", "", rd, CFileException::fileNotFound},
    };
    for (const auto& c : cases) {
        // A new file and exception per case, so a cause left by one case cannot satisfy the next.
        CFile file;
        CFileException e;
        EXPECT_FALSE(file.Open(c.path.c_str(), c.flags, &e)) << c.name;
        EXPECT_EQ(e.m_cause, c.cause) << c.name;
        EXPECT_EQ(e.m_strFileName, CString(c.path.c_str())) << c.name;
    }
    // The two entries are plain.txt and folder: the failed write opens created neither a target
    // nor a temporary file.
    EXPECT_EQ(EntryCount(), 2u);
}

TEST_F(FileTest, ReadOnlyTargetIsRefused) {
    if (geteuid() == 0) GTEST_SKIP() << "permission bits do not stop root";
    WriteBytes("locked.txt", "old");
    ASSERT_EQ(chmod(Path("locked.txt").c_str(), 0444), 0);
    // This must come after the file is made, because nothing can be created in a folder without
    // write permission. TearDown gives the owner's bits back before it removes the folder.
    ASSERT_EQ(chmod(m_dir.c_str(), 0555), 0);
    CFile file;
    CFileException e;
    EXPECT_FALSE(file.Open(Path("locked.txt").c_str(), CFile::modeCreate | CFile::modeWrite, &e));
    EXPECT_EQ(e.m_cause, CFileException::accessDenied);
    // new.txt does not exist, so here the refusal can only come from the folder's mode, not from a
    // file's.
    EXPECT_FALSE(file.Open(Path("new.txt").c_str(), CFile::modeCreate | CFile::modeWrite, &e));
    EXPECT_EQ(e.m_cause, CFileException::accessDenied);
    EXPECT_EQ(ReadBytes("locked.txt"), "old");
}

TEST_F(FileTest, SaveReplacesOnlyOnClose) {
    WriteBytes("a.txt", "old");
    // 0640 differs from the 0644 a new file gets under the common umask 022 and from the 0600 of
    // mkstemp, so the check below can tell a kept mode from a fresh one.
    ASSERT_EQ(chmod(Path("a.txt").c_str(), 0640), 0);
    CFile file;
    ASSERT_TRUE(file.Open(Path("a.txt").c_str(), CFile::modeCreate | CFile::modeWrite));
    file.Write("new", 3);
    // ReadBytes opens the path anew and still finds the old content, although three bytes have
    // already been written.
    EXPECT_EQ(ReadBytes("a.txt"), "old") << "visible before Close";
    file.Close();
    EXPECT_EQ(ReadBytes("a.txt"), "new");
    struct stat st {};
    ASSERT_EQ(stat(Path("a.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u) << "mode of the replaced file kept";
    EXPECT_EQ(file.GetFileName(), CString("a.txt"));

    // Abandoned and failed saves leave the old file and no temporary file.
    fw::DiagnosticsCapture capture;
    {
        // The block ends without Close, so the destructor has to drop the four bytes. It runs
        // while the capture is active, and the captured text must name the file.
        CFile abandoned;
        ASSERT_TRUE(abandoned.Open(Path("a.txt").c_str(), CFile::modeCreate | CFile::modeWrite));
        abandoned.Write("lost", 4);
    }
    EXPECT_NE(capture.Text().find("a.txt"), std::string::npos);
    CFile failed;
    ASSERT_TRUE(failed.Open(Path("a.txt").c_str(), CFile::modeCreate | CFile::modeWrite));
    failed.Write("half", 4);
    // After this mark Close discards "half" instead of replacing a.txt, and does so without
    // throwing.
    failed.MarkSaveFailed();
    EXPECT_NO_THROW(failed.Close());
    // "new" has now outlived both the abandoned and the failed save.
    EXPECT_EQ(ReadBytes("a.txt"), "new");
    EXPECT_EQ(EntryCount(), 1u);
}

TEST_F(FileTest, ReadGivesShortCountAtEnd) {
    // The explicit length 4 keeps the zero byte; built from the literal alone, the string would
    // end at "ab".
    WriteBytes("b.bin", std::string("ab\0c", 4));
    CFile file;
    ASSERT_TRUE(file.Open(Path("b.bin").c_str(), CFile::modeRead | CFile::typeBinary));
    char buf[8] = {};
    // Asking for 8 bytes of a 4-byte file is no error: the count is 4, and the next call answers 0
    // at the end.
    EXPECT_EQ(file.Read(buf, 8), 4u);
    EXPECT_EQ(std::string(buf, 4), std::string("ab\0c", 4));
    EXPECT_EQ(file.Read(buf, 8), 0u);
    EXPECT_THROW(file.Write("x", 1), CFileException);
    file.Close();
    EXPECT_THROW(file.Read(buf, 1), CFileException);
}

TEST_F(FileTest, WriteFileAtomically) {
    EXPECT_TRUE(fw::WriteFileAtomically(Path("s.ini").c_str(), "[a]\nb=1\n"));
    EXPECT_EQ(ReadBytes("s.ini"), "[a]\nb=1\n");
    CFileException e;
    // s.ini is a file and cannot be a parent folder, hence badPath; its content must survive the
    // attempt.
    EXPECT_FALSE(fw::WriteFileAtomically(Path("s.ini/x").c_str(), "y", &e));
    EXPECT_EQ(e.m_cause, CFileException::badPath);
    EXPECT_EQ(ReadBytes("s.ini"), "[a]\nb=1\n");
}

TEST(FileExceptionTest, ErrnoMap) {
    // Several errno values share one cause, and EINVAL, which has none of its own, gives generic.
    // ENOENT is always fileNotFound here, so the badPath that Open reports for a missing folder
    // needs more than this table.
    const std::vector<std::pair<int, int>> map = {
        {0, CFileException::none},
        {ENOENT, CFileException::fileNotFound},
        {ENOTDIR, CFileException::badPath},
        {ENAMETOOLONG, CFileException::badPath},
        {EMFILE, CFileException::tooManyOpenFiles},
        {ENFILE, CFileException::tooManyOpenFiles},
        {EACCES, CFileException::accessDenied},
        {EPERM, CFileException::accessDenied},
        {EROFS, CFileException::accessDenied},
        {EBADF, CFileException::invalidFile},
        {EIO, CFileException::hardIO},
        {ENOSPC, CFileException::diskFull},
        {EDQUOT, CFileException::diskFull},
        {EINVAL, CFileException::generic},
    };
    for (const auto& [err, cause] : map)
        EXPECT_EQ(CFileException::ErrnoToException(err), cause) << err;
}

TEST(FileExceptionTest, OneMessagePerCause) {
    // The causes are written as bare numbers, which pins their values as well as the texts. 99 and
    // -1 show that an unknown cause gets the unspecified text.
    const std::vector<std::pair<int, const char*>> texts = {
        {0, "No error occured.  False exception??"},
        {2, "The file could not be located!"},
        {3, "All or part of the path is invalid!"},
        {11, "SHARE.EXE was not loaded, or a shared region was locked!"},
        {13, "The disk is full!"},
        {14, "The end of file was reached!"},
        {99, "An unspecified error occurred!"},
        {-1, "An unspecified error occurred!"},
    };
    for (const auto& [cause, text] : texts)
        EXPECT_STREQ(fw::FileExceptionCauseText(cause), text) << cause;

    const CFileException notFound(CFileException::fileNotFound);
    // The two report functions differ in their separator: a line break and a blank here, a line
    // break alone for ReportModelFileException. Without a context the separator still leads the
    // text.
    EXPECT_EQ(ReportFileException(notFound), CString("\n The file could not be located!"));
    EXPECT_EQ(ReportFileException(notFound, "Error reading Luminance file 'g.bw'."),
              CString("Error reading Luminance file 'g.bw'.\n The file could not be located!"));
    const CFileException eof(CFileException::endOfFile);
    EXPECT_EQ(ReportModelFileException(eof), CString("\nThe end of file was reached!"));
    EXPECT_EQ(ReportModelFileException(eof, "m.zelmdl"), CString("m.zelmdl\nThe end of file was reached!"));
}

TEST(FileExceptionTest, ReportersSendToTheBoundReporter) {
    std::vector<std::string> shown;
    // The lambda holds a reference to `shown`, so the previous reporter must be bound again before
    // this test returns.
    auto previous = fw::BindFileErrorReporter([&](const CString& text) { shown.push_back(text.str()); });
    ReportFileException(CFileException(CFileException::diskFull), "ctx");
    ReportModelFileException(CFileException(CFileException::hardIO));
    fw::BindFileErrorReporter(previous);
    // Sent after the previous reporter is back, so it must not appear in `shown`, which keeps two
    // texts.
    ReportFileException(CFileException(CFileException::diskFull));
    EXPECT_EQ(shown, (std::vector<std::string>{"ctx\n The disk is full!", "\nThere was a hardware error!"}));
}
