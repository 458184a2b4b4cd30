/*
 * Turns one differing pair of records into two table rows, one for lib1 and one for lib2, with a
 * cell for each column. WriteRecordRows picks the layout function by kind; that function casts
 * nothing itself but fills a PairRows in column order, and PairRows::Add then hands both rows to
 * the table. The caller's field flags decide what is shown: a set flag writes the two values, a
 * clear one writes the "same" cell on both sides. Flag numbers are therefore a contract with the
 * code that compared the records, and the order of the calls inside a layout is the order of the
 * columns. The word functions at the end translate stored codes and bit masks into cell text.
 */
#include "record_rows.h"

#include <cstdio>
#include <cstring>
#include <optional>

#include "compare/TextCompare.h"

namespace tamrel {

namespace {

std::string IntText(int v) {
    return std::to_string(v);
}

// Looks a code up by its distance from first. With first 1, code 1 takes word 0; code 0 gives
// index -1 and falls through to "0,". The words carry their own closing comma because they are
// written as row text.
std::string WordOf(int v, std::initializer_list<const char*> words, int first = 0) {
    const int i = v - first;
    if (i >= 0 && i < static_cast<int>(words.size())) return *(words.begin() + i);
    return IntText(v) + ","; // a code the tables do not name shows as its number
}

using OptText = std::optional<std::string>;
// Keeps a null pointer apart from an empty string: only null becomes an absent value, which Text
// shows as "empty".
OptText Opt(const char* s) {
    return s ? OptText(s) : std::nullopt;
}

// Builds the two rows of a pair cell by cell. Marked-up values go in as cells of their own, so that
// neither their markup nor a project's own "," or ";" is read as a cell separator.
class PairRows {
public:
    explicit PairRows(const FieldFlags& flags) : m_flags(flags) {}

    // An index outside the flags counts as clear, so a short flag list yields "same" cells instead
    // of a read past its end. Component relies on this when it passes -1 for a column that has no
    // flag.
    bool Flag(int i) const { return i >= 0 && i < static_cast<int>(m_flags.size()) && m_flags[i]; }

    // Cells written in row-text form (each ends with ",", ";" standing for a comma).
    void Raw(const std::string& lib1Cells, const std::string& lib2Cells) {
        Append(m_cells[0], lib1Cells);
        Append(m_cells[1], lib2Cells);
    }
    // Tells the two rows of the pair apart. It takes one cell in each row, so it counts toward the
    // cell totals in WriteRecordRows.
    void Lib() { Raw(kCellLib1, kCellLib2); }
    // Both rows still receive a cell when nothing differs, otherwise the later columns would shift
    // left.
    void Same() { Raw(kCellSame, kCellSame); }

    // A highlighted text; an absent text gives "empty".
    void Text(int flag, const OptText& a, const OptText& b, bool always = false) {
        // The flag alone decides; the two values are not compared here. Passing always shows them
        // even under a clear flag, which the layouts use for columns that identify the record.
        if (!always && !Flag(flag)) return Same();
        std::string ha, hb;
        HighlightPair(a.value_or(""), b.value_or(""), ha, hb);
        // An absent side takes part in the highlighting as an empty text, but its own cell is then
        // replaced by the plain word. The cells are pushed directly rather than through Raw, so
        // commas inside a value do not split it.
        m_cells[0].push_back(a ? ha : std::string("empty"));
        m_cells[1].push_back(b ? hb : std::string("empty"));
    }
    void Text(int flag, const char* a, const char* b, bool always = false) {
        Text(flag, Opt(a), Opt(b), always);
    }
    // Numbers are highlighted as text, so what is marked is the difference between their printed
    // forms.
    void Number(int flag, double a, double b, bool always = false) {
        Text(flag, RealText(a), RealText(b), always);
    }
    void Integer(int flag, int a, int b, bool always = false) { Text(flag, IntText(a), IntText(b), always); }
    // For values already in row-text form, closing comma included. They go through Raw and get no
    // highlighting; a value without its comma or with a second one could upset the column count.
    void Word(int flag, const std::string& a, const std::string& b, bool always = false) {
        if (!always && !Flag(flag)) return Same();
        Raw(a, b);
    }
    void YesNo(int flag, bool a, bool b) { Word(flag, YesNoWord(a), YesNoWord(b)); }

