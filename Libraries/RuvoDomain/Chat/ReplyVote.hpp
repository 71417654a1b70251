#pragma once

#include <Platform/Foundation/Coding.hpp>

#include <array>
#include <cstddef>
#include <functional>
#include <string_view>
#include <utility>

namespace RuvoDomain {

/// The vote the chat storage keeps on a reply; stored as its raw value.
enum class ReplyVote { up, down };

constexpr auto rawValues(ReplyVote) {
    return std::to_array<std::pair<ReplyVote, std::string_view>>({
        {ReplyVote::up, "up"},
        {ReplyVote::down, "down"},
    });
}

/// Every case, in declaration order.
inline constexpr std::array allReplyVotes{ReplyVote::up, ReplyVote::down};

} // namespace RuvoDomain

template <> struct std::hash<RuvoDomain::ReplyVote> {
    std::size_t operator()(RuvoDomain::ReplyVote value) const noexcept {
        return std::hash<std::string_view>{}(Platform::Foundation::rawValue(value));
    }
};
