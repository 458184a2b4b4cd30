#include "ui/EditSettings.h"

#include <algorithm>
#include <cstring>
#include <cctype>
#include <cstdlib>
#include <map>
#include <memory>

namespace {

// Just enough XML for the settings document: elements, attributes, text, comments, the prolog and
// the standard and numeric entities.
struct XmlNode {
    std::string name;
    std::map<std::string, std::string> attributes;
    std::string text;
    std::vector<std::unique_ptr<XmlNode>> children;
};

class XmlReader {
public:
    explicit XmlReader(const std::string& s) : m_s(s) {}

    std::unique_ptr<XmlNode> ReadDocument(std::string& error) {
        SkipMisc();
        auto root = ReadElement();
        if (root) {
            SkipMisc();
            if (m_pos != m_s.size()) m_error = "text after the document element";
        }
        error = m_error;
        return m_error.empty() ? std::move(root) : nullptr;
    }

private:
    bool StartsWith(const char* t) const { return m_s.compare(m_pos, std::strlen(t), t) == 0; }
    void SkipSpace() {
        while (m_pos < m_s.size() && std::isspace(static_cast<unsigned char>(m_s[m_pos])))
            ++m_pos;
    }
    bool SkipPast(const char* t) {
        const size_t at = m_s.find(t, m_pos);
        if (at == std::string::npos) return Fail("unterminated markup");
        m_pos = at + std::strlen(t);
        return true;
    }
    void SkipMisc() {
        for (;;) {
            SkipSpace();
            if (StartsWith("<?"))
                SkipPast("?>");
            else if (StartsWith("<!--"))
                SkipPast("-->");
            else
                return;
        }
    }
    bool Fail(const char* what) {
        if (m_error.empty()) m_error = what;
        m_pos = m_s.size();
        return false;
    }
    std::string ReadName() {
        const size_t start = m_pos;
        while (m_pos < m_s.size() &&
               (std::isalnum(static_cast<unsigned char>(m_s[m_pos])) || m_s[m_pos] == '_' ||
                m_s[m_pos] == '-' || m_s[m_pos] == '.' || m_s[m_pos] == ':'))
            ++m_pos;
        return m_s.substr(start, m_pos - start);
    }
    std::string Decode(const std::string& raw) {
        std::string out;
        for (size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] != '&') {
                out += raw[i];
                continue;
            }
            const size_t semi = raw.find(';', i);
            if (semi == std::string::npos) {
                Fail("bad entity");
                return out;
            }
            const std::string e = raw.substr(i + 1, semi - i - 1);
            static const std::map<std::string, char> named = {
                {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
            if (auto it = named.find(e); it != named.end())
                out += it->second;
            else if (e.size() > 1 && e[0] == '#') {
                const bool hex = e[1] == 'x' || e[1] == 'X';
                char* end = nullptr;
                const long code = std::strtol(e.c_str() + (hex ? 2 : 1), &end, hex ? 16 : 10);
                if (*end != '\0' || code <= 0 || code > 255) {
                    Fail("bad character reference");
                    return out;
                }
                out += static_cast<char>(code);
            } else {
                Fail("unknown entity");
                return out;
            }
            i = semi;
        }
        return out;
    }
    std::unique_ptr<XmlNode> ReadElement() {
        if (m_pos >= m_s.size() || m_s[m_pos] != '<') return Fail("element expected"), nullptr;
        ++m_pos;
        auto node = std::make_unique<XmlNode>();
        node->name = ReadName();
        if (node->name.empty()) return Fail("element name expected"), nullptr;
        for (;;) {
            SkipSpace();
            if (StartsWith("/>")) {
                m_pos += 2;
                return node;
            }
            if (StartsWith(">")) {
                ++m_pos;
                break;
            }
            const std::string attr = ReadName();
            SkipSpace();
            if (attr.empty() || m_pos >= m_s.size() || m_s[m_pos] != '=')
                return Fail("attribute expected"), nullptr;
            ++m_pos;
            SkipSpace();
            const char quote = m_pos < m_s.size() ? m_s[m_pos] : '\0';
            const size_t close =
                (quote == '"' || quote == '\'') ? m_s.find(quote, m_pos + 1) : std::string::npos;
            if (close == std::string::npos) return Fail("attribute value expected"), nullptr;
            node->attributes[attr] = Decode(m_s.substr(m_pos + 1, close - m_pos - 1));
            m_pos = close + 1;
        }
        for (;;) {
            if (m_pos >= m_s.size()) return Fail("unterminated element"), nullptr;
            if (StartsWith("<!--")) {
                SkipPast("-->");
                continue;
            }
            if (StartsWith("</")) {
                m_pos += 2;
                if (ReadName() != node->name) return Fail("mismatched end tag"), nullptr;
                SkipSpace();
                if (!StartsWith(">")) return Fail("end tag not closed"), nullptr;
                ++m_pos;
                return m_error.empty() ? std::move(node) : nullptr;
            }
            if (m_s[m_pos] == '<') {
                auto child = ReadElement();
                if (!child) return nullptr;
                node->children.push_back(std::move(child));
                continue;
            }
            const size_t lt = m_s.find('<', m_pos);
            node->text += Decode(m_s.substr(m_pos, lt - m_pos));
            m_pos = lt == std::string::npos ? m_s.size() : lt;
        }
    }

