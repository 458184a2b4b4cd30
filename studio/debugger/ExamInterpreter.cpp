#include "debugger/ExamInterpreter.h"

#include "debugger/EngineInterface.h"

#include "core/QuintarDoc.h"
#include "core/Services.h"
#include "core/StudioState.h"

#include <cstdio>
#include <cstring>

namespace quintar {

namespace {

constexpr const char* kUndefined = "*** UNDEFINED ***";

enum ExamCode {
    kFunction = 67,
    kGlobal = 68,
    kTape = 71,
    kRegister = 75,
    kMode = 76,
    kMode2 = 77,
    kSystem = 80,
    kSolution = 93,
    kMachine = 94,
    kHook = 149,
};

GlVar ActiveContext() {
    CQuintarDoc* doc = GetActiveProjectDoc();
    return doc ? doc->Context() : nullptr;
}

void Append(GlVar ctx, const std::string& entry) {
    ctx->output->examine = ZelAPI_POST_AddToList(ctx->output->examine, entry.c_str());
}

std::string Reals(const double* v, int n) {
    std::string out;
    char buf[64];
    for (int i = 0; i < n; ++i) {
        std::snprintf(buf, sizeof buf, i ? ",%f" : "%f", v[i]);
        out += buf;
    }
    return out;
}

std::string Printf(const char* format, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

bool StartsWith(const char* text, const std::string& prefix) {
    return text && std::strncmp(text, prefix.c_str(), prefix.size()) == 0;
}

ZelEnv* GlobalEnv(GlVar ctx) {
    return ctx->work ? ctx->work->global : nullptr;
}

ZelEnv* CurrentEnv(GlVar ctx) {
    const ZelCallFrames* f = ctx->frames;
    return f && f->top && f->top != f->bottom ? f->top->env : nullptr;
}

void ListFamily(GlVar ctx, ZelEnv* env, const std::string& prefix, unsigned modeBit = 0) {
    for (ZelVariable* v = env ? env->first : nullptr; v; v = v->next)
        if (StartsWith(v->name, prefix) && (!modeBit || (v->flags & modeBit)))
            FormatExamValue(v->name, v->value);
}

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
        Append(ctx, entry.substr(0, 64));
    }
}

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
    while (n && n->next)
        n = n->next;
    for (; n; n = n->prev)
        if (n->text) FormatExamValue(n->text, ZelAPI_POST_EnvGetVar(ctx, n->text, 1));
}

void ListOther(GlVar ctx, std::string token) {
    if (token == "ALL" || token.empty()) return ListStatement(ctx);
    EngineValue value(ZelAPI_POST_EvAluaTe(ctx, token.c_str()));
    if (value) return FormatExamValue(token.c_str(), value.get());
    const size_t star = token.find('*');
    if (star != std::string::npos) {
        const std::string prefix = token.substr(0, star);
        const bool global = StartsWith(prefix.c_str(), "SYSTEM.") || StartsWith(prefix.c_str(), "GLOBAL.") ||
                            StartsWith(prefix.c_str(), "TAPE.");
        return ListFamily(ctx, global ? GlobalEnv(ctx) : CurrentEnv(ctx), prefix);
    }
    FormatExamValue(token.c_str(), nullptr);
}

} // namespace

std::vector<std::string> SplitExamTokens(const char* command) {
    std::vector<std::string> tokens;
    const std::string text = command ? command : "";
    size_t pos = text.find_first_not_of(' ');
    if (pos == std::string::npos) return tokens;
    // The command word.
    pos = text.find(' ', pos);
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
        if (delimiter == '(') {
            tokens.push_back(text.substr(pos));
            break;
        }
        // A quoted literal: up to its closing quote, then on to the next comma.
        const size_t close = text.find(delimiter, at + 1);
        const size_t end = close == std::string::npos ? text.size() : close + 1;
        const size_t comma = text.find(',', end);
        tokens.push_back(text.substr(pos, (comma == std::string::npos ? text.size() : comma) - pos));
        if (comma == std::string::npos) break;
        pos = comma + 1;
    }
    return tokens;
}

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
            const char* name = *static_cast<char* const*>(u.p.rec);
            return buf + std::string(name ? name : "");
        }
        auto* block = static_cast<ZelBlock*>(u.p.rec);
        const int cs = ctx ? ctx->settings->csOnOff : 0;
        if (ctx) ZelAPI_POST_SetCsOnOff(ctx, 0);
        ZelAPI_POST_SortBlock(block);
        if (ctx) ZelAPI_POST_SetCsOnOff(ctx, cs);
        std::string text;
        for (const ZelWord* w = block->first; w; w = w->next) {
            if (w->address) text += w->address;
            if (w->value) text += w->value;
            text += ' ';
            if (w == block->last) break;
        }
        return buf + text;
    }
    case ZV_POINT:
    case ZV_VECTOR:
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

