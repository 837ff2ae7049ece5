#pragma once
// AnimationState: which animations of a skeleton play, on numbered tracks. Each track
// has a current entry and a queue; SetAnimation replaces what a track plays (mixing
// from the old entry over the mix duration), AddAnimation queues after the last entry.
//
// Notifications, per entry and for the whole state (entry listeners first):
//   start      the entry became current
//   interrupt  another entry replaced it (it may still mix out)
//   end        it is no longer applied (replaced and mixed out, or cleared)
//   complete   its animation reached its end (every loop for looping entries)
//   event      a named event of its animation was passed (every loop)
//   dispose    it is gone for good (after end, or dropped from a queue)
// Everything but start (which fires inside Set/AddAnimation) fires from Update, after all
// tracks moved, so listeners may set animations freely. Entries that are mixing out do
// not fire events.
#include "engine/animation/SkeletonData.h"
#include "engine/core/Delegate.h"

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class AnimationState;

class TrackEntry {
public:
    using Notification = MulticastDelegate<void(TrackEntry&)>;
    using EventNotification = MulticastDelegate<void(TrackEntry&, const SkeletonEventData&)>;

    int TrackIndex() const { return _trackIndex; }
    // "<empty>" for an empty entry.
    const std::string& AnimationName() const;
    const SkeletonAnimationData* Animation() const { return _animation; }
    bool IsEmptyAnimation() const { return _animation == nullptr; }
    // One play of the animation, in seconds.
    float Duration() const { return _animation ? _animation->_duration : 0.0f; }

    bool Loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }
    float TimeScale() const { return _timeScale; }
    void SetTimeScale(float scale) { _timeScale = scale; }
    float MixDuration() const { return _mixDuration; }
    void SetMixDuration(float seconds) { _mixDuration = seconds < 0 ? 0 : seconds; }
    float MixTime() const { return _mixTime; }
    // How far the mix in from the previous entry has gone; at or past the mix duration the
    // previous entry no longer shows (it ends at the next update).
    void SetMixTime(float seconds) { _mixTime = std::isfinite(seconds) && seconds > 0 ? seconds : 0.0f; }
    // Seconds of track time left before this queued entry starts (see AddAnimation).
    float Delay() const { return _delay; }

    // Seconds since it started playing (scaled by its time scale).
    float TrackTime() const { return _trackTime; }
    // Moves the entry to this many seconds into its play without firing the events or
    // completions it skips; with a time scale of 0 it then holds that pose.
    void SetTrackTime(float seconds) { _trackTime = std::isfinite(seconds) && seconds > 0 ? seconds : 0.0f; }
    // Where in the animation it is: wrapped for loops, held at the end otherwise.
    float AnimationTime() const;
    // Played to its end at least once.
    bool IsComplete() const { return _trackTime >= Duration(); }
    // The entry it is mixing from (null when not mixing), and the one queued after it.
    TrackEntry* MixingFrom() const { return _mixingFrom.get(); }
    TrackEntry* Next() const { return _next.get(); }
    // 0..1: how far the mix from the previous entry has gone.
    float MixAlpha() const;

    Notification start;
    Notification interrupt;
    Notification end;
    Notification complete;
    EventNotification event;
    Notification dispose;

private:
    friend class AnimationState;

    int _trackIndex = 0;
    const SkeletonAnimationData* _animation = nullptr;
    // Keeps the animation data alive as long as anyone holds the entry.
    std::shared_ptr<const SkeletonData> _data;
    bool _loop = false;
    float _timeScale = 1;
    float _mixDuration = 0;
    float _mixTime = 0;
    float _delay = 0;
    float _trackTime = 0;
    // Empty entries leave their track once mixed out.
    float _trackEnd = std::numeric_limits<float>::infinity();
    bool _updated = false;
    bool _eventsArmed = true;
    bool _ended = false;
    std::shared_ptr<TrackEntry> _mixingFrom;
    std::shared_ptr<TrackEntry> _next;
};

