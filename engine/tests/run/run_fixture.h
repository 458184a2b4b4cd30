// A context with a temporary folder, macros built through the editing functions, and every
// callback of a run recorded in order.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "zelapi.h"

namespace runtest {

// What the callbacks saw, in order: "> stmt" journal lines, "E:macro|text" errors, "W:code" progress,
// "U:value" percent, "D:head:line" statements with the debugger on, "C+head|stmt" / "C-head" call stack.
struct Record {
    // Kept until a test clears it; SetUp does not empty it, so cases that renew the context by
    // hand go on adding to the same list.
    std::vector<std::string> events;
    std::function<void()> onStatement;                // DbMain
    std::function<void(const std::string&)> onJournal;
    std::function<void(const std::string&)> onError;
    std::function<void(int)> onWinProg;
    std::function<int(const char*)> onUndefined;      // MacCreat
    std::function<int(const char*, int)> onBox;       // message box: caption, buttons
    // Both are off by default, so exact comparisons of events need not list progress and call
    // stack entries.
    bool keepProgress = false, keepCalls = false;
};

// Binary mode keeps line ends as they are. A file that cannot be opened gives an empty text, the
// same as an empty file.
inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Journal, Error and other callbacks get no object of their own, so they find the running test's
// record here. The callbacks do not test for null: they may be registered only while SetUp's
// record is set.
inline Record*& Current() {
    static Record* r = nullptr;
    return r;
}

// The event is stored before the hook runs, so whatever the hook causes is listed after it.
inline void Journal(const char* t) {
    Current()->events.push_back(t);
    if (Current()->onJournal) Current()->onJournal(t);
}
// The event holds macro and text joined by a bar, the hook gets the text alone.
inline void Error(const char* m, const char* t) {
    Current()->events.push_back(std::string("E:") + m + "|" + t);
    if (Current()->onError) Current()->onError(t);
}
inline void WinProg(int c) {
    if (Current()->keepProgress) Current()->events.push_back("W:" + std::to_string(c));
    if (Current()->onWinProg) Current()->onWinProg(c);
}
inline void Progress(void*, int v) {
    if (Current()->keepProgress) Current()->events.push_back("U:" + std::to_string(v));
}
inline void CallStack(int push, const char* macro, const char* stmt, void*) {
    if (Current()->keepCalls) Current()->events.push_back(push ? std::string("C+") + macro + "|" + stmt : std::string("C-") + macro);
}
// Without a hook the answer is 0, meaning that no macro was made.
inline int Undefined(const char* text) {
    Current()->events.push_back(std::string("?") + text);
    return Current()->onUndefined ? Current()->onUndefined(text) : 0;
}
// The box text is not recorded, only caption and buttons; a null caption counts as empty. Without
// a hook the answer is 1.
inline int Box(const char*, const char* caption, int buttons, int) {
    Current()->events.push_back(std::string("B:") + (caption ? caption : "") + "|" + std::to_string(buttons));
    return Current()->onBox ? Current()->onBox(caption, buttons) : 1;
}
inline void Statement() {
    if (Current()->onStatement) Current()->onStatement();
}

// Each test gets its own context, folder and record. SetUp and TearDown can also be called in
// pairs inside a test to start a case with a new context.
class RunFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so this has to be a writable array.
        char tmpl[] = "/tmp/zelrunXXXXXX";
        dir = mkdtemp(tmpl);
        ctx = ZelAPI_CreatGlobalVar();
        ZelAPI_POST_Initial(ctx, 0, nullptr);
        Current() = &rec;
        ZelAPI_LoadJournalCallback(Journal);
        ZelAPI_LoadErrorCallback(Error);
        ZelAPI_LoadPostWinProgCallback(WinProg);
        ZelAPI_LoadUpdateProgressCallback(Progress);
        ZelAPI_LoadCallStackCallback(CallStack);
        ZelAPI_LoadPostMacCreatCallback(Undefined);
        ZelAPI_LoadMessageBoxCallback(Box);
        ZelAPI_LoadPostDbmainCallback(Statement);
        ZelAPI_POST_SetClName(ctx, (dir + "/in.apt").c_str());
        ZelAPI_POST_SetTapeName(ctx, (dir + "/out.nc").c_str());
    }
    // The callbacks are removed before the record is let go and the context deleted, so nothing
    // that deletion reports can reach a null record.
    void TearDown() override {
        ZelAPI_LoadJournalCallback(nullptr);
        ZelAPI_LoadErrorCallback(nullptr);
        ZelAPI_LoadPostWinProgCallback(nullptr);
        ZelAPI_LoadUpdateProgressCallback(nullptr);
        ZelAPI_LoadCallStackCallback(nullptr);
        ZelAPI_LoadPostMacCreatCallback(nullptr);
        ZelAPI_LoadMessageBoxCallback(nullptr);
        ZelAPI_LoadPostDbmainCallback(nullptr);
        Current() = nullptr;
        ZelAPI_DeleteGlobalVar(ctx);
        std::system(("rm -rf " + dir).c_str());
    }

    // A macro from its lines: head first, closing line last.
    void Macro(const std::vector<const char*>& lines) {
        // Needs at least two entries: the head is added with 1, 1, the middle lines with 2, 0 and
        // the closing line with 2, 2. The loop's bound leaves the last entry for the call after
        // it.
        ZelAPI_POST_MacAddStat(ctx, lines.front(), 1, 1, 1, 1, nullptr);
        for (size_t k = 1; k + 1 < lines.size(); ++k) ZelAPI_POST_MacAddStat(ctx, lines[k], 1, 1, 2, 0, nullptr);
        ZelAPI_POST_MacAddStat(ctx, lines.back(), 1, 1, 2, 2, nullptr);
    }
    // HEAD/* writing DISPLAY('text') to the journal.
    void Shout(const char* head, const char* text) {
        std::string d = std::string("DISPLAY ('") + text + "')";
        Macro({head, d.c_str(), "RETURN"});
    }
    void Input(const std::string& text) { std::ofstream(dir + "/in.apt", std::ios::binary) << text; }
    static std::string Read(const std::string& path) { return ReadFile(path); }
    // The events without the journal's copy of each message shown by the error callback.
    std::vector<std::string> Seen() const {
        std::vector<std::string> out;
        const std::vector<std::string>& ev = rec.events;
        for (size_t k = 0; k < ev.size(); ++k) {
            bool copy = k + 1 < ev.size() && ev[k + 1].compare(0, 2, "E:") == 0 &&
                        ev[k + 1].size() > ev[k].size() && ev[k + 1].compare(ev[k + 1].size() - ev[k].size(), ev[k].size(), ev[k]) == 0 &&
                        ev[k + 1][ev[k + 1].size() - ev[k].size() - 1] == '|';
            if (!copy) out.push_back(ev[k]);
        }
        return out;
    }
    // The same without the journal's echo of input statements ("> ...").
    std::vector<std::string> Without(const std::string& prefix) const {
        // Works on the result of Seen, so copies of messages are gone too. An empty prefix matches
        // every event and would return nothing.
        std::vector<std::string> out;
        for (const std::string& e : Seen())
            if (e.compare(0, prefix.size(), prefix) != 0) out.push_back(e);
        return out;
    }

    GlVar ctx = nullptr;
    std::string dir;
    Record rec;
};

}  // namespace runtest
