/*
 * Reads an editor's colouring rules from XML and applies them to single lines of text, and keeps
 * the numbering of margin markers. The XML supplies word delimiters, keyword groups, blocks and
 * link schemes. For a line, ColourBlocksAndLinks finds the blocks and links and marks their
 * characters as taken, while SplitWords and FindKeywordGroup give the words and their groups.
 * CEditMarkerMap works apart from this: it ties pairs of type and data to the marker numbers used
 * as bits in a line's marker mask.
 */
#include "ui/EditSettings.h"

#include <algorithm>
#include <cstring>
#include <cctype>
#include <cstdlib>
#include <map>
#include <memory>

#include <pugixml.hpp>

namespace {

// The parser keeps an entity it does not know as text; such a document is damaged.
bool KnownEntitiesOnly(const std::string& xml) {
    // The semicolon belongs to the match, so "&amp" without it is refused.
    static const char* const kKnown[] = {"amp;", "lt;", "gt;", "quot;", "apos;"};
    for (size_t at = xml.find('&'); at != std::string::npos; at = xml.find('&', at + 1)) {
        const char* rest = xml.c_str() + at + 1;
        // Numeric references pass on the '#' alone. If '&' is the last character, rest points at
        // the terminating zero, which may be read.
        bool ok = *rest == '#';
        for (const char* k : kKnown)
            ok = ok || std::strncmp(rest, k, std::strlen(k)) == 0;
        if (!ok) return false;
    }
    return true;
}

// The cast to unsigned char is required: toupper is undefined for negative values, which bytes
// above 127 become where char is signed.
std::string Upper(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Runs of white space count as one separator and no empty strings result: " if  else " gives "if"
// and "else".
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

// Takes a colour name in any letter case or exactly six hex digits without a prefix. The output is
// written only on success.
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
    // The text has red first, while RGB puts red in the lowest byte, so the parts are split and
    // packed anew. "1E90FF" gives red 30, green 144 and blue 255.
    colour = RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    return true;
}

// An empty reason means that all is well so far; the first problem found ends up in error, if the
// caller passed one. Elements with unknown names are ignored.
bool CEditSettings::LoadXMLSettingsFromBuffer(const CString& xml, CString* error) {
    std::string why;
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(xml.GetString(), static_cast<size_t>(xml.GetLength()));
    pugi::xml_node root = doc.document_element();
    if (!parsed)
        why = parsed.description();
    else if (!KnownEntitiesOnly(xml.str()))
        why = "unknown entity";
    else if (!root)
        why = "empty document";
    else if (std::strcmp(root.name(), "EditorSettings") != 0)
        why = "not an editor settings document";
    // Everything is gathered here and moved into this object at the end, so a bad document leaves
    // the current settings as they were.
    CEditSettings read;
    if (why.empty()) {
        for (pugi::xml_node node : root.children()) {
            if (node.type() != pugi::node_element) continue;
            // A missing attribute reads as an empty string, which the checks below treat as not
            // given.
            auto attr = [&node](const char* name) { return std::string(node.attribute(name).value()); };
            const std::string name = node.name();
            const std::string text = node.child_value();
            COLORREF colour = 0;
            const std::string colourText = attr("colour");
            // Checked before the element's name, so a bad colour on any element rejects the
            // document. Without the attribute the colour stays 0, which is black.
            if (!colourText.empty() && !ParseEditColour(colourText, colour)) {
                why = "bad colour \"" + colourText + "\"";
                break;
            }
            if (name == "WordDelimiters")
                read.m_delimiters = text;
            else if (name == "Keywords") {
                CEditKeywordGroup group;
                group.colour = colour;
                // Only the exact text "false" turns case sensitivity off.
                group.caseSensitive = attr("caseSensitive") != "false";
                // Words of a case-insensitive group are stored in upper case; FindKeywordGroup
                // raises the looked-up word the same way.
                for (const std::string& w : SplitSpace(text))
                    group.words.insert(group.caseSensitive ? w : Upper(w));
                read.m_groups.push_back(std::move(group));
            } else if (name == "Block") {
                CEditBlock block{attr("start"), attr("end"), colour};
                // An empty start mark would match at every position of a line.
                if (block.start.empty() || block.end.empty()) {
                    why = "block without start or end";
                    break;
                }
                read.m_blocks.push_back(std::move(block));
            } else if (name == "Hyperlinks") {
                // Without a colour attribute the present link colour is kept. The schemes are
                // replaced by a later element, whereas keyword groups and blocks add up.
                if (!colourText.empty()) read.m_linkColour = colour;
                read.m_schemes = SplitSpace(text);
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

// Line ends separate words even if the settings don't list them.
bool CEditSettings::IsDelimiter(char ch) const {
    return m_delimiters.find(ch) != std::string::npos || ch == '\r' || ch == '\n';
}

// Groups are tried in document order, so a word listed in two of them belongs to the first.
// Returns -1 if no group has it.
int CEditSettings::FindKeywordGroup(const std::string& word) const {
    for (size_t i = 0; i < m_groups.size(); ++i)
        if (m_groups[i].words.count(m_groups[i].caseSensitive ? word : Upper(word)))
            return static_cast<int>(i);
    return -1;
}

// Returns pairs of start and length. With blank and '=' as delimiters, "a = b1" gives (0, 1) and
// (4, 2).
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
    // One entry more than the line has characters, so the position just past the end can be looked
    // up too.
    taken.assign(line.size() + 1, false);
    size_t i = 0;
    while (i < line.size()) {
        bool matched = false;
        for (const CEditBlock& b : m_blocks) {
            if (line.compare(i, b.start.size(), b.start) != 0) continue;
            // The search starts behind the start mark; otherwise a block whose two marks are
            // equal, such as quotes, would end where it begins.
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
            // A scheme counts only at the line start or after a delimiter. The link then runs up
            // to white space or a double quote.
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

// The order fixes the numbers: bookmark 0, breakpoint with data 1 is 1, breakpoint with data 0 is
// 2, current 3.
CEditMarkerMap::CEditMarkerMap() {
    Register(EDIT_MARKER_BOOKMARK, 0);
    Register(EDIT_MARKER_BREAKPOINT, 1);
    Register(EDIT_MARKER_BREAKPOINT, 0);
    Register(EDIT_MARKER_CURRENT, 0);
}

// Registering a known pair again returns its old number. A number is the index in the list, so
// entries must not be removed or reordered while lines carry markers.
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

// Collects the bits of all entries whose type shares a bit with the mask. Entries 1 and 2 together
// give 6. The limit of 25 entries keeps the shift within 32 bits.
unsigned CEditMarkerMap::MarkerMask(DWORD typeMask) const {
    unsigned mask = 0;
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].type & typeMask) mask |= 1u << i;
    return mask;
}

// The reverse way: a line mask of 5 gives entries 0 and 2. Bits without an entry are dropped.
std::vector<std::pair<DWORD, DWORD>> CEditMarkerMap::Decode(unsigned lineMarkers) const {
    std::vector<std::pair<DWORD, DWORD>> out;
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (lineMarkers & (1u << i)) out.emplace_back(m_entries[i].type, m_entries[i].data);
    return out;
}
