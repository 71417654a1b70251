#pragma once

#include <Platform/Foundation/Date.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace MailboxGateway {

/// A half-open time window over messages: from `after` (inclusive) up to `before` (exclusive), each side open when
/// absent.
struct GmailDateRange {
    std::optional<Platform::Foundation::Date> after{};
    std::optional<Platform::Foundation::Date> before{};

    /// Both sides open.
    static const GmailDateRange anyTime;

    [[nodiscard]] bool isUnbounded() const noexcept { return !after && !before; }
    /// The messages.list search text ("after:<seconds> before:<seconds>", whole seconds since 1970 truncated toward
    /// zero); absent, not empty, when unbounded.
    [[nodiscard]] std::optional<std::string> gmailQuery() const;
    /// Milliseconds since 1970, truncated toward zero; absent for an open side.
    [[nodiscard]] std::optional<std::int64_t> afterMillis() const noexcept;
    [[nodiscard]] std::optional<std::int64_t> beforeMillis() const noexcept;
    /// Whether a message's internal date lies in the window; an absent one lies only in the unbounded window.
    [[nodiscard]] bool contains(std::optional<std::int64_t> internalDateMillis) const noexcept;

    friend bool operator==(const GmailDateRange&, const GmailDateRange&) = default;
};

inline constexpr GmailDateRange GmailDateRange::anyTime{};

/// How much inline image data the API client downloads for one message.
struct GmailInlineImageLimits {
    GmailInlineImageLimits() = delete;

    /// The largest inline image part downloaded, in bytes (parts of size 0 are not downloaded either).
    static constexpr std::int64_t partByteLimit = 4194304;
    /// The most inline image bytes downloaded for one message: what is already downloaded plus the next part's
    /// size may reach this value but not exceed it.
    static constexpr std::int64_t messageByteBudget = 33554432;
};

} // namespace MailboxGateway
