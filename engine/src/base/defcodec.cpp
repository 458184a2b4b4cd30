// Definition-line codec. The constants below are part of the file format: files written with them
// must stay readable, so they are never changed.
#include "zel/defcodec.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

constexpr int kKeyRange = 1000;      // line keys 0..999
constexpr int kKeyFactor = 7;        // stored key = (key * 7 + 321) mod 1000
constexpr int kKeyOffset = 321;
constexpr int kKeyInverse = 143;     // 7 * 143 = 1001 = 1 (mod 1000)
constexpr int kPrefixLength = 10;
constexpr int kChecksumModulo = 100000;

constexpr int kPrintFirst = 32, kPrintCount = 95;   // 32..126
constexpr int kHighFirst = 128, kHighCount = 128;   // 128..255

// A character at position p moves key * 37 + p * 11 + (p * p) mod 17 + 5 places within its class:
// the distance grows with the position.

inline char CheckChar1(int key, int n) { return static_cast<char>(33 + (key * 3 + n) % 94); }
inline char CheckChar2(int key, int n) { return static_cast<char>(33 + (key + n * 7) % 94); }

// The codec's own generator: nothing else draws from it, and it is never reseeded, so other
// users of random numbers neither disturb nor are disturbed by the key stream.
std::uint32_t g_keyState = 0x2F6E2B1u;

int NextLineKey()
{
    g_keyState = g_keyState * 1103515245u + 12345u;
    return static_cast<int>((g_keyState >> 16) % kKeyRange);
}

DefinitionLineReadState g_readState;

inline bool IsDigitByte(char c) { return c >= '0' && c <= '9'; }

inline int StoredKey(int key) { return (key * kKeyFactor + kKeyOffset) % kKeyRange; }

// The position part of the distance, (p * 11 + (p * p) mod 17) reduced per class, repeats every
// 95 * 17 positions for printable bytes and every 128 * 17 for high bytes. Each table holds one period
// and 16 more entries, so 16 positions are always read in one piece.
constexpr int kPeriod95 = kPrintCount * 17;
constexpr int kPeriod128 = kHighCount * 17;
constexpr int kLanes = 16;

// Reads start kLead entries in: a line's last 16 bytes are decoded as one piece that may begin in
// the prefix, and those leading entries (zero) only move bytes that are thrown away.
constexpr int kLead = 16;

template <int Period, int Modulo> struct PositionTable {
    unsigned char all[kLead + Period + kLanes];
    constexpr PositionTable() : all()
    {
        for (int p = 0; p < Period + kLanes; ++p)
            all[kLead + p] = static_cast<unsigned char>((p * 11 + (p * p) % 17) % Modulo);
    }
};

constexpr PositionTable<kPeriod95, kPrintCount> kPosition95;
constexpr PositionTable<kPeriod128, kHighCount> kPosition128;
constexpr const unsigned char* kPos95 = kPosition95.all + kLead;
constexpr const unsigned char* kPos128 = kPosition128.all + kLead;

using Bytes16 = unsigned char __attribute__((vector_size(kLanes)));

using SignedBytes16 = signed char __attribute__((vector_size(kLanes)));

// Lanes whose byte, read as signed, is below zero.
inline Bytes16 Negative(Bytes16 v) { return reinterpret_cast<Bytes16>(reinterpret_cast<SignedBytes16>(v) < 0); }

// Lanes where a is below b, both read as unsigned bytes.
inline Bytes16 MinBytes(Bytes16 a, Bytes16 b) { return a < b ? a : b; }

// True when every lane of the mask is set.
inline bool AllSet(Bytes16 mask)
{
#if defined(__SSE2__)
    using Chars16 = char __attribute__((vector_size(kLanes)));
    return __builtin_ia32_pmovmskb128(reinterpret_cast<Chars16>(mask)) == 0xFFFF;
#else
    std::uint64_t half[2];
    std::memcpy(half, &mask, sizeof half);
    return (half[0] & half[1]) == ~std::uint64_t{0};
#endif
}

