/*
 * Draws the active season and afterwards redraws only the parts that an event touches. Initialize
 * resolves the service, the currency manager and the bus, subscribes, then paints everything once;
 * later the handlers pass the event's own book to the same small update methods. The season is not
 * cached: ActiveSeason asks the service at each use, so a change of season is seen at the next
 * call. Only the countdown is polled, from Update, while the view is active. Widgets it calls into
 * directly are checked for null first.
 */
#include "events/spellbook/SeasonSpellbookView.h"

#include <string>
#include <vector>

#include "collection/DragonAttractionEntityPair.h"
#include "collection/DragonCardView.h"
#include "economy/ICurrencyManager.h"
#include "economy/ICharacter.h"
#include "engine/core/GameObject.h"
#include "engine/core/DateTime.h"
#include "engine/text/Localization.h"
#include "engine/text/TextFormat.h"
#include "events/spellbook/SeasonSpellBook.h"
#include "events/spellbook/SeasonSpellBookService.h"
#include "events/spellbook/SpellBookEvents.h"
#include "game/content/CindervaleDatabaseService.h"
#include "idle/ClearContentPlayerEvent.h"
#include "idle/EventManager.h"
#include "idle/DependencyContainer.h"
#include "kernel/DateTimeUtility.h"
#include "kernel/DiContainer.h"
#include "game/content/RewardData.h"
#include "localization/ScriptLocalization.h"
#include "stage/AscensionUiSteps.h"
#include "stage/DragonData.h"
#include "ui/core/RichTextExtension.h"
#include "ui/hud/CindervaleUIService.h"
#include "ui/hud/RewardOverlay.h"

