#pragma once
// Badges: small marks on HUD buttons, card items and nest panels that show while something
// can be done there. UIBreadCrumbBase holds the life cycle (registered with the UI service
// from its creation or initialisation to its Shutdown) and shows or hides the mark, made from
// NotificationTemplate under NotificationParent on the first Notify; each member decides when:
//
//   UIBreadCrumbTimerTrunk               the navigation bar's chest checks decide
//   UIBreadCrumbCollectionBase           a listed card is obtained and can be upgraded
//   UIBreadCrumbAttractionCollection     the same over the nest cards
//   UIBreadCrumbDragonCollection         a dragon card can be upgraded; shows the egg card of
//                                        the rarest hatchable dragon, else the plain mark
//   UIBreadCrumbUpgradeableCurrency      its card item's card is obtained and can be upgraded
//   UIBreadCrumbDragonCard               the same, with the dragon's nest missing, bought or buyable
//   UIBreadCrumbAutomationRequirements   the dragon a nest needs for automation is below the
//                                        required level and can be upgraded now
//
// UIBreadCrumbGameplayAction is no badge: the gameplay screen's arrows to the nearest
// actionable object above and below the camera.
//
// Every member drops its subscriptions in Shutdown and in its destruction, so no handler runs
// on a destroyed badge, and removes each subscription just before it adds it, so a repeated
// initialisation keeps one of each. Main thread only.
#include "ui/core/UIBreadCrumbBase.h"

#include "collection/DragonCardView.h"
#include "kernel/BaseBehaviour.h"
#include "kernel/InjectAttribute.h"
#include "stage/HudGameplayView.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Ticwork {
class ClearContentPlayerEvent;
class CurrencyChangedEvent;
class IEventManager;
class IUpgradeableCurrency;
class UpgradeCurrencyPlayerEvent;
namespace Cindervale {
class DragonAttractionEntityPair;
}
} // namespace Ticwork
namespace Brasswick::Core {
class GameplayConfig;
class GameplayService;
} // namespace Brasswick::Core
namespace Cindervale {
class AttractionListViewItemBase;
class CindervaleChoreographer;
class CindervaleDatabaseService;
class CindervaleGameplayCamera;
class DragonCardViewItem;
class StageInstance;
class TicworkService;
} // namespace Cindervale

namespace Brasswick::UI {

class LaunchAtTargetUIRecipient;

class UIBreadCrumbCollectionBase : public Engine::ComponentImpl<UIBreadCrumbCollectionBase, UIBreadCrumbBase> {
public:
    static void DeclareInjectedFields(Core::InjectedFields<UIBreadCrumbCollectionBase>& fields);

    std::vector<std::shared_ptr<Ticwork::IUpgradeableCurrency>> upgradeableCurrencies;

    // The list emptied; with the framework container: currency changes, content clearing and
    // card upgrades followed; then CheckNotify. Without the bridge nothing but the base.
    void Initialize() override;
    void Shutdown() override;
    // Notify when a listed card is obtained and can be upgraded, else Consume.
    virtual void CheckNotify();
    virtual void OnUpgradeCurrency(Ticwork::UpgradeCurrencyPlayerEvent& event);
    // A game-currency change never re-checks; any other currency does.
    void OnCurrencyChanged(Ticwork::CurrencyChangedEvent& event);

    ENGINE_JSON_FIELDS(UIBreadCrumbCollectionBase, UIBreadCrumbBase)

protected:
    void Subscribe(bool subscribe);
    void OnClearContent(Ticwork::ClearContentPlayerEvent&) { Shutdown(); }

