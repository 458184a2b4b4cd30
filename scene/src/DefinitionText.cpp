#include "vexel/DefinitionText.h"

#include <bit>
#include <charconv>
#include <climits>
#include <cfloat>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "vexel/Math3d.h"

CString DefinitionIndent;

namespace {

// Files being read, innermost last. Constant-initialised, so it is there before any static
// constructor could open a file, and reached without a guard.
constinit std::vector<CDefinitionFile*> g_activeFiles;

inline std::vector<CDefinitionFile*>& ActiveFiles() { return g_activeFiles; }

void WriteScrambled(CArchive& ar, std::string line, bool lineEnd)
{
    ScrambleDefinitionLine(line);
    if (lineEnd)
        line += "\r\n";
    ar.WriteString(line.c_str());
}

// ' ', '\t', '\n', '\v', '\f' or '\r', by one table look-up.
struct ScanSpaceTable {
    bool space[256];
    constexpr ScanSpaceTable() : space()
    {
        for (const char c : {' ', '\t', '\n', '\v', '\f', '\r'})
            space[static_cast<unsigned char>(c)] = true;
    }
};
constexpr ScanSpaceTable kScanSpace;

inline bool IsScanSpace(char c) { return kScanSpace.space[static_cast<unsigned char>(c)]; }

inline bool IsDigit(char c) { return static_cast<unsigned char>(c - '0') <= 9; }

// n bytes copied; up to 16 by moves each of which reads and writes only within the n bytes.
[[gnu::always_inline]] inline void CopyBytes(char* to, const char* from, std::size_t n)
{
    if (n > 16) {
        std::memcpy(to, from, n);
    } else if (n >= 8) {
        std::uint64_t a, b;
        std::memcpy(&a, from, 8);
        std::memcpy(&b, from + n - 8, 8);
        std::memcpy(to, &a, 8);
        std::memcpy(to + n - 8, &b, 8);
    } else if (n >= 4) {
        std::uint32_t a, b;
        std::memcpy(&a, from, 4);
        std::memcpy(&b, from + n - 4, 4);
        std::memcpy(to, &a, 4);
        std::memcpy(to + n - 4, &b, 4);
    } else if (n >= 2) {
        std::uint16_t a, b;
        std::memcpy(&a, from, 2);
        std::memcpy(&b, from + n - 2, 2);
        std::memcpy(to, &a, 2);
        std::memcpy(to + n - 2, &b, 2);
    } else if (n == 1) {
        *to = *from;
    }
}

// Adds the decimal digits at q to mantissa, two at a time; returns the end of them. The second byte
// of a pair is read only when the first was a digit, so the scan stops at the terminator.
inline const char* AddDigits(const char* q, std::uint64_t& mantissa)
{
    for (;;) {
        const unsigned a = static_cast<unsigned char>(q[0]) - unsigned{'0'};
        if (a > 9)
            return q;
        const unsigned b = static_cast<unsigned char>(q[1]) - unsigned{'0'};
        if (b > 9) {
            mantissa = mantissa * 10 + a;
            return q + 1;
        }
        mantissa = mantissa * 100 + (a * 10 + b);
        q += 2;
    }
}

enum class FieldScan { Stored, Stop, Fallback };

// A decimal integer into an int, saturated at its range.
FieldScan ScanIntField(const char*& p, const fw::scan_detail::Target& t)
{
    if (t.kind != fw::scan_detail::Kind::Int)
        return FieldScan::Fallback;
    const char* q = p;
    const bool negative = *q == '-';
    if (*q == '+' || *q == '-')
        ++q;
    if (!IsDigit(*q))
        return FieldScan::Stop;
    long long magnitude = 0;
    for (; IsDigit(*q); ++q)
        if (magnitude <= static_cast<long long>(INT_MAX) + 1)
            magnitude = magnitude * 10 + (*q - '0');
    long long v = negative ? -magnitude : magnitude;
    if (v > INT_MAX)
        v = INT_MAX;
    else if (v < INT_MIN)
        v = INT_MIN;
    *static_cast<int*>(t.ptr) = static_cast<int>(v);
    p = q;
    return FieldScan::Stored;
}

// Bytes that may go on a number: a digit, a point or an exponent mark.
struct NumberTailTable {
    bool tail[256];
    constexpr NumberTailTable() : tail()
    {
        for (const char c : {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', '.', 'e', 'E'})
            tail[static_cast<unsigned char>(c)] = true;
    }
};
constexpr NumberTailTable kNumberTail;

// A number as %f writes one below ten, "d.dddddd", with no digit, point or exponent after it: its
// seven digits as one integer; the text holds at least 8 bytes at q before its terminator. The eight
// bytes are tested as one word, the point taken as a zero: with '0' taken from every byte, each is a
// digit when neither it nor it plus 0x76 has its high bit set. A borrow or carry out of a byte only
// reaches the bytes after it and only comes from a byte that is no digit, and that byte itself
// fails the test, so it cannot make a word pass.
// The seven digits of a number "d.dddddd" as one integer, from its eight bytes less '0' each (the
// point as a zero, the first digit in the lowest byte).
inline std::uint32_t JoinSevenDigits(std::uint64_t v)
{
    const auto first = static_cast<std::uint32_t>(v & 0xFF);
    // Neighbouring digits, pairs and fours joined by one multiplication each (no sum reaches the
    // field above it): "d0dddddd" as eight digits.
    v = ((v * (10 * 256 + 1)) >> 8) & 0x00FF00FF00FF00FFull;
    v = ((v * (100 * 65536 + 1)) >> 16) & 0x0000FFFF0000FFFFull;
    v = (v * ((std::uint64_t{10000} << 32) + 1)) >> 32;
    return static_cast<std::uint32_t>(v) - first * 9000000u;
}

inline bool SevenDigitNumberAt(const char* q, std::uint32_t& digits)
{
    if (q[1] != '.' || kNumberTail.tail[static_cast<unsigned char>(q[8])])
        return false;
    std::uint64_t w;
    std::memcpy(&w, q, 8);
    static_assert(std::endian::native == std::endian::little, "the first byte is the word's lowest");
    w ^= std::uint64_t{'.' ^ '0'} << 8; // the point to '0'
    const std::uint64_t v = w - 0x3030303030303030ull; // digit values, the first in the lowest byte
    if (((v | (v + 0x7676767676767676ull)) & 0x8080808080808080ull) != 0)
        return false;
    digits = JoinSevenDigits(v);
    return true;
}

// The same where end is the text's terminator (null: unknown, no fast path).
inline bool SevenDigitNumber(const char* q, const char* end, std::uint32_t& digits)
{
    return end && end - q >= 8 && SevenDigitNumberAt(q, digits);
}

// Exact powers of ten: 10^k is exact in a float up to k = 10 and in a double up to k = 22.
constexpr float kPow10f[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
static_assert(FLT_EVAL_METHOD == 0, "the exact quotient below needs float and double arithmetic as written");

// A decimal floating-point number (sign, digits with an optional point, an exponent when digits follow
// it) into a float or a double, correctly rounded as strtod does. A short number without exponent is the
// quotient of two exactly representable values, which one IEEE division rounds correctly; other numbers
// go to std::from_chars, and infinities, NaNs and values out of range the slow way.
[[gnu::always_inline]] inline FieldScan ScanFloatField(const char*& p, const char* end, const fw::scan_detail::Target& t)
{
    using fw::scan_detail::Kind;
    if (t.kind != Kind::Float && t.kind != Kind::Double)
        return FieldScan::Fallback;
    const char* q = p;
    const char* first = q;
    const bool negative = *q == '-';
    if (*q == '+')
        first = ++q;
    else if (*q == '-')
        ++q;
    // The common case: what the general path below gives for seven digits, six after the point.
    if (std::uint32_t seven; SevenDigitNumber(q, end, seven)) {
        if (t.kind == Kind::Float) {
            const float v = static_cast<float>(static_cast<std::int32_t>(seven)) / kPow10f[6];
            *static_cast<float*>(t.ptr) = negative ? -v : v;
        } else {
            const double v = static_cast<double>(static_cast<std::int32_t>(seven)) / kPow10[6];
            *static_cast<double*>(t.ptr) = negative ? -v : v;
        }
        p = q + 8;
        return FieldScan::Stored;
    }
    std::uint64_t mantissa = 0;
    const char* integral = q;
    q = AddDigits(q, mantissa);
    int digits = static_cast<int>(q - integral), fraction = 0;
    if (*q == '.') {
        const char* decimals = ++q;
        q = AddDigits(q, mantissa);
        fraction = static_cast<int>(q - decimals);
        digits += fraction;
    }
    if (digits == 0)
        return *q == 'i' || *q == 'I' || *q == 'n' || *q == 'N' ? FieldScan::Fallback : FieldScan::Stop;
    bool exponent = false;
    if (*q == 'e' || *q == 'E') {
        const char* e = q + 1;
        if (*e == '+' || *e == '-')
            ++e;
        if (IsDigit(*e)) {
            while (IsDigit(*e))
                ++e;
            q = e;
            exponent = true;
        }
    }
    if (!exponent && digits <= 19) {
        if (t.kind == Kind::Float && mantissa <= (1u << 24) && fraction <= 10) {
            const float v = static_cast<float>(mantissa) / kPow10f[fraction];
            *static_cast<float*>(t.ptr) = negative ? -v : v;
            p = q;
            return FieldScan::Stored;
        }
        if (t.kind == Kind::Double && mantissa <= (std::uint64_t{1} << 53) && fraction <= 22) {
            const double v = static_cast<double>(mantissa) / kPow10[fraction];
            *static_cast<double*>(t.ptr) = negative ? -v : v;
            p = q;
            return FieldScan::Stored;
        }
    }
    std::from_chars_result r;
    if (t.kind == Kind::Float)
        r = std::from_chars(first, q, *static_cast<float*>(t.ptr));
    else
        r = std::from_chars(first, q, *static_cast<double*>(t.ptr));
    if (r.ec != std::errc() || r.ptr != q)
        return FieldScan::Fallback;
    p = q;
    return FieldScan::Stored;
}

// The template walked character by character: for templates that are not kept in compiled form.
int WalkKeyTemplate(const char* text, const char* keyTemplate, const fw::scan_detail::Target* fields,
                    std::size_t count)
{
    const char* p = text;
    const char* f = keyTemplate;
    std::size_t next = 0;
    int stored = 0;
    for (;;) {
        const char fc = *f;
        if (fc != '%') {
            if (!fc)
                return stored;
            if (IsScanSpace(fc)) {
                do
                    ++f;
                while (IsScanSpace(*f));
                while (IsScanSpace(*p))
                    ++p;
                continue;
            }
            const char pc = *p;
            if (!pc)
                return stored > 0 ? stored : -1;
            if (pc != fc)
                return stored;
            ++p;
            ++f;
            continue;
        }
        const char* conv = f + 1;
        if (*conv == 'l')
            ++conv;
        bool isInt = false;
        switch (*conv) {
        case 'd':
            if (conv != f + 1)
                return fw::scan_detail::Scan(text, keyTemplate, fields, count);
            isInt = true;
            break;
        case 'f': case 'e': case 'g': case 'F': case 'E': case 'G':
            break;
        default:
            return fw::scan_detail::Scan(text, keyTemplate, fields, count);
        }
        while (IsScanSpace(*p))
            ++p;
        if (!*p)
            return stored > 0 ? stored : -1;
        if (next >= count)
            return stored;
        const FieldScan r = isInt ? ScanIntField(p, fields[next]) : ScanFloatField(p, nullptr, fields[next]);
        if (r == FieldScan::Fallback)
            return fw::scan_detail::Scan(text, keyTemplate, fields, count);
        if (r == FieldScan::Stop)
            return stored;
        ++next;
        ++stored;
        f = conv + 1;
    }
}

// A key template taken apart once into steps that give what the walk above gives. A white-space run
// before a conversion or at the end is left out (the conversion skips white space itself; at the end
// nothing follows that could see it); one before a literal run is the literal's leading skip.
struct KeyStep {
    enum Kind : unsigned char { Literal, Int, Float, Other } kind;
    bool skipSpace;       // a literal run after white space
    unsigned char offset; // of a literal run in the template
    unsigned char length;
    unsigned char floats; // of a float step: the float steps from it on that follow one another
};

struct CompiledKey {
    static constexpr std::size_t kMaxText = 95, kMaxSteps = 24;
    const char* key; // the template's address; its text below confirms a hit
    unsigned char steps;
    unsigned char head;      // template bytes before its first conversion
    unsigned char headSteps; // the steps they make
    bool fourFloats;         // after them four float steps, then literal steps only
    std::uint64_t headWord[2], headMask[2]; // a head of up to 16 bytes as two words and their bytes
    KeyStep step[kMaxSteps];
    char text[kMaxText + 1 + 8]; // null-padded, so 8 bytes can be read at any literal
};

// False (c unusable) when the template is too long or has too many steps to be kept.
bool CompileKey(const char* keyTemplate, CompiledKey& c)
{
    const std::size_t length = std::strlen(keyTemplate);
    if (length > CompiledKey::kMaxText)
        return false;
    std::memset(c.text, 0, sizeof c.text);
    std::memcpy(c.text, keyTemplate, length);
    c.steps = 0;
    const char* f = keyTemplate;
    bool space = false;
    while (*f) {
        if (IsScanSpace(*f)) {
            while (IsScanSpace(*f))
                ++f;
            space = true;
            continue;
        }
        if (c.steps == CompiledKey::kMaxSteps)
            return false;
        KeyStep& s = c.step[c.steps++];
        s.skipSpace = false;
        s.offset = 0;
        s.length = 0;
        s.floats = 0;
        if (*f != '%') {
            s.kind = KeyStep::Literal;
            s.skipSpace = space;
            s.offset = static_cast<unsigned char>(f - keyTemplate);
            while (*f && *f != '%' && !IsScanSpace(*f))
                ++f;
            s.length = static_cast<unsigned char>(f - keyTemplate - s.offset);
        } else {
            const char* conv = f + 1;
            if (*conv == 'l')
                ++conv;
            if (*conv == 'd' && conv == f + 1)
                s.kind = KeyStep::Int;
            else if (*conv && std::strchr("fegFEG", *conv))
                s.kind = KeyStep::Float;
            else
                s.kind = KeyStep::Other;
            if (s.kind == KeyStep::Other)
                break; // fw::ScanC takes over here
            f = conv + 1;
        }
        space = false;
    }
    const char* conversion = std::strchr(keyTemplate, '%');
    c.head = static_cast<unsigned char>(conversion ? conversion - keyTemplate : static_cast<long>(length));
    for (int i = 0; i < 2; ++i) {
        std::memcpy(&c.headWord[i], c.text + 8 * i, 8);
        const int bytes = c.head - 8 * i;
        c.headMask[i] = bytes >= 8 ? ~std::uint64_t{0} : bytes <= 0 ? 0 : (std::uint64_t{1} << (8 * bytes)) - 1;
    }
    c.headSteps = 0;
    while (c.headSteps < c.steps && c.step[c.headSteps].kind == KeyStep::Literal)
        ++c.headSteps;
    for (unsigned char i = c.steps, run = 0; i-- > 0;) {
        run = c.step[i].kind == KeyStep::Float ? static_cast<unsigned char>(run + 1) : 0;
        c.step[i].floats = run;
    }
    c.fourFloats = c.headSteps + 4 <= c.steps && c.step[c.headSteps].floats == 4;
    for (unsigned char i = c.headSteps + 4; c.fourFloats && i < c.steps; ++i)
        c.fourFloats = c.step[i].kind == KeyStep::Literal;
    c.key = keyTemplate;
    return true;
}

// True when the text begins with the n bytes of the template (null-padded by 8); the text has at
// least n bytes before its terminator at end.
inline bool BeginsWith(const char* text, const char* end, const char* padded, std::size_t n)
{
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t a, b;
        std::memcpy(&a, text + i, 8);
        std::memcpy(&b, padded + i, 8);
        if (a != b)
            return false;
    }
    if (i == n)
        return true;
    if (end - (text + i) >= 7) { // the terminator may be among the 8 bytes
        std::uint64_t a, b;
        std::memcpy(&a, text + i, 8);
        std::memcpy(&b, padded + i, 8);
        return ((a ^ b) & (~std::uint64_t{0} >> (8 * (8 - (n - i))))) == 0;
    }
    return std::memcmp(text + i, padded + i, n - i) == 0;
}

// True when the text begins with the template's bytes before its first conversion; the text has at
// least that many before its terminator at end. A head of up to 16 bytes is compared as two words
// where the text has 16 bytes up to its terminator.
inline bool BeginsWithHead(const char* text, const char* end, const CompiledKey& c)
{
    if (c.head > 16 || end - text < 15)
        return BeginsWith(text, end, c.text, c.head);
    std::uint64_t a, b;
    std::memcpy(&a, text, 8);
    std::memcpy(&b, text + 8, 8);
    return (((a ^ c.headWord[0]) & c.headMask[0]) | ((b ^ c.headWord[1]) & c.headMask[1])) == 0;
}

// Templates seen lately on this thread, by address. A hit is confirmed by the text, so a template
// built in storage that is later reused for another is never mistaken for it.
// Two entries per address class: two templates of one class used in turn are both kept. A template
// compiled anew takes the first entry, and the one there moves to the second.
// The table lies on the heap, made on a thread's first scan: thread-local storage is taken from every
// thread's stack, and threads with small stacks must still start.
constexpr std::size_t kCompiledKeySets = 128;
struct CompiledKeyTable {
    CompiledKey set[kCompiledKeySets][2];
};
// The table is reached through a plain pointer, which needs no initialisation test; its owner, whose
// destructor frees it when the thread ends, is touched only when the table is made.
constinit thread_local CompiledKeyTable* t_compiledKeys = nullptr;
struct CompiledKeyTableOwner {
    ~CompiledKeyTableOwner()
    {
        delete t_compiledKeys;
        t_compiledKeys = nullptr;
    }
};
thread_local CompiledKeyTableOwner t_compiledKeysOwner;

[[gnu::noinline, gnu::cold]] CompiledKeyTable& MakeCompiledKeyTable()
{
    [[maybe_unused]] CompiledKeyTableOwner* const owner = &t_compiledKeysOwner; // registers its destructor
    t_compiledKeys = new CompiledKeyTable(); // value-initialised: every entry empty
    return *t_compiledKeys;
}

inline CompiledKeyTable& CompiledKeys()
{
    CompiledKeyTable* table = t_compiledKeys;
    return table ? *table : MakeCompiledKeyTable();
}

// The second entry of the template's set, or the template compiled into the first.
[[gnu::noinline]] const CompiledKey* FindCompiledKeyOther(const char* keyTemplate, CompiledKey* set)
{
    if (set[1].key == keyTemplate && std::strcmp(set[1].text, keyTemplate) == 0)
        return &set[1];
    if (set[0].key)
        set[1] = set[0];
    set[0].key = nullptr;
    return CompileKey(keyTemplate, set[0]) ? &set[0] : nullptr;
}

// The template's compiled form, or null when it cannot be kept. The first entry of its set is
// looked at inline.
[[gnu::always_inline]] inline const CompiledKey* FindCompiledKey(const char* keyTemplate)
{
    const auto address = reinterpret_cast<std::uintptr_t>(keyTemplate);
    CompiledKey* set = CompiledKeys().set[(address ^ (address >> 5) ^ (address >> 11)) % kCompiledKeySets];
    if (set[0].key == keyTemplate && std::strcmp(set[0].text, keyTemplate) == 0)
        return &set[0];
    return FindCompiledKeyOther(keyTemplate, set);
}

// Float and double fields written as "d.dddddd" (after one blank at most, with an optional "-"), stored
// while the text at p holds them, up to n fields and up to the first of another kind; returns how many and
// moves p past them. The text holds 10 bytes per field at p before its terminator. Apart from the
// scan's other work, so that its few values stay in registers.
// Four float fields as a colour line holds them, "d.dddddd" each, the first after one blank at most
// and the others after exactly one: stored, with at moved past them, where the text holds just that
// (what the loop below stores for them); false, nothing stored, otherwise. The text holds 40 bytes
// at `at` before its terminator.
inline bool ScanFourSevenDigitFloats(const char*& at, const fw::scan_detail::Target* fields)
{
    using fw::scan_detail::Kind;
    if (fields[0].kind != Kind::Float || fields[1].kind != Kind::Float || fields[2].kind != Kind::Float ||
        fields[3].kind != Kind::Float)
        return false;
    const char* q = at + (*at == ' ');
    // The blanks between the numbers and no number byte after the last.
    if (((q[8] ^ ' ') | (q[17] ^ ' ') | (q[26] ^ ' ')) != 0 || kNumberTail.tail[static_cast<unsigned char>(q[35])])
        return false;
#if defined(__SSE2__)
    // Two numbers to a register, '0' taken from every byte but the point, which must be '.' (and
    // becomes a zero); every other byte must then be a digit.
    const __m128i base = _mm_setr_epi8('0', '.', '0', '0', '0', '0', '0', '0', '0', '.', '0', '0', '0', '0', '0', '0');
    const __m128i limit = _mm_setr_epi8(9, 0, 9, 9, 9, 9, 9, 9, 9, 0, 9, 9, 9, 9, 9, 9);
    const __m128i a = _mm_sub_epi8(_mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(q)),
                                                      _mm_loadl_epi64(reinterpret_cast<const __m128i*>(q + 9))),
                                   base);
    const __m128i b = _mm_sub_epi8(_mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(q + 18)),
                                                      _mm_loadl_epi64(reinterpret_cast<const __m128i*>(q + 27))),
                                   base);
    const __m128i digits =
        _mm_and_si128(_mm_cmpeq_epi8(_mm_min_epu8(a, limit), a), _mm_cmpeq_epi8(_mm_min_epu8(b, limit), b));
    if (_mm_movemask_epi8(digits) != 0xFFFF)
        return false;
    // Digit pairs (the first digit with its point: the digit alone), then threes and fours, then the
    // seven digits of each number; none of the sums leaves its lane.
    const __m128i pairWeights = _mm_setr_epi16(1, 10, 10, 10, 1, 10, 10, 10);
    const __m128i low = _mm_set1_epi16(0x00FF);
    const __m128i pa = _mm_add_epi16(_mm_mullo_epi16(_mm_and_si128(a, low), pairWeights), _mm_srli_epi16(a, 8));
    const __m128i pb = _mm_add_epi16(_mm_mullo_epi16(_mm_and_si128(b, low), pairWeights), _mm_srli_epi16(b, 8));
    const __m128i hundred = _mm_setr_epi16(100, 1, 100, 1, 100, 1, 100, 1);
    const __m128i groups = _mm_packs_epi32(_mm_madd_epi16(pa, hundred), _mm_madd_epi16(pb, hundred));
    const __m128i sevens = _mm_madd_epi16(groups, _mm_setr_epi16(10000, 1, 10000, 1, 10000, 1, 10000, 1));
    const __m128 v = _mm_div_ps(_mm_cvtepi32_ps(sevens), _mm_set1_ps(kPow10f[6]));
    _mm_store_ss(static_cast<float*>(fields[0].ptr), v);
    _mm_store_ss(static_cast<float*>(fields[1].ptr), _mm_shuffle_ps(v, v, 1));
    _mm_store_ss(static_cast<float*>(fields[2].ptr), _mm_shuffle_ps(v, v, 2));
    _mm_store_ss(static_cast<float*>(fields[3].ptr), _mm_shuffle_ps(v, v, 3));
