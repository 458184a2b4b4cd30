/*
 * Cuts the lines of a machine file into tokens, turns tokens into numbers and supplies small
 * string and 3-vector helpers. MachineLineReader::ReadLine loads the next non-blank line and puts
 * the cursor at its start; NextToken then moves that cursor along the line through ExtractToken,
 * so ReadLine has to come first. ParseNumbers and ParseNumberList cut their text with the same
 * ExtractToken but keep a cursor of their own.
 */
#include "zel/vendor/machinetext.h"

#include <climits>
#include <cmath>
#include <cstring>

namespace zel::vendor {

bool IsControlChar(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return u < 32 || u == 127;
}

bool IsBlankText(const std::string& text) {
    return text.find_first_not_of(' ') == std::string::npos;
}

void StripControlChars(std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (!IsControlChar(c)) out += c;
    text.swap(out);
}

void TrimTrailingBlanks(std::string& text) {
    const size_t end = text.find_last_not_of(' ');
    text.erase(end == std::string::npos ? 0 : end + 1);
}

// Returns the text from cursor up to the next delimiter, trimmed of blanks, or nullopt if nothing
// but blanks lies between. The cursor ends one past the delimiter, so a caller looping while
// cursor < size makes progress on empty pieces too. A quote counts only as the very first
// character, and delimiters inside it are passed over. met stays 0 when the text ran out, which
// tells an empty piece from the end.
std::optional<std::string> ExtractToken(const std::string& text, const char* delimiters, size_t& cursor,
                                        bool quoteAware, char& met) {
    met = 0;
    const size_t start = std::min(cursor, text.size());
    size_t i = start;
    char quote = 0;
    if (quoteAware && i < text.size() && (text[i] == '"' || text[i] == '\'')) quote = text[i++];
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (quote) {
            if (c == quote) quote = 0;
            continue;
        }
        if (std::strchr(delimiters, c)) {
            met = c;
            break;
        }
    }
    std::string token = text.substr(start, i - start);
    cursor = i < text.size() ? i + 1 : i;
    const size_t first = token.find_first_not_of(' ');
    if (first == std::string::npos) return std::nullopt;
    token.erase(0, first);
    TrimTrailingBlanks(token);
    return token;
}

// Reads a leading number, so "12mm" gives 12. On null, unreadable, infinite or NaN input value is
// left untouched, and callers rely on that to keep their defaults.
bool ParseDouble(const char* text, double& value) {
    if (!text) return false;
    double v = 0;
    if (std::sscanf(text, "%lf", &v) != 1 || !std::isfinite(v)) return false;
    value = v;
    return true;
}

// Fills up to n slots and returns how many were used. Empty pieces are skipped, so "(1,,2)" fills
// two slots; an unreadable piece still uses up its slot but leaves the value there as it was.
int ParseNumbers(const char* text, double* values, int n) {
    if (n < 1 || !text || !values) return 0;
    const std::string s(text);
    size_t cursor = 0;
    int used = 0;
    while (used < n && cursor < s.size()) {
        char met = 0;
        auto piece = ExtractToken(s, " (,)", cursor, false, met);
        if (!piece) continue;
        ParseDouble(piece->c_str(), values[used]);
        ++used;
    }
    return used;
}

// Truncates toward zero (-2.7 gives -2). NaN becomes 0 and values beyond int are clamped first,
// because casting them would be undefined.
int IntegerPart(double value) {
    if (!(value == value)) return 0;
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(value);
}

void TrimLeadingBlanks(std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    text.erase(0, first == std::string::npos ? text.size() : first);
}

// Cuts from a "$$" that is not at the start, and drops blanks that follow a last '$'. A leading
// "$$" gains a slash: "$$foo$$bar" becomes "$$/foo", "abc$  " becomes "abc$".
void CutDollarMarks(std::string& text) {
    if (text.compare(0, 2, "$$") == 0) text = "$$/" + text.substr(2);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '$') continue;
        if (i > 0 && i + 1 < text.size() && text[i + 1] == '$') {
            text.erase(i);
            return;
        }
        if (i + 1 < text.size() && text.find_first_not_of(' ', i + 1) == std::string::npos) {
            text.erase(i + 1);
            return;
        }
    }
}

void StripControlCharsAndBlanks(std::string& text) {
    std::string out;
    bool quoted = false;
    for (char c : text) {
        if (c == '"') quoted = !quoted;
        if (IsControlChar(c) || (c == ' ' && !quoted)) continue;
        out += c;
    }
    text.swap(out);
}

// Picks out digits, signs and the point and ignores other characters; the last sign wins and
// exponents are not understood. "-12.5mm" gives -12.5, "1e3" gives 13, and null gives the marker
// value -999999.9999.
double ParseDecimalText(const char* text) {
    if (!text) return -999999.9999;
    double value = 0, scale = 0.1;
    bool negative = false, fraction = false;
    for (const char* p = text; *p; ++p) {
        if (*p == '-')
            negative = true;
        else if (*p == '+')
            negative = false;
        else if (*p == '.')
            fraction = true;
        else if (*p >= '0' && *p <= '9') {
            if (fraction) {
                value += (*p - '0') * scale;
                scale /= 10;
            } else {
                value = value * 10 + (*p - '0');
            }
        }
    }
    return negative ? -value : value;
}

