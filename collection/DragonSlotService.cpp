#include "collection/DragonSlotService.h"

#include <algorithm>

#include "backend/BackendClientService.h"
#include "collection/DragonAttractionEntityPair.h"
#include "collection/SlotData.h"
#include "economy/ICharacter.h"
#include "economy/IUpgradeableCurrency.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/content/CindervaleDatabaseService.h"
#include "game/main/TicworkService.h"
#include "gameplay/GameplayService.h"
#include "idle/LoaderService.h"
#include "idle/SavedDataManager.h"
#include "idle/StaticDataManager.h"
#include "stage/AttractionInstance.h"
#include "stage/DragonData.h"
#include "stage/DragonInstance.h"
#include "stage/IStageChoreography.h"

namespace Ticwork::Cindervale {

namespace {

std::string CharacterIdOf(const std::shared_ptr<DragonAttractionEntityPair>& pair) {
    return pair && pair->Dragon ? pair->Dragon->id() : std::string();
}

std::string SavedIdOf(const DragonSlotService::DragonSlotInstance& entry) {
    return entry.Slot ? entry.Slot->upgradeableId() : std::string();
}

void StoreId(const DragonSlotService::DragonSlotInstance& entry, const std::string& characterId) {
    if (entry.Slot && entry.Slot->slotSavedData()) entry.Slot->slotSavedData()->SetUpgradeableId(characterId);
}

int32_t LevelOf(const std::shared_ptr<DragonAttractionEntityPair>& pair) {
    return pair && pair->Currency ? pair->Currency->level() : 0;
}

void SortByLevel(std::vector<std::shared_ptr<DragonAttractionEntityPair>>& pairs) {
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const auto& a, const auto& b) { return LevelOf(a) > LevelOf(b); });
}

bool Contains(const std::vector<std::string>& ids, const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

} // namespace

void DragonSlotService::DeclareInjectedFields(Brasswick::Core::InjectedFields<DragonSlotService>& fields) {
    const Engine::InjectOptions optional{.optional = true};
    fields.Inject("_ticworkService", &DragonSlotService::_ticworkService, optional);
    fields.Inject("_databaseService", &DragonSlotService::_databaseService, optional);
    fields.Inject("_gameplayService", &DragonSlotService::_gameplayService, optional);
    fields.Inject("_backendClientService", &DragonSlotService::_backendClientService, optional);
}

std::string DragonSlotService::TypeName(eAttractionType type) {
    switch (type) {
    case eAttractionType::None:
        return "None";
    case eAttractionType::Regular:
        return "Regular";
    case eAttractionType::Ascension:
        return "Ascension";
    case eAttractionType::Royal:
        return "Royal";
    case eAttractionType::Collector:
        return "Collector";
    }
    return std::to_string(static_cast<int32_t>(type));
}

// ---- loading --------------------------------------------------------------------

Engine::Task<void> DragonSlotService::SetStage() {
    ::Cindervale::TicworkService* bridge = _ticworkService.Get();
    std::shared_ptr<ILoaderService> loader = bridge ? bridge->ResolveFromTicwork<ILoaderService>() : nullptr;
    std::vector<std::shared_ptr<ISlot>> slots;
    if (loader) slots = co_await loader->LoadAllEntitiesOfType<ISlot, SlotData>();
    AddDragons(slots, eAttractionType::Ascension);
    AddDragons(slots, eAttractionType::Royal);
    FillEmptySlots();
}

void DragonSlotService::ClearContent() {
    GreenSlots.clear();
    RoyalSlots.clear();
}

void DragonSlotService::AddDragons(const std::vector<std::shared_ptr<ISlot>>& slots, eAttractionType type) {
    std::vector<DragonSlotInstance>& list = SlotsOfType(type);
    list.clear();
    const std::string typeName = TypeName(type);
    for (const auto& slot : slots) {
        std::shared_ptr<ISlotData> data = slot ? slot->slotData() : nullptr;
        if (!data || data->dragonType() != typeName) continue;
        list.push_back({slot, PairOf(slot->upgradeableId())});
    }
}

