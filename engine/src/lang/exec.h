// Interpreter internals shared by the executor and the API layer: call frames with their locals and
// the expression executor that reads and writes names (locals, GLOBAL/SYSTEM/TAPE, statement lists,
// registered families).
#pragma once

#include <cstdlib>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "lang/compiled.h"
#include "lang/eval.h"
#include "lang/families.h"
#include "lang/value.h"
#include "zelrec.h"

namespace zel::lang {

class Family;
struct LangState;

struct TempSave {
    std::string name;
    bool had = false;
    Value old;
};

struct CaseState {
    std::vector<Value> values;
    size_t next = 0;
};

struct AllState {
    std::vector<std::string> items;
    size_t next = 0;
};

struct CallPool;

struct Frame {
    GlVar ctx = nullptr;
    CallPool* pool = nullptr;       // where the local-name nodes come from (null: the heap)
    ZelStrNode* lastName = nullptr; // the last node of pub->localNames
    // The local-name list of the frame's last call, kept whole: the next call takes its nodes in
    // order (a call of the same macro finds each name where it set it), nextName the next one.
    ZelStrNode* keptNames = nullptr;
    ZelStrNode* nextName = nullptr;
    // nameSlots[p]: the slot whose local the p-th name of the list holds (-1: a name without one).
    // While the call runs the form the kept list was made by, its first keptSlots entries hold
    // for the kept list: a node whose slot is the one set is taken without comparing names.
    std::vector<int> nameSlots;
    // Names appended to pub->localNames in this call; kNamesNotOwn when the list holds others too.
    // Made 0 again when the names are given up, for the next call.
    size_t nameCount = 0;
    static constexpr size_t kNamesNotOwn = ~static_cast<size_t>(0);
    size_t keptSlots = 0;       // entries of nameSlots that hold for the kept list in this call
    unsigned long keptForm = 0; // CompiledMacro::serial of the call that made the kept list
    ZelMacro* macro = nullptr;
    CompiledMacro* code = nullptr;
    ZelStatement* stmt = nullptr;
    ZelFrame* pub = nullptr;
    ZelFrame* keptPub = nullptr; // the public record of the last call, zeroed, for the next one
    Frame() = default;
    ~Frame() { std::free(keptPub); }
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;
    std::vector<Value> slots;
    // Per slot: kind 0 while unset, else the value's kind; numbers also keep i and d here, so that the
    // numeric fast path reads this compact array only. Kept in step with slots by every write.
    std::vector<Num> nums;
    size_t slotCount = 0; // the size of slots and nums (kept with every change of their size)
    // A slot took something else than a number (a text, reals, a record) since the slots were
    // last made new; without one they differ from new values in kind and number only.
    bool others = false;
    std::map<std::string, Value> extra; // array elements and names made from outside the macro
    std::vector<TempSave> temps;
    std::vector<CaseState> cases;
    std::vector<AllState> alls;
    // extra, temps, cases or alls took an entry since a call last made them empty.
    bool leftovers = false;
    std::vector<long> loops;
    std::vector<std::unique_ptr<Value>> scratch; // operand values of nested operators, kept for the next call
    bool hasRet = false;
    Value ret;
    // The statement loop's result value and error records, kept for the next call.
    Value tmp;
    EvalError err, runErr;
    const Instr* at = nullptr; // the statement running (its line), null before the first
    unsigned long version = 0, syncedVersion = ~0ul;

    bool IsSet(size_t s) const { return nums[s].kind != 0; }
    // Stores v in slot s (in range).
    [[gnu::always_inline]] void StoreSlot(size_t s, const Value& v) {
        if (!v.isNumber()) others = true;
        assignValue(slots[s], v);
        Num& n = nums[s];
        n.kind = v.kind ? v.kind : ZV_UNDEF;
        n.i = v.i;
        n.d = v.d;
    }

