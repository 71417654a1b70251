/*
 * Pins down the value semantics of the account platform's records: which raw strings map to an
 * agreement kind, which differences make two values unequal, and what their printed forms say.
 * Each test builds its values in place and shares no state with the others, so they can run in any
 * order. Equality is checked in both directions, with pairs that must match and near copies that
 * differ in one respect.
 */
#include <DravixPlatformService/AgreementsState.hpp>
#include <DravixPlatformService/CreditBalances.hpp>
#include <DravixPlatformService/DravixPlatformError.hpp>
#include <DravixPlatformService/PlatformAccessToken.hpp>

#include <gtest/gtest.h>

#include <sstream>

namespace DravixPlatformService {
namespace {

using Platform::Foundation::Date;
using Platform::Foundation::Decimal;
using Platform::HTTP::URLError;

Decimal decimal(std::string_view text) {
    // The parse result is dereferenced unchecked, so pass only literals that form a valid decimal.
    return *Decimal::parse(text);
}

TEST(PlatformRecords, AgreementKindsMatchTheirRawValuesExactly) {
    EXPECT_EQ(agreementKind("ai-terms-of-use"), Agreement::Kind::termsOfUse);
    EXPECT_EQ(agreementKind("ai-privacy-policy"), Agreement::Kind::privacyPolicy);
    // Matching is case-sensitive, and unknown text gives an empty optional rather than a default
    // kind.
    EXPECT_EQ(agreementKind("AI-Terms-Of-Use"), std::nullopt);
    EXPECT_EQ(agreementKind(""), std::nullopt);
    EXPECT_EQ(rawValue(Agreement::Kind::privacyPolicy), "ai-privacy-policy");
}

TEST(PlatformRecords, StatesCompareByCaseAndListInOrder) {
    const Agreement terms{"t", Agreement::Kind::termsOfUse, "Terms", "…", Date(10)};
    const Agreement privacy{"p", Agreement::Kind::privacyPolicy, "Privacy", "…", Date(10)};
    EXPECT_EQ(AgreementsState::pending({terms, privacy}), AgreementsState::pending({terms, privacy}));
    // The order of the pending agreements counts: the same two swapped are a different state.
    EXPECT_NE(AgreementsState::pending({terms, privacy}), AgreementsState::pending({privacy, terms}));
    EXPECT_NE(AgreementsState::pending({terms}), AgreementsState::pending({terms, privacy}));
    EXPECT_NE(AgreementsState::pending({terms}), AgreementsState::accepted());
    EXPECT_EQ(AgreementsState::accepted(), AgreementsState::accepted());
    auto later = terms;
    // Half a second is enough to make two agreements differ, so dates are not rounded to whole
    // seconds.
    later.effectiveDate = Date(10.5);
    EXPECT_NE(later, terms);
}

TEST(PlatformRecords, BalancesCompareAmountsNumerically) {
    const CreditBalances::Balance a{"g1", decimal("1.5"), decimal("10"), std::nullopt};
    const CreditBalances::Balance b{"g1", decimal("1.50"), decimal("10.000"), std::nullopt};
    // 1.5 equals 1.50 and 10 equals 10.000: trailing zeros do not count.
    EXPECT_EQ(a, b);
    auto dated = b;
    dated.expirationDate = Date(5);
    EXPECT_NE(a, dated);
    auto other = b;
    other.id = "g2";
    EXPECT_NE(a, other);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ((CreditBalances{decimal("2.0"), decimal("3"), {a}}),
              (CreditBalances{decimal("2"), decimal("3.00"), {b}}));
    EXPECT_NE((CreditBalances{decimal("2"), decimal("3"), {a}}), (CreditBalances{decimal("2"), decimal("3"), {}}));
}

TEST(PlatformRecords, ErrorsCompareByCaseAndPayloadAndNameThem) {
    using E = DravixPlatformError;
    // Only the error code counts here; the differing messages "a" and "b" do not.
    EXPECT_EQ(E::network(URLError(URLError::Code::timedOut, "a")), E::network(URLError(URLError::Code::timedOut, "b")));
    EXPECT_NE(E::network(URLError(URLError::Code::timedOut)), E::cancelled());
    EXPECT_NE(E::unexpectedResponse(401), E::unexpectedResponse(std::nullopt));
    EXPECT_NE(E::credentialMissing(), E::credentialUnknown());
    EXPECT_EQ(E::unexpectedResponse(401).description(), "unexpectedResponse(statusCode: 401)");
    EXPECT_EQ(E::unexpectedResponse(std::nullopt).description(), "unexpectedResponse(statusCode: nil)");
    // Cancellation has no text of its own: it prints as a network error with the cancelled code.
    EXPECT_EQ(E::cancelled().description(), "network(URLError(cancelled))");
}

TEST(PlatformRecords, TokenTextsNeverShowTheValue) {
    // 2024-03-01 09:05:07.750 UTC
    const PlatformAccessToken token{"secret-bearer", Date::fromTimeIntervalSince1970(1709283907.75)};
    // The .75 is cut off, not rounded up: the seconds read 07, not 08.
    EXPECT_EQ(token.description(), "PlatformAccessToken(expires: 2024-03-01 09:05:07 +0000)");
    std::ostringstream stream;
    stream << token;
    EXPECT_EQ(stream.str(), token.description());
    // Searching for just the first part of the token also catches a shortened value.
    EXPECT_EQ(stream.str().find("secret"), std::string::npos);
}

} // namespace
} // namespace DravixPlatformService
