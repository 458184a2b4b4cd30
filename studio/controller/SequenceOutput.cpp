/*
 * Edits the engine's output sequences as linked lists: sequences hold lines, and lines hold words.
 * Open takes the lists from the engine, the grid methods change the records in place, and Confirm
 * writes them back. Row numbers are turned into records by walking the list, and the row after the
 * last line stands for a line not yet made. Cell images are computed from a line's own setting
 * first and the sequence-wide setting second. The tokens model works on the words of a single
 * line.
 */
#include "controller/SequenceOutput.h"

#include "core/QuintarDoc.h"
#include "core/Services.h"
#include "core/StudioState.h"
#include "macros/GetData.h"

#include <cstring>
#include <sstream>

namespace quintar::controller {
namespace {

char* Dup(const std::string& text) {
    char* p = ZelAPI_POST_GetCharMalloc(static_cast<int>(text.size()) + 1);
    std::memcpy(p, text.c_str(), text.size() + 1);
    return p;
}

void Release(char*& text) {
    ZelAPI_POST_Free(reinterpret_cast<void**>(&text));
}

// The slot is released before the copy is made, so value must not point into the slot's own text.
// A null value only releases it.
void Store(char*& slot, const char* value) {
    Release(slot);
    if (value) slot = Dup(value);
}

// No constructor runs, and callers fill in just a few fields, so they rely on the allocator
// returning zeroed memory for the links and texts.
template <class T> T* NewRecord() {
    return reinterpret_cast<T*>(ZelAPI_POST_GetCharMalloc(static_cast<int>(sizeof(T))));
}

template <class T> void FreeRecord(T* record) {
    void* p = record;
    ZelAPI_POST_Free(&p);
}

// A null text matches nothing, so unset fields need no separate test.
bool Is(const char* text, const char* value) {
    return text && std::strcmp(text, value) == 0;
}

bool NonBlank(const char* text) {
    return text && !ZelAPI_POST_EmptyBuf(text);
}

void FreeWords(ZelSeqWord* w) {
    while (w) {
        // The link is read before the record holding it is freed.
        ZelSeqWord* next = w->next;
        for (char** t : {&w->name, &w->value, &w->force, &w->condition})
            Release(*t);
        FreeRecord(w);
        w = next;
    }
}

// Frees the line and its words but does not mend the neighbours' links; a caller that keeps the
// list must unlink the line first.
void FreeLine(ZelSeqLine* l) {
    FreeWords(l->first);
    for (char** t : {&l->seqno, &l->force, &l->condition, &l->macro, &l->mp, &l->wplane, &l->rtcp, &l->tool,
                     &l->hook, &l->report})
        Release(*t);
    FreeRecord(l);
}

void FreeSequence(ZelSequence* s) {
    for (ZelSeqLine* l = s->first; l;) {
        ZelSeqLine* next = l->next;
        FreeLine(l);
        l = next;
    }
    for (char** t : {&s->name, &s->forceAll, &s->seqnoAll, &s->conditionAll, &s->active})
        Release(*t);
    FreeRecord(s);
}

// The next value of a cycle; a text the cycle does not list counts as none.
const char* Next(const char* value, std::initializer_list<const char*> cycle) {
    // With "ON" and "OFF" the clicks go from none to "ON", to "OFF" and back to none, which is
    // returned as null.
    const char* const* begin = cycle.begin();
    for (size_t i = 0; i < cycle.size(); ++i)
        if (Is(value, begin[i])) return i + 1 < cycle.size() ? begin[i + 1] : nullptr;
    return *begin;
}

// Images of one column follow each other after the one for none: "MACHINE" is second in its list,
// so with none = 14 it gives 16.
int Choice(const char* value, std::initializer_list<const char*> values, int none) {
    int i = 1;
    for (const char* v : values) {
        if (Is(value, v)) return none + i;
        ++i;
    }
    return none;
}

std::string Words(const ZelSeqLine* line) {
    std::string text;
    for (const ZelSeqWord* w = line->first; w; w = w->next)
        text += SeqText(w->name) + " ";
    return text;
}

// a must have a next line. The outer neighbours, or the sequence's first and last pointers at the
// ends, are redirected along with the pair. Line numbers are left for the caller to renew.
void SwapWithNext(ZelSequence* s, ZelSeqLine* a) {
    ZelSeqLine* b = a->next;
    ZelSeqLine* before = a->prev;
    ZelSeqLine* after = b->next;
    if (before) before->next = b;
    else s->first = b;
    if (after) after->prev = a;
    else s->last = a;
    b->prev = before;
    b->next = a;
    a->prev = b;
    a->next = after;
}

} // namespace

std::string SeqText(const char* text) {
    return text ? text : "";
}

// A null line gives the row shown for a line not yet made; it still shows the sequence-wide
// settings.
SequenceRow SequenceRowOf(const ZelSequence* seq, const ZelSeqLine* line) {
    SequenceRow row;
    row.image.fill(-1);
    const char* seqnoAll = seq ? seq->seqnoAll : nullptr;
    const char* forceAll = seq ? seq->forceAll : nullptr;
    const char* conditionAll = seq ? seq->conditionAll : nullptr;
    const char* seqno = line ? line->seqno : nullptr;
    const char* force = line ? line->force : nullptr;
    const char* condition = line ? line->condition : nullptr;
    if (line) row.text = Words(line);
    row.image[kSeqWords] = row.text.empty() ? 33 : 34;
    // The line's own value wins: 0 for "ON" and 2 for "OFF". Otherwise the sequence-wide value
    // shows as 1 or 3, and 4 means neither is set.
    row.image[kSeqSeqno] = Is(seqno, "ON")      ? 0
                           : Is(seqno, "OFF")   ? 2
                           : Is(seqnoAll, "ON") ? 1
                           : Is(seqnoAll, "OFF") ? 3
                                                 : 4;
    // Own "1" gives 5 and inherited "1" gives 6. Own "0" gives 7 even when the sequence forces
    // all, and so does having no setting.
    row.image[kSeqForce] = Is(force, "1") ? 5 : Is(force, "0") ? 7 : Is(forceAll, "1") ? 6 : 7;
    // 8 marks the line's own condition, 9 one that comes from the sequence, 11 none; a blank text
    // counts as none.
    row.image[kSeqCondition] = NonBlank(condition) ? 8 : NonBlank(conditionAll) ? 9 : 11;
    row.image[kSeqMacro] = line && NonBlank(line->macro) ? 13 : 12;
    row.image[kSeqMp] = Choice(line ? line->mp : nullptr, {"PART", "MACHINE"}, 14);
    row.image[kSeqWplane] = Choice(line ? line->wplane : nullptr, {"ON", "OFF"}, 17);
    row.image[kSeqRtcp] = Choice(line ? line->rtcp : nullptr, {"ON", "OFF"}, 20);
    row.image[kSeqTool] = Choice(line ? line->tool : nullptr, {"1", "2", "3", "4"}, 23);
    row.image[kSeqHook] = line && Is(line->hook, "OFF") ? 29 : 28;
    row.image[kSeqReport] = Choice(line ? line->report : nullptr, {"ON", "OFF"}, 30);
    return row;
}

CSequenceOutputModel::CSequenceOutputModel() = default;

// The model owns the list that Open received and frees it whole, whether or not Confirm was
// called.
CSequenceOutputModel::~CSequenceOutputModel() {
    for (ZelSequence* s = first_; s;) {
        ZelSequence* next = s->next;
        FreeSequence(s);
        s = next;
    }
}

bool CSequenceOutputModel::Open() {
    CQuintarDoc* doc = GetActiveProjectDoc();
    ctx_ = doc ? doc->Context() : nullptr;
    if (!ctx_) return false;
    first_ = ZelAPI_POST_SequenceReadMacro(ctx_);
    current_ = first_;
    return true;
}

// The two action entries must stay last and in this order, as Select recognises them by their
// distance from the end. The English words stand in when the string resource is empty.
std::vector<std::string> CSequenceOutputModel::Entries() const {
    std::vector<std::string> entries;
    for (const ZelSequence* s = first_; s; s = s->next)
        entries.push_back(SeqText(s->name));
    CString text = LoadStudioString(32932);
    entries.push_back("<" + std::string(text.IsEmpty() ? "New" : text.GetString()) + "...>");
    text = LoadStudioString(33239);
    entries.push_back("<" + std::string(text.IsEmpty() ? "Delete " : text.GetString()) + "...>");
    return entries;
}

int CSequenceOutputModel::CurrentEntry() const {
    int i = 0;
    for (const ZelSequence* s = first_; s; s = s->next, ++i)
        if (s == current_) return i;
    return -1;
}

std::vector<SequenceRow> CSequenceOutputModel::Rows() const {
    std::vector<SequenceRow> rows;
    if (!current_) return rows;
    for (const ZelSeqLine* l = current_->first; l; l = l->next)
        rows.push_back(SequenceRowOf(current_, l));
    // The extra row lets the user type a new line: SetLineText on it appends one.
    rows.push_back(SequenceRowOf(current_, nullptr));
    return rows;
}

std::array<int, 3> CSequenceOutputModel::SequenceImages() const {
    const char* seqno = current_ ? current_->seqnoAll : nullptr;
    const char* force = current_ ? current_->forceAll : nullptr;
    return {!seqno ? 4 : Is(seqno, "OFF") ? 2 : 0, force && force[0] == '1' ? 5 : 7, current_ && NonBlank(current_->conditionAll) ? 8 : 11};
}

// Gives null for a row past the last line. CellButton and DeleteRow then do nothing, while
// SetLineText takes it as a request to append.
ZelSeqLine* CSequenceOutputModel::Line(int row) const {
    if (!current_ || row < 0) return nullptr;
    ZelSeqLine* l = current_->first;
    for (int i = 0; l && i < row; ++i)
        l = l->next;
    return l;
}

bool CSequenceOutputModel::AskYes(const std::string& question) const {
    // The ask hook, when set, replaces the message box; otherwise only the result 6 counts as yes.
    if (ask) return ask(question);
    return AppMessageBox(question.c_str(), nullptr, 0x4 | 0x20, 0x20) == 6;
}

bool CSequenceOutputModel::PromptFor(int kind, const std::string& preset, std::string& answer) const {
    // Without a prompt hook the answer is the same as a cancelled prompt, so callers change
    // nothing.
    return prompt && prompt(kind, preset, answer);
}

void CSequenceOutputModel::Renumber() const {
    if (!current_) return;
    int n = 0;
    for (ZelSeqLine* l = current_->first; l; l = l->next)
        l->number = ++n;
}

void CSequenceOutputModel::Select(int entry) {
    // With 3 sequences there are 5 entries: 0 to 2 select, 3 makes a new sequence and 4 deletes
    // the current one. Negative entries are ignored.
    const int n = static_cast<int>(Entries().size());
    if (entry == n - 1) {
        DeleteSequence();
        return;
    }
    if (entry == n - 2) {
        NewSequence();
        return;
    }
    ZelSequence* s = first_;
    for (int i = 0; s && i < entry; ++i)
        s = s->next;
    if (entry >= 0 && s) current_ = s;
}

void CSequenceOutputModel::NewSequence() {
    std::string name;
    // A cancelled prompt or a blank name creates nothing, and the current sequence stays selected.
    if (!PromptFor(kGetSequenceName, "", name) || ZelAPI_POST_EmptyBuf(name.c_str())) return;
    auto* s = NewRecord<ZelSequence>();
    s->name = Dup(name);
    if (!first_) {
        first_ = s;
    } else {
        ZelSequence* last = first_;
        while (last->next)
            last = last->next;
        last->next = s;
        s->prev = last;
    }
    current_ = s;
}

void CSequenceOutputModel::DeleteSequence() {
    if (!current_) return;
    if (!AskYes("Do you wish to delete " + SeqText(current_->name) + "?")) return;
    ZelSequence* s = current_;
    // The neighbours, or first_, are joined around the sequence before it is freed. The first
    // remaining sequence becomes current, or none.
    if (s->prev) s->prev->next = s->next;
    else first_ = s->next;
    if (s->next) s->next->prev = s->prev;
    FreeSequence(s);
    current_ = first_;
}

void CSequenceOutputModel::CellButton(int row, int button) {
    ZelSeqLine* l = Line(row);
    if (!l) return;
    std::string answer;
    switch (SeqColumnOf(button)) {
    case kSeqSeqno: Store(l->seqno, Next(l->seqno, {"ON", "OFF"})); break;
    case kSeqForce: Store(l->force, Next(l->force, {"1", "0"})); break;
    case kSeqCondition:
    case kSeqMacro: {
        // Condition and macro share the prompt; the reference selects which text of the line is
        // preset and replaced.
        char*& slot = SeqColumnOf(button) == kSeqCondition ? l->condition : l->macro;
        if (!PromptFor(SeqColumnOf(button) == kSeqCondition ? kGetCondition : kGetSequenceMacro, SeqText(slot),
                    answer))
            return;
        // A blank answer clears the setting rather than storing an empty text.
        Store(slot, ZelAPI_POST_EmptyBuf(answer.c_str()) ? nullptr : answer.c_str());
        break;
    }
    case kSeqMp: Store(l->mp, Next(l->mp, {"PART", "MACHINE"})); break;
    case kSeqWplane: Store(l->wplane, Next(l->wplane, {"ON", "OFF"})); break;
    case kSeqRtcp: Store(l->rtcp, Next(l->rtcp, {"ON", "OFF"})); break;
    case kSeqTool: Store(l->tool, Next(l->tool, {"1", "2", "3", "4"})); break;
    // The cycle has one value, so each click switches between "OFF" and none.
    case kSeqHook: Store(l->hook, Next(l->hook, {"OFF"})); break;
    case kSeqReport: Store(l->report, Next(l->report, {"ON", "OFF"})); break;
    default: break;
    }
}

void CSequenceOutputModel::SetLineText(int row, const std::string& text) {
    if (!current_ || row < 0) return;
    ZelSeqLine* l = Line(row);
    if (!l) {
        l = NewRecord<ZelSeqLine>();
        // The new line is linked at the end whatever row past the end was given, and then
        // numbered.
        if (current_->last) {
            current_->last->next = l;
            l->prev = current_->last;
        } else {
            current_->first = l;
        }
        current_->last = l;
        Renumber();
    }
    // The words are built anew from the text. The old records go together with their value, force
    // and condition texts, and the new words start with a name only.
    FreeWords(l->first);
    l->first = l->last = nullptr;
    std::istringstream words(text);
    std::string piece;
    // Splits at white space, so repeated blanks add no empty words and an empty text leaves the
    // line without words.
    while (words >> piece) {
        auto* w = NewRecord<ZelSeqWord>();
        w->name = Dup(piece);
        if (l->last) {
            l->last->next = w;
            w->prev = l->last;
        } else {
            l->first = w;
        }
        l->last = w;
    }
}

void CSequenceOutputModel::DeleteRow(int row) {
    ZelSeqLine* l = Line(row);
    if (!l) return;
    // Each pointer that can lead to the line is redirected or cleared before the line is freed,
    // the sequence's current line included.
    if (l->prev) l->prev->next = l->next;
    if (l->next) l->next->prev = l->prev;
    if (current_->first == l) current_->first = l->next;
    if (current_->last == l) current_->last = l->prev;
    if (current_->current == l) current_->current = nullptr;
    FreeLine(l);
    Renumber();
}

std::set<int> CSequenceOutputModel::MoveUp(const std::set<int>& rows) {
    // If the first line is among the rows, the whole selection stays put, so the chosen lines keep
    // their distances.
    if (!current_ || rows.empty() || rows.count(0)) return rows;
    std::set<int> after;
    std::vector<ZelSeqLine*> lines;
    for (ZelSeqLine* l = current_->first; l; l = l->next)
        lines.push_back(l);
    // The set runs upwards, so each line moves into the place just left. Rows 1 and 2 of A B C
    // give B A C, then B C A, and the new selection is 0 and 1. The swap in the vector keeps its
    // indices in step with the list.
    for (int r : rows) {
        if (r < static_cast<int>(lines.size())) {
            SwapWithNext(current_, lines[static_cast<size_t>(r) - 1]);
            std::swap(lines[static_cast<size_t>(r) - 1], lines[static_cast<size_t>(r)]);
            after.insert(r - 1);
        } else {
            // The row after the last line has no record to move and just stays selected.
            after.insert(r);
        }
    }
    Renumber();
    return after;
}

std::set<int> CSequenceOutputModel::MoveDown(const std::set<int>& rows) {
    if (!current_ || rows.empty()) return rows;
    std::vector<ZelSeqLine*> lines;
    for (ZelSeqLine* l = current_->first; l; l = l->next)
        lines.push_back(l);
    const int last = static_cast<int>(lines.size()) - 1;
    if (last < 0 || rows.count(last)) return rows;
    std::set<int> after;
    // Runs from the highest row down for the same reason: rows 0 and 1 of A B C give A C B, then C
    // A B, selecting 1 and 2. Going upwards would carry the first line along past the second.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        const int r = *it;
        if (r < last) {
            SwapWithNext(current_, lines[static_cast<size_t>(r)]);
            std::swap(lines[static_cast<size_t>(r)], lines[static_cast<size_t>(r) + 1]);
            after.insert(r + 1);
        } else {
            after.insert(r);
        }
    }
    Renumber();
    return after;
}

