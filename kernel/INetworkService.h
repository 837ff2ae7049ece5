#pragma once
// What gameplay needs of the peer network service: word that a level's
// gameplay began (the service sends its "EnterFight" peer message; nothing
// waits for it). The network service implements it; bind it with its
// interfaces so the level choreographer's field finds it.
#include "engine/core/TypeRegistry.h"

namespace Brasswick::Core {

class INetworkService {
public:
    virtual ~INetworkService() = default;
    virtual void EnterGameplay() = 0;
};
ENGINE_INTERFACE(INetworkService);

} // namespace Brasswick::Core
