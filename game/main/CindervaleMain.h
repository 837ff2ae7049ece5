#pragma once
// The game's main object: the framework's Main, started the game's way. The
// first start-up injects the kernel services into this object, binds the
// framework (Init), announces a new user, fetches the static data of the
// shared archive "global" and of the content's own archive, and starts the
// content. Each content start sets the saved-data prefix of the content,
// initialises the game services that follow the loaded content, and carries
// out a day advance left pending in the user record instead of loading the
// recorded stage.
//
// The bridge service (TicworkService) is the only way in from the kernel: it
// calls InitializeContent at start-up and LoadEntities + StartGame for a
// content switch. Main thread only; a failing step faults the task of the
// start-up or switch that ran it.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "economy/CurrencyAmount.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "reference/CanvasMain.h"
#include "idle/Context.h"
#include "idle/DependencyContainer.h"
#include "idle/Main.h"
#include "kernel/CategoryEnums.h"
#include "kernel/InjectAttribute.h"
#include "stage/AttractionData.h"

namespace Brasswick::Core {
class AchievementService;
class CindervaleAnalyticsService;
class CindervaleGameNotificationService;
class DiscStorageService;
class IAssetBundleService;
class RigsService;
class VantoraService;
namespace Backend {
class IPlayerInfo;
}
} // namespace Brasswick::Core
namespace Brasswick::UI {
class CindervaleUIService;
}

namespace Brasswick::Core::Backend {
class CindervaleBackendClientService;
}

namespace Brasswick::Core::Objects {
class GameplayInstanceParams;
}

namespace Ticwork {
class AscensionStartEvent;
class ICharacterData;
class IEventManager;
class ICurrencyManager;
class IGeneratorEntity;
class IStage;
class IStaticDataManager;
class IUpgradeableCurrency;
namespace Cindervale {
class SpellBookPrize;
}
} // namespace Ticwork

namespace Ticwork::Cindervale {
class CindervaleContent;
class CindervaleEventSettings;
class CindervalePromoService;
class CindervaleTradeService;
class DragonSlotService;
class SeasonSpellBookStartEvent;
class SeasonSpellBookEndEvent;
class SeasonSpellBookFinishEvent;
} // namespace Ticwork::Cindervale

namespace Cindervale {

class AscensionService;
class AttractionInstanceParams;
class CindervaleDatabaseService;
class CindervaleGameplayService;
class CindervaleLevelData;
class CindervaleUserService;
class DragonInstanceParams;
class GachaService;
class GoalService;
class ISeasonSpellBooks;
class NISService;
class StageInstance;
class StageInstanceParams;
class TicworkService;

class CindervaleMain : public Engine::ComponentImpl<CindervaleMain, Ticwork::Tools::Common::CanvasMain> {
public:
    // Timing sections of the start-up steps, under the tree named BenchmarkKey.
    static constexpr const char* kInitBench = "CindervaleMain_Init";
    static constexpr const char* kLoadDataBench = "CindervaleMain_LoadData";
    static constexpr const char* kInitializeUIBench = "CindervaleMain_InitializeUI";
    static constexpr const char* kSetupContentBench = "CindervaleMain_SetupContent";
    static constexpr const char* kLoadContentBench = "CindervaleMain_LoadContent";
    static constexpr const char* kLoadStageBench = "CindervaleMain_LoadStage";
    // The archive of the static data every content shares.
    static constexpr const char* kGlobalBundle = "global";
    // Loaded with every content: the currencies' images and names.
    static constexpr const char* kCurrencyAssetsBundle = "currency_assets";

    CindervaleMain() = default;
    CindervaleMain(const CindervaleMain& other);

    // First start-up: injection, Init, SetUser, LoadEntities and StartGame of
    // the default content. Does nothing once a start-up has completed, also
    // after an in-place restart (Cleanup).
    Engine::Task<void> InitializeContent();
    // The static-data assets of "global" (the first one becomes the global
    // database) and of the archive named by the content id. A missing archive
    // is warned about and asked for all the same; a global archive without
    // any database fails the task.
    Engine::Task<void> LoadEntities(std::string contentId);
    // Shows the loaded stage: loads its data into the game services, then shows
    // the first boot's day intro or the day's stage (SetIntro / SetStage). A load
    // after the boot's blocks the input from its start until the day's start
    // (at once when no new level came).
    virtual Engine::Task<void> LoadStageGameplay(bool fromBoot);
    // In-place restart: the front-end and the content are cleared and the
    // database references dropped; the framework stays bound.
    void Cleanup();

