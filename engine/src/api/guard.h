// Shared by the extern "C" wrappers: argument checks and exception barriers.
#pragma once

#include <exception>
#include <new>

#include "core/context.h"
#include "core/messages.h"

namespace zel {

inline void ReportException(const char* function) noexcept {
    try {
        throw;
    } catch (const std::bad_alloc&) {
        try { Raise(CurrentContext(), kMsgInternal, {function, "out of memory"}); } catch (...) {}
    } catch (const std::exception& e) {
        try { Raise(CurrentContext(), kMsgInternal, {function, e.what()}); } catch (...) {}
    } catch (...) {
        try { Raise(CurrentContext(), kMsgInternal, {function, "unknown failure"}); } catch (...) {}
    }
}

// Runs body; any exception becomes message 60 and the failure value.
template <class R, class F>
R Guard(const char* function, R failure, F&& body) noexcept {
    try {
        return body();
    } catch (...) {
        ReportException(function);
        return failure;
    }
}

template <class F>
void GuardVoid(const char* function, F&& body) noexcept {
    try {
        body();
    } catch (...) {
        ReportException(function);
    }
}

// Message 1 naming the function; returns the failure value.
template <class R>
R BadArgument(const char* function, R failure) noexcept {
    try { InvalidArgument(function); } catch (...) {}
    return failure;
}
inline void BadArgument(const char* function) noexcept {
    try { InvalidArgument(function); } catch (...) {}
}

}  // namespace zel
