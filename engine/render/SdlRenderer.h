#pragma once
// The SDL2 renderer: records each frame's draw list and plays it on an
// SDL_Renderer at Present. Text comes from SDL2_ttf (DejaVu), sprites from
// PNGs under the data folder (SDL2_image), with generated placeholders for
// sprites that have no PNG. Fonts, text and sprite textures are cached.
#include "engine/render/Renderer.h"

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

class SdlRenderer final : public Renderer {
public:
    // Rendered text textures kept at most; the least recently used go first.
    static constexpr size_t MaxCachedTexts = 512;

    // Takes ownership of `renderer`. Sprites are looked up as <dataDirectory>/<name>.png.
    SdlRenderer(SDL_Renderer* renderer, std::string dataDirectory);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Frees every SDL resource now (before the window goes); afterwards calls draw nothing.
    void Release();

    bool IsHeadless() const override { return false; }
    ScreenPoint OutputSize() const override;

    void BeginFrame() override;
    void Clear(Rgba color) override;
    void FillRect(const ScreenRect& rect, Rgba color, float cornerRadius = 0) override;
    void DrawRectOutline(const ScreenRect& rect, Rgba color, float thickness = 1, float cornerRadius = 0) override;
    void DrawText(std::string_view text, ScreenPoint position, float sizePx, Rgba color,
                  TextAlign align = TextAlign::Left, bool bold = false) override;
    void DrawText(std::string_view text, const ScreenRect& rect, float sizePx, Rgba color,
                  TextAlign align = TextAlign::Center, bool bold = false) override;
    void DrawSprite(std::string_view spriteName, const ScreenRect& rect, Rgba tint = Rgba::White(),
                    float alpha = 1) override;
    ScreenPoint MeasureText(std::string_view text, float sizePx, bool bold = false) override;
    void Present() override;
    bool Screenshot(const std::string& path) override;

    // The draw list of the last presented frame.
    const DrawList& LastFrame() const;
    // Whether a PNG exists (and loaded) for this sprite name.
    bool HasSpriteImage(std::string_view spriteName);
    size_t CachedTextCount() const;
    bool FontsAvailable();

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace Engine
