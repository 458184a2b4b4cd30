// Time: monotonic milliseconds and sleeps through one replaceable clock (a test binds a ManualClock,
// whose sleeps only move its time on), and local-time texts in English whatever the locale.
// Nothing here counts processor time.
#pragma once

#include <cstdint>
#include <ctime>

#include "fw/String.h"
#include "fw/Types.h"

namespace fw {

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since an arbitrary start; never goes back.
    virtual std::uint64_t NowMilliseconds() = 0;
    virtual void SleepMilliseconds(unsigned ms) = 0;
};

// The steady clock of the system.
class SteadyClock : public Clock {
public:
    std::uint64_t NowMilliseconds() override;
    void SleepMilliseconds(unsigned ms) override;
};

// Test clock: time moves only by Advance and by sleeps. Binds itself for its lifetime.
class ManualClock : public Clock {
public:
    explicit ManualClock(std::uint64_t start = 0);
    ~ManualClock() override;
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    std::uint64_t NowMilliseconds() override { return m_now; }
    void SleepMilliseconds(unsigned ms) override { m_now += ms; }
    void Advance(std::uint64_t ms) { m_now += ms; }

private:
    std::uint64_t m_now;
    Clock* m_previous;
};

Clock& GetClock();
// Binds the clock (null: the steady clock); returns the previous binding (null for the steady one).
Clock* SetClock(Clock* clock);

// Local time as "%A, %B %d, %Y  (%H:%M)": "Friday, March 07, 2025  (14:05)".
CString FormatLongLocalTime(std::time_t t);
// Local time in asctime form with its line end: "Fri Mar  7 14:05:09 2025\n".
CString AscTime(std::time_t t);

} // namespace fw

// Milliseconds of the bound clock, wrapping at 2^32 as the 32-bit tick count does.
DWORD GetTickCount();
DWORD timeGetTime();
void Sleep(DWORD dwMilliseconds);
