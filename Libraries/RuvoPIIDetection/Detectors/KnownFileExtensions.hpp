#pragma once

#include <array>
#include <string>
#include <string_view>

namespace RuvoPIIDetection::KnownFileExtensions {

/// The 69 lower-case extensions that mark a file name, in their fixed order.
[[nodiscard]] const std::array<std::string_view, 69>& all();

/// The extensions joined with "|", built once per process.
[[nodiscard]] const std::string& alternation();

/// True when `extension`, lower-cased, is one of the list (compared exactly, so "pdfx" is not).
[[nodiscard]] bool contains(std::string_view extension);

} // namespace RuvoPIIDetection::KnownFileExtensions
