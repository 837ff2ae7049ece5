#pragma once
// What a nest's panel asks of the automation-requirements dialog it opens: show the dragon
// whose level the nest's automation needs, with the nest's automation cost. The dialog lives
// with the dragon cards; the panel only knows this interface.
#include <memory>

#include "engine/core/TypeRegistry.h"

namespace Ticwork {
class ICharacterData;
class IGeneratorEntity;
} // namespace Ticwork

namespace Cindervale {

class DragonData;

class IAutomationRequirementsDialog {
public:
    virtual ~IAutomationRequirementsDialog() = default;
    virtual void ShowRequirements(std::shared_ptr<Ticwork::IGeneratorEntity> nest, std::shared_ptr<DragonData> dragon,
                                  std::shared_ptr<Ticwork::ICharacterData> character) = 0;
};
ENGINE_INTERFACE(IAutomationRequirementsDialog);

} // namespace Cindervale
