#pragma once

#include <InboxSweepModule/Common/Sources/Logging/EmailCleanupLogCategory.hpp>

#include <InboxSweepModuleDomain/Mail/Mail.hpp>
#include <InboxSweepModuleDomain/Mail/MailAttachment.hpp>
#include <InboxSweepModuleDomain/Mail/MailErrors.hpp>
#include <InboxSweepModuleDomain/Mail/MailKind.hpp>
#include <InboxSweepModuleDomain/Mail/MailServiceResults.hpp>
#include <InboxSweepModuleDomain/Mail/MailUnsubscribeCapability.hpp>
#include <InboxSweepModuleDomain/Mail/MailingListIdentity.hpp>
#include <InboxSweepModuleDomain/Mail/Sender.hpp>

#include <MailboxGateway/Executor/GmailBatchExecutor.hpp>
#include <MailboxGateway/Executor/GmailUnsubscribeExecutor.hpp>
#include <MailboxGateway/Model/GmailAttachmentModel.hpp>
#include <MailboxGateway/Model/GmailMessageModel.hpp>

#include <Platform/LogKit/LogCategory.hpp>

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The mail library's records and failures in the cleanup domain's terms. Pure functions, safe on any thread; the
// only side effect is the inline-image warning.
namespace InboxSweepModule {

/// The four cases `MailProviderError` and `MailActionError` share.
struct MailFailure {
    enum class Case { failed, rateLimited, unauthorized, cancelled };
    Case kind = Case::failed;
    /// The reason of `failed`.
    std::string reason;

    [[nodiscard]] InboxSweepModuleDomain::MailProviderError providerError() const;
    [[nodiscard]] InboxSweepModuleDomain::MailActionError actionError() const;
    friend bool operator==(const MailFailure&, const MailFailure&) = default;
};

/// The sender's address is `senderEmail` when present and not empty, else `fallbackSenderAddress`, else empty.
[[nodiscard]] InboxSweepModuleDomain::Mail makeMail(const MailboxGateway::GmailMessageModel& message,
                                                    const std::optional<std::string>& fallbackSenderAddress);

/// The kinds of the known labels (matched exactly), plus `noReply` for a no-reply sender.
[[nodiscard]] InboxSweepModuleDomain::MailKindSet mailKinds(const MailboxGateway::GmailMessageModel& message);
[[nodiscard]] std::vector<InboxSweepModuleDomain::MailAttachment>
mailAttachments(const MailboxGateway::GmailMessageModel& message);
/// `withoutAttachments` unless the message has attachments and a count above 0; then by the total's bands.
[[nodiscard]] InboxSweepModuleDomain::AttachmentSizeClass
attachmentSizeClass(const MailboxGateway::GmailMessageModel& message);
/// The library's one-click endpoint; else `manual` with a List-Unsubscribe header, `unavailable` without.
[[nodiscard]] InboxSweepModuleDomain::MailUnsubscribeCapability
unsubscribeCapability(const MailboxGateway::GmailMessageModel& message);
[[nodiscard]] InboxSweepModuleDomain::MailingListIdentity
listIdentity(const MailboxGateway::GmailMessageModel& message);

/// The trimmed text before the first "<" without surrounding quotes; none without a "<" or when nothing is left.
[[nodiscard]] std::optional<std::string> senderDisplayName(const std::optional<std::string>& fromHeader);
/// The non-empty lines, each trimmed of white space, joined by single spaces; empty for none.
[[nodiscard]] std::string normalizedSubject(const std::optional<std::string>& subject);
/// Numeric references and the six named ones decoded; any other "&" stays as written.
[[nodiscard]] std::string decodingHTMLEntities(std::string_view text);
/// The local part, lower-cased and without ".", "-" and "_", begins with "noreply" or "donotreply".
[[nodiscard]] bool isNoReplyAddress(const std::optional<std::string>& address);

/// The HTML body with its "cid:" references to writable inline images replaced by data URIs, in one pass over
/// the body, longer content ids first; each part still referred to but not written is reported with a warning.
[[nodiscard]] std::optional<std::string>
htmlBodyWithInlineImages(const MailboxGateway::GmailMessageModel& message,
                         const Platform::LogKit::LogCategory& category = emailCleanupLogCategory());
/// Why the part cannot be written into the body; none when it can.
[[nodiscard]] std::optional<std::string> inlineImageSkipReason(const MailboxGateway::GmailAttachmentModel& part);

/// Cancellation, then the library's errors by kind; anything else is `failed` "provider_error".
[[nodiscard]] MailFailure mailFailure(const std::exception_ptr& error);

/// `processed` and `rejected` in request order; empty until the outcome is there.
[[nodiscard]] InboxSweepModuleDomain::BatchProgress
makeBatchProgress(const MailboxGateway::GmailBatchProgress& progress, const std::vector<std::string>& requestedIDs);
/// One result per requested sender; a sender without an outcome is `unanswered` "no_outcome".
[[nodiscard]] InboxSweepModuleDomain::UnsubscribeOutcome
makeUnsubscribeOutcome(const MailboxGateway::GmailUnsubscribeOutcomes& outcomes,
                       const std::vector<InboxSweepModuleDomain::Sender>& senders);

} // namespace InboxSweepModule
