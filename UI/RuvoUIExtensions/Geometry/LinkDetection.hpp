#pragma once

#include <Platform/DataDetection/DataDetecting.hpp>
#include <Platform/RichText/AttributedString.hpp>

#include <memory>
#include <string_view>

namespace RuvoUIExtensions {

/// The process's link detector (the data detector for the link kind), made on first use; none when it cannot be
/// made.
[[nodiscard]] std::shared_ptr<const Platform::DataDetection::DataDetecting> linkDetector();

/// True when the link detector finds a link anywhere in `text`; false without a detector.
[[nodiscard]] bool containsURL(std::string_view text);
[[nodiscard]] bool containsURL(std::string_view text, const Platform::DataDetection::DataDetecting* detector);

/// `text` without attributes but for the link attribute on each detected link that carries an address which parses
/// as a URL; no links without a detector.
[[nodiscard]] Platform::RichText::AttributedString attributedStringWithURLS(std::string_view text);
[[nodiscard]] Platform::RichText::AttributedString
attributedStringWithURLS(std::string_view text, const Platform::DataDetection::DataDetecting* detector);

} // namespace RuvoUIExtensions
