/*
 * Shows rewards as cards: the reward record held by the list object supplies image, title,
 * description and amount, and ShowReward reveals them. Initialize must run with the list object in
 * place, since that is where the record comes from. Each ShowReward calls its base version first,
 * so the common reveal, the launch of the flying icon and the sound come before a card's own part.
 * The dragon and attraction cards then look up their data by the reward's id, set up a nested
 * collection card and replay its requirement bar, while the currency card colours its images. A
 * missing service, record or view ends the step that needs it and leaves what is already shown.
 */
#include "ui/hud/RewardListViewItem.h"

#include "ui/hud/CindervaleUIService.h"
#include "ui/hud/IRewardLauncher.h"

#include "assets/AudioTypes.h"
#include "assets/CindervaleAudioService.h"
#include "assets/CindervaleImageService.h"
#include "collection/AttractionListViewItemUI.h"
#include "collection/RequirementListView.h"
#include "collection/UpgradeableCurrencyListViewItem.h"
#include "economy/ICurrency.h"
#include "economy/IProducerData.h"
#include "economy/IUpgradeableCurrency.h"
#include "localization/ScriptLocalization.h"
#include "stage/AttractionData.h"
#include "ui/core/RichTextExtension.h"
#include "ui/widgets/FillableBar.h"
#include "game/content/CindervaleDatabaseService.h"
#include "economy/ICharacter.h"
#include "game/main/TicworkService.h"
#include "idle/StaticDataManager.h"
#include "gameplay/GameplayService.h"
#include "gameplay/RenderingService.h"
#include "stage/DragonInstance.h"
#include "stage/IStageChoreography.h"
#include "kernel/DiContainer.h"
#include "game/content/RewardData.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Brasswick::UI {

namespace {

// Both labels of one text are on exactly when the text is not empty and only then get it.
void ShowText(Engine::Label* plain, Engine::Label* rich, const std::string& text) {
    // A label that is turned off keeps its old text, which is replaced when a later text turns it
    // on again.
    for (Engine::Label* label : {plain, rich}) {
        if (label == nullptr) continue;
        label->SetEnabled(!text.empty());
        if (!text.empty()) label->SetText(text);
    }
}

// The bar of the card requirement of the card's next level, when the card shows one: set at once
// to where it stood before the reward, then filled back to now.
void ReplayCardRequirement(::Cindervale::UpgradeableCurrencyListViewItem* level, double rewardAmount) {
    ::Cindervale::RequirementListView* requirements = level ? level->RequirementsListView.Get() : nullptr;
    ::Cindervale::RequirementListViewItem* card = requirements ? requirements->CardRequirement.Get() : nullptr;
    FillableBar* bar = card ? card->ProgressBar.Get() : nullptr;
    if (bar == nullptr) return;
    // Read before the bar is moved, as this is the value it must end on. With the bar at 30 and a
    // reward of 10, it jumps to 20 and is then sent back to 30.
    const double now = bar->CurrentValueDouble();
    const bool jump = bar->JumpToValue;
    // Forced on for the first step alone and then put back, so the second step moves in the bar's
    // own way. A bar that is set to jump anyway shows no fill.
    bar->JumpToValue = true;
    bar->SetCurrentValue(now - rewardAmount);
    bar->JumpToValue = jump;
    bar->SetCurrentValue(now);
}

// The record of the static data manager behind the bridge; null without one.
template <class T>
std::shared_ptr<T> StaticRecord(::Cindervale::TicworkService* bridge, const std::string& id) {
    // No bridge and no static data manager both give null, so callers need a single check.
    auto staticData = bridge ? bridge->ResolveFromTicwork<Ticwork::IStaticDataManager>() : nullptr;
    return staticData ? staticData->GetData<T>(id) : nullptr;
}

// The card data of the reward through `find`; none, logged, when the reward names no such card.
template <class Find>
auto CardData(const Core::RewardBaseData* record, Find find) -> decltype(find(std::string())) {
    // Callers may rely on this: a non-null result means that `record` was not null either.
    if (record == nullptr) return nullptr;
    auto data = find(record->RewardID);
    // The callers' `find` also gives null without a database service, so that case is logged here
    // as well.
    if (!data) Engine::Log::Error("Attempt to display dragon reward but " + record->RewardID + " is not a dragon currency");
    return data;
}

} // namespace

// ---- RewardListViewItemBase ---------------------------------------------------

void RewardListViewItemBase::DeclareInjectedFields(Core::InjectedFields<RewardListViewItemBase>& fields) {
    // Not private: every card derives from this class, and each shows its reward's image.
    INJECT_FIELD(fields, RewardListViewItemBase, _imageService);
}

