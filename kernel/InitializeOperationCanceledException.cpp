/*
 * Builds the start-up cancellation error: the base class receives the source's name as text, while
 * the enum value and the message stay in this class.
 */
#include "kernel/InitializeOperationCanceledException.h"

#include <utility>

namespace Brasswick::Core {

InitializeOperationCanceledException::InitializeOperationCanceledException(CancelSource source, std::string message)
    : Engine::OperationCanceledException(SourceName(source)), _cancelSource(source), _message(std::move(message)) {}

const char* InitializeOperationCanceledException::SourceName(CancelSource source) {
    switch (source) {
    case CancelSource::Loading:
        return "Loading";
    case CancelSource::AppForceUpdate:
        return "AppForceUpdate";
    case CancelSource::BackendLoginFail:
        return "BackendLoginFail";
    case CancelSource::AssetBundles:
        return "AssetBundles";
    }
    // Reached only by a value cast from outside the enumeration, as the four cases return first.
    return "";
}

} // namespace Brasswick::Core
