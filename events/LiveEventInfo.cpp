/*
 * Stores and stamps the server record behind a live event, with the current time read from one UTC
 * clock.
 */
#include "events/LiveEventInfo.h"

#include "idle/TimerUtil.h"
#include "kernel/DateTimeUtility.h"

namespace Brasswick::Core::LiveEvents {

void LiveEventInfo::Initialize(std::shared_ptr<Model> model) { Join(std::move(model)); }

// The accessors dereference _model unchecked, so a null record is replaced by a default one.
void LiveEventInfo::Join(std::shared_ptr<Model> model) { _model = model ? std::move(model) : std::make_shared<Model>(); }

void LiveEventInfo::SetValue(double value) {
    _model->Value = value;
    _model->LastUpdateDate = Halvix::Common::HalvixDateTime::FromDateTime(DateTimeUtility::GetUtcTime());
}

std::optional<Engine::DateTime> LiveEventInfo::LastUpdateDate() const {
    // A record never stamped yields no value.
    if (!_model->LastUpdateDate) return std::nullopt;
    return _model->LastUpdateDate->ToDateTime();
}

int64_t LiveEventInfo::TrustedNow() { return Ticwork::TimerUtil::ToTimestamp(DateTimeUtility::GetUtcTime()); }

} // namespace Brasswick::Core::LiveEvents
