#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

// Tests on the user-perceived characters of a finding, each read by its first scalar.
namespace RuvoPIIDetection::CharacterTests {

/// The first scalar of each grapheme cluster of `text`, in order.
[[nodiscard]] std::vector<char32_t> firstScalars(std::string_view text);

/// True when the scalar has a numeric type other than none.
[[nodiscard]] bool isNumberCharacter(char32_t firstScalar);

/// The number characters of `text`: their first scalars, in order.
[[nodiscard]] std::vector<char32_t> numberCharacters(std::string_view text);

/// How many number characters `text` holds: `numberCharacters(text).size()`, without reading ASCII through the
/// Unicode layer.
[[nodiscard]] std::size_t numberCharacterCount(std::string_view text);

} // namespace RuvoPIIDetection::CharacterTests
