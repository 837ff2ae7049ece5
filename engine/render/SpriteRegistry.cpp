/*
 * Resolves sprite names to texture regions through one process-wide registry, and texture ids to
 * descriptions of where the pixels come from. Find drives it: a "tag:name" looks in the atlas
 * bound to the tag and requests it on first use, while a plain name tries the stored sprites, then
 * the atlases, then a PNG file. LoadAtlas reads a sheet, ParseAtlas validates it, and BindAtlas
 * gives it a texture id that lives while some tag holds the atlas. Failures are remembered so that
 * a name asked for every frame is not looked up or logged each time. The state has no lock, so
 * calls must not overlap between threads.
 */
#include "engine/render/SpriteRegistry.h"

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/io/JsonLimits.h"
#include "engine/render/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>

namespace Engine {
namespace {

// Passed to the JSON parser as limits, so a sheet over 4 MiB or nested deeper than 16 levels is
// refused.
constexpr std::size_t MaxSheetBytes = 4u * 1024u * 1024u;
constexpr int MaxSheetDepth = 16;

struct Registry {
    // Null until SetSource is called or Source creates the default.
    std::shared_ptr<IAssetSource> source;
    // Only ever counts up, even across Clear, so an id is not reused for another image. 0 is left
    // free to mean no texture.
    uint64_t nextTexture = 1;
    std::map<uint64_t, std::shared_ptr<const SpriteTexture>> textures;
    // Bound atlases in the order they were bound (plain names search them in that order).
    std::vector<std::pair<std::string, std::shared_ptr<SpriteAtlas>>> atlases;
    // Loose PNGs and run-time images.
    std::map<std::string, Sprite, std::less<>> sprites;
    // Tags asked of the handler and not answered yet, tags that failed, tags released.
    std::set<std::string, std::less<>> pendingAtlases;
    // A failed tag is not requested again until BindAtlas, ReleaseAtlas with requestAgain, or
    // Clear removes it.
    std::set<std::string, std::less<>> failedAtlases;
    // Tags released without requestAgain; they block late binding in the same way.
    std::set<std::string, std::less<>> releasedAtlases;
    // Plain names with no sprite, so a missing sprite costs one lookup, not one per frame.
    std::set<std::string, std::less<>> missing;
    // Full "tag:name" strings already logged. Only Clear empties this, so rebinding an atlas does
    // not repeat the messages.
    std::set<std::string, std::less<>> reportedUnknown;
    // When empty, a tag is taken as the path of its sheet and loaded directly.
    SpriteRegistry::AtlasRequest handler;
};

Registry& State() {
    // Built on the first call, so code running during static initialisation can use it too.
    static Registry registry;
    return registry;
}

std::string Quoted(std::string_view s) { return "'" + std::string(s) + "'"; }

// Registers a description only; nothing is decoded or uploaded here. Both path and rgba may be
// empty, as for a sheet that gives just a size, and such sprites draw as placeholders.
uint64_t AddTexture(std::string path, int width, int height, std::shared_ptr<const std::string> rgba = nullptr,
                    std::shared_ptr<IAssetSource> source = nullptr) {
    auto& s = State();
    auto texture = std::make_shared<SpriteTexture>();
    texture->id = s.nextTexture++;
    texture->path = std::move(path);
    texture->source = std::move(source);
    texture->width = width;
    texture->height = height;
    texture->rgba = std::move(rgba);
    s.textures.emplace(texture->id, texture);
    return texture->id;
}

// "Atlases/Icons.json" -> "Atlases/Icons"; "Atlases/Icons" stays.
std::string WithoutJson(std::string path) {
    // The length test leaves a bare ".json" as it is, so the result is not empty.
    if (path.size() > 5 && path.compare(path.size() - 5, 5, ".json") == 0) path.resize(path.size() - 5);
    return path;
}

std::string FolderOf(std::string_view path) {
    const auto slash = path.rfind('/');
    // Keeps the slash so a file name can be appended directly; a path without a folder gives an
    // empty text.
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

bool ReadNumber(const Json::Value& object, const char* key, float& out) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_number()) return false;
    out = it->get<float>();
    // Checked after narrowing, because a value such as 1e300 is finite as a double but not as a
    // float. `out` may have been written even when this returns false.
    return std::isfinite(out);
}

bool ReadNumbers(const Json::Value& value, float* out, size_t count) {
    if (!value.is_array() || value.size() != count) return false;
    for (size_t i = 0; i < count; ++i) {
        if (!value[i].is_number()) return false;
        out[i] = value[i].get<float>();
        if (!std::isfinite(out[i])) return false;
    }
    return true;
}

// Call this whenever a plain name that failed before might now resolve: a new source, or an atlas
// bound or released. Failed atlas tags are kept.
void ForgetMisses() {
    State().missing.clear();
}

// Whether a bound atlas still draws from the texture.
bool IsBound(uint64_t texture) {
    // One atlas can be bound under several tags, so this is asked before a texture is erased, and
    // only after the entry being dropped is out of the list.
    for (const auto& [tag, atlas] : State().atlases)
        if (atlas->textureId() == texture) return true;
    return false;
}

std::shared_ptr<SpriteAtlas> BoundAtlas(std::string_view tag) {
    for (auto& [boundTag, atlas] : State().atlases)
        if (boundTag == tag) return atlas;
    return nullptr;
}

// Late binding of the atlas a qualified name asks for.
void RequestAtlas(const std::string& tag) {
    auto& s = State();
    // One request per tag: a sprite drawn every frame would otherwise ask each time.
    if (s.pendingAtlases.contains(tag) || s.failedAtlases.contains(tag) || s.releasedAtlases.contains(tag)) return;
    if (s.handler) {
        // Marked before the handler runs, because it may answer at once and the callback ignores
        // tags that are not pending.
        s.pendingAtlases.insert(tag);
        auto handler = s.handler; // the handler may replace itself
        handler(tag, [tag](std::shared_ptr<SpriteAtlas> atlas) {
            auto& st = State();
            if (!st.pendingAtlases.contains(tag)) return; // cleared or released meanwhile
            if (!atlas) {
                st.pendingAtlases.erase(tag);
                st.failedAtlases.insert(tag);
                Log::Error("SpriteRegistry: no atlas for " + Quoted(tag) + ": its sprites draw as placeholders");
                return;
            }
            // Binding also removes the pending mark, so a second answer for the same request is
            // ignored.
            SpriteRegistry::BindAtlas(atlas, tag);
        });
        return;
    }
    std::string error;
    // Without a handler the sheet loads now: "Atlases/Icons:gear" reads Atlases/Icons.json, and
    // Find sees the atlas as soon as this returns.
    auto atlas = SpriteRegistry::LoadAtlas(tag, &error);
    if (!atlas) {
        s.failedAtlases.insert(tag);
        return; // LoadAtlas logged why
    }
    SpriteRegistry::BindAtlas(atlas, tag);
}

std::optional<Sprite> LoosePng(std::string_view name) {
    auto& s = State();
    std::string path(name);
    if (path.size() <= 4 || path.compare(path.size() - 4, 4, ".png") != 0) path += ".png";
    const auto normal = Resources::NormalizePath(path);
    if (!normal) {
        Log::Warning("Sprite name " + Quoted(name) + " is not a path inside the data: drawing a placeholder");
        return std::nullopt;
    }
    IAssetSource& source = SpriteRegistry::Source();
    // A file that does not exist is not logged here; Find records the miss.
    if (!source.Exists(*normal)) return std::nullopt;
    std::string error;
    const auto bytes = source.ReadBytes(*normal, &error);
    if (!bytes) {
        Log::Warning("Sprite " + Quoted(name) + ": " + error);
        return std::nullopt;
    }
    // The header is enough to learn the size; the pixels are not decoded here.
    const auto size = SpriteRegistry::PngSize(*bytes);
    if (!size) {
        Log::Warning("Sprite " + Quoted(name) + ": " + source.Describe(*normal) + " is not a PNG");
        return std::nullopt;
    }
    if (size->x > SpriteRegistry::MaxTextureSide || size->y > SpriteRegistry::MaxTextureSide) {
        Log::Warning("Sprite " + Quoted(name) + ": " + source.Describe(*normal) + " is larger than " +
                     std::to_string(SpriteRegistry::MaxTextureSide) + " pixels a side");
        return std::nullopt;
    }
    Sprite sprite;
    sprite.name = std::string(name);
    sprite.texture = AddTexture(*normal, static_cast<int>(size->x), static_cast<int>(size->y));
    sprite.rect = {0, 0, size->x, size->y};
    // Stored under the name exactly as asked, so the next Find gets it from the map without
    // touching the source.
    s.sprites.emplace(sprite.name, sprite);
    return sprite;
}

} // namespace

