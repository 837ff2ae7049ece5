// The reward cards' shared base (declared with the other cards): while the gacha level runs
// with an active dragon, the dragon's actor view puts the card up.
#include "ui/hud/RewardListViewItem.h"

#include "economy/ICurrency.h"
#include "economy/ICurrencyManager.h"
#include "economy/IUpgradeableCurrency.h"
#include "engine/core/Log.h"
#include "game/main/TicworkService.h"
#include "stage/AscensionChoreography.h"
#include "stage/DragonInstance.h"
#include "stage/GachaLevelInstance.h"
#include "stage/GachaService.h"

namespace Brasswick::UI {

void AscensionRewardListViewItem::DeclareInjectedFields(Core::InjectedFields<AscensionRewardListViewItem>& fields) {
    fields.Inject("_gachaService", &AscensionRewardListViewItem::_gachaService, {.isPrivate = true, .optional = true});
}

// Compares the card's reward id with the static data id of each currency and returns the first
// match. Null entries in the list are skipped, and a miss gives null without a log line.
std::shared_ptr<Ticwork::ICurrency> AscensionRewardListViewItem::GetCurrency() const {
    std::shared_ptr<Ticwork::ICurrencyManager> currencies =
        _ticworkService ? _ticworkService->ResolveFromTicwork<Ticwork::ICurrencyManager>() : nullptr;
    if (!currencies) {
        Engine::Log::Error("Unable to find currency manager for reward item");
        return nullptr;
    }
    const Core::RewardBaseData* record = RewardBaseData();
    const std::string id = record ? record->RewardID : std::string();
    for (const auto& currency : currencies->GetAllCurrencies())
        if (currency && currency->staticDataId() == id) return currency;
    return nullptr;
}

// Each failure returns before the view is touched, so the view keeps what it showed before.
void AscensionRewardListViewItem::DisplayUpgradeable() {
    ComponentListItem* view = UpgradeableCurrencyView.Get();
    if (view == nullptr) return;
    std::shared_ptr<Ticwork::ICurrencyManager> currencies =
        _ticworkService ? _ticworkService->ResolveFromTicwork<Ticwork::ICurrencyManager>() : nullptr;
    if (!currencies) {
        Engine::Log::Error("Unable to find currency manager for reward item");
        return;
    }
    const Core::RewardBaseData* record = RewardBaseData();
    const std::string id = record ? record->RewardID : std::string();
    // The cast gives null both for an id that yields no currency and for a currency that cannot be
    // upgraded, so the error below covers the two cases.
    auto card = std::dynamic_pointer_cast<Ticwork::IUpgradeableCurrency>(currencies->GetCurrency(id));
    if (!card) {
        Engine::Log::Error("Reward is not an upgradeable currency " + id);
        return;
    }
    // Bound before Initialize, so that the view already holds this card's currency when it sets
    // itself up.
    view->SetListObject(ListObject::Of(card));
    view->Initialize();
}

// Fills the upgrade view first, then chooses who presents the card. Without a running gacha level
// or an active dragon it goes straight to the base class.
void AscensionRewardListViewItem::ShowReward() {
    DisplayUpgradeable();
    ::Cindervale::GachaService* gacha = _gachaService.Get();
    ::Cindervale::GachaLevelInstance* level = gacha ? gacha->ActiveGachaLevel() : nullptr;
    ::Cindervale::DragonInstance* dragon = level ? level->ActiveDragon.Get() : nullptr;
    if (dragon != nullptr) {
        auto* presenter = dynamic_cast<::Cindervale::IAscensionDragon*>(dragon);
        // A dragon without an actor view cannot present the card, so it is shown the plain way and
        // the error is logged afterwards; UseBasicShowTimeline stays as it was.
        if (presenter == nullptr || !presenter->HasActorView()) {
            RewardListViewItem::ShowReward();
            Engine::Log::Error("no dragon view found for ascension reward");
            return;
        }
        presenter->PukeRewardItem(*this);
        // Set before the base call, so that the base class finds the flag already changed when it
        // shows the card.
        UseBasicShowTimeline = true;
    }
    RewardListViewItem::ShowReward();
}

void AscensionRewardListViewItem::ClearItem() {
    // The base part is cleared first; the nested upgrade view is a separate list item and has to
    // be cleared on its own.
    RewardListViewItem::ClearItem();
    if (ComponentListItem* view = UpgradeableCurrencyView.Get()) view->ClearItem();
}

} // namespace Brasswick::UI
