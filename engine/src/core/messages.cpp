#include "core/messages.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <vector>

#include "base/paths.h"
#include "base/text.h"
#include "core/callbacks.h"
#include "core/context.h"
#include "core/settings.h"

namespace zel {

namespace {

constexpr unsigned E = ZMSG_ERROR | ZMSG_FORMAT | ZMSG_LOG | ZMSG_SYSTEM;
constexpr unsigned W = ZMSG_WARNING | ZMSG_FORMAT | ZMSG_LOG | ZMSG_SYSTEM;

struct Builtin {
    int id;
    std::string_view text;  // measured once, not on every raise
    unsigned flags;
};

constexpr Builtin kMessages[] = {
    {1, "invalid argument in %s", E},
    {26, "no macro for statement %s", W},
    {30, "statement expected", E},
    {31, "unbalanced parentheses", E},
    {32, "unterminated text", E},
    {33, "%s without %s", E},
    {34, "missing %s", E},
    {35, "unknown statement %s", E},
    {36, "unknown option %s", E},
    {37, "wrong number of arguments for %s", E},
    {38, "label %s not found", E},
    {39, "unexpected character %c", E},
    {40, "undefined variable %s", E},
    {41, "number expected: %s", E},
    {42, "unknown member %s", E},
    {43, "index out of range: %s", E},
    {44, "%s does not match the syntax of %s", W},
    {45, "parametric solve failed at %s", E},
    {50, "input cannot be opened: %s", E},
    {51, "%s", ZMSG_FORMAT | ZMSG_LOG | ZMSG_SYSTEM},
    {52, "line too long: %s", E},
    {53, "library refused: %s", E},
    {54, "file cannot be written: %s", E},
    {55, "breakpoint line past the end of the macro%s", W},
    {56, "formula cannot be evaluated for %s", W},
    {57, "no table entry for %s", W},
    {58, "value out of range for %s", W},
    {59, "too many integer digits for %s", W},
    {60, "internal error in %s: %s", E},
    {61, "statement not available in this engine: %s", E},
    {62, "loop guard reached: %s", E | ZMSG_STOP},
    {63, "controller limit reached: %s", W},
    {64, "refused in a display evaluation: %s", E},
    {65, "a run is already in progress", E},
    {66, "too many codes in one block: %s", W},
    {67, "CL data type not supported: %s", E},
    {68, "file damaged: %s", E},
    {69, "file written by a newer version: %s", E},
    {70, "emulator error condition: %s", E},
    {71, "machine file format not supported: %s", E},
    {72, "machine mount cycle: %s", E},
    {73, "%s %s: %s more not shown (%s in all), the last: %s", ZMSG_FORMAT | ZMSG_LOG | ZMSG_SYSTEM},
};

constexpr int kMsgHeldBack = 73;

// Small numbers by a table made at compile time; the first definition of a number holds.
constexpr int kIndexedBuiltins = 128;
constexpr std::array<const Builtin*, kIndexedBuiltins> kBuiltinIndex = [] {
    std::array<const Builtin*, kIndexedBuiltins> t{};
    for (const Builtin& b : kMessages)
        if (b.id >= 0 && b.id < kIndexedBuiltins && !t[b.id]) t[b.id] = &b;
    return t;
}();

const Builtin* FindBuiltin(int id) {
    if (id >= 0 && id < kIndexedBuiltins) return kBuiltinIndex[id];
    for (const Builtin& b : kMessages)
        if (b.id == id) return &b;
    return nullptr;
}

struct LangEntry {
    int id;
    const char* text;
};

const LangEntry kLang[] = {
    {19, "Warning"},
    {26, "has no macro"},
    {378, "NC Files"},
    {379, "APT Files"},
    {380, "% done"},
    {384, "Syntax Files"},
    {385, "Open Syntax File"},
    {1104, "Post Projects"},
    {1105, "All Files"},
    {1106, "Open Project"},
    {1107, "Save Project As"},
    {1110, "Machine Files"},
    {1111, "Open Machine File"},
    {1112, "Job Files"},
    {1113, "Open Job File"},
    {1114, "Save Job File"},
    {1119, "Open Macro File"},
    {1120, "Import"},
    {1124, "Controller Files"},
    {1125, "Macro Files"},
    {1126, "Select Project"},
};

struct LangFile {
    std::string key;  // folder and language it was read for
    std::map<int, std::string> texts;
};

LangFile& Loaded() {
    static LangFile f;
    return f;
}

void LoadLanguage() {
    const ZelMfg& m = Mfg();
    std::string folder = m.LangDirectory ? m.LangDirectory : "";
    std::string key = folder + "|" + std::to_string(m.Language);
    LangFile& f = Loaded();
    if (f.key == key) return;
    f.key = key;
    f.texts.clear();
    if (folder.empty()) return;
    if (folder.back() != '/' && folder.back() != '\\') folder += '/';
    std::ifstream in(ResolveExisting((folder + "zel_" + std::to_string(m.Language) + ".txt").c_str()));
    std::string line;
    int count = 0;
    while (in && std::getline(in, line) && count < 100000) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t eq = line.find('=');
        if (eq == std::string::npos || eq == 0) continue;
        std::string num = line.substr(0, eq);
        if (!IsUnsignedInt(num.c_str()) || num.size() > 9) continue;
        f.texts[std::atoi(num.c_str())] = line.substr(eq + 1);
        ++count;
    }
}

const char* KindWord(unsigned flags) {
    return (flags & ZMSG_ERROR) ? "error" : (flags & ZMSG_WARNING) ? "warning" : "message";
}

// x == y; the usual one-letter names without a call.
inline bool SameText(std::string_view x, const std::string& y) {
    if (x.size() != y.size()) return false;
    if (x.empty()) return true;
    return x[0] == y[0] && (x.size() == 1 || std::memcmp(x.data() + 1, y.data() + 1, x.size() - 1) == 0);
}

struct RepeatCounts;
// The counts RaiseOne's repeat was last made ready on (null once they are gone), so that the repeat
// finds them without the context's part look-up.
RepeatCounts* g_repeatCounts = nullptr;

// How often each message number was shown in the run in progress.
struct RepeatCounts : ContextPart {
    ~RepeatCounts() override {
        if (g_repeatCounts == this) g_repeatCounts = nullptr;
    }
    struct Count {
        Count() = default;
        Count(const Count&) = delete;  // oneArg may point into the record
        Count& operator=(const Count&) = delete;
        // RaiseOne's repeat reads only these, kept together.
        int seen = 0;
        unsigned flags = 0;
        // args[0] when last was made from the built-in text with that one argument (RaiseOne's repeat), else
        // null; a short one is held in oneText.
        const char* oneArg = nullptr;
        unsigned oneFlags = 0;  // the built-in's flags, with oneArg
        char oneText[20] = {};
        void SetOne(const std::string& arg, unsigned builtinFlags) {
            if (arg.size() < sizeof oneText) {
                std::memcpy(oneText, arg.data(), arg.size());
                oneText[arg.size()] = 0;
                oneArg = oneText;
            } else {
                oneArg = arg.c_str();
            }
            oneFlags = builtinFlags;
        }
        std::string last;
        // What last was formatted from by a raise only counted (made false: not known).
        bool made = false;
        std::string format;
        const char* fixedFormat = nullptr;  // where format lies when it is a built-in text (never changes)
        std::vector<std::string> args;
        bool MadeFrom(std::string_view f, std::initializer_list<std::string_view> a) const {
            if (!made || a.size() != args.size()) return false;
            if ((f.data() != fixedFormat || f.size() != format.size()) && f != format) return false;
            auto it = args.begin();
            for (std::string_view x : a)
                if (!SameText(x, *it++)) return false;
            return true;
        }
    };
    bool counting = false;
    std::map<int, Count> counts;
    std::vector<int> order;  // numbers held back, in the order they first were
    // The counts of small numbers, found without a search (map nodes stay where they are).
    static constexpr int kIndexed = 128;
    std::array<Count*, kIndexed> index{};
    void OnInitial() override {
        counting = false;
        Clear();
    }
    void Clear() {
        counts.clear();
        order.clear();
        index.fill(nullptr);
    }
    Count& Of(int number) {
        if (number < 0 || number >= kIndexed) return counts[number];
        Count*& c = index[static_cast<size_t>(number)];
        if (!c) c = &counts[number];
        return *c;
    }
};

// Every raise asks for the counts: the look-up in line.
[[gnu::always_inline]] inline RepeatCounts& CountsOf(GlVar ctx) { return PartInLine<RepeatCounts>(ctx); }

// False when the message is to be counted only; its text then goes into the count (text takes
// the one it replaces).
bool ShowRepeat(GlVar ctx, int number, unsigned flags, std::string& text) {
    RepeatCounts& rc = CountsOf(ctx);
    if (!rc.counting) return true;
    RepeatCounts::Count& c = rc.Of(number);
    if (++c.seen <= kShownRepeats) return true;
    if (c.seen == kShownRepeats + 1) rc.order.push_back(number);
    c.flags = flags;
    c.last.swap(text);
    c.made = false;
    c.oneArg = nullptr;
    return false;
}

RunMessageHooks& Hooks() {
    static RunMessageHooks hooks;
    return hooks;
}

std::string MacroHead(GlVar ctx) {
    if (!ctx || !ctx->run || !ctx->run->curMacro) return std::string();
    const ZelMacro* m = ctx->run->curMacro;
    if (m->name && m->name->text) return m->name->text;
    return std::string();
}

}  // namespace

