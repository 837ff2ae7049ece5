#pragma once
// A server event as the game reads it: the base info plus the event's game
// data, a JSON object whose "eventId" names the event settings that run it.
// Game data that cannot be read names no settings, so the event is never paired.
#include <string>

#include "engine/io/JsonRecord.h"
#include "engine/core/TypeRegistry.h"
#include "events/LiveEventInfo.h"

namespace Cindervale {

class CindervaleLiveEventInfo : public Brasswick::Core::LiveEvents::LiveEventInfo {
public:
    class GameData {
    public:
        std::string eventId;
        ENGINE_JSON_BASE(GameData, eventId)
    };

    // Stores the record, then reads its game data.
    void Initialize(std::shared_ptr<Model> model) override;

    const std::string& EventSettingsId() const { return _gameData.eventId; }
    // At least the tuning's expiry seconds have passed since the end.
    bool HasExpired() const;

private:
    GameData _gameData;
};
ENGINE_CLASS(CindervaleLiveEventInfo, Brasswick::Core::LiveEvents::LiveEventInfo);

} // namespace Cindervale
