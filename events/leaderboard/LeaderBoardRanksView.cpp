/*
 * Shows an event's prize bands, each with a title, its prizes and a present image, and also single
 * currency rewards. A band's Initialize writes the title at once and starts LoadRewards, a
 * coroutine that loads the prizes one after another and fills the reward list only when they have
 * all loaded. Items are recycled, so Initialize and ClearItem raise _generation, and a load
 * holding an older number stops without touching the list. The present image comes last, through
 * SetIndex, because Initialize hides it.
 */
#include "events/leaderboard/LeaderBoardRanksView.h"

#include <cmath>
#include <exception>

#include "assets/CindervaleImageService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/text/TextFormat.h"
#include "events/EventRewardListView.h"
#include "events/leaderboard/LeaderBoardEntryItem.h"
#include "game/content/CindervaleDatabaseService.h"
#include "game/main/TicworkService.h"
#include "idle/LoaderService.h"
#include "idle/NumberFormatter.h"
#include "kernel/DiContainer.h"
#include "game/content/RewardData.h"
#include "localization/ScriptLocalization.h"
#include "progression/rewards/CurrencyReward.h"
#include "progression/rewards/IReward.h"
#include "ui/core/RichTextExtension.h"

namespace Cindervale {

using Brasswick::Core::Localization::ScriptLocalization;
using Brasswick::UI::RichTextExtension;

namespace {

// Without a container the injected fields stay as they are, so the components must test their
// services before use.
template <class T>
void ResolveDependencies(T* component) {
    if (Brasswick::Core::DiContainer::Instance() != nullptr)
        Brasswick::Core::DiContainer::ResolveDependencies(component, false);
}

} // namespace

// ---- one band -------------------------------------------------------------------------

void LeaderBoardRankItem::DeclareInjectedFields(Brasswick::Core::InjectedFields<LeaderBoardRankItem>& fields) {
    const Engine::InjectOptions optional{.optional = true};
    fields.Inject("ticworkService", &LeaderBoardRankItem::ticworkService, optional);
    fields.Inject("imageService", &LeaderBoardRankItem::imageService, optional);
}

// A band from 4 to 7 puts "4-7" into the TXT_RANK text; a band that starts and ends at 1 puts in
// just 1.
std::string LeaderBoardRankItem::TitleOf(const RankData& rank) {
    const std::string format = ScriptLocalization::Get("TXT_RANK", true);
    if (rank.initialPosition() == rank.finalPosition())
        return Engine::TextFormat::Format(format, {rank.initialPosition()});
    return Engine::TextFormat::Format(
        format, {std::to_string(rank.initialPosition()) + "-" + std::to_string(rank.finalPosition())});
}

void LeaderBoardRankItem::Initialize() {
    ComponentListItem::Initialize();
    ResolveDependencies(this);
    // Raised before the entry is tested, so a load still running for the previous band is dropped
    // even when the item now has no entry.
    const uint64_t generation = ++_generation;
    if (Brasswick::Core::StrokedImage* image = PrizeImage.Get()) image->gameObject()->SetActive(false);
    const RankData* rank = EntryInfo();
    if (rank == nullptr) return;
    RichTextExtension::SetLocalizedText(title.Get(), TitleOf(*rank));
    // The load is not awaited: the title shows at once and the prizes follow when they are ready.
    LoadRewards(Engine::Ref<LeaderBoardRankItem>(this), generation, rank->prizes());
}

void LeaderBoardRankItem::ClearItem() {
    // Keeps a load that is still running from filling the item after it was cleared.
    ++_generation;
    ComponentListItem::ClearItem();
}

// The parameters are taken by value because they must live in the coroutine's frame across each
// co_await. By then the item may be gone or bound to another band, and a reference to the band's
// prizes could dangle.
Engine::Task<void> LeaderBoardRankItem::LoadRewards(Engine::Ref<LeaderBoardRankItem> self, uint64_t generation,
                                                    std::vector<std::string> prizes) {
    TicworkService* bridge = self ? self->ticworkService.Get() : nullptr;
    std::shared_ptr<Ticwork::ILoaderService> loader = bridge ? bridge->ResolveFromTicwork<Ticwork::ILoaderService>() : nullptr;
    RewardData::List records;
    for (const std::string& id : prizes) {
        std::shared_ptr<Ticwork::IReward> reward;
        if (loader) {
            try {
                // Started into a local: g++ 12 destroys the temporaries of a co_await expression twice.
                auto load = loader->LoadEntity<Ticwork::IReward, Ticwork::IRewardData>(id);
                reward = co_await load;
            } catch (const std::exception&) {
                // A failed load ends as a null reward, just like a missing loader. It is reported
                // only after the generation check, so a load no longer wanted logs nothing.
                reward.reset();
            }
        }
        // Recycled for another band (or gone) while loading: this load is no longer wanted.
        if (!self || self->_generation != generation) co_return;
        // One prize that cannot be shown ends the whole load, so the list is never filled with
        // only some of the band's prizes.
        if (!reward) {
            Engine::Log::Error("Unable to find reward " + id + " from leaderBoard rank");
            co_return;
        }
        auto currency = std::dynamic_pointer_cast<Ticwork::CurrencyReward>(reward);
        const std::shared_ptr<Ticwork::CurrencyRewardData> data = currency ? currency->currencyRewardData() : nullptr;
        if (!data) {
            Engine::Log::Error("Reward " + id + " is not a currency reward");
            co_return;
        }
        auto record = std::make_shared<RewardData>();
        record->RewardID = data->currencyId();
        record->RewardTypeString = data->currencyId();
        record->RewardAmount = data->max();
        // The text is made from the amount rounded down, while RewardAmount keeps it unrounded:
        // 12.7 is formatted as 12.
        record->RewardAmountString = Ticwork::Tools::Common::NumberFormatter::FormatDouble(std::floor(data->max()), true);
        records.push_back(std::move(record));
    }
    // With no prizes the check inside the loop has not run, so self still needs testing here. The
    // list is then filled with no records.
    if (!self || self->_generation != generation) co_return;
    Brasswick::UI::CindervaleRewardListView* list = self->LeaderBoardRankRewardsView.Get();
    if (list == nullptr) co_return;
    list->FillList(records, true, true);
    for (const Engine::Ref<Brasswick::UI::RewardListViewItem>& item : list->ListItems)
        if (Brasswick::UI::RewardListViewItem* alive = item.Get()) {
            // Set before ShowReward, so that it is in place when the reward is shown.
            alive->UseBasicShowTimeline = true;
            alive->ShowReward();
        }
}

// The callers count different things from 0: SetSelected passes the band's row in the list, the
// rewards overlay the player's place less one. Without a current event the image stays as it is,
// hidden after Initialize.
void LeaderBoardRankItem::SetIndex(int index) {
    if (LeaderBoardEntryItem::CurrentEventSettings(ticworkService.Get()))
        SetPrizeImage(Ticwork::Cindervale::LeaderBoardRewards::GetRankPrizeImage(index));
}

void LeaderBoardRankItem::SetPrizeImage(const std::string& imageName) {
    LeaderBoardEntryItem::ShowImage(PrizeImage.Get(), imageService.get(), imageName, "ui_icon_present");
}

// The argument is not used: the call gives each live item the present image of its row, starting
// with index 0. It has to follow the items' Initialize, which hides that image.
void LeaderBoardRanksView::SetSelected(int) {
    for (size_t i = 0; i < ListItems.size(); ++i)
        if (LeaderBoardRankItem* item = ListItems[i].Get()) item->SetIndex(static_cast<int>(i));
}

// ---- one currency reward ----------------------------------------------------------------

void LeaderBoardRankRewardItem::DeclareInjectedFields(
    Brasswick::Core::InjectedFields<LeaderBoardRankRewardItem>& fields) {
    const Engine::InjectOptions optional{.optional = true};
    fields.Inject("_ticworkService", &LeaderBoardRankRewardItem::_ticworkService, optional);
    fields.Inject("databaseService", &LeaderBoardRankRewardItem::databaseService, optional);
    fields.Inject("_imageService", &LeaderBoardRankRewardItem::_imageService, optional);
}

void LeaderBoardRankRewardItem::Initialize() {
    ComponentListItem::Initialize();
    ResolveDependencies(this);
    const std::string* rewardId = EntryInfo();
    if (rewardId == nullptr) return;
    TicworkService* bridge = _ticworkService.Get();
    std::shared_ptr<Ticwork::IRewardManager> rewards = bridge ? bridge->ResolveFromTicwork<Ticwork::IRewardManager>() : nullptr;
    // Unlike LoadRewards, this gets the reward within the call, so no generation check is needed.
    // Null passes down the chain: a missing service, an unknown id and a reward of another kind
    // all end at the one test of data.
    std::shared_ptr<Ticwork::IReward> reward = rewards ? rewards->GetReward(*rewardId) : nullptr;
    auto currency = std::dynamic_pointer_cast<Ticwork::CurrencyReward>(reward);
    const std::shared_ptr<Ticwork::CurrencyRewardData> data = currency ? currency->currencyRewardData() : nullptr;
    if (!data) {
        // An unknown id reads like a reward of another kind: the item keeps its template texts.
        Engine::Log::Info(Engine::TextFormat::Format(
            "LeaderBoardRankRewardItem [{0}] reward [{1}] is of type [{2}] only CurrencyRewards are supported.",
            {*rewardId, reward ? reward->staticDataId() : *rewardId,
             reward ? EventRewardListViewItem::RewardTypeName(*reward) : "None"}));
        return;
    }
    // The amount needs no image service and is written before the return below; the title and the
    // picture both need it.
    RichTextExtension::SetLocalizedText(AmountText.Get(), EventRewardListViewItem::AmountTextFor(data->min(), data->max()));
    const std::string& currencyId = data->currencyId();
    if (!_imageService) return;
    RichTextExtension::SetLocalizedText(
        TitleText.Get(), EventRewardListViewItem::CurrencyTitle(currencyId, databaseService.get(), *_imageService));
    // When the service has no sprite for the currency, the image keeps the picture it had.
    if (Engine::Image* image = RewardImage.Get())
        if (auto sprite = _imageService->GetRewardImage(currencyId)) image->SetSprite(sprite->qualifiedName());
}

ENGINE_COMPONENT(LeaderBoardRankItem);
ENGINE_COMPONENT(LeaderBoardRanksView);
ENGINE_COMPONENT(LeaderBoardRankRewardItem);

} // namespace Cindervale
