#include <InboxSweepModule/Common/Sources/NFR/InboxSweepModuleNFRService.hpp>

#include <Platform/LogKit/LogKit.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <string>
#include <unordered_map>
#include <utility>

namespace InboxSweepModule {

using namespace InboxSweepModuleDomain;
using Platform::ModuleKit::ModuleFlowContext;

namespace {

constexpr std::string_view sourceFile = "InboxSweepModule/InboxSweepModuleNFRService";

/// The shortest decimal form that reads back to `seconds`; whole values keep a ".0".
std::string secondsText(double seconds) {
    std::array<char, 64> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), seconds);
    std::string text(buffer.data(), error == std::errc() ? end : buffer.data());
    if (text.find_first_of(".eEni") == std::string::npos) {
        text += ".0";
    }
    return text;
}

const char* flagText(bool value) {
    return value ? "true" : "false";
}

std::int64_t codeOfReason(const std::string& reason,
                          std::initializer_list<std::pair<std::string_view, std::int64_t>> table,
                          std::int64_t otherwise) {
    for (const auto& [text, code] : table) {
        if (reason == text) {
            return code;
        }
    }
    return otherwise;
}

} // namespace

std::string_view text(GmailTelemetryPhase phase) {
    switch (phase) {
    case GmailTelemetryPhase::listing:
        return "listing";
    case GmailTelemetryPhase::details:
        return "details";
    case GmailTelemetryPhase::trash:
        return "trash";
    case GmailTelemetryPhase::archive:
        return "archive";
    case GmailTelemetryPhase::draftsDelete:
        return "drafts_delete";
    case GmailTelemetryPhase::unsubscribe:
        return "unsubscribe";
    case GmailTelemetryPhase::profile:
        return "profile";
    case GmailTelemetryPhase::preview:
        return "preview";
    case GmailTelemetryPhase::refresh:
        return "refresh";
    case GmailTelemetryPhase::markRead:
        return "mark_read";
    }
    return "listing";
}

std::optional<GmailTelemetryPhase> telemetryPhase(std::string_view operation) {
    static const std::unordered_map<std::string_view, GmailTelemetryPhase> phases{
        {"messages.list", GmailTelemetryPhase::listing},
        {"messages.get batch", GmailTelemetryPhase::details},
        {"messages.trash", GmailTelemetryPhase::trash},
        {"messages.batchModify", GmailTelemetryPhase::archive},
        {"drafts.delete", GmailTelemetryPhase::draftsDelete},
        {"drafts.list", GmailTelemetryPhase::draftsDelete},
        {"users.getProfile", GmailTelemetryPhase::profile},
        {"history.list", GmailTelemetryPhase::refresh},
        {"history.list listing", GmailTelemetryPhase::listing},
        {"messages.get", GmailTelemetryPhase::preview},
        {"messages.modify", GmailTelemetryPhase::markRead},
        {"messages.attachments.get", GmailTelemetryPhase::preview},
    };
    const auto found = phases.find(operation);
    if (found == phases.end()) {
        return std::nullopt;
    }
    return found->second;
}

InboxSweepModuleNFRService::InboxSweepModuleNFRService(
    std::shared_ptr<Platform::NFRTelemetry::SparrowickNFRServiceType> service,
    std::shared_ptr<const Platform::NFRTelemetry::ModuleTelemetryFactoryProvider> telemetryEventFactory,
    std::shared_ptr<const Platform::Concurrency::Clock> clock, std::shared_ptr<Platform::LogKit::LogKitType> logWriter)
    : BaseModuleNFRService(std::move(service), std::move(telemetryEventFactory),
                           Platform::ModuleKit::ScanModuleIdentifier::emailCleanup, clock),
      now_(clock), signInTracker_("mailSignIn", clock), cleanupTracker_("cleanup", clock),
      log_("email.cleanup", logWriter ? std::move(logWriter) : Platform::LogKit::LogKit::shared()) {}

void InboxSweepModuleNFRService::report(Report report) const {
    auto event = makeEvent(std::move(report.name));
    event.status = std::move(report.status);
    event.label = std::move(report.detail);
    event.code = report.code;
    event.duration = report.duration;
    event.size = report.size;
    event.count = report.count;
    send(std::move(event));
}

