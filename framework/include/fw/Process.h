// Starting other programs without waiting for them. Always from an argument vector: no text from a
// preference or a file is ever handed to a shell.
#pragma once

#include <string>
#include <vector>

#include "fw/String.h"

namespace fw {

// Words of a command text: separated by blanks and tabs; double quotes group a word with blanks
// (the quotes are dropped). Backslashes are ordinary characters (Windows paths).
std::vector<std::string> SplitCommandWords(const char* text);

// The user's editor: $VISUAL, else $EDITOR (each split into words), else xdg-open.
std::vector<std::string> DefaultEditorCommand();

// The argument vector that opens the file in the editor of the preference: its words and the path
// as one last argument. An empty preference, or the Windows default "notepad", means the user's
// editor. A path that begins with '-' is passed as "./-..." so that it cannot read as an option.
std::vector<std::string> EditorCommand(const char* editorPreference, const char* path);

// Starts the program (looked up in PATH when the first word has no '/') and returns without waiting;
// false when it cannot be started, with the errno value in *error when given.
bool StartProgram(const std::vector<std::string>& argv, int* error = nullptr);

bool StartEditor(const char* editorPreference, const char* path);
// Opens a URL or a file with the desktop's handler (xdg-open).
bool ShellOpen(const char* target);

} // namespace fw
