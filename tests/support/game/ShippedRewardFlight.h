#pragma once
// The shipped game booted to its first day's stage screen by taps, and the flight of a reward
// claimed in the rewards dialog: the card tapped closes the dialog, its reward flies from the
// card to the top bar's counter through the game's UI service, its icon shows the reward's
// picture, is drawn on its way, lands on the counter and goes back to its pool.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "economy/ICurrencyManager.h"
#include "engine/core/GameObject.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/render/Placeholder.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiInput.h"
#include "game/main/MainGameInstaller.h"
#include "game/main/TicworkService.h"
#include "gameplay/LaunchAtTarget.h"
#include "gameplay/LaunchAtTargetUIRecipient.h"
#include "kernel/DiContainer.h"
#include "stage/LaunchAtTargetUIInstance.h"
#include "store/CindervaleStoreService.h"
#include "store/StoreView.h"
#include "tests/support/game/ShippedFirstDay.h"
#include "ui/hud/CindervaleUIService.h"
#include "ui/hud/NavigationBars.h"
#include "ui/hud/RewardListViewItem.h"
#include "ui/hud/RewardOverlay.h"

namespace TestSupport {

// Taps reach the game as a window would deliver them.
class ShippedRewardFlight : public ShippedFirstDayByTaps {
protected:
    using ShippedFirstDayByTaps::ShippedFirstDayByTaps;
    using eTargetType = Brasswick::UI::LaunchAtTargetUIRecipient::eTargetType;

    // Boots, skips the day's intro and waits for the stage screen with the store's offers; the
    // UI service then (null with a failure).
    Brasswick::UI::CindervaleUIService* ToTheStage() {
        using Brasswick::Core::DiContainer;
        Brasswick::Core::MainGameInstaller* installer = BootToEnd(10);
        EXPECT_NE(installer, nullptr);
        if (installer == nullptr || !installer->Startup().IsCompletedSuccessfully()) return nullptr;
        auto* ui = DiContainer::Resolve<Brasswick::UI::CindervaleUIService>(false).get();
        EXPECT_NE(ui, nullptr);
        if (ui == nullptr) return nullptr;
        EXPECT_NE(dynamic_cast<Cindervale::StoreView*>(ui->GetView("Store")), nullptr) << "the store screen is registered";
        // The day's intro is skipped from its debug dialog, as a tester would; the store's offers
        // follow the day's own stage, which comes after it.
        const bool offers = SkipIntroUntil([](Cindervale::StageInstance&) {
                                auto store = DiContainer::Resolve<Brasswick::Services::CindervaleStoreService>(false);
                                return store && store->Offers().has_value();
                            }) != nullptr;
        EXPECT_TRUE(offers) << "the day's stage comes with the store's offers";
        if (!offers) return nullptr;
        ui->DismissOverlay(Brasswick::UI::UIService::eBaseOverlayTypes::OverlayNISDebug);
        const bool begun =
            FramesUntil([&] { return !ui->CheckOverlay("OverlayDisableUIInput"); }, 600) &&
            FramesUntil([&] { return ui->IsViewActive(Brasswick::UI::UIService::eBaseViewTypes::Gameplay); }, 900);
        EXPECT_TRUE(begun) << "the day begins on the stage screen";
        return begun ? ui : nullptr;
    }

    static std::shared_ptr<Ticwork::ICurrencyManager> Wallet() {
        auto* bridge = Brasswick::Core::DiContainer::Resolve<Cindervale::TicworkService>(false).get();
        return bridge != nullptr ? bridge->ResolveFromTicwork<Ticwork::ICurrencyManager>() : nullptr;
    }

    // The top bar's counter of the currency; none when the bar does not count it.
    static Brasswick::UI::CurrencyListViewItem* CounterOf(Brasswick::UI::CindervaleUIService& ui,
                                                          const std::string& currency) {
        Brasswick::UI::OverlayBase* bar = ui.GetOverlay("OverlayFreemiumBar");
        if (bar == nullptr) return nullptr;
        for (auto* item : bar->gameObject()->GetComponentsInChildren<Brasswick::UI::CurrencyListViewItem>())
            if (item->Currency() && item->Currency()->staticDataId() == currency) return item;
        return nullptr;
    }

    // The reward icons flying now: active launch icons whose reward item carries a reward.
    static std::vector<Cindervale::LaunchAtTargetUIInstance*> FlyingIcons() {
        std::vector<Cindervale::LaunchAtTargetUIInstance*> icons;
        for (auto* icon : Engine::GameObject::FindObjectsOfType<Cindervale::LaunchAtTargetUIInstance>())
            if (icon->gameObject()->activeInHierarchy())
                if (auto* item = icon->gameObject()->GetComponent<Brasswick::UI::RewardListViewItem>();
                    item != nullptr && item->RewardBaseData() != nullptr)
                    icons.push_back(icon);
        return icons;
    }

    static Engine::Vector2 ScreenCentre(const Engine::Transform* transform) {
        Engine::Vector2 centre;
        EXPECT_TRUE(Engine::UiInput::ScreenCenterOf(dynamic_cast<const Engine::RectTransform*>(transform), centre));
        return centre;
    }

