#include <RuvoDesignKit/Markdown/Widgets/MarkdownQtTextMeasurer.hpp>

#include <RuvoDesignKit/Markdown/Widgets/MarkdownTextDocument.hpp>

#include <RuvoDesignKit/Widgets/Tokens/QtConversions.hpp>

#include <QList>
#include <QString>
#include <QTextCharFormat>
#include <QTextLayout>
#include <QTextLine>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace RuvoDesignKit {

namespace {

/// The fonts of one measuring pass: each run's font as a character format gives it, and as the layout resolves it
/// against the document's font. A font system hands out one object per font, so the object names it.
class PassFonts {
public:
    explicit PassFonts(QFont base) : base_(std::move(base)) {}

    [[nodiscard]] const QFont& base() const noexcept { return base_; }

    [[nodiscard]] const std::pair<QTextCharFormat, QFont>& of(const Platform::RichText::Font& font) {
        const auto found = std::ranges::find(fonts_, &font, &Entry::font);
        if (found != fonts_.end()) {
            return found->converted;
        }
        QTextCharFormat format;
        format.setFont(toQFont(font));
        QFont resolved = format.font().resolve(base_);
        return fonts_.emplace_back(Entry{&font, {std::move(format), std::move(resolved)}}).converted;
    }

private:
    struct Entry {
        const Platform::RichText::Font* font;
        std::pair<QTextCharFormat, QFont> converted;
    };
    QFont base_;
    std::vector<Entry> fonts_;
};

double measure(const Platform::RichText::AttributedString& text, PassFonts& fonts) {
    QString plain;
    QList<QTextLayout::FormatRange> formats;
    const Platform::RichText::Font* only = nullptr;
    bool oneFont = true;
    for (const auto& run : text.runs()) {
        const QString piece = QString::fromUtf8(run.text.data(), static_cast<qsizetype>(run.text.size()));
        const auto* font = run.attributes.font.get();
        oneFont = oneFont && font && (!only || *font == *only);
        if (font) {
            only = font;
            QTextLayout::FormatRange range;
            range.start = static_cast<int>(plain.size());
            range.length = static_cast<int>(piece.size());
            range.format = fonts.of(*font).first;
            formats.append(range);
        }
        plain += piece;
    }
    if (plain.isEmpty()) {
        return 0;
    }
    // At the resolution the document draws the text at. Text in one font is laid out in that font as the layout
    // resolves it from the format, with no formats to look up.
    QTextLayout layout(plain, oneFont ? fonts.of(*only).second : fonts.base());
    if (!oneFont) {
        layout.setFormats(formats);
    }
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (!line.isValid()) {
        layout.endLayout();
        return 0;
    }
    // One unbounded line: nothing wraps.
    line.setLineWidth(1e7);
    layout.endLayout();
    return std::ceil(line.naturalTextWidth());
}

} // namespace

double MarkdownQtTextMeasurer::width(const Platform::RichText::AttributedString& text) const {
    PassFonts fonts(textSystemFont());
    return measure(text, fonts);
}

std::vector<double>
MarkdownQtTextMeasurer::widths(const std::vector<Platform::RichText::AttributedString>& texts) const {
    std::vector<double> result;
    result.reserve(texts.size());
    if (texts.empty()) {
        return result;
    }
    PassFonts fonts(textSystemFont());
    for (const auto& text : texts) {
        result.push_back(measure(text, fonts));
    }
    return result;
}

void installQtTextMeasurer() {
    MarkdownTextMeasuring::install(std::make_shared<const MarkdownQtTextMeasurer>());
}

} // namespace RuvoDesignKit
