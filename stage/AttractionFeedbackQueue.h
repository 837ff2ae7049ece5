#pragma once
// The feedback of a nest's panel: multiplier pop-ups (a unit target reached,
// a card upgrade) and reward icons launched to the HUD. Each kind waits in
// its own queue and is shown one entry at a time for a fixed stretch of game
// time, so several bonuses earned together come one after the other; the two
// queues run side by side.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "economy/CurrencyAmount.h"
#include "engine/animation/Timeline.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "kernel/BaseBehaviour.h"
#include "kernel/InjectAttribute.h"

namespace Ticwork {
class ICurrencyManager;
class IModifierData;
} // namespace Ticwork
namespace Brasswick::Core {
class ObjectPoolService;
}
namespace Brasswick::UI {
class CindervaleUIService;
}

namespace Cindervale {

class CindervaleDatabaseService;
class CindervaleImageService;

// The pop-up of one multiplier: "x2", with the permanent or the customer-bonus timeline.
class AttractionFeedbackMultiplier
    : public Engine::ComponentImpl<AttractionFeedbackMultiplier, Brasswick::Core::BaseBehaviour> {
public:
    Engine::Ref<Engine::Timeline> PermanentTimeline;
    Engine::Ref<Engine::Timeline> CustomerBonusTimeline;
    Engine::Ref<Engine::Label> MultiplierText;
    Engine::Ref<Engine::Image> ModifierImage;

    void Initialize(double value, std::shared_ptr<Ticwork::IModifierData> modifierData, bool isPermanent);
    // "x" and the value with no decimals.
    static std::string FormatMultiplier(double value);

    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<AttractionFeedbackMultiplier>& fields);

    ENGINE_JSON_BASE(AttractionFeedbackMultiplier, PermanentTimeline, CustomerBonusTimeline, MultiplierText,
                     ModifierImage)

private:
    std::shared_ptr<CindervaleImageService> mImageService;
};
ENGINE_CLASS(AttractionFeedbackMultiplier, Brasswick::Core::BaseBehaviour);

class AttractionFeedbackQueue : public Engine::ComponentImpl<AttractionFeedbackQueue, Brasswick::Core::BaseBehaviour> {
public:
    struct QueuedMultiplier {
        std::shared_ptr<Ticwork::IModifierData> ModifierData;
        double NewMultiplier = 1.0;
        bool IsPermanent = false;
    };
    struct QueuedRewards {
        std::vector<Ticwork::CurrencyAmount> Rewards;
    };

    Engine::Ref<AttractionFeedbackMultiplier> MultiplierTemplateLeft;
    Engine::Ref<AttractionFeedbackMultiplier> MultiplierTemplateRight;
    Engine::Ref<Engine::Transform> MultiplierParent;
    Engine::Ref<Engine::Transform> RewardParent;

    void Initialize(std::shared_ptr<Ticwork::ICurrencyManager> currencyManager, bool isLeft);
    // Queued only: the next UpdateQueue starts what is due.
    void QueueMultiplier(QueuedMultiplier entry);
    void QueueRewards(std::vector<Ticwork::CurrencyAmount> amounts);
    void UpdateQueue();
    void UpdateModifiers();
    void UpdateRewards();
    // Drops what waits and the entries being shown (a shown pop-up still goes back to its
    // pool when its time is up).
    void Clear();

    const std::shared_ptr<QueuedMultiplier>& ActiveModifier() const { return mActiveModifier; }
    const std::shared_ptr<QueuedRewards>& ActiveRewards() const { return mActiveRewards; }
    size_t QueuedModifierCount() const { return mQueuedModifiers.size(); }
    size_t QueuedRewardCount() const { return mQueuedRewards.size(); }
    bool IsLeft() const { return mIsLeft; }

    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<AttractionFeedbackQueue>& fields);

    ENGINE_JSON_BASE(AttractionFeedbackQueue, MultiplierTemplateLeft, MultiplierTemplateRight, MultiplierParent,
                     RewardParent)

protected:
    void OnDisable() override;

private:
    Engine::Task<void> ShowMultiplier(std::shared_ptr<QueuedMultiplier> entry);
    Engine::Task<void> ShowRewards(std::shared_ptr<QueuedRewards> entry);
    void ReturnShown();

    std::deque<std::shared_ptr<QueuedMultiplier>> mQueuedModifiers;
    std::deque<std::shared_ptr<QueuedRewards>> mQueuedRewards;
    std::shared_ptr<QueuedMultiplier> mActiveModifier;
    std::shared_ptr<QueuedRewards> mActiveRewards;
    // Pop-ups on screen, back to the pool when their time is up (or the queue is switched off).
    std::vector<Engine::Ref<Engine::GameObject>> shownPopups;
    bool mIsLeft = false;
    std::shared_ptr<Ticwork::ICurrencyManager> mCurrencyManager;

    Engine::Ref<Brasswick::Core::ObjectPoolService> mObjectPoolService;
    Engine::Ref<Brasswick::UI::CindervaleUIService> mUIService;
    std::shared_ptr<CindervaleDatabaseService> databaseService;
};
ENGINE_CLASS(AttractionFeedbackQueue, Brasswick::Core::BaseBehaviour);

} // namespace Cindervale
