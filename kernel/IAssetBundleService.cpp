/*
 * Gives types readable names for messages and unpacks a sprite atlas into separately owned sprite
 * copies.
 */
#include "kernel/IAssetBundleService.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/render/SpriteRegistry.h"

namespace Brasswick::Core {

std::string AssetType::DemangledName(const std::type_info& rtti) {
    int status = 0;
    char* text = abi::__cxa_demangle(rtti.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && text != nullptr ? std::string(text) : std::string(rtti.name());
    // __cxa_demangle allocates with malloc, so the text is freed once copied; on failure it is
    // null, which free accepts.
    std::free(text);
    return name;
}

std::vector<std::shared_ptr<void>> SubAssetsOf(const std::shared_ptr<void>& asset, const std::type_info& rtti,
                                               const AssetType& type) {
    std::vector<std::shared_ptr<void>> found;
    if (!asset || type.rtti == nullptr || *type.rtti != typeid(Engine::Sprite) || rtti != typeid(Engine::SpriteAtlas))
        return found;
    // The void pointer carries no type; the rtti test above is what makes this cast valid.
    const auto& atlas = *static_cast<const Engine::SpriteAtlas*>(asset.get());
    found.reserve(atlas.sprites().size());
    for (const Engine::Sprite& sprite : atlas.sprites())
        found.push_back(std::make_shared<Engine::Sprite>(sprite));
    return found;
}

} // namespace Brasswick::Core
