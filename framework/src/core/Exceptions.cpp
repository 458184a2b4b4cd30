/*
 * Turns exceptions into text and provides the throwing helpers. Both the buffer-filling call and
 * what() draw on GetMessageText, so a derived class supplies its wording in one place.
 */
#include "fw/Exceptions.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CInvalidArgException, CException)

BOOL CException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const {
    if (pnHelpContext) *pnHelpContext = 0;
    const std::string text = GetMessageText();
    if (lpszError && nMaxError > 0) {
        // nMaxError counts the terminator: with 5, "Invalid argument." is cut to "Inva".
        // Truncation does not change the return value.
        const std::size_t n = std::min<std::size_t>(text.size(), nMaxError - 1);
        std::memcpy(lpszError, text.data(), n);
        lpszError[n] = '\0';
    }
    return text.empty() ? FALSE : TRUE;
}

std::string CException::GetMessageText() const {
    return {};
}

// The text is kept in m_what so that the returned pointer outlives this call; a later what() on
// the same object may invalidate it. An empty text falls back to the class name.
const char* CException::what() const noexcept {
    try {
        m_what = GetMessageText();
    } catch (...) {
        // Building the text can itself throw, and an exception leaving a noexcept function would
        // terminate the program.
        return "framework exception";
    }
    return m_what.empty() ? GetRuntimeClass()->m_lpszClassName : m_what.c_str();
}

std::string CInvalidArgException::GetMessageText() const {
    return m_message.empty() ? std::string("Invalid argument.") : m_message;
}

void AfxThrowInvalidArgException() {
    throw CInvalidArgException();
}

// std::bad_alloc is not a CException, so handlers for the framework's own exceptions do not catch
// it.
void AfxThrowMemoryException() {
    throw std::bad_alloc();
}

void fw::ThrowInvalidArg(const std::string& message) {
    throw CInvalidArgException(message);
}
