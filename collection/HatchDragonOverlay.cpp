/*
 * Sets up the egg dialog from the card it shows and carries out its three buttons. DetailsItem is
 * the shared source: its list object and dragon data have to be filled in before
 * InitializeTicwork, which reads the card and dragon from it to decide which controls are usable.
 * The same setup finds the dragon's nest on the active stage and keeps it in attractionInstance,
 * which the purchase row and the nest button then use. Hatching passes the card and the stage
 * dragon on to a presentation overlay, tells that one to hatch, and closes this dialog.
 */
#include "collection/HatchDragonOverlay.h"

#include "collection/DragonCardView.h"
#include "collection/HatchOverlaySupport.h"
#include "economy/ICharacter.h"
#include "economy/IProducerData.h"
#include "economy/IProducerEntities.h"
#include "economy/IUpgradeableCurrency.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/content/CindervaleDatabaseService.h"
#include "gameplay/GameplayService.h"
#include "kernel/CategoryEnums.h"
#include "kernel/DiContainer.h"
#include "stage/AttractionData.h"
#include "stage/AttractionInstance.h"
#include "stage/DragonData.h"
#include "stage/DragonInstance.h"
#include "stage/StageInstance.h"
#include "ui/core/UIService.h"
#include "ui/hud/CindervaleUIService.h"
#include "ui/hud/NavigationBars.h"
#include "ui/hud/UIObjectType.h"

