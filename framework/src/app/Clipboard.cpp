#include "fw/Clipboard.h"

#include <atomic>
#include <mutex>

namespace fw {
namespace {

class ProcessClipboard : public ClipboardHook {
public:
    bool HasText() override {
        std::lock_guard<std::mutex> lock(m_mutex);
        return !m_text.IsEmpty();
    }
    bool GetText(CString& text) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_text.IsEmpty()) return false;
        text = m_text;
        return true;
    }
    bool SetText(const CString& text) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_text = text;
        return true;
    }

private:
    std::mutex m_mutex;
    CString m_text;
};

ProcessClipboard& Internal() {
    static ProcessClipboard clipboard;
    return clipboard;
}

std::atomic<ClipboardHook*> g_hook{nullptr};

ClipboardHook& Current() {
    ClipboardHook* hook = g_hook.load();
    return hook ? *hook : Internal();
}

} // namespace

ClipboardHook* SetClipboardHook(ClipboardHook* hook) {
    return g_hook.exchange(hook);
}

bool ClipboardHasText() {
    return Current().HasText();
}

bool GetClipboardText(CString& text) {
    return Current().GetText(text);
}

bool SetClipboardText(const CString& text) {
    return Current().SetText(text);
}

} // namespace fw
