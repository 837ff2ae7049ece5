/*
 * Copies the archive sources into a fresh output folder and fills in the atlas sheets there that
 * have art. Bake checks the folders, replaces the output and hands the copy to a Baker, which goes
 * through its JSON files in sorted order and draws a sheet's sprites onto one transparent canvas.
 * A sprite's SVG is rasterised, blitted into its region and then inspected on the canvas; the PNG
 * and the rewritten sheet are saved once all sprites have passed. The first failure ends the run,
 * and sheets baked before it stay in the output.
 */
#include "engine/assets/AtlasBaker.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <regex>

#include "engine/io/Files.h"
#include "engine/io/JsonLimits.h"

namespace Engine {

namespace {

namespace fs = std::filesystem;

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

Surface NewCanvas(int width, int height) {
    Surface surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
    if (surface) SDL_FillRect(surface.get(), nullptr, 0);
    return surface;
}

// SDL_image's SVG reader takes a gradient's unitless coordinates in bounding-box units (the
// default) as pixels: "y2=1" spans one pixel, and the shape shows its last stop's colour. The
// same fractions written as percentages read right, so they are handed over that way; gradients
// in user space keep their coordinates.
std::string WithGradientFractionsAsPercentages(const std::string& svg) {
    static const std::regex tag(R"(<(linear|radial)Gradient\b[^>]*>)");
    // Only a bare number between the quotes matches, so y2="0.5" becomes y2="50%", while a value
    // already written as y2="50%" is left alone.
    static const std::regex coordinate(R"re(\b(x1|y1|x2|y2|cx|cy|fx|fy|r)="(-?(?:[0-9]+\.?[0-9]*|\.[0-9]+))")re");
    std::string out;
    out.reserve(svg.size() + 64);
    // Marks how far the input has been carried over; text between gradient tags passes through
    // unchanged.
    auto copied = svg.cbegin();
    for (std::sregex_iterator it(svg.cbegin(), svg.cend(), tag), end; it != end; ++it) {
        const std::string element = it->str();
        out.append(copied, svg.cbegin() + it->position());
        copied = svg.cbegin() + it->position() + it->length();
        if (element.find("userSpaceOnUse") != std::string::npos) {
            out += element;
            continue;
        }
        auto from = element.cbegin();
        for (std::sregex_iterator at(element.cbegin(), element.cend(), coordinate), none; at != none; ++at) {
            out.append(from, element.cbegin() + at->position());
            char percent[32];
            std::snprintf(percent, sizeof percent, "%g%%", std::strtod((*at)[2].str().c_str(), nullptr) * 100.0);
            out += (*at)[1].str() + "=\"" + percent + "\"";
            from = element.cbegin() + at->position() + at->length();
        }
        out.append(from, element.cend());
    }
    out.append(copied, svg.cend());
    return out;
}

// The SVG rasterised to fit w x h, as RGBA32; null with `error`.
Surface Rasterise(const std::string& source, int w, int h, std::string* error) {
    const std::string svg = WithGradientFractionsAsPercentages(source);
    // The stream reads straight from `svg`, which has to stay alive until loading is done. A null
    // stream skips the loader and takes the same error path.
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    Surface loaded(rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr);
    // The SVG loader leaves the stream open, so it is closed here whether or not loading worked.
    if (rw) SDL_RWclose(rw);
    if (!loaded) {
        *error = IMG_GetError();
        return nullptr;
    }
    Surface rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) *error = SDL_GetError();
    return rgba;
}

// Both flags stay false for a region that holds only fully transparent pixels.
struct RegionPixels {
    bool drawn = false;
    bool missingColour = false;
};

// What the region of the RGBA32 canvas holds.
RegionPixels Inspect(const SDL_Surface& canvas, int x, int y, int w, int h) {
    RegionPixels found;
    // Clamping keeps the walk on the canvas. Rows advance by the pitch, which may be larger than
    // four bytes times the width.
    for (int row = std::max(0, y); row < std::min(canvas.h, y + h); ++row) {
        const auto* line = static_cast<const uint8_t*>(canvas.pixels) + static_cast<size_t>(row) * canvas.pitch;
        for (int col = std::max(0, x); col < std::min(canvas.w, x + w); ++col) {
            const uint8_t* p = line + static_cast<size_t>(col) * 4;
            // A fully transparent pixel is ignored whatever colour it stores, while a cyan pixel
            // with alpha 1 already counts as a missing colour.
            if (p[3] == 0) continue;
            found.drawn = true;
            const bool cyan = p[0] == 0 && p[1] == 255 && p[2] == 255;
            const bool magenta = p[0] == 255 && p[1] == 0 && p[2] == 255;
            if (cyan || magenta) found.missingColour = true;
        }
    }
    return found;
}

// Gives -1 for a missing or non-numeric field, which the caller's range checks then refuse for
// positions and sizes alike. A fraction is cut off toward zero, so 12.9 reads as 12.
int IntField(const Json::Value& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_number() ? it->get<int>() : -1;
}

// Works on the copied tree: `_output` is both read and rewritten, `_art` is only read.
class Baker {
public:
    Baker(fs::path artRoot, fs::path outputRoot) : _art(std::move(artRoot)), _output(std::move(outputRoot)) {}

