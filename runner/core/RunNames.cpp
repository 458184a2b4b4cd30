/*
 * Splits paths by text alone, without touching the disk, and builds name proposals and picker
 * filters from the parts. DeriveFileName combines the splitting helpers, while InputFilterIndex
 * yields the 1-based position that AptInputFilters arranges its list for.
 */
#include "core/RunNames.h"

#include "core/FolderPreferences.h"

#include <algorithm>

namespace runner {

namespace {

int LastSeparator(const CString& path) {
    // Both separators count, and the later one wins: "a\b/c" splits before "c". Without one the
    // result is -1.
    return std::max(path.ReverseFind('/'), path.ReverseFind('\\'));
}

} // namespace

CString FolderOfPath(const CString& path) {
    const int at = LastSeparator(path);
    return at < 0 ? CString() : path.Left(at + 1);
}

CString NameOfPath(const CString& path) {
    // With no separator, -1 + 1 is 0 and the whole text is the name.
    return path.Mid(LastSeparator(path) + 1);
}

CString StemOfName(const CString& name) {
    const int dot = name.Find('.');
    return dot < 0 ? name : name.Left(dot);
}

CString DeriveFileName(const CString& folder, const CString& pickedPath, const CString& extension) {
    // A given folder is used as it stands, so it must already end in a separator. Folder "/out/",
    // pick "/in/part.v2.apt" and extension "nc" give "/out/part.nc".
    const CString base = folder.IsEmpty() ? WithFolderEnd(FolderOfPath(pickedPath)) : folder;
    return base + StemOfName(NameOfPath(pickedPath)) + "." + extension;
}

CString UpperCaseOutsideQuotes(const CString& text) {
    std::string out = text.str();
    char quote = 0;
    for (char& c : out) {
        // Plain char may be signed, in which case codes from 224 up would be negative and fail the
        // comparison below.
        const auto u = static_cast<unsigned char>(c);
        if (quote) {
            // Only the same kind of quote closes the passage, so an apostrophe between double
            // quotes is plain text. ab'cd'e becomes AB'cd'E.
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if ((u >= 'a' && u <= 'z') || u >= 224) {
            c = static_cast<char>(u - 32);
        }
    }
    return out;
}

int InputFilterIndex(const CString& extension) {
    // Upper case first, so that "cls" and "CLS" both give 2. An empty extension matches nothing
    // and gives 4.
    const CString upper = UpperCaseOutsideQuotes(extension);
    for (const char* apt : {"APT", "AP1", "APTSOURCE"})
        if (upper == apt) return 1;
    for (const char* cl : {"CLD", "CLS", "CL", "CLF"})
        if (upper == cl) return 2;
    return upper == "NCI" ? 3 : 4;
}

std::vector<fw::FileFilter> ProjectFilters() {
    return {{"Project Files (*.LIB,*.PRJ,*.CE)", "*.lib;*.prj;*.ce;"},
            {"Project Files (*.PRJ)", "*.prj"},
            {"Project Files (*.CE)", "*.ce"},
            {"All Files (*.*)", "*.*"}};
}

std::vector<fw::FileFilter> IsoFilters(const CString& outputExtension) {
    if (outputExtension.IsEmpty()) return {{"ISO Files (*.NC)", "*.nc"}, {"All Files (*.*)", "*.*"}};
    return {{"ISO Files (*." + outputExtension + ")", "*." + outputExtension}, {"All Files (*.*)", "*.*"}};
}

std::vector<fw::FileFilter> AptInputFilters(int filterIndex, const CString& aptExtension) {
    std::vector<fw::FileFilter> filters{
        {"APT Source Files (*.apt,*.ap1,*.aptsource)", "*.apt;*.ap1;*.aptsource"},
        {"Cldata Files (*.CLD,*.CLF,*.CLS,*.CL)", "*.cld;*.clf;*.cls;*.cl"},
        {"Mastercam NCI Files (*.NCI)", "*.nci"}};
    // The user's entry has to go in before "All Files" to be the fourth; "All Files" is then the
    // fifth, otherwise the fourth.
    if (filterIndex == 4) filters.push_back({"User Files (*." + aptExtension + ")", "*." + aptExtension});
    filters.push_back({"All Files (*.*)", "*.*"});
    return filters;
}

std::vector<fw::FileFilter> AptOutputFilters(const CString& aptExtension) {
    if (!aptExtension.IsEmpty())
        return {{"APT/CL Source Files (*." + aptExtension + ")", "*." + aptExtension},
                {"All Files (*.*)", "*.*"}};
    return {{"APT/CL Source Files (*.apt,*.ap1,*.aptsource)", "*.apt;*.ap1;*.aptsource"},
            {"Cldata Files (*.CLD,*.CLF,*.CLS,*.CL)", "*.cld;*.clf;*.cls;*.cl"},
            {"Mastercam NCI Files (*.NCI)", "*.nci"},
            {"All Files (*.*)", "*.*"}};
}

} // namespace runner
