/*
 * Compares the macros of two projects and reports what differs. CompareMacros runs one pass for
 * Post macros and one for CE macros, pairing them by their first line. A macro without a partner
 * becomes a row of the existence table; for a pair, text and syntax are compared line by line and
 * differences go to the result list as nodes. Syntax that only one side has or has checked goes to
 * the same table, which is printed at the end if it got rows.
 */
#include "compare/MacroCompare.h"

namespace tamrel {

namespace {

// Kind 0 is Post, any other value the emulator. CompareMacros uses its pass number as the kind.
unsigned KindBit(int kind) {
    return kind == 0 ? ZM_POST : ZM_EMU;
}

// The match is exact, with case and blanks, whatever the ignore options say. If several macros
// share a first line, the first in the list is taken.
const ZelMacro* FindByHead(const ZelMacro* first, int kind, const std::string& head) {
    for (const ZelMacro* m = FirstMacroOfKind(first, kind); m; m = NextMacroOfKind(m, kind))
        if (m->first && m->first->text && head == m->first->text) return m;
    return nullptr;
}

bool HasHead(const ZelMacro* m) {
    return m->first && m->first->text;
}

// The existence row of a macro only one project has.
void AddMissingRow(ReportTable& table, const ZelMacro* m, const char* kindCell, bool inLib1) {
    // Fills all eight columns in the order CompareMacros adds them: name, kind, then three pairs
    // for the macro, its check and its syntax text. The side without the macro gets a no; a pair
    // that applies to neither side gets dashes.
    std::string row;
    AppendTextCell(MacroHeadLine(m), row);
    row += kindCell;
    AppendExistenceCells(inLib1, !inLib1, row);
    if (m->flags & ZM_SYNTAX)
        AppendExistenceCells(inLib1, !inLib1, row);
    else
        row += "-,-,";
    if (m->syntaxText)
        AppendExistenceCells(inLib1, !inLib1, row);
    else
        row += "-,-,";
    AddDiffRow(table, row, table.Title(), 8, 1);
}

Compare_Info_Struct* CompareLines(const std::vector<std::string>& lines1,
                                  const std::vector<std::string>& lines2, bool ignoreComments,
                                  bool ignoreSpaces, CompareResultList& results,
                                  const std::string& objectName) {
    // No node is stored for equal texts, so a null result means there is nothing to report.
    auto rows = CompareTexts(lines1, lines2, ignoreComments, ignoreSpaces);
    if (!rows) return nullptr;
    Compare_Info_Struct& node = results.Store(std::move(*rows));
    node.objectName = objectName;
    return &node;
}

// Ties CompareMacros to its step; no code here calls it directly.
const CategoryRegistrar kMacrosStep(CategoryStep::Macros, &CompareMacros);

} // namespace

std::string MacroHeadLine(const ZelMacro* macro) {
    return macro && macro->first && macro->first->text ? macro->first->text : "";
}

// A macro may carry both bits and is then found under either kind. Passing a macro that has the
// bit returns that same macro, so NextMacroOfKind starts one further on.
const ZelMacro* FirstMacroOfKind(const ZelMacro* macro, int kind) {
    const unsigned bit = KindBit(kind);
    for (; macro; macro = macro->next)
        if (macro->flags & bit) return macro;
    return nullptr;
}

const ZelMacro* NextMacroOfKind(const ZelMacro* macro, int kind) {
    return macro ? FirstMacroOfKind(macro->next, kind) : nullptr;
}

Compare_Info_Struct* CompareMacroText(const ZelLine* first1, const ZelLine* first2, bool ignoreComments,
                                      bool ignoreSpaces, CompareResultList& results) {
    // A side without any lines is not compared at all.
    if (!first1 || !first2) return nullptr;
    return CompareLines(TextLines(first1), TextLines(first2), ignoreComments, ignoreSpaces, results,
                        first1->text ? first1->text : "");
}

// Both macros have to be non-null. At most one existence row is written, covering the check flag
// and the syntax text together; a node comes back only when both have syntax text and it differs.
Compare_Info_Struct* CompareMacroSyntax(const ZelMacro* macro1, const ZelMacro* macro2, bool ignoreComments,
                                        bool ignoreSpaces, CompareResultList& results,
                                        ReportTable& existence) {
    const std::string head = MacroHeadLine(macro1);
    auto kindCell = [](const ZelMacro* m) { return (m->flags & ZM_POST) ? "Post," : "CE,"; };
    const bool bit1 = (macro1->flags & ZM_SYNTAX) != 0, bit2 = (macro2->flags & ZM_SYNTAX) != 0;
    std::string row;
    bool begun = false;
    // Writes the first four cells. The macro exists on both sides here, hence the fixed yes pair.
    auto begin = [&](const ZelMacro* kindOf) {
        AppendTextCell(head, row);
        row += kindCell(kindOf);
        row += "yes,yes,";
        begun = true;
    };
    if (bit1 != bit2) {
        begin(bit1 ? macro1 : macro2);
        AppendExistenceCells(bit1, bit2, row);
    }
    const bool has1 = macro1->syntaxText != nullptr, has2 = macro2->syntaxText != nullptr;
    if (has1 != has2) {
        // The check flags agree, so their two cells get dashes to keep the text pair in the last
        // two columns.
        if (!begun) {
            begin(macro1);
            row += "-,-,";
        }
        AppendExistenceCells(has1, has2, row);
        AddDiffRow(existence, row, existence.Title(), 8, 1);
        return nullptr;
    }
    // Only the check flags differ. The text cells are filled with dashes, and the texts, if both
    // exist, are still compared below.
    if (begun) {
        row += "-,-,";
        AddDiffRow(existence, row, existence.Title(), 8, 1);
    }
    if (!has1) return nullptr;
    return CompareLines(TextLines(macro1->syntaxText), TextLines(macro2->syntaxText), ignoreComments,
                        ignoreSpaces, results, head);
}

void CompareMacros(const CategoryArgs& args) {
    CompareRunState& s = RunState();
    if (!s.lib1 || !s.lib2 || !s.lib1->prj || !s.lib2->prj || !args.results) return;
    // Each existence row adds 2 to this counter. Starting from 7, three rows bring it to 13, and
    // Print then passes 18 to the printer.
    s.LineCounter(1) = 7;
    ReportTable table(kMacroExistenceTitle);
    table.AddColumn("Macro Name", 20);
    table.AddColumn("Post/CE", 7);
    table.AddColumn("Macro Exists in lib1");
    table.AddColumn("Macro Exists in lib2");
    table.AddColumn("Syntax checked in lib1");
    table.AddColumn("Syntax checked in lib2");
    table.AddColumn("Syntax Exists in lib1");
    table.AddColumn("Syntax Exists in lib2");

    const ZelMacro* first1 = s.lib1->prj->macros;
    const ZelMacro* first2 = s.lib2->prj->macros;
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 0 && !s.options.postprocessor) continue;
        if (pass == 1 && !s.options.controllerEmulator) break;
        const char* kindCell = pass == 0 ? "Post," : "CE,";
        const char* typeWord = pass == 0 ? "post" : "CE";
        for (const ZelMacro* m1 = FirstMacroOfKind(first1, pass); m1; m1 = NextMacroOfKind(m1, pass)) {
            // Macros without a first line have no name to pair by and are left out on both sides.
            if (!HasHead(m1)) continue;
            const ZelMacro* m2 = FindByHead(first2, pass, m1->first->text);
            if (!m2) {
                AddMissingRow(table, m1, kindCell, true);
                continue;
            }
            // Post macros that are emulator macros too were compared in the post pass.
            if (pass == 1 && s.options.postprocessor && (m1->flags & ZM_POST) && (m2->flags & ZM_POST))
                continue;
            if (Compare_Info_Struct* node = CompareMacroText(m1->first, m2->first, args.ignoreComments,
                                                             args.ignoreSpaces, *args.results)) {
                node->SetProjectType(typeWord);
                node->title = kTitleMacroText;
            }
            if (s.options.syntax) {
                if (Compare_Info_Struct* node = CompareMacroSyntax(m1, m2, args.ignoreComments,
                                                                   args.ignoreSpaces, *args.results, table)) {
                    node->SetProjectType(typeWord);
                    node->title = kTitleMacroSyntax;
                }
            }
        }
        // The way back finds only macros missing in lib1; pairs were handled in the loop above.
        for (const ZelMacro* m2 = FirstMacroOfKind(first2, pass); m2; m2 = NextMacroOfKind(m2, pass)) {
            if (!HasHead(m2)) continue;
            if (!FindByHead(first1, pass, m2->first->text)) AddMissingRow(table, m2, kindCell, false);
        }
    }
    table.PrintIfRows(args.report, 1);
}

} // namespace tamrel
