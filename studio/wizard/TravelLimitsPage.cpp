/*
 * Copies the axis limits of the shared wizard state into display rows and, on Next, writes the
 * edited rows back. Row k stands for axis k of the state, so the axis tables must not be reordered
 * between Open and OnNext. The engine axes are updated by name at the same time, which keeps both
 * copies equal.
 */
#include "wizard/TravelLimitsPage.h"

#include <algorithm>

namespace quintar::wizard {

void CWizardLinear::Open() {
    for (int k = 0; k < kLinearShown; ++k) {
        Row& r = linear[k];
        // Cleared first, so a page opened again with fewer axes shows nothing old: with two linear
        // axes the third row stays hidden.
        r = Row{};
        if (k >= m_state.linearCount) continue;
        const WizardLinearAxis& a = m_state.linear[k];
        r = Row{true, a.name + " - Minimum", a.name + " - Maximum", ZelAPI_Mround(a.minimum, 5),
                ZelAPI_Mround(a.maximum, 5)};
    }
    for (int k = 0; k < kRotaryShown; ++k) {
        Row& r = rotary[k];
        r = Row{};
        if (k >= m_state.rotaryCount) continue;
        const WizardRotaryAxis& a = m_state.rotary[k];
        r = Row{true, a.name + "--Minimum", a.name + "--Maximum", ZelAPI_Mround(a.minimum, 5),
                ZelAPI_Mround(a.maximum, 5)};
    }
    rotaryColumnShown = m_state.rotaryCount > 0;
}

bool CWizardLinear::OnNext(GlVar ctx, NewPostWizardState& wizard) {
    auto store = [ctx](const std::string& name, double& minimum, double& maximum, const Row& r) {
        minimum = r.minimum;
        maximum = r.maximum;
        // Without a context or a matching axis, just the state changes.
        if (ZelAxis* a = ctx ? ZelAPI_POST_gEngin(ctx, name.c_str()) : nullptr) {
            a->minimum = r.minimum;
            a->maximum = r.maximum;
        }
    };
    for (int k = 0; k < std::min(m_state.linearCount, kLinearShown); ++k)
        store(m_state.linear[k].name, m_state.linear[k].minimum, m_state.linear[k].maximum, linear[k]);
    for (int k = 0; k < std::min(m_state.rotaryCount, kRotaryShown); ++k)
        store(m_state.rotary[k].name, m_state.rotary[k].minimum, m_state.rotary[k].maximum, rotary[k]);
    wizard.result = kWizardNext;
    return true;
}

} // namespace quintar::wizard
