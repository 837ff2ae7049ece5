/*
 * Each frame UpdateInput files the touches by finger id into two slots and drives each slot's
 * recognisers through UpdateGesture, which starts, extends or releases a gesture. The recognisers
 * keep the resulting distances, durations and flags, and CheckComplete compares them with the
 * tunable when it is called. Initialize has to run first, since it loads and sorts the tunables
 * and builds the recognisers; until then UpdateInput has no gestures to drive.
 */
#include "gameplay/InputService.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"

namespace Brasswick::Core {

namespace {
// Slack in pixels for float rounding, so a travel of 74.99995 still reaches a minimum of 75.
constexpr float kSwipeTolerance = 0.0001f;
}

// ---- recognisers -----------------------------------------------------------------------

void GestureBase::Initialize(Engine::Ref<InputTunableAsset> tunable) {
    TunableAsset = std::move(tunable);
    for (eCompassHeading heading : {eCompassHeading::None, eCompassHeading::North, eCompassHeading::South,
                                    eCompassHeading::East, eCompassHeading::West})
        swipeDistances[heading] = 0.0f;
}

// Distances and positions stay as they were. If the finger is still down, the next update finds
// Active false and begins a new gesture from where the finger is then.
void GestureBase::Reset() {
    Active = false;
    Completed = false;
    ActiveDuration = 0.0f;
    ActiveFrameCount = 0;
}

void GestureBase::UpdateGesture(const Engine::Touch* touch) {
    if (touch != nullptr) {
        // The start must come before the distances, which are measured from the TouchDownCoords it
        // records.
        if (!Active) GestureStarted(*touch);
        UpdateSwipeDistances(*touch);
        ActiveDuration += Engine::Time::deltaTime();
        ++ActiveFrameCount;
        Active = true;
    } else if (Active) {
        // The duration is left standing on release because GestureTap::CheckComplete reads it
        // together with Completed; the next update without a finger clears both.
        Active = false;
        OnRelease();
    } else {
        Completed = false;
        ActiveDuration = 0.0f;
        ActiveFrameCount = 0;
    }
}

void GestureBase::GestureStarted(const Engine::Touch& touch) {
    const int halfWidth = static_cast<int>(Engine::Camera::ScreenSize().x) / 2;
    // On a screen 1080 wide the half is 540: x = 539 is West, and 540 itself is East.
    TouchStartHemisphere = touch.position.x < static_cast<float>(halfWidth) ? eCompassHeading::West : eCompassHeading::East;
    TouchDownCoords = touch.position;
    CurrentTouchPosition = touch.position;
    PreviousTouchPosition = touch.position;
    ++GestureInstanceId;
}

void GestureBase::UpdateSwipeDistances(const Engine::Touch& touch) {
    PreviousTouchPosition = CurrentTouchPosition;
    CurrentTouchPosition = touch.position;
    const float dx = CurrentTouchPosition.x - TouchDownCoords.x;
    const float dy = CurrentTouchPosition.y - TouchDownCoords.y;
    swipeDistances[eCompassHeading::North] = std::max(dy, 0.0f);
    swipeDistances[eCompassHeading::South] = dy < 0 ? -dy : 0.0f;
    swipeDistances[eCompassHeading::East] = std::max(dx, 0.0f);
    swipeDistances[eCompassHeading::West] = dx < 0 ? -dx : 0.0f;
    // None holds the longer axis, not the straight-line length. From (100, 100) to (130, 60) this
    // gives East 30, South 40, North and West 0, and None 40.
    swipeDistances[eCompassHeading::None] = std::max(std::fabs(dx), std::fabs(dy));
}

float GestureBase::SwipeDistance(eCompassHeading heading) const {
    auto it = swipeDistances.find(heading);
    // Diagonal headings are not stored, so they read as 0.
    return it == swipeDistances.end() ? 0.0f : it->second;
}

bool GestureBase::PassesStartHemisphere() {
    if (!TunableAsset) {
        if (!_missingTunableLogged) {
            Engine::Log::Error("[GestureBase] A gesture recogniser has no tunable under Prefabs/Gameplay/Input and never completes");
            _missingTunableLogged = true;
        }
        // Returning false here is also what lets the CheckComplete overrides dereference
        // TunableAsset after this test.
        return false;
    }
    const eCompassHeading wanted = TunableAsset->StartHemisphere;
    return wanted == eCompassHeading::None || wanted == TouchStartHemisphere;
}

bool GestureBase::CheckComplete(eCompassHeading) { return true; }

void GestureSwipe::Reset() {
    GestureBase::Reset();
    _frameMovement = Engine::Vector2::zero();
    // With both positions equal and no frame movement, a poll after the reset reports no swipe.
    PreviousTouchPosition = CurrentTouchPosition;
}

void GestureSwipe::UpdateSwipeDistances(const Engine::Touch& touch) {
    GestureBase::UpdateSwipeDistances(touch);
    _frameMovement = CurrentTouchPosition - PreviousTouchPosition;
}

Engine::Vector2 GestureSwipe::ActiveSwipeThisFrame() const {
    // Without a tunable the default minimum of a fresh asset, 75, applies. Past the threshold the
    // result is this frame's step alone: a finger 80 along that moved 5 since the last frame
    // yields 5.
    const float minimum = TunableAsset ? TunableAsset->MinSwipeLength : InputTunableAsset().MinSwipeLength;
    return SwipeDistance(eCompassHeading::None) + kSwipeTolerance >= minimum ? _frameMovement : Engine::Vector2::zero();
}

bool GestureSwipe::CheckComplete(eCompassHeading) {
    if (!PassesStartHemisphere()) return false;
    // Holds while the finger is still down; the travelled length plays no part here.
    return Active && ActiveDuration > TunableAsset->MinHoldDuration;
}

bool GestureTap::CheckComplete(eCompassHeading) {
    if (!PassesStartHemisphere()) return false;
    // Can pass only once the finger has lifted. Both limits are strict, so a travel equal to
    // MaxSwipeLength is no tap, and a MaxHoldDuration of 0 lets none through.
    return Completed && SwipeDistance(eCompassHeading::None) < TunableAsset->MaxSwipeLength &&
           ActiveDuration < TunableAsset->MaxHoldDuration;
}

bool GestureHold::CheckComplete(eCompassHeading) {
    if (!PassesStartHemisphere()) return false;
    // Unlike a tap this passes before the lift, and turns false again if the finger strays to
    // MaxSwipeLength.
    return Active && SwipeDistance(eCompassHeading::None) < TunableAsset->MaxSwipeLength &&
           ActiveDuration > TunableAsset->MinHoldDuration;
}

// ---- service ---------------------------------------------------------------------------

Engine::Task<void> InputService::Initialize() {
    inputTunables.clear();
    Engine::Transform* parent = TunableParent ? TunableParent.Get() : transform();
    for (const auto& tunableTemplate : Engine::Template::LoadAll(TunableFolder)) {
        Engine::GameObject* instance = tunableTemplate->Instantiate(parent);
        if (instance == nullptr) continue;
        if (InputTunableAsset* tunable = instance->GetComponent<InputTunableAsset>())
            inputTunables.emplace_back(tunable);
    }
    // Highest ActionPriority first, ties in load order. This must precede the recognisers below,
    // because FirstTunableOf takes the first match and so the one with the highest priority.
    std::stable_sort(inputTunables.begin(), inputTunables.end(),
                     [](const auto& a, const auto& b) { return a->ActionPriority > b->ActionPriority; });
    Gestures.clear();
    for (int slot = 0; slot < MaxNumInputs; ++slot) {
        activeTouches[static_cast<size_t>(slot)] = TouchWrapper{};
        std::vector<std::shared_ptr<GestureBase>> gestures;
        gestures.push_back(std::make_shared<GestureSwipe>());
        gestures.push_back(std::make_shared<GestureTap>());
        for (auto& gesture : gestures) gesture->Initialize(FirstTunableOf(gesture->GestureType()));
        Gestures.push_back(std::move(gestures));
    }
    co_return;
}

Engine::Ref<InputTunableAsset> InputService::FirstTunableOf(InputTunableAsset::eGestureType type) const {
    for (const auto& tunable : inputTunables)
        if (tunable && tunable->GestureType == type) return tunable;
    return {};
}

void InputService::UpdateInput() {
    // Every slot is emptied first, so a finger absent from this frame's touches reads as up.
    for (TouchWrapper& wrapper : activeTouches) {
        wrapper.Active = false;
        wrapper.Touch.reset();
    }
    for (const Engine::Touch& touch : Engine::Input::touches()) {
        // The finger id is the array index, so a third finger (id 2) is ignored.
        if (touch.fingerId < 0 || touch.fingerId >= MaxNumInputs) continue;
        TouchWrapper& wrapper = activeTouches[static_cast<size_t>(touch.fingerId)];
        // A finger that lifted this frame is no longer down, but its touch keeps where it lifted.
        wrapper.Active = touch.phase != Engine::TouchPhase::Ended && touch.phase != Engine::TouchPhase::Cancelled;
        wrapper.Touch = touch;
    }
    for (size_t slot = 0; slot < Gestures.size() && slot < activeTouches.size(); ++slot) {
        const TouchWrapper& wrapper = activeTouches[slot];
        for (const auto& gesture : Gestures[slot]) {
            if (wrapper.Active && wrapper.Touch) {
                gesture->UpdateGesture(&*wrapper.Touch);
                continue;
            }
            // The lift's own travel counts before the release, so a flick is measured whole.
            if (wrapper.Touch && gesture->Active) gesture->UpdateSwipeDistances(*wrapper.Touch);
            // Passing no touch makes an active recogniser release and an idle one clear its
            // completed state.
            gesture->UpdateGesture(nullptr);
        }
    }
}

void InputService::ResetGestures() {
    for (const auto& slot : Gestures)
        for (const auto& gesture : slot) gesture->Reset();
}

ENGINE_COMPONENT(InputTunableAsset);
ENGINE_COMPONENT(InputService);

} // namespace Brasswick::Core
