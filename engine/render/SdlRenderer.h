#pragma once
// The SDL2 renderer: records each frame's draw list and plays it on an
// SDL_Renderer at Present; a frame whose draw list is the same as the one on
// screen is not played again (the window keeps its picture) until Invalidate
// says the window lost it. Text comes from SDL2_ttf in the font registry's
// fonts (DejaVu Sans by default; each file opened once per size and weight),
// sprites from the sprite registry (textures uploaded through SDL2_image on
// first draw), with generated placeholders for sprites it cannot show. Clips become the SDL
// scissor. Fonts, text and sprite textures are cached; a texture the registry
// releases is freed at the next frame.
#include "engine/render/RecordingDevice.h"

#include <memory>

struct SDL_Renderer;

namespace Engine {

// SDL and the libraries under it (D-Bus, X11) keep a few allocations for the
// life of the process; leak checking ignores what they allocate in this scope.
// Only calls into SDL go inside, never our own code.
class SdlAllocationScope {
public:
    SdlAllocationScope();
    ~SdlAllocationScope();
    SdlAllocationScope(const SdlAllocationScope&) = delete;
    SdlAllocationScope& operator=(const SdlAllocationScope&) = delete;
};

class SdlRenderer final : public RecordingDevice {
public:
    // Rendered text textures kept at most; the least recently used go first.
    static constexpr size_t MaxCachedTexts = 512;

    // Takes ownership of `renderer`. The default font is looked for in <dataDirectory>/Fonts first.
    SdlRenderer(SDL_Renderer* renderer, std::string dataDirectory);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Frees every SDL resource now (before the window goes); afterwards calls draw nothing.
    void Release();

    bool IsHeadless() const override { return false; }
    ScreenPoint OutputSize() const override;

    void BeginFrame() override;
    using RecordingDevice::DrawSprite;
    void DrawSprite(const SpriteDraw& draw) override;
    ScreenPoint MeasureText(std::string_view text, float sizePx, bool bold = false) override;
    void Present() override;
    bool Screenshot(const std::string& path) override;
    // The window's picture is gone or out of date (exposed, resized): the next frame is played
    // whatever its draw list.
    void Invalidate();
    // Whether the last Present played its frame (it differed from the one on screen).
    bool lastPresentDrew() const;
    // Frames played on the window since it was made.
    uint64_t drawnFrames() const;

    // Whether the registry has this sprite and its texture loaded here.
    bool HasSpriteImage(std::string_view spriteName);
    size_t CachedTextCount() const;
    bool FontsAvailable();

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace Engine
