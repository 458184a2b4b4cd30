/*
 * Works out which rotary axes need a distance, holds those distances and the machine-zero mode,
 * and writes them back through the engine. Open fills two groups: the first ties a rotary axis to
 * its partner or to the table, the second ties a head axis to the spindle. OnNext sets up the
 * present machine outside the wizard; in the wizard it removes the components and loads the chosen
 * template again with the selected mode. ref1Axis and ref2Axis link the groups to the shared axis
 * table, so Open has to run before OnNext.
 */
#include "wizard/ReferencePointsPage.h"

#include "core/Services.h"
#include "core/StudioStrings.h"

#include <algorithm>
#include <cstring>

namespace quintar::wizard {

namespace {

// A function-local static is constructed on first use, so a handler can be registered even while
// other statics are still being set up.
std::function<void(GlVar)>& SyncHandler() {
    static std::function<void(GlVar)> handler;
    return handler;
}

std::string Text(UINT id, const char* fallback) {
    const CString s = LoadStudioString(id);
    return s.IsEmpty() ? fallback : s.GetString();
}

void Take(double* to, const double* from) {
    std::copy(from, from + 3, to);
}

} // namespace

const char* const CWizardAxisDef::kModeNames[4] = {"RTCP", "ORIGIN", "CENTER", "TIP"};

void SetSyncAxisRegistersHandler(std::function<void(GlVar)> handler) {
    SyncHandler() = std::move(handler);
}

// With inWizard the engine is not asked for distances, so they start at zero for the user to type.
// An index left at -1 means that no axis needs the group, and its fields are disabled.
void CWizardAxisDef::Open(GlVar ctx, bool inWizard, bool collect) {
    if (collect) CollectMachineAxes(ctx, m_state);
    const std::string notRequired = Text(34041, "Not required");
    ref1Axis = ref2Axis = -1;
    ref1Description = ref2Description = notRequired;
    std::fill(ref1, ref1 + 3, 0.0);
    std::fill(ref2, ref2 + 3, 0.0);
    for (int i = 0; i < m_state.rotaryCount; ++i) {
        WizardRotaryAxis& a = m_state.rotary[i];
        double v[3] = {0, 0, 0};
        if (!a.partner.empty()) {
            ref1Description = Text(34042, "Distance from rotary axis") + " " + a.name + " " +
                              Text(34043, "to rotary axis") + " " + a.partner;
            if (!inWizard) ZelAPI_POST_GetRotRef(ctx, a.partner.c_str(), a.name.c_str(), v);
        } else if (a.kind == 1) {
            ref1Description = Text(34084, "Distance from face of the table to the rotary axis") + " " + a.name;
            if (!inWizard) {
                ZelAPI_POST_GetRotPartRef(ctx, a.name.c_str(), v);
                for (double& x : v)
                    x = -x;
            }
        } else {
            // An axis with neither a partner nor kind 1 adds nothing to this group.
            continue;
        }
        Take(ref1, v);
        // The axis keeps a copy too, because OnNext reads the distances from the axis table.
        Take(a.reference, v);
        ref1Axis = i;
    }
    for (int j = 0; j < m_state.rotaryCount; ++j) {
        WizardRotaryAxis& a = m_state.rotary[j];
        if (a.kind != 2) continue;
        double v[3] = {0, 0, 0};
        ref2Description = Text(34044, "Distance from face of spindle to rotary axis") + " " + a.name;
        if (!inWizard) ZelAPI_POST_GetPivotRef(ctx, a.name.c_str(), v);
        Take(ref2, v);
        Take(a.reference, v);
        ref2Axis = j;
    }
    ref1Enabled = ref1Axis >= 0;
    ref2Enabled = ref2Axis >= 0;

    // The stored mode is kept whole (CENTER and TIP included).
    const int held = ctx && ctx->mach ? ctx->mach->zeroMode : -1;
    // A missing machine reads as -1 and goes the same way as an out-of-range mode: the mode is
    // then searched for in the macro text.
    if (held >= 0 && held <= 3) {
        zeroMode = held;
    } else {
        zeroMode = 1;
        char text[1024] = {0};
        if (ctx) ZelAPI_POST_GetMacroLine(ctx, "INIT/*", "CUT", "(", text, "MENU", "-", 0);
        const std::string cut = text;
        // The order of the tests decides when several words occur: "ORIGIN.TIP" gives 3 because
        // ".TIP" is tried before "ORIGIN". Text with none of them leaves 1.
        if (cut.find("RTCP") != std::string::npos) zeroMode = 0;
        else if (cut.find(".CENTER") != std::string::npos) zeroMode = 2;
        else if (cut.find(".TIP") != std::string::npos) zeroMode = 3;
        else if (cut.find("ORIGIN") != std::string::npos) zeroMode = 1;
    }
}

bool CWizardAxisDef::OnNext(GlVar ctx, bool inWizard, NewPostWizardState& wizard) {
    // The typed values go to the axis table first, as the loops below build r1 and r2 from there.
    if (ref1Axis >= 0) Take(m_state.rotary[ref1Axis].reference, ref1);
    if (ref2Axis >= 0) Take(m_state.rotary[ref2Axis].reference, ref2);
    double r1[3] = {0, 0, 0}, r2[3] = {0, 0, 0};
    std::string name1, name2, pivot;
    for (int i = 0; i < m_state.rotaryCount; ++i) {
        const WizardRotaryAxis& a = m_state.rotary[i];
        if (!a.partner.empty()) {
            Take(r1, a.reference);
            name1 = a.name;
            name2 = a.partner;
        } else if (a.kind == 1) {
            Take(r1, a.reference);
            name1 = a.name;
        }
    }
    for (int i = 0; i < m_state.rotaryCount; ++i) {
        const WizardRotaryAxis& a = m_state.rotary[i];
        if (!a.partner.empty() || a.kind != 2) continue;
        Take(r2, a.reference);
        pivot = i + 1 < m_state.rotaryCount && m_state.rotary[i + 1].kind == 2 ? m_state.rotary[i + 1].name : a.name;
    }
    // Anything outside 1 to 3 becomes "RTCP", which keeps the index inside the name table.
    const char* mode = zeroMode >= 1 && zeroMode <= 3 ? kModeNames[zeroMode] : kModeNames[0];
    const char* names[2] = {name1.empty() ? nullptr : name1.c_str(), name2.empty() ? nullptr : name2.c_str()};
    const double frame[9] = {0, 0, 0, 1, 0, 0, 0, 0, 1};
    auto runSetUp = [&] {
        if (setUp) setUp(ctx, names, r1, pivot.empty() ? nullptr : pivot.c_str(), r2, frame, mode);
        else ZelAPI_POST_SetUp(ctx, names, r1, pivot.empty() ? nullptr : pivot.c_str(), r2, frame, mode, 0);
    };
    if (!inWizard) {
        ZelAPI_WizarddMachiningZero(ctx, 1);
        ZelAPI_POST_SetSysVar(ctx);
        runSetUp();
        ZelAPI_POST_FreeSysVar(ctx);
        ZelAPI_POST_MachBuild(ctx);
    } else if (!m_state.wizardModelPath.empty() && ctx && ctx->mach) {
        // Components are deleted from the tail, and the list is walked anew from its head because
        // the deleted entry must not be touched again. A refused delete ends the loop, which would
        // otherwise try the same component for ever.
        while (ZelComponent* last = ctx->mach->components) {
            while (last->next)
                last = last->next;
            if (!ZelAPI_POST_DltPicec(ctx, last->name, last)) break;
        }
        ZelAPI_POST_FreeWay(ctx);
        ZelAPI_POST_FreeParty(ctx);
        ZelAPI_POST_MachInit(ctx, 0);
        ZelAPI_POST_SetSysVar(ctx);
        ZelAPI_LoadMachiningZero(0, ctx);
        ZelAPI_POST_OrvelloSerial(ctx, m_state.wizardModelPath.c_str(), nullptr, ZelAPI_POST_GetDefUnits(ctx), nullptr,
                                  nullptr, nullptr, nullptr, mode);
        ZelAPI_POST_FreeSysVar(ctx);
        if (SyncHandler()) SyncHandler()(ctx);
        ZelAPI_POST_MachBuild(ctx);
        ZelAPI_POST_RhshFunc(ctx);
        auto limits = [ctx](const std::string& name, double minimum, double maximum) {
            // The reload brings in the template's own limits, so those held in the wizard state
            // are put on the axes again by name. A name the engine does not find is passed over.
            if (ZelAxis* a = ZelAPI_POST_gEngin(ctx, name.c_str())) {
                a->minimum = minimum;
                a->maximum = maximum;
            }
        };
        for (int k = 0; k < std::min(m_state.linearCount, 3); ++k)
            limits(m_state.linear[k].name, m_state.linear[k].minimum, m_state.linear[k].maximum);
        for (int k = 0; k < std::min(m_state.rotaryCount, 2); ++k)
            limits(m_state.rotary[k].name, m_state.rotary[k].minimum, m_state.rotary[k].maximum);
        // The distances typed on this page reach the reloaded machine too.
        ZelAPI_POST_SetSysVar(ctx);
        runSetUp();
        ZelAPI_POST_FreeSysVar(ctx);
        ZelAPI_POST_MachBuild(ctx);
    }
    if (ctx && ctx->mach) ctx->mach->zeroMode = zeroMode;
    // Combined with the present value so that the other bits of the check list stay set.
    if (ctx) ZelAPI_POST_SetCheckList(ctx, ZelAPI_POST_GetCheckList(ctx) | kCheckBit);
    wizard.result = kWizardNext;
    return true;
}

} // namespace quintar::wizard
