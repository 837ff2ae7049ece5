#pragma once
// The product entities the store sells, one class per product class. Every
// product grants the reward lines of a purchase the same way (currencies,
// time skips worth what the automated nests would earn in the skipped time,
// gacha draws) except the free timed gacha, which opens the content's timed
// chest and reports what the chest gave.
//
// A product resolves the framework services it uses from the framework
// container it is created with and injects the kernel's randomness service
// and framework bridge itself. It holds the framework services weakly: the
// entity cache holds the product.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "economy/CurrencyAmount.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "kernel/InjectAttribute.h"
#include "store/IStoreProduct.h"

namespace Brasswick::Core {
class RandomService;
}
namespace Cindervale {
class TicworkService;
}
namespace Ticwork {
class ICurrency;
class ICurrencyManager;
class IDependencyContainer;
class IEventManager;
class ILoaderService;
class IProjectionService;
class IStaticDataManager;
class ITimerService;
class OpenTimerTrunkPlayerEvent;
} // namespace Ticwork

namespace Ticwork::Cindervale {

// The framework services of a product.
struct StoreProductServices {
    std::shared_ptr<ICurrencyManager> currencyManager;
    std::shared_ptr<ILoaderService> loaderService;
    std::shared_ptr<IProjectionService> projectionService;
    std::shared_ptr<IStaticDataManager> staticDataManager;
    std::shared_ptr<IEventManager> eventManager;
    std::shared_ptr<ITimerService> timerService;

    // Whatever of these the container has bound.
    static StoreProductServices From(const std::shared_ptr<IDependencyContainer>& container);
};

class StoreProduct : public virtual Brasswick::Core::Store::IStoreProduct,
                     public std::enable_shared_from_this<StoreProduct> {
public:
    using PurchaseError = Brasswick::Core::Store::PurchaseResponse::PurchaseError;
    using Reward = Brasswick::Core::Store::Reward;
    using RewardResponses = Brasswick::Core::Store::RewardResponses;

    enum class ProductClasses : int32_t {
        None = -1,
        TimeSkip = 0,
        HardCurrency = 1,
        InAppPurchase = 2,
        Gacha = 3,
        GachaFreeTimed = 4,
    };
    enum class RewardType : int32_t { TimeSkip = 0, Currency = 1, Gacha = 2 };

    ~StoreProduct() override;

    std::shared_ptr<Brasswick::Core::Store::IStoreProductData> storeProductData() const override {
        return _storeProductData;
    }
    const std::vector<Brasswick::Core::Store::StoreProductReward>& rewards() const override;
    std::string staticDataId() const override;
    std::string instanceId() const override { return _instanceId; }
    // Leaves the entity cache.
    void Cleanup(const std::shared_ptr<IEntityCache>& entityCache) override;
    // The base grant (see the header comment).
    Engine::Task<std::vector<Reward>> CalculateRewards(RewardResponses rewards) override;

    ProductClasses ProductClass() const { return _productClass; }
    // The price currency's id and the price; the amount the player holds of it.
    const std::string& PriceCurrencyCode() const;
    double PriceValue() const;
    double PriceCurrencyAmount() const;

    // Checks every line before anything is granted: its type names a reward
    // type, its value is not negative, a currency line names a registered
    // currency, a gacha line a gacha reward that can be drawn now, and a time
    // skip has a game currency to be paid in. The first fault, as text; none
    // when all pass.
    virtual Engine::Task<std::optional<std::string>> CheckRewardLines(RewardResponses rewards);

    // What a time skip made of the lines would yield now: the whole span
    // projected once.
    double CalculateSkipTimeValue(const std::vector<Brasswick::Core::Store::StoreProductReward>& rewards) const;
    // Milliseconds of one time-skip line: "hour", "minutes", "seconds"
    // (exactly so; any other unit is worth 0).
    static double CalculateMillisecond(const std::string& key, int32_t value);
    // The type's name ignoring case, or its number; throws
    // ArgumentException for any other text.
    static RewardType GetRewardType(const std::string& text);
    static std::optional<RewardType> TryGetRewardType(const std::string& text);
    // The class's name ignoring case, or its number (-1 to 4); none for any
    // other text, a number outside the classes included.
    static std::optional<ProductClasses> TryParseProductClass(const std::string& text);
    // From the currency's static-data id: "game" TimeSkip, "soft"
    // HardCurrency, "hard" InAppPurchase, else None.
    static ProductClasses GetProductClassFromCurrency(const std::shared_ptr<ICurrency>& currency);

    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<StoreProduct>& fields);

protected:
    StoreProduct(const std::shared_ptr<IDependencyContainer>& container, std::string instanceId,
                 std::shared_ptr<Brasswick::Core::Store::IStoreProductData> data);
    StoreProduct(std::string instanceId, std::shared_ptr<Brasswick::Core::Store::IStoreProductData> data,
                 const StoreProductServices& services);

    // NotEnoughCurrency when the player holds less of the price currency than the price.
    PurchaseError ValidatePrice() const;
    // Removes the price from the price currency.
    void SpendPrice() const;

    std::shared_ptr<ICurrencyManager> currencyManager() const { return _currencyManager.lock(); }
    std::shared_ptr<ILoaderService> loaderService() const { return _loaderService.lock(); }
    std::shared_ptr<IEventManager> eventManager() const { return _eventManager.lock(); }
    std::shared_ptr<ITimerService> timerService() const { return _timerService.lock(); }
    std::shared_ptr<ICurrency> GameCurrency() const;

