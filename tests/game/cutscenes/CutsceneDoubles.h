/*
 * Replaces real animation, flight and rig loading with classes that mostly record what they are
 * told, so a test can check which calls were made and in what order. Nothing here advances with
 * time: a text line completes and a flight lands only when a method is called. The rigs service
 * either returns the object a test gave it or fails, which lets a test choose the outcome of a
 * load.
 */
#pragma once
// Test doubles for the pieces cut-scene actors drive: a rolling text reveal,
// a dragon's skeletal animator and the rigs service.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "cutscenes/ICutsceneDragon.h"
#include "cutscenes/IRigsService.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Task.h"
#include "gameplay/IRollingTextFade.h"
#include "stage/IDragonSkeletonAnimator.h"

namespace CutsceneTest {

// Reveals nothing by itself: a line stays rolling until ForceComplete or Finish.
class RollingText : public Engine::ComponentImpl<RollingText>, public IRollingTextFade {
public:
    // Starting a line clears the completed flag, so a reused text counts as rolling again. The
    // bool is ignored.
    void BeginFade(const std::string& text, bool) override {
        shown = text;
        complete = false;
    }
    void ForceComplete() override { complete = true; }
    bool IsFadeComplete() const override { return complete; }

    std::string shown;
    bool complete = false;
};

// Writes down every call, in order.
class DragonSkeletonAnimator : public Engine::ComponentImpl<DragonSkeletonAnimator>, public IDragonSkeletonAnimator {
public:
    Engine::Task<void> Initialize() override {
        calls.push_back("Initialize");
        co_return;
    }
    // The pose is not recorded, so a test cannot tell two poses apart from this entry.
    void SetState(Cindervale::ActionEnum::eActorState state, Cindervale::ActionEnum::ePose) override {
        calls.push_back(std::string("SetState ") + Cindervale::ActionEnum::Name(state));
    }
    void SetFacing(Cindervale::ActionEnum::eFacing facing) override {
        calls.push_back(facing == Cindervale::ActionEnum::eFacing::Left ? "SetFacing Left" : "SetFacing Right");
    }
    // The follower's name is read at once, so it must not be null.
    void SetupBoneFollower(const std::string& bone, Engine::Transform* follower) override {
        calls.push_back("SetupBoneFollower " + bone + " " + follower->gameObject()->name());
    }
    void ForceInterrupt() override { calls.push_back("ForceInterrupt"); }
    void SetQueuedFreezeTime(float seconds) override { calls.push_back("Freeze " + std::to_string(seconds)); }

    std::vector<std::string> calls;
};

// A dragon unit as cut-scenes direct it.
class CutsceneDragon : public Engine::ComponentImpl<CutsceneDragon>, public ICutsceneDragon {
public:
    void SetFacing(Cindervale::ActionEnum::eFacing facing) override {
        calls.push_back(facing == Cindervale::ActionEnum::eFacing::Left ? "face Left" : "face Right");
    }
    void PlayAnimationFromAction(Cindervale::ActionEnum::eAction action, bool forceLoop) override {
        // The action is written as its number: value 4 with forceLoop gives "play 4 loop".
        calls.push_back("play " + std::to_string(static_cast<int>(action)) + (forceLoop ? " loop" : ""));
    }
    // Counted apart from calls, so updates do not shift the entries there.
    void UpdateUnit() override { ++updates; }
    void WarpToPedestal() override { calls.push_back("warp"); }
    // Lands when told: Land() calls the landing callback.
    void FlyToPedestal(std::function<void()> onLanded,
                       std::shared_ptr<const Cindervale::LaunchTuningParams> flightParams) override {
        calls.push_back("fly");
        // Only one callback is kept; a new flight before Land replaces the earlier one.
        landed = std::move(onLanded);
        flight = std::move(flightParams);
    }
    void Land() {
        // The callback is taken out before it runs, so a second Land does nothing, and a callback
        // that starts another flight keeps its new landing callback.
        if (landed) std::exchange(landed, nullptr)();
    }
    std::vector<std::string> calls;
    int updates = 0;
    std::function<void()> landed;
    std::shared_ptr<const Cindervale::LaunchTuningParams> flight;
};

class RigsService : public Brasswick::Core::IRigsService {
public:
    // The name is taken by value because a coroutine keeps its own copy of such a parameter, while
    // a reference could dangle after a suspension.
    Engine::Task<const Engine::GameObject*> LoadRig(std::string name) override {
        // Recorded before the check, so failed requests are listed too.
        requested.push_back(name);
        if (rig == nullptr) throw std::runtime_error("no rig " + name);
        co_return rig;
    }
    // Borrowed from the test, which must keep it alive. While it is null, every load fails.
    const Engine::GameObject* rig = nullptr;
    std::vector<std::string> requested;
};
ENGINE_CLASS(RigsService, Brasswick::Core::IRigsService);

} // namespace CutsceneTest
