#pragma once
// The tutorial's list of steps, kept in order: a step's place in the list is its type. It
// is saved as JSON in which every object names its class under "$type", so that concrete
// lists and steps come back as themselves; reading accepts only registered tutorial
// classes (TutorialClasses), which keeps stored text from naming any other class.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/Ref.h"
#include "gameplay/TutorialStateItem.h"

namespace Brasswick::Core::Gameplay {

class TutorialService;
class TutorialColliderBase;

class TutorialStateBase {
public:
    using eTutorialStateType = TutorialStateItem::eTutorialStateType;
    using eTutorialStateStatus = TutorialStateItem::eTutorialStateStatus;

    virtual ~TutorialStateBase() = default;

    // In step order; none until created or read.
    std::optional<std::vector<std::shared_ptr<TutorialStateItem>>> States;

    // Injects its services (and its steps'), creates the steps when there are none and has
    // every step report its completion to this list.
    void Initialize();
    // The type of the first active step; None when there is none.
    eTutorialStateType ActiveState() const;
    // Every step complete (true for no steps or no list).
    bool IsTutorialComplete() const;
    // UpdateItem on every active step.
    void UpdateTutorial();
    void Shutdown();
    // Every step back to not started, then the first one active; with no steps nothing
    // happens (logged).
    void Reset();
    // Activates the step of that type; a negative type or Complete does nothing, and a type
    // past the end of the list does nothing (logged).
    void ActivateState(eTutorialStateType type);

    // The tutorial service that saves this list.
    void SetService(TutorialService* service);

    virtual void CreateStates();
    // Saves the tutorial.
    virtual void OnStateComplete(TutorialStateItem& item);

    // The saved form of the list's own fields, the steps apart.
    virtual void WriteFields(Engine::Json::Value& json) const { (void)json; }
    virtual bool ReadFields(const Engine::Json::Value& json, std::string& error) {
        (void)json, (void)error;
        return true;
    }

    static void DeclareInjectedFields(InjectedFields<TutorialStateBase>& fields);

protected:
    Engine::Ref<TutorialService> tutorialService;
    Engine::Ref<GameplayService> gameplayService;
};
ENGINE_CLASS(TutorialStateBase);

// The template's tutorial: the base steps, started by the tutorial colliders units run into.
class TutorialState : public TutorialStateBase {
public:
    // The collider's TapToDrift, AvoidObstacles or CollectGems activates that step; any
    // other value nothing.
    void UserHitCollider(const TutorialColliderBase& collider);
};
ENGINE_CLASS(TutorialState, TutorialStateBase);

// The classes a saved tutorial may name, for lists and for steps.
class TutorialClasses {
public:
    template <class T>
    static bool RegisterList(const std::string& name) {
        return Add(Lists(), name, typeid(T), [] { return std::shared_ptr<TutorialStateBase>(std::make_shared<T>()); });
    }
    template <class T>
    static bool RegisterItem(const std::string& name) {
        return Add(Items(), name, typeid(T), [] { return std::shared_ptr<TutorialStateItem>(std::make_shared<T>()); });
    }

    // The JSON text of the list and its steps, each object with its "$type".
    static std::string Write(const TutorialStateBase& list);
    // The list the text describes; none with `error` when it is not JSON, names a class that
    // is not a tutorial list or step, or holds a field of the wrong kind.
    static std::shared_ptr<TutorialStateBase> Read(const std::string& text, std::string& error);

private:
    template <class Base>
    using Factories = std::map<std::string, std::function<std::shared_ptr<Base>()>, std::less<>>;
    static Factories<TutorialStateBase>& Lists();
    static Factories<TutorialStateItem>& Items();
    static std::map<std::type_index, std::string>& Names();
    template <class Base>
    static bool Add(Factories<Base>& factories, const std::string& name, const std::type_info& type,
                    std::type_identity_t<std::function<std::shared_ptr<Base>()>> create) {
        if (!factories.emplace(name, std::move(create)).second) return false;
        Names().emplace(std::type_index(type), name);
        return true;
    }
    // The registered name of the object's class; the nearest base's name is the caller's fallback.
    static std::string NameOf(const std::type_info& type, const std::string& fallback);
};

} // namespace Brasswick::Core::Gameplay
