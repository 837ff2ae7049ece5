#include "stage/RecurringInstance.h"

#include "cutscenes/SplineFollower.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/content/CindervaleContent.h"
#include "game/content/CindervaleDatabaseService.h"
#include "game/main/CindervaleMain.h"
#include "game/main/TicworkService.h"
#include "idle/IContent.h"
#include "idle/TimerService.h"
#include "idle/TimerSubscription.h"
#include "gameplay/GameplayService.h"
#include "kernel/CameraService.h"
#include "stage/IStageChoreography.h"
#include "kernel/CindervaleUserService.h"
#include "kernel/DiContainer.h"
#include "kernel/MessageConstants.h"
#include "kernel/Messenger.h"
#include "kernel/RandomService.h"
#include "game/content/RewardData.h"
#include "assets/CindervaleImageService.h"
#include "ui/hud/CindervaleUIService.h"

namespace Cindervale {

using Brasswick::Core::Messenger;
using Brasswick::Core::MessageConstants;

// The visitor's place on the framework clock: the clock holds listeners by
// shared pointer, the visitor is a scene object, so this forwards while the visitor lives.
class RecurringInstance::Clock final : public Ticwork::ITimerListener {
public:
    explicit Clock(RecurringInstance* visitor) : _visitor(visitor) {}
    std::shared_ptr<Ticwork::ITimerSubscription> timerSubscription() const override {
        const RecurringInstance* visitor = _visitor.Get();
        return visitor != nullptr ? visitor->timerSubscription() : nullptr;
    }
    void UpdateProgression(float progression) override {
        if (RecurringInstance* visitor = _visitor.Get()) visitor->UpdateProgression(progression);
    }
    void OnTimerEnded(int64_t count) override {
        if (RecurringInstance* visitor = _visitor.Get()) visitor->OnTimerEnded(count);
    }

private:
    Engine::Ref<RecurringInstance> _visitor;
};

namespace {

// An animator state of the actor that walks the visitor's path while it is entered.
class VisitorPathWalk final : public Engine::StateMachineBehaviour {
public:
    VisitorPathWalk(RecurringInstance* visitor, bool entering) : _visitor(visitor), _entering(entering) {}
    void OnStateEnter(Engine::Animator&, const Engine::AnimatorStateInfo&) override {
        if (RecurringInstance* visitor = _visitor.Get()) visitor->WalkPath(_entering);
    }

private:
    Engine::Ref<RecurringInstance> _visitor;
    bool _entering;
};

std::string StageMessage() { return std::string(MessageConstants::Name(MessageConstants::eMessageConstant::StageInitializedAndLoaded)); }

} // namespace

void RecurringInstance::DeclareInjectedFields(Brasswick::Core::InjectedFields<RecurringInstance>& fields) {
    // Not private: the visitors derived from it are the ones injected.
    const Engine::InjectOptions optional{.optional = true};
    fields.Inject("randomService", &RecurringInstance::randomService, optional);
    fields.Inject("uiService", &RecurringInstance::uiService, optional);
    fields.Inject("cameraService", &RecurringInstance::cameraService, optional);
    fields.Inject("userService", &RecurringInstance::userService, optional);
    fields.Inject("ticworkService", &RecurringInstance::ticworkService, optional);
    fields.Inject("databaseService", &RecurringInstance::databaseService, optional);
    fields.Inject("imageService", &RecurringInstance::imageService, optional);
    fields.Inject("gameplayService", &RecurringInstance::gameplayService, optional);
}

void RecurringInstance::Initialize() {
    if (Actor) Actor->Initialize();
    TicworkService* bridge = ticworkService.Get();
    timerService = bridge != nullptr ? bridge->ResolveFromTicwork<Ticwork::ITimerService>() : nullptr;
    cindervaleMain = Engine::Ref<CindervaleMain>(bridge != nullptr ? bridge->cindervaleMainInstance() : nullptr);
    if (!_clock) _clock = std::make_shared<Clock>(this);

    Brasswick::Core::NIS::SplineFollower* follower = Actor ? Actor->SplineFollower.Get() : nullptr;
    if (follower != nullptr) {
        follower->onEndReached.RemoveListener(Engine::MakeDelegate(this, &RecurringInstance::OnPathComplete));
        follower->onEndReached.AddListener(Engine::MakeDelegate(this, &RecurringInstance::OnPathComplete));
        follower->SetSpline(EntryPath.Get());
        follower->SetFollowSpeed(0);
        if (EntryPath) follower->Restart(0);
    }
    MakeReturnPath();
    if (Engine::Animator* animator = Actor ? Actor->ActorAnimator.Get() : nullptr) {
        if (animator->GetBehaviour<VisitorPathWalk>() == nullptr) {
            const std::string entrance = ActionEnum::Name(eActorState::Entrance);
            const std::string exit = ActionEnum::Name(eActorState::Exit);
            if (animator->HasState(entrance)) animator->AddBehaviour(entrance, std::make_shared<VisitorPathWalk>(this, true));
            if (animator->HasState(exit)) animator->AddBehaviour(exit, std::make_shared<VisitorPathWalk>(this, false));
        }
    }
    // The world-space canvas draws with the stage camera, which every world canvas shares here.
    ListenForStage(false);
    ListenForStage(true);
    mActorState = eActorState::None;
    SetActorState(mActorState);
}

// The way out is the way in, walked backward: a copy of the entry path's points in reverse
// order, on a child of the entry path so it shares its transform.
void RecurringInstance::MakeReturnPath() {
    if (_returnPath || !EntryPath) return;
    Engine::GameObject* holder = Engine::GameObject::Create("ReturnPath", EntryPath->transform());
    auto* path = holder->AddComponent<Brasswick::Core::NIS::SplineComponent>();
    path->_points.assign(EntryPath->_points.rbegin(), EntryPath->_points.rend());
    _returnPath = Engine::Ref<Brasswick::Core::NIS::SplineComponent>(path);
}

void RecurringInstance::WalkPath(bool entering) {
    Brasswick::Core::NIS::SplineFollower* follower = Actor ? Actor->SplineFollower.Get() : nullptr;
    Brasswick::Core::NIS::SplineComponent* path = entering ? EntryPath.Get() : _returnPath.Get();
    if (follower == nullptr || path == nullptr) {
        // Nothing to walk: the visitor is there (or gone) at once.
        OnPathComplete();
        return;
    }
    follower->SetSpline(path);
    follower->Restart(0);
    follower->SetFollowSpeed(WalkSpeed);
}

void RecurringInstance::ListenForStage(bool listen) {
    Messenger::SetListener<>(StageMessage(), Engine::MakeDelegate(this, &RecurringInstance::OnStageInitialized), listen);
}

void RecurringInstance::OnStageInitialized() {
    if (AllowTrigger()) StartTimer(false);
}

void RecurringInstance::AllowTrigger(std::function<void()> onTriggered) {
    (void)onTriggered;
    if (AllowTrigger()) StartTimer(true);
}

int64_t RecurringInstance::Now() const { return timerService ? timerService->timestampInMilliseconds() : 0; }

void RecurringInstance::StartTimer(bool force) {
    if (!HasData() || !saveData || !timerService) {
        if (!_reportedNoData)
            Engine::Log::Warning("[RecurringInstance][StartTimer] " + (gameObject() ? gameObject()->name() : std::string()) +
                                 " has no visitor data; it does not visit.");
        _reportedNoData = true;
        return;
    }
    if (force) {
        OnTimerEnded(1);
        return;
    }
    const int64_t now = Now();
    if (saveData->Timestamp <= 0) {
        SetTimestamp(now + Duration());
    } else if (saveData->Timestamp < now) {
        // A visit fell due while the game was away: it comes now, and the next is a period on.
        OnTimerEnded(1);
    }
    const int64_t remaining = saveData->Timestamp - now;
    if (remaining <= 0) return;
    Unsubscribe();
    _timerSubscription = std::make_shared<Ticwork::TimerSubscription>(remaining, now, true);
    timerService->Subscribe(_clock);
}

void RecurringInstance::Unsubscribe() {
    if (timerService && _clock) timerService->Unsubscribe(_clock.get());
}

void RecurringInstance::OnTimerEnded(int64_t count) {
    (void)count;
    if (!HasData() || !saveData) return;
    SetTimestamp(Now() + Duration());
    Activate();
}

void RecurringInstance::Activate() {
    if (Active) {
        Engine::Log::Warning("Recurrning instance " + (gameObject() ? gameObject()->name() : std::string()) +
                          " already active.");
        return;
    }
    Active = true;
    FollowPath(eActorState::Entrance);
}

void RecurringInstance::Deactivate() {
    const bool wasOnStage = Active;
    Active = false;
    if (wasOnStage) FollowPath(eActorState::Exit);
    if (saveData) {
        saveData->Reset();
        SaveUser();
    }
    StartTimer(false);
}

void RecurringInstance::FollowPath(eActorState state) {
    mActorState = state;
    SetActorState(state);
    // An actor whose animator has no such state walks at once.
    const bool walks = state == eActorState::Entrance || state == eActorState::Exit;
    Engine::Animator* animator = Actor ? Actor->ActorAnimator.Get() : nullptr;
    if (walks && (animator == nullptr || !animator->HasState(ActionEnum::Name(state))))
        WalkPath(state == eActorState::Entrance);
}

void RecurringInstance::OnPathComplete() {
    if (mActorState == eActorState::Entrance)
        mActorState = eActorState::Idle;
    else if (mActorState == eActorState::Exit)
        mActorState = eActorState::None;
    if (Brasswick::Core::NIS::SplineFollower* follower = Actor ? Actor->SplineFollower.Get() : nullptr)
        follower->SetFollowSpeed(0);
    SetActorState(mActorState);
}

void RecurringInstance::SetActorState(eActorState state) {
    if (Actor) Actor->AttemptSetState(state, ActionEnum::ePose::FaceCamera, ActionEnum::eFacing::Right);
}

void RecurringInstance::LaunchRewards(const std::vector<std::shared_ptr<Brasswick::Core::RewardBaseData>>& rewards) {
    Brasswick::UI::CindervaleUIService* ui = uiService.Get();
    if (ui == nullptr) return;
    Engine::Transform* from = LaunchSourceTransform ? LaunchSourceTransform.Get() : transform();
    for (const auto& reward : rewards)
        if (reward) ui->LaunchRewardToRecipient(from, reward, false, false);
}

void RecurringInstance::CheckCreateSaveData(std::vector<std::shared_ptr<RecurringInstanceSaveData>>& list) {
    TicworkService* bridge = ticworkService.Get();
    std::shared_ptr<Ticwork::IContent> content = bridge != nullptr ? bridge->ResolveFromTicwork<Ticwork::IContent>() : nullptr;
    const std::string name = content ? content->staticDataId() : std::string();
    for (const auto& record : list)
        if (record && record->Name == name) {
            saveData = record;
            return;
        }
    saveData = std::make_shared<RecurringInstanceSaveData>();
    saveData->Name = name;
    list.push_back(saveData);
    SaveUser();
}

void RecurringInstance::SetTimestamp(int64_t timestamp) {
    if (!saveData) return;
    saveData->Timestamp = timestamp;
    SaveUser();
}

void RecurringInstance::SaveUser() {
    if (userService) userService->SaveUser();
}

bool RecurringInstance::IsEventContent() const {
    const TicworkService* bridge = ticworkService.Get();
    return bridge != nullptr && bridge->IsEventContent();
}

int32_t RecurringInstance::AbsoluteStageIndex() const {
    const TicworkService* bridge = ticworkService.Get();
    auto content = std::dynamic_pointer_cast<Ticwork::Cindervale::CindervaleContent>(
        bridge != nullptr ? bridge->ResolveFromTicwork<Ticwork::IContent>() : nullptr);
    return content ? content->absoluteStageIndex() : 0;
}

bool RecurringInstance::ButtonsAllowed() const {
    Brasswick::Core::GameplayService* gameplay = gameplayService.Get();
    auto* choreography =
        gameplay != nullptr ? dynamic_cast<IStageChoreography*>(gameplay->Choreographer.Get()) : nullptr;
    return choreography != nullptr && choreography->AllowGameplayButtons();
}

void RecurringInstance::Cleanup() {
    ListenForStage(false);
    Unsubscribe();
}

void RecurringInstance::OnTeardown() {
    Brasswick::Core::BaseBehaviour::OnTeardown();
    Cleanup();
}

ENGINE_COMPONENT(RecurringInstance);

} // namespace Cindervale
