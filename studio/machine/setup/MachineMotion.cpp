/*
 * Edits the axes as text rows and writes them back to the engine. Open fills the rows from the
 * engine's axis list, and OnOK checks them and passes them to ApplyToEngine, which deletes, writes
 * and rebuilds in that order. OnMoreAxisData has to write the rows early, so Keep first takes a
 * snapshot that OnCancel puts back. The snapshot is shared by Keep, OnCancel and the destructor,
 * and its three copied buffers belong to this object until OnCancel hands them to the engine.
 */
#include "machine/setup/MachineMotion.h"

#include "machine/setup/MachineGrid.h"

#include "controller/MachineAxis.h"
#include "core/Services.h"
#include "settings/protocol/SettingsProtocol.h"

#include "zelrec.h"

#include "fw/Reporter.h"

#include <cstdio>
#include <cstring>

namespace quintar::machine {

namespace {

std::string Number(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%f", v);
    return buf;
}

std::string KindText(int kind) {
    return kind == 2 ? "ROTARY" : kind == 3 ? "CURVE" : "LINEAR";
}

// The copy comes from the engine's allocator because it may end up in an axis record and is
// released with ZelAPI_POST_Free. Null stays null.
char* Dup(const char* s) {
    if (!s) return nullptr;
    const size_t n = std::strlen(s) + 1;
    char* out = ZelAPI_POST_GetCharMalloc(static_cast<int>(n));
    std::memcpy(out, s, n);
    return out;
}

} // namespace

// An axis as it was before the dialog wrote it (the fields the rows and the axis details write).
struct COGMotion::Kept {
    std::string name;
    // True from Keep until OnCancel has restored the axis; an entry that is no longer true matches
    // nothing.
    bool existed = false;
    // A shallow copy of the record except for regName, channel and discrete, which Keep
    // duplicates. The other pointers still refer to engine data and must not be freed here.
    ZelAxis copy{};
};

COGMotion::COGMotion() = default;

// OnCancel sets the three pointers to null once it has handed them over, so only buffers this
// object still owns are released.
COGMotion::~COGMotion() {
    if (m_kept)
        for (Kept& k : *m_kept) {
            ZelAPI_POST_Free(reinterpret_cast<void**>(&k.copy.regName));
            ZelAPI_POST_Free(reinterpret_cast<void**>(&k.copy.channel));
            ZelAPI_POST_Free(reinterpret_cast<void**>(&k.copy.discrete));
        }
    delete m_kept;
}

bool COGMotion::Open() {
    rows.clear();
    priority.clear();
    GlVar ctx = ActiveContext();
    if (!ctx || !ctx->mach) return false;
    for (ZelAxis* a = ctx->mach->axes; a; a = a->next) {
        // ApplyToEngine skips axes by the same test. The two must agree, or an axis that never had
        // a row would be deleted as if its row had been removed.
        if (!a->name || !a->component) continue;
        const int code = controller::AxisDirectionCode(a->dir[0], a->dir[1], a->dir[2], a->sign);
        AddAxisRow(a->name, a->component->name ? a->component->name : "", a->type, code, a->minimum, a->maximum,
                   a->dir, a->sign);
    }
    char buf[1024] = {0};
    if (ZelAPI_POST_GetMacroLine(ctx, "INIT/*", "PRIORITY", "(", buf, "MENU", "-", 0) && buf[0])
        priority = Trim(buf);
    return true;
}

void COGMotion::AddAxisRow(const std::string& name, const std::string& component, int kind, int code, double minimum,
                           double maximum, const double* vector, int sign) {
    MotionRow row;
    row.cells[kMotName] = name;
    row.cells[kMotComponent] = component;
    row.cells[kMotType] = KindText(kind);
    // A curve axis keeps an empty direction cell, and OnOK exempts it from the direction check.
    if (kind != 3) {
        if (code >= 0 && code <= 5) {
            row.cells[kMotDirection] = controller::kDirectionTexts[code];
        } else if ((code == 6 || code == 7) && vector) {
            char buf[200];
            // Adding 0.0 turns a negative zero into a plain zero, so the cell shows 0.000000 and
            // not -0.000000.
            std::snprintf(buf, sizeof buf, "(%c)%f,%f,%f", sign == 1 ? '+' : '-', vector[0] + 0.0, vector[1] + 0.0,
                          vector[2] + 0.0);
            row.cells[kMotDirection] = buf;
        }
    }
    row.cells[kMotMinimum] = Number(minimum);
    row.cells[kMotMaximum] = Number(maximum);
    rows.push_back(std::move(row));
}

// Upper-casing comes first, so the switch needs only capital letters. "x,a2,x" adds X as linear
// with limits -999 and 999 and A2 as rotary with -360 and 360; the second x is skipped because the
// first is already in the rows. Another first letter gives a linear axis with direction code 0 and
// limits of 999.999.
void COGMotion::OnAddAxes(const std::string& text) {
    for (const std::string& piece : SplitList(Upper(text))) {
        bool listed = false;
        for (const MotionRow& r : rows)
            listed = listed || SameText(r.cells[kMotName], piece);
        if (listed) continue;
        int kind = 1, code = 0;
        double limit = 999.999;
        // piece[0] exists because SplitList drops empty pieces.
        switch (piece[0]) {
        case 'A': kind = 2, code = 0, limit = 360; break;
        case 'B': kind = 2, code = 2, limit = 360; break;
        case 'C': kind = 2, code = 4, limit = 360; break;
        case 'X': code = 0, limit = 999; break;
        case 'Y': code = 2, limit = 999; break;
        case 'Z': code = 4, limit = 999; break;
        default: break;
        }
        AddAxisRow(piece, " ", kind, code, -limit, limit);
    }
}

bool COGMotion::OnGridItemChanged(int row, int column, const std::string& text) {
    if (row < 0 || row >= static_cast<int>(rows.size())) return false;
    MotionRow& r = rows[static_cast<size_t>(row)];
    if (column == kMotMinimum || column == kMotMaximum) {
        r.cells[column] = text; // a refused limit keeps its text
        return CheckNumberCell(text);
    }
    if (column == kMotDirection) {
        if (r.curve()) return false;
        if (!CheckDirectionCell(text)) {
            r.cells[column].clear();
            return false;
        }
        r.cells[column] = text;
        return true;
    }
    // The type can switch only between LINEAR and ROTARY. A curve row stays a curve, and no row
    // can become one here.
    if (column == kMotType && !r.curve() && (text == "LINEAR" || text == "ROTARY")) {
        r.cells[column] = text;
        return true;
    }
    return false;
}

void COGMotion::DeleteRow(int row) {
    if (row >= 0 && row < static_cast<int>(rows.size())) rows.erase(rows.begin() + row);
}

void COGMotion::Keep(GlVar ctx) {
    // Only the first call takes the snapshot. A later one would record values the dialog itself
    // has written, and cancelling would then restore those.
    if (m_kept) return;
    m_kept = new std::vector<Kept>;
    for (ZelAxis* a = ctx->mach->axes; a; a = a->next) {
        Kept k;
        k.name = a->name ? a->name : "";
        k.existed = true;
        k.copy = *a;
        k.copy.regName = Dup(a->regName);
        k.copy.channel = Dup(a->channel);
        k.copy.discrete = nullptr;
        if (a->discrete && a->ndiscrete > 0) {
            const int bytes = a->ndiscrete * static_cast<int>(sizeof(double));
            k.copy.discrete = reinterpret_cast<double*>(ZelAPI_POST_GetCharMalloc(bytes));
            std::memcpy(k.copy.discrete, a->discrete, static_cast<size_t>(bytes));
        }
        // The vector's element shares the buffers of k. That works because Kept has no destructor
        // of its own; adding one that frees them would leave the stored pointers dangling.
        m_kept->push_back(k);
    }
}

bool COGMotion::OnMoreAxisData(int row, const std::function<void()>& showDetails) {
    GlVar ctx = ActiveContext();
    if (!ctx || !ctx->mach || row < 0 || row >= static_cast<int>(rows.size())) return false;
    ZelAxis* a = ZelAPI_POST_gEngin(ctx, rows[static_cast<size_t>(row)].cells[kMotName].c_str());
    if (!a) return false;
    ZelAPI_POST_SetCurEngn(ctx, a);
    if (!ZelAPI_POST_GetCurEngn(ctx)) return false;
    // The snapshot must be taken before WriteAxisRows changes the engine, or OnCancel would have
    // nothing original to return to.
    Keep(ctx);
    WriteAxisRows(ctx);
    if (showDetails) showDetails();
    // Open reads the priority from the macro again, which would discard an edit that is not yet
    // written, so the text is carried across the call.
    const std::string kept = priority;
    Open();
    priority = kept;
    return true;
}

bool COGMotion::OnOK() {
    GlVar ctx = ActiveContext();
    if (!ctx || !ctx->mach) return false;
    // The rows are checked before anything is written, so a refusal leaves the engine as it was.
    // The message names the first row that fails.
    for (const MotionRow& r : rows)
        if (!r.curve() && !IsDirectionOrVector(r.cells[kMotDirection])) {
            const std::string text = std::string(LoadStudioString(IDS_DIRECTION_NEEDED).GetString()) + " " +
                                     r.cells[kMotName];
            AppMessageBox(text.c_str(), nullptr, MB_OK, MB_ICONERROR);
            return false;
        }
    ApplyToEngine(ctx, true);
    settings::SetCheckBit(ctx, kCheckBit);
    MarkProjectModified();
    return true;
}

void COGMotion::OnCancel() {
    GlVar ctx = ActiveContext();
    // Without a snapshot the dialog has not written through OnMoreAxisData, and there is nothing
    // to undo.
    if (!m_kept || !ctx || !ctx->mach) return;
    // Axes made since the dialog opened go; the others get their fields back.
    std::vector<ZelAxis*> made;
    // Axes to be removed are only collected here, because deleting one during the walk would
    // invalidate the pointer the loop advances from.
    for (ZelAxis* a = ctx->mach->axes; a; a = a->next) {
        Kept* k = nullptr;
        for (Kept& e : *m_kept)
            if (e.name == (a->name ? a->name : "") && e.existed) k = &e;
        if (!k) {
            made.push_back(a);
            continue;
        }
        ZelAPI_POST_Free(reinterpret_cast<void**>(&a->regName));
        ZelAPI_POST_Free(reinterpret_cast<void**>(&a->channel));
        ZelAPI_POST_Free(reinterpret_cast<void**>(&a->discrete));
        // The list links, the name and the other engine-owned pointers in the snapshot may be out
        // of date by now. They are saved from the live record and put back after the whole record
        // is overwritten.
        ZelAxis links = *a;
        *a = k->copy;
        a->name = links.name;
        a->component = links.component;
        a->chainNext = links.chainNext;
        a->next = links.next;
        a->prev = links.prev;
        a->slaveExpr = links.slaveExpr;
        a->variable = links.variable;
        a->sync = links.sync;
        // The buffers now belong to the engine's record. Without these nulls the destructor would
        // free them a second time.
        k->copy.regName = k->copy.channel = nullptr;
        k->copy.discrete = nullptr;
        k->existed = false; // restored once
    }
    for (ZelAxis* a : made)
        ZelAPI_POST_DltEngin(ctx, nullptr, a);
    ZelAPI_UpdateSystemPlane(ctx);
}

// Looks each axis up by name and adds it when it is absent, then looks it up again to get its
// record. A row whose axis still cannot be found is skipped. The component cell is not written
// here.
void COGMotion::WriteAxisRows(GlVar ctx) {
    for (const MotionRow& r : rows) {
        const std::string& name = r.cells[kMotName];
        ZelAxis* a = ZelAPI_POST_gEngin(ctx, name.c_str());
        if (!a) {
            ZelAPI_POST_AddEngn(ctx, name.c_str());
            a = ZelAPI_POST_gEngin(ctx, name.c_str());
        }
        if (!a) continue;
        const std::string& type = r.cells[kMotType];
        a->type = type == "ROTARY" ? 2 : type == "CURVE" ? 3 : 1;
        controller::ReadAxisDirection(r.cells[kMotDirection], a->type == 2, a->dir, a->sign);
        a->minimum = ZelAPI_POST_GetRel(r.cells[kMotMinimum].c_str());
        a->maximum = ZelAPI_POST_GetRel(r.cells[kMotMaximum].c_str());
    }
}

void COGMotion::ApplyToEngine(GlVar ctx, bool deleteMissing) {
    if (deleteMissing) {
        // Names are copied as strings first, since deleting an axis changes the list being walked
        // and may release its name.
        std::vector<std::string> gone;
        for (ZelAxis* a = ctx->mach->axes; a; a = a->next) {
            if (!a->name || !a->component) continue;
            bool listed = false;
            for (const MotionRow& r : rows)
                listed = listed || SameText(r.cells[kMotName], a->name);
            if (!listed) gone.push_back(a->name);
        }
        for (const std::string& name : gone)
            ZelAPI_POST_DelEngn(ctx, name.c_str());
    }
    WriteAxisRows(ctx);
    // A priority of "X,Y" becomes the macro line "   PRIORITY(X,Y)". The plane and channel updates
    // follow once the axes and this line are in place.
    const std::string line = "   PRIORITY(" + Trim(priority) + ")";
    ZelAPI_POST_SetAdMaLine(ctx, "INIT/*", "PRIORITY", line.c_str(), "(", "MENU", "-");
    ZelAPI_UpdateSystemPlane(ctx);
    ZelAPI_POST_BuildMachChannel(ctx);
}

} // namespace quintar::machine
