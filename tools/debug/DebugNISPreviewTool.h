#pragma once
// A developer panel of the debug overlay: it starts a chosen cut-scene graph at
// once, or plays the hatching presentation of a chosen dragon, so designers can
// look at them without reaching them in play. The cut-scene list holds every
// graph of the archive "nis_activation" by its name (graphs are named after
// their asset), filled once the archive has answered.
#include <map>
#include <memory>
#include <string>

#include "collection/INewDragonPresentation.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/graph/StateMachineGraph.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "tools/debug/CanvasDebugTool.h"

namespace Ticwork {
class ICurrencyManager;
class IDependencyContainer;
class IStaticDataManager;
} // namespace Ticwork
namespace Brasswick::Core {
class IAssetBundleService;
}
namespace Brasswick::UI {
class CindervaleUIService;
}

namespace Cindervale {

class CindervaleDatabaseService;
class DragonData;
class NISService;

class DebugNISPreviewTool
    : public Engine::ComponentImpl<DebugNISPreviewTool, Ticwork::Tools::Common::Debug::CanvasDebugTool> {
public:
    // The preference the debug launcher keeps the last cut-scene under.
    static constexpr const char* LastNISPreference = "DebugLauncher.LastNIS";
    static constexpr const char* GraphBundle = "nis_activation";

    Engine::Ref<Engine::Dropdown> NISSelector;
    Engine::Ref<Engine::Dropdown> DragonSelector;
    Engine::Ref<Engine::Button> _button;
    // Plays the chosen dragon's hatching presentation.
    Engine::Ref<Engine::Button> _hatchButton;
    ENGINE_JSON_BASE(DebugNISPreviewTool, NISSelector, DragonSelector, _button, _hatchButton)

    // Cut-scene names to their graphs.
    std::map<std::string, std::shared_ptr<const Engine::StateMachineGraph>> nisMap;

    static void DeclareInjectedFields(Engine::InjectedFields<DebugNISPreviewTool>& fields);

    // Resolves the framework's currency and static-data managers, then shows or hides the panel.
    void Initialize(std::shared_ptr<Ticwork::IDependencyContainer> container, bool active) override;
    // Starts the chosen cut-scene (and remembers its name as the last one).
    virtual void HandleButtonClick();
    // Plays the chosen dragon's hatching presentation.
    void HatchDragon();

    // Fills the cut-scene list from the archive's graphs; completes when it has.
    Engine::Task<void> PopulateNISList();

protected:
    // Injection, the two buttons, the lists.
    void Awake() override;

private:
    Engine::Ref<Brasswick::UI::CindervaleUIService> _uiService;
    Engine::Ref<NISService> _nisService;
    std::shared_ptr<CindervaleDatabaseService> _databaseService;
    std::shared_ptr<Brasswick::Core::IAssetBundleService> _assetBundleService;
    std::shared_ptr<Ticwork::ICurrencyManager> currencyManager;
    std::shared_ptr<Ticwork::IStaticDataManager> staticDataManager;
    Engine::Task<void> _populating;
};
ENGINE_CLASS(DebugNISPreviewTool, Ticwork::Tools::Common::Debug::CanvasDebugTool);

} // namespace Cindervale
