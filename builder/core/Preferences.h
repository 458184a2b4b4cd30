#pragma once
// The display preferences as pages of settings: each page keeps its own copies of the library
// context's values, loads them when first shown and writes them back on Apply.

#include "fw/String.h"
#include "vexel/3dColor.h"

#include <vector>

class CVexel;

namespace dravik {

enum class PrefKind { Check, Number, Color };

struct PrefField {
    int control;
    const char* label;
    PrefKind kind;
    bool ranged = false;
    float min = 0, max = 0;
    float* (*number)(CVexel&) = nullptr;
    int* (*check)(CVexel&) = nullptr;
    C3dColor* (*color)(CVexel&) = nullptr;
};

struct PrefValue {
    float number = 0;
    int check = 0;
    C3dColor color;
};

// Redraws after an Apply; absent when the main frame has no active model view.
class PreferencesViews {
public:
    virtual ~PreferencesViews() = default;
    virtual void RedrawAllViews() = 0;
    virtual void RebuildAllObjects() = 0;
};

class CPreferencesPage {
public:
    CPreferencesPage(int templateId, const char* caption, std::vector<PrefField> fields, bool rebuildsObjects);

    // First showing: the copies come from the library context.
    void Open(const CVexel& vexel);
    bool Opened() const { return m_opened; }
    const std::vector<PrefField>& Fields() const { return m_fields; }
    const PrefField* Field(int control) const;
    // The copy of a control's value (null for an unknown control).
    PrefValue* Value(int control);
    // An edit marks the page modified.
    void SetNumber(int control, float value);
    void SetCheck(int control, int value);
    void SetColor(int control, const C3dColor& color);
    bool Modified() const { return m_modified; }
    // The range message of the first value out of its range, or empty.
    CString Validate() const;
    // Writes every copy into the library context and redraws.
    void Apply(CVexel& vexel, PreferencesViews* views);

    const int Template;
    const char* const Caption;

private:
    std::vector<PrefField> m_fields;
    std::vector<PrefValue> m_values;
    bool m_rebuildsObjects;
    bool m_opened = false;
    bool m_modified = false;
};

// The sheet: all four pages, or the Grid page only.
class CPreferencesSheetModel {
public:
    explicit CPreferencesSheetModel(bool gridOnly);
    int PageCount() const { return static_cast<int>(m_pages.size()); }
    CPreferencesPage& Page(int index) { return m_pages[index]; }
    int ActivePage() const { return m_active; }
    // Shows a page; leaving the shown page validates it first (false and the message when refused).
    bool Activate(int index, CVexel& vexel, CString* message = nullptr);
    // OK or Apply: validates the shown page, then applies every opened page.
    bool Apply(CVexel& vexel, PreferencesViews* views, CString* message = nullptr);
    // The help topic of the page last made active.
    int HelpTopic() const { return 65536 + m_helpContext; }

private:
    std::vector<CPreferencesPage> m_pages;
    int m_active = -1;
    int m_helpContext = 0;
};

// A swatch's red, green and blue bytes (alpha not shown).
void SwatchBytes(const C3dColor& color, unsigned char rgb[3]);

} // namespace dravik
