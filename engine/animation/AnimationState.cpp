/*
 * Plays skeleton animations on numbered tracks and turns elapsed time into notifications, bone
 * offsets and attachment names. Changes to a track don't call listeners on the spot: they append
 * to one pending list, which Drain delivers once the tracks are consistent. New entries come from
 * NewEntry and reach a track through SetCurrent, or wait behind its last entry through Queue.
 * Update advances the current entries, promotes queued ones and finishes mixes. PoseOffsets and
 * ShownAttachments only read the result, so they can be called repeatedly between updates.
 */
#include "engine/animation/AnimationState.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

// AnimationName returns a reference, so this needs static lifetime. It also serves as the from
// name when a mix out of an empty entry is looked up.
const std::string EmptyName = "<empty>";
// A huge step over a short looping animation reports a bounded number of loops.
constexpr int MaxLoopsPerUpdate = 64;

} // namespace

const std::string& TrackEntry::AnimationName() const { return _animation ? _animation->_name : EmptyName; }

// An entry without length sits at 0, which also keeps fmod from dividing by zero. With a duration
// of 2, a track time of 5 gives 1 when looping and 2 otherwise.
float TrackEntry::AnimationTime() const {
    const float d = Duration();
    if (d <= 0) return 0;
    if (_loop) return std::fmod(std::max(0.0f, _trackTime), d);
    return std::clamp(_trackTime, 0.0f, d);
}

