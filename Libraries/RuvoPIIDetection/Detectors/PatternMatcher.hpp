#pragma once

#include <Platform/DataDetection/PatternMatcher.hpp>
#include <Platform/DataDetection/ScanText.hpp>
#include <RuvoPIIDetection/PIIMatch.hpp>
#include <RuvoPIIDetection/PIIType.hpp>

#include <string_view>
#include <vector>

namespace RuvoPIIDetection {

using Platform::DataDetection::CompiledPattern;
using Platform::DataDetection::firstDigitOutsideASCII;
using Platform::DataDetection::FirstUnits;
using Platform::DataDetection::groupRange;
using Platform::DataDetection::PatternSource;
using Platform::DataDetection::ScanText;
using Platform::DataDetection::StartFilter;
namespace Prefilters = Platform::DataDetection::Prefilters;
namespace StartTests = Platform::DataDetection::StartTests;

/// The data detection layer's pattern list, with its matches as findings of one kind.
class PatternMatcher final : public Platform::DataDetection::PatternMatcher {
public:
    using Platform::DataDetection::PatternMatcher::PatternMatcher;

    /// Every non-empty, placeable whole match of every pattern, pattern by pattern, left to right.
    [[nodiscard]] std::vector<PIIMatch> scan(const ScanText& text, PIIType type, std::string_view detectorName) const;
    [[nodiscard]] std::vector<PIIMatch> scan(std::string_view text, PIIType type, std::string_view detectorName) const;
};

} // namespace RuvoPIIDetection
