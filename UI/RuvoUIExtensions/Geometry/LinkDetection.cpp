#include <RuvoUIExtensions/Geometry/LinkDetection.hpp>

#include <Platform/DataDetection/PatternDataDetector.hpp>
#include <Platform/Foundation/URL.hpp>

#include <string>

namespace RuvoUIExtensions {

namespace DataDetection = Platform::DataDetection;
using Platform::RichText::AttributedString;

std::shared_ptr<const DataDetection::DataDetecting> linkDetector() {
    static const std::shared_ptr<const DataDetection::DataDetecting> detector =
        DataDetection::PatternDataDetector::make(DataDetection::CheckingType::link);
    return detector;
}

bool containsURL(std::string_view text) {
    return containsURL(text, linkDetector().get());
}

bool containsURL(std::string_view text, const DataDetection::DataDetecting* detector) {
    if (!detector) {
        return false;
    }
    for (const auto& result : detector->results(text)) {
        if (result.kind == DataDetection::CheckingType::link) {
            return true;
        }
    }
    return false;
}

AttributedString attributedStringWithURLS(std::string_view text) {
    return attributedStringWithURLS(text, linkDetector().get());
}

AttributedString attributedStringWithURLS(std::string_view text, const DataDetection::DataDetecting* detector) {
    AttributedString result{std::string(text)};
    if (!detector) {
        return result;
    }
    for (const auto& match : detector->results(text)) {
        const auto& range = match.range;
        if (match.kind != DataDetection::CheckingType::link || !match.address || range.empty() ||
            range.upperBound > text.size()) {
            continue;
        }
        auto url = Platform::Foundation::URL::parse(match.address->fullText);
        if (!url) {
            continue;
        }
        result.updateAttributes({range.lowerBound, range.length()},
                                [&](Platform::RichText::Attributes& attributes) { attributes.link = *url; });
    }
    return result;
}

} // namespace RuvoUIExtensions
