#pragma once
// The rate-the-game prompt: Show opens the framework dialog "OverlayRateApp" (the settings
// dialog's rate button and the cut-scene action that asks for a rating call it); the dialog's
// rate button calls ShowRateInStore, which opens the configured store page and records the
// analytics event "rateGame" whether or not the page could be opened. Main thread only.
#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "kernel/InjectAttribute.h"
#include "cutscenes/tasks/CutsceneCollaborators.h"

namespace Brasswick::UI {
class CindervaleUIService;
}

namespace Brasswick::Core {

class AnalyticsService;
class NetworkService;

class RateAppService : public ::Cindervale::IRateAppPrompt {
public:
    static constexpr const char* kOverlayName = "OverlayRateApp";

    void Show() override;
    void ShowRateInStore();

    void SetDependencies(Engine::Ref<UI::CindervaleUIService> uiService, std::shared_ptr<AnalyticsService> analytics,
                         std::shared_ptr<NetworkService> network);

    static void DeclareInjectedFields(InjectedFields<RateAppService>& fields);

private:
    Engine::Ref<UI::CindervaleUIService> _uiService;
    std::shared_ptr<AnalyticsService> _analyticsService;
    std::shared_ptr<NetworkService> _networkService;
};
ENGINE_CLASS(RateAppService, ::Cindervale::IRateAppPrompt);

} // namespace Brasswick::Core