namespace {

// FormatText appended to out.
void AppendFormatted(std::string& out, std::string_view format, std::initializer_list<std::string_view> args) {
    auto arg = args.begin();
    const char* p = format.data();
    const char* end = p + format.size();
    while (p < end) {
        const char* pct = static_cast<const char*>(std::memchr(p, '%', static_cast<size_t>(end - p)));
        if (!pct || pct + 1 >= end) {  // a last "%" stays as it is
            out.append(p, static_cast<size_t>(end - p));
            break;
        }
        out.append(p, static_cast<size_t>(pct - p));
        switch (pct[1]) {
        case '%':
            out += '%';
            p = pct + 2;
            break;
        case 's':
        case 'd':
        case 'i':
        case 'f':
        case 'g':
        case 'c':
            if (arg != args.end()) out.append(*arg++);
            p = pct + 2;
            break;
        default:
            out += '%';
            p = pct + 1;
        }
    }
}

// The text of a raised message is made in a buffer kept from raise to raise (one per nesting level:
// a callback may raise in turn), so that raising allocates nothing once the buffers have grown.
constexpr int kTextSlots = 4;
constexpr size_t kKeptCapacity = 4096;
thread_local std::string t_textSlots[kTextSlots];
thread_local int t_textDepth = 0;

class TextSlot {
public:
    TextSlot() : depth_(t_textDepth++) {
        text_ = depth_ < kTextSlots ? &t_textSlots[depth_] : &own_;
        text_->clear();
    }
    ~TextSlot() {
        --t_textDepth;
        if (text_->capacity() > kKeptCapacity) std::string().swap(*text_);  // a long text is not kept
    }
    TextSlot(const TextSlot&) = delete;
    TextSlot& operator=(const TextSlot&) = delete;
    std::string& text() { return *text_; }

private:
    int depth_;
    std::string own_;
    std::string* text_;
};

}  // namespace

