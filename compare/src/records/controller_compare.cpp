/*
 * Compares the tape format, tools and origins of the two projects in the run state and prints
 * their differences. For each category, one function fetches the data from the run state and hands
 * it to a second one that works only on the records it is given. Tools and origins are paired
 * first; pairs that differ go to a difference table, and records without a partner go to an
 * existence table. Line counter 1 belongs to the difference tables and counter 2 to the existence
 * tables, and both are reset before rows are added.
 */
#include <set>

#include "record_compares.h"
#include "record_rows.h"

namespace tamrel {

void CompareTapeFormatRecords(const TapeFormatRecord& record1, const TapeFormatRecord& record2, bool spaces1,
                              bool spaces2, ZelStream* report) {
    ResetCounters({1});
    ReportTable table("Tape Format Differences");
    AddColumns(table, {{"lib1/lib2", 4},
                       {"Column Number", 4},
                       {"Output At Start", 4},
                       {"Output At End", 4},
                       {"End Of Block", 4},
                       {"Start Of File", 4},
                       {"End Of File", 4},
                       {"Max Characters", 4},
                       {"Continuation String", 15},
                       {"Output Spaces Checked", 3}});
    // One flag for each column after "lib1/lib2", which is why the rows have 10 cells and the last
    // flag index is 8.
    FieldFlags flags(9, false);
    if (CompareRecordFields(&record1, &record2, flags, 15, 9, 0, spaces1, spaces2) && AnyFlag(flags, 0, 8))
        WriteRecordRows(&record1, &record2, flags, 15, table, false, 10, {}, spaces1, spaces2);
    table.PrintIfRows(report, 1);
}

// A lib without a context or project still yields a record, built from a null tape, so the
// comparison runs in that case too. Without settings, the spaces check counts as off.
void CompareTapeFormat(const CategoryArgs& args) {
    const CompareRunState& s = RunState();
    auto tape = [](GlVar ctx) { return MakeTapeFormatRecord(ctx && ctx->prj ? ctx->prj->tape : nullptr); };
    auto spaces = [](GlVar ctx) { return ctx && ctx->settings && ctx->settings->outSpace != 0; };
    CompareTapeFormatRecords(tape(s.lib1), tape(s.lib2), spaces(s.lib1), spaces(s.lib2), args.report);
}

void CompareToolRecords(ZelCeTool* lib1, ZelCeTool* lib2, ZelStream* report) {
    ResetCounters({1, 2});
    if (!lib1 && !lib2) return;
    ReportTable differences("Tool Data Table Differences");
    AddColumns(differences, {{"Tool #", 4},
                             {"lib1/lib2", 4},
                             {"Type", 4},
                             {"Diameter", 5},
                             {"Radius", 5},
                             {"Length", 5},
                             {"Gauge In X", 5},
                             {"Gauge In Y", 5},
                             {"Length Corrector", 5},
                             {"X Corrector", 5},
                             {"Y Corrector", 5},
                             {"Z Corrector", 5},
                             {"Radius Corrector", 5},
                             {"Offset", 5}});
    ReportTable existence("Tool Data Table Existence Differences");
    AddColumns(existence, {{"Tool #", 4}, {"Exists In Lib1", 4}, {"Exists In Lib2", 4}});
    // Tools are matched by number. The first callback receives two tools with the same number, the
    // second a tool that only one lib has.
    PairedRecordWalk(
        lib1, lib2, [](const ZelCeTool* t) { return t->number; },
        [&](ZelCeTool* a, ZelCeTool* b) {
            // Twelve flags for the columns after "Tool #" and "lib1/lib2", which makes 14 cells in
            // a row.
            FieldFlags flags(12, false);
            if (CompareRecordFields(a, b, flags, 18, 12, 0, false, false) && AnyFlag(flags, 0, 11))
                WriteRecordRows(a, b, flags, 18, differences, false, 14, {}, 0, 0);
        },
        [&](ZelCeTool* t, bool onlyLib1) { AddExistenceRow(existence, IntCell(t->number), onlyLib1, 3, 2); });
    differences.PrintIfRows(report, 1);
    existence.PrintIfRows(report, 2);
}

void CompareToolData(const CategoryArgs& args) {
    const CompareRunState& s = RunState();
    CompareToolRecords(s.lib1 && s.lib1->prj ? s.lib1->prj->ceTools : nullptr,
                       s.lib2 && s.lib2->prj ? s.lib2->prj->ceTools : nullptr, args.report);
}

namespace {

// The value rows of an origin pair over the union columns; values are looked up by name on both sides.
void WriteOriginRows(const ZelCeOrigin* a, const ZelCeOrigin* b, const FieldFlags& flags,
                     const std::vector<std::string>& names, ReportTable& table) {
    auto flag = [&](size_t i) { return i < flags.size() && flags[i]; };
    const ZelCeOrigin* side[2] = {a, b};
    for (int k = 0; k < 2; ++k) {
        const ZelCeOrigin* r = side[k];
        // Both rows take the name from a, since only records with equal names are paired.
        std::string row = TextCell(a->name);
        row += k == 0 ? kCellLib1 : kCellLib2;
        if (flag(0))
            AppendIntCell(r->index, row);
        else
            row += kCellSame;
        for (size_t c = 0; c < names.size(); ++c) {
            if (!flag(1 + c)) {
                row += kCellSame;
                continue;
            }
            // The two records may list their axes in a different order, so the position is
            // searched for each side. The first match wins, and null axis names are passed over
            // before the string comparison.
            int found = -1;
            for (int i = 0; i < r->count && r->axes && found < 0; ++i)
                if (r->axes[i] && names[c] == r->axes[i]) found = i;
            if (found < 0 || !r->values)
                row += kCellNonExistent;
            else
                AppendRealCell(r->values[found], row);
        }
        AddDiffRow(table, row, table.Title(), static_cast<int>(names.size()) + 3, 1);
    }
}

// Counts from the given record onwards, so it needs the head of the list to see every origin.
int CountOriginsNamed(const ZelCeOrigin* first, const char* name) {
    int n = 0;
    for (const ZelCeOrigin* r = first; r; r = r->next)
        if (TextsEqual(r->name, name)) ++n;
    return n;
}

} // namespace

void CompareOriginRecords(ZelCeOrigin* lib1, ZelCeOrigin* lib2, ZelStream* report) {
    if (!lib1 && !lib2) return;
    ResetCounters({1, 2});
    // The walks below follow next only, so they must start at the heads to reach all records.
    ZelCeOrigin* first1 = ListHead(lib1);
    ZelCeOrigin* first2 = ListHead(lib2);
    ReportTable differences("Origin Data Table Differences");
    AddColumns(differences, {{"Name", 20}, {"lib1/lib2", 4}, {"Index", 4}});
    // The value columns are the names of every origin record of both projects.
    std::vector<NameValueRecord> shapes;
    for (ZelCeOrigin* r = first1; r; r = r->next)
        shapes.push_back(NameValueRecord::Of(r));
    for (ZelCeOrigin* r = first2; r; r = r->next)
        shapes.push_back(NameValueRecord::Of(r));
    std::vector<const NameValueRecord*> records;
    // Pointers are taken only once shapes is complete, because a later push_back could move its
    // elements and leave them dangling.
    for (const NameValueRecord& s : shapes)
        records.push_back(&s);
    int columns = 0;
    // The name columns follow the three fixed ones, and their order in names is also the order of
    // the flags from 1 on.
    const std::vector<std::string> names = BuildNameUnionColumns(differences, records, columns);
    ReportTable existence("Origin Data Existence Differences");
    AddColumns(existence, {{"Name", 20}, {"Index", 4}, {"Exists In Lib1", 4}, {"Exists In Lib2", 4}});
    auto exists = [&](const ZelCeOrigin* r, bool onlyLib1) {
        AddExistenceRow(existence, TextCell(r->name) + IntCell(r->index), onlyLib1, 4, 2);
    };
    // Holds the lib2 records already used, so none is paired twice: if lib1 has two origins with
    // equal name and index and lib2 has one, the second is listed as existing only in lib1.
    std::set<const ZelCeOrigin*> paired;
    for (ZelCeOrigin* r1 = first1; r1; r1 = r1->next) {
        // A name found at most once in each lib pairs by name alone, so a changed index shows as a
        // difference. Otherwise the index must agree too: if lib1 has "A" with indexes 1 and 2 and
        // lib2 has "A" only with 2, the first is listed as missing in lib2 and the second is
        // paired.
        const bool unique =
            CountOriginsNamed(first1, r1->name) <= 1 && CountOriginsNamed(first2, r1->name) <= 1;
        ZelCeOrigin* r2 = first2;
        while (r2 &&
               !(TextsEqual(r1->name, r2->name) && !paired.count(r2) && (unique || r1->index == r2->index)))
            r2 = r2->next;
        if (!r2) {
            exists(r1, true);
            continue;
        }
        paired.insert(r2);
        // One flag for the index plus one for each name, so the last flag index equals
        // names.size().
        FieldFlags flags(names.size() + 1, false);
        CompareNamedValueRecords(r1, r2, flags, names);
        if (AnyFlag(flags, 0, static_cast<int>(names.size())))
            WriteOriginRows(r1, r2, flags, names, differences);
    }
    // Every lib2 record without a partner is listed, also one whose name lib1 has under another index.
    for (ZelCeOrigin* r2 = first2; r2; r2 = r2->next)
        if (!paired.count(r2)) exists(r2, false);
    differences.PrintIfRows(report, 1);
    existence.PrintIfRows(report, 2);
}

// A lib without a context or project passes a null list; if both are null, the comparison ends
// without a table.
void CompareOriginData(const CategoryArgs& args) {
    const CompareRunState& s = RunState();
    CompareOriginRecords(s.lib1 && s.lib1->prj ? s.lib1->prj->ceOrigins : nullptr,
                         s.lib2 && s.lib2->prj ? s.lib2->prj->ceOrigins : nullptr, args.report);
}

namespace {
// These objects have namespace scope, so they are constructed during static initialisation and no
// code here has to call them.
const CategoryRegistrar kTape(CategoryStep::TapeFormat, CompareTapeFormat);
const CategoryRegistrar kTools(CategoryStep::ToolData, CompareToolData);
const CategoryRegistrar kOrigins(CategoryStep::OriginData, CompareOriginData);
} // namespace

} // namespace tamrel