#else
    if (((q[1] ^ '.') | (q[10] ^ '.') | (q[19] ^ '.') | (q[28] ^ '.')) != 0)
        return false;
    std::uint64_t v[4];
    std::uint64_t bad = 0;
    for (int i = 0; i < 4; ++i) {
        std::uint64_t w;
        std::memcpy(&w, q + 9 * i, 8);
        v[i] = (w ^ (std::uint64_t{'.' ^ '0'} << 8)) - 0x3030303030303030ull;
        bad |= v[i] | (v[i] + 0x7676767676767676ull);
    }
    if ((bad & 0x8080808080808080ull) != 0)
        return false;
    for (int i = 0; i < 4; ++i)
        *static_cast<float*>(fields[i].ptr) =
            static_cast<float>(static_cast<std::int32_t>(JoinSevenDigits(v[i]))) / kPow10f[6];
#endif
    at = q + 35;
    return true;
}

[[gnu::noinline]] unsigned ScanSevenDigitFloats(const char*& p, const fw::scan_detail::Target* fields, unsigned n)
{
    const char* at = p;
    unsigned i = 0;
    if (n >= 4 && ScanFourSevenDigitFloats(at, fields))
        i = 4;
    for (; i < n; ++i) {
        const fw::scan_detail::Kind kind = fields[i].kind;
        if (kind != fw::scan_detail::Kind::Float && kind != fw::scan_detail::Kind::Double)
            break;
        // A blank at q fails the digit test as well.
        const char* q = at + (*at == ' ');
        const bool negative = *q == '-';
        q += negative;
        std::uint32_t seven;
        if (!SevenDigitNumberAt(q, seven))
            break;
        // What the field scan stores for the number.
        if (kind == fw::scan_detail::Kind::Float) {
            const float v = static_cast<float>(static_cast<std::int32_t>(seven)) / kPow10f[6];
            *static_cast<float*>(fields[i].ptr) = negative ? -v : v;
        } else {
            const double v = static_cast<double>(static_cast<std::int32_t>(seven)) / kPow10[6];
            *static_cast<double*>(fields[i].ptr) = negative ? -v : v;
        }
        at = q + 8;
    }
    p = at;
    return i;
}

