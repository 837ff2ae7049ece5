#pragma once
// Playing plot-point sequences.
//
// PlotPointManager, a framework service, activates the collections of the
// selected stage, queues the sequences whose conditions were met and records
// completed sequences in each collection's saved record. PlotPointController,
// an engine component on a canvas of its own, shows one sequence frame by
// frame (scenery, pan position, actors) and runs each frame's actions, timed by
// the engine's per-frame update; its continue button steps it. A driver (the
// tools' front-end) ties them together: it loads databases into the store,
// plays queued sequences on the controller when playback is allowed and hides
// the controller when a sequence ends. In the game itself the store stays
// empty and nothing is ever queued. Main thread only.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cutscenes/plotpoint/PlotPointActors.h"
#include "cutscenes/plotpoint/PlotPointData.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "idle/Events.h"
#include "idle/IService.h"

namespace Ticwork {
class IContent;
class IDependencyContainer;
class IEngineEventListener;
class IEventManager;
class IStage;
class StageSelectedEvent;
class AscensionCompletePlayerEvent;
class ClearContentPlayerEvent;
} // namespace Ticwork

namespace Ticwork::PlotPoint {

// ---- Events (each dispatched as its own type, without a source entity)

class PlotPointSequenceEvent : public IEvent {
public:
    const std::vector<Engine::TypeId>& dispatchAs() const override { return _typesToDispatchAs; }
    void OnReturnToPool() override { sequenceData.reset(); }
    std::shared_ptr<IPlotPointSequenceData> sequenceData;

protected:
    PlotPointSequenceEvent() = default;
    std::vector<Engine::TypeId> _typesToDispatchAs;
};
ENGINE_CLASS(PlotPointSequenceEvent, IEvent);

#define PLOT_POINT_SEQUENCE_EVENT(Name)                                                  \
    class Name : public PlotPointSequenceEvent {                                         \
    public:                                                                              \
        Name() { _typesToDispatchAs = EventTypes<Name>(); }                              \
    };                                                                                   \
    ENGINE_CLASS(Name, PlotPointSequenceEvent)

PLOT_POINT_SEQUENCE_EVENT(PlotPointSequenceQueuedEvent);
PLOT_POINT_SEQUENCE_EVENT(PlotPointSequenceStartedEvent);
PLOT_POINT_SEQUENCE_EVENT(PlotPointSequenceProgressEvent);
PLOT_POINT_SEQUENCE_EVENT(PlotPointSequenceEndedEvent);
#undef PLOT_POINT_SEQUENCE_EVENT

// Asks the controller to allow or withdraw playback.
class PlotPointSetPlaybackAvailabilityEvent : public IEvent {
public:
    PlotPointSetPlaybackAvailabilityEvent() : _typesToDispatchAs(EventTypes<PlotPointSetPlaybackAvailabilityEvent>()) {}
    const std::vector<Engine::TypeId>& dispatchAs() const override { return _typesToDispatchAs; }
    void OnReturnToPool() override {}
    bool canPlay = false;

private:
    std::vector<Engine::TypeId> _typesToDispatchAs;
};
ENGINE_CLASS(PlotPointSetPlaybackAvailabilityEvent, IEvent);

// The controller allowed or withdrew playback.
class PlotPointPlaybackAvailabilityChangedEvent : public IEvent {
public:
    PlotPointPlaybackAvailabilityChangedEvent()
        : _typesToDispatchAs(EventTypes<PlotPointPlaybackAvailabilityChangedEvent>()) {}
    const std::vector<Engine::TypeId>& dispatchAs() const override { return _typesToDispatchAs; }
    void OnReturnToPool() override {}
    bool canPlay = false;

private:
    std::vector<Engine::TypeId> _typesToDispatchAs;
};
ENGINE_CLASS(PlotPointPlaybackAvailabilityChangedEvent, IEvent);

// ---- Actions

enum class PlotPointActionState : int32_t { Pending = 0, Processing = 1, Complete = 2 };

class IPlotPointAction {
public:
    using OnComplete = std::function<void(IPlotPointAction&)>;
    virtual ~IPlotPointAction() = default;
    virtual PlotPointActionState state() const = 0;
    virtual std::shared_ptr<const IPlotPointActionData> data() const = 0;
    virtual std::string name() const = 0;
    virtual float progress() const = 0;
    virtual void Initialize(IPlotPointController* controller, std::shared_ptr<IEngineEventListener> listener,
                            std::shared_ptr<const IPlotPointActionData> actionData) = 0;
    virtual void Execute(OnComplete onComplete) = 0;
    virtual void Reset() = 0;
    virtual void Skip() = 0;
};
ENGINE_INTERFACE(IPlotPointAction);

class BasePlotPointAction : public IPlotPointAction, public std::enable_shared_from_this<BasePlotPointAction> {
public:
    PlotPointActionState state() const override { return _state; }
    // 0 while pending, 1 when complete, else the progress so far.
    float progress() const override;
    void Reset() override;
    void Skip() override { Complete(false); }

