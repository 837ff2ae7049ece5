#pragma once
// The stage's green and royal dragon slots: which dragon stands in which
// slot, as the player sees it (the working entries) and as it is saved (each
// slot's record). SetStage loads the stage's slots and fills the empty ones;
// the collection screen edits the working entries and ends an edit with
// SaveChanges, CancelChanges or AutoPopulateSlots, which bring records and
// entries back in line. A dragon whose slot changed is re-seated by its nest
// and flown there by the game's choreographer (the departing one first).
// Whenever a record changed, the saved-data manager is flushed and the
// backend upload is requested (not awaited).
//
// Filling (FillEmptySlots) takes obtained cards of the slot's dragon type not
// yet in a slot, level 0 included, highest level first (equal levels in the
// order the static-data store lists the characters), into the empty slots in
// list order; a saved slot keeps its dragon. AutoPopulateSlots re-arranges a
// type's slots from the hatched cards alone (above level 0). Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "stage/IDragonSlots.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "kernel/InjectAttribute.h"
#include "stage/AttractionData.h"

namespace Brasswick::Core::Backend {
class BackendClientService;
}
namespace Cindervale {
class CindervaleDatabaseService;
class CindervaleGameplayService;
class DragonInstance;
class TicworkService;
} // namespace Cindervale

namespace Ticwork::Cindervale {

class DragonAttractionEntityPair;
class ISlot;

class DragonSlotService : public ::Cindervale::IDragonSlots {
public:
    using eAttractionType = ::Cindervale::AttractionData::eAttractionType;

    struct DragonSlotInstance {
        std::shared_ptr<ISlot> Slot;
        // The dragon placed in the slot on screen; null for an empty slot.
        std::shared_ptr<DragonAttractionEntityPair> DragonAttractionPair;
    };

    DragonSlotService() = default;
    virtual ~DragonSlotService() = default;

    std::vector<DragonSlotInstance> GreenSlots;
    std::vector<DragonSlotInstance> RoyalSlots;

    // After the content database built the stage's pairs: both lists rebuilt
    // from the content's slot records, then FillEmptySlots.
    Engine::Task<void> SetStage();
    // Both lists emptied; the records stay.
    void ClearContent();
    // Fills the green, then the royal slots; uploads when either filled one.
    void FillEmptySlots() override;
    // Whether the dragon is placed in a slot of the type (the edited state):
    // green for Ascension, royal for every other type.
    bool IsDragonInSlot(eAttractionType type, const std::string& characterId) const override;
    // Writes the edited entries of both lists; uploads when anything changed.
    void SaveChanges();
    // The type's entries back to the saved state.
    void CancelChanges(eAttractionType type);
    // The type's slots from the hatched cards, highest level first, saved.
    void AutoPopulateSlots(eAttractionType type);

    std::vector<DragonSlotInstance>& SlotsOfType(eAttractionType type) {
        return type == eAttractionType::Ascension ? GreenSlots : RoyalSlots;
    }
    const std::vector<DragonSlotInstance>& SlotsOfType(eAttractionType type) const {
        return type == eAttractionType::Ascension ? GreenSlots : RoyalSlots;
    }
    // "Ascension", "Royal", ...: the type's name as slot records spell it.
    static std::string TypeName(eAttractionType type);

    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<DragonSlotService>& fields);

protected:
    // Flushes the framework's saved records into the backend client's cache,
    // then starts the upload without waiting for it.
    virtual void SaveToBackend();
    // The upload itself.
    virtual Engine::Task<void> UploadDirtyUserData();
    // Re-seats the dragon through its nest and queues its flight.
    virtual void SendSlotChangeToChoreo(::Cindervale::DragonInstance* dragon);

private:
    void AddDragons(const std::vector<std::shared_ptr<ISlot>>& slots, eAttractionType type);
    bool AttemptFillSlots(eAttractionType type);
    bool WriteChangesToSlots(std::vector<DragonSlotInstance>& slots);
    // The pairs of the content database, in the static-data store's order of their characters.
    std::vector<std::shared_ptr<DragonAttractionEntityPair>> OrderedPairs() const;
    std::shared_ptr<DragonAttractionEntityPair> PairOf(const std::string& characterId) const;
    ::Cindervale::DragonInstance* DragonInstanceOf(const std::string& characterId) const;
    std::vector<std::string> DragonIdsOfType(eAttractionType type) const;

protected:
    Engine::Ref<::Cindervale::TicworkService> _ticworkService;
    std::shared_ptr<::Cindervale::CindervaleDatabaseService> _databaseService;
    Engine::Ref<::Cindervale::CindervaleGameplayService> _gameplayService;
    std::shared_ptr<Brasswick::Core::Backend::BackendClientService> _backendClientService;
};
ENGINE_CLASS(DragonSlotService, ::Cindervale::IDragonSlots);

} // namespace Ticwork::Cindervale