class AnimationState {
public:
    explicit AnimationState(std::shared_ptr<const SkeletonData> data = nullptr);
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;
    // Pending notifications are dropped; listeners are not called from a destructor.
    ~AnimationState();

    // Clears every track first.
    void SetData(std::shared_ptr<const SkeletonData> data);
    const SkeletonData* Data() const { return _data.get(); }

    // Null (logged) for an unknown animation or a negative track.
    std::shared_ptr<TrackEntry> SetAnimation(int track, std::string_view animationName, bool loop);
    // Queued after the track's last entry; `delay` <= 0 means "when the last one completes
    // (its current loop, for a looping current entry), minus this entry's mix, plus delay".
    std::shared_ptr<TrackEntry> AddAnimation(int track, std::string_view animationName, bool loop, float delay);
    // Mixes the track out to nothing over `mixDuration`; the track is then empty.
    std::shared_ptr<TrackEntry> SetEmptyAnimation(int track, float mixDuration);
    std::shared_ptr<TrackEntry> AddEmptyAnimation(int track, float mixDuration, float delay);
    void ClearTrack(int track);
    void ClearTracks();

    std::shared_ptr<TrackEntry> GetCurrent(int track) const;
    int TrackCount() const { return static_cast<int>(_tracks.size()); }

    float TimeScale() const { return _timeScale; }
    void SetTimeScale(float scale) { _timeScale = scale; }
    // Overrides the data's mix for a pair of animations.
    void SetMix(std::string_view from, std::string_view to, float duration);
    float GetMix(std::string_view from, std::string_view to) const;

    // Moves every track by `delta` seconds (times the state's and each entry's time scale),
    // then fires the notifications that produced.
    void Update(float delta);
    // Bone offsets of the current pose: tracks in order, higher tracks replacing the bones
    // they key; an entry mixing in is blended with the one it mixes from.
    std::vector<BonePose> PoseOffsets() const;
    // What the attachment timelines of the current entries show, written into `shown` by slot
    // index (none where nothing keys the slot; its storage is reused): tracks in order, higher
    // tracks replacing the slots they key. An entry mixing in shows its own keys at once; the one
    // it mixes from shows none.
    void ShownAttachments(std::vector<std::optional<std::string>>& shown) const;

    TrackEntry::Notification start;
    TrackEntry::Notification interrupt;
    TrackEntry::Notification end;
    TrackEntry::Notification complete;
    TrackEntry::EventNotification event;
    TrackEntry::Notification dispose;

private:
    enum class Kind { Start, Interrupt, End, Complete, Event, Dispose };
    struct Pending {
        Kind kind;
        std::shared_ptr<TrackEntry> entry;
        const SkeletonEventData* data = nullptr;
    };

    std::shared_ptr<TrackEntry> NewEntry(int track, const SkeletonAnimationData* animation, bool loop,
                                         const TrackEntry* last);
    std::shared_ptr<TrackEntry> Queue(int track, std::shared_ptr<TrackEntry> entry, float delay);
    void SetCurrent(int track, std::shared_ptr<TrackEntry> entry);
    void DisposeQueue(TrackEntry& entry);
    void EndEntry(const std::shared_ptr<TrackEntry>& entry);
    void Timed(const std::shared_ptr<TrackEntry>& entry, float from, float to);
    void Post(Kind kind, const std::shared_ptr<TrackEntry>& entry, const SkeletonEventData* data = nullptr);
    void Drain();
    bool CheckTrack(int track, const char* what) const;

    std::shared_ptr<const SkeletonData> _data;
    std::vector<std::shared_ptr<TrackEntry>> _tracks;
    std::vector<SkeletonMixData> _mixes;
    std::vector<Pending> _pending;
    float _timeScale = 1;
    bool _draining = false;
    bool _updating = false;
    bool _dead = false;
};

} // namespace Engine
