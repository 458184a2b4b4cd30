/*
 * Builds the model of a macro-defined dialog from the project's current dialog and carries the
 * entered values back. Open turns the dialog's elements into controls with values, positions and a
 * tab order. In mode 0 Confirm writes assignment lines into macros, in mode 2 it assigns variables
 * in the engine, and in mode 1 it stores no values. UserDialogMessageBox is the way in for message
 * requests flagged as user dialogs, and it hands them to the function registered with
 * SetUserDialogShower.
 */
#include "controller/UserDialog.h"

#include "core/QuintarDoc.h"
#include "core/Services.h"
#include "core/StudioState.h"
#include "core/StudioStrings.h"
#include "fw/Reporter.h"
#include "settings/protocol/SettingsProtocol.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>

namespace quintar::controller {
namespace {

UserDialogShower& Shower() {
    // One shared slot for the whole program, null until SetUserDialogShower fills it.
    static UserDialogShower shower = nullptr;
    return shower;
}

std::string Text(const char* s) { return s ? s : ""; }

std::string Studio_(unsigned id, const char* fallback) {
    const CString s = LoadStudioString(id);
    return s.IsEmpty() ? fallback : s.GetString();
}

std::vector<std::string> SplitChoices(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < text.size()) {
        // Without a further comma the end of the text closes the item. "A,,B" gives "A", "" and
        // "B", while "A," gives just "A".
        const size_t comma = std::min(text.find(',', start), text.size());
        out.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return out;
}

std::string ValueOf(const ZelValue* v) {
    if (!v) return "";
    char buf[64];
    // Kind 1 is a real, 2 an integer and 3 a text; other kinds give empty text. A real always
    // shows six decimals, such as "2.500000".
    switch (v->kind) {
    case 1: std::snprintf(buf, sizeof buf, "%f", v->u.d); return buf;
    case 2: std::snprintf(buf, sizeof buf, "%d", v->u.i); return buf;
    case 3: return Text(v->u.s);
    default: return "";
    }
}

// The text literal assigned to the variable in the macro (the engine does not hand back a literal
// with escapes); false when the line has none.
bool LiteralAssigned(GlVar ctx, const std::string& macro, const std::string& name, std::string& value) {
    ZelMacro* first = ZelAPI_POST_GetStPntm(ctx);
    ZelMacro* m = first ? ZelAPI_POST_GetMacPntp(first, macro.c_str(), 0, ctx->settings->emulator) : nullptr;
    for (ZelLine* l = m ? m->first : nullptr; l; l = l->next) {
        if (l->text && ZelAPI_POST_IsVarStr(ctx, l->text, name.c_str())) {
            const std::string line = l->text;
            // The opening quote is looked for behind the "=". Without "=" both searches give npos
            // and the line is refused below.
            const size_t open = line.find('"', line.find('='));
            // Taking the last quote of the line keeps escaped quotes inside the literal. A single
            // quote makes close equal to open and is refused.
            const size_t close = line.find_last_of('"');
            if (open == std::string::npos || close <= open) return false;
            value = settings::FromDoubleQuoted(std::string_view(line).substr(open + 1, close - open - 1));
            return true;
        }
        if (l == m->last) break;
    }
    return false;
}

} // namespace

// Accepts a leading letter or underscore followed by letters, digits, underscores or dots.
// "GLOBAL.X" passes; "A+1" and "F(1)" do not, so no expression gets through.
bool IsPlainVariableName(const std::string& name) {
    if (name.empty() || !(std::isalpha(static_cast<unsigned char>(name[0])) || name[0] == '_')) return false;
    return std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '.'; });
}

