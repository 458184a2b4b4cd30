/*
 * Turns the engine's grammar records into rows of plain text and flags, and writes edited rows
 * back. Load fills the three row lists; the rows hold no engine pointers, so saving finds
 * registers and function codes again by their listed name. Types, sort order and check boxes are
 * packed into two flag words per record, and one type table serves both directions. Saving the
 * syntax rebuilds the engine's symbol list from the rows, while registers and functions are
 * updated in place, so the rows should come from a Load of the same project. PrepareGrammarMacro
 * stands apart: it selects or creates the macro that a cell names.
 */
#include "controller/Grammar.h"

#include "core/QuintarDoc.h"
#include "core/Services.h"

#include "zelapi.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace quintar::controller {
namespace {

GlVar Context() {
    CQuintarDoc* doc = GetActiveProjectDoc();
    return doc ? doc->Context() : nullptr;
}

void Modified() {
    if (CQuintarDoc* doc = GetActiveProjectDoc()) doc->SetModifiedFlag(true);
}

// Strips blanks and tabs. The early return matters: for an all-blank text substr would get npos as
// its start and throw.
std::string Trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

// The cast to unsigned char is needed because toupper is undefined for negative char values.
std::string Upper(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string Text(const char* s) {
    return s ? s : "";
}

// The pointer refers to the string's own buffer, so the argument must be a named string that
// outlives the engine call, not a temporary.
const char* OrNull(const std::string& s) {
    return s.empty() ? nullptr : s.c_str();
}

// The copy comes from the engine's allocator because the record will own it and Release frees it
// with the engine's own function. The extra byte holds the terminator; a failed allocation gives
// null.
char* EngineCopy(const std::string& s) {
    char* out = ZelAPI_POST_GetCharMalloc(static_cast<int>(s.size()) + 1);
    if (out) std::memcpy(out, s.c_str(), s.size() + 1);
    return out;
}

void Release(char*& text) {
    ZelAPI_POST_Free(reinterpret_cast<void**>(&text));
}

// One symbol type and the bit that stands for it. The flag second says which word holds the bit,
// and it cannot be dropped: 0x40 is "Program Start" in the first word but "Data Type" in the
// second.
struct TypeBit {
    const char* name;
    bool second;
    unsigned bit;
};

// The order of the type table: the first set bit names the type.
constexpr TypeBit kTypes[] = {
    {"Define Variable", false, 0x8000},    {"Function", false, 0x4},
    {"Condition", false, 0x4000},          {"Open Message", false, 0x8},
    {"Close Message", false, 0x10},        {"Open Expression", false, 0x800},
    {"Close Expression", false, 0x1000},   {"Delimiter", false, 0x20000},
    {"Decimal", false, 0x800000},          {"Program Start", false, 0x40},
    {"Program End", false, 0x80},          {"Program Call", false, 0x20000000},
    {"Optional Skip", false, 0x200},       {"Optional Stop", false, 0x400},
    {"Expression", false, 0x2000},         {"Variable", false, 0x10000},
    {"Variable Index", false, 0x8000000},  {"Loop Start", false, 0x80000},
    {"Loop End", false, 0x100000},         {"Data Type", true, 0x40},
    {"Define Program", true, 0x80},        {"Open Arguments List", true, 0x100},
    {"Close Arguments List", true, 0x200}, {"Start/End String", true, 0x400},
};

// None of these bits coincides with a first-word type bit in kTypes, so the save methods can OR
// them together and Load can test each one alone. Keep that true when adding a type. The two base
// values are set in the first word of every saved register or function code.
constexpr unsigned kSortStart = 0x1000000, kSortEnd = 0x2000000, kMotion = 0x20, kUpdate = 0x40000000,
                   kString = 0x4000000, kRegisterBase = 0x80200001u, kFunctionBase = 2;

// "Order" has no bit of its own; it is the absence of both others, and any unknown text is treated
// the same way.
unsigned SortBits(const std::string& sort) {
    return sort == kSortNames[0] ? kSortStart : sort == kSortNames[1] ? kSortEnd : 0;
}
// If both sort bits are set, "Start of Block" wins.
std::string SortText(unsigned first) {
    return first & kSortStart ? kSortNames[0] : first & kSortEnd ? kSortNames[1] : kSortNames[2];
}

// These are the low three bits of the second word, which the register and function saves clear
// with ~0x7 before setting them again. Case sensitive plus vnc gives 0x1 | 0x4 = 0x5.
unsigned SecondChecks(bool cs, bool parser, bool vnc) {
    return (cs ? 0x1u : 0u) | (parser ? 0x2u : 0u) | (vnc ? 0x4u : 0u);
}

// InReal reports a number by returning 0. Blank text is refused before it is asked.
bool IsNumber(const std::string& s) {
    const std::string t = Trim(s);
    return !t.empty() && ZelAPI_POST_InReal(t.c_str()) == 0;
}

// The engine may hand out a record from the middle of the list, so this goes back through prev to
// the head; otherwise earlier records would be missed.
ZelRegister* RegisterHead(GlVar ctx) {
    ZelRegister* r = ZelAPI_POST_GetConAddr(ctx);
    while (r && r->prev)
        r = r->prev;
    return r;
}

ZelFunction* FunctionHead(GlVar ctx) {
    ZelFunction* f = ZelAPI_POST_GetConFunc(ctx);
    while (f && f->prev)
        f = f->prev;
    return f;
}

bool Listed(GlVar ctx, ZelRegister* r) {
    return !r->hidden && !ZelAPI_POST_DumyAddrSpik(ctx, r);
}

// Undoes GrammarDisplayName. A record X@1 is listed as X, so when no record is called X the list
// is searched for the first one shown under that name. Load also keeps the first of several equal
// names, so a row is written back to the record it was read from.
ZelRegister* RegisterOfRow(GlVar ctx, const std::string& symbol) {
    if (ZelRegister* r = ZelAPI_POST_LookAddr(ctx, symbol.c_str())) return r;
    for (ZelRegister* r = RegisterHead(ctx); r; r = r->next)
        if (Listed(ctx, r) && !symbol.empty() && GrammarDisplayName(Text(r->name), true) == symbol) return r;
    return nullptr;
}

ZelFunction* FunctionOfRow(GlVar ctx, const std::string& symbol) {
    if (ZelFunction* f = ZelAPI_POST_GpFunc(ctx, symbol.c_str())) return f;
    for (ZelFunction* f = FunctionHead(ctx); f; f = f->next)
        if (!symbol.empty() && GrammarDisplayName(Text(f->name), false) == symbol) return f;
    return nullptr;
}

// Empty pieces are dropped but blanks are kept: "A,,B" gives A and B, while "A, B" gives A and "
// B" with its blank, which then counts towards the length limit.
std::vector<std::string> SplitNames(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        const std::string piece =
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!piece.empty()) out.push_back(piece);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out;
}

std::string Row(size_t i) {
    return "row " + std::to_string(i + 1) + ": ";
}

} // namespace