// The lanes of a piece that holds other bytes than printable ones: high bytes move within 128..255,
// control bytes stay. Out of line, so the printable case does none of this work.
[[gnu::noinline]] void DecodeMixedLanes(char* out, Bytes16 c, Bytes16 plain, Bytes16 printable,
                                        const unsigned char* pos128, unsigned char base128)
{
    Bytes16 p128;
    std::memcpy(&p128, pos128, kLanes);
    const Bytes16 high = Negative(c);
    const Bytes16 upper = ((c - p128 - base128) & (kHighCount - 1)) | kHighFirst;
    const Bytes16 result = (printable & plain) | (high & upper) | (~(printable | high) & c);
    std::memcpy(out, &result, kLanes);
}

// Decodes 16 bytes; in and out may overlap when out does not lie after in. A printable byte moves
// back by d = (position part + key part) mod 95: c - d, or c - d + 95 where that wraps below 32, is
// the smaller of the two taken 32 down as unsigned bytes.
inline void DecodeLanes(char* out, const char* in, const unsigned char* pos95, const unsigned char* pos128,
                        unsigned char base95, unsigned char base128)
{
    Bytes16 c, p95;
    std::memcpy(&c, in, kLanes);
    std::memcpy(&p95, pos95, kLanes);

    // 32..126 is moved to -128..-34 by adding 96; 128..255 is negative as it stands.
    const Bytes16 printable =
        reinterpret_cast<Bytes16>(reinterpret_cast<SignedBytes16>(c + 96) < static_cast<signed char>(-33));
    Bytes16 d = p95 + base95; // 0..188
    d = MinBytes(d, d - kPrintCount);
    const Bytes16 shifted = c - (d + kPrintFirst);
    const Bytes16 plain = MinBytes(shifted, shifted + kPrintCount) + kPrintFirst;
    if (__builtin_expect(AllSet(printable), 1))
        std::memcpy(out, &plain, kLanes);
    else
        DecodeMixedLanes(out, c, plain, printable, pos128, base128);
}

// The printable distance plus 32 of the first kRowPositions body positions (and the kLead before them,
// which move only bytes that are thrown away), one row per key part (0..94): a piece there takes its
// distances in one load.
constexpr int kRowPositions = 64;
static_assert(sizeof defcodec_detail::PrintableRows::row[0] == kLead + kRowPositions + kLanes &&
              sizeof defcodec_detail::PrintableRows::row / sizeof defcodec_detail::PrintableRows::row[0] == kPrintCount);
constexpr defcodec_detail::PrintableRows MakePrintableRows()
{
    defcodec_detail::PrintableRows rows{};
    for (int b = 0; b < kPrintCount; ++b)
        for (int i = 0; i < kLead + kRowPositions + kLanes; ++i)
            rows.row[b][i] = static_cast<unsigned char>((kPosition95.all[i] + b) % kPrintCount + kPrintFirst);
    return rows;
}

// The key part of the distance per class, by the stored key field (0..999).
struct KeyBases {
    unsigned char b95[kKeyRange], b128[kKeyRange];
    constexpr KeyBases() : b95(), b128()
    {
        for (int stored = 0; stored < kKeyRange; ++stored) {
            const int v = ((stored - kKeyOffset) % kKeyRange + kKeyRange) % kKeyRange;
            const int key = (v * kKeyInverse) % kKeyRange;
            b95[stored] = static_cast<unsigned char>((key * 37 + 5) % kPrintCount);
            b128[stored] = static_cast<unsigned char>((key * 37 + 5) % kHighCount);
        }
    }
};
constexpr KeyBases kKeyBases;

} // namespace

// The rows, and the key row offsets below, are read by the inline common-line decoder of the header.
constexpr defcodec_detail::PrintableRows defcodec_detail::kPrintableRows = MakePrintableRows();

