#include "gameplay/UnitAudioBase.h"

#include "kernel/DiscStorageService.h"
#include "kernel/Utilities.h"

namespace Brasswick::Core::Objects {

void UnitAudioBase::DeclareInjectedFields(InjectedFields<UnitAudioBase>& fields) {
    fields.Inject("unitAudioService", &UnitAudioBase::unitAudioService, {.optional = true});
    fields.Inject("unitDiscStorageService", &UnitAudioBase::unitDiscStorageService, {.optional = true});
}

void UnitAudioBase::Initialize() {
    BaseAudioSource::Initialize();
    // The channel's own services are injected into channels of exactly its class only.
    Utilities::ResolveDependencies(this, false);
    if (unitAudioService) SetAudioService(unitAudioService);
    if (unitDiscStorageService) SetDiscStorageService(unitDiscStorageService);
}

} // namespace Brasswick::Core::Objects
