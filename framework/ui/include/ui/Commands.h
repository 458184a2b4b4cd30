#pragma once
// Commands and the programs' numbered notifications.
//  - CCommandRegistry: one table of command ids with label, status prompt, tooltip, images and
//    mode bits, shared by ribbon, menus, quick-access bar and status prompts.
//  - Numbered messages sent (handled at once, with a result) or posted (queued) to a window.

#include "fw/String.h"
#include "fw/Types.h"
#include "ui/UiTypes.h"

#include <wx/event.h>

#include <functional>
#include <map>
#include <vector>

// wx takes window and menu ids below 0x7FFF only; the programs' command ids lie in
// 0x8000..0xDFFF and the framework's (File New 57600, About 57664 ...) in 0xE000..0xE7FE.
// They are moved by fixed offsets into 0x1800..0x77FF and 0x7800..0x7FFE, above the control
// ids of the dialogs and wx's own ids (4999..5999); other ids pass unchanged.
int WxCommandId(UINT commandId);
UINT CommandIdFromWx(int wxId);

// Binds a menu/toolbar command and its update-UI handler by command id.
void BindCommand(wxEvtHandler* target, UINT commandId, std::function<void()> handler);
void BindCommandUI(wxEvtHandler* target, UINT commandId, std::function<void(wxUpdateUIEvent&)> handler);

// One key binding: wxACCEL_* modifiers, a key code (WXK_F5, 'S') and the command id.
struct CAccelEntry {
    int flags;
    int key;
    UINT commandId;
};
class wxAcceleratorTable MakeAcceleratorTable(const std::vector<CAccelEntry>& entries);
// Accelerator tables kept under their resource ids (128: the main table).
void RegisterAccelerators(UINT id, std::vector<CAccelEntry> entries);
const std::vector<CAccelEntry>* FindAccelerators(UINT id);
// The table of the resource; an invalid table when it is unknown.
class wxAcceleratorTable LoadAccelerators(UINT id);

struct CCommandInfo {
    UINT id = 0;
    CString label;
    CString prompt; // status-bar text
    CString tooltip;
    int smallImage = -1;
    int largeImage = -1;
    DWORD modes = 0; // program-defined bits (which ribbon mode shows the command)
};

class CCommandRegistry {
public:
    // Adds or replaces; a missing prompt or tooltip comes from the command's string
    // ("prompt\ntooltip" in the string table).
    void Add(CCommandInfo info);
    const CCommandInfo* Find(UINT id) const;
    CString GetLabel(UINT id) const;
    CString GetPrompt(UINT id) const;
    CString GetTooltip(UINT id) const;
    // Ids in ascending order, optionally only those with any of the mode bits.
    std::vector<UINT> GetIds(DWORD anyModes = 0) const;
    int GetCount() const { return static_cast<int>(m_commands.size()); }

    // The image store's strip of 16x16 cells that smallImage indexes (0: none), for menus.
    void SetSmallImageStrip(UINT stripId) { m_smallStrip = stripId; }
    UINT GetSmallImageStrip() const { return m_smallStrip; }

private:
    std::map<UINT, CCommandInfo> m_commands;
    UINT m_smallStrip = 0;
};

// A numbered message with its two parameters; a handler sets the result.
class CUserMessageEvent : public wxEvent {
public:
    CUserMessageEvent(UINT message = 0, WPARAM wParam = 0, LPARAM lParam = 0);
    wxEvent* Clone() const override { return new CUserMessageEvent(*this); }

    UINT GetMessage() const { return static_cast<UINT>(GetId()); }
    WPARAM GetWParam() const { return m_wParam; }
    LPARAM GetLParam() const { return m_lParam; }
    void SetResult(LRESULT result) { m_result = result; }
    LRESULT GetResult() const { return m_result; }

private:
    WPARAM m_wParam;
    LPARAM m_lParam;
    LRESULT m_result = 0;
};

wxDECLARE_EVENT(wxEVT_USER_MESSAGE, CUserMessageEvent);

// Binds a handler of message `message` on `target` (the event id is the message number).
void BindMessage(wxEvtHandler* target, UINT message, std::function<LRESULT(WPARAM, LPARAM)> handler);
// Handled at once; the handler's result, 0 when nobody handles it or there is no target.
LRESULT SendMessage(wxEvtHandler* target, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
// Queued; handled when the target's events are next processed. False without a target.
bool PostMessage(wxEvtHandler* target, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
// A menu command queued as if chosen by the user.
bool PostCommand(wxEvtHandler* target, UINT commandId);
