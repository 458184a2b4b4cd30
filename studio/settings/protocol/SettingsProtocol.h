// What every settings dialog of the studio shares, without a window: start-up variables read and
// written as macro source, mode groups redefined with their function codes, the menu-generated
// block of a command macro (fixed block, one statement, OUTPUT lines), register choosers, tool
// texts and the navigation buttons. Questions go through AppMessageBox, which a test answers.
#pragma once

#include "core/NewPostWizard.h"

#include "zelapi.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quintar::settings {

inline constexpr const char* kMenuStart = "* Menu-generated code start (do not remove this line)";
inline constexpr const char* kMenuEnd = "* Menu-generated code end (do not remove this line)";

inline constexpr unsigned IDS_CUSTOM_MACRO = 33219;
inline constexpr unsigned IDS_ASSIGNED_TO = 171;
inline constexpr unsigned IDS_REASSIGN = 170;
inline constexpr unsigned IDS_MACRO_TIP = 33307;
inline constexpr unsigned IDS_NEXT = 34033;
inline constexpr unsigned IDS_OK_BUTTON = 34034;
inline constexpr unsigned IDS_CLOSE = 34035;
inline constexpr unsigned IDS_CANCEL_BUTTON = 34036;
inline constexpr unsigned IDS_FINISH = 70;

// The texts of this family (language 0).
void RegisterSettingsStrings();

// ---- literals of the macro language ----
// "text" with \" and \\ for a double quote and a backslash.
std::string DoubleQuoted(std::string_view text);
// 'text' with '' for an apostrophe.
std::string SingleQuoted(std::string_view text);
// The value of a literal's inside as the engine hands it back without its quotes.
std::string FromDoubleQuoted(std::string_view inside);
std::string FromSingleQuoted(std::string_view inside);

// ---- start-up variables ----
enum class VarForm { Int, Double, Text, Word }; // "%d", "%f", "\"%s\"", "'%s'"

// One variable of a dialog: its full name, how it is written, and the member it reads into.
struct SettingVar {
    const char* name = nullptr;
    VarForm form = VarForm::Int;
    int* i = nullptr;
    double* d = nullptr;
    std::string* s = nullptr;
    int defInt = 0;
    double defDouble = 0;
    const char* defText = "";
    // Fixed source written whatever the member holds ("'CLW'"); null for the member's value.
    const char* fixedSource = nullptr;
};
SettingVar IntVar(const char* name, int* member, int def);
SettingVar DoubleVar(const char* name, double* member, double def);
SettingVar TextVar(const char* name, std::string* member, const char* def);
SettingVar WordVar(const char* name, std::string* member, const char* def);
SettingVar FixedVar(const char* name, const char* source);

// Sets the default, then the stored value when there is one.
void ReadVariable(GlVar ctx, const SettingVar& var, int selector = 0);
// The macro source of the member's value.
std::string VariableSource(const SettingVar& var);

// Writes the variables in order. A refused write is reported with the variable's name and ends the
// writing: false, and the dialog stays open. gate gets the result of the write at gateIndex.
bool WriteVariables(GlVar ctx, const std::vector<SettingVar>& vars, int selector = 0, int gateIndex = -1,
                    int* gate = nullptr);

// The check-list bit, OR-ed in.
void SetCheckBit(GlVar ctx, unsigned bit);

// ---- mode groups and function codes ----
struct ModeField {
    ModeField() = default;
    ModeField(const char* m, std::string c = {}, std::string p = {}, bool had = false)
        : member(m), code(std::move(c)), previous(std::move(p)), hadPrevious(had) {}
    const char* member = nullptr;
    std::string code;     // typed code
    std::string previous; // code at opening
    bool hadPrevious = false;
};

// Fills code and previous of each field from the group; a missing group or member leaves them empty.
void ReadModeGroup(GlVar ctx, const char* group, std::vector<ModeField>& fields);
// 1 the code may be used, 2 the user agreed to move it, 0 declined.
int AskReassignFunctionCode(GlVar ctx, const char* code);
void RemoveFunctionFromMember(GlVar ctx, const char* code, const char* modeText);
void AssignMemberFunction(GlVar ctx, int answer, const char* code, const char* previous, const char* group,
                          const char* member);
// Members added when the group is missing (addOrder), all removed, then assigned in the fields'
// order; the initial member kept. False when the group cannot be made.
// afterAssign runs after each member's assignment (register lists).
bool RedefineModeGroup(GlVar ctx, const char* group, const std::vector<const char*>& addOrder,
                       const std::vector<ModeField>& fields,
                       const std::function<void(const ModeField&)>& afterAssign = {});
// 1 without a record, 0 without a name, else whether the record's register list holds the name.
int MemberUsesRegister(const ZelFunction* f, const char* name);
// The project's machine is a turning machine (lathe or mill-turn).
bool IsTurningMachine(GlVar ctx);

// ---- command macros and menu-generated blocks ----
// First command macro whose command text matches whole (chars 0) or in its first chars characters;
// it becomes the working macro.
ZelMacro* FindCommandMacro(GlVar ctx, const char* command, int chars);
// The engine's lookup by name; the result becomes the working macro.
ZelMacro* LookupMacro(GlVar ctx, const char* name, int chars, int emulator);

