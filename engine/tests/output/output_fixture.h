// A context with a small controller built in code, macros run through the interpreter between
// BeginOutput and EndOutput, and the NC and list files read back.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "../lang/macro_fixture.h"
#include "base/heap.h"
#include "base/streams.h"
#include "core/callbacks.h"
#include "lang/env.h"
#include "post/output.h"
#include "project/controller.h"
#include "project/store.h"

namespace outtest {

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class OutputFixture : public langtest::LangFixture {
protected:
    void SetUp() override {
        LangFixture::SetUp();
        char tmpl[] = "/tmp/zel_output_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        tapePath = dir + "/out.nc";
        listPath = dir + "/out.lis";
        journal().clear();
        ZelAPI_LoadJournalCallback(&OutputFixture::OnJournal);
    }
    void TearDown() override {
        ZelAPI_LoadJournalCallback(nullptr);
        LangFixture::TearDown();
        std::filesystem::remove_all(dir);
    }

    // A register with the format 4.3, decimal point, no zeros, modal; tweak changes it.
    template <class F>
    ZelRegister* Reg(const char* name, F tweak) {
        ZelRegister* r = zel::project::AddRegister(ctx, name);
        ZelFormat* f = r->format;
        zel::TextFree(f->unitIn);
        zel::TextFree(f->unitOut);
        f->unitIn = zel::TextDup("MM");
        f->unitOut = zel::TextDup("MM");
        f->intDigits = 4;
        f->decDigits = 3;
        f->decPoint = 'Y';
        f->lead = f->trail = 'N';
        f->sign = f->incr = f->limitMin = f->limitMax = 'N';
        f->minimum = -9999;
        f->maximum = 9999;
        f->decChar = '.';
        f->intDec = 'F';
        r->modal = 1;
        tweak(r);
        return r;
    }
    ZelRegister* Reg(const char* name) {
        return Reg(name, [](ZelRegister*) {});
    }
    // "G.M.CODE" with the code's USE list.
    ZelFunction* Code(const char* path, const char* use = nullptr) {
        EXPECT_TRUE(zel::project::AddMode(ctx, path));
        std::string p = path;
        ZelFunction* f = zel::project::FindFunction(ctx, p.substr(p.rfind('.') + 1).c_str());
        if (use) {
            zel::project::SetUseList(ctx, f, use);
            zel::project::ResolveUseLists(ctx, f);
        }
        return f;
    }

    // Runs the body lines as one macro in a fresh run; returns the NC text.
    std::string Post(const std::string& body, bool withList = false, const std::function<void()>& during = {}) {
        return Post(Add("TEST/*\n" + body + "\nRETURN"), withList, during);
    }
    // Runs the macro (made by Add) in a fresh run; returns the NC text.
    std::string Post(ZelMacro* m, bool withList = false, const std::function<void()>& during = {}) {
        zel::lang::ResetGlobals(ctx);
        zel::lang::BeginRun(ctx);
        ZelStream* tape = zel::StreamOpen(ctx, tapePath.c_str(), "w");
        ZelStream* list = withList ? zel::StreamOpen(ctx, listPath.c_str(), "w") : nullptr;
        zel::post::BeginOutput(ctx, tape, list);
        ctx->run->running = 1;
        zel::lang::RunMacro(ctx, m, nullptr);
        if (during) during();
        ctx->run->running = 0;
        zel::post::EndOutput(ctx, true);
        zel::StreamCloseHandle(tape);
        if (list) zel::StreamCloseHandle(list);
        return ReadFile(tapePath);
    }

    static std::vector<std::string>& journal() {
        static std::vector<std::string> j;
        return j;
    }
    static void OnJournal(const char* text) { journal().push_back(text); }

    std::string dir, tapePath, listPath;
};

}  // namespace outtest
