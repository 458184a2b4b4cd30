/*
 * Plays a motion file on the active model, one record per Step. The constructor sorts the model's
 * named axes into groups and has the engine read the file into a record list. Increment and
 * position records only gather travel in Deltas; a refresh record makes RunMove carry it out as
 * one joint move, cut up by the step length and paced by the feed. PlayMimicFile drives this to
 * the end of the list under a run guard.
 */
#include "MimicFilePlayer.h"

#include "MimicAnimation.h"

#include "core/ActiveModel.h"
#include "core/ModelDocument.h"

#include "fw/NumText.h"
#include "ui/MessagePump.h"
#include "vexel/3dObject.h"
#include "vexel/3dObjectEngin.h"
#include "vexel/3dWorld.h"

#include <cmath>
#include <cstring>
#include <string>

namespace dravik {

namespace {

// Goes depth first, an object before its children, so groups and slots fill in tree order. Axes
// without a name are left out, as records address axes by name.
void CollectFrom(MimicFilePlayer& player, C3dObject* object) {
    if (object->Engine && !object->Engine->m_Name.IsEmpty()) player.AddEngine(object->Engine);
    for (int i = 0; i < object->Children.GetSize(); ++i)
        if (C3dObject* child = object->Children.GetAt(i)) CollectFrom(player, child);
}

bool IsCoordinateKey(const std::string& key) {
    for (const char* prefix : {"ORIGIN_", "ROTATION_", "TRANSLATION_"})
        if (key.compare(0, std::strlen(prefix), prefix) == 0) return true;
    return false;
}

} // namespace

MimicFilePlayer::MimicFilePlayer(const char* path, void* engineContext, Clock clock,
                                 std::function<void()> pump)
    : FileName(path ? path : ""), m_context(static_cast<GlVar>(engineContext)), m_clock(std::move(clock)),
      m_pump(std::move(pump)) {
    if (!m_clock) m_clock = &CMessagePump::SteadyNow;
    if (!m_pump)
        m_pump = [] {
            // The function is looked up at each call, so a pump installed or removed after
            // construction takes effect.
            if (MimicPumpFunction p = MimicMessagePump()) p();
        };
    CollectEngines();
    if (path && m_context) First = ZelAPI_ReadMimicFile(path, m_context);
}

MimicFilePlayer::~MimicFilePlayer() {
    // The first record stands for the whole list the engine read.
    if (First) ZelAPI_DeleteMim(First, m_context);
}

// Empties the tables first, so a second call starts afresh instead of adding the axes again.
void MimicFilePlayer::CollectEngines() {
    for (unsigned g = 0; g < kGroups; ++g) {
        GroupNames[g].Empty();
        for (unsigned s = 0; s < kSlots; ++s) {
            GroupAxes[g][s] = nullptr;
            Deltas[g][s] = 0;
        }
    }
    GroupCount = SlotCount = 0;
    C3dWorld* world = nullptr;
    GetActiveDocWorld(nullptr, &world);
    if (!world) return;
    for (int i = 0; i < world->m_ObjectArray.GetSize(); ++i) {
        C3dObject* object = world->m_ObjectArray.GetAt(i);
        if (object && !object->IsLight()) CollectFrom(*this, object);
    }
}

// Axes share a group when both name and channel match. Two axes X on channel 1 take slots 0 and 1
// of one group, while an X on channel 2 opens another. SlotCount becomes the widest group's size
// and bounds the loops elsewhere, so empty slots must still be tested there.
void MimicFilePlayer::AddEngine(C3dObjectEngin* engine) {
    for (unsigned g = 0; g < GroupCount; ++g) {
        if (GroupNames[g] != engine->m_Name.GetString()) continue;
        bool channel = false;
        for (unsigned s = 0; s < kSlots; ++s)
            if (GroupAxes[g][s] && GroupAxes[g][s]->m_Channel == engine->m_Channel.GetString())
                channel = true;
        if (!channel) continue;
        for (unsigned s = 0; s < kSlots; ++s)
            if (!GroupAxes[g][s]) {
                GroupAxes[g][s] = engine;
                if (s + 1 > SlotCount) SlotCount = s + 1;
                return;
            }
        return; // the group is full
    }
    // With all groups taken, a further axis is left out and no record will move it.
    if (GroupCount >= kGroups) return;
    GroupNames[GroupCount] = engine->m_Name;
    GroupAxes[GroupCount][0] = engine;
    ++GroupCount;
    if (SlotCount < 1) SlotCount = 1;
}

// Matches by name alone, so same-named groups of different channels move together. Increments add
// up until the next move: 5 and then 3 give 8.
void MimicFilePlayer::SetIncrement(const char* name, double value) {
    if (!name) return;
    for (unsigned g = 0; g < GroupCount; ++g)
        if (GroupNames[g] == name)
            for (unsigned s = 0; s < SlotCount; ++s)
                if (GroupAxes[g][s]) Deltas[g][s] += value;
}

// Replaces the travel gathered so far, measured from each axis's own m_Home, so axes at 10 and 20
// sent to 25 get 15 and 5. An increment that follows adds to this.
void MimicFilePlayer::SetTarget(const char* name, double value) {
    if (!name) return;
    for (unsigned g = 0; g < GroupCount; ++g)
        if (GroupNames[g] == name)
            for (unsigned s = 0; s < SlotCount; ++s)
                if (GroupAxes[g][s]) Deltas[g][s] = value - GroupAxes[g][s]->m_Home;
}

// Distance is the root of the summed squares over all axes. Travels of 3 and 4 give 5; with a step
// length of 2 that makes two whole steps and a remainder, hence 3 steps of 1 and 1.333.
void MimicFilePlayer::PlanMove() {
    double sum = 0;
    for (unsigned g = 0; g < GroupCount; ++g)
        for (unsigned s = 0; s < SlotCount; ++s)
            if (GroupAxes[g][s]) sum += Deltas[g][s] * Deltas[g][s];
    Distance = std::sqrt(sum);
    StepCount = 0;
    // With StepCount zero RunMove returns before clearing, so such a tiny increment stays in
    // Deltas and counts towards the next move.
    if (Distance <= 1e-6) return;
    if (StepOn && StepLength > 0) {
        StepCount = static_cast<unsigned>(Distance / StepLength);
        // A remainder up to the tolerance is rounding and earns no step. As the travel is divided
        // by the final count, steps may be shorter than StepLength but still end on the target.
        if (Distance - StepCount * StepLength > 1e-7) ++StepCount;
    } else {
        StepCount = 1;
    }
    if (StepCount >= 2)
        for (unsigned g = 0; g < GroupCount; ++g)
            for (unsigned s = 0; s < SlotCount; ++s)
                Deltas[g][s] /= StepCount;
}

void MimicFilePlayer::Redraw() {
    ++Redraws;
    CModelDocument* doc = nullptr;
    GetActiveDocWorld(&doc, nullptr);
    if (doc) doc->RedrawViews();
}

void MimicFilePlayer::RunMove() {
    PlanMove();
    if (StepCount == 0) return;
    Redraw();
    double stepTime = 0;
    for (unsigned i = 0; i < StepCount; ++i) {
        // Waits fall between steps, so there is none before the first or after the last.
        if (FeedOn && i > 0) Wait(stepTime);
        double sum = 0;
        for (unsigned g = 0; g < GroupCount; ++g)
            for (unsigned s = 0; s < SlotCount; ++s)
                if (C3dObjectEngin* axis = GroupAxes[g][s]) {
                    axis->m_Home += Deltas[g][s];
                    sum += Deltas[g][s] * Deltas[g][s];
                }
        // All steps are equally long, so the time of the first serves for the rest: a step of 2 at
        // feed 10 takes 0.2 seconds.
        if (FeedOn && i == 0) stepTime = std::sqrt(sum) / Feed;
        Redraw();
        m_pump();
    }
    ClearDeltas();
}

void MimicFilePlayer::ClearDeltas() {
    for (unsigned g = 0; g < GroupCount; ++g)
        for (unsigned s = 0; s < SlotCount; ++s)
            Deltas[g][s] = 0;
    Distance = 0;
    StepCount = 0;
}

// Keeps calling the pump until the time is up instead of sleeping, so messages are still handled.
// Zero or negative seconds return at once.
void MimicFilePlayer::Wait(double seconds) {
    const auto start = m_clock();
    const auto span = std::chrono::duration<double>(seconds);
    while (m_clock() - start < span)
        m_pump();
}

// Splits the text at its first dot into object name and key, and ignores it when either side is
// empty or the object is not found. The type code passed on is 2 for an int, 1 for a double and 3
// for text. Example: Table.ORIGIN_X with value 5 reaches the object Table as key .ORIGIN_X and the
// double 5.0.
void MimicFilePlayer::SetObjectValue(const char* text, const char* value) {
    CModelDocument* doc = nullptr;
    C3dWorld* world = nullptr;
    GetActiveDocWorld(&doc, &world);
    if (!text || !value || !world) return;
    const std::string full(text);
    const size_t dot = full.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 >= full.size()) return;
    C3dObject* object = world->FindObject(full.substr(0, dot).c_str());
    if (!object) return;
    const std::string key = full.substr(dot + 1);
    std::string keyText = "." + key;
    // Remembered because setting a key may hang the object elsewhere; the tree is rebuilt only if
    // the parent has changed.
    C3dObject* parent = object->Parent;
    int whole = 0;
    double real = 0;
    if (fw::ParseInt(value, whole) && !IsCoordinateKey(key)) {
        object->SolverSetObject(keyText.data(), &whole, 2, world);
    } else if (fw::ParseDouble(value, real)) {
        // Coordinates read a double: a whole number reaches them as that number.
        object->SolverSetObject(keyText.data(), &real, 1, world);
    } else {
        std::string copy(value);
        object->SolverSetObject(keyText.data(), copy.data(), 3, world);
    }
    object->SetInitFlags(64);
    if (object->Parent != parent && doc) doc->RebuildTree();
    object->SetInitFlags(1);
}

