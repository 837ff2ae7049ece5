/*
 * Shows four camera values in text fields and writes them back into the running game on a click.
 * Awake does all the setup: it injects the gameplay service, derives the choreographer from it,
 * takes the two tuning assets, and only then fills the fields. Two values live in those assets and
 * two on the rigid body of the camera target, and either source may be missing without affecting
 * the other.
 */
#include "tools/debug/CanvasDebugGameConfigTool.h"
#include "tools/debug/DebugGameServices.h"
#include "engine/ui/Button.h"
#include "tools/debug/DebugPanelSupport.h"

#include <cmath>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/text/TextFormat.h"
#include "gameplay/GameplayService.h"
#include "gameplay/PhysicsParticle.h"
#include "idle/NumberFormatter.h"
#include "kernel/ConfigService.h"
#include "kernel/DiContainer.h"
#include "kernel/GameplayConfig.h"
#include "kernel/GameplayConfigBase.h"
#include "stage/CindervaleChoreographer.h"

namespace Ticwork::Tools::Common::Debug {

namespace {

// The field's text as a single-precision number; none when it is not one.
std::optional<float> ReadFloat(const Engine::InputField* field) {
    // The value is parsed as a double and then narrowed, so the finite check comes last. A value
    // of 1e39 fits a double but turns infinite as a float, and is refused like unreadable text.
    double value = 0;
    if (field == nullptr || !NumberFormatter::TryParse(field->text(), value)) return std::nullopt;
    const auto single = static_cast<float>(value);
    if (!std::isfinite(single)) return std::nullopt;
    return single;
}

// A tuning asset of the running game, writable; none outside a game.
// The game shares its tuning read-only; this panel is the one place that
// changes it while the game runs (the assets themselves are not const).
template <class T>
std::shared_ptr<T> WritableTuning() {
    // Instance of the asset is asked for only once a container exists with ConfigService bound.
    // Otherwise the result is null, and the panel skips the fields that belong to it.
    Brasswick::Core::DiContainer* kernel = Brasswick::Core::DiContainer::Instance();
    if (kernel == nullptr || !kernel->IsBound(Engine::Types::Of<Brasswick::Core::ConfigService>())) return nullptr;
    // The cast shares ownership of the same object instead of copying it, which is why a write
    // through it reaches the game.
    return std::const_pointer_cast<T>(T::Instance());
}

void Show(Engine::InputField* field, float value) {
    if (field != nullptr) field->SetText(Engine::TextFormat::Format("{0}", {value}));
}

} // namespace

void CanvasDebugGameConfigTool::DeclareInjectedFields(
    Brasswick::Core::InjectedFields<CanvasDebugGameConfigTool>& fields) {
    fields.Inject("gameplayService", &CanvasDebugGameConfigTool::gameplayService,
                  Engine::InjectOptions{.optional = true});
}

void CanvasDebugGameConfigTool::Awake() {
    CanvasDebugTool::Awake();
    // Must come before the choreographer is looked up, since that goes through the injected
    // gameplayService.
    InjectGameServices(this, "camera tuning panel");
    if (Brasswick::Core::GameplayService* gameplay = gameplayService.Get())
        choreo = Engine::Ref<::Cindervale::CindervaleChoreographer>(
            dynamic_cast<::Cindervale::CindervaleChoreographer*>(gameplay->Choreographer.Get()));
    gameplayConfig = WritableTuning<Brasswick::Core::GameplayConfig>();
    gameplayConfigBase = WritableTuning<Brasswick::Core::GameplayConfigBase>();
    BindClick(Button.Get(), this, &CanvasDebugGameConfigTool::HandleButtonClick);

    if (gameplayConfig) Show(InputCameraDamping.Get(), gameplayConfig->InputCameraDamping);
    // Needs choreo, which is set above. Without a body the mass and drag fields keep their text.
    if (Engine::Rigidbody2D* body = CameraTargetBody()) {
        Show(CameraTargetMass.Get(), body->mass());
        Show(CameraTargetDrag.Get(), body->linearDamping());
    }
    if (gameplayConfigBase) Show(InputCameraMinSpeedGameplayBtn.Get(), gameplayConfigBase->CameraMinSpeedForStopped);
}

void CanvasDebugGameConfigTool::Initialize(std::shared_ptr<IDependencyContainer>, bool) {}

// Walks from the choreographer to its target and on to the body at each call, so a click follows a
// target that has changed since Awake. The choreographer itself is the one taken in Awake.
Engine::Rigidbody2D* CanvasDebugGameConfigTool::CameraTargetBody() const {
    ::Cindervale::CindervaleChoreographer* choreographer = choreo.Get();
    Brasswick::Core::Physics::PhysicsParticle* target =
        choreographer != nullptr ? choreographer->CameraTargetObject.Get() : nullptr;
    if (target == nullptr) return nullptr;
    // The particle's own body unless it names another.
    if (Engine::Rigidbody2D* body = target->Rigidbody.Get()) return body;
    // Can be null as well, so callers check the result.
    return target->gameObject()->GetComponent<Engine::Rigidbody2D>();
}

// Each field stands alone: with "0.5" as damping and "abc" as mass, the damping is written and the
// mass stays as it was.
void CanvasDebugGameConfigTool::HandleButtonClick() {
    if (const std::optional<float> damping = ReadFloat(InputCameraDamping.Get()); damping && gameplayConfig)
        gameplayConfig->InputCameraDamping = *damping;
    // Looked up once, so that mass and drag go to the same body. Without one both are skipped,
    // while the two asset values are still written.
    Engine::Rigidbody2D* body = CameraTargetBody();
    if (const std::optional<float> mass = ReadFloat(CameraTargetMass.Get()); mass && body != nullptr)
        body->SetMass(*mass);
    if (const std::optional<float> drag = ReadFloat(CameraTargetDrag.Get()); drag && body != nullptr)
        body->SetLinearDamping(*drag);
    if (const std::optional<float> speed = ReadFloat(InputCameraMinSpeedGameplayBtn.Get()); speed && gameplayConfigBase)
        gameplayConfigBase->CameraMinSpeedForStopped = *speed;
}

ENGINE_COMPONENT(CanvasDebugGameConfigTool);

} // namespace Ticwork::Tools::Common::Debug
