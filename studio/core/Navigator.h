// The navigator's checklist: the definition topics of the open project by mode, and the table that
// opens each topic's dialog.
#pragma once

#include "fw/String.h"
#include "fw/Types.h"

#include <functional>
#include <map>
#include <vector>

namespace quintar {

inline constexpr int kTopicImage = 23;

struct NavigatorRow {
    int id = 0;
    CString label;
    bool group = false; // bold, grey, no image; a topic row has image kTopicImage
    int startupForm = -1; // the "Startup " dialog's form the topic opens it in
};

// The rows in list order, each group row before its topics. machineType is that of the active
// project's context, or -1 without a project.
std::vector<NavigatorRow> NavigatorRows(int emulatorMode, int machineType);
// "Turret Index" for machine type 1 or 3, else "Tool Change".
CString ToolTopicLabel(int machineType);

// Editors by id: the topic dialogs fill it (a dialog, a sheet, a frame command).
class DialogOpeners {
public:
    using Opener = std::function<void()>;
    void Set(int key, Opener opener) { m_openers[key] = std::move(opener); }
    bool Has(int key) const { return m_openers.count(key) != 0; }
    // False when nothing is registered.
    bool Open(int key) const;

private:
    std::map<int, Opener> m_openers;
};

// The key under which a topic's editor is registered: the emulator's topics are set apart.
int TopicOpenerKey(int emulatorMode, int topic);

// A double click on the row (or none selected, `selected` null): opens the topic's editor through
// the table, or, when the topic has none of its own, the editor of the frame command that edits the
// same definitions. The "Startup " dialog learns its form first. False when nothing opened.
bool OpenNavigatorTopic(const NavigatorRow* selected, int emulatorMode, const DialogOpeners& openers,
                        const std::function<void(int form)>& setStartupForm = {});

} // namespace quintar
