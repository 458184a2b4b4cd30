// The pending block and OUTPUT items, registers and their modal rule, function codes with USE and
// USE1 lists, modes, SORT, SEQNO, the block writer and the output records of a run.
#include "post/output.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <emmintrin.h>
#include <iterator>
#include <malloc.h>
#include <memory>
#include <strings.h>
#include <unordered_map>

#include "base/heap.h"
#include "base/lists.h"
#include "base/paths.h"
#include "base/streams.h"
#include "base/text.h"
#include "core/callbacks.h"
#include "core/messages.h"
#include "core/settings.h"
#include "lang/env.h"
#include "lang/families.h"
#include "lang/interp.h"
#include "lang/reswords.h"
#include "machine/machine.h"
#include "motion/multiaxis.h"
#include "motion/contour_run.h"
#include "motion/repeat_run.h"
#include "machine/runmotion.h"
#include "post/outstate.h"
#include "post/sequence_run.h"
#include "post/valtout.h"
#include "project/controller.h"
#include "project/names.h"
#include "project/store.h"

namespace zel::post {

namespace {

enum : int { kMsgUndefined = 40, kMsgNumber = 41, kMsgMember = 42, kMsgOption = 36, kMsgLimit = 63,
             kMsgTooManyCodes = 66, kMsgCannotWrite = 54 };
// Word flags of recorded blocks: 0x2 and 0x4 written parts, 0x40 blank before; ours: the block number.
enum : unsigned { kWordWritten = 0x2 | 0x4, kWordBlank = 0x40, kWordNumber = 0x1000 };
constexpr unsigned kSysFlags = lang::kVarSystem | lang::kVarPost | lang::kVarEmulator;
constexpr int kMaxItemDepth = 8;

GlVar g_last = nullptr;

// The state found last: a statement handler needs it for every statement. A state lives as long as
// its context and forgets itself here when it goes.
GlVar g_stateCtx = nullptr;
OutState* g_state = nullptr;

// OutState::Of, the state found last without a call (g_stateCtx is set only with g_state; ctx is
// never null).
inline OutState& StateOf(GlVar ctx) { return ctx == g_stateCtx ? *g_state : OutState::Of(ctx); }

// SYSTEM variables read for every block.
const std::string kSysNames[kSysCount] = {
    "SYSTEM.CODE_SPACE", "SYSTEM.SEQNO_ON",     "SYSTEM.SEQNO_INCR",    "SYSTEM.MAX_GCODE",
    "SYSTEM.MAX_MCODE",  "SYSTEM.CON_NOBLOCKS", "SYSTEM.CON_MEMORY",    "SYSTEM.FEED",
    "SYSTEM.BLOCK_BEGLINE", "SYSTEM.BLOCK_ADD",
};
const std::string kVarMotion = "SYSTEM.MOTION";

std::string Upper(std::string s) {
    for (char& c : s) c = AsciiUpper(c);
    return s;
}

bool Same(const char* a, const std::string& b) { return a && strcasecmp(a, b.c_str()) == 0; }

std::string_view TrimView(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
    return s.substr(b, e - b);
}

std::string Trim(const std::string& s) { return std::string(TrimView(s)); }

// s begins with the upper-case word, in any case.
bool StartsWith(std::string_view s, std::string_view word) {
    return s.size() >= word.size() && project::SameName(s.substr(0, word.size()), word);
}

// strcmp(a, b) == 0 without the call, for the short names compared here.
inline bool SameCString(const char* a, const char* b) {
    for (;; ++a, ++b) {
        if (*a != *b) return false;
        if (!*a) return true;
    }
}

// The stored name is name, in any case.
inline bool NameIs(const char* stored, std::string_view name) {
    // A shorter stored name ends in a 0 that differs from the name's letter there.
    size_t n = name.size();
    for (size_t k = 0; k < n; ++k) {
        char a = stored[k], b = name[k];
        if (a != b ? AsciiUpper(a) != AsciiUpper(b) : !a) return false;
    }
    return stored[n] == 0;
}

// ZelListHead(list) == head: a list that starts at head told by head's prev alone.
template <class T>
[[gnu::always_inline]] inline bool HeadIs(T* list, const T* head) {
    if (list == head && list) [[likely]]
        return !list->prev;
    return ZelListHead(list) == head;
}

// Records of a named list found earlier, by length and first and last letter of the name. An entry is used only
// while no record of its kind was freed, the list starts where it did, and the record still has that
// name; anything else (a list edited through the interface, a renamed record) looks again.
template <class T>
class NameCache {
public:
    T* Find(T* list, unsigned long long freed, std::string_view name) {
        T* head = ZelListHead(list);
        if (head != head_ || freed != freed_) {
            for (T*& s : slots_) s = nullptr;
            head_ = head;
            freed_ = freed;
        }
        size_t h = name.empty() ? 0
                                : name.size() * 7 + static_cast<unsigned char>(AsciiUpper(name[0])) * 3 +
                                      static_cast<unsigned char>(AsciiUpper(name.back()));
        T*& slot = slots_[h & (kSlots - 1)];
        if (slot && slot->name && NameIs(slot->name, name)) return slot;
        for (T* r = head; r; r = r->next)
            if (r->name && NameIs(r->name, name)) {
                slot = r;
                return r;
            }
        return nullptr;
    }
    void Clear() { head_ = nullptr; }

private:
    static constexpr size_t kSlots = 64;
    T* slots_[kSlots] = {};
    T* head_ = nullptr;
    unsigned long long freed_ = 0;
};

// A record of a named list bound to a name: the record found last is used while no record of its kind
// was freed, the list starts where it did and the record still has the name (the name cache's checks).
// While nothing named changed (NamesStamp) since those checks last held, the list's head alone is checked.
template <class T>
struct BoundName {
    // What every use reads first, together; the name after it.
    T* rec = nullptr;
    T* head = nullptr;
    unsigned long long stamp = 0;  // NamesStamp when the checks last held
    unsigned long long freed = 0;
    bool plain = false;  // name holds no 0: a stored name equal to it byte for byte is the same name
    // After Get found a record: its name is name byte for byte.
    bool same = false;
    std::string name;

    BoundName() = default;
    explicit BoundName(std::string n) { SetName(std::move(n)); }
    void SetName(std::string n) {
        name = std::move(n);
        plain = name.find('\0') == std::string::npos;
        rec = nullptr;
    }

    // The record, found again when the checks fail; null when there is none by the name. freedNow
    // tells how many records of the kind were freed so far (asked only when the stamp moved).
    template <class Find>
    T* Get(T* list, unsigned long long (*freedNow)(), Find find) {
        T* h = ZelListHead(list);
        const unsigned long long now = NamesStamp();
        if (rec && h == head && now == stamp) [[likely]]
            return rec;
        return GetAgain(h, now, freedNow, find);
    }

    // The record while nothing named changed since its checks held and the list starts where it did
    // (what Get answers without asking more); null otherwise.
    T* Held(T* list) const {
        T* r = rec;  // read once: not again after the stamp's atomic read
        return r && stamp == NamesStamp() && HeadIs(list, head) ? r : nullptr;
    }

private:
    // Get after something named changed or the list moved: h, the list's head, now, NamesStamp.
    template <class Find>
    [[gnu::noinline]] T* GetAgain(T* h, unsigned long long now, unsigned long long (*freedNow)(), Find find) {
        if (rec && h == head && freedNow() == freed && rec->name && Named(rec->name)) {
            stamp = now;
            return rec;
        }
        rec = find(name);
        head = h;
        freed = freedNow();
        stamp = now;
        same = rec && rec->name && plain && std::strcmp(rec->name, name.c_str()) == 0;
        return rec;
    }

