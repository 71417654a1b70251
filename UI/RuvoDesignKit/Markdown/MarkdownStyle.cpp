#include <RuvoDesignKit/Markdown/MarkdownStyle.hpp>

#include <RuvoDesignKit/Markdown/MarkdownFontSystem.hpp>
#include <RuvoDesignKit/Markdown/MarkdownMonospacedFont.hpp>

#include <Platform/Foundation/Hasher.hpp>

#include <fmt/format.h>

#include <optional>
#include <utility>

namespace RuvoDesignKit {

using Platform::RichText::Color;
using Platform::RichText::Font;
using Platform::RichText::FontWeight;
using Platform::RichText::SystemColor;
using Hasher = Platform::Foundation::Hasher;

namespace {

/// Absent fonts are equal to each other; one object is equal to itself without computing keys.
bool sameFont(const MarkdownStyle::FontHandle& a, const MarkdownStyle::FontHandle& b) {
    if (a == b) {
        return true;
    }
    return a && b && markdownFontKey(*a) == markdownFontKey(*b);
}

bool sameColor(const Color& a, const Color& b) {
    return a.description() == b.description();
}

std::optional<std::string> key(const MarkdownStyle::FontHandle& font) {
    return font ? std::optional(markdownFontKey(*font)) : std::nullopt;
}

// The order of every feed below is the order of the fields; the layout identity relies on it.
void feed(Hasher& hasher, const MarkdownStyle::Fonts& fonts) {
    hasher.combine(key(fonts.baseFont))
        .combine(fonts.headingSizes)
        .combine(fonts.codeFontSize)
        .combine(key(fonts.codeFont))
        .combine(fonts.blockQuoteFontSize)
        .combine(fonts.tableCellFontSize)
        .combine(fonts.footnoteFontSize)
        .combine(fonts.linkWeight.value);
}

void feed(Hasher& hasher, const MarkdownStyle::Colors& colors) {
    hasher.combine(colors.textColor.description())
        .combine(colors.secondaryTextColor.description())
        .combine(colors.linkColor.description());
}

void feed(Hasher& hasher, const MarkdownStyle::SpacingScale& scale) {
    hasher.combine(scale.lineSpacing)
        .combine(scale.blockSpacing)
        .combine(scale.listItemSpacing)
        .combine(scale.listMarkerColumnWidth)
        .combine(scale.listMarkerGap);
}

void feed(Hasher& hasher, const MarkdownLayoutMetrics& m) {
    hasher.combine(m.codeBlockHeaderHeight)
        .combine(m.codeBlockPadding)
        .combine(m.codeBlockHeaderMinGap)
        .combine(m.quoteBarWidth)
        .combine(m.quoteBarGap)
        .combine(m.tableCellHorizontalPadding)
        .combine(m.tableCellVerticalPadding)
        .combine(m.tableCardRing)
        .combine(m.tableTopSpacing)
        .combine(m.tableCardTopMargin)
        .combine(m.cardCornerRadius);
}

void feed(Hasher& hasher, const MarkdownStyle::Alert& alert) {
    hasher.combine(alert.title).combine(alert.color.description());
}

void feed(Hasher& hasher, const MarkdownStyle::Alerts& alerts) {
    for (const auto* alert : {&alerts.note, &alerts.tip, &alerts.important, &alerts.warning, &alerts.caution}) {
        feed(hasher, *alert);
    }
}

std::size_t identity(const MarkdownStyle::Configuration& configuration) {
    Hasher hasher;
    feed(hasher, configuration.fonts);
    feed(hasher, configuration.colors);
    feed(hasher, configuration.spacingScale);
    feed(hasher, configuration.metrics);
    feed(hasher, configuration.alerts);
    hasher.combine(configuration.preservesSoftLineBreaks).combine(configuration.hugsWrappedLines);
    return hasher.finalize();
}

template <typename T> std::size_t hashOf(const T& value) {
    Hasher hasher;
    feed(hasher, value);
    return hasher.finalize();
}

MarkdownStyle::Configuration makeStandard() {
    const auto& fontSystem = markdownFontSystem();
    return MarkdownStyle::Configuration{
        .fonts = {.baseFont = fontSystem.systemFont(15, FontWeight::regular),
                  .headingSizes = {22, 18, 16, 15, 14, 13},
                  .codeFontSize = 13,
                  .codeFont = nullptr,
                  .blockQuoteFontSize = 15,
                  .tableCellFontSize = 14,
                  .footnoteFontSize = 13,
                  .linkWeight = FontWeight::semibold},
        .colors = {.textColor = Color::system(SystemColor::labelColor),
                   .secondaryTextColor = Color::system(SystemColor::secondaryLabelColor),
                   .linkColor = Color::system(SystemColor::linkColor)},
        .spacingScale = MarkdownStyle::SpacingScale::standard,
        .metrics = MarkdownLayoutMetrics::standard,
        .alerts = {.note = {"Note", Color::system(SystemColor::systemBlue)},
                   .tip = {"Tip", Color::system(SystemColor::systemGreen)},
                   .important = {"Important", Color::system(SystemColor::systemPurple)},
                   .warning = {"Warning", Color::system(SystemColor::systemOrange)},
                   .caution = {"Caution", Color::system(SystemColor::systemRed)}},
        .preservesSoftLineBreaks = false,
        .hugsWrappedLines = false,
    };
}

} // namespace

std::string markdownFontKey(const Font& font) {
    // Adding zero turns negative zero into zero, so the key agrees with the size's equality.
    return fmt::format("{}|{}", font.postScriptName(), font.pointSize() + 0.0);
}

bool operator==(const MarkdownStyle::Fonts& a, const MarkdownStyle::Fonts& b) {
    return sameFont(a.baseFont, b.baseFont) && a.headingSizes == b.headingSizes && a.codeFontSize == b.codeFontSize &&
           sameFont(a.codeFont, b.codeFont) && a.blockQuoteFontSize == b.blockQuoteFontSize &&
           a.tableCellFontSize == b.tableCellFontSize && a.footnoteFontSize == b.footnoteFontSize &&
           a.linkWeight == b.linkWeight;
}

bool operator==(const MarkdownStyle::Colors& a, const MarkdownStyle::Colors& b) {
    return sameColor(a.textColor, b.textColor) && sameColor(a.secondaryTextColor, b.secondaryTextColor) &&
           sameColor(a.linkColor, b.linkColor);
}

bool operator==(const MarkdownStyle::Alert& a, const MarkdownStyle::Alert& b) {
    return a.title == b.title && sameColor(a.color, b.color);
}

MarkdownStyle::Configuration MarkdownStyle::Configuration::standard() {
    // Made once: every closure-built style starts here, and finding the system font costs a font match.
    static const Configuration values = makeStandard();
    return values;
}

MarkdownStyle::MarkdownStyle(Configuration configuration)
    : configuration_(std::move(configuration)), layoutIdentity_(identity(configuration_)) {}

MarkdownStyle::MarkdownStyle(const std::function<void(Configuration&)>& configure)
    : MarkdownStyle([&configure] {
          auto configuration = Configuration::standard();
          configure(configuration);
          return configuration;
      }()) {}

const MarkdownStyle& MarkdownStyle::defaultStyle() {
    static const MarkdownStyle style(Configuration::standard());
    return style;
}

MarkdownStyle MarkdownStyle::with(const std::function<void(Configuration&)>& configure) const {
    auto configuration = configuration_;
    configure(configuration);
    return MarkdownStyle(std::move(configuration));
}

MarkdownStyle::FontHandle MarkdownStyle::codeFont() const {
    return codeFont(MarkdownMonospacedFont::shared());
}

MarkdownStyle::FontHandle MarkdownStyle::codeFont(MarkdownMonospacedFont& cache) const {
    if (configuration_.fonts.codeFont) {
        return configuration_.fonts.codeFont;
    }
    return cache.font(configuration_.fonts.codeFontSize, FontWeight::regular);
}

MarkdownStyle::FontHandle MarkdownStyle::codeFont(double size) const {
    return codeFont(size, MarkdownMonospacedFont::shared(), markdownFontSystem());
}

MarkdownStyle::FontHandle MarkdownStyle::codeFont(double size, MarkdownMonospacedFont& cache,
                                                  const Platform::RichText::FontSystem& fontSystem) const {
    auto font = codeFont(cache);
    if (font->pointSize() == size) {
        return font;
    }
    auto resized = fontSystem.font(font->descriptor().withSize(size));
    return resized ? resized : font;
}

} // namespace RuvoDesignKit

std::size_t
std::hash<RuvoDesignKit::MarkdownStyle::Fonts>::operator()(const RuvoDesignKit::MarkdownStyle::Fonts& fonts) const {
    return RuvoDesignKit::hashOf(fonts);
}

std::size_t
std::hash<RuvoDesignKit::MarkdownStyle::Colors>::operator()(const RuvoDesignKit::MarkdownStyle::Colors& colors) const {
    return RuvoDesignKit::hashOf(colors);
}

std::size_t std::hash<RuvoDesignKit::MarkdownStyle::SpacingScale>::operator()(
    const RuvoDesignKit::MarkdownStyle::SpacingScale& scale) const noexcept {
    return RuvoDesignKit::hashOf(scale);
}

std::size_t
std::hash<RuvoDesignKit::MarkdownStyle::Alert>::operator()(const RuvoDesignKit::MarkdownStyle::Alert& alert) const {
    return RuvoDesignKit::hashOf(alert);
}

std::size_t
std::hash<RuvoDesignKit::MarkdownStyle::Alerts>::operator()(const RuvoDesignKit::MarkdownStyle::Alerts& alerts) const {
    return RuvoDesignKit::hashOf(alerts);
}
