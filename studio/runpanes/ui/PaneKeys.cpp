/*
 * Turns keys pressed inside a pane into main menu commands, routes edit commands to the pane
 * around the focused control, and draws the images of the run panes. An edit command climbs from
 * the focused window through its parents to the first IEditCommandTarget, and the panes pass it to
 * EditCommandOn for the edit concerned. Pictures are drawn in memory and registered in the image
 * store before a button asks for them.
 */
#include "runpanes/ui/PaneKeys.h"

#include "runpanes/RunPaneLogic.h"

#include "ui/Commands.h"
#include "ui/ImageButtons.h"
#include "ui/ImageStore.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/textctrl.h>
#include <wx/window.h>

namespace quintar {

namespace {

// The drawing coordinates below are written for 16 pixels and do not scale with this value.
constexpr int kImageSize = 16;

// A 16 x 16 picture on the magenta mask colour.
template <class Draw> wxImage Picture(Draw draw) {
    wxBitmap bitmap(kImageSize, kImageSize, 24);
    {
        // The inner scope destroys the device context before the conversion, because a bitmap must
        // be deselected before it is used elsewhere.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(wxColour(255, 0, 255)));
        dc.Clear();
        draw(dc);
    }
    return bitmap.ConvertToImage();
}

wxImage CheckMark(const wxColour& colour) {
    return Picture([&](wxDC& dc) {
        dc.SetPen(wxPen(colour, 3));
        dc.DrawLine(2, 8, 6, 12);
        dc.DrawLine(6, 12, 13, 3);
    });
}

wxImage Cross(const wxColour& colour) {
    return Picture([&](wxDC& dc) {
        dc.SetPen(wxPen(colour, 3));
        dc.DrawLine(3, 3, 12, 12);
        dc.DrawLine(12, 3, 3, 12);
    });
}

wxImage Ladybird() {
    return Picture([](wxDC& dc) {
        dc.SetPen(*wxBLACK_PEN);
        dc.SetBrush(*wxBLACK_BRUSH);
        dc.DrawCircle(8, 3, 2);
        dc.SetBrush(wxBrush(wxColour(220, 20, 20)));
        dc.DrawEllipse(2, 4, 12, 11);
        dc.DrawLine(8, 4, 8, 15);
        dc.SetBrush(*wxBLACK_BRUSH);
        for (const wxPoint& p : {wxPoint(5, 8), wxPoint(11, 8), wxPoint(5, 12), wxPoint(11, 12)})
            dc.DrawCircle(p, 1);
    });
}

// A table with a red cross (the clear buttons).
wxImage ClearTable() {
    return Picture([](wxDC& dc) {
        dc.SetPen(*wxBLACK_PEN);
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawRectangle(1, 2, 12, 11);
        // The frame covers x from 1 to 12, and DrawLine leaves out its end point, so a line drawn
        // to 13 stops on the frame.
        for (int y : {5, 8, 11})
            dc.DrawLine(1, y, 13, y);
        dc.DrawLine(6, 2, 6, 13);
        dc.SetPen(wxPen(wxColour(220, 0, 0), 2));
        dc.DrawLine(8, 8, 15, 15);
        dc.DrawLine(15, 8, 8, 15);
    });
}

} // namespace

void EnsureRunPaneImages() {
    CImageStore& store = CImageStore::Instance();
    const auto ensure = [&](UINT id, const auto& make) {
        // An image already in the store is kept, and make runs just for a missing id, so repeated
        // calls draw nothing again.
        if (!store.GetImage(id).IsOk()) store.Register(id, make());
    };
    ensure(IDB_OK_IMAGE, [] { return CheckMark(wxColour(0, 170, 0)); });
    ensure(IDB_OK_IMAGE_REDUCED, [] { return CheckMark(wxColour(0, 128, 0)); });
    ensure(IDB_CANCEL_IMAGE, [] { return Cross(wxColour(220, 0, 0)); });
    ensure(IDB_CANCEL_IMAGE_REDUCED, [] { return Cross(wxColour(128, 0, 0)); });
    ensure(597, Ladybird);
    ensure(517, ClearTable);
}

void SetRunButtonImages(wxButton* execute, wxButton* debug, wxButton* cancel) {
    EnsureRunPaneImages();
    const wxSize size(kImageSize, kImageSize);
    // Each of the three buttons may be null and is then skipped.
    if (execute) SetButtonImage(execute, ChooseImage(IDB_OK_IMAGE, IDB_OK_IMAGE_REDUCED), size);
    if (debug) SetButtonImage(debug, ChooseImage(597, IDB_OK_IMAGE_REDUCED), size);
    if (cancel) SetButtonImage(cancel, ChooseImage(IDB_CANCEL_IMAGE, IDB_CANCEL_IMAGE_REDUCED), size);
}

void InstallPaneKeys(wxWindow* pane) {
    // This event arrives before the focused control gets the key, and a handler that does not call
    // Skip ends the key here.
    pane->Bind(wxEVT_CHAR_HOOK, [](wxKeyEvent& event) {
        unsigned command = 0;
        switch (TranslatePaneKey(FindAccelerators(kMainAccelerators), event.GetModifiers(),
                                 event.GetKeyCode(), command)) {
        case PaneKey::Command:
            if (wxWindow* frame = wxTheApp ? wxTheApp->GetTopWindow() : nullptr) {
                wxCommandEvent run(wxEVT_MENU, WxCommandId(command));
                run.SetEventObject(frame);
                // The result is ignored: once the key maps to a command it is used up, even if the
                // frame does nothing with it.
                frame->GetEventHandler()->ProcessEvent(run);
                return;
            }
            // With no top window to run the command, the key goes on to the control.
            event.Skip();
            return;
        case PaneKey::Dispatch:
        case PaneKey::Pass:
            event.Skip();
            return;
        }
    });
}

bool RouteEditCommand(unsigned id) {
    for (wxWindow* w = wxWindow::FindFocus(); w; w = w->GetParent())
        if (auto* target = dynamic_cast<IEditCommandTarget*>(w)) return target->OnEditCommand(id);
    return false;
}

wxButton* MakeRunButton(wxWindow* parent, int id, const char* label) {
    return new wxButton(parent, id, label, wxDefaultPosition, wxDefaultSize,
                        wxBU_NOTEXT | wxBU_EXACTFIT | wxBORDER_NONE);
}

// True says that the id is one of the four, not that the text changed: a copy without a selection
// returns true as well.
bool EditCommandOn(wxTextCtrl* edit, unsigned id) {
    if (!edit) return false;
    switch (id) {
    case ID_EDIT_COPY:
        edit->Copy();
        return true;
    case ID_EDIT_CUT:
        edit->Cut();
        return true;
    case ID_EDIT_PASTE:
        edit->Paste();
        return true;
    case ID_EDIT_UNDO:
        edit->Undo();
        return true;
    default:
        return false;
    }
}

} // namespace quintar
