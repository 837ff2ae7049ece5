#pragma once
// The plot-point model: illustrated story sequences on a canvas of their own.
// A sequence is an ordered list of frames; a frame shows one scenery, sets a
// pan position, places image, text and speech-bubble actors and runs an
// ordered list of actions. Sequences are grouped into collections that belong
// to one stage; a collection holds one activator per sequence, which queues
// the sequence when its trigger condition is met, and a saved record of the
// sequences completed.
//
// Records are plain objects held by data assets (one record per asset);
// references between records are ids resolved through the store
// (PlotPointDataProvider), which keys records by the interface they were added
// under. A PlotPointDatabase bundles the assets of one collection and loads
// them into a store. Playback is in PlotPointPlayback.h, the actors in
// PlotPointActors.h. Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "cutscenes/PlotPointActivationCondition.h"
#include "cutscenes/plotpoint/IPlotPointData.h"
#include "engine/core/Math.h"
#include "engine/core/MathJson.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "idle/Events.h"
#include "idle/SavedData.h"
#include "idle/StaticData.h"
#include "kernel/ObjectData.h"

namespace Engine {
class GameObject;
class Transform;
} // namespace Engine

namespace Ticwork {
class IDependencyContainer;
class IEngineEventListener;
class IEventManager;
class IStage;
} // namespace Ticwork

namespace Ticwork::PlotPoint {

class IPlotPointAction;
class IPlotPointActor;
class IPlotPointController;
class IPlotPointDataProvider;
class IPlotPointManager;
class IPlotPointSequenceData;

// ---- Failures

class PlotPointDataNotFoundException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// ---- Actor records

enum class PlotPointLayer : int32_t { Background = 0, Midground = 1, Foreground = 2, Overlay = 3 };
// The layer's name as the tools show it.
const char* LayerName(PlotPointLayer layer);

enum class PlotPointFontStyle : int32_t { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

class IPlotPointActorData {
public:
    virtual ~IPlotPointActorData() = default;
    // A new actor of the record's kind under `parent`, already showing the record.
    virtual IPlotPointActor* CreateActor(Engine::Transform* parent) const = 0;
    virtual std::shared_ptr<IPlotPointActorData> Clone() const = 0;
};
ENGINE_INTERFACE(IPlotPointActorData);

class PlotPointBaseActorData : public IPlotPointActorData, public std::enable_shared_from_this<PlotPointBaseActorData> {
public:
    Engine::Vector2 _position;
    Engine::Vector2 _scale = Engine::Vector2::one();
    // Local Euler angles in degrees.
    Engine::Vector3 _rotation;
    PlotPointLayer _layer = PlotPointLayer::Background;
    int32_t _layerOffset = 0;
    ENGINE_JSON_BASE(PlotPointBaseActorData, _position, _scale, _rotation, _layer, _layerOffset)

    void SetLayerValues(PlotPointLayer layer, int32_t layerOffset) {
        _layer = layer;
        _layerOffset = layerOffset;
    }
    void SetPosition(Engine::Vector2 position) { _position = position; }
    void CloneBaseValues(PlotPointBaseActorData& target) const;
};
ENGINE_CLASS(PlotPointBaseActorData, IPlotPointActorData);

class PlotPointImageActorData : public PlotPointBaseActorData {
public:
    // A sprite of the registry by name; empty for none.
    std::string _sprite;
    ENGINE_JSON_FIELDS(PlotPointImageActorData, PlotPointBaseActorData, _sprite)

    // The image-actor template; set by the controller when it is initialised.
    static inline Engine::GameObject* prototype = nullptr;

    IPlotPointActor* CreateActor(Engine::Transform* parent) const override;
    std::shared_ptr<IPlotPointActorData> Clone() const override;
};
ENGINE_CLASS(PlotPointImageActorData, PlotPointBaseActorData);

class PlotPointTextActorData : public PlotPointBaseActorData {
public:
    Engine::Vector2 _dimensions{100, 100};
    std::string _text = "Text";
    // A font of the registry by name; empty for none.
    std::string _font;
    PlotPointFontStyle _fontStyle = PlotPointFontStyle::Normal;
    int32_t _fontSize = 14;
    Engine::Color _fontColor = Engine::Color::white();
    // Upper-left 0 ... middle-centre 4 ... lower-right 8.
    int32_t _alignment = 4;
    ENGINE_JSON_FIELDS(PlotPointTextActorData, PlotPointBaseActorData, _dimensions, _text, _font, _fontStyle,
                       _fontSize, _fontColor, _alignment)

