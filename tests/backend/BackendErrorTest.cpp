// The error record's texts, the error-code names and the misuse exception.
#include "backend/api/BackendError.h"
#include "backend/api/BackendException.h"
#include "backend/api/ErrorCode.h"

#include <gtest/gtest.h>

namespace {

using namespace Brasswick::Core::Halvix::Common;

// Pins what callers of the backend layer print or compare: the two texts built from an error
// record, the names given to numeric error codes, and the fields of the misuse exception. The
// record tests get their input from one helper that fixes the endpoint, HTTP status and message,
// so just the code and the details vary. Expected strings are exact, separators and spaces
// included, so a change of format in the record has to be made here as well. The tests share no
// state and can run in any order.
BackendError MakeError(ErrorCode code, std::optional<std::map<std::string, std::vector<std::string>>> details) {
    BackendError error;
    error.ApiEndpoint = "https://api.test/Client/GetUserData";
    error.HttpCode = 401;
    error.HttpStatus = "Unauthorized";
    error.Code = code;
    error.Message = "Session expired";
    error.ErrorDetails = std::move(details);
    return error;
}

// A details map that is present but empty prints like no map at all. Texts under one key are
// joined with a comma and the key closes with " | ", which leaves that separator in front of the
// bracket. A code without a name prints as its number, here 1086. A default record shows what
// unset fields leave behind: no endpoint, no message, HTTP code 0 and the space before the absent
// status.
TEST(BackendErrorTest, OneLineTextNamesTheCodeAndEndsWithTheDetails) {
    using Details = std::map<std::string, std::vector<std::string>>;
    struct Case {
        const char* name;
        BackendError error;
        std::string expected;
    } cases[] = {
        {"no details", MakeError(ErrorCode::NotAuthenticated, std::nullopt),
         "https://api.test/Client/GetUserData BackendError(NotAuthenticated, Session expired, 401 Unauthorized)"},
        {"empty details", MakeError(ErrorCode::NotAuthenticated, Details{}),
         "https://api.test/Client/GetUserData BackendError(NotAuthenticated, Session expired, 401 Unauthorized)"},
        {"one key, two texts", MakeError(ErrorCode::InvalidParams, Details{{"Keys", {"too long", "empty"}}}),
         "https://api.test/Client/GetUserData BackendError(InvalidParams, Session expired, 401 Unauthorized"
         " - Details: Keys: too long, empty | )"},
        {"a number without a name", MakeError(static_cast<ErrorCode>(1086), std::nullopt),
         "https://api.test/Client/GetUserData BackendError(1086, Session expired, 401 Unauthorized)"},
        {"nothing set", BackendError{}, " BackendError(Success, , 0 )"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.error.ToString(), c.expected) << c.name;
}

TEST(BackendErrorTest, ReportHasOneLinePerDetailText) {
    // std::map sorts its keys, so "Keys" comes before "Value" whatever the insertion order, and
    // the report can be compared as one fixed text.
    auto error = MakeError(ErrorCode::InvalidParams, std::map<std::string, std::vector<std::string>>{
                                                         {"Keys", {"too long", "empty"}}, {"Value", {"missing"}}});
    // Unlike the one-line text, the report repeats the key for each of its texts, and there is no
    // newline after the last line.
    EXPECT_EQ(error.GenerateErrorReport(), "https://api.test/Client/GetUserData: Session expired\n"
                                           "Keys: too long\n"
                                           "Keys: empty\n"
                                           "Value: missing");
    EXPECT_EQ(MakeError(ErrorCode::Unknown, std::nullopt).GenerateErrorReport(),
              "https://api.test/Client/GetUserData: Session expired");
    EXPECT_EQ(error.GenerateErrorReport(), error.GenerateErrorReport()) << "reports do not accumulate";
}

// Counts names over -5 to 1400, so a name added or removed inside that span changes the total.
// ErrorCodeName must give a null result for a number it does not know; 288 has to follow the name
// table.
TEST(ErrorCodeTest, NamesCoverTheBackendListAndNothingElse) {
    int named = 0;
    for (int value = -5; value <= 1400; ++value)
        if (ErrorCodeName(static_cast<ErrorCode>(value))) ++named;
    EXPECT_EQ(named, 288);

    // Exact pairs, because the count alone would not notice two names swapped or one moved to
    // another number.
    struct Case {
        int value;
        const char* name;
    } cases[] = {
        {-1, "NetworkError"},       {0, "Success"},           {1, "Unknown"},
        {2, "ForceUpdate"},         {3, "ConcurrentCallRejected"}, {1000, "CloudCodeError"},
        {1075, "NotAuthenticated"}, {1100, "InvalidSessionTicket"}, {1123, "ServiceUnavailable"},
        {1085, "BuildPackageDoesNotExist"}, {1087, "CustomAnalyticsEventsNotEnabledForTitle"},
        {1277, "LeaderboardVersionNotAvailable"}, {1279, "StatisticAlreadyHasPrizeTable"},
        {1296, "InvalidSharedSecretKey"},
    };
    for (const auto& c : cases) EXPECT_EQ(ErrorCodeText(static_cast<ErrorCode>(c.value)), c.name) << c.value;
    // Gaps among the named codes: 1086 lies between 1085 and 1087, 1278 between 1277 and 1279.
    // Each falls back to its decimal text.
    for (int unnamed : {4, 999, 1086, 1102, 1109, 1114, 1212, 1214, 1278, 1297})
        EXPECT_EQ(ErrorCodeText(static_cast<ErrorCode>(unnamed)), std::to_string(unnamed));
}

TEST(BackendExceptionTest, CarriesItsEndpointCodeAndMessage) {
    BackendException notLogged("GetUserData", ExceptionCode::NotLoggedIn,
                               BackendException::DefaultMessage(ExceptionCode::NotLoggedIn));
    EXPECT_EQ(notLogged.ApiEndpoint, "GetUserData");
    EXPECT_EQ(notLogged.Code, ExceptionCode::NotLoggedIn);
    // EXPECT_STREQ compares the characters; EXPECT_EQ on two C strings would compare their
    // addresses.
    EXPECT_STREQ(notLogged.what(), "Please call the method login before trying to reach any other end point.");

    BackendException noTitle(ExceptionCode::NotTitleIdSetup,
                             BackendException::DefaultMessage(ExceptionCode::NotTitleIdSetup));
    // Built without an endpoint, the exception leaves the field unset, so a handler has to test it
    // before reading it.
    EXPECT_FALSE(noTitle.ApiEndpoint);
    EXPECT_STREQ(noTitle.what(), "Please setup the title id before trying to log in.");
    EXPECT_STREQ(BackendException::DefaultMessage(ExceptionCode::DeveloperKeyNotSet),
                 "Please set the Backend Settings secret key before tying to reach any other end point.");
    // The numbers are pinned as well, since reordering the enumerators would leave the messages
    // above unchanged.
    EXPECT_EQ(static_cast<int>(ExceptionCode::NotTitleIdSetup), 0);
    EXPECT_EQ(static_cast<int>(ExceptionCode::DeveloperKeyNotSet), 1);
    EXPECT_EQ(static_cast<int>(ExceptionCode::NotLoggedIn), 2);
}

} // namespace
