#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A name as one clean line of bounded length: control, format and white-space characters become blanks (a
// zero-width joiner stays, so joined emoji survive), double quotes become apostrophes, runs of blanks collapse,
// and a name longer than the limit, counted in characters (grapheme clusters), is cut and ends in "…".
namespace AgentAbilitiesCore::NameText {

/// The limit every caller passes.
inline constexpr std::size_t maxLength = 80;

/// No line when nothing but blanks, control and format characters is left.
[[nodiscard]] std::optional<std::string> line(std::string_view name, std::size_t maxLength);
/// The lines of `names` in order, without the names that give none.
[[nodiscard]] std::vector<std::string> lines(const std::vector<std::string>& names, std::size_t maxLength);

} // namespace AgentAbilitiesCore::NameText
