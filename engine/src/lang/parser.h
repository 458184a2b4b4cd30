// Expression parser of the macro language. Operators from weakest to strongest: OR, AND, NOT,
// comparisons (not associative), + -, * /, ^ (right), unary + -, primaries. With left-to-right on,
// + - * / ^ form one level evaluated strictly from the left.
#pragma once

#include <string>
#include <vector>

#include "lang/ast.h"
#include "lang/lexer.h"

namespace zel::lang {

struct ParseError {
    int pos = 0;
    std::string text;
};

class ExprParser {
public:
    ExprParser(const std::vector<Token>& tokens, size_t start, bool leftToRight);
    // Parses one expression from the current token; null with err set on a syntax error.
    ExprPtr parse(ParseError& err);
    size_t position() const { return p_; }

private:
    const Token& peek() const { return t_[p_]; }
    bool punct(const char* s) const;
    bool word(const char* s) const;
    ExprPtr orExpr();
    ExprPtr andExpr();
    ExprPtr notExpr();
    ExprPtr cmpExpr();
    ExprPtr sumExpr();
    ExprPtr prodExpr();
    ExprPtr powExpr();
    ExprPtr flatExpr();
    ExprPtr unaryExpr();
    ExprPtr primary();
    ExprPtr pathExpr();
    ExprPtr binary(std::string op, ExprPtr a, ExprPtr b, int pos);
    void fail(const std::string& text);

    const std::vector<Token>& t_;
    size_t p_;
    bool leftToRight_;
    bool failed_ = false;
    ParseError err_;
};

// The whole text as one expression; null with err set (lexical errors included).
ExprPtr parseExpression(const std::string& text, bool leftToRight, ParseError& err);

} // namespace zel::lang
