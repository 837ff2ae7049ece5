/*
 * Listens to its own clicks from Awake on and plays one sound per click if an audio service is
 * present.
 */
#include "ui/hud/BWButtonBase.h"

#include "engine/core/Delegate.h"
#include "kernel/DiContainer.h"

namespace Brasswick::Core {

void BWButtonBase::Awake() {
    Button::Awake();
    // A service set before Awake is kept and injection is skipped.
    if (!_audioService)
        DiContainer::ResolveDependencies(this, false);
    onClick.AddListener(Engine::MakeWeakDelegate(this, &BWButtonBase::ButtonClicked));
}

void BWButtonBase::ButtonClicked() {
    if (_audioService)
        _audioService->PlayUISFX(Ticwork::Cindervale::AudioTypes::Name(ReleaseSFX));
}

ENGINE_COMPONENT(BWButtonBase);

} // namespace Brasswick::Core
