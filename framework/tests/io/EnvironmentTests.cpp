/*
 * Checks how command-line text is built and split, how environment variables are read, and where
 * diagnostic output goes. Split turns the library's strings into standard ones so that whole token
 * lists can be compared.
 */
#include "fw/Environment.h"

#include <cerrno>
#include <cstdlib>

#include <gtest/gtest.h>

#include "fw/Diagnostics.h"

using Tokens = std::vector<std::string>;

namespace {
Tokens Split(const char* text) {
    Tokens out;
    for (const auto& t : fw::SplitCommandLine(text))
        out.push_back(t.str());
    return out;
}
} // namespace

TEST(EnvironmentTest, CommandLineTokens) {
    // A double quote ends the token before it as well as opening one, so pre"quoted part"post
    // gives three tokens. Spaces inside quotes are kept, a tab splits even there, and an empty
    // pair of quotes gives no token.
    const std::vector<std::pair<const char*, Tokens>> cases = {
        {"a.prj in.apt out.nc", {"a.prj", "in.apt", "out.nc"}},
        {"\"C:\\My Posts\\a.prj\" /I:A", {"C:\\My Posts\\a.prj", "/I:A"}},
        {"\"with\ttab\" x", {"with", "tab", "x"}},
        {"  a \t\n b  ", {"a", "b"}},
        {"pre\"quoted part\"post", {"pre", "quoted part", "post"}},
        {" \t\n\"\"", {}},
        {"", {}},
    };
    for (const auto& [text, tokens] : cases)
        EXPECT_EQ(Split(text), tokens) << text;
}

TEST(EnvironmentTest, RawCommandLineAndQuotes) {
    const char* argv[] = {"dravik", "/m/My Models/mill.zelmdl", "-x"};
    // The program name in argv[0] is left out, and an argument with spaces is put in quotes so
    // that Split gives back the same arguments.
    const CString raw = fw::CommandLineText(3, argv);
    EXPECT_EQ(raw, CString("\"/m/My Models/mill.zelmdl\" -x"));
    EXPECT_EQ(fw::RemoveQuotes(raw), CString("/m/My Models/mill.zelmdl -x"));
    EXPECT_EQ(Split(raw), (Tokens{"/m/My Models/mill.zelmdl", "-x"}));
    const char* one[] = {"dravik"};
    EXPECT_TRUE(fw::CommandLineText(1, one).IsEmpty());
    // Quotes are removed wherever they stand, not just as an outer pair.
    EXPECT_EQ(fw::RemoveQuotes("\"a\"b\"\""), CString("ab"));
}

TEST(EnvironmentTest, GetEnv) {
    setenv("ZELDIR_POST_INI", "/etc/post.ini", 1);
    EXPECT_EQ(fw::GetEnv("ZELDIR_POST_INI"), CString("/etc/post.ini"));
    unsetenv("ZELDIR_POST_INI");
    // An unset variable reads as an empty text, not as an error.
    EXPECT_TRUE(fw::GetEnv("ZELDIR_POST_INI").IsEmpty());
}

TEST(DiagnosticsTest, TracesGoToTheBoundSink) {
    {
        fw::DiagnosticsCapture capture;
        OutputDebugString("OpenGL error in view.cpp line 12: invalid enum\n");
        fw::TraceSystemError("fopen", ENOENT);
        EXPECT_EQ(capture.Text(),
                  "OpenGL error in view.cpp line 12: invalid enum\nfopen: No such file or directory\n");
        {
            // Captures nest: the newest one receives the output while it lives, and the outer one
            // takes over again when it is destroyed.
            fw::DiagnosticsCapture inner;
            OutputDebugStringA("inner");
            EXPECT_EQ(inner.Text(), "inner");
        }
        OutputDebugStringA("outer");
        EXPECT_NE(capture.Text().find("outer"), std::string::npos);
    }
    EXPECT_EQ(fw::SystemErrorText(ENOSPC), CString("No space left on device"));
}
