/*
 * Lets a test script the surroundings of cut-scene code by plain assignment: public fields hold
 * the stage, content, cameras and units, and the overrides hand those fields back. Events run
 * synchronously, from Raise through a map of handler lists to the subscribers, while the dispatch
 * override does nothing. The camera stores its targets and changes its own position when told to
 * jump. The gameplay double lends out raw pointers to cameras it shares, so it has to outlive
 * whoever holds them. It also logs its commands in one list, which lets a test check their order
 * across different methods.
 */
#pragma once
// Doubles for the world around cut-scenes: an event bus that only calls
// handlers (no player-state Apply), a stage with a goal counter, the game's
// content, and the gameplay side the cut-scene service drives.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cutscenes/ICindervaleContent.h"
#include "engine/core/Component.h"
#include "gameplay/ICutsceneGameplay.h"
#include "idle/EventManager.h"
#include "idle/EventPools.h"
#include "idle/IContent.h"
#include "idle/IStage.h"
#include "idle/StageData.h"
#include "kernel/BaseBehaviour.h"
#include "tests/support/framework/GoalSlotsSavedData.h"

namespace CutsceneTest {

// Handlers by type and instance; Raise calls the global handlers of exactly T, then T's handlers of the instance.
class FakeEventManager : public Ticwork::IEventManager {
public:
    // Runs the callback before returning, on this very manager; an empty callback is skipped.
    void Load(LoadCallback callback) override {
        if (callback) callback(*this);
    }
    void Cleanup() override {}

    // Handlers get the address of the caller's own event, so what they change in it is visible to
    // the caller afterwards.
    template <class T>
    void Raise(T& event, Ticwork::EventInstance instance = {}) {
        // Global handlers are stored under the default instance. Without the check on the instance
        // below, a raise with no instance would find this same list again and call it twice.
        if (auto global = FindHandlers(Engine::Types::Of<T>(), {})) global->Invoke(&event);
        if (instance)
            if (auto own = FindHandlers(Engine::Types::Of<T>(), instance)) own->Invoke(&event);
    }
    // Handlers subscribed for T (globally, or for the instance).
    template <class T>
    std::size_t Count(Ticwork::EventInstance instance = {}) const {
        // Looks at one list: the count for an instance leaves out the global handlers, and a list
        // that was never made counts as 0.
        auto list = FindHandlers(Engine::Types::Of<T>(), instance);
        return list ? list->Count() : 0;
    }

protected:
    HandlersPtr FindOrAddHandlers(Engine::TypeId type, Ticwork::EventInstance instance, MakeHandlersFn make) override {
        // The bracket operator creates an empty slot for a new key and the next line fills it, so
        // later subscriptions for the same type and instance share one list.
        HandlersPtr& slot = _lists[{type, instance.Address()}];
        if (!slot) slot = make();
        return slot;
    }
    HandlersPtr FindHandlers(Engine::TypeId type, Ticwork::EventInstance instance) const override {
        // A plain lookup adds no entry, so counting or raising leaves the map as it was.
        auto it = _lists.find({type, instance.Address()});
        return it == _lists.end() ? nullptr : it->second;
    }
    void DropInstance(Ticwork::EventInstance instance) override {
        // The map sorts by type first, so the lists of one instance are scattered and the whole
        // map is walked. Erasing returns the next position, which is why the iterator advances by
        // itself only when nothing was erased. A default instance would drop the global lists.
        for (auto it = _lists.begin(); it != _lists.end();)
            it = it->first.second == instance.Address() ? _lists.erase(it) : std::next(it);
    }
    // An event sent this way reaches no handler; tests call Raise instead.
    void DispatchEvent(Engine::TypeId, void*, const std::shared_ptr<Ticwork::IEvent>&, Ticwork::EventInstance) override {}
    Ticwork::IEventPools& Pools() override { return _pools; }

private:
    // The second part of the key is an address used for comparison and not followed, so an entry
    // does not keep its instance alive.
    std::map<std::pair<Engine::TypeId, const void*>, HandlersPtr> _lists;
    Ticwork::EventPools _pools;
};

using FakeStageSavedData = Ticwork::GoalSlotsSavedData;

class FakeStage : public Ticwork::IStage, public std::enable_shared_from_this<FakeStage> {
public:
    // Only the id carries information; the other stage data is empty or zero. Both id methods read
    // it through data, so data must stay non-null if a test replaces it.
    explicit FakeStage(std::string id)
        : data(std::make_shared<Ticwork::StageData>(std::move(id), "", 0, std::vector<std::string>{},
                                                    std::vector<Ticwork::GoalDataSequence>{}, 0, "")) {}
    std::string staticDataId() const override { return data->id(); }
    std::string instanceId() const override { return data->id(); }
    void Cleanup(const std::shared_ptr<Ticwork::IEntityCache>&) override {}
    std::shared_ptr<Ticwork::IModifiableData> modifiableData() const override { return nullptr; }
    std::shared_ptr<Ticwork::IStageData> stageData() const override { return data; }
    std::shared_ptr<Ticwork::IStageSavedData> stageSavedData() const override { return saved; }

