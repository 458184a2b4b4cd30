/*
 * Carries the preference values between the engine and the model's fields. One table row per item
 * holds the label, the field id, the defaults and the engine calls for that value, so the methods
 * loop over rows instead of naming the values one by one. Load copies engine to fields, Defaults
 * rewrites fields alone, and Apply hands the fields back through Store and then saves the
 * settings. Editor, language and CL-data type have no row and are handled beside the loops.
 */
#include "core/PreferencesModel.h"

#include "core/CldataTypes.h"
#include "core/FolderPreferences.h"
#include "core/RunnerEngine.h"

#include "fw/BusyCursor.h"

namespace runner {
namespace {

// A row with belowHome is a folder with a standard place, a row with plainDefault is an extension,
// and the home row has neither. Store uses the five calls in the order get, release, renew,
// reserve, set.
struct EngineItem {
    const char* label;
    int fieldId;
    const char* belowHome; // default below the home folder, or null
    const char* plainDefault;
    const char* (*get)();
    void (*release)(); // null: the getter's text is released with ZelAPI_POST_Free
    void (*renew)();
    char* (*reserve)(int size);
    void (*set)(const char* text);
};

// The rows must follow the order of PreferencesModel::Item, since the item is the index into this
// table and into the values array. A row left out at the end would leave null function pointers,
// which Load calls.
const EngineItem kItems[PreferencesModel::kItemCount] = {
    {"Home Directory :", 1286, nullptr, nullptr, ZelAPI_POST_GetDirDir, nullptr, ZelAPI_POST_SetNewDirDir,
     ZelAPI_POST_SetMallocDirDir, ZelAPI_POST_SetDirDir},
    {"Project files :", 1285, "prjfiles", nullptr, ZelAPI_POST_GetPrjDir, nullptr, ZelAPI_POST_SetNewPrjDir,
     ZelAPI_POST_SetMallocPrjDir, ZelAPI_POST_SetPrjDir},
    {"Extension :", 1300, nullptr, "lib", ZelAPI_POST_GetPrjExt, ZelAPI_POST_FreePrjExt,
     ZelAPI_POST_SetNewPrjExt, ZelAPI_POST_SetMallocPrjExt, ZelAPI_POST_SetPrjExt},
    {"APT/CL files :", 1287, "aptfiles", nullptr, ZelAPI_POST_GetAptDir, ZelAPI_POST_FreeAptDir,
     ZelAPI_POST_SetNewAptDir, ZelAPI_POST_SetMallocAptDir, ZelAPI_POST_SetAptDir},
    {"Extension :", 1299, nullptr, "aptsource", ZelAPI_POST_GetAptExt, ZelAPI_POST_FreeAptExt,
     ZelAPI_POST_SetNewAptExt, ZelAPI_POST_SetMallocAptExt, ZelAPI_POST_SetAptExt},
    {"Output files :", 1288, "outfiles", nullptr, ZelAPI_POST_GetCoDir, nullptr, ZelAPI_POST_SetNewCoDir,
     ZelAPI_POST_SetMallocCoDir, ZelAPI_POST_SetCoDir},
    {"Extension :", 1289, nullptr, "nc", ZelAPI_POST_GetCodExt, ZelAPI_POST_FreeCodExt,
     ZelAPI_POST_SetNewCodExt, ZelAPI_POST_SetMallocCodExt, ZelAPI_POST_SetCodExt},
    {"List files :", 1291, "outfiles", nullptr, ZelAPI_POST_GetlstDir, ZelAPI_POST_FreelstDir,
     ZelAPI_POST_SetNewlstDir, ZelAPI_POST_SetMalloclstDir, ZelAPI_POST_SetlstDir},
    {"Extension :", 1292, nullptr, "lis", ZelAPI_POST_GetlstExt, ZelAPI_POST_FreelstExt,
     ZelAPI_POST_SetNewlstExt, ZelAPI_POST_SetMalloclstExt, ZelAPI_POST_SetlstExt},
    {"APT def files :", 1293, "deffiles", nullptr, ZelAPI_POST_GetDefDir, ZelAPI_POST_FreeDefDir,
     ZelAPI_POST_SetNewDefDir, ZelAPI_SetMallocDefDir, ZelAPI_SetDefDir},
    {"Error files :", 1294, "errfiles", nullptr, ZelAPI_POST_GetErrDir, ZelAPI_POST_FreeErrDir,
     ZelAPI_POST_SetNewErrDir, ZelAPI_POST_SetMallocErrDir, ZelAPI_POST_SetErrDir},
    {"Language files :", 1296, "lngfiles", nullptr, ZelAPI_POST_GetLngDir, ZelAPI_POST_FreeLngDir,
     ZelAPI_POST_SetNewLngDir, ZelAPI_POST_SetMallocLngDir, ZelAPI_POST_SetLngDir},
    {"Temporary files :", 1297, "tmpfiles", nullptr, ZelAPI_POST_GetTmpDir, nullptr, ZelAPI_POST_SetNewTmpDir,
     ZelAPI_POST_SetMallocTmpDir, ZelAPI_POST_SetTmpDir},
    {"Machine files :", 1298, "machines", nullptr, ZelAPI_POST_GetMachDir, nullptr, ZelAPI_POST_SetNewMachDir,
     ZelAPI_POST_SetMallocMachDir, ZelAPI_POST_SetMachDir},
    {"User files :", 1302, "usrfiles", nullptr, ZelAPI_POST_GetUsrDir, ZelAPI_POST_FreeUsrDir,
     ZelAPI_POST_SetNewUsrDir, ZelAPI_POST_SetMallocUsrDir, ZelAPI_POST_SetUsrDir},
    {"Doc files :", 1303, "docfiles", nullptr, ZelAPI_POST_GetDocDir, ZelAPI_POST_FreeDocDir,
     ZelAPI_POST_SetNewDocDir, ZelAPI_POST_SetMallocDocDir, ZelAPI_POST_SetDocDir},
};

// Replaces one engine value. The old text is released before the renewal, and new room is reserved
// only after it.
void Store(const EngineItem& item, const CString& text) {
    if (item.get()) {
        if (item.release) {
            item.release();
        } else {
            // The engine's own text, released through a copy of the pointer; the renewal below then
            // only forgets it.
            void* copy = const_cast<char*>(item.get());
            ZelAPI_POST_Free(&copy);
        }
    }
    item.renew();
    if (text.IsEmpty()) return;
    // The extra character is the terminating null: "lib" reserves 4.
    item.reserve(text.GetLength() + 1);
    item.set(text.GetString());
}

} // namespace

const char* PreferencesModel::Label(Item item) {
    return kItems[item].label;
}

int PreferencesModel::FieldId(Item item) {
    return kItems[item].fieldId;
}

bool PreferencesModel::IsFolder(Item item) {
    // The home row has no plain default either, so it counts as a folder.
    return kItems[item].plainDefault == nullptr;
}

void PreferencesModel::Load() {
    for (int i = 0; i < kItemCount; ++i) {
        const char* value = kItems[i].get();
        // A null from the getter and an empty text look the same in the field, and Apply treats
        // both as no value.
        values[i] = value ? value : "";
    }
    const char* fed = ZelAPI_POST_GetCnfFed();
    editor = fed ? fed : "";
    language = ZelAPI_POST_GetLanguageInp();
    RunnerEngine engine(m_ctx);
    typeIndex = LoadCldataSelection(CldataList::Preferences, engine, 0);
}

void PreferencesModel::Defaults() {
    // The home field itself stays as typed.
    const CString home = WithFolderEnd(values[kHome]);
    // The last character of the home folder is taken as the separator, so the new folders end the
    // way home does. A home of "C:\zel\" gives "C:\zel\prjfiles\"; an empty one falls back to '/'.
    const char sep = home.IsEmpty() ? '/' : home[home.GetLength() - 1];
    // The home row must be skipped: it has neither default, so the line below would build its text
    // from a null pointer.
    for (int i = kHome + 1; i < kItemCount; ++i) {
        const EngineItem& item = kItems[i];
        values[i] = item.belowHome ? home + item.belowHome + sep : CString(item.plainDefault);
    }
    editor = kDefaultEditor;
}

void PreferencesModel::Apply() {
    CWaitCursor wait;
    for (int i = 0; i < kItemCount; ++i) {
        // Sits inside the loop so that the editor is set just before the user folder.
        if (i == kUsrDir && !editor.IsEmpty()) ZelAPI_POST_SetCnfFed(editor.GetString());
        Store(kItems[i], values[i]);
    }
    RunnerEngine engine(m_ctx);
    // The model keeps no type or kind of its own, so both are read from the engine for this call.
    int type = engine.GetCldataInp();
    int kind = engine.GetCldataInpNci();
    StoreCldataSelection(CldataList::Preferences, typeIndex, engine, type, kind);
    ZelAPI_POST_SetLanguageInp(language);
    // Must come last, after the setters above have run, so that the saved settings hold the new
    // values.
    ZelAPI_POST_IniFSave();
}

} // namespace runner
