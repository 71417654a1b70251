#pragma once

#include <RuvoDesignKit/Markdown/MarkdownStreamSplit.hpp>

#include <functional>
#include <string>
#include <string_view>

namespace RuvoDesignKit {

/// Keeps a streamed reply's split between updates, so that a reply that only grew is scanned on from where its
/// settled part ends. One per streaming view; main thread only.
class MarkdownStreamSegmenter {
public:
    /// The split's resume step; tests count and inspect the scans through it.
    using Resume = std::function<MarkdownStreamSplit::Segmentation(
        std::string_view lastText, MarkdownStreamSplit::Segmentation last, std::string_view newText)>;

    /// Starts on the empty text with its fresh scan.
    explicit MarkdownStreamSegmenter(Resume resume = MarkdownStreamSplit::resume);

    /// The split of `content`, kept with it: the stored one for an equal text, resumed for a text that only grew,
    /// scanned afresh otherwise.
    const MarkdownStreamSplit::Segmentation& segmentation(const std::string& content);

    [[nodiscard]] const std::string& content() const noexcept { return content_; }
    [[nodiscard]] const MarkdownStreamSplit::Segmentation& segmentation() const noexcept { return segmentation_; }

private:
    Resume resume_;
    std::string content_;
    MarkdownStreamSplit::Segmentation segmentation_;
};

} // namespace RuvoDesignKit
