#pragma once
// The prize-table dialog ("OverlayLeaderBoardRewards"), opened from the
// leaderboard screen: every band of the event's prize table in table order
// with its present image, and the player's row pinned with the player's
// current place. Layout fields are set in the template.
#include <memory>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "events/leaderboard/LeaderBoardEntryItem.h"
#include "events/leaderboard/LeaderBoardRanksView.h"
#include "ui/core/ViewBase.h"

namespace Cindervale {

class LeaderBoardRewardsOverlay
    : public Engine::ComponentImpl<LeaderBoardRewardsOverlay, Brasswick::UI::OverlayBase> {
public:
    Engine::Ref<LeaderBoardRanksView> leaderBoardRanksView;
    Engine::Ref<LeaderBoardEntryItem> YouLeaderBoardEntry;

    // Lists the bands (none without a prize table) and pins the player's row.
    void Initialize(std::shared_ptr<Brasswick::Core::LeaderBoard::LeaderBoardEntryInfo> you, int position,
                    const std::shared_ptr<Ticwork::Cindervale::LeaderBoardRewards>& leaderBoardRewards);
    using OverlayBase::Initialize;

    ENGINE_JSON_FIELDS(LeaderBoardRewardsOverlay, Brasswick::UI::OverlayBase, leaderBoardRanksView, YouLeaderBoardEntry)
};
ENGINE_CLASS(LeaderBoardRewardsOverlay, Brasswick::UI::OverlayBase);

} // namespace Cindervale
