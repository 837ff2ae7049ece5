#pragma once
// The bridge between the game and the idle framework of the loaded content.
// An engine component bound in the kernel container from its template (whose
// child object carries the framework: engine event listener, context and the
// game's main object). The kernel's start-up enters through
// InitializeTicwork and LoadGamePlay; the game's services, views and world
// objects reach the framework through ResolveFromTicwork, the content's main
// currencies through GetCurrencyFromTag, and advance the day through
// AdvanceStage. It also grants rewards outside a player event, and sums what
// the automated generators collected during an offline catch-up: after a
// resume, the welcome-back dialog shows the sum once the Gameplay view is
// active and no other dialog is open (after a start-up the day's start asks
// for it through ShowWelcomeBack).
//
// Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "economy/CurrencyAmount.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "idle/DependencyContainer.h"
#include "kernel/BaseBehaviour.h"
#include "kernel/CategoryEnums.h"
#include "kernel/InjectAttribute.h"
#include "kernel/LifecycleInterfaces.h"
#include "ui/core/UIService.h"

namespace Ticwork::Cindervale {
class CindervaleEventSettings;
}

namespace Ticwork {
class IStageData;
class CollectFromGeneratorPlayerEvent;
class ICurrency;
class IGeneratorEntity;
class OfflineProgressEndEvent;
class OfflineProgressEvent;
class ICurrencyManager;
class IContent;
class IEventManager;
class IReward;
class IRewardManager;
namespace Cindervale {
class CindervaleUI;
}
} // namespace Ticwork

namespace Brasswick::Core {
class AnalyticsService;
class ConfigService;
}

namespace Engine {
class Random;
}

namespace Cindervale {

class CindervaleMain;
class CindervaleUserService;

class TicworkService : public Engine::ComponentImpl<TicworkService, Brasswick::Core::BaseBehaviour>,
                       public Brasswick::Core::ITickable,
                       public Brasswick::Core::IPausable {
public:
    static constexpr const char* kHardCurrencyId = "shrd_currency_hard";
    static constexpr const char* kContentString = "_content";
    // The template of the welcome-back dialog.
    static constexpr const char* kWelcomeBackOverlay = "OverlayWelcomeBack";

    TicworkService() = default;
    TicworkService(const TicworkService& other);

    // First start-up under the timing tree benchKey ("" for none). The
    // CindervaleUI of the Gameplay view, when there is one, becomes the main
    // object's front-end first.
    Engine::Task<void> InitializeTicwork(std::string benchKey);
    // Shows the stage. Unless fromBoot, first switches to contentId (the
    // default content when empty) through LoadEntities and StartGame. A day
    // advance pending in the user record is carried out by the stage load,
    // which loads the new day's stage but not its gameplay: the gameplay is
    // shown here, once, pending advance or not.
    // eventSettings: the live event whose world is entered; null for the main world.
    Engine::Task<void> LoadGamePlay(bool fromBoot, std::string contentId,
                                    std::shared_ptr<Ticwork::Cindervale::CindervaleEventSettings> eventSettings = nullptr);
    // From the main object's content setup: keeps the framework container,
    // resolves the framework managers from it and listens for the offline
    // catch-up (once, however often a content is set up).
    void InitializeContent(std::shared_ptr<Ticwork::IDependencyContainer> container);
    // The content's game, soft and hard currencies, by their tags.
    void InitializeCurrencies();
    // The cached currencies and a welcome back still to show after a resume
    // are dropped; the container stays until the next setup.
    void ClearContent();
    // In-place restart: the watched generators are dropped, the main
    // object's clean-up runs, then every message-bus listener is dropped.
    void Cleanup();

    // The framework service or entity bound under T; null while no content was
    // set up or when nothing is bound under T.
    template <class T>
    std::shared_ptr<T> ResolveFromTicwork() const {
        if (!_ticworkDependencyContainer || !_ticworkDependencyContainer->template IsBound<T>())
            return nullptr;
        return _ticworkDependencyContainer->template Resolve<T>();
    }
    const std::shared_ptr<Ticwork::IDependencyContainer>& TicworkDependencyContainer() const {
        return _ticworkDependencyContainer;
    }

    std::shared_ptr<Ticwork::ICurrency> GetCurrencyFromTag(CategoryEnums::eTagCategory tag) const;
    // The tag of a cached main currency; None for any other id.
    CategoryEnums::eTagCategory GetTagFromCurrencyId(const std::string& currencyId) const;

    // Ends the current stage and advances the content; the coming stage
    // advance loads the next stage and its gameplay.
    void AdvanceStage();
    void CompleteAscension(double ascensionScore);
    // Grants each known, claimable reward (null and unknown ids are passed
    // over; an empty id stands for none) from one generator; the amounts
    // granted, in order.
    std::vector<Ticwork::CurrencyAmount> GrantRewards(const std::vector<std::string>& rewardIds);

    // The loaded game content's day index across its regular and end-game
    // stages; 0 without a game content with a current stage.
    int CurrentDayIndex() const;
    // The loaded content is a live event's world.
    bool IsEventContent() const;
    // The first stage after the current day that offers the nest; null when none does.
    std::shared_ptr<Ticwork::IStageData> GetNextAttractionAppearanceStageData(const std::string& attractionMetadataId) const;

    // The part of the id before its first "_content"; the whole id without one.
    static std::string GetContentIdSubstring(const std::string& contentId);

    CindervaleMain* cindervaleMainInstance() const { return _cindervaleMainInstance.Get(); }
    void SetCindervaleMainInstance(CindervaleMain* main);
    // The game's front-end found on the Gameplay view; none before the first start-up.
    Ticwork::Cindervale::CindervaleUI* cindervaleUIInstance() const { return _cindervaleUIInstance.Get(); }

    // Offline summary ----------------------------------------------------------

    // Before the catch-up replays the time away: watches the automated
    // generators among its timers and starts the sum afresh.
    virtual void OnOfflineProgress(Ticwork::OfflineProgressEvent& offlineProgressEvent);
    // After the replay: stops watching and keeps the time away; after a
    // resume the welcome back is then due.
    virtual void OnOfflineProgressEnd(Ticwork::OfflineProgressEndEvent& offlineProgressEndEvent);
    // A watched generator collected during the replay.
    virtual void OnOfflineCollect(Ticwork::CollectFromGeneratorPlayerEvent& collectEvent);
    // What the automated generators collected during the last catch-up, not yet shown.
    double autoCollectGeneratorAmount() const { return _autoCollectGeneratorAmount; }
    // The time away of the last catch-up, in milliseconds.
    int64_t lengthOfTimeOffline() const { return _lengthOfTimeOffline; }
    // True from ShowWelcomeBack until the dialog it opened is gone (or it had nothing to show).
    bool PendingWelcomeBackComplete() const { return _pendingWelcomeBackComplete; }
    // Fire and forget. When no catch-up is running, something was collected
    // and the time away is longer than the configured minimum: opens the
    // welcome-back dialog (or takes the open one), gives it the amount and
    // waits until the dialog is gone. Otherwise shows nothing.
    void ShowWelcomeBack();

    // When a welcome back is due after a resume, the Gameplay view is active
    // and no dialog (other than a welcome back) is open: shows it.
    void Tick() override;
    // A pause ends the analytics session; a resume logs nothing.
    void Pause(bool pause) override;

    // Leaves no framework subscription behind.
    void OnDestroy() override;

    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<TicworkService>& fields);

protected:
    void RemapReferences(const Engine::CloneMap& map) override;

private:
    Engine::Task<void> LoadGamePlayAsync(bool fromBoot, std::string contentId,
                                         std::shared_ptr<Ticwork::Cindervale::CindervaleEventSettings> eventSettings);
    std::vector<Ticwork::CurrencyAmount> CalculateReward(const std::shared_ptr<Ticwork::IReward>& reward,
                                                         Engine::Random& random) const;
    std::shared_ptr<Ticwork::IContent> LoadedContent() const;
    void SubscribeOffline();
    void UnsubscribeOffline();
    // Stops watching every generator and forgets them.
    void ClearTargetGenerators();
    double MinMinutesOfflineForWelcomeBack() const;
    // The welcome-back dialog given the amount, when there is one to show; none otherwise.
    Brasswick::UI::OverlayBase* OpenWelcomeBack();
    static Engine::Task<void> ShowWelcomeBackAsync(Engine::Ref<TicworkService> self);

