#pragma once

#include <RuvoDomain/Chat/ReplyVote.hpp>

#include <Platform/Foundation/Coding.hpp>

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <variant>

namespace RuvoDomain {

/// Why the user voted a reply down; telemetry names a reason by its raw value.
enum class ReplyFeedbackReason { notWhatAsked, inaccurate, wrongItems, slow, unclear, other };

constexpr auto rawValues(ReplyFeedbackReason) {
    return std::to_array<std::pair<ReplyFeedbackReason, std::string_view>>({
        {ReplyFeedbackReason::notWhatAsked, "not_what_asked"},
        {ReplyFeedbackReason::inaccurate, "inaccurate"},
        {ReplyFeedbackReason::wrongItems, "wrong_items"},
        {ReplyFeedbackReason::slow, "slow"},
        {ReplyFeedbackReason::unclear, "unclear"},
        {ReplyFeedbackReason::other, "other"},
    });
}

/// Every reason, in the order the feedback form offers them.
inline constexpr std::array allReplyFeedbackReasons{ReplyFeedbackReason::notWhatAsked, ReplyFeedbackReason::inaccurate,
                                                    ReplyFeedbackReason::wrongItems,   ReplyFeedbackReason::slow,
                                                    ReplyFeedbackReason::unclear,      ReplyFeedbackReason::other};

/// A rating of a reply as the user gives it: up, down with an optional reason, or taken back.
class ReplyFeedback {
public:
    struct Up {
        friend bool operator==(Up, Up) = default;
    };
    struct Down {
        std::optional<ReplyFeedbackReason> reason;
        friend bool operator==(const Down&, const Down&) = default;
    };
    struct Cleared {
        friend bool operator==(Cleared, Cleared) = default;
    };
    using Value = std::variant<Up, Down, Cleared>;

    ReplyFeedback(Value value) : value_(value) {}

    [[nodiscard]] static ReplyFeedback up() { return ReplyFeedback(Value(Up{})); }
    [[nodiscard]] static ReplyFeedback down(std::optional<ReplyFeedbackReason> reason) {
        return ReplyFeedback(Value(Down{reason}));
    }
    [[nodiscard]] static ReplyFeedback cleared() { return ReplyFeedback(Value(Cleared{})); }

    [[nodiscard]] const Value& value() const { return value_; }
    /// The vote to store: none for a cleared rating, `down` whatever the reason.
    [[nodiscard]] std::optional<ReplyVote> vote() const;

    friend bool operator==(const ReplyFeedback&, const ReplyFeedback&) = default;

private:
    Value value_;
};

} // namespace RuvoDomain

template <> struct std::hash<RuvoDomain::ReplyFeedbackReason> {
    std::size_t operator()(RuvoDomain::ReplyFeedbackReason value) const noexcept {
        return std::hash<std::string_view>{}(Platform::Foundation::rawValue(value));
    }
};

template <> struct std::hash<RuvoDomain::ReplyFeedback> {
    std::size_t operator()(const RuvoDomain::ReplyFeedback& feedback) const noexcept;
};
