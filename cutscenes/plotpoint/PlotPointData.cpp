/*
 * Builds, copies, edits and stores the records of illustrated sequences and turns them into live
 * objects. PlotPointDatabase::Load puts the records of its assets into a PlotPointDataProvider,
 * keyed by interface type and id; activators then resolve their sequence and condition there and
 * queue the sequence once the condition is met. Actor records instantiate their kind's template
 * and hand themselves to the new actor, and action records do the same for actions. A lookup by id
 * throws when nothing matches, while listing and removal answer with an empty list or false.
 */
#include "cutscenes/plotpoint/PlotPointData.h"

#include <algorithm>

#include "cutscenes/plotpoint/PlotPointActors.h"
#include "cutscenes/plotpoint/PlotPointPlayback.h"
#include "engine/core/GameObject.h"
#include "engine/core/Guid.h"
#include "engine/core/Log.h"
#include "idle/EventManager.h"

namespace Ticwork::PlotPoint {

namespace {

// A copy of the kind's template under `parent`, its actor of the kind set with `data`.
// The record itself when a frame holds it, else a copy.
std::shared_ptr<PlotPointBaseActorData> Shared(const PlotPointBaseActorData& data) {
    // The weak pointer is empty when no shared_ptr owns the record, as for one on the stack; the
    // actor then gets a clone it can keep. Otherwise the actor shares the frame's own record, so
    // later edits of that record are edits of what the actor holds.
    std::weak_ptr<const PlotPointBaseActorData> weak = data.weak_from_this();
    if (auto held = weak.lock()) return std::const_pointer_cast<PlotPointBaseActorData>(held);
    return std::static_pointer_cast<PlotPointBaseActorData>(data.Clone());
}

// Null comes back, with an error logged, when the kind has no template or the template lacks the
// Actor component, so callers have to check the result.
template <class Actor>
IPlotPointActor* InstantiateActor(const Engine::GameObject* prototype, Engine::Transform* parent,
                                  const std::shared_ptr<PlotPointBaseActorData>& data) {
    if (prototype == nullptr) {
        Engine::Log::Error("[PlotPoint] No actor template to show a record of this kind");
        return nullptr;
    }
    Engine::GameObject* copy = Engine::GameObject::Instantiate(*prototype, parent, false);
    auto* actor = copy->GetComponent<Actor>();
    if (actor == nullptr) {
        Engine::Log::Error("[PlotPoint] The actor template " + prototype->name() + " has no actor of its kind");
        return nullptr;
    }
    actor->Set(data);
    return actor;
}

template <class T>
void InsertAt(std::vector<T>& list, T value, std::size_t index) {
    // An index equal to the size appends: a list of 3 takes 0 to 3, and 4 throws before anything
    // is inserted.
    if (index > list.size())
        throw std::out_of_range("Index " + std::to_string(index) + " is past the end of a list of " +
                                std::to_string(list.size()));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), std::move(value));
}

} // namespace

const char* LayerName(PlotPointLayer layer) {
    switch (layer) {
    case PlotPointLayer::Background: return "Background";
    case PlotPointLayer::Midground: return "Midground";
    case PlotPointLayer::Foreground: return "Foreground";
    case PlotPointLayer::Overlay: return "Overlay";
    }
    // Reached by a number outside the enum, such as 7 cast to PlotPointLayer. With no default case
    // above, compilers can warn when a new layer is left out of the switch.
    return "Unknown";
}

// ---- Actor records

void PlotPointBaseActorData::CloneBaseValues(PlotPointBaseActorData& target) const {
    // Only the placement is written; what belongs to the target's kind, such as its text or
    // sprite, stays as it was.
    target._position = _position;
    target._scale = _scale;
    target._rotation = _rotation;
    target._layer = _layer;
    target._layerOffset = _layerOffset;
}

// The static prototype belongs to this record class, so each kind needs its own set before its
// first actor is created.
IPlotPointActor* PlotPointImageActorData::CreateActor(Engine::Transform* parent) const {
    return InstantiateActor<PlotPointImageActor>(prototype, parent, Shared(*this));
}

// Copying does not carry over the owner behind enable_shared_from_this, so the clone gets its own
// and Shared finds the clone, not the source.
std::shared_ptr<IPlotPointActorData> PlotPointImageActorData::Clone() const {
    return std::make_shared<PlotPointImageActorData>(*this);
}

IPlotPointActor* PlotPointTextActorData::CreateActor(Engine::Transform* parent) const {
    return InstantiateActor<PlotPointTextActor>(prototype, parent, Shared(*this));
}