    bool ReadLocal(const std::string& name, Value& out) const;
    void WriteLocal(const std::string& name, const Value& v);
    bool RemoveLocal(const std::string& name);
    // Appends name, the local of slot (-1: none), to pub->localNames; the next node of the last
    // call's list is taken as it is when it held the same slot of the same form.
    [[gnu::always_inline]] void SetLocalName(int slot, const std::string& name) {
        ZelStrNode* n = nextName;
        const size_t p = nameCount;
        if (p < keptSlots && nameSlots[p] == slot && n) {
            nextName = n->next;
            n->prev = lastName;
            n->next = nullptr;
            if (lastName)
                lastName->next = n;
            else
                pub->localNames = n;
            lastName = n;
            nameCount = p + 1;
            return;
        }
        SetLocalNameSlow(slot, name);
    }
    void SetLocalNameSlow(int slot, const std::string& name);
    // t is the text of name (a strcmp without the call).
    [[gnu::always_inline]] static bool SameName(const char* t, const std::string& name) {
        for (const char* p = name.c_str();; ++t, ++p) {
            if (*t != *p) return false;
            if (!*t) return true;
        }
    }
};

// Brings the frame's public environment (ZelFrame::env) up to date with its locals.
void SyncFrameEnv(Frame& f);

class Exec {
public:
    // f: the frame whose locals are visible (null: the current command environment); display: no
    // assignment and no function macro.
    Exec(GlVar ctx, Frame* f, bool display)
        : ctx_(ctx), f_(f), display_(display), ownSlots_(f && f->code == nullptr) {}
    void SetCode(const CompiledMacro* code) {
        code_ = code;
        ownSlots_ = f_ && f_->code == code_;
    }
    // The context's language state, when the caller has it at hand (else found on first use).
    inline void SetState(LangState& s);
    // Constants, set locals and bound names here, everything else in EvalNode.
    [[gnu::always_inline]] bool Eval(const Node& n, Value& out, EvalError& err) {
        if (n.op == Node::Const) {
            assignValue(out, n.k);
            return true;
        }
        if (n.op == Node::Named) {
            // A bound family path (OUTPUT's registers and modes) without the call to ReadNamed.
            if (Family* fam = BoundFamily(n)) return fam->GetBound(ctx_, n.familySlot, n.name, out, err);
            return ReadNamedUnbound(n, out, err);
        }
        if (n.op == Node::Local && ownSlots_) {
            size_t s = static_cast<size_t>(n.slot);
            if (s < f_->slotCount && f_->IsSet(s)) {
                assignValue(out, f_->slots[s]);
                return true;
            }
        }
        return EvalNode(n, out, err);
    }
    // Eval into an out that clearValueButText has just left as a new value but for its text.
    [[gnu::always_inline]] bool EvalCleared(const Node& n, Value& out, EvalError& err) {
        if (n.op == Node::Named)
            if (Family* fam = BoundFamily(n)) return fam->GetBoundCleared(ctx_, n.familySlot, n.name, out, err);
        if (!out.s.empty()) out.s.clear();
        if (n.op == Node::Named) return ReadNamedUnbound(n, out, err);
        return Eval(n, out, err);
    }
    bool Read(const std::string& name, Value& out, EvalError& err);
    // Read and Write of a Named node through the look-ups it keeps: a bound family path without
    // more ado, anything else in ReadNamedSlow / WriteNamedSlow.
    bool ReadNamed(const Node& n, Value& out, EvalError& err) {
        if (Family* fam = BoundFamily(n)) return fam->GetBound(ctx_, n.familySlot, n.name, out, err);
        return ReadNamedUnbound(n, out, err);
    }
    // ReadNamed of a node whose path no family has bound.
    bool ReadNamedUnbound(const Node& n, Value& out, EvalError& err) {
        if (const double* d = StmtNumber(n)) {
            out.kind = ZV_REAL;  // as assignValue: a number touches its kind and number only
            out.d = *d;
            return true;
        }
        if (const ZelVariable* var = KeptGlobal(n); var && var->value) {
            const ZelValue* r = var->value;
            if (r->kind == ZV_REAL) {  // as fromRecordInto: a number touches its kind and number only
                out.kind = ZV_REAL;
                out.d = r->u.d;
                return true;
            }
            if (r->kind == ZV_INT) {
                out.kind = ZV_INT;
                out.i = r->u.i;
                return true;
            }
        }
        return ReadNamedSlow(n, out, err);
    }
    [[gnu::always_inline]] bool WriteNamed(const Node& n, const Value& v, EvalError& err, bool temp) {
        if (!display_ && !temp) {
            if (Family* fam = BoundFamily(n)) return fam->SetBound(ctx_, n.familySlot, n.name, v, err);
            if (ZelVariable* var = KeptGlobal(n); var && storeNumberInPlace(var->value, v)) return true;
        }
        return WriteNamedSlow(n, v, err, temp);
    }
    bool Write(const std::string& name, const Value& v, EvalError& err, bool temp);
    // A local of the running frame stored where it lies; false when the slow path must take it.
    // kOwn: the caller knows the Exec runs its frame's form and assigns (not display, f_ given).
    template <bool kOwn = false>
    [[gnu::always_inline]] bool StoreLocal(const Node& target, const Value& v, bool temp) {
        if (target.op != Node::Local || temp) return false;
        if (!kOwn && (!f_ || display_)) return false;
        size_t s = static_cast<size_t>(target.slot);
        if (s >= f_->slotCount) return false;
        ++f_->version;
        if (!f_->IsSet(s)) f_->SetLocalName(target.slot, target.name);
        f_->StoreSlot(s, v);
        return true;
    }
    [[gnu::always_inline]] bool Assign(const Node& target, const Value& v, EvalError& err, bool temp) {
        if (target.op == Node::Named) return WriteNamed(target, v, err, temp);
        if (StoreLocal(target, v, temp)) return true;
        return AssignSlow(target, v, err, temp);
    }
    // As Assign; loud is set when anything outside the interpreter may have run (a family, a
    // message, a slow path), left as it is for a local or a kept GLOBAL or SYSTEM number.
    template <bool kOwn = false>
    [[gnu::always_inline]] bool AssignTell(const Node& target, const Value& v, EvalError& err, bool temp, bool& loud) {
        if (target.op == Node::Named) {
            if ((kOwn || !display_) && !temp) return AssignNamedTell(target, v, err, loud);
            loud = true;
            return WriteNamedSlow(target, v, err, temp);
        }
        if (StoreLocal<kOwn>(target, v, temp)) return true;
        loud = true;
        return AssignSlow(target, v, err, temp);
    }
    // AssignTell<true> of a Named target that is not a "!" assignment.
    [[gnu::always_inline]] bool AssignNamedTell(const Node& target, const Value& v, EvalError& err, bool& loud) {
        if (Family* fam = BoundFamily(target)) {
            loud = true;
            return fam->SetBound(ctx_, target.familySlot, target.name, v, err);
        }
        if (ZelVariable* var = KeptGlobal(target); var && storeNumberInPlace(var->value, v)) return true;
        loud = true;
        return WriteNamedSlow(target, v, err, false);
    }
    // AssignTell<true> of a Local target that is not a "!" assignment.
    [[gnu::always_inline]] bool AssignLocalTell(const Node& target, const Value& v, EvalError& err, bool& loud) {
        if (StoreLocal<true>(target, v, false)) return true;
        loud = true;
        return AssignSlow(target, v, err, false);
    }
    // CLDATAN.k of a Named node: the k-th number of the frame's statement, as ReadNamed reads it;
    // null for anything else (not there included: ReadNamedSlow says so).
    const double* StmtNumber(const Node& n) const {
        if (n.number <= 0 || !f_) return nullptr;
        return NumberOf(f_->stmt, n.number);
    }
    // The k-th number (k > 0) of st (null allowed), or null when it has fewer.
    [[gnu::always_inline]] static const double* NumberOf(const ZelStatement* st, int k) {
        if (!st) return nullptr;
        const ZelParam* p = st->params;
        const int e = st->nparams;
        // The usual statement: numbers up to the k-th parameter (GOTO/x,y,z), without the count.
        if (k <= e) {
            if (k == 1 && p[0].kind == 1) return &p[0].d;
            if (k == 2 && ((p[0].kind ^ 1) | (p[1].kind ^ 1)) == 0) return &p[1].d;
            if (k == 3 && ((p[0].kind ^ 1) | (p[1].kind ^ 1) | (p[2].kind ^ 1)) == 0) return &p[2].d;
        }
        for (int i = 0; i < e; ++i)
            if (p[i].kind == 1 && --k == 0) return &p[i].d;
        return nullptr;
    }
    // The number record of the GLOBAL or SYSTEM variable a Named node reads, as ReadNamed would
    // read it without more ado; null for anything else.
    [[gnu::always_inline]] const ZelValue* KeptGlobalNumber(const Node& n) const {
        if (n.op != Node::Named) return nullptr;
        return KeptGlobalNumberOfNamed(n);
    }
    // The value record of the GLOBAL or SYSTEM variable a Named node found (any kind, or null), as
    // KeptGlobalNumberOfNamed finds it before testing its kind.
    [[gnu::always_inline]] const ZelValue* KeptGlobalRecordOfNamed(const Node& n) const {
        const ZelVariable* var = KeptGlobal(n);
        return var ? var->value : nullptr;
    }
    // KeptGlobalNumber of a node known to be Named.
    [[gnu::always_inline]] const ZelValue* KeptGlobalNumberOfNamed(const Node& n) const {
        const ZelVariable* var = KeptGlobal(n);
        const ZelValue* r = var ? var->value : nullptr;
        return r && (r->kind == ZV_REAL || r->kind == ZV_INT) ? r : nullptr;
    }
    bool NameOf(const Node& n, std::string& out, EvalError& err);
    // The value of a constant or a set local without copying it; null for anything else.
    template <bool kOwn = false>
    const Value* Peek(const Node& n) const {
        if (n.op == Node::Const) return &n.k;
        if (n.op == Node::Local && (kOwn || ownSlots_)) {
            size_t s = static_cast<size_t>(n.slot);
            if (s < f_->slotCount && f_->IsSet(s)) return &f_->slots[s];
        }
        return nullptr;
    }
    // Peek<true> of a Local node.
    const Value* PeekLocal(const Node& n) const {
        size_t s = static_cast<size_t>(n.slot);
        return s < f_->slotCount && f_->IsSet(s) ? &f_->slots[s] : nullptr;
    }
    bool Stopped() const { return (stop_ & kStoppedByCall) != 0; }
    // Stopped, or a message that stops the run was reported (MarkReportedStop): one test for both.
    bool Halted() const { return stop_ != 0; }
    void MarkReportedStop() { stop_ |= kStoppedByReport; }
    // The operand scratch values are the Exec's own, or from here on s (kept elsewhere, as a
    // frame's, and living as long as the Exec).
    void UseScratch(std::vector<std::unique_ptr<Value>>& s) { scratch_ = &s; }
    Exec(const Exec&) = delete;
    Exec& operator=(const Exec&) = delete;

private:
    bool EvalNode(const Node& n, Value& out, EvalError& err);
    bool ReadNamedSlow(const Node& n, Value& out, EvalError& err);
    bool WriteNamedSlow(const Node& n, const Value& v, EvalError& err, bool temp);
    bool AssignSlow(const Node& target, const Value& v, EvalError& err, bool temp);
    // The family of a Named node whose path it has bound, while the families stay the same; null
    // for anything else (not yet looked up included).
    // A set number is never 0 and a node's boundSet is 0 unless its family is there: a match
    // needs no null test of the family.
    [[gnu::always_inline]] Family* BoundFamily(const Node& n) const {
        if (n.boundSet != *familySet_) return nullptr;
        Family* fam = n.family;
        if (!fam) __builtin_unreachable();
        return fam;
    }
    // The GLOBAL or SYSTEM variable a Named node found, while the global environment's set of
    // variables stays the same; null for anything else. Only GLOBAL and SYSTEM paths fill n.var,
    // and set numbers are never 0 nor used twice: a node whose number is the environment's
    // found its variable there.
    // The environment's number is the one found last (by SetState and the slow paths) while no
    // environment has changed its set since; a node finds null until then.
    [[gnu::always_inline]] ZelVariable* KeptGlobal(const Node& n) const {
        return n.var.set == globalSet_ && setsSeen_ == LastSetNumber() ? n.var.var : nullptr;
    }
    // Finds the set number of the context's global environment again (kNoSet without one).
    void GlobalSetAgain() const;
    bool Binary(const Node& n, Value& out, EvalError& err);
    bool Overflow(const Node& n, EvalError& err);
    bool Subscript(const std::string& base, const Value& i, std::string& out, EvalError& err);
    bool Subscript2(const std::string& elem, const Value& j, std::string& out, EvalError& err);
    bool CallFunctionMacro(const std::string& name, const std::vector<Value>& args, Value& out, EvalError& err);
    const ZelStatement* StmtOf() const;

