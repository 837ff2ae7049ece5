/*
 * Plays recorded draw lists through an SDL renderer. Commands gather in _frame, and Present
 * compares them with the last list and executes them only if the picture would differ or was
 * invalidated. Executing turns each command into SDL fills, copies or triangles, fetching fonts,
 * line textures and sprite textures from caches that fill on first use. Those caches belong to the
 * SDL renderer and are freed with it, after which drawing calls do nothing. BeginFrame drops
 * uploads whose registry texture is gone, and Screenshot replays the last list to read its pixels
 * back.
 */
#include "engine/render/SdlRenderer.h"

#include "engine/core/Log.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/render/Placeholder.h"
#include "engine/render/SpriteGeometry.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/text/FontRegistry.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <list>
#include <map>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
// Left undefined in other builds, where the #if below reads it as 0 and the scope does nothing.
#define CINDERVALE_LSAN 1
#endif

namespace Engine {
namespace {

// Font and the text cache key both clamp to this, so a key names the size the font was really
// opened at.
constexpr int MaxFontPx = 400;

// The views point into `text`, which must outlive them. There is at least one line: "" gives one
// empty line, and "a\n" gives "a" and an empty one, so a trailing newline adds height.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (true) {
        const size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

SDL_Color ToSdl(Rgba c) { return SDL_Color{c.r, c.g, c.b, c.a}; }

// The outline of a rounded rectangle, clockwise from the top right corner.
void RoundedPath(const ScreenRect& r, float radius, int segments, std::vector<SDL_FPoint>& out) {
    // Writes 4 * (segments + 1) points, whatever the radius, so two paths with equal segments
    // match point for point. `segments` must not be 0, since it divides the angle.
    out.clear();
    const float pi = 3.14159265f;
    const SDL_FPoint centres[4] = {{r.x + r.w - radius, r.y + radius},
                                   {r.x + r.w - radius, r.y + r.h - radius},
                                   {r.x + radius, r.y + r.h - radius},
                                   {r.x + radius, r.y + radius}};
    for (int corner = 0; corner < 4; ++corner) {
        // Y grows downwards, so -pi/2 points up. Corner 0 sweeps from the top of its arc to its
        // right side, and each next corner starts a quarter turn further on.
        const float start = -pi / 2 + static_cast<float>(corner) * pi / 2;
        for (int i = 0; i <= segments; ++i) {
            const float a = start + (pi / 2) * static_cast<float>(i) / static_cast<float>(segments);
            out.push_back({centres[corner].x + radius * std::cos(a), centres[corner].y + radius * std::sin(a)});
        }
    }
}

// Larger corners get more steps: radius 12 gives 4 + 2 = 6, and from radius 42 on it stays at 16.
int CornerSegments(float radius) { return std::clamp(static_cast<int>(radius / 3) + 2, 2, 16); }

// Whether two commands draw the same pixels: every field but who drew them.
bool SameDraw(const DrawCommand& a, const DrawCommand& b) {
    // A field added to DrawCommand that changes pixels must be compared here too, or Present would
    // keep the old picture when only that field changes. The clip rect counts only when clipping
    // is on.
    return a.kind == b.kind && a.rect == b.rect && a.color == b.color && a.cornerRadius == b.cornerRadius &&
           a.thickness == b.thickness && a.atPoint == b.atPoint && a.text == b.text && a.sizePx == b.sizePx &&
           a.align == b.align && a.bold == b.bold && a.font == b.font && a.alpha == b.alpha &&
           a.texture == b.texture && a.source == b.source && a.rotation == b.rotation && a.pivot == b.pivot &&
           a.flipX == b.flipX && a.flipY == b.flipY && a.vertices == b.vertices && a.clipped == b.clipped &&
           (!a.clipped || a.clip == b.clip) && a.placeholder == b.placeholder;
}

// Whether a command can touch a pixel of a window of this size: false only when its rect (cut to
// its clip) lies wholly outside. Rotated sprites and text placed at a point count as showing.
bool Shows(const DrawCommand& cmd, ScreenPoint window) {
    if (cmd.kind == DrawCommand::Kind::Clear) return true;
    ScreenRect area = cmd.rect;
    if (cmd.kind == DrawCommand::Kind::Geometry) {
        if (cmd.vertices.empty()) return false;
        float minX = cmd.vertices[0].position.x, maxX = minX, minY = cmd.vertices[0].position.y, maxY = minY;
        for (const DrawVertex& v : cmd.vertices) {
            minX = std::min(minX, v.position.x);
            maxX = std::max(maxX, v.position.x);
            minY = std::min(minY, v.position.y);
            maxY = std::max(maxY, v.position.y);
        }
        // Geometry is judged by the bounding box of its vertices, not by its rect.
        area = {minX, minY, maxX - minX, maxY - minY};
    } else if (cmd.rotation != 0 || cmd.atPoint || cmd.kind == DrawCommand::Kind::RectOutline) {
        return true;
    }
    // A degenerate area (a line, a point) is kept rather than reasoned about.
    if (!(area.w > 0) || !(area.h > 0)) return true;
    const ScreenRect screen{0, 0, window.x, window.y};
    const auto inside = IntersectRects(area, screen);
    if (!inside) return false;
    // The clip is tested against the part inside the window, so a command whose clip misses that
    // part counts as hidden.
    return !cmd.clipped || IntersectRects(*inside, cmd.clip).has_value();
}

// Whether two lists draw the same picture on a window of this size: the same commands in the
// same order, leaving out those that show nothing (moving wholly outside the window changes
// nothing on it).
bool SamePicture(const DrawList& a, const DrawList& b, ScreenPoint window) {
    // Walks both lists side by side, skipping hidden commands in each. With X outside the window,
    // [A, X, B] equals [A, B], while [B, A] does not, because order decides what covers what.
    auto ia = a.begin(), ib = b.begin();
    while (true) {
        while (ia != a.end() && !Shows(*ia, window)) ++ia;
        while (ib != b.end() && !Shows(*ib, window)) ++ib;
        // Equal only if both lists run out together; a visible command left over in either one is
        // a difference.
        if (ia == a.end() || ib == b.end()) return ia == a.end() && ib == b.end();
        if (!SameDraw(*ia, *ib)) return false;
        ++ia;
        ++ib;
    }
}

} // namespace

#if CINDERVALE_LSAN
// What is allocated between the two calls is not reported as a leak. They must stay paired, which
// the scope object ensures even on an early return.
SdlAllocationScope::SdlAllocationScope() { __lsan_disable(); }
SdlAllocationScope::~SdlAllocationScope() { __lsan_enable(); }
#else
SdlAllocationScope::SdlAllocationScope() = default;
SdlAllocationScope::~SdlAllocationScope() = default;
#endif

// Owns the SDL renderer, the open fonts and every texture made here. The caches are node-based
// maps, so a pointer to an entry survives other insertions and lasts until that entry is erased.
struct SdlRenderer::Impl {
    struct TextTexture {
        SDL_Texture* texture = nullptr;
        int w = 0;
        int h = 0;
        // This entry's place in textOrder, so a cache hit can move it to the front without
        // searching the list.
        std::list<std::string>::iterator lru;
    };
    struct Uploaded {
        SDL_Texture* texture = nullptr; // null: the image would not load, draw a placeholder
        int w = 0;
        int h = 0;
    };