double InboxSweepModuleNFRService::secondsSince(Platform::Concurrency::Clock::Instant start) const {
    return (now_->now() - start).toSeconds();
}

std::int64_t InboxSweepModuleNFRService::megabytes(std::int64_t bytes) {
    return bytes > 0 ? bytes / 1'000'000 : 0;
}

std::string_view InboxSweepModuleNFRService::actionText(CleanupAction action) {
    switch (action) {
    case CleanupAction::remove:
        return "remove";
    case CleanupAction::justUnsubscribe:
        return "just_unsubscribe";
    case CleanupAction::justArchive:
        return "just_archive";
    case CleanupAction::unsubscribeAndRemove:
        return "unsubscribe_remove";
    case CleanupAction::unsubscribeAndArchive:
        return "unsubscribe_archive";
    }
    return "remove";
}

std::int64_t InboxSweepModuleNFRService::authorizationCode(const MailAuthError& error) {
    switch (error.kind()) {
    case MailAuthError::Case::cancelled:
        return 1;
    case MailAuthError::Case::insufficientScope:
        return 7006;
    case MailAuthError::Case::sessionInvalid:
        return 7003;
    case MailAuthError::Case::failed:
        break;
    }
    return codeOfReason(error.reason(),
                        {{"keychain_not_found", 7001},
                         {"keychain_access", 7002},
                         {"keychain_undecodable", 7003},
                         {"network", 7004},
                         {"token_rejected", 7005},
                         {"access_denied", 7007},
                         {"token_save", 7009},
                         {"revoked", 7010}},
                        7012);
}

std::int64_t InboxSweepModuleNFRService::scanFailureCode(const MailProviderError& error) {
    switch (error.kind()) {
    case MailProviderError::Case::rateLimited:
        return 7021;
    case MailProviderError::Case::unauthorized:
        return 7005;
    case MailProviderError::Case::cancelled:
        return 1;
    case MailProviderError::Case::failed:
        break;
    }
    return codeOfReason(error.reason(), {{"network", 7041}, {"http_408", 7042}, {"http_504", 7042}, {"parsing", 7043}},
                        7044);
}

std::optional<std::int64_t> InboxSweepModuleNFRService::cleanupCode(const std::optional<MailActionError>& error,
                                                                    bool endedPartially) {
    if (!error) {
        return endedPartially ? std::optional<std::int64_t>(7066) : std::nullopt;
    }
    switch (error->kind()) {
    case MailActionError::Case::rateLimited:
        return 7021;
    case MailActionError::Case::unauthorized:
        return 7067;
    case MailActionError::Case::cancelled:
        return 1;
    case MailActionError::Case::failed:
        break;
    }
    return codeOfReason(error->reason(),
                        {{"unsubscribe", 7064}, {"rejected", 7065}, {"network", 7068}, {"parsing", 7069}}, 7070);
}

void InboxSweepModuleNFRService::trackStorageOpen(const MailboxGateway::GmailStorageOpenOutcome& outcome) {
    using Failure = MailboxGateway::GmailStoreOpenFailure::Case;
    Report event{"storage_open_finished"};
    if (const auto* opened = outcome.openedValue()) {
        event.detail = opened->wasRebuilt ? "rebuilt" : "opened";
    } else if (const auto* unavailable = outcome.unavailableValue()) {
        event.status = "fail";
        switch (unavailable->failure.value()) {
        case Failure::cipherUnavailable:
            event.detail = "cipher_unavailable";
            event.code = 7082;
            break;
        case Failure::noKey:
            event.detail = "no_key";
            event.code = 7083;
            break;
        case Failure::noLocation:
            event.detail = "no_location";
            event.code = 7081;
            break;
        case Failure::openFailed:
            event.detail = "open_failed";
            event.code = 7081;
            break;
        }
    } else {
        event.status = "fail";
        event.detail = "transiently_unavailable";
        event.code = 7083;
    }
    report(std::move(event));
}

void InboxSweepModuleNFRService::trackSignInStarted() {
    signInTracker_.start();
    report({"mail_sign_in_started", "ok", "gmail"});
}

