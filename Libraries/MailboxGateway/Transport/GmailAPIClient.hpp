#pragma once

#include <MailboxGateway/Model/GmailMessageModel.hpp>
#include <MailboxGateway/Transport/GmailBatchFormat.hpp>
#include <MailboxGateway/Transport/GmailDetailFetchResult.hpp>
#include <MailboxGateway/Transport/GmailHistoryPage.hpp>
#include <MailboxGateway/Transport/GmailHistoryScope.hpp>
#include <MailboxGateway/Transport/GmailLabelChange.hpp>
#include <MailboxGateway/Transport/GmailMessageListPage.hpp>
#include <MailboxGateway/Transport/GmailMessageRef.hpp>
#include <MailboxGateway/Transport/GmailQuotaCoordinator.hpp>
#include <MailboxGateway/Transport/GmailQuotaCounters.hpp>
#include <MailboxGateway/Transport/GmailQuotaPriority.hpp>
#include <MailboxGateway/Transport/GmailRequestExecutor.hpp>
#include <MailboxGateway/Transport/MailAccountsStoreType.hpp>
#include <MailboxGateway/Transport/QuotaPolicy.hpp>

#include <Platform/Concurrency/Clock.hpp>
#include <Platform/Foundation/UUID.hpp>
#include <Platform/HTTP/URLRequest.hpp>
#include <Platform/HTTP/URLSession.hpp>
#include <Platform/LogKit/LogCategory.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace MailboxGateway {

/// Where the mail API is reached: the REST base and the batch base, each a scheme and host without a path.
struct GmailEndpoints {
    std::string restBaseURL = "https://gmail.googleapis.com";
    std::string batchBaseURL = "https://gmail.googleapis.com";
};

/// What the profile gives: the mailbox size and the history position to read later changes from.
struct GmailProfile {
    std::int64_t messagesTotal = 0;
    std::optional<std::string> historyID;
    friend bool operator==(const GmailProfile&, const GmailProfile&) = default;
};

/// The reads of mail state the messages provider makes through a replaceable role; the client is the real one.
class GmailMailStateReading {
public:
    virtual ~GmailMailStateReading() = default;
    [[nodiscard]] virtual GmailProfile fetchProfile() const = 0;
    [[nodiscard]] virtual GmailLabelFetchResult fetchLabels(const std::vector<GmailMessageRef>& refs,
                                                            GmailQuotaPriority priority) const = 0;
    [[nodiscard]] virtual GmailHistoryPage listHistory(const std::string& startHistoryID, GmailHistoryScope scope,
                                                       const std::optional<std::string>& pageToken,
                                                       GmailQuotaPriority priority) const = 0;
};
/// The one write of mail state the messages provider makes through a replaceable role.
class GmailMailStateWriting {
public:
    virtual ~GmailMailStateWriting() = default;
    virtual void modifyMessage(const std::string& id, const GmailLabelChange& change,
                               GmailQuotaPriority priority) const = 0;
};

/// What tests replace: the endpoints, the UUID source of batch boundaries, the clock of the pauses between detail
/// chunks (the continuous clock unless told) and the categories of the "gmail.scan" and "gmail.quota" lines.
struct GmailAPIClientEnvironment {
    GmailEndpoints endpoints;
    std::function<Platform::Foundation::UUID()> uuid = Platform::Foundation::UUID::random;
    std::shared_ptr<const Platform::Concurrency::Clock> pauseClock;
    Platform::LogKit::LogCategory scanCategory = Platform::LogKit::LogCategory("gmail.scan");
    Platform::LogKit::LogCategory quotaCategory = gmailQuotaLogCategory();
};

/// The mail API client of one account. Every request goes through the account's executor; the client builds the
/// requests and reads the answers. Holds only immutable fields, so any number of calls may run at once.
///
/// Every message or attachment id placed in a request path or a batch's request line must match
/// `[0-9A-Za-z_-]+`: another id could lead the bearer token to another path or break the batch framing, so a
/// builder refuses it with `GmailMessagesError::invalidURL` and sends nothing.
class GmailAPIClient final : public GmailMailStateReading, public GmailMailStateWriting {
public:
    using Environment = GmailAPIClientEnvironment;

    GmailAPIClient(std::string accountEmail, std::shared_ptr<GmailQuotaCoordinator> quotaCoordinator,
                   QuotaPolicy policy, std::shared_ptr<const GmailRequestExecutor> executor,
                   std::shared_ptr<GmailQuotaCounters> quotaCounters, std::string accountTag,
                   Environment environment = {});

    /// The fields of every detail batch sub-request: metadata, headers and three levels of parts, no body data.
    [[nodiscard]] static const std::string& detailFields();
    /// The fields of a single message fetch: adds body data and part headers.
    [[nodiscard]] static const std::string& fullMessageFields();
    [[nodiscard]] static std::string_view historyFields(GmailHistoryScope scope);
    /// The history types a read of `scope` asks for, in request order.
    [[nodiscard]] static std::vector<std::string_view> historyTypes(GmailHistoryScope scope);

