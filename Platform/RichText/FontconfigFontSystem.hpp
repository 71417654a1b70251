#pragma once

#include <Platform/RichText/FontSystem.hpp>

#include <filesystem>
#include <memory>
#include <vector>

struct _FcConfig;

namespace Platform::RichText {

/// The font system over fontconfig, which the view toolkit also resolves families through, so a font made here
/// draws with the face it names. The monospaced design is DejaVu Sans Mono, present only when fontconfig finds
/// that family with mono spacing; the user's fixed-pitch font is the "monospace" match when it is mono-spaced.
/// Weights of semibold and above carry the bold trait. Safe to use from any thread: fontconfig guards its own
/// configuration.
class FontconfigFontSystem final : public FontSystem {
public:
    /// The family that stands for the system's monospaced design.
    static constexpr const char* monospacedDesignFamily = "DejaVu Sans Mono";

    /// Over the system's fontconfig configuration.
    FontconfigFontSystem();
    /// Over a configuration of only these font files and no configuration files (no aliases), for tests.
    explicit FontconfigFontSystem(const std::vector<std::filesystem::path>& fontFiles);

    [[nodiscard]] std::shared_ptr<const Font> systemFont(double pointSize, FontWeight weight) const override;
    [[nodiscard]] std::shared_ptr<const Font> boldSystemFont(double pointSize) const override;
    [[nodiscard]] std::shared_ptr<const Font> monospacedSystemFont(double pointSize, FontWeight weight) const override;
    [[nodiscard]] std::shared_ptr<const Font> userFixedPitchFont(double pointSize) const override;
    [[nodiscard]] std::shared_ptr<const Font> font(const FontDescriptor& descriptor) const override;

private:
    /// None for the system's current configuration.
    std::shared_ptr<_FcConfig> configuration_;
};

} // namespace Platform::RichText