std::shared_ptr<IPlotPointActorData> PlotPointTextActorData::Clone() const {
    return std::make_shared<PlotPointTextActorData>(*this);
}

IPlotPointActor* PlotPointSpeechBubbleActorData::CreateActor(Engine::Transform* parent) const {
    return InstantiateActor<PlotPointSpeechBubbleActor>(prototype, parent, Shared(*this));
}

std::shared_ptr<IPlotPointActorData> PlotPointSpeechBubbleActorData::Clone() const {
    return std::make_shared<PlotPointSpeechBubbleActorData>(*this);
}

// ---- Action records

namespace {

// Actions are default-constructed and receive everything through Initialize, so an Action type
// needs a default constructor and is not ready before that call.
template <class Action, class Data>
std::shared_ptr<IPlotPointAction> MakeAction(const Data& data, IPlotPointController* controller,
                                             std::shared_ptr<IEngineEventListener> listener) {
    auto action = std::make_shared<Action>();
    // The record is held by its asset or the store; a loose one is copied.
    std::shared_ptr<const Data> shared = data.template SharedAs<Data>();
    if (!shared) shared = std::make_shared<const Data>(data);
    action->Initialize(controller, std::move(listener), shared);
    return action;
}

} // namespace

std::shared_ptr<IPlotPointAction> WaitPlotPointActionData::CreateAction(
    IPlotPointController* controller, std::shared_ptr<IEngineEventListener> listener) const {
    return MakeAction<WaitPlotPointAction>(*this, controller, std::move(listener));
}

std::shared_ptr<PanPlotPointActionData> PanPlotPointActionData::Create() {
    return std::make_shared<PanPlotPointActionData>(Engine::Guid::NewText());
}

std::shared_ptr<IPlotPointAction> PanPlotPointActionData::CreateAction(
    IPlotPointController* controller, std::shared_ptr<IEngineEventListener> listener) const {
    return MakeAction<PanPlotPointAction>(*this, controller, std::move(listener));
}

std::shared_ptr<IPlotPointAction> NextFramePlotPointActionData::CreateAction(
    IPlotPointController* controller, std::shared_ptr<IEngineEventListener> listener) const {
    return MakeAction<NextFramePlotPointAction>(*this, controller, std::move(listener));
}

// ---- Frames and sequences

PlotPointFrameData::PlotPointFrameData() : _id(Engine::Guid::NewText()) {}

std::shared_ptr<PlotPointFrameData> PlotPointFrameData::CopyOf(const PlotPointFrameData& other) {
    // The constructor has already given the copy its fresh id, so _id is deliberately absent from
    // the assignments below. Actor records are cloned and can be edited apart, but the action ids
    // still name the same action records as the source.
    auto copy = std::make_shared<PlotPointFrameData>();
    copy->_sceneryTemplate = other._sceneryTemplate;
    copy->_panPosition = other._panPosition;
    copy->_actionIds = other._actionIds;
    copy->_imageActorData = CloneActors(other._imageActorData);
    copy->_textActorData = CloneActors(other._textActorData);
    copy->_speechBubbleActorData = CloneActors(other._speechBubbleActorData);
    return copy;
}

// The list is new on each call but its records are the frame's own, so changing an entry changes
// the frame. With 2 images, 1 text and 3 bubbles, the images are at 0 and 1, the text at 2 and the
// bubbles at 3 to 5.
std::vector<std::shared_ptr<PlotPointBaseActorData>> PlotPointFrameData::actors() const {
    std::vector<std::shared_ptr<PlotPointBaseActorData>> all;
    all.reserve(_imageActorData.size() + _textActorData.size() + _speechBubbleActorData.size());
    all.insert(all.end(), _imageActorData.begin(), _imageActorData.end());
    all.insert(all.end(), _textActorData.begin(), _textActorData.end());
    all.insert(all.end(), _speechBubbleActorData.begin(), _speechBubbleActorData.end());
    return all;
}

void PlotPointFrameData::AddActor(const std::shared_ptr<PlotPointBaseActorData>& actorData) {
    // A null pointer fails all three casts and so falls through. Duplicates are not checked: a
    // record added twice is listed twice.
    if (auto image = std::dynamic_pointer_cast<PlotPointImageActorData>(actorData))
        _imageActorData.push_back(image);
    else if (auto text = std::dynamic_pointer_cast<PlotPointTextActorData>(actorData))
        _textActorData.push_back(text);
    else if (auto bubble = std::dynamic_pointer_cast<PlotPointSpeechBubbleActorData>(actorData))
        _speechBubbleActorData.push_back(bubble);
}

