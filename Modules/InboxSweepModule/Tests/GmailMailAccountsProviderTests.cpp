/*
 * Checks how the Gmail accounts provider turns gateway accounts and errors into the domain's own,
 * and what it writes to the log on the way. Each test scripts the fake factory's authorization
 * provider or accounts store, calls the provider, and compares the result with the recorded
 * warnings. Sign-in and unlink answer through publishers, so their outcome is awaited with a
 * Recorder, while the connected accounts come back directly.
 */
#include "GmailFixtures.hpp"

#include <InboxSweepModule/Common/Sources/Gmail/GmailMailAccountsProvider.hpp>
#include <InboxSweepModule/Testing/FakeGatewayFactory.hpp>

#include <Platform/LogKit/Testing/RecordingLogKit.hpp>
#include <Platform/Publishers/Fail.hpp>
#include <Platform/Publishers/Just.hpp>
#include <Platform/SignIn/SignInError.hpp>

#include <atomic>

namespace InboxSweepModule {
namespace {

using InboxSweepModuleDomain::EmailAccount;
using InboxSweepModuleDomain::MailAuthError;
using MailboxGateway::GmailAccountModel;
using MailboxGateway::GmailAuthorizationProviderError;
using Platform::Foundation::Date;
using Platform::Publishers::Fail;
using Platform::Publishers::Just;
using Testing::Recorder;
using ErrorCase = GmailAuthorizationProviderError::Case;

// The provider is declared last because its initializer uses the factory, the read counter and the
// log above it.
struct AccountsProviderFixture {
    std::shared_ptr<Testing::FakeGatewayFactory> factory = std::make_shared<Testing::FakeGatewayFactory>();
    // Shared with the clock closure so the test sees the reads it makes. Read n, counted from
    // zero, returns 500 + 10n, so a second read shows up as 510 instead of 500.
    std::shared_ptr<std::atomic<int>> clockReads = std::make_shared<std::atomic<int>>(0);
    std::shared_ptr<Platform::LogKit::Testing::RecordingLogKit> log =
        std::make_shared<Platform::LogKit::Testing::RecordingLogKit>();
    GmailMailAccountsProvider provider{factory, [reads = clockReads] { return Date(500 + 10 * (*reads)++); },
                                       Platform::LogKit::LogCategory("email.cleanup", log)};

