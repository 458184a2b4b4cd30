#include "machine/modelmacro.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/heap.h"
#include "base/lists.h"
#include "core/context.h"
#include "core/callbacks.h"
#include "core/messages.h"
#include "lang/families.h"
#include "lang/interp.h"
#include "lang/reswords.h"
#include "machine/engines.h"
#include "machine/mimic.h"
#include "project/macros.h"

namespace zel::machine {

namespace {

constexpr char kPrefix[] = "ZEL_MACHINE@";
constexpr int kMsgNoMacro = 26;  // "no macro for statement %s"
constexpr int kMsgCallSyntax = 44;

// The macro being defined: the first of the list, a model macro whose closing line has not come yet.
ZelMacro* open(ZelProject* prj) {
    ZelMacro* m = prj->macros;
    return m && (m->flags & ZM_MODEL) && !m->last ? m : nullptr;
}

// State of model-macro calls on a context.
struct ModelCalls : ContextPart {
    bool calling = false;
    int retKind = 0;  // RETURN value of the last call: 0 none, 1 real, 2 int
    double retReal = 0;
    int retInt = 0;
    double outReal = 0;  // what GetMacReturn hands out
    int outInt = 0;
};

MimicRecord* axisRecord(GlVar ctx, int type, const std::string& name, double value) {
    MimicRecord* r = NewMimic(type, ctx);
    auto* d = static_cast<MimicAxisData*>(r->payload);
    try {
        d->name = TextDup(name);
    } catch (...) {
        FreeMimic(r);
        throw;
    }
    d->value = value;
    const ZelAxis* a = FirstAxis(ctx, name.c_str());
    d->index = a ? a->index : 0;
    return r;
}

// MACHINE.name.VALUE (read and written) and MACHINE.name.INCR (written) over the context's axes;
// every change is a motion record.
class AxisFamily final : public lang::Family {
public:
    bool Get(GlVar ctx, const std::string& path, lang::Value& out, lang::EvalError& err) override {
        std::string name, member;
        ZelAxis* a = find(ctx, path, name, member, err);
        if (!a) return false;
        if (member != "VALUE") return unknown(path, err);
        out = lang::Value::real(a->value);
        return true;
    }
    bool Set(GlVar ctx, const std::string& path, const lang::Value& v, lang::EvalError& err) override {
        std::string name, member;
        ZelAxis* a = find(ctx, path, name, member, err);
        if (!a) return false;
        if (member != "VALUE" && member != "INCR") return unknown(path, err);
        if (!v.isNumber()) {
            err = {lang::kMsgNumberExpected, path};
            return false;
        }
        double x = v.number();
        bool incr = member == "INCR";
        a->value = incr ? a->value + x : x;
        a->displayValue = a->type == 2 ? a->value * 57.29577951308232 : a->value;
        EmitMimic(axisRecord(ctx, incr ? ZMIM_AXIS_INCREMENT : ZMIM_AXIS_POSITION, name, x));
        return true;
    }
    void List(GlVar ctx, std::vector<std::string>& items) override {
        for (const ZelAxis* a = ctx->mach->axes; a; a = a->next)
            if (a->name) items.push_back(a->name);
    }

private:
    static ZelAxis* find(GlVar ctx, const std::string& path, std::string& name, std::string& member,
                         lang::EvalError& err) {
        size_t first = path.find('.');
        size_t last = path.rfind('.');
        if (first == std::string::npos || last == first) {
            err = {lang::kMsgUndefined, path};
            return nullptr;
        }
        name = path.substr(first + 1, last - first - 1);
        member = path.substr(last + 1);
        ZelAxis* a = FirstAxis(ctx, name.c_str());
        if (!a) err = {lang::kMsgUndefined, path};
        return a;
    }
    static bool unknown(const std::string& path, lang::EvalError& err) {
        err = {42, path};  // "unknown member %s"
        return false;
    }
};

// The arguments of MIMIC(kind, ...): words and values in order.
class MimicArgs {
public:
    explicit MimicArgs(const std::vector<lang::StmtArg>& args) {
        for (const lang::StmtArg& a : args) {
            if (!a.key.empty()) items_.push_back({true, a.key, {}});
            if (!a.word.empty())
                items_.push_back({true, a.word, {}});
            else if (a.key.empty() || a.value.kind != ZV_UNDEF)
                items_.push_back({false, {}, a.value});
        }
    }
    size_t size() const { return items_.size(); }
    // A kind word, bare or as a text.
    int kind(size_t k) const { return k < items_.size() ? lang::MimicKindCode(word(k)) : 0; }
    bool text(size_t k, std::string& out) const {
        if (k >= items_.size()) return false;
        const Item& it = items_[k];
        if (!it.word && it.value.kind != ZV_TEXT) return false;
        out = word(k);
        return true;
    }
    bool number(size_t k, double& out) const {
        if (k >= items_.size() || items_[k].word || !items_[k].value.isNumber()) return false;
        out = items_[k].value.number();
        return true;
    }
    // The value as its text form (VALUE records carry texts).
    bool valueText(size_t k, std::string& out) const {
        if (k >= items_.size()) return false;
        out = items_[k].word ? items_[k].w : lang::textForm(items_[k].value);
        return true;
    }

private:
    struct Item {
        bool word;
        std::string w;
        lang::Value value;
    };
    std::string word(size_t k) const { return items_[k].word ? items_[k].w : items_[k].value.s; }
    std::vector<Item> items_;
};

} // namespace

// MIMIC(kind, ...): one motion record per statement.
bool MimicStatement(GlVar ctx, int, const ZelStatement*, const std::vector<lang::StmtArg>& args,
                    lang::EvalError& err) {
    MimicArgs in(args);
    std::string s1, s2;
    double n[4] = {0, 0, 0, 0};
    auto numbers = [&](size_t from, int count) {
        for (int k = 0; k < count; ++k)
            if (!in.number(from + k, n[k])) return false;
        return in.size() == from + count;
    };
    MimicRecord* r = nullptr;
    bool ok = false;
    switch (in.kind(0)) {
        case 600: { // AXIS, "X", INCR d | POS v | MIN | MAX
            if (!in.text(1, s1)) break;
            int how = in.kind(2);
            if ((how == 602 || how == 601) && numbers(3, 1)) {
                r = axisRecord(ctx, how == 602 ? ZMIM_AXIS_INCREMENT : ZMIM_AXIS_POSITION, s1, n[0]);
            } else if ((how == 603 || how == 604) && in.size() == 3) {
                r = axisRecord(ctx, how == 603 ? ZMIM_AXIS_TO_MINIMUM : ZMIM_AXIS_TO_MAXIMUM, s1, 0);
            }
            ok = r != nullptr;
            break;
        }
        case 605: case 609: case 610: { // DELAY s, FEED f, STEP l
            if (!numbers(1, 1)) break;
            int kind = in.kind(0);
            r = NewMimic(kind == 605 ? ZMIM_DELAY : kind == 609 ? ZMIM_FEED : ZMIM_STEP_LENGTH, ctx);
            static_cast<MimicScalarData*>(r->payload)->value = n[0];
            ok = true;
            break;
        }
        case 606: // VALUE, "OBJ.KEY", v
            if (!in.text(1, s1) || !in.valueText(2, s2) || in.size() != 3) break;
            r = NewMimic(ZMIM_OBJECT_VALUE, ctx);
            static_cast<MimicValueData*>(r->payload)->key = TextDup(s1);
            static_cast<MimicValueData*>(r->payload)->value = TextDup(s2);
            ok = true;
            break;
        case 607: // REFRESH
            if (in.size() != 1) break;
            r = NewMimic(ZMIM_REFRESH, ctx);
            ok = true;
            break;
        case 608: // ATTACH, "obj", "parent"
            if (!in.text(1, s1) || !in.text(2, s2) || in.size() != 3) break;
            r = NewMimic(ZMIM_ATTACH, ctx);
            static_cast<MimicAttachData*>(r->payload)->object = TextDup(s1);
            static_cast<MimicAttachData*>(r->payload)->parent = TextDup(s2);
            ok = true;
            break;
        case 611: case 612: { // TRANSLATE / COLOR, "obj", x, y, z
            if (!in.text(1, s1) || !numbers(2, 3)) break;
            r = NewMimic(in.kind(0) == 611 ? ZMIM_TRANSLATE : ZMIM_COLOUR, ctx);
            auto* d = static_cast<MimicVectorData*>(r->payload);
            d->object = TextDup(s1);
            d->x = n[0], d->y = n[1], d->z = n[2];
            ok = true;
            break;
        }
        case 613: // SHOW, "obj", flag
            if (!in.text(1, s1) || !numbers(2, 1)) break;
            r = NewMimic(ZMIM_VISIBILITY, ctx);
            static_cast<MimicShowData*>(r->payload)->object = TextDup(s1);
            static_cast<MimicShowData*>(r->payload)->show = n[0] != 0 ? 1 : 0;
            ok = true;
            if (!Part<ModelCalls>(ctx).calling)  // a run also tells the studio's show callback
                InvokeVoid(Callbacks().moveShow, static_cast<const char*>(s1.c_str()), n[0] != 0 ? 1 : 0);
            break;
        case 614: // ALPHA, "obj", a
            if (!in.text(1, s1) || !numbers(2, 1)) break;
            r = NewMimic(ZMIM_TRANSPARENCY, ctx);
            static_cast<MimicAlphaData*>(r->payload)->object = TextDup(s1);
            static_cast<MimicAlphaData*>(r->payload)->alpha = n[0];
            ok = true;
            break;
        case 615: { // CHAIN, "chain", pocket, start, stepDeg
            if (!in.text(1, s1) || !numbers(2, 3)) break;
            r = NewMimic(ZMIM_CHAIN, ctx);
            auto* d = static_cast<MimicChainData*>(r->payload);
            d->chain = TextDup(s1);
            d->pocket = static_cast<int>(n[0]);
            d->start = n[1];
            d->stepDeg = n[2];
            ok = true;
            break;
        }
        default: break;
    }
    if (!ok) {
        FreeMimic(r);
        err = {kMsgCallSyntax, "MIMIC"};
        return false;
    }
    EmitMimic(r);
    return true;
}

namespace {

// MOVE in a model macro: the motion so far is shown (a refresh record).
bool moveStatement(GlVar ctx, int, const ZelStatement*, const std::vector<lang::StmtArg>&, lang::EvalError&) {
    EmitMimic(NewMimic(ZMIM_REFRESH, ctx));
    return true;
}

// The statement handlers and, unless the context has its own, the MACHINE family, for one call.
class CallScope {
public:
    explicit CallScope(GlVar ctx, ModelCalls& calls) : ctx_(ctx), calls_(calls) {
        if (!lang::FindFamily(ctx, "MACHINE")) {
            lang::RegisterFamily(ctx, "MACHINE", std::make_unique<AxisFamily>());
            ownFamily_ = true;
        }
        lang::RegisterStatement(ctx, lang::kMimic, MimicStatement);
        lang::RegisterStatement(ctx, lang::kMove, moveStatement);
        calls_.calling = true;
        ctx->run->running = 1;
    }
    ~CallScope() {
        ctx_->run->running = 0;
        calls_.calling = false;
        lang::RegisterStatement(ctx_, lang::kMimic, nullptr);
        lang::RegisterStatement(ctx_, lang::kMove, nullptr);
        if (ownFamily_) lang::RegisterFamily(ctx_, "MACHINE", nullptr);
    }
    CallScope(const CallScope&) = delete;
    CallScope& operator=(const CallScope&) = delete;

private:
    GlVar ctx_;
    ModelCalls& calls_;
    bool ownFamily_ = false;
};

} // namespace

int createModelMacro(GlVar ctx, int code, const char* line) {
    ZelProject* prj = ctx->prj;
    if (!prj) return 0;
    project::MacroLists::Of(ctx);
    if (code == 1) {
        if (ZelMacro* prev = open(prj)) // an unfinished definition ends where it stopped
            prev->last = ZelListTail(prev->first);
        ZelMacro* m = project::NewMacro(line);
        m->flags = ZM_EMU | ZM_MODEL;
        m->mode = 2;
        m->next = prj->macros;
        if (prj->macros) prj->macros->prev = m;
        prj->macros = m;
        prj->modified = 1;
        return 1;
    }
    ZelMacro* m = open(prj);
    if (!m) return 0;
    ZelLine* l = project::AppendLine(m, line, code == 2 ? 2 : 0);
    if (code == 2) m->last = l;
    prj->modified = 1;
    return 1;
}

int callModelMacro(GlVar ctx, const char* callText) {
    ModelCalls& calls = Part<ModelCalls>(ctx);
    if (calls.calling || ctx->run->running) {
        Raise(ctx, kMsgRunInProgress);
        return 0;
    }
    calls.retKind = 0;
    const char* text = callText;
    if (std::strncmp(text, kPrefix, sizeof kPrefix - 1) == 0) text += sizeof kPrefix - 1;
    project::MacroLists::Of(ctx);
    std::unique_ptr<ZelStatement, void (*)(ZelStatement*)> stmt(lang::ParseStatement(text), lang::FreeStatement);
    ZelMacro* m = stmt ? project::MatchMacro(ctx, stmt.get(), true, ZM_MODEL) : nullptr;
    if (!m) {
        Raise(ctx, kMsgNoMacro, {text});
        return 0;
    }
    lang::RunResult r;
    {
        CallScope scope(ctx, calls);
        lang::BeginRun(ctx);
        r = lang::RunMacro(ctx, m, stmt.get());
    }
    if (r.hasValue && r.value.kind == ZV_REAL) {
        calls.retKind = 1;
        calls.retReal = r.value.d;
    } else if (r.hasValue && r.value.kind == ZV_INT) {
        calls.retKind = 2;
        calls.retInt = r.value.i;
    }
    return r.status == lang::RunStatus::Returned ? 1 : 0;
}

int modelMacroReturn(GlVar ctx, void** value) {
    ModelCalls& calls = Part<ModelCalls>(ctx);
    void* p = nullptr;
    if (calls.retKind == 1) {
        calls.outReal = calls.retReal;
        p = &calls.outReal;
    } else if (calls.retKind == 2) {
        calls.outInt = calls.retInt;
        p = &calls.outInt;
    }
    if (value) *value = p;
    return calls.retKind;
}

} // namespace zel::machine
