#pragma once
// A tap as a player's finger gives it: the press and the release go in through the input path
// (read with the next frame's input), at the centre of a button's screen rect.
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiInput.h"

namespace TestSupport {

// Taps the button's centre and answers what the event system's raycast finds on top there: the
// button's own object when the tap reaches it. Null, with no tap, when it has no screen rect.
inline Engine::GameObject* TapThroughInput(const Engine::Button& button) {
    Engine::Vector2 centre;
    if (!Engine::UiInput::ScreenCenterOf(dynamic_cast<const Engine::RectTransform*>(button.transform()), centre))
        return nullptr;
    Engine::GameObject* top = Engine::EventSystem::RaycastTopmost(centre);
    Engine::UiInput::Tap(centre);
    return top;
}

} // namespace TestSupport
