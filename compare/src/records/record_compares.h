// The table compares of two loaded projects: each pairs the records of the run's lib1 and lib2
// contexts by key, writes differing pairs and one-sided records into its tables and prints the
// tables that got rows. Each is registered with the driver as its category step.
#pragma once

#include <string>
#include <vector>

#include "compare/CompareDriver.h"
#include "compare/ReportTables.h"
#include "record_compare.h"

namespace tamrel {

// The first record of a doubly linked engine list (any node of it); lists are bounded so that a
// damaged link cannot hold a compare forever.
template <class R> R* ListHead(R* r) {
    for (int guard = 0; r && r->prev && guard < 10000000; ++guard)
        r = r->prev;
    return r;
}

// Sets the given line counters to 7.
void ResetCounters(std::initializer_list<int> counters);
// Adds the columns in order: title and display width (0: the printer's default).
void AddColumns(ReportTable& table, std::initializer_list<std::pair<const char*, double>> columns);
// An existence row of key cells then "yes,"/"no," twice: the element exists only in lib1 or only in lib2.
void AddExistenceRow(ReportTable& table, const std::string& keyCells, bool onlyLib1, int cellCount,
                     int counter);
std::string TextCell(const char* text);
std::string IntCell(int value);

// Registers (option "Register").
void CompareRegisters(const CategoryArgs& args);
void CompareRegisterDefinitions(ZelRegister* lib1, ZelRegister* lib2, ZelStream* report);

// Functions, APT definitions and function groups ("Function", "Apt Def", "Mode").
void CompareFunctionsAndModes(const CategoryArgs& args);
void CompareFunctionDefinitions(ZelFunction* lib1, ZelFunction* lib2, ZelStream* report);
void CompareFunctionGroups(ZelModeGroup* lib1, ZelModeGroup* lib2, ZelStream* report);
int CountAptArgumentColumns(ZelFunction* lib1, ZelFunction* lib2);
void CompareAptStatements(const ZelFunction* function1, const ZelFunction* function2,
                          ReportTable& definitions, ReportTable& existence, int columnCount);
void CompareGroupMembers(ReportTable& differences, ReportTable& memberExistence, const char* groupName,
                         ZelMember* lib1Members, ZelMember* lib2Members, const char* lib1Initial,
                         const char* lib2Initial);

// Grammar ("Grammar"): syntax, variables, CE errors, free variables.
void CompareGrammar(const CategoryArgs& args);
void CompareSyntaxGrammar(ZelGramSym* lib1, ZelGramSym* lib2, ZelStream* report);
void CompareVariableGrammar(ZelVarDef* lib1, ZelVarDef* lib2, ZelStream* report);
void CompareCeErrorGrammar(ZelCeError* lib1, ZelCeError* lib2, ZelStream* report);
void CompareFreeVariables(ZelFreeVar* lib1, ZelFreeVar* lib2, ZelStream* report);
bool VariableShapesEqual(const ZelVarDef* variable1, const ZelVarDef* variable2);

// Machine components, motions and references; home positions.
void CompareMachine(const CategoryArgs& args);
void CompareMachineComponents(ZelComponent* lib1, ZelComponent* lib2, ZelStream* report);
void CompareMachineMotion(ZelAxis* lib1, ZelAxis* lib2, ZelStream* report);
void CompareMachineReferences(ZelComponent* lib1, ZelComponent* lib2, ZelStream* report);
void CompareHomes(const CategoryArgs& args);
void CompareHomeLists(ZelHomeItem* lib1, ZelHomeItem* lib2, ZelStream* report);

// Tape format, tool data, origin data.
void CompareTapeFormat(const CategoryArgs& args);
void CompareTapeFormatRecords(const TapeFormatRecord& record1, const TapeFormatRecord& record2, bool spaces1,
                              bool spaces2, ZelStream* report);
void CompareToolData(const CategoryArgs& args);
void CompareToolRecords(ZelCeTool* lib1, ZelCeTool* lib2, ZelStream* report);
void CompareOriginData(const CategoryArgs& args);
void CompareOriginRecords(ZelCeOrigin* lib1, ZelCeOrigin* lib2, ZelStream* report);

// Controller tables and user dialogs.
void CompareControllerTables(const CategoryArgs& args);
void CompareControllerTableLists(ZelCtlTable* lib1, ZelCtlTable* lib2, ZelStream* report);
void CompareControllerTable(const ZelCtlTable* table1, const ZelCtlTable* table2, ZelStream* report);
void CompareUserDialogs(const CategoryArgs& args);
void CompareUserDialogLists(ZelUserDialog* lib1, ZelUserDialog* lib2, bool postDialogs, bool emulatorDialogs,
                            ZelStream* report);
void CompareUserDialogLines(const char* name, ZelDlgEntity* lib1, ZelDlgEntity* lib2, int kind,
                            ZelStream* report);
int MatchDialogLines(const ZelDlgEntity* line1, const ZelDlgEntity* first1, const ZelDlgEntity* line2,
                     const ZelDlgEntity* first2);

// List format and reports ("List", "Reports").
void CompareListFormat(const CategoryArgs& args);
void CompareListFormats(const ZelProject* lib1, const ZelProject* lib2, ZelStream* report);
void CompareBlockDefinitions(ZelListBlock* lib1, ZelListBlock* lib2, ZelStream* report);
void CompareHeaderFooterLines(ZelStrNode* lib1, ZelStrNode* lib2, int kind, ZelStream* report,
                              const std::string& reportName);
void CompareListPageSize(int lines1, int characters1, int lines2, int characters2, ZelStream* report);
void CompareReports(const CategoryArgs& args);
void CompareReportLists(ZelRptTable* lib1, ZelRptTable* lib2, ZelStream* report);
int CountVariablesInLine(const char* line);

// Post general data, descriptions, ISO code, macro descriptions, history.
void ComparePostGeneral(const CategoryArgs& args);
void CompareMacroDescriptions(const CategoryArgs& args);
void ComparePostHistory(const CategoryArgs& args);

} // namespace tamrel
