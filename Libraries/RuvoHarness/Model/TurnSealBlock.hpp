#pragma once

#include <Platform/Foundation/Coding.hpp>

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace RuvoHarness {

/// Closes a cancelled or failed turn in the transcript; the model reads it as a one-line `turn-seal` tag.
struct TurnSealBlock {
    /// Why the turn ended; an open vocabulary.
    struct Reason {
        std::string rawValue;

        static const Reason cancelled;
        static const Reason failed;

        friend bool operator==(const Reason&, const Reason&) = default;
    };

    /// The kind of failure, stored as the "kind" entry of `meta`; an open vocabulary.
    struct FailureKind {
        std::string rawValue;

        FailureKind(std::string rawValue) : rawValue(std::move(rawValue)) {}
        FailureKind(const char* rawValue) : rawValue(rawValue) {}

        static const FailureKind apiError;
        static const FailureKind authentication;
        static const FailureKind permissionDenied;
        static const FailureKind rateLimit;
        static const FailureKind quotaExceeded;
        static const FailureKind requestFailed;
        static const FailureKind invalidResponse;
        static const FailureKind network;
        static const FailureKind truncated;
        static const FailureKind streamIncomplete;
        static const FailureKind maxTurns;

        friend bool operator==(const FailureKind&, const FailureKind&) = default;
    };

    /// The keys of `meta`.
    struct MetaKey {
        static constexpr std::string_view kind = "kind";
        static constexpr std::string_view force = "force";
    };

    Reason reason;
    /// Named details, kept in ascending key order as the wire text writes them.
    std::map<std::string, std::string> meta;
    /// The end of the turn told in words, for the model.
    std::string detail;

    /// Reason `cancelled`, the single detail "force" ("true" or "false") and the detail "Cancelled.".
    [[nodiscard]] static TurnSealBlock cancelled(bool force);
    /// Reason `failed` with the single detail "kind".
    [[nodiscard]] static TurnSealBlock failed(std::string kind, std::string detail);

    /// The "kind" entry of `meta`, whatever the reason.
    [[nodiscard]] std::optional<FailureKind> kind() const;
    /// `<turn-seal reason="…" key="value"…>detail</turn-seal>`, values and detail escaped, reason and keys not.
    [[nodiscard]] std::string wireText() const;

    void encode(Platform::Foundation::Encoder& encoder) const;
    [[nodiscard]] static TurnSealBlock decode(const Platform::Foundation::Decoder& decoder);

    friend bool operator==(const TurnSealBlock&, const TurnSealBlock&) = default;
};

inline const TurnSealBlock::Reason TurnSealBlock::Reason::cancelled{"cancelled"};
inline const TurnSealBlock::Reason TurnSealBlock::Reason::failed{"failed"};

inline const TurnSealBlock::FailureKind TurnSealBlock::FailureKind::apiError{"api_error"};
inline const TurnSealBlock::FailureKind TurnSealBlock::FailureKind::authentication{"authentication"};
inline const TurnSealBlock::FailureKind TurnSealBlock::FailureKind::permissionDenied{"permission_denied"};
inline const TurnSealBlock::FailureKind TurnSealBlock::FailureKind::rateLimit{"rate_limit"};
inline const TurnSealBlock::FailureKind TurnSealBlock::FailureKind::quotaExceeded{"quota_exceeded"};
inline const TurnSealBlock::FailureKind TurnSealBlock::FailureKind::requestFailed{"request_failed"};
inline const TurnSealBlock::FailureKind TurnSealBlock::FailureKind::invalidResponse{"invalid_response"};
inline const TurnSealBlock::FailureKind TurnSealBlock::FailureKind::network{"network"};
inline const TurnSealBlock::FailureKind TurnSealBlock::FailureKind::truncated{"max_tokens"};
inline const TurnSealBlock::FailureKind TurnSealBlock::FailureKind::streamIncomplete{"stream_incomplete"};
inline const TurnSealBlock::FailureKind TurnSealBlock::FailureKind::maxTurns{"max_turns"};

} // namespace RuvoHarness

template <> struct std::hash<RuvoHarness::TurnSealBlock::Reason> {
    std::size_t operator()(const RuvoHarness::TurnSealBlock::Reason& reason) const noexcept;
};

template <> struct std::hash<RuvoHarness::TurnSealBlock::FailureKind> {
    std::size_t operator()(const RuvoHarness::TurnSealBlock::FailureKind& kind) const noexcept;
};

template <> struct std::hash<RuvoHarness::TurnSealBlock> {
    std::size_t operator()(const RuvoHarness::TurnSealBlock& seal) const noexcept;
};
