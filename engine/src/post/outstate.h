// Private run-output state of a context, shared by the block writer and the run-time reports.
#pragma once

#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/context.h"
#include "lang/env.h"
#include "lang/eval.h"
#include "lang/value.h"
#include "post/valtout.h"
#include "zelrec.h"

namespace zel::post {

// One word of a block being built.
// The fields every word's makers and readers touch come first, together; formatted, which only
// words with a blank, before or after text use, last.
struct OutWord {
    enum Kind { Register, Function, Literal, Number } kind = Literal;
    bool bare = false;      // register words: value is the formatted value itself (no blank, before or after text)
    ZelRegister* reg = nullptr;
    ZelFunction* func = nullptr;
    double absolute = 0;  // register words: the value its last value becomes
    unsigned long epoch = 0;  // register words: OutState::epoch when made; 0 when the formatting ran other code
    ValueText value;      // the value text (before and after texts included)
    AddressText address;  // register words: the register's name as written ("@..." names kept)
    ValueText formatted;  // register words: the formatted value alone (the modal test's text) unless bare

    // Set as a new word, its strings' storage kept.
    void Reset() {
        kind = Literal;
        address.clear();
        value.clear();
        formatted.clear();
        bare = false;
        reg = nullptr;
        func = nullptr;
        absolute = 0;
        epoch = 0;
    }
};

// The words of a block. Words taken off (pop_back, clear) stay made past size(), with their strings'
// storage, and are given out again, set as new words, by the next emplace_back or push_back.
class WordList {
public:
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    OutWord& operator[](size_t i) { return words_[i]; }
    const OutWord& operator[](size_t i) const { return words_[i]; }
    OutWord* begin() { return words_.data(); }
    OutWord* end() { return words_.data() + size_; }
    const OutWord* begin() const { return words_.data(); }
    const OutWord* end() const { return words_.data() + size_; }

    OutWord& emplace_back() {
        if (size_ < made_) [[likely]] {
            OutWord& w = words_[size_++];
            w.Reset();
            return w;
        }
        return Grow();
    }
    // emplace_back for a register word whose maker sets its kind, address, bare, reg, absolute and
    // epoch itself: only the rest is set as new (a word taken off again is set as new when given out).
    OutWord& emplace_back_register() {
        if (size_ < made_) [[likely]] {
            OutWord& w = words_[size_++];
            w.value.clear();
            w.formatted.clear();
            w.func = nullptr;
            return w;
        }
        return Grow();
    }
    void push_back(OutWord&& w) {
        if (size_ < made_) [[likely]]
            words_[size_++] = std::move(w);  // every field assigned
        else
            Grow() = std::move(w);
    }
    void pop_back() { --size_; }
    void clear() { size_ = 0; }
    void swap(WordList& other) noexcept {
        words_.swap(other.words_);
        std::swap(size_, other.size_);
        std::swap(made_, other.made_);
    }

private:
    [[gnu::noinline]] OutWord& Grow() {
        OutWord& w = words_.emplace_back();
        made_ = words_.size();
        ++size_;
        return w;
    }

    std::vector<OutWord> words_;  // the first size_ are the list's
    size_t size_ = 0;
    size_t made_ = 0;  // words_.size()
};

// USE1ADD / USE1SET: an item waiting for a block that outputs one of the functions.
struct Attachment {
    std::string item;
    std::vector<ZelFunction*> funcs;
};

// What the macros may change of a register during a run, put back when the run ends so that a run
// never edits the project.
struct SavedRegister {
    ZelRegister* reg = nullptr;
    double initial = 0;
    bool hasFormat = false;
    ZelFormat format{};  // scalar fields; the texts below
    std::optional<std::string> unitIn, formula, zero;
};

// SYSTEM variables the block writer reads on every block.
enum SysVar : unsigned char {
    kSysCodeSpace,
    kSysSeqnoOn,
    kSysSeqnoIncr,
    kSysMaxGcode,
    kSysMaxMcode,
    kSysConNoblocks,
    kSysConMemory,
    kSysFeed,
    kSysBlockBegline,
    kSysBlockAdd,
    kSysCount
};

struct OutState : ContextPart {
    static OutState& Of(GlVar ctx);
    ~OutState() override;
    void OnInitial() override;

