#pragma once
// The sprites the engine can draw, by name. A sprite is a region of a texture with
// a pivot and nine-slice borders. Sprites come from:
//   - atlases: a PNG plus a JSON sheet naming its regions (docs/data-formats.md),
//     found as "<atlas tag>:<sprite>" or, once the atlas is bound, by the plain name;
//   - loose PNGs of the asset source: "Sprites/Ember" is "Sprites/Ember.png";
//   - PNG bytes decoded at run time (downloaded pictures), whose RGBA pixels stay readable.
// Atlases are bound late: the first request for "<tag>:<sprite>" asks the request
// handler for the atlas when one is set, else loads the sheet "<tag>.json" from the
// asset source. A sheet parsed with a source of its own (an asset archive) reads its
// texture there. Headless only sizes are read (the sheet and PNG headers); a window
// uploads textures when they are first drawn. A sheet that gives its size and names no
// texture has sprites without pixels: they draw as their placeholders.
//
// Lookups answer copies, so nothing handed out can dangle: once an atlas is released,
// its sprites and texture are gone, and whatever still names them draws a placeholder.
// Main thread only.
#include "engine/assets/AssetSource.h"
#include "engine/render/RenderDevice.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

struct Sprite {
    std::string name;
    // The tag of the atlas holding it; empty for loose and run-time sprites.
    std::string atlas;
    uint64_t texture = 0;
    // Texture pixels, y down from the texture's top left corner.
    ScreenRect rect;
    // 0..1 of the sprite, y up: (0, 0) is its bottom left corner.
    ScreenPoint pivot{0.5f, 0.5f};
    SpriteBorder border;

    ScreenPoint size() const { return {rect.w, rect.h}; }
    // The name that finds it again in the registry: "<atlas>:<name>", or the plain name.
    std::string qualifiedName() const { return atlas.empty() ? name : atlas + ":" + name; }
};

// A texture's size and, for decoded run-time images, its RGBA pixels (row by row from the top).
struct SpriteTexture {
    uint64_t id = 0;
    // Asset path of the PNG; empty for run-time images and for atlases without pixels.
    std::string path;
    // Where `path` is read; null: the registry's source.
    std::shared_ptr<IAssetSource> source;
    int width = 0;
    int height = 0;
    std::shared_ptr<const std::string> rgba;
};

class SpriteAtlas {
public:
    const std::string& name() const { return _name; }
    // The sheet and texture asset paths; the texture path is empty when the sheet has no pixels.
    const std::string& sheetPath() const { return _sheetPath; }
    const std::string& texturePath() const { return _texturePath; }
    // Where the texture is read; null: the registry's source.
    const std::shared_ptr<IAssetSource>& source() const { return _source; }
    ScreenPoint textureSize() const { return _textureSize; }
    const std::vector<Sprite>& sprites() const { return _sprites; }
    // The registry's texture id while bound; 0 before the first bind.
    uint64_t textureId() const { return _textureId; }
    // The sprite of that name; a missing one is logged naming the sheet and the sprite.
    const Sprite* GetSprite(std::string_view spriteName) const;
    const Sprite* FindSprite(std::string_view spriteName) const;

private:
    friend class SpriteRegistry;
    std::string _name;
    std::string _sheetPath;
    std::string _texturePath;
    ScreenPoint _textureSize;
    std::shared_ptr<IAssetSource> _source;
    uint64_t _textureId = 0;
    std::vector<Sprite> _sprites;
};

class SpriteRegistry {
public:
    // Largest width or height of a texture; larger images are refused before decoding.
    static constexpr int MaxTextureSide = 4096;

    // Answers an atlas for a tag, now or later, through `deliver` (null: there is none).
    using AtlasDelivery = std::function<void(std::shared_ptr<SpriteAtlas>)>;
    using AtlasRequest = std::function<void(const std::string& tag, AtlasDelivery deliver)>;

    // Where sheets and PNGs are read; null restores the data folder.
    static void SetSource(std::shared_ptr<IAssetSource> source);
    static IAssetSource& Source();

    // Parses a sheet (`sheetPath` names it in messages and places its texture). Sprites with
    // bad regions are left out, each with an error naming the sheet and the sprite; bad JSON,
    // or neither a texture nor a size, fails the whole sheet. The texture is read from
    // `source` (the registry's source when null). Null (with `error`) on failure.
    static std::shared_ptr<SpriteAtlas> ParseAtlas(std::string_view sheetPath, std::string_view json,
                                                   std::string* error = nullptr,
                                                   std::shared_ptr<IAssetSource> source = nullptr);
    // Reads and parses the sheet at `sheetPath` ("Atlases/Icons" or "Atlases/Icons.json").
    static std::shared_ptr<SpriteAtlas> LoadAtlas(std::string_view sheetPath, std::string* error = nullptr);
    // Makes the atlas's sprites drawable under `tag` (its name when empty), replacing an atlas
    // bound under that tag.
    static void BindAtlas(const std::shared_ptr<SpriteAtlas>& atlas, std::string tag = {});
    // Forgets the atlas and its texture. Until it is bound again its sprites draw as placeholders;
    // with `requestAgain` the next name of the tag asks for it again (a request still
    // unanswered is forgotten, and its late answer ignored).
    static void ReleaseAtlas(std::string_view tag, bool requestAgain = false);
    static std::shared_ptr<const SpriteAtlas> FindAtlas(std::string_view tag);
    // Late binding goes through `handler` (null: atlases load from the asset source).
    static void SetAtlasRequestHandler(AtlasRequest handler);

    // A sprite of the whole PNG (at most MaxTextureSide a side), decoded now; false with `error`.
    static bool AddSpriteFromPng(const std::string& name, std::string_view pngBytes, std::string* error = nullptr);
    static void RemoveSprite(std::string_view name);

    // The sprite a name shows, binding its atlas or loose PNG on first ask; none: a placeholder.
    static std::optional<Sprite> Find(std::string_view name);
    // The sprite's size in pixels; none when there is no such sprite.
    static std::optional<ScreenPoint> SizeOf(std::string_view name);
    // The texture behind an id; null once released.
    static std::shared_ptr<const SpriteTexture> Texture(uint64_t id);
    // A run-time sprite's decoded texture (pixels readable headless); null for any other name.
    static std::shared_ptr<const SpriteTexture> Pixels(std::string_view name);

    // The width and height in a PNG's header; none when the bytes are not a PNG.
    static std::optional<ScreenPoint> PngSize(std::string_view bytes);

    // Forgets every sprite, atlas, texture and handler (the source stays).
    static void Clear();
};

} // namespace Engine
