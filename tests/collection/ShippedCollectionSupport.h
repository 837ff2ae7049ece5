#pragma once
// What the shipped-game collection tests do as a player: press a named button, and begin
// the day from its dialog until nothing else is open.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Button.h"
#include "kernel/SceneObjectUtility.h"
#include "ui/hud/CindervaleUIService.h"

namespace ShippedCollectionSupport {

// Presses the button on the object of that name below `root`.
inline bool Tap(Engine::Transform* root, const std::string& name) {
    Engine::Transform* found = root ? Brasswick::Core::SceneObjectUtility::FindDeepChild(root, name) : nullptr;
    Engine::Button* button = found ? found->GetComponent<Engine::Button>() : nullptr;
    EXPECT_NE(button, nullptr) << name;
    return button != nullptr && button->Press();
}

// One frame's step of beginning the day: presses the day dialog's Begin when it shows; true
// once no dialog is open.
inline bool BeginDayStep(Brasswick::UI::CindervaleUIService& ui) {
    if (Brasswick::UI::OverlayBase* day = ui.GetOverlay("OverlayNewDayStart"))
        if (Engine::Transform* begin = Brasswick::Core::SceneObjectUtility::FindDeepChild(day->transform(), "Begin"))
            if (auto* button = begin->GetComponent<Engine::Button>()) button->Press();
    return !ui.AnyActiveOverlays();
}

} // namespace ShippedCollectionSupport
