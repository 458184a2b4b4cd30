/*
 * Makes, copies, prints, tests and parses macro values and moves them between Value and heap
 * ZelValue records. The kind selects the member that carries the data, so most of the work is a
 * switch on it, with realCount telling how many entries of v belong to the geometric kinds.
 * toRecord and fromRecord mirror each other field by field, so a change to one needs its
 * counterpart in the other. The header's inline functions deal with numbers and pass the other
 * kinds on to this code.
 */
#include "lang/value.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace zel::lang {

Value Value::real(double x) {
    Value v;
    v.kind = ZV_REAL;
    v.d = x;
    return v;
}

Value Value::integer(int x) {
    Value v;
    v.kind = ZV_INT;
    v.i = x;
    return v;
}

Value Value::text(std::string t) {
    Value v;
    v.kind = ZV_TEXT;
    v.s = std::move(t);
    return v;
}

Value Value::none() {
    Value v;
    v.kind = ZV_NONE;
    return v;
}

Value Value::triple(int kind, double x, double y, double z) {
    Value v;
    v.kind = kind;
    v.v[0] = x;
    v.v[1] = y;
    v.v[2] = z;
    return v;
}

void assignOther(Value& dst, const Value& src) {
    dst = src;
}

// textForm, toRecord and fromRecord loop up to this count over arrays of reals, so a count above
// the 12 that Value::v holds would run past its end. Kinds answering 0 print as empty text and
// copy no reals.
int realCount(int kind) {
    switch (kind) {
    case ZV_POINT:
    case ZV_VECTOR:
        return 3;
    case ZV_MATRIX:
        return 12;
    case ZV_LINE:
        return 6;
    case ZV_CIRCLE:
        return 7;
    case ZV_PLANE:
    case ZV_QUATERNION:
        return 4;
    case ZV_ARC:
        return 12;
    default:
        return 0;
    }
}

namespace {

std::string fmt(const char* f, double x) {
    // The largest double prints with 309 digits before the point, so sign, point and six decimals
    // still fit.
    char buf[512];
    std::snprintf(buf, sizeof buf, f, x);
    return buf;
}

} // namespace

std::string textForm(const Value& v) {
    switch (v.kind) {
    case ZV_REAL:
        return fmt("%f", v.d);
    case ZV_INT:
        return std::to_string(v.i);
    case ZV_TEXT:
        return v.s;
    case ZV_POINTER:
        // Function, register, axis and component records start with their name.
        if (v.rec && (v.recKind == ZP_FUNCTION || v.recKind == ZP_REGISTER || v.recKind == ZP_AXIS ||
                      v.recKind == ZP_COMPONENT)) {
            // Reads the first member through a cast, so moving the name from the front of one of
            // these record types breaks this line without a compile error.
            const char* name = *static_cast<char* const*>(v.rec);
            return name ? name : "";
        }
        return {};
    case ZV_PROFILE:
        // The profile's plane sits in v[0] to v[3], but realCount answers 0 for this kind, hence a
        // case of its own.
        return fmt("%f", v.v[0]) + "," + fmt("%f", v.v[1]) + "," + fmt("%f", v.v[2]) + "," +
               fmt("%f", v.v[3]);
    default:
        break;
    }
    int n = realCount(v.kind);
    std::string out;
    for (int k = 0; k < n; ++k) {
        if (k) out += ',';
        out += fmt("%f", v.v[k]);
    }
    return out;
}

bool truthyOther(const Value& v) {
    switch (v.kind) {
    case ZV_REAL:
        return v.d != 0.0;
    case ZV_INT:
        return v.i != 0;
    case ZV_TEXT:
        return !v.s.empty();
    case ZV_NONE:
    case ZV_UNDEF:
        return false;
    default:
        // Geometric and pointer kinds are true whatever they hold, even a point at 0,0,0.
        return true;
    }
}

// Writes out only on success. " -2.5 " gives -2.5, while an empty text, "+" and "+-1" are refused.
bool readNumber(const std::string& text, double& out) {
    size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1])))
        --e;
    if (b == e) return false;
    size_t p = b;
    bool neg = false;
    if (text[p] == '+' || text[p] == '-') neg = text[p++] == '-';
    // from_chars reads C syntax in any locale; it refuses a sign, which is taken above.
    if (p == e || text[p] == '+' || text[p] == '-') return false;
    double x = 0;
    auto [end, ec] = std::from_chars(text.data() + p, text.data() + e, x, std::chars_format::general);
    // Parsing must reach the trimmed end: "12mm" stops at the m and fails, and "1e999" fails as
    // out of range.
    if (ec != std::errc() || end != text.data() + e) return false;
    // from_chars also accepts "inf" and "nan", which are not numbers of the language.
    for (size_t k = p; k < e; ++k)
        if (std::isalpha(static_cast<unsigned char>(text[k])) && text[k] != 'e' && text[k] != 'E')
            return false;
    out = neg ? -x : x;
    return true;
}

// The caller owns the result and releases it with freeRecord. Texts are copied, but rec pointers
// are shared with v.
ZelValue* toRecord(const Value& v) {
    auto* r = static_cast<ZelValue*>(std::calloc(1, sizeof(ZelValue)));
    if (!r) throw std::bad_alloc();
    r->kind = v.kind;
    switch (v.kind) {
    case ZV_REAL:
        r->u.d = v.d;
        break;
    case ZV_INT:
        r->u.i = v.i;
        break;
    case ZV_TEXT:
        // One zeroed byte more than the text supplies its terminator.
        r->u.s = static_cast<char*>(std::calloc(v.s.size() + 1, 1));
        if (!r->u.s) {
            std::free(r);
            throw std::bad_alloc();
        }
        std::memcpy(r->u.s, v.s.data(), v.s.size());
        break;
    case ZV_POINTER:
        r->u.p.rec = v.rec;
        r->u.p.recKind = v.recKind;
        break;
    case ZV_PROFILE:
        r->u.prof.points = v.recKind;
        r->u.prof.data = v.rec;
        for (int k = 0; k < 4; ++k)
            r->u.prof.plane[k] = v.v[k];
        break;
    default:
        for (int k = 0; k < realCount(v.kind); ++k)
            r->u.v[k] = v.v[k];
        break;
    }
    return r;
}

Value fromRecord(const ZelValue* r) {
    Value v;
    if (!r) return v;
    v.kind = r->kind;
    switch (r->kind) {
    case ZV_REAL:
        v.d = r->u.d;
        break;
    case ZV_INT:
        v.i = r->u.i;
        break;
    case ZV_TEXT:
        // Copied up to the first zero byte, so the record may be freed afterwards.
        v.s = r->u.s ? r->u.s : "";
        break;
    case ZV_POINTER:
        v.rec = r->u.p.rec;
        v.recKind = r->u.p.recKind;
        break;
    case ZV_PROFILE:
        v.recKind = r->u.prof.points;
        v.rec = r->u.prof.data;
        for (int k = 0; k < 4; ++k)
            v.v[k] = r->u.prof.plane[k];
        break;
    default:
        // An unknown kind becomes undefined before realCount is asked, so none of its reals are
        // read.
        if (r->kind < ZV_REAL || r->kind > ZV_QUATERNION) v.kind = ZV_UNDEF;
        for (int k = 0; k < realCount(v.kind); ++k)
            v.v[k] = r->u.v[k];
        break;
    }
    return v;
}

void freeRecord(ZelValue* r) {
    if (!r) return;
    // Other kinds keep different data in the same union, so u.s is a pointer to free only under
    // this kind.
    if (r->kind == ZV_TEXT) std::free(r->u.s);
    std::free(r);
}

} // namespace zel::lang
