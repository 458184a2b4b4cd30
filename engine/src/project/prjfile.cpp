#include "project/prjfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cinttypes>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define ZEL_SPLIT_AVX2 1
#endif

#include "base/heap.h"
#include "base/lists.h"
#include "base/numtext.h"
#include "base/paths.h"
#include "base/streams.h"
#include "core/messages.h"
#include "machine/engines.h"
#include "machine/machine.h"
#include "machine/wplane.h"
#include "project/cldef.h"
#include "project/controller.h"
#include "project/macros.h"
#include "project/store.h"

namespace zel::project {

namespace {

constexpr long long kMaxFileSize = 256ll << 20;
constexpr size_t kMaxLine = 1u << 20;
constexpr int kMaxRecords = 1000000;
constexpr size_t kMaxBlockLines = 100000;
constexpr size_t kMaxListValues = 100;
constexpr int kMajor = 1, kMinor = 0;
constexpr const char* kMagic = "#ZELPROJECT ";

// ---------------------------------------------------------------------------------------------
// Field tables shared by the writer and the reader.

enum class K { Text, Int, Hex, Real, Char, U64, U16, U8, ValText, Block, Fixed, Reals, Date };
struct F {
    const char* name;
    K kind;
    size_t off;
    int n = 0;        // Fixed: array size; Reals: count
    size_t size = 0;  // of name
    std::string_view key() const { return {name, size}; }
};

#define FLD(T, key, member, kind) F{key, kind, offsetof(T, member), 0, sizeof(key) - 1}
#define FLDN(T, key, member, kind, n) F{key, kind, offsetof(T, member), n, sizeof(key) - 1}

const std::vector<F> kFormatFields = {
    FLD(ZelFormat, "unitOut", unitOut, K::Text),   FLD(ZelFormat, "unitIn", unitIn, K::Text),
    FLD(ZelFormat, "intDigits", intDigits, K::Int), FLD(ZelFormat, "decDigits", decDigits, K::Int),
    FLD(ZelFormat, "decPoint", decPoint, K::Char), FLD(ZelFormat, "lead", lead, K::Char),
    FLD(ZelFormat, "trail", trail, K::Char),       FLD(ZelFormat, "sign", sign, K::Char),
    FLD(ZelFormat, "incr", incr, K::Char),         FLD(ZelFormat, "limitMin", limitMin, K::Char),
    FLD(ZelFormat, "limitMax", limitMax, K::Char), FLD(ZelFormat, "minimum", minimum, K::Real),
    FLD(ZelFormat, "maximum", maximum, K::Real),   FLD(ZelFormat, "decChar", decChar, K::Char),
    FLD(ZelFormat, "intDec", intDec, K::Char),     FLD(ZelFormat, "zero", zero, K::Text),
    FLD(ZelFormat, "formula", formula, K::Text),   FLD(ZelFormat, "flags", flags, K::Hex),
    FLD(ZelFormat, "number", number, K::Real),
};

const std::vector<F> kRegisterFields = {
    FLD(ZelRegister, "hidden", hidden, K::U64),       FLD(ZelRegister, "initial", initial, K::Real),
    FLD(ZelRegister, "modal", modal, K::Int),         FLD(ZelRegister, "before", before, K::Text),
    FLD(ZelRegister, "after", after, K::Text),        FLD(ZelRegister, "space", space, K::Int),
    FLD(ZelRegister, "incrName", incrName, K::ValText),
    FLD(ZelRegister, "gramFlags1", gramFlags1, K::Hex), FLD(ZelRegister, "gramFlags2", gramFlags2, K::Hex),
    FLD(ZelRegister, "instruction", instruction, K::Int), FLD(ZelRegister, "gramMacro", gramMacro, K::Text),
    FLD(ZelRegister, "emptyKind", emptyKind, K::Int), FLD(ZelRegister, "emptyValue", emptyValue, K::Real),
};

const std::vector<F> kFunctionFields = {
    FLD(ZelFunction, "modal", modal, K::Int),          FLD(ZelFunction, "flags", flags, K::Hex),
    FLD(ZelFunction, "component", component, K::Text), FLD(ZelFunction, "technology", technology, K::Int),
    FLD(ZelFunction, "output", output, K::Int),        FLD(ZelFunction, "options", options, K::Hex),
    FLD(ZelFunction, "formatNumber", formatNumber, K::Real), FLD(ZelFunction, "value", value, K::ValText),
    FLD(ZelFunction, "gramMacro", gramMacro, K::Text), FLD(ZelFunction, "instruction", instruction, K::Int),
    FLD(ZelFunction, "gramFlags1", gramFlags1, K::Hex), FLD(ZelFunction, "gramFlags2", gramFlags2, K::Hex),
    FLD(ZelFunction, "gramVariable", gramVariable, K::Text), FLD(ZelFunction, "gramValue", gramValue, K::Text),
};

const std::vector<F> kTapeFields = {
    FLD(ZelTape, "alignColumn", alignColumn, K::Int), FLD(ZelTape, "lineLimit", lineLimit, K::Int),
    FLD(ZelTape, "blockStart", blockStart, K::Text),  FLD(ZelTape, "blockEnd", blockEnd, K::Text),
    FLD(ZelTape, "endOfBlock", endOfBlock, K::Text),  FLD(ZelTape, "startOfFile", startOfFile, K::Text),
    FLD(ZelTape, "endOfFile", endOfFile, K::Text),    FLD(ZelTape, "continuation", continuation, K::Text),
    FLD(ZelTape, "fileMode", fileMode, K::Int),       FLD(ZelTape, "text1", text1, K::Text),
    FLD(ZelTape, "text2", text2, K::Text),
};

const std::vector<F> kGramFields = {
    FLD(ZelGramSym, "sysSymbol", sysSymbol, K::Text), FLD(ZelGramSym, "sysSyntax", sysSyntax, K::Text),
    FLD(ZelGramSym, "ctlSymbol", ctlSymbol, K::Text), FLD(ZelGramSym, "ctlSyntax", ctlSyntax, K::Text),
    FLD(ZelGramSym, "macro", macro, K::Text),         FLD(ZelGramSym, "instruction", instruction, K::Int),
    FLD(ZelGramSym, "flags1", flags1, K::Hex),        FLD(ZelGramSym, "flags2", flags2, K::Hex),
    FLD(ZelGramSym, "motion", motion, K::Hex),
};

const std::vector<F> kVarDefFields = {
    FLD(ZelVarDef, "macro", macro, K::Text),       FLD(ZelVarDef, "type", type, K::U16),
    FLD(ZelVarDef, "flags", flags, K::U8),         FLD(ZelVarDef, "notExist", notExist, K::Real),
    FLD(ZelVarDef, "notExistCond", notExistCond, K::Real),
};

const std::vector<F> kFreeVarFields = {
    FLD(ZelFreeVar, "startChars", startChars, K::Text), FLD(ZelFreeVar, "endChars", endChars, K::Text),
    FLD(ZelFreeVar, "allowed", allowed, K::Text),       FLD(ZelFreeVar, "mustStart", mustStart, K::Text),
    FLD(ZelFreeVar, "mustEnd", mustEnd, K::Text),       FLD(ZelFreeVar, "checkMacro", checkMacro, K::Text),
    FLD(ZelFreeVar, "activeMacro", activeMacro, K::Text), FLD(ZelFreeVar, "minLen", minLen, K::Int),
    FLD(ZelFreeVar, "maxLen", maxLen, K::Int),          FLD(ZelFreeVar, "from", from, K::Int),
    FLD(ZelFreeVar, "to", to, K::Int),                  FLD(ZelFreeVar, "notExist", notExist, K::Real),
    FLD(ZelFreeVar, "notExistCond", notExistCond, K::Real), FLD(ZelFreeVar, "initial", initial, K::Real),
    FLD(ZelFreeVar, "options", options, K::Hex),
};

const std::vector<F> kCeErrorFields = {
    FLD(ZelCeError, "id", id, K::Int),               FLD(ZelCeError, "name", name, K::Text),
    FLD(ZelCeError, "driven", driven, K::Text),      FLD(ZelCeError, "condition", condition, K::Text),
    FLD(ZelCeError, "message", message, K::Text),    FLD(ZelCeError, "macro", macro, K::Text),
    FLD(ZelCeError, "flags", flags, K::Hex),
};

const std::vector<F> kDialogFields = {
    FLD(ZelUserDialog, "title", title, K::Text), FLD(ZelUserDialog, "commandId", commandId, K::Int),
    FLD(ZelUserDialog, "mode", mode, K::Int),
};

const std::vector<F> kDescriptionFields = {
    FLDN(ZelDescription, "controller", controller, K::Fixed, 513),
    FLDN(ZelDescription, "machine", machine, K::Fixed, 513),
    FLD(ZelDescription, "projectVersion", projectVersion, K::Real),
    FLD(ZelDescription, "postVersion", postVersion, K::Real),
    FLD(ZelDescription, "userVersion", userVersion, K::Real),
    FLD(ZelDescription, "confidence", confidence, K::Int),
    FLD(ZelDescription, "created", created, K::Date),
    FLD(ZelDescription, "modified", modified, K::Date),
    FLD(ZelDescription, "frozen", frozen, K::Date),
    FLD(ZelDescription, "user", user, K::Block),
    FLD(ZelDescription, "isoCode", isoCode, K::Block),
};

const std::vector<F> kReportFields = {
    FLD(ZelRptTable, "outType", outType, K::Int),       FLD(ZelRptTable, "header", header, K::Block),
    FLD(ZelRptTable, "footer", footer, K::Block),       FLD(ZelRptTable, "pageHeader", pageHeader, K::Block),
    FLD(ZelRptTable, "pageFooter", pageFooter, K::Block),
};

const std::vector<F> kMessageFields = {
    FLD(ZelMessage, "text", text, K::Text), FLD(ZelMessage, "flags", flags, K::Hex),
};

const std::vector<F> kCeToolFields = {
    FLD(ZelCeTool, "number", number, K::Int),       FLD(ZelCeTool, "name", name, K::Text),
    FLD(ZelCeTool, "type", type, K::Int),           FLD(ZelCeTool, "diameter", diameter, K::Real),
    FLD(ZelCeTool, "radius", radius, K::Real),      FLD(ZelCeTool, "length", length, K::Real),
    FLD(ZelCeTool, "gaugeX", gaugeX, K::Real),      FLD(ZelCeTool, "gaugeY", gaugeY, K::Real),
    FLD(ZelCeTool, "lengthCorr", lengthCorr, K::Int), FLDN(ZelCeTool, "corr", corr, K::Reals, 3),
    FLD(ZelCeTool, "radiusCorr", radiusCorr, K::Int), FLD(ZelCeTool, "offset", offset, K::Real),
    FLDN(ZelCeTool, "dir", dir, K::Reals, 3),
};

const std::vector<F> kMspFields = {
    FLD(ZelMsp, "file", file, K::Text), FLD(ZelMsp, "replacement", replacement, K::Text),
    FLD(ZelMsp, "flags", flags, K::Hex),
};

// ---------------------------------------------------------------------------------------------
// Writer

std::string Quote(const char* t) {
    if (!t) return "~";
    std::string out = "\"";
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(t); *p; ++p) {
        switch (*p) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            default:
                if (*p < 0x20 || *p == 0x7f) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\x%02X", *p);
                    out += buf;
                } else {
                    out += static_cast<char>(*p);
                }
        }
    }
    return out + "\"";
}

std::string Hex(unsigned v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08X", v);
    return buf;
}

std::string Int(long long v) { return std::to_string(v); }

std::string Date(const ZelDate& d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04u-%02u-%02u", d.year, d.month, d.day);
    return buf;
}

// Machine records. Run-time values are not saved: an axis starts at its home position.
const std::vector<F> kComponentFields = {
    FLD(ZelComponent, "kind", kind, K::Int),     FLD(ZelComponent, "shape", shape, K::Int),
    FLDN(ZelComponent, "geo", geo, K::Reals, 9), FLD(ZelComponent, "device", device, K::Int),
    FLD(ZelComponent, "unit", unit, K::Int),     FLD(ZelComponent, "flags", flags, K::Hex),
    FLD(ZelComponent, "placed", placed, K::Int), FLDN(ZelComponent, "place", place, K::Reals, 6),
    FLDN(ZelComponent, "orientation", m2, K::Reals, 16), FLD(ZelComponent, "file", file, K::Text),
    FLDN(ZelComponent, "color", color, K::Reals, 4),
};
const std::vector<F> kReferenceFields = {
    FLD(ZelReference, "reference.name", name, K::Text),
    FLD(ZelReference, "reference.target", target, K::Text),
    FLD(ZelReference, "reference.horizontal", horizontal, K::Real),
    FLD(ZelReference, "reference.into", into, K::Real),
    FLD(ZelReference, "reference.vertical", vertical, K::Real),
    FLDN(ZelReference, "reference.dirH", dirH, K::Reals, 3),
    FLDN(ZelReference, "reference.dirI", dirI, K::Reals, 3),
    FLDN(ZelReference, "reference.dirV", dirV, K::Reals, 3),
};
const std::vector<F> kAxisFields = {
    FLD(ZelAxis, "regName", regName, K::Text),        FLD(ZelAxis, "type", type, K::Int),
    FLDN(ZelAxis, "dir", dir, K::Reals, 3),           FLD(ZelAxis, "sign", sign, K::Int),
    FLD(ZelAxis, "minimum", minimum, K::Real),        FLD(ZelAxis, "maximum", maximum, K::Real),
    FLD(ZelAxis, "limitMin", limitMin, K::Int),       FLD(ZelAxis, "limitMax", limitMax, K::Int),
    FLD(ZelAxis, "channel", channel, K::Text),        FLD(ZelAxis, "home", home, K::Real),
    FLD(ZelAxis, "feed", feed, K::Real),              FLD(ZelAxis, "horsepower", horsepower, K::Real),
    FLD(ZelAxis, "increment", increment, K::Real),    FLD(ZelAxis, "report", report, K::Int),
    FLD(ZelAxis, "step", step, K::Real),              FLD(ZelAxis, "minStep", minStep, K::Real),
    FLD(ZelAxis, "absolute", absolute, K::Real),      FLD(ZelAxis, "delta", delta, K::Real),
    FLD(ZelAxis, "force", force, K::Real),            FLD(ZelAxis, "variable", variable, K::Text),
    FLD(ZelAxis, "setupMove", setupMove, K::Real),    FLD(ZelAxis, "setupStart", setupStart, K::Real),
    FLD(ZelAxis, "acceleration", acceleration, K::Real), FLD(ZelAxis, "deceleration", deceleration, K::Real),
    FLD(ZelAxis, "spindle", spindle, K::Int),         FLD(ZelAxis, "sync", sync, K::Text),
    FLDN(ZelAxis, "offset", offset, K::Reals, 2),     FLD(ZelAxis, "probe", probe, K::Real),
    FLD(ZelAxis, "device", device, K::Int),           FLD(ZelAxis, "flagsA", flagsA, K::Hex),
    FLD(ZelAxis, "flagsB", flagsB, K::Hex),           FLD(ZelAxis, "slaveExpr", slaveExpr, K::Text),
    FLD(ZelAxis, "index", index, K::Int),
};

class Writer {
public:
    void line(const std::string& s) {
        out_ += s;
        out_ += '\n';
    }
    void field(const std::string& key, const std::string& value) { line(key + " = " + value); }
    void section(const std::string& header) {
        if (!out_.empty() && out_.back() == '\n' && out_.size() > 1 && out_[out_.size() - 2] != '\n')
            out_ += '\n';
        line("[" + header + "]");
    }
    void block(const std::string& key, const ZelStrNode* any) {
        const ZelStrNode* n = ZelListHead(const_cast<ZelStrNode*>(any));
        if (!n) return;
        line(key + " <<");
        for (; n; n = n->next) line(std::string("|") + (n->text ? n->text : ""));
        line(">>");
    }
    void fields(const void* rec, const std::vector<F>& table) {
        const char* base = static_cast<const char*>(rec);
        for (const F& f : table) {
            const char* at = base + f.off;
            switch (f.kind) {
                case K::Text: field(f.name, Quote(*reinterpret_cast<char* const*>(at))); break;
                case K::Int: field(f.name, Int(*reinterpret_cast<const int*>(at))); break;
                case K::Hex: field(f.name, Hex(*reinterpret_cast<const unsigned*>(at))); break;
                case K::Real: field(f.name, FormatReal(*reinterpret_cast<const double*>(at))); break;
                case K::U64: field(f.name, std::to_string(*reinterpret_cast<const unsigned long long*>(at))); break;
                case K::U16: field(f.name, Int(*reinterpret_cast<const unsigned short*>(at))); break;
                case K::U8: field(f.name, Int(*reinterpret_cast<const unsigned char*>(at))); break;
                case K::Char: {
                    char c = *at;
                    char s[2] = {c, 0};
                    field(f.name, c ? Quote(s) : "~");
                    break;
                }
                case K::ValText: {
                    const ZelValue* v = *reinterpret_cast<ZelValue* const*>(at);
                    field(f.name, v && v->kind == ZV_TEXT ? Quote(v->u.s) : "~");
                    break;
                }
                case K::Block: block(f.name, *reinterpret_cast<ZelStrNode* const*>(at)); break;
                case K::Fixed: {
                    std::string s(at, strnlen(at, f.n));
                    field(f.name, Quote(s.c_str()));
                    break;
                }
                case K::Reals: {
                    std::string s;
                    for (int k = 0; k < f.n; ++k)
                        s += (k ? ", " : "") + FormatReal(reinterpret_cast<const double*>(at)[k]);
                    field(f.name, s);
                    break;
                }
                case K::Date: field(f.name, Date(*reinterpret_cast<const ZelDate*>(at))); break;
            }
        }
    }
    void foreign(const StoreState* st, const std::string& header) {
        if (!st) return;
        auto it = st->foreignKeys.find(header);
        if (it != st->foreignKeys.end())
            for (const std::string& l : it->second) line(l);
    }
    std::string& text() { return out_; }

private:
    std::string out_;
};

std::string Keyed(const char* section, const char* key) { return std::string(section) + " " + Quote(key); }

std::string TextList(const ZelStrNode* any) {
    std::string s;
    for (const ZelStrNode* n = ZelListHead(const_cast<ZelStrNode*>(any)); n; n = n->next)
        s += (s.empty() ? "" : ", ") + Quote(n->text);
    return s.empty() ? "~" : s;
}

std::string UseNames(const ZelUseEntry* u) {
    std::string s;
    for (; u; u = u->next) s += (s.empty() ? "" : ", ") + Quote(u->name);
    return s.empty() ? "~" : s;
}

std::string UseAxes(const ZelUseEntry* u) {
    std::string s;
    for (; u; u = u->next) s += (s.empty() ? "" : ", ") + std::string((u->flags & 0x2) ? "1" : "0");
    return s.empty() ? "~" : s;
}

// ---------------------------------------------------------------------------------------------
// Reader: file to sections. Names, values and block lines are views into the file buffer (line
// ends overwritten with NULs, so each line and block line is also a C text); texts that needed
// unescaping live in the reader's own store.

struct Damaged {
    int line;
    std::string what;
    int message = kMsgFileDamaged;  // the message that reports it
};

// A field is read from the file's line number `line` (Sections::source gives it).
struct Field {
    std::string_view name, value;
    bool isBlock = false;
    bool used = false;
    uint16_t slot = 0;  // 1 + the place of its name among its record shape's fixed names (or its group's), else 0
    uint32_t group = 0;  // N of a "prefix.N" field of a record in its written order, else 0
    int line = 0;
    uint32_t blockCount = 0;
    const std::string_view* block = nullptr;  // its lines, in the file's row list
    std::span<const std::string_view> lines() const { return {block, blockCount}; }
};

// A field's slot and group as one word (slot | group << 16), read at once.
[[gnu::always_inline]] inline uint64_t Place(const Field& f) {
    static_assert(std::endian::native == std::endian::little);
    static_assert(offsetof(Field, slot) == offsetof(Field, isBlock) + 2 && offsetof(Field, group) == offsetof(Field, isBlock) + 4);
    uint64_t x;
    std::memcpy(&x, reinterpret_cast<const char*>(&f) + offsetof(Field, isBlock), 8);
    return x >> 16;
}

