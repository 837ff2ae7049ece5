#pragma once
// The pieces of the day's other phases and dialogs that the game's
// choreographer and the nests drive without knowing their classes: the
// ascension mini-game and the gacha level as levels, the level record's
// ascension outcome, the gem bonus of the gacha service and its reward view,
// the highlight scrim and the hatch dialog. Each is answered by the class
// that owns the behaviour; a missing one leaves its step out.
#include <functional>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace Cindervale {

class DragonInstance;

// The ascension mini-game's level component.
class IAscensionLevel {
public:
    virtual ~IAscensionLevel() = default;
    virtual Engine::Transform* LowerLeftBound() const = 0;
    virtual Engine::Transform* UpperRightBound() const = 0;
    // An active dragon stands on a riches pile and the mini-game is not complete.
    virtual bool CanBite() const = 0;
    virtual void PerformBite() = 0;
};
ENGINE_INTERFACE(IAscensionLevel);

// The gacha level's level component.
class IGachaLevel {
public:
    virtual ~IGachaLevel() = default;
    virtual Engine::Vector3 InitialCameraPosition() const = 0;
    virtual Engine::Transform* LowerLeftBound() const = 0;
    virtual Engine::Transform* UpperRightBound() const = 0;
};
ENGINE_INTERFACE(IGachaLevel);

// The level record after an ascension: whether every ascension reward was won.
class IAscensionOutcome {
public:
    virtual ~IAscensionOutcome() = default;
    virtual bool CompletedAllRewards() const = 0;
};
ENGINE_INTERFACE(IAscensionOutcome);

// The gacha service's gem bonus: the total of the day and the share of one dragon.
class IGemBonusSource {
public:
    virtual ~IGemBonusSource() = default;
    virtual double TotalGemBonus() const = 0;
    virtual double GemBonusOf(const DragonInstance& dragon) const = 0;
};
ENGINE_INTERFACE(IGemBonusSource);

// The ascension reward screen while the gem bonus is counted up.
class IGemBonusView {
public:
    virtual ~IGemBonusView() = default;
    virtual void ShowCurrencyRewards() = 0;
    virtual void SetGemBonus(double bonus) = 0;
    virtual void GemRewardsComplete() = 0;
};
ENGINE_INTERFACE(IGemBonusView);

// The scrim behind a highlighted object: its intro, and with `useDuration` its own end.
class IHighlightScrim {
public:
    virtual ~IHighlightScrim() = default;
    virtual void Initialize(bool useDuration) = 0;
    virtual void Shutdown() = 0;
};
ENGINE_INTERFACE(IHighlightScrim);

// The dialog that presents and hatches a nest's egg when the nest is bought.
class IHatchDragonDialog {
public:
    virtual ~IHatchDragonDialog() = default;
    // Shows the dragon, hatches its egg and calls `onHatchComplete` at the end.
    virtual void PresentHatch(DragonInstance& dragon, std::function<void()> onHatchComplete) = 0;
};
ENGINE_INTERFACE(IHatchDragonDialog);

} // namespace Cindervale
