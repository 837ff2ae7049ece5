#include "backend/NewsInfo.h"

#include "engine/core/Awaiters.h"
#include "engine/core/Log.h"
#include "engine/net/Http.h"
#include "engine/platform/Application.h"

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

namespace {

void LogImageError(const std::string& error, const std::string& url) {
    Engine::Log::Error("Error in getting the remote image. error: " + error + ", url:" + url);
}

} // namespace

Engine::Task<std::optional<Engine::Sprite>> NewsInfo::GetImageSprite() {
    if (ImageSprite) co_return ImageSprite;
    const std::string url = ImageUrl;
    // Pictures come from the backend's own https addresses, nothing else.
    std::string why;
    if (!Engine::Application::IsOpenableUrl(url, &why)) {
        LogImageError(why, url);
        co_return ImageSprite;
    }
    Engine::HttpRequest request;
    request.url = url;
    request.timeoutSeconds = IMAGE_TIMEOUT_SECONDS;
    request.maxResponseBytes = MAX_IMAGE_BYTES;
    std::shared_ptr<Engine::HttpOperation> download = Engine::HttpClient::Default().Send(std::move(request));
    Engine::Task<void> done = Engine::WaitUntil([download] { return download->IsDone(); });
    co_await done;
    const Engine::HttpResponse response = download->Response();
    download.reset();
    if (!response.IsSuccess() || !response.body) {
        const std::string error = response.error != Engine::HttpNetworkError::None
                                      ? std::string(Engine::HttpNetworkErrorName(response.error)) + " " + response.errorText
                                      : "HTTP " + std::to_string(response.status);
        LogImageError(error, url);
        co_return ImageSprite;
    }
    const std::string name = SPRITE_PREFIX + Id;
    std::string error;
    if (!Engine::SpriteRegistry::AddSpriteFromPng(name, *response.body, &error)) {
        LogImageError(error, url);
        co_return ImageSprite;
    }
    ImageSprite = Engine::SpriteRegistry::Find(name);
    if (ImageSprite) ImageSprite->pivot = {0.0f, 0.0f};
    co_return ImageSprite;
}

Engine::Preferences& NewsInfo::Prefs() const { return _prefs ? *_prefs : Engine::Preferences::Default(); }

bool NewsInfo::HaveSeen() const { return Prefs().GetInt(HAVE_SEEN_PREFIX + Id) == 1; }

void NewsInfo::SetHaveSeen(bool seen) { Prefs().SetInt(HAVE_SEEN_PREFIX + Id, seen ? 1 : 0); }

} // namespace Brasswick::Core::Backend