void PlotPointFrameData::DeleteActor(const std::shared_ptr<PlotPointBaseActorData>& actorData) {
    // Matches by identity, not by content: a clone with equal values stays, while a record listed
    // twice loses both entries.
    auto erase = [&](auto& list) {
        list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& entry) { return entry == actorData; }),
                   list.end());
    };
    erase(_imageActorData);
    erase(_textActorData);
    erase(_speechBubbleActorData);
}

void PlotPointFrameData::AddAction(std::string actionId, std::size_t index) { InsertAt(_actionIds, std::move(actionId), index); }

void PlotPointFrameData::ClearActors() {
    _imageActorData.clear();
    _textActorData.clear();
    _speechBubbleActorData.clear();
}

std::shared_ptr<PlotPointSequenceData> PlotPointSequenceData::Create() {
    return std::make_shared<PlotPointSequenceData>(Engine::Guid::NewText());
}

std::shared_ptr<PlotPointSequenceData> PlotPointSequenceData::CopyOf(const PlotPointSequenceData& other) {
    auto copy = Create();
    // An unset list stays unset in the copy. The ids are copied, not the frames, so both sequences
    // show the same frame records.
    copy->_frameIds = other._frameIds;
    return copy;
}

const std::vector<std::string>& PlotPointSequenceData::frameIds() const {
    // The static empty list gives the returned reference something lasting to refer to while
    // _frameIds is unset.
    static const std::vector<std::string> none;
    return _frameIds ? *_frameIds : none;
}

void PlotPointSequenceData::AddFrame(std::string frameId, std::size_t index) {
    // The list must exist before InsertAt can work on it; on a list that was unset, 0 is the only
    // index accepted.
    if (!_frameIds) _frameIds.emplace();
    InsertAt(*_frameIds, std::move(frameId), index);
}

void PlotPointSequenceData::DeleteFrame(std::size_t index) {
    // Unlike AddFrame, the index must name an existing entry: a list of 3 takes 0 to 2. Deleting
    // the last frame leaves a set but empty list, not an unset one.
    if (!_frameIds || index >= _frameIds->size()) throw std::out_of_range("No frame at index " + std::to_string(index));
    _frameIds->erase(_frameIds->begin() + static_cast<std::ptrdiff_t>(index));
}

// ---- Collections and activators

void PlotPointActivatorData::Start(IPlotPointManager* manager, const IPlotPointDataProvider& provider,
                                   std::shared_ptr<IEventManager> eventManager, std::shared_ptr<IStage> stage) {
    _plotPointManager = manager;
    // The record is kept, not just its id, so if the store replaces the sequence later, this
    // activator still queues the one found here until it is started again.
    _sequenceData = provider.GetData<IPlotPointSequenceData>(_plotPointSequenceId);
    std::shared_ptr<IPlotPointActivationConditionData> conditionData =
        provider.GetData<IPlotPointActivationConditionData>(_plotPointActivationConditionId);
    _condition = conditionData ? conditionData->CreateCondition() : nullptr;
    // With no condition nothing could trigger the sequence, so the activator stays idle; Cleanup
    // accepts the null condition.
    if (!_condition) return;
    _condition->Start(std::move(eventManager), std::move(stage));
    _condition->AddOnConditionMet(Engine::MakeDelegate(this, &PlotPointActivatorData::HandleConditionMet));
}

void PlotPointActivatorData::HandleConditionMet() {
    if (_plotPointManager != nullptr) _plotPointManager->QueueSequence(_sequenceData);
    // Kept until the report has returned.
    std::shared_ptr<IPlotPointActivationCondition> condition = _condition;
    if (condition) condition->Cleanup();
}

void PlotPointActivatorData::Cleanup() {
    // HandleConditionMet leaves _condition set, so a condition that has fired is cleaned up again
    // here; its Cleanup has to accept a second call.
    if (std::shared_ptr<IPlotPointActivationCondition> condition = _condition) condition->Cleanup();
}

std::shared_ptr<PlotPointSequenceCollectionData> PlotPointSequenceCollectionData::CopyOf(
    const PlotPointSequenceCollectionData& other) {
    return std::make_shared<PlotPointSequenceCollectionData>(other._id);
}

