// The five-axis sample post over its swarf CL file, with and without RTCP output.
#include "../run/run_fixture.h"

namespace {

using runtest::RunFixture;

const std::string kSamples = ZEL_TESTDATA_DIR "/../../samples/post/";
const std::string kData = ZEL_TESTDATA_DIR "/run/";

class FiveAxisSample : public RunFixture {
protected:
    std::string Post(const std::string& apt, const std::string& nc);
};

std::string FiveAxisSample::Post(const std::string& apt, const std::string& nc) {
    FiveAxisSample& f = *this;
    std::string out = f.dir + "/" + nc;
    EXPECT_EQ(ZelAPI_RunPost((kSamples + "mill5x_post.prj").c_str(), (kSamples + apt).c_str(), out.c_str(), "",
                             nullptr, 4, 0, 0, 0, f.ctx),
              1);
    for (const std::string& e : f.rec.events) EXPECT_NE(e.compare(0, 2, "E:"), 0) << e;
    std::string got = runtest::ReadFile(out);
    if (std::getenv("ZEL_UPDATE_RUNDATA")) std::ofstream(kData + nc, std::ios::binary) << got;
    EXPECT_EQ(got, runtest::ReadFile(kData + nc)) << nc;
    return got;
}

TEST_F(FiveAxisSample, PostsTheSwarfWall) {
    Post("swarf5x.apt", "sample_swarf5x.nc");
}

TEST_F(FiveAxisSample, PostsTheSwarfWallWithRtcp) {
    Post("swarf5x_rtcp.apt", "sample_swarf5x_rtcp.nc");
}

}  // namespace
