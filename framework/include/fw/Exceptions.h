// Framework exceptions. They are thrown by value and caught by reference:
//   try { ... } catch (const CException& e) { ... }
// Memory exhaustion is std::bad_alloc, which CMemoryException names.
#pragma once

#include <exception>
#include <new>
#include <string>

#include "fw/Object.h"

class CException : public CObject, public std::exception {
    DECLARE_DYNAMIC(CException)
public:
    CException() = default;
    CException(const CException&) = default;
    CException& operator=(const CException&) = default;
    ~CException() override = default;

    // Copies the message text into lpszError (at most nMaxError bytes with the terminating null).
    // Returns FALSE when there is no text; pnHelpContext, when given, is set to 0.
    virtual BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) const;
    // The message text; empty for the plain base.
    virtual std::string GetMessageText() const;

    const char* what() const noexcept override;

private:
    mutable std::string m_what;
};

// An argument outside what the operation accepts: a null list position, an index outside an array,
// an incomplete chain description.
class CInvalidArgException : public CException {
    DECLARE_DYNAMIC(CInvalidArgException)
public:
    CInvalidArgException() = default;
    explicit CInvalidArgException(std::string message) : m_message(std::move(message)) {}
    std::string GetMessageText() const override;

private:
    std::string m_message;
};

using CMemoryException = std::bad_alloc;

[[noreturn]] void AfxThrowInvalidArgException();
[[noreturn]] void AfxThrowMemoryException();

namespace fw {
[[noreturn]] void ThrowInvalidArg(const std::string& message);
} // namespace fw
