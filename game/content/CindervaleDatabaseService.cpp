/*
 * Loads a content's dragons, nests, chests and other designer records from asset bundles into
 * tables, then derives the maps that lead from dragon to nest and between currency ids and
 * metadata ids. Load runs these steps in order, and the lookups further down depend on the maps it
 * leaves behind. SetStage separately rebuilds the dragon and nest pairs from the framework's
 * currencies and the stage's generators, so those pairs change with the stage while the record
 * maps stay. Tables and maps mostly keep the first entry for a key, which is why Reload has to
 * empty them before different content can take their place.
 */
#include "game/content/CindervaleDatabaseService.h"

#include <algorithm>

#include "assets/CindervaleImageService.h"
#include "economy/ICharacter.h"
#include "economy/ICurrency.h"
#include "economy/ICurrencyManager.h"
#include "economy/IUpgradeableCurrency.h"
#include "engine/core/Awaiters.h"
#include "engine/core/Log.h"
#include "game/main/TicworkService.h"
#include "idle/IStage.h"
#include "idle/StaticDataManager.h"
#include "idle/TagData.h"
#include "kernel/CategoryEnums.h"
#include "kernel/DiContainer.h"
#include "kernel/Exceptions.h"
#include "game/content/RewardData.h"
#include "localization/ScriptLocalization.h"

