/*
 * Compares the functions, their APT statements and the function groups of two libraries, writing
 * row pairs for changed records and existence rows for one-sided ones. The run options decide
 * which parts run. Functions pair by name and their statements by position; the number of APT
 * argument columns is worked out in a first pass, because the table needs its columns before its
 * rows. Groups pair by name as well, and their members are compared into tables shared by all
 * groups.
 */
#include "compare/TextCompare.h"
#include "record_compares.h"
#include "record_rows.h"

namespace tamrel {

namespace {

// The first record of that name wins, so a later duplicate in the searched list is not reached.
// Returns null for an empty list.
template <class R> R* FindByName(R* first, const char* name) {
    for (R* r = first; r; r = r->next)
        if (TextsEqual(r->name, name)) return r;
    return nullptr;
}

// Writes one row per library for a changed statement. Flag 0 stands for the statement text, flag 1
// for the condition and flag 2 + i for argument i; a cell whose flag is clear gets the same-mark
// on both rows.
void WriteAptStatementRows(const ZelFuncApt* s1, const ZelFuncApt* s2, const FieldFlags& flags,
                           ReportTable& table, const char* functionName, int number, int columnCount) {
    // An index past the end reads as unchanged, so the table may have more argument columns than
    // there are flags.
    auto flag = [&](size_t i) { return i < flags.size() && flags[i]; };
    const ZelFuncApt* side[2] = {s1, s2};
    for (int k = 0; k < 2; ++k) {
        std::string row = TextCell(functionName);
        row += k == 0 ? kCellLib1 : kCellLib2;
        AppendIntCell(number, row);
        if (flag(0))
            AppendTextCell(StatementText(side[k]), row);
        else
            row += kCellSame;
        if (flag(1))
            AppendTextCell(side[k]->condition, row);
        else
            row += kCellSame;
        const std::vector<std::string> args = StatementArguments(side[k]);
        // Five columns come before the arguments: with columnCount 8 there are three argument
        // cells, driven by flags 2 to 4. A statement with fewer arguments than its partner gets
        // the empty mark, which keeps both rows equally long.
        for (int i = 0; i < columnCount - 5; ++i) {
            if (!flag(2 + i))
                row += kCellSame;
            else if (i < static_cast<int>(args.size()))
                AppendTextCell(args[i], row);
            else
                row += kCellEmpty;
        }
        AddDiffRow(table, row, table.Title(), columnCount, 4);
    }
}

// Writes the row pair of a member found in both groups. Flag 0 opens the function cell and flag 1
// the initial cell; otherwise a dash is shown.
void WriteGroupMemberRows(const ZelMember* m1, const ZelMember* m2, const FieldFlags& flags,
                          ReportTable& table, const char* groupName, const char* initial1,
                          const char* initial2) {
    // A member is represented by its first function only, and each link on the way there may be
    // null; the result is then an empty text.
    auto function = [](const ZelMember* m) -> std::string {
        return m && m->nfuncs > 0 && m->funcs && m->funcs[0] && m->funcs[0]->name ? m->funcs[0]->name : "";
    };
    std::string shownFn[2], shownInit[2];
    // Both sides are passed in one call because what gets marked in one text depends on the other.
    HighlightPair(function(m1), function(m2), shownFn[0], shownFn[1]);
    HighlightPair(initial1 ? initial1 : "", initial2 ? initial2 : "", shownInit[0], shownInit[1]);
    for (int k = 0; k < 2; ++k) {
        std::string row = TextCell(groupName);
        row += k == 0 ? kCellLib1 : kCellLib2;
        AppendTextCell(m1->name, row);
        // The plain cells are split first and the highlighted texts added afterwards, so nothing
        // inside those texts can be taken for a cell border.
        std::vector<std::string> cells = SplitRowCells(row);
        cells.push_back(flags.size() > 0 && flags[0] ? shownFn[k] : std::string("-"));
        cells.push_back(flags.size() > 1 && flags[1] ? shownInit[k] : std::string("-"));
        AddDiffCells(table, cells, table.Title(), 1);
    }
}

} // namespace

// Gives the largest argument count any compared statement pair needs, and 0 if a list is null, in
// which case no APT rows are written either. A different pairing here than in CompareAptStatements
// could leave the table with too few columns.
int CountAptArgumentColumns(ZelFunction* lib1, ZelFunction* lib2) {
    if (!lib1 || !lib2) return 0;
    ZelFunction* first2 = ListHead(lib2);
    int count = 0;
    // The same pairing as the walk that writes the rows: first same-named function, statements by position.
    for (ZelFunction* f1 = ListHead(lib1); f1; f1 = f1->next) {
        ZelFunction* f2 = FindByName(first2, f1->name);
        if (!f2) continue;
        for (const ZelFuncApt *s1 = f1->apt, *s2 = f2->apt; s1 && s2; s1 = s1->next, s2 = s2->next) {
            FieldFlags flags;
            CompareRecordFields(s1, s2, flags, 13, 0, 0, false, false);
            const std::vector<std::string> a1 = StatementArguments(s1), a2 = StatementArguments(s2);
            // The flags for statement text and condition are passed along with both argument
            // lists, as the columns a pair needs are settled from all three.
            count = std::max(count, CountArgumentColumns(&a1, &a2, AnyFlag(flags, 0, 1)));
        }
    }
    return count;
}

// Pairs statements purely by position: one inserted at the front shifts all later ones, which then
// compare against different neighbours. The surplus of the longer list goes to the existence
// table.
void CompareAptStatements(const ZelFunction* f1, const ZelFunction* f2, ReportTable& definitions,
                          ReportTable& existence, int columnCount) {
    // This table names the library in a single cell instead of two yes/no columns, so the row is
    // built here and not by AddExistenceRow.
    auto exists = [&](const ZelFunction* f, const ZelFuncApt* s, int number, bool lib1) {
        std::string row = TextCell(f->name);
        AppendIntCell(number, row);
        AppendTextCell(StatementText(s), row);
        row += lib1 ? kCellLib1 : kCellLib2;
        AddDiffRow(existence, row, existence.Title(), 4, 5);
    };
    const ZelFuncApt* s1 = f1->apt;
    const ZelFuncApt* s2 = f2->apt;
    int k = 1;
    for (; s1 && s2; s1 = s1->next, s2 = s2->next, ++k) {
        FieldFlags flags(25, false);
        CompareRecordFields(s1, s2, flags, 13, 0, 0, false, false);
        if (AnyFlag(flags, 0, static_cast<int>(flags.size()) - 1))
            WriteAptStatementRows(s1, s2, flags, definitions, f1->name, k, columnCount);
    }
    // After the paired loop k is the first number without a partner: with 3 statements against 5,
    // it is 4, and statements 4 and 5 are listed for lib2. At most one of these two loops has
    // anything to do.
    for (int j = k; s1; s1 = s1->next, ++j)
        exists(f1, s1, j, true);
    for (int j = k; s2; s2 = s2->next, ++j)
        exists(f2, s2, j, false);
}

// Fills five report tables in one walk over the functions and prints them at the end under
// counters 1 to 5. A null list on one side means only existence rows for the other; two null lists
// print nothing.
void CompareFunctionDefinitions(ZelFunction* lib1, ZelFunction* lib2, ZelStream* report) {
    ResetCounters({1, 2, 3, 4, 5});
    if (!lib1 && !lib2) return;
    // Statement texts are built on the report context while it lives.
    struct TextContextScope {
        // Tied to scope so that the context is cleared on leaving the function. It must be set
        // before CountAptArgumentColumns runs, since that already reads statement arguments.
        TextContextScope() { SetStatementTextContext(RunState().report); }
        ~TextContextScope() { SetStatementTextContext(nullptr); }
    } textContext;
    const CompareOptions& o = RunState().options;
    ReportTable functions("Function Definition Table Differences");
    AddColumns(functions, {{"Name", 20},
                           {"lib1/lib2", 4},
                           {"Mode/Group", 25},
                           {"Modal Checked", 3},
                           {"Use", 25},
                           {"Use machine Axes", 25},
                           {"Component", 25},
                           {"Technology", 4},
                           {"OutputAlone Checked", 3},
                           {"End Block Checked", 3},
                           {"By Self Checked", 3}});
    ReportTable grammar("Grammar Definition Table: Function Grammar Tab Differences");
    AddColumns(grammar, {{"Symbol", 20},
                         {"lib1/lib2", 4},
                         {"Sort", 15},
                         {"Motion Checked", 3},
                         {"Macro", 25},
                         {"Instruction", 13},
                         {"Activate Mode", 20},
                         {"Type", 15},
                         {"Variable", 15},
                         {"Value", 5},
                         {"Case Sensitive Checked", 5}});
    ReportTable existence("Function Table Existence Differences");
    AddColumns(existence, {{"Name", 20}, {"Exists in lib1", 3}, {"Exists in lib2", 3}});
    ReportTable aptDefinitions("Apt Definition Table Differences");
    AddColumns(aptDefinitions, {{"Func Name", 20},
                                {"lib1/lib2", 4},
                                {"Statement Number", 4},
                                {"Apt Statement", 50},
                                {"Condition", 20}});
    const int arguments = CountAptArgumentColumns(lib1, lib2);
    AddArgumentColumns(aptDefinitions, arguments);
    // Adds the five fixed columns to the counted ones; WriteAptStatementRows subtracts the same
    // five, so a new fixed column must be added in both places.
    const int aptColumns = arguments + 5;
    ReportTable aptExistence("Apt Table Existence Differences");
    AddColumns(aptExistence,
               {{"Func Name", 20}, {"Statement No.", 4}, {"Apt Statement", 50}, {"Exists Only In", 4}});

    // The option is tested here because the walk also runs when only APT definitions are wanted,
    // and function existence must then stay out of the report.
    auto exists = [&](const ZelFunction* f, bool onlyLib1) {
        if (o.function) AddExistenceRow(existence, TextCell(f->name), onlyLib1, 3, 3);
    };
    if (!lib1 || !lib2) {
        for (ZelFunction* f = ListHead(lib1 ? lib1 : lib2); f; f = f->next)
            exists(f, lib1 != nullptr);
    } else {
        ZelFunction* first1 = ListHead(lib1);
        ZelFunction* first2 = ListHead(lib2);
        for (ZelFunction* f1 = first1; f1; f1 = f1->next) {
            ZelFunction* f2 = FindByName(first2, f1->name);
            if (!f2) {
                exists(f1, true);
                continue;
            }
            // One comparison serves two tables: flags 0 to 8 are for the definition table and 9 to
            // 17 for the grammar table, nine each for the columns that follow name and library.
            FieldFlags flags(18, false);
            CompareRecordFields(f1, f2, flags, 2, 0, 0, false, false);
            if (o.function && AnyFlag(flags, 0, 8))
                WriteRecordRows(f1, f2, flags, 4, functions, false, 0, {}, 0, 0);
            if (o.function && AnyFlag(flags, 9, 17))
                WriteRecordRows(f1, f2, flags, 5, grammar, false, 0, {}, 0, 0);
            // One side without statements is enough to go on: the statements of the other are then
            // listed as existing there only.
            if (o.aptDef && (f1->apt || f2->apt))
                CompareAptStatements(f1, f2, aptDefinitions, aptExistence, aptColumns);
        }
        if (o.function)
            for (ZelFunction* f2 = first2; f2; f2 = f2->next)
                if (!FindByName(first1, f2->name)) exists(f2, false);
    }
    functions.PrintIfRows(report, 1);
    grammar.PrintIfRows(report, 2);
    existence.PrintIfRows(report, 3);
    aptDefinitions.PrintIfRows(report, 4);
    aptExistence.PrintIfRows(report, 5);
}

// Adds the members of one group pair to tables owned by the caller, so rows of several groups
// collect in them. Members pair by name, not by position.
void CompareGroupMembers(ReportTable& differences, ReportTable& memberExistence, const char* groupName,
                         ZelMember* lib1Members, ZelMember* lib2Members, const char* lib1Initial,
                         const char* lib2Initial) {
    if (!lib1Members && !lib2Members) return;
    if (!lib1Members || !lib2Members) {
        // One member list: one row pair for the group, each side its own first function and initial member.
        const ZelMember* m = lib1Members ? lib1Members : lib2Members;
        auto function = [](const ZelMember* x) -> const char* {
            return x && x->nfuncs > 0 && x->funcs && x->funcs[0] && x->funcs[0]->name ? x->funcs[0]->name
                                                                                      : "";
        };
        // The side without members keeps its row, with an empty function cell, so the reader still
        // sees a lib1 and a lib2 line. The member name on both comes from the list that exists.
        const ZelMember* side[2] = {lib1Members, lib2Members};
        const char* initial[2] = {lib1Initial, lib2Initial};
        for (int k = 0; k < 2; ++k) {
            std::string row = TextCell(groupName);
            row += k == 0 ? kCellLib1 : kCellLib2;
            AppendTextCell(m->name, row);
            AppendTextCell(side[k] ? function(side[k]) : "", row);
            AppendTextCell(initial[k] ? initial[k] : "", row);
            AddDiffRow(differences, row, differences.Title(), 5, 1);
        }
        return;
    }
    auto exists = [&](const ZelMember* m, bool onlyLib1) {
        AddExistenceRow(memberExistence, TextCell(groupName) + TextCell(m->name), onlyLib1, 4, 2);
    };
    ZelMember* first1 = ListHead(lib1Members);
    ZelMember* first2 = ListHead(lib2Members);
    bool initialReported = false;
    for (ZelMember* m1 = first1; m1; m1 = m1->next) {
        ZelMember* m2 = FindByName(first2, m1->name);
        if (!m2) {
            exists(m1, true);
            continue;
        }
        FieldFlags flags(2, false);
        CompareRecordFields(m1, m2, flags, 16, 0, 0, false, false);
        // The initial member belongs to the group, not to a member, so its difference is attached
        // to the first paired member and the marker keeps later members from repeating it.
        if (!initialReported && !TextsEqual(lib1Initial, lib2Initial)) {
            flags[1] = true;
            initialReported = true;
        }
        // A member with the same function still gets rows if it carries the initial difference;
        // its function cells then show a dash.
        if (flags[0] || flags[1])
            WriteGroupMemberRows(m1, m2, flags, differences, groupName, lib1Initial, lib2Initial);
    }
    for (ZelMember* m2 = first2; m2; m2 = m2->next)
        if (!FindByName(first1, m2->name)) exists(m2, false);
}

void CompareFunctionGroups(ZelModeGroup* lib1, ZelModeGroup* lib2, ZelStream* report) {
    if (!lib1 && !lib2) return;
    ResetCounters({1, 2, 3});
    ReportTable differences("Function Groups Differences");
    AddColumns(differences,
               {{"Group Name", 4}, {"lib1/lib2", 4}, {"Group Member", 4}, {"Function", 10}, {"Initial", 10}});
    ReportTable members("Function Groups Members Existence Differences");
    AddColumns(members,
               {{"Group Name", 20}, {"Member Name", 3}, {"Exists in lib1", 3}, {"Exists in lib2", 3}});
    ReportTable groups("Function Groups Existence Differences");
    AddColumns(groups, {{"Group Name", 20}, {"Exists in lib1", 3}, {"Exists in lib2", 3}});
    // A group without an initial member gives null, which CompareGroupMembers and
    // WriteGroupMemberRows turn into empty text before display.
    auto initialName = [](const ZelModeGroup* g) -> const char* {
        return g->initial ? g->initial->name : nullptr;
    };
    // Groups on both sides go to the member comparison, while a one-sided group gets a single
    // existence row and its members are not listed.
    PairedRecordWalk(
        ListHead(lib1), ListHead(lib2),
        [](const ZelModeGroup* g) { return std::string(g->name ? g->name : ""); },
        [&](ZelModeGroup* g1, ZelModeGroup* g2) {
            CompareGroupMembers(differences, members, g1->name, g1->first, g2->first, initialName(g1),
                                initialName(g2));
        },
        [&](ZelModeGroup* g, bool onlyLib1) { AddExistenceRow(groups, TextCell(g->name), onlyLib1, 3, 3); });
    differences.PrintIfRows(report, 1);
    members.PrintIfRows(report, 2);
    groups.PrintIfRows(report, 3);
}

void CompareFunctionsAndModes(const CategoryArgs& args) {
    const CompareRunState& s = RunState();
    const ZelProject* p1 = s.lib1 ? s.lib1->prj : nullptr;
    const ZelProject* p2 = s.lib2 ? s.lib2->prj : nullptr;
    // Either option starts the walk over the functions, which tests both again to decide what to
    // write; groups depend on the mode option alone.
    if (s.options.function || s.options.aptDef)
        CompareFunctionDefinitions(p1 ? p1->functions : nullptr, p2 ? p2->functions : nullptr, args.report);
    if (s.options.mode)
        CompareFunctionGroups(p1 ? p1->groups : nullptr, p2 ? p2->groups : nullptr, args.report);
}

namespace {
// Its construction ties the step to CompareFunctionsAndModes, which nothing else here calls.
const CategoryRegistrar kFunctions(CategoryStep::FunctionsAndModes, CompareFunctionsAndModes);
}

} // namespace tamrel
