/*
 * Named numbers and strings that tie the builder's commands together: the same id is put on a
 * ribbon element or accelerator, given its prompt, and looked up by the enable rules in
 * CommandLayout.cpp. Nothing here runs, and an id works purely by its value, so two commands must
 * not share one. The registry paths and the document template string are kept here as well, so
 * that code reading and code writing them use identical text.
 */
#pragma once
// Command ids, frame messages and fixed texts of the machine builder.

#include "fw/Types.h"

namespace dravik {

// Frame messages.
inline constexpr UINT WM_REFRESH_MODEL = 0x464; // wParam 1: a model view was activated; 2: model changed
// The frame messages lie above WM_USER (0x400), the range Windows leaves to an application's own
// window messages; 0x465 is WM_USER + 101.
inline constexpr UINT WM_REBUILD_TREE = 0x465;
inline constexpr UINT WM_COLORS_EDITED = 0x468;

// Framework commands.
inline constexpr UINT ID_FILE_NEW = 57600;
// These values follow the standard MFC command ids, which start at 0xE100 (57600), so they must
// keep their numbers.
inline constexpr UINT ID_FILE_OPEN = 57601;
inline constexpr UINT ID_FILE_CLOSE = 57602;
inline constexpr UINT ID_FILE_SAVE = 57603;
inline constexpr UINT ID_FILE_SAVE_AS = 57604;
inline constexpr UINT ID_FILE_PAGE_SETUP = 57605;
inline constexpr UINT ID_FILE_PRINT = 57607;
inline constexpr UINT ID_FILE_PRINT_DIRECT = 57608;
inline constexpr UINT ID_FILE_PRINT_PREVIEW = 57609;
inline constexpr UINT ID_FILE_MRU_FIRST = 57616;
// The range is inclusive: 57616 to 57619 gives four recent-file commands.
inline constexpr UINT ID_FILE_MRU_LAST = 57619;
inline constexpr UINT ID_EDIT_COPY = 57634;
inline constexpr UINT ID_EDIT_CUT = 57635;
inline constexpr UINT ID_EDIT_PASTE = 57637;
inline constexpr UINT ID_APP_ABOUT = 57664;
inline constexpr UINT ID_APP_EXIT = 57665;
inline constexpr UINT ID_HELP_FINDER = 57667;
inline constexpr UINT ID_CONTEXT_HELP = 57669;
inline constexpr UINT ID_HELP = 57670;
inline constexpr UINT ID_HELP_INDEX = 57671;

// Tools.
inline constexpr UINT ID_MOTION = 578;
inline constexpr UINT ID_ASSEMBLY = 35239;
inline constexpr UINT ID_MEASURE = 35279;
inline constexpr UINT ID_EXTRUDE = 35305;
inline constexpr UINT ID_SOR = 35316;
inline constexpr UINT ID_MACHINE_JOG = 35318;
inline constexpr UINT ID_LIGHTING = 35330;
inline constexpr UINT ID_MACHINE_FUNCTIONS = 35303;
inline constexpr UINT ID_HOME_POSITION = 35323;
inline constexpr UINT ID_COLLISION = 35289;
inline constexpr UINT ID_VARIABLES = 35243;
inline constexpr UINT ID_MACROS = 35321;
inline constexpr UINT ID_PACKAGE = 35322;
inline constexpr UINT ID_PREFERENCES = 34102;
inline constexpr UINT ID_TURRET = 35304;
inline constexpr UINT ID_CHAIN = 35319;
inline constexpr UINT ID_COPY_OBJECT = 35325;

// View.
inline constexpr UINT ID_STANDARD_VIEWS = 583;
inline constexpr UINT ID_VIEW_ISO = 34813;
inline constexpr UINT ID_VIEW_FRONT = 34817;
inline constexpr UINT ID_VIEW_SIDE = 34818;
inline constexpr UINT ID_VIEW_TOP = 34819;
inline constexpr UINT ID_DISPLAY_AXIS = 34831;
inline constexpr UINT ID_WORKSPACE_TREE = 35272;
inline constexpr UINT ID_ZOOM_IN = 34810;
inline constexpr UINT ID_ZOOM_OUT = 34811;
inline constexpr UINT ID_ZOOM_WINDOW = 35247;
inline constexpr UINT ID_EXPORT_IMAGE = 35166;
inline constexpr UINT ID_FIT_ALL = 35181;
inline constexpr UINT ID_FIT_SELECTED = 35180;
inline constexpr UINT ID_HOUSING = 35329;
inline constexpr UINT ID_FLAT_SHADE = 34834;
inline constexpr UINT ID_SMOOTH_SHADE = 34835;
inline constexpr UINT ID_WIREFRAME = 34802;
// FrameCommandUi treats every id from here to ID_LOOK_LAST as a look, so no other command may take
// a value from 35291 to 35302. ID_MACHINE_FUNCTIONS follows directly at 35303.
inline constexpr UINT ID_LOOK_FIRST = 35291; // Light, Gray, Dark, Blue, Silver
inline constexpr UINT ID_LOOK_SILVER = 35295;
inline constexpr UINT ID_LOOK_LAST = 35302;
inline constexpr UINT ID_RESET_LAYOUT = 35342;
inline constexpr UINT ID_VISIT_WEB_SITE = 35101;

// Objects and edit.
inline constexpr UINT ID_OPEN_OBJECT = 34300;
inline constexpr UINT ID_SAVE_OBJECT_AS = 34302;
inline constexpr UINT ID_IMPORT = 35164;
inline constexpr UINT ID_CUBE = 34502;
inline constexpr UINT ID_SPHERE = 34503;
inline constexpr UINT ID_CONE = 34504;
inline constexpr UINT ID_CYLINDER = 34505;
inline constexpr UINT ID_TORUS = 34507;
inline constexpr UINT ID_NODE = 35351;
inline constexpr UINT ID_PART = 35249;
inline constexpr UINT ID_TOOL = 35251;
inline constexpr UINT ID_WIRE = 35328;
inline constexpr UINT ID_DELETE_OBJECT = 35174;
inline constexpr UINT ID_BACKGROUND_COLOR = 35136;

// Help data routed to the help contents.
inline constexpr DWORD HELP_DATA_TEMPLATE = 0x20081;
inline constexpr DWORD HELP_DATA_CONTENTS = 0x10000;

inline constexpr const char* kOldSettingsKey = "SOFTWARE\\Zelwerks\\Dravik";
// kQuickAccessKey repeats this path in full, so both must change together.
inline constexpr const char* kSettingsKey = "SOFTWARE\\Zelcorp 83\\Dravik";
inline constexpr const char* kQuickAccessKey = "SOFTWARE\\Zelcorp 83\\Dravik\\QAT\\";
inline constexpr const char* kWorkspaceBase = "DockingLayout";
// Line feeds split this into the seven fields of an MFC document template string: window title,
// document name, file-new name, filter name, filter extension, registry type id and registry type
// name. The leading line feed leaves the window title empty; dropping it would shift every field
// by one.
inline constexpr const char* kDocTemplate =
    "\nDefault\nMyglView\nzelmdl Files (.zelmdl)\n.zelmdl\nMyGlDocument\nMyglView";
inline constexpr const char* kTreePaneCaption = "Dravik Component Tree";
inline constexpr const char* kMakerWebAddress = "https://www.zelcorp83.example/dravik";

} // namespace dravik