    SDL_Renderer* sdl = nullptr;
    std::string dataDirectory;
    bool presented = false;
    // The window's picture must be drawn again whatever the next draw list.
    bool invalid = true;
    bool lastDrew = false;
    uint64_t drawnFrames = 0;

    bool warnedNoFont = false;
    // By (file, pixel size, bold): each font file is opened once per size and weight.
    std::map<std::tuple<std::string, int, bool>, TTF_Font*> fonts;

    // Holds exactly the keys of `texts`. Each insertion and eviction must change both, since
    // eviction looks up the last key here without checking that it was found.
    std::list<std::string> textOrder; // most recent first
    std::unordered_map<std::string, TextTexture> texts;
    // By registry texture id; ids are never reused, so a released texture cannot come back.
    std::unordered_map<uint64_t, Uploaded> textures;
    // Each failing text is warned about once, and after 64 different ones no more warnings are
    // logged, which bounds both the set and the log.
    std::unordered_set<std::string> warnedTexts;
    // This and the next three are scratch buffers, refilled by each shape and kept only to reuse
    // their memory. Nothing may rely on their contents after another drawing call.
    std::vector<SDL_FPoint> path;
    std::vector<SDL_FPoint> innerPath;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;

    // The font file for a registry name: a copy in <dataDirectory>/Fonts wins for the default.
    FontFile FileFor(std::string_view name) {
        FontFile file = FontRegistry::Resolve(name);
        if (!dataDirectory.empty() && (name.empty() || name == FontRegistry::DefaultName)) {
            namespace fs = std::filesystem;
            // With an error code, a missing or unreadable folder counts as no file instead of
            // throwing.
            std::error_code ec;
            const fs::path local = fs::path(dataDirectory) / "Fonts" / "DejaVuSans.ttf";
            if (fs::is_regular_file(local, ec)) {
                file.path = local.string();
                const fs::path bold = fs::path(dataDirectory) / "Fonts" / "DejaVuSans-Bold.ttf";
                // The bold path is replaced even when there is no local bold file, so a local
                // regular face is not mixed with a bold one from elsewhere. Font then thickens the
                // regular face instead.
                file.boldPath = fs::is_regular_file(bold, ec) ? bold.string() : std::string{};
            }
        }
        return file;
    }