void CSequenceOutputModel::SeqnoAll() {
    if (!current_) return;
    // Only null, "ON" and "OFF" take part in the cycle; another stored text is left as it is.
    if (!current_->seqnoAll || Is(current_->seqnoAll, "ON") || Is(current_->seqnoAll, "OFF"))
        Store(current_->seqnoAll, Next(current_->seqnoAll, {"ON", "OFF"}));
}

void CSequenceOutputModel::ForceAll() {
    if (!current_) return;
    // Switches between "1" and "0" and does not return to null once set.
    Store(current_->forceAll, !current_->forceAll || Is(current_->forceAll, "0") ? "1" : "0");
}

void CSequenceOutputModel::ConditionAll() {
    if (!current_) return;
    std::string answer;
    if (!PromptFor(kGetCondition, SeqText(current_->conditionAll), answer)) return;
    Store(current_->conditionAll, ZelAPI_POST_EmptyBuf(answer.c_str()) ? nullptr : answer.c_str());
}

void CSequenceOutputModel::Confirm() {
    if (!ctx_) return;
    ZelAPI_POST_SequenceWriteMacro(first_, ctx_);
    // The refresh comes after writing, so the macro manager can pick up the new state.
    if (refreshMacroManager) refreshMacroManager();
    if (CQuintarDoc* doc = GetActiveProjectDoc()) doc->SetModifiedFlag(true);
    Studio().projectModified = 1;
}