// Apart from the empty entry, each text must equal a name in kTypes exactly. One that differs
// would find no bit, and the chosen type would be lost on saving.
const char* const kGrammarTypeChoices[25] = {"",
                                             "Function",
                                             "Condition",
                                             "Expression",
                                             "Define Variable",
                                             "Open Expression",
                                             "Close Expression",
                                             "Loop Start",
                                             "Loop End",
                                             "Delimiter",
                                             "Decimal",
                                             "Open Message",
                                             "Close Message",
                                             "Program Start",
                                             "Program End",
                                             "Program Call",
                                             "Optional Skip",
                                             "Optional Stop",
                                             "Variable",
                                             "Variable Index",
                                             "Data Type",
                                             "Define Program",
                                             "Open Arguments List",
                                             "Close Arguments List",
                                             "Start/End String"};
const char* const kRegisterTypeChoices[5] = {"", "Program Start", "Program End", "Optional Skip",
                                             "Optional Stop"};
const char* const kFunctionTypeChoices[11] = {
    "Condition",     "Define Variable", "Loop Start",   "Loop End",      "Open Message", "Close Message",
    "Program Start", "Program End",     "Program Call", "Optional Skip", "Optional Stop"};
// The position is the engine's instruction code, so the order must not change: "Ignore" is stored
// as 4.
const char* const kInstructionNames[6] = {"Process",       "Macro",  "Process+Macro",
                                          "Macro+Process", "Ignore", "Ignore All"};
const char* const kSortNames[3] = {"Start of Block", "End of Block", "Order"};
// The position equals the register's emptyKind: 0, 1 or 2.
const char* const kEmptyNames[3] = {"Error", "Last", "Value"};

