// "Turret Index": how a turning post indexes its turret. The index codes are the members INDEX_CLW and
// INDEX_CCLW of TURRET, the registers and switches are start-up variables, and the four user texts
// are the numbered blocks of TURRET/* around its fixed body. CToolDefTurretPage is the same settings
// as the second page of the tool change sheet.
#pragma once

#include "settings/SettingsDialog.h"
#include "settings/protocol/MenuBlocks.h"

#include <string>
#include <vector>

namespace quintar::settings {

class CTurretIndex : public SettingsDialog {
public:
    static constexpr int kTemplate = 425;
    // Indexing the turret is a lathe's tool change: the same check-list item as "Tool Change".
    static constexpr unsigned kCheckBit = 0x8;
    static constexpr int kCommand = 32902;
    static constexpr int kWidth = 357, kHeight = 304; // dialog units

    CTurretIndex() : SettingsDialog(kTemplate) {}

    std::string clw, cclw; // TURRET.INDEX_CLW, TURRET.INDEX_CCLW
    int coolOff = 0, spinOff = 0;
    int turretIndex = -1, offsetIndex = -1;
    int outputMode = -1; // 0 a block of their own, 1 with the next motion
    double indexTime = 0;
    int coolOn = 0;
    // Menu_1, Menu_0, Menu_3, Menu_2: other index before, first index before, other after, first after.
    std::string otherBefore, firstBefore, otherAfter, firstAfter;
    std::string forceRegisters;
    int incremental = 0, firstNumber = 0, sameIndex = 0;
    std::string turretRegister = "None", offsetRegister = "None";
    std::string offsetText; // the editable list's text
    std::vector<RegisterChoice> registers;
    std::string scratch;
    BlockOutcome lastOutcome = BlockOutcome::Unchanged;

    // Noted at opening.
    ModeField clwAtOpening{"INDEX_CLW"}, cclwAtOpening{"INDEX_CCLW"};
    std::string turretRegisterAtOpening, offsetRegisterAtOpening;

    void OnTurretRegisterChanged();
    void OnOffsetRegisterChanged();
    bool FirstNumberEnabled() const { return incremental != 0; }
    bool AfterTextsEnabled() const { return outputMode == 0; }
    int ReadTurretMenuBlock(int block);
    // The two members with their codes and register lists; false when the group cannot be made.
    bool StoreTurretIndexCodes(GlVar ctx);

    static const std::vector<std::string>& TurretIndexBody();
    static ZelLine* AppendTurretIndexBody(ZelLine* after);
    // A user text as the engine's tokenizer splits it (mode 0 drops empty pieces, 1 keeps them),
    // each line trimmed, empty lines left out, joined by CR LF.
    static std::string TurretTextLines(const std::string& text, int tokenizerMode);

protected:
    void Read(GlVar ctx) override;
    bool Write(GlVar ctx) override;
    // How the output texts are split when stored: 1 in the dialog, 0 on the page.
    virtual int TokenizerMode() const { return 1; }
};

class CToolDefTurretPage : public CTurretIndex {
public:
    // The sheet's OK while this page is active.
    bool ApplyTurretSettings() { return Confirm(); }

protected:
    int TokenizerMode() const override { return 0; }
};

} // namespace quintar::settings