// A force text on the line hides the sequence-wide one even when it is "0". The result is an
// offset for Rows: 1 for inherited forcing, 2 for none.
int CSequenceTokensModel::InheritedForceState() const {
    const char* force = line_ && line_->force ? line_->force : seq_ ? seq_->forceAll : nullptr;
    return Is(force, "1") ? 1 : 2;
}

std::vector<TokenRow> CSequenceTokensModel::Rows() const {
    std::vector<TokenRow> rows;
    if (!line_) return rows;
    for (const ZelSeqWord* w = line_->first; w; w = w->next) {
        TokenRow row;
        row.name = SeqText(w->name);
        row.value = SeqText(w->value);
        row.condition = SeqText(w->condition);
        // Gives the same images as the line grid: 5 for the word's own "1", 6 for an inherited
        // "1", 7 for own "0" or no forcing.
        row.forceImage = 5 + (Is(w->force, "1") ? 0 : Is(w->force, "0") ? 2 : InheritedForceState());
        rows.push_back(std::move(row));
    }
    return rows;
}

ZelSeqWord* CSequenceTokensModel::Word(int row) const {
    if (!line_ || row < 0) return nullptr;
    ZelSeqWord* w = line_->first;
    for (int i = 0; w && i < row; ++i)
        w = w->next;
    return w;
}

void CSequenceTokensModel::CellButton(int row) {
    if (ZelSeqWord* w = Word(row)) Store(w->force, Next(w->force, {"1", "0"}));
}

void CSequenceTokensModel::Edit(int row, int column, const std::string& text) {
    ZelSeqWord* w = Word(row);
    if (!w) return;
    // Only columns 2 and 3 can be edited here. An emptied cell is stored as an empty text, not as
    // null.
    if (column == 2) Store(w->value, text.c_str());
    if (column == 3) Store(w->condition, text.c_str());
}

} // namespace quintar::controller
