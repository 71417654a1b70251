#include <MailboxGateway/Transport/GmailAPIClient.hpp>

#include <MailboxGateway/Model/AttachmentData.hpp>
#include <MailboxGateway/Model/GmailDateRange.hpp>
#include <MailboxGateway/Transport/GmailAPIClientError.hpp>
#include <MailboxGateway/Transport/GmailAPIError.hpp>
#include <MailboxGateway/Transport/GmailBatchParser.hpp>
#include <MailboxGateway/Transport/GmailMessagesError.hpp>
#include <MailboxGateway/Transport/GmailRequestBuilding.hpp>
#include <MailboxGateway/Transport/GmailRequestFailure.hpp>
#include <MailboxGateway/Transport/GmailTokenRefreshFailure.hpp>
#include <MailboxGateway/Transport/Sleep.hpp>

#include <Platform/Concurrency/Cancellation.hpp>
#include <Platform/Concurrency/CancellationError.hpp>
#include <Platform/Concurrency/ContinuousClock.hpp>
#include <Platform/Core/Error.hpp>
#include <Platform/Foundation/JSONReader.hpp>
#include <Platform/Foundation/JSONValue.hpp>
#include <Platform/Foundation/JSONWriter.hpp>
#include <Platform/Foundation/URL.hpp>

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

namespace MailboxGateway {

namespace {

using Platform::Foundation::Data;
using Platform::Foundation::JSONValue;
using Platform::HTTP::URLRequest;

// RFC 3986 query characters, less the ones that would end or split a query item's value.
constexpr std::string_view queryValueAllowed = "-._~!$'()*,;:@/?";
// RFC 3986 path-segment characters without "/".
constexpr std::string_view pathSegmentAllowed = "-._~!$&'()*+,;=:@";

std::string queryValue(std::string_view text) {
    return Platform::Foundation::percentEncoded(text, queryValueAllowed);
}

std::string requireUsable(const std::string& id) {
    if (!GmailAPIClient::isUsableID(id)) {
        throw GmailMessagesError(GmailMessagesError::Case::invalidURL);
    }
    return Platform::Foundation::percentEncoded(id, pathSegmentAllowed);
}

std::string_view textOf(const Data& body) {
    return {reinterpret_cast<const char*>(body.bytes().data()), body.size()};
}

std::string lowercased(std::string_view text) {
    std::string lower(text);
    std::ranges::transform(lower, lower.begin(),
                           [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return lower;
}

std::string errorText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const Platform::Core::Error& known) {
        return known.description();
    } catch (const std::exception& other) {
        return other.what();
    } catch (...) {
        return "unknown error";
    }
}

/// Whether an attachment failure ends the inline image loop.
bool endsImageLoop(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const GmailAPIClientError&) {
        return true;
    } catch (const GmailRequestFailure& failure) {
        return std::holds_alternative<GmailRequestFailure::RateLimited>(failure.value()) ||
               std::holds_alternative<GmailRequestFailure::Network>(failure.value()) ||
               std::holds_alternative<GmailRequestFailure::AuthInvalid>(failure.value());
    } catch (...) {
        return false;
    }
}

/// Whether `error` is a fatal failure carrying the provider's 404.
bool isFatalNotFound(const GmailRequestFailure& failure) {
    const auto* fatal = std::get_if<GmailRequestFailure::Fatal>(&failure.value());
    if (!fatal || !fatal->underlying) {
        return false;
    }
    try {
        std::rethrow_exception(fatal->underlying);
    } catch (const GmailAPIError& error) {
        return error.statusCode() == 404;
    } catch (...) {
        return false;
    }
}

std::vector<GmailMessageRef> usableRefs(const std::vector<GmailMessageRef>& refs) {
    std::vector<GmailMessageRef> usable;
    usable.reserve(refs.size());
    std::ranges::copy_if(refs, std::back_inserter(usable),
                         [](const auto& ref) { return GmailAPIClient::isUsableID(ref.id); });
    return usable;
}

std::vector<std::vector<GmailMessageRef>> chunked(const std::vector<GmailMessageRef>& refs, std::int64_t size) {
    const auto chunkSize = static_cast<std::size_t>(std::max<std::int64_t>(1, size));
    std::vector<std::vector<GmailMessageRef>> chunks;
    for (std::size_t start = 0; start < refs.size(); start += chunkSize) {
        chunks.emplace_back(refs.begin() + static_cast<std::ptrdiff_t>(start),
                            refs.begin() + static_cast<std::ptrdiff_t>(std::min(refs.size(), start + chunkSize)));
    }
    return chunks;
}

std::string buildDetailFields() {
    const std::string part = "partId,filename,mimeType,body(size,attachmentId)";
    return "id,threadId,snippet,sizeEstimate,labelIds,internalDate,payload(mimeType,headers,parts(" + part + ",parts(" +
           part + ",parts(" + part + "))))";
}

std::string buildFullMessageFields() {
    const std::string part = "partId,filename,mimeType,headers,body(size,attachmentId,data)";
    return std::string("id,threadId,snippet,sizeEstimate,labelIds,internalDate,") +
           "payload(mimeType,headers,body(size,data),parts(" + part + ",parts(" + part + ",parts(" + part + "))))";
}

} // namespace

