// A context with a temporary folder, emulator projects written as project files, and the error
// callback and journal recorded.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "zelapi.h"

namespace emutest {

inline std::vector<std::string>& Errors() {
    static std::vector<std::string> e;
    return e;
}
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
}
inline void OnError(const char*, const char* text) { Errors().push_back(text); }
inline void OnJournal(const char* text) { Journal().push_back(text); }

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A project file of the emulator: the sections given, after the project section.
inline std::string CeProject(const std::string& sections) {
    return "#ZELPROJECT 1.0\n\n[project]\nkind = emulator\nname = \"test\"\ncldataType = 4\n\n" + sections;
}

// "[macro "HEAD"]" section of an emulator macro from its lines (head first, RETURN last).
inline std::string CeMacro(const std::vector<std::string>& lines) {
    std::string s = "[macro \"" + lines.front() + "\"]\nflags = 0x00000002\ninclude = ~\nlines <<\n";
    for (const std::string& l : lines) s += "|" + l + "\n";
    return s + ">>\n\n";
}

class EmuFixture : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/zelemuXXXXXX";
        dir = mkdtemp(tmpl);
        ctx = ZelAPI_CreatGlobalVar();
        ZelAPI_POST_Initial(ctx, 0, nullptr);
        Errors().clear();
        Journal().clear();
        ZelAPI_LoadErrorCallback(OnError);
        ZelAPI_LoadJournalCallback(OnJournal);
    }
    void TearDown() override {
        ZelAPI_LoadErrorCallback(nullptr);
        ZelAPI_LoadJournalCallback(nullptr);
        ZelAPI_DeleteGlobalVar(ctx);
        std::system(("rm -rf " + dir).c_str());
    }
    std::string Write(const std::string& name, const std::string& text) const {
        std::string path = dir + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // The reverse post of nc by the project text; the APT written.
    std::string Reverse(const std::string& project, const std::string& nc, int* result = nullptr) {
        std::string prj = Write("emu.ce", project);
        std::string in = Write("in.nc", nc);
        std::string out = dir + "/out.apt";
        int r = ZelAPI_RunRevPost(prj.c_str(), in.c_str(), out.c_str(), 4, 0, 0, ctx);
        if (result) *result = r;
        return ReadFile(out);
    }
    // Errors shown during the run, without the closing count.
    std::vector<std::string> Shown() const {
        std::vector<std::string> out;
        for (std::string e : Errors()) {
            if (e.find(" errors, ") != std::string::npos) continue;
            for (size_t at; (at = e.find(dir + "/")) != std::string::npos;) e.erase(at, dir.size() + 1);
            out.push_back(e);
        }
        return out;
    }

    GlVar ctx = nullptr;
    std::string dir;
};

}  // namespace emutest
