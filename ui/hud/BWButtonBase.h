#pragma once
// BWButtonBase: a toolkit button that plays a sound effect when it is clicked. In its Awake it
// injects its audio service and listens to its own clicks; ButtonClicked plays ReleaseSFX once
// on the interface channel. Subclasses add their own behaviour by overriding ButtonClicked and
// calling the base.
#include <memory>

#include "kernel/AudioService.h"
#include "assets/AudioTypes.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "kernel/InjectAttribute.h"

namespace Brasswick::Core {

class BWButtonBase : public Engine::ComponentImpl<BWButtonBase, Engine::Button> {
public:
    Ticwork::Cindervale::AudioTypes::eSFX ReleaseSFX = Ticwork::Cindervale::AudioTypes::eSFX::ButtonPositive;

    virtual void ButtonClicked();

    void SetAudioService(std::shared_ptr<AudioService> service) { _audioService = std::move(service); }
    const std::shared_ptr<AudioService>& audioService() const { return _audioService; }

    static void DeclareInjectedFields(InjectedFields<BWButtonBase>& fields) {
        INJECT_FIELD(fields, BWButtonBase, _audioService);
    }

    void Awake() override;

    ENGINE_JSON_FIELDS(BWButtonBase, Engine::Button, ReleaseSFX)

protected:
    std::shared_ptr<AudioService> _audioService;
};
ENGINE_CLASS(BWButtonBase);

} // namespace Brasswick::Core