    static inline Engine::GameObject* prototype = nullptr;

    IPlotPointActor* CreateActor(Engine::Transform* parent) const override;
    std::shared_ptr<IPlotPointActorData> Clone() const override;
};
ENGINE_CLASS(PlotPointTextActorData, PlotPointBaseActorData);

class PlotPointSpeechBubbleActorData : public PlotPointBaseActorData {
public:
    Engine::Vector2 _dimensions{200, 150};
    std::string _text = "Text";
    std::string _font;
    PlotPointFontStyle _fontStyle = PlotPointFontStyle::Normal;
    Engine::Color _fontColor = Engine::Color::black();
    int32_t _alignment = 4;
    bool _flip = false;
    ENGINE_JSON_FIELDS(PlotPointSpeechBubbleActorData, PlotPointBaseActorData, _dimensions, _text, _font, _fontStyle,
                       _fontColor, _alignment, _flip)

    static inline Engine::GameObject* prototype = nullptr;

    IPlotPointActor* CreateActor(Engine::Transform* parent) const override;
    std::shared_ptr<IPlotPointActorData> Clone() const override;
};
ENGINE_CLASS(PlotPointSpeechBubbleActorData, PlotPointBaseActorData);

// ---- Action records

class IPlotPointActionData : public IPlotPointData {
public:
    // A fresh action of the record's kind, initialised with the controller and the listener.
    virtual std::shared_ptr<IPlotPointAction> CreateAction(IPlotPointController* controller,
                                                           std::shared_ptr<IEngineEventListener> listener) const = 0;
};
ENGINE_INTERFACE(IPlotPointActionData, IPlotPointData);

class BasePlotPointActionData : public IPlotPointActionData {
public:
    BasePlotPointActionData() = default;
    explicit BasePlotPointActionData(std::string id) : _id(std::move(id)) {}
    std::string _id;
    ENGINE_JSON_BASE(BasePlotPointActionData, _id)
    const std::string& id() const override { return _id; }
};
ENGINE_CLASS(BasePlotPointActionData, IPlotPointActionData);

class WaitPlotPointActionData : public BasePlotPointActionData {
public:
    using BasePlotPointActionData::BasePlotPointActionData;
    float _seconds = 0;
    ENGINE_JSON_FIELDS(WaitPlotPointActionData, BasePlotPointActionData, _seconds)
    std::shared_ptr<IPlotPointAction> CreateAction(IPlotPointController* controller,
                                                   std::shared_ptr<IEngineEventListener> listener) const override;
};
ENGINE_CLASS(WaitPlotPointActionData, BasePlotPointActionData);

class PanPlotPointActionData : public BasePlotPointActionData {
public:
    using BasePlotPointActionData::BasePlotPointActionData;
    float _seconds = 0;
    Engine::Vector2 _endPosition;
    ENGINE_JSON_FIELDS(PanPlotPointActionData, BasePlotPointActionData, _seconds, _endPosition)
    // A new record with a fresh id.
    static std::shared_ptr<PanPlotPointActionData> Create();
    std::shared_ptr<IPlotPointAction> CreateAction(IPlotPointController* controller,
                                                   std::shared_ptr<IEngineEventListener> listener) const override;
};
ENGINE_CLASS(PanPlotPointActionData, BasePlotPointActionData);

class NextFramePlotPointActionData : public BasePlotPointActionData {
public:
    using BasePlotPointActionData::BasePlotPointActionData;
    ENGINE_JSON_FIELDS(NextFramePlotPointActionData, BasePlotPointActionData)
    std::shared_ptr<IPlotPointAction> CreateAction(IPlotPointController* controller,
                                                   std::shared_ptr<IEngineEventListener> listener) const override;
};
ENGINE_CLASS(NextFramePlotPointActionData, BasePlotPointActionData);

// ---- Frames and sequences

class IPlotPointFrameData : public IPlotPointData {
public:
    virtual const std::vector<std::string>& actionIds() const = 0;
    // Image, then text, then speech-bubble actor records, each in list order.
    virtual std::vector<std::shared_ptr<PlotPointBaseActorData>> actors() const = 0;
};
ENGINE_INTERFACE(IPlotPointFrameData, IPlotPointData);

class PlotPointFrameData : public IPlotPointFrameData {
public:
    // A record with a fresh id and empty lists.
    PlotPointFrameData();
    // A copy with a fresh id: the same scenery and pan position, the action ids, cloned actors.
    static std::shared_ptr<PlotPointFrameData> CopyOf(const PlotPointFrameData& other);
    static std::shared_ptr<PlotPointFrameData> Create() { return std::make_shared<PlotPointFrameData>(); }