// The pointer leads into the atlas's own list, so it must not outlive the atlas.
const Sprite* SpriteAtlas::FindSprite(std::string_view spriteName) const {
    for (const Sprite& sprite : _sprites)
        if (sprite.name == spriteName) return &sprite;
    return nullptr;
}

const Sprite* SpriteAtlas::GetSprite(std::string_view spriteName) const {
    const Sprite* sprite = FindSprite(spriteName);
    if (!sprite) Log::Error("Atlas sheet " + Quoted(_sheetPath) + " has no sprite " + Quoted(spriteName));
    return sprite;
}

void SpriteRegistry::SetSource(std::shared_ptr<IAssetSource> source) {
    State().source = std::move(source);
    // A file the old source lacked may exist in the new one.
    ForgetMisses();
}

IAssetSource& SpriteRegistry::Source() {
    auto& s = State();
    if (!s.source) s.source = std::make_shared<DataFolderSource>();
    return *s.source;
}

std::optional<ScreenPoint> SpriteRegistry::PngSize(std::string_view bytes) {
    static constexpr unsigned char Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // 24 bytes cover everything read below: the signature, the chunk name at 12, width at 16 and
    // height at 20.
    if (bytes.size() < 24 || std::memcmp(bytes.data(), Signature, 8) != 0 || bytes.substr(12, 4) != "IHDR") {
        return std::nullopt;
    }
    auto be32 = [&bytes](size_t at) {
        uint32_t v = 0;
        // The cast matters where char is signed: a byte of 0x80 or more would otherwise set the
        // high bits. Bytes 0, 0, 1, 0 give 256.
        for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    const uint32_t w = be32(16), h = be32(20);
    // Up to 2^24 a float holds each whole number exactly, so the sizes survive the conversion
    // below.
    if (w == 0 || h == 0 || w > (1u << 24) || h > (1u << 24)) return std::nullopt;
    return ScreenPoint{static_cast<float>(w), static_cast<float>(h)};
}

std::shared_ptr<SpriteAtlas> SpriteRegistry::ParseAtlas(std::string_view sheetPath, std::string_view json,
                                                        std::string* error, std::shared_ptr<IAssetSource> source) {
    IAssetSource& textureSource = source ? *source : Source();
    const std::string sheet(sheetPath);
    // For faults of the whole sheet: logs, fills `error` and gives up. Faults of a single sprite
    // go through `bad` further down and cost only that sprite.
    auto fail = [&](const std::string& why) -> std::shared_ptr<SpriteAtlas> {
        const std::string text = "Atlas sheet " + Quoted(sheet) + ": " + why;
        Log::Error(text);
        if (error) *error = text;
        return nullptr;
    };
    auto parsed = Json::ParseLimited(json, MaxSheetBytes, MaxSheetDepth);
    if (!parsed) return fail("bad JSON: " + parsed.error);
    const Json::Value& root = parsed.value;
    if (!root.is_object()) return fail("bad JSON: the sheet is not an object");
    auto texture = root.find("texture");
    const bool hasTexture = texture != root.end();
    if (hasTexture && (!texture->is_string() || texture->get<std::string>().empty()))
        return fail("\"texture\" must name the atlas PNG");
    if (!hasTexture && !root.contains("size"))
        return fail("\"texture\" must name the atlas PNG (or \"size\" give the size of an atlas without pixels)");
    auto sprites = root.find("sprites");
    if (sprites == root.end() || !sprites->is_array()) return fail("\"sprites\" must be a list");

    auto atlas = std::make_shared<SpriteAtlas>();
    atlas->_sheetPath = sheet;
    // The default name, which a "name" in the sheet replaces. BindAtlas uses it as the tag when it
    // is given none.
    atlas->_name = WithoutJson(sheet);
    if (auto name = root.find("name"); name != root.end()) {
        if (!name->is_string() || name->get<std::string>().empty()) return fail("\"name\" must be a text");
        atlas->_name = name->get<std::string>();
    }
    // Stays null when the caller passed none, even though a size read from the PNG then comes
    // through the registry's source.
    atlas->_source = source;
    if (hasTexture) {
        // The texture is named relative to the sheet: "Icons.png" in "Atlases/Icons.json" becomes
        // "Atlases/Icons.png".
        const auto texturePath = Resources::NormalizePath(FolderOf(sheet) + texture->get<std::string>());
        if (!texturePath) return fail("texture " + Quoted(texture->get<std::string>()) + " is not inside the data");
        atlas->_texturePath = *texturePath;
    }

    // The texture's size: given by the sheet, else read from the PNG's header.
    float size[2] = {0, 0};
    // With a size in the sheet the PNG is not opened here, so a missing file does not fail the
    // parse.
    if (auto given = root.find("size"); given != root.end()) {
        if (!ReadNumbers(*given, size, 2) || !(size[0] > 0) || !(size[1] > 0))
            return fail("\"size\" must be [width, height] in pixels");
    } else {
        std::string why;
        const std::string& texturePath = atlas->_texturePath;
        const auto bytes = textureSource.ReadBytes(texturePath, &why);
        if (!bytes) return fail("texture " + Quoted(texturePath) + " is missing: " + why);
        const auto header = PngSize(*bytes);
        if (!header) return fail("texture " + textureSource.Describe(texturePath) + " is not a PNG");
        size[0] = header->x;
        size[1] = header->y;
    }
    if (size[0] > MaxTextureSide || size[1] > MaxTextureSide)
        return fail("texture is larger than " + std::to_string(MaxTextureSide) + " pixels a side");
    atlas->_textureSize = {size[0], size[1]};

    std::set<std::string> seen;
    for (size_t i = 0; i < sprites->size(); ++i) {
        const Json::Value& entry = (*sprites)[i];
        const std::string label = entry.is_object() && entry.contains("name") && entry["name"].is_string()
                                      ? Quoted(entry["name"].get<std::string>())
                                      : "#" + std::to_string(i);
        auto bad = [&](const std::string& why) {
            Log::Error("Atlas sheet " + Quoted(sheet) + ": sprite " + label + " " + why + "; it draws as a placeholder");
        };
        // The order matters: entry["name"] is reached only once the entry is known to be an object
        // that has it.
        if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string() ||
            entry["name"].get<std::string>().empty()) {
            bad("has no name");
            continue;
        }
        Sprite sprite;
        sprite.name = entry["name"].get<std::string>();
        sprite.atlas = atlas->_name;
        // The first entry keeps the name. It is taken before the region is checked, so a later
        // duplicate is refused even if the first one is then rejected.
        if (!seen.insert(sprite.name).second) {
            bad("is listed twice");
            continue;
        }
        float x = 0, y = 0, w = 0, h = 0;
        if (!ReadNumber(entry, "x", x) || !ReadNumber(entry, "y", y) || !ReadNumber(entry, "w", w) ||
            !ReadNumber(entry, "h", h) || !(w > 0) || !(h > 0)) {
            bad("needs numbers x, y and positive w, h");
            continue;
        }
        // A region may touch the far edge: in a texture 64 wide, x 48 with w 16 passes and x 49
        // does not.
        if (x < 0 || y < 0 || x + w > size[0] || y + h > size[1]) {
            auto n = [](float v) { return std::to_string(static_cast<long long>(std::lround(v))); };
            bad("region " + n(x) + "," + n(y) + " " + n(w) + "x" + n(h) + " lies outside the " + n(size[0]) + "x" +
                n(size[1]) + " texture");
            continue;
        }
        sprite.rect = {x, y, w, h};
        if (auto pivot = entry.find("pivot"); pivot != entry.end()) {
            float p[2];
            if (!ReadNumbers(*pivot, p, 2)) {
                bad("has a pivot that is not [x, y]");
                continue;
            }
            sprite.pivot = {p[0], p[1]};
        }
        if (auto border = entry.find("border"); border != entry.end()) {
            float b[4];
            // The list order is left, bottom, right, top, so 0 and 2 are held against the width, 1
            // and 3 against the height. Borders may fill the sprite exactly, such as 16 and 16 in
            // 32, but not cross.
            if (!ReadNumbers(*border, b, 4) || b[0] < 0 || b[1] < 0 || b[2] < 0 || b[3] < 0 || b[0] + b[2] > w ||
                b[1] + b[3] > h) {
                bad("has a border that is not [left, bottom, right, top] within its size");
                continue;
            }
            sprite.border = {b[0], b[1], b[2], b[3]};
        }
        // Reached only by entries that passed every check; if none did, the atlas is still
        // returned, without sprites.
        atlas->_sprites.push_back(std::move(sprite));
    }
    return atlas;
}