// The low n bytes of a word (n < 8).
constexpr std::uint64_t kLowBytes[8] = {0,
                                        0xFFull,
                                        0xFFFFull,
                                        0xFFFFFFull,
                                        0xFFFFFFFFull,
                                        0xFFFFFFFFFFull,
                                        0xFFFFFFFFFFFFull,
                                        0xFFFFFFFFFFFFFFull};

// The text (null-terminated at end) scanned by the template.
[[gnu::always_inline]] inline int ScanKeyFields(const char* text, const char* end, const char* keyTemplate,
                                                const fw::scan_detail::Target* fields, std::size_t count)
{
    const CompiledKey* c = FindCompiledKey(keyTemplate);
    if (!c)
        return WalkKeyTemplate(text, keyTemplate, fields, count);
    // Taken once: the entry lies in thread-local storage, whose address may cost a call each time.
    const char* const keyText = c->text;
    const KeyStep* const last = c->step + c->steps;
    const char* p = text;
    const KeyStep* s = c->step;
    // Where the text begins with the template's own bytes up to its first conversion (as a writer
    // with that template puts them), its literal steps are passed at once: every white-space run
    // they hold meets the same run in the text, followed by the same literal byte.
    if (const std::size_t head = c->head; head > 0 && static_cast<std::size_t>(end - text) >= head &&
                                          BeginsWithHead(text, end, *c)) {
        p = text + head;
        s += c->headSteps;
        // Four float fields and only literal text after them (a colour line): once the four are
        // stored, what follows cannot change the count, so the usual numbers end the scan here.
        if (c->fourFloats && count == 4 && end - p >= 40) {
            const char* q = p;
            if (ScanFourSevenDigitFloats(q, fields))
                return 4;
        }
    }
    std::size_t next = 0;
    int stored = 0;
    for (; s != last; ++s) {
        if (s->kind == KeyStep::Literal) {
            if (s->skipSpace)
                while (IsScanSpace(*p))
                    ++p;
            const char* literal = keyText + s->offset;
            const unsigned n = s->length;
            // Up to 8 bytes in one comparison where the text has them; the terminator may be among them.
            if (n <= 8 && end - p >= 7) {
                std::uint64_t a, b;
                std::memcpy(&a, p, 8);
                std::memcpy(&b, literal, 8);
                if (((a ^ b) & (n == 8 ? ~std::uint64_t{0} : kLowBytes[n])) == 0) {
                    p += n;
                    continue;
                }
            }
            for (unsigned i = 0; i < n; ++i)
                if (p[i] != literal[i]) // the literal holds no null, so the text's end lands here
                    return p[i] ? stored : (stored > 0 ? stored : -1);
            p += n;
            continue;
        }
        if (s->kind == KeyStep::Other)
            return fw::scan_detail::Scan(text, keyTemplate, fields, count);
        if (s->kind == KeyStep::Float) {
            // The usual numbers of float fields, each after one blank at most: what the path below
            // gives, for the float steps that follow one another. Each takes at most 10 bytes, so
            // where the text holds 10 per step, none needs its own test of the end.
            const unsigned run = s->floats;
            unsigned taken = 0;
            if (end - p >= static_cast<std::ptrdiff_t>(10 * run)) {
                const std::size_t left = count - next;
                taken = ScanSevenDigitFloats(p, fields + next, left < run ? static_cast<unsigned>(left) : run);
                next += taken;
                stored += static_cast<int>(taken);
            } else {
                for (; taken < run && next < count && fields[next].kind == fw::scan_detail::Kind::Float; ++taken) {
                    const char* q = p + (*p == ' ');
                    if (IsScanSpace(*q))
                        break;
                    const bool negative = *q == '-';
                    q += negative;
                    std::uint32_t seven;
                    if (!SevenDigitNumber(q, end, seven))
                        break;
                    const float v = static_cast<float>(static_cast<std::int32_t>(seven)) / kPow10f[6];
                    *static_cast<float*>(fields[next].ptr) = negative ? -v : v;
                    p = q + 8;
                    ++next;
                    ++stored;
                }
            }
            if (taken > 0) {
                s += taken - 1; // the loop steps on to the first step not taken
                continue;
            }
        }
        while (IsScanSpace(*p))
            ++p;
        if (!*p)
            return stored > 0 ? stored : -1;
        if (next >= count)
            return stored;
        const FieldScan r =
            s->kind == KeyStep::Int ? ScanIntField(p, fields[next]) : ScanFloatField(p, end, fields[next]);
        if (r == FieldScan::Fallback)
            return fw::scan_detail::Scan(text, keyTemplate, fields, count);
        if (r == FieldScan::Stop)
            return stored;
        ++next;
        ++stored;
    }
    return stored;
}

} // namespace

