#pragma once

#include <RuvoDesignKit/Markdown/MarkdownLayoutMetrics.hpp>

#include <Platform/RichText/Color.hpp>
#include <Platform/RichText/Font.hpp>
#include <Platform/RichText/FontSystem.hpp>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace RuvoDesignKit {

class MarkdownMonospacedFont;

/// The look of a markdown body: fonts, colours, spacing factors, block geometry, alerts and two line-handling
/// switches. A style never changes; it carries a layout identity, a hash of its whole configuration fixed when it is
/// made, and two styles are equal exactly when their identities are, one integer comparison.
class MarkdownStyle {
public:
    using FontHandle = std::shared_ptr<const Platform::RichText::Font>;

    struct Fonts {
        /// Paragraph text; its point size is the unit of the spacing factors.
        FontHandle baseFont;
        /// Heading sizes by level, the first for level 1.
        std::vector<double> headingSizes;
        /// Code's point size when no `codeFont` is given.
        double codeFontSize;
        /// An explicit font for inline code and code blocks, or none.
        FontHandle codeFont;
        double blockQuoteFontSize;
        double tableCellFontSize;
        double footnoteFontSize;
        Platform::RichText::FontWeight linkWeight;

        /// Fonts by their keys, an absent code font equal only to an absent one.
        friend bool operator==(const Fonts& a, const Fonts& b);
    };

    struct Colors {
        Platform::RichText::Color textColor;
        Platform::RichText::Color secondaryTextColor;
        Platform::RichText::Color linkColor;

        /// By description, so a named system colour fetched twice is equal to itself.
        friend bool operator==(const Colors& a, const Colors& b);
    };

    /// Factors of the base font's point size.
    struct SpacingScale {
        double lineSpacing;
        double blockSpacing;
        double listItemSpacing;
        double listMarkerColumnWidth;
        double listMarkerGap;

        static const SpacingScale standard;

        friend bool operator==(const SpacingScale&, const SpacingScale&) = default;
    };

    struct Alert {
        /// The heading shown on an alert block.
        std::string title;
        /// Its accent.
        Platform::RichText::Color color;

        friend bool operator==(const Alert& a, const Alert& b);
    };

    struct Alerts {
        Alert note;
        Alert tip;
        Alert important;
        Alert warning;
        Alert caution;

        friend bool operator==(const Alerts&, const Alerts&) = default;
    };

    struct Configuration {
        Fonts fonts;
        Colors colors;
        SpacingScale spacingScale;
        MarkdownLayoutMetrics metrics;
        Alerts alerts;
        /// A single line break inside a paragraph stays a line break.
        bool preservesSoftLineBreaks;
        /// The laid-out text is as wide as its widest wrapped line rather than the offered width.
        bool hugsWrappedLines;

        /// The standard values: the default style's, and the start of the closure initialiser.
        [[nodiscard]] static Configuration standard();

        friend bool operator==(const Configuration&, const Configuration&) = default;
    };

    explicit MarkdownStyle(Configuration configuration);
    /// The standard values as edited by `configure`.
    explicit MarkdownStyle(const std::function<void(Configuration&)>& configure);

    /// The style of the standard values, made once and shared.
    [[nodiscard]] static const MarkdownStyle& defaultStyle();

    /// The presets of the chat transcript, each made once from the design tokens: the assistant's replies in the
    /// new and the classic look, and the user's messages, which hug their wrapped lines.
    [[nodiscard]] static const MarkdownStyle& ruvo();
    [[nodiscard]] static const MarkdownStyle& classicRuvo();
    [[nodiscard]] static const MarkdownStyle& ruvoUserMessage();
    [[nodiscard]] static const MarkdownStyle& classicRuvoUserMessage();

    /// A new style from a copy of this one's configuration as edited by `configure`; this style is unchanged.
    [[nodiscard]] MarkdownStyle with(const std::function<void(Configuration&)>& configure) const;

    [[nodiscard]] const Configuration& configuration() const noexcept { return configuration_; }
    /// The hash of the whole configuration, for the renderer's caches; valid within one run of the program.
    [[nodiscard]] std::size_t layoutIdentity() const noexcept { return layoutIdentity_; }

