/*
 * Plays the audio track of a media file in an endless loop through SDL's queue. The whole track is
 * decoded into memory by InitAVI, Open claims the single device, and Play fills two buffers and
 * starts a worker thread that keeps refilling them in turn. Position, volume and the playing flag
 * are shared between the caller and the worker under m_lock, while g_deviceLock guards the
 * process-wide claim on the device. The order is Create or Open with a path, Open, Play, then
 * Close, after which the decoded stream remains and the player can be opened again.
 */
#include "vexel/SoundPlayer.h"

#include <SDL2/SDL.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "fw/Clock.h"
#include "fw/Reporter.h"

IMPLEMENT_DYNAMIC(CAudioPlayer, CObject)

// The whole audio stream as interleaved 16-bit samples.
struct CAudioPlayer::Pcm {
    // One entry per channel per instant, so the length in sample frames is samples.size() /
    // channels.
    std::vector<std::int16_t> samples;
    int rate = 0;
    int channels = 0;
};

namespace {

// One player at a time holds the device.
std::mutex g_deviceLock;
// Set by a successful Open and cleared by that player's Close; a second Open meanwhile returns 1,
// even on the same player.
bool g_deviceInUse = false;

constexpr unsigned long kInvalidHandle = 5;
constexpr unsigned long kNotSupported = 8;

unsigned NowTick() { return static_cast<unsigned>(fw::GetClock().NowMilliseconds()); }

// Decodes the first audio stream to interleaved 16-bit PCM of at most two channels; 0, or an
// FFmpeg error code (non-zero also for a file without audio).
unsigned long DecodeAudio(const char* path, CAudioPlayer::Pcm& out)
{
    // If opening fails, FFmpeg has freed the context itself and nothing else is allocated yet,
    // hence the direct return. FFmpeg errors are negative, so a missing file's -2 is reported as
    // 2.
    AVFormatContext* format = nullptr;
    int rc = avformat_open_input(&format, path, nullptr, nullptr);
    if (rc < 0)
        return static_cast<unsigned long>(-rc);
    AVCodecContext* codec = nullptr;
    SwrContext* swr = nullptr;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    const AVCodec* decoder = nullptr;
    int index = -1;
    // Stays 1 through each break below and becomes 0 only after the last frame has been converted.
    unsigned long result = 1;
    // Takes out the frames the decoder has ready and appends them to out.samples. Running out of
    // frames is the normal end and gives true; false means the conversion failed.
    auto drain = [&]() -> bool {
        while (avcodec_receive_frame(codec, frame) == 0) {
            // An upper bound, not the exact count: the vector is grown to fit it and then cut back
            // to what swr_convert really produced, or stray zero samples would be heard between
            // frames.
            const int room = swr_get_out_samples(swr, frame->nb_samples);
            if (room < 0)
                return false;
            const size_t at = out.samples.size();
            out.samples.resize(at + static_cast<size_t>(room) * static_cast<size_t>(out.channels));
            auto* dst = reinterpret_cast<std::uint8_t*>(out.samples.data() + at);
            const int got = swr_convert(swr, &dst, room, const_cast<const std::uint8_t**>(frame->extended_data),
                                        frame->nb_samples);
            if (got < 0)
                return false;
            out.samples.resize(at + static_cast<size_t>(got) * static_cast<size_t>(out.channels));
            av_frame_unref(frame);
        }
        return true;
    };
    do {
        if (!packet || !frame || avformat_find_stream_info(format, nullptr) < 0)
            break;
        index = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
        if (index < 0 || !decoder)
            break;
        codec = avcodec_alloc_context3(decoder);
        if (!codec || avcodec_parameters_to_context(codec, format->streams[index]->codecpar) < 0 ||
            avcodec_open2(codec, decoder, nullptr) < 0 || codec->sample_rate <= 0 || codec->ch_layout.nb_channels <= 0)
            break;
        out.rate = codec->sample_rate;
        // Mono stays mono, and a six-channel source is mixed down to two.
        out.channels = std::min(codec->ch_layout.nb_channels, 2);
        AVChannelLayout layout;
        av_channel_layout_default(&layout, out.channels);
        // Input and output rates are equal, so the resampler changes just the sample format and
        // the channel layout.
        if (swr_alloc_set_opts2(&swr, &layout, AV_SAMPLE_FMT_S16, out.rate, &codec->ch_layout, codec->sample_fmt,
                                codec->sample_rate, 0, nullptr) < 0 ||
            swr_init(swr) < 0)
            break;
        bool ok = true;
        while (ok && av_read_frame(format, packet) >= 0) {
            // Packets of other streams are passed over, and one the decoder refuses is dropped
            // without ending the decode. Draining after each packet keeps room for the next.
            if (packet->stream_index == index && avcodec_send_packet(codec, packet) == 0)
                ok = drain();
            av_packet_unref(packet);
        }
        // A null packet tells the decoder that the input has ended, which releases the frames it
        // was still holding back; without it the tail of the track would be lost.
        avcodec_send_packet(codec, nullptr);
        if (ok && drain())
            result = 0;
    } while (false);
    // These calls accept pointers that are still null, so a break from any step above can end
    // here.
    swr_free(&swr);
    avcodec_free_context(&codec);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avformat_close_input(&format);
    return result;
}
} // namespace

