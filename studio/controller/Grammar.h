// The controller grammar of the active project as rows: its symbols with their syntax, and the
// grammar settings of its registers and function codes; the texts of the symbol types and
// instructions; and the macro a grammar row names.
#pragma once

#include <string>
#include <vector>

namespace quintar::controller {

// The type name of two flag words (the first type bit set, in the order of the type table), "" for none.
std::string GrammarSymbolTypeName(unsigned first, unsigned second);
// "Process", "Macro", "Process+Macro", "Macro+Process", "Ignore", "Ignore All"; "Process" for others.
std::string GrammarInstructionName(int code);
// The code of a name (exact); 0 for any other text.
int GrammarInstructionFromName(const std::string& name);
// The first flag word of a type name: 0x20 with motion, the flags the engine derives from the
// symbol (when given), and the type's bit of the first word. Second-word types add nothing here.
unsigned GrammarSymbolFlagsFromName(const char* symbol, const std::string& type, int motion);
// The second-word bit of a type name, 0 for the others.
unsigned GrammarSecondTypeBit(const std::string& type);
// The non-empty name fields joined with ",".
std::string JoinNameFields(const char (*fields)[32], int count);
// The name a register or function code is listed under: the part before a single "@" (a doubled
// one shows as one "@"); empty when it is not listed (a name starting with one "@", or a base name
// that has a record of its own).
std::string GrammarDisplayName(const std::string& name, bool isRegister);

extern const char* const kGrammarTypeChoices[25];  // Syntax "Type" list, the empty entry first
extern const char* const kRegisterTypeChoices[5];  // Register "Type" list, the empty entry first
extern const char* const kFunctionTypeChoices[11]; // Function "Type" list
extern const char* const kInstructionNames[6];
extern const char* const kSortNames[3];  // "Start of Block", "End of Block", "Order"
extern const char* const kEmptyNames[3]; // "Error", "Last", "Value"

struct SyntaxRow {
    std::string symbol, syntax, ctlSymbol, ctlSyntax, type, instruction = "Process", macro;
    bool motion = true, caseSensitive = false, parser = false, vnc = false;
};

struct GrammarRegisterRow {
    std::string symbol, sort = "Order", macro, instruction = "Process", variables, type, empty = "Error",
                        emptyValue = "0.000000";
    bool motion = false, update = false, string = false, caseSensitive = false, parser = false, vnc = false;
};

struct GrammarFunctionRow {
    std::string symbol, sort = "Order", macro, instruction = "Process", activate, type, variable, value;
    bool motion = false, caseSensitive = false, parser = false, vnc = false;
};

class GrammarModel {
public:
    // The rows of the active project; false without one.
    bool Load();

    void AddSyntax() { syntax.emplace_back(); }
    // The controller symbol and syntax of a row from its system ones (rows with a symbol only).
    void DefaultSyntax(size_t row);

    // Each replaces the engine's records by its rows and marks the project modified. A refused row
    // is reported in error before anything changes.
    bool SaveSyntax(std::string* error);
    bool SaveRegisters(std::string* error);
    bool SaveFunctions(std::string* error);

    std::vector<SyntaxRow> syntax;
    bool leftToRight = false;
    std::vector<GrammarRegisterRow> registers;
    std::vector<GrammarFunctionRow> functions;
};

// Makes the macro a grammar cell names the work macro, creating it as a controller-emulator macro
// when none matches (with the error condition template when asked). 0 for an empty text, 1 when
// it existed, 2 when it was created.
int PrepareGrammarMacro(const std::string& text, bool conditionTemplate);

} // namespace quintar::controller
