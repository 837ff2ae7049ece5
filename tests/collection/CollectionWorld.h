/*
 * Sets up a small world of five dragons and five slots in which the slot service and the
 * choreographer record what is asked of them. The base world takes the database text and the extra
 * services through two overrides. A test then typically fills the dragon table with BuildDragons,
 * gives cards levels with Own and runs SetStage on the slot service. Afterwards it compares the
 * saved slots with the placed dragons and reads the recorded uploads and flights. One-letter names
 * (a, b, c, d and r) select the dragon in the helpers and are turned into full ids here.
 */
#pragma once
// The collection tests' world: the store tests' kernel and framework context
// with a database of dragons (four green, one royal), their cards and
// characters, the stage's dragon slots, and the content database's dragon
// table and pairs.
#include "store/StoreWorld.h"

#include <map>

#include "collection/DragonAttractionEntityPair.h"
#include "collection/DragonSlotService.h"
#include "collection/SlotData.h"
#include "economy/IUpgradeableCurrency.h"
#include "game/content/CindervaleDatabaseService.h"
#include "gameplay/GameplayService.h"
#include "stage/DragonData.h"
#include "stage/DragonInstance.h"
#include "stage/IStageChoreography.h"
#include "ui/core/UIService.h"
#include "ui/core/ViewBase.h"