int ScanDefinitionKeyFields(const char* text, const char* keyTemplate, const fw::scan_detail::Target* fields,
                            std::size_t count)
{
    if (!text || !keyTemplate)
        return -1;
    return ScanKeyFields(text, text + std::strlen(text), keyTemplate, fields, count);
}

void WriteDefinitionLine(CArchive& ar, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::string text = fw::FormatCV(format, args);
    va_end(args);

    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            WriteScrambled(ar, text.substr(start), false);
            break;
        }
        WriteScrambled(ar, text.substr(start, end - start), true);
        start = end + 2;
    }
}

void WritePlainDefinitionLine(CArchive& ar, const char* text) { ar.WriteString(text); }

// ---- CDefinitionFile -----------------------------------------------------------------------------

CDefinitionFile::CDefinitionFile() : m_shared(true) {}

CDefinitionFile::CDefinitionFile(CArchive& ar) : m_ar(&ar)
{
    // A file bound to the same archive before this one gives back what it has taken ahead, so this
    // one reads on from where that one stopped.
    for (CDefinitionFile* other : ActiveFiles())
        if (other->m_ar == &ar)
            other->ReturnBufferedLines();
    ActiveFiles().push_back(this);
    s_innermost = this;
    s_innermostArchive = &ar;
}

CDefinitionFile::~CDefinitionFile()
{
    if (m_shared)
        return;
    ReturnBufferedLines();
    auto& files = ActiveFiles();
    for (auto it = files.begin(); it != files.end(); ++it)
        if (*it == this) {
            files.erase(it);
            break;
        }
    s_innermost = files.empty() ? nullptr : files.back();
    s_innermostArchive = files.empty() ? nullptr : files.back()->m_ar;
}