    // The paths are gathered before baking starts, because baking adds PNGs and rewrites sheets in
    // the very tree being walked. Sorting makes the report order and the first failure independent
    // of the directory order.
    bool BakeAll(AtlasBakeReport& report, std::string& error) {
        std::vector<fs::path> sheets;
        for (const auto& entry : fs::recursive_directory_iterator(_output))
            if (entry.is_regular_file() && entry.path().extension() == ".json" &&
                entry.path().filename() != "archive.json")
                sheets.push_back(entry.path());
        std::sort(sheets.begin(), sheets.end());
        for (const fs::path& sheet : sheets)
            if (!BakeSheet(sheet, report, error)) return false;
        return true;
    }

private:
    // Returns true for a file that is left alone as well as for a baked one; false means `error`
    // is set and the run stops. Nothing is written until all sprites have been drawn and checked.
    bool BakeSheet(const fs::path& sheetPath, AtlasBakeReport& report, std::string& error) {
        const std::string relative = fs::relative(sheetPath, _output).generic_string();
        const auto text = Files::ReadAllText(sheetPath);
        if (!text) return Fail(error, relative + ": cannot be read");
        auto parsed = Json::ParseLimited(*text);
        // Not every JSON file is a sheet; the packer judges the others.
        if (!parsed || !parsed.value.is_object()) return true;
        Json::Value& sheet = parsed.value;
        auto sprites = sheet.find("sprites");
        // A sheet that already names a texture keeps it, even when an art folder exists for its
        // atlas.
        if (sprites == sheet.end() || !sprites->is_array() || sheet.contains("texture")) return true;

        std::string atlasName = sheetPath.stem().string();
        if (auto name = sheet.find("name"); name != sheet.end() && name->is_string()) atlasName = name->get<std::string>();
        const fs::path artFolder = _art / atlasName;
        if (!fs::is_directory(artFolder)) {
            report.withoutArt.push_back(relative);
            return true;
        }

        auto size = sheet.find("size");
        if (size == sheet.end() || !size->is_array() || size->size() != 2 || !(*size)[0].is_number() ||
            !(*size)[1].is_number())
            return Fail(error, relative + ": \"size\" must be [width, height] to bake its art");
        const int width = (*size)[0].get<int>();
        const int height = (*size)[1].get<int>();
        // The upper bound caps the canvas at 4096 x 4096 x 4 bytes, which is 64 MiB.
        if (width <= 0 || height <= 0 || width > 4096 || height > 4096)
            return Fail(error, relative + ": \"size\" must be 1 to 4096 pixels a side");
        Surface canvas = NewCanvas(width, height);
        if (!canvas) return Fail(error, relative + ": " + SDL_GetError());

        // Missing SVGs are collected instead of refused at once, so a single message can name them
        // all; another fault met on the way returns first.
        std::vector<std::string> missing;
        for (const Json::Value& sprite : *sprites) {
            const std::string name = sprite.value("name", std::string());
            const int x = IntField(sprite, "x"), y = IntField(sprite, "y");
            const int w = IntField(sprite, "w"), h = IntField(sprite, "h");
            if (name.empty() || x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > width || y + h > height)
                return Fail(error, relative + ": sprite \"" + name + "\" has no region inside the atlas");
            const fs::path svgPath = artFolder / (name + ".svg");
            const auto svg = Files::ReadAllText(svgPath);
            if (!svg) {
                missing.push_back(name);
                continue;
            }
            std::string why;
            Surface art = Rasterise(*svg, w, h, &why);
            if (!art) return Fail(error, relative + ": sprite \"" + name + "\": " + svgPath.string() + ": " + why);
            // Art of another shape than the region is centred in it.
            SDL_Rect dest{x + (w - std::min(w, art->w)) / 2, y + (h - std::min(h, art->h)) / 2, std::min(w, art->w),
                          std::min(h, art->h)};
            // Larger art is cropped to its top-left part. Art 32 pixels wide in a region at x 10
            // with w 64 is placed at 10 + (64 - 32) / 2 = 26.
            SDL_Rect from{0, 0, dest.w, dest.h};
            // Copies the pixels with their alpha as they are. Blending over the empty canvas would
            // darken half-transparent edges.
            SDL_SetSurfaceBlendMode(art.get(), SDL_BLENDMODE_NONE);
            if (SDL_BlitSurface(art.get(), &from, canvas.get(), &dest) != 0)
                return Fail(error, relative + ": sprite \"" + name + "\": " + SDL_GetError());
            // Inspecting the canvas after the blit judges what ended up in the region, not what
            // the whole SVG holds.
            const RegionPixels pixels = Inspect(*canvas, x, y, w, h);
            if (!pixels.drawn) return Fail(error, relative + ": sprite \"" + name + "\": its art draws nothing");
            if (pixels.missingColour)
                return Fail(error, relative + ": sprite \"" + name +
                                       "\": its art uses pure cyan or magenta, the colours of a missing sprite");
        }
        if (!missing.empty()) {
            std::string names;
            for (const std::string& name : missing) names += (names.empty() ? "" : ", ") + name;
            return Fail(error, relative + ": " + artFolder.string() + " has no SVG for " + names);
        }

        // The file name comes from the sheet's own file, not from its "name", so the PNG sits
        // beside the sheet under the same stem. It is saved before the sheet is rewritten, so a
        // failed save leaves the sheet without a texture.
        const std::string textureName = sheetPath.stem().string() + ".png";
        if (IMG_SavePNG(canvas.get(), (sheetPath.parent_path() / textureName).string().c_str()) != 0)
            return Fail(error, relative + ": cannot write " + textureName + ": " + IMG_GetError());
        // `sprites` is an iterator into this object, so keys are erased and added only after its
        // last use.
        sheet.erase("// sprites");
        sheet["texture"] = textureName;
        std::string why;
        if (!Files::WriteAllTextAtomic(sheetPath, Json::Dump(sheet, 1) + "\n", &why, false))
            return Fail(error, relative + ": " + why);
        report.baked.push_back(relative);
        return true;
    }

