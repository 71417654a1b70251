/*
 * Both classes guard their state with a mutex of their own and hand out copies, so a test can read
 * what was recorded while other threads still use the object. A test scripts the platform first,
 * runs the code under test, and then inspects the recorded tokens or lines.
 */
#pragma once

// Stand-ins for the gateway client's tests: an account platform with scripted tokens and a log destination that
// keeps its lines.
#include <DravixPlatformService/DravixPlatformError.hpp>
#include <DravixPlatformService/DravixPlatformServiceType.hpp>

#include <RuvoLoggingCore/LoggerDestination.hpp>

#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace RuvoModule::Testing {

/// Answers `accessToken` with `token` (or throws `tokenError`) and each renewal with the next scripted answer.
class FakePlatform final : public DravixPlatformService::DravixPlatformServiceType {
public:
    using Token = DravixPlatformService::PlatformAccessToken;
    using Renewal = std::function<Token()>;

    explicit FakePlatform(std::string token = "token-1") : token_(std::move(token)) {}

    // The error stays in place once set, so each later accessToken call throws it again. Renewals
    // are not affected.
    void failTokens(std::exception_ptr error) {
        std::lock_guard lock(mutex_);
        tokenError_ = std::move(error);
    }
    // Renewals queue up and are used once each, in the order they were added.
    void onRenewal(Renewal renewal) {
        std::lock_guard lock(mutex_);
        renewals_.push_back(std::move(renewal));
    }
    std::vector<Token> renewed() const {
        std::lock_guard lock(mutex_);
        return refused_;
    }

    Token accessToken() override {
        std::lock_guard lock(mutex_);
        if (tokenError_) {
            std::rethrow_exception(tokenError_);
        }
        return Token{token_, Platform::Foundation::Date(1.0e9)};
    }
    // Records the refused token before anything can fail, so renewed() also counts attempts that
    // ended in an exception. With no renewal scripted it throws credentialMissing. A successful
    // renewal leaves the token that accessToken answers as it was.
    Token renewAccessToken(const Token& refused) override {
        Renewal renewal;
        {
            std::lock_guard lock(mutex_);
            refused_.push_back(refused);
            if (renewals_.empty()) {
                throw DravixPlatformService::DravixPlatformError::credentialMissing();
            }
            renewal = std::move(renewals_.front());
            renewals_.pop_front();
        }
        // Runs after the lock is released, so a scripted renewal may call back into this object;
        // the mutex is not recursive and would otherwise block.
        return renewal();
    }
    DravixPlatformService::AgreementsState agreementsState() override { throw unused(); }
    DravixPlatformService::AgreementAcceptance acceptAgreements(const std::vector<std::string>&) override {
        throw unused();
    }
    DravixPlatformService::CreditBalances creditBalances() override { throw unused(); }
    DravixPlatformService::WinterCampaignRegistration registerForWinterCampaign() override { throw unused(); }
    Platform::Foundation::URL autologinLink(DravixPlatformService::AutologinPage) override { throw unused(); }
    DravixPlatformService::CredentialChanges credentialChanges() override { throw unused(); }

private:
    // Gives the calls these tests have no script for a platform error to throw, so that reaching
    // one of them is noticed rather than answered with made-up data.
    static DravixPlatformService::DravixPlatformError unused() {
        return DravixPlatformService::DravixPlatformError::unexpectedResponse(std::nullopt);
    }

    mutable std::mutex mutex_;
    std::string token_;
    std::exception_ptr tokenError_;
    std::deque<Renewal> renewals_;
    std::vector<Token> refused_;
};

/// Keeps every line it receives, with the logger's system.
class LineCollector final : public RuvoLoggingCore::LoggerDestination {
public:
    struct Line {
        std::string system;
        RuvoLoggingCore::LogLevel level;
        std::string message;
    };

    std::string identifier() const override { return "lines"; }
    RuvoLoggingCore::LogLevel minimumLogLevel() const override { return RuvoLoggingCore::LogLevel::verbose; }
    void log(std::string_view system, RuvoLoggingCore::LogLevel level, std::string_view message) override {
        std::lock_guard lock(mutex_);
        // The views are copied into strings because the text behind them need not outlive the
        // call.
        lines_.push_back({std::string(system), level, std::string(message)});
    }
    std::vector<Line> lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<Line> lines_;
};

} // namespace RuvoModule::Testing
