// Number text in the C locale, whatever locale the program or a toolkit has set:
// formatting, atof/atol-style prefix reading, whole-text parsing and a sscanf-style scanner.
#pragma once

#include <cstddef>
#include <string>
#include <type_traits>

#include "fw/String.h"

namespace fw {

// "%.15g": doubles shown and stored with 15 significant digits.
CString DoubleToText(double value);
// "%.6g": floats with float precision.
CString FloatToText(float value);

// atof/atol semantics: leading white space, then the longest numeric prefix ("1e3" is 1000 for AtoF,
// 1 for AtoL); 0 when the text does not start with a number or is null. AtoL/AtoI saturate at the
// range of their type.
double AtoF(const char* text);
LONG AtoL(const char* text);
int AtoI(const char* text);

// Whole-text parsing for data exchange: blanks around the number are allowed, anything else fails.
bool ParseDouble(const char* text, double& value);
bool ParseFloat(const char* text, float& value);
bool ParseInt(const char* text, int& value);

// Truncation toward zero, saturated at the int range; NaN gives 0.
int TruncToInt(double value);

// A bounded character buffer for %s / %c when only a pointer and a size are at hand.
struct ScanBuffer {
    char* data;
    std::size_t size; // including the terminating null
};

namespace scan_detail {
enum class Kind {
    None,
    Short,
    UShort,
    Int,
    UInt,
    Long,
    ULong,
    LongLong,
    ULongLong,
    Float,
    Double,
    Char,
    Buffer,
    CString,
    StdString
};
struct Target {
    Kind kind = Kind::None;
    void* ptr = nullptr;
    std::size_t size = 0;
};

template <class T> Target MakeTarget(T&& arg) {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_array_v<U>) {
        static_assert(std::is_same_v<std::remove_extent_t<U>, char>, "ScanC: only char arrays take text");
        return {Kind::Buffer, arg, std::extent_v<U>};
    } else if constexpr (std::is_same_v<U, ScanBuffer>) {
        return {Kind::Buffer, arg.data, arg.data ? arg.size : 0};
    } else {
        static_assert(std::is_pointer_v<U>, "ScanC: pass the address of each field");
        using P = std::remove_pointer_t<U>;
        static_assert(!std::is_const_v<P>, "ScanC: fields must be writable");
        if constexpr (std::is_same_v<P, short>)
            return {Kind::Short, arg, sizeof(P)};
        else if constexpr (std::is_same_v<P, unsigned short>)
            return {Kind::UShort, arg, sizeof(P)};
        else if constexpr (std::is_same_v<P, int>)
            return {Kind::Int, arg, sizeof(P)};
        else if constexpr (std::is_same_v<P, unsigned int>)
            return {Kind::UInt, arg, sizeof(P)};
        else if constexpr (std::is_same_v<P, long>)
            return {Kind::Long, arg, sizeof(P)};
        else if constexpr (std::is_same_v<P, unsigned long>)
            return {Kind::ULong, arg, sizeof(P)};
        else if constexpr (std::is_same_v<P, long long>)
            return {Kind::LongLong, arg, sizeof(P)};
        else if constexpr (std::is_same_v<P, unsigned long long>)
            return {Kind::ULongLong, arg, sizeof(P)};
        else if constexpr (std::is_same_v<P, float>)
            return {Kind::Float, arg, sizeof(P)};
        else if constexpr (std::is_same_v<P, double>)
            return {Kind::Double, arg, sizeof(P)};
        else if constexpr (std::is_same_v<P, char>)
            return {Kind::Char, arg, 1};
        else if constexpr (std::is_same_v<P, ::CString>)
            return {Kind::CString, arg, 0};
        else if constexpr (std::is_same_v<P, std::string>)
            return {Kind::StdString, arg, 0};
        else
            static_assert(sizeof(P) == 0, "ScanC: unsupported field type");
    }
}

int Scan(const char* text, const char* format, const Target* targets, std::size_t count);
} // namespace scan_detail

// sscanf-style reading in the C locale. A white-space character in the template matches any run of white
// space in the text, also none; other template characters must match exactly. Conversions: %d %i %u %x %X
// %o (with h, l, ll), %f %e %g %lf %le %lg, %s (one word), %c, %n, %% and the * suppression. The field's
// type, not the length letter, decides what is stored (%f into a double* stores a double). Text goes into a
// char array (cut to its size), a ScanBuffer, a CString* or a std::string*; a plain char* receives one %c
// character. Returns the number of fields stored, or -1 when the text ends before the first conversion.
// A field of the wrong kind for its conversion stops the scan there.
template <class... Args> int ScanC(const char* text, const char* format, Args&&... args) {
    const scan_detail::Target targets[sizeof...(Args) + 1] = {
        scan_detail::MakeTarget(std::forward<Args>(args))...};
    return scan_detail::Scan(text, format, targets, sizeof...(Args));
}

} // namespace fw
