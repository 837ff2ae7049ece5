/*
 * Runs the leaderboard screen around one coroutine, Fetch. Activation and a language change both
 * start it; it takes the current event from the main object, asks the leaderboard service for the
 * rows, fills the list and copies the player's row into the pinned item. Initialize has to come
 * first, because without the main object there are no event settings and Fetch stops early. The
 * buttons work on what the last fetch left in the list.
 */
#include "events/leaderboard/LeaderBoardView.h"

#include <string>

#include "backend/IPlayerInfo.h"
#include "engine/core/Log.h"
#include "events/CindervaleLiveEventInfo.h"
#include "events/CindervaleLiveEventService.h"
#include "events/leaderboard/LeaderBoardRewardsOverlay.h"
#include "events/leaderboard/LeaderBoardService.h"
#include "game/content/CindervaleEventSettings.h"
#include "game/main/CindervaleMain.h"
#include "idle/DependencyContainer.h"
#include "idle/Main.h"
#include "kernel/DiContainer.h"
#include "ui/core/RichTextExtension.h"
#include "ui/core/Visibility.h"
#include "ui/core/UIService.h"

namespace Cindervale {

using Brasswick::UI::SetVisible;

// All three are optional, so a missing service leaves a null field and the code that uses it has
// to check.
void LeaderBoardView::DeclareInjectedFields(Brasswick::Core::InjectedFields<LeaderBoardView>& fields) {
    const Engine::InjectOptions optional{.optional = true};
    fields.Inject("_uiService", &LeaderBoardView::_uiService, optional);
    fields.Inject("_leaderBoardService", &LeaderBoardView::_leaderBoardService, optional);
    fields.Inject("_playerInfo", &LeaderBoardView::_playerInfo, optional);
}

void LeaderBoardView::Awake() {
    ViewBase::Awake();
    Engine::BindClick(YouLeaderBoardEntryButton.Get(), this, &LeaderBoardView::GoToYourPosition);
    Engine::BindClick(RewardsButton.Get(), this, &LeaderBoardView::RewardsButtonPress);
}

void LeaderBoardView::Initialize(std::shared_ptr<Ticwork::IDependencyContainer> container) {
    if (Brasswick::Core::DiContainer::Instance() != nullptr) Brasswick::Core::DiContainer::ResolveDependencies(this, false);
    std::shared_ptr<Ticwork::Main> framework = ::Ticwork::ResolveOrNull<Ticwork::Main>(container);
    // Null when the framework's main object is missing or of another class; the screen then has no
    // event settings.
    _cindervaleMain = Engine::Ref<CindervaleMain>(dynamic_cast<CindervaleMain*>(framework.get()));
    _language.Unsubscribe();
    _language.Subscribe([this] { OnLocalization(); });
}

// The language handler captures this, so it must not stay subscribed after the screen is torn
// down.
void LeaderBoardView::OnTeardown() {
    ViewBase::OnTeardown();
    _language.Unsubscribe();
}

void LeaderBoardView::Activate() {
    ViewBase::Activate();
    if (::Cindervale::LeaderBoardEntriesView* list = LeaderBoardEntriesView.Get())
        list->OnListItemSelected = [this](LeaderBoardEntryItem& item) { ListItemSelected(item); };
    GetLeaderBoardEntries();
}

void LeaderBoardView::DeActivate() {
    ViewBase::DeActivate();
    if (::Cindervale::LeaderBoardEntriesView* list = LeaderBoardEntriesView.Get()) {
        list->OnListItemSelected = {};
        list->ClearList(true);
    }
    SetVisible(YouLeaderBoardEntry.Get(), false);
}

void LeaderBoardView::OnLocalization() { GetLeaderBoardEntries(); }

void LeaderBoardView::GetLeaderBoardEntries() { Fetch(Engine::Ref<LeaderBoardView>(this)); }

void LeaderBoardView::ListItemSelected(LeaderBoardEntryItem&) {}

void LeaderBoardView::GoToYourPosition() {
    if (::Cindervale::LeaderBoardEntriesView* list = LeaderBoardEntriesView.Get()) list->GoToSelected();
}

// Static, with the screen passed as a Ref: the frame keeps the reference and looks the screen up
// again after the wait, where a bare this could point to a destroyed object.
Engine::Task<void> LeaderBoardView::Fetch(Engine::Ref<LeaderBoardView> self) {
    LeaderBoardView* view = self.Get();
    if (view == nullptr) co_return;
    SetVisible(view->YouLeaderBoardEntry.Get(), false);
    SetVisible(view->Loading.Get(), true);
    // positions() is empty from here until the answer arrives.
    view->_positions = {};

    CindervaleMain* main = view->_cindervaleMain.Get();
    // Held through the wait, so the progress written below comes from the same event whose rows
    // were asked for, even if the main object moves to another event meanwhile.
    const std::shared_ptr<Ticwork::Cindervale::CindervaleEventSettings> settings = main ? main->EventSettings() : nullptr;
    if (!settings) co_return;

    SetVisible(view->RewardsButton.Get(), settings->IsLeaderBoardEvent() && settings->leaderBoardRewards() != nullptr);
    if (Engine::Label* group = view->LeaderBoardGroupText.Get())
        Brasswick::UI::RichTextExtension::SetLocalizedText(
            group, std::to_string(settings->EventInfo() ? settings->EventInfo()->Group() : 0));
    CindervaleLiveEventService::UpdateTimeText(view->TimeLeftText.Get(), settings);

    // The local copy keeps the service alive during the wait, when the screen and its field may go
    // away.
    std::shared_ptr<Brasswick::Services::CindervaleLeaderBoardService> service = view->_leaderBoardService;
    if (!service) {
        Engine::Log::Error("[LeaderBoardView][GetLeaderBoardEntries] no leaderboard service");
        co_return;
    }
    // Started into a local: g++ 12 destroys the temporaries of a co_await expression twice.
    auto fetch = service->GetLiveEventLeaderBoard(settings->ServerId());
    Rows rows = co_await fetch;
    view = self.Get();
    if (view == nullptr) co_return;
    view->_positions = std::move(rows);

    const std::string playerId = view->_playerInfo ? view->_playerInfo->Id() : std::string();
    for (const auto& row : view->_positions)
        if (row && row->PlayerId == playerId) {
            // The player's row takes the local progress in place of the server's number: with 40
            // from the server and 55 here it holds 55. This has to happen before FillList, so that
            // the list already works with the new value.
            row->Value = settings->Progress();
            break;
        }

    ::Cindervale::LeaderBoardEntriesView* list = view->LeaderBoardEntriesView.Get();
    if (list != nullptr) list->FillList(view->_positions, true, true);
    if (list != nullptr && view->gameObject()->activeSelf()) list->GoToSelected();

    // Asked only after FillList, because the item belongs to the filled list. It can be null, and
    // the pinned row is then hidden.
    LeaderBoardEntryItem* you = list ? list->YourItem() : nullptr;
    LeaderBoardEntryItem* pinned = view->YouLeaderBoardEntry.Get();
    if (you != nullptr && pinned != nullptr) {
        SetVisible(pinned, true);
        pinned->SetListObject(Brasswick::UI::ListObject::Of(you->EntryInfo()));
        pinned->Initialize();
        pinned->SetPosition(you->PositionNumber);
    } else {
        SetVisible(pinned, false);
    }
    SetVisible(view->Loading.Get(), false);
}

void LeaderBoardView::RewardsButtonPress() {
    CindervaleMain* main = _cindervaleMain.Get();
    const std::shared_ptr<Ticwork::Cindervale::CindervaleEventSettings> settings = main ? main->EventSettings() : nullptr;
    Brasswick::UI::UIService* ui = _uiService.Get();
    if (!settings || ui == nullptr) return;
    // The cast gives null for a missing overlay as well as for one of another class.
    auto* dialog = dynamic_cast<LeaderBoardRewardsOverlay*>(ui->ShowOverlay(
        kOverlayLeaderBoardRewards, {}, {}, {}, false, false, Brasswick::UI::UILayer::eUILayer::Overlay));
    if (dialog == nullptr) return;
    ::Cindervale::LeaderBoardEntriesView* list = LeaderBoardEntriesView.Get();
    LeaderBoardEntryItem* you = list ? list->YourItem() : nullptr;
    if (you == nullptr) return;
    dialog->Initialize(you->EntryInfo(), you->PositionNumber, settings->leaderBoardRewards());
}

ENGINE_COMPONENT(LeaderBoardView);

} // namespace Cindervale
