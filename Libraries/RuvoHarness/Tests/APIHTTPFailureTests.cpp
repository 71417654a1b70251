/*
 * Tests header lookup on a failed HTTP response and the reading of its Retry-After value as
 * seconds. Lookup ignores case but needs the whole name, and a value that is not a plain number
 * gives nothing instead of an error.
 */
#include <RuvoHarness/Model/APIHTTPFailure.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace RuvoHarness {
namespace {

// Places the header under test second, so the lookup has to pass over one that does not match.
APIHTTPFailure withRetryAfter(std::string name, std::string value) {
    return APIHTTPFailure{429, "", APIHTTPFailure::Headers{{"Content-Type", "text/plain"}, {name, value}}};
}

TEST(APIHTTPFailureTests, HeaderValuesMatchNamesInAnyCase) {
    const APIHTTPFailure failure{429, "", APIHTTPFailure::Headers{{"x-request-id", "req_1"}}};
    EXPECT_EQ(failure.value("X-Request-ID"), "req_1");
    EXPECT_EQ(failure.value("x-request-id"), "req_1");
    // One name is a prefix of the stored one and the next is a letter longer; neither may match.
    EXPECT_EQ(failure.value("X-Request"), std::nullopt);
    EXPECT_EQ(failure.value("x-request-idx"), std::nullopt);

    const APIHTTPFailure headerless{429, "", std::nullopt};
    EXPECT_EQ(headerless.value("x-request-id"), std::nullopt);
    EXPECT_EQ(headerless.retryAfter(), std::nullopt);
    EXPECT_EQ((APIHTTPFailure{429, "", APIHTTPFailure::Headers{}}).retryAfter(), std::nullopt);
}

// Spaces and tabs around the number are dropped, but line breaks are not: " 2.5 " gives 2.5, "\n3"
// nothing. Exponents count, so "2.5E-1" is 0.25, while "1e400" is too large for a double. "-0"
// passes because it equals zero.
TEST(APIHTTPFailureTests, RetryAfterReadsOnlyAPlainNonNegativeNumber) {
    struct Case {
        std::string value;
        std::optional<double> seconds;
    };
    const Case cases[] = {
        {"120", 120},
        {" 2.5 ", 2.5},
        {"\t7\t", 7},
        {"+3", 3},
        {"0", 0},
        {"-0", 0},
        {".5", 0.5},
        {"5.", 5},
        {"1e3", 1000},
        {"2.5E-1", 0.25},
        {"-5", std::nullopt},
        {"-0.1", std::nullopt},
        {"", std::nullopt},
        {"  \t ", std::nullopt},
        {"inf", std::nullopt},
        {"infinity", std::nullopt},
        {"nan", std::nullopt},
        {"0x10", std::nullopt},
        {"1e400", std::nullopt},
        {"Wed, 21 Oct 2015 07:28:00 GMT", std::nullopt},
        {"1e", std::nullopt},
        {"e5", std::nullopt},
        {".", std::nullopt},
        {"+", std::nullopt},
        {"1.2.3", std::nullopt},
        {"2 5", std::nullopt},
        {"3s", std::nullopt},
        {"\n3", std::nullopt},
        {"3\r\n", std::nullopt},
        {"1,5", std::nullopt},
    };
    for (const auto& c : cases) {
        // The quotes make leading and trailing blanks visible in a failure message.
        SCOPED_TRACE("\"" + c.value + "\"");
        EXPECT_EQ(withRetryAfter("Retry-After", c.value).retryAfter(), c.seconds);
    }
}

TEST(APIHTTPFailureTests, RetryAfterIsFoundWhateverTheCaseOfItsName) {
    for (const char* name : {"Retry-After", "retry-after", "RETRY-AFTER", "rEtRy-AfTeR"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(withRetryAfter(name, "30").retryAfter(), 30);
    }
    EXPECT_EQ(withRetryAfter("Retry-After-Ms", "30").retryAfter(), std::nullopt);
}

} // namespace
} // namespace RuvoHarness
