#pragma once
// The in-process backend for developer starts: every login answers with the
// one player "simulation" whose user data come from a local map kept in a
// preference entry between runs, written to disk after every change; the time endpoint answers with the device
// clock and every other endpoint at once with an empty result. Every task it
// hands back is already completed. It checks no title id or session and
// never raises its error events.
#include "backend/SimulatedUserProgress.h"
#include "backend/api/ApiEvent.h"
#include "backend/api/IHalvixClientApi.h"
#include "engine/io/Preferences.h"
#include "engine/core/TypeRegistry.h"

#include <map>
#include <memory>
#include <string>

namespace Brasswick::Core::Halvix {

class HalvixClientApiSimulator : public IHalvixClientApi {
public:
    // The default preference store and the current simulated prefix.
    HalvixClientApiSimulator();
    // Reads the entry "<prefix>_user_data_dict" of `prefs` once, here.
    HalvixClientApiSimulator(Engine::Preferences& prefs, std::string prefix);

    void AddOnExceptionOccured(const ExceptionHandler& handler) override { _onExceptionOccured.Add(handler); }
    void RemoveOnExceptionOccured(const ExceptionHandler& handler) override { _onExceptionOccured.Remove(handler); }
    void AddOnErrorOccured(const ErrorHandler& handler) override { _onErrorOccured.Add(handler); }
    void RemoveOnErrorOccured(const ErrorHandler& handler) override { _onErrorOccured.Remove(handler); }

#define HALVIX_SIMULATOR_OVERRIDE_(method, endpoint, Request, Result, kind) \
    Engine::Task<std::shared_ptr<Client::Models::Result>> method(           \
        std::shared_ptr<Client::Models::Request> request) override;
    HALVIX_CLIENT_ENDPOINTS(HALVIX_SIMULATOR_OVERRIDE_)
#undef HALVIX_SIMULATOR_OVERRIDE_

    const std::map<std::string, std::string>& UserDataDict() const { return _userDataDict; }
    const std::string& Prefix() const { return _prefix; }

protected:
    // Nothing calls these: the simulator reports no failures.
    virtual void OnOnErrorOccured(std::shared_ptr<Common::BackendError> error);
    virtual void OnOnExceptionOccured(const Common::BackendException& exception);

private:
    std::shared_ptr<Client::Models::LoginResult> CreateLoginResponse() const;

    Engine::Preferences& _prefs;
    std::string _prefix;
    Common::ApiEvent<const Common::BackendException&> _onExceptionOccured;
    Common::ApiEvent<std::shared_ptr<Common::BackendError>> _onErrorOccured;
    std::map<std::string, std::string> _userDataDict;
};
ENGINE_CLASS(HalvixClientApiSimulator, IHalvixClientApi);

} // namespace Brasswick::Core::Halvix