// ---- lookups --------------------------------------------------------------------

std::shared_ptr<DragonAttractionEntityPair> DragonSlotService::PairOf(const std::string& characterId) const {
    if (!_databaseService || characterId.empty()) return nullptr;
    return ::Cindervale::CindervaleDatabaseService::CheckFetchFromDictionary(
        _databaseService->DragonIdToDragonAttractionEntityMap, characterId);
}

std::vector<std::shared_ptr<DragonAttractionEntityPair>> DragonSlotService::OrderedPairs() const {
    ::Cindervale::TicworkService* bridge = _ticworkService.Get();
    std::shared_ptr<IStaticDataManager> staticData = bridge ? bridge->ResolveFromTicwork<IStaticDataManager>() : nullptr;
    if (!_databaseService) return {};
    return _databaseService->DragonAttractionPairsInContentOrder(staticData.get());
}

std::vector<std::string> DragonSlotService::DragonIdsOfType(eAttractionType type) const {
    std::vector<std::string> ids;
    if (!_databaseService || !_databaseService->Dragons) return ids;
    for (const auto& dragon : _databaseService->Dragons->GetAllObjects())
        if (dragon && dragon->AttractionType == type) ids.push_back(dragon->MetadataId);
    return ids;
}

::Cindervale::DragonInstance* DragonSlotService::DragonInstanceOf(const std::string& characterId) const {
    if (!_databaseService || characterId.empty()) return nullptr;
    auto found = _databaseService->DragonIdToDragonInstanceMap.find(characterId);
    if (found == _databaseService->DragonIdToDragonInstanceMap.end()) return nullptr;
    return dynamic_cast<::Cindervale::DragonInstance*>(found->second.Get());
}

bool DragonSlotService::IsDragonInSlot(eAttractionType type, const std::string& characterId) const {
    for (const DragonSlotInstance& entry : SlotsOfType(type))
        if (entry.DragonAttractionPair && CharacterIdOf(entry.DragonAttractionPair) == characterId) return true;
    return false;
}

// ---- filling --------------------------------------------------------------------

void DragonSlotService::FillEmptySlots() {
    const bool green = AttemptFillSlots(eAttractionType::Ascension);
    const bool royal = AttemptFillSlots(eAttractionType::Royal);
    if (green || royal) SaveToBackend();
}

bool DragonSlotService::AttemptFillSlots(eAttractionType type) {
    std::vector<DragonSlotInstance>& list = SlotsOfType(type);
    std::vector<std::string> savedIds;
    for (const DragonSlotInstance& entry : list) savedIds.push_back(SavedIdOf(entry));
    std::vector<std::string> dragons;
    for (const std::string& id : DragonIdsOfType(type))
        if (!Contains(savedIds, id)) dragons.push_back(id);

    std::vector<std::shared_ptr<DragonAttractionEntityPair>> candidates;
    for (const auto& pair : OrderedPairs())
        if (pair->Currency && pair->Currency->obtained() && Contains(dragons, CharacterIdOf(pair)))
            candidates.push_back(pair);
    SortByLevel(candidates);
    if (candidates.empty()) return false;

    bool filled = false;
    for (DragonSlotInstance& entry : list) {
        if (candidates.empty()) break;
        if (!SavedIdOf(entry).empty()) continue;
        std::shared_ptr<DragonAttractionEntityPair> candidate = candidates.front();
        candidates.erase(candidates.begin());
        entry.DragonAttractionPair = candidate;
        const std::string characterId = CharacterIdOf(candidate);
        StoreId(entry, characterId);
        filled = true;
        if (::Cindervale::DragonInstance* dragon = DragonInstanceOf(characterId)) SendSlotChangeToChoreo(dragon);
    }
    return filled;
}

// ---- edits ----------------------------------------------------------------------

void DragonSlotService::SaveChanges() {
    const bool green = WriteChangesToSlots(GreenSlots);
    const bool royal = WriteChangesToSlots(RoyalSlots);
    if (green || royal) SaveToBackend();
}

