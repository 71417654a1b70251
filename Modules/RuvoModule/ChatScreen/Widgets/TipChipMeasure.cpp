/*
 * Turns a chip's label into its width by measuring the text in a 14-point regular system font and
 * leaving the rounding and insets to `tipWidth`.
 */
#include <RuvoModule/ChatScreen/Widgets/TipChipMeasure.hpp>

#include <RuvoModule/ChatScreen/TipChipMetrics.hpp>

#include <RuvoDesignKit/Markdown/MarkdownFontSystem.hpp>
#include <RuvoDesignKit/Widgets/Tokens/QtConversions.hpp>

#include <QFontMetricsF>
#include <QString>

namespace RuvoModule {

double measuredTipWidth(std::string_view text) {
    const auto font = RuvoDesignKit::markdownFontSystem().systemFont(14, Platform::RichText::FontWeight::regular);
    const QFontMetricsF metrics(RuvoDesignKit::toQFont(*font));
    // The length is passed explicitly because a `string_view` need not end in a null character.
    return tipWidth(metrics.horizontalAdvance(QString::fromUtf8(text.data(), qsizetype(text.size()))));
}

} // namespace RuvoModule