// The ids of a kind are not one continuous run. Check boxes have 1514 for slot 1, 1505 to 1513 for
// slots 2 to 10, and go on from 1546 at slot 11. Edit fields jump from 1350 at slot 23 to 1358 at
// slot 24, and labels from 1524 at slot 10 to 1526 at slot 11. A slot out of range gives 0.
int CUserDialogModel::ControlId(int kind, int slot) {
    if (slot < 1 || slot > kUserDialogControlsPerKind) return 0;
    switch (kind) {
    case kUdCheck: return slot == 1 ? 1514 : slot <= 10 ? 1505 + slot - 2 : 1546 + slot - 11;
    case kUdEdit: return slot <= 23 ? 1328 + slot - 1 : 1358 + slot - 24;
    case kUdList: return 1667 + slot - 1;
    default: return slot <= 10 ? 1515 + slot - 1 : 1526 + slot - 11;
    }
}

// `has` tells a variable with an empty value from one without a value; in the second case Open
// falls back on the element's own value.
std::string CUserDialogModel::CurrentValue(const ZelDlgEntity* e, bool& has) const {
    has = false;
    const std::string variable = Text(e->variable);
    if (variable.empty()) return "";
    if (mode == 2) {
        // Only a variable is read: a definition from another project must not run expressions here.
        if (!IsPlainVariableName(variable)) return "";
        ZelValue* v = ZelAPI_POST_EvAluaTe(ctx_, variable.c_str());
        if (!v) return "";
        has = v->kind == 1 || v->kind == 2 || v->kind == 3;
        // The text is copied out before the value is disposed of.
        std::string out = ValueOf(v);
        ZelAPI_POST_EnvDisposItm(v);
        return out;
    }
    char* value = ZelAPI_POST_ZelGetVar(ctx_, Text(e->macro).c_str(), variable.c_str());
    std::string out;
    if (value) {
        has = true;
        out = value;
        ZelAPI_POST_Free(reinterpret_cast<void**>(&value));
    } else {
        // Second attempt, straight from the macro's text, for literals that the call above does
        // not return.
        has = LiteralAssigned(ctx_, Text(e->macro), variable, out);
    }
    return out;
}

