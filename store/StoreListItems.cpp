/*
 * Fills the store's list items from the object each one is given. A product item shows price,
 * title, reward count and picture. Its gacha variant also loads the chest's rewards and, for a
 * free timed product, a timer that decides between claim button and countdown. Card items show the
 * cost and pass the card on to nested level, dragon or attraction views. Items are reused, so
 * Initialize resets what the last product left and a generation counter discards loads that finish
 * too late. Services are optional, which is why they are checked before use.
 */
#include "store/StoreListItems.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "assets/CindervaleImageService.h"
#include "collection/DragonCardView.h"
#include "economy/ICharacter.h"
#include "economy/ICurrency.h"
#include "economy/IProducerData.h"
#include "economy/IUpgradeableCurrency.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/text/TextFormat.h"
#include "game/content/CindervaleDatabaseService.h"
#include "game/main/TicworkService.h"
#include "idle/LoaderService.h"
#include "idle/StaticDataManager.h"
#include "kernel/DateTimeUtility.h"
#include "kernel/DiContainer.h"
#include "localization/ScriptLocalization.h"
#include "progression/rewards/GachaReward.h"
#include "progression/rewards/IReward.h"
#include "progression/rewards/TimerTrunk.h"
#include "stage/AttractionListViewItem.h"
#include "store/StoreProduct.h"
#include "store/StoreService.h"
#include "ui/core/RichTextExtension.h"