    // The stored name is name, in any case; the usual same-case names told byte for byte.
    bool Named(const char* stored) {
        if (plain && SameCString(stored, name.c_str())) return same = true;
        same = false;
        return NameIs(stored, name);
    }
};

struct NameIndex : ContextPart {
    NameCache<ZelRegister> registers;
    NameCache<ZelModeGroup> groups;
    void OnInitial() override {
        registers.Clear();
        groups.Clear();
    }
};

// A register by name in any case, the name possibly a part of a longer text.
ZelRegister* FindRegisterNamed(GlVar ctx, std::string_view name) {
    return Part<NameIndex>(ctx).registers.Find(ctx->prj->registers, project::RegistersFreed(), name);
}

ZelModeGroup* FindGroupNamed(GlVar ctx, std::string_view name) {
    return Part<NameIndex>(ctx).groups.Find(ctx->prj->groups, project::GroupsFreed(), name);
}

ZelMember* FindMemberNamed(ZelModeGroup* g, std::string_view name) {
    for (ZelMember* m = ZelListHead(g->first); m; m = m->next)
        if (m->name && NameIs(m->name, name)) return m;
    return nullptr;
}

// The dot-separated parts of a path (dots inside [] kept).
class Segments {
public:
    explicit Segments(std::string_view path) : path_(path) {
        size_t b = 0;
        if (path_.find('[') == std::string_view::npos && path_.find(']') == std::string_view::npos) {
            // No subscripts: every dot divides.
            for (size_t k; n_ + 1 < kMax && (k = path_.find('.', b)) != std::string_view::npos; b = k + 1)
                parts_[n_++] = {b, k - b};
            parts_[n_++] = {b, path_.size() - b};
            return;
        }
        int depth = 0;
        for (size_t k = 0; k < path_.size(); ++k) {
            char c = path_[k];
            if (c == '[') ++depth;
            if (c == ']') --depth;
            if (c == '.' && depth == 0 && n_ + 1 < kMax) {
                parts_[n_++] = {b, k - b};
                b = k + 1;
            }
        }
        parts_[n_++] = {b, path_.size() - b};
    }
    size_t size() const { return n_ - first_; }
    bool empty() const { return size() == 0; }
    std::string operator[](size_t k) const { return std::string(view(k)); }
    std::string_view view(size_t k) const {
        const auto& p = parts_[first_ + k];
        return path_.substr(p.first, p.second);
    }
    void dropFirst() {
        if (first_ < n_) ++first_;
    }

private:
    static constexpr size_t kMax = 8;
    std::string_view path_;  // the caller's text, which outlives the parts
    std::pair<size_t, size_t> parts_[kMax];
    size_t n_ = 0, first_ = 0;
};

bool NumberOf(const lang::Value& v, double& out) {
    if (v.isNumber()) {
        out = v.number();
        return true;
    }
    return v.kind == ZV_TEXT && lang::readNumber(v.s, out);
}

void SetSystem(GlVar ctx, const char* name, const lang::Value& v) {
    lang::SetVar(lang::GlobalEnv(ctx), name, v, kSysFlags);
}

// ---------------------------------------------------------------------------------------------
// Output records

void FreeBlockRecord(ZelBlock* b) {
    if (!b) return;
    for (ZelWord* w = b->first; w;) {
        ZelWord* n = w->next;
        std::free(w->address);
        std::free(w->value);
        std::free(w);
        w = n;
    }
    std::free(b);
}

// A block record made by NewBlockRecord is one allocation: its room, record, block, words and texts.
bool Compact(const ZelOutRec* r) { return r->block == reinterpret_cast<const ZelBlock*>(r + 1); }

// What lies before a compact record: the bytes its storage holds from the record on.
constexpr size_t kRoomHead = sizeof(size_t);
static_assert(kRoomHead % alignof(ZelOutRec) == 0);

inline char* StorageOf(ZelOutRec* r) { return reinterpret_cast<char*>(r) - kRoomHead; }
inline size_t RoomOf(ZelOutRec* r) {
    size_t room;
    std::memcpy(&room, StorageOf(r), sizeof room);
    return room;
}

void FreeOutRec(ZelOutRec* r) {
    const bool compact = Compact(r);
    if (!compact) FreeBlockRecord(r->block);
    for (char* t : r->t) std::free(t);
    std::free(compact ? StorageOf(r) : reinterpret_cast<char*>(r));
}

[[gnu::always_inline]] inline void LinkRecord(GlVar ctx, ZelOutRec* r) {
    ZelOutputState* o = ctx->output;
    ZelOutRec* tail = o->cur ? o->cur : ZelListTail(o->first);
    while (tail && tail->next) tail = tail->next;
    if (tail) {
        tail->next = r;
        r->prev = tail;
    } else {
        o->first = r;
    }
    o->cur = r;
}

ZelOutRec* AppendRecord(GlVar ctx, int type) {
    ZelOutRec* r = NewRecord<ZelOutRec>();
    r->type = type;
    LinkRecord(ctx, r);
    return r;
}

static_assert(sizeof(ZelOutRec) % alignof(ZelBlock) == 0 && sizeof(ZelBlock) % alignof(ZelWord) == 0);

// What the block writer keeps from one block to the next: the storage of the last records dropped
// with its usable size (a new record takes one large enough).
struct BlockBuffers : ContextPart {
    static constexpr int kSpares = 4;
    ZelOutRec* spares[kSpares] = {};
    size_t room[kSpares] = {};
    int spareCount = 0;
    BoundName<ZelModeGroup> motion{"MOTION"};  // the group whose member says how the axes moved
    // The MOTION member told last and what it says (a MotionKind), while nothing named changed.
    const ZelMember* motionMember = nullptr;
    unsigned long long motionStamp = 0;
    int motionKind = 0;
    BoundName<ZelRegister> numbering;           // the register that numbers the blocks
    // The number words of the blocks being written, kept with their texts' storage: the first, and
    // those of blocks written while another is numbered.
    OutWord number;
    std::deque<OutWord> nestedNumbers;
    size_t numbersHeld = 0;
    ~BlockBuffers() override {
        for (int k = 0; k < spareCount; ++k) std::free(StorageOf(spares[k]));
    }
    // Keeps a compact record's storage; when all places are taken, the smallest storage goes.
    void Keep(ZelOutRec* r) {
        size_t size = RoomOf(r);
        if (spareCount < kSpares) {
            // A block soon takes it: the lines past the head, which the drop read, fetched meanwhile
            // (those of a usual block; prefetches past its end fetch, never fault).
            const char* storage = StorageOf(r);
            __builtin_prefetch(storage + 64, 1);
            __builtin_prefetch(storage + 128, 1);
            __builtin_prefetch(storage + 192, 1);
            __builtin_prefetch(storage + 256, 1);
            spares[spareCount] = r;
            room[spareCount++] = size;
            return;
        }
        int smallest = 0;
        for (int k = 1; k < kSpares; ++k)
            if (room[k] < room[smallest]) smallest = k;
        if (room[smallest] >= size) {
            std::free(StorageOf(r));
            return;
        }
        std::free(StorageOf(spares[smallest]));
        spares[smallest] = r;
        room[smallest] = size;
    }
    // Kept storage of a record of at least size bytes, its room before it, given up by the buffers;
    // null when none is large enough.
    char* Take(size_t size) {
        for (int k = 0; k < spareCount; ++k) {
            if (room[k] < size) continue;
            char* mem = reinterpret_cast<char*>(spares[k]);
            --spareCount;
            spares[k] = spares[spareCount];
            room[k] = room[spareCount];
            return mem;
        }
        return nullptr;
    }
};

// The context's block buffers, found once (both parts live as long as the context).
BlockBuffers& Buffers(GlVar ctx, OutState& st) {
    if (!st.blockBuffers) st.blockBuffers = &Part<BlockBuffers>(ctx);
    return static_cast<BlockBuffers&>(*st.blockBuffers);
}

// A block record of count words, the block's first and last set; the caller links and fills every
// field of the words and writes their texts (texts bytes, their ends included) from where texts begins.
struct BlockRecord {
    ZelOutRec* rec;
    ZelWord* words;
    char* texts;
};

// The room past the last text of a block record: a short text is copied as one fixed-size run.
constexpr size_t kRecordRun = 16;

// New storage is made in steps of this size: blocks of about the same size take each other's.
constexpr size_t kRecordStep = 64;

// Storage for a record of size bytes, in steps of kRecordStep, its room before it (the caller sets
// every field of the record). The room's word takes no more heap: a block's size word leaves it.
[[gnu::noinline]] char* NewRecordStorage(size_t size) {
    size_t room = (size + kRecordStep - 1) / kRecordStep * kRecordStep;
    auto* mem = static_cast<char*>(std::malloc(room + kRoomHead));
    if (!mem) throw std::bad_alloc();
    std::memcpy(mem, &room, sizeof room);
    return mem + kRoomHead;
}

[[gnu::always_inline]] inline BlockRecord NewBlockRecord(size_t count, size_t texts, int number, BlockBuffers& buffers) {
    size_t size = sizeof(ZelOutRec) + sizeof(ZelBlock) + count * sizeof(ZelWord) + texts + kRecordRun;
    char* mem = buffers.Take(size);
    if (!mem) [[unlikely]]
        mem = NewRecordStorage(size);
    // Every field of the record and the block set (kept storage holds an old block's).
    auto* r = reinterpret_cast<ZelOutRec*>(mem);
    auto* b = reinterpret_cast<ZelBlock*>(r + 1);
    auto* ws = reinterpret_cast<ZelWord*>(b + 1);
    *r = ZelOutRec{1, b, {}, {}, nullptr, nullptr};
    *b = count ? ZelBlock{ws, ws + count - 1, number} : ZelBlock{nullptr, nullptr, number};
    return {r, ws, reinterpret_cast<char*>(ws + count)};
}

// Copies s into a block record's texts at t, its end included, and moves t past it. A text shorter
// than the run lies in storage of at least kRecordRun bytes (a string's own buffer or a heap block
// of more, a word text's place); what the run carries past its end is overwritten by the next text
// or lies in the room at the end.
template <class Text>
inline char* RecordText(char*& t, const Text& s) {
    static_assert(AddressText::kInline >= kRecordRun && ValueText::kInline >= kRecordRun);
    char* p = t;
    if (s.size() < kRecordRun)
        std::memcpy(p, s.c_str(), kRecordRun);
    else
        std::memcpy(p, s.c_str(), s.size() + 1);
    t += s.size() + 1;
    return p;
}

// Keeps the last kKeptBlocks blocks: older records are dropped from the head.
void TrimRecords(GlVar ctx, OutState& st) {
    ZelOutputState* o = ctx->output;
    while (st.keptBlocks > kKeptBlocks && o->first) {
        ZelOutRec* r = o->first;
        o->first = r->next;
        if (o->first) {
            o->first->prev = nullptr;
            // The next block drops it: its head (another line than its links) is fetched meanwhile.
            __builtin_prefetch(o->first);
        }
        if (o->cur == r) o->cur = o->first;
        if (r->type == 1) --st.keptBlocks;
        if (Compact(r)) {
            if ((reinterpret_cast<uintptr_t>(r->t[0]) | reinterpret_cast<uintptr_t>(r->t[1]) |
                 reinterpret_cast<uintptr_t>(r->t[2])) != 0) [[unlikely]] {
                for (char*& t : r->t) {
                    std::free(t);
                    t = nullptr;
                }
            }
            Buffers(ctx, st).Keep(r);
        } else {
            FreeOutRec(r);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Registers, functions and items

// out becomes what a fresh value is, without making one.
void ResetValue(lang::Value& out) {
    out.kind = ZV_UNDEF;
    out.i = 0;
    out.d = 0;
    if (!out.s.empty()) out.s.clear();  // an empty text is left alone
    lang::zeroReals(out.v);
    out.rec = nullptr;
    out.recKind = 0;
}

void SetPointer(lang::Value& out, void* rec, int recKind) {
    ResetValue(out);
    out.kind = ZV_POINTER;
    out.rec = rec;
    out.recKind = recKind;
}

// out = RegisterValue(r), numbers set in place.
void ReadRegisterValue(const ZelRegister* r, lang::Value& out) {
    const ZelValue* rec = r->value;
    if (rec && rec->kind != ZV_REAL && rec->kind != ZV_INT) {
        out = lang::fromRecord(rec);
        return;
    }
    ResetValue(out);
    if (rec && rec->kind == ZV_INT) {
        out.kind = ZV_INT;
        out.i = rec->u.i;
    } else {
        out.kind = ZV_REAL;
        out.d = rec ? rec->u.d : r->initial;
    }
}

lang::Value RegisterValue(const ZelRegister* r) {
    if (r->value) return lang::fromRecord(r->value);
    return lang::Value::real(r->initial);
}

void StoreRegisterValue(ZelRegister* r, const lang::Value& v) {
    if (r->value && r->value->kind != ZV_TEXT && v.isNumber()) {  // in place, the common case
        r->value->kind = v.kind;
        if (v.kind == ZV_INT)
            r->value->u.i = v.i;
        else
            r->value->u.d = v.d;
        return;
    }
    ZelValue* rec = lang::toRecord(v);
    lang::freeRecord(r->value);
    r->value = rec;
}

// AssignWrittenName for names other than one letter (with or without a "#" part).
[[gnu::noinline]] void AssignLongName(const char* n, AddressText& out) {
    if (!n) {
        out.clear();
        return;
    }
    size_t k = 0;
    if (n[0] != '@')
        while (n[k] && n[k] != '#') ++k;
    else
        k = std::strlen(n);
    out.assign(n, k);
}

// out = the name under which the register's word is kept: "@..." names whole, others cut at the
// first "#" (AddressName), without a temporary; the usual one-letter address in line.
[[gnu::always_inline]] inline void AssignWrittenName(const ZelRegister* r, AddressText& out) {
    const char* n = r->name;
    if (n && n[0] && n[0] != '@' && (n[1] == 0 || n[1] == '#')) {
        out.SetChar(n[0]);
        return;
    }
    AssignLongName(n, out);
}

// out = FillValue(r->space, r->before, r->after, text), in out's storage.
void AssignFilledValue(const ZelRegister* r, std::string_view text, ValueText& out) {
    out.clear();
    if (!r->space && !r->before && !r->after) {
        out.append(text);
        return;
    }
    if (r->space) out.push_back(' ');
    if (r->before) out.append(std::string_view(r->before));
    out.append(text);
    if (r->after) out.append(std::string_view(r->after));
}

// a == b for an engine text b, without measuring b first.
bool SameText(const std::string& a, const char* b) {
    size_t n = a.size();
    const char* p = a.data();
    for (size_t k = 0; k < n; ++k)
        if (p[k] != b[k] || !b[k]) return false;  // b ends before a
    return b[n] == 0;
}

// SameText for an a that holds no 0 byte (a number's text, or a copy of an engine text). The texts
// are short: compared byte by byte, without the call (strcmp's result, up to a's first 0).
template <class Text>
inline bool SameCText(const Text& a, const char* b) {
    const char* p = a.c_str();
    for (size_t i = 0; p[i] == b[i]; ++i)
        if (!p[i]) return true;
    return false;
}

// The formatted value of a register word and what the word keeps besides.
struct RegisterText {
    ValueText formatted;
    double absolute = 0;
    unsigned long epoch = 0;
};

// A modal register whose value is the one it last wrote writes the same text: nothing to format
// (not with a formula or table, which may give another value, nor after a format change). quiet:
// set when the register is one QuietWord takes (told by the tests before the value's), with number
// its value.
inline bool SameAsWritten(const OutState& st, const ZelRegister* r, bool& quiet, double& number) {
    quiet = false;
    const ZelValue* rec = r->value;
    if (rec && rec->kind != ZV_REAL && rec->kind != ZV_INT) return false;
    number = !rec ? r->initial : rec->kind == ZV_REAL ? rec->u.d : rec->u.i;
    const ZelFormat* fm = r->format;
    if (!(r->modal && !r->forced && r->lastOut && fm && !r->table && fm->incr != 'Y' &&
          (!fm->formula || EmptyBuf(fm->formula))))
        return false;
    quiet = true;
    return ConvertUnits(fm, number) == r->lastValue && (st.formatChanged.empty() || !st.formatChanged.count(r));
}

// The register's formatted value when the modal rule lets it out: not modal, forced, or changed.
// The caller has told SameAsWritten false.
bool RegisterWord(GlVar ctx, OutState& st, ZelRegister* r, RegisterText& t) {
    // The value: a number read from the record as it stands, or a text.
    const ZelValue* rec = r->value;
    double number = !rec ? r->initial : rec->kind == ZV_REAL ? rec->u.d : rec->kind == ZV_INT ? rec->u.i : 0;
    bool isNumber = !rec || rec->kind == ZV_REAL || rec->kind == ZV_INT;
    if (!isNumber && rec->kind != ZV_TEXT) return false;
    const ZelFormat* fm = r->format;
    bool formula = fm && fm->formula && !EmptyBuf(fm->formula);
    // A word that goes out whatever its text (not modal, or forced) is formatted once, warnings and
    // all; others, and every format with a formula, are tried quietly first and formatted again for
    // the warnings only when they go out.
    int flags = formula || (r->modal && !r->forced) ? kNoLastValue | kQuiet : kNoLastValue;
    NumberForm f;
    if (isNumber)
        f = FormatNumber(ctx, number, fm, r->table, r, flags, nullptr, t.formatted);
    else
        t.formatted = rec->u.s ? rec->u.s : "";
    // A formula or a message runs other code, which may change what the words of the block were made from.
    bool pure = !f.warned && !formula;
    if (!pure) ++st.epoch;
    bool incremental = r->format && r->format->incr == 'Y';
    bool changed = incremental ? !f.zero : !(r->lastOut && SameCText(t.formatted, r->lastOut));
    if (r->modal && !r->forced && !changed) return false;
    if (f.warned && (flags & kQuiet)) f = FormatNumber(ctx, number, r->format, r->table, r, kNoLastValue, nullptr, t.formatted);
    t.absolute = f.absolute;
    t.epoch = pure ? st.epoch : 0;
    return true;
}

// Whether QuietWord takes the register: modal, unforced, holding a number (its value into number),
// its format without a formula.
inline bool QuietCase(const ZelRegister* r, double& number) {
    const ZelValue* rec = r->value;
    if (rec && rec->kind != ZV_REAL && rec->kind != ZV_INT) return false;
    const ZelFormat* fm = r->format;
    if (!r->modal || r->forced || (fm && fm->formula && !EmptyBuf(fm->formula))) return false;
    number = !rec ? r->initial : rec->kind == ZV_REAL ? rec->u.d : rec->u.i;
    return true;
}

// What the caller of a register's word has found of it. plain: QuietCase told true, number the
// register's value, and the register has a format without increments, no table and a last text
// (SameAsWritten's tests). checked: plain, and besides the format's formula null and no units to
// convert (OutputRegister's tests, with nothing run since).
enum class Found { nothing, plain, checked };

// RegisterWord for a new word of a register QuietCase takes, number its value: that formatting is
// quiet and runs no other code, so the text is written straight into a word at the block's end.
// True when that settled the register (its word made, or kept out as unchanged); false, with the
// block as it was, when the general way is to be taken (a value the formatting would warn about).
// found: plain or checked, what the caller has found of the register.
template <Found found>
bool QuietWord(GlVar ctx, OutState& st, ZelRegister* r, double number) {
    constexpr bool plain = found != Found::nothing;
    const ZelFormat* fm = r->format;
    // No blank, before or after text, told without a branch per field.
    bool bare = (static_cast<uintptr_t>(static_cast<unsigned>(r->space)) | reinterpret_cast<uintptr_t>(r->before) |
                 reinterpret_cast<uintptr_t>(r->after)) == 0;
    OutWord& w = st.pending.emplace_back_register();
    ValueText& into = bare ? w.value : w.formatted;
    NumberForm f;
    if constexpr (found == Found::checked) {
        f.warned = FormatCheckedWord(ctx, number, fm, r, into);
        f.absolute = number;  // no table, formula or units: the value as it is
    } else {
        f = FormatNumber(ctx, number, fm, plain ? nullptr : r->table, r, kNoLastValue | kQuiet, nullptr, into);
    }
    if (f.warned) {
        st.pending.pop_back();
        return false;
    }
    const ValueText& text = bare ? w.value : w.formatted;
    bool changed;
    if (plain)
        changed = !SameCText(text, r->lastOut);
    else
        changed = fm && fm->incr == 'Y' ? !f.zero : !(r->lastOut && SameCText(text, r->lastOut));
    if (!changed) {
        st.pending.pop_back();
        return true;
    }
    w.kind = OutWord::Register;
    w.reg = r;
    AssignWrittenName(r, w.address);
    w.bare = bare;
    if (!bare) AssignFilledValue(r, w.formatted.view(), w.value);
    w.absolute = f.absolute;
    w.epoch = st.epoch;
    return true;
}

// A register or function already in the block is replaced in place.
void AddWord(OutState& st, OutWord&& w) {
    for (OutWord& p : st.pending) {
        if ((w.reg && p.reg == w.reg) || (w.func && p.func == w.func)) {
            p = std::move(w);
            return;
        }
    }
    st.pending.push_back(std::move(w));
}

[[gnu::noinline]] void OutputRegisterWord(GlVar ctx, OutState& st, ZelRegister* r, bool quiet, double number);

[[gnu::noinline]] void OutputRegisterMade(GlVar ctx, OutState& st, ZelRegister* r, size_t earlier);

// A new word of a register OutputRegisterWord found no word of in the block: QuietWord when it
// settles it (found: what the caller has found of the register, number its value for plain or
// checked), else the general way. Out of its callers' line, which then needs no frame.
template <Found found>
[[gnu::noinline]] void OutputRegisterNew(GlVar ctx, OutState& st, ZelRegister* r, double number) {
    if (found != Found::nothing ? QuietWord<found>(ctx, st, r, number)
                                : QuietCase(r, number) && QuietWord<Found::nothing>(ctx, st, r, number))
        return;
    OutputRegisterMade(ctx, st, r, static_cast<size_t>(-1));
}

// found: what the caller has found of the register (number its value for plain or checked).
template <Found found>
[[gnu::always_inline]] inline void OutputRegisterWordOf(GlVar ctx, OutState& st, ZelRegister* r, double number) {
    // Already made in this OUTPUT statement with nothing run since (a USE list, then the register
    // named): making it again gives the same word.
    constexpr size_t kNone = static_cast<size_t>(-1);
    size_t earlier = kNone;  // the register's earlier word in the block
    for (size_t k = 0; k < st.pending.size(); ++k) {
        const OutWord& p = st.pending[k];
        if (p.reg != r) continue;
        if (p.kind == OutWord::Register && p.epoch != 0 && p.epoch == st.epoch) return;
        if (earlier == kNone) earlier = k;
    }
    if (earlier != kNone) return OutputRegisterMade(ctx, st, r, earlier);
    OutputRegisterNew<found>(ctx, st, r, number);
}

void OutputRegisterWord(GlVar ctx, OutState& st, ZelRegister* r, bool quiet, double number) {
    if (quiet) return OutputRegisterWordOf<Found::plain>(ctx, st, r, number);
    OutputRegisterWordOf<Found::nothing>(ctx, st, r, number);
}

// OutputRegister the general way.
[[gnu::noinline]] void OutputRegisterAnyway(GlVar ctx, OutState& st, ZelRegister* r) {
    bool quiet;
    double number = 0;  // SameAsWritten sets it for a number
    if (!SameAsWritten(st, r, quiet, number)) OutputRegisterWord(ctx, st, r, quiet, number);
}

// A register word, unless the modal rule keeps it out without formatting. SameAsWritten's usual
// case without a frame: a number of a modal, unforced register written before, its format without a
// formula, table, increments, change or units to convert (none, or the same first letter); a changed
// one's earlier words in the block looked at in line too.
inline void OutputRegister(GlVar ctx, OutState& st, ZelRegister* r) {
    const ZelValue* rec = r->value;
    const ZelFormat* fm = r->format;
    // Unforced, no table, formula or changed format: one test.
    if ((!rec || rec->kind == ZV_REAL || rec->kind == ZV_INT) && r->modal && r->lastOut && fm &&
        (static_cast<uintptr_t>(static_cast<unsigned>(r->forced)) | reinterpret_cast<uintptr_t>(r->table) |
         reinterpret_cast<uintptr_t>(fm->formula) | st.formatChanged.size()) == 0 &&
        fm->incr != 'Y' &&
        (!fm->unitIn || !fm->unitOut || fm->unitIn[0] == fm->unitOut[0] ||
         AsciiUpper(fm->unitIn[0]) == AsciiUpper(fm->unitOut[0]))) {
        double number = !rec ? r->initial : rec->kind == ZV_REAL ? rec->u.d : rec->u.i;
        if (number != r->lastValue) OutputRegisterWordOf<Found::checked>(ctx, st, r, number);
        return;
    }
    OutputRegisterAnyway(ctx, st, r);
}

// OutputRegisterWord the general way: earlier is the register's earlier word in the block (or -1).
void OutputRegisterMade(GlVar ctx, OutState& st, ZelRegister* r, size_t earlier) {
    constexpr size_t kNone = static_cast<size_t>(-1);
    RegisterText t;
    if (!RegisterWord(ctx, st, r, t)) return;
    // Nothing runs from here on: the word is written where it goes, in place of the register's
    // earlier word in the block or at its end. Formatting that ran other code may have changed the
    // block meanwhile.
    if (t.epoch == 0) {
        earlier = kNone;
        for (size_t k = 0; k < st.pending.size() && earlier == kNone; ++k)
            if (st.pending[k].reg == r) earlier = k;
    }
    OutWord* w = earlier != kNone ? &st.pending[earlier] : &st.pending.emplace_back();
    w->kind = OutWord::Register;
    w->reg = r;
    w->func = nullptr;
    AssignWrittenName(r, w->address);
    w->bare = !r->space && !r->before && !r->after;
    if (w->bare) {
        w->value = std::move(t.formatted);  // t goes with this call; a short text is copied, a long one handed over
    } else {
        AssignFilledValue(r, t.formatted.view(), w->value);
        w->formatted = std::move(t.formatted);
    }
    w->absolute = t.absolute;
    w->epoch = t.epoch;
}

// ModalGroupOf after the entry the value was made with did not fit: another entry that names the
// group, else the group by the name.
[[gnu::noinline]] ZelModeGroup* ModalGroupSearched(GlVar ctx, OutState& st, const lang::Value& v) {
    for (const OutState::ModalGroup& m : st.modal) {
        if (!m.group || !m.group->name || !SameCText(v.s, m.group->name)) continue;
        if (m.head == ZelListHead(ctx->prj->groups) && (m.stamp == NamesStamp() || m.freed == project::GroupsFreed()))
            return m.group;
        break;
    }
    return FindGroupNamed(ctx, v.s);
}

// The group a MODE.MODAL value v names (v.s, a copy of a group's name): the one its family found, while nothing of the group
// list changed and the group still has the name, else by the name.
[[gnu::always_inline]] inline ZelModeGroup* ModalGroupOf(GlVar ctx, OutState& st, const lang::Value& v) {
    // The entry the value was made with (its i less one, modulo the entries), while it still holds that group.
    if (v.i > 0) {
        const OutState::ModalGroup& m = st.modal[static_cast<size_t>(v.i - 1) % std::size(st.modal)];
        // Made with this very value, nothing renamed since: the group still has the name the value took
        // (an entry with a tag holds a group).
        ZelModeGroup* group = m.group;  // read once: not again after the stamp's atomic read
        if (m.tag == v.i && m.stamp == NamesStamp() && group->name && HeadIs(ctx->prj->groups, m.head))
            return group;
        if (m.group && m.group->name && SameCText(v.s, m.group->name) && m.head == ZelListHead(ctx->prj->groups) &&
            (m.stamp == NamesStamp() || m.freed == project::GroupsFreed()))  // nothing freed since the stamp
            return m.group;
    }
    return ModalGroupSearched(ctx, st, v);
}

void OutputLiteral(OutState& st, const std::string& text) {
    st.pending.emplace_back().value = text;  // a literal
}

void OutputFunction(GlVar ctx, OutState& st, ZelFunction* f, ZelModeGroup* modalGroup, int depth);

// A USE entry or USE1 item: a register name, a mode reference, a quoted literal, or a SYSTEM./GLOBAL.
// variable whose text is one of these.
void OutputItem(GlVar ctx, OutState& st, std::string_view raw, ZelRegister* reg, int depth) {
    if (reg) {
        OutputRegister(ctx, st, reg);
        return;
    }
    std::string_view item = TrimView(raw);
    if (item.empty() || depth > kMaxItemDepth) return;
    if (item.size() >= 2 && (item[0] == '\'' || item[0] == '"') && item.back() == item[0]) {
        OutputLiteral(st, std::string(item.substr(1, item.size() - 2)));
        return;
    }
    if (StartsWith(item, "MODE.")) {
        std::string up = Upper(std::string(item));
        lang::Value v;
        lang::EvalError err;
        lang::Family* fam = lang::FindFamily(ctx, "MODE");
        if (!fam || !fam->Get(ctx, up, v, err)) {
            Raise(ctx, err.message ? err.message : kMsgUndefined, {err.text.empty() ? up : err.text});
            ++st.epoch;
            return;
        }
        if (v.kind == ZV_POINTER && v.recKind == ZP_FUNCTION && v.rec)
            OutputFunction(ctx, st, static_cast<ZelFunction*>(v.rec),
                           v.i ? ModalGroupOf(ctx, st, v) : nullptr, depth + 1);
        return;
    }
    if (StartsWith(item, "SYSTEM.") || StartsWith(item, "GLOBAL.")) {
        std::string t = Trim(GlobalText(ctx, Upper(std::string(item))));
        if (!t.empty() && Upper(t) != "NONE") OutputItem(ctx, st, t, nullptr, depth + 1);  // "None": no register
        return;
    }
    if (ZelRegister* r = FindRegisterNamed(ctx, item)) {
        OutputRegister(ctx, st, r);
    } else {
        Raise(ctx, kMsgUndefined, {item});
        ++st.epoch;
    }
}

// The function's code (for a modal reference only when the group's member changed since its last
// output), then its USE list and the USE1 items waiting for it.
[[gnu::noinline]] void OutputFunctionWords(GlVar ctx, OutState& st, ZelFunction* f, bool write, int depth);

void OutputFunction(GlVar ctx, OutState& st, ZelFunction* f, ZelModeGroup* modalGroup, int depth) {
    if (depth > kMaxItemDepth) return;
    bool write = true;
    if (modalGroup) {
        write = modalGroup->current != modalGroup->lastOut;
        if (write) modalGroup->lastOut = modalGroup->current;
    } else if (f->group && f->member) {
        f->group->lastOut = f->member;
    }
    if (!write && !f->use && st.use1.empty()) return;  // an unchanged mode with nothing to bring along
    OutputFunctionWords(ctx, st, f, write, depth);
}

// OutputFunction's words: the code when it is written, the USE list and the USE1 items.
void OutputFunctionWords(GlVar ctx, OutState& st, ZelFunction* f, bool write, int depth) {
    if (write && f->name && *f->name) {
        OutWord w;
        w.kind = OutWord::Function;
        w.func = f;
        w.value = f->name;
        AddWord(st, std::move(w));
    }
    for (ZelUseEntry* u = f->use; u; u = u->next) {
        if (u->reg)  // OutputItem's first case, without its frame
            OutputRegister(ctx, st, u->reg);
        else
            OutputItem(ctx, st, u->name ? std::string_view(u->name) : std::string_view(), u->reg, depth + 1);
    }
    for (size_t k = 0; k < st.use1.size();) {
        Attachment& a = st.use1[k];
        if (std::find(a.funcs.begin(), a.funcs.end(), f) == a.funcs.end()) {
            ++k;
            continue;
        }
        std::string item = a.item;
        st.use1.erase(st.use1.begin() + static_cast<long>(k));
        OutputItem(ctx, st, item, nullptr, depth + 1);
        k = 0;  // the item's own output may have consumed others
    }
}

[[gnu::noinline]] void OutputOtherValue(OutState& st, const lang::Value& v);

// Registers and functions here, the rest (texts, numbers, other records) out of line.
void OutputValue(GlVar ctx, OutState& st, const lang::Value& v) {
    if (v.kind == ZV_POINTER && v.rec) {
        if (v.recKind == ZP_REGISTER) {
            OutputRegister(ctx, st, static_cast<ZelRegister*>(v.rec));
            return;
        }
        if (v.recKind == ZP_FUNCTION) {
            auto* f = static_cast<ZelFunction*>(v.rec);
            ZelModeGroup* g = v.i ? ModalGroupOf(ctx, st, v) : nullptr;
            // OutputFunction's first way out without its call: an unchanged mode with nothing to bring along.
            // (the member unchanged, no USE list nor USE1 items: one test)
            if (g && ((reinterpret_cast<uintptr_t>(g->current) ^ reinterpret_cast<uintptr_t>(g->lastOut)) |
                      reinterpret_cast<uintptr_t>(f->use) |
                      (reinterpret_cast<uintptr_t>(std::to_address(st.use1.end())) ^
                       reinterpret_cast<uintptr_t>(st.use1.data()))) == 0)
                return;
            OutputFunction(ctx, st, f, g, 0);
            return;
        }
    }
    OutputOtherValue(st, v);
}

void OutputOtherValue(OutState& st, const lang::Value& v) {
    switch (v.kind) {
    case ZV_POINTER:
        if (!v.rec) return;
        OutputLiteral(st, lang::textForm(v));
        return;
    case ZV_TEXT:
        OutputLiteral(st, v.s);
        return;
    case ZV_REAL:
    case ZV_INT:
        OutputLiteral(st, NumberText(v.number()));
        return;
    case ZV_NONE:
    case ZV_UNDEF:
        return;
    default:
        OutputLiteral(st, lang::textForm(v));
    }
}

[[gnu::always_inline]] inline void WriteBlockOf(GlVar ctx, OutState& st, WordList& words);

void FlushPending(GlVar ctx, OutState& st) {
    WordList words;
    words.swap(st.pending);
    WriteBlockOf(ctx, st, words);
    ++st.epoch;
    if (st.pending.empty()) {  // keep the buffer for the next block
        words.clear();
        st.pending.swap(words);
    }
}

// ---------------------------------------------------------------------------------------------
// The block writer

std::string CodeLetters(const std::string& code) {
    size_t k = 0;
    while (k < code.size() && ((code[k] >= 'A' && code[k] <= 'Z') || (code[k] >= 'a' && code[k] <= 'z'))) ++k;
    return Upper(code.substr(0, k));
}

int SortPlace(const std::vector<std::string>& order, const std::string& key, const std::string& fallback) {
    std::string k = Upper(key);
    for (size_t i = 0; i < order.size(); ++i)
        if (order[i] == k) return static_cast<int>(i);
    if (!fallback.empty())
        for (size_t i = 0; i < order.size(); ++i)
            if (order[i] == fallback) return static_cast<int>(i);
    return INT_MAX;
}

int SortPlace(const std::vector<std::string>& order, const OutWord& w) {
    switch (w.kind) {
    case OutWord::Register: {
        int p = SortPlace(order, w.reg && w.reg->name ? w.reg->name : w.address.str(), "");
        return p != INT_MAX ? p : SortPlace(order, w.address.str(), "");
    }
    case OutWord::Function:
        return SortPlace(order, w.value.str(), CodeLetters(w.value.str()));
    default:
        return SortPlace(order, w.value.str(), "");
    }
}

void SortWords(const std::vector<std::string>& order, WordList& words) {
    if (order.empty()) return;
    std::vector<std::pair<int, size_t>> keys;
    for (size_t i = 0; i < words.size(); ++i) keys.emplace_back(SortPlace(order, words[i]), i);
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    size_t inPlace = 0;
    while (inPlace < keys.size() && keys[inPlace].second == inPlace) ++inPlace;
    if (inPlace == keys.size()) return;  // already in order
    std::vector<OutWord> sorted;
    sorted.reserve(words.size());
    for (auto& k : keys) sorted.push_back(std::move(words[k.second]));
    for (size_t i = 0; i < sorted.size(); ++i) words[i] = std::move(sorted[i]);
}

int GMLetter(const OutWord& w) {
    return w.kind == OutWord::Function ? project::GMCodeLetter(w.value.c_str()) : 0;
}

inline bool Truthy(const ZelValue* r) {
    if (r->kind == ZV_INT) return r->u.i != 0;
    if (r->kind == ZV_REAL) return r->u.d != 0;
    if (r->kind == ZV_TEXT) return r->u.s && *r->u.s;
    return r->kind != ZV_NONE && r->kind != ZV_UNDEF;
}

// SysRecord after the variables of the global environment changed: every SYSTEM variable of the
// block writer looked up again, in the set the environment has now.
[[gnu::noinline]] const ZelValue* SysRecordFound(GlVar ctx, OutState& st, SysVar v) {
    const ZelEnv* env = lang::GlobalEnv(ctx);
    for (int k = 0; k < kSysCount; ++k) lang::FindVar(env, kSysNames[k], st.sysVars[k]);
    st.sysSet = env && env->impl ? static_cast<const lang::EnvHead*>(env->impl)->set : 0;
    const ZelVariable* var = st.sysVars[v].var;
    return var ? var->value : nullptr;
}

// True while every look-up of the block writer's SYSTEM variables holds: the global environment
// keeps the set of variables they were made in. SYSTEM records read one after another, with nothing
// run between them, ask once.
[[gnu::always_inline]] inline bool SysFresh(GlVar ctx, const OutState& st) {
    const ZelEnv* env = ctx->work ? ctx->work->global : nullptr;
    return env && env->impl && static_cast<const lang::EnvHead*>(env->impl)->set == st.sysSet;
}

// The record of a SYSTEM variable of the block writer (null when unset); looked up again only when
// the variables of the global environment changed. fresh: SysFresh, with nothing run since.
[[gnu::always_inline]] inline const ZelValue* SysRecord(GlVar ctx, OutState& st, bool fresh, SysVar v) {
    if (fresh) {
        const ZelVariable* var = st.sysVars[v].var;
        return var ? var->value : nullptr;
    }
    return SysRecordFound(ctx, st, v);
}

[[gnu::always_inline]] inline double SysNumber(GlVar ctx, OutState& st, bool fresh, SysVar v, double fallback) {
    const ZelValue* r = SysRecord(ctx, st, fresh, v);
    if (r) {  // RecordNumber's common cases, whole numbers (the usual settings) first
        if (r->kind == ZV_INT) return static_cast<double>(r->u.i);
        if (r->kind == ZV_REAL) return r->u.d;
    }
    return RecordNumber(r, fallback);
}

[[gnu::always_inline]] inline double SysNumber(GlVar ctx, OutState& st, SysVar v, double fallback) {
    return SysNumber(ctx, st, SysFresh(ctx, st), v, fallback);
}

bool CodeSpace(GlVar ctx, OutState& st, bool fresh) {
    if (const ZelValue* r = SysRecord(ctx, st, fresh, kSysCodeSpace)) return Truthy(r);
    return ctx->settings->outSpace != 0;
}

// The text stays valid until the variable changes.
[[gnu::always_inline]] inline const char* TextOr(GlVar ctx, OutState& st, bool fresh, SysVar v,
                                                 const char* fallback) {
    const ZelValue* r = SysRecord(ctx, st, fresh, v);
    if (r && r->kind == ZV_TEXT && r->u.s && *r->u.s) return r->u.s;
    return fallback ? fallback : "";
}

// The number word's texts without a numbering register: the name (null: none) and the number.
[[gnu::cold, gnu::noinline]] void UnformattedNumber(OutWord& w, const char* name, double number) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.0f", std::round(number));
    if (!name)
        w.address.clear();
    else
        w.address.assign(name, std::strlen(name));
    w.value = buf;
}

// A block's number word, taken from the block buffers when the block is numbered and given back
// when the block is written.
class NumberSlot {
public:
    explicit NumberSlot(BlockBuffers& buffers) : buffers_(buffers) {}
    ~NumberSlot() {
        if (word_) --buffers_.numbersHeld;
    }
    NumberSlot(const NumberSlot&) = delete;
    NumberSlot& operator=(const NumberSlot&) = delete;
    OutWord& Take() {
        word_ = buffers_.numbersHeld++ ? Nested() : &buffers_.number;
        word_->Reset();
        return *word_;
    }
    OutWord* word() const { return word_; }

private:
    [[gnu::noinline]] OutWord* Nested() {
        std::deque<OutWord>& more = buffers_.nestedNumbers;
        const size_t k = buffers_.numbersHeld - 2;
        if (k == more.size()) more.emplace_back();
        return &more[k];
    }

    BlockBuffers& buffers_;
    OutWord* word_ = nullptr;
};

// The block number word, in slot, when this block is numbered (no other code runs when it is not).
// fresh: SysFresh, with nothing run since.
bool NumberWord(GlVar ctx, OutState& st, NumberSlot& slot, bool fresh) {
    ZelSeqno& sq = ctx->run->seqno;
    if (const ZelValue* r = SysRecord(ctx, st, fresh, kSysSeqnoOn)) sq.on = Truthy(r) ? 1 : 0;
    sq.incr = SysNumber(ctx, st, fresh, kSysSeqnoIncr, sq.incr);
    if (!sq.on) return false;
    ++st.numbered;
    long space = sq.space > 0 ? sq.space : 1;
    if (st.numbered % space != 0) return false;
    const char* name = sq.regName[0] ? sq.regName : "N";
    bool unnamed = std::strcmp(name, "@") == 0;
    ZelRegister* r = nullptr;
    if (!unnamed) {
        BoundName<ZelRegister>& bound = Buffers(ctx, st).numbering;
        if (!SameText(bound.name, name)) bound.SetName(name);
        r = bound.Get(ctx->prj->registers, &project::RegistersFreed,
                      [&](const std::string& n) { return FindRegisterNamed(ctx, n); });
    }
    OutWord& w = slot.Take();
    w.kind = OutWord::Number;
    double number = sq.current;
    sq.current += sq.incr;  // before formatting: a message block written meanwhile takes the next one
    if (r) {
        if (!r->space && !r->before && !r->after) {
            FormatNumber(ctx, number, r->format, r->table, nullptr, kNoLastValue, r->name, w.value);
        } else {
            FormatNumber(ctx, number, r->format, r->table, nullptr, kNoLastValue, r->name, w.formatted);
            AssignFilledValue(r, w.formatted.view(), w.value);
            w.formatted.clear();
        }
        AssignWrittenName(r, w.address);
    } else {
        UnformattedNumber(w, unnamed ? nullptr : name, number);
    }
    w.absolute = number;
    return true;
}

// Length of the move from the last output position to the values the X, Y and Z registers hold
// now (what the next block would move): the DELTA_DIST that feed formulas read.
double PendingMove(GlVar ctx, const OutState& st) {
    static const char* const axes[3] = {"X", "Y", "Z"};
    double sum = 0;
    for (int k = 0; k < 3; ++k) {
        ZelRegister* r = project::FindRegister(ctx, axes[k]);
        if (!r) continue;
        lang::Value v = RegisterValue(r);
        if (!v.isNumber()) continue;
        double d = (r->format ? ConvertUnits(r->format, v.number()) : v.number()) - st.position[k];
        sum += d * d;
    }
    return std::sqrt(sum);
}

// How the axes moved, by the name of the MOTION group's current member.
enum MotionKind { kMotionLine, kMotionCurve, kMotionPosition };

int MotionKindOf(const char* motion) {
    if (NameIs(motion, "POSITION")) return kMotionPosition;
    return NameIs(motion, "CLW") || NameIs(motion, "CCLW") ? kMotionCurve : kMotionLine;
}

// The axis (0, 1, 2) a register written as X, Y or Z (the name, or the name before a "#") moves;
// -1 for the others.
inline int AxisOfRegister(const char* n) {
    if (!n) return -1;
    unsigned k = static_cast<unsigned char>(n[0]) - 'X';  // X, Y and Z follow each other
    return k < 3 && (n[1] == 0 || n[1] == '#') ? static_cast<int>(k) : -1;
}

// p: the position the block's X, Y and Z words moved to (the last one where none moved).
// fresh: SysFresh, with nothing run since; false when not known.
void UpdateSolution(GlVar ctx, OutState& st, const double (&p)[3], BlockBuffers& buffers, bool fresh) {
    BoundName<ZelModeGroup>& motionGroup = buffers.motion;
    double d = std::sqrt((p[0] - st.position[0]) * (p[0] - st.position[0]) +
                         (p[1] - st.position[1]) * (p[1] - st.position[1]) +
                         (p[2] - st.position[2]) * (p[2] - st.position[2]));
    std::copy(p, p + 3, st.position);
    st.delta = d;
    st.total += d;
    ZelModeGroup* g = motionGroup.Get(ctx->prj->groups, &project::GroupsFreed,
                                      [&](const std::string& name) { return FindGroupNamed(ctx, name); });
    const ZelMember* member = g ? g->current : nullptr;
    int kind;
    if (member && member == buffers.motionMember && buffers.motionStamp == NamesStamp()) {
        kind = buffers.motionKind;  // the same member, its name unchanged
    } else {
        buffers.motionStamp = NamesStamp();
        kind = MotionKindOf(member && member->name ? member->name : "");
        buffers.motionMember = member;
        buffers.motionKind = kind;
    }
    double feed = SysNumber(ctx, st, fresh || SysFresh(ctx, st), kSysFeed, 0);
    if (kind != kMotionPosition) {
        if (kind == kMotionCurve)
            st.curveDist += d;
        else
            st.lineDist += d;
        if (feed > 0) st.time += d / feed;
    }
    ZelWork* work = ctx->work;
    const double values[6] = {st.total, st.lineDist, st.curveDist, st.delta, feed, st.time};
    const int count = std::min(work->nsolutions, 6);  // read once: the stores below may alias them
    ZelSolution* solutions = work->solutions;
    // In order, without a loop; the count told once when it holds them all.
    auto put = [&](int k) {
        if (ZelValue* value = solutions[k].value) value->u.d = values[k];
    };
    if (count == 6) {
        put(0);
        put(1);
        put(2);
        put(3);
        put(4);
        put(5);
        return;
    }
    for (int k = 0; k < count; ++k) put(k);
}

[[gnu::cold, gnu::noinline]] void LimitWarning(GlVar ctx, bool& warned, const char* variable) {
    warned = true;
    Raise(ctx, kMsgLimit, {variable});
}

// fresh: as for UpdateSolution. True when the SYSTEM variables are fresh after it (no warning ran).
bool CheckLimits(GlVar ctx, OutState& st, bool fresh) {
    fresh = fresh || SysFresh(ctx, st);
    double maxBlocks = SysNumber(ctx, st, fresh, kSysConNoblocks, 0);
    double maxBytes = SysNumber(ctx, st, fresh, kSysConMemory, 0);
    bool quiet = true;
    if (!st.warnedBlocks && maxBlocks > 0 && st.blocks > maxBlocks) {
        LimitWarning(ctx, st.warnedBlocks, "SYSTEM.CON_NOBLOCKS");
        quiet = false;
    }
    if (!st.warnedMemory && maxBytes > 0 && static_cast<double>(st.bytes) > maxBytes) {
        LimitWarning(ctx, st.warnedMemory, "SYSTEM.CON_MEMORY");
        quiet = false;
    }
    return quiet && fresh;
}

// The engine text at p becomes a copy of text in new storage.
void NewText(char*& p, std::string_view text) {
    char* n = TextDup(text);
    std::free(p);
    p = n;
}

// Puts a copy of text into the engine text at p, in its own storage when that is large enough
// (values of a register mostly keep their length), else in a new one.
void KeepText(char*& p, std::string_view text) {
    if (p && malloc_usable_size(p) > text.size()) {
        std::memcpy(p, text.data(), text.size());
        p[text.size()] = '\0';
        return;
    }
    NewText(p, text);
}

// KeepText for a text of n bytes with kRun readable from its start: one shorter than the run goes
// as one fixed-size copy where the engine text's storage holds the run. grow: new storage for a
// short text holds the run, so that the next short one fits too.
template <size_t kRun, bool kGrow>
void KeepRun(char*& p, const char* text, size_t n) {
    if (n < kRun) {
        if (p) {
            size_t room = malloc_usable_size(p);
            if (room >= kRun) {
                std::memcpy(p, text, kRun);
                p[n] = '\0';
                return;
            }
            if (!kGrow && room > n) {
                std::memcpy(p, text, n);
                p[n] = '\0';
                return;
            }
        }
        if (kGrow) {
            auto* fresh = static_cast<char*>(std::malloc(kRun));
            if (!fresh) throw std::bad_alloc();
            std::memcpy(fresh, text, kRun);
            fresh[n] = '\0';
            std::free(p);
            p = fresh;
            return;
        }
    } else if (p && malloc_usable_size(p) > n) {
        std::memcpy(p, text, n);
        p[n] = '\0';
        return;
    }
    NewText(p, std::string_view(text, n));
}

// KeepText for a string's or a word's text: one shorter than 16 bytes lies in storage of at least
// 16 (a string's own buffer or a heap block of more, a word text's place).
template <class Text>
void KeepText(char*& p, const Text& text) {
    static_assert(ValueText::kInline >= 16);
    KeepRun<16, false>(p, text.data(), text.size());
}

// The room past the end of a block's text in the block writer's buffer: a line shorter than this
// is kept as one fixed-size copy.
constexpr size_t kLineRun = 64;

// KeepText for a block's text with kLineRun readable bytes past its end; new storage holds at
// least the run.
void KeepLine(char*& p, std::string_view text) { KeepRun<kLineRun, true>(p, text.data(), text.size()); }

// A buffer taken from its home for a call and given back, storage, size and all, when the call ends
// (a nested call meanwhile finds the home empty and uses storage of its own): a buffer grown once is
// not filled again.
class Scratch {
public:
    explicit Scratch(std::vector<char>& home) : home_(home), buffer(std::move(home)) {}
    ~Scratch() { home_ = std::move(buffer); }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

private:
    std::vector<char>& home_;

public:
    std::vector<char> buffer;
};

// std::lround(x), a whole number in range told without the call.
inline long RoundedNumber(double x) {
    if (std::fabs(x) < 9e18) {
        auto whole = static_cast<long>(x);
        if (static_cast<double>(whole) == x) return whole;
    }
    return std::lround(x);
}

// The register's format set by the macros is output.
[[gnu::cold, gnu::noinline]] void FormatOutput(OutState& st, const ZelRegister* reg) { st.formatChanged.erase(reg); }

// strlen for the tape's texts, mostly empty or of one character, told without the call.
inline size_t ShortTextSize(const char* s) { return !s[0] ? 0 : !s[1] ? 1 : std::strlen(s); }

// The journal's line and the tape view's update for a block of text.
[[gnu::cold, gnu::noinline]] void BlockCallbacks(std::string_view text) {
    CallbackSlots& cb = Callbacks();
    if (cb.journal) InvokeVoid(cb.journal, ("< " + std::string(text)).c_str());
    InvokeVoid(cb.dbUpdatetape);
}

// Writes one block (already sorted and split): number, texts, alignment and line limit. fresh:
// SysFresh, with nothing run since; false when not known.
void WriteOne(GlVar ctx, OutState& st, WordList& words, bool fresh) {
    const ZelTape* tape = ctx->prj->tape;
    const char* eob = tape && tape->endOfBlock ? tape->endOfBlock : "\n";
    BlockBuffers& buffers = Buffers(ctx, st);
    NumberSlot slot(buffers);
    fresh = fresh || SysFresh(ctx, st);
    const bool numbered = !words.empty() && NumberWord(ctx, st, slot, fresh);
    OutWord* const number = slot.word();
    size_t count = words.size() + (numbered ? 1 : 0);
    auto at = [&](size_t i) -> OutWord& { return numbered ? (i == 0 ? *number : words[i - 1]) : words[i]; };
    Scratch textBuffer(st.blockText);
    std::string_view text{""};
    BlockRecord record{};
    bool inStream = false;  // the text was written where the stream's buffer ends
    bool sys = false;  // SysFresh, with nothing run since
    if (count) {
        int blockNumber = numbered ? static_cast<int>(RoundedNumber(number->absolute)) : 0;
        sys = (fresh && !numbered) || SysFresh(ctx, st);
        bool spaces = CodeSpace(ctx, st, sys);
        int align = tape ? tape->alignColumn : 0;
        size_t limit = tape && tape->lineLimit > 0 ? static_cast<size_t>(tape->lineLimit) : 0;
        const char* cont = tape && tape->continuation ? tape->continuation : "";
        size_t contSize = ShortTextSize(cont);
        const char* head = TextOr(ctx, st, sys, kSysBlockBegline, tape ? tape->blockStart : nullptr);
        const char* tail = TextOr(ctx, st, sys, kSysBlockAdd, tape ? tape->blockEnd : nullptr);
        size_t headSize = ShortTextSize(head), tailSize = ShortTextSize(tail);
        // The record's texts: each word's value and, for register and number words, its address,
        // with their ends (the number word is the only one of its kind).
        size_t recTexts = count;
        if (numbered) recTexts += number->address.size() + 1 + number->value.size();
        for (const OutWord& w : words)
            recTexts += w.value.size() + (w.kind == OutWord::Register ? w.address.size() + 1 : 0);
        // The text is written into storage of a size it cannot exceed: each word with its blank or a
        // continuation and line end, the alignment's blanks once, and kLineRun bytes of room (which
        // holds a word's kCopyRun). The record's texts hold every text a word shows.
        constexpr size_t kCopyRun = 16;
        static_assert(kLineRun >= kCopyRun);
        size_t most = headSize + tailSize + (align > 0 ? static_cast<size_t>(align) : 0) + kLineRun +
                      count * (2 + contSize) + recTexts;
        // A line of the whole block with every blank it could take and a continuation fits the
        // limit: no word can break it.
        if (most - kLineRun <= limit) limit = 0;
        record = NewBlockRecord(count, recTexts, blockNumber, buffers);
        char* recText = record.texts;
        // The text is written once, where the stream's buffer ends when it has the room.
        char* base = StreamLineRoom(st.current, most, eob);
        if (base) {
            inStream = true;
        } else {
            if (textBuffer.buffer.size() < most) textBuffer.buffer.resize(most);
            base = textBuffer.buffer.data();
        }
        char* p = base;
        // The text at from, n bytes, put at q; the end of what was put.
        auto put = [](char* q, const char* from, size_t n) {  // mostly empty texts: no call for them
            if (!n) return q;
            std::memcpy(q, from, n);
            return q + n;
        };
        // A word's text put at q in the line and, with its end, at t in the record's texts, both moved
        // past it; where it went in the record. A text shorter than the run lies in storage of at least
        // kCopyRun bytes (a word text's place): loaded once as one fixed-size run and stored at both, the
        // bytes past its end overwritten by what follows or lying in the room.
        static_assert(AddressText::kInline >= kCopyRun && ValueText::kInline >= kCopyRun);
        static_assert(kCopyRun == 16 && kRecordRun == kCopyRun);
        auto putWord = [](char*& q, char*& t, const auto& text) {
            const size_t n = text.size();
            char* kept = t;
            if (n < kCopyRun) {
                const __m128i run = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data()));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(q), run);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(t), run);
            } else {
                std::memcpy(q, text.data(), n);
                std::memcpy(t, text.data(), n + 1);
            }
            q += n;
            t += n + 1;
            return kept;
        };
        p = put(p, head, headSize);
        size_t lineStart = 0;  // where the current line of text begins
        size_t lineWords = 0;
        const size_t firstWord = numbered ? 1 : 0;  // the word the alignment's blanks go before
        const size_t secondBlank = spaces || (numbered && ctx->run->seqno.addSpace) ? 1 : 0;
        const size_t laterBlank = spaces ? 1 : 0;
        for (size_t i = 0; i < count; ++i) {
            const OutWord& w = at(i);
            bool addressed = w.kind == OutWord::Register || w.kind == OutWord::Number;
            bool showAddress = addressed && !w.address.empty() && w.address[0] != '@';
            size_t blanks = i == 0 ? 0 : i == 1 ? secondBlank : laterBlank;
            // The line's length so far, asked only by the alignment and the line limit.
            auto lineSize = [&, q = p] { return static_cast<size_t>(q - base) - lineStart; };
            if (align > 0 && i == firstWord && lineSize() + blanks < static_cast<size_t>(align - 1))
                blanks = static_cast<size_t>(align - 1) - lineSize();
            if (limit && lineWords > 0 &&
                lineSize() + blanks + (showAddress ? w.address.size() : 0) + w.value.size() + contSize > limit) {
                p = put(p, cont, contSize);
                *p++ = '\n';
                lineStart = static_cast<size_t>(p - base);
                blanks = 0;
                lineWords = 0;
            }
            if (blanks == 1) {
                *p++ = ' ';
            } else if (blanks) {
                std::memset(p, ' ', blanks);
                p += blanks;
            }
            char* address = nullptr;
            if (showAddress)
                address = putWord(p, recText, w.address);
            else if (addressed)
                address = RecordText(recText, w.address);
            char* value = putWord(p, recText, w.value);
            ++lineWords;
            ZelWord* rw = record.words + i;
            rw->prev = i ? rw - 1 : nullptr;
            rw->next = i + 1 < count ? rw + 1 : nullptr;
            rw->address = address;
            rw->value = value;
            rw->flags = kWordWritten | (blanks ? kWordBlank : 0u);
        }
        if (numbered) record.words[0].flags |= kWordNumber;
        p = put(p, tail, tailSize);
        text = std::string_view(base, static_cast<size_t>(p - base));
    }
    if (!count) record = NewBlockRecord(0, 0, 0, buffers);
    if (inStream)
        StreamEndLine(st.current, text.size(), eob);
    else if (st.current)
        StreamWrite(st.current, text.data(), text.size(), eob);
    ZelOutRec* r = record.rec;
    const ZelBlock* rec = r->block;
    LinkRecord(ctx, r);
    ++st.keptBlocks;
    TrimRecords(ctx, st);
    if (count)
        KeepLine(ctx->tapeLine->text, text);  // the text lies in the buffer, its room past it
    else
        KeepText(ctx->tapeLine->text, text);
    ctx->tapeLine->newLinePending = 1;
    if (const CallbackSlots& cb = Callbacks(); cb.journal || cb.dbUpdatetape) {
        BlockCallbacks(text);
        sys = false;
    }
    if (ctx->debug->nextOutputRequest) {
        ctx->debug->nextOutputRequest = 0;
        ctx->debug->breakRequest = 1;
    }
    if (!count)
        return;
    ++st.blocks;
    st.bytes += static_cast<long long>(text.size() + ShortTextSize(eob));
    sys = CheckLimits(ctx, st, sys);
    double p[3] = {st.position[0], st.position[1], st.position[2]};
    bool moved = false;
    for (OutWord& w : words) {
        if (w.kind != OutWord::Register || !w.reg) continue;
        ZelRegister* reg = w.reg;
        KeepText(reg->lastOut, w.bare ? w.value : w.formatted);
        reg->lastValue = w.absolute;
        reg->forced = 0;
        if (!st.formatChanged.empty())
            FormatOutput(st, reg);
        if (int k = AxisOfRegister(reg->name); k >= 0) {
            p[k] = w.absolute;
            moved = true;
        }
    }
    if (moved) UpdateSolution(ctx, st, p, buffers, sys);
    // ListBlockLine without its calls when it writes nothing: no list, REPORT(OFF) or no list-report line.
    if (st.list && !st.listOff && ctx->prj->listBlocks) ListBlockLine(ctx);
    machine::MoveAxesOfBlock(ctx, rec);  // axes of the block's axis registers, then move-all
}

