#pragma once
// Holds the currency tag ids that player texts name, the framework managers a
// text needs to look currencies and rewards up, and the kernel services that
// name and picture them: the content database, the framework bridge and the
// image service. Nothing in the game makes one yet; it is kept for the texts
// that will.
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "kernel/DatabaseService.h"
#include "kernel/InjectAttribute.h"

namespace Ticwork {
class ICurrencyManager;
class IDependencyContainer;
class IRewardManager;
} // namespace Ticwork
namespace Cindervale {
class CindervaleImageService;
class TicworkService;
} // namespace Cindervale

namespace Brasswick::Core {

class LocalizationUtility {
public:
    // The names of the hard, game and soft currency tag categories.
    std::string gameTag = "shrd_tag_currency_game";
    std::string softTag = "shrd_tag_currency_soft";
    std::string hardTag = "shrd_tag_currency_hard";

    std::shared_ptr<Ticwork::IRewardManager> rewardManager;
    std::shared_ptr<Ticwork::ICurrencyManager> currencyManager;
    std::shared_ptr<Ticwork::IDependencyContainer> dependencyContainer;

    // Fills the injected fields (the content database, the bridge and the
    // image service) from the live kernel container; missing bindings are
    // left empty without a log line.
    void Initialize();
    // Keeps the framework container and resolves the reward manager, then the
    // currency manager, from it (KeyNotFoundException for a missing one).
    Engine::Task<void> InitializeTicwork(std::shared_ptr<Ticwork::IDependencyContainer> container);

    const std::shared_ptr<DatabaseService>& databaseService() const { return _databaseService; }
    Cindervale::TicworkService* ticworkService() const { return _ticworkService.Get(); }
    const std::shared_ptr<Cindervale::CindervaleImageService>& imageService() const { return _imageService; }

    static void DeclareInjectedFields(InjectedFields<LocalizationUtility>& fields);

private:
    std::shared_ptr<DatabaseService> _databaseService;
    Engine::Ref<Cindervale::TicworkService> _ticworkService;
    std::shared_ptr<Cindervale::CindervaleImageService> _imageService;
};
ENGINE_CLASS(LocalizationUtility);

} // namespace Brasswick::Core
