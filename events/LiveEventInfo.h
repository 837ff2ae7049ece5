#pragma once
// One live event of the backend's schedule, read through to the server's
// record: every property comes from the current record, nothing is cached.
// A join replaces the record whole; a progress update writes its value and
// its last update time. The game derives its own info (with its game data).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "backend/api/LiveEventModels.h"
#include "engine/core/DateTime.h"
#include "engine/core/TypeRegistry.h"

namespace Brasswick::Core::LiveEvents {

class LiveEventInfo {
public:
    using Model = Halvix::Client::Models::LiveEventModel;

    virtual ~LiveEventInfo() = default;

    // Stores the record (never null afterwards: none stores an empty record).
    virtual void Initialize(std::shared_ptr<Model> model);
    // The server's reply to a join.
    void Join(std::shared_ptr<Model> model);
    // The record's value, last updated at the trusted now.
    void SetValue(double value);

    const std::shared_ptr<Model>& LiveEventModel() const { return _model; }
    std::string ServerEventId() const { return _model->EventId.value_or(std::string()); }
    std::string ServerName() const { return _model->Name.value_or(std::string()); }
    Engine::DateTime Start() const { return _model->Start.ToDateTime(); }
    Engine::DateTime End() const { return _model->End.ToDateTime(); }
    // Milliseconds since 1970.
    int64_t StartTimeStamp() const { return _model->Start.ToUnixMs(); }
    int64_t EndTimeStamp() const { return _model->End.ToUnixMs(); }
    bool Joined() const { return _model->Joined; }
    double Value() const { return _model->Value; }
    std::optional<Engine::DateTime> LastUpdateDate() const;
    int32_t Group() const { return _model->Group; }
    bool IsRegularEvent() const { return _model->Type == Halvix::Client::Models::EventType::Regular; }
    bool IsLeaderBoardEvent() const { return _model->Type == Halvix::Client::Models::EventType::LeaderBoard; }

    // Against the trusted now: started at the start instant, ended only after the end.
    bool HasStarted() const { return HasStarted(TrustedNow()); }
    bool HasEnded() const { return HasEnded(TrustedNow()); }
    bool IsInProgress() const { return IsInProgress(TrustedNow()); }
    // Against a given now, in milliseconds since 1970.
    bool HasStarted(int64_t nowMs) const { return nowMs >= StartTimeStamp(); }
    bool HasEnded(int64_t nowMs) const { return nowMs > EndTimeStamp(); }
    bool IsInProgress(int64_t nowMs) const { return HasStarted(nowMs) && !HasEnded(nowMs); }

    static int64_t TrustedNow();

private:
    std::shared_ptr<Model> _model = std::make_shared<Model>();
};
ENGINE_CLASS(LiveEventInfo);

} // namespace Brasswick::Core::LiveEvents
