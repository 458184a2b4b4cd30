/*
 * Shows the engine's linked list of free variable definitions one at a time, copying a definition
 * into `values` and writing it back. Positions count from 1 and the list is walked afresh on each
 * access, so no engine pointer is kept between calls. While `pending` is set the fields describe a
 * definition not yet in the list, which decides between creating and updating. `modified` makes
 * Back, Next and New ask before leaving. OnInitDialog has to come first, as it supplies the
 * context and the count.
 */
#include "macros/FreeVar.h"

#include "debugger/EngineInterface.h"

#include "core/Services.h"

namespace quintar {

namespace {

// The order must match the text enum of FreeVarValues, since the same index picks the value and
// the engine field. The field's address is returned so that UpdateDefinition can replace the
// pointer; i must be below kTextCount.
char** TextField(ZelFreeVar* d, int i) {
    char** fields[] = {&d->startChars, &d->endChars,   &d->allowed,    &d->mustStart,
                       &d->mustEnd,    &d->checkMacro, &d->activeMacro};
    return fields[i];
}

constexpr unsigned kAllowIndex = 0x1, kCreateInitial = 0x4, kNotExist = 0x8, kNotExistCondition = 0x10,
                   kVacancy = 0x20, kAllowString = 0x40;

} // namespace

// The lengths count only above 1, because 1 is their default; the other numbers default to 0.
bool FreeVarValues::HasEnteredValues() const {
    for (const std::string& t : texts)
        if (!t.empty()) return true;
    return minLength > 1 || maxLength > 1 || from != 0 || to != 0 || initial != 0 || notExist != 0 ||
           notExistCondition != 0 || allowIndex || createWithInitial || vacancy || allowString ||
           notExistOn || notExistConditionOn;
}

// The position is held within the list: with three definitions At(0) gives the first and At(9) the
// third. Null comes back only without a context or with an empty list.
ZelFreeVar* CFreeVar::At(int n) const {
    ZelFreeVar* d = m_context ? ZelAPI_POST_GetStFreeVarDef(m_context) : nullptr;
    for (int i = 1; d && i < n && d->next; ++i)
        d = d->next;
    return d;
}

int CFreeVar::Count() const {
    int n = 0;
    for (ZelFreeVar* d = m_context ? ZelAPI_POST_GetStFreeVarDef(m_context) : nullptr; d; d = d->next)
        ++n;
    return n;
}

// With no definitions the values stay as they were. The state flags are left to the callers.
void CFreeVar::ShowDefinition(int n) {
    if (ZelFreeVar* d = At(n)) {
        for (int i = 0; i < FreeVarValues::kTextCount; ++i) {
            const char* t = *TextField(d, i);
            values.texts[i] = t ? t : "";
        }
        values.minLength = d->minLen;
        values.maxLength = d->maxLen;
        values.from = d->from;
        values.to = d->to;
        values.initial = d->initial;
        values.notExist = d->notExist;
        values.notExistCondition = d->notExistCond;
        values.allowIndex = d->options & kAllowIndex;
        values.createWithInitial = d->options & kCreateInitial;
        values.notExistOn = d->options & kNotExist;
        values.notExistConditionOn = d->options & kNotExistCondition;
        values.vacancy = d->options & kVacancy;
        values.allowString = d->options & kAllowString;
    }
}

// The counterpart of ShowDefinition; with an empty list it does nothing, and the project is not
// marked as changed.
void CFreeVar::UpdateDefinition() {
    ZelFreeVar* d = At(position);
    if (!d) return;
    for (int i = 0; i < FreeVarValues::kTextCount; ++i) {
        // Takes over the old text and frees it at the end of this round, after the field has its
        // new pointer. An empty text is stored as null, which ShowDefinition reads back as empty.
        EngineText old(*TextField(d, i));
        *TextField(d, i) =
            values.texts[i].empty() ? nullptr : CopyEngineText(values.texts[i].c_str()).release();
    }
    d->minLen = values.minLength;
    d->maxLen = values.maxLength;
    d->from = values.from;
    d->to = values.to;
    d->initial = values.initial;
    d->notExist = values.notExist;
    d->notExistCond = values.notExistCondition;
    // Only the six known bits are rewritten and others survive: options 0x6 with just allowIndex
    // chosen become 0x2 and then 0x3.
    unsigned o = d->options &
                 ~(kAllowIndex | kCreateInitial | kNotExist | kNotExistCondition | kVacancy | kAllowString);
    if (values.allowIndex) o |= kAllowIndex;
    if (values.createWithInitial) o |= kCreateInitial;
    if (values.notExistOn) o |= kNotExist;
    if (values.notExistConditionOn) o |= kNotExistCondition;
    if (values.vacancy) o |= kVacancy;
    if (values.allowString) o |= kAllowString;
    d->options = o;
    modified = false;
    // An updated definition is a change of the project as much as a new one.
    SetProjectModified();
}

// The texts are passed by their enum index, with the numbers between them in the engine's order,
// so reordering the enum would mix up the arguments. Clearing `pending` and `modified` is left to
// the caller.
void CFreeVar::CreateDefinition() {
    SetProjectModified();
    const auto& t = values.texts;
    ZelAPI_POST_BuildFreeVar(
        m_context, t[0].c_str(), t[1].c_str(), t[2].c_str(), values.minLength, values.maxLength, t[3].c_str(),
        t[4].c_str(), values.from, values.to, t[5].c_str(), t[6].c_str(), values.notExist,
        values.notExistCondition, values.initial, values.allowIndex, 0, values.createWithInitial,
        values.notExistOn, values.notExistConditionOn, values.vacancy, values.allowString);
    deleteEnabled = true;
    // Counted from the list again rather than increased, so it agrees with what the engine really
    // holds.
    count = Count();
}

void CFreeVar::ClearFields() {
    values = FreeVarValues();
    modified = false;
}

// Without an `ask` handler the answer is No. Cancel (2) changes nothing and stops the step; No
// goes on and drops the edits; Yes (6) saves first.
bool CFreeVar::AskSave(bool forNew) {
    const int answer = ask ? ask(LoadStudioString(IDS_DEFINITION_CHANGED).GetString()) : 7;
    if (answer == 2) return false;
    if (answer == 6) {
        if (pending) {
            // On the way to another new definition, an untouched blank one is not created.
            if (!forNew || values.HasEnteredValues()) {
                CreateDefinition();
                // CreateDefinition has already raised the count: with two definitions before,
                // count is now 3 and the next new one gets position 4.
                if (forNew) position = count + 1;
            }
        } else {
            UpdateDefinition();
            if (forNew) ++position;
        }
    }
    modified = false;
    return true;
}

// The first definition is shown if there is one. With an empty list the fields stay disabled until
// New is pressed.
void CFreeVar::OnInitDialog(GlVar context) {
    m_context = context;
    count = Count();
    if (count > 0) {
        ShowDefinition(1);
        position = 1;
        nextEnabled = count >= 2;
        fieldsEnabled = true;
        backEnabled = false;
        deleteEnabled = true;
    } else {
        backEnabled = nextEnabled = deleteEnabled = fieldsEnabled = false;
    }
    modified = false;
}

// An edit that leaves the values equal does not count as a change, so no save question follows
// from it.
void CFreeVar::Edit(const FreeVarValues& v) {
    if (v == values) return;
    values = v;
    modified = true;
}

void CFreeVar::OnBack() {
    deleteEnabled = true;
    if (position <= 1) {
        if (!pending) ShowDefinition(1);
        backEnabled = false;
        return;
    }
    // The question comes before the position moves, so Cancel leaves the same definition in view.
    if (modified && !AskSave()) return;
    --position;
    ShowDefinition(position);
    pending = false;
    backEnabled = position > 1;
    nextEnabled = position < count;
}

void CFreeVar::OnNext() {
    // On the last definition, or on a new one placed after it, there is nothing further to show.
    if (position >= count) return;
    deleteEnabled = true;
    if (modified && !AskSave()) return;
    pending = false;
    ++position;
    ShowDefinition(position);
    nextEnabled = position != count;
    backEnabled = position <= count;
}

void CFreeVar::OnNew() {
    if (modified) {
        if (!AskSave(true)) return;
    } else {
        position = count + 1;
    }
    if (position == 0) position = 1;
    // Cleared only after AskSave, which still needs the old values to save them.
    ClearFields();
    pending = true;
    fieldsEnabled = true;
    modified = false;
    backEnabled = position > 1;
    nextEnabled = position < count;
    deleteEnabled = false;
}

void CFreeVar::OnDelete() {
    if (Count() == 0) {
        ClearFields();
        backEnabled = nextEnabled = deleteEnabled = false;
        return;
    }
    // The resource text ends in a space, so it is trimmed before the question mark is added: "Do
    // you wish to delete?"
    CString question = LoadStudioString(IDS_DELETE_QUESTION);
    question.Trim();
    question += "?";
    // Anything but Yes keeps the definition, and so does a missing `ask` handler.
    if ((ask ? ask(question.GetString()) : 7) != 6) return;
    if (ZelFreeVar* d = At(position)) ZelAPI_POST_DelFreeVar(m_context, d);
    SetProjectModified();
    count = Count();
    // The one before the deleted definition is shown: deleting 2 of 3 leaves position 1 and count
    // 2, with Next enabled and Back not. Deleting the first keeps position 1, which is now the
    // former second.
    if (count > 1) {
        if (position > 1) --position;
        ShowDefinition(position);
    } else if (count == 1) {
        position = 1;
        ShowDefinition(1);
    }
    if (count == 0) {
        ClearFields();
        deleteEnabled = false;
    }
    pending = false;
    nextEnabled = position < count;
    backEnabled = position > 1;
}

// An OK without edits still writes the values back and marks the project as changed. `pending` is
// cleared so that another OK does not create the same definition twice.
void CFreeVar::OnOK() {
    if (pending)
        CreateDefinition();
    else
        UpdateDefinition();
    pending = false;
}

} // namespace quintar