    bool initialized() const { return _initialized; }
    const std::string& BenchmarkKey() const { return _benchmarkKey; }
    void SetBenchmarkKey(std::string key) { _benchmarkKey = std::move(key); }
    // Whether a stage advance loads the next stage at once.
    bool AutoLoadStage() const { return _autoLoadStage; }
    void SetAutoLoadStage(bool autoLoad) { _autoLoadStage = autoLoad; }
    const std::string& DefaultContentId() const { return _defaultContentId; }
    // The level-data name of the loaded world: the event's level data in an
    // event world, the content id in the main world.
    std::string CurrentLevelData() const;
    // The event settings' id in an event world, else the loaded content's
    // instance id; empty before the first load.
    std::string CurrentContentId() const;
    // The loaded content as the game's content; null for another kind.
    std::shared_ptr<Ticwork::Cindervale::CindervaleContent> CindervaleContent() const;
    // The live event whose world is loaded; null in the main world.
    const std::shared_ptr<Ticwork::Cindervale::CindervaleEventSettings>& EventSettings() const { return _eventSettings; }
    void SetEventSettings(std::shared_ptr<Ticwork::Cindervale::CindervaleEventSettings> settings) {
        _eventSettings = std::move(settings);
    }

    // The level record named CurrentLevelData in the content database's
    // level table; null when it is missing or not the game's level data.
    std::shared_ptr<CindervaleLevelData> CurrentCindervaleLevelData() const;

    // ---- level parameters of the day's phases ----
    // Each fills the gameplay service's active level parameters before its
    // phase's level scene loads: the level to load and one commander entry
    // per attraction, each with the dragons it shows. False (nothing built)
    // when the level record is missing.
    //
    // The stage: one regular attraction per generator of the current stage,
    // then the ascension and the royal attraction with the obtained dragons
    // of their modifier categories (level 0 included).
    bool BuildStageLevelData();
    // The first day's intro: the main-game attractions of the database (at
    // most GameplayConfig::MaxNumAttractionsForIntro), then the ascension
    // attraction with every dragon of its categories, obtained or not.
    bool BuildIntroLevelData();
    // The levels "ascension_001" and "gacha_001": the ascension attraction
    // alone, with the obtained dragons above level 0.
    bool BuildAscensionLevelData();
    bool BuildGachaLevelData();
    // The active parameters (made the game's StageInstanceParams when they
    // are of another kind) with the level set; null, with the error "Unable
    // to load level data for content id <id>", without a level.
    std::shared_ptr<StageInstanceParams> SetGameplayInitParams(std::shared_ptr<CindervaleLevelData> levelData);
    // Appends the commander entry `index` of the given kind to initParams.
    // IsLeft holds when index and the regular-attraction count differ in
    // parity; a regular attraction without attractionData stands for the
    // generator's nest.
    void AddAttractionInitData(std::shared_ptr<Ticwork::IGeneratorEntity> generator,
                               const std::shared_ptr<Brasswick::Core::Objects::GameplayInstanceParams>& initParams,
                               int32_t index, AttractionData::eAttractionType attractionType, bool addLevelZeroDragons,
                               bool ignoreObtained, std::shared_ptr<AttractionData> attractionData);
    // The ascension attraction, then the royal one, at the next indices.
    void AddIrregularAttractions(std::shared_ptr<Ticwork::IGeneratorEntity> generator,
                                 const std::shared_ptr<Brasswick::Core::Objects::GameplayInstanceParams>& initParams,
                                 int32_t index, bool addLevelZeroDragons, bool ignoreObtained,
                                 std::shared_ptr<AttractionData> attractionData);
    // The active parameters hold the ascension attraction alone, on `stage`.
    void BuildAscensionAttractionInitData(std::shared_ptr<Ticwork::IStage> stage);
    // The dragons whose cards carry a target-less modifier of one of the
    // categories; a card counts when ignoreObtained, or when it is obtained
    // and (addLevelZeroDragons or above level 0). Each card at most once.
    void BuildCustomAttractionInitData(const std::shared_ptr<AttractionInstanceParams>& attraction,
                                       const std::vector<CategoryEnums::eModifierCategory>& modifierCategories,
                                       bool addLevelZeroDragons, bool ignoreObtained);
    // The dragons of the attraction's record, in order; an id without dragon
    // data is logged and left out.
    void BuildDragonInitData(const std::shared_ptr<Ticwork::IStaticDataManager>& staticDataManager,
                             const std::shared_ptr<Ticwork::ICurrencyManager>& currencyManager,
                             const std::shared_ptr<AttractionInstanceParams>& attraction);
    // The dragon of the first character that lists the card; null when none does.
    std::shared_ptr<DragonInstanceParams> GetDragonFromCurrency(
        const std::shared_ptr<Ticwork::IUpgradeableCurrency>& currency,
        const std::vector<std::shared_ptr<Ticwork::ICharacterData>>& characters) const;

