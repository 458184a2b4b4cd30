/*
 * Reads a text file line by line and splits it into tokens and numbers, with a few vector helpers
 * beside it. MachineLineReader keeps the current line and a cursor: ReadLine must succeed before
 * NextToken yields anything, and each NextToken goes on where the last one stopped. ExtractToken
 * does the splitting for both NextToken and ParseNumbers.
 */
#include "MachineText.h"

#include <climits>
#include <cmath>
#include <cstring>

namespace machimport {

bool IsControlChar(char c)
{
    // Where char is signed, bytes from 128 up are negative and would pass as control characters
    // without this cast.
    const unsigned char u = static_cast<unsigned char>(c);
    return u < 32 || u == 127;
}

bool IsBlankText(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

void StripControlChars(std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (!IsControlChar(c)) out += c;
    text.swap(out);
}

void TrimTrailingBlanks(std::string& text)
{
    const size_t end = text.find_last_not_of(' ');
    text.erase(end == std::string::npos ? 0 : end + 1);
}

// Returns the piece up to the next delimiter and moves the cursor past it. A blank piece gives
// nullopt, with met telling whether a delimiter ended it or the text did. With "a, ,b" split at
// commas the calls give "a", nullopt with met ',', then "b" with met 0.
std::optional<std::string> ExtractToken(const std::string& text, const char* delimiters, size_t& cursor,
                                        bool quoteAware, char& met)
{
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

bool ParseDouble(const char* text, double& value)
{
    if (!text) return false;
    double v = 0;
    // A failed parse, an infinity or a NaN leaves value as it was.
    if (std::sscanf(text, "%lf", &v) != 1 || !std::isfinite(v)) return false;
    value = v;
    return true;
}

int ParseNumbers(const char* text, double* values, int n)
{
    if (n < 1 || !text || !values) return 0;
    const std::string s(text);
    size_t cursor = 0;
    int used = 0;
    while (used < n && cursor < s.size()) {
        char met = 0;
        auto piece = ExtractToken(s, " (,)", cursor, false, met);
        if (!piece) continue;
        // A piece that is no number still takes its slot and leaves the old value there: "(1, x,
        // 3)" sets values[0] and values[2] and returns 3.
        ParseDouble(piece->c_str(), values[used]);
        ++used;
    }
    return used;
}

int IntegerPart(double value)
{
    // NaN is the one value unequal to itself. With it and the out-of-range values handled first,
    // the cast below is always defined; it drops the fraction, so -2.7 gives -2.
    if (!(value == value)) return 0;
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(value);
}

void CrossVector3(double* out, const double* a, const double* b)
{
    // All three results are computed before any is stored, so out may be the same array as a or b.
    const double x = a[1] * b[2] - a[2] * b[1], y = a[2] * b[0] - a[0] * b[2], z = a[0] * b[1] - a[1] * b[0];
    out[0] = x, out[1] = y, out[2] = z;
}

void NormalizeVector3(double* v)
{
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // Written as a negated test so that a NaN length also leaves the vector unchanged.
    if (!(length >= 1e-7) || !std::isfinite(length)) return;
    for (int i = 0; i < 3; ++i) v[i] /= length;
}

const std::string* MachineLineReader::ReadLine(int* brace)
{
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
        // A last line without a newline still counts, because any is set by its first character.
        if (!any) return nullptr;
        // Blank lines are skipped but counted, which keeps the number in step with the file.
        ++m_lineNumber;
        StripControlChars(m_line);
        if (!IsBlankText(m_line)) break;
    }
    m_has = true;
    if (brace) *brace = m_line.back() == '{' ? 1 : m_line.back() == '}' ? -1 : 0;
    return &m_line;
}

std::optional<std::string> MachineLineReader::NextToken(const char* delimiters)
{
    if (!m_has) return std::nullopt;
    char met = 0;
    auto token = ExtractToken(m_line, delimiters, m_cursor, true, met);
    while (!token && met != 0) token = ExtractToken(m_line, delimiters, m_cursor, false, met);
    if (!token) return std::nullopt;
    TrimTrailingBlanks(*token);
    // Only a double-quoted pair is removed. The size test keeps a lone quote from matching itself
    // at both ends, and "" becomes an empty token, distinct from nullopt.
    if (token->size() > 1 && token->front() == '"' && token->back() == '"')
        *token = token->substr(1, token->size() - 2);
    return token;
}

} // namespace machimport
