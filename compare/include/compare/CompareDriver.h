// The compare driver: one call writes one difference report. It refuses two paths that name the
// same file, loads both projects, writes the report's header, runs the category compares in their
// fixed order (each under its gate), writes the closing line when no table was printed and puts the
// report in place. The category compares are registered by step; a step without a compare is
// passed over.
#pragma once

#include <string>

#include "compare/CompareRun.h"

namespace tamrel {

class CompareResultList;

// What every category compare receives.
struct CategoryArgs {
    std::string lib1Path;
    std::string lib2Path;
    bool ignoreComments = false;
    bool ignoreSpaces = false;
    bool showAllLines = false;
    CompareResultList* results = nullptr; // the text-compare result list of the run
    ZelStream* report = nullptr;          // the open report
    OutputFormat format = OutputFormat::Html;
    std::string macroTextFolder;
};

// The steps in driver order, with their gates:
//  1 Macros            ("Postprocessor" or "Controller Emulator") and ("Syntax" or "Ignore Spaces"
//                      or "Ignore Comments" or "Show all Lines")
//  2 PostGeneral, 3 TextResults, 7 Machine, 8 Homes: always
//  4 Registers "Register"; 5 FunctionsAndModes "Function" or "Apt Def" or "Mode"; 6 Grammar
//  9 TapeFormat; 10 ControllerTables "Tables"; 11 UserDialogs either "User Dialog" option (the
//  compare shows post dialogs under userDialogPost and emulator dialogs under userDialogEmu);
//  12 ToolData; 13 OriginData; 14 ListFormat "List"; 15 Reports
enum class CategoryStep : int {
    Macros = 1,
    PostGeneral,
    TextResults,
    Registers,
    FunctionsAndModes,
    Grammar,
    Machine,
    Homes,
    TapeFormat,
    ControllerTables,
    UserDialogs,
    ToolData,
    OriginData,
    ListFormat,
    Reports,
};
inline constexpr int kCategorySteps = 15;

using CategoryCompare = void (*)(const CategoryArgs&);

// Sets the compare of a step and gives the one it replaces (null when none).
CategoryCompare SetCategoryCompare(CategoryStep step, CategoryCompare compare);
CategoryCompare GetCategoryCompare(CategoryStep step);
// Whether the step runs under the run's options and these macro options.
bool CategoryGate(CategoryStep step, const CompareOptions& options, bool ignoreSpaces, bool ignoreComments,
                  bool showAllLines);

// Registers a compare from a static object in the compare's own source file:
//   static const tamrel::CategoryRegistrar reg(tamrel::CategoryStep::Registers, [](const auto& a) {...});
struct CategoryRegistrar {
    CategoryRegistrar(CategoryStep step, CategoryCompare compare) { SetCategoryCompare(step, compare); }
};

// Report texts.
inline constexpr const char* kMsgSameFile = "The two files to compare are the same file";
inline constexpr const char* kMsgCannotOpen = "Can not open %s";
inline constexpr const char* kMsgCantFind = "cant find %s";
inline constexpr const char* kMsgStopped = "The comparison stopped: %s";
inline constexpr const char* kMsgReportIsProject = "The result file %s is one of the files to compare";
inline constexpr const char* kNoDifferences =
    "There weren't any differences found between these two post/ce files.";

// Two paths name the same file: the same file on disk (device and inode), else the same full path.
bool NameSameFile(const std::string& path1, const std::string& path2);

// Writes the report; false when it stopped with a message (nothing is then left at the report
// path that was not there before). The contexts and the printer must be bound to RunState().
bool CompareProjects(const std::string& lib1Path, const std::string& lib2Path, bool ignoreSpaces,
                     bool ignoreComments, const std::string& reportPath, bool showAllLines,
                     OutputFormat format, const std::string& macroTextFolder);

} // namespace tamrel
