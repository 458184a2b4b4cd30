#pragma once
// Modeless tool dialogs: owned by a frame or document through a weak slot, closed by the close
// box through OnClose, deleting themselves once their window is gone.

#include <wx/dialog.h>
#include <wx/weakref.h>

#include <type_traits>

class CModelessDialog : public wxDialog {
public:
    CModelessDialog();

    // Creates the window (not shown) with `owner` as parent.
    bool CreateModeless(wxWindow* owner, const wxString& caption, const wxSize& size = wxDefaultSize,
                        long style = wxDEFAULT_DIALOG_STYLE);

    // Close box, Close() and the owners' close requests come here. The default destroys the
    // window; a tool may keep it open by returning without calling DestroyWindow().
    virtual void OnClose();
    // Enter does nothing: tools have no default action.
    virtual void OnOK() {}
    // Escape closes like the close box.
    virtual void OnCancel() { OnClose(); }

    // Destroys the window; PostNcDestroy runs at once, the object is deleted by wx later.
    void DestroyWindow();
    bool Destroy() override;
    // True once the window has been destroyed (the object may live until the next idle).
    bool IsWindowDestroyed() const { return m_destroyed || IsBeingDeleted(); }

protected:
    // Last call on a live tool: release what the owner must no longer reach.
    virtual void PostNcDestroy() {}

private:
    void OnCloseWindow(wxCloseEvent& event);
    void OnButton(wxCommandEvent& event);
    void OnCharHook(wxKeyEvent& event);

    bool m_destroyed = false;
};

// The owner's pointer to one tool. It reads null as soon as the tool has been destroyed,
// before wx deletes the object.
template <class T> class CToolPtr {
    static_assert(std::is_base_of_v<CModelessDialog, T>);

public:
    CToolPtr() = default;
    CToolPtr& operator=(T* tool) {
        m_ref = tool;
        return *this;
    }
    T* get() const {
        T* tool = m_ref.get();
        return tool && !tool->IsWindowDestroyed() ? tool : nullptr;
    }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { m_ref = nullptr; }

private:
    wxWeakRef<T> m_ref;
};
