#pragma once
// The animated chest of a gacha reward in the rewards dialog: a skeleton graphic loaded by
// name from the archive "gacha_chests", whose animations are named
// "Chest_<chest name>_<animation>". A requested animation is queued and played on the next
// update of the dialog (the last request of a frame wins); one the skeleton lacks is logged
// and the chest keeps what it plays.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/animation/SkeletonGraphic.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/core/Transform.h"
#include "kernel/BaseBehaviour.h"
#include "kernel/InjectAttribute.h"
#include "stage/IGachaChestVisual.h"

namespace Brasswick::Core {
class IAssetBundleService;
}

namespace Cindervale {

class GachaChestData;

class GachaChestInstance : public Engine::ComponentImpl<GachaChestInstance, Brasswick::Core::BaseBehaviour>,
                           public IGachaChestVisual {
public:
    enum class eAnimation : int32_t { Closed = 0, Open = 1, Open_Bounce = 2, Open_Still = 3, Closed_Bounce = 4 };
    static constexpr const char* kAnimationNamePre = "Chest";
    static constexpr const char* ChestBundle = "gacha_chests";
    static const char* Name(eAnimation animation);

    Engine::Ref<Engine::Transform> AnimatorParent;

    // Starts loading the chest (not awaited).
    void Initialize(std::shared_ptr<GachaChestData> data) override;
    void PlayAnimation(eAnimation animation, bool loop);
    void UpdateGachaInstance();
    // The dialog's requests: the idle request is the closed chest's bounce.
    void PlayAnimation(IGachaChestVisual::eAnimation animation, bool loop) override;
    void UpdateAnimationQueue() override { UpdateGachaInstance(); }

    // The animation name of the chest for an animation.
    std::string AnimationName(eAnimation animation) const;
    Engine::SkeletonGraphic* Graphic() const { return graphic.Get(); }
    const std::shared_ptr<GachaChestData>& ChestData() const { return chestData; }
    // The chest of the last Initialize has loaded (or failed to).
    const Engine::Task<void>& Loading() const { return loading; }

    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<GachaChestInstance>& fields);

    ENGINE_JSON_BASE(GachaChestInstance, AnimatorParent)

private:
    Engine::Task<void> LoadChest(std::shared_ptr<GachaChestData> data);

    eAnimation pendingAnimationType = eAnimation::Closed_Bounce;
    bool pendingAnimation = false;
    bool loopPendingAnimation = false;
    std::shared_ptr<GachaChestData> chestData;
    Engine::Ref<Engine::SkeletonGraphic> graphic;
    Engine::Task<void> loading;
    int loadGeneration = 0;
    std::shared_ptr<Brasswick::Core::IAssetBundleService> assetBundleService;
};
ENGINE_CLASS(GachaChestInstance, Brasswick::Core::BaseBehaviour, IGachaChestVisual);

} // namespace Cindervale
