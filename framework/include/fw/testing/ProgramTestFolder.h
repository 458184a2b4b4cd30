// Tests of the programs: a private folder for one test, with XDG_CONFIG_HOME pointing into it and
// ZELDIR_POST_INI unset while the object lives; the program's settings store is reopened there.
#pragma once

#include "fw/Settings.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

class ProgramTestFolder {
public:
    // program: the settings store's program name; prefix: the start of the folder's name.
    ProgramTestFolder(const char* program, const char* prefix) {
        std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
        m_root = ::mkdtemp(pattern.data());
        Save("XDG_CONFIG_HOME", m_config);
        Save("ZELDIR_POST_INI", m_ini);
        ::setenv("XDG_CONFIG_HOME", (m_root + "/config").c_str(), 1);
        ::unsetenv("ZELDIR_POST_INI");
        fw::SetSettingsProgramName("");
        fw::SetSettingsProgramName(program);
    }
    ~ProgramTestFolder() {
        fw::SetSettingsProgramName("");
        Restore("XDG_CONFIG_HOME", m_config);
        Restore("ZELDIR_POST_INI", m_ini);
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }
    ProgramTestFolder(const ProgramTestFolder&) = delete;
    ProgramTestFolder& operator=(const ProgramTestFolder&) = delete;

    const std::string& Root() const { return m_root; }
    std::string Path(const std::string& name) const { return m_root + "/" + name; }
    std::string Write(const std::string& name, const std::string& text) const {
        const std::string path = Path(name);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

private:
    static void Save(const char* name, std::optional<std::string>& slot) {
        if (const char* v = std::getenv(name)) slot = v;
    }
    static void Restore(const char* name, const std::optional<std::string>& slot) {
        if (slot)
            ::setenv(name, slot->c_str(), 1);
        else
            ::unsetenv(name);
    }

    std::string m_root;
    std::optional<std::string> m_config;
    std::optional<std::string> m_ini;
};
