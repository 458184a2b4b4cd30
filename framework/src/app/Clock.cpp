#include "fw/Clock.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace fw {
namespace {

std::atomic<Clock*> g_clock{nullptr};

SteadyClock& TheSteadyClock() {
    static SteadyClock clock;
    return clock;
}

const char* const kDays[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char* const kMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                 "July",    "August",   "September", "October", "November", "December"};

std::tm LocalTime(std::time_t t) {
    std::tm tm{};
    if (!localtime_r(&t, &tm)) tm = std::tm{};
    // Out-of-range fields would index past the name tables.
    if (tm.tm_wday < 0 || tm.tm_wday > 6) tm.tm_wday = 0;
    if (tm.tm_mon < 0 || tm.tm_mon > 11) tm.tm_mon = 0;
    return tm;
}

} // namespace

std::uint64_t SteadyClock::NowMilliseconds() {
    using namespace std::chrono;
    return static_cast<std::uint64_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void SteadyClock::SleepMilliseconds(unsigned ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

ManualClock::ManualClock(std::uint64_t start) : m_now(start), m_previous(SetClock(this)) {}

ManualClock::~ManualClock() {
    SetClock(m_previous);
}

Clock& GetClock() {
    Clock* c = g_clock.load();
    return c ? *c : TheSteadyClock();
}

Clock* SetClock(Clock* clock) {
    return g_clock.exchange(clock);
}

CString FormatLongLocalTime(std::time_t t) {
    std::tm tm = LocalTime(t);
    return CString(FormatC("%s, %s %02d, %d  (%02d:%02d)", kDays[tm.tm_wday], kMonths[tm.tm_mon], tm.tm_mday,
                           tm.tm_year + 1900, tm.tm_hour, tm.tm_min));
}

CString AscTime(std::time_t t) {
    std::tm tm = LocalTime(t);
    return CString(FormatC("%.3s %.3s%3d %.2d:%.2d:%.2d %d\n", kDays[tm.tm_wday], kMonths[tm.tm_mon],
                           tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, tm.tm_year + 1900));
}

} // namespace fw

DWORD GetTickCount() {
    return static_cast<DWORD>(fw::GetClock().NowMilliseconds());
}

DWORD timeGetTime() {
    return GetTickCount();
}

void Sleep(DWORD dwMilliseconds) {
    fw::GetClock().SleepMilliseconds(dwMilliseconds);
}