    std::string _instanceId;
    std::shared_ptr<Brasswick::Core::Store::IStoreProductData> _storeProductData;

private:
    void InjectKernelServices();
    double ProjectGameCurrency(double milliseconds) const;
    int32_t DrawSeed() const;

    ProductClasses _productClass = ProductClasses::None;
    std::weak_ptr<ICurrencyManager> _currencyManager;
    std::weak_ptr<ILoaderService> _loaderService;
    std::weak_ptr<IProjectionService> _projectionService;
    std::weak_ptr<IStaticDataManager> _staticDataManager;
    std::weak_ptr<IEventManager> _eventManager;
    std::weak_ptr<ITimerService> _timerService;

protected:
    std::shared_ptr<Brasswick::Core::RandomService> _randomService;
    Engine::Ref<::Cindervale::TicworkService> _ticworkService;
};
ENGINE_CLASS(StoreProduct, Brasswick::Core::Store::IStoreProduct);

// The paid classes: the price is checked, then taken when the purchase goes through.
class PaidStoreProduct : public StoreProduct {
public:
    PurchaseError ValidatePurchase() override { return ValidatePrice(); }
    Engine::Task<bool> PostPurchase() override;

protected:
    PaidStoreProduct(const std::shared_ptr<IDependencyContainer>& container, std::string instanceId,
                     std::shared_ptr<Brasswick::Core::Store::IStoreProductData> data)
        : StoreProduct(container, std::move(instanceId), std::move(data)) {}
};
ENGINE_CLASS(PaidStoreProduct, StoreProduct);

class TimeSkipStoreProduct : public PaidStoreProduct {
public:
    TimeSkipStoreProduct(const std::shared_ptr<IDependencyContainer>& container, std::string instanceId,
                         std::shared_ptr<Brasswick::Core::Store::IStoreProductData> data)
        : PaidStoreProduct(container, std::move(instanceId), std::move(data)) {}
};
ENGINE_CLASS(TimeSkipStoreProduct, PaidStoreProduct);

class HardCurrencyStoreProduct : public PaidStoreProduct {
public:
    HardCurrencyStoreProduct(const std::shared_ptr<IDependencyContainer>& container, std::string instanceId,
                             std::shared_ptr<Brasswick::Core::Store::IStoreProductData> data)
        : PaidStoreProduct(container, std::move(instanceId), std::move(data)) {}
};
ENGINE_CLASS(HardCurrencyStoreProduct, PaidStoreProduct);

class GachaStoreProduct : public PaidStoreProduct {
public:
    GachaStoreProduct(const std::shared_ptr<IDependencyContainer>& container, std::string instanceId,
                      std::shared_ptr<Brasswick::Core::Store::IStoreProductData> data)
        : PaidStoreProduct(container, std::move(instanceId), std::move(data)) {}
};
ENGINE_CLASS(GachaStoreProduct, PaidStoreProduct);

// An in-app product that is not a deal: this build has no payment path, so it is refused
// whatever its price, and nothing is ever granted for it (deals are bought as PromoDeal).
class InAppPurchaseStoreProduct : public StoreProduct {
public:
    InAppPurchaseStoreProduct(const std::shared_ptr<IDependencyContainer>& container, std::string instanceId,
                              std::shared_ptr<Brasswick::Core::Store::IStoreProductData> data)
        : StoreProduct(container, std::move(instanceId), std::move(data)) {}
    PurchaseError ValidatePurchase() override;
    Engine::Task<bool> PostPurchase() override;
};
ENGINE_CLASS(InAppPurchaseStoreProduct, StoreProduct);

// The free gacha tied to the content's timed chest (named by the price
// code): buying it opens the chest. It follows every chest opening from its
// construction to its clean-up and reports what the last one gave.
class GachaFreeTimedStoreProduct : public StoreProduct {
public:
    GachaFreeTimedStoreProduct(const std::shared_ptr<IDependencyContainer>& container, std::string instanceId,
                               std::shared_ptr<Brasswick::Core::Store::IStoreProductData> data);
    ~GachaFreeTimedStoreProduct() override;

    PurchaseError ValidatePurchase() override { return PurchaseError::None; }
    // Opens the chest when it can be claimed; false (nothing opened) otherwise.
    Engine::Task<bool> PostPurchase() override;
    // Grants nothing: the chest's results by currency, in order.
    Engine::Task<std::vector<Reward>> CalculateRewards(RewardResponses rewards) override;
    // The lines are not granted, so none is checked.
    Engine::Task<std::optional<std::string>> CheckRewardLines(RewardResponses rewards) override;
    void Cleanup(const std::shared_ptr<IEntityCache>& entityCache) override;

    const std::optional<std::vector<CurrencyAmount>>& rewardResults() const { return _rewardResults; }
    void OpenTimerTrunk(OpenTimerTrunkPlayerEvent& event);

private:
    void Unsubscribe();

    std::optional<std::vector<CurrencyAmount>> _rewardResults;
    bool _subscribed = false;
    bool _opened = false;
};
ENGINE_CLASS(GachaFreeTimedStoreProduct, StoreProduct);

} // namespace Ticwork::Cindervale
