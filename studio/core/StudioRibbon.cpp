/*
 * Fills the ribbon, the File menu, the Options list and the quick-access list with plain data:
 * command numbers, labels and mode bits. Nothing here carries out a command; a button only carries
 * its number, so one number may stand in several places. Mode bits sit on a category, a panel or a
 * single element, depending on how much of the ribbon belongs to the mode. Loading and saving the
 * quick-access commands go through one settings key, so both work on the same list.
 */
#include "core/StudioRibbon.h"

#include "core/StudioState.h"

namespace quintar {
namespace {

using E = CRibbonElement;
// Short forms of two separate bits, 1 and 2, used in the Home tables. An element meant for both
// modes is written without either.
constexpr DWORD P = kModePost;
constexpr DWORD C = kModeEmulator;

// B and L build the same button except for the fourth argument, false here and true in L. Leaving
// out modes passes 0, so the element itself names no mode.
E B(UINT id, const char* label, DWORD modes = 0) {
    return E::Button(id, label, -1, false, modes);
}
E L(UINT id, const char* label, DWORD modes = 0) {
    return E::Button(id, label, -1, true, modes);
}

} // namespace

// Adds the categories in the order of the RibbonCategory indexes: Home 0, Edit 1, View 2, Debug 3.
// A category put between them shifts the later ones, so the enum must change with it. Each
// reference from AddCategory is used only until the next category is added.
void BuildStudioRibbon(CRibbonModel& ribbon) {
    CRibbonCategory& home = ribbon.AddCategory("Home", 652, 653);
    // Number 32771 stands here twice, once per mode with its own label, so both modes start the
    // same command under different names. The literals 34134, 32771, 32772 and 32786 equal the
    // ID_SHOW_ constants of the header; a change there must be repeated here.
    home.AddPanel("Execute")
        .Add(L(34134, "Checklist"))
        .Add(E::Separator())
        .Add(L(32771, "Postprocess", P))
        .Add(L(32771, "Controller Emulator", C))
        .Add(L(32772, "Test"))
        .Add(E::Separator())
        .Add(L(32786, "Macro Manager"));
    // The buttons after the drop-down repeat some of its entries under the same numbers and mode
    // bits; keep both copies in step. The separators carry P because the groups they divide hold P
    // entries. The entries without a bit are Units, Tool Change, Coolant, Cutter Comp and Spindle.
    home.AddPanel("General")
        .Add(E::DropDown(112, "General",
                         {B(32779, "Start Program...", P),
                          B(32862, "Input/Output Units..."),
                          B(32859, "Part Number...", P),
                          B(34107, "Start Operation...", P),
                          B(34223, "Tool Change..."),
                          B(32784, "Coolant"),
                          B(32808, "Cutter Comp..."),
                          B(32811, "Feedrate...", P),
                          B(32785, "Spindle"),
                          B(32782, "Drill Cycles", P),
                          B(34108, "End Operation", P),
                          B(32780, "End Program...", P),
                          B(32901, "Lathe Parameters...", P),
                          E::Separator(P),
                          B(32842, "Motion Codes", P),
                          E::Separator(P),
                          B(32815, "Sort Output...", P),
                          B(34296, "Sequences...", P),
                          E::Separator(P),
                          B(34088, "New Command...", P)},
                         -1, true))
        .Add(B(32784, "Coolant"))
        .Add(B(32785, "Spindle"))
        .Add(E::Label(" ", P))
        .Add(B(32782, "Drill Cycles", P))
        .Add(B(32842, "Motion Codes", P));
    // Unlike in the General list, the separator has no mode bit, because entries without one stand
    // on both sides of it. The four buttons repeat list entries with the same bits.
    home.AddPanel("Controller")
        .Add(
            E::DropDown(113, "Controller",
                        {B(32787, "Block Number", P), B(32792, "Comment Blocks", P),
                         B(32788, "Register Format"), B(32789, "Function Codes"),
                         B(32809, "Function Groups..."), B(32812, "Subprograms...", P), B(32790, "Tables..."),
                         B(32791, "Tape Format..."), E::Separator(), B(32816, "Import Controller...")},
                        -1, true))
        .Add(B(32787, "Block Number", P))
        .Add(B(32792, "Comment Blocks", P))
        .Add(E::Label(" ", P))
        .Add(B(32788, "Register Format"))
        .Add(B(32789, "Function Codes"));
    // The two inner drop-downs share their number with their own first entry: 32918 for the
    // multi-axis setup and 32818 for the project import. Renumbering one means renumbering the
    // other.
    home.AddPanel("Machine")
        .Add(E::DropDown(114, "Machine",
                         {B(32796, "Motion"), B(32797, "Components"), B(32798, "References"),
                          B(34240, "Home..."),
                          E::DropDown(32918, "Multi-axis",
                                      {B(32918, "Multi-axis setup"), B(34235, "Work Plane..."),
                                       B(34237, "Transitions..."), B(34239, "Strategy...")}),
                          E::DropDown(32818, "Import Machine",
                                      {B(32818, "Zel Project file..."), B(32858, "Dravik file..."),
                                       B(32948, "Pre-defined machines...")})},
                         -1, true))
        .Add(B(32796, "Motion"))
        .Add(B(32797, "Components"))
        .Add(B(32798, "References"));
    // The bit on the panel covers both buttons, so they carry none themselves.
    home.AddPanel("Controller Emulator", C).Add(L(32869, "Grammar")).Add(L(32890, "APT Definition"));
    home.AddPanel("", kModeMachine).Add(L(34202, "Machine Jog"));
    home.AddPanel("Report").Add(L(32836, "List...")).Add(L(32837, "Table..."));
    home.AddPanel("User").Add(E::DropDown(ID_USER_DIALOGS, "User", {}, -1, true));

    // The whole category is tied to the editing bit, so its elements need no bits of their own.
    CRibbonCategory& edit = ribbon.AddCategory("Edit", 652, 653, kModeEditing);
    edit.AddPanel("Clipboard")
        .Add(L(57637, "Paste"))
        .Add(B(57635, "Cut"))
        .Add(B(57634, "Copy"))
        .Add(E::Separator())
        .Add(B(57643, "Undo"))
        .Add(B(57644, "Redo"));
    edit.AddPanel("Edit").Add(L(57642, "Select All")).Add(B(57636, "Find")).Add(B(57641, "Replace"));
    edit.AddPanel("Bookmarks")
        .Add(L(34135, "Toggle Bookmark"))
        .Add(B(34136, "Next Bookmark"))
        .Add(B(34137, "Previous Bookmark"))
        .Add(B(34138, "Clear all Bookmarks"));
    edit.AddPanel("")
        .Add(B(34139, "Toggle breakpoint"))
        .Add(B(34140, "Clear all Breakpoints"))
        .Add(E::Separator())
        .Add(E::CheckBox(34157, "Show Line Numbers"))
        .Add(E::SpinEdit(ID_GO_TO_LINE, "Go to Line ", 72, 0, 999, "1"));

    // Uses the same bit as the Machine Jog panel in Home, so the two go together.
    CRibbonCategory& view = ribbon.AddCategory("View", 652, 653, kModeMachine);
    view.AddPanel("View")
        .Add(E::DropDown(
            109, "Standard Views",
            {B(34163, "Iso"), B(34165, "Side"), B(34164, "Front"), B(34166, "Top"), E::Separator()}, -1,
            true))
        .Add(E::Separator())
        .Add(B(34167, "Zoom In"))
        .Add(B(34168, "Zoom Out"))
        .Add(B(34169, "Window"))
        .Add(E::Separator())
        .Add(B(34133, "Fit all objects"))
        .Add(B(34309, "Housing..."));

    // Repeats the clipboard, find and breakpoint commands of Edit under the same numbers, because
    // Edit is bound to the editing bit and this category to the debugging bit. Undo, Redo and
    // Replace are not repeated.
    CRibbonCategory& debug = ribbon.AddCategory("Debug", 652, 653, kModeDebugging);
    debug.AddPanel("")
        .Add(L(57637, "Paste"))
        .Add(B(57635, "Cut"))
        .Add(B(57634, "Copy"))
        .Add(E::Separator())
        .Add(L(57636, "Find"))
        .Add(E::Separator())
        .Add(B(34139, "Toggle breakpoint"))
        .Add(B(34140, "Clear all Breakpoints"))
        .Add(B(32861, "Breakpoints"))
        .Add(E::Separator())
        .Add(L(1234, "Go"))
        .Add(B(1346, "Step over"))
        .Add(B(1232, "Step in"))
        .Add(B(34086, "Step out"))
        .Add(E::Separator())
        .Add(B(34099, "Next input line"))
        .Add(B(34283, "Next output line"))
        .Add(B(34087, "Run to cursor"))
        .Add(E::Separator())
        .Add(L(32849, "Break"))
        .Add(L(1228, "Examine"))
        .Add(L(1231, "Stop"));
}

// Assigns the item list instead of appending to it, so a second call on the same menu replaces the
// entries. An ampersand marks the letter after it as the access key.
void BuildFileMenu(CApplicationMenu& menu) {
    menu.buttonText = "File";
    menu.buttonImage = 651;
    menu.smallImages = 655;
    menu.largeImages = 654;
    menu.items = {B(ID_FILE_NEW_POST, "&New"),
                  B(ID_FILE_OPEN, "Open"),
                  B(ID_FILE_SAVE_PROJECT, "&Save"),
                  B(ID_FILE_SAVE_PROJECT_AS, "Save &As"),
                  B(ID_FILE_CLOSE_PROJECT, "Close"),
                  E::Separator(),
                  B(32863, "Load Job..."),
                  B(32864, "Save Job..."),
                  E::Separator(),
                  B(ID_PREFERENCES, "&Preferences..."),
                  E::Separator(),
                  B(57666, "&Help")};
    menu.recentLabel = "Recent Projects";
    menu.recentWidth = 300;
    menu.bottomButton = B(ID_APP_EXIT, "E&xit");
}

// The five looks take the numbers 34112 to 34116 without a gap, and the header names just the two
// ends, ID_LOOK_LIGHT and ID_LOOK_SILVER. Keep the run unbroken and in this order.
std::vector<CRibbonElement> OptionsMenuItems() {
    return {B(34112, "Light"),
            B(34113, "Gray"),
            B(34114, "Dark"),
            B(34115, "Blue"),
            B(34116, "Silver"),
            E::Separator(),
            B(ID_TOGGLE_MACHINE, "Display machine"),
            E::Separator(),
            B(ID_RESET_LAYOUT, "Reset Default Layout")};
}

std::vector<CQuickAccessList::Entry> QuickAccessDefaults() {
    return {{ID_FILE_NEW_POST, true},
            {ID_FILE_OPEN, true},
            {ID_FILE_SAVE_PROJECT, true},
            {ID_FILE_SAVE_PROJECT_AS, true}};
}

// Returns what the list class reads; QuickAccessDefaults is not consulted here.
std::vector<UINT> LoadQuickAccessToolbar(fw::SettingsStore& store) {
    return CQuickAccessList::Load(store, kQuickAccessKey);
}

bool SaveQuickAccessToolbar(fw::SettingsStore& store, const std::vector<UINT>& commands) {
    return CQuickAccessList::Save(store, kQuickAccessKey, commands);
}

} // namespace quintar
