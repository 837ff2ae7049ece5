/*
 * Obtains archives by download or from the shipped folder, as the user's data decides at each
 * fetch. A downloading fetch reads the content catalogue first, then the manifest at the address
 * the catalogue gives, then queues the archives that are neither local nor cached and loads them
 * in batches with retries. Later single loads depend on that state: the catalogue supplies address
 * and size, the manifest supplies the hash. Progress messages go out only while the batches of a
 * fetch run.
 */
#include "assets/AssetBundleLoaderRemote.h"

#include "engine/core/Log.h"
#include "engine/io/ArchiveCache.h"
#include "engine/net/ArchiveDownload.h"
#include "kernel/MessageConstants.h"
#include "kernel/Messenger.h"
#include "localization/ScriptLocalization.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace Brasswick::Core::AssetBundles {
namespace {

using Halvix::Client::Models::ContentManagementFile;

// Rethrows the stored exception to reach its text, so an exception not derived from std::exception
// still yields a message instead of escaping.
std::string FailureText(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown failure";
    }
}

std::string FetchingText() {
    return Localization::ScriptLocalization::Get("TXT_FETCHING_DATABASE");
}

} // namespace

AssetBundleLoaderRemote::AssetBundleLoaderRemote(Services services) : _services(std::move(services)) {
    // When the map resource does not load, the default-constructed map stays in use.
    if (auto map = Engine::DataAsset::Load<AssetBundleUploaderLocalMapModel>(AssetBundleUploaderLocalMapModel::ResourcePath))
        _localAssetsMap = *map;
}

Engine::HttpClient& AssetBundleLoaderRemote::Http() const {
    return _services.http ? *_services.http : Engine::HttpClient::Default();
}

// The catalogue's version is reported only after a fetch has chosen downloading and while the
// service supplies one; otherwise the answer is "local".
std::string AssetBundleLoaderRemote::AssetVersion() const {
    if (_downloadAssetBundles && _services.contentVersion)
        if (auto version = _services.contentVersion()) return *version;
    return "local";
}

// Catalogue names are rooted paths: with platform folder P, the archive "ui" is looked up as
// "/P/ui", and the manifest, whose name is the folder's own, as "/P/P". The pointer leads into the
// table and holds only until GetContentFilesInfo replaces it. Null means no catalogue was read or
// it has no such entry.
const ContentManagementFile* AssetBundleLoaderRemote::GetContentBundleInfo(const std::string& bundleName) const {
    if (!_contentFilesInfo) return nullptr;
    auto it = _contentFilesInfo->find(std::string("/") + PlatformSuffix + "/" + bundleName);
    return it == _contentFilesInfo->end() ? nullptr : &it->second;
}

void AssetBundleLoaderRemote::Send(const std::string& message, const std::string& bundleName, uint64_t bytes) {
    // The archive's own name is shown only in development builds; an empty name, as in the begin
    // message, gives the general localized text there too.
    std::string text = _services.developmentBuild && !bundleName.empty() ? bundleName : FetchingText();
    // A supplied message callback takes the place of the Messenger broadcast; a message never goes
    // to both.
    if (_services.messages) {
        _services.messages(message, text, bytes);
        return;
    }
    Messenger::Broadcast<std::string, uint64_t>(message, text, bytes);
}

void AssetBundleLoaderRemote::RemoteAssetBundleLoadProgress(const std::string& bundleName, uint64_t bytesDownloaded) {
    // Archives loaded on demand outside a fetch's batches pass through here as well and stay
    // silent.
    if (_fetchingBundles)
        Send(MessageConstants::Name(MessageConstants::eMessageConstant::LoadingProgressAssetBundles), bundleName,
             bytesDownloaded);
}

void AssetBundleLoaderRemote::RemoteAssetBundleLoadCompleted(const std::string& bundleName, uint64_t bytesDownloaded) {
    // Completion has no message of its own: the bytes not yet reported go out as one last progress
    // step.
    RemoteAssetBundleLoadProgress(bundleName, bytesDownloaded);
}

