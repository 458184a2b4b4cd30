// The project description sheet's logic: line lists as edit texts and back, history dates, the
// detail page's version bounds and date lists.
#pragma once

#include "fw/String.h"

#include "zelapi.h"

#include <optional>
#include <vector>

namespace quintar {

// "Mar  7  2014"; a month outside 1 to 12 gives "13  7  2014" (month, day, year).
CString FormatHistoryDate(const ZelDate& date);

// The lines from the first, joined with "\r\n"; no list gives an empty text.
CString LinesToText(ZelStrNode* anyLine);
// Frees the old list and builds the text's lines: blank lines at the start and the end are dropped,
// each further line break between two lines is one empty line. Null for an empty text.
ZelStrNode* TextToLines(const CString& text, ZelStrNode* old);

// A version number of the detail page: 1 to 9999.999; false for no number or one out of range.
bool ReadVersion(const char* text, double& value);

// One of the detail page's three dates: day, month and year lists. The year list runs from 1997
// to the later of 2025, this year and the date's own year (and from the date's year when it is
// earlier), so every stored date can be shown.
class DateLists {
public:
    DateLists(const ZelDate& date, int currentYear);
    const std::vector<CString>& Years() const { return m_years; }
    // Selected indexes, -1 when the stored value has no entry (day 0, month 13, ...).
    int DayIndex() const { return m_day; }
    int MonthIndex() const { return m_month; }
    int YearIndex() const { return m_year; }
    void Select(int dayIndex, int monthIndex, int yearIndex);
    // The date to store: the stored date itself unless the user chose another one.
    ZelDate Result() const;

private:
    ZelDate m_stored;
    int m_firstYear;
    std::vector<CString> m_years;
    int m_day, m_month, m_year;
    bool m_changed = false;
};

// The engine keeps the description's lists at their last entries: each pointer is moved back to the
// first entry, the line lists of every history and macro entry with them.
void RewindDescription(ZelDescription& d);

// What the description sheet edits, read from the project's record; nothing reaches the record
// before Apply, so a sheet left with Escape changes nothing.
class DescriptionEdit {
public:
    struct History {
        ZelDate date{};
        CString text;
        ZelHistory* entry = nullptr; // null for an entry made in the sheet
    };
    struct Macro {
        CString name;
        CString text;
        ZelMacDesc* entry = nullptr;
    };

    // The record is rewound first. Every macro of the project gets a row (its description matched by
    // name, letter case ignored); descriptions of names without a macro follow, kept as they are.
    DescriptionEdit(GlVar ctx, int currentYear);

    CString user, iso;
    std::vector<History> history;
    std::vector<Macro> macros; // sorted by name, letter case ignored
    CString controller, machine;
    double projectVersion = 1, postVersion = 1, userVersion = 1;
    int cam[5] = {0, 0, 0, 0, 0}; // APT, EUCLID, STRIM, PRELUDE, MACHINIST
    int confidence = 0;
    std::optional<DateLists> created, modified, frozen;

    // A new history entry dated today, last in the list; its index.
    int NewHistory(const ZelDate& today);
    void DeleteHistory(int index);

    // Writes everything into the record: the texts as line lists, the history in its order (entries
    // deleted in the sheet freed), the macro descriptions that have text (the others freed), the
    // details and the dates (a date the user did not change stays as it was).
    void Apply();

private:
    GlVar m_ctx;
    std::vector<ZelHistory*> m_deletedHistory;
};

} // namespace quintar
