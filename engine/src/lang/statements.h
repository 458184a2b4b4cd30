// Statements of the macro language: one source line to a statement tree (the EBNF of the language),
// with the syntax error of the line when it has one.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "lang/ast.h"

namespace zel::lang {

// One argument of CALL, OUTPUT or a command: "KEY = expr", a bare word or an expression. A bare
// single name is kept as an expression; the compiler decides whether it is a word.
struct StmtArgAst {
    std::string key;
    ExprPtr expr;
};

struct Stmt;
using StmtPtr = std::unique_ptr<Stmt>;

struct Stmt {
    enum Kind { Empty, Comment, Assign, If, Else, EndIf, While, EndWhile, Case, EndCase, Label, All, EndAll,
                Break, Return, Call, Command } kind = Empty;
    int code = 0;              // reserved-word code of the statement word (0 for assignments)
    bool temp = false;         // leading "!"
    std::string word;          // statement word; CALL: the called major word; ALL: the family
    ExprPtr target;            // Assign: the path; ALL: the loop variable
    std::vector<ExprPtr> exprs; // Assign: value; IF/WHILE: condition; CASE: selectors; RETURN: value
    std::vector<StmtArgAst> args; // CALL, OUTPUT, commands
    bool hasParens = false;    // a command written with "(...)"
    // Label: the label value (or DEFAULT) and the statement on the same line.
    bool isDefault = false;
    Value label;
    StmtPtr inner;
};

struct StmtError {
    int message = 0;  // 30-39
    std::string arg;  // the message's argument ("ENDIF", "FOO", the character)
};

// Parses one logical line (continuations joined). False with err set on a syntax error.
bool ParseLine(const std::string& line, bool leftToRight, StmtPtr& out, StmtError& err);

// Canonical text of a statement tree (tests and trace output).
std::string DumpStmt(const Stmt& s);

} // namespace zel::lang