    const std::string& m_s;
    size_t m_pos = 0;
    std::string m_error;
};

std::string Upper(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::vector<std::string> SplitSpace(const std::string& text) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
        const size_t start = i;
        while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
        if (i > start) out.push_back(text.substr(start, i - start));
    }
    return out;
}

} // namespace

bool ParseEditColour(const std::string& text, COLORREF& colour) {
    static const std::map<std::string, COLORREF> names = {
        {"black", RGB(0, 0, 0)},       {"white", RGB(255, 255, 255)}, {"red", RGB(255, 0, 0)},
        {"green", RGB(0, 128, 0)},     {"blue", RGB(0, 0, 255)},      {"darkcyan", RGB(0, 139, 139)},
        {"darkblue", RGB(0, 0, 139)},  {"darkred", RGB(139, 0, 0)},   {"darkgreen", RGB(0, 100, 0)},
        {"magenta", RGB(255, 0, 255)}, {"cyan", RGB(0, 255, 255)},    {"gray", RGB(128, 128, 128)},
        {"purple", RGB(128, 0, 128)},  {"brown", RGB(165, 42, 42)},   {"orange", RGB(255, 165, 0)},
    };
    std::string lower = text;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (auto it = names.find(lower); it != names.end()) {
        colour = it->second;
        return true;
    }
    if (lower.size() != 6 || !std::all_of(lower.begin(), lower.end(), [](char c) {
            return std::isxdigit(static_cast<unsigned char>(c));
        }))
        return false;
    const unsigned long v = std::strtoul(lower.c_str(), nullptr, 16);
    colour = RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    return true;
}

bool CEditSettings::LoadXMLSettingsFromBuffer(const CString& xml, CString* error) {
    std::string why;
    auto root = XmlReader(xml.str()).ReadDocument(why);
    if (!root && why.empty()) why = "empty document";
    if (root && root->name != "EditorSettings") why = "not an editor settings document";
    CEditSettings read;
    if (why.empty()) {
        for (const auto& node : root->children) {
            auto attr = [&node](const char* name) {
                auto it = node->attributes.find(name);
                return it == node->attributes.end() ? std::string() : it->second;
            };
            COLORREF colour = 0;
            const std::string colourText = attr("colour");
            if (!colourText.empty() && !ParseEditColour(colourText, colour)) {
                why = "bad colour \"" + colourText + "\"";
                break;
            }
            if (node->name == "WordDelimiters")
                read.m_delimiters = node->text;
            else if (node->name == "Keywords") {
                CEditKeywordGroup group;
                group.colour = colour;
                group.caseSensitive = attr("caseSensitive") != "false";
                for (const std::string& w : SplitSpace(node->text))
                    group.words.insert(group.caseSensitive ? w : Upper(w));
                read.m_groups.push_back(std::move(group));
            } else if (node->name == "Block") {
                CEditBlock block{attr("start"), attr("end"), colour};
                if (block.start.empty() || block.end.empty()) {
                    why = "block without start or end";
                    break;
                }
                read.m_blocks.push_back(std::move(block));
            } else if (node->name == "Hyperlinks") {
                if (!colourText.empty()) read.m_linkColour = colour;
                read.m_schemes = SplitSpace(node->text);
            }
        }
    }
    if (!why.empty()) {
        if (error) *error = why.c_str();
        return false;
    }
    *this = std::move(read);
    return true;
}

