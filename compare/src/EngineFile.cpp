#include "EngineFile.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "fw/Paths.h"
#include "zel/zelxx.h"

namespace tamrel {

namespace {

// A report run killed between closing its temporary file and renaming it left "<report>.tmp-<pid>-<n>",
// one killed while the stream put that temporary in place left the stream's finished link
// ".<report>.tmp-<pid>-<n>.<pid>-<k>"; the next report of that name removes those whose process is gone.
void RemoveLeftTemporaries(const std::string& path) {
    const std::filesystem::path target(path);
    const std::string prefix = target.filename().string() + ".tmp-";
    std::error_code ec;
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        size_t at = 0; // a stream's link has a dot before the prefix
        if (name.compare(0, prefix.size(), prefix) != 0) {
            if (name[0] != '.' || name.compare(1, prefix.size(), prefix) != 0) continue;
            at = 1;
        }
        const long pid = std::strtol(name.c_str() + at + prefix.size(), nullptr, 10);
        if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH && entry.is_regular_file(ec))
            std::filesystem::remove(entry.path(), ec);
    }
}

} // namespace

EngineFileWriter::EngineFileWriter(GlVar ctx, std::string path)
    : m_ctx(ctx), m_path(fw::ToNativePath(path.c_str()).GetString()) {
    RemoveLeftTemporaries(m_path);
    static std::atomic<unsigned> serial{0};
    m_temp = m_path + ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(++serial);
    zel::SkipErrorGuard quiet(m_ctx);
    m_stream = ZelAPI_POST_SiOpen(m_ctx, m_temp.c_str(), "w", 20480, 1, 0);
}

EngineFileWriter::~EngineFileWriter() {
    Discard();
}

bool EngineFileWriter::Write(const char* text, const char* lineEnd) {
    if (!m_stream) return false;
    int one = 1, status = 0;
    if (!ZelAPI_POST_SioWrite(m_stream, text, &one, lineEnd, nullptr, &status) || status != 0) m_ok = false;
    return m_ok;
}

bool EngineFileWriter::Commit() {
    if (!m_stream) return false;
    zel::SkipErrorGuard quiet(m_ctx);
    bool closed = ZelAPI_POST_SioClose(m_ctx, m_temp.c_str()) != 0;
    m_stream = nullptr;
    if (!m_ok || !closed || std::rename(m_temp.c_str(), m_path.c_str()) != 0) {
        std::remove(m_temp.c_str());
        return false;
    }
    return true;
}

void EngineFileWriter::Discard() {
    if (!m_stream) return;
    zel::SkipErrorGuard quiet(m_ctx);
    ZelAPI_POST_SioClose(m_ctx, m_temp.c_str());
    m_stream = nullptr;
    std::remove(m_temp.c_str());
}

} // namespace tamrel