namespace {

using defcodec_detail::kPrintableRows;

// Decodes n bytes (a multiple of 16) of a line from in to out (out at or before in).
void DecodeBody(char* out, const char* in, std::size_t n, unsigned char base95, unsigned char base128)
{
    int q95 = 0, q128 = 0;
    std::size_t p = 0;
    for (; p + kLanes <= n; p += kLanes) {
        DecodeLanes(out + p, in + p, kPos95 + q95, kPos128 + q128, base95, base128);
        q95 += kLanes;
        if (q95 >= kPeriod95)
            q95 -= kPeriod95;
        q128 += kLanes;
        if (q128 >= kPeriod128)
            q128 -= kPeriod128;
    }
}

// One byte at body position p (the lanes' rule, for lines too short for a 16-byte piece).
inline char DecodeByte(char ch, std::size_t p, unsigned base95, unsigned base128)
{
    const auto c = static_cast<unsigned char>(ch);
    if (c >= kPrintFirst && c < kPrintFirst + kPrintCount) {
        const unsigned d = (kPos95[p % kPeriod95] + base95) % kPrintCount;
        const unsigned rel = c - kPrintFirst;
        return static_cast<char>((rel >= d ? rel - d : rel + kPrintCount - d) + kPrintFirst);
    }
    if (c >= kHighFirst) {
        const unsigned d = (kPos128[p % kPeriod128] + base128) & (kHighCount - 1);
        return static_cast<char>(((c - d) & (kHighCount - 1)) | kHighFirst);
    }
    return ch;
}

// Decodes a whole stored line (prefix and n body bytes) into out, which is the line's own start or
// storage apart from it (with 16 bytes to spare after n when spare is set). The last 16 bytes are
// loaded before anything is written and decoded as one piece, so the tail needs no byte-wise copy.
[[gnu::noinline]] void DecodeLine(char* out, const char* stored, std::size_t n, int key, bool spare)
{
    const char* in = stored + kPrefixLength;
    const unsigned char base95 = kKeyBases.b95[key];
    const unsigned char base128 = kKeyBases.b128[key];
    const std::size_t length = n + kPrefixLength;
    if (length < static_cast<std::size_t>(kLanes)) {
        for (std::size_t p = 0; p < n; ++p)
            out[p] = DecodeByte(in[p], p, base95, base128);
        return;
    }
    const std::size_t full = n / kLanes * kLanes;
    alignas(16) char last[2 * kLanes];
    std::memcpy(last, stored + length - kLanes, kLanes);
    DecodeBody(out, in, full, base95, base128);
    if (full == n)
        return;
    const long at = static_cast<long>(n) - kLanes; // body position of last[0]; may be in the prefix
    const long i95 = at < kPeriod95 ? at : at % kPeriod95;
    const long i128 = at < kPeriod128 ? at : at % kPeriod128;
    DecodeLanes(last, last, kPos95 + i95, kPos128 + i128, base95, base128);
    if (spare) // one fixed-size move; what lands after n is scratch
        std::memcpy(out + full, last + (kLanes - (n - full)), kLanes);
    else
        std::memcpy(out + full, last + (kLanes - (n - full)), n - full);
}

using Words8 = unsigned short __attribute__((vector_size(16)));
using Bytes8 = unsigned char __attribute__((vector_size(8)));

// Encodes 16 bytes in place (the inverse of DecodeLanes); returns the sum of the bytes that moved.
inline unsigned EncodeLanes(char* text, const unsigned char* pos95, const unsigned char* pos128, unsigned char base95,
                            unsigned char base128)
{
    Bytes16 c, d95, d128;
    std::memcpy(&c, text, kLanes);
    std::memcpy(&d95, pos95, kLanes);
    std::memcpy(&d128, pos128, kLanes);
    d95 += base95;
    d95 -= reinterpret_cast<Bytes16>(d95 >= kPrintCount) & kPrintCount;
    d128 = (d128 + base128) & (kHighCount - 1);

    const Bytes16 printable =
        reinterpret_cast<Bytes16>(c >= kPrintFirst) & reinterpret_cast<Bytes16>(c < kPrintFirst + kPrintCount);
    const Bytes16 high = reinterpret_cast<Bytes16>(c >= kHighFirst);
    Bytes16 moved = (c - kPrintFirst) + d95;
    moved -= reinterpret_cast<Bytes16>(moved >= kPrintCount) & kPrintCount;
    moved += kPrintFirst;
    const Bytes16 upper = ((c + d128) & (kHighCount - 1)) | kHighFirst;
    const Bytes16 result = (printable & moved) | (high & upper) | (~(printable | high) & c);
    std::memcpy(text, &result, kLanes);

    const Bytes16 counted = c & (printable | high);
    Bytes8 lo, hi;
    std::memcpy(&lo, &counted, 8);
    std::memcpy(&hi, reinterpret_cast<const char*>(&counted) + 8, 8);
    const Words8 sum = __builtin_convertvector(lo, Words8) + __builtin_convertvector(hi, Words8);
    unsigned total = 0;
    for (int i = 0; i < 8; ++i)
        total += sum[i];
    return total;
}

// Encodes the n bytes of a line body with that key in place; returns the sum of the bytes that moved
// (printable and high ones), the line's checksum before its reduction.
long EncodeBody(char* text, std::size_t n, int key)
{
    long checksum = 0;
    const auto base95 = static_cast<unsigned char>((key * 37 + 5) % kPrintCount);
    const auto base128 = static_cast<unsigned char>((key * 37 + 5) % kHighCount);
    int q95 = 0, q128 = 0;
    std::size_t p = 0;
    for (; p + kLanes <= n; p += kLanes) {
        checksum += EncodeLanes(text + p, kPos95 + q95, kPos128 + q128, base95, base128);
        q95 += kLanes;
        if (q95 >= kPeriod95)
            q95 -= kPeriod95;
        q128 += kLanes;
        if (q128 >= kPeriod128)
            q128 -= kPeriod128;
    }
    if (p < n) {
        char tail[kLanes] = {};
        std::memcpy(tail, text + p, n - p);
        // The tail's zero padding moves nothing and adds nothing.
        checksum += EncodeLanes(tail, kPos95 + q95, kPos128 + q128, base95, base128);
        std::memcpy(text + p, tail, n - p);
    }
    return checksum;
}

} // namespace