    [[nodiscard]] const FontHandle& baseFont() const noexcept { return configuration_.fonts.baseFont; }
    [[nodiscard]] const std::vector<double>& headingSizes() const noexcept { return configuration_.fonts.headingSizes; }
    [[nodiscard]] double codeFontSize() const noexcept { return configuration_.fonts.codeFontSize; }
    [[nodiscard]] double blockQuoteFontSize() const noexcept { return configuration_.fonts.blockQuoteFontSize; }
    [[nodiscard]] double tableCellFontSize() const noexcept { return configuration_.fonts.tableCellFontSize; }
    [[nodiscard]] double footnoteFontSize() const noexcept { return configuration_.fonts.footnoteFontSize; }
    [[nodiscard]] Platform::RichText::FontWeight linkWeight() const noexcept { return configuration_.fonts.linkWeight; }
    [[nodiscard]] const Platform::RichText::Color& textColor() const noexcept {
        return configuration_.colors.textColor;
    }
    [[nodiscard]] const Platform::RichText::Color& secondaryTextColor() const noexcept {
        return configuration_.colors.secondaryTextColor;
    }
    [[nodiscard]] const Platform::RichText::Color& linkColor() const noexcept {
        return configuration_.colors.linkColor;
    }
    [[nodiscard]] const SpacingScale& spacingScale() const noexcept { return configuration_.spacingScale; }
    [[nodiscard]] const MarkdownLayoutMetrics& metrics() const noexcept { return configuration_.metrics; }
    [[nodiscard]] const Alerts& alerts() const noexcept { return configuration_.alerts; }
    [[nodiscard]] bool preservesSoftLineBreaks() const noexcept { return configuration_.preservesSoftLineBreaks; }

    /// The explicit code font, or else the cached regular monospaced font at `codeFontSize` (its uncached fallback
    /// when the system has no monospaced design). Never none.
    [[nodiscard]] FontHandle codeFont() const;
    /// As `codeFont()`, over the given cache.
    [[nodiscard]] FontHandle codeFont(MarkdownMonospacedFont& cache) const;
    /// The code font itself when it has exactly this size; else the same face at this size, or the code font
    /// unchanged when that cannot be made.
    [[nodiscard]] FontHandle codeFont(double size) const;
    /// As `codeFont(size)`, with the fonts of the given cache and font system.
    [[nodiscard]] FontHandle codeFont(double size, MarkdownMonospacedFont& cache,
                                      const Platform::RichText::FontSystem& fontSystem) const;

    friend bool operator==(const MarkdownStyle& a, const MarkdownStyle& b) noexcept {
        return a.layoutIdentity_ == b.layoutIdentity_;
    }

private:
    Configuration configuration_;
    std::size_t layoutIdentity_;
};

inline constexpr MarkdownStyle::SpacingScale MarkdownStyle::SpacingScale::standard{0.23, 0.8, 0.25, 1.5, 0.5};

/// A font reduced for comparison and hashing: its PostScript name, "|" and its point size in shortest form.
[[nodiscard]] std::string markdownFontKey(const Platform::RichText::Font& font);

} // namespace RuvoDesignKit

template <> struct std::hash<RuvoDesignKit::MarkdownStyle::Fonts> {
    std::size_t operator()(const RuvoDesignKit::MarkdownStyle::Fonts& fonts) const;
};
template <> struct std::hash<RuvoDesignKit::MarkdownStyle::Colors> {
    std::size_t operator()(const RuvoDesignKit::MarkdownStyle::Colors& colors) const;
};
template <> struct std::hash<RuvoDesignKit::MarkdownStyle::SpacingScale> {
    std::size_t operator()(const RuvoDesignKit::MarkdownStyle::SpacingScale& scale) const noexcept;
};
template <> struct std::hash<RuvoDesignKit::MarkdownStyle::Alert> {
    std::size_t operator()(const RuvoDesignKit::MarkdownStyle::Alert& alert) const;
};
template <> struct std::hash<RuvoDesignKit::MarkdownStyle::Alerts> {
    std::size_t operator()(const RuvoDesignKit::MarkdownStyle::Alerts& alerts) const;
};