std::shared_ptr<SpriteAtlas> SpriteRegistry::LoadAtlas(std::string_view sheetPath, std::string* error) {
    std::string path(sheetPath);
    // The extension is optional, which lets a tag such as "Atlases/Icons" serve as the path.
    if (path.size() <= 5 || path.compare(path.size() - 5, 5, ".json") != 0) path += ".json";
    const auto normal = Resources::NormalizePath(path);
    std::string why;
    // A path outside the data and a failed read both end as no bytes and share the message below.
    const auto bytes = normal ? Source().ReadBytes(*normal, &why) : std::nullopt;
    if (!bytes) {
        const std::string text = "Atlas sheet " + Quoted(path) + " cannot be read: " +
                                 (normal ? why : std::string("not a path inside the data"));
        Log::Error(text);
        if (error) *error = text;
        return nullptr;
    }
    return ParseAtlas(*normal, *bytes, error);
}

void SpriteRegistry::BindAtlas(const std::shared_ptr<SpriteAtlas>& atlas, std::string tag) {
    if (!atlas) {
        Log::Error("SpriteRegistry.BindAtlas: no atlas given");
        return;
    }
    if (tag.empty()) tag = atlas->name();
    auto& s = State();
    // An explicit bind overrides whatever was noted about the tag, including an earlier release.
    s.pendingAtlases.erase(tag);
    s.failedAtlases.erase(tag);
    s.releasedAtlases.erase(tag);
    // The texture lives while the atlas is bound somewhere; binding again after a release
    // gives it a new id, so nothing drawn before can mistake it for the old one.
    if (!atlas->_textureId || !s.textures.contains(atlas->_textureId)) {
        atlas->_textureId = AddTexture(atlas->_texturePath, static_cast<int>(atlas->_textureSize.x),
                                       static_cast<int>(atlas->_textureSize.y), nullptr, atlas->_source);
    }
    // Rewritten in place on every bind, so the sprites carry the tag bound last. Copies that Find
    // gave out earlier keep their old texture id.
    for (Sprite& sprite : atlas->_sprites) {
        sprite.texture = atlas->_textureId;
        sprite.atlas = tag;
    }
    auto bound = std::find_if(s.atlases.begin(), s.atlases.end(), [&tag](const auto& e) { return e.first == tag; });
    if (bound == s.atlases.end()) {
        s.atlases.emplace_back(std::move(tag), atlas);
    } else if (bound->second != atlas) {
        // Read before the assignment, which may destroy the old atlas. Replacing in place also
        // keeps the tag's position in the search order.
        const uint64_t old = bound->second->_textureId;
        bound->second = atlas;
        if (!IsBound(old)) s.textures.erase(old);
    }
    ForgetMisses();
}

