#pragma once
// GUI test harness: a wx application started under the (virtual) display for the whole test
// program, helpers to drive the event loop, and window / GL capture to PNG files.

#include <wx/image.h>
#include <wx/string.h>

#include <functional>
#include <optional>

class wxWindow;

namespace uitest {

// Dispatches events (posted, toolkit and idle) until `done` answers true or `timeoutMs` of
// real time passed. Answers the last value of `done`. A fail-safe, not a timing check.
bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 5000);

// Dispatches events for a short while so that shows, sizes and paints settle.
void Settle(int ms = 150);

// Shows a top-level window and waits until it is on screen and painted.
void ShowAndSettle(wxWindow* window);

// The on-screen pixels of the window's client area.
wxImage CaptureClient(wxWindow* window);

// The on-screen pixels of the mapped top-level X window titled `title` (native dialogs such as the
// GTK file chooser, whose wx window does not know its size); an empty image when there is none.
wxImage CaptureTopLevel(const wxString& title);

// Writes the image as <build>/ui-shots/<name>.png; answers the path.
wxString SavePng(const wxImage& image, const wxString& name);

// Colour of one image pixel as R | G<<8 | B<<16.
long PixelAt(const wxImage& image, int x, int y);

// True when each channel differs by at most `tolerance`.
bool SameColour(long a, long b, int tolerance = 8);

} // namespace uitest

class wxDialog;

namespace uitest {

// Waits until the display accepts a connection and keeps that connection open while the
// program runs. Xvfb resets itself when its last client leaves; a connection made during the
// reset fails, and an open connection keeps the next reset away.
bool HoldDisplay(int timeoutMs = 10000);

// The modal dialog shown last and still open (every ShowModal passes wx's modal hook), or null.
wxDialog* CurrentModal();

} // namespace uitest
