#include <RuvoDesignKit/Forms/TextTypingContent.hpp>

#include <RuvoDesignKit/Markdown/MarkdownLinkRules.hpp>

#include <RuvoUIExtensions/Geometry/LinkDetection.hpp>

namespace RuvoDesignKit {

TextTypingContent TextTypingContent::make(std::string_view fullText) {
    return make(fullText, RuvoUIExtensions::linkDetector().get());
}

TextTypingContent TextTypingContent::make(std::string_view fullText,
                                          const Platform::DataDetection::DataDetecting* detector) {
    TextTypingContent content;
    const auto linked = RuvoUIExtensions::attributedStringWithURLS(fullText, detector);
    for (const auto& run : linked.runs()) {
        std::optional<Platform::Foundation::URL> link = run.attributes.link;
        if (link && !MarkdownLinkRules::isClickable(*link)) {
            link.reset();
        }
        // Neighbours that both end up plain read as one piece of text.
        if (!link && !content.segments.empty() && !content.segments.back().link) {
            content.segments.back().text += run.text;
        } else {
            content.segments.push_back({std::string(run.text), std::move(link)});
        }
    }
    return content;
}

bool TextTypingContent::hasLinks() const {
    for (const auto& segment : segments) {
        if (segment.link) {
            return true;
        }
    }
    return false;
}

std::string TextTypingContent::plainText() const {
    std::string text;
    for (const auto& segment : segments) {
        text += segment.text;
    }
    return text;
}

std::vector<Platform::Foundation::URL> TextTypingContent::links() const {
    std::vector<Platform::Foundation::URL> found;
    for (const auto& segment : segments) {
        if (segment.link) {
            found.push_back(*segment.link);
        }
    }
    return found;
}

} // namespace RuvoDesignKit
