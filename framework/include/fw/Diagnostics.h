// One sink for developer traces and system error texts; stderr unless a program or a test binds another.
#pragma once

#include <string>

#include "fw/String.h"

namespace fw {

class DiagnosticsSink {
public:
    virtual ~DiagnosticsSink() = default;
    virtual void Write(const char* text) = 0;
};

// Binds the sink that receives every trace; null goes back to stderr. Returns the previous sink.
DiagnosticsSink* SetDiagnosticsSink(DiagnosticsSink* sink);

// Sends the text as it is (no line end is added).
void Trace(const char* text);
void TraceFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The system's text for an errno value, in English whatever the locale.
CString SystemErrorText(int errnum);
// "<context>: <system text>\n" to the sink.
void TraceSystemError(const char* context, int errnum);

// Collects everything traced while it lives; binds itself on construction, restores the previous sink.
class DiagnosticsCapture : public DiagnosticsSink {
public:
    DiagnosticsCapture();
    ~DiagnosticsCapture() override;
    DiagnosticsCapture(const DiagnosticsCapture&) = delete;
    DiagnosticsCapture& operator=(const DiagnosticsCapture&) = delete;

    void Write(const char* text) override { m_text += text; }
    const std::string& Text() const { return m_text; }
    void Clear() { m_text.clear(); }

private:
    std::string m_text;
    DiagnosticsSink* m_previous;
};

} // namespace fw

void OutputDebugString(const char* text);
void OutputDebugStringA(const char* text);
