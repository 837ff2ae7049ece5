#pragma once
// The game's front-end root, on the Gameplay view. The bridge service hands
// it to the main object before the first start-up, so the framework calls
// its Initialize and Cleanup with every content; the game builds its screens
// itself, so this root subscribes nothing and initialises no panel.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "reference/CanvasUI.h"

namespace Ticwork::Cindervale {

class CindervaleUI : public Engine::ComponentImpl<CindervaleUI, Tools::Common::CanvasUI> {
public:
    // Nothing to release: Initialize made no subscription.
    void Cleanup() override {}
    // Completes at once; the base's subscriptions are not made.
    Engine::Task<void> Initialize(std::shared_ptr<IDependencyContainer> dependencyContainer, Main* main,
                                  std::string mainContentId) override;
    void OnIncrementGeneratorUnit(IncrementGeneratorUnitPlayerEvent&) override {}
    void OnAscend(AscensionCompletePlayerEvent&) override {}

    ENGINE_JSON_FIELDS(CindervaleUI, Tools::Common::CanvasUI)
};
ENGINE_CLASS(CindervaleUI, Tools::Common::CanvasUI);

} // namespace Ticwork::Cindervale