    // The open rewards dialog's last revealed card, once one shows (at most `frames` frames).
    Brasswick::UI::RewardListViewItem* RevealedCard(Brasswick::UI::CindervaleUIService& ui, int frames = 120) {
        Brasswick::UI::RewardListViewItem* card = nullptr;
        FramesUntil([&] {
            auto* dialog = dynamic_cast<Brasswick::UI::RewardOverlay*>(
                ui.GetOverlay(Brasswick::UI::RewardOverlay::kOverlayRewards));
            card = nullptr;
            if (dialog != nullptr)
                for (const auto& item : dialog->RewardListView->ListItems)
                    if (item && item->gameObject()->activeInHierarchy() && item->RewardBaseData() != nullptr)
                        card = item.Get();
            return card != nullptr;
        }, frames);
        return card;
    }

    // The revealed card of the rewards dialog, paying `currency`, is tapped: its reward flies to
    // the top bar's counter of the currency (the UI service's recipient of `target`) with the
    // card's picture, drawn on its way, and lands there; the icon then goes back to its pool.
    void ExpectTheTappedCardFliesToItsCounter(Brasswick::UI::CindervaleUIService& ui,
                                              Brasswick::UI::RewardListViewItem& card, const std::string& currency,
                                              eTargetType target) {
        ASSERT_NE(card.RewardBaseData(), nullptr);
        EXPECT_EQ(card.RewardBaseData()->RewardID, currency);
        const std::string picture = card.RewardImage ? card.RewardImage->sprite() : std::string();
        ASSERT_FALSE(picture.empty()) << "the card shows the reward's picture";

        // The counter the currency flies to is the top bar's.
        Brasswick::UI::CurrencyListViewItem* counter = CounterOf(ui, currency);
        ASSERT_NE(counter, nullptr) << "the top bar counts " << currency;
        auto* recipient = ui.GetLaunchRecipient(target);
        ASSERT_NE(recipient, nullptr);
        EXPECT_EQ(recipient->gameObject(), counter->gameObject()) << "the currency's target is the top bar's counter";
        Engine::Transform* aim = recipient->TargetTransform();

        // The one card tapped closes the dialog, and its reward takes off from the card.
        // Flights that took off before (a nest's unit target paying gems) land first.
        ASSERT_TRUE(FramesUntil([] { return FlyingIcons().empty(); }, 120)) << "nothing else flies";
        Engine::UiInput::Tap(ScreenCentre(card.transform()));
        Cindervale::LaunchAtTargetUIInstance* icon = nullptr;
        ASSERT_TRUE(FramesUntil([&] {
            const auto icons = FlyingIcons();
            icon = icons.empty() ? nullptr : icons.front();
            return icon != nullptr;
        }, 60)) << "the dialog's close launches the reward";
        EXPECT_EQ(FlyingIcons().size(), 1u) << "one icon for one reward";
        EXPECT_EQ(icon->gameObject()->GetComponent<Brasswick::UI::RewardListViewItem>()->RewardBaseData()->RewardID,
                  currency);
        ASSERT_NE(icon->ObjectIcon, nullptr);
        EXPECT_EQ(icon->ObjectIcon->sprite(), picture) << "the icon shows the reward";

        // The counter hears of each arrival (whatever it already did with one).
        int arrivals = 0;
        Engine::Vector2 landedAt;
        const std::function<void(Engine::GameObject*)> counterOwn = recipient->OnLaunchArrived;
        recipient->OnLaunchArrived = [&, counterOwn](Engine::GameObject* launched) {
            if (counterOwn) counterOwn(launched);
            EXPECT_EQ(launched, icon->gameObject());
            ++arrivals;
            landedAt = ScreenCentre(launched->transform());
        };
        const Engine::Vector2 start = ScreenCentre(icon->transform());
        Frames(3);
        ASSERT_EQ(arrivals, 0);
        const Engine::Vector2 underway = ScreenCentre(icon->transform());
        EXPECT_GT(Engine::Vector2::Distance(underway, start), 1.0f) << "the icon moves";
        // Drawn where it is with the reward's picture (headless, the picture's placeholder: a shape
        // in the colour of the picture's name), not yet faded out.
        Engine::HeadlessRenderer device;
        device.SetRecording(true);
        Engine::RenderDevice::DrawFrame(device);
        const float windowY = device.OutputSize().y - underway.y;
        const Engine::Rgba shade = Engine::Placeholder::NameColor(picture);
        bool drawn = false;
        for (const Engine::DrawCommand& command : device.LastFrame()) {
            const bool there = std::abs(command.rect.x + command.rect.w / 2 - underway.x) < 2 &&
                               std::abs(command.rect.y + command.rect.h / 2 - windowY) < 2;
            const bool sprite =
                command.kind == Engine::DrawCommand::Kind::Sprite && command.text == picture && command.alpha > 0;
            const bool placeholder = command.kind == Engine::DrawCommand::Kind::FillRect && command.color.r == shade.r &&
                                     command.color.g == shade.g && command.color.b == shade.b && command.color.a > 0;
            drawn = drawn || (there && (sprite || placeholder));
        }
        EXPECT_TRUE(drawn) << "the flying icon is drawn with the reward's picture";

        ASSERT_TRUE(FramesUntil([&] { return arrivals > 0; }, 90)) << "the icon reaches its counter";
        EXPECT_LT(Engine::Vector2::Distance(landedAt, ScreenCentre(aim)), 2.0f) << "on the top bar's counter";
        Frames(1);
        EXPECT_EQ(arrivals, 1) << "the counter hears of the flight once";
        EXPECT_TRUE(FlyingIcons().empty()) << "the icon went back to its pool";
        recipient->OnLaunchArrived = counterOwn;
    }
};

} // namespace TestSupport
