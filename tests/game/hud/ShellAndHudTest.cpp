// The loading overlay driven by the bus's loading messages, and the game UI service's HUD
// gating and marker registry.
#include "ui/core/ShellOverlays.h"
#include "ui/hud/CindervaleUIService.h"
#include "ui/hud/UIObjectType.h"
#include "ui/widgets/FillableBar.h"
#include "tests/ui/UiTestSupport.h"

#include "kernel/MessageConstants.h"
#include "kernel/Messenger.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Label.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using namespace Brasswick::UI;
using Brasswick::Core::MessageConstants;
using Brasswick::Core::Messenger;

// The bus is keyed by string, so the enum constant is turned into its name here. Broadcasts,
// AddListener and ListenerCount all build their key this way and therefore agree on it.
std::string Message(MessageConstants::eMessageConstant constant) { return MessageConstants::Name(constant); }

// Builds the overlay by hand, without a template: a status label and a bar are made as children
// and wired in. The tests then talk to it through bus messages and read the result off those two
// widgets.
class LoadingOverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::GameObject* object = Engine::GameObject::Create("OverlayLoadingProgressBar");
        overlay = object->AddComponent<LoadingOverlay>();
        status = Engine::GameObject::Create("Status", object->transform())->AddComponent<Engine::Label>();
        bar = Engine::GameObject::Create("Bar", object->transform())->AddComponent<FillableBar>();
        // The widget references are set before Initialize and Activate, so they are in place by
        // the time the first loading message arrives.
        overlay->StatusText = status;
        overlay->ProgressBar = bar;
        overlay->Initialize("", "");
        overlay->Activate();
    }
    // The bus is reached through static calls, so listeners left on it would still be there for
    // the next test.
    void TearDown() override { Messenger::Cleanup(); }

    // As a member it is constructed before SetUp creates the first object and destroyed after
    // TearDown has run.
    UiTests::SteppedRuntime runtime;
    LoadingOverlay* overlay = nullptr;
    Engine::Label* status = nullptr;
    FillableBar* bar = nullptr;
};

TEST_F(LoadingOverlayTest, UnitProgressStopsAtTheAnnouncedCountAndEmptyTextsKeepTheStatus) {
    // The payload types are spelled out because the literal would otherwise be deduced as a
    // character pointer, not the std::string of this message's signature.
    Messenger::Broadcast<std::string, int>(Message(MessageConstants::eMessageConstant::BeginLoading), "Syncing", 40);
    EXPECT_EQ(status->text(), "Syncing");
    EXPECT_FLOAT_EQ(bar->MaxValue(), 40);
    EXPECT_FLOAT_EQ(bar->CurrentValue(), 0);
    // Fifty steps against a maximum of 40: the last ten must leave the bar at 40. Each carries an
    // empty text, which must not wipe "Syncing".
    for (int i = 0; i < 50; ++i)
        Messenger::Broadcast<std::string>(Message(MessageConstants::eMessageConstant::LoadingProgress), "");
    EXPECT_FLOAT_EQ(bar->CurrentValue(), 40);
    EXPECT_EQ(status->text(), "Syncing");
    // The bar is already full here, yet a step with a text still replaces the status.
    Messenger::Broadcast<std::string>(Message(MessageConstants::eMessageConstant::LoadingProgress), "Building");
    EXPECT_EQ(status->text(), "Building");
}

TEST_F(LoadingOverlayTest, DownloadedBytesStopAtTheTotalAndTheOverlayStopsListeningWhenDismissed) {
    // The total comes in bytes and the bar counts in decimal millions: 3,000,000 becomes 3, where
    // a division by 1,048,576 would give about 2.86.
    Messenger::Broadcast<std::string, uint64_t>(Message(MessageConstants::eMessageConstant::BeginLoadingAssetBundles),
                                                "", 3'000'000);
    EXPECT_FLOAT_EQ(bar->MaxValue(), 3);
    // Four pieces of 1,000,000 add up to 4 against a total of 3, so the last one must not move the
    // bar.
    for (int i = 0; i < 4; ++i)
        Messenger::Broadcast<std::string, uint64_t>(
            Message(MessageConstants::eMessageConstant::LoadingProgressAssetBundles), "", 1'000'000);
    EXPECT_FLOAT_EQ(bar->CurrentValue(), 3);
    EXPECT_EQ(bar->Suffix, "mb");

    // The listener count is read two frames after the dismissal, which gives the overlay time to
    // close and take its listener off the bus.
    overlay->DismissSelected();
    runtime.Frames(2);
    EXPECT_EQ(Messenger::ListenerCount(Message(MessageConstants::eMessageConstant::LoadingProgress)), 0);
}

class HudGating : public ::testing::Test {
protected:
    void SetUp() override {
        service = Engine::GameObject::Create("UIService")->AddComponent<CindervaleUIService>();
        service->RegisterListeners();
    }
    void TearDown() override { Messenger::Cleanup(); }