void InboxSweepModuleNFRService::trackSignInFinished(const std::optional<MailAuthError>& error) {
    const double duration = signInTracker_.stop().value_or(0);
    Report event{"mail_sign_in_finished", "ok", "gmail"};
    event.duration = duration;
    if (error) {
        event.status = "fail";
        event.code = authorizationCode(*error);
    }
    report(std::move(event));
}

void InboxSweepModuleNFRService::trackAuthorizationFailed(ModuleFlowContext flow, const MailAuthError& error) {
    report({"mail_authorization_failed", "fail", std::string(rawValue(flow)), authorizationCode(error)});
}

void InboxSweepModuleNFRService::trackScanStart() {
    scanHaltedAt_.reset();
    haltedTotal_ = 0;
    BaseModuleNFRService::trackScanStart();
}

void InboxSweepModuleNFRService::trackScanHalted(const MailProviderError& error) {
    pendingScanFailure_ = error;
    scanHaltedAt_ = now_->now();
}

void InboxSweepModuleNFRService::trackScanResumed() {
    if (const auto haltedAt = std::exchange(scanHaltedAt_, std::nullopt)) {
        haltedTotal_ += secondsSince(*haltedAt);
    }
}

Platform::NFRTelemetry::NFRTelemetryEvent
InboxSweepModuleNFRService::createScanCompletionEvent(double duration, std::optional<std::uint64_t> size,
                                                      std::optional<std::int64_t> foundItems, const std::string& status,
                                                      std::optional<std::int64_t> reason) {
    if (!pendingScanFailure_) {
        const auto dropped = std::exchange(mailDroppedThisScan_, 0);
        const auto causes = std::exchange(mailDroppedCauses_, {});
        if (dropped <= 0) {
            return BaseModuleNFRService::createScanCompletionEvent(duration, size, foundItems, status, reason);
        }
        const std::int64_t code = causes.contains(GmailItemsSkippedCause::retryBudget) ? 7022 : 7047;
        return BaseModuleNFRService::createScanCompletionEvent(duration, size, foundItems, "fail", code);
    }
    const auto failure = *std::exchange(pendingScanFailure_, std::nullopt);
    const double stillHalted = scanHaltedAt_ ? secondsSince(*scanHaltedAt_) : 0;
    const double adjusted = std::max(duration - haltedTotal_ - stillHalted, 0.0);
    scanHaltedAt_.reset();
    haltedTotal_ = 0;
    mailDroppedThisScan_ = 0;
    mailDroppedCauses_.clear();
    return BaseModuleNFRService::createScanCompletionEvent(adjusted, size, foundItems, "fail",
                                                           scanFailureCode(failure));
}

void InboxSweepModuleNFRService::trackItemsSkipped(GmailTelemetryPhase phase, std::int64_t count,
                                                   GmailItemsSkippedCause cause) {
    if (count <= 0) {
        return;
    }
    mailDroppedThisScan_ += count;
    mailDroppedCauses_.insert(cause);
    const bool budget = cause == GmailItemsSkippedCause::retryBudget;
    const std::string phaseText(text(phase));
    Platform::LogKit::logError(
        log_,
        [&] {
            return budget ? "🌨 Gmail throttling dropped " + std::to_string(count) + " mails from the result [" +
                                phaseText + "]"
                          : "📭 " + std::to_string(count) +
                                " mails were missing from the batch result, with no rate limit and no 404 [" +
                                phaseText + "]";
        },
        0, true, sourceFile);
    report({"gmail_items_skipped", "fail", phaseText, budget ? 7022 : 7047, 0, 0, count});
}

