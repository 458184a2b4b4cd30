/*
 * Compares the general data of two libraries: macro descriptions, post description and ISO code
 * texts, freeze date, versions and history. Texts present on both sides are compared line by line
 * and stored as result nodes, while one-sided items and differing values become rows of report
 * tables. ComparePostGeneral is the registered entry and runs the parts its options ask for, in a
 * fixed order because the general and history tables share counter 1.
 */
#include <set>

#include "compare/LineDiff.h"
#include "compare/TextCompare.h"
#include "record_compares.h"

namespace tamrel {

namespace {

// Null at any link gives null, so callers test one pointer instead of the library, the project and
// the description.
ZelDescription* Description(GlVar ctx) {
    return ctx && ctx->prj ? ctx->prj->descr : nullptr;
}

std::string FirstLine(const std::vector<std::string>& lines) {
    return lines.empty() ? std::string() : lines.front();
}

// A text difference of two line lists becomes a result node; the node is given back, or null.
Compare_Info_Struct* StoreTextDifference(const CategoryArgs& args, const std::vector<std::string>& lines1,
                                         const std::vector<std::string>& lines2, const char* title,
                                         const std::string& objectName) {
    // Without a result store the comparison is skipped altogether, so null can mean either no
    // store or no difference.
    if (!args.results) return nullptr;
    std::optional<std::vector<Merged_Line>> rows =
        CompareTexts(lines1, lines2, args.ignoreComments, args.ignoreSpaces);
    if (!rows) return nullptr;
    // The node lives in the result store; callers may add to it through the returned pointer but
    // do not own it.
    Compare_Info_Struct& node = args.results->Store(std::move(*rows));
    node.title = title;
    node.objectName = objectName;
    return &node;
}

// Day comes first here and month first in HistoryDateText: day 3 of month 4 starts 3/4 in one and
// 4/3 in the other. Numbers are not padded.
std::string FreezeDateText(const ZelDate& d) {
    return std::to_string(d.day) + "/" + std::to_string(d.month) + "/" + std::to_string(d.year);
}

std::string HistoryDateText(const ZelDate& d) {
    return std::to_string(d.month) + "/" + std::to_string(d.day) + "/" + std::to_string(d.year);
}

struct HistoryEntry {
    ZelDate date{};
    std::vector<std::string> lines;
};

// Any node of the list will do, as the head is looked up. Copying into a vector lets
// ComparePostHistory step backwards and address entries by position.
std::vector<HistoryEntry> HistoryEntries(ZelHistory* any) {
    std::vector<HistoryEntry> entries;
    for (ZelHistory* h = ListHead(any); h; h = h->next)
        entries.push_back({h->date, TextLines(h->text)});
    return entries;
}

} // namespace

void CompareMacroDescriptions(const CategoryArgs& args) {
    ResetCounters({2});
    const ZelDescription* d1 = Description(RunState().lib1);
    const ZelDescription* d2 = Description(RunState().lib2);
    ZelMacDesc* first1 = ListHead(d1 ? d1->macros : nullptr);
    ZelMacDesc* first2 = ListHead(d2 ? d2->macros : nullptr);
    ReportTable table("Macro Description Existence Differences");
    AddColumns(table, {{"Macro Name", 20},
                       {"Macro Description Exists in lib1", 0},
                       {"Macro Description Exists in lib2", 0}});
    if (!first1 && !first2) return;
    auto row = [&](const ZelMacDesc* m, bool onlyLib1) {
        AddExistenceRow(table, TextCell(m->name), onlyLib1, 3, 2);
    };
    PairedRecordWalk(
        first1, first2, [](const ZelMacDesc* m) { return std::string(m->name ? m->name : ""); },
        [&](ZelMacDesc* m1, ZelMacDesc* m2) {
            // Two texts go to the line comparison and two nulls yield nothing. If only one macro
            // has a text, the row marks the side that has it, even though the macro itself is in
            // both libraries.
            if (m1->text && m2->text)
                StoreTextDifference(args, TextLines(m1->text), TextLines(m2->text), kTitleMacroDescription,
                                    m1->name ? m1->name : "");
            else if (m1->text || m2->text)
                row(m1, m1->text != nullptr);
        },
        row);
    table.PrintIfRows(args.report, 2);
}

// Walks both histories side by side by date and pairs entries of one date whose first lines are
// equal. This relies on both lists being in ascending date order. With dates A, C against A, B, C,
// both lib1 entries can find partners, and B, never matched, is listed for lib2 as number 2.
void ComparePostHistory(const CategoryArgs& args) {
    ResetCounters({1});
    const ZelDescription* d1 = Description(RunState().lib1);
    const ZelDescription* d2 = Description(RunState().lib2);
    const std::vector<HistoryEntry> h1 = HistoryEntries(d1 ? d1->history : nullptr);
    const std::vector<HistoryEntry> h2 = HistoryEntries(d2 ? d2->history : nullptr);
    ReportTable table("Post History Existence Differences");
    AddColumns(table, {{"History Number + Lib Number", 20},
                       {"History Date", 10},
                       {"Exists in lib1", 3},
                       {"Exists in lib2", 3}});
    // The number shown is the position in the whole history, from 1, unlike withinDate, which
    // counts afresh for each date.
    auto row = [&](const std::vector<HistoryEntry>& h, size_t i, bool lib1) {
        std::string r = "the #" + std::to_string(i + 1) + (lib1 ? " history in lib1," : " history in lib2,");
        AppendTextCell(HistoryDateText(h[i].date), r);
        AppendExistenceCells(lib1, !lib1, r);
        AddDiffRow(table, r, table.Title(), 4, 1);
    };
    // Position of an entry among the consecutive entries of its date, from 1.
    auto withinDate = [](const std::vector<HistoryEntry>& h, size_t i) {
        // If the entries at indexes 2, 3 and 4 share a date, index 4 steps k back to 2 and gives
        // 3.
        size_t k = i;
        while (k > 0 && CompareDates(h[k - 1].date, h[i].date) == 0)
            --k;
        return static_cast<int>(i - k + 1);
    };
    std::set<size_t> matched;
    size_t i = 0, j = 0;
    if (!h1.empty() && !h2.empty()) {
        while (i < h1.size()) {
            const int order = CompareDates(h1[i].date, h2[j].date);
            if (order == 0) {
                bool next = true;
                // Equal first lines make two entries partners; only then are their full texts
                // compared. They count as matched even if no difference is found.
                if (FirstLine(h1[i].lines) == FirstLine(h2[j].lines)) {
                    if (Compare_Info_Struct* node = StoreTextDifference(
                            args, h1[i].lines, h2[j].lines, kTitleHistory, FirstLine(h1[i].lines))) {
                        node->historyDate = HistoryDateText(h1[i].date);
                        node->SetHistoryNumbers(withinDate(h1, i), withinDate(h2, j));
                    }
                    matched.insert(j);
                } else if (j + 1 < h2.size() && CompareDates(h2[j + 1].date, h2[j].date) == 0) {
                    // The next lib2 entry has the same date, so it is tried against the same lib1
                    // entry: next stays false and i does not move.
                    ++j;
                    next = false;
                } else {
                    row(h1, i, true);
                }
                if (next) {
                    ++i;
                    // Each lib1 entry is sought from the first lib2 entry of that date.
                    while (j > 0 && CompareDates(h2[j - 1].date, h2[j].date) == 0)
                        --j;
                }
            } else if (order < 0) {
                // These lib1 entries are earlier than the current lib2 date, so no later lib2
                // entry can match them. The bound on i is needed because the run may reach the end
                // of the list.
                while (i < h1.size() && CompareDates(h1[i].date, h2[j].date) < 0)
                    row(h1, i++, true);
            } else {
                // Skipped lib2 entries need no row here; whatever stays out of matched is listed
                // after the walk.
                while (j < h2.size() && CompareDates(h2[j].date, h1[i].date) < 0)
                    ++j;
                if (j == h2.size()) {
                    for (; i < h1.size(); ++i)
                        row(h1, i, true);
                    // Puts j back on a valid entry after it ran off the end; i is at its end too,
                    // so the outer loop stops.
                    j = h2.size() - 1;
                }
            }
        }
    } else {
        // One history is empty, so each lib1 entry is one-sided; lib2 entries are left to the loop
        // below, which finds nothing matched.
        for (size_t k = 0; k < h1.size(); ++k)
            row(h1, k, true);
    }
    for (size_t k = 0; k < h2.size(); ++k)
        if (!matched.count(k)) row(h2, k, false);
    table.PrintIfRows(args.report, 1);
}

void ComparePostGeneral(const CategoryArgs& args) {
    ResetCounters({1});
    const CompareOptions& o = RunState().options;
    if (o.macroDescription) CompareMacroDescriptions(args);
    if (o.postDescription) {
        // Stands in for an absent description, so the fields below can be read without null tests
        // and the library is compared with default values.
        static const ZelDescription kNone{};
        const ZelDescription* p1 = Description(RunState().lib1);
        const ZelDescription* p2 = Description(RunState().lib2);
        const ZelDescription& d1 = p1 ? *p1 : kNone;
        const ZelDescription& d2 = p2 ? *p2 : kNone;
        ReportTable table("Post General Differences");
        AddColumns(table, {{"Lib Number", 4},
                           {"Freeze Date", 10},
                           {"Project Version", 5},
                           {"Post Version", 5},
                           {"Post Description Exists", 0},
                           {"Post IsoCode Exists", 0}});
        // Presence decides the route: a text on both sides is compared line by line, one on a
        // single side shows as yes and no in the table, and none on either side leaves no trace.
        const bool hasDescription[2] = {d1.user != nullptr, d2.user != nullptr};
        const bool hasIso[2] = {d1.isoCode != nullptr, d2.isoCode != nullptr};
        if (hasDescription[0] && hasDescription[1]) {
            const std::vector<std::string> a = TextLines(d1.user), b = TextLines(d2.user);
            StoreTextDifference(args, a, b, kTitlePostDescription, FirstLine(a));
        }
        if (hasIso[0] && hasIso[1]) {
            const std::vector<std::string> a = TextLines(d1.isoCode), b = TextLines(d2.isoCode);
            StoreTextDifference(args, a, b, kTitleIsoCode, FirstLine(a));
        }
        const std::string dates[2] = {FreezeDateText(d1.frozen), FreezeDateText(d2.frozen)};
        const double projectVersions[2] = {d1.projectVersion, d2.projectVersion};
        const double postVersions[2] = {d1.postVersion, d2.postVersion};
        const bool dateDiffers = dates[0] != dates[1];
        const bool projectDiffers = RealsDiffer(projectVersions[0], projectVersions[1]);
        const bool postDiffers = RealsDiffer(postVersions[0], postVersions[1]);
        const bool descriptionDiffers = hasDescription[0] != hasDescription[1];
        const bool isoDiffers = hasIso[0] != hasIso[1];
        // One difference is enough for both rows, and fields that agree get the same-mark. If only
        // the post version differs, each row has its library, its version and four such marks,
        // filling the six columns.
        if (dateDiffers || projectDiffers || postDiffers || descriptionDiffers || isoDiffers) {
            for (int k = 0; k < 2; ++k) {
                std::string row = k == 0 ? "lib1," : "lib2,";
                row += dateDiffers ? dates[k] + "," : std::string(kCellSame);
                row += projectDiffers ? RealText(projectVersions[k]) + "," : std::string(kCellSame);
                row += postDiffers ? RealText(postVersions[k]) + "," : std::string(kCellSame);
                row += descriptionDiffers ? (hasDescription[k] ? kCellYes : kCellNo) : kCellSame;
                row += isoDiffers ? (hasIso[k] ? kCellYes : kCellNo) : kCellSame;
                AddDiffRow(table, row, table.Title(), 6, 1);
            }
            // Both rows have just been added, so no test for an empty table is needed.
            table.Print(args.report, 1);
        }
    }
    // Runs after the general table is printed, because ComparePostHistory resets counter 1 for its
    // own table.
    if (o.history) ComparePostHistory(args);
}

namespace {
// Its construction ties the step to ComparePostGeneral; the macro and history comparisons are
// reached through that function.
const CategoryRegistrar kGeneral(CategoryStep::PostGeneral, ComparePostGeneral);
}

} // namespace tamrel