    Engine::Ref<::Cindervale::TicworkService> _ticworkService;
    std::shared_ptr<Ticwork::IEventManager> _eventManager;
};
ENGINE_CLASS(UIBreadCrumbCollectionBase, UIBreadCrumbBase);

// The nest-collection button's badge: the first card of each nest record.
class UIBreadCrumbAttractionCollection
    : public Engine::ComponentImpl<UIBreadCrumbAttractionCollection, UIBreadCrumbCollectionBase> {
public:
    void Initialize() override;
    ENGINE_JSON_FIELDS(UIBreadCrumbAttractionCollection, UIBreadCrumbCollectionBase)
};
ENGINE_CLASS(UIBreadCrumbAttractionCollection, UIBreadCrumbCollectionBase);

// The dragon-collection button's badge: the egg card of the rarest hatchable dragon (the
// first in the dragon map's order among equals, kept while the top rarity stays), or the
// plain mark when a card can be upgraded but no dragon waits at level 0.
class UIBreadCrumbDragonCollection
    : public Engine::ComponentImpl<UIBreadCrumbDragonCollection, UIBreadCrumbCollectionBase> {
public:
    using PairPtr = std::shared_ptr<Ticwork::Cindervale::DragonAttractionEntityPair>;

    static void DeclareInjectedFields(Core::InjectedFields<UIBreadCrumbDragonCollection>& fields);

    Engine::Ref<::Cindervale::DragonCardViewItem> LegendaryEggNotificationTemplate;
    Engine::Ref<::Cindervale::DragonCardViewItem> RegularEggNotificationTemplate;
    Engine::Ref<Engine::Transform> DragonNotifierParent;

    void Initialize() override;
    void Shutdown() override;
    void CheckNotify() override;
    void Notify() override;
    // Destroys and forgets the mark (egg card or plain).
    void Consume() override;
    void OnUpgradeCurrency(Ticwork::UpgradeCurrencyPlayerEvent& event) override;
    // Shows the chosen dragon's egg card (nothing when it shows already).
    void ShowHatchableEgg();
    void RewardLaunchReceived(Engine::GameObject* launched);

    const PairPtr& ActiveNotifierPair() const { return activeNotifierPair; }
    ::Cindervale::DragonCardViewItem* ActiveNotificationDragon() const { return activeNotificationDragon.Get(); }
    const std::vector<PairPtr>& SortedNotifiableDragons() const { return sortedNotifiableDragons; }

    ENGINE_JSON_FIELDS(UIBreadCrumbDragonCollection, UIBreadCrumbCollectionBase, LegendaryEggNotificationTemplate,
                       RegularEggNotificationTemplate, DragonNotifierParent)

private:
    std::shared_ptr<::Cindervale::CindervaleDatabaseService> _databaseService;
    std::vector<PairPtr> sortedNotifiableDragons;
    PairPtr activeNotifierPair;
    Engine::Ref<LaunchAtTargetUIRecipient> launchRecipient;
    Engine::Ref<::Cindervale::DragonCardViewItem> activeNotificationDragon;
};
ENGINE_CLASS(UIBreadCrumbDragonCollection, UIBreadCrumbCollectionBase);

// A card item's badge; the item initialises it with its card.
class UIBreadCrumbUpgradeableCurrency
    : public Engine::ComponentImpl<UIBreadCrumbUpgradeableCurrency, UIBreadCrumbBase> {
public:
    static void DeclareInjectedFields(Core::InjectedFields<UIBreadCrumbUpgradeableCurrency>& fields);

    using UIBreadCrumbBase::Initialize;
    virtual void Initialize(std::shared_ptr<Ticwork::IUpgradeableCurrency> aUpgradeableCurrency);
    void Shutdown() override;
    // Without a card: Shutdown; obtained and upgradeable: Notify; else Consume.
    virtual void CheckNotify();
    const std::shared_ptr<Ticwork::IUpgradeableCurrency>& UpgradeableCurrency() const { return upgradeableCurrency; }

    ENGINE_JSON_FIELDS(UIBreadCrumbUpgradeableCurrency, UIBreadCrumbBase)

protected:
    void OnCurrencyChanged(Ticwork::CurrencyChangedEvent&) { CheckNotify(); }
    void Unsubscribe();

    Engine::Ref<::Cindervale::TicworkService> _ticworkService;
    std::shared_ptr<Ticwork::IEventManager> _eventManager;
    std::shared_ptr<Ticwork::IUpgradeableCurrency> upgradeableCurrency;
};
ENGINE_CLASS(UIBreadCrumbUpgradeableCurrency, UIBreadCrumbBase);

class UIBreadCrumbDragonCard : public Engine::ComponentImpl<UIBreadCrumbDragonCard, UIBreadCrumbUpgradeableCurrency> {
public:
    static void DeclareInjectedFields(Core::InjectedFields<UIBreadCrumbDragonCard>& fields);

    using UIBreadCrumbUpgradeableCurrency::Initialize;
    void Initialize(std::shared_ptr<Ticwork::IUpgradeableCurrency> aUpgradeableCurrency) override;
    void Shutdown() override;
    // Without the dragon's pair nothing happens.
    void CheckNotify() override;