    std::shared_ptr<Ticwork::StageData> data;
    std::shared_ptr<FakeStageSavedData> saved = std::make_shared<FakeStageSavedData>();
};

// The framework's content with the game's additions.
class FakeContent : public Ticwork::IContent, public Ticwork::Cindervale::ICindervaleContent {
public:
    explicit FakeContent(std::string id) : id(std::move(id)) {}
    // ICindervaleContent
    std::string contentId() const override { return id; }
    // Set apart from currentStage, which returns null here even while this is true. A test that
    // needs a real stage object overrides currentStage.
    bool hasCurrentStage() const override { return hasStage; }
    // The same field also answers currentStageIndex, so the two indexes cannot differ.
    int32_t absoluteStageIndex() const override { return dayIndex; }
    // Follows from the event id: setting eventId to a non-empty string is what turns this into
    // event content.
    bool isEventContent() const override { return !eventId.empty(); }
    std::string eventSettingsId() const override { return eventId; }
    // IContent
    std::string staticDataId() const override { return id; }
    std::string instanceId() const override { return id; }
    void Cleanup(const std::shared_ptr<Ticwork::IEntityCache>&) override {}
    std::shared_ptr<Ticwork::IContentData> contentData() const override { return nullptr; }
    std::shared_ptr<Ticwork::IContentSavedData> contentSavedData() const override { return nullptr; }
    std::shared_ptr<Ticwork::IStage> currentStage() const override { return nullptr; }
    // The interface returns a reference, so the empty list has to be a member that outlives the
    // call.
    const std::vector<std::shared_ptr<Ticwork::ICollectorEntity>>& collectorEntities() const override { return _none; }
    std::string nextStageId() const override { return {}; }
    std::string currentStageId() const override { return {}; }
    int32_t currentStageIndex() const override { return dayIndex; }
    // The stage and ascension calls change nothing, so a test moves the day on by writing dayIndex
    // itself.
    void Initialize() override {}
    void BeginStage(std::shared_ptr<Ticwork::IStage>) override {}
    void EndStage() override {}
    void BeginAscension() override {}
    void EndAscension(double) override {}
    void AdvanceStage() override {}
    void Ascend() override {}