    std::string _id;
    // Shown behind the actors; may be empty.
    Engine::AssetRef<Engine::Template> _sceneryTemplate;
    Engine::Vector2 _panPosition;
    std::vector<std::string> _actionIds;
    std::vector<std::shared_ptr<PlotPointImageActorData>> _imageActorData;
    std::vector<std::shared_ptr<PlotPointTextActorData>> _textActorData;
    std::vector<std::shared_ptr<PlotPointSpeechBubbleActorData>> _speechBubbleActorData;
    ENGINE_JSON_BASE(PlotPointFrameData, _id, _sceneryTemplate, _panPosition, _actionIds, _imageActorData,
                     _textActorData, _speechBubbleActorData)

    const std::string& id() const override { return _id; }
    const std::vector<std::string>& actionIds() const override { return _actionIds; }
    std::vector<std::shared_ptr<PlotPointBaseActorData>> actors() const override;

    void SetId(std::string id) { _id = std::move(id); }
    void SetScenery(Engine::AssetRef<Engine::Template> scenery) { _sceneryTemplate = std::move(scenery); }
    void SetPanPosition(Engine::Vector2 position) { _panPosition = position; }
    // Appended to the list of its kind; anything else (or none) is ignored.
    void AddActor(const std::shared_ptr<PlotPointBaseActorData>& actorData);
    void DeleteActor(const std::shared_ptr<PlotPointBaseActorData>& actorData);
    // Inserts at `index` (0 <= index <= count).
    void AddAction(std::string actionId, std::size_t index);
    void ClearActions() { _actionIds.clear(); }
    void ClearActors();
    template <class T>
    static std::vector<std::shared_ptr<T>> CloneActors(const std::vector<std::shared_ptr<T>>& list) {
        std::vector<std::shared_ptr<T>> clones;
        for (const auto& actor : list)
            if (actor) clones.push_back(std::static_pointer_cast<T>(actor->Clone()));
        return clones;
    }
};
ENGINE_CLASS(PlotPointFrameData, IPlotPointFrameData);

class IPlotPointSequenceData : public IPlotPointData {
public:
    virtual const std::vector<std::string>& frameIds() const = 0;
};
ENGINE_INTERFACE(IPlotPointSequenceData, IPlotPointData);

class PlotPointSequenceData : public IPlotPointSequenceData {
public:
    PlotPointSequenceData() = default;
    explicit PlotPointSequenceData(std::string id) : _id(std::move(id)) {}
    // A new record with a fresh id.
    static std::shared_ptr<PlotPointSequenceData> Create();
    // A copy with a fresh id and the same frame ids.
    static std::shared_ptr<PlotPointSequenceData> CopyOf(const PlotPointSequenceData& other);

    std::string _id;
    // Unset until frames are added or set.
    std::optional<std::vector<std::string>> _frameIds;
    ENGINE_JSON_BASE(PlotPointSequenceData, _id, _frameIds)

    const std::string& id() const override { return _id; }
    const std::vector<std::string>& frameIds() const override;
    void SetId(std::string id) { _id = std::move(id); }
    // Inserts at `index` (0 <= index <= count); an unset list becomes a one-element list.
    void AddFrame(std::string frameId, std::size_t index);
    void DeleteFrame(std::size_t index);
    void SetFrames(std::vector<std::string> frameIds) { _frameIds = std::move(frameIds); }
};
ENGINE_CLASS(PlotPointSequenceData, IPlotPointSequenceData);

// ---- Saved record of a collection

class IPlotPointSequenceCollectionSavedData : public virtual ISavedData {
public:
    virtual const std::string& savedId() const = 0;
    virtual const std::vector<std::string>& completedSequenceIds() const = 0;
    // Appended, no duplicate check; the caller saves.
    virtual void AddCompletedSequence(const std::string& sequenceId) = 0;
};
ENGINE_INTERFACE(IPlotPointSequenceCollectionSavedData, ISavedData);

class PlotPointSequenceCollectionSavedData : public BaseSavedData, public IPlotPointSequenceCollectionSavedData {
public:
    PlotPointSequenceCollectionSavedData() = default;
    // Saved under the collection's id as it is.
    PlotPointSequenceCollectionSavedData(std::string collectionId, const IDependencyContainer& container)
        : BaseSavedData(std::move(collectionId), container) {}

