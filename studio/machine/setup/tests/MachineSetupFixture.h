// A machine setup test on a real project: the sample mill post with the vertical template machine
// loaded, the active project of the studio, message boxes recorded.
#pragma once

#include "SettingsFixture.h"

#include "controller/MemberRegisterList.h"
#include "core/MachineLoad.h"
#include "machine/setup/MachineGrid.h"

#include "zelrec.h"

#include <string>
#include <vector>

class MachineSetupFixture : public SettingsFixture {
protected:
    MachineSetupFixture() {
        quintar::machine::RegisterMachineSetupStrings();
        quintar::controller::ConnectMemberRegisterList();
        LoadMachine("vertical.zelmdl");
    }
    void LoadMachine(const char* file) {
        const std::string path = std::string(SAMPLES_DIR) + "/mchfiles/" + file;
        ASSERT_TRUE(quintar::LoadMachineModelFile(doc, path.c_str(), quintar::kMachineModelFile)) << path;
        quintar::Studio().projectModified = 0;
    }
    ZelComponent* Component(const char* name) const { return ZelAPI_POST_gPpicec(Ctx(), name); }
    ZelAxis* Axis(const char* name) const { return ZelAPI_POST_gEngin(Ctx(), name); }
    std::vector<std::string> ComponentOrder() const {
        std::vector<std::string> out;
        for (ZelComponent* c = Ctx()->mach->components; c; c = c->next) out.push_back(c->name ? c->name : "");
        return out;
    }
    std::vector<std::string> AxisNames() const {
        std::vector<std::string> out;
        for (ZelAxis* a = Ctx()->mach->axes; a; a = a->next) out.push_back(a->name ? a->name : "");
        return out;
    }
    // The project as the engine saves it.
    std::string Saved() {
        const std::string path = folder.Path("saved.prj");
        EXPECT_TRUE(doc.SaveProject(path.c_str()));
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};
