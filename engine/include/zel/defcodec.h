// Definition-line codec of the scene library's definition files and the machine model files.
//
// Every line a writer produces is stored as a ten-character prefix followed by the scrambled text:
//   position 0     first check character
//   positions 1-5  checksum of the scrambled bytes, modulo 100000, five digits
//   positions 6-8  stored form of the line key, three digits
//   position 9     second check character
// Printable bytes (32..126) are scrambled within that range, bytes 128..255 within theirs; control
// bytes stay, so a stored line never gains a line end. Tabs become four blanks before scrambling.
// A file whose first line (the first line seen after a reset) begins "// Version:" is plain text.
//
// The scrambler is obfuscation only: it has no secret and its checksum is never verified.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

// Reading state of one file. Readers that keep their own state can read several files at once
// (a world file and the material file it names).
struct DefinitionLineReadState {
    bool firstLinePending = true;
    bool plainFile = false;
};

// Replaces the text by its stored form (line end not included).
void ScrambleDefinitionLine(std::string& text);
// Replaces a stored line (as read, without its line end) by its text and updates the state.
void UnscrambleDefinitionLine(std::string& text, DefinitionLineReadState& state);
// The same on the length bytes at text, decoded in place; returns the length of the text.
std::size_t UnscrambleDefinitionLine(char* text, std::size_t length, DefinitionLineReadState& state);
// The same from the length stored bytes at stored into out, which is either stored itself or storage
// of length + 16 bytes that does not overlap it (bytes after the text are scratch); returns the
// length of the text.
std::size_t UnscrambleDefinitionLine(const char* stored, std::size_t length, char* out,
                                     DefinitionLineReadState& state);
// The stored line that begins at in, up to the first "\n" in [in, end) (one must lie there; a "\r"
// before it is no part of the line), decoded into out, which has room for end - in + 16 bytes and does
// not overlap the input; next is set past the "\n". Returns the length of the text.
std::size_t UnscrambleDefinitionLine(const char* in, const char* end, char* out, const char*& next,
                                     DefinitionLineReadState& state);

namespace defcodec_detail {
// The printable distances (plus 32) of 16 leading and the first 64 + 16 body positions, one row per
// key part, and each stored key field's row (its leading entries passed) as a byte offset into them,
// by the field's three digit values packed as d0 | d2 << 4 | d1 << 8.
struct PrintableRows {
    unsigned char row[95][96];
};
struct KeyRowOffsets {
    std::uint16_t offset[1 << 12];
};
extern const PrintableRows kPrintableRows;
extern const KeyRowOffsets kKeyRowOffsets;
} // namespace defcodec_detail

// The decoder above for a stored line at in whose first 16 bytes hold no line end, in a scrambled
// file, with 26 bytes or more before end, where the first p bytes of text (p a multiple of 16, at
// least 80) are printable and decoded into out already.
std::size_t UnscrambleDefinitionLineAfter(const char* in, const char* end, char* out, const char*& next,
                                          DefinitionLineReadState& state, std::size_t p);

namespace defcodec_detail {
// The common-line decoder below; with kRoomChecked the caller has made its checks of the state and of
// the room before end (see UnscrambleRoomyDefinitionLine).
template <bool kRoomChecked>
[[gnu::always_inline]] inline bool UnscrambleCommonLine(const char* in, const char* end, char* out, const char*& next,
                                                        DefinitionLineReadState& state, std::size_t& length)
{
#if defined(__SSE2__)
    using Bytes16 = unsigned char __attribute__((vector_size(16)));
    using SignedBytes16 = signed char __attribute__((vector_size(16)));
    using Chars16 = char __attribute__((vector_size(16)));
    std::uint16_t flags;
    static_assert(sizeof state == sizeof flags);
    std::memcpy(&flags, &state, sizeof flags);
    if (!kRoomChecked && (flags != 0 || end - in < 26))
        return false;
    Bytes16 c;
    std::memcpy(&c, in, 16);
    if (__builtin_ia32_pmovmskb128(reinterpret_cast<Chars16>(c == static_cast<unsigned char>('\n'))) != 0)
        return false;
    std::uint32_t w;
    std::memcpy(&w, in + 6, 4);
    const std::uint32_t v = (w & 0x00FFFFFFu) - 0x00303030u;
    if (((v | (v + 0x00767676u)) & 0x00808080u) != 0)
        return false;
    const unsigned char* const row = reinterpret_cast<const unsigned char*>(&defcodec_detail::kPrintableRows) +
                                     defcodec_detail::kKeyRowOffsets.offset[(v | v >> 12) & 0xFFF];
    const char* const body = in + 10;
    const std::size_t left = static_cast<std::size_t>(end - body) - 16;
    const std::size_t rowLast = kRoomChecked || left > 64 ? 64 : left;
    std::size_t p = 0;
    unsigned printable;
    for (;; p += 16) {
        if (p > rowLast) {
            if (p <= 64) // near end: the decoder reads it whole
                return false;
            length = UnscrambleDefinitionLineAfter(in, end, out, next, state, p);
            return true;
        }
        Bytes16 d;
        std::memcpy(&c, body + p, 16);
        std::memcpy(&d, row + p, 16);
        const Bytes16 shifted = c - d;
        const Bytes16 wrapped = shifted + 95;
        const Bytes16 plain = (shifted < wrapped ? shifted : wrapped) + 32;
        std::memcpy(out + p, &plain, 16);
        // 32..126 moved to -128..-34 by adding 96.
        printable = static_cast<unsigned>(__builtin_ia32_pmovmskb128(reinterpret_cast<Chars16>(
            reinterpret_cast<SignedBytes16>(c + 96) < static_cast<signed char>(-33))));
        if (printable != 0xFFFF)
            break;
    }
    const unsigned ends =
        static_cast<unsigned>(__builtin_ia32_pmovmskb128(reinterpret_cast<Chars16>(c == static_cast<unsigned char>('\n'))));
    if (!ends)
        return false;
    const unsigned at = static_cast<unsigned>(__builtin_ctz(ends));
    // The first 16 stored bytes hold no line end, so n is 6 or more where p is 0; elsewhere a "\r"
    // before a line end in the first lane would lie in the piece before, of printable bytes only.
    std::size_t n = p + at;
    if (body[n - 1] == '\r')
        --n;
    const unsigned text = (1u << (n - p)) - 1;
    if ((printable & text) != text)
        return false;
    next = body + p + at + 1;
    length = n;
    return true;
#else
    (void)in, (void)end, (void)out, (void)next, (void)state, (void)length;
    return false;
#endif
}
} // namespace defcodec_detail

