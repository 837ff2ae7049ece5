#pragma once
// The dialogs the live-event settings need of the game's UI service: close
// every open dialog (an event ended) and show a text dialog.
#include <string>

#include "engine/core/TypeRegistry.h"

namespace Cindervale {

class IOverlayPresenter {
public:
    virtual ~IOverlayPresenter() = default;
    virtual void DismissActiveOverlays() = 0;
    // The dialog of that name on the overlay layer, not permanent.
    virtual void ShowOverlay(const std::string& overlayName, const std::string& title, const std::string& body) = 0;
};
ENGINE_INTERFACE(IOverlayPresenter);

} // namespace Cindervale