namespace Cindervale {

using Brasswick::Core::Localization::ScriptLocalization;
using Ticwork::Cindervale::StoreProduct;
using ProductClass = StoreProduct::ProductClasses;

namespace {

// A null object is ignored, so a view part may stay unassigned, and an object already in the
// wanted state is not set again.
void SetActive(Engine::GameObject* object, bool active) {
    if (object != nullptr && object->activeSelf() != active) object->SetActive(active);
}

void SetSprite(Engine::Image* image, const CindervaleImageService::Sprite& sprite) {
    if (image != nullptr && sprite) image->SetSprite(sprite->qualifiedName());
}

// Without a container nothing is resolved and the injected fields keep the values they have.
template <class T>
void ResolveSelf(T* self) {
    if (Brasswick::Core::DiContainer::Instance() != nullptr) Brasswick::Core::DiContainer::ResolveDependencies(self, false);
}

} // namespace

// Gives the shortest digits that read back as the same float, whatever the locale: 250 becomes
// "250" and 4.99f becomes "4.99". to_chars writes no terminating zero, so the string is built from
// the start and end pointers.
std::string PriceText(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}

// A layout may have either label, both or neither; those it has get the same text.
void SetLabelPair(const Engine::Ref<Engine::Label>& plain, const Engine::Ref<Engine::Label>& rich, const std::string& text) {
    if (Engine::Label* label = plain.Get()) label->SetText(text);
    if (Engine::Label* label = rich.Get()) Brasswick::UI::RichTextExtension::SetLocalizedText(label, text);
}

// ---- StoreProductViewItem ---------------------------------------------------------

void StoreProductViewItem::DeclareInjectedFields(Brasswick::Core::InjectedFields<StoreProductViewItem>& fields) {
    const Engine::InjectOptions optional{.optional = true};
    fields.Inject("_imageService", &StoreProductViewItem::_imageService, optional);
    fields.Inject("_ticworkService", &StoreProductViewItem::_ticworkService, optional);
    fields.Inject("_databaseService", &StoreProductViewItem::_databaseService, optional);
}

std::shared_ptr<StoreProduct> StoreProductViewItem::Product() const {
    if (auto product = ListObject().Shared<StoreProduct>()) return product;
    return nullptr;
}

void StoreProductViewItem::Initialize() {
    ComponentListItem::Initialize();
    ResolveSelf(this);
    std::shared_ptr<StoreProduct> product = Product();
    if (!product) return;
    TicworkService* bridge = _ticworkService.Get();
    // Set to null without the bridge, so a reused item does not keep an earlier manager.
    rewardManager = bridge ? bridge->ResolveFromTicwork<Ticwork::IRewardManager>() : nullptr;
    auto data = product->storeProductData();
    gameObject()->SetName(data ? data->id() : product->instanceId());

    if (product->PriceCurrencyCode() != Brasswick::Core::Store::StoreService::RealMoneyCode) {
        if (_priceImage && _imageService) SetSprite(_priceImage.Get(), _imageService->GetRewardImage(product->PriceCurrencyCode()));
        // A product without a record shows the price "0".
        SetLabelPair(_price, _priceRichText, PriceText(data ? data->priceValue() : 0.0f));
    } else {
        // A pooled item may still show the price of the product it showed before.
        SetLabelPair(_price, _priceRichText, std::string());
    }
    const auto& lines = product->rewards();
    // Title, count and picture are all taken from the first reward line, so without one there is
    // nothing to fill them from.
    if (lines.empty()) return;
    // The callback captures the raw item; OnDestroy has to unsubscribe it before the item goes.
    _titleLanguage.Subscribe([this] { SetTitle(); });
    SetTitle();
    // A first line with the value 5 reads "x5"; a TimeSkip product gets an empty text, which also
    // clears the count of a product shown before.
    const bool timeSkip = data && data->productClass() == "TimeSkip";
    SetLabelPair(_rewardCount, _rewardCountRichText, timeSkip ? std::string() : "x" + std::to_string(lines.front()._value));
    SetRewardImage();
}

// Looks up the product and checks everything again, because the language subscription can call it
// long after Initialize, when the list object may have changed. The currency name of the first
// reward line is put into the localized display name.
void StoreProductViewItem::SetTitle() {
    std::shared_ptr<StoreProduct> product = Product();
    Engine::Label* title = _titleRichText.Get();
    if (!product || title == nullptr || product->rewards().empty() || !product->storeProductData()) return;
    const std::string currency = _imageService ? _imageService->LocalizeCurrency(product->rewards().front()._key) : "";
    Brasswick::UI::RichTextExtension::SetLocalizedText(
        title, Engine::TextFormat::Format(ScriptLocalization::Get(product->storeProductData()->displayName()), {currency}));
}

// Tries three pictures in turn: the product's own by id and tags, then the icon of the gacha chest
// that the first reward line names, and last the general image of that reward. The chest is looked
// up only when the product has no picture of its own.
void StoreProductViewItem::SetRewardImage() {
    std::shared_ptr<StoreProduct> product = Product();
    Engine::Image* image = _rewardImage.Get();
    if (!product || image == nullptr || !_imageService || product->rewards().empty()) return;
    auto data = product->storeProductData();
    CindervaleImageService::Sprite sprite =
        _imageService->GetStoreProductImage(data ? data->id() : product->instanceId(), data ? data->tags() : std::vector<std::string>{});
    const std::string& key = product->rewards().front()._key;
    std::shared_ptr<GachaChestData> chest =
        !sprite && _databaseService && _databaseService->GachaChests ? _databaseService->GachaChests->FetchObject(key) : nullptr;
    if (!sprite) sprite = chest ? _imageService->GetGachaChestImage(chest->ChestIconName) : _imageService->GetRewardImage(key);
    SetSprite(image, sprite);
}

void StoreProductViewItem::OnDestroy() {
    _titleLanguage.Unsubscribe();
    ComponentListItem::OnDestroy();
}

// ---- GachaStoreProductViewItem ----------------------------------------------------

bool GachaStoreProductViewItem::IsFreeTimed() const {
    std::shared_ptr<StoreProduct> product = Product();
    return product && product->ProductClass() == ProductClass::GachaFreeTimed;
}

// The base class goes first because it resolves the services that the loading below reads. The
// state of the previous product is then reset before the new load starts.
void GachaStoreProductViewItem::Initialize() {
    StoreProductViewItem::Initialize();
    // While this is false UpdateItem leaves timer and groups alone, so a half-loaded item is not
    // refreshed.
    _initialized = false;
    _canClaim = false;
    _timerTrunk.reset();
    _lastTimerText.clear();
    GachaRewards.clear();
    BindClaimButton();
    // The load is not awaited. The raised generation goes with it and marks it as the current one.
    InitializeGacha(Engine::Ref<GachaStoreProductViewItem>(this), Product(), ++_generation);
}

void GachaStoreProductViewItem::BindClaimButton() {
    Engine::BindClick(_claimButton.Get(), this, &GachaStoreProductViewItem::Claim);
}

// Static, with its arguments taken by value: they live in the coroutine's frame, so the item may
// be destroyed or given another product during a wait. After the waits the reference and the
// generation are therefore checked before the item is touched.
Engine::Task<void> GachaStoreProductViewItem::InitializeGacha(Engine::Ref<GachaStoreProductViewItem> self,
                                                              std::shared_ptr<StoreProduct> product, int generation) {
    if (!self || !product) co_return;
    TicworkService* bridge = self->_ticworkService.Get();
    std::shared_ptr<Ticwork::ILoaderService> loader = bridge ? bridge->ResolveFromTicwork<Ticwork::ILoaderService>() : nullptr;
    std::vector<std::shared_ptr<Ticwork::GachaReward>> rewards;
    // A reward that cannot be loaded stays in the list as null, so GachaRewards keeps the same
    // positions as the product's lines.
    for (const auto& line : product->rewards()) {
        std::shared_ptr<Ticwork::GachaReward> reward;
        if (loader) reward = co_await loader->LoadEntity<Ticwork::GachaReward, Ticwork::IRewardData>(line._key);
        rewards.push_back(std::move(reward));
    }
    // If this load started as generation 1 and ClearItem has since raised the counter to 2, the
    // result belongs to a product no longer shown and is dropped.
    if (!self || self->_generation != generation) co_return;
    self->GachaRewards = std::move(rewards);
    // Other gacha products have no timer, so they are complete at this point.
    if (product->ProductClass() != ProductClass::GachaFreeTimed) {
        self->SetupStateObjects();
        self->_initialized = true;
        co_return;
    }
    // For a free timed product the price currency code is the id of the timed reward that opens
    // it, not of a currency to pay with.
    std::shared_ptr<Ticwork::ITimedReward> timed;
    if (loader)
        timed = co_await loader->LoadEntity<Ticwork::ITimedReward, Ticwork::ITimedRewardData>(product->PriceCurrencyCode());
    if (!self || self->_generation != generation) co_return;
    self->_timerTrunk = std::dynamic_pointer_cast<Ticwork::TimerTrunk>(timed);
    // Without a TimerTrunk there is nothing to count down; _initialized stays false and UpdateItem
    // goes no further than the base class.
    if (!self->_timerTrunk) co_return;
    // Must be set before the badge and the state objects, since both read it.
    self->_canClaim = self->_timerTrunk->CanClaim();
    self->UpdateBadge();
    self->SetupTimer();
    // The callback holds a plain pointer to the item; ClearItem ends the subscription.
    GachaStoreProductViewItem* item = self.Get();
    self->_timerLanguage.Subscribe([item] { item->SetTimerHeader(); });
    self->SetupStateObjects();
    self->_initialized = true;
}

void GachaStoreProductViewItem::UpdateItem() {
    StoreProductViewItem::UpdateItem();
    if (!_timerTrunk || !_initialized) return;
    if (IsFreeTimed()) SetupTimer();
    // Badge and groups are switched only when the answer changes. When the wait ends, CanClaim()
    // goes from false to true, and that one update shows the badge and swaps the countdown for the
    // claim button.
    const bool canClaim = _timerTrunk->CanClaim();
    if (canClaim != _canClaim) {
        _canClaim = canClaim;
        UpdateBadge();
        SetupStateObjects();
    }
}

// Runs on each update of a free timed item, so it compares the text first: label and header are
// written only when the shown time changes. Initialize clears the remembered text, so a new
// product's time is written even if it equals the last one's.
void GachaStoreProductViewItem::SetupTimer() {
    if (!_timerTrunk) return;
    const std::string text = Brasswick::Core::DateTimeUtility::GetTwoValueTime(
        Engine::TimeSpan::FromMilliseconds(_timerTrunk->durationRemaining()), " ");
    if (text == _lastTimerText) return;
    if (Engine::Label* label = _timerText.Get()) label->SetText(text);
    _lastTimerText = text;
    SetTimerHeader();
}

// Names the soft currency in the header; the name is left empty when the bridge, the currency or
// the image service is missing.
void GachaStoreProductViewItem::SetTimerHeader() {
    Engine::Label* header = _timerHeaderText.Get();
    if (header == nullptr) return;
    TicworkService* bridge = _ticworkService.Get();
    std::shared_ptr<Ticwork::ICurrency> soft =
        bridge ? bridge->GetCurrencyFromTag(CategoryEnums::eTagCategory::shrd_tag_currency_soft) : nullptr;
    const std::string name = soft && _imageService ? _imageService->LocalizeCurrency(soft->staticDataId()) : std::string();
    Brasswick::UI::RichTextExtension::SetLocalizedText(
        header, Engine::TextFormat::Format(ScriptLocalization::Get("TXT_FREE_POTIONS_IN"), {name}));
}

void GachaStoreProductViewItem::UpdateBadge() { SetActive(_breadCrumb.Get(), _canClaim); }

// A free timed product shows either claim button and buy group or the timer group, and can be
// selected only while it is claimable. Other products show just the buy group; the claim button
// and timer group are switched off explicitly because a reused item may still have them on.
void GachaStoreProductViewItem::SetupStateObjects() {
    const bool freeTimed = IsFreeTimed();
    Engine::GameObject* claim = _claimButton ? _claimButton->gameObject() : nullptr;
    if (freeTimed) {
        SetActive(claim, _canClaim);
        SetActive(_buyGroup.Get(), _canClaim);
        SetActive(_timerGroup.Get(), !_canClaim);
        if (Engine::Button* select = SelectionButton.Get()) select->SetInteractable(_canClaim);
    } else {
        SetActive(claim, false);
        SetActive(_timerGroup.Get(), false);
        SetActive(_buyGroup.Get(), true);
    }
}

// Asks the timer itself instead of _canClaim, which is only as recent as the last update.
void GachaStoreProductViewItem::Claim() {
    if (_timerTrunk && _timerTrunk->CanClaim()) Selected();
}

void GachaStoreProductViewItem::ClearItem() {
    StoreProductViewItem::ClearItem();
    // Makes a load still under way fail its generation check, so it cannot fill the cleared item.
    ++_generation;
    _timerLanguage.Unsubscribe();
    SetActive(_breadCrumb.Get(), false);
}

// Returns the first match in list order, or null when there is none. Destroyed items and items
// without a product are skipped. The caller gets a plain pointer and does not own the item.
GachaStoreProductViewItem* GachaStoreProductView::GetTimerTrunkIfAvailable() const {
    for (const auto& item : ListItems) {
        GachaStoreProductViewItem* alive = item.Get();
        std::shared_ptr<StoreProduct> product = alive ? alive->Product() : nullptr;
        if (product && product->ProductClass() == ProductClass::GachaFreeTimed && alive->CanClaim()) return alive;
    }
    return nullptr;
}

// ---- card store -------------------------------------------------------------------

void CardStoreViewItem::DeclareInjectedFields(Brasswick::Core::InjectedFields<CardStoreViewItem>& fields) {
    const Engine::InjectOptions optional{.optional = true};
    fields.Inject("_imageService", &CardStoreViewItem::_imageService, optional);
    fields.Inject("_databaseService", &CardStoreViewItem::_databaseService, optional);
    fields.Inject("_ticworkService", &CardStoreViewItem::_ticworkService, optional);
}

const ::Brasswick::Store::CardStoreInfo* CardStoreViewItem::CardStoreInfo() const {
    return ListObject().As<::Brasswick::Store::CardStoreInfo>();
}

std::shared_ptr<::Brasswick::Store::CardStoreInfo> CardStoreViewItem::SharedCardStoreInfo() const {
    return ListObject().Shared<::Brasswick::Store::CardStoreInfo>();
}

namespace {

// The id by which the database finds the card's dragon or attraction; empty when the offer, its
// card or the card's record is missing.
std::string CardDataId(const ::Brasswick::Store::CardStoreInfo* info) {
    std::shared_ptr<Ticwork::ICurrencyData> data =
        info && info->UpgradeableCurrency ? info->UpgradeableCurrency->currencyData() : nullptr;
    return data ? data->id() : std::string();
}

} // namespace

void CardStoreViewItem::Initialize() {
    ComponentListItem::Initialize();
    ResolveSelf(this);
    const ::Brasswick::Store::CardStoreInfo* info = CardStoreInfo();
    if (info == nullptr) return;
    if (info->UpgradeableCurrency) gameObject()->SetName(info->UpgradeableCurrency->instanceId());
    if (Engine::Label* price = _price.Get())
        Brasswick::UI::RichTextExtension::SetLocalizedText(price, std::to_string(info->Cost));
    if (_priceImage && _imageService && info->costCurrency)
        SetSprite(_priceImage.Get(), _imageService->GetRewardImage(info->costCurrency->instanceId()));
    if (UpgradeableCurrencyListViewItem* level = _upgradeableItem.Get()) {
        // The offset and the card are handed over before Initialize, because items in this file
        // read their list object there.
        level->LevelDisplayOffset = info->LevelDisplayOffset;
        level->SetListObject(Brasswick::UI::ListObject::Of<Ticwork::IUpgradeableCurrency>(info->UpgradeableCurrency));
        level->Initialize();
    }
}

void CardStoreViewItem::ClearItem() {
    ComponentListItem::ClearItem();
    // The nested level item was initialized by hand, so it also has to be cleared by hand.
    if (UpgradeableCurrencyListViewItem* level = _upgradeableItem.Get()) level->ClearItem();
}

// Goes from the card's id to the dragon record and from its MetadataId to the character data. A
// link missing on the way gives a null character, and the card view is still initialized with it.
void CardStoreViewDragonItem::Initialize() {
    CardStoreViewItem::Initialize();
    DragonCardViewItem* view = DragonView.Get();
    const ::Brasswick::Store::CardStoreInfo* info = CardStoreInfo();
    if (view == nullptr || info == nullptr || !_databaseService) return;
    std::shared_ptr<DragonData> dragon = _databaseService->DragonDataFromCurrency(CardDataId(info));
    TicworkService* bridge = _ticworkService.Get();
    auto staticData = bridge ? bridge->ResolveFromTicwork<Ticwork::IStaticDataManager>() : nullptr;
    std::shared_ptr<Ticwork::ICharacterData> character =
        dragon && staticData ? staticData->GetData<Ticwork::ICharacterData>(dragon->MetadataId) : nullptr;
    view->SetListObject(Brasswick::UI::ListObject::Of<Ticwork::ICharacterData>(character));
    view->DragonData = dragon;
    // Set before Initialize, like the list object and the dragon record, so that the view starts
    // with these values.
    view->SubscribeToEvents = false;
    view->Initialize();
}

void CardStoreViewDragonItem::ClearItem() {
    CardStoreViewItem::ClearItem();
    if (DragonCardViewItem* view = DragonView.Get()) view->ClearItem();
}

// Follows the same path as the dragon card, from card id to attraction record to generator data,
// but a missing record is logged and the attraction view is then not initialized. Price and level
// are already filled by the base class in that case.
void CardStoreViewAttractionItem::Initialize() {
    CardStoreViewItem::Initialize();
    AttractionListViewItemBase* view = AttractionView.Get();
    const ::Brasswick::Store::CardStoreInfo* info = CardStoreInfo();
    if (view == nullptr || info == nullptr) return;
    const std::string cardId = CardDataId(info);
    std::shared_ptr<AttractionData> attraction = _databaseService ? _databaseService->AttractionDataFromCurrency(cardId) : nullptr;
    if (!attraction) {
        Engine::Log::Error("[CardStoreViewAttractionItem] No attraction record for the card " + cardId);
        return;
    }
    TicworkService* bridge = _ticworkService.Get();
    auto staticData = bridge ? bridge->ResolveFromTicwork<Ticwork::IStaticDataManager>() : nullptr;
    std::shared_ptr<Ticwork::IGeneratorData> generator =
        staticData ? staticData->GetData<Ticwork::IGeneratorData>(attraction->MetadataId) : nullptr;
    if (!generator) {
        Engine::Log::Error("Unable to find character " + attraction->MetadataId);
        return;
    }
    view->SetListObject(Brasswick::UI::ListObject::Of<Ticwork::IGeneratorData>(generator));
    view->SubscribeToEvents = false;
    view->Initialize();
}

void CardStoreViewAttractionItem::ClearItem() {
    CardStoreViewItem::ClearItem();
    if (AttractionListViewItemBase* view = AttractionView.Get()) view->ClearItem();
}

void CardStoreView::DeclareInjectedFields(Brasswick::Core::InjectedFields<CardStoreView>& fields) {
    fields.Inject("_databaseService", &CardStoreView::_databaseService, Engine::InjectOptions{.optional = true});
}

// Picks the template by the kind of card: dragon first, then attraction, otherwise the plain one.
// A kind whose own template is not assigned also falls back to the plain one, and the exception
// comes only when that is missing too.
CardStoreViewItem* CardStoreView::InstantiateItem(const Brasswick::UI::ListObject& listObject) {
    // The view resolves its database service here, when an item is made and the field is still
    // empty, because the choice of template depends on it.
    if (!_databaseService) ResolveSelf(this);
    const std::string cardId = CardDataId(listObject.As<::Brasswick::Store::CardStoreInfo>());
    const CardStoreViewItem* itemTemplate = ListItemTemplate.Get();
    if (_databaseService && _databaseService->DragonDataFromCurrency(cardId) && DragonItemTemplate)
        itemTemplate = DragonItemTemplate.Get();
    else if (_databaseService && _databaseService->AttractionDataFromCurrency(cardId) && AttractionItemTemplate)
        itemTemplate = AttractionItemTemplate.Get();
    if (itemTemplate == nullptr) throw std::runtime_error("ListItemTemplate is null");
    return Engine::GameObject::Instantiate(*itemTemplate, ListParent.Get(), false);
}

ENGINE_COMPONENT(StoreProductViewItem);
ENGINE_COMPONENT(StoreProductView);
ENGINE_COMPONENT(GachaStoreProductViewItem);
ENGINE_COMPONENT(GachaStoreProductView);
ENGINE_COMPONENT(CardStoreViewItem);
ENGINE_COMPONENT(CardStoreViewDragonItem);
ENGINE_COMPONENT(CardStoreViewAttractionItem);
ENGINE_COMPONENT(CardStoreView);

} // namespace Cindervale
