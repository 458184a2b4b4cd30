/*
 * Moves the project's registers between the engine and two text grids that share row numbers. Open
 * fills row 0 from the remembered defaults and adds a row per listed register; the other methods
 * then work on the cell texts, and only Confirm writes them back to the engine. The state behind
 * RegisterDefState is shared by all models: its current values are what AddCopy puts into new
 * rows, and Open and Preview change them too. Grid rows hold the name at index 0, so the cell
 * enums below are offset by one there.
 */
#include "controller/RegisterDef.h"

#include "settings/GMCodes.h"

#include "core/QuintarDoc.h"
#include "core/Services.h"
#include "core/StudioState.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <strings.h>

namespace quintar::controller {
namespace {

// The handler is a local static, so it exists at its first use whatever the order in which static
// objects of other units are set up.
std::function<void(GlVar)>& ReformatHandler() {
    static std::function<void(GlVar)> handler = [](GlVar ctx) { settings::ReformatGMFunctionCodes(ctx); };
    return handler;
}

// Basic cells after the name.
enum { bUnitsOut, bUnitsIn, bInitial, bDigits, bDec, bLead, bTrail, bSign, bModal, bIncr, bIncrName };
// Advanced cells after the name.
enum { aMin, aLimitMin, aMax, aLimitMax, aDecChar, aDecInt, aBefore, aAfter, aSpace, aTable, aZero, aFormula };

std::string Fixed(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%f", v);
    return buf;
}
std::string Check(bool on) { return on ? "1" : "0"; }
std::string Text(const char* s) { return s ? s : ""; }
// A zero character becomes an empty cell and First turns an empty cell back into zero, so the pair
// converts both ways without loss.
std::string Char(char c) { return c ? std::string(1, c) : std::string(); }
bool Blank(const std::string& s) { return ZelAPI_POST_EmptyBuf(s.c_str()) != 0; }
bool SameNoCase(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }
char First(const std::string& s) { return s.empty() ? 0 : s[0]; }
// Check writes "1" for on, and only exactly that text reads back as 'Y'.
char YesNo(const std::string& s) { return s == "1" ? 'Y' : 'N'; }

std::string Trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

RegisterValues InitialDefaults() {
    RegisterValues v;
    // The values must stand in the order of the cell enums. Fixed(3.4) means 3 integer and 4
    // decimal digits, not a measure.
    v.basic = {"INCH", "UNIT", Fixed(0), Fixed(3.4), "1", "N", "N", "0", "1", "0", ""};
    v.advanced = {Fixed(-999.9999), "0", Fixed(999.9999), "0", ".", "FORMAT", "", "", "0", "", "0.0", ""};
    return v;
}

const char* kDefaultName = "Default";

// The copy comes from the engine's allocator because these texts are later released with
// ZelAPI_POST_Free; the size includes the terminating zero.
char* EngineCopy(const std::string& s) {
    char* p = ZelAPI_POST_GetCharMalloc(static_cast<int>(s.size()) + 1);
    std::memcpy(p, s.c_str(), s.size() + 1);
    return p;
}
// Releases the old text before storing the copy. With noneWhenBlank a blank s gets no copy;
// without it even an empty s is stored as an allocated empty string.
void Replace(char*& field, const std::string& s, bool noneWhenBlank) {
    ZelAPI_POST_Free(reinterpret_cast<void**>(&field));
    if (!(noneWhenBlank && Blank(s))) field = EngineCopy(s);
}

// The result points to a string literal, so it stays valid after the cell is gone. The match is
// case-sensitive, and a word not in the list gives "INCH".
const char* UnitOutWord(const std::string& cell) {
    for (const char* w : {"INCH", "MM", "DEG", "CONST"})
        if (cell == w) return w;
    return "INCH";
}

// Links count columns from 0, cells from 1: column 2 of table T shows as "T[3]". Column 0 shows as
// "T" when the table has fewer than two columns and as "T[1]" otherwise.
std::string TableCell(const ZelTableLink* link) {
    if (!link || !link->table || !link->table->name) return "";
    const std::string name = link->table->name;
    if (link->column != 0) return name + "[" + std::to_string(link->column + 1) + "]";
    if (link->table->columns < 2) return name;
    return name + "[1]";
}

// The format fields of the cells; texts are pointers into the values (the caller copies them when they
// go into the engine).
void FillFormat(ZelFormat& f, const RegisterValues& v) {
    const auto& b = v.basic;
    const auto& a = v.advanced;
    // One number carries both digit counts. For 3.4 the floor gives 3 integer digits and (3.4 - 3)
    // * 10 + 0.1, about 4.1, gives 4 decimal digits; the added 0.1 keeps a binary fraction just
    // below 0.4 from dropping to 3.
    const double digits = ZelAPI_POST_GetRel(b[bDigits].c_str());
    f.intDigits = static_cast<int>(std::floor(digits));
    f.decDigits = static_cast<int>(std::floor((digits - std::floor(digits)) * 10 + 0.1));
    f.number = digits;
    f.decPoint = YesNo(b[bDec]);
    f.sign = YesNo(b[bSign]);
    f.incr = YesNo(b[bIncr]);
    f.limitMin = YesNo(a[aLimitMin]);
    f.limitMax = YesNo(a[aLimitMax]);
    f.lead = First(b[bLead]);
    f.trail = First(b[bTrail]);
    f.decChar = First(a[aDecChar]);
    // Any cell other than "YES" or "NO", such as "FORMAT", becomes 'F'.
    f.intDec = a[aDecInt] == "YES" ? 'Y' : a[aDecInt] == "NO" ? 'N' : 'F';
    f.minimum = ZelAPI_POST_GetRel(a[aMin].c_str());
    f.maximum = ZelAPI_POST_GetRel(a[aMax].c_str());
}

// "UNIT" in the input cell stands for the output unit: output "MM" with input "UNIT" gives "MM".
// ReadRegister makes the reverse step when both units are equal.
std::string InputUnitWord(const RegisterValues& v) {
    const std::string& in = v.basic[bUnitsIn];
    if (in == "INCH" || in == "MM") return in;
    return UnitOutWord(v.basic[bUnitsOut]);
}

ZelCtlTable* TableOf(GlVar ctx, const std::string& cell) {
    // A cell without a bracket is taken whole, since find then returns npos as the length.
    const std::string name = cell.substr(0, cell.find('['));
    if (Blank(name)) return nullptr;
    return ZelAPI_POST_GcOnTabl(ctx, name.c_str());
}
// Reverses the column part of TableCell: "T[3]" gives 2 and "T" gives 0. Without a closing bracket
// the rest of the cell is read. The result can be negative for "T[0]", which Confirm raises to 0.
int ColumnOf(const std::string& cell) {
    const size_t open = cell.find('[');
    if (open == std::string::npos) return 0;
    const size_t close = cell.find(']', open);
    const std::string inner = cell.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
    return static_cast<int>(ZelAPI_POST_GetRel(inner.c_str())) - 1;
}

// Goes back to the head first, as the engine's pointer may stand anywhere in the list. Hidden
// registers and those without a format are passed over, so fn may use r->format unchecked. It must
// not remove r, because r->next is read after the call.
template <class Fn> void ForEachListed(GlVar ctx, Fn fn) {
    ZelRegister* r = ZelAPI_POST_GetConAddr(ctx);
    while (r && r->prev)
        r = r->prev;
    for (; r; r = r->next)
        if (!r->hidden && r->format) fn(r);
}

// The digits stop one short of n and never go past 9: n = 4 gives N, Y, 1, 2, 3, and n = 1 or less
// gives only N and Y.
std::vector<std::string> DigitChoices(int n) {
    std::vector<std::string> out{"N", "Y"};
    for (int i = 1; i < n && i < 10; ++i)
        out.push_back(std::string(1, static_cast<char>('0' + i)));
    return out;
}

} // namespace

RegisterDefMemory& RegisterDefState() {
    static RegisterDefMemory memory;
    // The built-in defaults are set on the first call only; later calls return whatever Confirm
    // has since taken from row 0.
    if (!memory.initialised) {
        memory.defaults = memory.current = InitialDefaults();
        memory.initialised = true;
    }
    return memory;
}

void SetReformatGMFunctionCodesHandler(std::function<void(GlVar)> handler) {
    // An empty handler is allowed and makes Confirm leave out the reformatting.
    ReformatHandler() = std::move(handler);
}

// The register must have a format, which ForEachListed ensures for Open. A null text in the
// register becomes an empty cell, except for the zero text, which becomes a single blank.
RegisterValues CRegisterDefModel::ReadRegister(const ZelRegister* reg) {
    RegisterValues v;
    const ZelFormat* f = reg->format;
    const std::string out = Text(f->unitOut);
    const std::string unitOut = (out == "INCH" || out == "MM" || out == "DEG" || out == "CONST") ? out : "INCH";
    const std::string in = Text(f->unitIn);
    // The input unit is compared with the stored output text, not with the corrected word shown.
    // Equal texts give "UNIT"; input "INCH" with output "MM" stays "INCH"; words other than these
    // two also give "UNIT".
    const std::string unitIn = in == out ? "UNIT" : (in == "INCH" || in == "MM") ? in : "UNIT";
    std::string incrName;
    // The union member u.s is read only for kind 3; other kinds leave the name cell empty.
    if (reg->incrName && reg->incrName->kind == 3 && reg->incrName->u.s) incrName = reg->incrName->u.s;
    // The order follows the cell enums. The digit counts are packed into one number, so 3 and 4
    // become "3.400000", which FillFormat splits again.
    v.basic = {unitOut,
               unitIn,
               Fixed(reg->initial),
               Fixed(f->intDigits + f->decDigits / 10.0),
               Check(f->decPoint == 'Y'),
               Char(f->lead),
               Char(f->trail),
               Check(f->sign == 'Y'),
               Check(reg->modal != 0),
               Check(f->incr == 'Y'),
               incrName};
    v.advanced = {Fixed(f->minimum),
                  Check(f->limitMin == 'Y'),
                  Fixed(f->maximum),
                  Check(f->limitMax == 'Y'),
                  Char(f->decChar),
                  f->intDec == 'Y' ? "YES" : f->intDec == 'N' ? "NO" : "FORMAT",
                  Text(reg->before),
                  Text(reg->after),
                  Check(reg->space != 0),
                  TableCell(reg->table),
                  f->zero ? f->zero : " ",
                  Text(f->formula)};
    return v;
}

bool CRegisterDefModel::Open() {
    CQuintarDoc* doc = GetActiveProjectDoc();
    ctx_ = doc ? doc->Context() : nullptr;
    // Without a context the grids keep their former contents.
    if (!ctx_) return false;
    RegisterDefMemory& memory = RegisterDefState();
    basic.clear();
    advanced.clear();
    // Both rows are appended together under one name, which keeps the row numbers of the two grids
    // equal.
    auto append = [&](const std::string& name, const RegisterValues& v) {
        BasicRow b;
        AdvancedRow a;
        b[0] = a[0] = name;
        std::copy(v.basic.begin(), v.basic.end(), b.begin() + 1);
        std::copy(v.advanced.begin(), v.advanced.end(), a.begin() + 1);
        basic.push_back(b);
        advanced.push_back(a);
    };
    append(kDefaultName, memory.defaults);
    // After the loop the current values are those of the last listed register, or the defaults
    // when none is listed. AddCopy uses them if no row is selected.
    memory.current = memory.defaults;
    ForEachListed(ctx_, [&](ZelRegister* r) {
        memory.current = ReadRegister(r);
        append(Text(r->name), memory.current);
    });
    return true;
}

// Does not check the row, so callers must pass one that exists in both grids. The name at index 0
// is left out.
RegisterValues CRegisterDefModel::Values(int row) const {
    RegisterValues v;
    std::copy(basic[static_cast<size_t>(row)].begin() + 1, basic[static_cast<size_t>(row)].end(), v.basic.begin());
    std::copy(advanced[static_cast<size_t>(row)].begin() + 1, advanced[static_cast<size_t>(row)].end(),
              v.advanced.begin());
    return v;
}

void CRegisterDefModel::AddCopy(Page page, int selectedRow, const std::string& names) {
    RegisterDefMemory& memory = RegisterDefState();
    if (selectedRow >= 0 && selectedRow < static_cast<int>(basic.size())) {
        const RegisterValues v = Values(selectedRow);
        // Only the half shown on the given page is taken from the selected row; the other half
        // keeps the values left by an earlier step.
        if (page == Basic)
            memory.current.basic = v.basic;
        else
            memory.current.advanced = v.advanced;
    }
    std::string upper = names;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    size_t start = 0;
    // For "X, Y" the first pass takes "X" and sets start to 2, the second finds no comma, takes "
    // Y" trimmed to "Y" and sets start to 5, past the size of 4. start moves on before the checks,
    // so skipped names cannot stall the loop.
    while (start <= upper.size()) {
        const size_t comma = std::min(upper.find(',', start), upper.size());
        const std::string name = Trim(upper.substr(start, comma - start));
        start = comma + 1;
        if (name.empty()) continue;
        // The grid is searched again for each name, so a name given twice in the list is added
        // once, whatever its case.
        const bool present = std::any_of(basic.begin(), basic.end(),
                                         [&](const BasicRow& r) { return SameNoCase(r[0], name); });
        if (present) continue;
        BasicRow b;
        AdvancedRow a;
        b[0] = a[0] = name;
        std::copy(memory.current.basic.begin(), memory.current.basic.end(), b.begin() + 1);
        std::copy(memory.current.advanced.begin(), memory.current.advanced.end(), a.begin() + 1);
        basic.push_back(b);
        advanced.push_back(a);
    }
}

void CRegisterDefModel::DeleteRow(int row) {
    if (row < 0 || row >= static_cast<int>(basic.size())) return;
    basic.erase(basic.begin() + row);
    if (row < static_cast<int>(advanced.size())) advanced.erase(advanced.begin() + row);
}

std::string CRegisterDefModel::Preview(int row, double sample) {
    if (!ctx_ || row < 0 || row >= static_cast<int>(basic.size())) return "";
    RegisterDefMemory& memory = RegisterDefState();
    ZelEnv* env = ctx_->work ? ctx_->work->global : nullptr;
    ZelEnv* temporary = nullptr;
    // Without a global environment a temporary one is made for this call and disposed of below.
    if (!env) env = temporary = ZelAPI_POST_EnvNew(ctx_, "");
    ZelValue* value = ZelAPI_POST_EnvBuildReal(sample);
    // Once handed to an environment the value is not freed separately; only when there is no
    // environment at all is it disposed of by itself below.
    if (env) ZelAPI_POST_EnvAddGrabage(env, value);
    // Previewing a row also makes its values the current ones, which a later AddCopy without a
    // selection will use.
    memory.current = Values(row);
    const RegisterValues& v = memory.current;

    ZelFormat format{};
    FillFormat(format, v);
    // FillFormat sets no text pointers. These local strings supply them and must live until
    // ZelAPI_POST_ValtOut has returned.
    std::string unitOut = UnitOutWord(v.basic[bUnitsOut]);
    std::string unitIn = InputUnitWord(v);
    std::string zero = v.advanced[aZero];
    std::string formula = v.advanced[aFormula];
    format.unitOut = unitOut.data();
    format.unitIn = unitIn.data();
    format.zero = zero.data();
    format.formula = Blank(formula) ? nullptr : formula.data();
    ZelTableLink link{TableOf(ctx_, v.advanced[aTable]), 0};
    ZelFormat* formats[1] = {&format};

    std::string text;
    if (char* out = ZelAPI_POST_ValtOut(ctx_, value, formats, &link, 0, nullptr)) {
        const std::string before = v.advanced[aBefore], after = v.advanced[aAfter];
        const char* filled = ZelAPI_POST_FillValStr(Blank(before) ? nullptr : before.c_str(),
                                                    Blank(after) ? nullptr : after.c_str(),
                                                    v.advanced[aSpace] == "1", out);
        // The result is copied before out is released, so it does not matter whether filled points
        // into that buffer.
        text = filled ? filled : "";
        ZelAPI_POST_Free(reinterpret_cast<void**>(&out));
    }
    if (!env) ZelAPI_POST_EnvDisposItm(value);
    if (temporary) ZelAPI_POST_EnvDisp(ctx_, temporary);

    const std::string& name = basic[static_cast<size_t>(row)][0];
    // The default row and names beginning with '@' show the value alone, without an assignment
    // name in front.
    if (row == 0 || name == kDefaultName || (!name.empty() && name[0] == '@')) return text;
    // ZelAPI_POST_GetAssName gets a writable, zero-terminated copy, and the prefix is read back
    // from the same buffer.
    std::vector<char> buf(name.begin(), name.end());
    buf.push_back(0);
    ZelAPI_POST_GetAssName(buf.data());
    return std::string(buf.data()) + text;
}

void CRegisterDefModel::Confirm() {
    if (!ctx_) return;
    Studio().projectModified = 1;
    if (basic.empty()) {
        ZelAPI_POST_SetConAddr(ctx_, nullptr);
    } else {
        RegisterDefMemory& memory = RegisterDefState();
        // Row 0 is no register: it becomes the defaults for the next Open, and the storing loop
        // starts at row 1.
        memory.defaults = Values(0);
        std::vector<std::string> gone;
        // Names are collected first and deleted afterwards, since deleting inside the walk would
        // pull the list from under it.
        ForEachListed(ctx_, [&](ZelRegister* r) {
            const std::string name = Text(r->name);
            if (std::none_of(basic.begin(), basic.end(), [&](const BasicRow& b) { return SameNoCase(b[0], name); }))
                gone.push_back(name);
        });
        for (const std::string& name : gone)
            ZelAPI_POST_DeltAddr(ctx_, name.c_str());
        for (size_t row = 1; row < basic.size(); ++row) {
            const std::string& name = basic[row][0];
            ZelRegister* reg = ZelAPI_POST_LookAddr(ctx_, name.c_str());
            // A new name is added and then looked up again to get its register; if that yields
            // none, or one without a format, the row is skipped.
            if (!reg) {
                ZelAPI_POST_AddAddr(ctx_, name.c_str());
                reg = ZelAPI_POST_LookAddr(ctx_, name.c_str());
            }
            if (!reg || !reg->format) continue;
            const RegisterValues v = Values(static_cast<int>(row));
            ZelFormat& f = *reg->format;
            const std::string unitOut = UnitOutWord(v.basic[bUnitsOut]);
            Replace(f.unitOut, unitOut, false);
            Replace(f.zero, v.advanced[aZero], false);
            FillFormat(f, v);
            // A blank formula is stored as no text, while the zero text above is stored even when
            // blank.
            Replace(f.formula, v.advanced[aFormula], true);
            Replace(f.unitIn, InputUnitWord(v), false);
            reg->modal = v.basic[bModal] == "1" ? 1 : 0;
            reg->initial = ZelAPI_POST_GetRel(v.basic[bInitial].c_str());
            Replace(reg->before, v.advanced[aBefore], true);
            Replace(reg->after, v.advanced[aAfter], true);
            reg->space = v.advanced[aSpace] == "1" ? 1 : 0;
            // The old link is released and cleared first, so a blank or unknown table name leaves
            // the register without a table.
            if (reg->table) ZelAPI_POST_FreeUTable(reg->table);
            reg->table = nullptr;
            if (ZelCtlTable* table = TableOf(ctx_, v.advanced[aTable])) {
                reg->table = ZelAPI_POST_GetMallocTabl(reg);
                if (reg->table) {
                    reg->table->table = table;
                    reg->table->column = std::max(0, ColumnOf(v.advanced[aTable]));
                }
            }
            if (reg->incrName) ZelAPI_POST_EnvDisposItm(reg->incrName);
            reg->incrName = nullptr;
            const std::string& incr = v.basic[bIncrName];
            // A blank name, or the register's own name, means no separate increment name.
            if (!Blank(incr) && incr != name) reg->incrName = ZelAPI_POST_EnvBuildStr(incr.c_str());
        }
        // Runs after every row is stored, so the handler sees the new register formats.
        if (ReformatHandler()) ReformatHandler()(ctx_);
    }
    // The bit is added with OR to keep the other check bits, and is also set when the grid is
    // empty.
    ZelAPI_POST_SetCheckList(ctx_, ZelAPI_POST_GetCheckList(ctx_) | kRegisterCheckBit);
}

// The index skips the name cell. A digits cell of "3.400000" offers N, Y, 1, 2 here and N, Y, 1,
// 2, 3 in TrailChoices.
std::vector<std::string> CRegisterDefModel::LeadChoices(const BasicRow& row) {
    return DigitChoices(static_cast<int>(std::floor(ZelAPI_POST_GetRel(row[1 + bDigits].c_str()))));
}
std::vector<std::string> CRegisterDefModel::TrailChoices(const BasicRow& row) {
    const double digits = ZelAPI_POST_GetRel(row[1 + bDigits].c_str());
    return DigitChoices(static_cast<int>(std::floor((digits - std::floor(digits)) * 10 + 0.1)));
}

// Offers the same forms that TableCell shows: the plain name for a table of fewer than two
// columns, otherwise one entry per column counted from 1.
std::vector<std::string> CRegisterDefModel::TableChoices() const {
    std::vector<std::string> out;
    ZelCtlTable* t = ctx_ && ctx_->prj ? ctx_->prj->tables : nullptr;
    while (t && t->prev)
        t = t->prev;
    for (; t; t = t->next) {
        const std::string name = Text(t->name);
        if (t->columns < 2)
            out.push_back(name);
        else
            for (int k = 1; k <= t->columns; ++k)
                out.push_back(name + "[" + std::to_string(k) + "]");
    }
    return out;
}

} // namespace quintar::controller
