/*
 * Loads a chest's skeleton and plays queued animations on it. Initialize removes the previous
 * chest and starts LoadChest, which instantiates the template and queues the closed bounce.
 * PlayAnimation only records a request; UpdateGachaInstance consumes it, so nothing changes on the
 * skeleton until that is called. A generation counter lets a newer Initialize overrule a load
 * still in progress.
 */
#include "stage/GachaChestInstance.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "kernel/DiContainer.h"
#include "kernel/IAssetBundleService.h"
#include "stage/VisitorRecords.h"

namespace Cindervale {

const char* GachaChestInstance::Name(eAnimation animation) {
    switch (animation) {
    case eAnimation::Closed: return "Closed";
    case eAnimation::Open: return "Open";
    case eAnimation::Open_Bounce: return "Open_Bounce";
    case eAnimation::Open_Still: return "Open_Still";
    case eAnimation::Closed_Bounce: return "Closed_Bounce";
    }
    // Reached only by a value outside the enumerators.
    return "Closed";
}

void GachaChestInstance::DeclareInjectedFields(Brasswick::Core::InjectedFields<GachaChestInstance>& fields) {
    fields.Inject("assetBundleService", &GachaChestInstance::assetBundleService, {.isPrivate = true, .optional = true});
}

std::string GachaChestInstance::AnimationName(eAnimation animation) const {
    // A chest named "Gold" with Open_Bounce gives "Chest_Gold_Open_Bounce"; without chest data the
    // middle part is empty, giving "Chest__Open_Bounce".
    return std::string(kAnimationNamePre) + "_" + (chestData ? chestData->Name : std::string()) + "_" + Name(animation);
}

void GachaChestInstance::Initialize(std::shared_ptr<GachaChestData> data) {
    // Must precede LoadChest, which copies assetBundleService before its first await.
    if (Brasswick::Core::DiContainer::Instance() != nullptr)
        Brasswick::Core::DiContainer::ResolveDependencies(this, false);
    chestData = data;
    // Cleared before the old children are destroyed, so an update during the load finds no
    // skeleton instead of the outgoing one.
    graphic = nullptr;
    if (Engine::Transform* parent = AnimatorParent.Get())
        for (int i = parent->childCount() - 1; i >= 0; --i) Engine::Object::Destroy(parent->GetChild(i)->gameObject());
    loading = LoadChest(std::move(data));
}

Engine::Task<void> GachaChestInstance::LoadChest(std::shared_ptr<GachaChestData> data) {
    // Two quick Initialize calls take generations 1 and 2; when the first load ends, 1 no longer
    // matches 2 and its chest is discarded.
    const int generation = ++loadGeneration;
    const std::string templateName = data ? data->ChestTemplateName : std::string();
    std::shared_ptr<Brasswick::Core::IAssetBundleService> bundles = assetBundleService;
    Engine::Ref<GachaChestInstance> self(this);
    std::shared_ptr<Engine::GameObject> chest;
    if (bundles && !templateName.empty())
        chest = co_await bundles->GetAsset<Engine::GameObject>(ChestBundle, templateName, true);
    // A newer chest was asked for, or the dialog is gone.
    if (!self || generation != self->loadGeneration) co_return;
    // Covers a failed load as well as one skipped for want of a service or template name.
    // Superseded loads have already returned, so they log no error.
    if (!chest) {
        Engine::Log::Error("Unable to fetch chest animator " + templateName);
        co_return;
    }
    Engine::Transform* parent = self->AnimatorParent ? self->AnimatorParent.Get() : self->transform();
    Engine::GameObject* instance = Engine::GameObject::Instantiate(*chest, parent, false);
    instance->SetActive(true);
    Engine::SkeletonGraphic* skeleton = instance->GetComponentInChildren<Engine::SkeletonGraphic>(true);
    if (skeleton == nullptr) {
        Engine::Log::Error("[GachaChestInstance] The chest template " + templateName + " has no skeleton graphic");
        co_return;
    }
    self->graphic = Engine::Ref<Engine::SkeletonGraphic>(skeleton);
    // Overwrites any request still waiting from before the chest arrived.
    self->PlayAnimation(eAnimation::Closed_Bounce, true);
}

void GachaChestInstance::PlayAnimation(eAnimation animation, bool loop) {
    pendingAnimationType = animation;
    loopPendingAnimation = loop;
    pendingAnimation = true;
}

void GachaChestInstance::PlayAnimation(IGachaChestVisual::eAnimation animation, bool loop) {
    // Maps the dialog's own enumeration onto this class's; a value not listed queues nothing.
    switch (animation) {
    case IGachaChestVisual::eAnimation::Open: PlayAnimation(eAnimation::Open, loop); return;
    case IGachaChestVisual::eAnimation::Open_Bounce: PlayAnimation(eAnimation::Open_Bounce, loop); return;
    case IGachaChestVisual::eAnimation::Idle: PlayAnimation(eAnimation::Closed_Bounce, loop); return;
    }
}

void GachaChestInstance::UpdateGachaInstance() {
    if (!pendingAnimation) return;
    // Cleared before the skeleton is checked, so a request consumed while no chest is loaded is
    // dropped, not retried.
    pendingAnimation = false;
    Engine::SkeletonGraphic* skeleton = graphic.Get();
    if (skeleton == nullptr) return;
    const std::string name = AnimationName(pendingAnimationType);
    try {
        const Engine::SkeletonData* data = skeleton->skeletonData();
        // Checked before SetAnimation so that a missing animation leaves the current track
        // untouched; the throw sends it through the same logging as any standard exception from
        // the call itself.
        if (data == nullptr || data->FindAnimation(name) == nullptr)
            throw std::out_of_range("the skeleton has no animation " + name);
        skeleton->state().SetAnimation(0, name, loopPendingAnimation);
    } catch (const std::exception& e) {
        Engine::Log::Error("[GachaChestInstance][PlayAnimation] exception. Chest: " + skeleton->gameObject()->name() +
                           ", Animation: " + name + "\nMessage: " + e.what() + "\nTrace: ");
    }
}

ENGINE_COMPONENT(GachaChestInstance);

} // namespace Cindervale
