#include "ui/hud/NavigationBars.h"

#include "ui/core/RichTextExtension.h"

#include "assets/CindervaleImageService.h"


#include "economy/CurrencyEvents.h"
#include "economy/ICurrency.h"
#include "economy/ICurrencyManager.h"
#include "economy/IUpgradeableCurrency.h"
#include "events/spellbook/SeasonSpellBookService.h"
#include "game/content/CindervaleContent.h"
#include "game/content/CindervaleDatabaseService.h"
#include "game/content/CindervaleEventSettings.h"
#include "game/main/CindervaleMain.h"
#include "game/main/TicworkService.h"
#include "gameplay/GameplayService.h"
#include "gameplay/LaunchAtTargetUIRecipient.h"
#include "idle/ClearContentPlayerEvent.h"
#include "idle/StageEvents.h"
#include "idle/DependencyContainer.h"
#include "idle/EventManager.h"
#include "progression/goals/GoalEvents.h"
#include "idle/IContent.h"
#include "idle/IStage.h"
#include "idle/NumberFormatter.h"
#include "kernel/DiContainer.h"
#include "kernel/MessageConstants.h"
#include "kernel/Messenger.h"
#include "progression/rewards/ShowcaseTimerTrunk.h"
#include "progression/rewards/TimerTrunkEvents.h"
#include "stage/CindervaleLevelData.h"
#include "store/StoreProduct.h"
#include "store/StoreView.h"
#include "localization/ScriptLocalization.h"
#include "events/spellbook/SeasonSpellBookService.h"
#include "events/spellbook/SpellBookEvents.h"

#include "engine/core/Delegate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/text/Localization.h"
#include "engine/text/TextFormat.h"
#include "engine/ui/RichText.h"

#include <algorithm>

