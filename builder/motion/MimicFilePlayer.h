#pragma once
// Plays a mimic file on the active model: axis records gather the deltas of a move, a refresh record
// runs the move for all axes together in steps of the step length at the feed, delays wait, and value
// records set object values by key. Waits run on a steady clock and keep the windows serviced.

#include "fw/String.h"
#include "zelapi.h"

#include <chrono>
#include <functional>

class C3dObjectEngin;

namespace dravik {

class MimicFilePlayer {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    static constexpr unsigned kGroups = 50, kSlots = 10;

    // clock: the steady clock by default; pump: what runs while a wait lasts (the animation's message
    // pump by default).
    MimicFilePlayer(const char* path, void* engineContext, Clock clock = {}, std::function<void()> pump = {});
    // Releases the records read from the file.
    ~MimicFilePlayer();
    MimicFilePlayer(const MimicFilePlayer&) = delete;
    MimicFilePlayer& operator=(const MimicFilePlayer&) = delete;

    // Executes the next record: 1 when one was taken, 0 at the end.
    int Step();

    void CollectEngines();
    void AddEngine(C3dObjectEngin* engine);
    // Increments before a move add up; a target replaces what was pending.
    void SetIncrement(const char* name, double value);
    void SetTarget(const char* name, double value);
    void PlanMove();
    void RunMove();
    void ClearDeltas();
    void SetObjectValue(const char* text, const char* value);
    void Wait(double seconds);

    CString FileName;
    MimicRecord* First = nullptr;
    MimicRecord* Current = nullptr;
    double Feed = 0;
    int FeedOn = 0;
    double StepLength = 0;
    int StepOn = 0;
    CString GroupNames[kGroups];
    C3dObjectEngin* GroupAxes[kGroups][kSlots] = {};
    double Deltas[kGroups][kSlots] = {};
    unsigned GroupCount = 0;
    unsigned SlotCount = 0;
    double Distance = 0;
    unsigned StepCount = 0;
    // Redraws so far.
    int Redraws = 0;

private:
    void Redraw();
    GlVar m_context = nullptr;
    Clock m_clock;
    std::function<void()> m_pump;
    bool m_ended = false;
};

// Plays the whole file on the active model under the run guard; false when refused (a run is under
// way, or no model).
bool PlayMimicFile(const char* path);

// The view command that asks for a mimic file ("*.txt") and plays it.
inline constexpr unsigned kPlayMimicFileCommand = 35257;

} // namespace dravik