// When several type bits are set, the table order decides: a first word of 0x44 gives "Function",
// because 0x4 stands before 0x40 in the table. The second word is reached only after all but the
// last five entries have failed.
std::string GrammarSymbolTypeName(unsigned first, unsigned second) {
    for (const TypeBit& t : kTypes)
        if ((t.second ? second : first) & t.bit) return t.name;
    return {};
}

std::string GrammarInstructionName(int code) {
    return code >= 0 && code < 6 ? kInstructionNames[code] : kInstructionNames[0];
}

int GrammarInstructionFromName(const std::string& name) {
    for (int i = 0; i < 6; ++i)
        if (name == kInstructionNames[i]) return i;
    return 0;
}

// With an empty type the symbol is ignored and just the motion bit is returned. Otherwise the
// symbol's flags come first and the type bit is added to them: "Loop End" with motion and no
// symbol gives 0x20 | 0x100000 = 0x100020.
unsigned GrammarSymbolFlagsFromName(const char* symbol, const std::string& type, int motion) {
    unsigned base = motion ? kMotion : 0;
    if (type.empty()) return base;
    if (symbol && *symbol) base = ZelAPI_POST_GramFlag(symbol, 0, base);
    // Every first-word type sets its own bit, "Condition" too, so the type survives a reopening.
    for (const TypeBit& t : kTypes)
        if (!t.second && type == t.name) return base | t.bit;
    return base;
}

unsigned GrammarSecondTypeBit(const std::string& type) {
    for (const TypeBit& t : kTypes)
        if (t.second && type == t.name) return t.bit;
    return 0;
}

// A field that fills all 32 bytes has no terminator, so strnlen bounds the read. Empty fields
// leave no stray comma: X, empty, Y gives "X,Y".
std::string JoinNameFields(const char (*fields)[32], int count) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        const std::string f(fields[i], strnlen(fields[i], 32));
        if (f.empty()) continue;
        if (!out.empty()) out += ",";
        out += f;
    }
    return out;
}

// X@1 is listed as X, X@@1 as X@1, and @@A as @A, while @A is not listed at all.
std::string GrammarDisplayName(const std::string& name, bool isRegister) {
    if (name.empty()) return {};
    const size_t at = name.find('@');
    if (at == std::string::npos) return name;
    if (at == 0 && (name.size() < 2 || name[1] != '@')) return {};
    std::string shown = name.substr(0, at);
    if (at + 1 < name.size() && name[at + 1] == '@') shown += name.substr(at + 1);
    // A base name with its own record already has a row, so the variant is left out. The casts
    // give both lookups one pointer type, which the conditional operator needs. Without a project
    // this test is skipped.
    GlVar ctx = Context();
    if (ctx && (isRegister ? static_cast<void*>(ZelAPI_POST_LookAddr(ctx, shown.c_str()))
                           : static_cast<void*>(ZelAPI_POST_LookFunc(ctx, shown.c_str()))))
        return {};
    return shown;
}

