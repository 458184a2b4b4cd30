/*
 * Colours text in a Scintilla control from loaded syntax settings, manages typed markers in its
 * margin, and prints its contents page by page. The control is its own lexer: Scintilla asks for
 * styling, OnStyleNeeded turns the request into whole rows, and ColourRows maps each coloured run
 * to a style number made on demand by StyleFor. Markers are addressed by a type and a data word,
 * which m_markers translates to Scintilla marker numbers and bit masks. CEditPrintout first
 * measures where pages break and then draws from those stored positions.
 */
#include "ui/SyntaxEditCtrl.h"

#include "ui/WindowControls.h"

#include <wx/dc.h>
#include <wx/fontenum.h>

namespace {

constexpr int kMarkerMargin = 1;
constexpr int kFirstColourStyle = 1; // 0 is the default text; 32.. are the control's own styles
constexpr int kLastColourStyle = 31;

wxColour ToWx(COLORREF c) {
    return wxColour(GetRValue(c), GetGValue(c), GetBValue(c));
}

} // namespace

CSyntaxEditCtrl::CSyntaxEditCtrl(wxWindow* parent, wxWindowID id) : wxStyledTextCtrl(parent, id) {
    // The container lexer makes Scintilla send STYLENEEDED events instead of colouring by itself;
    // without it OnStyleNeeded would not be called.
    SetLexer(wxSTC_LEX_CONTAINER);
    SetEditorFont("Courier New", 10);
    SetMarginType(kMarkerMargin, wxSTC_MARGIN_SYMBOL);
    SetMarginWidth(kMarkerMargin, FromDIP(16));
    SetMarginSensitive(kMarkerMargin, true);
    SetMarginType(0, wxSTC_MARGIN_NUMBER);
    // Line numbers start hidden, as a margin of width 0; SetLineNumbersMargin opens it.
    SetMarginWidth(0, 0);
    SetMouseDwellTime(500);
    DefineMarkers();
    Bind(wxEVT_STC_STYLENEEDED, &CSyntaxEditCtrl::OnStyleNeeded, this);
    Bind(wxEVT_STC_DWELLSTART, &CSyntaxEditCtrl::OnDwellStart, this);
    Bind(wxEVT_STC_DWELLEND, [this](wxStyledTextEvent&) {
        if (CallTipActive()) CallTipCancel();
    });
}

void CSyntaxEditCtrl::SetEditorFont(const wxString& face, int pointSize) {
    wxFont font(wxFontInfo(pointSize).Family(wxFONTFAMILY_TELETYPE));
    if (wxFontEnumerator::IsValidFacename(face)) font.SetFaceName(face);
    StyleSetFont(wxSTC_STYLE_DEFAULT, font);
    // StyleClearAll copies the default style over every other one, which wipes the colours made by
    // StyleFor. The map must be emptied with it, or StyleFor would go on handing out numbers whose
    // colours are gone.
    StyleClearAll();
    m_styles.clear();
    // The colour styles take the font again when they are made.
}

bool CSyntaxEditCtrl::LoadXMLSettingsFromBuffer(const CString& xml) {
    if (!m_settings.LoadXMLSettingsFromBuffer(xml)) return false;
    // Word characters: everything that is not a delimiter.
    wxString chars;
    // Starts at 33 to leave out control characters and the space.
    for (int c = 33; c < 256; ++c)
        if (!m_settings.IsDelimiter(static_cast<char>(c))) chars += static_cast<wxChar>(c);
    SetWordChars(chars);
    // With the container lexer this asks for styling of the whole document through OnStyleNeeded,
    // so text already loaded takes the new settings.
    Colourise(0, -1);
    return true;
}

// Gives each pair of colour and hyperlink flag its own style, numbered in order of first use: with
// two pairs known, the next gets 1 + 2 = 3. Once all 31 numbers are taken, a new pair falls back
// to style 0, the default text, and is not remembered. The same colour with and without a
// hyperlink takes two numbers, because underline and hot spot belong to the style.
int CSyntaxEditCtrl::StyleFor(COLORREF colour, bool hyperlink) {
    const auto key = std::make_pair(colour, hyperlink);
    if (auto it = m_styles.find(key); it != m_styles.end()) return it->second;
    const int style = kFirstColourStyle + static_cast<int>(m_styles.size());
    if (style > kLastColourStyle) return 0;
    StyleSetFont(style, StyleGetFont(wxSTC_STYLE_DEFAULT));
    StyleSetForeground(style, ToWx(colour));
    StyleSetUnderline(style, hyperlink);
    StyleSetHotSpot(style, hyperlink);
    m_styles[key] = style;
    return style;
}

