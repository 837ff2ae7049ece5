/*
 * Fills the event-end dialog with the final place and, when there is a band, a rank item made from
 * a copy of it.
 */
#include "events/leaderboard/LeaderBoardEventRewardsOverlay.h"

#include <string>

#include "engine/core/GameObject.h"
#include "ui/core/RichTextExtension.h"

namespace Cindervale {

void LeaderBoardEventRewardsOverlay::Initialize(int position,
                                                const Ticwork::Cindervale::LeaderBoardRewardsRankData* rank) {
    Brasswick::UI::RichTextExtension::SetLocalizedText(PositionText.Get(), "#" + std::to_string(position));
    LeaderBoardRankItem* item = RankItem.Get();
    if (item == nullptr) return;
    item->gameObject()->SetActive(rank != nullptr);
    if (rank == nullptr) return;
    // Initialize reads the list object, so that is set first; it also hides the prize image, so
    // SetIndex comes last. Place 5 passes index 4.
    item->SetListObject(Brasswick::UI::ListObject::Box(*rank));
    item->Initialize();
    item->SetIndex(position - 1);
}

ENGINE_COMPONENT(LeaderBoardEventRewardsOverlay);

} // namespace Cindervale
