#pragma once
// StrokedImage: an image with a matching outline image. SetImage shows a sprite in Main and, in
// Stroked, the image service's sprite named after it with "_stroke": the base name given, or
// the sprite's own name with every "(Clone)" taken out. The outline is shown only when that
// sprite exists; without an outline image or a sprite it is left as it was.
#include <memory>
#include <optional>
#include <string>

#include "assets/ImageService.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/ui/Image.h"
#include "kernel/BaseBehaviour.h"
#include "kernel/InjectAttribute.h"

namespace Brasswick::Core {

class StrokedImage : public Engine::ComponentImpl<StrokedImage, BaseBehaviour> {
public:
    static constexpr const char* kStrokeSuffix = "_stroke";

    Engine::Ref<Engine::Image> Main;
    Engine::Ref<Engine::Image> Stroked;

    void SetImage(const std::optional<Engine::Sprite>& sprite, const std::string& imageBaseName = {});

    void SetImageService(std::shared_ptr<ImageService> service) { _imageService = std::move(service); }

    static void DeclareInjectedFields(InjectedFields<StrokedImage>& fields) {
        INJECT_PRIVATE_FIELD(fields, StrokedImage, _imageService);
    }

    ENGINE_JSON_BASE(StrokedImage, Main, Stroked)

private:
    std::shared_ptr<ImageService> _imageService;
};
ENGINE_CLASS(StrokedImage, BaseBehaviour);

} // namespace Brasswick::Core