CAudioPlayer::CAudioPlayer() = default;

// Decodes the file but does not touch the audio device, which waits for Open. The caller owns the
// returned player; null means no path or a failed load.
CAudioPlayer* CAudioPlayer::Create(const char* path)
{
    if (!path)
        return nullptr;
    auto* player = new CAudioPlayer;
    if (player->InitAVI(path) != 0) {
        delete player;
        return nullptr;
    }
    return player;
}

CAudioPlayer::~CAudioPlayer()
{
    // Must come first: it joins the worker, which would otherwise still be writing into the
    // buffers freed below.
    Close();
    // The buffers are released whether or not the player was ever opened.
    for (int i = 0; i < 2; ++i) {
        if (m_hHeader[i]) {
            GlobalUnlock(m_hHeader[i]);
            GlobalFree(m_hHeader[i]);
        }
        if (m_hData[i]) {
            GlobalUnlock(m_hData[i]);
            GlobalFree(m_hData[i]);
        }
    }
}

// A player keeps the first stream it loads; a further call returns 1 and changes nothing.
unsigned long CAudioPlayer::InitAVI(const char* path)
{
    if (m_stream)
        return 1;
    auto pcm = std::make_unique<Pcm>();
    const unsigned long rc = DecodeAudio(path, *pcm);
    if (rc != 0)
        return rc;
    m_WaveFormat.wFormatTag = 1; // PCM
    m_WaveFormat.nChannels = static_cast<WORD>(pcm->channels);
    m_WaveFormat.nSamplesPerSec = static_cast<DWORD>(pcm->rate);
    m_WaveFormat.wBitsPerSample = 16;
    m_WaveFormat.nBlockAlign = static_cast<WORD>(2 * pcm->channels);
    m_WaveFormat.nAvgBytesPerSec = m_WaveFormat.nSamplesPerSec * m_WaveFormat.nBlockAlign;
    m_WaveFormat.cbSize = 0;
    // Counted in sample frames, not single values: 88200 stereo values make a length of 44100.
    m_nStreamLength = static_cast<int>(pcm->samples.size() / static_cast<size_t>(pcm->channels));
    // The product needs 64 bits: 100 seconds at 44100 Hz is already 4,410,000,000 before the
    // division.
    m_nDuration = static_cast<int>(static_cast<long long>(m_nStreamLength) * 1000 / pcm->rate);
    // A sixteenth of a second is the suggested block; the buffer holds factor times that.
    m_nBufferSize = m_nBufferFactor * m_WaveFormat.nBlockAlign * std::max(pcm->rate / 16, 1);
    m_stream = std::move(pcm);
    m_pfnFill = &CAudioPlayer::GetAviWaveformData;
    return Initialize();
}