namespace CollectionTest {

using eType = Cindervale::AttractionData::eAttractionType;

// Only "r" is special; any other letter gives a green id without a check, so "a" becomes
// mg01_character_green_a. The result must equal a record id in _characterData.
inline std::string Dragon(const std::string& letter) {
    return letter == "r" ? "mg01_character_royal_r" : "mg01_character_green_" + letter;
}
// Follows the same letters as Dragon, so a dragon and its card always share the ending: "b" gives
// mg01_card_character_green_b.
inline std::string Card(const std::string& letter) {
    return letter == "r" ? "mg01_card_character_royal_r" : "mg01_card_character_green_" + letter;
}

// The nest records are spliced between two raw strings, so that call has to supply its own
// trailing comma for the JSON to stay valid. Every upgrade step costs one coin, and the cards
// differ in length: a and b have six steps, c has three, d and r have two. Only d is not available
// by default. The royal and lagoon slots stand between the green ones, so code that reads the
// green slots has to select by type and cannot rely on neighbouring positions.
inline const std::string kCollectionDatabase = R"({
  "_contentData": {"type": "CindervaleContentDataAsset", "_data": {"_id": "mg01_content", "_stageIds": ["mg01_stage_01", "mg01_stage_02"]}},
  "_stageData": [
    {"type": "StageDataAsset", "_data": {"_id": "mg01_stage_01", "_startCurrencyId": "mg01_currency_game", "_startCurrencyAmount": 0,
      "_generatorEntityIds": [], "_goalDataSequences": [], "_numberOfGoalsRequired": 0, "_ascensionRewardId": ""}},
    {"type": "StageDataAsset", "_data": {"_id": "mg01_stage_02", "_startCurrencyId": "mg01_currency_game", "_startCurrencyAmount": 0,
      "_generatorEntityIds": [], "_goalDataSequences": [], "_numberOfGoalsRequired": 0, "_ascensionRewardId": ""}}
  ],
  "_rarityData": [
    {"type": "RarityDataAsset", "_data": {"_id": "shrd_character_common"}},
    {"type": "RarityDataAsset", "_data": {"_id": "shrd_character_legendary"}},
    {"type": "RarityDataAsset", "_data": {"_id": "shrd_character_sparkly"}}
  ],
  "_tagData": [{"type": "TagDataAsset", "_data": {"_id": "shrd_tag_currency_game"}}],
  "_currencyData": [
    {"type": "CurrencyDataAsset", "_data": {"_id": "mg01_currency_game", "_tagIds": ["shrd_tag_currency_game"], "_defaultAvailable": true}}
  ],
  "_upgradeableCurrencyData": [
    {"type": "ShowcaseUpgradeableCurrencyDataAsset", "_data": {"_id": "mg01_card_character_green_a", "_rarityId": "shrd_character_common", "_defaultAvailable": true,
      "_upgradeLevelDatas": [{"_upgradeRequirements": [{"_requirementId": "mg01_currency_game", "_requiredAmount": 1}]}, {"_upgradeRequirements": [{"_requirementId": "mg01_currency_game", "_requiredAmount": 1}]}, {"_upgradeRequirements": [{"_requirementId": "mg01_currency_game", "_requiredAmount": 1}]}, {"_upgradeRequirements": [{"_requirementId": "mg01_currency_game", "_requiredAmount": 1}]}, {"_upgradeRequirements": [{"_requirementId": "mg01_currency_game", "_requiredAmount": 1}]}, {"_upgradeRequirements": [{"_requirementId": "mg01_currency_game", "_requiredAmount": 1}]}]}},
    {"type": "ShowcaseUpgradeableCurrencyDataAsset", "_data": {"_id": "mg01_card_character_green_b", "_rarityId": "shrd_character_legendary", "_defaultAvailable": true,
      "_upgradeLevelDatas": [{"_upgradeRequirements": [{"_requirementId": "mg01_currency_game", "_requiredAmount": 1}]}, {"_upgradeRequirements": [{"_requirementId": "mg01_currency_game", "_requiredAmount": 1}]}, {"_upgradeRequirements": [{"_requirementId": "mg01_currency_game", "_requiredAmount": 1}]}, {"_upgradeRequirements": [{"_requirementId": "mg01_currency_game", "_requiredAmount": 1}]}, {"_upgradeRequirements": [{"_requirementId": "mg01_currency_game", "_requiredAmount": 1}]}, {"_upgradeRequirements": [{"_requirementId": "mg01_currency_game", "_requiredAmount": 1}]}]}},
    {"type": "ShowcaseUpgradeableCurrencyDataAsset", "_data": {"_id": "mg01_card_character_green_c", "_rarityId": "shrd_character_sparkly", "_defaultAvailable": true,
      "_upgradeLevelDatas": [{"_upgradeRequirements": [{"_requirementId": "mg01_currency_game", "_requiredAmount": 1}]}, {"_upgradeRequirements": [{"_requirementId": "mg01_currency_game", "_requiredAmount": 1}]}, {"_upgradeRequirements": [{"_requirementId": "mg01_currency_game", "_requiredAmount": 1}]}]}},
    {"type": "ShowcaseUpgradeableCurrencyDataAsset", "_data": {"_id": "mg01_card_character_green_d", "_rarityId": "shrd_character_common", "_defaultAvailable": false,
      "_availableStageId": "mg01_stage_02",
      "_upgradeLevelDatas": [{"_upgradeRequirements": [{"_requirementId": "mg01_currency_game", "_requiredAmount": 1}]}, {"_upgradeRequirements": [{"_requirementId": "mg01_currency_game", "_requiredAmount": 1}]}]}},
    {"type": "ShowcaseUpgradeableCurrencyDataAsset", "_data": {"_id": "mg01_card_character_royal_r", "_rarityId": "shrd_character_common", "_defaultAvailable": true,
      "_availableStageId": "mg01_stage_02",
      "_upgradeLevelDatas": [{"_upgradeRequirements": [{"_requirementId": "mg01_currency_game", "_requiredAmount": 1}]}, {"_upgradeRequirements": [{"_requirementId": "mg01_currency_game", "_requiredAmount": 1}]}]}}
  ],
  "_characterData": [
    {"type": "CindervaleCharacterDataAsset", "_data": {"_id": "mg01_character_green_a", "_associatedCurrencyIds": ["mg01_card_character_green_a"], "_refreshStore": true}},
    {"type": "CindervaleCharacterDataAsset", "_data": {"_id": "mg01_character_green_b", "_associatedCurrencyIds": ["mg01_card_character_green_b"]}},
    {"type": "CindervaleCharacterDataAsset", "_data": {"_id": "mg01_character_green_c", "_associatedCurrencyIds": ["mg01_card_character_green_c"]}},
    {"type": "CindervaleCharacterDataAsset", "_data": {"_id": "mg01_character_green_d", "_associatedCurrencyIds": ["mg01_card_character_green_d"]}},
    {"type": "CindervaleCharacterDataAsset", "_data": {"_id": "mg01_character_royal_r", "_associatedCurrencyIds": ["mg01_card_character_royal_r"]}}
  ],
)" + StoreTest::NestRecords("nest", "[]", R"([{"_upgradeableCurrencyId": "mg01_card_character_green_a", "_upgradeableCurrencyLevel": 2}])") + R"(  "_slotData": [
    {"type": "SlotDataAsset", "_data": {"_id": "slot_green_1", "_index": 0, "_dragonType": "Ascension"}},
    {"type": "SlotDataAsset", "_data": {"_id": "slot_royal_1", "_index": 0, "_dragonType": "Royal"}},
    {"type": "SlotDataAsset", "_data": {"_id": "slot_green_2", "_index": 1, "_dragonType": "Ascension"}},
    {"type": "SlotDataAsset", "_data": {"_id": "slot_lagoon", "_index": 0, "_dragonType": "Lagoon"}},
    {"type": "SlotDataAsset", "_data": {"_id": "slot_green_3", "_index": 2, "_dragonType": "Ascension"}}
  ]
})";

