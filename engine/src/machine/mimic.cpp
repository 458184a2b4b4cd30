#include "machine/mimic.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "base/heap.h"
#include "base/numtext.h"
#include "base/paths.h"
#include "core/callbacks.h"
#include "core/context.h"
#include "core/messages.h"

static_assert(sizeof(void*) == 8, "the motion record layout is fixed for 8-byte pointers");
static_assert(offsetof(MimicRecord, type) == 0 && offsetof(MimicRecord, engine) == 8 &&
              offsetof(MimicRecord, payload) == 16 && offsetof(MimicRecord, previous) == 24 &&
              offsetof(MimicRecord, next) == 32 && sizeof(MimicRecord) == 40);
static_assert(offsetof(MimicAxisData, name) == 0 && offsetof(MimicAxisData, value) == 16 &&
              offsetof(MimicAxisData, index) == 40 && sizeof(MimicAxisData) == 48);
static_assert(offsetof(MimicScalarData, value) == 0);
static_assert(offsetof(MimicValueData, key) == 8 && offsetof(MimicValueData, value) == 16);
static_assert(offsetof(MimicAttachData, object) == 0 && offsetof(MimicAttachData, parent) == 8);
static_assert(offsetof(MimicVectorData, object) == 0 && offsetof(MimicVectorData, x) == 8 &&
              offsetof(MimicVectorData, y) == 16 && offsetof(MimicVectorData, z) == 24);
static_assert(offsetof(MimicShowData, object) == 0 && offsetof(MimicShowData, show) == 8);
static_assert(offsetof(MimicAlphaData, object) == 0 && offsetof(MimicAlphaData, alpha) == 8);
static_assert(offsetof(MimicChainData, chain) == 0 && offsetof(MimicChainData, pocket) == 8 &&
              offsetof(MimicChainData, start) == 16 && offsetof(MimicChainData, stepDeg) == 24);

