#pragma once
// Windows of the tools that other parts of the builder provide: each shows its caption and the line
// "This tool is not built yet", fills its slot and closes like the real one.

#include "core/ToolSlots.h"

#include "ui/ModelessTool.h"

#include <functional>

class wxWindow;

inline constexpr const char* kNotBuiltYet = "This tool is not built yet";

class CPlaceholderTool : public CModelessDialog, public dravik::IBuilderTool {
public:
    // onGone: called once when the window is destroyed (it clears the tool's slot).
    CPlaceholderTool(wxWindow* owner, const CString& caption, std::function<void(CPlaceholderTool*)> onGone);

    bool CloseTool() override;
    void BringToFront() override;
    bool IsClosed() const override { return IsWindowDestroyed(); }

protected:
    void PostNcDestroy() override;

private:
    std::function<void(CPlaceholderTool*)> m_onGone;
};

// The modal dialogs that are not built yet (variables, macros, package, preferences, background colour).
void RunPlaceholderDialog(wxWindow* parent, const CString& caption);
