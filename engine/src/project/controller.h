// Controller data of the project store: registers, formats, table links, function codes, mode
// groups, use lists, controller tables and user settings.
#pragma once

#include "zelrec.h"

namespace zel::project {

// Registers. Names compare case-insensitively.
ZelRegister* FindRegister(GlVar ctx, const char* name);
ZelRegister* AddRegister(GlVar ctx, const char* name);     // existing name: the existing register
bool DeleteRegister(GlVar ctx, const char* name);
void ReplaceRegisters(GlVar ctx, ZelRegister* list);       // null empties the list
ZelTableLink* NewTableLink(ZelRegister* reg);

// Controller tables.
ZelCtlTable* FindTable(GlVar ctx, const char* name);       // name up to "[" 
int AddTables(GlVar ctx, const char* names);               // number of tables added
int DeleteTables(GlVar ctx, const char* names);            // number of tables deleted
ZelCtlTableEntry* AddTableEntry(ZelCtlTable* t, int index, const double* values, int n);

// Function codes.
ZelFunction* FindFunction(GlVar ctx, const char* code);
ZelFunction* CreateFunction(GlVar ctx, const char* code, int modal, const int options[4], int output,
                            int technology);
bool DeleteFunction(GlVar ctx, ZelFunction* f);
void ReplaceFunctions(GlVar ctx, ZelFunction* list);       // null empties the list
void RelinkFunctions(GlVar ctx);
int GMCodeLetter(const char* text);                        // 'G', 'M' or 0

// Mode groups and members ("G", "G.M", "G.M.CODE").
ZelModeGroup* FindGroup(GlVar ctx, const char* name);
ZelMember* FindMember(ZelModeGroup* g, const char* name);
bool AddMode(GlVar ctx, const char* path);
bool DeleteMode(GlVar ctx, const char* path);
bool SetInitialMode(GlVar ctx, const char* path);
bool UnbindFunction(ZelMember* m, ZelFunction* f);

// Use and activation lists.
void SetUseList(GlVar ctx, ZelFunction* f, const char* names);
void SetUseAxes(ZelFunction* f, const char* flags);
int ResolveUseLists(GlVar ctx, ZelFunction* f);           // entries left without a register
bool SetActivates(GlVar ctx, const char* code, const char* modes);

// APT statements of functions. data: statement text whose arguments may carry expressions in 0x01
// pairs ("GOTO/\x01X\x01,#"), parsed by ParseFormal; null data with an empty condition gives no
// statement.
ZelFuncApt* SetFunctionApt(GlVar ctx, ZelFunction* f, const char* data, const char* condition, bool append);
// Statements from the function's member (MAJOR/MINOR) and its use registers; false when f has no member.
bool BuildModeApt(GlVar ctx, ZelFunction* f);

// User settings: a line "LEFT = value" replaces the line with the same left side.
void AddUserSetting(GlVar ctx, const char* line);

}  // namespace zel::project
