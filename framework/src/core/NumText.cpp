/*
 * Converts between numbers and text independently of the process locale, and implements a typed
 * scanf-like scanner. Parsing has two stages: a prefix function measures how much of the input
 * belongs to the number, then the measured part is converted, saturated or wrapped for its
 * destination. The simple parsers and the scanner share these stages, so they agree on what a
 * number looks like. The scanner writes through targets that carry their own type and, for
 * buffers, their size, instead of trusting the format's length modifiers.
 */
#include "fw/NumText.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "CLocale.h"

namespace {

using fw::scan_detail::Kind;
using fw::scan_detail::Target;

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    // 99 is above every base used here, so a test such as "value < base" rejects other characters
    // without a separate check.
    return 99;
}

// word must be lower case, since only the input side is folded. The input needs no terminator
// within avail.
bool MatchNoCase(const char* p, std::size_t avail, const char* word) {
    const std::size_t n = std::strlen(word);
    if (avail < n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        char c = p[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != word[i]) return false;
    }
    return true;
}

// Length of the decimal floating-point prefix of p (at most avail bytes): sign, digits with an optional
// point, an exponent only when digits follow it; "inf", "infinity" and "nan". 0 when there is none.
std::size_t FloatPrefix(const char* p, std::size_t avail) {
    std::size_t i = 0;
    if (i < avail && (p[i] == '+' || p[i] == '-')) ++i;
    // The longer word is tried first; otherwise "infinity" would match as "inf" and leave "inity"
    // unread.
    if (MatchNoCase(p + i, avail - i, "infinity")) return i + 8;
    if (MatchNoCase(p + i, avail - i, "inf") || MatchNoCase(p + i, avail - i, "nan")) return i + 3;
    std::size_t digits = 0;
    while (i < avail && IsDigit(p[i])) {
        ++i;
        ++digits;
    }
    if (i < avail && p[i] == '.') {
        ++i;
        while (i < avail && IsDigit(p[i])) {
            ++i;
            ++digits;
        }
    }
    // A sign or a point alone is no number, but "5." and ".5" both are, because digits on either
    // side count.
    if (digits == 0) return 0;
    if (i < avail && (p[i] == 'e' || p[i] == 'E')) {
        // The exponent is probed with a separate index, so "2e+" gives length 1 and leaves "e+" in
        // the input.
        std::size_t j = i + 1;
        if (j < avail && (p[j] == '+' || p[j] == '-')) ++j;
        if (j < avail && IsDigit(p[j])) {
            while (j < avail && IsDigit(p[j]))
                ++j;
            i = j;
        }
    }
    return i;
}

// Integer prefix in base (0: decimal, octal with 0, hex with 0x). Returns the length consumed (0: none) and
// the magnitude saturated at ULLONG_MAX.
std::size_t IntPrefix(const char* p, std::size_t avail, int base, bool& negative,
                      unsigned long long& magnitude) {
    std::size_t i = 0;
    negative = false;
    magnitude = 0;
    if (i < avail && (p[i] == '+' || p[i] == '-')) {
        negative = p[i] == '-';
        ++i;
    }
    // An explicit base 16 accepts the 0x prefix as well, and the sign has already been passed, so
    // "-0x1F" gives magnitude 31.
    if ((base == 0 || base == 16) && i + 1 < avail && p[i] == '0' && (p[i + 1] == 'x' || p[i + 1] == 'X')) {
        if (i + 2 < avail && DigitValue(p[i + 2]) < 16) {
            i += 2;
            base = 16;
        } else {
            // "0x" without a hex digit: only the 0 belongs to the number.
            return i + 1;
        }
    } else if (base == 0) {
        base = (i < avail && p[i] == '0') ? 8 : 10;
    }
    bool overflow = false;
    const std::size_t digitsStart = i;
    while (i < avail && DigitValue(p[i]) < base) {
        const auto d = static_cast<unsigned long long>(DigitValue(p[i]));
        // Tests before multiplying, so the arithmetic cannot wrap. In base 10, with magnitude
        // 1844674407370955161, a next digit 5 just reaches ULLONG_MAX, while 6 sets overflow.
        if (magnitude > (ULLONG_MAX - d) / static_cast<unsigned long long>(base))
            overflow = true;
        else
            magnitude = magnitude * static_cast<unsigned long long>(base) + d;
        // Digits are consumed even after an overflow, so the caller resumes behind the whole
        // number and not in its middle.
        ++i;
    }
    if (i == digitsStart) return 0;
    if (overflow) magnitude = ULLONG_MAX;
    return i;
}

