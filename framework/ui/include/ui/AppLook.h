#pragma once
// The application looks of the builder and the studio: five radio commands in the order Light,
// Gray, Dark, Blue, Silver from the program's first look command, the value "ApplicationLook"
// of the workspace section, the theme number of each look and the world background it gives.
// GTK draws the windows; the look changes only what these answer.

#include "fw/Profile.h"
#include "fw/Types.h"

#include <functional>

class wxEvtHandler;

class CAppLooks {
public:
    enum Look { Light, Gray, Dark, Blue, Silver };

    // `firstCommand` is Light's command id (35291, 34112); the last look's is the default.
    explicit CAppLooks(UINT firstCommand) : m_first(firstCommand) {}

    UINT GetFirstCommand() const { return m_first; }
    UINT CommandOf(Look look) const { return m_first + static_cast<UINT>(look); }
    UINT GetDefaultCommand() const { return CommandOf(Silver); }

    // Light 20, Gray 14, Dark 9, Blue 13; any other id (Silver included) 15.
    int ThemeOf(UINT command) const;
    // Blue gives 0.875, 0.922, 0.97; every other look grey 0.8.
    void WorldBackgroundOf(UINT command, float& r, float& g, float& b) const;

    // "ApplicationLook" of the section under the profile's key; the default command when missing.
    UINT Read(CAppProfile& profile, LPCTSTR lpszSection) const;
    void Write(CAppProfile& profile, LPCTSTR lpszSection, UINT command) const;

private:
    UINT m_first;
};

// Binds the commands first..last of `looks`: choosing one calls `select` with its id; its
// update-UI shows the radio mark on the id `current` answers and enables it while `enabled`
// answers true (always without it).
void BindLookCommands(wxEvtHandler* target, const CAppLooks& looks, UINT lastCommand,
                      std::function<UINT()> current, std::function<void(UINT)> select,
                      std::function<bool()> enabled = {});
