/*
 * Reads formation images from the asset source and turns their pixels into row and column
 * positions. The manager's Initialize decodes each file through the sprite registry, passes the
 * pixels to a CollectableFormation and keeps the result for GetRandomFormation. The random service
 * is optional and resolved in Awake; without it the first formation is the one handed out.
 */
#include "gameplay/CollectableFormation.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/SpriteRegistry.h"
#include "kernel/DiContainer.h"
#include "kernel/RandomService.h"
#include "kernel/Utilities.h"

namespace Brasswick::Core::Gameplay {

void CollectableFormation::Initialize(int width, int height, const std::string& rgba) {
    Items.clear();
    NumRows = NumColumns = 0;
    // Each pixel takes four bytes, so a 3 by 2 image needs at least 24. Too little data or an
    // empty size leaves a formation without items.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) return;
    const int half = height / 2;
    // The bounds start inverted so that the first used pixel sets them all. If no pixel is used
    // they stay inverted, and the differences below are clamped to 0.
    int firstRow = height, lastRow = 0, firstColumn = width, lastColumn = 0;
    for (int row = 0; row < height; ++row) {
        // Row 0 is the bottom of the image.
        const size_t line = static_cast<size_t>(height - 1 - row) * static_cast<size_t>(width) * 4;
        for (int column = 0; column < width; ++column) {
            const size_t at = line + static_cast<size_t>(column) * 4;
            const bool white = std::all_of(rgba.begin() + static_cast<std::ptrdiff_t>(at),
                                           rgba.begin() + static_cast<std::ptrdiff_t>(at + 4),
                                           [](char channel) { return static_cast<unsigned char>(channel) == 255; });
            // White means that all four channels are 255, so a white pixel with a lower alpha
            // still places an item.
            if (white) continue;
            // The final pass adds half back before centring, so it cancels out. With height 8 and
            // rows 2 to 6 used, row 2 is stored as -2 and becomes -2 + 4 - 2 - 2 = -2, while row 6
            // ends at 2.
            Items.push_back({row - half, column});
            firstRow = std::min(firstRow, row);
            lastRow = std::max(lastRow, row);
            firstColumn = std::min(firstColumn, column);
            lastColumn = std::max(lastColumn, column);
        }
    }
    // Rows count from the middle of the rows used.
    for (CollectableFormationItem& item : Items)
        item.RowIndex = (item.RowIndex + half) - firstRow - (lastRow - firstRow) / 2;
    NumRows = std::max(0, lastRow - firstRow);
    NumColumns = std::max(0, lastColumn - firstColumn);
}

void CollectableFormationManager::DeclareInjectedFields(InjectedFields<CollectableFormationManager>& fields) {
    fields.Inject("randomService", &CollectableFormationManager::randomService, {.optional = true});
}

void CollectableFormationManager::Awake() {
    if (DiContainer::Instance() != nullptr) Utilities::ResolveDependencies(this, false);
}

void CollectableFormationManager::Initialize() {
    // Clearing first makes a second call reload the folder instead of adding to it. Formations
    // already handed out live on through their shared pointers.
    formations.clear();
    Engine::IAssetSource& source = Engine::SpriteRegistry::Source();
    for (const std::string& path : source.List(FormationsFolder)) {
        std::string error;
        const std::optional<std::string> bytes = source.ReadBytes(path + ".png", &error);
        if (!bytes) continue; // not an image
        // Decoded through the sprite registry under a name of its own, then let go.
        const std::string spriteName = "Formation_" + path;
        std::string decodeError;
        if (!Engine::SpriteRegistry::AddSpriteFromPng(spriteName, *bytes, &decodeError)) continue; // logged
        if (std::shared_ptr<const Engine::SpriteTexture> image = Engine::SpriteRegistry::Pixels(spriteName);
            image && image->rgba) {
            auto formation = std::make_shared<CollectableFormation>();
            formation->Initialize(image->width, image->height, *image->rgba);
            formations.push_back(std::move(formation));
        }
        // The formation holds its own items by now and needs nothing more from the sprite. The
        // removal also runs when the registry returned no pixels.
        Engine::SpriteRegistry::RemoveSprite(spriteName);
    }
}

std::shared_ptr<CollectableFormation> CollectableFormationManager::GetRandomFormation() {
    if (formations.empty()) return nullptr;
    // Outside a running game there is no random service to draw from.
    if (!randomService) return formations.front();
    return randomService->RandomValue(formations);
}

ENGINE_COMPONENT(CollectableFormationManager);

} // namespace Brasswick::Core::Gameplay
