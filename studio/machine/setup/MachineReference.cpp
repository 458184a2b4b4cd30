/*
 * Shows the placement of components that refer to a target and writes the edited offsets and
 * orientations back. Open turns the engine's references into text rows, OnReset and
 * OnGridItemChanged change only those rows and the reset flag, and OnOK passes them to
 * WriteReferences. There the order matters: clear if a reset was asked for, write the rows, derive
 * the frames, then rebuild the machine.
 */
#include "machine/setup/MachineReference.h"

#include "machine/setup/MachineGrid.h"

#include "controller/MachineAxis.h"
#include "core/StudioState.h"
#include "settings/protocol/SettingsProtocol.h"

#include "zelrec.h"

#include <cstdio>

namespace quintar::machine {

namespace {

std::string Number(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%f", v);
    return buf;
}

// Codes 0 to 5 have a fixed text. A vector with a higher code is written out, so (0.6, 0, 0.8)
// would read "(+)0.600000,0.000000,0.800000".
std::string OrientationText(const double v[3]) {
    const int code = controller::AxisDirectionCode(v[0], v[1], v[2], 1);
    if (code <= 5) return controller::kDirectionTexts[code];
    char buf[200];
    std::snprintf(buf, sizeof buf, "(%c)%f,%f,%f", '+', v[0], v[1], v[2]);
    return buf;
}

// The vector of an orientation text; a text that is neither a direction nor a vector gives (1, 0, 0).
void OrientationVector(const std::string& text, double out[3]) {
    const int code = DirectionTextCode(text);
    if (code >= 0) return DirectionUnit(code, out);
    double x = 0, y = 0, z = 0;
    int sign = 1;
    if (ParseDirectionVector(text.c_str(), x, y, z, sign)) {
        // The orientation is stored without a separate sign, so the sign is multiplied into the
        // vector: 0,0,1 with sign -1 points along negative Z.
        out[0] = sign * x, out[1] = sign * y, out[2] = sign * z;
        return;
    }
    DirectionUnit(-1, out);
}

void Identity(double m[16]) {
    double id[4][4];
    ZelAPI_POST_MatIdnt(id);
    // Flattens row by row: element 6 is row 1, column 2.
    for (int i = 0; i < 16; ++i) m[i] = id[i / 4][i % 4];
}

} // namespace

bool COGReference::Open() {
    rows.clear();
    // Loading again drops a pending reset, so it cannot clear placements on a later OK.
    reset = false;
    GlVar ctx = ActiveContext();
    if (!ctx || !ctx->mach) return false;
    for (ZelComponent* c = ctx->mach->components; c; c = c->next) {
        if (!c->ref || !c->ref->target) continue;
        ReferenceRow row;
        row.cells[kRefFrom] = c->name ? c->name : "";
        row.cells[kRefTo] = c->ref->target;
        row.cells[kRefHorizontal] = Number(c->ref->horizontal);
        row.cells[kRefInto] = Number(c->ref->into);
        row.cells[kRefVertical] = Number(c->ref->vertical);
        row.cells[kRefHorizontalDir] = OrientationText(c->ref->dirH);
        row.cells[kRefIntoDir] = OrientationText(c->ref->dirI);
        rows.push_back(std::move(row));
    }
    return true;
}

void COGReference::OnReset() {
    for (ReferenceRow& r : rows)
        for (int c : {kRefHorizontal, kRefInto, kRefVertical}) r.cells[c] = "0";
    reset = true;
}

bool COGReference::OnGridItemChanged(int row, int column, const std::string& text) {
    // The From and To columns lie before kRefHorizontal and cannot be edited. The checks depend on
    // the column order: up to kRefVertical numbers, after it directions.
    if (row < 0 || row >= static_cast<int>(rows.size()) || column < kRefHorizontal || column >= kRefColumns)
        return false;
    rows[static_cast<size_t>(row)].cells[column] = text;
    return column <= kRefVertical ? CheckNumberCell(text) : CheckDirectionCell(text);
}

void COGReference::OnOK() {
    GlVar ctx = ActiveContext();
    if (!ctx || !ctx->mach) return;
    WriteReferences(ctx);
    settings::SetCheckBit(ctx, kCheckBit);
}

void COGReference::WriteReferences(GlVar ctx) {
    ZelMachine* m = ctx->mach;
    assignments.clear();
    MarkProjectModified();
    // Clearing comes before the rows are written, or it would wipe the offsets just entered. It
    // also covers axes and components that have no row.
    if (reset) {
        for (ZelAxis* a = m->axes; a; a = a->next) a->offset[0] = a->offset[1] = 0;
        for (ZelComponent* c = m->components; c; c = c->next) {
            for (double& p : c->place) p = 0;
            Identity(c->m1);
            Identity(c->m2);
            if (c->ref) c->ref->horizontal = c->ref->into = c->ref->vertical = 0;
        }
    }
    // Runs from the last row to the first, so assignments holds the rows in reverse. If two rows
    // name the same component, the upper one is written last and stands.
    for (size_t i = rows.size(); i-- > 0;) {
        const ReferenceRow& r = rows[i];
        ZelComponent* c = ZelAPI_POST_gPpicec(ctx, r.cells[kRefFrom].c_str());
        if (!c || !c->ref) continue;
        const char* fields[3] = {"HORIZONTAL", "INTO", "VERTICAL"};
        double* offsets[3] = {&c->ref->horizontal, &c->ref->into, &c->ref->vertical};
        for (int k = 0; k < 3; ++k) {
            // The three offset columns are adjacent and in the order of fields, so k picks
            // matching entries: k = 1 with 12.5 on TABLE gives "TABLE.INTO = 12.500000".
            const double value = ZelAPI_POST_GetRel(r.cells[kRefHorizontal + k].c_str());
            char buf[512];
            std::snprintf(buf, sizeof buf, "%s.%s = %f", c->name, fields[k], value);
            assignments.push_back(buf);
            ZelAPI_POST_UAddFunc(ctx, buf, 6);
            *offsets[k] = value; // the machine shows it at once, not only from the next run on
        }
        OrientationVector(r.cells[kRefHorizontalDir], c->ref->dirH);
        OrientationVector(r.cells[kRefIntoDir], c->ref->dirI);
    }
    for (ZelComponent* c = m->components; c; c = c->next) {
        if (!c->ref || !c->ref->target) continue;
        ZelReference* ref = c->ref;
        // Only kind 5 keeps the orientation from its row. The others get X and Y here, whatever
        // the two direction cells say.
        if (c->kind != 5) {
            ref->dirH[0] = 1, ref->dirH[1] = 0, ref->dirH[2] = 0;
            ref->dirI[0] = 0, ref->dirI[1] = 1, ref->dirI[2] = 0;
        }
        ZelAPI_POST_VecNrml(ref->dirH);
        ZelAPI_POST_VecNrml(ref->dirI);
        ZelAPI_POST_VecPrdct(ref->dirH, ref->dirI, ref->dirV);
        ZelAPI_POST_VecNrml(ref->dirV);
        // Fills the first three columns of matrix rows 0 to 2 (elements 0-2, 4-6 and 8-10). The
        // remaining elements keep their values.
        for (int k = 0; k < 3; ++k) {
            c->m2[k] = ref->dirH[k];
            c->m2[4 + k] = ref->dirI[k];
            c->m2[8 + k] = ref->dirV[k];
        }
    }
    ZelAPI_POST_MachBuild(ctx);
}

} // namespace quintar::machine