Engine::Task<void> AssetBundleLoaderRemote::GetContentFilesInfo() {
    if (!_services.catalogue) throw std::runtime_error("there is no content catalogue client");
    std::string version = _services.contentVersion ? _services.contentVersion().value_or("") : "";
    Halvix::Client::Models::ContentCatalogueAnswer result =
        co_await _services.catalogue->ListContentManagementFiles(version);
    if (!result.Files)
        throw std::runtime_error("the content catalogue of version \"" + version +
                                 "\" could not be read: " + (result.Error.empty() ? "no file list" : result.Error));
    if (result.Files->empty())
        throw std::runtime_error("the content catalogue of version \"" + version + "\" is empty");
    // Filled aside and moved into the member only after every entry has passed, so a rejected
    // catalogue leaves the previous table untouched.
    Catalogue table;
    for (const auto& file : *result.Files) {
        std::string name = file.Name.value_or("");
        // A file without a name is entered as "", so two nameless files also count as a duplicate.
        if (!table.emplace(name, file).second)
            throw std::runtime_error("the content catalogue lists " + name + " twice");
        if (!Engine::IsAllowedArchiveUrl(file.Url.value_or("")))
            throw std::runtime_error("the content catalogue's address for " + name + " is not https");
    }
    _contentFilesInfo = std::move(table);
}

Engine::Task<void> AssetBundleLoaderRemote::LoadRemoteManifest(std::string url, uint64_t size) {
    for (int retryCount = 0;; ) {
        // The first try is not counted as a retry: with a limit of 3 there are four downloads, and
        // the fourth failure raises on the next pass. Only a failed download is repeated; bytes
        // that do not open as an archive, or hold no manifest, raise at once.
        if (retryCount > RetryMaxAttempts())
            throw std::runtime_error(
                "[AssetBundleLoaderRemote][LoadRemoteManifest] Error downloading manifest max retries attempts");
        Engine::ArchiveDownloadRequest request;
        request.url = url;
        request.size = size;
        request.timeoutSeconds = TimeOut();
        Engine::ArchiveDownloadResult result = co_await Engine::DownloadArchive(Http(), request);
        if (!result.ok) {
            ++retryCount;
            Engine::Log::Error("[AssetBundleLoaderRemote][LoadRemoteManifest] Error downloading manifest retry: " +
                               std::to_string(retryCount) + "- error: " + result.error);
            continue;
        }
        Engine::Log::Info("[AssetBundleLoaderRemote][LoadRemoteManifest] Manifest downloaded ");
        std::string error;
        auto archive = Engine::Archive::FromBytes(result.bytes, url, &error);
        if (!archive)
            throw std::runtime_error(
                "[AssetBundleLoaderRemote][LoadRemoteManifest] Error downloading manifest bundle it's null");
        NoteOpened(PlatformSuffix);
        auto manifest = ReadManifestAsset(*archive, &error);
        if (!manifest)
            throw std::runtime_error("[AssetBundleLoaderRemote][LoadRemoteManifest] Error downloading manifest it's null");
        // The archive is handed over together with the manifest read from it, so both are replaced
        // in one step.
        SetManifest(std::move(archive), std::move(*manifest));
        co_return;
    }
}

Engine::Task<std::shared_ptr<LoadedBundle>> AssetBundleLoaderRemote::LoadAssetBundleRemote(std::string url,
                                                                                           std::string bundleName,
                                                                                           std::string hash,
                                                                                           uint64_t size) {
    // An archive already in the table is answered without a download; one still on its way is
    // joined through Shared, so simultaneous requests for a name use one load.
    if (auto it = _loadedBundles.find(bundleName); it != _loadedBundles.end()) co_return it->second;
    // Captures copies, because the function is handed to Shared and must not depend on this
    // coroutine's parameters.
    std::function<Engine::Task<std::shared_ptr<LoadedBundle>>()> download = [this, url, bundleName, hash, size] {
        return DownloadAndOpen(url, bundleName, hash, size);
    };
    Engine::Task<std::shared_ptr<LoadedBundle>> load = Shared(bundleName, std::move(download));
    co_return co_await load;
}

