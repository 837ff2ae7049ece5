/*
 * Shows one nest as a card: portrait, income, dragons, availability texts, upgrade controls and a
 * live preview. Initialize fills the card from its list object's data and subscribes it to events,
 * which then refresh single parts. The preview is spawned by a coroutine, started by Initialize or
 * by the first UpdateItem that finds the card visible, and stands outside the card's hierarchy.
 * Cards are pooled and filled again for other nests, so set-up replaces what the former nest left
 * behind, and Cleanup ends subscriptions, preview and language listener. ShowDetails hands the
 * card's list object to the details dialog.
 */
#include "collection/AttractionListViewItemUI.h"

#include <exception>

#include "assets/CindervaleImageService.h"
#include "collection/AttractionCardDetailView.h"
#include "collection/ShowcaseUpgradeableCurrency.h"
#include "economy/CurrencyEvents.h"
#include "economy/ICharacter.h"
#include "economy/ICurrencyManager.h"
#include "economy/IProducerData.h"
#include "economy/IProducerEntities.h"
#include "economy/IUpgradeableCurrency.h"
#include "economy/ProducerEvents.h"
#include "economy/ProducerPlayerEvents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/text/Localization.h"
#include "engine/text/TextFormat.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "game/content/CindervaleContent.h"
#include "game/content/CindervaleDatabaseService.h"
#include "game/main/TicworkService.h"
#include "gameplay/GameplayService.h"
#include "idle/EventManager.h"
#include "idle/IStageData.h"
#include "idle/NumberFormatter.h"
#include "idle/StaticDataManager.h"
#include "idle/TimerUtil.h"
#include "kernel/SceneObjectUtility.h"
#include "localization/ScriptLocalization.h"
#include "stage/AttractionData.h"
#include "stage/AttractionInstance.h"
#include "stage/DragonData.h"
#include "stage/StageInstanceParams.h"
#include "ui/hud/CindervaleUIService.h"

