// The function groups of the active project: groups, their members with the bound codes, the
// initial member, and the binding of a code to a member. Changes reach the engine at once.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quintar::controller {

struct MemberRow {
    std::string name, function, component;
    bool initial = false;
};

class FunctionGroupsModel {
public:
    // Opening the dialog shows the first group.
    void Open() { group = 0; }

    std::vector<std::string> Groups() const;
    // The rows of the shown group: one per bound code (a member without one has one row), the
    // last member and code of the engine's order first.
    std::vector<MemberRow> Members() const;
    // GROUP.MEMBER of the initial member, or "NONE".
    std::string InitialText() const;

    // Through the name entry: a group, or comma-separated members of the shown group. The new
    // group is shown (the first group when nothing was added). False when the entry refused it.
    bool AddGroup(const std::string& name);
    bool AddMembers(const std::string& names);

    std::string DeleteGroupQuestion() const;
    bool DeleteGroup();
    // The member of a row is its name up to the first blank.
    std::string DeleteMemberQuestion(const std::string& member) const;
    bool DeleteMember(const std::string& member);

    // "None" and the controller's codes in list order.
    std::vector<std::string> FunctionChoices() const;
    // The question to ask before binding the choice, empty when none is needed.
    std::string BindQuestion(const std::string& member, const std::string& choice) const;
    // Binds the picked code ("None": unbinds the member's code). No choice (the list was closed
    // without picking) changes nothing; a reassign needs yes.
    void Bind(const std::string& member, const std::optional<std::string>& choice, bool yes);

    // With a member: it becomes the initial member; without: the initial member is cleared.
    void InitialClear(const std::string& member);

    int group = 0;  // the index of the shown group
};

} // namespace quintar::controller