bool CEditSettings::IsDelimiter(char ch) const {
    return m_delimiters.find(ch) != std::string::npos || ch == '\r' || ch == '\n';
}

int CEditSettings::FindKeywordGroup(const std::string& word) const {
    for (size_t i = 0; i < m_groups.size(); ++i)
        if (m_groups[i].words.count(m_groups[i].caseSensitive ? word : Upper(word)))
            return static_cast<int>(i);
    return -1;
}

std::vector<std::pair<int, int>> CEditSettings::SplitWords(const std::string& line) const {
    std::vector<std::pair<int, int>> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsDelimiter(line[i]))
            ++i;
        const size_t start = i;
        while (i < line.size() && !IsDelimiter(line[i]))
            ++i;
        if (i > start) words.emplace_back(static_cast<int>(start), static_cast<int>(i - start));
    }
    return words;
}

std::vector<CEditColourRun> CEditSettings::ColourBlocksAndLinks(const std::string& line,
                                                                std::vector<bool>& taken) const {
    std::vector<CEditColourRun> runs;
    taken.assign(line.size() + 1, false);
    size_t i = 0;
    while (i < line.size()) {
        bool matched = false;
        for (const CEditBlock& b : m_blocks) {
            if (line.compare(i, b.start.size(), b.start) != 0) continue;
            size_t end = line.find(b.end, i + b.start.size());
            end = end == std::string::npos ? line.size()
                                           : end + b.end.size(); // open block runs to the line end
            runs.push_back({static_cast<int>(i), static_cast<int>(end - i), b.colour, false});
            std::fill(taken.begin() + static_cast<long>(i), taken.begin() + static_cast<long>(end), true);
            i = end;
            matched = true;
            break;
        }
        if (matched) continue;
        for (const std::string& scheme : m_schemes) {
            if (line.compare(i, scheme.size(), scheme) != 0 || (i > 0 && !IsDelimiter(line[i - 1]))) continue;
            size_t end = i;
            while (end < line.size() && !std::isspace(static_cast<unsigned char>(line[end])) &&
                   line[end] != '"')
                ++end;
            runs.push_back({static_cast<int>(i), static_cast<int>(end - i), m_linkColour, true});
            std::fill(taken.begin() + static_cast<long>(i), taken.begin() + static_cast<long>(end), true);
            i = end;
            matched = true;
            break;
        }
        if (!matched) ++i;
    }
    return runs;
}

CEditMarkerMap::CEditMarkerMap() {
    Register(EDIT_MARKER_BOOKMARK, 0);
    Register(EDIT_MARKER_BREAKPOINT, 1);
    Register(EDIT_MARKER_BREAKPOINT, 0);
    Register(EDIT_MARKER_CURRENT, 0);
}

int CEditMarkerMap::Register(DWORD type, DWORD data) {
    if (const int n = MarkerNumber(type, data); n >= 0) return n;
    if (m_entries.size() >= 25) // the control's numbers 25..31 are its fold markers
        return -1;
    m_entries.push_back({type, data});
    return static_cast<int>(m_entries.size()) - 1;
}

int CEditMarkerMap::MarkerNumber(DWORD type, DWORD data) const {
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].type == type && m_entries[i].data == data) return static_cast<int>(i);
    return -1;
}

unsigned CEditMarkerMap::MarkerMask(DWORD typeMask) const {
    unsigned mask = 0;
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].type & typeMask) mask |= 1u << i;
    return mask;
}

std::vector<std::pair<DWORD, DWORD>> CEditMarkerMap::Decode(unsigned lineMarkers) const {
    std::vector<std::pair<DWORD, DWORD>> out;
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (lineMarkers & (1u << i)) out.emplace_back(m_entries[i].type, m_entries[i].data);
    return out;
}
