// The text-compare result list and its tables: one node per text that differs, printed after the
// macro and general compares as one table per node with the changed characters marked, and, for
// macro texts, the two texts written to files of their own.
#pragma once

#include <cstddef>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "compare/LineDiff.h"
#include "compare/ReportTables.h"
#include "zelapi.h"

namespace tamrel {

// Titles of the result nodes.
inline constexpr const char* kTitleMacroText = "Macro Text";
inline constexpr const char* kTitleMacroSyntax = "Macro Syntax";
inline constexpr const char* kTitleMacroDescription = "Macro Description Text";
inline constexpr const char* kTitlePostDescription = "Post Description Text";
inline constexpr const char* kTitleIsoCode = "IsoCode Text";
inline constexpr const char* kTitleHistory = "History";

struct Compare_Info_Struct {
    std::string title;
    std::string objectName;
    std::string projectType; // "PostProcess" or "Controller Emulation"
    std::string historyDate;
    int lib1HistoryNumber = 0;
    int lib2HistoryNumber = 0;
    std::vector<Merged_Line> rows;

    // "post" gives "PostProcess", any other word "Controller Emulation".
    void SetProjectType(const std::string& word);
    void SetHistoryNumbers(int lib1Number, int lib2Number) {
        lib1HistoryNumber = lib1Number;
        lib2HistoryNumber = lib2Number;
    }
};

// The result list of a run: starts with one empty node.
class CompareResultList {
public:
    CompareResultList();
    Compare_Info_Struct& Tail() { return *m_nodes.back(); }
    // The node that keeps these rows: the last node when it has no rows yet, else a new last node.
    Compare_Info_Struct& Store(std::vector<Merged_Line> rows);
    size_t size() const { return m_nodes.size(); }
    const Compare_Info_Struct& operator[](size_t i) const { return *m_nodes[i]; }

private:
    std::vector<std::unique_ptr<Compare_Info_Struct>> m_nodes;
};

Compare_Info_Struct* ResultListTail(CompareResultList& list);

// Prints one table per node in list order (nodes with an unknown or empty title print nothing).
// Macro text files are written into the folder when "Create Macro Text" is on and it is not empty.
void WriteTextCompareResults(const CompareResultList& list, ZelStream* report, bool showAllLines,
                             const std::string& macroTextFolder);
// Table kinds: 0 macro text, 1 macro syntax, 2 macro description, 3 post description, 4 ISO code,
// 5 history; -1 for any other title.
int TextTableKind(const std::string& title);
std::string TextTableTitle(const Compare_Info_Struct& node, int kind);
// usedNames: file names already written in this run (unique names are kept in it).
void WriteTextCompareTable(const Compare_Info_Struct& node, ZelStream* report, int kind, bool showAllLines,
                           const std::string* macroTextFolder, std::set<std::string>* usedNames = nullptr);
void WriteTextCompareRow(ReportTable& table, const Merged_Line& row, const std::string& tableTitle,
                         int rowNumber, bool showAllLines);
// Widths of the longest lib1 and lib2 texts among the rows written (every row with showAllLines).
std::pair<size_t, size_t> WidestTexts(const std::vector<Merged_Line>& rows, bool showAllLines);

// The file name of a macro's text for one side (0 lib1, 1 lib2): the head line without its last two
// characters (the "/*"), made safe as a file name, "_lib1." or "_lib2.", "post" or "ce", ".txt".
// A name already in usedNames gets "_2", "_3", ... before "_lib"; the name is added to it.
std::string MacroTextFileName(const std::string& objectName, int side, const std::string& projectType,
                              std::set<std::string>& usedNames);
// Writes the side's texts (rows where that side has a line) one per line; false when it failed. An
// existing file is replaced only by a complete one.
bool WriteMacroTextFile(const std::string& path, const std::vector<Merged_Line>& rows, int side);

// Character marks of the highlighting.
enum class CharMark : unsigned char { Unchanged, Inserted, Replaced, Changed };
// Each character wrapped in "<FONT COLOR=#rrggbb>" ... "<FONT/>": black when unchanged, the
// difference colour otherwise; a blank as "&nbsp;". The table printer turns this into escaped HTML
// with span elements, or removes it for TEXT.
std::string HighlightChangedCharacters(std::string_view text, const std::vector<CharMark>& marks);
// Marks both texts (a the longer one) by their character edit distance and gives the distance.
int CharEditDistance(std::string_view a, std::string_view b, std::string& outA, std::string& outB);
// Marks up both texts of a row.
void HighlightPair(const std::string& lib1, const std::string& lib2, std::string& outLib1,
                   std::string& outLib2);

// Texts longer than this together are marked as changed whole instead of by edit distance.
inline constexpr size_t kMaxEditCells = size_t(1) << 22;

} // namespace tamrel
