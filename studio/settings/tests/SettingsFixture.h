// A settings test on a real project: the sample mill post loaded into a document that is the active
// project, message boxes answered from a script.
#pragma once

#include "core/QuintarDoc.h"
#include "core/Runs.h"
#include "core/Services.h"
#include "core/StudioState.h"
#include "core/StudioStrings.h"
#include "settings/protocol/SettingsProtocol.h"

#include "StudioTestFolder.h"

#include "fw/Reporter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

class SettingsFixture : public testing::Test {
protected:
    SettingsFixture() {
        quintar::RegisterStudioStrings();
        quintar::settings::RegisterSettingsStrings();
        quintar::Studio() = quintar::StudioGlobals();
        quintar::WizardState() = quintar::NewPostWizardState();
        quintar::SetActiveProjectSource([this] { return &doc; });
        Load(SAMPLES_DIR "/mill3x.prj");
    }
    ~SettingsFixture() override { quintar::SetActiveProjectSource(nullptr); }

    void Load(const char* path) {
        doc.LoadProject(path, path);
        quintar::Studio().projectModified = 0;
    }
    GlVar Ctx() const { return doc.Context(); }

    ZelMacro* Macro(const char* name) const {
        ZelMacro* first = ZelAPI_POST_GetStPntm(Ctx());
        return first ? ZelAPI_POST_GetMacPntp(first, name, 0, 0) : nullptr;
    }
    // The macro's lines, one a line; empty when there is no such macro.
    std::string Lines(const char* name) const {
        std::string out;
        ZelMacro* m = Macro(name);
        for (ZelLine* l = m ? m->first : nullptr; l; l = l->next) {
            out += l->text ? l->text : "";
            out += "\n";
            if (l == m->last) break;
        }
        return out;
    }
    void Unload(const char* name) {
        if (ZelMacro* m = Macro(name)) ZelAPI_POST_MacUnld(Ctx(), m);
    }
    void UnloadAll() {
        while (ZelMacro* m = ZelAPI_POST_GetStPntm(Ctx()))
            ZelAPI_POST_MacUnld(Ctx(), m);
    }
    // Replaces the body of a macro by the given lines (head and last line kept).
    void SetBody(const char* name, std::initializer_list<const char*> body) {
        ZelMacro* m = Macro(name);
        ASSERT_TRUE(m);
        while (m->first->next && m->first->next != m->last)
            ZelAPI_POST_MacDeLine(Ctx(), m->first->next);
        ZelLine* at = m->first;
        for (const char* line : body)
            at = ZelAPI_POST_MacAlin(at, line);
    }
    // Empty start-up macros of both modes (the emulator sample has none).
    void AddEmulatorInit() {
        ZelAPI_POST_SetMacType(Ctx(), 1);
        ZelAPI_POST_MacAddStat(Ctx(), "INIT/*", 1, 1, 1, 1, nullptr);
        ZelAPI_POST_MacAddStat(Ctx(), "RETURN", 1, 1, 9, 2, nullptr);
        ZelAPI_POST_SetMacType(Ctx(), 2);
        ZelAPI_POST_MacAddStat(Ctx(), "INIT_REVPOST/*", 1, 1, 1, 1, nullptr);
        ZelAPI_POST_MacAddStat(Ctx(), "RETURN", 1, 1, 9, 2, nullptr);
        ZelAPI_POST_SortMac(Ctx());
        ZelAPI_POST_SetMacType(Ctx(), 1);
    }
    // The sample CL file posted through the execute pane.
    std::string Post(const char* apt = SAMPLES_DIR "/mill3x.apt") {
        const std::string out = folder.Path("out.nc");
        quintar::RunController runs;
        runs.state.projectLoaded = 1;
        runs.state.workspaceMode = quintar::kExecute;
        runs.panes.inputFile = apt;
        runs.panes.outputFile = out.c_str();
        runs.StartWithoutDebugging(&doc);
        return StudioTestFolder::Read(out);
    }

    StudioTestFolder folder;
    fw::RecordingReporter boxes;
    quintar::CQuintarDoc doc;
};

// The NC of a case against its reviewed golden file; ZEL_UPDATE_SETTINGS_GOLDEN=1 writes the file
// (review the difference to the sample's NC line by line before keeping it).
inline void ExpectGoldenNc(const std::string& nc, const std::string& name) {
    const std::string path = std::string(SETTINGS_GOLDEN) + "/" + name + ".nc";
    if (std::getenv("ZEL_UPDATE_SETTINGS_GOLDEN")) {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (f) {
            std::fwrite(nc.data(), 1, nc.size(), f);
            std::fclose(f);
        }
    }
    EXPECT_EQ(nc, StudioTestFolder::Read(path)) << name;
}
