// The model of one settings dialog: what it reads at opening and writes on OK, on the active
// project's engine context. The wx view shows the members and calls Open, Confirm and the navigation
// handlers.
#pragma once

#include "settings/protocol/SettingsProtocol.h"

#include <string>

namespace quintar::settings {

class SettingsDialog {
public:
    explicit SettingsDialog(int templateId, const char* initMacro = "INIT/*")
        : m_templateId(templateId), m_initMacro(initMacro) {}
    virtual ~SettingsDialog() = default;

    int TemplateId() const { return m_templateId; }
    const char* InitMacro() const { return m_initMacro; }

    // Reads the project again (nothing of an earlier opening is kept). False without a project.
    bool Open();
    // Writes the members; false keeps the dialog open (a write was refused). The project is marked
    // modified only when something changed.
    bool Confirm();

    // The wizard's last page shows Back and Finish only.
    virtual bool LastWizardStep() const { return false; }

protected:
    virtual void Read(GlVar ctx) = 0;
    virtual bool Write(GlVar ctx) = 0;
    static int Emulator();

private:
    int m_templateId;
    const char* m_initMacro;
};

} // namespace quintar::settings