CDefinitionFile& CDefinitionFile::OfOther(CArchive& ar)
{
    auto& files = ActiveFiles();
    for (auto it = files.rbegin(); it != files.rend(); ++it)
        if ((*it)->m_ar == &ar)
            return **it;
    static CDefinitionFile shared;
    if (shared.m_ar != &ar)
        shared.Rebind(ar);
    return shared;
}

void CDefinitionFile::Rebind(CArchive& ar)
{
    m_ar = &ar;
    m_lineNumber = 0;
    m_atEnd = false;
    m_hasPushBack = false;
    m_pushBackStored = false;
    SetRoomLimit();
    m_pushBack.Empty();
    m_failure.Empty();
}

void CDefinitionFile::ReturnBufferedLines()
{
    if (m_next != m_taken)
        m_ar->GiveBackBufferedLines(static_cast<std::size_t>(m_taken - m_next));
    m_next = m_taken = m_roomLimit = nullptr;
}

bool CDefinitionFile::TakeBufferedLines()
{
    std::size_t n;
    if (!m_ar->TakeBufferedLines(m_next, n)) {
        m_next = m_taken = m_roomLimit = nullptr;
        return false;
    }
    m_taken = m_next + n;
    SetRoomLimit();
    if (m_buffer.size() < n + 16)
        m_buffer.resize(n + 16);
    return true;
}

