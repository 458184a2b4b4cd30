/*
 * Moves the project description between the engine's linked records and plain values a sheet can
 * edit. DescriptionEdit rewinds and copies the record when constructed, collects changes in its
 * own members, and writes them back in Apply. Texts pass through LinesToText and TextToLines, and
 * dates through DateLists, which hands back the stored date unless a complete new one was chosen.
 * Rows remember the engine entry they came from, so Apply can reuse, create or free it.
 */
#include "core/Description.h"

#include "zelrec.h"

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <strings.h>

namespace quintar {

namespace {
const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr int kFirstListedYear = 1997;
constexpr int kLastListedYear = 2025;
} // namespace

CString FormatHistoryDate(const ZelDate& d) {
    char text[64];
    if (d.month >= 1 && d.month <= 12)
        std::snprintf(text, sizeof text, "%s  %d  %d", kMonths[d.month - 1], d.day, d.year);
    else
        std::snprintf(text, sizeof text, "%d  %d  %d", d.month, d.day, d.year);
    return text;
}

// Any node of the list will do, since the walk first goes back to the start. A node with null text
// counts as an empty line, so the number of lines is kept.
CString LinesToText(ZelStrNode* line) {
    if (!line) return {};
    while (line->prev) line = line->prev;
    CString text;
    for (ZelStrNode* l = line; l; l = l->next) {
        if (l != line) text += "\r\n";
        text += l->text ? l->text : "";
    }
    return text;
}

// The old list is freed even when the result is null, so the caller must replace its pointer with
// the return value, as Apply does.
ZelStrNode* TextToLines(const CString& text, ZelStrNode* old) {
    if (old) {
        while (old->prev) old = old->prev;
        ZelAPI_POST_DescDisPmes(old);
    }
    std::vector<std::string> lines;
    const std::string s = text.GetString();
    size_t start = 0;
    // The comparison includes s.size() so that the piece after a final line break is still taken:
    // "A\n" gives "A" and "". After the last piece start is size + 1, which ends the loop.
    while (start <= s.size()) {
        size_t end = s.find('\n', start);
        if (end == std::string::npos) end = s.size();
        std::string line = s.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    // The lines "", "A", "", "B", "" are cut to "A", "", "B". The reverse search's base() points
    // one past the last non-empty line, so it serves directly as the end of the loop below.
    auto first = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return !l.empty(); });
    auto last = std::find_if(lines.rbegin(), lines.rend(), [](const std::string& l) { return !l.empty(); });
    if (first == lines.end()) return nullptr;
    ZelStrNode* head = nullptr;
    ZelStrNode* tail = nullptr;
    for (auto it = first; it != last.base(); ++it) {
        tail = ZelAPI_POST_BuildMes(tail, it->c_str());
        if (!head) head = tail;
    }
    return head;
}

// The value is written only on success. Trailing blanks are accepted, so "2.5 " reads as 2.5 while
// "2.5a" is refused. The range test is negated so that NaN, for which both comparisons are false,
// is refused too.
bool ReadVersion(const char* text, double& value) {
    if (!text) return false;
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    if (end == text) return false;
    while (*end == ' ' || *end == '\t') ++end;
    if (*end) return false;
    if (!(v >= 1.0 && v <= 9999.999)) return false;
    value = v;
    return true;
}

// A date in 1995 with current year 2024 lists 1995 to 2025 and selects year index 0. A year of 0
// lists from 1997 and selects nothing.
DateLists::DateLists(const ZelDate& date, int currentYear) : m_stored(date) {
    m_firstYear = std::min<int>(kFirstListedYear, date.year > 0 ? date.year : kFirstListedYear);
    const int lastYear = std::max({kLastListedYear, currentYear, static_cast<int>(date.year)});
    for (int y = m_firstYear; y <= lastYear; ++y) m_years.push_back(std::to_string(y).c_str());
    m_day = date.day >= 1 && date.day <= 31 ? date.day - 1 : -1;
    m_month = date.month >= 1 && date.month <= 12 ? date.month - 1 : -1;
    m_year = date.year > 0 ? date.year - m_firstYear : -1;
}

