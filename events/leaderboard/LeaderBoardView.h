#pragma once
// The event leaderboard screen ("LeaderBoard"): the current event's group and
// time left, its rows ranked by extrapolated progress (LeaderBoardEntriesView),
// the player's row pinned below the list, a button that scrolls to the
// player's row and one that opens the prize table.
//
// Every activation and every language change (also while hidden) fetches the
// board again without waiting: the loading mark shows until the answer is in
// the list. Two fetches may overlap; each fills the list with its own answer
// and the later completion wins. A failed fetch leaves the last rows and the
// loading mark. The list scrolls to the player's row only when the screen
// object is active itself. Deactivation returns the rows to the list's pool.
//
// The main object initialises the screen at every stage build with the
// framework container. Layout fields are set in the template.
#include <memory>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Label.h"
#include "events/leaderboard/LeaderBoardEntryItem.h"
#include "game/main/DayCycleInterfaces.h"
#include "kernel/InjectAttribute.h"
#include "ui/core/ViewBase.h"
#include "ui/hud/BWButtonBase.h"
#include "ui/widgets/LocalizedText.h"

namespace Brasswick::Services {
class CindervaleLeaderBoardService;
}
namespace Brasswick::UI {
class UIService;
}

namespace Cindervale {

class CindervaleMain;

class LeaderBoardView : public Engine::ComponentImpl<LeaderBoardView, Brasswick::UI::ViewBase>,
                        public IContainerBoundView {
public:
    using Rows = std::vector<std::shared_ptr<Brasswick::Core::LeaderBoard::LiveEventLeaderBoardEntryInfo>>;

    static constexpr const char* kOverlayLeaderBoardRewards = "OverlayLeaderBoardRewards";

    Engine::Ref<::Cindervale::LeaderBoardEntriesView> LeaderBoardEntriesView;
    Engine::Ref<Engine::GameObject> Loading;
    Engine::Ref<LeaderBoardEntryItem> YouLeaderBoardEntry;
    Engine::Ref<Engine::Label> LeaderBoardGroupText;
    Engine::Ref<Engine::Label> TimeLeftText;
    Engine::Ref<Brasswick::Core::BWButtonBase> YouLeaderBoardEntryButton;
    Engine::Ref<Brasswick::Core::BWButtonBase> RewardsButton;

    // Binds the two buttons.
    void Awake() override;
    // At every stage build: keeps the framework's main object and listens to
    // language changes (once, however often it is called).
    void Initialize(std::shared_ptr<Ticwork::IDependencyContainer> container) override;
    using ViewBase::Initialize;
    void Activate() override;
    void DeActivate() override;

    void OnLocalization();
    // Starts a fetch and returns at once.
    void GetLeaderBoardEntries();
    void ListItemSelected(LeaderBoardEntryItem& item);
    void GoToYourPosition();
    // Opens the prize table with the player's row and place; nothing without a current event.
    void RewardsButtonPress();

    CindervaleMain* cindervaleMain() const { return _cindervaleMain.Get(); }
    // The rows of the last fetch, in the server's order.
    const Rows& positions() const { return _positions; }

    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<LeaderBoardView>& fields);

    ENGINE_JSON_FIELDS(LeaderBoardView, Brasswick::UI::ViewBase, LeaderBoardEntriesView, Loading, YouLeaderBoardEntry,
                       LeaderBoardGroupText, TimeLeftText, YouLeaderBoardEntryButton, RewardsButton)

protected:
    void OnTeardown() override;

private:
    static Engine::Task<void> Fetch(Engine::Ref<LeaderBoardView> self);

    Engine::Ref<Brasswick::UI::UIService> _uiService;
    std::shared_ptr<Brasswick::Services::CindervaleLeaderBoardService> _leaderBoardService;
    std::shared_ptr<Brasswick::Core::Backend::IPlayerInfo> _playerInfo;
    Engine::Ref<CindervaleMain> _cindervaleMain;
    Rows _positions;
    Brasswick::UI::LanguageChangeSubscription _language;
};
ENGINE_CLASS(LeaderBoardView, Brasswick::UI::ViewBase, IContainerBoundView);

} // namespace Cindervale
