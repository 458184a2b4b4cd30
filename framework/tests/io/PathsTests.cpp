/*
 * Feeds paths with either separator, with and without a drive, to the fw path functions and
 * compares the resulting text. The tests create none of the files they name. Splitting and joining
 * keep the separators they are given, while the native, normalised and relative forms come out
 * with '/'.
 */
#include "fw/Paths.h"

#include <vector>

#include <gtest/gtest.h>

TEST(PathsTest, SplitPathLikeTheClassicSplit) {
    struct Case {
        const char* path;
        const char* drive;
        const char* dir;
        const char* fname;
        const char* ext;
    };
    // In each row the four parts put together give the input back. The extension starts at the
    // last dot of the name: "a.b.c" gives "a.b" and ".c", while the dot in "dir.d/noext" belongs
    // to the folder.
    const std::vector<Case> cases = {
        {"C:\\Models\\Mill\\part.stl", "C:", "\\Models\\Mill\\", "part", ".stl"},
        {"/home/u/models/mill.zelmdl", "", "/home/u/models/", "mill", ".zelmdl"},
        {"C:/mixed\\seps/a.b.c", "C:", "/mixed\\seps/", "a.b", ".c"},
        {"name", "", "", "name", ""},
        {"dir.d/noext", "", "dir.d/", "noext", ""},
        {"d:file.txt", "d:", "", "file", ".txt"},
        {"folder\\", "", "folder\\", "", ""},
        {"", "", "", "", ""},
    };
    for (const auto& c : cases) {
        const fw::PathParts p = fw::SplitPath(c.path);
        EXPECT_EQ(p.drive, CString(c.drive)) << c.path;
        EXPECT_EQ(p.dir, CString(c.dir)) << c.path;
        EXPECT_EQ(p.fname, CString(c.fname)) << c.path;
        EXPECT_EQ(p.ext, CString(c.ext)) << c.path;
    }
    EXPECT_EQ(fw::GetFolderPart("C:\\Post\\x.prj"), CString("C:\\Post\\"));
    EXPECT_EQ(fw::GetFileNamePart("C:\\Post/sub\\x.prj"), CString("x.prj"));
}

TEST(PathsTest, NativeJoinAndNormalise) {
    // The drive is dropped, not translated, so "C:part.stl" becomes a plain relative name.
    const std::vector<std::pair<const char*, const char*>> native = {
        {"C:\\Models\\part.stl", "/Models/part.stl"},
        {"stl\\part.stl", "stl/part.stl"},
        {"C:part.stl", "part.stl"},
        {"/already/native", "/already/native"},
    };
    for (const auto& [in, out] : native)
        EXPECT_EQ(fw::ToNativePath(in), CString(out)) << in;

    EXPECT_EQ(fw::JoinPath("/a/b", "c.txt"), CString("/a/b/c.txt"));
    EXPECT_EQ(fw::JoinPath("C:\\Post\\", "c.txt"), CString("C:\\Post\\c.txt"));
    // An empty folder gets no separator, which would turn the relative name into one at the root.
    EXPECT_EQ(fw::JoinPath("", "c.txt"), CString("c.txt"));
    EXPECT_EQ(fw::WithTrailingSeparator("/home/post"), CString("/home/post/"));
    EXPECT_EQ(fw::WithTrailingSeparator("C:\\Post\\"), CString("C:\\Post\\"));
    EXPECT_EQ(fw::WithTrailingSeparator(""), CString(""));

    // In the second row two ".." cancel b and a, and the third has nothing left to cancel, so it
    // stays: "../c". At the root it is dropped instead, and "./" gives "." rather than an empty
    // path.
    const std::vector<std::pair<const char*, const char*>> norm = {
        {"/a/./b//c/../d", "/a/b/d"},
        {"a\\b\\..\\..\\..\\c", "../c"},
        {"/../x", "/x"},
        {"./", "."},
        {"/", "/"},
    };
    for (const auto& [in, out] : norm)
        EXPECT_EQ(fw::NormalizePath(in), CString(out)) << in;
}

TEST(PathsTest, RelativeAndAbsoluteAgainstAFolder) {
    struct Case {
        const char* folder;
        const char* path;
        const char* relative;
    };
    const std::vector<Case> cases = {
        {"/m/models", "/m/models/stl/part.stl", "stl/part.stl"},
        {"/m/models/", "/m/parts/part.stl", "../parts/part.stl"},
        {"C:\\m\\models\\", "C:\\m\\models\\stl\\part.stl", "stl/part.stl"},
        {"/m/models", "/m/models", "."},
    };
    for (const auto& c : cases) {
        const CString rel = fw::MakeRelativePath(c.folder, c.path);
        EXPECT_EQ(rel, CString(c.relative)) << c.path;
        // The relative path must lead back to where it came from. IsSamePath compares, because the
        // drive and the separators of the input may be lost on the way.
        EXPECT_TRUE(fw::IsSamePath(fw::MakeAbsolutePath(c.folder, rel), c.path)) << c.path;
    }
    // These paths share nothing but the root, so the full path is answered instead of "../../c/d".
    EXPECT_EQ(fw::MakeRelativePath("/a/b", "/c/d"), CString("/c/d"));
    EXPECT_EQ(fw::MakeAbsolutePath("/m/models", "..\\stl\\p.stl"), CString("/m/stl/p.stl"));
    EXPECT_EQ(fw::MakeAbsolutePath("/m/models", "/abs/p.stl"), CString("/abs/p.stl"));
    EXPECT_TRUE(fw::IsAbsolutePath("C:\\x"));
    // A drive without a separator after it names no root, so the path counts as relative.
    EXPECT_FALSE(fw::IsAbsolutePath("C:x"));
}

TEST(PathsTest, SamePathIgnoresCaseAndSeparators) {
    EXPECT_TRUE(fw::IsSamePath("/Post/Lib1.LIB", "/post/lib1.lib"));
    // Drive, "x\.." and case all drop out, which leaves /post/a.lib on both sides.
    EXPECT_TRUE(fw::IsSamePath("C:\\Post\\x\\..\\a.lib", "/post/A.lib"));
    EXPECT_FALSE(fw::IsSamePath("/post/a.lib", "/post/b.lib"));
}

TEST(PathsTest, NamesThatWouldLeaveTheirFolder) {
    // Only the whole names "." and ".." are refused, so "..stl" passes. Either separator or a
    // drive makes a name not plain.
    const std::vector<std::pair<const char*, bool>> plain = {
        {"part.stl", true}, {"PART_1.xtr", true}, {"", false},    {".", false},           {"..", false},
        {"a/b", false},     {"..\\x", false},     {"C:x", false}, {"/etc/passwd", false}, {"..stl", true},
    };
    for (const auto& [name, ok] : plain)
        EXPECT_EQ(fw::IsPlainFileName(name), ok) << name;

    // What counts is the depth on the way: "a/../b" goes 1, 0, 1 and stays inside, while
    // "a\..\..\x" goes 1, 0, -1 and leaves. A "." adds no depth, and an empty path is refused.
    const std::vector<std::pair<const char*, bool>> inside = {
        {"stl/part.stl", true}, {"a/../b", true}, {"./x", true},    {"../x", false}, {"a\\..\\..\\x", false},
        {"/abs", false},        {"\\abs", false}, {"C:\\x", false}, {"", false},     {"a/./../../x", false},
    };
    for (const auto& [path, ok] : inside)
        EXPECT_EQ(fw::StaysInsideFolder(path), ok) << path;
}
