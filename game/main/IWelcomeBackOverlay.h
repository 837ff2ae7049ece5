#pragma once
// What the bridge service needs of the welcome-back dialog: the amount the
// automated generators collected while the player was away.
#include "engine/core/TypeRegistry.h"

namespace Cindervale {

class IWelcomeBackOverlay {
public:
    virtual ~IWelcomeBackOverlay() = default;
    virtual void InitializeContent(double amount) = 0;
};
ENGINE_INTERFACE(IWelcomeBackOverlay);

} // namespace Cindervale