GmailAPIClient::GmailAPIClient(std::string accountEmail, std::shared_ptr<GmailQuotaCoordinator> quotaCoordinator,
                               QuotaPolicy policy, std::shared_ptr<const GmailRequestExecutor> executor,
                               std::shared_ptr<GmailQuotaCounters> quotaCounters, std::string accountTag,
                               Environment environment)
    : accountEmail_(std::move(accountEmail)), quotaCoordinator_(std::move(quotaCoordinator)),
      policy_(std::move(policy)), executor_(std::move(executor)), quotaCounters_(std::move(quotaCounters)),
      accountTag_(std::move(accountTag)), environment_(std::move(environment)) {
    if (!environment_.pauseClock) {
        environment_.pauseClock = Platform::Concurrency::ContinuousClock::shared();
    }
}

const std::string& GmailAPIClient::detailFields() {
    static const std::string fields = buildDetailFields();
    return fields;
}

const std::string& GmailAPIClient::fullMessageFields() {
    static const std::string fields = buildFullMessageFields();
    return fields;
}

std::string_view GmailAPIClient::historyFields(GmailHistoryScope scope) {
    switch (scope) {
    case GmailHistoryScope::labels:
        return "history(id,labelsAdded(message(id),labelIds),labelsRemoved(message(id),labelIds)),nextPageToken,"
               "historyId";
    case GmailHistoryScope::labelsAndMessages:
        return "history(id,labelsAdded(message(id),labelIds),labelsRemoved(message(id),labelIds),"
               "messagesAdded(message(id)),messagesDeleted(message(id))),nextPageToken,historyId";
    case GmailHistoryScope::messages:
        break;
    }
    return "history(id,messagesAdded(message(id)),messagesDeleted(message(id))),nextPageToken,historyId";
}

std::vector<std::string_view> GmailAPIClient::historyTypes(GmailHistoryScope scope) {
    switch (scope) {
    case GmailHistoryScope::labels:
        return {"labelAdded", "labelRemoved"};
    case GmailHistoryScope::labelsAndMessages:
        return {"labelAdded", "labelRemoved", "messageAdded", "messageDeleted"};
    case GmailHistoryScope::messages:
        break;
    }
    return {"messageAdded", "messageDeleted"};
}

std::shared_ptr<Platform::HTTP::URLSession> GmailAPIClient::makeURLSession(const QuotaPolicy& policy) {
    auto configuration = Platform::HTTP::URLSessionConfiguration::defaultConfiguration();
    configuration.httpMaximumConnectionsPerHost = 6;
    configuration.timeoutIntervalForRequest = policy.requestTimeout();
    configuration.timeoutIntervalForResource = policy.resourceTimeout();
    configuration.httpAdditionalHeaders.set("Accept-Encoding", "gzip");
    configuration.httpAdditionalHeaders.set("User-Agent", "Sparrowick-MailboxGateway/1.0 (gzip)");
    return std::make_shared<Platform::HTTP::URLSession>(std::move(configuration));
}