namespace Cindervale {

namespace {

using Brasswick::Core::Localization::ScriptLocalization;

template <class T>
using Table = Brasswick::Core::ObjectDatabase<T>;

// Skips an empty key and leaves an existing entry alone, so the order of calls decides who owns a
// shared key. Only the key is tested: an empty value is stored like any other.
template <class Map, class Value>
void AddIfAbsent(Map& map, const std::string& key, Value value) {
    if (!key.empty())
        map.try_emplace(key, std::move(value));
}

} // namespace

// The build methods and CheckNests use these three tables without a null test, so they have to
// exist before the first Load.
CindervaleDatabaseService::CindervaleDatabaseService()
    : Attractions(std::make_shared<Table<AttractionData>>()), Dragons(std::make_shared<Table<DragonData>>()),
      GachaChests(std::make_shared<Table<GachaChestData>>()) {}

void CindervaleDatabaseService::DeclareInjectedFields(
    Brasswick::Core::InjectedFields<CindervaleDatabaseService>& fields) {
    INJECT_PRIVATE_FIELD(fields, CindervaleDatabaseService, _ticworkService);
}

// Writes the same field that injection fills. With null, SetStage still clears the old pairs but
// builds no new ones.
void CindervaleDatabaseService::SetTicworkService(TicworkService* service) { _ticworkService = service; }

// Ad rewards and trades come from the content's bundle, levels from that one and the shared stages
// bundle, and dragons, nests and chests from the event bundle. A fault found by CheckNests
// surfaces here as an exception, after the tables and maps have been filled.
Engine::Task<void> CindervaleDatabaseService::Load(std::string contentId, std::string eventBundleName) {
    std::vector<std::string> names;
    if (_assetBundleService)
        names = co_await _assetBundleService->GetAssetBundleNames();
    // An event bundle that is not among the known names falls back to the content's own: with
    // contentId "mg01" and an unlisted "ev9", the dragons are read from "mg01". Without a bundle
    // service the list of names is empty, so the fallback applies then too.
    if (eventBundleName.empty() || std::find(names.begin(), names.end(), eventBundleName) == names.end())
        eventBundleName = contentId;
    if (_assetBundleService) {
        // Filled one by one: a braced list inside a coroutine trips the compiler.
        std::vector<std::string> bundles;
        bundles.push_back(contentId);
        // After the fallback this is the same name as the one before it, so the list can hold a
        // bundle twice.
        bundles.push_back(eventBundleName);
        bundles.push_back(Brasswick::Core::AssetBundleNames::stages);
        co_await _assetBundleService->LoadBundles(std::move(bundles));
    }

    std::vector<Engine::Task<void>> builds;
    builds.push_back(BuildAdRewardDB(contentId));
    builds.push_back(BuildAttractionDB(eventBundleName));
    builds.push_back(BuildDragonDB(eventBundleName));
    builds.push_back(BuildGachaChestDB(eventBundleName));
    builds.push_back(BuildPropDB());
    builds.push_back(BuildLevelDB(contentId));
    builds.push_back(BuildLevelDB(Brasswick::Core::AssetBundleNames::stages));
    builds.push_back(BuildTradeDB(contentId));
    co_await Engine::WhenAll(std::move(builds));
    // Has to wait for all the builds: linking a dragon to its nest needs both tables complete, and
    // a link missed here is not added later by the lookups.
    co_await BuildReferenceMaps();
    CheckNests();
}

// Gathers the faults of every nest before throwing once, so a single failed start reports them
// all. It reads the Dragons table, so it may run only after that has been built.
void CindervaleDatabaseService::CheckNests() const {
    // The icon and portrait a nest's panel shows come from the image service's nest atlas, when there is one.
    Brasswick::Core::ImageService::Atlas icons;
    // If there is no container, or the image service is not bound, icons stays null and the sprite
    // check below is skipped; the GUID and dragon checks still run.
    if (Brasswick::Core::DiContainer* container = Brasswick::Core::DiContainer::Instance();
        container && container->IsBound(Engine::Types::Of<CindervaleImageService>()))
        if (auto images = Brasswick::Core::DiContainer::Resolve<CindervaleImageService>(false))
            icons = images->attractionUIAtlas();
    std::vector<std::string> faults;
    std::string first;
    for (const auto& nest : Attractions->GetAllObjects()) {
        // Designer records come from files; one made in code (a tool's, a test's) is taken as it is.
        if (!nest || nest->source().empty())
            continue;
        const std::string& id = nest->MetadataId;
        auto fault = [&](const std::string& what) {
            faults.push_back(nest->source() + ": the nest \"" + id + "\" " + what);
            // Keeps the first faulty nest's id, which the exception carries as its subject; later
            // faults add only to the message.
            if (first.empty())
                first = "nest " + id;
        };
        // Without one in its file the loader made one up, different at every start.
        if (nest->GUID.empty() || nest->GUIDWasMade())
            fault("has no GUID");
        for (const std::string& dragonId : nest->AssociatedDragons)
            if (!Dragons->Contains(dragonId))
                fault("names the dragon \"" + dragonId + "\", which the content has no record of");
        if (icons && nest->ModelData) {
            // An empty sprite name is accepted as no sprite; only a name that is set must be found
            // in the atlas.
            const std::pair<const char*, const std::string*> sprites[] = {{"icon", &nest->ModelData->IconName},
                                                                          {"portrait", &nest->ModelData->PortraitName}};
            for (const auto& [kind, name] : sprites)
                if (!name->empty() && !Brasswick::Core::ImageService::SpriteOf(icons, *name))
                    fault(std::string("names the ") + kind + " \"" + *name + "\", which the nest atlas " + icons->name() +
                          " does not hold");
        }
    }
    if (faults.empty())
        return;
    std::string all;
    for (const std::string& line : faults) {
        Engine::Log::Error("[CindervaleDatabaseService] " + line);
        all += (all.empty() ? "" : "; ") + line;
    }
    throw Brasswick::Core::DataLoadException(first, "[CindervaleDatabaseService] The content's nests do not load: " + all);
}

// The first record with a given MetadataId wins; a later duplicate is dropped silently. A second
// Load without Reload therefore keeps the dragons already in the table.
Engine::Task<void> CindervaleDatabaseService::BuildDragonDB(std::string bundleName) {
    auto dragons = co_await BuildDB<DragonData>(bundleName);
    if (dragons)
        for (const auto& dragon : *dragons)
            if (dragon && !Dragons->Contains(dragon->MetadataId))
                Dragons->AddObject(dragon->MetadataId, dragon);
}

Engine::Task<void> CindervaleDatabaseService::BuildAttractionDB(std::string bundleName) {
    auto attractions = co_await BuildDB<AttractionData>(bundleName);
    if (attractions)
        for (const auto& attraction : *attractions)
            if (attraction && !Attractions->Contains(attraction->MetadataId))
                Attractions->AddObject(attraction->MetadataId, attraction);
}

// Chests are keyed by GUID, unlike dragons and nests, which go by MetadataId.
Engine::Task<void> CindervaleDatabaseService::BuildGachaChestDB(std::string bundleName) {
    auto chests = co_await BuildDB<GachaChestData>(bundleName);
    if (chests)
        for (const auto& chest : *chests)
            if (chest && !GachaChests->Contains(chest->GUID))
                GachaChests->AddObject(chest->GUID, chest);
}

// Takes the first record of the bundle and ignores the rest. Having none sets the field to null,
// so data from an earlier content does not linger.
Engine::Task<void> CindervaleDatabaseService::BuildAdRewardDB(std::string contentId) {
    auto records = co_await BuildDB<AdRewardData>(contentId);
    _activeAdRewardData = records && !records->empty() ? records->front() : nullptr;
}

Engine::Task<void> CindervaleDatabaseService::BuildTradeDB(std::string contentId) {
    auto records = co_await BuildDB<TradeData>(contentId);
    _activeTradeData = records && !records->empty() ? records->front() : nullptr;
}

// Dragons are entered before nests, so a currency id claimed by both leads to the dragon. Apart
// from the map cleared first, entries of an earlier run stay and take precedence.
Engine::Task<void> CindervaleDatabaseService::BuildReferenceMaps() {
    MetadataIdToCurrencyId.clear();
    const std::vector<std::shared_ptr<AttractionData>> attractions = Attractions->GetAllObjects();
    for (const auto& dragon : Dragons->GetAllObjects()) {
        if (!dragon)
            continue;
        const std::string& dragonId = dragon->MetadataId;
        AddIfAbsent(MetadataIdToCurrencyId, dragonId, dragon->CurrencyId());
        AddIfAbsent(CurrencyIdToMetadataId, dragon->CurrencyId(), dragonId);
        AddIfAbsent(DragonIdToDragonDataMap, dragonId, dragon);
        // A dragon named by several nests belongs to the first of them in table order. With n1
        // listing a and b, and n2 listing b and c, b goes to n1, so n1 ends with a and b and n2
        // with c alone.
        auto nest = std::find_if(attractions.begin(), attractions.end(), [&](const auto& attraction) {
            return attraction && std::find(attraction->AssociatedDragons.begin(), attraction->AssociatedDragons.end(),
                                           dragonId) != attraction->AssociatedDragons.end();
        });
        if (nest != attractions.end() && !dragonId.empty() && !DragonIdToAttractionIdMap.count(dragonId)) {
            DragonIdToAttractionIdMap.emplace(dragonId, (*nest)->MetadataId);
            // Recorded together with the map entry, so each id in this list has a nest and the
            // at() call below finds it. The list also gives a nest's dragons the order of the
            // Dragons table rather than that of AssociatedDragons.
            _dragonAttractionOrder.push_back(dragonId);
        }
    }
    for (const auto& attraction : attractions) {
        if (!attraction)
            continue;
        const std::string& nestId = attraction->MetadataId;
        AddIfAbsent(MetadataIdToCurrencyId, nestId, attraction->CurrencyId());
        AddIfAbsent(CurrencyIdToMetadataId, attraction->CurrencyId(), nestId);
        if (!nestId.empty() && !AttractionIdToDragonIdsMap.count(nestId)) {
            std::vector<std::string> dragonIds;
            for (const std::string& dragonId : _dragonAttractionOrder)
                if (DragonIdToAttractionIdMap.at(dragonId) == nestId)
                    dragonIds.push_back(dragonId);
            // A nest without dragons gets an empty list, so it is still present in the map.
            AttractionIdToDragonIdsMap.emplace(nestId, std::move(dragonIds));
        }
        AddIfAbsent(AttractionIdToAttractionDataMap, nestId, attraction);
    }
    return Engine::Task<void>::CompletedTask();
}

// Clears first, so when the bridge, its container or a framework service is missing the pair map
// is left empty instead of holding the previous stage's pairs. A null stage still builds pairs,
// with an empty list of generators.
void CindervaleDatabaseService::SetStage(const std::shared_ptr<Ticwork::IStage>& stage) {
    ClearContent();
    TicworkService* bridge = _ticworkService.Get();
    if (bridge == nullptr || !bridge->TicworkDependencyContainer())
        return;
    auto currencyManager = bridge->ResolveFromTicwork<Ticwork::ICurrencyManager>();
    auto staticData = bridge->ResolveFromTicwork<Ticwork::IStaticDataManager>();
    if (!currencyManager || !staticData)
        return;
    // Only the upgradeable currencies can serve as cards; the cast filters out the others and
    // keeps the manager's order.
    std::vector<std::shared_ptr<Ticwork::IUpgradeableCurrency>> cards;
    for (const auto& currency : currencyManager->GetAllCurrencies())
        if (auto card = std::dynamic_pointer_cast<Ticwork::IUpgradeableCurrency>(currency))
            cards.push_back(std::move(card));
    const std::vector<std::shared_ptr<Ticwork::IGeneratorEntity>> generators =
        stage ? stage->generatorEntities() : std::vector<std::shared_ptr<Ticwork::IGeneratorEntity>>();
    for (const auto& character : staticData->GetAllData<Ticwork::ICharacterData>()) {
        auto pair = Ticwork::Cindervale::DragonAttractionEntityPair::Create(cards, character, *this, generators);
        // Characters for which Create returns nothing get no entry, and the first pair for an id
        // stays.
        if (pair)
            DragonIdToDragonAttractionEntityMap.try_emplace(character->id(), std::move(pair));
    }
}

// Drops only what SetStage built; the tables and the reference maps stay valid for the next stage.
void CindervaleDatabaseService::ClearContent() { DragonIdToDragonAttractionEntityMap.clear(); }

// Empties the service but loads nothing; Load has to follow. The tables are replaced by new
// objects rather than cleared, so a holder of an old table's pointer goes on seeing the old
// records.
void CindervaleDatabaseService::Reload() {
    Levels = std::make_shared<Table<Brasswick::Core::Objects::LevelBaseData>>();
    Units = std::make_shared<Brasswick::Core::UnitDatabase>();
    _activeAdRewardData.reset();
    _activeTradeData.reset();
    Attractions = std::make_shared<Table<AttractionData>>();
    Dragons = std::make_shared<Table<DragonData>>();
    GachaChests = std::make_shared<Table<GachaChestData>>();
    MetadataIdToCurrencyId.clear();
    CurrencyIdToMetadataId.clear();
    DragonIdToDragonDataMap.clear();
    AttractionIdToAttractionDataMap.clear();
    AttractionIdToDragonIdsMap.clear();
    DragonIdToAttractionIdMap.clear();
    // Must be emptied together with DragonIdToAttractionIdMap: an id left here without its map
    // entry would make at() throw in the next BuildReferenceMaps.
    _dragonAttractionOrder.clear();
    DragonIdToDragonInstanceMap.clear();
    DragonIdToDragonAttractionEntityMap.clear();
}

// The first instance registered for an id stays until UnRegisterDragonInstance removes it; a
// second one is ignored meanwhile.
void CindervaleDatabaseService::RegisterDragonInstance(const std::string& metadataId,
                                                       Engine::Ref<Engine::Component> instance) {
    if (!metadataId.empty())
        DragonIdToDragonInstanceMap.try_emplace(metadataId, std::move(instance));
}

void CindervaleDatabaseService::UnRegisterDragonInstance(const std::string& metadataId) {
    if (!metadataId.empty())
        DragonIdToDragonInstanceMap.erase(metadataId);
}

std::shared_ptr<DragonData> CindervaleDatabaseService::DragonDataFromId(const std::string& id) const {
    return CheckFetchFromDictionary(DragonIdToDragonDataMap, id);
}

std::shared_ptr<AttractionData> CindervaleDatabaseService::AttractionDataFromId(const std::string& id) const {
    return CheckFetchFromDictionary(AttractionIdToAttractionDataMap, id);
}

std::string CindervaleDatabaseService::UpgradeableIdFromCurrencyId(const std::string& currencyId) const {
    return CheckFetchFromDictionary(CurrencyIdToMetadataId, currencyId);
}

std::string CindervaleDatabaseService::CurrencyIdFromUpgradeableId(const std::string& metadataId) const {
    return CheckFetchFromDictionary(MetadataIdToCurrencyId, metadataId);
}

// Goes through the metadata id in two lookups. A nest's currency yields the nest's id, which is
// then looked up among the dragons.
std::shared_ptr<DragonData> CindervaleDatabaseService::DragonDataFromCurrency(const std::string& currencyId) const {
    return DragonDataFromId(UpgradeableIdFromCurrencyId(currencyId));
}

std::shared_ptr<AttractionData> CindervaleDatabaseService::AttractionDataFromCurrency(
    const std::string& currencyId) const {
    return AttractionDataFromId(UpgradeableIdFromCurrencyId(currencyId));
}

std::shared_ptr<AttractionData> CindervaleDatabaseService::AttractionDataFromDragonId(
    const std::string& dragonId) const {
    return AttractionDataFromId(CheckFetchFromDictionary(DragonIdToAttractionIdMap, dragonId));
}

// The dragon's own attraction type is tested first: Royal and Ascension use fixed localized texts,
// whatever nest lists the dragon. The others take their nest's name. An unknown dragon, or one
// without a nest, gives an empty string.
std::string CindervaleDatabaseService::AttractionNameFromDragonId(const std::string& dragonId) const {
    std::shared_ptr<DragonData> dragon = DragonDataFromId(dragonId);
    if (!dragon)
        return {};
    switch (dragon->AttractionType) {
    case AttractionData::eAttractionType::Royal:
        return ScriptLocalization::Get("TXT_GLOBAL_BONUS");
    case AttractionData::eAttractionType::Ascension:
        return ScriptLocalization::Get("TXT_FEEDING_TIME");
    default: {
        std::shared_ptr<AttractionData> nest = AttractionDataFromDragonId(dragonId);
        return nest ? nest->AttractionName() : std::string();
    }
    }
}

// Treats RewardID as a currency id. A dragon's currency gives Unit and a nest's gives Commander;
// the currency's tags are consulted only when the id maps to no record.
CindervaleDatabaseService::eTargetType CindervaleDatabaseService::GetTargetTypeFromReward(
    const RewardData& reward) const {
    const std::string metadataId = UpgradeableIdFromCurrencyId(reward.RewardID);
    if (metadataId.empty())
        return GetTargetTypeFromCurrency(reward.Currency());
    if (DragonIdToDragonDataMap.count(metadataId))
        return eTargetType::Unit;
    if (AttractionIdToAttractionDataMap.count(metadataId))
        return eTargetType::Commander;
    return eTargetType::None;
}

// The first tag that stands for one of the four categories decides. Tags that are null, do not
// parse or belong to another category are passed over: an unparsed tag, then soft, then hard gives
// SoftCurrency.
CindervaleDatabaseService::eTargetType CindervaleDatabaseService::GetTargetTypeFromCurrency(
    const std::shared_ptr<Ticwork::ICurrency>& currency) {
    using Tag = CategoryEnums::eTagCategory;
    if (!currency)
        return eTargetType::None;
    for (const auto& tag : currency->tagDatas()) {
        if (!tag)
            continue;
        std::optional<Tag> category = CategoryEnums::TryParseTag(tag->id());
        if (!category)
            continue;
        switch (*category) {
        case Tag::shrd_tag_currency_hard:
            return eTargetType::HardCurrency;
        case Tag::shrd_tag_currency_game:
            return eTargetType::GameCurrency;
        case Tag::shrd_tag_currency_soft:
            return eTargetType::SoftCurrency;
        case Tag::shrd_tag_currency_spell_book:
            return eTargetType::Spellbook;
        default:
            // Leaves only the switch, so the loop goes on to the next tag.
            break;
        }
    }
    return eTargetType::None;
}

// False only for a currency that leads to a dragon record; a null currency and a nest's currency
// both give true.
bool CindervaleDatabaseService::ShouldShowLevelZero(
    const std::shared_ptr<Ticwork::IUpgradeableCurrency>& currency) const {
    return !currency || !DragonDataFromCurrency(currency->staticDataId());
}

// The order comes from the framework's character records, with the map used only for lookup.
// Characters without a pair are left out, so the result can be shorter than the list of
// characters, and it is empty before SetStage has built pairs.
std::vector<std::shared_ptr<Ticwork::Cindervale::DragonAttractionEntityPair>>
CindervaleDatabaseService::DragonAttractionPairsInContentOrder(Ticwork::IStaticDataManager* staticData) const {
    std::vector<std::shared_ptr<Ticwork::Cindervale::DragonAttractionEntityPair>> pairs;
    if (staticData == nullptr) return pairs;
    for (const auto& character : staticData->GetAllData<Ticwork::ICharacterData>())
        if (auto pair = CheckFetchFromDictionary(DragonIdToDragonAttractionEntityMap,
                                                 character ? character->id() : std::string()))
            pairs.push_back(std::move(pair));
    return pairs;
}

} // namespace Cindervale
