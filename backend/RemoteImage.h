#pragma once
// Pictures the backend names by address (news images, player avatars): one
// download, checked once a frame until it is done, turned into a run-time
// sprite of the whole image with its pivot at the bottom left. Only "https"
// addresses are fetched, with a time-out and a size cap; every failure is
// logged as "Error in getting the remote image. error: <why>, url:<address>"
// and gives none.
#include "engine/core/Task.h"
#include "engine/render/SpriteRegistry.h"

#include <cstddef>
#include <optional>
#include <string>

namespace Brasswick::Core::Backend {

struct RemoteImage {
    static constexpr std::size_t MaxBytes = 8u * 1024u * 1024u;
    static constexpr double TimeoutSeconds = 30;

    // Downloads `url` into the sprite `spriteName` (replacing one of that name).
    static Engine::Task<std::optional<Engine::Sprite>> Download(std::string url, std::string spriteName);
};

} // namespace Brasswick::Core::Backend
