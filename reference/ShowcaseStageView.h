#pragma once
// The game's stage panel kind: the reference stage panel unchanged, under a
// component name of its own for the game's stage-panel templates.
#include "engine/core/ComponentRegistry.h"
#include "engine/core/TypeRegistry.h"
#include "reference/CanvasStageView.h"

namespace Ticwork::Cindervale {

class ShowcaseStageView : public Engine::ComponentImpl<ShowcaseStageView, Tools::Common::CanvasStageView> {
public:
    ENGINE_JSON_FIELDS(ShowcaseStageView, Tools::Common::CanvasStageView)
};
ENGINE_CLASS(ShowcaseStageView, Tools::Common::CanvasStageView);

} // namespace Ticwork::Cindervale
