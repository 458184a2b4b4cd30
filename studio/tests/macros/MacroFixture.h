// The sample project open as the active project, with the studio's and the macro tools' texts and
// a recording reporter for the boxes.
#pragma once

#include "core/QuintarDoc.h"
#include "core/Services.h"
#include "core/StudioState.h"
#include "core/StudioStrings.h"
#include "debugger/EngineInterface.h"
#include "macros/MacroStrings.h"

#include "fw/Reporter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class MacroFixture : public testing::Test {
protected:
    MacroFixture() {
        quintar::RegisterStudioStrings();
        quintar::RegisterMacroStrings();
        // The globals outlive a single test, so each one starts from fresh values; a changed
        // emulatorMode would otherwise reach the next test.
        quintar::Studio() = quintar::StudioGlobals();
        doc.LoadProject(SAMPLES_DIR "/mill3x.prj", SAMPLES_DIR "/mill3x.prj");
        quintar::SetActiveProjectSource([this] { return &doc; });
    }
    // The source set in the constructor captures this, so it is taken away before doc is
    // destroyed.
    ~MacroFixture() override { quintar::SetActiveProjectSource({}); }

    GlVar Context() const { return doc.Context(); }
    ZelMacro* Macro(const char* name) const { return quintar::FindMacroOfMode(Context(), name); }
    // Ends at the macro's last line even if the chain runs on behind it; a line without text gives
    // an empty string.
    static std::vector<std::string> Lines(const ZelMacro* m) {
        std::vector<std::string> lines;
        for (const ZelLine* l = m ? m->first : nullptr; l; l = l->next) {
            lines.push_back(l->text ? l->text : "");
            if (l == m->last) break;
        }
        return lines;
    }
    // Numbers count from 1, the head line; a number past the end gives null.
    static ZelLine* LineAt(const ZelMacro* m, int number) {
        ZelLine* l = m ? m->first : nullptr;
        for (int i = 1; l && i < number; ++i)
            l = l->next;
        return l;
    }

    // Declared before doc, so it exists for as long as doc does.
    fw::RecordingReporter reporter;
    quintar::CQuintarDoc doc;
};
