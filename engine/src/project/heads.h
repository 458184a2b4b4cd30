// Macro heads "NAME/items": canonical text, items, matching against statements and formal forms.
#pragma once

#include <string>
#include <vector>

#include "zelrec.h"

namespace zel::project {

struct Head {
    std::string major;               // upper case; empty when the pattern named none
    std::vector<std::string> items;  // upper case, trimmed: "*", "#", "@" or a word
    bool hasMajor = false;           // the text held "NAME/": the major word is compared too
    // Items other than "*": the weight of a match and the sort key.
    int fixedCount() const;
    // "NAME/items"; a head without "/" is "NAME/*".
    std::string text() const;
};

// A head line "NAME/items" (a head without "/" is "NAME/*"). Words are upper-cased outside quotes.
Head ParseHead(const char* text);
// A pattern as MaCldCom takes it: "NAME/items" (major compared) or the items alone.
Head ParsePattern(const char* text);

// A statement (kinds 1 number, 4 word; 3 text and 5 expression only match "*") against the head:
// every parameter position by position, "*" taking the rest.
bool MatchStatement(const Head& head, const ZelStatement* stmt);
// A formal form text ("CYCLE/DRILL,#,@") against the first count items of the head (count <= 0:
// all of them).
bool MatchForm(const Head& head, const char* formText, int count);

// ASCII case-insensitive equality.
bool SameWord(const std::string& a, const std::string& b);

} // namespace zel::project