struct MenuBlock {
    ZelLine* start = nullptr;
    ZelLine* end = nullptr;
};
// The macro's "MENU" block; testLast: the macro's last line is examined too.
MenuBlock FindMenuBlock(GlVar ctx, ZelMacro* macro, bool testLast);

// Compiles the macro again when it was compiled.
void RecompileIfCompiled(GlVar ctx, ZelMacro* macro);

// Inserts lines after a line, returns the last one inserted.
ZelLine* InsertLines(ZelLine* after, const std::vector<std::string>& lines);
// Start marker, lines and end marker just before the macro's last line.
void InsertBlockBeforeLast(ZelMacro* macro, const std::vector<std::string>& lines);

// Asks question 33219; true on Yes.
bool AskCustomMacro();

// A new macro: head, start marker, lines, end marker and RETURN with the placements given; the macro
// list is sorted again. False when the project has no macro (nothing is created).
struct Placements {
    int start, line, end, ret;
};
inline constexpr Placements kFixedPlacements{2, 2, 8, 9};
inline constexpr Placements kStatementPlacements{2, 3, 2, 5};
inline constexpr Placements kOutputPlacements{2, 2, 2, 5};
bool CreateMacro(GlVar ctx, const char* head, const std::vector<std::string>& lines, Placements p);

enum class BlockOutcome { Unchanged, Present, Inserted, Created, Declined, NoMacros, Replaced };

struct FixedBlock {
    const char* command = nullptr; // matched in its first six characters, or through the lookup
    const char* head = nullptr;    // head of a created macro
    bool lookup = false;           // engine lookup (6 characters) instead of the walk
    std::vector<std::string> lines;
    std::vector<std::string> createdLines; // empty: the same lines
};
// Procedure A. gate above 1 inserts into a custom macro without asking.
BlockOutcome WriteFixedBlock(GlVar ctx, const FixedBlock& block, int gate, int emulator);

// Procedure B: the block's statements of one kind give way to the new one (the last one is replaced,
// earlier ones deleted, so the value shown is the value that runs). An empty statement deletes them
// and inserts nothing (Unchanged when there were none); a custom macro then gets the bare markers.
BlockOutcome WriteStatementBlock(GlVar ctx, const char* macroName, int kind, const std::string& statement);
// The same with the statement's lines told apart by their text.
BlockOutcome WriteStatementBlock(GlVar ctx, const char* macroName, const std::function<bool(const char*)>& isStatement,
                                 const std::string& statement);

// Procedure C: every OUTPUT line of the block gives way to the new lines at the block's end.
BlockOutcome WriteOutputBlock(GlVar ctx, const char* macroName, const std::vector<std::string>& lines);

// Statement kind of a line (ZelgEtRes of its statement word), 0 for none.
int LineStatementKind(GlVar ctx, const char* text);

// Removes the line that assigns the variable in its generated block.
void DeleteMenuVariableLine(GlVar ctx, const char* variable, int emulator);

// The lines of the start-up macros ("INIT/*", "INIT_REVPOST/*") before a confirmation, put back when
// a write was refused so that no half of the values stays behind.
class StartupSnapshot {
public:
    explicit StartupSnapshot(GlVar ctx);
    void Restore() const;

private:
    struct Kept {
        ZelMacro* macro;
        std::vector<std::string> body;
    };
    GlVar m_ctx;
    std::vector<Kept> m_kept;
};

// ---- what the shell sees ----
// Text of the project that a dialog may change: macros, modes, check list. Compared around a
// confirmation so the modified flag is set only when something was written.
std::string ProjectFingerprint(GlVar ctx);
// Sets the studio's modified flag (and the document's) when the fingerprint changed.
bool MarkModifiedIfChanged(GlVar ctx, const std::string& before);

// ---- register choosers ----
struct RegisterChoice {
    std::string text;
    ZelRegister* reg = nullptr;
};
std::vector<RegisterChoice> RegisterChoices(GlVar ctx, const char* firstText = "None");
int FindRegisterChoice(const std::vector<RegisterChoice>& choices, const std::string& name);
// The register name of an entry; "" for an entry without register.
std::string RegisterChoiceName(const std::vector<RegisterChoice>& choices, int index);

// ---- tool texts ----
std::string VariableToolText(const char* variable, const char* macro = "INIT/*");
std::string ModeToolText(const char* group, const char* member);

// ---- navigation ----
enum class NavButton { Back = 1785, Next = 1782, Close = 1783 };
inline constexpr int kBackId = 1785;
inline constexpr int kNextId = 1782;
inline constexpr int kCloseId = 1783;

struct NavButtons {
    bool backShown = false;
    bool nextShown = true;
    std::string nextCaption;
    std::string closeCaption;
};
// lastStep: the wizard's last page (Next hidden, Close reads "Finish").
NavButtons NavigationButtons(bool wizardRunning, bool lastStep = false);

enum class NavAction { Confirm, Cancel };
// Sets the wizard navigation result (2, 1, 3) and tells what the dialog does.
NavAction WizardDialogBack(NewPostWizardState& wizard = WizardState());
NavAction WizardDialogNext(NewPostWizardState& wizard = WizardState());
NavAction WizardDialogClose(NewPostWizardState& wizard = WizardState());
// Escape: cancels the dialog; in the wizard it ends the wizard (result 3) with the step unwritten.
NavAction WizardDialogEscape(NewPostWizardState& wizard = WizardState());

} // namespace quintar::settings
