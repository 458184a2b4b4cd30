/*
 * Holds the preference pages as tables of fields, each tied by an accessor function to one setting
 * of a CVexel. A page copies its settings when it is first opened, edits touch only the copies,
 * and Apply writes them back. The sheet controls the order: Activate checks the page being left
 * and opens the next, and its Apply checks the active page before it writes the opened ones.
 * Settings therefore stay unchanged until an Apply passes its check.
 */
#include "core/Preferences.h"

#include "vexel/Vexel.h"

namespace dravik {

namespace {

// The accessor takes the CVexel as an argument, so a table is bound to a member and not to one
// instance. Kind and accessor must match, because Open and Apply choose the pointer by kind and
// call it without a null test.
PrefField Check(int control, const char* label, int* (*ref)(CVexel&)) {
    PrefField f{control, label, PrefKind::Check};
    f.check = ref;
    return f;
}
PrefField Number(int control, const char* label, float* (*ref)(CVexel&)) {
    PrefField f{control, label, PrefKind::Number};
    f.number = ref;
    return f;
}
// The kind stays Number, so loading and storing work as for a plain number; only Validate looks at
// the limits.
PrefField Ranged(int control, const char* label, float min, float max, float* (*ref)(CVexel&)) {
    PrefField f = Number(control, label, ref);
    f.ranged = true;
    f.min = min;
    f.max = max;
    return f;
}
PrefField Color(int control, const char* label, C3dColor* (*ref)(CVexel&)) {
    PrefField f{control, label, PrefKind::Color};
    f.color = ref;
    return f;
}

std::vector<PrefField> GridFields() {
    return {
        Check(2336, "Automatic Grid Size", [](CVexel& v) { return &v.m_bAutoGridSize; }),
        Number(2331, "X-Axis Size", [](CVexel& v) { return &v.m_fGridSize[0]; }),
        Number(2332, "Y-Axis Size", [](CVexel& v) { return &v.m_fGridSize[1]; }),
        Number(2335, "Z-Axis Size", [](CVexel& v) { return &v.m_fGridSize[2]; }),
        Number(2326, "X-Axis Spacing", [](CVexel& v) { return &v.m_fGridSpacing[0]; }),
        Number(2327, "Y-Axis Spacing", [](CVexel& v) { return &v.m_fGridSpacing[1]; }),
        Number(2334, "Z-Axis Spacing", [](CVexel& v) { return &v.m_fGridSpacing[2]; }),
        Ranged(2372, "Grid Line Width", 1, 100, [](CVexel& v) { return &v.m_fGridLineWidth; }),
        Color(2158, "Grid Color", [](CVexel& v) { return &v.m_GridColor; }),
    };
}
std::vector<PrefField> PointFields() {
    return {
        Number(2041, "Point Size", [](CVexel& v) { return &v.m_fPointSize; }),
        Color(2168, "Display Color", [](CVexel& v) { return &v.m_PointColor; }),
        Color(2169, "Highlight Color", [](CVexel& v) { return &v.m_PointHighlightColor; }),
    };
}
std::vector<PrefField> LineFields() {
    return {
        Ranged(2355, "Line Width", 0, 200, [](CVexel& v) { return &v.m_fLineWidth; }),
        Color(2356, "Display Color", [](CVexel& v) { return &v.m_LineColor; }),
    };
}
std::vector<PrefField> ObjectFields() {
    return {
        Color(2160, "'X'-Axis Color", [](CVexel& v) { return &v.m_XAxisColor; }),
        Color(2162, "'Y'-Axis Color", [](CVexel& v) { return &v.m_YAxisColor; }),
        Color(2157, "'Z'-Axis Color", [](CVexel& v) { return &v.m_ZAxisColor; }),
        Check(2330, "Outline Polygons", [](CVexel& v) { return &v.m_bOutlinePolygons; }),
        Color(2170, "Outline Color", [](CVexel& v) { return &v.m_PolygonOutlineColor; }),
        Color(2167, "Highlight Polygon", [](CVexel& v) { return &v.m_PolygonHighlightColor; }),
        Color(2171, "Bounding Box", [](CVexel& v) { return &v.m_BoundingBoxColor; }),
    };
}

// %g drops trailing zeros, so a limit of 100 reads "100" in the message.
CString Trimmed(float value) {
    CString text;
    text.Format("%g", static_cast<double>(value));
    return text;
}

} // namespace

// m_values is sized from m_fields after the table has been moved there. Members are initialized in
// the order of declaration, so m_fields must stay declared ahead of m_values.
CPreferencesPage::CPreferencesPage(int templateId, const char* caption, std::vector<PrefField> fields,
                                   bool rebuildsObjects)
    : Template(templateId), Caption(caption), m_fields(std::move(fields)), m_values(m_fields.size()),
      m_rebuildsObjects(rebuildsObjects) {}

void CPreferencesPage::Open(const CVexel& vexel) {
    // Only the first call loads, so returning to a page keeps its unsaved edits. Changes made to
    // the CVexel elsewhere after that are not picked up.
    if (m_opened)
        return;
    m_opened = true;
    // The accessors need a non-const CVexel because Apply writes through them; here they are only
    // read.
    auto& source = const_cast<CVexel&>(vexel);
    for (size_t i = 0; i < m_fields.size(); ++i) {
        const PrefField& f = m_fields[i];
        if (f.kind == PrefKind::Number)
            m_values[i].number = *f.number(source);
        else if (f.kind == PrefKind::Check)
            m_values[i].check = *f.check(source);
        else
            m_values[i].color = *f.color(source);
    }
}

const PrefField* CPreferencesPage::Field(int control) const {
    for (const PrefField& f : m_fields)
        if (f.control == control)
            return &f;
    return nullptr;
}

// m_fields and m_values run in parallel: the index of the field is the index of its value.
PrefValue* CPreferencesPage::Value(int control) {
    for (size_t i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].control == control)
            return &m_values[i];
    return nullptr;
}

