// CL-data input types: the engine's number for the CAM system whose APT or CL data is read, and the
// lists in which the runner offers them (command-line usage, run pages, batch dialog, preferences).
#pragma once

#include "fw/String.h"

#include <vector>

namespace runner {

// Type 14 (Mastercam NCI) comes in three kinds.
enum MastercamKind { kNciMill = 0, kNciTurn = 1, kNciWire = 2 };

inline constexpr int kGeneralApt = 4;
inline constexpr int kMastercamNci = 14;
inline constexpr int kCatia = 15;
inline constexpr int kGeApt = 30;

// The list owners of the runner's windows.
enum class CldataList {
    Page,        // Postprocess and Controller Emulation pages (25 entries)
    Batch,       // batch dialog (24 entries)
    Preferences, // Preferences dialog (24 entries)
};

struct CldataUsageEntry {
    int type;
    const char* name;
};
// Types that the command line's usage text names, in type order.
const std::vector<CldataUsageEntry>& CldataUsageEntries();

// Entries of a list in index order.
int CldataListSize(CldataList list);
// Text of the entry, null outside the list.
const char* CldataListEntry(CldataList list, int index);

// The type (and for the three Mastercam entries the kind) of a list entry; false outside the list.
bool CldataTypeOfEntry(CldataList list, int index, int& type, int& kind);
// The entry that shows the type; type 14 follows the kind (0 mill, 1 turn, any other wire).
// Types without an entry select the list's default entry.
int CldataEntryOfType(CldataList list, int type, int kind);

// The engine side of a list owner: its own type value and Mastercam kind, and the engine calls.
class CldataEngine {
public:
    virtual ~CldataEngine() = default;
    virtual void SetCldataInp(int type) = 0;
    virtual int GetCldataInp() = 0;
    virtual void SetCldataInpNci(int kind) = 0;
    virtual int GetCldataInpNci() = 0;
};

// The selection of an entry: the owner's type (and kind for Mastercam entries) is set and the type is
// handed to the engine; an index outside the list hands the owner's type to the engine again. The
// Preferences dialog keeps the kind in the engine, the other owners keep it themselves.
void StoreCldataSelection(CldataList list, int index, CldataEngine& engine, int& ownerType, int& ownerKind);
// The entry to select for the engine's current type; the kind is the owner's (the engine's for the
// Preferences dialog).
int LoadCldataSelection(CldataList list, CldataEngine& engine, int ownerKind);

// The value of a command line's /C: option: a whole number of 1..30, or 40, 41 and 42, which stand
// for type 14. False for anything else.
bool ParseCommandLineCldataType(const char* value, int& type);

} // namespace runner
