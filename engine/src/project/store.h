// The project store of a context: disposal of every record kind it holds, the private state that
// goes with a loaded project, and the swap that puts a freshly read store in place.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/context.h"
#include "zelrec.h"

namespace zel::project {

// Disposal of one record with everything it owns (the record must be unlinked).
void FreeFormats(ZelFormat* first);
void FreeRegister(ZelRegister* r);
// Registers freed so far (all contexts): unchanged means every register seen earlier still exists.
unsigned long long RegistersFreed();
void FreeUseList(ZelUseEntry* first);
void FreeFormal(ZelFormal* f);
void FreeAptList(ZelFuncApt* first);
void FreeFunction(ZelFunction* f);
void FreeMember(ZelMember* m);
void FreeGroup(ZelModeGroup* g);
// Mode groups freed so far (all contexts): unchanged means every group seen earlier still exists.
unsigned long long GroupsFreed();
void FreeTableEntries(ZelCtlTable* t);
void FreeTable(ZelCtlTable* t);
void FreeTape(ZelTape* t);
void FreeGramSym(ZelGramSym* s);
void FreeVarDims(ZelVarDim* dims, int n);
void FreeVarDef(ZelVarDef* d);
void FreeFreeVar(ZelFreeVar* v);
void FreeCeError(ZelCeError* e);
void FreeDialog(ZelUserDialog* d);
void FreeDialogList(ZelUserDialog* any);
void FreeMacDesc(ZelMacDesc* d);
void FreeHistory(ZelHistory* h);
void FreeDescription(ZelDescription* d);
void FreeCeTool(ZelCeTool* t);
void FreeCeOrigin(ZelCeOrigin* o);
void FreeListBlock(ZelListBlock* b);
void FreeReportTable(ZelRptTable* t);
void FreeMessage(ZelMessage* m);
void FreeImpEntry(ZelImpEntry* e);
void FreeValue(ZelValue*& v);

// Frees every record of p that the store owns (all but the macro lists, the debugger's text lists
// and the scratch pointers) and nulls the fields.
void FreeStoreRecords(ZelProject* p);
// Frees the macros of both macro lists of p.
void FreeStoreMacros(ZelProject* p);

// Private state of a loaded project: its kind and the sections and keys this engine does not know,
// written back unchanged on save.
struct StoreState : ContextPart {
    static StoreState& Of(GlVar ctx);
    void OnInitial() override;
    ~StoreState() override;
    std::string kind;                                       // "post", "library", "emulator"; "" = by name
    std::map<std::string, std::vector<std::string>> foreignKeys;  // section header -> unknown lines
    std::vector<std::string> foreignSections;               // unknown sections, verbatim
};

// Puts fresh (a complete store read from a file) in place of the context's store. The old records
// are freed; fresh is left empty.
void ReplaceStore(GlVar ctx, ZelProject& fresh);

// The context's description record, made on first use.
ZelDescription* Description(GlVar ctx);
// The context's tape format record, made on first use.
ZelTape* Tape(GlVar ctx);

}  // namespace zel::project
