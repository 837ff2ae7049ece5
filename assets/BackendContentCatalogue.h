#pragma once
// The content catalogue as the backend client gives it: the remote loader's catalogue client in
// the game. A failed call answers no file list with the backend's reason, so the fetch fails
// naming it; an empty list is passed on as it is (the loader refuses it).
#include <memory>
#include <string>

#include "assets/ContentCatalogue.h"
#include "backend/BackendClientService.h"

namespace Brasswick::Core::AssetBundles {

class BackendContentCatalogue : public Halvix::Client::Models::IContentCatalogueClient {
public:
    explicit BackendContentCatalogue(std::weak_ptr<Backend::BackendClientService> backend)
        : _backend(std::move(backend)) {}

    Engine::Task<Halvix::Client::Models::ContentCatalogueAnswer> ListContentManagementFiles(
        std::string version) override;

private:
    std::weak_ptr<Backend::BackendClientService> _backend;
};

} // namespace Brasswick::Core::AssetBundles
