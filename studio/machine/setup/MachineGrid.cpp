/*
 * Supplies the text handling, cell checks and engine-string storage that the machine setup grids
 * share. Cell text passes through Trim, DirectionTextCode or ParseDirectionVector before it counts
 * as a number or direction, and the two Check functions show the message themselves, so a caller
 * only acts on the result. The message texts must be registered through
 * RegisterMachineSetupStrings before a check can show them.
 */
#include "machine/setup/MachineGrid.h"

#include "controller/MachineAxis.h"
#include "core/QuintarDoc.h"
#include "core/Services.h"
#include "core/StudioState.h"

#include "fw/Reporter.h"
#include "fw/StringTable.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace quintar::machine {

void RegisterMachineSetupStrings() {
    fw::StringTable::Instance().Register(
        0, {{IDS_CELL_EMPTY, "Cell cannot be empty"},
            {IDS_CELL_NUMBER, "Cell must contain a number"},
            {IDS_CELL_DIRECTION, "Cell must contain a direction or vector"},
            {IDS_MOUNT_CYCLE, "Components cannot be mounted on each other:"},
            {IDS_DIRECTION_NEEDED, "A linear or rotary axis needs a direction:"}});
}

GlVar ActiveContext() {
    CQuintarDoc* doc = GetActiveProjectDoc();
    return doc ? doc->Context() : nullptr;
}

void MarkProjectModified() {
    Studio().projectModified = 1;
    if (CQuintarDoc* doc = GetActiveProjectDoc()) doc->SetModifiedFlag(true);
}

std::string Upper(std::string text) {
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char above 127 can have.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string Trim(const std::string& text) {
    const size_t b = text.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    const size_t e = text.find_last_not_of(" \t");
    return text.substr(b, e - b + 1);
}

bool SameText(const std::string& a, const std::string& b) {
    return Upper(a) == Upper(b);
}

// The condition pos <= size lets an empty list or a trailing comma yield one last empty piece,
// which is then dropped: "X, ,Y," gives X and Y.
std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> out;
    size_t pos = 0;
    while (pos <= text.size()) {
        const size_t end = text.find(',', pos);
        const std::string piece = Trim(text.substr(pos, end == std::string::npos ? std::string::npos : end - pos));
        if (!piece.empty()) out.push_back(piece);
        if (end == std::string::npos) break;
        pos = end + 1;
    }
    return out;
}

std::string JoinList(const std::vector<std::string>& pieces) {
    std::string out;
    for (const std::string& p : pieces) {
        if (p.empty()) continue;
        if (!out.empty()) out += ",";
        out += p;
    }
    return out;
}

int DirectionTextCode(const std::string& text) {
    for (int code = 0; code < 6; ++code)
        if (text == controller::kDirectionTexts[code]) return code;
    return -1;
}

// Codes run in pairs per axis, the even one positive and the odd one negative: code 3 sets out[3 /
// 2], so it gives (0, -1, 0). A code outside 0..5 gives (1, 0, 0).
void DirectionUnit(int code, double out[3]) {
    out[0] = out[1] = out[2] = 0;
    if (code < 0 || code > 5) {
        out[0] = 1;
        return;
    }
    out[code / 2] = code % 2 ? -1 : 1;
}

namespace {

void CellMessage(unsigned id) {
    AppMessageBox(LoadStudioString(id).GetString(), nullptr, MB_OK, MB_ICONERROR);
}

} // namespace

bool CheckNumberCell(const std::string& text) {
    if (Trim(text).empty()) {
        CellMessage(IDS_CELL_EMPTY);
        return false;
    }
    if (ZelAPI_POST_InReal(Trim(text).c_str()) != 0) {
        CellMessage(IDS_CELL_NUMBER);
        return false;
    }
    return true;
}

bool IsDirectionOrVector(const std::string& text) {
    if (DirectionTextCode(text) >= 0) return true;
    double x, y, z;
    int sign;
    return !text.empty() && ParseDirectionVector(text.c_str(), x, y, z, sign) != 0;
}

bool CheckDirectionCell(const std::string& text) {
    if (IsDirectionOrVector(text)) return true;
    CellMessage(IDS_CELL_DIRECTION);
    return false;
}

void SetEngineText(char*& field, const std::string& value) {
    ZelAPI_POST_Free(reinterpret_cast<void**>(&field));
    if (value.empty()) return;
    // One byte more than the length is allocated and copied, so the terminator comes along.
    field = ZelAPI_POST_GetCharMalloc(static_cast<int>(value.size()) + 1);
    std::memcpy(field, value.c_str(), value.size() + 1);
}

} // namespace quintar::machine