    const std::string& savedId() const override { return BaseSavedData::savedId(); }
    const std::vector<std::string>& completedSequenceIds() const override { return _completedSequenceIds; }
    void AddCompletedSequence(const std::string& sequenceId) override { _completedSequenceIds.push_back(sequenceId); }
    void Reset() override {
        _completedSequenceIds.clear();
        Save();
    }

    std::vector<std::string> _completedSequenceIds;
    ENGINE_JSON_FIELDS(PlotPointSequenceCollectionSavedData, BaseSavedData, _completedSequenceIds)
    TICWORK_SAVED_DATA(PlotPointSequenceCollectionSavedData)
};
ENGINE_CLASS(PlotPointSequenceCollectionSavedData, BaseSavedData, IPlotPointSequenceCollectionSavedData);

// ---- Collections and activators

class IPlotPointActivatorData {
public:
    virtual ~IPlotPointActivatorData() = default;
    virtual const std::string& plotPointActivationConditionId() const = 0;
    virtual const std::string& plotPointSequenceId() const = 0;
    // Resolves the sequence and the condition (a missing record throws before anything is
    // started), starts the condition and listens to it.
    virtual void Start(IPlotPointManager* manager, const IPlotPointDataProvider& provider,
                       std::shared_ptr<IEventManager> eventManager, std::shared_ptr<IStage> stage) = 0;
    virtual void Cleanup() = 0;
};
ENGINE_INTERFACE(IPlotPointActivatorData);

class PlotPointActivatorData : public IPlotPointActivatorData {
public:
    PlotPointActivatorData() = default;
    PlotPointActivatorData(std::string conditionId, std::string sequenceId)
        : _plotPointActivationConditionId(std::move(conditionId)), _plotPointSequenceId(std::move(sequenceId)) {}

    std::string _plotPointActivationConditionId;
    std::string _plotPointSequenceId;
    ENGINE_JSON_BASE(PlotPointActivatorData, _plotPointActivationConditionId, _plotPointSequenceId)

    const std::string& plotPointActivationConditionId() const override { return _plotPointActivationConditionId; }
    const std::string& plotPointSequenceId() const override { return _plotPointSequenceId; }
    void Start(IPlotPointManager* manager, const IPlotPointDataProvider& provider,
               std::shared_ptr<IEventManager> eventManager, std::shared_ptr<IStage> stage) override;
    void Cleanup() override;
    // Queues the sequence and lets the condition go: one queueing per start.
    void HandleConditionMet();

    // Run-time, set by Start.
    IPlotPointManager* _plotPointManager = nullptr;
    std::shared_ptr<IPlotPointSequenceData> _sequenceData;
    std::shared_ptr<IPlotPointActivationCondition> _condition;
};
ENGINE_CLASS(PlotPointActivatorData, IPlotPointActivatorData);

class IPlotPointSequenceCollectionData : public IPlotPointData {
public:
    virtual const std::string& associatedStageId() const = 0;
    virtual const std::shared_ptr<IPlotPointSequenceCollectionSavedData>& savedData() const = 0;
    virtual void SetSavedData(std::shared_ptr<IPlotPointSequenceCollectionSavedData> savedData) = 0;
    virtual std::vector<std::shared_ptr<IPlotPointActivatorData>> activators() const = 0;
    virtual bool Contains(const IPlotPointSequenceData& sequence) const = 0;
    virtual bool Contains(const std::string& sequenceId) const = 0;
    // Starts every activator whose sequence the saved record does not list as completed.
    virtual void StartActivators(IPlotPointManager* manager, const IPlotPointDataProvider& provider,
                                 std::shared_ptr<IEventManager> eventManager, std::shared_ptr<IStage> stage) = 0;
    virtual void Cleanup() = 0;
};
ENGINE_INTERFACE(IPlotPointSequenceCollectionData, IPlotPointData);

class PlotPointSequenceCollectionData : public IPlotPointSequenceCollectionData {
public:
    PlotPointSequenceCollectionData() = default;
    explicit PlotPointSequenceCollectionData(std::string id) : _id(std::move(id)) {}
    // Takes over the other collection's id only.
    static std::shared_ptr<PlotPointSequenceCollectionData> CopyOf(const PlotPointSequenceCollectionData& other);

