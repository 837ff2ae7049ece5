#pragma once
// The model previewer's service, a developer tool that runs in a scene of its own: it lists the
// content's dragons and props, shows one dragon at a time at the world origin with the gameplay
// camera on it, plays any of its actions, hangs props on its bones, and flies it to a marker that
// follows taps on the world (and there again once the hatch presentation is over).
//
// A new load destroys the dragon on show (and a load overtaken by a newer one throws its own
// dragon away); the marker is made on first use and then only moved. Every failure is a logged
// error that leaves the previous state; a name that is no action or flight kind is ignored.
//
// The previewer scene's installer binds it from its template; the container ticks it. Main
// thread only.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cutscenes/SplineComponent.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/core/Transform.h"
#include "kernel/BaseBehaviour.h"
#include "kernel/InjectAttribute.h"
#include "kernel/LifecycleInterfaces.h"
#include "kernel/ObjectDatabase.h"
#include "kernel/PropData.h"
#include "stage/DragonData.h"
#include "stage/DragonInstance.h"
#include "tools/debug/DragonPreviewInstaller.h"
#include "kernel/LaunchTuningParams.h"
#include "stage/PedestalInstance.h"

namespace Engine {
class Camera;
}

namespace Cindervale {

class CindervaleDatabaseService;
class CindervaleGameplayCamera;
class CindervaleGameplayService;

class DebugModelPreviewService
    : public Engine::ComponentImpl<DebugModelPreviewService, Brasswick::Core::BaseBehaviour>,
      public IModelPreviewService,
      public Brasswick::Core::ITickable {
public:
    // Orthographic size of the gameplay camera, every frame.
    float CameraZoom = 3;
    // How far above its target the camera looks.
    float DragonYOffset = 2.5f;
    // The marker the dragon flies to.
    Engine::Ref<PedestalInstance> DragonFlyTargetTemplate;
    // Entrance paths of the layout; nothing here reads them.
    Engine::Ref<Brasswick::Core::NIS::SplineComponent> LeftSplineEntranceTemplate;
    Engine::Ref<Brasswick::Core::NIS::SplineComponent> RightSplineEntranceTemplate;

    ENGINE_JSON_BASE(DebugModelPreviewService, CameraZoom, DragonYOffset, DragonFlyTargetTemplate,
                     LeftSplineEntranceTemplate, RightSplineEntranceTemplate)

    // The dragon on show.
    Engine::Ref<::Cindervale::DragonInstance> DragonInstance;

    // The previewer keeps no selection between runs.
    static std::string LastDragon() { return {}; }
    static void SetLastDragon(const std::string&) {}
    static std::string LastProp() { return {}; }
    static void SetLastProp(const std::string&) {}

    // The content's dragons, then its props, under their metadata ids in the tables' order (the
    // lists are rebuilt; a repeated id throws the table's duplicate-key error).
    void PopulateMaps() override;
    void PopulateDragonList();
    void PopulatePropList();

    // The names the previewer offers, in order.
    std::vector<std::string> DragonNames() const;
    std::vector<std::string> PropNames() const;
    static const std::vector<std::string>& DragonAnimNames();
    static const std::vector<std::string>& FlightTunableNames();
    // The flight kind of that exact name, or none.
    static std::optional<LaunchTuningParams::eFlightType> ParseFlightType(const std::string& name);

    // Spawns the dragon of that id from the template at the origin, facing right or left, and
    // points the camera at it; runs on without being awaited ("Failed to load dragon <id>").
    void AttemptLoad(const std::string& dragonId, ::Cindervale::DragonInstance* dragonTemplate, bool faceRight);
    // Hangs the prop of that id on the dragon's bones, after destroying its props when asked;
    // runs on without being awaited.
    void AttemtLoadProp(const std::string& propId, bool destroyPrevious);
    // Plays the action of that name on the dragon on show; anything else is ignored.
    void PlayDragonAnim(const std::string& animName);
    // Flies the dragon to the marker (made when missing, one unit off its place on each axis)
    // with the tuning of that flight kind; an unknown kind flies nowhere.
    void FlyDragonToTargetObject(const std::string& paramsName);
    // The end of the hatch presentation: the dragon flies to the marker as onto its pedestal.
    void HatchDragon();
    // Moves the marker, when there is one.
    void MoveTargetObject(const Engine::Vector3& position);

    // The dragon's frame, and a tap released over the world moves the marker there (z 0).
    void Tick() override;

    // The last dragon and prop loads started; none before the first.
    const Engine::Task<void>& Loading() const { return _loading; }
    const Engine::Task<void>& LoadingProp() const { return _loadingProp; }
    PedestalInstance* FlyTarget() const { return dragonFlyTargetInstance.Get(); }
    Engine::Transform* CameraTarget() const { return cameraTargetObject.Get(); }

    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<DebugModelPreviewService>& fields);

protected:
    // The camera's zoom, every engine frame.
    void Update() override;

private:
    Engine::Task<void> LoadDragon(std::string dragonId, Engine::Ref<::Cindervale::DragonInstance> dragonTemplate,
                                  bool faceRight, int generation);
    static Engine::Task<void> LoadProp(Engine::Ref<::Cindervale::DragonInstance> dragon, std::string propId,
                                       bool destroyPrevious);
    void PointCameraAtDragon();
    // Makes the marker from its template when there is none; whether there is one now.
    bool EnsureFlyTarget(bool offset);
    CindervaleGameplayCamera* GameplayCamera() const;
    // The gameplay camera's engine camera.
    Engine::Camera* GameplayView() const;
    std::shared_ptr<const LaunchTuningParams> FlightParams(LaunchTuningParams::eFlightType type) const;

    std::shared_ptr<CindervaleDatabaseService> databaseService;
    Engine::Ref<CindervaleGameplayService> gameplayService;
    Brasswick::Core::ObjectDatabase<DragonData> dragonMap;
    Brasswick::Core::ObjectDatabase<PropData> propMap;
    Engine::Ref<PedestalInstance> dragonFlyTargetInstance;
    Engine::Ref<Engine::Transform> cameraTargetObject;

    Engine::Task<void> _loading;
    Engine::Task<void> _loadingProp;
    // Each load takes the next number; a load that finds a newer one started drops its dragon.
    int _loadGeneration = 0;
};
ENGINE_CLASS(DebugModelPreviewService, Brasswick::Core::BaseBehaviour, IModelPreviewService,
             Brasswick::Core::ITickable);

} // namespace Cindervale