void ScrambleDefinitionLine(std::string& text)
{
    const int key = NextLineKey();

    // Tabs become four blanks.
    std::string body;
    body.reserve(text.size() + 16);
    for (std::size_t from = 0;;) {
        const std::size_t tab = text.find('\t', from);
        if (tab == std::string::npos) {
            body.append(text, from, std::string::npos);
            break;
        }
        body.append(text, from, tab - from);
        body.append(4, ' ');
        from = tab + 1;
    }
    const long checksum = EncodeBody(body.data(), body.size(), key);

    const int n = static_cast<int>(body.size() % 100000);
    char prefix[kPrefixLength + 1];
    const long sum = checksum % kChecksumModulo;
    const int stored = StoredKey(key);
    prefix[0] = CheckChar1(key, n);
    for (int i = 0; i < 5; ++i) {
        long div = 1;
        for (int j = 0; j < 4 - i; ++j)
            div *= 10;
        prefix[1 + i] = static_cast<char>('0' + (sum / div) % 10);
    }
    prefix[6] = static_cast<char>('0' + stored / 100);
    prefix[7] = static_cast<char>('0' + (stored / 10) % 10);
    prefix[8] = static_cast<char>('0' + stored % 10);
    prefix[9] = CheckChar2(key, n);
    prefix[10] = '\0';

    text.assign(prefix, kPrefixLength);
    text += body;
}

