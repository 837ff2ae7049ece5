#pragma once
// One title news item as the login or the news call delivers it. Whether the
// player has seen it is kept on the device, in the preference store under
// "news_have_seen_" followed by the item's id (1 seen, anything else not).
// Its picture is downloaded once, on the first GetImageSprite, and kept as a run-time
// sprite named "news_" followed by the id.
#include "backend/api/TitleDataModels.h"
#include "engine/core/Task.h"
#include "engine/io/Preferences.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/SpriteRegistry.h"

#include <memory>
#include <optional>
#include <string>

namespace Brasswick::Core::Backend {

class NewsInfo {
public:
    static constexpr const char* HAVE_SEEN_PREFIX = "news_have_seen_";

    std::string Id;
    std::string Title;
    std::string Body;
    std::string ImageUrl;
    Halvix::Common::HalvixDateTime Created;
    // Empty until the picture has been downloaded.
    std::optional<Engine::Sprite> ImageSprite;

    static constexpr const char* SPRITE_PREFIX = "news_";

    // Id from NewsId; title, body, image address and creation time copied; the
    // item's timestamp is not kept.
    static std::shared_ptr<NewsInfo> FromModel(const Halvix::Client::Models::TitleNewsItem& item);

    // The picture of ImageUrl as a sprite of the whole image, fetched once (checked once a
    // frame until it arrives); none, logged, when the address is not an "https" one, the
    // download fails or the bytes are no PNG the sprites can take.
    Engine::Task<std::optional<Engine::Sprite>> GetImageSprite();

    bool HaveSeen() const;
    void SetHaveSeen(bool seen);

    // The store the seen marks live in; the engine's default store unless set.
    void SetPreferences(Engine::Preferences& prefs) { _prefs = &prefs; }

private:
    Engine::Preferences& Prefs() const;
    Engine::Preferences* _prefs = nullptr;
};
ENGINE_CLASS(NewsInfo);

} // namespace Brasswick::Core::Backend