Engine::Task<std::shared_ptr<LoadedBundle>> AssetBundleLoaderRemote::DownloadAndOpen(std::string url,
                                                                                     std::string bundleName,
                                                                                     std::string hash, uint64_t size) {
    Engine::ArchiveDownloadRequest request;
    request.url = url;
    request.hash = hash;
    request.size = size;
    request.timeoutSeconds = TimeOut();
    // Counts what the progress calls have announced, so that completion can send just the
    // remainder. The callback refers to this local and to bundleName, which live in the
    // coroutine's frame while the download is awaited.
    uint64_t reported = 0;
    std::function<void(uint64_t)> progress = [this, &reported, &bundleName](uint64_t bytes) {
        reported += bytes;
        RemoteAssetBundleLoadProgress(bundleName, bytes);
    };
    Engine::Task<Engine::ArchiveDownloadResult> download = Engine::DownloadArchive(Http(), request, std::move(progress));
    Engine::ArchiveDownloadResult result = co_await download;
    if (!result.ok) {
        if (!result.error.empty())
            Engine::Log::Error("Failed to load asset bundle " + bundleName + " from " +
                               Engine::ArchiveCache::AddressOf(url) + " /n Exception: " + result.error);
        co_return nullptr;
    }
    std::string error;
    auto archive = Engine::Archive::FromBytes(result.bytes, bundleName, &error);
    if (!archive) {
        Engine::Log::Error("Failed to load asset bundle " + bundleName + " from " + Engine::ArchiveCache::AddressOf(url) +
                           " /n Exception: " + error);
        co_return nullptr;
    }
    NoteOpened(bundleName);
    if (!result.fromCache) {
        Engine::Log::Info("[AssetBundleLoader][LoadAssetBundle] " + bundleName + " downloaded");
        // With 1000 bytes received and 900 reported, 100 are sent, and the messages add up to the
        // archive's size. The comparison keeps the unsigned subtraction from wrapping when more
        // was reported than received. An archive from the cache sends nothing here.
        RemoteAssetBundleLoadCompleted(bundleName, result.bytes.size() > reported ? result.bytes.size() - reported : 0);
    }
    co_return Enter(std::move(archive));
}

Engine::Task<std::shared_ptr<LoadedBundle>> AssetBundleLoaderRemote::LoadAssetBundleInternal(std::string bundleName) {
    // Shipped archives need neither a catalogue entry nor a hash, so this choice comes before both
    // lookups.
    if (!_downloadAssetBundles || _localAssetsMap.IsLocal(bundleName))
        co_return co_await LoadAssetBundleFromDisk(bundleName);
    const ContentManagementFile* entry = GetContentBundleInfo(bundleName);
    if (entry == nullptr)
        throw std::runtime_error("[AssetBundleLoaderRemote][LoadAssetBundleInternal] " + bundleName +
                                 " doesn't exist in the content files info");
    // An archive without a hash is not requested at all. This failure answers null, while a
    // missing catalogue entry raises; LoadAssetBundleWithRetry treats both as a failed attempt.
    std::string hash = _manifest ? _manifest->Hash(bundleName) : std::string();
    if (hash.empty()) {
        Engine::Log::Error("Failed to load asset bundle " + bundleName + " /n Exception: the manifest has no hash of it");
        co_return nullptr;
    }
    co_return co_await LoadAssetBundleRemote(entry->Url.value_or(""), bundleName, hash, entry->Size);
}

Engine::Task<std::shared_ptr<LoadedBundle>> AssetBundleLoaderRemote::LoadAssetBundle(std::string bundleName,
                                                                                     bool includeDependencies) {
    // Dependencies are loaded one after the other. A null result from one is passed over, but an
    // exception ends the whole load before the archive itself is tried.
    if (includeDependencies && _manifest)
        for (const auto& dependency : _manifest->Dependencies(bundleName)) co_await LoadAssetBundleInternal(dependency);
    co_return co_await LoadAssetBundleInternal(bundleName);
}

// A null answer and a std::exception both use up an attempt, and the next one follows without a
// pause. Starting from 0 with a limit of 3, the archive is tried four times before this raises.
// Dependencies are not requested.
Engine::Task<std::shared_ptr<LoadedBundle>> AssetBundleLoaderRemote::LoadAssetBundleWithRetry(std::string bundleName,
                                                                                              int retryCount) {
    for (;; ++retryCount) {
        if (retryCount > RetryMaxAttempts())
            throw std::runtime_error("[AssetBundleLoaderRemote][LoadAssetBundleWithRetry] Asset bundle load failed for " +
                                     bundleName + " max retries attempts");
        std::shared_ptr<LoadedBundle> bundle;
        try {
            bundle = co_await LoadAssetBundle(bundleName, false);
        } catch (const std::exception& e) {
            Engine::Log::Error("Failed to load asset bundle " + bundleName + " /n Exception: " + e.what());
        }
        if (bundle) co_return bundle;
    }
}