bool CUserDialogModel::Open(const UserDialogUnits& units) {
    CQuintarDoc* doc = GetActiveProjectDoc();
    ctx_ = doc ? doc->Context() : nullptr;
    dialog_ = ctx_ && ctx_->prj ? ctx_->prj->curDialog : nullptr;
    if (!dialog_) return false;
    mode = ctx_->prj->dialogTest;
    okShown = mode != 1;
    caption = Text(dialog_->title);
    controls.clear();
    tabOrder.clear();
    overflow = false;
    std::map<int, int> used{{kUdLabel, 0}, {kUdCheck, 0}, {kUdEdit, 0}, {kUdList, 0}};
    // The dialog is at least three buttons wide, even when its elements need less.
    int content = 3 * units.buttonWidth;
    int maxRow = 0, maxCol = 0;
    for (ZelDlgEntity* e = dialog_->first; e; e = e->next) {
        // Cleared for every element, including those that get no control, so nothing from an
        // earlier opening remains.
        e->control = nullptr;
        e->checkIndex = 0;
        e->positionKey = 0;
        content = std::max(content, (e->column + e->size) * units.column);
        maxRow = std::max(maxRow, e->row);
        maxCol = std::max(maxCol, e->column);
        // An unknown type is treated as a label, which is shown but not written back.
        const int kind = e->type >= kUdLabel && e->type <= kUdList ? e->type : kUdLabel;
        const int slot = ++used[kind];
        // Each kind has its own limit. An element beyond it gets no control, though its row and
        // width already count towards the dialog's size.
        if (slot > kUserDialogControlsPerKind) {
            overflow = true;
            continue;
        }
        UserDialogControl c;
        c.element = e;
        c.kind = kind;
        c.slot = slot;
        c.controlId = ControlId(kind, slot);
        bool has = false;
        std::string value = kind == kUdLabel ? "" : CurrentValue(e, has);
        if (!has) value = Text(e->value);
        switch (kind) {
        case kUdList:
            c.choices = SplitChoices(Text(e->label));
            // A numeric list stores the position of the choice, counted from 0: "1.000000" selects
            // the second one. A value that is not a number is compared with the choices as text.
            if (e->varType < 2 && (ZelAPI_POST_InReal(value.c_str()) == 0)) {
                const int index = static_cast<int>(std::floor(ZelAPI_POST_GetRel(value.c_str())));
                if (index >= 0 && index < static_cast<int>(c.choices.size())) c.selected = index;
            } else {
                for (size_t i = 0; i < c.choices.size(); ++i)
                    if (c.choices[i] == value) {
                        c.selected = static_cast<int>(i);
                        break;
                    }
            }
            if (c.selected >= 0) c.text = c.choices[static_cast<size_t>(c.selected)];
            break;
        case kUdEdit: c.text = value; break;
        case kUdCheck:
            // A current value is judged by its first character, so "1" and "1.000000" check the
            // box while "0.000000" and empty text do not. The element's default is read as a
            // number instead.
            c.text = Text(e->label);
            c.check = has ? (!value.empty() && value[0] != '0' ? 1 : 0)
                          : static_cast<int>(ZelAPI_POST_GetRel(Text(e->value).c_str())) != 0;
            e->checkIndex = slot;
            break;
        default: c.text = Text(e->label); break;
        }
        if (kind != kUdLabel)
            c.tip = Studio_(settings::IDS_MACRO_TIP, "Macro") + " : " + Text(e->macro) + "\n" +
                    Text(e->variable);
        controls.push_back(std::move(c));
    }
    // Runs after the last push_back, because a growing vector moves its items and would leave
    // `e->control` pointing at old places. For the same reason `controls` must not be resized
    // while the elements refer to it. The largest column is also needed here and is known only
    // now.
    for (UserDialogControl& c : controls) {
        ZelDlgEntity* e = c.element;
        c.x = e->column * units.column;
        c.y = e->row * units.row;
        c.width = e->size * units.column;
        c.height = units.row;
        e->control = &c;
        // Numbers the cells row by row. With a largest column of 39, row 2 and column 5 give 2 *
        // 40 + 5 = 85, so two cells cannot share a key.
        e->positionKey = e->row * (maxCol + 1) + e->column;
    }
    okX = 5 * units.column;
    // The buttons stand two rows below the lowest element.
    okY = (maxRow + 2) * units.row;
    cancelX = okX + units.buttonWidth;
    cancelY = okY;
    if (mode != 0) cancelCaption = Studio_(33855, "Close");
    // Five percent is added as a margin, so a content of 200 gives 210.
    width = static_cast<int>(1.05 * content);
    height = (maxRow + 4) * units.row + units.buttonHeight;

    // Indices are sorted instead of the controls, since the elements hold pointers to the
    // controls.
    std::vector<size_t> order(controls.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return controls[a].element->positionKey < controls[b].element->positionKey;
    });
    int lastKey = -1;
    for (size_t i : order) {
        const int key = controls[i].element->positionKey;
        // Of several controls in one cell, the first in element order enters the tab order; the
        // stable sort keeps that order. Keys from 999 on are left out.
        if (key >= 999 || key == lastKey) continue;
        tabOrder.push_back(i);
        lastKey = key;
    }
    // Comes last, when the model is complete: the dialog still opens with the controls that fit.
    if (overflow) AppMessageBox(kUserDialogOverflow, nullptr, ::MB_OK, ::MB_ICONEXCLAMATION);
    return true;
}

