/*
 * Builds small AVI files in memory, writes them to a temporary directory and plays them through
 * CAudioPlayer on SDL's dummy audio driver, so no sound hardware is needed. To see what playback
 * delivers, a test points the player's m_pfnFill at RecordingFill, which calls the normal fill
 * routine and then copies the result into the fixture's Recorder. Fills run while the test thread
 * polls, so the Recorder has a mutex and is reached through a global pointer set in SetUp and
 * cleared in TearDown. A recording player therefore has to be closed before its test ends.
 */
#include "vexel/SoundPlayer.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "TestFiles.h"
#include "fw/Reporter.h"

namespace {

// Appends the value in the host's byte order, which matches the little-endian RIFF format only on
// a little-endian machine.
void Put32(std::string& s, std::uint32_t v) { s.append(reinterpret_cast<const char*>(&v), 4); }
void Put16(std::string& s, std::uint16_t v) { s.append(reinterpret_cast<const char*>(&v), 2); }
std::string Chunk(const char* id, const std::string& body)
{
    std::string s(id, 4);
    Put32(s, static_cast<std::uint32_t>(body.size()));
    s += body;
    // RIFF chunks start on even offsets, so an odd body gets a pad byte that the size field does
    // not count: a body of 3 bytes stores size 3 but takes 8 + 3 + 1 = 12 bytes.
    if (body.size() % 2)
        s += '\0';
    return s;
}
std::string List(const char* type, const std::string& body) { return Chunk("LIST", std::string(type, 4) + body); }

// A minimal AVI file with one mono 16-bit PCM stream of the given samples, in chunks of 800 samples.
std::string PcmAvi(const std::vector<std::int16_t>& samples, int rate)
{
    std::string avih;
    for (std::uint32_t v : {100000u, static_cast<std::uint32_t>(rate * 2), 0u, 0x10u, 0u, 0u, 1u, 4096u, 0u, 0u})
        Put32(avih, v);
    // Ten 4-byte values and these 16 zero bytes make up the 56 bytes of the AVI main header.
    avih.append(16, '\0');
    std::string strh = "auds";
    Put32(strh, 0); // handler
    Put32(strh, 0); // flags
    Put32(strh, 0); // priority, language
    Put32(strh, 0); // initial frames
    // The stream's rate divided by its scale gives samples per second. At 8000 Hz that is 16000 /
    // 2 = 8000, so a length of 8000 samples lasts 1000 ms.
    Put32(strh, 2); // scale: block align
    Put32(strh, static_cast<std::uint32_t>(rate * 2));
    Put32(strh, 0); // start
    Put32(strh, static_cast<std::uint32_t>(samples.size()));
    Put32(strh, 4096);
    Put32(strh, 0xFFFFFFFF);
    Put32(strh, 2); // sample size
    strh.append(8, '\0');
    std::string strf;
    Put16(strf, 1);
    Put16(strf, 1);
    Put32(strf, static_cast<std::uint32_t>(rate));
    Put32(strf, static_cast<std::uint32_t>(rate * 2));
    Put16(strf, 2);
    Put16(strf, 16);
    Put16(strf, 0);
    const std::string hdrl = List("hdrl", Chunk("avih", avih) + List("strl", Chunk("strh", strh) + Chunk("strf", strf)));
    std::string movi, idx;
    for (size_t at = 0; at < samples.size(); at += 800) {
        const size_t n = std::min<size_t>(800, samples.size() - at);
        const std::string data(reinterpret_cast<const char*>(samples.data() + at), n * 2);
        idx += "00wb";
        Put32(idx, 0x10);
        // Index offsets count from the "movi" type code, hence the 4, and must be taken before the
        // chunk is appended. The first entry gets 4; after a full chunk of 8 + 1600 bytes the
        // second gets 1612.
        Put32(idx, static_cast<std::uint32_t>(4 + movi.size()));
        Put32(idx, static_cast<std::uint32_t>(data.size()));
        movi += Chunk("00wb", data);
    }
    const std::string body = "AVI " + hdrl + List("movi", movi) + Chunk("idx1", idx);
    return Chunk("RIFF", body);
}

// Steps of 7 wrapped to 16 bits repeat only after 65536 samples, so in the 8000 used here each
// value is unique and a skipped, repeated or misplaced sample shows up. The wrap does occur:
// sample 7999 would be 35993 and becomes -29543.
std::vector<std::int16_t> Ramp(size_t n)
{
    std::vector<std::int16_t> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = static_cast<std::int16_t>(i * 7 - 20000);
    return v;
}

// Records what every fill delivers, around the player's own fill routine.
struct Recorder {
    std::mutex lock;
    std::vector<int> starts;
    std::vector<std::int16_t> data;
};
Recorder* g_recorder = nullptr;

void RecordingFill(void* player, WAVEHDR* header)
{
    // Read before the fill, because the fill moves the current sample on; afterwards this would be
    // the start of the next buffer.
    const int start = static_cast<CAudioPlayer*>(player)->GetCurrentSample();
    CAudioPlayer::GetAviWaveformData(player, header);
    std::lock_guard<std::mutex> guard(g_recorder->lock);
    g_recorder->starts.push_back(start);
    const auto* s = reinterpret_cast<const std::int16_t*>(header->lpData);
    g_recorder->data.insert(g_recorder->data.end(), s, s + header->dwBytesRecorded / 2);
}

struct Probe : CAudioPlayer {
    using CAudioPlayer::DisplayError;
};

class SoundPlayerTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        g_recorder = &recorder;
    }
    void TearDown() override
    {
        // RecordingFill dereferences this pointer without a check, so no fill may still be running
        // here.
        g_recorder = nullptr;
        TempDirTest::TearDown();
    }
    fw::RecordingReporter reporter;
    Recorder recorder;
};

} // namespace

