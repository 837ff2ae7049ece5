#pragma once
// The graph actions of cutscenes/tasks/NCGameStateTasks.h that need the game's
// own pieces: the gacha dragon's puked rewards (its dragon and the game's
// screens), the tutorial's analytics and the game's sounds. Class names, public
// field names and enum values are the graph file format.
#include <memory>
#include <string>

#include "assets/AudioTypes.h"
#include "cutscenes/tasks/NCActionBase.h"
#include "engine/core/Ref.h"

class ICutsceneGameplay;
namespace Brasswick::Core {
class AnalyticsService;
} // namespace Brasswick::Core
namespace Brasswick::UI {
class CindervaleUIService;
}
namespace Ticwork::Cindervale {
class CindervaleAudioService;
}
namespace Cindervale {
class TicworkService;
} // namespace Cindervale

// ---- The gacha

// The gacha level's active dragon pukes its next reward; the first reward waits for a tap
// anywhere on the screen.
class NCActionPukeReward : public NCActionBase {
public:
    static void DeclareInjectedFields(Engine::InjectedFields<NCActionPukeReward>& fields);

protected:
    void OnStart() override;

private:
    void Puke();

    Engine::Ref<Brasswick::UI::CindervaleUIService> uiService;
    Engine::Ref<ICutsceneGameplay> gameplayService;
    Engine::Ref<Engine::Component> viewComponent;
    int run = 0;
};
ENGINE_CLASS(NCActionPukeReward, NCActionBase);

// Shows the reward the active dragon puked and ends when its dialog closes.
class NCActionShowPukedReward : public NCActionBase {
public:
    static void DeclareInjectedFields(Engine::InjectedFields<NCActionShowPukedReward>& fields);

protected:
    void OnStart() override;

private:
    void Shown();

    Engine::Ref<ICutsceneGameplay> gameplayService;
    Engine::Ref<Brasswick::UI::CindervaleUIService> uiService;
    Engine::Ref<Engine::Component> viewComponent;
    int run = 0;
};
ENGINE_CLASS(NCActionShowPukedReward, NCActionBase);

// ---- Tutorial analytics

class NCActionCompletedTutorial : public NCActionBase {
public:
    static void DeclareInjectedFields(Engine::InjectedFields<NCActionCompletedTutorial>& fields);

protected:
    void OnStart() override;

private:
    std::shared_ptr<Brasswick::Core::AnalyticsService> mAnalyticsService;
};
ENGINE_CLASS(NCActionCompletedTutorial, NCActionBase);

// Reports a tutorial step at the current stage index.
class NCActionAnalyticsHook : public NCActionBase {
public:
    std::string FTUEStep = "ftue_step_";
    ENGINE_JSON_BASE(NCActionAnalyticsHook, FTUEStep)

    static void DeclareInjectedFields(Engine::InjectedFields<NCActionAnalyticsHook>& fields);

protected:
    void OnStart() override;

private:
    std::shared_ptr<Brasswick::Core::AnalyticsService> _analyticsService;
    Engine::Ref<Cindervale::TicworkService> _ticworkService;
};
ENGINE_CLASS(NCActionAnalyticsHook, NCActionBase);

// ---- Sounds

// Plays the music, sound effect and ambient sound that are set (-1: none).
class NCActionPlaySound : public NCActionBase {
public:
    Ticwork::Cindervale::AudioTypes::eMusic Music = Ticwork::Cindervale::AudioTypes::eMusic::None;
    Ticwork::Cindervale::AudioTypes::eSFX SFX = Ticwork::Cindervale::AudioTypes::eSFX::None;
    Ticwork::Cindervale::AudioTypes::eAmbient Ambient = Ticwork::Cindervale::AudioTypes::eAmbient::None;
    ENGINE_JSON_BASE(NCActionPlaySound, Music, SFX, Ambient)

    static void DeclareInjectedFields(Engine::InjectedFields<NCActionPlaySound>& fields);

protected:
    void OnStart() override;

private:
    Engine::Ref<Ticwork::Cindervale::CindervaleAudioService> audioService;
};
ENGINE_CLASS(NCActionPlaySound, NCActionBase);
