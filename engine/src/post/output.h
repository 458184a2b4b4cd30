// Run output: the pending block, registers and formats, function codes, modes, numbering, the
// tape and list files, report tables and the output records of a post run.
#pragma once

#include <string>
#include <vector>

#include "zelrec.h"

namespace zel::post {

// Run start: resets registers (value = initial, lastOut none, forced 0), mode groups, numbering,
// the pending block, USE1 attachments, output records, solution table, table-report rows; registers
// the output statements on ctx (OUTPUT, NEWLIN, SORT, SEQNO, USE1ADD, USE1SET, TABLE, FILE, ...);
// writes the tape's start-of-file characters to tape; the list report's program header goes to list
// before its first line (so the start-up macros can set what it shows). tape or list may be null.
void BeginOutput(GlVar ctx, ZelStream* tape, ZelStream* list);

// End of run: closingRan true writes the pending block; always writes the list footer, the tape's
// end-of-file characters and the table reports. The run's own streams stay open: the run closes them.
// The files FILE opened are committed, or dropped (their old files kept) when keepFiles is false.
void EndOutput(GlVar ctx, bool closingRan, bool keepFiles = true);
// Drops the files FILE opened that are still open (a run that failed before EndOutput).
void DiscardFileOutputs(GlVar ctx);

// A comment block "(text)" for messages with the "pprint" flag, through the block writer.
void WriteCommentBlock(GlVar ctx, const std::string& text);

// A line for messages with the "list" flag.
void WriteListLine(GlVar ctx, const std::string& text);

// The built-in system macros USE1ADD/item,f1,... and USE1SET/item,m1,...: true when stmt is one of
// them (it has then been applied). For input statements that no project macro matches; CALLs reach
// it through lang::SetSystemMacros, which BeginOutput sets.
bool SystemMacro(GlVar ctx, const ZelStatement* stmt);

// Applies a parsed SEQNO statement (a macro line's statement record) to the numbering state
// ctx->run->seqno; false when stmt is no SEQNO statement.
bool ApplySeqnoStatement(GlVar ctx, const ZelStatement* stmt);

// Sorts the words of a recorded block into output order by the SORT list of ctx (the block
// number stays first).
void SortRecordedBlock(GlVar ctx, ZelBlock* block);

// One block of an output sequence: its items as OUTPUT takes them (register names, function codes,
// MODE. references, quoted texts, SYSTEM./GLOBAL. variables naming one of these); numbered 1 or 0
// numbers the block or not, -1 as the run does.
void OutputSequenceLine(GlVar ctx, const std::vector<std::string>& items, int numbered);

// The context whose output was begun last (null when none is alive).
GlVar LastOutputContext();

}  // namespace zel::post
