#pragma once
// The game's content database: the dragons, nests and gacha chests of the
// loaded content (besides the kernel's levels and props), its first trade
// and advertising-reward records, and the maps that turn a dragon's or nest's
// metadata id into its card currency id and back, tie dragons to their nests,
// hold the live dragon actors and the dragon tuples of the current stage.
//
// Load fills the tables from asset archives and never removes a record: the
// first record of a key stays, across loads too. SetStage builds the stage's
// tuples, ClearContent drops them and Reload empties everything but the props.
// Lookups never throw: unknown or empty ids give none or the empty text.
// Main thread only.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "collection/DragonAttractionEntityPair.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "kernel/DatabaseService.h"
#include "kernel/ObjectDatabase.h"
#include "stage/AttractionData.h"
#include "stage/DragonData.h"
#include "stage/VisitorRecords.h"

namespace Ticwork {
class ICurrency;
class IStage;
class IStaticDataManager;
class IUpgradeableCurrency;
} // namespace Ticwork

namespace Cindervale {

class RewardData;
class TicworkService;

class CindervaleDatabaseService : public Brasswick::Core::DatabaseService {
public:
    // Where a reward's flying icon goes.
    enum class eTargetType : int32_t {
        None = -1,
        Unit = 0,
        Commander = 1,
        SoftCurrency = 2,
        HardCurrency = 3,
        GameCurrency = 4,
        Spellbook = 5,
        SpellbookReward = 6,
        SpellbookRewardInEvent = 7,
    };

    using StringMap = std::unordered_map<std::string, std::string>;

    CindervaleDatabaseService();

    std::shared_ptr<Brasswick::Core::ObjectDatabase<AttractionData>> Attractions;
    std::shared_ptr<Brasswick::Core::ObjectDatabase<DragonData>> Dragons;
    std::shared_ptr<Brasswick::Core::ObjectDatabase<GachaChestData>> GachaChests;

    StringMap MetadataIdToCurrencyId;
    StringMap CurrencyIdToMetadataId;
    std::unordered_map<std::string, std::shared_ptr<DragonData>> DragonIdToDragonDataMap;
    std::unordered_map<std::string, std::shared_ptr<AttractionData>> AttractionIdToAttractionDataMap;
    std::unordered_map<std::string, std::vector<std::string>> AttractionIdToDragonIdsMap;
    StringMap DragonIdToAttractionIdMap;
    // The live dragon actors by dragon metadata id.
    std::unordered_map<std::string, Engine::Ref<Engine::Component>> DragonIdToDragonInstanceMap;
    // The current stage's tuples by character (dragon) id.
    std::unordered_map<std::string, std::shared_ptr<Ticwork::Cindervale::DragonAttractionEntityPair>>
        DragonIdToDragonAttractionEntityMap;
    // The pairs of that map in content order: the static-data store's order of their characters
    // (the order the map was built in, which the map itself does not keep).
    std::vector<std::shared_ptr<Ticwork::Cindervale::DragonAttractionEntityPair>> DragonAttractionPairsInContentOrder(
        Ticwork::IStaticDataManager* staticData) const;

    // The first advertising-reward and trade records of the content's archive.
    const std::shared_ptr<AdRewardData>& ActiveAdRewardData() const { return _activeAdRewardData; }
    const std::shared_ptr<TradeData>& ActiveTradeData() const { return _activeTradeData; }

    // Loads the archives of the content and the event (the content's when
    // the event's is empty or not in the catalogue) and "stages", builds every
    // table, then the reference maps, then checks the nests (CheckNests). A
    // failing archive service fails the task; the tables keep what was added
    // before.
    Engine::Task<void> Load(std::string contentId, std::string eventBundleName);
    // Every nest record read from a file names what it needs: its own GUID (in its file, not
    // made at load), dragons the dragon table holds, and an icon the image service's nest atlas
    // holds (checked once that atlas is loaded). Each fault is logged with the record's file and
    // the nest's id; any fault throws a Brasswick::Core::DataLoadException naming the first nest.
    // Records made in code are taken as they are.
    void CheckNests() const;
    Engine::Task<void> BuildDragonDB(std::string bundleName);
    Engine::Task<void> BuildAttractionDB(std::string bundleName);
    Engine::Task<void> BuildGachaChestDB(std::string bundleName);
    Engine::Task<void> BuildAdRewardDB(std::string contentId);
    Engine::Task<void> BuildTradeDB(std::string contentId);
    // Fills the id maps from the tables, in table order, dragons before
    // nests; an entry already present stays. Only MetadataIdToCurrencyId is
    // emptied first.
    Engine::Task<void> BuildReferenceMaps();

    // The stage's tuples, one per character record that lists a card of the
    // framework's currency manager; nothing while the bridge holds no
    // framework container.
    void SetStage(const std::shared_ptr<Ticwork::IStage>& stage);
    void ClearContent();
    // Empties every table and map except the props.
    void Reload();

    // The first actor registered under an id stays.
    void RegisterDragonInstance(const std::string& metadataId, Engine::Ref<Engine::Component> instance);
    void UnRegisterDragonInstance(const std::string& metadataId);

    // The value under the key; a default value for an empty or missing key.
    template <class Map>
    static typename Map::mapped_type CheckFetchFromDictionary(const Map& map, const std::string& key) {
        if (key.empty())
            return {};
        auto found = map.find(key);
        return found == map.end() ? typename Map::mapped_type{} : found->second;
    }

    std::shared_ptr<DragonData> DragonDataFromId(const std::string& id) const;
    std::shared_ptr<AttractionData> AttractionDataFromId(const std::string& id) const;
    std::string UpgradeableIdFromCurrencyId(const std::string& currencyId) const;
    std::string CurrencyIdFromUpgradeableId(const std::string& metadataId) const;
    std::shared_ptr<DragonData> DragonDataFromCurrency(const std::string& currencyId) const;
    std::shared_ptr<AttractionData> AttractionDataFromCurrency(const std::string& currencyId) const;
    std::shared_ptr<AttractionData> AttractionDataFromDragonId(const std::string& dragonId) const;
    // The royal dragons' and the green dragons' place names, else the name of
    // the dragon's nest; empty for an unknown dragon or one without a nest.
    std::string AttractionNameFromDragonId(const std::string& dragonId) const;

    // A dragon card goes to its dragon (Unit), a nest card to its nest
    // (Commander); any other reward goes where its currency's tags say.
    eTargetType GetTargetTypeFromReward(const RewardData& reward) const;
    // The first currency tag naming the hard, game, soft or spell-book
    // category decides; None without one.
    static eTargetType GetTargetTypeFromCurrency(const std::shared_ptr<Ticwork::ICurrency>& currency);
    // False only for a dragon's card.
    bool ShouldShowLevelZero(const std::shared_ptr<Ticwork::IUpgradeableCurrency>& currency) const;

    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<CindervaleDatabaseService>& fields);
    void SetTicworkService(TicworkService* service);

private:
    std::shared_ptr<AdRewardData> _activeAdRewardData;
    std::shared_ptr<TradeData> _activeTradeData;
    // The dragons of DragonIdToAttractionIdMap in the order they were added.
    std::vector<std::string> _dragonAttractionOrder;
    Engine::Ref<TicworkService> _ticworkService;
};
ENGINE_CLASS(CindervaleDatabaseService, Brasswick::Core::DatabaseService);

} // namespace Cindervale