    std::string _id;
    std::string _associatedStageId;
    std::vector<std::shared_ptr<PlotPointActivatorData>> _activators;
    ENGINE_JSON_BASE(PlotPointSequenceCollectionData, _id, _associatedStageId, _activators)

    const std::string& id() const override { return _id; }
    const std::string& associatedStageId() const override { return _associatedStageId; }
    const std::shared_ptr<IPlotPointSequenceCollectionSavedData>& savedData() const override { return _savedData; }
    void SetSavedData(std::shared_ptr<IPlotPointSequenceCollectionSavedData> savedData) override {
        _savedData = std::move(savedData);
    }
    std::vector<std::shared_ptr<IPlotPointActivatorData>> activators() const override;
    bool Contains(const IPlotPointSequenceData& sequence) const override { return Contains(sequence.id()); }
    bool Contains(const std::string& sequenceId) const override;
    void StartActivators(IPlotPointManager* manager, const IPlotPointDataProvider& provider,
                         std::shared_ptr<IEventManager> eventManager, std::shared_ptr<IStage> stage) override;
    void Cleanup() override;

    void SetId(std::string id) { _id = std::move(id); }
    void SetStage(std::string stageId) { _associatedStageId = std::move(stageId); }
    // Replaces the activator of that sequence in place, or appends a new one.
    void AddActivator(std::string conditionId, std::string sequenceId);
    // A new activator at `index` (0 <= index < count).
    void SetActivatorData(std::string conditionId, std::string sequenceId, std::size_t index);

private:
    std::shared_ptr<IPlotPointSequenceCollectionSavedData> _savedData;
};
ENGINE_CLASS(PlotPointSequenceCollectionData, IPlotPointSequenceCollectionData);

// ---- The store

// Dispatched (as its own type, no source entity) after a load added records.
class PlotPointDataAddedEvent : public IEvent {
public:
    PlotPointDataAddedEvent() : _typesToDispatchAs(EventTypes<PlotPointDataAddedEvent>()) {}
    const std::vector<Engine::TypeId>& dispatchAs() const override { return _typesToDispatchAs; }
    void OnReturnToPool() override {}

private:
    std::vector<Engine::TypeId> _typesToDispatchAs;
};
ENGINE_CLASS(PlotPointDataAddedEvent, IEvent);

class IPlotPointDataProvider {
public:
    virtual ~IPlotPointDataProvider() = default;

    // Adds, or replaces, the record under the type and its id; no event.
    template <class T>
    void AddData(const std::shared_ptr<T>& data) {
        AddData(std::shared_ptr<IPlotPointData>(data), Engine::Types::Of<T>());
    }
    // The record of type T with that id, as a T (none when it is not one); missing: throws.
    template <class T>
    std::shared_ptr<T> GetData(const std::string& id) const {
        return std::dynamic_pointer_cast<T>(Find(Engine::Types::Of<T>(), id));
    }
    // One record per id, in the order of the ids; empty ids give an empty list. Missing: throws.
    template <class T>
    std::vector<std::shared_ptr<T>> GetData(const std::vector<std::string>& ids) const {
        std::vector<std::shared_ptr<T>> found;
        for (const auto& record : FindAll(Engine::Types::Of<T>(), ids)) found.push_back(std::dynamic_pointer_cast<T>(record));
        return found;
    }
    // Every record stored under T, in the order they were first added.
    template <class T>
    std::vector<std::shared_ptr<T>> GetAllData() const {
        std::vector<std::shared_ptr<T>> all;
        for (const auto& record : AllOf(Engine::Types::Of<T>())) all.push_back(std::dynamic_pointer_cast<T>(record));
        return all;
    }
    template <class T>
    bool RemoveData(const std::string& id) {
        return RemoveData(Engine::Types::Of<T>(), id);
    }
    template <class T>
    bool RemoveData(const std::shared_ptr<T>& data) {
        return data && RemoveData<T>(data->id());
    }
    template <class T>
    bool RemoveAllData() {
        return RemoveAllData(Engine::Types::Of<T>());
    }