namespace Brasswick::UI {

using Core::MessageConstants;
using Core::Messenger;

namespace {

std::string Message(MessageConstants::eMessageConstant constant) { return MessageConstants::Name(constant); }
const std::string kViewActivated(MessageConstants::ViewActivated);


} // namespace

// ---- NavigationBarBase ------------------------------------------------------------

void NavigationBarBase::DeclareInjectedFields(Core::InjectedFields<NavigationBarBase>& fields) {
    fields.Inject("uiService", &NavigationBarBase::uiService, Engine::InjectOptions{.optional = true});
}

void NavigationBarBase::Initialize(std::string_view title, std::string_view description) {
    // The UI service creates the bar from its template: its services come from the container.
    Core::DiContainer::ResolveDependencies(this, false);
    OverlayBase::Initialize(title, description);
    AddListeners();
}

void NavigationBarBase::AddListeners() {
    const auto handler = Engine::MakeDelegate(this, &NavigationBarBase::OnViewActivated);
    Messenger::RemoveListener<std::string>(kViewActivated, handler);
    Messenger::AddListener<std::string>(kViewActivated, handler);
}

void NavigationBarBase::OnViewActivated(std::string viewType) { gameObject()->SetActive(viewType == "Gameplay"); }

void NavigationBarBase::OnTeardown() {
    Messenger::RemoveListener<std::string>(kViewActivated, Engine::MakeDelegate(this, &NavigationBarBase::OnViewActivated));
    OverlayBase::OnTeardown();
}

void NavigationBarBase::CheckActivateView(UIService::eBaseViewTypes view) {
    CindervaleUIService* ui = uiService.Get();
    if (ui == nullptr) return;
    ui->ActivateView(ui->UIService::IsViewActive(view) ? UIService::eBaseViewTypes::Gameplay : view);
}

void NavigationBarBase::ShowSettings() {
    if (CindervaleUIService* ui = uiService.Get()) ui->UIService::ShowOverlay("OverlaySettings");
}

void NavigationBarBase::ActivateThis(bool a) {
    if (a == isActive) return;
    isActive = a;
    if (a) Activate();
    else DeActivate();
}

void NavigationBarBase::Activate() {
    if (!isActive) {
        gameObject()->SetActive(false);
        return;
    }
    ViewBase::Activate();
}

void NavigationBarBase::DeActivate() {
    // The view's hiding only: the overlay's own would dismiss and destroy a permanent bar.
    ViewBase::DeActivate();
}

// ---- CindervaleNavigationButton ---------------------------------------------------

void CindervaleNavigationButton::DeclareInjectedFields(Core::InjectedFields<CindervaleNavigationButton>& fields) {
    fields.Inject("uiService", &CindervaleNavigationButton::uiService, Engine::InjectOptions{.optional = true});
}

void CindervaleNavigationButton::Awake() {
    Core::BWButtonBase::Awake();
    if (!objectEnabler) objectEnabler = gameObject()->GetComponent<UIObjectEnabler>();
    if (!breadCrumb) breadCrumb = gameObject()->GetComponent<UIBreadCrumbBase>();
    if (!_listening) {
        Messenger::AddListener<std::string>(kViewActivated,
                                            Engine::MakeDelegate(this, &CindervaleNavigationButton::OnViewActivated));
        _listening = true;
    }
}

void CindervaleNavigationButton::OnDestroy() {
    Core::BWButtonBase::OnDestroy();
    Clear();
    Messenger::RemoveListener<std::string>(kViewActivated,
                                           Engine::MakeDelegate(this, &CindervaleNavigationButton::OnViewActivated));
    _listening = false;
}

void CindervaleNavigationButton::Initialize() {
    Core::DiContainer::ResolveDependencies(this, false);
    if (!objectEnabler) objectEnabler = gameObject()->GetComponent<UIObjectEnabler>();
    if (UIObjectEnabler* enabler = objectEnabler.Get()) enabler->SetType(enabler->ObjectType);
    if (!breadCrumb) breadCrumb = gameObject()->GetComponent<UIBreadCrumbBase>();
    if (UIBreadCrumbBase* badge = breadCrumb.Get()) badge->Initialize();
}

void CindervaleNavigationButton::Clear() {
    if (UIObjectEnabler* enabler = objectEnabler.Get())
        Messenger::Broadcast<UIObjectEnabler*>(Message(MessageConstants::eMessageConstant::UIObjectEnablerDestroyed),
                                               enabler);
}

void CindervaleNavigationButton::SetTint(Engine::Color color) {
    if (Engine::Image* image = PressedImage.Get()) image->SetColor(color);
    if (Engine::Image* image = NotPressedImage.Get()) image->SetColor(color);
}

void CindervaleNavigationButton::OnViewActivated(std::string viewType) {
    if (DoesViewMatch(viewType)) SetReleased();
    else SetInactive();
}

bool CindervaleNavigationButton::DoesViewMatch(const std::string& name) const {
    return (BaseViewType != UIService::eBaseViewTypes::None && name == UIService::Name(BaseViewType)) ||
           (CindervaleViewType != CindervaleUIService::eViewTypes::None &&
            name == CindervaleUIService::Name(CindervaleViewType));
}

namespace {
void PlayOnly(Engine::Timeline* play, Engine::Timeline* stopA, Engine::Timeline* stopB) {
    if (stopA != nullptr) stopA->Stop();
    if (stopB != nullptr) stopB->Stop();
    if (play != nullptr) play->Play();
}
} // namespace

void CindervaleNavigationButton::SetPressed() { PlayOnly(PressedTimeline.Get(), InactiveTimeline.Get(), ReleasedTimeline.Get()); }
void CindervaleNavigationButton::SetReleased() { PlayOnly(ReleasedTimeline.Get(), InactiveTimeline.Get(), PressedTimeline.Get()); }
void CindervaleNavigationButton::SetInactive() { PlayOnly(InactiveTimeline.Get(), PressedTimeline.Get(), ReleasedTimeline.Get()); }

void CindervaleNavigationButton::CheckActive() {
    CindervaleUIService* ui = uiService.Get();
    const std::optional<std::string> active = ui != nullptr ? ui->GetActiveViewName() : std::nullopt;
    if (!active || !DoesViewMatch(*active)) SetInactive();
}

void CindervaleNavigationButton::OnPointerDown(Engine::PointerEventData& eventData) {
    Core::BWButtonBase::OnPointerDown(eventData);
    SetPressed();
}

void CindervaleNavigationButton::OnPointerUp(Engine::PointerEventData& eventData) {
    Core::BWButtonBase::OnPointerUp(eventData);
    if (eventData.pointerCurrentRaycast.Get() != gameObject()) CheckActive();
}

// ---- CindervaleNavigationBar ------------------------------------------------------

void CindervaleNavigationBar::DeclareInjectedFields(Core::InjectedFields<CindervaleNavigationBar>& fields) {
    const Engine::InjectOptions optional{.optional = true};
    fields.Inject("ticworkService", &CindervaleNavigationBar::ticworkService, optional);
    fields.Inject("gameplayService", &CindervaleNavigationBar::gameplayService, optional);
}

CindervaleNavigationBar::Unlocks CindervaleNavigationBar::UnlocksFor(int day, int completedGoals, bool isEvent,
                                                                    bool eventRule) {
    Unlocks unlocks;
    unlocks.dragons = day > 1 || (day == 1 && completedGoals > 4) || isEvent;
    unlocks.attractions = day > 3 || (day == 3 && completedGoals > 2) || isEvent;
    if (isEvent) {
        if (eventRule) unlocks.store = unlocks.leaderBoard = true;
    } else {
        if (day > 3 || (day == 3 && completedGoals > 0)) unlocks.store = true;
        unlocks.leaderBoard = false;
    }
    return unlocks;
}

bool CindervaleNavigationBar::EventRuleHolds(bool isLeaderBoardEvent, const std::string& eventSettingsId,
                                             double progress) {
    if (!isLeaderBoardEvent) return false;
    const double threshold = eventSettingsId.find("mi01") != std::string::npos ? 9900.0 : 0.0;
    return progress > threshold;
}

void CindervaleNavigationBar::Initialize() {
    ViewBase::Initialize();
    navButtons = {HomeButton, AttractionsButton, DragonsButton, StoreButton, LeaderBoardButton, SpellbooksButton};
    BindClicks();
    RemoveListeners();
    Listen(true);
    DeActivate();
}

void CindervaleNavigationBar::BindClicks() {
    using Action = void (CindervaleNavigationBar::*)();
    const std::pair<CindervaleNavigationButton*, Action> bindings[] = {
        {HomeButton.Get(), &CindervaleNavigationBar::ShowGameplay},
        {AttractionsButton.Get(), &CindervaleNavigationBar::ShowAttractionView},
        {DragonsButton.Get(), &CindervaleNavigationBar::ShowDragonCollection},
        {StoreButton.Get(), &CindervaleNavigationBar::ShowStore},
        {LeaderBoardButton.Get(), &CindervaleNavigationBar::ShowLeaderBoard},
        {SpellbooksButton.Get(), &CindervaleNavigationBar::ShowSpellbookView},
    };
    for (const auto& [button, show] : bindings) {
        if (button == nullptr) continue;
        Engine::BindClick(button, this, show);
    }
}

void CindervaleNavigationBar::RemoveListeners() { Listen(false); }

void CindervaleNavigationBar::Listen(bool listen) {
    Messenger::SetListener<int32_t>(Message(MessageConstants::eMessageConstant::UIEnabledObjectsChanged),
                                    Engine::MakeDelegate(this, &CindervaleNavigationBar::OnUIEnabledObjectsChanged),
                                    listen);
    Messenger::SetListener<>(Message(MessageConstants::eMessageConstant::CustomerThresholdAchieved),
                             Engine::MakeDelegate(this, &CindervaleNavigationBar::OnCustomerThreshold), listen);
    for (const auto message : {MessageConstants::eMessageConstant::StoreOffersReceived,
                               MessageConstants::eMessageConstant::TimerTrunkConsumed,
                               MessageConstants::eMessageConstant::TimerTrunkUnlocked})
        Messenger::SetListener<>(Message(message), Engine::MakeDelegate(this, &CindervaleNavigationBar::CheckTimerTrunk),
                                 listen);
}

void CindervaleNavigationBar::OnCustomerThreshold() { OnUIEnabledObjectsChanged(UIObjectType::All); }

void CindervaleNavigationBar::UnsubscribeEvents() {
    if (!_eventManager) return;
    _eventManager->Unsubscribe<Ticwork::ClearContentPlayerEvent>(
        Engine::MakeDelegate(this, &CindervaleNavigationBar::OnContentEvent));
    _eventManager->Unsubscribe<Ticwork::AscensionCompletePlayerEvent>(
        Engine::MakeDelegate(this, &CindervaleNavigationBar::OnAscensionComplete));
    _eventManager->Unsubscribe<Ticwork::TimerTrunkAvailableEvent>(
        Engine::MakeDelegate(this, &CindervaleNavigationBar::OnTimerTrunkAvailable));
    _eventManager->Unsubscribe<Ticwork::ClaimGoalPlayerEvent>(Engine::MakeDelegate(this, &CindervaleNavigationBar::OnClaimGoal));
}

void CindervaleNavigationBar::OnTeardown() {
    NavigationBarBase::OnTeardown();
    RemoveListeners();
    UnsubscribeEvents();
}

void CindervaleNavigationBar::Initialize(std::shared_ptr<Ticwork::IContent> content,
                                         std::shared_ptr<Ticwork::IDependencyContainer> dependencyContainer) {
    UnsubscribeEvents();
    _eventManager = ::Ticwork::ResolveOrNull<Ticwork::IEventManager>(dependencyContainer);
    CheckTimerTrunk();
    if (_eventManager) {
        _eventManager->Subscribe<Ticwork::ClearContentPlayerEvent>(
            Engine::MakeDelegate(this, &CindervaleNavigationBar::OnContentEvent));
        _eventManager->Subscribe<Ticwork::AscensionCompletePlayerEvent>(
            Engine::MakeDelegate(this, &CindervaleNavigationBar::OnAscensionComplete));
        _eventManager->Subscribe<Ticwork::TimerTrunkAvailableEvent>(
            Engine::MakeDelegate(this, &CindervaleNavigationBar::OnTimerTrunkAvailable));
        // After the spell-book service's own handler, which opens them: it subscribed first.
        _eventManager->Subscribe<Ticwork::ClaimGoalPlayerEvent>(
            Engine::MakeDelegate(this, &CindervaleNavigationBar::OnClaimGoal));
    }
    if (Brasswick::UI::AdBoostView* adBoost = AdBoostView.Get()) adBoost->Initialize();
    for (const auto& button : navButtons)
        if (CindervaleNavigationButton* alive = button.Get()) alive->Initialize();
    const auto gameContent = std::dynamic_pointer_cast<Ticwork::Cindervale::CindervaleContent>(content);
    ApplyTint(gameContent && gameContent->IsEvent());
    stage = content ? content->currentStage() : nullptr;
    ReadProgress();
    for (CindervaleNavigationButton* button : {AttractionsButton.Get(), StoreButton.Get(), DragonsButton.Get(),
                                               LeaderBoardButton.Get()})
        Show(button, false);
    ApplyUnlocks(true);
}

void CindervaleNavigationBar::ApplyTint(bool isEvent) {
    using Tint = ::Cindervale::CindervaleLevelData::eTintableType;
    CindervaleUIService* ui = uiService.Get();
    const std::optional<Engine::Color> tint =
        ui != nullptr ? ui->LevelTint(static_cast<int>(isEvent ? Tint::ForegroundColor : Tint::BackgroundColor))
                      : std::nullopt;
    if (!tint) return;
    if (Engine::Image* background = BackgroundImage.Get()) background->SetColor(*tint);
    for (const auto& button : navButtons)
        if (CindervaleNavigationButton* alive = button.Get()) alive->SetTint(*tint);
}

void CindervaleNavigationBar::ShowSpellbooksButton() {
    CindervaleUIService* ui = uiService.Get();
    Show(SpellbooksButton.Get(),
         (ui == nullptr || ui->CanEnableObject(UIObjectType::SpellBookButton)) && CanShowSpellbooks());
}

void CindervaleNavigationBar::ReadProgress() {
    ::Cindervale::TicworkService* ticwork = ticworkService.Get();
    currentDay = ticwork != nullptr ? ticwork->CurrentDayIndex() : 0;
    std::shared_ptr<Ticwork::IStageSavedData> saved = stage ? stage->stageSavedData() : nullptr;
    currentGoalIndex = saved ? saved->GetNumberOfCompletedGoals() : 0;
}

bool CindervaleNavigationBar::EventRule() const {
    ::Cindervale::TicworkService* ticwork = ticworkService.Get();
    ::Cindervale::CindervaleMain* main = ticwork != nullptr ? ticwork->cindervaleMainInstance() : nullptr;
    const auto& settings = main != nullptr ? main->EventSettings() : nullptr;
    if (!settings || !settings->EventInfo()) return false;
    return EventRuleHolds(settings->IsLeaderBoardEvent(), settings->EventInfo()->EventSettingsId(), settings->Progress());
}

void CindervaleNavigationBar::ApplyUnlocks(bool fromSetUp) {
    ::Cindervale::TicworkService* ticwork = ticworkService.Get();
    const bool isEvent = ticwork != nullptr && ticwork->IsEventContent();
    const Unlocks unlocks = UnlocksFor(currentDay, currentGoalIndex, isEvent, isEvent && EventRule());
    if (fromSetUp) {
        // Buttons start hidden at set-up: only what unlocks shows.
        if (unlocks.dragons) Show(DragonsButton.Get(), true);
        if (unlocks.attractions) Show(AttractionsButton.Get(), true);
    } else {
        Show(DragonsButton.Get(), unlocks.dragons);
        Show(AttractionsButton.Get(), unlocks.attractions);
    }
    if (unlocks.store) Show(StoreButton.Get(), *unlocks.store);
    if (unlocks.leaderBoard) Show(LeaderBoardButton.Get(), *unlocks.leaderBoard);
}

void CindervaleNavigationBar::Show(CindervaleNavigationButton* button, bool show) {
    if (button != nullptr) button->gameObject()->SetActive(show);
}

bool CindervaleNavigationBar::InMainStage() const {
    const ::Cindervale::CindervaleGameplayService* gameplay = gameplayService.Get();
    return gameplay == nullptr ||
           gameplay->ActiveState == ::Cindervale::CindervaleGameplayService::eCindervaleGameplayState::MainStage;
}

void CindervaleNavigationBar::Clear() {
    UnsubscribeEvents();
    for (const auto& button : navButtons)
        if (CindervaleNavigationButton* alive = button.Get()) alive->Clear();
    if (Brasswick::UI::AdBoostView* adBoost = AdBoostView.Get()) adBoost->Clear();
}

void CindervaleNavigationBar::UpdateView() {
    if (UIBreadCrumbBase* badge = TimerTrunkBreadCrumb.Get()) badge->UpdateBreadCrumb();
    if (Brasswick::UI::AdBoostView* adBoost = AdBoostView.Get()) adBoost->UpdateItem();
}

void CindervaleNavigationBar::CheckTimerTrunk() {
    ::Cindervale::TicworkService* ticwork = ticworkService.Get();
    const auto content = ticwork != nullptr ? std::dynamic_pointer_cast<Ticwork::Cindervale::CindervaleContent>(
                                                  ticwork->ResolveFromTicwork<Ticwork::IContent>())
                                            : nullptr;
    const auto chest = content ? content->timerTrunk() : nullptr;
    UIBreadCrumbBase* badge = TimerTrunkBreadCrumb.Get();
    if (!chest || badge == nullptr) return;
    if (chest->CanClaim())
        badge->Notify();
    else
        badge->Consume();
}

void CindervaleNavigationBar::OnViewActivated(std::string viewType) {
    if (viewType == "Gameplay") {
        CindervaleUIService* ui = uiService.Get();
        ActivateThis(InMainStage() && (ui == nullptr || ui->CanEnableObject(UIObjectType::NavBar)));
    } else if (viewType == "AscensionView") {
        if (isActive) DeActivate();
        isActive = false;
    }
}

void CindervaleNavigationBar::OnUIEnabledObjectsChanged(int32_t) {
    ::Cindervale::TicworkService* ticwork = ticworkService.Get();
    std::shared_ptr<Ticwork::IContent> content =
        ticwork != nullptr ? ticwork->ResolveFromTicwork<Ticwork::IContent>() : nullptr;
    stage = std::dynamic_pointer_cast<Ticwork::Cindervale::CindervaleContent>(content) ? content->currentStage()
                                                                                        : nullptr;
    ReadProgress();
    CindervaleUIService* ui = uiService.Get();
    auto can = [ui](int32_t type) { return ui == nullptr || ui->CanEnableObject(type); };
    ActivateThis(InMainStage() && can(UIObjectType::NavBar));
    Show(HomeButton.Get(), can(UIObjectType::HomeBtn));
    ApplyUnlocks(false);
    ShowSpellbooksButton();
}

bool CindervaleNavigationBar::CanShowSpellbooks() const {
    ::Cindervale::TicworkService* ticwork = ticworkService.Get();
    std::shared_ptr<Ticwork::Cindervale::SeasonSpellBookService> books =
        ticwork != nullptr ? ticwork->ResolveFromTicwork<Ticwork::Cindervale::SeasonSpellBookService>() : nullptr;
    return books && books->CanShowSpellbooks();
}

void CindervaleNavigationBar::ShowSpellbookView() {
    if (CanShowSpellbooks()) CheckActivateGameView(CindervaleUIService::eViewTypes::SeasonSpellbookView);
}

void CindervaleNavigationBar::OnNavigationRejected(const std::string&) {
    CindervaleUIService* ui = uiService.Get();
    const std::optional<std::string> active = ui != nullptr ? ui->GetActiveViewName() : std::nullopt;
    for (const auto& button : navButtons)
        if (CindervaleNavigationButton* alive = button.Get()) alive->OnViewActivated(active.value_or(std::string()));
}

void CindervaleNavigationBar::CheckActivateGameView(CindervaleUIService::eViewTypes view) {
    CindervaleUIService* ui = uiService.Get();
    if (ui == nullptr) return;
    if (ui->IsViewActive(view)) ui->ActivateView(UIService::eBaseViewTypes::Gameplay);
    else ui->ActivateView(view);
}

// ---- Currency list ----------------------------------------------------------------

void CurrencyListViewItem::DeclareInjectedFields(Core::InjectedFields<CurrencyListViewItem>& fields) {
    const Engine::InjectOptions optional{.optional = true};
    fields.Inject("ticworkService", &CurrencyListViewItem::ticworkService, optional);
    fields.Inject("uiService", &CurrencyListViewItem::uiService, optional);
    fields.Inject("imageService", &CurrencyListViewItem::imageService, optional);
}

void CurrencyListViewItem::ShowCurrencyImage(const std::string& currencyId) {
    Engine::Image* image = CurrencyImage.Get();
    if (image == nullptr || !imageService) return;
    if (const auto sprite = imageService->GetCurrencyImage(currencyId)) {
        image->SetSprite(sprite->qualifiedName());
        image->SetColor(Engine::Color::white());
    }
}

std::shared_ptr<Ticwork::ICurrency> CurrencyListViewItem::Currency() const {
    const std::shared_ptr<Ticwork::ICurrency>* currency = ListObject().As<std::shared_ptr<Ticwork::ICurrency>>();
    if (currency != nullptr) return *currency;
    return _subscribedCurrency;
}

void CurrencyListViewItem::Initialize() {
    ComponentListItem::Initialize();
    Core::DiContainer::ResolveDependencies(this, false);
    if (Currency()) InitializeFreemiumCurrency();
}

void CurrencyListViewItem::InitializeFreemiumCurrency() {
    std::shared_ptr<Ticwork::ICurrency> currency = Currency();
    if (!currency) return;
    UpdateText();
    ShowCurrencyImage(currency->staticDataId());
    Shutdown();
    ::Cindervale::TicworkService* ticwork = ticworkService.Get();
    _eventManager = ticwork != nullptr ? ticwork->ResolveFromTicwork<Ticwork::IEventManager>() : nullptr;
    _subscribedCurrency = currency;
    if (_eventManager)
        _eventManager->Subscribe<Ticwork::CurrencyChangedEvent>(
            Engine::MakeDelegate(this, &CurrencyListViewItem::OnCurrencyChanged), currency);
    // The counter receives the rewards of its currency that fly to the bar.
    if (auto* recipient = GetComponent<LaunchAtTargetUIRecipient>())
        recipient->SetType(static_cast<LaunchAtTargetUIRecipient::eTargetType>(
            ::Cindervale::CindervaleDatabaseService::GetTargetTypeFromCurrency(currency)));
    if (auto* enabler = gameObject()->GetComponentInChildren<UIObjectEnabler>(true))
        enabler->SetType(UIObjectEnabler::GetObjectTypeFromCurrency(currency->staticDataId()));
    _productClass = static_cast<int32_t>(Ticwork::Cindervale::StoreProduct::GetProductClassFromCurrency(currency));
    if (auto* button = GetComponent<Engine::Button>()) {
        Engine::BindClick(button, this, &CurrencyListViewItem::GoToStoreSection);
    }
}

void CurrencyListViewItem::GoToStoreSection() {
    using ProductClasses = Ticwork::Cindervale::StoreProduct::ProductClasses;
    CindervaleUIService* ui = uiService.Get();
    if (_productClass == static_cast<int32_t>(ProductClasses::None) || ui == nullptr ||
        !ui->CanEnableObject(UIObjectType::StoreBtn))
        return;
    if (auto* store = dynamic_cast<::Cindervale::StoreView*>(ui->GetView("Store")))
        store->ScrollTargetProductClass = static_cast<ProductClasses>(_productClass);
    ui->UIService::ActivateView(UIService::eBaseViewTypes::Store);
}

void CurrencyListViewItem::UpdateText() {
    std::shared_ptr<Ticwork::ICurrency> currency = Currency();
    if (!currency) return;
    const double amount = currency->Get();
    if (Engine::Label* label = CurrencyText.Get()) label->SetText(FormatDouble(amount, false));
    if (Engine::Label* label = CurrencyRichText.Get()) label->SetText(FormatDouble(amount, false));
    if (NumericText* numeric = CurrencyTextNumeric.Get()) numeric->SetValueDouble(amount);
}

void CurrencyListViewItem::OnCurrencyChanged(Ticwork::CurrencyChangedEvent&) { UpdateText(); }

void CurrencyListViewItem::InitializeStaticData(const std::string& currencyId, double currencyAmount,
                                                double currencyMax, bool showMax, bool roundDown) {
    ShowCurrencyImage(currencyId);
    if (Engine::Label* label = CurrencyText.Get()) label->SetText(FormatDouble(currencyAmount, roundDown));
    if (NumericText* numeric = CurrencyTextNumeric.Get()) numeric->SetValueDouble(currencyAmount);
    if (Engine::Label* label = CurrencyRichText.Get())
        label->SetText(FormatDouble(currencyAmount, false) +
                       (showMax ? " - " + FormatDouble(currencyMax, false) : std::string()));
}

std::string CurrencyListViewItem::FormatDouble(double value, bool roundDown) const {
    if (FormatToTicworkDouble)
        return Engine::TextFormat::Format("{0}", {Ticwork::Tools::Common::NumberFormatter::FormatDouble(value, roundDown)});
    return Engine::TextFormat::Format("{0:0}", {value});
}

void CurrencyListViewItem::CheckEnableFromFlags(int32_t flags) {
    std::shared_ptr<Ticwork::ICurrency> currency = Currency();
    if (!currency) return;
    gameObject()->SetActive((flags & UIObjectEnabler::GetObjectTypeFromCurrency(currency->staticDataId())) != 0);
}

void CurrencyListViewItem::Shutdown() {
    if (_eventManager && _subscribedCurrency)
        _eventManager->Unsubscribe<Ticwork::CurrencyChangedEvent>(
            Engine::MakeDelegate(this, &CurrencyListViewItem::OnCurrencyChanged), _subscribedCurrency);
    _eventManager.reset();
    _subscribedCurrency.reset();
}

void CurrencyListViewItem::ClearItem() {
    ComponentListItem::ClearItem();
    Shutdown();
}

void CurrencyListViewItem::OnDestroy() {
    ComponentListItem::OnDestroy();
    Shutdown();
}

std::optional<std::vector<std::shared_ptr<Ticwork::ICurrency>>> CurrencyListView::ListedCurrencies(
    const std::vector<std::shared_ptr<Ticwork::ICurrency>>& all, const std::string& stageCurrencyId) {
    std::vector<std::shared_ptr<Ticwork::ICurrency>> kept;
    for (const auto& currency : all) {
        if (!currency || std::dynamic_pointer_cast<Ticwork::IUpgradeableCurrency>(currency)) continue;
        if (currency->instanceId() == "shrd_currency_spell_book") continue;
        kept.push_back(currency);
    }
    if (kept.empty()) return std::nullopt;
    auto found = std::find_if(kept.begin(), kept.end(),
                              [&](const auto& currency) { return currency->staticDataId() == stageCurrencyId; });
    if (found != kept.end()) std::iter_swap(kept.begin(), found);
    return kept;
}

CurrencyListViewItem* CurrencyListView::InstantiateItem(const ListObject& listObject) {
    const auto* currency = listObject.As<std::shared_ptr<Ticwork::ICurrency>>();
    if (currency != nullptr && *currency && GameCurrencyTemplate &&
        (*currency)->staticDataId() == CurrentStageGameCurrency) {
        Engine::GameObject* copy = Engine::GameObject::Instantiate(*GameCurrencyTemplate->gameObject(), ListParent.Get());
        if (CurrencyListViewItem* item = copy->GetComponent<CurrencyListViewItem>()) return item;
    }
    return ComponentList<CurrencyListViewItem>::InstantiateItem(listObject);
}

// ---- CindervaleFreemiumBar --------------------------------------------------------

void CindervaleFreemiumBar::DeclareInjectedFields(Core::InjectedFields<CindervaleFreemiumBar>& fields) {
    const Engine::InjectOptions optional{.optional = true};
    fields.Inject("ticworkService", &CindervaleFreemiumBar::ticworkService, optional);
    fields.Inject("gameplayService", &CindervaleFreemiumBar::gameplayService, optional);
}

void CindervaleFreemiumBar::Initialize() {
    ViewBase::Initialize();
    BindSettingsClick();
    RemoveListeners();
    Listen(true);
    DeActivate();
}

void CindervaleFreemiumBar::BindSettingsClick() {
    Engine::GameObject* settings = SettingsButton.Get();
    Engine::Button* button = settings != nullptr ? settings->GetComponent<Engine::Button>() : nullptr;
    if (button == nullptr) return;
    using Action = void (CindervaleFreemiumBar::*)();
    const Action show = &CindervaleFreemiumBar::ShowSettings;
    Engine::BindClick(button, this, show);
}

void CindervaleFreemiumBar::RemoveListeners() { Listen(false); }

void CindervaleFreemiumBar::Listen(bool listen) {
    Messenger::SetListener<int32_t>(Message(MessageConstants::eMessageConstant::UIEnabledObjectsChanged),
                                    Engine::MakeDelegate(this, &CindervaleFreemiumBar::OnUIEnabledObjectsChanged),
                                    listen);
}

void CindervaleFreemiumBar::SubscribeSpellBooks(bool subscribe) {
    if (!_eventManager) return;
    using namespace Ticwork::Cindervale;
    const auto progress = Engine::MakeDelegate(this, &CindervaleFreemiumBar::OnSpellBookProgressUpdate);
    const auto prize = Engine::MakeDelegate(this, &CindervaleFreemiumBar::OnSpellBookCompletePrice);
    const auto season = Engine::MakeDelegate(this, &CindervaleFreemiumBar::OnSeasonSpellBookComplete);
    _eventManager->Unsubscribe<SpellBookProgressUpdateEvent>(progress);
    _eventManager->Unsubscribe<SpellBookCompletePriceEvent>(prize);
    _eventManager->Unsubscribe<SeasonSpellBookCompleteEvent>(season);
    if (!subscribe) return;
    _eventManager->Subscribe<SpellBookProgressUpdateEvent>(progress);
    _eventManager->Subscribe<SpellBookCompletePriceEvent>(prize);
    _eventManager->Subscribe<SeasonSpellBookCompleteEvent>(season);
}

void CindervaleFreemiumBar::OnSpellBookProgressUpdate(Ticwork::Cindervale::SpellBookProgressUpdateEvent& event) {
    ::Cindervale::SpellbookCountWidget* widget = SpellbookCountWidget.Get();
    if (widget != nullptr && event.seasonSpellBook()) widget->UpdateProgress(event.seasonSpellBook());
}

void CindervaleFreemiumBar::OnSpellBookCompletePrice(Ticwork::Cindervale::SpellBookCompletePriceEvent& event) {
    ::Cindervale::SpellbookCountWidget* widget = SpellbookCountWidget.Get();
    if (widget != nullptr && event.seasonSpellBook()) widget->CompletePrice(event.seasonSpellBook());
}

void CindervaleFreemiumBar::OnSeasonSpellBookComplete(Ticwork::Cindervale::SeasonSpellBookCompleteEvent& event) {
    ::Cindervale::SpellbookCountWidget* widget = SpellbookCountWidget.Get();
    if (widget != nullptr && event.seasonSpellBook()) widget->Complete(event.seasonSpellBook());
}

void CindervaleFreemiumBar::UnsubscribeEvents() {
    SubscribeSpellBooks(false);
    if (_eventManager) {
        _eventManager->Unsubscribe<Ticwork::ClearContentPlayerEvent>(
            Engine::MakeDelegate(this, &CindervaleFreemiumBar::OnContentEvent));
        _eventManager->Unsubscribe<Ticwork::AscensionCompletePlayerEvent>(
            Engine::MakeDelegate(this, &CindervaleFreemiumBar::OnAscensionComplete));
    }
    if (_languageListener != 0) {
        Engine::LocalizationManager::Instance().RemoveLanguageChangedListener(_languageListener);
        _languageListener = 0;
    }
}

void CindervaleFreemiumBar::OnTeardown() {
    NavigationBarBase::OnTeardown();
    RemoveListeners();
    UnsubscribeEvents();
}

void CindervaleFreemiumBar::Initialize(std::shared_ptr<Ticwork::IContent> content,
                                       std::shared_ptr<Ticwork::IDependencyContainer> dependencyContainer) {
    UnsubscribeEvents();
    _container = dependencyContainer;
    _content = std::move(content);
    _currencyManager = ::Ticwork::ResolveOrNull<Ticwork::ICurrencyManager>(dependencyContainer);
    _eventManager = ::Ticwork::ResolveOrNull<Ticwork::IEventManager>(dependencyContainer);
    if (_eventManager) {
        _eventManager->Subscribe<Ticwork::ClearContentPlayerEvent>(
            Engine::MakeDelegate(this, &CindervaleFreemiumBar::OnContentEvent));
        _eventManager->Subscribe<Ticwork::AscensionCompletePlayerEvent>(
            Engine::MakeDelegate(this, &CindervaleFreemiumBar::OnAscensionComplete));
    }
    SubscribeSpellBooks(true);
    Engine::Ref<CindervaleFreemiumBar> self(this);
    _languageListener = Engine::LocalizationManager::Instance().AddLanguageChangedListener([self] {
        if (CindervaleFreemiumBar* bar = self.Get()) bar->OnLanguageChanged();
    });
}

void CindervaleFreemiumBar::SetupStage() {
    _stage = _content ? _content->currentStage() : nullptr;
    auto gameContent = std::dynamic_pointer_cast<Ticwork::Cindervale::CindervaleContent>(_content);
    if (::Brasswick::UI::GoalListView* goals = GoalListView.Get()) goals->SetYOffset(gameContent && gameContent->IsEvent());
    if (::Cindervale::StageProgressView* progress = StageProgressView.Get()) {
        progress->Initialize(_content, _eventManager);
        progress->gameObject()->SetActive(!IsEventWorld());
    }
    if (::Cindervale::MilestoneProgressView* milestones = MilestoneProgressView.Get()) {
        milestones->Initialize(_content, _eventManager);
        milestones->gameObject()->SetActive(IsEventWorld());
    }
    if (::Cindervale::SpellbookCountWidget* widget = SpellbookCountWidget.Get()) {
        ::Cindervale::TicworkService* ticwork = ticworkService.Get();
        std::shared_ptr<Ticwork::Cindervale::SeasonSpellBookService> books =
            ticwork != nullptr ? ticwork->ResolveFromTicwork<Ticwork::Cindervale::SeasonSpellBookService>() : nullptr;
        widget->Initialize(books ? books->activeSeason() : nullptr);
    }
    PopulateCurrencyViews();
    PopulateGoalViews();
    if (CindervaleUIService* ui = uiService.Get()) OnUIEnabledObjectsChanged(ui->ActivelyEnabledObjects);
    ApplyTint();
}

void CindervaleFreemiumBar::ApplyTint() {
    CindervaleUIService* ui = uiService.Get();
    using Tint = ::Cindervale::CindervaleLevelData::eTintableType;
    const std::optional<Engine::Color> background =
        ui != nullptr ? ui->LevelTint(static_cast<int>(Tint::BackgroundColor)) : std::nullopt;
    const std::optional<Engine::Color> foreground =
        ui != nullptr ? ui->LevelTint(static_cast<int>(Tint::ForegroundColor)) : std::nullopt;
    if (!background || !foreground) {
        ::Cindervale::TicworkService* ticwork = ticworkService.Get();
        ::Cindervale::CindervaleMain* main = ticwork != nullptr ? ticwork->cindervaleMainInstance() : nullptr;
        Engine::Log::Error("Unable to find level data for tinting freemium bar, content id " +
                           (main != nullptr ? main->CurrentLevelData() : std::string()));
        return;
    }
    for (const auto& image : BackgroundColorImages)
        if (Engine::Image* alive = image.Get()) alive->SetColor(*background);
    for (const auto& image : ForegroundColorImages)
        if (Engine::Image* alive = image.Get()) alive->SetColor(*foreground);
}

bool CindervaleFreemiumBar::IsEventWorld() const {
    auto content = std::dynamic_pointer_cast<Ticwork::Cindervale::CindervaleContent>(_content);
    return content && content->IsEvent();
}

void CindervaleFreemiumBar::PopulateCurrencyViews() {
    ::Brasswick::UI::CurrencyListView* list = CurrencyListView.Get();
    if (list == nullptr || !_currencyManager) return;
    std::shared_ptr<Ticwork::IStageData> stageData = _stage ? _stage->stageData() : nullptr;
    const std::string stageCurrency = stageData ? stageData->startCurrencyId() : std::string();
    std::optional<std::vector<std::shared_ptr<Ticwork::ICurrency>>> listed =
        ::Brasswick::UI::CurrencyListView::ListedCurrencies(_currencyManager->GetAllCurrencies(), stageCurrency);
    if (!listed) return;
    list->CurrentStageGameCurrency = stageCurrency;
    std::vector<ListObject> objects;
    for (const auto& currency : *listed) objects.push_back(ListObject::Box(currency));
    list->FillList(objects, true, false);
}

void CindervaleFreemiumBar::PopulateGoalViews() {
    if (::Brasswick::UI::GoalListView* goals = GoalListView.Get()) goals->InitializeContent();
}

void CindervaleFreemiumBar::Clear() {
    if (::Brasswick::UI::CurrencyListView* list = CurrencyListView.Get()) list->ClearList(true);
    if (::Brasswick::UI::GoalListView* goals = GoalListView.Get()) goals->Clear();
    if (::Cindervale::StageProgressView* progress = StageProgressView.Get()) progress->Clear();
    if (::Cindervale::MilestoneProgressView* milestones = MilestoneProgressView.Get()) milestones->Clear();
}

void CindervaleFreemiumBar::UpdateView() {
    if (!gameplayActive) return;
    if (::Brasswick::UI::CurrencyListView* list = CurrencyListView.Get()) list->UpdateList();
    if (::Brasswick::UI::GoalListView* goals = GoalListView.Get()) goals->UpdateList();
}

bool CindervaleFreemiumBar::InMainStage() const {
    const ::Cindervale::CindervaleGameplayService* gameplay = gameplayService.Get();
    return gameplay == nullptr ||
           gameplay->ActiveState == ::Cindervale::CindervaleGameplayService::eCindervaleGameplayState::MainStage;
}

void CindervaleFreemiumBar::OnViewActivated(std::string viewType) {
    if (viewType == "AscensionView") {
        if (isActive) DeActivate();
        isActive = false;
        return;
    }
    gameplayActive = viewType == "Gameplay";
    CindervaleUIService* ui = uiService.Get();
    if (gameplayActive) ActivateThis(ui == nullptr || ui->CanEnableObject(UIObjectType::FreemiumBar));
    if (::Brasswick::UI::GoalListView* goals = GoalListView.Get()) goals->SetActiveState();
    if (::Cindervale::StageProgressView* progress = StageProgressView.Get())
        progress->gameObject()->SetActive(gameplayActive && !IsEventWorld());
    if (::Cindervale::MilestoneProgressView* milestones = MilestoneProgressView.Get())
        milestones->gameObject()->SetActive(gameplayActive && IsEventWorld());
    SetPageHeader(viewType);
}

void CindervaleFreemiumBar::OnUIEnabledObjectsChanged(int32_t flags) {
    CindervaleUIService* ui = uiService.Get();
    auto can = [ui](int32_t type) { return ui == nullptr || ui->CanEnableObject(type); };
    ActivateThis(InMainStage() && can(UIObjectType::FreemiumBar));
    if (Engine::GameObject* settings = SettingsButton.Get()) settings->SetActive(can(UIObjectType::SettingsBtn));
    if (::Brasswick::UI::GoalListView* goals = GoalListView.Get()) goals->SetActiveState();
    if (::Cindervale::StageProgressView* progress = StageProgressView.Get()) progress->CheckEnableObjects(flags);
    if (::Brasswick::UI::CurrencyListView* list = CurrencyListView.Get())
        for (const auto& item : list->ListItems)
            if (CurrencyListViewItem* alive = item.Get()) alive->CheckEnableFromFlags(flags);
}

void CindervaleFreemiumBar::SetPageHeader(const std::string& viewType) {
    currentViewType = viewType;
    std::string term;
    bool shown = true;
    if (viewType == "DragonCollection") term = "TXT_DRAGON_CARDS";
    else if (viewType == "AttractionCollection") term = "TXT_NEST_CARDS";
    else if (viewType == "Store") term = "TXT_STORE";
    else if (viewType == "LeaderBoard") term = "TXT_LEADERBOARDS";
    else if (viewType == "SeasonSpellbookView") term = "TXT_SPELLBOOKS_TITLE", shown = false;
    else shown = false;
    RichTextExtension::SetLocalizedText(
        PageHeaderText.Get(),
        term.empty() ? std::string() : Engine::RichText::ToUpper(Core::Localization::ScriptLocalization::Get(term, true)));
    if (Engine::GameObject* header = PageHeaderView.Get()) header->SetActive(shown);
}

void CindervaleFreemiumBar::OnLanguageChanged() {
    if (!currentViewType.empty()) SetPageHeader(currentViewType);
}

ENGINE_COMPONENT(NavigationBarBase);
ENGINE_COMPONENT(CindervaleNavigationButton);
ENGINE_COMPONENT(CindervaleNavigationBar);
ENGINE_COMPONENT(CurrencyListViewItem);
ENGINE_COMPONENT(GameCurrencyListViewItem);
ENGINE_COMPONENT(CurrencyListView);
ENGINE_COMPONENT(CindervaleFreemiumBar);

} // namespace Brasswick::UI
