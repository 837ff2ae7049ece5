/*
 * Fills two dropdowns, one with cut-scene graphs and one with dragon ids, and turns a click on
 * either button into playback of the chosen entry. Awake starts both fills: the dragons at once
 * from the content database, the graphs when the archive load completes. A click reads the chosen
 * text back and looks it up, in nisMap or in the database, so the text of an entry is its key. The
 * framework managers arrive separately through Initialize and serve only the dragon path.
 */
#include "tools/debug/DebugNISPreviewTool.h"

#include "cutscenes/NISService.h"
#include "economy/ICharacter.h"
#include "economy/ICurrencyManager.h"
#include "economy/IUpgradeableCurrency.h"
#include "engine/core/Log.h"
#include "engine/io/Preferences.h"
#include "game/content/CindervaleDatabaseService.h"
#include "idle/DependencyContainer.h"
#include "idle/RarityData.h"
#include "idle/StaticDataManager.h"
#include "kernel/CategoryEnums.h"
#include "kernel/IAssetBundleService.h"
#include "kernel/InjectAttribute.h"
#include "kernel/Utilities.h"
#include "stage/DragonData.h"
#include "ui/hud/CindervaleUIService.h"

namespace Cindervale {

using Brasswick::UI::CindervaleUIService;
using Brasswick::UI::UIService;

// The services are optional, so the panel can wake where some are absent; the methods below test
// for null and skip the part that needs the service.
void DebugNISPreviewTool::DeclareInjectedFields(Engine::InjectedFields<DebugNISPreviewTool>& fields) {
    const Engine::InjectOptions optional{.isPrivate = true, .optional = true};
    fields.Inject("_uiService", &DebugNISPreviewTool::_uiService, optional);
    fields.Inject("_nisService", &DebugNISPreviewTool::_nisService, optional);
    fields.Inject("_databaseService", &DebugNISPreviewTool::_databaseService, optional);
    fields.Inject("_assetBundleService", &DebugNISPreviewTool::_assetBundleService, optional);
}

void DebugNISPreviewTool::Awake() {
    CanvasDebugTool::Awake();
    Brasswick::Core::Utilities::ResolveDependencies(this, true);
    Engine::BindClick(_button.Get(), this, &DebugNISPreviewTool::HandleButtonClick);
    Engine::BindClick(_hatchButton.Get(), this, &DebugNISPreviewTool::HatchDragon);
    // Starts the fill and keeps its task in a field. Awake does not wait for it, so the cut-scene
    // list can still be empty when the panel first shows.
    _populating = PopulateNISList();
    if (Engine::Dropdown* dragons = DragonSelector.Get()) {
        std::vector<std::string> ids;
        if (_databaseService && _databaseService->Dragons)
            for (const auto& dragon : _databaseService->Dragons->GetAllObjects())
                if (dragon) ids.push_back(dragon->MetadataId);
        dragons->ClearOptions();
        dragons->AddOptions(ids);
        dragons->SetValueWithoutNotify(0);
    }
}

Engine::Task<void> DebugNISPreviewTool::PopulateNISList() {
    // Taken before the load suspends: the panel may be destroyed while the archive answers, so
    // after the await its members are reached only through this handle, once checked.
    Engine::Ref<DebugNISPreviewTool> self(this);
    if (Engine::Dropdown* list = NISSelector.Get()) list->ClearOptions();
    nisMap.clear();
    std::shared_ptr<Brasswick::Core::IAssetBundleService> archives = _assetBundleService;
    if (!archives) co_return;
    auto graphs = co_await archives->GetAllAssetsAsync<Engine::StateMachineGraph>(GraphBundle);
    if (!self || !graphs) co_return;
    std::vector<std::string> names;
    for (const auto& graph : *graphs) {
        if (!graph) continue;
        const std::string name = graph->DisplayName();
        // The first graph of a name wins and the name is listed once: graphs A, B, A give the
        // entries A and B, with A mapped to the first graph, so list and map stay in step.
        if (self->nisMap.emplace(name, graph).second) names.push_back(name);
    }
    if (Engine::Dropdown* list = self->NISSelector.Get()) {
        list->AddOptions(names);
        list->SetValueWithoutNotify(0);
    }
}

void DebugNISPreviewTool::Initialize(std::shared_ptr<Ticwork::IDependencyContainer> container, bool active) {
    currencyManager = ::Ticwork::ResolveOrNull<Ticwork::ICurrencyManager>(container);
    staticDataManager = ::Ticwork::ResolveOrNull<Ticwork::IStaticDataManager>(container);
    Toggle(active);
}

void DebugNISPreviewTool::HandleButtonClick() {
    Engine::Dropdown* list = NISSelector.Get();
    if (list == nullptr || list->options().empty()) return;
    // A negative value counts as the first entry and one past the end is refused by the next test:
    // with three options, -1 picks entry 0 and 3 returns.
    const std::size_t chosen = static_cast<std::size_t>(std::max(0, list->value()));
    if (chosen >= list->options().size()) return;
    const std::string name = list->options()[chosen].text;
    // Stored before the lookup, so the name is remembered even when no graph is found for it.
    Engine::Preferences::Default().SetString(LastNISPreference, name);
    auto found = nisMap.find(name);
    if (found == nisMap.end()) return;
    if (CindervaleUIService* ui = _uiService.Get()) {
        ui->DismissOverlay(UIService::eBaseOverlayTypes::OverlayDebug);
        ui->DismissOverlay(UIService::eBaseOverlayTypes::OverlaySettings);
        ui->ActivateView(UIService::eBaseViewTypes::Gameplay);
    }
    if (NISService* nis = _nisService.Get()) nis->BeginStateMachine(found->second, nullptr);
}

void DebugNISPreviewTool::HatchDragon() {
    Engine::Dropdown* list = DragonSelector.Get();
    if (list == nullptr || list->options().empty()) return;
    const std::size_t chosen = static_cast<std::size_t>(std::max(0, list->value()));
    if (chosen >= list->options().size()) return;
    const std::string id = list->options()[chosen].text;
    std::shared_ptr<DragonData> dragon =
        _databaseService && _databaseService->Dragons ? _databaseService->Dragons->FetchObject(id) : nullptr;
    if (!dragon) {
        Engine::Log::Error("Unable to find dragon with metadataId: " + id);
        return;
    }
    std::shared_ptr<Ticwork::ICharacterData> character =
        staticDataManager ? staticDataManager->GetData<Ticwork::ICharacterData>(dragon->MetadataId) : nullptr;
    // The dragon was fetched from the database service, so a non-null dragon implies a non-null
    // service and no further test is needed here.
    std::shared_ptr<Ticwork::IUpgradeableCurrency> card =
        currencyManager ? currencyManager->GetCurrency<Ticwork::IUpgradeableCurrency>(
                              _databaseService->CurrencyIdFromUpgradeableId(dragon->MetadataId))
                        : nullptr;
    // A gap anywhere in this chain, be it no manager, no card or no rarity, leaves legendary false
    // and selects the ordinary presentation.
    std::shared_ptr<Ticwork::IRarityData> rarity = card ? card->rarityData() : nullptr;
    const bool legendary =
        rarity && CategoryEnums::RarityFromString(rarity->id()) ==
                      CategoryEnums::eCharacterRarityCategory::shrd_character_legendary;
    CindervaleUIService* ui = _uiService.Get();
    if (ui == nullptr) return;
    const auto overlay = legendary ? CindervaleUIService::eOverlayTypes::OverlayLegendaryDragonPresentation
                                   : CindervaleUIService::eOverlayTypes::OverlayNewDragonPresentation;
    // Stays null when ShowOverlay throws; the cast below then gives null and the presentation
    // steps are skipped, while the debug and settings overlays are still dismissed.
    Brasswick::UI::OverlayBase* shown = nullptr;
    try {
        shown = ui->ShowOverlay(overlay, "", "", {}, false, false, Brasswick::UI::UILayer::eUILayer::Overlay);
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("[DebugNISPreviewTool] ") + e.what());
    }
    if (auto* presentation = dynamic_cast<INewDragonPresentation*>(shown)) {
        presentation->SetDetails(character, dragon);
        presentation->InitializeTicwork();
        presentation->HatchEgg(false);
    }
    ui->DismissOverlay(UIService::eBaseOverlayTypes::OverlayDebug);
    ui->DismissOverlay(UIService::eBaseOverlayTypes::OverlaySettings);
}

ENGINE_COMPONENT(DebugNISPreviewTool);

} // namespace Cindervale