// The value is stored even when it is out of range, as the limits are tested later by Validate. An
// unknown control changes nothing and does not mark the page modified.
void CPreferencesPage::SetNumber(int control, float value) {
    if (PrefValue* v = Value(control)) {
        v->number = value;
        m_modified = true;
    }
}

void CPreferencesPage::SetCheck(int control, int value) {
    if (PrefValue* v = Value(control)) {
        v->check = value;
        m_modified = true;
    }
}

void CPreferencesPage::SetColor(int control, const C3dColor& color) {
    if (PrefValue* v = Value(control)) {
        v->color = color;
        m_modified = true;
    }
}

CString CPreferencesPage::Validate() const {
    for (size_t i = 0; i < m_fields.size(); ++i) {
        const PrefField& f = m_fields[i];
        // The limits themselves pass. A line width of 250 gives "Please enter a number between 0
        // and 200.", an empty string means the page is acceptable, and the first field out of
        // range decides the message.
        if (f.ranged && (m_values[i].number < f.min || m_values[i].number > f.max))
            return "Please enter a number between " + Trimmed(f.min) + " and " + Trimmed(f.max) + ".";
    }
    return CString();
}

void CPreferencesPage::Apply(CVexel& vexel, PreferencesViews* views) {
    m_modified = false;
    // Writes every field of the page, edited or not, so the values loaded by Open overwrite
    // whatever the CVexel holds now.
    for (size_t i = 0; i < m_fields.size(); ++i) {
        const PrefField& f = m_fields[i];
        if (f.kind == PrefKind::Number)
            *f.number(vexel) = m_values[i].number;
        else if (f.kind == PrefKind::Check)
            *f.check(vexel) = m_values[i].check;
        else
            *f.color(vexel) = m_values[i].color;
    }
    if (views) {
        // Objects are rebuilt before the redraw so that the views show the new ones. The views
        // pointer may be null, and then only the settings change.
        if (m_rebuildsObjects)
            views->RebuildAllObjects();
        views->RedrawAllViews();
    }
}

// The order of insertion is the page index used by Activate: Grid is 0 in both forms, and a
// grid-only sheet accepts no other index. Only the Lines page asks for a rebuild of the objects.
CPreferencesSheetModel::CPreferencesSheetModel(bool gridOnly) {
    m_pages.emplace_back(553, "Grid", GridFields(), false);
    if (gridOnly)
        return;
    m_pages.emplace_back(556, "Points", PointFields(), false);
    m_pages.emplace_back(557, "Lines", LineFields(), true);
    m_pages.emplace_back(554, "Object", ObjectFields(), false);
}

bool CPreferencesSheetModel::Activate(int index, CVexel& vexel, CString* message) {
    if (index < 0 || index >= PageCount())
        return false;
    // Leaving a page requires valid values; activating the same page again skips the check. A
    // refusal returns before m_active changes, so the old page stays active.
    if (m_active >= 0 && m_active != index) {
        const CString refused = m_pages[m_active].Validate();
        if (!refused.IsEmpty()) {
            if (message)
                *message = refused;
            return false;
        }
    }
    m_active = index;
    m_helpContext = m_pages[index].Template;
    m_pages[index].Open(vexel);
    return true;
}

bool CPreferencesSheetModel::Apply(CVexel& vexel, PreferencesViews* views, CString* message) {
    // Checking the active page is enough for pages edited while active, since Activate checked the
    // others when they were left.
    if (m_active >= 0) {
        const CString refused = m_pages[m_active].Validate();
        if (!refused.IsEmpty()) {
            if (message)
                *message = refused;
            return false;
        }
    }
    // A page never opened still has values that were not loaded from the CVexel, and applying it
    // would overwrite real settings with them.
    for (CPreferencesPage& page : m_pages)
        if (page.Opened())
            page.Apply(vexel, views);
    return true;
}

// Fractions are cut off, not rounded: 0.5 gives 127.5 and is stored as 127, while 1.0 gives 255.
// Components are expected between 0 and 1, the range that fits a byte.
void SwatchBytes(const C3dColor& color, unsigned char rgb[3]) {
    rgb[0] = static_cast<unsigned char>(static_cast<int>(color.m_fRed * 255));
    rgb[1] = static_cast<unsigned char>(static_cast<int>(color.m_fGreen * 255));
    rgb[2] = static_cast<unsigned char>(static_cast<int>(color.m_fBlue * 255));
}

} // namespace dravik
