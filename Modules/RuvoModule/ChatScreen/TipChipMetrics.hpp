#pragma once

namespace RuvoModule {

/// The chip's inset on both sides together, in points.
inline constexpr double tipChipHorizontalPadding = 32;

/// A tip chip's width for a label `textWidth` points wide in the chip's font: raised to the next whole point, plus
/// the insets.
[[nodiscard]] double tipWidth(double textWidth);

} // namespace RuvoModule