void SpriteRegistry::ReleaseAtlas(std::string_view tag, bool requestAgain) {
    auto& s = State();
    for (auto it = s.atlases.begin(); it != s.atlases.end(); ++it) {
        if (it->first != tag) continue;
        // Copied first, because erasing the entry may destroy the atlas.
        const uint64_t texture = it->second->_textureId;
        s.atlases.erase(it);
        if (!IsBound(texture)) s.textures.erase(texture);
        // The erase invalidated the iterator, and a tag occurs only once in the list.
        break;
    }
    // With the mark gone, an answer that arrives later for this tag is dropped.
    if (auto pending = s.pendingAtlases.find(tag); pending != s.pendingAtlases.end()) s.pendingAtlases.erase(pending);
    // Lifting the marks lets the next "tag:name" request the atlas again; otherwise the tag stays
    // blocked until it is bound, released with requestAgain, or cleared.
    if (requestAgain) {
        if (auto failed = s.failedAtlases.find(tag); failed != s.failedAtlases.end()) s.failedAtlases.erase(failed);
        if (auto released = s.releasedAtlases.find(tag); released != s.releasedAtlases.end())
            s.releasedAtlases.erase(released);
    } else {
        s.releasedAtlases.emplace(tag);
    }
    ForgetMisses();
}

