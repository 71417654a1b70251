#pragma once

#include <Platform/RichText/FontSystem.hpp>

#include <atomic>
#include <memory>
#include <string>

namespace RuvoDesignKitTests {

/// A font system that makes a new font on every call and counts its calls; its answers can be switched to the
/// system's failures (no monospaced design, no fixed-pitch font, a bold font without the trait or at another size).
class FakeFontSystem final : public Platform::RichText::FontSystem {
public:
    using Font = Platform::RichText::Font;
    using FontWeight = Platform::RichText::FontWeight;

    bool hasMonospacedDesign = true;
    bool hasFixedPitchFont = true;
    bool boldHasTrait = true;
    /// Added to the size of bold fonts, as a system that rounds sizes would.
    double boldSizeError = 0;

    mutable std::atomic<int> monospacedCalls{0};
    mutable std::atomic<int> boldCalls{0};

    [[nodiscard]] std::shared_ptr<const Font> systemFont(double pointSize, FontWeight weight) const override {
        return make("FakeSans", pointSize, weight, false);
    }
    [[nodiscard]] std::shared_ptr<const Font> boldSystemFont(double pointSize) const override {
        ++boldCalls;
        return std::make_shared<const Font>("FakeSans-Bold", "FakeSans", pointSize + boldSizeError, FontWeight::bold,
                                            Platform::RichText::FontTraits{boldHasTrait, false, false});
    }
    [[nodiscard]] std::shared_ptr<const Font> monospacedSystemFont(double pointSize, FontWeight weight) const override {
        ++monospacedCalls;
        return hasMonospacedDesign ? make("FakeMono", pointSize, weight, true) : nullptr;
    }
    [[nodiscard]] std::shared_ptr<const Font> userFixedPitchFont(double pointSize) const override {
        return hasFixedPitchFont ? make("FakeFixed", pointSize, FontWeight::regular, true) : nullptr;
    }
    [[nodiscard]] std::shared_ptr<const Font> font(const Platform::RichText::FontDescriptor& d) const override {
        return d.family == "Missing" ? nullptr : make(d.family, d.pointSize, d.weight, false);
    }

private:
    static std::shared_ptr<const Font> make(const std::string& family, double size, FontWeight weight, bool monospace) {
        return std::make_shared<const Font>(
            family + "-" + std::to_string(static_cast<int>(weight.value)), family, size, weight,
            Platform::RichText::FontTraits{weight >= FontWeight::semibold, false, monospace});
    }
};

} // namespace RuvoDesignKitTests
