#pragma once
// The welcome-back dialog ("OverlayWelcomeBack"): what the automated nests earned while the
// player was away, with an offer to double it by watching an advertisement. The bridge shows
// it and hands it the amount (again for every catch-up while it is open: the amounts add up).
// A completed advertisement grants the sum once more in the stage's currency, flies a stream
// of coins from the dialog to the stage-currency counter when there is a target and a coin
// effect, and closes the dialog; the doubling is granted at most once per dialog, however
// often the yes button is pressed. While the advertisement runs the buttons do not answer;
// its end, a close or a failure gives them back (a failure also opens "OverlayAdFailed").
// Every way of closing logs "videoAdWindowClosed". Main thread only.
#include "game/main/IWelcomeBackOverlay.h"
#include "ui/core/ViewBase.h"

#include "kernel/InjectAttribute.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"

#include <memory>
#include <vector>

namespace Brasswick::Core {
class AdService;
class AnalyticsService;
namespace Rendering {
class RenderingService;
}
} // namespace Brasswick::Core
namespace Brasswick::UI {
class CindervaleUIService;
class UICanvas;
} // namespace Brasswick::UI
namespace Cindervale {
class CindervaleImageService;
class LaunchAtTargetUIInstance;
class TicworkService;
} // namespace Cindervale

namespace Ticwork::Cindervale {

class WelcomeBackOverlay : public Engine::ComponentImpl<WelcomeBackOverlay, Brasswick::UI::YesNoOverlay>,
                           public ::Cindervale::IWelcomeBackOverlay {
public:
    static constexpr const char* kDescriptionTerm = "TXT_WELCOME_BACK_DESCRIPTION";
    static constexpr const char* kAdFailedOverlay = "OverlayAdFailed";

    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<WelcomeBackOverlay>& fields);

    // Where the flying coins start.
    Engine::Ref<Engine::Transform> CurrencyFlyFromTransform;
    // Not interactive while an advertisement runs.
    std::vector<Engine::Ref<Engine::Button>> Buttons;

    void Initialize() override;
    using YesNoOverlay::Initialize;
    // Adds the amount to the one shown, writes the sentence again and makes the coin effect
    // (once per dialog).
    void InitializeContent(double earned) override;
    // The yes button: the advertisement (nothing once the doubling was granted or the dialog closes).
    void SuccessSelected() override;
    void DismissSelected() override;

    void WatchAdSucceeded();
    void AdClosed();
    void WatchAdFailed();

    double EarnedInitial() const { return earnedInitial; }
    bool Granted() const { return _granted; }
    ::Cindervale::LaunchAtTargetUIInstance* CoinEffect() const { return _coinEffect.Get(); }

    ENGINE_JSON_FIELDS(WelcomeBackOverlay, Brasswick::UI::YesNoOverlay, CurrencyFlyFromTransform, Buttons)

private:
    static Engine::Task<void> GrantDoubling(Engine::Ref<WelcomeBackOverlay> self);
    void SetButtonsInteractable(bool interactable);
    void ShowText();
    void MakeCoinEffect();

    Engine::Ref<Brasswick::Core::AdService> _adService;
    std::shared_ptr<Brasswick::Core::AnalyticsService> _analyticsService;
    Engine::Ref<::Cindervale::TicworkService> _ticworkService;
    Engine::Ref<Brasswick::UI::CindervaleUIService> _uiService;
    std::shared_ptr<Brasswick::Core::Rendering::RenderingService> _renderingService;
    std::shared_ptr<::Cindervale::CindervaleImageService> _imageService;
    Engine::Ref<Brasswick::UI::UICanvas> _uiCanvas;

    double earnedInitial = 0;
    Engine::Ref<::Cindervale::LaunchAtTargetUIInstance> _coinEffect;
    bool _granted = false;
};
ENGINE_CLASS(WelcomeBackOverlay, ::Cindervale::IWelcomeBackOverlay);

} // namespace Ticwork::Cindervale
