#include "controller/SortOutput.h"

#include "core/QuintarDoc.h"
#include "core/Services.h"
#include "core/StudioState.h"
#include "settings/protocol/SettingsProtocol.h"

#include <algorithm>
#include <strings.h>

namespace quintar::controller {
namespace {

bool SameNoCase(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

// The binary search relies on the list already being sorted by text without regard to case, so
// entries should join these lists only through here. Equal texts go in after the existing ones.
void InsertSorted(std::vector<SortItem>& list, SortItem item) {
    auto at = std::upper_bound(list.begin(), list.end(), item, [](const SortItem& a, const SortItem& b) {
        return strcasecmp(a.text.c_str(), b.text.c_str()) < 0;
    });
    list.insert(at, std::move(item));
}

// The record's own name, which can differ from the text shown; a typed string has no record and
// keeps its text.
std::string Name(const SortItem& item) {
    if (item.reg && item.reg->name) return item.reg->name;
    if (item.func && item.func->name) return item.func->name;
    return item.text;
}

} // namespace

bool CSortOutModel::Open() {
    CQuintarDoc* doc = GetActiveProjectDoc();
    ctx_ = doc ? doc->Context() : nullptr;
    if (!ctx_) return false;
    functions.clear();
    registers.clear();
    order.clear();
    orderSelection.clear();
    // The pointer received may stand anywhere in the chain, so go back to its head before listing.
    ZelRegister* r = ZelAPI_POST_GetConAddr(ctx_);
    while (r && r->prev)
        r = r->prev;
    for (; r; r = r->next) {
        if (r->hidden || !r->name) continue;
        InsertSorted(registers, {r->name, r, nullptr});
        if (r->incrName && r->incrName->kind == 3 && r->incrName->u.s) {
            const std::string incr = r->incrName->u.s;
            // The increment name becomes a second entry for the same register unless a name listed
            // so far begins with it. The register's own name is already in, so name "X" with
            // increment "X" adds nothing, and neither does an empty increment.
            const bool prefixed = std::any_of(registers.begin(), registers.end(), [&](const SortItem& i) {
                return strncasecmp(i.text.c_str(), incr.c_str(), incr.size()) == 0;
            });
            if (!prefixed) InsertSorted(registers, {incr, r, nullptr});
        }
    }
    ZelFunction* f = ZelAPI_POST_GetConFunc(ctx_);
    while (f && f->prev)
        f = f->prev;
    for (; f; f = f->next)
        if (f->name) InsertSorted(functions, {f->name, nullptr, f});

    // Comes after both lists are filled, because LoadSortItems looks its names up there. Without
    // the macro the order just stays empty and Open still succeeds.
    ZelMacro* macro = settings::FindCommandMacro(ctx_, "INIT_CFG/*", 0);
    if (!macro) return true;
    bool inside = false;
    for (ZelLine* l = macro->first; l; l = l->next) {
        // The same marker opens and closes the block, so each one flips the state and SORT lines
        // outside the block are ignored.
        if (l->text && ZelAPI_POST_IsMarker(ctx_, l->text, "MENU", "-"))
            inside = !inside;
        else if (inside && l->text && settings::LineStatementKind(ctx_, l->text) == kSortStatementKind)
            LoadSortItems(l->text);
        // The macro ends at its last line even if the chain goes on.
        if (l == macro->last) break;
    }
    return true;
}

void CSortOutModel::LoadSortItems(const std::string& line) {
    const size_t open = line.find('(');
    if (open == std::string::npos) return;
    std::string items = line.substr(open + 1);
    if (!items.empty() && items.back() == ')') items.pop_back();
    size_t start = 0;
    while (start < items.size()) {
        // Without a further comma the piece runs to the end, and start then passes the size and
        // ends the loop. Empty pieces are skipped, so "X,,Y" gives X and Y.
        const size_t comma = std::min(items.find(',', start), items.size());
        const std::string piece = items.substr(start, comma - start);
        start = comma + 1;
        if (piece.empty()) continue;
        // Registers are tried first and match in any case; functions must match exactly. The order
        // keeps the spelling of the statement.
        auto reg = std::find_if(registers.begin(), registers.end(), [&](const SortItem& i) { return SameNoCase(i.text, piece); });
        if (reg != registers.end()) {
            order.push_back({piece, reg->reg, nullptr});
            registers.erase(reg);
            continue;
        }
        auto func = std::find_if(functions.begin(), functions.end(), [&](const SortItem& i) { return i.text == piece; });
        if (func != functions.end()) {
            order.push_back({piece, nullptr, func->func});
            functions.erase(func);
            continue;
        }
        // A name found in neither list stays as a plain string, so Confirm writes it out again.
        order.push_back({piece, nullptr, nullptr});
    }
}

void CSortOutModel::Add(const std::set<size_t>& registerSelection, const std::set<size_t>& functionSelection) {
    orderSelection.clear();
    auto move = [&](std::vector<SortItem>& from, const std::set<size_t>& selection) {
        // The new order positions become the selection, each noted before its item is appended.
        for (size_t i : selection)
            if (i < from.size()) {
                orderSelection.insert(order.size());
                order.push_back(from[i]);
            }
        // Erased from the highest index down so that the remaining indices still fit: with 1 and 3
        // selected, removing 3 first leaves 1 in place.
        for (auto it = selection.rbegin(); it != selection.rend(); ++it)
            if (*it < from.size()) from.erase(from.begin() + static_cast<long>(*it));
    };
    move(registers, registerSelection);
    move(functions, functionSelection);
}

void CSortOutModel::Back(const SortItem& item, bool ownName) {
    SortItem back = item;
    if (ownName) back.text = Name(item);
    // A plain string belongs to neither list and simply disappears.
    if (item.reg)
        InsertSorted(registers, back);
    else if (item.func)
        InsertSorted(functions, back);
}

void CSortOutModel::Remove() {
    // Works backwards because each erase shifts the items behind it.
    for (auto it = orderSelection.rbegin(); it != orderSelection.rend(); ++it) {
        if (*it >= order.size()) continue;
        SortItem item = order[*it];
        if (item.func) item.text = Name(item); // functions return under their code
        Back(item, false);
        order.erase(order.begin() + static_cast<long>(*it));
    }
    orderSelection.clear();
}

void CSortOutModel::MoveUp() {
    if (orderSelection.empty() || *orderSelection.begin() == 0) return;
    // Scattered rows are gathered into one block starting one above the first. With A B C D E and
    // rows 2 and 4 selected, the result is A C E B D with rows 1 and 2 selected.
    const size_t first = *orderSelection.begin() - 1;
    std::vector<SortItem> moved, rest;
    for (size_t i = 0; i < order.size(); ++i)
        (orderSelection.count(i) ? moved : rest).push_back(order[i]);
    rest.insert(rest.begin() + static_cast<long>(first), moved.begin(), moved.end());
    order = rest;
    orderSelection.clear();
    for (size_t i = 0; i < moved.size(); ++i)
        orderSelection.insert(first + i);
}

void CSortOutModel::MoveDown() {
    if (orderSelection.empty() || *orderSelection.rbegin() + 1 >= order.size()) return;
    const size_t last = *orderSelection.rbegin() + 1;
    std::vector<SortItem> moved, rest;
    for (size_t i = 0; i < order.size(); ++i)
        (orderSelection.count(i) ? moved : rest).push_back(order[i]);
    // The block ends one below the last selected row: rows 0 and 2 of A B C D E give last 3 and
    // first 2, so B D A C E.
    const size_t first = last + 1 - moved.size();
    rest.insert(rest.begin() + static_cast<long>(first), moved.begin(), moved.end());
    order = rest;
    orderSelection.clear();
    for (size_t i = 0; i < moved.size(); ++i)
        orderSelection.insert(first + i);
}

void CSortOutModel::Reverse() {
    std::vector<size_t> picked(orderSelection.begin(), orderSelection.end());
    // Swaps the selected items from the outside in while unselected ones keep their places; rows
    // 0, 2 and 3 exchange 0 with 3. The a + 1 < b test also covers an empty selection.
    for (size_t a = 0, b = picked.size(); a + 1 < b; ++a, --b)
        std::swap(order[picked[a]], order[picked[b - 1]]);
}

void CSortOutModel::AddString(const std::string& text) {
    if (ZelAPI_POST_EmptyBuf(text.c_str())) return;
    if (std::any_of(order.begin(), order.end(), [&](const SortItem& i) { return SameNoCase(i.text, text); })) return;
    // The string gets no link to a register or function even if the names agree; the next Open
    // makes that match.
    order.push_back({text, nullptr, nullptr});
}

void CSortOutModel::RegisterDoubleClick(size_t index) {
    if (index >= registers.size()) return;
    SortItem item = registers[index];
    // An increment entry goes over under the register's own name here, whereas Add keeps the text
    // shown.
    item.text = Name(item);
    order.push_back(item);
    registers.erase(registers.begin() + static_cast<long>(index));
}

void CSortOutModel::FunctionDoubleClick(size_t index) {
    if (index >= functions.size()) return;
    order.push_back(functions[index]);
    functions.erase(functions.begin() + static_cast<long>(index));
}

void CSortOutModel::OrderDoubleClick(size_t index) {
    if (index >= order.size()) return;
    Back(order[index], true);
    order.erase(order.begin() + static_cast<long>(index));
    // The erase has shifted later items, so the old indices no longer fit.
    orderSelection.clear();
}

std::string CSortOutModel::Statement() const {
    if (order.empty()) return "";
    std::string s = "   SORT(";
    for (size_t i = 0; i < order.size(); ++i)
        s += (i ? "," : "") + order[i].text;
    return s + ")";
}

void CSortOutModel::Confirm() {
    if (!ctx_) return;
    settings::SetCheckBit(ctx_, kSortCheckBit);
    const settings::BlockOutcome outcome =
        settings::WriteStatementBlock(ctx_, "INIT_CFG/*", kSortStatementKind, Statement());
    // The project counts as modified only when the outcome is none of these three.
    if (outcome != settings::BlockOutcome::Declined && outcome != settings::BlockOutcome::Unchanged &&
        outcome != settings::BlockOutcome::NoMacros)
        Studio().projectModified = 1;
}

} // namespace quintar::controller
