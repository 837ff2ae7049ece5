#pragma once
// Empties the message bus whenever a scene finishes loading, for as long as a
// scene holds one of these.
#include "kernel/BaseBehaviour.h"

namespace Brasswick::Core {

class MessengerHelper : public Engine::ComponentImpl<MessengerHelper, BaseBehaviour> {
public:
    MessengerHelper() = default;
    MessengerHelper(const MessengerHelper& other);
    ~MessengerHelper() override;

    void Awake() override;
    void OnTeardown() override;

private:
    void StopListening();

    int _listenerId = 0;
};
ENGINE_CLASS(MessengerHelper, BaseBehaviour);

} // namespace Brasswick::Core
