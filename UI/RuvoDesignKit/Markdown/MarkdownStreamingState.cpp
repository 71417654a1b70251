#include <RuvoDesignKit/Markdown/MarkdownStreamingState.hpp>

#include <cmath>

namespace RuvoDesignKit {

double markdownStreamGap(const MarkdownStyle& style, bool continuesList) {
    const auto& scale = style.spacingScale();
    // std::round rounds halves away from zero.
    return std::round(style.baseFont()->pointSize() * (continuesList ? scale.listItemSpacing : scale.blockSpacing));
}

MarkdownStreamingState::MarkdownStreamingState(bool isActive, MarkdownStreamSegmenter::Resume resume)
    : isFoldedIn_(!isActive), isActive_(isActive), segmenter_(std::move(resume)) {}

MarkdownStreamingPlan MarkdownStreamingState::update(const std::string& content, const MarkdownStyle& style,
                                                     bool isActive) {
    if (isActive && !isActive_) {
        isFoldedIn_ = false;
    }
    isActive_ = isActive;

    MarkdownStreamingPlan plan;
    plan.showsSegments = !isFoldedIn_;
    plan.showsCompleteRender = !isActive;
    if (!plan.showsSegments) {
        return plan;
    }
    const auto& segmentation = segmenter_.segmentation(content);
    for (const auto& segment : segmentation.segments) {
        const double gap = plan.blocks.empty() ? 0 : markdownStreamGap(style, segment.continuesList);
        plan.blocks.push_back({segment.text, gap, false});
    }
    if (!segmentation.tail.empty()) {
        if (auto shown = MarkdownStreamSplit::stabilizedTail(segmentation)) {
            const double gap =
                segmentation.segments.empty() ? 0 : markdownStreamGap(style, segmentation.tailContinuesList);
            plan.blocks.push_back({std::move(*shown), gap, true});
        }
    }
    return plan;
}

} // namespace RuvoDesignKit
