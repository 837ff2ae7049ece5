#pragma once
// One step of the arcade levels' tutorial: not started, then active while it runs, then
// complete (which saves the tutorial). Concrete steps extend it with their own update and
// completion rules; this base only keeps its status.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/io/JsonLimits.h"
#include "kernel/InjectAttribute.h"

namespace Brasswick::UI {
class OverlayBase;
class UIService;
} // namespace Brasswick::UI

namespace Brasswick::Core {
class GameplayService;
namespace Objects {
class UnitInstanceBase;
}
} // namespace Brasswick::Core

namespace Brasswick::Core::Gameplay {

class TutorialStateItem {
public:
    // A step's type is also its place in the tutorial's list.
    enum class eTutorialStateType : int32_t { None = -1, TapToDrift = 0, AvoidObstacles = 1, CollectGems = 2, Complete = 3 };
    enum class eTutorialStateStatus : int32_t { NotStarted = 0, Active = 1, Complete = 2 };
    static constexpr const char* CalloutOverlay = "OverlayTutorial";

    virtual ~TutorialStateItem() = default;

    // Set by the tutorial when it starts: what a completed step reports to.
    std::function<void(TutorialStateItem&)> StateCompleteAction;
    eTutorialStateStatus Status = eTutorialStateStatus::NotStarted;

    virtual eTutorialStateType StateType() const { return _stateType; }
    virtual void SetStateType(eTutorialStateType type) { _stateType = type; }
    virtual bool ResetProps() const { return _resetProps; }
    virtual void SetResetProps(bool reset) { _resetProps = reset; }
    // Every frame while the step is active and gameplay runs; nothing here.
    virtual void UpdateItem() {}
    virtual void Activate();
    // Not started again, and its set-up is to be redone.
    virtual void Reset();
    virtual void Shutdown();
    // Complete, then reported (the tutorial saves itself).
    virtual void OnStateComplete();

    bool Initialized() const { return initialized; }
    // The user's unit in the running level; none without one.
    Objects::UnitInstanceBase* UserUnit() const;
    // The tutorial's callout dialog with the texts; its dismissal calls `onClosed`.
    void ShowUICallout(const std::string& title, const std::string& description, std::function<void()> onClosed);

    // The saved form of the step's own fields; subclasses add theirs after the base's.
    virtual void WriteFields(Engine::Json::Value& json) const;
    // False with `error` when a field has the wrong kind.
    virtual bool ReadFields(const Engine::Json::Value& json, std::string& error);

    static void DeclareInjectedFields(InjectedFields<TutorialStateItem>& fields);

protected:
    bool initialized = false;
    Engine::Ref<GameplayService> gameplayService;
    Engine::Ref<UI::UIService> uiService;

private:
    eTutorialStateType _stateType = eTutorialStateType::None;
    bool _resetProps = false;
};
ENGINE_CLASS(TutorialStateItem);

} // namespace Brasswick::Core::Gameplay
