/*
 * Sends diagnostic text to the one installed sink, or to stderr when there is none. A single mutex
 * covers both the sink pointer and the write, so messages from several threads do not mix and a
 * sink cannot be swapped out in mid-write. A sink's Write must therefore not call Trace or
 * SetDiagnosticsSink itself.
 */
#include "fw/Diagnostics.h"

#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <locale.h>
#include <mutex>

namespace {

std::mutex& SinkMutex() {
    // A function-local static is built on first use, so tracing also works from initializers of
    // other globals.
    static std::mutex m;
    return m;
}

fw::DiagnosticsSink*& CurrentSink() {
    static fw::DiagnosticsSink* sink = nullptr;
    return sink;
}

} // namespace

fw::DiagnosticsSink* fw::SetDiagnosticsSink(DiagnosticsSink* sink) {
    std::lock_guard lock(SinkMutex());
    DiagnosticsSink* previous = CurrentSink();
    CurrentSink() = sink;
    return previous;
}

void fw::Trace(const char* text) {
    if (!text) return;
    std::lock_guard lock(SinkMutex());
    if (DiagnosticsSink* sink = CurrentSink()) {
        sink->Write(text);
    } else {
        std::fputs(text, stderr);
        std::fflush(stderr);
    }
}

void fw::TraceFormat(const char* format, ...) {
    va_list args;
    va_start(args, format);
    // Formatted before Trace takes the lock, which keeps the locked part short.
    const std::string text = FormatCV(format, args);
    va_end(args);
    Trace(text.c_str());
}

CString fw::SystemErrorText(int errnum) {
    // strerror follows LC_MESSAGES; texts in logs and message boxes stay in the C locale.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    if (cLocale) return CString(strerror_l(errnum, cLocale));
    return CString(std::strerror(errnum));
}

void fw::TraceSystemError(const char* context, int errnum) {
    TraceFormat("%s: %s\n", context ? context : "", SystemErrorText(errnum).GetString());
}

fw::DiagnosticsCapture::DiagnosticsCapture() : m_previous(SetDiagnosticsSink(this)) {}

fw::DiagnosticsCapture::~DiagnosticsCapture() {
    // Puts back the sink found at construction, so nested captures must end in reverse order.
    SetDiagnosticsSink(m_previous);
}

void OutputDebugString(const char* text) {
    fw::Trace(text);
}

void OutputDebugStringA(const char* text) {
    fw::Trace(text);
}
