// The sound player: plays the audio stream of an AVI file, looping over its end, and moves the sound
// to a given animation time. The stream is decoded with FFmpeg into 16-bit PCM when the player is made;
// SDL audio plays it. Two buffers are refilled from the stream and queued again by a worker thread
// as the device finishes them; every field the worker shares with the caller's thread is locked.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "fw/MemBlock.h"
#include "fw/Object.h"
#include "fw/Types.h"

struct WAVEFORMATEX {
    WORD wFormatTag;
    WORD nChannels;
    DWORD nSamplesPerSec;
    DWORD nAvgBytesPerSec;
    WORD nBlockAlign;
    WORD wBitsPerSample;
    WORD cbSize;
};

struct WAVEHDR {
    char* lpData;
    DWORD dwBufferLength;
    DWORD dwBytesRecorded; // bytes the last fill put into the buffer
    DWORD_PTR dwUser;
    DWORD dwFlags;
    DWORD dwLoops;
    WAVEHDR* lpNext;
    DWORD_PTR reserved;
};

class CAudioPlayer : public CObject {
    DECLARE_DYNAMIC(CAudioPlayer)
public:
    // A player for the file's first audio stream, or null (no path, no audio stream, no memory).
    static CAudioPlayer* Create(const char* path);
    ~CAudioPlayer() override;
    CAudioPlayer(const CAudioPlayer&) = delete;
    CAudioPlayer& operator=(const CAudioPlayer&) = delete;

    // Opens the audio device; 1 while another player holds it; 0 on success.
    unsigned long Open(const char* path);
    // Starts at the time (modulo the stream's duration; a stream of no duration starts at 0);
    // 1 when already playing or not open; 0 on success.
    unsigned long Play(double seconds);
    unsigned long Stop() { return Close(); }
    // Stops the worker and closes the device.
    unsigned long Close();
    // The next refill starts at the time plus what has passed since this call.
    void SynchAudio(double seconds);
    // The volume: low word left, high word right, 0xFFFF full. 5 without an open device.
    unsigned long GetVolumn(unsigned long* volume);
    unsigned long SetVolumn(unsigned long volume);
    // Pitch changes are not supported by the device: 8.
    unsigned long GetPitch(unsigned long* pitch);
    unsigned long SetPitch(unsigned long pitch);

    // The fill routine: reads the buffer's worth of samples at the current sample, looping.
    static void GetAviWaveformData(void* player, WAVEHDR* header);

    struct Pcm; // the decoded stream
    int GetCurrentSample();
    int GetStreamLength() const { return m_nStreamLength; }
    const WAVEFORMATEX& GetWaveFormat() const { return m_WaveFormat; }

    void (*m_pfnFill)(void* player, WAVEHDR* header) = nullptr;
    int m_bPlaying = 0;
    int m_nBufferFactor = 8;
    int m_nDuration = 0; // milliseconds
    int m_nBufferSize = 0;
    int m_bOpen = 0;
    int m_bSynchPending = 0;
    unsigned m_dwSynchTick = 0;
    double m_dSynchTime = 0;

protected:
    CAudioPlayer();
    unsigned long InitAVI(const char* path);
    unsigned long Initialize();
    void DisplayError(unsigned code);

private:
    int TimeToSample(long long ms) const;
    bool Queue(WAVEHDR* header);
    void Refill();

    std::unique_ptr<Pcm> m_stream;
    WAVEFORMATEX m_WaveFormat{};
    int m_nStreamLength = 0; // samples (frames of all channels)
    int m_nCurrentSample = 0;
    unsigned long m_dwVolume = 0xFFFFFFFF;
    HGLOBAL m_hData[2] = {nullptr, nullptr};
    char* m_pData[2] = {nullptr, nullptr};
    HGLOBAL m_hHeader[2] = {nullptr, nullptr};
    WAVEHDR* m_pHeader[2] = {nullptr, nullptr};
    unsigned m_nDevice = 0;
    int m_nNextBuffer = 0;
    std::mutex m_lock; // m_bPlaying, the synch fields, the current sample and the volume
    std::condition_variable m_wake;
    std::thread m_worker;
};
