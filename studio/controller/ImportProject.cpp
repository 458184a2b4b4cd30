/*
 * Brings one kind of data from a project file chosen by the user into the active project.
 * ImportFromProjectFile builds the filter, asks the host for the file, runs the engine's import
 * with one part switched on and then does the follow-up of that kind. Of the host's callbacks only
 * chooseFile is required; the others are skipped when empty. User dialogs take a path of their
 * own: the project's list is set aside during the import and attached again afterwards.
 */
#include "controller/ImportProject.h"

#include "core/QuintarDoc.h"
#include "core/Services.h"
#include "core/StudioState.h"

#include <cstdio>
#include <vector>

namespace quintar::controller {
namespace {

std::string Lang(int number) {
    const char* s = ZelAPI_LangGetString(number);
    return s ? s : "";
}

// Fills each "%s" in turn and copies all other characters, so "%s (*.con)" with "A" gives "A
// (*.con)". Once the arguments run out, a further "%s" stays as it is.
std::string Format(const char* format, std::initializer_list<std::string> args) {
    std::string out;
    auto arg = args.begin();
    for (const char* p = format; *p; ++p) {
        if (p[0] == '%' && p[1] == 's' && arg != args.end()) {
            out += *arg++;
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

} // namespace

// Descriptions and patterns alternate, each ended by a line feed, and an extra line feed closes
// the list.
std::string ImportFilter(int kind) {
    const std::string projects = Lang(1104), all = Lang(1105);
    switch (kind) {
    case kImportController:
        return Format("%s (*.lib,*.prj,*.ce)\n*.lib;*.prj;*.ce\n%s (*.con)\n*.con\n%s (*.*)\n*.*\n\n",
                      {projects, Lang(1124), all});
    case kImportMacros:
        return Format("%s (*.lib,*.prj,*.ce)\n*.lib;*.prj;*.ce\n%s (*.mac)\n*.mac\n%s (*.*)\n*.*\n\n",
                      {projects, Lang(1125), all});
    case kImportMachine:
    case kImportUserDialogs:
        return Format("%s (*.lib,*.prj,*.ce)\n*.lib;*.prj;*.ce\n%s (*.*)\n*.*\n\n", {projects, all});
    default:
        return "";
    }
}

bool ImportFromProjectFile(int kind, const ImportHost& host) {
    if (kind < kImportController || kind > kImportUserDialogs) return false;
    CQuintarDoc* doc = GetActiveProjectDoc();
    GlVar ctx = doc ? doc->Context() : nullptr;
    if (!ctx || !host.chooseFile) return false;

    std::string filter = ImportFilter(kind);
    // The engine gets a zero-terminated copy, and its answer is copied into filter while the
    // buffer still lives. A null answer keeps the unconverted filter.
    std::vector<char> buffer(filter.begin(), filter.end());
    buffer.push_back(0);
    if (const char* converted = ZelAPI_POST_LangFlDiag(buffer.data())) filter = converted;
    const ZelMfg* mfg = ZelAPI_Get_Mfg();
    const std::string folder = mfg && mfg->ProjDirectory ? mfg->ProjDirectory : "";
    const std::string extension = mfg && mfg->ProjExtension ? mfg->ProjExtension : "";
    const std::string file = host.chooseFile(filter, Lang(1120), folder, extension);
    if (file.empty()) return false;

    // Each comparison is true for one kind only, so kImportMacros switches on the macro part and
    // leaves the other three off.
    auto import = [&] {
        return ZelAPI_POST_Import(ctx, file.c_str(), 1, 0, kind == kImportController, kind == kImportMachine,
                                  kind == kImportMacros, 0, 0, 0, kind == kImportUserDialogs, 0) != 0;
    };
    // Gives false after the message, so a case can report and leave in one statement.
    auto refused = [&] {
        const std::string text = "The file " + file + " could not be imported.";
        AppMessageBox(text.c_str(), nullptr, 0, 16);
        return false;
    };

    switch (kind) {
    case kImportController:
        if (!import()) return refused();
        ZelAPI_POST_AfterLoad(ctx);
        break;
    case kImportMachine: {
        const bool ok = import();
        // Runs after a failed import too, before the failure is reported.
        if (host.syncAxisRegisters) host.syncAxisRegisters(ctx);
        if (!ok) return refused();
        ZelAPI_POST_AfterLoad(ctx);
        break;
    }
    case kImportMacros:
        if (!import()) return refused();
        if (host.reviewMacros) host.reviewMacros(ctx, file);
        ZelAPI_POST_AfterLoad(ctx);
        ZelAPI_POST_AfterLoad(ctx);
        break;
    case kImportUserDialogs: {
        // Both pointers must be read before the calls below clear the engine's, because they are
        // put back at the end.
        ZelUserDialog* own = ZelAPI_POST_GetfDlgSt(ctx);
        ZelUserDialog* current = ctx->prj ? ctx->prj->curDialog : nullptr;
        ZelAPI_POST_SetfDlgSt(ctx, nullptr);
        ZelAPI_POST_SetcDlgSt(ctx, nullptr);
        const bool ok = import();
        // The review may answer a new list head. After a failed import, or without a review, own
        // is still the old head.
        if (ok && host.reviewUserDialogs) own = host.reviewUserDialogs(ctx, file, own);
        ZelAPI_POST_DelAllNode(reinterpret_cast<ZelUserDialog*>(ctx)); // what is left of the file's list
        // The project's list returns only after the clearing, so that the clearing cannot reach
        // it. This happens before the result is checked, so a failed import restores it as well.
        ZelAPI_POST_SetPdlgLst(ctx, own);
        ZelAPI_POST_SetcDlgSt(ctx, current);
        if (!ok) return refused();
        return true; // the review sets the modified flag when it takes dialogs over
    }
    }
    Studio().projectModified = 1;
    return true;
}

} // namespace quintar::controller