// A plain pointer for reading the record in place; RewardRecord below gives shared ownership, for
// handing the record on. Both look it up as RewardData, the type ShowLaunchedReward stores it
// under.
const Core::RewardBaseData* RewardListViewItemBase::RewardBaseData() const {
    return ListObject().As<::Cindervale::RewardData>();
}

std::shared_ptr<Core::RewardBaseData> RewardListViewItemBase::RewardRecord() const {
    return ListObject().Shared<::Cindervale::RewardData>();
}

void RewardListViewItemBase::Initialize() {
    ComponentListItem::Initialize();
    // Must come before the image is set, which needs the injected image service.
    Core::DiContainer::ResolveDependencies(this, false);
    const Core::RewardBaseData* record = RewardBaseData();
    if (record == nullptr) {
        Engine::Log::Error("Unable to get reward data for reward");
        return;
    }
    // Without a sprite for the reward the image keeps the one it has.
    if (Engine::Image* image = RewardImage.Get(); image != nullptr && _imageService)
        if (auto sprite = _imageService->GetRewardImage(record->GetRewardImageId())) image->SetSprite(sprite->qualifiedName());
    ShowText(RewardTitleText.Get(), RewardTitleRichText.Get(), record->GetRewardTitle());
    ShowText(RewardDescriptionText.Get(), RewardDescriptionRichText.Get(), record->GetRewardDescription());
    // The "x" makes this text non-empty in every case, so the amount labels are always turned on,
    // unlike the title and description.
    ShowText(RewardAmountText.Get(), RewardAmountRichText.Get(), "x" + record->RewardAmountString);
}

void RewardListViewItemBase::ShowReward() {
    gameObject()->SetActive(true);
    // There is no fallback between the two timelines: if the chosen one is not set, the object is
    // just switched on, even when the other exists.
    Engine::Timeline* reveal = UseBasicShowTimeline ? ShowTimelineBasic.Get() : ShowTimeline.Get();
    if (reveal != nullptr) reveal->Play();
}

// ---- RewardListViewItem -------------------------------------------------------

void RewardListViewItem::DeclareInjectedFields(Core::InjectedFields<RewardListViewItem>& fields) {
    INJECT_FIELD(fields, RewardListViewItem, _databaseService);
    INJECT_FIELD(fields, RewardListViewItem, _ticworkService);
    INJECT_FIELD(fields, RewardListViewItem, _uiService);
    INJECT_FIELD(fields, RewardListViewItem, _renderingService);
    INJECT_FIELD(fields, RewardListViewItem, _audioService);
}

void RewardListViewItem::ShowReward() {
    RewardListViewItemBase::ShowReward();
    // The flying icon is itself an item of this class and reaches this method through
    // ShowLaunchedReward. Without the `_isFlyingIcon` test it could launch an icon of its own, and
    // so on without end. Nothing is launched when the UI service is not an IRewardLauncher.
    if (PlayLaunchRewards && !_isFlyingIcon)
        if (std::shared_ptr<Core::RewardBaseData> record = RewardRecord())
            if (auto* launcher = dynamic_cast<IRewardLauncher*>(_uiService.Get()))
                launcher->LaunchRewardToRecipient(transform(), record, true, UseBasicShowTimeline);
    if (PlayRevealSFX)
        if (auto* audio = _audioService.Get()) audio->PlaySFX(Ticwork::Cindervale::AudioTypes::eSFX::PrizeReveal);
}

void RewardListViewItem::ShowLaunchedReward(std::shared_ptr<::Cindervale::RewardData> reward, bool useBasicTimeline) {
    // The order matters: the flag and the timeline choice are read by ShowReward, and the list
    // object by Initialize, so all three are set before those calls. The flag is not cleared here,
    // so the item stays a flying icon.
    _isFlyingIcon = true;
    UseBasicShowTimeline = useBasicTimeline;
    SetListObject(ListObject::Of<::Cindervale::RewardData>(std::move(reward)));
    Initialize();
    ShowReward();
}

// ---- The cards ----------------------------------------------------------------

