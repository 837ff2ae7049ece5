#pragma once
// The yes/no dialog the backend client shows when the platform account is already linked to
// another player (template "OverlayAccountAlreadyLinked"): yes keeps the other player's cloud
// save, no keeps the current one. Everything but the titled initialisation is YesNoOverlay's:
// the two buttons with their callbacks, each followed by dismissal, and the back key as no.
#include <string_view>

#include "engine/core/ComponentRegistry.h"
#include "ui/core/ViewBase.h"

namespace Brasswick::Core {

class AccountAlreadyLinked : public Engine::ComponentImpl<AccountAlreadyLinked, UI::YesNoOverlay> {
public:
    static constexpr const char* TemplateName = "OverlayAccountAlreadyLinked";

    using UI::YesNoOverlay::Initialize;
    void Initialize(std::string_view title, std::string_view description) override;

    ENGINE_JSON_FIELDS(AccountAlreadyLinked, UI::YesNoOverlay)
};

} // namespace Brasswick::Core
