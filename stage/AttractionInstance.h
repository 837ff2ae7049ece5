#pragma once
// A nest on the stage: a commander bound to one generator of the economy,
// whose units are the nest's dragons. When the stage creates it, it puts up
// its background, its in-world panel and its model (loaded from the archive
// "attraction_models"), finds the pedestals inside the model and seats each
// dragon on the first free one, turned to face the middle of the stage; a
// nest on the right of the stage mirrors its model and pedestals.
//
// While the level runs it keeps the model's state and the dragons' idle in
// step with the generator, turns the panel's requests into economy calls
// (collect, buy) and choreographer sequences (buy, upgrade, automate), and
// reacts to the generator's unit targets, its automation and the arrival of
// its first egg.
//
// The green-dragon nest and the royal lagoon are variants without generator,
// model or panel: they take the pedestals found below them and park a dragon
// that has no slot of their kind on their hidden pedestal.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/ui/Canvas.h"
#include "gameplay/CommanderInstanceBase.h"
#include "gameplay/ActionEnum.h"
#include "stage/AttractionData.h"
#include "stage/AttractionModel.h"
#include "stage/PedestalInstance.h"
#include "stage/StageInstanceParams.h"

namespace Ticwork {
class AutomateGeneratorPlayerEvent;
class CurrencyChangedEvent;
class GeneratorUnitTargetHitEvent;
class ICurrencyManager;
class IDependencyContainer;
class IEventManager;
} // namespace Ticwork
namespace Ticwork::Cindervale {
class CindervaleAudioService;
}
namespace Brasswick::Core {
class CameraService;
class IAssetBundleService;
class CindervaleAnalyticsService;
namespace Rendering {
class RenderingService;
}
} // namespace Brasswick::Core
namespace Brasswick::UI {
class CindervaleUIService;
}

namespace Cindervale {

class AttractionListViewItemGameplay;
class CindervaleDatabaseService;
class CindervaleImageService;
class CindervaleUserService;
class DragonInstance;
class IStageChoreography;
class TicworkService;

class AttractionInstance : public Engine::ComponentImpl<AttractionInstance, Brasswick::Core::Objects::CommanderInstanceBase> {
public:
    using eAttractionType = AttractionData::eAttractionType;
    using eFacing = ActionEnum::eFacing;
    using eAttractionState = ::Cindervale::AttractionModel::eAttractionState;

    static constexpr const char* kModelBundleName = "attraction_models";

    // Template-set. Pedestals: those below the model's parent once a model is loaded.
    std::vector<Engine::Ref<PedestalInstance>> Pedestals;
    std::string PromotionSortingLayerName = "GameplayOverlay";
    std::string DemotionSortingLayerName = "Gameplay";
    std::string DemotionSortingLayerUIName = "GameplayUI";
    Engine::Ref<Engine::Transform> BackgroundParent;
    Engine::Ref<Engine::Transform> LeftModelParent;
    Engine::Ref<Engine::Transform> RightModelParent;
    Engine::Ref<Engine::Transform> LeftUIParent;
    Engine::Ref<Engine::Transform> RightUIParent;
    Engine::AssetRef<Engine::Template> UITemplateLeft;
    Engine::AssetRef<Engine::Template> UITemplateRight;
    Engine::Ref<Engine::Canvas> UICanvas;
    Engine::Ref<Engine::Transform> TradeParent;
    Engine::Ref<Engine::Transform> AdParent;

    // Run-time: the loaded model (none without attraction data or when it failed to load)
    // and the panel (none when the entry spawns no UI).
    Engine::Ref<::Cindervale::AttractionModel> AttractionModel;
    Engine::Ref<AttractionListViewItemGameplay> UIInstance;

    // The entry as a nest entry; null for an entry of another kind.
    std::shared_ptr<AttractionInstanceParams> AttractionParams() const;
    // Regular for an entry of another kind.
    eAttractionType AttractionType() const;
    bool IsLeft() const;
    std::shared_ptr<Ticwork::IGeneratorEntity> Generator() const;
    const std::vector<Engine::Ref<DragonInstance>>& Dragons() const { return dragons; }
    // The nest's first dragon; null when it has none.
    DragonInstance* GetCommonDragon() const;
    eFacing DragonFacing() const { return dragonFacing; }
    // The nest's generator is bought / can be bought now; false without a generator.
    bool IsPurchased() const;
    bool CanPurchase() const;

    Engine::Task<void> Initialize() override;
    void UpdateCommander() override;
    Engine::Task<void> SpawnUnits() override;
    void AddUnit(Brasswick::Core::Objects::UnitInstanceBase& unit) override;
    void ParentUnit(Brasswick::Core::Objects::UnitInstanceBase& unit) override;
    void SetName() override;
    void DestoryUnits() override;

    // Seats every dragon on its pedestal and shows it: obtained when the nest is bought,
    // or when it is buyable and the dragon is a common egg.
    void WarpDragonsToPedestals();
    // Queues a flight for every dragon, without camera override; with `showGameplay`
    // the gameplay screen shows and the camera first jumps to the nest.
    void SendDragonsToPedestals(bool showGameplay);

    // The model follows the generator: automated, bought, or not started with or without
    // a hatched common dragon.
    void SetModelState(const std::shared_ptr<Ticwork::IGeneratorEntity>& generator);
    void DragonEggLanded(DragonInstance& dragon);
    void OnStateAnimationComplete(eAttractionState state);