void CSyntaxEditCtrl::ColourRows(int fromRow, int toRow) {
    for (int row = std::max(0, fromRow); row <= toRow && row < GetLineCount(); ++row) {
        const int start = PositionFromLine(row);
        const std::string line = GetLine(row).str();
        StartStyling(start);
        // The whole row goes back to the default first, so text between runs, or text that has
        // lost its colour since the last pass, does not keep an old style.
        SetStyling(static_cast<int>(line.size()), 0);
        // The settings count offsets from the start of the row; OnGetWordColor gets a document
        // position, hence start + at.
        auto owner = [this, start](const std::string& word, int at, COLORREF& colour) {
            return OnGetWordColor(CString(word.c_str()), colour, start + at);
        };
        for (const CEditColourRun& run : m_settings.ColourLine(line, owner)) {
            StartStyling(start + run.start);
            SetStyling(run.length, StyleFor(run.colour, run.hyperlink));
        }
    }
}

void CSyntaxEditCtrl::OnStyleNeeded(wxStyledTextEvent& event) {
    // Styling may have stopped in the middle of a row. Going back to the row number makes the pass
    // begin at the row's start, since ColourLine needs the full line.
    const int from = LineFromPosition(GetEndStyled());
    const int to = LineFromPosition(event.GetPosition());
    ColourRows(from, to);
    // Styled up to the end of the last line asked for.
    StartStyling(GetLineEndPosition(to));
    SetStyling(0, 0);
}

bool CSyntaxEditCtrl::OnGetWordColor(const CString&, COLORREF&, long) {
    return false;
}

// The text goes in as the hovered word and comes out as the tip to show. This version declines, so
// OnDwellStart shows no tip.
bool CSyntaxEditCtrl::ShowHoverValue(CString&) {
    return false;
}

void CSyntaxEditCtrl::OnDwellStart(wxStyledTextEvent& event) {
    // Scintilla reports a negative position when the mouse rests away from any text.
    if (!m_tips || event.GetPosition() < 0) return;
    CString text = GetWordFromOffset(event.GetPosition());
    if (text.IsEmpty()) return;
    if (ShowHoverValue(text)) CallTipShow(event.GetPosition(), ToWxString(text));
}

void CSyntaxEditCtrl::EnableToolTips(bool enable) {
    m_tips = enable;
}

// Finds the word that covers a document position. If the row starts at 100 and pos is 107, the
// offset is 7, and a word with start 5 and length 4 covers offsets 5 to 8 and matches. A position
// outside the words, or outside the text, gives an empty string.
CString CSyntaxEditCtrl::GetWordFromOffset(long pos) const {
    if (pos < 0 || pos >= GetLength()) return CString();
    const int row = LineFromPosition(static_cast<int>(pos));
    const std::string line = GetLine(row).str();
    const int at = static_cast<int>(pos) - PositionFromLine(row);
    for (const auto& [start, length] : m_settings.SplitWords(line))
        if (at >= start && at < start + length)
            return CString(line.substr(static_cast<size_t>(start), static_cast<size_t>(length)).c_str());
    return CString();
}

CString CSyntaxEditCtrl::GetLine(int row) const {
    if (row < 0 || row >= GetLineCount()) return CString();
    wxString text = wxStyledTextCtrl::GetLine(row);
    // The base class returns the row with its line end, which may be two characters (CR LF), hence
    // a loop and not a single removal.
    while (!text.empty() && (text.Last() == '\n' || text.Last() == '\r'))
        text.RemoveLast();
    return ToCString(text);
}

// Counts document positions up to the line end, without the line end characters; a row out of
// range counts as 0.
int CSyntaxEditCtrl::LineLength(int row) const {
    return row < 0 || row >= GetLineCount() ? 0 : GetLineEndPosition(row) - PositionFromLine(row);
}

void CSyntaxEditCtrl::GoToLine(int row) {
    // Rows out of range go to the nearest end: in a text of 10 rows, -3 goes to row 0 and 50 to
    // row 9.
    wxStyledTextCtrl::GotoLine(std::clamp(row, 0, std::max(0, GetLineCount() - 1)));
    EnsureCaretVisible();
}

void CSyntaxEditCtrl::SetLineNumbersMargin(bool show, int width) {
    SetMarginWidth(0, show ? FromDIP(width) : 0);
}

