#pragma once
// The game's receiving end of reward flights: the component the game's views put on their
// targets. It behaves as the framework recipient; the game's reward launches fly only to
// recipients of this class.
#include "gameplay/LaunchAtTargetUIRecipient.h"

namespace Cindervale {

class CindervaleLaunchAtTargetUIRecipient
    : public Engine::ComponentImpl<CindervaleLaunchAtTargetUIRecipient, Brasswick::UI::LaunchAtTargetUIRecipient> {
public:
    ENGINE_JSON_BASE(CindervaleLaunchAtTargetUIRecipient, TargetType, LaunchTargetTransform)
};
ENGINE_CLASS(CindervaleLaunchAtTargetUIRecipient, Brasswick::UI::LaunchAtTargetUIRecipient);

} // namespace Cindervale
