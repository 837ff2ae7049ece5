#pragma once
// One stack of riches of the ascension minigame (RichesInstance) and one pile of it
// (RichesPileInstance). A stack stands for one reward group of the stage's ascension
// reward: its piles share the group's score threshold, and each bite removes at most the
// top pile (the bite's excess over the pile's need is lost), while the stack's progress
// counts the whole bite power up to the threshold. The dragon stands on the stack's
// pedestal while it bites.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "kernel/BaseBehaviour.h"
#include "kernel/InjectAttribute.h"
#include "stage/DragonCollaborators.h"
#include "stage/PedestalInstance.h"

namespace Ticwork {
class AscensionRewardGroup;
}
namespace Brasswick::Core::Rendering {
class RenderingService;
}

namespace Cindervale {

class RichesPileInstance : public Engine::ComponentImpl<RichesPileInstance, Brasswick::Core::BaseBehaviour> {
public:
    // The bite power that removes the pile, and what it has received so far.
    float BitesToConsume = 5.0f;
    float ActiveBites = 0.0f;

    // Adds the bite; true once the pile has received what it needs.
    bool BiteCheckComplete(float biteStrength);

    ENGINE_JSON_BASE(RichesPileInstance, BitesToConsume)
};
ENGINE_CLASS(RichesPileInstance, Brasswick::Core::BaseBehaviour);

class RichesInstance : public Engine::ComponentImpl<RichesInstance, Brasswick::Core::BaseBehaviour>, public IDragonRiches {
public:
    enum class eState : int32_t { None = -1, Inactive = 0, Active = 1, Complete = 2 };
    static const char* StateName(eState state);

    // Scene references of the template.
    Engine::Ref<PedestalInstance> Pedestal;
    Engine::Ref<Engine::Transform> PileParent;
    Engine::Ref<RichesPileInstance> PileTemplate;
    Engine::Ref<Engine::GameObject> PileIncompleteBase;
    Engine::Ref<Engine::GameObject> PileCompleteBase;
    int32_t PileCount = 10;

    // Run-time.
    Engine::Ref<RichesPileInstance> ActivePileInstance;
    float MaxNumBites = 0.0f;
    float CurrNumBites = 0.0f;
    eState State = eState::None;
    int32_t RichesIndex = 0;
    // Bottom first; the top pile is the last.
    std::vector<Engine::Ref<RichesPileInstance>> Piles;

    // Builds the stack: PileCount piles sharing the group's threshold, the cap on top.
    void Initialize(const Ticwork::AscensionRewardGroup& group, const Engine::GameObject* capTemplate);
    // One bite of the given power; true when the stack is empty (also when it already was).
    bool BiteRiches(float biteStrength);
    // Time over on an uneaten stack: full progress, every pile gone.
    void ForceComplete();
    // The eating effect, the cap gone, the complete base shown.
    void CompleteRiches();
    void SetState(eState state) { State = state; }
    // Developer builds only.
    void DebugSetState(eState state);
    bool ProgressFull() const { return CurrNumBites >= MaxNumBites; }
    Engine::GameObject* PileCap() const { return pileCapInstance.Get(); }

    // As the dragon flies to it and its view marks it eaten.
    PedestalInstance* RichesPedestal() const override { return Pedestal.Get(); }
    bool HasActivePile() const override;
    int GroupIndex() const override { return RichesIndex; }
    Engine::Vector3 PilePosition() const override;

    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<RichesInstance>& fields);

    ENGINE_JSON_BASE(RichesInstance, Pedestal, PileParent, PileTemplate, PileIncompleteBase, PileCompleteBase, PileCount)

protected:
    void Awake() override;

private:
    static void SetActive(Engine::GameObject* object, bool active);

    Engine::Ref<Engine::GameObject> pileCapInstance;
    std::shared_ptr<Brasswick::Core::Rendering::RenderingService> renderingService;
};
ENGINE_CLASS(RichesInstance, Brasswick::Core::BaseBehaviour, IDragonRiches);

} // namespace Cindervale
