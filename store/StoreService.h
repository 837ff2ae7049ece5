#pragma once
// The framework store service: it fetches the offers from the store API and
// runs a purchase: the product's own check, the store API's purchase, then
// the game's post-purchase step (the reward calculation and grant), reporting
// the outcome as a PurchaseResponse. Only one purchase runs at a time, and a
// real-money product is refused: this build has no payment path.
//
// It also keeps the framework's product tables (Catalog, Units, Levels),
// which this game never fills; the arcade template's user record set-up reads
// the unit and level lists through IArcadeStoreProducts.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "kernel/IArcadeStoreProducts.h"
#include "kernel/InjectAttribute.h"
#include "kernel/LifecycleInterfaces.h"
#include "kernel/ObjectDatabase.h"
#include "kernel/ProductData.h"
#include "store/IStoreProduct.h"

namespace Brasswick::Core {
class DatabaseService;
class UserService;
namespace Backend {
class IPlayerInfo;
}
} // namespace Brasswick::Core

namespace Brasswick::Core::Store {

class StoreService : public IInitializable, public IDisposable, public IArcadeStoreProducts {
public:
    static constexpr const char* RealMoneyCode = "RM";
    static constexpr const char* ValidationPurchaseError = "Validation Purchase Error";
    // Priced in real money: this build neither lists nor sells it.
    static bool IsRealMoney(const IStoreProduct& product);

    StoreService();
    ~StoreService() override;

    std::shared_ptr<ObjectDatabase<::Cindervale::ProductData>> Catalog;
    std::vector<std::shared_ptr<::Cindervale::UnitProductDataBase>> Units;
    std::vector<std::shared_ptr<::Cindervale::LevelProductDataBase>> Levels;

    Engine::Task<void> Initialize() override;
    void Dispose() override {}

    // Started without being awaited: the store API's offers become the
    // service's and the player session's.
    void InitializeOffers();

    // The purchase (see the header comment). Errors: NotEnoughCurrency
    // ("Validation Purchase Error") when the product's check fails, first
    // and again right before anything is spent; PostPurchaseFail for a
    // real-money product, a purchase while another runs, and a failed
    // post-purchase step (with the backend's message). A refused purchase
    // spends and grants nothing.
    virtual Engine::Task<PurchaseResponse> PurchaseOffer(std::shared_ptr<IStoreProduct> product);
    virtual Engine::Task<PostPurchaseResponse> PostPurchase(std::shared_ptr<IStoreProduct> product) = 0;

    bool PurchaseInFlight() const { return _purchaseInFlight; }

    std::vector<Product> UnitProducts() const override;
    std::vector<Product> LevelProducts() const override;

    static void DeclareInjectedFields(InjectedFields<StoreService>& fields);

    // Composition without a container.
    void SetStoreApi(std::shared_ptr<IStoreAPI> storeApi) { _storeApi = std::move(storeApi); }

protected:
    Engine::Task<void> FetchOffers();

    // None until the offers were fetched once.
    std::optional<std::vector<std::shared_ptr<IStoreProduct>>> _offers;
    std::shared_ptr<IStoreAPI> _storeApi;
    std::shared_ptr<DatabaseService> _databaseService;
    std::shared_ptr<UserService> _userService;
    std::shared_ptr<Backend::IPlayerInfo> _playerInfo;

private:
    bool _purchaseInFlight = false;
};
ENGINE_CLASS(StoreService, IInitializable, IDisposable, IArcadeStoreProducts);

} // namespace Brasswick::Core::Store