// Trivial records one after another in storage of their own. The loops that build them do so
// through a pointer and a count of their own (set back with resize()), so that storing one does
// not reload the list.
template <class T>
class PodList {
public:
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
    PodList() = default;
    ~PodList() { std::free(data_); }
    PodList(const PodList&) = delete;
    PodList& operator=(const PodList&) = delete;
    T* data() const { return data_; }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    size_t capacity() const { return capacity_; }
    T& operator[](size_t k) const { return data_[k]; }
    // Room for n records; the records so far stay (and move with the storage).
    void reserve(size_t n) {
        if (n <= capacity_) return;
        void* p = std::realloc(data_, n * sizeof(T));
        if (!p) throw std::bad_alloc();
        data_ = static_cast<T*>(p);
        capacity_ = n;
    }
    // The first n records are built (n <= capacity()).
    void resize(size_t n) { size_ = n; }
    void push_back(const T& v) {
        if (size_ == capacity_) reserve(capacity_ * 2 + 64);
        data_[size_++] = v;
    }

private:
    T* data_ = nullptr;
    size_t size_ = 0, capacity_ = 0;
};

// The fields of all records one after another, built by the parse loop.
using FieldList = PodList<Field>;

struct Section {
    std::string_view name, key, header;
    std::string_view source;  // the header line
    bool hasKey = false;
    int line = 0;
    size_t first = 0, count = 0;
    const struct Shape* shape = nullptr;  // the written order of its kind, if it has one
    Field* fields = nullptr;  // set once the whole file is read
    std::span<Field> all() const { return {fields, count}; }
    // A record in its written order: its fields from the grouped-th on are the groups
    // prefix.1 .. prefix.groups, each a run of fields.
    bool ordered = false;
    std::string_view prefix;
    size_t grouped = 0;
    uint32_t groups = 0;
};

// The lines a field or record was read from (source its own line), for keeping it as foreign data.
void RawLines(std::string_view source, const Field& f, std::vector<std::string>& out) {
    out.emplace_back(source);
    if (!f.isBlock) return;
    for (std::string_view l : f.lines()) out.push_back("|" + std::string(l));
    out.emplace_back(">>");
}

// A blank among the bytes of a line: the split lets no byte below ' ' but the tab into a line.
[[gnu::always_inline]] inline bool IsBlankChar(char c) { return static_cast<unsigned char>(c) <= ' '; }

[[gnu::always_inline]] inline std::string_view Trim(std::string_view s) {
    const char* a = s.data();
    const char* b = a + s.size();
    while (a < b && (*a == ' ' || *a == '\t')) ++a;
    while (b > a && (b[-1] == ' ' || b[-1] == '\t')) --b;
    return {a, static_cast<size_t>(b - a)};
}

// a == b for the short texts of names: eight bytes at a time, no call.
[[gnu::always_inline]] inline bool SameName(std::string_view a, std::string_view b) {
    size_t n = a.size();
    if (n != b.size()) return false;
    const char* p = a.data();
    const char* q = b.data();
    if (n >= 8) {
        uint64_t x, y;
        std::memcpy(&x, p, 8);
        std::memcpy(&y, q, 8);
        if (x != y) return false;
        std::memcpy(&x, p + n - 8, 8);
        std::memcpy(&y, q + n - 8, 8);
        if (x != y) return false;
        return n <= 16 || std::memcmp(p + 8, q + 8, n - 16) == 0;
    }
    if (n >= 4) {
        uint32_t x, y;
        std::memcpy(&x, p, 4);
        std::memcpy(&y, q, 4);
        if (x != y) return false;
        std::memcpy(&x, p + n - 4, 4);
        std::memcpy(&y, q + n - 4, 4);
        return x == y;
    }
    for (size_t k = 0; k < n; ++k)
        if (p[k] != q[k]) return false;
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A text into a running hash, eight bytes a step.
uint64_t Mix(uint64_t h, std::string_view s) {
    const char* p = s.data();
    size_t n = s.size();
    h = (h ^ n) * 0x9E3779B97F4A7C15ull;
    for (; n >= 8; p += 8, n -= 8) {
        uint64_t x;
        std::memcpy(&x, p, 8);
        h = (h ^ x) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 32;
    }
    if (n) {
        uint64_t x = 0;
        std::memcpy(&x, p, n);
        h = (h ^ x) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 32;
    }
    return h;
}

// A hash of a field name from its length and at most three eight-byte words of it (start, middle
// and end): names are short, and a collision only costs a comparison.
[[gnu::always_inline]] inline uint64_t NameHash(std::string_view s) {
    const char* p = s.data();
    size_t n = s.size();
    uint64_t a = 0, b = 0, c = 0;
    if (n >= 8) {
        std::memcpy(&a, p, 8);
        std::memcpy(&b, p + n - 8, 8);
        if (n > 16) std::memcpy(&c, p + n / 2 - 4, 8);
    } else if (n >= 4) {
        uint32_t x, y;
        std::memcpy(&x, p, 4);
        std::memcpy(&y, p + n - 4, 4);
        a = x;
        b = y;
    } else if (n) {
        a = static_cast<unsigned char>(p[0]) | (static_cast<unsigned>(static_cast<unsigned char>(p[n / 2])) << 8) |
            (static_cast<unsigned>(static_cast<unsigned char>(p[n - 1])) << 16);
    }
    uint64_t h = (a ^ n) * 0x9E3779B97F4A7C15ull;
    h = (h ^ (h >> 31) ^ b) * 0xC2B2AE3D27D4EB4Full;
    h = (h ^ (h >> 29) ^ c) * 0x165667B19E3779F9ull;
    return h ^ (h >> 32);
}

// A prefetch of the line at `at` (any address: nothing is read), which the compiler keeps
// where nothing else uses the address.
[[gnu::always_inline]] inline void Fetch(std::uintptr_t at) {
#if defined(__x86_64__)
    __asm__ volatile("prefetcht0 %0" : : "m"(*reinterpret_cast<const char*>(at)));
#else
    __builtin_prefetch(reinterpret_cast<const void*>(at));
#endif
}

// Open-addressing set of text pairs (views). The table holds a tag of each pair's hash and its
// place in the list of pairs (eight bytes a slot): a probe compares texts only on a tag match.
class PairSet {
public:
    bool insert(std::string_view a, std::string_view b) { return insert(a, b, Hash(a, b)); }
    // insert() with the pair's hash h (of Hash).
    bool insert(std::string_view a, std::string_view b, uint64_t h) {
        if ((pairs_.size() + 1) * 2 > slots_.size()) grow(pairs_.size() + 1);
        auto tag = static_cast<uint32_t>(h >> 32);
        size_t mask = slots_.size() - 1;
        for (size_t k = Start(h) & mask;; k = (k + 1) & mask) {
            Slot& s = slots_[k];
            if (!s.place) {
                pairs_.push_back({a, b});
                s = Slot{tag, static_cast<uint32_t>(pairs_.size())};
                return true;
            }
            if (s.tag == tag) {
                const Pair& q = pairs_[s.place - 1];
                if (q.a == a && q.b == b) return false;
            }
        }
    }
    static uint64_t Hash(std::string_view a, std::string_view b) {
        return Mix(Mix(1469598103934665603ull, a), b);
    }
    // The slot a pair of hash h is first looked for in, fetched ahead of its insert().
    void prefetch(uint64_t h) const {
        if (!slots_.empty()) Fetch(reinterpret_cast<std::uintptr_t>(&slots_[Start(h) & (slots_.size() - 1)]));
    }
    // Room for n pairs without growing.
    void reserve(size_t n) {
        pairs_.reserve(n);
        grow(n);
    }

private:
    struct Slot {
        uint32_t tag = 0, place = 0;  // place: 1 + the pair's index, 0 for a free slot
    };
    struct Pair {
        std::string_view a, b;
    };
    static size_t Start(uint64_t h) { return static_cast<size_t>(h ^ (h >> 29)); }
    // A table for at least n pairs, the pairs so far put in again.
    void grow(size_t n) {
        size_t want = slots_.empty() ? 16 : slots_.size();
        while (want < 2 * n + 2 && want < (size_t(1) << 40)) want *= 2;
        if (want <= slots_.size()) return;
        slots_.assign(want, Slot{});
        size_t mask = want - 1;
        for (size_t j = 0; j < pairs_.size(); ++j) {
            uint64_t h = Hash(pairs_[j].a, pairs_[j].b);
            size_t k = Start(h) & mask;
            while (slots_[k].place) k = (k + 1) & mask;
            slots_[k] = Slot{static_cast<uint32_t>(h >> 32), static_cast<uint32_t>(j + 1)};
        }
    }
    std::vector<Slot> slots_;
    std::vector<Pair> pairs_;
};

// The field names of one record, held as indexes into the record list's fields with their hash (a
// small table: twelve bytes a slot); reset() empties it without touching the slots.
class NameSet {
public:
    // false when a field of the set has the name; index is where the named field is (or will be).
    bool insert(const Field* fields, std::string_view name, size_t index) {
        if ((count_ + 1) * 2 > slots_.size()) grow(fields);
        uint64_t h = NameHash(name);
        auto tag = static_cast<uint32_t>(h >> 32);
        size_t mask = slots_.size() - 1;
        for (size_t k = static_cast<size_t>(h) & mask;; k = (k + 1) & mask) {
            Slot& s = slots_[k];
            if (s.gen != gen_) {
                s = Slot{tag, gen_, static_cast<uint32_t>(index)};
                ++count_;
                return true;
            }
            if (s.tag == tag && SameName(fields[s.index].name, name)) return false;
        }
    }
    void reset() {
        ++gen_;
        count_ = 0;
    }

private:
    struct Slot {
        uint32_t tag = 0, gen = 0, index = 0;
    };
    void grow(const Field* fields) {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(old.empty() ? 64 : old.size() * 2, Slot{});
        count_ = 0;
        for (const Slot& s : old)
            if (s.gen == gen_) insert(fields, fields[s.index].name, s.index);
    }
    std::vector<Slot> slots_;
    uint32_t gen_ = 1;
    size_t count_ = 0;
};

// Unescaped texts; a deque so that views into earlier texts stay valid.
using TextStore = std::deque<std::string>;

// A quoted text at s[i] ('"'); i ends past the closing quote.
std::string_view Unquote(std::string_view s, size_t& i, int line, TextStore& store) {
    size_t from = i + 1;
    size_t j = from;
    while (j < s.size() && s[j] != '"' && s[j] != '\\') ++j;
    if (j >= s.size()) throw Damaged{line, "unterminated text"};
    if (s[j] == '"') {
        i = j + 1;
        return s.substr(from, j - from);
    }
    std::string out(s.substr(from, j - from));
    for (i = j; i < s.size(); ++i) {
        char c = s[i];
        if (c == '"') {
            ++i;
            store.push_back(std::move(out));
            return store.back();
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++i >= s.size()) break;
        switch (s[i]) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case 'x': {
                int h = i + 2 < s.size() ? HexDigit(s[i + 1]) : -1;
                int l = h >= 0 ? HexDigit(s[i + 2]) : -1;
                if (l < 0) throw Damaged{line, "bad escape"};
                out += static_cast<char>(h * 16 + l);
                i += 2;
                break;
            }
            default: throw Damaged{line, "bad escape"};
        }
    }
    throw Damaged{line, "unterminated text"};
}

struct Tok {
    bool quoted = false, null = false;
    std::string_view s;
};

// The token at f.value[i]; i ends past it.
void NextTok(const Field& f, size_t& i, Tok& t, TextStore& store) {
    std::string_view s = f.value;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    if (i < s.size() && s[i] == '"') {
        t.quoted = true;
        t.s = Unquote(s, i, f.line, store);
        return;
    }
    // Tokens are short: a plain scan to the comma, then the blanks before it dropped.
    const char* b = s.data() + i;
    const char* e = s.data() + s.size();
    const char* q = b;
    while (q < e && *q != ',') ++q;
    i = static_cast<size_t>(q - s.data());
    while (q > b && (q[-1] == ' ' || q[-1] == '\t')) --q;
    t.s = std::string_view(b, static_cast<size_t>(q - b));
    if (t.s.size() == 1 && t.s[0] == '~') t.null = true;
    else if (t.s.empty()) throw Damaged{f.line, "missing value: " + std::string(f.name)};
}

// Past the separator after a token; true at the end of the value.
bool AtListEnd(const Field& f, size_t& i) {
    std::string_view s = f.value;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    if (i >= s.size()) return true;
    if (s[i] != ',') throw Damaged{f.line, "bad value: " + std::string(f.name)};
    ++i;
    return false;
}

// The values of f into out (emptied first; its storage is reused).
void Tokens(const Field& f, TextStore& store, std::vector<Tok>& out) {
    if (f.isBlock) throw Damaged{f.line, "text block where a value belongs: " + std::string(f.name)};
    out.clear();
    if (out.capacity() == 0) out.reserve(8);  // a fresh list: one block for most values
    size_t i = 0;
    for (;;) {
        Tok t;
        NextTok(f, i, t, store);
        out.push_back(t);
        if (out.size() > kMaxListValues) throw Damaged{f.line, "too many values: " + std::string(f.name)};
        if (AtListEnd(f, i)) break;
    }
}

long long ToInt(const Tok& t, int line, long long lo, long long hi) {
    std::string_view s = t.s;
    if (t.quoted || t.null || s.empty()) throw Damaged{line, "number expected"};
    size_t i = 0;
    bool neg = false;
    if (s[0] == '-' || s[0] == '+') neg = s[i++] == '-';
    int base = 10;
    if (s.size() > i + 2 && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    if (i >= s.size()) throw Damaged{line, "number expected"};
    unsigned long long v = 0;
    // Up to 18 decimal or 15 hexadecimal digits cannot overflow.
    if (s.size() - i <= (base == 16 ? 15u : 18u)) {
        if (base == 10) {
            for (; i < s.size(); ++i) {
                unsigned d = static_cast<unsigned>(s[i] - '0');
                if (d > 9) throw Damaged{line, "bad number: " + std::string(s)};
                v = v * 10 + d;
            }
        } else {
            if (s.size() - i == 8) {  // flags are mostly written as "0x00000000"
                uint64_t x;
                std::memcpy(&x, s.data() + i, 8);
                if (x == 0x3030303030303030ull) i = s.size();
            }
            for (; i < s.size(); ++i) {
                int d = HexDigit(s[i]);
                if (d < 0) throw Damaged{line, "bad number: " + std::string(s)};
                v = v * 16 + static_cast<unsigned>(d);
            }
        }
    }
    for (; i < s.size(); ++i) {
        int d = base == 16 ? HexDigit(s[i]) : (s[i] >= '0' && s[i] <= '9' ? s[i] - '0' : -1);
        if (d < 0) throw Damaged{line, "bad number: " + std::string(s)};
        unsigned long long scaled;
        if (__builtin_mul_overflow(v, static_cast<unsigned long long>(base), &scaled) ||
            __builtin_add_overflow(scaled, static_cast<unsigned long long>(d), &v))
            throw Damaged{line, "number out of range: " + std::string(s)};
    }
    if (neg) {
        if (v > static_cast<unsigned long long>(-(lo + 1)) + 1) throw Damaged{line, "number out of range: " + std::string(s)};
        long long r = -static_cast<long long>(v);
        if (r < lo) throw Damaged{line, "number out of range: " + std::string(s)};
        return r;
    }
    if (hi >= 0 && v > static_cast<unsigned long long>(hi)) throw Damaged{line, "number out of range: " + std::string(s)};
    return static_cast<long long>(v);
}

// A value of at most nine decimal digits (a '-' before them) or "0x" and at most eight hexadecimal
// digits, as ToInt reads it; false for anything else (ToInt then reads it, and reports what is wrong).
[[gnu::always_inline]] inline bool PlainInt(std::string_view s, long long& out) {
    size_t n = s.size();
    const char* p = s.data();
    if (n > 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        if (n > 10) return false;
        if (n == 10) {  // flags are mostly written as "0x00000000"
            uint64_t x;
            std::memcpy(&x, p + 2, 8);
            if (x == 0x3030303030303030ull) {
                out = 0;
                return true;
            }
        }
        unsigned long long v = 0;
        for (size_t k = 2; k < n; ++k) {
            int d = HexDigit(p[k]);
            if (d < 0) return false;
            v = v * 16 + static_cast<unsigned>(d);
        }
        out = static_cast<long long>(v);
        return true;
    }
    bool neg = n && p[0] == '-';
    size_t k = neg ? 1 : 0;
    if (k == n || n - k > 9) return false;
    long long v = 0;
    for (; k < n; ++k) {
        unsigned d = static_cast<unsigned>(p[k] - '0');
        if (d > 9) return false;
        v = v * 10 + d;
    }
    out = neg ? -v : v;
    return true;
}

unsigned long long ToU64(const Tok& t, int line) {
    if (t.quoted || t.null || t.s.empty() || t.s[0] == '-') throw Damaged{line, "number expected"};
    // Up to 19 decimal digits without a leading zero (which strtoull takes for octal) cannot overflow.
    if (const std::string_view d = t.s; d.size() <= 19 && (d[0] != '0' || d.size() == 1)) {
        unsigned long long v = 0;
        size_t k = 0;
        for (; k < d.size() && static_cast<unsigned>(d[k] - '0') <= 9; ++k) v = v * 10 + static_cast<unsigned>(d[k] - '0');
        if (k == d.size()) return v;
    }
    std::string s(t.s);
    errno = 0;
    char* end = nullptr;
    unsigned long long v = std::strtoull(s.c_str(), &end, 0);
    if (errno || *end) throw Damaged{line, "bad number: " + s};
    return v;
}

// ToReal for a token that does not lie in place (or is no number).
[[gnu::noinline]] double ToRealSlow(const Tok& t, int line) {
    double v = 0;
    char buf[64];
    std::string big;
    const char* text = buf;
    // A token in the file buffer ends before a blank, a comma or a NUL: it is parsed in place.
    const char after = t.s.empty() ? 1 : t.s.data()[t.s.size()];
    if (after == ' ' || after == '\t' || after == ',' || after == 0) {
        text = t.s.data();
    } else if (t.s.size() < sizeof buf) {
        std::memcpy(buf, t.s.data(), t.s.size());
        buf[t.s.size()] = 0;
    } else {
        big.assign(t.s);
        text = big.c_str();
    }
    if (t.quoted || t.null || ParseReal(text, v) != t.s.size() || t.s.empty())
        throw Damaged{line, "bad number: " + std::string(t.s)};
    return v;
}

// A token in the file buffer ends before a blank, a comma or a NUL: it is parsed in place.
[[gnu::always_inline]] inline double ToReal(const Tok& t, int line) {
    if (!t.quoted && !t.null && !t.s.empty()) {
        const char after = t.s.data()[t.s.size()];
        double v;
        if ((after == ' ' || after == '\t' || after == ',' || after == 0) && ParseReal(t.s.data(), v) == t.s.size()) return v;
    }
    return ToRealSlow(t, line);
}

char* ToText(const Tok& t, int line) {
    if (t.null) return nullptr;
    if (!t.quoted) throw Damaged{line, "text expected: " + std::string(t.s)};
    return TextDup(t.s);
}

// ToText with the text taken from arena when there is one.
char* ToText(const Tok& t, int line, Arena* arena) {
    if (!arena) return ToText(t, line);
    if (t.null) return nullptr;
    if (!t.quoted) throw Damaged{line, "text expected: " + std::string(t.s)};
    return arena->Text(t.s);
}

ZelDate ToDate(const Tok& t, int line) {
    unsigned y = 0, m = 0, dd = 0;
    char tail = 0;
    std::string s(t.s);
    if (t.quoted || std::sscanf(s.c_str(), "%4u-%2u-%2u%c", &y, &m, &dd, &tail) != 3 || m > 12 || dd > 31)
        throw Damaged{line, "bad date: " + s};
    return ZelDate{static_cast<unsigned short>(y), static_cast<unsigned short>(m), static_cast<unsigned short>(dd)};
}

// Block lines are C texts: each ends where the file buffer holds a NUL.
ZelStrNode* ToList(std::span<const std::string_view> lines) {
    ZelStrNode* head = nullptr;
    ZelStrNode* last = nullptr;
    try {
        for (std::string_view l : lines) {
            last = StrListAppend(last, l.data());
            if (!head) head = last;
        }
    } catch (...) {
        StrListFree(head);
        throw;
    }
    return head;
}

// A file's bytes with a NUL after them.
struct FileText {
    static constexpr size_t kPadding = 16;  // zero bytes after the terminator
    std::unique_ptr<char[]> data;
    size_t size = 0;
};

class ShapeCheck;

// The records of each kind counted so far; records of a kind mostly follow each other, so the
// last kind's count is kept at hand.
struct Kinds {
    std::unordered_map<std::string_view, int> counts;
    std::string_view lastKind;
    int* lastCount = nullptr;
};

class Sections {
public:
    // text is changed in place: line ends become NULs.
    Sections(FileText& text, bool summaryOnly) {
        begin(text.data.get(), text.size);
        feed(text.size);
        end(summaryOnly);
    }
    // The same in steps, while the text is read: begin() with the text's whole size, feed() each time
    // more of it is read (up to a multiple of kFeedStep below the bytes read, then all of it), end()
    // once all is read. feed() stops at the first damage; a damaged line end is told by end() (only
    // the whole text shows how long its line is), other damage by feed(), which then takes no more.
    Sections() = default;
    void begin(char* p, size_t size) {
        text_ = p;
        size_ = size;
        lines_.reserve(std::min<size_t>(size / 32 + 1, 1u << 22));
    }
    void feed(size_t upTo);
    void end(bool summaryOnly) {
        if (damageAt_ != SIZE_MAX) damaged();
        // The last line, without a line end (the text's own terminator follows).
        if (start_ < size_) {
            if (size_ - start_ > kMaxLine) throw Damaged{static_cast<int>(lines_.size()) + 1, "line too long"};
            lines_.push_back({text_ + start_, size_ - start_});
        }
        parse(summaryOnly);
        for (Section& s : list) s.fields = fields_.data() + s.first;
    }
    static constexpr size_t kFeedStep = 4096;
    std::vector<Section> list;
    int minor = 0;
    TextStore texts;
    // The line a field was read from.
    std::string_view source(const Field& f) const { return lines_[static_cast<size_t>(f.line) - 1]; }

private:
    [[noreturn]] void damaged();
    void parse(bool summaryOnly);
    Section* header(std::string_view l, int no, Kinds& kinds, ShapeCheck& shape);
    char* text_ = nullptr;
    size_t size_ = 0;
    size_t done_ = 0;                // the text is split up to here (a multiple of kFeedStep, or size_)
    size_t start_ = 0;               // of the line being split
    size_t taken_ = SIZE_MAX;        // the '\n' of a "\r\n" line end, already used
    size_t damageAt_ = SIZE_MAX;     // a control byte that is no line end
    PodList<std::string_view> lines_;
    FieldList fields_;
};

// Bit k set for each byte p[k] (k < n <= 64) below 0x20 or 0x7f: the line ends, any binary data
// and the tabs (the caller passes over them), sixty-four bytes at a time.
[[gnu::always_inline]] inline uint64_t ControlBits(const char* p, size_t n) {
    char pad[64];
    if (n < 64) {
        std::memset(pad, ' ', sizeof pad);
        std::memcpy(pad, p, n);
        p = pad;
    }
    uint64_t bits = 0;
#ifdef __SSE2__
    const __m128i last = _mm_set1_epi8(0x1f);
    const __m128i del = _mm_set1_epi8(0x7f);
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k) {
        __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
        __m128i low = _mm_cmpeq_epi8(_mm_min_epu8(x, last), x);  // x <= 0x1f
        auto m = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(low, _mm_cmpeq_epi8(x, del))));
        bits |= static_cast<uint64_t>(m) << (16 * k);
    }
