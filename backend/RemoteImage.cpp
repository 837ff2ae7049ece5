/*
 * Downloads a picture and registers it as a named sprite in one coroutine: check the address, send
 * the request, wait, then decode. A refused address, a failed response or an image the registry
 * does not take ends it through Failed, which logs the reason and gives the empty result.
 */
#include "backend/RemoteImage.h"

#include "engine/core/Awaiters.h"
#include "engine/core/Log.h"
#include "engine/core/QuotedText.h"
#include "engine/net/Http.h"
#include "engine/platform/Application.h"

#include <memory>

namespace Brasswick::Core::Backend {

namespace {

std::optional<Engine::Sprite> Failed(const std::string& error, const std::string& url) {
    // The address is another player's profile field: bounded and quoted, whatever it holds.
    Engine::Log::Error("Error in getting the remote image. error: " + error + ", url: " + Engine::QuotedText(url));
    return std::nullopt;
}

} // namespace

// Both strings are taken by value so that the coroutine frame owns them across the wait;
// references could dangle by then.
Engine::Task<std::optional<Engine::Sprite>> RemoteImage::Download(std::string url, std::string spriteName) {
    std::string why;
    if (!Engine::Application::IsOpenableUrl(url, &why)) co_return Failed(why, url);
    Engine::HttpRequest request;
    request.url = url;
    request.timeoutSeconds = TimeoutSeconds;
    request.maxResponseBytes = MaxBytes;
    std::shared_ptr<Engine::HttpOperation> download = Engine::HttpClient::Default().Send(std::move(request));
    // The wait is a local: g++ 12 destroys a lambda temporary of a co_await expression twice.
    Engine::Task<void> done = Engine::WaitUntil([download] { return download->IsDone(); });
    co_await done;
    // Copied out, so the operation can be let go before the decoding.
    const Engine::HttpResponse response = download->Response();
    download.reset();
    if (!response.IsSuccess() || !response.body) {
        // A network error is named first; otherwise the status speaks, so a 404 logs "HTTP 404"
        // and a 200 without a body "HTTP 200".
        const std::string error = response.error != Engine::HttpNetworkError::None
                                      ? std::string(Engine::HttpNetworkErrorName(response.error)) + " " +
                                            response.errorText
                                      : "HTTP " + std::to_string(response.status);
        co_return Failed(error, url);
    }
    std::string error;
    if (!Engine::SpriteRegistry::AddSpriteFromPng(spriteName, *response.body, &error)) co_return Failed(error, url);
    std::optional<Engine::Sprite> sprite = Engine::SpriteRegistry::Find(spriteName);
    if (sprite) sprite->pivot = {0.0f, 0.0f};
    co_return sprite;
}

} // namespace Brasswick::Core::Backend
