/*
 * Builds news items from the backend's model, fetches their pictures and keeps their seen marks.
 * Absent model texts become empty strings. The sprite name and the preference key are both built
 * from Id, so it must be set before the picture or the mark is asked for.
 */
#include "backend/NewsInfo.h"

#include "backend/RemoteImage.h"

namespace Brasswick::Core::Backend {

std::shared_ptr<NewsInfo> NewsInfo::FromModel(const Halvix::Client::Models::TitleNewsItem& item) {
    auto news = std::make_shared<NewsInfo>();
    news->Id = item.NewsId.value_or(std::string());
    news->Title = item.Title.value_or(std::string());
    news->Body = item.Body.value_or(std::string());
    news->ImageUrl = item.ImageUrl.value_or(std::string());
    news->Created = item.Created;
    return news;
}

Engine::Task<std::optional<Engine::Sprite>> NewsInfo::GetImageSprite() {
    // A failed download leaves this empty, so the next call tries again.
    if (ImageSprite) co_return ImageSprite;
    // Started into a local: g++ 12 destroys the temporaries of a co_await expression twice.
    auto download = RemoteImage::Download(ImageUrl, SPRITE_PREFIX + Id);
    ImageSprite = co_await download;
    co_return ImageSprite;
}

Engine::Preferences& NewsInfo::Prefs() const { return _prefs ? *_prefs : Engine::Preferences::Default(); }

bool NewsInfo::HaveSeen() const { return Prefs().GetInt(HAVE_SEEN_PREFIX + Id) == 1; }

void NewsInfo::SetHaveSeen(bool seen) { Prefs().SetInt(HAVE_SEEN_PREFIX + Id, seen ? 1 : 0); }

} // namespace Brasswick::Core::Backend
