#include "fw/FileRequest.h"

#include <atomic>

#include "fw/Paths.h"

namespace fw {
namespace {

std::atomic<FileRequestHandler*>& Binding() {
    static std::atomic<FileRequestHandler*> bound{nullptr};
    return bound;
}

// Fields of a separator-delimited list; stops at the first empty field.
std::vector<FileFilter> PairUp(const std::vector<CString>& fields) {
    std::vector<FileFilter> filters;
    for (size_t i = 0; i + 1 < fields.size(); i += 2)
        filters.push_back(FileFilter{fields[i], fields[i + 1]});
    return filters;
}

bool HasExtension(const CString& name) {
    return !SplitPath(name).ext.IsEmpty();
}

} // namespace

std::vector<FileFilter> ParseFilterText(const char* text, char sep) {
    std::vector<CString> fields;
    if (!text) return {};
    const char* p = text;
    while (*p) {
        const char* end = p;
        while (*end && *end != sep)
            ++end;
        if (end == p) break;
        fields.emplace_back(p, static_cast<int>(end - p));
        p = *end ? end + 1 : end;
    }
    return PairUp(fields);
}

std::vector<FileFilter> ParseFilterBlock(const char* block) {
    std::vector<CString> fields;
    if (!block) return {};
    for (const char* p = block; *p; p += fields.back().GetLength() + 1)
        fields.emplace_back(p);
    return PairUp(fields);
}

std::vector<CString> FileRequest::GetPathNames() const {
    std::vector<CString> paths;
    for (const CString& name : names)
        paths.push_back(folder.IsEmpty() || IsAbsolutePath(name) ? name : JoinPath(folder, name));
    return paths;
}

CString FileRequest::GetPathName() const {
    std::vector<CString> paths = GetPathNames();
    return paths.empty() ? CString() : paths.front();
}

CString FileRequest::GetFileName() const {
    return names.empty() ? CString() : GetFileNamePart(names.front());
}

CString FileRequest::GetFileTitle() const {
    return names.empty() ? CString() : SplitPath(names.front()).fname;
}

CString FileRequest::GetFileExt() const {
    if (names.empty()) return CString();
    CString ext = SplitPath(names.front()).ext;
    return ext.IsEmpty() ? ext : ext.Mid(1);
}

FileRequestHandler* SetFileRequestHandler(FileRequestHandler* handler) {
    return Binding().exchange(handler);
}

FileRequestHandler* GetFileRequestHandler() {
    return Binding().load();
}

bool AskFile(FileRequest& request) {
    request.folder.Empty();
    request.names.clear();
    FileRequestHandler* handler = GetFileRequestHandler();
    bool ok = handler && handler->RunFileRequest(request);
    if (ok && !request.AllowsMultiSelect() && request.names.size() > 1) request.names.resize(1);
    if (!ok || request.names.empty()) {
        request.folder.Empty();
        request.names.clear();
        return false;
    }
    if (!request.open && !request.defaultExt.IsEmpty()) {
        CString ext = request.defaultExt;
        ext.TrimLeft('.');
        for (CString& name : request.names)
            if (!HasExtension(name)) name += CString(".") + ext;
    }
    return true;
}

bool AskFolder(FolderRequest& request) {
    request.folder.Empty();
    FileRequestHandler* handler = GetFileRequestHandler();
    if (handler && handler->RunFolderRequest(request) && !request.folder.IsEmpty()) return true;
    request.folder.Empty();
    return false;
}

ScriptedFileRequests& ScriptedFileRequests::Choose(const CString& folder, std::vector<CString> names,
                                                   int filterIndex, int choiceIndex) {
    m_script.push_back(Answer{true, folder, std::move(names), filterIndex, choiceIndex});
    return *this;
}

ScriptedFileRequests& ScriptedFileRequests::ChooseFolder(const CString& folder) {
    m_script.push_back(Answer{true, folder, {}, 0, -1});
    return *this;
}

ScriptedFileRequests& ScriptedFileRequests::Cancel() {
    m_script.push_back(Answer{false, CString(), {}, 0, -1});
    return *this;
}

bool ScriptedFileRequests::Next(Answer& answer) {
    if (m_script.empty()) return false;
    answer = m_script.front();
    m_script.pop_front();
    return answer.ok;
}

bool ScriptedFileRequests::RunFileRequest(FileRequest& request) {
    m_files.push_back(request);
    Answer answer;
    if (!Next(answer)) return false;
    request.folder = answer.folder;
    request.names = answer.names;
    if (answer.filterIndex > 0) request.filterIndex = answer.filterIndex;
    if (answer.choiceIndex >= 0) request.choiceIndex = answer.choiceIndex;
    return true;
}

bool ScriptedFileRequests::RunFolderRequest(FolderRequest& request) {
    m_folders.push_back(request);
    Answer answer;
    if (!Next(answer)) return false;
    request.folder = answer.folder;
    return true;
}

} // namespace fw
