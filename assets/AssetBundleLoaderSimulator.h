/*
 * Completes each request at once: settings and the confirmation callback are stored and handed
 * back, while load and unload calls change nothing. The empty answers come from a few shared
 * helpers at the end of the class, so a caller awaiting them never waits for disk or network. No
 * call depends on an earlier one, so requests work the same with or without FetchBundles before
 * them.
 */
#pragma once
// A loader that holds no archive and answers every request empty, without logging.
#include "assets/IAssetBundleLoader.h"

namespace Brasswick::Core::AssetBundles {

class AssetBundleLoaderSimulator : public IAssetBundleLoader {
public:
    std::string AssetVersion() const override { return "Simulation"; }
    void SetTimeOut(int32_t seconds) override { _timeOut = seconds; }
    void SetRetryMaxAttempts(int32_t attempts) override { _retryMaxAttempts = attempts; }
    void SetMaxConcurrentLoad(int32_t loads) override { _maxConcurrentLoad = loads; }
    int32_t TimeOut() const override { return _timeOut; }
    int32_t RetryMaxAttempts() const override { return _retryMaxAttempts; }
    int32_t MaxConcurrentLoad() const override { return _maxConcurrentLoad; }
    void SetFetchBundlesConfirmation(AsyncEventFetchBundlesConfirmation confirmation) override {
        // Kept only for the getter below; FetchBundles completes without calling it, so this
        // loader never brings up the download dialog.
        _confirmation = std::move(confirmation);
    }
    const AsyncEventFetchBundlesConfirmation& FetchBundlesConfirmation() const override { return _confirmation; }

    Engine::Task<void> FetchBundles(bool, std::optional<std::string>) override { return Done(); }
    // False even for a name whose LoadBundle has just completed: here a completed load says
    // nothing about the archive being there.
    bool DoesAssetBundleExist(const std::string&) const override { return false; }
    Engine::Task<void> LoadBundle(std::string, bool) override { return Done(); }
    Engine::Task<void> LoadBundles(std::vector<std::string>, bool) override { return Done(); }
    Engine::Task<std::vector<std::string>> GetAssetNames(std::string) override {
        return Engine::Task<std::vector<std::string>>::FromResult({});
    }
    Engine::Task<AssetList> GetAllAssets(std::string, AssetType) override { return EmptyList(); }
    Engine::Task<AssetList> GetAssetWithSubAssets(std::string, std::string, AssetType) override { return EmptyList(); }
    Engine::Task<std::shared_ptr<void>> GetAsset(std::string, std::string, AssetType, bool) override { return None(); }
    Engine::Task<AssetList> GetAllAssetsAsync(std::string, AssetType, bool) override { return EmptyList(); }
    Engine::Task<std::shared_ptr<void>> GetAssetAsync(std::string, std::string, AssetType, bool) override {
        return None();
    }
    Engine::Task<std::shared_ptr<Engine::AsyncOperation>> LoadLevelAsync(std::string, std::string, bool,
                                                                         bool) override {
        // The operation itself is null, so a caller must test it before polling its progress.
        return Engine::Task<std::shared_ptr<Engine::AsyncOperation>>::FromResult(nullptr);
    }
    void UnloadAllBundles(bool, bool) override {}
    void UnloadBundle(const std::string&, bool) override {}
    void UnloadBundlesWithContainName(const std::string&, bool) override {}
    Engine::Task<std::vector<std::string>> GetAssetBundleNames() override {
        return Engine::Task<std::vector<std::string>>::FromResult({});
    }

private:
    static Engine::Task<void> Done() { return Engine::Task<void>::CompletedTask(); }
    // std::in_place makes the optional hold an empty list; a default-built AssetList would hold
    // nothing, which callers can tell apart from "no assets".
    static Engine::Task<AssetList> EmptyList() { return Engine::Task<AssetList>::FromResult(AssetList(std::in_place)); }
    static Engine::Task<std::shared_ptr<void>> None() { return Engine::Task<std::shared_ptr<void>>::FromResult(nullptr); }

    // These match the values InitializeBundles passes when it has no config.
    int32_t _timeOut = 10;
    int32_t _retryMaxAttempts = 3;
    int32_t _maxConcurrentLoad = 4;
    AsyncEventFetchBundlesConfirmation _confirmation;
};

} // namespace Brasswick::Core::AssetBundles
