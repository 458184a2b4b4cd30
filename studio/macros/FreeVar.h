// " Free Variable Definition": the project's free variable definitions shown one at a time, walked
// with Back and Next, created with New, deleted with Delete, saved on OK; the save question when the
// shown values changed. Cancel in that question stays on the definition being edited.
#pragma once

#include "zelapi.h"

#include <functional>
#include <string>

namespace quintar {

struct FreeVarValues {
    enum { kStart, kEnd, kAllowed, kMustStart, kMustEnd, kCheckMacro, kActiveMacro, kTextCount };
    std::string texts[kTextCount];
    int minLength = 1, maxLength = 1, from = 0, to = 0;
    double initial = 0, notExist = 0, notExistCondition = 0;
    bool allowIndex = false, createWithInitial = false, vacancy = false, allowString = false,
         notExistOn = false, notExistConditionOn = false;

    bool HasEnteredValues() const;
    bool operator==(const FreeVarValues&) const = default;
};

inline constexpr unsigned IDS_DEFINITION_CHANGED =
    194; // "Definition has changed.\nDo you want to save the changes?"
inline constexpr unsigned IDS_DELETE_QUESTION = 33205; // "Do you wish to delete "

class CFreeVar {
public:
    // The answer of a Yes / No / Cancel question: 6, 7 or 2.
    std::function<int(const char* question)> ask;

    FreeVarValues values;
    int position = 0, count = 0;
    bool pending = false, modified = false;
    bool backEnabled = false, nextEnabled = false, deleteEnabled = false, fieldsEnabled = false;

    void OnInitDialog(GlVar context);
    // The user changed the shown values.
    void Edit(const FreeVarValues& v);
    void OnBack();
    void OnNext();
    void OnNew();
    void OnDelete();
    void OnOK();

    // Enabled state of the edits beside the option boxes.
    bool FromToEnabled() const { return fieldsEnabled && values.allowIndex; }
    bool InitialEnabled() const { return fieldsEnabled && values.createWithInitial; }
    bool NotExistEnabled() const { return fieldsEnabled && values.notExistOn; }
    bool NotExistConditionEnabled() const { return fieldsEnabled && values.notExistConditionOn; }

    void ShowDefinition(int n);
    void UpdateDefinition();
    void CreateDefinition();
    void ClearFields();

private:
    ZelFreeVar* At(int n) const;
    int Count() const;
    // The save question; false when the step is to stop (Cancel).
    bool AskSave(bool forNew = false);

    GlVar m_context = nullptr;
};

} // namespace quintar
