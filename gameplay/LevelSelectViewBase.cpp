/*
 * Runs the level-select screen around one number, selectedIndex, a position in a levels vector
 * that is rebuilt and sorted at each activation. Initialize wires the buttons; Activate fills the
 * list and restores the user's level. Scrolling, activation and a finished purchase end in
 * LevelSelected, which redraws price, lock state and best score. Play and purchase ask
 * SelectedLevel and SelectedLevelIsLocked first, so an index outside the list stops both. The
 * services are optional and tested for null before use.
 */
#include "gameplay/LevelSelectViewBase.h"

#include <algorithm>

#include "engine/animation/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRegistry.h"
#include "gameplay/GameplayService.h"
#include "gameplay/RenderingService.h"
#include "kernel/DatabaseService.h"
#include "kernel/DevelopmentBuild.h"
#include "kernel/DiContainer.h"
#include "kernel/DiscStorageService.h"
#include "kernel/IArcadeStoreProducts.h"
#include "kernel/UserService.h"
#include "kernel/Utilities.h"
#include "ui/core/NavigationService.h"
#include "ui/core/UIService.h"

namespace Brasswick::Core::Gameplay {

using Objects::LevelBaseData;

// The name is set before the picture is looked up, so a card without a usable picture still gets
// its name and keeps whatever sprite it had.
void LevelSelectListItemBase::Initialize() {
    ComponentListItem::Initialize();
    const std::shared_ptr<LevelBaseData> level = Level();
    if (!level) return;
    if (LevelName) LevelName->SetText(level->Name);
    const std::string sprite = std::string(LevelImagesFolder) + level->LevelImage;
    // An empty LevelImage would leave the bare folder as the sprite name, so it is tested apart
    // from the registry lookup.
    if (level->LevelImage.empty() || !Engine::SpriteRegistry::Find(sprite)) {
        Engine::Log::Warning("[LevelSelectListItemBase] No level image " + sprite + " for level " + level->Name);
        return;
    }
    if (LevelImage) LevelImage->SetSprite(sprite);
}

// A missing service switches off its part of the screen: without a database the list is empty,
// without a store there is no price and no purchase, without a user record each level counts as
// locked.
void LevelSelectViewBase::DeclareInjectedFields(InjectedFields<LevelSelectViewBase>& fields) {
    fields.Inject("databaseService", &LevelSelectViewBase::databaseService, {.optional = true});
    fields.Inject("gameplayService", &LevelSelectViewBase::gameplayService, {.optional = true});
    fields.Inject("navigationService", &LevelSelectViewBase::navigationService, {.optional = true});
    fields.Inject("storeService", &LevelSelectViewBase::storeService, {.optional = true});
    fields.Inject("userService", &LevelSelectViewBase::userService, {.optional = true});
    fields.Inject("discStorageService", &LevelSelectViewBase::discStorageService, {.optional = true});
    fields.Inject("uiService", &LevelSelectViewBase::uiService, {.optional = true});
    fields.Inject("renderingService", &LevelSelectViewBase::renderingService, {.optional = true});
}

void LevelSelectViewBase::Initialize() {
    ViewBase::Initialize();
    // Without a container the services stay as they are and the buttons are wired all the same.
    if (DiContainer::Instance() != nullptr) Utilities::ResolveDependencies(this, false);
    // The listeners capture this Ref instead of the bare pointer and test it at each call before
    // touching the view.
    Engine::Ref<LevelSelectViewBase> self(this);
    auto wire = [](const Engine::Ref<Engine::Button>& button, std::function<void()> action) {
        if (Engine::Button* b = button.Get()) {
            // Clearing first keeps a second Initialize from making one click act twice; it also
            // drops listeners added elsewhere.
            b->onClick.RemoveAllListeners();
            b->onClick.AddListener(std::move(action));
        }
    };
    wire(PlayButton, [self]() {
        // The task is discarded because a click handler has no way to await it.
        if (self) (void)self->GoToGameplay();
    });
    wire(BackButton, [self]() {
        if (self) self->BackPressed();
    });
    wire(PurchaseButton, [self]() {
        if (self) self->PurchaseSelected(false);
    });
}

void LevelSelectViewBase::Activate() {
    ViewBase::Activate();
    RefreshCoinCount();
    levels.clear();
    if (databaseService && databaseService->Levels) levels = databaseService->Levels->GetAllObjects();
    // Null entries must go before the sort, whose comparison dereferences both sides.
    levels.erase(std::remove(levels.begin(), levels.end(), nullptr), levels.end());
    // A stable sort, so levels that share a DisplayIndex keep the order the table gave them.
    std::stable_sort(levels.begin(), levels.end(),
                     [](const auto& a, const auto& b) { return a->DisplayIndex < b->DisplayIndex; });
    // The list is filled from the sorted vector, so the index a scroll event passes to
    // LevelSelected can be used as a position in levels.
    if (LevelList) LevelList->FillList(levels, true, true);
    if (UI::HorizontalScrollSnap* scroll = ScrollingList.Get()) {
        Engine::Ref<LevelSelectViewBase> self(this);
        auto select = [self](int index) {
            if (self) self->LevelSelected(index);
        };
        // Both events lead to the same handler. They are cleared first because Activate runs many
        // times and the calls would otherwise pile up.
        scroll->OnSelectionChangeEndEvent.RemoveAllListeners();
        scroll->OnSelectionChangeEndEvent.AddListener(select);
        scroll->OnSelectionPageChangedEvent.RemoveAllListeners();
        scroll->OnSelectionPageChangedEvent.AddListener(select);
    }
    // The level in the user record wins over the index left from the last activation. A GUID found
    // third in the sorted list gives 2; one that is not in the list gives -1, which selects
    // nothing. Without a recorded level the earlier index stays.
    if (userService && userService->UserData && userService->UserData->SelectedLevel) {
        const std::string& guid = userService->UserData->SelectedLevel->ReferenceGUID;
        const auto found = std::find_if(levels.begin(), levels.end(), [&](const auto& level) { return level->GUID == guid; });
        selectedIndex = found == levels.end() ? -1 : static_cast<int>(found - levels.begin());
    }
    LevelSelected(selectedIndex);
    // Must follow LevelSelected, which puts the index into StartingScreen for the layout to use.
    if (ScrollingList) ScrollingList->UpdateLayout();
}

std::shared_ptr<LevelBaseData> LevelSelectViewBase::SelectedLevel() const {
    // Covers the -1 of a failed lookup as well as a list that has become shorter; with no levels
    // even the default index 0 gives null.
    if (selectedIndex < 0 || selectedIndex >= static_cast<int>(levels.size())) return nullptr;
    return levels[static_cast<size_t>(selectedIndex)];
}

// Ownership means that a non-null entry of AvailableLevels carries the level's GUID. Whatever
// can't be answered, for want of a level or a user record, counts as locked, so play is refused
// instead of let through.
bool LevelSelectViewBase::SelectedLevelIsLocked() const {
    const std::shared_ptr<LevelBaseData> level = SelectedLevel();
    if (!level) return true;
    if (!userService || !userService->UserData) return true;
    const auto& owned = userService->UserData->AvailableLevels;
    return std::none_of(owned.begin(), owned.end(),
                        [&](const auto& reference) { return reference && reference->ReferenceGUID == level->GUID; });
}

namespace {
// The first product with this GUID wins. The result is empty both when there is no store and when
// the store does not sell the level, so callers handle the two alike.
std::optional<IArcadeStoreProducts::Product> ProductFor(const IArcadeStoreProducts* store, const std::string& guid) {
    if (store == nullptr) return std::nullopt;
    for (const auto& product : store->LevelProducts())
        if (product.dataGUID == guid) return product;
    return std::nullopt;
}
} // namespace

void LevelSelectViewBase::LevelSelected(int index) {
    // Stored before the range is checked: an index outside the list leaves the widgets untouched,
    // and play and purchase then find no level.
    selectedIndex = index;
    const std::shared_ptr<LevelBaseData> level = SelectedLevel();
    if (!level) return;
    const bool locked = SelectedLevelIsLocked();
    if (PurchaseUI) PurchaseUI->SetActive(locked);
    if (LevelStatsUI) LevelStatsUI->SetActive(!locked);
    if (locked && PurchaseCost) {
        const auto product = ProductFor(storeService.get(), level->GUID);
        // A locked level without a product shows an empty price, not 0, which would read as free.
        PurchaseCost->SetText(product ? std::to_string(product->collectablePrice) : std::string());
    }
    // Stays 0 for a level never completed. The search stops at the first record with the level's
    // GUID, so a later duplicate has no effect.
    float best = 0.0f;
    if (userService && userService->UserData)
        for (const auto& record : userService->UserData->LevelCompletionData)
            if (record && record->LevelGUID == level->GUID) {
                best = record->Score;
                break;
            }
    if (PreviousBestScore) PreviousBestScore->SetValue(best);
    if (ScrollingList) ScrollingList->StartingScreen = selectedIndex;
}

Engine::Task<void> LevelSelectViewBase::GoToGameplay() {
    const std::shared_ptr<LevelBaseData> level = SelectedLevel();
    if (!level) {
        Engine::Log::Error("Unable to select level");
        co_return;
    }
    if (SelectedLevelIsLocked()) {
        Engine::Log::Warning("Level selected is locked, can't enter gameplay");
        if (Engine::GameObject* purchase = PurchaseUI.Get()) {
            // A click can come while the last pulse still runs, so the scale returns to 1 and the
            // old tween is killed first; otherwise two tweens would drive the same scale. A full
            // pulse takes 0.7 seconds, 0.35 each way.
            purchase->transform()->SetLocalScale(Engine::Vector3(1, 1, 1));
            // KillAll finds the pulse by its target, which is why the new tween is given the same
            // object through SetTarget.
            Engine::Tween::KillAll(purchase);
            // One pulse out and back.
            Engine::Tween::Scale(purchase->transform(), Engine::Vector3(1.1f, 1.1f, 1), 0.35f)
                .SetLoops(2, Engine::LoopType::Yoyo)
                .SetTarget(purchase);
        }
        co_return;
    }
    Engine::Ref<GameplayService> gameplay = gameplayService;
    if (!gameplay) co_return;
    // The chosen level is handed over through the active parameters, so it has to be in place
    // before EnterGameplay is called.
    if (gameplay->ActiveInitParams) gameplay->ActiveInitParams->LevelData = level;
    co_await gameplay->EnterGameplay();
}

void LevelSelectViewBase::BackPressed() {
    if (navigationService) navigationService->OnBackPressed();
}

// The checks all come before the first change, so a refused purchase leaves the user record and
// the points as they were.
void LevelSelectViewBase::PurchaseSelected(bool force) {
    const std::shared_ptr<LevelBaseData> level = SelectedLevel();
    if (!level) {
        Engine::Log::Warning("No level selected");
        return;
    }
    const auto product = ProductFor(storeService.get(), level->GUID);
    if (!product) {
        Engine::Log::Warning("No product found");
        return;
    }
    if (!userService || !userService->UserData) {
        Engine::Log::Warning("No user record to unlock a level in");
        return;
    }
    // Also keeps a level from being added to AvailableLevels, and paid for, a second time.
    if (!SelectedLevelIsLocked()) {
        Engine::Log::Warning("Product already owned");
        return;
    }
    // Only a development build may unlock without paying.
    const bool forced = force && DevelopmentBuild::IsEnabled();
    // Without disc storage the total counts as 0, so just a product priced 0 or a forced unlock
    // gets through.
    const int32_t points = discStorageService ? discStorageService->GetIntValue(ePlayerPref::TotalScore) : 0;
    // The exact price is enough: at a price of 500, 499 points are refused and 500 pass, leaving
    // 0.
    if (!forced && points < product->collectablePrice) {
        Engine::Log::Warning("Not enough currency for Purchase");
        if (uiService)
            uiService->ShowOverlay("OverlayOk", "NOT ENOUGH POINTS", "Earn more points by playing more.",
                                   [](UI::OverlayBase&) {}, false, false, UI::UILayer::eUILayer::Overlay);
        return;
    }
    userService->UserData->AvailableLevels.push_back(level->CreateReference());
    userService->SaveUser();
    if (!forced && discStorageService) {
        // With 1200 points and a price of 500, 700 are stored. A forced unlock skips this block
        // and leaves the total alone.
        discStorageService->SetValue(ePlayerPref::TotalScore, std::max(0, points - product->collectablePrice));
        // Written at once, as the unlocked level is: a kill before quit keeps neither the level
        // without the spent points nor the points without the level.
        discStorageService->Save();
    }
    // Both calls read what was just stored: the counter shows the reduced total, and LevelSelected
    // now finds the level owned and swaps the purchase panel for the statistics.
    RefreshCoinCount();
    LevelSelected(selectedIndex);
    if (renderingService) {
        Engine::Transform* screen = transform();
        renderingService->RequestSpawnParticle(screen->position(), Rendering::RenderingService::eParticleType::Unlock_VFX,
                                               5.0f, screen, true);
    }
}

// Without disc storage the counter keeps the value it last showed.
void LevelSelectViewBase::RefreshCoinCount() {
    if (CoinCount && discStorageService)
        CoinCount->SetValue(static_cast<float>(discStorageService->GetIntValue(ePlayerPref::TotalScore)));
}

ENGINE_COMPONENT(LevelSelectListItemBase);
ENGINE_COMPONENT(LevelSelectListBase);
ENGINE_COMPONENT(LevelSelectViewBase);

} // namespace Brasswick::Core::Gameplay
