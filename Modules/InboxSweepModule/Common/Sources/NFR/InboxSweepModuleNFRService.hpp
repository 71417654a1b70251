#pragma once

#include <InboxSweepModule/Common/Sources/NFR/NFRTrackerTypes.hpp>

#include <MailboxGateway/Sync/GmailMessagesProviderType.hpp>

#include <Platform/Concurrency/Clock.hpp>
#include <Platform/LogKit/LogCategory.hpp>
#include <Platform/ModuleKit/Telemetry/BaseModuleNFRService.hpp>
#include <Platform/ModuleKit/Telemetry/TimeTrackers.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>

namespace InboxSweepModule {

/// The feature's non-functional telemetry: store opening, sign-in and authorization, scans (their halted time taken
/// out of the duration, mails the mail library skipped), cleanup runs and the quota figures of a scan run. Each
/// report is one event handed to the host's service on the caller's thread. Holds no lock: used from one thread.
class InboxSweepModuleNFRService final : public Platform::ModuleKit::BaseModuleNFRService,
                                         public EmailCleanupNFRTrackingType {
public:
    /// `clock` measures halts and the sign-in and cleanup spans; events are stamped by `telemetryEventFactory`.
    /// Log lines go to `logWriter` (the process's writer when none).
    InboxSweepModuleNFRService(
        std::shared_ptr<Platform::NFRTelemetry::SparrowickNFRServiceType> service,
        std::shared_ptr<const Platform::NFRTelemetry::ModuleTelemetryFactoryProvider> telemetryEventFactory,
        std::shared_ptr<const Platform::Concurrency::Clock> clock,
        std::shared_ptr<Platform::LogKit::LogKitType> logWriter = nullptr);

    void trackStorageOpen(const MailboxGateway::GmailStorageOpenOutcome& outcome) override;

    void trackSignInStarted() override;
    void trackSignInFinished(const std::optional<InboxSweepModuleDomain::MailAuthError>& error) override;
    void trackAuthorizationFailed(Platform::ModuleKit::ModuleFlowContext flow,
                                  const InboxSweepModuleDomain::MailAuthError& error) override;

    /// Clears the halt figures only; skipped mails and a pending failure wait for the completion event.
    void trackScanStart() override;
    void trackScanCompleted(const std::string& status, std::optional<std::int64_t> reason,
                            std::optional<std::uint64_t> size, std::optional<std::int64_t> foundItems) override {
        BaseModuleNFRService::trackScanCompleted(status, reason, size, foundItems);
    }
    /// Replaces an earlier halt time; sends nothing.
    void trackScanHalted(const InboxSweepModuleDomain::MailProviderError& error) override;
    void trackScanResumed() override;

    void trackItemsSkipped(GmailTelemetryPhase phase, std::int64_t count, GmailItemsSkippedCause cause) override;
    void trackScanTelemetry(const MailboxGateway::GmailScanTelemetry& telemetry,
                            Platform::NFRTelemetry::NFRPipelineTracker* phaseTracker) override;

    void trackCleanupStarted(InboxSweepModuleDomain::CleanupAction action, std::int64_t mailCount,
                             std::int64_t totalBytes) override;
    void trackCleanupResumed(InboxSweepModuleDomain::CleanupAction action, std::int64_t processedCount) override;
    void trackCleanupFinished(InboxSweepModuleDomain::CleanupAction action,
                              const std::optional<InboxSweepModuleDomain::MailActionError>& error, bool endedPartially,
                              std::int64_t processedBytes, std::int64_t processedCount) override;

    /// The codes the events carry.
    [[nodiscard]] static std::int64_t authorizationCode(const InboxSweepModuleDomain::MailAuthError& error);
    [[nodiscard]] static std::int64_t scanFailureCode(const InboxSweepModuleDomain::MailProviderError& error);
    /// None for a run that processed its whole plan without an error.
    [[nodiscard]] static std::optional<std::int64_t>
    cleanupCode(const std::optional<InboxSweepModuleDomain::MailActionError>& error, bool endedPartially);
    [[nodiscard]] static std::string_view actionText(InboxSweepModuleDomain::CleanupAction action);
    /// Whole megabytes (10^6 bytes), 0 for a count that is not positive.
    [[nodiscard]] static std::int64_t megabytes(std::int64_t bytes);

protected:
    [[nodiscard]] Platform::NFRTelemetry::NFRTelemetryEvent
    createScanCompletionEvent(double duration, std::optional<std::uint64_t> size,
                              std::optional<std::int64_t> foundItems, const std::string& status,
                              std::optional<std::int64_t> reason) override;

private:
    struct Report {
        std::string name{};
        std::string status = "ok";
        std::string detail{};
        std::optional<std::int64_t> code = std::nullopt;
        double duration = 0;
        std::int64_t size = 0;
        std::optional<std::int64_t> count = std::nullopt;
    };
    void report(Report report) const;
    [[nodiscard]] double secondsSince(Platform::Concurrency::Clock::Instant start) const;

    std::optional<InboxSweepModuleDomain::MailProviderError> pendingScanFailure_;
    std::optional<Platform::Concurrency::Clock::Instant> scanHaltedAt_;
    double haltedTotal_ = 0;
    std::shared_ptr<const Platform::Concurrency::Clock> now_;
    std::int64_t mailDroppedThisScan_ = 0;
    std::unordered_set<GmailItemsSkippedCause> mailDroppedCauses_;
    Platform::ModuleKit::NFRTimeTracker signInTracker_;
    Platform::ModuleKit::NFRTimeTracker cleanupTracker_;
    Platform::LogKit::LogCategory log_;
};

/// Drains the scan telemetry the messages provider gathered during the run just ended and reports it.
void reportScanRunCost(MailboxGateway::GmailMessagesProviderType& provider, GmailQuotaNFRTrackerType& nfr,
                       Platform::NFRTelemetry::NFRPipelineTracker* phaseTracker);

} // namespace InboxSweepModule