#else
    for (int k = 0; k < 64; ++k) {
        unsigned char c = static_cast<unsigned char>(p[k]);
        if (c < 0x20 || c == 0x7f) bits |= uint64_t(1) << k;
    }
#endif
    return bits;
}

// ControlBits of `blocks` whole 64-byte blocks at p into out, a word a block.
void ControlMasks(const char* p, size_t blocks, uint64_t* out) {
    for (size_t b = 0; b < blocks; ++b) out[b] = ControlBits(p + 64 * b, 64);
}

#ifdef ZEL_SPLIT_AVX2
// ControlMasks with 32-byte compares, where the processor has them.
[[gnu::target("avx2")]] void ControlMasksAvx2(const char* p, size_t blocks, uint64_t* out) {
    const __m256i last = _mm256_set1_epi8(0x1f);
    const __m256i del = _mm256_set1_epi8(0x7f);
    for (size_t b = 0; b < blocks; ++b, p += 64) {
        __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
        __m256i mx = _mm256_or_si256(_mm256_cmpeq_epi8(_mm256_min_epu8(x, last), x), _mm256_cmpeq_epi8(x, del));
        __m256i my = _mm256_or_si256(_mm256_cmpeq_epi8(_mm256_min_epu8(y, last), y), _mm256_cmpeq_epi8(y, del));
        out[b] = static_cast<uint32_t>(_mm256_movemask_epi8(mx)) |
                 (static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(my))) << 32);
    }
}

// ControlMasks with 64-byte compares into mask registers, where the processor has them.
[[gnu::target("avx512f,avx512bw")]] void ControlMasksAvx512(const char* p, size_t blocks, uint64_t* out) {
    const __m512i last = _mm512_set1_epi8(0x1f);
    const __m512i del = _mm512_set1_epi8(0x7f);
    for (size_t b = 0; b < blocks; ++b, p += 64) {
        const __m512i x = _mm512_loadu_si512(p);
        out[b] = _cvtmask64_u64(_kor_mask64(_mm512_cmple_epu8_mask(x, last), _mm512_cmpeq_epi8_mask(x, del)));
    }
}
#endif

using MasksFn = void (*)(const char*, size_t, uint64_t*);

MasksFn ChooseMasks() {
#ifdef ZEL_SPLIT_AVX2
    if (__builtin_cpu_supports("avx512bw")) return ControlMasksAvx512;
    if (__builtin_cpu_supports("avx2")) return ControlMasksAvx2;
#endif
    return ControlMasks;
}

void Sections::feed(size_t upTo) {
    static const MasksFn masks = ChooseMasks();
    char* const p = text_;
    const size_t size = size_;
    size_t start = start_;
    size_t taken = taken_;
    // The masks of up to kPiece blocks at a time (kPiece * 64 == kFeedStep); a last block of fewer
    // than 64 bytes on its own.
    constexpr size_t kPiece = 64;
    static_assert(kPiece * 64 == kFeedStep);
    uint64_t piece[kPiece + 1];
    // The lines are stored through a pointer of their own (the NULs written could alias the
    // list), with room made before each piece for as many lines as it has bytes.
    std::string_view* out = lines_.data() + lines_.size();
    std::string_view* room = lines_.data() + lines_.capacity();
    size_t block = done_;
    bool quick = false;
    while (block < upTo) {
        {  // the piece's masks and room for its lines
            size_t whole = std::min(kPiece, (upTo - block) / 64);
            if (whole) masks(p + block, whole, piece);
            if (size_t rest = std::min<size_t>(64, upTo - block - 64 * whole); whole < kPiece && rest)
                piece[whole] = ControlBits(p + block + 64 * whole, rest);
            if (const size_t need = std::min(64 * kPiece, upTo - block); static_cast<size_t>(room - out) < need) {
                const size_t n = static_cast<size_t>(out - lines_.data());
                lines_.resize(n);
                lines_.reserve(std::max(n * 2, n + need));
                out = lines_.data() + n;
                room = lines_.data() + lines_.capacity();
            }
            // Lines ending in '\n' in a piece where no line can be too long and no "\r\n" was
            // taken (start only grows) take the quick loop; the first other byte goes to the full
            // loop, with the rest of its block.
            quick = (taken == SIZE_MAX || taken < block) && block + 64 * kPiece - start <= kMaxLine;
        }
        // The piece's blocks, each by its mask.
        const size_t pieceEnd = std::min(block + 64 * kPiece, upTo);
        for (const uint64_t* mask = piece; block < pieceEnd; block += 64) {
            uint64_t bits = *mask++;
            if (quick) {
                for (; bits; bits &= bits - 1) {
                    const size_t at = block + static_cast<size_t>(__builtin_ctzll(bits));
                    if (p[at] != '\n') [[unlikely]]
                        break;
                    p[at] = 0;
                    *out++ = {p + start, at - start};
                    start = at + 1;
                }
            }
            for (; bits; bits &= bits - 1) {
                size_t at = block + static_cast<size_t>(__builtin_ctzll(bits));
                if (at == taken) continue;
                size_t end = at;
                if (p[at] != '\n') {
                    if (p[at] == '\t') continue;
                    // The byte after a '\r' has been read: upTo is the end or lies below what is read.
                    if (p[at] == '\r' && (at + 1 == size || p[at + 1] == '\n')) {
                        end = taken = at + 1;  // "\r\n", or a '\r' ending the text
                        quick = false;
                    } else {
                        lines_.resize(static_cast<size_t>(out - lines_.data()));
                        start_ = start;
                        taken_ = taken;
                        damageAt_ = at;
                        done_ = size;
                        return;
                    }
                }
                if (at - start > kMaxLine) {
                    lines_.resize(static_cast<size_t>(out - lines_.data()));
                    done_ = size;
                    throw Damaged{static_cast<int>(lines_.size()) + 1, "line too long"};
                }
                p[at] = 0;  // the '\r' or the '\n'
                *out++ = {p + start, at - start};
                start = end + 1;
            }
        }
    }
    lines_.resize(static_cast<size_t>(out - lines_.data()));
    done_ = block > size ? size : block;
    start_ = start;
    taken_ = taken;
}

// Binary data at damageAt_, unless its line is too long anyway.
void Sections::damaged() {
    const char* p = text_;
    size_t at = damageAt_;
    const void* nl = std::memchr(p + at, '\n', size_ - at);
    size_t stop = nl ? static_cast<size_t>(static_cast<const char*>(nl) - p) : size_;
    size_t len = stop - start_;
    if (len && p[start_ + len - 1] == '\r') --len;
    int no = static_cast<int>(lines_.size()) + 1;
    if (len > kMaxLine) throw Damaged{no, "line too long"};
    throw Damaged{no, "binary data"};
}

// The five bytes at p (of a line) are a non-blank, " = " and a non-blank: the four first read at once.
[[gnu::always_inline]] inline bool SpacedEquals(const char* p) {
    uint32_t x;
    std::memcpy(&x, p, 4);
    // p[1] and p[3] blanks (p[2] is the '='), p[0] and p[4] above ' ' as IsBlankChar tells them
    return (x & 0xFF00FF00u) == 0x20002000u && (x & 0xFFu) > 0x20u && static_cast<unsigned char>(p[4]) > 0x20u;
}

// l.find('=') for a line of the file buffer, which may be read sixteen bytes on from any byte up
// to its end (FileText's padding): sixteen bytes compared at a time, without a call.
[[gnu::always_inline]] inline size_t FindEquals(std::string_view l) {
#ifdef __SSE2__
    const char* p = l.data();
    const size_t n = l.size();
    const __m128i eq = _mm_set1_epi8('=');
    for (size_t i = 0; i < n; i += 16) {
        __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        if (auto m = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, eq)))) {
            size_t at = i + static_cast<size_t>(__builtin_ctz(m));
            return at < n ? at : std::string_view::npos;
        }
    }
    return std::string_view::npos;
#else
    return l.find('=');
#endif
}

// The place of the first byte a or b among the n at p, n when there is none; p lies in the file
// buffer, which may be read sixteen bytes on from any byte up to a line's end (FileText's padding).
[[gnu::always_inline]] inline size_t FirstOf(const char* p, size_t n, char a, char b) {
#ifdef __SSE2__
    const __m128i va = _mm_set1_epi8(a), vb = _mm_set1_epi8(b);
    for (size_t i = 0; i < n; i += 16) {
        __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        auto m = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(x, va), _mm_cmpeq_epi8(x, vb))));
        if (m) {
            size_t at = i + static_cast<size_t>(__builtin_ctz(m));
            return at < n ? at : n;
        }
    }
    return n;
#else
    size_t k = 0;
    while (k < n && p[k] != a && p[k] != b) ++k;
    return k;
#endif
}

constexpr size_t kDirectNames = 16;

// The low k bytes (k <= 8) of a word read from memory.
constexpr uint64_t LowBytes(size_t k) { return k >= 8 ? ~uint64_t(0) : (uint64_t(1) << (8 * k)) - 1; }

// The 16 bytes at p and q agree in their first n (n <= 16); both lie in the file buffer, which may
// be read sixteen bytes on from any byte up to a line's end (FileText's padding).
[[gnu::always_inline]] inline bool SameLow(const char* p, uint64_t q0, uint64_t q1, uint64_t m0, uint64_t m1) {
    uint64_t x, y;
    std::memcpy(&x, p, 8);
    std::memcpy(&y, p + 8, 8);
    return (((x ^ q0) & m0) | ((y ^ q1) & m1)) == 0;
}

// A name as its first sixteen bytes in two words, masked to its length: told from a name of the
// file buffer by two loads when it is no longer.
struct NameKey {
    std::string_view name;
    uint64_t w0 = 0, w1 = 0, m0 = 0, m1 = 0;
    explicit NameKey(std::string_view s) : name(s) {
        char b[16] = {};
        std::memcpy(b, s.data(), std::min<size_t>(s.size(), 16));
        std::memcpy(&w0, b, 8);
        std::memcpy(&w1, b + 8, 8);
        m0 = LowBytes(std::min<size_t>(s.size(), 8));
        m1 = s.size() > 8 ? LowBytes(s.size() - 8) : 0;
    }
    // The n bytes at p (in the file buffer) are the name.
    [[gnu::always_inline]] bool Is(const char* p, size_t n) const {
        if (n != name.size()) return false;
        if (n > 16) [[unlikely]]
            return SameName(name, {p, n});
        return SameLow(p, w0, w1, m0, m1);
    }
};

std::vector<NameKey> KeysOf(const std::vector<std::string_view>& names) {
    return std::vector<NameKey>(names.begin(), names.end());
}

// The order a kind of record is written in: fixed names, then fields "prefix.N" or
// "prefix.N.name" grouped by N = 1, 2, ... (names in sub). No fixed name starts with "prefix.".
struct Shape {
    std::string_view section;
    std::vector<std::string_view> fixed;
    std::string_view prefix;
    std::vector<std::string_view> sub;
    // The field tables whose names are fixed[base ...] and sub, in their order.
    const std::vector<F>* table = nullptr;
    size_t base = 0;
    const std::vector<F>* subTable = nullptr;
    std::vector<NameKey> fixedKeys = KeysOf(fixed), subKeys = KeysOf(sub);
};

std::vector<std::string_view> Keys(std::initializer_list<std::string_view> before, const std::vector<F>& table,
                                   std::initializer_list<std::string_view> after) {
    std::vector<std::string_view> out(before);
    for (const F& d : table) out.push_back(d.key());
    out.insert(out.end(), after);
    return out;
}

const std::vector<Shape>& Shapes() {
    static const std::vector<Shape> shapes = {
        {"register", Keys({}, kRegisterFields, {"table", "vars"}), "format", Keys({}, kFormatFields, {}), &kRegisterFields,
         0, &kFormatFields},
        {"function", Keys({"group", "member", "member2"}, kFunctionFields, {"use", "useAxes", "use1", "activates"}), "apt", {},
         &kFunctionFields, 3, nullptr},
        {"table", {"columns"}, "row", {}},
        {"group", {"initial"}, "member", {}},
    };
    return shapes;
}

// The name ending at q (at least one byte of a line of the file buffer, the line's own, and no
// NUL) is followed by " = " and a non-blank: the four bytes from its last one on are read at once,
// the next only when they are no NUL.
[[gnu::always_inline]] inline bool SpacedAfter(const char* q) {
    uint32_t x;
    std::memcpy(&x, q - 1, 4);
    return (x & 0xFFFFFF00u) == 0x203D2000u && static_cast<unsigned char>(q[3]) > 0x20u;
}

// Tells field names apart from the earlier ones of their record while the record keeps the order
// it is written in: each name is then new by its place. Any other name ends the check for the
// record (accept() is false from then on) and the names are compared.
class ShapeCheck {
public:
    void start(std::string_view section) {
        // Records of one kind most often follow each other: the last kind's shape is kept (a
        // record's kind is never empty).
        if (!SameName(lastSection_, section)) {
            lastShape_ = nullptr;
            for (const Shape& s : Shapes())
                if (SameName(s.section, section)) lastShape_ = &s;
            lastSection_ = section;
        }
        shape_ = lastShape_;
        if (shape_) {
            fixedNames_ = shape_->fixedKeys.data();
            fixedCount_ = shape_->fixed.size();
            subNames_ = shape_->subKeys.data();
            subCount_ = shape_->sub.size();
        }
        fixed_ = sub_ = 0;
        index_ = 0;
        head_ = 0;
        if (shape_ && !subCount_) expect();
    }
    void stop() { shape_ = nullptr; }
    // The length of the name the record's written order expects next (its next fixed name, the
    // next "prefix.N" of a group of one field, or the next sub name after the last name's
    // "prefix.N.") when the line at p (of the file buffer) starts with it, " = " and a non-blank, as
    // the writer puts it, else 0. The name is then accepted as accept() accepts it: it is the
    // name accept() finds first (names have no blank, '=' or '<'; no fixed name starts with
    // "prefix.").
    [[gnu::always_inline]] size_t acceptLine(const char* p) {
        if (!shape_) return 0;
        if (index_ == 0 && fixed_ < fixedCount_) {
            const NameKey& k = fixedNames_[fixed_];
            const size_t n = k.name.size();
            if (n <= 16 && SameLow(p, k.w0, k.w1, k.m0, k.m1) && SpacedAfter(p + n)) {
                slot_ = ++fixed_;
                return n;
            }
        }
        if (!subCount_) {  // a group of one field, as accept() takes it
            const size_t n = nextLen_;
            if (!n || !SameLow(p, next0_, next1_, nextM0_, nextM1_) || !SpacedAfter(p + n)) return 0;
            nextInGroup();
            return n;
        }
        if (!index_ || !head_ || head_ > 16 || sub_ >= subCount_ || !SameLow(p, head0_, head1_, headM0_, headM1_))
            return 0;
        // The head's bytes are the line's: the sub name's sixteen bytes may be read.
        const NameKey& k = subNames_[sub_];
        const size_t n = k.name.size();
        if (n > 16 || !SameLow(p + head_, k.w0, k.w1, k.m0, k.m1) || !SpacedAfter(p + head_ + n)) return 0;
        slot_ = ++sub_;
        last_ = p;
        return head_ + n;
    }
    bool active() const { return shape_ != nullptr; }
    std::string_view prefix() const { return shape_->prefix; }
    const Shape* shape() const { return shape_; }
    // 1 + the place of the name accepted last among the fixed names or its group's sub names; 0
    // for a group of one field.
    size_t slot() const { return slot_; }
    // N of the name accepted last when it is "prefix.N[.name]", else 0.
    size_t group() const { return index_; }
    // True when name differs from every name accepted since start().
    bool accept(std::string_view name) {
        if (!shape_) return false;
        if (index_ == 0)
            for (size_t j = fixed_; j < fixedCount_; ++j)
                if (fixedNames_[j].Is(name.data(), name.size())) {
                    fixed_ = j + 1;
                    slot_ = j + 1;
                    return true;
                }
        // A group of one field: its name is "prefix.N" with N = index_ + 1 and nothing else.
        if (!subCount_ && nextLen_) {
            if (name.size() != nextLen_ || !SameLow(name.data(), next0_, next1_, nextM0_, nextM1_)) return false;
            nextInGroup();
            return true;
        }
        // The next name of the same group: its "prefix.N." as the last one's.
        if (index_ && head_ && name.size() > head_ && sameHead(name.data()))
            return acceptSub({name.data() + head_, name.size() - head_}, sub_, index_, name.data());
        std::string_view prefix = shape_->prefix;
        size_t at = prefix.size() + 1;
        if (name.size() <= at || name[prefix.size()] != '.' || !SameName({name.data(), prefix.size()}, prefix))
            return false;
        if (name[at] < '1' || name[at] > '9') return false;
        size_t n = 0;
        size_t digits = 0;
        for (; at < name.size() && name[at] >= '0' && name[at] <= '9' && digits < 9; ++at, ++digits)
            n = n * 10 + static_cast<size_t>(name[at] - '0');
        std::string_view rest(name.data() + at, name.size() - at);
        if (!subCount_) {
            if (!rest.empty() || n != index_ + 1) return false;
            index_ = n;
            slot_ = 0;
            return true;
        }
        if (rest.size() < 2 || rest[0] != '.') return false;
        rest.remove_prefix(1);
        size_t from = 0;
        if (n == index_ + 1) from = 0;
        else if (n == index_) from = sub_;
        else return false;
        head_ = 0;
        return acceptSub(rest, from, n, name.data());
    }

private:
    // The group's next field was taken (its name the expected "prefix.N"): the name's last digit
    // counts on in place; a carry writes the name anew.
    [[gnu::always_inline]] void nextInGroup() {
        ++index_;
        slot_ = 0;
        if (const size_t last = nextLen_ - 1; ((last < 8 ? next0_ >> (8 * last) : next1_ >> (8 * (last - 8))) & 0xFF) != '9')
            (last < 8 ? next0_ : next1_) += uint64_t(1) << (8 * (last & 7));
        else
            expect();
    }
    // "prefix.N" for N = index_ + 1 as masked words; none (nextLen_ 0) when it is longer than
    // sixteen bytes or N than nine digits (the name is then read digit by digit).
    void expect() {
        const std::string_view prefix = shape_->prefix;
        nextLen_ = 0;
        char b[16] = {};
        size_t n = index_ + 1;
        size_t digits = 1;
        for (size_t m = n; m >= 10; m /= 10) ++digits;
        const size_t len = prefix.size() + 1 + digits;
        if (digits > 9 || len > sizeof b) return;
        std::memcpy(b, prefix.data(), prefix.size());
        b[prefix.size()] = '.';
        for (size_t k = len; k-- > prefix.size() + 1; n /= 10) b[k] = static_cast<char>('0' + n % 10);
        std::memcpy(&next0_, b, 8);
        std::memcpy(&next1_, b + 8, 8);
        nextM0_ = LowBytes(std::min<size_t>(len, 8));
        nextM1_ = len > 8 ? LowBytes(len - 8) : 0;
        nextLen_ = len;
    }
    // The head_ bytes at p (a name in the file buffer) are the last name's "prefix.N.".
    [[gnu::always_inline]] bool sameHead(const char* p) const {
        if (head_ > 16) [[unlikely]]
            return SameName({p, head_}, {last_, head_});
        return SameLow(p, head0_, head1_, headM0_, headM1_);
    }
    // rest is what follows "prefix.n." in the name at text.
    [[gnu::always_inline]] bool acceptSub(std::string_view rest, size_t from, size_t n, const char* text) {
        for (size_t j = from; j < subCount_; ++j)
            if (subNames_[j].Is(rest.data(), rest.size())) {
                index_ = n;
                sub_ = j + 1;
                slot_ = j + 1;
                if (!head_) {  // a new group's "prefix.N.": its words at hand
                    head_ = static_cast<size_t>(rest.data() - text);
                    std::memcpy(&head0_, text, 8);
                    std::memcpy(&head1_, text + 8, 8);
                    headM0_ = LowBytes(std::min<size_t>(head_, 8));
                    headM1_ = head_ > 8 ? LowBytes(head_ - 8) : 0;
                }
                last_ = text;
                return true;
            }
        return false;
    }
    const Shape* shape_ = nullptr;
    const Shape* lastShape_ = nullptr;  // the shape of lastSection_
    std::string_view lastSection_;
    const NameKey* fixedNames_ = nullptr;  // the shape's names, at hand
    const NameKey* subNames_ = nullptr;
    size_t fixedCount_ = 0, subCount_ = 0;
    size_t fixed_ = 0, sub_ = 0, index_ = 0, slot_ = 0;
    const char* last_ = nullptr;  // the last name of a group and the length of its "prefix.N."
    size_t head_ = 0;
    uint64_t head0_ = 0, head1_ = 0, headM0_ = 0, headM1_ = 0;  // its first sixteen bytes, masked
    uint64_t next0_ = 0, next1_ = 0, nextM0_ = 0, nextM1_ = 0;  // the next "prefix.N" of one field
    size_t nextLen_ = 0;
};

