#pragma once
// One row of the event leaderboard (also the player's pinned row on the board
// and in the prize-table dialog), bound to a LiveEventLeaderBoardEntryInfo.
//
// A row is ranked and shown by its Progress: the player's own row by the
// local event progress the screen put in its Value, every other row by its
// server progress record carried on to now (LeaderBoardProgress, capped at the
// event's end). Other players are named from the tuning's name pool, each id's
// pick kept in the preference store under "leaderboard_player_<id>_name_index"
// so it stays the same across fetches and restarts; the player's own row reads
// TXT_LEADERBOARD_ME in upper case. Positions, trophies (1 to 3) and prize
// images come from the current event's prize table; without one SetPosition
// leaves the row as it is.
//
// LeaderBoardEntriesView is the board's scrolling list: after every fill it
// ranks its rows by Progress (ties keep the server's order) and numbers them
// from 1. Layout fields are set in the screen's template.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Label.h"
#include "events/leaderboard/LeaderBoardEntryInfo.h"
#include "kernel/InjectAttribute.h"
#include "ui/widgets/ComponentList.h"
#include "ui/widgets/ComponentListItem.h"
#include "ui/widgets/ScrollRectEnsureVisible.h"
#include "ui/hud/StrokedImage.h"

namespace Brasswick::Core {
class RandomService;
namespace Backend {
class IPlayerInfo;
}
} // namespace Brasswick::Core
namespace Ticwork::Cindervale {
class CindervaleEventSettings;
}

namespace Cindervale {

class CindervaleImageService;
class TicworkService;

class LeaderBoardEntryItem : public Engine::ComponentImpl<LeaderBoardEntryItem, Brasswick::UI::ComponentListItem> {
public:
    using EntryInfoType = Brasswick::Core::LeaderBoard::LiveEventLeaderBoardEntryInfo;

    static constexpr const char* kNamePreferencePrefix = "leaderboard_player_";
    static constexpr const char* kNamePreferenceSuffix = "_name_index";
    // Shown for another player while the name pool is empty and the row has no name.
    static constexpr const char* kDefaultPlayerName = "Player";

    Engine::Ref<Engine::Label> Position;
    Engine::Ref<Engine::Label> Name;
    Engine::Ref<Engine::Label> Value;
    Engine::Ref<Brasswick::Core::StrokedImage> PrizeImage;
    Engine::Ref<Brasswick::Core::StrokedImage> TrophyImage;

    // The value the row is ranked and shown by.
    double Progress = 0;
    // The row is the logged-in player's.
    bool IsYou = false;
    // The rank shown, from 1; 0 until a prize table numbered the row.
    int32_t PositionNumber = 0;

    // The list object as a leaderboard row; null for anything else.
    std::shared_ptr<EntryInfoType> EntryInfo() const { return ListObject().Shared<EntryInfoType>(); }

    void Initialize() override;
    void SetPosition(int32_t position);
    void SetPrizeImage(const std::string& imageName);
    void SetTrophyImage(const std::string& imageName);

    // The row's Progress: its Value for the player's own row, else the server
    // progress record carried on to nowMs (capped at endMs when positive); the
    // Value when the record is missing or does not read.
    static double ProgressOf(const EntryInfoType& entry, bool isYou, int64_t nowMs, int64_t endMs);
    // The preference key of a player's name index.
    static std::string NamePreferenceKey(const std::string& playerId);
    // The pool name of another player: the stored index, or a new draw stored
    // at once when there is none or it is not inside the pool. An empty pool
    // gives the row's own name, "Player" when that is empty too.
    std::string PoolName(const EntryInfoType& entry);

    // The current event of the framework's main object; null without one.
    static std::shared_ptr<Ticwork::Cindervale::CindervaleEventSettings> CurrentEventSettings(TicworkService* bridge);
    // Shows the image with the named sprite and its outline base name; an
    // empty name leaves it as it is. A sprite the atlases lack is shown by its
    // name, so that it draws as its placeholder until art is added.
    static void ShowImage(Brasswick::Core::StrokedImage* image, CindervaleImageService* images,
                          const std::string& imageName, const std::string& outlineBaseName);

    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<LeaderBoardEntryItem>& fields);

    ENGINE_JSON_FIELDS(LeaderBoardEntryItem, Brasswick::UI::ComponentListItem, Position, Name, Value, PrizeImage,
                       TrophyImage)

private:
    Engine::Ref<TicworkService> ticworkService;
    std::shared_ptr<CindervaleImageService> imageService;
    std::shared_ptr<Brasswick::Core::Backend::IPlayerInfo> _playerInfo;
    std::shared_ptr<Brasswick::Core::RandomService> _randomService;
};
ENGINE_CLASS(LeaderBoardEntryItem);

class LeaderBoardEntriesView
    : public Engine::ComponentImpl<LeaderBoardEntriesView, Brasswick::UI::ComponentList<LeaderBoardEntryItem>> {
public:
    using Items = std::vector<Engine::Ref<LeaderBoardEntryItem>>;

    Engine::Ref<Brasswick::UI::ScrollRectEnsureVisible> ScrollRectEnsureVisible;

    // The list's fill, then SortItems.
    void FillObjects(const std::vector<Brasswick::UI::ListObject>& listObjects, bool clear, bool useObjectPool,
                     const PreInitialize& preInitializeFunction) override;
    // Ranks the rows by Progress, then numbers them: Index from 0, the object
    // after the list's first child, SetPosition from 1.
    void SortItems() override;
    // Centres the player's row (the first one marked) from the current scroll position.
    void GoToSelected();
    // The player's row; null when the list has none.
    LeaderBoardEntryItem* YourItem() const;

    // A copy ordered by Progress, largest first; equal ones keep their order.
    static Items SortByProgress(const Items& list);

    ENGINE_JSON_BASE(LeaderBoardEntriesView, ListItemTemplate, ListParent, ObjectPoolParent, ScrollRectEnsureVisible)
};
ENGINE_CLASS(LeaderBoardEntriesView);

} // namespace Cindervale
