#pragma once
// The season spell-book screen ("SeasonSpellbookView"): the active season's title and
// description, a countdown to its start or end, the cumulative bar of the current prize, the
// prize track (highest prize first) and the main prize, a dragon, shown in stone until it is
// won, with its cumulative target and its collect button; the guide's speech bubble opens and
// closes with its button.
//
// The screen only shows the model (SeasonSpellBook, SeasonSpellBookService) and forwards two
// presses to it: collecting a track prize (the item) and the main prize (here). Every change
// arrives as a spell-book event on the framework bus. The main object calls
// Initialize(container) at every stage set-up; each call removes and then adds its handlers,
// so one of each stays, and the destruction drops them.
#include <cstdint>
#include <memory>
#include <string>

#include "assets/CindervaleImageService.h"
#include "engine/animation/Timeline.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "events/spellbook/SpellBookPrizeViews.h"
#include "game/main/DayCycleInterfaces.h"
#include "kernel/InjectAttribute.h"
#include "ui/core/ViewBase.h"
#include "ui/hud/BWButtonBase.h"
#include "ui/widgets/FillableBar.h"

namespace Ticwork {
class ClearContentPlayerEvent;
class ICurrencyManager;
class IEventManager;
namespace Cindervale {
class SeasonSpellBook;
class SeasonSpellBookService;
class SpellBookInitializeEvent;
class SeasonSpellBookResetEvent;
class SpellBookProgressUpdateEvent;
class SpellBookCompletePriceEvent;
class SeasonSpellBookCompleteEvent;
class SpellBookPrizeCollectRewardEvent;
class SpellBookMainPrizeCompleteEvent;
} // namespace Cindervale
} // namespace Ticwork

namespace Brasswick::UI {
class CindervaleUIService;
}

namespace Cindervale {

class CindervaleDatabaseService;
class DragonCardViewItem;

class SeasonSpellbookView : public Engine::ComponentImpl<SeasonSpellbookView, Brasswick::UI::ViewBase>,
                            public IContainerBoundView {
public:
    static constexpr const char* kRewardsTitleTerm = "TXT_SPELLBOOK_REWARDS_TITLE";
    static constexpr const char* kStartInTerm = "TXT_SPELLBOOK_START_IN_PREFIX";
    static constexpr const char* kEndsInTerm = "TXT_SPELLBOOK_ENDS_IN_PREFIX";

    Engine::Ref<Brasswick::UI::FillableBar> _progressBar;
    // May be absent.
    Engine::Ref<Engine::Label> _timeText;
    Engine::Ref<Engine::Label> _title;
    Engine::Ref<Engine::Label> _description;
    Engine::Ref<Code::Brasswick::UI::SpellBook::SpellBookPrizesView> _spellBookPrizesView;
    Engine::Ref<Engine::Image> _mainPrizeUnlockedImage;
    Engine::Ref<Engine::Image> _mainPrizeStrokeImage;
    Engine::Ref<Engine::Image> _mainPrizeStoneImage;
    Engine::Ref<Engine::Label> _mainPrizeGoalCost;
    Engine::Ref<Brasswick::Core::BWButtonBase> _collectLastRewardButton;
    Engine::Ref<Engine::GameObject> _corvinSpeechBubble;
    Engine::Ref<Engine::Timeline> _unlockedTimeline;
    Engine::Ref<DragonCardViewItem> _mainPrizeDragonCard;
    // The buttons bound here: the main prize's card (details) and the guide.
    Engine::Ref<Engine::Button> _mainPrizeDetailsButton;
    Engine::Ref<Engine::Button> _corvinButton;

    // IContainerBoundView: the model from the framework container, the bus handlers (once
    // each), the active season drawn; the unlocked timeline's object hidden.
    void Initialize(std::shared_ptr<Ticwork::IDependencyContainer> container) override;
    using ViewBase::Initialize;
    void Activate() override;
    void DeActivate() override;
    void Update() override;

    void InitializeActiveSpellBook();
    // The bar's maximum is the current prize's cumulative target, its value the cumulative points.
    void UpdateProgressBar(const Ticwork::Cindervale::SeasonSpellBook& book);
    void UpdateMainPrize(const Ticwork::Cindervale::SeasonSpellBook& book);
    void UpdateCountdown();
    // The countdown's text: the term's "{0}" becomes the duration; a term without it is
    // followed by the duration.
    static std::string CountdownText(const std::string& format, const std::string& duration);
    void OnLocalization();
    void ClearContent();

    // Bound in the layout.
    void DisplayMainPrizeDetails();
    void CollectMainPrize();
    void ChangeCorvinSpeechBubbleState();

    bool IsActive() const { return _active; }
    const std::shared_ptr<Ticwork::Cindervale::SeasonSpellBookService>& SpellBookService() const {
        return _spellBookService;
    }

    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<SeasonSpellbookView>& fields);

    ENGINE_JSON_FIELDS(SeasonSpellbookView, Brasswick::UI::ViewBase, _progressBar, _timeText, _title, _description,
                       _spellBookPrizesView, _mainPrizeUnlockedImage, _mainPrizeStrokeImage, _mainPrizeStoneImage,
                       _mainPrizeGoalCost, _collectLastRewardButton, _corvinSpeechBubble, _unlockedTimeline,
                       _mainPrizeDragonCard, _mainPrizeDetailsButton, _corvinButton)

protected:
    void OnTeardown() override;

private:
    std::shared_ptr<Ticwork::Cindervale::SeasonSpellBook> ActiveSeason() const;
    void Subscribe(bool subscribe);
    void ListenToLanguage(bool listen);
    void BindButtons();
    // The track item of the prize at `index` bound again to book.prizes()[index]; an index
    // outside the prizes, or with no item, is skipped.
    void RebindPrize(const Ticwork::Cindervale::SeasonSpellBook& book, int index);
    void SetTexts(const Ticwork::Cindervale::SeasonSpellBook& book);

    void OnSpellBookInitialize(Ticwork::Cindervale::SpellBookInitializeEvent& event);
    void OnSeasonSpellBookReset(Ticwork::Cindervale::SeasonSpellBookResetEvent& event);
    void OnSpellBookProgressUpdate(Ticwork::Cindervale::SpellBookProgressUpdateEvent& event);
    void OnSpellbookCompletePrize(Ticwork::Cindervale::SpellBookCompletePriceEvent& event);
    void OnSpellBookComplete(Ticwork::Cindervale::SeasonSpellBookCompleteEvent& event);
    void OnSpellBookPrizeCollectReward(Ticwork::Cindervale::SpellBookPrizeCollectRewardEvent& event);
    void OnSpellBookMainPrizeComplete(Ticwork::Cindervale::SpellBookMainPrizeCompleteEvent& event);
    void OnClearContent(Ticwork::ClearContentPlayerEvent& event);

    std::shared_ptr<CindervaleImageService> _imageService;
    Engine::Ref<Brasswick::UI::CindervaleUIService> _uiService;
    std::shared_ptr<CindervaleDatabaseService> _databaseService;
    std::shared_ptr<Ticwork::Cindervale::SeasonSpellBookService> _spellBookService;
    std::shared_ptr<Ticwork::ICurrencyManager> _currencyManager;
    std::shared_ptr<Ticwork::IEventManager> _eventManager;
    bool _active = false;
    int64_t _lastTimeValue = 0;
    bool _corvinSpeechBubbleOpen = false;
    Engine::DelegateToken _languageListener = 0;
};
ENGINE_CLASS(SeasonSpellbookView, Brasswick::UI::ViewBase, IContainerBoundView);

} // namespace Cindervale
