#pragma once
// The model of a nest: plays the nest's skeletal animation for its state,
// switches its effects, feeds an optional animator the same state as a
// trigger, and reports when its idle state has settled so the dragons can fly
// in. A state set during a frame is applied at the next model update; of
// several set in one frame only the last is applied. Its look (locked, for sale,
// owned, automated) is the skeleton's skin of that name, shown at once.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"
#include "economy/IProducerEntities.h"
#include "kernel/BaseBehaviour.h"
#include "ui/widgets/CountDownTimer.h"

namespace Cindervale {

class AttractionModel : public Engine::ComponentImpl<AttractionModel, Brasswick::Core::BaseBehaviour> {
public:
    // Also the names of the skeletal animations and of the animator's triggers.
    enum class eAttractionState : int32_t {
        None = -1,
        Idle = 0,
        Collect = 1,
        Automate = 2,
        NotStartedHasEgg = 3,
        NotStartedNoEgg = 4
    };
    static const char* Name(eAttractionState state);

    // What the nest shows of its generator at a glance; also the names of the skeleton's skins
    // (a skin adds its own parts: the locked nest's chains, the automated nest's ember badge).
    enum class eNestLook : int32_t { None = -1, Locked = 0, ForSale = 1, Owned = 2, Automated = 3 };
    static const char* LookName(eNestLook look);
    // The look of a generator: automated, bought, buyable once affordable, or still locked.
    static eNestLook LookOf(const Ticwork::IGeneratorEntity& generator);

    Engine::Ref<Engine::Animator> ModelAnimator;
    Engine::Ref<Engine::Transform> FXParent;
    Engine::Ref<Brasswick::UI::CountDownTimer> CollectAnimationTimer;
    Engine::Ref<Brasswick::UI::CountDownTimer> DragonEntryTimer;
    eAttractionState ActiveState = eAttractionState::Idle;
    std::function<void(eAttractionState)> OnStateAnimationComplete;

    // Finds the skeleton and renderers below; a left-hand model keeps its effects, a
    // right-hand one turns each effect under FXParent about the vertical axis.
    void Initialize(bool isLeft);
    void SetState(eAttractionState state);
    void UpdateModel();
    void PlayAnimation(eAttractionState state, bool loop, std::function<void()> onComplete);
    void PlaySkeletonAnimation(eAttractionState state, bool loop, std::function<void()> onComplete);
    void SetSortingLayer(const std::string& layerName);
    // Shows the look's skin at once when the skeleton has one (and again should the skeleton
    // lose it); otherwise the skeleton keeps what it shows.
    void SetLook(eNestLook look);
    eNestLook Look() const { return look; }

    Engine::SkeletonAnimation* Skeleton() const { return skeleton.Get(); }
    bool PendingStateChange() const { return pendingStateChange; }

    ENGINE_JSON_BASE(AttractionModel, ModelAnimator, FXParent, CollectAnimationTimer, DragonEntryTimer)

private:
    void SetEffectsActive(bool active);
    void ShowLook();

    Engine::Ref<Engine::SkeletonAnimation> skeleton;
    std::vector<Engine::Ref<Engine::Renderer>> renderers;
    bool pendingStateChange = false;
    eNestLook look = eNestLook::None;
};
ENGINE_CLASS(AttractionModel, Brasswick::Core::BaseBehaviour);

} // namespace Cindervale
