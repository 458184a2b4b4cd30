// Formatting register values for NC output, and the names and texts around them.
#pragma once

#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "base/text.h"
#include "lang/eval.h"
#include "lang/value.h"
#include "zelrec.h"

namespace zel::post {

// A text kept in place up to N - 1 bytes (its end and the bytes past it, up to N, readable), a
// longer one in a string.
template <size_t N>
class InlineText {
public:
    static constexpr size_t kInline = N;
    InlineText() = default;
    InlineText(const InlineText&) = default;
    InlineText& operator=(const InlineText&) = default;
    InlineText(InlineText&& o) noexcept : size_(o.size_), long_(std::move(o.long_)) {
        std::memcpy(inline_, o.inline_, N);
        o.clear();
    }
    InlineText& operator=(InlineText&& o) noexcept {
        std::memcpy(inline_, o.inline_, N);
        size_ = o.size_;
        long_ = std::move(o.long_);
        o.clear();
        return *this;
    }
    InlineText& operator=(std::string_view s) {
        assign(s.data(), s.size());
        return *this;
    }
    InlineText& operator=(const std::string& s) { return *this = std::string_view(s); }
    InlineText& operator=(const char* s) { return *this = std::string_view(s); }

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const char* data() const { return size_ < N ? inline_ : long_.data(); }
    const char* c_str() const { return data(); }
    char operator[](size_t i) const { return data()[i]; }
    std::string_view view() const { return {data(), size_}; }
    std::string str() const { return std::string(data(), size_); }

    void clear() {
        size_ = 0;
        inline_[0] = 0;
    }
    void SetChar(char c) {
        inline_[0] = c;
        inline_[1] = 0;
        size_ = 1;
    }
    void assign(const char* s, size_t n) { Put(s, n, n); }
    // assign for an s whose first N bytes may be read, whatever n: a short text goes as one run.
    void AssignRun(const char* s, size_t n) { Put(s, n, N); }
    // The place of a short text of n bytes (below N), its end written: the caller writes the bytes.
    char* ShortPlace(size_t n) {
        inline_[n] = 0;
        size_ = n;
        return inline_;
    }
    void append(const char* s, size_t n) {
        size_t total = size_ + n;
        if (total < N) {
            std::memcpy(inline_ + size_, s, n);
            inline_[total] = 0;
        } else {
            if (size_ < N) long_.assign(inline_, size_);
            long_.append(s, n);
        }
        size_ = total;
    }
    void append(std::string_view s) { append(s.data(), s.size()); }
    void push_back(char c) { append(&c, 1); }

private:
    // The text s of n bytes; a short one is copied as its first `copy` bytes (n or N).
    [[gnu::always_inline]] void Put(const char* s, size_t n, size_t copy) {
        if (n < N) {
            std::memcpy(inline_, s, copy);
            inline_[n] = 0;
        } else {
            long_.assign(s, n);
        }
        size_ = n;
    }
    char inline_[N] = {};
    size_t size_ = 0;
    std::string long_;
};

// The texts of a block's words: addresses mostly a letter, values mostly a short number.
using AddressText = InlineText<16>;
using ValueText = InlineText<32>;

// Output flags of FormatValue.
enum : int {
    kNoLastValue = 0x1,  // preview: the register's last value is not updated
    kQuiet = 0x100,      // no warnings (a trial formatting)
    kLongDigits = 0x200, // digits the long way at any magnitude (what the quick way is checked against)
    kGeneralWay = 0x400, // the general steps at the common formats too (what their own way is checked against)
};

struct Formatted {
    std::string text;
    double absolute = 0;  // the value after table, formula and units (what an incremental register keeps)
    bool zero = false;    // the value is 0 after rounding
    bool warned = false;  // a warning was raised (or, with kQuiet, would have been)
};

// The output text of a number or text value by format f (null: "%.15g"), table link, register
// (incremental output) and flags; nullopt for a value that is neither. Warnings 56-59 name the
// register, else name, else the value. Without kNoLastValue an incremental register's lastValue is updated.
std::optional<Formatted> FormatValue(GlVar ctx, const lang::Value& v, const ZelFormat* f, const ZelTableLink* link,
                                     ZelRegister* reg, int flags, const char* name = nullptr);

// What FormatNumber tells besides the text (the fields of Formatted).
struct NumberForm {
    double absolute = 0;
    bool zero = false;
    bool warned = false;
};

// FormatValue for a number, the text written into text (whose storage is reused).
NumberForm FormatNumber(GlVar ctx, double v, const ZelFormat* f, const ZelTableLink* link, ZelRegister* reg,
                        int flags, const char* name, std::string& text);

// FormatNumber into a word's text.
NumberForm FormatNumber(GlVar ctx, double v, const ZelFormat* f, const ZelTableLink* link, ZelRegister* reg,
                        int flags, const char* name, ValueText& text);

// FormatNumber(ctx, v, f, nullptr, reg, kNoLastValue | kQuiet, nullptr, text) for a caller that has
// found f set, its formula null, no increments and no units to convert (ConvertUnits keeps v, so the
// value after them is v): whether it warned.
bool FormatCheckedWord(GlVar ctx, double v, const ZelFormat* f, ZelRegister* reg, ValueText& text);

// The text "%.15g" gives for v (shortest of fixed and exponent notation, 15 significant digits),
// made without the C library's formatted output.
std::string NumberText(double v);

// Step 3 of the formatting: INCH in and MM out multiplies by 25.4, MM in and INCH out divides.
double ConvertOtherUnits(const ZelFormat* f, double v);
inline double ConvertUnits(const ZelFormat* f, double v) {
    // Only INCH to MM and MM to INCH convert: units with the same first letter never do.
    if (!f->unitIn || !f->unitOut) return v;
    char in = f->unitIn[0], out = f->unitOut[0];
    if (in == out || AsciiUpper(in) == AsciiUpper(out)) return v;
    return ConvertOtherUnits(f, v);
}

// (space ? " " : "") + before + text + after; null texts are empty.
std::string FillValue(int space, const char* before, const char* after, const char* text);

// The name under which a register is written: "" for "@" names, cut at the first "#".
std::string AddressName(const char* name);

// Evaluates an expression text in the innermost running macro's environment (globals outside a
// run). False with the message to raise in err.
bool EvaluateText(GlVar ctx, const std::string& text, lang::Value& out, lang::EvalError& err);

}  // namespace zel::post
