#include "settings/Comments.h"

namespace quintar::settings {

std::vector<SettingVar> CComments::Variables() {
    // The entries point at this object's members, so the list must not outlive the dialog. Read
    // picks entries by position.
    return {
        TextVar("GLOBAL.COMMENT_PREFIX", &prefix, ""),   TextVar("GLOBAL.COMMENT_SUFFIX", &suffix, ""),
        IntVar("GLOBAL.COMMENT_ONOFF", &onOff, 0),       IntVar("GLOBAL.COMMENT_BLANK1", &blank1, 0),
        IntVar("GLOBAL.COMMENT_BLANK2", &blank2, 0),     IntVar("GLOBAL.COMMENT_WSEQNO", &withSeqno, 0),
        IntVar("GLOBAL.COMMENT_RSEQNO", &resetSeqno, 1), IntVar("GLOBAL.COMMENT_UPERCASE", &upperCase, 0)};
}

std::vector<std::string> CComments::GeneratedLines(bool created) {
    const char* empty = created ? "         OUTPUT(\" \",NEWLIN)" : "         OUTPUT(NEWLIN)";
    std::vector<std::string> lines = {
        "   IF (GLOBAL.COMMENT_ONOFF = 1)",
        "      IF (GLOBAL.COMMENT_UPERCASE = 1)",
        "         COM = UCASE(CLDATA.1)",
        "      ELSE",
        "         COM = CLDATA.1",
        "      ENDIF",
        "      SEQ = SYSTEM.SEQNO_ON",
        "      IF ((GLOBAL.COMMENT_WSEQNO=0) AND (SEQ=1))",
        "         SEQNO(OFF)",
        "      ENDIF",
        "      IF (GLOBAL.COMMENT_BLANK1)",
        empty,
        "      ENDIF",
        "      OUTPUT(GLOBAL.COMMENT_PREFIX, COM, GLOBAL.COMMENT_SUFFIX, NEWLIN)",
        "      IF (GLOBAL.COMMENT_BLANK2)",
        empty,
        "      ENDIF",
        "      IF (GLOBAL.COMMENT_RSEQNO AND SEQ)",
        "         SEQNO(ON)",
        "      ENDIF",
        "   ENDIF"};
    // Index 1 is just after the opening IF, so the line takes effect only while comments are
    // switched on.
    if (!created) lines.insert(lines.begin() + 1, "      !SYSTEM.CODE_SPACE = 0");
    return lines;
}

void CComments::Read(GlVar ctx) {
    const std::vector<SettingVar> vars = Variables();
    // Positions in Variables(): the integers 2 to 6 first, then prefix and suffix, then upper
    // case. Reordering that table changes this sequence.
    for (int i : {2, 3, 4, 5, 6, 0, 1, 7})
        ReadVariable(ctx, vars[static_cast<size_t>(i)]);
}

bool CComments::Write(GlVar ctx) {
    // On failure neither the check bit nor the block is touched.
    if (!WriteVariables(ctx, Variables())) return false;
    SetCheckBit(ctx, kCheckBit);
    FixedBlock block;
    block.command = "PPRINT";
    block.head = "PPRINT/*";
    block.lines = GeneratedLines(false);
    block.createdLines = GeneratedLines(true);
    lastOutcome = WriteFixedBlock(ctx, block, 0, 0);
    return true;
}

} // namespace quintar::settings
