#pragma once

#include <RuvoDomain/RawValueEnumeration.hpp>

namespace RuvoDomain {

/// The vote the chat storage keeps on a reply; stored as its raw value.
enum class ReplyVote { up, down };

template <> struct RawValues<ReplyVote> {
    static constexpr std::array cases{
        std::pair{ReplyVote::up, std::string_view("up")},
        std::pair{ReplyVote::down, std::string_view("down")},
    };
};

} // namespace RuvoDomain

template <> struct std::hash<RuvoDomain::ReplyVote> {
    std::size_t operator()(RuvoDomain::ReplyVote value) const noexcept { return RuvoDomain::rawValueHash(value); }
};