namespace {

// Leading digits of the key field, as a decimal conversion reads them; none gives 0.
// The stored line holds more than ten bytes: the three digits are tested as one word, as the
// key scan tests a number's digits (a borrow out of a byte comes only from one that fails itself).
inline int LineKey(const char* stored)
{
    std::uint32_t w;
    std::memcpy(&w, stored + 6, 4);
    static_assert(std::endian::native == std::endian::little, "the first byte is the word's lowest");
    const std::uint32_t v = (w & 0x00FFFFFFu) - 0x00303030u;
    if (((v | (v + 0x00767676u)) & 0x00808080u) == 0)
        return static_cast<int>((v & 0xFF) * 100 + ((v >> 8) & 0xFF) * 10 + (v >> 16));
    int key = 0;
    for (int i = 6; i <= 8; ++i) {
        const char ch = stored[i];
        if (ch < '0' || ch > '9')
            break;
        key = key * 10 + (ch - '0');
    }
    return key;
}

// The key's printable row (its kLead leading entries passed) as an offset into kPrintableRows, by the
// key field's three digit values packed as d0 | d2 << 4 | d1 << 8 (the word v below folded once).
constexpr defcodec_detail::KeyRowOffsets MakeKeyRowOffsets()
{
    defcodec_detail::KeyRowOffsets offsets{};
    for (int d0 = 0; d0 < 10; ++d0)
        for (int d1 = 0; d1 < 10; ++d1)
            for (int d2 = 0; d2 < 10; ++d2)
                offsets.offset[d0 | d2 << 4 | d1 << 8] = static_cast<std::uint16_t>(
                    kKeyBases.b95[d0 * 100 + d1 * 10 + d2] * sizeof kPrintableRows.row[0] + kLead);
    return offsets;
}
static_assert(sizeof kPrintableRows < 65536, "row offsets fit 16 bits");

} // namespace

constexpr defcodec_detail::KeyRowOffsets defcodec_detail::kKeyRowOffsets = MakeKeyRowOffsets();

namespace {

using defcodec_detail::kKeyRowOffsets;

// The printable row (plus kLead) of a stored line's key: one look-up where the field holds three digits.
inline const unsigned char* PrintableRowOf(const char* stored)
{
    std::uint32_t w;
    std::memcpy(&w, stored + 6, 4);
    const std::uint32_t v = (w & 0x00FFFFFFu) - 0x00303030u;
    if (((v | (v + 0x00767676u)) & 0x00808080u) == 0)
        return reinterpret_cast<const unsigned char*>(&kPrintableRows) + kKeyRowOffsets.offset[(v | v >> 12) & 0xFFF];
    return kPrintableRows.row[kKeyBases.b95[LineKey(stored)]] + kLead;
}

// Every line but a scrambled one of 16 to kPeriod95 bytes of text decoded into other storage.
[[gnu::noinline]] std::size_t UnscrambleOtherLine(const char* stored, std::size_t length, char* out,
                                                  DefinitionLineReadState& state)
{
    if (state.firstLinePending) {
        if (length >= 11 && std::memcmp(stored, "// Version:", 11) == 0)
            state.plainFile = true;
        state.firstLinePending = false;
    }
    if (state.plainFile || length == 0) {
        if (out != stored && length > 0)
            std::memmove(out, stored, length);
        return length;
    }
    if (length <= static_cast<std::size_t>(kPrefixLength))
        return 0;
    const std::size_t n = length - kPrefixLength;
    DecodeLine(out, stored, n, LineKey(stored), out != stored);
    return n;
}

} // namespace

std::size_t UnscrambleDefinitionLine(const char* stored, std::size_t length, char* out,
                                     DefinitionLineReadState& state)
{
    // The common line of a scrambled file, decoded into other storage within one period of positions:
    // the pieces go straight into out, the last one ending at n; where it overlaps the piece before,
    // it writes the same bytes again.
    const std::size_t n = length - kPrefixLength;
    if (state.firstLinePending || state.plainFile || out == stored || length <= static_cast<std::size_t>(kPrefixLength) ||
        n > static_cast<std::size_t>(kPeriod95))
        return UnscrambleOtherLine(stored, length, out, state);
    const int key = LineKey(stored);
    const unsigned char base95 = kKeyBases.b95[key];
    const unsigned char base128 = kKeyBases.b128[key];
    const char* in = stored + kPrefixLength;
    if (length < static_cast<std::size_t>(kLanes)) { // too short for a piece: byte by byte
        for (std::size_t p = 0; p < n; ++p)
            out[p] = DecodeByte(in[p], p, base95, base128);
        return n;
    }
    if (n < static_cast<std::size_t>(kLanes)) {
        // One piece that begins in the prefix (whose position entries move nothing); out has room
        // for the whole piece after n.
        alignas(16) char last[2 * kLanes];
        const long at = static_cast<long>(n) - kLanes;
        DecodeLanes(last, in + at, kPos95 + at, kPos128 + at, base95, base128);
        std::memcpy(out, last + (kLanes - n), kLanes);
        return n;
    }
    std::size_t p = 0;
    for (; p + kLanes <= n; p += kLanes)
        DecodeLanes(out + p, in + p, kPos95 + p, kPos128 + p, base95, base128);
    if (p < n) {
        p = n - kLanes;
        DecodeLanes(out + p, in + p, kPos95 + p, kPos128 + p, base95, base128);
    }
    return n;
}

