#include "kernel/MessengerHelper.h"

#include "engine/core/Scene.h"
#include "kernel/Messenger.h"

namespace Brasswick::Core {

// A copy listens on its own once it wakes.
MessengerHelper::MessengerHelper(const MessengerHelper& other) : Engine::ComponentImpl<MessengerHelper, BaseBehaviour>(other) {}

MessengerHelper::~MessengerHelper() {
    StopListening();
}

void MessengerHelper::Awake() {
    if (_listenerId == 0)
        _listenerId = Engine::SceneManager::AddSceneLoadedListener(
            [](Engine::Scene, Engine::LoadSceneMode) { Messenger::Cleanup(); });
}

void MessengerHelper::OnTeardown() {
    BaseBehaviour::OnTeardown();
    StopListening();
}

void MessengerHelper::StopListening() {
    if (_listenerId != 0)
        Engine::SceneManager::RemoveListener(_listenerId);
    _listenerId = 0;
}

} // namespace Brasswick::Core
