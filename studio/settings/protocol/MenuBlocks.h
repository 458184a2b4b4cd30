// The numbered blocks Menu_0 .. Menu_3 inside the menu-generated block of a command macro: user lines
// before and after a tool change, for the first tool and for the others, each line one OUTPUT
// statement; and the register lists of function codes, rebuilt by the controller definition.
#pragma once

#include "settings/protocol/SettingsProtocol.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace quintar::settings {

// A multi-line text split at CR LF (a lone LF too), each piece trimmed; empty pieces give nothing.
std::vector<std::string> SplitTextLines(const std::string& text);

// "Menu_0" .. "Menu_3".
std::string MenuBlockName(int block);
std::string MenuBlockMarker(int block, bool start);
// The guard line of a block kind 0 .. 3; empty above.
std::string MenuBlockGuard(int kind);
// One user line as a statement: a text in double quotes is an expression, anything else a text.
std::string MenuOutputLine(const std::string& trimmed, const char* indent = "      ");
// The user line back from an OUTPUT statement.
std::string MenuLineOfOutput(const std::string& statement);
// The lines of a block: start marker, guard, one OUTPUT line per non-empty text line, ENDIF, end marker.
std::vector<std::string> MenuBlockLines(int block, const std::string& text, int guardKind);

// The text of a block of the macro (lines joined by CR LF) into scratch; 1 when its start marker exists.
int ReadMenuBlock(GlVar ctx, const char* macroName, int block, std::string& scratch, int emulator);
// Writes the block after the line; the block's end marker.
ZelLine* WriteMenuBlock(ZelLine* after, int block, const std::string& text, int guardKind);

using MenuTexts = std::array<std::string, 4>;
// Regenerates the four blocks in the macro (other lines of the enclosing block stay), inserts them with
// the body into a macro without markers (after Yes to the custom-macro question), or creates the macro.
BlockOutcome WriteNumberedBlocks(GlVar ctx, const char* macroName, const MenuTexts& texts,
                                 const std::vector<std::string>& body, int emulator);

// Rebuilds the register list of a function code: takes over the previous code's list, takes names out
// and adds names. Provided by the controller definition; unset, nothing changes and 0 is answered.
using MemberRegisterList =
    std::function<int(ZelFunction* previous, ZelFunction* function, const std::vector<std::string>& add,
                      const std::vector<std::string>& takeOut)>;
void SetMemberRegisterListHandler(MemberRegisterList handler);
int SetMemberRegisterList(ZelFunction* previous, ZelFunction* function, const std::vector<std::string>& add,
                          const std::vector<std::string>& takeOut);

} // namespace quintar::settings
