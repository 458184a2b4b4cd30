/*
 * Keeps the project's user dialogs editable as rows of text. The records stay in a linked list
 * owned by the project context, and the model holds a text copy of one dialog's entities: Select
 * fills the rows from the record, and SaveCurrent rebuilds the record's entities from the rows.
 * Records are looked up again by name and mode on each use, so current has to name the dialog the
 * rows belong to whenever SaveCurrent runs.
 */
#include "controller/UserDialogDesign.h"

#include "core/QuintarDoc.h"
#include "core/Services.h"

#include "zelapi.h"

#include <cctype>

namespace quintar::controller {
namespace {

GlVar Context() {
    CQuintarDoc* doc = GetActiveProjectDoc();
    return doc ? doc->Context() : nullptr;
}

std::string Text(const char* s) { return s ? s : ""; }

// The cast to unsigned char matters because toupper is undefined for negative char values, such as
// the bytes of non-ASCII text.
std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

ZelUserDialog* Find(const std::string& name, int mode) {
    GlVar ctx = Context();
    for (ZelUserDialog* d = ctx ? ZelAPI_POST_GetfDlgSt(ctx) : nullptr; d; d = d->next)
        if (d->mode == mode && Text(d->name) == name) return d;
    return nullptr;
}

// Empties a dialog but keeps its record, so SaveCurrent can add entities again. The head is
// cleared first, and next is read before the node holding it is freed.
void FreeEntities(ZelUserDialog* d) {
    ZelDlgEntity* e = d->first;
    d->first = nullptr;
    while (e) {
        ZelDlgEntity* next = e->next;
        ZelAPI_POST_Free(reinterpret_cast<void**>(&e->label));
        ZelAPI_POST_Free(reinterpret_cast<void**>(&e->macro));
        ZelAPI_POST_Free(reinterpret_cast<void**>(&e->variable));
        ZelAPI_POST_Free(reinterpret_cast<void**>(&e->value));
        ZelAPI_POST_Free(reinterpret_cast<void**>(&e));
        e = next;
    }
}

} // namespace

// Unknown text becomes 0 here, whereas EntityTypeText turns an unknown code into "ListBox". A
// record with type 7 is therefore shown as "ListBox" and stored as 3 at the next save.
int EntityTypeCode(const std::string& t) { return t == "ListBox" ? 3 : t == "EditBox" ? 2 : t == "CheckBox" ? 1 : 0; }

int EntityVarTypeCode(int type, const std::string& t) {
    if (type != 2 && type != 3) return 3;
    return t == "Double" ? 0 : t == "Integer" ? 1 : t == "String" ? 2 : 3;
}

std::string EntityTypeText(int code) {
    static const char* const texts[4] = {"Static", "CheckBox", "EditBox", "ListBox"};
    return texts[code >= 0 && code <= 2 ? code : 3];
}

std::string EntityVarTypeText(int code) {
    static const char* const texts[4] = {"Double", "Integer", "String", "Not Used"};
    return texts[code >= 0 && code <= 2 ? code : 3];
}

bool UserDialogDesignModel::Load(int emulatorMode) {
    m_mode = emulatorMode ? 1 : 0;
    current.clear();
    rows.clear();
    if (!Context()) return false;
    const auto names = Names();
    if (!names.empty()) {
        current = names.front();
        Select(current);
    }
    return true;
}

std::vector<std::string> UserDialogDesignModel::Names() const {
    std::vector<std::string> out;
    GlVar ctx = Context();
    for (ZelUserDialog* d = ctx ? ZelAPI_POST_GetfDlgSt(ctx) : nullptr; d; d = d->next)
        if (d->mode == m_mode) out.push_back(Text(d->name));
    return out;
}

void UserDialogDesignModel::Select(const std::string& name) {
    // The old dialog is stored while current and rows still belong together. Selecting the shown
    // dialog again skips this and reloads its rows from the record, dropping unsaved edits.
    if (name != current) SaveCurrent();
    current = name;
    rows.clear();
    ZelUserDialog* d = Find(name, m_mode);
    if (!d) {
        current.clear();
        return;
    }
    for (ZelDlgEntity* e = d->first; e; e = e->next)
        rows.push_back({EntityTypeText(e->type), std::to_string(e->row), std::to_string(e->column), std::to_string(e->size),
                        Text(e->macro), Text(e->variable), EntityVarTypeText(e->varType), Text(e->value), Text(e->label),
                        e->id});
}

void UserDialogDesignModel::AddEntity() {
    EntityRow r;
    r.id = static_cast<int>(rows.size());
    rows.push_back(r);
}

std::string UserDialogDesignModel::NewDialog(const std::string& name) {
    if (name.empty()) return "Field cannot be empty.";
    // An existing name counts as success but changes neither current nor rows; the caller has to
    // select that dialog itself.
    if (Find(name, m_mode)) return {};
    SaveCurrent();
    ZelUserDialog* d = ZelAPI_POST_AdNod(Context(), name.c_str());
    if (!d) return "The user dialog cannot be created.";
    d->mode = m_mode;
    current = name;
    rows.clear();
    return {};
}

std::string UserDialogDesignModel::DeleteQuestion() const {
    return current.empty() ? std::string() : "Do you wish to delete the user dialog " + current + "?";
}

void UserDialogDesignModel::DeleteDialog() {
    ZelUserDialog* d = current.empty() ? nullptr : Find(current, m_mode);
    if (!d) return;
    ZelAPI_POST_DelNode(Context(), d);
    // With current empty, the SaveCurrent inside Select does nothing, so the deleted dialog's rows
    // cannot land in another record.
    current.clear();
    rows.clear();
    const auto names = Names();
    if (!names.empty()) Select(names.front());
}

void UserDialogDesignModel::SaveCurrent() {
    ZelUserDialog* d = current.empty() ? nullptr : Find(current, m_mode);
    if (!d) return;
    FreeEntities(d);
    for (const EntityRow& r : rows) {
        const int type = EntityTypeCode(r.type);
        // Row, column and size are free text in the grid and become whole numbers only here. Macro
        // and variable are stored in upper case, while the rows keep the typed case until they are
        // loaded again.
        ZelAPI_POST_AddEntityNode(d, r.id, type, static_cast<int>(ZelAPI_POST_GetRel(r.row.c_str())),
                                  static_cast<int>(ZelAPI_POST_GetRel(r.column.c_str())),
                                  static_cast<int>(ZelAPI_POST_GetRel(r.size.c_str())), Upper(r.macro).c_str(),
                                  Upper(r.variable).c_str(), EntityVarTypeCode(type, r.varType), r.value.c_str(),
                                  r.label.c_str());
    }
}

void UserDialogDesignModel::Close() {
    if (CQuintarDoc* doc = GetActiveProjectDoc()) doc->SetModifiedFlag(true);
    SaveCurrent();
}

} // namespace quintar::controller
