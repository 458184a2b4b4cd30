// Number text in the C locale, whatever the process locale is.
#pragma once

#include <string>

namespace zel {

// Reads a real number in C syntax at text (no leading blanks skipped): optional sign, digits with at
// most one point, optional exponent. Returns the characters used, 0 when there is no number.
size_t ParseReal(const char* text, double& value);
// ParseReal for text in a buffer that may be read eight bytes on from any byte up to the first
// one past the number (a NUL-terminated buffer with seven more bytes after its NUL): the same
// result, the digits taken eight at a time.
size_t ParseRealPadded(const char* text, double& value);
// The n numbers of the text [p, end), blanks around them and a comma between each two, read by
// ParseRealPadded into out; false for any other text. Only blanks lie between end and a NUL after
// it, and fifteen more bytes follow that NUL (a long fraction is read sixteen bytes at a time).
bool ParseRealListPadded(const char* p, const char* end, double* out, size_t n);
// Shortest text that reads back to the same double ("%.17g" round trip).
std::string FormatReal(double v);
// Fixed notation with the given number of decimals ("%.*f").
std::string FormatFixed(double v, int decimals);

}  // namespace zel