// Each upload request with what the backend client's cache held at that moment.
class RecordingSlotService : public Ticwork::Cindervale::DragonSlotService {
public:
    // One entry per request, in order, so the size is the number of uploads and each map can be
    // compared on its own.
    std::vector<std::map<std::string, std::string>> uploads;

protected:
    // The base method is not called, so the request ends here and this override leaves the dirty
    // values as they are.
    Engine::Task<void> UploadDirtyUserData() override {
        // Without a backend client an empty map is stored, which keeps the number of entries equal
        // to the number of requests.
        uploads.push_back(_backendClientService ? _backendClientService->UserDataStore().DirtyValues()
                                                : std::map<std::string, std::string>{});
        co_return;
    }
};
ENGINE_CLASS(RecordingSlotService, Ticwork::Cindervale::DragonSlotService);

// Records the flights instead of playing them.
class RecordingChoreographer
    : public Engine::ComponentImpl<RecordingChoreographer, Brasswick::Core::GameplayChoreographerBase>,
      public Cindervale::IStageChoreography {
public:
    // Object names in the order of the requests, with "?" for a request whose dragon is gone.
    // Dragons made by Spawn appear here as their letter.
    std::vector<std::string> flown;
    // Runs parallel to flown: the entry at an index belongs to the name at the same index.
    std::vector<Cindervale::PendingDragonChoreography> requests;
    // The slot service's flights keep the gameplay screen as it is.
    bool slotFlightsOnly = true;
    // The name is read and the flag checked before the request is moved into the list, because its
    // members may not be relied on after the move. With slotFlightsOnly left true, a flight that
    // asks for the gameplay view fails the test; a test that expects such flights has to switch it
    // off first.
    void QueuePendingDragonChoreo(Cindervale::PendingDragonChoreography request) override {
        Cindervale::DragonInstance* dragon = request.DragonInstance.Get();
        flown.push_back(dragon ? dragon->gameObject()->name() : "?");
        if (slotFlightsOnly) {
            EXPECT_FALSE(request.ShowGameplayView);
        }
        requests.push_back(std::move(request));
    }
    // From here on the interface is met with empty bodies and fixed answers: camera and attraction
    // calls have no effect, the travel time is zero and the gameplay buttons are allowed. None of
    // these calls is recorded.
    void FocusOnTransform(Engine::Transform*, bool, bool, bool, bool) override {}
    void SetAllowScroll(bool) override {}
    void ShowAttractionUI(bool) override {}
    void ResetCameraMoveTarget() override {}
    float GetTimeToMoveTarget() const override { return 0; }
    bool AllowGameplayButtons() const override { return true; }
    void PurchaseAttraction(Cindervale::AttractionInstance&) override {}
    void UpgradeAttraction(Cindervale::AttractionInstance&) override {}
    void AutomateAttraction(Cindervale::AttractionInstance&) override {}
    ENGINE_JSON_FIELDS(RecordingChoreographer, Brasswick::Core::GameplayChoreographerBase)
};
ENGINE_CLASS(RecordingChoreographer, Brasswick::Core::GameplayChoreographerBase, Cindervale::IStageChoreography);

