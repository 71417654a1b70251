#pragma once

#include <RuvoDomain/RawValueEnumeration.hpp>
#include <RuvoDomain/ReplyVote.hpp>

#include <cstddef>
#include <functional>
#include <optional>
#include <variant>

namespace RuvoDomain {

/// Why the user voted a reply down; telemetry names a reason by its raw value.
enum class ReplyFeedbackReason { notWhatAsked, inaccurate, wrongItems, slow, unclear, other };

template <> struct RawValues<ReplyFeedbackReason> {
    static constexpr std::array cases{
        std::pair{ReplyFeedbackReason::notWhatAsked, std::string_view("not_what_asked")},
        std::pair{ReplyFeedbackReason::inaccurate, std::string_view("inaccurate")},
        std::pair{ReplyFeedbackReason::wrongItems, std::string_view("wrong_items")},
        std::pair{ReplyFeedbackReason::slow, std::string_view("slow")},
        std::pair{ReplyFeedbackReason::unclear, std::string_view("unclear")},
        std::pair{ReplyFeedbackReason::other, std::string_view("other")},
    };
};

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
        return RuvoDomain::rawValueHash(value);
    }
};

template <> struct std::hash<RuvoDomain::ReplyFeedback> {
    std::size_t operator()(const RuvoDomain::ReplyFeedback& feedback) const noexcept;
};
