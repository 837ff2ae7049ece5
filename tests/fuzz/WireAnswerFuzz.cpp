// A server answer's text as the client reads it: the envelope ({"code", "status", "data"}) read
// under the wire limits, "data" read into the endpoint's result record (keys matched exactly,
// then ignoring case), and anything else read as an error record. The result records of
// several endpoints read the same text. Only an error object holding a value of the wrong kind
// may throw, and the client's request loop turns that into an unhandled-error result.
#include "backend/api/BaseApi.h"
#include "backend/api/CatalogModels.h"
#include "backend/api/CloudCodeModels.h"
#include "backend/api/LiveEventModels.h"
#include "backend/api/LoginModels.h"
#include "backend/api/StatisticModels.h"
#include "backend/api/TitleDataModels.h"
#include "backend/api/UserDataModels.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <string>

namespace {

namespace Models = Brasswick::Core::Halvix::Client::Models;
using Brasswick::Core::Halvix::Common::BaseApi;

template <class Result>
void Read(const BaseApi& api, const std::string& text) {
    try {
        std::shared_ptr<Result> result = api.ParseResponse<Result>("https://fuzz.invalid/Client/Call", text);
        // A success whose "data" is null answers none; every other answer is a record.
        if (result && result->BackendError && !result->BackendError->ApiEndpoint)
            FuzzSupport::Fail("an error record without its endpoint");
    } catch (const std::exception&) {
        // Documented: a wrongly typed value in an error object.
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzSupport::QuietLog();
    static const BaseApi api;
    const std::string text(FuzzSupport::Text(data, size));
    Read<Models::LoginResult>(api, text);
    Read<Models::GetPlayerCombinedInfoResult>(api, text);
    Read<Models::GetUserDataResult>(api, text);
    Read<Models::GetTitleDataResult>(api, text);
    Read<Models::GetUserInventoryResult>(api, text);
    Read<Models::ExecuteCloudCodeResult>(api, text);
    Read<Models::GetLeaderBoardResult>(api, text);
    Read<Models::GetLiveEventsResult>(api, text);
    return 0;
}