void DragonRewardListViewItem::ShowReward() {
    RewardCardItemBase::ShowReward();
    const Core::RewardBaseData* record = RewardBaseData();
    const auto dragon = CardData(record, [this](const std::string& id) {
        return _databaseService ? _databaseService->DragonDataFromCurrency(id) : nullptr;
    });
    ::Cindervale::DragonCardViewItem* card = DragonCardView.Get();
    // The common reveal above has already happened; without data or a nested card, only the
    // dragon's own part is left out.
    if (!dragon || card == nullptr) return;
    card->DragonData = dragon;
    card->SetListObject(Brasswick::UI::ListObject::Of<Ticwork::ICharacterData>(
        StaticRecord<Ticwork::ICharacterData>(_ticworkService.Get(), dragon->MetadataId)));
    // Set before Initialize, like the data above, so that the card is built with it. This item
    // passes UpdateItem and ClearItem on to the card itself.
    card->SubscribeToEvents = false;
    // Can turn the card's setting on but not off: when this item's flag is false, the card keeps
    // its own value.
    if (ShowDragonImageIfEgg) card->ShowDragonImageIfEgg = true;
    card->Initialize();

    // Read after the card's Initialize, which is given the data to work from. Without a currency
    // the rarity, the new tag and the bar are left as they are.
    const std::shared_ptr<Ticwork::IUpgradeableCurrency>& currency = card->upgradeableCurrency();
    if (!currency) return;
    using Rarity = ::Cindervale::CategoryEnums::eCharacterRarityCategory;
    const Rarity rarity = ::Cindervale::DragonRarityView::RarityOf(currency);
    // Strictly above rare: a rare dragon gives false, the next higher value in the enum gives
    // true.
    const bool special = static_cast<int>(rarity) > static_cast<int>(Rarity::shrd_character_rare);
    const std::shared_ptr<Ticwork::ICurrencyData> data = currency->currencyData();
    const std::string rarityText = Core::Localization::ScriptLocalization::Get(data ? data->rarityId() : std::string(), true);
    for (const Engine::Ref<Engine::Label>& label : RarityTextObjects) {
        Engine::Label* alive = label.Get();
        if (alive == nullptr) continue;
        // The text follows ShowRarity alone, while the object is shown only for a special rarity
        // as well. A rare dragon's label therefore gets its text but stays hidden.
        if (ShowRarity) RichTextExtension::SetLocalizedText(alive, rarityText);
        alive->gameObject()->SetActive(ShowRarity && special);
    }
    if (ShowRarity && special)
        if (Engine::Timeline* playable = RarityPlayable.Get()) playable->Play();
    // Level 0 shows the tag; from level 1 on it is hidden.
    if (Engine::GameObject* tag = NewTag.Get()) tag->SetActive(currency->level() == 0);
    // `record` can't be null here, since CardData gave a dragon. If the nested item is of another
    // type, the cast gives null and the replay does nothing.
    ReplayCardRequirement(dynamic_cast<::Cindervale::UpgradeableCurrencyListViewItem*>(card->UpgradeableItem.Get()),
                          record->RewardAmount);
}

void DragonRewardListViewItem::UpdateItem() {
    RewardCardItemBase::UpdateItem();
    if (::Cindervale::DragonCardViewItem* card = DragonCardView.Get()) card->UpdateItem();
}

void DragonRewardListViewItem::ClearItem() {
    RewardCardItemBase::ClearItem();
    if (::Cindervale::DragonCardViewItem* card = DragonCardView.Get()) card->ClearItem();
}

void DragonRewardListViewItem::DeclareInjectedFields(Core::InjectedFields<DragonRewardListViewItem>& fields) {
    fields.Inject("_gameplayService", &DragonRewardListViewItem::_gameplayService, {.isPrivate = true, .optional = true});
}

