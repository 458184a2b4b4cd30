/*
 * Formats the messages of the file readers and writers and sends them to a message box or to the
 * status text. Reader errors all pass through ShowLibraryError, so one flag silences them
 * together.
 */
#include "LibraryMessages.h"

#include "fw/Reporter.h"
#include "vexel/DefinitionText.h"
#include "vexel/Vexel.h"

void ShowLibraryMessage(const CString& text) { AfxMessageBox(text, MB_OK); }

// Readers' boxes show only while the library context asks for them.
void ShowLibraryError(const CString& text)
{
    if (Vexel.m_bShowErrors)
        AfxMessageBox(text, MB_OK);
}

void ReportDamagedDefinitionFile(const char* path, const CDefinitionFile& file)
{
    if (!file.HasFailed())
        return;
    CString text;
    text.Format("The definition file '%s' is damaged (%s).\nWhat was read before that place is kept.", path,
                file.Failure().GetString());
    ShowLibraryError(text);
}

void ReportImportStatus(const CString& name, double scale, const CString& more)
{
    // A scale of 0.5 gives "centred and scaled by 0.5", exactly 1 gives "centred", and 0 or a
    // negative value names the file alone.
    CString text;
    if (scale > 0 && scale != 1)
        text.Format("Imported '%s', centred and scaled by %.6g to fit 200 units.", name.GetString(), scale);
    else if (scale == 1)
        text.Format("Imported '%s', centred.", name.GetString());
    else
        text.Format("Imported '%s'.", name.GetString());
    if (!more.IsEmpty())
        text += " " + more;
    fw::SetStatusText(text);
}