// Gives each built-in marker its look, a bitmap if one was set and a drawn symbol otherwise. For
// breakpoints the data word tells enabled (1) from disabled (0). It runs again when the images
// change; redefining a number also changes the markers already placed with it.
void CSyntaxEditCtrl::DefineMarkers() {
    const int bookmark = m_markers.MarkerNumber(EDIT_MARKER_BOOKMARK, 0);
    const int enabled = m_markers.MarkerNumber(EDIT_MARKER_BREAKPOINT, 1);
    const int disabled = m_markers.MarkerNumber(EDIT_MARKER_BREAKPOINT, 0);
    const int current = m_markers.MarkerNumber(EDIT_MARKER_CURRENT, 0);
    MarkerDefine(bookmark, wxSTC_MARK_ROUNDRECT, wxColour(0, 0, 128), wxColour(128, 200, 255));
    const wxColour dark(127, 0, 0);
    if (m_images[0].IsOk())
        MarkerDefineBitmap(enabled, m_images[0]);
    else
        MarkerDefine(enabled, wxSTC_MARK_CIRCLE, dark, dark);
    if (m_images[1].IsOk())
        MarkerDefineBitmap(disabled, m_images[1]);
    else
        MarkerDefine(disabled, wxSTC_MARK_CIRCLE, dark, wxColour(255, 220, 220));
    if (m_images[2].IsOk())
        MarkerDefineBitmap(current, m_images[2]);
    else
        MarkerDefine(current, wxSTC_MARK_SHORTARROW, dark, wxColour(255, 255, 0));
    // The margin draws just the marker numbers in its mask, so the mask has to cover every
    // registered type.
    SetMarginMask(kMarkerMargin, static_cast<int>(m_markers.MarkerMask(EDIT_MARKER_ALL)));
}

void CSyntaxEditCtrl::SetMarkerImages(const wxBitmap& enabled, const wxBitmap& disabled,
                                      const wxBitmap& current) {
    m_images[0] = enabled;
    m_images[1] = disabled;
    m_images[2] = current;
    DefineMarkers();
}

// Looks for the first marker on the row whose type is in the mask and hands back its data word;
// data may be null when only the presence matters. The const_cast is there because the wx getter
// is not const.
bool CSyntaxEditCtrl::GetMarker(int row, DWORD typeMask, DWORD* data) const {
    if (row < 0 || row >= GetLineCount()) return false;
    const unsigned bits = static_cast<unsigned>(const_cast<CSyntaxEditCtrl*>(this)->MarkerGet(row));
    for (const auto& [type, word] : m_markers.Decode(bits))
        if (type & typeMask) {
            if (data) *data = word;
            return true;
        }
    return false;
}

// Returns true only when the row now carries the marker. False covers a removal, a bad row and a
// marker that could not be registered.
bool CSyntaxEditCtrl::ToggleMarker(int row, DWORD type, DWORD data) {
    if (row < 0 || row >= GetLineCount()) return false;
    const unsigned bits = static_cast<unsigned>(MarkerGet(row));
    // Removal goes by type and ignores data: toggling a breakpoint with data 1 on a row that has a
    // disabled one (data 0) removes it and adds nothing.
    const unsigned ofType = bits & m_markers.MarkerMask(type);
    if (ofType != 0) {
        for (int n = 0; n < 32; ++n)
            if (ofType & (1u << n)) MarkerDelete(row, n);
        return false;
    }
    int number = m_markers.MarkerNumber(type, data);
    if (number < 0) {
        // A pair of type and data seen for the first time gets a number and a plain look here. The
        // margin mask is then rebuilt, since the new number was not part of it.
        number = m_markers.Register(type, data);
        if (number < 0) return false;
        MarkerDefine(number, wxSTC_MARK_SMALLRECT, *wxBLACK, *wxLIGHT_GREY);
        SetMarginMask(kMarkerMargin, static_cast<int>(m_markers.MarkerMask(EDIT_MARKER_ALL)));
    }
    MarkerAdd(row, number);
    return true;
}

void CSyntaxEditCtrl::DeleteAllMarkers(DWORD typeMask) {
    const unsigned mask = m_markers.MarkerMask(typeMask);
    for (int n = 0; n < 32; ++n)
        if (mask & (1u << n)) MarkerDeleteAll(n);
}

bool CSyntaxEditCtrl::HasMarkers(DWORD typeMask) const {
    return const_cast<CSyntaxEditCtrl*>(this)->MarkerNext(
               0, static_cast<int>(m_markers.MarkerMask(typeMask))) >= 0;
}