// A UI service that names every screen after its object and has no screens of its own.
class DialogUI : public Engine::ComponentImpl<DialogUI, Brasswick::UI::UIService> {
protected:
    // The key is the object name and the type is the common base class, so a dialog is found by
    // name whatever its own class is.
    void AddToDictionary(Brasswick::UI::ViewBase* view) override {
        CheckAddView<Brasswick::UI::ViewBase>(view->gameObject()->name(), view);
    }
};
ENGINE_CLASS(DialogUI, Brasswick::UI::UIService);

// The pointers and services below are filled by BindMore, and the helpers assume that it has run.
class CollectionWorld : public StoreTest::StoreWorld {
protected:
    std::string Database() const override { return kCollectionDatabase; }
    // The database and gameplay services are bound before the slot service. The recording
    // choreographer is hung on the gameplay service last, so flights queued through that service
    // end up in its lists.
    void BindMore() override {
        database = kernel->Bind<Cindervale::CindervaleDatabaseService>(false, true);
        gameplay = kernel->BindFromNewObject<Cindervale::CindervaleGameplayService>();
        // Binding the recording subclass lets the tests run the real slot logic while its upload
        // requests are caught in UploadDirtyUserData.
        slots = kernel->Bind<RecordingSlotService>(false, true);
        choreographer = Engine::GameObject::Create("Choreographer")->AddComponent<RecordingChoreographer>();
        gameplay->Choreographer = Engine::Ref<Brasswick::Core::GameplayChoreographerBase>(choreographer);
    }

