// A private configuration folder for one test: XDG_CONFIG_HOME points into a fresh temporary folder
// while the object lives, and the program's settings store is reopened there.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "fw/Settings.h"

class TempConfig {
public:
    TempConfig() {
        std::string pattern = (std::filesystem::temp_directory_path() / "fwapp-XXXXXX").string();
        m_root = ::mkdtemp(pattern.data());
        const char* old = std::getenv("XDG_CONFIG_HOME");
        m_hadOld = old != nullptr;
        if (old) m_old = old;
        ::setenv("XDG_CONFIG_HOME", m_root.c_str(), 1);
        fw::SetSettingsProgramName("");
        fw::SetSettingsProgramName("FwAppTest");
    }
    ~TempConfig() {
        fw::SetSettingsProgramName(""); // flushes and drops the store of this folder
        if (m_hadOld)
            ::setenv("XDG_CONFIG_HOME", m_old.c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }
    TempConfig(const TempConfig&) = delete;
    TempConfig& operator=(const TempConfig&) = delete;

    const std::string& Root() const { return m_root; }
    std::string File(const char* name) const { return m_root + "/" + name; }

    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void Write(const std::string& path, const std::string& bytes) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }

private:
    std::string m_root;
    std::string m_old;
    bool m_hadOld = false;
};
