// Project description entries: macro descriptions, history, dates.
#pragma once

#include "zelrec.h"

namespace zel::project {

// A new entry linked after last (or alone when last is null).
ZelMacDesc* NewMacroDescription(ZelMacDesc* last, const char* name);
ZelHistory* NewHistory(ZelHistory* last, int year, int month, int day);
bool ValidDate(int year, int month, int day);
ZelDate Today();

}  // namespace zel::project
