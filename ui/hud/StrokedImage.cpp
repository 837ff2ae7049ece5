/*
 * Puts a sprite in the main image, then looks up the matching outline by name through an image
 * service that is resolved on first need. When the lookup finds nothing, the outline image is both
 * blanked and disabled.
 */
#include "ui/hud/StrokedImage.h"

#include "engine/core/Log.h"
#include "kernel/DiContainer.h"

namespace Brasswick::Core {
namespace {

std::string WithoutClone(std::string name) {
    static const std::string clone = "(Clone)";
    // Searching from the start after each erase also removes a marker formed by the joined pieces:
    // "(Clo(Clone)ne)" becomes "(Clone)" and then empty.
    for (auto at = name.find(clone); at != std::string::npos; at = name.find(clone))
        name.erase(at, clone.size());
    return name;
}

} // namespace

void StrokedImage::SetImage(const std::optional<Engine::Sprite>& sprite, const std::string& imageBaseName) {
    // A service set beforehand is kept. While none is found, each call tries again and logs.
    if (!_imageService) {
        DiContainer::ResolveDependencies(this, false);
        if (!_imageService)
            Engine::Log::Error("[StrokedImage][SetImage] no image service: the outline cannot be found");
    }
    if (Engine::Image* main = Main.Get())
        main->SetSprite(sprite ? sprite->qualifiedName() : std::string());
    Engine::Image* stroked = Stroked.Get();
    if (!stroked || !sprite)
        return;
    const std::string baseName = imageBaseName.empty() ? WithoutClone(sprite->name) : imageBaseName;
    std::optional<Engine::Sprite> outline =
        _imageService ? _imageService->GetImage(baseName + kStrokeSuffix) : std::nullopt;
    stroked->SetSprite(outline ? outline->qualifiedName() : std::string());
    stroked->SetEnabled(outline.has_value());
}

ENGINE_COMPONENT(StrokedImage);

} // namespace Brasswick::Core