// Gives the right-hand side of a macro assignment, so text is quoted and numbers are not. A
// numeric list gives its position, not the text of the choice.
std::string CUserDialogModel::ValueText(const UserDialogControl& c) const {
    const ZelDlgEntity* e = c.element;
    switch (c.kind) {
    case kUdList:
        if (e->varType < 2) return std::to_string(c.selected);
        return settings::DoubleQuoted(c.text);
    case kUdEdit:
        // An edit field stays unquoted only when its text passes the number test of its type. For
        // type 0, 2.5 is written as it is, while abc becomes "abc" in quotes.
        if ((e->varType == 0 && (ZelAPI_POST_InReal(c.text.c_str()) == 0)) ||
            (e->varType == 1 && (ZelAPI_POST_InUnInt(c.text.c_str()) == 0)))
            return c.text;
        return settings::DoubleQuoted(c.text);
    case kUdCheck: return std::to_string(c.check);
    default: return "";
    }
}

void CUserDialogModel::Confirm() {
    if (!dialog_) return;
    // Set in all modes, and therefore before the return for mode 1.
    dialog_->mode = Studio().emulatorMode ? 1 : 0;
    if (mode == 1) return;
    for (const UserDialogControl& c : controls) {
        if (c.kind == kUdLabel) continue;
        const ZelDlgEntity* e = c.element;
        const std::string variable = Text(e->variable), macro = Text(e->macro);
        if (variable.empty()) continue;
        if (mode == 0) {
            const std::string line = "   " + variable + " = " + ValueText(c);
            // The second call is tried when the first one reports no success. If both fail, the
            // message shows the macro and the line, and the loop goes on with the next control.
            if (ZelAPI_POST_SetMacLine(ctx_, macro.c_str(), variable.c_str(), line.c_str(), "=", "MENU", "-")) continue;
            if (ZelAPI_POST_SetAdMaLine(ctx_, macro.c_str(), variable.c_str(), line.c_str(), "=", "MENU", "-"))
                continue;
            const std::string text =
                Studio_(33279, "Variable does not exist") + "\n" + macro + ":" + line;
            AppMessageBox(text.c_str(), nullptr, ::MB_OK, ::MB_ICONINFORMATION);
        } else if (mode == 2) {
            // The same rule as for reading in CurrentValue: a name that is not plain is passed
            // over.
            if (!IsPlainVariableName(variable)) continue;
            ZelValue* v = nullptr;
            if (c.kind == kUdCheck)
                v = ZelAPI_POST_EnvBuildInt(c.check);
            else {
                // Unlike ValueText, the text is used without quotes here, because it becomes a
                // value and not a macro line.
                const std::string text = c.kind == kUdList && e->varType < 2 ? std::to_string(c.selected) : c.text;
                // The value takes the declared type only if the text passes that type's test;
                // otherwise it is assigned as text.
                if (e->varType == 0 && (ZelAPI_POST_InReal(text.c_str()) == 0))
                    v = ZelAPI_POST_EnvBuildReal(ZelAPI_POST_GetRel(text.c_str()));
                else if (e->varType == 1 && (ZelAPI_POST_InUnInt(text.c_str()) == 0))
                    v = ZelAPI_POST_EnvBuildInt(static_cast<int>(ZelAPI_POST_GetRel(text.c_str())));
                else
                    v = ZelAPI_POST_EnvBuildStr(text.c_str());
            }
            ZelAPI_POST_EnvAssItm(ctx_, variable.c_str(), v);
            ZelAPI_POST_EnvDisposItm(v);
        }
    }
}

void SetUserDialogShower(UserDialogShower shower) {
    Shower() = shower;
}

int UserDialogMessageBox(const char* text, const char* caption, int buttons, int icon) {
    // With the flag set, text, caption and icon are not used. The result is the shower's, or 0
    // when there is no current dialog or no shower is registered.
    if (buttons & ZEL_MB_USERDIALOG) {
        CQuintarDoc* doc = GetActiveProjectDoc();
        GlVar ctx = doc ? doc->Context() : nullptr;
        ZelUserDialog* dialog = ctx && ctx->prj ? ctx->prj->curDialog : nullptr;
        if (!dialog || !Shower()) return 0;
        return Shower()(ctx, dialog);
    }
    return AppMessageBox(text, caption, buttons, icon);
}

} // namespace quintar::controller
