#pragma once
// The player session: who is logged in and with which ticket. One instance
// lives for the whole container, across in-place restarts; the client
// endpoint set reads it at every call and writes it only after a login.
#include "backend/CompensationInfo.h"
#include "backend/NewsInfo.h"
#include "engine/core/TypeRegistry.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Brasswick::Core::Store {
class IStoreProduct;
}

namespace Brasswick::Core::Backend {

// A product catalog the session may hold; the game sets none.
class ICatalog;

class IPlayerInfo {
public:
    virtual ~IPlayerInfo() = default;

    virtual std::string Id() const = 0;
    virtual void SetId(std::string id) = 0;
    virtual void SetIsLogged(bool logged) = 0;
    virtual bool IsLogged() const = 0;
    // None until a login brings one; "" once the session was dropped.
    virtual void SetSessionTicket(std::optional<std::string> ticket) = 0;
    virtual std::optional<std::string> SessionTicket() const = 0;
    virtual void SetIsNewUser(bool isNewUser) = 0;
    virtual bool IsNewUser() const = 0;
    virtual std::string Name() const = 0;
    virtual void SetName(std::string name) = 0;
    // None unless someone sets one: the login does not.
    virtual std::shared_ptr<ICatalog> Catalog() const = 0;
    virtual void SetCatalog(std::shared_ptr<ICatalog> catalog) = 0;
    // The purchasable products, kept by the store service; empty until it sets them.
    virtual std::vector<std::shared_ptr<Store::IStoreProduct>> Offers() const = 0;
    virtual void SetOffers(std::vector<std::shared_ptr<Store::IStoreProduct>> offers) = 0;
    // The title news of the last login or news call, in the backend's order.
    virtual std::vector<std::shared_ptr<NewsInfo>> News() const = 0;
    virtual void SetNews(std::vector<std::shared_ptr<NewsInfo>> news) = 0;
    // Pending compensations, in the backend's order.
    virtual std::vector<std::shared_ptr<CompensationInfo>> Compensations() const = 0;
    virtual void SetCompensations(std::vector<std::shared_ptr<CompensationInfo>> compensations) = 0;
    // The content version that names the player's asset archives; none until known.
    virtual std::optional<std::string> ContentVersion() const = 0;
    virtual void SetContentVersion(std::optional<std::string> version) = 0;
};
ENGINE_INTERFACE(IPlayerInfo);

} // namespace Brasswick::Core::Backend
