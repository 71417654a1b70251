#pragma once

#include <Platform/DataDetection/DataDetecting.hpp>
#include <Platform/Foundation/URL.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace RuvoDesignKit {

/// A piece of a shown text: literal characters, linked or not.
struct TextTypingSegment {
    std::string text;
    std::optional<Platform::Foundation::URL> link;
    friend bool operator==(const TextTypingSegment&, const TextTypingSegment&) = default;
};

/// What a text typing view shows of its full text: the text in order, split where the link detector found an
/// address. Card titles come from outside, so a detected address becomes a link only when its scheme is one a
/// markdown link may have (http, https, mailto); any other stays plain text. Every segment is literal: nothing in
/// the text is read as markup.
struct TextTypingContent {
    std::vector<TextTypingSegment> segments;

    [[nodiscard]] static TextTypingContent make(std::string_view fullText);
    [[nodiscard]] static TextTypingContent make(std::string_view fullText,
                                                const Platform::DataDetection::DataDetecting* detector);

    [[nodiscard]] bool hasLinks() const;
    /// The segments joined: the full text.
    [[nodiscard]] std::string plainText() const;
    [[nodiscard]] std::vector<Platform::Foundation::URL> links() const;

    friend bool operator==(const TextTypingContent&, const TextTypingContent&) = default;
};

} // namespace RuvoDesignKit
