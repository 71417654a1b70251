#pragma once

#include <Platform/RichText/FontSystem.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct _FcConfig;

namespace Platform::RichText {

/// The font system over fontconfig, which the view toolkit also resolves families through, so a font made here
/// draws with the face it names. The monospaced design is DejaVu Sans Mono, present only when fontconfig finds
/// that family fixed-pitch; the user's fixed-pitch font is the "monospace" match when it is fixed-pitch. A face is
/// fixed-pitch (the monospace trait) when fontconfig declares mono, dual or character-cell spacing for it or, where
/// it declares none, when its glyphs' advances agree. Weights of semibold and above carry the bold trait. Safe to
/// use from any thread: fontconfig guards its own configuration.
class FontconfigFontSystem final : public FontSystem {
public:
    /// The family that stands for the system's monospaced design.
    static constexpr const char* monospacedDesignFamily = "DejaVu Sans Mono";

    /// The families a configuration prefers for the generic names, as a user's configuration file would; an empty
    /// one adds no preference.
    struct GenericFamilies {
        std::string sansSerif;
        std::string monospace;
    };

    /// Over the system's fontconfig configuration.
    FontconfigFontSystem();
    /// Over a configuration of only these font files and no configuration files, with no aliases but the preferred
    /// generic families, for tests.
    explicit FontconfigFontSystem(const std::vector<std::filesystem::path>& fontFiles,
                                  const GenericFamilies& preferred = {});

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
