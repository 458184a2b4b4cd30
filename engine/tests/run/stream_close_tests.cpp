// Closing a stream by path: no context keeps the freed stream, and the streams a run in progress
// writes cannot be closed under it.
#include <fstream>

#include "run_fixture.h"

namespace {

using runtest::RunFixture;
using Events = std::vector<std::string>;

// However the stream goes (closed by path, or with the context that opened it), no context keeps
// it as its current output stream.
TEST_F(RunFixture, ClosedStreamIsNoContextsOutputStream) {
    for (bool byDelete : {false, true}) {
        SCOPED_TRACE(byDelete ? "owner deleted" : "closed by path");
        GlVar owner = ZelAPI_CreatGlobalVar();
        ZelAPI_POST_Initial(owner, 0, nullptr);
        std::string path = dir + "/replay.nc";
        ZelStream* s = ZelAPI_POST_SiOpen(owner, path.c_str(), "w", 20480, 2, 1);
        ASSERT_NE(s, nullptr);
        ZelAPI_POST_SetOdTnio(owner, s);
        ZelAPI_POST_SetOdTnio(ctx, s);
        ctx->output->stream2 = s;
        if (byDelete) {
            ZelAPI_DeleteGlobalVar(owner);
        } else {
            EXPECT_EQ(ZelAPI_POST_SioClose(ctx, path.c_str()), 1);
            EXPECT_EQ(owner->output->stream, nullptr);
            ZelAPI_DeleteGlobalVar(owner);
        }
        EXPECT_EQ(ZelAPI_POST_SioPtr(path.c_str()), nullptr);
        EXPECT_EQ(ctx->output->stream, nullptr);
        EXPECT_EQ(ctx->output->stream2, nullptr);
    }
}

// From a callback of the run: the tape, the list file, a FILE stream and a stream the macros' context
// was given as its output are refused with message 65; a stream of an idle context still closes. The
// run goes on and writes whole files.
TEST_F(RunFixture, StreamsOfTheRunningContextCannotBeClosed) {
    Macro({"GOTO/*", "OUTPUT ('G', CLDATAN.1, NEWLIN)", "RETURN"});
    Macro({"FEDRAT/*", "FILE ('side.nc')", "OUTPUT ('F', NEWLIN)", "FILE ()", "RETURN"});
    Input("FEDRAT/1\nGOTO/1\nGOTO/2\n");
    ZelAPI_POST_SetListame(ctx, (dir + "/out.lst").c_str());
    ZelAPI_POST_SetcReateList(ctx, 1);
    GlVar idle = ZelAPI_CreatGlobalVar();
    ZelAPI_POST_Initial(idle, 0, nullptr);
    const std::string replay = dir + "/replay.nc", spare = dir + "/spare.nc";
    ZelStream* idleStream = ZelAPI_POST_SiOpen(idle, spare.c_str(), "w", 0, 0, 0);
    ZelAPI_POST_SetOdTnio(idle, idleStream);
    struct Try {
        std::string path;
        int result = -1;
    };
    std::vector<Try> tries = {{dir + "/out.nc"}, {dir + "/out.lst"}, {dir + "/side.nc"}, {replay}};
    int idleResult = -1;
    rec.onJournal = [&](const std::string& t) {
        if (t == "> FEDRAT/1") {
            ZelStream* r = ZelAPI_POST_SiOpen(ctx, replay.c_str(), "w", 0, 0, 0);
            ASSERT_NE(r, nullptr);
            ctx->output->stream2 = r;
        }
        if (t != "> GOTO/1") return;
        for (Try& x : tries) x.result = ZelAPI_POST_SioClose(ctx, x.path.c_str());
        idleResult = ZelAPI_POST_SioClose(ctx, spare.c_str());
    };
    EXPECT_EQ(ZelAPI_POST_PostMain(ctx, 0), 1);
    for (const Try& x : tries) EXPECT_EQ(x.result, 0) << x.path;
    EXPECT_EQ(idleResult, 1);
    EXPECT_EQ(idle->output->stream, nullptr);
    int refused = 0;
    for (const std::string& e : Seen()) refused += e == "E:|in.apt:2: GOTO/1: error 65: a run is already in progress";
    EXPECT_EQ(refused, static_cast<int>(tries.size()));
    EXPECT_EQ(Read(dir + "/out.nc"), "G 1\nG 2\n");
    EXPECT_EQ(Read(dir + "/side.nc"), "F\n");
    EXPECT_EQ(ZelAPI_POST_SioClose(ctx, replay.c_str()), 1) << "after the run it closes";
    ZelAPI_DeleteGlobalVar(idle);
}

// A run that stops on damaged input keeps none of its outputs: the files FILE wrote keep their old
// contents, as the NC file does. A run that ends well commits them.
TEST_F(RunFixture, FileOutputsOfAFailedRunAreDropped) {
    Macro({"GOTO/*", "FILE ('side.nc')", "OUTPUT ('S', CLDATAN.1, NEWLIN)", "FILE ()", "OUTPUT ('G', NEWLIN)",
           "RETURN"});
    for (bool damaged : {true, false}) {
        SCOPED_TRACE(damaged ? "damaged input" : "good input");
        std::ofstream(dir + "/out.nc") << "OLD NC\n";
        std::ofstream(dir + "/side.nc") << "OLD SIDE\n";
        Input(damaged ? "GOTO/1\nGOTO/1,=2\n" : "GOTO/1\nGOTO/2\n");
        EXPECT_EQ(ZelAPI_POST_PostMain(ctx, 0), damaged ? 0 : 1);
        EXPECT_EQ(Read(dir + "/out.nc"), damaged ? "OLD NC\n" : "G\nG\n");
        EXPECT_EQ(Read(dir + "/side.nc"), damaged ? "OLD SIDE\n" : "S 1\nS 2\n");
    }
}

}  // namespace
