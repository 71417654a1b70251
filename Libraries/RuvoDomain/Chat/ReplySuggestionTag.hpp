#pragma once

#include <RuvoDomain/Chat/ReplySuggestion.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace RuvoDomain {

/// The markers that wrap a suggested reply in the model's answer, and the two ways of cutting them out: while the
/// answer streams, and once it is complete. Both are pure and linear in the text.
struct ReplySuggestionTag {
    ReplySuggestionTag() = delete;

    static constexpr std::string_view open = "<suggested_reply>";
    static constexpr std::string_view close = "</suggested_reply>";

    struct Split {
        std::string visibleText;
        /// Present only when the text held exactly one well-formed tag with a valid suggestion.
        std::optional<ReplySuggestion> suggestion;

        friend bool operator==(const Split&, const Split&) = default;
    };

    /// Removes every marker from the complete answer; text without any marker comes back unchanged.
    [[nodiscard]] static Split split(std::string_view text);

    /// What of the text streamed so far can be shown: never a marker, a marker's beginning, or an open tag's inside.
    [[nodiscard]] static std::string visiblePart(std::string_view ofStreaming);
};

} // namespace RuvoDomain