namespace {

// The state's two flags tested in one load.
static_assert(sizeof(DefinitionLineReadState) == 2 && offsetof(DefinitionLineReadState, plainFile) == 1);
inline bool FirstOrPlain(const DefinitionLineReadState& state)
{
    std::uint16_t flags;
    std::memcpy(&flags, &state, sizeof flags);
    return flags != 0;
}

// The lanes of a mask that are set, as bits.
inline unsigned LaneBits(Bytes16 mask)
{
#if defined(__SSE2__)
    using Chars16 = char __attribute__((vector_size(kLanes)));
    return static_cast<unsigned>(__builtin_ia32_pmovmskb128(reinterpret_cast<Chars16>(mask)));
#else
    unsigned bits = 0;
    for (int i = 0; i < kLanes; ++i)
        bits |= (mask[i] & 1u) << i;
    return bits;
#endif
}

// Lanes that hold a line end, as bits.
inline unsigned LineEnds(Bytes16 c) { return LaneBits(reinterpret_cast<Bytes16>(c == static_cast<unsigned char>('\n'))); }

// The line at in taken whole: its end found, then decoded by the rules above.
[[gnu::noinline]] std::size_t UnscrambleFoundLine(const char* in, const char* end, char* out, const char*& next,
                                                  DefinitionLineReadState& state)
{
    const char* nl = static_cast<const char*>(std::memchr(in, '\n', static_cast<std::size_t>(end - in)));
    next = nl + 1;
    std::size_t length = static_cast<std::size_t>(nl - in);
    if (length > 0 && in[length - 1] == '\r')
        --length;
    return UnscrambleDefinitionLine(in, length, out, state);
}

// A byte other than a printable one: a high byte moves within its class, a control byte stays.
// Out of line, so the printable case keeps its few values in registers.
[[gnu::noinline]] char DecodeOtherByteByRow(char ch, std::size_t p, const char* stored)
{
    const auto c = static_cast<unsigned char>(ch);
    if (c >= kHighFirst) {
        const unsigned d = (kPos128[p] + kKeyBases.b128[LineKey(stored)]) & (kHighCount - 1);
        return static_cast<char>(((c - d) & (kHighCount - 1)) | kHighFirst);
    }
    return ch;
}

// One byte at body position p < kLanes of the line stored at stored, its printable distance (plus 32) r
// read from the key's row.
inline char DecodeByteByRow(char ch, std::size_t p, unsigned r, const char* stored)
{
    const auto c = static_cast<unsigned char>(ch);
    if (c >= kPrintFirst && c < kPrintFirst + kPrintCount)
        return static_cast<char>(c >= r ? c - r + kPrintFirst : c - r + kPrintFirst + kPrintCount);
    return DecodeOtherByteByRow(ch, p, stored);
}

// The n < kLanes body bytes of the line stored at stored decoded byte by byte.
inline void DecodeShortBody(char* out, const char* stored, std::size_t n, const unsigned char* row)
{
    const char* body = stored + kPrefixLength;
    for (std::size_t q = 0; q < n; ++q)
        out[q] = DecodeByteByRow(body[q], q, row[q], stored);
}

// A scrambled line whose end lies in its first 16 stored bytes (head: their line-end bits), so it
// holds at most five bytes of text.
[[gnu::noinline]] std::size_t UnscrambleHeadLine(const char* in, unsigned head, const char* end, char* out,
                                                 const char*& next, DefinitionLineReadState& state)
{
    const std::size_t at = static_cast<std::size_t>(__builtin_ctz(head));
    const std::size_t length = at > 0 && in[at - 1] == '\r' ? at - 1 : at;
    if (length <= static_cast<std::size_t>(kPrefixLength))
        return UnscrambleFoundLine(in, end, out, next, state);
    next = in + at + 1;
    const std::size_t n = length - kPrefixLength;
    DecodeShortBody(out, in, n, PrintableRowOf(in));
    return n;
}

// The 16 bytes c decoded into out as printable text with the printable distances (plus 32) at d;
// returns the lanes that held printable bytes, as bits (the others are scratch).
inline unsigned DecodePrintableLaneBits(char* out, Bytes16 c, Bytes16 d)
{
    const Bytes16 printable =
        reinterpret_cast<Bytes16>(reinterpret_cast<SignedBytes16>(c + 96) < static_cast<signed char>(-33));
    const Bytes16 shifted = c - d;
    const Bytes16 plain = MinBytes(shifted, shifted + kPrintCount) + kPrintFirst;
    std::memcpy(out, &plain, kLanes);
    return LaneBits(printable);
}

// The printable distances (plus 32) of the 16 body positions from p (p at most kPeriod95 - 16, and at
// least -kLead): from the key's row near the start, else from the position table and the key part
// (the row's first entry, whose position part is zero).
inline Bytes16 PrintableDistances(long p, const unsigned char* row)
{
    Bytes16 d;
    if (p <= kRowPositions) {
        std::memcpy(&d, row + p, kLanes);
        return d;
    }
    std::memcpy(&d, kPos95 + p, kLanes);
    d += static_cast<unsigned char>(row[-kLead] - kPrintFirst);
    return MinBytes(d, d - kPrintCount) + kPrintFirst;
}

// The line's end in the piece c at p, the first piece decoded that is not all printable; its
// printable lanes in printable. The general path takes the line when a byte of another kind comes
// before its end.
inline std::size_t LineEndIn(const char* in, const char* end, char* out, const char*& next,
                             DefinitionLineReadState& state, std::size_t p, Bytes16 c, unsigned printable)
{
    const char* body = in + kPrefixLength;
    const unsigned ends = LineEnds(c);
    if (!ends) // a byte of another kind
        return UnscrambleFoundLine(in, end, out, next, state);
    const unsigned at = static_cast<unsigned>(__builtin_ctz(ends));
    // n is 6 or more where p is 0 (the first 16 bytes hold no line end); a "\r" before a line end in
    // the first lane lies in the piece before, which holds printable bytes only.
    std::size_t n = p + at;
    if (body[n - 1] == '\r')
        --n;
    const unsigned text = (1u << (n - p)) - 1; // the lanes of this piece before n
    if ((printable & text) != text)
        return UnscrambleFoundLine(in, end, out, next, state);
    next = body + p + at + 1;
    return n;
}

} // namespace

