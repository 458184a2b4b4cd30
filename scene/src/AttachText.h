// Line helpers shared by the attachment and axis blocks.
#pragma once

#include "fw/Archive.h"
#include "fw/String.h"
#include "vexel/DefinitionText.h"

namespace vexel::attach {
// Expression lines exist from file version 1.05 on.
constexpr int kFirstExpressionVersion = 105;

// "%s\t<key> < %s >\r\n" with the current indent.
void WriteText(CArchive& ar, const char* key, const CString& value);
// The next line's text value (between the first "<" and the last ">", trimmed): texts may hold ">".
// A line without brackets leaves value unchanged; the line is consumed all the same.
void ReadText(CArchive& ar, CString& value);
// Three expression lines "<key>_X_Expr" .. "<key>_Z_Expr".
void WriteExprs(CArchive& ar, const char* key, const CString exprs[3]);
void ReadExprs(CArchive& ar, int version, CString exprs[3]);
// Reads the next line (a block opener or not), left-trimmed; false at the end of the file.
bool ReadOpener(CArchive& ar, CString& line);
// Reads one line as the closing line of a block (its text is not examined).
void ReadClosing(CArchive& ar);
// The line that stands for an absent part of a block (no factory knows it).
void WriteMissingPart(CArchive& ar);
// The key after a prefix ("OFFSET_X" -> "X"); null when key does not begin with prefix.
char* AfterPrefix(char* key, const char* prefix);
} // namespace vexel::attach