// The rows of the text block of field f (read from row k) become its lines, without the '|' and
// the comment rows, from row k + 1 on; the row of its ">>" is returned. Out of the parse loop, so
// that the loop keeps its values in registers.
[[gnu::noinline]] size_t BlockRows(std::string_view* rows, size_t nrows, size_t k, Field& f, int no) {
    std::string_view* r = rows + k + 1;
    std::string_view* put = r;  // never past r
    std::string_view* const end = rows + nrows;
    uint32_t count = 0;  // kept apart from f, which the rows written could alias
    for (;;) {
        // A run of '|' rows, up to the most lines a block holds.
        std::string_view* const stop = r + std::min<size_t>(static_cast<size_t>(end - r), kMaxBlockLines - count);
        std::string_view* const from = r;
        if (put == r) {  // no comment row yet: the rows are written over themselves
            for (; r < stop; ++r) {
                // An empty row's first byte is the NUL of its line end.
                const char* d = r->data();
                if (*d != '|') break;
                *r = {d + 1, r->size() - 1};
            }
            put = r;
        } else {
            for (; r < stop; ++r) {
                const char* d = r->data();
                if (*d != '|') break;
                *put++ = {d + 1, r->size() - 1};
            }
        }
        count += static_cast<uint32_t>(r - from);
        if (r == end) throw Damaged{no, "unterminated block: " + std::string(f.name)};
        // The end, a comment, damage, or a line past the most.
        std::string_view b = *r;
        const int at = static_cast<int>(r - rows) + 1;
        if (!b.empty() && b[0] == '|') throw Damaged{at, "text block too long"};
        if (b.size() == 2 && b[0] == '>' && b[1] == '>') break;
        if (b.empty() || b[0] != '#') throw Damaged{at, "bad block line"};
        ++r;
    }
    f.blockCount = count;
    return static_cast<size_t>(r - rows);
}

// A record's header line l (line no): the new record, last in the list. Out of the parse loop.
[[gnu::noinline]] Section* Sections::header(std::string_view l, int no, Kinds& kinds, ShapeCheck& shape) {
    size_t close = l.rfind(']');
    if (close == std::string_view::npos || !Trim(l.substr(close + 1)).empty()) throw Damaged{no, "bad section line"};
    // Read into locals first: the record is built in place in the list once the line is sound.
    const std::string_view header = l.substr(1, close - 1);
    // The first quote, sixteen bytes at a time (the header lies in the file buffer).
    const size_t inHeader = FirstOf(header.data(), header.size(), '"', '"');
    const size_t q = inHeader < header.size() ? inHeader : std::string_view::npos;
    const std::string_view name = Trim(header.substr(0, q));
    std::string_view key;
    if (q != std::string_view::npos) {
        size_t i = q;
        // A key without escapes is a view of the line (its closing quote found sixteen bytes at a time).
        const char* from = header.data() + q + 1;
        const size_t left = header.size() - q - 1;
        if (size_t close = FirstOf(from, left, '"', '\\'); close < left && from[close] == '"') {
            key = {from, close};
            i = q + close + 2;
        } else {
            key = Unquote(header, i, no, texts);
        }
        if (!Trim(header.substr(i)).empty()) throw Damaged{no, "bad section line"};
    }
    if (name.empty()) throw Damaged{no, "bad section line"};
    if (!kinds.lastCount || !SameName(kinds.lastKind, name)) {
        kinds.lastKind = name;
        kinds.lastCount = &kinds.counts[name];
    }
    if (++*kinds.lastCount > kMaxRecords) throw Damaged{no, "too many records: " + std::string(name)};
    Section* cur = &list.emplace_back();
    cur->name = name;
    cur->key = key;
    cur->header = header;
    cur->source = l;
    cur->hasKey = q != std::string_view::npos;
    cur->line = no;
    cur->first = fields_.size();
    shape.start(name);
    if (shape.active()) {
        cur->ordered = true;
        cur->prefix = shape.prefix();
        cur->shape = shape.shape();
    }
    return cur;
}

void Sections::parse(bool summaryOnly) {
    if (lines_.empty() || !lines_[0].starts_with(kMagic)) throw Damaged{1, "not a project file"};
    {
        std::string_view v = lines_[0].substr(std::strlen(kMagic));
        size_t dot = v.find('.');
        Tok major{false, false, v.substr(0, dot)};
        Tok minorTok{false, false, dot == std::string_view::npos ? std::string_view() : v.substr(dot + 1)};
        long long mj = ToInt(major, 1, 0, 1000000);
        minor = static_cast<int>(ToInt(minorTok, 1, 0, 1000000));
        if (mj > kMajor) throw Damaged{1, "newer", kMsgNewerVersion};
        if (mj < kMajor) throw Damaged{1, "unknown version"};
    }
    // The rows are held apart from the vector, which stores may alias. Only the rows of a text
    // block change: they become its lines, without the '|' and the comments, from its first row on.
    std::string_view* const rows = lines_.data();
    const size_t nrows = lines_.size();
    // Bounds, not sizes (untouched reserve costs no memory), capped for huge files.
    size_t bound = std::min<size_t>(nrows, 1u << 20);
    fields_.reserve(bound);
    Kinds kinds;
    NameSet names;
    bool named = false;  // the set holds the current record's names
    ShapeCheck shape;
    Section* cur = nullptr;
    // The current record's count and groups, kept at hand and written to it when it ends.
    size_t count = 0, grouped = 0;
    uint32_t groups = 0;
    // The field list's storage, its next field and its end, at hand (the count is set back in the
    // list before it is read).
    Field* all = fields_.data();
    Field* next = all + fields_.size();
    Field* room = all + fields_.capacity();
    auto close = [&] {
        if (!cur) return;
        cur->count = count;
        cur->grouped = grouped;
        cur->groups = groups;
    };
    // The rows by a pointer of their own, their line numbers counted alongside; no stays the line of
    // the row the field starts in.
    const std::string_view* const last = rows + nrows;
    int lineNo = 1;
    for (const std::string_view* row = rows + 1; row < last; ++row) {
        const std::string_view l = *row;
        const int no = ++lineNo;
        if (l.empty() || l[0] == '#') continue;
        // Most lines have no blank at either end: they are their own trimmed text.
        const bool blankEnds = IsBlankChar(l[0]) || IsBlankChar(l.back());
        std::string_view t = l;
        if (blankEnds) {
            t = Trim(l);
            if (t.empty()) continue;
        }
        if (l[0] == '[') {
            close();
            fields_.resize(static_cast<size_t>(next - all));
            if (summaryOnly && list.size() >= 2) return;
            cur = header(l, no, kinds, shape);
            count = grouped = 0;
            groups = 0;
            names.reset();
            named = false;
            continue;
        }
        // Built in place; a damaged file leaves it behind with the rest of the reader.
        if (next == room) [[unlikely]] {
            const size_t built = static_cast<size_t>(next - all);
            fields_.reserve(built * 2 + 64);
            all = fields_.data();
            next = all + built;
            room = all + fields_.capacity();
        }
        // Its members as Field() has them; the name and the value are written on each path below.
        Field& f = *next++;
        f.isBlock = false;
        f.used = false;
        f.slot = 0;
        f.line = no;
        f.group = 0;
        f.blockCount = 0;
        f.block = nullptr;
        // The next name of the record's written order, " = " and a value: no search for the '='
        // (a record's order is known only once its header is read).
        size_t placed = 0;
        if (!blankEnds && (placed = shape.acceptLine(l.data()))) {
            f.name = {l.data(), placed};
            f.value = {l.data() + placed + 3, l.size() - placed - 3};
        } else if (!cur) {
            throw Damaged{no, "field outside a record"};
        } else if (size_t eq = FindEquals(l);
                   t.size() > 3 && t.back() == '<' && t[t.size() - 2] == '<' && (eq == std::string_view::npos || eq > l.find("<<"))) {
            f.name = Trim(t.substr(0, t.size() - 2));
            f.value = {};
            f.isBlock = true;
            const size_t k = static_cast<size_t>(row - rows);
            f.block = rows + k + 1;  // the row list stays where it is from here on
            const size_t end = BlockRows(rows, nrows, k, f, no);
            row = rows + end;
            lineNo = static_cast<int>(end) + 1;
        } else {
            if (eq == std::string_view::npos) throw Damaged{no, "bad field line"};
            if (blankEnds) {
                f.name = Trim({l.data(), eq});
                f.value = Trim({l.data() + eq + 1, l.size() - eq - 1});
            } else if (const char* w = l.data(); eq >= 2 && eq + 2 < l.size() && SpacedEquals(w + eq - 2)) {
                // " = " between non-blanks, as the writer puts it
                f.name = {w, eq - 1};
                f.value = {w + eq + 2, l.size() - eq - 2};
            } else {  // blanks only next to the '=', most often one on each side
                const char* a = l.data();
                const char* b = a + eq;
                if (eq >= 2 && b[-1] == ' ' && !IsBlankChar(b[-2])) --b;
                else
                    while (b > a && IsBlankChar(b[-1])) --b;
                f.name = {a, static_cast<size_t>(b - a)};
                const char* c = l.data() + eq + 1;
                const char* e = l.data() + l.size();
                if (e - c >= 2 && c[0] == ' ' && !IsBlankChar(c[1])) ++c;
                else
                    while (c < e && IsBlankChar(*c)) ++c;
                f.value = {c, static_cast<size_t>(e - c)};
            }
        }
        if (f.name.empty()) throw Damaged{no, "bad field line"};
        // Names in the written order are new by their place; otherwise a few fields are compared
        // directly and a long record's names go to the set.
        bool repeated = false;
        if (placed || shape.accept(f.name)) {
            f.slot = static_cast<uint16_t>(shape.slot());
            if (size_t n = shape.group()) {
                if (!groups) grouped = count;
                f.group = static_cast<uint32_t>(n);
                groups = static_cast<uint32_t>(n);
            }
        } else {
            cur->ordered = false;
            shape.stop();
            const size_t self = static_cast<size_t>(&f - all);
            if (count < kDirectNames) {
                for (size_t q = cur->first; q < self && !repeated; ++q) repeated = SameName(all[q].name, f.name);
            } else {
                if (!named)
                    for (size_t q = cur->first; q < self; ++q) names.insert(all, all[q].name, q);
                named = true;
                repeated = !names.insert(all, f.name, self);
            }
        }
        if (repeated) throw Damaged{no, "repeated key: " + std::string(f.name)};
        ++count;
    }
    close();
    fields_.resize(static_cast<size_t>(next - all));
}

// The storage of index lists, kept from record to record on each thread (small lists only).
struct IndexedStore {
    static constexpr size_t kKeep = 4096;  // elements
    std::vector<std::vector<Field*>> all;
    std::vector<std::vector<std::span<Field*>>> groups;
    std::vector<std::pair<long long, Field*>> found;
    static IndexedStore& Mine() {
        thread_local IndexedStore s;
        return s;
    }
    template <class V>
    static void Take(std::vector<V>& from, V& to) {
        if (from.empty()) return;
        to = std::move(from.back());
        from.pop_back();
        to.clear();
    }
    template <class V>
    static void Give(std::vector<V>& to, V& v) noexcept {
        if (v.capacity() == 0 || v.capacity() > kKeep || to.size() >= 16) return;
        try {
            to.push_back(std::move(v));
        } catch (...) {
        }
    }
};

// The fields "prefix.N[rest]" grouped by N = 1..count.
class Indexed {
public:
    Indexed() {
        IndexedStore& k = IndexedStore::Mine();
        IndexedStore::Take(k.all, all);
        IndexedStore::Take(k.groups, groups);
    }
    ~Indexed() {
        IndexedStore& k = IndexedStore::Mine();
        IndexedStore::Give(k.all, all);
        IndexedStore::Give(k.groups, groups);
    }
    Indexed(Indexed&& o) noexcept : all(std::move(o.all)), groups(std::move(o.groups)) {}
    Indexed& operator=(Indexed&&) = delete;
    std::vector<Field*> all;
    std::vector<std::span<Field*>> groups;
    auto begin() { return groups.begin(); }
    auto end() { return groups.end(); }
    size_t size() const { return groups.size(); }
    std::span<Field*>& operator[](size_t k) { return groups[k]; }
};

// The n numbers of a field's value (n <= kMaxListValues), read where they lie in the file buffer;
// false when the value is anything else (the caller then takes the general path, which reports
// what is wrong). A value is followed by blanks and its line's NUL, so a number ends inside it;
// the file buffer's padding lets its digits be read eight bytes at a time.
bool RealList(const Field& f, double* out, size_t n) {
    if (f.isBlock || n > kMaxListValues) return false;
    return ParseRealListPadded(f.value.data(), f.value.data() + f.value.size(), out, n);
}

// A value of "~" alone: what Tokens reads as one null token.
[[gnu::always_inline]] inline bool NullValue(const Field& f) { return !f.isBlock && f.value.size() == 1 && f.value[0] == '~'; }

// A run of fields one after another, read as a group of Indexed (its fields' pointers) is.
struct FieldRun {
    Field* first;
    size_t n;
    struct It {
        Field* p;
        Field* operator*() const { return p; }
        It& operator++() {
            ++p;
            return *this;
        }
        bool operator!=(const It& o) const { return p != o.p; }
    };
    It begin() const { return {first}; }
    It end() const { return {first + n}; }
    Field* front() const { return first; }
    size_t size() const { return n; }
};