std::shared_ptr<const SpriteAtlas> SpriteRegistry::FindAtlas(std::string_view tag) { return BoundAtlas(tag); }

// Pending and failed tags keep their marks, so a new handler is not asked about them until
// ReleaseAtlas with requestAgain.
void SpriteRegistry::SetAtlasRequestHandler(AtlasRequest handler) { State().handler = std::move(handler); }

bool SpriteRegistry::AddSpriteFromPng(const std::string& name, std::string_view pngBytes, std::string* error) {
    auto fail = [&](const std::string& why) {
        const std::string text = "Sprite " + Quoted(name) + " not made: " + why;
        Log::Error(text);
        if (error) *error = text;
        return false;
    };
    // Find would read everything before a ':' as an atlas tag, so such a sprite could not be
    // found.
    if (name.empty() || name.find(':') != std::string::npos) return fail("it needs a name without ':'");
    const auto size = PngSize(pngBytes);
    if (!size) return fail("the bytes are not a PNG");
    // Tested on the header, so an oversized image is refused before its pixels are decoded.
    if (size->x > MaxTextureSide || size->y > MaxTextureSide)
        return fail("the image is larger than " + std::to_string(MaxTextureSide) + " pixels a side");
    auto rgba = std::make_shared<std::string>();
    int w = 0, h = 0;
    std::string why;
    {
        SdlAllocationScope scope; // SDL_image keeps its PNG library loaded for the process
        SDL_RWops* rw = SDL_RWFromConstMem(pngBytes.data(), static_cast<int>(pngBytes.size()));
        SDL_Surface* decoded = rw ? IMG_LoadPNG_RW(rw) : nullptr;
        // IMG_LoadPNG_RW leaves the stream open, so it is closed here whether or not decoding
        // worked.
        if (rw) SDL_RWclose(rw);
        // RGBA32 means the bytes R, G, B, A in memory on either byte order.
        SDL_Surface* surface = decoded ? SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
        if (decoded) SDL_FreeSurface(decoded);
        if (!surface) {
            why = IMG_GetError();
        } else {
            w = surface->w;
            h = surface->h;
            rgba->resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
            SDL_LockSurface(surface);
            // Copied row by row because a surface's pitch may exceed w * 4, while rgba is packed
            // tightly: 3 by 2 pixels take 24 bytes.
            for (int row = 0; row < h; ++row) {
                std::memcpy(rgba->data() + static_cast<size_t>(row) * static_cast<size_t>(w) * 4,
                            static_cast<const char*>(surface->pixels) + row * surface->pitch,
                            static_cast<size_t>(w) * 4);
            }
            SDL_UnlockSurface(surface);
            SDL_FreeSurface(surface);
        }
    }
    // Both stay 0 when any step above failed.
    if (w <= 0 || h <= 0) return fail("the PNG does not decode: " + why);
    // Done only after decoding succeeded, so a failed call leaves an earlier sprite of this name
    // in place. The replacement gets a new texture id.
    RemoveSprite(name);
    Sprite sprite;
    sprite.name = name;
    sprite.texture = AddTexture({}, w, h, std::move(rgba));
    sprite.rect = {0, 0, static_cast<float>(w), static_cast<float>(h)};
    State().sprites[name] = sprite;
    State().missing.erase(name);
    return true;
}