// ---------------------------------------------------------------------------------------------
// Statements

// The word is NEWLIN in any case: its six bytes told at once (a byte with 0x20 set is its letter in
// lower case only for that letter in either case).
inline bool IsNewlin(const std::string& word) {
    if (word.size() != 6) return false;
    uint32_t head;
    uint16_t tail;
    std::memcpy(&head, word.data(), 4);
    std::memcpy(&tail, word.data() + 4, 2);
    uint32_t headWant;
    uint16_t tailWant;
    std::memcpy(&headWant, "newl", 4);
    std::memcpy(&tailWant, "in", 2);
    return (head | 0x20202020u) == headWant && (tail | 0x2020u) == tailWant;
}

bool OutputStatement(GlVar ctx, int, const ZelStatement*, const std::vector<lang::StmtArg>& args, lang::EvalError& err) {
    OutState& st = StateOf(ctx);
    ++st.epoch;
    for (const lang::StmtArg& a : args) {
        if (!a.key.empty()) {
            err = {kMsgOption, a.key};
            return false;
        }
        if (!a.word.empty()) {
            if (IsNewlin(a.word)) {
                // Items that all stayed out (modal) give no line; NEWLIN alone gives an empty one.
                if (!st.pending.empty() || !st.attempted) FlushPending(ctx, st);
                st.attempted = false;
                continue;
            }
            err = {kMsgUndefined, a.word};
            return false;
        }
        st.attempted = true;
        OutputValue(ctx, st, a.value);
    }
    return true;
}