bool CDefinitionFile::ReadLineOther(const char*& text, std::size_t& length)
{
    if (m_hasPushBack || m_shared)
        return ReadPushedBackOrShared(text, length);
    if (m_atEnd)
        return false;
    // Lines are taken from the archive a buffer at a time and decoded where they lie, each line's end
    // found as it is decoded; a line across a refill comes the archive's way.
    if (m_next != m_taken || TakeBufferedLines()) {
        DecodeTakenLine(text, length);
        SetRoomLimit(); // the first line decides the file's kind
        return true;
    }
    const char* stored;
    std::size_t n;
    if (!m_ar->ReadLine(stored, n)) {
        m_atEnd = true;
        return false;
    }
    ++m_lineNumber;
    if (m_buffer.size() < n + 16)
        m_buffer.resize(n + 16);
    // Decoded straight from the archive's buffer: no copy per line.
    n = UnscrambleDefinitionLine(stored, n, m_buffer.data(), m_codec);
    m_buffer[n] = '\0';
    text = m_buffer.data();
    length = n;
    return true;
}

bool CDefinitionFile::ReadPushedBackOrShared(const char*& text, std::size_t& length)
{
    const char* stored = nullptr;
    std::size_t n = 0;
    if (m_hasPushBack) {
        m_hasPushBack = false;
        SetRoomLimit();
        if (!m_pushBackStored) {
            text = m_pushBack.GetString();
            length = static_cast<std::size_t>(m_pushBack.GetLength());
            return true;
        }
        m_pushBackStored = false;
        stored = m_pushBack.GetString();
        n = static_cast<std::size_t>(m_pushBack.GetLength());
    } else {
        if (m_atEnd || !m_ar->ReadLine(stored, n)) {
            m_atEnd = true;
            return false;
        }
        ++m_lineNumber;
    }
    if (m_buffer.size() < n + 16)
        m_buffer.resize(n + 16);
    if (m_shared) {
        std::string line(stored, n);
        UnscrambleDefinitionLine(line);
        n = line.size();
        std::memcpy(m_buffer.data(), line.data(), n);
    } else {
        n = UnscrambleDefinitionLine(stored, n, m_buffer.data(), m_codec);
    }
    m_buffer[n] = '\0';
    text = m_buffer.data();
    length = n;
    return true;
}