    // Writes the lib1 row first, then the lib2 row. The cell count has to match what the layout
    // produced: a larger one pads the rows with blank cells, a smaller one silently drops the last
    // columns. An empty title falls back to the table's own.
    void Add(ReportTable& table, const std::string& title, int cells, int counter) {
        const std::string& t = title.empty() ? table.Title() : title;
        for (std::vector<std::string>& row : m_cells) {
            row.resize(static_cast<size_t>(cells)); // every row holds the layout's cell count
            AddDiffCells(table, row, t, counter);
        }
    }

private:
    static void Append(std::vector<std::string>& cells, const std::string& rowText) {
        for (std::string& cell : SplitRowCells(rowText))
            cells.push_back(std::move(cell));
    }
    // A reference, not a copy: the flags must outlive the builder. In WriteRecordRows they belong
    // to the caller and do.
    const FieldFlags& m_flags;
    // Index 0 is the lib1 row and index 1 the lib2 row. Both grow together, since the methods that
    // add cells add to both.
    std::vector<std::string> m_cells[2];
};

std::string DirectionCell(int index, const double* v) {
    std::string cell;
    AppendDirectionCell(index, v, cell);
    return cell;
}

// Puts ";" between names only, so X and Y give "X;Y" and an empty list gives an empty text. Its
// results go through Text, where the ";" is not read as row text.
std::string Joined(const std::vector<std::string>& names) {
    std::string s;
    for (size_t i = 0; i < names.size(); ++i)
        s += (i ? ";" : "") + names[i];
    return s;
}

// Returns a value even when no slot is used, so such a register shows an empty text and not the
// word for an absent one.
OptText VariableSlots(const ZelRegister* r) {
    std::vector<std::string> names;
    // The first blank slot ends the list; names in later slots are not shown. strnlen limits the
    // read to the slot's size, because a name that fills its slot has no terminating zero.
    for (int i = 0; i < 10 && r->vars[i][0]; ++i)
        names.emplace_back(r->vars[i], strnlen(r->vars[i], sizeof r->vars[i]));
    return Joined(names);
}

// Gives a name only if the value is of text kind and has a string. The kind is tested before the
// union member is read, since another kind would leave something other than a pointer there.
const char* IncrName(const ZelRegister* r) {
    if (!r->incrName) return "";
    return r->incrName->kind == ZV_TEXT && r->incrName->u.s ? r->incrName->u.s : "";
}

// Follows the register's link to the table and then to its name; a gap at any step gives an empty
// text.
const char* TableName(const ZelRegister* r) {
    return r->table && r->table->table && r->table->table->name ? r->table->table->name : "";
}

std::string EmptyModeWord(int v) {
    return WordOf(v, {"Error,", "Last,", "Value,"});
}
// The tests run in order, so the first set bit wins: 0xC0 has both 0x40 and 0x80 and reads "OFF,".
// With none of the three bits set the cell says "empty,".
std::string StatusWord(unsigned f) {
    return f & 0x40 ? "OFF," : f & 0x80 ? "ON," : f & 0x100 ? "ONCE," : "empty,";
}
// Same scheme on the next three bits: 0x600 contains 0x200 and 0x400 and reads "Error,".
std::string ReportWord(unsigned f) {
    return f & 0x200 ? "Error," : f & 0x400 ? "Warning," : f & 0x800 ? "Stop," : "empty,";
}

// Per-side format code: a register without a format shows "empty,".
std::string Fmt(const ZelFormat* f, char ZelFormat::*member, std::string (*word)(char)) {
    return f ? word(f->*member) : std::string(kCellEmpty);
}

// Both rows show the lib1 name. The pair was matched by key, so one name stands for both records.
// These two cells precede the flagged ones in each register layout.
void RegisterKeyCells(PairRows& p, const ZelRegister* r1) {
    std::string key;
    AppendTextCell(r1->name, key);
    p.Raw(key, key);
    p.Lib();
}

// The three register layouts share one flag list: this one uses flags 0 to 10, RegisterAdvanced 11
// to 22 and RegisterGrammar 23 to 33. Inserting a field here would renumber the other two.
void RegisterBasic(PairRows& p, const ZelRegister* a, const ZelRegister* b) {
    const ZelFormat* fa = a->format;
    const ZelFormat* fb = b->format;
    RegisterKeyCells(p, a);
    p.Text(0, fa ? Opt(fa->unitOut) : std::nullopt, fb ? Opt(fb->unitOut) : std::nullopt);
    p.Text(1, fa ? Opt(fa->unitIn) : std::nullopt, fb ? Opt(fb->unitIn) : std::nullopt);
    p.Number(2, a->initial, b->initial);
    // Integer and decimal digits form one column, so 3 and 4 read "3.4". A change in either count
    // has to raise the single flag 3.
    auto digits = [](const ZelFormat* f) {
        return f ? OptText(IntText(f->intDigits) + "." + IntText(f->decDigits)) : std::nullopt;
    };
    p.Text(3, digits(fa), digits(fb));
    p.Word(4, Fmt(fa, &ZelFormat::decPoint, FormatCodeWord), Fmt(fb, &ZelFormat::decPoint, FormatCodeWord));
    p.Word(5, Fmt(fa, &ZelFormat::lead, LeadTrailWord), Fmt(fb, &ZelFormat::lead, LeadTrailWord));
    p.Word(6, Fmt(fa, &ZelFormat::trail, LeadTrailWord), Fmt(fb, &ZelFormat::trail, LeadTrailWord));
    p.Word(7, Fmt(fa, &ZelFormat::sign, FormatCodeWord), Fmt(fb, &ZelFormat::sign, FormatCodeWord));
    p.YesNo(8, a->modal != 0, b->modal != 0);
    p.Word(9, Fmt(fa, &ZelFormat::incr, FormatCodeWord), Fmt(fb, &ZelFormat::incr, FormatCodeWord));
    p.Text(10, IncrName(a), IncrName(b));
}

// Many of these fields live in the format, which a register may lack; the format is tested on each
// side separately, so one row can hold values while the other says "empty". The texts before and
// after, the space setting and the table belong to the register itself.
void RegisterAdvanced(PairRows& p, const ZelRegister* a, const ZelRegister* b) {
    const ZelFormat* fa = a->format;
    const ZelFormat* fb = b->format;
    RegisterKeyCells(p, a);
    auto num = [](const ZelFormat* f, double ZelFormat::*m) {
        return f ? OptText(RealText(f->*m)) : std::nullopt;
    };
    p.Text(11, num(fa, &ZelFormat::minimum), num(fb, &ZelFormat::minimum));
    p.Word(12, Fmt(fa, &ZelFormat::limitMin, FormatCodeWord), Fmt(fb, &ZelFormat::limitMin, FormatCodeWord));
    p.Text(13, num(fa, &ZelFormat::maximum), num(fb, &ZelFormat::maximum));
    p.Word(14, Fmt(fa, &ZelFormat::limitMax, FormatCodeWord), Fmt(fb, &ZelFormat::limitMax, FormatCodeWord));
    auto decChar = [](const ZelFormat* f) {
        return f ? OptText(std::string(1, f->decChar) + ",") : std::nullopt;
    };
    p.Text(15, decChar(fa), decChar(fb));
    p.Word(16, Fmt(fa, &ZelFormat::intDec, FormatCodeWord), Fmt(fb, &ZelFormat::intDec, FormatCodeWord));
    p.Text(17, a->before, b->before);
    p.Text(18, a->after, b->after);
    p.YesNo(19, a->space != 0, b->space != 0);
    p.Text(20, TableName(a), TableName(b));
    p.Text(21, fa ? Opt(fa->zero) : std::nullopt, fb ? Opt(fb->zero) : std::nullopt);
    p.Text(22, fa ? Opt(fa->formula) : std::nullopt, fb ? Opt(fb->formula) : std::nullopt);
}

// The bits are spread over two flag words: gramFlags2 supplies flag 33 and part of the element
// type, gramFlags1 the other bit fields. The masked value converts to bool, so any nonzero result
// means YES.
void RegisterGrammar(PairRows& p, const ZelRegister* a, const ZelRegister* b) {
    RegisterKeyCells(p, a);
    p.Word(23, BlockPositionWord(a->gramFlags1), BlockPositionWord(b->gramFlags1));
    p.YesNo(24, a->gramFlags1 & 0x20, b->gramFlags1 & 0x20);
    p.Text(25, a->gramMacro, b->gramMacro);
    p.Word(26, InstructionWord(a->instruction), InstructionWord(b->instruction));
    p.Text(27, VariableSlots(a), VariableSlots(b));
    p.YesNo(28, a->gramFlags1 & 0x40000000, b->gramFlags1 & 0x40000000);
    p.YesNo(29, a->gramFlags1 & 0x4000000, b->gramFlags1 & 0x4000000);
    p.Word(30, ElementTypeWord(a->gramFlags1, a->gramFlags2), ElementTypeWord(b->gramFlags1, b->gramFlags2));
    p.Word(31, EmptyModeWord(a->emptyKind), EmptyModeWord(b->emptyKind));
    p.Number(32, a->emptyValue, b->emptyValue);
    p.YesNo(33, a->gramFlags2 & 0x1, b->gramFlags2 & 0x1);
}

void FunctionKeyCells(PairRows& p, const ZelFunction* f1) {
    std::string key;
    AppendTextCell(f1->name, key);
    p.Raw(key, key);
    p.Lib();
}

// Writes member and group as "member.group". A function without a member gives an empty text, and
// one whose group is missing keeps the trailing dot, as in "ON.".
OptText ModeText(const ZelFunction* f) {
    if (!f->member) return std::string();
    return std::string(f->member->name ? f->member->name : "") + "." +
           (f->group && f->group->name ? f->group->name : "");
}

// The use list splits at its first machine-axis entry: the names before it, and the axis entries from it.
OptText UseNames(const ZelFunction* f, bool axes) {
    std::vector<std::string> names;
    bool inAxes = false;
    for (const ZelUseEntry* u = f->use; u; u = u->next) {
        const bool axis = (u->flags & 0x2) != 0;
        inAxes = inAxes || axis;
        if (axes ? inAxes && axis : !inAxes) names.emplace_back(u->name ? u->name : "");
    }
    if (names.empty()) return std::nullopt;
    return Joined(names);
}

// Uses flags 0 to 8; FunctionGrammar goes on from 9 in the same list. The use list fills two
// columns here, the names before the first axis entry and then the axis names.
void FunctionDefinition(PairRows& p, const ZelFunction* a, const ZelFunction* b) {
    FunctionKeyCells(p, a);
    p.Text(0, ModeText(a), ModeText(b));
    p.YesNo(1, a->modal != 0, b->modal != 0);
    p.Text(2, UseNames(a, false), UseNames(b, false));
    p.Text(3, UseNames(a, true), UseNames(b, true));
    // The component names are written as plain text cells without highlighting, and are built only
    // when the flag is set.
    if (p.Flag(4)) {
        std::string ca, cb;
        AppendTextCell(a->component, ca);
        AppendTextCell(b->component, cb);
        p.Raw(ca, cb);
    } else {
        p.Same();
    }
    p.Word(5, WordOf(a->technology, {"All,", "Mill,", "Turn,"}),
           WordOf(b->technology, {"All,", "Mill,", "Turn,"}));
    p.YesNo(6, a->flags & 0x1, b->flags & 0x1);
    p.YesNo(7, a->flags & 0x8, b->flags & 0x8);
    p.YesNo(8, a->flags & 0x4, b->flags & 0x4);
}

// The stored pointer may be at any node of the list, so this goes back to the head first. Only the
// head's text is shown; an empty list or a null text gives an empty string.
const char* Activated(const ZelFunction* f) {
    const ZelStrNode* n = f->activates;
    while (n && n->prev)
        n = n->prev;
    return n && n->text ? n->text : "";
}

// The key cells are repeated because these rows go to a different table than those of
// FunctionDefinition.
void FunctionGrammar(PairRows& p, const ZelFunction* a, const ZelFunction* b) {
    FunctionKeyCells(p, a);
    p.Word(9, BlockPositionWord(a->gramFlags1), BlockPositionWord(b->gramFlags1));
    p.YesNo(10, a->gramFlags1 & 0x20, b->gramFlags1 & 0x20);
    p.Text(11, a->gramMacro, b->gramMacro);
    p.Word(12, InstructionWord(a->instruction), InstructionWord(b->instruction));
    p.Text(13, Activated(a), Activated(b));
    p.Word(14, ElementTypeWord(a->gramFlags1, a->gramFlags2), ElementTypeWord(b->gramFlags1, b->gramFlags2));
    p.Text(15, a->gramVariable, b->gramVariable);
    p.Text(16, a->gramValue, b->gramValue);
    p.YesNo(17, a->gramFlags2 & 0x1, b->gramFlags2 & 0x1);
}

// The control symbol is written even when equal, so the row can be identified. If the key is not
// unique the control syntax is written as well, since the symbol alone would not tell which record
// is meant.
void Syntax(PairRows& p, const ZelGramSym* a, const ZelGramSym* b, bool keyUnique) {
    p.Text(0, a->sysSymbol, b->sysSymbol);
    p.Lib();
    p.Text(1, a->sysSyntax, b->sysSyntax);
    p.Text(2, a->ctlSymbol, b->ctlSymbol, true);
    p.Text(3, a->ctlSyntax, b->ctlSyntax, !keyUnique);
    p.YesNo(4, a->motion != 0, b->motion != 0);
    p.Word(5, ElementTypeWord(a->flags1, a->flags2), ElementTypeWord(b->flags1, b->flags2));
    p.Word(6, InstructionWord(a->instruction), InstructionWord(b->instruction));
    p.Text(7, a->macro, b->macro);
    p.YesNo(8, a->flags2 & 0x1, b->flags2 & 0x1);
    p.YesNo(9, a->flags2 & 0x2, b->flags2 & 0x2);
    p.YesNo(10, a->flags2 & 0x4, b->flags2 & 0x4);
}

// An empty result would add no cell when split, hence the substitute.
std::string InitialCell(const ZelValue* v) {
    std::string cell;
    AppendInitialValueCell(v, cell);
    return cell.empty() ? std::string(kCellEmpty) : cell; // the row keeps its cell count
}

// When several variables share a name, type, dimensions and the from and to limits are written
// even if equal, to tell the rows apart. The bits of flags are not read in column order: column
// flag 2 tests 0x4, while flag 13 tests 0x1.
void Variable(PairRows& p, const ZelVarDef* a, const ZelVarDef* b, bool keyUnique) {
    const FromToTexts ta = VariableFromTo(a), tb = VariableFromTo(b);
    p.Text(0, a->name, b->name, true);
    p.Lib();
    p.Integer(1, a->type, b->type, !keyUnique);
    p.YesNo(2, a->flags & 0x4, b->flags & 0x4);
    p.Integer(3, a->ndims, b->ndims, !keyUnique);
    p.Text(4, ta.from, tb.from, !keyUnique);
    p.Text(5, ta.to, tb.to, !keyUnique);
    p.YesNo(6, a->flags & 0x2, b->flags & 0x2);
    p.YesNo(7, a->flags & 0x8, b->flags & 0x8);
    p.Word(8, InitialCell(a->initial), InitialCell(b->initial));
    p.YesNo(9, a->flags & 0x10, b->flags & 0x10);
    p.Number(10, a->notExist, b->notExist);
    p.YesNo(11, a->flags & 0x20, b->flags & 0x20);
    p.Number(12, a->notExistCond, b->notExistCond);
    p.YesNo(13, a->flags & 0x1, b->flags & 0x1);
    p.Text(14, a->macro, b->macro);
}

// The name is written under any flags and identifies the pair; the id appears only if flag 0 is
// set. Status and report are two columns read from separate bits of the same flags field.
void CeError(PairRows& p, const ZelCeError* a, const ZelCeError* b) {
    p.Integer(0, a->id, b->id);
    p.Lib();
    p.Text(1, a->name, b->name, true);
    p.Text(2, a->driven, b->driven);
    p.Text(3, a->condition, b->condition);
    p.Text(4, a->message, b->message);
    p.Text(5, a->macro, b->macro);
    p.Word(6, StatusWord(a->flags), StatusWord(b->flags));
    p.Word(7, ReportWord(a->flags), ReportWord(b->flags));
}

// Lists the axes of a component in chain order as one cell. A null name keeps its place as an
// empty one.
std::string MotionCell(const ZelComponent* c) {
    std::string cell;
    std::vector<std::string> names;
    // The limit on names ends the walk if the chain links back into itself.
    for (const ZelAxis* a = c->firstAxis; a && names.size() < 100000; a = a->chainNext)
        names.emplace_back(a->name ? a->name : "");
    AppendNameListCell(names, cell);
    return cell;
}

// The shape decides how the geometry is read, so the direction class and its axis come from the
// classifier together and are formatted as a pair.
std::string ComponentDirectionCell(const ZelComponent* c) {
    const ComponentDirection d = ClassifyComponentDirection(c->shape, c->geo);
    return DirectionCell(d.cls, d.axis.data());
}

// The name has no flag of its own, so it passes -1 with always set; without always it would read
// as the "same" cell. The flagged fields start at 0 after it.
void Component(PairRows& p, const ZelComponent* a, const ZelComponent* b) {
    p.Text(-1, a->name, b->name, true);
    p.Lib();
    p.Word(0, ComponentTypeWord(a->kind), ComponentTypeWord(b->kind));
    auto mount = [](const ZelComponent* c) { return c->mount && c->mount->name ? c->mount->name : ""; };
    p.Text(1, mount(a), mount(b));
    p.Word(2, MotionCell(a), MotionCell(b));
    p.Word(3, ShapeWord(a->shape), ShapeWord(b->shape));
    p.Word(4, ComponentDirectionCell(a), ComponentDirectionCell(b));
    // Only 2 means inches; any other unit code reads as millimetres.
    p.Word(5, a->unit == 2 ? "INCH," : "MM,", b->unit == 2 ? "INCH," : "MM,");
}

void AxisKeyCells(PairRows& p, const ZelAxis* a1) {
    std::string key;
    AppendTextCell(a1->name, key);
    p.Raw(key, key);
    p.Lib();
}

// Uses flags 0 to 12, and AxisDefinition 13 to 28 of the same list. The axis type has two words
// only: 1 is linear and anything else rotary.
void AxisBasic(PairRows& p, const ZelAxis* a, const ZelAxis* b) {
    AxisKeyCells(p, a);
    auto comp = [](const ZelAxis* x) { return x->component && x->component->name ? x->component->name : ""; };
    p.Text(0, comp(a), comp(b));
    p.Word(1, a->type == 1 ? "LINEAR," : "ROTARY,", b->type == 1 ? "LINEAR," : "ROTARY,");
    // The sign takes part in the classification while the vector is passed on unchanged, so two
    // axes with equal vectors can still differ here.
    p.Word(2, DirectionCell(ClassifyDirection(a->dir[0], a->dir[1], a->dir[2], a->sign), a->dir),
           DirectionCell(ClassifyDirection(b->dir[0], b->dir[1], b->dir[2], b->sign), b->dir));
    p.Number(3, a->minimum, b->minimum);
    p.YesNo(4, a->limitMin != 0, b->limitMin != 0);
    p.Number(5, a->maximum, b->maximum);
    p.YesNo(6, a->limitMax != 0, b->limitMax != 0);
    p.Text(7, a->channel, b->channel);
    p.Number(8, a->horsepower, b->horsepower);
    p.Number(9, a->setupMove, b->setupMove);
    p.Number(10, a->setupStart, b->setupStart);
    p.Integer(11, a->spindle, b->spindle);
    p.YesNo(12, a->flagsA & (1u << 30), b->flagsA & (1u << 30));
}

std::string DiscreteCell(const ZelAxis* a) {
    // A lone comma is one blank cell. It keeps the acceleration and later columns in place when an
    // axis has no discrete positions.
    if (a->ndiscrete <= 0 || !a->discrete) return ",";
    std::string cell;
    // The last argument is true while another value follows: for three values it is true, true,
    // false. It lets the values run together as one cell.
    for (int i = 0; i < a->ndiscrete; ++i)
        AppendRealCell(a->discrete[i], cell, i + 1 < a->ndiscrete);
    return cell;
}

void AxisDefinition(PairRows& p, const ZelAxis* a, const ZelAxis* b) {
    AxisKeyCells(p, a);
    p.Number(13, a->home, b->home);
    p.YesNo(14, a->flagsA & (1u << 1), b->flagsA & (1u << 1));
    p.Number(15, a->feed, b->feed);
    p.Number(16, a->increment, b->increment);
    p.Number(17, a->step, b->step);
    p.Number(18, a->delta, b->delta);
    p.Word(19, DiscreteCell(a), DiscreteCell(b));
    p.Number(20, a->acceleration, b->acceleration);
    p.Number(21, a->deceleration, b->deceleration);
    // Pairs of field flag and bit number in flagsA: {24, 22} shows flag 24 from the mask 1u << 22.
    // The list stands in column order, so a new pair has to go where its column is.
    static constexpr std::pair<int, int> kBits[] = {{22, 3},  {23, 4},  {24, 22}, {25, 24},
                                                    {26, 25}, {27, 28}, {28, 29}};
    for (auto [flag, bit] : kBits)
        p.YesNo(flag, a->flagsA & (1u << bit), b->flagsA & (1u << bit));
}

// Both records are components, and the compared data hangs on their reference. Either side may
// have none; its texts and numbers are then blank, not the word "empty".
void Reference(PairRows& p, const ZelComponent* a, const ZelComponent* b) {
    std::string ka, kb;
    AppendTextCell(a->name, ka);
    AppendTextCell(b->name, kb);
    p.Raw(ka, kb);
    p.Lib();
    const ZelReference* ra = a->ref;
    const ZelReference* rb = b->ref;
    auto text = [](const ZelReference* r) { return r ? OptText(r->target ? r->target : "") : OptText(""); };
    auto num = [](const ZelReference* r, double ZelReference::*m) {
        return r ? OptText(RealText(r->*m)) : OptText("");
    };
    p.Text(0, text(ra), text(rb));
    p.Text(1, num(ra, &ZelReference::horizontal), num(rb, &ZelReference::horizontal));
    p.Text(2, num(ra, &ZelReference::into), num(rb, &ZelReference::into));
    p.Text(3, num(ra, &ZelReference::vertical), num(rb, &ZelReference::vertical));
    // A component without a reference gives one blank cell. The sign is fixed at 1, so the vector
    // alone determines the direction.
    auto orient = [](const ZelReference* r, bool horizontal) {
        if (!r) return std::string(",");
        const double* v = horizontal ? r->dirH : r->dirI;
        return DirectionCell(ClassifyDirection(v[0], v[1], v[2], 1), v);
    };
    p.Word(4, orient(ra, true), orient(rb, true));
    p.Word(5, orient(ra, false), orient(rb, false));
}

// The two tables may have different widths. With n 4, count1 4 and count2 2, flagged columns 2 and
// 3 show values in the lib1 row and "empty" in the lib2 row. Checking the count before reading
// also keeps the access within the shorter entry.
void TableRow(PairRows& p, const ZelCtlTableEntry* a, const ZelCtlTableEntry* b, int n, int count1,
              int count2) {
    std::string ka, kb;
    AppendIntCell(static_cast<int>(a->index), ka);
    AppendIntCell(static_cast<int>(b->index), kb);
    p.Raw(ka, kb);
    p.Lib();
    auto cell = [](const ZelCtlTableEntry* e, int i, int count) {
        if (i >= count || !e->values) return std::string(kCellEmpty);
        std::string c;
        AppendRealCell(e->values[i], c);
        return c;
    };
    for (int i = 0; i < n; ++i)
        p.Word(i, cell(a, i, count1), cell(b, i, count2));
}

// There is one record per project, so no key cell is needed and the library cell comes first. The
// column count includes that cell: 10 columns give nine fields, ending with the spaces column, and
// 9 columns leave that one out.
void Tape(PairRows& p, const TapeFormatRecord* a, const TapeFormatRecord* b, int columns, bool s1, bool s2) {
    p.Lib();
    const int fields = columns - 1;
    auto upTo = [fields](int flag) { return flag < fields; };
    if (upTo(0)) p.Integer(0, a->columnNumber, b->columnNumber);
    if (upTo(1)) p.Text(1, a->outputAtStart, b->outputAtStart);
    if (upTo(2)) p.Text(2, a->outputAtEnd, b->outputAtEnd);
    if (upTo(3)) p.Text(3, a->endOfBlock, b->endOfBlock);
    if (upTo(4)) p.Text(4, a->startOfFile, b->startOfFile);
    if (upTo(5)) p.Text(5, a->endOfFile, b->endOfFile);
    if (upTo(6)) p.Integer(6, a->maxCharacters, b->maxCharacters);
    if (upTo(7)) p.Text(7, a->continuation, b->continuation);
    if (upTo(8)) p.YesNo(8, s1, s2);
}

// The number passed in labels both rows, whatever rows the two lines take in their dialogs. Two of
// the columns are the number and the library cell, the rest are fields; a narrower table simply
// ends the loop earlier.
void DialogLine(PairRows& p, const ZelDlgEntity* a, const ZelDlgEntity* b, int columns, int lineNumber) {
    std::string key;
    AppendIntCell(lineNumber, key);
    p.Raw(key, key);
    p.Lib();
    const int fields = columns - 2;
    // Codes count from 0, so type 2 reads "EditBox,"; a code beyond the list, such as 7, is shown
    // as "7,".
    const std::initializer_list<const char*> types = {"Static,", "CheckBox,", "EditBox,", "ListBox,"};
    const std::initializer_list<const char*> varTypes = {"Double,", "Integer,", "String,", "Not Used,"};
    for (int i = 0; i < fields && i < 9; ++i) {
        switch (i) {
        case 0:
            p.Word(0, WordOf(a->type, types), WordOf(b->type, types));
            break;
        case 1:
            p.Integer(1, a->row, b->row);
            break;
        case 2:
            p.Integer(2, a->column, b->column);
            break;
        case 3:
            p.Integer(3, a->size, b->size);
            break;
        case 4:
            p.Text(4, a->macro, b->macro);
            break;
        case 5:
            p.Text(5, a->variable, b->variable);
            break;
        case 6:
            p.Word(6, WordOf(a->varType, varTypes), WordOf(b->varType, varTypes));
            break;
        case 7:
            p.Text(7, a->value, b->value);
            break;
        case 8:
            p.Text(8, a->label, b->label);
            break;
        }
    }
}

void Tool(PairRows& p, const ZelCeTool* a, const ZelCeTool* b, int columns) {
    std::string key;
    AppendIntCell(a->number, key);
    p.Raw(key, key);
    p.Lib();
    // Fields 1 to 5 are read through these pointers, so their order is the column order and both
    // arrays must list the same members.
    const double* da[] = {&a->diameter, &a->radius, &a->length, &a->gaugeX, &a->gaugeY};
    const double* db[] = {&b->diameter, &b->radius, &b->length, &b->gaugeX, &b->gaugeY};
    const int fields = columns - 2;
    // Field i picks its source by range: 1 to 5 take da[i - 1], and 7 to 9 take corr[i - 7], so
    // field 8 is corr[1]. The bound of 12 stops a wider table from reading beyond the known
    // fields.
    for (int i = 0; i < fields && i < 12; ++i) {
        if (i == 0)
            p.Word(0, a->type == 0 ? "MILL," : "TURN,", b->type == 0 ? "MILL," : "TURN,");
        else if (i <= 5)
            p.Number(i, *da[i - 1], *db[i - 1]);
        else if (i == 6)
            p.Integer(6, a->lengthCorr, b->lengthCorr);
        else if (i <= 9)
            p.Number(i, a->corr[i - 7], b->corr[i - 7]);
        else if (i == 10)
            p.Integer(10, a->radiusCorr, b->radiusCorr);
        else
            p.Number(11, a->offset, b->offset);
    }
}

// Compares the two lines field by field after splitting their text. A field beyond the end of one
// line shows "empty" on that side, so lines with different numbers of fields still line up.
void HeaderLine(PairRows& p, const ZelStrNode* a, const ZelStrNode* b, int n, int lineNumber) {
    std::string key;
    AppendIntCell(lineNumber, key);
    p.Raw(key, key);
    p.Lib();
    const std::vector<std::string> fa = SplitLineFields(a->text), fb = SplitLineFields(b->text);
    auto cell = [](const std::vector<std::string>& f, int k) {
        std::string c;
        if (k < static_cast<int>(f.size()))
            AppendTextCell(f[k], c);
        else
            c = kCellEmpty;
        return c;
    };
    // The loop includes n, so n + 1 fields are written. For n 2 that makes three fields and, with
    // the number and library cells, the five cells that kind 23 asks for as columnCount + 3.
    for (int k = 0; k <= n; ++k)
        p.Word(k, cell(fa, k), cell(fb, k));
}

// Has no key cell: the library cell is followed by 14 fields, which makes the 15 cells of kind 27.
void FreeVariable(PairRows& p, const ZelFreeVar* a, const ZelFreeVar* b) {
    p.Lib();
    p.Text(0, a->startChars, b->startChars);
    p.Text(1, a->endChars, b->endChars);
    p.Text(2, a->allowed, b->allowed);
    p.Integer(3, a->maxLen, b->maxLen);
    p.Integer(4, a->minLen, b->minLen);
    p.Text(5, a->mustStart, b->mustStart);
    p.Text(6, a->mustEnd, b->mustEnd);
    p.Integer(7, a->from, b->from);
    p.Integer(8, a->to, b->to);
    p.Text(9, a->checkMacro, b->checkMacro);
    p.Text(10, a->activeMacro, b->activeMacro);
    p.Number(11, a->notExist, b->notExist);
    p.Number(12, a->notExistCond, b->notExistCond);
    p.Number(13, a->initial, b->initial);
}

} // namespace

// The closing comma is part of the word because PairRows::Word treats it as row text.
std::string YesNoWord(bool value) {
    return value ? "YES," : "NO,";
}

// A code without a word of its own is shown as the character itself, and a zero code as "empty".
std::string FormatCodeWord(char code) {
    if (code == 'Y') return "YES,";
    if (code == 'N') return "NO,";
    if (code == 'F') return "FORMAT,";
    if (code == '\0') return kCellEmpty;
    std::string cell;
    AppendTextCell(std::string(1, code), cell);
    return cell;
}

// Unlike FormatCodeWord this does not turn letters into words; a nonzero code appears as its own
// character.
std::string LeadTrailWord(char code) {
    if (code == '\0') return kCellEmpty;
    std::string cell;
    AppendTextCell(std::string(1, code), cell);
    return cell;
}

// The start bit is tested first and wins if both are set. Neither bit means the element is placed
// by order.
std::string BlockPositionWord(unsigned flags1) {
    if (flags1 & 0x1000000) return "Start of Block,";
    if (flags1 & 0x2000000) return "End of Block,";
    return "Order,";
}

std::string InstructionWord(int code) {
    return WordOf(code, {"Process,", "Macro,", "Process+Macro,", "Macro+Process,", "Ignore,", "Ignore All,"});
}

// Takes the first property whose bit is set, so the order of the property table decides when
// several are. Each property names its flag word: 1 selects flags1, anything else flags2.
std::string ElementTypeWord(unsigned flags1, unsigned flags2) {
    for (const ElementProperty& p : PrimaryElementProperties())
        if ((p.word == 1 ? flags1 : flags2) & p.bit) return p.word_text;
    return kCellEmpty;
}

std::string ComponentTypeWord(int kind) {
    return WordOf(kind, {"Static,", "Table,", "Head,", "Tool,", "Fixture,", "Part,", "Design,"});
}

// Shape codes count from 1: 1 is "Cube," and 8 is "Mesh,", while 0 has no word and is shown as
// "0,".
std::string ShapeWord(int shape) {
    return WordOf(shape,
                  {"Cube,", "Cylinder,", "Cone,", "Sphere,", "Torus,", "Extrude,", "Revolve,", "Mesh,"}, 1);
}

// The kind is the only type information for the two untyped records, so it must match what they
// really point to; a wrong kind would read one structure as another. number1 and number2 change
// meaning with the kind: value counts for 14, the spaces settings for 15, and for 17 and 23
// number1 is the line number.
void WriteRecordRows(const void* record1, const void* record2, const FieldFlags& flags, int kind,
                     ReportTable& table, bool keyUnique, int columnCount, const std::string& title,
                     int number1, int number2) {
    // One-sided records get no rows here; a pair is needed to fill both.
    if (!record1 || !record2) return;
    PairRows p(flags);
    // A case that does not set the counter reports to counter 1.
    int cells = 0, counter = 1;
    // The caller's title is only a default: several kinds replace it with a fixed one, and if it
    // stays empty Add uses the table's title.
    std::string rowTitle = title;
    switch (kind) {
    case 1:
        RegisterBasic(p, static_cast<const ZelRegister*>(record1), static_cast<const ZelRegister*>(record2));
        // The count is the key cell, the library cell and flags 0 to 10, so 2 + 11 = 13. A field
        // added to a layout needs the matching change here, or Add cuts off the last column.
        cells = 13, counter = 2;
        break;
    case 2:
        RegisterAdvanced(p, static_cast<const ZelRegister*>(record1),
                         static_cast<const ZelRegister*>(record2));
        cells = 14, counter = 3;
        break;
    case 3:
        RegisterGrammar(p, static_cast<const ZelRegister*>(record1),
                        static_cast<const ZelRegister*>(record2));
        cells = 13, counter = 4;
        break;
    case 4:
        FunctionDefinition(p, static_cast<const ZelFunction*>(record1),
                           static_cast<const ZelFunction*>(record2));
        cells = 11, counter = 1;
        break;
    case 5:
        FunctionGrammar(p, static_cast<const ZelFunction*>(record1),
                        static_cast<const ZelFunction*>(record2));
        cells = 11, counter = 2;
        break;
    case 6:
        Syntax(p, static_cast<const ZelGramSym*>(record1), static_cast<const ZelGramSym*>(record2),
               keyUnique);
        cells = 12;
        break;
    case 7:
        Variable(p, static_cast<const ZelVarDef*>(record1), static_cast<const ZelVarDef*>(record2),
                 keyUnique);
        cells = 16, rowTitle = "Grammar Definition Table: Variable Grammar Tab Differences";
        break;
    case 8:
        CeError(p, static_cast<const ZelCeError*>(record1), static_cast<const ZelCeError*>(record2));
        cells = 9, rowTitle = "Grammar Definition Table: CE Error Grammar Tab Differences";
        break;
    case 9:
        Component(p, static_cast<const ZelComponent*>(record1), static_cast<const ZelComponent*>(record2));
        cells = 8, rowTitle = "Machine Components Table Differences";
        break;
    case 10:
        AxisBasic(p, static_cast<const ZelAxis*>(record1), static_cast<const ZelAxis*>(record2));
        cells = 15, rowTitle = "Machine Motion Basic Table Differences";
        break;
    case 11:
        AxisDefinition(p, static_cast<const ZelAxis*>(record1), static_cast<const ZelAxis*>(record2));
        cells = 18, counter = 2, rowTitle = "Machine Motion Axis Definition Table Differences";
        break;
    case 12:
        Reference(p, static_cast<const ZelComponent*>(record1), static_cast<const ZelComponent*>(record2));
        cells = 8, rowTitle = "Machine References Table Differences";
        break;
    case 14:
        TableRow(p, static_cast<const ZelCtlTableEntry*>(record1),
                 static_cast<const ZelCtlTableEntry*>(record2), columnCount, number1, number2);
        // The width follows the data: one cell per value column plus the index and library cells.
        cells = columnCount + 2, counter = 2;
        break;
    case 15:
        Tape(p, static_cast<const TapeFormatRecord*>(record1), static_cast<const TapeFormatRecord*>(record2),
             columnCount, number1 != 0, number2 != 0);
        cells = columnCount;
        break;
    case 17:
        DialogLine(p, static_cast<const ZelDlgEntity*>(record1), static_cast<const ZelDlgEntity*>(record2),
                   columnCount, number1);
        cells = columnCount, counter = 2;
        break;
    case 18:
        Tool(p, static_cast<const ZelCeTool*>(record1), static_cast<const ZelCeTool*>(record2), columnCount);
        cells = columnCount;
        break;
    case 23:
        HeaderLine(p, static_cast<const ZelStrNode*>(record1), static_cast<const ZelStrNode*>(record2),
                   columnCount, number1);
        cells = columnCount + 3;
        break;
    case 27:
        FreeVariable(p, static_cast<const ZelFreeVar*>(record1), static_cast<const ZelFreeVar*>(record2));
        cells = 15, rowTitle = "Free Variable Definition Differences";
        break;
    default:
        // Returning here skips Add, so an unknown kind leaves the table untouched instead of
        // adding two blank rows.
        return; // kinds without a layout write their own rows
    }
    p.Add(table, rowTitle, cells, counter);
}

} // namespace tamrel