std::string FormatText(std::string_view format, std::initializer_list<std::string_view> args) {
    std::string out;
    out.reserve(format.size() + 32);
    AppendFormatted(out, format, args);
    return out;
}

namespace {

// The text of a message as MessageText gives it: a view of the stored text, or of own when the
// text had to be made.
std::string_view MessageFormat(GlVar ctx, int number, unsigned& flags, std::string& own) {
    const Builtin* b = FindBuiltin(number);
    flags = b ? b->flags : (number >= 1000 ? (ZMSG_ERROR | ZMSG_FORMAT) : E);
    std::string_view text;
    if (b) {
        text = b->text;
    } else {
        own = "message " + std::to_string(number);
        text = own;
    }
    if (ctx && ctx->prj) {
        for (const ZelMessage* m = ctx->prj->messages; m; m = m->prev)
            if (m->id == number) {
                flags = m->flags;
                if (m->text) text = m->text;
                break;
            }
    }
    char* fromCallback = Invoke<char*>(Callbacks().getCstring, nullptr, number);
    if (fromCallback) {
        own = fromCallback;
        std::free(fromCallback);
        text = own;
    }
    return text;
}

}  // namespace

std::string MessageText(GlVar ctx, int number, unsigned* flags) {
    unsigned f = 0;
    std::string own;
    std::string_view text = MessageFormat(ctx, number, f, own);
    if (flags) *flags = f;
    return text.data() == own.data() ? std::move(own) : std::string(text);
}

void MessageToStderr(int number, unsigned flags, const std::string& text, const std::string& where) {
    const char* program = program_invocation_short_name;
    std::fprintf(stderr, "%s: %s%s %d: %s\n", program && *program ? program : "zelengine", where.c_str(),
                 KindWord(flags), number, text.c_str());
}

void BeginRunMessages(GlVar ctx) {
    RepeatCounts& rc = CountsOf(ctx);
    rc.OnInitial();
    rc.counting = true;
}

