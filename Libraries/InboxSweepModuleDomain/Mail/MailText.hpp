#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace InboxSweepModuleDomain {

/// The cleaned form of a text shown from a mail: the five invisible scalars (U+200B, U+200C, U+2060, U+FEFF,
/// U+00AD) removed, then white space and line breaks trimmed from both ends; absent when nothing remains. Ill-formed
/// UTF-8 reads as U+FFFD, so the result is always well formed.
[[nodiscard]] std::optional<std::string> identifiedText(std::string_view text);

/// `identifiedText` of a present text; absent stays absent.
[[nodiscard]] std::optional<std::string> identifiedPresentText(const std::optional<std::string>& text);

/// An address or list token as the domain holds it: full lower-casing in the root locale, ill-formed UTF-8 read as
/// U+FFFD first.
[[nodiscard]] std::string lowercasedAddress(std::string_view text);

} // namespace InboxSweepModuleDomain
