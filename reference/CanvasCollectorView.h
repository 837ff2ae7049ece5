#pragma once
// The reference front-end's row of one collector: buy it while it waits to
// be bought (listing its buy requirements), then collect its payout; the
// slider follows the production cycle. In AutoCollect the buttons stay as
// they were. Main thread only.
#include <memory>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/TypeRegistry.h"
#include "reference/CanvasBaseCollectorView.h"

namespace Ticwork {
class ICollectorEntity;
} // namespace Ticwork

namespace Ticwork::Tools::Common {

class CanvasCollectorView : public Engine::ComponentImpl<CanvasCollectorView, CanvasBaseCollectorView> {
public:
    // The entity as a collector; none when it is not one.
    std::shared_ptr<ICollectorEntity> collectorEntity() const;

    void Update() override;

    ENGINE_JSON_FIELDS(CanvasCollectorView, CanvasBaseCollectorView)

protected:
    void UpdateButtons() override;
    void UpdateRequirements() override;
    void UpdateSliderText(const std::string& text) override;
};
ENGINE_CLASS(CanvasCollectorView, CanvasBaseCollectorView);

} // namespace Ticwork::Tools::Common
