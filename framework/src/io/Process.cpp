/*
 * Starts other programs without waiting for them, above all the user's text editor. EditorCommand
 * turns a preference into an argument list, falling back to the environment and then to xdg-open,
 * and StartProgram launches such a list directly, with no shell to interpret it. Success means
 * that the program was started, not that it did its work.
 */
#include "fw/Process.h"

#include <cerrno>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>

#include "fw/Diagnostics.h"
#include "fw/Environment.h"
#include "fw/Paths.h"

extern char** environ;

namespace {

std::string SafeArgument(const char* path) {
    std::string p = path ? path : "";
    // A name such as "-x" becomes "./-x", so the started program takes it for a file and not for
    // an option.
    if (!p.empty() && p[0] == '-') p = "./" + p;
    return p;
}

bool IsWindowsDefaultEditor(const std::vector<std::string>& words) {
    // Only the bare program counts, with or without a folder; "notepad" followed by further words
    // is kept as the user's own command.
    if (words.size() != 1) return false;
    const CString name = fw::GetFileNamePart(words[0].c_str());
    return name.CompareNoCase("notepad") == 0 || name.CompareNoCase("notepad.exe") == 0;
}

} // namespace

// Quotes group blanks and are dropped themselves: "my editor" -w gives two words, my editor and
// -w. A backslash is an ordinary character, which keeps Windows paths whole, and an unclosed quote
// runs to the end of the text.
std::vector<std::string> fw::SplitCommandWords(const char* text) {
    std::vector<std::string> words;
    std::string cur;
    bool inWord = false;
    bool quoted = false;
    for (const char* p = text ? text : ""; *p; ++p) {
        const char c = *p;
        if (c == '"') {
            quoted = !quoted;
            inWord = true; // "" is an empty word
        } else if ((c == ' ' || c == '\t' || c == '\n' || c == '\r') && !quoted) {
            if (inWord) words.push_back(cur);
            cur.clear();
            inWord = false;
        } else {
            cur.push_back(c);
            inWord = true;
        }
    }
    if (inWord) words.push_back(cur);
    return words;
}

std::vector<std::string> fw::DefaultEditorCommand() {
    for (const char* var : {"VISUAL", "EDITOR"}) {
        auto words = SplitCommandWords(GetEnv(var));
        // A variable holding only blanks gives no words and counts as unset, so the next one is
        // tried.
        if (!words.empty()) return words;
    }
    return {"xdg-open"};
}

std::vector<std::string> fw::EditorCommand(const char* editorPreference, const char* path) {
    auto argv = SplitCommandWords(editorPreference);
    if (argv.empty() || IsWindowsDefaultEditor(argv)) argv = DefaultEditorCommand();
    argv.push_back(SafeArgument(path));
    return argv;
}

bool fw::StartProgram(const std::vector<std::string>& argv, int* error) {
    if (argv.empty() || argv[0].empty()) {
        if (error) *error = ENOENT;
        return false;
    }
    // The pointers borrow the strings of argv, which must stay unchanged until the spawn call; the
    // closing null marks the end of the list.
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    // The child gets its own session and a clean signal mask: it outlives us and ignores our signals.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK);
    pid_t pid = 0;
    // posix_spawnp looks the program up in PATH and returns the error number itself instead of
    // setting errno.
    const int rc = posix_spawnp(&pid, args[0], nullptr, &attr, args.data(), environ);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) {
        if (error) *error = rc;
        TraceFormat("Cannot start '%s': %s\n", argv[0].c_str(), SystemErrorText(rc).GetString());
        return false;
    }
    // Nobody waits for the program: programs started earlier that have ended are collected here, so
    // they do not stay as zombies, without a thread of our own.
    static std::vector<pid_t> started;
    std::erase_if(started, [](pid_t p) {
        int status = 0;
        // With WNOHANG the result is 0 while the program still runs. Its pid, or -1 on an error,
        // takes the entry off the list.
        return waitpid(p, &status, WNOHANG) != 0;
    });
    started.push_back(pid);
    return true;
}

bool fw::StartEditor(const char* editorPreference, const char* path) {
    return StartProgram(EditorCommand(editorPreference, path));
}

bool fw::ShellOpen(const char* target) {
    return StartProgram({"xdg-open", SafeArgument(target)});
}
