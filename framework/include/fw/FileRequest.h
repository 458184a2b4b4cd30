// File and folder requests: what code asks the user to choose (open or save, filters, start folder,
// flags) and what comes back, as plain records. A program binds the process-wide handler to its file
// dialogs, a test to a ScriptedFileRequests answerer; unbound, every request is cancelled (a run
// without a window has nobody to ask).
#pragma once

#include <deque>
#include <utility>
#include <vector>

#include "fw/String.h"
#include "fw/Types.h"

// Flags of a file request.
inline constexpr DWORD OFN_READONLY = 0x00000001;
inline constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
inline constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
inline constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
inline constexpr DWORD OFN_ENABLETEMPLATE = 0x00000040;
inline constexpr DWORD OFN_ALLOWMULTISELECT = 0x00000200;
inline constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
inline constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
inline constexpr DWORD OFN_EXPLORER = 0x00080000;
inline constexpr DWORD OFN_ENABLESIZING = 0x00800000;

namespace fw {

struct FileFilter {
    CString text;    // "Dravik Files (*.zelmdl)"
    CString pattern; // "*.zelmdl", several joined by ';'
};

// Filter pairs from one text of description and pattern fields, each ended by sep ('|' or '\n'),
// the list ended by an empty field: "Text|*.a|All|*.*||". A description without a pattern is dropped.
std::vector<FileFilter> ParseFilterText(const char* text, char sep);
// The same from the zero-separated form, which ends with two zero characters.
std::vector<FileFilter> ParseFilterBlock(const char* block);

struct FileRequest {
    bool open = true; // false: save
    DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    CString title;
    std::vector<FileFilter> filters;
    int filterIndex = 1; // 1-based; in: the filter shown first, out: the filter chosen
    CString defaultExt;  // without the dot; appended on save to a name that has none
    CString initialFolder;
    CString initialName;

    // An extra choice shown below the standard controls (the import's "File Units:"), only while the
    // filter onlyForFilter (1-based, 0: always) is chosen; choiceIndex in: the preselection, out: the
    // chosen entry.
    CString choiceLabel;
    std::vector<CString> choiceItems;
    int choiceOnlyForFilter = 0;
    int choiceIndex = 0;

    // Result: the folder and the names chosen in it (one name unless multi-select).
    CString folder;
    std::vector<CString> names;

    bool AllowsMultiSelect() const { return (flags & OFN_ALLOWMULTISELECT) != 0; }
    // Whether the extra choice is shown while the 1-based filter is chosen.
    bool ShowsChoiceFor(int filter) const {
        return !choiceItems.empty() && (choiceOnlyForFilter == 0 || choiceOnlyForFilter == filter);
    }

    // Folder joined with each name; the first one, empty when nothing was chosen.
    std::vector<CString> GetPathNames() const;
    CString GetPathName() const;
    // Of the first name: the name, the name without its extension, the extension without its dot.
    CString GetFileName() const;
    CString GetFileTitle() const;
    CString GetFileExt() const;
};

struct FolderRequest {
    CString title;
    CString rootFolder;    // empty: the whole file system
    CString initialFolder; // preselection, may be empty
    CString folder;        // result
};

class FileRequestHandler {
public:
    virtual ~FileRequestHandler() = default;
    // Fill the result and return true for OK; false for Cancel.
    virtual bool RunFileRequest(FileRequest& request) = 0;
    virtual bool RunFolderRequest(FolderRequest& request) = 0;
};

// Binds the handler (null: none, every request cancelled); returns the previous one.
FileRequestHandler* SetFileRequestHandler(FileRequestHandler* handler);
FileRequestHandler* GetFileRequestHandler();

// Asks the bound handler. On OK: with a save request and a default extension, a chosen name without
// an extension gets it appended; false when the handler chose nothing. On Cancel the result is empty.
bool AskFile(FileRequest& request);
// On Cancel the folder is empty.
bool AskFolder(FolderRequest& request);

// Test answerer: records the requests, answers them in order; with the script used up it cancels.
// Binds itself for its lifetime.
class ScriptedFileRequests : public FileRequestHandler {
public:
    struct Answer {
        bool ok = true;
        CString folder;
        std::vector<CString> names;
        int filterIndex = 0;  // 0: keep the request's
        int choiceIndex = -1; // -1: keep the request's
    };

    ScriptedFileRequests() : m_previous(SetFileRequestHandler(this)) {}
    ~ScriptedFileRequests() override { SetFileRequestHandler(m_previous); }
    ScriptedFileRequests(const ScriptedFileRequests&) = delete;
    ScriptedFileRequests& operator=(const ScriptedFileRequests&) = delete;

    ScriptedFileRequests& Choose(const CString& folder, std::vector<CString> names, int filterIndex = 0,
                                 int choiceIndex = -1);
    ScriptedFileRequests& ChooseFolder(const CString& folder);
    ScriptedFileRequests& Cancel();

    bool RunFileRequest(FileRequest& request) override;
    bool RunFolderRequest(FolderRequest& request) override;

    // The requests as they were asked (before any answer was filled in).
    const std::vector<FileRequest>& FileRequests() const { return m_files; }
    const std::vector<FolderRequest>& FolderRequests() const { return m_folders; }

private:
    bool Next(Answer& answer);

    FileRequestHandler* m_previous;
    std::deque<Answer> m_script;
    std::vector<FileRequest> m_files;
    std::vector<FolderRequest> m_folders;
};

} // namespace fw