    virtual void DoUpdate(float deltaTime, float unscaledDeltaTime) {
        (void)deltaTime;
        (void)unscaledDeltaTime;
    }
    // Complete; the callback (when `dispatch` and set) hears of it, then is dropped.
    virtual void Complete(bool dispatch);
    virtual void AddToUpdateManager();
    virtual void RemoveFromUpdateManager();

protected:
    PlotPointActionState _state = PlotPointActionState::Pending;
    float _progress = 0;
    std::shared_ptr<IEngineEventListener> _engineEventListener;
    OnComplete _onComplete;

private:
    bool _subscribed = false;
};
ENGINE_CLASS(BasePlotPointAction, IPlotPointAction);

class WaitPlotPointAction : public BasePlotPointAction {
public:
    std::shared_ptr<const IPlotPointActionData> data() const override { return _data; }
    std::string name() const override;
    void Initialize(IPlotPointController* controller, std::shared_ptr<IEngineEventListener> listener,
                    std::shared_ptr<const IPlotPointActionData> actionData) override;
    void Execute(OnComplete onComplete) override;
    void DoUpdate(float deltaTime, float unscaledDeltaTime) override;

private:
    std::shared_ptr<const WaitPlotPointActionData> _data;
    float _secondsRemaining = 0;
};
ENGINE_CLASS(WaitPlotPointAction, BasePlotPointAction);

class PlotPointController;

class PanPlotPointAction : public BasePlotPointAction {
public:
    std::shared_ptr<const IPlotPointActionData> data() const override { return _data; }
    std::string name() const override;
    void Initialize(IPlotPointController* controller, std::shared_ptr<IEngineEventListener> listener,
                    std::shared_ptr<const IPlotPointActionData> actionData) override;
    void Execute(OnComplete onComplete) override;
    void DoUpdate(float deltaTime, float unscaledDeltaTime) override;
    // The pan container back where the pan started, then pending again.
    void Reset() override;
    // The pan container at the end at once.
    void Skip() override;
    // The pan starts from where the container is now.
    void SetStartPosition();

private:
    Engine::Transform* Container() const;
    std::shared_ptr<const PanPlotPointActionData> _data;
    Engine::Ref<PlotPointController> _controller;
    float _secondsRemaining = 0;
    Engine::Vector2 _startPosition;
};
ENGINE_CLASS(PanPlotPointAction, BasePlotPointAction);

class NextFramePlotPointAction : public BasePlotPointAction {
public:
    std::shared_ptr<const IPlotPointActionData> data() const override { return _data; }
    std::string name() const override { return "Go To Next Frame"; }
    void Initialize(IPlotPointController* controller, std::shared_ptr<IEngineEventListener> listener,
                    std::shared_ptr<const IPlotPointActionData> actionData) override;
    void Execute(OnComplete onComplete) override;

private:
    std::shared_ptr<const NextFramePlotPointActionData> _data;
    IPlotPointController* _controller = nullptr;
};
ENGINE_CLASS(NextFramePlotPointAction, BasePlotPointAction);

// ---- The manager

class IPlotPointManager : public IService {
public:
    virtual bool hasQueuedSequences() const = 0;
    virtual void QueueSequence(std::shared_ptr<IPlotPointSequenceData> sequence) = 0;
    // The oldest queued sequence, or none; it stays queued.
    virtual std::shared_ptr<IPlotPointSequenceData> GetNextSequence() const = 0;
};
ENGINE_INTERFACE(IPlotPointManager, IService);

class PlotPointManager : public IPlotPointManager {
public:
    explicit PlotPointManager(std::shared_ptr<IDependencyContainer> dependencyContainer)
        : _dependencyContainer(std::move(dependencyContainer)) {}

    bool hasQueuedSequences() const override { return !_queuedSequences.empty(); }
    // Resolves the store and the bus, then follows stage selection, data loads, ascension,
    // the sequences' start and end, and content clearing.
    void Load(LoadCallback callback) override;
    void Cleanup() override;
    void QueueSequence(std::shared_ptr<IPlotPointSequenceData> sequence) override;
    std::shared_ptr<IPlotPointSequenceData> GetNextSequence() const override;