std::string GmailAPIClient::tokenSource(MailAccountsStoreType& accountsStore, std::string_view accountEmail) {
    return freshAccessToken(accountsStore, accountEmail);
}

bool GmailAPIClient::isUsableID(std::string_view id) {
    return !id.empty() && std::ranges::all_of(id, [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '-';
    });
}

std::string GmailAPIClient::linePrefix() const {
    return "📧 Gmail API [" + accountTag_ + "]: ";
}

GmailMessageListPage GmailAPIClient::listMessages(const std::optional<std::string>& query,
                                                  const std::optional<std::string>& pageToken,
                                                  GmailQuotaPriority priority) const {
    const auto answer =
        executor_->perform(5, priority, GmailQuotaOperation::messagesList, [&](const std::string& accessToken) {
            std::string path =
                std::string(userPath) + "/messages?maxResults=" + std::to_string(policy_.listPageSize()) +
                "&includeSpamTrash=true&fields=" + queryValue("messages(id,threadId),nextPageToken,resultSizeEstimate");
            if (query && !query->empty()) {
                path += "&q=" + queryValue(*query);
            }
            if (pageToken) {
                path += "&pageToken=" + queryValue(*pageToken);
            }
            return getRequest(formedURL(environment_.endpoints.restBaseURL, path), accessToken);
        });
    JSONValue document;
    try {
        document = Platform::Foundation::JSONReader::read(textOf(answer.body));
    } catch (const Platform::Core::Error&) {
    }
    const auto* top = document.objectValue();
    if (!top) {
        Platform::LogKit::logError(environment_.scanCategory, [prefix = linePrefix()] {
            return prefix + "messages.list page could not be parsed";
        });
        throw GmailRequestFailure::parsing();
    }
    GmailMessageListPage page;
    if (const JSONValue* list = top->find("messages"); list && list->arrayValue()) {
        const auto& elements = *list->arrayValue();
        const bool allObjects =
            std::ranges::all_of(elements, [](const JSONValue& element) { return element.objectValue() != nullptr; });
        if (allObjects) {
            for (const auto& element : elements) {
                const auto* id = element.objectValue()->find("id");
                if (!id || !id->stringValue()) {
                    continue;
                }
                const auto* thread = element.objectValue()->find("threadId");
                page.messages.push_back(
                    {*id->stringValue(), thread && thread->stringValue() ? *thread->stringValue() : std::string()});
            }
        }
    }
    if (const JSONValue* token = top->find("nextPageToken"); token && token->stringValue()) {
        page.nextPageToken = *token->stringValue();
    }
    if (const JSONValue* estimate = top->find("resultSizeEstimate")) {
        if (const auto whole = estimate->intValue()) {
            page.resultSizeEstimate = *whole;
        } else if (const auto number = estimate->doubleValue();
                   number && std::isfinite(*number) && std::abs(*number) < 9.2e18) {
            page.resultSizeEstimate = static_cast<std::int64_t>(std::trunc(*number));
        }
    }
    Platform::LogKit::logDebug(environment_.scanCategory, [prefix = linePrefix(), items = page.messages.size(),
                                                           hasNext = page.nextPageToken.has_value()] {
        return prefix + "messages.list page fetched (items=" + std::to_string(items) +
               ", hasNext=" + (hasNext ? "true" : "false") + ")";
    });
    return page;
}

GmailMessageModel GmailAPIClient::fetchMessage(const std::string& id, GmailQuotaPriority priority) const {
    const auto answer =
        executor_->perform(5, priority, GmailQuotaOperation::messagesGet, [&](const std::string& accessToken) {
            const std::string path = std::string(userPath) + "/messages/" + requireUsable(id) +
                                     "?format=full&fields=" + queryValue(fullMessageFields());
            return getRequest(formedURL(environment_.endpoints.restBaseURL, path), accessToken);
        });
    auto message = GmailMessageModel::parse(answer.body, accountEmail_);
    if (!message) {
        Platform::LogKit::logError(environment_.scanCategory, [prefix = linePrefix()] {
            return prefix + "messages.get response could not be parsed";
        });
        throw GmailRequestFailure::parsing();
    }
    return fetchInlineImages(*message, priority);
}