// The rows are cleared before the project is checked, so a failed load leaves empty lists rather
// than those of an earlier project.
bool GrammarModel::Load() {
    syntax.clear();
    registers.clear();
    functions.clear();
    GlVar ctx = Context();
    if (!ctx) return false;
    leftToRight = ZelAPI_POST_GetcOnpRecLeft2Right(ctx) != 0;
    ZelGramSym* g = ZelAPI_POST_GetEdGrammar(ctx);
    while (g && g->prev)
        g = g->prev;
    for (; g; g = g->next) {
        SyntaxRow r;
        r.symbol = Text(g->sysSymbol);
        r.syntax = Text(g->sysSyntax);
        r.ctlSymbol = Text(g->ctlSymbol);
        r.ctlSyntax = Text(g->ctlSyntax);
        r.motion = (g->flags1 & kMotion) != 0;
        r.type = GrammarSymbolTypeName(g->flags1, g->flags2);
        r.instruction = GrammarInstructionName(g->instruction);
        r.macro = Text(g->macro);
        r.caseSensitive = g->flags2 & 0x1;
        r.parser = g->flags2 & 0x2;
        r.vnc = g->flags2 & 0x4;
        syntax.push_back(r);
    }
    // Several records can share one listed name, such as X@1 and X@2. The first one gets the row
    // and the later ones are skipped.
    auto seen = [](const auto& rows, const std::string& name) {
        for (const auto& r : rows)
            if (r.symbol == name) return true;
        return false;
    };
    for (ZelRegister* a = RegisterHead(ctx); a; a = a->next) {
        if (!Listed(ctx, a)) continue;
        const std::string name = GrammarDisplayName(Text(a->name), true);
        if (name.empty() || seen(registers, name)) continue;
        GrammarRegisterRow r;
        r.symbol = name;
        r.sort = SortText(a->gramFlags1);
        r.motion = a->gramFlags1 & kMotion;
        r.macro = Text(a->gramMacro);
        r.instruction = GrammarInstructionName(a->instruction);
        r.variables = JoinNameFields(a->vars, 10);
        r.update = a->gramFlags1 & kUpdate;
        r.string = a->gramFlags1 & kString;
        r.type = GrammarSymbolTypeName(a->gramFlags1, a->gramFlags2);
        // Any kind other than 1 or 2 is shown as "Error", and is stored as 0 on the next save.
        r.empty = a->emptyKind == 1 ? kEmptyNames[1] : a->emptyKind == 2 ? kEmptyNames[2] : kEmptyNames[0];
        char value[64];
        // %f writes six decimals, so 2.5 is shown as 2.500000 and zero matches the default text of
        // a new row.
        std::snprintf(value, sizeof value, "%f", a->emptyValue);
        r.emptyValue = value;
        r.caseSensitive = a->gramFlags2 & 0x1;
        r.parser = a->gramFlags2 & 0x2;
        r.vnc = a->gramFlags2 & 0x4;
        registers.push_back(r);
    }
    for (ZelFunction* f = FunctionHead(ctx); f; f = f->next) {
        const std::string name = GrammarDisplayName(Text(f->name), false);
        if (name.empty() || seen(functions, name)) continue;
        GrammarFunctionRow r;
        r.symbol = name;
        r.sort = SortText(f->gramFlags1);
        r.motion = f->gramFlags1 & kMotion;
        r.macro = Text(f->gramMacro);
        r.instruction = GrammarInstructionName(f->instruction);
        // The linked list becomes one comma-separated text, the form SaveFunctions passes back to
        // the engine.
        for (const ZelStrNode* n = f->activates; n; n = n->next) {
            if (!r.activate.empty()) r.activate += ",";
            r.activate += Text(n->text);
        }
        r.type = GrammarSymbolTypeName(f->gramFlags1, f->gramFlags2);
        r.variable = Text(f->gramVariable);
        r.value = Text(f->gramValue);
        r.caseSensitive = f->gramFlags2 & 0x1;
        r.parser = f->gramFlags2 & 0x2;
        r.vnc = f->gramFlags2 & 0x4;
        functions.push_back(r);
    }
    return true;
}

void GrammarModel::DefaultSyntax(size_t row) {
    if (row >= syntax.size()) return;
    SyntaxRow& r = syntax[row];
    if (Trim(r.symbol).empty()) return;
    r.ctlSymbol = Trim(r.symbol);
    r.ctlSyntax = Trim(r.syntax);
}

bool GrammarModel::SaveSyntax(std::string* error) {
    GlVar ctx = Context();
    if (!ctx) {
        if (error) *error = "No project is open.";
        return false;
    }
    // The old symbol list is cleared first, since the loop below adds every row as a new symbol
    // and would otherwise add to the existing ones. The missing project is the one refusal, and it
    // comes before this point.
    ZelAPI_POST_ConDispGrammarAll(ctx, 1, 0);
    Modified();
    ZelAPI_POST_SetcOnpRecLeft2Right(ctx, leftToRight ? 1 : 0);
    for (const SyntaxRow& r : syntax) {
        // The trimmed texts are named variables because OrNull returns pointers into them that
        // must stay valid through GramAddSymbl.
        const std::string sys = Trim(r.symbol), sysSyntax = Trim(r.syntax), ctl = Trim(r.ctlSymbol),
                          ctlSyntax = Trim(r.ctlSyntax), macro = Trim(r.macro), type = Trim(r.type);
        // A type lives in one of the two words. Both lookups run for each row, and the one whose
        // word does not hold the type adds no type bit.
        const unsigned second = SecondChecks(r.caseSensitive, r.parser, r.vnc) | GrammarSecondTypeBit(type);
        const unsigned first = GrammarSymbolFlagsFromName(OrNull(sys), type, r.motion ? 1 : 0);
        ZelAPI_POST_GramAddSymbl(ctx, OrNull(sys), OrNull(sysSyntax), OrNull(ctl), OrNull(ctlSyntax),
                                 OrNull(macro), 0, first, GrammarInstructionFromName(Trim(r.instruction)),
                                 r.motion ? kMotion : 0, second);
    }
    return true;
}