std::vector<std::shared_ptr<IPlotPointActivatorData>> PlotPointSequenceCollectionData::activators() const {
    // The braces select the range constructor, which converts each pointer to the interface type.
    // Null slots are carried along, so callers must check the entries.
    return {_activators.begin(), _activators.end()};
}

bool PlotPointSequenceCollectionData::Contains(const std::string& sequenceId) const {
    // Membership is decided by the activators, not by the store: a loaded sequence without an
    // activator here does not count as contained.
    return std::any_of(_activators.begin(), _activators.end(),
                       [&](const auto& activator) { return activator && activator->plotPointSequenceId() == sequenceId; });
}

void PlotPointSequenceCollectionData::StartActivators(IPlotPointManager* manager, const IPlotPointDataProvider& provider,
                                                      std::shared_ptr<IEventManager> eventManager,
                                                      std::shared_ptr<IStage> stage) {
    for (const auto& activator : _activators) {
        if (!activator) continue;
        // The saved record has to be set before this runs, since without it completed sequences
        // start too. With A and B completed and activators for A, C and B, only C's is started.
        if (_savedData) {
            const auto& completed = _savedData->completedSequenceIds();
            if (std::find(completed.begin(), completed.end(), activator->plotPointSequenceId()) != completed.end())
                continue;
        }
        // The shared pointers are copied, not moved, because the next activator needs them as
        // well. If a missing record makes this throw, the activators before it stay started and
        // the later ones are not reached.
        activator->Start(manager, provider, eventManager, stage);
    }
}

void PlotPointSequenceCollectionData::Cleanup() {
    // An activator that was never started holds no condition, so cleaning it up has no effect.
    for (const auto& activator : _activators)
        if (activator) activator->Cleanup();
}

void PlotPointSequenceCollectionData::AddActivator(std::string conditionId, std::string sequenceId) {
    // The strings are moved inside the loop only right before returning, so the append below still
    // finds both intact when no activator matched.
    for (auto& activator : _activators) {
        if (activator && activator->plotPointSequenceId() == sequenceId) {
            activator = std::make_shared<PlotPointActivatorData>(std::move(conditionId), std::move(sequenceId));
            return;
        }
    }
    _activators.push_back(std::make_shared<PlotPointActivatorData>(std::move(conditionId), std::move(sequenceId)));
}

void PlotPointSequenceCollectionData::SetActivatorData(std::string conditionId, std::string sequenceId, std::size_t index) {
    // Replaces by position without comparing sequences, so two slots can end up with the same
    // sequence; AddActivator would then replace just the first of them.
    if (index >= _activators.size()) throw std::out_of_range("No activator at index " + std::to_string(index));
    _activators[index] = std::make_shared<PlotPointActivatorData>(std::move(conditionId), std::move(sequenceId));
}

// ---- The store

void PlotPointDataProvider::SendDataAddedEvent() {
    if (!_eventManager) return;
    if (std::shared_ptr<PlotPointDataAddedEvent> added = _eventManager->Get<PlotPointDataAddedEvent>())
        _eventManager->Dispatch(added);
}

// The key is copied from the record's id at this moment, so calling SetId on a stored record does
// not move it: it is still found under the old id. Adding b again to a, b, c keeps that order and
// swaps only b's record.
void PlotPointDataProvider::AddData(std::shared_ptr<IPlotPointData> data, Engine::TypeId type) {
    if (!data) return;
    Records& records = _plotPointData[type];
    const std::string& id = data->id();
    for (auto& [key, record] : records) {
        if (key == id) {
            record = std::move(data);
            return;
        }
    }
    records.emplace_back(id, std::move(data));
}

// The type must be the one the record was added under: a frame stored as IPlotPointFrameData is
// not found as PlotPointFrameData. The search is linear in the records of that type.
std::shared_ptr<IPlotPointData> PlotPointDataProvider::Find(Engine::TypeId type, const std::string& id) const {
    auto found = _plotPointData.find(type);
    if (found != _plotPointData.end())
        for (const auto& [key, record] : found->second)
            if (key == id) return record;
    throw PlotPointDataNotFoundException(std::string(type.Name()) + " with ID " + id + " could not be found");
}

std::vector<std::shared_ptr<IPlotPointData>> PlotPointDataProvider::FindAll(Engine::TypeId type,
                                                                            const std::vector<std::string>& ids) const {
    std::vector<std::shared_ptr<IPlotPointData>> found;
    // Tested before the type, so asking for no ids succeeds even in an empty store.
    if (ids.empty()) return found;
    if (_plotPointData.find(type) == _plotPointData.end())
        throw PlotPointDataNotFoundException("No Plot Point Data of type " + std::string(type.Name()) + " could be found");
    found.reserve(ids.size());
    // All or nothing: the first unknown id throws and the records found so far are dropped. An id
    // given twice yields its record twice.
    for (const std::string& id : ids) found.push_back(Find(type, id));
    return found;
}