namespace Cindervale {

using Brasswick::Core::Localization::ScriptLocalization;
using Brasswick::UI::RichTextExtension;
using Ticwork::Cindervale::SeasonSpellBook;
using Ticwork::Cindervale::SeasonSpellBookService;
using Ticwork::Cindervale::SpellBookPrize;

namespace {

// Takes null so that callers can pass a Ref's Get() straight in. It switches the whole game
// object, not just the component.
void Show(Engine::Component* component, bool shown) {
    if (component != nullptr) component->gameObject()->SetActive(shown);
}

} // namespace

std::string SeasonSpellbookView::CountdownText(const std::string& format, const std::string& duration) {
    // A prefix written without the placeholder ("Ends in ") still shows the time after it.
    if (format.find("{0}") == std::string::npos) return format + duration;
    // With "Ends in {0}" and "2d 4h" this gives "Ends in 2d 4h"; the branch above gives the same
    // text for "Ends in ".
    return Engine::TextFormat::Format(format, {duration});
}

// All three are optional, so a missing one must not stop the screen: without the image service the
// portraits keep their sprites, without the UI service no reward dialog opens, and without the
// database the dragon card gets an empty list object.
void SeasonSpellbookView::DeclareInjectedFields(Brasswick::Core::InjectedFields<SeasonSpellbookView>& fields) {
    const Engine::InjectOptions optional{.optional = true};
    fields.Inject("_imageService", &SeasonSpellbookView::_imageService, optional);
    fields.Inject("_uiService", &SeasonSpellbookView::_uiService, optional);
    fields.Inject("_databaseService", &SeasonSpellbookView::_databaseService, optional);
}

// Null both when no service was resolved and when the service has no season, so callers need only
// one test.
std::shared_ptr<SeasonSpellBook> SeasonSpellbookView::ActiveSeason() const {
    return _spellBookService ? _spellBookService->activeSeason() : nullptr;
}

void SeasonSpellbookView::Initialize(std::shared_ptr<Ticwork::IDependencyContainer> container) {
    if (Brasswick::Core::DiContainer::Instance() != nullptr)
        Brasswick::Core::DiContainer::ResolveDependencies(this, false);
    // What an earlier set-up subscribed goes first, also on a bus that is being replaced.
    Subscribe(false);
    // These pointers are replaced only after the old handlers are gone, because Subscribe works on
    // whatever _eventManager holds at that moment. The service must be set before
    // InitializeActiveSpellBook, which reaches the season through it.
    _spellBookService = ::Ticwork::ResolveOrNull<SeasonSpellBookService>(container);
    _currencyManager = ::Ticwork::ResolveOrNull<Ticwork::ICurrencyManager>(container);
    _eventManager = ::Ticwork::ResolveOrNull<Ticwork::IEventManager>(container);
    Subscribe(true);
    ListenToLanguage(true);
    BindButtons();
    InitializeActiveSpellBook();
    // The object stays hidden until Activate finds the main prize completed.
    if (Engine::Timeline* unlocked = _unlockedTimeline.Get()) unlocked->gameObject()->SetActive(false);
}

// Removes first, even when asked to subscribe, so repeated calls do not stack handlers. The two
// lists below must name the same events: one that is added but not removed would be handled twice
// after a second Initialize and would outlive the teardown.
void SeasonSpellbookView::Subscribe(bool subscribe) {
    if (!_eventManager) return;
    using namespace Ticwork::Cindervale;
    const auto initialize = Engine::MakeDelegate(this, &SeasonSpellbookView::OnSpellBookInitialize);
    const auto reset = Engine::MakeDelegate(this, &SeasonSpellbookView::OnSeasonSpellBookReset);
    const auto progress = Engine::MakeDelegate(this, &SeasonSpellbookView::OnSpellBookProgressUpdate);
    const auto prize = Engine::MakeDelegate(this, &SeasonSpellbookView::OnSpellbookCompletePrize);
    const auto complete = Engine::MakeDelegate(this, &SeasonSpellbookView::OnSpellBookComplete);
    const auto collect = Engine::MakeDelegate(this, &SeasonSpellbookView::OnSpellBookPrizeCollectReward);
    const auto mainPrize = Engine::MakeDelegate(this, &SeasonSpellbookView::OnSpellBookMainPrizeComplete);
    const auto clear = Engine::MakeDelegate(this, &SeasonSpellbookView::OnClearContent);
    Ticwork::IEventManager& bus = *_eventManager;
    bus.Unsubscribe<SpellBookInitializeEvent>(initialize);
    bus.Unsubscribe<SeasonSpellBookResetEvent>(reset);
    bus.Unsubscribe<SpellBookProgressUpdateEvent>(progress);
    bus.Unsubscribe<SpellBookCompletePriceEvent>(prize);
    bus.Unsubscribe<SeasonSpellBookCompleteEvent>(complete);
    bus.Unsubscribe<SpellBookPrizeCollectRewardEvent>(collect);
    bus.Unsubscribe<SpellBookMainPrizeCompleteEvent>(mainPrize);
    bus.Unsubscribe<Ticwork::ClearContentPlayerEvent>(clear);
    if (!subscribe) return;
    bus.Subscribe<SpellBookInitializeEvent>(initialize);
    bus.Subscribe<SeasonSpellBookResetEvent>(reset);
    bus.Subscribe<SpellBookProgressUpdateEvent>(progress);
    bus.Subscribe<SpellBookCompletePriceEvent>(prize);
    bus.Subscribe<SeasonSpellBookCompleteEvent>(complete);
    bus.Subscribe<SpellBookPrizeCollectRewardEvent>(collect);
    bus.Subscribe<SpellBookMainPrizeCompleteEvent>(mainPrize);
    bus.Subscribe<Ticwork::ClearContentPlayerEvent>(clear);
}

// A token of 0 means that no listener is registered. The old one is dropped before a new one is
// added, so repeated calls leave a single listener.
void SeasonSpellbookView::ListenToLanguage(bool listen) {
    if (_languageListener != 0) {
        Engine::LocalizationManager::Instance().RemoveLanguageChangedListener(_languageListener);
        _languageListener = 0;
    }
    if (!listen) return;
    // The callback holds a Ref and tests it on each call, so a language change that finds the view
    // gone does nothing.
    Engine::Ref<SeasonSpellbookView> self(this);
    _languageListener = Engine::LocalizationManager::Instance().AddLanguageChangedListener([self] {
        if (SeasonSpellbookView* view = self.Get()) view->OnLocalization();
    });
}

void SeasonSpellbookView::BindButtons() {
    Engine::BindClick(_collectLastRewardButton.Get(), this, &SeasonSpellbookView::CollectMainPrize);
    Engine::BindClick(_mainPrizeDetailsButton.Get(), this, &SeasonSpellbookView::DisplayMainPrizeDetails);
    Engine::BindClick(_corvinButton.Get(), this, &SeasonSpellbookView::ChangeCorvinSpeechBubbleState);
}

void SeasonSpellbookView::OnTeardown() {
    ViewBase::OnTeardown();
    // With no bus this returns at once, so a view that was never initialised can be torn down too.
    Subscribe(false);
    ListenToLanguage(false);
}

void SeasonSpellbookView::Activate() {
    ViewBase::Activate();
    // Set before the season test, so a view opened without a season starts its countdown as soon
    // as the service has one.
    _active = true;
    const std::shared_ptr<SeasonSpellBook> book = ActiveSeason();
    if (!book) return;
    if (auto* prizes = _spellBookPrizesView.Get()) prizes->GoToSelected();
    const std::shared_ptr<SpellBookPrize> mainPrize = book->MainPrize();
    if (Engine::Timeline* unlocked = _unlockedTimeline.Get(); unlocked != nullptr && mainPrize && mainPrize->completed()) {
        unlocked->gameObject()->SetActive(true);
        // The object is activated before it plays, and the stop makes a timeline that is still
        // running start anew at each opening.
        unlocked->Stop();
        unlocked->Play();
    }
}

void SeasonSpellbookView::DeActivate() {
    ViewBase::DeActivate();
    // This only ends the countdown polling. The bus handlers stay, so a hidden screen keeps
    // following the model.
    _active = false;
}

void SeasonSpellbookView::Update() {
    if (_active && ActiveSeason()) UpdateCountdown();
}

void SeasonSpellbookView::UpdateCountdown() {
    Engine::Label* label = _timeText.Get();
    const std::shared_ptr<SeasonSpellBook> book = ActiveSeason();
    if (label == nullptr || !book) return;
    const int64_t untilStart = book->timeUntilStart();
    const int64_t remaining = book->timeRemaining();
    const char* term = nullptr;
    int64_t value = 0;
    // The start is tested first, since a season that has not begun can also have time remaining.
    // With 5000 ms until the start and 90000 ms remaining, the start term is shown with 5 seconds;
    // once the first value reaches 0, the end term takes over.
    if (untilStart > 0) term = kStartInTerm, value = untilStart;
    else if (remaining > 0) term = kEndsInTerm, value = remaining;
    // Neither time is above zero: the text is emptied while the label's object is left as it is.
    if (term == nullptr) {
        RichTextExtension::SetLocalizedText(label, "");
        return;
    }
    // Skips the term lookup and the formatting when the time has not moved. The field starts at 0
    // and the value is above 0 here, so the first call gets through.
    if (value == _lastTimeValue) return;
    _lastTimeValue = value;
    const std::string duration =
        Brasswick::Core::DateTimeUtility::GetTwoValueTime(Engine::TimeSpan::FromMilliseconds(value), " ");
    RichTextExtension::SetLocalizedText(label, CountdownText(ScriptLocalization::Get(term, false), duration));
    label->gameObject()->SetActive(true);
}

void SeasonSpellbookView::SetTexts(const SeasonSpellBook& book) {
    RichTextExtension::SetLocalizedText(_title.Get(), book.title());
    RichTextExtension::SetLocalizedText(_description.Get(), book.description());
}

// The full repaint, shared by Initialize and the initialise and reset events. The other handlers
// use the narrower updates.
void SeasonSpellbookView::InitializeActiveSpellBook() {
    const std::shared_ptr<SeasonSpellBook> book = ActiveSeason();
    if (!book) return;
    SetTexts(*book);
    UpdateProgressBar(*book);
    UpdateMainPrize(*book);
    if (auto* prizes = _spellBookPrizesView.Get()) prizes->FillList(book->prizes(), true, true);
}

void SeasonSpellbookView::UpdateProgressBar(const SeasonSpellBook& book) {
    Brasswick::UI::FillableBar* bar = _progressBar.Get();
    if (bar == nullptr) return;
    // The maximum goes first so that the value is set against the right target: when the target
    // moves from 100 to 250 with 120 points, the reverse order would set 120 against the old
    // maximum of 100.
    bar->SetMaxValue(book.currentAccumulativeTargetAmount(), false);
    bar->SetCurrentValue(book.currentAccumulativeValue());
}

void SeasonSpellbookView::UpdateMainPrize(const SeasonSpellBook& book) {
    const std::shared_ptr<SpellBookPrize> mainPrize = book.MainPrize();
    if (!mainPrize) return;
    RichTextExtension::SetLocalizedText(_mainPrizeGoalCost.Get(),
                                        Engine::TextFormat::Format("{0}", {mainPrize->accumulativeTargetAmount()}));
    const std::shared_ptr<DragonData> dragon = book.mainDragonPrize();
    // A main prize without a dragon still shows its cost, but none of the three pictures.
    if (!dragon) {
        Show(_mainPrizeStrokeImage.Get(), false);
        Show(_mainPrizeUnlockedImage.Get(), false);
        Show(_mainPrizeStoneImage.Get(), false);
        return;
    }
    if (DragonCardViewItem* card = _mainPrizeDragonCard.Get()) {
        // A missing database, map entry or Dragon ends in an empty list object; the card still
        // gets its DragonData below.
        std::shared_ptr<Ticwork::Cindervale::DragonAttractionEntityPair> pair =
            _databaseService ? CindervaleDatabaseService::CheckFetchFromDictionary(
                                   _databaseService->DragonIdToDragonAttractionEntityMap, dragon->MetadataId)
                             : nullptr;
        card->SubscribeToEvents = false;
        // The list object and DragonData are both in place before Initialize is called on the
        // card, so keep that call last.
        card->SetListObject(pair && pair->Dragon ? Brasswick::UI::ListObject::Of(pair->Dragon) : Brasswick::UI::ListObject());
        card->DragonData = dragon;
        card->Initialize();
    }
    if (_imageService) {
        // A name without a portrait leaves the image's present sprite alone.
        const auto sprite = [this](Engine::Image* image, const std::string& name) {
            if (image == nullptr) return;
            if (const auto portrait = _imageService->GetDragonPortrait(name)) image->SetSprite(portrait->qualifiedName());
        };
        sprite(_mainPrizeUnlockedImage.Get(), dragon->PortraitName());
        sprite(_mainPrizeStrokeImage.Get(), dragon->OutlinePortraitName());
        sprite(_mainPrizeStoneImage.Get(), dragon->StonePortraitName());
    }
    // The stroke picture is shown either way, while the unlocked and stone pictures exclude each
    // other.
    const bool won = mainPrize->completed();
    Show(_mainPrizeStrokeImage.Get(), true);
    Show(_mainPrizeUnlockedImage.Get(), won);
    Show(_mainPrizeStoneImage.Get(), !won);
    // The button can be pressed only between winning and collecting: off while not won, on once
    // won, off again when the reward is collected.
    if (Brasswick::Core::BWButtonBase* button = _collectLastRewardButton.Get())
        button->SetInteractable(won && !mainPrize->rewardCollected());
}

void SeasonSpellbookView::OnLocalization() {
    // Only the title and description are set here. The countdown looks its term up at each redraw,
    // so it takes the new language when its value next changes.
    if (const std::shared_ptr<SeasonSpellBook> book = ActiveSeason()) SetTexts(*book);
}

void SeasonSpellbookView::ClearContent() {
    if (DragonCardViewItem* card = _mainPrizeDragonCard.Get()) card->ClearItem();
}

void SeasonSpellbookView::DisplayMainPrizeDetails() {
    DragonCardViewItem* card = _mainPrizeDragonCard.Get();
    // Both the character and the dragon data are needed, so a press on a card lacking either is
    // ignored.
    if (card != nullptr && card->CharacterData() && card->DragonData) card->ShowDetails();
}

void SeasonSpellbookView::CollectMainPrize() {
    const std::shared_ptr<SeasonSpellBook> book = ActiveSeason();
    const std::shared_ptr<SpellBookPrize> mainPrize = book ? book->MainPrize() : nullptr;
    // Nothing is redrawn here; the button and the reward dialog are handled in
    // OnSpellBookPrizeCollectReward.
    if (mainPrize) mainPrize->CollectReward();
}

void SeasonSpellbookView::ChangeCorvinSpeechBubbleState() {
    // The flag starts false, so the first press opens the bubble. It flips even when the layout
    // has no bubble.
    _corvinSpeechBubbleOpen = !_corvinSpeechBubbleOpen;
    if (Engine::GameObject* bubble = _corvinSpeechBubble.Get()) bubble->SetActive(_corvinSpeechBubbleOpen);
}

// Redraws one item in place instead of refilling the track. Callers rely on the range test:
// OnSpellbookCompletePrize passes -1 when the saved index is 0, and OnSpellBookComplete passes -1
// for an empty prize list.
void SeasonSpellbookView::RebindPrize(const SeasonSpellBook& book, int index) {
    const std::vector<std::shared_ptr<SpellBookPrize>>& prizes = book.prizes();
    // Past the last prize (all of them complete) there is nothing to rebind.
    if (index < 0 || static_cast<size_t>(index) >= prizes.size()) return;
    auto* track = _spellBookPrizesView.Get();
    Code::Brasswick::UI::SpellBook::BaseSpellBookPrizeViewItem* item = track ? track->ItemOfPrize(index) : nullptr;
    if (item == nullptr) return;
    item->SetListObject(Brasswick::UI::ListObject::Of(prizes[static_cast<size_t>(index)]));
    item->Initialize();
}

void SeasonSpellbookView::OnSpellBookInitialize(Ticwork::Cindervale::SpellBookInitializeEvent&) {
    InitializeActiveSpellBook();
}

void SeasonSpellbookView::OnSeasonSpellBookReset(Ticwork::Cindervale::SeasonSpellBookResetEvent&) {
    InitializeActiveSpellBook();
}

void SeasonSpellbookView::OnSpellBookProgressUpdate(Ticwork::Cindervale::SpellBookProgressUpdateEvent& event) {
    const std::shared_ptr<SeasonSpellBook> book = event.seasonSpellBook();
    if (!book) return;
    UpdateProgressBar(*book);
    // A book without saved data is treated as standing at its first prize.
    const int index = book->savedData() ? book->savedData()->prizeIndex() : 0;
    // After the last prize the saved index equals the prize count: the last item is the one
    // that shows the progress.
    const int count = static_cast<int>(book->prizes().size());
    // With 5 prizes, a saved index of 5 becomes 4. With no prizes, 0 becomes -1, which RebindPrize
    // skips.
    RebindPrize(*book, index >= count ? count - 1 : index);
}

void SeasonSpellbookView::OnSpellbookCompletePrize(Ticwork::Cindervale::SpellBookCompletePriceEvent& event) {
    const std::shared_ptr<SeasonSpellBook> book = event.seasonSpellBook();
    if (!book) return;
    UpdateProgressBar(*book);
    const int index = book->savedData() ? book->savedData()->prizeIndex() : 0;
    // Two items are redrawn, the one at the saved index and the one before it. An index of 3
    // refreshes items 3 and 2; with 5 prizes and an index of 5, the first call is skipped and item
    // 4 is refreshed.
    RebindPrize(*book, index);
    RebindPrize(*book, index - 1);
}

void SeasonSpellbookView::OnSpellBookComplete(Ticwork::Cindervale::SeasonSpellBookCompleteEvent& event) {
    const std::shared_ptr<SeasonSpellBook> book = event.seasonSpellBook();
    if (!book) return;
    UpdateProgressBar(*book);
    RebindPrize(*book, static_cast<int>(book->prizes().size()) - 1);
}

void SeasonSpellbookView::OnSpellBookPrizeCollectReward(Ticwork::Cindervale::SpellBookPrizeCollectRewardEvent& event) {
    const std::shared_ptr<SpellBookPrize>& prize = event.spellBookPrize();
    if (auto* track = _spellBookPrizesView.Get(); track != nullptr && prize) {
        for (const Engine::Ref<Code::Brasswick::UI::SpellBook::BaseSpellBookPrizeViewItem>& entry : track->ListItems) {
            auto* item = entry.Get();
            // Items are matched by the prize object itself, not by index, so the order of the
            // track does not matter. The search ends at the first match.
            if (item == nullptr || item->SpellBookPrize() != prize) continue;
            item->SetListObject(Brasswick::UI::ListObject::Of(prize));
            item->Initialize();
            break;
        }
    }
    // The main prize's button follows its collected flag.
    if (const std::shared_ptr<SeasonSpellBook> book = event.seasonSpellBook(); book && book->MainPrize() == prize)
        UpdateMainPrize(*book);
    // Comes after the redraws, so the item and the button are updated even when there are no
    // rewards to show.
    if (event.rewardResults().empty()) return;
    Brasswick::UI::CindervaleUIService* ui = _uiService.Get();
    if (ui == nullptr) return;
    const std::string title = ScriptLocalization::Get(kRewardsTitleTerm, true);
    // The cast gives null both when no overlay came back and when it is of another type; the
    // rewards are then not listed.
    auto* rewards = dynamic_cast<Brasswick::UI::RewardOverlay*>(ui->ShowOverlay(
        Brasswick::UI::RewardOverlay::kOverlayRewards, title, "", {}, false, false, Brasswick::UI::UILayer::eUILayer::Overlay));
    if (rewards == nullptr) return;
    // Turns the framework's reward results into the game's RewardData, which is what the dialog
    // takes.
    rewards->PopulateRewards(RewardData::FromTicworkRewardList(event.rewardResults(), _currencyManager, _databaseService));
    rewards->SetTitle(title);  // filling the dialog puts the generic title back
}

void SeasonSpellbookView::OnSpellBookMainPrizeComplete(Ticwork::Cindervale::SpellBookMainPrizeCompleteEvent& event) {
    // Swaps the stone picture for the unlocked one and enables the collect button. The timeline is
    // not played here, only in Activate.
    if (const std::shared_ptr<SeasonSpellBook> book = event.seasonSpellBook()) UpdateMainPrize(*book);
}

void SeasonSpellbookView::OnClearContent(Ticwork::ClearContentPlayerEvent&) { ClearContent(); }

ENGINE_COMPONENT(SeasonSpellbookView);

} // namespace Cindervale