    // Returns false so that a caller can set the message and leave in one statement.
    static bool Fail(std::string& error, std::string why) {
        error = std::move(why);
        return false;
    }

    fs::path _art;
    fs::path _output;
};

} // namespace

// The folder checks all come before the output is removed, so a wrong argument costs no files.
std::optional<AtlasBakeReport> AtlasBaker::Bake(const fs::path& archivesRoot, const fs::path& artRoot,
                                               const fs::path& outputRoot, std::string* error) {
    std::string why;
    auto fail = [&](std::string text) -> std::optional<AtlasBakeReport> {
        if (error) *error = std::move(text);
        return std::nullopt;
    };
    std::error_code ec;
    if (!fs::is_directory(archivesRoot, ec)) return fail(archivesRoot.string() + " is not a folder");
    if (!fs::is_directory(artRoot, ec)) return fail(artRoot.string() + " is not a folder");
    // The output is replaced: it must not hold (or be) a source.
    const fs::path sources = fs::weakly_canonical(archivesRoot, ec);
    const fs::path art = fs::weakly_canonical(artRoot, ec);
    const fs::path output = fs::weakly_canonical(outputRoot, ec);
    for (const fs::path& source : {sources, art}) {
        // Compares whole path components. Output /a/out against source /a/out/src runs out of
        // output, and /a/src/out against /a/src runs out of source, so both are refused; /a/art2
        // against /a/art differs at the last component and passes.
        const auto [end, rest] = std::mismatch(output.begin(), output.end(), source.begin(), source.end());
        if (end == output.end() || rest == source.end())
            return fail(outputRoot.string() + " overlaps the source folder " + source.string());
    }
    fs::remove_all(outputRoot, ec);
    if (ec) return fail("cannot empty " + outputRoot.string() + ": " + ec.message());
    // The copy creates the last folder but not its parents. An error left in `ec` here is
    // overwritten by the copy, which fails itself if a needed parent is missing.
    fs::create_directories(outputRoot.parent_path(), ec);
    fs::copy(archivesRoot, outputRoot, fs::copy_options::recursive, ec);
    if (ec) return fail("cannot copy " + archivesRoot.string() + " to " + outputRoot.string() + ": " + ec.message());

    AtlasBakeReport report;
    Baker baker(artRoot, outputRoot);
    if (!baker.BakeAll(report, why)) return fail(std::move(why));
    return report;
}

} // namespace Engine