namespace {

// The next line of the file copied into line; empty at the end of the file.
[[gnu::always_inline]] inline bool ReadLineInto(CDefinitionFile& file, CString& line)
{
    const char* text;
    std::size_t n;
    if (!file.ReadLine(text, n)) {
        line.Empty();
        return false;
    }
    CopyBytes(line.GetBufferSetLength(static_cast<int>(n)), text, n);
    return true;
}

} // namespace

bool CDefinitionFile::ReadLine(CString& line) { return ReadLineInto(*this, line); }

bool CDefinitionFile::ReadStoredLine(CString& line)
{
    ReturnBufferedLines();
    if (m_atEnd || !m_ar->ReadString(line)) {
        m_atEnd = true;
        line.Empty();
        return false;
    }
    ++m_lineNumber;
    return true;
}

bool CDefinitionFile::ReadPlainHeaderLine(CString& line)
{
    if (m_hasPushBack || !ReadStoredLine(line))
        return false;
    if (line.Left(2) == "//")
        return true;
    m_pushBack = line;
    m_hasPushBack = true;
    m_roomLimit = nullptr;
    m_pushBackStored = true;
    line.Empty();
    return false;
}

void CDefinitionFile::PushBack(const CString& line)
{
    m_pushBack = line;
    m_hasPushBack = true;
    m_roomLimit = nullptr;
    m_pushBackStored = false;
}

void CDefinitionFile::Fail(const char* what)
{
    if (!m_failure.IsEmpty())
        return;
    m_failure.Format("line %d: %s", m_lineNumber, what ? what : "");
}

// ---- helpers -------------------------------------------------------------------------------------

namespace {

// The next decoded line without its leading white space (that of CString::TrimLeft).
[[gnu::always_inline]] inline bool ReadTrimmed(CDefinitionFile& file, const char*& text, std::size_t& length)
{
    if (!file.ReadLine(text, length))
        return false;
    // Walked with a copy of its own: text has its address taken by the read, so it lives in memory.
    const char* p = text;
    const char* end = p + length;
    // Indentation (tabs are stored as four blanks): the blanks among the first eight bytes counted in
    // one word, any more four at a time; then white space byte by byte.
    static constexpr char kFourBlanks[4] = {' ', ' ', ' ', ' '};
    if (length >= 8) {
        std::uint64_t w;
        std::memcpy(&w, p, 8);
        static_assert(std::endian::native == std::endian::little, "the first byte is the word's lowest");
        const std::uint64_t other = w ^ 0x2020202020202020ull;
        p += other ? static_cast<unsigned>(__builtin_ctzll(other)) / 8 : 8;
        if (!other)
            while (end - p >= 4 && std::memcmp(p, kFourBlanks, 4) == 0)
                p += 4;
    } else {
        while (end - p >= 4 && std::memcmp(p, kFourBlanks, 4) == 0)
            p += 4;
    }
    while (IsScanSpace(*p)) // the terminator after the line ends the run at the latest
        ++p;
    text = p;
    length = static_cast<std::size_t>(end - p);
    return true;
}

#if defined(__SSE2__)
// The first "<" of the length (16 or more) bytes at s whose first 16 hold none: the next 16 bytes, or
// the last 16 of a shorter text (those it shares with the first hold no "<"), are looked at at once,
// what follows them by memchr. Null when there is none.
[[gnu::noinline]] const char* FindOpenAfterHead(const char* s, std::size_t length)
{
    const char* next = length >= 32 ? s + 16 : s + length - 16;
    const auto opens = static_cast<unsigned>(_mm_movemask_epi8(
        _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(next)), _mm_set1_epi8('<'))));
    if (opens)
        return next + __builtin_ctz(opens);
    return length > 32 ? static_cast<const char*>(std::memchr(s + 32, '<', length - 32)) : nullptr;
}
#endif

// The text between the first "<" and the last ">" of the length bytes at s, blanks and tabs removed
// at its ends, copied once into out's own buffer. False when there is no such pair.
[[gnu::always_inline]] inline bool ExtractToLast(const char* s, std::size_t length, CString& out)
{
    // The first "<" looked for 16 bytes at a time in the first 32 where the text holds 16 (it mostly
    // lies there), else by memchr.
    const char* open;
#if defined(__SSE2__)
    if (length >= 16) {
        const __m128i head = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
        const unsigned opens = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(head, _mm_set1_epi8('<'))));
        open = opens ? s + __builtin_ctz(opens) : FindOpenAfterHead(s, length);
    } else {
        open = static_cast<const char*>(std::memchr(s, '<', length));
    }
#else
    open = static_cast<const char*>(std::memchr(s, '<', length));
#endif
    if (!open)
        return false;
    // The last ">", looked for from the end, where it mostly is.
    const char* close = s + length;
    while (close > open && close[-1] != '>')
        --close;
    if (close == open)
        return false;
    --close;
    const char* first = open + 1;
    const char* last = close;
    while (first < last && (*first == ' ' || *first == '\t'))
        ++first;
    while (last > first && (last[-1] == ' ' || last[-1] == '\t'))
        --last;
    const auto n = static_cast<int>(last - first);
    if (s == out.GetString()) {
        out = CString(first, n);
        return true;
    }
    CopyBytes(out.GetBufferSetLength(n), first, static_cast<std::size_t>(n));
    return true;
}

} // namespace

bool ReadDefinitionLine(CArchive& ar, CString& line)
{
    const char* text;
    std::size_t n;
    if (!ReadTrimmed(CDefinitionFile::Of(ar), text, n)) {
        line.Empty();
        return false;
    }
    CopyBytes(line.GetBufferSetLength(static_cast<int>(n)), text, n);
    return true;
}

bool ReadDefinitionLineAsIs(CArchive& ar, CString& line) { return ReadLineInto(CDefinitionFile::Of(ar), line); }

