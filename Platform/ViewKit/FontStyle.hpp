#pragma once

#include <string_view>

namespace Platform::ViewKit {

/// A named text style of the design kit: the kit's face at a size and weight.
struct FontStyle {
    enum class Weight { regular, medium, semibold, bold };

    std::string_view name;
    double pointSize = 13;
    Weight weight = Weight::regular;
    /// Digits of equal width, for figures that change while shown.
    bool monospacedDigits = false;

    [[nodiscard]] static FontStyle regular12() { return {"regular12", 12, Weight::regular}; }
    [[nodiscard]] static FontStyle regular14() { return {"regular14", 14, Weight::regular}; }
    [[nodiscard]] static FontStyle regular16() { return {"regular16", 16, Weight::regular}; }
    [[nodiscard]] static FontStyle regular18() { return {"regular18", 18, Weight::regular}; }
    [[nodiscard]] static FontStyle medium16() { return {"medium16", 16, Weight::medium}; }
    [[nodiscard]] static FontStyle semibold11() { return {"semibold11", 11, Weight::semibold}; }
    [[nodiscard]] static FontStyle semibold12() { return {"semibold12", 12, Weight::semibold}; }
    [[nodiscard]] static FontStyle semibold14() { return {"semibold14", 14, Weight::semibold}; }
    [[nodiscard]] static FontStyle semibold16() { return {"semibold16", 16, Weight::semibold}; }
    [[nodiscard]] static FontStyle semibold18() { return {"semibold18", 18, Weight::semibold}; }
    [[nodiscard]] static FontStyle semibold24() { return {"semibold24", 24, Weight::semibold}; }
    [[nodiscard]] static FontStyle semibold32() { return {"semibold32", 32, Weight::semibold}; }
    /// The plain system face at `size`.
    [[nodiscard]] static FontStyle system(double size) { return {"system", size, Weight::regular}; }

    [[nodiscard]] FontStyle withMonospacedDigits() const {
        auto copy = *this;
        copy.monospacedDigits = true;
        return copy;
    }

    friend bool operator==(const FontStyle&, const FontStyle&) = default;
};

} // namespace Platform::ViewKit
