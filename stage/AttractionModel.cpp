/*
 * Turns a nest's state into what is seen: a skeletal animation, an effects object switched on or
 * off, and a trigger on an optional animator. SetState records a request and UpdateModel carries
 * it out, so nothing plays until UpdateModel is next called. UpdateModel goes through
 * PlayAnimation, which picks the skeleton, a timer or an immediate finish, so a completion
 * callback still runs on a model without a skeleton. The look takes a separate, immediate path
 * through SetLook and ShowLook. Initialize must have found the skeleton before a look or a
 * skeletal animation can show.
 */
#include "stage/AttractionModel.h"

#include "engine/animation/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "gameplay/GameplayTuning.h"

namespace Cindervale {

const char* AttractionModel::Name(eAttractionState state) {
    switch (state) {
    case eAttractionState::None: return "None";
    case eAttractionState::Idle: return "Idle";
    case eAttractionState::Collect: return "Collect";
    case eAttractionState::Automate: return "Automate";
    case eAttractionState::NotStartedHasEgg: return "NotStartedHasEgg";
    case eAttractionState::NotStartedNoEgg: return "NotStartedNoEgg";
    }
    return "";
}

const char* AttractionModel::LookName(eNestLook look) {
    switch (look) {
    case eNestLook::None: return "None";
    case eNestLook::Locked: return "Locked";
    case eNestLook::ForSale: return "ForSale";
    case eNestLook::Owned: return "Owned";
    case eNestLook::Automated: return "Automated";
    }
    return "";
}

// The strongest condition is tested first: a generator that is both bought and automated gives
// Automated, not Owned. The unlock requirements matter only while it is not bought.
AttractionModel::eNestLook AttractionModel::LookOf(const Ticwork::IGeneratorEntity& generator) {
    if (generator.IsAutomated()) return eNestLook::Automated;
    if (generator.IsBought()) return eNestLook::Owned;
    return generator.MeetsBuyUnlockRequirements() ? eNestLook::ForSale : eNestLook::Locked;
}

void AttractionModel::SetLook(eNestLook next) {
    look = next;
    ShowLook();
}

// Shown again whenever the skeleton shows another skin, also when its data arrived late.
void AttractionModel::ShowLook() {
    Engine::SkeletonAnimation* rig = skeleton.Get();
    if (look == eNestLook::None || rig == nullptr || rig->skeletonData() == nullptr) return;
    const char* name = LookName(look);
    // Showing the skin already worn is skipped, so this can be called repeatedly. A name the
    // skeleton data lacks is skipped too, which leaves the current skin in place.
    if (rig->skeleton().skin() == name || rig->skeletonData()->FindSkin(name) == nullptr) return;
    rig->skeleton().ShowSkin(name);
}

void AttractionModel::Initialize(bool isLeft) {
    skeleton = Engine::Ref<Engine::SkeletonAnimation>(gameObject()->GetComponentInChildren<Engine::SkeletonAnimation>(true));
    for (Engine::Renderer* renderer : gameObject()->GetComponentsInChildren<Engine::Renderer>(true))
        renderers.emplace_back(renderer);
    // A look set before the model was initialised.
    ShowLook();
    if (isLeft || !FXParent) return;
    for (int i = 0; i < FXParent->childCount(); ++i) {
        Engine::Transform* child = FXParent->GetChild(i);
        if (child->gameObject()->GetComponent<Engine::ParticleSystem>() == nullptr) continue;
        // Only the y angle is replaced: an effect at (10, 0, 5) ends at (10, 180, 5). The value is
        // set, not added, so a second Initialize does not turn it back.
        const Engine::Vector3 euler = child->localEulerAngles();
        child->SetLocalEulerAngles({euler.x, 180.0f, euler.z});
    }
}

void AttractionModel::SetState(eAttractionState state) {
    ActiveState = state;
    pendingStateChange = true;
}

void AttractionModel::SetEffectsActive(bool active) {
    if (FXParent && FXParent->gameObject()->activeSelf() != active) FXParent->gameObject()->SetActive(active);
}

void AttractionModel::UpdateModel() {
    if (!pendingStateChange) return;
    // Cleared before any callback runs, so a SetState made from inside one stays pending for the
    // next update.
    pendingStateChange = false;
    // The lambdas below can run long after this call, so they hold a Ref and test it instead of
    // capturing this.
    Engine::Ref<AttractionModel> self(this);
    switch (ActiveState) {
    case eAttractionState::Idle:
        // With a timer the idle report waits for the tuned delay; without one it is made at once,
        // before the idle animation starts.
        if (DragonEntryTimer) {
            DragonEntryTimer->Duration = Brasswick::Core::GameplayTuning::Config().DelayOnStartNestToPlayDragonEntry;
            DragonEntryTimer->CountdownComplete = [self]() {
                if (self && self->OnStateAnimationComplete) self->OnStateAnimationComplete(eAttractionState::Idle);
            };
            DragonEntryTimer->StartTimer();
        } else if (OnStateAnimationComplete) {
            OnStateAnimationComplete(eAttractionState::Idle);
        }
        SetEffectsActive(false);
        PlayAnimation(eAttractionState::Idle, false, {});
        break;
    case eAttractionState::Collect:
        SetEffectsActive(true);
        // Collect plays once and its completion turns the effects off again, whereas Automate
        // loops and leaves them on.
        PlayAnimation(eAttractionState::Collect, false, [self]() {
            if (self) self->SetEffectsActive(false);
        });
        break;
    case eAttractionState::Automate:
        SetEffectsActive(true);
        PlayAnimation(eAttractionState::Automate, true, {});
        break;
    case eAttractionState::NotStartedHasEgg:
    case eAttractionState::NotStartedNoEgg: SetEffectsActive(false); break;
    default: break;
    }
    if (ModelAnimator) ModelAnimator->SetTrigger(Name(ActiveState));
}

void AttractionModel::PlayAnimation(eAttractionState state, bool loop, std::function<void()> onComplete) {
    if (skeleton) {
        PlaySkeletonAnimation(state, loop, std::move(onComplete));
    } else if (!loop && CollectAnimationTimer) {
        CollectAnimationTimer->CountdownComplete = std::move(onComplete);
        // The timer is kept after it finishes so that the next collect can start it again.
        CollectAnimationTimer->DestroyOnComplete = false;
        CollectAnimationTimer->StartTimer();
    } else if (onComplete) {
        onComplete();
    }
}

void AttractionModel::PlaySkeletonAnimation(eAttractionState state, bool loop, std::function<void()> onComplete) {
    std::shared_ptr<Engine::TrackEntry> entry;
    try {
        entry = skeleton->state().SetAnimation(0, Name(state), loop);
    } catch (const std::exception&) {
        // A skeleton without that animation never holds the nest up.
        entry.reset();
    }
    // A missing animation counts as finished at once, so whoever waits on the callback still gets
    // it.
    if (!entry) {
        if (onComplete) onComplete();
        return;
    }
    if (onComplete) {
        // Once: a looping entry completes every loop.
        auto pending = std::make_shared<std::function<void()>>(std::move(onComplete));
        entry->complete += [pending](Engine::TrackEntry&) {
            if (!*pending) return;
            // The callback is moved out and the slot emptied before the call, so a completion
            // raised during the call finds nothing left to run.
            auto call = std::move(*pending);
            *pending = nullptr;
            call();
        };
    }
}

void AttractionModel::SetSortingLayer(const std::string& layerName) {
    for (const auto& renderer : renderers)
        if (renderer) renderer->SetSortingLayerName(layerName);
}

ENGINE_COMPONENT(AttractionModel);

} // namespace Cindervale
