#include "FuzzSupport.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "fw/Reporter.h"

namespace fuzz {
namespace {

class SilentReporter : public fw::Reporter {
public:
    int ShowMessageBox(fw::MessageBoxRequest& request) override {
        switch (request.type & MB_TYPEMASK) {
        case MB_YESNO:
        case MB_YESNOCANCEL:
            return IDYES;
        default:
            return IDOK;
        }
    }
};

} // namespace

const std::string& ScratchFolder() {
    // Kept for the whole process: the exit handler below still needs it.
    static const std::string* const folder = [] {
        const char* base = getenv("TMPDIR");
        std::string templ = std::string(base && *base ? base : "/tmp") + "/zel-fuzz-XXXXXX";
        if (!mkdtemp(templ.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        // A run that ends normally takes its folder along (a crash leaves it for the post-mortem).
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(ScratchFolder(), ec);
        });
        return new std::string(templ + "/");
    }();
    return *folder;
}

std::string WriteInput(const std::string& name, const uint8_t* data, size_t size) {
    const std::string path = ScratchFolder() + name;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        std::perror(path.c_str());
        std::abort();
    }
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n <= 0) std::abort();
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    return path;
}

void Quiet() {
    static SilentReporter reporter;
    fw::SetReporter(&reporter);
    // The readers look for the files a model names below the current folder too: keep it small.
    if (chdir(ScratchFolder().c_str()) != 0) std::perror("chdir");
}

std::string SourcePath(const char* relative) {
    return std::string(ZEL_SOURCE_DIR) + "/" + relative;
}

} // namespace fuzz
