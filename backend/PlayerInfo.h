/*
 * Holds the session's state in memory, one private field behind each getter and setter pair.
 * Setters of texts, lists and pointers take their argument by value and move it in; getters return
 * copies, so a caller that changes a returned list leaves the session's own untouched. Setting the
 * ticket is the one call that also hands its value to something outside the object. No field is
 * derived from another, and nothing here locks.
 */
#pragma once
// The player session with plain fields.
#include "backend/IPlayerInfo.h"
#include "engine/io/Secrets.h"
#include "engine/core/TypeRegistry.h"

#include <optional>
#include <memory>
#include <string>
#include <vector>

namespace Brasswick::Core::Backend {

class PlayerInfo : public IPlayerInfo {
public:
    std::string Id() const override { return _id; }
    void SetId(std::string id) override { _id = std::move(id); }
    // Only the flag changes: id, ticket and lists stay until their own setters are called.
    void SetIsLogged(bool logged) override { _isLogged = logged; }
    bool IsLogged() const override { return _isLogged; }
    void SetSessionTicket(std::optional<std::string> ticket) override {
        // The log masks the ticket from the moment the session holds it.
        Engine::Secrets::Set("session ticket", ticket.value_or(""));
        // Moved only after Secrets has been given the ticket; moving first would hand it a
        // moved-from text.
        _sessionTicket = std::move(ticket);
    }
    std::optional<std::string> SessionTicket() const override { return _sessionTicket; }
    void SetIsNewUser(bool isNewUser) override { _isNewUser = isNewUser; }
    bool IsNewUser() const override { return _isNewUser; }
    std::string Name() const override { return _name; }
    void SetName(std::string name) override { _name = std::move(name); }
    std::shared_ptr<ICatalog> Catalog() const override { return _catalog; }
    void SetCatalog(std::shared_ptr<ICatalog> catalog) override { _catalog = std::move(catalog); }
    // The list is copied but its products are shared, so a change to a product is seen by every
    // holder.
    std::vector<std::shared_ptr<Store::IStoreProduct>> Offers() const override { return _offers; }
    void SetOffers(std::vector<std::shared_ptr<Store::IStoreProduct>> offers) override { _offers = std::move(offers); }
    std::vector<std::shared_ptr<NewsInfo>> News() const override { return _news; }
    void SetNews(std::vector<std::shared_ptr<NewsInfo>> news) override { _news = std::move(news); }
    std::vector<std::shared_ptr<CompensationInfo>> Compensations() const override { return _compensations; }
    void SetCompensations(std::vector<std::shared_ptr<CompensationInfo>> compensations) override {
        _compensations = std::move(compensations);
    }
    std::optional<std::string> ContentVersion() const override { return _contentVersion; }
    void SetContentVersion(std::optional<std::string> version) override { _contentVersion = std::move(version); }

private:
    std::string _id;
    bool _isLogged = false;
    // Starts with no ticket; an absent one is handed to Secrets as an empty text.
    std::optional<std::string> _sessionTicket;
    bool _isNewUser = false;
    std::string _name;
    std::shared_ptr<ICatalog> _catalog;
    std::vector<std::shared_ptr<Store::IStoreProduct>> _offers;
    std::vector<std::shared_ptr<NewsInfo>> _news;
    std::vector<std::shared_ptr<CompensationInfo>> _compensations;
    std::optional<std::string> _contentVersion;
};
ENGINE_CLASS(PlayerInfo, IPlayerInfo);

} // namespace Brasswick::Core::Backend