void InboxSweepModuleNFRService::trackScanTelemetry(const MailboxGateway::GmailScanTelemetry& telemetry,
                                                    Platform::NFRTelemetry::NFRPipelineTracker* phaseTracker) {
    if (telemetry.cacheHits >= 1 && phaseTracker) {
        phaseTracker->trackTaskFinished(Platform::NFRTelemetry::NFRTaskType::cache, telemetry.cacheHits);
    }
    for (const auto& [operation, counts] : telemetry.quota) {
        const auto phase = telemetryPhase(operation);
        if (!phase || (counts.rateLimitedResponses <= 0 && !counts.retryBudgetExhausted)) {
            continue;
        }
        const std::string phaseText(text(*phase));
        Platform::LogKit::logDebug(
            log_,
            [&] {
                return "🌨 Gmail rate limited [" + phaseText +
                       "] responses=" + std::to_string(counts.rateLimitedResponses) +
                       " backoff=" + secondsText(counts.backoffSeconds) +
                       "s exhausted=" + flagText(counts.retryBudgetExhausted);
            },
            0, true, sourceFile);
        Report event{"gmail_rate_limited", "ok", phaseText};
        if (counts.retryBudgetExhausted) {
            event.status = "fail";
            event.code = 7021;
        }
        event.duration = counts.backoffSeconds;
        event.count = counts.rateLimitedResponses;
        report(std::move(event));
    }
    for (const auto& [operation, counts] : telemetry.retries) {
        const auto phase = telemetryPhase(operation);
        if (!phase) {
            continue;
        }
        const std::string phaseText(text(*phase));
        if (counts.transportRetries > 0 || counts.transportGaveUp) {
            Platform::LogKit::logDebug(
                log_,
                [&] {
                    return "🌨 Gmail transport retries [" + phaseText +
                           "] resent=" + std::to_string(counts.transportRetries) +
                           " networkWait=" + secondsText(counts.connectivityWaitSeconds) +
                           "s gaveUp=" + flagText(counts.transportGaveUp);
                },
                0, true, sourceFile);
            Report event{"gmail_transport_retried", "ok", phaseText};
            if (counts.transportGaveUp) {
                event.status = "fail";
                event.code = 7025;
            }
            event.duration = counts.connectivityWaitSeconds;
            event.count = counts.transportRetries;
            report(std::move(event));
        }
        if (counts.serverErrorRetries > 0) {
            report({"gmail_server_error_retried", "ok", phaseText, std::nullopt, 0, 0, counts.serverErrorRetries});
        }
    }
    for (const auto& [priority, counts] : telemetry.waits) {
        if ((priority != "user_action" && priority != "background") || counts.acquisitions <= 0) {
            continue;
        }
        report({"gmail_quota_wait", "ok", priority, std::nullopt, counts.waitedSeconds, 0, counts.acquisitions});
    }
    trackItemsSkipped(GmailTelemetryPhase::details, telemetry.skippedAfterRetryBudget,
                      GmailItemsSkippedCause::retryBudget);
    trackItemsSkipped(GmailTelemetryPhase::details, telemetry.droppedUnreadable,
                      GmailItemsSkippedCause::unreadableSubResponse);
}

void InboxSweepModuleNFRService::trackCleanupStarted(CleanupAction action, std::int64_t mailCount,
                                                     std::int64_t totalBytes) {
    cleanupTracker_.start();
    report(
        {"cleanup_started", "ok", std::string(actionText(action)), std::nullopt, 0, megabytes(totalBytes), mailCount});
}

void InboxSweepModuleNFRService::trackCleanupResumed(CleanupAction action, std::int64_t processedCount) {
    report({"cleanup_resumed", "ok", std::string(actionText(action)), std::nullopt, 0, 0, processedCount});
}

void InboxSweepModuleNFRService::trackCleanupFinished(CleanupAction action, const std::optional<MailActionError>& error,
                                                      bool endedPartially, std::int64_t processedBytes,
                                                      std::int64_t processedCount) {
    const double duration = cleanupTracker_.stop().value_or(0);
    const auto code = cleanupCode(error, endedPartially);
    report({"cleanup_finished", code ? "fail" : "ok", std::string(actionText(action)), code, duration,
            megabytes(processedBytes), processedCount});
}

void reportScanRunCost(MailboxGateway::GmailMessagesProviderType& provider, GmailQuotaNFRTrackerType& nfr,
                       Platform::NFRTelemetry::NFRPipelineTracker* phaseTracker) {
    nfr.trackScanTelemetry(provider.drainScanTelemetry(), phaseTracker);
}

} // namespace InboxSweepModule
