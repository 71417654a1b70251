#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace RuvoDesignKit {

/// The GitHub-style alerts a block quote can open with.
enum class MarkdownAlertKind { note, tip, important, warning, caution };

namespace MarkdownAlertKinds {

inline constexpr std::array<MarkdownAlertKind, 5> allCases{MarkdownAlertKind::note, MarkdownAlertKind::tip,
                                                           MarkdownAlertKind::important, MarkdownAlertKind::warning,
                                                           MarkdownAlertKind::caution};

/// "NOTE", "TIP", "IMPORTANT", "WARNING" or "CAUTION".
[[nodiscard]] std::string_view rawValue(MarkdownAlertKind kind) noexcept;
/// The kind of exactly one of the five upper-case raw values; none for anything else.
[[nodiscard]] std::optional<MarkdownAlertKind> fromRawValue(std::string_view rawValue) noexcept;

} // namespace MarkdownAlertKinds

} // namespace RuvoDesignKit
