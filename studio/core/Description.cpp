#include "core/Description.h"

#include "zelrec.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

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

ZelStrNode* TextToLines(const CString& text, ZelStrNode* old) {
    if (old) {
        while (old->prev) old = old->prev;
        ZelAPI_POST_DescDisPmes(old);
    }
    std::vector<std::string> lines;
    const std::string s = text.GetString();
    size_t start = 0;
    while (start <= s.size()) {
        size_t end = s.find('\n', start);
        if (end == std::string::npos) end = s.size();
        std::string line = s.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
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

DateLists::DateLists(const ZelDate& date, int currentYear) : m_stored(date) {
    m_firstYear = std::min<int>(kFirstListedYear, date.year > 0 ? date.year : kFirstListedYear);
    const int lastYear = std::max({kLastListedYear, currentYear, static_cast<int>(date.year)});
    for (int y = m_firstYear; y <= lastYear; ++y) m_years.push_back(std::to_string(y).c_str());
    m_day = date.day >= 1 && date.day <= 31 ? date.day - 1 : -1;
    m_month = date.month >= 1 && date.month <= 12 ? date.month - 1 : -1;
    m_year = date.year > 0 ? date.year - m_firstYear : -1;
}

void DateLists::Select(int dayIndex, int monthIndex, int yearIndex) {
    if (dayIndex == m_day && monthIndex == m_month && yearIndex == m_year) return;
    m_day = dayIndex;
    m_month = monthIndex;
    m_year = yearIndex;
    m_changed = true;
}

ZelDate DateLists::Result() const {
    if (!m_changed || m_day < 0 || m_month < 0 || m_year < 0 || m_year >= static_cast<int>(m_years.size()))
        return m_stored;
    ZelDate d;
    d.day = static_cast<unsigned short>(m_day + 1);
    d.month = static_cast<unsigned short>(m_month + 1);
    d.year = static_cast<unsigned short>(m_firstYear + m_year);
    return d;
}

} // namespace quintar