Data GmailAPIClient::downloadAttachment(const std::string& messageID, const std::string& attachmentID,
                                        GmailQuotaPriority priority) const {
    const auto answer =
        executor_->perform(5, priority, GmailQuotaOperation::attachmentsGet, [&](const std::string& accessToken) {
            const std::string path = std::string(userPath) + "/messages/" + requireUsable(messageID) + "/attachments/" +
                                     requireUsable(attachmentID) + "?fields=data";
            return getRequest(formedURL(environment_.endpoints.restBaseURL, path), accessToken);
        });
    auto data = attachmentData(answer.body);
    if (!data) {
        Platform::LogKit::logError(environment_.scanCategory, [prefix = linePrefix()] {
            return prefix + "messages.attachments.get response could not be parsed";
        });
        throw GmailRequestFailure::parsing();
    }
    return std::move(*data);
}

GmailMessageModel GmailAPIClient::fetchInlineImages(const GmailMessageModel& message,
                                                    GmailQuotaPriority priority) const {
    const auto& html = message.bodyHTML();
    if (!html || html->empty()) {
        return message;
    }
    const std::string lowerHTML = lowercased(*html);
    std::vector<GmailAttachmentModel> attachments = message.attachments();
    std::int64_t spent = 0;
    int fetched = 0;
    int failed = 0;
    for (auto& attachment : attachments) {
        Platform::Concurrency::checkCancellation();
        const bool candidate =
            attachment.attachmentId() && attachment.contentID() && !attachment.contentID()->empty() &&
            (!attachment.inlineData() || attachment.inlineData()->empty()) && attachment.mimeType() &&
            lowercased(*attachment.mimeType()).starts_with("image/") && attachment.sizeBytes() >= 1 &&
            attachment.sizeBytes() <= GmailInlineImageLimits::partByteLimit &&
            lowerHTML.find("cid:" + lowercased(*attachment.contentID())) != std::string::npos;
        if (!candidate) {
            continue;
        }
        if (spent + attachment.sizeBytes() > GmailInlineImageLimits::messageByteBudget) {
            Platform::LogKit::logWarning(
                environment_.scanCategory,
                [prefix = linePrefix(), spent, partId = attachment.partId(), bytes = attachment.sizeBytes()] {
                    return prefix + "inline images stopped at the message byte budget (spent=" + std::to_string(spent) +
                           ", partId=" + partId + ", bytes=" + std::to_string(bytes) + ")";
                });
            break;
        }
        std::exception_ptr failure;
        try {
            Data bytes = downloadAttachment(message.id(), *attachment.attachmentId(), priority);
            spent += static_cast<std::int64_t>(bytes.size());
            ++fetched;
            attachment = GmailAttachmentModel(attachment.partId(), attachment.filename(), attachment.mimeType(),
                                              attachment.sizeBytes(), attachment.attachmentId(), attachment.contentID(),
                                              std::move(bytes));
            continue;
        } catch (const Platform::Concurrency::CancellationError&) {
            throw;
        } catch (...) {
            failure = std::current_exception();
        }
        ++failed;
        Platform::LogKit::logWarning(environment_.scanCategory,
                                     [prefix = linePrefix(), partId = attachment.partId(),
                                      bytes = attachment.sizeBytes(), text = errorText(failure)] {
                                         return prefix + "inline image not fetched (partId=" + partId +
                                                ", bytes=" + std::to_string(bytes) + ", error=" + text + ")";
                                     });
        if (endsImageLoop(failure)) {
            break;
        }
    }
    if (fetched > 0 || failed > 0) {
        Platform::LogKit::logDebug(environment_.scanCategory, [prefix = linePrefix(), fetched, failed] {
            return prefix + "inline images fetched=" + std::to_string(fetched) + ", failed=" + std::to_string(failed);
        });
    }
    return message.withAttachments(std::move(attachments));
}

