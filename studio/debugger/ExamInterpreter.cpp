/*
 * Carries out the examine command and turns engine data into text entries for display.
 * RunExamCommand splits the command into tokens, asks the engine for the code of each and calls
 * the matching list function; what has no code of its own is evaluated as an expression or a
 * wildcard. The entries gather in ctx->output->examine, mostly as a name, a newline and a value,
 * and TakeExamList moves them out and empties the list. BuildOutputListing fills the same list
 * with output blocks, so each listing should be taken before the next is built.
 */
#include "debugger/ExamInterpreter.h"

#include "debugger/EngineInterface.h"

#include "core/QuintarDoc.h"
#include "core/Services.h"
#include "core/StudioState.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>

namespace quintar {

namespace {

// Shown for a missing value and for a value kind that ExamValueText does not know.
constexpr const char* kUndefined = "*** UNDEFINED ***";
// ListManipulate scans this many slots without asking the engine for a count, so the slot array
// must be at least this long.
constexpr int kManipulateSlots = 400;

// Codes ZelAPI_POST_ZelgEtRes answers for a token. They must match the engine's numbering; a code
// not listed here sends the token to ListOther.
enum ExamCode {
    kFunction = 67,
    kGlobal = 68,
    kNumbers = 69,
    kWords = 70,
    kTape = 71,
    kRegister = 75,
    kMode = 76,
    kMode2 = 77,
    kSystem = 80,
    kSolution = 93,
    kMachine = 94,
    kPerform = 115,
    kParams = 121,
    kHook = 149,
    kReadParams = 155,
    kReadWords = 156,
    kReadNumbers = 157,
    kWplane = 218,
    kManipulate = 304,
    kTokenize = 334,
};

GlVar ActiveContext() {
    CQuintarDoc* doc = GetActiveProjectDoc();
    return doc ? doc->Context() : nullptr;
}

void Append(GlVar ctx, const std::string& entry) {
    ctx->output->examine = ZelAPI_POST_AddToList(ctx->output->examine, entry.c_str());
}

// Joins with commas and no blanks: 1, 2 and 3 give "1.000000,2.000000,3.000000".
std::string Reals(const double* v, int n) {
    std::string out;
    char buf[64];
    for (int i = 0; i < n; ++i) {
        std::snprintf(buf, sizeof buf, i ? ",%f" : "%f", v[i]);
        out += buf;
    }
    return out;
}

// The format must take exactly one double. Text beyond 63 characters is cut, which %f reaches only
// with very large numbers.
std::string Printf(const char* format, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

// Null text matches nothing, while an empty prefix matches any text.
bool StartsWith(const char* text, const std::string& prefix) {
    return text && std::strncmp(text, prefix.c_str(), prefix.size()) == 0;
}

ZelEnv* GlobalEnv(GlVar ctx) {
    return ctx->work ? ctx->work->global : nullptr;
}

// Null while the top frame is also the bottom one, so local variables are found only in a frame
// above it.
ZelEnv* CurrentEnv(GlVar ctx) {
    const ZelCallFrames* f = ctx->frames;
    return f && f->top && f->top != f->bottom ? f->top->env : nullptr;
}

// Lists the variables whose name begins with the prefix. A modeBit of 0 takes them all; otherwise
// the variable must carry that flag. A null environment lists nothing.
void ListFamily(GlVar ctx, ZelEnv* env, const std::string& prefix, unsigned modeBit = 0) {
    for (ZelVariable* v = env ? env->first : nullptr; v; v = v->next)
        if (StartsWith(v->name, prefix) && (!modeBit || (v->flags & modeBit)))
            FormatExamValue(v->name, v->value);
}

// Null for a place without a word; ListHooks then prints blanks.
const char* PlaceWord(int place) {
    switch (place) {
    case 0:
        return "BEFORE";
    case 1:
        return "AFTER";
    case 2:
        return "INCLUDE";
    case 10:
        return "BGOTO";
    case 11:
        return "AGOTO";
    case 20:
        return "BCIRCLE";
    case 21:
        return "ACIRCLE";
    case 22:
        return "CYCLE";
    default:
        return nullptr;
    }
}

std::string Blanks(int n) {
    return std::string(static_cast<size_t>(n), ' ');
}

// Each hook gives five entries: name, macro, condition, place and state. Missing values are filled
// with blanks instead of being left out, so the entries stay in step.
void ListHooks(GlVar ctx) {
    for (const ZelHook* h = ctx->work ? ctx->work->hooks : nullptr; h; h = h->next) {
        const auto field = [](const char* text) { return text ? Blanks(6) + text : std::string(" "); };
        Append(ctx, std::string("Name\n") + (h->name ? h->name : " "));
        Append(ctx, Blanks(4) + "Macro\n" + field(h->macro));
        Append(ctx, Blanks(4) + "Condition\n" + field(h->condition));
        const char* place = PlaceWord(h->place);
        Append(ctx, Blanks(4) + "Place\n" + (place ? Blanks(6) + place : Blanks(11)));
        const char* state = h->state == 0 ? "OFF" : h->state == 1 ? "ON" : h->state == 2 ? "ONCE" : nullptr;
        Append(ctx, Blanks(4) + "Active\n" + (state ? Blanks(6) + state : Blanks(9)));
    }
}

void ListSolutions(GlVar ctx) {
    const ZelWork* w = ctx->work;
    for (int i = 0; w && w->solutions && i < w->nsolutions; ++i) {
        const ZelSolution& s = w->solutions[i];
        std::string entry = s.name ? s.name : "";
        if (s.value) {
            entry += "\n";
            if (s.value->kind == ZV_REAL)
                entry += Printf("%f", s.value->u.d);
            else if (s.value->kind == ZV_INT)
                entry += std::to_string(s.value->u.i);
            else if (s.value->kind == ZV_TEXT && s.value->u.s)
                entry += s.value->u.s;
        }
        if (s.info) entry += std::string("\n") + s.info;
        // Name, value and info share the 64 characters: a name of 10 and its newline leave 53 for
        // the rest.
        Append(ctx, entry.substr(0, 64));
    }
}

// The values of one list of the current (or the second) statement record: its numbers (kind 1),
// its words (kind 4) or every parameter, each under the command's word.
void ListStatementValues(GlVar ctx, int code, const std::string& token) {
    // The three read codes take their values from readStmt, the other three from curStmt.
    const bool second = code == kReadNumbers || code == kReadWords || code == kReadParams;
    const ZelStatement* stmt = ctx->run ? (second ? ctx->run->readStmt : ctx->run->curStmt) : nullptr;
    // Kind 0 remains for the two parameter codes and lets every parameter through.
    int kind = 0;
    if (code == kNumbers || code == kReadNumbers) kind = 1;
    if (code == kWords || code == kReadWords) kind = 4;
    for (int i = 0; stmt && stmt->params && i < stmt->nparams; ++i) {
        const ZelParam& p = stmt->params[i];
        if (kind && p.kind != kind) continue;
        // The value only borrows p.text. That is enough because FormatExamValue builds its own
        // string before the record goes out of scope.
        ZelValue value{};
        if (p.kind == 1) {
            value.kind = ZV_REAL;
            value.u.d = p.d;
        } else {
            value.kind = ZV_TEXT;
            value.u.s = p.text;
        }
        FormatExamValue(token.c_str(), &value);
    }
}

// One entry per mode group; a group without a named current member is listed as NOT DEFINED.
void ListModes(GlVar ctx) {
    for (const ZelModeGroup* g = ctx->prj ? ctx->prj->groups : nullptr; g; g = g->next) {
        const std::string name = g->name ? g->name : "";
        if (g->current && g->current->name)
            Append(ctx, "MODE." + name + "\n" + g->current->name);
        else
            Append(ctx, "MODE." + name + "\nNOT DEFINED");
    }
}

void ListPerformLevels(GlVar ctx) {
    if (!Studio().emulatorMode) return;
    auto levels = std::make_unique<ZelPerformLevel>();
    if (!ZelAPI_POST_pErformLevel(ctx, levels.get())) return;
    // current is the index of the deepest level, so the loop includes it: 2 lists levels 0, 1 and
    // 2. The limit keeps the index inside the array, and a negative value lists nothing.
    const int last = std::min(levels->current, static_cast<int>(std::size(levels->level)) - 1);
    for (int i = 0; i <= last; ++i) {
        const ZelStatement* cmd = levels->level[i].cmd;
        const char* name = cmd ? cmd->text : nullptr;
        Append(ctx, std::string("Perform \nCall : ") + (name ? name : "") + "\nRepeat " +
                        std::to_string(levels->level[i].repeat));
    }
}

// The counterpart of ListPerformLevels, which needs emulator mode: this one lists nothing in that
// mode or without a machine.
void ListWorkingPlane(GlVar ctx) {
    if (Studio().emulatorMode || !ctx->mach) return;
    const ZelWPlane& wp = ctx->mach->wplane;
    const unsigned f = wp.flags;
    for (const char* line : {"WORKING PLANE DEFINITION \n", "------------------ \n"})
        Append(ctx, line);
    Append(ctx, std::string("ACTIVE \n") + (f & 0x1 ? " ON " : " OFF"));
    if (f & 0x1) {
        // The first matching flag wins, in the order 0x8, 0x100, 0x20; with none of them set the
        // MATRIX BY entry is left out.
        const char* by = f & 0x8     ? " TOOL DIRECTION "
                         : f & 0x100 ? "  IJK VECTOR "
                         : f & 0x20  ? " USER DEFINED PLANE"
                                     : nullptr;
        if (by) Append(ctx, std::string("MATRIX BY \n") + by);
    }
    Append(ctx, std::string("ROTARY AXES \n") + (f & 0x200 ? " INDEPENDENT " : " DEPENDENT "));
    Append(ctx, std::string("MATRIX \n") + (f & 0x400 ? " BACK " : " STRAIGHT "));
    for (const char* line : {"", "WORKING PLANE AXES \n", "------------------ \n"})
        Append(ctx, line);
    // The record holds three axes; a count beyond them reads no further.
    const int axes = std::min(wp.naxes, static_cast<int>(std::size(wp.axes)) - 1);
    // naxes serves as the highest index, not as a count: 1 lists axes 0 and 1.
    for (int i = 0; i <= axes; ++i) {
        const ZelWPlaneAxis& a = wp.axes[i];
        if (!a.name[0]) continue;
        char value[128];
        std::snprintf(value, sizeof value, " %f,%f,%f", a.vec[0], a.vec[1], a.vec[2]);
        // The name sits in a fixed array that may be filled to its last character, so its length
        // is bounded instead of relying on a terminator.
        Append(ctx, std::string(a.name, strnlen(a.name, sizeof a.name)) + " \n" + value);
    }
    for (const char* line : {"", "WORKING PLANE MATRIX \n", "------------------ \n"})
        Append(ctx, line);
    const char rows[] = {'A', 'B', 'C'};
    // Twelve entries, row by row from A[0] to C[3].
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) {
            char entry[64];
            std::snprintf(entry, sizeof entry, "%c[%i] \n %f", rows[r], c, wp.m[r][c]);
            Append(ctx, entry);
        }
}

std::string AxisName(const ZelAxis* axis) {
    return axis && axis->name ? axis->name : "";
}

// Prints the common fields first and then those of the slot's type. Deeper indentation stands for
// nesting, and INDEX counts from 1, so slot 0 is shown as 1.
void ListManipulateSlot(GlVar ctx, int index, const ZelManipSlot& s) {
    const auto entry = [&](int indent, const char* name, const std::string& value) {
        Append(ctx, Blanks(indent) + name + "\n" + value);
    };
    const auto flag = [&](unsigned bit) { return std::string(s.flags & bit ? "1" : "0"); };
    static const char* const kTypes[] = {"", "ORIGIN", "SCALE", "MIRROR", "ROTATE", "SKEW"};
    entry(8, "NAME", s.name ? s.name : "");
    entry(12, "INDEX", std::to_string(index + 1));
    entry(12, "SUBGROUP", std::to_string(s.subgroup));
    entry(12, "FORCE", flag(0x4));
    entry(12, "INCR", flag(0x8));
    // The range test also guards the array access: a type outside 1 to 5 prints an empty name.
    entry(12, "TYPE", s.type >= 1 && s.type <= 5 ? kTypes[s.type] : "");
    entry(12, "ON", flag(0x1));
    const auto real = [](double v) { return Printf("%f", v); };
    switch (s.type) {
    case 1:
        // Just the positions with an axis assigned are printed, each with the value at the same
        // index.
        for (int i = 0; i < 15; ++i)
            if (s.axis[i]) Append(ctx, Blanks(20) + AxisName(s.axis[i]) + "\n" + real(s.a[i]));
        break;
    case 2:
    // Mirror shares the scale listing but has no factor, hence the test for type 2 below.
    case 3:
        for (int i = 0; i < 15; ++i) {
            if (!s.axis[i]) continue;
            entry(20, "Axis", AxisName(s.axis[i]));
            entry(20, "Center", real(s.a[i]));
            if (s.type == 2) entry(20, "Scale", real(s.b[i]));
        }
        break;
    case 4: {
        entry(20, "Center", "");
        for (int i = 0; i < 3; ++i)
            entry(24, i == 0 ? "X" : i == 1 ? "Y" : "Z", real(s.centre[i]));
        entry(20, "Direction", "");
        for (int i = 0; i < 3; ++i)
            entry(24, i == 0 ? "I" : i == 1 ? "J" : "K", real(s.dir[i]));
        entry(24, "Angle", real(s.angle));
        entry(20, "Matrix", "");
        // Each matrix row becomes one entry with an empty name, its four numbers parted by two
        // blanks.
        for (const auto& row : s.m) {
            char text[160];
            std::snprintf(text, sizeof text, "%f  %f  %f  %f", row[0], row[1], row[2], row[3]);
            entry(24, "", text);
        }
        entry(24, "X Axis", AxisName(s.rotAxes[0]));
        entry(24, "Y Axis", AxisName(s.rotAxes[1]));
        entry(24, "Z Axis", AxisName(s.rotAxes[2]));
        entry(24, "Dependent", std::to_string(s.dependent));
        entry(24, "Back Matrix", s.rotFlags & 0x1 ? "1" : "0");
        entry(24, "Identity", s.rotFlags & 0x2 ? "1" : "0");
        break;
    }
    case 5: {
        const char* const axes[] = {"Axis 1", "Axis 2", "Axis 3"};
        for (int i = 0; i < 3; ++i)
            entry(20, axes[i], AxisName(s.skewAxes[i]));
        const char* const titles[] = {"From Direction X", "From Direction Y", "From Direction Z",
                                      "To Direction X",   "To Direction Y",   "To Direction Z"};
        for (int t = 0; t < 6; ++t) {
            entry(20, titles[t], "");
            // Titles 0 to 2 read skewFrom and 3 to 5 read skewTo: title 4, "To Direction Y", takes
            // skewTo[1].
            const double* d = t < 3 ? s.skewFrom[t] : s.skewTo[t - 3];
            entry(24, "I", real(d[0]));
            entry(24, "J", real(d[1]));
            entry(24, "K", real(d[2]));
        }
        break;
    }
    default:
        break;
    }
}

// Goes through the slots once for each of the six pairs of before/after and order, so the output
// is grouped although the array is not sorted. Headings appear even when no slot belongs under
// them.
void ListManipulate(GlVar ctx) {
    const ZelManipSlot* slots = ctx->work ? ctx->work->manip : nullptr;
    if (!slots) return;
    const char* const orders[] = {"1st in order", "2nd in order", "3rd in order"};
    for (const bool before : {true, false}) {
        Append(ctx, before ? "All Maniplate Data apply before cutter compensation"
                           : "All Maniplate Data apply after cutter compensation");
        for (int order = 1; order <= 3; ++order) {
            Append(ctx, std::string("\t ") + orders[order - 1] + " ");
            for (int i = 0; i < kManipulateSlots; ++i) {
                const ZelManipSlot& s = slots[i];
                // Flag 0x2 marks a slot applied before compensation. Type 0 is an unused slot, and
                // an order outside 1 to 3 matches no pass.
                if (s.type == 0 || s.order != order || ((s.flags & 0x2) != 0) != before) continue;
                ListManipulateSlot(ctx, i, s);
                Append(ctx, "");
            }
        }
    }
}

// The tape index of a token: the text inside the brackets of a "TAPE.x[...]" variable.
std::string TapeIndex(const ZelGramToken* t) {
    // Reads t->def unchecked; ListTokens has tested it before calling.
    if (!(t->def->flags1 & 0x8000000) || !t->tapeVar) return "";
    const std::string var = t->tapeVar;
    const size_t open = var.find('[');
    // The prefix test comes first, so back() is never called on an empty string.
    if (var.rfind("TAPE.", 0) != 0 || open == std::string::npos || var.back() != ']') return "";
    // In "TAPE.X[12]" the bracket is at 6 and the size is 10, so 10 - 2 - 6 = 2 characters are
    // taken: "12". At most 99 are kept.
    return var.substr(open + 1, std::min<size_t>(var.size() - 2 - open, 99));
}

void ListTokens(GlVar ctx) {
    if (!Studio().emulatorMode || !ctx->work || !ctx->work->tokens) return;
    ZelGramSym* grammar = ctx->prj ? ctx->prj->grammar : nullptr;
    // Chooses the tokens of a pass: 0 takes those flagged as first, 2 those flagged as last, and 1
    // those with neither flag. Within a pass the engine's order is kept.
    const auto pass = [](unsigned flags, int n) {
        const bool first = flags & 0x1000000, last = flags & 0x2000000;
        return n == 0 ? first : n == 2 ? last : !first && !last;
    };
    for (int n = 0; n < 3; ++n)
        for (ZelGramToken* t = ctx->work->tokens; t; t = t->next) {
            if (!t->def || !t->def->sysSymbol || !*t->def->sysSymbol || !pass(t->def->flags1, n)) continue;
            // Starts empty, so the entry simply has no user name when none is written.
            char user[256] = "";
            ZelAPI_POST_GetGramUserName(grammar, t, 1, user);
            if (t->value)
                Append(ctx, std::string(t->def->sysSymbol) + TapeIndex(t) + user + "\n" + t->value);
            else
                Append(ctx, std::string(t->def->sysSymbol) + user + "\n");
        }
}

// Gives the current statement's text and then the local variables of the top frame. The bottom
// frame has no locals to show here.
void ListStatement(GlVar ctx) {
    const ZelStatement* stmt = ctx->run ? ctx->run->curStmt : nullptr;
    if (stmt) {
        EngineText text(ZelAPI_POST_gCldTxt(const_cast<ZelStatement*>(stmt)));
        Append(ctx, std::string("Statement: ") + text.c_str());
    } else {
        Append(ctx, "Statement: ");
    }
    const ZelCallFrames* f = ctx->frames;
    if (!f || !f->top || f->top == f->bottom) return;
    const ZelStrNode* n = f->top->localNames;
    // Walks to the tail and then back along prev, so names stored as A, B, C are listed as C, B,
    // A.
    while (n && n->next)
        n = n->next;
    for (; n; n = n->prev)
        if (n->text) FormatExamValue(n->text, ZelAPI_POST_EnvGetVar(ctx, n->text, 1));
}

// Tries the readings of a token in turn: the statement listing, an expression, a wildcard, and at
// last an undefined name.
void ListOther(GlVar ctx, std::string token) {
    if (token == "ALL" || token.empty()) return ListStatement(ctx);
    // Evaluation comes before the wildcard, so a product such as A*B shows its value; the star
    // counts as a wildcard only when evaluation fails.
    EngineValue value(ZelAPI_POST_EvAluaTe(ctx, token.c_str()));
    if (value) return FormatExamValue(token.c_str(), value.get());
    const size_t star = token.find('*');
    if (star != std::string::npos) {
        // Only the part before the first star matters: "GLOBAL.AB*" lists the global variables
        // beginning with "GLOBAL.AB". Other prefixes search the current frame's variables, which
        // gives nothing when there is no such frame.
        const std::string prefix = token.substr(0, star);
        const bool global = StartsWith(prefix.c_str(), "SYSTEM.") || StartsWith(prefix.c_str(), "GLOBAL.") ||
                            StartsWith(prefix.c_str(), "TAPE.");
        return ListFamily(ctx, global ? GlobalEnv(ctx) : CurrentEnv(ctx), prefix);
    }
    FormatExamValue(token.c_str(), nullptr);
}

} // namespace

// Drops the command word and splits the rest at commas, keeping blanks: "EXAM A, B" gives "A" and
// " B". A blank command gives no token at all.
std::vector<std::string> SplitExamTokens(const char* command) {
    std::vector<std::string> tokens;
    const std::string text = command ? command : "";
    size_t pos = text.find_first_not_of(' ');
    if (pos == std::string::npos) return tokens;
    // The command word.
    pos = text.find(' ', pos);
    // A command word alone gives one empty token, which can then reach ListOther and show the
    // current statement.
    if (pos == std::string::npos) return {""};
    ++pos;
    for (;;) {
        const size_t at = text.find_first_of(",\"'(", pos);
        if (at == std::string::npos) {
            tokens.push_back(text.substr(pos));
            break;
        }
        const char delimiter = text[at];
        if (delimiter == ',') {
            tokens.push_back(text.substr(pos, at - pos));
            pos = at + 1;
            continue;
        }
        // Commas inside parentheses belong to the argument, and no closing one is looked for:
        // "X,F(1,2),Y" gives "X" and "F(1,2),Y".
        if (delimiter == '(') {
            tokens.push_back(text.substr(pos));
            break;
        }
        // A quoted literal: up to its closing quote, then on to the next comma.
        const size_t close = text.find(delimiter, at + 1);
        // Without a closing quote the literal runs to the end of the text. Commas inside the
        // quotes do not split: 'A,B',C gives 'A,B' and C.
        const size_t end = close == std::string::npos ? text.size() : close + 1;
        const size_t comma = text.find(',', end);
        tokens.push_back(text.substr(pos, (comma == std::string::npos ? text.size() : comma) - pos));
        if (comma == std::string::npos) break;
        pos = comma + 1;
    }
    return tokens;
}

// ctx is needed only for the setting switched around the block sort and may be null.
std::string ExamValueText(GlVar ctx, const ZelValue* value) {
    if (!value) return kUndefined;
    const auto& u = value->u;
    char buf[128];
    switch (value->kind) {
    case ZV_REAL:
        return Printf("%f", u.d);
    case ZV_INT:
        return std::to_string(u.i);
    case ZV_TEXT:
        return u.s ? u.s : "";
    case ZV_POINTER: {
        if (!u.p.rec) {
            std::snprintf(buf, sizeof buf, "POINTER %p :", static_cast<void*>(nullptr));
            return buf;
        }
        std::snprintf(buf, sizeof buf, "POINTER %p : ", u.p.rec);
        if (Studio().emulatorMode) {
            // In emulator mode the record is read as starting with a pointer to its name.
            const char* name = *static_cast<char* const*>(u.p.rec);
            return buf + std::string(name ? name : "");
        }
        auto* block = static_cast<ZelBlock*>(u.p.rec);
        // The setting is turned off while the block is sorted and then restored. The sort reorders
        // the engine's own block, not a copy.
        const int cs = ctx ? ctx->settings->csOnOff : 0;
        if (ctx) ZelAPI_POST_SetCsOnOff(ctx, 0);
        ZelAPI_POST_SortBlock(block);
        if (ctx) ZelAPI_POST_SetCsOnOff(ctx, cs);
        std::string text;
        for (const ZelWord* w = block->first; w; w = w->next) {
            if (w->address) text += w->address;
            if (w->value) text += w->value;
            text += ' ';
            // The chain may go on past the block, so the walk ends at its last word and not at a
            // null link.
            if (w == block->last) break;
        }
        return buf + text;
    }
    case ZV_POINT:
    case ZV_VECTOR:
        // From here on the kinds differ only in how many numbers of u.v they use, from 3 for a
        // point to 12 for a matrix.
        return Reals(u.v, 3);
    case ZV_MATRIX:
        return Reals(u.v, 12);
    case ZV_LINE:
        return Reals(u.v, 6);
    case ZV_CIRCLE:
        return Reals(u.v, 7);
    case ZV_PLANE:
    case ZV_QUATERNION:
        return Reals(u.v, 4);
    default:
        return kUndefined;
    }
}

// Adds one entry of name, value and, when the variable has one, its description, parted by
// newlines. A null value is shown as undefined.
void FormatExamValue(const char* name, const ZelValue* value) {
    GlVar ctx = ActiveContext();
    if (!ctx || !name) return;
    std::string entry = std::string(name) + "\n" + ExamValueText(ctx, value);
    // The engine is asked for the variable only when there is an environment to look in.
    if (CurrentEnv(ctx) || GlobalEnv(ctx))
        if (const ZelVariable* var = ZelAPI_POST_ExistVar(ctx, name))
            if (var->description && *var->description) entry += std::string("\n") + var->description;
    Append(ctx, entry);
}

void RunExamCommand(char* command) {
    GlVar ctx = ActiveContext();
    if (!ctx || !command) return;
    // Covers the whole command, so a token that fails to evaluate raises no engine error and the
    // tokens after it are still handled.
    SkipErrorScope skip(ctx);
    // SYSTEM variables carry a flag for each mode; the list is limited to those of the current
    // one.
    const unsigned modeBit = Studio().emulatorMode ? 0x40 : 0x20;
    for (const std::string& token : SplitExamTokens(command)) {
        const int code = ZelAPI_POST_ZelgEtRes(ctx, token.c_str());
        switch (code) {
        case kFunction:
            for (ZelFunction* f = ZelAPI_POST_GetConFunc(ctx); f; f = f->next) {
                std::string entry = std::string("FUNCTION.") + (f->name ? f->name : "") + ".MODE\n";
                // A function without a group or member still gets its entry, with nothing after
                // the newline.
                if (ZelMember* m = f->group ? ZelAPI_POST_GetMemberByFunc(f) : nullptr)
                    entry +=
                        std::string(f->group->name ? f->group->name : "") + "." + (m->name ? m->name : "");
                Append(ctx, entry);
            }
            break;
        case kGlobal:
            ListFamily(ctx, GlobalEnv(ctx), "GLOBAL.");
            break;
        case kTape:
            // TAPE variables come from two environments, the global one first and then
            // work->second.
            ListFamily(ctx, GlobalEnv(ctx), "TAPE.");
            ListFamily(ctx, ctx->work ? ctx->work->second : nullptr, "TAPE.");
            break;
        case kSystem:
            ListFamily(ctx, GlobalEnv(ctx), "SYSTEM.", modeBit);
            break;
        case kRegister:
            for (ZelRegister* r = ZelAPI_POST_GetConAddr(ctx); r; r = r->next)
                FormatExamValue(("REGISTER." + std::string(r->name ? r->name : "") + ".VALUE").c_str(),
                                r->value);
            break;
        case kMachine:
            for (const ZelAxis* a = ctx->mach ? ctx->mach->axes : nullptr; a; a = a->next) {
                // Axes of type 2 hold radians and are shown in degrees: 1.570796 appears as about
                // 90.
                const double value = a->type == 2 ? a->value * kRadiansToDegrees : a->value;
                Append(ctx,
                       "MACHINE." + std::string(a->name ? a->name : "") + ".VALUE\n" + Printf("%f", value));
            }
            break;
        case kSolution:
            ListSolutions(ctx);
            break;
        case kHook:
            ListHooks(ctx);
            break;
        case kMode:
        case kMode2:
            ListModes(ctx);
            break;
        case kNumbers:
        case kWords:
        case kParams:
        case kReadNumbers:
        case kReadWords:
        case kReadParams:
            // The token itself is passed along because it becomes the name of each value listed.
            ListStatementValues(ctx, code, token);
            break;
        case kPerform:
            ListPerformLevels(ctx);
            break;
        case kWplane:
            ListWorkingPlane(ctx);
            break;
        case kManipulate:
            ListManipulate(ctx);
            break;
        case kTokenize:
            ListTokens(ctx);
            break;
        default:
            ListOther(ctx, token);
            break;
        }
    }
}

// Joins the words of a block as they are output, up to block->last. Null gives an empty text.
std::string BlockText(const ZelBlock* block) {
    std::string text;
    for (const ZelWord* w = block ? block->first : nullptr; w; w = w->next) {
        // A word is written only when both flags are set; one alone is not enough.
        const bool out = (w->flags & 0x2) && (w->flags & 0x4);
        // The first word never gets a blank before it, whatever its flag says.
        const bool blank = w != block->first && (w->flags & 0x40);
        // An address beginning with '@' is left out while its value is still written.
        const bool address = w->address && *w->address && w->address[0] != '@';
        if (out && address) {
            if (blank) text += ' ';
            text += w->address;
        }
        if (out && w->value) {
            // The blank goes before the value only when no address took it, so a word gets one at
            // most: G1 followed by X5 with the flag gives "G1 X5".
            if (blank && !address) text += ' ';
            text += w->value;
        }
        if (w == block->last) break;
    }
    return text;
}

// Answers the texts of the latest blocks, at most kOutputListingBlocks of them, oldest first.
std::vector<std::string> OutputBlockTexts(GlVar ctx) {
    std::vector<std::string> texts;
    if (!ctx || !ctx->output) return texts;
    int count = 0;
    for (const ZelOutRec* r = ctx->output->first; r; r = r->next)
        if (r->type == 1) ++count;
    // The records are counted first so that the oldest can be passed over: three more than the
    // limit skips the first three. Blocks with empty text are dropped afterwards and are not
    // replaced by older ones.
    int skip = count > kOutputListingBlocks ? count - kOutputListingBlocks : 0;
    for (const ZelOutRec* r = ctx->output->first; r; r = r->next) {
        if (r->type != 1) continue;
        if (skip > 0) {
            --skip;
            continue;
        }
        // The words must be in output order before BlockText joins them.
        ZelAPI_POST_SortBlock(r->block);
        std::string text = BlockText(r->block);
        if (!text.empty()) texts.push_back(std::move(text));
    }
    return texts;
}

// Adds the block texts to the examine list, from which TakeExamList collects them like any other
// entries.
void BuildOutputListing() {
    GlVar ctx = ActiveContext();
    if (!ctx) return;
    // Only the records are read: no stream of the paused run is opened or switched.
    for (const std::string& text : OutputBlockTexts(ctx))
        ctx->output->examine = ZelAPI_POST_AddtList(ctx->output->examine, text.c_str());
}

// The texts are copied out before the engine list is released, and a null text becomes an empty
// entry so that positions are kept.
std::vector<std::string> TakeExamList(GlVar ctx) {
    std::vector<std::string> entries;
    if (!ctx || !ctx->output) return entries;
    int count = 0;
    ZelStrNode* first = nullptr;
    ZelAPI_POST_cnttlist(&count, &first, ctx->output->examine);
    for (ZelStrNode* n = first; n && count-- > 0; n = n->next)
        entries.push_back(n->text ? n->text : "");
    ZelAPI_POST_DspModl(ctx->output->examine);
    // Without this the next entry would be added to a list already released.
    ctx->output->examine = nullptr;
    return entries;
}

} // namespace quintar
