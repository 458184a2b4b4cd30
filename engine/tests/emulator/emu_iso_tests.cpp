// ISO conversion (NC to APT by the emulator, then APT to NC by a post) and the round trip of the
// sample CL file: posted to NC and read back, it gives the same motion.
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "emu_fixture.h"

namespace {

using emutest::CeProject;
using emutest::EmuFixture;
using emutest::ReadFile;

const std::string kSamplePost = std::string(ZEL_TESTDATA_DIR) + "/../../samples/post/mill3x_post.prj";
const std::string kSampleCl = std::string(ZEL_TESTDATA_DIR) + "/../../samples/post/pocket.apt";
const std::string kSampleEmu = std::string(ZEL_TESTDATA_DIR) + "/../../samples/mill3x_emu.ce";

const std::string kIsoPost = std::string(ZEL_TESTDATA_DIR) + "/../../samples/post/iso_mill.prj";
const std::string kIsoCl = std::string(ZEL_TESTDATA_DIR) + "/../../samples/post/iso_mill.apt";
const std::string kIsoEmu = std::string(ZEL_TESTDATA_DIR) + "/../../samples/post/iso_mill_emu.ce";

class IsoConversion : public EmuFixture {};

// The ISO mill sample: its CL posted, the NC reverse-posted and the APT posted again gives the
// same NC byte for byte.
TEST_F(IsoConversion, IsoMillSampleRoundTrip) {
    std::string nc = dir + "/iso.nc", apt = dir + "/iso.apt", again = dir + "/again.nc";
    ASSERT_EQ(ZelAPI_RunPost(kIsoPost.c_str(), kIsoCl.c_str(), nc.c_str(), "", nullptr, 4, 0, 0, 0, ctx), 1);
    // The NC itself, checked once by reading it: ZEL_UPDATE_SAMPLES=1 writes it again.
    std::string golden = std::string(ZEL_TESTDATA_DIR) + "/emulator/iso_mill.nc";
    const char* update = std::getenv("ZEL_UPDATE_SAMPLES");
    if (update && std::string(update) == "1") std::ofstream(golden, std::ios::binary) << ReadFile(nc);
    EXPECT_EQ(ReadFile(nc), ReadFile(golden));
    ASSERT_EQ(ZelAPI_RunRevPost(kIsoEmu.c_str(), nc.c_str(), apt.c_str(), 4, 0, 0, ctx), 1);
    ASSERT_EQ(ZelAPI_RunPost(kIsoPost.c_str(), apt.c_str(), again.c_str(), "", nullptr, 4, 0, 0, 0, ctx), 1);
    EXPECT_EQ(ReadFile(again), ReadFile(nc)) << ReadFile(apt);
    EXPECT_TRUE(Shown().empty()) << Shown().front();
}

// An NC program in the style of a CAM system's output (work offsets set by G10, arcs in the three
// planes, cutter compensation, a subprogram called twice, canned cycles with repeats, homing)
// read by the sample emulator.
TEST_F(IsoConversion, CamStyleProgramToApt) {
    std::string nc = std::string(ZEL_TESTDATA_DIR) + "/emulator/cam_bracket.nc", apt = dir + "/cam.apt";
    ASSERT_EQ(ZelAPI_RunRevPost(kIsoEmu.c_str(), nc.c_str(), apt.c_str(), 4, 0, 0, ctx), 1);
    EXPECT_EQ(ReadFile(apt), ReadFile(std::string(ZEL_TESTDATA_DIR) + "/emulator/cam_bracket.apt"));
    EXPECT_TRUE(Shown().empty()) << Shown().front();
}

TEST_F(IsoConversion, EmulatorAptThroughRunPostAsType4) {
    std::string emu = Write("iso.ce", CeProject(""));
    std::string nc = Write("in.nc",
                           "%\r\n(BRACKET)\r\nG90 G17 G40\r\nT2 M06\r\nS900 M04\r\nM08\r\nG00 X5 Y5 Z20\r\n"
                           "G01 Z-1 F120\r\nX25\r\nG0 Z20\r\nM09\r\nM05\r\nM30\r\n%\r\n");
    std::string apt = dir + "/iso.tmp";
    std::string out = dir + "/out.nc";
    ASSERT_EQ(ZelAPI_RunRevPost(emu.c_str(), nc.c_str(), apt.c_str(), 4, 0, 0, ctx), 1);
    EXPECT_EQ(ReadFile(apt),
              "PPRINT/BRACKET\nLOADTL/2\nSPINDL/900,CCLW\nCOOLNT/FLOOD\nRAPID\nGOTO/5,5,20\nFEDRAT/120,MMPM\n"
              "GOTO/5,5,-1\nGOTO/25,5,-1\nRAPID\nGOTO/25,5,20\nCOOLNT/OFF\nSPINDL/OFF\nFINI\n");
    EXPECT_EQ(ZelAPI_RunPost(kSamplePost.c_str(), apt.c_str(), out.c_str(), "", nullptr, 4, 0, 0, 0, ctx), 1);
    EXPECT_EQ(ReadFile(out),
              "%\nG90 G17 G40\n(BRACKET)\nT02 M06\nS900 M04\nM08\nG00 X5. Y5. Z20.\nG01 Z-1. F120\nX25.\n"
              "G00 Z20.\nM09\nM05\nM30\n%\n");
    EXPECT_TRUE(Shown().empty()) << Shown().front();
}

// The moves of an APT file in order: x, y, z and the feed in effect (-1 for a rapid move).
std::vector<std::vector<double>> Motion(const std::string& path) {
    std::istringstream in(ReadFile(path));
    std::vector<std::vector<double>> out;
    std::string line, stmt;
    double feed = 0;
    bool rapid = false;
    while (std::getline(in, line)) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        size_t b = line.find_first_not_of(' ');
        if (b == std::string::npos || line.compare(b, 2, "$$") == 0) continue;
        stmt += line.substr(b);
        if (stmt.back() == '$') {
            stmt.pop_back();
            continue;
        }
        std::string major = stmt.substr(0, stmt.find('/'));
        std::vector<double> v;
        std::istringstream nums(stmt.find('/') == std::string::npos ? "" : stmt.substr(stmt.find('/') + 1));
        for (std::string item; std::getline(nums, item, ',');)
            if (item.find_first_of("0123456789") != std::string::npos) v.push_back(std::stod(item));
        if (major == "RAPID") rapid = true;
        if (major == "FEDRAT" && !v.empty()) feed = v[0];
        if (major == "GOTO" && v.size() >= 3) {
            out.push_back({v[0], v[1], v[2], rapid ? -1 : feed});
            rapid = false;
        }
        stmt.clear();
    }
    return out;
}

