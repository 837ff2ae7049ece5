#pragma once
// What the shipped-game collection tests do as a player: press a named button, and begin
// the day from its dialog until nothing else is open.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Button.h"
#include "kernel/MainGameInstaller.h"
#include "kernel/SceneObjectUtility.h"
#include "tests/support/game/ShippedFirstDay.h"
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

// The shipped game booted and its first day's intro skipped, the HUD handed over.
class ShippedDay : public TestSupport::ShippedFirstDay {
protected:
    using ShippedFirstDay::ShippedFirstDay;

    // The UI service once the first day is playable; null (with a failure) when the boot fails.
    Brasswick::UI::CindervaleUIService* PlayFirstDay() {
        Brasswick::Core::MainGameInstaller* installer = BootToEnd(10);
        EXPECT_NE(installer, nullptr);
        if (installer == nullptr || !installer->Startup().IsCompletedSuccessfully()) return nullptr;
        Brasswick::UI::CindervaleUIService* ui = UI();
        if (ui == nullptr || SkipIntroUntil([](Cindervale::StageInstance&) { return true; }) == nullptr) return nullptr;
        ui->DismissOverlay(Brasswick::UI::UIService::eBaseOverlayTypes::OverlayNISDebug);
        if (!FramesUntil([&] { return !ui->CheckOverlay("OverlayDisableUIInput"); }, 600)) return nullptr;
        Frames(30);
        return ui;
    }
};

} // namespace ShippedCollectionSupport