// The decoder above on its common line, inline for readers that decode many: a scrambled line whose
// key is three digits, 16 bytes or more before end, and whose first 80 bytes of text, up to its end,
// are printable (a longer one goes on out of line). True, with length and next set and out written
// as the decoder does, for such a line; false, next and the state unchanged (out scratch), for any
// other, which the decoder then reads.
[[gnu::always_inline]] inline bool UnscrambleCommonDefinitionLine(const char* in, const char* end, char* out, const char*& next,
                                                               DefinitionLineReadState& state, std::size_t& length)
{
    return defcodec_detail::UnscrambleCommonLine<false>(in, end, out, next, state, length);
}

// Bytes before end from which a line is roomy: its prefix and five pieces of text lie before end.
constexpr std::ptrdiff_t kRoomyDefinitionLine = 10 + 80;

// The same for a caller that has checked the state (a scrambled file past its first line) and that
// the line begins kRoomyDefinitionLine bytes or more before end: those checks are left out.
[[gnu::always_inline]] inline bool UnscrambleRoomyDefinitionLine(const char* in, const char* end, char* out, const char*& next,
                                                              DefinitionLineReadState& state, std::size_t& length)
{
    return defcodec_detail::UnscrambleCommonLine<true>(in, end, out, next, state, length);
}

// True, with next set past the line, when the stored line at in (as the decoder above takes it)
// holds just the one printable byte text; false, nothing changed, for any other line (which the
// decoder then reads as ever). The state is unchanged either way.
bool PassOneByteDefinitionLine(const char* in, const char* end, char text, const char*& next,
                               const DefinitionLineReadState& state);
namespace defcodec_detail {
template <bool kRoomChecked>
[[gnu::always_inline]] inline bool PassCommonOneByteLine(const char* in, const char* end, char text, const char*& next,
                                                         const DefinitionLineReadState& state)
{
#if defined(__SSE2__)
    using Bytes16 = unsigned char __attribute__((vector_size(16)));
    using Chars16 = char __attribute__((vector_size(16)));
    std::uint16_t flags;
    std::memcpy(&flags, &state, sizeof flags);
    if (!kRoomChecked && (flags != 0 || end - in < 26))
        return false;
    Bytes16 c;
    std::memcpy(&c, in, 16);
    // No line end before the byte of text, and "\n" or "\r\n" just after it.
    const unsigned ends =
        static_cast<unsigned>(__builtin_ia32_pmovmskb128(reinterpret_cast<Chars16>(c == static_cast<unsigned char>('\n'))));
    const unsigned after = in[11] == '\r' ? 0x1FFFu : 0xFFFu;
    if ((ends & after) != after - (after >> 1))
        return false;
    std::uint32_t w;
    std::memcpy(&w, in + 6, 4);
    const std::uint32_t v = (w & 0x00FFFFFFu) - 0x00303030u;
    if (((v | (v + 0x00767676u)) & 0x00808080u) != 0)
        return PassOneByteDefinitionLine(in, end, text, next, state);
    // A printable byte decodes to a printable one, any other to one of its own kind.
    const auto t = static_cast<unsigned char>(text);
    const auto b = static_cast<unsigned char>(in[10]);
    if (static_cast<unsigned char>(t - 32) > 94 || static_cast<unsigned char>(b - 32) > 94)
        return false;
    const unsigned r = reinterpret_cast<const unsigned char*>(
        &defcodec_detail::kPrintableRows)[defcodec_detail::kKeyRowOffsets.offset[(v | v >> 12) & 0xFFF]];
    if ((b >= r ? b - r + 32 : b - r + 127) != t)
        return false;
    next = in + (after == 0x1FFFu ? 13 : 12);
    return true;
#else
    return PassOneByteDefinitionLine(in, end, text, next, state);
#endif
}
} // namespace defcodec_detail

// The same, inline: the usual line, whose key is three digits, is tested here, any other by the
// function above.
[[gnu::always_inline]] inline bool PassCommonOneByteDefinitionLine(const char* in, const char* end, char text,
                                                                   const char*& next,
                                                                   const DefinitionLineReadState& state)
{
    return defcodec_detail::PassCommonOneByteLine<false>(in, end, text, next, state);
}
// The same where the caller has made the checks UnscrambleRoomyDefinitionLine leaves out.
[[gnu::always_inline]] inline bool PassRoomyOneByteDefinitionLine(const char* in, const char* end, char text,
                                                                  const char*& next,
                                                                  const DefinitionLineReadState& state)
{
    return defcodec_detail::PassCommonOneByteLine<true>(in, end, text, next, state);
}

// The same with the library-wide reading state.
void UnscrambleDefinitionLine(std::string& text);
// Library-wide reading state: first line pending, not plain.
void ResetDefinitionLineCodec();
// 1 when the library-wide state has seen a plain first line, else 0.
int IsPlainDefinitionFile();