// Access to the fields of one section; what is not taken is kept as foreign data.
class Rec {
public:
    Rec(Section& s, TextStore& texts) : s_(s), texts_(texts) {}
    // Fields are mostly asked in the order they are written: the search starts past the last hit
    // (next_, at most the count: from 0 at the count).
    [[gnu::always_inline]] Field* get(std::string_view name) { return get({}, name); }
    // The field named prefix + name.
    [[gnu::always_inline]] Field* get(std::string_view prefix, std::string_view name) {
        size_t n = s_.count;
        if (next_ < n) {  // most often the field after the last hit
            Field& f = s_.fields[next_];
            if (f.name.size() == prefix.size() + name.size() && SameName({f.name.data(), prefix.size()}, prefix) &&
                SameName({f.name.data() + prefix.size(), name.size()}, name)) {
                ++next_;  // at most n: the search then starts at 0
                f.used = true;
                return &f;
            }
        }
        return find(prefix, name);
    }
    Field* find(std::string_view prefix, std::string_view name) {
        size_t n = s_.count;
        size_t length = prefix.size() + name.size();
        for (size_t c = 0; c < n; ++c) {
            size_t k = next_ + c;
            if (k >= n) k -= n;
            Field& f = s_.fields[k];
            if (f.name.size() == length && SameName({f.name.data(), prefix.size()}, prefix) &&
                SameName({f.name.data() + prefix.size(), name.size()}, name)) {
                next_ = k + 1;
                f.used = true;
                return &f;
            }
        }
        return nullptr;
    }
    std::vector<Tok> tokens(const Field& f) {
        std::vector<Tok> out;
        Tokens(f, texts_, out);
        return out;
    }
    void tokens(const Field& f, std::vector<Tok>& out) { Tokens(f, texts_, out); }
    // The common plain token is taken here, anything else by oneSlow. f is a field of the file
    // buffer (its value is scanned sixteen bytes at a time); oneSlow takes any other.
    [[gnu::always_inline]] Tok one(Field& f) {
        std::string_view s = f.value;
        if (!f.isBlock && !s.empty() && s[0] != '"') {
            size_t k = FirstOf(s.data(), s.size(), ',', ',');
            if (k == s.size()) {
                Tok t;
                t.s = s;
                t.null = s.size() == 1 && s[0] == '~';
                return t;
            }
        } else if (!f.isBlock && s.size() >= 2) {  // one quoted text without escapes
            size_t close = 1 + FirstOf(s.data() + 1, s.size() - 1, '"', '\\');
            if (close == s.size() - 1 && s[close] == '"') {
                Tok t;
                t.quoted = true;
                t.s = {s.data() + 1, close - 1};
                return t;
            }
        }
        return oneSlow(f);
    }
    [[gnu::noinline]] Tok oneSlow(Field& f) {
        if (f.isBlock) throw Damaged{f.line, "text block where a value belongs: " + std::string(f.name)};
        Tok t;
        // Most values are one plain token, or one quoted text without escapes, and no comma:
        // what NextTok and AtListEnd would find.
        std::string_view s = f.value;
        if (!s.empty() && s[0] != '"') {
            size_t k = 0;
            while (k < s.size() && s[k] != ',') ++k;
            if (k == s.size()) {
                t.s = s;
                t.null = s.size() == 1 && s[0] == '~';
                return t;
            }
        }
        if (s.size() >= 2 && s[0] == '"') {
            size_t close = 1;
            while (close < s.size() && s[close] != '"' && s[close] != '\\') ++close;
            if (close == s.size() - 1 && s[close] == '"') {
                t.quoted = true;
                t.s = {s.data() + 1, close - 1};
                return t;
            }
        }
        size_t i = 0;
        NextTok(f, i, t, texts_);
        if (AtListEnd(f, i)) return t;
        tokens(f);  // throws for a damaged list
        throw Damaged{f.line, "one value expected: " + std::string(f.name)};
    }
    // Texts and values come from arena when there is one. With a prefix, group is N of its
    // "prefix.N." (0 when not known).
    void fields(void* rec, const std::vector<F>& table, std::string_view prefix = {}, Arena* arena = nullptr,
                uint32_t group = 0) {
        char* base = static_cast<char*>(rec);
        const bool plain = prefix.empty();  // the name alone: compared without a prefix
        // Fields of a shaped record are known by their place: table entry i is its fixed name
        // first + i, or sub name i.
        size_t first = 0;
        const Shape* shape = s_.shape;
        if (shape && plain && shape->table == &table) first = shape->base + 1;
        else if (shape && !plain && group && shape->subTable == &table) first = 1;
        const uint32_t inGroup = plain ? 0 : group;
        // Kept at hand: the values written below could alias the record's own members.
        const F* const entries = table.data();
        const size_t n = table.size();
        Field* const all = s_.fields;
        const size_t count = s_.count;
        size_t next = next_;  // back in next_ when the loop ends (a fault ends the record's reading)
        const size_t end = first ? count : 0;  // no field taken by its place when not shaped
        // Entry i's place: its slot first + i (tables are far shorter than a slot's range) and the group.
        const uint64_t place = (static_cast<uint64_t>(inGroup) << 16) | first;
        for (size_t i = 0; i < n; ++i) {
            const F& d = entries[i];
            Field* f;
            // The next field when it has the entry's place (get() would find it first), else get().
            if (next < end && Place(all[next]) == place + i) {
                f = all + next++;
                f->used = true;
            } else {
                next_ = next;
                f = plain ? get({}, d.key()) : get(prefix, d.key());
                next = next_;
            }
            if (!f) continue;
            char* at = base + d.off;
            // Quick forms by kind: a quoted character without escape, "~" for a text or a character,
            // a plain integer, as one() and the switch below read them; the rest below.
            switch (d.kind) {
                case K::Char:
                    if (!f->isBlock) {
                        const std::string_view v = f->value;
                        if (v.size() == 3 && v[0] == '"' && v[2] == '"' && v[1] != '"' && v[1] != '\\') {
                            *at = v[1];
                            continue;
                        }
                        if (v.size() == 1 && v[0] == '~') {
                            *at = 0;
                            continue;
                        }
                    }
                    break;
                case K::Text:
                    if (NullValue(*f)) {
                        char*& p = *reinterpret_cast<char**>(at);
                        HeapFree(p);
                        p = nullptr;
                        continue;
                    }
                    // One quoted text without escapes, taken from the arena, as one() and ToText take it.
                    if (const std::string_view v = f->value; arena && !f->isBlock && v.size() >= 2 && v[0] == '"') {
                        const size_t close = 1 + FirstOf(v.data() + 1, v.size() - 1, '"', '\\');
                        if (close == v.size() - 1 && v[close] == '"') {
                            char*& p = *reinterpret_cast<char**>(at);
                            HeapFree(p);
                            p = nullptr;
                            p = arena->Text({v.data() + 1, close - 1});
                            continue;
                        }
                    }
                    break;
                case K::ValText:
                    if (NullValue(*f)) {  // none: what the switch below leaves
                        if (ZelValue*& v = *reinterpret_cast<ZelValue**>(at)) FreeValue(v);
                        continue;
                    }
                    break;
                case K::Block: {
                    if (!f->isBlock) throw Damaged{f->line, "text block expected: " + std::string(f->name)};
                    ZelStrNode*& l = *reinterpret_cast<ZelStrNode**>(at);
                    StrListFree(l);
                    l = ToList(f->lines());
                    continue;
                }
                case K::Int: {
                    long long v;
                    if (!f->isBlock && PlainInt(f->value, v) && v >= INT32_MIN && v <= INT32_MAX) {
                        *reinterpret_cast<int*>(at) = static_cast<int>(v);
                        continue;
                    }
                    break;
                }
                case K::Hex: {
                    long long v;
                    if (!f->isBlock && PlainInt(f->value, v) && v >= 0) {  // at most 0xFFFFFFFF
                        *reinterpret_cast<unsigned*>(at) = static_cast<unsigned>(v);
                        continue;
                    }
                    break;
                }
                // A value of one digit, as ToReal and ToU64 read it; a real of the file buffer read
                // where it lies, as ToReal reads it when it is a number and nothing more.
                case K::Real: {
                    if (f->isBlock) break;
                    const std::string_view v = f->value;
                    if (v.size() == 1 && static_cast<unsigned>(v[0] - '0') <= 9) {
                        *reinterpret_cast<double*>(at) = static_cast<unsigned>(v[0] - '0');
                        continue;
                    }
                    double x;
                    if (!v.empty() && v[0] != '"' && ParseRealPadded(v.data(), x) == v.size()) {
                        *reinterpret_cast<double*>(at) = x;
                        continue;
                    }
                    break;
                }
                case K::U64:
                    if (!f->isBlock && f->value.size() == 1 && static_cast<unsigned>(f->value[0] - '0') <= 9) {
                        *reinterpret_cast<unsigned long long*>(at) = static_cast<unsigned>(f->value[0] - '0');
                        continue;
                    }
                    break;
                case K::Reals: {
                    std::vector<Tok> t = tokens(*f);
                    if (static_cast<int>(t.size()) != d.n) throw Damaged{f->line, "wrong number of values: " + std::string(f->name)};
                    for (int k = 0; k < d.n; ++k) reinterpret_cast<double*>(at)[k] = ToReal(t[k], f->line);
                    continue;
                }
                default: break;
            }
            Tok t = one(*f);
            int line = f->line;
            switch (d.kind) {
                case K::Text: {
                    char*& p = *reinterpret_cast<char**>(at);
                    HeapFree(p);
                    p = nullptr;
                    p = ToText(t, line, arena);
                    break;
                }
                case K::Int: *reinterpret_cast<int*>(at) = static_cast<int>(ToInt(t, line, INT32_MIN, INT32_MAX)); break;
                case K::Hex: *reinterpret_cast<unsigned*>(at) = static_cast<unsigned>(ToInt(t, line, 0, UINT32_MAX)); break;
                case K::Real: *reinterpret_cast<double*>(at) = ToReal(t, line); break;
                case K::U64: *reinterpret_cast<unsigned long long*>(at) = ToU64(t, line); break;
                case K::U16: *reinterpret_cast<unsigned short*>(at) = static_cast<unsigned short>(ToInt(t, line, 0, 0xFFFF)); break;
                case K::U8: *reinterpret_cast<unsigned char*>(at) = static_cast<unsigned char>(ToInt(t, line, 0, 0xFF)); break;
                case K::Char: {
                    if (t.null) { *at = 0; break; }
                    if (!t.quoted || t.s.size() != 1) throw Damaged{line, "one character expected: " + std::string(f->name)};
                    *at = t.s[0];
                    break;
                }
                case K::ValText: {
                    ZelValue*& v = *reinterpret_cast<ZelValue**>(at);
                    FreeValue(v);
                    if (t.null) break;
                    if (!t.quoted) throw Damaged{line, "text expected: " + std::string(f->name)};
                    if (arena) {
                        v = arena->Record<ZelValue>();
                        v->kind = ZV_TEXT;
                        v->u.s = arena->Text(t.s);
                        break;
                    }
                    v = NewRecord<ZelValue>();
                    v->kind = ZV_TEXT;
                    v->u.s = TextDup(t.s);
                    break;
                }
                case K::Fixed: {
                    if (!t.quoted || static_cast<int>(t.s.size()) >= d.n) throw Damaged{line, "bad text: " + std::string(f->name)};
                    std::memset(at, 0, d.n);
                    std::memcpy(at, t.s.data(), t.s.size());
                    break;
                }
                case K::Date: *reinterpret_cast<ZelDate*>(at) = ToDate(t, line); break;
                default: break;
            }
        }
        next_ = next;
    }
    // fn(run) for each group of a record in its written order, as indexed(prefix) gives them (the
    // runs of its last fields, marked used unless mark is false), without the lists; false, with
    // nothing done, for any other record.
    template <class Fn>
    bool runs(std::string_view prefix, Fn&& fn, bool mark = true) {
        if (!s_.ordered || s_.groups > kMaxRecords || !SameName(prefix, s_.prefix)) return false;
        // Kept at hand: the flags set below could alias the record's members.
        Field* const fs = s_.fields;
        const size_t to = s_.count;
        const size_t from = s_.groups ? s_.grouped : to;
        if (mark)
            for (size_t k = from; k < to; ++k) fs[k].used = true;
        for (size_t a = from; a < to;) {
            const uint32_t g = fs[a].group;
            size_t b = a + 1;
            while (b < to && fs[b].group == g) ++b;
            fn(FieldRun{fs + a, b - a});
            a = b;
        }
        return true;
    }
    // Fields "prefix.N[rest]" by N = 1..count; a gap or an index past the limit is damage.
    Indexed indexed(std::string_view prefix) {
        // A record in its written order: the groups are the runs of its last fields.
        if (s_.ordered && s_.groups <= kMaxRecords && SameName(prefix, s_.prefix)) {
            Indexed out;
            // Kept at hand: the flags set below could alias the record's members.
            Field* const fs = s_.fields;
            const size_t to = s_.count;
            const size_t from = s_.groups ? s_.grouped : to;
            out.all.resize(to - from);
            out.groups.reserve(s_.groups);
            Field** const put = out.all.data();
            for (size_t k = from; k < to; ++k) {
                fs[k].used = true;
                put[k - from] = fs + k;
            }
            for (size_t a = from; a < to;) {
                const uint32_t g = fs[a].group;
                size_t b = a + 1;
                while (b < to && fs[b].group == g) ++b;
                out.groups.emplace_back(put + (a - from), b - a);
                a = b;
            }
            return out;
        }
        std::vector<std::pair<long long, Field*>>& found = IndexedStore::Mine().found;
        found.clear();
        const char* head = nullptr;  // "prefix.N" of the last field taken, and its N
        size_t headSize = 0;
        long long headIndex = 0;
        for (Field& f : s_.all()) {
            if (f.name.size() <= prefix.size() || f.name[prefix.size()] != '.') continue;
            // A field of the same group as the last: the same "prefix.N", then '.' or the end.
            if (head && f.name.size() >= headSize && (f.name.size() == headSize || f.name[headSize] == '.') &&
                SameName({f.name.data(), headSize}, {head, headSize})) {
                f.used = true;
                found.emplace_back(headIndex, &f);
                continue;
            }
            if (!SameName({f.name.data(), prefix.size()}, prefix)) continue;
            std::string_view rest(f.name.data() + prefix.size() + 1, f.name.size() - prefix.size() - 1);
            size_t dot = 0;
            while (dot < rest.size() && rest[dot] != '.') ++dot;
            std::string_view index(rest.data(), dot);
            // Plain decimal indexes are read here; ToInt reads (and reports) the rest.
            long long n = 0;
            if (!index.empty() && index.size() <= 6 && index[0] != '0') {
                for (char c : index) {
                    if (c < '0' || c > '9') {
                        n = -1;
                        break;
                    }
                    n = n * 10 + (c - '0');
                }
            } else {
                n = -1;
            }
            if (n < 1) n = ToInt(Tok{false, false, index}, f.line, 1, kMaxRecords);
            if (n < 1) throw Damaged{f.line, "bad index: " + std::string(f.name)};
            f.used = true;
            if (found.capacity() < s_.count && found.empty()) found.reserve(s_.count);
            found.emplace_back(n, &f);
            head = f.name.data();
            headSize = prefix.size() + 1 + dot;
            headIndex = n;
        }
        auto byIndex = [](const auto& a, const auto& b) { return a.first < b.first; };
        if (!std::is_sorted(found.begin(), found.end(), byIndex)) std::stable_sort(found.begin(), found.end(), byIndex);
        Indexed out;
        out.all.reserve(found.size());
        out.groups.reserve(found.size());
        for (auto& p : found) out.all.push_back(p.second);
        for (size_t a = 0; a < found.size();) {
            size_t b = a + 1;
            while (b < found.size() && found[b].first == found[a].first) ++b;
            if (found[a].first != static_cast<long long>(out.groups.size()) + 1)
                throw Damaged{found[a].second->line, "wrong count: " + std::string(found[a].second->name)};
            out.groups.emplace_back(out.all.data() + a, b - a);
            a = b;
        }
        if (found.capacity() > IndexedStore::kKeep) std::vector<std::pair<long long, Field*>>().swap(found);
        return out;
    }
    Section& section() { return s_; }

private:
    Section& s_;
    TextStore& texts_;
    size_t next_ = 0;
};

ZelStrNode* TextsToList(const std::vector<Tok>& t, int line) {
    ZelStrNode* head = nullptr;
    ZelStrNode* last = nullptr;
    for (const Tok& x : t) {
        if (x.null && t.size() == 1) return nullptr;
        if (!x.quoted) throw Damaged{line, "text expected"};
    }
    try {
        for (const Tok& x : t) {
            last = StrListAppend(last, std::string(x.s).c_str());
            if (!head) head = last;
        }
    } catch (...) {
        StrListFree(head);
        throw;
    }
    return head;
}

// ---------------------------------------------------------------------------------------------
// Sections to records

// The machine read from a file, held until the whole file is sound.
struct MachineScratch {
    int units = 1, zeroMode = -1;
    ZelWPlane wplane{};
    std::vector<ZelComponent*> comps;
    std::vector<std::string> mounts;     // per component, "" for none
    std::vector<ZelAxis*> axes;
    std::vector<std::string> owners;     // per axis, the component's name
    std::vector<std::pair<size_t, std::array<double, 3>>> centres;
    std::vector<ZelHome*> homes;
    bool released = false;
    ~MachineScratch() {
        if (released) return;
        for (ZelComponent* c : comps) {
            std::free(c->name);
            std::free(c->file);
            zel::machine::DropReference(c);
            std::free(c);
        }
        for (ZelAxis* a : axes) zel::machine::FreeAxis(a);
        for (ZelHome* h : homes) {
            for (int i = 0; i < h->count; ++i) std::free(h->axes[i]);
            std::free(h->axes);
            std::free(h->values);
            std::free(h->priorities);
            std::free(h->name);
            std::free(h);
        }
    }
};

struct Scratch {
    ZelProject prj{};
    MachineScratch mach;
    std::string kind = "post";
    ZelCtxSettings settings{};
    std::string machineModel;
    bool hasMachineModel = false;
    int declaredMessages = -1;
    int messagesLine = 0;
    std::map<std::string, std::vector<std::string>> foreignKeys;
    std::vector<std::string> foreignSections;
    ~Scratch() {
        FreeStoreRecords(&prj);
        FreeStoreMacros(&prj);
    }
};

ZelDescription* Description(ZelProject& p) {
    if (!p.descr) p.descr = NewRecord<ZelDescription>();
    return p.descr;
}


ZelMember* FindMember(ZelModeGroup* g, std::string_view name) {
    for (ZelMember* m = g ? g->first : nullptr; m; m = m->next)
        if (m->name && name == m->name) return m;
    return nullptr;
}

void Bind(ZelMember* m, ZelFunction* f) {
    auto* funcs = static_cast<ZelFunction**>(std::realloc(m->funcs, sizeof(ZelFunction*) * (m->nfuncs + 1)));
    if (!funcs) throw std::bad_alloc();
    m->funcs = funcs;
    m->funcs[m->nfuncs++] = f;
}

class Builder {
public:
    Builder(Scratch& out, GlVar ctx, const std::string& folder) : out_(out), ctx_(ctx), folder_(folder) {}
    void build(Sections& sections);

private:
    void project(Rec& r);
    void macro(Rec& r);
    void reg(Rec& r);
    void function(Rec& r);
    void group(Rec& r);
    void table(Rec& r);
    void varDef(Rec& r);
    void dialog(Rec& r);
    void listReport(Rec& r);
    void report(Rec& r);
    void ceOrigin(Rec& r);
    void machine(Rec& r);
    void component(Rec& r);
    void axis(Rec& r);
    void home(Rec& r);
    // Appends at the tail kept for the list at head (the builder only appends: walking is quadratic).
    template <class T>
    T* Append(T*& head, T* node) {
        node->next = nullptr;
        // Records of a kind follow each other: the list appended to last is at hand (the map's
        // values stay where they are while it grows).
        if (&head != lastHead_) {
            lastHead_ = &head;
            lastKept_ = &tails_[&head];
        }
        void*& kept = *lastKept_;
        T* tail = head ? static_cast<T*>(kept) : nullptr;
        if (head && (!tail || tail->next)) tail = ZelListTail(head);
        node->prev = tail;
        if (tail) tail->next = node; else head = node;
        kept = node;
        return node;
    }
    std::unordered_map<const void*, void*> tails_;
    const void* lastHead_ = nullptr;
    void** lastKept_ = nullptr;
    void unique(Section& s) {
        uint64_t h = &s == hashed_ ? hash_ : PairSet::Hash(s.name, s.key);
        if (!seen_.insert(s.name, s.key, h)) throw Damaged{s.line, "repeated record: " + std::string(s.header)};
        // Records of a kind follow each other: the next one's place is fetched while this one is built.
        const std::vector<Section>& all = sections_->list;
        auto k = (reinterpret_cast<std::uintptr_t>(&s) - reinterpret_cast<std::uintptr_t>(all.data())) / sizeof(Section);
        if (k + 1 < all.size() && &all[k] == &s && all[k + 1].name == s.name) {
            const Section& n = all[k + 1];
            hashed_ = &n;
            hash_ = PairSet::Hash(n.name, n.key);
            seen_.prefetch(hash_);
        }
    }
    // The parse wrote a record's fields and read its text long before the builder reads them
    // (both are mostly out of the cache by then): the record after next is fetched while one is
    // built.
    void prefetch(std::span<Section> sections, size_t k) {
        if (k + 2 < sections.size()) {
            const Section& t = sections[k + 2];
            auto f = reinterpret_cast<std::uintptr_t>(t.fields);
            for (std::uintptr_t e = f + t.count * sizeof(Field); f < e; f += 64) Fetch(f);
            auto from = reinterpret_cast<std::uintptr_t>(t.source.data());
            std::uintptr_t to = k + 3 < sections.size() ? reinterpret_cast<std::uintptr_t>(sections[k + 3].source.data()) : from;
            if (to - from > kPrefetchText) to = from + kPrefetchText;  // also when it lies before
            for (; from < to; from += 64) Fetch(from);
        }
    }
    static constexpr std::uintptr_t kPrefetchText = 4096;
    const Section* hashed_ = nullptr;  // the section whose hash is hash_
    uint64_t hash_ = 0;
    Scratch& out_;
    GlVar ctx_;
    std::string folder_;
    PairSet seen_;
    std::vector<std::pair<ZelRegister*, std::pair<std::string, int>>> tableLinks_;
    std::vector<std::string> tableLinkLines_;
    const Sections* sections_ = nullptr;  // while build runs
    struct Binding { ZelFunction* f; std::string group, member, member2; int line; };
    std::vector<Binding> bindings_;
    // Macros and their lines, table rows, registers and their formats, functions, groups and
    // members with their texts (freed with HeapFree like any block). Line texts and row values
    // lie apart from the records: freeing a macro or a table walks the records alone.
    Arena arena_;
    Arena texts_;
};