// Both blocks of each buffer stay locked for the player's life, so the pointers in m_pData and
// m_pHeader remain usable. After a failure halfway, the handles already stored are freed by the
// destructor.
unsigned long CAudioPlayer::Initialize()
{
    for (int i = 0; i < 2; ++i) {
        m_hData[i] = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, static_cast<size_t>(m_nBufferSize));
        if (!m_hData[i]) {
            AfxMessageBox("CAudioPlayer::Initialize - Out of memory.", MB_OK | MB_ICONWARNING);
            return 1;
        }
        m_pData[i] = static_cast<char*>(GlobalLock(m_hData[i]));
        m_hHeader[i] = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE | GMEM_ZEROINIT, sizeof(WAVEHDR));
        if (!m_hHeader[i]) {
            AfxMessageBox("CAudioPlayer::Initialize - Not enough memory for header.", MB_OK | MB_ICONWARNING);
            return 1;
        }
        m_pHeader[i] = static_cast<WAVEHDR*>(GlobalLock(m_hHeader[i]));
    }
    return 0;
}

void CAudioPlayer::DisplayError(unsigned code)
{
    const char* text;
    switch (code) {
    case 2: text = "CAudioPlayer - Specified device identifier is out of range."; break;
    case 4: text = "CAudioPlayer - Specified resource is already allocated."; break;
    case 5: text = "CAudioPlayer - Specified device handle is invalid."; break;
    case 6: text = "CAudioPlayer - No device driver is present."; break;
    case 7: text = "CAudioPlayer - Unable to allocate or lock memory."; break;
    case 32: text = "CAudioPlayer - Attempted to open with an unsupported waveform-audio format."; break;
    case 34: text = "CAudioPlayer - The data block pointed to by the pwh parameter hasn't been prepared."; break;
    case 35:
        text = "CAudioPlayer - The device is synchronous but waveOutOpen was called without using the "
               "WAVE_ALLOWSYNC flag.";
        break;
    default: text = "CAudioPlayer - UnDefined error."; break;
    }
    AfxMessageBox(text, MB_OK | MB_ICONWARNING);
}

// Claims the device first, and each failure below gives the claim back. If a stream is already
// loaded, the path is ignored.
unsigned long CAudioPlayer::Open(const char* path)
{
    {
        std::lock_guard<std::mutex> guard(g_deviceLock);
        if (g_deviceInUse)
            return 1;
        g_deviceInUse = true;
    }
    auto release = [] {
        std::lock_guard<std::mutex> guard(g_deviceLock);
        g_deviceInUse = false;
    };
    // The file is decoded before the device is opened because the device is asked for the stream's
    // own rate and channel count.
    if (!m_stream) {
        const unsigned long rc = path ? InitAVI(path) : 1;
        if (rc != 0 || !m_stream) {
            release();
            return rc ? rc : 1;
        }
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        release();
        DisplayError(6);
        return 6;
    }
    SDL_AudioSpec want{};
    want.freq = static_cast<int>(m_WaveFormat.nSamplesPerSec);
    want.format = AUDIO_S16SYS;
    want.channels = static_cast<Uint8>(m_WaveFormat.nChannels);
    want.samples = 1024;
    SDL_AudioSpec have{};
    // With no callback set, SDL plays what SDL_QueueAudio hands it. The final 0 allows no format
    // changes, so SDL converts for the hardware and the queue takes our format. The device starts
    // paused, until Play.
    m_nDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (m_nDevice == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        release();
        DisplayError(2);
        return 2;
    }
    m_bOpen = 1;
    return 0;
}

// Gives a frame index: 1500 ms at 44100 Hz is 66150. The result is not limited to the stream, so
// callers first reduce ms to its duration.
int CAudioPlayer::TimeToSample(long long ms) const
{
    return m_stream ? static_cast<int>(ms * m_stream->rate / 1000) : 0;
}

int CAudioPlayer::GetCurrentSample()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_nCurrentSample;
}

