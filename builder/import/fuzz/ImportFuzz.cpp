// libFuzzer entry of one machine file reader, chosen by ZEL_FUZZ_READER: the input is written to a file
// and imported into a fresh world, as the import command would.
#include <cstdint>
#include <memory>
#include <string>

#include "MachineWorksImport.h"
#include "MdlWrkImport.h"
#include "OkumaImport.h"
#include "VendorPolygon.h"
#include "VericutImport.h"
#include "FuzzSupport.h"
#include "fw/Reporter.h"
#include "vexel/3dObjectMesh.h"
#include "vexel/3dWorld.h"
#include "zelapi.h"

namespace {

// Every question is answered No: missing model files are passed over.
class NoReporter : public fw::Reporter {
public:
    int ShowMessageBox(fw::MessageBoxRequest& request) override {
        return request.Buttons() == MB_OK ? IDOK : IDNO;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static NoReporter reporter;
    static GlVar context = [] {
        fw::SetReporter(&reporter);
        return ZelAPI_CreatGlobalVar();
    }();
    // In the process's scratch folder, which goes with the process.
    const std::string path = fuzz::WriteInput(std::string("input") + ZEL_FUZZ_SUFFIX, data, size);
    C3dWorld world;
    world.m_Unit = 1;
    world.m_GlVar = context;
#if ZEL_FUZZ_READER == 1
    machimport::CVericutObj().ImportMachineFile(path.c_str(), &world);
#elif ZEL_FUZZ_READER == 2
    std::unique_ptr<C3dObjectMesh>(machimport::ReadPolygonFile(&world, path.c_str(), 1, 2));
#elif ZEL_FUZZ_READER == 3
    machimport::ImportMachineWorksXml(path.c_str(), &world);
#elif ZEL_FUZZ_READER == 4
    machimport::ImportOkumaGnv(path.c_str(), &world);
#elif ZEL_FUZZ_READER == 5
    machimport::ImportMdlWrkXml(path.c_str(), &world);
#endif
    world.m_GlVar = nullptr;
    return 0;
}
