#pragma once
// The promotion activation container: the triggers of one stage (or, with a
// blank StageId, of every stage) that switch deals on or off once all their
// conditions reported, with the graphs to run when a deal is activated and
// when it is bought. Shipped in the asset archive named after the content.
#include <memory>
#include <string>
#include <vector>

#include "cutscenes/ActivationDataContainerData.h"
#include "cutscenes/PlotPointActivationCondition.h"
#include "engine/assets/DataAsset.h"
#include "engine/graph/StateMachineGraph.h"

namespace Ticwork::Cindervale {

class PromoActivationDataContainerData : public Brasswick::Activation::ActivationDataContainerData {
public:
    struct ActivationDataTrigger {
        // For logs.
        std::string Name;
        // All must report.
        std::vector<Engine::AssetRef<Ticwork::PlotPoint::BasePlotPointActivationConditionDataAsset>> ConditionAssets;
        // The deal to switch.
        std::string MetadataId;
        // On (true) or off (false).
        bool ActivateDeal = true;
        // Run when the deal is activated; none: the service's default (not for store banners).
        Engine::AssetRef<Engine::StateMachineGraph> ActivationFSM;
        // Run when the deal is bought; none: nothing.
        Engine::AssetRef<Engine::StateMachineGraph> SuccessfulPurchaseFSM;
        ENGINE_JSON_BASE(ActivationDataTrigger, Name, ConditionAssets, MetadataId, ActivateDeal, ActivationFSM,
                         SuccessfulPurchaseFSM)
    };

    std::vector<ActivationDataTrigger> Activators;
    ENGINE_JSON_FIELDS(PromoActivationDataContainerData, Brasswick::Activation::ActivationDataContainerData, Activators)

    // Appends a trigger with an empty deal id (authoring).
    void AddPromo() { Activators.emplace_back(); }
};
ENGINE_CLASS(PromoActivationDataContainerData, Brasswick::Activation::ActivationDataContainerData);

} // namespace Ticwork::Cindervale
