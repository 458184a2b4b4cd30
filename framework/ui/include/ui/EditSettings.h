#pragma once
// Colouring settings and margin markers of the syntax-colouring edit control, without a window:
// word delimiters, keyword groups with colours, coloured blocks (a quoted string), hyperlink schemes,
// read from the XML settings text; and the map between marker type bits (with their data word) and
// the marker numbers of the edit control.

#include "fw/Geometry.h"
#include "fw/String.h"
#include "fw/Types.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

struct CEditKeywordGroup {
    COLORREF colour = 0;
    bool caseSensitive = true;
    std::set<std::string> words; // upper case when not case sensitive
};

struct CEditBlock {
    std::string start;
    std::string end;
    COLORREF colour = 0;
};

// A coloured stretch of a line: [start, start + length) in the colour.
struct CEditColourRun {
    int start = 0;
    int length = 0;
    COLORREF colour = 0;
    bool hyperlink = false;
};

class CEditSettings {
public:
    // The settings document:
    //   <EditorSettings>
    //     <WordDelimiters> ,/?;:</WordDelimiters>
    //     <Keywords colour="0000ff" caseSensitive="true">IF ELSE ...</Keywords>
    //     <Block start="&quot;" end="&quot;" colour="darkcyan"/>
    //     <Hyperlinks colour="0000ff">http:// ftp:// ...</Hyperlinks>
    //   </EditorSettings>
    // Colours are "rrggbb" or a name (black, blue, red, green, darkcyan, ...). False (settings
    // unchanged, `error` set) for a text that is not such a document.
    bool LoadXMLSettingsFromBuffer(const CString& xml, CString* error = nullptr);

    const std::string& GetWordDelimiters() const { return m_delimiters; }
    const std::vector<CEditKeywordGroup>& GetKeywordGroups() const { return m_groups; }
    const std::vector<CEditBlock>& GetBlocks() const { return m_blocks; }
    const std::vector<std::string>& GetHyperlinkSchemes() const { return m_schemes; }
    COLORREF GetHyperlinkColour() const { return m_linkColour; }

    bool IsDelimiter(char ch) const;
    // Index of the first group holding the word, -1 when none.
    int FindKeywordGroup(const std::string& word) const;
    // Words of the line: (start, length), split at the delimiters.
    std::vector<std::pair<int, int>> SplitWords(const std::string& line) const;
    // Coloured runs of one line by these settings: blocks first (they may hold delimiters), then
    // hyperlinks, then keywords; `wordColour` may colour a word first (answering true), as the
    // control's owner does for comments and variable names.
    template <class F> std::vector<CEditColourRun> ColourLine(const std::string& line, F&& wordColour) const;

private:
    std::string m_delimiters = " \t\n";
    std::vector<CEditKeywordGroup> m_groups;
    std::vector<CEditBlock> m_blocks;
    std::vector<std::string> m_schemes;
    COLORREF m_linkColour = RGB(0, 0, 255);

    std::vector<CEditColourRun> ColourBlocksAndLinks(const std::string& line, std::vector<bool>& taken) const;
};

// Parses a colour text ("rrggbb" or a known name); false when it is neither.
bool ParseEditColour(const std::string& text, COLORREF& colour);

template <class F>
std::vector<CEditColourRun> CEditSettings::ColourLine(const std::string& line, F&& wordColour) const {
    std::vector<bool> taken;
    std::vector<CEditColourRun> runs = ColourBlocksAndLinks(line, taken);
    for (const auto& [start, length] : SplitWords(line)) {
        if (taken[static_cast<size_t>(start)]) continue;
        const std::string word = line.substr(static_cast<size_t>(start), static_cast<size_t>(length));
        COLORREF colour = 0;
        if (wordColour(word, start, colour))
            runs.push_back({start, length, colour, false});
        else if (int g = FindKeywordGroup(word); g >= 0)
            runs.push_back({start, length, m_groups[static_cast<size_t>(g)].colour, false});
    }
    return runs;
}

// Marker type bits of the edit control: bookmark 1, breakpoint 0x10000 (data word 1 enabled, 0
// disabled), current statement 0x80000.
inline constexpr DWORD EDIT_MARKER_BOOKMARK = 0x1;
inline constexpr DWORD EDIT_MARKER_BREAKPOINT = 0x10000;
inline constexpr DWORD EDIT_MARKER_CURRENT = 0x80000;
inline constexpr DWORD EDIT_MARKER_ALL = 0xFFFFFFFFu;

// Which control marker number shows a (type, data) pair. Each type gets one number per data word
// it is registered with; a pair that is not registered has no marker.
class CEditMarkerMap {
public:
    // The bookmark, enabled and disabled breakpoint and the current statement, numbers 0..3.
    CEditMarkerMap();

    // Adds a number for (type, data); answers it (an existing pair keeps its number).
    int Register(DWORD type, DWORD data);
    // The number, or -1.
    int MarkerNumber(DWORD type, DWORD data) const;
    // Every marker number whose type shares a bit with the mask, as a bit set of the control.
    unsigned MarkerMask(DWORD typeMask) const;
    // The (type, data) pairs of a line's marker bit set, in number order.
    std::vector<std::pair<DWORD, DWORD>> Decode(unsigned lineMarkers) const;

private:
    struct Entry {
        DWORD type;
        DWORD data;
    };
    std::vector<Entry> m_entries; // index = marker number
};
