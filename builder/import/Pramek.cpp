/*
 * Turns the GOTO lines of a text file into points of a new tool path and hands that path to the
 * world. ReadToolPath pulls the lines through ReadLine, skips other statements and passes the
 * finished path on to AddToolPathToModel, which takes ownership.
 */
#include "Pramek.h"

#include <memory>

#include "XmlImportShared.h"
#include "fw/Reporter.h"
#include "vexel/3dToolPath.h"
#include "vexel/3dWorld.h"

namespace machimport {

int CPramek::ReadLine(std::FILE* file, std::string& buffer) {
    buffer.clear();
    int c;
    bool any = false;
    while ((c = std::fgetc(file)) != EOF) {
        any = true;
        if (c == '\n') break;
        if (c != '\r') buffer += static_cast<char>(c);
    }
    // An empty line still returns 1, because its line end was read; only a call that reads nothing
    // ends the caller's loop.
    return any ? 1 : 0;
}

int CPramek::ReadToolPath(const char* path, C3dWorld* world) {
    if (!world) return 0;
    auto toolPath = std::make_unique<C3dToolPath>();
    std::FILE* file = path ? std::fopen(path, "rb") : nullptr;
    if (!file) {
        AfxMessageBox("Could not open file.", MB_OK);
        return 0;
    }
    std::string line;
    while (ReadLine(file, line)) {
        const size_t slash = line.find('/');
        if (line.compare(0, 4, "GOTO") != 0 || (slash != std::string::npos && slash < 4)) continue;
        double xyz[3] = {0, 0, 0};
        // Coordinates that are not given stay 0: "GOTO/10,20" leaves the third at 0, and fields
        // after the third are ignored.
        if (slash != std::string::npos) {
            size_t start = slash + 1;
            for (int i = 0; i < 3 && start <= line.size(); ++i) {
                const size_t comma = line.find(',', start);
                xyz[i] = LeadingNumber(
                    line.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
                if (comma == std::string::npos) break;
                start = comma + 1;
            }
        }
        toolPath->AddPoint(xyz[0], xyz[1], xyz[2]);
    }
    std::fclose(file);
    return AddToolPathToModel(toolPath.release(), world);
}

int CPramek::AddToolPathToModel(C3dToolPath* toolPath, C3dWorld* world) {
    if (!world || !toolPath) {
        // The path is owned from the call on, so it is deleted when there is no world.
        delete toolPath;
        return 0;
    }
    toolPath->Unit = world->m_Unit;
    world->AddObject(toolPath, nullptr);
    toolPath->Initialize(world);
    return 1;
}

} // namespace machimport
