/*
 * Maps a look command to a theme number and background colour, stores the chosen command in the
 * profile, and connects the look commands to a target. A command matching no tested look takes the
 * final fallback value. Read falls back to the default command when the profile has no entry.
 */
#include "ui/AppLook.h"

#include "ui/Commands.h"

#include <wx/event.h>

int CAppLooks::ThemeOf(UINT command) const {
    if (command == CommandOf(Light)) return 20;
    if (command == CommandOf(Gray)) return 14;
    if (command == CommandOf(Dark)) return 9;
    if (command == CommandOf(Blue)) return 13;
    return 15;
}

void CAppLooks::WorldBackgroundOf(UINT command, float& r, float& g, float& b) const {
    if (command == CommandOf(Blue)) {
        r = 0.875f;
        g = 0.922f;
        b = 0.97f;
    } else {
        r = g = b = 0.8f;
    }
}

UINT CAppLooks::Read(CAppProfile& profile, LPCTSTR lpszSection) const {
    return profile.GetProfileInt(lpszSection, "ApplicationLook", static_cast<int>(GetDefaultCommand()));
}

void CAppLooks::Write(CAppProfile& profile, LPCTSTR lpszSection, UINT command) const {
    profile.WriteProfileInt(lpszSection, "ApplicationLook", static_cast<int>(command));
}

void BindLookCommands(wxEvtHandler* target, const CAppLooks& looks, UINT lastCommand,
                      std::function<UINT()> current, std::function<void(UINT)> select,
                      std::function<bool()> enabled) {
    // The range includes lastCommand, and each handler holds its own copy of id and the functions,
    // so looks is needed only during this call.
    for (UINT id = looks.GetFirstCommand(); id <= lastCommand; ++id) {
        BindCommand(target, id, [select, id] { select(id); });
        BindCommandUI(target, id, [current, enabled, id](wxUpdateUIEvent& event) {
            // An empty enabled function means enabled, but current and select must be callable.
            event.Enable(!enabled || enabled());
            event.Check(current() == id);
        });
    }
}
