/*
 * Turns the engine's watches and statement breakpoints into editable rows and writes the rows
 * back. Fill reads the watch list of the current mode and the macro lines, CellChanged keeps a row
 * consistent while it is edited, and Save clears the engine's state and rebuilds it from the rows.
 * The last row is the blank one for new entries, and both Fill and Save count on it.
 */
#include "debugger/BreakpointsModel.h"

#include "debugger/EngineInterface.h"
#include "debugger/StatementBreakpoints.h"

#include "core/StudioState.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace quintar {

namespace {

bool Emulator(GlVar ctx) {
    return ZelAPI_POST_GetEiSo2aPt(ctx) != 0;
}

// The engine keeps one watch list per mode; reading and writing must pick the same one, so both go
// through Emulator.
ZelStrNode* WatchList(GlVar ctx) {
    return Emulator(ctx) ? ZelAPI_POST_GetWatchListTape(ctx) : ZelAPI_POST_GetWatchListPost(ctx);
}

void SetWatchList(GlVar ctx, ZelStrNode* list) {
    if (Emulator(ctx))
        ZelAPI_POST_SetWatchListTape(ctx, list);
    else
        ZelAPI_POST_SetWatchListPost(ctx, list);
}

std::string HeadText(const ZelMacro* m) {
    return m->first && m->first->text ? m->first->text : MacroCommandText(m).GetString();
}

bool IsWatch(const std::string& target) {
    return strcasecmp(target.c_str(), kWatchTarget) == 0;
}

int LineNumber(const std::string& text) {
    return std::atoi(text.c_str());
}

// Holds copies of the texts and a line number instead of pointers, because the breakpoints are
// cleared before these are put back.
struct PendingOneShot {
    std::string macro;
    int line;
    int kind;
    std::string condition;
};

} // namespace

void BreakpointsModel::CollectTargets(GlVar ctx) {
    targets = {"", kWatchTarget};
    for (ZelMacro* m = ZelAPI_POST_GetStPntm(ctx); m; m = m->next) {
        if (!InCurrentMode(m) || !m->name) continue;
        EngineText head(ZelAPI_POST_gCldTxt(m->name));
        targets.push_back(head.str());
    }
}

void BreakpointsModel::Fill(GlVar ctx) {
    rows.clear();
    int count = 0;
    ZelStrNode* first = nullptr;
    ZelAPI_POST_cnttlist(&count, &first, WatchList(ctx));
    for (ZelStrNode* n = first; n && count-- > 0; n = n->next)
        rows.push_back({true, kWatchTarget, "", n->text ? n->text : ""});
    for (ZelMacro* m = ZelAPI_POST_GetStPntm(ctx); m; m = m->next) {
        if (!InCurrentMode(m) || !RecountBreakpoints(m)) continue;
        EngineText head(m->name ? ZelAPI_POST_gCldTxt(m->name) : nullptr);
        int number = 1;
        for (ZelLine* l = m->first; l; l = l->next, ++number) {
            // One-shot breakpoints are left out, as they are no user entries. Kind 2 is an
            // inactive breakpoint. Lines count from 1, but a breakpoint on the first is shown as
            // 2, the lowest line Save writes.
            if (l->bkKind && !l->bkOneShot)
                rows.push_back({l->bkKind != 2, head ? head.str() : HeadText(m),
                                std::to_string(number < 2 ? 2 : number), l->bkCond ? l->bkCond : ""});
            if (l == m->last) break;
        }
    }
    rows.push_back({});
}

void BreakpointsModel::CellChanged(size_t row, int column) {
    if (row >= rows.size()) return;
    BreakpointRow& r = rows[row];
    if (column == 1) {
        if (r.breakAt.empty()) {
            r.active = false;
            r.line.clear();
        } else if (IsWatch(r.breakAt)) {
            r.active = true;
            r.line.clear();
        } else {
            r.active = true;
            r.line = "2";
        }
    }
    // Editing the blank last row turns it into an entry, so a new blank one is added.
    if (row + 1 == rows.size()) rows.push_back({});
}

std::vector<int> BreakpointsModel::Save(GlVar ctx) {
    // One-shot targets (Run to cursor) are not rows; they stay as they are.
    std::vector<PendingOneShot> oneShots;
    // Must run before the clearing below, which would lose the one-shots.
    for (ZelMacro* m = ZelAPI_POST_GetStPntm(ctx); m; m = m->next) {
        if (!InCurrentMode(m)) continue;
        int number = 1;
        for (ZelLine* l = m->first; l; l = l->next, ++number) {
            if (l->bkKind > 0 && l->bkOneShot)
                oneShots.push_back(
                    {MacroCommandText(m).GetString(), number, l->bkKind, l->bkCond ? l->bkCond : ""});
            if (l == m->last) break;
        }
    }
    ClearAllStatementBreakpoints();
    ZelAPI_POST_DspModl(WatchList(ctx));
    // The pointer is cleared at once, since a table without watch rows never sets a new list.
    SetWatchList(ctx, nullptr);

    std::vector<int> lost;
    ZelStrNode* watches = nullptr;
    // Leaves out the blank last row; i + 1 also keeps an empty table from wrapping below zero.
    for (size_t i = 0; i + 1 < rows.size(); ++i) {
        const BreakpointRow& r = rows[i];
        if (IsWatch(r.breakAt)) {
            watches = ZelAPI_POST_AddToList(watches, r.condition.c_str());
            continue;
        }
        if (r.breakAt.empty()) continue;
        const int line = r.line.empty() ? 2 : LineNumber(r.line);
        const int kind = r.active ? 1 : 2;
        SetMacroBreakpointByName(r.breakAt.c_str(), line < 2 ? 2 : line, kind,
                                 r.condition.empty() ? nullptr : r.condition.c_str(), 0);
        ZelMacro* m = FindMacroOfMode(ctx, r.breakAt.c_str());
        ZelLine* landed = m ? BreakpointLine(ctx, m, line < 2 ? 2 : line) : nullptr;
        // Looks the line up again to see whether the breakpoint took hold; the caller gets the row
        // numbers, counted from 1, of those that did not.
        if (!landed || landed->bkKind != kind) lost.push_back(static_cast<int>(i) + 1);
    }
    if (watches) SetWatchList(ctx, watches);

    for (const PendingOneShot& p : oneShots) {
        ZelMacro* m = FindMacroOfMode(ctx, p.macro.c_str());
        ZelLine* l = m ? m->first : nullptr;
        for (int n = 1; l && n < p.line; ++n)
            l = l == m->last ? nullptr : l->next;
        // A breakpoint just set from a row wins over the one-shot, and a macro that has become
        // shorter drops it. The condition text passes to the line, and the recount is needed
        // because the fields are set directly.
        if (!l || l->bkKind) continue;
        l->bkKind = p.kind;
        l->bkOneShot = 1;
        if (!p.condition.empty()) l->bkCond = CopyEngineText(p.condition.c_str()).release();
        RecountBreakpoints(m);
    }
    return lost;
}

} // namespace quintar