void Builder::project(Rec& r) {
    ZelCtxSettings& s = out_.settings;
    if (Field* f = r.get("kind")) {
        Tok t = r.one(*f);
        if (t.quoted || (t.s != "post" && t.s != "library" && t.s != "emulator"))
            throw Damaged{f->line, "unknown kind: " + std::string(t.s)};
        out_.kind = t.s;
    }
    r.get("name");
    static const std::vector<F> kFields = {
        FLD(ZelCtxSettings, "cldataType", CldataType, K::Int), FLD(ZelCtxSettings, "nciKind", NciKind, K::Int),
        FLD(ZelCtxSettings, "machType", machType, K::Int),     FLD(ZelCtxSettings, "checkList", checkList, K::Hex),
        FLD(ZelCtxSettings, "outSpace", outSpace, K::Int),     FLD(ZelCtxSettings, "leftToRight", leftToRight, K::Int),
        FLD(ZelCtxSettings, "defUnits", defUnits, K::Int),
    };
    r.fields(&s, kFields);
    if (Field* f = r.get("machineModel")) {
        Tok t = r.one(*f);
        if (!t.null) {
            if (!t.quoted) throw Damaged{f->line, "text expected: machineModel"};
            out_.machineModel = t.s.empty() ? std::string() : AbsolutePath(folder_.c_str(), std::string(t.s).c_str());
            out_.hasMachineModel = true;
        }
    }
    if (Field* f = r.get("messages")) {
        out_.declaredMessages = static_cast<int>(ToInt(r.one(*f), f->line, 0, kMaxRecords));
        out_.messagesLine = f->line;
    }
}

void Builder::macro(Rec& r) {
    Section& s = r.section();
    // Looked up in their written order (each search starts past the last hit), read in the order
    // their faults are told.
    Field* const flags = r.get("flags");
    Field* const include = r.get("include");
    Field* const syntax = r.get("syntax");
    Field* const lines = r.get("lines");
    if (lines && !lines->isBlock) throw Damaged{lines->line, "text block expected: lines"};
    std::string_view head(lines && !lines->lines().empty() ? lines->lines()[0] : std::string_view(s.key));
    // NewMacro's macro, with the record, its head statement, head pattern and head line from the arenas.
    ZelMacro* m = arena_.Record<ZelMacro>();
    try {
        m->name = NewHeadStatement(head, &arena_, &texts_);
    } catch (...) {
        HeapFree(m);
        throw;
    }
    Append(out_.prj.macros, m);
    m->headPattern = texts_.Text(m->name->text);
    m->patternCount = m->name->nparams;
    // A block's rows lie one after another in the file buffer, each ending at a NUL: they are copied
    // at once when they fit in one chunk, and each line's text is then a block of the copy. The
    // line records are taken at once the same way (and cleared one by one as they are linked).
    const std::span<const std::string_view> rows = lines ? lines->lines() : std::span<const std::string_view>();
    const size_t count = rows.empty() ? 1 : rows.size();
    ZelLine* records = reinterpret_cast<ZelLine*>(arena_.Shared(count * sizeof(ZelLine), alignof(ZelLine), static_cast<long long>(count)));
    ZelLine* first = records ? records : arena_.Record<ZelLine>();
    if (records) *first = ZelLine{};
    first->kind = 1;
    m->first = first;
    const char* from = rows.empty() ? nullptr : rows.front().data();
    char* copy = nullptr;
    size_t bytes = 0;
    if (from) {
        bytes = static_cast<size_t>(rows.back().data() + rows.back().size() + 1 - from);
        copy = texts_.Shared(bytes, 1, static_cast<long long>(rows.size()));
    }
    if (copy) first->text = copy;
    else first->text = texts_.Text(head);
    // Lines are linked at a kept tail (appending walks the list); each is linked before its text is
    // copied, so a failed copy leaves nothing outside the macro.
    ZelLine* tail = first;
    size_t k = 1;
    if (records && copy) {  // nothing left to take: each line is its record and text in place
        // The copy mostly lies out of the cache: its lines are fetched while the records are
        // written, and the texts copied after them.
        // A row's text lies in the copy by one shift of its address.
        const std::uintptr_t shift = reinterpret_cast<std::uintptr_t>(copy) - reinterpret_cast<std::uintptr_t>(from);
        for (; k < rows.size(); ++k) {
            ZelLine* l = records + k;
            char* text = reinterpret_cast<char*>(reinterpret_cast<std::uintptr_t>(rows[k].data()) + shift);
            __builtin_prefetch(text, 1);
            *l = ZelLine{};
            l->prev = tail;
            tail->next = l;
            tail = l;
            l->text = text;
        }
    }
    if (copy) std::memcpy(copy, from, bytes);
    try {
        for (; k < rows.size(); ++k) {
            ZelLine* l = records ? records + k : arena_.Record<ZelLine>();
            if (records) *l = ZelLine{};
            l->prev = tail;
            tail->next = l;
            tail = l;
            l->text = copy ? copy + (rows[k].data() - from) : texts_.Text(rows[k]);
        }
    } catch (...) {
        // The blocks of the rows left, which no line holds: records past the k-th (it is linked
        // when its text failed) or texts from the k-th on (its record failed).
        for (size_t j = k + 1; records && j < rows.size(); ++j) HeapFree(records + j);
        for (size_t j = k; copy && j < rows.size(); ++j) HeapFree(copy + (rows[j].data() - from));
        throw;
    }
    if (tail != m->first && IsReturnText(tail->text)) m->last = tail;
    // The flags' plain word and a null include as the quick forms of Rec::fields read them.
    if (Field* f = flags) {
        long long v;
        if (!f->isBlock && PlainInt(f->value, v) && v >= 0) m->flags = static_cast<unsigned>(v);
        else m->flags = static_cast<unsigned>(ToInt(r.one(*f), f->line, 0, UINT32_MAX));
    }
    m->mode = (m->flags & ZM_EMU) ? 2 : 1;
    if (Field* f = include; f && !NullValue(*f)) m->includeName = ToText(r.one(*f), f->line);
    if (Field* f = syntax) {
        if (!f->isBlock) throw Damaged{f->line, "text block expected: syntax"};
        m->syntaxText = ToList(f->lines());
    }
}

void Builder::reg(Rec& r) {
    Section& s = r.section();
    unique(s);
    ZelRegister* g = Append(out_.prj.registers, arena_.Record<ZelRegister>());
    g->name = arena_.Text(s.key);
    r.fields(g, kRegisterFields, {}, &arena_);
    if (Field* f = r.get("table")) {
        Tok t = r.one(*f);
        if (!t.null) {
            if (!t.quoted) throw Damaged{f->line, "text expected: table"};
            size_t open = t.s.find('[');
            int column = 0;
            std::string name(t.s.substr(0, open));
            if (open != std::string::npos) {
                if (t.s.back() != ']') throw Damaged{f->line, "bad table link"};
                column = static_cast<int>(ToInt(Tok{false, false, t.s.substr(open + 1, t.s.size() - open - 2)}, f->line, 0, kMaxRecords));
            }
            tableLinks_.push_back({g, {name, column}});
            tableLinkLines_.emplace_back(sections_->source(*f));
        }
    }
    if (Field* f = r.get("vars"); f && !NullValue(*f)) {
        std::vector<Tok> t = r.tokens(*f);
        if (t.size() > 10) throw Damaged{f->line, "too many values: vars"};
        for (size_t k = 0; k < t.size(); ++k) {
            if (t[k].null) continue;
            if (!t[k].quoted || t[k].s.size() >= sizeof g->vars[0]) throw Damaged{f->line, "bad text: vars"};
            std::memcpy(g->vars[k], t[k].s.data(), t[k].s.size());
        }
    }
    ZelFormat* last = nullptr;
    // Each field of a format is marked used as it is read: the runs of a record in its written
    // order come unmarked (as the split left them), the indexed groups marked.
    auto format = [&](const auto& fs, bool marked) {
        ZelFormat* fm = arena_.Record<ZelFormat>();
        if (last) last->next = fm; else g->format = fm;
        last = fm;
        std::string_view prefix = fs.front()->name.substr(0, fs.front()->name.find('.', 7) + 1);
        if (marked)
            for (Field* f : fs) f->used = false;
        r.fields(fm, kFormatFields, prefix, &arena_, fs.front()->group);
        for (Field* f : fs)
            if (!f->used) throw Damaged{f->line, "unknown format field: " + std::string(f->name)};
    };
    if (!r.runs("format", [&](const FieldRun& fs) { format(fs, false); }, false))
        for (auto& fs : r.indexed("format")) format(fs, true);
}

void Builder::function(Rec& r) {
    Section& s = r.section();
    unique(s);
    ZelFunction* fn = Append(out_.prj.functions, arena_.Record<ZelFunction>());
    fn->name = arena_.Text(s.key);
    // Fields are looked up in their written order (each search starts past the last hit) and read
    // in the order their faults are told.
    Field* const bound[] = {r.get("group"), r.get("member"), r.get("member2")};
    r.fields(fn, kFunctionFields, {}, &arena_);
    Field* const use = r.get("use");
    Field* const useAxes = r.get("useAxes");
    Field* const use1 = r.get("use1");
    Field* const activates = r.get("activates");
    Binding b{fn, "", "", "", s.line};
    size_t at = 0;
    for (auto [key, dest] : {std::pair{"group", &b.group}, {"member", &b.member}, {"member2", &b.member2}})
        if (Field* f = bound[at++]) {
            Tok t = r.one(*f);
            if (!t.null && !t.quoted) throw Damaged{f->line, std::string("text expected: ") + key};
            if (t.null) continue;
            dest->assign(t.s);
            b.line = f->line;
        }
    if (!b.group.empty()) bindings_.push_back(b);
    auto useList = [&](Field* f, const char* key, ZelUseEntry*& head) {
        if (!f || NullValue(*f)) return;
        std::vector<Tok> t = r.tokens(*f);
        if (t.size() == 1 && t[0].null) return;
        ZelUseEntry* last = nullptr;
        for (const Tok& x : t) {
            if (!x.quoted) throw Damaged{f->line, std::string("text expected: ") + key};
            ZelUseEntry* u = NewRecord<ZelUseEntry>();
            if (last) last->next = u; else head = u;
            last = u;
            u->name = TextDup(x.s);
        }
    };
    useList(use, "use", fn->use);
    useList(use1, "use1", fn->use1);
    if (Field* f = useAxes; f && !NullValue(*f)) {
        std::vector<Tok> t = r.tokens(*f);
        if (!(t.size() == 1 && t[0].null)) {
            size_t k = 0;
            for (ZelUseEntry* u = fn->use; u; u = u->next, ++k)
                if (k < t.size() && ToInt(t[k], f->line, 0, 1)) u->flags |= 0x2;
            if (k != t.size()) throw Damaged{f->line, "wrong count: useAxes"};
        }
    }
    if (Field* f = activates; f && !NullValue(*f)) fn->activates = TextsToList(r.tokens(*f), f->line);
    ZelFuncApt** link = &fn->apt;
    auto apt = [&](const auto& fs) {
        Field* f = fs.front();
        if (fs.size() != 1 || f->name.find('.', 4) != std::string::npos) throw Damaged{f->line, "bad key: " + std::string(f->name)};
        std::vector<Tok> t = r.tokens(*f);
        if (t.size() != 2 || !(t[0].quoted || t[0].null)) throw Damaged{f->line, "bad APT statement"};
        ZelFuncApt* a = NewRecord<ZelFuncApt>();
        *link = a;
        link = &a->next;
        if (!t[0].null) a->stmt = ParseFormal(std::string(t[0].s).c_str());
        a->condition = ToText(t[1], f->line);
    };
    if (!r.runs("apt", apt))
        for (auto& fs : r.indexed("apt")) apt(fs);
}

void Builder::group(Rec& r) {
    Section& s = r.section();
    unique(s);
    ZelModeGroup* g = Append(out_.prj.groups, arena_.Record<ZelModeGroup>());
    g->name = arena_.Text(s.key);
    std::vector<Tok> v;  // one list for all members
    // The names of the members so far as FindMember compares them (C texts), measured once each.
    std::vector<std::string_view> names;
    auto member = [&](const auto& fs) {
        Field* f = fs.front();
        if (fs.size() != 1 || f->name.find('.', 7) != std::string::npos) throw Damaged{f->line, "bad key: " + std::string(f->name)};
        r.tokens(*f, v);
        if (v.size() != 2 || !v[0].quoted) throw Damaged{f->line, "bad member"};
        for (std::string_view n : names)
            if (SameName(n, v[0].s)) throw Damaged{f->line, "repeated member: " + std::string(v[0].s)};
        ZelMember* m = arena_.Record<ZelMember>();
        Append(g->first, m);
        m->name = arena_.Text(v[0].s);
        names.emplace_back(m->name);
        m->component = ToText(v[1], f->line, &arena_);
    };
    if (!r.runs("member", member))
        for (auto& fs : r.indexed("member")) member(fs);
    if (Field* f = r.get("initial")) {
        Tok t = r.one(*f);
        if (!t.null) {
            ZelMember* m = t.quoted ? FindMember(g, t.s) : nullptr;
            if (!m) throw Damaged{f->line, "unknown member: " + std::string(t.s)};
            g->initial = m;
        }
    }
}

void Builder::table(Rec& r) {
    Section& s = r.section();
    unique(s);
    ZelCtlTable* t = Append(out_.prj.tables, NewRecord<ZelCtlTable>());
    t->name = TextDup(s.key);
    if (Field* f = r.get("columns")) t->columns = static_cast<int>(ToInt(r.one(*f), f->line, 0, kMaxListValues));
    std::vector<Tok> v;
    std::vector<double> row(static_cast<size_t>(t->columns) + 1);
    const bool ordered = s.ordered;  // its rows are then named "row.N" and nothing more
    auto take = [&](const auto& fs) {
        Field* f = fs.front();
        if (fs.size() != 1 || (!ordered && f->name.find('.', 4) != std::string::npos)) throw Damaged{f->line, "bad key: " + std::string(f->name)};
        ZelCtlTableEntry* e = nullptr;
        if (!RealList(*f, row.data(), row.size())) {
            r.tokens(*f, v);
            if (static_cast<int>(v.size()) != t->columns + 1) throw Damaged{f->line, "wrong number of values: " + std::string(f->name)};
            e = arena_.Record<ZelCtlTableEntry>();
            if (!t->first) t->first = e; else ZelListAppend(t->last, e);
            t->last = e;
            for (size_t k = 0; k < row.size(); ++k) row[k] = ToReal(v[k], f->line);
        } else {
            e = arena_.Record<ZelCtlTableEntry>();
            if (!t->first) t->first = e; else ZelListAppend(t->last, e);
            t->last = e;
        }
        e->index = row[0];
        e->values = texts_.ArrayOf<double>(row.data() + 1, static_cast<size_t>(t->columns));
    };
    if (!r.runs("row", take))
        for (auto& fs : r.indexed("row")) take(fs);
}

void Builder::varDef(Rec& r) {
    Section& s = r.section();
    ZelVarDef* d = Append(out_.prj.varDefs, NewRecord<ZelVarDef>());
    d->name = TextDup(s.key);
    r.fields(d, kVarDefFields);
    if (Field* f = r.get("initial")) {
        std::vector<Tok> t = r.tokens(*f);
        if (!(t.size() == 1 && t[0].null)) {
            if (t.size() != 2) throw Damaged{f->line, "bad initial value"};
            int kind = static_cast<int>(ToInt(t[0], f->line, 1, 3));
            d->initial = NewRecord<ZelValue>();
            d->initial->kind = kind;
            if (kind == ZV_REAL) d->initial->u.d = ToReal(t[1], f->line);
            else if (kind == ZV_INT) d->initial->u.i = static_cast<int>(ToInt(t[1], f->line, INT32_MIN, INT32_MAX));
            else if (!(d->initial->u.s = ToText(t[1], f->line))) throw Damaged{f->line, "bad initial value"};
        }
    }
    int ndims = 0;
    Field* countField = r.get("dims");
    if (countField) ndims = static_cast<int>(ToInt(r.one(*countField), countField->line, 0, kMaxListValues));
    auto dims = r.indexed("dim");
    if (static_cast<int>(dims.size()) != ndims)
        throw Damaged{countField ? countField->line : s.line, "wrong count: dims"};
    if (!ndims) return;
    d->dims = static_cast<ZelVarDim*>(std::calloc(ndims, sizeof(ZelVarDim)));
    if (!d->dims) throw std::bad_alloc();
    d->ndims = ndims;
    for (int k = 0; k < ndims; ++k) {
        Field* f = dims[k].front();
        std::vector<Tok> t = r.tokens(*f);
        if (dims[k].size() != 1 || t.size() < 5) throw Damaged{f->line, "bad dimension"};
        ZelVarDim& dm = d->dims[k];
        dm.from = static_cast<int>(ToInt(t[0], f->line, INT32_MIN, INT32_MAX));
        dm.to = static_cast<int>(ToInt(t[1], f->line, INT32_MIN, INT32_MAX));
        dm.type = static_cast<unsigned char>(ToInt(t[2], f->line, 0, 255));
        dm.list = static_cast<unsigned char>(ToInt(t[3], f->line, 0, 255));
        dm.flags = static_cast<unsigned char>(ToInt(t[4], f->line, 0, 255));
        if (t.size() > 5) {
            dm.items = static_cast<char**>(std::calloc(t.size() - 5, sizeof(char*)));
            if (!dm.items) throw std::bad_alloc();
            for (size_t j = 5; j < t.size(); ++j) {
                dm.items[dm.nitems++] = ToText(t[j], f->line);
                if (!dm.items[dm.nitems - 1]) throw Damaged{f->line, "bad dimension item"};
            }
        }
    }
}

void Builder::dialog(Rec& r) {
    Section& s = r.section();
    ZelUserDialog* d = Append(out_.prj.dialogs, NewRecord<ZelUserDialog>());
    d->name = TextDup(s.key);
    r.fields(d, kDialogFields);
    unique(s);
    ZelDlgEntity* last = nullptr;
    for (auto& fs : r.indexed("entity")) {
        Field* f = fs.front();
        std::vector<Tok> t = r.tokens(*f);
        if (fs.size() != 1 || t.size() != 10) throw Damaged{f->line, "bad entity"};
        ZelDlgEntity* e = NewRecord<ZelDlgEntity>();
        if (last) last->next = e; else d->first = e;
        last = e;
        e->type = static_cast<int>(ToInt(t[0], f->line, INT32_MIN, INT32_MAX));
        e->row = static_cast<int>(ToInt(t[1], f->line, INT32_MIN, INT32_MAX));
        e->column = static_cast<int>(ToInt(t[2], f->line, INT32_MIN, INT32_MAX));
        e->size = static_cast<int>(ToInt(t[3], f->line, INT32_MIN, INT32_MAX));
        e->label = ToText(t[4], f->line);
        e->macro = ToText(t[5], f->line);
        e->variable = ToText(t[6], f->line);
        e->varType = static_cast<int>(ToInt(t[7], f->line, INT32_MIN, INT32_MAX));
        e->value = ToText(t[8], f->line);
        e->id = static_cast<int>(ToInt(t[9], f->line, INT32_MIN, INT32_MAX));
    }
}

void Builder::listReport(Rec& r) {
    unique(r.section());
    ZelProject& p = out_.prj;
    static const std::vector<F> kFields = {
        FLD(ZelProject, "cols", prCols, K::Int),         FLD(ZelProject, "page", prPage, K::Int),
        FLD(ZelProject, "header", ptHead, K::Block),     FLD(ZelProject, "footer", ptFoot, K::Block),
        FLD(ZelProject, "pageHeader", ptpHead, K::Block), FLD(ZelProject, "pageFooter", ptpFoot, K::Block),
    };
    r.fields(&p, kFields);
    for (auto& fs : r.indexed("block")) {
        Field* f = fs.front();
        std::vector<Tok> t = r.tokens(*f);
        if (fs.size() != 1 || t.size() != 4) throw Damaged{f->line, "bad block"};
        ZelListBlock* b = Append(p.listBlocks, NewRecord<ZelListBlock>());
        b->title = ToText(t[0], f->line);
        b->variable = ToText(t[1], f->line);
        b->width = static_cast<int>(ToInt(t[2], f->line, INT32_MIN, INT32_MAX));
        b->decimals = static_cast<int>(ToInt(t[3], f->line, INT32_MIN, INT32_MAX));
    }
}

