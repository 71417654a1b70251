/*
 * Drives GatewayAuthenticator against a FakePlatform, so that each token, platform error or
 * renewal result is scripted by the test. Reading credentials and refreshing them treat errors
 * differently: currentCredentials lets a failure out, translated where it is a known platform
 * case, while refresh swallows it and answers no credentials. The renewal test also reads back the
 * tokens the fake was asked to renew, which shows whether a renewal was tried at all.
 */
#include "GatewayFakes.hpp"

#include <RuvoModule/Gateway/GatewayAuthenticator.hpp>

#include <RuvoHarness/Model/APIError.hpp>

#include <Platform/HTTP/URLError.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace RuvoModule {
namespace {

using DravixPlatformService::DravixPlatformError;
using Platform::HTTP::URLError;
using RuvoHarness::APIError;
using RuvoHarness::APIHTTPFailure;
using RuvoHarnessGateway::APICredentials;

TEST(GatewayAuthenticator, AnswersThePlatformTokenAsBearer) {
    GatewayAuthenticator authenticator(std::make_shared<Testing::FakePlatform>("tok-A"));
    EXPECT_EQ(authenticator.currentCredentials(), (APICredentials{"tok-A", APICredentials::Bearer{}}));
}

TEST(GatewayAuthenticator, TranslatesPlatformFailures) {
    // Takes an exception_ptr so that errors of unrelated types can go through the same fake with
    // their dynamic type intact. The authenticator is built afresh for each case, so no failure
    // carries over into the next.
    const auto failingWith = [](std::exception_ptr error) {
        auto platform = std::make_shared<Testing::FakePlatform>();
        platform->failTokens(std::move(error));
        return GatewayAuthenticator(platform);
    };
    // A network failure throws the URL error it carries.
    try {
        (void)failingWith(std::make_exception_ptr(DravixPlatformError::network(URLError(URLError::Code::timedOut))))
            .currentCredentials();
        ADD_FAILURE() << "no error";
    } catch (const URLError& error) {
        EXPECT_EQ(error.code(), URLError::Code::timedOut);
    }
    const struct {
        std::optional<std::int64_t> status;
        const char* message;
    } unexpected[] = {
        {std::nullopt, "The platform gave no usable answer to the token request"},
        {503, "The platform answered the token request with HTTP 503"},
    };
    // The status decides the message: 503 is written into the text, while an absent status gives
    // the sentence without a number.
    for (const auto& c : unexpected) {
        try {
            (void)failingWith(std::make_exception_ptr(DravixPlatformError::unexpectedResponse(c.status)))
                .currentCredentials();
            ADD_FAILURE() << "no error";
        } catch (const APIError& error) {
            EXPECT_EQ(error, APIError::requestFailed(c.message));
        }
    }
    // Anything else passes unchanged.
    try {
        (void)failingWith(std::make_exception_ptr(DravixPlatformError::credentialMissing())).currentCredentials();
        ADD_FAILURE() << "no error";
    } catch (const DravixPlatformError& error) {
        EXPECT_EQ(error, DravixPlatformError::credentialMissing());
    }
    EXPECT_THROW((void)failingWith(std::make_exception_ptr(std::logic_error("x"))).currentCredentials(),
                 std::logic_error);
}

TEST(GatewayAuthenticator, RenewsOnlyAfterA401WithTheRefusedTokenExpired) {
    auto platform = std::make_shared<Testing::FakePlatform>();
    GatewayAuthenticator authenticator(platform);
    const APICredentials refused{"tok-old", APICredentials::Bearer{}};
    for (const int status : {400, 402, 403, 429, 500}) {
        EXPECT_EQ(authenticator.refresh(APIHTTPFailure{status, "", std::nullopt}, refused), std::nullopt);
    }
    // An empty answer alone would not show that the statuses above were left alone, because a
    // failed renewal answers the same. The fake records a token before it looks for a scripted
    // renewal, so an empty list means it was never asked.
    EXPECT_TRUE(platform->renewed().empty());

    platform->onRenewal([] { return Testing::FakePlatform::Token{"tok-new", Platform::Foundation::Date(1.0e9)}; });
    EXPECT_EQ(authenticator.refresh(APIHTTPFailure{401, "", std::nullopt}, refused),
              (APICredentials{"tok-new", APICredentials::Bearer{}}));
    ASSERT_EQ(platform->renewed().size(), 1u);
    EXPECT_EQ(platform->renewed()[0].value, "tok-old");
    // The refused credentials hold no expiry date, so the authenticator supplies one, and it has
    // to lie in the past.
    EXPECT_LT(platform->renewed()[0].expirationDate.timeIntervalSince(Platform::Foundation::Date::now()), 0);

    // A failed renewal answers none and throws nothing.
    platform->onRenewal([]() -> Testing::FakePlatform::Token {
        throw DravixPlatformError::network(URLError(URLError::Code::notConnectedToInternet));
    });
    EXPECT_EQ(authenticator.refresh(APIHTTPFailure{401, "", std::nullopt}, refused), std::nullopt);
    platform->onRenewal([]() -> Testing::FakePlatform::Token { throw std::runtime_error("boom"); });
    EXPECT_EQ(authenticator.refresh(APIHTTPFailure{401, "", std::nullopt}, refused), std::nullopt);
}

} // namespace
} // namespace RuvoModule
