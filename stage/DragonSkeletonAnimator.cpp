/*
 * Turns requested actions into skeletal animations and reports their progress to the dragon's
 * audio and to cut-scene listeners. Initialize stamps each table entry with its action's name, and
 * that name is how a playing animation is later traced back to an action. SetState looks up an
 * entry and requests it, ChangeAnimation voices it, and the track callbacks pass through Announce.
 * The material swap runs last in Initialize, because it needs the archive name worked out there.
 */
#include "stage/DragonSkeletonAnimator.h"

#include "assets/ImageService.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRegistry.h"
#include "game/cutscenes/CindervaleNISActorInstance.h"
#include "gameplay/RenderingService.h"
#include "kernel/MessageConstants.h"
#include "kernel/Messenger.h"
#include "stage/DragonData.h"
#include "stage/DragonUnitAudio.h"

namespace Cindervale {

using Brasswick::Core::MessageConstants;

void DragonSkeletonAnimator::DeclareInjectedFields(Brasswick::Core::InjectedFields<DragonSkeletonAnimator>& fields) {
    fields.Inject("assetBundleService", &DragonSkeletonAnimator::assetBundleService,
                  {.isPrivate = true, .optional = true});
    fields.Inject("renderingService", &DragonSkeletonAnimator::renderingService,
                  {.isPrivate = true, .optional = true});
}

Engine::Task<void> DragonSkeletonAnimator::Initialize() {
    Engine::Ref<DragonSkeletonAnimator> self(this);
    co_await Base::Initialize();
    // The component may be destroyed while the base initialises, so no member is touched before
    // this test.
    if (!self) co_return;
    if (renderingService) SetRenderingService(renderingService);
    dragonAudio = Engine::Ref<DragonUnitAudio>(GetComponentInParent<DragonUnitAudio>(true));
    const auto data = std::dynamic_pointer_cast<DragonData>(UnitData);
    // Unit data that is not DragonData leaves the name empty, which makes SetMaterial return
    // without loading.
    assetBundleName = data ? Brasswick::Core::ImageService::DefinitionSuffix() + "/" + data->AnimationBundleName()
                           : std::string();
    // ChangeAnimation and GetActiveAction parse this name back into an action; an entry left
    // unstamped might not resolve to its key.
    for (auto& [action, entry] : ActionAnimParamsMap)
        if (entry) entry->FromEnumName = ActionEnum::Name(action);
    co_await SetMaterial();
}

// Cuts the sprite name at its first colon: in "Atlases/Dragon:Wing" the colon is at index 14, so
// the first 14 characters are returned. Attachments without a colon are skipped; with no skeleton
// data or no match the result is empty, and SetMaterial then overrides nothing.
std::string DragonSkeletonAnimator::PrimaryAtlas() const {
    const Engine::SkeletonAnimation* skeleton = SkeletonAnimationInstance.Get();
    const Engine::SkeletonData* data = skeleton != nullptr ? skeleton->skeletonData() : nullptr;
    if (data == nullptr) return {};
    for (const auto& skin : data->_skins)
        for (const auto& attachment : skin._attachments)
            if (const auto colon = attachment._sprite.find(':'); colon != std::string::npos)
                return attachment._sprite.substr(0, colon);
    return {};
}

Engine::Task<void> DragonSkeletonAnimator::SetMaterial() {
    if (assetBundleName.empty() || !assetBundleService) co_return;
    Engine::Ref<DragonSkeletonAnimator> self(this);
    // This local copy keeps the service alive across the await even if the component that holds
    // the member is destroyed.
    std::shared_ptr<Brasswick::Core::IAssetBundleService> archives = assetBundleService;
    const auto materials = co_await archives->GetAllAssetsAsync<Engine::SpriteAtlas>(assetBundleName);
    // The rig may have gone while its material loaded.
    if (!self || !materials) co_return;
    // Fetched after the await, so a skeleton replaced or removed during the load is not used.
    Engine::SkeletonAnimation* skeleton = SkeletonAnimationInstance.Get();
    if (skeleton == nullptr) co_return;
    const std::string primary = PrimaryAtlas();
    for (const auto& material : *materials) {
        if (!material || primary.empty()) continue;
        // Compares the atlas object, not just its name, so a different atlas registered under the
        // same name is still replaced.
        if (Engine::SpriteRegistry::FindAtlas(material->name()) != material)
            Engine::SpriteRegistry::BindAtlas(material);
        skeleton->skeleton().SetMaterialOverride(primary, material->name());
    }
    skeleton->SetToSetupPose();
    skeleton->UpdatePose();
}

void DragonSkeletonAnimator::SetState(eAction newAction, std::function<void()> aOnStateComplete) {
    // Names UnitAnimatorBase directly, so the call does not go through Base.
    Brasswick::Core::Gameplay::UnitAnimatorBase::SetState(newAction, std::move(aOnStateComplete));
    const auto found = ActionAnimParamsMap.find(newAction);
    if (found == ActionAnimParamsMap.end() || !found->second) return;
    // Entries are compared by address. Repeating the playing action each frame therefore requests
    // nothing, while two actions with equal parameters still count as different.
    if (found->second.get() != ActiveAnimationParams()) RequestChangeAnimation(found->second);
}

void DragonSkeletonAnimator::ChangeAnimation(const std::shared_ptr<AnimationParameters>& animParams) {
    Base::ChangeAnimation(animParams);
    // Audio is told of every change; null parameters or a name that does not parse arrive as None.
    if (DragonUnitAudio* audio = dragonAudio.Get())
        audio->ActionStarted(animParams ? ActionEnum::ParseAction(animParams->FromEnumName).value_or(eAction::None)
                                        : eAction::None);
}

DragonSkeletonAnimator::eAction DragonSkeletonAnimator::GetActiveAction() const {
    const AnimationParameters* active = ActiveAnimationParams();
    if (active == nullptr) return eAction::None;
    return ActionEnum::ParseAction(active->FromEnumName).value_or(eAction::None);
}

void DragonSkeletonAnimator::Announce(Engine::TrackEntry& entry, bool started) {
    const AnimationParameters* active = ActiveAnimationParams();
    // Tracks whose animation does not belong to the active parameters are not announced.
    if (active == nullptr || !active->IsAnimNameWithPrecursor(entry.AnimationName())) return;
    auto* actor = GetComponentInParent<CindervaleNISActorInstance>(true);
    // Static, so the message name is built once and shared by all dragons.
    static const std::string message =
        MessageConstants::Name(MessageConstants::eMessageConstant::DragonAnimationStateChanged);
    Brasswick::Core::Messenger::Broadcast<CindervaleNISActorInstance*, eAction, bool>(message, actor, GetActiveAction(),
                                                                                      started);
}

void DragonSkeletonAnimator::SkeletonAnimationState_Start(Engine::TrackEntry& entry) {
    Base::SkeletonAnimationState_Start(entry);
    Announce(entry, true);
}

void DragonSkeletonAnimator::SkeletonAnimationState_Complete(Engine::TrackEntry& entry) {
    // Announced before the base's completion step, so the message carries the action active at
    // that moment, whatever the base does next. Start uses the opposite order.
    Announce(entry, false);
    Base::SkeletonAnimationState_Complete(entry);
}

ENGINE_COMPONENT(DragonSkeletonAnimator);

} // namespace Cindervale