    virtual void SendDataAddedEvent() = 0;
    virtual void Clear() = 0;

    // The workers, keyed by an explicit type.
    virtual void AddData(std::shared_ptr<IPlotPointData> data, Engine::TypeId type) = 0;
    virtual std::shared_ptr<IPlotPointData> Find(Engine::TypeId type, const std::string& id) const = 0;
    virtual std::vector<std::shared_ptr<IPlotPointData>> FindAll(Engine::TypeId type,
                                                                 const std::vector<std::string>& ids) const = 0;
    virtual std::vector<std::shared_ptr<IPlotPointData>> AllOf(Engine::TypeId type) const = 0;
    virtual bool RemoveData(Engine::TypeId type, const std::string& id) = 0;
    virtual bool RemoveAllData(Engine::TypeId type) = 0;
};
ENGINE_INTERFACE(IPlotPointDataProvider);

class PlotPointDataProvider : public IPlotPointDataProvider {
public:
    explicit PlotPointDataProvider(std::shared_ptr<IEventManager> eventManager) : _eventManager(std::move(eventManager)) {}

    using IPlotPointDataProvider::AddData;
    using IPlotPointDataProvider::RemoveAllData;
    using IPlotPointDataProvider::RemoveData;

    void SendDataAddedEvent() override;
    void Clear() override { _plotPointData.clear(); }
    void AddData(std::shared_ptr<IPlotPointData> data, Engine::TypeId type) override;
    std::shared_ptr<IPlotPointData> Find(Engine::TypeId type, const std::string& id) const override;
    std::vector<std::shared_ptr<IPlotPointData>> FindAll(Engine::TypeId type,
                                                         const std::vector<std::string>& ids) const override;
    std::vector<std::shared_ptr<IPlotPointData>> AllOf(Engine::TypeId type) const override;
    bool RemoveData(Engine::TypeId type, const std::string& id) override;
    bool RemoveAllData(Engine::TypeId type) override;

private:
    // One type's records in the order they were first added; a replacement keeps its place.
    using Records = std::vector<std::pair<std::string, std::shared_ptr<IPlotPointData>>>;
    std::shared_ptr<IEventManager> _eventManager;
    std::map<Engine::TypeId, Records> _plotPointData;
};
ENGINE_CLASS(PlotPointDataProvider, IPlotPointDataProvider);

// ---- Assets

// An asset of one plot-point record.
class IPlotPointDataAsset {
public:
    virtual ~IPlotPointDataAsset() = default;
    virtual std::shared_ptr<IPlotPointData> plotPointData() const = 0;
    virtual std::string assetName() const = 0;
};

// The asset class of one record kind: `_data` holds the record, whose id is the asset's.
template <class Record, class Interface>
class PlotPointDataAssetOf : public Brasswick::Core::ObjectData,
                             public IPlotPointDataAsset,
                             public IGuidReferenceableAsset<Interface> {
public:
    std::shared_ptr<Record> _data;
    ENGINE_JSON_FIELDS(PlotPointDataAssetOf, Brasswick::Core::ObjectData, _data)

    std::shared_ptr<IPlotPointData> plotPointData() const override { return _data; }
    std::shared_ptr<Interface> data() const override { return _data; }
    std::string id() const override { return _data ? _data->id() : std::string(); }
    std::string assetName() const override { return Name; }
    const std::shared_ptr<Record>& record() const { return _data; }
    // Stores the record and names the asset after it.
    void SetData(std::shared_ptr<Record> record) {
        _data = std::move(record);
        Name = _data ? _data->id() : std::string();
    }
};

using PlotPointSequenceCollectionDataAssetBase = PlotPointDataAssetOf<PlotPointSequenceCollectionData, IPlotPointSequenceCollectionData>;
class PlotPointSequenceCollectionDataAsset : public PlotPointSequenceCollectionDataAssetBase {
public:
    ENGINE_JSON_FIELDS(PlotPointSequenceCollectionDataAsset, PlotPointSequenceCollectionDataAssetBase)
};
ENGINE_CLASS(PlotPointSequenceCollectionDataAsset, Brasswick::Core::ObjectData);

using PlotPointSequenceDataAssetBase = PlotPointDataAssetOf<PlotPointSequenceData, IPlotPointSequenceData>;
class PlotPointSequenceDataAsset : public PlotPointSequenceDataAssetBase {
public:
    // Holds a record with a fresh id.
    PlotPointSequenceDataAsset();
    ENGINE_JSON_FIELDS(PlotPointSequenceDataAsset, PlotPointSequenceDataAssetBase)
};
ENGINE_CLASS(PlotPointSequenceDataAsset, Brasswick::Core::ObjectData);

using PlotPointFrameDataAssetBase = PlotPointDataAssetOf<PlotPointFrameData, IPlotPointFrameData>;
class PlotPointFrameDataAsset : public PlotPointFrameDataAssetBase {
public:
    // Holds a record with a fresh id.
    PlotPointFrameDataAsset();
    ENGINE_JSON_FIELDS(PlotPointFrameDataAsset, PlotPointFrameDataAssetBase)
};
ENGINE_CLASS(PlotPointFrameDataAsset, Brasswick::Core::ObjectData);

// The assets of action records.
class BasePlotPointActionDataAsset : public Brasswick::Core::ObjectData, public IPlotPointDataAsset {
public:
    virtual std::shared_ptr<IPlotPointActionData> actionData() const = 0;
    std::shared_ptr<IPlotPointData> plotPointData() const override { return actionData(); }
    std::string assetName() const override { return Name; }
    ENGINE_JSON_FIELDS(BasePlotPointActionDataAsset, Brasswick::Core::ObjectData)
};
ENGINE_CLASS(BasePlotPointActionDataAsset, Brasswick::Core::ObjectData);

template <class Record>
class PlotPointActionDataAssetOf : public BasePlotPointActionDataAsset {
public:
    std::shared_ptr<Record> _data;
    ENGINE_JSON_FIELDS(PlotPointActionDataAssetOf, BasePlotPointActionDataAsset, _data)
    std::shared_ptr<IPlotPointActionData> actionData() const override { return _data; }
};

class WaitPlotPointActionDataAsset : public PlotPointActionDataAssetOf<WaitPlotPointActionData> {
public:
    ENGINE_JSON_FIELDS(WaitPlotPointActionDataAsset, PlotPointActionDataAssetOf<WaitPlotPointActionData>)
};
ENGINE_CLASS(WaitPlotPointActionDataAsset, BasePlotPointActionDataAsset);

class PanPlotPointActionDataAsset : public PlotPointActionDataAssetOf<PanPlotPointActionData> {
public:
    // Holds a record with a fresh id.
    PanPlotPointActionDataAsset();
    ENGINE_JSON_FIELDS(PanPlotPointActionDataAsset, PlotPointActionDataAssetOf<PanPlotPointActionData>)
};
ENGINE_CLASS(PanPlotPointActionDataAsset, BasePlotPointActionDataAsset);

class NextFramePlotPointActionDataAsset : public PlotPointActionDataAssetOf<NextFramePlotPointActionData> {
public:
    ENGINE_JSON_FIELDS(NextFramePlotPointActionDataAsset, PlotPointActionDataAssetOf<NextFramePlotPointActionData>)
};
ENGINE_CLASS(NextFramePlotPointActionDataAsset, BasePlotPointActionDataAsset);

// The assets of one collection.
class PlotPointDatabase : public Engine::DataAsset {
public:
    Engine::AssetRef<PlotPointSequenceCollectionDataAsset> _sequenceCollection;
    std::vector<Engine::AssetRef<PlotPointSequenceDataAsset>> _sequences;
    std::vector<Engine::AssetRef<BasePlotPointActivationConditionDataAsset>> _activationConditions;
    std::vector<Engine::AssetRef<PlotPointFrameDataAsset>> _frames;
    std::vector<Engine::AssetRef<BasePlotPointActionDataAsset>> _actions;
    ENGINE_JSON_BASE(PlotPointDatabase, _sequenceCollection, _sequences, _activationConditions, _frames, _actions)

    // The collection's stage; empty without a collection.
    std::string associatedStageId() const;
    // Adds every record under its interface (empty slots skipped), then one data-added event.
    // A database without a collection fails before anything is added.
    void Load(IPlotPointDataProvider& provider) const;
};

} // namespace Ticwork::PlotPoint