TEST_F(SoundPlayerTest, RefilledBuffersAreQueuedToTheEndAndLoop)
{
    const auto samples = Ramp(8000); // one second at 8000 Hz
    WriteBytes(Path("clip.avi"), PcmAvi(samples, 8000));
    CAudioPlayer* player = CAudioPlayer::Create(Path("clip.avi").c_str());
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->GetStreamLength(), 8000);
    EXPECT_EQ(player->m_nDuration, 1000);
    EXPECT_EQ(player->GetWaveFormat().nSamplesPerSec, 8000u);
    // 8 samples per ms times 2 bytes times 500 ms is 8000 bytes, or 4000 samples.
    EXPECT_EQ(player->m_nBufferSize, 8 * 2 * 500); // half a second a buffer
    player->m_pfnFill = &RecordingFill;

    ASSERT_EQ(player->Open(Path("clip.avi").c_str()), 0);
    // The position is in seconds and wraps at the duration: 12250 ms modulo 1000 ms leaves 250 ms,
    // which is sample 2000.
    EXPECT_EQ(player->Play(12.25), 0); // 250 ms into the stream
    EXPECT_EQ(player->Play(0), 1);     // already playing
    // Wait (bounded) until the worker has refilled past the stream's end twice.
    for (int i = 0; i < 500; ++i) {
        {
            // The inner block releases the lock before the sleep; holding it there would stall
            // RecordingFill and the count would hardly grow.
            std::lock_guard<std::mutex> guard(recorder.lock);
            if (recorder.data.size() >= 2 * samples.size() + 2000)
                break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Closing comes before the checks because they read the recorder without taking its lock.
    player->Close();
    EXPECT_EQ(player->m_bOpen, 0);

    ASSERT_GE(recorder.starts.size(), 4u) << "refilled buffers were never queued again";
    EXPECT_EQ(recorder.starts[0], 2000);
    EXPECT_EQ(recorder.starts[1], 6000);
    EXPECT_EQ(recorder.starts[2], 0); // after the last samples the next fill starts at 0
    // Every sample in order, looping: the stream from 2000 on, then from 0.
    ASSERT_GE(recorder.data.size(), 2 * samples.size());
    for (size_t i = 0; i < recorder.data.size(); ++i)
        ASSERT_EQ(recorder.data[i], samples[(2000 + i) % samples.size()]) << i;
    delete player;
    EXPECT_TRUE(reporter.Boxes().empty());
}

TEST_F(SoundPlayerTest, ZeroDurationStreamAndOneDeviceAtATime)
{
    WriteBytes(Path("empty.avi"), PcmAvi({}, 8000));
    WriteBytes(Path("clip.avi"), PcmAvi(Ramp(800), 8000));
    CAudioPlayer* empty = CAudioPlayer::Create(Path("empty.avi").c_str());
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->m_nDuration, 0);
    empty->m_pfnFill = &RecordingFill;
    ASSERT_EQ(empty->Open(nullptr), 0);

    CAudioPlayer* second = CAudioPlayer::Create(Path("clip.avi").c_str());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Open(nullptr), 1); // the device is held
    EXPECT_EQ(second->Play(0), 1);       // not open

    // A stream without samples has a duration of 0, so wrapping 5500 ms by it has to be avoided.
    EXPECT_EQ(empty->Play(5.5), 0); // no modulo by zero
    empty->SynchAudio(3);
    // Gives playback time to call the fill routine, so that the empty recording checked below
    // means something.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(empty->GetCurrentSample(), 0);
    EXPECT_EQ(empty->Close(), 0);
    {
        std::lock_guard<std::mutex> guard(recorder.lock);
        EXPECT_TRUE(recorder.data.empty());
    }
    EXPECT_EQ(second->Open(nullptr), 0); // free again
    unsigned long volume = 0;
    EXPECT_EQ(second->SetVolumn(0x80008000), 0u);
    EXPECT_EQ(second->GetVolumn(&volume), 0u);
    EXPECT_EQ(volume, 0x80008000u);
    delete second;
    delete empty;
}

TEST_F(SoundPlayerTest, FilesWithoutAudioAndErrorTexts)
{
    EXPECT_EQ(CAudioPlayer::Create(nullptr), nullptr);
    WriteBytes(Path("text.avi"), "not a movie at all");
    EXPECT_EQ(CAudioPlayer::Create(Path("text.avi").c_str()), nullptr);
    EXPECT_EQ(CAudioPlayer::Create(Path("missing.avi").c_str()), nullptr);
    EXPECT_TRUE(reporter.Boxes().empty());

    struct Player : Probe {};
    Player p;
    // Code 32 has a text of its own, while 1 has none and falls back to the general one.
    p.DisplayError(32);
    EXPECT_EQ(reporter.LastText(), "CAudioPlayer - Attempted to open with an unsupported waveform-audio format.");
    p.DisplayError(1);
    EXPECT_EQ(reporter.LastText(), "CAudioPlayer - UnDefined error.");
    unsigned long v;
    EXPECT_EQ(p.GetVolumn(&v), 5u); // no device
}
