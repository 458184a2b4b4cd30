/*
 * Gives the rest of the program its shared entry points for engine errors, the active project,
 * message boxes and string resources. Engine errors go to the innermost live collector, else to
 * the installed handler, else to stderr. The active document is asked from a replaceable source at
 * each call, so callers must expect null when there is no project. Texts made for the engine are
 * allocated with the engine's own allocator.
 */
#include "core/Services.h"

#include "core/QuintarDoc.h"
#include "core/StudioState.h"
#include "core/StudioStrings.h"

#include "fw/FileSystem.h"
#include "fw/Reporter.h"
#include "fw/StringTable.h"
#include "ui/MessagePump.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace quintar {
namespace {

// The function-local static is built on first use, so it is ready even if another file's static
// initialiser asks for it.
std::function<CQuintarDoc*()>& ActiveSource() {
    static std::function<CQuintarDoc*()> source;
    return source;
}

// Both ends are inclusive, and the string ids run on in step with the numbers from firstId.
struct MessageRange {
    int first, last;
    UINT firstId;
};

// Engine message numbers and the strings that describe them; every other number has no text.
constexpr MessageRange kMessageTable[] = {
    {1, 25, 33410},      {27, 27, 33435},     {30, 31, 33436},     {34, 35, 33438},   {36, 37, 33284},
    {39, 40, 33286},     {41, 42, 33444},     {43, 43, 33294},     {44, 53, 33447},   {54, 54, 33288},
    {55, 68, 33458},     {69, 73, 33289},     {74, 136, 33477},    {137, 268, 33598}, {272, 275, 33736},
    {276, 276, 6},       {277, 278, 164},     {279, 279, 33622},   {280, 295, 14},    {296, 354, 33740},
    {1003, 1003, 33591}, {1004, 1004, 33592}, {1010, 1010, 33998},
};

EngineErrorCollector*& ActiveCollector() {
    static EngineErrorCollector* collector = nullptr;
    return collector;
}

std::function<void(const char*, const char*)>& ErrorHandler() {
    static std::function<void(const char*, const char*)> handler;
    return handler;
}

} // namespace

// A collector takes the message without the macro name. On stderr the macro comes first when there
// is one: "quintar: O100: text", otherwise "quintar: text".
void OnEngineError(const char* macro, const char* message) {
    if (EngineErrorCollector* collector = ActiveCollector()) {
        collector->Add(message);
    } else if (ErrorHandler()) {
        ErrorHandler()(macro, message);
    } else {
        std::fprintf(stderr, "quintar: %s%s%s\n", macro && *macro ? macro : "", macro && *macro ? ": " : "",
                     message ? message : "");
    }
}

void SetEngineErrorHandler(std::function<void(const char*, const char*)> handler) {
    // An empty function removes the handler, and errors go to stderr again.
    ErrorHandler() = std::move(handler);
}

// Collectors nest: each remembers the one it displaces and puts it back when destroyed. They must
// therefore end in reverse order of creation, as locals in nested scopes do.
EngineErrorCollector::EngineErrorCollector() : m_outer(ActiveCollector()) {
    ActiveCollector() = this;
}

EngineErrorCollector::~EngineErrorCollector() {
    ActiveCollector() = m_outer;
}

void EngineErrorCollector::Add(const char* message) {
    // Empty messages are skipped, so the collected text has no blank lines from them and IsEmpty
    // tells whether there was anything to report.
    if (!message || !*message) return;
    if (!m_text.IsEmpty()) m_text += "\n";
    m_text += message;
}

CQuintarDoc* GetActiveProjectDoc() {
    return ActiveSource() ? ActiveSource()() : nullptr;
}

void SetActiveProjectSource(std::function<CQuintarDoc*()> source) {
    ActiveSource() = std::move(source);
}

int AppMessageBox(const char* text, const char* caption, int buttons, int icon) {
    const CString title = caption ? CString(caption) : LoadStudioString(IDS_PRODUCT_TITLE);
    // The leading :: is needed: without it the name would find this function again and recurse
    // without end.
    return ::AppMessageBox(text ? text : "", title.GetString(), static_cast<UINT>(buttons),
                           static_cast<UINT>(icon));
}

CString LoadStudioString(UINT id) {
    return fw::StringTable::Instance().Load(id);
}

// The caller owns the returned buffer, which is null when the allocation fails. A trimmed text of
// 5 characters gets 7 bytes, of which 6 are filled, the terminator included.
char* LoadEngineString(UINT id) {
    CString text = LoadStudioString(id);
    text.Trim();
    char* buffer = ZelAPI_POST_GetCharMalloc(text.GetLength() + 2);
    if (buffer) std::memcpy(buffer, text.GetString(), static_cast<size_t>(text.GetLength()) + 1);
    return buffer;
}

