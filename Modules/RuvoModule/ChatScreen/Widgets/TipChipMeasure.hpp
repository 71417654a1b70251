#pragma once

#include <string_view>

namespace RuvoModule {

/// The width of a tip chip labelled `text`: the text measured in the 14-point system face (not cached), through
/// `tipWidth`. The composition root fits the chips row with it.
[[nodiscard]] double measuredTipWidth(std::string_view text);

} // namespace RuvoModule
