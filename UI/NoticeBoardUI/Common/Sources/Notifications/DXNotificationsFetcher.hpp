#pragma once

#include <NoticeBoardUI/Common/Sources/Notifications/DXNotificationsFetcherConfig.hpp>
#include <NoticeBoardUI/Common/Sources/Notifications/NotificationsFetcherType.hpp>

#include <Platform/Concurrency/Task.hpp>
#include <Platform/LogKit/LogCategory.hpp>
#include <Platform/LogKit/LogKitType.hpp>

#include <memory>
#include <optional>
#include <string_view>

namespace NoticeBoardUI {

/// Posts the client information to `apiURL` + "v1/notifications/spw5", one request at a time: a new fetch cancels
/// the one still running. Made shared (`make`), because its request task holds it weakly.
class DXNotificationsFetcher final : public NotificationsFetcherType,
                                     public std::enable_shared_from_this<DXNotificationsFetcher> {
    struct Token {
        explicit Token() = default;
    };

public:
    static constexpr std::string_view feedPath = "v1/notifications/spw5";

    /// Failures are logged through `log` (the process's writer when none is given).
    [[nodiscard]] static std::shared_ptr<DXNotificationsFetcher>
    make(DXNotificationsFetcherConfig config, std::shared_ptr<Platform::LogKit::LogKitType> log = nullptr);

    /// Reads the client information now, on the caller's thread, then runs the request in a detached task. A 422
    /// answer is logged and delivered as the empty feed "[]"; a cancelled request delivers nothing. Client
    /// information that cannot be read is logged and delivered as `fetchFailed`, with no request made. Destroying the
    /// fetcher neither cancels its task nor stops a task that has begun from delivering.
    void fetch(Completion completion) override;

    /// The feed address: exactly one "/" between the base path and the feed path, the base query kept.
    [[nodiscard]] static Platform::Foundation::URL feedURL(const Platform::Foundation::URL& apiURL);

    /// Through `make` only.
    DXNotificationsFetcher(Token, DXNotificationsFetcherConfig config,
                           std::shared_ptr<Platform::LogKit::LogKitType> log);

private:
    DXNotificationsFetcherConfig config_;
    Platform::LogKit::LogCategory category_;
    /// The latest fetch's task; kept after it ends until the next fetch replaces it.
    std::optional<Platform::Concurrency::Task<void>> fetchTask_;
};

} // namespace NoticeBoardUI