bool DragonSlotService::WriteChangesToSlots(std::vector<DragonSlotInstance>& slots) {
    bool changed = false;
    for (DragonSlotInstance& entry : slots) {
        const std::string saved = SavedIdOf(entry);
        ::Cindervale::DragonInstance* departing = nullptr;
        ::Cindervale::DragonInstance* arriving = nullptr;
        if (entry.DragonAttractionPair) {
            const std::string placed = CharacterIdOf(entry.DragonAttractionPair);
            if (saved == placed) continue;
            StoreId(entry, placed);
            arriving = DragonInstanceOf(placed);
            departing = DragonInstanceOf(saved);
        } else {
            if (saved.empty()) continue;
            departing = DragonInstanceOf(saved);
            StoreId(entry, "");
        }
        changed = true;
        if (departing) SendSlotChangeToChoreo(departing);
        if (arriving) SendSlotChangeToChoreo(arriving);
    }
    return changed;
}

void DragonSlotService::CancelChanges(eAttractionType type) {
    std::vector<DragonSlotInstance>& list = SlotsOfType(type);
    for (DragonSlotInstance& entry : list) entry.DragonAttractionPair.reset();
    for (DragonSlotInstance& entry : list) entry.DragonAttractionPair = PairOf(SavedIdOf(entry));
    SaveChanges();
}

void DragonSlotService::AutoPopulateSlots(eAttractionType type) {
    std::vector<DragonSlotInstance>& list = SlotsOfType(type);
    for (DragonSlotInstance& entry : list) entry.DragonAttractionPair.reset();
    const std::vector<std::string> dragons = DragonIdsOfType(type);
    std::vector<std::shared_ptr<DragonAttractionEntityPair>> candidates;
    for (const auto& pair : OrderedPairs())
        if (pair->ObtainedAndHatched() && Contains(dragons, CharacterIdOf(pair))) candidates.push_back(pair);
    SortByLevel(candidates);
    for (std::size_t i = 0; i < candidates.size() && i < list.size(); ++i) list[i].DragonAttractionPair = candidates[i];
    SaveChanges();
}

// ---- side effects ---------------------------------------------------------------

void DragonSlotService::SaveToBackend() {
    // Slot records are dirty in the framework until its next flush: flushed now, so the upload carries them.
    ::Cindervale::TicworkService* bridge = _ticworkService.Get();
    auto savedData =
        std::dynamic_pointer_cast<SavedDataManager>(bridge ? bridge->ResolveFromTicwork<ISavedDataManager>() : nullptr);
    if (savedData) savedData->SerializeSavedData();
    // Not awaited: the backend client keeps what it could not send.
    UploadDirtyUserData();
}

Engine::Task<void> DragonSlotService::UploadDirtyUserData() {
    if (!_backendClientService) co_return;
    std::shared_ptr<Brasswick::Core::Backend::BackendClientService> backend = _backendClientService;
    co_await backend->SaveDirtyUserData();
}

void DragonSlotService::SendSlotChangeToChoreo(::Cindervale::DragonInstance* dragon) {
    if (dragon == nullptr) return;
    if (auto* attraction = dragon->gameObject()->GetComponentInParent<::Cindervale::AttractionInstance>(true))
        attraction->ParentUnit(*dragon);
    ::Cindervale::CindervaleGameplayService* gameplay = _gameplayService.Get();
    auto* choreography = gameplay && gameplay->Choreographer
                             ? dynamic_cast<::Cindervale::IStageChoreography*>(gameplay->Choreographer.Get())
                             : nullptr;
    if (choreography == nullptr) return;
    ::Cindervale::PendingDragonChoreography request;
    request.DragonInstance = Engine::Ref<::Cindervale::DragonInstance>(dragon);
    request.ShowGameplayView = false;
    choreography->QueuePendingDragonChoreo(std::move(request));
}

} // namespace Ticwork::Cindervale
