/*
 * Fills the studio's shared string table with the texts that the macro tools look up by number.
 * One call hands over the whole list, and nothing is kept here. Some ids are named constants from
 * the included headers and others are plain numbers, so a text and its users are tied together
 * only by the id.
 */
#include "macros/MacroStrings.h"

#include "macros/ErrorDefinitions.h"
#include "macros/FreeVar.h"
#include "macros/GetData.h"
#include "macros/NewCommand.h"

#include "debugger/StatementBreakpoints.h"

#include "fw/StringTable.h"

namespace quintar {

// The texts are used as they stand, so their odd details matter. "%d" and "%s" must keep matching
// the arguments that callers format in. The blank at the end of "Do you wish to delete " leaves
// room for a name to follow. Entries such as "Create New Macro\nNew" hold a long and a short text
// parted by the newline, while in the save questions the newline is a plain line break. Equal
// texts under different ids, such as "Macro", are separate entries.
void RegisterMacroStrings() {
    fw::StringTable::Instance().Register(
        0, {{IDS_ILLEGAL_BREAK, "Illegal statement for break"},
            {68, "Macro cannot be saved during execution."},
            {33581, "has changed.\nDo you want to save the changes?"},
            {33207, "Enter macro name"},
            {33216, "Enter function group to add"},
            {33217, "Enter function sub-group to add"},
            {33249, "Enter table name(s) to add"},
            {33248, "Enter  table name(s) to delete"},
            {33277, "Enter name for user-defined dialog"},
            {75, "Enter conditional expression"},
            {76, "Enter Output Sequence MACRO"},
            {77, "Enter new Output Sequence name"},
            {IDS_NAME_TOO_LONG, "A name holds at most %d characters."},
            {IDS_DEFINITION_CHANGED, "Definition has changed.\nDo you want to save the changes?"},
            {IDS_DELETE_QUESTION, "Do you wish to delete "},
            {IDS_ERROR_FILE_FAILED, "The error definition file %s could not be written."},
            {IDS_MACRO_EXISTS, "macro already exists! The macro will not be created"},
            {IDS_CANNOT_ATTACH, "Cannot attach"},
            {IDS_FUNCTION_ASSIGNED, "Function is already assigned to another sub-group."},
            {IDS_NOT_ALL_FILLED, "Not all editboxes been filled!"},
            {33406, "Minor Word"},
            {33407, "Function"},
            {33408, "Register"},
            {33307, "Macro"},
            {33308, "Variable "},
            {33807, "Syntax"},
            {33978, "Description"},
            {33846, "Macro"},
            {33972, "Line"},
            {33989, "Text"},
            {1012, "Create New Macro\nNew"},
            {1011, "Edit Selected Macro\nEdit"},
            {32939, "Save\nSave"},
            {32924, "Save All\nSaveAll"},
            {1013, "Delete Selected Macro\nDelete"},
            {1670, "Export to File\nExport"},
            {1335, "Import from other PP\nImport"},
            {34310, "Export syntax checking for macros\nExport Syntax"},
            {34312, "Import syntax checking for macros\nImport Syntax"},
            {1970, "Macro Properties\nProperties"},
            {1472, "Search all Macros\nSearch"},
            {1972, "MSP Interface\nMSP"}});
}

} // namespace quintar