    /// The session of an API client's executor: 6 transfers per host, the policy's time-outs, gzip answers.
    [[nodiscard]] static std::shared_ptr<Platform::HTTP::URLSession> makeURLSession(const QuotaPolicy& policy);
    /// The executor's access-token source.
    [[nodiscard]] static std::string tokenSource(MailAccountsStoreType& accountsStore, std::string_view accountEmail);

    /// Whether `id` may stand in a request path or a batch request line.
    [[nodiscard]] static bool isUsableID(std::string_view id);

    /// One listing page. Throws the executor's failures, `invalidURL`, or `parsing` for a body that is not an
    /// object.
    [[nodiscard]] GmailMessageListPage listMessages(const std::optional<std::string>& query,
                                                    const std::optional<std::string>& pageToken,
                                                    GmailQuotaPriority priority) const;
    /// One full message with its referenced inline images filled in.
    [[nodiscard]] GmailMessageModel fetchMessage(const std::string& id, GmailQuotaPriority priority) const;
    /// A copy of `message` whose inline images referenced by its HTML body hold their bytes, within the per-part
    /// and per-message limits. Throws only `CancellationError`.
    [[nodiscard]] GmailMessageModel fetchInlineImages(const GmailMessageModel& message,
                                                      GmailQuotaPriority priority) const;
    /// Details of `refs`, one batch request per chunk of `detailChunkSize`. References with unusable ids are left
    /// out. A failing chunk fails the whole fetch.
    [[nodiscard]] GmailDetailFetchResult fetchMessageDetails(const std::vector<GmailMessageRef>& refs,
                                                             GmailQuotaPriority priority) const;

    /// Adds and removes labels on one message; the answer's body is not read.
    void modifyLabels(const std::string& messageID, const GmailLabelChange& change, GmailQuotaPriority priority) const;
    /// `modifyLabels` in the writer's role.
    void modifyMessage(const std::string& id, const GmailLabelChange& change,
                       GmailQuotaPriority priority) const override {
        modifyLabels(id, change, priority);
    }
    /// The mailbox size and history position, at user-action priority. Throws `parsing` for a body without a
    /// numeric "messagesTotal".
    [[nodiscard]] GmailProfile fetchProfile() const override;
    /// The label ids of `refs`, one minimal batch per chunk of `detailChunkSize`, sent one after another.
    /// References with unusable ids are left out. In a chunk with rate-limited items the ids that got no answer
    /// become retriable and the account's bucket is drained. A failing chunk fails the whole fetch.
    [[nodiscard]] GmailLabelFetchResult fetchLabels(const std::vector<GmailMessageRef>& refs,
                                                    GmailQuotaPriority priority) const override;
    /// One page of history after `startHistoryID`. Throws `GmailMessagesError::historyExpired` when the provider
    /// answers 404 (the position is too old), `parsing` for a body that is not an object.
    [[nodiscard]] GmailHistoryPage listHistory(const std::string& startHistoryID, GmailHistoryScope scope,
                                               const std::optional<std::string>& pageToken,
                                               GmailQuotaPriority priority) const override;

    /// A batch of GET sub-requests, one per reference, numbered from 0.
    [[nodiscard]] Platform::HTTP::URLRequest makeBatchGetRequest(const std::string& accessToken,
                                                                 const std::vector<GmailMessageRef>& refs,
                                                                 GmailBatchFormat format,
                                                                 const std::string& fields) const;
    [[nodiscard]] Platform::HTTP::URLRequest makeDetailBatchRequest(const std::string& accessToken,
                                                                    const std::vector<GmailMessageRef>& refs) const;

    [[nodiscard]] const std::string& accountEmail() const { return accountEmail_; }
    [[nodiscard]] const std::shared_ptr<GmailQuotaCoordinator>& quotaCoordinator() const { return quotaCoordinator_; }
    [[nodiscard]] const QuotaPolicy& policy() const { return policy_; }
    [[nodiscard]] const GmailRequestExecutor& executor() const { return *executor_; }
    [[nodiscard]] const std::shared_ptr<GmailQuotaCounters>& quotaCounters() const { return quotaCounters_; }
    [[nodiscard]] const std::string& accountTag() const { return accountTag_; }

private:
    [[nodiscard]] std::string linePrefix() const;
    [[nodiscard]] Platform::Foundation::Data downloadAttachment(const std::string& messageID,
                                                                const std::string& attachmentID,
                                                                GmailQuotaPriority priority) const;

    std::string accountEmail_;
    std::shared_ptr<GmailQuotaCoordinator> quotaCoordinator_;
    QuotaPolicy policy_;
    std::shared_ptr<const GmailRequestExecutor> executor_;
    std::shared_ptr<GmailQuotaCounters> quotaCounters_;
    std::string accountTag_;
    Environment environment_;
};

} // namespace MailboxGateway
