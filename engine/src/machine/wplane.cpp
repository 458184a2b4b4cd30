/*
 * Turns the text of a WPLANE statement into a working-plane record. The statement is first cut
 * into comma-separated tokens that remember whether they were quoted; WplaneParse then walks them
 * with one index, advancing by one for a switch or empty slot, two for an option and eight for an
 * axis. Words are compared in upper case. Results gather in a local record that reaches the caller
 * only when the last token has been accepted.
 */
#include "machine/wplane.h"

#include <cctype>
#include <cstring>
#include <vector>

#include "base/numtext.h"

namespace zel::machine {

namespace {

struct Token {
    // Text without its quote marks. The flag keeps a quoted "5" from being accepted as a number.
    std::string text;
    bool quoted = false;
};

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// The comma-separated arguments between the outer parentheses; quotes keep commas.
bool arguments(const char* statement, std::vector<Token>& out, std::string& why) {
    std::string s = statement;
    // The first opening and the last closing parenthesis bound the list, so parentheses within an
    // argument remain part of its text.
    size_t open = s.find('('), close = s.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open ||
        upper(trim(s.substr(0, open))) != "WPLANE" || !trim(s.substr(close + 1)).empty()) {
        why = "WPLANE(...) expected";
        return false;
    }
    Token cur;
    bool inQuote = false;
    for (size_t i = open + 1; i < close; ++i) {
        char c = s[i];
        if (inQuote) {
            if (c == '"')
                inQuote = false;
            else
                cur.text += c;
        } else if (c == '"') {
            inQuote = cur.quoted = true;
        } else if (c == ',') {
            if (!cur.quoted) cur.text = trim(cur.text);
            out.push_back(cur);
            // Resets the quoted flag together with the text, so quoting does not carry over to the
            // next argument.
            cur = {};
        } else {
            cur.text += c;
        }
    }
    if (inQuote) {
        why = "unterminated text";
        return false;
    }
    if (!cur.quoted) cur.text = trim(cur.text);
    // The last argument has no comma after it. Even WPLANE() yields one empty token, which is why
    // WplaneParse may read t[0] unchecked.
    out.push_back(cur);
    return true;
}

bool number(const Token& t, double& v) {
    // The parse must use up the complete token, so a number with trailing letters, such as 5mm, is
    // refused.
    return !t.quoted && !t.text.empty() && ParseReal(t.text.c_str(), v) == t.text.size();
}

struct Key {
    const char* word;
    // Position of the bit in flags, not a mask; bit 0 belongs to ON.
    int bit;
};
const Key kKeys[] = {{"ONCE", 1},   {"CHANGE", 2}, {"TOOL", 3},    {"MACHINE", 4}, {"MACRO", 6},
                     {"IJK", 8},    {"INDEPENDENT", 9}, {"BACK", 10}, {"LINEAR", 11}, {"RAPID", 12},
                     {"CYCLE", 13}, {"VECTOR", 14}, {"PLANE", 16}};

} // namespace

void WplaneInit(ZelWPlane& w) {
    std::memset(&w, 0, sizeof w);
    for (int i = 0; i < 3; ++i) w.m[i][i] = 1.0;
}

bool WplaneParse(const char* statement, ZelWPlane& out, std::string& why) {
    std::vector<Token> t;
    if (!statement || !arguments(statement, t, why)) {
        if (why.empty()) why = "WPLANE(...) expected";
        return false;
    }
    ZelWPlane w;
    WplaneInit(w);
    size_t i = 0;
    // Any other first word is not consumed here and is read as an option by the loop.
    std::string first = upper(t[0].text);
    if (first == "ON") {
        w.flags |= 1u;
        ++i;
    } else if (first == "OFF" || first.empty()) {
        ++i;
    }
    while (i < t.size()) {
        std::string word = upper(t[i].text);
        if (word.empty()) {  // an empty slot
            ++i;
            continue;
        }
        if (word == "AXIS") {
            if (w.naxes == 3) {
                why = "more than three axes";
                return false;
            }
            // An axis spans tokens i to i + 7: the word, the name and six numbers. With i = 1 at
            // least nine tokens are needed.
            if (i + 7 >= t.size()) {
                why = "AXIS needs a name, a vector, a minimum, a maximum and a step";
                return false;
            }
            const std::string& name = t[i + 1].text;
            // The copy below includes the terminator, so it writes at most 129 bytes into the
            // record.
            if (name.empty() || name.size() > 128) {
                why = "axis name";
                return false;
            }
            double v[6];
            for (int k = 0; k < 6; ++k)
                if (!number(t[i + 2 + k], v[k])) {
                    why = "number expected: " + t[i + 2 + k].text;
                    return false;
                }
            ZelWPlaneAxis& a = w.axes[w.naxes++];
            std::memcpy(a.name, name.c_str(), name.size() + 1);
            a.vec[0] = v[0], a.vec[1] = v[1], a.vec[2] = v[2];
            a.min = v[3], a.max = v[4], a.step = v[5];
            i += 8;
            continue;
        }
        const Key* key = nullptr;
        for (const Key& k : kKeys)
            if (word == k.word) key = &k;
        double v = 0;
        if (!key || i + 1 >= t.size() || !number(t[i + 1], v)) {
            why = key ? "value expected after " + word : "unknown option " + t[i].text;
            return false;
        }
        // A nonzero value sets the bit: CHANGE, 1 adds 4 to flags. Zero still has to be given as a
        // value but adds nothing.
        if (v != 0) w.flags |= 1u << key->bit;
        i += 2;
    }
    out = w;
    return true;
}

} // namespace zel::machine
