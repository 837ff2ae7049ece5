/*
 * Runs a store purchase as one coroutine and keeps the offers fetched from the store API. A
 * purchase passes the refusals that need no waiting first, then the product's own check, then the
 * store API call and the subclass's PostPurchase, whose result is folded into one
 * PurchaseResponse. The in-flight flag is shared by the purchases of a service and stays set from
 * the end of the checks until the coroutine ends. The injected services are optional, so the store
 * API and the player session are tested for null before use.
 */
#include "store/StoreService.h"

#include <cmath>

#include "backend/IPlayerInfo.h"
#include "backend/api/CloudCodeModels.h"
#include "engine/core/Log.h"
#include "kernel/DatabaseService.h"
#include "kernel/UserService.h"

namespace Brasswick::Core::Store {

namespace {

// Clears the in-flight mark however the purchase ends.
class InFlight {
public:
    explicit InFlight(bool& flag) : _flag(flag) { _flag = true; }
    ~InFlight() { _flag = false; }
    InFlight(const InFlight&) = delete;
    InFlight& operator=(const InFlight&) = delete;

private:
    bool& _flag;
};

// Falls back from the product data's id to the instance id, and to an empty string for a null
// product, so PurchaseOffer can build its response before it tests for null.
std::string ProductIdOf(const std::shared_ptr<IStoreProduct>& product) {
    auto data = product ? product->storeProductData() : nullptr;
    return data ? data->id() : (product ? product->instanceId() : std::string());
}

} // namespace

StoreService::StoreService() : Catalog(std::make_shared<ObjectDatabase<::Cindervale::ProductData>>()) {}

StoreService::~StoreService() = default;

void StoreService::DeclareInjectedFields(InjectedFields<StoreService>& fields) {
    const Engine::InjectOptions optional{.optional = true};
    fields.Inject("_storeApi", &StoreService::_storeApi, optional);
    fields.Inject("_databaseService", &StoreService::_databaseService, optional);
    fields.Inject("_userService", &StoreService::_userService, optional);
    fields.Inject("_playerInfo", &StoreService::_playerInfo, optional);
}

Engine::Task<void> StoreService::Initialize() { co_return; }

void StoreService::InitializeOffers() {
    // Not awaited: the in-memory store API answers at once.
    FetchOffers();
}

Engine::Task<void> StoreService::FetchOffers() {
    if (!_storeApi) co_return;
    std::vector<std::shared_ptr<IStoreProduct>> offers = co_await _storeApi->GetOffers("");
    // Copied before the list is moved into the player session below. From here on _offers holds a
    // value, even when the fetched list is empty.
    _offers = offers;
    if (_playerInfo) _playerInfo->SetOffers(std::move(offers));
}

bool StoreService::IsRealMoney(const IStoreProduct& product) {
    auto data = product.storeProductData();
    // A product without data counts as not real money, so callers go on to their other checks.
    return data && data->priceCurrencyCode() == RealMoneyCode;
}

Engine::Task<PurchaseResponse> StoreService::PurchaseOffer(std::shared_ptr<IStoreProduct> product) {
    PurchaseResponse response(ProductIdOf(product));
    // Fills the response by reference but does not leave the coroutine: each use needs its own
    // co_return.
    auto refuse = [&](PurchaseResponse::PurchaseError error, std::string message) {
        Engine::Log::Warning("[StoreService][PurchaseOffer] " + response.ProductId + ": " + message);
        response.Error = error;
        response.ErrorMessage = std::move(message);
    };
    if (!product) {
        refuse(PurchaseResponse::PurchaseError::InconsistentProductId, "No product given");
        co_return response;
    }
    auto data = product->storeProductData();
    if (IsRealMoney(*product)) {
        refuse(PurchaseResponse::PurchaseError::PostPurchaseFail,
               "Real-money products cannot be bought in this build");
        co_return response;
    }
    if (data && (!std::isfinite(data->priceValue()) || data->priceValue() < 0)) {
        // A price that is no amount would take nothing, or pay the player, for the rewards.
        refuse(PurchaseResponse::PurchaseError::InconsistentProductId, "The product's price is not a valid amount");
        co_return response;
    }
    // No co_await stands between this test and the guard below, so two purchases cannot both get
    // past it.
    if (_purchaseInFlight) {
        refuse(PurchaseResponse::PurchaseError::PostPurchaseFail, "Another purchase is in progress");
        co_return response;
    }
    if (PurchaseResponse::PurchaseError error = product->ValidatePurchase(); error != PurchaseResponse::PurchaseError::None) {
        response.Error = error;
        response.ErrorMessage = ValidationPurchaseError;
        co_return response;
    }

    // Taken after the refusals, so a refused second purchase does not clear the flag of the
    // running one. It lives in the coroutine frame, which keeps the flag set across both awaits
    // and clears it on an exception too.
    InFlight inFlight(_purchaseInFlight);
    if (_storeApi) co_await _storeApi->Purchase(response.ProductId);
    PostPurchaseResponse result = co_await PostPurchase(product);
    if (result.Success) {
        response.Rewards = std::move(result.Rewards);
    } else if (result.Refusal != PurchaseResponse::PurchaseError::None) {
        response.Error = result.Refusal;
        response.ErrorMessage = result.RefusalMessage;
    } else {
        response.Error = PurchaseResponse::PurchaseError::PostPurchaseFail;
        // Both the error record and its message may be missing; the text is then empty.
        response.ErrorMessage = result.Error && result.Error->Message ? *result.Error->Message : std::string();
    }
    co_return response;
}

std::vector<IArcadeStoreProducts::Product> StoreService::UnitProducts() const {
    std::vector<Product> products;
    // A product names what it sells; one that names nothing sells nothing.
    for (const auto& unit : Units)
        if (unit && unit->UnitData) products.push_back({unit->UnitData->ReferenceGUID, unit->CollectablePrice});
    return products;
}

std::vector<IArcadeStoreProducts::Product> StoreService::LevelProducts() const {
    std::vector<Product> products;
    for (const auto& level : Levels)
        if (level && level->LevelData) products.push_back({level->LevelData->ReferenceGUID, level->CollectablePrice});
    return products;
}

} // namespace Brasswick::Core::Store
