#pragma once

#include <InboxSweepModuleDomain/Cleanup/CleanupAction.hpp>
#include <InboxSweepModuleDomain/Mail/MailErrors.hpp>

#include <MailboxGateway/Store/GmailStorageOpenOutcome.hpp>
#include <MailboxGateway/Transport/GmailScanTelemetry.hpp>

#include <Platform/ModuleKit/Flow/ModuleFlowContext.hpp>
#include <Platform/ModuleKit/Telemetry/TrackerTypes.hpp>
#include <Platform/NFRTelemetry/NFRPipelineTracker.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace InboxSweepModule {

/// Why the mail library left mails out of a scan.
enum class GmailItemsSkippedCause : std::uint8_t {
    /// Their detail requests ran out of retries.
    retryBudget,
    /// A batch answer lacked them without a rate limit or a 404.
    unreadableSubResponse,
};

[[nodiscard]] constexpr std::array<GmailItemsSkippedCause, 2> allGmailItemsSkippedCauses() {
    return {GmailItemsSkippedCause::retryBudget, GmailItemsSkippedCause::unreadableSubResponse};
}

/// The part of the Gmail work a figure belongs to.
enum class GmailTelemetryPhase : std::uint8_t {
    listing,
    details,
    trash,
    archive,
    draftsDelete,
    unsubscribe,
    profile,
    preview,
    refresh,
    markRead,
};

/// The phase as events and log lines name it ("drafts_delete").
[[nodiscard]] std::string_view text(GmailTelemetryPhase phase);
/// The phase of a Gmail operation name ("messages.get batch"); none for names outside the table.
[[nodiscard]] std::optional<GmailTelemetryPhase> telemetryPhase(std::string_view operation);

class GmailStorageNFRTrackerType {
public:
    virtual ~GmailStorageNFRTrackerType() = default;
    virtual void trackStorageOpen(const MailboxGateway::GmailStorageOpenOutcome& outcome) = 0;
};

class MailAuthorizationNFRTrackerType {
public:
    virtual ~MailAuthorizationNFRTrackerType() = default;
    virtual void trackSignInStarted() = 0;
    virtual void trackSignInFinished(const std::optional<InboxSweepModuleDomain::MailAuthError>& error) = 0;
    virtual void trackAuthorizationFailed(Platform::ModuleKit::ModuleFlowContext flow,
                                          const InboxSweepModuleDomain::MailAuthError& error) = 0;
};

class EmailCleanupExecutionNFRTrackerType {
public:
    virtual ~EmailCleanupExecutionNFRTrackerType() = default;
    virtual void trackCleanupStarted(InboxSweepModuleDomain::CleanupAction action, std::int64_t mailCount,
                                     std::int64_t totalBytes) = 0;
    virtual void trackCleanupResumed(InboxSweepModuleDomain::CleanupAction action, std::int64_t processedCount) = 0;
    /// `endedPartially`: mails of the plan were left unprocessed.
    virtual void trackCleanupFinished(InboxSweepModuleDomain::CleanupAction action,
                                      const std::optional<InboxSweepModuleDomain::MailActionError>& error,
                                      bool endedPartially, std::int64_t processedBytes,
                                      std::int64_t processedCount) = 0;
};

/// What the scan orchestrator reports; it holds the reporter weakly.
class ScanNFRReporting {
public:
    virtual ~ScanNFRReporting() = default;
    virtual void trackScanHalted(const InboxSweepModuleDomain::MailProviderError& error) = 0;
    virtual void trackScanResumed() = 0;
    virtual void trackAuthorizationFailed(Platform::ModuleKit::ModuleFlowContext flow,
                                          const InboxSweepModuleDomain::MailAuthError& error) = 0;
};

class GmailQuotaNFRTrackerType {
public:
    virtual ~GmailQuotaNFRTrackerType() = default;
    virtual void trackItemsSkipped(GmailTelemetryPhase phase, std::int64_t count, GmailItemsSkippedCause cause) = 0;
    /// One scan run's quota, retry and wait figures; the cache figure goes to `phaseTracker` when there is one.
    virtual void trackScanTelemetry(const MailboxGateway::GmailScanTelemetry& telemetry,
                                    Platform::NFRTelemetry::NFRPipelineTracker* phaseTracker) = 0;
};

/// Every report of the feature, as its screens and flow hold the reporter.
class EmailCleanupNFRTrackingType : public GmailStorageNFRTrackerType,
                                    public MailAuthorizationNFRTrackerType,
                                    public EmailCleanupExecutionNFRTrackerType,
                                    public ScanNFRReporting,
                                    public GmailQuotaNFRTrackerType,
                                    public Platform::ModuleKit::ScanProcessNFRTrackerType {
public:
    // One operation under two protocols.
    void trackAuthorizationFailed(Platform::ModuleKit::ModuleFlowContext flow,
                                  const InboxSweepModuleDomain::MailAuthError& error) override = 0;
};

} // namespace InboxSweepModule

template <> struct std::hash<InboxSweepModule::GmailItemsSkippedCause> {
    std::size_t operator()(InboxSweepModule::GmailItemsSkippedCause cause) const noexcept {
        return static_cast<std::size_t>(cause);
    }
};