void ReportHeldBackMessages(GlVar ctx) {
    RepeatCounts& rc = CountsOf(ctx);
    if (!rc.counting) return;
    rc.counting = false;
    unsigned flags = 0;
    std::string format = MessageText(ctx, kMsgHeldBack, &flags);
    for (int number : rc.order) {
        const RepeatCounts::Count& c = rc.counts[number];
        std::string text = FormatText(format, {KindWord(c.flags), std::to_string(number),
                                               std::to_string(c.seen - kShownRepeats), std::to_string(c.seen), c.last});
        if (flags & ZMSG_LOG) InvokeVoid(Callbacks().journal, text.c_str());
        if (!InvokeVoid(Callbacks().error, "", text.c_str())) MessageToStderr(kMsgHeldBack, flags, text);
    }
    rc.Clear();
}

namespace {

constexpr unsigned kDecorated = ZMSG_LINE | ZMSG_COMMAND | ZMSG_MACRO | ZMSG_STATEMENT;
constexpr unsigned kActed = ZMSG_STOP | ZMSG_PPRINT | ZMSG_LIST | ZMSG_ERROR;

// A message of a run that is only counted (shown kShownRepeats times already) and that no hook
// acts on: counted, its text kept as the last, and nothing else. False for any other message, with
// nothing changed. fixed: format is a built-in text.
bool CountOnly(GlVar ctx, int number, unsigned flags, std::string_view format,
               std::initializer_list<std::string_view> args, bool fixed = false) {
    if (!ctx || (flags & (kDecorated | kActed | ZMSG_DEBUG)) || ctx->settings->skipError) return false;
    RepeatCounts& rc = CountsOf(ctx);
    if (!rc.counting) return false;
    RepeatCounts::Count& c = rc.Of(number);
    if (c.seen < kShownRepeats) return false;
    if (flags & ZMSG_WARNING) ++ctx->run->warnings;
    if (++c.seen == kShownRepeats + 1) rc.order.push_back(number);
    c.flags = flags;
    if (flags & ZMSG_FORMAT) {
        if (!c.MadeFrom(format, args)) {  // the same message again mostly has the same arguments
            c.last.clear();
            AppendFormatted(c.last, format, args);
            c.format.assign(format);
            c.fixedFormat = fixed ? format.data() : nullptr;
            c.args.assign(args.begin(), args.end());
            c.made = true;
            c.oneArg = nullptr;
            if (fixed && c.args.size() == 1) {
                c.SetOne(c.args[0], flags);
                g_repeatCounts = &rc;
            }
        }
    } else {
        c.last.assign(format);
        c.made = false;
        c.oneArg = nullptr;
    }
    return true;
}

}  // namespace

void Raise(GlVar ctx, int number, std::initializer_list<std::string_view> args) {
    if (ctx && !IsContext(ctx)) ctx = nullptr;
    // Without project messages and a text callback the text is the built-in one: a message only
    // counted is done without the general look-up.
    if (ctx && (!ctx->prj || !ctx->prj->messages) && !Callbacks().getCstring)
        if (const Builtin* b = FindBuiltin(number); b && CountOnly(ctx, number, b->flags, b->text, args, true)) return;
    unsigned flags = 0;
    std::string own;
    std::string_view format = MessageFormat(ctx, number, flags, own);
    if (CountOnly(ctx, number, flags, format, args)) return;
    TextSlot slot;
    std::string& text = slot.text();
    if (flags & ZMSG_FORMAT)
        AppendFormatted(text, format, args);
    else
        text.append(format);
    std::string where;
    if (ctx) {
        if (flags & ZMSG_ERROR) ++ctx->run->errors;
        if (flags & ZMSG_WARNING) ++ctx->run->warnings;
        const RunMessageHooks& hooks = Hooks();
        if (hooks.decorate && (flags & kDecorated) && !ctx->settings->skipError) hooks.decorate(ctx, flags, text);
        if (hooks.act && (flags & kActed)) hooks.act(ctx, number, flags, text, !ctx->settings->skipError);
        if (ctx->settings->skipError) return;
        if (flags & ZMSG_DEBUG) ctx->debug->breakRequest = 1;
        if (!ShowRepeat(ctx, number, flags, text)) return;
        if (hooks.locate && (flags & (ZMSG_ERROR | ZMSG_WARNING))) where = hooks.locate(ctx);
    }
    // A located message carries its place, kind and number in its text.
    std::string located;
    if (!where.empty()) located = where + KindWord(flags) + " " + std::to_string(number) + ": " + text;
    const std::string& shown = where.empty() ? text : located;
    CallbackSlots& cb = Callbacks();
    if (flags & ZMSG_LOG) InvokeVoid(cb.journal, shown.c_str());
    if (flags & (ZMSG_ERROR | ZMSG_WARNING)) {
        std::string head = MacroHead(ctx);
        if (!InvokeVoid(cb.error, head.c_str(), shown.c_str()) && !(flags & ZMSG_DIALOG))
            MessageToStderr(number, flags, text, where);
    }
    if (flags & ZMSG_DIALOG) {
        int icon = (flags & ZMSG_ERROR) ? ZMB_ICONSTOP : (flags & ZMSG_WARNING) ? ZMB_ICONWARNING
                                                                              : ZMB_ICONINFORMATION;
        if (!cb.messageBox || CallbackDepth() >= kMaxCallbackDepth)
            MessageToStderr(number, flags, text, where);
        else
            Invoke<int>(cb.messageBox, ZID_OK, shown.c_str(), static_cast<const char*>(nullptr),
                        static_cast<int>(ZMB_OK), icon);
    }
}

