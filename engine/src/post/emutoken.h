// NC blocks to tokens by the controller grammar of an emulator project, or by the built-in ISO
// grammar when the project has no grammar symbols.
//
// Built-in ISO grammar: words are a letter and a signed number ("X-12.5", "G01", "F250."); "(...)"
// and ";..." are comments; "%" marks the program start and end; "N" words are block numbers, "O"
// (or ":") words program numbers; "/" before the first word skips the block.
//
// A grammar symbol's controller symbol (else its system symbol) is the text it starts with; its
// controller syntax says how the token goes on:
//   "" or "#"      the symbol and a number ("X#"), or the symbol alone when it ends with a digit ("M98")
//   "*"            the rest of the block as one text
//   "(...)"        a delimited comment: the syntax's first and last characters open and close it
//   "/"            block delete (only before the first word)
// The symbol's type flags say the same for symbols without a syntax: open message 0x8 (a
// two-character symbol such as "()" gives both delimiters), optional skip 0x200, program start 0x40
// and end 0x80 (the symbol and an optional number), program call 0x20000000 (a perform word).
// Symbols are matched longest first, case-insensitively unless bit 0x1 of their second word is set;
// text no symbol matches is read by the built-in rules.
#pragma once

#include <string>
#include <vector>

#include "zelrec.h"

namespace zel::post {

enum class NcKind { Word, Comment, Skip, Program, ProgramNumber, BlockNumber, Text, Perform };

struct NcToken {
    NcKind kind = NcKind::Word;
    const ZelGramSym* sym = nullptr;  // the grammar symbol it was read by, null for the built-in rules
    std::string address;              // "X", "G", "M98"; the symbol of comments and marks
    std::string text;                 // the number as written, or the comment / text
    double value = 0;
    bool hasNumber = false;
};

// A piece of a block the grammar cannot read: the text and why.
struct NcProblem {
    std::string word;
    std::string what;
};

// Reads an ISO number ("-12.5", "+.5", "10.") at pos; pos moves past it. False (pos unchanged)
// when no digit follows.
bool ReadNcNumber(const std::string& s, size_t& pos, double& value);

// Tokens of one block (without its end-of-block characters). grammar is any node of the grammar
// symbol list, or null.
void TokenizeBlock(const std::string& block, const ZelGramSym* grammar, std::vector<NcToken>& out,
                   std::vector<NcProblem>& problems);

}  // namespace zel::post
