// A fresh folder per test, removed afterwards.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

class TempFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "fwio-XXXXXX").string();
        // mkdtemp writes the real name over the X's in `tmpl`, so the path may be stored only
        // after this call.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        m_dir = tmpl;
    }
    void TearDown() override {
        std::error_code ec;
        // A test may have taken the folder's write permission away, and without it the entries
        // could not be removed. The error code overloads keep a failed clean-up from throwing.
        std::filesystem::permissions(m_dir, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(m_dir, ec);
    }

    std::string Path(const std::string& rel) const { return (m_dir / rel).string(); }

    void WriteBytes(const std::string& rel, const std::string& bytes) const {
        // Makes missing parent folders, so a test can write to a nested name directly.
        std::filesystem::create_directories((m_dir / rel).parent_path());
        std::ofstream(m_dir / rel, std::ios::binary) << bytes;
    }

    // A file that cannot be opened reads as an empty string.
    std::string ReadBytes(const std::string& rel) const {
        std::ifstream in(m_dir / rel, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Names in the folder, to see that no temporary file was left behind.
    std::size_t EntryCount() const {
        // Counts the top level only, folders included.
        return static_cast<std::size_t>(
            std::distance(std::filesystem::directory_iterator(m_dir), std::filesystem::directory_iterator()));
    }

    std::filesystem::path m_dir;
};