void SpriteRegistry::RemoveSprite(std::string_view name) {
    auto& s = State();
    auto it = s.sprites.find(name);
    if (it == s.sprites.end()) return;
    // Each entry in `sprites` has a texture of its own, so it goes without the IsBound test that
    // atlases need.
    s.textures.erase(it->second.texture);
    s.sprites.erase(it);
}

std::optional<Sprite> SpriteRegistry::Find(std::string_view name) {
    auto& s = State();
    if (name.empty()) return std::nullopt;
    // Splits at the first colon: "Atlases/Icons:gear" gives the tag "Atlases/Icons" and the sprite
    // "gear".
    if (const auto colon = name.find(':'); colon != std::string_view::npos) {
        const std::string tag(name.substr(0, colon));
        const std::string_view spriteName = name.substr(colon + 1);
        auto atlas = BoundAtlas(tag);
        if (!atlas) {
            RequestAtlas(tag);
            // The request may have bound the atlas already, so look again; if the handler answers
            // later, this call returns nothing.
            atlas = BoundAtlas(tag);
        }
        if (!atlas) {
            // An atlas still pending is not reported, only one that failed, and once per full
            // name.
            if (s.failedAtlases.contains(tag) && s.reportedUnknown.emplace(name).second) {
                Log::Error("Sprite " + Quoted(spriteName) + " of atlas " + Quoted(tag) +
                           " draws as a placeholder: the atlas did not load");
            }
            return std::nullopt;
        }
        if (const Sprite* sprite = atlas->FindSprite(spriteName)) return *sprite;
        if (s.reportedUnknown.emplace(name).second) atlas->GetSprite(spriteName); // logs once per name
        return std::nullopt;
    }
    // Stored sprites come first, so one hides an atlas sprite of the same plain name.
    if (auto it = s.sprites.find(name); it != s.sprites.end()) return it->second;
    for (const auto& [tag, atlas] : s.atlases)
        if (const Sprite* sprite = atlas->FindSprite(name)) return *sprite;
    // Checked after the atlases and before LoosePng, so a known miss does not reach the source.
    if (s.missing.contains(name)) return std::nullopt;
    auto loose = LoosePng(name);
    if (!loose) s.missing.emplace(name);
    return loose;
}

