// Golden runs: a post project and a CL file give byte-exact NC and list files. ZEL_UPDATE_RUNDATA=1
// writes the golden files again after a deliberate change.
#include "run_fixture.h"

#include <cstring>

namespace {

using runtest::RunFixture;

const std::string kData = ZEL_TESTDATA_DIR "/run/";

void Golden(const std::string& got, const std::string& name) {
    if (std::getenv("ZEL_UPDATE_RUNDATA")) std::ofstream(kData + name, std::ios::binary) << got;
    EXPECT_EQ(got, runtest::ReadFile(kData + name)) << name;
}

// The three-axis mill post over its sample CL file: tool changes, spindle, coolant, rapid and
// feed moves, modal G and F words, block numbers.
TEST_F(RunFixture, SampleProjectPostsAReadableMillProgram) {
    std::string nc = dir + "/mill3x.nc";
    std::string list = dir + "/mill3x.lst";
    EXPECT_EQ(ZelAPI_RunPost((kData + "mill3x.prj").c_str(), (kData + "mill3x.apt").c_str(), nc.c_str(), list.c_str(),
                             nullptr, 4, 0, 0, 0, ctx),
              1);
    Golden(Read(nc), "mill3x.nc");
    Golden(Read(list), "mill3x.lst");
    EXPECT_STREQ(ZelAPI_POST_GetDevName(ctx), nc.c_str());
    for (const std::string& e : rec.events) EXPECT_NE(e.compare(0, 2, "E:"), 0) << e;
}

// The suite's sample project (samples/, made by the editing tests) over the sample pocket: a second
// tool that keeps the spindle direction changes only the speed; FINI ends the input, FINAL/* the
// program.
TEST_F(RunFixture, SuiteSamplePostsItsPocket) {
    const std::string samples = ZEL_TESTDATA_DIR "/../../samples/";
    std::string nc = dir + "/pocket.nc";
    EXPECT_EQ(ZelAPI_RunPost((samples + "mill3x.prj").c_str(), (samples + "mill3x.apt").c_str(), nc.c_str(), "",
                             nullptr, 4, 0, 0, 0, ctx),
              1);
    Golden(Read(nc), "sample_mill3x.nc");
    for (const std::string& e : rec.events) EXPECT_NE(e.compare(0, 2, "E:"), 0) << e;
}

}  // namespace
