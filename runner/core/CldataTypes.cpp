#include "core/CldataTypes.h"

#include <cerrno>
#include <cstdlib>

namespace runner {
namespace {

struct TypeRow {
    int type;
    int kind; // -1: no Mastercam kind
    const char* usageName;
    int pageIndex;
    const char* pageName;
    int batchIndex;
    const char* batchName;
    int prefIndex;
    const char* prefName;
};

// One row per entry of the lists; -1 and null where a list has no entry.
constexpr TypeRow kRows[] = {
    {1, -1, "EUCLID", 6, "EUCLID", 6, "EUCLID", 6, "EUCLID"},
    {4, -1, "General APT (def)", 8, "General APT", 7, "General APT", 7, "General APT"},
    {6, -1, "Machinist", 3, "CATIA MACHINIST", 3, "CATIA MACHINIST", 3, "CATIA MACHINIST"},
    {9, -1, "PTC", 18, "PTC", 17, "PTC", 17, "PTC"},
    {12, -1, "Adra", 0, "ADRA NC", 0, "ADRA NC", 0, "ADRA NC"},
    {13, -1, "IBM360/370", 11, "IBM 360/370 Binary", 10, "IBM 360/370 Binary", 10, "IBM 360/370 Binary"},
    {14, kNciMill, "Mastercam NCI", 14, "MASTERCAM NCI MILL", 13, "MASTERCAM NCI MILL", 13,
     "MASTERCAM NCI MILL"},
    {14, kNciTurn, nullptr, 15, "MASTERCAM NCI TURN", 14, "MASTERCAM NCI TURN", 14, "MASTERCAM NCI TURN"},
    {14, kNciWire, nullptr, 16, "MASTERCAM NCI WIRE", 15, "MASTERCAM NCI WIRE", 15, "MASTERCAM NCI WIRE"},
    {15, -1, "CATIA v4/v5/v6", 2, "CATIA v4/v5/v6", 2, "CATIA v4/v5/v6", 2, "CATIA v4/v5/v6"},
    {16, -1, "Delcam", 5, "DELCAM", 5, "DELCAM", 5, "DELCAM"},
    {17, -1, "UG/NX", 22, "UG/NX", 21, "UG/NX", 21, "UNIGRAPHICS"},
    {18, -1, "Surfcam", 19, "SURFCAM", 18, "SURFCAM", 18, "SURFCAM"},
    {19, -1, "CIMATRON", 4, "CIMATRON", 4, "CIMATRON", 4, "CIMATRON"},
    {20, -1, "AUTON", 1, "AUTON", 1, "AUTON", 1, "AUTON"},
    {21, -1, "INTERCIM", 13, "INTERCIM", 12, "INTERCIM", 12, "INTERCIM"},
    {22, -1, "HMS-APT", 10, "HMS-APT", 9, "HMS-APT", 9, "HMS-APT"},
    {23, -1, "VX/ZW3D", 23, "VX/ZW3D", 22, "VX/ZW3D", 22, "VX"},
    {24, -1, "METALCAM", 17, "MetalCAM", 16, "MetalCAM", 16, "MetalCAM"},
    {25, -1, "IDEAS", 12, "I-DEAS", 11, "I-DEAS", 11, "I-DEAS"},
    {26, -1, "WORKNC", 24, "WORKNC", 23, "WORKNC", 23, "WORKNC"},
    {27, -1, "GibbsCAM", 9, "GibbsCAM", 8, "GibbsCAM", 8, "GibbsCAM"},
    {28, -1, "TebisAPT", 20, "TebisAPT", 19, "TebisAPT", 19, "Tebis APT"},
    {29, -1, "Geometric", 21, "Geometric", 20, "TekSoft", 20, "TekSoft"},
    {30, -1, nullptr, 7, "GE-APT", -1, nullptr, -1, nullptr},
};

int IndexIn(const TypeRow& row, CldataList list) {
    switch (list) {
    case CldataList::Page:
        return row.pageIndex;
    case CldataList::Batch:
        return row.batchIndex;
    case CldataList::Preferences:
        return row.prefIndex;
    }
    return -1;
}

const char* NameIn(const TypeRow& row, CldataList list) {
    switch (list) {
    case CldataList::Page:
        return row.pageName;
    case CldataList::Batch:
        return row.batchName;
    case CldataList::Preferences:
        return row.prefName;
    }
    return nullptr;
}

const TypeRow* RowAt(CldataList list, int index) {
    if (index < 0) return nullptr;
    for (const TypeRow& row : kRows)
        if (IndexIn(row, list) == index) return &row;
    return nullptr;
}

// The entry selected for a type the list does not show.
int DefaultEntry(CldataList list, int type) {
    switch (list) {
    case CldataList::Page:
        return 8;
    case CldataList::Batch:
        return 7;
    case CldataList::Preferences:
        return (type >= 2 && type <= 4) ? 7 : 6;
    }
    return 0;
}

} // namespace

const std::vector<CldataUsageEntry>& CldataUsageEntries() {
    static const std::vector<CldataUsageEntry> entries = [] {
        std::vector<CldataUsageEntry> v;
        for (const TypeRow& row : kRows)
            if (row.usageName) v.push_back({row.type, row.usageName});
        return v;
    }();
    return entries;
}

int CldataListSize(CldataList list) {
    int size = 0;
    for (const TypeRow& row : kRows)
        if (IndexIn(row, list) >= 0) ++size;
    return size;
}

const char* CldataListEntry(CldataList list, int index) {
    const TypeRow* row = RowAt(list, index);
    return row ? NameIn(*row, list) : nullptr;
}

bool CldataTypeOfEntry(CldataList list, int index, int& type, int& kind) {
    const TypeRow* row = RowAt(list, index);
    if (!row) return false;
    type = row->type;
    if (row->kind >= 0) kind = row->kind;
    return true;
}

int CldataEntryOfType(CldataList list, int type, int kind) {
    if (type == kMastercamNci) {
        const int wanted = kind == kNciMill ? kNciMill : kind == kNciTurn ? kNciTurn : kNciWire;
        for (const TypeRow& row : kRows)
            if (row.type == type && row.kind == wanted) return IndexIn(row, list);
    }
    for (const TypeRow& row : kRows)
        if (row.type == type && IndexIn(row, list) >= 0) return IndexIn(row, list);
    return DefaultEntry(list, type);
}

void StoreCldataSelection(CldataList list, int index, CldataEngine& engine, int& ownerType, int& ownerKind) {
    int type = ownerType;
    int kind = -1;
    if (CldataTypeOfEntry(list, index, type, kind)) {
        ownerType = type;
        if (kind >= 0) {
            ownerKind = kind;
            if (list == CldataList::Preferences) engine.SetCldataInpNci(kind);
        }
    }
    engine.SetCldataInp(ownerType);
}

int LoadCldataSelection(CldataList list, CldataEngine& engine, int ownerKind) {
    const int kind = list == CldataList::Preferences ? engine.GetCldataInpNci() : ownerKind;
    return CldataEntryOfType(list, engine.GetCldataInp(), kind);
}

bool ParseCommandLineCldataType(const char* value, int& type) {
    if (!value || *value < '0' || *value > '9') return false;
    errno = 0;
    char* end = nullptr;
    const long n = std::strtol(value, &end, 10);
    if (errno != 0 || *end != '\0') return false;
    if (n >= 40 && n <= 42) {
        type = kMastercamNci;
        return true;
    }
    if (n < 1 || n > kGeApt) return false;
    type = static_cast<int>(n);
    return true;
}

} // namespace runner
