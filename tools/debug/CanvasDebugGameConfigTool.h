#pragma once
// A developer panel that tunes the gameplay camera while the game runs: the
// input damping of the swipe, the mass and drag of the body the gameplay
// camera follows, and the speed under which the camera counts as stopped.
// The four fields show the current values when the panel is created; the
// button writes every field that reads as a number back at once, and leaves
// the value of a field that does not read as one as it was. Numbers are read
// in the game's one number culture ("." decimal point, "," thousands,
// NumberFormatter's suffixes). The values live as long as the running game:
// the tuning assets are changed in memory, nothing is saved.
//
// Initialize does nothing: the panel is neither shown nor hidden by its host.
//
// Main thread only.
#include <memory>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "kernel/InjectAttribute.h"
#include "tools/debug/CanvasDebugTool.h"

namespace Brasswick::Core {
class GameplayConfig;
class GameplayConfigBase;
class GameplayService;
} // namespace Brasswick::Core
namespace Cindervale {
class CindervaleChoreographer;
}
namespace Engine {
class Rigidbody2D;
}

namespace Ticwork::Tools::Common::Debug {

class CanvasDebugGameConfigTool : public Engine::ComponentImpl<CanvasDebugGameConfigTool, CanvasDebugTool> {
public:
    // Set on the scene.
    Engine::Ref<Engine::InputField> InputCameraDamping;
    Engine::Ref<Engine::InputField> CameraTargetMass;
    Engine::Ref<Engine::InputField> CameraTargetDrag;
    Engine::Ref<Engine::InputField> InputCameraMinSpeedGameplayBtn;
    Engine::Ref<Engine::Button> Button;

    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<CanvasDebugGameConfigTool>& fields);

    void Initialize(std::shared_ptr<IDependencyContainer> dependencyContainer, bool active) override;
    // Writes the fields that read as numbers.
    virtual void HandleButtonClick();

    ENGINE_JSON_BASE(CanvasDebugGameConfigTool, InputCameraDamping, CameraTargetMass, CameraTargetDrag,
                     InputCameraMinSpeedGameplayBtn, Button)

protected:
    // Injects the gameplay service, takes the tuning assets and the
    // choreographer, binds the button and shows the current values.
    void Awake() override;

    Engine::Ref<Brasswick::Core::GameplayService> gameplayService;
    std::shared_ptr<Brasswick::Core::GameplayConfig> gameplayConfig;
    std::shared_ptr<Brasswick::Core::GameplayConfigBase> gameplayConfigBase;
    Engine::Ref<::Cindervale::CindervaleChoreographer> choreo;

private:
    // The body of the choreographer's camera target; none without one.
    Engine::Rigidbody2D* CameraTargetBody() const;
};
ENGINE_CLASS(CanvasDebugGameConfigTool, CanvasDebugTool);

} // namespace Ticwork::Tools::Common::Debug
