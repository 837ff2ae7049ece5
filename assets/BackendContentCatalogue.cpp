/*
 * Asks the backend client for the files of a content version and repacks its reply as a catalogue
 * answer, with either a file list or an error text.
 */
#include "assets/BackendContentCatalogue.h"

namespace Brasswick::Core::AssetBundles {

Engine::Task<Halvix::Client::Models::ContentCatalogueAnswer> BackendContentCatalogue::ListContentManagementFiles(
    std::string version) {
    Halvix::Client::Models::ContentCatalogueAnswer answer;
    // The locked pointer lives in the coroutine, so the client stays alive across the await below.
    std::shared_ptr<Backend::BackendClientService> backend = _backend.lock();
    if (!backend) {
        answer.Error = "there is no backend client";
        co_return answer;
    }
    Engine::Task<Backend::BackendClientService::ContentFiles> call = backend->ListContentManagementFiles(std::move(version));
    Backend::BackendClientService::ContentFiles files = co_await call;
    if (!files.Files) {
        answer.Error = files.Error;
        co_return answer;
    }
    std::vector<Halvix::Client::Models::ContentManagementFile> entries;
    entries.reserve(files.Files->size());
    // Null entries are dropped, so the answer can hold fewer files than the reply.
    for (const auto& file : *files.Files)
        if (file) entries.push_back(*file);
    answer.Files = std::move(entries);
    co_return answer;
}

} // namespace Brasswick::Core::AssetBundles
