// A small post (COOLNT calls HELPER, both with locals) open as the active project, with its input
// file and the run's files in a private folder; the debugger's hooks are cleared around each test.
#pragma once

#include "core/QuintarDoc.h"
#include "core/Services.h"
#include "core/StudioState.h"
#include "core/StudioStrings.h"
#include "debugger/DebuggerCore.h"
#include "debugger/EngineInterface.h"

#include "fw/Reporter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

class DebuggerFixture : public testing::Test {
protected:
    DebuggerFixture() {
        quintar::RegisterStudioStrings();
        quintar::RegisterDebuggerStrings();
        quintar::Studio() = quintar::StudioGlobals();
        quintar::Debugger() = quintar::DebuggerState();
        quintar::DebuggerHooks() = quintar::DebuggerShell();
        char tmpl[] = "/tmp/zeldbgXXXXXX";
        dir = mkdtemp(tmpl);
        doc.LoadProject(FIXTURE_DIR "/debugpost.prj", FIXTURE_DIR "/debugpost.prj");
        quintar::SetActiveProjectSource([this] { return &doc; });
        ZelAPI_POST_SetClName(Context(), FIXTURE_DIR "/debugpost.apt");
        ZelAPI_POST_SetTapeName(Context(), (dir + "/out.nc").c_str());
        quintar::RegisterDebuggerCallbacks(true);
    }
    ~DebuggerFixture() override {
        quintar::RegisterDebuggerCallbacks(false);
        quintar::DebuggerHooks() = quintar::DebuggerShell();
        quintar::SetActiveProjectSource({});
        std::filesystem::remove_all(dir);
    }

    GlVar Context() const { return doc.Context(); }
    ZelMacro* Macro(const char* name) const { return quintar::FindMacroOfMode(Context(), name); }
    // The line record of a 1-based line of a macro.
    static ZelLine* LineAt(const ZelMacro* m, int number) {
        ZelLine* l = m ? m->first : nullptr;
        for (int i = 1; l && i < number; ++i)
            l = l->next;
        return l;
    }
    // "MACRO/*:line text" of the statement about to run.
    std::string Where() const {
        GlVar ctx = Context();
        std::string text = ctx->run->curLine && ctx->run->curLine->text ? ctx->run->curLine->text : "";
        const size_t start = text.find_first_not_of(' ');
        text = start == std::string::npos ? "" : text.substr(start);
        return std::string(quintar::MacroCommandText(ctx->run->curMacro).GetString()) + ":" + text;
    }

    fw::RecordingReporter reporter;
    std::string dir;
    quintar::CQuintarDoc doc;
};