// Returns 0 when the whole text is numeric, the prefix length when something follows it, and -1
// when no number starts it: "12.5" gives 0, "12.5mm" gives 4, "mm" gives -1.
int NumericPrefixLength(const char* text) {
    if (!text) return -1;
    size_t i = 0;
    if (text[0] == '+' || text[0] == '-') ++i;
    const size_t digitsFrom = i;
    bool point = false;
    for (; text[i]; ++i) {
        if (text[i] >= '0' && text[i] <= '9') continue;
        if (text[i] == '.' && !point) {
            point = true;
            continue;
        }
        break;
    }
    if (i == digitsFrom) return -1;
    return text[i] ? static_cast<int>(i) : 0;
}

namespace {
char Fold(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}
} // namespace

// The result is reliable for equality. Its sign comes from the unfolded characters, so "a" against
// "B" is positive (97 - 66). A single null pointer gives 1 on whichever side it stands.
int CompareTextNoCase(const char* a, const char* b) {
    if (a == b) return 0;
    if (!a || !b) return 1;
    for (; *a || *b; ++a, ++b)
        if (Fold(*a) != Fold(*b)) return static_cast<unsigned char>(*a) - static_cast<unsigned char>(*b);
    return 0;
}

int CompareTextNoCaseN(const char* a, const char* b, size_t n) {
    if (a == b) return 0;
    if (!a || !b) return 1;
    for (size_t i = 0; i < n; ++i) {
        if (!a[i] && !b[i]) return 0;
        if (!a[i]) return -1;
        if (!b[i]) return 1;
        if (Fold(a[i]) != Fold(b[i]))
            return static_cast<unsigned char>(a[i]) - static_cast<unsigned char>(b[i]);
    }
    return 0;
}

// Unlike ParseNumbers, an unreadable piece stores 0: "1 x 3" gives 1, 0, 3.
int ParseNumberList(const char* text, double* values, int n) {
    if (!text || !values || n <= 0) return 0;
    const std::string s(text);
    size_t cursor = 0;
    int count = 0;
    char met = 0;
    while (count < n && cursor < s.size()) {
        auto piece = ExtractToken(s, " \t", cursor, false, met);
        if (!piece) continue;
        double v = 0;
        std::sscanf(piece->c_str(), piece->find_first_of("eE") != std::string::npos ? "%le" : "%lf", &v);
        values[count++] = v;
    }
    return count;
}

// The sum is also left in a, not just in out.
void AddVector3(double* out, double* a, const double* b) {
    for (int i = 0; i < 3; ++i)
        a[i] += b[i];
    std::memcpy(out, a, 3 * sizeof(double));
}

void SubtractVector3(double* out, double* a, const double* b) {
    for (int i = 0; i < 3; ++i)
        a[i] -= b[i];
    std::memcpy(out, a, 3 * sizeof(double));
}

// The products are finished before out is written, so out may be a or b.
void CrossVector3(double* out, const double* a, const double* b) {
    const double x = a[1] * b[2] - a[2] * b[1], y = a[2] * b[0] - a[0] * b[2], z = a[0] * b[1] - a[1] * b[0];
    out[0] = x, out[1] = y, out[2] = z;
}

void NormalizeVector3(double* v) {
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // The negated test also catches NaN; a vector too short to have a direction is left as it is.
    if (!(length >= 1e-7) || !std::isfinite(length)) return;
    for (int i = 0; i < 3; ++i)
        v[i] /= length;
}

const std::string* MachineLineReader::ReadLine(int* brace) {
    m_has = false;
    m_cursor = 0;
    if (!m_file) return nullptr;
    for (;;) {
        m_line.clear();
        int c;
        bool any = false;
        while ((c = std::fgetc(m_file)) != EOF) {
            any = true;
            if (c == '\n') break;
            m_line += static_cast<char>(c);
        }
        // Nothing was read, not even a newline, so this is the end of the file. A last line
        // without a newline is still returned.
        if (!any) return nullptr;
        ++m_lineNumber;
        StripControlChars(m_line);
        if (!IsBlankText(m_line)) break;
    }
    m_has = true;
    if (brace) *brace = m_line.back() == '{' ? 1 : m_line.back() == '}' ? -1 : 0;
    return &m_line;
}

std::optional<std::string> MachineLineReader::NextToken(const char* delimiters) {
    if (!m_has) return std::nullopt;
    char met = 0;
    auto token = ExtractToken(m_line, delimiters, m_cursor, true, met);
    // Runs of delimiters give empty pieces, which are skipped until a token or the end of the
    // line. The retries ignore quotes, so a quoted text is kept whole only if it starts right at
    // the cursor.
    while (!token && met != 0)
        token = ExtractToken(m_line, delimiters, m_cursor, false, met);
    if (!token) return std::nullopt;
    TrimTrailingBlanks(*token);
    if (token->size() > 1 && token->front() == '"' && token->back() == '"')
        *token = token->substr(1, token->size() - 2);
    return token;
}

} // namespace zel::vendor
