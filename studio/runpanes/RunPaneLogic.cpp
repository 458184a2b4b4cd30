/*
 * Supplies the run panes with decisions and texts that need no window: input types, file filters,
 * proposed file names, progress, sample commands and key handling. Most functions work only from
 * their arguments; a few read engine settings, language texts or the active project. Progress is
 * the stateful part: the engine callback passes through one shared reporter, which drops repeats,
 * and reaches the user interface through a shared set of optional hooks.
 */
#include "runpanes/RunPaneLogic.h"

#include "core/QuintarDoc.h"
#include "core/Services.h"

#include "fw/StringTable.h"

#include <wx/accel.h>

#include <string>
#include <vector>

namespace quintar {

// The order matters: other code stores positions in this table. General APT must stay at
// kGeneralAptIndex (8) and the three NCI entries at 14 to 16, mill, turn, wire. Type 14 is the one
// type listed more than once, so nciKind tells its entries apart.
const std::array<InputType, 25> kInputTypes = {{
    {"ADRA NC", 12, -1},
    {"AUTON", 20, -1},
    {"CATIA v4/v5/v6", 15, -1},
    {"CATIA MACHINIST", 6, -1},
    {"CIMATRON", 19, -1},
    {"DELCAM", 16, -1},
    {"EUCLID", 1, -1},
    {"GE-APT", 30, -1},
    {"General APT", 4, -1},
    {"GibbsCAM", 27, -1},
    {"HMS-APT", 22, -1},
    {"IBM 360/370 Binary", 13, -1},
    {"I-DEAS", 25, -1},
    {"INTERCIM", 21, -1},
    {"MASTERCAM NCI MILL", 14, 0},
    {"MASTERCAM NCI TURN", 14, 1},
    {"MASTERCAM NCI WIRE", 14, 2},
    {"MetalCAM", 24, -1},
    {"PTC", 9, -1},
    {"SURFCAM", 18, -1},
    {"Tebis APT", 28, -1},
    {"Geometric", 29, -1},
    {"UG/NX", 17, -1},
    {"VX/ZW3D", 23, -1},
    {"WORKNC", 26, -1},
}};

void RegisterRunPaneStrings() {
    fw::StringTable::Instance().Register(0, {{IDS_COMPLETED_PROCESSING, "Completed processing..."}});
}

// Type 14 is answered by position, since a search would always stop at the mill entry; kinds other
// than 0 and 1 give 16. Other types are searched for, so 17 gives index 22, while an unlisted type
// gives 8.
int InputTypeIndex(int cldataType, int nciKind) {
    if (cldataType == 14) return nciKind == 0 ? 14 : nciKind == 1 ? 15 : 16;
    for (size_t i = 0; i < kInputTypes.size(); ++i)
        if (kInputTypes[i].cldataType == cldataType) return static_cast<int>(i);
    return kGeneralAptIndex;
}

void ApplyInputType(GlVar context, int index) {
    if (!context || index < 0 || index >= static_cast<int>(kInputTypes.size())) return;
    const InputType& t = kInputTypes[static_cast<size_t>(index)];
    ZelAPI_POST_SetCldataInp(context, t.cldataType);
    // Entries with kind -1 leave the context's NCI kind as it was.
    if (t.nciKind >= 0) ZelAPI_POST_SetCldataInpNci(context, t.nciKind);
}

namespace {

// Puts a language text in place of the first "%s" and leaves the rest of the format as it stands.
// A missing language text becomes an empty one, so the filter keeps its structure.
CString WithLanguageText(const char* format, int text) {
    const char* lang = ZelAPI_LangGetString(text);
    std::string out = format;
    const size_t at = out.find("%s");
    if (at != std::string::npos) out.replace(at, 2, lang ? lang : "");
    return out.c_str();
}

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

// Adds a slash only when the folder does not already end in either kind of separator. An empty
// folder stays empty, so the result is a bare relative name rather than one at the root.
std::string JoinFolder(std::string folder, const std::string& name) {
    if (!folder.empty() && !IsSeparator(folder.back())) folder += '/';
    return folder + name;
}

} // namespace

// Emulator mode takes precedence over the project's type. Otherwise types 17 and 14 put their own
// files first in the list, and everything else, including the case without a project, starts with
// the APT files. The default extension matches the group listed first.
BrowseFilter InputFileFilter(bool emulator, bool hasProject, int cldataType) {
    if (emulator)
        return {"nc", WithLanguageText("%s (*.NC,*.ISO)|*.nc;*.iso;|Other types (*.CNC,*.H,*.MPF,*.TAP)|"
                                       "*.cnc;*.h;*.mpf;*.tap;|All Files (*.*)|*.*||",
                                       378)};
    if (hasProject && cldataType == 17)
        return {"cls",
                WithLanguageText("Cldata Files (*.CLD,*.CLF,*.CLS,*.CL)|*.cld;*.clf;*.cls;*.cl|%s "
                                 "(*.apt,*.ap1,*.aptsource)|*.apt;*.ap1;*.aptsource|Mastercam NCI Files "
                                 "(*.NCI)|*.nci|All Files (*.*)|*.*||",
                                 379)};
    if (hasProject && cldataType == 14)
        return {"nci", WithLanguageText("Mastercam NCI Files (*.NCI)|*.nci|%s (*.apt,*.ap1,*.aptsource)|"
                                        "*.apt;*.ap1;*.aptsource|Cldata Files (*.CLD,*.CLF,*.CLS,*.CL)|"
                                        "*.cld;*.clf;*.cls;*.cl|All Files (*.*)|*.*||",
                                        379)};
    return {"aptsource",
            WithLanguageText("%s (*.apt,*.ap1,*.aptsource)|*.apt;*.ap1;*.aptsource|Cldata Files "
                             "(*.CLD,*.CLF,*.CLS,*.CL)|*.cld;*.clf;*.cls;*.cl|Mastercam NCI Files "
                             "(*.NCI)|*.nci|All Files (*.*)|*.*||",
                             379)};
}

// The result holds borrowed pointers, not copies, so it should be used while the engine's settings
// stay unchanged. Without a manufacturer record the code extension and both list settings stay
// null.
NameSettings EngineNameSettings() {
    NameSettings s;
    const ZelMfg* mfg = ZelAPI_Get_Mfg();
    s.codeFolder = ZelAPI_POST_GetCoDir();
    s.aptExtension = ZelAPI_POST_GetAptExt();
    if (mfg) {
        s.codeExtension = mfg->CodExtension;
        s.listFolder = mfg->LstDirectory;
        s.listExtension = mfg->LstExtension;
    }
    return s;
}

// Splits the input into folder and base name, then builds both names from that base. For
// "C:\jobs\part.v2.apt" with code extension "nc" and no folders set, the output is
// "C:\jobs\part.v2.nc". A null or empty folder setting falls back to the input's own folder.
ProposedNames SuggestOutputNames(const CString& input, bool emulator, const NameSettings& s) {
    const std::string path = input.GetString();
    if (path.empty()) return {};
    size_t cut = path.size();
    while (cut > 0 && !IsSeparator(path[cut - 1]))
        --cut;
    const std::string folder = path.substr(0, cut);
    std::string base = path.substr(cut);
    const size_t dot = base.rfind('.');
    // Only the last extension is removed, and a name whose only dot comes first, such as ".apt",
    // is kept whole.
    if (dot != std::string::npos && dot > 0) base.resize(dot);

    const std::string outFolder = s.codeFolder && *s.codeFolder ? s.codeFolder : folder;
    std::string output = JoinFolder(outFolder, base);
    if (!emulator) {
        if (s.codeExtension) output += std::string(".") + s.codeExtension;
    } else if (s.aptExtension) {
        // The APT extension acts only as a switch here; its text is not used.
        output += ".ceapt";
    }
    const std::string listFolder = s.listFolder && *s.listFolder ? s.listFolder : folder;
    std::string list = JoinFolder(listFolder, base);
    if (s.listExtension) list += std::string(".") + s.listExtension;
    return {output.c_str(), list.c_str()};
}

// Turns a count into a whole percentage and suppresses repeats: 50 of 200 lines gives 25, and 51
// of 200 is cut to 25 as well, so it answers -1.
int ProgressReporter::Next(int code, int processed, int lineCount) {
    const int value = code >= 0 ? processed : code;
    if (value == -1 || value == -2 || value == -3) {
        // Remembering the code makes the next percentage count as new, even if it equals the one
        // reported before.
        m_last = value;
        return -1;
    }
    int percent = 0;
    // With no known line count the percentage stays 0, which also avoids dividing by zero. The
    // calculation in double keeps large counts from overflowing before the clamp.
    if (lineCount >= 1) percent = static_cast<int>(static_cast<double>(value) / lineCount * 100.0);
    if (percent > 100) percent = 100;
    if (percent < 0) percent = 0;
    if (percent == m_last) return -1;
    m_last = percent;
    return percent;
}

CString ProgressText(int percent) {
    const char* after = ZelAPI_LangGetString(380);
    CString text;
    text.Format("%s%d %s", LoadStudioString(IDS_COMPLETED_PROCESSING).GetString(), percent,
                after ? after : "");
    return text;
}

// A function-local static, so every caller shares one instance. The hooks start empty, and
// OnEngineProgress tests each before calling it.
ProgressShell& ProgressHooks() {
    static ProgressShell shell;
    return shell;
}

// The remembered percentage outlives a run; without a Reset, a new run starting at the value last
// shown would have its first report dropped.
ProgressReporter& EngineProgress() {
    static ProgressReporter reporter;
    return reporter;
}

// A non-negative code only signals progress; the count itself is read from the active project's
// context. Negative codes go to the reporter unchanged.
void OnEngineProgress(int code) {
    CQuintarDoc* doc = GetActiveProjectDoc();
    if (!doc) return;
    const ProgressShell& shell = ProgressHooks();
    const int processed = code >= 0 ? ZelAPI_POST_GetGlobalAptIncr(doc->Context()) : code;
    const int percent = EngineProgress().Next(code, processed, shell.lineCount ? shell.lineCount() : 0);
    if (percent < 0) return;
    // The text is stored before the message is posted, so it is already in place when the frame
    // handles it. Pumping comes last so that pending messages, this one included, can be handled
    // while the engine is still working.
    ZelAPI_POST_SetBuffer3(ProgressText(percent).GetString());
    if (shell.post) shell.post(percent);
    if (shell.pump) shell.pump();
}

} // namespace quintar