    // ---- the day's phases ----
    // Every fire-and-forget flow below (DayIntroComplete, AscensionStart, GachaStart, the
    // spell-book finish) catches and logs its failures, and on every way out takes the input
    // block away and switches scrolling and cut-scene triggering back on.
    static constexpr const char* DayStartTimerName = "Day start choreo timer";
    static constexpr const char* StageInitializedAndLoadedMessage = "StageInitializedAndLoaded";
    static constexpr const char* AscensionAvailableMessage = "AscensionAvailable";
    static constexpr const char* RiverTag = "River";

    // The first boot's day intro; nothing without level data.
    virtual Engine::Task<void> SetIntro();
    // Every other day start: the timed day start, or, after the gacha level, the new-day dialog.
    virtual Engine::Task<void> SetStage(bool fromBoot);
    // The end of the start-of-day choreography: the start-of-day dialogs, then the stage is
    // handed to the player.
    void DayIntroComplete();
    Engine::Task<void> ShowIntroOverlays();
    Engine::Task<void> ShowCompensations();
    Engine::Task<void> ShowNews();
    Engine::Task<void> UnlockAchievement();
    Engine::Task<void> EnableGameplay();
    // The content's ascension start: the ascension level.
    void AscensionStart(Ticwork::AscensionStartEvent& ascensionStartEvent);
    // "AscensionRewardReady": the gacha level, or with skip straight to the day's end.
    void GachaStart(bool skip);
    // The season spell books (through ISeasonSpellBooks of the framework container).
    void SeasonSpellBookStart();
    void SeasonSpellBookEnd();
    Engine::Task<void> FinishSeasonSpellBook(bool fromBoot);
    struct SeasonSpellBookFinish {
        std::vector<Ticwork::CurrencyAmount> rewardResults;
        std::vector<std::shared_ptr<Ticwork::Cindervale::SpellBookPrize>> unclaimedRewards;
    };
    void OnSeasonSpellBookFinish(SeasonSpellBookFinish finish);
    bool canShowFinish() const;
    void CheckSetAssetBundleFlag();
    void BuildUIFromStage();
    void InitializeGameplay();
    void InitializeAttractionCollection();
    void InitilializeDragonCollection();
    void InitializeStore();
    void InitializeSpellBooks();
    // Switches every object tagged "River" off and on again.
    static void SyncRivers();
    static const std::vector<Engine::Ref<Engine::GameObject>>& Rivers() { return rivers; }
    void ScheduleNotifications();
    // Losing focus schedules the reminders; every change goes on to the notification service.
    void OnApplicationFocus(bool focused) override;

    bool ComingFromGacha() const { return comingFromGacha; }
    bool ShowingEndOfSeasonSpellBook() const { return showingEndOfSeasonSpellBook; }

    // The level ids of the day's special phases.
    static constexpr const char* kAscensionLevelId = "ascension_001";
    static constexpr const char* kGachaLevelId = "gacha_001";
    // The modifier categories of the ascension and the royal attraction.
    static const std::vector<CategoryEnums::eModifierCategory>& AscensionCategories();
    static const std::vector<CategoryEnums::eModifierCategory>& RoyalCategories();

    // The framework's stage hook, then the stage's gameplay. Also run by the
    // message "ForceSetStage".
    void OnStageLoadComplete() override;

    // Terminates (after a completed start-up) and drops the framework
    // registration.
    void OnDestroy() override;
    // Resets the launcher's statics.
    void OnApplicationQuit() override;

    // A content and a live-event settings id chosen in a debug launcher;
    // reset when the app quits (a reboot, which destroys the main object,
    // keeps them).
    static std::string ContentId;
    static std::string EventSettingsId;

    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<CindervaleMain>& fields);

protected:
    void Init() override;
    void Terminate() override;
    void ClearContent() override;
    Engine::Task<void> LoadData() override;
    Engine::Task<void> SetupContent() override;
    Engine::Task<void> LoadContent() override;
    Engine::Task<void> LoadStage() override;
    Engine::Task<void> InitializeUI() override;
    void OnAdvanceStage(Ticwork::AdvanceStagePlayerEvent& advanceStagePlayerEvent) override;

    virtual void RegisterEventListeners();
    virtual void UnregisterEventListeners();