namespace zel::machine {

namespace {


enum class Payload { None, Axis, Scalar, Value, Attach, Vector, Show, Alpha, Chain, Unknown };

Payload payloadOf(int type) {
    switch (type) {
        case ZMIM_AXIS_INCREMENT:
        case ZMIM_AXIS_POSITION:
        case ZMIM_AXIS_TO_MINIMUM:
        case ZMIM_AXIS_TO_MAXIMUM: return Payload::Axis;
        case ZMIM_DELAY:
        case ZMIM_FEED:
        case ZMIM_STEP_LENGTH: return Payload::Scalar;
        case ZMIM_OBJECT_VALUE: return Payload::Value;
        case ZMIM_REFRESH:
        case ZMIM_REFRESH2:
        case ZMIM_REFRESH3: return Payload::None;
        case ZMIM_ATTACH: return Payload::Attach;
        case ZMIM_TRANSLATE:
        case ZMIM_COLOUR: return Payload::Vector;
        case ZMIM_VISIBILITY: return Payload::Show;
        case ZMIM_TRANSPARENCY: return Payload::Alpha;
        case ZMIM_CHAIN: return Payload::Chain;
        default: return Payload::Unknown;
    }
}

size_t payloadSize(Payload p) {
    switch (p) {
        case Payload::Axis: return sizeof(MimicAxisData);
        case Payload::Scalar: return sizeof(MimicScalarData);
        case Payload::Value: return sizeof(MimicValueData);
        case Payload::Attach: return sizeof(MimicAttachData);
        case Payload::Vector: return sizeof(MimicVectorData);
        case Payload::Show: return sizeof(MimicShowData);
        case Payload::Alpha: return sizeof(MimicAlphaData);
        case Payload::Chain: return sizeof(MimicChainData);
        default: return 0;
    }
}

// The text fields of a payload, in place.
std::vector<char**> texts(Payload p, void* data) {
    if (!data) return {};
    switch (p) {
        case Payload::Axis: return {&static_cast<MimicAxisData*>(data)->name};
        case Payload::Value: {
            auto* v = static_cast<MimicValueData*>(data);
            return {&v->key, &v->value};
        }
        case Payload::Attach: {
            auto* a = static_cast<MimicAttachData*>(data);
            return {&a->object, &a->parent};
        }
        case Payload::Vector: return {&static_cast<MimicVectorData*>(data)->object};
        case Payload::Show: return {&static_cast<MimicShowData*>(data)->object};
        case Payload::Alpha: return {&static_cast<MimicAlphaData*>(data)->object};
        case Payload::Chain: return {&static_cast<MimicChainData*>(data)->chain};
        default: return {};
    }
}

void freeList(MimicRecord* r) {
    while (r) {
        MimicRecord* next = r->next;
        FreeMimic(r);
        r = next;
    }
}

// The lists read from mimic files; the context owns them.
struct MimicFiles : ContextPart {
    std::vector<MimicRecord*> lists;
    ~MimicFiles() override {
        for (MimicRecord* r : lists) freeList(r);
    }
};

} // namespace

MimicRecord* NewMimic(int type, void* engine) {
    Payload p = payloadOf(type);
    if (p == Payload::Unknown) return nullptr;
    MimicRecord* r = NewRecord<MimicRecord>();
    r->type = type;
    r->engine = engine;
    if (size_t n = payloadSize(p)) {
        r->payload = std::calloc(1, n);
        if (!r->payload) {
            std::free(r);
            throw std::bad_alloc();
        }
    }
    return r;
}

MimicRecord* CopyMimic(const MimicRecord* r) {
    Payload p = payloadOf(r->type);
    if (p == Payload::Unknown) return nullptr;
    MimicRecord* c = NewMimic(r->type, nullptr);
    if (c->payload && r->payload) {
        std::memcpy(c->payload, r->payload, payloadSize(p));
        std::vector<char**> to = texts(p, c->payload);
        for (char** t : to) *t = nullptr; // nothing shared while the copy is half made
        std::vector<char**> from = texts(p, r->payload);
        try {
            for (size_t k = 0; k < to.size(); ++k)
                if (*from[k]) *to[k] = TextDup(*from[k]);
        } catch (...) {
            FreeMimic(c);
            throw;
        }
    }
    return c;
}

void FreeMimic(MimicRecord* r) {
    if (!r) return;
    for (char** t : texts(payloadOf(r->type), r->payload)) std::free(*t);
    std::free(r->payload);
    std::free(r);
}

void EmitMimic(MimicRecord* r) {
    struct Release {
        MimicRecord* r;
        ~Release() { FreeMimic(r); }
    } release{r};
    InvokeVoid(Callbacks().mimic, r);
}

namespace {

constexpr size_t kMaxFileSize = size_t(256) << 20;
constexpr size_t kMaxLine = size_t(1) << 20;
constexpr long kMaxRecords = 1000000;

struct Token {
    std::string text;
    bool quoted = false;
};

struct Damage {
    int line;
    std::string reason;
    int message = kMsgFileDamaged;
};

// Fields separated by blanks or tabs; texts in double quotes; '#' outside quotes starts a comment.
std::vector<Token> tokens(const std::string& line, int lineNo) {
    std::vector<Token> out;
    size_t k = 0;
    while (k < line.size()) {
        char c = line[k];
        if (c == ' ' || c == '\t') {
            ++k;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            size_t e = line.find('"', k + 1);
            if (e == std::string::npos) throw Damage{lineNo, "unterminated text"};
            out.push_back({line.substr(k + 1, e - k - 1), true});
            k = e + 1;
        } else {
            size_t e = k;
            while (e < line.size() && line[e] != ' ' && line[e] != '\t' && line[e] != '#' && line[e] != '"') ++e;
            out.push_back({line.substr(k, e - k), false});
            k = e;
        }
    }
    return out;
}

class LineReader {
public:
    LineReader(const std::vector<Token>& t, int lineNo) : t_(t), line_(lineNo) {}
    std::string text() {
        const Token& t = next("text");
        if (!t.quoted) fail("text expected: " + t.text);
        return t.text;
    }
    double real() {
        const Token& t = next("number");
        double v = 0;
        if (t.quoted || t.text.empty() || ParseReal(t.text.c_str(), v) != t.text.size())
            fail("number expected: " + t.text);
        return v;
    }
    int integer() {
        const Token& t = next("whole number");
        errno = 0;
        char* end = nullptr;
        long v = std::strtol(t.text.c_str(), &end, 10);
        if (t.quoted || t.text.empty() || *end || errno || v < INT_MIN || v > INT_MAX)
            fail("whole number expected: " + t.text);
        return static_cast<int>(v);
    }
    bool more() const { return k_ < t_.size(); }
    void end() {
        if (more()) fail("unexpected field: " + t_[k_].text);
    }
    [[noreturn]] void fail(const std::string& why) { throw Damage{line_, why}; }

private:
    const Token& next(const char* what) {
        if (k_ >= t_.size()) fail(std::string(what) + " missing");
        return t_[k_++];
    }
    const std::vector<Token>& t_;
    size_t k_ = 1;
    int line_;
};

bool keyword(const std::string& a, const char* b) {
    size_t n = std::strlen(b);
    if (a.size() != n) return false;
    for (size_t k = 0; k < n; ++k)
        if ((a[k] >= 'a' && a[k] <= 'z' ? a[k] - 32 : a[k]) != b[k]) return false;
    return true;
}

MimicRecord* parseRecord(GlVar ctx, const std::vector<Token>& t, int lineNo) {
    LineReader in(t, lineNo);
    const std::string& kw = t[0].text;
    if (t[0].quoted) in.fail("record name expected");
    struct Axis { const char* name; int type; bool value; };
    static const Axis kAxes[] = {{"AXIS_INC", ZMIM_AXIS_INCREMENT, true},
                                 {"AXIS_POS", ZMIM_AXIS_POSITION, true},
                                 {"AXIS_MIN", ZMIM_AXIS_TO_MINIMUM, false},
                                 {"AXIS_MAX", ZMIM_AXIS_TO_MAXIMUM, false}};
    MimicRecord* r = nullptr;
    auto make = [&](int type) {
        r = NewMimic(type, ctx);
        return r->payload;
    };
    try {
        const Axis* axis = nullptr;
        for (const Axis& a : kAxes)
            if (keyword(kw, a.name)) axis = &a;
        if (axis) {
            auto* d = static_cast<MimicAxisData*>(make(axis->type));
            d->name = TextDup(in.text());
            if (axis->value) d->value = in.real();
            if (in.more()) d->index = in.integer();
        } else if (keyword(kw, "DELAY") || keyword(kw, "FEED") || keyword(kw, "STEP")) {
            int type = keyword(kw, "DELAY") ? ZMIM_DELAY : keyword(kw, "FEED") ? ZMIM_FEED : ZMIM_STEP_LENGTH;
            static_cast<MimicScalarData*>(make(type))->value = in.real();
        } else if (keyword(kw, "VALUE")) {
            auto* d = static_cast<MimicValueData*>(make(ZMIM_OBJECT_VALUE));
            d->key = TextDup(in.text());
            d->value = TextDup(in.text());
        } else if (keyword(kw, "REFRESH")) {
            make(ZMIM_REFRESH);
        } else if (keyword(kw, "ATTACH")) {
            auto* d = static_cast<MimicAttachData*>(make(ZMIM_ATTACH));
            d->object = TextDup(in.text());
            d->parent = TextDup(in.text());
        } else if (keyword(kw, "TRANSLATE") || keyword(kw, "COLOR")) {
            auto* d = static_cast<MimicVectorData*>(make(keyword(kw, "COLOR") ? ZMIM_COLOUR : ZMIM_TRANSLATE));
            d->object = TextDup(in.text());
            d->x = in.real();
            d->y = in.real();
            d->z = in.real();
        } else if (keyword(kw, "SHOW")) {
            auto* d = static_cast<MimicShowData*>(make(ZMIM_VISIBILITY));
            d->object = TextDup(in.text());
            d->show = in.integer();
        } else if (keyword(kw, "ALPHA")) {
            auto* d = static_cast<MimicAlphaData*>(make(ZMIM_TRANSPARENCY));
            d->object = TextDup(in.text());
            d->alpha = in.real();
        } else if (keyword(kw, "CHAIN")) {
            auto* d = static_cast<MimicChainData*>(make(ZMIM_CHAIN));
            d->chain = TextDup(in.text());
            d->pocket = in.integer();
            d->start = in.real();
            d->stepDeg = in.real();
        } else {
            in.fail("unknown record " + kw);
        }
        in.end();
    } catch (...) {
        FreeMimic(r);
        throw;
    }
    return r;
}

// "#ZELMIMIC <major>[.<minor>]"
void checkHeader(const std::string& line) {
    static const char kTag[] = "#ZELMIMIC";
    if (line.compare(0, sizeof kTag - 1, kTag) != 0 || line.size() < sizeof kTag ||
        (line[sizeof kTag - 1] != ' ' && line[sizeof kTag - 1] != '\t'))
        throw Damage{1, "not a mimic file"};
    double version = 0;
    std::string v = line.substr(sizeof kTag);
    size_t b = v.find_first_not_of(" \t");
    size_t used = b == std::string::npos ? 0 : ParseReal(v.c_str() + b, version);
    if (!used || v.find_first_not_of(" \t", b + used) != std::string::npos || version < 1)
        throw Damage{1, "not a mimic file"};
    if (version >= 2) throw Damage{1, "", kMsgNewerVersion};
}

} // namespace

MimicRecord* ReadMimicFile(GlVar ctx, const char* path) {
    std::string name = ResolveExisting(path);
    std::ifstream f(name, std::ios::binary);
    if (!f) {
        Raise(ctx, kMsgCannotOpen, {path});
        return nullptr;
    }
    f.seekg(0, std::ios::end);
    std::streamoff size = f.tellg();
    f.seekg(0, std::ios::beg);
    MimicRecord* first = nullptr;
    MimicRecord* last = nullptr;
    try {
        if (size < 0) throw Damage{1, "unreadable"};
        if (static_cast<unsigned long long>(size) > kMaxFileSize) throw Damage{1, "file too large"};
        if (size == 0) return nullptr;
        std::string data(static_cast<size_t>(size), '\0');
        if (!f.read(data.data(), size)) throw Damage{1, "unreadable"};
        long count = 0;
        int lineNo = 0;
        size_t pos = 0;
        if (data.compare(0, 3, "\xEF\xBB\xBF") == 0) pos = 3;
        while (pos < data.size()) {
            size_t e = data.find('\n', pos);
            if (e == std::string::npos) e = data.size();
            std::string line = data.substr(pos, e - pos);
            pos = e + 1;
            ++lineNo;
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.size() > kMaxLine) throw Damage{lineNo, "line too long"};
            if (line.find('\0') != std::string::npos) throw Damage{lineNo, "binary data"};
            if (lineNo == 1) {
                checkHeader(line);
                continue;
            }
            std::vector<Token> t = tokens(line, lineNo);
            if (t.empty()) continue;
            if (++count > kMaxRecords) throw Damage{lineNo, "more than 1000000 records"};
            MimicRecord* r = parseRecord(ctx, t, lineNo);
            r->previous = last;
            if (last)
                last->next = r;
            else
                first = r;
            last = r;
        }
    } catch (const Damage& d) {
        freeList(first);
        std::string where = std::string(path) + ", line " + std::to_string(d.line);
        Raise(ctx, d.message, {d.message == kMsgNewerVersion ? where : where + ": " + d.reason});
        return nullptr;
    } catch (...) {
        freeList(first);
        throw;
    }
    if (!first) return nullptr;
    try {
        Part<MimicFiles>(ctx).lists.push_back(first);
    } catch (...) {
        freeList(first);
        throw;
    }
    return first;
}

bool ReleaseMimicFile(GlVar ctx, MimicRecord* first) {
    if (!first) return false;
    auto& lists = Part<MimicFiles>(ctx).lists;
    auto it = std::find(lists.begin(), lists.end(), first);
    if (it == lists.end()) return false;
    lists.erase(it);
    freeList(first);
    return true;
}

} // namespace zel::machine