std::size_t UnscrambleDefinitionLine(const char* in, const char* end, char* out, const char*& next,
                                     DefinitionLineReadState& state)
{
    // The common line of a scrambled file, of 16 bytes or more as stored, within one period of
    // positions and of printable bytes only: its end is looked for in the pieces as they are decoded.
    // Any other line is taken by the general path, so this one calls nothing but at its end.
    // Pieces are read while 16 bytes are left before end and their positions lie within one period.
    if (FirstOrPlain(state) || end - in < kPrefixLength + kLanes)
        return UnscrambleFoundLine(in, end, out, next, state);
    Bytes16 c;
    std::memcpy(&c, in, kLanes);
    if (const unsigned head = LineEnds(c)) // a short line: its end lies in the first 16 bytes
        return UnscrambleHeadLine(in, head, end, out, next, state);
    const char* body = in + kPrefixLength;
    const std::size_t left = static_cast<std::size_t>(end - body);
    const unsigned char* const row = PrintableRowOf(in);
    const std::size_t last = (left < static_cast<std::size_t>(kPeriod95) ? left : static_cast<std::size_t>(kPeriod95)) - kLanes;
    // Every piece is decoded as it is read, the one that holds the line end as well (what lands after
    // the text is scratch): a piece of printable bytes only holds no line end either, so one test
    // passes it.
    // Near the start the distances are read from the key's row, further on they are worked out.
    std::size_t p = 0;
    unsigned printable = 0xFFFF;
    const std::size_t rowLast = last < static_cast<std::size_t>(kRowPositions) ? last : kRowPositions;
    for (; p <= rowLast; p += kLanes) {
        Bytes16 d;
        std::memcpy(&c, body + p, kLanes);
        std::memcpy(&d, row + p, kLanes);
        printable = DecodePrintableLaneBits(out + p, c, d);
        if (printable != 0xFFFF)
            return LineEndIn(in, end, out, next, state, p, c, printable);
    }
    return UnscrambleDefinitionLineAfter(in, end, out, next, state, p);
}

