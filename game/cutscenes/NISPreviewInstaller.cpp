/*
 * Sets up a small set of services and plays one cut-scene graph on them. InstallBindings fills the
 * container from the settings' templates and from plain service types. Run then resolves those
 * services and loads in a fixed order: archives, sprite atlases, the cut-scene database, the
 * content tables, and last the reference maps. Only after that does it enter the Gameplay state
 * and start the graph named by StartGraphName. The archive service is the one service Run insists
 * on; the others are passed over when they can't be resolved.
 */
#include "game/cutscenes/NISPreviewInstaller.h"

#include <stdexcept>

#include "assets/AssetBundleService.h"
#include "assets/CindervaleAudioService.h"
#include "assets/CindervaleImageService.h"
#include "assets/ImageService.h"
#include "cutscenes/NISService.h"
#include "device/GameNotificationService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/graph/StateMachineGraph.h"
#include "game/content/CindervaleDatabaseService.h"
#include "gameplay/GameplayService.h"
#include "gameplay/InputService.h"
#include "gameplay/RenderingService.h"
#include "kernel/CameraService.h"
#include "kernel/ConfigService.h"
#include "kernel/DiContainer.h"
#include "kernel/DiscStorageService.h"
#include "kernel/GameStateService.h"
#include "kernel/NetworkService.h"
#include "kernel/ObjectPoolService.h"
#include "kernel/RandomService.h"
#include "kernel/ResourceService.h"
#include "kernel/SystemService.h"
#include "ui/core/UICanvas.h"
#include "ui/hud/CindervaleUIService.h"

namespace Cindervale {

using namespace Brasswick::Core;

std::string NISPreviewInstaller::StartGraphName;

void NISPreviewInstaller::Awake() {
    // Set ahead of the base Awake, so that anything the base does there already sees it.
    LogDependencyErrors = false;
    ComponentInstaller::Awake();
}

void NISPreviewInstaller::InstallBindings() {
    // The bindings below read their templates from the settings, so nothing can be bound without
    // them.
    if (!_settings) throw std::runtime_error("[MainGameInstaller] Setup the settings before initialize the game");
    DestroyStrayCanvas();

    DiContainer& c = *Container;

    BindFromSlot<Brasswick::UI::UICanvas>(_settings->UITemplate, true, false);
    BindFromSlot<InputService>(_settings->InputServiceTemplate, false, false);
    c.Bind<SystemService>();
    c.Bind<ConfigService>();
    c.Bind<NetworkService>();
    c.Bind<ResourceService>();
    c.Bind<AssetBundles::AssetBundleService>(true);
    c.Bind<GameStateService>();
    c.Bind<CindervaleDatabaseService>(false, true);
    c.Bind<CindervaleImageService>(true, true);
    c.Bind<DiscStorageService>();
    BindFromSlot<CindervaleGameplayService>(_settings->GameplayServiceTemplate, true, true);
    c.Bind<RandomService>();
    c.Bind<CameraService>();
    c.Bind<Rendering::RenderingService>();
    {
        // The game's UI service has no template of its own here: a bare one.
        std::unique_ptr<Engine::GameObject> bare = Engine::GameObject::CreateDetached("CindervaleUIService");
        // The bare object belongs to this block and is destroyed at its end, so it serves as a
        // template only during this call.
        c.BindFromTemplate(bare->AddComponent<Brasswick::UI::CindervaleUIService>(), gameObject()->transform(), false, false, true);
    }
    c.BindFromNewObject<ObjectPoolService>();
    BindFromSlot<NISService>(_settings->NISTemplate, true, false);
    BindFromSlot<Ticwork::Cindervale::CindervaleAudioService>(_settings->AudioServiceTemplate,
                                                                                  false, true);
}

Engine::Task<void> NISPreviewInstaller::Run(std::string) {
    auto archives = DiContainer::Resolve<AssetBundles::AssetBundleService>(false);
    if (!archives) throw std::runtime_error("[NISPreviewInstaller] No asset archive service");
    // Names the definition this run does not use: if the current suffix is hightDefinitionSuffix
    // the result is lowDefinitionSuffix, and any other suffix gives hightDefinitionSuffix.
    const std::string skipped = ImageService::DefinitionSuffix() == ImageService::hightDefinitionSuffix
                                    ? ImageService::lowDefinitionSuffix
                                    : ImageService::hightDefinitionSuffix;
    co_await archives->InitializeBundles(false, skipped + "/");
    if (auto images = DiContainer::Resolve<CindervaleImageService>(false)) co_await images->LoadSpriteAtlases();
    if (auto nis = DiContainer::Resolve<NIS::INISService>(false)) co_await nis->BuildNISDb(nullptr);
    if (auto database = DiContainer::Resolve<CindervaleDatabaseService>(false)) {
        co_await database->BuildLevelDB(PreviewContentId);
        database->BuildUnitDB();
        co_await database->BuildAttractionDB(PreviewContentId);
        co_await database->BuildDragonDB(PreviewContentId);
        co_await database->BuildReferenceMaps();
    }
    // The state changes only after the awaited loads above, so whatever reacts to Gameplay finds
    // the content data already built.
    if (auto state = DiContainer::Resolve<GameStateService>(false)) state->SetState(GameStateService::eState::Gameplay);
    if (auto notifications = DiContainer::Resolve<CindervaleGameNotificationService>(false))
        co_await notifications->Initialize();
    // StartGraphName must be set before this point; when it is empty the preview stays loaded with
    // no graph running.
    if (!StartGraphName.empty()) co_await StartGraph(StartGraphName);
}

Engine::Task<void> NISPreviewInstaller::StartGraph(std::string graphName) {
    auto archives = DiContainer::Resolve<AssetBundles::AssetBundleService>(false);
    std::shared_ptr<const Engine::StateMachineGraph> graph;
    if (archives) graph = co_await archives->GetAsset<Engine::StateMachineGraph>(GraphBundle, graphName, true);
    NISService* nis = DiContainer::Resolve<NISService>(false).get();
    // A missing archive service leaves the graph null too, so this one check covers a missing
    // archive service, graph or cut-scene service.
    if (!graph || nis == nullptr) {
        Engine::Log::Error("[NISPreviewInstaller] No cut-scene " + graphName + " in " + GraphBundle + " to preview");
        co_return;
    }
    nis->BeginStateMachine(graph, nullptr);
    // Recorded only after the start call, so startedGraph() stays empty when the graph couldn't be
    // found.
    _startedGraph = graphName;
}

ENGINE_COMPONENT(NISPreviewInstaller);

} // namespace Cindervale
