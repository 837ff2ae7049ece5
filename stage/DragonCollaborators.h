#pragma once
// What the dragon and its view ask of pieces that live elsewhere: the choreographer's upgrade
// sequence, the riches stacks of the ascension minigame, the hatch dialogs, the card's
// modifier list, the tutorial scrim, the ascension view's dragon progress list and the
// dragon-collection badge. Each is found at run time (the gameplay service's choreographer, a
// dialog or view of the UI service, a component on a template) and every call checks that it
// is there.
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace Ticwork {
class ICharacterData;
class IUpgradeableCurrency;
} // namespace Ticwork

namespace Brasswick::UI {
class LaunchAtTargetUIRecipient;
}

namespace Cindervale {

class DragonData;
class DragonInstance;
class PedestalInstance;

// The game's choreographer: the upgrade sequence of a dragon whose card levelled up.
class IDragonUpgradeChoreography {
public:
    virtual ~IDragonUpgradeChoreography() = default;
    virtual void UpgradeDragon(DragonInstance* dragon) = 0;
};
ENGINE_INTERFACE(IDragonUpgradeChoreography);

// One riches stack of the ascension minigame, as the dragon flies to it.
class IDragonRiches {
public:
    virtual ~IDragonRiches() = default;
    // Where the dragon stands on it.
    virtual PedestalInstance* RichesPedestal() const = 0;
    // The top pile still to eat; false once the stack is eaten.
    virtual bool HasActivePile() const = 0;
    // The reward group's position.
    virtual int GroupIndex() const = 0;
    // Where the stack's pile stands in the world.
    virtual Engine::Vector3 PilePosition() const = 0;
};
ENGINE_INTERFACE(IDragonRiches);

// The dialogs "OverlayHatchDragon" and "OverlayNewDragonPresentation" as a tapped egg opens them.
class IDragonHatchOverlay {
public:
    virtual ~IDragonHatchOverlay() = default;
    virtual void SetDragonInstance(DragonInstance* dragon) = 0;
    // The details item's dragon data and list object.
    virtual void SetDetails(std::shared_ptr<DragonData> dragonData, std::shared_ptr<Ticwork::ICharacterData> character) = 0;
    virtual void InitializeTicwork() = 0;
    // Hatches at once (upgrading the card first when asked).
    virtual void HatchEgg(bool performUpgrade) = 0;
};
ENGINE_INTERFACE(IDragonHatchOverlay);

// The card's modifier (level bonus) list.
class IModifierListView {
public:
    virtual ~IModifierListView() = default;
    virtual void Initialize(std::shared_ptr<Ticwork::IUpgradeableCurrency> card) = 0;
    // Forgets the card: later refreshes show nothing new.
    virtual void Cleanup() = 0;
    // Refreshes the items for that level; nothing without a card.
    virtual void UpdateModifier(int modifierIndex) = 0;
    virtual void SetListItemTemplate(Engine::GameObject* itemTemplate) = 0;
};
ENGINE_INTERFACE(IModifierListView);

// The tutorial scrim dialog a dragon's view shows over the dragon.
class IScrimDialog {
public:
    virtual ~IScrimDialog() = default;
    // Labels the scrim lacks are skipped.
    virtual void SetTexts(const std::string& title, const std::string& description) = 0;
    virtual void ShowMessageContainer(bool show) = 0;
    virtual void Dismiss() = 0;
};
ENGINE_INTERFACE(IScrimDialog);

// The ascension view's dragon progress list: the recipient of the item at an index.
class IDragonProgressRecipients {
public:
    virtual ~IDragonProgressRecipients() = default;
    // None when the list has no such item.
    virtual Brasswick::UI::LaunchAtTargetUIRecipient* ProgressRecipient(int index) const = 0;
};
ENGINE_INTERFACE(IDragonProgressRecipients);

// A dragon-collection badge of the HUD.
class IDragonCollectionBadge {
public:
    virtual ~IDragonCollectionBadge() = default;
    virtual void CheckNotify() = 0;
};
ENGINE_INTERFACE(IDragonCollectionBadge);

} // namespace Cindervale