void DateLists::Select(int dayIndex, int monthIndex, int yearIndex) {
    // Reporting the same selection again must not count as a change; otherwise merely visiting the
    // lists would mark the date as edited.
    if (dayIndex == m_day && monthIndex == m_month && yearIndex == m_year) return;
    m_day = dayIndex;
    m_month = monthIndex;
    m_year = yearIndex;
    m_changed = true;
}

ZelDate DateLists::Result() const {
    // If any part is still unselected, the whole stored date is returned rather than a mixture of
    // old and new parts.
    if (!m_changed || m_day < 0 || m_month < 0 || m_year < 0 || m_year >= static_cast<int>(m_years.size()))
        return m_stored;
    ZelDate d;
    d.day = static_cast<unsigned short>(m_day + 1);
    d.month = static_cast<unsigned short>(m_month + 1);
    d.year = static_cast<unsigned short>(m_firstYear + m_year);
    return d;
}

namespace {

template <class T>
T* First(T* node) {
    while (node && node->prev) node = node->prev;
    return node;
}

ZelStrNode* FirstLine(ZelStrNode* line) {
    while (line && line->prev) line = line->prev;
    return line;
}

// Both links of every entry are rewritten, so the vector's order becomes the list's order and
// pointers to entries left out of the vector disappear.
template <class T>
void Relink(const std::vector<T*>& entries) {
    for (size_t i = 0; i < entries.size(); ++i) {
        entries[i]->prev = i ? entries[i - 1] : nullptr;
        entries[i]->next = i + 1 < entries.size() ? entries[i + 1] : nullptr;
    }
}

int CompareNoCase(const CString& a, const CString& b) {
    return strcasecmp(a.GetString(), b.GetString());
}

} // namespace

void RewindDescription(ZelDescription& d) {
    d.user = FirstLine(d.user);
    d.isoCode = FirstLine(d.isoCode);
    d.history = First(d.history);
    for (ZelHistory* h = d.history; h; h = h->next) h->text = FirstLine(h->text);
    d.macros = First(d.macros);
    for (ZelMacDesc* m = d.macros; m; m = m->next) m->text = FirstLine(m->text);
}

// Without a record the members keep their defaults and the three dates stay empty, which is why
// Apply tests each date before using it.
DescriptionEdit::DescriptionEdit(GlVar ctx, int currentYear) : m_ctx(ctx) {
    ZelDescription* d = ZelAPI_POST_GetPostDescr(ctx);
    if (!d) return;
    RewindDescription(*d);
    user = LinesToText(d->user);
    iso = LinesToText(d->isoCode);
    for (ZelHistory* h = d->history; h; h = h->next) history.push_back({h->date, LinesToText(h->text), h});
    for (ZelMacro* m = ZelAPI_POST_GetStPntm(ctx); m; m = m->next) {
        char* name = ZelAPI_POST_gCldTxt(m->name);
        if (!name) continue;
        const CString text = name;
        // The text has been copied by now, so the engine's buffer can be released.
        ZelAPI_POST_Free(reinterpret_cast<void**>(&name));
        const bool known = std::any_of(macros.begin(), macros.end(),
                                       [&](const Macro& k) { return CompareNoCase(k.name, text) == 0; });
        if (!known) macros.push_back({text, CString(), nullptr});
    }
    // Sorting happens before descriptions are matched, so those without a macro are appended
    // behind the sorted rows in record order.
    std::sort(macros.begin(), macros.end(), [](const Macro& a, const Macro& b) { return CompareNoCase(a.name, b.name) < 0; });
    for (ZelMacDesc* e = d->macros; e; e = e->next) {
        const CString name = e->name ? e->name : "";
        auto it = std::find_if(macros.begin(), macros.end(), [&](const Macro& k) {
            // A row takes only one description. A second one with the same name finds no free row
            // and gets its own at the end, so it survives Apply.
            return !k.entry && CompareNoCase(k.name, name) == 0;
        });
        if (it != macros.end()) {
            it->entry = e;
            it->text = LinesToText(e->text);
        } else {
            macros.push_back({name, LinesToText(e->text), e});
        }
    }
    controller = d->controller;
    machine = d->machine;
    projectVersion = d->projectVersion;
    postVersion = d->postVersion;
    userVersion = d->userVersion;
    // Apply writes cam[0] to cam[4] back in this same order; the two must stay in step.
    const int flags[5] = {d->camApt, d->camEuclid, d->camStrim, d->camPrelude, d->camMachinist};
    std::copy(std::begin(flags), std::end(flags), cam);
    confidence = d->confidence;
    created.emplace(d->created, currentYear);
    modified.emplace(d->modified, currentYear);
    frozen.emplace(d->frozen, currentYear);
}

