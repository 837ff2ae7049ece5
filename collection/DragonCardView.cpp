/*
 * Drives the dragon cards: a card finds its dragon's data and upgradeable currency, then paints
 * portrait, colours, texts, badge and rarity marks from them. Initialize does the lookups and
 * subscribes to currency events; those events lead back into Refresh or InitializeDragonImage,
 * which recompute the visuals from the currency's obtained flag and level. A card can also spawn a
 * live dragon model through a coroutine that finishes later than Initialize. ClearItem releases
 * the subscriptions, model and records so that a pooled card can take another dragon. The list
 * part creates the cards, sorts them by display index and opens the details overlay on selection.
 */
#include "collection/DragonCardView.h"

#include <algorithm>

#include "kernel/AudioService.h"
#include "assets/CindervaleImageService.h"
#include "collection/DragonAttractionEntityPair.h"
#include "collection/DragonCardDetailView.h"
#include "economy/CurrencyEvents.h"
#include "economy/ICharacter.h"
#include "economy/ICurrency.h"
#include "economy/ICurrencyManager.h"
#include "economy/IModifier.h"
#include "economy/IProducerEntities.h"
#include "economy/IUpgradeableCurrency.h"
#include "economy/UpgradeCurrencyPlayerEvent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/text/TextFormat.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/content/CindervaleContent.h"
#include "game/content/CindervaleDatabaseService.h"
#include "game/main/CindervaleMain.h"
#include "game/main/TicworkService.h"
#include "gameplay/GameplayService.h"
#include "idle/EventManager.h"
#include "idle/IContent.h"
#include "idle/TagService.h"
#include "kernel/DiContainer.h"
#include "kernel/SceneObjectUtility.h"
#include "localization/ScriptLocalization.h"
#include "stage/CindervaleLevelData.h"
#include "stage/DragonActorView.h"
#include "stage/DragonData.h"
#include "stage/DragonInstance.h"
#include "stage/StageInstance.h"
#include "stage/StageInstanceParams.h"
#include "ui/core/RichTextExtension.h"
#include "ui/hud/BreadCrumbs.h"
#include "ui/core/UIService.h"
#include "ui/core/ViewBase.h"
#include "ui/hud/CindervaleUIService.h"
#include "ui/hud/StrokedImage.h"

