/*
 * Reads the engine's machine into plain axis tables that the wizard pages share.
 * CollectMachineAxes first lines the components up from the part to the tool, then uses that order
 * to tell table axes from head axes and to find a rotary axis's partner. The tables are copies: a
 * change in the engine shows here after the next collection, not before.
 */
#include "wizard/WizardMachineState.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace quintar::wizard {

// One instance for the process, made on first use; pages that take the default argument all work
// on it.
WizardMachineState& MachineState() {
    static WizardMachineState state;
    return state;
}

namespace {

ZelComponent* FirstOfKind(ZelMachine* m, int kind) {
    for (ZelComponent* c = m->components; c; c = c->next)
        if (c->kind == kind) return c;
    return nullptr;
}

// The machine chain: the table side from the part up (marker -1), then the head side down to the tool
// (marker 1).
std::vector<ZelComponent*> MachineChain(ZelMachine* m) {
    std::vector<ZelComponent*> chain;
    // The limit of 1000 ends the walk if the mounts form a loop.
    for (ZelComponent* c = FirstOfKind(m, 5); c && c->chainMarker == -1 && chain.size() < 1000; c = c->mount)
        chain.push_back(c);
    std::vector<ZelComponent*> head;
    for (ZelComponent* c = FirstOfKind(m, 3); c && c->chainMarker == 1 && head.size() < 1000; c = c->mount)
        head.push_back(c);
    // The head was gathered from the tool outwards, so it goes in reversed to leave the tool last.
    chain.insert(chain.end(), head.rbegin(), head.rend());
    return chain;
}

ZelAxis* RotaryAxisOf(ZelComponent* c) {
    for (ZelAxis* a = c->firstAxis; a; a = a->chainNext) {
        if (a->type == 2) return a;
        // The axes of a component may be linked in a ring; back at the first one the search ends.
        if (a->chainNext == c->firstAxis) break;
    }
    return nullptr;
}

// Table axes search towards the part, head axes towards the tool, and the search stops where the
// other side begins. In a chain of part, C table, A table, A gets the partner C, while C finds no
// rotary axis on the way to the part and gets an empty name.
std::string Partner(const std::vector<ZelComponent*>& chain, ZelComponent* c) {
    const auto it = std::find(chain.begin(), chain.end(), c);
    if (it == chain.end()) return {};
    const long at = it - chain.begin();
    const bool forward = c->chainMarker != -1;
    for (long i = forward ? at + 1 : at - 1; i >= 0 && i < static_cast<long>(chain.size()); i += forward ? 1 : -1) {
        ZelComponent* e = chain[i];
        if (forward ? e->chainMarker == -1 : e->chainMarker == 1) break;
        if (ZelAxis* a = RotaryAxisOf(e)) return a->name ? a->name : "";
    }
    return {};
}

} // namespace

void CollectMachineAxes(GlVar ctx, WizardMachineState& state) {
    state.linearCount = 0;
    state.rotaryCount = 0;
    if (!ctx || !ctx->mach) return;
    const std::vector<ZelComponent*> chain = MachineChain(ctx->mach);
    for (ZelAxis* a = ctx->mach->axes; a; a = a->next) {
        if (!a->name || !a->component || !(a->flagsA & (1u << 30)) || (a->flagsB & (1u << 8))) continue;
        if (a->type == 1 && state.linearCount < WizardMachineState::kMaxAxes) {
            state.linear[state.linearCount++] = {a->name, a->minimum, a->maximum};
        } else if (a->type == 2 && state.rotaryCount < WizardMachineState::kMaxAxes) {
            WizardRotaryAxis r;
            r.name = a->name;
            r.minimum = a->minimum;
            r.maximum = a->maximum;
            const bool inChain = std::find(chain.begin(), chain.end(), a->component) != chain.end();
            // Off the chain there is no side to tell, so the component's own kind is used.
            r.kind = inChain ? (a->component->chainMarker == 1 ? 2 : 1) : a->component->kind;
            r.partner = Partner(chain, a->component);
            state.rotary[state.rotaryCount++] = r;
        }
    }
}

void SortRotaryAxes(WizardMachineState& state) {
    // An empty name counts as 0 and so sorts before letters.
    auto first = [](const WizardRotaryAxis& r) { return static_cast<signed char>(r.name.empty() ? 0 : r.name[0]); };
    for (int i = 0; i < state.rotaryCount; ++i)
        for (int j = i + 1; j < state.rotaryCount; ++j)
            if (first(state.rotary[j]) < first(state.rotary[i])) {
                WizardRotaryAxis& a = state.rotary[i];
                WizardRotaryAxis& b = state.rotary[j];
                std::swap(a.name, b.name);
                std::swap(a.partner, b.partner);
                std::swap(a.minimum, b.minimum);
                std::swap(a.maximum, b.maximum);
                std::swap(a.kind, b.kind);
            }
}

} // namespace quintar::wizard

#include "core/NewPostWizard.h"

namespace quintar::wizard {

void PublishMachineChoice(const WizardMachineState& state, NewPostWizardState& wizard) {
    wizard.machineChoice = state.machineClass;
    wizard.rotaryAxisCount = state.rotaryCount;
}

} // namespace quintar::wizard
