// Temporary folders and small files of the importer tests.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// Gives each test its own folder under the system's temporary directory, emptied before the test
// and removed after it, with helpers that write and read files there byte for byte. A derived
// fixture that overrides SetUp must call this one first, because Path and Write build on the
// folder name set there.
class ImportTempDir : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process number keeps runs of the same test in other build trees apart.
        m_dir = std::filesystem::temp_directory_path() /
                ("machimport_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" +
                 std::to_string(static_cast<long>(getpid())));
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    std::string Path(const std::string& name) const { return (m_dir / name).string(); }
    std::string Write(const std::string& name, const std::string& bytes) const {
        // The stream is flushed and closed as the function returns, so the caller can hand the
        // path straight to an importer.
        std::ofstream out(Path(name), std::ios::binary);
        out << bytes;
        return Path(name);
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::filesystem::path m_dir;
};
