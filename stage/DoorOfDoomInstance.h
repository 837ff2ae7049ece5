#pragma once
// The stage's door of doom: a locked door whose look follows the lock state kept in the user
// record (DragonUserData::LockState). Its skeleton comes from the rig "DoorOfDoom" and its
// tapping hand from the rig "HandPoint" (archive "rigs"). Each lock state has a set of
// animation names (DoorAnimMap); a one-shot animation falls back to the state's idle loop.
// The cut-scenes set the state, play the animations, show the hand and wait for the tap;
// tapping the overgrown door plays the resting realm's reveal.
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "cutscenes/tasks/CutsceneCollaborators.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/animation/Timeline.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/LocalEvent.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/io/JsonRecord.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "kernel/BaseBehaviour.h"
#include "kernel/InjectAttribute.h"

namespace Brasswick::Core {
class IRigsService;
}

namespace Cindervale {

class CindervaleGameplayService;
class CindervaleUserService;

// The animation names of one lock state.
struct DoorStateAnim {
    std::string IdleAnimation;
    std::string TappedAnimation;
    std::string LockBreakAnimation;
    std::string OpenDoorAnimation;
    std::string CloseDoorAnimation;
    // How many locks the state shows (for the designers; the door does not read it).
    int LockCount = 0;
    ENGINE_JSON_BASE(DoorStateAnim, IdleAnimation, TappedAnimation, LockBreakAnimation, OpenDoorAnimation,
                     CloseDoorAnimation, LockCount)
};

// Lock state names ("ThreeLocks", "Overgrown", ...); "None" for an unknown value.
std::string LockStateName(IDoorOfDoom::LockState state);
std::optional<IDoorOfDoom::LockState> ParseLockState(std::string_view name);

class DoorOfDoomInstance : public Engine::ComponentImpl<DoorOfDoomInstance, Brasswick::Core::BaseBehaviour>,
                           public IDoorOfDoom {
public:
    static constexpr const char* DoorRigName = "DoorOfDoom";
    static constexpr const char* HandRigName = "HandPoint";

    // Raised when the door is tapped.
    Engine::LocalEvent<void()> OnDoorTapped;

    // Template-set.
    Engine::Ref<Engine::Transform> handPointParent;
    std::map<LockState, DoorStateAnim> DoorAnimMap;
    Engine::Ref<Engine::Timeline> ShowTapHandDirector;
    Engine::Ref<Engine::Timeline> HideTapHandDirector;
    // The door's world-space canvas and the button on it that takes the tap.
    Engine::Ref<Engine::Canvas> UICanvas;
    Engine::Ref<Engine::Button> DoorButton;
    std::string PromotionSortingLayerName = "GameplayOverlay";
    std::string DemotionSortingLayerName = "Gameplay";
    std::string DemotionSortingLayerUIName = "GameplayUI";

    ENGINE_JSON_BASE(DoorOfDoomInstance, handPointParent, DoorAnimMap, ShowTapHandDirector, HideTapHandDirector,
                     UICanvas, DoorButton, PromotionSortingLayerName, DemotionSortingLayerName,
                     DemotionSortingLayerUIName)

    // Loads both rigs (awaited), gathers the renderers and shows the user record's lock state.
    Engine::Task<void> Initialize();
    // The state becomes active, its idle loop plays and the user record keeps it (saved).
    void SetState(LockState state) override;
    void SetAnimation(StateType type) override;
    void SetIdle() { SetAnimation(StateType::Idle); }
    void SetLockBreak() { SetAnimation(StateType::LockBreak); }
    // The door's tap: the tapped animation, OnDoorTapped, and on the overgrown door the
    // resting realm's reveal, after which the camera comes back to the door.
    Engine::Task<void> DoorSelected();
    void ShowTapHint(bool show) override;
    // Lifts the door above the darkened world (promote) or puts it back.
    void SetSortingLayer(bool promote);

    Engine::Transform* DoorTransform() override { return transform(); }
    Engine::LocalEvent<void()>& DoorTapped() override { return OnDoorTapped; }

    LockState ActiveState() const { return activeState; }
    Engine::SkeletonAnimation* Skeleton() const { return skeleton.Get(); }
    Engine::GameObject* HandPoint() const { return handPoint.Get(); }
    const std::vector<Engine::Ref<Engine::Renderer>>& Renderers() const { return renderers; }
    // The tap being answered (the reveal it may play included).
    const Engine::Task<void>& Selection() const { return selection; }

    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<DoorOfDoomInstance>& fields);

private:
    void OnButtonClicked();

    LockState activeState = LockState::None;
    Engine::Ref<Engine::SkeletonAnimation> skeleton;
    Engine::Ref<Engine::GameObject> handPoint;
    std::vector<Engine::Ref<Engine::Renderer>> renderers;
    Engine::Task<void> selection;
    bool buttonBound = false;

    std::shared_ptr<CindervaleUserService> userService;
    std::shared_ptr<Brasswick::Core::IRigsService> rigsService;
    Engine::Ref<CindervaleGameplayService> gameplayService;
};
ENGINE_CLASS(DoorOfDoomInstance, Brasswick::Core::BaseBehaviour, IDoorOfDoom);

} // namespace Cindervale

namespace nlohmann {

// The door's animation table as templates write it: keyed by lock state name,
// {"ThreeLocks": {"IdleAnimation": "ThreeLocks_Idle", ...}}.
template <class T>
struct adl_serializer<std::map<Cindervale::IDoorOfDoom::LockState, T>, void> {
    using Table = std::map<Cindervale::IDoorOfDoom::LockState, T>;

    static void to_json(::Engine::Json::Value& json, const Table& table) {
        json = ::Engine::Json::Value::object();
        for (const auto& [state, entry] : table) json[Cindervale::LockStateName(state)] = ::Engine::Json::ToJson(entry);
    }
    static void from_json(const ::Engine::Json::Value& json, Table& table) {
        if (!json.is_object()) throw std::invalid_argument("expected an object of lock states");
        Table read;
        for (auto it = json.begin(); it != json.end(); ++it) {
            const auto state = Cindervale::ParseLockState(it.key());
            if (!state) throw std::invalid_argument("'" + it.key() + "' is no lock state");
            T entry{};
            const ::Engine::Json::JsonResult result = ::Engine::Json::FromJson(entry, it.value());
            if (!result) throw std::invalid_argument("'" + it.key() + "': " + result.error);
            read.insert_or_assign(*state, std::move(entry));
        }
        table = std::move(read);
    }
};

} // namespace nlohmann
