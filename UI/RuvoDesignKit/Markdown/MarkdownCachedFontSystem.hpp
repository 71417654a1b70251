#pragma once

#include <RuvoDesignKit/Markdown/BoundedCache.hpp>

#include <Platform/RichText/FontSystem.hpp>

#include <memory>
#include <string>

namespace RuvoDesignKit {

/// A font system that answers each distinct request once and then hands out the same font object: a font match
/// costs far more than rendering the text it styles. Safe from any thread.
class MarkdownCachedFontSystem final : public Platform::RichText::FontSystem {
public:
    explicit MarkdownCachedFontSystem(std::shared_ptr<const Platform::RichText::FontSystem> fonts);

    [[nodiscard]] std::shared_ptr<const Platform::RichText::Font>
    systemFont(double pointSize, Platform::RichText::FontWeight weight) const override;
    [[nodiscard]] std::shared_ptr<const Platform::RichText::Font> boldSystemFont(double pointSize) const override;
    [[nodiscard]] std::shared_ptr<const Platform::RichText::Font>
    monospacedSystemFont(double pointSize, Platform::RichText::FontWeight weight) const override;
    [[nodiscard]] std::shared_ptr<const Platform::RichText::Font> userFixedPitchFont(double pointSize) const override;
    [[nodiscard]] std::shared_ptr<const Platform::RichText::Font>
    font(const Platform::RichText::FontDescriptor& descriptor) const override;

private:
    template <typename Make>
    std::shared_ptr<const Platform::RichText::Font> cached(const std::string& key, const Make& make) const;

    std::shared_ptr<const Platform::RichText::FontSystem> fonts_;
    /// Answers by request, none included.
    mutable BoundedCache<std::string, std::shared_ptr<const Platform::RichText::Font>> cache_;
};

} // namespace RuvoDesignKit
