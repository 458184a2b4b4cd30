/*
 * Compares the grammar records of two libraries and reports what differs and what exists on one
 * side only. CompareGrammar takes both projects from the shared run state and runs the syntax,
 * variable, CE error and free variable comparisons in that order, giving each the same report
 * stream. A comparison pairs records, lets CompareRecordFields raise flags for differing fields,
 * and passes flagged pairs to WriteRecordRows. Syntax, variable and CE error records without a
 * partner go to a separate existence table. Rows are collected first, and the tables are printed
 * at the end.
 */
#include <set>

#include "record_compares.h"
#include "record_rows.h"

namespace tamrel {

namespace {

// Finds the first unmarked syntax record from start (or after it) whose keys match; no name: any
// unmarked record.
ZelGramSym* FindSyntaxRecord(ZelGramSym* start, const char* name, const char* syntax, bool afterStart,
                             bool useKey, const std::set<const ZelGramSym*>& marked) {
    // A null start has to end the search here, because the loop header reads start->next when
    // afterStart is set.
    if (!start) return nullptr;
    for (ZelGramSym* r = afterStart ? start->next : start; r; r = r->next) {
        if (marked.count(r)) continue;
        // useKey alone switches the key test off; a null name with useKey set still goes through
        // TextsEqual.
        if (!useKey) return r;
        if (!TextsEqual(r->ctlSymbol, name)) continue;
        // A record without controller syntax matches only a key without one. After this test both
        // texts are present or both are null, so the next line needs to look at syntax alone.
        if (!r->ctlSyntax != !syntax) continue;
        if (!syntax || TextsEqual(r->ctlSyntax, syntax)) return r;
    }
    return nullptr;
}

// Equality needs both a true result from CompareRecordFields and no raised flag; a null record
// equals nothing, not even another null.
bool SyntaxRecordsEqual(const ZelGramSym* a, const ZelGramSym* b) {
    if (!a || !b) return false;
    FieldFlags flags(11, false);
    return CompareRecordFields(a, b, flags, 6, 0, 0, false, false) && !AnyFlag(flags, 0, 10);
}

// Counts the nodes of a whole list that carry the name. It starts from the list head, so any node
// of the list can be passed in. A result above 1 means the name is declared more than once.
template <class R> int CountNamed(R* any, const char* name) {
    int n = 0;
    for (R* r = ListHead(any); r; r = r->next)
        if (TextsEqual(r->name, name)) ++n;
    return n;
}

} // namespace

// Works in two passes when both libraries have records. The first removes identical pairs, the
// second pairs what is left under the same key and writes the differences. The numbers 1 and 2
// given to the print calls are those reset at the top, one for each table.
void CompareSyntaxGrammar(ZelGramSym* lib1, ZelGramSym* lib2, ZelStream* report) {
    if (!lib1 && !lib2) return;
    ResetCounters({1, 2});
    ReportTable differences("Grammar Definition Table: Syntax Grammar Tab Differences");
    AddColumns(differences, {{"SYMBOL", 10},
                             {"lib1/lib2", 4},
                             {"SYNTAX", 25},
                             {"CONTROLLER SYMBOL'S NAME", 3},
                             {"CONTROLLER SYNTAX", 25},
                             {"Motion Checked", 3},
                             {"Type", 17},
                             {"Instruction", 10},
                             {"Macro", 25},
                             {"Case Sensitive Checked", 3},
                             {"Parser Checked", 3},
                             {"VNC Checked", 3}});
    ReportTable existence("Syntax Grammar Tab Existence Differences");
    AddColumns(existence, {{"Name", 20}, {"Exists in lib1", 3}, {"Exists in lib2", 3}});
    auto exists = [&](const ZelGramSym* r, bool onlyLib1) {
        AddExistenceRow(existence, TextCell(r->ctlSymbol), onlyLib1, 3, 2);
    };
    // With one side empty there is nothing to pair, so the whole of the other list goes to the
    // existence table.
    if (!lib1 || !lib2) {
        for (ZelGramSym* r = ListHead(lib1 ? lib1 : lib2); r; r = r->next)
            exists(r, lib1 != nullptr);
    } else {
        ZelGramSym* first1 = ListHead(lib1);
        ZelGramSym* first2 = ListHead(lib2);
        std::set<const ZelGramSym*> marked;
        // Identical pairs first, so that records repeated under one key pair with their twins.
        for (ZelGramSym* r1 = first1; r1; r1 = r1->next) {
            // Tries the unmarked lib2 records under the key one after another until one is
            // identical. The repeat call must start after c, because c is still unmarked and would
            // otherwise be found again without end. Example: if lib1 holds variants A, B of one
            // key and lib2 holds B, A, this pass pairs A with A and B with B, whereas pairing by
            // position would report two differences.
            for (ZelGramSym* c = FindSyntaxRecord(first2, r1->ctlSymbol, r1->ctlSyntax, false, true, marked);
                 c; c = FindSyntaxRecord(c, r1->ctlSymbol, r1->ctlSyntax, true, true, marked)) {
                if (SyntaxRecordsEqual(r1, c)) {
                    // One set serves both lists, since it holds record addresses and not keys.
                    marked.insert(r1);
                    marked.insert(c);
                    break;
                }
            }
        }
        for (ZelGramSym* r1 = first1; r1; r1 = r1->next) {
            if (marked.count(r1)) continue;
            // An identical twin was already taken in the first pass, so the first free record
            // under the key will do.
            ZelGramSym* partner = FindSyntaxRecord(first2, r1->ctlSymbol, r1->ctlSyntax, false, true, marked);
            marked.insert(r1);
            if (!partner) {
                exists(r1, true);
                continue;
            }
            // There are 11 flags, one fewer than the 12 columns, as the lib1/lib2 column only
            // tells the sides apart. The range 0 to 10 below has to grow together with this size.
            FieldFlags flags(11, false);
            CompareRecordFields(r1, partner, flags, 6, 0, 0, false, false);
            if (AnyFlag(flags, 0, 10))
                WriteRecordRows(r1, partner, flags, 6, differences, false, 0, {}, 0, 0);
            // Marking the partner keeps it from being paired again and from being listed below as
            // existing in lib2 only.
            marked.insert(partner);
        }
        for (ZelGramSym* r2 = first2; r2; r2 = r2->next)
            if (!marked.count(r2)) exists(r2, false);
    }
    differences.PrintIfRows(report, 1);
    existence.PrintIfRows(report, 2);
}

// Tells whether two declarations agree in type, dimensions and From/To texts.
// CompareVariableGrammar uses it to choose between declarations that share a name.
bool VariableShapesEqual(const ZelVarDef* a, const ZelVarDef* b) {
    if (!a && !b) return true;
    if (!a || !b) return false;
    if (a->ndims != b->ndims || a->type != b->type) return false;
    // Settles missing dimension arrays before the loop, which reads entries from both. The arrays
    // must hold at least ndims entries.
    if (!a->dims && !b->dims) return true;
    if (!a->dims || !b->dims) return false;
    for (int i = 0; i < a->ndims; ++i) {
        const ZelVarDim& x = a->dims[i];
        const ZelVarDim& y = b->dims[i];
        if (x.from != y.from || x.to != y.to || x.type != y.type || x.list != y.list || x.flags != y.flags ||
            x.nitems != y.nitems)
            return false;
        // The item counts are already known to be equal, so one bound serves both sides. A missing
        // items array reads as null texts, which are then compared like the others.
        for (int k = 0; k < x.nitems; ++k) {
            const char* p = x.items ? x.items[k] : nullptr;
            const char* q = y.items ? y.items[k] : nullptr;
            if (!TextsEqual(p, q)) return false;
        }
    }
    if (a->ndims == 0) return true;
    const FromToTexts ta = VariableFromTo(a), tb = VariableFromTo(b);
    return ta.from == tb.from && ta.to == tb.to;
}

// Pairs variables by name and, where a name is repeated, also by shape. Differences of a pair go
// to one table, variables without a partner to the other.
void CompareVariableGrammar(ZelVarDef* lib1, ZelVarDef* lib2, ZelStream* report) {
    if (!lib1 && !lib2) return;
    ResetCounters({1, 2});
    ReportTable differences("Grammar Definition Table: Variable Grammar Tab Differences");
    AddColumns(differences, {{"Name", 15},
                             {"lib1/lib2", 4},
                             {"Type", 6},
                             {"List Checked", 3},
                             {"Dimension", 3},
                             {"From", 15},
                             {"To", 15},
                             {"Local Checked", 3},
                             {"Create Checked", 3},
                             {"Initial", 5},
                             {"NotExist Checked", 3},
                             {"NotExist Value", 5},
                             {"NotExist Condition Checked", 3},
                             {"NotExist Condition Value", 5},
                             {"Vacancy Checked", 3},
                             {"Macro", 25}});
    ReportTable existence("Variable Grammar Tab Existence Differences");
    AddColumns(existence, {{"Name", 20}, {"Exists in lib1", 3}, {"Exists in lib2", 3}});
    auto exists = [&](const ZelVarDef* v, bool onlyLib1) {
        AddExistenceRow(existence, TextCell(v->name), onlyLib1, 3, 2);
    };
    if (!lib1 || !lib2) {
        for (ZelVarDef* v = ListHead(lib1 ? lib1 : lib2); v; v = v->next)
            exists(v, lib1 != nullptr);
    } else {
        ZelVarDef* first1 = ListHead(lib1);
        ZelVarDef* first2 = ListHead(lib2);
        // Holds lib2 declarations only, so that none of them serves two lib1 declarations.
        std::set<const ZelVarDef*> paired;
        for (ZelVarDef* v1 = first1; v1; v1 = v1->next) {
            // A name declared at most once on each side is paired by name alone, so a changed
            // dimension shows up as a difference. If X has one dimension in lib1 and two in lib2,
            // the two are paired and compared. If lib2 declares X twice and neither shape fits,
            // the lib1 X is listed as existing in lib1 only.
            const bool unique = CountNamed(first1, v1->name) <= 1 && CountNamed(first2, v1->name) <= 1;
            ZelVarDef* partner = nullptr;
            for (ZelVarDef* v2 = first2; v2 && !partner; v2 = v2->next)
                if (TextsEqual(v1->name, v2->name) && !paired.count(v2) &&
                    (unique || VariableShapesEqual(v1, v2)))
                    partner = v2;
            if (!partner) {
                exists(v1, true);
                continue;
            }
            paired.insert(partner);
            FieldFlags flags(15, false);
            CompareRecordFields(v1, partner, flags, 7, 0, 0, false, false);
            if (AnyFlag(flags, 0, 14))
                WriteRecordRows(v1, partner, flags, 7, differences, unique, 0, {}, 0, 0);
        }
        // Every declaration that found no partner is listed, also under a name that lib1 declares.
        for (ZelVarDef* v2 = first2; v2; v2 = v2->next)
            if (!paired.count(v2)) exists(v2, false);
    }
    differences.PrintIfRows(report, 1);
    existence.PrintIfRows(report, 2);
}

void CompareCeErrorGrammar(ZelCeError* lib1, ZelCeError* lib2, ZelStream* report) {
    ResetCounters({1, 2});
    if (!lib1 && !lib2) return;
    ReportTable differences("Grammar Definition Table: CE Error Grammar Tab Differences");
    AddColumns(differences, {{"Id", 3},
                             {"lib1/lib2", 4},
                             {"Name", 15},
                             {"Driven", 15},
                             {"Condition", 15},
                             {"Message", 15},
                             {"Macro", 15},
                             {"Status", 4},
                             {"Report", 7}});
    ReportTable existence("CE ERROR Grammar Tab Existence Differences");
    AddColumns(existence, {{"Name", 20}, {"Exists in lib1", 3}, {"Exists in lib2", 3}});
    // The walk gets a key function, a handler for pairs and a handler for records found on one
    // side. A null name becomes an empty key, because a std::string must not be built from a null
    // pointer.
    PairedRecordWalk(
        ListHead(lib1), ListHead(lib2),
        [](const ZelCeError* e) { return std::string(e->name ? e->name : ""); },
        [&](ZelCeError* a, ZelCeError* b) {
            FieldFlags flags(8, false);
            CompareRecordFields(a, b, flags, 8, 0, 0, false, false);
            if (AnyFlag(flags, 0, 7)) WriteRecordRows(a, b, flags, 8, differences, false, 0, {}, 0, 0);
        },
        [&](ZelCeError* e, bool onlyLib1) { AddExistenceRow(existence, TextCell(e->name), onlyLib1, 3, 2); });
    differences.PrintIfRows(report, 1);
    existence.PrintIfRows(report, 2);
}

// Free variables are not matched by name. If both libraries have a definition, just the two
// records passed in are compared; if one has none, a row is written for each record of the other
// from the given one onwards.
void CompareFreeVariables(ZelFreeVar* lib1, ZelFreeVar* lib2, ZelStream* report) {
    ResetCounters({1});
    ReportTable table("Free Variable Definition Differences");
    AddColumns(table, {{"lib1/lib2", 4},
                       {"Allowed start characters", 3},
                       {"Allowed end characters", 3},
                       {"Allowed characters", 3},
                       {"Maximum length", 3},
                       {"Minimum length", 3},
                       {"Must start with", 3},
                       {"Must end with", 3},
                       {"From", 3},
                       {"To", 3},
                       {"Check macro", 3},
                       {"Active macro", 3},
                       {"nextval", 3},
                       {"nextvalcond", 3},
                       {"Create with initial value", 3}});
    if (!lib1 && !lib2) return;
    if (!lib1 || !lib2) {
        for (ZelFreeVar* v = lib1 ? lib1 : lib2; v; v = v->next) {
            std::string row = lib1 ? kCellLib1 : kCellLib2;
            // The texts keep their own commas inside their cells.
            row += TextCell(v->startChars ? v->startChars : "") + TextCell(v->endChars ? v->endChars : "") +
                   TextCell(v->allowed ? v->allowed : "") + ",,,,,," +
                   TextCell(v->checkMacro ? v->checkMacro : "") +
                   TextCell(v->activeMacro ? v->activeMacro : "") + ",,,";
            // The row must fill all 15 columns: one side cell, three character texts, six empty
            // cells, two macros and three empty cells. A new column needs a further cell here as
            // well as in the comparison below.
            AddDiffRow(table, row, table.Title(), 15, 1);
        }
    } else {
        FieldFlags flags(14, false);
        CompareRecordFields(lib1, lib2, flags, 27, 0, 0, false, false);
        if (AnyFlag(flags, 0, 13)) WriteRecordRows(lib1, lib2, flags, 27, table, true, 0, {}, 0, 0);
    }
    table.PrintIfRows(report, 1);
}

void CompareGrammar(const CategoryArgs& args) {
    const CompareRunState& s = RunState();
    // A missing library or project turns into null lists, which the four comparisons accept as
    // empty.
    const ZelProject* p1 = s.lib1 ? s.lib1->prj : nullptr;
    const ZelProject* p2 = s.lib2 ? s.lib2->prj : nullptr;
    CompareSyntaxGrammar(p1 ? p1->grammar : nullptr, p2 ? p2->grammar : nullptr, args.report);
    CompareVariableGrammar(p1 ? p1->varDefs : nullptr, p2 ? p2->varDefs : nullptr, args.report);
    CompareCeErrorGrammar(p1 ? p1->ceErrors : nullptr, p2 ? p2->ceErrors : nullptr, args.report);
    CompareFreeVariables(p1 ? p1->freeVars : nullptr, p2 ? p2->freeVars : nullptr, args.report);
}

namespace {
// Constructing this object during static initialisation registers CompareGrammar for the grammar
// step, so nothing in this code calls it directly.
const CategoryRegistrar kGrammar(CategoryStep::Grammar, CompareGrammar);
}

} // namespace tamrel