namespace Cindervale {

using Brasswick::Core::Localization::ScriptLocalization;
using Brasswick::Core::Localization::ScriptTerms;
using eAttractionType = AttractionData::eAttractionType;

namespace {

// Acts only when the state differs, so repeated refreshes don't switch an object that is already
// right. A null object is ignored, which lets callers pass the result of Get() directly.
void SetActive(Engine::GameObject* object, bool active) {
    if (object != nullptr && object->activeSelf() != active) object->SetActive(active);
}

// Overload for component references: it switches the component's whole game object, and does
// nothing when the reference yields no component.
template <class T>
void SetActive(const Engine::Ref<T>& component, bool active) {
    if (T* alive = component.Get()) SetActive(alive->gameObject(), active);
}

std::string Translate(const std::string& key) { return ScriptLocalization::Get(key, true); }

void SetLabel(const Engine::Ref<Engine::Label>& label, const std::string& text) {
    if (Engine::Label* alive = label.Get()) Brasswick::UI::RichTextExtension::SetLocalizedText(alive, text);
}

} // namespace

// ---- rarity marks -----------------------------------------------------------------

DragonRarityView::Rarity DragonRarityView::RarityOf(const std::shared_ptr<Ticwork::ICurrency>& currency) {
    // No currency gives None without a lookup, which is why Initialize can tell "no card" apart
    // from "a card without a rarity" and warns only about the latter.
    if (!currency) return Rarity::None;
    std::shared_ptr<Ticwork::ICurrencyData> data = currency->currencyData();
    return CategoryEnums::RarityFromString(data ? data->rarityId() : std::string());
}

// Turns the enum's numeric value into a number of marks: value 0 gives 1 mark, value 3 gives 4.
// Anything outside 0 to 3 gives 0, so a rarity added to the enum beyond 3 shows no marks until
// this range is widened.
int DragonRarityView::MarkCount(Rarity rarity) {
    const int value = static_cast<int>(rarity);
    return value >= 0 && value <= 3 ? value + 1 : 0;
}

void DragonRarityView::Initialize(const std::shared_ptr<Ticwork::ICurrency>& currency) {
    const Rarity rarity = RarityOf(currency);
    if (currency && rarity == Rarity::None) Engine::Log::Warning("Attempt to display rarity with no rarity category");
    // The list entries are just the numbers 0 to count - 1, one per mark. A rarity with value 2
    // gives 0, 1, 2 and so three marks; no rarity gives an empty list.
    std::vector<int> marks;
    for (int i = 0; i < MarkCount(rarity); ++i) marks.push_back(i);
    FillList(marks, true, false);
}

// ---- card colours -----------------------------------------------------------------

void ImageColourPair::ColourAll(const std::vector<ImageColourPair>& pairs, const std::vector<Engine::Color>& colours) {
    // Each pair picks its colour by index from the palette. With three colours, indexes 0 to 2 are
    // painted, while 3 or a negative index is skipped and the image keeps the colour it had.
    for (const ImageColourPair& pair : pairs)
        if (pair.Image && pair.ColourIndex >= 0 && static_cast<size_t>(pair.ColourIndex) < colours.size())
            pair.Image->SetColor(colours[static_cast<size_t>(pair.ColourIndex)]);
}

// ---- card item --------------------------------------------------------------------

void DragonCardViewItem::DeclareInjectedFields(Brasswick::Core::InjectedFields<DragonCardViewItem>& fields) {
    // Every service is optional, so a card can exist without the full game around it. In return
    // each use in this class has to check the service for null first.
    const Engine::InjectOptions optional{.optional = true};
    fields.Inject("_ticworkService", &DragonCardViewItem::_ticworkService, optional);
    fields.Inject("_databaseService", &DragonCardViewItem::_databaseService, optional);
    fields.Inject("_uiService", &DragonCardViewItem::_uiService, optional);
    fields.Inject("_gameplayService", &DragonCardViewItem::_gameplayService, optional);
    fields.Inject("_imageService", &DragonCardViewItem::_imageService, optional);
    fields.Inject("_audioService", &DragonCardViewItem::_audioService, optional);
}

std::shared_ptr<Ticwork::ICharacterData> DragonCardViewItem::CharacterData() const { return _characterData; }

// Takes shared ownership of the list's record so it stays alive as long as the card uses it. An
// object of another type leaves _characterData null, and Initialize then relies on a DragonData
// that was set beforehand.
void DragonCardViewItem::OnObjectSet() {
    // Card lists hold the dragons' records as ICharacterData.
    const auto* character = ListObject().As<Ticwork::ICharacterData>();
    _characterData = character ? const_cast<Ticwork::ICharacterData*>(character)->SharedAs<Ticwork::ICharacterData>() : nullptr;
}

// An egg is a card that is owned but still at level 0. A card that isn't obtained is not an egg,
// whatever its level, and neither is one without a currency.
bool DragonCardViewItem::IsEgg() const {
    return _upgradeableCurrency && _upgradeableCurrency->obtained() && _upgradeableCurrency->level() == 0;
}

bool DragonCardViewItem::IsLegendaryEgg() const {
    std::shared_ptr<Ticwork::ICurrencyData> data = _upgradeableCurrency ? _upgradeableCurrency->currencyData() : nullptr;
    return IsEgg() && data && data->rarityId() == LegendaryRarity;
}

void DragonCardViewItem::Initialize() {
    ComponentListItem::Initialize();
    // Dependencies must be resolved before the lookups below, because the database and the bridge
    // are both injected fields.
    if (Brasswick::Core::DiContainer::Instance() != nullptr) Brasswick::Core::DiContainer::ResolveDependencies(this, false);
    // The character record takes precedence and forces a new lookup. DragonData is kept only when
    // there is no record and the data was assigned in advance; if the lookup fails, the card stops
    // here with nothing subscribed or painted by this call.
    if (_characterData || !DragonData) {
        const std::string id = _characterData ? _characterData->id() : std::string();
        DragonData = _databaseService ? _databaseService->DragonDataFromId(id) : nullptr;
        if (!DragonData) {
            Engine::Log::Error(Engine::TextFormat::Format("Unable to load character data: {0}", {id}));
            return;
        }
    }
    if (Engine::Label* name = DragonName.Get()) Brasswick::UI::RichTextExtension::SetLocalizedText(name, DragonData->DragonName());

    TicworkService* bridge = _ticworkService.Get();
    // These three are resolved through the bridge rather than injected, and are fetched again on
    // each Initialize. Without the bridge they become null, and the card goes on without a
    // currency, events or tag checks.
    _currencyManager = bridge ? bridge->ResolveFromTicwork<Ticwork::ICurrencyManager>() : nullptr;
    _eventManager = bridge ? bridge->ResolveFromTicwork<Ticwork::IEventManager>() : nullptr;
    _tagService = bridge ? bridge->ResolveFromTicwork<Ticwork::ITagService>() : nullptr;

    // Cleared before the search so that a failed search can't leave the currency of an earlier
    // dragon on the card.
    _upgradeableCurrency.reset();
    if (_characterData && _currencyManager) {
        const auto& cardIds = _characterData->associatedUpgradeableCurrencyIds();
        // The character names its cards by id only, so the live currency has to be found by
        // scanning them all. The first upgradeable currency whose static id is in that list wins.
        for (const auto& currency : _currencyManager->GetAllCurrencies()) {
            auto card = std::dynamic_pointer_cast<Ticwork::IUpgradeableCurrency>(currency);
            if (card && std::find(cardIds.begin(), cardIds.end(), card->staticDataId()) != cardIds.end()) {
                _upgradeableCurrency = card;
                break;
            }
        }
    }
    // A missing currency is logged but doesn't stop the setup. Name, portrait and availability
    // need only DragonData, and the methods that read the currency test it for null.
    if (!_upgradeableCurrency) {
        Engine::Log::Error("No upgradeable currency found for dragon");
    } else {
        // _subscribed keeps a second Initialize from registering the handlers twice, and tells
        // Unsubscribe whether there is anything to remove.
        if (SubscribeToEvents && _eventManager && !_subscribed) {
            _eventManager->Subscribe<Ticwork::UpgradeCurrencyPlayerEvent>(
                Engine::MakeDelegate(this, &DragonCardViewItem::OnUpgradeCurrency), Ticwork::EventInstance(_upgradeableCurrency));
            // Unlike the upgrade event, this one is registered without an instance, so changes of
            // other currencies arrive as well and OnCurrencyChanged has to filter them.
            _eventManager->Subscribe<Ticwork::CurrencyChangedEvent>(
                Engine::MakeDelegate(this, &DragonCardViewItem::OnCurrencyChanged));
            _subscribed = true;
        }
        if (IUpgradeableCurrencyItem* item = UpgradeableCurrencyItem()) item->ShowUpgradeableCurrency(_upgradeableCurrency);
    }
    // The card's badge follows the card (and shuts itself down without one).
    if (auto* badge = gameObject()->GetComponent<Brasswick::UI::UIBreadCrumbUpgradeableCurrency>())
        badge->Initialize(_upgradeableCurrency);
    if (DragonRarityView* rarity = RarityView.Get()) rarity->Initialize(_upgradeableCurrency);
    // Starts the coroutine without waiting for it. The model may appear after Initialize has
    // returned, so code that follows can't count on DragonModelInstance being set.
    if (DragonInstanceTemplate && DragonInstanceParent)
        SpawnGameplayInstance(Engine::Ref<DragonCardViewItem>(this), DragonData);
    SetAvailabilityText();
    Refresh();
    // Dropping the old subscription first leaves a single callback even when a pooled card is
    // initialized many times.
    _language.Unsubscribe();
    _language.Subscribe([this] { OnLanguageChanged(); });
}

// Repaints everything that can change with the currency's state. Dragon name and availability are
// left out because they depend only on the data and the language, so Initialize and
// OnLanguageChanged set them.
void DragonCardViewItem::Refresh() {
    SetHatchable();
    ColourizeCard();
    InitializeDescriptiveText();
    InitializeDragonImage();
    SetAttractionImage();
}

void DragonCardViewItem::OnLanguageChanged() {
    // ClearItem drops DragonData but leaves the language subscription in place, so a cleared card
    // waiting for reuse can still get this call.
    if (!DragonData) return;
    if (Engine::Label* name = DragonName.Get()) Brasswick::UI::RichTextExtension::SetLocalizedText(name, DragonData->DragonName());
    InitializeDescriptiveText();
    SetAvailabilityText();
}

// Light update that passes new values to the currency display and the live model. It doesn't
// repaint portrait, colours or texts; Refresh does that.
void DragonCardViewItem::UpdateItem() {
    if (IUpgradeableCurrencyItem* item = UpgradeableCurrencyItem()) item->RefreshUpgradeableCurrency();
    if (DragonInstance* dragon = DragonModelInstance.Get()) dragon->UpdateUnit({});
}

// Chooses the art from ownership and level. A normal egg shows the level-zero eggs and the head
// shot; a legendary egg shows the stone and hides both; a hatched dragon shows portrait and head
// shot. For either kind of egg the portrait appears only if ShowDragonImageIfEgg is set.
void DragonCardViewItem::InitializeDragonImage() {
    if (!DragonData) return;
    const bool egg = IsEgg();
    const bool legendaryEgg = IsLegendaryEgg();
    const bool portraitAllowed = !egg || ShowDragonImageIfEgg;
    // The shadow needs a currency that is known and not obtained. A card without a currency
    // therefore shows the normal portrait, not the outline.
    const bool shadow = _upgradeableCurrency && !_upgradeableCurrency->obtained() && ShowShadowImageIfUnobtained;
    CindervaleImageService* images = _imageService.get();
    if (Engine::Image* image = DragonImage.Get()) {
        const std::string name = shadow ? DragonData->OutlinePortraitName() : DragonData->PortraitName();
        std::optional<Engine::Sprite> sprite = images ? images->GetDragonPortrait(name) : std::nullopt;
        if (sprite) image->SetSprite(sprite->qualifiedName());
        // When no sprite is found the image is disabled, because it may still hold the picture of
        // the dragon shown before.
        image->SetEnabled(sprite.has_value() && portraitAllowed);
        auto* ui = dynamic_cast<Brasswick::UI::CindervaleUIService*>(_uiService.Get());
        const Engine::Color unowned =
            ui && ui->DragonColorData ? ui->DragonColorData->AvailableUnownedColor : Engine::Color::white();
        // White is set explicitly in the normal case so the tint of an earlier shadow doesn't stay
        // on the image once the dragon is obtained.
        image->SetColor(shadow ? unowned : Engine::Color::white());
    }
    if (Brasswick::Core::StrokedImage* head = DragonHeadShot.Get()) {
        head->SetImage(images ? images->GetDragonPortrait(DragonData->HeadShotName()) : std::nullopt);
        SetActive(head->gameObject(), !legendaryEgg);
    }
    if (Brasswick::Core::StrokedImage* stone = DragonStone.Get()) {
        stone->SetImage(images ? images->GetDragonPortrait(DragonData->StonePortraitName()) : std::nullopt,
                        DragonData->PortraitName());
        SetActive(stone->gameObject(), legendaryEgg);
    }
    for (const auto& egg : LevelZeroEggs) {
        if (!egg) {
            Engine::Log::Error("Null egg image in " + gameObject()->name());
            continue;
        }
        // Legendary eggs are excluded since the stone above stands in for them. The state is set
        // both ways, so the eggs vanish again after hatching.
        SetActive(egg->gameObject(), IsEgg() && !legendaryEgg);
    }
}

void DragonCardViewItem::ColourizeCard() {
    if (!DragonData) return;
    auto* ui = dynamic_cast<Brasswick::UI::CindervaleUIService*>(_uiService.Get());
    if (!ui || !ui->DragonColorData) {
        Engine::Log::Error("The dragon card colour map is missing from the UI service");
        return;
    }
    // A card that can be had but isn't owned uses the palette stored under None. One that is
    // neither available nor owned keeps the palette of its own attraction type.
    const bool unowned = _upgradeableCurrency && _upgradeableCurrency->available() && !_upgradeableCurrency->obtained();
    const int32_t key = unowned ? static_cast<int32_t>(eAttractionType::None) : static_cast<int32_t>(DragonData->AttractionType);
    const std::vector<Engine::Color>* colours = ui->DragonColorData->ColorsFor(key);
    // Without a palette the images keep their current colours; only the error is logged.
    if (colours == nullptr) {
        Engine::Log::Error("Unable to locate the dragon card colours for dragon type " +
                           (unowned ? std::string("None") : DragonTypeText(*DragonData)));
        return;
    }
    ImageColourPair::ColourAll(ImagesToColor, *colours);
}

// Gives plain names for log messages, not for display. The parameter type is fully qualified
// because inside this class DragonData names the member field.
std::string DragonCardViewItem::DragonTypeText(const ::Cindervale::DragonData& dragon) {
    switch (dragon.AttractionType) {
    case eAttractionType::Regular:
        return "Regular";
    case eAttractionType::Ascension:
        return "Ascension";
    case eAttractionType::Royal:
        return "Royal";
    case eAttractionType::Collector:
        return "Collector";
    default:
        return "None";
    }
}

// Fills the type line and the bonus line. Both are built from translated parts, so this has to run
// again after a language change as well as after a currency change.
void DragonCardViewItem::InitializeDescriptiveText() {
    if (!_upgradeableCurrency || !DragonData) return;
    std::string typeText;
    switch (DragonData->AttractionType) {
    case eAttractionType::Regular:
        typeText = ScriptLocalization::OrKey(ScriptLocalization::TXT_NEST_DRAGON(), ScriptTerms::TXT_NEST_DRAGON);
        break;
    case eAttractionType::Ascension:
        typeText = ScriptLocalization::OrKey(ScriptLocalization::TXT_GREEN_DRAGON(), ScriptTerms::TXT_GREEN_DRAGON);
        break;
    case eAttractionType::Royal:
        typeText = ScriptLocalization::OrKey(ScriptLocalization::TXT_ROYAL_DRAGON(), ScriptTerms::TXT_ROYAL_DRAGON);
        break;
    // Types without a case leave typeText empty, and the label is then cleared below instead of
    // showing a sentence with a gap.
    default:
        Engine::Log::Error("Unable to find dragon type string from data");
        break;
    }
    std::shared_ptr<Ticwork::ICurrencyData> data = _upgradeableCurrency->currencyData();
    const std::string rarity = Translate(data ? data->rarityId() : std::string());
    // The rarity goes in as argument 0 and the type as argument 1, so a translation can place them
    // in either order.
    SetLabel(DragonTypeDescription,
             typeText.empty() ? std::string()
                              : Engine::TextFormat::Format(Translate("TXT_DRAGON_TYPE_DESCRIPTION"), {rarity, typeText}));

    std::string bonus;
    // Regular and Royal share this template and differ only in its argument: the translated name
    // of one nest for Regular, the text for all nests for Royal. Ascension dragons use complete
    // sentences of their own.
    const std::string nestBonus = ScriptLocalization::OrKey(ScriptLocalization::TXT_NEST_DRAGON_MODIFIER_DESCRIPTION(),
                                                            ScriptTerms::TXT_NEST_DRAGON_MODIFIER_DESCRIPTION);
    switch (DragonData->AttractionType) {
    case eAttractionType::Regular: {
        // The map leads from the dragon's metadata id to the id of its nest, and that nest id then
        // serves as the translation key.
        const std::string nestId = _databaseService ? CindervaleDatabaseService::CheckFetchFromDictionary(
                                                          _databaseService->DragonIdToAttractionIdMap, DragonData->MetadataId)
                                                    : std::string();
        bonus = Engine::TextFormat::Format(nestBonus, {Translate(nestId)});
        break;
    }
    case eAttractionType::Royal:
        bonus = Engine::TextFormat::Format(
            nestBonus, {ScriptLocalization::OrKey(ScriptLocalization::TXT_ALL_NESTS(), ScriptTerms::TXT_ALL_NESTS)});
        break;
    case eAttractionType::Ascension:
        bonus = DragonData->IsPrimaryDragon
                    ? ScriptLocalization::OrKey(ScriptLocalization::TXT_ZUROV_MODIFIER_DESCRIPTION(),
                                                ScriptTerms::TXT_ZUROV_MODIFIER_DESCRIPTION)
                    : ScriptLocalization::OrKey(ScriptLocalization::TXT_GREEN_DRAGON_MODIFIER_DESCRIPTION(),
                                                ScriptTerms::TXT_GREEN_DRAGON_MODIFIER_DESCRIPTION);
        break;
    default:
        Engine::Log::Error("Unable to find dragon modifier description string from data");
        break;
    }
    SetLabel(DragonBonusModifierDescription, bonus);
}

void DragonCardViewItem::SetAvailabilityText() {
    // The panel starts closed each time the text is rebuilt, so a card reused from the pool, or a
    // language switch, never leaves it open. ToggleAvailability opens it.
    SetActive(AvailabilityObject.Get(), false);
    if (!AvailabilityText || !DragonData) return;
    std::string text;
    // Builds one translated line per availability. Every entry ends with a line break, the last
    // one included, and an empty list gives an empty label.
    for (::Cindervale::DragonData::eAvailability availability : DragonData->AvailabilityList)
        text += Translate(::Cindervale::DragonData::GetAvailabilityLocId(availability)) + "\n";
    SetLabel(AvailabilityText, text);
}

void DragonCardViewItem::ToggleAvailability() {
    if (Engine::GameObject* panel = AvailabilityObject.Get()) panel->SetActive(!panel->activeSelf());
}

void DragonCardViewItem::SetHatchable() {
    // Starts as false and is always written to the marker, so a card that lacks its currency,
    // record or database hides a marker left from before.
    bool hatchable = false;
    if (_upgradeableCurrency && _characterData && _databaseService) {
        auto pair = CindervaleDatabaseService::CheckFetchFromDictionary(_databaseService->DragonIdToDragonAttractionEntityMap,
                                                                        _characterData->id());
        hatchable = pair && pair->CanHatch();
    }
    SetActive(EggHatchableObject.Get(), hatchable);
}

void DragonCardViewItem::SetAttractionImage() {
    Engine::Image* image = AttractionImage.Get();
    if (image == nullptr || !DragonData) return;
    // Switched on first because an earlier pass for another dragon may have hidden the image; the
    // branches for other types below hide it again when they find nothing to show.
    SetActive(image->gameObject(), true);
    CindervaleImageService* images = _imageService.get();
    // Regular dragons show the icon of the nest they belong to. Other types have their icon picked
    // by the first modifier of their card.
    if (DragonData->AttractionType == eAttractionType::Regular) {
        std::shared_ptr<AttractionData> nest =
            _databaseService ? _databaseService->AttractionDataFromDragonId(DragonData->MetadataId) : nullptr;
        if (!nest || !nest->ModelData) return;
        if (auto sprite = images ? images->GetAttractionPortrait(nest->ModelData->IconName) : std::nullopt)
            image->SetSprite(sprite->qualifiedName());
        return;
    }
    std::shared_ptr<Ticwork::IModifierDataCollection> collection =
        _upgradeableCurrency ? _upgradeableCurrency->modifierDataCollection() : nullptr;
    // Points into the collection, so the shared pointer above has to stay in scope for as long as
    // records is used.
    const Ticwork::ModifierDataList* records = collection ? &collection->modifierDatas() : nullptr;
    if (!records || records->empty() || !records->front()) {
        SetActive(image->gameObject(), false);
        return;
    }
    const auto& first = records->front();
    std::optional<Engine::Sprite> sprite =
        images ? images->GetModifierCategoryImage(first->modifierCategoryId(), first->affectAll()) : std::nullopt;
    if (sprite) image->SetSprite(sprite->qualifiedName());
    // With no sprite for the category the image is hidden rather than left with an older icon.
    SetActive(image->gameObject(), sprite.has_value());
}

// Only the art is redone here. Leaving level 0 makes IsEgg false, so the egg or stone gives way to
// the dragon.
void DragonCardViewItem::OnUpgradeCurrency(Ticwork::UpgradeCurrencyPlayerEvent& event) {
    (void)event;
    InitializeDragonImage();
}

void DragonCardViewItem::OnCurrencyChanged(Ticwork::CurrencyChangedEvent& event) {
    std::shared_ptr<Ticwork::ICurrency> changed = event.currency();
    if (!changed) return;
    // Compared by static id rather than by pointer, so a different object for the same currency
    // still counts as this card.
    const bool isCard = _upgradeableCurrency && changed->staticDataId() == _upgradeableCurrency->staticDataId();
    // Currencies answer tag questions through the tag service only.
    const bool isSoft =
        _tagService && _tagService->ContainsTag(changed->tagDatas(),
                                                CategoryEnums::Name(CategoryEnums::eTagCategory::shrd_tag_currency_soft));
    // Soft currency changes count too, as Refresh is where the hatchable marker is read again.
    // Other currencies are ignored to spare a full repaint.
    if (isCard || isSoft) Refresh();
}

// Clears the flag first, so a second call, such as OnDestroy after ClearItem, does nothing. It
// needs _upgradeableCurrency still set, because the upgrade event was registered for that
// instance.
void DragonCardViewItem::Unsubscribe() {
    if (!_subscribed) return;
    _subscribed = false;
    if (!_eventManager) return;
    if (_upgradeableCurrency)
        _eventManager->Unsubscribe<Ticwork::UpgradeCurrencyPlayerEvent>(
            Engine::MakeDelegate(this, &DragonCardViewItem::OnUpgradeCurrency), Ticwork::EventInstance(_upgradeableCurrency));
    _eventManager->Unsubscribe<Ticwork::CurrencyChangedEvent>(Engine::MakeDelegate(this, &DragonCardViewItem::OnCurrencyChanged));
}

void DragonCardViewItem::DestroyModel() {
    if (DragonInstance* dragon = DragonModelInstance.Get()) Engine::Object::Destroy(dragon->gameObject());
    // The reference is reset at once so later taps and updates see no model.
    DragonModelInstance = nullptr;
}

void DragonCardViewItem::ClearItem() {
    ComponentListItem::ClearItem();
    if (IUpgradeableCurrencyItem* item = UpgradeableCurrencyItem()) item->ClearUpgradeableCurrency();
    // A pooled card's badge lets go of the old card too.
    if (auto* badge = gameObject()->GetComponent<Brasswick::UI::UIBreadCrumbUpgradeableCurrency>()) badge->Shutdown();
    // Must come before the currency is reset below, or the upgrade event could no longer be
    // removed for its instance.
    Unsubscribe();
    DestroyModel();
    DragonData.reset();
    _characterData.reset();
    _upgradeableCurrency.reset();
    SetListObject({});
}

void DragonCardViewItem::OnDestroy() {
    Unsubscribe();
    // The language callback holds a plain pointer to this card, so it has to be removed before the
    // card is gone.
    _language.Unsubscribe();
    ComponentListItem::OnDestroy();
}

// Opens an overlay only for an obtained card and returns it, or null when nothing was opened.
// Modifier index 0 leads to the hatch overlay, any other index to the details overlay or its event
// variant.
Brasswick::UI::OverlayBase* DragonCardViewItem::ShowDetails() {
    if (!_upgradeableCurrency || !_upgradeableCurrency->obtained()) return nullptr;
    Brasswick::UI::UIService* ui = _uiService.Get();
    if (ui == nullptr) return nullptr;
    TicworkService* bridge = _ticworkService.Get();
    Brasswick::UI::OverlayBase* overlay = nullptr;
    if (_upgradeableCurrency->modifierDataIndex() != 0) {
        auto content = std::dynamic_pointer_cast<Ticwork::Cindervale::CindervaleContent>(
            bridge ? bridge->ResolveFromTicwork<Ticwork::IContent>() : nullptr);
        // Content that can't be resolved, or is of another type, counts as a normal stage and gets
        // the standard details overlay.
        const bool isEvent = content && content->IsEvent();
        overlay = ui->ShowOverlay(isEvent ? OverlayDragonCardDetailsEvent : OverlayDragonCardDetails, "", "", {}, false,
                                  false, Brasswick::UI::UILayer::eUILayer::Overlay);
    } else {
        overlay = ui->ShowOverlay(OverlayHatchDragon, "", "", {}, false, false, Brasswick::UI::UILayer::eUILayer::Overlay);
        auto* details = overlay ? overlay->gameObject()->GetComponent<DragonCardDetailView>() : nullptr;
        CindervaleGameplayService* gameplay = _gameplayService.Get();
        auto* choreographer = gameplay ? gameplay->Choreographer.Get() : nullptr;
        Brasswick::Core::Objects::LevelInstanceBase* level = choreographer ? choreographer->ActiveLevel.Get() : nullptr;
        // The hatch overlay is also given the dragon that already stands on the stage, found by
        // comparing metadata ids among the spawned units. If there is none, the field is left
        // untouched and the overlay still opens.
        if (details && level && dynamic_cast<StageInstance*>(level) && _characterData) {
            for (const auto& unit : level->AllSpawnedUnits()) {
                auto* dragon = dynamic_cast<DragonInstance*>(unit.Get());
                std::shared_ptr<::Cindervale::DragonData> data = dragon ? dragon->DragonData() : nullptr;
                if (data && data->MetadataId == _characterData->id()) {
                    details->DragonInstance = Engine::Ref<::Cindervale::DragonInstance>(dragon);
                    break;
                }
            }
        }
    }
    if (overlay == nullptr) return nullptr;
    if (auto* details = overlay->gameObject()->GetComponent<DragonCardDetailView>()) {
        if (DragonCardViewItem* item = details->DetailsItem.Get()) {
            // The inner card receives the data and list object before InitializeTicwork runs, so
            // the overlay has its dragon in place when it sets itself up.
            item->DragonData = DragonData;
            item->SetListObject(ListObject());
        }
        details->InitializeTicwork();
    }
    if (Brasswick::Core::AudioService* audio = _audioService.Get()) audio->PlayUISFX("ButtonPositive");
    return overlay;
}

void DragonCardViewItem::OnDragonTapped() {
    // The draw uses the array's own size, so an action can be added or removed here without
    // touching the call.
    static constexpr eAction actions[] = {eAction::Eat, eAction::Talking, eAction::Upgrade, eAction::Entrance};
    Engine::Random random;
    if (DragonInstance* dragon = DragonModelInstance.Get())
        dragon->PlayAnimationFromAction(actions[random.Range(0, static_cast<int>(std::size(actions)))]);
}

void DragonCardViewItem::OnDragonTappedIdle() {
    static constexpr eAction actions[] = {eAction::Idle, eAction::Sleeping};
    Engine::Random random;
    if (DragonInstance* dragon = DragonModelInstance.Get())
        dragon->PlayAnimationFromAction(actions[random.Range(0, static_cast<int>(std::size(actions)))], true);
}

// Static, with its arguments taken by value: the coroutine frame then holds its own reference and
// its own share of the data, and the card may be destroyed while a co_await is pending. After each
// wait the card is fetched again through self.
Engine::Task<void> DragonCardViewItem::SpawnGameplayInstance(Engine::Ref<DragonCardViewItem> self,
                                                             std::shared_ptr<::Cindervale::DragonData> dragonData) {
    DragonCardViewItem* item = self.Get();
    if (item == nullptr || !dragonData) co_return;
    const int layer = Brasswick::Core::SceneObjectUtility::LayerMaskToLayer(item->LayerMask);
    auto params = std::make_shared<DragonInstanceParams>();
    params->UnitData = dragonData;
    params->CharacterData = item->_characterData;
    if (item->_databaseService && item->_characterData)
        if (auto pair = CindervaleDatabaseService::CheckFetchFromDictionary(
                item->_databaseService->DragonIdToDragonAttractionEntityMap, item->_characterData->id()))
            params->UpgradeableCurrency = pair->Currency;
    params->SpawnDragonView = true;
    params->RegisterInstanceWithDatabase = false;
    // Events are followed by default. If the database already has an instance of this dragon, the
    // model follows them only when the dragon's attraction exists and isn't bought yet.
    bool follow = true;
    if (item->_databaseService && item->_characterData &&
        item->_databaseService->DragonIdToDragonInstanceMap.count(item->_characterData->id()) != 0) {
        auto pair = CindervaleDatabaseService::CheckFetchFromDictionary(
            item->_databaseService->DragonIdToDragonAttractionEntityMap, item->_characterData->id());
        follow = pair && pair->Attraction && !pair->Attraction->IsBought();
    }
    params->SubscribeToEvents = follow;

    Engine::Ref<Brasswick::Core::Objects::UnitInstanceBase> spawned =
        co_await Brasswick::Core::Objects::UnitInstanceBase::SpawnUnit(
            params, Brasswick::Core::Objects::eControlType::CPU,
            Engine::Ref<Brasswick::Core::Objects::UnitInstanceBase>(item->DragonInstanceTemplate.Get()));
    // The pointer taken before the wait may be stale, so it is read again. If the card is gone,
    // the new unit has no owner and is destroyed here.
    item = self.Get();
    auto* dragon = dynamic_cast<DragonInstance*>(spawned.Get());
    if (item == nullptr || dragon == nullptr) {
        if (spawned) Engine::Object::Destroy(spawned->gameObject());
        co_return;
    }
    // Stored before the next wait, so a ClearItem during the model's initialization can already
    // find and destroy it.
    item->DragonModelInstance = Engine::Ref<DragonInstance>(dragon);
    co_await dragon->Initialize(Brasswick::Core::Objects::eControlType::CPU);
    // Both card and model may have disappeared during initialization, so both are checked again
    // before anything is placed.
    item = self.Get();
    dragon = dynamic_cast<DragonInstance*>(spawned.Get());
    if (item == nullptr || dragon == nullptr) co_return;

    dragon->transform()->SetParent(item->DragonInstanceParent.Get(), false);
    if (item->UnparentInstance) dragon->transform()->SetParent(nullptr, true);
    if (Engine::Camera* camera = item->DragonInstanceCamera.Get()) {
        camera->SetEnabled(item->ShowGameplayInstanceImmediately);
        // The ratio multiplies the camera's current size, so it may be applied only once per card.
        // With size 5 and ratio 1.2 the first spawn gives 6; without the flag the next would give
        // 7.2.
        if (item->ModifyCameraOrtho && !item->_cameraOrthoSizeCalculated) {
            CindervaleGameplayService* gameplay = item->_gameplayService.Get();
            auto* choreographer = gameplay ? gameplay->Choreographer.Get() : nullptr;
            if (auto* gameplayCamera = choreographer ? choreographer->GameplayCamera.Get() : nullptr)
                camera->SetOrthographicSize(camera->orthographicSize() * gameplayCamera->CalculatedOrthoChangeRatio());
            item->_cameraOrthoSizeCalculated = true;
        }
        // Overrides are absolute sizes and come after the scaling, so they replace its result. If
        // several entries name the same dragon, the last one counts.
        for (const CameraOrthoSizeOverride& entry : item->CameraOrthoSizeOverrides)
            if (entry.DragonDataName == dragonData->Name) camera->SetOrthographicSize(entry.OrthographicSize);
    }
    dragon->SetFacing(item->InitialFacing);
    // The still portrait and the live model take turns: the image is hidden when the model is
    // shown at once.
    SetActive(item->DragonImage, !item->ShowGameplayInstanceImmediately);
    dragon->ShowModel(true, true);
    // A negative layer means there is none to apply, and the model keeps the layers it came with.
    if (layer >= 0) Brasswick::Core::SceneObjectUtility::SetTransformLayer(dragon->transform(), layer);
    if (!item->ShowDragonActorView)
        if (::Cindervale::DragonActorView* view = dragon->DragonActorView.Get()) SetActive(view->gameObject(), false);
    // Runs when the model is parented, facing the right way and shown, but before the initial
    // action, so an action started by the callback is followed by InitialAction if one is set.
    if (item->OnModelSpawned) item->OnModelSpawned(*item);
    if (item->InitialAction != eAction::None) dragon->PlayAnimationFromAction(item->InitialAction);
}

// ---- card list --------------------------------------------------------------------

void DragonCardView::DeclareInjectedFields(Brasswick::Core::InjectedFields<DragonCardView>& fields) {
    fields.Inject("_ticworkService", &DragonCardView::_ticworkService,
                  Engine::InjectOptions{.optional = true});
}

// With the override set, the current level may supply its own card template. If the level or its
// template is missing, an error is logged and the list's standard template is used.
DragonCardViewItem* DragonCardView::InstantiateItem(const Brasswick::UI::ListObject& listObject) {
    if (OverrideDragonCardTemplate) {
        TicworkService* bridge = _ticworkService.Get();
        CindervaleMain* main = bridge ? bridge->cindervaleMainInstance() : nullptr;
        std::shared_ptr<CindervaleLevelData> level = main ? main->CurrentCindervaleLevelData() : nullptr;
        if (level && level->DragonCardViewItemTemplate) {
            Engine::GameObject* created = level->DragonCardViewItemTemplate->Instantiate(ListParent.Get());
            if (auto* item = created ? created->GetComponent<DragonCardViewItem>() : nullptr) return item;
        }
        Engine::Log::Error("Unable to load stage data for content " + (main ? main->CurrentContentId() : std::string()));
    }
    return ComponentList::InstantiateItem(listObject);
}

void DragonCardView::FillObjects(const std::vector<Brasswick::UI::ListObject>& listObjects, bool clear,
                                 bool useObjectPool, const PreInitialize& preInitializeFunction) {
    // Has to precede the base call, since that creates the cards and InstantiateItem needs the
    // injected bridge to reach the level data.
    if (Brasswick::Core::DiContainer::Instance() != nullptr) Brasswick::Core::DiContainer::ResolveDependencies(this, false);
    // When pooling is off, leftover cards in the pool are destroyed, as this fill won't reuse
    // them.
    if (!useObjectPool)
        if (Engine::Transform* pool = ObjectPoolParent.Get()) Brasswick::Core::SceneObjectUtility::DestroyChildren(pool);
    ComponentList::FillObjects(listObjects, clear, useObjectPool, preInitializeFunction);
    OnListItemSelected = [](DragonCardViewItem& item) { item.ShowDetails(); };
    SortItems();
}

// Highest DisplayIndex first, and equal ones keep their order. Cards with 2, 5, 2 become 5, then
// the two 2s as they were. Cards that are gone or have no data count as 0.
void DragonCardView::SortItems() {
    auto displayIndex = [](const Engine::Ref<DragonCardViewItem>& item) {
        DragonCardViewItem* alive = item.Get();
        return alive && alive->DragonData ? alive->DragonData->DisplayIndex : 0;
    };
    std::stable_sort(ListItems.begin(), ListItems.end(),
                     [&](const auto& a, const auto& b) { return displayIndex(a) > displayIndex(b); });
    for (size_t i = 0; i < ListItems.size(); ++i) {
        DragonCardViewItem* item = ListItems[i].Get();
        if (item == nullptr) continue;
        // Index follows the place in the list from 0, while sibling positions start at 1, so this
        // loop assigns no card to position 0.
        item->Index = static_cast<int>(i);
        item->transform()->SetSiblingIndex(static_cast<int>(i) + 1);
    }
}

// Puts the character id into the object name, which is what GetDragonCard searches. Cards without
// a record keep their name.
void DragonCardView::RenameCards() {
    for (const auto& entry : ListItems) {
        DragonCardViewItem* item = entry.Get();
        if (item && item->CharacterData()) item->gameObject()->SetName("DragonCardItem_" + item->CharacterData()->id());
    }
}

// Looks at object names, not at the records, so it finds cards by id only after RenameCards has
// run on the current list. Returns the first match, or null.
DragonCardViewItem* DragonCardView::GetDragonCard(const std::string& id) const {
    for (const auto& entry : ListItems) {
        DragonCardViewItem* item = entry.Get();
        if (item && item->gameObject()->name().find(id) != std::string::npos) return item;
    }
    return nullptr;
}

ENGINE_COMPONENT(DragonRarityViewItem);
ENGINE_COMPONENT(DragonRarityView);
ENGINE_COMPONENT(DragonCardViewItem);
ENGINE_COMPONENT(DragonCardView);

} // namespace Cindervale
