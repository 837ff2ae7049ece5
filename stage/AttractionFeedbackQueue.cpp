/*
 * Plays a nest's feedback: multiplier entries become pooled pop-ups, and reward entries become
 * icons launched through the HUD service. Queue calls only store an entry; UpdateQueue moves the
 * front one into its active slot and starts a coroutine that shows it, waits and frees the slot.
 * The slot is therefore what keeps entries of one kind from overlapping. Pop-ups on screen are
 * tracked separately from the slots, so they can be handed back when the component is disabled in
 * the middle of a wait. Initialize must come first, as it supplies the services, the currency
 * manager and the side.
 */
#include "stage/AttractionFeedbackQueue.h"

#include <cmath>

#include "assets/CindervaleImageService.h"
#include "economy/ICurrencyManager.h"
#include "economy/IModifier.h"
#include "engine/core/Awaiters.h"
#include "engine/core/GameObject.h"
#include "game/content/CindervaleDatabaseService.h"
#include "gameplay/GameplayTuning.h"
#include "kernel/DiContainer.h"
#include "kernel/ObjectPoolService.h"
#include "game/content/RewardData.h"
#include "ui/hud/CindervaleUIService.h"

namespace Cindervale {

namespace {

// Read anew for each entry, so both kinds of feedback follow the configuration in force when their
// wait begins.
float FeedbackSeconds() { return Brasswick::Core::GameplayTuning::Config().AttractionModifierFeedbackDurationSec; }

template <class T>
void Inject(T* component) {
    if (Brasswick::Core::DiContainer::Instance() != nullptr)
        Brasswick::Core::DiContainer::ResolveDependencies(component, false);
}

} // namespace

// ---- pop-up ----------------------------------------------------------------------------

void AttractionFeedbackMultiplier::DeclareInjectedFields(
    Brasswick::Core::InjectedFields<AttractionFeedbackMultiplier>& fields) {
    fields.Inject("mImageService", &AttractionFeedbackMultiplier::mImageService, {.isPrivate = true, .optional = true});
}

std::string AttractionFeedbackMultiplier::FormatMultiplier(double value) {
    // llround has no defined result for NaN or infinity, so these show as "x0". Finite values
    // round half away from zero: 1.4 gives "x1" and 2.5 gives "x3".
    if (!std::isfinite(value)) return "x" + std::to_string(0);
    return "x" + std::to_string(std::llround(value));
}

void AttractionFeedbackMultiplier::Initialize(double value, std::shared_ptr<Ticwork::IModifierData> modifierData,
                                              bool isPermanent) {
    Inject(this);
    if (MultiplierText) MultiplierText->SetText(FormatMultiplier(value));
    Engine::Timeline* timeline = isPermanent ? PermanentTimeline.Get() : CustomerBonusTimeline.Get();
    if (timeline != nullptr) timeline->Play();
    if (!ModifierImage) return;
    std::string sprite;
    if (modifierData && mImageService)
        if (auto image = mImageService->GetModifierCategoryImage(modifierData->modifierCategoryId(), false))
            sprite = image->qualifiedName();
    // Runs even when no sprite was found, so a pop-up reused from the pool loses the icon of its
    // last showing; the image is then switched off.
    ModifierImage->SetSprite(sprite);
    ModifierImage->SetEnabled(!sprite.empty());
}

// ---- queue -----------------------------------------------------------------------------

void AttractionFeedbackQueue::DeclareInjectedFields(Brasswick::Core::InjectedFields<AttractionFeedbackQueue>& fields) {
    const Engine::InjectOptions hidden{.isPrivate = true, .optional = true};
    fields.Inject("mObjectPoolService", &AttractionFeedbackQueue::mObjectPoolService, hidden);
    fields.Inject("mUIService", &AttractionFeedbackQueue::mUIService, hidden);
    fields.Inject("databaseService", &AttractionFeedbackQueue::databaseService, hidden);
}

void AttractionFeedbackQueue::Initialize(std::shared_ptr<Ticwork::ICurrencyManager> currencyManager, bool isLeft) {
    Inject(this);
    // Falls back to the shared pool when injection gave none. If that is missing too, pop-ups are
    // created and destroyed directly.
    if (!mObjectPoolService) mObjectPoolService = Engine::Ref<Brasswick::Core::ObjectPoolService>(
        Brasswick::Core::ObjectPoolService::instance());
    mCurrencyManager = std::move(currencyManager);
    mIsLeft = isLeft;
}

void AttractionFeedbackQueue::QueueMultiplier(QueuedMultiplier entry) {
    mQueuedModifiers.push_back(std::make_shared<QueuedMultiplier>(std::move(entry)));
}

void AttractionFeedbackQueue::QueueRewards(std::vector<Ticwork::CurrencyAmount> amounts) {
    auto entry = std::make_shared<QueuedRewards>();
    entry->Rewards = std::move(amounts);
    mQueuedRewards.push_back(std::move(entry));
}

void AttractionFeedbackQueue::UpdateQueue() {
    UpdateModifiers();
    UpdateRewards();
}

void AttractionFeedbackQueue::UpdateModifiers() {
    // Starts nothing while an entry is active or the component is disabled. Waiting entries stay
    // in the queue and go on with the first update after it is enabled again.
    if (mActiveModifier || mQueuedModifiers.empty() || !isActiveAndEnabled()) return;
    mActiveModifier = mQueuedModifiers.front();
    mQueuedModifiers.pop_front();
    StartRoutine(ShowMultiplier(mActiveModifier));
}

void AttractionFeedbackQueue::UpdateRewards() {
    if (mActiveRewards || mQueuedRewards.empty() || !isActiveAndEnabled()) return;
    mActiveRewards = mQueuedRewards.front();
    mQueuedRewards.pop_front();
    StartRoutine(ShowRewards(mActiveRewards));
}

Engine::Task<void> AttractionFeedbackQueue::ShowMultiplier(std::shared_ptr<QueuedMultiplier> entry) {
    AttractionFeedbackMultiplier* source = mIsLeft ? MultiplierTemplateLeft.Get() : MultiplierTemplateRight.Get();
    // The pop-up can disappear during the wait below, so it is held through a Ref that is tested
    // again before it is returned.
    Engine::Ref<Engine::GameObject> shown;
    if (source != nullptr) {
        Engine::GameObject* made = mObjectPoolService ? mObjectPoolService->Instantiate(source->gameObject())
                                                      : Engine::GameObject::Instantiate(*source->gameObject());
        if (made != nullptr) {
            shown = Engine::Ref<Engine::GameObject>(made);
            shownPopups.push_back(shown);
            made->transform()->SetParent(MultiplierParent ? MultiplierParent.Get() : transform(), false);
            made->SetActive(true);
            if (auto* popup = made->GetComponent<AttractionFeedbackMultiplier>())
                popup->Initialize(entry->NewMultiplier, entry->ModifierData, entry->IsPermanent);
        }
    }
    co_await Engine::Seconds(FeedbackSeconds());
    if (shown) {
        // Taken off the list before it goes back, so a later ReturnShown cannot return the same
        // object twice.
        std::erase_if(shownPopups, [&](const auto& popup) { return popup.Get() == shown.Get(); });
        if (mObjectPoolService)
            mObjectPoolService->Destroy(shown.Get());
        else
            Engine::Object::Destroy(shown.Get());
    }
    // Clear may have emptied the slot during the wait and a newer entry may have taken it.
    // Comparing with the own entry keeps this older coroutine from freeing the newer one's slot
    // early.
    if (mActiveModifier == entry) mActiveModifier.reset();
}

Engine::Task<void> AttractionFeedbackQueue::ShowRewards(std::shared_ptr<QueuedRewards> entry) {
    const RewardData::List records =
        RewardData::FromTicworkRewardList(entry->Rewards, mCurrencyManager, databaseService);
    if (mUIService)
        for (const auto& record : records)
            if (record) mUIService->LaunchRewardToRecipient(RewardParent ? RewardParent.Get() : transform(), record, false, true);
    // The icons are launched together and are not tracked afterwards; the wait only spaces this
    // entry from the next one.
    co_await Engine::Seconds(FeedbackSeconds());
    if (mActiveRewards == entry) mActiveRewards.reset();
}

void AttractionFeedbackQueue::ReturnShown() {
    // Walks a copy, so a change to shownPopups while an object is being returned cannot break the
    // loop.
    for (const auto& popup : std::vector(shownPopups)) {
        if (!popup) continue;
        if (mObjectPoolService)
            mObjectPoolService->Destroy(popup.Get());
        else
            Engine::Object::Destroy(popup.Get());
    }
    shownPopups.clear();
}

void AttractionFeedbackQueue::OnDisable() {
    // Switching the queue off stops its waits: what they held is let go now.
    ReturnShown();
    // The stopped coroutines no longer reach their own reset, so without these two lines the slots
    // would stay taken and block both queues after enabling.
    mActiveModifier.reset();
    mActiveRewards.reset();
}

void AttractionFeedbackQueue::Clear() {
    mQueuedModifiers.clear();
    mQueuedRewards.clear();
    // The currency manager goes as well, so Initialize has to run again before new rewards are
    // converted with one.
    mCurrencyManager.reset();
    mActiveModifier.reset();
    mActiveRewards.reset();
}

ENGINE_COMPONENT(AttractionFeedbackMultiplier);
ENGINE_COMPONENT(AttractionFeedbackQueue);

} // namespace Cindervale
