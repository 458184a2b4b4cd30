#pragma once
// The syntax-colouring edit control on wxStyledTextCtrl: words coloured from CEditSettings (keyword
// groups, blocks, hyperlinks) after the owner's OnGetWordColor, hover tips from ShowHoverValue,
// margin markers by type bits with a data word (CEditMarkerMap), bookmarks, line numbers, the
// modified flag, and printing through CEditPrintout. Editing, undo, clipboard and find are the
// styled text control's own.

#include "ui/EditSettings.h"

#include <wx/print.h>
#include <wx/stc/stc.h>

#include <map>
#include <vector>

class CSyntaxEditCtrl : public wxStyledTextCtrl {
public:
    CSyntaxEditCtrl(wxWindow* parent, wxWindowID id = wxID_ANY);

    // Colouring settings (see CEditSettings); false when the text is not a settings document.
    bool LoadXMLSettingsFromBuffer(const CString& xml);
    const CEditSettings& GetSettings() const { return m_settings; }
    // "Courier New" 10 by default; a face the system lacks falls back to its fixed-pitch font.
    void SetEditorFont(const wxString& face, int pointSize);

    // Markers (rows from 0). Toggle removes a marker of the type (any data) or adds (type, data); answers
    // true when the row has the marker afterwards.
    bool ToggleMarker(int row, DWORD type, DWORD data = 0);
    // The row's marker of a type in the mask (its data in *data); false when none.
    bool GetMarker(int row, DWORD typeMask, DWORD* data = nullptr) const;
    void DeleteAllMarkers(DWORD typeMask = EDIT_MARKER_ALL);
    bool HasMarkers(DWORD typeMask) const;
    // Moves the caret to the next (or previous) row with such a marker, wrapping; false when none.
    bool GoToNextMarker(DWORD typeMask, bool forward = true);
    // Images of the enabled and disabled breakpoint and the current statement (drawn shapes otherwise).
    void SetMarkerImages(const wxBitmap& enabled, const wxBitmap& disabled, const wxBitmap& current);

    int GetCurRow() const { return LineFromPosition(GetCurrentPos()); }
    void GoToLine(int row);
    CString GetLine(int row) const;
    int LineFromChar(long pos) const { return LineFromPosition(static_cast<int>(pos)); }
    long LineIndex(int row) const { return PositionFromLine(row); }
    int LineLength(int row) const;
    void GetSel(long& from, long& to) const { GetSelection(&from, &to); }
    void SetSel(long from, long to) { SetSelection(from, to); }
    // The word (by the settings' delimiters) around a character position; empty between words.
    CString GetWordFromOffset(long pos) const;
    void SetLineNumbersMargin(bool show, int width = 30);
    bool IsLineNumbersMargin() const { return GetMarginWidth(0) > 0; }
    void EnableToolTips(bool enable = true);
    bool IsModified() const { return const_cast<CSyntaxEditCtrl*>(this)->GetModify(); }
    // Selects the next match from the selection, going on from the other end of the text when none
    // follows; false when the text holds none.
    bool FindText(const wxString& text, bool matchCase, bool wholeWord, bool forward = true);

    // Colours every word of the lines from `fromRow` to `toRow` now (the control asks for it itself).
    void ColourRows(int fromRow, int toRow);

protected:
    // A colour for the word at `pos` before the settings decide; true when it sets one.
    virtual bool OnGetWordColor(const CString& word, COLORREF& colour, long pos);
    // The tip for the hovered word: `text` holds the word on entry; true shows the tip.
    virtual bool ShowHoverValue(CString& text);

private:
    int StyleFor(COLORREF colour, bool hyperlink);
    void OnStyleNeeded(wxStyledTextEvent& event);
    void OnDwellStart(wxStyledTextEvent& event);
    void DefineMarkers();

    CEditSettings m_settings;
    CEditMarkerMap m_markers;
    std::map<std::pair<COLORREF, bool>, int> m_styles;
    wxBitmap m_images[3];
    bool m_tips = true;
};

// Prints or previews the control's text, paginated with the control's own page formatting.
class CEditPrintout : public wxPrintout {
public:
    CEditPrintout(wxStyledTextCtrl* edit, const wxString& title);
    void OnPreparePrinting() override;
    bool HasPage(int page) override { return page >= 1 && page <= static_cast<int>(m_pageStarts.size()); }
    void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override;
    bool OnPrintPage(int page) override;
    int GetPageCount() const { return static_cast<int>(m_pageStarts.size()); }

private:
    void PageRects(wxRect& printRect, wxRect& pageRect);

    wxStyledTextCtrl* m_edit;
    std::vector<int> m_pageStarts;
};
