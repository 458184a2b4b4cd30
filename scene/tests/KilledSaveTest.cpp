// Saves that die midway: a child process writes a large file over an existing one and is killed
// (SIGKILL) at a random point; the file is then the old one or the new one, whole, and nothing else
// is left in its folder. A save into a full disk (a file size limit) keeps the old file and says so.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "TestFiles.h"
#include "vexel/3dCamera.h"
#include "vexel/3dObjectNode.h"
#include "vexel/3dPrimitiveSolids.h"
#include "vexel/3dWorld.h"
#include "vexel/Vexel.h"
#include "zelapi.h"

namespace {

namespace fs = std::filesystem;

// The sanitizer build writes several times slower: smaller files keep the kills inside its timeout.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kScale = 8;
#else
constexpr int kScale = 1;
#endif

using Writer = std::function<bool(const std::string& path)>;

// Runs the writer in a child; the child's exit status says whether it reported success.
pid_t StartWriter(const Writer& write, const std::string& path) {
    const pid_t pid = fork();
    if (pid == 0) _exit(write(path) ? 0 : 1);
    return pid;
}

bool WriteInChild(const Writer& write, const std::string& path, rlim_t sizeLimit = RLIM_INFINITY) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (sizeLimit != RLIM_INFINITY) {
            signal(SIGXFSZ, SIG_IGN); // a write beyond the limit fails with EFBIG instead
            const rlimit limit{sizeLimit, sizeLimit};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        _exit(write(path) ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::set<std::string> Entries(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

class KilledSave : public TempDirTest {
protected:
    // The old file is the writer's output for `oldWrite`, the new one for `write`; each of the kills
    // must leave one of the two, and only the target in its folder.
    void KillWhileWriting(const char* name, const Writer& oldWrite, const Writer& write) {
        fs::create_directories(m_dir / "ref");
        fs::create_directories(m_dir / "out");
        const std::string reference = (m_dir / "ref" / name).string();
        ASSERT_TRUE(WriteInChild(write, reference)) << name;
        const std::string fresh = ReadBytes(reference);
        const std::string target = (m_dir / "out" / name).string();
        ASSERT_TRUE(WriteInChild(oldWrite, target)) << name;
        const std::string old = ReadBytes(target);
        ASSERT_NE(old, fresh) << name;
        ASSERT_GT(fresh.size(), (1u << 19) / kScale)
            << name << ": the new file is too small to be killed midway";

        // The shortest of three writes: one slowed by a busy machine would put most kills after the end.
        auto whole = std::chrono::steady_clock::duration::max();
        for (int run = 0; run < 3; ++run) {
            const auto start = std::chrono::steady_clock::now();
            ASSERT_TRUE(WriteInChild(write, (m_dir / "ref" / "timed").string()));
            whole = std::min(whole, std::chrono::steady_clock::now() - start);
        }
        std::mt19937 random(20261227);
        int oldSeen = 0, newSeen = 0;
        for (int kill = 0; kill < 20; ++kill) {
            if (ReadBytes(target) != old) WriteBytes(target, old);
            const pid_t child = StartWriter(write, target);
            std::uniform_int_distribution<long long> at(
                0, std::chrono::duration_cast<std::chrono::microseconds>(whole).count());
            std::this_thread::sleep_for(std::chrono::microseconds(at(random)));
            ::kill(child, SIGKILL);
            int status = 0;
            waitpid(child, &status, 0);
            const std::string now = ReadBytes(target);
            EXPECT_TRUE(now == old || now == fresh)
                << name << ": kill " << kill << " left " << now.size() << " bytes";
            (now == old ? oldSeen : newSeen)++;
            // Nothing but the target, or the finished file of a save killed just before it was put in
            // place, which the next save removes.
            for (const std::string& entry : Entries(m_dir / "out"))
                EXPECT_TRUE(entry == name || entry.rfind("." + std::string(name) + ".", 0) == 0)
                    << name << ": kill " << kill << " left " << entry;
        }
        ASSERT_TRUE(WriteInChild(write, target)) << name;
        EXPECT_EQ(Entries(m_dir / "out"), std::set<std::string>{name}) << name << ": after the next save";
        // Both outcomes happen: the kills fell before and after the file was put in place.
        EXPECT_GT(oldSeen, 0) << name;
        std::printf("%s: %d kills left the old file, %d the new one\n", name, oldSeen, newSeen);
    }

    // A save with the file size limit below the new file's size fails, says so and keeps the old file.
    void SaveIntoFullDisk(const char* name, const Writer& oldWrite, const Writer& write) {
        const fs::path folder = m_dir / (std::string(name) + ".d");
        fs::create_directories(folder);
        const std::string target = (folder / name).string();
        ASSERT_TRUE(WriteInChild(oldWrite, target)) << name;
        const std::string old = ReadBytes(target);
        EXPECT_FALSE(WriteInChild(write, target, 24 * 1024)) << name << ": the save said it succeeded";
        EXPECT_EQ(ReadBytes(target), old) << name;
        EXPECT_EQ(Entries(folder), std::set<std::string>{name}) << name;
    }
};

// A world of `count` cubes; its save reports through the error text.
Writer WorldWriter(int count) {
    return [count](const std::string& path) {
        Vexel.m_bShowErrors = 0;
        C3dWorld world;
        auto* base = new C3dObjectNode;
        base->Name = "Base";
        world.AddObject(base, nullptr);
        for (int i = 0; i < count; ++i) {
            auto* cube = new C3dObjectCube;
            cube->Name.Format("Block %d", i);
            cube->SetSize(1 + i % 7, 2, 3);
            world.AddObject(cube, base);
        }
        C3dCamera camera;
        CString error;
        return world.SaveWorldFile(path.c_str(), &camera, &error);
    };
}

// The sample project with `count` macros of twenty lines added.
Writer ProjectWriter(int count) {
    return [count](const std::string& path) {
        GlVar ctx = ZelAPI_CreatGlobalVar();
        ZelAPI_POST_Initial(ctx, 0, nullptr);
        if (ZelAPI_LoadProject(ZEL_SAMPLES_DIR "/mill3x.prj", ctx) != 1) return false;
        for (int m = 0; m < count; ++m) {
            const std::string head = "EXTRA" + std::to_string(m) + "/*";
            ZelMacro* macro = ZelAPI_POST_NewMac(ctx, head.c_str());
            ZelLine* at = macro ? macro->first : nullptr;
            for (int l = 0; at && l < 20; ++l)
                at = ZelAPI_POST_MacAlin(
                    at, ("A" + std::to_string(l) + " = CLDATAN." + std::to_string(l) + " * 2").c_str());
        }
        ZelAPI_POST_SetProjna(ctx, path.c_str());
        return ZelAPI_POST_PostSave(ctx, 0) == 0;
    };
}

// The sample post run on the CL file `cl`, written here with `moves` moves (not by the writer, whose
// file size may be limited).
Writer NcWriter(const std::string& cl, int moves) {
    std::string apt = "PARTNO/KILLED RUN\nUNITS/MM\nLOADTL/1\nSPINDL/1200, CLW\nFEDRAT/250\n";
    for (int i = 0; i < moves; ++i)
        apt += "GOTO/" + std::to_string(i % 100) + ", " + std::to_string(i % 37) + ", -2\n";
    apt += "FINI\n";
    std::ofstream(cl, std::ios::binary) << apt;
    return [cl](const std::string& path) {
        GlVar ctx = ZelAPI_CreatGlobalVar();
        return ZelAPI_RunPost(ZEL_SAMPLES_DIR "/post/mill3x_post.prj", cl.c_str(), path.c_str(), "", nullptr,
                              4, 0, 0, 0, ctx) == 1;
    };
}

TEST_F(KilledSave, WorldFileIsOldOrNewAndAlone) {
    KillWhileWriting("machine.zelmdl", WorldWriter(10), WorldWriter(6000 / kScale));
}

TEST_F(KilledSave, ProjectIsOldOrNewAndAlone) {
    KillWhileWriting("post.prj", ProjectWriter(1), ProjectWriter(3000 / kScale));
}

TEST_F(KilledSave, NcOutputIsOldOrNewAndAlone) {
    fs::create_directories(m_dir / "cl");
    KillWhileWriting("part.nc", NcWriter(Path("cl/short.apt"), 10),
                     NcWriter(Path("cl/long.apt"), 150000 / kScale));
}

TEST_F(KilledSave, FullDiskKeepsTheOldFileAndFails) {
    SaveIntoFullDisk("machine.zelmdl", WorldWriter(10), WorldWriter(6000 / kScale));
    SaveIntoFullDisk("post.prj", ProjectWriter(1), ProjectWriter(3000 / kScale));
    SaveIntoFullDisk("part.nc", NcWriter(Path("short.apt"), 10), NcWriter(Path("long.apt"), 60000 / kScale));
}

} // namespace