    TTF_Font* Font(std::string_view name, float sizePx, bool bold) {
        // Written as a negation so that a NaN size is refused along with zero and negative ones.
        if (!sdl || !(sizePx > 0)) return nullptr;
        // SDL_ttf is given whole sizes here: 15.6 opens at 16, 0.3 at 1 and 1000 at 400.
        const int px = std::clamp(static_cast<int>(std::lround(sizePx)), 1, MaxFontPx);
        const FontFile file = FileFor(name);
        const bool haveBoldFile = bold && !file.boldPath.empty();
        const std::string& path = haveBoldFile ? file.boldPath : file.path;
        // `bold` is part of the key besides the path because the bold style is set on the font
        // object itself. Without it, regular and thickened text from the same file would share one
        // font.
        auto key = std::make_tuple(path, px, bold);
        if (auto it = fonts.find(key); it != fonts.end()) return it->second;
        TTF_Font* font = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), px);
        if (font && bold && !haveBoldFile) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
        if (!font && !warnedNoFont) {
            // One warning serves for all fonts of this renderer; later failures are silent.
            warnedNoFont = true;
            Log::Warning(path.empty() ? "No file for font \"" + file.name + "\": text is not drawn"
                                      : "Font \"" + path + "\" failed to open: " + TTF_GetError());
        }
        fonts.emplace(std::move(key), font); // a failure is remembered too, so it is not retried every frame
        return font;
    }

    // The texture of one line of text, rendered once per (text, size, weight, colour).
    const TextTexture* Text(std::string_view line, std::string_view fontName, float sizePx, bool bold, Rgba color) {
        // The returned pointer is good only until the next call, which may evict the entry. A null
        // means there is nothing to draw: no font, an empty line or a failed render.
        TTF_Font* font = Font(fontName, sizePx, bold);
        if (!font || line.empty()) return nullptr;
        std::string key(line);
        // The separator keeps text and font name from running together: "ab" with font "c" and "a"
        // with font "bc" would otherwise share a key.
        key += '\x1f';
        key += fontName;
        key += '\x1f';
        key += std::to_string(std::clamp(static_cast<int>(std::lround(sizePx)), 1, MaxFontPx));
        key += bold ? 'b' : 'r';
        // Alpha is left out on purpose: the texture is rendered opaque and faded when it is
        // copied, so text that fades in reuses one texture instead of filling the cache with one
        // per step.
        key += std::to_string((color.r << 16) | (color.g << 8) | color.b);
        if (auto it = texts.find(key); it != texts.end()) {
            // Splicing moves the list node without invalidating iterators, so the stored `lru`
            // stays correct.
            textOrder.splice(textOrder.begin(), textOrder, it->second.lru);
            return &it->second;
        }
        const std::string text(line);
        SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{color.r, color.g, color.b, 255});
        if (!surface) {
            if (warnedTexts.size() < 64 && warnedTexts.insert(text).second) {
                Log::Warning("Text \"" + text + "\" could not be rendered: " + TTF_GetError());
            }
            return nullptr;
        }
        SDL_Texture* texture = SDL_CreateTextureFromSurface(sdl, surface);
        const int w = surface->w, h = surface->h;
        SDL_FreeSurface(surface);
        if (!texture) return nullptr;
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        // Makes room before inserting, so the cache never exceeds MaxCachedTexts. The back of the
        // list is the line unused for longest.
        while (texts.size() >= MaxCachedTexts && !textOrder.empty()) {
            auto oldest = texts.find(textOrder.back());
            SDL_DestroyTexture(oldest->second.texture);
            texts.erase(oldest);
            textOrder.pop_back();
        }
        // The list takes its copy first, because the next line moves the key away.
        textOrder.push_front(key);
        auto [it, inserted] = texts.emplace(std::move(key), TextTexture{texture, w, h, textOrder.begin()});
        return &it->second;
    }

    // The registry's texture on this renderer, uploaded on first use.
    const Uploaded* Texture(uint64_t id) {
        if (!sdl || id == 0) return nullptr;
        // An entry with a null texture records an earlier failure: it returns null without loading
        // or warning again until the entry is swept.
        if (auto it = textures.find(id); it != textures.end()) return it->second.texture ? &it->second : nullptr;
        const auto info = SpriteRegistry::Texture(id);
        // Nothing is stored for an id the registry does not know, so it is looked up afresh on the
        // next call.
        if (!info) return nullptr;
        Uploaded up;
        SDL_Surface* surface = nullptr;
        std::string why;
        if (info->rgba) {
            // The surface borrows the registry's pixels instead of copying them, so `info` must
            // live until the texture is made. Freeing the surface leaves those pixels alone. A row
            // is width * 4 bytes, with no padding.
            surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<char*>(info->rgba->data()), info->width,
                                                         info->height, 32, info->width * 4, SDL_PIXELFORMAT_RGBA32);
            if (!surface) why = SDL_GetError();
        } else if (info->path.empty()) {
            // An atlas without pixels: its sprites draw as placeholders, quietly.
            textures.emplace(id, up);
            return nullptr;
        } else {
            IAssetSource& source = info->source ? *info->source : SpriteRegistry::Source();
            const auto bytes = source.ReadBytes(info->path, &why);
            // The size is read from the file's bytes before decoding, so an image over the limit
            // is turned down without allocating its pixels.
            const auto size = bytes ? SpriteRegistry::PngSize(*bytes) : std::nullopt;
            if (bytes && !size) why = source.Describe(info->path) + " is not a PNG";
            if (size && (size->x > SpriteRegistry::MaxTextureSide || size->y > SpriteRegistry::MaxTextureSide))
                why = source.Describe(info->path) + " is too large";
            else if (size) {
                SdlAllocationScope scope; // SDL_image keeps its PNG library loaded
                // The stream reads straight from `bytes`, which must outlive it. IMG_LoadPNG_RW
                // does not close the stream, so it is closed here whether or not decoding worked.
                SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
                surface = rw ? IMG_LoadPNG_RW(rw) : nullptr;
                if (rw) SDL_RWclose(rw);
                if (!surface) why = source.Describe(info->path) + ": " + IMG_GetError();
            }
        }
        if (surface) {
            up.texture = SDL_CreateTextureFromSurface(sdl, surface);
            up.w = surface->w;
            up.h = surface->h;
            SDL_FreeSurface(surface);
            if (!up.texture) why = SDL_GetError();
        }
        if (up.texture) {
            SDL_SetTextureBlendMode(up.texture, SDL_BLENDMODE_BLEND);
            // A wrong size is only reported. The real size is what gets stored, and the texture
            // coordinates are divided by it.
            if (up.w != info->width || up.h != info->height) {
                Log::Warning("Texture " + info->path + " is " + std::to_string(up.w) + "x" + std::to_string(up.h) +
                             ", not the " + std::to_string(info->width) + "x" + std::to_string(info->height) +
                             " its sheet says");
            }
        } else {
            Log::Warning("Texture " + (info->path.empty() ? std::string("of a run-time image") : info->path) +
                         " failed to load: " + why + "; its sprites draw as placeholders");
        }
        // Failures are stored too, so a broken image costs one load and one warning rather than
        // one per frame.
        auto [it, inserted] = textures.emplace(id, up);
        return it->second.texture ? &it->second : nullptr;
    }

    // Frees uploads whose registry texture was released.
    void SweepTextures() {
        // Also drops the records of failed loads once their id is gone. erase returns the next
        // entry, so the loop steps forward itself only when it keeps one.
        for (auto it = textures.begin(); it != textures.end();) {
            if (SpriteRegistry::Texture(it->first)) {
                ++it;
                continue;
            }
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = textures.erase(it);
        }
    }

    void ApplyClip(const DrawCommand& cmd) {
        if (!cmd.clipped) {
            SDL_RenderSetClipRect(sdl, nullptr);
            return;
        }
        // The scissor covers every pixel the clip touches; sprites are already cut exactly.
        const int x0 = static_cast<int>(std::floor(cmd.clip.x)), y0 = static_cast<int>(std::floor(cmd.clip.y));
        // Edges are rounded outwards, not the width: a clip at x 10.4 of width 5 ends at 15.4, so
        // it covers pixels 10 to 16, a width of 6.
        const int x1 = static_cast<int>(std::ceil(cmd.clip.x + cmd.clip.w));
        const int y1 = static_cast<int>(std::ceil(cmd.clip.y + cmd.clip.h));
        // At least one pixel each way, even for a clip of zero size.
        const SDL_Rect rect{x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
        SDL_RenderSetClipRect(sdl, &rect);
    }

    void Fill(const ScreenRect& r, Rgba color, float radius) {
        if (!(r.w > 0) || !(r.h > 0)) return;
        // A radius beyond half the shorter side would make the corner arcs overlap. A 100x20 rect
        // with radius 30 gets 10, which gives it fully round ends.
        radius = std::min({radius, r.w / 2, r.h / 2});
        SDL_SetRenderDrawColor(sdl, color.r, color.g, color.b, color.a);
        if (!(radius > 0.5f)) {
            const SDL_FRect rect{r.x, r.y, r.w, r.h};
            SDL_RenderFillRectF(sdl, &rect);
            return;
        }
        RoundedPath(r, radius, CornerSegments(radius), path);
        const SDL_Color c = ToSdl(color);
        vertices.clear();
        indices.clear();
        // Vertex 0 is the centre and the outline follows from 1, so the shape is a fan of
        // triangles. The modulo closes it: the last triangle joins point n back to point 1.
        vertices.push_back(SDL_Vertex{{r.x + r.w / 2, r.y + r.h / 2}, c, {0, 0}});
        for (const auto& p : path) vertices.push_back(SDL_Vertex{p, c, {0, 0}});
        const int n = static_cast<int>(path.size());
        for (int i = 0; i < n; ++i) {
            indices.insert(indices.end(), {0, 1 + i, 1 + (i + 1) % n});
        }
        SDL_RenderGeometry(sdl, nullptr, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                           static_cast<int>(indices.size()));
    }

    void Outline(const ScreenRect& r, Rgba color, float thickness, float radius) {
        if (!(r.w > 0) || !(r.h > 0) || !(thickness > 0)) return;
        // At most half the shorter side, so the inner rect cannot get a negative size; at the
        // limit the outline fills the shape.
        thickness = std::min({thickness, r.w / 2, r.h / 2});
        radius = std::min({radius, r.w / 2, r.h / 2});
        if (!(radius > 0.5f)) {
            const float t = thickness;
            // The side strips start below the top one and end above the bottom one. If they
            // overlapped, a translucent colour would be blended twice in the corners.
            Fill({r.x, r.y, r.w, t}, color, 0);
            Fill({r.x, r.y + r.h - t, r.w, t}, color, 0);
            Fill({r.x, r.y + t, t, r.h - 2 * t}, color, 0);
            Fill({r.x + r.w - t, r.y + t, t, r.h - 2 * t}, color, 0);
            return;
        }
        // Outer and inner paths have the same point count, so they pair up into quads.
        const int segments = CornerSegments(radius);
        RoundedPath(r, radius, segments, path);
        const ScreenRect inner{r.x + thickness, r.y + thickness, r.w - 2 * thickness, r.h - 2 * thickness};
        // The inner radius shrinks by the thickness, which keeps the band equally wide round the
        // corner. At radius 0 the points of a corner coincide, but their number stays the same.
        RoundedPath(inner, std::max(0.0f, radius - thickness), segments, innerPath);
        const SDL_Color c = ToSdl(color);
        vertices.clear();
        indices.clear();
        for (const auto& p : path) vertices.push_back(SDL_Vertex{p, c, {0, 0}});
        for (const auto& p : innerPath) vertices.push_back(SDL_Vertex{p, c, {0, 0}});
        const int n = static_cast<int>(path.size());
        for (int i = 0; i < n; ++i) {
            const int j = (i + 1) % n;
            // Outer points are 0 to n - 1 and inner ones n to 2n - 1, so i and n + i face each
            // other. Two triangles fill the piece between this pair and the next.
            indices.insert(indices.end(), {i, j, n + i, n + i, j, n + j});
        }
        SDL_RenderGeometry(sdl, nullptr, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                           static_cast<int>(indices.size()));
    }

    void Text(const DrawCommand& cmd) {
        TTF_Font* font = Font(cmd.font, cmd.sizePx, cmd.bold);
        if (!font) return;
        const auto lines = SplitLines(cmd.text);
        const float lineSkip = static_cast<float>(TTF_FontLineSkip(font));
        float y = cmd.rect.y;
        // In a box the whole block of lines is centred vertically: two lines of 20 in a box 100
        // high start 30 below its top. At a point, rect.y is the top of the first line.
        if (!cmd.atPoint) y += (cmd.rect.h - lineSkip * static_cast<float>(lines.size())) / 2;
        for (auto line : lines) {
            if (const auto* t = Text(line, cmd.font, cmd.sizePx, cmd.bold, cmd.color)) {
                const float w = static_cast<float>(t->w);
                float x = cmd.rect.x;
                const float span = cmd.atPoint ? 0 : cmd.rect.w;
                if (cmd.align == TextAlign::Center) x += (span - w) / 2;
                else if (cmd.align == TextAlign::Right) x += span - w;
                // Whole-pixel positions at the texture's own size copy the glyphs one to one,
                // without blurring them between pixels.
                const SDL_FRect dst{std::round(x), std::round(y), w, static_cast<float>(t->h)};
                // The texture is shared by every command with the same line and colour, so its
                // alpha has to be set before each copy.
                SDL_SetTextureAlphaMod(t->texture, cmd.color.a);
                SDL_RenderCopyF(sdl, t->texture, nullptr, &dst);
            }
            // Advances for empty lines too, which have no texture but still take up their height.
            y += lineSkip;
        }
    }

    // Sprites go as two textured triangles, so fractional source rects, flips and rotation
    // all map exactly.
    void SpriteCommand(const DrawCommand& cmd) {
        const Uploaded* up = Texture(cmd.texture);
        if (!up) return;
        const SDL_Color c = ToSdl(cmd.color.Faded(cmd.alpha));
        const auto corners = SpriteGeometry::Corners(cmd);
        // Source rects are in texture pixels and SDL wants fractions: x 32 and width 16 on a
        // texture 128 wide give 0.25 to 0.375.
        const float u0 = cmd.source.x / static_cast<float>(up->w), v0 = cmd.source.y / static_cast<float>(up->h);
        const float u1 = (cmd.source.x + cmd.source.w) / static_cast<float>(up->w);
        const float v1 = (cmd.source.y + cmd.source.h) / static_cast<float>(up->h);
        const SDL_FPoint uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
        vertices.clear();
        // Corner i takes uv i, going round the source rect from its top left. The flip flags are
        // not read here, so flips and rotation must already be in the corner positions.
        for (int i = 0; i < 4; ++i) vertices.push_back(SDL_Vertex{{corners[i].x, corners[i].y}, c, uv[i]});
        static const int quad[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(sdl, up->texture, vertices.data(), 4, quad, 6);
    }

    void GeometryCommand(const DrawCommand& cmd) {
        // Texture id 0 means plain coloured triangles. An id that has no usable texture draws
        // nothing, rather than showing the shape untextured.
        const Uploaded* up = cmd.texture ? Texture(cmd.texture) : nullptr;
        if (cmd.texture && !up) return;
        const SDL_Color c = ToSdl(cmd.color.Faded(cmd.alpha));
        vertices.clear();
        for (const DrawVertex& v : cmd.vertices) {
            const SDL_FPoint uv = up ? SDL_FPoint{v.uv.x / static_cast<float>(up->w), v.uv.y / static_cast<float>(up->h)}
                                     : SDL_FPoint{0, 0};
            vertices.push_back(SDL_Vertex{{v.position.x, v.position.y}, c, uv});
        }
        // Without an index list SDL takes the vertices in threes, so each triangle must bring its
        // own three.
        SDL_RenderGeometry(sdl, up ? up->texture : nullptr, vertices.data(), static_cast<int>(vertices.size()), nullptr,
                           0);
    }

    void Execute(const DrawList& list) {
        // Nothing of an earlier frame may show through a list that does not clear.
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        SDL_RenderClear(sdl);
        // Applies to plain fills and untextured triangles, which would otherwise ignore alpha;
        // textures carry their own blend mode, set when they are created.
        SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
        for (const auto& cmd : list) {
            ApplyClip(cmd);
            switch (cmd.kind) {
            case DrawCommand::Kind::Clear:
                SDL_SetRenderDrawColor(sdl, cmd.color.r, cmd.color.g, cmd.color.b, cmd.color.a);
                SDL_RenderClear(sdl);
                break;
            case DrawCommand::Kind::FillRect: Fill(cmd.rect, cmd.color, cmd.cornerRadius); break;
            case DrawCommand::Kind::RectOutline: Outline(cmd.rect, cmd.color, cmd.thickness, cmd.cornerRadius); break;
            case DrawCommand::Kind::Text: Text(cmd); break;
            case DrawCommand::Kind::Sprite: SpriteCommand(cmd); break;
            case DrawCommand::Kind::Geometry: GeometryCommand(cmd); break;
            }
        }
        // The clip stays set on the renderer, so the last command's clip is removed before anyone
        // else draws.
        SDL_RenderSetClipRect(sdl, nullptr);
    }

    // Textures go before the renderer, because SDL_DestroyRenderer frees the textures that belong
    // to it and destroying them afterwards would touch freed memory. A second call finds empty
    // caches and a null renderer and changes nothing, so the destructor may follow an explicit
    // Release.
    void Release() {
        for (auto& [key, entry] : texts) SDL_DestroyTexture(entry.texture);
        texts.clear();
        textOrder.clear();
        for (auto& [id, entry] : textures) {
            if (entry.texture) SDL_DestroyTexture(entry.texture);
        }
        textures.clear();
        for (auto& [key, font] : fonts) {
            if (font) TTF_CloseFont(font);
        }
        fonts.clear();
        if (sdl) SDL_DestroyRenderer(sdl);
        sdl = nullptr;
        presented = false;
    }
};

// Takes ownership: Release or the destructor destroys `renderer`. A null one is accepted, and the
// object then behaves as if already released.
SdlRenderer::SdlRenderer(SDL_Renderer* renderer, std::string dataDirectory) : _impl(std::make_unique<Impl>()) {
    _impl->sdl = renderer;
    _impl->dataDirectory = std::move(dataDirectory);
    if (!renderer) Log::Error("SdlRenderer: no SDL renderer given; nothing will be drawn");
}

SdlRenderer::~SdlRenderer() { _impl->Release(); }

void SdlRenderer::Release() {
    _impl->Release();
    _frame.clear();
    _last.clear();
}

// In pixels, which on a high-density display can be more than the window's own units. Gives {0, 0}
// when released or when SDL fails.
ScreenPoint SdlRenderer::OutputSize() const {
    int w = 0, h = 0;
    if (_impl->sdl && SDL_GetRendererOutputSize(_impl->sdl, &w, &h) == 0) {
        return {static_cast<float>(w), static_cast<float>(h)};
    }
    return {0, 0};
}

// Sweeping once per frame, before anything is recorded, keeps uploads from piling up as registry
// textures are released.
void SdlRenderer::BeginFrame() {
    _frame.clear();
    _impl->SweepTextures();
}

void SdlRenderer::DrawSprite(const SpriteDraw& draw) {
    // The callback tells Record whether the sprite has a usable texture. Asking uploads it on
    // first use, so the load happens while recording, not in Present.
    SpriteGeometry::Record(*this, _frame, draw,
                           [this](const Sprite& sprite) { return _impl->Texture(sprite.texture) != nullptr; });
}

// Uses the same rounded font size and line splitting as drawing does, so the result fits what is
// drawn. Without a font it falls back to an estimate, so layout still gets a size.
ScreenPoint SdlRenderer::MeasureText(std::string_view text, float sizePx, bool bold) {
    TTF_Font* font = _impl->Font(textFont(), sizePx, bold);
    if (!font) return HeadlessRenderer::EstimateText(text, sizePx, bold);
    if (text.empty()) return {0, 0};
    const auto lines = SplitLines(text);
    int widest = 0;
    for (auto line : lines) {
        int w = 0, h = 0;
        const std::string s(line);
        if (!s.empty() && TTF_SizeUTF8(font, s.c_str(), &w, &h) == 0) widest = std::max(widest, w);
    }
    // The widest line by the line count: three lines of widths 30, 50 and 20 with a skip of 18
    // measure 50x54.
    return {static_cast<float>(widest), static_cast<float>(TTF_FontLineSkip(font)) * static_cast<float>(lines.size())};
}

void SdlRenderer::Present() {
    if (!_impl->sdl) return;
    // The same picture as on screen: keep it. Texture ids are never reused, so an equal list
    // draws equal pixels.
    _impl->lastDrew = _impl->invalid || !_impl->presented || !SamePicture(_frame, _last, OutputSize());
    // When nothing changed, SDL_RenderPresent is skipped as well, and the window goes on showing
    // the earlier picture.
    if (_impl->lastDrew) {
        _impl->Execute(_frame);
        {
            SdlAllocationScope scope;
            SDL_RenderPresent(_impl->sdl);
        }
        _impl->invalid = false;
        ++_impl->drawnFrames;
    }
    EndFrame();
    _impl->presented = true;
}

// The next Present draws even if its list equals the last one, then resets the flag, so one call
// forces one redraw.
void SdlRenderer::Invalidate() { _impl->invalid = true; }
bool SdlRenderer::lastPresentDrew() const { return _impl->lastDrew; }
uint64_t SdlRenderer::drawnFrames() const { return _impl->drawnFrames; }

// Draws `_last` again without presenting it, so the window does not change and drawnFrames does
// not count it. The pixels must be read before any present.
bool SdlRenderer::Screenshot(const std::string& path) {
    if (!_impl->sdl) {
        Log::Warning("Screenshot \"" + path + "\" not written: the renderer is released");
        return false;
    }
    if (!_impl->presented) {
        Log::Warning("Screenshot \"" + path + "\" not written: no frame was presented yet");
        return false;
    }
    // The back buffer is undefined after a present, so play the kept list again.
    _impl->Execute(_last);
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(_impl->sdl, &w, &h) != 0 || w <= 0 || h <= 0) {
        Log::Warning(std::string("Screenshot: no output size: ") + SDL_GetError());
        return false;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        Log::Warning(std::string("Screenshot: ") + SDL_GetError());
        return false;
    }
    bool ok = SDL_RenderReadPixels(_impl->sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch) == 0;
    if (ok) {
        // Some back ends read alpha as 0; a screenshot is opaque.
        for (int y = 0; y < h; ++y) {
            // Rows are stepped in bytes by `pitch`, which may be larger than w * 4.
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch);
            // In ARGB8888 the top byte is alpha, so 0x00336699 becomes 0xFF336699 and the colour
            // stays as it was.
            for (int x = 0; x < w; ++x) row[x] |= 0xFF000000u;
        }
        ok = IMG_SavePNG(surface, path.c_str()) == 0;
    }
    if (!ok) Log::Warning("Screenshot \"" + path + "\" not written: " + SDL_GetError());
    SDL_FreeSurface(surface);
    return ok;
}


// More than a lookup: it uploads the texture on first use, so a true result means the image really
// loaded. An unknown name gives false.
bool SdlRenderer::HasSpriteImage(std::string_view spriteName) {
    const auto sprite = SpriteRegistry::Find(spriteName);
    return sprite && _impl->Texture(sprite->texture) != nullptr;
}

size_t SdlRenderer::CachedTextCount() const { return _impl->texts.size(); }

// Tries the default font at 16 pixels. The outcome stays in the font cache, and a failure here
// uses up the single font warning.
bool SdlRenderer::FontsAvailable() { return _impl->Font({}, 16, false) != nullptr; }

} // namespace Engine