// Clamps to the range of T, whose negative side reaches one further than its positive side. For
// short, -32768 passes the check and -40000 becomes -32768.
template <class T> T SaturateSigned(bool negative, unsigned long long magnitude) {
    constexpr auto maxValue = static_cast<unsigned long long>(std::numeric_limits<T>::max());
    if (!negative) return magnitude > maxValue ? std::numeric_limits<T>::max() : static_cast<T>(magnitude);
    if (magnitude > maxValue + 1) return std::numeric_limits<T>::min();
    // Subtracting 1 before negating avoids overflow at the minimum: magnitude 32768 gives -32767 -
    // 1. For "-0" the subtraction wraps, the cast gives -1, and the result is 1 - 1 = 0.
    return static_cast<T>(-static_cast<long long>(magnitude - 1) - 1);
}

// Unsigned conversions of a negative number wrap as strtoul does.
template <class T> T WrapUnsigned(bool negative, unsigned long long magnitude) {
    // A negative 1 stored as a 16-bit unsigned short becomes 65535. Values too large for T lose
    // their high bits instead of saturating.
    return static_cast<T>(negative ? (0ull - magnitude) : magnitude);
}

// The target's kind sets the width written. signedConversion matters for signed targets alone,
// where it chooses saturation over wrapping; unsigned targets wrap in both cases. Returns false
// without writing when the target is not an integer.
bool StoreInteger(const Target& t, bool negative, unsigned long long magnitude, bool signedConversion) {
    switch (t.kind) {
    case Kind::Short:
        *static_cast<short*>(t.ptr) =
            signedConversion ? SaturateSigned<short>(negative, magnitude)
                             : static_cast<short>(WrapUnsigned<unsigned short>(negative, magnitude));
        return true;
    case Kind::UShort:
        *static_cast<unsigned short*>(t.ptr) = WrapUnsigned<unsigned short>(negative, magnitude);
        return true;
    case Kind::Int:
        *static_cast<int*>(t.ptr) = signedConversion
                                        ? SaturateSigned<int>(negative, magnitude)
                                        : static_cast<int>(WrapUnsigned<unsigned int>(negative, magnitude));
        return true;
    case Kind::UInt:
        *static_cast<unsigned int*>(t.ptr) = WrapUnsigned<unsigned int>(negative, magnitude);
        return true;
    case Kind::Long:
        *static_cast<long*>(t.ptr) =
            signedConversion ? SaturateSigned<long>(negative, magnitude)
                             : static_cast<long>(WrapUnsigned<unsigned long>(negative, magnitude));
        return true;
    case Kind::ULong:
        *static_cast<unsigned long*>(t.ptr) = WrapUnsigned<unsigned long>(negative, magnitude);
        return true;
    case Kind::LongLong:
        *static_cast<long long*>(t.ptr) =
            signedConversion ? SaturateSigned<long long>(negative, magnitude)
                             : static_cast<long long>(WrapUnsigned<unsigned long long>(negative, magnitude));
        return true;
    case Kind::ULongLong:
        *static_cast<unsigned long long*>(t.ptr) = WrapUnsigned<unsigned long long>(negative, magnitude);
        return true;
    default:
        return false;
    }
}

