#pragma once

#include <MailboxGateway/Model/GmailMessageModel.hpp>
#include <MailboxGateway/Model/GmailScanProgress.hpp>
#include <MailboxGateway/Transport/GmailScanTelemetry.hpp>

#include <Platform/Publishers/AnyPublisher.hpp>
#include <Platform/Publishers/Never.hpp>

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace MailboxGateway {

template <typename T> using GmailPublisher = Platform::Publishers::AnyPublisher<T, std::exception_ptr>;

/// The per-account scanner the mail cleanup feature holds. Every publisher ends with a plain finish when its work
/// is cancelled; failures carry the store's, the client's or a `GmailMessagesError`.
class GmailMessagesProviderType {
public:
    using OnProgress = std::function<void(std::int64_t)>;

    virtual ~GmailMessagesProviderType() = default;

    /// The mailbox's total message count; opens a new scan run first.
    [[nodiscard]] virtual GmailPublisher<std::int64_t> totalMessageCount() = 0;
    /// Whether no non-empty sync position is stored, so a listing would not run incrementally.
    [[nodiscard]] virtual GmailPublisher<bool> hasListingWork() = 0;
    /// A signal each time a listing finds the sync position expired and lists the whole mailbox instead.
    [[nodiscard]] virtual Platform::Publishers::AnyPublisher<std::monostate, Platform::Publishers::Never>
    listingWorkDiscovered() const = 0;
    /// Every message id of the account, once, at the end of the listing; `onProgress` gets ids reached so far.
    [[nodiscard]] virtual GmailPublisher<std::vector<std::string>> fetchMessageList(OnProgress onProgress) = 0;
    /// Loads the details of the ids the store lacks, reporting progress per chunk; the last value is "Details
    /// loaded".
    [[nodiscard]] virtual GmailPublisher<GmailScanProgress> fetchMessageDetails(std::vector<std::string> ids) = 0;
    /// One message in full from the server, not stored.
    [[nodiscard]] virtual GmailPublisher<GmailMessageModel> fetchFullMessage(std::string id) = 0;
    /// Batches of ids, sorted, whose stored labels this refresh changed.
    [[nodiscard]] virtual GmailPublisher<std::vector<std::string>>
    refreshMessageStates(std::vector<std::string> ids) = 0;
    /// Marks the message read on the server, then in the store.
    [[nodiscard]] virtual GmailPublisher<std::monostate> markRead(std::string id) = 0;
    /// What was counted since the last drain; leaves nothing counted.
    [[nodiscard]] virtual GmailScanTelemetry drainScanTelemetry() { return GmailScanTelemetry::empty(); }
    /// Cancels every running operation.
    virtual void cancelAll() = 0;

    [[nodiscard]] GmailPublisher<std::vector<std::string>> fetchMessageList() {
        return fetchMessageList([](std::int64_t) {});
    }
};

} // namespace MailboxGateway
