// Values of the macro language (kinds 1 to 15 of ZelValue) as the evaluator holds them, their text
// forms, truthiness and the conversion to and from the ZelValue records programs see.
#pragma once

#include <array>
#include <cstring>
#include <string>

#include "zelrec.h"

namespace zel::lang {

// The twelve reals of a value set to 0 by six 16-byte stores (a memset of this size becomes a
// string instruction, slow to start, on the hot paths that make values new).
inline void zeroReals(std::array<double, 12>& v) {
#if defined(__GNUC__)
    typedef double Pair __attribute__((vector_size(16)));
    const Pair z = {0, 0};
    for (size_t k = 0; k < 12; k += 2) std::memcpy(&v[k], &z, sizeof z);
#else
    v.fill(0);
#endif
}

struct Value {
    int kind = ZV_UNDEF;
    int i = 0;
    double d = 0;
    std::string s;
    std::array<double, 12> v; // all 0 in a new value
    void* rec = nullptr; // kind 5 record, kind 14 profile data (not owned)
    int recKind = 0;     // kind 5: ZP_*; kind 14: point count

    Value() { zeroReals(v); }

    static Value real(double x);
    static Value integer(int x);
    static Value text(std::string t);
    static Value none();
    static Value triple(int kind, double x, double y, double z); // point or vector

    bool isNumber() const { return kind == ZV_REAL || kind == ZV_INT; }
    double number() const { return kind == ZV_INT ? i : d; }
};

// dst = src (assignValue of the kinds that are not numbers).
void assignOther(Value& dst, const Value& src);
// Copies src into dst touching only what src's kind uses (the interpreter's hot path).
[[gnu::always_inline]] inline void assignValue(Value& dst, const Value& src) {
    if (&dst == &src) return;
    if (src.kind == ZV_INT) {
        dst.kind = ZV_INT;
        dst.i = src.i;
    } else if (src.kind == ZV_REAL) {
        dst.kind = ZV_REAL;
        dst.d = src.d;
    } else {
        assignOther(dst, src);
    }
}

// v as a new Value is (kind undefined, no number, no text, no reals, no record), keeping the text's
// storage for the next value.
[[gnu::always_inline]] inline void clearValue(Value& v) {
    v.kind = ZV_UNDEF;
    v.i = 0;
    v.d = 0;
    if (!v.s.empty()) v.s.clear();  // an empty text is left alone: no stores
    zeroReals(v.v);
    v.rec = nullptr;
    v.recKind = 0;
}

// clearValue but for the text, left as it is.
[[gnu::always_inline]] inline void clearValueButText(Value& v) {
    v.kind = ZV_UNDEF;
    v.i = 0;
    v.d = 0;
    zeroReals(v.v);
    v.rec = nullptr;
    v.recKind = 0;
}

// Number of reals a kind carries in v (0 for the scalar kinds).
int realCount(int kind);

// Text form: real %f, integer %d, text as is, points and vectors %f,%f,%f, others their reals joined by
// commas.
std::string textForm(const Value& v);

// IF, WHILE, AND, OR, NOT: numbers when not 0, texts when not empty; none and undefined false.
bool truthyOther(const Value& v);
inline bool truthy(const Value& v) {
    if (v.kind == ZV_REAL) return v.d != 0.0;
    if (v.kind == ZV_INT) return v.i != 0;
    return truthyOther(v);
}

// Whole text (blanks around allowed) is one real number in C syntax; the value in out.
bool readNumber(const std::string& text, double& out);

// A new ZelValue record on the engine heap; its text is an engine text.
ZelValue* toRecord(const Value& v);
Value fromRecord(const ZelValue* r);
// fromRecord(r) into out; a number touches only its kind and number (as assignValue).
[[gnu::always_inline]] inline void fromRecordInto(const ZelValue* r, Value& out) {
    if (r && r->kind == ZV_REAL) {
        out.kind = ZV_REAL;
        out.d = r->u.d;
    } else if (r && r->kind == ZV_INT) {
        out.kind = ZV_INT;
        out.i = r->u.i;
    } else {
        out = fromRecord(r);
    }
}
// Stores a number v in the record r in place when r holds a number too (true); false otherwise.
[[gnu::always_inline]] inline bool storeNumberInPlace(ZelValue* r, const Value& v) {
    if (r && r->kind == ZV_REAL && v.kind == ZV_REAL) {  // the usual case: a real over a real
        r->u.d = v.d;
        return true;
    }
    if (!r || !(r->kind == ZV_REAL || r->kind == ZV_INT) || !v.isNumber()) return false;
    if (r->kind != v.kind) std::memset(&r->u, 0, sizeof r->u);  // as a new record has it
    r->kind = v.kind;
    if (v.kind == ZV_INT)
        r->u.i = v.i;
    else
        r->u.d = v.d;
    return true;
}
// Frees a record made by toRecord (its text included).
void freeRecord(ZelValue* r);

} // namespace zel::lang