// Returns 1 for each record taken, even one whose type does nothing here, and 0 at the end.
// Current stays on the last record then, and m_ended keeps later calls at 0.
int MimicFilePlayer::Step() {
    if (!First || m_ended) return 0;
    MimicRecord* next = Current ? Current->next : First;
    if (!next) {
        m_ended = true;
        return 0;
    }
    Current = next;
    void* payload = Current->payload;
    switch (Current->type) {
    case ZMIM_AXIS_INCREMENT:
        if (auto* d = static_cast<MimicAxisData*>(payload)) SetIncrement(d->name, d->value);
        break;
    case ZMIM_AXIS_POSITION:
        if (auto* d = static_cast<MimicAxisData*>(payload)) SetTarget(d->name, d->value);
        break;
    case ZMIM_DELAY:
        if (auto* d = static_cast<MimicScalarData*>(payload)) Wait(d->value);
        break;
    case ZMIM_OBJECT_VALUE:
        if (auto* d = static_cast<MimicValueData*>(payload)) SetObjectValue(d->key, d->value);
        break;
    // Only this record moves axes; travel gathered after the last refresh of a file is not carried
    // out.
    case ZMIM_REFRESH:
        RunMove();
        break;
    case ZMIM_FEED:
        if (auto* d = static_cast<MimicScalarData*>(payload)) {
            Feed = d->value;
            // A feed this small or negative switches pacing off, which also keeps RunMove from
            // dividing by zero.
            FeedOn = Feed > 1e-5;
        }
        break;
    case ZMIM_STEP_LENGTH:
        if (auto* d = static_cast<MimicScalarData*>(payload)) {
            StepLength = d->value;
            // Without a usable step length each move is made in one step.
            StepOn = StepLength > 1e-5;
        }
        break;
    default:
        break;
    }
    return 1;
}

bool PlayMimicFile(const char* path) {
    C3dWorld* world = nullptr;
    GetActiveDocWorld(nullptr, &world);
    if (!world || CRunGuard::IsRunning()) return false;
    // Declared before the player, so it outlives it and refuses other runs while the player pumps
    // messages. The result says that playback ran, not that the file held records.
    CRunGuard run;
    MimicFilePlayer player(path, world->m_GlVar);
    while (player.Step()) {
    }
    return true;
}

} // namespace dravik