    UiTests::SteppedRuntime runtime;
    CindervaleUIService* service = nullptr;
};

// Each case replaces the whole set and then asks about StoreBtn. None opens everything only when
// it is the entire set: with HomeBtn added the equality fails, and StoreBtn shares no bit with
// what is left.
TEST_F(HudGating, AnElementMayShowWhenItSharesABitOrTheSetIsExactlyNone) {
    struct Case {
        int32_t set;
        bool storeButtonShows;
    };
    for (const Case& c : {Case{UIObjectType::All, true}, Case{UIObjectType::Nothing, false},
                          Case{UIObjectType::None, true}, Case{UIObjectType::None | UIObjectType::HomeBtn, false}}) {
        SCOPED_TRACE(c.set);
        service->CheckEnableUIObjects(c.set);
        EXPECT_EQ(service->CanEnableObject(UIObjectType::StoreBtn), c.storeButtonShows);
    }
    // The loop ends on a set without StoreBtn, so the button starts switched off here; enabling
    // and then disabling it changes the answer both ways.
    service->EnableUIObject(UIObjectType::StoreBtn);
    EXPECT_TRUE(service->CanEnableObject(UIObjectType::StoreBtn));
    service->DisableUIObject(UIObjectType::StoreBtn);
    EXPECT_FALSE(service->CanEnableObject(UIObjectType::StoreBtn));
    EXPECT_TRUE(UIObjectType::FromGameplay(UIObjectType::CollectBtn));
    EXPECT_FALSE(UIObjectType::FromGameplay(UIObjectType::MaxUnitsToggle));
}

TEST_F(HudGating, ReplacingTheSetTellsTheBus) {
    // StoreBtn | NavBar is not 0, so the check below passes only if the broadcast really reached
    // the listener.
    int32_t heard = 0;
    auto listener = [&heard](int32_t flags) { heard = flags; };
    Messenger::AddListener<int32_t>(Message(MessageConstants::eMessageConstant::UIEnabledObjectsChanged),
                                    Engine::Delegate<void(int32_t)>(listener));
    service->CheckEnableUIObjects(UIObjectType::StoreBtn | UIObjectType::NavBar);
    EXPECT_EQ(heard, UIObjectType::StoreBtn | UIObjectType::NavBar);
}

TEST_F(HudGating, MarkersRegisterByKindOnceAndAMarkerOfNoKindOnlyWhenGivenOne) {
    // The marker gets no kind before its first frame, so it must not end up registered under None.
    Engine::GameObject* none = Engine::GameObject::Create("Unset");
    UIObjectEnabler* unset = none->AddComponent<UIObjectEnabler>();
    runtime.Frames(1);
    EXPECT_EQ(service->GetUIObject(UIObjectType::None), nullptr);

    // Setting the same kind twice must leave one entry in the list, not two.
    unset->SetType(UIObjectType::StoreBtn);
    unset->SetType(UIObjectType::StoreBtn);
    ASSERT_NE(service->GetUIObject(UIObjectType::StoreBtn), nullptr);
    EXPECT_EQ(service->GetUIObject(UIObjectType::StoreBtn)->size(), 1u);

    // Destroying the object takes its marker out of the registry. It was the last of its kind, and
    // the lookup then gives null, not an empty list.
    Engine::Object::DestroyImmediate(none);
    EXPECT_EQ(service->GetUIObject(UIObjectType::StoreBtn), nullptr);
}

TEST(HudNames, OverlayNamesFollowTheirValuesAndCurrencyCountersTheirIds) {
    EXPECT_EQ(CindervaleUIService::Name(CindervaleUIService::eOverlayTypes::OverlayWelcomeBack), "OverlayWelcomeBack");
    // The numbers are pinned as well as the names, so an enumerator inserted or moved ahead of
    // these shows up as a failure.
    EXPECT_EQ(static_cast<int>(CindervaleUIService::eOverlayTypes::OverlayNews), 9);
    EXPECT_EQ(static_cast<int>(CindervaleUIService::eOverlayTypes::OverlayLoadingProgressBar), 41);
    EXPECT_EQ(static_cast<int>(CindervaleUIService::eOverlayTypes::OverlayFTUEGoldCoinsUpgrade), 56);
    EXPECT_EQ(CindervaleUIService::Name(CindervaleUIService::eOverlayTypes::None), "None");
    EXPECT_EQ(UIObjectEnabler::GetObjectTypeFromCurrency("mg01_currency_game"), UIObjectType::GameCurrency);
    EXPECT_EQ(UIObjectEnabler::GetObjectTypeFromCurrency("mg01_currency_soft"), UIObjectType::SoftCurrency);
    EXPECT_EQ(UIObjectEnabler::GetObjectTypeFromCurrency("shrd_currency_hard"), UIObjectType::HardCurrency);
    // An id without a counter of its own falls back to None.
    EXPECT_EQ(UIObjectEnabler::GetObjectTypeFromCurrency("mg01_potion"), UIObjectType::None);
}

} // namespace
