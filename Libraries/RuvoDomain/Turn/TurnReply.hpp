#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace RuvoDomain {

/// The assistant's reply text of one turn: finished segments and the tail that is still streaming.
class TurnReply {
public:
    /// Put between segments in the joined text.
    static constexpr std::string_view segmentSeparator = "\n\n";

    TurnReply() = default;

    [[nodiscard]] const std::vector<std::string>& segments() const { return segments_; }
    /// Empty when nothing streams.
    [[nodiscard]] const std::string& streamedTail() const { return streamedTail_; }

    /// The segments, then the tail when it is not empty, joined by `segmentSeparator`.
    [[nodiscard]] std::string text() const;
    [[nodiscard]] bool isEmpty() const { return segments_.empty() && streamedTail_.empty(); }

    /// Adds `segment` as finished (only the empty string adds nothing) and clears the tail either way.
    [[nodiscard]] TurnReply appending(std::string segment) const;
    /// Replaces the whole tail; the empty string clears it.
    [[nodiscard]] TurnReply streaming(std::string tail) const;

    friend bool operator==(const TurnReply& a, const TurnReply& b);

private:
    std::vector<std::string> segments_;
    std::string streamedTail_;
};

} // namespace RuvoDomain
