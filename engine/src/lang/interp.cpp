// The statement executor: call frames, locals in slots, families, CASE/ALL/WHILE state, RETURN
// values, `!` assignments restored on return, and the debugger and call-stack hook points.
#include "lang/interp.h"

#include <malloc.h>
#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>

#include "base/heap.h"
#include "base/lists.h"
#include "core/callbacks.h"
#include "core/messages.h"
#include "lang/compiled.h"
#include "lang/env.h"
#include "lang/exec.h"
#include "lang/reswords.h"
#include "lang/state.h"

namespace zel::lang {

namespace {

constexpr long kLoopGuard = 10000000;
constexpr size_t kMaxDepth = FrameStack::kDepth;

[[gnu::always_inline]] inline bool NumEqual(double a, double b) {
    double diff = std::fabs(a - b);
    return diff <= 1e-12 || diff <= 1e-9 * std::max(std::fabs(a), std::fabs(b));
}

// The comparison operators of two numbers: 1 or 0.
[[gnu::always_inline]] inline int CompareNumbers(BinOp op, double x, double y) {
    switch (op) {
    case BinOp::Eq: return NumEqual(x, y);
    case BinOp::Ne: return !NumEqual(x, y);
    case BinOp::Lt: return !NumEqual(x, y) && x < y;
    case BinOp::Le: return NumEqual(x, y) || x < y;
    case BinOp::Gt: return !NumEqual(x, y) && x > y;
    case BinOp::Ge: return NumEqual(x, y) || x > y;
    default: return 2;
    }
}

std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

std::vector<std::string> SplitDots(const std::string& s) {
    std::vector<std::string> out;
    std::string cur;
    int depth = 0;
    for (char c : s) {
        if (c == '[') ++depth;
        if (c == ']') --depth;
        if (c == '.' && depth == 0) {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    out.push_back(cur);
    return out;
}

bool IsInt(std::string_view s) {
    if (s.empty() || s.size() > 9) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// Item k of a statement list of st (CLDATA: any parameter, CLDATAM: words, CLDATAN: numbers); 0 is
// the count.
bool StmtItem(const ZelStatement* st, char list, int k, const std::string& name, Value& out, EvalError& err) {
    int n = st ? st->nparams : 0;
    int kind = list == 'A' ? 0 : list == 'M' ? 4 : 1;
    if (k == 0) {
        int c = 0;
        for (int i = 0; i < n; ++i) c += (!kind || st->params[i].kind == kind) ? 1 : 0;
        out = Value::integer(c);
        return true;
    }
    int seen = 0;
    for (int i = 0; i < n; ++i) {
        const ZelParam& p = st->params[i];
        if (kind && p.kind != kind) continue;
        if (++seen == k) {
            if (kind == 1) {
                out.kind = ZV_REAL;  // as assignValue: a number touches its kind and number only
                out.d = p.d;
            } else {
                out = Value::text(p.text ? std::string(p.text) : textForm(Value::real(p.d)));
            }
            return true;
        }
    }
    err = {kMsgIndexRange, name};
    return false;
}

// Statement lists CLDATAN / CLDATAM / CLDATA (kind 1 numbers, 4 words, any) of st.
bool StmtList(const ZelStatement* st, char list, const std::vector<std::string>& rest, const std::string& name,
              Value& out, EvalError& err) {
    int n = st ? st->nparams : 0;
    auto param = [&](int k) -> const ZelParam& { return st->params[k]; };
    if (list == 'A') { // CLDATA
        if (rest.empty()) {
            out = Value::text(st && st->major ? st->major : "");
            return true;
        }
        if (rest.size() == 1 && IsInt(rest[0])) return StmtItem(st, list, std::atoi(rest[0].c_str()), name, out, err);
    } else if (list == 'M') { // CLDATAM
        if (rest.empty() || (rest.size() == 1 && IsInt(rest[0])))
            return StmtItem(st, list, rest.empty() ? 1 : std::atoi(rest[0].c_str()), name, out, err);
        if (rest.size() == 1) {
            bool present = false;
            for (int i = 0; i < n && !present; ++i)
                present = param(i).kind == 4 && param(i).text && strcasecmp(param(i).text, rest[0].c_str()) == 0;
            out = Value::integer(present ? 1 : 0);
            return true;
        }
    } else { // CLDATAN
        if (rest.empty() || (rest.size() == 1 && IsInt(rest[0])))
            return StmtItem(st, list, rest.empty() ? 1 : std::atoi(rest[0].c_str()), name, out, err);
        if (rest[0] == "RIGHT" && rest.size() >= 2 && rest.size() <= 3) {
            std::vector<double> after;
            int i = 0;
            for (; i < n; ++i)
                if (param(i).kind == 4 && param(i).text && strcasecmp(param(i).text, rest[1].c_str()) == 0) break;
            for (++i; i < n && param(i).kind != 4; ++i)
                if (param(i).kind == 1) after.push_back(param(i).d);
            if (rest.size() == 2) {
                out = Value::real(after.empty() ? 0.0 : after[0]);
                return true;
            }
            if (IsInt(rest[2])) {
                size_t k = static_cast<size_t>(std::atoi(rest[2].c_str()));
                if (k == 0) {
                    out = Value::integer(static_cast<int>(after.size()));
                    return true;
                }
                if (k <= after.size()) {
                    out = Value::real(after[k - 1]);
                    return true;
                }
                err = {kMsgIndexRange, name};
                return false;
            }
        }
    }
    err = {kMsgUndefined, name};
    return false;
}

// Which statement list a prefix names: 'N', 'M', 'A'; second statement with second = true.
char ListOf(std::string_view prefix, bool& second) {
    second = false;
    if (prefix == "CLDATAN") return 'N';
    if (prefix == "CLDATAM") return 'M';
    if (prefix == "CLDATA") return 'A';
    second = true;
    if (prefix == "CLREADN") return 'N';
    if (prefix == "CLREADM") return 'M';
    if (prefix == "CLREADS") return 'A';
    return 0;
}

constexpr size_t kPooledFrames = 256;    // public frame records, slot arrays, scratch lists kept
constexpr size_t kPooledNames = 1024;    // local-name nodes kept ...
constexpr size_t kPooledNameRoom = 64;   // ... with texts of at most this room
constexpr size_t kPooledSlotText = 256;  // text room a kept slot value keeps

// Frees a local-name node, or keeps it in the pool while the pool has room.
void PoolName(ZelStrNode* n, CallPool& pool) {
    if (pool.names.size() < kPooledNames && !n->vars && n->text && malloc_usable_size(n->text) <= kPooledNameRoom) {
        n->next = n->prev = nullptr;
        n->fields = 0;
        pool.names.push_back(n);
    } else {
        std::free(n->text);
        std::free(n->vars);
        std::free(n);
    }
}

// Frees the public frame and its environment; the record goes to the pool while it has room. Its
// local-name list becomes the frame's kept list (up to kPooledNames nodes without variable names;
// the others go to the pool), and the nodes of the last kept list the call did not take go to the
// pool.
size_t KeepNames(ZelFrame* f, Frame& fr, CallPool& pool, size_t pooled);

void ReleasePublicFrame(ZelFrame* f, Frame& fr, CallPool& pool) {
    if (!f) return;
    // The pool's nodes go back last first, so that the next call takes them in order: the pool's
    // size before the first of them (measured only when there is one).
    constexpr size_t kNoneYet = ~static_cast<size_t>(0);
    size_t pooled = kNoneYet;
    for (ZelStrNode* n = fr.nextName; n;) {
        ZelStrNode* next = n->next;
        if (pooled == kNoneYet) pooled = pool.names.size();
        PoolName(n, pool);
        n = next;
    }
    fr.nextName = nullptr;
    if (!f->localNames) {
        fr.keptNames = nullptr;
        fr.keptSlots = 0;
    } else if (fr.nameCount <= kPooledNames) {
        // Every node was appended by the call (text, no variable names): the list is kept as it
        // stands, with the slots of its names.
        fr.keptNames = f->localNames;
        fr.keptForm = fr.code->serial;
        fr.keptSlots = fr.nameCount;
        fr.nameCount = 0;
    } else {
        fr.keptSlots = 0;
        fr.nameCount = 0;
        pooled = KeepNames(f, fr, pool, pooled);
    }
    if (pooled != kNoneYet && pool.names.size() > pooled)
        std::reverse(pool.names.begin() + static_cast<std::ptrdiff_t>(pooled), pool.names.end());
    f->localNames = nullptr;
    if (f->env) FreeEnv(f->env);
    if (!fr.keptPub) {
        std::memset(f, 0, sizeof *f);
        fr.keptPub = f;
    } else if (pool.frames.size() < kPooledFrames) {
        std::memset(f, 0, sizeof *f);
        pool.frames.push_back(f);
    } else {
        std::free(f);
    }
}

// ReleasePublicFrame's kept list of a list it cannot keep as it stands; the pool's size before the
// first node it took (pooled as given when it took none).
size_t KeepNames(ZelFrame* f, Frame& fr, CallPool& pool, size_t pooled) {
    constexpr size_t kNoneYet = ~static_cast<size_t>(0);
    ZelStrNode* last = nullptr;
    size_t kept = 0;
    for (ZelStrNode* n = ZelListHead(f->localNames); n;) {
        ZelStrNode* next = n->next;
        if (!n->vars && n->text && kept < kPooledNames) {
            n->fields = 0;
            n->prev = last;
            if (last)
                last->next = n;
            else
                fr.keptNames = n;
            last = n;
            ++kept;
        } else {
            if (pooled == kNoneYet) pooled = pool.names.size();
            PoolName(n, pool);
        }
        n = next;
    }
    if (last)
        last->next = nullptr;
    else
        fr.keptNames = nullptr;
    return pooled;
}

// The frame's own record of its last call, else one from the pool, else a new one (zeroed).
ZelFrame* TakePublicFrame(Frame& fr, CallPool& pool) {
    if (ZelFrame* f = fr.keptPub) {
        fr.keptPub = nullptr;
        return f;
    }
    if (pool.frames.empty()) return NewRecord<ZelFrame>();
    ZelFrame* f = pool.frames.back();
    pool.frames.pop_back();
    return f;
}

} // namespace

CallPool::~CallPool() {
    for (ZelFrame* f : frames) std::free(f);
    for (ZelStrNode* n : names) {
        std::free(n->text);
        std::free(n);
    }
    for (size_t k = 0; k < callCount; ++k) {
        Frame* f = calls[k];
        StrListFreeFrom(f->keptNames);
        StrListFreeFrom(f->nextName);
        delete f;
    }
}

// ---------------------------------------------------------------------------------------------
// Frames

void Frame::SetLocalNameSlow(int slot, const std::string& name) {
    if (!lastName && pub->localNames) {
        // Names this call did not append: the slots no longer follow the list.
        for (lastName = pub->localNames; lastName->next;) lastName = lastName->next;
        nameCount = kNamesNotOwn;
        keptSlots = 0;
    }
    ZelStrNode* n = nullptr;
    if (nextName || (pool && !pool->names.empty())) {
        // The next node of the last call's list (the same name when the same macro sets its
        // locals in the same order), else a pooled one.
        if (nextName) {
            n = nextName;
            nextName = n->next;
        } else {
            n = pool->names.back();
            pool->names.pop_back();
        }
        if (n->text && SameName(n->text, name)) {
            // the name it held in the last call
        } else if (size_t room = n->text ? malloc_usable_size(n->text) : 0; room <= name.size() || room > kPooledNameRoom) {
            char* t = TextDup(name);
            std::free(n->text);
            n->text = t;
        } else {
            std::memcpy(n->text, name.c_str(), name.size() + 1);
        }
        n->prev = lastName;
        n->next = nullptr;
        if (lastName) lastName->next = n;
    } else {
        n = StrListInsertAfter(lastName, name.c_str());
    }
    if (!pub->localNames) pub->localNames = n;
    lastName = n;
    if (nameCount != kNamesNotOwn) {
        const size_t p = nameCount;
        if (p < keptSlots && nameSlots[p] != slot) keptSlots = p;  // the kept list holds up to here only
        const int mark = slot >= 0 ? slot : -2;  // never the slot of a name taken without comparing
        if (p < nameSlots.size())
            nameSlots[p] = mark;
        else
            nameSlots.push_back(mark);
        nameCount = p + 1;
    }
}

void SyncFrameEnv(Frame& f) {
    if (f.syncedVersion == f.version && f.pub->env) return;
    if (!f.pub->env) f.pub->env = NewEnv();
    ClearEnv(f.pub->env);
    for (ZelStrNode* n = f.pub->localNames; n; n = n->next) {
        Value v;
        if (f.ReadLocal(n->text, v)) SetVar(f.pub->env, n->text, v);
    }
    f.syncedVersion = f.version;
}

bool Frame::ReadLocal(const std::string& name, Value& out) const {
    int s = code ? code->SlotOf(name) : -1;
    if (s >= 0 && IsSet(static_cast<size_t>(s))) {
        out = slots[static_cast<size_t>(s)];
        return true;
    }
    auto it = extra.find(name);
    if (it == extra.end()) return false;
    out = it->second;
    return true;
}

void Frame::WriteLocal(const std::string& name, const Value& v) {
    int s = code ? code->SlotOf(name) : -1;
    ++version;
    if (s >= 0) {
        if (!IsSet(static_cast<size_t>(s))) SetLocalName(s, name);
        StoreSlot(static_cast<size_t>(s), v);
        return;
    }
    auto it = extra.find(name);
    if (it == extra.end()) {
        extra.emplace(name, v);
        leftovers = true;
        SetLocalName(-1, name);
    } else {
        it->second = v;
    }
}

bool Frame::RemoveLocal(const std::string& name) {
    int s = code ? code->SlotOf(name) : -1;
    ++version;
    if (s >= 0 && IsSet(static_cast<size_t>(s))) {
        nums[static_cast<size_t>(s)].kind = 0;
        return true;
    }
    return extra.erase(name) != 0;
}

// ---------------------------------------------------------------------------------------------
// Expression evaluation


void Exec::GlobalSetAgain() const {
    const unsigned long seen = LastSetNumber();
    const ZelEnv* env = ctx_->work ? ctx_->work->global : nullptr;
    globalSet_ = env && env->impl ? static_cast<const EnvHead*>(env->impl)->set : kNoSet;
    setsSeen_ = seen;
    if (state_) {
        state_->setsSeen = seen;
        state_->globalSet = globalSet_;
    }
}

inline void Exec::SetState(LangState& s) {
    state_ = &s;
    familySet_ = &s.familySet;
    setsSeen_ = s.setsSeen;
    globalSet_ = s.globalSet;
}

void Exec::FindState() {
    SetState(State(ctx_));
}


Family* Exec::FamilyOf(std::string_view prefix) {
    if (!state_) FindState();
    return FindFamily(*state_, prefix);
}

bool Exec::Read(const std::string& name, Value& out, EvalError& err) {
    size_t dot = name.find('.');
    std::string_view prefix = std::string_view(name).substr(0, std::min(dot, name.find('[')));
    if (dot == std::string::npos) {
        bool second = false;
        if (char l = ListOf(prefix, second); l && prefix == name) {
            const ZelStatement* st = second ? ctx_->run->readStmt : StmtOf();
            return StmtList(st, l, {}, name, out, err);
        }
        if (f_ && f_->ReadLocal(name, out)) return true;
        if (!f_) {
            LangState& s = State(ctx_);
            if (s.current && GetVar(s.current, name, out)) return true;
        }
        err = {kMsgUndefined, name};
        return false;
    }
    if (prefix == "GLOBAL" || prefix == "SYSTEM") {
        if (GetVar(GlobalEnv(ctx_), name, out)) return true;
        err = {kMsgUndefined, name};
        return false;
    }
    if (prefix == "TAPE") {
        if (GetVar(SecondEnv(ctx_), name, out) || GetVar(GlobalEnv(ctx_), name, out)) return true;
        err = {kMsgUndefined, name};
        return false;
    }
    bool second = false;
    if (char l = ListOf(prefix, second)) {
        const ZelStatement* st = second ? ctx_->run->readStmt : StmtOf();
        if (std::string_view k = std::string_view(name).substr(dot + 1); prefix.size() == dot && IsInt(k)) {
            int index = 0;
            for (char c : k) index = index * 10 + (c - '0');
            return StmtItem(st, l, index, name, out, err);
        }
        std::vector<std::string> parts = SplitDots(name);
        parts.erase(parts.begin());
        return StmtList(st, l, parts, name, out, err);
    }
    if (Family* fam = FamilyOf(prefix)) return fam->Get(ctx_, name, out, err);
    err = {kMsgUndefined, name};
    return false;
}

namespace {

// The length of the path's first segment, as Read and Write take it.
size_t PrefixLength(const std::string& name) {
    return std::min(name.find('.'), name.find('['));
}

// Where Read and Write look a dotted path up: GLOBAL and SYSTEM in the global environment, a
// numbered item of a statement list in the statement, the other list paths and TAPE by
// themselves, everything else in a family.
void FindScope(const Node& n) {
    const std::string& name = n.name;
    size_t dot = name.find('.');
    n.scope = Node::ScopeOther;
    if (dot == std::string::npos) return;
    std::string_view prefix = std::string_view(name).substr(0, PrefixLength(name));
    if (prefix == "GLOBAL" || prefix == "SYSTEM") {
        n.scope = Node::ScopeGlobal;
        return;
    }
    if (prefix == "TAPE") return;
    bool second = false;
    if (char l = ListOf(prefix, second)) {
        if (std::string_view k = std::string_view(name).substr(dot + 1); prefix.size() == dot && IsInt(k)) {
            int index = 0;
            for (char c : k) index = index * 10 + (c - '0');
            n.scope = Node::ScopeItem;
            n.list = l;
            n.second = second;
            n.item = index;
            if (l == 'N' && !second && index > 0) n.number = index;
        }
        return;
    }
    n.scope = Node::ScopeFamily;
}

} // namespace

Family* Exec::FamilyOf(const Node& n) {
    if (!state_) FindState();
    if (n.familySet != state_->familySet) {
        n.boundSet = 0;  // before the family changes (BoundFamily)
        n.family = FindFamily(*state_, std::string_view(n.name).substr(0, PrefixLength(n.name)));
        n.familySlot = -1;
        n.familySet = state_->familySet;
        // A family that calls RebindFamilies from Bind is asked again on the next use.
        if (n.family) n.familySlot = n.family->Bind(ctx_, n.name);
        n.boundSet = n.family && n.familySlot >= 0 ? n.familySet : 0;
    }
    return n.family;
}

bool Exec::ReadNamedSlow(const Node& n, Value& out, EvalError& err) {
    if (n.scope == Node::ScopeUnknown) FindScope(n);
    if (n.scope == Node::ScopeItem) {
        const ZelStatement* st = n.second ? ctx_->run->readStmt : StmtOf();
        return StmtItem(st, n.list, n.item, n.name, out, err);
    }
    if (n.scope == Node::ScopeGlobal) {
        const ZelVariable* var = FindVarKept(GlobalEnvOf(ctx_), n.name, n.var);
        GlobalSetAgain();
        if (var && var->value) {
            fromRecordInto(var->value, out);
            return true;
        }
        err = {kMsgUndefined, n.name};
        return false;
    }
    if (n.scope == Node::ScopeFamily) {
        if (Family* fam = KeptFamily(n))
            return n.familySlot >= 0 ? fam->GetBound(ctx_, n.familySlot, n.name, out, err) : fam->Get(ctx_, n.name, out, err);
        err = {kMsgUndefined, n.name};
        return false;
    }
    return Read(n.name, out, err);
}

bool Exec::WriteNamedSlow(const Node& n, const Value& v, EvalError& err, bool temp) {
    if (display_ || temp) return Write(n.name, v, err, temp);
    if (n.scope == Node::ScopeUnknown) FindScope(n);
    if (n.scope == Node::ScopeGlobal) {
        // An existing variable takes the value; a new one is made by Write with its flags.
        ZelVariable* var = FindVarKept(GlobalEnvOf(ctx_), n.name, n.var);
        GlobalSetAgain();
        if (var) {
            if (storeNumberInPlace(var->value, v)) return true;
            ZelValue* rec = toRecord(v);
            freeRecord(var->value);
            var->value = rec;
            return true;
        }
        return Write(n.name, v, err, temp);
    }
    if (n.scope == Node::ScopeFamily) {
        if (Family* fam = KeptFamily(n))
            return n.familySlot >= 0 ? fam->SetBound(ctx_, n.familySlot, n.name, v, err) : fam->Set(ctx_, n.name, v, err);
        err = {kMsgUndefined, n.name};
        return false;
    }
    return Write(n.name, v, err, temp);
}

const ZelStatement* Exec::StmtOf() const {
    if (f_) return f_->stmt;
    LangState& s = State(ctx_);
    return s.current ? s.current->stmt : nullptr;
}

bool Exec::Write(const std::string& name, const Value& v, EvalError& err, bool temp) {
    size_t dot = name.find('.');
    std::string_view prefix = std::string_view(name).substr(0, std::min(dot, name.find('[')));
    if (display_) {
        err = {kMsgDisplayRefused, name};
        return false;
    }
    if (temp && f_) {
        TempSave t;
        t.name = name;
        t.had = Read(name, t.old, err);
        err = {};
        f_->temps.push_back(std::move(t));
        f_->leftovers = true;
    }
    if (dot == std::string::npos) {
        bool second = false;
        if (ListOf(prefix, second) && prefix == name) {
            err = {kMsgUndefined, name};
            return false;
        }
        if (f_) {
            f_->WriteLocal(name, v);
            return true;
        }
        LangState& s = State(ctx_);
        if (s.current) {
            SetVar(s.current, name, v);
            return true;
        }
        err = {kMsgUndefined, name};
        return false;
    }
    if (prefix == "GLOBAL" || prefix == "SYSTEM") {
        unsigned flags = 0;
        if (prefix == "SYSTEM") flags = ctx_->settings->emulator ? kVarEmulator : kVarPost;
        SetVar(GlobalEnv(ctx_), name, v, flags);
        return true;
    }
    if (prefix == "TAPE") {
        SetVar(SecondEnv(ctx_), name, v);
        return true;
    }
    if (Family* fam = FamilyOf(prefix)) return fam->Set(ctx_, name, v, err);
    err = {kMsgUndefined, name};
    return false;
}

bool Exec::NameOf(const Node& n, std::string& out, EvalError& err) {
    switch (n.op) {
    case Node::Local:
    case Node::Named:
        out = n.name;
        return true;
    case Node::LocalElem: {
        Value i;
        if (!Eval(*n.kids[0], i, err) || !Subscript(n.name, i, out, err)) return false;
        if (n.kids.size() < 2) return true;
        Value j;
        return Eval(*n.kids[1], j, err) && Subscript2(out, j, out, err);
    }
    case Node::Dynamic:
        out.clear();
        for (const PathSeg& s : n.segs) {
            if (!out.empty()) out += '.';
            if (s.indirect) {
                Value v;
                if (!Eval(*s.indirect, v, err)) return false;
                std::string t;
                if (v.kind == ZV_TEXT)
                    t = Upper(v.s);
                else if (v.kind == ZV_INT)
                    t = std::to_string(v.i);
                else if (v.kind == ZV_REAL && v.d == std::floor(v.d) && std::fabs(v.d) < 2147483648.0)
                    t = std::to_string(static_cast<int>(v.d));
                else {
                    err = {kMsgUndefined, textForm(v)};
                    return false;
                }
                out += t;
            } else {
                out += s.name;
            }
            if (s.subscript) {
                Value i;
                std::string base = out;
                if (!Eval(*s.subscript, i, err) || !Subscript(base, i, out, err)) return false;
                if (s.subscript2) {
                    Value j;
                    if (!Eval(*s.subscript2, j, err) || !Subscript2(out, j, out, err)) return false;
                }
            }
        }
        return true;
    default:
        err = {kMsgUndefined, "?"};
        return false;
    }
}

// "A[3]" from "A" and an index (a real index is rounded).
bool Exec::Subscript(const std::string& base, const Value& i, std::string& out, EvalError& err) {
    double d = 0;
    if (i.isNumber())
        d = i.number();
    else if (!(i.kind == ZV_TEXT && readNumber(i.s, d))) {
        err = {kMsgIndexRange, base};
        return false;
    }
    d = std::round(d);
    if (std::fabs(d) >= 2147483648.0) {
        err = {kMsgIndexRange, base};
        return false;
    }
    out = base + "[" + std::to_string(static_cast<int>(d)) + "]";
    return true;
}

// "A[3,2]" from "A[3]" and a second index.
bool Exec::Subscript2(const std::string& elem, const Value& j, std::string& out, EvalError& err) {
    std::string base = elem.substr(0, elem.size() - 1);
    std::string one;
    if (!Subscript("", j, one, err)) {
        err.text = base.substr(0, base.find('['));
        return false;
    }
    out = base + "," + one.substr(1);
    return true;
}

// What Assign does not take in place: a local it cannot store, and names made at run time.
bool Exec::AssignSlow(const Node& target, const Value& v, EvalError& err, bool temp) {
    if (target.op == Node::Named) return WriteNamed(target, v, err, temp);
    std::string name;
    if (!NameOf(target, name, err)) return false;
    return Write(name, v, err, temp);
}

bool Exec::Binary(const Node& n, Value& out, EvalError& err) {
    const Value* pa = Peek(*n.kids[0]);
    const Value* pb = Peek(*n.kids[1]);
    if (pa && pb && pa->kind == ZV_INT && pb->kind == ZV_INT) {
        int x = pa->i, y = pb->i, r = 0;
        bool done = false;
        // Below 1e9 the comparison tolerance cannot make two different integers equal.
        bool exact = x > -1000000000 && x < 1000000000 && y > -1000000000 && y < 1000000000;
        switch (n.bop) {
        case BinOp::Add: done = !__builtin_add_overflow(x, y, &r); break;
        case BinOp::Sub: done = !__builtin_sub_overflow(x, y, &r); break;
        case BinOp::Mul: done = !__builtin_mul_overflow(x, y, &r); break;
        case BinOp::Eq: done = exact; r = x == y; break;
        case BinOp::Ne: done = exact; r = x != y; break;
        case BinOp::Lt: done = exact; r = x < y; break;
        case BinOp::Le: done = exact; r = x <= y; break;
        case BinOp::Gt: done = exact; r = x > y; break;
        case BinOp::Ge: done = exact; r = x >= y; break;
        default: break;
        }
        if (done) {
            out.kind = ZV_INT;
            out.i = r;
            return true;
        }
    }
    // The right operand first into a scratch value, so that the left one may go straight into out.
    if (!scratch_) [[unlikely]] {
        ownScratch_ = std::make_unique<std::vector<std::unique_ptr<Value>>>();
        scratch_ = ownScratch_.get();
    }
    std::vector<std::unique_ptr<Value>>& scratch = *scratch_;
    if (depth_ == scratch.size()) scratch.push_back(std::make_unique<Value>());
    Value& bTemp = *scratch[depth_];
    struct Depth {
        size_t& d;
        explicit Depth(size_t& x) : d(x) { ++d; }
        ~Depth() { --d; }
    } depth(depth_);
    // A kept GLOBAL or SYSTEM number is read from its record as ReadNamed reads it.
    if (!pb) {
        if (const ZelValue* r = KeptGlobalNumber(*n.kids[1]))
            fromRecordInto(r, bTemp);
        else if (!Eval(*n.kids[1], bTemp, err))
            return false;
        pb = &bTemp;
    }
    if (pa) {
        assignValue(out, *pa);
    } else if (const ZelValue* r = KeptGlobalNumber(*n.kids[0])) {
        fromRecordInto(r, out);
    } else if (!Eval(*n.kids[0], out, err)) {
        return false;
    }
    const Value& a = out;
    const Value& b = *pb;
    if (a.kind == ZV_INT && b.kind == ZV_INT) {
        int r = 0;
        switch (n.bop) {
        case BinOp::Add:
            if (!__builtin_add_overflow(a.i, b.i, &r)) {
                out.i = r;
                return true;
            }
            break;
        case BinOp::Sub:
            if (!__builtin_sub_overflow(a.i, b.i, &r)) {
                out.i = r;
                return true;
            }
            break;
        case BinOp::Mul:
            if (!__builtin_mul_overflow(a.i, b.i, &r)) {
                out.i = r;
                return true;
            }
            break;
        default:
            break;
        }
    }
    if (a.isNumber() && b.isNumber()) {
        double x = a.number(), y = b.number();
        int cmp = 2;
        switch (n.bop) {
        case BinOp::Add: out.kind = ZV_REAL; out.d = x + y; return std::isfinite(out.d) || Overflow(n, err);
        case BinOp::Sub: out.kind = ZV_REAL; out.d = x - y; return std::isfinite(out.d) || Overflow(n, err);
        case BinOp::Mul: out.kind = ZV_REAL; out.d = x * y; return std::isfinite(out.d) || Overflow(n, err);
        default: cmp = CompareNumbers(n.bop, x, y); break;
        }
        if (cmp != 2) {
            out.kind = ZV_INT;
            out.i = cmp;
            return true;
        }
    }
    Value r;
    if (!applyBinary(n.name, a, b, r, err)) return false;
    out = std::move(r);
    return true;
}

bool Exec::Overflow(const Node& n, EvalError& err) {
    err = {kMsgNumberExpected, n.name};
    return false;
}

bool Exec::EvalNode(const Node& n, Value& out, EvalError& err) {
    switch (n.op) {
    case Node::Const:
        assignValue(out, n.k);
        return true;
    case Node::Local:
        if (f_) {
            size_t s = static_cast<size_t>(n.slot);
            if (s < f_->nums.size() && f_->code == code_) {
                if (f_->IsSet(s)) {
                    assignValue(out, f_->slots[s]);
                    return true;
                }
                // Reading a local never assigned; also the statement lists used bare (CLDATAM).
                bool second = false;
                if (ListOf(n.name, second)) return Read(n.name, out, err);
                err = {kMsgUndefined, n.name};
                return false;
            }
        }
        return Read(n.name, out, err);
    case Node::Named:
        return ReadNamed(n, out, err);
    case Node::LocalElem:
    case Node::Dynamic: {
        std::string name;
        return NameOf(n, name, err) && Read(name, out, err);
    }
    case Node::Neg:
    case Node::Plus: {
        if (!Eval(*n.kids[0], out, err)) return false;
        if (n.op == Node::Plus && out.isNumber()) return true;
        if (out.kind == ZV_INT && out.i != std::numeric_limits<int>::min()) {
            out.i = -out.i;
            return true;
        }
        double x = 0;
        if (out.isNumber())
            x = out.number();
        else if (!(out.kind == ZV_TEXT && readNumber(out.s, x))) {
            err = {kMsgNumberExpected, n.op == Node::Neg ? "-" : "+"};
            return false;
        }
        out = Value::real(n.op == Node::Neg ? -x : x);
        return true;
    }
    case Node::Not: {
        if (!Eval(*n.kids[0], out, err)) return false;
        bool t = truthy(out);
        out = Value::integer(t ? 0 : 1);
        return true;
    }
    case Node::Binary:
        return Binary(n, out, err);
    case Node::Builtin: {
        std::vector<Value> args(n.kids.size());
        for (size_t k = 0; k < n.kids.size(); ++k)
            if (!Eval(*n.kids[k], args[k], err)) return false;
        return CallBuiltinRef(n.fn, n.name, args, out, err);
    }
    case Node::Exist: {
        std::string name = n.k.s;
        if (!n.kids.empty()) {
            Value v;
            if (!Eval(*n.kids[0], v, err)) return false;
            name = Upper(textForm(v));
        }
        Value v;
        EvalError e2;
        out = Value::integer(Read(name, v, e2) ? 1 : 0);
        return true;
    }
    case Node::Function: {
        if (display_) {
            // A later built-in is not there to refuse, unless a function macro takes its name.
            MacroProvider* p = GetMacroProvider(ctx_);
            bool macro = (p && p->Function(ctx_, n.name)) || State(ctx_).functions.count(n.name) != 0;
            err = {!macro && IsLaterBuiltin(n.name) ? kMsgNotAvailable : kMsgDisplayRefused, n.name};
            return false;
        }
        std::vector<Value> args(n.kids.size());
        for (size_t k = 0; k < n.kids.size(); ++k)
            if (!Eval(*n.kids[k], args[k], err)) return false;
        return CallFunctionMacro(n.name, args, out, err);
    }
    }
    return false;
}

bool Exec::CallFunctionMacro(const std::string& name, const std::vector<Value>& args, Value& out, EvalError& err) {
    MacroProvider* p = GetMacroProvider(ctx_);
    ZelMacro* m = p ? p->Function(ctx_, name) : nullptr;
    if (!m) {
        auto& fns = State(ctx_).functions;
        auto it = fns.find(name);
        if (it != fns.end()) return it->second(ctx_, name, args, out, err);
        err = {IsLaterBuiltin(name) ? kMsgNotAvailable : kMsgUndefined, name};
        return false;
    }
    StatementPool& pool = State(ctx_).stmtPool;
    ZelStatement* st = BuildStatement(name, args, {}, &pool);
    RunResult r;
    try {
        r = RunMacro(ctx_, m, st);
    } catch (...) {
        pool.Give(st);
        throw;
    }
    pool.Give(st);
    if (r.status == RunStatus::Stopped) stop_ |= kStoppedByCall;
    if (r.status != RunStatus::Returned) {
        err = {kMsgUndefined, name};
        return false;
    }
    out = r.hasValue ? r.value : Value::none();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Statements

namespace {

// The step-over request while the call stepped over runs without a break.
constexpr int kStepOverPending = 2;

// RunMacro with the context's language state at hand; the returned value goes to ret (null: let go).
RunStatus RunMacroIn(GlVar ctx, LangState& st, ZelMacro* m, ZelStatement* stmt, RunResult* ret);

// Cases of the statement loop entered past their first tests: an assignment to a name (not "!")
// of a constant, of a local, of a path, of anything else; one of a path to a local; an assignment
// that has no fast form, one that has no fast form and no peek; a test of a path alone, a test
// that has no kept flag (then its fast form), none of these but a kept number compared, nothing
// of these; the assignments of CLDATAN.1 to 3 to a name and to a local.
#define ZEL_LATE_CASES(X)                                                                          \
    X(named_const) X(named_peek) X(named_value) X(named_eval) X(local_value) X(assign_peek)        \
    X(assign_value) X(jump_named) X(jump_fast) X(jump_compare) X(jump_eval) X(named_item1)         \
    X(named_item2) X(named_item3) X(local_item1) X(local_item2) X(local_item3)

class Runner {
public:
    Runner(GlVar ctx, LangState& st, Frame& f) : ctx_(ctx), st_(st), f_(f), ex_(ctx, &f, false) {
        ex_.SetCode(f.code);
        ex_.SetState(st);
        ex_.UseScratch(f.scratch);  // the operand values of the frame's last call
    }
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;

    RunStatus Run() {
        const std::vector<Instr>& code = f_.code->code;
        const Instr* const base = code.data();
        const size_t end = code.size();
        Num* const nums = f_.nums.data();
        const size_t nslots = f_.nums.size();
        const Instr* pc = base;  // the instruction to run
        ZelDebugBlock* const dbg = ctx_->debug;
        const ZelCtxSettings* const settings = ctx_->settings;  // made with the context
        const bool& trace = st_.trace;
        const Instr*& at = f_.at;
        EvalError& err = f_.runErr;  // as a new one
        err.message = 0;
        err.text.clear();
        // The last stop test found no stop, no debugger and no trace, and only instructions that
        // run nothing outside the interpreter (no handler, family, callback or message) came
        // since: nothing can have set one, so the next hook point needs no test. Every other
        // instruction, and every loop turn, clears it.
        bool quiet = false;
        // The compiler ends every form with a Return and makes no jump past it: the loop needs no
        // end test.
        if (end == 0 || base[end - 1].op != Instr::Return) return RunStatus::Returned;
#if defined(__GNUC__)
        // Each instruction's case by its address, kept in the instruction: one load and one
        // jump per instruction, each instruction jumping from a place of its own.
#define ZEL_LABELS(OP) &&op_##OP, &&op_##OP##_hook,
        static const void* const kCases[] = {ZEL_INSTR_OPS(ZEL_LABELS)};
#undef ZEL_LABELS
        static_assert(std::size(kCases) == 2 * (Instr::Unit + 1));
#define ZEL_LABELS(L) &&L, &&L##_hook,
        static const void* const kLateCases[] = {ZEL_LATE_CASES(ZEL_LABELS)};
#undef ZEL_LABELS
        static_assert(std::size(kLateCases) == 2 * kLateCount);
        if (!f_.code->labelled.load(std::memory_order_acquire)) [[unlikely]] Label(*f_.code, kCases, kLateCases);
#endif
        for (;;) {
            const Instr& in = *pc;
            // Each instruction has two cases: a hook point first takes the stop and debugger test,
            // then runs as the plain one.
#define ZEL_CASE(OP)                                                                               \
    case Instr::OP * 2 + 1:                                                                        \
    op_##OP##_hook:                                                                                \
        if (!HookPoint(in, quiet, at, dbg, settings, trace)) return RunStatus::Stopped;            \
        [[fallthrough]];                                                                           \
    case Instr::OP * 2:                                                                            \
    op_##OP
#if defined(__GNUC__)
            goto* in.label;
#endif
            switch (in.key) {
            ZEL_CASE(Nop):
                ++pc;
                continue;
            ZEL_CASE(WhileInit):
                f_.loops[static_cast<size_t>(in.aux)] = 0;
                ++pc;
                continue;
            ZEL_CASE(Assign): {
                Num r;
                if (in.fastSlot >= 0 && EvalFast(*in.fast, nums, nslots, r)) {
                    size_t s = static_cast<size_t>(in.fastSlot);
                    ++f_.version;
                    Num& n = nums[s];
                    if (!n.kind) f_.SetLocalName(in.fastSlot, in.lhs->name);
                    Value& d = f_.slots[s];
                    n.kind = d.kind = r.kind;
                    if (r.kind == ZV_INT)
                        n.i = d.i = r.i;
                    else
                        n.d = d.d = r.d;
                    ++pc;
                    continue;
                }
                // A constant or a set local goes to a name or a local as it stands, without a copy.
            assign_peek:
                if (const Value* pv = in.peek ? ex_.Peek<true>(*in.expr) : nullptr) {
                    bool loud = false;
                    if (!ex_.AssignTell<true>(*in.lhs, *pv, err, in.temp, loud)) Report(err);
                    ++pc;
                    if (loud) break;
                    continue;
                }
            assign_value:
                Value& v = tmp_;
                // The frame is the Exec's: CLDATAN.k of its statement without the Exec's tests.
                const int k = in.namedExpr ? in.expr->number : 0;
                if (const double* d = k > 0 ? Exec::NumberOf(f_.stmt, k) : nullptr) {
                    v.kind = ZV_REAL;  // X = CLDATAN.1, as Eval reads it
                    v.d = *d;
                    bool loud = false;
                    if (!ex_.AssignTell<true>(*in.lhs, v, err, in.temp, loud)) Report(err);
                    ++pc;
                    if (loud) break;
                    continue;
                }
                if (!ex_.Eval(*in.expr, v, err) || !ex_.Assign(*in.lhs, v, err, in.temp)) Report(err);
                ++pc;
                break;
            }
#if defined(__GNUC__)
            // The assignments to a name (Label): in.peek as the case says, the target Named, no "!".
            named_const: {  // GLOBAL.RAPID = 0, as Peek gives a constant
                bool loud = false;
                if (!ex_.AssignNamedTell(*in.lhs, in.expr->k, err, loud)) Report(err);
                ++pc;
                if (loud) break;
                continue;
            }
            named_peek: {  // the value a local
                if (const Value* pv = ex_.PeekLocal(*in.expr)) {
                    bool loud = false;
                    if (!ex_.AssignNamedTell(*in.lhs, *pv, err, loud)) Report(err);
                    ++pc;
                    if (loud) break;
                    continue;
                }
                goto named_eval;
            }
            // An assignment of the number at d (CLDATAN.k of the frame's statement, as Eval reads it)
            // told by TELL, else the general way (named_eval).
#define ZEL_NUMBER_CASE(LABEL, NUMBER, TELL)                                                       \
    LABEL : {                                                                                      \
        if (const double* d = NUMBER) {                                                            \
            Value& v = tmp_;                                                                       \
            v.kind = ZV_REAL;                                                                      \
            v.d = *d;                                                                              \
            bool loud = false;                                                                     \
            if (!ex_.TELL(*in.lhs, v, err, loud)) Report(err);                                     \
            ++pc;                                                                                  \
            if (loud) break;                                                                       \
            continue;                                                                              \
        }                                                                                          \
        goto named_eval;                                                                           \
    }
            // in.namedExpr; for local_value the target a local (not "!"), no fast form.
            ZEL_NUMBER_CASE(named_value, in.expr->number > 0 ? Exec::NumberOf(f_.stmt, in.expr->number) : nullptr,
                            AssignNamedTell)
            named_eval: {
                Value& v = tmp_;
                if (!ex_.Eval(*in.expr, v, err) || !ex_.Assign(*in.lhs, v, err, in.temp)) Report(err);
                ++pc;
                break;
            }
            ZEL_NUMBER_CASE(local_value, in.expr->number > 0 ? Exec::NumberOf(f_.stmt, in.expr->number) : nullptr,
                            AssignLocalTell)
            // named_value and local_value of CLDATAN.1, .2 and .3 (Label).
            ZEL_NUMBER_CASE(named_item1, Exec::NumberOf(f_.stmt, 1), AssignNamedTell)
            ZEL_NUMBER_CASE(local_item1, Exec::NumberOf(f_.stmt, 1), AssignLocalTell)
            ZEL_NUMBER_CASE(named_item2, Exec::NumberOf(f_.stmt, 2), AssignNamedTell)
            ZEL_NUMBER_CASE(local_item2, Exec::NumberOf(f_.stmt, 2), AssignLocalTell)
            ZEL_NUMBER_CASE(named_item3, Exec::NumberOf(f_.stmt, 3), AssignNamedTell)
            ZEL_NUMBER_CASE(local_item3, Exec::NumberOf(f_.stmt, 3), AssignLocalTell)
#undef ZEL_NUMBER_CASE
#endif
            ZEL_CASE(JumpIfNot): {
                if (in.namedTest) {
                jump_named:
                    if (const ZelValue* r = ex_.KeptGlobalRecordOfNamed(*in.expr)) {  // IF (GLOBAL.FLAG)
                        if (r->kind == ZV_INT) {  // a flag set to 0 or 1
                            pc = r->u.i != 0 ? pc + 1 : base + in.target;
                            continue;
                        }
                        if (r->kind == ZV_REAL) {
                            pc = r->u.d != 0.0 ? pc + 1 : base + in.target;
                            continue;
                        }
                    }
                } else {
                    Num r;
                jump_fast:
                    if (in.fast && EvalFast(*in.fast, nums, nslots, r)) {
                        bool t = r.kind == ZV_INT ? r.i != 0 : r.d != 0.0;
                        pc = t ? pc + 1 : base + in.target;
                        continue;
                    }
                    // IF (GLOBAL.RAPID = 0): a kept GLOBAL or SYSTEM number compared in place, as
                    // Binary compares it.
                    if (in.namedCompare) {
                    jump_compare:  // the compared path is Named
                        if (const ZelValue* r = ex_.KeptGlobalNumberOfNamed(*in.expr->kids[0])) {
                            const double x = r->kind == ZV_REAL ? r->u.d : r->u.i;
                            const bool t = CompareNumbers(in.expr->bop, x, in.expr->kids[1]->k.number()) != 0;
                            pc = t ? pc + 1 : base + in.target;
                            continue;
                        }
                    }
                }
            jump_eval:
                bool t = false;
                Value& v = tmp_;
                if (ex_.Eval(*in.expr, v, err))
                    t = truthy(v);
                else
                    Report(err);
                pc = t ? pc + 1 : base + in.target;
                break;
            }
            ZEL_CASE(Jump):
                pc = base + in.target;
                continue;
            ZEL_CASE(Loop):
                if (++f_.loops[static_cast<size_t>(in.aux)] >= kLoopGuard) [[unlikely]] {
                    LoopGuard();
                    return RunStatus::Stopped;
                }
                pc = base + in.target;
                quiet = false;
                continue;
            ZEL_CASE(CaseBegin):
                pc = CaseBegin(pc, base, err);
                break;
            ZEL_CASE(CaseNext):
                pc = CaseNext(in, base);
                break;
            ZEL_CASE(CaseEnd):
                if (!f_.cases.empty()) f_.cases.pop_back();
                ++pc;
                break;
            ZEL_CASE(AllBegin):
                AllBegin(in);
                ++pc;
                break;
            ZEL_CASE(AllNext):
                pc = AllNext(in, pc, base, err);
                break;
            ZEL_CASE(AllEnd):
                if (!f_.alls.empty()) f_.alls.pop_back();
                ++pc;
                break;
            ZEL_CASE(Return):
                if (in.expr) {
                    Value v;
                    if (ex_.Eval(*in.expr, v, err)) {
                        f_.ret = std::move(v);
                        f_.hasRet = true;
                    } else {
                        Report(err);
                    }
                }
                return ex_.Stopped() ? RunStatus::Stopped : RunStatus::Returned;
            ZEL_CASE(Call):
                if (!Call(in)) return RunStatus::Stopped;
                ++pc;
                break;
            ZEL_CASE(Stop):
                st_.stop = true;
                return RunStatus::Stopped;
            ZEL_CASE(Ceerror):
                if (!Ceerror(in)) return RunStatus::Stopped;
                ++pc;
                break;
            ZEL_CASE(Trace):
                TraceStatement(in);
                ++pc;
                break;
            ZEL_CASE(Unit):
                UnitStatement(in);
                ++pc;
                break;
            ZEL_CASE(Display):
                DisplayStatement(in);
                ++pc;
                break;
            ZEL_CASE(Split):
                Split(in);
                ++pc;
                break;
            ZEL_CASE(Command): {
                if (!in.argsBusy) {
                    // The instruction's own list: keys and words stay, values are made in place.
                    Busy busy(in.argsBusy);
                    if (ArgsInPlace(in, in.argList)) Command(in, in.argList);
                    ++pc;
                    break;
                }
                CommandPooled(in);
                ++pc;
                break;
            }
            default:
                __builtin_unreachable();  // the compiler makes no other instruction
#if defined(__GNUC__)
                // The hook points of the cases that start past the tests their instruction
                // does not need (Label).
#define ZEL_LATE_HOOK(L)                                                                           \
    L##_hook:                                                                                      \
        if (!HookPoint(in, quiet, at, dbg, settings, trace)) return RunStatus::Stopped;            \
        goto L;
            ZEL_LATE_CASES(ZEL_LATE_HOOK)
#undef ZEL_LATE_HOOK
#endif
            }
#undef ZEL_CASE
            quiet = false;
            if (ex_.Halted()) return RunStatus::Stopped;
        }
    }

private:
    // Cases entered past their first tests (ZEL_LATE_CASES, in its order).
    enum Late {
        kNamedConst, kNamedPeek, kNamedValue, kNamedEval, kLocalValue, kAssignPeek, kAssignValue,
        kJumpNamed, kJumpFast, kJumpCompare, kJumpEval,
        kNamedItem1, kNamedItem2, kNamedItem3, kLocalItem1, kLocalItem2, kLocalItem3,
        kLateCount
    };

    // The late case of an instruction (kLateCount: its case from the start).
    static Late LateCase(const Instr& in) {
        if (in.op == Instr::Assign && in.fastSlot < 0) {
            // CLDATAN.k of the frame's statement, k found as a first read finds it (FindScope).
            const int k = in.namedExpr && in.expr->scope == Node::ScopeItem ? in.expr->number : 0;
            if (in.lhs && in.lhs->op == Node::Named && !in.temp) {
                if (k >= 1 && k <= 3) return static_cast<Late>(kNamedItem1 + (k - 1));
                return in.peek ? (in.expr->op == Node::Const ? kNamedConst : kNamedPeek)
                               : in.namedExpr ? kNamedValue : kNamedEval;
            }
            if (in.lhs && in.lhs->op == Node::Local && !in.temp && in.namedExpr) {
                if (k >= 1 && k <= 3) return static_cast<Late>(kLocalItem1 + (k - 1));
                return kLocalValue;
            }
            return in.peek ? kAssignPeek : kAssignValue;
        }
        if (in.op == Instr::JumpIfNot)
            return in.namedTest ? kJumpNamed
                   : in.fast         ? kJumpFast
                   : in.namedCompare ? kJumpCompare
                                     : kJumpEval;
        return kLateCount;
    }

    // Each instruction of code gets the address of its case (once per form).
    [[gnu::noinline]] static void Label(CompiledMacro& code, const void* const* cases, const void* const* late) {
        static std::mutex m;
        std::lock_guard<std::mutex> lock(m);
        if (code.labelled.load(std::memory_order_relaxed)) return;
        for (const Instr& in : code.code) {
            if (in.op == Instr::Assign && in.namedExpr && in.expr->scope == Node::ScopeUnknown)
                FindScope(*in.expr);
            const Late l = LateCase(in);
            in.label = l == kLateCount ? cases[in.key] : late[2 * l + (in.hook ? 1 : 0)];
        }
        code.labelled.store(true, std::memory_order_release);
    }

    // The test at a hook point: the statement, and unless nothing can have set one since the last
    // test, the stop requests, the debugger and TRACE. False when the run is to stop.
    [[gnu::always_inline]] bool HookPoint(const Instr& in, bool& quiet, const Instr*& at, ZelDebugBlock* dbg,
                                          const ZelCtxSettings* settings, const bool& trace) {
        at = &in;
        if (quiet) return true;
        // One test for the usual case: no stop, no debugger, no trace.
        if ((dbg->stopRequest | settings->quit | dbg->debuggerOn | static_cast<int>(trace)) != 0)
            return HookPointSlow(in, dbg, settings, trace);
        quiet = true;
        return true;
    }

    // HookPoint with a stop, the debugger or TRACE on.
    [[gnu::cold, gnu::noinline]] bool HookPointSlow(const Instr& in, ZelDebugBlock* dbg, const ZelCtxSettings* settings,
                                                    const bool& trace) {
        if (dbg->stopRequest || settings->quit) return false;
        if (dbg->debuggerOn && !Hook(in)) return false;
        if (trace) Trace(in);
        return true;
    }

    // The statements and paths the usual run does not take, out of the statement loop's way.

    // A Command whose own list is in use (a nested run of it): a list from the pool (its storage
    // is reused); a nested call takes another one.
    [[gnu::cold, gnu::noinline]] void CommandPooled(const Instr& in) {
        std::vector<StmtArg> args;
        if (!st_.argPool.empty()) {
            args = std::move(st_.argPool.back());
            st_.argPool.pop_back();
        }
        if (Args(in, args)) Command(in, args);
        args.clear();
        st_.argPool.push_back(std::move(args));
    }

    [[gnu::cold, gnu::noinline]] void LoopGuard() {
        Raise(ctx_, 62, {f_.macro->name && f_.macro->name->text ? f_.macro->name->text : ""});
    }

    // CASE: its selectors pushed; the next instruction (its CaseNext), or past the CASE when a
    // selector fails.
    [[gnu::cold, gnu::noinline]] const Instr* CaseBegin(const Instr* pc, const Instr* base, EvalError& err) {
        const Instr& in = *pc;
        CaseState cs;
        bool ok = true;
        for (const NodePtr& e : in.exprs)
            if (!Selector(*e, cs.values, err)) {
                ok = false;
                break;
            }
        if (!ok) {
            Report(err);
            return base + pc[1].target;
        }
        f_.cases.push_back(std::move(cs));
        f_.leftovers = true;
        return pc + 1;
    }

    // The label of the next selector that has one, else the end (the CASE popped).
    [[gnu::cold, gnu::noinline]] const Instr* CaseNext(const Instr& in, const Instr* base) {
        CaseState& cs = f_.cases.back();
        const std::vector<CaseLabel>& labels = f_.code->cases[static_cast<size_t>(in.aux)];
        int target = -1;
        while (target < 0 && cs.next < cs.values.size()) {
            const Value& v = cs.values[cs.next++];
            for (const CaseLabel& l : labels)
                if (!l.isDefault && LabelMatches(l.value, v)) {
                    target = l.target;
                    break;
                }
            if (target < 0)
                for (const CaseLabel& l : labels)
                    if (l.isDefault) target = l.target;
        }
        if (target < 0) {
            f_.cases.pop_back();
            return base + in.target;
        }
        return base + target;
    }

    [[gnu::cold, gnu::noinline]] void AllBegin(const Instr& in) {
        AllState as;
        if (Family* fam = FindFamily(ctx_, in.text)) fam->List(ctx_, as.items);
        f_.alls.push_back(std::move(as));
        f_.leftovers = true;
    }

    // The next item into the loop variable and the next instruction, or the end (popped).
    [[gnu::cold, gnu::noinline]] const Instr* AllNext(const Instr& in, const Instr* pc, const Instr* base,
                                                     EvalError& err) {
        AllState& as = f_.alls.back();
        if (as.next >= as.items.size()) {
            f_.alls.pop_back();
            return base + in.target;
        }
        if (!ex_.Assign(*in.lhs, Value::text(as.items[as.next++]), err, false)) Report(err);
        return pc + 1;
    }

    [[gnu::cold, gnu::noinline]] void TraceStatement(const Instr& in) {
        std::vector<StmtArg> args;
        if (Args(in, args)) {
            if (args[0].word == "BREAK")
                AskBreakpoint(args[1]);
            else
                st_.trace = args[0].word == "ON";
        }
    }

    [[gnu::cold, gnu::noinline]] void UnitStatement(const Instr& in) {
        std::vector<StmtArg> args;
        if (Args(in, args)) {
            std::string u = Upper(args[0].word.empty() ? textForm(args[0].value) : args[0].word);
            if (u == "MM" || u == "INCH") {
                SetVar(GlobalEnv(ctx_), "SYSTEM.UNIT", Value::text(u), kVarSystem | kVarPost | kVarEmulator);
                Command(in, args, false);
            } else {
                Raise(ctx_, 41, {u});
            }
        }
    }

    [[gnu::cold, gnu::noinline]] void DisplayStatement(const Instr& in) {
        std::vector<StmtArg> args;
        if (Args(in, args)) {
            auto it = st_.handlers.find(kDisplay);
            if (it != st_.handlers.end()) {
                Command(in, args);
            } else {
                std::string line;
                for (const StmtArg& a : args) line += a.word.empty() ? textForm(a.value) : a.word;
                InvokeVoid(Callbacks().journal, line.c_str());
            }
        }
    }

    [[gnu::cold, gnu::noinline]] void Report(const EvalError& err) {
        if (err.message) Raise(ctx_, err.message, {err.text});
        unsigned flags = 0;
        if (err.message) MessageText(ctx_, err.message, &flags);
        if (flags & ZMSG_STOP) ex_.MarkReportedStop();
    }

    // e.7: before every statement with the debugger on.
    bool Hook(const Instr& in) {
        ZelDebugBlock* dbg = ctx_->debug;
        ctx_->run->curLine = in.rec;
        ctx_->run->curMacro = f_.macro;
        ctx_->prj->work = f_.macro;
        dbg->currentLine = in.line;
        int depth = static_cast<int>(st_.frames.size());
        bool inside = false;
        int saved = 0;
        if (st_.stepOverDepth >= 0) {
            if (depth > st_.stepOverDepth) {
                // Inside the call stepped over. The studio clears the request when it breaks here
                // (a breakpoint) and sets it again for another step over; this value tells that
                // it did not break.
                saved = dbg->breakRequest;
                dbg->breakRequest = 0;
                dbg->stepOverRequest = kStepOverPending;
                inside = true;
            } else {
                dbg->breakRequest = 1;
                dbg->stepOverRequest = 0;
                st_.stepOverDepth = -1;
            }
        }
        ++st_.debugCallbacks;
        InvokeVoid(Callbacks().dbmain);
        --st_.debugCallbacks;
        if (inside) {
            if (dbg->stepOverRequest == kStepOverPending) {
                dbg->stepOverRequest = 1;
                if (!dbg->breakRequest) dbg->breakRequest = saved;
            } else if (dbg->stepOverRequest) {
                st_.stepOverDepth = depth;  // stepping over again from the break here: one line on
            }
        }
        if (dbg->stepOverRequest && st_.stepOverDepth < 0) st_.stepOverDepth = depth;
        if (!dbg->stepOverRequest) st_.stepOverDepth = -1;
        return !(dbg->stopRequest || ctx_->settings->quit);
    }

    // TRACE(BREAK, line): the studio sets an enabled breakpoint on that line of the running macro
    // (the head is line 1).
    void AskBreakpoint(const StmtArg& a) {
        if (!a.word.empty() || !a.value.isNumber()) {
            Raise(ctx_, kMsgNumberExpected, {a.word.empty() ? textForm(a.value) : a.word});
            return;
        }
        double d = a.value.number();
        if (!(d >= 1 && d < 1e9)) {
            Raise(ctx_, kMsgInvalidArgument, {"TRACE"});
            return;
        }
        InvokeVoid(Callbacks().brsetlin, f_.macro, static_cast<int>(std::lround(d)), 1, static_cast<const char*>(nullptr), 0);
    }

    void Trace(const Instr& in) {
        std::string t = in.rec && in.rec->text ? in.rec->text : "";
        InvokeVoid(Callbacks().journal, t.c_str());
    }

    bool Selector(const Node& e, std::vector<Value>& out, EvalError& err) {
        bool second = false;
        const std::string& n = e.name;
        if ((e.op == Node::Local || e.op == Node::Named) && ListOf(n, second) && !(e.op == Node::Local && IsSet(e))) {
            const ZelStatement* st = second ? ctx_->run->readStmt : f_.stmt;
            char l = ListOf(n, second);
            for (int i = 0; st && i < st->nparams; ++i) {
                const ZelParam& p = st->params[i];
                if (l == 'N' && p.kind == 1) out.push_back(Value::real(p.d));
                if (l == 'M' && p.kind == 4) out.push_back(Value::text(p.text ? p.text : ""));
                if (l == 'A') out.push_back(p.kind == 1 && !p.text ? Value::real(p.d) : Value::text(p.text ? p.text : ""));
            }
            return true;
        }
        Value v;
        if (!ex_.Eval(e, v, err)) return false;
        out.push_back(std::move(v));
        return true;
    }

    bool IsSet(const Node& e) const {
        return e.slot >= 0 && static_cast<size_t>(e.slot) < f_.nums.size() && f_.IsSet(static_cast<size_t>(e.slot));
    }

    static bool LabelMatches(const Value& label, const Value& v) {
        if (label.kind == ZV_TEXT && v.kind == ZV_TEXT) return strcasecmp(label.s.c_str(), v.s.c_str()) == 0;
        double a = 0, b = 0;
        bool na = label.isNumber() ? (a = label.number(), true) : (label.kind == ZV_TEXT && readNumber(label.s, a));
        bool nb = v.isNumber() ? (b = v.number(), true) : (v.kind == ZV_TEXT && readNumber(v.s, b));
        return na && nb && std::fabs(a - b) <= 1e-9;
    }

    struct Busy {
        bool& b;
        explicit Busy(bool& x) : b(x) { b = true; }
        ~Busy() { b = false; }
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;
    };

    // As Args, into the list of an earlier run of the instruction (or a new one): each argument as a
    // new StmtArg would have it.
    [[gnu::always_inline]] bool ArgsInPlace(const Instr& in, std::vector<StmtArg>& out) {
        if (!in.argsMade) [[unlikely]] MakeArgList(in, out);
        EvalError& err = FreshError();
        StmtArg* sp = out.data();
        for (auto ap = in.args.begin(), end = in.args.end(); ap != end; ++ap, ++sp) {
            const ArgC& a = *ap;
            StmtArg& s = *sp;
            if (!a.word.empty()) {
                if (a.wordSlot >= 0 && f_.IsSet(static_cast<size_t>(a.wordSlot))) {
                    s.word.clear();
                    const Value& v = f_.slots[static_cast<size_t>(a.wordSlot)];
                    if (!f_.others) {
                        // Slots that took numbers only differ from a new value in kind and number,
                        // and so does the entry unless it took a whole value last.
                        if (a.wholeValue) {
                            clearValue(s.value);
                            a.wholeValue = false;
                        }
                        s.value.kind = v.kind;
                        s.value.i = v.i;
                        s.value.d = v.d;
                    } else {
                        s.value = v;  // the whole value: no clear first
                        a.wholeValue = true;
                    }
                    continue;
                }
                // s.word holds the word or nothing; with the word, the value is as the last run
                // cleared it (the handler had the list as const).
                if (s.word.empty()) {
                    clearValue(s.value);
                    s.word = a.word;
                }
                continue;
            }
            clearValueButText(s.value);
            if (!ex_.EvalCleared(*a.expr, s.value, err)) {
                Report(err);
                return false;
            }
        }
        return true;
    }

    // The instruction's own list, made once with an entry per argument.
    [[gnu::noinline]] static void MakeArgList(const Instr& in, std::vector<StmtArg>& out) {
        const size_t n = in.args.size();
        out.clear();
        out.resize(n);
        for (size_t k = 0; k < n; ++k) out[k].key = in.args[k].key;
        in.argsMade = true;
    }

    bool Args(const Instr& in, std::vector<StmtArg>& out) {
        EvalError err;
        out.reserve(out.size() + in.args.size());
        for (const ArgC& a : in.args) {
            StmtArg& s = out.emplace_back();
            if (!a.key.empty()) s.key = a.key;
            if (!a.word.empty()) {
                if (a.wordSlot >= 0 && f_.IsSet(static_cast<size_t>(a.wordSlot)))
                    s.value = f_.slots[static_cast<size_t>(a.wordSlot)];
                else
                    s.word = a.word;
            } else if (!ex_.Eval(*a.expr, s.value, err)) {
                Report(err);
                return false;
            }
        }
        return true;
    }

    [[gnu::always_inline]] void Command(const Instr& in, const std::vector<StmtArg>& args, bool later = true) {
        if (in.handlerSet != st_.handlerSet) {
            auto it = st_.handlers.find(in.code);
            in.handler = it != st_.handlers.end() ? it->second : nullptr;
            in.handlerSet = st_.handlerSet;
        }
        if (StatementFn fn = in.handler) {
            EvalError& err = FreshError();
            if (!fn(ctx_, in.code, in.rec ? in.rec->stmt : nullptr, args, err)) Report(err);
            return;
        }
        if (later && st_.reportedLater.insert(in.code).second) Raise(ctx_, kMsgNotAvailable, {in.text});
    }

    bool Ceerror(const Instr& in) {
        std::vector<StmtArg> args;
        if (!Args(in, args) || args.empty()) return true;
        double n = 0;
        const Value& v = args[0].value;
        if (!(v.isNumber() ? (n = v.number(), true) : (v.kind == ZV_TEXT && readNumber(v.s, n)))) {
            Raise(ctx_, 41, {args[0].word});
            return true;
        }
        std::vector<std::string> texts;
        for (size_t k = 1; k < args.size(); ++k)
            texts.push_back(args[k].word.empty() ? textForm(args[k].value) : args[k].word);
        std::vector<std::string_view> views(texts.begin(), texts.end());
        while (views.size() < 4) views.emplace_back();
        int number = static_cast<int>(n);
        Raise(ctx_, number, {views[0], views[1], views[2], views[3]});
        unsigned flags = 0;
        MessageText(ctx_, number, &flags);
        return !(flags & ZMSG_STOP);
    }

    bool Call(const Instr& in) {
        // The instruction's argument list (a pooled one when it is in use); the statement from the
        // parts of finished ones.
        ZelStatement* st = nullptr;
        if (!in.argsBusy) {
            Busy busy(in.argsBusy);
            if (!ArgsInPlace(in, in.argList)) return true;
            st = BuildStatement(in.text, in.argList, &st_.stmtPool);
        } else {
            std::vector<StmtArg> args;
            if (!st_.argPool.empty()) {
                args = std::move(st_.argPool.back());
                st_.argPool.pop_back();
            }
            bool ok = Args(in, args);
            st = ok ? BuildStatement(in.text, args, &st_.stmtPool) : nullptr;
            args.clear();
            st_.argPool.push_back(std::move(args));
            if (!ok) return true;
        }
        RunStatus status = RunStatus::Returned;
        try {
            MacroProvider* p = st_.provider;
            ZelMacro* m = p ? p->Match(ctx_, st) : nullptr;
            if (m)
                status = RunMacroIn(ctx_, st_, m, st, nullptr);
            else if (!(st_.systemMacros && st_.systemMacros(ctx_, st)))
                Raise(ctx_, 26, {st->text});
        } catch (...) {
            st_.stmtPool.Give(st);
            throw;
        }
        st_.stmtPool.Keep(st);
        return status != RunStatus::Stopped;
    }

    void Split(const Instr& in) {
        EvalError err;
        Value d, t;
        if (!ex_.Eval(*in.exprs[0], d, err) || !ex_.Eval(*in.exprs[1], t, err)) {
            Report(err);
            return;
        }
        std::string delims = textForm(d), text = textForm(t);
        std::vector<std::string> parts;
        std::string cur;
        for (char c : text) {
            if (!delims.empty() && delims.find(c) != std::string::npos) {
                parts.push_back(cur);
                cur.clear();
            } else {
                cur += c;
            }
        }
        parts.push_back(cur);
        for (size_t k = 2; k < in.exprs.size(); ++k) {
            size_t i = k - 2;
            if (!ex_.Assign(*in.exprs[k], Value::text(i < parts.size() ? parts[i] : std::string()), err, false)) {
                Report(err);
                return;
            }
        }
    }

    GlVar ctx_;
    LangState& st_;
    Frame& f_;
    Exec ex_;
    Value& tmp_ = f_.tmp;     // statement result, reused
    EvalError& err_ = f_.err; // the error of a statement's arguments or handler, made new for each use

    EvalError& FreshError() {
        err_.message = 0;
        if (!err_.text.empty()) err_.text.clear();  // an empty text is left alone: no stores
        return err_;
    }
};

void RestoreTemps(GlVar ctx, Frame& f) {
    Exec ex(ctx, &f, false);
    for (auto it = f.temps.rbegin(); it != f.temps.rend(); ++it) {
        EvalError err;
        if (it->had) {
            ex.Write(it->name, it->old, err, false);
        } else if (it->name.find('.') == std::string::npos) {
            f.RemoveLocal(it->name);
        } else {
            std::string prefix = it->name.substr(0, it->name.find('.'));
            if (prefix == "GLOBAL" || prefix == "SYSTEM") RemoveVar(GlobalEnv(ctx), it->name);
            if (prefix == "TAPE") RemoveVar(SecondEnv(ctx), it->name);
        }
    }
    f.temps.clear();
}

} // namespace

// ---------------------------------------------------------------------------------------------

RunResult RunMacro(GlVar ctx, ZelMacro* m, ZelStatement* stmt) {
    RunResult result;
    // The state's look-up in line: a run asks for it once per statement.
    result.status = RunMacroIn(ctx, PartInLine<LangState>(ctx), m, stmt, &result);
    return result;
}

namespace {

// A new interpreter frame of ctx whose local-name nodes come from pool.
[[gnu::noinline]] Frame* NewFrame(GlVar ctx, CallPool& pool) {
    Frame* f = new Frame;
    f->ctx = ctx;
    f->pool = &pool;
    return f;
}

RunStatus RunMacroIn(GlVar ctx, LangState& st, ZelMacro* m, ZelStatement* stmt, RunResult* ret) {
    // The compiled form as Compiled gives it, without the call when it is there.
    CompiledMacro* cm = m ? static_cast<CompiledMacro*>(m->compiled) : nullptr;
    if (!cm || cm->leftToRight != static_cast<bool>(ctx->settings->leftToRight)) cm = Compiled(ctx, m);
    if (!cm) return RunStatus::Failed;
    if (st.frames.size() >= kMaxDepth) {
        Raise(ctx, 62, {m->name && m->name->text ? m->name->text : ""});
        return RunStatus::Stopped;
    }
    ZelCallFrames* fr = ctx->frames;
    if (!fr->bottom) {
        fr->bottom = NewRecord<ZelFrame>();
        fr->top = fr->bottom;
    }
    // The frame holds its compiled form alive, even when the macro is recompiled while it runs.
    struct Pin {
        CompiledMacro* cm;
        explicit Pin(CompiledMacro* c) : cm(c) { ++cm->running; }
        ~Pin() {
            if (--cm->running == 0 && cm->detached) delete cm;
        }
        Pin(const Pin&) = delete;
        Pin& operator=(const Pin&) = delete;
    } pin(cm);
    CallPool& pool = st.callPool;
    // The interpreter frame of a finished call, made new (its slot arrays and its local-name
    // nodes are kept; it was made for this context and pool).
    Frame* fp = pool.callCount ? pool.calls[--pool.callCount] : NewFrame(ctx, pool);
    struct GiveBack {
        CallPool& pool;
        Frame* f;
        ~GiveBack() {
            if (pool.callCount < CallPool::kCalls) {
                pool.calls[pool.callCount++] = f;
                return;
            }
            StrListFreeFrom(f->keptNames);
            StrListFreeFrom(f->nextName);
            delete f;
        }
    } giveBack{pool, fp};
    Frame& f = *fp;
    f.lastName = nullptr;
    f.nextName = f.keptNames;
    f.keptNames = nullptr;
    if (f.keptSlots && f.keptForm != cm->serial) f.keptSlots = 0;  // the kept list's slots hold for its form only
    f.macro = m;
    f.code = cm;
    f.stmt = stmt;
    if (f.leftovers) {
        f.extra.clear();
        f.temps.clear();
        f.cases.clear();
        f.alls.clear();
        f.leftovers = false;
    }
    f.hasRet = false;
    f.at = nullptr;
    f.version = 0;
    f.syncedVersion = ~0ul;
    // Kept slots are made new in place (a long text's storage is let go); slots that only ever
    // took numbers since they were last made new differ from a new value in kind and number only.
    const size_t nslots = cm->slotNames.size();
    const bool others = f.others;
    f.others = false;
    if (nslots == f.slotCount && !others) {
        // Arrays of this size that held numbers only (the usual case: the same macro again).
        Value* v = f.slots.data();
        Num* n = f.nums.data();
        for (size_t k = 0; k < nslots; ++k) {
            v[k].kind = ZV_UNDEF;
            v[k].i = 0;
            v[k].d = 0;
            n[k].kind = 0;  // an unset slot's number is never read
        }
    } else {
        for (size_t k = 0, e = std::min(nslots, f.slots.size()); k < e; ++k) {
            Value& v = f.slots[k];
            if (!others) {
                v.kind = ZV_UNDEF;
                v.i = 0;
                v.d = 0;
                continue;
            }
            if (v.s.capacity() > kPooledSlotText) std::string().swap(v.s);
            clearValue(v);
        }
        f.slots.resize(nslots);
        if (f.nums.size() == nslots)
            std::fill(f.nums.begin(), f.nums.end(), Num{0, 0, 0.0});
        else
            f.nums.assign(nslots, Num{0, 0, 0.0});
        f.slotCount = nslots;
    }
    if (!f.loops.empty() || cm->loops) f.loops.assign(static_cast<size_t>(cm->loops), 0);
    f.pub = TakePublicFrame(f, pool);
    f.pub->macro = m;
    f.pub->stmt = stmt;
    f.pub->down = fr->top;
    fr->top->up = f.pub;
    fr->top = f.pub;
    st.frames.push_back(&f);
    ZelMacro* savedMacro = ctx->run->curMacro;
    ctx->run->curMacro = m;
    ++ctx->run->depth;
    // The call-stack callback's texts only when there is one.
    const CallbackSlots& callbacks = *st.callbacks;
    if (auto cb = callbacks.callStack) {
        const char* head = m->name && m->name->text ? m->name->text : "";
        const char* stext = stmt && stmt->text ? stmt->text : "";
        InvokeVoid(cb, 1, head, stext, static_cast<void*>(f.pub));
    }
    RunStatus status = RunStatus::Returned;
    try {
        Runner r(ctx, st, f);
        status = r.Run();
    } catch (...) {
        status = RunStatus::Failed;
        ReportException_(ctx);
    }
    if (!f.temps.empty()) RestoreTemps(ctx, f);
    if (auto cb = callbacks.callStack) {
        const char* head = m->name && m->name->text ? m->name->text : "";
        const char* stext = stmt && stmt->text ? stmt->text : "";
        InvokeVoid(cb, 0, head, stext, static_cast<void*>(f.pub));
    }
    // Unlink the frame.
    fr->top = f.pub->down;
    fr->top->up = nullptr;
    st.frames.pop_back();
    ReleasePublicFrame(f.pub, f, pool);
    f.pub = nullptr;
    --ctx->run->depth;
    ctx->run->curMacro = savedMacro;
    if (m->flags & ZM_STEPOUT) {
        m->flags &= ~static_cast<unsigned>(ZM_STEPOUT);
        ctx->debug->breakRequest = 1;
    }
    if (ret) {
        ret->hasValue = f.hasRet;
        if (f.hasRet) ret->value = std::move(f.ret);  // else both hold no value
    } else if (f.hasRet) {
        Value gone = std::move(f.ret);
    }
    return status;
}

} // namespace

void ReportException_(GlVar ctx) {
    try {
        throw;
    } catch (const std::exception& e) {
        Raise(ctx, 60, {"macro", e.what()});
    } catch (...) {
        Raise(ctx, 60, {"macro", "unknown failure"});
    }
}

void BeginRun(GlVar ctx) {
    LangState& st = State(ctx);
    st.reportedLater.clear();
    st.stop = false;
    st.trace = false;
    st.stepOverDepth = -1;
}

bool StopRequested(GlVar ctx) {
    return State(ctx).stop;
}

int CurrentMacroLine(GlVar ctx) {
    const LangState& st = State(ctx);
    if (st.frames.empty()) return 0;
    const Instr* at = st.frames.back()->at;
    return at ? at->line : 0;
}

void SetMacroProvider(GlVar ctx, MacroProvider* provider) {
    State(ctx).provider = provider;
}

MacroProvider* GetMacroProvider(GlVar ctx) {
    return State(ctx).provider;
}

void SetSystemMacros(GlVar ctx, SystemMacroFn fn) {
    State(ctx).systemMacros = fn;
}

SystemMacroFn GetSystemMacros(GlVar ctx) {
    return State(ctx).systemMacros;
}

void RegisterStatement(GlVar ctx, int code, StatementFn fn) {
    LangState& st = State(ctx);
    st.handlerSet = NewFamilySet();
    if (fn)
        st.handlers[code] = fn;
    else
        st.handlers.erase(code);
}

void RegisterFunction(GlVar ctx, const std::string& name, FunctionFn fn) {
    if (fn)
        State(ctx).functions[name] = fn;
    else
        State(ctx).functions.erase(name);
}

RunStatus RunMacroStatus(GlVar ctx, ZelMacro* m, ZelStatement* stmt) {
    return RunMacroIn(ctx, PartInLine<LangState>(ctx), m, stmt, nullptr);
}

LangState& LangStateOf(GlVar ctx) {
    return State(ctx);
}

// With what it calls in line where it can: the run's call of each statement's macro.
[[gnu::flatten]] RunStatus RunMacroStatus(GlVar ctx, LangState& st, ZelMacro* m, ZelStatement* stmt) {
    return RunMacroIn(ctx, st, m, stmt, nullptr);
}

} // namespace zel::lang
