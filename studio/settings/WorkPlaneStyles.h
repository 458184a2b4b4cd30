// "Work Plane" by controller style: the work-plane function, its rotation definition and order,
// the rotation values and options, stored as GLOBAL.WPLANE_* variables and the WPLANE.ON/OFF codes.
#pragma once

#include "settings/SettingsDialog.h"

#include <string>
#include <vector>

namespace quintar::settings {

struct RotaryAxisInfo {
    ZelAxis* axis = nullptr;
    std::string name;
    double dir[3] = {0, 0, 0};
    double minimum = 0, maximum = 0, increment = 0;
};

// Up to three rotary axes of the machine that output, not slaves, from the last component back.
std::vector<RotaryAxisInfo> CollectRotaryAxes(GlVar ctx);

class CWorkPlaneNew : public SettingsDialog {
public:
    static constexpr int kTemplate = 609;
    static constexpr int kCommand = 34235;
    enum Style { Fanuc, Heidenhain, HeidenhainIso, Siemens, UserDefined };
    static const std::vector<std::string>& StyleNames();
    static const std::vector<std::string>& RotationDefinitions(); // "By Vector", "By axis name", "Automatic"

    CWorkPlaneNew();

    int available = 0;
    std::vector<ModeField> codes; // ON, OFF
    ModeField& On() { return codes[0]; }
    ModeField& Off() { return codes[1]; }
    int style = 0;
    int function = 0;
    std::vector<std::string> functions; // the style's list
    int rotationDefinition = 1;
    int rotationDirection = 3;
    std::vector<std::string> orders;
    double vectors[3][3] = {};
    double minimum[3] = {}, maximum[3] = {}, increment[3] = {};
    std::string names[3];
    int frame = 0, onlyHead = 0, moveAxes = 0, rtcp = 0, nullOut = 0, nullWithTableRotation = 0;
    std::vector<RotaryAxisInfo> rotaryAxes;

    // What the view enables.
    bool vectorsEditable = false, orderShown = true, orderEnabled = true, rotationDefinitionEnabled = true;
    bool valuesEnabled = true, namesEnabled = false, frameEnabled = false;
    bool optionEnabled[3] = {false, false, false};

    // A stored function its style does not list: written back as it was.
    std::string unlistedFunction;

    std::string FunctionText() const;
    void OnStyleChanged();
    void OnFunctionChanged();
    void OnRotationDefinitionChanged();
    void OnRotationDirectionChanged();

    void FillFunctionList(int newStyle);
    void SetupByAxisName();
    void SetupByVector();
    void SetupAutomatic();
    void ApplyFunctionDefaults();
    void ApplyFunctionOptions();
    void SetupPlaneAxial();
    void SetVectorsFromOrder(const std::string& order);
    void SetFunctionCodes(const std::string& functionText);

protected:
    void Read(GlVar ctx) override;
    bool Write(GlVar ctx) override;
};

} // namespace quintar::settings
