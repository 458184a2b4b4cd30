/*
 * Turns the engine's message list into sheet rows and back, and writes it out as the text of two
 * definition files. The list's head is the most recent record and prev leads to older ones, so the
 * rows are read from the head, while the file texts start at the oldest record and follow next.
 * Bit i of a record's flags is flag column i, and ZMSG_SYSTEM divides the one list into the two
 * kinds. The files are made from the list, so edited rows have to be applied before writing.
 */
#include "macros/ErrorDefinitions.h"

#include "debugger/EngineInterface.h"

#include "core/Services.h"

#include "fw/File.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace quintar {

namespace {

ZelMessage* Oldest(GlVar context) {
    ZelMessage* m = context && context->prj ? context->prj->messages : nullptr;
    while (m && m->prev)
        m = m->prev;
    return m;
}

bool IsSystem(const ZelMessage* m) {
    return (m->flags & ZMSG_SYSTEM) != 0;
}

// When the head is removed, the next older record takes its place, or the newer one if there is
// none older; removing the only record leaves the list null. The text is owned separately from the
// record, so each is freed on its own.
void Unlink(GlVar context, ZelMessage* m) {
    if (m->prev) m->prev->next = m->next;
    if (m->next) m->next->prev = m->prev;
    if (context->prj->messages == m) context->prj->messages = m->prev ? m->prev : m->next;
    EngineText text(m->text);
    void* p = m;
    ZelAPI_POST_Free(&p);
}

} // namespace

// Flag i becomes bit i: a row with only Error (0) and Stop (2) set gives 1 + 4 = 5.
unsigned ErrorMessageRow::FlagWord() const {
    unsigned word = 0;
    for (int i = 0; i < kErrorFlagCount; ++i)
        if (flags[static_cast<size_t>(i)]) word |= 1u << i;
    return word;
}

const std::vector<CString>& ErrorColumnTitles() {
    // Two leading titles and then the 13 flags, so flag i stands in column i + 2. The order must
    // follow the bits of the flag word.
    static const std::vector<CString> titles = {"Id",     "Message", "Error",  "Warning", "Stop",
                                                "SCOL",   "SCAC",    "SCEM",   "SCEML",   "DBreak",
                                                "Format", "Log",     "PPrint", "List",    "Dialog"};
    return titles;
}

// Without a context or project the result is empty.
std::vector<ErrorMessageRow> ErrorMessageRows(GlVar context, bool system) {
    std::vector<ErrorMessageRow> rows;
    for (ZelMessage* m = context && context->prj ? context->prj->messages : nullptr; m; m = m->prev) {
        if (system ? !IsSystem(m) : IsSystem(m)) continue;
        ErrorMessageRow row;
        row.id = m->id;
        row.text = m->text ? m->text : "";
        // Only the low 13 bits reach the row. The system mark is not part of it;
        // ApplyErrorMessageRows adds it again from the kind.
        for (int i = 0; i < kErrorFlagCount; ++i)
            row.flags[static_cast<size_t>(i)] = (m->flags >> i) & 1u;
        rows.push_back(row);
    }
    return rows;
}

void ApplyErrorMessageRows(GlVar context, bool system, const std::vector<ErrorMessageRow>& rows) {
    if (!context || !context->prj) return;
    for (ZelMessage* m = Oldest(context); m;) {
        // The link is taken before Unlink frees the record. Records of the other kind stay in
        // place.
        ZelMessage* next = m->next;
        if (system ? IsSystem(m) : !IsSystem(m)) Unlink(context, m);
        m = next;
    }
    // Appending makes a record the newest, so the rows go in backwards: for rows A, B first B and
    // then A is appended, and A ends up at the head, where ErrorMessageRows reads it first again.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        ZelAPI_POST_ErrMsgAppend(context, it->id, it->text.c_str(),
                                 it->FlagWord() | (system ? static_cast<unsigned>(ZMSG_SYSTEM) : 0u));
    SetProjectModified();
}

