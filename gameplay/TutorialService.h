#pragma once
// The arcade levels' tutorial: its list of steps is read from the preference store at
// start-up (a fresh tutorial when nothing readable is stored), runs its active steps every
// frame while there is gameplay, and is stored again whenever a step completes.
#include <memory>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "gameplay/TutorialState.h"
#include "kernel/BaseBehaviour.h"
#include "kernel/InjectAttribute.h"
#include "kernel/LifecycleInterfaces.h"

namespace Brasswick::Core {
class DiscStorageService;
class GameplayService;
} // namespace Brasswick::Core

namespace Brasswick::Core::Gameplay {

class TutorialService : public Engine::ComponentImpl<TutorialService, BaseBehaviour>,
                        public IInitializable,
                        public ITickable {
public:
    std::shared_ptr<TutorialStateBase> TutorialStateList;

    // The stored tutorial (or a fresh one), initialised.
    Engine::Task<void> Initialize() override;
    // The active steps' frame, unless there is no gameplay (state None).
    void Tick() override;

    // A tutorial with steps still to finish.
    bool TutorialActive() const;
    TutorialStateItem::eTutorialStateType ActiveTutorialState() const;
    void OnExitGameplay();
    void OnResetGameplay();
    // Stores the tutorial in the preference "TutorialState", written to disc at once.
    void SaveState();
    void ResetTutorial();

    static void DeclareInjectedFields(InjectedFields<TutorialService>& fields);
    // For composition without a container.
    void SetServices(std::shared_ptr<DiscStorageService> discStorage, Engine::Ref<GameplayService> gameplay) {
        discStorageService = std::move(discStorage);
        gameplayService = std::move(gameplay);
    }

protected:
    void Awake() override;
    // The stored tutorial; a fresh TutorialState when none is stored or the text is unreadable (logged).
    std::shared_ptr<TutorialStateBase> FetchState();

    std::shared_ptr<DiscStorageService> discStorageService;
    Engine::Ref<GameplayService> gameplayService;
};
ENGINE_CLASS(TutorialService, BaseBehaviour, IInitializable, ITickable);

} // namespace Brasswick::Core::Gameplay
