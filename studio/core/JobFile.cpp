/*
 * Saves a debugging set-up as "Key=value" lines and restores it, reaching the run panes, the
 * project and the watch list through JobHost. ReadJobFile applies most lines as it meets them, so
 * order matters: Project comes before the lines that need an engine context, and a BreakCond
 * follows its BreakPoint. The journal and call-stack functions are separate: they add engine text
 * to one shared string and push or pop frames on the active document's stack.
 */
#include "core/JobFile.h"

#include "core/QuintarDoc.h"
#include "core/Services.h"
#include "core/StudioState.h"

#include "fw/File.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

namespace quintar {

namespace {

// The casts matter because std::isspace is undefined for negative char values, which bytes above
// 127 can be.
std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Text that does not start with a number gives 0, and trailing text is ignored, so "12abc" gives
// 12.
int ToInt(const std::string& s) { return std::atoi(s.c_str()); }

// "a,b,c" split at commas.
std::vector<std::string> Fields(const std::string& s, size_t maxFields) {
    std::vector<std::string> out;
    size_t start = 0;
    // Stops one short of the limit so the last field keeps its commas: "1,a,b.lst" with a limit of
    // 2 gives "1" and "a,b.lst". There is at least one field even for empty text, so callers may
    // read f[0] unchecked.
    while (out.size() + 1 < maxFields) {
        const size_t comma = s.find(',', start);
        if (comma == std::string::npos) break;
        out.push_back(s.substr(start, comma - start));
        start = comma + 1;
    }
    out.push_back(s.substr(start));
    return out;
}

bool Line(std::ostringstream& out, const std::string& text) {
    out << text << "\r\n";
    return true;
}

} // namespace

ZelLine* MacroLine(GlVar context, ZelMacro* macro, int number) {
    int n = 1;
    for (ZelLine* l = macro ? macro->first : nullptr; l; l = l->next, ++n) {
        // The first line after the head that the engine reports as a return ends the numbering and
        // gets no number itself. The head line is exempt.
        if (n > 1 && ZelAPI_POST_IsToReturn(context, l->text ? l->text : "")) return nullptr;
        if (n == number) return l;
    }
    return nullptr;
}

ZelLine* JobHost::SetMacroBreakpoint(CQuintarDoc& doc, ZelMacro* macro, int line, int kind) {
    ZelLine* l = MacroLine(doc.Context(), macro, line);
    if (!l) return nullptr;
    // bkCount is the number of lines with a breakpoint, so it changes just when a line goes
    // between zero and non-zero; from kind 1 to kind 2 it stays. WriteJobFile skips macros whose
    // count is 0, so the count must stay in step with the lines.
    if (l->bkKind == 0 && kind != 0) ++macro->bkCount;
    if (l->bkKind != 0 && kind == 0) --macro->bkCount;
    l->bkKind = kind;
    l->bkOneShot = 0;
    return l;
}

int WriteJobFile(const char* path, JobHost& host) {
    CQuintarDoc* doc = host.ActiveProject();
    GlVar ctx = doc ? doc->Context() : nullptr;
    const RunPaneModel& panes = host.Panes();
    // The whole text is built in memory and reaches the disk in the single write at the end.
    std::ostringstream out;
    Line(out, "*Zelcorp, Inc.");
    Line(out, "Version=1");
    Line(out, "Product=Quintar");
    const std::time_t now = std::time(nullptr);
    // The extra newline leaves a blank line in the file, which the reader skips because it has no
    // '='.
    Line(out, std::string("Date=") + std::asctime(std::localtime(&now))); // asctime ends in its own newline
    Line(out, std::string("Project=") + (ctx && ctx->settings->projName ? ctx->settings->projName : ""));
    Line(out, std::string("Apt=") + panes.inputFile.GetString());
    Line(out, std::string("Code=") + panes.outputFile.GetString());
    Line(out, "List=" + std::to_string(panes.createList ? 1 : 0) + "," + panes.listFile.GetString());
    Line(out, "DisplayOutput=" + std::to_string(panes.displayOutput ? 1 : 0));
    Line(out, "AptType=" + std::to_string(ctx ? ZelAPI_POST_GetCldataInp(ctx) : 0));
    {
        std::istringstream test(panes.testText.GetString());
        std::string l;
        while (std::getline(test, l)) {
            if (!l.empty() && l.back() == '\r') l.pop_back();
            // Empty test lines are dropped, so "a\r\n\r\nb" comes back from the file as
            // "a\r\nb\r\n".
            if (!l.empty()) Line(out, "Test=" + l);
        }
    }
    Line(out, "Debug=" + std::to_string(ctx ? ctx->debug->debuggerOn : 0));
    Line(out, "TapePost=" + std::to_string(Studio().emulatorMode));
    for (ZelMacro* m = ctx ? ZelAPI_POST_GetStPntm(ctx) : nullptr; m; m = m->next) {
        if (m->bkCount == 0 || !m->first) continue;
        int n = 1;
        for (ZelLine* l = m->first; l; l = l->next, ++n) {
            // Must number lines as MacroLine does, or a breakpoint would come back on a different
            // statement.
            if (n > 1 && ZelAPI_POST_IsToReturn(ctx, l->text ? l->text : "")) break;
            if (l->bkKind == 0) continue;
            Line(out, "BreakPoint=" + std::to_string(n) + "," + std::to_string(l->bkKind) + "," +
                          std::to_string(m->flags & 1) + "," + std::to_string((m->flags >> 1) & 1) + "," +
                          (m->first->text ? m->first->text : ""));
            // Has to follow its BreakPoint directly, since the reader gives the condition to the
            // breakpoint placed last.
            if (l->bkCond) Line(out, std::string("BreakCond=") + l->bkCond);
        }
    }
    std::string lines = "BreakLines=" + std::to_string(doc ? doc->AptBreakLines().size() : 0);
    if (doc)
        for (int b : doc->AptBreakLines()) lines += "," + std::to_string(b);
    Line(out, lines);
    if (std::vector<CString>* watch = host.WatchNames()) {
        for (const CString& name : *watch) {
            const std::string n = Upper(Trim(name.GetString()));
            if (!n.empty()) Line(out, "DebugVar=" + n);
        }
    }
    return fw::WriteFileAtomically(path, out.str()) ? 1 : 0;
}

int ReadJobFile(const char* path, JobHost& host) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return 0;
    int opened = 0;
    CString test;
    std::vector<CString> watch;
    ZelLine* pending = nullptr;
    RunPaneModel& panes = host.Panes();
    std::string raw;
    while (std::getline(in, raw)) { // whole lines, however long
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        const size_t eq = raw.find('=');
        if (eq == std::string::npos) continue;
        // Keys are matched without regard to case or surrounding blanks; the value keeps its
        // blanks, which may belong to a path or a test line.
        const std::string key = Upper(Trim(raw.substr(0, eq)));
        const std::string value = raw.substr(eq + 1);
        // Stays null until a Project line has opened one, so lines that need the engine are passed
        // over before that.
        CQuintarDoc* doc = opened ? host.ActiveProject() : nullptr;
        GlVar ctx = doc ? doc->Context() : nullptr;
        // Forgets the previous breakpoint first. If the new one cannot be placed, its condition is
        // then dropped instead of landing on the earlier line.
        if (key == "BREAKPOINT") pending = nullptr;
        if (key == "PROJECT") {
            // A project that does not open ends the read here, before the watch names and the test
            // text are replaced.
            if (!CheckFileCanOpen(value.c_str()) || !host.OpenProject(value.c_str())) return 0;
            opened = host.ActiveProject() != nullptr;
        } else if (key == "APT") {
            panes.inputFile = value.c_str();
        } else if (key == "CODE") {
            panes.outputFile = value.c_str();
        } else if (key == "LIST") {
            const auto f = Fields(value, 2);
            panes.createList = ToInt(f[0]) != 0;
            panes.listFile = f.size() > 1 ? f[1].c_str() : "";
        } else if (key == "DISPLAYOUTPUT") {
            panes.displayOutput = ToInt(value) != 0;
        } else if (key == "APTTYPE") {
            if (!ctx) continue;
            ZelAPI_POST_SetCldataInp(ctx, ToInt(value));
            host.SyncInputType(ToInt(value));
        } else if (key == "TEST") {
            test += value.c_str();
            test += "\r\n";
        } else if (key == "TAPEPOST") {
            if (!ctx) continue;
            ZelAPI_POST_SetEiSo2aPt(ctx, ToInt(value));
            Studio().emulatorMode = ToInt(value);
        } else if (key == "BREAKPOINT") {
            if (!ctx) continue;
            const auto f = Fields(value, 5);
            if (f.size() < 5) continue;
            const int line = ToInt(f[0]), kind = ToInt(f[1]);
            // Puts the two saved digits back into flag bits 0 and 1; "0,1" gives 2. Together with
            // the head line they pick the macro, so macros of the same name in different modes
            // stay apart.
            const unsigned bits = (ToInt(f[2]) ? 1u : 0u) | (ToInt(f[3]) ? 2u : 0u);
            for (ZelMacro* m = ZelAPI_POST_GetStPntm(ctx); m; m = m->next) {
                if ((m->flags & 3u) != bits || !m->first || !m->first->text || f[4] != m->first->text) continue;
                pending = host.SetMacroBreakpoint(*doc, m, line < 2 ? 2 : line, kind);
                break;
            }
        } else if (key == "BREAKCOND") {
            if (!ctx || !pending) continue;
            if (pending->bkCond) ZelAPI_POST_Free(reinterpret_cast<void**>(&pending->bkCond));
            // Allocated by the engine to match the ZelAPI_POST_Free above, with one byte more for
            // the terminator that the copy includes.
            pending->bkCond = ZelAPI_POST_GetCharMalloc(static_cast<int>(value.size()) + 1);
            std::memcpy(pending->bkCond, value.c_str(), value.size() + 1);
        } else if (key == "DEBUGVAR") {
            watch.push_back(value.c_str());
        } else if (key == "BREAKLINES") {
            if (!doc) continue;
            const auto f = Fields(value, std::string::npos);
            // Field 0 is the count, which is skipped; the fields themselves decide how many lines
            // are added.
            for (size_t i = 1; i < f.size(); ++i)
                if (!Trim(f[i]).empty()) doc->AddAptBreakLine(ToInt(f[i]));
        }
    }
    host.SetEmulatorMode(Studio().emulatorMode);
    // The names and the test text replace what was there, so a file without such lines empties
    // both.
    if (std::vector<CString>* names = host.WatchNames()) *names = watch;
    panes.testText = test;
    host.RefreshRunPanes();
    return opened;
}

