#pragma once
// What the day cycle of the game's main object asks of the start-of-day dialogs, the screens
// bound to a stage or a content, and the season spell books. Their classes answer these; the
// main object finds them by name in the UI service (dialogs, screens) or in the framework
// container (the spell books) and skips, with a log, what is not there.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"

namespace Ticwork {
class IDependencyContainer;
class IStage;
namespace Cindervale {
class SpellBookPrize;
}
} // namespace Ticwork
namespace Brasswick::Core::Backend {
class CompensationInfo;
class NewsInfo;
} // namespace Brasswick::Core::Backend

namespace Cindervale {

// The compensation dialog: one compensation to collect.
class ICompensationDialog {
public:
    virtual ~ICompensationDialog() = default;
    virtual void Initialize(std::shared_ptr<Ticwork::IDependencyContainer> dependencyContainer,
                            std::shared_ptr<Brasswick::Core::Backend::CompensationInfo> compensation) = 0;
};
ENGINE_INTERFACE(ICompensationDialog);

// The news dialog: shows the item and marks it seen.
class INewsDialog {
public:
    virtual ~INewsDialog() = default;
    virtual void Initialize(std::shared_ptr<Brasswick::Core::Backend::NewsInfo> news) = 0;
};
ENGINE_INTERFACE(INewsDialog);

// A screen bound to the current stage (the collections and the store).
class IStageBoundView {
public:
    virtual ~IStageBoundView() = default;
    virtual void Initialize(std::shared_ptr<Ticwork::IStage> stage,
                            std::shared_ptr<Ticwork::IDependencyContainer> dependencyContainer) = 0;
};
ENGINE_INTERFACE(IStageBoundView);

// A screen bound to the framework container (the leaderboards and the spell books).
class IContainerBoundView {
public:
    virtual ~IContainerBoundView() = default;
    virtual void Initialize(std::shared_ptr<Ticwork::IDependencyContainer> dependencyContainer) = 0;
};
ENGINE_INTERFACE(IContainerBoundView);

// The season spell books. FinishSeason grants the season's uncollected prizes; the service
// then hands the result to CindervaleMain::OnSeasonSpellBookFinish.
class ISeasonSpellBooks {
public:
    virtual ~ISeasonSpellBooks() = default;
    virtual bool HasActiveSeason() const = 0;
    virtual bool IsActiveSeasonEnded() const = 0;
    virtual bool IsActiveSeasonFinished() const = 0;
    virtual void SelectActiveSpellBook() = 0;
    virtual void FinishSeason() = 0;
};
ENGINE_INTERFACE(ISeasonSpellBooks);

// The season-finish dialog: the prizes of the season that were not collected (the prizes
// themselves: the dialog shows each one's reward and target).
class ISeasonSpellBookFinishDialog {
public:
    virtual ~ISeasonSpellBookFinishDialog() = default;
    virtual void Initialize(const std::vector<std::shared_ptr<Ticwork::Cindervale::SpellBookPrize>>& unclaimedRewards) = 0;
};
ENGINE_INTERFACE(ISeasonSpellBookFinishDialog);

} // namespace Cindervale
