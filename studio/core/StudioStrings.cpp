/*
 * Supplies the built-in texts as language 0 of the shared string table. Code elsewhere asks for a
 * text by number, and a catalogue registered later for language 1 to 6 can take the place of these
 * without this list changing. Some numbers have a named constant in the header, while others stand
 * here as bare literals and must match the literals used by their readers.
 */
#include "core/StudioStrings.h"

#include "fw/StringTable.h"

namespace quintar {

// Call this before anything reads a text. ResetStudioGlobals in particular copies the axis kinds
// and direction names into its lists, and a later registration would not reach those copies.
void RegisterStudioStrings() {
    // The numbers 33912 to 33917 must stay consecutive, since ResetStudioGlobals walks them in a
    // loop, and their order here is the order of DirectionNames. IsDirectionText compares with
    // these names exactly, so rewording one changes which texts it accepts. The overwrite text
    // starts with a space, which keeps it apart from a name placed before it.
    fw::StringTable::Instance().Register(
        0,
        {{AFX_IDS_APP_TITLE, "Quintar"},
         {IDS_PRODUCT_TITLE, "Quintar"},
         {IDS_POSTPROCESSOR, "Postprocessor"},
         {IDS_CONTROLLER_EMULATOR, "Controller Emulator"},
         {IDS_EXECUTE_CAPTION, "Postprocess"},
         {IDS_FIELD_EMPTY, "Field cannot be empty."},
         {IDS_LIMIT_MAX, "Limit Max"},
         {IDS_OVERWRITE, " exists.\nDo you want to overwrite?"},
         {IDS_MACRO_OPEN_WARNING,
          "Warning: making changes to this window while macros are\n open may produce "
          "unpredictable results.  Please close macro"},
         {IDS_FAILED_TO_OPEN, "Failed to open file"},
         {IDS_OK, "OK"},
         {IDS_CANCEL, "Cancel"},
         {IDS_RECENT_PROJECTS, "Recent Projects"},
         {IDS_FILE, "File"},
         {IDS_OPTIONS, "Options"},
         {63, "Search for string"},
         {33978, "Description"},
         {34045, "Done"},
         // Pane captions.
         {IDS_CHECKLIST_CAPTION, "Quintar Checklist"},
         {38, "APT/CL View"},
         {39, "ISO (Code) View"},
         {33570, "Macro Manager"},
         {33222, "Test"},
         {201, "Output"},
         {42, "Autos"},
         {33976, "Watch"},
         {41, "Call Stack"},
         {34048, "Error"},
         // The navigator's groups and topics.
         {34004, "Program Codes"}, {34005, "Start of Program"}, {34006, "Partno Definition"},
         {152, "Start Operation"}, {34007, "Coolant Definition"}, {34008, "Spindle Definition"},
         {34009, "Turret Index"}, {34010, "Tool Change"}, {34011, "Feedrate Definition"},
         {34012, "Cutter Compensation"}, {34013, "Motion Functions"}, {34014, "Drill Cycles"},
         {153, "End Operation"}, {34015, "End of Program"}, {34016, "Controller Format"},
         {34017, "Sequence Numbers"}, {34018, "Comment Blocks"}, {34019, "Register Format"},
         {34023, "Function Codes (G/M)"}, {34024, "Sort Output"}, {34025, "Machine Format"},
         {34020, "Motion Axes"}, {34021, "Machine Components"}, {34022, "Reference Points"},
         {3, "Grammar Definition"}, {4, "Apt Definition"}, {167, "Job Data"}, {168, "Tool Data"},
         {169, "Origin Data"},
         {33257, "Macro already used.\nOverwite existing macro?"},
         {33999, "User dialog"},
         // Axis kinds and direction names of the machine dialogs.
         {33919, "LINEAR"},
         {33920, "ROTARY"},
         {34102, "CURVE"},
         {33912, "(+)horizontal"},
         {33913, "(-)horizontal"},
         {33914, "(+)into"},
         {33915, "(-)into"},
         {33916, "(+)vertical"},
         {33917, "(-)vertical"},
         // Descriptions of engine message numbers (the rest of the table has no text yet).
         {33410, "Number of errors reported"},
         {33411, "Number of warnings reported"},
         {33412, "Name of input file"},
         {33514, "Name of project file"},
         {33622, "Current input statement text"},
         {33625, ""},
         {33651, "The current apt line command read from the file or from the test dialog"},
         {33742, "Project computable to any version equal or greater to this version number"},
         {33592, "700: Failed to load this Post Processor"},
         {33998, "A custom  macro has been detected while adding menu-generated code.  This may be caused by "
                 "an older style postprocessor data file.  The resulting code could cause unpredictable "
                 "results. Do you wish continue?"}});
}

} // namespace quintar
