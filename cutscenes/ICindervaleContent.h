#pragma once
// What cut-scenes, promotions and the spell books read of the game's content:
// its static-data id, the day it is on counted across the whole game, whether
// that is an end-game stage, and, for a live event's content, the static-data
// id of the event's settings. The game's content implements it beside the
// framework's IContent; it lives with the cut-scene engine, its lowest reader.
#include <cstdint>
#include <string>

#include "engine/core/TypeRegistry.h"

namespace Ticwork::Cindervale {

class ICindervaleContent {
public:
    virtual ~ICindervaleContent() = default;
    virtual std::string contentId() const = 0;
    // A stage is being played.
    virtual bool hasCurrentStage() const = 0;
    // The current stage's day counted across every content.
    virtual int32_t absoluteStageIndex() const = 0;
    // An event content (whose settings may not be set yet).
    virtual bool isEventContent() const = 0;
    // The event settings' static-data id; empty outside an event content or without settings.
    virtual std::string eventSettingsId() const = 0;
    // The current stage is one of the end-game stages.
    virtual bool onEndGameStage() const { return false; }
};
ENGINE_INTERFACE(ICindervaleContent);

} // namespace Ticwork::Cindervale
