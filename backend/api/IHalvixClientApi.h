#pragma once
// The game's whole view of the backend: one asynchronous call per endpoint,
// and two events that report failures. A call's task gives none when the
// call was refused before sending (misuse, reported through
// OnExceptionOccured); server and network failures arrive as the result's
// BackendError, reported through OnErrorOccured as well.
#include "backend/api/BackendError.h"
#include "backend/api/BackendException.h"
#include "backend/api/ClientEndpoints.h"
#include "backend/api/ClientModels.h"
#include "engine/core/Delegate.h"
#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"

#include <memory>

namespace Brasswick::Core::Halvix {

class IHalvixClientApi {
public:
    using ExceptionHandler = Engine::Delegate<void(const Common::BackendException&)>;
    using ErrorHandler = Engine::Delegate<void(std::shared_ptr<Common::BackendError>)>;

    virtual ~IHalvixClientApi() = default;

    virtual void AddOnExceptionOccured(const ExceptionHandler& handler) = 0;
    virtual void RemoveOnExceptionOccured(const ExceptionHandler& handler) = 0;
    virtual void AddOnErrorOccured(const ErrorHandler& handler) = 0;
    virtual void RemoveOnErrorOccured(const ErrorHandler& handler) = 0;

#define HALVIX_CLIENT_DECLARE_(method, endpoint, Request, Result, kind)         \
    virtual Engine::Task<std::shared_ptr<Client::Models::Result>> method(      \
        std::shared_ptr<Client::Models::Request> request) = 0;
    HALVIX_CLIENT_ENDPOINTS(HALVIX_CLIENT_DECLARE_)
#undef HALVIX_CLIENT_DECLARE_
};
ENGINE_INTERFACE(IHalvixClientApi);

} // namespace Brasswick::Core::Halvix
