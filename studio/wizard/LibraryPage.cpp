/*
 * Lets the user pick a library file as the template for a new project. Open has to run first: it
 * settles the library folder and fills items with the files the engine accepts. Select copies one
 * item into the page's fields and proposes a project name, and OnNext turns both into the paths of
 * the wizard state. OnClose empties those paths instead.
 */
#include "wizard/LibraryPage.h"

#include "core/Services.h"
#include "core/StudioStrings.h"

#include "fw/Reporter.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace quintar::wizard {

namespace {

// An empty or null folder stays empty, since a lone slash would point to the root.
std::string WithSlash(const char* folder) {
    std::string s = folder ? folder : "";
    if (!s.empty() && s.back() != '/') s += '/';
    return s;
}

std::vector<std::string> LibraryFiles(const std::string& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    if (folder.empty()) return out;
    // The error_code overloads do not throw on file system errors, so a missing or unreadable
    // folder simply gives an empty list.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        std::string name = it->path().filename().string();
        std::string ext = it->path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
        if (ext == ".lib") out.push_back(name);
    }
    // Directory order is unspecified, so the names are sorted.
    std::sort(out.begin(), out.end());
    return out;
}

// Copies a text the engine allocated and frees the original; null gives an empty string.
std::string TakeEngineText(char*& text) {
    std::string s = text ? text : "";
    if (text) ZelAPI_POST_Free(reinterpret_cast<void**>(&text));
    return s;
}

} // namespace

void CWizardControl::Open(GlVar ctx) {
    items.clear();
    selectedFile.clear();
    description.clear();
    sample.clear();
    listingFailed = false;
    nextEnabled = true;
    const ZelMfg* mfg = ZelAPI_Get_Mfg();
    projectFolder = WithSlash(mfg ? mfg->ProjDirectory : nullptr);
    libraryFolder = WithSlash(mfg ? mfg->HomeDirectory : nullptr) + "prjfiles/";
    std::vector<std::string> files = LibraryFiles(libraryFolder);
    if (files.empty()) {
        // libraryFolder has to follow the folder the files came from, because the template path is
        // built from it later.
        libraryFolder = projectFolder;
        files = LibraryFiles(libraryFolder);
    }
    if (files.empty()) {
        listingFailed = true;
        nextEnabled = false;
        AppMessageBox("Reading of PP library failed.", nullptr, MB_OK, MB_ICONERROR);
        return;
    }
    for (const std::string& f : files) {
        char* desc = nullptr;
        char* code = nullptr;
        const std::string path = libraryFolder + f;
        const int valid = ZelAPI_POST_IsPostValid(ctx, path.c_str(), &desc, &code);
        // Both texts are taken before the result is looked at, so they are freed for rejected
        // files too.
        LibraryItem item{f, TakeEngineText(desc), TakeEngineText(code)};
        if (valid) items.push_back(std::move(item));
    }
}

void CWizardControl::Select(int index) {
    // An index outside the list leaves the earlier choice in place.
    if (index < 0 || index >= static_cast<int>(items.size())) return;
    const LibraryItem& item = items[index];
    selectedFile = item.file;
    description = item.description;
    sample = item.sample;
    std::string name = item.file;
    // The dot is replaced so that the old extension stays in the name: mill.lib is proposed as
    // mill_lib.prj.
    std::replace(name.begin(), name.end(), '.', '_');
    newName = name + ".prj";
}

int CWizardControl::AcceptLibraryChoice(NewPostWizardState& wizard) {
    // An empty name returns before the wizard state is touched.
    if (newName.empty()) {
        AppMessageBox(LoadStudioString(IDS_FIELD_EMPTY), nullptr, MB_OK, MB_ICONINFORMATION);
        return 0;
    }
    wizard.templatePath = (libraryFolder + selectedFile).c_str();
    // A name that ZelAPI_POST_IsDirect accepts is used as it stands; any other is placed in the
    // project folder.
    wizard.newProjectPath = ZelAPI_POST_IsDirect(newName.c_str()) ? newName.c_str() : (projectFolder + newName).c_str();
    return 1;
}

bool CWizardControl::OnNext(NewPostWizardState& wizard) {
    if (!AcceptLibraryChoice(wizard)) return false; // the user corrects the name
    wizard.result = kWizardNext;
    return true;
}

bool CWizardControl::OnClose(NewPostWizardState& wizard) {
    // Nothing is chosen on Close: the wizard ends without creating a project.
    wizard.templatePath.Empty();
    wizard.newProjectPath.Empty();
    // After a failed listing the result is kWizardNone, which keeps that case apart from a user's
    // Close.
    wizard.result = listingFailed ? kWizardNone : kWizardClose;
    return true;
}

} // namespace quintar::wizard
