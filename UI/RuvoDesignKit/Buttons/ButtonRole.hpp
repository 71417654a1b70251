#pragma once

#include <optional>
#include <string_view>

namespace RuvoDesignKit {

/// How important a button or action is.
enum class UIRole {
    /// The main action: filled, with a border and a shadow layer.
    primary,
    /// A subordinate action: a neutral fill, always in the light scheme.
    secondary,
    /// The least prominent action: only the label.
    tertiary,
};

[[nodiscard]] std::string_view rawValue(UIRole role);
/// The role whose raw value is exactly `text`, case included.
[[nodiscard]] std::optional<UIRole> uiRole(std::string_view text);

/// Whether a call-to-action button hugs its label or takes the whole width.
class ButtonSize {
public:
    /// Hugs the label with `hozirontalPadding` on the leading and trailing side (the label keeps its spelling).
    [[nodiscard]] static constexpr ButtonSize compact(double hozirontalPadding) {
        return ButtonSize(hozirontalPadding);
    }
    /// Takes the available width; the label keeps 10 points on each side.
    [[nodiscard]] static constexpr ButtonSize wide() { return ButtonSize(std::nullopt); }

    [[nodiscard]] constexpr bool isWide() const { return !hozirontalPadding_; }
    /// The compact padding; none for `wide`.
    [[nodiscard]] constexpr std::optional<double> hozirontalPadding() const { return hozirontalPadding_; }

    /// Both wide, or both compact with paddings equal as floating-point numbers (a NaN equals nothing).
    friend constexpr bool operator==(const ButtonSize& a, const ButtonSize& b) {
        if (a.isWide() || b.isWide()) {
            return a.isWide() && b.isWide();
        }
        return *a.hozirontalPadding_ == *b.hozirontalPadding_;
    }

private:
    constexpr explicit ButtonSize(std::optional<double> padding) : hozirontalPadding_(padding) {}
    std::optional<double> hozirontalPadding_;
};

/// The point sizes of the input bars' round buttons.
enum class InputButtonSize {
    large,
    medium,
    small,
};

[[nodiscard]] double rawValue(InputButtonSize size);
/// Exactly 18, 13 or 11; any other value gives none.
[[nodiscard]] std::optional<InputButtonSize> inputButtonSize(double points);

} // namespace RuvoDesignKit
