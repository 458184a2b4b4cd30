// CL-data input definitions: word records, conversions between formal statements, and the
// definition file of each CL-data type.
#pragma once

#include <string>

#include "zelrec.h"

namespace zel::project {

// A formal statement from a form text "MAJOR/p1,p2,...": "#" a number argument (kind 3), "@" a
// minor-word argument (kind 4), any other item fixed. An argument carries an expression as
// "\x01expr\x01" (number) or "@\x01expr\x01" (minor word). Without any expression the formal is
// plain (flags bit 0) and has no expression list; otherwise the list has one entry per argument
// ("" where an argument has none).
ZelFormal* ParseFormal(const char* text);
// Mode 0: the plain form text; otherwise the form with its expressions.
std::string FormalText(const ZelFormal* f, int mode);
// The statement data of f as ParseFormal reads it back to the same formal: unless f is plain, every
// argument carries its expression, an empty one too.
std::string FormalData(const ZelFormal* f);
// The form text in which the k-th argument (from 1) of the marker's kind carries expr; the text
// unchanged when k is beyond those arguments.
std::string FormWithExpression(const char* form, int k, const char* expr, const char* marker);

// Appends a conversion (taking both formals) at the end of the conversion list.
ZelAptConv* AppendConversion(GlVar ctx, ZelFormal* in, ZelFormal* out);
// Enters a word of kind 'J', 'I' or 'S', replacing a word of the same kind and name. Null for
// another kind.
ZelAptWord* EnterWord(GlVar ctx, const char* name, const char* replacement, int kind);
// Drops the words of kind 'J' (which 1) or 'I' (which 2).
void DropWords(GlVar ctx, int which);

// "<DefDirectory>cldataNN.def".
std::string DefinitionPath(int cldataType);
// The same, held by the context until its next call.
const char* DefinitionPathText(GlVar ctx, int cldataType);
// Loads the definition file of the type in place of the context's words and conversions. A missing
// file gives empty lists; a damaged one is refused (message 68 with its line) and changes nothing.
bool LoadDefinitionFile(GlVar ctx, const std::string& path);

}  // namespace zel::project
