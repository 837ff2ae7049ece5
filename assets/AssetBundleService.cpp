/*
 * Chooses one loader, keeps it in _loader and forwards archive requests to it. InitializeBundles
 * has to run first: until a loader is installed, queries answer false, null, nullopt or an empty
 * list, and loading or unloading by name does nothing. The config supplies the loader's settings,
 * with fixed fallbacks when it is missing. Control also comes back the other way: the remote
 * loader calls FetchBundlesConfirmation here, which builds the dialog text from the download size
 * and the user record.
 */
#include "assets/AssetBundleService.h"

#include "assets/AssetBundleLoaderLocal.h"
#include "assets/AssetBundleLoaderSimulator.h"
#include "backend/SimulatedUserProgress.h"
#include "engine/assets/AssetRelease.h"
#include "engine/core/Awaiters.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "kernel/InitializeOperationCanceledException.h"
#include "kernel/ResourceService.h"
#include "localization/ScriptLocalization.h"

#include <cstdio>
#include <iterator>
#include <exception>

namespace Brasswick::Core::AssetBundles {
namespace {

// Rethrowing is the way to reach the exception behind the pointer. Anything not derived from
// std::exception gets the fixed text. The pointer must not be null.
std::string FailureText(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown failure";
    }
}

} // namespace

std::string AssetBundleService::BundleName(eBundleNames bundle) {
    // Indexed by the enum's value, so the order must match eBundleNames exactly: levels is 13 and
    // finds the fourteenth name. The static_assert compares only the counts; two swapped names
    // would still compile.
    static constexpr const char* names[] = {
        "ui_atlases", "levels_atlases", "bundled_atlases", "dragon_anims", "dragon_faces", "dragon_models",
        "gacha_chests", "languages", "nis_activation", "object_image_maps", "stages", "ui_object_enablers",
        "attraction_models", "levels", "event_maps", "config_files", "props", "prop_models", "promo_activation",
        "currency_assets"};
    static_assert(std::size(names) == static_cast<std::size_t>(eBundleNames::NumBundles));
    // The unsigned cast lets one comparison reject both ends: NumBundles is 20 and fails 20 < 20,
    // and a negative value turns into a huge index.
    const auto index = static_cast<std::size_t>(bundle);
    return index < std::size(names) ? names[index] : std::string();
}

// Null while no config service is set or while the service has no config yet; callers handle both
// cases alike.
std::shared_ptr<const AssetBundleConfig> AssetBundleService::Config() const {
    return _configService ? _configService->AssetBundleConfig : nullptr;
}

// Usable before the config service is ready: it then loads the config straight from the resources,
// and if that fails too it falls back to "Bundles/".
std::string AssetBundleService::StreamingAssetPath() const {
    std::shared_ptr<const AssetBundleConfig> config = Config();
    if (!config)
        config = ResourceService::LoadResource<AssetBundleConfig>(ConfigService::kConfigPath, "AssetBundleConfig",
                                                                  false, false);
    return AssetBundleLoader::DefaultStreamingAssetPath(config ? config->AssetBundleStreamingAssetFolder : "Bundles/");
}

