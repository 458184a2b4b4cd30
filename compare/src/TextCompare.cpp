/*
 * Stores merged line comparisons and turns them into report tables with the changed characters
 * coloured. The text results step walks the result list, picks a table kind from each node's title
 * and writes its rows, leaving out unchanged ones unless all lines are wanted. The two texts of a
 * row go through an edit distance, and the way back through its table decides the mark of each
 * character. For macro text, the lines of each side can also go to a file of their own.
 */
#include "compare/TextCompare.h"

#include <algorithm>
#include <cctype>

#include "EngineFile.h"
#include "compare/CompareDriver.h"

namespace tamrel {

// Any word other than exactly "post" counts as controller emulation. MacroTextFileName compares
// with the text "PostProcess", so the two places must change together.
void Compare_Info_Struct::SetProjectType(const std::string& word) {
    projectType = word == "post" ? "PostProcess" : "Controller Emulation";
}

// One empty node is there from the start, so the list has a tail before anything is stored.
CompareResultList::CompareResultList() {
    m_nodes.push_back(std::make_unique<Compare_Info_Struct>());
}

// Fills the tail while it has no rows and appends a node otherwise; after storing an empty set of
// rows, the next call therefore reuses the same node. Nodes are held by pointer, so the returned
// reference stays valid when the vector grows.
Compare_Info_Struct& CompareResultList::Store(std::vector<Merged_Line> rows) {
    if (!m_nodes.back()->rows.empty()) m_nodes.push_back(std::make_unique<Compare_Info_Struct>());
    m_nodes.back()->rows = std::move(rows);
    return *m_nodes.back();
}

Compare_Info_Struct* ResultListTail(CompareResultList& list) {
    return &list.Tail();
}

// ---- highlighting

std::string HighlightChangedCharacters(std::string_view text, const std::vector<CharMark>& marks) {
    std::string out;
    if (text.empty()) return out;
    const std::string changed = DiffColourText();
    out.reserve(text.size() * 30);
    for (size_t k = 0; k < text.size(); ++k) {
        // Characters past the end of marks count as changed. Only Unchanged prints black; the
        // other marks share the difference colour.
        CharMark m = k < marks.size() ? marks[k] : CharMark::Changed;
        out += "<FONT COLOR=";
        out += m == CharMark::Unchanged ? std::string("#000000") : changed;
        out += '>';
        // HTML collapses runs of spaces, so each one is written as a non-breaking space to keep
        // its place.
        if (text[k] == ' ')
            out += "&nbsp;";
        else
            out += text[k];
        out += "<FONT/>";
    }
    return out;
}

// Expects the longer text as a, which HighlightPair sees to. It fills a table of distances, then
// walks back from the last cell to mark the characters. For "abcd" and "abd" the distance is 1:
// the c is marked Inserted, all others Unchanged.
int CharEditDistance(std::string_view a, std::string_view b, std::string& outA, std::string& outB) {
    const size_t n = a.size(), m = b.size();
    outA.clear();
    outB.clear();
    if (m == 0) {
        outA = HighlightChangedCharacters(a, std::vector<CharMark>(n, CharMark::Inserted));
        return static_cast<int>(n);
    }
    if ((n + 1) * (m + 1) > kMaxEditCells) {
        // Too long to weigh character by character: both texts count as changed.
        outA = HighlightChangedCharacters(a, std::vector<CharMark>(n, CharMark::Replaced));
        outB = HighlightChangedCharacters(b, std::vector<CharMark>(m, CharMark::Replaced));
        // No distance is worked out here; n is the largest one possible when b is not the longer
        // text.
        return static_cast<int>(n);
    }
    const size_t w = m + 1;
    // d[r * w + c] is the distance between the first r characters of a and the first c of b, so
    // the first row and column simply count up.
    std::vector<int> d((n + 1) * w);
    for (size_t r = 0; r <= n; ++r)
        d[r * w] = static_cast<int>(r);
    for (size_t c = 0; c <= m; ++c)
        d[c] = static_cast<int>(c);
    for (size_t r = 1; r <= n; ++r)
        for (size_t c = 1; c <= m; ++c)
            d[r * w + c] = a[r - 1] == b[c - 1]
                               ? d[(r - 1) * w + c - 1]
                               : 1 + std::min({d[(r - 1) * w + c - 1], d[r * w + c - 1], d[(r - 1) * w + c]});
    std::vector<CharMark> ma(n, CharMark::Changed), mb(m, CharMark::Changed);
    size_t r = n, c = m;
    // Each step moves to a neighbour that explains the value of the current cell, and a tie
    // prefers replacing to inserting. The last branch needs no test: once c is 0 the Inserted
    // branch holds, so c cannot drop below zero.
    while (r > 0 || c > 0) {
        int here = d[r * w + c];
        if (r > 0 && c > 0 && a[r - 1] == b[c - 1] && here == d[(r - 1) * w + c - 1]) {
            ma[--r] = CharMark::Unchanged;
            mb[--c] = CharMark::Unchanged;
        } else if (r > 0 && c > 0 && here == d[(r - 1) * w + c - 1] + 1) {
            ma[--r] = CharMark::Replaced;
            mb[--c] = CharMark::Replaced;
        } else if (r > 0 && here == d[(r - 1) * w + c] + 1) {
            ma[--r] = CharMark::Inserted;
        } else {
            mb[--c] = CharMark::Changed; // a character only the shorter text has
        }
    }
    outA = HighlightChangedCharacters(a, ma);
    outB = HighlightChangedCharacters(b, mb);
    return d[n * w + m];
}

// Swaps the roles so that the longer text comes first, while each marked text still lands in the
// output of its own lib.
void HighlightPair(const std::string& lib1, const std::string& lib2, std::string& outLib1,
                   std::string& outLib2) {
    if (lib1.size() <= lib2.size())
        CharEditDistance(lib2, lib1, outLib2, outLib1);
    else
        CharEditDistance(lib1, lib2, outLib1, outLib2);
}

// ---- tables

int TextTableKind(const std::string& title) {
    // The position in this array is the table kind. TextTableTitle, the history width and the
    // macro file step depend on it, so the order must stay, and the loop bound must match the
    // number of titles.
    static const char* const kTitles[] = {kTitleMacroText,       kTitleMacroSyntax, kTitleMacroDescription,
                                          kTitlePostDescription, kTitleIsoCode,     kTitleHistory};
    for (int k = 0; k < 6; ++k)
        if (title == kTitles[k]) return k;
    return -1;
}

std::string TextTableTitle(const Compare_Info_Struct& node, int kind) {
    switch (kind) {
    case 0:
        return "\"" + node.objectName + "\" [" + node.projectType + "] Macro Text Comparison";
    case 1:
        return "\"" + node.objectName + "\" [" + node.projectType + "] Macro Syntax Text Comparison";
    case 2:
        return "\"" + node.objectName + "\" Macro Description Text Comparison";
    case 3:
        return "Post Description Comparison";
    case 4:
        return "IsoCode Comparison";
    case 5:
        return "This Table Compares The History Text: Between The #" +
               std::to_string(node.lib1HistoryNumber) + " Lib1 History And The #" +
               std::to_string(node.lib2HistoryNumber) +
               " Lib2 History From The Following Date: " + node.historyDate;
    default:
        return std::string();
    }
}

namespace {

bool Skipped(const Merged_Line& row, bool showAllLines) {
    return !showAllLines && (row.status == kRowUnchanged || row.status == kRowIgnoreComments ||
                             row.status == kRowIgnoreSpaces);
}

} // namespace

// Measures the raw texts in bytes, before font tags are added, so the markup does not widen the
// columns.
std::pair<size_t, size_t> WidestTexts(const std::vector<Merged_Line>& rows, bool showAllLines) {
    size_t w1 = 0, w2 = 0;
    for (const Merged_Line& r : rows) {
        if (!showAllLines && r.status == kRowUnchanged) continue;
        w1 = std::max(w1, r.lib1Text.size());
        w2 = std::max(w2, r.lib2Text.size());
    }
    return {w1, w2};
}

// rowNumber is the position among all rows, skipped ones included: if only rows 2 and 5 differ,
// the table shows 2 and 5.
void WriteTextCompareRow(ReportTable& table, const Merged_Line& row, const std::string& tableTitle,
                         int rowNumber, bool showAllLines) {
    if (Skipped(row, showAllLines)) return;
    std::string marked1, marked2;
    HighlightPair(row.lib1Text, row.lib2Text, marked1, marked2);
    // Bound as cells, not through a row text: a ";" of the project must not print as ",".
    AddDiffCells(table, {std::to_string(rowNumber), marked1, marked2, row.status}, tableTitle, 1);
}

// Drops the last two characters of a longer name and replaces those unfit for a file name. "A/B
// C#1" on side 0 of a "PostProcess" node gives "A_B_C_lib1.post.txt", or "A_B_C_2_lib1.post.txt"
// if that name is taken.
std::string MacroTextFileName(const std::string& objectName, int side, const std::string& projectType,
                              std::set<std::string>& usedNames) {
    std::string base = objectName.size() > 2 ? objectName.substr(0, objectName.size() - 2) : objectName;
    for (char& c : base)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.') c = '_';
    // Leading dots are replaced as well, so the result is neither a hidden file nor a step to a
    // parent folder.
    for (char& c : base) {
        if (c != '.') break;
        c = '_';
    }
    if (base.empty()) base = "macro";
    const std::string tail = std::string(side == 0 ? "_lib1." : "_lib2.") +
                             (projectType == "PostProcess" ? "post" : "ce") + ".txt";
    std::string name = base + tail;
    for (int k = 2; usedNames.count(name); ++k)
        name = base + "_" + std::to_string(k) + tail;
    usedNames.insert(name);
    return name;
}

bool WriteMacroTextFile(const std::string& path, const std::vector<Merged_Line>& rows, int side) {
    EngineFileWriter file(RunState().report, path);
    if (!file.Stream()) return false;
    for (const Merged_Line& r : rows) {
        // Tests the presence flag and not the text, so a blank line of this side is kept while a
        // row found only on the other side is left out.
        if (side == 0 ? !r.hasLib1 : !r.hasLib2) continue;
        if (!file.Write((side == 0 ? r.lib1Text : r.lib2Text).c_str(), "\n")) break;
    }
    return file.Commit();
}

void WriteTextCompareTable(const Compare_Info_Struct& node, ZelStream* report, int kind, bool showAllLines,
                           const std::string* macroTextFolder, std::set<std::string>* usedNames) {
    CompareRunState& s = RunState();
    s.LineCounter(1) = 7;
    auto [wide1, wide2] = WidestTexts(node.rows, showAllLines);
    // The cap comes first and so holds for history too: a widest text of 130 gives 105 for every
    // kind, while 30 gives 50 for history and 30 otherwise.
    auto width = [kind](size_t widest) -> double {
        if (widest > 105) return 105;
        if (kind == 5) return 50;
        return static_cast<double>(widest);
    };
    const std::string title = TextTableTitle(node, kind);
    {
        ReportTable table(title);
        table.AddColumn("Line No.", 4);
        table.AddColumn("Lib1 Text", width(wide1));
        table.AddColumn("Lib2 Text", width(wide2));
        table.AddColumn("Comparison Factor", 10);
        int number = 0;
        for (const Merged_Line& r : node.rows)
            WriteTextCompareRow(table, r, title, ++number, showAllLines);
        table.Print(report, 1);
    }
    // The files receive all lines of their side, also those the table leaves out, because
    // showAllLines is not passed on.
    if (kind == 0 && s.options.createMacroText && macroTextFolder && !macroTextFolder->empty()) {
        std::set<std::string> local;
        std::set<std::string>& used = usedNames ? *usedNames : local;
        std::string folder = *macroTextFolder;
        if (folder.back() != '/' && folder.back() != '\\') folder += '/';
        for (int side = 0; side < 2; ++side)
            WriteMacroTextFile(folder + MacroTextFileName(node.objectName, side, node.projectType, used),
                               node.rows, side);
    }
}

void WriteTextCompareResults(const CompareResultList& list, ZelStream* report, bool showAllLines,
                             const std::string& macroTextFolder) {
    // Shared by the whole list, so two macros whose names reduce to the same base still get
    // separate files.
    std::set<std::string> usedNames;
    for (size_t k = 0; k < list.size(); ++k) {
        const Compare_Info_Struct& node = list[k];
        int kind = TextTableKind(node.title);
        if (kind < 0) continue;
        WriteTextCompareTable(node, report, kind, showAllLines, kind == 0 ? &macroTextFolder : nullptr,
                              &usedNames);
    }
}

namespace {

const CategoryRegistrar kTextResultsStep(CategoryStep::TextResults, [](const CategoryArgs& a) {
    if (a.results) WriteTextCompareResults(*a.results, a.report, a.showAllLines, a.macroTextFolder);
});

} // namespace

} // namespace tamrel