bool CSyntaxEditCtrl::GoToNextMarker(DWORD typeMask, bool forward) {
    const int mask = static_cast<int>(m_markers.MarkerMask(typeMask));
    const int row = GetCurRow();
    // Starts one row beyond the caret so that the marker under it is not found again at once. If
    // nothing follows, the search restarts from the other end, so a sole marker on the current row
    // is still found and the result is true.
    int found = forward ? MarkerNext(row + 1, mask) : MarkerPrevious(row - 1, mask);
    if (found < 0) found = forward ? MarkerNext(0, mask) : MarkerPrevious(GetLineCount() - 1, mask);
    if (found < 0) return false;
    GoToLine(found);
    return true;
}

bool CSyntaxEditCtrl::FindText(const wxString& text, bool matchCase, bool wholeWord, bool forward) {
    if (text.empty()) return false;
    const int flags = (matchCase ? wxSTC_FIND_MATCHCASE : 0) | (wholeWord ? wxSTC_FIND_WHOLEWORD : 0);
    long from = 0, to = 0;
    GetSelection(&from, &to);
    // Going forward starts at the end of the selection and going backward at its start, so
    // repeating the search steps past the current match.
    const int start = forward ? static_cast<int>(to) : static_cast<int>(from);
    int found = forward ? wxStyledTextCtrl::FindText(start, GetLength(), text, flags)
                        : wxStyledTextCtrl::FindText(start, 0, text, flags);
    // Past the end (or the start) the search goes on from the other end up to where it began.
    if (found < 0)
        found = forward ? wxStyledTextCtrl::FindText(0, start, text, flags)
                        : wxStyledTextCtrl::FindText(GetLength(), start, text, flags);
    if (found < 0) return false;
    // Positions in the control count UTF-8 bytes, not characters: a search for one accented letter
    // may select two positions.
    SetSelection(found, found + static_cast<int>(text.utf8_str().length()));
    EnsureCaretVisible();
    return true;
}

// Printing ------------------------------------------------------------------------------------------

CEditPrintout::CEditPrintout(wxStyledTextCtrl* edit, const wxString& title)
    : wxPrintout(title), m_edit(edit) {}

// Measuring and printing both take their rectangles from here, so page breaks and drawn pages
// agree. At 600 dots per inch, a page of 4800 by 6600 pixels gives a text area of 3600 by 5400 at
// (600, 600).
void CEditPrintout::PageRects(wxRect& printRect, wxRect& pageRect) {
    // One inch of margin around the text, in the DC's device units.
    int ppiX = 0, ppiY = 0;
    GetPPIPrinter(&ppiX, &ppiY);
    // A usable resolution is needed for the margins; 72 stands in if either value is missing.
    if (ppiX <= 0 || ppiY <= 0) ppiX = ppiY = 72;
    int w = 0, h = 0;
    GetPageSizePixels(&w, &h);
    pageRect = wxRect(0, 0, w, h);
    printRect = wxRect(ppiX, ppiY, std::max(1, w - 2 * ppiX), std::max(1, h - 2 * ppiY));
}

void CEditPrintout::OnPreparePrinting() {
    m_pageStarts.clear();
    wxDC* dc = GetDC();
    if (!dc || !m_edit) return;
    wxRect printRect, pageRect;
    PageRects(printRect, pageRect);
    int pos = 0;
    const int length = m_edit->GetLength();
    // The first start is stored before any test, so an empty document still gets one page. With
    // false as its first argument FormatRange only measures, and it returns the position where the
    // next page begins.
    do {
        m_pageStarts.push_back(pos);
        const int next = m_edit->FormatRange(false, pos, length, dc, dc, printRect, pageRect);
        if (next <= pos) break; // nothing fits: stop rather than loop
        pos = next;
    } while (pos < length);
}

void CEditPrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) {
    *minPage = *pageFrom = 1;
    *maxPage = *pageTo = std::max(1, static_cast<int>(m_pageStarts.size()));
}

bool CEditPrintout::OnPrintPage(int page) {
    wxDC* dc = GetDC();
    if (!dc || !m_edit || !HasPage(page)) return false;
    wxRect printRect, pageRect;
    PageRects(printRect, pageRect);
    // Pages count from 1 and the list from 0. With starts 0, 1800 and 3500, page 2 prints 1800 to
    // 3500, and page 3 runs from 3500 to the end of the text.
    const int start = m_pageStarts[static_cast<size_t>(page - 1)];
    const int end = page < static_cast<int>(m_pageStarts.size()) ? m_pageStarts[static_cast<size_t>(page)]
                                                                 : m_edit->GetLength();
    m_edit->FormatRange(true, start, end, dc, dc, printRect, pageRect);
    return true;
}