UINT EngineMessageStringId(int number) {
    // Message 31 lies in the range 30 to 31 that starts at 33436, so it gives 33437. Message 33 is
    // in no range and gives 0, which GetEngineMessageText turns into null.
    for (const MessageRange& r : kMessageTable)
        if (number >= r.first && number <= r.last) return r.firstId + static_cast<UINT>(number - r.first);
    return 0;
}

char* GetEngineMessageText(int number) {
    const UINT id = EngineMessageStringId(number);
    return id ? LoadEngineString(id) : nullptr;
}

void StoreModuleDirectory(const char* programFolder) {
    ZelMfg* mfg = ZelAPI_Get_Mfg();
    // The old folder is freed and cleared first, so a failed allocation leaves null and not a
    // dangling pointer. The argument must not be the stored pointer itself, as it is read after
    // this.
    std::free(mfg->ProgramDirectory);
    mfg->ProgramDirectory = nullptr;
    const char* folder = programFolder ? programFolder : "";
    const size_t n = std::strlen(folder);
    char* copy = static_cast<char*>(std::malloc(n + 1));
    if (!copy) return;
    std::memcpy(copy, folder, n + 1);
    mfg->ProgramDirectory = copy;
}

int WarnIfMacroOpen(const char* macroName) {
    CQuintarDoc* doc = GetActiveProjectDoc();
    if (!doc || !macroName) return 0;
    ZelMacro* list = ZelAPI_POST_GetStPntm(doc->Context());
    ZelMacro* macro = list ? ZelAPI_POST_GetMacPntp(list, macroName, 0, Studio().emulatorMode) : nullptr;
    // Bit 2 of the flags marks the macro as open. An unknown macro, a missing project or a clear
    // bit gives 0 without a message.
    if (!macro || (macro->flags & 4u) == 0) return 0;
    const CString text = LoadStudioString(IDS_MACRO_OPEN_WARNING) + " " + macroName;
    AppMessageBox(text.GetString(), nullptr, 0, 64);
    return 1;
}

bool CheckFileCanOpen(const char* path) {
    if (!path || !*path) {
        AppMessageBox(LoadStudioString(IDS_FIELD_EMPTY).GetString(), nullptr, 0, 16);
        return false;
    }
    // A folder opens for reading on Linux; it is no project file.
    const CString native = fw::ResolveExistingPath(path);
    if (!fw::CanOpenForReading(native.GetString())) {
        AppMessageBox(LoadStudioString(IDS_FAILED_TO_OPEN).GetString(), nullptr, 0, 16);
        return false;
    }
    return true;
}

void FormatFunctionCodeValue(const char* source, char* target, size_t targetSize) {
    if (!source || !target || targetSize == 0) return;
    // The plain copy is made first, so each early return below leaves the source text in the
    // target.
    std::snprintf(target, targetSize, "%s", source);
    if (std::strlen(source) >= targetSize) return; // cut: nothing to format
    if (ZelAPI_POST_GMfUnc(target) == 0) return;
    const char letter = target[0];
    if (letter != 'G' && letter != 'M') return;
    CQuintarDoc* doc = GetActiveProjectDoc();
    if (!doc) return;
    // The register is looked up by its letter alone, "G" or "M", as a terminated string.
    const char name[2] = {letter, 0};
    ZelRegister* reg = ZelAPI_POST_LookAddr(doc->Context(), name);
    if (!reg || ZelAPI_POST_InUnInt(target + 1) != 0 || !reg->format) return;
    const int value = static_cast<int>(ZelAPI_POST_GetRel(target + 1));
    // The lead character sets the width: N means no padding, a digit is the width itself, and Y
    // takes it from intDigits. With lead '2', "G1" becomes "G01"; with lead 'N', "G01" becomes
    // "G1".
    const char kind = reg->format->lead;
    char formatted[64];
    int written;
    if (kind == 'N') {
        written = std::snprintf(formatted, sizeof formatted, "%c%d", letter, value);
    } else if (kind == 'Y' || (kind >= '0' && kind <= '9')) {
        const int width = kind == 'Y' ? reg->format->intDigits : kind - '0';
        // At most 32 digits, the letter and the terminator make 34 bytes, well within the 64 of
        // the buffer.
        if (width < 0 || width > 32) return;
        written = std::snprintf(formatted, sizeof formatted, "%c%0*d", letter, width, value);
    } else {
        return;
    }
    // In a target of 3 bytes "G01" needs 4 with its terminator, so "G1" stays.
    if (written < 0 || static_cast<size_t>(written) >= targetSize) return; // does not fit: keep the copy
    std::memcpy(target, formatted, static_cast<size_t>(written) + 1);
}

int PumpPendingMessages() {
    // A handled message may close the project, so the document is asked for only after the pump. A
    // result of 1 tells the caller that there is no project now and that a document pointer from
    // before the call must not be used.
    CMessagePump::PumpPendingMessages();
    return GetActiveProjectDoc() == nullptr ? 1 : 0;
}

} // namespace quintar
