/*
 * Builds a backend live-event model from plain values and initializes an info from it, so both
 * helpers share one way of filling the fields. The server's id goes in the model's own fields, the
 * settings id only inside its JSON text.
 */
#pragma once
// Live-event infos as the backend's schedule would give them.
#include <cstdint>
#include <memory>
#include <string>

#include "backend/api/LiveEventModels.h"
#include "events/CindervaleLiveEventInfo.h"

namespace Cindervale::Testing {

inline std::shared_ptr<Brasswick::Core::Halvix::Client::Models::LiveEventModel> LiveEventModel(
    const std::string& serverId, const std::string& settingsId, int64_t startMs, int64_t endMs, bool joined = false,
    double value = 0) {
    using Brasswick::Core::Halvix::Common::HalvixDateTime;
    auto model = std::make_shared<Brasswick::Core::Halvix::Client::Models::LiveEventModel>();
    model->EventId = serverId;
    model->Name = serverId;
    // The id is pasted in unescaped, so it must hold no quotes or backslashes; "spring" gives
    // {"eventId":"spring"}.
    model->GameData = "{\"eventId\":\"" + settingsId + "\"}";
    // Both times are Unix milliseconds and their order is not checked here.
    model->Start = HalvixDateTime::FromUnixMs(startMs);
    model->End = HalvixDateTime::FromUnixMs(endMs);
    model->Joined = joined;
    model->Value = value;
    return model;
}

inline std::shared_ptr<CindervaleLiveEventInfo> LiveEventInfo(const std::string& serverId,
                                                              const std::string& settingsId, int64_t startMs,
                                                              int64_t endMs, bool joined = false, double value = 0) {
    auto info = std::make_shared<CindervaleLiveEventInfo>();
    // Each call makes its own model, so infos built with equal arguments do not share one.
    info->Initialize(LiveEventModel(serverId, settingsId, startMs, endMs, joined, value));
    return info;
}

} // namespace Cindervale::Testing
