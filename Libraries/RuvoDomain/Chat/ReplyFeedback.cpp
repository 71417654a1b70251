/*
 * Reduces a rating to the vote that is stored and hashes it for use as a key. Both work from the
 * index of the variant, so they depend on the order Up, Down, Cleared in ReplyFeedback::Value.
 */
#include <RuvoDomain/Chat/ReplyFeedback.hpp>

#include <Platform/Foundation/Unicode.hpp>

namespace RuvoDomain {

std::optional<ReplyVote> ReplyFeedback::vote() const {
    switch (value_.index()) {
    case 0:
        return ReplyVote::up;
    case 1:
        return ReplyVote::down;
    default:
        return std::nullopt;
    }
}

} // namespace RuvoDomain

std::size_t std::hash<RuvoDomain::ReplyFeedback>::operator()(const RuvoDomain::ReplyFeedback& feedback) const noexcept {
    using Platform::Foundation::Unicode::hashCombine;
    std::size_t seed = hashCombine(0, feedback.value().index());
    if (const auto* down = std::get_if<RuvoDomain::ReplyFeedback::Down>(&feedback.value())) {
        // Whether a reason is present is mixed in before the reason itself, matching the optional
        // that operator== compares.
        seed = hashCombine(seed, down->reason ? 1 : 0);
        if (down->reason) {
            seed = hashCombine(seed, std::hash<RuvoDomain::ReplyFeedbackReason>{}(*down->reason));
        }
    }
    return seed;
}