// terminate tells %s from %c: the former ends a buffer with NUL, the latter copies bare
// characters.
bool StoreText(const Target& t, const char* p, std::size_t n, bool terminate) {
    switch (t.kind) {
    case Kind::Buffer: {
        if (t.size == 0) return false;
        const std::size_t room = terminate ? t.size - 1 : t.size;
        // Text too long for the buffer is cut and still counts as stored. With size 4, "abcdef"
        // becomes "abc" when terminated and "abcd" when not.
        const std::size_t k = n < room ? n : room;
        std::memcpy(t.ptr, p, k);
        if (terminate) static_cast<char*>(t.ptr)[k] = '\0';
        return true;
    }
    case Kind::Char:
        // A single char has no room for a terminator, so it takes a one-character %c and refuses
        // %s.
        if (terminate || n != 1) return false;
        *static_cast<char*>(t.ptr) = *p;
        return true;
    case Kind::CString:
        *static_cast<CString*>(t.ptr) = CString(p, static_cast<int>(n));
        return true;
    case Kind::StdString:
        static_cast<std::string*>(t.ptr)->assign(p, n);
        return true;
    default:
        return false;
    }
}

} // namespace

CString fw::DoubleToText(double value) {
    return CString(FormatC("%.15g", value));
}

CString fw::FloatToText(float value) {
    return CString(FormatC("%.6g", static_cast<double>(value)));
}

double fw::AtoF(const char* text) {
    if (!text) return 0.0;
    while (IsSpace(*text))
        ++text;
    const std::size_t n = FloatPrefix(text, std::strlen(text));
    if (n == 0) return 0.0;
    // Converting just the measured prefix keeps strtod_l from accepting forms that FloatPrefix
    // does not, such as hexadecimal floats: "0x10" reads as 0.
    const std::string token(text, n);
    return strtod_l(token.c_str(), nullptr, detail::CLocale());
}

// Trailing text is ignored and a missing number gives 0, so "12abc" yields 12. Use ParseInt where
// bad input must be told apart from zero.
LONG fw::AtoL(const char* text) {
    if (!text) return 0;
    while (IsSpace(*text))
        ++text;
    bool negative = false;
    unsigned long long magnitude = 0;
    if (IntPrefix(text, std::strlen(text), 10, negative, magnitude) == 0) return 0;
    return SaturateSigned<LONG>(negative, magnitude);
}

int fw::AtoI(const char* text) {
    return static_cast<int>(AtoL(text));
}

// The whole text must be one number, with white space allowed around it: " 1.5 " succeeds, "1.5x"
// and "" fail. On failure value is left untouched.
bool fw::ParseDouble(const char* text, double& value) {
    if (!text) return false;
    while (IsSpace(*text))
        ++text;
    const std::size_t n = FloatPrefix(text, std::strlen(text));
    if (n == 0) return false;
    const char* rest = text + n;
    while (IsSpace(*rest))
        ++rest;
    if (*rest) return false;
    const std::string token(text, n);
    value = strtod_l(token.c_str(), nullptr, detail::CLocale());
    return true;
}

bool fw::ParseFloat(const char* text, float& value) {
    double d = 0.0;
    if (!ParseDouble(text, d)) return false;
    value = static_cast<float>(d);
    return true;
}

bool fw::ParseInt(const char* text, int& value) {
    if (!text) return false;
    while (IsSpace(*text))
        ++text;
    bool negative = false;
    unsigned long long magnitude = 0;
    const std::size_t n = IntPrefix(text, std::strlen(text), 10, negative, magnitude);
    if (n == 0) return false;
    const char* rest = text + n;
    while (IsSpace(*rest))
        ++rest;
    if (*rest) return false;
    // A number out of range still parses successfully, clamped to the nearest int.
    value = SaturateSigned<int>(negative, magnitude);
    return true;
}

// Converting NaN or an out-of-range double to int is undefined behaviour, so these cases are
// settled before the cast. Values in range are cut toward zero: -2.7 gives -2.
int fw::TruncToInt(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return INT_MAX;
    if (value <= -2147483648.0) return INT_MIN;
    return static_cast<int>(value);
}

