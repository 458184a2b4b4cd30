/*
 * Carries commands and messages over wx events and keeps the tables of command texts and
 * accelerators. Command ids are translated by WxCommandId at binding, posting and accelerator
 * creation, so the three agree. User messages travel as CUserMessageEvent with the message number,
 * untranslated, as event id. Sending runs the handler before returning, while posting queues the
 * event for later.
 */
#include "ui/Commands.h"

#include "fw/StringTable.h"

#include <wx/accel.h>

wxDEFINE_EVENT(wxEVT_USER_MESSAGE, CUserMessageEvent);

namespace {
// Program commands 0x8000..0xDFFF and the framework's own commands 0xE000..0xE7FE.
constexpr UINT kFirstCommand = 0x8000;
// The first range holds 0x6000 ids, so it fills 0x1800..0x77FF on the wx side and ends just where
// kWxFrameworkBase begins. Changing one constant can make the two mapped ranges overlap.
constexpr UINT kFirstFramework = 0xE000;
constexpr UINT kEndFramework = 0xE7FF;
constexpr int kWxCommandBase = 0x1800;
constexpr int kWxFrameworkBase = 0x7800;
} // namespace

// Shifts both command ranges below 0x8000, within the ids wx accepts, and above the stock wxID
// values. For example 0x8005 becomes 0x1805 and 0xE001 becomes 0x7801. Other ids pass unchanged.
int WxCommandId(UINT commandId) {
    if (commandId >= kFirstCommand && commandId < kFirstFramework)
        return static_cast<int>(commandId - kFirstCommand) + kWxCommandBase;
    if (commandId >= kFirstFramework && commandId < kEndFramework)
        return static_cast<int>(commandId - kFirstFramework) + kWxFrameworkBase;
    return static_cast<int>(commandId);
}

// Undoes WxCommandId for the two mapped ranges: 0x1805 gives 0x8005 again. The limits here must
// change together with those in WxCommandId.
UINT CommandIdFromWx(int wxId) {
    if (wxId >= kWxCommandBase && wxId < kWxFrameworkBase)
        return static_cast<UINT>(wxId - kWxCommandBase) + kFirstCommand;
    if (wxId >= kWxFrameworkBase &&
        wxId < kWxFrameworkBase + static_cast<int>(kEndFramework - kFirstFramework))
        return static_cast<UINT>(wxId - kWxFrameworkBase) + kFirstFramework;
    return static_cast<UINT>(wxId);
}

void BindCommand(wxEvtHandler* target, UINT commandId, std::function<void()> handler) {
    target->Bind(
        wxEVT_MENU, [handler = std::move(handler)](wxCommandEvent&) { handler(); }, WxCommandId(commandId));
}

void BindCommandUI(wxEvtHandler* target, UINT commandId, std::function<void(wxUpdateUIEvent&)> handler) {
    target->Bind(
        wxEVT_UPDATE_UI, [handler = std::move(handler)](wxUpdateUIEvent& e) { handler(e); },
        WxCommandId(commandId));
}

void CCommandRegistry::Add(CCommandInfo info) {
    // Texts given by the caller win; the string table fills only the empty ones. Adding an id
    // again replaces its earlier entry.
    if (info.prompt.IsEmpty() || info.tooltip.IsEmpty()) {
        CString prompt, tooltip;
        if (fw::LoadCommandStrings(info.id, prompt, tooltip)) {
            if (info.prompt.IsEmpty()) info.prompt = prompt;
            if (info.tooltip.IsEmpty()) info.tooltip = tooltip;
        }
    }
    m_commands[info.id] = std::move(info);
}

const CCommandInfo* CCommandRegistry::Find(UINT id) const {
    auto it = m_commands.find(id);
    return it == m_commands.end() ? nullptr : &it->second;
}

CString CCommandRegistry::GetLabel(UINT id) const {
    const CCommandInfo* info = Find(id);
    return info ? info->label : CString();
}

CString CCommandRegistry::GetPrompt(UINT id) const {
    const CCommandInfo* info = Find(id);
    return info ? info->prompt : CString();
}

CString CCommandRegistry::GetTooltip(UINT id) const {
    const CCommandInfo* info = Find(id);
    return info ? info->tooltip : CString();
}

std::vector<UINT> CCommandRegistry::GetIds(DWORD anyModes) const {
    std::vector<UINT> ids;
    // A mask of 0 selects every command; otherwise one shared mode bit is enough, so modes 6 match
    // a mask of 2.
    for (const auto& [id, info] : m_commands)
        if (anyModes == 0 || (info.modes & anyModes) != 0) ids.push_back(id);
    return ids;
}

CUserMessageEvent::CUserMessageEvent(UINT message, WPARAM wParam, LPARAM lParam)
    : wxEvent(static_cast<int>(message), wxEVT_USER_MESSAGE), m_wParam(wParam), m_lParam(lParam) {}

// The message number serves as the wx event id, so the handler runs only for that message, and its
// return value goes back through the event.
void BindMessage(wxEvtHandler* target, UINT message, std::function<LRESULT(WPARAM, LPARAM)> handler) {
    target->Bind(
        wxEVT_USER_MESSAGE,
        [handler = std::move(handler)](CUserMessageEvent& event) {
            event.SetResult(handler(event.GetWParam(), event.GetLParam()));
        },
        static_cast<int>(message));
}

LRESULT SendMessage(wxEvtHandler* target, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!target) return 0;
    CUserMessageEvent event(message, wParam, lParam);
    // The event lives on the stack, which is fine because ProcessEvent finishes before it returns.
    target->ProcessEvent(event);
    return event.GetResult();
}

bool PostMessage(wxEvtHandler* target, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!target) return false;
    // The queue takes ownership of the event, hence the heap allocation. The handler's result does
    // not reach the poster.
    wxQueueEvent(target, new CUserMessageEvent(message, wParam, lParam));
    return true;
}

bool PostCommand(wxEvtHandler* target, UINT commandId) {
    if (!target) return false;
    wxQueueEvent(target, new wxCommandEvent(wxEVT_MENU, WxCommandId(commandId)));
    return true;
}

wxAcceleratorTable MakeAcceleratorTable(const std::vector<CAccelEntry>& entries) {
    std::vector<wxAcceleratorEntry> table;
    for (const CAccelEntry& e : entries)
        table.emplace_back(e.flags, e.key, WxCommandId(e.commandId));
    return wxAcceleratorTable(static_cast<int>(table.size()), table.data());
}

namespace {
std::map<UINT, std::vector<CAccelEntry>>& AcceleratorResources() {
    // A local static is created on first use, so tables can be registered even during static
    // initialisation.
    static std::map<UINT, std::vector<CAccelEntry>> tables;
    return tables;
}
} // namespace

void RegisterAccelerators(UINT id, std::vector<CAccelEntry> entries) {
    AcceleratorResources()[id] = std::move(entries);
}

// The pointer leads into the map and stays valid when other ids are registered; registering the
// same id again changes the list behind it.
const std::vector<CAccelEntry>* FindAccelerators(UINT id) {
    auto it = AcceleratorResources().find(id);
    return it == AcceleratorResources().end() ? nullptr : &it->second;
}

wxAcceleratorTable LoadAccelerators(UINT id) {
    const std::vector<CAccelEntry>* entries = FindAccelerators(id);
    return entries ? MakeAcceleratorTable(*entries) : wxAcceleratorTable();
}