namespace Cindervale {

using HatchOverlaySupport::SetActive;

void HatchDragonOverlay::DeclareInjectedFields(Brasswick::Core::InjectedFields<HatchDragonOverlay>& fields) {
    const Engine::InjectOptions optional{.optional = true};
    // Both services are optional, so the dialog still sets up without them; code that uses them
    // has to check the reference for null first.
    fields.Inject("_gameplayService", &HatchDragonOverlay::_gameplayService, optional);
    fields.Inject("_uiService", &HatchDragonOverlay::_uiService, optional);
}

void HatchDragonOverlay::Initialize() {
    DragonCardDetailView::Initialize();
    // HatchEgg has two overloads, and the cast picks the one without a parameter; without it the
    // member pointer would be ambiguous.
    Engine::BindClick(HatchButton.Get(), this, static_cast<void (HatchDragonOverlay::*)()>(&HatchDragonOverlay::HatchEgg));
    Engine::BindClick(StoreButton.Get(), this, &HatchDragonOverlay::StoreSelected);
    Engine::BindClick(OpenAttractionButton.Get(), this, &HatchDragonOverlay::OpenAttraction);
}

void HatchDragonOverlay::InitializeTicwork() {
    if (Brasswick::Core::DiContainer::Instance() != nullptr) Brasswick::Core::DiContainer::ResolveDependencies(this, false);
    DragonCardViewItem* item = DetailsItem.Get();
    if (item != nullptr) {
        // Both flags are set before the item is initialized, so that its initialization already
        // sees them.
        item->ShowDragonImageIfEgg = true;
        item->SubscribeToEvents = false;
        item->Initialize();
    }
    // The card the details item shows (and gives its upgradeable item).
    const std::shared_ptr<Ticwork::IUpgradeableCurrency> card = item ? item->upgradeableCurrency() : nullptr;
    // A missing details item or card counts as not hatchable, which disables the hatch button and
    // shows the not-enough object.
    _canHatch = card && card->CanUpgrade();

    SetActive(NotEnoughCurrencyObject.Get(), !_canHatch);
    if (Engine::Button* hatch = HatchButton.Get()) hatch->SetInteractable(_canHatch);

    if (Engine::Button* store = StoreButton.Get()) {
        // Starts hidden and needs three things to show: the egg cannot hatch, ShowStoreButton is
        // set, and the UI service is a CindervaleUIService that allows the store button. A
        // hatchable egg hides it even when ShowStoreButton is true.
        bool show = false;
        if (!_canHatch && ShowStoreButton) {
            auto* ui = dynamic_cast<Brasswick::UI::CindervaleUIService*>(_uiService.Get());
            show = ui != nullptr && ui->CanEnableObject(Brasswick::UI::UIObjectType::StoreBtn);
        }
        SetActive(store->gameObject(), show);
    }

    AttractionInstance* nest = FindAttractionInstance();
    // Stored before SetPurchaseRow runs, because that method reads the field. A null result also
    // replaces the nest of an earlier setup.
    attractionInstance = Engine::Ref<AttractionInstance>(nest);
    SetPurchaseRow();
}

// Goes from the dragon's metadata id to its attraction record, then searches the active stage for
// the nest whose generator data has that record's id. Returns null when a link in that chain is
// absent, for instance when the active level is not a StageInstance.
AttractionInstance* HatchDragonOverlay::FindAttractionInstance() const {
    DragonCardViewItem* item = DetailsItem.Get();
    if (item == nullptr || !item->DragonData || !_databaseService) return nullptr;
    std::shared_ptr<AttractionData> attraction = _databaseService->AttractionDataFromDragonId(item->DragonData->MetadataId);
    CindervaleGameplayService* gameplay = _gameplayService.Get();
    auto* choreographer = gameplay ? gameplay->Choreographer.Get() : nullptr;
    auto* stage = choreographer ? dynamic_cast<StageInstance*>(choreographer->ActiveLevel.Get()) : nullptr;
    if (!attraction || stage == nullptr) return nullptr;
    for (const auto& commander : stage->Commanders) {
        // The cast gives null for a commander that is not an attraction; generator and data then
        // stay null too, and the loop moves on.
        auto* nest = dynamic_cast<AttractionInstance*>(commander.Get());
        const std::shared_ptr<Ticwork::IGeneratorEntity> generator = nest ? nest->Generator() : nullptr;
        const std::shared_ptr<Ticwork::IGeneratorData> data = generator ? generator->generatorData() : nullptr;
        if (data && data->id() == attraction->MetadataId) return nest;
    }
    return nullptr;
}

void HatchDragonOverlay::SetPurchaseRow() {
    AttractionInstance* nest = attractionInstance.Get();
    const std::shared_ptr<Ticwork::IGeneratorEntity> generator = nest ? nest->Generator() : nullptr;
    Brasswick::UI::CurrencyListViewItem* cost = OpenAttractionCost.Get();
    Engine::Button* open = OpenAttractionButton.Get();
    // True only with a generator in hand, so the branches below may dereference it whenever show
    // is set.
    const bool show = generator && !generator->IsBought();
    if (cost != nullptr) {
        SetActive(cost->gameObject(), show);
        if (show) {
            const std::shared_ptr<Ticwork::IGeneratorBalanceData> balance = generator->generatorBalanceData();
            cost->InitializeStaticData(balance ? balance->buyCurrencyId() : std::string(), generator->costToBuy(), 0, false,
                                       false);
        }
    }
    if (open != nullptr) {
        SetActive(open->gameObject(), show);
        // An unaffordable nest keeps its row and price visible; only the button stops responding.
        if (show) open->SetInteractable(generator->CanBuy());
    }
}

void HatchDragonOverlay::HatchEgg() {
    DragonCardViewItem* item = DetailsItem.Get();
    const std::shared_ptr<Ticwork::IUpgradeableCurrency> card = item ? item->upgradeableCurrency() : nullptr;
    const std::shared_ptr<Ticwork::IRarityData> rarity = card ? card->rarityData() : nullptr;
    // A card without rarity data falls back to the ordinary presentation.
    const bool legendary = rarity && CategoryEnums::RarityFromString(rarity->id()) ==
                                         CategoryEnums::eCharacterRarityCategory::shrd_character_legendary;
    Brasswick::UI::UIService* ui = _uiService.Get();
    Brasswick::UI::OverlayBase* shown = nullptr;
    if (ui != nullptr) {
        // A failure to open the presentation is logged and leaves shown null, so the method skips
        // the handover and still closes this dialog.
        try {
            shown = ui->ShowOverlay(legendary ? OverlayLegendaryDragonPresentation : OverlayNewDragonPresentation, "", "",
                                    {}, false, false, Brasswick::UI::UILayer::eUILayer::Overlay);
        } catch (const std::exception& failure) {
            Engine::Log::Error(std::string("[HatchDragonOverlay][HatchEgg] ") + failure.what());
        }
    }
    if (auto* presentation = shown ? shown->gameObject()->GetComponent<DragonCardDetailView>() : nullptr) {
        // The stage dragon, list object and dragon data are handed over before InitializeTicwork,
        // since setup reads the card from the details item.
        presentation->DragonInstance = DragonInstance;
        if (DragonCardViewItem* target = presentation->DetailsItem.Get()) {
            target->SubscribeToEvents = false;
            if (item != nullptr) {
                target->SetListObject(item->ListObject());
                target->DragonData = item->DragonData;
            }
        }
        presentation->InitializeTicwork();
        // Hatching starts only after setup. A presentation that does not implement
        // IDragonHatchOverlay just shows the card.
        if (auto* hatch = dynamic_cast<IDragonHatchOverlay*>(presentation)) hatch->HatchEgg(true);
    }
    DismissSelected();
}

void HatchDragonOverlay::HatchEgg(bool performUpgrade) {
    (void)performUpgrade;
    // The flag has no effect here: true and false both open the presentation, which is itself
    // always called with true.
    HatchEgg();
}

void HatchDragonOverlay::StoreSelected() { HatchOverlaySupport::OpenStore(*this, _uiService.Get()); }

void HatchDragonOverlay::OpenAttraction() {
    AttractionInstance* nest = attractionInstance.Get();
    // Without a nest nothing happens and the dialog stays open.
    if (nest == nullptr) return;
    nest->PurchaseAttraction();
    if (Brasswick::UI::UIService* ui = _uiService.Get()) ui->ActivateView(Brasswick::UI::UIService::eBaseViewTypes::Gameplay);
    DismissSelected();
}

void HatchDragonOverlay::SetDragonInstance(::Cindervale::DragonInstance* dragon) {
    // The field has the same name as its type, so the type is written with its full namespace.
    DragonInstance = Engine::Ref<::Cindervale::DragonInstance>(dragon);
}

void HatchDragonOverlay::SetDetails(std::shared_ptr<::Cindervale::DragonData> dragonData,
                                    std::shared_ptr<Ticwork::ICharacterData> character) {
    HatchOverlaySupport::FillDetails(DetailsItem.Get(), std::move(dragonData), std::move(character));
}

ENGINE_COMPONENT(HatchDragonOverlay);

} // namespace Cindervale
