// Tokens of the macro language: numbers, texts, names (folded to upper case) and punctuation.
#pragma once

#include <string>
#include <vector>

namespace zel::lang {

enum class Tok { End, Int, Real, Text, Name, Punct };

struct Token {
    Tok kind = Tok::End;
    std::string text; // name (upper case), text literal contents, punctuation ("<=", "(", ".")
    int i = 0;
    double d = 0;
    int pos = 0;              // byte offset in the line
    bool spaceBefore = false; // blank or tab right before the token
};

struct LexError {
    enum Kind { Character, OpenText };
    int pos = 0;
    std::string text;
    Kind kind = Character;
};

// Splits one logical line. False on an unexpected character or an unclosed text literal.
bool tokenize(const std::string& line, std::vector<Token>& out, LexError& err);

// Name segment: a letter, "_" or "@", then letters, digits, "_" or "@".
bool isNameStart(char c);
bool isNameChar(char c);

} // namespace zel::lang
