/*
 * Builds the Gmail requests for label changes, draft deletion and draft listing, and keeps the
 * time totals of that work. Each request goes through the shared request executor, which passes an
 * access token to a callback that builds the request. The executor reports waits and retries to
 * the timing counters, while the pause between chunks is added by the transport itself. Both feed
 * one set of totals under one lock, and taking them starts a new count.
 */
#include <MailboxGateway/Executor/GmailWriteTransport.hpp>

#include <MailboxGateway/Transport/GmailAPIClient.hpp>
#include <MailboxGateway/Transport/GmailMessagesError.hpp>
#include <MailboxGateway/Transport/GmailQuotaOperation.hpp>
#include <MailboxGateway/Transport/GmailRequestBuilding.hpp>
#include <MailboxGateway/Transport/Sleep.hpp>

#include <Platform/Concurrency/ContinuousClock.hpp>
#include <Platform/Foundation/JSONReader.hpp>
#include <Platform/Foundation/JSONWriter.hpp>
#include <Platform/Foundation/URL.hpp>

#include <algorithm>
#include <cstdio>

namespace MailboxGateway {

namespace {

using Platform::Foundation::JSONObject;
using Platform::Foundation::JSONValue;

// The comparison is also false for NaN, so NaN becomes 0 and cannot spoil a running total.
double positive(double seconds) {
    return seconds > 0 ? seconds : 0;
}

std::string duration(double seconds) {
    char text[64];
    // Two decimals, so 1.5 gives "1.50s". The size limit cuts an extremely large value short
    // instead of writing past the buffer.
    std::snprintf(text, sizeof text, "%.2fs", positive(seconds));
    return text;
}

} // namespace

std::string GmailWriteTimings::summary() const {
    // With no requests the average is 0, which avoids a division by zero. Three requests taking
    // 1.5 s in total give "requests=3 request=1.50s (avg 0.50s)".
    const double average = requests > 0 ? requestSeconds / static_cast<double>(requests) : 0;
    return "requests=" + std::to_string(requests) + " request=" + duration(requestSeconds) + " (avg " +
           duration(average) + ") quotaWait=" + duration(quotaWaitSeconds) + " token=" + duration(tokenRefreshSeconds) +
           " backoff=" + duration(backoffSeconds) + " (429s=" + std::to_string(rateLimitedResponses) +
           ") pacing=" + duration(pacingSeconds) + " networkWait=" + duration(connectivityWaitSeconds) +
           " (resent=" + std::to_string(transportRetries) + ")";
}

// The operation name is ignored here and in the other recorders: all operations add to the same
// totals.
void GmailWriteTimingCounters::recordQuotaWait(std::string_view, double seconds) {
    std::lock_guard guard(lock_);
    timings_.quotaWaitSeconds += positive(seconds);
}

void GmailWriteTimingCounters::recordTokenRefresh(std::string_view, double seconds) {
    std::lock_guard guard(lock_);
    timings_.tokenRefreshSeconds += positive(seconds);
}

void GmailWriteTimingCounters::recordRequest(std::string_view, double seconds) {
    std::lock_guard guard(lock_);
    // The count rises even when the measured time is clamped to 0, so such a request still lowers
    // the average.
    timings_.requests += 1;
    timings_.requestSeconds += positive(seconds);
}

void GmailWriteTimingCounters::recordRateLimited(std::string_view, double backoffSeconds) {
    std::lock_guard guard(lock_);
    timings_.rateLimitedResponses += 1;
    timings_.backoffSeconds += positive(backoffSeconds);
}

void GmailWriteTimingCounters::recordTransportRetry(std::string_view, double connectivityWaitSeconds) {
    std::lock_guard guard(lock_);
    timings_.transportRetries += 1;
    timings_.connectivityWaitSeconds += positive(connectivityWaitSeconds);
}

void GmailWriteTimingCounters::addPacing(double seconds) {
    std::lock_guard guard(lock_);
    timings_.pacingSeconds += positive(seconds);
}

GmailWriteTimings GmailWriteTimingCounters::take() {
    std::lock_guard guard(lock_);
    // Reading and resetting happen under a single lock, so an update from another thread lands
    // either in the returned totals or in the next ones, never in both or neither.
    return std::exchange(timings_, GmailWriteTimings{});
}

GmailDraftPage GmailDraftPage::parse(std::string_view body) {
    const JSONValue document = Platform::Foundation::JSONReader::read(body);
    const JSONObject* object = document.objectValue();
    if (!object) {
        throw GmailMessagesError(GmailMessagesError::Case::noData);
    }
    GmailDraftPage page;
    const JSONValue* drafts = object->find("drafts");
    // A missing "drafts" key, or one that is not an array, gives a page without drafts rather than
    // an error.
    if (const auto* array = drafts ? drafts->arrayValue() : nullptr) {
        for (const auto& element : *array) {
            const JSONObject* entry = element.objectValue();
            const JSONValue* id = entry ? entry->find("id") : nullptr;
            const JSONValue* message = entry ? entry->find("message") : nullptr;
            const JSONObject* messageObject = message ? message->objectValue() : nullptr;
            const JSONValue* messageID = messageObject ? messageObject->find("id") : nullptr;
            // Both ids must be strings. {"id":"d1","message":{"id":"m1"}} is stored as m1 -> d1;
            // an entry without its message id is passed over and the loop goes on.
            if (id && id->stringValue() && messageID && messageID->stringValue()) {
                // If a message id occurs twice on the page, the later entry replaces the earlier
                // one.
                page.draftIDsByMessageID[*messageID->stringValue()] = *id->stringValue();
            }
        }
    }
    if (const JSONValue* token = object->find("nextPageToken"); token && token->stringValue()) {
        page.nextPageToken = *token->stringValue();
    }
    return page;
}

GmailWriteTransport::GmailWriteTransport(QuotaPolicy policy, std::shared_ptr<GmailWriteTimingCounters> timings,
                                         std::shared_ptr<const GmailRequestExecutor> executor, Environment environment)
    : policy_(std::move(policy)), timings_(std::move(timings)), executor_(std::move(executor)),
      environment_(std::move(environment)) {
    // Filled in once here because paceBetweenChunks dereferences the clock without checking it.
    if (!environment_.clock) {
        environment_.clock = Platform::Concurrency::ContinuousClock::shared();
    }
}

void GmailWriteTransport::batchModify(const std::vector<std::string>& ids, const std::vector<std::string>& add,
                                      const std::vector<std::string>& remove) const {
    (void)executor_->perform(
        50, GmailQuotaPriority::userAction, GmailQuotaOperation::messagesBatchModify,
        [&](const std::string& accessToken) {
            auto request = authorizedRequest(
                "POST", formedURL(environment_.restBaseURL, std::string(userPath) + "/messages/batchModify"),
                accessToken);
            request.setValue("application/json", "Content-Type");
            // All three keys are written even when a list is empty, as when archiving adds no
            // label.
            request.body = Platform::Foundation::JSONWriter::write(JSONObject{
                {"ids", textArray(ids)}, {"addLabelIds", textArray(add)}, {"removeLabelIds", textArray(remove)}});
            return request;
        });
}

void GmailWriteTransport::deleteDraft(const std::string& id) const {
    // Checked before perform, so a bad id costs no executor call. An id such as "a/b" would
    // otherwise add a path segment and address a different resource.
    if (!GmailAPIClient::isUsableID(id)) {
        throw GmailMessagesError(GmailMessagesError::Case::invalidURL);
    }
    (void)executor_->perform(
        10, GmailQuotaPriority::userAction, GmailQuotaOperation::draftsDelete, [&](const std::string& accessToken) {
            return authorizedRequest(
                "DELETE", formedURL(environment_.restBaseURL, std::string(userPath) + "/drafts/" + id), accessToken);
        });
}

GmailDraftPage GmailWriteTransport::listDrafts(const std::optional<std::string>& pageToken) const {
    const auto answer = executor_->perform(
        5, GmailQuotaPriority::userAction, GmailQuotaOperation::draftsList, [&](const std::string& accessToken) {
            // The field mask limits the answer to what GmailDraftPage::parse reads: the draft id,
            // its message id and the next page token.
            std::string query =
                "?maxResults=500&fields=" +
                Platform::Foundation::percentEncoded("drafts(id,message/id),nextPageToken", "-._~!$'()*,;:@/?");
            // An empty token is treated like none and asks for the first page.
            if (pageToken && !pageToken->empty()) {
                query += "&pageToken=" + Platform::Foundation::percentEncoded(*pageToken, "-._~");
            }
            return getRequest(formedURL(environment_.restBaseURL, std::string(userPath) + "/drafts" + query),
                              accessToken);
        });
    const auto& bytes = answer.body.bytes();
    // The view borrows the bytes owned by answer, which must therefore outlive the parse. The
    // returned page holds its own strings.
    return GmailDraftPage::parse({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

void GmailWriteTransport::paceBetweenChunks() const {
    const auto& clock = *environment_.clock;
    const auto start = clock.now();
    // Reads the clock when called, not when defined, so it measures the time really spent. A 2 s
    // delay cancelled after 0.5 s adds 0.5 s.
    const auto addElapsed = [&] { timings_->addPacing((clock.now() - start).toSeconds()); };
    try {
        sleep(policy_.writeInterChunkDelay(), clock);
    } catch (...) {
        // The time is recorded before rethrowing, and the caller still sees the original exception
        // and can stop.
        addElapsed();
        throw;
    }
    addElapsed();
}

} // namespace MailboxGateway