Engine::Task<void> AssetBundleService::InitializeBundles(bool loadBundles,
                                                         std::optional<std::string> ignoreBundleNameContain) {
    // Holds whatever the block below throws, from building the loader to the listeners. A listener
    // that throws therefore also fails the task, although the fetch has succeeded, and the
    // listeners after it are not called.
    std::exception_ptr failure;
    try {
        std::shared_ptr<const AssetBundleConfig> config = Config();
        std::shared_ptr<IAssetBundleLoader> loader;
        if (SimulateAssetBundleInEditor) {
            loader = std::make_shared<AssetBundleLoaderSimulator>();
        } else if (!config || config->LoadBundlesFromFile || Halvix::SimulatedUserProgress::DeveloperSimulation()) {
            // A missing config ends up here, so the remote branch below always has one.
            auto local = std::make_shared<AssetBundleLoaderLocal>();
            local->SetStreamingAssetPath(StreamingAssetPath());
            loader = local;
        } else {
            // Works on a copy, so the userData filled in below does not stick to _remoteServices,
            // and a later InitializeBundles picks up the user service set by then. A userData
            // supplied through SetRemoteServices is kept.
            AssetBundleLoaderRemote::Services services = _remoteServices;
            // Held weakly so that the loader does not prolong the user service's life; once the
            // service is gone the record reads as null.
            std::weak_ptr<UserService> users = _userService;
            if (!services.userData)
                services.userData = [users]() -> std::shared_ptr<UserBaseData> {
                    auto service = users.lock();
                    return service ? service->UserData : nullptr;
                };
            auto remote = std::make_shared<AssetBundleLoaderRemote>(std::move(services));
            remote->SetStreamingAssetPath(StreamingAssetPath());
            // Captures the bare this pointer, so the service must outlive any fetch the loader
            // still has running.
            remote->SetFetchBundlesConfirmation([this](uint64_t size) { return FetchBundlesConfirmation(size); });
            loader = remote;
        }
        // Installed before the fetch, so requests made during the await already reach the new
        // loader, and it stays installed if the fetch fails. The settings below must precede
        // FetchBundles, which downloads according to them.
        _loader = loader;
        loader->SetTimeOut(config ? config->TimeOut : 10);
        loader->SetRetryMaxAttempts(config ? config->RetryMaxAttempts : 3);
        loader->SetMaxConcurrentLoad(config ? config->MaxConcurrentLoad : 4);
        co_await loader->FetchBundles(loadBundles, std::move(ignoreBundleNameContain));
        // Iterates over a copy because a listener may add or remove listeners while it runs. One
        // removed during the loop is still called this time; one added waits for the next
        // successful initialization.
        auto listeners = _onInitReady;
        for (auto& [id, listener] : listeners) listener();
    } catch (...) {
        failure = std::current_exception();
    }
    // Every failure leaves as the same exception type, carrying only the original's text, so
    // callers need a single catch.
    if (failure)
        throw InitializeOperationCanceledException(InitializeOperationCanceledException::CancelSource::AssetBundles,
                                                   FailureText(failure));
}

// Ids count up from 1 and are not reused after a removal, so an old id cannot remove a newer
// listener. Listeners run in the order they were added.
int AssetBundleService::AddInitReadyListener(std::function<void()> listener) {
    _onInitReady.emplace_back(_nextListener, std::move(listener));
    return _nextListener++;
}

void AssetBundleService::RemoveInitReadyListener(int id) {
    std::erase_if(_onInitReady, [id](const auto& item) { return item.first == id; });
}

Engine::Task<void> AssetBundleService::UnloadAllBundles(bool unloadAllLoadedObjects) {
    if (_loader) _loader->UnloadAllBundles(unloadAllLoadedObjects, true);
    // Then what other loaders of the process still hold (a developer tool's, say).
    AssetBundleLoader::UnloadEveryLoadedBundle(unloadAllLoadedObjects);
    // Then what is no longer referenced is released; that finishes at the end of a frame after
    // this one at the earliest.
    const int64_t startFrame = Engine::Time::frameCount();
    const auto release = Engine::ReleaseUnusedAssets();
    // Waits for at least one end of frame, then until both conditions hold. Starting in frame 100,
    // a release that is done at once still loops when the first wait ends in frame 100, and
    // finishes at the end of frame 101.
    do {
        co_await Engine::EndOfFrame();
    } while (!release->isDone() || Engine::Time::frameCount() <= startFrame);
}

void AssetBundleService::UnloadBundle(const std::string& bundleName, bool) {
    if (_loader) _loader->UnloadBundle(bundleName, true);
}

void AssetBundleService::UnloadBundlesWithContainName(const std::string& containBundleName,
                                                      bool unloadAllLoadedObjects) {
    if (_loader) _loader->UnloadBundlesWithContainName(containBundleName, unloadAllLoadedObjects);
}

// The name is taken by value so that it lives in the coroutine's frame; a reference could dangle
// once the task suspends.
Engine::Task<void> AssetBundleService::LoadBundle(std::string bundleName) {
    if (_loader) co_await _loader->LoadBundle(std::move(bundleName), true);
}

Engine::Task<void> AssetBundleService::LoadBundles(std::vector<std::string> bundleNames) {
    if (_loader) co_await _loader->LoadBundles(std::move(bundleNames), true);
}

bool AssetBundleService::DoesAssetBundleExist(const std::string& bundleName) const {
    return _loader && _loader->DoesAssetBundleExist(bundleName);
}

Engine::Task<std::vector<std::string>> AssetBundleService::GetAssetBundleNames() {
    if (!_loader) co_return std::vector<std::string>();
    co_return co_await _loader->GetAssetBundleNames();
}