    virtual void OnStageSelected(StageSelectedEvent& event);
    virtual void OnPlotPointDataAdded(PlotPointDataAddedEvent& event);
    // Each collection of the selected stage gets its saved record and starts its activators;
    // a collection started before is cleaned up first, so no condition is left listening twice.
    virtual void ActivateCurrentSequenceCollections();
    // Forgets which of the stage's sequences were completed.
    virtual void OnAscend(AscensionCompletePlayerEvent& event);
    virtual void OnClearContent(ClearContentPlayerEvent& event);
    virtual void OnContentCleared();
    virtual void OnPlotPointSequenceStarted(PlotPointSequenceStartedEvent& event);
    virtual void OnPlotPointSequenceEnded(PlotPointSequenceEndedEvent& event);

    const std::vector<std::shared_ptr<IPlotPointSequenceCollectionData>>& sequenceCollections() const {
        return _sequenceCollections;
    }
    const std::deque<std::shared_ptr<IPlotPointSequenceData>>& queuedSequences() const { return _queuedSequences; }
    const std::shared_ptr<IStage>& stage() const { return _stage; }

private:
    void Subscribe(bool subscribe);
    // The collections of the selected stage (none without one).
    std::vector<std::shared_ptr<IPlotPointSequenceCollectionData>> CurrentCollections() const;

    std::shared_ptr<IDependencyContainer> _dependencyContainer;
    std::shared_ptr<IPlotPointDataProvider> _dataProvider;
    std::shared_ptr<IEventManager> _eventManager;
    std::vector<std::shared_ptr<IPlotPointSequenceCollectionData>> _sequenceCollections;
    std::shared_ptr<IStage> _stage;
    std::deque<std::shared_ptr<IPlotPointSequenceData>> _queuedSequences;
    // Collections whose activators were started and not cleaned up since.
    std::vector<std::shared_ptr<IPlotPointSequenceCollectionData>> _started;
};
ENGINE_CLASS(PlotPointManager, IPlotPointManager);

// ---- The controller

enum class PlotPointControllerState : int32_t { Paused = 0, Playing = 1 };

class IPlotPointController {
public:
    using OnSequenceSetDelegate = Engine::Delegate<void(const std::shared_ptr<IPlotPointSequenceData>&)>;
    using OnFrameSetDelegate = Engine::Delegate<void(int32_t)>;

    virtual ~IPlotPointController() = default;
    virtual void AddOnSequenceSet(const OnSequenceSetDelegate& handler) = 0;
    virtual void RemoveOnSequenceSet(const OnSequenceSetDelegate& handler) = 0;
    virtual void AddOnFrameSet(const OnFrameSetDelegate& handler) = 0;
    virtual void RemoveOnFrameSet(const OnFrameSetDelegate& handler) = 0;
    virtual const std::shared_ptr<IPlotPointSequenceData>& sequence() const = 0;
    virtual const std::vector<std::shared_ptr<IPlotPointFrameData>>& frames() const = 0;
    virtual const std::vector<std::vector<std::shared_ptr<IPlotPointAction>>>& actions() const = 0;
    virtual int32_t currentFrameIndex() const = 0;
    virtual int32_t currentActionIndex() const = 0;
    virtual int32_t frameCount() const = 0;
    virtual bool isPaused() const = 0;
    virtual bool canPlay() const = 0;
    virtual bool isPlaying() const = 0;
    virtual void Initialize(std::shared_ptr<IEngineEventListener> listener, std::shared_ptr<IPlotPointDataProvider> store,
                            std::shared_ptr<IEventManager> events) = 0;
    virtual void Cleanup() = 0;
    // Missing frame or action records throw before anything of the new sequence shows.
    virtual void SetSequence(std::shared_ptr<IPlotPointSequenceData> sequence, int32_t frameIndex) = 0;
    // An index outside the frames throws; the shown frame stays.
    virtual void SetFrameIndex(int32_t index) = 0;
    virtual void Play() = 0;
    virtual void Pause() = 0;
};
ENGINE_INTERFACE(IPlotPointController);

class PlotPointController : public Engine::ComponentImpl<PlotPointController>, public IPlotPointController {
public:
    static constexpr const char* PlaybackWarning =
        "Could not change to \"Play\" state. A PlotPointSetPlaybackAvailabilityEvent must be dispatched to enable playback.";

    // Set on the tools' scene.
    Engine::Ref<PlotPointImageActor> _imageActor;
    Engine::Ref<PlotPointTextActor> _textActor;
    Engine::Ref<PlotPointSpeechBubbleActor> _speechBubbleActor;
    Engine::Ref<Engine::RectTransform> _panContainer;
    Engine::Ref<Engine::Transform> _sceneryRoot;
    Engine::Ref<Engine::Transform> _actorRoot;
    Engine::Ref<Engine::Button> _continueButton;
    ENGINE_JSON_BASE(PlotPointController, _imageActor, _textActor, _speechBubbleActor, _panContainer, _sceneryRoot,
                     _actorRoot, _continueButton)

