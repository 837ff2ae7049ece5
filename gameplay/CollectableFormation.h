#pragma once
// Formations of collectables, drawn as small images: every pixel that is not white places a
// collectable at its row and column. Rows count upward from the image's bottom row (as the
// world's y does) and are then centred on the middle of the rows used.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "kernel/BaseBehaviour.h"
#include "kernel/InjectAttribute.h"

namespace Brasswick::Core {
class RandomService;
}

namespace Brasswick::Core::Gameplay {

struct CollectableFormationItem {
    int RowIndex = 0;
    int ColumnIndex = 0;
};

class CollectableFormation {
public:
    std::vector<CollectableFormationItem> Items;
    int NumColumns = 0;
    int NumRows = 0;

    // From RGBA pixels, `width` x `height`, rows stored from the top (as decoded images are).
    void Initialize(int width, int height, const std::string& rgba);
};

class CollectableFormationManager : public Engine::ComponentImpl<CollectableFormationManager, BaseBehaviour> {
public:
    static constexpr const char* FormationsFolder = "Sprites/CollectableFormations/";

    // Every image of the formations folder becomes a formation, in path order; the decoded
    // images are let go afterwards. An image that does not decode is logged and skipped.
    void Initialize();
    // One at random; none when there are none.
    std::shared_ptr<CollectableFormation> GetRandomFormation();
    const std::vector<std::shared_ptr<CollectableFormation>>& Formations() const { return formations; }

    static void DeclareInjectedFields(InjectedFields<CollectableFormationManager>& fields);

protected:
    void Awake() override;

    std::vector<std::shared_ptr<CollectableFormation>> formations;
    std::shared_ptr<RandomService> randomService;
};
ENGINE_CLASS(CollectableFormationManager, BaseBehaviour);

} // namespace Brasswick::Core::Gameplay
