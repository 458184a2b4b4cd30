// CL/APT input of a post run: physical lines to statements (continuations, comments, text
// statements), the CL-data input definition applied to each, read from a file or from the
// test-line list, one statement at a time.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "lang/interp.h"
#include "zelrec.h"

namespace zel::post {

// What the CL-data input definition of a run does to statements, taken from the context's word
// and conversion records when the reader is made.
class ClDefinition {
public:
    ClDefinition() = default;
    explicit ClDefinition(GlVar ctx);
    // Major word after the major replacements (a view of major itself when none applies).
    std::string_view Major(std::string_view major) const { return majors_.empty() ? major : Replaced(majors_, major); }
    // Minor word after the minor replacements (a view of word itself when none applies).
    std::string_view Minor(std::string_view word) const;
    // 0 a statement of parameters; 'S' the rest of the line is one text; 'W' one word.
    char TextKind(std::string_view major) const {
        if (strings_.empty() && major.size() != 6) return 0;  // the built-in text words have six letters
        return TextKindOf(major);
    }
    // The first conversion whose input form matches s replaces it (the new statement is returned,
    // s is freed); s itself otherwise.
    ZelStatement* Convert(GlVar ctx, ZelStatement* s) const;
    bool HasConversions() const { return !convs_.empty(); }
    // The major word is neither replaced nor a text statement's.
    bool Plain(std::string_view major) const {
        if (bare_ && major.size() != 6) return true;  // the built-in text words have six letters
        std::string_view replaced = Major(major);
        return (replaced.data() == major.data() || replaced == major) && !TextKind(major);
    }

private:
    struct Pair {
        std::string name, repl;
    };
    static std::string_view Replaced(const std::vector<Pair>& pairs, std::string_view word);
    char TextKindOf(std::string_view major) const;
    std::vector<Pair> majors_, minors_, strings_;
    std::vector<const ZelAptConv*> convs_;
    bool bare_ = true;  // no major or text statement words of the definition's own
};

using lang::StatementPool;

// One logical statement text (continuations already joined) as a statement record; null with
// problem set when it is no sound statement. lineNo goes into the record. With a pool the record is
// made of its parts.
ZelStatement* ParseClStatement(std::string_view text, const ClDefinition& def, int lineNo, std::string& problem,
                               StatementPool* pool = nullptr);

// The last short major word a file line began with, as the low bytes of word (mask keeps them;
// ended keeps them and the byte after them).
struct ClMajorSeen {
    uint64_t word = 0, mask = 0, ended = 0;
    uint32_t len = 0;   // 0: none
    bool move = false;  // the word is "GOTO"
};

class ClReader {
public:
    enum class Result { Statement, End, Damaged };

    explicit ClReader(GlVar ctx);
    ~ClReader();
    ClReader(const ClReader&) = delete;
    ClReader& operator=(const ClReader&) = delete;

    // Input from a file; false when it cannot be opened.
    bool OpenFile(const char* path);
    // Input from a text list (any node of it): one node is one line.
    void OpenList(const ZelStrNode* any);
    // Next statement into out (the caller frees it with lang::FreeStatement, or gives it back
    // with Recycle). Damaged: Problem() and ProblemLine() say what and where; the input is not read
    // further.
    Result Next(ZelStatement*& out) {
        Read got = Take();
        out = got.s;
        return got.r;
    }
    // Next's statement (null unless Statement) and result together.
    struct Read {
        ZelStatement* s;
        Result r;
    };
    Read Take();
    // Takes a statement record no longer used (any engine record, null allowed): its memory is
    // reused by the next statements read.
    void Recycle(ZelStatement* s) {
        // Mostly a record given back whole, kept for the next statement without a call.
        if (s && !spare_ && !s->lines) [[likely]] {
            spare_ = s;
            return;
        }
        pool_.Give(s);
    }

    // The statement Next gave last has the major word "GOTO" and numbers only, as the reader wrote
    // it (false tells nothing); it holds until anything else may have changed the record.
    bool ReadGoto() const { return readGoto_; }
    // First physical line (1-based) of the statement last read.
    int StatementLine() const { return stmtLine_; }
    // Physical lines (list nodes) consumed so far.
    int LinesRead() const { return lineNo_; }
    const std::string& Problem() const { return problem_; }
    int ProblemLine() const { return problemLine_; }
    // Keep the physical lines of each statement in its record (debugger runs).
    void KeepLines(bool on) {
        keepLines_ = on;
        SetSlow();
    }
    // The run's own record of this input (its read-ahead queue and history), kept here while the
    // run's input functions are registered, so that each statement read finds it without a look-up.
    void SetRunInput(void* state) { runInput_ = state; }
    void* RunInput() const { return runInput_; }

private:
    // Next physical line without its line end, valid until the next read; false at the end of
    // the input.
    bool ReadLine(std::string_view& line);
    bool Damaged(int line, const std::string& problem);
    // Next past its quick way; tried: the line next read was tried as a simple statement.
    [[gnu::noinline]] Result NextRead(ZelStatement*& out, bool tried);
    // The statement s read: its physical lines and conversions, then it goes out.
    Result Finished(ZelStatement* s, ZelStatement*& out);
    [[gnu::noinline]] Result FinishedWithLines(ZelStatement* s, ZelStatement*& out);
    // The line's blank-trimmed part [b, end) opens a statement whose text is unquoted.
    bool TextStatementLine(std::string_view line, size_t b, size_t end);
    // slow_ from what it stands for.
    void SetSlow() { slow_ = fromList_ || keepLines_ || failed_ || inComment_ || def_.HasConversions(); }

    GlVar ctx_;
    ClDefinition def_;
    FILE* file_ = nullptr;
    const ZelStrNode* node_ = nullptr;
    bool fromList_ = false;
    std::vector<char> buf_;
    size_t bufPos_ = 0, bufLen_ = 0;
    bool eof_ = false;
    bool readGoto_ = false;  // ReadGoto
    int lineNo_ = 0;
    int stmtLine_ = 0;
    bool keepLines_ = false;
    bool failed_ = false;
    bool inComment_ = false;  // the last line was a "$$" comment ending in a continuation
    bool slow_ = false;       // no statement is read in the buffer's quick way: a list, kept lines, conversions,
                              // damage or a comment going on
    std::string problem_;
    int problemLine_ = 0;
    std::string line_, text_, word_;
    std::string lastWord_;       // the first word of the last line TextStatementLine saw ...
    bool lastWordText_ = false;  // ... and whether it opens a text statement
    std::vector<std::string> physical_;
    StatementPool pool_;
    // A record given back whole (no lines): the next simple statement of as many numbers is written
    // over it, its parameters and texts in place (option words it holds are freed there).
    ZelStatement* spare_ = nullptr;
    // A record given back whole that held another count of numbers than the line read over it: it
    // waits here for a line of its count.
    ZelStatement* other_ = nullptr;
    ClMajorSeen majorSeen_;
    void* runInput_ = nullptr;
};

}  // namespace zel::post
