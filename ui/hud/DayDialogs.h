#pragma once
// The day cycle's dialogs. NewDayOverlay names the new day (or shows the end-game title),
// shows the mascot dragon's card and, on the player's tap, blocks input, lets the card's
// dragon take off, closes, reports the day's start to analytics and starts the day's intro. RewardDayView
// names a stage under a reward or progress entry ("?" on an end-game stage).
// BeginAscensionOverlay shows the day title, whether the stage may ascend, the goal
// progress and a preview of the ascension rewards of this day and the next two.
#include "ui/core/ViewBase.h"
#include "stage/IDragonSlots.h"
#include "ui/hud/IAscensionDialogServices.h"
#include "ui/hud/RewardOverlay.h"

#include "kernel/BaseBehaviour.h"
#include "kernel/InjectAttribute.h"

#include "engine/animation/Timeline.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/ui/Label.h"

#include <functional>
#include <string>
#include <vector>

namespace Ticwork {
class ICurrencyManager;
class IRewardManager;
class IStage;
class IStageData;
class IStaticDataManager;
namespace Cindervale {
class CindervaleContent;
}
} // namespace Ticwork
namespace Brasswick::Core {
class CindervaleAnalyticsService;
class GameplayService;
class RandomService;
} // namespace Brasswick::Core
namespace Cindervale {
class DragonCardViewItem;
}

namespace Brasswick::UI {

class RewardDayView : public Engine::ComponentImpl<RewardDayView, Core::BaseBehaviour> {
public:
    Engine::Ref<Engine::Label> StageName;
    // The marker of the current day; the begin-ascension dialog shows it for its first entry.
    Engine::Ref<Engine::GameObject> CurrentDayObject;

    void Initialize(const Ticwork::IStageData& stageData, const Ticwork::Cindervale::CindervaleContent& content);
    // The stage's name as a term, or "?" on an end-game stage.
    void Show(const std::string& stageId, bool onEndGameStage);

    ENGINE_JSON_BASE(RewardDayView, StageName, CurrentDayObject)
};
ENGINE_CLASS(RewardDayView, Core::BaseBehaviour);

class NewDayOverlay : public Engine::ComponentImpl<NewDayOverlay, OverlayBase> {
public:
    static void DeclareInjectedFields(Core::InjectedFields<NewDayOverlay>& fields);

    // Called when the day's intro has finished.
    std::function<void()> OnBeginDayComplete;
    Engine::Ref<Engine::GameObject> TitleContainer;
    Engine::Ref<Engine::GameObject> EndGameTitleContainer;
    Engine::Ref<Engine::Label> DayNumber;
    Engine::Ref<Engine::Button> BeginButton;
    // The mascot dragon's card.
    Engine::Ref<::Cindervale::DragonCardViewItem> ZurovCard;

    void Activate() override;
    // Every frame: the card's own update.
    void UpdateView() override;
    // The day's title: "TXT_DAY_NUMBER" with the day's number (index + 1), or the end-game title.
    void ShowDay(int stageIndex, bool onEndGameStage);
    // The card shows the first dragon of the database's dragon table marked primary, without
    // its actor view; without such a dragon the card keeps what it showed.
    void ShowMascot();
    // The begin button's action: blocks input, the card's dragon takes off, the dialog closes,
    // then the day's start is reported and its intro starts.
    void BeginSelected();

    ENGINE_JSON_FIELDS(NewDayOverlay, OverlayBase, TitleContainer, EndGameTitleContainer, DayNumber, BeginButton,
                       ZurovCard)

private:
    std::shared_ptr<Ticwork::Cindervale::CindervaleContent> Content() const;

    Engine::Ref<CindervaleUIService> _uiService;
    Engine::Ref<Core::GameplayService> _gameplayService;
    Engine::Ref<::Cindervale::TicworkService> _ticworkService;
    std::shared_ptr<::Cindervale::CindervaleDatabaseService> _databaseService;
    std::shared_ptr<Core::CindervaleAnalyticsService> _analyticsService;
};
ENGINE_CLASS(NewDayOverlay, OverlayBase);

class BeginAscensionOverlay : public Engine::ComponentImpl<BeginAscensionOverlay, OverlayBase> {
public:
    static void DeclareInjectedFields(Core::InjectedFields<BeginAscensionOverlay>& fields);

    static constexpr int kPreviewDays = 3;

    Engine::Ref<Engine::Timeline> AllowAscensionPlayable;
    Engine::Ref<Engine::Timeline> DenyAscensionPlayable;
    Engine::Ref<Engine::Label> TitleText;
    Engine::Ref<Engine::Label> BitePowerText;
    Engine::Ref<Engine::Label> GemBonusText;
    Engine::Ref<Engine::Label> GoalProgressText;
    Engine::Ref<CindervaleRewardListView> RewardList;
    // A component that is also an IStageProgressMarks.
    Engine::Ref<Engine::Component> ProgressList;
    Engine::Ref<Engine::GameObject> EndGameContainer;
    Engine::Ref<Engine::Button> BeginButton;

    // The day's title and the end-game layout.
    void Initialize() override;
    using OverlayBase::Initialize;
    // The power, the bonus, whether the stage may ascend, the reward preview and the goals.
    void Activate() override;
    // The begin button's action: the ascension starts and the dialog closes.
    void BeginAscension();
    // The ascension rewards of this day and the next two (lowest tier each), each card under
    // its day's label; an end-game stage continues with the next end-game stage.
    void PopulateRewards(const Ticwork::IStage& stage, const Ticwork::Cindervale::CindervaleContent& content);
    // One mark per required goal, the completed ones first.
    void PopulateStageProgress(const Ticwork::IStage& stage);
    // The stage records the preview shows, in card order (filled by PopulateRewards).
    const std::vector<std::shared_ptr<Ticwork::IStageData>>& PreviewStages() const { return _previewStages; }

    ENGINE_JSON_FIELDS(BeginAscensionOverlay, OverlayBase, AllowAscensionPlayable, DenyAscensionPlayable, TitleText,
                       BitePowerText, GemBonusText, GoalProgressText, RewardList, ProgressList, EndGameContainer,
                       BeginButton)

private:
    std::shared_ptr<Ticwork::Cindervale::CindervaleContent> Content() const;

    std::shared_ptr<IAscensionStart> _ascensionService;
    std::shared_ptr<IHardCurrencyBonus> _gachaService;
    Engine::Ref<::Cindervale::TicworkService> _ticworkService;
    std::shared_ptr<Core::RandomService> _randomService;
    std::shared_ptr<::Cindervale::IDragonSlots> _dragonSlotService;
    std::shared_ptr<::Cindervale::CindervaleDatabaseService> _databaseService;
    std::shared_ptr<Ticwork::IStaticDataManager> _staticDataManager;
    std::shared_ptr<Ticwork::IRewardManager> _rewardManager;
    std::shared_ptr<Ticwork::ICurrencyManager> _currencyManager;
    std::vector<std::shared_ptr<Ticwork::IStageData>> _previewStages;
};
ENGINE_CLASS(BeginAscensionOverlay, OverlayBase);

// Starts the day's intro of the stage the gameplay service runs, after reporting the day's
// start with the stage's instance id to analytics (when given); every way out that does not
// reach the intro's end (no stage, a stage that cannot begin a day, a failure) logs and
// takes the input block away, and so does the intro's end before the callback.
void BeginNewDay(Core::GameplayService* gameplay, CindervaleUIService* ui, Core::CindervaleAnalyticsService* analytics,
                 std::function<void()> onBeginDayComplete);

} // namespace Brasswick::UI
