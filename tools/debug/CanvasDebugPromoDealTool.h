#pragma once
// A developer panel that switches a promo deal on: the list holds the id of
// every promo deal record (read on each Initialize), and the button activates
// the deal of the current content with the selected id, as its trigger would,
// then says "Debug: Activating Promo Deal {id}" in the engine log. When the
// current content has no such deal nothing is activated and nothing logged.
//
// Main thread only.
#include <memory>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "kernel/InjectAttribute.h"
#include "tools/debug/CanvasDebugTool.h"

namespace Ticwork::Cindervale {
class CindervalePromoService;
class IPromoDealData;
} // namespace Ticwork::Cindervale

namespace Ticwork::Tools::Common::Debug {

class CanvasDebugPromoDealTool : public Engine::ComponentImpl<CanvasDebugPromoDealTool, CanvasDebugTool> {
public:
    // Set on the scene.
    Engine::Ref<Engine::Dropdown> _dropdown;
    Engine::Ref<Engine::Button> _button;

    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<CanvasDebugPromoDealTool>& fields);

    // Reads the promo deal records, shows or hides the panel and, when there
    // are records, lists their ids.
    void Initialize(std::shared_ptr<IDependencyContainer> dependencyContainer, bool active) override;
    // Drops the records.
    void Cleanup() override;
    // Activates the selected deal.
    virtual void HandleButtonClick();

    const std::vector<std::shared_ptr<Ticwork::Cindervale::IPromoDealData>>& dealData() const { return _dealData; }

    ENGINE_JSON_BASE(CanvasDebugPromoDealTool, _dropdown, _button)

protected:
    // Injects the promotion service and binds the button.
    void Awake() override;

    Engine::Ref<Ticwork::Cindervale::CindervalePromoService> _promoDealService;
    std::vector<std::shared_ptr<Ticwork::Cindervale::IPromoDealData>> _dealData;
};
ENGINE_CLASS(CanvasDebugPromoDealTool, CanvasDebugTool);

} // namespace Ticwork::Tools::Common::Debug
