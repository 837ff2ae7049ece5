/*
 * Extends the shared loading overlay with three portrait slots, a fixed list of three character
 * ids and two injected services, and overrides its Activate hook.
 */
#pragma once
// The dialog shown while the next day is prepared: the loading dialog with the portraits of
// the three green dragons.
#include <memory>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "kernel/InjectAttribute.h"
#include "ui/core/ShellOverlays.h"

namespace Cindervale {

class CindervaleDatabaseService;
class CindervaleImageService;

class GachaCompleteOverlay : public Engine::ComponentImpl<GachaCompleteOverlay, Brasswick::UI::LoadingOverlay> {
public:
    static constexpr const char* GreenDragonIds[3] = {"mg01_character01", "mg01_character02", "mg01_character03"};

    Engine::Ref<Engine::Image> GreenDragonOne;
    Engine::Ref<Engine::Image> GreenDragonTwo;
    Engine::Ref<Engine::Image> GreenDragonThree;

    void Activate() override;

    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<GachaCompleteOverlay>& fields);

    // Lists just the three image references as serialised fields; the two service pointers stay
    // out because injection supplies them at run time.
    ENGINE_JSON_FIELDS(GachaCompleteOverlay, Brasswick::UI::LoadingOverlay, GreenDragonOne, GreenDragonTwo,
                       GreenDragonThree)

private:
    // A shared_ptr member works with the forward declarations above; code that calls these
    // services needs their full headers.
    std::shared_ptr<CindervaleImageService> imageService;
    std::shared_ptr<CindervaleDatabaseService> databaseService;
};
ENGINE_CLASS(GachaCompleteOverlay, Brasswick::UI::LoadingOverlay);

} // namespace Cindervale
