#pragma once
// What a level start needs of the advertising service: loading an
// interstitial ahead, so one is ready when the level ends. The advertising
// service implements it; bind it with its interfaces so the level
// choreographer's field finds it. Unbound, nothing is preloaded.
#include "engine/core/TypeRegistry.h"

namespace Brasswick::Core {

class IInterstitialPreload {
public:
    virtual ~IInterstitialPreload() = default;
    virtual void PreloadInterstitial() = 0;
};
ENGINE_INTERFACE(IInterstitialPreload);

} // namespace Brasswick::Core