Engine::Task<void> AssetBundleLoaderRemote::LoadBundlesConcurrently(int maxConcurrentLoads,
                                                                    std::vector<std::string> queue) {
    std::size_t next = 0;
    // At least one, since a limit of zero or less would otherwise give empty batches and a loop
    // that never advances.
    std::size_t batchSize = static_cast<std::size_t>(std::max(1, maxConcurrentLoads));
    while (next < queue.size()) {
        // Ten names with a limit of 4 go in batches of 4, 4 and 2; a batch begins only when the
        // previous one has been awaited in full.
        std::size_t n = std::min(batchSize, queue.size() - next);
        std::vector<Engine::Task<std::shared_ptr<LoadedBundle>>> batch;
        for (std::size_t i = 0; i < n; ++i) batch.push_back(LoadAssetBundleWithRetry(queue[next + i], 0));
        next += n;
        std::exception_ptr failure;
        for (auto& task : batch) {
            try {
                co_await task;
            } catch (...) {
                // The remaining tasks are still awaited after a failure, so none is abandoned
                // halfway. The first exception is kept and raised after the batch, and later
                // batches are not started.
                if (!failure) failure = std::current_exception();
            }
        }
        if (failure) std::rethrow_exception(failure);
    }
}

Engine::Task<void> AssetBundleLoaderRemote::FetchBundles(bool loadBundles,
                                                         std::optional<std::string> ignoreBundleNameContain) {
    std::exception_ptr failure;
    try {
        co_await FetchInner(loadBundles, std::move(ignoreBundleNameContain));
    } catch (...) {
        failure = std::current_exception();
    }
    // Cleared on success and failure alike, before the error is raised again as a runtime_error
    // with the cause's text; otherwise a failed fetch would leave later loads sending progress.
    _fetchingBundles = false;
    if (failure) throw std::runtime_error("[AssetBundleLoaderRemote][FetchBundles] Error: " + FailureText(failure));
}

Engine::Task<void> AssetBundleLoaderRemote::FetchInner(bool loadBundles,
                                                       std::optional<std::string> ignoreBundleNameContain) {
    std::shared_ptr<UserBaseData> user = _services.userData ? _services.userData() : nullptr;
    // Decided anew at each fetch; without user data the shipped folder is used. AssetVersion and
    // LoadAssetBundleInternal follow this flag afterwards.
    _downloadAssetBundles = user && user->DownloadAssetBundles;
    if (_downloadAssetBundles) {
        co_await GetContentFilesInfo();
        const ContentManagementFile* manifestEntry = GetContentBundleInfo(PlatformSuffix);
        if (manifestEntry == nullptr)
            throw std::runtime_error(std::string(PlatformSuffix) + " doesn't exist in the content files info");
        co_await LoadRemoteManifest(manifestEntry->Url.value_or(""), manifestEntry->Size);

        uint64_t total = 0;
        std::vector<std::string> queue;
        for (const auto& name : _manifest->AllNames()) {
            // Ignored names are skipped before the catalogue lookup, so they may be missing from
            // it. Every other name must be listed, even a local one, or the fetch fails.
            if (ignoreBundleNameContain && !ignoreBundleNameContain->empty() &&
                name.find(*ignoreBundleNameContain) != std::string::npos)
                continue;
            bool local = _localAssetsMap.IsLocal(name);
            std::string hash = _manifest->Hash(name);
            const ContentManagementFile* entry = GetContentBundleInfo(name);
            if (entry == nullptr) throw std::runtime_error(name + " doesn't exist in the content files info");
            // Only archives that really have to be downloaded count: with sizes 5 and 7 uncached
            // and 9 cached, the announced total is 12.
            if (!local && !Engine::ArchiveCache::IsCached(entry->Url.value_or(""), hash)) {
                total += entry->Size;
                queue.push_back(name);
            }
        }
        if (!queue.empty()) {
            Send(MessageConstants::Name(MessageConstants::eMessageConstant::BeginLoadingAssetBundles), {}, total);
            // Awaited before the first download, with the byte total as its argument; an exception
            // from it ends the fetch with nothing queued downloaded.
            if (FetchBundlesConfirmation()) co_await FetchBundlesConfirmation()(total);
            Engine::Log::Info("[AssetBundleLoaderRemote][FetchBundles] Downloading " + std::to_string(queue.size()) +
                              " bundles");
            _fetchingBundles = true;
            co_await LoadBundlesConcurrently(MaxConcurrentLoad(), std::move(queue));
            // Lowered before LoadAllBundles below, whose loads therefore add nothing to the
            // announced progress.
            _fetchingBundles = false;
        }
    } else {
        co_await LoadManifest(PlatformSuffix, StreamingAssetPath());
    }
    if (loadBundles)
        co_await LoadAllBundles(false);
    else
        UnloadAllBundles(true, false);
}

} // namespace Brasswick::Core::AssetBundles
