/*
 * Joins reply segments and the streaming tail into one text, and derives new replies while leaving
 * the old ones untouched.
 */
#include <RuvoDomain/Turn/TurnReply.hpp>

#include <Platform/Foundation/Unicode.hpp>

namespace RuvoDomain {

std::string TurnReply::text() const {
    std::string joined;
    for (const auto& segment : segments_) {
        // Compares addresses, not text, so a later segment that repeats the first one still gets
        // its separator.
        if (&segment != &segments_.front()) {
            joined += segmentSeparator;
        }
        joined += segment;
    }
    if (!streamedTail_.empty()) {
        // Segments "A" and "B" with tail "C" give "A\n\nB\n\nC"; the tail alone gives "C".
        if (!segments_.empty()) {
            joined += segmentSeparator;
        }
        joined += streamedTail_;
    }
    return joined;
}

TurnReply TurnReply::appending(std::string segment) const {
    TurnReply result;
    result.segments_ = segments_;
    if (!segment.empty()) {
        result.segments_.push_back(std::move(segment));
    }
    return result;
}

TurnReply TurnReply::streaming(std::string tail) const {
    TurnReply result;
    result.segments_ = segments_;
    result.streamedTail_ = std::move(tail);
    return result;
}

bool operator==(const TurnReply& a, const TurnReply& b) {
    namespace Unicode = Platform::Foundation::Unicode;
    // Segments and tail are compared separately: a finished "A" and a streaming "A" have the same
    // text but are not equal.
    return Unicode::equivalent(a.segments_, b.segments_) && Unicode::equivalent(a.streamedTail_, b.streamedTail_);
}

} // namespace RuvoDomain