std::size_t UnscrambleDefinitionLineAfter(const char* in, const char* end, char* out, const char*& next,
                                          DefinitionLineReadState& state, std::size_t p)
{
    // The common path above from its position-table loop on.
    const char* body = in + kPrefixLength;
    const std::size_t left = static_cast<std::size_t>(end - body);
    const unsigned char* const row = PrintableRowOf(in);
    const std::size_t last = (left < static_cast<std::size_t>(kPeriod95) ? left : static_cast<std::size_t>(kPeriod95)) - kLanes;
    Bytes16 c;
    unsigned printable;
    for (;; p += kLanes) {
        if (p > last)
            return UnscrambleFoundLine(in, end, out, next, state);
        std::memcpy(&c, body + p, kLanes);
        printable = DecodePrintableLaneBits(out + p, c, PrintableDistances(static_cast<long>(p), row));
        if (printable != 0xFFFF)
            return LineEndIn(in, end, out, next, state, p, c, printable);
    }
}

bool PassOneByteDefinitionLine(const char* in, const char* end, char text, const char*& next,
                               const DefinitionLineReadState& state)
{
    // Where the decoder would take the line by its common path (a scrambled file, 16 bytes left):
    // its end must lie just after one byte of text.
    if (FirstOrPlain(state) || end - in < kPrefixLength + kLanes)
        return false;
    Bytes16 c;
    std::memcpy(&c, in, kLanes);
    const unsigned ends = LineEnds(c);
    if (!ends)
        return false;
    const unsigned at = static_cast<unsigned>(__builtin_ctz(ends));
    const unsigned length = at > 0 && in[at - 1] == '\r' ? at - 1 : at;
    if (length != kPrefixLength + 1)
        return false;
    // A printable byte decodes to a printable one, any other to one of its own kind.
    const auto t = static_cast<unsigned char>(text);
    const auto b = static_cast<unsigned char>(in[kPrefixLength]);
    if (t < kPrintFirst || t >= kPrintFirst + kPrintCount || b < kPrintFirst || b >= kPrintFirst + kPrintCount)
        return false;
    const unsigned r = PrintableRowOf(in)[0];
    if ((b >= r ? b - r + kPrintFirst : b - r + kPrintFirst + kPrintCount) != t)
        return false;
    next = in + at + 1;
    return true;
}

std::size_t UnscrambleDefinitionLine(char* text, std::size_t length, DefinitionLineReadState& state)
{
    return UnscrambleDefinitionLine(text, length, text, state);
}

void UnscrambleDefinitionLine(std::string& text, DefinitionLineReadState& state)
{
    text.resize(UnscrambleDefinitionLine(text.data(), text.size(), state));
}

void UnscrambleDefinitionLine(std::string& text) { UnscrambleDefinitionLine(text, g_readState); }

void ResetDefinitionLineCodec() { g_readState = DefinitionLineReadState{}; }

int IsPlainDefinitionFile() { return g_readState.plainFile ? 1 : 0; }