void Builder::report(Rec& r) {
    Section& s = r.section();
    unique(s);
    ZelRptTable* t = Append(out_.prj.reports.first, NewRecord<ZelRptTable>());
    t->name = TextDup(s.key);
    r.fields(t, kReportFields);
    for (auto& fs : r.indexed("column")) {
        Field* f = fs.front();
        std::vector<Tok> v = r.tokens(*f);
        if (fs.size() != 1 || v.size() < 4) throw Damaged{f->line, "bad column"};
        ZelRptColumn* c = NewRecord<ZelRptColumn>();
        if (t->last) t->last->next = c; else t->first = c;
        t->last = c;
        c->variable = ToText(v[0], f->line);
        c->format = ToReal(v[1], f->line);
        c->width = ToReal(v[2], f->line);
        c->attribute = static_cast<int>(ToInt(v[3], f->line, INT32_MIN, INT32_MAX));
        std::vector<Tok> parts(v.begin() + 4, v.end());
        if (!parts.empty()) c->title = TextsToList(parts, f->line);
    }
}

void Builder::ceOrigin(Rec& r) {
    Section& s = r.section();
    unique(s);
    ZelCeOrigin* o = Append(out_.prj.ceOrigins, NewRecord<ZelCeOrigin>());
    o->name = TextDup(s.key);
    if (Field* f = r.get("index")) o->index = static_cast<int>(ToInt(r.one(*f), f->line, INT32_MIN, INT32_MAX));
    Field* count = r.get("count");
    int n = count ? static_cast<int>(ToInt(r.one(*count), count->line, 0, kMaxListValues)) : 0;
    Field* axes = r.get("axes");
    Field* values = r.get("values");
    std::vector<Tok> a = axes ? r.tokens(*axes) : std::vector<Tok>{};
    std::vector<Tok> v = values ? r.tokens(*values) : std::vector<Tok>{};
    if (n == 0 && a.size() == 1 && a[0].null) a.clear();
    if (n == 0 && v.size() == 1 && v[0].null) v.clear();
    if (static_cast<int>(a.size()) != n || static_cast<int>(v.size()) != n)
        throw Damaged{count ? count->line : s.line, "wrong count: axes and values"};
    if (!n) return;
    o->axes = static_cast<char**>(std::calloc(n, sizeof(char*)));
    o->values = static_cast<double*>(std::calloc(n, sizeof(double)));
    if (!o->axes || !o->values) throw std::bad_alloc();
    for (int k = 0; k < n; ++k) {
        o->axes[k] = ToText(a[k], axes->line);
        o->count = k + 1;
        if (!o->axes[k]) throw Damaged{axes->line, "axis name expected"};
        o->values[k] = ToReal(v[k], values->line);
    }
}

void Builder::machine(Rec& r) {
    MachineScratch& m = out_.mach;
    if (Field* f = r.get("units")) m.units = static_cast<int>(ToInt(r.one(*f), f->line, 1, 2));
    if (Field* f = r.get("zeroMode")) m.zeroMode = static_cast<int>(ToInt(r.one(*f), f->line, -1, 3));
    zel::machine::WplaneInit(m.wplane);
    if (Field* f = r.get("wplane.flags")) m.wplane.flags = static_cast<unsigned>(ToInt(r.one(*f), f->line, 0, UINT32_MAX));
    Indexed axes = r.indexed("wplane.axis");
    if (axes.size() > 3) throw Damaged{axes[3][0]->line, "too many work-plane axes"};
    for (auto& g : axes) {
        Field& f = *g[0];
        std::vector<Tok> t = r.tokens(f);
        if (g.size() != 1 || t.size() != 7 || !t[0].quoted || t[0].s.size() > 128)
            throw Damaged{f.line, "bad work-plane axis: " + std::string(f.name)};
        ZelWPlaneAxis& a = m.wplane.axes[m.wplane.naxes++];
        std::memcpy(a.name, t[0].s.data(), t[0].s.size());
        for (int k = 0; k < 3; ++k) a.vec[k] = ToReal(t[1 + k], f.line);
        a.min = ToReal(t[4], f.line);
        a.max = ToReal(t[5], f.line);
        a.step = ToReal(t[6], f.line);
    }
}

void Builder::component(Rec& r) {
    Section& s = r.section();
    unique(s);
    MachineScratch& m = out_.mach;
    ZelComponent* c = NewRecord<ZelComponent>();
    m.comps.push_back(c);
    m.mounts.emplace_back();
    c->name = TextDup(s.key);
    c->m2[0] = c->m2[5] = c->m2[10] = c->m2[15] = 1;
    c->m1[0] = c->m1[5] = c->m1[10] = c->m1[15] = 1;
    r.fields(c, kComponentFields);
    if (Field* f = r.get("mount")) {
        Tok t = r.one(*f);
        if (!t.null && !t.quoted) throw Damaged{f->line, "text expected: mount"};
        if (!t.null) m.mounts.back() = std::string(t.s);
    }
    if (r.get("reference.name") || r.get("reference.target")) {
        c->ref = NewRecord<ZelReference>();
        r.fields(c->ref, kReferenceFields);
    }
}

void Builder::axis(Rec& r) {
    Section& s = r.section();
    MachineScratch& m = out_.mach;
    ZelAxis* a = NewRecord<ZelAxis>();
    m.axes.push_back(a);
    m.owners.emplace_back();
    a->name = TextDup(s.key);
    a->sign = 1;
    r.fields(a, kAxisFields);
    if (Field* f = r.get("component")) {
        Tok t = r.one(*f);
        if (!t.null && !t.quoted) throw Damaged{f->line, "text expected: component"};
        if (!t.null) m.owners.back() = std::string(t.s);
    }
    Indexed rows = r.indexed("discrete");
    std::vector<double> d;
    for (auto& g : rows) {
        if (g.size() != 1) throw Damaged{g[0]->line, "bad discrete positions: " + std::string(g[0]->name)};
        for (const Tok& t : r.tokens(*g[0])) d.push_back(ToReal(t, g[0]->line));
    }
    if (!d.empty()) {
        a->discrete = static_cast<double*>(std::calloc(d.size(), sizeof(double)));
        if (!a->discrete) throw std::bad_alloc();
        std::memcpy(a->discrete, d.data(), d.size() * sizeof(double));
        a->ndiscrete = static_cast<int>(d.size());
    }
    if (Field* f = r.get("centre")) {
        std::vector<Tok> t = r.tokens(*f);
        if (t.size() != 3) throw Damaged{f->line, "wrong number of values: centre"};
        m.centres.push_back({m.axes.size() - 1, {ToReal(t[0], f->line), ToReal(t[1], f->line), ToReal(t[2], f->line)}});
    }
}

void Builder::home(Rec& r) {
    Section& s = r.section();
    unique(s);
    ZelHome* h = NewRecord<ZelHome>();
    out_.mach.homes.push_back(h);
    h->name = TextDup(s.key);
    Indexed entries = r.indexed("entry");
    int n = static_cast<int>(entries.size());
    if (!n) return;
    if (static_cast<size_t>(n) > kMaxListValues) throw Damaged{entries[0][0]->line, "too many entries: " + std::string(s.header)};
    h->axes = static_cast<char**>(std::calloc(n, sizeof(char*)));
    h->values = static_cast<double*>(std::calloc(n, sizeof(double)));
    h->priorities = static_cast<int*>(std::calloc(n, sizeof(int)));
    if (!h->axes || !h->values || !h->priorities) throw std::bad_alloc();
    for (auto& g : entries) {
        Field& f = *g[0];
        std::vector<Tok> t = r.tokens(f);
        if (g.size() != 1 || t.size() != 3 || !t[0].quoted) throw Damaged{f.line, "bad home entry: " + std::string(f.name)};
        int k = h->count;
        h->axes[k] = ToText(t[0], f.line);
        h->count = k + 1;
        h->values[k] = ToReal(t[1], f.line);
        h->priorities[k] = static_cast<int>(ToInt(t[2], f.line, INT32_MIN, INT32_MAX));
    }
}

void Builder::build(Sections& all) {
    sections_ = &all;
    std::vector<Section>& sections = all.list;
    seen_.reserve(std::min<size_t>(sections.size(), 1u << 16));
    if (sections.empty() || sections[0].name != "project") throw Damaged{sections.empty() ? 1 : sections[0].line, "[project] expected"};
    int messages = 0;
    for (size_t at = 0; at < sections.size(); ++at) {
        Section& s = sections[at];
        prefetch(sections, at);
        Rec r(s, all.texts);
        std::string_view n = s.name;
        bool keyed = s.hasKey;
        auto needKey = [&](bool want) {
            if (keyed != want) throw Damaged{s.line, want ? "record key expected" : "unexpected record key"};
        };
        if (n == "project") {
            needKey(false);
            unique(s);
            project(r);
        } else if (n == "description") {
            needKey(false);
            unique(s);
            r.fields(Description(out_.prj), kDescriptionFields);
            if (Field* f = r.get("cam")) {
                std::vector<Tok> t = r.tokens(*f);
                if (t.size() != 5) throw Damaged{f->line, "wrong number of values: cam"};
                ZelDescription* d = out_.prj.descr;
                int* cams[] = {&d->camApt, &d->camEuclid, &d->camStrim, &d->camPrelude, &d->camMachinist};
                for (int k = 0; k < 5; ++k) *cams[k] = static_cast<int>(ToInt(t[k], f->line, 0, 1));
            }
        } else if (n == "history") {
            needKey(true);
            ZelDescription* d = Description(out_.prj);
            ZelHistory* h = NewRecord<ZelHistory>();
            Append(d->history, h);
            Field key;
            key.name = "date";
            key.value = s.key;
            key.line = s.line;
            // The key may lie outside the file buffer (an unquoted copy): read without one()'s
            // word-wide scans.
            h->date = ToDate(r.oneSlow(key), key.line);
            static const std::vector<F> kText = {FLD(ZelHistory, "text", text, K::Block)};
            r.fields(h, kText);
        } else if (n == "macro-description") {
            needKey(true);
            unique(s);
            ZelMacDesc* m = NewRecord<ZelMacDesc>();
            Append(Description(out_.prj)->macros, m);
            m->name = TextDup(s.key);
            static const std::vector<F> kText = {FLD(ZelMacDesc, "text", text, K::Block)};
            r.fields(m, kText);
        } else if (n == "msp") {
            needKey(false);
            unique(s);
            out_.prj.msp = NewRecord<ZelMsp>();
            r.fields(out_.prj.msp, kMspFields);
        } else if (n == "macro") {
            needKey(true);
            macro(r);
        } else if (n == "register") {
            needKey(true);
            reg(r);
        } else if (n == "function") {
            needKey(true);
            function(r);
        } else if (n == "group") {
            needKey(true);
            group(r);
        } else if (n == "table") {
            needKey(true);
            table(r);
        } else if (n == "tape") {
            needKey(false);
            unique(s);
            out_.prj.tape = NewRecord<ZelTape>();
            r.fields(out_.prj.tape, kTapeFields);
        } else if (n == "grammar-symbol") {
            needKey(false);
            r.fields(Append(out_.prj.grammar, NewRecord<ZelGramSym>()), kGramFields);
        } else if (n == "variable-def") {
            needKey(true);
            varDef(r);
        } else if (n == "free-variable") {
            needKey(false);
            ZelFreeVar* v = NewRecord<ZelFreeVar>();
            ZelFreeVar** at = &out_.prj.freeVars;
            while (*at) at = &(*at)->next;
            *at = v;
            r.fields(v, kFreeVarFields);
        } else if (n == "ce-error") {
            needKey(false);
            r.fields(Append(out_.prj.ceErrors, NewRecord<ZelCeError>()), kCeErrorFields);
        } else if (n == "user-dialog") {
            needKey(true);
            dialog(r);
        } else if (n == "list-report") {
            needKey(false);
            listReport(r);
        } else if (n == "report-table") {
            needKey(true);
            report(r);
        } else if (n == "message") {
            needKey(true);
            unique(s);
            ZelMessage* m = Append(out_.prj.messages, NewRecord<ZelMessage>());
            m->id = static_cast<int>(ToInt(Tok{false, false, s.key}, s.line, INT32_MIN, INT32_MAX));
            r.fields(m, kMessageFields);
            ++messages;
        } else if (n == "user-setting") {
            needKey(false);
            if (Field* f = r.get("line")) {
                char* text = ToText(r.one(*f), f->line);
                std::unique_ptr<char, decltype(&std::free)> hold(text, &std::free);
                if (!text) throw Damaged{f->line, "text expected: line"};
                ZelStrNode* n2 = StrListAppend(out_.prj.userSettings, text);
                if (!out_.prj.userSettings) out_.prj.userSettings = n2;
            }
        } else if (n == "ce-tool") {
            needKey(false);
            ZelCeTool* t = NewRecord<ZelCeTool>();
            ZelCeTool** at = &out_.prj.ceTools;
            while (*at) at = &(*at)->next;
            *at = t;
            r.fields(t, kCeToolFields);
        } else if (n == "ce-origin") {
            needKey(true);
            ceOrigin(r);
        } else if (n == "machine") {
            needKey(false);
            unique(s);
            machine(r);
        } else if (n == "component") {
            needKey(true);
            component(r);
        } else if (n == "axis") {
            needKey(true);
            axis(r);
        } else if (n == "home") {
            needKey(true);
            home(r);
        } else {
            std::string block;
            std::vector<std::string> raw{std::string(s.source)};
            for (const Field& f : s.all()) RawLines(all.source(f), f, raw);
            for (const std::string& l : raw) block += l + "\n";
            out_.foreignSections.push_back(block);
            continue;
        }
        std::vector<std::string> foreign;
        for (const Field& f : s.all())
            if (!f.used) RawLines(all.source(f), f, foreign);
        if (!foreign.empty()) {
            auto& keep = out_.foreignKeys[std::string(s.header)];
            keep.insert(keep.end(), foreign.begin(), foreign.end());
        }
    }
    if (out_.declaredMessages >= 0 && out_.declaredMessages != messages)
        throw Damaged{out_.messagesLine, "wrong count: messages"};
    out_.prj.messages = ZelListTail(out_.prj.messages);
    // References between records, now that every record is read.
    for (size_t k = 0; k < tableLinks_.size(); ++k) {
        auto& [reg, link] = tableLinks_[k];
        ZelCtlTable* t = out_.prj.tables;
        while (t && link.first != t->name) t = t->next;
        if (!t) {  // kept as written so that a later save does not lose it
            out_.foreignKeys["register " + Quote(reg->name)].push_back(tableLinkLines_[k]);
            continue;
        }
        reg->table = NewRecord<ZelTableLink>();
        reg->table->table = t;
        reg->table->column = link.second;
    }
    // Groups and their members by name, the first of a name as a walk along the lists finds it.
    struct MemberKey {
        const ZelModeGroup* g;
        std::string_view name;
        bool operator==(const MemberKey& o) const { return g == o.g && name == o.name; }
    };
    struct MemberHash {
        size_t operator()(const MemberKey& k) const {
            return std::hash<std::string_view>()(k.name) ^ (std::hash<const void*>()(k.g) * 0x9E3779B97F4A7C15ull);
        }
    };
    std::unordered_map<std::string_view, ZelModeGroup*> groupByName;
    std::unordered_map<MemberKey, ZelMember*, MemberHash> memberByName;
    if (!bindings_.empty())
        for (ZelModeGroup* g = out_.prj.groups; g; g = g->next) {
            groupByName.emplace(g->name, g);
            for (ZelMember* m = g->first; m; m = m->next)
                if (m->name) memberByName.emplace(MemberKey{g, m->name}, m);
        }
    auto findMember = [&memberByName](const ZelModeGroup* g, std::string_view name) -> ZelMember* {
        auto it = g ? memberByName.find(MemberKey{g, name}) : memberByName.end();
        return it == memberByName.end() ? nullptr : it->second;
    };
    for (const Binding& b : bindings_) {
        auto at = groupByName.find(b.group);
        ZelModeGroup* g = at == groupByName.end() ? nullptr : at->second;
        ZelMember* m = findMember(g, b.member);
        if (!g || !m) throw Damaged{b.line, "unknown group member: " + b.group + "." + b.member};
        b.f->group = g;
        b.f->member = m;
        Bind(m, b.f);
        if (!b.member2.empty()) {
            ZelMember* m2 = findMember(g, b.member2);
            if (!m2) throw Damaged{b.line, "unknown group member: " + b.group + "." + b.member2};
            b.f->member2 = m2;
        }
    }
}

}  // namespace

namespace {

// ---------------------------------------------------------------------------------------------
// Records to text

void WriteMachine(Writer& w, GlVar ctx, const StoreState* st);

void WriteProjectText(Writer& w, GlVar ctx, const std::string& folder, const std::string& kind) {
    const ZelProject& p = *ctx->prj;
    const ZelCtxSettings& s = *ctx->settings;
    const StoreState* st = &StoreState::Of(ctx);
    w.line(std::string(kMagic) + std::to_string(kMajor) + "." + std::to_string(kMinor));
    w.section("project");
    w.field("kind", kind);
    std::string name = s.projName ? s.projName : "";
    size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos) name = name.substr(slash + 1);
    size_t dot = name.rfind('.');
    if (dot != std::string::npos) name = name.substr(0, dot);
    w.field("name", Quote(name.c_str()));
    w.field("cldataType", Int(s.CldataType));
    w.field("nciKind", Int(s.NciKind));
    w.field("machType", Int(s.machType));
    w.field("checkList", Hex(s.checkList));
    w.field("outSpace", Int(s.outSpace));
    w.field("leftToRight", Int(s.leftToRight));
    w.field("defUnits", Int(s.defUnits));
    if (s.machineModel) {
        std::optional<std::string> rel = *s.machineModel ? RelativePath(folder.c_str(), s.machineModel) : std::nullopt;
        w.field("machineModel", Quote(rel ? rel->c_str() : s.machineModel));
    } else {
        w.field("machineModel", "~");
    }
    // System message definitions belong to system.err, not to the project.
    int messages = 0;
    for (const ZelMessage* m = ZelListHead(p.messages); m; m = m->next)
        if (!(m->flags & ZMSG_SYSTEM)) ++messages;
    w.field("messages", Int(messages));
    w.foreign(st, "project");