    std::string id;
    std::string eventId;
    bool hasStage = true;
    int32_t dayIndex = 0;

private:
    std::vector<std::shared_ptr<Ticwork::ICollectorEntity>> _none;
};

// A camera that jumps to its move target when told (and glides nowhere by itself).
class FakeCamera : public ICutsceneCamera {
public:
    explicit FakeCamera(const std::string& name) : object(Engine::GameObject::Create(name)) {}
    Engine::Transform* cameraTransform() const override { return object->transform(); }
    void SetDefaultTargetObject(Engine::Transform* target) override { defaultTarget = target; }
    // Stores the target and offset without moving the camera; the position changes at the next
    // jump.
    void SetMoveTargetObject(Engine::Transform* target, const Engine::Vector3& offset) override {
        moveTarget = target;
        moveOffset = offset;
    }
    // Clears the offset too, or the camera would stand beside the default target by the last
    // offset. With no default target the camera is left without a move target.
    void ResetToDefaultMoveTarget() override {
        moveTarget = defaultTarget;
        moveOffset = {};
    }
    void MoveDefaultTargetObject(const Engine::Vector3& position) override {
        if (defaultTarget != nullptr) defaultTarget->SetPosition(position);
    }
    // Keeps the camera's own depth: a target at (3, 4, 0) with offset (1, 0, 0) puts a camera at z
    // -10 on (4, 4, -10). The flag makes no difference here.
    void JumpToMoveTarget(bool) override {
        const Engine::Vector3 point = TargetPoint();
        object->transform()->SetPosition({point.x, point.y, object->transform()->position().z});
    }
    bool IsAtTarget(float tolerance) const override {
        Engine::Vector3 point = TargetPoint();
        // Takes the camera's depth so that only x and y count. From (0, 0) to a point at (3, 4)
        // the distance is 5, which a tolerance of 5 refuses and 5.1 accepts, since the comparison
        // is strict.
        point.z = object->transform()->position().z;
        return Engine::Vector3::Distance(point, object->transform()->position()) < tolerance;
    }
    // Worked out on each call, so a target that has moved is followed by the next jump. Without a
    // target it is the camera's own place, which makes a jump change nothing.
    Engine::Vector3 TargetPoint() const {
        return moveTarget != nullptr ? moveTarget->position() + moveOffset : object->transform()->position();
    }

    Engine::GameObject* object;
    Engine::Transform* defaultTarget = nullptr;
    Engine::Transform* moveTarget = nullptr;
    Engine::Vector3 moveOffset;
};

// Writes down what the cut-scene service asked of the gameplay side.
class FakeGameplay : public Engine::ComponentImpl<FakeGameplay, Brasswick::Core::BaseBehaviour>, public ICutsceneGameplay {
public:
    void SetNISGameplayState(bool nis) override {
        // Holds 7 after true and 2 after false, and 0 until the first call, so a test can tell
        // that no state was ever set.
        state = nis ? 7 : 2;
        calls.push_back(nis ? "state NIS" : "state Active");
    }
    void SetAllowScroll(bool allow) override {
        allowScroll = allow;
        calls.push_back(allow ? "scroll on" : "scroll off");
    }
    void BeginCinematicCamera() override { calls.push_back("begin camera"); }
    void ResetCameraMoveSpeed() override { calls.push_back("reset speed"); }
    void EndCinematicCamera() override { calls.push_back("end camera"); }
    void SetCommandersActive(bool active) override { calls.push_back(active ? "show commanders" : "hide commanders"); }

    // Null until the test assigns a camera; the pointer stays good only while the shared pointer
    // behind it is held.
    ICutsceneCamera* GameplayCamera() override { return gameplayCamera.get(); }
    ICutsceneCamera* CinematicCamera() override { return cinematicCamera.get(); }
    Engine::Transform* CameraTargetObject() override { return cameraTarget; }
    Engine::Transform* NISParent() override { return nisParent; }
    // Hands out a copy of the list, so later changes to units do not reach a caller that already
    // has one.
    std::vector<Engine::GameObject*> SpawnedUnitObjects() override { return units; }
    Engine::Component* ChoreographerComponent() override { return choreographer; }
    Engine::Component* ActiveLevelComponent() override { return level; }

    std::shared_ptr<FakeCamera> gameplayCamera;
    std::shared_ptr<FakeCamera> cinematicCamera;
    Engine::Transform* cameraTarget = nullptr;
    Engine::Transform* nisParent = nullptr;
    std::vector<Engine::GameObject*> units;
    Engine::Component* choreographer = nullptr;
    Engine::Component* level = nullptr;
    int state = 0;
    bool allowScroll = true;
    std::vector<std::string> calls;
};
ENGINE_CLASS(FakeGameplay, Brasswick::Core::BaseBehaviour, ICutsceneGameplay);

} // namespace CutsceneTest
