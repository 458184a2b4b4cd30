/*
 * Compares the machine definitions of two libraries: components, motion axes, component references
 * and homes. CompareMachine runs the first three as the run options ask, on lists that Components
 * and Axes have rewound to their heads. CompareHomes is registered as a step of its own and passes
 * the home lists on as they are stored. Components and axes are paired by name through
 * PairedRecordWalk, while references and homes use their own searches. Differing fields go to the
 * report as table rows.
 */
#include "record_compares.h"
#include "record_rows.h"

namespace tamrel {

namespace {

// Gives a null name an empty key, since constructing a std::string from a null pointer is
// undefined.
std::string NameKey(const char* name) {
    return name ? name : "";
}

// The machine lists end at their last node; a list is read from its head.
ZelComponent* Components(GlVar ctx) {
    return ctx && ctx->mach ? ListHead(ctx->mach->components) : nullptr;
}
// A missing context or machine gives a null list, which the comparison functions take as empty.
ZelAxis* Axes(GlVar ctx) {
    return ctx && ctx->mach ? ListHead(ctx->mach->axes) : nullptr;
}

} // namespace

// Both arguments must be list heads, as nothing here rewinds them; CompareMachine gets them from
// Components.
void CompareMachineComponents(ZelComponent* lib1, ZelComponent* lib2, ZelStream* report) {
    ResetCounters({1, 2});
    ReportTable differences("Machine Components Table Differences");
    AddColumns(differences, {{"Name", 15},
                             {"lib1/lib2", 4},
                             {"Type", 7},
                             {"Mount", 8},
                             {"Motion", 15},
                             {"Shape", 8},
                             {"Direction", 25},
                             {"Unit", 4}});
    ReportTable existence("Machine Components Existence Differences");
    AddColumns(existence, {{"Name", 20}, {"Exists in lib1", 3}, {"Exists in lib2", 3}});
    PairedRecordWalk(
        lib1, lib2, [](const ZelComponent* c) { return NameKey(c->name); },
        [&](ZelComponent* a, ZelComponent* b) {
            // Six flags stand for the columns after Name and lib1/lib2. The name is the pairing
            // key and so needs no flag.
            FieldFlags flags(6, false);
            // A pair for which CompareRecordFields returns false gets no row, whatever its flags
            // say.
            if (CompareRecordFields(a, b, flags, 9, 0, 0, false, false) && AnyFlag(flags, 0, 5))
                WriteRecordRows(a, b, flags, 9, differences, false, 0, {}, 0, 0);
        },
        [&](ZelComponent* c, bool onlyLib1) {
            AddExistenceRow(existence, TextCell(c->name), onlyLib1, 3, 2);
        });
    differences.PrintIfRows(report, 1);
    existence.PrintIfRows(report, 2);
}

// Spreads the fields of an axis over two tables, basic and axis definition, and lists axes without
// a partner in a third. Each table has its own number from 1 to 3, used for its rows and again
// when it is printed.
void CompareMachineMotion(ZelAxis* lib1, ZelAxis* lib2, ZelStream* report) {
    ResetCounters({1, 2, 3});
    ReportTable basic("Machine Motion Basic Table Differences");
    AddColumns(basic, {{"Name", 15},
                       {"lib1/lib2", 4},
                       {"Component", 5},
                       {"Type", 6},
                       {"Direction", 25},
                       {"Minimum", 5},
                       {"Limit To Minimum", 3},
                       {"Maximum", 5},
                       {"Limit To Maximum", 5},
                       {"Channel Name", 15},
                       {"Horse Power", 5},
                       {"Setup Move", 5},
                       {"Setup Start", 5},
                       {"Spin", 4},
                       {"Cut", 4}});
    ReportTable axis("Machine Motion Axis Definition Table Differences");
    AddColumns(axis, {{"Name", 5},
                      {"lib1/lib2", 4},
                      {"Home", 5},
                      {"Move To Home", 3},
                      {"Max Feed", 5},
                      {"Min Incr.", 5},
                      {"Step", 5},
                      {"Delta", 5},
                      {"Discr. Pos.", 10},
                      {"Acc.", 5},
                      {"Dec.", 5},
                      {"Lock Lin.", 3},
                      {"Lock Rot.", 3},
                      {"ShortWay", 3},
                      {"Auto Retr.", 3},
                      {"Auto Retr. Linear", 3},
                      {"Use Acc", 3},
                      {"Use Dec", 3}});
    ReportTable existence("Machine Motion Existence Differences");
    AddColumns(existence, {{"Name", 20}, {"Exists in lib1", 3}, {"Exists in lib2", 3}});
    PairedRecordWalk(
        lib1, lib2, [](const ZelAxis* a) { return NameKey(a->name); },
        [&](ZelAxis* a, ZelAxis* b) {
            // One comparison fills the flags for both tables: 0 to 12 for the 13 basic columns
            // after Name and lib1/lib2, 13 to 28 for the 16 axis columns. Adding a basic field
            // shifts the second range, so both ranges and this size have to change together.
            FieldFlags flags(29, false);
            if (!CompareRecordFields(a, b, flags, 10, 0, 0, false, false)) return;
            // The two tests are independent, so one axis can appear in either table or in both.
            // Kind 10 selects the basic cells and kind 11 the axis definition cells of the same
            // pair.
            if (AnyFlag(flags, 0, 12)) WriteRecordRows(a, b, flags, 10, basic, false, 0, {}, 0, 0);
            if (AnyFlag(flags, 13, 28)) WriteRecordRows(a, b, flags, 11, axis, false, 0, {}, 0, 0);
        },
        [&](ZelAxis* a, bool onlyLib1) { AddExistenceRow(existence, TextCell(a->name), onlyLib1, 3, 3); });
    basic.PrintIfRows(report, 1);
    axis.PrintIfRows(report, 2);
    existence.PrintIfRows(report, 3);
}

// Compares references only for components whose name is found in both libraries. Unpaired
// components are passed over here; CompareMachineComponents is the one that lists them.
void CompareMachineReferences(ZelComponent* lib1, ZelComponent* lib2, ZelStream* report) {
    ResetCounters({1});
    if (!lib1 && !lib2) return;
    ReportTable table("Machine References Table Differences");
    AddColumns(table, {{"From", 15},
                       {"lib1/lib2", 4},
                       {"To", 7},
                       {"Horizontal", 8},
                       {"Into", 8},
                       {"Vertical", 8},
                       {"Horizontal Orientation", 25},
                       {"Into Orientation", 25}});
    // Checking lib2 in the condition skips the walk when there is nothing to search.
    for (ZelComponent* a = lib1; a && lib2; a = a->next) {
        ZelComponent* b = lib2;
        // Takes the first lib2 component with the name, so repeated names in lib1 are all compared
        // with that same one.
        while (b && !TextsEqual(a->name, b->name))
            b = b->next;
        if (!b) continue;
        FieldFlags flags(6, false);
        if (CompareRecordFields(a, b, flags, 12, 0, 0, false, false) && AnyFlag(flags, 0, 5))
            WriteRecordRows(a, b, flags, 12, table, false, 0, {}, 0, 0);
    }
    table.PrintIfRows(report, 1);
}

void CompareMachine(const CategoryArgs& args) {
    const CompareRunState& s = RunState();
    // The three options are independent; references can be compared without the component table.
    if (s.options.component) CompareMachineComponents(Components(s.lib1), Components(s.lib2), args.report);
    if (s.options.motion) CompareMachineMotion(Axes(s.lib1), Axes(s.lib2), args.report);
    if (s.options.reference) CompareMachineReferences(Components(s.lib1), Components(s.lib2), args.report);
}

// Works in two stages. The first reports homes missing on one side or differing in their number of
// entries, and collects the homes found in both. The second writes one table for each collected
// home, comparing its entries by axis name and not by position.
void CompareHomeLists(ZelHomeItem* lib1, ZelHomeItem* lib2, ZelStream* report) {
    ResetCounters({1});
    // Returns the first home with the name, or null. Items without a home are stepped over, so the
    // name is read only from an existing one.
    auto findHome = [](ZelHomeItem* first, const char* name) -> const ZelHome* {
        for (ZelHomeItem* i = first; i; i = i->next)
            if (i->home && TextsEqual(i->home->name, name)) return i->home;
        return nullptr;
    };
    std::vector<const ZelHome*> pending; // lib1 homes found in both, in lib1's order
    {
        // The inner block finishes and prints this table before the tables of the single homes
        // begin; they use the same number 1.
        ReportTable existence("Home Existence and Syntax Differences");
        AddColumns(existence, {{"Name Of Home", 20},
                               {"Home Exists in lib1", 0},
                               {"Home Exists in lib2", 0},
                               {"Num Of Engin in lib1", 0},
                               {"Num Of Engin in lib2", 0}});
        auto row = [&](const char* name, bool in1, bool in2, const std::string& n1, const std::string& n2) {
            std::string r = TextCell(name);
            AppendExistenceCells(in1, in2, r);
            r += n1 + n2;
            AddDiffRow(existence, r, existence.Title(), 5, 1);
        };
        for (ZelHomeItem* i = lib1; i; i = i->next) {
            const ZelHome* h1 = i->home;
            if (!h1) continue;
            if (const ZelHome* h2 = findHome(lib2, h1->name)) {
                // The home is kept even when the counts agree, because its axis names or values
                // may still differ.
                pending.push_back(h1);
                if (h1->count != h2->count) row(h1->name, true, true, IntCell(h1->count), IntCell(h2->count));
            } else {
                // The count cell of the library without the home holds the same-marker, so the row
                // still has its five cells.
                row(h1->name, true, false, IntCell(h1->count), kCellSame);
            }
        }
        // The first loop went through lib1 only, so homes known to lib2 alone need this search in
        // the other direction.
        for (ZelHomeItem* i = lib2; i; i = i->next)
            if (i->home && !findHome(lib1, i->home->name))
                row(i->home->name, false, true, kCellSame, IntCell(i->home->count));
        existence.PrintIfRows(report, 1);
    }
    for (const ZelHome* h1 : pending) {
        // Neither lookup can come back empty, since pending holds only names found in both
        // libraries. That is why first1 and h2 are used below without a null check.
        const ZelHome* first1 = findHome(lib1, h1->name);
        const ZelHome* h2 = findHome(lib2, h1->name);
        ReportTable table(std::string(h1->name ? h1->name : "") + " Home Differences");
        AddColumns(table, {{"Name Of Engin", 20},
                           {"Engin Exists in lib1", 0},
                           {"Engin Exists in lib2", 0},
                           {"Value of Engin in lib1", 0},
                           {"Value of Engin in lib2", 0}});
        // Gives the index of an axis within a home, or -1 if it is absent or the home has no axis
        // list. The index is needed because the same axis can stand at different places in the two
        // homes.
        auto entry = [](const ZelHome* h, const char* axis) {
            for (int k = 0; h->axes && k < h->count; ++k)
                if (TextsEqual(h->axes[k], axis)) return k;
            return -1;
        };
        // A home without a value array counts as having 0.0 for its axes.
        auto value = [](const ZelHome* h, int k) { return h->values ? h->values[k] : 0.0; };
        auto row = [&](const char* axis, bool in1, bool in2, const std::string& v1, const std::string& v2) {
            std::string r = TextCell(axis);
            AppendExistenceCells(in1, in2, r);
            r += v1 + v2;
            AddDiffRow(table, r, table.Title(), 5, 1);
        };
        auto real = [](double v) { return RealText(v) + ","; };
        // With axes X, Y in lib1 and Y, Z in lib2, this loop lists X as lib1 only and compares the
        // two Y values, and the next loop adds Z as lib2 only.
        for (int k = 0; first1->axes && k < first1->count; ++k) {
            const int j = entry(h2, first1->axes[k]);
            if (j < 0)
                row(first1->axes[k], true, false, real(value(first1, k)), kCellSame);
            else if (RealsDiffer(value(first1, k), value(h2, j)))
                row(first1->axes[k], true, true, real(value(first1, k)), real(value(h2, j)));
        }
        // Only absence is tested here, because shared axes were already compared in the loop above
        // and would otherwise appear twice.
        for (int j = 0; h2->axes && j < h2->count; ++j)
            if (entry(first1, h2->axes[j]) < 0) row(h2->axes[j], false, true, kCellSame, real(value(h2, j)));
        table.PrintIfRows(report, 1);
    }
}

void CompareHomes(const CategoryArgs& args) {
    const CompareRunState& s = RunState();
    // A missing library or machine becomes a null list, so the homes of the other side are
    // reported as existing there only.
    CompareHomeLists(s.lib1 && s.lib1->mach ? s.lib1->mach->homes : nullptr,
                     s.lib2 && s.lib2->mach ? s.lib2->mach->homes : nullptr, args.report);
}

namespace {
// Homes have a registration of their own, so they do not depend on the component, motion and
// reference options read in CompareMachine.
const CategoryRegistrar kMachine(CategoryStep::Machine, CompareMachine);
const CategoryRegistrar kHomes(CategoryStep::Homes, CompareHomes);
} // namespace

} // namespace tamrel