    if (const ZelDescription* d = p.descr) {
        w.section("description");
        w.fields(d, kDescriptionFields);
        w.field("cam", Int(d->camApt) + ", " + Int(d->camEuclid) + ", " + Int(d->camStrim) + ", " +
                           Int(d->camPrelude) + ", " + Int(d->camMachinist));
        w.foreign(st, "description");
        for (const ZelHistory* h = ZelListHead(d->history); h; h = h->next) {
            std::string header = "history " + Quote(Date(h->date).c_str());
            w.section(header);
            w.block("text", h->text);
        }
        for (const ZelMacDesc* m = ZelListHead(d->macros); m; m = m->next) {
            std::string header = Keyed("macro-description", m->name ? m->name : "");
            w.section(header);
            w.block("text", m->text);
            w.foreign(st, header);
        }
    }
    if (p.msp) {
        w.section("msp");
        w.fields(p.msp, kMspFields);
        w.foreign(st, "msp");
    }
    // Library macros go with the project only when the library's save flag is set.
    bool saveLibrary = p.msp && (p.msp->flags & 0x4);
    for (const ZelMacro* list : {p.macros, p.functionMacros})
        for (const ZelMacro* m = ZelListHead(const_cast<ZelMacro*>(list)); m; m = m->next) {
            if ((m->flags & ZM_LIBRARY) && !saveLibrary) continue;
            const char* head = m->first && m->first->text ? m->first->text : (m->name ? m->name->text : "");
            w.section(Keyed("macro", head));
            w.field("flags", Hex(m->flags));
            w.field("include", Quote(m->includeName));
            w.block("syntax", m->syntaxText);
            w.line("lines <<");
            for (const ZelLine* l = m->first; l; l = l->next) w.line(std::string("|") + (l->text ? l->text : ""));
            w.line(">>");
        }
    for (const ZelRegister* r = ZelListHead(p.registers); r; r = r->next) {
        std::string header = Keyed("register", r->name);
        w.section(header);
        w.fields(r, kRegisterFields);
        if (r->table && r->table->table) {
            std::string link = std::string(r->table->table->name ? r->table->table->name : "") + "[" +
                               Int(r->table->column) + "]";
            w.field("table", Quote(link.c_str()));
        } else if (!st->foreignKeys.count(header)) {
            w.field("table", "~");
        }
        std::string vars;
        int used = 0;
        for (int k = 0; k < 10; ++k)
            if (r->vars[k][0]) used = k + 1;
        for (int k = 0; k < used; ++k) {
            std::string v(r->vars[k], strnlen(r->vars[k], sizeof r->vars[k]));
            vars += (k ? ", " : "") + (v.empty() ? std::string("~") : Quote(v.c_str()));
        }
        w.field("vars", used ? vars : "~");
        int n = 0;
        for (const ZelFormat* f = r->format; f; f = f->next) {
            Writer fw;
            fw.fields(f, kFormatFields);
            std::string prefix = "format." + Int(++n) + ".";
            size_t at = 0;
            std::string& t = fw.text();
            while (at < t.size()) {
                size_t e = t.find('\n', at);
                w.line(prefix + t.substr(at, e - at));
                at = e + 1;
            }
        }
        w.foreign(st, header);
    }
    for (const ZelFunction* f = ZelListHead(p.functions); f; f = f->next) {
        std::string header = Keyed("function", f->name);
        w.section(header);
        w.field("group", Quote(f->group ? f->group->name : nullptr));
        w.field("member", Quote(f->member ? f->member->name : nullptr));
        w.field("member2", Quote(f->member2 ? f->member2->name : nullptr));
        w.fields(f, kFunctionFields);
        w.field("use", UseNames(f->use));
        w.field("useAxes", UseAxes(f->use));
        w.field("use1", UseNames(f->use1));
        w.field("activates", TextList(f->activates));
        int n = 0;
        for (const ZelFuncApt* a = f->apt; a; a = a->next)
            w.field("apt." + Int(++n), (a->stmt ? Quote(FormalData(a->stmt).c_str()) : std::string("~")) + ", " +
                                           Quote(a->condition));
        w.foreign(st, header);
    }
    for (const ZelModeGroup* g = ZelListHead(p.groups); g; g = g->next) {
        std::string header = Keyed("group", g->name);
        w.section(header);
        w.field("initial", Quote(g->initial ? g->initial->name : nullptr));
        int n = 0;
        for (const ZelMember* m = g->first; m; m = m->next)
            w.field("member." + Int(++n), Quote(m->name) + ", " + Quote(m->component));
        w.foreign(st, header);
    }
    for (const ZelCtlTable* t = ZelListHead(p.tables); t; t = t->next) {
        std::string header = Keyed("table", t->name);
        w.section(header);
        w.field("columns", Int(t->columns));
        int n = 0;
        for (const ZelCtlTableEntry* e = t->first; e; e = e->next) {
            std::string row = FormatReal(e->index);
            for (int k = 0; k < t->columns; ++k) row += ", " + FormatReal(e->values ? e->values[k] : 0.0);
            w.field("row." + Int(++n), row);
        }
        w.foreign(st, header);
    }
    if (p.tape) {
        w.section("tape");
        w.fields(p.tape, kTapeFields);
        w.foreign(st, "tape");
    }
    for (const ZelGramSym* g = ZelListHead(p.grammar); g; g = g->next) {
        w.section("grammar-symbol");
        w.fields(g, kGramFields);
    }
    for (const ZelVarDef* d = ZelListHead(p.varDefs); d; d = d->next) {
        w.section(Keyed("variable-def", d->name));
        w.fields(d, kVarDefFields);
        const ZelValue* v = d->initial;
        if (v && v->kind == ZV_REAL) w.field("initial", "1, " + FormatReal(v->u.d));
        else if (v && v->kind == ZV_INT) w.field("initial", "2, " + Int(v->u.i));
        else if (v && v->kind == ZV_TEXT && v->u.s) w.field("initial", "3, " + Quote(v->u.s));
        else w.field("initial", "~");
        w.field("dims", Int(d->ndims));
        for (int k = 0; k < d->ndims && d->dims; ++k) {
            const ZelVarDim& m = d->dims[k];
            std::string t = Int(m.from) + ", " + Int(m.to) + ", " + Int(m.type) + ", " + Int(m.list) + ", " + Int(m.flags);
            for (int j = 0; j < m.nitems && m.items; ++j) t += ", " + Quote(m.items[j] ? m.items[j] : "");
            w.field("dim." + Int(k + 1), t);
        }
    }
    for (const ZelFreeVar* v = p.freeVars; v; v = v->next) {
        w.section("free-variable");
        w.fields(v, kFreeVarFields);
    }
    for (const ZelCeError* e = ZelListHead(p.ceErrors); e; e = e->next) {
        w.section("ce-error");
        w.fields(e, kCeErrorFields);
    }
    for (const ZelUserDialog* d = ZelListHead(p.dialogs); d; d = d->next) {
        std::string header = Keyed("user-dialog", d->name);
        w.section(header);
        w.fields(d, kDialogFields);
        int n = 0;
        for (const ZelDlgEntity* e = d->first; e; e = e->next)
            w.field("entity." + Int(++n), Int(e->type) + ", " + Int(e->row) + ", " + Int(e->column) + ", " +
                                              Int(e->size) + ", " + Quote(e->label) + ", " + Quote(e->macro) +
                                              ", " + Quote(e->variable) + ", " + Int(e->varType) + ", " +
                                              Quote(e->value) + ", " + Int(e->id));
        w.foreign(st, header);
    }
    if (p.listBlocks || p.prCols || p.prPage || p.ptHead || p.ptFoot || p.ptpHead || p.ptpFoot) {
        w.section("list-report");
        w.field("cols", Int(p.prCols));
        w.field("page", Int(p.prPage));
        int n = 0;
        for (const ZelListBlock* b = ZelListHead(p.listBlocks); b; b = b->next)
            w.field("block." + Int(++n), Quote(b->title) + ", " + Quote(b->variable) + ", " + Int(b->width) +
                                             ", " + Int(b->decimals));
        w.block("header", p.ptHead);
        w.block("footer", p.ptFoot);
        w.block("pageHeader", p.ptpHead);
        w.block("pageFooter", p.ptpFoot);
        w.foreign(st, "list-report");
    }
    for (const ZelRptTable* t = ZelListHead(p.reports.first); t; t = t->next) {
        std::string header = Keyed("report-table", t->name);
        w.section(header);
        w.field("outType", Int(t->outType));
        int n = 0;
        for (const ZelRptColumn* c = t->first; c; c = c->next) {
            std::string v = Quote(c->variable) + ", " + FormatReal(c->format) + ", " + FormatReal(c->width) + ", " +
                            Int(c->attribute);
            for (const ZelStrNode* part = ZelListHead(c->title); part; part = part->next) v += ", " + Quote(part->text);
            w.field("column." + Int(++n), v);
        }
        w.fields(t, {kReportFields.begin() + 1, kReportFields.end()});
        w.foreign(st, header);
    }
    for (const ZelMessage* m = ZelListHead(p.messages); m; m = m->next) {
        if (m->flags & ZMSG_SYSTEM) continue;
        std::string header = "message " + Quote(Int(m->id).c_str());
        w.section(header);
        w.fields(m, kMessageFields);
        w.foreign(st, header);
    }
    for (const ZelStrNode* n = ZelListHead(p.userSettings); n; n = n->next) {
        w.section("user-setting");
        w.field("line", Quote(n->text));
    }
    for (const ZelCeTool* t = p.ceTools; t; t = t->next) {
        w.section("ce-tool");
        w.fields(t, kCeToolFields);
    }
    for (const ZelCeOrigin* o = ZelListHead(p.ceOrigins); o; o = o->next) {
        std::string header = Keyed("ce-origin", o->name);
        w.section(header);
        w.field("index", Int(o->index));
        w.field("count", Int(o->count));
        std::string axes, values;
        for (int k = 0; k < o->count; ++k) {
            axes += (k ? ", " : "") + Quote(o->axes && o->axes[k] ? o->axes[k] : "");
            values += (k ? ", " : "") + FormatReal(o->values ? o->values[k] : 0.0);
        }
        w.field("axes", o->count ? axes : "~");
        w.field("values", o->count ? values : "~");
        w.foreign(st, header);
    }
    WriteMachine(w, ctx, st);
    for (const std::string& block : st->foreignSections) {
        w.line("");
        w.text() += block;
    }
}

// The machine sections; a machine left as a new context has it writes none.
void WriteMachine(Writer& w, GlVar ctx, const StoreState* st) {
    const ZelMachine& m = *ctx->mach;
    if (!m.components && !m.axes && !m.homes && m.units == 1 && m.zeroMode == -1 && !m.wplane.flags &&
        !m.wplane.naxes)
        return;
    w.section("machine");
    w.field("units", Int(m.units));
    w.field("zeroMode", Int(m.zeroMode));
    w.field("wplane.flags", Hex(m.wplane.flags));
    for (int k = 0; k < m.wplane.naxes && k < 3; ++k) {
        const ZelWPlaneAxis& a = m.wplane.axes[k];
        std::string name(a.name, strnlen(a.name, sizeof a.name));
        w.field("wplane.axis." + Int(k + 1), Quote(name.c_str()) + ", " + FormatReal(a.vec[0]) + ", " +
                                                 FormatReal(a.vec[1]) + ", " + FormatReal(a.vec[2]) + ", " +
                                                 FormatReal(a.min) + ", " + FormatReal(a.max) + ", " + FormatReal(a.step));
    }
    w.foreign(st, "machine");
    std::unordered_map<const ZelComponent*, const char*> names;
    for (const ZelComponent* c = ZelListHead(m.components); c; c = c->next)
        if (c->name) names[c] = c->name;
    for (const ZelComponent* c = ZelListHead(m.components); c; c = c->next) {
        if (!c->name) continue;
        std::string header = Keyed("component", c->name);
        w.section(header);
        w.fields(c, kComponentFields);
        auto mount = names.find(c->mount);
        w.field("mount", mount != names.end() ? Quote(mount->second) : "~");
        if (c->ref) w.fields(c->ref, kReferenceFields);
        w.foreign(st, header);
    }
    const auto& centres = zel::machine::State(ctx).centres;
    for (const ZelAxis* a = ZelListHead(m.axes); a; a = a->next) {
        if (!a->name) continue;
        std::string header = Keyed("axis", a->name);
        w.section(header);
        auto owner = names.find(a->component);
        w.field("component", owner != names.end() ? Quote(owner->second) : "~");
        w.fields(a, kAxisFields);
        // Discrete positions six to a line (curve axes hold x, y, z, i, j, k per point).
        for (int k = 0; a->discrete && k < a->ndiscrete; k += 6) {
            std::string d;
            for (int j = k; j < a->ndiscrete && j < k + 6; ++j) d += (j > k ? ", " : "") + FormatReal(a->discrete[j]);
            w.field("discrete." + Int(k / 6 + 1), d);
        }
        if (auto c = centres.find(a); c != centres.end())
            w.field("centre", FormatReal(c->second[0]) + ", " + FormatReal(c->second[1]) + ", " + FormatReal(c->second[2]));
        w.foreign(st, header);
    }
    for (const ZelHomeItem* i = m.homes; i; i = i->next) {
        const ZelHome* h = i->home;
        if (!h || !h->name) continue;
        std::string header = Keyed("home", h->name);
        w.section(header);
        for (int k = 0; k < h->count; ++k)
            w.field("entry." + Int(k + 1), Quote(h->axes[k]) + ", " + FormatReal(h->values[k]) + ", " + Int(h->priorities[k]));
        w.foreign(st, header);
    }
}

// The file's machine replaces the context's.
void ApplyMachine(GlVar ctx, MachineScratch& m) {
    auto& centres = zel::machine::State(ctx).centres;
    zel::machine::ClearMachine(ctx);
    m.released = true;  // the records are the machine's from here on
    ZelMachine* mach = ctx->mach;
    mach->units = m.units;
    mach->zeroMode = m.zeroMode;
    mach->wplane = m.wplane;
    std::unordered_map<std::string, ZelComponent*> byName;
    auto upper = [](std::string t) {
        for (char& c : t)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        return t;
    };
    for (ZelComponent* c : m.comps) {
        byName.emplace(upper(c->name), c);
        if (!mach->components) mach->components = c;
        else ZelListAppend(mach->components, c);
    }
    for (size_t k = 0; k < m.comps.size(); ++k) {
        auto it = m.mounts[k].empty() ? byName.end() : byName.find(upper(m.mounts[k]));
        m.comps[k]->mount = it != byName.end() ? it->second : nullptr;
    }
    for (size_t k = 0; k < m.axes.size(); ++k) {
        ZelAxis* a = m.axes[k];
        auto it = m.owners[k].empty() ? byName.end() : byName.find(upper(m.owners[k]));
        a->component = it != byName.end() ? it->second : nullptr;
        zel::machine::SetAxisValue(a, a->type == 2 ? a->home * 3.14159265358979323846 / 180 : a->home);
        if (!mach->axes) mach->axes = a;
        else ZelListAppend(mach->axes, a);
    }
    for (auto& [k, c] : m.centres) centres[m.axes[k]] = {c[0], c[1], c[2]};
    ZelHomeItem** tail = &mach->homes;
    for (ZelHome* h : m.homes) {
        ZelHomeItem* item = static_cast<ZelHomeItem*>(std::calloc(1, sizeof(ZelHomeItem)));
        if (!item) {  // the home is lost rather than leaked
            std::free(h->name);
            for (int i = 0; i < h->count; ++i) std::free(h->axes[i]);
            std::free(h->axes);
            std::free(h->values);
            std::free(h->priorities);
            std::free(h);
            continue;
        }
        item->home = h;
        *tail = item;
        tail = &item->next;
    }
    zel::machine::Build(ctx);
}

// The context's system message definitions (read from system.err) go before the file's.
void KeepSystemMessages(const ZelProject& from, ZelProject& to) {
    ZelMessage* first = nullptr;
    ZelMessage* last = nullptr;
    try {
        for (const ZelMessage* m = ZelListHead(from.messages); m; m = m->next) {
            if (!(m->flags & ZMSG_SYSTEM)) continue;
            ZelMessage* c = NewRecord<ZelMessage>();
            c->prev = last;
            if (last) last->next = c; else first = c;
            last = c;
            c->id = m->id;
            c->flags = m->flags;
            if (m->text) c->text = TextDup(m->text);
        }
    } catch (...) {
        while (first) {
            ZelMessage* n = first->next;
            FreeMessage(first);
            first = n;
        }
        throw;
    }
    if (!first) return;
    ZelMessage* head = ZelListHead(to.messages);
    last->next = head;
    if (head) head->prev = last;
    if (!to.messages) to.messages = last;
}

std::string Folder(const std::string& path) {
    size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash ? slash : 1);
}

std::string KindByName(const std::string& path) {
    size_t dot = path.rfind('.');
    std::string ext = dot == std::string::npos ? "" : path.substr(dot + 1);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == "lib") return "library";
    if (ext == "ce") return "emulator";
    return "post";
}

// Reads the whole file, bounded by the size limit (no stdio buffer: the text is read in one go).
// Reads the whole file into text. With split, the text is split into lines while it is read, a step
// of kReadStep bytes at a time, so that the split finds the bytes still in the cache; damage the split
// finds before the end comes in early (told only once the file is read whole, as read errors come
// first).
constexpr size_t kReadStep = 256u << 10;

bool ReadWhole(const std::string& path, FileText& text, LoadResult& res, Sections* split = nullptr,
               std::optional<Damaged>* early = nullptr) {
    struct stat sb{};
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        res.missing = true;
        res.problem = "cannot open";
        return false;
    }
    struct Closer {
        int fd;
        ~Closer() { close(fd); }
    } closer{fd};
    if (fstat(fd, &sb) != 0 || !S_ISREG(sb.st_mode)) {
        res.missing = true;
        res.problem = "cannot open";
        return false;
    }
    if (sb.st_size > kMaxFileSize) {
        res.problem = "file too large";
        return false;
    }
    // Not cleared first: every byte is read or the load fails. The terminator and the padding
    // after it let numbers be read eight bytes at a time (ParseRealPadded) and a line's '=' be
    // found sixteen at a time.
    text.size = static_cast<size_t>(sb.st_size);
    text.data.reset(new char[text.size + 1 + FileText::kPadding]);
    char* data = text.data.get();
    std::memset(data + text.size, 0, 1 + FileText::kPadding);
    if (split) split->begin(data, text.size);
    size_t got = 0;
    while (got < text.size) {
        ssize_t n = read(fd, data + got, std::min(text.size - got, split ? kReadStep : text.size));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
        // Up to a step boundary below what is read: a '\r' found there has its next byte read.
        if (split && !*early && got < text.size) {
            try {
                split->feed((got - 1) / Sections::kFeedStep * Sections::kFeedStep);
            } catch (const Damaged& d) {
                *early = d;
            }
        }
    }
    if (got != text.size) {
        res.problem = "read error";
        return false;
    }
    return true;
}

}  // namespace

LoadResult LoadProjectFile(GlVar ctx, const char* path) {
    LoadResult res;
    std::string file = ResolveExisting(path);
    FileText text;
    auto fail = [&]() {
        if (res.missing) Raise(ctx, kMsgCannotOpen, {path});
        else if (res.newer) Raise(ctx, kMsgNewerVersion, {path});
        else Raise(ctx, kMsgFileDamaged, {file + ", line " + std::to_string(res.line) + ": " + res.problem});
        return res;
    };
    Sections sections;
    std::optional<Damaged> early;
    if (!ReadWhole(file, text, res, &sections, &early)) return fail();
    auto scratch = std::make_unique<Scratch>();
    try {
        if (early) throw *early;
        sections.feed(text.size);
        sections.end(false);
        Builder(*scratch, ctx, Folder(file)).build(sections);
    } catch (const Damaged& d) {
        res.line = d.line;
        res.problem = d.what;
        res.newer = d.message == kMsgNewerVersion;
        return fail();
    }
    // The whole file is sound: it replaces the context's store.
    KeepSystemMessages(*ctx->prj, scratch->prj);
    ReplaceStore(ctx, scratch->prj);
    RelinkFunctions(ctx);  // USE entries point at their registers, not looked up by name per block
    StoreState& st = StoreState::Of(ctx);
    st.kind = scratch->kind;
    st.foreignKeys = std::move(scratch->foreignKeys);
    st.foreignSections = std::move(scratch->foreignSections);
    ZelCtxSettings* s = ctx->settings;
    const ZelCtxSettings& n = scratch->settings;
    s->CldataType = n.CldataType;
    s->NciKind = n.NciKind;
    s->machType = n.machType;
    s->checkList = n.checkList;
    s->outSpace = n.outSpace;
    s->leftToRight = n.leftToRight;
    s->defUnits = n.defUnits;
    s->emulator = scratch->kind == "emulator" ? 1 : 0;
    TextFree(s->machineModel);
    if (scratch->hasMachineModel) s->machineModel = TextDup(scratch->machineModel);
    TextAssign(s->projName, file.c_str());
    ApplyMachine(ctx, scratch->mach);
    res.ok = true;
    return res;
}

std::string ProjectText(GlVar ctx, const std::string& folder, const std::string& kind) {
    Writer w;
    WriteProjectText(w, ctx, folder, kind);
    return std::move(w.text());
}

bool SaveProjectFile(GlVar ctx, const char* path) {
    std::string target = path;
    StoreState& st = StoreState::Of(ctx);
    std::string kind = st.kind.empty() ? KindByName(target) : st.kind;
    std::string text = ProjectText(ctx, Folder(target), kind);
    AtomicFile f;
    if (!f.Open(target) || !f.Write(text) || !f.Commit()) {
        Raise(ctx, kMsgCannotWrite, {path});
        return false;
    }
    st.kind = kind;
    ctx->prj->modified = 0;
    return true;
}

bool ReadProjectSummary(const char* path, char** description, char** sample) {
    LoadResult res;
    FileText text;
    if (!ReadWhole(ResolveExisting(path), text, res)) return false;
    try {
        Sections sections(text, true);
        if (sections.list.empty() || sections.list[0].name != "project") return false;
        ZelDescription d{};
        ZelStrNode* user = nullptr;
        ZelStrNode* iso = nullptr;
        if (sections.list.size() > 1 && sections.list[1].name == "description") {
            Rec r(sections.list[1], sections.texts);
            try {
                r.fields(&d, kDescriptionFields);
            } catch (...) {
                StrListFree(d.user);
                StrListFree(d.isoCode);
                throw;
            }
            user = d.user;
            iso = d.isoCode;
        }
        std::string joined;
        for (ZelStrNode* n = iso; n; n = n->next) joined += std::string(n->text) + (n->next ? "\n" : "");
        if (description) *description = TextDup(user ? user->text : "");
        if (sample) *sample = TextDup(joined);
        StrListFree(user);
        StrListFree(iso);
        return true;
    } catch (const Damaged&) {
        return false;
    }
}

}  // namespace zel::project
