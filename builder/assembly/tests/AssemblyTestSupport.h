// A recording page view and box worlds for the assembly and measure tests.
#pragma once

#include <array>
#include <cmath>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "BuilderTestSupport.h"
#include "assembly/PickStepMachine.h"

#include "vexel/3dObjectMesh.h"

// Stands in for the page view by storing what it is told and answering dialogs from values a test
// sets beforehand. The row and control maps keep just the latest state, while messages and
// questions pile up in order until a test clears them. The box helpers place cubes in the test
// world, turn a local point into the face and point numbers a pick needs, and read back world
// positions.
class RecordingView : public dravik::CPickPageView {
public:
    void SetLed(int row, dravik::LedColour colour, bool lit) override { leds[row] = {colour, lit}; }
    void SetLabelBold(int row, bool bold) override { bolds[row] = bold; }
    void EnableControl(int control, bool enable) override { enabled[control] = enable; }
    void SetStatusText(const CString& text) override { status = text.GetString(); }
    void ShowMessage(const CString& text) override { messages.push_back(text.GetString()); }
    bool AskYesNo(const CString& text) override {
        questions.push_back(text.GetString());
        return answer;
    }
    // Answers queued by the test; none left: the dialog is cancelled.
    bool EditTypedValue(double xyz[3]) override {
        // Counted before the early returns, so cancelled dialogs count too.
        ++typedDialogs;
        if (typed.empty()) return false;
        std::optional<std::array<double, 3>> next = typed.front();
        typed.pop_front();
        // A queued nullopt cancels one dialog: it is used up and xyz stays untouched.
        if (!next) return false;
        for (int i = 0; i < 3; ++i)
            xyz[i] = (*next)[i];
        return true;
    }

    std::map<int, std::pair<dravik::LedColour, bool>> leds;
    std::map<int, bool> bolds;
    // Reading an unset control with [] gives false, the same as a disabled one.
    std::map<int, bool> enabled;
    std::string status;
    std::vector<std::string> messages;
    std::vector<std::string> questions;
    // Stays in force for later questions until a test changes it.
    bool answer = true;
    std::deque<std::optional<std::array<double, 3>>> typed;
    int typedDialogs = 0;
};

class BoxWorldTest : public ActiveDocumentTest {
protected:
    // A 2 x 2 x 2 box placed in the world.
    C3dObjectCube* Box(const char* name, double x, double y, double z, C3dObject* parent = nullptr,
                       double rz = 0) {
        auto* box = static_cast<C3dObjectCube*>(Add(new C3dObjectCube, name, parent));
        box->SetOrigin(x, y, z, 0, 1);
        box->SetRotation(0, 0, rz, 0, 1);
        box->Initialize(&World());
        box->UpDateRotMatWorld();
        box->UpdateRotEngMatWorld();
        return box;
    }
    // A face of the box that holds an attachment point at local (x, y, z), and that point's number.
    struct FacePick {
        int face = -1, point = -1;
    };
    // Faces are searched in ascending order, so a point held by several faces yields the lowest
    // face number.
    static FacePick PickAt(C3dObjectCube* box, double x, double y, double z) {
        for (int g = 0; g < 6; ++g)
            for (int n = 0; n < 64; ++n) {
                double p[3];
                // A refused index ends this face and the search goes on with the next.
                if (!box->GetAttachmentCoords(g, n, p)) break;
                if (std::fabs(p[0] - x) < 1e-9 && std::fabs(p[1] - y) < 1e-9 && std::fabs(p[2] - z) < 1e-9)
                    return {g, n};
            }
        // Does not stop the test: the caller goes on with face -1 and point -1.
        ADD_FAILURE() << "no attachment point there";
        return {};
    }
    static void WorldOrigin(C3dObject* o, double out[3]) {
        double m[4][4];
        o->GetTransformMatrix(m, 1);
        // The translation is in the fourth column, m[0..2][3].
        for (int i = 0; i < 3; ++i)
            out[i] = m[i][3];
    }
    // As a base member it outlives the members of derived fixtures, such as a tool given its
    // address.
    RecordingView view;
};
