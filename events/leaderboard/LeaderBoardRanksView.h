#pragma once
// The prize bands of an event leaderboard.
//
// LeaderBoardRankItem shows one band (a LeaderBoardRewardsRankData): "Rank 1"
// for a single place, "Rank 4-10" for a span, the present image of its rank
// index and the band's prizes as reward cards. The prizes are loaded as
// entities after Initialize returns; a refill may recycle the item meanwhile,
// so every Initialize (and every return to the pool) starts a new generation
// and a load of an older one writes nothing. A prize that cannot be loaded, or
// is no currency reward, is logged and the band shows no prizes.
//
// LeaderBoardRanksView lists the bands; LeaderBoardRankRewardItem shows one
// currency reward by its id ("x3", "x2-5", its currency's name and image).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/content/GameRecords.h"
#include "kernel/InjectAttribute.h"
#include "ui/hud/RewardOverlay.h"
#include "ui/widgets/ComponentList.h"
#include "ui/widgets/ComponentListItem.h"
#include "ui/hud/StrokedImage.h"

namespace Cindervale {

class CindervaleDatabaseService;
class CindervaleImageService;
class TicworkService;

class LeaderBoardRankItem : public Engine::ComponentImpl<LeaderBoardRankItem, Brasswick::UI::ComponentListItem> {
public:
    using RankData = Ticwork::Cindervale::LeaderBoardRewardsRankData;

    Engine::Ref<Engine::Label> title;
    Engine::Ref<Brasswick::UI::CindervaleRewardListView> LeaderBoardRankRewardsView;
    Engine::Ref<Brasswick::Core::StrokedImage> PrizeImage;

    // The list object as a band; null for anything else.
    const RankData* EntryInfo() const { return ListObject().As<RankData>(); }

    // Title and prize image at once; the prizes when their loads answer.
    void Initialize() override;
    // The present image of the rank index, while there is a current event.
    void SetIndex(int index);
    void SetPrizeImage(const std::string& imageName);
    // Pooled: a load still under way writes nothing.
    void ClearItem() override;

    // TXT_RANK filled with "4-10", or with the single place.
    static std::string TitleOf(const RankData& rank);

    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<LeaderBoardRankItem>& fields);

    ENGINE_JSON_FIELDS(LeaderBoardRankItem, Brasswick::UI::ComponentListItem, title, LeaderBoardRankRewardsView,
                       PrizeImage)

private:
    static Engine::Task<void> LoadRewards(Engine::Ref<LeaderBoardRankItem> self, uint64_t generation,
                                          std::vector<std::string> prizes);

    Engine::Ref<TicworkService> ticworkService;
    std::shared_ptr<CindervaleImageService> imageService;
    uint64_t _generation = 0;
};
ENGINE_CLASS(LeaderBoardRankItem);

class LeaderBoardRanksView
    : public Engine::ComponentImpl<LeaderBoardRanksView, Brasswick::UI::ComponentList<LeaderBoardRankItem>> {
public:
    // Every band item gets its index in list order; the position does not matter.
    void SetSelected(int position);

    ENGINE_JSON_BASE(LeaderBoardRanksView, ListItemTemplate, ListParent, ObjectPoolParent)
};
ENGINE_CLASS(LeaderBoardRanksView);

class LeaderBoardRankRewardItem
    : public Engine::ComponentImpl<LeaderBoardRankRewardItem, Brasswick::UI::ComponentListItem> {
public:
    Engine::Ref<Engine::Image> RewardImage;
    Engine::Ref<Engine::Label> TitleText;
    Engine::Ref<Engine::Label> AmountText;

    // The list object as a reward id; null for anything else.
    const std::string* EntryInfo() const { return ListObject().As<std::string>(); }

    void Initialize() override;

    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<LeaderBoardRankRewardItem>& fields);

    ENGINE_JSON_FIELDS(LeaderBoardRankRewardItem, Brasswick::UI::ComponentListItem, RewardImage, TitleText, AmountText)

private:
    Engine::Ref<TicworkService> _ticworkService;
    std::shared_ptr<CindervaleDatabaseService> databaseService;
    std::shared_ptr<CindervaleImageService> _imageService;
};
ENGINE_CLASS(LeaderBoardRankRewardItem);

} // namespace Cindervale