bool GrammarModel::SaveRegisters(std::string* error) {
    GlVar ctx = Context();
    if (!ctx) {
        if (error) *error = "No project is open.";
        return false;
    }
    // Checked whole first: a refused row leaves every register as it was.
    for (size_t i = 0; i < registers.size(); ++i) {
        const GrammarRegisterRow& r = registers[i];
        // The limit keeps each name, with its terminator, inside a 32-byte field, so the copy
        // further down never cuts one short.
        for (const std::string& name : SplitNames(r.variables))
            if (name.size() > 29) {
                if (error)
                    *error =
                        "Register " + Row(i) + "the variable name " + name + " is longer than 29 characters.";
                return false;
            }
        // The number matters for the kind "Value" alone; for the others its text is ignored and
        // 0.0 is stored.
        if (r.empty == kEmptyNames[2] && !IsNumber(r.emptyValue)) {
            if (error)
                *error = "Register " + Row(i) + "the empty value " + r.emptyValue + " is not a number.";
            return false;
        }
    }
    Modified();
    // The bits this page shows; the others of the first word are kept.
    unsigned edited = kSortStart | kSortEnd | kMotion | kUpdate | kString;
    // Adds the bits of the types this page offers; the empty entry adds none. A type bit outside
    // that list is not cleared by the mask.
    for (const char* t : kRegisterTypeChoices)
        edited |= GrammarSymbolFlagsFromName(nullptr, t, 0);
    for (const GrammarRegisterRow& r : registers) {
        ZelRegister* a = RegisterOfRow(ctx, r.symbol);
        if (!a) continue;
        // Old values of the edited bits must go first, or a changed type would leave two bits set.
        // For example, 0x80200041 ("Program Start") changed to "Program End" is masked to
        // 0x80200001 and ends as 0x80200081.
        unsigned first = (a->gramFlags1 & ~edited) | kRegisterBase | SortBits(r.sort);
        if (r.motion) first |= kMotion;
        // The old text is freed before the field gets a new one, as the record owns it. Macro
        // names are stored in upper case.
        Release(a->gramMacro);
        if (!r.macro.empty()) a->gramMacro = EngineCopy(Upper(r.macro));
        a->instruction = GrammarInstructionFromName(r.instruction);
        // Zeroing all the fields removes old names beyond the new count. The record has ten
        // fields, and the loop stops there.
        std::memset(a->vars, 0, sizeof a->vars);
        const std::vector<std::string> names = SplitNames(r.variables);
        for (size_t k = 0; k < names.size() && k < 10; ++k)
            std::snprintf(a->vars[k], sizeof a->vars[k], "%s", names[k].c_str());
        if (r.update) first |= kUpdate;
        if (r.string) first |= kString;
        const std::string type = Trim(r.type);
        first |= GrammarSymbolFlagsFromName(nullptr, type, 0);
        a->gramFlags1 = first;
        a->emptyKind = r.empty == kEmptyNames[1] ? 1 : r.empty == kEmptyNames[2] ? 2 : 0;
        // The text was already accepted as a number by the first loop, so it can be converted here
        // without another check.
        a->emptyValue = a->emptyKind == 2 ? ZelAPI_POST_GetRel(Trim(r.emptyValue).c_str()) : 0.0;
        a->gramFlags2 = (a->gramFlags2 & ~0x7u) | SecondChecks(r.caseSensitive, r.parser, r.vnc);
    }
    return true;
}

