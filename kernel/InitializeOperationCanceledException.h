#pragma once
// A start-up step that cannot go on: the login, the asset-archive fetch or
// the loading itself. It names its source so the start-up sequence can show
// the matching dialog (force update, server error, asset error, loading
// error) before it quits or opens the store page. A task that ends with it
// reads as canceled.
#include <string>

#include "engine/core/Cancellation.h"

namespace Brasswick::Core {

class InitializeOperationCanceledException : public Engine::OperationCanceledException {
public:
    enum class CancelSource { Loading = 0, AppForceUpdate = 1, BackendLoginFail = 2, AssetBundles = 3 };

    InitializeOperationCanceledException(CancelSource source, std::string message);

    // Hides the engine's source text: here the source is one of four kinds.
    CancelSource Source() const noexcept { return _cancelSource; }
    const std::string& Message() const noexcept { return _message; }
    const char* what() const noexcept override { return _message.c_str(); }

    // "Loading", "AppForceUpdate", "BackendLoginFail", "AssetBundles".
    static const char* SourceName(CancelSource source);

private:
    CancelSource _cancelSource;
    std::string _message;
};

} // namespace Brasswick::Core