    // The dragon table (in letter order) and the pairs of the current stage.
    void BuildDragons() {
        // The display index follows the loop: a gets 0, b 1, c 2, d 3 and r 4.
        int index = 0;
        // Each literal is converted to a string, so the test for "r" below compares text and not
        // pointers.
        for (const std::string letter : {"a", "b", "c", "d", "r"}) {
            auto dragon = std::make_shared<Cindervale::DragonData>();
            dragon->MetadataId = Dragon(letter);
            dragon->AttractionType = letter == "r" ? eType::Royal : eType::Ascension;
            dragon->DisplayIndex = index++;
            database->Dragons->AddObject(dragon->MetadataId, dragon);
        }
        // The reference maps are built only after all five dragons are in the table. A failed
        // assertion leaves this method but not the calling test.
        ASSERT_TRUE(database->BuildReferenceMaps().IsCompletedSuccessfully());
        // The bridge is handed over before the stage is set. This SetStage belongs to the database
        // and is given null; the fixture's own SetStage drives the slot service.
        database->SetTicworkService(bridge);
        database->SetStage(nullptr);
    }
    // Gives null both for an unknown id and for a currency that cannot be upgraded, as the cast
    // passes a null on.
    std::shared_ptr<Ticwork::IUpgradeableCurrency> CardOf(const std::string& letter) {
        return std::dynamic_pointer_cast<Ticwork::IUpgradeableCurrency>(Wallet()->GetCurrency(Card(letter)));
    }
    // The card obtained at that level.
    void Own(const std::string& letter, int level) {
        // The amount added is zero, so the number of cards does not grow; the last assertion still
        // demands that the card counts as obtained.
        Wallet()->AddCurrencyAmount(Card(letter), 0);
        auto card = CardOf(letter);
        ASSERT_NE(card, nullptr);
        // The saved data is raised directly, one level per pass: from level 0 to 2 it makes two
        // calls. Levels can only go up, so asking for less than the card already has skips the
        // loop and fails the next assertion.
        for (int i = card->level(); i < level; ++i) card->upgradeableSavedData()->Upgrade();
        ASSERT_EQ(card->level(), level);
        ASSERT_TRUE(card->obtained());
    }
    // The load has to be complete on return, since nothing here waits for it. Otherwise a failure
    // is recorded and null is returned, without asking the unfinished task for its result.
    std::shared_ptr<Ticwork::Cindervale::ISlot> SlotEntity(const std::string& id) {
        auto load = Resolve<Ticwork::ILoaderService>()->LoadEntity<Ticwork::Cindervale::ISlot, Ticwork::Cindervale::SlotData>(id);
        EXPECT_TRUE(load.IsCompletedSuccessfully());
        return load.IsCompletedSuccessfully() ? load.Result() : nullptr;
    }
    // Runs the slot service on the current stage and requires the task to have finished at once,
    // so that the lists can be read straight afterwards.
    void SetStage() {
        auto set = slots->SetStage();
        ASSERT_TRUE(set.IsCompletedSuccessfully());
    }
    // The saved ids of the green slots, in list order.
    std::vector<std::string> Green() const {
        std::vector<std::string> ids;
        for (const auto& entry : slots->GreenSlots) ids.push_back(entry.Slot->upgradeableId());
        return ids;
    }
    // The dragons placed on screen, in list order ("" for none).
    std::vector<std::string> GreenPlaced() const {
        std::vector<std::string> ids;
        for (const auto& entry : slots->GreenSlots)
            ids.push_back(entry.DragonAttractionPair ? entry.DragonAttractionPair->Dragon->id() : "");
        return ids;
    }
    // Looks the dragon up by its full id in the map of the database, so BuildDragons has to come
    // first.
    std::shared_ptr<Ticwork::Cindervale::DragonAttractionEntityPair> PairOf(const std::string& letter) {
        return Cindervale::CindervaleDatabaseService::CheckFetchFromDictionary(database->DragonIdToDragonAttractionEntityMap,
                                                                               Dragon(letter));
    }
    // A stage actor for the dragon, named after its letter.
    Cindervale::DragonInstance* Spawn(const std::string& letter) {
        // The object gets the bare letter as its name, which is what the recording choreographer
        // writes into flown, while the registration below uses the full id.
        auto* dragon = Engine::GameObject::Create(letter)->AddComponent<Cindervale::DragonInstance>();
        database->RegisterDragonInstance(Dragon(letter), Engine::Ref<Engine::Component>(dragon));
        return dragon;
    }

    // The dialog service; dialogs load from the resource folder set at that time.
    DialogUI* BindDialogs() {
        // The template object is needed only while the service is bound from it. It is destroyed
        // at once afterwards, so that just the bound service remains.
        auto* uiTemplate = Engine::GameObject::Create("UITemplate");
        auto* bound = kernel->BindFromTemplate(uiTemplate->AddComponent<DialogUI>(), nullptr, false, false, true);
        Engine::Object::DestroyImmediate(uiTemplate);
        return bound;
    }
    // The names of the dialogs open, in order ("" for none).
    static std::string OpenDialogs(const Brasswick::UI::UIService& ui) {
        std::string names;
        for (const auto& dialog : ui.ActiveDialogs)
            if (dialog) names += (names.empty() ? "" : " ") + dialog->gameObject()->name();
        return names;
    }

    std::shared_ptr<Cindervale::CindervaleDatabaseService> database;
    // A plain pointer to the service that the kernel made from a new object; the fixture does not
    // delete it.
    Cindervale::CindervaleGameplayService* gameplay = nullptr;
    // Kept as the recording type and not as its base, so that tests can reach the uploads.
    std::shared_ptr<RecordingSlotService> slots;
    // Points to the component on the "Choreographer" object, the same one that the gameplay
    // service refers to; the fixture does not delete it.
    RecordingChoreographer* choreographer = nullptr;
};

} // namespace CollectionTest