bool SortStatement(GlVar ctx, int, const ZelStatement*, const std::vector<lang::StmtArg>& args, lang::EvalError&) {
    OutState& st = OutState::Of(ctx);
    st.sortOrder.clear();
    for (const lang::StmtArg& a : args) {
        std::string t = !a.word.empty() ? a.word : a.value.isNumber() ? NumberText(a.value.number()) : lang::textForm(a.value);
        t = Upper(Trim(t));
        if (!t.empty()) st.sortOrder.push_back(t);
    }
    return true;
}

bool ApplySeqno(GlVar ctx, const std::vector<lang::StmtArg>& args, lang::EvalError& err) {
    ZelSeqno& sq = ctx->run->seqno;
    // Outside a run (the block number dialog) only the numbering state changes.
    bool run = OutState::Of(ctx).active;
    for (const lang::StmtArg& a : args) {
        std::string key = Upper(a.key);
        if (!key.empty()) {
            double n = 0;
            if (!NumberOf(a.value, n)) {
                err = {kMsgNumber, key};
                return false;
            }
            if (key == "START") {
                sq.start = sq.current = n;
            } else if (key == "INCR") {
                sq.incr = n;
                if (run) SetSystem(ctx, "SYSTEM.SEQNO_INCR", lang::Value::real(n));
            } else if (key == "SPACE") {
                sq.space = n >= 1 && n < INT_MAX ? static_cast<int>(n) : 1;
            } else if (key == "ADDSPACE") {
                sq.addSpace = n != 0 ? 1 : 0;
            } else {
                err = {kMsgOption, key};
                return false;
            }
            continue;
        }
        std::string word = Upper(a.word);
        if (word == "ON" || word == "OFF") {
            sq.on = word == "ON" ? 1 : 0;
            if (run) SetSystem(ctx, "SYSTEM.SEQNO_ON", lang::Value::integer(sq.on));
        } else if (!word.empty()) {
            err = {kMsgOption, word};
            return false;
        } else if (a.value.kind == ZV_TEXT) {
            std::snprintf(sq.regName, sizeof sq.regName, "%s", Trim(a.value.s).c_str());
        } else {
            err = {kMsgOption, lang::textForm(a.value)};
            return false;
        }
    }
    return true;
}

