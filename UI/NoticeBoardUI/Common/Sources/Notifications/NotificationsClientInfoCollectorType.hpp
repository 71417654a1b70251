#pragma once

#include <NoticeBoardUI/Common/Sources/Notifications/ClientInfoPayload.hpp>

namespace NoticeBoardUI {

/// Gathers the client information of one feed request.
class NotificationsClientInfoCollectorType {
public:
    virtual ~NotificationsClientInfoCollectorType() = default;

    /// Every value as it is now, read on the caller's thread. May throw when a value cannot be read.
    [[nodiscard]] virtual ClientInfoPayload::Preferences collectPreferences() const = 0;
};

} // namespace NoticeBoardUI