void FormatExamValue(const char* name, const ZelValue* value) {
    GlVar ctx = ActiveContext();
    if (!ctx || !name) return;
    std::string entry = std::string(name) + "\n" + ExamValueText(ctx, value);
    if (CurrentEnv(ctx) || GlobalEnv(ctx))
        if (const ZelVariable* var = ZelAPI_POST_ExistVar(ctx, name))
            if (var->description && *var->description) entry += std::string("\n") + var->description;
    Append(ctx, entry);
}

void RunExamCommand(char* command) {
    GlVar ctx = ActiveContext();
    if (!ctx || !command) return;
    SkipErrorScope skip(ctx);
    const unsigned modeBit = Studio().emulatorMode ? 0x40 : 0x20;
    for (const std::string& token : SplitExamTokens(command)) {
        switch (ZelAPI_POST_ZelgEtRes(ctx, token.c_str())) {
        case kFunction:
            for (ZelFunction* f = ZelAPI_POST_GetConFunc(ctx); f; f = f->next) {
                std::string entry = std::string("FUNCTION.") + (f->name ? f->name : "") + ".MODE\n";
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
        default:
            ListOther(ctx, token);
            break;
        }
    }
}

std::string BlockText(const ZelBlock* block) {
    std::string text;
    for (const ZelWord* w = block ? block->first : nullptr; w; w = w->next) {
        const bool out = (w->flags & 0x2) && (w->flags & 0x4);
        const bool blank = w != block->first && (w->flags & 0x40);
        const bool address = w->address && *w->address && w->address[0] != '@';
        if (out && address) {
            if (blank) text += ' ';
            text += w->address;
        }
        if (out && w->value) {
            if (blank && !address) text += ' ';
            text += w->value;
        }
        if (w == block->last) break;
    }
    return text;
}

std::vector<std::string> OutputBlockTexts(GlVar ctx) {
    std::vector<std::string> texts;
    if (!ctx || !ctx->output) return texts;
    int count = 0;
    for (const ZelOutRec* r = ctx->output->first; r; r = r->next)
        if (r->type == 1) ++count;
    int skip = count > kOutputListingBlocks ? count - kOutputListingBlocks : 0;
    for (const ZelOutRec* r = ctx->output->first; r; r = r->next) {
        if (r->type != 1) continue;
        if (skip > 0) {
            --skip;
            continue;
        }
        ZelAPI_POST_SortBlock(r->block);
        std::string text = BlockText(r->block);
        if (!text.empty()) texts.push_back(std::move(text));
    }
    return texts;
}

void BuildOutputListing() {
    GlVar ctx = ActiveContext();
    if (!ctx) return;
    // Only the records are read: no stream of the paused run is opened or switched.
    for (const std::string& text : OutputBlockTexts(ctx))
        ctx->output->examine = ZelAPI_POST_AddtList(ctx->output->examine, text.c_str());
}

std::vector<std::string> TakeExamList(GlVar ctx) {
    std::vector<std::string> entries;
    if (!ctx || !ctx->output) return entries;
    int count = 0;
    ZelStrNode* first = nullptr;
    ZelAPI_POST_cnttlist(&count, &first, ctx->output->examine);
    for (ZelStrNode* n = first; n && count-- > 0; n = n->next)
        entries.push_back(n->text ? n->text : "");
    ZelAPI_POST_DspModl(ctx->output->examine);
    ctx->output->examine = nullptr;
    return entries;
}

} // namespace quintar
