#pragma once
// A sequence: tweens and callbacks placed on one time line and played as one tween
// (its own delay, loops, ease-free timing and callbacks). Tweens put in a sequence are
// driven by it from then on; put them in before they start (in the frame they are made).
#include "engine/animation/Tween.h"

#include <functional>
#include <memory>
#include <vector>

namespace Engine {

namespace TweenDetail {

class SequenceCore final : public TweenCore {
public:
    struct Child {
        double start = 0;
        std::shared_ptr<TweenCore> tween;
    };
    struct Callback {
        double at = 0;
        std::function<void()> call;
    };

    std::vector<Child> _children; // by start time, stable
    std::vector<Callback> _callbacks;
    // Where the last appended child started: Join puts the next one there too.
    double _lastStart = 0;
    // Callbacks at the very start of a loop fire once, on its first showing.
    bool _armStart = true;

    // The sequence's length so far (its children's ends and its callbacks).
    double Length() const;
    bool Add(double start, const std::shared_ptr<TweenCore>& tween, const char* what);
    void AddCallback(double at, std::function<void()> call);
    // Moves every child and callback later (PrependInterval).
    void Shift(double seconds);

    void Render(double t, double previous, bool callbacks) override;
    void RenderSilently(double t) override;
    void OnKilled() override;
    bool IsSequence() const override { return true; }

private:
    void PlaceChild(const Child& child, double t, bool callbacks);
};

} // namespace TweenDetail

class Sequence : public Tween {
public:
    Sequence() = default;
    // An empty sequence, started in the next frame like any tween.
    static Sequence Create();

    // After everything so far.
    Sequence Append(const Tween& tween);
    // Alongside the last appended (or joined) tween.
    Sequence Join(const Tween& tween);
    // At `atSeconds` from the sequence's start.
    Sequence Insert(float atSeconds, const Tween& tween);
    Sequence AppendInterval(float seconds);
    // Moves everything later by `seconds`.
    Sequence PrependInterval(float seconds);
    Sequence AppendCallback(std::function<void()> callback);
    Sequence InsertCallback(float atSeconds, std::function<void()> callback);

private:
    explicit Sequence(std::shared_ptr<TweenDetail::SequenceCore> core) : Tween(core) {}
    TweenDetail::SequenceCore* Seq() const;
};

} // namespace Engine