namespace quintar {

// The sets are built once, on first use, and joined afresh on each call.
CString SampleCommandText(int id) {
    static const std::vector<const char*> threeAxis = {
        "LOADTL/ 1, ADJUST, 1",           "FEDRAT/ 12.0000,MMPM",           "SPINDL/ 2500.0000,RPM,CLW",
        "GOTO  / 10.000, 20.000, 30.000", "GOTO  / 12.000, 20.000, 12.000", "GOTO  / 12.000, 10.000, 10.000"};
    static const std::vector<const char*> fiveAxis = {"MULTAX/ ON",
                                                      "LOADTL/ 1, ADJUST, 1",
                                                      "FEDRAT/ 12.0000,MMPM",
                                                      "SPINDL/ 2500.0000,RPM,CLW",
                                                      "GOTO  / 1.000, 2.000, 3.000, 0.000, 0.000, 1.000",
                                                      "GOTO  / 4.000, 5.000, 6.000, 1.000, 0.000, 0.000",
                                                      "GOTO  / 7.000, 8.000, 9.000, 0.000, 1.000, 0.000",
                                                      "GOTO  / 1.000, 2.000, 3.000, 0.000, 0.000, -1.000",
                                                      "GOTO  / 4.000, 5.000, 6.000, -1.000, 0.000, 0.000",
                                                      "GOTO  / 7.000, 8.000, 9.000, 0.000, -1.000, 0.000"};
    static const std::vector<const char*> drill = {
        "LOADTL/ 1, ADJUST, 1",
        "FEDRAT/ 12.0000,MMPM",
        "SPINDL/ 2500.0000,RPM,CLW",
        "RAPID",
        "GOTO  /    3.0000,     0.5000,    -9.5000",
        "CYCLE/DRILL, 0.0625,MMPM, 2.000,RAPTO, 0.100,RTRCTO, 1.000,DWELL,0,DWMODE,0",
        "GOTO  / 2.0000,  0.5000,  9.000",
        "GOTO  / 2.0000,  1.5000,  9.000",
        "GOTO  / 2.0000,  2.5000,  9.000",
        "GOTO  / 2.0000,  4.5000,  9.000",
        "CYCLE/OFF",
        "RAPID",
        "GOTO  / 3.0000,     0.5000,  9.000",
        "CYCLE/DEEP, 0.566,MMPM, 3.0000,,RAPTO, 0.1000,RTRCTO, 1.0000,,INCR, 0.100,0.100,0.500,INCRD,0.03937",
        "GOTO  / 2.0000,  0.5000,  9.000",
        "GOTO  / 2.0000,  1.5000,  9.000",
        "GOTO  / 2.0000,  2.5000,  9.000",
        "GOTO  / 2.0000,  4.5000,  9.000",
        "CYCLE/OFF",
        "RAPID",
        "GOTO  / 4.0000,  4.5000,  9.000",
        "CYCLE/TAP,    0.500000,MMPM, 5.0000,RAPTO, 0.5000,RTRCTO, 2.0000,THRD_DIA, 0.2500,TL_PITCH, "
        "0.050,PITCH, "
        "0.03937",
        "GOTO  / 2.0000,  4.5000,  9.000",
        "CYCLE/OFF"};
    // An id without a set leaves the pointer null and the text empty, which is how the Clear
    // command gets its result.
    const std::vector<const char*>* set = id == ID_SAMPLE_3AXIS   ? &threeAxis
                                          : id == ID_SAMPLE_5AXIS ? &fiveAxis
                                          : id == ID_SAMPLE_DRILL ? &drill
                                                                  : nullptr;
    std::string text;
    if (set)
        for (const char* line : *set)
            text += std::string(line) + "\r\n";
    return text.c_str();
}

std::vector<CAccelEntry> MainAccelerators() {
    return {{wxACCEL_NORMAL, WXK_F5, 1234},
            {wxACCEL_NORMAL, WXK_F11, 1232},
            {wxACCEL_NORMAL, WXK_F10, 1346},
            {wxACCEL_NORMAL, WXK_F9, 34139}};
}

// Enter is tested before the table and whatever the flags, so a table entry for it would never
// run. Flags must match exactly: with the main table F5 gives command 1234, but Ctrl+F5 passes
// through. The command is 0 unless the answer is Command.
PaneKey TranslatePaneKey(const std::vector<CAccelEntry>* table, int flags, int key, unsigned& command) {
    command = 0;
    if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER) return PaneKey::Dispatch;
    // A null table is treated as an empty one.
    for (const CAccelEntry& e : table ? *table : std::vector<CAccelEntry>{})
        if (e.key == key && e.flags == flags) {
            command = e.commandId;
            return PaneKey::Command;
        }
    return PaneKey::Pass;
}

} // namespace quintar
