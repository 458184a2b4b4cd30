#include "StepImport.h"

#include <corvane/ZelDtk.h>

#include "fw/Reporter.h"
#include "vexel/3dObject.h"
#include "vexel/3dObjectNode.h"
#include "vexel/3dWorld.h"

#include <string>
#include <vector>

namespace {

// State of the read under way: the library's messages, the objects it added at the top and the folder of its
// STL files.
struct StepImportRun {
    std::vector<std::string> messages;
    std::vector<C3dObject*> tops; // the top-level objects of this read
    std::string folder;
    int meshes = 0; // meshes read from the read's body files
};

StepImportRun* g_run = nullptr;

void OnLibraryMessage(int kind, const char* text, const char* caption) {
    (void)caption;
    const std::string line = text ? text : "";
    if (kind == ZELDTK_MESSAGE_LINE) {
        fw::SetStatusText(line.c_str());
        return;
    }
    if (g_run)
        g_run->messages.push_back(line);
    else
        AfxMessageBox(line.c_str(), MB_OK | MB_ICONWARNING);
}

// Binds the library's messages to this run for the length of one read.
class RunScope {
public:
    explicit RunScope(StepImportRun& run)
        : m_previousRun(g_run), m_previousHook(ZelDtkSetMessageHook(OnLibraryMessage)) {
        g_run = &run;
    }
    ~RunScope() {
        ZelDtkSetMessageHook(m_previousHook);
        g_run = m_previousRun;
    }
    RunScope(const RunScope&) = delete;
    RunScope& operator=(const RunScope&) = delete;

private:
    StepImportRun* m_previousRun;
    ZelDtkMessageHook m_previousHook;
};

const char* StatusReason(int status) {
    switch (status) {
    case ZELDTK_STEP_READER:
        return "the STEP reader could not be enabled";
    case ZELDTK_STEP_KIT:
        return "the CAD kit could not be started";
    case ZELDTK_STEP_FOLDER:
        return "no folder for its bodies could be made in the cache folder";
    case ZELDTK_STEP_FILE:
        return "it cannot be read as a STEP assembly";
    case ZELDTK_STEP_TESSELLATION:
        return "some bodies could not be tessellated and were left out";
    case ZELDTK_STEP_STL:
        return "some bodies could not be written and came in empty";
    default:
        return "the reader failed";
    }
}

float Channel(int32_t value) {
    return static_cast<float>(value) / 255.0f;
}

} // namespace

StepCallbackData_s OnStepBodyRead(StepCallbackData_s record) {
    auto* world = static_cast<C3dWorld*>(record.world);
    auto* parent = static_cast<C3dObject*>(record.parent);
    if (!world) return record;
    if (g_run && g_run->folder.empty()) g_run->folder = record.folder;

    C3dObject* object = nullptr;
    if (record.assemblyNode) {
        object = new C3dObjectNode();
    } else {
        if (!record.stlPath.empty())
            object = world->ImportSTLOBJ(record.stlPath.c_str(), record.stlPath.c_str(), world->m_Unit,
                                         record.units, 0);
        if (object && g_run) ++g_run->meshes;
        if (!object) object = new C3dObject();
    }
    object->Name = record.name.c_str();
    object->Color.SetColor4f(Channel(record.color[0]), Channel(record.color[1]), Channel(record.color[2]),
                             Channel(record.color[3]));
    object->Unit = world->m_Unit;
    world->AddObject(object, parent);
    if (!parent && g_run) g_run->tops.push_back(object);
    record.parent = object;
    return record;
}

bool ImportStepFile(const char* path, C3dWorld* world) {
    if (!path || !world) return false;
    StepImportRun run;
    int status = ZELDTK_STEP_OK;
    {
        RunScope scope(run);
        StepCallbackData_s record;
        record.world = world;
        record.parent = nullptr;
        status = ZelDtkReadStep(path, OnStepBodyRead, record);
    }
    // Placed and built once the whole tree is there, so that the meshes are drawn.
    for (C3dObject* object : run.tops) {
        object->Initialize(world);
        object->Rebuild();
    }
    // The meshes name their body files, and a saved model reads them from there again: the read's
    // folder stays while a mesh came from it, and goes when none did.
    if (!run.folder.empty() && run.meshes == 0) ZelDtkRemoveStepFolder(run.folder.c_str());
    if (status == ZELDTK_STEP_OK) {
        std::string text;
        for (const std::string& message : run.messages)
            text += (text.empty() ? "" : "\n") + message;
        if (!text.empty()) AfxMessageBox(text.c_str(), MB_OK | MB_ICONWARNING);
        return true;
    }

    std::string text = "The STEP file \"" + std::string(path) + "\" was not imported";
    if (status == ZELDTK_STEP_TESSELLATION || status == ZELDTK_STEP_STL)
        text = "The STEP file \"" + std::string(path) + "\" was imported in part";
    text += std::string(": ") + StatusReason(status) + ".";
    for (const std::string& message : run.messages)
        text += "\n" + message;
    AfxMessageBox(text.c_str(), MB_OK | MB_ICONWARNING);
    return false;
}
