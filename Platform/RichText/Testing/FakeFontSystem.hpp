#pragma once

#include <Platform/RichText/FontSystem.hpp>

#include <cstddef>
#include <mutex>

namespace Platform::RichText::Testing {

/// A font system of three made-up families, "Fake Sans" (the system font), "Fake Mono" (the monospaced design) and
/// "Fake Fixed" (the user's fixed-pitch font), that counts the fonts it makes. Faces are named family, "-" and the
/// weight ("FakeSans-400"); weights of semibold and above carry the bold trait. Safe to call from any thread.
class FakeFontSystem final : public FontSystem {
public:
    struct Options {
        bool hasMonospacedDesign = true;
        bool hasFixedPitchFont = true;
        /// When false, the bold system font comes without the bold trait.
        bool boldFontHasBoldTrait = true;
    };

    FakeFontSystem() = default;
    explicit FakeFontSystem(Options options) : options_(options) {}

    [[nodiscard]] std::shared_ptr<const Font> systemFont(double pointSize, FontWeight weight) const override;
    [[nodiscard]] std::shared_ptr<const Font> boldSystemFont(double pointSize) const override;
    [[nodiscard]] std::shared_ptr<const Font> monospacedSystemFont(double pointSize, FontWeight weight) const override;
    [[nodiscard]] std::shared_ptr<const Font> userFixedPitchFont(double pointSize) const override;
    [[nodiscard]] std::shared_ptr<const Font> font(const FontDescriptor& descriptor) const override;

    /// How many font objects every call together has made.
    [[nodiscard]] std::size_t fontsMade() const;

private:
    [[nodiscard]] std::shared_ptr<const Font> make(const char* family, double pointSize, FontWeight weight, bool italic,
                                                   bool monospace) const;

    Options options_;
    mutable std::mutex mutex_;
    mutable std::size_t fontsMade_ = 0; // guarded by mutex_
};

} // namespace Platform::RichText::Testing
