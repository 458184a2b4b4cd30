// The output sequences editor's model: the project's SEQUENCE chain read into a copy of our own,
// one sequence shown at a time as rows of words and option states, and the words of one line with
// their values, force flags and conditions. Nothing reaches the project before Confirm; the copy is
// released with the model.
#pragma once

#include "zelapi.h"

#include <array>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace quintar::controller {

// Columns of the sequence grid; the words' button is 1001, an option column's 1000 + column.
enum SequenceColumn {
    kSeqWords = 0, kSeqText, kSeqSeqno, kSeqForce, kSeqCondition, kSeqMacro, kSeqMp, kSeqWplane, kSeqRtcp,
    kSeqTool, kSeqHook, kSeqReport, kSeqColumns
};
inline constexpr int kSeqButtonFirst = 1001;
inline constexpr int SeqButtonOf(int column) { return column == kSeqWords ? kSeqButtonFirst : 1000 + column; }
inline constexpr int SeqColumnOf(int button) { return button == kSeqButtonFirst ? kSeqWords : button - 1000; }
inline constexpr int kSeqImageCount = 35;

struct SequenceRow {
    std::string text;                  // the words, each followed by one blank
    std::array<int, kSeqColumns> image; // image of each button cell (column 1 unused: -1)
};

// A text held by a record: null for none.
std::string SeqText(const char* text);
// The images of a line's cells; a null line gives the empty row's.
SequenceRow SequenceRowOf(const ZelSequence* seq, const ZelSeqLine* line);

class CSequenceOutputModel {
public:
    // The entry dialog of a kind (17 condition, 18 macro, 19 sequence name) with its preset text;
    // false when cancelled.
    using Prompt = std::function<bool(int kind, const std::string& preset, std::string& answer)>;
    // A Yes/No question; true for Yes.
    using Ask = std::function<bool(const std::string& question)>;

    CSequenceOutputModel();
    ~CSequenceOutputModel();
    CSequenceOutputModel(const CSequenceOutputModel&) = delete;
    CSequenceOutputModel& operator=(const CSequenceOutputModel&) = delete;

    Prompt prompt;
    Ask ask; // the studio's message box unless set
    // Called after Confirm wrote the chain.
    std::function<void()> refreshMacroManager;

    // Reads the active project's sequences; false without a project.
    bool Open();
    // The list's entries: the names, then "<New...>" and "<Delete ...>".
    std::vector<std::string> Entries() const;
    // The current sequence's entry, -1 without one.
    int CurrentEntry() const;
    ZelSequence* Current() const { return current_; }
    ZelSequence* First() const { return first_; }
    // The current sequence's lines, then the empty row; nothing without a current sequence.
    std::vector<SequenceRow> Rows() const;
    // Images of the Seqno, Force and Condition buttons of the current sequence.
    std::array<int, 3> SequenceImages() const;
    // Line r of the current sequence, or null.
    ZelSeqLine* Line(int row) const;

    // A list selection: the Delete entry, the New entry, or a sequence.
    void Select(int entry);
    void NewSequence();
    void DeleteSequence();
    // A button of row r (1002 to 1011; 1001 opens the words and is the view's).
    void CellButton(int row, int button);
    // A typed "Output Line": the line's words anew (the empty row makes a line).
    void SetLineText(int row, const std::string& text);
    void DeleteRow(int row);
    // Moves the selected rows' lines by one; answers the rows selected after.
    std::set<int> MoveUp(const std::set<int>& rows);
    std::set<int> MoveDown(const std::set<int>& rows);
    void SeqnoAll();
    void ForceAll();
    void ConditionAll();
    // Writes the chain into the project's macros, refreshes the macro list, sets the modified flags.
    void Confirm();

private:
    bool AskYes(const std::string& question) const;
    bool PromptFor(int kind, const std::string& preset, std::string& answer) const;
    void Renumber() const;
    GlVar ctx_ = nullptr;
    ZelSequence* first_ = nullptr;
    ZelSequence* current_ = nullptr;
};

// The words of one line: name, value, force button and condition.
struct TokenRow {
    std::string name, value, condition;
    int forceImage = 7;
};

class CSequenceTokensModel {
public:
    CSequenceTokensModel(ZelSequence* seq, ZelSeqLine* line) : seq_(seq), line_(line) {}
    // 1 when the line's force (or else the sequence's force-all) is "1", else 2.
    int InheritedForceState() const;
    std::vector<TokenRow> Rows() const;
    // The force button of word r: none, "1", "0", none.
    void CellButton(int row);
    // Column 2 stores the value, column 3 the condition.
    void Edit(int row, int column, const std::string& text);

private:
    ZelSeqWord* Word(int row) const;
    ZelSequence* seq_;
    ZelSeqLine* line_;
};

} // namespace quintar::controller