std::string ErrorFileHeader() {
    static const char* const lines[] = {
        "* id,msg,error,warning,stop,line,command,macro,statment,debug,format,log,pprint,iso,dialog",
        "*",
        "* 1 -> message Id",
        "* 2 -> Message",
        "* 3 -> increment Error counter",
        "* 4 -> increment Warning counter",
        "* 5 -> Stop execution",
        "* 6 -> show current output Line",
        "* 7 -> show current apt Command",
        "* 8 -> show current execution macRo",
        "* 9 -> show current execuTion macro's line",
        "* A -> break in Debug mode",
        "* B -> error contain Formated string",
        "* C -> Write to the log file",
        "* D -> Write as PPRINT command",
        "* E -> Write to the list file",
        "* F -> PopUp Dialog Message",
        "*",
        "*1           2                                3 4 5 6 7 8 9 A B C D E F",
        "*Errors",
    };
    std::string text;
    for (const char* l : lines)
        text += std::string(l) + "\n";
    return text;
}

// Id 12 with the text "Bad, feed" and flags 5 gives "12,Bad, feed,   1,0,1,0,0,0,0,0,0,0,0,0,0". A
// null text leaves its field empty.
std::string FormatErrorRecord(int id, const char* text, unsigned flags) {
    // The reader takes the last thirteen fields as the flags, so a comma in the text stays text.
    std::string line = std::to_string(id) + "," + (text ? text : "") + ",   ";
    for (int i = 0; i < kErrorFlagCount; ++i) {
        if (i) line += ',';
        line += (flags >> i) & 1u ? '1' : '0';
    }
    return line;
}

// Two passes over the list, each from the oldest on: first the system messages with the error
// flag, then the rest. A message flagged both error and warning therefore appears once, in the
// first group.
std::string SystemErrorFileText(GlVar context) {
    std::string text = ErrorFileHeader();
    for (ZelMessage* m = Oldest(context); m; m = m->next)
        if (IsSystem(m) && (m->flags & ZMSG_ERROR))
            text += FormatErrorRecord(m->id, m->text, m->flags) + "\n";
    bool warningLine = false;
    for (ZelMessage* m = Oldest(context); m; m = m->next) {
        if (!IsSystem(m) || (m->flags & ZMSG_ERROR)) continue;
        // The heading is written once, just before the first record with the warning flag. Records
        // with neither flag that are older than it stand above the heading, and without warnings
        // there is no heading.
        if (!warningLine && (m->flags & ZMSG_WARNING)) {
            text += "*Warning\n";
            warningLine = true;
        }
        text += FormatErrorRecord(m->id, m->text, m->flags) + "\n";
    }
    return text;
}

std::string UserErrorFileText(GlVar context) {
    std::string text = ErrorFileHeader();
    for (ZelMessage* m = Oldest(context); m; m = m->next)
        if (!IsSystem(m)) text += FormatErrorRecord(m->id, m->text, m->flags) + "\n";
    return text;
}

bool WriteErrorDefinitionFiles(GlVar context, const std::string& folder, std::string* error) {
    std::string dir = folder;
    // Separators are made uniform and one is put at the end: "out\cfg" becomes "out/cfg/". An
    // empty folder stays empty, so the files go to the current directory.
    for (char& c : dir)
        if (c == '\\') c = '/';
    if (!dir.empty() && dir.back() != '/') dir += '/';
    // The error code form does not throw; a folder that could not be made shows up as failed
    // writes below.
    std::error_code ec;
    if (!dir.empty()) std::filesystem::create_directories(dir, ec);
    bool ok = true;
    std::string failed;
    const std::pair<const char*, std::string> files[] = {{"system.err", SystemErrorFileText(context)},
                                                         {"user.err", UserErrorFileText(context)}};
    for (const auto& [name, text] : files) {
        const std::string path = dir + name;
        if (context) ZelAPI_POST_SioClose(context, path.c_str());
        // A failure does not end the loop, so the second file is still tried and the message can
        // name both paths, parted by a comma.
        if (!fw::WriteFileAtomically(path.c_str(), text)) {
            ok = false;
            failed += (failed.empty() ? "" : ", ") + path;
        }
    }
    if (!ok && error) {
        char text[1024];
        // snprintf cuts the message at the buffer's size if the paths are very long.
        std::snprintf(text, sizeof text, LoadStudioString(IDS_ERROR_FILE_FAILED).GetString(), failed.c_str());
        *error = text;
    }
    return ok;
}

} // namespace quintar
