/*
 * Stores a text with its split and renews both when asked about a different text.
 */
#include <RuvoDesignKit/Markdown/MarkdownStreamSegmenter.hpp>

namespace RuvoDesignKit {

MarkdownStreamSegmenter::MarkdownStreamSegmenter(Resume resume)
    : resume_(std::move(resume)), segmentation_(MarkdownStreamSplit::scan("", 0, {})) {}

const MarkdownStreamSplit::Segmentation& MarkdownStreamSegmenter::segmentation(const std::string& content) {
    if (content == content_) {
        return segmentation_;
    }
    segmentation_ = resume_(content_, std::move(segmentation_), content);
    // The step reads the old text, so it is replaced only afterwards.
    content_ = content;
    return segmentation_;
}

} // namespace RuvoDesignKit
