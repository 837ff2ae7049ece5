/*
 * Fetches what belongs to the title rather than to one player: the server clock, key-value
 * settings and news. Each request is paired with a result of the same stem; TitleUrls has no such
 * pair and is a plain record for embedding in other results.
 */
#pragma once
// Server time, title data, title news and the title's links.
#include "backend/api/ClientModelTypes.h"

namespace Brasswick::Core::Halvix::Client::Models {

class GetTimeRequest : public RequestCommon {
public:
    ENGINE_JSON_FIELDS(GetTimeRequest, RequestCommon)
};
ENGINE_CLASS(GetTimeRequest, RequestCommon);

class GetTimeResult : public ResultCommon {
public:
    HalvixDateTime Time;
    ENGINE_JSON_FIELDS(GetTimeResult, ResultCommon, Time)
};
ENGINE_CLASS(GetTimeResult, ResultCommon);

class GetTitleDataRequest : public RequestCommon {
public:
    List<std::string> Keys;
    ENGINE_JSON_FIELDS(GetTitleDataRequest, RequestCommon, Keys)
};
ENGINE_CLASS(GetTitleDataRequest, RequestCommon);

class GetTitleDataResult : public ResultCommon {
public:
    // Values are plain strings, so a setting that is itself JSON arrives as text and needs a
    // second parse by its reader.
    Map<std::string> Data;
    ENGINE_JSON_FIELDS(GetTitleDataResult, ResultCommon, Data)
};
ENGINE_CLASS(GetTitleDataResult, ResultCommon);

class TitleNewsItem {
public:
    Text Body;
    Text NewsId;
    HalvixDateTime Timestamp;
    Text Title;
    Text ImageUrl;
    HalvixDateTime Created;
    ENGINE_JSON_BASE(TitleNewsItem, Body, NewsId, Timestamp, Title, ImageUrl, Created)
};
ENGINE_CLASS(TitleNewsItem);

class GetTitleNewsRequest : public RequestCommon {
public:
    // Unset goes out as null, leaving the number of items unstated, whereas 0 is sent as a real
    // count.
    std::optional<int32_t> Count;
    ENGINE_JSON_FIELDS(GetTitleNewsRequest, RequestCommon, Count)
};
ENGINE_CLASS(GetTitleNewsRequest, RequestCommon);

class GetTitleNewsResult : public ResultCommon {
public:
    List<std::shared_ptr<TitleNewsItem>> News;
    ENGINE_JSON_FIELDS(GetTitleNewsResult, ResultCommon, News)
};
ENGINE_CLASS(GetTitleNewsResult, ResultCommon);

class TitleUrls {
public:
    Text TermsOfServiceUrl;
    Text PrivacyPolicyUrl;
    ENGINE_JSON_BASE(TitleUrls, TermsOfServiceUrl, PrivacyPolicyUrl)
};
ENGINE_CLASS(TitleUrls);

} // namespace Brasswick::Core::Halvix::Client::Models
