// Grammar of the controller emulator: symbols, variable definitions, free variables and error
// conditions.
#pragma once

#include "zelrec.h"

namespace zel::project {

ZelGramSym* AddGramSymbol(GlVar ctx, const char* sysSym, const char* sysSyn, const char* ctlSym,
                          const char* ctlSyn, const char* macro, unsigned flags1, int instruction, int motion,
                          unsigned flags2);
void FreeGrammar(GlVar ctx);
unsigned SymbolFlags(const char* symbol, unsigned word);
// Copies the controller name of the token's symbol into buf (at most 127 characters).
bool SymbolUserName(const ZelGramToken* token, char* buf);

// Parses a definition record "NAME=..,LIST=1,FROM=..,..." and appends the definition; null when the
// record is malformed (nothing added).
ZelVarDef* LoadVariableDef(GlVar ctx, const char* record);
void FreeVariableDefs(GlVar ctx);

struct FreeVarTexts {
    const char *startChars, *endChars, *allowed, *mustStart, *mustEnd, *checkMacro, *activeMacro;
};
ZelFreeVar* AddFreeVariable(GlVar ctx, const FreeVarTexts& texts, int minLen, int maxLen, int from, int to,
                            double notExist, double notExistCond, double initial, unsigned options);
bool DeleteFreeVariable(GlVar ctx, ZelFreeVar* v);

// Takes over the texts.
ZelCeError* AppendCeError(GlVar ctx, int id, char* name, char* driven, char* condition, char* message,
                          char* macro, unsigned flags);
void ReplaceCeErrors(GlVar ctx, ZelCeError* list);

}  // namespace zel::project