bool SeqnoStatement(GlVar ctx, int, const ZelStatement*, const std::vector<lang::StmtArg>& args, lang::EvalError& err) {
    return ApplySeqno(ctx, args, err);
}

bool TableStatementFn(GlVar ctx, int, const ZelStatement*, const std::vector<lang::StmtArg>& args, lang::EvalError& err) {
    if (args.size() != 1) {
        err = {37, "TABLE"};
        return false;
    }
    std::string name = !args[0].word.empty() ? args[0].word : lang::textForm(args[0].value);
    return TableStatement(ctx, Trim(name), err);
}

bool PrintStatement(GlVar ctx, int, const ZelStatement*, const std::vector<lang::StmtArg>& args, lang::EvalError&) {
    std::string line;
    for (const lang::StmtArg& a : args) line += a.word.empty() ? lang::textForm(a.value) : a.word;
    ListLine(ctx, line);
    return true;
}

bool UnitStatement(GlVar ctx, int, const ZelStatement*, const std::vector<lang::StmtArg>&, lang::EvalError&) {
    std::string unit = Upper(GlobalText(ctx, "SYSTEM.UNIT"));
    ZelOutputState* o = ctx->output;
    o->num1 = unit == "INCH" ? 2 : 1;
    o->num2 = 1;
    o->num3 = ctx->settings->csOnOff;
    ZelOutRec* r = AppendRecord(ctx, 5);
    r->v[0] = o->num1;
    r->v[1] = o->num2;
    r->v[2] = o->num3;
    return true;
}

// A file name of FILE: inside the folder of the NC output or the user folder, nowhere else.
std::string SafeOutputPath(GlVar ctx, const std::string& name) {
    std::string tapePath = ctx->settings->devName ? ctx->settings->devName : "";
    std::string outFolder;
    size_t slash = tapePath.find_last_of("/\\");
    if (slash != std::string::npos)
        outFolder = tapePath.substr(0, slash + 1);
    else if (Mfg().CodDirectory)
        outFolder = Mfg().CodDirectory;
    std::string path = AbsolutePath(outFolder.c_str(), name.c_str());
    // Normalise "." and ".." so that they cannot lead out of the folder.
    std::vector<std::string> parts;
    std::string cur;
    for (char c : path + "/") {
        if (c == '/' || c == '\\') {
            if (cur == "..") {
                if (!parts.empty()) parts.pop_back();
            } else if (!cur.empty() && cur != ".") {
                parts.push_back(cur);
            }
            cur.clear();
        } else {
            cur += c;
        }
    }
    std::string norm = path.empty() || (path[0] != '/' && path[0] != '\\') ? "" : "/";
    for (size_t k = 0; k < parts.size(); ++k) norm += (k ? "/" : "") + parts[k];
    auto inside = [&](const char* folder) {
        if (!folder || !*folder) return false;
        std::string f = AbsolutePath(nullptr, folder);
        for (char& c : f)
            if (c == '\\') c = '/';
        while (f.size() > 1 && f.back() == '/') f.pop_back();
        return norm.size() > f.size() + 1 && norm.compare(0, f.size(), f) == 0 && norm[f.size()] == '/';
    };
    if (inside(outFolder.c_str()) || inside(Mfg().CodDirectory) || inside(Mfg().UsrDirectory)) return norm;
    return {};
}