void CAudioPlayer::GetAviWaveformData(void* player, WAVEHDR* header)
{
    auto* self = static_cast<CAudioPlayer*>(player);
    std::lock_guard<std::mutex> guard(self->m_lock);
    // A pending resynchronisation is applied here, at the next fill, with the time passed since
    // the request added. For a request of 2.5 s made 40 ms ago on a 2000 ms stream, 2540 % 2000
    // leaves 540 ms, which is frame 23814 at 44100 Hz.
    if (self->m_bSynchPending) {
        self->m_bSynchPending = 0;
        long long ms = static_cast<long long>(self->m_dSynchTime * 1000) + (NowTick() - self->m_dwSynchTick);
        // A stream of no duration has only sample 0.
        ms = self->m_nDuration > 0 ? ms % self->m_nDuration : 0;
        self->m_nCurrentSample = self->TimeToSample(ms < 0 ? ms + self->m_nDuration : ms);
    }
    // Set before the early return so that Queue sees an empty buffer rather than the size of the
    // previous fill.
    header->dwBytesRecorded = 0;
    if (!self->m_stream || self->m_nStreamLength <= 0)
        return;
    const int channels = self->m_stream->channels;
    const int frameBytes = 2 * channels;
    const int room = static_cast<int>(header->dwBufferLength) / frameBytes;
    const int start = std::clamp(self->m_nCurrentSample, 0, self->m_nStreamLength);
    // The last buffer of a pass is short, not padded. With 10000 frames and room for 4096, a fill
    // from 8192 takes 1808 and the position wraps to 0 for the next one.
    const int count = std::min(room, self->m_nStreamLength - start);
    std::memcpy(header->lpData, self->m_stream->samples.data() + static_cast<size_t>(start) * channels,
                static_cast<size_t>(count) * static_cast<size_t>(frameBytes));
    header->dwBytesRecorded = static_cast<DWORD>(count * frameBytes);
    self->m_nCurrentSample = (start + count) % self->m_nStreamLength;
}

bool CAudioPlayer::Queue(WAVEHDR* header)
{
    if (header->dwBytesRecorded == 0)
        return true;
    unsigned long volume;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        volume = m_dwVolume;
    }
    // Full volume needs no scaling. Otherwise the low word scales the left channel and the high
    // word the right, mono using the low word: at level 32768 a sample of 10000 becomes 5000.
    // Scaling in place does not accumulate, because each fill copies fresh data from the stream.
    if (volume != 0xFFFFFFFF) {
        auto* s = reinterpret_cast<std::int16_t*>(header->lpData);
        const size_t n = header->dwBytesRecorded / 2;
        const int channels = m_WaveFormat.nChannels;
        for (size_t i = 0; i < n; ++i) {
            const unsigned long level = (channels == 2 && i % 2) ? volume >> 16 : volume & 0xFFFF;
            s[i] = static_cast<std::int16_t>(s[i] * static_cast<long>(level) / 0xFFFF);
        }
    }
    header->dwFlags = 0x10; // in the queue
    // SDL copies the data, so the buffer may be refilled as soon as this returns.
    return SDL_QueueAudio(m_nDevice, header->lpData, header->dwBytesRecorded) == 0;
}

// The worker: whenever the device holds less than one buffer, the buffer it finished is refilled and
// queued again; no more than the two buffers' worth waits in the device at a time.
void CAudioPlayer::Refill()
{
    std::unique_lock<std::mutex> lock(m_lock);
    while (m_bPlaying) {
        // Wakes every 10 ms to check the queue, or at once when Close clears m_bPlaying and
        // notifies.
        m_wake.wait_for(lock, std::chrono::milliseconds(10), [this] { return !m_bPlaying; });
        if (!m_bPlaying)
            break;
        // The fill and Queue both take m_lock themselves, and a std::mutex locked twice by one
        // thread would deadlock.
        lock.unlock();
        while (SDL_GetQueuedAudioSize(m_nDevice) < static_cast<Uint32>(m_nBufferSize)) {
            WAVEHDR* header = m_pHeader[m_nNextBuffer];
            header->dwFlags = 1; // done
            m_pfnFill(this, header);
            m_nNextBuffer ^= 1;
            // An empty fill or a refused buffer ends this round; the next one tries again after
            // the wait.
            if (header->dwBytesRecorded == 0 || !Queue(header))
                break;
        }
        lock.lock();
    }
}

