#include "wizard/MachineTypePage.h"

#include "core/MachineLoad.h"
#include "core/QuintarDoc.h"
#include "core/Services.h"

namespace quintar::wizard {

namespace {

using Node = MachineTemplateNode;

Node Leaf(const char* text, int code) {
    return {text, code, {}};
}

Node Group(const char* text, std::vector<Node> children) {
    return {text, 0, std::move(children)};
}

} // namespace

const std::vector<MachineTemplateNode>& MachineTemplateTree() {
    static const std::vector<Node> tree = {
        Group("Milling",
              {Group("Vertical",
                     {Leaf("3-axis", 6),
                      Group("4-axis", {Leaf("A-table", 8), Leaf("B-table", 9), Leaf("C-table", 10), Leaf("A-head", 11),
                                       Leaf("B-head", 12)}),
                      Group("5-axis",
                            {Group("Table-Table", {Leaf("A-table on B-table", 13), Leaf("B-table on A-table", 14),
                                                   Leaf("A-table/C-table", 15), Leaf("B-table/C-table", 17),
                                                   Leaf("B-table/C-table diagonal", 49)}),
                             Group("Head-Head", {Leaf("B-head on A-head", 19), Leaf("A-head on B-head", 21),
                                                 Leaf("A-head/C-head", 23), Leaf("B-head/C-head", 24)}),
                             Group("Table-Head", {Leaf("A-table/B-head", 25), Leaf("B-table/A-head ", 26),
                                                  Leaf("C-table/A-head", 27), Leaf("C-table/B-head", 28),
                                                  Leaf("C-table/B-head diagonal", 48)})})}),
               Group("Horizontal",
                     {Leaf("3-axis", 7),
                      Group("4-axis", {Leaf("A-table", 29), Leaf("B-table", 30), Leaf("C-table", 31),
                                       Leaf("A-head", 32), Leaf("B-head", 33)}),
                      Group("5-axis",
                            {Group("Table-Table", {Leaf("A-table/B-table", 34), Leaf("A-table/C-table", 36),
                                                   Leaf("B-table/C-table", 38)}),
                             Group("Head-Head", {Leaf("B-head on A-head", 40), Leaf("A-head on B-head", 41),
                                                 Leaf("A-head/C-head", 42), Leaf("B-head/C-head", 43)}),
                             Group("Table-Head", {Leaf("A-table/B-head", 44), Leaf("B-table/A-head ", 45),
                                                  Leaf("C-table/A-head", 46), Leaf("C-table/B-head", 47)})})})}),
        Leaf("Turning", 1),
        Leaf("MillTurn", 5)};
    return tree;
}

std::string MachineTemplateBase(int code) {
    switch (code) {
    case 1: return "turning";
    case 5: return "millturn-two-turret";
    case 6: return "vertical";
    case 7: return "horizontal";
    case 8: return "vertical-at";
    case 9: return "vertical-bt";
    case 10: return "vertical-ct";
    case 11: return "vertical-ah";
    case 12: return "vertical-bh";
    case 13: return "vertical-atbt";
    case 14: return "vertical-btat"; // B on A is a machine of its own
    case 15: return "vertical-atct";
    case 17: return "vertical-btct";
    case 19: return "vertical-ahbh";
    case 21: return "vertical-bhah";
    case 23: return "vertical-chah";
    case 24: return "vertical-chbh";
    case 25: return "vertical-bhat";
    case 26: return "vertical-ahbt";
    case 27: return "vertical-ahct";
    case 28: return "vertical-bhct";
    case 29: return "horizontal-at";
    case 30: return "horizontal-bt";
    case 31: return "horizontal-ct";
    case 32: return "horizontal-ah";
    case 33: return "horizontal-bh";
    case 34: return "horizontal-atbt";
    case 36: return "horizontal-atct";
    case 38: return "horizontal-btct";
    case 40: return "horizontal-ahbh";
    case 41: return "horizontal-bhah";
    case 42: return "horizontal-chah";
    case 43: return "horizontal-chbh";
    case 44: return "horizontal-bhat";
    case 45: return "horizontal-ahbt";
    case 46: return "horizontal-ahct";
    case 47: return "horizontal-bhct";
    case 48: return "vertical-bhct-diagonal";
    case 49: return "vertical-btct-diagonal";
    default: return {};
    }
}

std::string MachineFolder() {
    const ZelMfg* mfg = ZelAPI_Get_Mfg();
    std::string folder = mfg && mfg->MchDirectory && *mfg->MchDirectory ? mfg->MchDirectory : "mchfiles/";
    if (folder.back() != '/') folder += '/';
    return folder;
}

void CWizardMachine::Open() {
    Select(6);
    previewed = false;
}

void CWizardMachine::Select(int code) {
    if (code > 0) {
        m_state.machineClass = code;
        const std::string base = MachineTemplateBase(code);
        m_state.templatePath = base.empty() ? std::string() : MachineFolder() + base + ".zelmdl";
    }
    previewed = false;
}

bool CWizardMachine::Load(CQuintarDoc& doc) {
    const bool ok = load ? load(doc, m_state.templatePath.c_str())
                         : LoadMachineModelFile(doc, m_state.templatePath.c_str(), kMachineModelFile);
    if (ok) ++loads;
    return ok;
}

bool CWizardMachine::OnPreview(CQuintarDoc& doc) {
    if (!CheckFileCanOpen(m_state.templatePath.c_str())) return false;
    if (!Load(doc)) return false;
    previewed = true;
    PumpPendingMessages();
    return true;
}

bool CWizardMachine::OnNext(CQuintarDoc& doc, NewPostWizardState& wizard) {
    if (!CheckFileCanOpen(m_state.templatePath.c_str())) return false; // the message was shown
    if (!previewed && !Load(doc)) return false;
    m_state.wizardModelPath = m_state.templatePath;
    CollectMachineAxes(doc.Context(), m_state);
    SortRotaryAxes(m_state);
    wizard.result = kWizardNext;
    return true;
}

} // namespace quintar::wizard
