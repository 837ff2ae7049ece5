/*
 * Fills the prize-table dialog from what the leaderboard screen hands over. The prize bands go
 * into the list first and the player's own row into the pinned item after it, and each half is
 * skipped when the template has no view for it.
 */
#include "events/leaderboard/LeaderBoardRewardsOverlay.h"

#include <vector>

#include "engine/core/GameObject.h"

namespace Cindervale {

void LeaderBoardRewardsOverlay::Initialize(std::shared_ptr<Brasswick::Core::LeaderBoard::LeaderBoardEntryInfo> you,
                                           int position,
                                           const std::shared_ptr<Ticwork::Cindervale::LeaderBoardRewards>& leaderBoardRewards) {
    if (LeaderBoardRanksView* ranks = leaderBoardRanksView.Get()) {
        const std::shared_ptr<Ticwork::Cindervale::LeaderBoardRewardsData> data =
            leaderBoardRewards ? leaderBoardRewards->data() : nullptr;
        std::vector<Ticwork::Cindervale::LeaderBoardRewardsRankData> bands;
        if (data) bands = data->ranks();
        ranks->FillList(bands, true, true);
        // Runs after FillList, because it numbers the items the list holds by then.
        ranks->SetSelected(position);
    }
    if (LeaderBoardEntryItem* pinned = YouLeaderBoardEntry.Get()) {
        pinned->SetListObject(Brasswick::UI::ListObject::Of(
            std::dynamic_pointer_cast<LeaderBoardEntryItem::EntryInfoType>(std::move(you))));
        pinned->Initialize();
        pinned->SetPosition(position);
    }
}

ENGINE_COMPONENT(LeaderBoardRewardsOverlay);

} // namespace Cindervale
