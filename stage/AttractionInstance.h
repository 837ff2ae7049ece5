#pragma once
// A nest on the stage: a commander whose units are the nest's dragons. It
// seats each dragon on the first free pedestal of its model, turns it to face
// the middle of the stage, puts the dragons onto their pedestals when the
// stage places the nest and queues their flights with the game's
// choreographer. A nest on the right of the stage mirrors its pedestals.
//
// The green-dragon nest and the royal lagoon are variants without generator:
// they take the pedestals found below them and park a dragon that has no slot
// of their kind on their hidden pedestal.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "gameplay/CommanderInstanceBase.h"
#include "stage/ActionEnum.h"
#include "stage/AttractionData.h"
#include "stage/AttractionModel.h"
#include "stage/PedestalInstance.h"
#include "stage/StageInstanceParams.h"

namespace Cindervale {

class DragonInstance;
class IStageChoreography;
class TicworkService;

class AttractionInstance : public Engine::ComponentImpl<AttractionInstance, Brasswick::Core::Objects::CommanderInstanceBase> {
public:
    using eAttractionType = AttractionData::eAttractionType;
    using eFacing = ActionEnum::eFacing;

    // Template-set: the pedestals of the nest, bottom to top as the template lists them.
    std::vector<Engine::Ref<PedestalInstance>> Pedestals;
    Engine::Ref<Engine::Transform> LeftModelParent;
    Engine::Ref<Engine::Transform> RightModelParent;
    Engine::Ref<AttractionModel> Model;

    // The entry as a nest entry; null for an entry of another kind.
    std::shared_ptr<AttractionInstanceParams> AttractionParams() const;
    // Regular for an entry of another kind.
    eAttractionType AttractionType() const;
    bool IsLeft() const;
    const std::vector<Engine::Ref<DragonInstance>>& Dragons() const { return dragons; }
    eFacing DragonFacing() const { return dragonFacing; }
    // The nest's generator is bought / can be bought now; false without a generator.
    bool IsPurchased() const;
    bool CanPurchase() const;

    Engine::Task<void> SpawnUnits() override;
    void AddUnit(Brasswick::Core::Objects::UnitInstanceBase& unit) override;
    void ParentUnit(Brasswick::Core::Objects::UnitInstanceBase& unit) override;
    void SetName() override;
    void DestoryUnits() override;

    // Seats every dragon on its pedestal and shows it: obtained when the nest is bought,
    // or when it is buyable and the dragon is a common egg.
    void WarpDragonsToPedestals();
    // Queues a flight for every dragon, without camera override; with `showGameplay`
    // the camera first jumps to the nest.
    void SendDragonsToPedestals(bool showGameplay);

    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<AttractionInstance>& fields);

    ENGINE_JSON_FIELDS(AttractionInstance, Brasswick::Core::Objects::CommanderInstanceBase, Pedestals, LeftModelParent,
                       RightModelParent, Model)

protected:
    void Awake() override;
    // A pedestal left of the stage's middle turns its dragon Right; any other is mirrored
    // and its dragon faces Left. `mirrorPedestal` false keeps the pedestal as it is.
    void SetDragonFacing(PedestalInstance& pedestal, DragonInstance& dragon, bool mirrorPedestal);
    // Puts the dragon under the pedestal, shown or hidden as the pedestal says.
    void SeatOn(PedestalInstance& pedestal, DragonInstance& dragon, bool mirrorPedestal);
    PedestalInstance* FirstFreePedestal() const;
    IStageChoreography* Choreography() const;

    std::vector<Engine::Ref<DragonInstance>> dragons;
    eFacing dragonFacing = eFacing::Right;
    Engine::Ref<TicworkService> ticworkService;
};
ENGINE_CLASS(AttractionInstance, Brasswick::Core::Objects::CommanderInstanceBase);
ENGINE_COMPONENT(AttractionInstance);

// The green-dragon nest at the top of the stage: hovers its dragons higher, takes every
// pedestal below it and shows no panel or model.
class AttractionInstanceAscension
    : public Engine::ComponentImpl<AttractionInstanceAscension, AttractionInstance> {
public:
    Engine::Ref<Engine::GameObject> NightTimeObject;

    Engine::Task<void> Initialize() override;
    void ParentUnit(Brasswick::Core::Objects::UnitInstanceBase& unit) override;
    void SetName() override;

    ENGINE_JSON_FIELDS(AttractionInstanceAscension, AttractionInstance, NightTimeObject)

protected:
    // Hover height and landing effect of the variant's pedestals.
    virtual void PreparePedestals();
};
ENGINE_CLASS(AttractionInstanceAscension, AttractionInstance);
ENGINE_COMPONENT(AttractionInstanceAscension);

// The royal lagoon: the same seating as the green-dragon nest, its pedestals as they are.
class AttractionInstanceLagoon : public Engine::ComponentImpl<AttractionInstanceLagoon, AttractionInstanceAscension> {
public:
    void SetName() override;
    ENGINE_JSON_FIELDS(AttractionInstanceLagoon, AttractionInstanceAscension)

protected:
    void PreparePedestals() override;
};
ENGINE_CLASS(AttractionInstanceLagoon, AttractionInstanceAscension);
ENGINE_COMPONENT(AttractionInstanceLagoon);

} // namespace Cindervale
