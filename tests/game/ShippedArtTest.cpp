// The shipped art: the archives baked from art/ as the build bakes them, every atlas with art
// holding pixels in every region its sheet names, in every image definition.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "assets/CindervaleImageService.h"
#include "engine/assets/AtlasBaker.h"
#include "engine/io/Files.h"
#include "engine/io/JsonLimits.h"
#include "engine/render/SpriteRegistry.h"
#include "tests/support/engine/TestPaths.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) { return Engine::Files::ReadAllText(path).value_or(""); }

// A folder in the temporary folder, removed with everything in it at the end of the test.
struct ScratchFolder {
    fs::path path = fs::temp_directory_path() / ("cindervale-shipped-art-" + std::to_string(::getpid()));
    ~ScratchFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

TEST(ShippedArt, EveryRegionOfEveryBakedAtlasHasPixels) {
    const ScratchFolder scratch;
    const fs::path& output = scratch.path;
    std::string error;
    const auto report =
        Engine::AtlasBaker::Bake(TestSupport::SourceDir() / "data/Archives", TestSupport::SourceDir() / "art", output, &error);
    ASSERT_TRUE(report) << error;

    // The interface atlases the game loads first have their art in both definitions.
    const std::set<std::string> baked(report->baked.begin(), report->baked.end());
    for (const char* definition : {"hd", "ld"})
        for (const char* atlas : {Brasswick::Core::ImageService::kIconsUIAtlasName,
                                  Cindervale::CindervaleImageService::kAttractionsUIAtlasName})
            EXPECT_TRUE(baked.contains(std::string(definition) + "/bundled_atlases/" + atlas + ".json"))
                << definition << " " << atlas;

    for (const std::string& sheetPath : report->baked) {
        SCOPED_TRACE(sheetPath);
        const auto source = Engine::Json::ParseLimited(Read(TestSupport::SourceDir() / "data/Archives" / sheetPath));
        const auto sheet = Engine::Json::ParseLimited(Read(output / sheetPath));
        ASSERT_TRUE(source && sheet);
        // The baked sheet names the regions its source names, and a texture.
        EXPECT_EQ(sheet.value["sprites"], source.value["sprites"]);
        auto atlas = Engine::SpriteRegistry::ParseAtlas(sheetPath, Read(output / sheetPath), &error);
        ASSERT_TRUE(atlas) << error;
        ASSERT_FALSE(atlas->texturePath().empty());

        const fs::path png = output / fs::path(sheetPath).parent_path() / sheet.value.value("texture", "");
        ASSERT_TRUE(Engine::SpriteRegistry::AddSpriteFromPng("baked", Read(png), &error)) << error;
        const auto texture = Engine::SpriteRegistry::Pixels("baked");
        ASSERT_TRUE(texture && texture->rgba);
        EXPECT_EQ(texture->width, static_cast<int>(atlas->textureSize().x));
        EXPECT_EQ(texture->height, static_cast<int>(atlas->textureSize().y));
        for (const Engine::Sprite& sprite : atlas->sprites()) {
            size_t opaque = 0;
            for (int y = static_cast<int>(sprite.rect.y); y < static_cast<int>(sprite.rect.y + sprite.rect.h); ++y)
                for (int x = static_cast<int>(sprite.rect.x); x < static_cast<int>(sprite.rect.x + sprite.rect.w); ++x)
                    if (static_cast<uint8_t>((*texture->rgba)[(static_cast<size_t>(y) * texture->width + x) * 4 + 3]) > 0)
                        ++opaque;
            // Art fills a good part of its region, not a stray pixel.
            EXPECT_GE(opaque * 5, static_cast<size_t>(sprite.rect.w * sprite.rect.h)) << sprite.name;
        }
        Engine::SpriteRegistry::RemoveSprite("baked");
    }
    Engine::SpriteRegistry::Clear();
}

} // namespace