std::optional<ScreenPoint> SpriteRegistry::SizeOf(std::string_view name) {
    // Goes through Find, so asking for a size can load a PNG or request an atlas.
    const auto sprite = Find(name);
    if (!sprite) return std::nullopt;
    return sprite->size();
}

std::shared_ptr<const SpriteTexture> SpriteRegistry::Texture(uint64_t id) {
    auto& textures = State().textures;
    auto it = textures.find(id);
    // Null once the texture is released; a caller that already holds the pointer keeps the
    // description alive.
    return it != textures.end() ? it->second : nullptr;
}

std::shared_ptr<const SpriteTexture> SpriteRegistry::Pixels(std::string_view name) {
    auto& s = State();
    // Looks only at stored sprites and loads nothing. Sprites backed by a file give null, as only
    // run-time images hold their pixels here.
    auto it = s.sprites.find(name);
    if (it == s.sprites.end()) return nullptr;
    auto texture = Texture(it->second.texture);
    return texture && texture->rgba ? texture : nullptr;
}

// The source and the id counter are kept, so ids from before do not come back. Requests still open
// are ignored when answered, because their tags are no longer pending.
void SpriteRegistry::Clear() {
    auto& s = State();
    s.textures.clear();
    s.atlases.clear();
    s.sprites.clear();
    s.pendingAtlases.clear();
    s.failedAtlases.clear();
    s.releasedAtlases.clear();
    s.missing.clear();
    s.reportedUnknown.clear();
    s.handler = nullptr;
}

} // namespace Engine