    // Also checks the level and source of every line, so an empty result means nothing was logged
    // at all, not merely no warnings.
    [[nodiscard]] std::vector<std::string> warnings() const {
        std::vector<std::string> texts;
        for (const auto& line : log->lines()) {
            EXPECT_EQ(line.level, Platform::LogKit::LogLevel::warning);
            EXPECT_EQ(line.file, "InboxSweepModule/GmailMailAccountsProvider");
            texts.push_back(line.message);
        }
        return texts;
    }
    void signInFails(GmailAuthorizationProviderError error) {
        // The error is captured by value because the answer runs later, when the provider signs in
        // and this function has returned.
        factory->authorization->signInAnswer = [error](const std::optional<std::string>&) {
            return Fail<GmailAccountModel, GmailAuthorizationProviderError>(error);
        };
    }
};

// Only the resulting address is lower-cased; the hint reaches the gateway with its capitals
// intact, and a missing hint stays missing.
TEST(GmailMailAccountsProvider, SignInLowerCasesTheAddressAndPassesTheHint) {
    AccountsProviderFixture f;
    f.factory->authorization->signInAnswer = [](const std::optional<std::string>&) {
        return Just<GmailAccountModel, GmailAuthorizationProviderError>({"Ada.Lovelace@Example.COM", Date(42)});
    };
    // values() waits for completion and fails the test unless the publisher finished normally, so
    // the temporary Recorder lives long enough for the answer.
    EXPECT_EQ(Recorder(f.provider.signIn(std::nullopt)).values(),
              std::vector<EmailAccount>{EmailAccount("ada.lovelace@example.com", Date(42))});
    (void)Recorder(f.provider.signIn("Ada@Example.com")).values();
    EXPECT_EQ(f.factory->authorization->loginHints(),
              (std::vector<std::optional<std::string>>{std::nullopt, "Ada@Example.com"}));
    // Each sign-in asks the factory for a new authorization provider, hence two entries for two
    // calls.
    EXPECT_EQ(f.factory->makes(), (std::vector<std::string>{"makeAuthorizationProvider", "makeAuthorizationProvider"}));
    EXPECT_TRUE(f.warnings().empty());
}

// The log keeps the precise case name while the caller gets a coarser error: accessDenied and
// userCancelled both become cancelled, yet each is still logged under its own name.
TEST(GmailMailAccountsProvider, SignInFailuresAreLoggedThenMapped) {
    struct Row {
        ErrorCase kind;
        std::string logged;
        MailAuthError expected;
    };
    const std::vector<Row> table{
        {ErrorCase::missingCredentials, "missingCredentials", MailAuthError::failed("missing_credentials")},
        {ErrorCase::presentingWindowUnavailable, "presentingWindowUnavailable",
         MailAuthError::failed("presenting_window_unavailable")},
        {ErrorCase::tokenSaveFailed, "tokenSaveFailed", MailAuthError::failed("token_save_failed")},
        {ErrorCase::missingRequiredScopes, "missingRequiredScopes", MailAuthError::insufficientScope()},
        {ErrorCase::accessDenied, "accessDenied", MailAuthError::cancelled()},
        {ErrorCase::userCancelled, "userCancelled", MailAuthError::cancelled()},
        {ErrorCase::signInFailedUnknown, "signInFailedUnknown", MailAuthError::failed("sign_in_failed_unknown")},
    };
    for (const auto& row : table) {
        // A fresh fixture per row keeps the log to the single warning that row should produce.
        AccountsProviderFixture f;
        f.signInFails(GmailAuthorizationProviderError(row.kind));
        EXPECT_EQ(Recorder(f.provider.signIn(std::nullopt)).failure(), row.expected) << row.logged;
        EXPECT_EQ(f.warnings(), std::vector<std::string>{"Mail sign-in failed: " + row.logged});
    }
}

TEST(GmailMailAccountsProvider, SignInErrorChainNamesTheFirstFourErrors) {
    std::shared_ptr<const Platform::SignIn::SignInError> chain;
    // Built from the innermost error outwards, since each one takes its cause on construction. The
    // last one made, Domain1 with code -1, is the outermost.
    for (int depth = 5; depth >= 1; --depth) {
        chain =
            std::make_shared<Platform::SignIn::SignInError>("Domain" + std::to_string(depth), -depth, "failed", chain);
    }
    AccountsProviderFixture f;
    f.signInFails(GmailAuthorizationProviderError::signInFailed(chain));
    EXPECT_EQ(Recorder(f.provider.signIn(std::nullopt)).failure(), MailAuthError::failed("sign_in_failed"));
    // Five errors are linked but the log stops at Domain4. The caller sees only the general
    // sign_in_failed code, without the chain.
    EXPECT_EQ(f.warnings(), std::vector<std::string>{"Mail sign-in failed: signInFailed [Domain1 -1 \u2190 Domain2 -2 "
                                                     "\u2190 Domain3 -3 \u2190 Domain4 -4]"});
    // A single error gives its domain and code with no arrow, and its message text is left out.
    EXPECT_EQ(GmailMailAccountsProvider::errorChain(std::make_shared<Platform::SignIn::SignInError>("D", 7, "x")),
              "D 7");
}

// The gateway must receive the account's address and date unchanged.
TEST(GmailMailAccountsProvider, UnlinkHandsTheExactAddressAndHidesTheError) {
    AccountsProviderFixture f;
    f.factory->authorization->unlinkAnswer = [](const GmailAccountModel&) {
        return Just<std::monostate, std::exception_ptr>({});
    };
    const EmailAccount account("ada@example.com", Date(7));
    EXPECT_EQ(Recorder(f.provider.unlink(account)).values().size(), 1u);
    ASSERT_EQ(f.factory->authorization->unlinked().size(), 1u);
    EXPECT_EQ(f.factory->authorization->unlinked()[0], (GmailAccountModel{"ada@example.com", Date(7)}));

    f.factory->authorization->unlinkAnswer = [](const GmailAccountModel&) {
        return Fail<std::monostate, std::exception_ptr>(std::make_exception_ptr(std::runtime_error("keychain")));
    };
    // The underlying error's text appears neither in the failure handed back nor in the log.
    EXPECT_EQ(Recorder(f.provider.unlink(account)).failure(), MailAuthError::failed("unlink_failed"));
    EXPECT_TRUE(f.warnings().empty());
}

// One clock read serves the whole list, so both accounts carry 500; reading per account would give
// the second 510. Addresses are lower-cased and the store's order is kept.
TEST(GmailMailAccountsProvider, ConnectedAccountsShareOneInstant) {
    AccountsProviderFixture f;
    f.factory->accountsStore->emails = {"Bob@Example.com", "ada@example.com"};
    EXPECT_EQ(f.provider.connectedAccounts(), (std::vector<EmailAccount>{EmailAccount("bob@example.com", Date(500)),
                                                                         EmailAccount("ada@example.com", Date(500))}));
    EXPECT_EQ(*f.clockReads, 1);

    // A store that cannot be read yields an empty list and one warning, so callers cannot tell it
    // from having no accounts by the result alone.
    f.factory->accountsStore->failure = std::make_exception_ptr(std::runtime_error("locked"));
    EXPECT_TRUE(f.provider.connectedAccounts().empty());
    EXPECT_EQ(f.warnings(), std::vector<std::string>{"📧 Email Cleanup: failed to read connected accounts"});
}

} // namespace
} // namespace InboxSweepModule
