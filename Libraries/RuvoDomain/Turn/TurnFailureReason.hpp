/*
 * Models a failure as one of three alternatives: two carry free text and one carries a value from
 * a closed list. The factories build it, value() exposes the variant, and description() reduces
 * any of the three to a string. The raw values serve as that string for a known kind, so their
 * spelling reaches beyond the JSON form.
 */
#pragma once

#include <Platform/Foundation/JSONCoding.hpp>

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace RuvoDomain {

/// Why a turn ended without a reply: a failed sign-in, one of the known kinds, or any other failure in words.
///
/// JSON: {"authentication":{"description":…}}, {"known":{"_0":"rateLimited"}}, {"generic":{"description":…}}.
class TurnFailureReason {
public:
    /// Raw values equal the case names.
    enum class Kind {
        network,
        rateLimited,
        quotaExceeded,
        permissionDenied,
        stepLimitReached,
        replyTruncated,
        timeLimitReached,
        tokenBudgetReached,
    };
    // Found by argument-dependent lookup through the enum's enclosing class; the argument has no
    // name because its type alone selects the overload. A new kind needs an entry here and in
    // allKinds, and nothing in this class makes the compiler check that the lists agree.
    friend constexpr auto rawValues(Kind) {
        return std::to_array<std::pair<Kind, std::string_view>>({
            {Kind::network, "network"},
            {Kind::rateLimited, "rateLimited"},
            {Kind::quotaExceeded, "quotaExceeded"},
            {Kind::permissionDenied, "permissionDenied"},
            {Kind::stepLimitReached, "stepLimitReached"},
            {Kind::replyTruncated, "replyTruncated"},
            {Kind::timeLimitReached, "timeLimitReached"},
            {Kind::tokenBudgetReached, "tokenBudgetReached"},
        });
    }
    static constexpr std::array allKinds{
        Kind::network,          Kind::rateLimited,    Kind::quotaExceeded,    Kind::permissionDenied,
        Kind::stepLimitReached, Kind::replyTruncated, Kind::timeLimitReached, Kind::tokenBudgetReached,
    };

    // Has the same shape as Generic; the separate type is what lets the variant tell a failed
    // sign-in from any other failure in words.
    struct Authentication {
        std::string description;
    };
    struct Known {
        Kind kind;
    };
    struct Generic {
        std::string description;
    };
    using Value = std::variant<Authentication, Known, Generic>;

    // Not explicit, so a Value converts to a reason implicitly.
    TurnFailureReason(Value value) : value_(std::move(value)) {}

    [[nodiscard]] static TurnFailureReason authentication(std::string description) {
        return TurnFailureReason(Value(Authentication{std::move(description)}));
    }
    [[nodiscard]] static TurnFailureReason known(Kind kind) { return TurnFailureReason(Value(Known{kind})); }
    [[nodiscard]] static TurnFailureReason generic(std::string description) {
        return TurnFailureReason(Value(Generic{std::move(description)}));
    }

    [[nodiscard]] const Value& value() const { return value_; }
    /// The payload text of an authentication or generic failure; the kind's raw value of a known one.
    [[nodiscard]] std::string description() const;

    // Compares the alternative first, then the kind or the text.
    friend bool operator==(const TurnFailureReason& a, const TurnFailureReason& b);

    void encode(Platform::Foundation::Encoder& encoder) const;
    static TurnFailureReason decode(const Platform::Foundation::Decoder& decoder);

private:
    Value value_;
};

} // namespace RuvoDomain

template <> struct std::hash<RuvoDomain::TurnFailureReason> {
    std::size_t operator()(const RuvoDomain::TurnFailureReason& reason) const;
};