bool FileStatement(GlVar ctx, int, const ZelStatement*, const std::vector<lang::StmtArg>& args, lang::EvalError& err) {
    OutState& st = OutState::Of(ctx);
    if (!args.empty() && !args[0].word.empty()) {
        std::string which = Upper(args[0].word);
        if ((which != "TEXT1" && which != "TEXT2") || args.size() != 2) {
            err = {kMsgOption, which};
            return false;
        }
        ZelTape* tape = project::Tape(ctx);
        char*& field = which == "TEXT1" ? tape->text1 : tape->text2;
        std::free(field);
        field = TextDup(lang::textForm(args[1].value));
        ZelOutRec* r = AppendRecord(ctx, which == "TEXT1" ? 9 : 10);
        r->t[0] = TextDup(field);
        return true;
    }
    if (args.size() > 1) {
        err = {37, "FILE"};
        return false;
    }
    if (args.empty()) {
        st.current = st.tape;
        ctx->output->stream = st.tape;
        ZelOutRec* r = AppendRecord(ctx, 11);
        r->t[0] = TextDup(ctx->settings->devName ? ctx->settings->devName : "");
        return true;
    }
    std::string name = Trim(lang::textForm(args[0].value));
    std::string path = name.empty() ? std::string() : SafeOutputPath(ctx, name);
    if (path.empty()) {
        Raise(ctx, kMsgCannotWrite, {name});
        return true;
    }
    ZelStream* s = StreamOpen(ctx, path.c_str(), "w");
    if (!s) {
        Raise(ctx, kMsgCannotWrite, {path});
        return true;
    }
    if (s != st.tape && s != st.list && std::find(st.opened.begin(), st.opened.end(), s) == st.opened.end())
        st.opened.push_back(s);
    st.current = s;
    ctx->output->stream = s;
    ZelOutRec* r = AppendRecord(ctx, 11);
    r->t[0] = TextDup(path);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Variable families

ZelRegister* RegisterOf(GlVar ctx, const std::string& name, lang::EvalError& err, const std::string& path) {
    ZelRegister* r = project::FindRegister(ctx, name.c_str());
    if (!r) err = {kMsgUndefined, path};
    return r;
}

lang::Value Char(char c) { return lang::Value::text(c ? std::string(1, c) : std::string()); }

bool YesNo(const lang::Value& v, char& out) {
    double n = 0;
    if (v.kind == ZV_TEXT) {
        std::string t = Upper(Trim(v.s));
        if (t == "Y" || t == "N") {
            out = t[0];
            return true;
        }
        if (!lang::readNumber(t, n)) return false;
    } else if (!NumberOf(v, n)) {
        return false;
    }
    out = n != 0 ? 'Y' : 'N';
    return true;
}

// What a REGISTER path reads or sets: the register itself, or one of its fields.
enum class RegField {
    Record, Value, Modal, Initial, Unit, Minimum, Maximum, Digit, Decimal, Leading, Trailing, Sign,
    Increment, LimitMin, LimitMax, Formula, Zero, Unknown
};

RegField RegFieldOf(std::string_view f) {
    static constexpr std::pair<std::string_view, RegField> kFields[] = {
        {"VALUE", RegField::Value},         {"MODAL", RegField::Modal},         {"INITIAL", RegField::Initial},
        {"UNIT", RegField::Unit},           {"MINIMUM", RegField::Minimum},     {"MAXIMUM", RegField::Maximum},
        {"DIGIT", RegField::Digit},         {"DECIMAL", RegField::Decimal},     {"LEADING", RegField::Leading},
        {"TRAILING", RegField::Trailing},   {"SIGN", RegField::Sign},           {"INCREMENT", RegField::Increment},
        {"LIMITMIN", RegField::LimitMin},   {"LIMITMAX", RegField::LimitMax},   {"FORMULA", RegField::Formula},
        {"ZERO", RegField::Zero}};
    for (const auto& [name, field] : kFields)
        if (f == name) return field;
    return RegField::Unknown;
}

// Paths bound to numbers, one number per distinct path.
template <class B>
class Bindings {
public:
    // The number of path, made by make (which fills the binding and says whether the path binds); -1
    // for a path that does not.
    template <class Make>
    int Bind(const std::string& path, Make make) {
        if (auto it = index_.find(path); it != index_.end()) return it->second;
        B b;
        int slot = -1;
        if (make(b)) {
            slot = static_cast<int>(slots_.size());
            slots_.push_back(std::move(b));
            count_ = slots_.size();
        }
        index_.emplace(path, slot);
        return slot;
    }
    // A negative slot is a large unsigned one: one compare with the count kept, no size division.
    B* At(int slot) {
        if (static_cast<size_t>(slot) >= count_) return nullptr;
        B* b = slots_.data() + slot;
        if (!b) __builtin_unreachable();  // a slot in range is never null: its callers' tests fold
        return b;
    }

private:
    std::vector<B> slots_;
    size_t count_ = 0;  // slots_.size()
    std::unordered_map<std::string, int> index_;
};

class RegisterFamily : public lang::Family {
public:
    bool Get(GlVar ctx, const std::string& path, lang::Value& out, lang::EvalError& err) override {
        std::string_view name;
        bool value = false;
        if (PlainPath(path, name, value)) {
            ZelRegister* r = FindRegisterNamed(ctx, name);
            if (!r) {
                err = {kMsgUndefined, path};
                return false;
            }
            if (value)
                ReadRegisterValue(r, out);
            else
                SetPointer(out, r, ZP_REGISTER);
            return true;
        }
        Segments seg(path);
        if (seg.size() < 2 || seg.size() > 3) {
            err = {kMsgUndefined, path};
            return false;
        }
        ZelRegister* r = RegisterOf(ctx, seg[1], err, path);
        if (!r) return false;
        if (seg.size() == 2) {
            out = lang::Value();
            out.kind = ZV_POINTER;
            out.rec = r;
            out.recKind = ZP_REGISTER;
            return true;
        }
        return GetField(r, RegFieldOf(seg.view(2)), path, out, err);
    }

    // "REGISTER.name" (value false) and "REGISTER.name.VALUE" (value true) without subscripts: the
    // register's name.
    static bool PlainPath(std::string_view path, std::string_view& name, bool& value) {
        constexpr size_t prefix = 9;  // "REGISTER."
        constexpr std::string_view suffix = ".VALUE";
        if (path.size() <= prefix || path[prefix - 1] != '.') return false;
        name = path.substr(prefix);
        value = name.size() > suffix.size() && name.substr(name.size() - suffix.size()) == suffix;
        if (value) name.remove_suffix(suffix.size());
        for (char c : name)
            if (c == '.' || c == '[') return false;
        return true;
    }

    bool Set(GlVar ctx, const std::string& path, const lang::Value& v, lang::EvalError& err) override {
        std::string_view name;
        bool value = false;
        if (PlainPath(path, name, value) && value && (v.isNumber() || v.kind == ZV_TEXT)) {
            if (ZelRegister* r = FindRegisterNamed(ctx, name)) {
                StoreRegisterValue(r, v);
                return true;
            }
            err = {kMsgUndefined, path};
            return false;
        }
        Segments seg(path);
        if (seg.size() != 3) {
            err = {kMsgUndefined, path};
            return false;
        }
        ZelRegister* r = RegisterOf(ctx, seg[1], err, path);
        if (!r) return false;
        return SetField(ctx, r, RegFieldOf(seg.view(2)), path, v, err);
    }

    // "REGISTER.name" and "REGISTER.name.field" of a known field bind; the register is found again
    // only when the lists change.
    int Bind(GlVar, const std::string& path) override {
        return bindings_.Bind(path, [&](Binding& b) {
            if (path.find_first_of("[]") != std::string::npos) return false;
            Segments seg(path);
            if (seg.size() < 2 || seg.size() > 3 || seg.view(1).empty()) return false;
            b.field = seg.size() == 2 ? RegField::Record : RegFieldOf(seg.view(2));
            b.reg.SetName(seg[1]);
            return b.field != RegField::Unknown;
        });
    }

    // The common cases without a frame: a number read from or stored into a register held by its
    // binding; everything else goes the general way.
    bool GetBound(GlVar ctx, int slot, const std::string& path, lang::Value& out, lang::EvalError& err) override {
        if (Binding* b = bindings_.At(slot))
            if (ZelRegister* r = b->reg.Held(ctx->prj->registers)) {
                if (b->field == RegField::Record) {
                    SetPointer(out, r, ZP_REGISTER);
                    return true;
                }
                const ZelValue* rec = r->value;
                if (b->field == RegField::Value && (!rec || rec->kind == ZV_REAL || rec->kind == ZV_INT)) {
                    ReadRegisterValue(r, out);
                    return true;
                }
            }
        return GetBoundAnyway(ctx, slot, path, out, err);
    }

    // GetBound's common cases into an out cleared but for its text: only what differs from a new
    // value.
    bool GetBoundCleared(GlVar ctx, int slot, const std::string& path, lang::Value& out,
                         lang::EvalError& err) override {
        if (!out.s.empty()) out.s.clear();
        if (Binding* b = bindings_.At(slot))
            if (ZelRegister* r = b->reg.Held(ctx->prj->registers)) {
                if (b->field == RegField::Record) {
                    out.kind = ZV_POINTER;
                    out.rec = r;
                    out.recKind = ZP_REGISTER;
                    return true;
                }
                const ZelValue* rec = r->value;
                if (b->field == RegField::Value) {
                    if (!rec || rec->kind == ZV_REAL) {
                        out.kind = ZV_REAL;
                        out.d = rec ? rec->u.d : r->initial;
                        return true;
                    }
                    if (rec->kind == ZV_INT) {
                        out.kind = ZV_INT;
                        out.i = rec->u.i;
                        return true;
                    }
                }
            }
        return GetBoundAnyway(ctx, slot, path, out, err);
    }

    // A number v over the register value rec, which holds no text: its kind and number.
    static void StoreNumberOver(ZelValue* rec, const lang::Value& v) {
        rec->kind = v.kind;
        if (v.kind == ZV_INT)
            rec->u.i = v.i;
        else
            rec->u.d = v.d;
    }

    bool SetBound(GlVar ctx, int slot, const std::string& path, const lang::Value& v, lang::EvalError& err) override {
        if (Binding* b = bindings_.At(slot); b && b->field == RegField::Value && v.isNumber())
            if (ZelRegister* r = b->reg.Held(ctx->prj->registers); r && r->value && r->value->kind != ZV_TEXT) {
                StoreNumberOver(r->value, v);
                return true;
            }
        return SetBoundAnyway(ctx, slot, path, v, err);
    }

    void List(GlVar ctx, std::vector<std::string>& items) override {
        for (ZelRegister* r = ctx->prj->registers; r; r = r->next)
            if (r->name) items.push_back(r->name);
    }

private:
    [[gnu::noinline]] bool GetBoundAnyway(GlVar ctx, int slot, const std::string& path, lang::Value& out,
                                          lang::EvalError& err) {
        Binding* b = bindings_.At(slot);
        ZelRegister* r = b ? Registered(ctx, *b) : nullptr;
        if (!r) return Get(ctx, path, out, err);
        if (b->field == RegField::Record) {
            SetPointer(out, r, ZP_REGISTER);
            return true;
        }
        if (b->field == RegField::Value) {
            ReadRegisterValue(r, out);
            return true;
        }
        return GetField(r, b->field, path, out, err);
    }

    [[gnu::noinline]] bool SetBoundAnyway(GlVar ctx, int slot, const std::string& path, const lang::Value& v,
                                          lang::EvalError& err) {
        Binding* b = bindings_.At(slot);
        ZelRegister* r = b && b->field != RegField::Record ? Registered(ctx, *b) : nullptr;
        if (!r) return Set(ctx, path, v, err);
        // SetField's common case: a number into a register holding one.
        if (b->field == RegField::Value && r->value && r->value->kind != ZV_TEXT && v.isNumber()) {
            StoreNumberOver(r->value, v);
            return true;
        }
        return SetField(ctx, r, b->field, path, v, err);
    }

    // Aligned to a power of two: a slot's binding found by a shift.
    struct alignas(128) Binding {
        RegField field = RegField::Unknown;  // before reg: read with its record, in one line
        BoundName<ZelRegister> reg;
    };

    static ZelRegister* Registered(GlVar ctx, Binding& b) {
        return b.reg.Get(ctx->prj->registers, &project::RegistersFreed,
                         [&](const std::string& name) { return FindRegisterNamed(ctx, name); });
    }

    static bool GetField(ZelRegister* r, RegField f, const std::string& path, lang::Value& out, lang::EvalError& err) {
        const ZelFormat* fm = r->format;
        switch (f) {
        case RegField::Value: out = RegisterValue(r); return true;
        case RegField::Modal: out = Char(r->modal && !r->forced ? 'Y' : 'N'); return true;
        case RegField::Initial: out = lang::Value::real(r->initial); return true;
        default: break;
        }
        if (!fm) {
            err = {kMsgUndefined, path};
            return false;
        }
        switch (f) {
        case RegField::Unit: out = lang::Value::text(fm->unitIn ? fm->unitIn : ""); break;
        case RegField::Minimum: out = lang::Value::real(fm->minimum); break;
        case RegField::Maximum: out = lang::Value::real(fm->maximum); break;
        case RegField::Digit: out = lang::Value::integer(fm->intDigits); break;
        case RegField::Decimal: out = lang::Value::integer(fm->decDigits); break;
        case RegField::Leading: out = Char(fm->lead); break;
        case RegField::Trailing: out = Char(fm->trail); break;
        case RegField::Sign: out = Char(fm->sign); break;
        case RegField::Increment: out = Char(fm->incr); break;
        case RegField::LimitMin: out = Char(fm->limitMin); break;
        case RegField::LimitMax: out = Char(fm->limitMax); break;
        case RegField::Formula: out = lang::Value::text(fm->formula ? fm->formula : ""); break;
        case RegField::Zero: out = lang::Value::text(fm->zero ? fm->zero : ""); break;
        default: err = {kMsgUndefined, path}; return false;
        }
        return true;
    }

    static bool SetField(GlVar ctx, ZelRegister* r, RegField f, const std::string& path, const lang::Value& v,
                         lang::EvalError& err) {
        double n = 0;
        char c = 0;
        if (f == RegField::Value) {
            if (!v.isNumber() && v.kind != ZV_TEXT) {
                err = {kMsgNumber, path};
                return false;
            }
            StoreRegisterValue(r, v);
            return true;
        }
        if (f == RegField::Modal) {
            if (!YesNo(v, c)) {
                err = {kMsgNumber, path};
                return false;
            }
            r->forced = c == 'N' ? 1 : 0;
            return true;
        }
        if (f == RegField::Initial) {
            if (!NumberOf(v, n)) {
                err = {kMsgNumber, path};
                return false;
            }
            r->initial = n;
            return true;
        }
        ZelFormat* fm = r->format;
        if (!fm) {
            err = {kMsgUndefined, path};
            return false;
        }
        OutState::Of(ctx).formatChanged.insert(r);
        OutState::Of(ctx).formatTouched.insert(r);
        auto setText = [&](char*& field) {
            std::string t = lang::textForm(v);
            HeapFree(field);  // may be a block of the project reader's arena
            field = TextDup(t);
            return true;
        };
        auto setChar = [&](char& field, bool digits) {
            if (digits && v.kind == ZV_TEXT && Trim(v.s).size() == 1) {
                char ch = AsciiUpper(Trim(v.s)[0]);
                if (ch == 'Y' || ch == 'N' || (ch >= '1' && ch <= '9')) {
                    field = ch;
                    return true;
                }
            }
            if (!YesNo(v, c)) {
                err = {kMsgNumber, path};
                return false;
            }
            field = c;
            return true;
        };
        auto setNumber = [&](double& field) {
            if (!NumberOf(v, n)) {
                err = {kMsgNumber, path};
                return false;
            }
            field = n;
            return true;
        };
        auto setInt = [&](int& field) {
            if (!NumberOf(v, n) || n < 0 || n > 15) {
                err = {kMsgNumber, path};
                return false;
            }
            field = static_cast<int>(n);
            return true;
        };
        switch (f) {
        case RegField::Unit: return setText(fm->unitIn);
        case RegField::Minimum: return setNumber(fm->minimum);
        case RegField::Maximum: return setNumber(fm->maximum);
        case RegField::Digit: return setInt(fm->intDigits);
        case RegField::Decimal: return setInt(fm->decDigits);
        case RegField::Leading: return setChar(fm->lead, true);
        case RegField::Trailing: return setChar(fm->trail, true);
        case RegField::Sign: return setChar(fm->sign, false);
        case RegField::Increment: return setChar(fm->incr, false);
        case RegField::LimitMin: return setChar(fm->limitMin, false);
        case RegField::LimitMax: return setChar(fm->limitMax, false);
        case RegField::Formula: return setText(fm->formula);
        case RegField::Zero: return setText(fm->zero);
        default: err = {kMsgUndefined, path}; return false;
        }
    }

    Bindings<Binding> bindings_;
};

// SetMotionVariable's store, out of its line (its value has a frame of its own).
[[gnu::noinline]] void StoreMotionVariable(ZelEnv* env, const char* member) {
    lang::SetVar(env, kVarMotion, lang::Value::text(member), kSysFlags);
}

// SYSTEM.MOTION names the motion group's member; a text it already holds is left in place. True
// (for the callers that return it).
bool SetMotionVariable(GlVar ctx, const char* member, lang::VarRef& ref) {
    ZelEnv* env = lang::GlobalEnvOf(ctx);
    const ZelVariable* var = lang::FindVarKept(env, kVarMotion, ref);
    const ZelValue* r = var ? var->value : nullptr;
    if (r && r->kind == ZV_TEXT && r->u.s && std::strcmp(r->u.s, member) == 0) return true;
    StoreMotionVariable(env, member);
    return true;
}

// a == b for texts of the same size below 16, told by one 16-byte compare (a string's storage holds
// at least 16 bytes: its own buffer, or a heap block of more), their ends compared too.
inline bool SameShortString(const std::string& a, const std::string& b) {
    size_t n = b.size();
    __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a.data()));
    __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b.data()));
    auto same = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, y)));
    unsigned want = (2u << n) - 1;  // bytes 0 to n
    return (same & want) == want;
}

// a == b; texts shorter than 16 bytes by SameShortString.
inline bool SameString(const std::string& a, const std::string& b) {
    size_t n = b.size();
    if (a.size() != n) return false;
    if (n >= 16) return std::memcmp(a.data(), b.data(), n) == 0;
    return SameShortString(a, b);
}

lang::Value FunctionValue(ZelFunction* f) {
    lang::Value v;
    v.kind = ZV_POINTER;
    v.rec = f;
    v.recKind = ZP_FUNCTION;
    return v;
}

class ModeFamily : public lang::Family {
public:
    explicit ModeFamily(OutState& st) : st_(st) {}

    bool Get(GlVar ctx, const std::string& path, lang::Value& out, lang::EvalError& err) override {
        Segments seg(path);
        if (seg.size() == 3 && seg.view(1) == "MODAL") {
            ZelModeGroup* g = FindGroupNamed(ctx, seg.view(2));
            if (!g) {
                err = {kMsgUndefined, path};
                return false;
            }
            ModalOf(g, ZelListHead(ctx->prj->groups), project::GroupsFreed(), out, NamesStamp());
            return true;
        }
        ZelModeGroup* g = seg.size() >= 2 ? FindGroupNamed(ctx, seg.view(1)) : nullptr;
        if (!g || seg.size() > 3) {
            err = {kMsgUndefined, path};
            return false;
        }
        if (seg.size() == 2) {
            CurrentOf(g, out);
            return true;
        }
        return MemberOf(g, seg[2], path, out, err);
    }

    bool Set(GlVar ctx, const std::string& path, const lang::Value& v, lang::EvalError& err) override {
        Segments seg(path);
        ZelModeGroup* g = seg.size() == 2 ? FindGroupNamed(ctx, seg.view(1)) : nullptr;
        if (!g) {
            err = {kMsgUndefined, path};
            return false;
        }
        return SetCurrent(ctx, g, path, v, err, st_);
    }

    // "MODE.group", "MODE.MODAL.group" and "MODE.group.member" bind; the group is found again only
    // when the lists change, the member by its name on every use.
    int Bind(GlVar, const std::string& path) override {
        return bindings_.Bind(path, [&](Binding& b) {
            if (path.find_first_of("[]") != std::string::npos) return false;
            Segments seg(path);
            if (seg.size() < 2 || seg.size() > 3) return false;
            if (seg.size() == 2) {
                b.kind = Binding::Current;
                b.group.SetName(seg[1]);
                b.motion = NameIs(b.group.name.c_str(), "MOTION");
            } else if (seg.view(1) == "MODAL") {
                b.kind = Binding::Modal;
                b.group.SetName(seg[2]);
            } else {
                b.kind = Binding::Member;
                b.group.SetName(seg[1]);
                b.member = seg[2];
            }
            return !b.group.name.empty();
        });
    }

    // MODE.MODAL of a group its binding holds without a call but the name's copy; everything else
    // in GetBoundAnyway.
    bool GetBound(GlVar ctx, int slot, const std::string& path, lang::Value& out, lang::EvalError& err) override {
        if (Binding* b = bindings_.At(slot); b && b->kind == Binding::Modal)
            if (ZelModeGroup* g = b->group.Held(ctx->prj->groups)) [[likely]] {
                ModalOf(g, b->group, out);
                return true;
            }
        return GetBoundAnyway(ctx, slot, path, out, err);
    }

    // GetBound into an out cleared but for its text: MODE.MODAL without clearing it again, nor
    // copying the name into a text that holds it.
    bool GetBoundCleared(GlVar ctx, int slot, const std::string& path, lang::Value& out,
                         lang::EvalError& err) override {
        if (Binding* b = bindings_.At(slot); b && b->kind == Binding::Modal)
            if (ZelModeGroup* g = b->group.Held(ctx->prj->groups)) [[likely]] {
                ModalOf<true>(g, b->group, out);
                return true;
            }
        if (!out.s.empty()) out.s.clear();
        return GetBoundAnyway(ctx, slot, path, out, err);
    }

    [[gnu::noinline]] bool GetBoundAnyway(GlVar ctx, int slot, const std::string& path, lang::Value& out,
                                          lang::EvalError& err) {
        Binding* b = bindings_.At(slot);
        ZelModeGroup* g = b ? Grouped(ctx, *b) : nullptr;
        if (g && b->kind == Binding::Modal) {
            ModalOf(g, b->group, out);
            return true;
        }
        return GetBoundOther(ctx, b, g, path, out, err);
    }


    // The short text set last, into the group its binding holds, while nothing named changed: the
    // same member, without a frame. Everything else in SetBoundAnyway.
    bool SetBound(GlVar ctx, int slot, const std::string& path, const lang::Value& v, lang::EvalError& err) override {
        if (Binding* b = bindings_.At(slot); b && b->kind == Binding::Current && v.kind == ZV_TEXT && b->set &&
                                            b->setText.size() < 16 && v.s.size() == b->setText.size())
            if (ZelModeGroup* g = b->group.Held(ctx->prj->groups);
                g && b->setGroup == g && b->setStamp == NamesStamp() && SameShortString(v.s, b->setText)) {
                ZelMember* set = b->set;
                g->current = set;
                if (!b->motion) return true;
                return SetMotionVariable(ctx, set->name ? set->name : "", st_.motionVar);
            }
        return SetBoundAnyway(ctx, slot, path, v, err);
    }

