// Reserved words of the macro language and their fixed codes.
#pragma once

#include <string>

namespace zel::lang {

// Reserved-word codes the interpreter dispatches on.
enum ResCode : int {
    kIf = 1, kElse = 2, kEndIf = 3, kCase = 4, kEndCase = 5, kWhile = 6, kEndWhile = 7, kBreak = 8,
    kCall = 9, kStop = 10, kOutput = 11, kPrint = 12, kDisplay = 13, kLabel = 14, kJump = 15,
    kTrace = 16, kSort = 17, kSeqno = 18, kReturn = 19, kNewlin = 20, kDefault = 21, kCeerror = 22,
    kMimic = 23, kMove = 24, kUnit = 25, kUser = 26, kUseri = 27, kTable = 28, kPriority = 30, kCut = 31,
    kGetRepeat = 32, kOptimize = 33, kSequence = 34, kDll = 37, kRun = 38,
    kAnd = 65, kOr = 66, kNot = 79, kAll = 204, kEndAll = 205, kWplane = 218, kExist = 431, kSplit = 442,
};

// Code of a reserved word (case-insensitive), 0 for any other word.
int ResWord(const std::string& word);
// Same for a word already in upper case.
int ResWordUpper(const std::string& word);

// The statement word of a source line: the word before "(" or the end, after a case label;
// "" for assignments, comments and blank lines.
std::string StatementWord(const std::string& line);

} // namespace zel::lang

namespace zel::lang {
// Codes 600-615 of the MIMIC kinds (AXIS 600 ... CHAIN 615), 0 for another word. A separate table:
// several kinds (AXIS, INCR, MIN, MAX) are also reserved words with codes of their own.
int MimicKindCode(const std::string& word);
} // namespace zel::lang