bool GrammarModel::SaveFunctions(std::string* error) {
    GlVar ctx = Context();
    if (!ctx) {
        if (error) *error = "No project is open.";
        return false;
    }
    Modified();
    for (const GrammarFunctionRow& r : functions) {
        ZelFunction* f = FunctionOfRow(ctx, r.symbol);
        if (!f) continue;
        // Unlike in SaveRegisters, the first word is built from the row alone and no old bits are
        // carried over. "End of Block" with motion and "Program End" gives 0x2 | 0x2000000 | 0x20
        // | 0x80 = 0x20000A2.
        unsigned first = kFunctionBase | SortBits(r.sort);
        if (r.motion) first |= kMotion;
        Release(f->gramMacro);
        if (!r.macro.empty()) f->gramMacro = EngineCopy(Upper(r.macro));
        f->instruction = GrammarInstructionFromName(r.instruction);
        // The list is passed by value, so the call cannot reset the record's pointer. It is set to
        // null here, or ConFuncActive would find the record still pointing at the disposed list.
        ZelAPI_POST_ConDispActive(f->activates);
        f->activates = nullptr;
        if (!r.activate.empty()) ZelAPI_POST_ConFuncActive(ctx, f->name, r.activate.c_str());
        first |= GrammarSymbolFlagsFromName(nullptr, Trim(r.type), 0);
        f->gramFlags1 = first;
        Release(f->gramVariable);
        Release(f->gramValue);
        // A text of blanks counts as empty, and no copy is made for it.
        if (!Trim(r.variable).empty()) f->gramVariable = EngineCopy(Trim(r.variable));
        if (!Trim(r.value).empty()) f->gramValue = EngineCopy(Trim(r.value));
        f->gramFlags2 = (f->gramFlags2 & ~0x7u) | SecondChecks(r.caseSensitive, r.parser, r.vnc);
    }
    return true;
}

int PrepareGrammarMacro(const std::string& cell, bool conditionTemplate) {
    GlVar ctx = Context();
    const std::string text = Upper(Trim(cell));
    if (!ctx || text.empty()) return 0;
    // The part before the slash is the major word: "cycle/on" becomes CYCLE/ON with major CYCLE.
    // Without a slash the whole text is the major word.
    const std::string major = Trim(text.substr(0, text.find('/')));
    ZelFormal* formal = ZelAPI_POST_GetFormal(ctx, text.c_str());
    ZelMacro* found = nullptr;
    // The major word is compared before the pattern match, and the search ends at the first macro
    // that passes every test. If the text gave no formal, the loop does not run and a macro is
    // created.
    for (ZelMacro* m = ZelAPI_POST_GetStPntm(ctx); m && formal && !found; m = m->next)
        if (m->headPattern && m->name && m->name->major && Upper(m->name->major) == major &&
            ZelAPI_POST_IsMacrOk(m, 1) &&
            ZelAPI_POST_MaCldCom(m->headPattern, reinterpret_cast<ZelStatement*>(formal), m->patternCount, 2))
            found = m;
    // The formal serves the search alone, so it is released here, ahead of both outcomes.
    ZelAPI_POST_EnvDispFormal(formal);
    if (found) {
        ZelAPI_POST_SetWrkPntm(ctx, found);
        return 1;
    }
    const std::string head = major + "/*";
    ZelMacro* built = nullptr;
    if (conditionTemplate) {
        // The macro type is a setting of the whole context, so it is changed just for these lines
        // and put back afterwards; 1 is used when there are no settings.
        const int savedType = ctx->settings ? ctx->settings->macType : 1;
        ZelAPI_POST_SetMacType(ctx, 2);
        ZelLine* first = ZelAPI_POST_MacAddStat(ctx, head.c_str(), 1, 1, 1, 1, nullptr);
        ZelAPI_POST_MacAddStat(ctx, "* Add logical expression that if to return 1 it will generate an error",
                               1, 1, 4, 0, nullptr);
        ZelAPI_POST_MacAddStat(ctx, "   EXPR = 1", 1, 1, 4, 0, nullptr);
        ZelAPI_POST_MacAddStat(ctx, "RETURN(EXPR)", 1, 1, 9, 2, nullptr);
        ZelAPI_POST_SetMacType(ctx, savedType);
        // MacAddStat returns a line, not a macro, so the new macro is recognised as the one whose
        // first line is that line. If the first line could not be added, built stays null and the
        // result is 0.
        for (ZelMacro* m = ZelAPI_POST_GetStPntm(ctx); m && first; m = m->next)
            if (m->first == first) built = m;
        if (built) ZelAPI_POST_SetWrkPntm(ctx, built);
    } else {
        built = ZelAPI_POST_NewMac(ctx, head.c_str());
    }
    if (!built) return 0;
    // Reached only for a new macro: it gets flag 0x2 in place of 0x1 and the project is marked
    // modified. Selecting an existing macro returned earlier and does neither.
    built->flags = (built->flags & ~0x1u) | 0x2u;
    Modified();
    return 2;
}

} // namespace quintar::controller
