#pragma once
// What the developer tools' cut-scene panel (tools/debug/DebugNISPreviewTool.h) drives of the
// new-dragon presentation dialog to play a chosen dragon's hatching.
#include <memory>

#include "engine/core/TypeRegistry.h"

namespace Ticwork {
class ICharacterData;
}

namespace Cindervale {

class DragonData;

// The new-dragon presentation dialogs as the panel drives them.
class INewDragonPresentation {
public:
    virtual ~INewDragonPresentation() = default;
    // The dialog's details item shows the character and its dragon.
    virtual void SetDetails(std::shared_ptr<Ticwork::ICharacterData> character, std::shared_ptr<DragonData> dragon) = 0;
    virtual void InitializeTicwork() = 0;
    virtual void HatchEgg(bool purchased) = 0;
};
ENGINE_INTERFACE(INewDragonPresentation);

} // namespace Cindervale