    // The panel's requests.
    void OnCollected();
    void PurchaseAttraction();
    void OnUpgradeAttraction();

    // Generator and currency events.
    void OnGeneratorTargetHit(Ticwork::GeneratorUnitTargetHitEvent& event);
    void OnAutomateGenerator(Ticwork::AutomateGeneratorPlayerEvent& event);
    void OnCurrencyChanged(Ticwork::CurrencyChangedEvent& event);

    void ShowUI(bool show);
    // Lifts the nest (dragons, panel canvas, model) above the upgrade scrim, or puts it back.
    void SetSortingLayer(bool promote);
    // Ends the subscriptions of the nest and of its panel; also on destruction.
    void Cleanup();

    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<AttractionInstance>& fields);

    ENGINE_JSON_FIELDS(AttractionInstance, Brasswick::Core::Objects::CommanderInstanceBase, Pedestals,
                       PromotionSortingLayerName, DemotionSortingLayerName, DemotionSortingLayerUIName,
                       BackgroundParent, LeftModelParent, RightModelParent, LeftUIParent, RightUIParent,
                       UITemplateLeft, UITemplateRight, UICanvas, TradeParent, AdParent)

protected:
    void Awake() override;
    void OnTeardown() override;
    // Background, panel and model of a regular nest on the side chosen at initialisation,
    // then the pedestals of the model.
    virtual Engine::Task<void> InstantiateComponents();
    void InstantiateUI(const std::shared_ptr<Ticwork::IGeneratorData>& generatorData, const Engine::Template* panelTemplate,
                       Engine::Transform* panelParent);
    Engine::Task<void> InstantiateModel(Engine::Transform* modelParent);
    void CollectPedestals(Engine::Transform* root);
    // A pedestal left of the stage's middle turns its dragon Right; any other is mirrored
    // and its dragon faces Left. `mirrorPedestal` false keeps the pedestal as it is.
    void SetDragonFacing(PedestalInstance& pedestal, DragonInstance& dragon, bool mirrorPedestal);
    // Puts the dragon under the pedestal, shown or hidden as the pedestal says.
    void SeatOn(PedestalInstance& pedestal, DragonInstance& dragon, bool mirrorPedestal);
    PedestalInstance* FirstFreePedestal() const;
    IStageChoreography* Choreography() const;
    void RegisterGeneratorEvents();
    // Tops the common egg's card up to its first upgrade; once per nest in a run of the app.
    void TopUpCommonEgg(DragonInstance& common);

    std::vector<Engine::Ref<DragonInstance>> dragons;
    eFacing dragonFacing = eFacing::Right;
    std::shared_ptr<Ticwork::IDependencyContainer> _dependencyContainer;
    std::shared_ptr<Ticwork::ICurrencyManager> _currencyManager;
    std::shared_ptr<Ticwork::IEventManager> _eventManager;
    std::shared_ptr<Ticwork::IGeneratorEntity> subscribedGenerator;
    bool toppingUp = false;
    // The side's parts, chosen at initialisation.
    const Engine::Template* chosenBackground = nullptr;
    const Engine::Template* chosenPanel = nullptr;
    Engine::Ref<Engine::Transform> chosenPanelParent;
    Engine::Ref<Engine::Transform> chosenModelParent;

    std::shared_ptr<Brasswick::Core::CameraService> cameraService;
    std::shared_ptr<CindervaleDatabaseService> databaseService;
    std::shared_ptr<CindervaleImageService> imageService;
    std::shared_ptr<Brasswick::Core::Rendering::RenderingService> renderingService;
    Engine::Ref<TicworkService> ticworkService;
    Engine::Ref<Ticwork::Cindervale::CindervaleAudioService> audioService;
    Engine::Ref<Brasswick::UI::CindervaleUIService> uiService;
    std::shared_ptr<Brasswick::Core::IAssetBundleService> assetBundleService;
    std::shared_ptr<CindervaleUserService> userService;
    std::shared_ptr<Brasswick::Core::CindervaleAnalyticsService> analyticsService;
};
ENGINE_CLASS(AttractionInstance, Brasswick::Core::Objects::CommanderInstanceBase);

// The green-dragon nest at the top of the stage: hovers its dragons higher, takes every
// pedestal below it and shows no panel or model. Its night object shows at night.
class AttractionInstanceAscension
    : public Engine::ComponentImpl<AttractionInstanceAscension, AttractionInstance> {
public:
    Engine::Ref<Engine::GameObject> NightTimeObject;

    void ParentUnit(Brasswick::Core::Objects::UnitInstanceBase& unit) override;
    void SetName() override;
    void SetTimeOfDay(bool isDay);

    ENGINE_JSON_FIELDS(AttractionInstanceAscension, AttractionInstance, NightTimeObject)

protected:
    Engine::Task<void> InstantiateComponents() override;
    // Hover height, landing effect and night object of the variant.
    virtual void PreparePedestals();
};
ENGINE_CLASS(AttractionInstanceAscension, AttractionInstance);

// The royal lagoon: the same seating as the green-dragon nest, its pedestals as they are.
class AttractionInstanceLagoon : public Engine::ComponentImpl<AttractionInstanceLagoon, AttractionInstanceAscension> {
public:
    void SetName() override;
    ENGINE_JSON_FIELDS(AttractionInstanceLagoon, AttractionInstanceAscension)

protected:
    void PreparePedestals() override;
};
ENGINE_CLASS(AttractionInstanceLagoon, AttractionInstanceAscension);

} // namespace Cindervale
