#pragma once
// A content's parameters on a framework test world's services, for tests that
// build the game's contents by hand.
#include <memory>

#include "game/content/CindervaleContent.h"
#include "game/content/CindervaleEventContent.h"
#include "progression/ProgressionTestSupport.h"

namespace TestSupport {

// The content record and its saved record, the world's bus, cache and clock; with
// `withLoader`, the world's loader and static data too.
inline Ticwork::Cindervale::CindervaleContentParameters ContentParameters(
    ProgressionTestSupport::World& world, const std::shared_ptr<Ticwork::IContentData>& data, bool withLoader = true) {
    Ticwork::Cindervale::CindervaleContentParameters parameters;
    parameters.instanceId = data->id();
    parameters.contentData = data;
    parameters.contentSavedData = world.savedDataManager->GetSavedData<Ticwork::IContentSavedData>(data->id(), data);
    parameters.eventManager = world.events;
    parameters.entityCache = world.entityCache;
    parameters.timerService = world.timerService;
    if (withLoader) {
        parameters.loaderService = world.loader;
        parameters.staticDataManager = world.store;
    }
    return parameters;
}

// An event world's parameters (without the loader) run by `settings`.
inline Ticwork::Cindervale::CindervaleEventContentParameters EventContentParameters(
    ProgressionTestSupport::World& world, const std::shared_ptr<Ticwork::Cindervale::CindervaleEventContentData>& data,
    std::shared_ptr<Ticwork::IEventSettings> settings) {
    Ticwork::Cindervale::CindervaleEventContentParameters parameters;
    parameters.contentParameters = ContentParameters(world, data, false);
    parameters.eventContentParameters.eventContentData = data;
    parameters.eventContentParameters.eventSettings = std::move(settings);
    return parameters;
}

} // namespace TestSupport
