#pragma once
// Small steps the day's phases share when they drive screens and dialogs.
#include <functional>
#include <string>

#include "engine/core/Delegate.h"
#include "engine/ui/Button.h"
#include "ui/core/UIService.h"
#include "ui/core/ViewBase.h"

namespace Cindervale::AscensionUiSteps {

// Runs `then` once the view has finished activating: at once when it has no opening
// timeline playing (the activation already completed), else when the timeline ends.
void WhenActivated(Brasswick::UI::ViewBase* view, std::function<void()> then);
// Shows the overlay on the overlay layer with empty texts; a template that cannot be loaded
// is logged and answers null.
Brasswick::UI::OverlayBase* TryShowOverlay(Brasswick::UI::UIService* ui, const std::string& overlay,
                                           Brasswick::UI::UIService::DismissCallback onDismissed = {});


} // namespace Cindervale::AscensionUiSteps
