/*
 * Fills the two purchase dialogs from live store data. The trunk dialog walks the valid items of
 * the product's gacha slots, resolves each to a reward through the reward manager, and reduces
 * them to counts, a rarity and a currency line. The card dialog picks the list item that suits the
 * card's kind and hands it the offer; a tap starts a coroutine that lets the store screen buy the
 * card, then reloads the offer from that screen's list. Injected services are optional, so both
 * dialogs check for them before use.
 */
#include "store/StorePurchaseOverlays.h"

#include <limits>
#include <string>

#include "collection/DragonCardView.h"
#include "economy/IUpgradeableCurrency.h"
#include "engine/text/TextFormat.h"
#include "game/content/CindervaleDatabaseService.h"
#include "game/main/TicworkService.h"
#include "kernel/DiContainer.h"
#include "localization/ScriptLocalization.h"
#include "progression/rewards/CurrencyReward.h"
#include "progression/rewards/GachaReward.h"
#include "progression/rewards/IReward.h"
#include "progression/rewards/RandomTagsCurrencyReward.h"
#include "store/StoreListItems.h"
#include "store/StoreProduct.h"
#include "store/StoreView.h"
#include "ui/core/RichTextExtension.h"
#include "ui/hud/NavigationBars.h"

namespace Cindervale {

using Brasswick::Core::Localization::ScriptLocalization;

namespace {

// Acts on a real change only, so refreshing a dialog does not set an object to the state it
// already has. A null object is ignored, which lets templates leave fields unset.
void SetActive(Engine::GameObject* object, bool active) {
    if (object != nullptr && object->activeSelf() != active) object->SetActive(active);
}

void SetRichText(const Engine::Ref<Engine::Label>& label, const std::string& text) {
    if (Engine::Label* alive = label.Get()) Brasswick::UI::RichTextExtension::SetLocalizedText(alive, text);
}

// Gives empty text when the offer has no currency or the currency has no data, so callers need no
// null checks of their own.
std::string CardDataId(const ::Brasswick::Store::CardStoreInfo& info) {
    auto data = info.UpgradeableCurrency ? info.UpgradeableCurrency->currencyData() : nullptr;
    return data ? data->id() : std::string();
}

} // namespace

// ---- PurchaseTrunkOverlay ---------------------------------------------------------

void PurchaseTrunkOverlay::DeclareInjectedFields(Brasswick::Core::InjectedFields<PurchaseTrunkOverlay>& fields) {
    fields.Inject("_ticworkService", &PurchaseTrunkOverlay::_ticworkService, Engine::InjectOptions{.optional = true});
}

// Without a product or a reward manager the walk is skipped: both counts stay 0, the best rarity
// stays None, and the currency item and card count are hidden. The labels are still written, so
// nothing from an earlier chest remains.
void PurchaseTrunkOverlay::InitializeRewards() {
    if (Brasswick::Core::DiContainer::Instance() != nullptr) Brasswick::Core::DiContainer::ResolveDependencies(this, false);
    TicworkService* bridge = _ticworkService.Get();
    std::shared_ptr<Ticwork::IRewardManager> rewardManager =
        bridge ? bridge->ResolveFromTicwork<Ticwork::IRewardManager>() : nullptr;
    GachaStoreProductViewItem* product = ProductView.Get();

    // Stands for "no count yet". Being the largest int, it loses to any smaller count in the
    // comparisons below, so the first real one replaces it.
    constexpr int kNoCount = std::numeric_limits<int32_t>::max();
    Rarity best = Rarity::None;
    int total = 0;
    int rarityTotal = 0;
    bool currencyShown = false;
    if (product != nullptr && rewardManager) {
        for (const auto& gacha : product->GachaRewards) {
            if (!gacha || !gacha->gachaRewardData()) continue;
            for (const auto& slot : gacha->gachaRewardData()->gachaSlots()) {
                // These five start afresh for each slot, while best, total and rarityTotal carry
                // over from slot to slot and from gacha to gacha.
                int slotMinimum = kNoCount;
                bool slotHasCards = false;
                bool bestSeen = false;
                int bestCount = kNoCount;
                bool lowerSeen = false;
                for (const auto& item : gacha->GetValidItems(slot)) {
                    // A null item yields a null reward, which fails both casts below and is passed
                    // over.
                    std::shared_ptr<Ticwork::IReward> reward = item ? rewardManager->GetReward(item->rewardId()) : nullptr;
                    if (auto currency = std::dynamic_pointer_cast<Ticwork::CurrencyReward>(reward)) {
                        const auto& data = currency->currencyRewardData();
                        if (Brasswick::UI::CurrencyListViewItem* shown = CurrencyRewardItem.Get(); shown != nullptr && data)
                            shown->InitializeStaticData(data->currencyId(), data->min(), data->max(), true, true);
                        currencyShown = true;
                    } else if (auto tags = std::dynamic_pointer_cast<Ticwork::RandomTagsCurrencyReward>(reward)) {
                        auto data = std::dynamic_pointer_cast<Ticwork::RandomTagsCurrencyRewardData>(tags->rewardData());
                        if (!data) continue;
                        const int count = static_cast<int>(data->min());
                        slotMinimum = std::min(slotMinimum, count);
                        slotHasCards = true;
                        for (const std::string& tagId : data->tagConsumerData().targetTagIds()) {
                            // A tag list may also hold tags that are not rarities. Those are
                            // skipped here, but the item's count has already gone into
                            // slotMinimum.
                            const std::optional<Rarity> rarity = CategoryEnums::TryParseRarity(tagId);
                            if (!rarity) continue;
                            if (static_cast<int>(*rarity) > static_cast<int>(best)) {
                                best = *rarity;
                                bestSeen = true;
                                bestCount = count;
                            } else if (*rarity == best) {
                                // Also takes the first match of a best rarity found in an earlier
                                // slot, because bestCount is back at kNoCount. After that only a
                                // smaller count replaces it: 4 and then 2 leaves 2.
                                if (bestCount > count) {
                                    bestSeen = true;
                                    bestCount = count;
                                }
                            } else {
                                lowerSeen = true;
                            }
                        }
                    }
                }
                // Card items in one slot are alternatives, so the smallest minimum counts; slots
                // add up. Minimums of 5 and 3 in one slot and 2 in the next give 3 + 2 = 5. The
                // flag keeps kNoCount out of the sum for a slot without cards.
                if (slotHasCards) total += slotMinimum;
                if (bestSeen && !lowerSeen) rarityTotal += bestCount;
            }
        }
    }
    _cardTotal = total;
    _rarityTotal = rarityTotal;
    if (Brasswick::UI::CurrencyListViewItem* shown = CurrencyRewardItem.Get()) SetActive(shown->gameObject(), currencyShown);
    SetActive(CardCountContainer.Get(), total != 0);
    const std::string cards = ScriptLocalization::Get("TXT_CARDS");
    SetRichText(CardCountText, Engine::TextFormat::Format("{0}+ {1}", {total, cards}));
    SetRichText(RarityCardCountText, Engine::TextFormat::Format(
                                         "{0}+ {1} {2}", {rarityTotal, ScriptLocalization::Get(CategoryEnums::Name(best)), cards}));
    ShowRarity(best);

    // The named chests always read as their own rarity.
    std::shared_ptr<Ticwork::Cindervale::StoreProduct> shownProduct = product ? product->Product() : nullptr;
    // Matching is by exact instance id. For these chests the counted rarity text is replaced by
    // one without a number, and bestRarity() returns the named rarity, while rarityCardTotal()
    // keeps the counted value. This must come after the general texts, which would otherwise
    // overwrite it.
    const std::string id = shownProduct ? shownProduct->instanceId() : std::string();
    std::optional<Rarity> named;
    if (id == "gold_trunk") named = Rarity::shrd_character_common;
    else if (id == "zurov_trunk") named = Rarity::shrd_character_rare;
    else if (id == "legendary_trunk" || id == "epic_trunk") named = Rarity::shrd_character_epic;
    if (named) {
        SetRichText(RarityCardCountText, ScriptLocalization::Get(CategoryEnums::Name(*named)) + " " + cards);
        ShowRarity(*named);
    }
}

// The rarity is stored before the view is checked, so bestRarity() is right even in a template
// without a rarity view. The list gets one entry per mark: a mark count of 3 gives 0, 1, 2.
void PurchaseTrunkOverlay::ShowRarity(Rarity rarity) {
    _bestRarity = rarity;
    DragonRarityView* view = RarityView.Get();
    if (view == nullptr) return;
    std::vector<int> marks;
    for (int i = 0; i < DragonRarityView::MarkCount(rarity); ++i) marks.push_back(i);
    view->FillList(marks, true, false);
}

// ---- StoreCardPurchaseOverlay -----------------------------------------------------

void StoreCardPurchaseOverlay::DeclareInjectedFields(Brasswick::Core::InjectedFields<StoreCardPurchaseOverlay>& fields) {
    fields.Inject("_databaseService", &StoreCardPurchaseOverlay::_databaseService, Engine::InjectOptions{.optional = true});
}

void StoreCardPurchaseOverlay::Initialize() {
    OverlayBase::Initialize();
    if (Brasswick::Core::DiContainer::Instance() != nullptr) Brasswick::Core::DiContainer::ResolveDependencies(this, false);
    Engine::BindClick(PurchaseButton.Get(), this, &StoreCardPurchaseOverlay::PurchaseSelected);
}

void StoreCardPurchaseOverlay::InitializeCard(const ::Brasswick::Store::CardStoreInfo& cardStoreInfo) {
    // Covers a call that comes before Initialize, or an Initialize that ran while no container
    // existed.
    if (!_databaseService && Brasswick::Core::DiContainer::Instance() != nullptr)
        Brasswick::Core::DiContainer::ResolveDependencies(this, false);
    const std::string cardId = CardDataId(cardStoreInfo);
    // The card's kind is found by asking for dragon data first and attraction data second. The
    // other kind's item is hidden, as the two share the dialog.
    if (_databaseService && _databaseService->DragonDataFromCurrency(cardId)) {
        _activeItem = Engine::Ref<CardStoreViewItem>(DragonCardItem.Get());
        if (AttractionCardItem) SetActive(AttractionCardItem->gameObject(), false);
    } else if (_databaseService && _databaseService->AttractionDataFromCurrency(cardId)) {
        _activeItem = Engine::Ref<CardStoreViewItem>(AttractionCardItem.Get());
        if (DragonCardItem) SetActive(DragonCardItem->gameObject(), false);
    }
    // Still null if no lookup has matched so far; the dialog then shows no offer, and a tap on
    // purchase ends early in RunPurchase.
    CardStoreViewItem* item = _activeItem.Get();
    if (item == nullptr) return;
    SetActive(item->gameObject(), true);
    item->SetListObject(Brasswick::UI::ListObject::Box(cardStoreInfo));
    item->Initialize();
}

void StoreCardPurchaseOverlay::PurchaseCard(Engine::Button* button) {
    RunPurchase(Engine::Ref<StoreCardPurchaseOverlay>(this), Engine::Ref<Engine::Button>(button));
}

// Static, with Refs taken by value: the coroutine's frame keeps its own copies, and they can be
// tested after the wait, when the overlay or button may be gone. A member coroutine would hold
// only a bare this.
Engine::Task<void> StoreCardPurchaseOverlay::RunPurchase(Engine::Ref<StoreCardPurchaseOverlay> self,
                                                         Engine::Ref<Engine::Button> button) {
    // Names the same object and method that Initialize binds to the button. Both must stay in
    // step, since this delegate is what RemoveListener is given to find the bound listener.
    const auto handler = Engine::MakeDelegate(self.Get(), &StoreCardPurchaseOverlay::PurchaseSelected);
    // Further taps do nothing while the card is bought.
    if (Engine::Button* alive = button.Get()) alive->onClick.RemoveListener(handler);
    // Removing before adding leaves the handler bound once, even if it was bound again during the
    // purchase; two bindings would start two purchases per tap.
    auto restore = [&] {
        if (!self) return;
        if (Engine::Button* alive = button.Get()) {
            alive->onClick.RemoveListener(handler);
            alive->onClick.AddListener(handler);
        }
    };
    ::Cindervale::StoreView* store = self->StoreView.Get();
    CardStoreViewItem* item = self->_activeItem.Get();
    if (store == nullptr || item == nullptr || item->CardStoreInfo() == nullptr) {
        restore();
        co_return;
    }
    // Copied before the wait, because the item may hold another offer, or be gone, by the time the
    // purchase returns.
    const std::string cardId = item->CardStoreInfo()->UpgradeableCurrency
                                   ? item->CardStoreInfo()->UpgradeableCurrency->staticDataId()
                                   : std::string();
    co_await store->PurchaseCard(Engine::Ref<CardStoreViewItem>(item));
    // With the overlay gone there is nothing left to refresh or re-enable.
    if (!self) co_return;
    // The dialog follows the card's new price.
    ::Cindervale::StoreView* after = self->StoreView.Get();
    // Read again instead of reusing store, since the screen may have closed during the wait.
    CardStoreView* list = after ? after->_cardStoreView.Get() : nullptr;
    if (list != nullptr)
        for (const auto& listed : list->ListItems) {
            CardStoreViewItem* alive = listed.Get();
            const ::Brasswick::Store::CardStoreInfo* info = alive ? alive->CardStoreInfo() : nullptr;
            if (info && info->UpgradeableCurrency && info->UpgradeableCurrency->staticDataId() == cardId) {
                // InitializeCard gets its own copy, so the offer it works from does not hang on a
                // pointer into the store's list item.
                const ::Brasswick::Store::CardStoreInfo copy = *info;
                self->InitializeCard(copy);
                break;
            }
        }
    // Reached as well when the card is no longer listed; the dialog then keeps the offer it had.
    // Taps return only after the refresh, so the next one acts on what is shown.
    restore();
}

ENGINE_COMPONENT(PurchaseTrunkOverlay);
ENGINE_COMPONENT(StoreCardPurchaseOverlay);

} // namespace Cindervale
