/*
 * Exercises the file helpers on a real folder tree: finding names whose case or separators differ
 * from those on disk, atomic saving, listing, bounded searching, copying and temporary files. The
 * recurring rule is that a path is matched to an existing entry without regard to case, and that
 * reading and saving then use the name found on disk. The fixture supplies the folder, and the
 * test without it removes the files it makes.
 */
#include "fw/FileSystem.h"

#include <sys/stat.h>

#include "TempFolder.h"
#include "fw/Paths.h"

class FileSystemTest : public TempFolderTest {};

TEST_F(FileSystemTest, CaseInsensitiveFallbackForMissingNames) {
    WriteBytes("Models/STL/Part1.STL", "solid");
    struct Case {
        std::string asked;
        std::string found; // empty: nothing matches
    };
    // The folder part may differ in case as well as the file name, backslashes count as
    // separators, and a trailing slash is kept.
    const std::vector<Case> cases = {
        {Path("Models/STL/Part1.STL"), Path("Models/STL/Part1.STL")},
        {Path("Models/STL/part1.stl"), Path("Models/STL/Part1.STL")},
        {Path("models/stl/PART1.stl"), Path("Models/STL/Part1.STL")},
        {Path("Models\\STL\\part1.stl"), Path("Models/STL/Part1.STL")},
        {Path("models/STL/"), Path("Models/STL/")},
        {Path("Models/STL/part2.stl"), ""},
    };
    for (const auto& c : cases) {
        const CString r = fw::ResolveExistingPath(c.asked.c_str());
        // A missing name is tested with PathExists because ResolveExistingPath returns a path even
        // when nothing matches.
        if (c.found.empty())
            EXPECT_FALSE(fw::PathExists(c.asked.c_str())) << c.asked;
        else
            EXPECT_EQ(r, CString(c.found.c_str())) << c.asked;
    }
    // Windows-style stored path with a drive letter, read through the file classes.
    const std::string stored = "C:" + fw::ToNativePath(Path("models/stl/part1.stl").c_str()).str();
    CFile file;
    ASSERT_TRUE(file.Open(stored.c_str(), CFile::modeRead));
    // Open has to drop the drive letter and correct the case, and the file then reports the name
    // as it is on disk.
    EXPECT_EQ(file.GetFilePath(), CString(Path("Models/STL/Part1.STL").c_str()));
    EXPECT_TRUE(fw::CanOpenForReading(Path("MODELS/stl/part1.STL").c_str()));
    // POSIX open() accepts a folder for reading, so folders need a refusal of their own.
    EXPECT_FALSE(fw::CanOpenForReading(Path("Models").c_str()));
    EXPECT_FALSE(fw::CanOpenForReading(""));
}

TEST_F(FileSystemTest, SaveThroughFallbackReplacesTheExistingFile) {
    WriteBytes("Mill.zelmdl", "old");
    // The save must land on Mill.zelmdl. A second file beside it, differing only in case, would
    // raise the entry count to 2.
    ASSERT_TRUE(fw::WriteFileAtomically(Path("mill.ZELMDL").c_str(), "new"));
    EXPECT_EQ(ReadBytes("Mill.zelmdl"), "new");
    EXPECT_EQ(EntryCount(), 1u);
}

TEST_F(FileSystemTest, ListFolderWithPatterns) {
    for (const char* name : {"b.LIB", "a.lib", "C.prj", "noext", "x.library"})
        WriteBytes(name, "");
    ASSERT_EQ(mkdir(Path("sub").c_str(), 0755), 0);
    auto names = [&](const char* pattern) {
        std::vector<std::string> out;
        for (const auto& e : fw::ListFolder(m_dir.c_str(), pattern))
            out.push_back(e.name.str() + (e.isFolder ? "/" : ""));
        return out;
    };
    // As on Windows, "*.*" also matches names without a dot, such as noext and the folder sub. The
    // order ignores case, which puts b.LIB before C.prj.
    EXPECT_EQ(names("*.*"),
              (std::vector<std::string>{"a.lib", "b.LIB", "C.prj", "noext", "sub/", "x.library"}));
    // The pattern has to cover the whole name, so x.library does not match.
    EXPECT_EQ(names("*.LIB"), (std::vector<std::string>{"a.lib", "b.LIB"}));
    EXPECT_EQ(names("?.PRJ"), (std::vector<std::string>{"C.prj"}));
    EXPECT_TRUE(fw::ListFolder(Path("missing").c_str()).empty());
}

TEST_F(FileSystemTest, FindFileBelowSurvivesLinkLoopsAndKeepsItsBound) {
    WriteBytes("a/b/c/deep.bw", "x");
    WriteBytes("z/glow0.bw", "y");
    // The link points back to the top folder, so a search that followed it without a limit would
    // never end.
    ASSERT_EQ(symlink(m_dir.c_str(), Path("a/loop").c_str()), 0);
    EXPECT_EQ(fw::FindFileBelow(m_dir.c_str(), "deep.bw"), CString(Path("a/b/c/deep.bw").c_str()));
    EXPECT_EQ(fw::FindFileBelow(m_dir.c_str(), "Glow0.BW"), CString(Path("z/glow0.bw").c_str()));
    EXPECT_TRUE(fw::FindFileBelow(m_dir.c_str(), "missing.bw").IsEmpty());
    // The fourth argument limits the depth; deep.bw lies three folders down, so 2 is not enough.
    // The fifth limits how many entries are looked at.
    EXPECT_TRUE(fw::FindFileBelow(m_dir.c_str(), "deep.bw", 2).IsEmpty());
    // The entry bound stops a search in a large tree however shallow it is.
    EXPECT_TRUE(fw::FindFileBelow(m_dir.c_str(), "deep.bw", 32, 2).IsEmpty());
    EXPECT_FALSE(fw::FindFileBelow(m_dir.c_str(), "deep.bw", 32, 100).IsEmpty());
    EXPECT_EQ(fw::SearchPath(Path("z").c_str(), "GLOW0.bw"), CString(Path("z/glow0.bw").c_str()));
    EXPECT_EQ(fw::SearchPath(m_dir.c_str(), "z\\glow0.bw"), CString(Path("z/glow0.bw").c_str()));
    EXPECT_TRUE(fw::SearchPath(m_dir.c_str(), "z").IsEmpty()) << "folders are not data files";
}

