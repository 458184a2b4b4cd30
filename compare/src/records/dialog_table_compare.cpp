/*
 * Compares the user dialogs and controller tables of two libraries and prints the differences to
 * the report stream. For each category a registered function takes both lists from the run state
 * and hands them to a list-level comparison. That level pairs dialogs or tables by name, has the
 * contents of a pair compared in two further report tables, and gathers one-sided names in an
 * existence table printed last. Counter 1 belongs to the list level, while 2 and 3 are reset again
 * as a pair is compared.
 */
#include <set>

#include "record_compares.h"
#include "record_rows.h"

namespace tamrel {

namespace {

// Zero is the post kind and other values fall to CE; the comma closes the cell, so the text can be
// joined straight onto a row being built.
const char* KindCell(int kind) {
    return kind == 0 ? "Post," : "CE,";
}

// Type 2 lines are known by their variable, others by their label. MatchDialogLines derives
// byVariable from the same test, so the two must change together.
const char* LineKey(const ZelDlgEntity* line) {
    return line->type == 2 ? line->variable : line->label;
}

// Only the chosen text is compared, so lines of other types count too. The caller must pass the
// first line of the list, or earlier lines are missed.
int CountKey(const ZelDlgEntity* first, const char* key, bool byVariable) {
    int n = 0;
    for (const ZelDlgEntity* l = first; l; l = l->next)
        if (TextsEqual(byVariable ? l->variable : l->label, key)) ++n;
    return n;
}

} // namespace

// Returns 1 when the lines are partners, 2 when the search for l1 should stop without one, and 0
// or 3 when the next l2 should be tried. The decision rests on how often a key occurs in each
// whole list, so first1 and first2 must be list heads.
int MatchDialogLines(const ZelDlgEntity* l1, const ZelDlgEntity* first1, const ZelDlgEntity* l2,
                     const ZelDlgEntity* first2) {
    if (l1->type < 0 || l1->type > 3 || l1->type != l2->type) return 0;
    const bool byVariable = l1->type == 2;
    const int count1 = CountKey(first1, LineKey(l1), byVariable);
    const int count2 = CountKey(first2, LineKey(l2), byVariable);
    // Equal counts let repeated labels pair: with two lines labelled X on each side, the first X
    // takes the first free X, and the caller's matched set leaves the second X for the second.
    if (count1 == count2 && TextsEqual(l1->label, l2->label)) return 1;
    if (count1 != 1 || count2 != 1) return 3;
    if (byVariable) {
        if (CountKey(first1, l2->variable, true) == 1) return 2;
    } else if (CountKey(first1, l2->label, false) == 1 && CountKey(first2, l1->label, false) == 0) {
        // The label of l2 already has its line in lib1 and the label of l1 does not occur in lib2,
        // so the search ends before l1 is paired by position alone.
        return 2;
    }
    // Position is the last resort for unique keys: a relabelled line at row 4, column 1 on both
    // sides still pairs, and is compared as changed instead of being listed as two one-sided
    // lines.
    return l1->row == l2->row && l1->column == l2->column ? 1 : 3;
}

// Both lists must be given by their heads, because keys are counted and lines numbered from there.
// Either may be null; the lines of the other are then listed as one-sided.
void CompareUserDialogLines(const char* name, ZelDlgEntity* lib1, ZelDlgEntity* lib2, int kind,
                            ZelStream* report) {
    ResetCounters({2, 3});
    const std::string prefix = kind == 0 ? "Post User Dialog \"" : "Controller User Dialog \"";
    const std::string dialogName = name ? name : "";
    ReportTable differences(prefix + dialogName + "\" Table Differences");
    AddColumns(differences, {{"Line No.", 3},
                             {"lib1/lib2", 3},
                             {"Type", 8},
                             {"Row", 3},
                             {"Col", 3},
                             {"Size", 3},
                             {"Macro", 20},
                             {"Variable", 35},
                             {"Var Type", 8},
                             {"Value", 50},
                             {"Label", 50}});
    ReportTable existence(prefix + dialogName + "\" Table Existence Differences");
    AddColumns(existence, {{"Line No.", 3}, {"Post/CE", 7}, {"Exists In Lib1", 3}, {"Exists In Lib2", 3}});
    // The number and kind fill two of the four columns, leaving two for the existence marks; the
    // closing 3 is the counter this table is printed under.
    auto exists = [&](int number, bool onlyLib1) {
        AddExistenceRow(existence, IntCell(number) + KindCell(kind), onlyLib1, 4, 3);
    };
    // Each lib1 line seeks its partner among all lib2 lines not yet matched, so that reordered
    // lines still pair.
    std::set<int> matched;
    int i = 1;
    for (ZelDlgEntity* l1 = lib1; l1; l1 = l1->next, ++i) {
        bool done = false;
        int j = 1;
        for (ZelDlgEntity* l2 = lib2; l2 && !done; l2 = l2->next, ++j) {
            // Skipping still runs the loop's ++j, so j stays the position in lib2 that matched
            // stores and the last loop looks up.
            if (matched.count(j)) continue;
            const int verdict = MatchDialogLines(l1, lib1, l2, lib2);
            if (verdict == 1) {
                // Nine flags, 0 to 8, cover the eleven columns less line number and library. A
                // partner without differences writes no row but still counts as matched.
                FieldFlags flags(9, false);
                CompareRecordFields(l1, l2, flags, 17, 9, 0, false, false);
                if (AnyFlag(flags, 0, 8))
                    WriteRecordRows(l1, l2, flags, 17, differences, false, 11, {}, i, 0);
                matched.insert(j);
                done = true;
            } else if (verdict == 2) {
                // Leaving with done still false gets l1 listed as present in lib1 only.
                break;
            }
        }
        if (!done) exists(i, true);
    }
    int k = 1;
    for (ZelDlgEntity* l2 = lib2; l2; l2 = l2->next, ++k)
        if (!matched.count(k)) exists(k, false);
    differences.PrintIfRows(report, 2);
    existence.PrintIfRows(report, 3);
}

// Mode 0 is governed by postDialogs and other modes by emulatorDialogs; a dialog switched off
// yields neither a comparison nor an existence row.
void CompareUserDialogLists(ZelUserDialog* lib1, ZelUserDialog* lib2, bool postDialogs, bool emulatorDialogs,
                            ZelStream* report) {
    ResetCounters({1});
    auto shown = [&](const ZelUserDialog* d) { return d->mode == 0 ? postDialogs : emulatorDialogs; };
    ZelUserDialog* first1 = ListHead(lib1);
    ZelUserDialog* first2 = ListHead(lib2);
    if (!first1 && !first2) return;
    ReportTable existence("User Dialog Tables Existence Differences");
    AddColumns(existence,
               {{"User Dialog Name", 20}, {"Post/CE", 7}, {"Exists in lib1", 3}, {"Exists in lib2", 3}});
    auto exists = [&](const ZelUserDialog* d, bool onlyLib1) {
        AddExistenceRow(existence, TextCell(d->name) + KindCell(d->mode), onlyLib1, 4, 1);
    };
    // Dialogs pair on name and kind in both passes: a post dialog and an emulator dialog of one name
    // are two dialogs.
    auto find = [](ZelUserDialog* first, const ZelUserDialog* d) -> ZelUserDialog* {
        for (ZelUserDialog* x = first; x; x = x->next)
            if (TextsEqual(x->name, d->name) && (x->mode == 0) == (d->mode == 0)) return x;
        return nullptr;
    };
    for (ZelUserDialog* d1 = first1; d1; d1 = d1->next) {
        if (!shown(d1)) continue;
        if (ZelUserDialog* d2 = find(first2, d1)) {
            // Lines on one side only are listed as well.
            if (d1->first || d2->first)
                CompareUserDialogLines(d1->name, d1->first, d2->first, d1->mode == 0 ? 0 : 1, report);
        } else {
            exists(d1, true);
        }
    }
    // Pairs were compared in the first pass, so this one only lists lib2 dialogs without a
    // partner.
    for (ZelUserDialog* d2 = first2; d2; d2 = d2->next)
        if (shown(d2) && !find(first1, d2)) exists(d2, false);
    existence.PrintIfRows(report, 1);
}

// A null library or project becomes a null list, so the dialogs of the other side are still
// reported.
void CompareUserDialogs(const CategoryArgs& args) {
    const CompareRunState& s = RunState();
    CompareUserDialogLists(s.lib1 && s.lib1->prj ? s.lib1->prj->dialogs : nullptr,
                           s.lib2 && s.lib2->prj ? s.lib2->prj->dialogs : nullptr, s.options.userDialogPost,
                           s.options.userDialogEmu, args.report);
}

void CompareControllerTable(const ZelCtlTable* t1, const ZelCtlTable* t2, ZelStream* report) {
    if (!t1->first && !t2->first) return;
    ResetCounters({2, 3});
    // Rows are laid out for the wider table: with 5 and 7 columns, c is 7, seven flags are made,
    // and 5 is passed on as the number of columns both have.
    const int c = std::max(t1->columns, t2->columns);
    const std::string name = t1->name ? t1->name : "";
    // The index column grows with the table name: 6 characters give a width of 16.
    const double indexWidth = static_cast<double>(name.size() + 10);
    ReportTable differences("Controller's \"" + name + "\" Table Differences");
    AddColumns(differences, {{"Index", indexWidth}, {"lib1/lib2", 4}});
    AddValueColumns(differences, c);
    ReportTable existence("Controller's \"" + name + "\" Table Existence Differences");
    AddColumns(existence, {{"Index", indexWidth}, {"Exists In Lib1", 4}, {"Exists In Lib2", 4}});
    // Entries pair on the exact index value, not on position, so a changed order alone is no
    // difference.
    auto find = [](const ZelCtlTableEntry* first, double index) {
        for (const ZelCtlTableEntry* e = first; e; e = e->next)
            if (e->index == index) return e;
        return static_cast<const ZelCtlTableEntry*>(nullptr);
    };
    auto exists = [&](const ZelCtlTableEntry* e, bool onlyLib1) {
        AddExistenceRow(existence, IntCell(static_cast<int>(e->index)), onlyLib1, 3, 3);
    };
    for (const ZelCtlTableEntry* e1 = t1->first; e1; e1 = e1->next) {
        if (const ZelCtlTableEntry* e2 = find(t2->first, e1->index)) {
            // Without the clamp a negative column count would turn into a huge unsigned size.
            FieldFlags flags(static_cast<size_t>(std::max(c, 0)), false);
            CompareRecordFields(e1, e2, flags, 14, c, std::min(t1->columns, t2->columns), false, false);
            if (AnyFlag(flags, 0, c - 1))
                WriteRecordRows(e1, e2, flags, 14, differences, false, c, {}, t1->columns, t2->columns);
        } else {
            exists(e1, true);
        }
    }
    for (const ZelCtlTableEntry* e2 = t2->first; e2; e2 = e2->next)
        if (!find(t1->first, e2->index)) exists(e2, false);
    differences.PrintIfRows(report, 2);
    existence.PrintIfRows(report, 3);
}

void CompareControllerTableLists(ZelCtlTable* lib1, ZelCtlTable* lib2, ZelStream* report) {
    ResetCounters({1});
    ZelCtlTable* first1 = ListHead(lib1);
    ZelCtlTable* first2 = ListHead(lib2);
    if (!first1 && !first2) return;
    // Made before the per-table tables so that its number stays below theirs; printed last.
    ReportTable existence("Controller Tables Existence Differences");
    AddColumns(existence, {{"Table Name", 25}, {"Exists in lib1", 3}, {"Exists in lib2", 3}});
    // The name is the pairing key, with a null name read as empty; one callback takes pairs, the
    // other takes tables found on one side.
    PairedRecordWalk(
        first1, first2, [](const ZelCtlTable* t) { return std::string(t->name ? t->name : ""); },
        [&](ZelCtlTable* a, ZelCtlTable* b) { CompareControllerTable(a, b, report); },
        [&](ZelCtlTable* t, bool onlyLib1) {
            AddExistenceRow(existence, TextCell(t->name), onlyLib1, 3, 1);
        });
    existence.PrintIfRows(report, 1);
}

void CompareControllerTables(const CategoryArgs& args) {
    const CompareRunState& s = RunState();
    CompareControllerTableLists(s.lib1 && s.lib1->prj ? s.lib1->prj->tables : nullptr,
                                s.lib2 && s.lib2->prj ? s.lib2->prj->tables : nullptr, args.report);
}

namespace {
// Constructing these namespace-scope objects ties each step to its function; no code here calls
// the two functions directly.
const CategoryRegistrar kDialogs(CategoryStep::UserDialogs, CompareUserDialogs);
const CategoryRegistrar kTables(CategoryStep::ControllerTables, CompareControllerTables);
} // namespace

} // namespace tamrel