    void FindState();
    Family* FamilyOf(std::string_view prefix);
    Family* FamilyOf(const Node& n);
    // FamilyOf without a call while the families stay the same.
    Family* KeptFamily(const Node& n) {
        if (state_ && n.familySet == *familySet_) return n.family;
        return FamilyOf(n);
    }

    GlVar ctx_;
    LangState* state_ = nullptr; // the context's, found on first use
    static constexpr unsigned long kNoFamilySet = ~0ul;  // no number of a set of families
    const unsigned long* familySet_ = &kNoFamilySet; // state_'s number of the set of families
    static constexpr unsigned long kNoSet = ~0ul;  // no set number: no global environment
    mutable unsigned long setsSeen_ = kNoSet;      // LastSetNumber() when globalSet_ was found
    mutable unsigned long globalSet_ = kNoSet;
    Frame* f_;
    bool display_;
    enum : unsigned char { kStoppedByCall = 1, kStoppedByReport = 2 };
    unsigned char stop_ = 0; // a function macro's run stopped; a stopping message was reported
    const CompiledMacro* code_ = nullptr;
    bool ownSlots_; // f_ runs code_: locals are read from its slots (a frame keeps its form)
    // Operands of nested operators, reused: the ones UseScratch gave, else the Exec's own, made on
    // first use.
    std::unique_ptr<std::vector<std::unique_ptr<Value>>> ownScratch_;
    std::vector<std::unique_ptr<Value>>* scratch_ = nullptr;
    size_t depth_ = 0;
};

// Message 60 for the exception being handled.
void ReportException_(GlVar ctx);

} // namespace zel::lang
