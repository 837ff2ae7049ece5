#pragma once
// Turns the device's touches into gesture states that gameplay code polls
// once per frame. It follows two fingers; each finger slot has a swipe and a
// tap recogniser, each tuned by an authored tunable under
// "Prefabs/Gameplay/Input/". Ticked by the container before the gameplay
// service, so the choreographer reads this frame's gestures.
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/input/Input.h"
#include "gameplay/HeadingData.h"
#include "kernel/BaseBehaviour.h"
#include "kernel/LifecycleInterfaces.h"

namespace Brasswick::Core {

class GestureBase;

// The tuning of one gesture recogniser kind, on a template.
class InputTunableAsset : public Engine::ComponentImpl<InputTunableAsset, BaseBehaviour> {
public:
    enum class eGestureType : int32_t { None = 0, Tap = 1, Hold = 2, Swipe = 3, Special = 4 };

    HeadingData::eCompassHeading SwipeDirection = HeadingData::eCompassHeading::None;
    // None: anywhere; otherwise the touch must start in that half (West or East).
    HeadingData::eCompassHeading StartHemisphere = HeadingData::eCompassHeading::None;
    int32_t ActionPriority = 0;
    float MinHoldDuration = 0.0f;
    float MaxHoldDuration = 0.0f;
    float MinSwipeLength = 75.0f;
    float MaxSwipeLength = 75.0f;
    float SwipeFollowDelay = 0.6f;
    eGestureType GestureType = eGestureType::None;
    // The unit action the gesture requests, as the action vocabulary numbers it (-1: none).
    int32_t ActionType = -1;

    ENGINE_JSON_BASE(InputTunableAsset, SwipeDirection, StartHemisphere, ActionPriority, MinHoldDuration,
                     MaxHoldDuration, MinSwipeLength, MaxSwipeLength, SwipeFollowDelay, GestureType, ActionType)
};
ENGINE_CLASS(InputTunableAsset, BaseBehaviour);

class GestureBase {
public:
    using eGestureType = InputTunableAsset::eGestureType;
    using eCompassHeading = HeadingData::eCompassHeading;

    virtual ~GestureBase() = default;

    virtual eGestureType GestureType() const { return eGestureType::None; }
    virtual void Initialize(Engine::Ref<InputTunableAsset> tunable);
    virtual void Reset();
    // With the finger's touch of this frame, or none when the slot's finger is not down.
    virtual void UpdateGesture(const Engine::Touch* touch);
    virtual void GestureStarted(const Engine::Touch& touch);
    virtual bool CheckComplete(eCompassHeading heading);
    virtual void OnRelease() { Completed = true; }
    virtual void UpdateSwipeDistances(const Engine::Touch& touch);

    float SwipeDistance(eCompassHeading heading) const;

    // Game seconds the finger has been down.
    float ActiveDuration = 0.0f;
    int32_t ActiveFrameCount = 0;
    bool Active = false;
    // True during the first update without the finger.
    bool Completed = false;
    eCompassHeading TouchStartHemisphere = eCompassHeading::West;
    Engine::Vector2 TouchDownCoords;
    int32_t GestureInstanceId = 0;
    Engine::Vector2 CurrentTouchPosition;
    Engine::Vector2 PreviousTouchPosition;
    Engine::Ref<InputTunableAsset> TunableAsset;

protected:
    // The tunable's start-half condition; a recogniser without a tunable never completes (logged once).
    bool PassesStartHemisphere();

    std::map<eCompassHeading, float> swipeDistances;
    bool _missingTunableLogged = false;
};

class GestureSwipe : public GestureBase {
public:
    eGestureType GestureType() const override { return eGestureType::Swipe; }
    void Reset() override;
    bool CheckComplete(eCompassHeading heading) override;
    void UpdateSwipeDistances(const Engine::Touch& touch) override;
    // The finger's movement since the previous frame once it has travelled
    // MinSwipeLength from the touch-down point, else zero.
    Engine::Vector2 ActiveSwipeThisFrame() const;

private:
    Engine::Vector2 _frameMovement;
};

class GestureTap : public GestureBase {
public:
    eGestureType GestureType() const override { return eGestureType::Tap; }
    bool CheckComplete(eCompassHeading heading) override;
};

class GestureHold : public GestureBase {
public:
    eGestureType GestureType() const override { return eGestureType::Hold; }
    bool CheckComplete(eCompassHeading heading) override;
};

class InputService : public Engine::ComponentImpl<InputService, BaseBehaviour>,
                     public IInitializable,
                     public ITickable {
public:
    static constexpr int MaxNumInputs = 2;
    static constexpr const char* TunableFolder = "Prefabs/Gameplay/Input";

    struct TouchWrapper {
        std::optional<Engine::Touch> Touch;
        bool Active = false;
    };

    Engine::Ref<Engine::Transform> TunableParent;
    std::array<TouchWrapper, MaxNumInputs> activeTouches;
    // Copies of the service share its recognisers.
    std::vector<std::vector<std::shared_ptr<GestureBase>>> Gestures;

    Engine::Task<void> Initialize() override;
    void Tick() override { UpdateInput(); }
    void UpdateInput();
    void ResetGestures();

    template <class T>
    T* GetGesture() const {
        for (const auto& slot : Gestures)
            for (const auto& gesture : slot)
                if (auto* typed = dynamic_cast<T*>(gesture.get())) return typed;
        return nullptr;
    }
    template <class T>
    T* GetCompletedGesture() const {
        for (const auto& slot : Gestures)
            for (const auto& gesture : slot)
                if (auto* typed = dynamic_cast<T*>(gesture.get()); typed && typed->Completed) return typed;
        return nullptr;
    }
    template <class T>
    bool HasInput() const {
        return GetCompletedGesture<T>() != nullptr;
    }

    const std::vector<Engine::Ref<InputTunableAsset>>& InputTunables() const { return inputTunables; }

    ENGINE_JSON_BASE(InputService, TunableParent)

private:
    Engine::Ref<InputTunableAsset> FirstTunableOf(InputTunableAsset::eGestureType type) const;

    std::vector<Engine::Ref<InputTunableAsset>> inputTunables;
};
ENGINE_CLASS(InputService, BaseBehaviour, IInitializable, ITickable);

} // namespace Brasswick::Core