void UnreadDefinitionLine(CArchive& ar, const CString& line) { CDefinitionFile::Of(ar).PushBack(line); }

void DefinitionReadFailure(CArchive& ar, const char* what) { CDefinitionFile::Of(ar).Fail(what); }

namespace {

// Records a key line that does not match its template; apart from the read, which then keeps no text
// of its own.
[[gnu::noinline, gnu::cold]] void FailKeyLine(CDefinitionFile& file, const char* line, const char* keyTemplate)
{
    CString what;
    what.Format("\"%s\" does not match \"%s\"", line, keyTemplate);
    what.Replace("\r\n", "");
    file.Fail(what);
}

} // namespace

bool ReadDefinitionKeyFields(CArchive& ar, const char* keyTemplate, const fw::scan_detail::Target* fields,
                             std::size_t count)
{
    CDefinitionFile& file = CDefinitionFile::Of(ar);
    const char* line;
    std::size_t n;
    if (!ReadTrimmed(file, line, n)) {
        file.Fail("the file ends inside a block");
        return false;
    }
    if (!keyTemplate || ScanKeyFields(line, line + n, keyTemplate, fields, count) != static_cast<int>(count)) {
        FailKeyLine(file, line, keyTemplate);
        return false;
    }
    return true;
}

namespace {

// True when the length bytes at line begin with the n bytes at key. Up to 16 bytes are compared by
// two loads of each that overlap where n is no power of two; neither side is read past its n bytes.
[[gnu::always_inline]] inline bool BeginsWithKey(const char* line, std::size_t length, const char* key, std::size_t n)
{
    if (length < n)
        return false;
    if (n >= 8 && n <= 16) {
        std::uint64_t a, b, c, d;
        std::memcpy(&a, line, 8);
        std::memcpy(&b, line + n - 8, 8);
        std::memcpy(&c, key, 8);
        std::memcpy(&d, key + n - 8, 8);
        return ((a ^ c) | (b ^ d)) == 0;
    }
    if (n >= 4 && n < 8) {
        std::uint32_t a, b, c, d;
        std::memcpy(&a, line, 4);
        std::memcpy(&b, line + n - 4, 4);
        std::memcpy(&c, key, 4);
        std::memcpy(&d, key + n - 4, 4);
        return ((a ^ c) | (b ^ d)) == 0;
    }
    return std::memcmp(line, key, n) == 0;
}

} // namespace

bool ReadDefinitionTextKey(CArchive& ar, const char* key, std::size_t keyLength, CString& value)
{
    CDefinitionFile& file = CDefinitionFile::Of(ar);
    const char* line;
    std::size_t length;
    if (!ReadTrimmed(file, line, length)) {
        file.Fail("the file ends inside a block");
        return false;
    }
    const std::size_t k = keyLength;
    const bool keyMatches = BeginsWithKey(line, length, key, k) &&
                            (k == length || line[k] == ' ' || line[k] == '\t' || line[k] == '<');
    if (!keyMatches || !ExtractToLast(line, length, value)) {
        CString what;
        what.Format("\"%s\" is not a \"%s\" line", line, key);
        file.Fail(what);
        return false;
    }
    return true;
}

bool ReadDefinitionValue(CArchive& ar, CString& value, const char* ended, const char* noValue)
{
    CDefinitionFile& file = CDefinitionFile::Of(ar);
    const char* line;
    std::size_t length;
    if (!ReadTrimmed(file, line, length)) {
        file.Fail(ended);
        return false;
    }
    if (!ExtractToLast(line, length, value)) {
        if (noValue)
            file.Fail(noValue);
        return false;
    }
    return true;
}

bool ReadDefinitionBlockCloseOther(CDefinitionFile& file, const char* ended, const char* notClosed)
{
    const char* line;
    std::size_t n;
    if (!ReadTrimmed(file, line, n)) {
        file.Fail(ended);
        return false;
    }
    if (n == 1 && line[0] == '}')
        return true;
    file.Fail(notClosed);
    file.PushBack(CString(line, static_cast<int>(n))); // copied first: the line may be the pushed-back one
    return false;
}

bool IsDefinitionBlockOpener(const CString& line)
{
    const int n = line.GetLength();
    if (n < 3 || line.Right(2) != " {")
        return false;
    for (int i = 0; i < n - 2; ++i)
        if (line[i] == ' ' || line[i] == '\t')
            return false;
    return true;
}

bool SkipDefinitionBlock(CArchive& ar)
{
    int depth = 1;
    CString line;
    while (depth > 0) {
        if (!ReadDefinitionLine(ar, line)) {
            DefinitionReadFailure(ar, "the file ends inside a block");
            return false;
        }
        if (line == "}")
            --depth;
        else if (IsDefinitionBlockOpener(line))
            ++depth;
    }
    return true;
}

int DefinitionFileVersion(const CString& firstLine, int floor)
{
    float v = 0;
    int version = floor;
    if (fw::ScanC(firstLine, "// Version: %f", &v) == 1) {
        if (!(std::fabs(v) < 1e6f))
            return kBadDefinitionVersion;
        version = RoundFloat(v * 100);
    }
    return version < floor ? floor : version;
}

void ExtractStr(const CString& text, CString& out)
{
    const int open = text.Find('<');
    const int close = text.Find('>');
    if (open < 0 || close < 0 || close < open) {
        out.Empty();
        return;
    }
    out = text.Mid(open + 1, close - open - 1);
    out.Trim(" \t");
}

void ExtractStrFromRight(const CString& text, CString& out)
{
    const int open = text.Find('<');
    const int close = text.ReverseFind('>');
    if (open < 0 || close < 0 || close < open) {
        out.Empty();
        return;
    }
    out = text.Mid(open + 1, close - open - 1);
    out.TrimRight(" \t");
}

bool ExtractStrToLast(const CString& text, CString& out)
{
    return ExtractToLast(text.GetString(), static_cast<std::size_t>(text.GetLength()), out);
}