int DescriptionEdit::NewHistory(const ZelDate& today) {
    history.push_back({today, CString(), nullptr});
    return static_cast<int>(history.size()) - 1;
}

void DescriptionEdit::DeleteHistory(int index) {
    if (index < 0 || index >= static_cast<int>(history.size())) return;
    // Only entries that exist in the record need freeing later. A row added in the sheet has a
    // null entry and simply vanishes.
    if (ZelHistory* e = history[static_cast<size_t>(index)].entry) m_deletedHistory.push_back(e);
    history.erase(history.begin() + index);
}

void DescriptionEdit::Apply() {
    ZelDescription* d = ZelAPI_POST_GetPostDescr(m_ctx);
    if (!d) return;
    d->user = TextToLines(user, d->user);
    d->isoCode = TextToLines(iso, d->isoCode);

    std::vector<ZelHistory*> entries;
    for (History& h : history) {
        // The built entry is kept in the row, so a second Apply reuses it instead of building
        // another.
        if (!h.entry) h.entry = ZelAPI_POST_BuildHisTory(nullptr, h.date.year, h.date.month, h.date.day);
        if (!h.entry) continue;
        h.entry->text = TextToLines(h.text, h.entry->text);
        entries.push_back(h.entry);
    }
    for (ZelHistory* gone : m_deletedHistory) {
        // The links are cut first so that the engine call gets a single entry rather than a chain
        // with entries still in use. The neighbours' links to it are replaced by Relink below.
        gone->next = gone->prev = nullptr;
        ZelAPI_POST_DescDisPhist(gone);
    }
    m_deletedHistory.clear();
    Relink(entries);
    d->history = entries.empty() ? nullptr : entries.front();

    std::vector<ZelMacDesc*> described;
    for (Macro& m : macros) {
        // A text made only of line breaks counts as empty, just as TextToLines would return null
        // for it. Spaces count as text and keep the description.
        const bool empty = std::string(m.text.GetString()).find_first_not_of("\r\n") == std::string::npos;
        if (empty) {
            if (m.entry) {
                m.entry->next = m.entry->prev = nullptr;
                ZelAPI_POST_DescDisMac(m.entry);
                m.entry = nullptr;
            }
            continue;
        }
        if (!m.entry) m.entry = ZelAPI_POST_BuildMac(nullptr, m.name.GetString());
        if (!m.entry) continue;
        m.entry->text = TextToLines(m.text, m.entry->text);
        described.push_back(m.entry);
    }
    Relink(described);
    d->macros = described.empty() ? nullptr : described.front();

    // snprintf cuts a text that is too long for the record's array and still terminates it.
    std::snprintf(d->controller, sizeof d->controller, "%s", controller.GetString());
    std::snprintf(d->machine, sizeof d->machine, "%s", machine.GetString());
    d->projectVersion = projectVersion;
    d->postVersion = postVersion;
    d->userVersion = userVersion;
    d->camApt = cam[0];
    d->camEuclid = cam[1];
    d->camStrim = cam[2];
    d->camPrelude = cam[3];
    d->camMachinist = cam[4];
    d->confidence = confidence;
    if (created) d->created = created->Result();
    if (modified) d->modified = modified->Result();
    if (frozen) d->frozen = frozen->Result();
}

} // namespace quintar
