#include <InboxSweepModule/Common/Sources/Formatting/Widgets/AttributedTextDocument.hpp>

#include <RuvoDesignKit/Tokens/SFSymbol.hpp>
#include <RuvoDesignKit/Widgets/Tokens/SFImage.hpp>

#include <QFontMetricsF>
#include <QString>
#include <QTextCursor>
#include <QTextImageFormat>
#include <QUrl>

#include <cmath>

namespace InboxSweepModule {

std::unique_ptr<QTextDocument> attributedTextDocument(const Platform::RichText::AttributedString& text,
                                                      const QFont& font) {
    auto document = std::make_unique<QTextDocument>();
    document->setDefaultFont(font);
    document->setDocumentMargin(0);
    QTextCursor cursor(document.get());
    const double lineHeight = QFontMetricsF(font).height();
    const int side = static_cast<int>(std::ceil(lineHeight));
    for (const auto& run : text.runs()) {
        const auto& image = run.attributes.inlineImage;
        if (!image) {
            cursor.insertText(QString::fromUtf8(run.text.data(), static_cast<qsizetype>(run.text.size())));
            continue;
        }
        const auto symbol = RuvoDesignKit::SFSymbol::fromRawValue(image->name);
        const auto icon = symbol ? RuvoDesignKit::symbolImage(*symbol) : std::nullopt;
        if (!icon) {
            continue;
        }
        const QUrl name(QStringLiteral("symbol:") + QString::fromStdString(image->name));
        document->addResource(QTextDocument::ImageResource, name, icon->pixmap(side, side).toImage());
        QTextImageFormat format;
        format.setName(name.toString());
        format.setWidth(lineHeight);
        format.setHeight(lineHeight);
        format.setVerticalAlignment(QTextCharFormat::AlignMiddle);
        format.setToolTip(QString::fromStdString(image->accessibilityDescription));
        cursor.insertImage(format);
    }
    return document;
}

} // namespace InboxSweepModule
