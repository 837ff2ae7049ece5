/*
 * Shows three particular dragons' portraits on a loading overlay. Each activation resolves the
 * services, runs the base activation, then matches dragons to image slots by metadata id.
 */
#include "stage/GachaCompleteOverlay.h"

#include "assets/CindervaleImageService.h"
#include "game/content/CindervaleDatabaseService.h"
#include "kernel/DiContainer.h"
#include "stage/DragonData.h"

namespace Cindervale {

void GachaCompleteOverlay::DeclareInjectedFields(Brasswick::Core::InjectedFields<GachaCompleteOverlay>& fields) {
    const Engine::InjectOptions optional{.isPrivate = true, .optional = true};
    fields.Inject("imageService", &GachaCompleteOverlay::imageService, optional);
    fields.Inject("databaseService", &GachaCompleteOverlay::databaseService, optional);
}

void GachaCompleteOverlay::Activate() {
    if (Brasswick::Core::DiContainer::Instance() != nullptr)
        Brasswick::Core::DiContainer::ResolveDependencies(this, false);
    LoadingOverlay::Activate();
    // Slot order matters: images[i] is paired with GreenDragonIds[i].
    Engine::Image* images[3] = {GreenDragonOne.Get(), GreenDragonTwo.Get(), GreenDragonThree.Get()};
    // The base activation has already run, so without the services or dragon list the overlay
    // still appears and its images keep their current sprites.
    if (!imageService || !databaseService || !databaseService->Dragons) return;
    const auto dragons = databaseService->Dragons->GetAllObjects();
    for (int i = 0; i < 3; ++i) {
        if (images[i] == nullptr) continue;
        for (const auto& dragon : dragons) {
            if (!dragon || dragon->MetadataId != GreenDragonIds[i]) continue;
            if (CindervaleImageService::Sprite sprite = imageService->GetDragonPortrait(dragon->PortraitName()))
                images[i]->SetSprite(sprite->name);
            // Ends the search at the first matching id even when its portrait is unavailable; the
            // slot then keeps its sprite.
            break;
        }
    }
}

ENGINE_COMPONENT(GachaCompleteOverlay);

} // namespace Cindervale
