/*
 * Shows message boxes described by MB_ flags through wx dialogs and passes status text and
 * progress on to optional callbacks. MessageBoxStyle translates the flags into a wx style before
 * the box opens, and MessageBoxAnswer translates the button back afterwards. The second step needs
 * the same flags, because it answers only with buttons that fit the box.
 */
#include "ui/MessageBoxes.h"

#include "ui/WindowControls.h"

#include <wx/app.h>
#include <wx/richmsgdlg.h>
#include <wx/utils.h>

long MessageBoxStyle(unsigned type) {
    long style = 0;
    // Buttons and icon are separate fields of the same number: MB_YESNO | MB_ICONQUESTION becomes
    // wxYES_NO | wxICON_QUESTION. Button sets not listed here get a single OK.
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        style = wxOK | wxCANCEL;
        break;
    case MB_YESNO:
        style = wxYES_NO;
        break;
    case MB_YESNOCANCEL:
        style = wxYES_NO | wxCANCEL;
        break;
    default:
        style = wxOK;
        break;
    }
    switch (type & MB_ICONMASK) {
    case MB_ICONERROR:
        style |= wxICON_ERROR;
        break;
    case MB_ICONQUESTION:
        style |= wxICON_QUESTION;
        break;
    case MB_ICONWARNING:
        style |= wxICON_WARNING;
        break;
    case MB_ICONINFORMATION:
        style |= wxICON_INFORMATION;
        break;
    default:
        // No icon bit at all: the generic box GTK uses takes wxICON_NONE for an icon it does not know
        // (a toolkit assertion, then the error icon).
        break;
    }
    return style;
}

int MessageBoxAnswer(unsigned type, int wxReturnCode) {
    int answer = 0;
    switch (wxReturnCode) {
    case wxID_OK:
        answer = IDOK;
        break;
    case wxID_CANCEL:
        answer = IDCANCEL;
        break;
    case wxID_YES:
        answer = IDYES;
        break;
    case wxID_NO:
        answer = IDNO;
        break;
    default:
        break;
    }
    // A box can be closed without pressing one of its buttons, so the code may not fit the type.
    // The fallback is then the most cautious answer: Cancel where there is one, otherwise No,
    // otherwise OK.
    if (fw::IsAnswerOf(type, answer)) return answer;
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
        return IDCANCEL;
    case MB_YESNO:
        return IDNO;
    default:
        return IDOK;
    }
}

int CWxReporter::ShowMessageBox(fw::MessageBoxRequest& request) {
    wxWindow* owner = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    // A main window that is not shown is not used as the owner; the box then opens without one.
    if (owner && !owner->IsShown()) owner = nullptr;
    wxRichMessageDialog box(owner, ToWxString(request.text), ToWxString(request.caption),
                            MessageBoxStyle(request.type));
    if (!request.checkBoxText.IsEmpty()) box.ShowCheckBox(ToWxString(request.checkBoxText), request.checked);
    const int code = box.ShowModal();
    // The check box state is written back whichever button closed the box, so a caller that wants
    // it only after OK must look at the answer too.
    if (!request.checkBoxText.IsEmpty()) request.checked = box.IsCheckBoxChecked();
    return MessageBoxAnswer(request.type, code);
}

void CWxReporter::SetStatusText(const CString& text) {
    // Without a callback the text is dropped. The same holds for progress below.
    if (onStatusText) onStatusText(text);
}

void CWxReporter::ReportProgress(const char* text, unsigned range, unsigned position, unsigned total,
                                 int done) {
    if (onProgress) onProgress(text, range, position, total, done);
}

void CWxReporter::Beep() {
    wxBell();
}