TEST_F(FileSystemTest, CreateFoldersAndCopy) {
    // Creates the missing levels in one call and takes either separator.
    EXPECT_TRUE(fw::CreateFolders(Path("p/q\\r").c_str()));
    EXPECT_TRUE(fw::IsFolder(Path("p/q/r").c_str()));
    EXPECT_TRUE(fw::CreateFolders(Path("p/q/r/").c_str())) << "existing folder";
    WriteBytes("file", "x");
    // "file" is a regular file, so no folder can be made below it.
    EXPECT_FALSE(fw::CreateFolders(Path("file/sub").c_str()));

    WriteBytes("src.stl", std::string(100000, 's'));
    WriteBytes("p/dst.stl", "old");
    EXPECT_TRUE(fw::CopyFileOverwrite(Path("src.stl").c_str(), Path("p/dst.stl").c_str()));
    EXPECT_EQ(ReadBytes("p/dst.stl"), std::string(100000, 's'));
    CFileException e;
    // A missing source must be noticed before the destination is touched, since the earlier copy
    // is expected to be intact afterwards.
    EXPECT_FALSE(fw::CopyFileOverwrite(Path("none.stl").c_str(), Path("p/dst.stl").c_str(), &e));
    EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
    EXPECT_EQ(ReadBytes("p/dst.stl"), std::string(100000, 's'));
}

TEST_F(FileSystemTest, SameFile) {
    WriteBytes("lib1.lib", "x");
    ASSERT_EQ(symlink(Path("lib1.lib").c_str(), Path("other.lib").c_str()), 0);
    EXPECT_TRUE(fw::IsSameFile(Path("lib1.lib").c_str(), Path("LIB1.LIB").c_str()));
    EXPECT_TRUE(fw::IsSameFile(Path("lib1.lib").c_str(), Path("other.lib").c_str()));
    // There is no folder x, so the "x/.." pair has to be removed from the text of the path; the
    // system itself would fail to pass through x.
    EXPECT_TRUE(fw::IsSameFile(Path("x/../lib1.lib").c_str(), Path("lib1.lib").c_str()));
    EXPECT_FALSE(fw::IsSameFile(Path("lib1.lib").c_str(), Path("lib2.lib").c_str()));
}

TEST(FileSystemPlacesTest, ProgramCurrentAndTemporaryFolders) {
    const CString folder = fw::GetProgramFolder();
    ASSERT_FALSE(folder.IsEmpty());
    EXPECT_EQ(folder.str().back(), '/');
    EXPECT_EQ(fw::GetProgramPath(), folder + fw::GetFileNamePart(fw::GetProgramPath()));
    EXPECT_EQ(fw::GetFullPath("a/../b.txt"), fw::JoinPath(fw::GetCurrentFolder(), "b.txt"));

    const CString temp = fw::GetTempFolder();
    ASSERT_FALSE(temp.IsEmpty());
    struct stat st {};
    ASSERT_EQ(stat(temp, &st), 0);
    // The mask 077 picks the permission bits of group and others, so zero means that only the
    // owner has access.
    EXPECT_EQ(st.st_mode & 077, 0u) << "temporary folder open to others";
    const CString a = fw::CreateUniqueTempFile("test", ".apt");
    const CString b = fw::CreateUniqueTempFile("test", ".apt");
    EXPECT_NE(a, b);
    EXPECT_TRUE(fw::CanOpenForReading(a));
    EXPECT_EQ(a.Left(temp.GetLength()), temp);
    EXPECT_EQ(a.Right(4), CString(".apt"));
    // The prefix tries to climb out of the temporary folder. The file must still be created inside
    // it, with "escape" absent from its path.
    const CString c = fw::CreateUniqueTempFile("../escape");
    EXPECT_EQ(c.Left(temp.GetLength()), temp);
    EXPECT_EQ(c.Find("escape"), -1);
    // This test has no folder fixture to clean up after it, so it deletes its three files itself.
    for (const CString& f : {a, b, c})
        unlink(f);
}

TEST_F(FileSystemTest, NewFileInAFolderOfOtherCase) {
    WriteBytes("Models/STL/old.stl", "x");
    // The file does not exist yet, so only the folder part takes the case found on disk and the
    // last name stays as asked. The save below then goes into Models/STL, not into a new
    // models/stl.
    EXPECT_EQ(fw::ResolveExistingPath(Path("models\\stl\\new.stl").c_str()),
              CString(Path("Models/STL/new.stl").c_str()));
    ASSERT_TRUE(fw::WriteFileAtomically(Path("models/stl/new.stl").c_str(), "y"));
    EXPECT_EQ(ReadBytes("Models/STL/new.stl"), "y");
    // Where not even the first folder exists, the path comes back as given, with its ".." still in
    // place.
    EXPECT_EQ(fw::ResolveExistingPath(Path("none/x/../y").c_str()), CString(Path("none/x/../y").c_str()));
}