CString& JournalText() {
    static CString text;
    return text;
}

namespace {
bool g_journalOpen = false;
} // namespace

void SetJournalPaneOpen(bool on) { g_journalOpen = on; }

void OnJournalText(const char* text) {
    // Text that arrives while the pane is closed is dropped, not kept for later.
    if (!g_journalOpen) return;
    JournalText() += text ? text : "";
    JournalText() += "\r\n";
}

namespace {
// Works on a private copy because ZelAPI_POST_ChopStart takes writable text. The result is a
// malloc block even for null or empty input, because OnCallStackChange releases it with std::free.
char* ChoppedCopy(const char* text) {
    std::string copy = text ? text : "";
    char* chopped = copy.empty() ? nullptr : ZelAPI_POST_ChopStart(copy.data());
    const std::string kept = chopped ? chopped : "";
    char* out = static_cast<char*>(std::malloc(kept.size() + 1));
    std::memcpy(out, kept.c_str(), kept.size() + 1);
    return out;
}
} // namespace

void PushCallStackFrame(const char* macro, const char* statement, void* data) {
    CQuintarDoc* doc = GetActiveProjectDoc();
    if (!doc) return;
    auto* frame = static_cast<CallStackFrame*>(std::calloc(1, sizeof(CallStackFrame))); // the document frees it
    frame->macroName = ChoppedCopy(macro);
    frame->statement = ChoppedCopy(statement);
    frame->data = data;
    // The new frame becomes the top: it points down to the old one, and its own `above` stays null
    // from calloc.
    frame->below = doc->CallStack();
    if (frame->below) frame->below->above = frame;
    doc->SetCallStack(frame);
}

void OnCallStackChange(int push, const char* macro, const char* statement, void* data) {
    if (push) return PushCallStackFrame(macro, statement, data);
    CQuintarDoc* doc = GetActiveProjectDoc();
    CallStackFrame* top = doc ? doc->CallStack() : nullptr;
    if (!top) return;
    // The document gets its new top before the old frame is freed, and null when that was the
    // last. A pop without a project or a frame is ignored above. `data` is not freed, as the frame
    // merely carries the pointer.
    doc->SetCallStack(top->below);
    if (top->below) top->below->above = nullptr;
    std::free(top->macroName);
    std::free(top->statement);
    std::free(top);
}

} // namespace quintar