// Returns the number of targets stored, not counting %n, or -1 for null arguments or input that
// ends before the first conversion. p and f walk the input and the format, and next picks the
// target. A mismatch stops the scan, keeping what was already stored. For example, "%3d%d" on
// "12345" stores 123 and 45 and returns 2.
int fw::scan_detail::Scan(const char* text, const char* format, const Target* targets, std::size_t count) {
    if (!text || !format) return -1;
    const char* p = text;
    const char* f = format;
    std::size_t next = 0;
    int stored = 0;
    bool converted = false;
    // A suppressed conversion also sets converted, so running out of input after one gives 0 and
    // not -1.
    const auto inputFailure = [&] { return converted ? stored : -1; };

    while (*f) {
        // White space in the format matches a run of any length in the input, including none.
        if (IsSpace(*f)) {
            while (IsSpace(*f))
                ++f;
            while (IsSpace(*p))
                ++p;
            continue;
        }
        if (*f != '%') {
            if (!*p) return inputFailure();
            if (*p != *f) return stored;
            ++p;
            ++f;
            continue;
        }
        ++f;
        bool suppress = false;
        if (*f == '*') {
            suppress = true;
            ++f;
        }
        std::size_t width = 0;
        while (IsDigit(*f))
            width = width * 10 + static_cast<std::size_t>(*f++ - '0');
        // Length modifiers are skipped without effect because the target's kind already fixes the
        // size.
        while (*f == 'h' || *f == 'l' || *f == 'L' || *f == 'q' || *f == 'j' || *f == 'z' || *f == 't')
            ++f;
        const char conv = *f;
        if (!conv) return stored;
        ++f;

        if (conv == '%') {
            while (IsSpace(*p))
                ++p;
            if (!*p) return inputFailure();
            if (*p != '%') return stored;
            ++p;
            continue;
        }
        // Reports the characters consumed so far. It takes a target but reads no input, so it
        // works at the end of the text and leaves stored and converted alone.
        if (conv == 'n') {
            if (!suppress) {
                if (next >= count) return stored;
                if (!StoreInteger(targets[next++], false, static_cast<unsigned long long>(p - text), true))
                    return stored;
            }
            continue;
        }
        // %c reads white space like any other character; the remaining conversions skip it first.
        if (conv != 'c') {
            while (IsSpace(*p))
                ++p;
        }
        if (!*p) return inputFailure();
        // The width limits what the conversion may look at, sign and 0x prefix included. A width
        // of 0 counts as no width.
        const std::size_t avail = width ? strnlen(p, width) : std::strlen(p);
        if (!suppress && next >= count) return stored;
        const Target* target = suppress ? nullptr : &targets[next];

        switch (conv) {
        case 'd':
        case 'i':
        case 'u':
        case 'x':
        case 'X':
        case 'o': {
            // %i detects the base from the prefix, so "010" reads as 8 there but as 10 with %d.
            const int base = conv == 'd' || conv == 'u' ? 10 : conv == 'i' ? 0 : conv == 'o' ? 8 : 16;
            bool negative = false;
            unsigned long long magnitude = 0;
            const std::size_t n = IntPrefix(p, avail, base, negative, magnitude);
            if (n == 0) return stored;
            if (target && !StoreInteger(*target, negative, magnitude, conv == 'd' || conv == 'i'))
                return stored;
            p += n;
            break;
        }
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G':
        case 'a':
        case 'A': {
            const std::size_t n = FloatPrefix(p, avail);
            if (n == 0) return stored;
            if (target) {
                // The copy ends where the width does: "%3f" on "3.14159" converts "3.1" and leaves
                // "4159".
                const std::string token(p, n);
                if (target->kind == Kind::Double)
                    *static_cast<double*>(target->ptr) = strtod_l(token.c_str(), nullptr, detail::CLocale());
                else if (target->kind == Kind::Float)
                    *static_cast<float*>(target->ptr) = strtof_l(token.c_str(), nullptr, detail::CLocale());
                else
                    return stored;
            }
            p += n;
            break;
        }
        case 's': {
            std::size_t n = 0;
            while (n < avail && !IsSpace(p[n]))
                ++n;
            if (target && !StoreText(*target, p, n, true)) return stored;
            p += n;
            break;
        }
        case 'c': {
            // %c needs its full width; fewer characters left count as the end of the input and
            // nothing is stored.
            const std::size_t want = width ? width : 1;
            if (avail < want) return inputFailure();
            if (target && !StoreText(*target, p, want, false)) return stored;
            p += want;
            break;
        }
        default:
            return stored;
        }
        converted = true;
        // next and stored move together after a successful store, so a suppressed field uses up no
        // target.
        if (target) {
            ++next;
            ++stored;
        }
    }
    return stored;
}