    ENGINE_JSON_FIELDS(UIBreadCrumbDragonCard, UIBreadCrumbUpgradeableCurrency)

private:
    std::shared_ptr<::Cindervale::CindervaleDatabaseService> _databaseService;
    std::shared_ptr<Ticwork::Cindervale::DragonAttractionEntityPair> entityPair;
};
ENGINE_CLASS(UIBreadCrumbDragonCard, UIBreadCrumbUpgradeableCurrency);

// A nest panel's badge: the first automation requirement whose card belongs to a dragon.
class UIBreadCrumbAutomationRequirements
    : public Engine::ComponentImpl<UIBreadCrumbAutomationRequirements, UIBreadCrumbBase> {
public:
    static void DeclareInjectedFields(Core::InjectedFields<UIBreadCrumbAutomationRequirements>& fields);

    void InitializeTicwork(::Cindervale::AttractionListViewItemBase* attractionUI);
    // Notify while the tracked card is below the required level and can be upgraded.
    void CheckNotify();
    // Soft-currency changes and changes of the tracked card re-check.
    void OnCurrencyChanged(Ticwork::CurrencyChangedEvent& event);
    void Shutdown() override;

    const std::shared_ptr<Ticwork::IUpgradeableCurrency>& TrackedCard() const { return upgradeableCurrency; }
    int32_t RequiredLevel() const { return requiredLevel; }

    ENGINE_JSON_FIELDS(UIBreadCrumbAutomationRequirements, UIBreadCrumbBase)

protected:
    void OnTeardown() override;

private:
    void Unsubscribe();

    Engine::Ref<::Cindervale::TicworkService> _ticworkService;
    std::shared_ptr<::Cindervale::CindervaleDatabaseService> _databaseService;
    std::shared_ptr<Ticwork::IEventManager> _eventManager;
    std::shared_ptr<Ticwork::IUpgradeableCurrency> upgradeableCurrency;
    int32_t requiredLevel = 0;
};
ENGINE_CLASS(UIBreadCrumbAutomationRequirements, UIBreadCrumbBase);

// The gameplay screen's arrows: every frame the actionable objects (hatchable dragons with a
// live actor, nests that can collect, be bought or be automated) are measured against the
// camera's height; the nearest one beyond the configured distance above, and below, gets its
// arrow, and tapping an arrow focuses the camera on it.
class UIBreadCrumbGameplayAction : public Engine::ComponentImpl<UIBreadCrumbGameplayAction, Core::BaseBehaviour>,
                                   public ::Cindervale::IGameplayActionBreadcrumb {
public:
    static void DeclareInjectedFields(Core::InjectedFields<UIBreadCrumbGameplayAction>& fields);

    Engine::Ref<Engine::GameObject> AboveShortcutObject;
    Engine::Ref<Engine::GameObject> BelowShortcutObject;

    void Initialize();
    void OnStageInitialized();
    void Shutdown();
    void UpdateBreadCrumb();
    void AboveSelected();
    void BelowSelected();

    // The arrow rule alone: which transforms win above and below a camera at `cameraY`.
    struct Winners {
        int above = -1;
        int below = -1;
    };
    static Winners PickWinners(const std::vector<float>& heights, float cameraY, float threshold);

    // What this frame's update counted: dragons, nests, then the visitors that are out.
    const std::vector<Engine::Ref<Engine::Transform>>& ActionableTransforms() const { return actionableTransforms; }
    Engine::Transform* NearestAbove() const { return nearestAboveTransform.Get(); }
    Engine::Transform* NearestBelow() const { return nearestBelowTransform.Get(); }

    void InitializeBreadcrumb() override { Initialize(); }
    void UpdateBreadcrumb() override { UpdateBreadCrumb(); }
    void ShutdownBreadcrumb() override { Shutdown(); }

    ENGINE_JSON_BASE(UIBreadCrumbGameplayAction, AboveShortcutObject, BelowShortcutObject)

protected:
    void OnTeardown() override;

private:
    void BindClicks();
    void Select(Engine::Ref<Engine::Transform>& winner, Engine::GameObject* shortcut);

    Engine::Ref<::Cindervale::TicworkService> _ticworkService;
    Engine::Ref<Core::GameplayService> _gameplayService;
    std::shared_ptr<::Cindervale::CindervaleDatabaseService> _databaseService;
    Engine::Ref<::Cindervale::StageInstance> stageInstance;
    Engine::Ref<::Cindervale::CindervaleChoreographer> choreo;
    Engine::Ref<::Cindervale::CindervaleGameplayCamera> gameplayCamera;
    std::vector<Engine::Ref<Engine::Transform>> actionableTransforms;
    std::vector<float> heights;
    Engine::Ref<Engine::Transform> nearestAboveTransform;
    Engine::Ref<Engine::Transform> nearestBelowTransform;
    std::shared_ptr<const Core::GameplayConfig> gameplayConfig;
};
ENGINE_CLASS(UIBreadCrumbGameplayAction, Core::BaseBehaviour, ::Cindervale::IGameplayActionBreadcrumb);

} // namespace Brasswick::UI
