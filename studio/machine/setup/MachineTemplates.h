// The template machines offered by kind: one tree and one table of codes, model files and
// descriptions, shared by the "Select Machine" dialog and the new-post wizard's machine-type page.
#pragma once

#include <string>
#include <vector>

namespace quintar::machine {

struct MachineTemplate {
    int code = 0;
    const char* file = "";        // in the machine folder
    const char* description = "";
};

struct MachineTemplateNode {
    std::string text;
    int code = 0; // 0: a grouping node
    std::vector<MachineTemplateNode> children;
};

// Every code a leaf of the tree carries, in code order.
const std::vector<MachineTemplate>& MachineTemplateTable();
// The row of a code; null for a grouping node or an unused code.
const MachineTemplate* FindMachineTemplate(int code);
// The tree in the order shown.
const std::vector<MachineTemplateNode>& MachineTemplateTree();
// MchDirectory of the engine settings with a closing "/", or "mchfiles/" under the home folder when
// unset (plain "mchfiles/" without a home folder).
std::string MachineFolder();

// The studio-wide choice that the dialog and the wizard page share.
struct MachineChoice {
    int kind = 6;
    std::string description = "3-axis vertical spindle";
    std::string path; // kept between openings
};
MachineChoice& CurrentMachineChoice();

// A leaf's code becomes the current kind, its file in the machine folder the path and its text the
// description; a grouping node (0) or an unknown code changes nothing. True when it changed.
bool ChooseMachineTemplate(int code, MachineChoice& choice = CurrentMachineChoice());

} // namespace quintar::machine
