#include <NoticeBoardUI/Common/Sources/Notifications/DXNotificationsFetcher.hpp>

#include <NoticeBoardUI/Common/Sources/Notifications/ClientInfoPayload.hpp>
#include <NoticeBoardUI/Common/Sources/Notifications/NotificationCenterLog.hpp>
#include <NoticeBoardUI/Common/Sources/Notifications/TransferCancellation.hpp>

#include <Platform/Concurrency/Cancellation.hpp>
#include <Platform/Core/Error.hpp>
#include <Platform/Foundation/JSONWriter.hpp>

#include <exception>

namespace NoticeBoardUI {

namespace {

using Kind = DXNotificationError::Kind;
using Platform::NetLink::NetLinkServiceError;

constexpr std::string_view logFile = "Notifications/DXNotificationsFetcher";

/// The body of a 422 answer (itself optional); none for any other error.
std::optional<std::optional<std::string>> rejectedBody(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const NetLinkServiceError& statusError) {
        if (statusError.statusCode() == 422) {
            return statusError.body();
        }
    } catch (...) {
    }
    return std::nullopt;
}

/// None when the outcome is not to be reported.
std::optional<NotificationsFetcherType::FetchResult>
request(const std::weak_ptr<DXNotificationsFetcher>& weakFetcher,
        const std::shared_ptr<Platform::NetLink::NetLinkServiceType>& service, const std::string& url,
        const ClientInfoPayload& payload, const std::exception_ptr& collectError,
        const Platform::LogKit::LogCategory& category) {
    std::exception_ptr error;
    try {
        if (collectError) {
            std::rethrow_exception(collectError);
        }
        if (weakFetcher.expired()) {
            throw DXNotificationError(Kind::unknown);
        }
        const Platform::NetLink::NetLinkRequest netRequest{
            .url = url, .method = Platform::NetLink::NetLinkRequest::Method::post, .body = payload.encode()};
        auto response = service->data(netRequest, {});
        if (Platform::Concurrency::isCancelled()) {
            return std::nullopt;
        }
        return std::move(response.body);
    } catch (...) {
        error = std::current_exception();
    }
    if (isTransferCancellation(error)) {
        return std::nullopt;
    }
    if (const auto body = rejectedBody(error)) {
        const bool readable = *body && Platform::Foundation::isValidUTF8(**body);
        Platform::LogKit::logWarning(
            category,
            [&] { return "Notifications fetch rejected by server (422): " + (readable ? **body : "<no body>"); }, 0,
            true, logFile);
        return std::string("[]");
    }
    Platform::LogKit::logError(
        category, [&] { return "Notifications fetch error: " + Platform::Core::describe(error); }, 0, true, logFile);
    return std::unexpected(DXNotificationError(Kind::fetchFailed));
}

} // namespace

std::shared_ptr<DXNotificationsFetcher>
DXNotificationsFetcher::make(DXNotificationsFetcherConfig config, std::shared_ptr<Platform::LogKit::LogKitType> log) {
    return std::make_shared<DXNotificationsFetcher>(Token(), std::move(config), std::move(log));
}

DXNotificationsFetcher::DXNotificationsFetcher(Token, DXNotificationsFetcherConfig config,
                                               std::shared_ptr<Platform::LogKit::LogKitType> log)
    : config_(std::move(config)), category_(notificationCenterLogCategory(std::move(log))) {}

Platform::Foundation::URL DXNotificationsFetcher::feedURL(const Platform::Foundation::URL& apiURL) {
    return apiURL.appendingPathComponent(feedPath);
}

void DXNotificationsFetcher::fetch(Completion completion) {
    if (fetchTask_) {
        fetchTask_->cancel();
    }
    std::string url = feedURL(config_.apiURL).absoluteString();
    ClientInfoPayload payload;
    // A value that cannot be read fails this fetch like a failed request, reported from the task as every result
    // is; the next fetch reads the values anew.
    std::exception_ptr collectError;
    try {
        payload.preferences = config_.clientInfoCollector->collectPreferences();
    } catch (...) {
        collectError = std::current_exception();
    }
    // The task takes its own share of the request service, so once started it no longer needs the fetcher.
    fetchTask_ = Platform::Concurrency::Task<void>::detached(
        [weakFetcher = weak_from_this(), service = config_.netLinkService, url = std::move(url),
         payload = std::move(payload), collectError, category = category_, completion = std::move(completion)] {
            if (auto result = request(weakFetcher, service, url, payload, collectError, category)) {
                completion(std::move(*result));
            }
        });
}

} // namespace NoticeBoardUI
