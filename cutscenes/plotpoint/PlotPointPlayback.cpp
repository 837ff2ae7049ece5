/*
 * Plays plot point sequences frame by frame and keeps the queue of sequences waiting to be played.
 * The manager starts the activators of the collections tied to the selected stage and holds what
 * gets queued. The controller builds a list of actions for each frame and runs it one action at a
 * time: an action receives a callback in Execute, and calling it starts the next one. The two
 * sides meet here through events: the started event takes a sequence out of the queue, the ended
 * event records it in the saved data. The controller needs Initialize before SetSequence, since
 * frames and actions come from its data provider.
 */
#include "cutscenes/plotpoint/PlotPointPlayback.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "idle/ClearContentPlayerEvent.h"
#include "idle/ContentEvents.h"
#include "idle/DependencyContainer.h"
#include "idle/EngineEventListener.h"
#include "idle/EventManager.h"
#include "idle/Exceptions.h"
#include "idle/IContent.h"
#include "idle/IStage.h"
#include "idle/IStageData.h"
#include "idle/StageEvents.h"
#include "idle/TicworkLog.h"

namespace Ticwork::PlotPoint {

namespace {

// Numbers as the tools show them: "1.5", "2".
std::string Number(float value) {
    // %g gives six significant digits and drops trailing zeros, so 0.1f prints as 0.1 and not as
    // its longer double value. The longest such text fits well within 32 characters.
    char text[32];
    std::snprintf(text, sizeof(text), "%g", static_cast<double>(value));
    return text;
}

} // namespace

// ---- Actions

float BasePlotPointAction::progress() const {
    // The state outranks the stored number: a skipped action reports 1 even though no update ever
    // advanced _progress, and a reset one reports 0 whatever it had reached.
    switch (_state) {
    case PlotPointActionState::Pending: return 0;
    case PlotPointActionState::Complete: return 1;
    case PlotPointActionState::Processing: return _progress;
    }
    return _progress;
}

void BasePlotPointAction::Reset() {
    _state = PlotPointActionState::Pending;
    RemoveFromUpdateManager();
    // Dropping the callback keeps an interrupted action from starting the next one in its frame.
    _onComplete = nullptr;
}

// Ends the action; dispatch decides whether the frame goes on. Running out of time passes true,
// skipping a pan passes false, so the skipper stays in control of what follows.
void BasePlotPointAction::Complete(bool dispatch) {
    _state = PlotPointActionState::Complete;
    RemoveFromUpdateManager();
    // The callback is moved out before the call because it may run the next action or change
    // frames, which can come back to this object. By then the state is Complete and the member is
    // empty, so it cannot fire twice.
    OnComplete callback = std::move(_onComplete);
    _onComplete = nullptr;
    if (dispatch && callback) callback(*this);
}

void BasePlotPointAction::AddToUpdateManager() {
    // _subscribed keeps a second Execute from registering the same handler again, which would
    // count deltaTime twice per frame.
    if (!_engineEventListener || _subscribed) return;
    _subscribed = true;
    // shared_from_this needs the action to be owned by a shared_ptr already, so this cannot run
    // from a constructor. The handler names the same object and method as the one given to
    // RemoveOnUpdate.
    _engineEventListener->AddOnUpdate(OnUpdateHandler::FromWeakMember(shared_from_this(), &BasePlotPointAction::DoUpdate));
}

void BasePlotPointAction::RemoveFromUpdateManager() {
    if (!_engineEventListener || !_subscribed) return;
    _subscribed = false;
    _engineEventListener->RemoveOnUpdate(OnUpdateHandler::FromWeakMember(shared_from_this(), &BasePlotPointAction::DoUpdate));
}

void WaitPlotPointAction::Initialize(IPlotPointController*, std::shared_ptr<IEngineEventListener> listener,
                                     std::shared_ptr<const IPlotPointActionData> actionData) {
    _data = std::dynamic_pointer_cast<const WaitPlotPointActionData>(actionData);
    _engineEventListener = std::move(listener);
    _state = PlotPointActionState::Pending;
}

std::string WaitPlotPointAction::name() const { return "Wait " + Number(_data ? _data->_seconds : 0) + " Seconds"; }

void WaitPlotPointAction::Execute(OnComplete onComplete) {
    _onComplete = std::move(onComplete);
    // Execute starts from the full time again, so an action that was reset replays whole. Time is
    // counted only in DoUpdate: even a wait of 0 seconds ends on an update, not inside this call.
    _secondsRemaining = _data ? _data->_seconds : 0;
    _progress = 0;
    _state = PlotPointActionState::Processing;
    AddToUpdateManager();
}

void WaitPlotPointAction::DoUpdate(float deltaTime, float) {
    // Drops an update that still arrives after the action was completed or reset.
    if (_state != PlotPointActionState::Processing) return;
    _secondsRemaining -= deltaTime;
    const float seconds = _data ? _data->_seconds : 0;
    // With 2 seconds and steps of 0.5, the first update leaves 1.5 and gives 1 - 1.5 / 2 = 0.25.
    // The clamp holds the value at 1 when the last step overshoots, and a time of zero avoids the
    // division.
    _progress = seconds > 0 ? Engine::Mathf::Clamp01(1 - _secondsRemaining / seconds) : 1;
    if (_secondsRemaining <= 0) Complete(true);
}

void PanPlotPointAction::Initialize(IPlotPointController* controller, std::shared_ptr<IEngineEventListener> listener,
                                    std::shared_ptr<const IPlotPointActionData> actionData) {
    // The pan container belongs to the concrete controller, hence the cast. With another kind of
    // controller the reference is null, Container() returns null, and the pan runs out its time
    // without moving anything.
    _controller = Engine::Ref<PlotPointController>(dynamic_cast<PlotPointController*>(controller));
    _engineEventListener = std::move(listener);
    _data = std::dynamic_pointer_cast<const PanPlotPointActionData>(actionData);
    _state = PlotPointActionState::Pending;
}

std::string PanPlotPointAction::name() const {
    const Engine::Vector2 end = _data ? _data->_endPosition : Engine::Vector2::zero();
    const float seconds = _data ? _data->_seconds : 0;
    // A pan of zero seconds reaches progress 1 on its first update and so jumps straight to the
    // end, which is why it is named a cut.
    if (seconds == 0) return "Cut to (" + Number(end.x) + "," + Number(end.y) + ")";
    return "Pan to (" + Number(end.x) + "," + Number(end.y) + ") in " + Number(seconds) + " Seconds";
}

Engine::Transform* PanPlotPointAction::Container() const {
    PlotPointController* controller = _controller.Get();
    return controller != nullptr ? controller->panContainer() : nullptr;
}

void PanPlotPointAction::SetStartPosition() {
    if (Engine::Transform* container = Container()) {
        const Engine::Vector3 at = container->localPosition();
        _startPosition = {at.x, at.y};
    }
}

void PanPlotPointAction::Execute(OnComplete onComplete) {
    _onComplete = std::move(onComplete);
    _secondsRemaining = _data ? _data->_seconds : 0;
    // The start is read when the pan runs, not in Initialize, because the frame's own pan position
    // and earlier pans move the container in between.
    SetStartPosition();
    _progress = 0;
    _state = PlotPointActionState::Processing;
    AddToUpdateManager();
}

void PanPlotPointAction::DoUpdate(float deltaTime, float) {
    if (_state != PlotPointActionState::Processing) return;
    _secondsRemaining -= deltaTime;
    const float seconds = _data ? _data->_seconds : 0;
    _progress = seconds > 0 ? Engine::Mathf::Clamp01(1 - _secondsRemaining / seconds) : 1;
    const Engine::Vector2 end = _data ? _data->_endPosition : _startPosition;
    if (Engine::Transform* container = Container()) {
        // Interpolates from the recorded start rather than from the current position, so rounding
        // does not add up. From x = 10 to x = 30 at progress 0.25 this gives 15.
        const Engine::Vector2 at = _startPosition + (end - _startPosition) * _progress;
        container->SetLocalPosition({at.x, at.y, 0});
    }
    if (_secondsRemaining <= 0) Complete(true);
}

void PanPlotPointAction::Reset() {
    // Undoes the movement as well as the state. This relies on the start recorded by Execute or
    // Skip.
    if (Engine::Transform* container = Container()) container->SetLocalPosition({_startPosition.x, _startPosition.y, 0});
    BasePlotPointAction::Reset();
}

void PanPlotPointAction::Skip() {
    // A pan skipped while still pending has no start from an Execute, and Reset needs one. It has
    // to be read before the move below, or start and end would be the same point.
    SetStartPosition();
    if (Engine::Transform* container = Container()) {
        const Engine::Vector2 end = _data ? _data->_endPosition : _startPosition;
        container->SetLocalPosition({end.x, end.y, 0});
    }
    Complete(false);
}

void NextFramePlotPointAction::Initialize(IPlotPointController* controller, std::shared_ptr<IEngineEventListener>,
                                          std::shared_ptr<const IPlotPointActionData> actionData) {
    // The listener is ignored: this action does its work inside Execute and needs no updates.
    _controller = controller;
    _data = std::dynamic_pointer_cast<const NextFramePlotPointActionData>(actionData);
    _state = PlotPointActionState::Pending;
}

void NextFramePlotPointAction::Execute(OnComplete onComplete) {
    _onComplete = std::move(onComplete);
    // Moving on skips this frame's actions, this one too: its own completion then calls nothing.
    if (_controller != nullptr) _controller->SetFrameIndex(_controller->currentFrameIndex() + 1);
    Complete(true);
}

// ---- Manager

void PlotPointManager::Load(LoadCallback callback) {
    // Both lookups come before Subscribe, which does nothing while the event manager is null.
    _dataProvider = _dependencyContainer ? _dependencyContainer->Resolve<IPlotPointDataProvider>() : nullptr;
    _eventManager = _dependencyContainer ? _dependencyContainer->Resolve<IEventManager>() : nullptr;
    Subscribe(true);
    if (callback) callback(*this);
}

void PlotPointManager::Cleanup() {
    Subscribe(false);
    OnContentCleared();
}

// The two branches must list the same events with the same handlers. An event added to one only
// would stay registered after Cleanup, or never arrive.
void PlotPointManager::Subscribe(bool subscribe) {
    if (!_eventManager) return;
    IEventManager& bus = *_eventManager;
    if (subscribe) {
        bus.Subscribe<StageSelectedEvent>(Engine::MakeDelegate(this, &PlotPointManager::OnStageSelected));
        bus.Subscribe<PlotPointDataAddedEvent>(Engine::MakeDelegate(this, &PlotPointManager::OnPlotPointDataAdded));
        bus.Subscribe<AscensionCompletePlayerEvent>(Engine::MakeDelegate(this, &PlotPointManager::OnAscend));
        bus.Subscribe<PlotPointSequenceStartedEvent>(Engine::MakeDelegate(this, &PlotPointManager::OnPlotPointSequenceStarted));
        bus.Subscribe<PlotPointSequenceEndedEvent>(Engine::MakeDelegate(this, &PlotPointManager::OnPlotPointSequenceEnded));
        bus.Subscribe<ClearContentPlayerEvent>(Engine::MakeDelegate(this, &PlotPointManager::OnClearContent));
    } else {
        bus.Unsubscribe<StageSelectedEvent>(Engine::MakeDelegate(this, &PlotPointManager::OnStageSelected));
        bus.Unsubscribe<PlotPointDataAddedEvent>(Engine::MakeDelegate(this, &PlotPointManager::OnPlotPointDataAdded));
        bus.Unsubscribe<AscensionCompletePlayerEvent>(Engine::MakeDelegate(this, &PlotPointManager::OnAscend));
        bus.Unsubscribe<PlotPointSequenceStartedEvent>(
            Engine::MakeDelegate(this, &PlotPointManager::OnPlotPointSequenceStarted));
        bus.Unsubscribe<PlotPointSequenceEndedEvent>(Engine::MakeDelegate(this, &PlotPointManager::OnPlotPointSequenceEnded));
        bus.Unsubscribe<ClearContentPlayerEvent>(Engine::MakeDelegate(this, &PlotPointManager::OnClearContent));
    }
}

void PlotPointManager::QueueSequence(std::shared_ptr<IPlotPointSequenceData> sequence) {
    // Queued before the event goes out, so a listener that calls GetNextSequence already finds it.
    // The queue is filled even when there is no event manager.
    _queuedSequences.push_back(sequence);
    if (!_eventManager) return;
    if (auto queued = _eventManager->Get<PlotPointSequenceQueuedEvent>()) {
        queued->sequenceData = std::move(sequence);
        _eventManager->Dispatch(queued);
    }
}

// Only looks at the front; the sequence leaves the queue when its started event arrives. Calls
// before that return the same one, and an empty queue gives null.
std::shared_ptr<IPlotPointSequenceData> PlotPointManager::GetNextSequence() const {
    return _queuedSequences.empty() ? nullptr : _queuedSequences.front();
}

void PlotPointManager::OnStageSelected(StageSelectedEvent& event) {
    std::shared_ptr<IContent> content = event.content();
    _stage = content ? content->currentStage() : nullptr;
    ActivateCurrentSequenceCollections();
}

void PlotPointManager::OnPlotPointDataAdded(PlotPointDataAddedEvent&) {
    // Replaces the whole list with what the provider holds now instead of appending, so
    // collections known before do not appear twice.
    _sequenceCollections =
        _dataProvider ? _dataProvider->GetAllData<IPlotPointSequenceCollectionData>()
                      : std::vector<std::shared_ptr<IPlotPointSequenceCollectionData>>{};
    ActivateCurrentSequenceCollections();
}

// Picks the collections whose stage id equals that of the selected stage, or none without a stage.
// The result is a separate vector of shared owners, so callers can loop over it while
// _sequenceCollections changes.
std::vector<std::shared_ptr<IPlotPointSequenceCollectionData>> PlotPointManager::CurrentCollections() const {
    std::vector<std::shared_ptr<IPlotPointSequenceCollectionData>> current;
    if (!_stage) return current;
    std::shared_ptr<IStageData> data = _stage->stageData();
    // The id in the stage data comes first; the stage's own static id is used only when it has no
    // data object.
    const std::string stageId = data ? data->id() : _stage->staticDataId();
    for (const auto& collection : _sequenceCollections)
        if (collection && collection->associatedStageId() == stageId) current.push_back(collection);
    return current;
}

void PlotPointManager::ActivateCurrentSequenceCollections() {
    if (!_stage || !_dataProvider) return;
    for (const auto& collection : CurrentCollections()) {
        // A second activation of a collection starts its activators again: the conditions of
        // the first are let go before, so none of them queues its sequence a second time.
        auto started = std::find(_started.begin(), _started.end(), collection);
        if (started != _started.end()) {
            collection->Cleanup();
            _started.erase(started);
        }
        // Load sets _dataProvider only from a container that exists, so the check at the top
        // covers this dereference too.
        auto savedData = std::make_shared<PlotPointSequenceCollectionSavedData>(collection->id(), *_dependencyContainer);
        collection->SetSavedData(savedData);
        // Loaded before StartActivators, so the record of completed sequences is in place when the
        // activators begin.
        savedData->Load();
        _started.push_back(collection);
        collection->StartActivators(this, *_dataProvider, _eventManager, _stage);
    }
}

// Ascending deletes the saved record of the current stage's collections, so their completed
// sequences are forgotten. Nothing is restarted here: that waits for the next selected stage or
// added data.
void PlotPointManager::OnAscend(AscensionCompletePlayerEvent&) {
    for (const auto& collection : CurrentCollections()) {
        collection->Cleanup();
        std::erase(_started, collection);
        if (const auto& saved = collection->savedData()) saved->Delete();
        collection->SetSavedData(nullptr);
    }
}

void PlotPointManager::OnClearContent(ClearContentPlayerEvent&) { OnContentCleared(); }

// Unlike ascending, this lets go of the saved data objects without deleting what was saved. The
// lists are cleared last because CurrentCollections reads _sequenceCollections.
void PlotPointManager::OnContentCleared() {
    for (const auto& collection : CurrentCollections()) {
        collection->Cleanup();
        collection->SetSavedData(nullptr);
    }
    _started.clear();
    _sequenceCollections.clear();
    _queuedSequences.clear();
}

void PlotPointManager::OnPlotPointSequenceStarted(PlotPointSequenceStartedEvent& event) {
    // Compares pointers and removes the first match only: with A, B, A queued, starting A leaves
    // B, A. A sequence that was never queued changes nothing.
    auto found = std::find(_queuedSequences.begin(), _queuedSequences.end(), event.sequenceData);
    if (found != _queuedSequences.end()) _queuedSequences.erase(found);
}

void PlotPointManager::OnPlotPointSequenceEnded(PlotPointSequenceEndedEvent& event) {
    if (!event.sequenceData) return;
    // Goes through all collections, not just those of the current stage, since the stage may
    // change while a sequence plays. Those without saved data are not active and are passed over.
    for (const auto& collection : _sequenceCollections) {
        if (!collection || !collection->Contains(*event.sequenceData)) continue;
        if (const auto& saved = collection->savedData()) {
            saved->AddCompletedSequence(event.sequenceData->id());
            saved->Save();
        }
    }
}

// ---- Controller

PlotPointController::PlotPointController(const PlotPointController& other)
    : ComponentImpl(other),
      _imageActor(other._imageActor),
      _textActor(other._textActor),
      _speechBubbleActor(other._speechBubbleActor),
      _panContainer(other._panContainer),
      _sceneryRoot(other._sceneryRoot),
      _actorRoot(other._actorRoot),
      _continueButton(other._continueButton) {}

PlotPointController::~PlotPointController() {
    // Covers a controller destroyed without Cleanup; after Cleanup _subscribed is false and this
    // does nothing.
    if (_subscribed && _eventManager)
        _eventManager->Unsubscribe<PlotPointSetPlaybackAvailabilityEvent>(
            Engine::MakeDelegate(this, &PlotPointController::OnPlaybackAvailabilitySet));
}

void PlotPointController::Awake() {
    Component::Awake();
    Engine::BindClick(_continueButton.Get(), this, &PlotPointController::HandleContinueButtonClick);
}

void PlotPointController::Initialize(std::shared_ptr<IEngineEventListener> listener,
                                     std::shared_ptr<IPlotPointDataProvider> store, std::shared_ptr<IEventManager> events) {
    _engineEventListener = std::move(listener);
    _dataProvider = std::move(store);
    _eventManager = std::move(events);
    if (_eventManager && !_subscribed) {
        _eventManager->Subscribe<PlotPointSetPlaybackAvailabilityEvent>(
            Engine::MakeDelegate(this, &PlotPointController::OnPlaybackAvailabilitySet));
        _subscribed = true;
    }
    // The prototypes are static members shared by all controllers, so the one initialized last
    // decides which objects they point to.
    PlotPointImageActorData::prototype = _imageActor ? _imageActor->gameObject() : nullptr;
    PlotPointTextActorData::prototype = _textActor ? _textActor->gameObject() : nullptr;
    PlotPointSpeechBubbleActorData::prototype = _speechBubbleActor ? _speechBubbleActor->gameObject() : nullptr;
    EnablePlayback();
}

// Takes the controller back to having no sequence. Unlike SetSequence it also stops playback,
// destroys the created actors and scenery and drops the subscription, so Initialize is needed
// before further use.
void PlotPointController::Cleanup() {
    if (_subscribed && _eventManager)
        _eventManager->Unsubscribe<PlotPointSetPlaybackAvailabilityEvent>(
            Engine::MakeDelegate(this, &PlotPointController::OnPlaybackAvailabilitySet));
    _subscribed = false;
    _playState = PlotPointControllerState::Paused;
    // Reset has to come before the lists are cleared: it unregisters running actions from the
    // update listener and drops their callbacks, which hold a raw pointer to this controller.
    for (auto& frame : _actions)
        for (auto& action : frame)
            if (action) action->Reset();
    _sequence = nullptr;
    _frames.clear();
    _actions.clear();
    _actionQueueActive = false;
    _currentFrameIndex = 0;
    _currentActionIndex = 0;
    for (Engine::Transform* root : {_sceneryRoot.Get(), _actorRoot.Get()}) {
        if (root == nullptr) continue;
        // Counts down, so with three children it visits 2, 1, 0 and a removal cannot shift a child
        // not yet visited.
        for (int i = root->childCount(); i-- > 0;) Engine::Object::Destroy(root->GetChild(i)->gameObject());
    }
    // The pools refer to the objects destroyed above, so they must be emptied with them or a later
    // sequence would try to reuse those.
    _actorPool.Clear();
    _sceneryPool.clear();
}

// Sends an event that carries the current _sequence, so the member must be set before the call.
template <class T>
void PlotPointController::DispatchSequenceEvent() {
    if (!_eventManager) return;
    if (auto event = _eventManager->Get<T>()) {
        event->sequenceData = _sequence;
        _eventManager->Dispatch(event);
    }
}

// Swaps in a sequence and shows the given frame. The play state is kept: if the controller is
// playing, the first action starts within this call. The started event goes out last, after
// onSequenceSet and the frame change.
void PlotPointController::SetSequence(std::shared_ptr<IPlotPointSequenceData> sequence, int32_t frameIndex) {
    // The old sequence is unwound while its actions and frame index still exist, which moves the
    // pan container back and unregisters running actions.
    if (_sequence) {
        ReleaseActors();
        ResetActions(0);
        _currentFrameIndex = 0;
    }
    _sequence = std::move(sequence);
    _frames.clear();
    _actions.clear();
    _currentFrameIndex = 0;
    _currentActionIndex = 0;
    _actionQueueActive = false;
    LoadFrames();
    LoadActions();
    onSequenceSet.Invoke(_sequence);
    // From frame 0: a later start frame skips the actions of the frames before it.
    SetFrameIndex(frameIndex);
    DispatchSequenceEvent<PlotPointSequenceStartedEvent>();
}

void PlotPointController::LoadFrames() {
    if (!_sequence || !_dataProvider) return;
    _frames = _dataProvider->GetData<IPlotPointFrameData>(_sequence->frameIds());
}

// Keeps _actions parallel to _frames: a null frame still gets an empty list, so one index serves
// both. Null action data is left out, so an action index counts built actions, not ids.
void PlotPointController::LoadActions() {
    _actions.clear();
    if (!_dataProvider) return;
    for (const auto& frame : _frames) {
        std::vector<std::shared_ptr<IPlotPointAction>> frameActions;
        if (frame) {
            for (const auto& data : _dataProvider->GetData<IPlotPointActionData>(frame->actionIds()))
                if (data) frameActions.push_back(data->CreateAction(this, _engineEventListener));
        }
        _actions.push_back(std::move(frameActions));
    }
}

// Moves to a frame and shows it. A bad index throws before anything changes. Setting the current
// index again skips and resets nothing, but it does set up the frame again and, while playing,
// runs its first action.
void PlotPointController::SetFrameIndex(int32_t index) {
    if (index < 0 || index >= frameCount())
        throw ArgumentOutOfRangeException("Attempted to set Plot Point frame index out of bounds");
    // Going from 1 to 3 skips the actions of frames 1 and 2. Going from 4 to 2 resets 4, 3 and 2,
    // so frame 2 starts fresh.
    if (index != _currentFrameIndex) {
        if (index > _currentFrameIndex)
            SkipActions(index);
        else
            ResetActions(index);
        DispatchSequenceEvent<PlotPointSequenceProgressEvent>();
    }
    // Assigned only now because SkipActions and ResetActions start from the old index. The
    // progress event above is therefore sent while the old index still stands; onFrameSet below
    // comes after the change.
    _currentFrameIndex = index;
    const std::shared_ptr<IPlotPointFrameData>& frame = _frames[static_cast<std::size_t>(index)];
    auto* concrete = dynamic_cast<PlotPointFrameData*>(frame.get());
    SetScenery(concrete != nullptr ? concrete->_sceneryTemplate : Engine::AssetRef<Engine::Template>());
    // Overrides wherever skipped or reset pans left the container, and must precede ExecuteAction,
    // since a pan takes its start from there.
    SetPanPosition(concrete != nullptr ? concrete->_panPosition : Engine::Vector2::zero());
    SetActors(frame ? frame->actors() : std::vector<std::shared_ptr<PlotPointBaseActorData>>{});
    onFrameSet.Invoke(index);
    if (isPlaying()) ExecuteAction(0);
}

void PlotPointController::SkipActions(int32_t frameIndex) {
    for (int32_t f = _currentFrameIndex; f < frameIndex && f < static_cast<int32_t>(_actions.size()); ++f)
        for (const auto& action : _actions[static_cast<std::size_t>(f)])
            if (action && action->state() != PlotPointActionState::Complete) action->Skip();
    _actionQueueActive = false;
}

// Resets from the current frame back to frameIndex, both included. With no actions loaded, last is
// -1 and the loop does not run.
void PlotPointController::ResetActions(int32_t frameIndex) {
    const int32_t last = std::min(_currentFrameIndex, static_cast<int32_t>(_actions.size()) - 1);
    for (int32_t f = last; f >= frameIndex && f >= 0; --f) {
        const auto& frameActions = _actions[static_cast<std::size_t>(f)];
        // Backwards, so pans undo each other: after 0 to 10 and then 10 to 30, resetting the
        // second gives 10 and the first gives 0. Forwards would end at 10. Pending actions are
        // left out, as a pan that has not run may have no start to return to.
        for (auto it = frameActions.rbegin(); it != frameActions.rend(); ++it)
            if (*it && (*it)->state() != PlotPointActionState::Pending) (*it)->Reset();
    }
    _actionQueueActive = false;
}

void PlotPointController::DispatchAvailability() {
    if (!_eventManager) return;
    if (auto changed = _eventManager->Get<PlotPointPlaybackAvailabilityChangedEvent>()) {
        changed->canPlay = _canPlayback;
        _eventManager->Dispatch(changed);
    }
}

void PlotPointController::EnablePlayback() {
    _canPlayback = true;
    DispatchAvailability();
}

// Blocks later calls of Play only; a sequence that is already playing is not paused here.
void PlotPointController::DisablePlayback() {
    _canPlayback = false;
    DispatchAvailability();
}

void PlotPointController::OnPlaybackAvailabilitySet(PlotPointSetPlaybackAvailabilityEvent& event) {
    if (event.canPlay)
        EnablePlayback();
    else
        DisablePlayback();
}

void PlotPointController::Play() {
    if (!_canPlayback) {
        TicworkLog::LogWarning(PlaybackWarning);
        return;
    }
    if (isPlaying()) return;
    // Set before the first action runs, because that action may change the frame at once, and
    // SetFrameIndex starts the new frame's actions only while playing.
    _playState = PlotPointControllerState::Playing;
    ExecuteAction(0);
}

// Pausing resets the current frame's actions instead of freezing them, so Play starts that frame
// again from its first action.
void PlotPointController::Pause() {
    if (!isPlaying()) return;
    _playState = PlotPointControllerState::Paused;
    ResetActions(_currentFrameIndex);
}

// Runs one action of the current frame. An empty frame or an index past the end leaves
// _actionQueueActive as it was, so the queue counts as active only once there is something to run.
void PlotPointController::ExecuteAction(int32_t actionIndex) {
    _currentActionIndex = actionIndex;
    if (_currentFrameIndex < 0 || _currentFrameIndex >= static_cast<int32_t>(_actions.size())) return;
    const auto& frameActions = _actions[static_cast<std::size_t>(_currentFrameIndex)];
    if (frameActions.empty() || actionIndex < 0 || actionIndex >= static_cast<int32_t>(frameActions.size())) return;
    _actionQueueActive = true;
    // A local owner keeps the action alive through Execute, which can change frames and reach
    // listeners that load another sequence and clear _actions.
    std::shared_ptr<IPlotPointAction> action = frameActions[static_cast<std::size_t>(actionIndex)];
    action->Execute([this](IPlotPointAction& previous) { ExecuteNextAction(previous); });
}

void PlotPointController::ExecuteNextAction(IPlotPointAction& previousAction) {
    // The frame has changed already.
    if (dynamic_cast<NextFramePlotPointAction*>(&previousAction) != nullptr) return;
    const auto& frameActions = _actions[static_cast<std::size_t>(_currentFrameIndex)];
    if (_currentActionIndex + 1 < static_cast<int32_t>(frameActions.size()))
        ExecuteAction(_currentActionIndex + 1);
    else
        _actionQueueActive = false;
}

// The first click during running actions finishes them, the next one moves on. In a frame with a
// pan and a wait that takes two clicks; if the frame ends with a next-frame action, one click does
// both.
void PlotPointController::HandleContinueButtonClick() {
    if (!_sequence) return;
    // On the last frame a click ends the sequence at once, even with actions still running. The
    // sequence stays loaded; listeners of the event decide what follows.
    if (_currentFrameIndex + 1 == frameCount()) {
        DispatchSequenceEvent<PlotPointSequenceEndedEvent>();
        return;
    }
    if (!_actionQueueActive) {
        SetFrameIndex(_currentFrameIndex + 1);
        return;
    }
    const auto& frameActions = _actions[static_cast<std::size_t>(_currentFrameIndex)];
    // Starts at the running action, since those before it are complete. Skipping does not call
    // back into ExecuteNextAction, so this loop alone walks the rest of the list.
    for (std::size_t i = static_cast<std::size_t>(std::max(_currentActionIndex, 0)); i < frameActions.size(); ++i)
        if (frameActions[i] && frameActions[i]->state() != PlotPointActionState::Complete) frameActions[i]->Skip();
    if (!frameActions.empty() && dynamic_cast<NextFramePlotPointAction*>(frameActions.back().get()) != nullptr)
        SetFrameIndex(_currentFrameIndex + 1);
    else
        _actionQueueActive = false;
}

void PlotPointController::ReleaseActors() {
    Engine::Transform* root = _actorRoot.Get();
    if (root == nullptr) return;
    for (int i = 0; i < root->childCount(); ++i) {
        Engine::GameObject* child = root->GetChild(i)->gameObject();
        if (!child->activeSelf()) continue;
        if (auto* actor = child->GetComponent<PlotPointBaseActor>()) {
            actor->Clear();
            _actorPool.AddActor(actor);
        }
    }
}

void PlotPointController::SetActors(const std::vector<std::shared_ptr<PlotPointBaseActorData>>& actorData) {
    // Released first, so the actors of the frame being left can be reused for the new one. New
    // actors are made only when the pool has no match, under the root that ReleaseActors searches.
    ReleaseActors();
    for (const auto& data : actorData) {
        if (!data) continue;
        if (IPlotPointActor* pooled = _actorPool.GetActor(data))
            pooled->Set(data);
        else
            data->CreateActor(_actorRoot.Get());
    }
}

// Creates each scenery once, keyed by its template path, and then only switches visibility:
// showing A, B, A makes two instances. They stay until Cleanup.
void PlotPointController::SetScenery(const Engine::AssetRef<Engine::Template>& sceneryTemplate) {
    const Engine::Template* scenery = sceneryTemplate.Get();
    const std::string key = scenery != nullptr ? sceneryTemplate.path() : std::string();
    if (scenery != nullptr && _sceneryPool.find(key) == _sceneryPool.end())
        _sceneryPool[key] = Engine::Ref<Engine::GameObject>(scenery->Instantiate(_sceneryRoot.Get()));
    // Visits the whole pool so that the previous scenery is hidden as the new one is shown; a null
    // template hides them all.
    for (const auto& [name, instance] : _sceneryPool)
        if (Engine::GameObject* shown = instance.Get()) shown->SetActive(scenery != nullptr && name == key);
}

void PlotPointController::SetPanPosition(Engine::Vector2 position) {
    if (Engine::RectTransform* container = panContainer()) container->SetLocalPosition({position.x, position.y, 0});
}

ENGINE_COMPONENT(PlotPointController);

} // namespace Ticwork::PlotPoint
