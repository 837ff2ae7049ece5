#pragma once
// The dialog of a leaderboard event's end ("OverlayLeaderBoardEventRewards"),
// opened by the claim with the player's final place and the band the server
// awarded: "#5", the band's title and prizes, and the present image of the
// final place (place 1 gold, 2 silver, 3 bronze, 4 to 7 generic 1 to 4, then
// generic 5), whatever band holds it. Without a band (none matches the
// server's rank) only the place shows. Layout fields are set in the template.
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Label.h"
#include "events/leaderboard/LeaderBoardRanksView.h"
#include "ui/core/ViewBase.h"

namespace Cindervale {

class LeaderBoardEventRewardsOverlay
    : public Engine::ComponentImpl<LeaderBoardEventRewardsOverlay, Brasswick::UI::OverlayBase> {
public:
    Engine::Ref<Engine::Label> PositionText;
    Engine::Ref<LeaderBoardRankItem> RankItem;

    // `rank` may be null; the dialog keeps its own copy of it.
    void Initialize(int position, const Ticwork::Cindervale::LeaderBoardRewardsRankData* rank);
    using OverlayBase::Initialize;

    ENGINE_JSON_FIELDS(LeaderBoardEventRewardsOverlay, Brasswick::UI::OverlayBase, PositionText, RankItem)
};
ENGINE_CLASS(LeaderBoardEventRewardsOverlay, Brasswick::UI::OverlayBase);

} // namespace Cindervale