URLRequest GmailAPIClient::makeBatchGetRequest(const std::string& accessToken, const std::vector<GmailMessageRef>& refs,
                                               GmailBatchFormat format, const std::string& fields) const {
    const std::string url = formedURL(environment_.endpoints.batchBaseURL, "/batch/gmail/v1");
    for (const auto& ref : refs) {
        if (!isUsableID(ref.id)) {
            throw GmailMessagesError(GmailMessagesError::Case::invalidURL);
        }
    }
    const std::string boundary = "batch_" + environment_.uuid().uuidString().substr(0, 12);
    const std::string mask = queryValue(fields);
    const std::string_view formatText = gmailBatchFormatText(format);
    std::string body;
    body.reserve(256 * refs.size() + 64);
    for (std::size_t i = 0; i < refs.size(); ++i) {
        body += "--" + boundary + "\r\n";
        body += "Content-Type: application/http\r\n";
        body += "Content-ID: <msg" + std::to_string(i) + ">\r\n";
        body += "\r\n";
        body += "GET " + std::string(userPath) + "/messages/" + refs[i].id + "?format=";
        body += formatText;
        body += "&fields=" + mask + " HTTP/1.1\r\n";
        body += "\r\n";
    }
    body += "--" + boundary + "--\r\n";
    URLRequest request;
    request.method = "POST";
    request.url = url;
    request.setValue("Bearer " + accessToken, "Authorization");
    request.setValue("multipart/mixed; boundary=" + boundary, "Content-Type");
    request.body = std::move(body);
    return request;
}

URLRequest GmailAPIClient::makeDetailBatchRequest(const std::string& accessToken,
                                                  const std::vector<GmailMessageRef>& refs) const {
    return makeBatchGetRequest(accessToken, refs, GmailBatchFormat::full, detailFields());
}

GmailDetailFetchResult GmailAPIClient::fetchMessageDetails(const std::vector<GmailMessageRef>& refs,
                                                           GmailQuotaPriority priority) const {
    GmailDetailFetchResult result;
    const auto usable = usableRefs(refs);
    if (const std::size_t refused = refs.size() - usable.size(); refused > 0) {
        Platform::LogKit::logWarning(environment_.scanCategory, [prefix = linePrefix(), refused] {
            return prefix + "detail references with unusable ids left out (count=" + std::to_string(refused) + ")";
        });
    }
    bool first = true;
    for (const auto& chunk : chunked(usable, policy_.detailChunkSize())) {
        Platform::Concurrency::checkCancellation();
        if (!std::exchange(first, false)) {
            sleep(policy_.minInterChunkDelay(), *environment_.pauseClock);
        }
        const auto cost = static_cast<std::int64_t>(5 * chunk.size());
        const auto answer = executor_->perform(
            cost, priority, GmailQuotaOperation::messagesGetBatch,
            [&](const std::string& accessToken) { return makeDetailBatchRequest(accessToken, chunk); });
        auto parsed = GmailBatchParser::parseMessages(answer.body, answer.response.value("Content-Type").value_or(""),
                                                      accountEmail_);
        std::unordered_set<std::string> chunkMessageIDs;
        for (const auto& message : parsed.messages) {
            chunkMessageIDs.insert(message.id());
        }
        const std::size_t parsedCount = parsed.messages.size();
        std::move(parsed.messages.begin(), parsed.messages.end(), std::back_inserter(result.messages));
        std::unordered_set<std::string> gone;
        for (const auto& [index, failure] : parsed.failures) {
            if (failure == GmailBatchParser::PartFailure::gone && index >= 0 &&
                static_cast<std::size_t>(index) < chunk.size()) {
                gone.insert(chunk[static_cast<std::size_t>(index)].id);
            }
        }
        result.goneIDs.insert(gone.begin(), gone.end());
        if (parsed.rateLimited) {
            std::size_t retriable = 0;
            for (const auto& ref : chunk) {
                if (!chunkMessageIDs.contains(ref.id) && !gone.contains(ref.id)) {
                    result.retriableIDs.insert(ref.id);
                    ++retriable;
                }
            }
            quotaCoordinator_->drain();
            Platform::LogKit::logWarning(
                environment_.quotaCategory, [prefix = linePrefix(), size = chunk.size(), cost, retriable] {
                    return prefix + "per-item rate limits in batch (chunkSize=" + std::to_string(size) +
                           ", cost=" + std::to_string(cost) + ", retriable=" + std::to_string(retriable) +
                           "); bucket drained";
                });
        }
        Platform::LogKit::logDebug(environment_.scanCategory, [prefix = linePrefix(), size = chunk.size(), cost,
                                                               parsedCount, goneCount = gone.size()] {
            return prefix + "detail chunk done (chunkSize=" + std::to_string(size) + ", cost=" + std::to_string(cost) +
                   ", parsed=" + std::to_string(parsedCount) + ", skipped=" +
                   std::to_string(static_cast<std::int64_t>(size) - static_cast<std::int64_t>(parsedCount)) +
                   ", gone=" + std::to_string(goneCount) + ")";
        });
    }
    return result;
}

