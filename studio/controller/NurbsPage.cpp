#include "controller/NurbsPage.h"

#include "controller/NurbsText.h"
#include "core/QuintarDoc.h"
#include "core/Services.h"
#include "settings/protocol/MenuBlocks.h"
#include "settings/protocol/SettingsProtocol.h"

#include "zelapi.h"

#include <cctype>
#include <algorithm>
#include <cstring>

namespace quintar::controller {
namespace {

namespace ss = quintar::settings;

GlVar Context() {
    CQuintarDoc* doc = GetActiveProjectDoc();
    return doc ? doc->Context() : nullptr;
}

std::string Trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

std::string Upper(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

bool Exists(GlVar ctx, const char* name) {
    char buf[512] = "";
    ZelAPI_POST_GetInit(ctx, name, buf, 0);
    return buf[0] != 0;
}

// Replaces the text through the library's own free and allocation calls, so ownership stays with
// the library. The extra byte holds the terminator. If the allocation fails, the line is left with
// null text, which the readers here treat as empty.
void SetLineText(ZelLine* l, const std::string& text) {
    ZelAPI_POST_Free(reinterpret_cast<void**>(&l->text));
    l->text = ZelAPI_POST_GetCharMalloc(static_cast<int>(text.size()) + 1);
    if (l->text) std::memcpy(l->text, text.c_str(), text.size() + 1);
}

// The start and end marker lines of output block n inside the menu block.
struct Markers {
    ZelLine* start = nullptr;
    ZelLine* end = nullptr;
    int found = 0;
};
// Searches strictly between the first and last line of the menu block. Start and end are told
// apart by their order, not by their wording, and a null end means that fewer than two markers
// were found.
Markers FindMarkers(GlVar ctx, const ss::MenuBlock& block, int n) {
    Markers m;
    const std::string kind = "MENU_" + std::to_string(n);
    for (ZelLine* l = block.start ? block.start->next : nullptr; l && l != block.end; l = l->next) {
        if (!ZelAPI_POST_IsMarker(ctx, l->text, kind.c_str(), "-")) continue;
        if (!m.start)
            m.start = l;
        else if (!m.end)
            m.end = l;
        ++m.found;
        if (m.end) break;
    }
    return m;
}

// Collects the lines of statement kind 11 between the two markers, each reduced to its page text
// and closed with CR LF by NurbsFieldLine. A missing macro gives an empty field.
std::string ReadOutputField(GlVar ctx, ZelMacro* macro, int n) {
    if (!macro) return {};
    ss::MenuBlock block = ss::FindMenuBlock(ctx, macro, false);
    std::string field;
    // The first two markers of the kind bound the block, wherever the menu block is.
    ZelLine* start = nullptr;
    const std::string kind = "MENU_" + std::to_string(n);
    for (ZelLine* l = macro->first; l; l = l->next) {
        if (ZelAPI_POST_IsMarker(ctx, l->text, kind.c_str(), "-")) {
            if (start) break;
            start = l;
        } else if (start && ss::LineStatementKind(ctx, l->text) == 11) {
            field += NurbsFieldLine(l->text ? l->text : "");
        }
        // Ends the walk at the macro's own last line, even if that line has a successor.
        if (l == macro->last) break;
    }
    (void)block;
    return field;
}

void WriteOptimizeLine(GlVar ctx, bool active) {
    const std::string text = NurbsOptimizeLine(active);
    ZelMacro* init = ss::FindCommandMacro(ctx, "INIT/*", 0);
    if (!init) {
        if (ZelAPI_POST_GetStPntm(ctx)) ss::CreateMacro(ctx, "INIT/*", {text}, ss::kStatementPlacements);
        return;
    }
    const ss::MenuBlock block = ss::FindMenuBlock(ctx, init, false);
    if (block.start) {
        // Any state from 0 up is an OPTIMIZE(NURBS...) statement, switched on or off; replacing it
        // avoids a second, contradicting one.
        for (ZelLine* l = block.start->next; l && l != block.end; l = l->next)
            if (NurbsOptimizeState(l->text ? l->text : "") >= 0) {
                SetLineText(l, text); // in place
                ss::RecompileIfCompiled(ctx, init);
                return;
            }
        ss::InsertLines(block.start, {text});
    } else if (ss::AskCustomMacro()) {
        ss::InsertBlockBeforeLast(init, {text});
    }
    ss::RecompileIfCompiled(ctx, init);
}

void WriteNurbsMacro(GlVar ctx, const NurbsPage& p, bool askCustom) {
    ZelMacro* macro = nullptr;
    // Takes the first macro with flag bit 0 set and a name whose first line, without leading
    // blanks, begins with NURBS/.
    for (ZelMacro* m = ZelAPI_POST_GetStPntm(ctx); m && !macro; m = m->next)
        if ((m->flags & 0x1u) && m->name && m->first && m->first->text &&
            std::strncmp(Trim(m->first->text).c_str(), "NURBS/", 6) == 0)
            macro = m;
    if (!macro) {
        if (ZelAPI_POST_GetStPntm(ctx))
            ss::CreateMacro(ctx, "NURBS/*", NurbsCaseBlock(p.before, p.after), ss::Placements{2, 8, 8, 9});
        return;
    }
    const ss::MenuBlock block = ss::FindMenuBlock(ctx, macro, false);
    // An existing menu block has only its two output blocks renewed; the CASE statements around
    // them stay as they are.
    if (block.start) {
        for (int n = 1; n <= 2; ++n) {
            // Looked up anew for each block, because the pass before has deleted and inserted
            // lines.
            const Markers m = FindMarkers(ctx, block, n);
            // A block whose second marker is missing is left as it stands: its lines are the user's.
            if (!m.start || !m.end) continue;
            // Remember the insertion point before the marker is deleted. The search began behind
            // block.start, so this is block.start at the earliest.
            ZelLine* after = m.start->prev;
            for (ZelLine* l = m.start; l;) {
                // The successor and the end test are taken first, since the line must not be used
                // after its deletion.
                ZelLine* next = l->next;
                const bool last = l == m.end;
                ZelAPI_POST_MacDeLine(ctx, l);
                if (last) break;
                l = next;
            }
            // The new text brings its own pair of markers, which is why the old pair was deleted
            // too; the next Load and Apply find the block by them.
            ss::InsertLines(after, NurbsOutputBlock(n, n == 1 ? p.before : p.after));
        }
    } else if (!askCustom || ss::AskCustomMacro()) {
        ss::InsertBlockBeforeLast(macro, NurbsCaseBlock(p.before, p.after));
    }
    ss::RecompileIfCompiled(ctx, macro);
}

} // namespace

// Indexed by NurbsPage::style. SYSTEM.NURBS_TYPE holds the index plus one, so Bezier, entry 3, is
// stored as 4.
const char* const kNurbsFormatStyles[5] = {"Nurbs (Fanuc, Siemens)", "Polynomial, left to right",
                                           "Polynomial, right to left (Heidenhain)", "Bezier", "Spline"};

std::vector<std::string> NurbsPageModel::Registers() const {
    std::vector<std::string> out;
    GlVar ctx = Context();
    ZelRegister* r = ctx ? ZelAPI_POST_GetConAddr(ctx) : nullptr;
    // The library may hand out a register in the middle of the chain, so go back to its head
    // first.
    while (r && r->prev)
        r = r->prev;
    for (; r; r = r->next)
        if (r->name && !r->hidden) out.push_back(r->name);
    return out;
}

bool NurbsPageModel::Load() {
    GlVar ctx = Context();
    if (!ctx) return false;
    page = NurbsPage();
    std::vector<ss::ModeField> fields{{"NURBS"}};
    ss::ReadModeGroup(ctx, "MOTION", fields);
    page.code = page.previous = fields[0].previous;
    // Sampled at load time, because Apply writes this variable and would make it exist.
    m_deviationExisted = Exists(ctx, "SYSTEM.NURBS_DEVIATION");
    int type = 0, order = 4;
    std::string roles[3];
    ss::ReadVariable(ctx, ss::DoubleVar("SYSTEM.NURBS_TOLER", &page.tolerance, 0));
    ss::ReadVariable(ctx, ss::DoubleVar("SYSTEM.NURBS_DEVIATION", &page.deviation, 0));
    ss::ReadVariable(ctx, ss::TextVar("GLOBAL.NURBS_ORDER", &roles[0], ""));
    ss::ReadVariable(ctx, ss::TextVar("GLOBAL.NURBS_WEIGHT", &roles[1], ""));
    ss::ReadVariable(ctx, ss::TextVar("GLOBAL.NURBS_KNOT", &roles[2], ""));
    ss::ReadVariable(ctx, ss::IntVar("SYSTEM.NURBS_ORDER", &order, 4));
    ss::ReadVariable(ctx, ss::IntVar("SYSTEM.NURBS_TYPE", &type, 0));
    // Orders 2 to 4 become entries 0 to 2; anything else, such as 7, falls back to entry 2, which
    // is order 4.
    page.maxOrder = order >= 2 && order <= 4 ? order - 2 : 2;
    // Types 1 to 5 become styles 0 to 4. Type 0 or an unknown one gives -1, and Apply turns that
    // back into 0.
    page.style = type >= 1 && type <= 5 ? type - 1 : -1;
    const std::vector<std::string> registers = Registers();
    std::string* current[3] = {&page.order, &page.weight, &page.knot};
    std::string* old[3] = {&page.oldOrder, &page.oldWeight, &page.oldKnot};
    // A role is taken over only if a listed register has its name; otherwise it stays empty, shown
    // as None.
    for (int i = 0; i < 3; ++i)
        for (const std::string& r : registers)
            if (!roles[i].empty() && r == roles[i]) *current[i] = *old[i] = r;
    if (ZelMacro* init = ss::FindCommandMacro(ctx, "INIT/*", 0)) {
        const ss::MenuBlock block = ss::FindMenuBlock(ctx, init, false);
        for (ZelLine* l = block.start ? block.start->next : nullptr; l && l != block.end; l = l->next)
            if (const int state = NurbsOptimizeState(l->text ? l->text : ""); state >= 0)
                page.optimize = state != 0;
    }
    ZelMacro* nurbs = ss::FindCommandMacro(ctx, "NURBS/*", 0);
    page.before = ReadOutputField(ctx, nurbs, 1);
    page.after = ReadOutputField(ctx, nurbs, 2);
    return true;
}

// Order matters: the registers are checked and the variables written first, as these are the steps
// that can be refused. Only then are the macros and the code changed.
bool NurbsPageModel::Apply(std::string* error) {
    GlVar ctx = Context();
    if (!ctx) return false;
    const std::vector<std::string> registers = Registers();
    for (const std::string* role : {&page.order, &page.weight, &page.knot})
        if (!role->empty() && std::find(registers.begin(), registers.end(), *role) == registers.end()) {
            if (error) *error = "The register " + *role + " does not exist.";
            return false;
        }
    int type = page.style >= 0 && page.style < 5 ? page.style + 1 : 0;
    int order = page.maxOrder + 2;
    std::string roles[3] = {page.order, page.weight, page.knot};
    {
        ss::StartupSnapshot snapshot(ctx);
        if (!ss::WriteVariables(ctx, {ss::IntVar("SYSTEM.NURBS_TYPE", &type, 0),
                                      ss::TextVar("GLOBAL.NURBS_ORDER", &roles[0], ""),
                                      ss::TextVar("GLOBAL.NURBS_WEIGHT", &roles[1], ""),
                                      ss::TextVar("GLOBAL.NURBS_KNOT", &roles[2], ""),
                                      ss::IntVar("SYSTEM.NURBS_ORDER", &order, 4),
                                      ss::DoubleVar("SYSTEM.NURBS_TOLER", &page.tolerance, 0),
                                      ss::DoubleVar("SYSTEM.NURBS_DEVIATION", &page.deviation, 0)})) {
            snapshot.Restore();
            if (error) *error = "A start-up variable cannot be set; nothing was written.";
            return false;
        }
    }
    WriteOptimizeLine(ctx, page.optimize);
    const std::string code = Upper(Trim(page.code)), previous = page.previous;
    // An empty code is no error here: the MOTION member and its register list are left alone, and
    // previous keeps its value.
    if (!code.empty()) {
        const std::string olds[3] = {page.oldOrder, page.oldWeight, page.oldKnot};
        ss::RedefineModeGroup(
            ctx, "MOTION", {"NURBS"}, {ss::ModeField("NURBS", code, previous, !previous.empty())},
            [&](const ss::ModeField&) {
                ZelFunction* now = ZelAPI_POST_GpFunc(ctx, code.c_str());
                ZelFunction* before = previous.empty() ? nullptr : ZelAPI_POST_GpFunc(ctx, previous.c_str());
                std::vector<std::string> add, out;
                // If the knot was K, the old function used K and the user picks U, K goes out and
                // U comes in. If the old function did not use K, U is not added.
                for (int i = 0; i < 3; ++i) {
                    if (!olds[i].empty()) out.push_back(olds[i]);
                    if (roles[i].empty()) continue;
                    // With a previous code a role goes on only where it stood before.
                    if (!before || (!olds[i].empty() && ss::MemberUsesRegister(before, olds[i].c_str()) == 1))
                        add.push_back(roles[i]);
                }
                // A first code has no list to inherit, so it also gets the registers of up to
                // seven axes that pass the flag test. Skipped axes do not count towards the seven.
                if (!before && ctx->mach) {
                    int axes = 0;
                    for (ZelAxis* a = ctx->mach->axes; a && axes < 7; a = a->next) {
                        if (!a->name || !(a->flagsA & (1u << 30)) || (a->flagsB & 0x100u)) continue;
                        add.push_back(a->regName ? a->regName : a->name);
                        ++axes;
                    }
                }
                ss::SetMemberRegisterList(before, now, add, out);
            });
    }
    // The user is asked about a macro without a menu block only if the deviation variable existed
    // before; otherwise the case block is inserted without a question.
    WriteNurbsMacro(ctx, page, m_deviationExisted);
    if (CQuintarDoc* doc = GetActiveProjectDoc()) doc->SetModifiedFlag(true);
    // What was just written is the old state for the next Apply.
    page.previous = code.empty() ? page.previous : code;
    page.oldOrder = roles[0], page.oldWeight = roles[1], page.oldKnot = roles[2];
    m_deviationExisted = true;
    return true;
}

} // namespace quintar::controller