// Returns 1 when not open or already playing. The start time wraps round the stream in both
// directions: -0.5 s on a 2000 ms stream starts at 1500 ms.
unsigned long CAudioPlayer::Play(double seconds)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_bPlaying || !m_bOpen)
            return 1;
        m_bPlaying = 1;
        long long ms = static_cast<long long>(seconds * 1000);
        ms = m_nDuration > 0 ? ms % m_nDuration : 0;
        m_nCurrentSample = TimeToSample(ms < 0 ? ms + m_nDuration : ms);
    }
    for (int i = 0; i < 2; ++i) {
        WAVEHDR* header = m_pHeader[i];
        header->lpData = m_pData[i];
        header->dwBufferLength = static_cast<DWORD>(m_nBufferSize);
        header->dwFlags = 0;
        header->dwLoops = 0;
        m_pfnFill(this, header);
        if (!Queue(header)) {
            DisplayError(7);
            return 7;
        }
    }
    // Both buffers are filled before the worker exists, so the headers need no lock here. Buffer 0
    // was queued first and is therefore the first to be refilled.
    m_nNextBuffer = 0;
    SDL_PauseAudioDevice(m_nDevice, 0);
    m_worker = std::thread(&CAudioPlayer::Refill, this);
    return 0;
}

// Only records the request; the position moves at the next fill. If made before Play, it overrides
// the start time given there.
void CAudioPlayer::SynchAudio(double seconds)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_bSynchPending = 1;
        m_dSynchTime = seconds;
        m_dwSynchTick = NowTick();
    }
    // Drops what is queued: the worker refills from the new time at once.
    if (m_nDevice)
        SDL_ClearQueuedAudio(m_nDevice);
}

unsigned long CAudioPlayer::Close()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_bPlaying = 0;
    }
    // The join has to happen outside m_lock, which the worker needs in order to leave its loop,
    // and before the device is closed, since the worker queues to it.
    m_wake.notify_all();
    if (m_worker.joinable())
        m_worker.join();
    // No device means this player holds no claim, so g_deviceInUse must be left alone: it may
    // belong to another player.
    if (!m_nDevice)
        return 0;
    SDL_ClearQueuedAudio(m_nDevice);
    SDL_CloseAudioDevice(m_nDevice);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m_nDevice = 0;
    m_bOpen = 0;
    std::lock_guard<std::mutex> guard(g_deviceLock);
    g_deviceInUse = false;
    return 0;
}

unsigned long CAudioPlayer::GetVolumn(unsigned long* volume)
{
    if (!m_nDevice || !volume)
        return kInvalidHandle;
    std::lock_guard<std::mutex> guard(m_lock);
    *volume = m_dwVolume;
    return 0;
}

// Takes effect from the next buffer queued; what already waits in the device keeps its old level.
unsigned long CAudioPlayer::SetVolumn(unsigned long volume)
{
    if (!m_nDevice)
        return kInvalidHandle;
    std::lock_guard<std::mutex> guard(m_lock);
    // unsigned long may have 64 bits; the mask keeps the comparison with 0xFFFFFFFF in Queue
    // valid.
    m_dwVolume = volume & 0xFFFFFFFF;
    return 0;
}

// Pitch is not offered: an open player answers kNotSupported and a closed one kInvalidHandle, and
// the argument is not touched.
unsigned long CAudioPlayer::GetPitch(unsigned long*) { return m_nDevice ? kNotSupported : kInvalidHandle; }

unsigned long CAudioPlayer::SetPitch(unsigned long) { return m_nDevice ? kNotSupported : kInvalidHandle; }
