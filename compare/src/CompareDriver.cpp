/*
 * Runs a whole compare of two projects, from the path checks to the committed report. The category
 * compares sit in a table with one slot per step; CompareProjects walks the slots in number order
 * and calls each filled one whose gate is open. The steps share one CategoryArgs, and through it
 * the same report stream and result list. The run state must already hold the two project contexts
 * when CompareProjects is called.
 */
#include "compare/CompareDriver.h"

#include <sys/stat.h>

#include <exception>
#include <string>

#include "EngineFile.h"
#include "compare/TextCompare.h"
#include "fw/Paths.h"
#include "fw/FileSystem.h"
#include "fw/Reporter.h"

namespace tamrel {

namespace {

// Constant-initialised, so that registrars of other files may run before anything here.
CategoryCompare g_compares[kCategorySteps] = {};

// Steps count from 1 and slots from 0, so step 1 gives slot 0. A step out of range gives
// kCategorySteps, which callers must test for before they index the table.
size_t Slot(CategoryStep step) {
    int k = static_cast<int>(step) - 1;
    return k >= 0 && k < kCategorySteps ? static_cast<size_t>(k) : kCategorySteps;
}

// The path is put in as plain text, not through printf, so a "%" inside it is shown as typed. Only
// the first "%s" is replaced.
void Inform(const char* format, const std::string& path) {
    std::string text = format;
    if (size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, path);
    AppMessageBox(text.c_str(), nullptr, MB_OK, MB_ICONINFORMATION);
}

// Works in one pass over the input, so the "&" of an entity just added is not escaped again: "a<b"
// gives "a&lt;b".
std::string HtmlText(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '&':
            out += "&amp;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

constexpr const char* kMsgCannotWrite = "Can not write %s";

} // namespace

// Gives back the compare that was in the slot, so that a caller can restore it later. Null comes
// back for an empty slot as well as for a step out of range; storing null switches the step off,
// because the run skips empty slots.
CategoryCompare SetCategoryCompare(CategoryStep step, CategoryCompare compare) {
    size_t k = Slot(step);
    if (k >= kCategorySteps) return nullptr;
    CategoryCompare old = g_compares[k];
    g_compares[k] = compare;
    return old;
}

CategoryCompare GetCategoryCompare(CategoryStep step) {
    size_t k = Slot(step);
    return k < kCategorySteps ? g_compares[k] : nullptr;
}

bool CategoryGate(CategoryStep step, const CompareOptions& o, bool ignoreSpaces, bool ignoreComments,
                  bool showAllLines) {
    switch (step) {
    case CategoryStep::Macros:
        // Needs a project kind and at least one reason to look at macros; ignoreSpaces or
        // showAllLines alone is enough, even with the syntax box off.
        return (o.postprocessor || o.controllerEmulator) &&
               (o.syntax || ignoreSpaces || ignoreComments || showAllLines);
    case CategoryStep::PostGeneral:
    case CategoryStep::TextResults:
    case CategoryStep::Machine:
    case CategoryStep::Homes:
        return true;
    case CategoryStep::Registers:
        return o.registers;
    case CategoryStep::FunctionsAndModes:
        return o.function || o.aptDef || o.mode;
    case CategoryStep::Grammar:
        return o.grammar;
    case CategoryStep::TapeFormat:
        return o.tapeFormat;
    case CategoryStep::ControllerTables:
        return o.tables;
    case CategoryStep::UserDialogs:
        return o.userDialogPost || o.userDialogEmu;
    case CategoryStep::ToolData:
        return o.toolData;
    case CategoryStep::OriginData:
        return o.originData;
    case CategoryStep::ListFormat:
        return o.list;
    case CategoryStep::Reports:
        return o.reports;
    }
    // Reached only by a value that is none of the steps listed above.
    return false;
}

// Two paths are the same file when device and inode agree, so a link or another spelling of a path
// is recognised. When either file can not be read by stat, as with a report not yet written, the
// full path texts are compared instead, exactly and with case.
bool NameSameFile(const std::string& path1, const std::string& path2) {
    struct stat s1 {
    }, s2{};
    if (stat(fw::ResolveExistingPath(path1.c_str()).GetString(), &s1) == 0 &&
        stat(fw::ResolveExistingPath(path2.c_str()).GetString(), &s2) == 0)
        return s1.st_dev == s2.st_dev && s1.st_ino == s2.st_ino;
    // One side is made a std::string so that the characters are compared; two bare char pointers
    // would be compared by address.
    return std::string(fw::GetFullPath(path1.c_str()).GetString()) ==
           fw::GetFullPath(path2.c_str()).GetString();
}

// Gives true only when every step ran through and the report was committed. Both projects are
// loaded before the report is opened, so a project that fails to load ends the run without
// touching the report path.
bool CompareProjects(const std::string& lib1Path, const std::string& lib2Path, bool ignoreSpaces,
                     bool ignoreComments, const std::string& reportPath, bool showAllLines,
                     OutputFormat format, const std::string& macroTextFolder) {
    CompareRunState& s = RunState();
    if (NameSameFile(lib1Path, lib2Path)) {
        AppMessageBox(kMsgSameFile, nullptr, MB_OK, MB_ICONINFORMATION);
        return false;
    }
    // Declared outside the writer's block and handed to the steps by pointer, so it must outlive
    // the step loop.
    CompareResultList results;
    // A context that was never set up is reported in the same way as a project that does not load.
    if (!s.lib1 || !ZelAPI_LoadProject(lib1Path.c_str(), s.lib1)) {
        Inform(kMsgCannotOpen, lib1Path);
        return false;
    }
    if (!s.lib2 || !ZelAPI_LoadProject(lib2Path.c_str(), s.lib2)) {
        Inform(kMsgCannotOpen, lib2Path);
        return false;
    }
    // Writing the report over a project would destroy it.
    if (NameSameFile(reportPath, lib1Path) || NameSameFile(reportPath, lib2Path)) {
        Inform(kMsgReportIsProject, reportPath);
        return false;
    }
    bool done = false;
    {
        EngineFileWriter report(s.lib1, reportPath);
        if (!report.Stream()) {
            // A folder that is there and refuses the file is not a missing one.
            const bool folderThere =
                fw::IsFolder(fw::GetFolderPart(reportPath.c_str())) || fw::IsFolder(reportPath.c_str());
            // A report path that is itself a folder also counts as "there", so it gets the message
            // about writing and not the one about a missing folder.
            Inform(folderThere ? kMsgCannotWrite : kMsgCantFind, reportPath);
            return false;
        }
        s.format = format;
        // Paths are escaped only for HTML: "a&b.lib" becomes "a&amp;b.lib" there and stays as it
        // is in TEXT.
        auto text = [&](const std::string& t) { return format == OutputFormat::Html ? HtmlText(t) : t; };
        report.Write("This is the log file for the comparison of the following two pp/ce files:", "\n");
        report.Write(text(lib1Path).c_str(), nullptr);
        report.Write(", hence force referred to as: \"lib1\".", "\n");
        report.Write(text(lib2Path).c_str(), nullptr);
        report.Write(", hence force referred to as: \"lib2\". \n", "\n");

        CategoryArgs args;
        args.lib1Path = lib1Path;
        args.lib2Path = lib2Path;
        args.ignoreComments = ignoreComments;
        args.ignoreSpaces = ignoreSpaces;
        args.showAllLines = showAllLines;
        args.results = &results;
        args.report = report.Stream();
        args.format = format;
        args.macroTextFolder = macroTextFolder;
        std::string failure;
        // An exception from a step ends the loop, so later steps do not run and Commit is not
        // reached.
        try {
            // The number of a step is also its place in the run: a step that prints the shared
            // result list must have a higher number than the steps that fill it.
            for (int k = 1; k <= kCategorySteps; ++k) {
                auto step = static_cast<CategoryStep>(k);
                CategoryCompare compare = GetCategoryCompare(step);
                if (compare && CategoryGate(step, s.options, ignoreSpaces, ignoreComments, showAllLines))
                    compare(args);
            }
        } catch (const std::exception& e) {
            failure = e.what();
        } catch (...) {
            failure = "unknown error";
        }
        if (!failure.empty()) {
            Inform(kMsgStopped, failure);
        } else {
            // This can be decided only after the last step, since a table printed by any of them
            // clears the flag.
            if (s.noDifferences) report.Write(kNoDifferences, "\n");
            done = report.Commit();
            if (!done) Inform(kMsgCannotWrite, reportPath);
        }
    }
    // The writer has been destroyed by now; this point is also reached after a stopped run or a
    // failed commit.
    if (s.report) ZelAPI_POST_Initial(s.report, 0, nullptr);
    return done;
}

} // namespace tamrel
