// Controller emulation: the emulator mode of a run (NC blocks back to APT), the reverse post of
// the runner, perform levels and grammar tokens for the examine tools, and the APT writer.
#pragma once

#include <string>
#include <vector>

#include "zelrec.h"

namespace zel::post {

// The emulator run of ctx (settings->emulator 1): NC blocks from the tape name, or from
// ctx->globalList with fromList, to APT text in the CL name. Called with the run guard held.
// 1 when the run ended normally.
int EmulatorRun(GlVar ctx, bool fromList);

// Loads the emulator project into ctx, sets the NC input, the APT output, the CL-data type, view
// and display, then runs it. 1 when the run ended normally.
int RunRevPost(GlVar ctx, const char* project, const char* input, const char* output, int type, int view,
               int display);

// The NC block being emulated, null outside emulator runs.
const char* EmulatorBlock(GlVar ctx);
// A PPRINT statement of text on the APT output of the emulator run in progress (messages with the
// "pprint" flag); nothing outside emulator runs.
void WriteAptComment(GlVar ctx, const std::string& text);

// First line (1-based) of the block being emulated, 0 outside emulator runs.
int EmulatorLineIndex(GlVar ctx);
// Input lines (test-line nodes) read by the current or last emulator run.
int EmulatorLinesRead(GlVar ctx);

// The perform levels of the emulator run in progress (or the last one) into out; false outside
// the emulator mode or before any emulator run.
bool FillPerformLevels(GlVar ctx, ZelPerformLevel* out);

// A number of an APT statement: "%.6f" without trailing zeros ("10", "-2.5", "0").
std::string AptNumber(double v);
// A text parameter of an APT statement that reads back as it is: quoted when always is set, or
// when a "$" or a quote in it would otherwise end or continue the statement on reading.
std::string AptText(const std::string& text, bool always);
// The physical lines of one APT statement: at most 72 columns, every line but the last ending
// in " $". Breaks take a single blank (which the " $" stands for), else follow a comma, never
// inside quotes; a quoted text too long for one line stays whole.
std::vector<std::string> AptLines(const std::string& statement);

}  // namespace zel::post
