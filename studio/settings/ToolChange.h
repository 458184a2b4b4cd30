// "Tool Change": the tool change variables, the MACHINE.TOOLCHG code, the tool and length registers
// and the LOADTL/* block with its four numbered user blocks. CToolDefLoadtlPage is the same settings
// as the page of the tool change sheet, with the tool list switch in GLOBAL.TOOL_LIST.
#pragma once

#include "settings/SettingsDialog.h"
#include "settings/protocol/MenuBlocks.h"

#include <vector>

namespace quintar::settings {

// The fixed body of the tool change and turret index blocks, writing the function code `code`.
std::vector<std::string> ChangeBlockBody(const std::string& code);

class CToolChange : public SettingsDialog {
public:
    static constexpr int kTemplate = 176;
    static constexpr unsigned kCheckBit = 0x8;
    static constexpr int kCommand = 32781;

    CToolChange() : SettingsDialog(kTemplate) {}

    std::string code; // MACHINE.TOOLCHG
    int coolOff = 0, spinOff = 0;
    int toolIndex = -1, lengthIndex = -1;
    int outputMode = -1;
    int preselection = 0;
    double changeTime = 0;
    int reloadFirst = 0, coolOn = 0;
    // Menu_1, Menu_0, Menu_3, Menu_2 in the dialog: other tools before, first tool before, other
    // tools after, first tool after.
    std::string otherBefore, firstBefore, otherAfter, firstAfter;
    std::string forceRegisters;
    int incremental = 0, firstNumber = 0, ignoreSame = 0, sameIndex = 0, lengthSameAsTool = 0, toolList = 0;
    std::string toolRegister = "None", lengthRegister = "None";
    std::string lengthText; // the editable list's text
    std::vector<RegisterChoice> registers;
    std::string scratch;
    BlockOutcome lastOutcome = BlockOutcome::Unchanged;

    // Noted at opening.
    std::string codeAtOpening;
    bool hadCode = false;
    std::string toolRegisterAtOpening, lengthRegisterAtOpening;
    ZelFunction* cutLength = nullptr;

    void OnToolRegisterChanged();
    void OnLengthRegisterChanged();
    bool FirstNumberEnabled() const { return incremental != 0; }
    bool AfterTextsEnabled() const { return outputMode == 0; }
    int ReadMenuBlock(int block);

    static const std::vector<std::string>& ToolChangeBody();
    // Writes the fixed body after the line; the last line written.
    static ZelLine* AppendToolChangeBody(ZelLine* after);

protected:
    void Read(GlVar ctx) override;
    bool Write(GlVar ctx) override;
    virtual const char* ToolListVariable() const { return "GLOBAL.TOOLCHG_TOOLLIST"; }

private:
    void AssignToolChangeCode(GlVar ctx);
};

class CToolDefLoadtlPage : public CToolChange {
public:
    // The sheet's OK while this page is active.
    bool WriteSettings() { return Confirm(); }

protected:
    const char* ToolListVariable() const override { return "GLOBAL.TOOL_LIST"; }
};

} // namespace quintar::settings