    // Injected from the kernel container (also in objects of derived classes).
    std::shared_ptr<CindervaleUserService> _userService;
    std::shared_ptr<Brasswick::Core::IAssetBundleService> _assetBundleService;
    Engine::Ref<TicworkService> _ticworkService;
    std::shared_ptr<Brasswick::Core::DiscStorageService> _discStorageService;
    // Optional: without them no level parameters are built.
    Engine::Ref<CindervaleGameplayService> _gameplayService;
    std::shared_ptr<CindervaleDatabaseService> _databaseService;
    std::shared_ptr<Brasswick::Core::Backend::CindervaleBackendClientService> _backendClientService;
    // Optional: the day's phases use what is bound.
    Engine::Ref<Brasswick::UI::CindervaleUIService> _uiService;
    Engine::Ref<NISService> _nisService;
    std::shared_ptr<AscensionService> _ascensionService;
    Engine::Ref<GachaService> _gachaService;
    Engine::Ref<Ticwork::Cindervale::CindervalePromoService> _promoService;
    std::shared_ptr<Ticwork::Cindervale::CindervaleTradeService> _tradeService;
    std::shared_ptr<GoalService> _goalService;
    std::shared_ptr<Brasswick::Core::AchievementService> _achievementService;
    std::shared_ptr<Brasswick::Core::CindervaleGameNotificationService> _notificationService;
    std::shared_ptr<Brasswick::Core::CindervaleAnalyticsService> _analyticsService;
    std::shared_ptr<Brasswick::Core::Backend::IPlayerInfo> _playerInfo;
    std::shared_ptr<Ticwork::Cindervale::DragonSlotService> _slotService;
    std::shared_ptr<Brasswick::Core::VantoraService> _vantoraService;
    // The rigs archive is loaded for each phase's level and let go between days.
    std::shared_ptr<Brasswick::Core::RigsService> _rigsService;

private:
    // A framework service of the bound context; null before it is bound.
    template <class T>
    std::shared_ptr<T> FromFramework() {
        Ticwork::IContext* owner = context();
        return ::Ticwork::ResolveOrNull<T>(owner ? owner->dependencyContainer() : nullptr);
    }
    std::shared_ptr<CindervaleLevelData> LevelDataById(const std::string& id) const;
    std::shared_ptr<StageInstanceParams> ActiveStageParams() const;
    bool BuildSpecialLevelData(const char* levelId);

    // Times one step under the benchmark tree (nothing without a tree key).
    void BeginBench(const char* key) const;
    void EndBench(const char* key) const;
    void OnForceSetStage();
    // LoadStageGameplay's steps, without the input block a load after the boot's holds.
    Engine::Task<void> ShowStageGameplay(bool fromBoot);
    Engine::Task<void> LoadStageGameplayAsync();
    // The day's phases.
    StageInstance* ActiveStageInstance() const;
    std::shared_ptr<Ticwork::IStage> CurrentStage() const;
    void RegisterDayListeners();
    void UnregisterDayListeners();
    // The spell books' notices, handed to the season flows.
    void OnSeasonSpellBookStartEvent(Ticwork::Cindervale::SeasonSpellBookStartEvent& event);
    void OnSeasonSpellBookEndEvent(Ticwork::Cindervale::SeasonSpellBookEndEvent& event);
    void OnSeasonSpellBookFinishEvent(Ticwork::Cindervale::SeasonSpellBookFinishEvent& event);
    // Takes the input block away, switches scrolling and cut-scene triggering back on.
    void ReleaseHud();
    Engine::Task<void> DayIntroCompleteAsync();
    Engine::Task<void> AscensionStartAsync();
    Engine::Task<void> GachaStartAsync(bool skip);
    Engine::Task<void> SeasonSpellBookEndAsync();
    Engine::Task<void> OnSeasonSpellBookFinishAsync(SeasonSpellBookFinish finish);
    std::shared_ptr<ISeasonSpellBooks> SpellBooks();
    Engine::Task<void> FetchDatabases(std::string bundleName, const char* kind,
                                      std::vector<std::shared_ptr<Ticwork::EntitiesDatabase>>& into);

    bool _initialized = false;
    std::shared_ptr<Ticwork::Cindervale::CindervaleEventSettings> _eventSettings;
    std::string _benchmarkKey;
    bool _autoLoadStage = false;
    bool _listenersRegistered = false;
    // The phase before the current day's set-up was the gacha level.
    bool comingFromGacha = false;
    bool showingEndOfSeasonSpellBook = true;
    std::shared_ptr<Ticwork::IEventManager> _dayEventManager;
    static std::vector<Engine::Ref<Engine::GameObject>> rivers;

    // The template sets the content loaded first.
    ENGINE_JSON_FIELDS(CindervaleMain, Ticwork::Tools::Common::CanvasMain)
};
ENGINE_CLASS(CindervaleMain, Ticwork::Tools::Common::CanvasMain);

} // namespace Cindervale
