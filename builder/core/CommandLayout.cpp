/*
 * Fills the menu, ribbon, command registry and accelerator table with fixed contents, and decides
 * from a CommandState which commands are enabled or checked. The builders write into the object
 * they are given or return a new list, and the id alone links a button, its prompt, its shortcut
 * and its rule in FrameCommandUi. That function reads nothing but its arguments, so the caller has
 * to pass a current state each time. The quick-access functions are the part that touches stored
 * settings.
 */
#include "core/CommandLayout.h"

#include "core/BuilderIds.h"

#include <wx/accel.h>

namespace dravik {

namespace {
using E = CRibbonElement;
} // namespace

// Assigning items replaces any list the menu held, so calling this again does not double the
// entries. Exit is kept apart from the list as the bottom button.
void BuildFileCategory(CApplicationMenu& menu) {
    menu.buttonText = "File";
    menu.buttonImage = 479;
    menu.smallImages = 483;
    menu.largeImages = 484;
    menu.items = {E::Button(ID_FILE_NEW, "&New", 0),
                  E::Button(ID_FILE_OPEN, "Open", 1),
                  E::Button(ID_FILE_SAVE, "&Save", 2),
                  E::Button(ID_FILE_SAVE_AS, "Save &As", 3),
                  E::Button(ID_FILE_CLOSE, "Close", 5),
                  E::Separator(),
                  E::Button(ID_PACKAGE, "Package Files...", 10),
                  E::Separator(),
                  E::Button(ID_IMPORT, "Import...", 14),
                  E::Separator(),
                  E::Button(ID_PREFERENCES, "&Preferences", 6)};
    menu.recentLabel = "Recent Machines";
    menu.recentWidth = 300;
    menu.bottomButton = E::Button(ID_APP_EXIT, "E&xit", 9);
}

void BuildHomeCategory(CRibbonModel& model) {
    // The panels are added through the category reference that AddCategory returns, so every panel
    // below belongs to Home. Calls are chained on the panel, and their order is the order of the
    // elements.
    CRibbonCategory& home = model.AddCategory("Home", 477, 475);
    home.AddPanel("Commands")
        .Add(E::Button(ID_ASSEMBLY, "Assembly", 1, true))
        .Add(E::Button(ID_MOTION, "Motion", 3, true))
        .Add(E::Button(ID_MEASURE, "Measure", 9, true))
        .Add(E::Button(ID_MACHINE_JOG, "Machine Jog", 5, true));
    home.AddPanel("Edit")
        .Add(E::Button(ID_EDIT_CUT, "Cut", 3))
        .Add(E::Button(ID_EDIT_COPY, "Copy", 4))
        .Add(E::Button(ID_EDIT_PASTE, "Paste", 5));
    home.AddPanel("View")
        .Add(E::DropDown(ID_STANDARD_VIEWS, "Standard Views",
                         {E::Button(ID_VIEW_ISO, "Iso", 13), E::Button(ID_VIEW_SIDE, "Side", 15),
                          E::Button(ID_VIEW_FRONT, "Front", 14), E::Button(ID_VIEW_TOP, "Top", 16),
                          E::Separator(), E::Button(ID_DISPLAY_AXIS, "Display Axis", 35)},
                         4, true))
        .Add(E::Separator())
        .Add(E::Button(ID_WORKSPACE_TREE, "Workspace Tree", 24, true))
        .Add(E::Separator())
        .Add(E::Button(ID_ZOOM_IN, "Zoom In", 27))
        .Add(E::Button(ID_ZOOM_OUT, "Zoom Out", 28))
        .Add(E::Button(ID_ZOOM_WINDOW, "Window", 29))
        .Add(E::Separator())
        .Add(E::Button(ID_FIT_ALL, "Fit all objects", 30))
        .Add(E::Button(ID_FIT_SELECTED, "Fit selected object", 32))
        .Add(E::Button(ID_HOUSING, "Housing...", 31));
    home.AddPanel("Objects")
        .Add(E::Button(ID_IMPORT, "STL/Object Import...", 0, true))
        .Add(E::Separator())
        .Add(E::Button(ID_CUBE, "Cube", 4, true))
        .Add(E::Button(ID_CYLINDER, "Cylinder", 19, true))
        .Add(E::Button(ID_CONE, "Cone", 20, true))
        .Add(E::Button(ID_SPHERE, "Sphere", 18, true))
        .Add(E::Button(ID_TORUS, "Torus", 17, true))
        .Add(E::Button(ID_EXTRUDE, "Extrude", 14, true))
        .Add(E::Button(ID_SOR, "SOR", 15, true))
        .Add(E::Button(ID_NODE, "Node", 23, true))
        .Add(E::Separator())
        .Add(E::Button(ID_PART, "Part", 13, true))
        .Add(E::Button(ID_TOOL, "Tool", 12, true))
        .Add(E::Button(ID_WIRE, "Wire", 7, true))
        .Add(E::Separator())
        .Add(E::Button(ID_TURRET, "Turret", 11, true))
        .Add(E::Button(ID_CHAIN, "Chain", 21, true));
    // The drop-down carries the id of its first entry, so the button itself and "Open Object..."
    // stand for one command. Its caption, "Utilities", therefore differs from that command's own
    // text.
    home.AddPanel("").Add(E::DropDown(
        ID_OPEN_OBJECT, "Utilities",
        {E::Button(ID_OPEN_OBJECT, "Open Object...", 22),
         E::Button(ID_SAVE_OBJECT_AS, "Save Object As...", 23),
         E::Button(ID_COPY_OBJECT, "Copy Object...", 24), E::Separator(),
         E::Button(ID_VARIABLES, "Variable Definition..."), E::Button(ID_COLLISION, "Collision Matix..."),
         E::Button(ID_MACHINE_FUNCTIONS, "Machine Functions..."), E::Button(ID_MACROS, "Macros..."),
         E::Button(ID_HOME_POSITION, "Home Position...")},
        16, true));
}

std::vector<CRibbonElement> BuildOptionsMenu() {
    // The two drop-downs have id 0 because they just hold their entries and stand for no command.
    // The theme entries are written as numbers but must stay equal to ID_LOOK_FIRST (35291)
    // through ID_LOOK_SILVER (35295), as FrameCommandUi compares the id with the current look to
    // place the check mark.
    return {E::DropDown(0, "Visual Theme",
                        {E::Button(35291, "Light"), E::Button(35292, "Gray"), E::Button(35293, "Dark"),
                         E::Button(35294, "Blue"), E::Button(35295, "Silver"), E::Separator(),
                         E::Button(ID_RESET_LAYOUT, "Reset Default Layout")}),
            E::DropDown(0, "Main (Application) Menu",
                        {E::Button(ID_LIGHTING, "Lighting..."),
                         E::Button(ID_BACKGROUND_COLOR, "Background Color...")})};
}

void RegisterCommands(CCommandRegistry& registry) {
    // Holds plain pointers to string literals, which live as long as the program, so the table
    // needs no ownership.
    struct Row {
        UINT id;
        const char* prompt;
        const char* tooltip;
    };
    // Rows are matched to commands by id and not by position, so they can be reordered freely. A
    // new command needs its own row here to get a prompt and tooltip; an empty tooltip is a valid
    // entry.
    static const Row rows[] = {
        {ID_FILE_NEW, "Create a new Dravik", "New"},
        {ID_FILE_OPEN, "Open an existing document", "Open"},
        {ID_FILE_SAVE, "Save the active document", "Save"},
        {ID_FILE_SAVE_AS, "Save the active document with a new name", "Save As"},
        {ID_FILE_CLOSE, "Close the active document", "Close"},
        {ID_PACKAGE, "Package machine files", "Package"},
        {ID_IMPORT, "Import 3d models", "Import"},
        {ID_PREFERENCES, "Edit program user preferences", "Edit Preferences"},
        {ID_APP_EXIT, "Quit the application; prompts to save documents", "Exit"},
        {ID_ASSEMBLY, "Move and Assemble the selected object", "Component Assembly"},
        {ID_MOTION, "Machine motion", "Motion"},
        {ID_MEASURE, "Measure distance or geometric entities on Model", "Measure"},
        {ID_MACHINE_JOG, "Machine Jog", "Jog"},
        {ID_EDIT_CUT, "Cut the selection and put it on the Clipboard", "Cut"},
        {ID_EDIT_COPY, "Copy the selection and put it on the Clipboard", "Copy"},
        {ID_EDIT_PASTE, "Insert Clipboard contents", "Paste"},
        {ID_VIEW_ISO, "Isometric camera view", "Isometric view"},
        {ID_VIEW_SIDE, "Move camera to Side", "Side view"},
        {ID_VIEW_FRONT, "Move camera to Front", "Front view"},
        {ID_VIEW_TOP, "Move Camera to Top", "Top view"},
        {ID_DISPLAY_AXIS, "Display 3D Axis", "Toggle Axis On/Off"},
        {ID_WORKSPACE_TREE, "Toggle tree view window", "Treeview"},
        {ID_ZOOM_IN, "Move Camera Closer to World Origin", "Zoom In"},
        {ID_ZOOM_OUT, "Move Camera further from World Origin", "Zoom Out"},
        {ID_ZOOM_WINDOW, "Zoom to bounding rectangle", "Zoom Window"},
        {ID_FIT_ALL, "Fit the view to all objects.", "Fit View to All Objects"},
        {ID_FIT_SELECTED, "Fit the view to the currently selected object.", "Fit View to Selected Object"},
        {ID_HOUSING, "Housing object toggle", "Housing object toggle"},
        {ID_CUBE, "Create a new Cube object", "New Cube"},
        {ID_CYLINDER, "Create a new Cylinder object", "New Cylinder"},
        {ID_CONE, "Create a new Cone object", "New Cone"},
        {ID_SPHERE, "Create a new Sphere object", "New Sphere"},
        {ID_TORUS, "Create a new Torus object", "New Torus"},
        {ID_EXTRUDE, "Load/Create an extrude object", "New Extrude"},
        {ID_SOR, "Load/Create a SOR object", "New SOR"},
        {ID_NODE, "Add tree node placeholder", "Node"},
        {ID_PART, "Create a new Part object", "New Part"},
        {ID_TOOL, "Create a new Tool object", "New Tool"},
        {ID_WIRE, "Create a new wire object", "New Wire "},
        {ID_TURRET, "Add Tools To A Turret", "New Turret"},
        {ID_CHAIN, "Chain objects", "Chain Assembly"},
        {ID_OPEN_OBJECT, "Read object from disk file", "Open Object"},
        {ID_SAVE_OBJECT_AS, "Saves currently selected object to disk file", "Save Object"},
        {ID_VARIABLES, "Set parametric variables", ""},
        {ID_COLLISION, "Show Objects Grid", ""},
        {ID_MACHINE_FUNCTIONS, "Show Misc. Machine Functions", ""},
        {ID_LIGHTING, "Set object light source", "Light Source"},
        {ID_DELETE_OBJECT, "Delete the selected object", "Delete Object"},
        {ID_BACKGROUND_COLOR, "Edit the scene background color.", "Edit Background Color"},
    };
    for (const Row& r : rows) {
        // A fresh object for each row keeps fields that are not set here at their defaults instead
        // of carrying them over from the row before.
        CCommandInfo info;
        info.id = r.id;
        info.prompt = r.prompt;
        info.tooltip = r.tooltip;
        registry.Add(info);
    }
}

std::vector<CAccelEntry> MainAccelerators() {
    // Each entry is modifier flags, key and command. Several keys may lead to one command, as
    // Ctrl+C and Ctrl+Insert both copy, but a pair of modifiers and key must appear once. X is
    // used twice without a clash: Ctrl+X cuts, while Ctrl+Alt+X shows the front view.
    return {{wxACCEL_CTRL, 'N', ID_FILE_NEW},
            {wxACCEL_CTRL, 'O', ID_FILE_OPEN},
            {wxACCEL_CTRL, 'S', ID_FILE_SAVE},
            {wxACCEL_CTRL, 'P', ID_FILE_PRINT},
            {wxACCEL_CTRL, 'C', ID_EDIT_COPY},
            {wxACCEL_CTRL, WXK_INSERT, ID_EDIT_COPY},
            {wxACCEL_CTRL, 'X', ID_EDIT_CUT},
            {wxACCEL_SHIFT, WXK_DELETE, ID_EDIT_CUT},
            {wxACCEL_CTRL, 'V', ID_EDIT_PASTE},
            {wxACCEL_SHIFT, WXK_INSERT, ID_EDIT_PASTE},
            {wxACCEL_CTRL | wxACCEL_ALT, 'A', ID_DISPLAY_AXIS},
            {wxACCEL_CTRL | wxACCEL_ALT, 'I', ID_VIEW_ISO},
            {wxACCEL_CTRL | wxACCEL_ALT, 'X', ID_VIEW_FRONT},
            {wxACCEL_CTRL | wxACCEL_ALT, 'Z', ID_VIEW_SIDE},
            {wxACCEL_CTRL | wxACCEL_ALT, 'Y', ID_VIEW_TOP},
            {wxACCEL_SHIFT, WXK_UP, ID_ZOOM_IN},
            {wxACCEL_SHIFT, WXK_DOWN, ID_ZOOM_OUT},
            {wxACCEL_NORMAL, WXK_F1, ID_HELP},
            {wxACCEL_SHIFT, WXK_F1, ID_CONTEXT_HELP}};
}

std::vector<CQuickAccessList::Entry> QuickAccessDefaults() {
    return {{ID_FILE_NEW, true}, {ID_FILE_OPEN, false}, {ID_FILE_SAVE, true}, {ID_FILE_SAVE_AS, true}};
}

std::vector<UINT> LoadQuickAccessCommands(fw::SettingsStore& store) {
    // Loading and saving pass the same key, so a list saved by SaveQuickAccessCommands is the one
    // read here.
    return CQuickAccessList::Load(store, kQuickAccessKey);
}

bool SaveQuickAccessCommands(fw::SettingsStore& store, const std::vector<UINT>& ids) {
    return CQuickAccessList::Save(store, kQuickAccessKey, ids);
}

// Works as one lookup by id: the commands with a rule are listed, and the rest fall to the
// default. Each result is the pair enabled, checked. The function changes nothing, so it can be
// called for any command at any time.
CommandUi FrameCommandUi(UINT id, const CommandState& s) {
    const bool view = s.hasModelView;
    switch (id) {
    // The five tools with check marks go by the document when one is active: they are enabled and
    // show whether their picking is under way. Without an active document they fall back to the
    // view rule and lose the mark, so a view alone gives enabled and unchecked even if a picking
    // flag is still set.
    case ID_ASSEMBLY:
        return s.hasModelDocument ? CommandUi{true, s.assemblyPicking} : CommandUi{view, false};
    case ID_MOTION:
        return s.hasModelDocument ? CommandUi{true, s.motionPicking} : CommandUi{view, false};
    case ID_MEASURE:
        return s.hasModelDocument ? CommandUi{true, s.measurePicking} : CommandUi{view, false};
    case ID_EXTRUDE:
        return s.hasModelDocument ? CommandUi{true, s.extrudePicking} : CommandUi{view, false};
    case ID_SOR:
        return s.hasModelDocument ? CommandUi{true, s.lathePicking} : CommandUi{view, false};
    // These commands need a model view to work on and carry no check mark.
    case ID_MACHINE_JOG:
    case ID_LIGHTING:
    case ID_MACHINE_FUNCTIONS:
    case ID_HOME_POSITION:
    case ID_COLLISION:
    case ID_VARIABLES:
    case ID_MACROS:
    case ID_PACKAGE:
    case ID_ZOOM_IN:
    case ID_ZOOM_OUT:
    case ID_FIT_ALL:
    case ID_FIT_SELECTED:
    case ID_WORKSPACE_TREE:
    case ID_HOUSING:
    case ID_FILE_PRINT:
    case ID_FILE_PRINT_PREVIEW:
        return {view, false};
    // These do not depend on a model, so they stay enabled with nothing open.
    case ID_PREFERENCES:
    case ID_STANDARD_VIEWS:
    case ID_FILE_PAGE_SETUP:
    case ID_HELP_FINDER:
    case ID_HELP_INDEX:
    case ID_HELP:
    case ID_CONTEXT_HELP:
        return {true, false};
    // The numbers 0 to 3 for iso, front, side and top are the ones ViewSuffix uses and must change
    // together with it. At most one of the four is checked; the default viewType of -1 checks
    // none. Testing view first keeps a leftover viewType from showing a mark when no view exists.
    case ID_VIEW_ISO:
        return {view, view && s.viewType == 0};
    case ID_VIEW_FRONT:
        return {view, view && s.viewType == 1};
    case ID_VIEW_SIDE:
        return {view, view && s.viewType == 2};
    case ID_VIEW_TOP:
        return {view, view && s.viewType == 3};
    // Goes by the active document rather than by the existence of a view, so with a view but no
    // active document it is disabled, unlike Zoom In and Zoom Out.
    case ID_ZOOM_WINDOW:
        return {s.hasModelDocument, s.hasModelDocument && s.zoomWindowMode};
    case ID_DISPLAY_AXIS:
        return {view, view && s.displaysAxis};
    case ID_RESET_LAYOUT:
        return {false, false};
    default:
        // A range cannot be an ordinary case label, so the looks are tested here. With look 35293,
        // id 35293 is checked and 35291 is merely enabled, both only while a view exists.
        if (id >= ID_LOOK_FIRST && id <= ID_LOOK_LAST) return {view, id == s.look};
        // Any id without a rule is enabled and unchecked, for example ID_FILE_NEW or
        // ID_EDIT_PASTE, so a command that depends on a model needs a case above.
        return {true, false};
    }
}

} // namespace dravik