TEST_F(IsoConversion, SampleClRoundTrip) {
    std::string nc = dir + "/pocket.nc";
    std::string back = dir + "/pocket.apt";
    ASSERT_EQ(ZelAPI_RunPost(kSamplePost.c_str(), kSampleCl.c_str(), nc.c_str(), "", nullptr, 4, 0, 0, 0, ctx), 1);
    std::string emu = Write("iso.ce", CeProject(""));
    ASSERT_EQ(ZelAPI_RunRevPost(emu.c_str(), nc.c_str(), back.c_str(), 4, 0, 0, ctx), 1);
    std::vector<std::vector<double>> a = Motion(kSampleCl), b = Motion(back);
    ASSERT_EQ(a.size(), b.size()) << ReadFile(back);
    ASSERT_GT(a.size(), 5u);
    for (size_t k = 0; k < a.size(); ++k) {
        ASSERT_EQ(a[k].size(), b[k].size()) << k;
        for (size_t i = 0; i < a[k].size(); ++i) EXPECT_NEAR(a[k][i], b[k][i], 0.0005) << "statement " << k;
    }
}

// The sample emulator reads back what the sample post writes: posting its APT again gives the
// same NC, byte for byte.
TEST_F(IsoConversion, SampleEmulatorReadsTheSamplePost) {
    std::string nc = dir + "/pocket.nc", apt = dir + "/pocket.apt", again = dir + "/again.nc";
    ASSERT_EQ(ZelAPI_RunPost(kSamplePost.c_str(), kSampleCl.c_str(), nc.c_str(), "", nullptr, 4, 0, 0, 0, ctx), 1);
    ASSERT_EQ(ZelAPI_RunRevPost(kSampleEmu.c_str(), nc.c_str(), apt.c_str(), 4, 0, 0, ctx), 1);
    EXPECT_EQ(ReadFile(apt).substr(0, 46), "PPRINT/SAMPLE POCKET\nUNITS/MM\nLOADTL/1\nSPINDL/");
    ASSERT_EQ(ZelAPI_RunPost(kSamplePost.c_str(), apt.c_str(), again.c_str(), "", nullptr, 4, 0, 0, 0, ctx), 1);
    EXPECT_EQ(ReadFile(again), ReadFile(nc));
    EXPECT_TRUE(Shown().empty()) << Shown().front();
}

}  // namespace
