#pragma once
// The dragon's skeletal animator. Each frame the dragon hands it the action its module
// requested; the animator looks the action up in the dragon's own table (ActionAnimParamsMap)
// and asks for that animation under the interrupt rules of the skeletal animator. An action
// without an entry leaves the current animation playing. Every change of animation voices the
// new action through the dragon's DragonUnitAudio; every start and every completion of the
// main animation is announced as "DragonAnimationStateChanged" (the dragon's cut-scene actor,
// the action, true on start / false on completion), which cut-scene conditions wait for.
//
// At initialisation the dragon's own material is swapped in: every atlas of the archive
// "<hd|ld>/dragon_anims/dragon_anim_<index>" replaces the atlas the skeleton's attachments
// draw from (the first one its skins name), shown from the setup pose at once.
#include <map>
#include <memory>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "gameplay/SkeletonAnimatorBase.h"
#include "kernel/IAssetBundleService.h"
#include "kernel/InjectAttribute.h"
#include "gameplay/ActionEnum.h"
#include "stage/DragonActionTables.h"
#include "stage/IDragonSkeletonAnimator.h"

namespace Brasswick::Core {
class ImageService;
}

namespace Cindervale {

class DragonUnitAudio;

class DragonSkeletonAnimator
    : public Engine::ComponentImpl<DragonSkeletonAnimator, Brasswick::Core::Gameplay::SkeletonAnimatorBase>,
      public IDragonSkeletonAnimator {
public:
    using Base = Brasswick::Core::Gameplay::SkeletonAnimatorBase;
    using AnimationParameters = Base::AnimationParameters;
    using eAction = ActionEnum::eAction;

    std::map<eAction, std::shared_ptr<AnimationParameters>> ActionAnimParamsMap;

    ENGINE_JSON_BASE(DragonSkeletonAnimator, ActionAnimParamsMap)

    // The base's set-up, the voice above, the material archive's name, each entry's action
    // name, then the material swap (awaited).
    Engine::Task<void> Initialize() override;
    // The unit-animator step, then the action's entry when it is not the one playing.
    void SetState(eAction newAction, std::function<void()> aOnStateComplete = {}) override;
    void ChangeAnimation(const std::shared_ptr<AnimationParameters>& animParams) override;

    // The action the playing animation stands for; None when nothing plays or its name is no
    // action.
    eAction GetActiveAction() const;
    const std::string& AssetBundleName() const { return assetBundleName; }
    DragonUnitAudio* DragonAudio() const { return dragonAudio.Get(); }

    // As cut-scene actors see it.
    void SetState(eActorState state, ePose pose) override { Base::SetState(state, pose); }
    void SetFacing(eFacing facing) override { Base::SetFacing(facing); }
    void SetupBoneFollower(const std::string& boneName, Engine::Transform* follower) override {
        Base::SetupBoneFollower(boneName, follower);
    }
    void ForceInterrupt() override { Base::ForceInterrupt(); }
    void SetQueuedFreezeTime(float seconds) override { FreezeAnimationAtTime(seconds); }

    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<DragonSkeletonAnimator>& fields);

protected:
    void SkeletonAnimationState_Start(Engine::TrackEntry& entry) override;
    void SkeletonAnimationState_Complete(Engine::TrackEntry& entry) override;

private:
    void Announce(Engine::TrackEntry& entry, bool started);
    Engine::Task<void> SetMaterial();
    // The atlas the skeleton's attachments name first ("Atlases/Dragon" of "Atlases/Dragon:Wing").
    std::string PrimaryAtlas() const;

    Engine::Ref<DragonUnitAudio> dragonAudio;
    std::string assetBundleName;
    std::shared_ptr<Brasswick::Core::IAssetBundleService> assetBundleService;
    std::shared_ptr<Brasswick::Core::Rendering::RenderingService> renderingService;
};
ENGINE_CLASS(DragonSkeletonAnimator, Brasswick::Core::Gameplay::SkeletonAnimatorBase, IDragonSkeletonAnimator);

} // namespace Cindervale