    bool active = false;                 // between BeginOutput and EndOutput
    WordList pending;
    bool attempted = false;              // an OUTPUT item was given since the last block
    // Counts OUTPUT statements and, within one, whatever may have run other code (messages, formulas,
    // blocks): a register word of the current count was made from what the register still holds.
    unsigned long epoch = 0;
    bool inComment = false;              // a message comment block is being written
    std::vector<std::string> sortOrder;  // upper case
    std::vector<Attachment> use1;
    std::set<const ZelRegister*> formatChanged;
    std::set<const ZelRegister*> formatTouched;  // every register whose format the macros set
    std::vector<SavedRegister> saved;  // formats set by the macros since the register's last output
    ZelStream* tape = nullptr;
    ZelStream* list = nullptr;
    ZelStream* current = nullptr;        // where blocks go (the tape, or a FILE switch)
    std::vector<ZelStream*> opened;      // streams FILE opened, closed at the end of the run
    long numbered = 0;                   // blocks counted for the numbering step
    long blocks = 0;
    long long bytes = 0;
    bool warnedBlocks = false, warnedMemory = false;
    long keptBlocks = 0;                 // type-1 records in ctx->output
    lang::VarRef sysVars[kSysCount];     // look-ups of the SysVar variables in the global environment...
    unsigned long sysSet = 0;            // ...all made in this set of its variables
    // List report
    bool headerDone = false;             // the program header has been written
    int pageLines = 0;                   // body lines on the current page
    bool pageOpen = false;
    bool listOff = false;                // REPORT(OFF): no list line per block
    std::set<std::string> reported;      // list and table variables already reported undefined
    // Solution table basics
    bool havePosition = false;
    double position[3] = {0, 0, 0};
    double total = 0, lineDist = 0, curveDist = 0, delta = 0, time = 0;

    std::vector<char> blockText;         // the block writer's buffer, kept for reuse (its size too)
    ContextPart* blockBuffers = nullptr; // the block writer's other buffers, once found
    // The groups of the MODE.MODAL values made last and the group list each was found in: OUTPUT
    // takes a value's group from here while the list is unchanged and the value names it.
    struct ModalGroup {
        ZelModeGroup* group = nullptr;
        ZelModeGroup* head = nullptr;
        unsigned long long freed = 0;
        unsigned long long stamp = 0;  // NamesStamp when made (a group freed since moves it on)
        int tag = 0;                   // the i of the value made with the entry; 0 once tags repeat
    };
    ModalGroup modal[8];
    unsigned long long nextModal = 0;  // values made so far
    static constexpr unsigned long long kModalTags = 1ull << 30;  // tags before they would repeat
    lang::VarRef motionVar;              // SYSTEM.MOTION in the global environment

    void FreeRecords();
};

static_assert(OutState::kModalTags % (sizeof(OutState::modal) / sizeof(OutState::modal[0])) == 0);

// Number of type-1 records a run keeps (the examine tools list the last 9999 blocks).
constexpr long kKeptBlocks = 10000;

// The block writer: sorts, splits surplus G/M codes, numbers, formats and writes one block with its
// record, journal, callbacks, limits, solution table and list line.
void WriteBlock(GlVar ctx, WordList& words);

// Run-time reports (outreports.cpp).
void BeginListReport(GlVar ctx);
void ListBlockLine(GlVar ctx);
void EndListReport(GlVar ctx);
void ListLine(GlVar ctx, const std::string& text);
// The list-report line of the current values (also under REPORT(OFF)), and the end of the page.
void ListReportLine(GlVar ctx);
void ListPageEnd(GlVar ctx);
void ResetTableRows(GlVar ctx);
void WriteTableReports(GlVar ctx);
bool TableStatement(GlVar ctx, const std::string& name, lang::EvalError& err);
// A template line of a report section ("\"## ###.#\",VAR1,VAR2" or plain text) filled with its variables.
std::string FillTemplateLine(GlVar ctx, const std::string& stored);
// A variable's value for a report cell: numbers with width and decimals, texts left-aligned.
std::string ReportCell(GlVar ctx, const std::string& variable, int width, int decimals);

// Reads SYSTEM./GLOBAL. variables of the run.
bool GlobalValue(GlVar ctx, const std::string& name, lang::Value& out);
const ZelValue* GlobalRecord(GlVar ctx, const std::string& name);  // null when unset
double GlobalNumber(GlVar ctx, const std::string& name, double fallback);
double RecordNumber(const ZelValue* r, double fallback);  // a number, or a text read as one
std::string GlobalText(GlVar ctx, const std::string& name);

}  // namespace zel::post
