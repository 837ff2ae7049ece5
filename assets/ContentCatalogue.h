#pragma once
// The backend's content catalogue (the wire records are the backend client's): the
// downloadable files of a content version.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Task.h"
#include "backend/api/CompensationModels.h"

namespace Brasswick::Core::Halvix::Client::Models {

// The catalogue's answer: the files, or none with the backend client's error text.
struct ContentCatalogueAnswer {
    std::optional<std::vector<ContentManagementFile>> Files;
    std::string Error;
};

// What the remote loader needs of the backend client.
class IContentCatalogueClient {
public:
    virtual ~IContentCatalogueClient() = default;
    // The files of the content version `version`.
    virtual Engine::Task<ContentCatalogueAnswer> ListContentManagementFiles(std::string version) = 0;
};

} // namespace Brasswick::Core::Halvix::Client::Models