Engine::Task<std::vector<std::string>> AssetBundleService::GetAssetNames(std::string bundleName) {
    if (!_loader) co_return std::vector<std::string>();
    co_return co_await _loader->GetAssetNames(std::move(bundleName));
}

Engine::Task<std::shared_ptr<Engine::AsyncOperation>> AssetBundleService::LoadLevelAsync(std::string bundleName,
                                                                                         std::string levelName,
                                                                                         bool isAdditive,
                                                                                         bool logError) {
    if (!_loader) co_return nullptr;
    co_return co_await _loader->LoadLevelAsync(std::move(bundleName), std::move(levelName), isAdditive, logError);
}

std::string AssetBundleService::AssetVersion() const { return _loader ? _loader->AssetVersion() : "local"; }

Engine::Task<std::shared_ptr<void>> AssetBundleService::GetAssetOfType(std::string bundleName, std::string assetName,
                                                                       AssetType type, bool logError) {
    // logError only decides whether the message is written; the result is null either way.
    if (!_loader) {
        if (logError)
            Engine::Log::Error("Attempt to load asset " + assetName + " from bundle " + bundleName +
                               " failed, bundle doesn't exist");
        co_return nullptr;
    }
    co_return co_await _loader->GetAsset(std::move(bundleName), std::move(assetName), std::move(type), logError);
}

Engine::Task<std::optional<std::vector<std::shared_ptr<void>>>> AssetBundleService::GetAllAssetsOfType(
    std::string bundleName, AssetType type) {
    if (!_loader) {
        Engine::Log::Error("Attempt to load all asset with type " + type.name + " from bundle " + bundleName +
                           " failed, bundle doesn't exist");
        // nullopt here means that no loader is installed, which differs from a list with no
        // entries.
        co_return std::nullopt;
    }
    co_return co_await _loader->GetAllAssetsAsync(std::move(bundleName), std::move(type), true);
}

Engine::Task<std::optional<std::vector<std::shared_ptr<void>>>> AssetBundleService::GetAssetWithSubAssetsOfType(
    std::string bundleName, std::string assetName, AssetType type) {
    if (!_loader) {
        Engine::Log::Error("Attempt to load asset " + assetName + " from bundle " + bundleName +
                           " failed, bundle doesn't exist");
        co_return std::nullopt;
    }
    co_return co_await _loader->GetAssetWithSubAssets(std::move(bundleName), std::move(assetName), std::move(type));
}

std::string AssetBundleService::SizeText(uint64_t bytes) {
    // Decimal megabytes, 1,000,000 bytes each, not 1,048,576.
    float megabytes = static_cast<float>(static_cast<double>(bytes)) / 1000000.0f;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(megabytes));
    std::string text = buffer;
    // Zeros are trimmed only when there is a point, which also stops the loop: 20000000 gives
    // "20.00", then "20.", then "20". Small sizes round down to nothing: 4000 gives "0.00" and
    // ends as "0".
    if (auto dot = text.find('.'); dot != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    return text;
}

Engine::Task<void> AssetBundleService::FetchBundlesConfirmation(uint64_t downloadSize) {
    std::shared_ptr<const AssetBundleConfig> config = Config();
    // A missing config still asks; only a config with the option off, or nothing to download,
    // skips the dialog.
    if ((config && !config->ShowDownloadConfirmation) || downloadSize == 0) co_return;
    std::string format = Localization::ScriptLocalization::Get("TXT_FETCH_ASSET_BUNDLES_MESSAGE");
    if (_userService && _userService->UserData && _userService->UserData->FirstTimeDownloadingBundles) {
        format = Localization::ScriptLocalization::Get("TXT_FIRST_FETCH_ASSET_BUNDLES_MESSAGE");
        // Cleared and saved before the dialog opens, so the first-time text is not shown again
        // even if the game is closed while the dialog is up.
        _userService->UserData->FirstTimeDownloadingBundles = false;
        _userService->SaveUser();
    }
    std::string description = format;
    // Only the first {0} is replaced, and a translation without one is shown unchanged.
    if (auto at = description.find("{0}"); at != std::string::npos) description.replace(at, 3, SizeText(downloadSize));
    std::string title = Localization::ScriptLocalization::Get("TXT_FETCH_ASSET_BUNDLES_TITLE");
    // The task stays pending until the dialog completes; with no dialog set it completes at once.
    if (_dialog) co_await _dialog(title, description);
}

} // namespace Brasswick::Core::AssetBundles
