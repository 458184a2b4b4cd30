// Text helpers of the machine file reader and writer: a line reader that keeps the current line and a
// cursor into it, a quote-aware tokenizer and a tolerant number reader. 8-bit text, no locale.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

namespace zel::vendor {

bool IsControlChar(char c);
// True for a missing text or one made only of spaces.
bool IsBlankText(const std::string& text);
void StripControlChars(std::string& text);
void TrimTrailingBlanks(std::string& text);

// The next token of text from cursor: cut at one of the delimiter characters (none given: the rest of
// the text). In quote-aware mode a token that starts with a quote runs to its closing quote. The
// cursor moves past the delimiter; met is that delimiter, 0 at the end. Blank tokens give nothing.
std::optional<std::string> ExtractToken(const std::string& text, const char* delimiters, size_t& cursor,
                                        bool quoteAware, char& met);

// Reads "%lf" from text; false for no number and for a number that is not finite.
bool ParseDouble(const char* text, double& value);
// Up to n numbers from a text like "(1.5,2,3)", "1.5 2 3" or "1.5, 2, 3": how many slots were used. A
// piece that holds no number uses its slot and leaves it as it was.
int ParseNumbers(const char* text, double* values, int n);
// The integer part, held inside the range of int.
int IntegerPart(double value);

// Helpers of machine file texts that the importers do not need themselves.
void TrimLeadingBlanks(std::string& text);
// "$$" at the start becomes "$$/"; a later "$$" cuts the text there, a "$" followed only by spaces
// keeps the "$" and cuts the spaces; the first such mark ends the scan.
void CutDollarMarks(std::string& text);
// Without control characters and without the spaces outside double quotes.
void StripControlCharsAndBlanks(std::string& text);
// Digit by digit, spaces skipped, '+' and '-' anywhere setting the sign, '.' starting the fraction;
// -999999.9999 for a missing text.
double ParseDecimalText(const char* text);
// 0 for a text that is a number as a whole, the number's length when other characters follow it, -1
// for a missing text or one that starts with anything else.
int NumericPrefixLength(const char* text);
// Like the C library's comparisons with 'a'..'z' folded; differing characters give the difference of
// the unfolded ones; the bounded form gives 1 or -1 when one text ends first. A missing text gives 1.
int CompareTextNoCase(const char* a, const char* b);
int CompareTextNoCaseN(const char* a, const char* b, size_t n);
// Pieces of text cut at spaces and tabs converted in order; how many (at most n).
int ParseNumberList(const char* text, double* values, int n);
void AddVector3(double* out, double* a, const double* b);
void SubtractVector3(double* out, double* a, const double* b);

void CrossVector3(double* out, const double* a, const double* b);
void NormalizeVector3(double* v);

// Whole lines of an open file, with control characters removed and blank lines skipped.
class MachineLineReader {
public:
    explicit MachineLineReader(std::FILE* file) : m_file(file) {}

    // The next non-blank line, or null at the end of the file. brace: 1 when the line ends with '{',
    // -1 when it ends with '}', else 0.
    const std::string* ReadLine(int* brace = nullptr);
    const std::string* Current() const { return m_has ? &m_line : nullptr; }
    // Number of the physical line the current line came from (1-based).
    int LineNumber() const { return m_lineNumber; }
    size_t& Cursor() { return m_cursor; }

    // The next token of the current line: quotes are honoured when the token starts at the cursor;
    // outer double quotes are removed.
    std::optional<std::string> NextToken(const char* delimiters);
    // The rest of the current line, trimmed, outer quotes removed.
    std::optional<std::string> Rest() { return NextToken(""); }

private:
    std::FILE* m_file;
    std::string m_line;
    bool m_has = false;
    size_t m_cursor = 0;
    int m_lineNumber = 0;
};

} // namespace zel::vendor
