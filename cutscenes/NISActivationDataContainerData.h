#pragma once
// The cut-scene activation container: the triggers of one stage (or of every
// stage), each with the conditions that must all report, the graph it plays,
// its tutorial step, the trigger it replaces and its analytics hooks. Shipped
// in the asset archive "nis_activation".
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cutscenes/ActivationDataContainerData.h"
#include "cutscenes/PlotPointActivationCondition.h"
#include "engine/assets/DataAsset.h"
#include "engine/graph/StateMachineGraph.h"
#include "kernel/FTUEType.h"

class NISActivationDataContainerData : public Brasswick::Activation::ActivationDataContainerData {
public:
    struct ActivationDataObject {
        // None: the trigger cannot start.
        Engine::AssetRef<Engine::StateMachineGraph> StateMachine;
        ENGINE_JSON_BASE(ActivationDataObject, StateMachine)
    };

    struct ActivationDataTrigger {
        // Other triggers replace this one through their NamedOverride.
        std::string Name;
        std::vector<Engine::AssetRef<Ticwork::PlotPoint::BasePlotPointActivationConditionDataAsset>> ConditionAssets;
        std::optional<ActivationDataObject> ActivationObject;
        Cindervale::FTUEType::eType FTUEStep = Cindervale::FTUEType::eType::None;
        // The Name of the trigger this one replaces; none replaces nothing ("" is a name).
        std::optional<std::string> NamedOverride;
        std::optional<std::string> StartAnalyticsHookId;
        std::optional<std::string> EndAnalyticsHookId;
        ENGINE_JSON_BASE(ActivationDataTrigger, Name, ConditionAssets, ActivationObject, FTUEStep, NamedOverride,
                         StartAnalyticsHookId, EndAnalyticsHookId)

        // The graph, or none.
        std::shared_ptr<const Engine::StateMachineGraph> StateMachine() const;
    };

    std::vector<ActivationDataTrigger> Activators;
    ENGINE_JSON_FIELDS(NISActivationDataContainerData, Brasswick::Activation::ActivationDataContainerData, Activators)

    // Appends a trigger holding an empty activation object (authoring).
    void AddNIS();
};
ENGINE_CLASS(NISActivationDataContainerData, Brasswick::Activation::ActivationDataContainerData);