void GmailAPIClient::modifyLabels(const std::string& messageID, const GmailLabelChange& change,
                                  GmailQuotaPriority priority) const {
    (void)executor_->perform(5, priority, GmailQuotaOperation::messagesModify, [&](const std::string& accessToken) {
        const std::string path = std::string(userPath) + "/messages/" + requireUsable(messageID) + "/modify";
        URLRequest request;
        request.method = "POST";
        request.url = formedURL(environment_.endpoints.restBaseURL, path);
        request.setValue("Bearer " + accessToken, "Authorization");
        request.setValue("application/json", "Content-Type");
        request.body = Platform::Foundation::JSONWriter::write(Platform::Foundation::JSONObject{
            {"addLabelIds", textArray(change.add)}, {"removeLabelIds", textArray(change.remove)}});
        return request;
    });
}

GmailProfile GmailAPIClient::fetchProfile() const {
    const auto answer = executor_->perform(
        1, GmailQuotaPriority::userAction, GmailQuotaOperation::usersGetProfile, [&](const std::string& accessToken) {
            const std::string path = std::string(userPath) + "/profile?fields=" + queryValue("messagesTotal,historyId");
            return getRequest(formedURL(environment_.endpoints.restBaseURL, path), accessToken);
        });
    JSONValue document;
    try {
        document = Platform::Foundation::JSONReader::read(textOf(answer.body));
    } catch (const Platform::Core::Error&) {
    }
    const auto* top = document.objectValue();
    const JSONValue* total = top ? top->find("messagesTotal") : nullptr;
    std::optional<std::int64_t> messagesTotal = total ? total->intValue() : std::nullopt;
    if (!messagesTotal && total) {
        // A fraction is truncated; a number past the integer range is as unreadable as a text.
        if (const auto number = total->doubleValue(); number && std::isfinite(*number) && std::abs(*number) < 9.2e18) {
            messagesTotal = static_cast<std::int64_t>(std::trunc(*number));
        }
    }
    if (!messagesTotal) {
        Platform::LogKit::logError(environment_.scanCategory, [prefix = linePrefix()] {
            return prefix + "getProfile response could not be parsed";
        });
        throw GmailRequestFailure::parsing();
    }
    GmailProfile profile{*messagesTotal, std::nullopt};
    if (const JSONValue* history = top->find("historyId")) {
        if (const auto* text = history->stringValue()) {
            profile.historyID = *text;
        } else if (history->kind() == JSONValue::Kind::integer || history->kind() == JSONValue::Kind::number) {
            profile.historyID = Platform::Foundation::JSONWriter::write(*history);
        }
    }
    return profile;
}

