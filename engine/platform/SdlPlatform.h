#pragma once
// The platform with an SDL2 window: SDL events become InputEvents, and each
// rendered frame is drawn through an SdlRenderer, which becomes the current
// renderer while the window lives. Only this class initialises SDL video.
// A window that is minimised, hidden or loses the foreground pauses the
// application until it is back (BackgroundPause).
#include "engine/render/RenderDevice.h"
#include "engine/core/Runtime.h"
#include "engine/platform/BackgroundPause.h"

#include <map>
#include <memory>
#include <string>

struct SDL_Window;

namespace Engine {

class SdlRenderer;

struct WindowOptions {
    std::string title = "Cindervale";
    // Portrait; scaled down, keeping the aspect, when the display is smaller.
    int width = 540;
    int height = 960;
    // Sprites and fonts are looked up here first.
    std::string dataDirectory;
    // The software renderer works everywhere (Xvfb included); tests can insist on it.
    bool softwareRenderer = false;
};

class SdlPlatform final : public IPlatform {
public:
    // Whether a display server is named in the environment (X11 or Wayland).
    static bool DisplayAvailable();
    // width x height fitted into a display area (0: unknown), keeping the aspect; never enlarged.
    static ScreenPoint FitWindowSize(int width, int height, int areaWidth, int areaHeight);

    // Opens the window; null (with `error` set) when SDL video or the window cannot start.
    static std::shared_ptr<SdlPlatform> Create(const WindowOptions& options, std::string* error = nullptr);
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    bool IsHeadless() const override { return false; }
    void PollInput() override;
    void Render() override;

    ScreenPoint WindowSize() const;
    // The SDL render driver in use ("software", "opengl", ...).
    const std::string& RendererName() const { return _rendererName; }
    std::shared_ptr<SdlRenderer> GetRenderer() const { return _renderer; }
    SDL_Window* NativeWindow() const { return _window; }

private:
    SdlPlatform() = default;
    int PointerForFinger(int64_t fingerId, bool create);

    SDL_Window* _window = nullptr;
    std::shared_ptr<SdlRenderer> _renderer;
    std::string _rendererName;
    std::map<int64_t, int> _fingers; // SDL finger id -> pointer id (1..)
    BackgroundPause _pause;
    bool _sdlStarted = false;
    bool _ttfStarted = false;
    bool _imageStarted = false;
    // Events arrived in this frame's PollInput (the frame counts as changed for pacing).
    bool _eventsThisFrame = false;
};

} // namespace Engine