// Without a source or a mix length the mix counts as finished, so there is no division by zero. A
// mix time of 0.05 over 0.2 gives 0.25.
float TrackEntry::MixAlpha() const {
    if (_mixingFrom == nullptr || _mixDuration <= 0) return 1;
    return std::clamp(_mixTime / _mixDuration, 0.0f, 1.0f);
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : _data(std::move(data)) {}

AnimationState::~AnimationState() {
    _dead = true;
    _pending.clear();
}

void AnimationState::SetData(std::shared_ptr<const SkeletonData> data) {
    // Current entries point into the old data, while PoseOffsets samples them through _data and
    // sizes its buffers by it, so none may stay on a track across the swap.
    ClearTracks();
    _data = std::move(data);
}

// Accepts tracks 0 to 1000; the upper limit bounds how far SetCurrent grows the track list.
// Callers dereference _data right after a true result, hence the second check.
bool AnimationState::CheckTrack(int track, const char* what) const {
    if (track < 0 || track > 1000) {
        Log::Error(std::string("AnimationState.") + what + ": track " + std::to_string(track) + " is out of range");
        return false;
    }
    if (!_data) {
        Log::Error(std::string("AnimationState.") + what + ": no skeleton data");
        return false;
    }
    return true;
}

void AnimationState::SetMix(std::string_view from, std::string_view to, float duration) {
    // The negated comparison also catches NaN, for which duration >= 0 is false.
    if (!(duration >= 0) || !std::isfinite(duration)) {
        Log::Warning("AnimationState.SetMix: invalid duration; ignored");
        return;
    }
    // A pair is stored once, so a later call overwrites it. Direction counts: walk to run and run
    // to walk are separate pairs.
    for (auto& m : _mixes)
        if (m._from == from && m._to == to) {
            m._duration = duration;
            return;
        }
    _mixes.push_back(SkeletonMixData{std::string(from), std::string(to), duration});
}

float AnimationState::GetMix(std::string_view from, std::string_view to) const {
    for (const auto& m : _mixes)
        if (m._from == from && m._to == to) return m._duration;
    // Reached only when no SetMix pair matches. A result of 0 makes SetCurrent cut over instead of
    // mixing.
    return _data ? _data->MixDuration(from, to) : 0.0f;
}

std::shared_ptr<TrackEntry> AnimationState::NewEntry(int track, const SkeletonAnimationData* animation, bool loop,
                                                     const TrackEntry* last) {
    auto entry = std::make_shared<TrackEntry>();
    entry->_trackIndex = track;
    entry->_animation = animation;
    entry->_data = _data;
    entry->_loop = loop;
    // `last` is the entry expected to play just before this one. An empty new entry keeps a mix
    // length of 0 here, and its callers then set their own.
    if (last != nullptr && animation != nullptr) entry->_mixDuration = GetMix(last->AnimationName(), animation->_name);
    return entry;
}

void AnimationState::Post(Kind kind, const std::shared_ptr<TrackEntry>& entry, const SkeletonEventData* data) {
    // The shared pointer keeps an entry alive until its notification is delivered, even after it
    // has left its track.
    _pending.push_back(Pending{kind, entry, data});
}

// Drops everything queued behind `entry`. These entries never became current, so they get Dispose
// without End. Each link is cut as the walk goes on, so no disposed entry still holds the next.
void AnimationState::DisposeQueue(TrackEntry& entry) {
    std::shared_ptr<TrackEntry> next = std::move(entry._next);
    entry._next = nullptr;
    while (next) {
        Post(Kind::Dispose, next);
        auto after = std::move(next->_next);
        next->_next = nullptr;
        next = std::move(after);
    }
}

void AnimationState::EndEntry(const std::shared_ptr<TrackEntry>& entry) {
    if (!entry || entry->_ended) return;
    // Set before anything is posted, so End and Dispose go out once per entry however many paths
    // lead here.
    entry->_ended = true;
    DisposeQueue(*entry);
    if (auto from = std::move(entry->_mixingFrom)) {
        entry->_mixingFrom = nullptr;
        // What this entry was still mixing from ends first, so listeners hear End for the older
        // entry before the newer one.
        EndEntry(from);
    }
    Post(Kind::End, entry);
    Post(Kind::Dispose, entry);
}

// Makes `entry` current and posts what follows from that, but leaves draining to the caller, so
// that Update can finish all tracks before any listener runs.
void AnimationState::SetCurrent(int track, std::shared_ptr<TrackEntry> entry) {
    if (static_cast<size_t>(track) >= _tracks.size()) _tracks.resize(static_cast<size_t>(track) + 1);
    std::shared_ptr<TrackEntry> from = std::move(_tracks[static_cast<size_t>(track)]);
    _tracks[static_cast<size_t>(track)] = entry;
    entry->_mixingFrom = nullptr;
    entry->_mixTime = 0;
    if (from) {
        Post(Kind::Interrupt, from);
        // Only one mix per track: whatever the old entry was still mixing from ends now.
        if (auto older = std::move(from->_mixingFrom)) {
            from->_mixingFrom = nullptr;
            // If A is still mixing into B when C arrives, A ends here and C can mix from B alone.
            EndEntry(older);
        }
        // An entry that never played is replaced outright.
        if (entry->_mixDuration > 0 && from->_updated) {
            entry->_mixingFrom = from;
        } else {
            EndEntry(from);
        }
    }
    // Posted last: listeners hear the old entry's interrupt, then any end, then this start.
    Post(Kind::Start, entry);
}

std::shared_ptr<TrackEntry> AnimationState::SetAnimation(int track, std::string_view animationName, bool loop) {
    if (!CheckTrack(track, "SetAnimation")) return nullptr;
    const SkeletonAnimationData* animation = _data->FindAnimation(animationName);
    if (animation == nullptr) {
        Log::Error("AnimationState.SetAnimation: skeleton '" + _data->_name + "' has no animation '" +
                   std::string(animationName) + "'");
        return nullptr;
    }
    std::shared_ptr<TrackEntry> current = GetCurrent(track);
    // Queued entries were waiting on the track time of the entry now being replaced, so they go
    // with it.
    if (current) DisposeQueue(*current);
    auto entry = NewEntry(track, animation, loop, current.get());
    SetCurrent(track, entry);
    // Unless a drain is already running, start fires here, before the caller holds the entry. A
    // listener added to the returned entry therefore doesn't hear its start.
    Drain();
    return entry;
}

std::shared_ptr<TrackEntry> AnimationState::Queue(int track, std::shared_ptr<TrackEntry> entry, float delay) {
    if (!std::isfinite(delay)) delay = 0;
    std::shared_ptr<TrackEntry> current = GetCurrent(track);
    if (!current) {
        SetCurrent(track, entry);
        // On an empty track the entry is current at once and its start is posted, but a positive
        // delay keeps Update from advancing it and the pose from showing it.
        entry->_delay = std::max(0.0f, delay);
        Drain();
        return entry;
    }
    TrackEntry* last = current.get();
    while (last->_next) last = last->_next.get();
    last->_next = entry;
    if (delay <= 0) {
        // Example: a looping current entry of duration 2 at track time 5 completes its loop at 2 *
        // (2 + 1) = 6. With a mix of 0.25 and a delay of 0, the new entry starts at 5.75, so the
        // mix ends about when the loop would.
        float base = last->Duration();
        // After a looping current entry: when its loop in progress completes.
        if (last == current.get() && last->_loop && base > 0)
            base *= std::floor(std::max(0.0f, last->_trackTime) / base) + 1;
        delay = std::max(0.0f, delay + base - entry->_mixDuration);
    }
    // For a queued entry this is a point on its predecessor's track time, which Update compares
    // directly, not a countdown.
    entry->_delay = delay;
    return entry;
}

std::shared_ptr<TrackEntry> AnimationState::AddAnimation(int track, std::string_view animationName, bool loop,
                                                         float delay) {
    if (!CheckTrack(track, "AddAnimation")) return nullptr;
    const SkeletonAnimationData* animation = _data->FindAnimation(animationName);
    if (animation == nullptr) {
        Log::Error("AnimationState.AddAnimation: skeleton '" + _data->_name + "' has no animation '" +
                   std::string(animationName) + "'");
        return nullptr;
    }
    // The mix length depends on the entry played just before, so the tail of the queue is needed
    // here, not the current entry.
    const TrackEntry* last = GetCurrent(track).get();
    while (last && last->_next) last = last->_next.get();
    return Queue(track, NewEntry(track, animation, loop, last), delay);
}

std::shared_ptr<TrackEntry> AnimationState::SetEmptyAnimation(int track, float mixDuration) {
    if (!CheckTrack(track, "SetEmptyAnimation")) return nullptr;
    std::shared_ptr<TrackEntry> current = GetCurrent(track);
    if (current) DisposeQueue(*current);
    auto entry = NewEntry(track, nullptr, false, current.get());
    entry->_mixDuration = std::max(0.0f, mixDuration);
    // Lets Update take the entry off the track once its mix has run. Entries with an animation
    // keep the infinite default and stay.
    entry->_trackEnd = entry->_mixDuration;
    SetCurrent(track, entry);
    Drain();
    return entry;
}

std::shared_ptr<TrackEntry> AnimationState::AddEmptyAnimation(int track, float mixDuration, float delay) {
    if (!CheckTrack(track, "AddEmptyAnimation")) return nullptr;
    const TrackEntry* last = GetCurrent(track).get();
    while (last && last->_next) last = last->_next.get();
    auto entry = NewEntry(track, nullptr, false, last);
    // Must be set before Queue, which subtracts the mix length when the delay is 0 or less.
    entry->_mixDuration = std::max(0.0f, mixDuration);
    entry->_trackEnd = entry->_mixDuration;
    return Queue(track, entry, delay);
}

void AnimationState::ClearTrack(int track) {
    if (track < 0 || static_cast<size_t>(track) >= _tracks.size()) return;
    std::shared_ptr<TrackEntry> current = std::move(_tracks[static_cast<size_t>(track)]);
    // The slot is emptied before draining, so an animation that an end listener sets on this track
    // stays there.
    _tracks[static_cast<size_t>(track)] = nullptr;
    if (current) EndEntry(current);
    Drain();
}

void AnimationState::ClearTracks() {
    const bool wasDraining = _draining;
    // While this is set, the Drain inside ClearTrack returns at once. The previous value is
    // restored rather than false, so that a call from a listener leaves delivery to the drain
    // already running.
    _draining = true; // one drain at the end
    for (int i = 0; i < TrackCount(); ++i) ClearTrack(i);
    _draining = wasDraining;
    _tracks.clear();
    Drain();
}

std::shared_ptr<TrackEntry> AnimationState::GetCurrent(int track) const {
    if (track < 0 || static_cast<size_t>(track) >= _tracks.size()) return nullptr;
    return _tracks[static_cast<size_t>(track)];
}

// Posts the events and completions passed as track time went from `from` to `to`. The span
// excludes `from` and includes `to`, so adjoining updates don't report a moment twice. The first
// call is armed and includes `from` too, or an event at time 0 would be missed.
void AnimationState::Timed(const std::shared_ptr<TrackEntry>& entry, float from, float to) {
    const bool armed = entry->_eventsArmed;
    entry->_eventsArmed = false;
    if (entry->_animation == nullptr || to < from) return;
    // Pointers into the data, in time order: listeners get the data's own event records.
    std::vector<const SkeletonEventData*> events;
    for (const auto& e : entry->_animation->_events) events.push_back(&e);
    // Stable, so events sharing a time fire in the order the data lists them.
    std::stable_sort(events.begin(), events.end(),
                     [](const SkeletonEventData* a, const SkeletonEventData* b) { return a->_time < b->_time; });
    const float d = entry->Duration();
    auto postEvents = [&](float offset) {
        for (const SkeletonEventData* e : events) {
            const float at = offset + e->_time;
            if (at <= to && (at > from || (armed && at == from))) Post(Kind::Event, entry, e);
        }
    };
    // A zero-length animation completes on its first timed step only, even when looping; otherwise
    // it would complete on every update.
    if (d <= 0) {
        if (armed && from <= 0) {
            postEvents(0);
            Post(Kind::Complete, entry);
        }
        return;
    }
    if (!entry->_loop) {
        postEvents(0);
        // Tests for crossing the end, so track time running on past it doesn't complete the entry
        // again.
        if (from < d && to >= d) Post(Kind::Complete, entry);
        return;
    }
    // Example: duration 1, event at 0.25, moving from 0.9 to 2.3. Loop 0 only completes, loop 1
    // fires at 1.25 and completes at 2, and loop 2 fires at 2.25.
    const int firstLoop = static_cast<int>(std::floor(std::max(0.0f, from) / d));
    const int lastLoop = static_cast<int>(std::floor(to / d));
    // When too many loops passed, the oldest are skipped: going from loop 0 to loop 1000 starts at
    // 936.
    for (int k = std::max(firstLoop, lastLoop - MaxLoopsPerUpdate); k <= lastLoop; ++k) {
        const float offset = static_cast<float>(k) * d;
        postEvents(offset);
        const float loopEnd = offset + d;
        if (loopEnd > from && loopEnd <= to) Post(Kind::Complete, entry);
    }
}

void AnimationState::Update(float delta) {
    if (!std::isfinite(delta) || delta < 0) delta = 0;
    delta *= _timeScale;
    _updating = true;
    for (size_t i = 0; i < _tracks.size(); ++i) {
        std::shared_ptr<TrackEntry> current = _tracks[i];
        if (!current) continue;
        float step = delta * current->_timeScale;
        if (current->_delay > 0) {
            // Time beyond the delay isn't lost: a delay of 0.1 and a step of 0.25 leave -0.15, so
            // the entry advances by 0.15.
            current->_delay -= step;
            if (current->_delay > 0) continue;
            step = -current->_delay;
            current->_delay = 0;
        }
        const float previous = current->_trackTime;
        current->_trackTime += step;
        // SetCurrent mixes only from entries that have got this far.
        current->_updated = true;
        Timed(current, previous, current->_trackTime);

        if (std::shared_ptr<TrackEntry> next = current->_next) {
            const float surplus = current->_trackTime - next->_delay;
            if (surplus >= 0) {
                // Must be unlinked before SetCurrent, which may end `current`; EndEntry would then
                // dispose of `next` and everything queued behind it.
                current->_next = nullptr;
                // On a current entry a delay means waiting, so the queue delay, already served,
                // must not carry over.
                next->_delay = 0;
                SetCurrent(static_cast<int>(i), next);
                const float ratio = current->_timeScale != 0 ? next->_timeScale / current->_timeScale : 0.0f;
                // The surplus is in the old entry's time and is converted to the new one's: 0.25
                // left over at scale 1 becomes 0.5 at scale 2.
                next->_trackTime = surplus * ratio;
                next->_updated = true;
                Timed(next, 0, next->_trackTime);
                continue; // its mix starts counting next update
            }
        } else if (current->_trackTime >= current->_trackEnd && !current->_mixingFrom) {
            // Reached only with nothing queued and no mix running. An empty entry whose mix
            // finishes in this update therefore leaves its track in the next one.
            _tracks[i] = nullptr;
            EndEntry(current);
            continue;
        }

        if (std::shared_ptr<TrackEntry> from = current->_mixingFrom) {
            current->_mixTime += step;
            // The outgoing entry keeps moving at its own time scale but isn't passed to Timed,
            // which is why it fires no events.
            from->_trackTime += delta * from->_timeScale;
            if (current->_mixTime >= current->_mixDuration) {
                current->_mixingFrom = nullptr;
                EndEntry(from);
            }
        }
    }
    _updating = false;
    Drain();
}

void AnimationState::Drain() {
    // A listener that changes tracks gets back here and returns at once; what it posted is picked
    // up by the loop already running.
    if (_draining || _dead) return;
    _draining = true;
    // By index: listeners may set animations, which adds to the list.
    for (size_t i = 0; i < _pending.size() && !_dead; ++i) {
        // Copied, because a listener may post more and reallocate the list. The copy also keeps
        // the entry alive during its calls.
        const Pending p = _pending[i];
        TrackEntry& e = *p.entry;
        switch (p.kind) {
        case Kind::Start: e.start(e); if (!_dead) start(e); break;
        case Kind::Interrupt: e.interrupt(e); if (!_dead) interrupt(e); break;
        case Kind::End: e.end(e); if (!_dead) end(e); break;
        case Kind::Complete: e.complete(e); if (!_dead) complete(e); break;
        case Kind::Event: e.event(e, *p.data); if (!_dead) event(e, *p.data); break;
        case Kind::Dispose: e.dispose(e); if (!_dead) dispose(e); break;
        }
    }
    if (_dead) return;
    _pending.clear();
    _draining = false;
}

std::vector<BonePose> AnimationState::PoseOffsets() const {
    std::vector<BonePose> pose;
    if (!_data) return pose;
    const size_t bones = _data->_bones.size();
    pose.assign(bones, BonePose{});
    for (const auto& entry : _tracks) {
        if (!entry || entry->_delay > 0) continue;
        // Fresh buffers per track, so bones keyed by a lower track don't count as keyed here.
        std::vector<BonePose> to(bones), from(bones);
        std::vector<bool> toKeyed(bones, false), fromKeyed(bones, false);
        if (entry->_animation) _data->Sample(*entry->_animation, entry->AnimationTime(), to, toKeyed);
        const TrackEntry* mixing = entry->_mixingFrom.get();
        if (mixing && mixing->_animation) _data->Sample(*mixing->_animation, mixing->AnimationTime(), from, fromKeyed);
        const float alpha = mixing ? entry->MixAlpha() : 1.0f;
        for (size_t b = 0; b < bones; ++b) {
            // Keyed by neither side: the bone keeps what a lower track gave it.
            if (!toKeyed[b] && !(mixing && fromKeyed[b])) continue;
            // A bone only one side keys blends with its setup pose on the other.
            const BonePose a = fromKeyed[b] ? from[b] : BonePose{};
            const BonePose c = toKeyed[b] ? to[b] : BonePose{};
            // Example: x going from 10 to 20 at alpha 0.25 gives 12.5. When mixing to an empty
            // entry the target is a zero offset, so the bone eases back to its setup pose.
            pose[b] = mixing ? BonePose{a.x + (c.x - a.x) * alpha, a.y + (c.y - a.y) * alpha,
                                        a.rotation + (c.rotation - a.rotation) * alpha}
                             : c;
        }
    }
    return pose;
}

void AnimationState::ShownAttachments(std::vector<std::optional<std::string>>& shown) const {
    for (auto& slot : shown) slot.reset();
    if (!_data) return shown.clear();
    shown.resize(_data->_slots.size());
    for (const auto& entry : _tracks) {
        // Empty entries are skipped, so what lower tracks show comes through as soon as one
        // becomes current, while bones still ease out over the mix.
        if (!entry || entry->_delay > 0 || !entry->_animation) continue;
        _data->SampleAttachments(*entry->_animation, entry->AnimationTime(), shown);
    }
}

} // namespace Engine
