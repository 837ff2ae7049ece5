/*
 * Lists the ids of the promo deal records in a dropdown and, on a click, activates the first live
 * deal whose staticDataId equals the selected text. The records come from the static data in the
 * container given to Initialize, the deals from the service injected in Awake, so an id can be
 * listed without a deal to match it.
 */
#include "tools/debug/CanvasDebugPromoDealTool.h"
#include "tools/debug/DebugGameServices.h"
#include "engine/ui/Button.h"
#include "tools/debug/DebugPanelSupport.h"

#include <string>

#include "idle/DependencyContainer.h"
#include "idle/StaticDataManager.h"
#include "store/promotions/CindervalePromoService.h"
#include "store/promotions/PromoDeal.h"
#include "store/promotions/PromoDealData.h"

namespace Ticwork::Tools::Common::Debug {

void CanvasDebugPromoDealTool::DeclareInjectedFields(
    Brasswick::Core::InjectedFields<CanvasDebugPromoDealTool>& fields) {
    // Being optional, the service may still be null after injection, which HandleButtonClick
    // checks for.
    fields.Inject("_promoDealService", &CanvasDebugPromoDealTool::_promoDealService,
                  Engine::InjectOptions{.optional = true});
}

void CanvasDebugPromoDealTool::Awake() {
    CanvasDebugTool::Awake();
    InjectGameServices(this, "promo deal panel");
    BindClick(_button.Get(), this, &CanvasDebugPromoDealTool::HandleButtonClick);
}

void CanvasDebugPromoDealTool::Initialize(std::shared_ptr<IDependencyContainer> dependencyContainer, bool active) {
    const std::shared_ptr<IStaticDataManager> staticData = ResolveOrNull<IStaticDataManager>(dependencyContainer);
    _dealData = staticData ? staticData->GetAllData<Ticwork::Cindervale::IPromoDealData>()
                           : std::vector<std::shared_ptr<Ticwork::Cindervale::IPromoDealData>>{};
    Toggle(active);
    // Without records ReplaceOptions is not reached, and the dropdown keeps the entries it had.
    if (_dealData.empty()) return;
    std::vector<std::string> ids;
    ids.reserve(_dealData.size());
    // A null record still adds an entry, an empty one. Selecting it does nothing, as
    // HandleButtonClick returns on an empty id.
    for (const auto& data : _dealData) ids.push_back(data ? data->id() : std::string());
    if (Engine::Dropdown* dropdown = _dropdown.Get()) ReplaceOptions(*dropdown, ids);
}

void CanvasDebugPromoDealTool::Cleanup() { _dealData.clear(); }

void CanvasDebugPromoDealTool::HandleButtonClick() {
    const std::string id = SelectedText(_dropdown.Get());
    Ticwork::Cindervale::CindervalePromoService* promotions = _promoDealService.Get();
    if (id.empty() || promotions == nullptr) return;
    for (const std::shared_ptr<Ticwork::Cindervale::PromoDeal>& deal : promotions->AllDeals()) {
        if (!deal || deal->staticDataId() != id) continue;
        deal->Activate();
        Engine::Log::Info("Debug: Activating Promo Deal " + id);
        // Ends at the first match; a later deal with the same id is not activated.
        return;
    }
}

ENGINE_COMPONENT(CanvasDebugPromoDealTool);

} // namespace Ticwork::Tools::Common::Debug
