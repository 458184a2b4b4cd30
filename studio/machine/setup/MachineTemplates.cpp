/*
 * Offers the ready-made machines as a menu tree and turns the chosen entry into a file path and
 * description. The tree holds the labels and the table holds the files, and the numeric code is
 * the only link between them. A leaf's code goes to ChooseMachineTemplate, which finds the table
 * entry, puts MachineFolder in front of its file name and fills the caller's MachineChoice. Table,
 * tree and current choice are function-local statics, built on first use and kept until the
 * program ends.
 */
#include "machine/setup/MachineTemplates.h"

#include "zelapi.h"
#include "zelrec.h"

#include <algorithm>

namespace quintar::machine {

namespace {

using Node = MachineTemplateNode;

// A leaf carries a table code and has no children, which is what tells it from a heading.
Node Leaf(const char* text, int code) {
    return {text, code, {}};
}

// A heading gets code 0, which ChooseMachineTemplate refuses, so picking a heading such as
// "4-axis" changes no choice.
Node Group(const char* text, std::vector<Node> children) {
    return {text, 0, std::move(children)};
}

} // namespace

// Codes rise but have gaps (15 is followed by 17, 34 by 36), so a code is not an index into the
// table and must be looked up. Each code must stay unique, because the search stops at the first
// match, and must agree with the leaf that uses it in MachineTemplateTree. A new machine needs an
// entry here and a leaf there.
const std::vector<MachineTemplate>& MachineTemplateTable() {
    // "B table on A table" is a machine of its own: it does not share the A-on-B file.
    static const std::vector<MachineTemplate> table = {
        {1, "turning.zelmdl", "2-axis turning"},
        {5, "millturn-two-turret.zelmdl", "3-axis millturn, XZC"},
        {6, "vertical.zelmdl", "3-axis vertical spindle"},
        {7, "horizontal.zelmdl", "3-axis horizontal spindle"},
        {8, "vertical-at.zelmdl", "4-axis vertical spindle, A table"},
        {9, "vertical-bt.zelmdl", "4-axis vertical spindle, B table"},
        {10, "vertical-ct.zelmdl", "4-axis vertical spindle, C table"},
        {11, "vertical-ah.zelmdl", "4-axis vertical spindle, A head"},
        {12, "vertical-bh.zelmdl", "4-axis vertical spindle, B head"},
        {13, "vertical-atbt.zelmdl", "5-axis vertical spindle, A table on B table"},
        {14, "vertical-btat.zelmdl", "5-axis vertical spindle, B table on A table"},
        {15, "vertical-atct.zelmdl", "5-axis vertical spindle, C table / A table"},
        {17, "vertical-btct.zelmdl", "5-axis vertical spindle, C table / B table"},
        {19, "vertical-ahbh.zelmdl", "5-axis vertical spindle, B head on A head"},
        {21, "vertical-bhah.zelmdl", "5-axis vertical spindle, A head on B head"},
        {23, "vertical-chah.zelmdl", "5-axis vertical spindle, A head / C head"},
        {24, "vertical-chbh.zelmdl", "5-axis vertical spindle, B head / C head"},
        {25, "vertical-bhat.zelmdl", "5-axis vertical spindle, B head and A table"},
        {26, "vertical-ahbt.zelmdl", "5-axis vertical spindle, A head and B table"},
        {27, "vertical-ahct.zelmdl", "5-axis vertical spindle, A head and C table"},
        {28, "vertical-bhct.zelmdl", "5-axis vertical spindle, B head and C table"},
        {29, "horizontal-at.zelmdl", "4-axis horizontal spindle, A table"},
        {30, "horizontal-bt.zelmdl", "4-axis horizontal spindle, B table"},
        {31, "horizontal-ct.zelmdl", "4-axis horizontal spindle, C table"},
        {32, "horizontal-ah.zelmdl", "4-axis horizontal spindle, A head"},
        {33, "horizontal-bh.zelmdl", "4-axis horizontal spindle, B head"},
        {34, "horizontal-atbt.zelmdl", "5-axis horizontal spindle, B table / A table"},
        {36, "horizontal-atct.zelmdl", "5-axis horizontal spindle, C table / A table"},
        {38, "horizontal-btct.zelmdl", "5-axis horizontal spindle, C table / B table"},
        {40, "horizontal-ahbh.zelmdl", "5-axis horizontal spindle, B head on A head"},
        {41, "horizontal-bhah.zelmdl", "5-axis horizontal spindle, A head on B head"},
        {42, "horizontal-chah.zelmdl", "5-axis horizontal spindle, A head / C head"},
        {43, "horizontal-chbh.zelmdl", "5-axis horizontal spindle, B head / C head"},
        {44, "horizontal-bhat.zelmdl", "5-axis horizontal spindle, A table and B head"},
        {45, "horizontal-ahbt.zelmdl", "5-axis horizontal spindle, A head and B table"},
        {46, "horizontal-ahct.zelmdl", "5-axis horizontal spindle, A head and C table"},
        {47, "horizontal-bhct.zelmdl", "5-axis horizontal spindle, B head and C table"},
        {48, "vertical-bhct-diagonal.zelmdl", "5-axis vertical, B head and C table, diagonal"},
        {49, "vertical-btct-diagonal.zelmdl", "5-axis vertical, B table and C table, diagonal"},
    };
    return table;
}

// Searches by code and returns null when there is no entry, as for 16. The pointer refers into the
// static table, so it stays valid and the caller must not delete it.
const MachineTemplate* FindMachineTemplate(int code) {
    const auto& table = MachineTemplateTable();
    auto it = std::find_if(table.begin(), table.end(), [code](const MachineTemplate& t) { return t.code == code; });
    return it == table.end() ? nullptr : &*it;
}

// Leaves sit at different depths: "Turning" is at the top level, while "A-table on B-table" lies
// under Milling, Vertical, 5-axis and Table-Table. Code that walks the tree should therefore
// recurse and not count levels. Labels repeat between branches, for example "A-table" is 8 under
// Vertical and 29 under Horizontal, so a label alone does not identify a machine; the code does.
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

// Tries the configured machine directory first, then "mchfiles" below the home directory. With
// neither set, or without a settings record, the result is the relative folder "mchfiles/". A home
// of "/opt/zel" gives "/opt/zel/mchfiles/". The result ends in a slash, which lets
// ChooseMachineTemplate append a file name directly.
std::string MachineFolder() {
    const ZelMfg* mfg = ZelAPI_Get_Mfg();
    std::string folder;
    // Null and empty are both treated as not set. The test for an empty text also matters for
    // back() below, which is undefined on an empty string.
    if (mfg && mfg->MchDirectory && *mfg->MchDirectory) {
        folder = mfg->MchDirectory;
    } else {
        if (mfg && mfg->HomeDirectory && *mfg->HomeDirectory) {
            folder = mfg->HomeDirectory;
            if (folder.back() != '/') folder += '/';
        }
        folder += "mchfiles";
    }
    // The folder cannot be empty here, since both branches have put text into it.
    if (folder.back() != '/') folder += '/';
    return folder;
}

// Returns a reference to one shared object, so a change made through it is seen by every later
// caller. Copy the result to keep an earlier choice.
MachineChoice& CurrentMachineChoice() {
    static MachineChoice choice;
    return choice;
}

// Fills the choice only after the code has been found, so a refused code leaves the caller's
// earlier choice untouched. The path is put together at this moment; a later change of the machine
// directory does not alter it. With the folder "/opt/zel/mchfiles/", code 13 gives
// "/opt/zel/mchfiles/vertical-atbt.zelmdl".
bool ChooseMachineTemplate(int code, MachineChoice& choice) {
    // Turns away the 0 of a heading before the table is searched.
    if (code <= 0) return false;
    const MachineTemplate* t = FindMachineTemplate(code);
    if (!t) return false;
    choice.kind = code;
    choice.path = MachineFolder() + t->file;
    choice.description = t->description;
    return true;
}

} // namespace quintar::machine