    PlotPointController() = default;
    PlotPointController(const PlotPointController& other);
    ~PlotPointController() override;

    void AddOnSequenceSet(const OnSequenceSetDelegate& handler) override { onSequenceSet.Add(handler); }
    void RemoveOnSequenceSet(const OnSequenceSetDelegate& handler) override { onSequenceSet.Remove(handler); }
    void AddOnFrameSet(const OnFrameSetDelegate& handler) override { onFrameSet.Add(handler); }
    void RemoveOnFrameSet(const OnFrameSetDelegate& handler) override { onFrameSet.Remove(handler); }
    const std::shared_ptr<IPlotPointSequenceData>& sequence() const override { return _sequence; }
    const std::vector<std::shared_ptr<IPlotPointFrameData>>& frames() const override { return _frames; }
    const std::vector<std::vector<std::shared_ptr<IPlotPointAction>>>& actions() const override { return _actions; }
    int32_t currentFrameIndex() const override { return _currentFrameIndex; }
    int32_t currentActionIndex() const override { return _currentActionIndex; }
    int32_t frameCount() const override { return static_cast<int32_t>(_frames.size()); }
    bool isPaused() const override { return _playState == PlotPointControllerState::Paused; }
    bool canPlay() const override { return _canPlayback; }
    bool isPlaying() const override { return _playState == PlotPointControllerState::Playing; }
    bool actionQueueActive() const { return _actionQueueActive; }

    virtual Engine::RectTransform* panContainer() const { return _panContainer.Get(); }
    void Initialize(std::shared_ptr<IEngineEventListener> listener, std::shared_ptr<IPlotPointDataProvider> store,
                    std::shared_ptr<IEventManager> events) override;
    void Cleanup() override;
    void SetSequence(std::shared_ptr<IPlotPointSequenceData> sequence, int32_t frameIndex) override;
    void SetFrameIndex(int32_t index) override;
    void Play() override;
    void Pause() override;

    virtual void LoadFrames();
    virtual void LoadActions();
    virtual void OnPlaybackAvailabilitySet(PlotPointSetPlaybackAvailabilityEvent& event);
    virtual void DisablePlayback();
    virtual void EnablePlayback();
    virtual void ResetActions(int32_t frameIndex);
    virtual void SkipActions(int32_t frameIndex);
    virtual void ExecuteAction(int32_t actionIndex);
    virtual void ExecuteNextAction(IPlotPointAction& previousAction);
    virtual void ReleaseActors();
    virtual void SetActors(const std::vector<std::shared_ptr<PlotPointBaseActorData>>& actorData);
    virtual void SetScenery(const Engine::AssetRef<Engine::Template>& sceneryTemplate);
    virtual void SetPanPosition(Engine::Vector2 position);
    // The player's only input: moves on, fast-forwards the running actions, or ends the
    // sequence on its last frame.
    virtual void HandleContinueButtonClick();

    const PlotPointActorPool& actorPool() const { return _actorPool; }
    const std::map<std::string, Engine::Ref<Engine::GameObject>>& sceneryPool() const { return _sceneryPool; }

    Engine::MulticastDelegate<void(const std::shared_ptr<IPlotPointSequenceData>&)> onSequenceSet;
    Engine::MulticastDelegate<void(int32_t)> onFrameSet;

    void Awake() override;

private:
    template <class T>
    void DispatchSequenceEvent();
    void DispatchAvailability();

    PlotPointControllerState _playState = PlotPointControllerState::Paused;
    std::shared_ptr<IEngineEventListener> _engineEventListener;
    std::shared_ptr<IPlotPointDataProvider> _dataProvider;
    std::shared_ptr<IEventManager> _eventManager;
    std::shared_ptr<IPlotPointSequenceData> _sequence;
    std::vector<std::shared_ptr<IPlotPointFrameData>> _frames;
    std::vector<std::vector<std::shared_ptr<IPlotPointAction>>> _actions;
    bool _actionQueueActive = false;
    int32_t _currentFrameIndex = 0;
    int32_t _currentActionIndex = 0;
    bool _canPlayback = false;
    bool _subscribed = false;
    PlotPointActorPool _actorPool;
    std::map<std::string, Engine::Ref<Engine::GameObject>> _sceneryPool;
};
ENGINE_CLASS(PlotPointController, IPlotPointController);

} // namespace Ticwork::PlotPoint