GmailLabelFetchResult GmailAPIClient::fetchLabels(const std::vector<GmailMessageRef>& refs,
                                                  GmailQuotaPriority priority) const {
    GmailLabelFetchResult result;
    const auto usable = usableRefs(refs);
    if (usable.empty()) {
        return result;
    }
    Platform::Concurrency::checkCancellation();
    bool first = true;
    for (const auto& chunk : chunked(usable, policy_.detailChunkSize())) {
        if (!std::exchange(first, false)) {
            Platform::Concurrency::checkCancellation();
            sleep(policy_.minInterChunkDelay(), *environment_.pauseClock);
        }
        const auto cost = static_cast<std::int64_t>(5 * chunk.size());
        const auto answer =
            executor_->perform(cost, priority, GmailQuotaOperation::messagesGetBatch, [&](const std::string& token) {
                return makeBatchGetRequest(token, chunk, GmailBatchFormat::minimal, "id,labelIds");
            });
        auto parsed = GmailBatchParser::parseLabelIDs(answer.body, answer.response.value("Content-Type").value_or(""));
        std::size_t missing = 0;
        if (parsed.rateLimited) {
            for (const auto& ref : chunk) {
                if (!parsed.labelIDs.contains(ref.id)) {
                    result.retriableIDs.insert(ref.id);
                    ++missing;
                }
            }
        }
        for (auto& [id, labels] : parsed.labelIDs) {
            result.labelIDsByMessageID.insert_or_assign(id, std::move(labels));
        }
        if (parsed.rateLimited) {
            quotaCoordinator_->drain();
            Platform::LogKit::logWarning(
                environment_.quotaCategory, [prefix = linePrefix(), size = chunk.size(), cost, missing] {
                    return prefix + "per-item rate limits in label batch (chunkSize=" + std::to_string(size) +
                           ", cost=" + std::to_string(cost) + ", retriable=" + std::to_string(missing) +
                           "); bucket drained";
                });
        }
    }
    return result;
}

GmailHistoryPage GmailAPIClient::listHistory(const std::string& startHistoryID, GmailHistoryScope scope,
                                             const std::optional<std::string>& pageToken,
                                             GmailQuotaPriority priority) const {
    const auto operation = scope == GmailHistoryScope::labels ? GmailQuotaOperation::historyList
                                                              : GmailQuotaOperation::historyListForListing;
    std::optional<GmailRequestExecutor::Response> answer;
    try {
        answer = executor_->perform(2, priority, operation, [&](const std::string& accessToken) {
            std::string path = std::string(userPath) + "/history?startHistoryId=" + queryValue(startHistoryID);
            for (const auto type : historyTypes(scope)) {
                path += "&historyTypes=";
                path += type;
            }
            path += "&maxResults=500&fields=" + queryValue(historyFields(scope));
            if (pageToken) {
                path += "&pageToken=" + queryValue(*pageToken);
            }
            return getRequest(formedURL(environment_.endpoints.restBaseURL, path), accessToken);
        });
    } catch (const GmailRequestFailure& failure) {
        if (!isFatalNotFound(failure)) {
            throw;
        }
        Platform::LogKit::logInfo(environment_.scanCategory,
                                  [prefix = linePrefix()] { return prefix + "history.list position expired (404)"; });
        throw GmailMessagesError(GmailMessagesError::Case::historyExpired);
    }
    auto page = GmailHistoryPage::parse(answer->body, scope);
    if (!page) {
        Platform::LogKit::logError(environment_.scanCategory, [prefix = linePrefix()] {
            return prefix + "history.list page could not be parsed";
        });
        throw GmailRequestFailure::parsing();
    }
    Platform::LogKit::logDebug(environment_.scanCategory, [prefix = linePrefix(), count = page->labelChanges.size(),
                                                           hasNext = page->nextPageToken.has_value()] {
        return prefix + "history.list page fetched (changes=" + std::to_string(count) +
               ", hasNext=" + (hasNext ? "true" : "false") + ")";
    });
    return std::move(*page);
}

} // namespace MailboxGateway