namespace {

// x == y, byte by byte up to their ends (the texts are short).
inline bool SameCText(const char* x, const char* y) {
    for (size_t k = 0;; ++k) {
        if (x[k] != y[k]) return false;
        if (!x[k]) return true;
    }
}

}  // namespace

namespace {

// RaiseOne the general way.
[[gnu::noinline]] void RaiseOneArg(GlVar ctx, int number, const char* arg) { Raise(ctx, number, {arg ? arg : ""}); }

// The callbacks' record (it never moves), for RaiseOne's repeats; null until this file's
// initialisation has run.
CallbackSlots* const g_callbacks = &Callbacks();

}  // namespace

void RaiseOne(GlVar ctx, int number, const char* arg) {
    // The common repeat: a built-in message past its shown repeats, its text made from this argument
    // last time, on the counts a repeat was last made ready on. Everything CountOnly looks at is
    // checked, the count first (one never counted has no index entry); anything else (numbers past
    // the indexed built-ins, other counts, a context not the one last told live) goes the usual way.
    // A part's ctx is never null; a null argument (an empty one) goes the usual way.
    // A count's oneArg is set only by CountOnly's built-in way, which has told the built-in's flags
    // (a formatted message no hook acts on, kept as oneFlags) and counted it past its shown repeats.
    static_assert(kIndexedBuiltins <= RepeatCounts::kIndexed);
    RepeatCounts* rc = g_repeatCounts;
    if (arg && rc && rc->ctx == ctx && ctx == detail::g_lastLive && ctx->magic == ZEL_CONTEXT_MAGIC &&
        static_cast<unsigned>(number) < static_cast<unsigned>(kIndexedBuiltins)) {
        RepeatCounts::Count* c = rc->index[static_cast<size_t>(number)];
        if (c && c->oneArg && rc->counting && (!ctx->prj || !ctx->prj->messages) && !ctx->settings->skipError &&
            g_callbacks && !g_callbacks->getCstring && SameCText(arg, c->oneArg)) {
            const unsigned flags = c->oneFlags;
            if (flags & ZMSG_WARNING) ++ctx->run->warnings;
            ++c->seen;
            c->flags = flags;
            return;
        }
    }
    RaiseOneArg(ctx, number, arg);
}

void SetRunMessageHooks(const RunMessageHooks& hooks) { Hooks() = hooks; }

void InvalidArgument(const char* function) {
    Raise(CurrentContext(), kMsgInvalidArgument, {function ? function : "?"});
}

void NotAvailableYet(GlVar ctx, const char* function) {
    std::string what = std::string(function ? function : "?") + " (not available yet)";
    Raise(ctx, kMsgNotAvailable, {what});
}

const char* LangText(int number) {
    static std::string buffer;
    LoadLanguage();
    auto& texts = Loaded().texts;
    if (auto it = texts.find(number); it != texts.end()) {
        buffer = it->second;
        return buffer.c_str();
    }
    for (const LangEntry& e : kLang)
        if (e.id == number) {
            buffer = e.text;
            return buffer.c_str();
        }
    if (const Builtin* b = FindBuiltin(number)) {
        buffer = b->text;
        return buffer.c_str();
    }
    buffer.clear();
    return buffer.c_str();
}

char* LangFilter(char* filter) {
    if (!filter) return filter;
    for (char* p = filter; *p; ++p)
        if (*p == '\n') *p = '|';
    return filter;
}

}  // namespace zel