void DragonRewardListViewItem::FlyDragonToPedestal() {
    using State = ::Cindervale::CindervaleGameplayService::eCindervaleGameplayState;
    // Resolved on demand, so the method also works when the service has not been injected yet. The
    // field is optional, and the null test below covers a service that is still missing.
    if (!_gameplayService) Core::DiContainer::ResolveDependencies(this, false);
    auto* gameplay = dynamic_cast<::Cindervale::CindervaleGameplayService*>(_gameplayService.Get());
    // A dragon won in the ascension or the gacha lands with the next day, not now.
    if (gameplay == nullptr || gameplay->ActiveState != State::MainStage) return;
    const Core::RewardBaseData* record = RewardBaseData();
    if (record == nullptr || !_databaseService) return;
    const auto dragon = _databaseService->DragonDataFromCurrency(record->RewardID);
    if (!dragon) return;
    // The map is keyed by the dragon's metadata id, not by the currency id in the reward, hence
    // the lookup of the dragon data first.
    const auto found = _databaseService->DragonIdToDragonInstanceMap.find(dragon->MetadataId);
    if (found == _databaseService->DragonIdToDragonInstanceMap.end()) return;
    auto* instance = dynamic_cast<::Cindervale::DragonInstance*>(found->second.Get());
    // The cast also gives null when the map's Ref no longer leads to an object. A dragon already
    // on its pedestal needs no flight.
    if (instance == nullptr || instance->IsOnPedestal) return;
    auto* choreography = dynamic_cast<::Cindervale::IStageChoreography*>(gameplay->Choreographer.Get());
    if (choreography == nullptr) {
        Engine::Log::Error("[DragonRewardListViewItem][FlyDragonToPedestal] No stage choreographer to fly " +
                           dragon->MetadataId);
        return;
    }
    // Hidden only after every check has passed: each return above leaves the card on screen, so it
    // can't vanish without a flight.
    gameObject()->SetActive(false);
    choreography->FocusOnTransform(instance->transform(), true, false, false, true);
    const auto pair = ::Cindervale::CindervaleDatabaseService::CheckFetchFromDictionary(
        _databaseService->DragonIdToDragonAttractionEntityMap, dragon->MetadataId);
    // No entity for the dragon counts as unable to hatch. The flight is queued either way; the
    // gameplay view and the camera override are asked for only when it can hatch.
    const bool canHatch = pair && pair->CanHatch();
    ::Cindervale::PendingDragonChoreography request;
    request.DragonInstance = Engine::Ref<::Cindervale::DragonInstance>(instance);
    request.ShowGameplayView = canHatch;
    request.OverrideCamera = canHatch;
    request.ShowUpgradeBonus = false;
    choreography->QueuePendingDragonChoreo(std::move(request));
}

void AttractionRewardListViewItem::ShowReward() {
    RewardCardItemBase::ShowReward();
    const Core::RewardBaseData* record = RewardBaseData();
    const auto nest = CardData(record, [this](const std::string& id) {
        return _databaseService ? _databaseService->AttractionDataFromCurrency(id) : nullptr;
    });
    ::Cindervale::AttractionListViewItemUI* card = AttractionCardView.Get();
    // `nest` is also null when there is no reward record, so `record` can be used freely below
    // this line.
    if (!nest || card == nullptr) return;
    card->AttractionData = nest;
    card->SetListObject(Brasswick::UI::ListObject::Of<Ticwork::IGeneratorData>(
        StaticRecord<Ticwork::IGeneratorData>(_ticworkService.Get(), nest->MetadataId)));
    // As on the dragon card, set before Initialize, with updates and clearing passed on by the
    // methods below.
    card->SubscribeToEvents = false;
    card->Initialize();
    // Comes after Initialize, so that the replay starts from the value the bar shows for this
    // card.
    ReplayCardRequirement(card->UpgradeableItem.Get(), record->RewardAmount);
}

void AttractionRewardListViewItem::UpdateItem() {
    RewardCardItemBase::UpdateItem();
    // The nested card gets its update through this call, after the item's own.
    if (::Cindervale::AttractionListViewItemUI* card = AttractionCardView.Get()) card->UpdateItem();
}

void AttractionRewardListViewItem::ClearItem() {
    RewardCardItemBase::ClearItem();
    if (::Cindervale::AttractionListViewItemUI* card = AttractionCardView.Get()) card->ClearItem();
}

void CurrencyRewardListViewItem::ShowReward() {
    RewardCardItemBase::ShowReward();
    const std::shared_ptr<Ticwork::ICurrency> currency = GetCurrency();
    if (!currency) return;
    const CindervaleUIService* ui = _uiService.Get();
    // A missing UI service and a missing colour map both end in the same logged error; the card
    // stays revealed in the colours it has.
    const CurrencyCardColorData* colours = ui ? ui->CurrencyColorData.get() : nullptr;
    if (colours == nullptr) {
        Engine::Log::Error("The currency card colour map is missing from the UI service");
        return;
    }
    // A currency without a colour list leaves the images unchanged, and this is not logged.
    if (const std::vector<Engine::Color>* list = colours->ColorsFor(*currency))
        ::Cindervale::ImageColourPair::ColourAll(ImagesToColor, *list);
}

ENGINE_COMPONENT(RewardListViewItemBase);
ENGINE_COMPONENT(RewardListViewItem);
ENGINE_COMPONENT(AscensionRewardListViewItem);
ENGINE_COMPONENT(DragonRewardListViewItem);
ENGINE_COMPONENT(AttractionRewardListViewItem);
ENGINE_COMPONENT(CurrencyRewardListViewItem);

} // namespace Brasswick::UI