    Engine::Ref<CindervaleMain> _cindervaleMainInstance;
    std::shared_ptr<CindervaleUserService> _userService;
    // Optional: without them there is no front-end to hand over and no
    // dialog to show, and the default minimum time away applies.
    Engine::Ref<Brasswick::UI::UIService> _uiService;
    std::shared_ptr<Brasswick::Core::ConfigService> _configService;
    std::shared_ptr<Brasswick::Core::AnalyticsService> _analyticsService;

    // The template names the main object on its child.
    ENGINE_JSON_BASE(TicworkService, _cindervaleMainInstance)

    std::shared_ptr<Ticwork::IDependencyContainer> _ticworkDependencyContainer;
    std::shared_ptr<Ticwork::IEventManager> _eventManager;
    std::shared_ptr<Ticwork::IRewardManager> _rewardManager;
    std::shared_ptr<Ticwork::ICurrencyManager> _currencyManager;
    std::shared_ptr<Ticwork::ICurrency> _gameCurrency;
    std::shared_ptr<Ticwork::ICurrency> _softCurrency;
    std::shared_ptr<Ticwork::ICurrency> _hardCurrency;

    Engine::Ref<Ticwork::Cindervale::CindervaleUI> _cindervaleUIInstance;
    // The bus the offline handlers are subscribed on.
    std::shared_ptr<Ticwork::IEventManager> _offlineSubscribedTo;
    // The automated generators watched during a catch-up, each once.
    std::vector<std::shared_ptr<Ticwork::IGeneratorEntity>> _targetGenerators;
    double _autoCollectGeneratorAmount = 0;
    int64_t _lengthOfTimeOffline = 0;
    bool _offlineProgressDataAvailable = false;
    bool _pendingWelcomeBackComplete = false;
};
ENGINE_CLASS(TicworkService, Brasswick::Core::BaseBehaviour, Brasswick::Core::ITickable, Brasswick::Core::IPausable);

} // namespace Cindervale