std::vector<std::shared_ptr<IPlotPointData>> PlotPointDataProvider::AllOf(Engine::TypeId type) const {
    std::vector<std::shared_ptr<IPlotPointData>> all;
    auto found = _plotPointData.find(type);
    // A type never stored is a normal answer here, not an error as in FindAll.
    if (found == _plotPointData.end()) return all;
    for (const auto& [key, record] : found->second) all.push_back(record);
    return all;
}

bool PlotPointDataProvider::RemoveData(Engine::TypeId type, const std::string& id) {
    auto found = _plotPointData.find(type);
    if (found == _plotPointData.end()) return false;
    Records& records = found->second;
    for (auto it = records.begin(); it != records.end(); ++it) {
        if (it->first == id) {
            // Erasing invalidates the iterator, hence the immediate return; ids are unique within
            // a type, so there is no second match to look for. The type's list remains even when
            // it is now empty.
            records.erase(it);
            return true;
        }
    }
    return false;
}

bool PlotPointDataProvider::RemoveAllData(Engine::TypeId type) { return _plotPointData.erase(type) != 0; }

// ---- Assets

PlotPointSequenceDataAsset::PlotPointSequenceDataAsset() { _data = PlotPointSequenceData::Create(); }

// The record is assigned directly, not through SetData, so the asset's Name is not set to the new
// id here.
PlotPointFrameDataAsset::PlotPointFrameDataAsset() { _data = PlotPointFrameData::Create(); }

PanPlotPointActionDataAsset::PanPlotPointActionDataAsset() { _data = PanPlotPointActionData::Create(); }

std::string PlotPointDatabase::associatedStageId() const {
    const PlotPointSequenceCollectionDataAsset* collection = _sequenceCollection.Get();
    return collection != nullptr && collection->record() ? collection->record()->associatedStageId() : std::string();
}

void PlotPointDatabase::Load(IPlotPointDataProvider& provider) const {
    const PlotPointSequenceCollectionDataAsset* collection = _sequenceCollection.Get();
    // Checked before the first AddData so that a failing load leaves the store as it was.
    if (collection == nullptr || !collection->record())
        throw std::invalid_argument("The plot point database names no sequence collection");
    // The explicit template argument files the record under its interface. Deduced from record(),
    // the key would be the concrete class, and lookups by interface would miss it.
    provider.AddData<IPlotPointSequenceCollectionData>(collection->record());
    // Two assets whose records share an id end up as one entry, with the later asset's record in
    // the earlier one's place.
    for (const auto& sequence : _sequences)
        if (sequence && sequence->record()) provider.AddData<IPlotPointSequenceData>(sequence->record());
    for (const auto& condition : _activationConditions) {
        if (!condition || condition->data() == nullptr) continue;
        // The record lives in its asset: the store shares the asset.
        auto record = std::shared_ptr<IPlotPointActivationConditionData>(
            condition.shared(), const_cast<BasePlotPointActivationConditionData*>(condition->data()));
        // The aliasing pointer counts as an owner of the asset but points at the record inside it,
        // so the record stays alive for as long as the store holds this entry.
        provider.AddData<IPlotPointActivationConditionData>(record);
    }
    for (const auto& frame : _frames)
        if (frame && frame->record()) provider.AddData<IPlotPointFrameData>(frame->record());
    for (const auto& action : _actions)
        if (action && action->actionData()) provider.AddData<IPlotPointActionData>(action->actionData());
    // Sent once and last, so a listener that follows ids from sequences to frames to actions can
    // find records of every kind.
    provider.SendDataAddedEvent();
}

ENGINE_DATA_ASSET(PlotPointSequenceCollectionDataAsset);
ENGINE_DATA_ASSET(PlotPointSequenceDataAsset);
ENGINE_DATA_ASSET(PlotPointFrameDataAsset);
ENGINE_DATA_ASSET(WaitPlotPointActionDataAsset);
ENGINE_DATA_ASSET(PanPlotPointActionDataAsset);
ENGINE_DATA_ASSET(NextFramePlotPointActionDataAsset);
ENGINE_DATA_ASSET(PlotPointDatabase);

} // namespace Ticwork::PlotPoint