    [[gnu::noinline]] bool SetBoundAnyway(GlVar ctx, int slot, const std::string& path, const lang::Value& v,
                                          lang::EvalError& err) {
        Binding* b = bindings_.At(slot);
        ZelModeGroup* g = b && b->kind == Binding::Current ? Grouped(ctx, *b) : nullptr;
        if (!g) return SetUnbound(ctx, path, v, err);
        // The text set last, into the same group, while nothing named changed: the same member.
        const unsigned long long now = NamesStamp();
        if (v.kind == ZV_TEXT && b->set && b->setGroup == g && b->setStamp == now && SameString(v.s, b->setText)) {
            g->current = b->set;
            if (b->motion) SetMotionVariable(ctx, b->set->name ? b->set->name : "", st_.motionVar);
            return true;
        }
        return SetBoundMember(ctx, b, g, now, path, v, err);
    }

    // Set out of SetBound's line.
    [[gnu::noinline]] bool SetUnbound(GlVar ctx, const std::string& path, const lang::Value& v, lang::EvalError& err) {
        return Set(ctx, path, v, err);
    }

    void List(GlVar ctx, std::vector<std::string>& items) override {
        for (ZelModeGroup* g = ctx->prj->groups; g; g = g->next)
            if (g->name) items.push_back(g->name);
    }

private:
    // The fields SetBound and GetBound read first, the texts last. Aligned to a power of two: a
    // slot's binding found by a shift.
    struct alignas(256) Binding {
        enum Kind { Current, Modal, Member } kind = Current;
        bool motion = false;  // Current: the group is MOTION (the group found has the name in any case)
        // Current: the member the text setText named in setGroup when the names stamp was setStamp.
        ZelMember* set = nullptr;
        ZelModeGroup* setGroup = nullptr;
        unsigned long long setStamp = 0;
        BoundName<ZelModeGroup> group;
        std::string setText;
        std::string member;
    };

    // SetBound of a value other than the text set last: the member found by it, kept for the next.
    [[gnu::noinline]] bool SetBoundMember(GlVar ctx, Binding* b, ZelModeGroup* g, unsigned long long now,
                                          const std::string& path, const lang::Value& v, lang::EvalError& err) {
        if (!SetCurrent(ctx, g, path, v, err, st_, b->motion ? 1 : 0)) return false;
        if (v.kind == ZV_TEXT) {
            b->set = g->current;
            b->setGroup = g;
            b->setStamp = now;
            b->setText.assign(v.s.data(), v.s.size());  // assign: another copy-assignment here takes it out of line
        }
        return true;
    }

    static ZelModeGroup* Grouped(GlVar ctx, Binding& b) {
        return b.group.Get(ctx->prj->groups, &project::GroupsFreed,
                           [&](const std::string& name) { return FindGroupNamed(ctx, name); });
    }

    // GetBound of a binding that is not MODE.MODAL, or of a group not found (g null).
    [[gnu::noinline]] bool GetBoundOther(GlVar ctx, Binding* b, ZelModeGroup* g, const std::string& path,
                                         lang::Value& out, lang::EvalError& err) {
        if (!g) return Get(ctx, path, out, err);
        if (b->kind == Binding::Current) {
            CurrentOf(g, out);
            return true;
        }
        return MemberOf(g, b->member, path, out, err);
    }

    // head and freed: the group list's head and the groups freed count as they are now.
    // The value is SetPointer's with the group's name in s and, in i, its tag: one more than the
    // count of values made before it (modulo kModalTags, a multiple of the entries), so that the
    // entry of st_.modal that keeps the group is i less one modulo the entries.
    // bound: the binding that found g just now (its stamp is NamesStamp).
    // cleared: out is as clearValueButText left it (its number and reals 0, its text any).
    template <bool cleared = false>
    void ModalOf(ZelModeGroup* g, const BoundName<ZelModeGroup>& bound, lang::Value& out) {
        ModalOf<cleared>(g, bound.head, bound.freed, out, bound.stamp, bound.same ? &bound.name : nullptr);
    }
    // now: NamesStamp; name: g's name when known as a string.
    template <bool cleared = false>
    void ModalOf(ZelModeGroup* g, ZelModeGroup* head, unsigned long long freed, lang::Value& out,
                 unsigned long long now, const std::string* name = nullptr) {
        unsigned long long count = st_.nextModal++;
        auto made = static_cast<size_t>(count % std::size(st_.modal));
        int tag = static_cast<int>(count % OutState::kModalTags) + 1;
        out.kind = ZV_POINTER;
        out.i = tag;
        if (!cleared) {
            out.d = 0;
            lang::zeroReals(out.v);
        }
        out.rec = g->current && g->current->nfuncs > 0 ? g->current->funcs[0] : nullptr;
        out.recKind = ZP_FUNCTION;
        st_.modal[made] = {g, head, freed, now, count < OutState::kModalTags ? tag : 0};
        // The name last: nothing else is kept across its copy.
        if (name) {
            if (!cleared || !SameString(out.s, *name)) out.s.assign(*name);
        } else {
            out.s.clear();
            if (g->name) out.s.append(g->name);
        }
    }

    static void CurrentOf(ZelModeGroup* g, lang::Value& out) {
        out = lang::Value::text(g->current && g->current->name ? g->current->name : "");
    }

    static bool MemberOf(ZelModeGroup* g, const std::string& member, const std::string& path, lang::Value& out,
                         lang::EvalError& err) {
        ZelMember* m = project::FindMember(g, member.c_str());
        if (!m) {
            err = {kMsgMember, path};
            return false;
        }
        SetPointer(out, m->nfuncs > 0 ? m->funcs[0] : nullptr, ZP_FUNCTION);
        return true;
    }

    // motion: 1 when g is the MOTION group, 0 when not, -1 to be told by its name.
    static bool SetCurrent(GlVar ctx, ZelModeGroup* g, const std::string& path, const lang::Value& v,
                           lang::EvalError& err, OutState& st, int motion = -1) {
        if (v.kind != ZV_TEXT) return SetCurrentForm(ctx, g, path, v, err, st, motion);
        std::string_view name = v.s;
        if (name.empty() || IsBlank(name.front()) || IsBlank(name.back())) name = TrimView(name);
        return SetMember(ctx, g, path, name, err, st, motion);
    }

    // SetCurrent of a value that is not a text: by its text form.
    [[gnu::noinline]] static bool SetCurrentForm(GlVar ctx, ZelModeGroup* g, const std::string& path,
                                                 const lang::Value& v, lang::EvalError& err, OutState& st,
                                                 int motion) {
        std::string form = lang::textForm(v);
        return SetMember(ctx, g, path, TrimView(form), err, st, motion);
    }

    static bool SetMember(GlVar ctx, ZelModeGroup* g, const std::string& path, std::string_view name,
                          lang::EvalError& err, OutState& st, int motion) {
        ZelMember* m = FindMemberNamed(g, name);
        if (!m) return NoMember(path, name, err);
        g->current = m;
        if (motion < 0 ? g->name && NameIs(g->name, "MOTION") : motion == 1)
            SetMotionVariable(ctx, m->name ? m->name : "", st.motionVar);
        return true;
    }

    [[gnu::noinline]] static bool NoMember(const std::string& path, std::string_view name, lang::EvalError& err) {
        err = {kMsgMember, path + "." + std::string(name)};
        return false;
    }

    Bindings<Binding> bindings_;
    OutState& st_;  // of the context the family belongs to: MODE.MODAL values leave their group there
};

class FunctionFamily : public lang::Family {
public:
    // "FUNCTION.G43.4.MODE": the longest run of segments that names a function, then the field.
    static ZelFunction* Split(GlVar ctx, const std::string& path, std::string& field) {
        Segments seg(path);
        for (size_t n = seg.size(); n >= 2; --n) {
            std::string code = seg[1];
            for (size_t k = 2; k < n; ++k) {
                code += '.';
                code += seg[k];
            }
            if (ZelFunction* f = project::FindFunction(ctx, code.c_str())) {
                field.clear();
                for (size_t k = n; k < seg.size(); ++k) {
                    if (!field.empty()) field += '.';
                    field += seg[k];
                }
                return f;
            }
        }
        return nullptr;
    }

    bool Get(GlVar ctx, const std::string& path, lang::Value& out, lang::EvalError& err) override {
        std::string field;
        ZelFunction* f = Split(ctx, path, field);
        if (!f) {
            err = {kMsgUndefined, path};
            return false;
        }
        if (field.empty()) out = FunctionValue(f);
        else if (field == "MODE") {
            std::string t;
            if (f->group && f->group->name) t = f->group->name;
            if (f->member && f->member->name) t += "." + std::string(f->member->name);
            out = lang::Value::text(t);
        } else if (field == "MODAL") out = lang::Value::integer(f->modal);
        else if (field == "TECHNOLOGY") out = lang::Value::integer(f->technology);
        else if (field == "USE") {
            std::string t;
            for (ZelUseEntry* u = f->use; u; u = u->next) t += (t.empty() ? "" : ",") + std::string(u->name ? u->name : "");
            out = lang::Value::text(t);
        } else {
            err = {kMsgUndefined, path};
            return false;
        }
        return true;
    }

    bool Set(GlVar ctx, const std::string& path, const lang::Value& v, lang::EvalError& err) override {
        std::string field;
        ZelFunction* f = Split(ctx, path, field);
        double n = 0;
        if (!f) {
            err = {kMsgUndefined, path};
            return false;
        }
        if (field == "MODE") {
            std::string mode = Trim(lang::textForm(v)) + "." + (f->name ? f->name : "");
            if (!project::AddMode(ctx, mode.c_str())) {
                err = {kMsgMember, mode};
                return false;
            }
            return true;
        }
        if (field == "USE") {
            project::SetUseList(ctx, f, lang::textForm(v).c_str());
            project::ResolveUseLists(ctx, f);
            return true;
        }
        if ((field == "MODAL" || field == "TECHNOLOGY") && NumberOf(v, n)) {
            (field == "MODAL" ? f->modal : f->technology) = static_cast<int>(n);
            return true;
        }
        err = {field == "MODAL" || field == "TECHNOLOGY" ? kMsgNumber : kMsgUndefined, path};
        return false;
    }

    void List(GlVar ctx, std::vector<std::string>& items) override {
        for (ZelFunction* f = ctx->prj->functions; f; f = f->next)
            if (f->name) items.push_back(f->name);
    }
};

class GroupFamily : public lang::Family {
public:
    bool Get(GlVar ctx, const std::string& path, lang::Value& out, lang::EvalError& err) override {
        Segments seg(path);
        ZelModeGroup* g = seg.size() == 2 ? project::FindGroup(ctx, seg[1].c_str()) : nullptr;
        if (!g) {
            err = {kMsgUndefined, path};
            return false;
        }
        std::string t;
        for (ZelMember* m = g->first; m; m = m->next) {
            if (!t.empty()) t += ',';
            if (m->name) t += m->name;
        }
        out = lang::Value::text(t);
        return true;
    }
};

class SolutionFamily : public lang::Family {
public:
    bool Get(GlVar ctx, const std::string& path, lang::Value& out, lang::EvalError& err) override {
        Segments seg(path);
        const ZelWork* w = ctx->work;
        if (seg.size() == 2 && seg[1] == "DELTA_DIST" && OutState::Of(ctx).active) {
            out = lang::Value::real(PendingMove(ctx, OutState::Of(ctx)));
            return true;
        }
        if (seg.size() == 2)
            for (int k = 0; k < w->nsolutions; ++k)
                if (Same(w->solutions[k].name, seg[1])) {
                    out = lang::fromRecord(w->solutions[k].value);
                    return true;
                }
        err = {kMsgUndefined, path};
        return false;
    }
    void List(GlVar ctx, std::vector<std::string>& items) override {
        for (int k = 0; k < ctx->work->nsolutions; ++k) items.push_back(ctx->work->solutions[k].name);
    }
};

void FreeSolutions(GlVar ctx) {
    ZelWork* w = ctx->work;
    if (!w) return;
    for (int k = 0; k < w->nsolutions; ++k) {
        std::free(w->solutions[k].name);
        std::free(w->solutions[k].info);
        lang::freeRecord(w->solutions[k].value);
    }
    std::free(w->solutions);
    w->solutions = nullptr;
    w->nsolutions = 0;
}

void InitSolutions(GlVar ctx) {
    static const char* const names[6] = {"TOTAL_MOVE", "LINE_DIST", "CURVE_DIST", "DELTA_DIST", "FEED", "TIME"};
    FreeSolutions(ctx);
    ZelWork* w = ctx->work;
    w->solutions = static_cast<ZelSolution*>(std::calloc(6, sizeof(ZelSolution)));
    if (!w->solutions) throw std::bad_alloc();
    w->nsolutions = 6;
    for (int k = 0; k < 6; ++k) {
        w->solutions[k].name = TextDup(names[k]);
        w->solutions[k].value = lang::toRecord(lang::Value::real(0));
    }
}

void RegisterFamilies(GlVar ctx) {
    if (!lang::FindFamily(ctx, "REGISTER")) lang::RegisterFamily(ctx, "REGISTER", std::make_unique<RegisterFamily>());
    if (!lang::FindFamily(ctx, "MODE")) lang::RegisterFamily(ctx, "MODE", std::make_unique<ModeFamily>(OutState::Of(ctx)));
    if (!lang::FindFamily(ctx, "FUNCTION")) lang::RegisterFamily(ctx, "FUNCTION", std::make_unique<FunctionFamily>());
    if (!lang::FindFamily(ctx, "GROUP")) lang::RegisterFamily(ctx, "GROUP", std::make_unique<GroupFamily>());
    if (!lang::FindFamily(ctx, "SOLUTION")) lang::RegisterFamily(ctx, "SOLUTION", std::make_unique<SolutionFamily>());
}

bool CallSystemMacro(GlVar ctx, const ZelStatement* stmt) { return SystemMacro(ctx, stmt); }

void RegisterStatements(GlVar ctx, bool on) {
    lang::RegisterStatement(ctx, lang::kOutput, on ? OutputStatement : nullptr);
    lang::RegisterStatement(ctx, lang::kSort, on ? SortStatement : nullptr);
    lang::RegisterStatement(ctx, lang::kSeqno, on ? SeqnoStatement : nullptr);
    lang::RegisterStatement(ctx, lang::kTable, on ? TableStatementFn : nullptr);
    lang::RegisterStatement(ctx, lang::kPrint, on ? PrintStatement : nullptr);
    lang::RegisterStatement(ctx, lang::kUnit, on ? UnitStatement : nullptr);
    lang::RegisterStatement(ctx, 39, on ? FileStatement : nullptr);  // FILE
    lang::RegisterStatement(ctx, lang::kCut, on ? motion::CutStatement : nullptr);
    lang::RegisterStatement(ctx, lang::kWplane, on ? motion::WplaneStatement : nullptr);
    lang::RegisterStatement(ctx, lang::kPriority, on ? motion::PriorityStatement : nullptr);
    lang::RegisterStatement(ctx, lang::kOptimize, on ? motion::OptimizeStatement : nullptr);
    lang::RegisterStatement(ctx, lang::kGetRepeat, on ? motion::GetRepeatStatement : nullptr);
    lang::RegisterStatement(ctx, lang::kSequence, on ? SequenceStatement : nullptr);
    ResetSequences(ctx);
    lang::SetSystemMacros(ctx, on ? CallSystemMacro : nullptr);
    machine::RunMotion(ctx, on);  // MACHINE.name.* and MIMIC during the run
}

std::optional<std::string> Saved(const char* t) { return t ? std::optional<std::string>(t) : std::nullopt; }

void Restore(char*& field, const std::optional<std::string>& t) {
    HeapFree(field);  // may be a block of the project reader's arena
    field = t ? TextDup(*t) : nullptr;
}