namespace Cindervale {

using Brasswick::Core::SceneObjectUtility;
using Brasswick::Core::Localization::ScriptLocalization;
using Brasswick::Core::Localization::ScriptTerms;

namespace {

void Show(const Engine::Ref<Engine::GameObject>& object, bool show) { SceneObjectUtility::SetActiveSafe(object.Get(), show); }

void SetLabel(const Engine::Ref<Engine::Label>& label, const std::string& text) {
    if (Engine::Label* alive = label.Get()) alive->SetText(text);
}

} // namespace

// The database entry's MetadataId goes first, then the id of the generator data. A card with
// neither has an empty id, and callers must cope with that.
std::string AttractionListViewItemUI::NestId() const {
    if (AttractionData) return AttractionData->MetadataId;
    const auto data = GeneratorData();
    return data ? data->id() : std::string();
}

std::vector<std::string> AttractionListViewItemUI::DragonIds() const {
    if (!databaseService || !AttractionData) return {};
    // Looked up with find, so asking for a nest without dragons adds no empty entry to the shared
    // map.
    const auto found = databaseService->AttractionIdToDragonIdsMap.find(AttractionData->MetadataId);
    return found != databaseService->AttractionIdToDragonIdsMap.end() ? found->second : std::vector<std::string>{};
}

void AttractionListViewItemUI::Initialize() {
    AttractionListViewItemBase::Initialize();

    const std::string nestId = NestId();
    // A reused card must not keep the former nest's entry: the portrait, the preview and its
    // parameters are taken from _foundData.
    _foundData.reset();
    if (databaseService && databaseService->Attractions)
        for (const auto& candidate : databaseService->Attractions->GetAllObjects())
            if (candidate && candidate->MetadataId == nestId) {
                _foundData = candidate;
                break;
            }
    if (!_foundData) {
        Engine::Log::Error("Failed to find AttractionData for " + nestId + ".");
    } else if (Engine::Image* image = AttractionImage.Get()) {
        const auto sprite = imageService && _foundData->ModelData
                                ? imageService->GetAttractionPortrait(_foundData->ModelData->PortraitName)
                                : std::nullopt;
        // The image is switched off when no portrait is found; otherwise a reused card would go on
        // showing the former nest's picture.
        if (sprite) image->SetSprite(sprite->qualifiedName());
        image->SetEnabled(sprite.has_value());
    }

    // The nested upgrade item gets its currency before it is initialized, so that its set-up
    // already works with this card's currency.
    if (UpgradeableCurrency && UpgradeableItem) {
        UpgradeableItem->SetListObject(Brasswick::UI::ListObject::Of(UpgradeableCurrency));
        UpgradeableItem->Initialize();
    }
    // Forces the next UpdateItem to refresh the upgrade texts and colors, even if the new nest's
    // state equals the former one's.
    _showUpgradeObjectsKnown = false;

    if (Attraction) {
        UpdateAutomationObjects();
        SetIncomeText();
    }
    FillDragonList();

    std::string payoutCurrency;
    // The payout icon follows the active stage's start currency. If a link of this chain is
    // missing the name stays empty, and the two amount images keep their sprites.
    if (Brasswick::Core::GameplayService* gameplay = gameplayService.Get())
        if (auto params = std::dynamic_pointer_cast<StageInstanceParams>(gameplay->ActiveInitParams))
            if (params->ActiveStage && params->ActiveStage->stageData())
                payoutCurrency = params->ActiveStage->stageData()->startCurrencyId();
    if (!payoutCurrency.empty() && imageService)
        if (const auto sprite = imageService->GetCurrencyImage(payoutCurrency))
            for (Engine::Image* image : {CollectionAmountImage.Get(), AutomationAmountImage.Get()})
                if (image != nullptr) image->SetSprite(sprite->qualifiedName());

    // The order matters: both calls write the same labels. For a nest on the stage the second one
    // replaces the day text with the "available today" text; for other nests it returns early and
    // the day text stays.
    UpdateNotAvailableToday();
    UpdateNotOpened();

    // The spawn starts with the first update (a card filled while its screen is hidden waits for it).
    _previewWanted = _foundData && AttractionInstanceTemplate && AttractionInstanceParent && !AttractionModelInstance;
    StartPreviewSpawn();

    // Subscribe(true) drops the former subscriptions itself, so filling the card again does not
    // double them.
    if (SubscribeToEvents) Subscribe(true);

    // Initialize runs again for each new fill, so the former listener goes first and the card
    // holds at most one.
    RemoveLanguageListener();
    // The callback holds a Ref instead of this: if the card is gone when the language changes, it
    // does nothing.
    Engine::Ref<AttractionListViewItemUI> self(this);
    _languageListener = Engine::LocalizationManager::Instance().AddLanguageChangedListener([self] {
        if (AttractionListViewItemUI* card = self.Get()) {
            card->SetAttractionName();
            card->UpdateNotAvailableToday();
        }
    });
}

void AttractionListViewItemUI::Subscribe(bool subscribe) {
    // Unsubscribes through the recorded bus and nest, not through _eventManager and Attraction: on
    // a reused card those may already belong to the next nest, and the old subscriptions would
    // stay behind.
    if (_subscribed && _subscribedBus) {
        const auto changed = Engine::MakeDelegate(this, &AttractionListViewItemUI::OnCurrencyChanged);
        const auto obtained = Engine::MakeDelegate(this, &AttractionListViewItemUI::OnCurrencyObtained);
        const auto payout = Engine::MakeDelegate(this, &AttractionListViewItemUI::OnGeneratorPayoutChanged);
        const auto automate = Engine::MakeDelegate(this, &AttractionListViewItemUI::OnAutomateGenerator);
        _subscribedBus->Unsubscribe<Ticwork::CurrencyChangedEvent>(changed);
        _subscribedBus->Unsubscribe<Ticwork::CurrencyObtainedEvent>(obtained);
        if (_subscribedAttraction) {
            _subscribedBus->Unsubscribe<Ticwork::GeneratorPayoutChangedEvent>(
                payout, Ticwork::EventInstance(_subscribedAttraction.get()));
            _subscribedBus->Unsubscribe<Ticwork::AutomateGeneratorPlayerEvent>(
                automate, Ticwork::EventInstance(_subscribedAttraction.get()));
        }
    }
    _subscribed = false;
    _subscribedBus.reset();
    // Released after the unsubscribing. Until then this pointer keeps the nest alive, so the
    // address used as the event key cannot pass to another object.
    _subscribedAttraction.reset();
    if (!subscribe || !_eventManager) return;
    _subscribedBus = _eventManager;
    _subscribedAttraction = Attraction;
    _subscribed = true;
    _subscribedBus->Subscribe<Ticwork::CurrencyChangedEvent>(
        Engine::MakeDelegate(this, &AttractionListViewItemUI::OnCurrencyChanged));
    _subscribedBus->Subscribe<Ticwork::CurrencyObtainedEvent>(
        Engine::MakeDelegate(this, &AttractionListViewItemUI::OnCurrencyObtained));
    // Payout and automation events are filtered by nest instance: with cards for A and B, a payout
    // change of A reaches A's card alone. A card without a stage nest gets just the two currency
    // events.
    if (_subscribedAttraction) {
        _subscribedBus->Subscribe<Ticwork::GeneratorPayoutChangedEvent>(
            Engine::MakeDelegate(this, &AttractionListViewItemUI::OnGeneratorPayoutChanged),
            Ticwork::EventInstance(_subscribedAttraction.get()));
        _subscribedBus->Subscribe<Ticwork::AutomateGeneratorPlayerEvent>(
            Engine::MakeDelegate(this, &AttractionListViewItemUI::OnAutomateGenerator),
            Ticwork::EventInstance(_subscribedAttraction.get()));
    }
}

void AttractionListViewItemUI::RemoveLanguageListener() {
    if (_languageListener != 0) Engine::LocalizationManager::Instance().RemoveLanguageChangedListener(_languageListener);
    // Zero stands for no listener, so a second call removes nothing.
    _languageListener = 0;
}

void AttractionListViewItemUI::UpdateAutomationObjects() {
    if (!Attraction) return;
    // The objects form two opposite pairs, automated or not and owned or not, so exactly one of
    // each pair is switched on.
    Show(AutomatedObject, Attraction->IsAutomated());
    Show(NotAutomatedObject, !Attraction->IsAutomated());
    Show(OwnedObject, Attraction->IsBought());
    Show(UnOwnedObject, !Attraction->IsBought());
}

void AttractionListViewItemUI::SetIncomeText() {
    if (!Attraction) return;
    const float seconds = Ticwork::TimerUtil::MillisecondsToSeconds(Attraction->duration());
    // One decimal is kept: a duration of 2500 ms gives 2.5 seconds and the text "2.5s".
    SetLabel(CollectionDurationText, Engine::TextFormat::Format("{0:0.0}s", {static_cast<double>(seconds)}));
    SetLabel(CollectionAmountText, Ticwork::Tools::Common::NumberFormatter::FormatDouble(Attraction->payout(), true));
    // The rate is kept per millisecond, so it is multiplied by 1000: 0.005 per millisecond becomes
    // 5 per second. A nest that is not automated has no steady rate and shows "N/A".
    SetLabel(AutomatedCollectionPerSec,
             Attraction->IsAutomated()
                 ? Ticwork::Tools::Common::NumberFormatter::FormatDouble(Attraction->payoutCurrencyPerMillisecond() * 1000.0, true) + "/s"
                 : std::string("N/A"));
}

void AttractionListViewItemUI::FillDragonList() {
    DragonCardView* list = DragonList.Get();
    if (list == nullptr || !AttractionData) return;
    std::vector<std::shared_ptr<Ticwork::ICharacterData>> characters;
    const std::vector<std::string> ids = DragonIds();
    if (_staticDataManager && !ids.empty()) characters = _staticDataManager->GetDataForIds<Ticwork::ICharacterData>(ids);
    // The list is filled even when no dragons were found, with an empty vector.
    list->FillList(characters, true, true);
    // Count is read after the fill. The placeholder shows beside exactly two dragon cards, and not
    // in event content.
    Show(ThreeStarPlaceholder, _content && !_content->IsEvent() && list->Count() == 2);
}

void AttractionListViewItemUI::UpdateNotAvailableToday() {
    if (!UpgradeableCurrency) return;
    // Attraction is set for a nest on the current stage, so its absence means the nest cannot be
    // visited today.
    Show(NotAvailableTodayObject, !Attraction);
    const std::string format = ScriptLocalization::Get(UpgradeableCurrency->obtained() ? ScriptTerms::TXT_RETURNING_ON_DAY
                                                                                       : ScriptTerms::TXT_AVAILABLE_ON_DAY);
    std::string day;
    // The day comes from the next stage that has this nest. Stage indices start at 0, so index 2
    // shows as "3", and a stage the content does not know (-1) shows as "?". With no such stage, a
    // showcase currency gives the text of its stage id instead; for other currencies the day stays
    // empty.
    const auto next = ticworkService ? ticworkService->GetNextAttractionAppearanceStageData(NestId()) : nullptr;
    if (next) {
        const int32_t index = _content ? _content->GetStageIndex(next->id()) : -1;
        day = index < 0 ? std::string("?") : std::to_string(index + 1);
    } else if (auto showcase = std::dynamic_pointer_cast<Ticwork::Cindervale::ShowcaseUpgradeableCurrencyData>(
                   UpgradeableCurrency->currencyData())) {
        day = ScriptLocalization::Get(showcase->availableStageId());
    }
    const std::string text = Engine::TextFormat::Format(format, {day});
    for (const auto& label : AvailableOnDayTextList) SetLabel(label, text);
}

void AttractionListViewItemUI::UpdateNotOpened() {
    Engine::GameObject* object = NotOpenedObject.Get();
    if (object == nullptr || !Attraction) return;
    // Read before the object is switched, to tell below whether its visibility really changes.
    const bool wasShown = object->activeSelf();
    const bool show = !Attraction->IsBought();
    SceneObjectUtility::SetActiveSafe(object, show);
    const std::string text = ScriptLocalization::Get(ScriptTerms::TXT_AVAILABLE_TODAY);
    for (const auto& label : AvailableOnDayTextList) SetLabel(label, text);
    // The immediate rebuild runs just when the visibility flips, as when the nest is bought and
    // the notice goes away. Currency events call this method often, and a rebuild on each would be
    // wasted work.
    if (wasShown != show)
        if (Engine::RectTransform* container = EarningAmountContainer.Get())
            Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(container);
}

// Works through self instead of this, because the card can be cleaned up or destroyed while the
// coroutine waits. The raw pointer taken here may be used up to the co_await and has to be fetched
// again after it.
Engine::Task<void> AttractionListViewItemUI::SpawnPreview(Engine::Ref<AttractionListViewItemUI> self) {
    AttractionListViewItemUI* card = self.Get();
    if (card == nullptr) co_return;
    const int layer = SceneObjectUtility::LayerMaskToLayer(card->LayerMask);

    auto params = std::make_shared<AttractionInstanceParams>();
    params->AttractionType = ::Cindervale::AttractionData::eAttractionType::Regular;
    params->Generator = card->Attraction;
    params->GeneratorData = card->GeneratorData();
    params->UpgradeableCurrency = card->UpgradeableCurrency;
    params->AttractionData = card->_foundData;
    params->SpawnBackground = false;
    params->SpawnUI = true;
    params->UIOverrideTemplate = card->AttractionInstanceUIOverrride;
    params->IsLeft = true;
    // A nest on the stage is handled by the stage's own instance.
    params->RegisterListeners = !card->Attraction;
    // Each dragon id gives one parameter object, even when parts of its data are missing; those
    // members are then null.
    for (const std::string& id : card->DragonIds()) {
        auto dragon = std::make_shared<DragonInstanceParams>();
        dragon->UnitData = card->databaseService ? card->databaseService->DragonDataFromId(id) : nullptr;
        dragon->CharacterData = card->_staticDataManager ? card->_staticDataManager->GetData<Ticwork::ICharacterData>(id)
                                                         : nullptr;
        if (card->_currencyManager && card->databaseService) {
            // A dragon whose currency cannot be found is logged and still spawned without it, so
            // one missing entry does not cost the card its whole preview.
            try {
                dragon->UpgradeableCurrency = card->_currencyManager->GetCurrency<Ticwork::IUpgradeableCurrency>(
                    card->databaseService->CurrencyIdFromUpgradeableId(id));
            } catch (const std::exception& missing) {
                Engine::Log::Warning(std::string("[AttractionListViewItemUI][SpawnPreview] ") + missing.what());
            }
        }
        dragon->SpawnDragonView = false;
        dragon->RegisterInstanceWithDatabase = false;
        params->UnitSpawnParams.push_back(std::move(dragon));
    }

    const Engine::Template* nestTemplate = card->AttractionInstanceTemplate.Get();
    Engine::GameObject* made = nestTemplate ? nestTemplate->Instantiate(card->AttractionInstanceParent.Get()) : nullptr;
    auto* nest = made ? made->GetComponentInChildren<AttractionInstance>(true) : nullptr;
    // A template without a nest component is a content error: the object just made is destroyed,
    // since nothing else would refer to it.
    if (nest == nullptr) {
        if (made) Engine::Object::Destroy(made);
        Engine::Log::Error("[AttractionListViewItemUI][SpawnPreview] The preview template has no nest");
        co_return;
    }
    // The parameters have to be in place before nest->Initialize() runs below.
    nest->InstanceParams = params;
    // The preview leaves the card's hierarchy. It no longer moves or dies with the card, so
    // FitModelCamera has to follow it and DestroyPreview has to destroy it.
    made->transform()->SetParent(nullptr, true);
    // Recorded before the wait, so a Cleanup that comes while the nest is still loading finds the
    // preview and destroys it.
    card->AttractionModelInstance = Engine::Ref<AttractionInstance>(nest);
    Engine::Ref<AttractionInstance> preview(nest);
    co_await nest->Initialize();
    // During the wait the card or the preview may have been destroyed; both Refs are read again,
    // and the rest is skipped if either is gone.
    card = self.Get();
    nest = preview.Get();
    if (card == nullptr || nest == nullptr) co_return;
    // A negative layer means the mask gave none, and the preview keeps the layers of its template.
    if (layer >= 0) SceneObjectUtility::SetTransformLayer(nest->transform(), layer);
    if (nest->AttractionModel)
        nest->AttractionModel->SetState(card->Attraction && card->Attraction->IsAutomated()
                                            ? AttractionInstance::eAttractionState::Automate
                                            : AttractionInstance::eAttractionState::Idle);
    // The flat portrait stands in until the preview has finished loading, and is hidden just then.
    if (Engine::Image* image = card->AttractionImage.Get()) SceneObjectUtility::SetActiveSafe(image->gameObject(), false);
    card->FitModelCamera();
}

void AttractionListViewItemUI::StartPreviewSpawn() {
    // On a hidden card the wish stays set, and UpdateItem tries again with each update.
    if (!_previewWanted || !gameObject()->activeInHierarchy()) return;
    // Cleared before the routine starts, so further updates do not spawn a second preview while
    // the first is loading.
    _previewWanted = false;
    StartRoutine(SpawnPreview(Engine::Ref<AttractionListViewItemUI>(this)));
}

void AttractionListViewItemUI::FitModelCamera() {
    Engine::Camera* camera = ModelCamera.Get();
    auto* area = dynamic_cast<Engine::RectTransform*>(AttractionInstanceParent.Get());
    if (camera == nullptr || area == nullptr) return;
    // The camera draws into the screen area that the preview's parent takes up now, so this has to
    // be repeated as the card moves.
    camera->SetScreenRect(area->GetScreenRect());
    // The camera keeps looking at the preview wherever the card scrolls.
    if (AttractionInstance* preview = AttractionModelInstance.Get()) {
        const Engine::Vector3 at = preview->transform()->position();
        const Engine::Vector3 eye = camera->transform()->position();
        // Just x and y follow the preview, and the camera keeps its distance: a preview at (4, 2,
        // 7) and a camera at z -10 put the camera at (4, 2, -10).
        camera->transform()->SetPosition({at.x, at.y, eye.z});
    }
}

void AttractionListViewItemUI::UpdateItem() {
    AttractionListViewItemBase::UpdateItem();
    // Starts a preview that was put off because the card was hidden when it was filled.
    StartPreviewSpawn();
    if (AttractionInstance* preview = AttractionModelInstance.Get()) preview->UpdateCommander();
    FitModelCamera();
    UpgradeableCurrencyListViewItem* item = UpgradeableItem.Get();
    if (item == nullptr) return;
    // Upgrading needs an available card as well as a bought nest on the current stage.
    const bool show = UpgradeableCurrency && UpgradeableCurrency->available() && Attraction && Attraction->IsBought();
    item->ShowUpgradeObjects = show;
    // The flag above is handed over on each update, but texts and colors are refreshed just when
    // it changes, or on the first update after a fill.
    if (_showUpgradeObjectsKnown && show == _showUpgradeObjects) return;
    _showUpgradeObjects = show;
    _showUpgradeObjectsKnown = true;
    item->UpdateLevelTextActive();
    item->UpdateUpgradeColors();
}

void AttractionListViewItemUI::SetAttractionName() {
    if (Engine::Label* name = GeneratorName.Get()) {
        // The database entry supplies the name if there is one; otherwise the generator data's id
        // is used as the localization term.
        if (AttractionData) {
            name->SetText(AttractionData->AttractionName());
        } else if (const auto data = GeneratorData()) {
            name->SetText(Engine::TextFormat::Format("{0}", {ScriptLocalization::Get(data->id())}));
        }
    }
    // Names the object after the nest: the id "nest_a" gives "nest_a_card".
    if (Engine::GameObject* object = AttractionCardObject.Get()) object->SetName(NestId() + "_card");
}

void AttractionListViewItemUI::OnGeneratorPayoutChanged(Ticwork::GeneratorPayoutChangedEvent& event) {
    (void)event;
    SetIncomeText();
}

void AttractionListViewItemUI::OnCurrencyObtained(Ticwork::CurrencyObtainedEvent& event) {
    (void)event;
    SetIncomeText();
}

void AttractionListViewItemUI::OnCurrencyChanged(Ticwork::CurrencyChangedEvent& event) {
    (void)event;
    // Comes for a change of whichever currency, not just this card's, so the work done here should
    // stay small.
    UpdateNotOpened();
}

void AttractionListViewItemUI::OnAutomateGenerator(Ticwork::AutomateGeneratorPlayerEvent& event) {
    (void)event;
    // Automation changes the object pairs and also turns the "N/A" rate into a number, so the
    // income text has to be written again.
    UpdateAutomationObjects();
    SetIncomeText();
    UpdateNotOpened();
}

void AttractionListViewItemUI::ShowDetails() {
    Brasswick::UI::CindervaleUIService* ui = uiService.Get();
    // A second tap while the dialog is open is ignored, so the shown nest is not swapped under the
    // player.
    if (ui == nullptr || ui->CheckOverlay(kDetailsOverlay)) return;
    if (!UpgradeableCurrency || !UpgradeableCurrency->available()) return;
    Brasswick::UI::OverlayBase* overlay = nullptr;
    // A dialog that cannot be created is logged, and the tap has no further effect.
    try {
        overlay = ui->ShowOverlay(Brasswick::UI::CindervaleUIService::eOverlayTypes::OverlayAttractionCardDetails);
    } catch (const std::exception& missing) {
        Engine::Log::Error(std::string("[AttractionListViewItemUI][ShowDetails] ") + missing.what());
        return;
    }
    auto* dialog = overlay ? overlay->GetComponent<AttractionCardDetailView>() : nullptr;
    if (dialog == nullptr || !dialog->AttractionItem) return;
    // The dialog's card gets the same list object as this one and so shows the same nest. It must
    // be set before InitializeTicwork, which fills the card from it.
    dialog->AttractionItem->SetListObject(ListObject());
    dialog->InitializeTicwork();
}

void AttractionListViewItemUI::DestroyPreview() {
    // Also cancels a spawn that is still waiting for the card to become visible.
    _previewWanted = false;
    AttractionInstance* preview = AttractionModelInstance.Get();
    // The Ref is emptied before the preview is taken down, so the card no longer offers it to
    // UpdateItem or FitModelCamera, and a later fill may spawn a new one.
    AttractionModelInstance = {};
    if (preview == nullptr) return;
    preview->Cleanup();
    Engine::Object::Destroy(preview->gameObject());
}

void AttractionListViewItemUI::Cleanup() {
    AttractionListViewItemBase::Cleanup();
    // Cleanup can run more than once for a card, through its list, ClearItem and OnDestroy. On a
    // repeated run the subscriptions, the preview and the language listener are already gone, and
    // these steps find nothing to do.
    Subscribe(false);
    DestroyPreview();
    // Being destroyed, the dragon cards go with the card: they cannot move into the pool.
    if (!_destroying) {
        if (UpgradeableCurrencyListViewItem* item = UpgradeableItem.Get()) item->ClearItem();
        if (DragonCardView* list = DragonList.Get()) list->ClearList(true);
    }
    RemoveLanguageListener();
}

void AttractionListViewItemUI::ClearItem() {
    AttractionListViewItemBase::ClearItem();
    Cleanup();
}

void AttractionListViewItemUI::OnDestroy() {
    // Set before Cleanup runs, which reads it to leave the nested upgrade item and the dragon list
    // alone.
    _destroying = true;
    AttractionListViewItemBase::OnDestroy();
    Cleanup();
}

ENGINE_COMPONENT(AttractionListViewItemUI);

} // namespace Cindervale
