#include <RuvoDesignKit/Markdown/MarkdownStylePresets.hpp>

#include <RuvoDesignKit/Markdown/MarkdownFontSystem.hpp>
#include <RuvoDesignKit/Tokens/RuvoDesignKitAsset.hpp>
#include <RuvoDesignKit/Tokens/RuvoDesignKitColors.hpp>
#include <RuvoDesignKit/Tokens/RuvoDesignKitResources.hpp>
#include <RuvoDesignKit/Tokens/RuvoDesignKitStrings.hpp>
#include <RuvoDesignKit/Tokens/Typography.hpp>

#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace RuvoDesignKit {

using MarkdownStylePresets::Theme;
using Platform::RichText::Color;
using Platform::RichText::FontWeight;
using Platform::RichText::SystemColor;

namespace {

Color catalogueOr(const RuvoDesignKitColors& asset, SystemColor fallback, const Platform::Foundation::Bundle& bundle) {
    return colorIfPresent(asset, Platform::Views::ColorScheme::light, bundle) ? asset.declarativeColor()
                                                                              : Color::system(fallback);
}

MarkdownStyle::Fonts ruvoFonts() {
    return {.baseFont = std::make_shared<const Platform::RichText::Font>(Typography::nsBody1()),
            .headingSizes = {19, 17, 16, 16, 16, 16},
            .codeFontSize = 13,
            .codeFont = nullptr,
            .blockQuoteFontSize = 16,
            .tableCellFontSize = 14,
            .footnoteFontSize = 13,
            .linkWeight = FontWeight::semibold};
}

MarkdownStyle::Fonts classicRuvoFonts() {
    return {.baseFont = std::make_shared<const Platform::RichText::Font>(Typography::nsBody4()),
            .headingSizes = {17, 15, 14, 14, 14, 14},
            .codeFontSize = 13,
            .codeFont = nullptr,
            .blockQuoteFontSize = 14,
            .tableCellFontSize = 13,
            .footnoteFontSize = 13,
            .linkWeight = FontWeight::medium};
}

MarkdownStyle themed(MarkdownStyle::Fonts fonts) {
    auto alerts = MarkdownStyle::Configuration::standard().alerts;
    namespace Alert = RuvoDesignKitStrings::Markdown::Alert;
    alerts.note.title = Alert::note();
    alerts.tip.title = Alert::tip();
    alerts.important.title = Alert::important();
    alerts.warning.title = Alert::warning();
    alerts.caution.title = Alert::caution();
    return MarkdownStyle(MarkdownStyle::Configuration{
        .fonts = std::move(fonts),
        .colors = MarkdownStylePresets::colors(RuvoDesignKitResources::bundle()),
        .spacingScale = {0.23, 0.8, 0.25, 1.5, 0.5},
        .metrics = {40, 15, 20, 3, 10, 15, 10, 1, 10, 5, 17},
        .alerts = std::move(alerts),
        .preservesSoftLineBreaks = false,
        .hugsWrappedLines = false,
    });
}

// Read from the main thread; guarded all the same. Entries are never replaced, so references stay valid.
std::mutex cacheMutex;
std::map<Theme, std::unique_ptr<const MarkdownStyle>> cache;

const MarkdownStyle* lookUp(Theme theme) {
    const std::lock_guard lock(cacheMutex);
    const auto found = cache.find(theme);
    return found == cache.end() ? nullptr : found->second.get();
}

const MarkdownStyle& store(Theme theme, MarkdownStyle style) {
    const std::lock_guard lock(cacheMutex);
    // A racing first read may have stored it meanwhile: the first one stays.
    auto [entry, added] = cache.try_emplace(theme, std::make_unique<const MarkdownStyle>(std::move(style)));
    return *entry->second;
}

const MarkdownStyle& cachedStyle(Theme theme, const std::function<MarkdownStyle()>& build) {
    if (const auto* found = lookUp(theme)) {
        return *found;
    }
    return store(theme, build());
}

MarkdownStyle softBreaking(const MarkdownStyle& style) {
    return style.with(
        [](MarkdownStyle::Configuration& configuration) { configuration.preservesSoftLineBreaks = true; });
}

const MarkdownStyle& userMessageStyle(Theme theme, Theme base, const std::function<MarkdownStyle()>& build) {
    if (const auto* found = lookUp(theme)) {
        return *found;
    }
    const auto& baseStyle = cachedStyle(base, build);
    return store(theme, baseStyle.with([](MarkdownStyle::Configuration& configuration) {
        configuration.preservesSoftLineBreaks = true;
        configuration.hugsWrappedLines = true;
    }));
}

MarkdownStyle buildRuvo() {
    return softBreaking(themed(ruvoFonts()));
}

MarkdownStyle buildClassicRuvo() {
    return softBreaking(themed(classicRuvoFonts()));
}

} // namespace

MarkdownStyle::Colors MarkdownStylePresets::colors(const Platform::Foundation::Bundle& bundle) {
    namespace Text = RuvoDesignKitAsset::Colors::Text;
    return {.textColor = catalogueOr(Text::primary, SystemColor::labelColor, bundle),
            .secondaryTextColor = catalogueOr(Text::secondary, SystemColor::secondaryLabelColor, bundle),
            .linkColor = catalogueOr(Text::link, SystemColor::linkColor, bundle)};
}

bool MarkdownStylePresets::isCached(Theme theme) {
    return lookUp(theme) != nullptr;
}

const MarkdownStyle& MarkdownStyle::ruvo() {
    return cachedStyle(Theme::ruvo, buildRuvo);
}

const MarkdownStyle& MarkdownStyle::classicRuvo() {
    return cachedStyle(Theme::classicRuvo, buildClassicRuvo);
}

const MarkdownStyle& MarkdownStyle::ruvoUserMessage() {
    return userMessageStyle(Theme::ruvoUserMessage, Theme::ruvo, buildRuvo);
}

const MarkdownStyle& MarkdownStyle::classicRuvoUserMessage() {
    return userMessageStyle(Theme::classicRuvoUserMessage, Theme::classicRuvo, buildClassicRuvo);
}

} // namespace RuvoDesignKit