void SaveRegisters(GlVar ctx, OutState& st) {
    st.saved.clear();
    for (ZelRegister* r = ZelListHead(ctx->prj->registers); r; r = r->next) {
        SavedRegister s;
        s.reg = r;
        s.initial = r->initial;
        if (const ZelFormat* f = r->format) {
            s.hasFormat = true;
            s.format = *f;
            s.unitIn = Saved(f->unitIn);
            s.formula = Saved(f->formula);
            s.zero = Saved(f->zero);
        }
        st.saved.push_back(std::move(s));
    }
}

// Puts back the formats and initial values of the registers the run started with (the list may
// have changed: only registers still in it are touched).
void RestoreRegisters(GlVar ctx, OutState& st) {
    for (const SavedRegister& s : st.saved) {
        ZelRegister* r = ZelListHead(ctx->prj->registers);
        while (r && r != s.reg) r = r->next;
        if (!r) continue;
        r->initial = s.initial;
        ZelFormat* f = r->format;
        if (!f || !s.hasFormat || !st.formatTouched.count(r)) continue;
        ZelFormat keep = *f;
        *f = s.format;
        f->unitOut = keep.unitOut;
        f->next = keep.next;
        f->unitIn = keep.unitIn;
        f->formula = keep.formula;
        f->zero = keep.zero;
        Restore(f->unitIn, s.unitIn);
        Restore(f->formula, s.formula);
        Restore(f->zero, s.zero);
    }
    st.saved.clear();
}

void WriteRaw(ZelStream* s, const char* text, const std::string& eob) {
    if (!s || !text || !*text) return;
    size_t n = std::strlen(text);
    bool ends = text[n - 1] == '\n';
    StreamWrite(s, text, n, ends ? nullptr : eob.c_str());
}

// A function named by a USE1 argument: a code, "MODE.g.m" or "g.m".
ZelFunction* NamedFunction(GlVar ctx, const std::string& text) {
    std::string t = Trim(text);
    if (ZelFunction* f = project::FindFunction(ctx, t.c_str())) return f;
    std::string up = Upper(t);
    Segments seg(up);
    if (!seg.empty() && seg[0] == "MODE") seg.dropFirst();
    if (seg.size() != 2) return nullptr;
    ZelModeGroup* g = project::FindGroup(ctx, seg[0].c_str());
    ZelMember* m = g ? project::FindMember(g, seg[1].c_str()) : nullptr;
    return m && m->nfuncs > 0 ? m->funcs[0] : nullptr;
}

std::string ParamText(const ZelParam& p) {
    if (p.text) return p.text;
    return NumberText(p.d);
}

}  // namespace

// ---------------------------------------------------------------------------------------------


OutState& OutState::Of(GlVar ctx) {
    if (ctx == g_stateCtx && g_state) return *g_state;
    OutState& st = Part<OutState>(ctx);
    g_stateCtx = ctx;
    g_state = &st;
    return st;
}

void OutState::FreeRecords() {
    if (!ctx || !ctx->output) return;
    ZelOutputState* o = ctx->output;
    for (ZelOutRec* list : {o->first, o->first2}) {
        for (ZelOutRec* r = ZelListHead(list); r;) {
            ZelOutRec* n = r->next;
            FreeOutRec(r);
            r = n;
        }
    }
    o->first = o->cur = o->first2 = o->cur2 = nullptr;
    keptBlocks = 0;
}

void OutState::OnInitial() {
    if (active) return;  // a running output keeps its records
    FreeRecords();
    FreeSolutions(ctx);
    pending.clear();
    use1.clear();
    saved.clear();
    formatChanged.clear();
    formatTouched.clear();
    std::fill(std::begin(modal), std::end(modal), ModalGroup{});
}

OutState::~OutState() {
    if (g_last == ctx) g_last = nullptr;
    if (g_state == this) {
        g_state = nullptr;
        g_stateCtx = nullptr;
    }
    FreeRecords();
    if (ctx) FreeSolutions(ctx);
}

bool GlobalValue(GlVar ctx, const std::string& name, lang::Value& out) {
    return lang::GetVar(lang::GlobalEnv(ctx), name, out);
}

const ZelValue* GlobalRecord(GlVar ctx, const std::string& name) {
    const ZelVariable* v = lang::FindVar(lang::GlobalEnv(ctx), name);
    return v ? v->value : nullptr;
}

double GlobalNumber(GlVar ctx, const std::string& name, double fallback) {
    return RecordNumber(GlobalRecord(ctx, name), fallback);
}

double RecordNumber(const ZelValue* r, double fallback) {
    if (!r) return fallback;
    if (r->kind == ZV_REAL) return r->u.d;
    if (r->kind == ZV_INT) return r->u.i;
    double n = 0;
    if (r->kind == ZV_TEXT && r->u.s && lang::readNumber(r->u.s, n)) return n;
    return fallback;
}

std::string GlobalText(GlVar ctx, const std::string& name) {
    lang::Value v;
    if (!GlobalValue(ctx, name, v)) return {};
    return lang::textForm(v);
}

namespace {

// Moves the words of from into within, up to maxG G codes and maxM M codes (0: any number), and the
// codes beyond those limits into beyond, each in order.
void SplitAtCodeLimits(WordList& from, WordList& within, WordList& beyond, int maxG, int maxM) {
    int g = 0, m = 0;
    for (OutWord& w : from) {
        int letter = GMLetter(w);
        bool over = (letter == 'G' && maxG > 0 && ++g > maxG) || (letter == 'M' && maxM > 0 && ++m > maxM);
        (over ? beyond : within).push_back(std::move(w));
    }
}

// Codes beyond the limits go, in order, into blocks of their own written before; words keeps the rest.
[[gnu::noinline]] void WriteSurplusCodes(GlVar ctx, OutState& st, WordList& words, int maxG, int maxM) {
    WordList kept, surplus;
    SplitAtCodeLimits(words, kept, surplus, maxG, maxM);
    if (!surplus.empty()) {
        std::string codes;
        for (const OutWord& w : surplus) {
            if (!codes.empty()) codes += ' ';
            codes += w.value.view();
        }
        Raise(ctx, kMsgTooManyCodes, {codes});
        while (!surplus.empty()) {
            WordList chunk, rest;
            SplitAtCodeLimits(surplus, chunk, rest, maxG, maxM);
            WriteOne(ctx, st, chunk, false);
            surplus.swap(rest);
        }
    }
    words.swap(kept);
}

// WriteBlock for the context's state st.
[[gnu::always_inline]] inline void WriteBlockOf(GlVar ctx, OutState& st, WordList& words) {
    if (!st.sortOrder.empty()) SortWords(st.sortOrder, words);
    bool fresh = SysFresh(ctx, st);
    int maxG = static_cast<int>(SysNumber(ctx, st, fresh, kSysMaxGcode, 0));
    int maxM = static_cast<int>(SysNumber(ctx, st, fresh, kSysMaxMcode, 0));
    if (maxG > 0 || maxM > 0) {
        WriteSurplusCodes(ctx, st, words, maxG, maxM);
        fresh = false;
    }
    WriteOne(ctx, st, words, fresh);
}

}  // namespace

void WriteBlock(GlVar ctx, WordList& words) { WriteBlockOf(ctx, StateOf(ctx), words); }

void BeginOutput(GlVar ctx, ZelStream* tape, ZelStream* list) {
    NamesChanged();  // records may have been renamed since the last run
    OutState& st = OutState::Of(ctx);
    st.FreeRecords();
    st.pending.clear();
    st.attempted = false;
    st.inComment = false;
    st.sortOrder.clear();
    st.use1.clear();
    st.formatChanged.clear();
    st.formatTouched.clear();
    std::fill(std::begin(st.modal), std::end(st.modal), OutState::ModalGroup{});
    SaveRegisters(ctx, st);
    st.opened.clear();
    st.numbered = st.blocks = 0;
    st.bytes = 0;
    st.warnedBlocks = st.warnedMemory = false;
    st.pageLines = 0;
    st.pageOpen = false;
    st.reported.clear();
    st.total = st.lineDist = st.curveDist = st.delta = st.time = 0;
    ZelProject* prj = ctx->prj;
    for (ZelRegister* r = ZelListHead(prj->registers); r; r = r->next) {
        StoreRegisterValue(r, lang::Value::real(r->initial));
        std::free(r->lastOut);
        r->lastOut = nullptr;
        r->lastValue = r->initial;
        r->forced = 0;
    }
    for (ZelModeGroup* g = ZelListHead(prj->groups); g; g = g->next) {
        g->current = g->initial;
        g->lastOut = nullptr;
    }
    static const char* const axes[3] = {"X", "Y", "Z"};
    for (int k = 0; k < 3; ++k) {
        ZelRegister* r = project::FindRegister(ctx, axes[k]);
        st.position[k] = r ? r->initial : 0;
    }
    st.havePosition = true;
    ZelSeqno& sq = ctx->run->seqno;
    sq = ZelSeqno{};
    sq.start = sq.current = sq.incr = 1;
    sq.space = 1;
    std::snprintf(sq.regName, sizeof sq.regName, "N");
    if (ZelModeGroup* g = project::FindGroup(ctx, "MOTION"); g && g->current && g->current->name)
        SetSystem(ctx, "SYSTEM.MOTION", lang::Value::text(g->current->name));
    InitSolutions(ctx);
    ResetTableRows(ctx);
    std::free(ctx->tapeLine->text);
    ctx->tapeLine->text = nullptr;
    ctx->tapeLine->newLinePending = 0;
    RegisterFamilies(ctx);
    RegisterStatements(ctx, true);
    g_last = ctx;
    st.tape = tape;
    st.list = list;
    st.current = tape;
    ctx->output->stream = tape;
    st.active = true;
    const ZelTape* t = prj->tape;
    WriteRaw(tape, t ? t->startOfFile : nullptr, t && t->endOfBlock ? t->endOfBlock : "\n");
    BeginListReport(ctx);
}

void DiscardFileOutputs(GlVar ctx) {
    OutState& st = OutState::Of(ctx);
    for (ZelStream* s : st.opened) {
        if (ctx->output->stream == s) ctx->output->stream = nullptr;
        if (ctx->output->stream2 == s) ctx->output->stream2 = nullptr;
        StreamDiscard(s);
    }
    st.opened.clear();
}

void EndOutput(GlVar ctx, bool closingRan, bool keepFiles) {
    OutState& st = OutState::Of(ctx);
    if (!st.active) return;
    if (closingRan && !st.pending.empty()) FlushPending(ctx, st);
    st.pending.clear();
    st.attempted = false;
    EndListReport(ctx);
    const ZelTape* t = ctx->prj->tape;
    WriteRaw(st.tape, t ? t->endOfFile : nullptr, t && t->endOfBlock ? t->endOfBlock : "\n");
    if (keepFiles) {
        for (ZelStream* s : st.opened) StreamCloseHandle(s);
        st.opened.clear();
    } else {
        DiscardFileOutputs(ctx);
    }
    WriteTableReports(ctx);
    RegisterStatements(ctx, false);
    RestoreRegisters(ctx, st);
    st.formatChanged.clear();
    st.formatTouched.clear();
    st.active = false;
    st.tape = st.list = st.current = nullptr;
    ctx->output->stream = ctx->output->stream2 = nullptr;
}

void WriteCommentBlock(GlVar ctx, const std::string& text) {
    OutState& st = OutState::Of(ctx);
    // A message raised while a comment block is written gives no second one (no endless chain).
    if (!st.active || st.inComment) return;
    WordList words;
    words.emplace_back().value = "(" + text + ")";  // a literal
    st.inComment = true;
    try {
        WriteBlock(ctx, words);
    } catch (...) {
        st.inComment = false;
        throw;
    }
    st.inComment = false;
}

void WriteListLine(GlVar ctx, const std::string& text) {
    if (OutState::Of(ctx).active) ListLine(ctx, text);
}

bool SystemMacro(GlVar ctx, const ZelStatement* stmt) {
    if (!stmt || !stmt->major) return false;
    std::string major = Upper(stmt->major);
    bool add = major == "USE1ADD";
    if (!add && major != "USE1SET") return false;
    OutState& st = OutState::Of(ctx);
    if (stmt->nparams < 2) {
        Raise(ctx, 37, {major});
        return true;
    }
    Attachment a;
    a.item = ParamText(stmt->params[0]);
    ZelModeGroup* motion = project::FindGroup(ctx, "MOTION");
    for (int k = 1; k < stmt->nparams; ++k) {
        std::string name = ParamText(stmt->params[k]);
        ZelFunction* f = nullptr;
        if (add) {
            f = NamedFunction(ctx, name);
        } else if (ZelMember* m = motion ? project::FindMember(motion, Trim(name).c_str()) : nullptr) {
            for (int i = 0; i < m->nfuncs; ++i) a.funcs.push_back(m->funcs[i]);
            continue;
        }
        if (!f) {
            Raise(ctx, kMsgMember, {name});
            continue;
        }
        a.funcs.push_back(f);
    }
    if (!a.funcs.empty()) st.use1.push_back(std::move(a));
    return true;
}

bool ApplySeqnoStatement(GlVar ctx, const ZelStatement* stmt) {
    if (!stmt || !stmt->major || Upper(stmt->major) != "SEQNO") return false;
    std::vector<lang::StmtArg> args;
    for (int k = 0; k < stmt->nparams; ++k) {
        const ZelParam& p = stmt->params[k];
        lang::StmtArg a;
        if (p.key) a.key = p.key;
        switch (p.kind) {
        case 1: a.value = lang::Value::real(p.d); break;
        case 3: a.value = lang::Value::text(p.text ? p.text : ""); break;
        case 4:
            if (a.key.empty())
                a.word = p.text ? p.text : "";
            else
                a.value = lang::Value::text(p.text ? p.text : "");
            break;
        default: {
            lang::EvalError err;
            if (!EvaluateText(ctx, p.text ? p.text : "", a.value, err)) {
                Raise(ctx, err.message ? err.message : kMsgNumber, {err.text});
                return false;
            }
        }
        }
        args.push_back(std::move(a));
    }
    lang::EvalError err;
    if (!ApplySeqno(ctx, args, err)) {
        Raise(ctx, err.message, {err.text});
        return false;
    }
    return true;
}

void SortRecordedBlock(GlVar ctx, ZelBlock* block) {
    if (!block || !block->first) return;
    OutState& st = OutState::Of(ctx);
    if (st.sortOrder.empty()) return;
    std::vector<ZelWord*> words;
    for (ZelWord* w = block->first; w; w = w->next) words.push_back(w);
    auto place = [&](const ZelWord* w) {
        if (w->flags & kWordNumber) return -1;
        if (w->address && *w->address) return SortPlace(st.sortOrder, w->address, "");
        std::string v = w->value ? w->value : "";
        return SortPlace(st.sortOrder, v, CodeLetters(v));
    };
    std::stable_sort(words.begin(), words.end(), [&](const ZelWord* a, const ZelWord* b) { return place(a) < place(b); });
    block->first = words.front();
    block->last = words.back();
    for (size_t k = 0; k < words.size(); ++k) {
        words[k]->prev = k ? words[k - 1] : nullptr;
        words[k]->next = k + 1 < words.size() ? words[k + 1] : nullptr;
    }
}

GlVar LastOutputContext() { return IsContext(g_last) ? g_last : nullptr; }

void OutputSequenceLine(GlVar ctx, const std::vector<std::string>& items, int numbered) {
    OutState& st = OutState::Of(ctx);
    if (!st.active) return;
    for (const std::string& raw : items) {
        std::string item = Trim(raw);
        bool plain = !item.empty() && item[0] != '\'' && item[0] != '"' && !StartsWith(item, "MODE.") &&
                     !StartsWith(item, "SYSTEM.") && !StartsWith(item, "GLOBAL.") &&
                     !FindRegisterNamed(ctx, item);
        if (ZelFunction* f = plain ? NamedFunction(ctx, item) : nullptr)
            OutputFunction(ctx, st, f, nullptr, 0);
        else
            OutputItem(ctx, st, item, nullptr, 0);
    }
    if (numbered < 0) {
        FlushPending(ctx, st);
        return;
    }
    // The line's own numbering for this block only.
    lang::Value saved;
    bool had = GlobalValue(ctx, "SYSTEM.SEQNO_ON", saved);
    SetSystem(ctx, "SYSTEM.SEQNO_ON", lang::Value::integer(numbered));
    FlushPending(ctx, st);
    if (had) SetSystem(ctx, "SYSTEM.SEQNO_ON", saved);
}

}  // namespace zel::post
