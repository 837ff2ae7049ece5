#include "ui/hud/RewardListViewItem.h"

#include "ui/hud/CindervaleUIService.h"
#include "ui/hud/IRewardLauncher.h"

#include "assets/AudioTypes.h"
#include "assets/CindervaleAudioService.h"
#include "assets/CindervaleImageService.h"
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
    for (Engine::Label* label : {plain, rich}) {
        if (label == nullptr) continue;
        label->SetEnabled(!text.empty());
        if (!text.empty()) label->SetText(text);
    }
}

} // namespace

// ---- RewardListViewItemBase ---------------------------------------------------

void RewardListViewItemBase::DeclareInjectedFields(Core::InjectedFields<RewardListViewItemBase>& fields) {
    // Not private: every card derives from this class, and each shows its reward's image.
    INJECT_FIELD(fields, RewardListViewItemBase, _imageService);
}

const Core::RewardBaseData* RewardListViewItemBase::RewardBaseData() const {
    return ListObject().As<::Cindervale::RewardData>();
}

std::shared_ptr<Core::RewardBaseData> RewardListViewItemBase::RewardRecord() const {
    return ListObject().Shared<::Cindervale::RewardData>();
}

void RewardListViewItemBase::Initialize() {
    ComponentListItem::Initialize();
    Core::DiContainer::ResolveDependencies(this, false);
    const Core::RewardBaseData* record = RewardBaseData();
    if (record == nullptr) {
        Engine::Log::Error("Unable to get reward data for reward");
        return;
    }
    if (Engine::Image* image = RewardImage.Get(); image != nullptr && _imageService)
        if (auto sprite = _imageService->GetRewardImage(record->GetRewardImageId())) image->SetSprite(sprite->qualifiedName());
    ShowText(RewardTitleText.Get(), RewardTitleRichText.Get(), record->GetRewardTitle());
    ShowText(RewardDescriptionText.Get(), RewardDescriptionRichText.Get(), record->GetRewardDescription());
    ShowText(RewardAmountText.Get(), RewardAmountRichText.Get(), "x" + record->RewardAmountString);
}

void RewardListViewItemBase::ShowReward() {
    gameObject()->SetActive(true);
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
    if (PlayLaunchRewards && !_isFlyingIcon)
        if (std::shared_ptr<Core::RewardBaseData> record = RewardRecord())
            if (auto* launcher = dynamic_cast<IRewardLauncher*>(_uiService.Get()))
                launcher->LaunchRewardToRecipient(transform(), record, true, UseBasicShowTimeline);
    if (PlayRevealSFX)
        if (auto* audio = _audioService.Get()) audio->PlaySFX(Ticwork::Cindervale::AudioTypes::eSFX::PrizeReveal);
}

void RewardListViewItem::ShowLaunchedReward(std::shared_ptr<::Cindervale::RewardData> reward, bool useBasicTimeline) {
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
    if (record == nullptr) return;
    const auto dragon = _databaseService ? _databaseService->DragonDataFromCurrency(record->RewardID) : nullptr;
    if (!dragon) {
        Engine::Log::Error("Attempt to display dragon reward but " + record->RewardID + " is not a dragon currency");
        return;
    }
    if (::Cindervale::DragonCardViewItem* card = DragonCardView.Get()) {
        auto staticData = _ticworkService ? _ticworkService->ResolveFromTicwork<Ticwork::IStaticDataManager>() : nullptr;
        std::shared_ptr<Ticwork::ICharacterData> character =
            staticData ? staticData->GetData<Ticwork::ICharacterData>(dragon->MetadataId) : nullptr;
        card->DragonData = dragon;
        card->SetListObject(Brasswick::UI::ListObject::Of<Ticwork::ICharacterData>(character));
        card->SubscribeToEvents = false;
        if (ShowDragonImageIfEgg) card->ShowDragonImageIfEgg = true;
        card->Initialize();
    }
    if (!ShowRarity)
        for (const Engine::Ref<Engine::Label>& label : RarityTextObjects)
            if (Engine::Label* alive = label.Get()) alive->gameObject()->SetActive(false);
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
    if (!_gameplayService) Core::DiContainer::ResolveDependencies(this, false);
    auto* gameplay = dynamic_cast<::Cindervale::CindervaleGameplayService*>(_gameplayService.Get());
    // A dragon won in the ascension or the gacha lands with the next day, not now.
    if (gameplay == nullptr || gameplay->ActiveState != State::MainStage) return;
    const Core::RewardBaseData* record = RewardBaseData();
    if (record == nullptr || !_databaseService) return;
    const auto dragon = _databaseService->DragonDataFromCurrency(record->RewardID);
    if (!dragon) return;
    const auto found = _databaseService->DragonIdToDragonInstanceMap.find(dragon->MetadataId);
    if (found == _databaseService->DragonIdToDragonInstanceMap.end()) return;
    auto* instance = dynamic_cast<::Cindervale::DragonInstance*>(found->second.Get());
    if (instance == nullptr || instance->IsOnPedestal) return;
    auto* choreography = dynamic_cast<::Cindervale::IStageChoreography*>(gameplay->Choreographer.Get());
    if (choreography == nullptr) {
        Engine::Log::Error("[DragonRewardListViewItem][FlyDragonToPedestal] No stage choreographer to fly " +
                           dragon->MetadataId);
        return;
    }
    gameObject()->SetActive(false);
    choreography->FocusOnTransform(instance->transform(), true, false, false, true);
    const auto pair = ::Cindervale::CindervaleDatabaseService::CheckFetchFromDictionary(
        _databaseService->DragonIdToDragonAttractionEntityMap, dragon->MetadataId);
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
    if (record == nullptr) return;
    if (!_databaseService || !_databaseService->AttractionDataFromCurrency(record->RewardID))
        Engine::Log::Error("Attempt to display dragon reward but " + record->RewardID + " is not a dragon currency");
}

ENGINE_COMPONENT(RewardListViewItemBase);
ENGINE_COMPONENT(RewardListViewItem);
ENGINE_COMPONENT(AscensionRewardListViewItem);
ENGINE_COMPONENT(DragonRewardListViewItem);
ENGINE_COMPONENT(AttractionRewardListViewItem);
ENGINE_COMPONENT(CurrencyRewardListViewItem);

} // namespace Brasswick::UI
